#pragma once
// The system's web browser.
#include <functional>
#include <string>

struct Browser {
    /// Whether OpenUrl would hand `url` on: http:// or https:// with a host, no spaces or
    /// control characters.
    static bool IsOpenable(const std::string& url);
    /// Opens the address in the user's browser (no shell is involved); false with a log line
    /// when the address is refused or no browser can be started.
    static bool OpenUrl(const std::string& url);
    /// Replaces the browser (tests); null restores the system's.
    static void SetOpener(std::function<bool(const std::string&)> opener);
};
