#include <cstdio>
#include <set>

#include "bike/BikeModel.h"
#include "helpers/TestWorld.h"
#include "platform/Files.h"
#include "platform/PlayerPrefs.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/PartBatch.h"
#include "platform/render/RenderFixture.h"

namespace {
class BikeModelRenderTest : public GameRenderFixture {
protected:
    // A grey floor, a sun and one bike held still at the origin.
    GameObject* PlainSceneWithBike() {
        GameObject* sun = engine->CreateObject("Sun");
        sun->transform()->SetEulerAngles({45, -60, 0});
        sun->AddComponent<Light>();
        GameObject* floor =
            AddShape("Cube", {0, -0.5f, 0}, MakeMaterial({0.5f, 0.5f, 0.5f}, "Lit"), {20, 1, 20});
        floor->AddComponent<BoxCollider>();
        GameObject* original = Resources::LoadTemplate("bikes/Bike");
        if (!original) return nullptr;
        GameObject* bike = Instantiate(original, Vector3(0), Quat::Identity());
        if (auto* rb = bike->GetComponent<Rigidbody>()) rb->isKinematic = true;
        return bike;
    }

    /// Distinct colours (in steps of 1/8) inside a region given in screen fractions.
    int DistinctColours(float x0, float y0, float x1, float y1) const {
        std::set<int> seen;
        for (int y = int(y0 * height); y < int(y1 * height); ++y)
            for (int x = int(x0 * width); x < int(x1 * width); ++x) {
                const uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
                seen.insert((p[0] >> 5) << 6 | (p[1] >> 5) << 3 | (p[2] >> 5));
            }
        return int(seen.size());
    }
};
}  // namespace

TEST_F(BikeModelRenderTest, CloseUpsShowAPaintedBikeOfManyParts) {
    struct View {
        const char* name;
        Vector3 position, euler;
    };
    const View views[] = {
        {"side", {2.6f, 0.9f, 0}, {8, -90, 0}},
        {"front quarter", {1.6f, 1.3f, 1.9f}, {18, -140, 0}},
        {"chase", {0, 1.8f, -3.2f}, {14, 0, 0}},
    };
    ASSERT_NE(PlainSceneWithBike(), nullptr);
    Camera* cam = AddCamera(views[0].position, views[0].euler);
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.35f, 0.55f, 0.85f);
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        cam->transform()->SetPosition(v.position);
        cam->transform()->SetEulerAngles(v.euler);
        Render();
        // The middle of the view holds the bike: many colours, not the floor and sky alone.
        EXPECT_GE(DistinctColours(0.3f, 0.25f, 0.7f, 0.8f), 8);
        Rgb centre = Mean(0.4f, 0.35f, 0.6f, 0.65f);
        Rgb sky = Mean(0, 0, 0.05f, 0.05f);
        EXPECT_GT(std::abs(centre.r - sky.r) + std::abs(centre.g - sky.g) + std::abs(centre.b - sky.b), 0.1f);
    }
}

// Up close the bike and rider are drawn whole; down the road from their far forms, with a
// fraction of the triangles; coming back they are whole again.
TEST_F(BikeModelRenderTest, ANearBikeIsDrawnWholeAndAFarOneFromItsFarForm) {
    GameObject* bike = PlainSceneWithBike();
    ASSERT_NE(bike, nullptr);
    auto* batch = bike->GetComponentInChildren<PartBatch>();
    ASSERT_NE(batch, nullptr);
    Render();
    int own = 0;  // the bike's and the rider's parts, whole
    for (const PartBatch::Part& p : batch->parts())
        for (const auto& tris : p.mesh->submeshes) own += int(tris.size() / 3);
    ASSERT_GT(own, bike->GetComponentInChildren<BikeModel>()->TriangleCount());
    Camera* cam = AddCamera({0, 1.8f, -3.2f}, {14, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.35f, 0.55f, 0.85f);
    auto trianglesFrom = [&](float distance) {
        cam->transform()->SetPosition({0, 1.2f, -distance});
        cam->transform()->LookAt(Vector3(0, 0.7f, 0));
        Render();
        return int(renderer->stats().triangles) - 12;  // less the floor
    };
    EXPECT_EQ(trianglesFrom(3.2f), own) << "the chase view draws every part whole";
    const int mid = trianglesFrom(18), far = trianglesFrom(60);
    std::printf("bike and rider: %d triangles whole, %d mid, %d far\n", own, mid, far);
    EXPECT_GT(far, 0);
    EXPECT_LT(far, mid);
    EXPECT_LT(mid * 3, own * 2);
    EXPECT_LT(far * 2, own);
    cam->fieldOfView = 4;  // a long lens on the far bike: it fills the view again
    Render();
    EXPECT_EQ(int(renderer->stats().triangles) - 12, own) << "chosen by its height on the view";
    cam->fieldOfView = 60;
    EXPECT_EQ(trianglesFrom(60), far);
    EXPECT_EQ(trianglesFrom(5), own) << "whole again once near";
}
