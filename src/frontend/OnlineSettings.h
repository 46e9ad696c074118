#pragma once
// Where the game talks to the outside: the web host of the version check, the store listing
// page (opened by the update dialog, shared and sent with invitations) and the picture shared
// with it. Read from the content file "online.json"; an empty host skips the version check.
#include <optional>
#include <string>
#include <tuple>

#include "platform/Reflection.h"

struct OnlineSettings {
    std::string versionHost;    // "https://host[:port]", no path
    std::string storeUrl;       // the game's store listing page
    std::string shareImageUrl;  // the picture shown with a shared link

    static constexpr const char* kFile = "online.json";
    /// The content file's settings (defaults with a log line when it is unreadable), or the
    /// override when one is set.
    static OnlineSettings Current();
    /// Replaces the content file's settings (tests); nullopt goes back to the file.
    static void Override(std::optional<OnlineSettings> settings);

    static constexpr auto fields() {
        return std::tuple{field("versionHost", &OnlineSettings::versionHost),
                          field("storeUrl", &OnlineSettings::storeUrl),
                          field("shareImageUrl", &OnlineSettings::shareImageUrl)};
    }
};
