/*
 * Builds a house ad strip under the layer's banner row and switches it on and off through its game
 * object's active flag. Create picks the advertised content once, so hiding and showing a banner
 * again brings back the same ad.
 */
#include "ads/HouseBanner.h"

#include "ads/HouseAdLayer.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
const bool registered = RegisterComponent<HouseBanner>("HouseBanner");
constexpr Color kStrip{0.09f, 0.07f, 0.05f, 0.94f};

void Build(HouseBanner& banner, const HouseAdContent& content) {
    using namespace HouseAdUi;
    GameObject* go = banner.gameObject();
    AddImage(HouseAdUi::Fill(go, "Frame"), "UI/Ads/banner_strip", kStrip, true);
    RectTransform* picture = Place(go, "Picture", {0, 0.5f}, {0, 0.5f}, {12, 0}, {128, 72}, {0, 0.5f});
    AddImage(picture, "", Color::white())->SetSprite(content.picture);
    RectTransform* badge = Place(go, "Badge", {1, 0.5f}, {1, 0.5f}, {-16, 0}, {72, 42}, {1, 0.5f});
    AddImage(badge, "UI/Ads/ad_badge", Color::white());
    // Anchored to both edges, so the width is the strip's less 260: on a 900 strip the text runs
    // from 156 to 796, clear of the picture ending at 140 and the badge starting at 812.
    RectTransform* kind = Place(go, "Kind", {0, 0.5f}, {1, 0.5f}, {156, 20}, {-260, 34}, {0, 0.5f});
    AddText(kind, content.kind, 22, HouseAdUi::kOrange, int(TextAnchor::MiddleLeft), true);
    RectTransform* title = Place(go, "Title", {0, 0.5f}, {1, 0.5f}, {156, -16}, {-260, 42}, {0, 0.5f});
    banner.title = AddText(title, content.name + "  -  " + content.tagline, 26, HouseAdUi::kCream,
                           int(TextAnchor::MiddleLeft), true);
}
}  // namespace

HouseBanner* HouseBanner::Create(const std::string& source) {
    HouseAdLayer* layer = HouseAdLayer::Get();
    if (!layer || !layer->banners) return nullptr;
    RectTransform* rect =
        HouseAdUi::Place(layer->banners.get(), "Banner", {0, 0}, {0, 0}, {0, 0}, {kWidth, kHeight}, {0, 0});
    // Switched off before the component and pictures are added, so nothing appears until Show.
    rect->gameObject()->SetActive(false);
    auto* banner = rect->gameObject()->AddComponent<HouseBanner>();
    banner->source = source;
    Build(*banner, HouseAdContent::Next());
    return banner;
}

void HouseBanner::Show() { gameObject()->SetActive(true); }
void HouseBanner::Hide() { gameObject()->SetActive(false); }
bool HouseBanner::shown() const { return gameObject()->activeSelf(); }
// Destroys the whole strip, this component included, so the pointer from Create must not be used
// afterwards.
void HouseBanner::Remove() { ::Destroy(gameObject()); }
