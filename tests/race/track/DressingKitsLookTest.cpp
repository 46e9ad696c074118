// The shipped dressing and prop kits up close: lettering reads left to right from outside on every
// side of a lettered part (boards and vans), the props cost no more than the plain shapes they
// stand in for, and the kits drawn one by one in a bare scene as a player passing them sees them (1280 x 720,
// software GL; pictures kept in $MX_RENDER_SHOTS, else in frontend-shots/).
#include <gtest/gtest.h>

#include <string>

#include "frontend/ScreenShots.h"
#include "race/track/DressingMeshes.h"
#include "race/track/TrackDressing.h"

namespace {
bool Lettered(const DressingKit& kit) {
    return kit.name.rfind("Board", 0) == 0 || kit.name.rfind("Van", 0) == 0;
}

/// Which way the picture's u runs across a triangle, in the kit's space.
Vector3 UDirection(const Mesh& m, uint32_t i0, uint32_t i1, uint32_t i2) {
    const Vector3 e1 = m.vertices[i1] - m.vertices[i0], e2 = m.vertices[i2] - m.vertices[i0];
    const Vector2 d1 = m.uv[i1] - m.uv[i0], d2 = m.uv[i2] - m.uv[i0];
    const float det = d1.x * d2.y - d2.x * d1.y;
    return (e1 * d2.y - e2 * d1.y) / det;
}
}  // namespace

TEST(ShippedDressingKits, LetteringReadsLeftToRightFromOutsideOnEverySide) {
    const DressingKits kits = DressingKits::Load();
    int sides = 0;
    for (const DressingKit& kit : kits.kits) {
        if (!Lettered(kit)) continue;
        DressingKit livery{kit.name, kit.tier, {}, {kit.parts.front()}};  // the lettered part
        const MeshPtr mesh = DressingMeshes::KitMesh(livery);
        const auto& tris = mesh->triangles();
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            const Vector3 outward = mesh->normals[tris[t]];
            if (std::fabs(outward.y) > 0.5f) continue;  // top and bottom: no reading direction
            // Facing the side from outside, with y up, its right hand points this way.
            const Vector3 right = Vec3::Cross(Vec3::up, -outward);
            EXPECT_GT(Vec3::Dot(UDirection(*mesh, tris[t], tris[t + 1], tris[t + 2]), right), 0)
                << kit.name << " reads backwards on its side facing " << outward.x << ", " << outward.z;
            ++sides;
        }
    }
    EXPECT_GE(sides, 8 * 4 * 2 + 3 * 4 * 2);  // eight boards and three vans, four sides of two triangles
}

namespace {
class DressingKitLook : public ScreenShotTest {
protected:
    void SetUp() override {
        ScreenShotTest::SetUp();
        kits = DressingKits::Load();
        for (DressingKit& k : DressingKits::Load("resources/props/PropKits.json").kits)
            kits.kits.push_back(k);
        RenderSettings::ambientLight = Color(0.55f, 0.55f, 0.6f, 1);
        GameObject* sun = engine->CreateObject("Sun");
        sun->transform()->SetEulerAngles(Vector3(40, -30, 0));
        sun->AddComponent<Light>()->type = LightType::Directional;
        AddShape("Plane", Vector3(0, 0, 0), MakeMaterial(Color(0.35f, 0.5f, 0.25f, 1), "VertexLit"),
                 Vector3(4));
    }
    /// The kit at the origin, as one mesh on the dressing's atlas.
    GameObject* Place(const std::string& name, float yaw = 0) {
        const DressingKit* kit = kits.Find(name);
        EXPECT_NE(kit, nullptr) << name;
        if (!kit) return nullptr;
        GameObject* go = engine->CreateObject(name);
        go->transform()->SetEulerAngles(Vector3(0, yaw, 0));
        go->AddComponent<MeshFilter>()->mesh = DressingMeshes::KitMesh(*kit);
        go->AddComponent<MeshRenderer>()->SetMaterial(kit->parts.front().cards ? "DressingCards"
                                                                               : "Dressing");
        return go;
    }
    /// A camera `distance` metres out along `direction`, at eye height, looking back at the kit.
    void LookFrom(const Vector3& direction, float distance, float height = 1.6f, float aimHeight = 1.2f) {
        if (camera) camera->gameObject()->SetActive(false);
        camera = AddCamera(direction * distance + Vector3(0, height, 0), Vec3::zero);
        camera->transform()->SetRotation(
            Quat::LookRotation(Vector3(0, aimHeight - height, 0) - direction * distance, Vec3::up));
    }
    DressingKits kits;
    Camera* camera = nullptr;
};
}  // namespace

TEST_F(DressingKitLook, AVanFromTheRoadAndFromThePits) {
    ASSERT_NE(Place("VanWhite"), nullptr);
    const struct {
        const char* shot;
        Vector3 from;
    } views[] = {
        {"kit-van-road-side", {0, 0, 1}}, {"kit-van-pit-side", {0, 0, -1}}, {"kit-van-rear", {-1, 0, 0.35f}}};
    for (const auto& v : views) {
        LookFrom(Vec3::Normalize(v.from), 8);
        Shot(v.shot);
        // The white body fills the middle of the picture, its stripe red.
        EXPECT_GT(Brightness(0.46f, 0.56f, 0.54f, 0.59f), 0.35f) << v.shot;
    }
    const Rgb stripe = Mean(0.6f, 0.515f, 0.64f, 0.545f);  // the rear view: the stripe round the back
    EXPECT_GT(stripe.r, stripe.g + 0.2f);
}

TEST(ShippedPropKits, ATreeAndAPhotographerAreOneMeshOfFewTriangles) {
    const DressingKits kits = DressingKits::Load("resources/props/PropKits.json");
    const struct {
        const char* kit;
        size_t plainTriangles;  // of the shapes the kit stands in for, in two draws for the tree
    } props[] = {{"TreeConifer", Primitives::Get("Cylinder")->triangles().size() / 3 +
                                     Primitives::Get("Sphere")->triangles().size() / 3},
                 {"Photographer", 3 * Primitives::Get("Cube")->triangles().size() / 3}};
    for (const auto& p : props) {
        const DressingKit* kit = kits.Find(p.kit);
        ASSERT_NE(kit, nullptr) << p.kit;
        const size_t triangles = DressingMeshes::KitMesh(*kit)->triangles().size() / 3;
        EXPECT_GT(triangles, 0u) << p.kit;
        EXPECT_LE(triangles, p.plainTriangles) << p.kit;
    }
}

TEST_F(DressingKitLook, AFirAndAPhotographer) {
    GameObject* fir = Place("TreeConifer");
    ASSERT_NE(fir, nullptr);
    fir->transform()->SetPosition(Vector3(-1.5f, 0, -3));
    ASSERT_NE(Place("Photographer", 25), nullptr);  // camera up, toward us
    LookFrom(Vec3::Normalize(Vector3(0.15f, 0, 1)), 5, 1.7f, 2.2f);
    Shot("kit-fir-photographer");
    const Rgb needles = Mean(0.52f, 0.32f, 0.6f, 0.36f);  // the fir's middle cone
    EXPECT_GT(needles.g, needles.r + 0.05f);
    EXPECT_GT(needles.g, needles.b);
}
