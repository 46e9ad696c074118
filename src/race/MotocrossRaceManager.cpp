/*
 * Runs a race from the grid to the stored result. Start spawns the riders, Ready arms a countdown,
 * Update waits it out and calls StartRace, and from then on the ranking is rebuilt each frame
 * until Finish. The list riderIds changes its meaning on the way: first it says who stands in
 * which grid slot, later who is in which place. Live riders are kept in allUserInfo, apart from
 * the templates in riders that they are cloned from. At the end BuildFinishData joins the recorded
 * finishers with the last ranking, and SetFinishData stores that order and the lap chart.
 */
#include "race/MotocrossRaceManager.h"

#include <algorithm>

#include "bike/BikeModel.h"
#include "bike/MotocrossController.h"
#include "bike/WheelSkid.h"
#include "cameras/FollowOffset.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/Singleton.h"
#include "platform/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Skidmarks.h"
#include "platform/spline/BezierSpline.h"
#include "platform/ui/TextMesh.h"
#include "race/MotocrossSign.h"
#include "race/MotocrossUIRaceManager.h"
#include "race/MotocrossUserInfo.h"
#include "routing/MotocrossAIController.h"
#include "routing/MotocrossWaypoint.h"
#include "routing/MotocrossWaypointTracker.h"
#include "routing/Randomize.h"
#include "state/RiderPositions.h"
#include "state/StaticData.h"
#include "state/TrackProperties.h"
#include "ui/LeantweenEditor.h"

namespace {
const bool registered = RegisterComponent<MotocrossRaceManager>("MotocrossRaceManager");

bool Contains(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}
}  // namespace

// The setting counts from zero: 2 means 3 laps, a negative value still gives 1 and anything from 9
// up gives 10.
int MotocrossRaceManager::MaxLapFor(int lapSetting) { return Mathf::Clamp(lapSetting + 1, 1, 10); }

std::vector<int> MotocrossRaceManager::ChooseCareerRiders(const std::vector<int>& allRiderIds,
                                                          int opponents) {
    // The player is put in front below; a scene that also lists 0 for free rides must not get
    // the player twice.
    std::vector<int> ids;
    for (int id : allRiderIds)
        if (id != 0) ids.push_back(id);
    Randomize::Shuffle(ids);
    // The opponents setting includes the player, so 8 leaves 7 ids here; 0 or less leaves the
    // player alone. A shorter list is kept whole.
    while (int(ids.size()) > std::max(opponents - 1, 0))
        ids.erase(ids.begin() + Random::Range(0, int(ids.size())));
    // Being first in the list gives the player the first grid slot.
    ids.insert(ids.begin(), 0);
    return ids;
}

void MotocrossRaceManager::Awake() {
    // A manager that does not get the singleton stops here, before it creates any UI.
    if (!ClaimSingleton(instance, this)) return;
    if (isRacingg && uiTemplate) Instantiate(uiTemplate.get());
    // Has to be set before Start, because SpawnRider copies it into each rider.
    maxLap = MaxLapFor(StaticData::Lap());
}

void MotocrossRaceManager::OnDestroy() {
    // Only the current holder clears the pointer, so destroying a duplicate leaves the live
    // manager reachable.
    if (instance.get() == this) instance = nullptr;
}

void MotocrossRaceManager::FindSceneObjects() {
    // Scene objects are looked up once everything in the scene is awake and active.
    if (GameObject* arrow = GameObject::FindWithTag("Arrow")) {
        // The order of the arrow's children matters: the first is the arrow itself, the second
        // holds the text, whose own first child carries the TextMesh.
        arrowTrackParent = arrow->transform();
        arrowTrack = arrow->transform()->GetChild(0);
        textArrowParent = arrow->transform()->GetChild(1);
        if (textArrowParent && textArrowParent->GetChild(0))
            textArrowTrack = textArrowParent->GetChild(0)->GetComponent<TextMesh>();
        arrow->SetActive(false);
    }
    if (GameObject* f = GameObject::FindWithTag("Flag")) {
        // Kept by reference while hidden, so that Finish can show it again.
        flag = f;
        f->SetActive(false);
    }
    world = GameObject::FindWithTag("World");
}

