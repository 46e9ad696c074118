/*
 * Drives the race HUD: texts, standings, the arrow back to the route, pausing and leaving the
 * scene. SetupUsersInfo hands over the riders and picks id 0 as the player; while there is no
 * player, Update handles just the pause button. With one, each frame rewrites the texts from the
 * player's record and the race manager, and the standings are reordered at a slower period. An
 * open settings panel is the paused state: Setting spawns it and Resume clears it. Scene changes
 * go through LoadOnce, which accepts a single request.
 */
#include "race/MotocrossUIRaceManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "bike/ControllerManager.h"
#include "bike/MotocrossController.h"
#include "frontend/LoadingManager.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/Singleton.h"
#include "platform/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "race/HudText.h"
#include "race/MotocrossRaceManager.h"
#include "race/MotocrossUserInfo.h"
#include "race/Top3Tab.h"
#include "routing/MotocrossAIController.h"
#include "routing/MotocrossWaypointTracker.h"
#include "state/QualityManager.h"
#include "state/SettingGameplay.h"
#include "state/StaticData.h"
#include "state/TrackProperties.h"
#include "ui/LeantweenEditor.h"
#include "ui/PopupManager.h"

namespace {
const bool registered = RegisterComponent<MotocrossUIRaceManager>("MotocrossUIRaceManager");

constexpr int kMenuFrameRate = 60;
const char* const kMenuScene = "MainMenu";
const char* const kResultScene = "ResultMenu";
// A game controller's start button feeds this axis.
const char* const kPauseAxis = "Pause";

}  // namespace

// ---- formats ----------------------------------------------------------------------------------

