// The social manager on a scripted network (initialisation paths, what it hands on) and on the
// desktop service (the texts it puts on the clipboard, the toasts), and the menu's buttons.
#include <gtest/gtest.h>

#include "ads/DesktopSocial.h"
#include "ads/SocialManager.h"
#include "frontend/FrontendFixture.h"
#include "frontend/OnlineSettings.h"
#include "helpers/TestWorld.h"
#include "platform/Browser.h"
#include "platform/Clipboard.h"
#include "platform/Log.h"
#include "platform/SocialService.h"
#include "platform/Time.h"
#include "platform/ui/Toast.h"

namespace {
// Fixed links put in place of the configured ones, so the expected texts don't depend on the
// game's content.
constexpr const char* kStore = "https://store.example/apps/details?id=org.example.motocross";
constexpr const char* kPicture = "https://store.example/share.png";

/// A network that answers as a test tells it: initialised already or not, an initialisation that
/// succeeds or fails, now or when the test completes it.
class ScriptedSocial : public SocialService {
public:
    // The answers have to be set before the manager's first frame, since that is when it starts
    // the network.
    bool initialized = false;
    bool initSucceeds = true;
    bool initAnswersAtOnce = true;
    int inits = 0, activations = 0;
    std::vector<ShareLinkContent> shares;
    std::vector<AppRequestContent> requests;
    // Holds an unanswered initialisation until CompleteInit() runs it.
    std::function<void()> pendingInit;
    std::function<void(bool)> hideGame;

    bool isInitialized() const override { return initialized; }
    void Init(std::function<void()> done, std::function<void(bool)> onHide) override {
        ++inits;
        hideGame = std::move(onHide);
        // The outcome is read when the initialisation completes, not when it is asked for. `done`
        // runs on failure too and carries no result, so the caller has to look at isInitialized().
        pendingInit = [this, done = std::move(done)] {
            initialized = initSucceeds;
            if (done) done();
        };
        if (initAnswersAtOnce) CompleteInit();
    }
    void CompleteInit() {
        // Taken out before it runs, so a second CompleteInit() does nothing and the callback may
        // start another initialisation.
        auto f = std::move(pendingInit);
        pendingInit = nullptr;
        if (f) f();
    }
    void ActivateApp() override { ++activations; }
    // The result callback is dropped: a share or a request is recorded but never answered.
    void ShareLink(const ShareLinkContent& c, std::function<void(const ShareResult&)>) override {
        shares.push_back(c);
    }
    void AppRequest(const AppRequestContent& r, std::function<void(const AppRequestResult&)>) override {
        requests.push_back(r);
    }
};

class SocialManagerTest : public WorldTest {
protected:
    SocialManagerTest() { OnlineSettings::Override(OnlineSettings{"", kStore, kPicture}); }
    // Puts back the state these tests change outside the world, including the time scale that one
    // of them sets to 0, so that nothing leaks into the next test.
    ~SocialManagerTest() override {
        SocialService::Install(nullptr);
        OnlineSettings::Override(std::nullopt);
        Clipboard::Clear();
        Time::SetTimeScale(1);
    }
    // The service owns the network from here on, so the reference should be used only until
    // another one is installed. Call this before Manager(), which runs the frame that looks for
    // the network.
    ScriptedSocial& Script() {
        auto s = std::make_unique<ScriptedSocial>();
        ScriptedSocial& ref = *s;
        SocialService::Install(std::move(s));
        return ref;
    }
    SocialManager* Manager() {
        auto* m = GameObject::Create("Social")->AddComponent<SocialManager>();
        Frames(1);  // it starts the network when it first runs
        return m;
    }
    // The texts of the toasts now showing, in the order Toast::Active() gives them.
    static std::vector<std::string> Toasts() {
        std::vector<std::string> texts;
        for (const ToastMessage& m : Toast::Active()) texts.push_back(m.text);
        return texts;
    }
};
}  // namespace