void MotocrossRaceManager::Start() {
    FindSceneObjects();
    SpawnMotocross(riderIds);
}

// The argument may be riderIds itself, as it is from Start. That works because the career list is
// built completely before it is assigned, and the free-ride branch then assigns the list to
// itself.
void MotocrossRaceManager::SpawnMotocross(const std::vector<int>& allRiderIds) {
    StaticData* data = StaticData::Instance();
    // Without StaticData the race is set up as a career race.
    if (!data || !data->isFreeRide)
        riderIds = ChooseCareerRiders(allRiderIds, StaticData::Opponents());
    else
        riderIds = allRiderIds;
    StopAllCoroutines();
    SpawningMotocross();
}

// Searches the templates to clone from; RecordOf does the same for the riders on the track.
MotocrossUserInfo* MotocrossRaceManager::TemplateOf(int id) const {
    for (const auto& r : riders)
        if (r && r->riderId == id) return r.get();
    return nullptr;
}

void MotocrossRaceManager::SpawningMotocross() {
    // Ids and slots are paired by index, so with 8 ids and 6 slots the last two ids are not
    // spawned.
    count = int(std::min(riderIds.size(), allPositions.size()));
    allUserInfo.clear();
    for (int i = 0; i < count; ++i) {
        MotocrossUserInfo* rider = SpawnRider(i);
        // A failed spawn leaves its grid slot empty; the riders behind it do not move up.
        if (!rider) continue;
        allUserInfo.push_back(rider);
    }
    // Riders that could not be spawned are not counted, so rankings only see real riders.
    count = int(allUserInfo.size());
    MotocrossUIRaceManager* hud = MotocrossUIRaceManager::instance.get();
    // Without a HUD nobody would press Ready, so the countdown starts at once.
    if (isRacingg && hud)
        hud->SetupUsersInfo(allUserInfo);
    else
        Ready();
}

MotocrossUserInfo* MotocrossRaceManager::SpawnRider(int slot) {
    const Transform* pose = allPositions[size_t(slot)].get();
    MotocrossUserInfo* templ = TemplateOf(riderIds[size_t(slot)]);
    if (!pose || !templ) {
        Logf("no rider template or grid slot for rider {} in slot {}", riderIds[size_t(slot)], slot);
        return nullptr;
    }
    GameObject* go =
        Instantiate(templ->gameObject(), pose->position(), pose->rotation(), riderContainer.get());
    // The template was found through its MotocrossUserInfo, so the clone has one too.
    auto* rider = go->GetComponent<MotocrossUserInfo>();
    SpawnShadow(rider, pose);
    ConfigureBike(rider);
    rider->rot = pose->rotation();
    rider->maxLap = maxLap;
    // The player's stored name replaces the template's; the other riders keep theirs.
    if (rider->riderId == 0) rider->userName = StaticData::Username();
    rider->isRacing = isRacingg;
    if (isRacingg) SpawnSign(rider);
    // Applied again after all the setup, so the rider ends with the slot's rotation whatever the
    // steps above did to it.
    go->transform()->SetRotation(pose->rotation());
    return rider;
}

void MotocrossRaceManager::SpawnShadow(MotocrossUserInfo* rider, const Transform* slot) {
    if (!shadow) return;
    GameObject* s = Instantiate(shadow.get(), slot->position(), slot->rotation(), shadowContainer.get());
    // The slot pose is only a starting point: offset shifts the shadow and rot replaces its
    // rotation, both before the follower gets its target and SetOffset is called.
    s->transform()->SetPosition(s->transform()->position() + offset);
    s->transform()->SetEulerAngles(rot);
    if (auto* follower = s->GetComponent<FollowOffset>()) {
        follower->target = rider->transform();
        follower->SetOffset();
    }
}

