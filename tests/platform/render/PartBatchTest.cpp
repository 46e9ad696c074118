#include <array>
#include <cmath>

#include "platform/render/PartBatch.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/ShadowProjector.h"

namespace {
// A root with four parts in two materials: a scaled and turned box, a sphere on a moving arm, a
// capsule, and a box two levels down, each lit so that wrong normals would show.
class PartBatchTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        GameObject* sun = engine->CreateObject("Sun");
        sun->transform()->SetEulerAngles({40, 30, 0});
        sun->AddComponent<Light>();
        Camera* cam = AddCamera({0, 1, -6}, {0, 0, 0});
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color(0.1f, 0.1f, 0.4f);
        root = engine->CreateObject("Root");
        red = MakeMaterial({0.9f, 0.15f, 0.1f}, "Lit");
        green = MakeMaterial({0.1f, 0.8f, 0.2f}, "Lit");
        box = Part("Box", "Cube", {-1.6f, 1, 0}, red, root->transform());
        box->transform()->SetLocalScale({0.6f, 1.4f, 0.8f});
        box->transform()->SetEulerAngles({20, 35, 10});
        arm = engine->CreateObject("Arm");
        arm->transform()->SetParent(root->transform(), false);
        arm->transform()->SetLocalPosition({0.2f, 1, 0});
        sphere = Part("Sphere", "Sphere", {0, 0, 0}, green, arm->transform());
        Part("Capsule", "Capsule", {1.6f, 1, 0}, red, root->transform())
            ->transform()
            ->SetLocalScale({0.5f, 0.5f, 0.5f});
        GameObject* deep = Part("Deep", "Cube", {0, -0.8f, 0}, green, sphere->transform());
        deep->transform()->SetLocalScale({2.5f, 0.2f, 0.4f});
    }

    GameObject* Part(const char* name, const char* shape, const Vector3& local, MaterialPtr m,
                     Transform* parent) {
        GameObject* go = AddShape(shape, Vector3(0), std::move(m));
        go->name = name;
        go->transform()->SetParent(parent, false);
        go->transform()->SetLocalPosition(local);
        return go;
    }

    // The largest difference of any colour channel between two frames, and the share of pixels
    // that differ by more than a few steps.
    static std::pair<int, float> Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int worst = 0, off = 0;
        for (size_t i = 0; i + 3 < a.size(); i += 4) {
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a[i + c]) - int(b[i + c])));
            worst = std::max(worst, d);
            off += d > 6;
        }
        return {worst, float(off) / float(a.size() / 4)};
    }

    // Triangles of each level of the batch's forms: the parts' meshes, then their far forms.
    std::array<size_t, 3> FormTriangles() const {
        std::array<size_t, 3> forms{};
        for (MeshFilter* f : root->GetComponentsInChildren<MeshFilter>()) {
            const Mesh* form = f->mesh.get();
            for (size_t& n : forms) {
                n += form->triangles().size() / 3;
                if (form->farForm) form = form->farForm.get();
            }
        }
        return forms;
    }

    // The triangles of a frame seen from `z` metres along the view's axis.
    size_t TrianglesFrom(float z) {
        Camera::main()->transform()->SetPosition({0, 1, z});
        Render();
        return size_t(renderer->stats().triangles);
    }

    // A projector 5 m above the origin, looking down, casts the parts' shadow.
    void CastShadowFromAbove() { AddProjectorAbove(root->transform(), 5, 3.0f)->opacity = 0.8f; }

    GameObject *root = nullptr, *box = nullptr, *arm = nullptr, *sphere = nullptr;
    MaterialPtr red, green;
};
}  // namespace

TEST_F(PartBatchTest, DrawsThePartsAsTheyLookOnTheirOwnInOneDrawPerMaterial) {
    Render();
    const std::vector<uint8_t> alone = pixels;
    const int aloneDraws = renderer->stats().drawCalls;
    root->AddComponent<PartBatch>();
    Render();
    EXPECT_EQ(renderer->stats().drawCalls, aloneDraws - 2) << "four parts in two materials: two draws";
    auto [worst, share] = Difference(alone, pixels);
    EXPECT_LT(share, 0.002f) << "worst channel difference " << worst;
    // The arm turns: the sphere and the box below it move with it, as on their own.
    arm->transform()->SetLocalEulerAngles({0, 0, 50});
    Render();
    const std::vector<uint8_t> turnedBatched = pixels;
    root->GetComponent<PartBatch>()->SetEnabled(false);
    Render();
    EXPECT_EQ(renderer->stats().drawCalls, aloneDraws) << "a disabled batch leaves its parts to draw alone";
    std::tie(worst, share) = Difference(turnedBatched, pixels);
    EXPECT_LT(share, 0.002f) << "worst channel difference " << worst;
}

