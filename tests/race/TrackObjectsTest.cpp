// Track objects and triggers driven by real contacts in the physics world: a rider's crash
// sensor, fence walls, tag-filtered triggers with the glass pane, loose objects that go back to
// their place, one-time hints, flashes, the leapfrogging road piece and the road measure.
#include <gtest/gtest.h>

#include "bike/GlassScatter.h"
#include "helpers/TestRace.h"
#include "platform/App.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/spline/BezierSpline.h"
#include "race/Box.h"
#include "race/BoxTrigger.h"
#include "race/Flash.h"
#include "race/GuideDetector.h"
#include "race/RiderTrigger.h"
#include "race/RoadMeter.h"
#include "race/RoadMover.h"
#include "race/WallTrigger.h"
#include "routing/MotocrossWaypointTracker.h"
#include "state/GameLayers.h"

namespace {
// Drives track objects mainly with bodies that move through the physics world, then reads the
// state the objects end up in. Projectile, TriggerBox and Floor build the scenery. The tests on
// bikes run inside a race from TestRace, while the others use WorldTest and count time in steps of
// kStep through Steps and Seconds. A throw is a Projectile followed by enough frames for it to
// arrive, since contacts are noticed only while frames run. The glass sign and the road meter are
// built inactive and switched on once their fields are set.
constexpr float kStep = 1.0f / 50.0f;

/// A ball on `layer` with `tag`, flying at `velocity` without gravity.
Rigidbody* Projectile(const Vector3& at, const Vector3& velocity, const std::string& tag = "Player",
                      int layer = Layers::Default, float mass = 1) {
    GameObject* go = GameObject::Create("Projectile");
    go->tag = tag;
    go->layer = layer;
    go->transform()->SetPosition(at);
    go->AddComponent<SphereCollider>()->radius = 0.3f;
    auto* rb = go->AddComponent<Rigidbody>();
    rb->mass = mass;
    // Without gravity the ball flies level, so it reaches its target at the height and speed it
    // was given.
    rb->useGravity = false;
    rb->SetVelocity(velocity);
    return rb;
}

/// A static trigger box at `at`.
GameObject* TriggerBox(const Vector3& at, const Vector3& size) {
    GameObject* go = GameObject::Create("Trigger");
    go->transform()->SetPosition(at);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return go;
}

GameObject* Floor() {
    GameObject* g = GameObject::Create("Floor");
    g->layer = Layers::Ground;
    auto* box = g->AddComponent<BoxCollider>();
    box->size = {200, 2, 200};
    // The box is 2 thick and centred at -1, so its top face lies exactly at y = 0.
    box->center = {0, -1, 0};
    return g;
}

// ---- on the bikes of a race ------------------------------------------------------------------

class RiderTriggerTest : public TestRace {
protected:
    RiderTrigger* SensorOf(MotocrossController* bike) {
        Transform* t = bike->transform()->Find("RiderTrigger");
        return t ? t->GetComponent<RiderTrigger>() : nullptr;
    }
    /// A body on `layer` swept through the rider's sensor, above his own bike's body.
    void SweepThroughRider(MotocrossController* bike, int layer) {
        // The body starts 3 m to the bike's right and crosses to the left at 10 m/s, reaching the
        // sensor after about 0.3 s. It is untagged, so between two sweeps just the layer differs.
        Vector3 chest = bike->transform()->TransformPoint({0, 1.95f, -0.15f});
        Projectile(chest + bike->transform()->right() * 3.0f, -bike->transform()->right() * 10.0f, "Untagged",
                   layer, 5);
        Frames(60);
    }
};

TEST_F(RiderTriggerTest, AnotherBikeThroughTheRiderKnocksHimOffOnceButHisOwnBikeAndOtherThingsDoNot) {
    MotocrossController* bike = Bike(0);  // standing on the grid: no throttle
    ASSERT_TRUE(bike);
    RiderTrigger* sensor = SensorOf(bike);
    ASSERT_TRUE(sensor);
    Frames(30);  // his own bike's body touches the sensor all the time
    EXPECT_FALSE(bike->isFalling);
    EXPECT_EQ(sensor->controller.get(), bike);

    SweepThroughRider(bike, Layers::Prop);  // a loose object, not a bike
    EXPECT_FALSE(bike->isFalling);

    SweepThroughRider(bike, Layers::Bike);
    EXPECT_TRUE(bike->isFalling);
    // Once he is knocked off, both the sensor and its collider are switched off, so a further
    // touch cannot fire it again.
    EXPECT_FALSE(sensor->enabled());
    EXPECT_FALSE(sensor->GetComponent<Collider>()->enabled());
}

TEST_F(RiderTriggerTest, AnotherRidersSensorOrATouchWhileAlreadyFallingChangesNothing) {
    MotocrossController* bike = Bike(1);
    ASSERT_TRUE(bike);
    RiderTrigger* sensor = SensorOf(bike);
    ASSERT_TRUE(sensor);
    sensor->OnTriggerEnter(SensorOf(Bike(0))->GetComponent<Collider>());
    EXPECT_FALSE(bike->isFalling);
    bike->SetupBody(true);
    // A collider of another bike, but the rider is already down. Firing would have disabled the
    // sensor, as the test above shows, so a sensor still enabled means that the touch was ignored.
    sensor->OnTriggerEnter(Bike(0)->GetComponentInChildren<BoxCollider>());
    EXPECT_TRUE(sensor->enabled());  // it did not fire
}

class WallTriggerTest : public TestRace {
protected:
    WallTriggerTest() {
        // Two places to return to. The wall's near face is at x = 59, about 49 m from the first
        // and 121 m from the second, so the first must be chosen.
        for (Vector3 p : {Vector3(10, 0.05f, 0), Vector3(150, 0.05f, 80)}) {
            GameObject* s = GameObject::Create("Spawn");
            s->transform()->SetPositionAndRotation(p, Quat::Euler(0, 90, 0));
            race->spawnPositions.push_back(s->transform());
        }
        wall = TriggerBox({60, 1, 0}, {2, 4, 30});
        wall->AddComponent<WallTrigger>();
    }
    GameObject* wall;
};

TEST_F(WallTriggerTest, ABikeRidingIntoTheWallIsPutBackAtTheNearestPointStandingStill) {
    MotocrossController* bike = Bike(1);  // the computer rider rides down the start straight
    ASSERT_TRUE(bike);
    bool putBack = false;
    float lastX = bike->transform()->position().x;
    for (int i = 0; i < 600 && !putBack; ++i) {
        Frames(1);
        float x = bike->transform()->position().x;
        // A drop of more than 20 m in x within one frame cannot be riding, so it marks the moment
        // of the return. The bike is put back from about x = 59 to x = 10.
        putBack = x < lastX - 20;
        lastX = x;
    }
    ASSERT_TRUE(putBack);
    EXPECT_LT(Vec3::Distance(bike->transform()->position(), {10, 0.05f, 0}), 1.0f);
    EXPECT_LT(Vec3::Magnitude(bike->rb->velocity()), 1.0f);
    EXPECT_FALSE(bike->isFalling);
}

TEST_F(WallTriggerTest, APlayerTaggedBodyWithoutARouteTrackerPassesThrough) {
    // The ball carries the default "Player" tag, so it is the missing route tracker, not the tag,
    // that lets it through.
    Rigidbody* ball = Projectile({50, 1, 0}, {10, 0, 0});
    Frames(60);
    EXPECT_GT(ball->transform()->position().x, 60);
}

// ---- objects in a plain physics world ---------------------------------------------------------

class TrackObjectsTest : public WorldTest {
protected:
    void Steps(int n) { Frames(n, kStep); }
    // Adding 0.5 rounds to the nearest step. Plain truncation could lose one when the division
    // lands just below a whole number, as 0.9 / 0.02 may.
    void Seconds(float s) { Steps(int(s / kStep + 0.5f)); }
};

TEST_F(TrackObjectsTest, BoxTriggerFiltersByTagAndOnceFiresOnlyTheFirstEntryWithItsVelocity) {
    struct Case {
        bool once;
        const char* tag;
        int events, velocityCalls;
    };
    // Three balls pass through each trigger, one after another.
    const Case cases[] = {{true, "Player", 1, 1}, {false, "Player", 3, 0}, {true, "Untagged", 0, 0}};
    float z = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.once ? "once " : "every ") + c.tag);
        auto* trigger = TriggerBox({0, 0, z}, {1, 2, 2})->AddComponent<BoxTrigger>();
        trigger->once = c.once;
        int events = 0;
        std::vector<Vector3> velocities;
        // Both callbacks are hooked up in each case: the table expects the velocity one just in
        // `once` mode. They capture locals of this pass, so the trigger must not fire after it.
        trigger->onTrigger.AddListener([&] { ++events; });
        trigger->onTrigger2 = [&](const Vector3& v) { velocities.push_back(v); };
        for (int i = 0; i < 3; ++i) {
            Projectile({-3, 0, z}, {12, 0, 0}, c.tag);
            // 40 steps are 0.8 s, in which the ball flies 9.6 m, from x = -3 to about 6.6. It is
            // well clear of the box before the next one starts.
            Steps(40);
        }
        EXPECT_EQ(events, c.events);
        ASSERT_EQ(int(velocities.size()), c.velocityCalls);
        if (!velocities.empty()) {
            EXPECT_LT(Vec3::Distance(velocities[0], {12, 0, 0}), 0.5f);
        }
        // Moves the next trigger 10 m aside, out of the way of the balls still flying from this
        // case.
        z += 10;
    }
}