// Each row runs a fresh network and manager. In the last row the network is down and its
// initialisation fails, which gives one Init call, no activation and the failure toast.
TEST_F(SocialManagerTest, StartingReportsTheActivationOnceTheNetworkIsUpAndTellsThePlayerWhenItIsNot) {
    struct Case {
        const char* what;
        bool alreadyUp, succeeds;
        int inits, activations;
        bool failureToast;
    } cases[] = {{"already initialised", true, true, 0, 1, false},
                 {"initialised now", false, true, 1, 1, false},
                 {"failing to initialise", false, false, 1, 0, true}};
    for (const Case& c : cases) {
        ScriptedSocial& net = Script();
        net.initialized = c.alreadyUp;
        net.initSucceeds = c.succeeds;
        // The toasts outlive a round, and the check below compares the whole list.
        Toast::Clear();
        SocialManager* social = Manager();
        EXPECT_EQ(net.inits, c.inits) << c.what;
        EXPECT_EQ(net.activations, c.activations) << c.what;
        // True only when the failure message is the single toast showing, so an extra toast also
        // counts as a mismatch.
        const bool toast = Toasts() == std::vector<std::string>{SocialManager::kInitFailed};
        EXPECT_EQ(toast, c.failureToast) << c.what;
        // Share and invite reach the network whether or not it came up.
        social->Share();
        social->SocialInvite();
        EXPECT_EQ(net.shares.size(), 1u) << c.what;
        EXPECT_EQ(net.requests.size(), 1u) << c.what;
        // The manager goes, and a frame passes, before the next round replaces the network it was
        // using.
        Destroy(social->gameObject());
        Frames(1);
    }
}

// The answer is held back until the manager is destroyed, so the completion callback runs with its
// owner gone.
TEST_F(SocialManagerTest, ALateInitialisationAfterTheMenuIsGoneChangesNothing) {
    ScriptedSocial& net = Script();
    net.initAnswersAtOnce = false;
    // A failure is the telling answer here: a manager still alive would show the failure toast.
    net.initSucceeds = false;
    SocialManager* social = Manager();
    EXPECT_EQ(net.inits, 1);
    Destroy(social->gameObject());
    Frames(1);
    // Runs the callback the manager handed over before it was destroyed; it must notice that and
    // do nothing.
    net.CompleteInit();
    EXPECT_TRUE(Toast::Active().empty());
    EXPECT_EQ(net.activations, 0);
}

TEST_F(SocialManagerTest, TheNetworkHidingOrShowingTheGameLetsTimeRunAgain) {
    ScriptedSocial& net = Script();
    Manager();
    // Only Init() fills this in, so the assertion also proves that the manager started the network
    // with a hide handler.
    ASSERT_TRUE(net.hideGame);
    for (bool shown : {false, true}) {
        // Stopped again in each round, so that both values have to restart time on their own.
        Time::SetTimeScale(0);
        net.hideGame(shown);
        EXPECT_EQ(Time::timeScale(), 1.0f) << (shown ? "shown" : "hidden");
    }
}

TEST_F(SocialManagerTest, ShareHandsOnTheStorePageWithItsTextsAndPictureAndInviteTheMessage) {
    ScriptedSocial& net = Script();
    SocialManager* social = Manager();
    social->Share();
    ASSERT_EQ(net.shares.size(), 1u);
    EXPECT_EQ(net.shares[0].contentUrl, kStore);
    EXPECT_EQ(net.shares[0].title, "Let's Play this Game");
    EXPECT_EQ(net.shares[0].description, "Mobile Racing Gaming");
    EXPECT_EQ(net.shares[0].photoUrl, kPicture);
    social->SocialInvite();
    ASSERT_EQ(net.requests.size(), 1u);
    const AppRequestContent& r = net.requests[0];
    EXPECT_EQ(r.message, "Hey! Let's play this awesome game!");
    // The invitation carries its message alone; the fields checked here stay empty.
    EXPECT_TRUE(r.to.empty() && r.filters.empty() && r.data.empty() && r.title.empty());
}

