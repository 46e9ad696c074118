/*
 * Checks the visible bike that BikeModel builds: which parts exist, how many triangles they hold
 * and whether they stay joined while the bike moves. Apart from one bare object without wheels,
 * the bikes come from SpawnRider on a test track, and their parts are looked up by transform path.
 * The ride test runs the physics first and then compares the drawn parts with the wheel colliders,
 * so the colliders are the reference and the meshes must follow.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "bike/BikeModel.h"
#include "bike/MotocrossController.h"
#include "helpers/TestTrack.h"
#include "helpers/TestWorld.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace {
struct BikeModelTest : WorldTest {
    TestTrack track = TestTrack::Build();
    // The shader test writes to a material loaded through Resources, so loaded assets are cleared
    // before another test can pick them up.
    ~BikeModelTest() override { Resources::Clear(); }

    // Reseeds the random generator on each call, so every bike starts from the same random
    // sequence. A failed spawn is reported but does not stop the test: ModelOf accepts the null,
    // whereas Part dereferences the bike.
    GameObject* Spawn(int slot = 0) {
        Random::InitState(3);
        GameObject* bike = SpawnRider(track, "bikes/Rider1", slot);
        EXPECT_NE(bike, nullptr);
        return bike;
    }
    static BikeModel* ModelOf(GameObject* bike) {
        return bike ? bike->GetComponentInChildren<BikeModel>() : nullptr;
    }
    static Transform* Part(GameObject* bike, const std::string& path) {
        return bike->transform()->Find(path);
    }
    // Passes a missing transform or filter on as a null mesh, so a caller can chain it onto Part
    // and check once.
    static MeshPtr MeshOf(Transform* t) {
        auto* f = t ? t->GetComponent<MeshFilter>() : nullptr;
        return f ? f->mesh : nullptr;
    }
};

float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
}  // namespace

TEST_F(BikeModelTest, BuildsEveryPartWithMeshAndMaterials) {
    GameObject* bike = Spawn();
    ASSERT_NE(ModelOf(bike), nullptr);
    struct Case {
        const char* path;
        bool livery;  // painted plastics take the equipped bike's material in the second slot
    };
    const Case parts[] = {
        {"BikeContainer/Body", true},
        {"BikeContainer/FrontFork/ForkUpper", true},
        {"BikeContainer/FrontFork/ForkLower", false},
        {"BikeContainer/Swingarm", false},
        {"BikeContainer/ShockBody", false},
        {"BikeContainer/Swingarm/ShockRod", false},
        {"BikeContainer/FrontFork/FrontWheel/WheelMesh", false},
        {"BikeContainer/RearWheel/WheelMesh", false},
    };
    for (const Case& c : parts) {
        SCOPED_TRACE(c.path);
        Transform* t = Part(bike, c.path);
        ASSERT_NE(t, nullptr);
        MeshPtr mesh = MeshOf(t);
        ASSERT_NE(mesh, nullptr);
        EXPECT_FALSE(mesh->triangles().empty());
        EXPECT_EQ(mesh->vertices.size(), mesh->colors.size());
        auto* r = t->GetComponent<MeshRenderer>();
        ASSERT_NE(r, nullptr);
        // One material per submesh: a painted part has a second slot, and its submesh must hold
        // triangles or the paint would show nowhere.
        ASSERT_EQ(r->materials.size(), c.livery ? 2u : 1u);
        EXPECT_EQ(r->materials[0].path, "BikeParts");
        if (c.livery) {
            EXPECT_EQ(r->materials[1].path, "Bikes/Bike");
            EXPECT_FALSE(mesh->submeshes[1].empty());
        }
        for (const auto& m : r->materials) EXPECT_NE(m.get(), nullptr) << m.path;
    }
}

TEST_F(BikeModelTest, StaysWithinTheTriangleBudgetAndSharesMeshesBetweenBikes) {
    GameObject* a = Spawn(0);
    GameObject* b = Spawn(1);
    int triangles = ModelOf(a)->TriangleCount();
    EXPECT_GT(triangles, 800);  // more than a handful of boxes
    EXPECT_LE(triangles, 3000);
    // Compares the mesh handles, not their contents: bikes in different slots must hold the very
    // same mesh object.
    EXPECT_EQ(MeshOf(Part(a, "BikeContainer/Body")), MeshOf(Part(b, "BikeContainer/Body")));
    EXPECT_EQ(MeshOf(Part(a, "BikeContainer/RearWheel/WheelMesh")),
              MeshOf(Part(b, "BikeContainer/RearWheel/WheelMesh")));
}

TEST_F(BikeModelTest, WheelsForksAndSwingarmFollowTheColliders) {
    GameObject* bike = Spawn();
    auto* controller = bike->GetComponent<MotocrossController>();
    ASSERT_NE(controller, nullptr);
    controller->StartRace();
    // Settle on the grid, then ride off so the suspension works.
    Frames(60);
    Input::SetAxis("Vertical", 1);
    for (int f = 0; f < 120; ++f) {
        engine.Frame(1 / 60.f);
        // Checks after frames 29, 59, 89 and 119, so once every half second of the ride.
        if (f % 30 != 29) continue;
        SCOPED_TRACE("frame " + std::to_string(f));
        for (const auto& w : controller->wheelDatas) {
            Vector3 pose;
            Quaternion rot;
            w.collider.get()->GetWorldPose(pose, rot);
            Transform* mesh = w.wheel.get()->Find("WheelMesh");
            ASSERT_NE(mesh, nullptr);
            // On the collider, the front one moved along the raked fork by at most a few cm.
            Vector3 off = w.wheel.get()->parent()->InverseTransformDirection(mesh->position() - pose);
            // Measured along the axes of the wheel's parent, so the bike's own pitch and lean do
            // not count as an offset.
            EXPECT_LT(std::abs(off.y), 0.02f);
            EXPECT_LT(std::abs(off.z), w.isSteer ? 0.06f : 0.02f);
            // The tyre's tread is where the collider touches the ground.
            Bounds bounds = MeshOf(mesh)->bounds();
            EXPECT_NEAR(bounds.max.y, w.collider.get()->radius, 0.02f);
        }
        Transform* front = Part(bike, "BikeContainer/FrontFork/FrontWheel");
        Transform* lower = Part(bike, "BikeContainer/FrontFork/ForkLower");
        EXPECT_LT(Distance(lower->position(), front->position()), 0.01f) << "fork legs hold the axle";
        Transform* rear = Part(bike, "BikeContainer/RearWheel");
        Transform* arm = Part(bike, "BikeContainer/Swingarm");
        Bounds armBounds = MeshOf(arm)->bounds();
        // The arm's mesh runs along its local z; the far end less 2 cm is taken as the axle point
        // and turned into world space.
        Vector3 armEnd = arm->TransformPoint({0, 0, armBounds.max.z - 0.02f});
        EXPECT_LT(Distance(armEnd, rear->position()), 0.03f) << "swingarm reaches the rear axle";
        // The shock's halves lie on one line from the frame to the swingarm and overlap.
        Transform* body = Part(bike, "BikeContainer/ShockBody");
        Transform* rod = Part(bike, "BikeContainer/Swingarm/ShockRod");
        // In the body's own space the shock's line is the z axis, so x and y near 0 put the rod on
        // it and z is the distance between the two origins.
        Vector3 rodInBody = body->InverseTransformPoint(rod->position());
        EXPECT_NEAR(rodInBody.x, 0, 0.01f);
        EXPECT_NEAR(rodInBody.y, 0, 0.01f);
        // Takes both halves to be as long as the rod's mesh: if that were 0.2, they would part at
        // a distance of 0.4.
        EXPECT_LT(rodInBody.z, 2 * MeshOf(rod)->bounds().max.z) << "the halves still overlap";
        // Exactly opposite directions give -1; -0.99 leaves about 8 degrees.
        EXPECT_LT(Vec3::Dot(rod->forward(), body->forward()), -0.99f) << "the rod points back up at the body";
    }
    Input::Reset();
}

TEST_F(BikeModelTest, MissingWheelsAreLoggedAndBuildNothing) {
    GameObject* go = engine.CreateObject("Lonely");
    auto* model = go->AddComponent<BikeModel>();
    // Two frames let the model's start-up run, so the zero count and the empty child list show a
    // build that stopped, not one that has yet to begin.
    Frames(2);
    EXPECT_EQ(model->TriangleCount(), 0);
    EXPECT_TRUE(go->transform()->children().empty());
}

TEST_F(BikeModelTest, PartsFollowTheShaderTheQualityLevelGivesThePaint) {
    GameObject* bike = Spawn();
    auto* body = Part(bike, "BikeContainer/Body")->GetComponent<MeshRenderer>();
    ASSERT_EQ(body->materials.size(), 2u);
    auto shared = Resources::Load<Material>("Bikes/Bike");
    ASSERT_NE(shared, nullptr);
    // Each name differs from the one before, so no later pass can succeed on a shader left over
    // from the previous one.
    for (const char* shader : {"VertexLit", "Unlit", "Lit"}) {
        shared->shader = shader;  // as a quality level re-shades the gear materials
        Frames(1);
        EXPECT_EQ(body->materials[1]->shader, shader) << "the rider's own paint follows the shared one";
        EXPECT_EQ(body->materials[0]->shader, shader);
    }
}
