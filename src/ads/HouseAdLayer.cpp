/*
 * Builds the canvas that house ads are drawn on, picks what each ad presents and lays out the
 * banner strips. HouseAdLayer::Get makes the canvas on demand, and Awake gives it two full-size
 * children, one for banners and one for screens. LateUpdate reads the active children of the
 * banner root each frame, so a strip joins the layout just by being active there. The HouseAdUi
 * helpers at the end create the rectangles, images and texts.
 */
#include "ads/HouseAdLayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ads/HouseBanner.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Singleton.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "state/DataResources.h"

namespace {
const bool registered = RegisterComponent<HouseAdLayer>("HouseAdLayer");

std::vector<HouseAdContent> Catalogue() {
    std::vector<HouseAdContent> out;
    const DataResources* data = DataResources::Instance();
    if (!data) return out;
    for (const TrackModel& t : data->freeRideTracks)
        out.push_back({"CAREER TRACK", t.trackName, "Race it now in the career",
                       Resources::Load<Sprite>(t.trackSpritePath)});
    for (const TrackModel& t : data->freeTracks)
        out.push_back({"FREE RIDE TRACK", t.trackName, "Open it in free ride",
                       Resources::Load<Sprite>(t.trackSpritePath)});
    for (const ItemClass& bike : data->bikeContainer.items)
        out.push_back({"NEW BIKE", bike.name, "In the garage now", Resources::Load<Sprite>(bike.pathIcon)});
    return out;
}
}  // namespace

HouseAdContent HouseAdContent::Next() {
    static size_t turn = 0;
    // A step prime to the usual catalogue sizes, so one ad after another shows something else.
    const std::vector<HouseAdContent> all = Catalogue();
    if (all.empty()) return {"MOTOCROSS", "Motocross", "Ride the whole career", nullptr};
    // With 10 entries the turns pick 0, 7, 4, 1, 8, 5, 2, 9, 6, 3, each once before the first
    // returns. This holds for sizes that are not a multiple of 7.
    return all[(turn++ * 7) % all.size()];
}

HouseAdLayer* HouseAdLayer::Get() {
    if (instance) return instance.get();
    Engine* world = Engine::Current();
    // An ad asked for during shutdown gets no layer, so callers have to cope with null.
    if (!world || world->shuttingDown()) return nullptr;
    GameObject* go = GameObject::Create("HouseAds");
    go->AddComponent<RectTransform>();
    go->AddComponent<CanvasScaler>();
    go->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    // Added last: its Awake claims the instance that Get returns and hangs the two roots under the
    // canvas.
    go->AddComponent<HouseAdLayer>();
    return instance.get();
}

void HouseAdLayer::Awake() {
    if (!ClaimSingleton(instance, this)) return;
    DontDestroyOnLoad(gameObject());
    banners = HouseAdUi::Fill(gameObject(), "Banners")->gameObject();
    screens = HouseAdUi::Fill(gameObject(), "Screens")->gameObject();
}

void HouseAdLayer::OnDestroy() {
    // A duplicate that lost the claim must not clear the reference to the live layer.
    if (instance.get() == this) instance = nullptr;
}

void HouseAdLayer::LateUpdate() {
    if (!banners) return;
    std::vector<RectTransform*> shown;
    Transform* strips = banners->transform();
    for (int i = 0; i < strips->childCount(); ++i) {
        GameObject* strip = strips->GetChild(i)->gameObject();
        if (auto* rect = strip->GetComponent<RectTransform>(); rect && strip->activeSelf())
            shown.push_back(rect);
    }
    if (shown.empty()) return;
    const float width = banners->GetComponent<RectTransform>()->size().x;
    const float step = HouseBanner::kWidth + kBannerGap;
    // A row of n strips with a gap at both edges takes n * step + gap, hence the gap taken off the
    // width first. The minimum of 1 keeps the divisions by perRow valid on a canvas narrower than
    // one strip.
    const size_t perRow = size_t(std::max(1.0f, std::floor((width - kBannerGap) / step)));
    for (size_t i = 0; i < shown.size(); ++i) {
        // With 3 per row and 5 strips, index 4 falls in row 1, which holds min(3, 5 - 3) = 2
        // strips and is centred by itself.
        const size_t row = i / perRow, inRow = std::min(perRow, shown.size() - row * perRow);
        const float rowWidth = float(inRow) * step - kBannerGap;
        const float left = std::max(0.0f, (width - rowWidth) * 0.5f);
        shown[i]->SetAnchoredPosition(
            {left + float(i % perRow) * step, kBannerGap + float(row) * (HouseBanner::kHeight + kBannerGap)});
    }
}

namespace HouseAdUi {
RectTransform* Place(GameObject* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                     Vector2 position, Vector2 size, Vector2 pivot) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

RectTransform* Fill(GameObject* parent, const std::string& name, float inset) {
    // Anchors at opposite corners make the size relative to the parent: an inset of 10 makes it 20
    // smaller each way and, with the centred pivot, leaves 10 at each edge.
    return Place(parent, name, {0, 0}, {1, 1}, {0, 0}, {-2 * inset, -2 * inset});
}

Image* AddImage(RectTransform* rect, const std::string& sprite, Color color, bool sliced) {
    auto* image = rect->gameObject()->AddComponent<Image>();
    if (!sprite.empty()) image->SetSprite(Resources::Load<Sprite>(sprite));
    image->color = color;
    if (sliced) image->type = ImageType::Sliced;
    // Off by default so that decoration takes no clicks; callers turn it on for the parts that
    // should.
    image->raycastTarget = false;
    return image;
}

Text* AddText(RectTransform* rect, const std::string& text, int fontSize, Color color, int alignment,
              bool bold) {
    auto* t = rect->gameObject()->AddComponent<Text>();
    t->SetText(text);
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = TextAnchor(alignment);
    t->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    t->raycastTarget = false;
    return t;
}
}  // namespace HouseAdUi