std::string MotocrossUIRaceManager::FormatTime(float time) {
    // NaN, infinite and negative times show as 00:00, and the cap at 1e15 keeps the cast within
    // range. Minutes are not folded into hours: 75.9 gives 01:15 and 3661 gives 61:01.
    const double whole = std::isfinite(time) ? std::max(0.0, std::floor(double(time))) : 0.0;
    const long long seconds = (long long)(std::min(whole, 1e15));
    return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

std::string MotocrossUIRaceManager::LapText(int currentLap, int maxLap) const {
    std::string out;
    WriteLapText(out, currentLap, maxLap);
    return out;
}

void MotocrossUIRaceManager::WriteLapText(std::string& out, int currentLap, int maxLap) const {
    // The lap being ridden counts as still to go. With maxLap 3, lap 2 gives 3 - 2 + 1 = 2 and the
    // "to go" text; lap 3 gives 1 and the final-lap text, as does a lap number past maxLap.
    const int toGo = maxLap - currentLap + 1;
    if (toGo >= 2) return AssignFormatted(out, positionStringKey2, toGo, currentLap, maxLap);
    AssignFormatted(out, positionStringKey3, currentLap, maxLap);
}

std::string MotocrossUIRaceManager::OrdinalPlace(int place) {
    const char* suffix = "th";
    if (place == 3)
        suffix = "rd";
    else if (place == 2)
        suffix = "nd";
    else if (place < 4)
        suffix = "st";
    return std::to_string(place) + suffix;
}

void MotocrossUIRaceManager::WriteBestText(std::string& out) const {
    const auto& laps = playerInfo->dateTimes;
    if (playerInfo->currentLap == 1) return AssignText(out, "BEST <i>--:--:--");
    if (laps.empty()) return;  // keeps what it shows
    // On lap 2 the first stored lap is taken without a search. On later laps the smallest
    // totalTime wins, and the strict comparison keeps the earlier of two equal laps: totals 62,
    // 58, 58 pick the second entry.
    auto best = laps.begin();
    if (playerInfo->currentLap != 2)
        for (auto it = laps.begin(); it != laps.end(); ++it)
            if (it->totalTime < best->totalTime) best = it;
    AssignFormatted(out, "BEST <i>{}", best->format);
}

void MotocrossUIRaceManager::WriteCurrentLapText(std::string& out) const {
    const auto* bike = playerInfo->GetComponent<MotocrossController>();
    if (bike && bike->isStarted) return AssignFormatted(out, "LAP <i>{}", playerInfo->timeFor);
    AssignText(out, "LAP <i>--:--:---");
}

// ---- life ----------------------------------------------------------------------------------------

void MotocrossUIRaceManager::Awake() {
    if (!ClaimSingleton(instance, this)) return;
    // The indexes follow the argument order at the AssignFormatted calls. In positionStringKey2, 0
    // is the laps to go, 1 the current lap and 2 the lap count, so changing a call's order means
    // changing its string too.
    positionStringKey1 = "<size=40>{0}</size>/{1}";
    positionStringKey2 = "<i><size=40>{0}</size> to go  -  <i><size=40>{1}</size>/{2}";
    positionStringKey3 = "<size=29>Final Lap  </size>-  <i><size=40>{0}</size>/{1}";
    if (playerCurrentPositionText) playerCurrentPositionText->text.clear();
    if (arrowTrackParent) arrowTrackParent->gameObject()->SetActive(false);
}

void MotocrossUIRaceManager::Start() {
    if (TrackProperties* track = TrackProperties::instance.get())
        if (Camera* camera = track->MainCamera()) mainCam = camera->transform();
    FetchArrow();
}

void MotocrossUIRaceManager::FetchArrow() {
    // The race manager finds the arrow when it first runs, which may be after this HUD did.
    if (arrowTrackParent) return;
    if (MotocrossRaceManager* race = MotocrossRaceManager::instance.get()) {
        arrowTrackParent = race->arrowTrackParent;
        arrowTrack = race->arrowTrack;
        textArrowParent = race->textArrowParent;
        textArrowTrack = race->textArrowTrack;
    }
}

void MotocrossUIRaceManager::OnEnable() {
    // Pushed on enable and removed on disable, so the handler is registered just while the HUD is
    // enabled.
    back_.Push(this, BackPriority::Scene, [this] { return TogglePause(); });
}

void MotocrossUIRaceManager::OnDisable() {
    back_.Remove();
    // Menus run at 60 frames per second whatever the race's setting.
    Time::SetTargetFrameRate(kMenuFrameRate);
}

void MotocrossUIRaceManager::OnDestroy() {
    // A HUD that lost the claim in Awake must not clear the instance that another one holds.
    if (instance.get() == this) instance = nullptr;
}

// ---- riders and standings ------------------------------------------------------------------

void MotocrossUIRaceManager::SetupUsersInfo(const std::vector<Ref<MotocrossUserInfo>>& allUsers) {
    // The list has to be in place first, because FindPlayer and SpawnStandings both read it.
    allUsersInfo = allUsers;
    riderCount = int(allUsersInfo.size());
    FindPlayer();
    SpawnStandings();
}

void MotocrossUIRaceManager::SpawnStandings() {
    // The standings need both templates and both containers; if one is unset, no rows are spawned
    // and UpdateStandings finds nothing to move.
    if (!top3 || !top3Tab || !top3Container || !top3TabContainer) return;
    for (size_t i = 0; i < allUsersInfo.size(); ++i) {
        const MotocrossUserInfo* rider = allUsersInfo[i].get();
        if (!rider) continue;
        GameObject* slot = Instantiate(top3.get(), top3Container.get());
        GameObject* row = Instantiate(top3Tab.get(), top3TabContainer.get());
        auto* tab = row->GetComponent<Top3Tab>();
        if (!tab) continue;
        // The list order gives the opening standings: the first rider gets place 1 and index 0.
        // The slot's transform is handed to the row it was spawned with.
        tab->SetName(rider->riderId, int(i) + 1, int(i), rider->userNumber, rider->userName,
                     slot->transform());
        spawnedTop3.push_back(tab);
    }
}

void MotocrossUIRaceManager::ChangeRider(MotocrossUserInfo* newRider) {
    if (!newRider) return;
    // The new record takes over the entry with the same riderId, so the list keeps its order and
    // riderCount stays right. An id that is not in the list changes nothing.
    for (auto& r : allUsersInfo)
        if (r && r->riderId == newRider->riderId) {
            r = newRider;
            break;
        }
    // The replaced record may have been the player's, so playerInfo is looked up again rather than
    // left on the old one.
    FindPlayer();
}

void MotocrossUIRaceManager::FindPlayer() {
    // Cleared first, so a list without id 0 leaves no player instead of a stale one.
    playerInfo = nullptr;
    for (auto& r : allUsersInfo)
        if (r && r->riderId == 0) {
            playerInfo = r;
            return;
        }
}

// ---- every frame ----------------------------------------------------------------------------

void MotocrossUIRaceManager::Update() {
    // Handled before the player check, so pausing works even when no player is set.
    HandlePauseButton();
    if (!playerInfo) return;
    UpdateTexts();
    UpdateArrow();
    if (respawnButton)
        if (auto* tracker = playerInfo->GetComponent<MotocrossWaypointTracker>())
            respawnButton->SetEnabled(tracker->isOut);
    UpdateStandings(Time::deltaTime());
}

void MotocrossUIRaceManager::UpdateTexts() {
    if (playerCurrentPositionText)
        AssignFormatted(playerCurrentPositionText->text, positionStringKey1, playerInfo->currentPosition,
                        riderCount);
    const MotocrossRaceManager* race = MotocrossRaceManager::instance.get();
    if (lapText && race) WriteLapText(lapText->text, playerInfo->currentLap, race->maxLap);
    if (bestTimeText && playerInfo->currentLap >= 1) WriteBestText(bestTimeText->text);
    if (currentTimeText) WriteCurrentLapText(currentTimeText->text);
}

void MotocrossUIRaceManager::UpdateArrow() {
    // Asked again every frame until the race manager has supplied the arrow; after that the call
    // returns at once.
    FetchArrow();
    if (!arrowTrackParent || !arrowTrackParent->gameObject()->activeSelf()) return;
    arrowTrackParent->SetPosition(playerInfo->transform()->position() + Vec3::up * kArrowHeight);
    if (textArrowParent && mainCam) textArrowParent->LookAt(mainCam.get());
    if (textArrowTrack) textArrowTrack->transform()->SetLocalPosition(Vec3::zero);
}

void MotocrossUIRaceManager::UpdateStandings(float dt) {
    // Time adds up across frames and restarts from zero after each reorder, so the rows move at
    // most once per kReorderPeriod.
    timer3Top += dt;
    if (timer3Top < kReorderPeriod) return;
    timer3Top = 0;
    const MotocrossRaceManager* race = MotocrossRaceManager::instance.get();
    if (!race) return;
    // From the start, riderIds is the current ranking, so a rider's index there is its row's
    // index. With ids 2, 0, 1 the row of rider 2 goes to index 0 and the player's to index 1.
    for (size_t p = 0; p < race->riderIds.size(); ++p)
        for (const auto& tab : spawnedTop3)
            if (tab && tab->Id() == race->riderIds[p]) tab->SetIndexSibling(int(p));
}

void MotocrossUIRaceManager::HandlePauseButton() {
    const bool down = Input::GetButton(kPauseAxis);
    // Acts just on the change from up to down; a button held over many frames would otherwise open
    // and close the panel again and again.
    if (down && !pauseAxisWasDown_) TogglePause();
    pauseAxisWasDown_ = down;
}

bool MotocrossUIRaceManager::TogglePause() {
    // The order of these checks matters. Nothing toggles during a load; an open panel is closed
    // next, even if the player has finished; only then does a finished player block a new pause.
    // False means that nothing was done.
    if (isLoading) return false;
    if (SettingGameplay* panel = settingGameplay.get()) {
        panel->Resume();
        return true;
    }
    if (playerInfo && playerInfo->isFinished) return false;
    // A usable pause button is pressed so that whatever is bound to it runs. Otherwise the same
    // result is reached directly: halt the race, set the time scale to 0, open the panel.
    if (pauseButton && pauseButton->isActiveAndEnabled()) {
        pauseButton->Press();
    } else {
        Pause();
        SetTimeScale(0);
        Setting();
    }
    return true;
}

// ---- the arrow back to the route --------------------------------------------------------------

void MotocrossUIRaceManager::ShowArrowTrack(const Vector3& pos, float time) {
    // May be called before Update has fetched the arrow, so it is fetched here too.
    FetchArrow();
    if (!arrowTrackParent) return;
    GameObject* arrow = arrowTrackParent->gameObject();
    if (!arrow->activeSelf()) arrow->SetActive(true);
    if (arrowTrack) {
        const Vector3 from = arrowTrack->position();
        // Only x and z come from the target. The height is the arrow's own less kArrowAim, so a
        // target far above or below does not change the height aimed at.
        const Vector3 to(pos.x, from.y - kArrowAim, pos.z);
        // Two points that nearly coincide give no usable direction, so the arrow keeps its last
        // rotation.
        if (Vec3::Magnitude(to - from) > 1e-4f)
            arrowTrack->SetRotation(Quat::LookRotation(to - from, Vec3::up));
    }
    // Whole elapsed seconds are taken off kArrowSeconds: at 2.7 seconds the digit is kArrowSeconds
    // - 2.
    if (textArrowTrack) textArrowTrack->text = std::to_string(kArrowSeconds - int(std::floor(time)));
}

void MotocrossUIRaceManager::DisableArrow() {
    if (arrowTrackParent && arrowTrackParent->gameObject()->activeSelf())
        arrowTrackParent->gameObject()->SetActive(false);
}

// ---- operations bound to the HUD's controls ----------------------------------------------

void MotocrossUIRaceManager::Ready() {
    // The opening's end and a skip may both ask; the countdown starts once.
    if (auto* m = MotocrossRaceManager::instance.get(); m && !m->isReady && !m->isStarted) m->Ready();
}

void MotocrossUIRaceManager::SetFinishData() {
    if (auto* m = MotocrossRaceManager::instance.get()) m->SetFinishData();
}

void MotocrossUIRaceManager::SetResultPosition() {
    // The place is read at the moment of the call; the text does not follow later changes.
    if (resultText && playerInfo) resultText->text = OrdinalPlace(playerInfo->currentPosition);
}

bool MotocrossUIRaceManager::LoadOnce(const std::string& scene, bool ad, bool free) {
    // Leaving from the pause panel happens at time scale 0, which would carry over into the next
    // scene. It is reset even when the request itself is then refused.
    Time::SetTimeScale(1);
    if (isLoading) return false;
    // Set before the load begins, so a second press cannot start another load and TogglePause
    // refuses from here on.
    isLoading = true;
    // Without a loading manager the scene is loaded directly, and the ad and free arguments have
    // no effect.
    if (LoadingManager* loader = LoadingManager::Instance())
        loader->LoadScene(scene, false, ad, free);
    else
        SceneManager::LoadScene(scene);
    return true;
}

void MotocrossUIRaceManager::Home() {
    const StaticData* data = StaticData::instance.get();
    const bool freeRide = data && data->isFreeRide;
    LoadOnce(kMenuScene, freeRide, freeRide);
}

void MotocrossUIRaceManager::Restart() {
    const StaticData* data = StaticData::instance.get();
    // With no track chosen there is no scene to restart, so the main menu is loaded instead.
    const std::string scene = data && data->track ? data->track->trackScene : kMenuScene;
    LoadOnce(scene, false, false);
}

void MotocrossUIRaceManager::GoToResults() {
    const StaticData* data = StaticData::instance.get();
    LoadOnce(kResultScene, true, data && data->isFreeRide);
}

void MotocrossUIRaceManager::Respawn() {
    if (!playerInfo) return;
    auto* bike = playerInfo->GetComponent<MotocrossController>();
    // A broken bike, or one that has not started, is left where it is.
    if (!bike || bike->IsBroken || !bike->isStarted) return;
    // The AI controller's out-of-track mark is cleared before the tracker moves the bike.
    if (auto* ai = playerInfo->GetComponent<MotocrossAIController>()) ai->SetJustOutTrack(false);
    if (auto* tracker = playerInfo->GetComponent<MotocrossWaypointTracker>())
        tracker->Respawn(playerInfo->transform());
}

void MotocrossUIRaceManager::SetTimeScale(float time) { Time::SetTimeScale(time); }

void MotocrossUIRaceManager::SetQuality() {
    SettingGameplay::ApplyListenerVolume();
    if (QualityManager* q = QualityManager::Instance()) q->SetQuality(StaticData::Quality());
}

void MotocrossUIRaceManager::Setting() {
    // One panel at a time: settingGameplay holds a single reference, and a second panel would
    // replace it while the first stayed open.
    if (!setting || settingGameplay) return;
    GameObject* panel = Instantiate(setting.get(), transform());
    // Under the HUD's popups, so that the panel's confirmations open over it.
    if (PopupManager* popups = PopupManager::instance.get();
        popups && popups->transform()->parent() == transform())
        panel->transform()->SetSiblingIndex(popups->transform()->GetSiblingIndex());
    settingGameplay = panel->GetComponentInChildren<SettingGameplay>(true);
    if (!settingGameplay) {
        Log("the race's settings panel has no SettingGameplay");
        return;
    }
    // The callback holds a Ref and tests it, because the panel may call back after this HUD is
    // gone.
    Ref<MotocrossUIRaceManager> self = this;
    settingGameplay->SetCallback([self] {
        if (self) self->Resume();
    });
    // Hidden last, once the callback that leads to Resume is set, since Resume is what shows the
    // controls again.
    HideRaceControls();
}

void MotocrossUIRaceManager::HideRaceControls() {
    // Only controls visible now are remembered. One that was already off, for its own reasons, is
    // not switched on by resuming: with three controls and one off, two are hidden and two return.
    for (const auto& control : raceControls)
        if (control && control->activeSelf()) {
            control->SetActive(false);
            hiddenForPause_.push_back(control);
        }
}

void MotocrossUIRaceManager::ShowRaceControls() {
    for (const auto& control : hiddenForPause_)
        if (control) control->SetActive(true);
    // Emptied so that the next pause records its own set.
    hiddenForPause_.clear();
}

void MotocrossUIRaceManager::Resume() {
    // The argument is the active state, not a pause request: true lets the race run and false, in
    // Pause, halts it.
    if (auto* m = MotocrossRaceManager::instance.get()) m->Pause(true);
    if (playerInfo)
        if (auto* bike = playerInfo->GetComponent<MotocrossController>()) bike->Awake();
    ShowRaceControls();
    // The scheme may have changed in the panel: the bikes re-read it as they are shown again,
    // and the on-screen controls follow it here.
    if (auto* controls = GetComponentInChildren<ControllerManager>(true)) controls->Refresh();
    // Dropped before onResume fires, so listeners that ask IsPaused already get false.
    settingGameplay = nullptr;
    onResume.Invoke();
}

void MotocrossUIRaceManager::Pause() {
    if (auto* m = MotocrossRaceManager::instance.get()) m->Pause(false);
}

// Calling Pause alone does not count as paused; this turns true once Setting has a panel open.
bool MotocrossUIRaceManager::IsPaused() const { return bool(settingGameplay); }
