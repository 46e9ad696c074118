#pragma once
// The two-rider race, with handles on the player's sound sources and ways to ride, slide and
// launch the bike: the stage for the engine sound and wheel effects.
#include <gtest/gtest.h>

#include "helpers/TestRace.h"
#include "platform/Input.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"

class BikeEffectsTest : public TestRace {
protected:
    explicit BikeEffectsTest(float engineVolume = 1) : TestRace(engineVolume) {}

    MotocrossController* Player() const { return Bike(0); }
    Rigidbody* Body() const { return Player()->GetComponent<Rigidbody>(); }
    AudioSource& Engine() const { return *Player()->engineSource; }
    AudioSource& Rev() const { return *Player()->revSource; }
    AudioSource& HitAndFall() const { return *Player()->hitAndFallingSource; }

    /// Holds the throttle (and brake) for `seconds`, calling `each` after every frame.
    template <class F>
    void Ride(float seconds, float throttle, float brake, F each) {
        Input::SetAxis("Torque", throttle);
        Input::SetAxis("Brake", brake);
        for (int i = 0; i < int(seconds / kDt); ++i) {
            engine.Frame(kDt);
            each();
        }
    }
    void Ride(float seconds, float throttle, float brake = 0) {
        Ride(seconds, throttle, brake, [] {});
    }
    /// Puts the player's bike `height` metres up, level, moving ahead at `speed` m/s.
    void Launch(float height, float speed) {
        Rigidbody* rb = Body();
        Transform* t = Player()->transform();
        rb->SetPosition(t->position() + Vector3(0, height, 0));
        rb->SetVelocity(t->forward() * speed);
        rb->SetAngularVelocity(Vector3(0));
    }
};
