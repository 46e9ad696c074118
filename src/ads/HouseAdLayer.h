#pragma once
// The screen layer of the house ads: one canvas above every other (the loading screen included)
// that survives scene loads, so an ad keeps covering the game while the scene under it changes.
// Banners sit side by side along the bottom edge, in the order they were shown, without covering
// each other (a row that is full goes on above it): a screen that shows banners (the track
// preview) keeps that edge free, while its title bar and buttons stay in sight. Full-screen ads
// draw above the banners.
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Mathf.h"
#include "platform/Object.h"

class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;

/// What a house ad presents: one of the game's own tracks or items.
struct HouseAdContent {
    std::string kind;     // "TRACK", "BIKE"
    std::string name;     // from the catalogue
    std::string tagline;  // where the player finds it
    std::shared_ptr<Sprite> picture;
    /// The next entry of the catalogue's tracks and bikes, in turn; a plain card without any.
    static HouseAdContent Next();
};

class HouseAdLayer : public Component {
public:
    static constexpr int kSortingOrder = 31000;  // the loading screen draws at 30000
    static inline Ref<HouseAdLayer> instance;
    static constexpr float kBannerGap = 12;  // canvas units between banners and from the edge
    Ref<GameObject> banners;                 // the banner strips
    Ref<GameObject> screens;                 // full-screen ads

    /// The layer of the current world, made on first use.
    static HouseAdLayer* Get();

    void Awake() override;
    void OnDestroy() override;
    /// Lines the shown banners up along the bottom edge.
    void LateUpdate() override;
};

// Building blocks of the house ads' screen objects (canvas units: 1920 x 1080 reference).
namespace HouseAdUi {
constexpr Color kCream{1, 0.96f, 0.9f, 1};
constexpr Color kOrange{1, 0.48f, 0.1f, 1};
RectTransform* Place(GameObject* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                     Vector2 position, Vector2 size, Vector2 pivot = {0.5f, 0.5f});
/// A rectangle filling its parent, `inset` canvas units in from every edge.
RectTransform* Fill(GameObject* parent, const std::string& name, float inset = 0);
Image* AddImage(RectTransform* rect, const std::string& sprite, Color color = Color::white(),
                bool sliced = false);
Text* AddText(RectTransform* rect, const std::string& text, int fontSize, Color color, int alignment,
              bool bold = false);
}  // namespace HouseAdUi
