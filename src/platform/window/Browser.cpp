// The browser through SDL, which starts xdg-open (or the platform's own opener) directly with
// the address as one argument.
#include "platform/Browser.h"

#include <SDL.h>

#include "platform/Log.h"

namespace {
// A function-local static is built on first use, whatever the order of static initialisation.
// While it is empty, OpenUrl uses SystemOpen.
std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}

bool SystemOpen(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log(std::string("browser: could not open ") + url + ": " + SDL_GetError());
    return false;
}
}  // namespace

bool Browser::IsOpenable(const std::string& url) {
    // Spaces and control characters are refused. Bytes from 0x80 up pass, since c is unsigned.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    for (const char* scheme : {"http://", "https://"}) {
        std::string s = scheme;
        // rfind from position 0 matches at the start alone, and case counts. A bare scheme, or one
        // followed by a third slash, is refused.
        if (url.rfind(s, 0) == 0) return url.size() > s.size() && url[s.size()] != '/';
    }
    return false;
}

bool Browser::OpenUrl(const std::string& url) {
    if (!IsOpenable(url)) {
        Log("browser: refused to open '" + url + "' (only http and https addresses)");
        return false;
    }
    return Opener() ? Opener()(url) : SystemOpen(url);
}

void Browser::SetOpener(std::function<bool(const std::string&)> opener) { Opener() = std::move(opener); }
