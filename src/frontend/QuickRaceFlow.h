#pragma once
// Quick races until the career menu and the race HUD take over. The menu's "Quick race" entry
// starts the next open career track through the loader, set up as the track preview would; once
// the player has finished, the flow stores the final order (as the HUD would), shows the table
// in the log and goes on to the results scene. `motocross --race SCENE` races that scene at once,
// again and again. A surviving singleton, made on first use.
#include <string>
#include <tuple>

#include "platform/Component.h"

struct TrackModel;
class MotocrossRaceManager;

class QuickRaceFlow : public Component {
public:
    float resultSeconds = 6;  // game seconds between the player's finish and the next scene
    /// When set, every race runs in this scene (`motocross --race SCENE`), else the career order.
    std::string fixedScene;
    int lapsOverride = 0;       // 0: the track's own laps
    int opponentsOverride = 0;  // 0: the track's own riders

    static inline Ref<QuickRaceFlow> instance;
    static QuickRaceFlow* Instance();

    /// Index into the career tracks of the race to run next (open tracks only).
    int nextIndex = 0;

    /// Selects the track as the career preview does; false when it has no scene.
    static bool SetUpRace(int careerIndex);
    /// The career index of the first open track at or after `from` (wrapping), or -1.
    static int NextOpenCareerTrack(int from);
    /// The next open career track, through the loader (with a tip, and the ad when one is due).
    void StartNextCareerRace();

    void Awake() override;
    void Start() override;
    void Update() override;

    static constexpr auto fields() {
        return std::tuple{field("resultSeconds", &QuickRaceFlow::resultSeconds),
                          field("fixedScene", &QuickRaceFlow::fixedScene),
                          field("lapsOverride", &QuickRaceFlow::lapsOverride),
                          field("opponentsOverride", &QuickRaceFlow::opponentsOverride)};
    }

private:
    void BeginFixedRace();
    void ApplyOverrides() const;
    void AfterFinish();
    bool PlayerFinished() const;
    float finishedAt_ = -1;
    bool stored_ = false;
    bool armed_ = false;  // a race was asked for and its scene has not arrived yet
    Ref<MotocrossRaceManager> watched_;
    int currentIndex_ = -1;
};
