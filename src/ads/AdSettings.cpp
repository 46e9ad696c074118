/*
 * Supplies the ad ids and timings and decides whether ads are on. Current reads the content file
 * on each call unless Override has set a value, and malformed ids are logged but kept. The on/off
 * answer comes from the run override first, then from the stored preference.
 */
#include "ads/AdSettings.h"

#include <algorithm>
#include <cctype>

#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"

namespace {
std::optional<AdSettings>& Overridden() {
    static std::optional<AdSettings> settings;
    return settings;
}
std::optional<bool>& RunOverride() {
    static std::optional<bool> on;
    return on;
}
// The parameter is unsigned char because isdigit is undefined for negative char values.
bool Digits(const std::string& s, size_t count) {
    return s.size() == count &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}
void WarnAboutForm(const AdSettings& s) {
    const std::pair<const char*, const std::string*> units[] = {
        {"freeRide", &s.freeRide}, {"carrerr", &s.carrerr}, {"banner", &s.banner}};
    for (const auto& [name, id] : units)
        if (!AdSettings::IsAdUnitId(*id))
            Log(std::string(AdSettings::kFile) + ": " + name + " is not an ad-unit id: '" + *id + "'");
    if (!AdSettings::IsGameId(s.gameId))
        Log(std::string(AdSettings::kFile) + ": gameId is not seven digits: '" + s.gameId + "'");
}
}  // namespace

AdSettings AdSettings::Current() {
    // An override is returned as it is, without the form warnings or the clamping below.
    if (Overridden()) return *Overridden();
    AdSettings s;
    if (!Resources::Exists(kFile)) {
        Log(std::string(kFile) + " is missing: the ads have no ad-unit ids");
        return s;
    }
    std::string error;
    if (!FromJsonText(Resources::ReadText(kFile), s, &error)) {
        Log(std::string(kFile) + ": " + error);
        // Returns fresh defaults, since s may be partly filled when parsing fails.
        return AdSettings{};
    }
    WarnAboutForm(s);
    // Keeps durations usable: 0 becomes 1 second and 45 becomes 30.
    s.videoSeconds = std::clamp(s.videoSeconds, 1.0f, 30.0f);
    s.interstitialSeconds = std::clamp(s.interstitialSeconds, 1.0f, 30.0f);
    return s;
}

void AdSettings::Override(std::optional<AdSettings> settings) { Overridden() = std::move(settings); }

// Needs text before the first slash and exactly ten digits after it: "abc/0123456789" passes,
// "/0123456789" does not.
bool AdSettings::IsAdUnitId(const std::string& id) {
    const size_t slash = id.find('/');
    return slash != std::string::npos && slash > 0 && Digits(id.substr(slash + 1), 10);
}

bool AdSettings::IsGameId(const std::string& id) { return Digits(id, 7); }

bool AdSettings::Enabled() {
    if (RunOverride()) return *RunOverride();
    // Ads count as on until the player has chosen.
    return PlayerPrefs::GetInt(kSwitchKey, 1) != 0;
}

void AdSettings::SetEnabled(bool on) { PlayerPrefs::SetInt(kSwitchKey, on ? 1 : 0); }

void AdSettings::SetRunOverride(std::optional<bool> on) { RunOverride() = on; }
