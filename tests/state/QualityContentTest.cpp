// The shipped quality rows and camera templates, as the game loads them.
#include <gtest/gtest.h>

#include "cameras/CameraController.h"
#include "cameras/CameraMapFollower.h"
#include "cameras/FogCamera.h"
#include "cameras/FollowOffset.h"
#include "helpers/TestWorld.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/ShaderRole.h"
#include "platform/render/ShadowProjector.h"
#include "state/QualityData.h"
#include "state/QualityManager.h"
#include "state/ShadowActivator.h"

namespace {

class QualityContentTest : public WorldTest {
protected:
    // Runs before the WorldTest destructor. The instance pointers are static and outlive the test,
    // so they are reset here to keep the next test from finding this one's objects.
    ~QualityContentTest() override {
        Resources::Clear();
        QualityData::instance = nullptr;
        CameraController::instance = nullptr;
    }
    // Gives a live copy of a template, or null when there is none, so callers assert on the result
    // before using it. One log line while the template loads fails the test and is quoted; the
    // check comes before Instantiate, so lines logged by the copying do not count.
    GameObject* Load(const std::string& name) {
        LogCapture log;
        GameObject* t = Resources::LoadTemplate(name);
        EXPECT_TRUE(log.Lines().empty()) << name << ": " << (log.Lines().empty() ? "" : log.Lines()[0]);
        return t ? Instantiate(t) : nullptr;
    }
};

TEST_F(QualityContentTest, RowsGoFromLowToHighAndTheDefaultLevelExists) {
    GameObject* go = Load("QualityData");
    ASSERT_NE(go, nullptr);
    const auto& rows = go->GetComponent<QualityData>()->qualities;
    ASSERT_GE(rows.size(), 5u);  // index 3 is the stored default, 4 the wheel effects' fallback
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].qualityLevel, int(i));
        // Together with the check above this pins the table to exactly six rows: with five, the
        // last row has level 4 and fails; with seven, level 5 is above 4 but not last and fails.
        EXPECT_EQ(rows[i].qualityLevel > 4, i + 1 == rows.size()) << "post-processing only on the top row";
        // The first row has no lower neighbour, and i - 1 would wrap around because size_t is
        // unsigned.
        if (i == 0) continue;
        EXPECT_GT(rows[i].cameraDistance, rows[i - 1].cameraDistance);
        EXPECT_GE(rows[i].shadowQuality, rows[i - 1].shadowQuality);
        EXPECT_GT(rows[i].wheelEffect, rows[i - 1].wheelEffect);
        // As ints, false is 0 and true is 1, so once a row uses shadows no higher row may drop
        // them.
        EXPECT_GE(int(rows[i].useShadow), int(rows[i - 1].useShadow));
    }
    EXPECT_EQ(rows.front().wheelEffect, 0);
    EXPECT_FALSE(rows.front().useSkidmark);
    EXPECT_FALSE(rows.front().useShadow);
    EXPECT_TRUE(rows.back().useShadow);
}

TEST_F(QualityContentTest, RowsUseShadersTheRendererKnowsCheapestFirst) {
    GameObject* go = Load("QualityData");
    ASSERT_NE(go, nullptr);
    const auto& rows = go->GetComponent<QualityData>()->qualities;
    LogCapture log;
    // The roles returned here are ignored: the calls are made for the log line that an unknown
    // shader name causes, which is why the capture starts first.
    for (const QualityGame& q : rows)
        for (const std::string& shader : {q.mainShader, q.treeShader, q.grassShader, q.roadShader})
            ShaderRoleOf(shader);
    EXPECT_FALSE(log.Contains("unknown shader"));
    EXPECT_EQ(ShaderRoleOf(rows.front().mainShader), ShaderRole::Unlit);
    EXPECT_EQ(ShaderRoleOf(rows.back().mainShader), ShaderRole::Lit);
    EXPECT_EQ(ShaderRoleOf(rows.back().roadShader), ShaderRole::Road);
}

