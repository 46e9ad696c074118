/*
 * Runs QualityManager against the small content folder and numbered levels of QualityTest. On
 * being added, the manager takes the rider's gear from Suit.json or the scene; SetQuality then
 * picks a QualityData row and writes its shaders and the gear's textures into shared materials,
 * which the tests load by name to see the result. Without TrackProperties a level stops at
 * materials and the engine level; TrackQualityTest adds a track, so fog, cameras, post-processing
 * and shadows follow too. Rows and files must be in place before the manager is added or a level
 * is set.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/PostProcessLayer.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/ShadowProjector.h"
#include "state/QualityManager.h"
#include "state/QualityTestFixture.h"

namespace {

// Each entry must equal folder plus material in WriteGear letter for letter, since Mat looks the
// material up by this name.
const char* const kGearMaterials[] = {"Clothes/Clothe", "Helmets/Helmet", "Gloves/Glove",
                                      "Bikes/Bike",     "Boots/Boot",     "Glasses/Glasess"};

// The parser throws on malformed text, so a damaged file fails the test by itself. Comparing the
// parsed objects ignores member order and spacing.
nlohmann::json ReadJson(const std::string& path) { return nlohmann::json::parse(Files::ReadAllText(path)); }

// ---- "Suit.json" ----------------------------------------------------------------------------

TEST_F(QualityTest, FirstRunWritesTheScenesGearToSuitJson) {
    ASSERT_FALSE(Files::Exists(QualityManager::SuitPath()));
    const std::string scene =
        R"({"objects": [{"name": "QualityManager", "components": [{"type": "QualityManager",
        "fields": {"riderQuality": {"clothe": "suit_blue_flame", "helmet": "helmet_shark", "glove": "glove_grip",
                   "bike": "bike_red_comet", "boots": "boots_trail", "glasses": "goggles_amber"}}}]}]})";
    // The gear in this scene differs from the RiderQualty defaults, so the saved file shows
    // whether the scene's fields were in place before the manager wrote it.
    auto roots = Resources::BuildObjects(&engine, scene, "quality.json");
    ASSERT_EQ(roots.size(), 1u);
    engine.Activate(roots[0]);

    ASSERT_TRUE(Files::Exists(QualityManager::SuitPath()));
    const nlohmann::json saved = ReadJson(QualityManager::SuitPath());
    const nlohmann::json expected = {{"clothe", "suit_blue_flame"}, {"helmet", "helmet_shark"},
                                     {"glove", "glove_grip"},       {"bike", "bike_red_comet"},
                                     {"boots", "boots_trail"},      {"glasses", "goggles_amber"}};
    EXPECT_EQ(saved, expected);  // six members, no material names
}

TEST_F(QualityTest, ASavedLookReplacesTheScenesGear) {
    Files::WriteAllText(QualityManager::SuitPath(),
                        R"({"clothe": "suit_midnight", "helmet": "helmet_skull"})");
    QualityManager* manager = AddManager();
    EXPECT_EQ(manager->riderQuality.clothe, "suit_midnight");
    EXPECT_EQ(manager->riderQuality.helmet, "helmet_skull");
    EXPECT_EQ(manager->riderQuality.glove, RiderQualty().glove);  // not in the file: the scene's
}

TEST_F(QualityTest, AnUnreadableSuitJsonIsKeptAsideAndTheScenesGearIsUsed) {
    // The text ends inside a string, so it cannot be parsed and not even the half-read clothe name
    // may be used.
    const std::string broken = R"({"clothe": "suit_mid)";
    Files::WriteAllText(QualityManager::SuitPath(), broken);
    // Has to exist before AddManager, because Suit.json is read while the component is being
    // added.
    LogCapture log;
    QualityManager* manager = AddManager();
    EXPECT_TRUE(log.Contains("Suit.json"));
    EXPECT_EQ(manager->riderQuality.clothe, RiderQualty().clothe);
    // The player's damaged text survives unchanged in the second file, while Suit.json itself is
    // rewritten as valid JSON holding the default gear.
    EXPECT_EQ(Files::ReadAllText(QualityManager::CorruptSuitPath()), broken);
    EXPECT_EQ(ReadJson(QualityManager::SuitPath())["clothe"], RiderQualty().clothe);
}

TEST_F(QualityTest, SaveWritesTheLookOnTheRider) {
    QualityManager* manager = AddManager();
    manager->riderQuality.helmet = "helmet_chrome";
    manager->Save();
    EXPECT_EQ(ReadJson(QualityManager::SuitPath())["helmet"], "helmet_chrome");
    // A change in memory without Save; Load must drop it and bring back the name on disk.
    manager->riderQuality.helmet = "something else";
    manager->Load();
    EXPECT_EQ(manager->riderQuality.helmet, "helmet_chrome");
}

// ---- the manager itself ---------------------------------------------------------------------

TEST_F(QualityTest, InstanceMakesAManagerOnceAndLaterCopiesGo) {
    QualityManager* first = QualityManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name, "StaticData");
    EXPECT_TRUE(first->gameObject()->dontDestroyOnLoad());
    EXPECT_EQ(QualityManager::Instance(), first);

    GameObject* second = GameObject::Create("Second");
    second->AddComponent<QualityManager>();
    // A frame passes before the lookup so that the duplicate can go. Its whole object has to
    // disappear, not just the component, and the static instance must still be the first manager.
    Frames(1);
    EXPECT_EQ(engine.FindByName("Second"), nullptr);
    EXPECT_EQ(QualityManager::instance.get(), first);
}

// ---- applying levels ------------------------------------------------------------------------

TEST_F(QualityTest, ApplyingALevelReshadesGearAndSceneMaterials) {
    QualityData* data = AddLevels();
    // After material, texture and normal map the three flags mean tree, grass and road. A row with
    // none set, like Rock, gets the main shader; Bush sets all three to show which one is tested
    // first.
    const StuffQuality stuff[] = {{"Road", "Track/road", "Track/road_n", false, false, true},
                                  {"Pine", "Track/pine", "", true, false, false},
                                  {"Meadow", "Track/grass", "", false, true, false},
                                  {"Rock", "Track/rock", "", false, false, false},
                                  {"Bush", "Track/pine", "", true, true, true}};
    for (const StuffQuality& s : stuff) {
        data->stuffQualities.push_back(s);
        // Every material gets a _BumpMap slot, so the empty path expected for Rock further down
        // comes from its row naming no normal map and not from a missing slot.
        WriteMaterial(s.matName, true);
        WritePng(s.texureName + ".png");
    }
    WritePng("Track/road_n.png");
    // Added after the rows so that it finds them in the scene instead of turning to the template.
    QualityManager* manager = AddManager();

    manager->SetQuality(1);
    for (const char* gear : kGearMaterials) EXPECT_EQ(Mat(gear)->shader, "Main1") << gear;
    // The path is the gear folder, the name from riderQuality and ".png". No Suit.json exists
    // here, so the names are the defaults for which WriteGear made textures.
    EXPECT_EQ(TexturePath(Mat("Clothes/Clothe"), "_MainTex"), "Clothes/suit_starter_suit.png");
    EXPECT_EQ(TexturePath(Mat("Clothes/Clothe"), "_BumpMap"), "Clothes/Bump.png");
    EXPECT_EQ(TexturePath(Mat("Bikes/Bike"), "_MainTex"), "Bikes/bike_rookie_125.png");
    EXPECT_EQ(Mat("Road")->shader, "Road1");
    EXPECT_EQ(Mat("Pine")->shader, "Tree1");
    EXPECT_EQ(Mat("Meadow")->shader, "Grass1");
    EXPECT_EQ(Mat("Rock")->shader, "Main1");
    EXPECT_EQ(Mat("Bush")->shader, "Tree1");  // the first flag wins
    EXPECT_EQ(TexturePath(Mat("Road"), "_MainTex"), "Track/road.png");
    EXPECT_EQ(TexturePath(Mat("Road"), "_BumpMap"), "Track/road_n.png");
    EXPECT_EQ(TexturePath(Mat("Rock"), "_BumpMap"), "");  // no normal map named
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(manager->lastIndex, 1);
}

TEST_F(QualityTest, TheSameLevelTwiceAppliesOnceAndForcingAppliesAgain) {
    AddLevels();
    QualityManager* manager = AddManager();
    manager->SetQuality(2);
    ASSERT_EQ(Mat("Helmets/Helmet")->shader, "Main2");

    // A name no level uses: if it is still there after the second SetQuality(2), the material was
    // not touched again; once forced, it gives way to Main2.
    Mat("Helmets/Helmet")->shader = "Marker";
    manager->SetQuality(2);
    EXPECT_EQ(Mat("Helmets/Helmet")->shader, "Marker");

    manager->ForceUpdateQuality(2);
    EXPECT_EQ(Mat("Helmets/Helmet")->shader, "Main2");

    manager->SetQuality(3);
    EXPECT_EQ(Mat("Helmets/Helmet")->shader, "Main3");
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
}

TEST_F(QualityTest, InTheMenuALevelChangesOnlyMaterialsAndTheEngineLevel) {
    AddLevels();
    GameObject* cameraObject = GameObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    // Neither 1000 nor the fog below is what level 1 would set, so finding both unchanged proves
    // that the level left them alone.
    camera->farClipPlane = 1000;
    RenderSettings::fog = true;
    QualityManager* manager = AddManager();
    ASSERT_EQ(TrackProperties::instance.get(), nullptr);

    manager->SetQuality(1);  // a level without fog, 200 m of view
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 1000);
    EXPECT_EQ(Mat("Gloves/Glove")->shader, "Main1");
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
}

TEST_F(QualityTest, WheelEffectsAskingFirstGetLevelFour) {
    AddLevels();
    QualityManager* manager = AddManager();
    // No level has been set yet, so the question itself makes the manager settle on row 4: a wheel
    // effect of 10 * 4 = 40, with skid marks on. Reading also moves lastIndex, so lastIndex alone
    // cannot tell that a level was applied.
    EXPECT_EQ(manager->GetMaxWheelEffect(), Level(4).wheelEffect);
    EXPECT_EQ(manager->IsUseSkidMark(), Level(4).useSkidmark);
    EXPECT_EQ(manager->lastIndex, 4);

    // Level 4 was only read, never applied: choosing it still applies it.
    manager->SetQuality(4);
    EXPECT_EQ(Mat("Boots/Boot")->shader, "Main4");

    manager->SetQuality(0);
    EXPECT_EQ(manager->GetMaxWheelEffect(), 0);
    EXPECT_FALSE(manager->IsUseSkidMark());
}

TEST_F(QualityTest, TheCurrentShaderIsThatOfTheStoredLevel) {
    AddLevels();
    QualityManager* manager = AddManager();
    // The stored level and the applied one are set apart on purpose: 1 is stored, 4 is applied,
    // and GetCurrentShader answers with row 1.
    StaticData::SetQuality(1);
    manager->ForceUpdateQuality(4);
    EXPECT_EQ(manager->GetCurrentShader(), "Main1");
    PlayerPrefs::DeleteKey("quality");
    EXPECT_EQ(manager->GetCurrentShader(), "Main3");  // the stored default
}

TEST_F(QualityTest, MissingSceneMaterialsAndTexturesAreNamedAndTheRestStillApply) {
    QualityData* data = AddLevels();
    WriteMaterial("Rock", false);
    WriteMaterial("Sand", false);
    WritePng("Track/sand.png");
    // Gone has no material, Rock has a material but no texture, and Sand has both. Sand stands
    // last, so its new shader and texture show that the walk goes on after either failure.
    data->stuffQualities = {{"Gone", "Track/gone", "", false, false, false},
                            {"Rock", "Track/no_such_texture", "", false, false, false},
                            {"Sand", "Track/sand", "", false, false, false}};
    QualityManager* manager = AddManager();
    LogCapture log;
    manager->SetQuality(2);
    EXPECT_TRUE(log.Contains("Gone"));
    EXPECT_TRUE(log.Contains("Track/no_such_texture"));
    EXPECT_EQ(Mat("Rock")->shader, "Main2");  // re-shaded all the same
    EXPECT_EQ(Mat("Sand")->shader, "Main2");
    EXPECT_EQ(TexturePath(Mat("Sand"), "_MainTex"), "Track/sand.png");
}

TEST_F(QualityTest, ALevelBeyondTheTableUsesTheNearestRow) {
    // Five rows have the indices 0 to 4, so 9 is brought down to 4 and -3 up to 0. lastIndex keeps
    // the corrected index, not the requested one.
    AddLevels(5);
    QualityManager* manager = AddManager();
    LogCapture log;
    manager->SetQuality(9);
    EXPECT_TRUE(log.Contains("quality level 9"));
    EXPECT_EQ(manager->lastIndex, 4);
    EXPECT_EQ(Mat("Bikes/Bike")->shader, "Main4");
    manager->SetQuality(-3);
    EXPECT_EQ(Mat("Bikes/Bike")->shader, "Main0");
}

TEST_F(QualityTest, WithoutSceneRowsTheQualityDataTemplateIsUsed) {
    WriteContent("resources/QualityData.json", R"({"objects": [{"name": "QualityData", "components": [
        {"type": "QualityData", "fields": {"qualities": [{"mainShader": "FromTemplate", "qualityLevel": 0}]}}]}]})");
    // The template has to be on disk before the manager looks for rows, and no QualityData may be
    // in the scene or it would be used instead.
    QualityManager* manager = AddManager();
    ASSERT_NE(manager->qualityData(), nullptr);
    EXPECT_EQ(manager->qualityData()->transform()->parent(), manager->transform());  // survives with it
    manager->SetQuality(0);
    EXPECT_EQ(Mat("Clothes/Clothe")->shader, "FromTemplate");
}

TEST_F(QualityTest, WithoutAnyRowsNothingIsAppliedAndTheReadersGetSafeValues) {
    QualityManager* manager = AddManager();
    LogCapture log;
    manager->SetQuality(3);
    // "Lit" is the shader WriteMaterial put in the file, so the material was left as loaded.
    EXPECT_EQ(Mat("Clothes/Clothe")->shader, "Lit");
    EXPECT_EQ(manager->GetMaxWheelEffect(), 0);
    EXPECT_FALSE(manager->IsUseSkidMark());
    // Three calls above find no rows, yet the message may appear once: these readers can be asked
    // again and again and must not flood the log.
    EXPECT_EQ(
        std::count_if(log.Lines().begin(), log.Lines().end(),
                      [](const std::string& l) { return l.find("no quality levels") != std::string::npos; }),
        1);
}

// ---- track scene ----------------------------------------------------------------------------

class TrackQualityTest : public QualityTest {
protected:
    // Order matters: levels, cameras and shadows come first, then the track, then a frame in which
    // it collects the cameras, and the manager last. Children 0, 1 and 3 start at a shadow size of
    // 128, which differs from the 256 and 512 of the levels used below.
    TrackQualityTest() {
        AddLevels();
        GameObject* rig = GameObject::Create("Pivot");
        rig->tag = "MainCamera";
        mainCamera = rig->AddComponent<Camera>();
        layer = rig->AddComponent<PostProcessLayer>();
        // Starts on a mode other than None, so the tests can see that applying a level switches it
        // off.
        layer->antialiasingMode = AntialiasingMode::FastApproximate;
        volume = rig->AddComponent<PostProcessVolume>();
        bloom = rig->AddComponent<Bloom>();
        GameObject* mapObject = GameObject::Create("MapCamera");
        mapCamera = mapObject->AddComponent<Camera>();
        mapLayer = mapObject->AddComponent<PostProcessLayer>();
        mapObject->SetActive(false);  // switched on later in the race

        shadows = GameObject::Create("Shadows")->transform();
        for (int i = 0; i < 4; ++i) {
            GameObject* s = GameObject::Create("Shadow" + std::to_string(i));
            s->transform()->SetParent(shadows, false);
            if (i != 2) s->AddComponent<ShadowProjector>()->SetTextureSize(128);  // the third has none
        }
        track = GameObject::Create("TrackProperties")->AddComponent<TrackProperties>();
        track->shadowContainer = shadows;
        Frames(1);  // finds the cameras
        manager = AddManager();
    }
    // Returns -1 for a child without a projector, which no real texture size can equal.
    int ShadowSize(int child) const {
        auto* p = shadows->GetChild(child)->gameObject()->GetComponent<ShadowProjector>();
        return p ? p->textureWidth : -1;
    }

    Camera* mainCamera = nullptr;
    Camera* mapCamera = nullptr;
    PostProcessLayer* layer = nullptr;
    PostProcessLayer* mapLayer = nullptr;
    PostProcessVolume* volume = nullptr;
    Bloom* bloom = nullptr;
    Transform* shadows = nullptr;
    TrackProperties* track = nullptr;
    QualityManager* manager = nullptr;
};

TEST_F(TrackQualityTest, TheTrackFindsEveryCameraIncludingInactiveOnes) {
    // The map camera's object is switched off before the track looks, so a search limited to
    // active objects would find one camera and fail here.
    ASSERT_EQ(track->cams.size(), 2u);
    EXPECT_EQ(track->MainCamera(), mainCamera);
}

TEST_F(TrackQualityTest, PostProcessingOnlyAboveLevelFourAndBloomNever) {
    struct Case {
        int level;
        // Level 5 comes twice so that the effects are also seen coming back after a level that
        // turned them off. QualityGame rows from Level() say nothing about post-processing; the
        // level number decides.
        bool postProcessing;
    } cases[] = {{5, true}, {4, false}, {3, false}, {0, false}, {5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        manager->SetQuality(c.level);
        EXPECT_EQ(layer->enabled(), c.postProcessing);
        EXPECT_EQ(volume->enabled(), c.postProcessing);
        // enabled() is the component's own switch, so it can be checked while the map object is
        // inactive; it is already right when the map is switched on.
        EXPECT_EQ(mapLayer->enabled(), c.postProcessing);
        EXPECT_EQ(layer->antialiasingMode, AntialiasingMode::None);
        EXPECT_FALSE(bloom->enabled());
    }
}

TEST_F(TrackQualityTest, ALevelSetsFogAndEveryCamerasViewDistance) {
    // Covers both fog states: levels 0 and 4 have fog, level 1 has none. The view distances are
    // 100, 500 and 200.
    for (int level : {0, 1, 4}) {
        SCOPED_TRACE(level);
        manager->SetQuality(level);
        EXPECT_EQ(RenderSettings::fog, Level(level).useFog);
        EXPECT_FLOAT_EQ(mainCamera->farClipPlane, Level(level).cameraDistance);
        EXPECT_FLOAT_EQ(mapCamera->farClipPlane, Level(level).cameraDistance);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), level);
    }
}

TEST_F(TrackQualityTest, HiddenShadowsKeepTheirSize) {
    manager->SetQuality(2);  // no shadows, 256 pixels
    EXPECT_FALSE(shadows->gameObject()->activeSelf());
    for (int i : {0, 1, 3}) EXPECT_EQ(ShadowSize(i), 128) << i;

    // Level 2 hid the container and left the sizes alone, so the new size is written together with
    // the level that shows the shadows: 64 << 3 = 512.
    manager->SetQuality(3);  // shadows of 512 pixels
    EXPECT_TRUE(shadows->gameObject()->activeSelf());
    EXPECT_EQ(ShadowSize(0), 512);
    EXPECT_EQ(ShadowSize(1), 512);
    EXPECT_EQ(ShadowSize(3), 128);  // the walk stops at the child without a projector
}

TEST_F(TrackQualityTest, ALevelAppliesTheStoredFrameRate) {
    // The rate is stored before the level is applied, since applying is the moment it reaches the
    // engine clock.
    StaticData::SetFps(0);
    manager->ForceUpdateQuality(3);
    EXPECT_EQ(engine.time().targetFrameRate, StaticData::FrameRateFor(0));
}

}  // namespace
