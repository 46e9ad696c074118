// The show bike of the menus: wheels spun without colliders, and a ride along a curve that brakes
// to a stop or turns at the ends.
#include <gtest/gtest.h>

#include "bike/CarWheelsRotator.h"
#include "bike/MotocrossCurveRide.h"
#include "helpers/TestWorld.h"
#include "platform/GameObject.h"
#include "platform/spline/BezierSpline.h"

namespace {
constexpr float kDt = 1.0f / 50.0f;

class ShowBikeTest : public WorldTest {
protected:
    ShowBikeTest() {
        // A straight 20 m curve along +z.
        curve = GameObject::Create("Curve")->AddComponent<BezierSpline>();
        for (float z : {0.0f, 10.0f, 20.0f}) curve->AddEndPoint({0, 0, z});
        curve->AutoConstructSpline();
        bike = GameObject::Create("ShowBike");
        bike->SetActive(false);  // configured before it wakes, as a scene object is
        front = GameObject::Create("Front")->transform();
        rear = GameObject::Create("Rear")->transform();
        front->SetParent(bike->transform(), false);
        rear->SetParent(bike->transform(), false);
        rear->SetLocalRotation(Quat::Euler(30, 0, 0));
        wheels = bike->AddComponent<CarWheelsRotator>();
        wheels->wheels = {front, rear};
        ride = bike->AddComponent<MotocrossCurveRide>();
        ride->spline = curve;
        ride->wheel = wheels;
        ride->onPathCompleted.AddListener([this] { ++completions; });
    }
    void Go() {
        bike->SetActive(true);
        bike->transform()->SetRotation(Quat::Euler(0, 90, 0));  // facing across the curve at first
    }
    void Frames(int n) { WorldTest::Frames(n, kDt); }

    BezierSpline* curve;
    GameObject* bike;
    Transform *front, *rear;
    CarWheelsRotator* wheels;
    MotocrossCurveRide* ride;
    int completions = 0;
};

TEST_F(ShowBikeTest, WheelsSpinAboutTheirOwnAxleAndGoBackToWhereTheyStarted) {
    ride->SetEnabled(false);
    wheels->maxSpeed = 10;
    Go();
    const Quaternion rearStart = rear->localRotation();
    EXPECT_FLOAT_EQ(wheels->StartSpeed(), 10);
    Frames(3);
    EXPECT_NEAR(Quat::Angle(front->localRotation(), Quat::Identity()), 30, 0.01f);
    EXPECT_NEAR(Quat::Angle(rear->localRotation(), rearStart * Quat::Euler(30, 0, 0)), 0, 0.01f);
    wheels->ResetRotation();
    EXPECT_NEAR(Quat::Angle(front->localRotation(), Quat::Identity()), 0, 0.01f);
    EXPECT_NEAR(Quat::Angle(rear->localRotation(), rearStart), 0, 0.01f);
}

TEST_F(ShowBikeTest, RidesAlongTheCurveTurnsToItAndBrakesToAStopOnce) {
    ride->speed = 5;
    ride->speedBreak = 5;
    ride->breakProgress = 0.25f;  // 5 m along
    Go();
    Frames(25);  // half a second at 5 m/s
    EXPECT_NEAR(bike->transform()->position().z, 2.5f, 0.2f);
    EXPECT_NEAR(bike->transform()->position().x, 0, 1e-3f);
    EXPECT_GT(Vec3::Dot(bike->transform()->forward(), Vec3::forward), 0.95f);  // turned along it
    EXPECT_FLOAT_EQ(ride->speed, 5);

    Frames(100);  // brakes from 5 m: one second to a stop, 2.5 m more
    EXPECT_EQ(ride->speed, 0);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(bike->transform()->position().z, 7.5f, 0.3f);
    EXPECT_EQ(wheels->maxSpeed, 0);  // the show wheels stopped with it
    const Vector3 stoppedAt = bike->transform()->position();
    Frames(50);
    EXPECT_EQ(bike->transform()->position(), stoppedAt);
    EXPECT_EQ(completions, 1);
}

TEST_F(ShowBikeTest, WheelSpinFollowsTheSpeedWhileBraking) {
    wheels->maxSpeed = 20;
    ride->speed = 10;
    ride->speedBreak = 10;
    ride->breakProgress = 0;
    Go();
    Frames(25);  // half way down from 10 m/s
    EXPECT_NEAR(ride->speed, 5, 0.01f);
    EXPECT_NEAR(wheels->maxSpeed, 10, 0.01f);
}

TEST_F(ShowBikeTest, EndsOfTheCurveHoldWrapOrTurnBack) {
    struct Case {
        TravelMode mode;
        float finalProgress;
        bool forwardAtEnd;
        int completions;
    };
    // 20 m at 10 m/s: an end every two seconds; 5 s of riding.
    const Case cases[] = {{TravelMode::Once, 1, true, 1},
                          {TravelMode::Loop, 0.5f, true, 2},
                          {TravelMode::PingPong, 0.5f, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        ride->travelMode = c.mode;
        ride->speed = 10;
        ride->breakProgress = 2;  // never brakes
        completions = 0;
        Go();
        bool wentBack = false;
        for (int i = 0; i < 250; ++i) {
            float before = ride->progress;
            Frames(1);
            EXPECT_GE(ride->progress, 0);
            EXPECT_LE(ride->progress, 1);
            wentBack = wentBack || ride->progress < before;
        }
        EXPECT_NEAR(ride->progress, c.finalProgress, 0.03f);
        EXPECT_EQ(ride->isGoingForward, c.forwardAtEnd);
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(wentBack, c.mode != TravelMode::Once);
        bike->SetActive(false);
    }
}

TEST_F(ShowBikeTest, EnabledAgainItRidesTheCurveAfreshAfterStopping) {
    // Brakes from half way, turns at the far end and stops on the way back, 2.5 m short of it.
    ride->travelMode = TravelMode::PingPong;
    ride->speed = 10;
    ride->speedBreak = 4;
    ride->breakProgress = 0.5f;
    Go();
    Frames(250);
    ASSERT_EQ(ride->speed, 0);
    ASSERT_FALSE(ride->isGoingForward);
    ASSERT_EQ(completions, 2);  // the far end, then the stop

    ride->SetEnabled(false);
    ride->SetEnabled(true);
    EXPECT_EQ(ride->progress, 0);
    Frames(25);
    EXPECT_NEAR(ride->speed, 10, 1e-4f);
    EXPECT_TRUE(ride->isGoingForward);
    EXPECT_NEAR(bike->transform()->position().z, 5, 0.3f);
    Frames(250);
    EXPECT_EQ(ride->speed, 0);
    EXPECT_EQ(completions, 4);  // both announced again on the new ride
}
}  // namespace
