#pragma once
// A started two-rider race (the player and one computer rider, real bike templates) on the small
// test circuit, headless at 60 frames a second, with a skid-mark renderer for the race manager to
// hand to the wheels.
#include "bike/MotocrossController.h"
#include "helpers/TestTrack.h"
#include "helpers/TestWorld.h"
#include "platform/Resources.h"
#include "platform/render/Skidmarks.h"
#include "race/MotocrossRaceManager.h"
#include "race/MotocrossUserInfo.h"
#include "state/StaticData.h"

class TestRace : public WorldTest {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    /// `engineVolume` is the stored "VolumeEngine" the bikes find when they first run.
    explicit TestRace(float engineVolume = 1) {
        StaticData::SetVolumeEngine(engineVolume);
        track = TestTrack::Build();
        StaticData::Instance()->isFreeRide = true;
        auto* go = GameObject::Create("Race");
        race = go->AddComponent<MotocrossRaceManager>();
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
    ~TestRace() override { Resources::Clear(); }

    MotocrossController* Bike(int id) const {
        MotocrossUserInfo* r = race->RecordOf(id);
        return r ? r->GetComponent<MotocrossController>() : nullptr;
    }

    TestTrack track;
    MotocrossRaceManager* race = nullptr;
    Skidmarks* marks = nullptr;
};
