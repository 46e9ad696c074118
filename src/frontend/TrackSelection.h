#pragma once
// What the career and free-ride menus do with the centred track, shared with the runs that set a
// race up without the menus (the headless career).
#include <functional>

class Component;
struct TrackModel;

namespace TrackSelection {
/// The race selection on the game state, in this order: the track's picture, the track, the
/// career id a win opens, the track's index in the menu's list.
void Store(TrackModel& track, int index);
/// The race settings of the track preview: the track's riders, difficulty 2, the track's laps.
void WriteRaceSettings(const TrackModel& track);
}  // namespace TrackSelection

namespace TrackSelection {
/// The ad gate: the track needs a rewarded ad, ads can be shown, and none was watched for it yet
/// (the preference store holds a key equal to its id as decimal text once one was). With ads off
/// no track waits for one.
bool NeedsAd(const TrackModel& track);
/// Records the watched ad for the track; the mark is never removed and serves both menus.
void MarkAdWatched(const TrackModel& track);
/// Plays the rewarded video; `onWatched` runs once it has been watched, if `menu` still exists
/// then (the player may have left the menu meanwhile). Nothing without an ad manager.
void ShowAdToOpen(Component& menu, std::function<void()> onWatched);
}  // namespace TrackSelection
