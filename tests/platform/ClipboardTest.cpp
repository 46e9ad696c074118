// The clipboard: read back from memory without a window, from the system's with one.
#include <gtest/gtest.h>

#include "helpers/RequireGl.h"
#include "platform/Clipboard.h"
#include "platform/window/Window.h"

namespace {
class ClipboardTest : public ::testing::Test {
protected:
    ~ClipboardTest() override { Clipboard::Clear(); }
};
}  // namespace

TEST_F(ClipboardTest, WithoutAWindowTheTextIsKeptInMemoryWhole) {
    // ctest runs each test in a process of its own; a whole-binary run may have a window open.
    if (Window::IsOpen()) GTEST_SKIP() << "an earlier test of this process left its window open";
    EXPECT_EQ(Clipboard::text(), "");
    const std::string text = "Let's Play this Game\nMobile Racing Gaming\nhttps://example.org/?id=a&b=c";
    EXPECT_TRUE(Clipboard::SetText(text));
    EXPECT_EQ(Clipboard::text(), text);
    EXPECT_TRUE(Clipboard::SetText("ünïcödé ✓"));
    EXPECT_EQ(Clipboard::text(), "ünïcödé ✓") << "the last text replaces the one before";
    Clipboard::Clear();
    EXPECT_EQ(Clipboard::text(), "");
}

TEST_F(ClipboardTest, InAWindowTheTextGoesToTheSystemClipboard) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowConfig c;
    c.width = 64;
    c.height = 64;
    c.hidden = true;
    const bool hadWindow = Window::IsOpen();
    if (!hadWindow && !Window::Open(c)) GTEST_FAIL() << "no window can be opened here";
    EXPECT_TRUE(Clipboard::SetText("copied in a window"));
    EXPECT_EQ(Window::clipboardText().value_or(""), "copied in a window");
    EXPECT_EQ(Clipboard::text(), "copied in a window");
    ASSERT_TRUE(Window::SetClipboardText("copied by another program"));
    EXPECT_EQ(Clipboard::text(), "copied by another program") << "the system's text is the one read";
    if (!hadWindow) Window::Close();
}
