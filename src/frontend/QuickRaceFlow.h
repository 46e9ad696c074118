#pragma once
// Quick races until the career menu takes over. The menu's "Quick race" entry starts the next open
// career track through the loader, set up as the track preview would; the race HUD stores the
// final order and goes on to the results scene after the finish. `motocross --race SCENE` races
// that scene at once; R restarts the race. A surviving singleton, made on first use.
#include <string>
#include <tuple>

#include "platform/Component.h"
#include "race/KeyboardDriver.h"

struct TrackModel;
class MotocrossRaceManager;

class QuickRaceFlow : public Component {
public:
    /// When set, every race runs in this scene (`motocross --race SCENE`), else the career order.
    std::string fixedScene;
    int lapsOverride = 0;       // 0: the track's own laps
    int opponentsOverride = 0;  // 0: the track's own riders
    /// "ai" or "keys": a driver rides the player's bike (`--autopilot`), else the player does.
    std::string autopilot;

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
        return std::tuple{field("fixedScene", &QuickRaceFlow::fixedScene),
                          field("lapsOverride", &QuickRaceFlow::lapsOverride),
                          field("opponentsOverride", &QuickRaceFlow::opponentsOverride),
                          field("autopilot", &QuickRaceFlow::autopilot)};
    }

private:
    void BeginFixedRace();
    void ApplyOverrides() const;
    bool armed_ = false;  // a race was asked for and its scene has not arrived yet
    Ref<MotocrossRaceManager> watched_;
    int currentIndex_ = -1;
    KeyboardDriver keys_;
};
