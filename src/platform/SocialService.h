#pragma once
// A social network as the game sees it: initialisation, app-activation logging, sharing a link
// and sending an app request (a friend invitation). The game talks to the installed service; a
// network's own client can implement this later without the game changing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct ShareLinkContent {
    std::string contentUrl;  // the page shared
    std::string title;
    std::string description;
    std::string photoUrl;  // the picture shown with the link
};

struct ShareResult {
    bool cancelled = false;
    std::string error;  // empty on success
    std::string postId;
};

struct AppRequestContent {
    std::string message;
    std::vector<std::string> to;       // recipients; empty: the player picks them
    std::vector<std::string> filters;  // which friends are offered
    std::string data;                  // carried with the request
    std::string title;
};

struct AppRequestResult {
    bool cancelled = false;
    std::string error;  // empty on success
    std::vector<std::string> to;
};

class SocialService {
public:
    virtual ~SocialService() = default;

    virtual bool isInitialized() const = 0;
    /// Starts the service. `onInitComplete` runs once it is done, whether or not it succeeded
    /// (isInitialized tells); `onHideGame` whenever the service hides (false) or shows (true)
    /// the game for its own screens.
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool shown)> onHideGame) = 0;
    /// Reports that the app was opened.
    virtual void ActivateApp() = 0;
    /// The handlers may be empty.
    virtual void ShareLink(const ShareLinkContent& content, std::function<void(const ShareResult&)> done) = 0;
    virtual void AppRequest(const AppRequestContent& request,
                            std::function<void(const AppRequestResult&)> done) = 0;

    /// The installed service; null when none is.
    static SocialService* Current();
    /// Installs `service` (null removes it) and returns the one it replaces.
    static std::unique_ptr<SocialService> Install(std::unique_ptr<SocialService> service);
};