void MotocrossRaceManager::SpawnSign(MotocrossUserInfo* rider) {
    if (!sign) return;
    GameObject* marker = Instantiate(sign.get(), signContainer.get());
    if (auto* s = marker->GetComponent<MotocrossSign>()) {
        const bool player = rider->riderId == 0;
        // Green marks the player, red everyone else.
        s->Setup(rider->riderId, player ? Color(0.1f, 0.9f, 0.2f, 1) : Color(0.9f, 0.1f, 0.1f, 1), signScale);
    }
}

// Speed and torque come from the selected track; with none selected the template's own tuning
// stays. Player and opponents share the top speed but have separate torque values. Tracker, number
// plate, skid marks and route are set up either way.
void MotocrossRaceManager::ConfigureBike(MotocrossUserInfo* rider) {
    GameObject* go = rider->gameObject();
    const TrackModel* track = StaticData::Instance() ? StaticData::Instance()->track : nullptr;
    if (auto* ai = go->GetComponent<MotocrossAIController>(); ai && track)
        ai->SetMinimumSpeed(track->minimumSpeed);
    if (auto* tracker = go->GetComponent<MotocrossWaypointTracker>()) {
        tracker->SetUseLine(useLine);
        tracker->Setup(additionalLength, kTimeChangeCircuit, distanceBackToRoad, isRacingg);
    }
    if (auto* bike = go->GetComponent<MotocrossController>(); bike && track) {
        bike->maxSpeed = track->maxSpeed;
        bike->maxTorque = rider->riderId == 0 ? track->torquePlayer : track->torqueOpponent;
    }
    if (auto* model = go->GetComponentInChildren<BikeModel>(true)) model->SetPlateNumber(rider->userNumber);
    if (auto* bike = go->GetComponent<MotocrossController>()) {
        // The emitters are assigned even when this is null, which replaces whatever controller the
        // template had.
        Skidmarks* marks = skidmarks ? skidmarks->GetComponent<Skidmarks>() : nullptr;
        for (auto& emitter : bike->wheelSkid)
            if (emitter) emitter->skidmarksController = marks;
    }
    if (auto* route = go->GetComponent<MotocrossWaypoint>()) {
        route->startWaypoint = startWaypoint.get();
        // The same waypoint serves as both the circuit and the default route.
        route->circuitWaypoint = finalWaypoint.get();
        route->defaultWaypoint = finalWaypoint.get();
    }
}

// Arms the countdown and returns at once; Update does the waiting. The flags are set before the
// events, so listeners already see the race as ready, and the manager's own listeners run before
// the HUD's.
void MotocrossRaceManager::Ready() {
    StaticData::SetFps();
    isReady = true;
    timeStart = kCountdown;
    onReady.Invoke();
    if (auto* hud = MotocrossUIRaceManager::instance.get()) hud->onReady.Invoke();
}

void MotocrossRaceManager::Update() {
    // isReady is cleared before StartRace sets isStarted, so one call to Ready starts the race
    // once.
    if (!isStarted && isReady) {
        timerReady += Time::deltaTime();
        if (timerReady > timeStart) {
            isReady = false;
            StartRace();
        }
    }
    // Tested after the countdown, so the first ranking is made in the same frame as the start.
    // Once Finish clears isStarted, riderIds keeps the last ranking.
    if (isStarted && isRacingg) UpdateRanking();
}

void MotocrossRaceManager::StartRace() {
    // Listeners run before any bike is released and while isStarted is still false.
    onStart.Invoke();
    for (const auto& line : startLine)
        if (line) line->Play(0);
    for (const auto& r : allUserInfo)
        if (r)
            if (auto* bike = r->GetComponent<MotocrossController>()) bike->StartRace();
    // From here on the list holds places instead of grid slots. The zeros only give it its size;
    // in a race UpdateRanking fills in the ids later in the same Update.
    riderIds.assign(size_t(count), 0);
    isStarted = true;
}