TEST_F(TrackObjectsTest, ARiderThroughTheGlassTriggerBurstsThePane) {
    GameObject* shardTemplate =
        Resources::BuildObjects(nullptr, R"({"objects": [{"name": "Shards", "children": [
        {"name": "A", "components": [{"type": "Rigidbody", "fields": {"mass": 0.5}},
                                     {"type": "BoxCollider", "fields": {"size": [0.2, 0.2, 0.02]}}]}]}]})",
                                "shards")
            .front();
    GameObject* sign = GameObject::Create("GlassSign");
    // Kept inactive while it is put together, so that GlassScatter starts with its pane, shard
    // template and trigger in place. Nothing in the test itself links the trigger to the pane.
    sign->SetActive(false);
    GameObject* pane = GameObject::Create("Pane");
    pane->transform()->SetParent(sign->transform(), false);
    GameObject* box = TriggerBox({0, 0, 0}, {1, 2, 2});
    box->transform()->SetParent(sign->transform(), false);
    box->AddComponent<BoxTrigger>()->once = true;
    auto* glass = sign->AddComponent<GlassScatter>();
    glass->glass = pane;
    glass->shardTemplate = shardTemplate;
    sign->SetActive(true);
    Steps(1);
    Projectile({-3, 0, 0}, {15, 0, 0});
    Steps(30);
    EXPECT_TRUE(glass->IsScattered);
    EXPECT_FALSE(glass->glass);
    // The template was built for this test alone and belongs to it, so it is deleted by hand once
    // the pane has burst.
    delete shardTemplate;
}

