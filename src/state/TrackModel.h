#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "platform/Reflection.h"

/// One free-ride or career track of the catalogue. Menus, race and results share these records
/// by reference.
struct TrackModel {
    int id = 0;                 // its decimal text is also the preference key of the watched rewarded ad
    int nextId = 0;             // career: id opened by a win
    int nextIndex = 0;          // career: index of that track in freeRideTracks; past the end opens nothing
    int lap = 0;                // laps setting; the race runs lap + 1 (clamped to 1..10)
    int star = 0;               // free ride: stars needed to open it
    int trophyIndex = -1;       // career: index in trophies won here, -1 for none
    float minimumSpeed = 0.1f;  // of every computer rider
    float torquePlayer = 1500;
    float torqueOpponent = 2400;
    float maxSpeed = 100;  // mph, every bike
    bool requireAd = false;
    std::string difficulty = "Easy";
    std::string price;
    std::string size = "2 km<sup>2</sup>";
    std::vector<int> opponents;  // only the length counts: riders in the race, the player included
    std::string trackName;
    std::string trackScene;
    std::string trackIconPath;
    std::string trackSpritePath;
    std::vector<TrackModel> subTracks;

    static constexpr auto fields() {
        return std::tuple{field("id", &TrackModel::id),
                          field("nextId", &TrackModel::nextId),
                          field("nextIndex", &TrackModel::nextIndex),
                          field("lap", &TrackModel::lap),
                          field("star", &TrackModel::star),
                          field("trophyIndex", &TrackModel::trophyIndex),
                          field("minimumSpeed", &TrackModel::minimumSpeed),
                          field("torquePlayer", &TrackModel::torquePlayer),
                          field("torqueOpponent", &TrackModel::torqueOpponent),
                          field("maxSpeed", &TrackModel::maxSpeed),
                          field("requireAd", &TrackModel::requireAd),
                          field("difficulty", &TrackModel::difficulty),
                          field("price", &TrackModel::price),
                          field("size", &TrackModel::size),
                          field("opponents", &TrackModel::opponents),
                          field("trackName", &TrackModel::trackName),
                          field("trackScene", &TrackModel::trackScene),
                          field("trackIconPath", &TrackModel::trackIconPath),
                          field("trackSpritePath", &TrackModel::trackSpritePath),
                          field("subTracks", &TrackModel::subTracks)};
    }
};
