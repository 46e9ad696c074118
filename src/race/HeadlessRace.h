#pragma once
// One whole race without window or sound: the player's bike is ridden by its computer driver
// (scheme 0) or by a keyboard driver (scheme 3), the countdown starts at once, and the final order
// is stored under "riderids" right after the player's finish, as the HUD would. The race's laps,
// riders and scheme never reach the preference store: the player's settings stay as they were.
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "state/RaceLapChart.h"
#include "state/RiderPositions.h"

class MotocrossRaceManager;
class Engine;
struct HeadlessRaceResult;

enum class Autopilot { Ai, Keys };
/// The control scheme each driver rides: the computer's (0) or the keyboard's manual one (3).
int SchemeOf(Autopilot autopilot);

struct HeadlessRaceOptions {
    std::string scene;
    Autopilot autopilot = Autopilot::Ai;
    int laps = 3;
    int riders = 8;  // the "opponents" setting: riders in the race, the player included
    uint32_t seed = 1;
    float fps = 60;
    /// Game seconds before the race counts as stuck; 0: five minutes per lap plus a minute.
    float timeLimit = 0;
    /// Load tests: more riders than the scene has templates and grid slots. Computer riders are
    /// copied from the scene's templates under new ids, and grid rows are added behind the last.
    bool extendGrid = false;
    /// Called after every frame with the race and the game time so far (tests use it to make
    /// things happen mid-race, as a track trigger knocking a rider off would).
    std::function<void(MotocrossRaceManager&, double)> everyFrame;
    /// When set, it selects the track and writes the race settings instead of `scene`, `laps` and
    /// `riders` (a career race set up as its menu would), and returns the scene to race.
    std::function<std::string()> setUpRace;
    /// When set, it runs in the same world once the final order is stored (the results screen).
    std::function<void(Engine&, HeadlessRaceResult&)> afterRace;
};

struct HeadlessRaceResult {
    bool finished = false;
    std::string error;            // why the race could not finish
    RiderPositions positions;     // as stored under "riderids"
    std::string storedText;       // the stored text itself
    double simulatedSeconds = 0;  // game time from scene load to the stored order
    double wallSeconds = 0;
    int crashes = 0;              // rider falls seen
    int restarts = 0;             // crashed riders back on the route
    std::set<int> crashedRiders;  // their ids
    int playerRespawns = 0;       // presses of the respawn button for a wedged player
    int playerTrackRespawns = 0;  // times the player was put back on the route (button or off-road)
};

HeadlessRaceResult RunHeadlessRace(const HeadlessRaceOptions& options);
/// The final table: place, rider, total time, best lap, finished or projected.
std::string FormatRaceTable(const RiderPositions& positions);
