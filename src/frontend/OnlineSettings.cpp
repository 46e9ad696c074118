/*
 * Supplies the online settings from an override if one is set, else by parsing the content file
 * anew on each call.
 */
#include "frontend/OnlineSettings.h"

#include "platform/Log.h"
#include "platform/Resources.h"

namespace {
std::optional<OnlineSettings>& Overridden() {
    static std::optional<OnlineSettings> settings;
    return settings;
}
}  // namespace

OnlineSettings OnlineSettings::Current() {
    if (Overridden()) return *Overridden();
    OnlineSettings s;
    if (!Resources::Exists(kFile)) return s;
    std::string error;
    if (!FromJsonText(Resources::ReadText(kFile), s, &error)) {
        Log(std::string(kFile) + ": " + error);
        // Returns fresh defaults because the failed parse may already have filled part of s.
        return OnlineSettings{};
    }
    return s;
}

void OnlineSettings::Override(std::optional<OnlineSettings> settings) { Overridden() = std::move(settings); }
