#pragma once
// The game's ad accounts and the run's ad switch. The ids live in the content file
// "ads/ads.json"; the switch is the preference "ads" (1 on, 0 off), which `--ads on|off`
// overrides for one run.
#include <optional>
#include <string>
#include <tuple>

#include "platform/Reflection.h"

struct AdSettings {
    std::string freeRide;           // display network: interstitial ad-unit id
    std::string carrerr;            // display network: rewarded video ad-unit id
    std::string banner;             // display network: banner ad-unit id
    std::string gameId;             // video network: seven digits
    float videoSeconds = 5;         // length of a house video
    float interstitialSeconds = 4;  // until a house interstitial can be closed

    static constexpr const char* kFile = "ads/ads.json";
    static constexpr const char* kSwitchKey = "ads";
    /// The content file's settings (defaults with a log line when it is unreadable or an id has
    /// the wrong form), or the override when one is set.
    static AdSettings Current();
    /// Replaces the content file's settings (tests); nullopt goes back to the file.
    static void Override(std::optional<AdSettings> settings);

    /// An ad-unit id: a publisher id, "/", ten digits.
    static bool IsAdUnitId(const std::string& id);
    /// A game id: seven digits.
    static bool IsGameId(const std::string& id);

    /// The stored setting, unless this run's command line said otherwise.
    static bool Enabled();
    static void SetEnabled(bool on);
    /// `--ads on|off` for this run; nullopt follows the setting again.
    static void SetRunOverride(std::optional<bool> on);

    static constexpr auto fields() {
        return std::tuple{field("freeRide", &AdSettings::freeRide),
                          field("carrerr", &AdSettings::carrerr),
                          field("banner", &AdSettings::banner),
                          field("gameId", &AdSettings::gameId),
                          field("videoSeconds", &AdSettings::videoSeconds),
                          field("interstitialSeconds", &AdSettings::interstitialSeconds)};
    }
};
