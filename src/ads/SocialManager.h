#pragma once
// The game's link to the social network: it starts the installed service (the desktop one when
// none is) and reports the app's activation when the menu first runs, and its two operations,
// bound to the menu's buttons, share the store page and invite friends.
#include <string>
#include <tuple>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

class SocialService;

class SocialManager : public Component {
public:
    static constexpr const char* kTitle = "Let's Play this Game";
    static constexpr const char* kDescription = "Mobile Racing Gaming";
    static constexpr const char* kInvitation = "Hey! Let's play this awesome game!";
    static constexpr const char* kInitFailed = "The social network could not be started";

    /// Shares the game's store page with its title, description and picture.
    void Share();
    /// Sends an invitation; the service lets the player pick the friends.
    void SocialInvite();

    /// The installed service, the desktop one installed when there is none yet.
    static SocialService& Service();

    void Start() override;

    static constexpr auto fields() { return std::tuple{}; }
    static constexpr auto methods() {
        return std::tuple{method("Share", &SocialManager::Share),
                          method("SocialInvite", &SocialManager::SocialInvite)};
    }

private:
    void InitCallback();
};