// Sorts the progress values from high to low, then finds the rider belonging to each value. With
// progress 120, 150, 120 for ids 0, 3, 5 the result is 3, 0, 5: on a tie the rider earlier in
// allUserInfo is ahead.
void MotocrossRaceManager::UpdateRanking() {
    const size_t n = std::min(size_t(count), allUserInfo.size());
    // This buffer and rankTaken_ are members so that their memory is reused from frame to frame.
    std::vector<float>& progress = rankedProgress_;
    progress.clear();
    for (size_t i = 0; i < n; ++i)
        if (allUserInfo[i]) progress.push_back(allUserInfo[i]->currentProgress);
    std::sort(progress.begin(), progress.end(), std::greater<float>());
    std::vector<bool>& ranked = rankTaken_;
    ranked.assign(n, false);
    riderIds.resize(std::max(riderIds.size(), progress.size()));
    for (size_t r = 0; r < progress.size(); ++r) {
        for (size_t i = 0; i < n; ++i) {
            MotocrossUserInfo* info = allUserInfo[i].get();
            // Exact float comparison works because the sorted values are unchanged copies. The
            // ranked flag keeps tied riders from being matched twice.
            if (ranked[i] || !info || info->currentProgress != progress[r]) continue;
            ranked[i] = true;
            riderIds[r] = info->riderId;
            break;
        }
    }
}

// Places count from 1; an id that is not in the ranking is reported as last.
int MotocrossRaceManager::GetPosition(int id) const {
    auto it = std::find(riderIds.begin(), riderIds.end(), id);
    return it == riderIds.end() ? count : int(it - riderIds.begin()) + 1;
}

MotocrossUserInfo* MotocrossRaceManager::RecordOf(int id) const {
    for (const auto& r : allUserInfo)
        if (r && r->riderId == id) return r.get();
    return nullptr;
}

void MotocrossRaceManager::FinishRider(int id, float time) {
    // The first call for a rider counts; later ones are ignored.
    if (Contains(finishedRiders, id)) return;
    if (!finishedRiders.empty()) {
        MotocrossUserInfo* last = RecordOf(finishedRiders.back());
        // Calls may arrive out of order within a close finish: if the last entry has 90.4 s and
        // this rider 90.2 s, the two trade places. Only the last entry is compared;
        // BuildFinishData sorts the finishers by total time later.
        if (last && time < last->GetTotalTimesValue()) {
            int passed = finishedRiders.back();
            finishedRiders.back() = id;
            finishedRiders.push_back(passed);
            return;
        }
    }
    finishedRiders.push_back(id);
}

void MotocrossRaceManager::Finish() {
    // Stops the ranking in Update.
    isStarted = false;
    if (flag) flag->SetActive(true);
}

RiderPositions MotocrossRaceManager::BuildFinishData() {
    // Riders still on the track are appended in ranking order. This changes finishedRiders itself,
    // so a second call adds no duplicates, and FinishRider ignores these ids from then on.
    for (int id : riderIds)
        if (!Contains(finishedRiders, id)) finishedRiders.push_back(id);
    std::vector<MotocrossUserInfo*> records;
    for (int id : finishedRiders)
        if (MotocrossUserInfo* r = RecordOf(id)) records.push_back(r);

    std::vector<RiderDetail> finished, unfinished;
    // The reference is the total time of the nearest finished rider ahead. After finishers at 90
    // and 95 s, two unfinished riders both get 95, since an unfinished rider ahead does not move
    // it. The first record is given its own time.
    float reference = records.empty() ? 0 : records.front()->GetTotalTimesValue();
    for (size_t i = 0; i < records.size(); ++i) {
        MotocrossUserInfo* r = records[i];
        if (i > 0 && records[i - 1]->isFinished) reference = records[i - 1]->GetTotalTimesValue();
        RiderDetail d;
        d.riderId = r->riderId;
        d.userName = r->userName;
        d.bestTimes = r->GetBestTime();
        d.totalDistance = r->finalProgress;
        // Also fills isFinish and totalTimes, which the grouping and the sorting below depend on.
        d.times = r->GetTotalTimes(reference, d.isFinish, d.totalTimes);
        (d.isFinish ? finished : unfinished).push_back(d);
    }
    auto byTime = [](const RiderDetail& a, const RiderDetail& b) { return a.totalTimes < b.totalTimes; };
    // Stable sorting keeps the finishing order for equal times. The groups are sorted apart so
    // that a finisher at 95 s stays ahead of an unfinished rider projected at 94.
    std::stable_sort(finished.begin(), finished.end(), byTime);
    std::stable_sort(unfinished.begin(), unfinished.end(), byTime);

    RiderPositions out;
    out.allUserInfo = finished;
    out.allUserInfo.insert(out.allUserInfo.end(), unfinished.begin(), unfinished.end());
    // Repeats the ids in exactly the order of the detailed rows.
    for (const RiderDetail& d : out.allUserInfo) out.riders.push_back(d.riderId);
    return out;
}

