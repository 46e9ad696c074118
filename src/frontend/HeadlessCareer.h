#pragma once
// One career race without a window: the next open career track of the profile, set up as the
// career menu and its preview would, raced with the computer driver on the player's bike, then
// the results screen as in the windowed game (rewards into the profile, tracks, trophy, the
// hand-over to the announcer). The preference file is left as it was.
#include <cstdint>
#include <functional>
#include <string>

#include "race/HeadlessRace.h"
#include "race/RaceRewards.h"

struct HeadlessCareerResult {
    bool ok = false;
    std::string error;
    int careerIndex = -1;  // the raced track's index in the career list
    HeadlessRaceResult race;
    RaceRewards::Reward reward;  // as the results screen paid it
    int moneyAfter = 0, starsAfter = 0;
    std::string report;  // what the run prints
};

/// The career index the headless career races next: the first open track (with a scene, and no
/// rewarded ad still to watch) not yet beaten — its win would still open its next track or win its trophy — else the first open one.
/// -1 when no open track has a scene.
int NextCareerRace();
/// What a run may choose instead of the career menu (the soak runs every track and grid size).
struct CareerRaceChoice {
    /// -1: the next career race, as NextCareerRace picks it; else the first career track of the
    /// (sceneTurn mod scenes)-th track scene of the catalogue, open or not.
    int sceneTurn = -1;
    int riders = 0;        // 0: the track's own riders
    Autopilot autopilot = Autopilot::Ai;
};
/// `everyFrame` runs after every race frame, as in HeadlessRaceOptions (tests).
HeadlessCareerResult RunHeadlessCareer(uint32_t seed, float fps = 60,
                                       std::function<void(MotocrossRaceManager&, double)> everyFrame = {},
                                       const CareerRaceChoice& choice = {});
