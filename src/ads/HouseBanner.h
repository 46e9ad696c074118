#pragma once
// A house banner: a strip presenting one of the game's tracks or bikes, in the house ad layer's
// banner row along the bottom edge of the screen.
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"

class Text;

class HouseBanner : public Component {
public:
    static constexpr float kWidth = 900;  // canvas units: two fit side by side on the reference canvas
    static constexpr float kHeight = 90;
    std::string source;  // which network's banner ("display", "video")
    Ref<Text> title;

    /// A new hidden strip at the end of the banner row; null without a world.
    static HouseBanner* Create(const std::string& source);
    void Show();
    void Hide();
    bool shown() const;
    /// Takes the strip off the screen for good.
    void Remove();
};
