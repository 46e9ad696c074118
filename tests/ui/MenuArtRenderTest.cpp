// The menu art on screen: a tab bar, a selection strip of track tiles and an open popup over
// them, drawn at 1280 x 720. MX_RENDER_SHOTS=<folder> keeps the frame to look at.
#include "frontend/TextureSpriteManager.h"
#include "platform/Screen.h"
#include "platform/render/RenderFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/ButtonHelper.h"
#include "ui/MoveablePanel.h"
#include "ui/PopupManager.h"
#include "ui/RatePopup.h"

namespace {
// Sets up a canvas before a black camera; the helpers below add bar, strip and pictures to it, and
// the tests compare mean colours of screen regions rather than whole images. Positions are written
// for a canvas 1920 units wide and 1080 high: the tab bar, 140 high and centred at y 470, ends at
// 540, the top edge.
class MenuArtRenderTest : public GameRenderFixture {
protected:
    void SetUp() override {
        // The context has to be open before the base SetUp, which starts the renderer on it.
        ASSERT_TRUE(OpenContext(WindowWidth(), WindowHeight()))
            << "this test draws: it needs an OpenGL context";
        GameRenderFixture::SetUp();
        // A skip in the base SetUp returns from that function alone, so it is looked for here and
        // turned into a failure.
        ASSERT_FALSE(IsSkipped()) << "the renderer does not start on this GL";
        // A fatal failure in the base SetUp also returns from there alone; going on would use an
        // engine that may not have been made.
        if (HasFatalFailure()) return;
        Screen::SetResolution(width, height);
        AddCamera({0, 0, -5}, {0, 0, 0})->backgroundColor = Color(0, 0, 0);
        canvas = engine->CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<CanvasScaler>();
        canvas->AddComponent<Canvas>();
    }
    int WindowWidth() const override { return 1280; }  // a menu-sized screen
    int WindowHeight() const override { return 720; }
    void TearDown() override {
        GameRenderFixture::TearDown();
        // The resolution set in SetUp is global, so it is put back here to keep it from reaching
        // the next test.
        Screen::Reset();
    }
    // Both anchors are one and the same point, so size is the real width and height and pos the
    // offset from that point of the parent.
    RectTransform* Rect(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size,
                        Vector2 anchor = {0.5f, 0.5f}) {
        GameObject* go = engine->CreateObject(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors(anchor, anchor);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    // Frames are sliced, which keeps their corners unstretched at any size; photographs and the
    // background pass false and are scaled as a whole.
    Image* Picture(GameObject* parent, const std::string& name, const std::string& sprite, Vector2 pos,
                   Vector2 size, bool sliced = true) {
        Image* img = Rect(parent, name, pos, size)->gameObject()->AddComponent<Image>();
        img->SetSprite(TextureSpriteManager::GetSprite(sprite));
        img->type = sliced ? ImageType::Sliced : ImageType::Simple;
        return img;
    }
    Text* Label(GameObject* parent, const std::string& text, int size, Color colour) {
        RectTransform* rt = Rect(parent, "Label", {0, 0}, {0, 0});
        // With the anchors at opposite corners, the size is counted relative to the parent, so the
        // zero size given above makes the label fill it.
        rt->SetAnchors({0, 0}, {1, 1});
        Text* t = rt->gameObject()->AddComponent<Text>();
        t->text = text;
        t->fontSize = size;
        t->fontStyle = FontStyle::Bold;
        t->alignment = TextAnchor::MiddleCenter;
        t->color = colour;
        // The label covers its button; as a raycast target it would catch the pointer in the
        // button's place.
        t->raycastTarget = false;
        return t;
    }
    // ButtonHelper works on parallel lists, so each turn of the loop adds one entry to all five of
    // them, including an empty action.
    void TabBar() {
        GameObject* bar = Rect(canvas, "Tabs", {0, 470}, {1920, 140})->gameObject();
        auto* helper = bar->AddComponent<ButtonHelper>();
        helper->useColor = true;
        helper->maxLength = 460;
        helper->textDefColor = Color(0.11f, 0.08f, 0.06f, 1);
        helper->textSelectColor = Color(1, 0.48f, 0.1f, 1);
        const char* names[] = {"CAREER", "FREE RIDE", "GARAGE", "SETTINGS"};
        for (int i = 0; i < 4; ++i) {
            // Tabs are centred at x -690, -260, 170 and 600. At the minimum length of 360 this
            // leaves 70 units between neighbours.
            Image* img = Picture(bar, names[i], "UI/Menu/tab", {-690.0f + 430 * i, 0}, {360, 110});
            helper->buttons.push_back(img->rectTransform());
            helper->buttonImages.push_back(img);
            helper->texts.push_back(Label(img->gameObject(), names[i], 44, Color::white()));
            helper->minLengths.push_back(360);
            helper->buttonActions.emplace_back();
        }
    }
    void Strip() {
        RectTransform* strip = Rect(canvas, "Strip", {-230, -20}, {1920, 420});
        // Five tiles at a pitch of 520, which is the tile width of 460 plus the spacing of 60.
        RectTransform* content = Rect(strip->gameObject(), "Content", {0, 0}, {5 * 520, 320}, {0.5f, 0.5f});
        // With the pivot on the left edge, the content's x is where the first tile begins,
        // whatever the content's width.
        content->SetPivot({0, 0.5f});
        auto* layout = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
        layout->spacing = 60;
        std::vector<Transform*> tiles;
        const char* tracks[] = {"desert_storm_1", "desert_storm_2", "forest_trophy_1", "canyon_masters_1",
                                "canyon_masters_2"};
        for (const char* t : tracks) {
            Image* frame = Picture(content->gameObject(), t, "UI/Menu/tile", {0, 0}, {460, 300});
            Picture(frame->gameObject(), "Picture", std::string("Tracks/Sprites/") + t, {0, 0}, {420, 236},
                    false);
            tiles.push_back(frame->transform());
        }
        auto* panel = strip->gameObject()->AddComponent<MoveablePanel>();
        panel->parent = content;
        panel->layoutGroup = layout;
        // The marker lies half a tile right of the strip's middle, and the strip is shifted left
        // by the same 230, so the marker falls on the screen's centre line. At content x 0 the
        // first tile is centred on it.
        panel->centerPoint = Rect(strip->gameObject(), "Centre", {230, 0}, {1, 1})->transform();
        // The layout group places the tiles, so it has to run before SetupSnapper is given them;
        // until then they all sit at the same position.
        Canvas::ForceUpdateCanvases();
        panel->SetupSnapper(tiles, 1);
    }
    GameObject* canvas = nullptr;
};
}  // namespace

TEST_F(MenuArtRenderTest, PopupOverTabsAndStripIsDrawnInTheMenuStyle) {
    // The zero size is made up for by the stretched anchors on the next line, which let the
    // picture fill the canvas.
    Image* back = Picture(canvas, "Background", "UI/Menu/background", {0, 0}, {0, 0}, false);
    back->rectTransform()->SetAnchors({0, 0}, {1, 1});
    TabBar();
    Strip();
    auto* popups = canvas->AddComponent<PopupManager>();
    popups->popupTemplate = Resources::LoadTemplate("ui/Popup");
    popups->container = canvas->transform();
    for (int i = 0; i < 80; ++i) engine->Frame(1 / 60.0f);  // tab 0 selected and grown, strip settled
    Render();
    // The reference for the dimming check, taken before the popup opens. Regions are fractions of
    // the screen, left, top, right and bottom, with y growing downwards: the header is read near
    // 0.25 and the body near 0.5.
    Rgb openBackdrop = Mean(0.02f, 0.35f, 0.1f, 0.45f);
    ASSERT_TRUE(popups->Set("Are you sure want to buy this bike?", {[] {}}, "Sure"));
    Render();
    Render();

    // The dim layer darkens what is behind the popup.
    Rgb dimmed = Mean(0.02f, 0.35f, 0.1f, 0.45f);
    // A comparison with the same region earlier, so neither the background's colours nor the exact
    // strength of the dim layer is fixed here: a summed brightness of 1.0 has to fall below 0.75.
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 0.75f * (openBackdrop.r + openBackdrop.g + openBackdrop.b));
    // The popup's orange header band across the top of its frame, the dark body under it.
    Rgb header = Mean(0.4f, 0.25f, 0.6f, 0.262f);
    EXPECT_GT(header.r, 0.7f);
    EXPECT_LT(header.b, 0.3f);
    Rgb body = Mean(0.26f, 0.5f, 0.29f, 0.55f);
    EXPECT_LT(body.r, 0.3f);
    // The confirm button is orange, the cancel button dark.
    Rgb sure = Mean(0.53f, 0.63f, 0.56f, 0.7f), cancel = Mean(0.31f, 0.63f, 0.34f, 0.7f);
    EXPECT_GT(sure.r, 0.8f);
    // White would also pass the check on red; the required gap between red and blue is what tells
    // orange from white or grey.
    EXPECT_GT(sure.r - sure.b, 0.5f);
    EXPECT_LT(cancel.r, 0.4f);
}

TEST_F(MenuArtRenderTest, RatePromptIsDrawnInTheMenuStyle) {
    Image* back = Picture(canvas, "Background", "UI/Menu/background", {0, 0}, {0, 0}, false);
    back->rectTransform()->SetAnchors({0, 0}, {1, 1});
    GameObject* prompt = Instantiate(Resources::LoadTemplate("ui/RatePrompt"), canvas->transform());
    // A frame passes before ActivatePopup, so the new prompt has been through one update when it
    // is opened.
    engine->Frame(1 / 60.0f);
    prompt->GetComponent<RatePopup>()->ActivatePopup();
    Render();
    Render();
    // "Rate now" in orange on the right, the other two dark; the star above the title.
    Rgb rate = Mean(0.605f, 0.63f, 0.625f, 0.7f), later = Mean(0.25f, 0.63f, 0.28f, 0.7f);
    EXPECT_GT(rate.r, 0.7f);
    // As with the confirm button, the gap to blue rules out a white or grey button.
    EXPECT_GT(rate.r - rate.b, 0.5f);
    EXPECT_LT(later.r, 0.4f);
}
