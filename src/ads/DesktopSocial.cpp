/*
 * Turns a share or an invitation into plain text, puts it on the system clipboard and reports the
 * outcome twice: as a toast to the player and as an error string in the result. Both requests take
 * the same path, from a text builder through Copy to the caller's handler, which runs before the
 * call returns. The text builders use no member state, so they can be called without an
 * initialised service.
 */
#include "ads/DesktopSocial.h"

#include "frontend/OnlineSettings.h"
#include "platform/Browser.h"
#include "platform/Clipboard.h"
#include "platform/Log.h"
#include "platform/ui/Toast.h"

namespace {
// Skips empty parts, so a missing description leaves no blank line: title "A", no description and
// link "L" give "A", a line break, "L".
void AddLine(std::string& text, const std::string& line) {
    if (line.empty()) return;
    if (!text.empty()) text += '\n';
    text += line;
}

/// Copies and tells the player; the error for the handler, empty when it worked.
std::string Copy(const std::string& text, const char* copied) {
    if (Clipboard::SetText(text)) {
        Toast::Show(copied);
        return {};
    }
    Toast::Show(DesktopSocial::kNotCopied);
    return "the system clipboard refused the text";
}
}  // namespace

std::string DesktopSocial::ShareText(const ShareLinkContent& content) {
    std::string text;
    AddLine(text, content.title);
    AddLine(text, content.description);
    AddLine(text, content.contentUrl);
    return text;
}

std::string DesktopSocial::InvitationText(const AppRequestContent& request, const std::string& storeLink) {
    std::string text;
    AddLine(text, request.title);
    AddLine(text, request.message);
    // A network's request carries the game with it; pasted text needs the link to find it.
    AddLine(text, Browser::IsOpenable(storeLink) ? storeLink : std::string());
    return text;
}

// The second handler is unnamed because nothing here hides the game; the first runs before Init
// returns.
void DesktopSocial::Init(std::function<void()> onInitComplete, std::function<void(bool)>) {
    initialized_ = true;  // the clipboard is always there
    if (onInitComplete) onInitComplete();
}

void DesktopSocial::ActivateApp() { Log("social: app activated"); }

void DesktopSocial::ShareLink(const ShareLinkContent& content, std::function<void(const ShareResult&)> done) {
    ShareResult result;
    result.error = Copy(ShareText(content), kLinkCopied);
    if (done) done(result);
}

void DesktopSocial::AppRequest(const AppRequestContent& request,
                               std::function<void(const AppRequestResult&)> done) {
    AppRequestResult result;
    result.error = Copy(InvitationText(request, OnlineSettings::Current().storeUrl), kInvitationCopied);
    if (done) done(result);
}
