#pragma once
// The social service of the desktop game: there is no network client to hand a share to, so a
// shared link and an invitation go to the clipboard as one text, ready to paste into any chat,
// and a toast says so. It is initialised at once and never hides the game.
#include "platform/SocialService.h"

class DesktopSocial : public SocialService {
public:
    static constexpr const char* kLinkCopied = "Link copied to the clipboard";
    static constexpr const char* kInvitationCopied = "Invitation copied to the clipboard";
    static constexpr const char* kNotCopied = "The clipboard is not available";

    /// The text a share puts on the clipboard: title, description and link, one per line.
    static std::string ShareText(const ShareLinkContent& content);
    /// The text an invitation puts there: the message and the game's store link.
    static std::string InvitationText(const AppRequestContent& request, const std::string& storeLink);

    bool isInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool shown)> onHideGame) override;
    void ActivateApp() override;
    void ShareLink(const ShareLinkContent& content, std::function<void(const ShareResult&)> done) override;
    void AppRequest(const AppRequestContent& request,
                    std::function<void(const AppRequestResult&)> done) override;

private:
    bool initialized_ = false;
};
