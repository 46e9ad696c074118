/*
 * Runs one full-screen house ad from opening to close. Open builds the card and the close control
 * on an inactive object and then activates it; from there Update counts unscaled time, completes
 * the ad once its seconds are up and redraws the read-outs through Refresh. Close, reached from
 * the button or Escape, and OnDestroy both end the ad, and closed_ lets just one of them report
 * it. The opener sets onCompleted and onClosed after Open returns, so Open itself raises neither.
 */
#include "ads/HouseAdScreen.h"

#include <cmath>

#include "ads/HouseAdLayer.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
const bool registered = RegisterComponent<HouseAdScreen>("HouseAdScreen");
constexpr Color kBackdrop{0.05f, 0.04f, 0.03f, 1};  // opaque: the game under it is hidden
constexpr Color kTrack{1, 1, 1, 0.18f};

void BuildCard(HouseAdScreen& screen, const HouseAdContent& content) {
    using namespace HouseAdUi;
    GameObject* go = screen.gameObject();
    Image* backdrop = AddImage(Fill(go, "Backdrop"), "", kBackdrop);
    backdrop->raycastTarget = true;  // nothing under the ad takes a click
    AddImage(Place(go, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {1360, 860}), "UI/Ads/ad_frame",
             Color::white(), true);
    AddImage(Place(go, "Picture", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 110}, {1200, 560}), "")
        ->SetSprite(content.picture);
    AddImage(Place(go, "Badge", {0, 1}, {0, 1}, {40, -40}, {120, 68}, {0, 1}), "UI/Ads/ad_badge");
    AddText(Place(go, "Kind", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -222}, {1200, 44}), content.kind, 30,
            HouseAdUi::kOrange, int(TextAnchor::MiddleCenter), true);
    AddText(Place(go, "Name", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -282}, {1200, 80}), content.name, 64,
            HouseAdUi::kCream, int(TextAnchor::MiddleCenter), true);
    AddText(Place(go, "Tagline", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -344}, {1200, 44}), content.tagline, 32,
            HouseAdUi::kCream, int(TextAnchor::MiddleCenter));
    // The anchors span the parent's bottom edge, so a size of {0, 14} means full width and 14
    // high; the fill below uses the same rectangle and lies exactly over this track.
    AddImage(Place(go, "Progress", {0, 0}, {1, 0}, {0, 0}, {0, 14}, {0.5f, 0}), "", kTrack);
    Image* fill = AddImage(Place(go, "ProgressFill", {0, 0}, {1, 0}, {0, 0}, {0, 14}, {0.5f, 0}),
                           "UI/Ads/progress_fill");
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0;
    screen.progressFill = fill;
    screen.countdownText = AddText(Place(go, "Countdown", {1, 1}, {1, 1}, {-170, -48}, {700, 60}, {1, 1}), "",
                                   36, HouseAdUi::kCream, int(TextAnchor::MiddleRight), true);
}

void BuildClose(HouseAdScreen& screen) {
    using namespace HouseAdUi;
    RectTransform* rect = Place(screen.gameObject(), "Close", {1, 1}, {1, 1}, {-40, -30}, {104, 104}, {1, 1});
    Image* frame = AddImage(rect, "UI/Menu/button_dark", Color::white(), true);
    frame->raycastTarget = true;
    AddImage(Place(rect->gameObject(), "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {56, 56}),
             "UI/Icons/close");
    auto* button = rect->gameObject()->AddComponent<Button>();
    button->targetGraphic = frame;
    Ref<HouseAdScreen> self(&screen);
    button->onClick.AddListener([self] {
        if (self) self->Close();
    });
    screen.closeButton = button;
}

// Rounds up, so "0" appears only when the time is over: 4.2 gives "5", 0.3 gives "1", and a
// negative rest is held at "0".
std::string Seconds(float s) { return std::to_string(int(std::ceil(std::max(0.0f, s)))); }
}  // namespace

HouseAdScreen* HouseAdScreen::Open(Kind kind, float seconds) {
    HouseAdLayer* layer = HouseAdLayer::Get();
    if (!layer || !layer->screens) return nullptr;
    GameObject* go =
        HouseAdUi::Fill(layer->screens.get(), kind == Kind::Video ? "HouseVideo" : "HouseInterstitial")
            ->gameObject();
    // Inactive while it is built, so that OnEnable takes Escape only once the card and its close
    // control exist.
    go->SetActive(false);
    auto* screen = go->AddComponent<HouseAdScreen>();
    screen->kind = kind;
    screen->seconds = seconds;
    BuildCard(*screen, HouseAdContent::Next());
    BuildClose(*screen);
    screen->Refresh();
    go->SetActive(true);
    return screen;
}

void HouseAdScreen::OnEnable() {
    // Escape goes through Close too, so it ends the ad only when closable() allows it; before that
    // the key is just swallowed.
    back_.Push(this, kBackPriority, [this] {
        Close();
        return true;  // Escape never reaches the game under an ad
    });
}

void HouseAdScreen::OnDisable() { back_.Remove(); }

void HouseAdScreen::Update() {
    if (closed_) return;
    elapsed += Time::unscaledDeltaTime();
    // The completed flag makes this fire once: with 5 seconds, the first frame that brings elapsed
    // to 5 or more completes the ad, and later frames only refresh it.
    if (!completed && elapsed >= seconds) Complete();
    Refresh();
}

void HouseAdScreen::Complete() {
    completed = true;
    if (onCompleted) onCompleted();
}

void HouseAdScreen::Refresh() {
    // A length of 0 shows a full bar instead of dividing by zero; 2 of 5 seconds give 0.4, and any
    // overtime stays at 1.
    if (progressFill) progressFill->fillAmount = seconds > 0 ? std::min(1.0f, elapsed / seconds) : 1;
    const bool video = kind == Kind::Video;
    if (countdownText)
        countdownText->SetText(completed ? (video ? "Reward earned" : "")
                                         : (video ? "Reward in " : "Close in ") + Seconds(seconds - elapsed));
    if (closeButton) {
        const bool show = closable();
        if (closeButton->gameObject()->activeSelf() != show) closeButton->gameObject()->SetActive(show);
        // Enter closes: the control holds the selection while it can be used.
        EventSystem* events = EventSystem::current();
        if (show && events && events->currentSelectedGameObject() != closeButton->gameObject())
            events->SetSelectedGameObject(closeButton->gameObject());
    }
}

void HouseAdScreen::Close() {
    if (closed_ || !closable()) return;
    // Set before the handler runs, so a second click, Update or OnDestroy cannot end the ad again.
    closed_ = true;
    // Moved to a local so the screen has let go of the handler before it is called. The explicit
    // null is needed because a moved-from std::function is left in an unspecified state.
    auto closed = std::move(onClosed);
    onClosed = nullptr;
    onCompleted = nullptr;
    ::Destroy(gameObject());
    if (closed) closed(completed);
}

void HouseAdScreen::OnDestroy() {
    // Taken away without a close (the world ending): the network still hears the ad ended.
    if (!closed_ && onClosed) {
        closed_ = true;
        auto closed = std::move(onClosed);
        // Passes on whether the full time had run, so an ad cut off early is reported as not
        // completed.
        closed(completed);
    }
}