TEST_F(TrackObjectsTest, AKnockedBoxGoesBackThirtySecondsAfterTheFirstPushEvenIfPushedAgain) {
    Floor();
    GameObject* bale = GameObject::Create("Bale");
    bale->layer = Layers::Prop;
    bale->transform()->SetPositionAndRotation({0, 0.45f, 0}, Quat::Euler(0, 20, 0));
    bale->AddComponent<BoxCollider>()->size = {1.4f, 0.9f, 0.9f};
    bale->AddComponent<Rigidbody>()->mass = 30;
    auto* box = bale->AddComponent<Box>();
    Steps(1);
    const Vector3 home = box->startPos;
    EXPECT_LT(Vec3::Distance(home, {0, 0.45f, 0}), 1e-4f);

    Projectile({-4, 0.45f, 0}, {20, 0, 0}, "Untagged", Layers::Default, 60);
    Seconds(1);
    ASSERT_TRUE(box->isCalled);
    ASSERT_GT(Vec3::Distance(bale->transform()->position(), home), 0.5f);
    Seconds(9);
    // The second push comes about 10 s after the first ball set off. Were the wait to start anew,
    // the bale would return at about 40 s; the checks below find it still away at 30 s and home at
    // 31 s.
    Projectile(bale->transform()->position() - Vector3(4, 0, 0), {20, 0, 0}, "Untagged", Layers::Default, 60);
    Seconds(20);  // the first push came a tenth of a second after the first ball set off
    EXPECT_GT(Vec3::Distance(bale->transform()->position(), home), 0.5f);
    Seconds(1);
    EXPECT_LT(Vec3::Distance(bale->transform()->position(), home), 0.05f);
    // The heading has to come back too, not just the place: the bale was set down turned by 20
    // degrees.
    EXPECT_LT(Quat::Angle(bale->transform()->rotation(), Quat::Euler(0, 20, 0)), 1.0f);
}

