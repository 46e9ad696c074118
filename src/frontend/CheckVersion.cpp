#include "frontend/CheckVersion.h"

#include "frontend/OnlineSettings.h"
#include "platform/Browser.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace {
const bool registered = RegisterComponent<CheckVersion>("CheckVersion");
}  // namespace

void CheckVersion::Start() {
    if (popup) popup->SetActive(false);
    if (OnlineSettings::Current().versionHost.empty()) return;  // no host configured: no check
    StartCoroutine(Check());
}

Task CheckVersion::Check() {
    WebRequestOptions options;
    options.timeoutSeconds = timeoutSeconds;
    options.maxReplyBytes = 1024;  // the reply is a version mark, not a page
    std::shared_ptr<WebRequest> request = WebRequest::Get(OnlineSettings::Current().versionHost + kPath, options);
    // The frame keeps the request alive; the condition only borrows it (g++ 12 mishandles
    // owning captures in an awaited temporary).
    const WebRequest* pending = request.get();
    co_await WaitUntil([pending] { return pending->isDone(); });
    answered_ = true;
    if (request->result != WebRequest::Result::Success) {
        Log("version check: " + request->error);
        co_return;
    }
    if (request->text != "1" && popup) popup->SetActive(true);
}

void CheckVersion::Open() {
    std::string url = OnlineSettings::Current().storeUrl;
    if (url.empty()) {
        Log("store page: no address is set in " + std::string(OnlineSettings::kFile));
        return;
    }
    Browser::OpenUrl(url);
}
