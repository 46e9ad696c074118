// The menu after a press of Share, drawn as a player sees it: the toast over the menu, and the
// link on the system clipboard of the window.
#include <gtest/gtest.h>

#include "ads/DesktopSocial.h"
#include "frontend/LoadingManager.h"
#include "frontend/OnlineSettings.h"
#include "frontend/ScreenShots.h"
#include "platform/App.h"
#include "platform/Clipboard.h"
#include "platform/SocialService.h"
#include "platform/ui/Toast.h"

namespace {
class ShareToastScreenTest : public ScreenShotTest {
protected:
    void TearDown() override {
        SocialService::Install(nullptr);
        Clipboard::Clear();
        ScreenShotTest::TearDown();
    }
};
}  // namespace

TEST_F(ShareToastScreenTest, TheToastSaysTheLinkIsOnTheClipboard) {
    AppOptions plain;
    ASSERT_TRUE(App::LoadStartScene(plain));
    Frame();
    LoadingManager::instance->LoadScene("MainMenu", false, false, false);
    while (SceneManager::GetActiveScene().name != "MainMenu" || LoadingManager::instance->isLoadingScene)
        Frame();
    for (int i = 0; i < 30; ++i) Frame();
    Render();
    const float before = Brightness(0.3f, 0.78f, 0.7f, 0.9f);
    Click("Share");
    ASSERT_TRUE(Window::clipboardText().has_value());
    EXPECT_EQ(*Window::clipboardText(),
              "Let's Play this Game\nMobile Racing Gaming\n" + OnlineSettings::Current().storeUrl);
    Shot("menu-share-toast");
    // The dark box low in the middle of the screen, its white text brighter than the box.
    const float box = Brightness(0.35f, 0.80f, 0.38f, 0.88f);
    EXPECT_LT(box, before) << "the toast's box darkens the menu behind it";
    EXPECT_GT(Brightness(0.4f, 0.81f, 0.6f, 0.87f), box + 0.05f) << "the text on the box";
    // It is gone after its time.
    for (int i = 0; i < int(Toast::kShort * 60) + 10; ++i) Frame();
    Render();
    EXPECT_NEAR(Brightness(0.3f, 0.78f, 0.7f, 0.9f), before, 0.03f);
}
