/*
 * Loads a floor and a two-wheel bike from scene JSON, activates the roots and steps the engine
 * until the bike stands on its wheels. It first checks that fields written in the file arrived and
 * that fields left out kept their defaults, then reads the ground contact of both wheels.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "platform/detail/SceneFileLoader.h"

using namespace physics_test;

namespace {
// The floor's centre at y = -1 and its height of 2 put the top at y = 0. The rear wheel gives only
// a radius, so its suspension and friction come from defaults.
const char* kBike = R"({"objects": [
  {"name": "Floor", "layer": "Ground", "components": [
      {"type": "BoxCollider", "fields": {"size": [100, 2, 100], "center": [0, -1, 0]}}]},
  {"name": "Bike", "layer": "Bike", "position": [0, 0.7, 0], "components": [
      {"type": "Rigidbody", "fields": {"mass": 180, "constraints": 98, "automaticCenterOfMass": false,
                                        "centerOfMass": [0, 0, 0]}},
      {"type": "BoxCollider", "fields": {"size": [0.5, 0.4, 1.6]}}],
   "children": [
      {"name": "Front", "layer": "Wheel", "position": [0, -0.1, 0.65], "components": [
          {"type": "WheelCollider", "fields": {"radius": 0.35, "suspensionSpring": {"spring": 30000, "damper": 4000},
                                               "sidewaysFriction": {"stiffness": 2}}}]},
      {"name": "Rear", "layer": "Wheel", "position": [0, -0.1, -0.65], "components": [
          {"type": "WheelCollider", "fields": {"radius": 0.35}}]}]}
]})";
}  // namespace

TEST(PhysicsContent, ABikeFromAContentFileRestsOnItsWheels) {
    Engine engine;
    auto roots = SceneFileLoader::Build(&engine, kBike, "bike.json");
    for (GameObject* r : roots) engine.Activate(r);
    GameObject* bike = engine.FindByName("Bike");
    ASSERT_NE(bike, nullptr);
    auto* rb = bike->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationY |
                                   RigidbodyConstraints::FreezeRotationZ);
    auto wheels = bike->GetComponentsInChildren<WheelCollider>();
    ASSERT_EQ(wheels.size(), 2u);
    EXPECT_EQ(wheels[0]->suspensionSpring.spring, 30000);
    // The file fills in only spring and damper, so a partly written object must not reset its
    // other fields.
    EXPECT_EQ(wheels[0]->suspensionSpring.targetPosition, 0.5f);  // default kept
    EXPECT_EQ(wheels[0]->sidewaysFriction.stiffness, 2);
    EXPECT_EQ(wheels[0]->sidewaysFriction.extremumSlip, 0.2f);
    Step(engine, 150);
    for (WheelCollider* w : wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        // The centre of mass lies midway between the wheels at z = 0.65 and -0.65, so each carries
        // half of the 180 kg: 90 * 9.81 = 882.9 N.
        EXPECT_NEAR(hit.force, 90 * 9.81f, 10);
        EXPECT_EQ(hit.collider->gameObject()->name, "Floor");
    }
}
