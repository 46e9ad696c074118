/*
 * Follows one rider through the race. While isRacing is set, Update gathers a Readings from the
 * route tracker and the bike and hands it to Tick, which stores progress and place and, until the
 * finish, passes a rider with a bike on to CountLaps. A lap change there closes the running time
 * into dateTimes through Record, and going past maxLap leads to FinishRace, which freezes the
 * distance, reports to the race manager and gives the bike to the computer driver. Total and best
 * times are worked out from dateTimes on request.
 */
#include "race/MotocrossUserInfo.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "bike/MotocrossController.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "race/MotocrossRaceManager.h"
#include "race/MotocrossUIRaceManager.h"
#include "routing/MotocrossAIController.h"
#include "routing/MotocrossWaypoint.h"
#include "routing/MotocrossWaypointTracker.h"

namespace {
const bool registered = RegisterComponent<MotocrossUserInfo>("MotocrossUserInfo");
constexpr float kFinishedTorque = 700;
constexpr float kLongestTime = 1e7f;  // seconds; keeps the whole-seconds conversion in range
}  // namespace

namespace {
struct TimeParts {
    int minute = 0, second = 0;
    float miliSecond = 0;
};

// 83.456 s splits into 1 minute, 23 seconds and about 456 ms.
TimeParts SplitTime(float time) {
    if (!(time > 0)) time = 0;  // negative or NaN reads as zero
    time = std::min(time, kLongestTime);
    const int whole = int(time);
    return {whole / 60, whole % 60, std::fmod(time * 1000.0f, 1000.0f)};
}

std::string TextOf(const TimeParts& p) {
    // fmod of a float can land a hair above 999; the text never shows four digits.
    const int ms = std::clamp(int(p.miliSecond), 0, 999);
    return fmt::format("{:02}:{:02}:{:03}", p.minute, p.second, ms);
}
}  // namespace

// Record copies the stored parts into the lap's entry, so the last call before it has to be for
// the lap time, as TimeManager's is.
std::string MotocrossUserInfo::FormatTime(float time) {
    const TimeParts p = SplitTime(time);
    minute = p.minute;
    second = p.second;
    miliSecond = p.miliSecond;
    return TextOf(p);
}

std::string MotocrossUserInfo::TimeText(float time) { return TextOf(SplitTime(time)); }

void MotocrossUserInfo::TimeManager() {
    timerLap += Time::deltaTime();
    timeFor = FormatTime(timerLap);
}

void MotocrossUserInfo::Record() {
    dateTimes.push_back(TimeRecord{minute, second, miliSecond, timerLap, timeFor});
    // Cleared before the total is taken: the lap is already in dateTimes, and GetTotalTimesValue
    // would add it a second time.
    timerLap = 0;
    if (auto* manager = MotocrossRaceManager::instance.get())
        manager->RecordLapLine(riderId, GetTotalTimesValue());
}

std::string MotocrossUserInfo::GetBestTime() const {
    // The best of every completed lap. Reading it off the lap counter alone would show no best
    // lap for a one-lap race and only the first lap of a two-lap race after the finish.
    if (dateTimes.empty()) return kNoTime;
    const TimeRecord* best = &dateTimes.front();
    // Strictly less, so the earlier of two equal laps is kept.
    for (const TimeRecord& r : dateTimes)
        if (r.totalTime < best->totalTime) best = &r;
    return best->format;
}

float MotocrossUserInfo::GetTotalTimesValue() const {
    float total = 0;
    for (const TimeRecord& r : dateTimes) total += r.totalTime;
    // Laps of 60 and 58 s with 10 s running give 128 before the finish.
    return isFinished ? total : total + timerLap;
}

float MotocrossUserInfo::RaceLength() const { return lapLength_ * float(maxLap) + additionalLength_; }

std::string MotocrossUserInfo::GetTotalTimes(float firstPos, bool& isFinish, float& tot) {
    isFinish = isFinished;
    const float length = RaceLength();
    const float covered = length > 0 ? finalProgress / length : 0;
    // A rider with 0.75 of the race covered when firstPos is 120 s gets 1.25 * 120 = 150 s. A zero
    // race length counts as nothing covered and doubles firstPos.
    const float projected = (2 - covered) * firstPos;
    Log(fmt::format("{} curr progress {} total {} res {} totaltime {} first time {} end {}", userName,
                    finalProgress, length, covered, 2 - covered, firstPos, projected));
    tot = isFinished ? GetTotalTimesValue() : projected;
    return FormatTime(tot);
}

