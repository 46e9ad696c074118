#include "platform/detail/SceneFileLoader.h"
#include "platform/render/LODGroup.h"
#include "platform/render/RenderFixture.h"

namespace {
constexpr float kThresholds[] = {0.5f, 0.2f, 0.05f};
constexpr int kCulled = 3;

// The level follows the height on screen, nothing beyond the last; near a threshold the level
// chosen before holds until the height is well past it.
TEST(LODGroupChoice, LevelByScreenHeightWithHysteresis) {
    struct Case {
        float height;
        int previous;
        int level;
    };
    const Case cases[] = {
        {2.0f, -1, 0},       {0.5f, -1, 0},
        {0.49f, -1, 1},      {0.2f, -1, 1},
        {0.1f, -1, 2},       {0.049f, -1, kCulled},
        {0, -1, kCulled},    {0.47f, 0, 0},  // just below: stays fine
        {0.44f, 0, 1},                       // well below: coarser
        {0.52f, 1, 1},                       // just above: stays coarse
        {0.56f, 1, 0},       {0.048f, 2, 2},
        {0.04f, 2, kCulled}, {0.054f, kCulled, kCulled},
        {0.06f, kCulled, 2}, {0.01f, 0, kCulled},  // a jump far past several thresholds goes all the way
        {3.0f, kCulled, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LODGroup::ChooseLevel(kThresholds, c.height, c.previous, 0.1f), c.level)
            << "height " << c.height << " after level " << c.previous;
    const float never[] = {0.3f, 0};
    EXPECT_EQ(LODGroup::ChooseLevel(never, 0, 0, 0.1f), 1) << "a last threshold of 0 never culls";
    EXPECT_EQ(LODGroup::ChooseLevel({}, 1, -1, 0.1f), 0) << "no levels: nothing to choose";
}
}  // namespace

class LODGroupTest : public RenderFixture {
protected:
    /// A ball (many triangles) near, a cube (12) further, nothing beyond: as a content file writes it.
    GameObject* LoadBall() {
        const char* file = R"({"objects": [{"name": "Ball", "position": [0, 0, 0],
          "components": [{"type": "LODGroup", "fields": {"levels": ["Ball/Near", "Ball/Far"],
                                                          "screenHeights": [0.3, 0.05], "size": 2}}],
          "children": [
            {"name": "Near", "components": [{"type": "MeshFilter", "fields": {"meshName": "Sphere"}},
                                            {"type": "MeshRenderer"}]},
            {"name": "Far", "components": [{"type": "MeshFilter", "fields": {"meshName": "Cube"}},
                                           {"type": "MeshRenderer"}]}]}]})";
        auto roots = SceneFileLoader::Build(engine.get(), file, "ball.json");
        if (roots.size() != 1) return nullptr;
        engine->Activate(roots[0]);
        return roots[0];
    }
    int TrianglesFrom(Camera* cam, float distance) {
        cam->transform()->SetPosition({0, 0, -distance});
        Render();
        return renderer->stats().triangles;
    }
};

// A 2 m ball at 60 degrees: 0.3 of the view's height up to about 5.8 m, 0.05 up to about 35 m.
TEST_F(LODGroupTest, ContentFileLevelsDrawByDistanceAndCullBeyondTheLast) {
    GameObject* ball = LoadBall();
    ASSERT_NE(ball, nullptr);
    Camera* cam = AddCamera({0, 0, -4}, {0, 0, 0});
    const int near = TrianglesFrom(cam, 4);
    EXPECT_GT(near, 12) << "the ball near";
    EXPECT_EQ(TrianglesFrom(cam, 12), 12) << "the cube further";
    EXPECT_EQ(TrianglesFrom(cam, 60), 0) << "nothing far away";
    EXPECT_EQ(TrianglesFrom(cam, 4), near) << "the ball again on the way back";
    // Switched off, the group leaves its renderers alone: both levels draw.
    ball->GetComponent<LODGroup>()->SetEnabled(false);
    EXPECT_EQ(TrianglesFrom(cam, 60), near + 12);
}

// Each camera chooses for itself: an orthographic camera by its view's half height.
TEST_F(LODGroupTest, EveryCameraChoosesItsOwnLevel) {
    ASSERT_NE(LoadBall(), nullptr);
    Camera* far = AddCamera({0, 0, -12}, {0, 0, 0});
    Camera* map = AddCamera({0, 0, -3}, {0, 0, 0});
    map->gameObject()->tag = "Untagged";
    map->orthographic = true;
    map->orthographicSize = 100;  // the ball is 1 % of the view's height: culled
    map->rect = Vector4(0, 0, 0.3f, 0.3f);
    map->depth = 1;
    far->depth = 0;
    Render();
    EXPECT_EQ(renderer->stats().triangles, 12) << "the cube for the far camera, nothing on the map";
    map->orthographicSize = 2;  // half the view: the ball
    Render();
    EXPECT_GT(renderer->stats().triangles, 24);
}

// A group sized by its first level (a 1 m ball: the ball up to about 2.9 m) keeps its size when that level's
// mesh lives only in the renderer (its lists freed after upload) and the group links again, as after a pause.
TEST_F(LODGroupTest, AGroupLinkedAgainKeepsTheSizeOfAMeshTheRendererHoldsAlone) {
    GameObject* ball = LoadBall();
    ASSERT_NE(ball, nullptr);
    auto* group = ball->GetComponent<LODGroup>();
    group->size = 0;  // from the first level's bounds
    auto near = std::make_shared<Mesh>(*Primitives::Get("Sphere"));
    near->drawOnly = true;
    ball->transform()->Find("Near")->gameObject()->GetComponent<MeshFilter>()->mesh = near;
    group->Refresh();
    Camera* cam = AddCamera({0, 0, -2}, {0, 0, 0});
    const int shown = TrianglesFrom(cam, 2);
    ASSERT_GT(shown, 12);
    ASSERT_TRUE(near->listsReleased());
    ball->SetActive(false);
    ball->SetActive(true);
    EXPECT_EQ(TrianglesFrom(cam, 2), shown);
    EXPECT_EQ(TrianglesFrom(cam, 12), 12);
}
