/*
 * Builds small scenes, steps the physics and reads back the collision and trigger events that
 * recorder components collected. A test creates its own engine, adds bodies and recorders, steps
 * for a fixed count and then compares the logged kind, partner, normal and impulse with values
 * worked out from the motion. Layer rules are set through static calls, outside any one engine.
 * Recorders sit on the moving side, the static side or a child collider, which shows who is told
 * about a contact.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "platform/physics/Physics.h"
#include "state/GameLayers.h"

using namespace physics_test;

TEST(CollisionEvents, ImpulseGrowsWithImpactSpeed) {
    // Zero lets the first height pass the growth check below.
    float previous = 0;
    // Each height is four times the last, which doubles the impact speed: about 3.1, 6.3 and 12.5.
    // Growth by a factor of 1.5 is therefore a cautious demand.
    for (float height : {0.5f, 2.0f, 8.0f}) {
        Engine engine;
        GameObject* ground = Ground(engine);
        auto* groundLog = ground->AddComponent<EventRecorder>();
        // The centre starts at the radius plus the height, so the ball's underside falls exactly
        // that height.
        Rigidbody* ball = Ball(engine, Vector3(0, 0.5f + height, 0), 0.5f, 3);
        auto* log = ball->gameObject()->AddComponent<EventRecorder>();
        Step(engine, 150);
        // Must hold before the first entry is read, and also rules out a second landing.
        ASSERT_EQ(log->Count("enter"), 1) << height;
        const auto& enter = log->log.front();
        EXPECT_EQ(enter.what, "enter");
        EXPECT_EQ(enter.other, "Ground");
        EXPECT_GT(enter.contacts, 0);
        EXPECT_GT(enter.normal.y, 0.99f);  // out of the ground, toward the ball
        // Speed after a free fall from rest, v = sqrt(2 g h).
        float impact = std::sqrt(2 * 9.81f * height);
        // Positive for a falling ball, so the velocity is reported along the normal, away from the
        // ground.
        EXPECT_NEAR(enter.relativeVelocity.y, impact, 0.15f * impact + 0.2f);
        // No bounce: the impulse takes the impact momentum.
        EXPECT_NEAR(enter.impulse, 3 * impact, 0.3f * 3 * impact) << height;
        EXPECT_GT(enter.impulse, previous * 1.5f);
        previous = enter.impulse;
        // The static side hears the same contact.
        ASSERT_GE(groundLog->Count("enter"), 1);
        EXPECT_EQ(groundLog->log.front().other, "Ball");
        // Both sides report the same impulse, while the normal is turned round for the ground.
        EXPECT_NEAR(groundLog->log.front().impulse, enter.impulse, 1e-3f);
        EXPECT_LT(groundLog->log.front().normal.y, -0.99f);
        EXPECT_GT(log->Count("stay"), 50);  // resting contact persists
        EXPECT_EQ(log->Count("exit"), 0);
    }
}

TEST(CollisionEvents, ExitWhenTheBodyLeavesAndChildCollidersReportToTheirBody) {
    Engine engine;
    Ground(engine);
    GameObject* root = engine.CreateObject("Cart");
    auto* rb = root->AddComponent<Rigidbody>();
    auto* rootLog = root->AddComponent<EventRecorder>();
    GameObject* shell = engine.CreateObject("Shell");
    shell->transform()->SetParent(root->transform(), false);
    // The collider sits on the child and the body on the parent, so a contact concerns both
    // objects, and both recorders expect it.
    shell->AddComponent<SphereCollider>()->radius = 0.5f;
    auto* shellLog = shell->AddComponent<EventRecorder>();
    root->transform()->SetPosition(Vector3(0, 1, 0));
    Step(engine, 60);
    EXPECT_EQ(rootLog->Count("enter"), 1);
    EXPECT_EQ(shellLog->Count("enter"), 1);
    // Throws the cart upwards to break the contact, which must give one exit on each object.
    rb->SetVelocity(Vector3(0, 8, 0));
    Step(engine, 10);
    EXPECT_EQ(rootLog->Count("exit"), 1);
    EXPECT_EQ(shellLog->Count("exit"), 1);
    EXPECT_EQ(rootLog->log.back().what, "exit");
    // A disabled receiver hears nothing.
    rootLog->SetEnabled(false);
    size_t before = rootLog->log.size();
    Step(engine, 100);
    EXPECT_EQ(rootLog->log.size(), before);
    // The shell heard the second landing, so a contact did take place and the root's silence comes
    // from being disabled.
    EXPECT_EQ(shellLog->Count("enter"), 2);
}

TEST(CollisionEvents, LayerMatrixDecidesWhatTouches) {
    Engine engine;
    Ground(engine);
    Rigidbody* ball = Ball(engine, Vector3(0, 1, 0));
    ball->gameObject()->layer = Layers::Bike;
    Physics::IgnoreLayerCollision(Layers::Bike, Layers::Ground);
    // Asked with the layers the other way round from the call above: the rule holds for the pair,
    // whatever the order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layers::Ground, Layers::Bike));
    // A layer's mask has a bit set for each layer it collides with, so an ignored one reads as
    // clear.
    EXPECT_FALSE(Physics::GetLayerCollisionMask(Layers::Bike) & (1u << Layers::Ground));
    Step(engine, 50);
    EXPECT_LT(ball->position().y, -2);  // fell through
    Physics::IgnoreLayerCollision(Layers::Bike, Layers::Ground, false);
    ball->transform()->SetPosition(Vector3(0, 1, 0));
    // Moving the ball does not stop it, so the speed gained while falling is cleared as well.
    ball->SetVelocity(Vector3(0));
    Step(engine, 50);
    // A ball at rest has its centre one radius, 0.5, above the ground.
    EXPECT_NEAR(ball->position().y, 0.5f, 0.02f);
    // Moving the body to an ignored layer at run time takes effect too.
    Physics::IgnoreLayerCollision(Layers::Prop, Layers::Ground);
    // Changed while the ball is resting on the ground, so a contact that already exists has to be
    // given up.
    ball->gameObject()->layer = Layers::Prop;
    Step(engine, 50);
    EXPECT_LT(ball->position().y, -1);
}

TEST(TriggerEvents, EnterAndExitOnceEachAndNoPush) {
    Engine engine;
    GameObject* gate = engine.CreateObject("Gate");
    auto* box = gate->AddComponent<BoxCollider>();
    box->size = Vector3(4, 1, 4);
    box->isTrigger = true;
    // The gate fills heights 4.5 to 5.5, and the ball drops from 8 right through it.
    gate->transform()->SetPosition(Vector3(0, 5, 0));
    auto* gateLog = gate->AddComponent<EventRecorder>();
    Rigidbody* ball = Ball(engine, Vector3(0, 8, 0), 0.3f);
    auto* ballLog = ball->gameObject()->AddComponent<EventRecorder>();
    Step(engine, 80);
    EXPECT_LT(ball->position().y, 0);  // passed through
    for (EventRecorder* log : {gateLog, ballLog}) {
        EXPECT_EQ(log->Count("trigger enter"), 1);
        EXPECT_EQ(log->Count("trigger exit"), 1);
        EXPECT_GE(log->Count("trigger stay"), 1);
        // Plain collision events are logged separately, and a trigger must cause none.
        EXPECT_EQ(log->Count("enter"), 0);
    }
    EXPECT_EQ(gateLog->log.front().other, "Ball");
    EXPECT_EQ(ballLog->log.front().other, "Gate");
    EXPECT_EQ(gateLog->log.back().what, "trigger exit");
}

TEST(TriggerEvents, TriggerOnABodyMadeTriggerAtRunTimeTouchesStaticGround) {
    Engine engine;
    Ground(engine);
    GameObject* bike = engine.CreateObject("Bike");
    bike->AddComponent<SphereCollider>()->radius = 0.5f;
    auto* rb = bike->AddComponent<Rigidbody>();
    // Keeps the bike upright on its single sphere, so the sensor stays above it.
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    bike->transform()->SetPosition(Vector3(0, 3, 0));
    GameObject* rider = engine.CreateObject("Rider");
    rider->transform()->SetParent(bike->transform(), false);
    rider->transform()->SetLocalPosition(Vector3(0, 1.2f, 0));
    auto* sensor = rider->AddComponent<BoxCollider>();
    sensor->size = Vector3(0.4f, 0.6f, 0.4f);
    auto* riderLog = rider->AddComponent<EventRecorder>();
    // One step with the sensor still solid, so the change below reaches a collider already in the
    // simulation.
    Step(engine);
    sensor->isTrigger = true;  // as the rider's crash sensor does when it starts
    Step(engine, 100);
    // The body rests on its sphere; the sensor stays clear of the ground and of its own body.
    EXPECT_NEAR(bike->transform()->position().y, 0.5f, 0.02f);
    // Upright, the sensor spans 0.9 to 1.5 above the body's centre, so it is far from the ground.
    // An entry here would mean it had sensed its own body.
    EXPECT_EQ(riderLog->Count("trigger enter"), 0);
    // Flip the bike over: the sensor (0.5 + 1.2 below the body now) reaches the ground.
    bike->transform()->SetRotation(Quat::AngleAxis(180, Vec3::forward));
    // With the body at 1.5 the upturned sensor is centred at 0.3 and its lower edge is level with
    // the ground. Sinking onto the sphere carries it through.
    bike->transform()->SetPosition(Vector3(0, 1.5f, 0));
    Step(engine, 30);
    EXPECT_EQ(riderLog->Count("trigger enter"), 1);
    EXPECT_EQ(riderLog->log.front().other, "Ground");
}

TEST(CollisionEvents, StableOrderForPairsInTheSameStep) {
    Engine engine;
    GameObject* ground = Ground(engine);
    auto* log = ground->AddComponent<EventRecorder>();
    // Out of alphabetical order on purpose, so that events sorted by name could not pass for
    // events in order of creation.
    const char* names[] = {"C", "A", "B"};
    for (int i = 0; i < 3; ++i) {
        // Three apart, so the balls touch the ground but not each other, and all start at the same
        // height to land in the same step.
        Rigidbody* b = Ball(engine, Vector3(float(i) * 3, 0.6f, 0));
        b->gameObject()->name = names[i];
    }
    Step(engine, 10);
    ASSERT_GE(log->log.size(), 3u);
    EXPECT_EQ(log->log[0].other, "C");
    EXPECT_EQ(log->log[1].other, "A");
    EXPECT_EQ(log->log[2].other, "B");
}

namespace {
// Handlers reached through a base class, and a class that handles one kind of event only.
class InheritedRecorder : public EventRecorder {};
// Overrides the stay handler alone, leaving enter and exit to the base class.
class StayCounter : public Component {
public:
    int stays = 0;
    int contacts = 0;
    void OnCollisionStay(const Collision& c) override {
        ++stays;
        contacts += int(c.contacts.size());
    }
};
}  // namespace

TEST(CollisionEvents, InheritedAndSingleKindHandlersAreCalled) {
    Engine engine;
    GameObject* ground = Ground(engine);
    auto* inherited = ground->AddComponent<InheritedRecorder>();
    Rigidbody* ball = Ball(engine, Vector3(0, 0.6f, 0));
    auto* stays = ball->gameObject()->AddComponent<StayCounter>();
    auto* direct = ball->gameObject()->AddComponent<EventRecorder>();
    Step(engine, 30);
    // The subclass adds nothing of its own, so this entry can only have come through the inherited
    // handler.
    EXPECT_EQ(inherited->Count("enter"), 1);
    EXPECT_EQ(inherited->Count("stay"), direct->Count("stay"));
    EXPECT_GT(stays->stays, 20);
    // Two components on one object must be called equally often, whichever handlers they define.
    EXPECT_EQ(stays->stays, direct->Count("stay"));
    EXPECT_GE(stays->contacts, stays->stays);  // each stay brings its contact points
    ball->SetVelocity(Vector3(0, 8, 0));
    Step(engine, 10);
    EXPECT_EQ(inherited->Count("exit"), 1);
}

TEST(CollisionEvents, ChildCollidersOfABodyKeepTheirOwnLayers) {
    Engine engine;
    Ground(engine);
    GameObject* root = engine.CreateObject("Cart");
    root->layer = Layers::Bike;
    auto* rb = root->AddComponent<Rigidbody>();
    // Without this the cart could tip over, and the heights below rely on one sphere staying under
    // the other.
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    // Adds a sphere of radius 0.5 as a child at height y, on a layer of its own that differs from
    // the root's.
    auto addSphere = [&](const char* name, int layer, float y) {
        GameObject* c = engine.CreateObject(name);
        c->layer = layer;
        c->transform()->SetParent(root->transform(), false);
        c->transform()->SetLocalPosition(Vector3(0, y, 0));
        c->AddComponent<SphereCollider>()->radius = 0.5f;
        return c;
    };
    addSphere("Low", Layers::Rider, -1);
    addSphere("High", Layers::Prop, 0);
    // Only the lower sphere is let through. With the root at rest at 0.5 the upper one stands on
    // the ground, and the lower one spans -1 to 0 beneath it.
    Physics::IgnoreLayerCollision(Layers::Rider, Layers::Ground);
    root->transform()->SetPosition(Vector3(0, 3, 0));
    Step(engine, 100);
    // "Low" passes through the ground; the body rests on "High".
    EXPECT_NEAR(root->transform()->position().y, 0.5f, 0.02f);
    RaycastHit hit;
    // The ray begins inside the upper sphere, but the mask admits only the Rider layer, so it goes
    // on to the lower one.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0.2f, 0), Vec3::down, hit, 5, LayerMask::GetMask({"Rider"})));
    EXPECT_EQ(hit.collider->gameObject()->name, "Low");
    // Once the low sphere may touch the ground again it is pushed back out.
    Physics::IgnoreLayerCollision(Layers::Rider, Layers::Ground, false);
    // Lifted clear and dropped again, the cart now lands on the lower sphere. That one rests at
    // 0.5, which puts the root 1 higher, at 1.5.
    root->transform()->SetPosition(Vector3(0, 3, 0));
    Step(engine, 100);
    EXPECT_NEAR(root->transform()->position().y, 1.5f, 0.02f);
}
