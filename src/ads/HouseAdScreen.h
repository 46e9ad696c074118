#pragma once
// A full-screen house ad: one of the game's tracks or bikes (picture and name from the
// catalogue) with a countdown, a progress bar and a close control, in the house ad layer above
// everything else. It runs on unscaled time, so a paused game does not stop it. A video earns
// its reward when it has run its whole length and can be closed before that (unpaid); an
// interstitial can be closed once its countdown is over. Close: the close button (mouse or
// Enter, it holds the selection) or Escape.
#include <functional>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/BackStack.h"

class Button;
class GameObject;
class Image;
class Text;

class HouseAdScreen : public Component {
public:
    enum class Kind { Interstitial, Video };
    static constexpr int kBackPriority = BackPriority::Popup + 100;  // above any popup under it

    Kind kind = Kind::Video;
    float seconds = 5;  // video length, or the interstitial's time before it can be closed
    float elapsed = 0;  // unscaled seconds shown
    bool completed = false;
    Ref<Image> progressFill;
    Ref<Text> countdownText;
    Ref<Button> closeButton;
    Ref<Text> closeLabel;

    std::function<void()> onCompleted;             // the whole length was shown
    std::function<void(bool completed)> onClosed;  // the player closed it

    /// Opens a new screen in the house ad layer; null without a world.
    static HouseAdScreen* Open(Kind kind, float seconds);
    bool closable() const { return kind == Kind::Video || completed; }
    /// The close control: closes when closable.
    void Close();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Refresh();
    void Complete();
    BackHandler back_;
    bool closed_ = false;
};
