/*
 * Checks interface drawing in two ways: by rendering a frame and measuring the picture read back,
 * and, for radial fills, by taking the triangles straight from a UiPainter and adding up their
 * areas. The fixture gives the screen the size of the rendered picture and makes one canvas, under
 * which Add places the elements. Anchors given to Add count y from the bottom while regions given
 * to Mean count it from the top, so expected places are flipped between the two. LitRows reads the
 * pixels of the last Render, so each change needs a new Render before it is measured.
 */
#include "platform/Screen.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/detail/UiPainter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/detail/UISystem.h"

class UiPainterTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // A skip or fatal failure inside the base SetUp returns from that function only, so it has
        // to be checked here before engine is used.
        if (IsSkipped() || HasFatalFailure()) return;
        Screen::SetResolution(width, height);
        canvas = engine->CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        UISystem::Get();
    }
    void TearDown() override {
        RenderFixture::TearDown();
        Screen::Reset();
    }

    /// A rectangle given in screen fractions from the bottom-left.
    template <class T>
    T* Add(float x0, float y0, float x1, float y1, GameObject* parent = nullptr) {
        GameObject* go = engine->CreateObject("Element");
        go->transform()->SetParent((parent ? parent : canvas)->transform(), false);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors({x0, y0}, {x1, y1});
        // With no size delta and no offset, the anchors alone decide the rectangle.
        rt->SetSizeDelta({0, 0});
        rt->SetAnchoredPosition({0, 0});
        return go->AddComponent<T>();
    }

    /// Rows of the last frame with something bright in them (text on black).
    int LitRows() const {
        int rows = 0;
        for (int y = 0; y < height; ++y) {
            bool lit = false;
            // Only the first of a pixel's four bytes is tested, so text without red in it does not
            // count. The scan of a row stops at its first bright pixel.
            for (int x = 0; x < width && !lit; ++x) lit = pixels[(size_t(y) * width + x) * 4] > 128;
            rows += lit;
        }
        return rows;
    }

    GameObject* canvas = nullptr;
};

TEST_F(UiPainterTest, ImagesDrawOverTheViewInTheirRectangles) {
    Camera* cam = AddCamera({0, 0, -5}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0, 0, 1);
    Add<Image>(0.0f, 0.0f, 0.5f, 0.5f)->color = Color(1, 0, 0);
    Image* bar = Add<Image>(0.5f, 0.5f, 1.0f, 1.0f);
    bar->color = Color(0, 1, 0);
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    // The bar spans x 0.5 to 1.0, so half of it ends at 0.75. The regions sampled below, 0.55 to
    // 0.7 and 0.85 to 0.95, stay clear of that edge.
    bar->fillAmount = 0.5f;
    Render();
    // Rows of the read-back picture run from the top.
    Rgb red = Mean(0.1f, 0.6f, 0.4f, 0.9f), bluePart = Mean(0.85f, 0.1f, 0.95f, 0.4f);
    Rgb filled = Mean(0.55f, 0.1f, 0.7f, 0.4f);
    EXPECT_GT(red.r, 0.9f);
    EXPECT_GT(filled.g, 0.9f);
    EXPECT_GT(bluePart.b, 0.9f) << "the unfilled half of the bar shows the view";
    EXPECT_LT(bluePart.g, 0.1f);
}

TEST_F(UiPainterTest, RadialFillCoversItsShareOfTheRectangle) {
    struct Case {
        FillMethod method;
        float amount;
    };
    for (Case c : {Case{FillMethod::Radial360, 0.25f}, Case{FillMethod::Radial360, 0.75f},
                   Case{FillMethod::Radial180, 0.5f}, Case{FillMethod::Radial90, 0.5f}}) {
        // The trace number holds the method in its thousands and the percentage below: method 2 at
        // 0.25 would read 2025.
        SCOPED_TRACE(int(c.method) * 1000 + int(c.amount * 100));
        Image* img = Add<Image>(0, 0, 1, 1);
        img->type = ImageType::Filled;
        img->fillMethod = c.method;
        img->fillAmount = c.amount;
        // A new painter for each case, so pending() holds the triangles of this image alone.
        UiPainter painter;
        painter.EmitImage(*img, nullptr);  // no sprite, so no texture is needed
        // Every three vertices are a triangle, and half the absolute cross product of two edges is
        // its area whichever way it winds. On a 320 x 240 screen a fill of 0.25 should add up to
        // about 19200 pixels. Overlapping triangles would count twice and show up as too large a
        // share.
        float area = 0;
        const auto& v = painter.pending();
        for (size_t i = 0; i + 2 < v.size(); i += 3)
            area += std::abs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) -
                             (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) /
                    2;
        EXPECT_NEAR(area / float(width * height), c.amount, 0.02f);
        engine->DestroyImmediate(img->gameObject());
    }
}

