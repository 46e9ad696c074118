#pragma once
// Race after race until the menus exist: at start-up the flow picks the first open career
// track, sets it up as the track preview would, and loads its scene; once the player has
// finished it stores the final order (as the HUD would), shows the table in the log, and goes
// on to the next open career track. A surviving singleton placed in the first scene.
#include <string>
#include <tuple>

#include "platform/Component.h"

struct TrackModel;

class QuickRaceFlow : public Component {
public:
    float resultSeconds = 6;  // game seconds between the player's finish and the next race
    /// When set, every race runs in this scene (`motocross --race SCENE`), else the career order.
    std::string fixedScene;
    int lapsOverride = 0;       // 0: the track's own laps
    int opponentsOverride = 0;  // 0: the track's own riders

    static inline Ref<QuickRaceFlow> instance;

    /// Index into the career tracks of the race to run next (open tracks only).
    int nextIndex = 0;

    /// Selects the track as the career preview does and loads its scene; false when it has none.
    static bool SetUpRace(int careerIndex);
    /// The career index of the first open track at or after `from` (wrapping), or -1.
    static int NextOpenCareerTrack(int from);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static constexpr auto fields() {
        return std::tuple{field("resultSeconds", &QuickRaceFlow::resultSeconds),
                          field("fixedScene", &QuickRaceFlow::fixedScene),
                          field("lapsOverride", &QuickRaceFlow::lapsOverride),
                          field("opponentsOverride", &QuickRaceFlow::opponentsOverride)};
    }

private:
    void BeginNextRace();
    void BeginFixedRace();
    void ApplyOverrides() const;
    bool PlayerFinished() const;
    float finishedAt_ = -1;
    bool stored_ = false;
    int currentIndex_ = -1;
    int sceneListener_ = 0;
};