TEST_F(QualityContentTest, TheCameraRigCarriesItsCameraOnTheFirstChild) {
    GameObject* rig = Load("cameras/CameraRig");
    ASSERT_NE(rig, nullptr);
    auto* controller = rig->GetComponent<CameraController>();
    ASSERT_NE(controller, nullptr);
    Transform* first = rig->transform()->GetChild(0);
    ASSERT_NE(first, nullptr);
    // Compares addresses, so the pivot of the copied rig has to lead to the copy's own child and
    // not to an object of the template.
    EXPECT_EQ(controller->pivot.get(), first);
    EXPECT_EQ(first->gameObject()->tag, "MainCamera");
    EXPECT_NE(first->gameObject()->GetComponent<Camera>(), nullptr);
    EXPECT_NEAR(first->localPosition().y, controller->startPos.y, 1e-5f);
    EXPECT_NEAR(first->localEulerAngles().x, controller->startRot.x, 1e-3f);
}

TEST_F(QualityContentTest, TheMapCameraSeesTheMarkersAndTheGroundAtEveryLevel) {
    GameObject* map = Load("cameras/MapCamera");
    ASSERT_NE(map, nullptr);
    EXPECT_NE(map->GetComponent<CameraMapFollower>(), nullptr);
    EXPECT_NE(map->GetComponent<FogCamera>(), nullptr);
    auto* camera = map->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->orthographic);
    EXPECT_GT(camera->depth, 0);  // drawn over the chase camera's image
    // Serves as the distance down to the ground, taking the ground at y = 0. Being above 220, it
    // also demands more than 220 of view from the lowest quality row, so raising the camera may
    // mean raising cameraDistance there.
    const float height = map->transform()->position().y;
    EXPECT_GT(height, 220);  // the highest map marker
    GameObject* rows = Load("QualityData");
    ASSERT_NE(rows, nullptr);
    // Every level's view distance reaches from the map camera down to the ground.
    for (const QualityGame& q : rows->GetComponent<QualityData>()->qualities)
        EXPECT_GT(q.cameraDistance, height);
}

TEST_F(QualityContentTest, TheShadowFollowsItsRiderAndSwitchesOffFarAway) {
    GameObject* shadow = Load("cameras/Shadow");
    ASSERT_NE(shadow, nullptr);
    EXPECT_NE(shadow->GetComponent<ShadowProjector>(), nullptr);
    EXPECT_NE(shadow->GetComponent<FollowOffset>(), nullptr);
    auto* activator = shadow->GetComponent<ShadowActivator>();
    ASSERT_NE(activator, nullptr);
    EXPECT_FLOAT_EQ(activator->maximumDistance, 50);
}

}  // namespace

namespace {

class QualityContentApplyTest : public QualityContentTest {
protected:
    // Runs ahead of the base destructor, so the manager is forgotten before the resources and
    // quality rows it works with.
    ~QualityContentApplyTest() override { QualityManager::instance = nullptr; }
};

TEST_F(QualityContentApplyTest, EveryLevelFindsAllItsGearAndSceneMaterialsAndTextures) {
    // No scene rows are set up here, so the manager falls back on the shipped QualityData
    // template; the checks below stop the test before the loop reads a missing or empty table.
    QualityManager* manager = QualityManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->qualityData(), nullptr);
    ASSERT_FALSE(manager->qualityData()->stuffQualities.empty());
    const size_t levels = manager->qualityData()->qualities.size();
    for (size_t level = 0; level < levels; ++level) {
        SCOPED_TRACE(level);
        // A fresh capture per level keeps a missing material or texture tied to the level named by
        // SCOPED_TRACE.
        LogCapture log;
        manager->ForceUpdateQuality(int(level));
        // Lines about the materials' own start-up textures are the material files' business.
        for (const std::string& line : log.Lines())
            EXPECT_EQ(line.find("missing"), std::string::npos) << line;
    }
    // Materials are shared, so after the loop this one still carries what the last level gave it;
    // hence the comparison with the last row.
    auto road = Resources::Load<Material>("Road");
    ASSERT_TRUE(road);
    EXPECT_EQ(road->shader, manager->qualityData()->qualities.back().roadShader);
    auto suit = Resources::Load<Material>("Clothes/Clothe");
    ASSERT_TRUE(suit);
    ASSERT_NE(suit->GetTexture("_BumpMap"), nullptr);
    EXPECT_NE(suit->GetTexture("_BumpMap")->path.find("Bump"), std::string::npos);
}

}  // namespace
