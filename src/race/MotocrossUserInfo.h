#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/Mathf.h"
#include "platform/Object.h"
#include "platform/Reflection.h"
#include "platform/TypeRegistry.h"

class MotocrossWaypointTracker;
class MotocrossWaypoint;
class MotocrossController;

/// One rider's race record: laps and lap times counted from the route tracker, the current place,
/// the finish, and the time texts the HUD and the results show.
class MotocrossUserInfo : public Component {
public:
    /// One completed lap.
    struct TimeRecord {
        int minutes = 0;
        int seconds = 0;       // 0..59
        float miliSecond = 0;  // 0..999.x
        float totalTime = 0;   // the lap's duration, seconds
        std::string format;    // the lap time as text

        static constexpr auto fields() {
            return std::tuple{field("minutes", &TimeRecord::minutes), field("seconds", &TimeRecord::seconds),
                              field("miliSecond", &TimeRecord::miliSecond),
                              field("totalTime", &TimeRecord::totalTime),
                              field("format", &TimeRecord::format)};
        }
    };
    using TimeRecords = std::vector<TimeRecord>;

    static constexpr const char* kNoTime = "--:--:---";
    /// How long the spawn or respawn rotation is held, seconds.
    static constexpr float kRotationHold = 0.4f;

    int riderId = 0;  // 0 is the player
    int userNumber = 0;
    int currentPosition = 0;  // place, from 1
    int currentLap = 0;       // lap in progress, from 1; held at maxLap after the finish
    int maxLap = 0;
    float currentProgress = 0;  // the tracker's real progress, metres
    std::string userName;
    Quaternion rot{1, 0, 0, 0};  // held during the first 0.4 s after a (re)spawn
    Quaternion currRot{1, 0, 0, 0};
    int minute = 0;
    int second = 0;
    float miliSecond = 0;
    std::string timeFor;  // the current lap time as text
    bool isRacing = false;
    TimeRecords dateTimes;  // one per completed lap, in lap order
    bool IsStarted = false;
    int lastLap = 0;          // currentLap of the previous frame, 0 until the first lap is seen
    float finalProgress = 0;  // metres covered; frozen at the finish
    float timerLap = 0;       // seconds ridden in the current lap
    Ref<MotocrossWaypointTracker> tracker;
    Ref<MotocrossWaypoint> waypoint;
    bool isFinished = false;
    float t = 0;  // seconds since the rotation hold began; 2 once it is over

    float Final() const { return finalProgress; }

    /// "mm:ss:mmm" of `time` seconds; also stores the parts in minute, second and miliSecond.
    std::string FormatTime(float time);
    /// The same text without touching a record.
    static std::string TimeText(float time);
    void TimeManager();
    /// Closes the current lap.
    void Record();
    std::string GetBestTime() const;
    float GetTotalTimesValue() const;
    /// The final time as text, real for a finisher, projected from the covered share otherwise.
    std::string GetTotalTimes(float firstPos, bool& isFinish, float& tot);
    /// Race length in metres: laps times the lap length plus the lead-in extra.
    float RaceLength() const;

    /// What the record reads each frame from the rider's tracker and bike.
    struct Readings {
        bool hasBike = false;
        bool bikeStarted = false;
        bool isAI = false;
        float realProgress = 0;
        int lapMultiplier = 0;
        float lapLength = 0;         // the tracker's real length of one lap
        float additionalLength = 0;  // the tracker's extra length before the first lap
    };
    /// One frame of race bookkeeping from the given readings: start flag, progress, place, laps
    /// and the finish. The frame update feeds it from the tracker and the bike.
    void Tick(const Readings& r);

    /// What a backup bike's rider takes over after a crash, copied whole by TakeRaceStateFrom. A
    /// finished rider's frozen distance is never recomputed, so it comes along; so do the place
    /// and the lap time's text, which the HUD shows before the new record's first update.
    static constexpr auto raceState() {
        using T = MotocrossUserInfo;
        return std::tuple{&T::dateTimes,  &T::isRacing,      &T::currentLap,      &T::timerLap,
                          &T::isFinished, &T::finalProgress, &T::currentPosition, &T::timeFor};
    }
    void TakeRaceStateFrom(const MotocrossUserInfo& other) { CopyMembers(*this, other, raceState()); }

    void Start() override;
    void Update() override;

    static constexpr auto fields() {
        return std::tuple{field("riderId", &MotocrossUserInfo::riderId),
                          field("userNumber", &MotocrossUserInfo::userNumber),
                          field("currentPosition", &MotocrossUserInfo::currentPosition),
                          field("currentLap", &MotocrossUserInfo::currentLap),
                          field("maxLap", &MotocrossUserInfo::maxLap),
                          field("currentProgress", &MotocrossUserInfo::currentProgress),
                          field("userName", &MotocrossUserInfo::userName),
                          field("rot", &MotocrossUserInfo::rot),
                          field("currRot", &MotocrossUserInfo::currRot),
                          field("minute", &MotocrossUserInfo::minute),
                          field("second", &MotocrossUserInfo::second),
                          field("miliSecond", &MotocrossUserInfo::miliSecond),
                          field("timeFor", &MotocrossUserInfo::timeFor),
                          field("isRacing", &MotocrossUserInfo::isRacing),
                          field("dateTimes", &MotocrossUserInfo::dateTimes),
                          field("IsStarted", &MotocrossUserInfo::IsStarted),
                          field("lastLap", &MotocrossUserInfo::lastLap),
                          field("finalProgress", &MotocrossUserInfo::finalProgress),
                          field("timerLap", &MotocrossUserInfo::timerLap),
                          field("isFinished", &MotocrossUserInfo::isFinished),
                          field("t", &MotocrossUserInfo::t)};
    }

private:
    bool ReadRider(Readings& out) const;
    void CountLaps(const Readings& r);
    void FinishRace(const Readings& r);
    void HandBikeToAI();
    void RaiseFinalLap();

    float lapLength_ = 0;
    float additionalLength_ = 0;
};