TEST_F(PartBatchTest, HiddenSwappedAndAddedPartsShowOnTheNextFrame) {
    root->AddComponent<PartBatch>();
    Render();
    const Rgb boxBefore = Mean(0.28f, 0.45f, 0.34f, 0.52f);
    ASSERT_GT(boxBefore.r, boxBefore.g + 0.2f) << "the red box at the left";
    struct Change {
        const char* what;
        std::function<void()> apply;
        std::function<bool(const Rgb&)> boxLooks;
    };
    const Change changes[] = {
        {"box hidden", [&] { box->SetActive(false); }, [](const Rgb& c) { return c.b > c.r; }},
        {"box shown", [&] { box->SetActive(true); }, [](const Rgb& c) { return c.r > c.g + 0.2f; }},
        {"box's renderer off", [&] { box->GetComponent<MeshRenderer>()->SetEnabled(false); },
         [](const Rgb& c) { return c.b > c.r; }},
        {"box's renderer on", [&] { box->GetComponent<MeshRenderer>()->SetEnabled(true); },
         [](const Rgb& c) { return c.r > c.g + 0.2f; }},
        // New gear: the part wears another material.
        {"box re-dressed", [&] { box->GetComponent<MeshRenderer>()->materials[0].Set(green); },
         [](const Rgb& c) { return c.g > c.r + 0.2f; }},
        {"box's mesh swapped for a thin one",
         [&] { box->GetComponent<MeshFilter>()->mesh = Primitives::Get("Capsule"); },
         [](const Rgb& c) { return c.g > c.r + 0.2f || c.b > c.r; }},
        {"box destroyed", [&] { engine->DestroyImmediate(box); },
         [](const Rgb& c) { return c.b > c.r && c.b > c.g; }},
        {"a new part where the box was",
         [&] {
             Part("New", "Cube", {-1.6f, 1, 0}, red, root->transform());
         },
         [](const Rgb& c) { return c.r > c.g + 0.2f; }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        Render();
        const Rgb now = Mean(0.28f, 0.45f, 0.34f, 0.52f);
        EXPECT_TRUE(c.boxLooks(now)) << now.r << " " << now.g << " " << now.b;
        EXPECT_LE(renderer->stats().drawCalls, 3) << "still batched";
    }
}

TEST_F(PartBatchTest, TintedPartsAndLayersOutsideTheMaskAreLeftOut) {
    root->AddComponent<PartBatch>();
    Render();
    const Rgb plain = Mean(0.28f, 0.45f, 0.34f, 0.52f);
    box->GetComponent<MeshRenderer>()->tint = Color(0.3f, 1, 1);
    Render();
    const Rgb tinted = Mean(0.28f, 0.45f, 0.34f, 0.52f);
    EXPECT_LT(tinted.r, plain.r * 0.5f) << "a tinted part is drawn on its own with its tint";
    box->GetComponent<MeshRenderer>()->tint = Color::white();
    box->layer = 5;
    Camera* cam = Camera::main();
    cam->cullingMask = ~(1 << 5);
    Render();
    const Rgb masked = Mean(0.28f, 0.45f, 0.34f, 0.52f);
    EXPECT_TRUE(masked.b > masked.r) << "a part on a layer the camera leaves out is not drawn";
    EXPECT_GT(Mean(0.48f, 0.45f, 0.55f, 0.52f).g, 0.3f) << "the others are";
}

TEST_F(PartBatchTest, CastsTheDropShadowOfItsParts) {
    root->AddComponent<PartBatch>();
    root->transform()->SetPosition({0, 1.5f, 0});
    AddShape("Plane", {0, 0, 0}, MakeMaterial({0.8f, 0.8f, 0.8f}), Vector3(5, 1, 5));
    CastShadowFromAbove();
    Camera* cam = Camera::main();
    cam->transform()->SetPosition({0, 6, -6});
    cam->transform()->SetEulerAngles({45, 0, 0});  // looks at the origin, below the parts
    Render();
    const float shaded = Mean(0.485f, 0.485f, 0.515f, 0.515f).r;
    const float lit = Mean(0.05f, 0.485f, 0.15f, 0.515f).r;
    EXPECT_LT(shaded, lit - 0.2f);
    EXPECT_EQ(renderer->stats().drawCalls, 2 + 1 + 1 + 1)
        << "two materials, the ground, one silhouette, one decal";
}

// The silhouette is drawn from the first far form, or from the batch's form in the view that
// casts it once that is coarser: a far rider's shadow is a few pixels on screen.
TEST_F(PartBatchTest, ItsShadowIsNeverFinerThanTheBatchAsTheViewSeesIt) {
    root->AddComponent<PartBatch>();
    const std::array<size_t, 3> forms = FormTriangles();
    CastShadowFromAbove();
    EXPECT_EQ(TrianglesFrom(-6), forms[0] + forms[1]) << "near: whole, its shadow from the first far form";
    EXPECT_EQ(TrianglesFrom(-35), forms[1] + forms[1]);
    EXPECT_EQ(TrianglesFrom(-200), forms[2] + forms[2]) << "far: both from the coarsest";
    EXPECT_EQ(TrianglesFrom(-6), forms[0] + forms[1]) << "and back once near";
}

TEST_F(PartBatchTest, MergedMeshLivesInTheRenderersCopyAndReadsBackWhole) {
    auto* batch = root->AddComponent<PartBatch>();
    Render();
    const std::vector<uint8_t> first = pixels;
    const MeshPtr merged = batch->mesh();
    ASSERT_TRUE(merged);
    EXPECT_TRUE(merged->listsReleased());
    EXPECT_TRUE(merged->vertices.empty()) << "nothing reads the merged lists once they are uploaded";
    const Bounds kept = merged->bounds();
    EXPECT_GT(kept.size().x, 0.5f) << "the bounds (of the parts in their own frames) outlive the lists";
    Render();
    EXPECT_EQ(Difference(first, pixels).first, 0) << "drawn from the renderer's copy as before";

    size_t partVertices = 0, partIndices = 0;
    for (MeshFilter* f : root->GetComponentsInChildren<MeshFilter>()) {
        partVertices += f->mesh->vertices.size();
        for (const auto& tris : f->mesh->submeshes) partIndices += tris.size();
    }
    ASSERT_TRUE(merged->RestoreLists());
    EXPECT_FALSE(merged->listsReleased());
    EXPECT_EQ(merged->vertices.size(), partVertices);
    EXPECT_EQ(merged->normals.size(), partVertices);
    EXPECT_EQ(merged->partIndex.size(), partVertices);
    size_t indices = 0;
    for (const auto& tris : merged->submeshes) indices += tris.size();
    EXPECT_EQ(indices, partIndices);
    EXPECT_EQ(merged->submeshes.size(), 2u) << "one sub-mesh a material";
    for (uint32_t i : merged->submeshes[1]) ASSERT_LT(i, partVertices);
    const Bounds read = merged->bounds();
    EXPECT_EQ(read.min, kept.min);
    EXPECT_EQ(read.max, kept.max);
    Render();
    EXPECT_EQ(Difference(first, pixels).first, 0);
}

// Far from the camera the batch draws its parts' far forms (the sphere and capsule have two, the
// boxes are drawn as they are), near it draws them whole; its drop shadow is the first far form.
TEST_F(PartBatchTest, FarAwayItDrawsThePartsFarForms) {
    auto* batch = root->AddComponent<PartBatch>();
    const std::array<size_t, 3> forms = FormTriangles();
    ASSERT_LT(forms[1], forms[0]);
    ASSERT_LT(forms[2], forms[1]);
    EXPECT_EQ(TrianglesFrom(-6), forms[0]);
    EXPECT_EQ(TrianglesFrom(-35), forms[1]);
    EXPECT_EQ(TrianglesFrom(-200), forms[2]);
    EXPECT_EQ(TrianglesFrom(-6), forms[0]) << "whole again once near";
    ASSERT_TRUE(batch->shadowMesh());
    EXPECT_EQ(batch->shadowMesh(), batch->MeshOfLevel(1));
    EXPECT_NE(batch->MeshOfLevel(1), batch->mesh());
    EXPECT_EQ(batch->MeshOfLevel(7), batch->MeshOfLevel(2)) << "the coarsest there is";
}
