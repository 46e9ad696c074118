#pragma once
// A house banner: a strip across the top of the screen presenting one of the game's tracks or
// bikes, in the house ad layer's banner column.
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"

class Text;

class HouseBanner : public Component {
public:
    static constexpr float kHeight = 110;  // canvas units
    std::string source;                    // which network's banner ("display", "video")
    Ref<Text> title;

    /// A new hidden strip at the end of the banner column; null without a world.
    static HouseBanner* Create(const std::string& source);
    void Show();
    void Hide();
    bool shown() const;
    /// Takes the strip off the screen for good.
    void Remove();
};
