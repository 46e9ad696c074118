#include "ads/SocialManager.h"

#include "ads/DesktopSocial.h"
#include "frontend/OnlineSettings.h"
#include "platform/Browser.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/SocialService.h"
#include "platform/Time.h"
#include "platform/ui/Toast.h"

namespace {
const bool registered = RegisterComponent<SocialManager>("SocialManager");

/// A link from the content file, or nothing when it is not a web address (it is handed on to
/// the network and pasted by players, so nothing else may ride along).
std::string CheckedLink(const std::string& url, const char* what) {
    if (url.empty() || Browser::IsOpenable(url)) return url;
    Log(std::string("social: the ") + what + " '" + url + "' is not a web address; it is left out");
    return {};
}
}  // namespace

SocialService& SocialManager::Service() {
    if (!SocialService::Current()) SocialService::Install(std::make_unique<DesktopSocial>());
    return *SocialService::Current();
}

void SocialManager::Start() {
    SocialService& service = Service();
    if (service.isInitialized()) {
        service.ActivateApp();
        return;
    }
    Ref<SocialManager> self = this;
    service.Init(
        [self] {
            if (self) self->InitCallback();
        },
        // The network hides the game for its own screens: time runs again either way.
        [](bool) { Time::SetTimeScale(1); });
}

void SocialManager::InitCallback() {
    SocialService& service = Service();
    if (service.isInitialized())
        service.ActivateApp();
    else
        Toast::Show(kInitFailed);
}

void SocialManager::Share() {
    const OnlineSettings settings = OnlineSettings::Current();
    ShareLinkContent content;
    content.contentUrl = CheckedLink(settings.storeUrl, "store link");
    content.title = kTitle;
    content.description = kDescription;
    content.photoUrl = CheckedLink(settings.shareImageUrl, "share picture link");
    Service().ShareLink(content, {});
}

void SocialManager::SocialInvite() {
    AppRequestContent request;
    request.message = kInvitation;
    Service().AppRequest(request, {});
}