void MotocrossUserInfo::Start() {
    tracker = GetComponent<MotocrossWaypointTracker>();
    waypoint = GetComponent<MotocrossWaypoint>();
    // Nothing else in this class switches these two, so isRacing must be set before Start if the
    // player's are to stay on.
    if (!isRacing && riderId == 0) {
        if (tracker) tracker->SetEnabled(false);
        if (waypoint) waypoint->SetEnabled(false);
    }
}

void MotocrossUserInfo::Update() {
    // Setting t back to 0 starts a new hold, during which rot overwrites the transform's rotation
    // each frame.
    if (t < kRotationHold) {
        t += Time::deltaTime();
        transform()->SetRotation(rot);
    } else {
        t = 2;
    }
    currRot = transform()->rotation();
    if (!isRacing) return;
    Readings r;
    if (!ReadRider(r)) return;
    Tick(r);
}

bool MotocrossUserInfo::ReadRider(Readings& out) const {
    const MotocrossWaypointTracker* route = tracker.get();
    if (!route) return false;
    const MotocrossController* bike = GetComponent<MotocrossController>();
    // A missing bike still gives readings, with bikeStarted and isAI false; Tick then holds the
    // lap at 1. Only a missing tracker skips the frame.
    out.hasBike = bike != nullptr;
    out.bikeStarted = bike && bike->isStarted;
    out.isAI = bike && bike->isAI;
    out.realProgress = route->RealProgress();
    out.lapMultiplier = route->LapMultiplier();
    out.lapLength = route->realTotalDistance;
    out.additionalLength = route->additionalLength;
    return true;
}

void MotocrossUserInfo::Tick(const Readings& r) {
    if (!IsStarted) IsStarted = r.bikeStarted;
    lapLength_ = r.lapLength;
    additionalLength_ = r.additionalLength;
    currentProgress = r.realProgress;
    if (auto* manager = MotocrossRaceManager::instance.get()) currentPosition = manager->GetPosition(riderId);
    // The place above is still refreshed after the finish, while laps, time and distance stay
    // frozen.
    if (isFinished) return;
    if (!r.hasBike) {
        currentLap = 1;
        return;
    }
    CountLaps(r);
}

void MotocrossUserInfo::CountLaps(const Readings& r) {
    // Time is added before the lap check, so the frame that crosses the line belongs to the lap
    // being closed.
    if (IsStarted && r.bikeStarted) TimeManager();
    currentLap = r.lapMultiplier + 1;
    // lastLap is not among the members a takeover copies, so a new record that begins on lap 3
    // first notes the lap without closing one.
    if (currentLap != lastLap && lastLap != 0) {
        Record();
        if (currentLap == maxLap && riderId == 0) RaiseFinalLap();
    }
    lastLap = currentLap;
    finalProgress = currentProgress;
    if (currentLap > maxLap) FinishRace(r);
}

void MotocrossUserInfo::RaiseFinalLap() {
    if (auto* hud = MotocrossUIRaceManager::instance.get()) hud->onFinalLap.Invoke();
}

void MotocrossUserInfo::FinishRace(const Readings& r) {
    currentLap = maxLap;
    // RaceLength includes the same extra. Tick returns early from now on, so this is added once.
    finalProgress = currentProgress + r.additionalLength;
    isFinished = true;
    MotocrossRaceManager* manager = MotocrossRaceManager::instance.get();
    if (manager) manager->FinishRider(riderId, GetTotalTimesValue());
    if (!r.isAI) {
        if (manager) manager->Finish();
        if (auto* hud = MotocrossUIRaceManager::instance.get()) hud->onFinish.Invoke();
    }
    HandBikeToAI();
}

void MotocrossUserInfo::HandBikeToAI() {
    // A computer driver rides every bike on after its finish, the player's included.
    MotocrossController* bike = GetComponent<MotocrossController>();
    if (!bike) return;
    bike->maxTorque = kFinishedTorque;
    bike->IsFinish = true;
    // Tested before isAI is set below; otherwise the player's computer driver would not be
    // switched on.
    if (!bike->isAI)
        if (auto* ai = GetComponent<MotocrossAIController>()) ai->SetEnabled(true);
    bike->isAI = true;
}