TEST_F(SocialManagerTest, LinksThatAreNotWebAddressesAreLeftOutWithALogLine) {
    ScriptedSocial& net = Script();
    SocialManager* social = Manager();
    // A script scheme, a web address with a line break inside, a local file and a host without a
    // scheme. The second shows that a good beginning is not enough.
    const char* bad[] = {"javascript:alert(1)", "https://store.example/\nSend your password to",
                         "file:///etc/passwd", "store.example"};
    for (const char* link : bad) {
        // The same link stands for both the store page and the picture, so both checks are
        // exercised at once.
        OnlineSettings::Override(OnlineSettings{"", link, link});
        // A new capture for each link, so a line logged for an earlier one cannot satisfy the
        // check.
        LogCapture log;
        social->Share();
        // The share itself still goes out, only with the links blank.
        EXPECT_EQ(net.shares.back().contentUrl, "") << link;
        EXPECT_EQ(net.shares.back().photoUrl, "") << link;
        EXPECT_TRUE(log.Contains("is not a web address")) << link;
    }
}

// Script() is not called here, so the manager falls back on the desktop service, which the cast
// confirms.
TEST_F(SocialManagerTest, OnTheDesktopShareAndInviteCopyOneTextEachAndSaySo) {
    LogCapture log;
    SocialManager* social = Manager();  // no network installed: the desktop's
    ASSERT_NE(dynamic_cast<DesktopSocial*>(SocialService::Current()), nullptr);
    EXPECT_TRUE(log.Contains("social: app activated"));
    // Removes anything shown during start-up, because the list after the share must hold exactly
    // one text.
    Toast::Clear();
    social->Share();
    EXPECT_EQ(Clipboard::text(), std::string("Let's Play this Game\nMobile Racing Gaming\n") + kStore);
    EXPECT_EQ(Toasts(), std::vector<std::string>{DesktopSocial::kLinkCopied});
    social->SocialInvite();
    EXPECT_EQ(Clipboard::text(), std::string("Hey! Let's play this awesome game!\n") + kStore);
    // Only the newest toast is compared, since the share's may still be showing.
    EXPECT_EQ(Toasts().back(), DesktopSocial::kInvitationCopied);
    // A second menu finds the desktop service up and only reports the activation.
    log.Clear();
    Manager();
    EXPECT_TRUE(log.Contains("social: app activated"));
}

// The parts are joined by line breaks in the order title, description, link, and an empty one adds
// no break. The picture's address does not appear in the text.
TEST(DesktopSocialText, EmptyPartsLeaveNoEmptyLines) {
    EXPECT_EQ(DesktopSocial::ShareText({"", "Title", "", ""}), "Title");
    EXPECT_EQ(DesktopSocial::ShareText({"https://a.example/", "T", "D", "https://a.example/p.png"}),
              "T\nD\nhttps://a.example/");
    AppRequestContent invite;
    invite.message = "Come";
    EXPECT_EQ(DesktopSocial::InvitationText(invite, ""), "Come");
    // A link that is not a web address is treated like an empty one, leaving the message alone.
    EXPECT_EQ(DesktopSocial::InvitationText(invite, "not a link"), "Come");
    EXPECT_EQ(DesktopSocial::InvitationText(invite, "https://a.example/"), "Come\nhttps://a.example/");
}

namespace {
// Leaves the online settings as configured, so the buttons are tried with the game's own store
// link.
class MenuSocialButtons : public FrontendTest {
protected:
    ~MenuSocialButtons() override {
        SocialService::Install(nullptr);
        Clipboard::Clear();
    }
};
}  // namespace

TEST_F(MenuSocialButtons, TheMenuSharesAndInvitesThroughItsButtons) {
    StartGame();
    LoadingManager::instance->LoadScene("MainMenu", false, false, false);
    ASSERT_TRUE(WaitForScene("MainMenu"));
    const std::string store = OnlineSettings::Current().storeUrl;
    // Checked first because a link that cannot be opened would be left out of the copied text, and
    // the comparisons below would then fail for a less obvious reason.
    ASSERT_TRUE(Browser::IsOpenable(store)) << "the content file's store link: " << store;
    Click("Share");
    EXPECT_EQ(Clipboard::text(), "Let's Play this Game\nMobile Racing Gaming\n" + store);
    ASSERT_FALSE(Toast::Active().empty());
    // The newest toast belongs to the button just pressed, whatever else is still showing.
    EXPECT_EQ(Toast::Active().back().text, DesktopSocial::kLinkCopied);
    Click("Invite");
    EXPECT_EQ(Clipboard::text(), "Hey! Let's play this awesome game!\n" + store);
    EXPECT_EQ(Toast::Active().back().text, DesktopSocial::kInvitationCopied);
}