TEST_F(TrackObjectsTest, AHintShowsOnceADataFolderAfterItsDelay) {
    auto hintScene = [] {
        GameObject* hint = GameObject::Create("Hint");
        hint->SetActive(false);
        GameObject* holder = GameObject::Create("FirstRaceHint");
        auto* guide = holder->AddComponent<GuideDetector>();
        guide->saveKey = "guide_first_race";
        guide->target = hint;
        return guide;
    };
    GuideDetector* first = hintScene();
    // Held as a Ref because the object is destroyed later in the test; the Ref then tests false,
    // where a plain pointer would dangle.
    Ref<GameObject> hint = first->target;
    Seconds(0.9f);
    EXPECT_FALSE(hint->activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(hint->activeSelf());
    // The value stored under the save key is the name of the object that holds the guide, and its
    // presence keeps the hint away next time.
    EXPECT_EQ(PlayerPrefs::GetString("guide_first_race"), "FirstRaceHint");
    first->DestroyGuide();
    Steps(1);
    EXPECT_FALSE(hint);

    PlayerPrefs::Save();
    PlayerPrefs::Reload();  // a later run on the same data folder
    GuideDetector* again = hintScene();
    Ref<GameObject> secondHint = again->target;
    Seconds(3);
    EXPECT_FALSE(secondHint);  // removed, never shown
}

TEST_F(TrackObjectsTest, AFlashIsWhiteForAFifthOfASecondFadesOutThenWaitsItsPeriod) {
    Random::InitState(7);
    GameObject* go = GameObject::Create("Flash");
    auto* r = go->AddComponent<MeshRenderer>();
    auto* flash = go->AddComponent<Flash>();
    Frames(1, 0.001f);
    const float period = flash->timeCapture;
    EXPECT_GE(period, 2);
    EXPECT_LE(period, 9);
    EXPECT_EQ(r->tint.a, 0);
    const float dt = 0.01f;
    // Runs frames until the flash's own timer reaches t, so times must be asked for in rising
    // order. They must also stay below period + 0.5, where the timer starts again, or the loop
    // would not end. The 1e-4 keeps a rounding error from costing an extra frame.
    auto alphaAt = [&](float t) {
        while (flash->timer + 1e-4f < t) Frames(1, dt);
        return r->tint.a;
    };
    EXPECT_EQ(alphaAt(period - 0.05f), 0);
    EXPECT_EQ(alphaAt(period + 0.05f), 1);
    EXPECT_EQ(alphaAt(period + 0.18f), 1);
    const float fading = alphaAt(period + 0.3f);
    EXPECT_LT(fading, 0.5f);
    // The period starts again after half a second: dark until the next flash.
    for (int i = 0; i < 30; ++i) Frames(1, dt);
    // The last sample was at period + 0.3 and 30 frames add 0.3 s. With the restart at period +
    // 0.5, the timer should stand near 0.1.
    EXPECT_LT(flash->timer, 0.2f);
    EXPECT_FALSE(flash->back);
    EXPECT_LT(r->tint.a, 0.01f);
    // The period is drawn once and kept for the next round, not drawn again at each flash.
    EXPECT_EQ(flash->timeCapture, period);
}

TEST_F(TrackObjectsTest, TheRoadPieceJumpsAheadOnlyWhileTheTrackedObjectIsNearItsPoint) {
    GameObject* piece = GameObject::Create("RoadPiece");
    piece->transform()->SetPosition({3, 1, 0});
    GameObject* point = GameObject::Create("Point");
    point->transform()->SetParent(piece->transform(), false);
    point->transform()->SetLocalPosition({0, 0, 40});
    GameObject* rider = GameObject::Create("Rider");
    auto* mover = piece->AddComponent<RoadMover>();
    mover->point = point->transform();
    mover->target = rider->transform();

    rider->transform()->SetPosition({3, 1, 34.9f});  // 5.1 m short
    Steps(1);
    EXPECT_EQ(piece->transform()->position(), Vector3(3, 1, 0));
    // Now 4.5 m short of the point at z = 40, which is near enough.
    rider->transform()->SetPosition({3, 1, 35.5f});
    Steps(1);
    // The new z is counted from the rider, not from the piece: 35.5 + 93 = 128.5. The point moves
    // on to 168.5, 133 m ahead of him.
    EXPECT_EQ(piece->transform()->position(), Vector3(3, 1, 35.5f + 93));
    Steps(1);  // the point moved on with the piece: no further jump
    EXPECT_EQ(piece->transform()->position(), Vector3(3, 1, 35.5f + 93));
}

TEST_F(TrackObjectsTest, TheRoadMeasureMarksItsPointOnlyWithDeveloperAids) {
    auto* spline = GameObject::Create("Road")->AddComponent<BezierSpline>();
    for (float x : {0.0f, 50.0f, 100.0f}) spline->AddEndPoint({x, 0, 0});
    spline->AutoConstructSpline();
    for (bool dev : {false, true}) {
        SCOPED_TRACE(dev);
        App::SetDevMode(dev);
        GameObject* go = GameObject::Create("Meter");
        // The meter measures the road and decides about its marker when it becomes active, so
        // spline, length and developer mode must be set before that.
        go->SetActive(false);
        auto* meter = go->AddComponent<RoadMeter>();
        meter->spline = spline;
        meter->length = 25;
        go->SetActive(true);
        EXPECT_NEAR(meter->roadlength, 100, 0.5f);
        Steps(1);
        ASSERT_EQ(meter->Marker() != nullptr, dev);
        if (dev) {
            // The spline runs straight along x from 0 to 100, so a length of 25 along it is also x
            // = 25.
            EXPECT_NEAR(meter->Marker()->transform()->position().x, 25, 0.5f);
        }
    }
    // Developer mode is global and would otherwise carry over into the tests that follow.
    App::SetDevMode(false);
}
}  // namespace