TEST_F(UiPainterTest, TextIsDrawnWithItsColourAndAlignment) {
    Camera* cam = AddCamera({0, 0, -5}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    Text* left = Add<Text>(0, 0.5f, 1, 1);
    // The red can only come from the tag, since the component's own colour is not set; the lower
    // text takes its green from the component instead.
    left->text = "<color=#ff0000>HHHH</color>";
    left->fontSize = 40;
    left->alignment = TextAnchor::MiddleLeft;
    Text* right = Add<Text>(0, 0, 1, 0.5f);
    right->text = "<b>HHHH</b>";
    right->fontSize = 40;
    right->color = Color(0, 1, 0);
    right->alignment = TextAnchor::MiddleRight;
    Render();
    // The text in the upper half of the canvas is read at small y. The regions where letters are
    // expected also take in the gaps between them, hence the low threshold of 0.1; the opposite
    // sides must stay dark, which shows the alignment.
    Rgb topLeft = Mean(0.0f, 0.15f, 0.5f, 0.35f), topRight = Mean(0.6f, 0.0f, 1.0f, 0.5f);
    Rgb bottomLeft = Mean(0.0f, 0.5f, 0.4f, 1.0f), bottomRight = Mean(0.5f, 0.65f, 1.0f, 0.85f);
    EXPECT_GT(topLeft.r, 0.1f);
    EXPECT_LT(topLeft.g, 0.05f);
    EXPECT_LT(topRight.r, 0.01f);
    EXPECT_GT(bottomRight.g, 0.1f);
    EXPECT_LT(bottomLeft.g, 0.01f);
}

TEST_F(UiPainterTest, MaskClipsWhatLiesOutsideIt) {
    auto* maskImage = Add<Image>(0, 0, 0.5f, 1);
    // Fully transparent, so the mask's own image adds nothing to the picture.
    maskImage->color = Color(0, 0, 0, 0);
    maskImage->gameObject()->AddComponent<RectMask2D>();
    Image* wide = Add<Image>(0, 0, 1, 1, maskImage->gameObject());
    wide->color = Color(1, 1, 1);
    Camera* cam = AddCamera({0, 0, -5}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    Render();
    EXPECT_GT(Mean(0.05f, 0.1f, 0.45f, 0.9f).r, 0.95f);
    EXPECT_LT(Mean(0.55f, 0.1f, 0.95f, 0.9f).r, 0.05f);
}

TEST_F(UiPainterTest, SlicedSpriteKeepsItsBorderThicknessWhenStretched) {
    auto sprite = Resources::Load<Sprite>("UI/panel_dark");
    ASSERT_TRUE(sprite) << "generated UI textures are missing";
    sprite->border = Vector4(16, 16, 16, 16);
    Camera* cam = AddCamera({0, 0, -5}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0, 0, 0);
    for (ImageType type : {ImageType::Sliced, ImageType::Simple}) {
        SCOPED_TRACE(int(type));
        Image* panel = Add<Image>(0.05f, 0.25f, 0.95f, 0.75f);  // 288 x 120 pixels from a 64 x 64 sprite
        panel->SetSprite(sprite);
        panel->type = type;
        Render();
        // 8 pixels in from the left edge: the fill when sliced, still the stretched white rim when not.
        float x = (0.05f * float(width) + 8.5f) / float(width);
        // Stretched 288 / 64 = 4.5 times, the column 8.5 pixels in shows texel 1.9, still in the
        // rim. Sliced, the 16 texel border is not stretched, so the same column shows texel 8.5,
        // past the rim.
        float rim = Mean(x, 0.45f, x + 1.0f / float(width), 0.55f).r;
        if (type == ImageType::Sliced)
            EXPECT_LT(rim, 0.3f);
        else
            EXPECT_GT(rim, 0.6f);
        // Removed at once, or the next panel would be drawn together with this one.
        engine->DestroyImmediate(panel->gameObject());
    }
    // The border was changed on the loaded sprite itself, so the resources are cleared before
    // another test can pick it up.
    Resources::Clear();
}

// Large sizes are drawn from a few shared atlases baked a little larger: the letters must still
// stand as tall as their size asks, whichever atlas they come from.
TEST_F(UiPainterTest, LargeTextKeepsItsSizeBetweenBakedSizes) {
    Camera* cam = AddCamera({0, 0, -5}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    Text* text = Add<Text>(0, 0, 1, 1);
    text->text = "HH";
    text->alignment = TextAnchor::MiddleCenter;
    text->fontSize = 200;
    Render();
    const float tallest = float(LitRows());
    ASSERT_GT(tallest, 100) << "200 px letters are drawn";
    for (int size : {70, 90, 120, 150, 190}) {
        text->fontSize = size;
        Render();
        // Comparing against the 200 px height cancels the font's own proportions: at 90 px the
        // letters must light 0.45 of those rows, give or take 0.03.
        EXPECT_NEAR(float(LitRows()) / tallest, float(size) / 200.0f, 0.03f) << size << " px";
    }
}

// A large atlas no text has used for a while is freed; the text that comes back bakes it again.
TEST_F(UiPainterTest, LargeTextDrawsAgainAfterLongUnseen) {
    Camera* cam = AddCamera({0, 0, -5}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    Text* small = Add<Text>(0, 0, 1, 0.1f);
    small->text = "keeps the interface painted";
    small->fontSize = 8;
    // Blue keeps this line out of LitRows, which then measures the banner alone although both
    // texts are drawn.
    small->color = Color(0, 0, 1);
    Text* banner = Add<Text>(0, 0, 1, 1);
    banner->text = "GO";
    banner->fontSize = 150;
    banner->alignment = TextAnchor::MiddleCenter;
    Render();
    const int shown = LitRows();
    ASSERT_GT(shown, 60);
    banner->gameObject()->SetActive(false);
    // About 11.7 seconds of game time, in which only the small text is active.
    for (int i = 0; i < 700; ++i) engine->Frame(1 / 60.0f);
    Render();
    EXPECT_EQ(LitRows(), 0) << "the banner is hidden";
    banner->gameObject()->SetActive(true);
    Render();
    EXPECT_EQ(LitRows(), shown);
}
