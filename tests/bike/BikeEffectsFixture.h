#pragma once
// A race of two bikes on the small test circuit, started and under way, with the track's skid-mark
// renderer handed over by the race manager: the stage for the engine sound and wheel effects.
#include <gtest/gtest.h>

#include "bike/MotocrossController.h"
#include "helpers/TestTrack.h"
#include "helpers/TestWorld.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Skidmarks.h"
#include "race/MotocrossRaceManager.h"
#include "race/MotocrossUserInfo.h"
#include "state/StaticData.h"

class BikeEffectsTest : public WorldTest {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    explicit BikeEffectsTest(float engineVolume = 1) {
        StaticData::SetVolumeEngine(engineVolume);
        track = TestTrack::Build();
        StaticData::Instance()->isFreeRide = true;
        race = GameObject::Create("Race")->AddComponent<MotocrossRaceManager>();
        GameObject* marksObject = GameObject::Create("Skidmarks");
        marks = marksObject->AddComponent<Skidmarks>();
        race->skidmarks = marksObject;
        for (const char* name : {"bikes/Rider0", "bikes/Rider1"})
            race->riders.push_back(Resources::LoadTemplate(name)->GetComponent<MotocrossUserInfo>());
        for (Transform* slot : track.grid) race->allPositions.push_back(slot);
        race->startWaypoint = track.leadIn;
        race->finalWaypoint = track.circuit;
        race->riderIds = {0, 1};
        Frames(1);  // spawns the riders
        race->Ready();
        Frames(int(6.5f / kDt));  // countdown and start delays
    }
    ~BikeEffectsTest() override { Resources::Clear(); }

    MotocrossController* Player() const {
        MotocrossUserInfo* r = race->RecordOf(0);
        return r ? r->GetComponent<MotocrossController>() : nullptr;
    }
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

    TestTrack track;
    MotocrossRaceManager* race = nullptr;
    Skidmarks* marks = nullptr;
};