void MotocrossRaceManager::SetFinishData() {
    // Both texts are only set in the preferences here; this method does not call Save.
    PlayerPrefs::SetString(RiderPositions::kPrefKey, ToJsonText(BuildFinishData()));
    for (const auto& r : allUserInfo)  // riders that never crossed a line still get their row
        if (r && !lapChart.Of(r->riderId)) lapChart.riders.push_back(RiderLapLines{r->riderId, {}, {}});
    PlayerPrefs::SetString(RaceLapChart::kPrefKey, ToJsonText(lapChart));
}

// Records one crossing of the line and derives the place from the order of the calls, not from
// raceTime. If a rider with two crossings makes the third and two others already have three or
// more, the place is 3.
void MotocrossRaceManager::RecordLapLine(int riderId, float raceTime) {
    RiderLapLines* lines = nullptr;
    for (RiderLapLines& r : lapChart.riders)
        if (r.riderId == riderId) lines = &r;
    // The pointer is taken after the list has grown, and nothing below adds riders, so it stays
    // valid to the end.
    if (!lines) lines = &lapChart.riders.emplace_back(RiderLapLines{riderId, {}, {}});
    const size_t line = lines->places.size();
    int place = 1;
    for (const RiderLapLines& r : lapChart.riders)
        if (&r != lines && r.places.size() > line) ++place;
    lines->places.push_back(place);
    lines->times.push_back(raceTime);
}

Transform* MotocrossRaceManager::GetRiderById(int id) const {
    for (size_t i = 0; i < allUserInfo.size() && int(i) < count; ++i)
        if (allUserInfo[i] && allUserInfo[i]->riderId == id) return allUserInfo[i]->transform();
    return nullptr;
}

// Returns null when there are no spawn positions; of two equally near ones the earlier wins.
Transform* MotocrossRaceManager::GetClosestPosition(const Vector3& position) const {
    Transform* best = nullptr;
    float bestDistance = Mathf::Infinity;
    for (const auto& p : spawnPositions) {
        if (!p) continue;
        float d = Vec3::Distance(p->position(), position);
        if (d < bestDistance) {
            bestDistance = d;
            best = p.get();
        }
    }
    return best;
}

// The flag says whether the world is shown, not whether it is paused: false hides the world and
// riders and turns the camera off, true brings them back.
void MotocrossRaceManager::Pause(bool active) {
    if (world) world->SetActive(active);
    if (riderContainer) riderContainer->gameObject()->SetActive(active);
    if (TrackProperties* track = TrackProperties::instance.get())
        if (Camera* camera = track->MainCamera()) camera->SetEnabled(active);
}

void MotocrossRaceManager::SetSound() {
    for (const auto& r : allUserInfo)
        if (r)
            if (auto* bike = r->GetComponent<MotocrossController>()) bike->SetupSound();
}

void MotocrossRaceManager::SetEngineVolume(float volume) {
    for (const auto& r : allUserInfo)
        if (r)
            if (auto* bike = r->GetComponent<MotocrossController>()) bike->SetEngineVolume(volume);
}

// Swaps in the new record at the old one's index, so count and the tie order in the ranking stay
// the same, and lookups by id find the new bike. An id without a record changes nothing, and the
// old object is not destroyed here.
void MotocrossRaceManager::ChangeRider(MotocrossUserInfo* newRider) {
    if (!newRider) return;
    for (auto& r : allUserInfo)
        if (r && r->riderId == newRider->riderId) {
            r = newRider;
            return;
        }
}
