// The trackside dressing: where its rules put things on the shipped tracks, and how the built
// dressing behaves in a scene (only where a renderer draws, by quality level, the crowd moving,
// the start lights, tyre walls that stop what hits them).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "helpers/TestWorld.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/LODGroup.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "race/MotocrossRaceManager.h"
#include "race/track/Crowd.h"
#include "race/track/DressingDetail.h"
#include "race/track/DressingMeshes.h"
#include "race/track/StartLights.h"
#include "race/track/TrackBuilder.h"
#include "race/track/TrackDressing.h"
#include "race/track/TrackLayout.h"
#include "state/GameLayers.h"

namespace {
// The name is the stem of the description file under tracks/, and the biome is the text that the
// track's rocks and bushes must carry in their kit names.
struct ShippedTrack {
    const char* name;
    const char* biome;
};
constexpr ShippedTrack kTracks[] = {
    {"Valley", "Meadow"}, {"Desert", "Desert"}, {"Forest", "Forest"}, {"Stadium", "Stadium"}};

// Strips a kit name to the prefix it shares with its variants, so "VanWhite" becomes "Van". A name
// that matches no prefix comes back whole and forms a kind of its own.
std::string KindOf(const std::string& kit) {
    for (const char* kind :
         {"TyreWall", "Board", "Stand", "Van", "Tent", "MarshalPost", "Flag", "Rock", "Pebbles", "Bush"})
        if (kit.rfind(kind, 0) == 0) return kind;
    return kit;
}

class ShippedTrackDressing : public ::testing::TestWithParam<ShippedTrack> {
protected:
    // The layout is worked out anew for each test from the track's own description; no scene or
    // engine is involved in these tests.
    ShippedTrackDressing()
        : layout(TrackDescription::Load(std::string("tracks/") + GetParam().name + ".json")) {}
    TrackLayout layout;
};

TEST_P(ShippedTrackDressing, EveryKindStandsOffTheRoadInsideTheFences) {
    const TrackDressing dressing(layout);
    const DressingKits kits = DressingKits::Load();
    std::map<std::string, int> kinds;
    const Vector3 lo = layout.terrain.origin, hi = lo + layout.terrain.size();
    for (const DressingPlace& p : dressing.places) {
        ++kinds[KindOf(p.kit)];
        EXPECT_NE(kits.Find(p.kit), nullptr) << "no kit " << p.kit;
        // Measured to the nearest road edge, whichever road that is, so the lead-in is kept clear
        // as well as the circuit.
        EXPECT_GT(layout.EdgeDistance(p.position.x, p.position.z), 2.5f) << p.kit << " on a road";
        EXPECT_TRUE(p.position.x > lo.x + 4 && p.position.x < hi.x - 4 && p.position.z > lo.z + 4 &&
                    p.position.z < hi.z - 4)
            << p.kit << " at the fence";
        EXPECT_NEAR(p.position.y, layout.terrain.HeightAt(p.position.x, p.position.z), 1e-4f) << p.kit;
    }
    // Indexing the map creates a zero for a kind that was never placed, so a missing kind fails
    // the comparison instead of being passed over.
    for (const char* kind : {"TyreWall", "Board", "Stand", "Van", "Tent", "Flag", "Bush"})
        EXPECT_GT(kinds[kind], 0) << "no " << kind;
    const bool arena = std::string(GetParam().biome) == "Stadium";
    // The stadium need not have marshal posts, rocks or pebbles, so these are asked for only on
    // the other tracks.
    if (!arena) {
        EXPECT_GT(kinds["MarshalPost"], 0);
        EXPECT_GT(kinds["Rock"] + kinds["Pebbles"], 0);
    }
    // Rocks and bushes of the track's own biome only.
    for (const DressingPlace& p : dressing.places) {
        const std::string kind = KindOf(p.kit);
        if (kind == "Rock" || kind == "Pebbles" || kind == "Bush") {
            EXPECT_NE(p.kit.find(GetParam().biome), std::string::npos) << p.kit;
        }
    }
}

TEST_P(ShippedTrackDressing, TyreWallsStandOnTheOutsideOfTightBendsFacingTheRoad) {
    const TrackDressing dressing(layout);
    const float tight = layout.description().dressing.tyreWallTurn;
    int walls = 0;
    for (const DressingPlace& p : dressing.places) {
        if (KindOf(p.kit) != "TyreWall") continue;
        ++walls;
        const RoadRow* nearest = nullptr;
        // The call also hands back the road row nearest to the wall, and the checks below measure
        // bend and side from that row.
        layout.EdgeDistance(p.position.x, p.position.z, &nearest);
        ASSERT_NE(nearest, nullptr);
        ASSERT_GE(nearest, layout.circuitRows.data()) << "a wall by the lead-in";
        // The row's index comes from its address within circuitRows. A row of the lead-in lies
        // outside that array, and the checks on either side of this line reject it.
        const size_t row = size_t(nearest - layout.circuitRows.data());
        ASSERT_LT(row, layout.circuitRows.size());
        // The strongest turn within the wall's reach of the bend's ends.
        float turn = 0;
        for (int d = -12; d <= 12; ++d) {
            // The circuit is a loop, so the index wraps: row 5 with d = -12 on 200 rows gives (5 +
            // 200 - 12) % 200 = 193. Adding the size first keeps the sum from going below zero.
            const size_t i = (row + layout.circuitRows.size() + size_t(d)) % layout.circuitRows.size();
            const float k = layout.Curvature(i);
            // Magnitudes are compared but the signed value is kept, because its sign tells which
            // way the road bends.
            if (std::abs(k) > std::abs(turn)) turn = k;
        }
        EXPECT_GT(std::abs(turn), tight * 0.99f) << "a wall by a gentle stretch at " << nearest->distance;
        // Signed metres to the right of the road's centre. Curvature is positive for a bend to the
        // right, so the outside is where the signs differ: turn 0.05 with a wall at -6 gives -0.3
        // and passes.
        const float side = Vec3::Dot(p.position - nearest->centre, nearest->right);
        EXPECT_LT(side * turn, 0) << "a wall on the inside of the bend at " << nearest->distance;
        // Its face (+z) looks back at the road.
        const Vector3 face = Quat::Euler(0, p.yaw, 0) * Vec3::forward;
        // The face must point against the wall's own offset. A wall on the left at side -6 that
        // looks right has a dot product near 1, and the product is near -6.
        EXPECT_LT(Vec3::Dot(face, nearest->right) * side, 0) << "a wall turned away at " << nearest->distance;
    }
    EXPECT_GT(walls, 10);
}

TEST_P(ShippedTrackDressing, NothingOverlapsAndTheSameLayoutGivesTheSamePlaces) {
    // Two dressings from one layout must match in order as well as content, and positions are
    // compared exactly, so placement may depend on nothing but the layout.
    const TrackDressing a(layout), b(layout);
    ASSERT_EQ(a.places.size(), b.places.size());
    for (size_t i = 0; i < a.places.size(); ++i) {
        EXPECT_EQ(a.places[i].kit, b.places[i].kit);
        EXPECT_EQ(a.places[i].position, b.places[i].position);
    }
    // Big kits keep apart: no two stands, vans or tents on top of each other.
    for (size_t i = 0; i < a.places.size(); ++i)
        for (size_t j = i + 1; j < a.places.size(); ++j) {
            const std::string ki = KindOf(a.places[i].kit), kj = KindOf(a.places[j].kit);
            if ((ki != "Stand" && ki != "Van" && ki != "Tent") ||
                (kj != "Stand" && kj != "Van" && kj != "Tent"))
                continue;
            Vector3 d = a.places[i].position - a.places[j].position;
            // Height is ignored, so two big kits on a slope cannot pass merely because one stands
            // higher than the other.
            d.y = 0;
            EXPECT_GT(Vec3::Magnitude(d), 5.0f) << ki << " on " << kj;
        }
}

INSTANTIATE_TEST_SUITE_P(EveryTrack, ShippedTrackDressing, ::testing::ValuesIn(kTracks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TrackDressingRules, BadRulesAreRepairedWithALogLine) {
    LogCapture log;
    TrackDescription d = TrackDescription::Fallback();
    d.dressing.biome = "Moon";
    d.dressing.tyreWallTurn = -1;
    d.dressing.rocks = 100000;
    // An unknown biome falls back to "Meadow", a negative turn threshold becomes positive and
    // 100000 rocks are cut to 400 at most. The repaired description then has to yield a layout
    // that can be dressed.
    d.Sanitize();
    EXPECT_EQ(d.dressing.biome, "Meadow");
    EXPECT_GT(d.dressing.tyreWallTurn, 0);
    EXPECT_LE(d.dressing.rocks, 400);
    EXPECT_TRUE(log.Contains("unknown biome \"Moon\""));
    EXPECT_TRUE(log.Contains("dressing.tyreWallTurn"));
    // A fallback track is dressed by the same rules.
    const TrackLayout layout(d);
    EXPECT_FALSE(TrackDressing(layout).places.empty());
}

TEST(TrackDressingRules, AMissingKitFileLeavesTheTrackBareWithALogLine) {
    LogCapture log;
    EXPECT_TRUE(DressingKits::Load("resources/props/NoSuchKits.json").kits.empty());
    EXPECT_TRUE(log.Contains("NoSuchKits.json not found"));
}

/// A track scene in a world that draws (a renderer exists, as in every windowed run) or not.
class DressedScene : public WorldTest {
protected:
    // Loads a scene and returns the object that holds its dressing, or null when there is no
    // builder, no built world or no dressing in it. The render system has to be asked for before
    // the load, because the track is built during the load and is dressed only if a renderer
    // exists by then.
    GameObject* Load(const char* scene, bool drawn) {
        if (drawn) engine.GetSubsystem<RenderSystem>();
        EXPECT_TRUE(SceneManager::LoadSceneNow(scene));
        auto* builder = FindObjectOfType<TrackBuilder>();
        if (!builder || !builder->world) return nullptr;
        Transform* dressing = builder->world->transform()->Find("Dressing");
        return dressing ? dressing->gameObject() : nullptr;
    }
    // The quality level is shared by the whole process and not owned by the engine, so it is put
    // back after each test; otherwise the level of the last case would carry over into later
    // tests.
    ~DressedScene() override { QualitySettings::SetQualityLevel(3); }
};

TEST_F(DressedScene, AHeadlessRaceBuildsNoDressingAtAll) {
    EXPECT_EQ(Load("TrackValley", false), nullptr);
    // Looked up in the whole world, so lights or a crowd built outside the dressing object would
    // be caught too.
    EXPECT_EQ(FindObjectOfType<StartLights>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Crowd>(), nullptr);
}

TEST_F(DressedScene, QualityLevelsShowTheTiersAndTheLowestDropsTheCrowd) {
    GameObject* dressing = Load("TrackStadium", true);
    ASSERT_NE(dressing, nullptr);
    auto* detail = dressing->GetComponent<DressingDetail>();
    ASSERT_NE(detail, nullptr);
    ASSERT_EQ(detail->tiers.size(), 3u);
    auto* crowd = dressing->GetComponentInChildren<Crowd>(true);
    ASSERT_NE(crowd, nullptr);
    struct Case {
        int level;
        bool tier1, crowdShown;
    };
    std::map<int, size_t> triangles;  // of the dressing drawn, by level
    // Level 0 shows the first tier alone, level 1 adds the second, and levels 3 and 5 show the
    // crowd as well. The frame after each change gives the new level time to take effect before it
    // is checked.
    for (Case c : {Case{0, false, false}, Case{1, true, false}, Case{3, true, true}, Case{5, true, true}}) {
        QualitySettings::SetQualityLevel(c.level);
        Frames(1);
        EXPECT_TRUE(detail->tiers[0]->activeInHierarchy()) << "level " << c.level;
        EXPECT_EQ(detail->tiers[1]->activeInHierarchy(), c.tier1) << "level " << c.level;
        EXPECT_EQ(crowd->gameObject()->activeInHierarchy(), c.crowdShown) << "level " << c.level;
        // Counts only renderers below the dressing object, so terrain, road and bikes do not blur
        // the comparison between levels. Indices come in threes, hence the division.
        for (MeshRenderer* r : MeshRenderer::all())
            if (r->transform()->IsChildOf(dressing->transform()))
                if (auto* f = r->GetComponent<MeshFilter>(); f && f->mesh)
                    triangles[c.level] += f->mesh->triangles().size() / 3;
    }
    // The lowest level must draw less than half of what level 5 draws: with 4000 triangles at
    // level 0, level 5 needs more than 8000.
    EXPECT_LT(triangles[0] * 2, triangles[5]) << "the lowest level keeps most of the dressing";
    EXPECT_LT(triangles[1], triangles[3]);
}

// The crowd, bushes, pebbles and flashes drop out far from a camera (their level-of-detail
// groups, one cull for every camera) and come back when it is near again.
TEST_F(DressedScene, SmallThingsShowOnlyNearTheCamera) {
    GameObject* dressing = Load("TrackValley", true);
    ASSERT_NE(dressing, nullptr);
    std::vector<LODGroup*> small;
    // A group with a single level has nothing coarser to switch to: it either shows or is hidden.
    // Groups with more levels, which swap meshes instead, are left out.
    for (LODGroup* lod : dressing->GetComponentsInChildren<LODGroup>(true))
        if (lod->levels.size() == 1) small.push_back(lod);
    ASSERT_FALSE(small.empty());
    GameObject* eye = GameObject::Create("Eye");
    Camera* cam = eye->AddComponent<Camera>();
    // The scale from size over distance to share of the view: a field of view of 60 degrees gives
    // 1 / tan(30) = 1.73.
    const float focal = 1 / std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
    uint64_t pass = 0;
    auto shownFrom = [&](const Vector3& at) {
        // Each viewpoint gets a new pass number, so an answer worked out for one viewpoint cannot
        // be taken for the next.
        ++pass;
        int n = 0;
        for (LODGroup* lod : small) n += lod->Shows(0, cam, pass, at, focal);
        return n;
    };
    const TrackLayout& layout = *FindObjectOfType<TrackBuilder>()->layout();
    const Vector3 finish = layout.finishLine.position + Vec3::up * 5.0f;
    const Vector3 farOff(5000, 100, 5000);
    // The eye goes far, near, far and near again. The last two looks show that hiding and showing
    // both undo themselves and that the same spot gives the same count.
    EXPECT_EQ(shownFrom(farOff), 0);
    // Above the finish line every nearby stretch shows and the far ones stay hidden.
    const int near = shownFrom(finish);
    EXPECT_GT(near, 0);
    EXPECT_LT(near, int(small.size()));
    EXPECT_EQ(shownFrom(farOff), 0);
    EXPECT_EQ(shownFrom(finish), near) << "back once the camera is near again";
}

TEST_F(DressedScene, TheCrowdMovesAndItsGroupsMoveApart) {
    GameObject* dressing = Load("TrackValley", true);
    ASSERT_NE(dressing, nullptr);
    auto* crowd = dressing->GetComponentInChildren<Crowd>(true);
    ASSERT_NE(crowd, nullptr);
    ASSERT_GE(crowd->groups.size(), 2u);
    // Each group collects the different heights it reaches, rounded to millimetres, so 0.0234 m is
    // stored as 23 and tiny jitter does not pass for movement.
    std::vector<std::set<int>> heights(crowd->groups.size());
    for (int f = 0; f < 240; ++f) {
        Frames(1);
        for (size_t g = 0; g < crowd->groups.size(); ++g) {
            const float y = crowd->groups[g]->localPosition().y;
            EXPECT_GE(y, 0);
            EXPECT_LE(y, crowd->height + 1e-5f);
            heights[g].insert(int(std::lround(y * 1000)));
        }
    }
    for (const auto& h : heights) EXPECT_GT(h.size(), 10u) << "a group that stands still";
    // Counts the frames in which the first two groups are more than 1 cm apart. Crossing now and
    // then is fine; moving together is not.
    int differ = 0;
    for (int f = 0; f < 60; ++f) {
        Frames(1);
        differ += std::abs(crowd->groups[0]->localPosition().y - crowd->groups[1]->localPosition().y) > 0.01f;
    }
    EXPECT_GT(differ, 10) << "the groups bob in step";
}

TEST_F(DressedScene, StartLightsAreRedOnTheGridAndGreenAtTheStart) {
    GameObject* dressing = Load("TrackDesert", true);
    ASSERT_NE(dressing, nullptr);
    auto* lights = dressing->GetComponentInChildren<StartLights>(true);
    ASSERT_NE(lights, nullptr);
    ASSERT_TRUE(lights->red && lights->green && lights->off);
    Frames(2);
    EXPECT_TRUE(lights->red->activeSelf());
    EXPECT_FALSE(lights->green->activeSelf());
    MotocrossRaceManager* race = MotocrossRaceManager::instance.get();
    ASSERT_NE(race, nullptr);
    // The start is set directly on the race manager, so the lights are seen to follow this flag
    // without a countdown having to run.
    race->isStarted = true;
    Frames(2);
    EXPECT_FALSE(lights->red->activeSelf());
    EXPECT_TRUE(lights->green->activeSelf());
    // Waits out the green phase at 60 frames a second, with 10 frames to spare: a phase of 3
    // seconds would take 190 frames.
    Frames(int(lights->greenSeconds * 60) + 10);
    EXPECT_TRUE(lights->off->activeSelf());
    EXPECT_FALSE(lights->green->activeSelf());
}

TEST_F(DressedScene, ATyreWallStopsWhatIsThrownAtIt) {
    GameObject* dressing = Load("TrackValley", true);
    ASSERT_NE(dressing, nullptr);
    Transform* colliders = dressing->transform()->Find("Colliders");
    ASSERT_NE(colliders, nullptr);
    Transform* wall = nullptr;
    // The loop has no early exit, so the last tyre wall in the list is the one tested.
    for (Transform* c : colliders->children())
        if (c->gameObject()->name.rfind("TyreWall", 0) == 0) wall = c;
    ASSERT_NE(wall, nullptr);
    // A heavy box from the road's side, at the height of the tyres, straight at the wall's face.
    GameObject* box = GameObject::Create("Thrown");
    box->layer = Layers::Prop;
    const Vector3 face = wall->rotation() * Vec3::forward;
    box->transform()->SetPosition(wall->position() + face * 5.0f + Vec3::up * 0.6f);
    auto* c = box->AddComponent<BoxCollider>();
    c->size = Vector3(0.5f);
    auto* body = box->AddComponent<Rigidbody>();
    body->mass = 80;
    // Without gravity the box keeps its height and flies straight at the tyres instead of dropping
    // to the ground on the way.
    body->useGravity = false;
    Frames(1);
    body->SetVelocity(-face * 15.0f);
    // At 60 frames a second this is 1.5 seconds, or 22.5 m at 15 m/s. With nothing in its way the
    // box would go from 5 m in front of the wall to 17.5 m behind it, giving -17.5 below.
    Frames(90);
    const float ahead = Vec3::Dot(box->transform()->position() - wall->position(), face);
    EXPECT_GT(ahead, 0.3f) << "the box went through the wall";
}
}  // namespace

// Where something draws, far terrain chunks and firs have coarser levels and the road is drawn in
// pieces; a headless race builds none of it.
TEST_F(DressedScene, DrawnTracksChooseCoarserTerrainAndFirsFarAway) {
    ASSERT_NE(Load("TrackForest", true), nullptr);
    const TrackBuilder* builder = FindObjectOfType<TrackBuilder>();
    Transform* terrain = builder->world->transform()->Find("Terrain");
    ASSERT_NE(terrain, nullptr);
    const Vector3 eye = builder->layout()->finishLine.position + Vec3::up * 3.0f;
    const float focal = 1 / std::tan(glm::radians(30.0f));
    int nearest = -1, farthest = -1;
    float nearDistance = Mathf::Infinity, farDistance = 0;
    std::vector<LODGroup*> chunks;
    for (int i = 0; i < terrain->childCount(); ++i) {
        auto* lod = terrain->GetChild(i)->gameObject()->GetComponent<LODGroup>();
        ASSERT_NE(lod, nullptr) << terrain->GetChild(i)->gameObject()->name;
        ASSERT_EQ(lod->levels.size(), 3u);
        // Starting from the largest value lets the finest level pass, after which each level is
        // held against the one before it. Equal counts are allowed, as on a chunk that cannot be
        // thinned further.
        size_t previous = SIZE_MAX;
        for (auto& level : lod->levels) {
            const size_t n = level->GetComponent<MeshFilter>()->mesh->triangles().size();
            EXPECT_LE(n, previous) << "each level is coarser than the one before";
            previous = n;
        }
        // The bounds are in the mesh's own space, so the centre is moved into the world before it
        // is measured against the eye.
        const float d =
            Vec3::Distance(lod->levels[0]->GetComponent<MeshRenderer>()->transform()->TransformPoint(
                               lod->levels[0]->GetComponent<MeshFilter>()->mesh->bounds().center()),
                           eye);
        // The chunk is appended after these comparisons, so the current size is the index it is
        // about to get.
        if (d < nearDistance) nearDistance = d, nearest = int(chunks.size());
        if (d > farDistance) farDistance = d, farthest = int(chunks.size());
        chunks.push_back(lod);
    }
    ASSERT_GT(chunks.size(), 4u);
    EXPECT_TRUE(chunks[size_t(nearest)]->Shows(0, nullptr, 1, eye, focal)) << "the chunk underfoot is fine";
    EXPECT_TRUE(chunks[size_t(farthest)]->Shows(2, nullptr, 1, eye, focal)) << "the farthest is coarsest";
    // The firs of each stretch are one mesh a level, every fir in one stretch; each fir keeps its
    // collider and draws nothing of its own.
    const DressingKits kits = DressingKits::Load("resources/props/PropKits.json");
    ASSERT_NE(kits.Find("TreeConifer"), nullptr);
    // This is a count of indices, three to a triangle. The merged meshes are counted the same way
    // below, so the two can be compared without dividing.
    const size_t perFir = DressingMeshes::KitMesh(*kits.Find("TreeConifer"))->triangles().size();
    size_t firs = 0, stretches = 0, merged = 0;
    for (Transform* t : builder->world->transform()->Find("Props")->children()) {
        if (t->gameObject()->name == "Tree") {
            ++firs;
            EXPECT_EQ(t->GetComponentInChildren<MeshRenderer>(), nullptr);
        }
        auto* lod = t->gameObject()->GetComponent<LODGroup>();
        // Two levels mark a merged stretch of firs. Single trees and other props have no group, or
        // one with a different number of levels, and are skipped.
        if (!lod || lod->levels.size() != 2) continue;
        ++stretches;
        const size_t near = lod->levels[0]->GetComponent<MeshFilter>()->mesh->triangles().size();
        EXPECT_LT(lod->levels[1]->GetComponent<MeshFilter>()->mesh->triangles().size(), near);
        merged += near;
    }
    EXPECT_GT(firs, 10);
    EXPECT_GT(stretches, 3);
    // Exact equality shows that no fir is lost or drawn twice: stretches of 5, 4 and 6 firs must
    // hold 15 times one fir's indices. It also shows that the near level keeps the kit's full
    // detail.
    EXPECT_EQ(merged, firs * perFir);
    int pieces = 0;
    for (Transform* t : builder->world->transform()->Find("Road")->children())
        pieces += t->gameObject()->name.rfind("RoadPiece", 0) == 0;
    EXPECT_GT(pieces, 2) << "the road drawn in pieces beside its colliders";
}

// Trees of plain shapes (a trunk and a round crown) draw a crown of fewer triangles far away.
TEST_F(DressedScene, RoundTreesDrawCoarserCrownsFarAway) {
    ASSERT_NE(Load("TrackValley", true), nullptr);
    const TrackBuilder* builder = FindObjectOfType<TrackBuilder>();
    const float focal = 1 / std::tan(glm::radians(30.0f));
    // Gives the index count of a level's crown, or 0 if the level has no child of that name, so a
    // missing crown fails the check for more than zero below.
    auto crownTriangles = [](const Ref<GameObject>& level) {
        Transform* crown = level->transform()->Find("Crown");
        return crown ? crown->GetComponent<MeshFilter>()->mesh->triangles().size() : size_t(0);
    };
    int trees = 0;
    uint64_t pass = 0;
    for (Transform* t : builder->world->transform()->Find("Props")->children()) {
        if (t->gameObject()->name != "Tree") continue;
        ++trees;
        auto* lod = t->gameObject()->GetComponent<LODGroup>();
        ASSERT_NE(lod, nullptr);
        ASSERT_EQ(lod->levels.size(), 2u);
        EXPECT_GT(crownTriangles(lod->levels[1]), 0u);
        // The far crown must have less than half the indices of the near one.
        EXPECT_LT(crownTriangles(lod->levels[1]) * 2, crownTriangles(lod->levels[0]));
        const Vector3 foot = t->position();
        // Three viewpoints beside the same tree, 20, 300 and 5000 m away and 2 m above its foot,
        // must give the fine level, the coarse level and nothing. Each question uses a new pass
        // number.
        EXPECT_TRUE(lod->Shows(0, nullptr, ++pass, foot + Vector3(20, 2, 0), focal)) << "near";
        EXPECT_TRUE(lod->Shows(1, nullptr, ++pass, foot + Vector3(300, 2, 0), focal)) << "far";
        EXPECT_FALSE(lod->Shows(1, nullptr, ++pass, foot + Vector3(5000, 2, 0), focal)) << "out of sight";
    }
    EXPECT_GT(trees, 10);
}

TEST_F(DressedScene, AHeadlessTrackHasNoLevelsOfDetail) {
    for (const char* track : {"TrackForest", "TrackValley"}) {
        SCOPED_TRACE(track);
        // The result is not needed, since a headless load returns null here. Both tracks load into
        // the same world, which must stay without a renderer throughout.
        Load(track, false);
        EXPECT_EQ(FindObjectOfType<LODGroup>(), nullptr);
    }
}
