/*
 * Builds tracks through TrackBuilder, from shipped scenes or from small JSON scenes written in the
 * tests, and checks what the rest of a race then finds. A build starts when the builder's object
 * is activated or its scene is loaded; the tests then fetch the builder and compare its outputs
 * with other components, the layout or the track description. TrackUser plays the part of a race
 * component whose empty fields are to be filled. The tests that step frames do so only after the
 * build, to let objects settle or to show that the track runs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bike/GlassScatter.h"
#include "helpers/TestWorld.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/TypeRegistry.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/spline/BezierSpline.h"
#include "race/Box.h"
#include "race/BoxTrigger.h"
#include "race/Flash.h"
#include "race/track/TrackBuilder.h"
#include "race/track/TrackLayout.h"

namespace {

/// Stands in for the race's own components: fields named like the builder's outputs.
class TrackUser : public Component {
public:
    std::vector<Ref<Transform>> allPositions;
    std::vector<Ref<Transform>> spawnPositions;
    Ref<BezierSpline> startWaypoint;
    Ref<BezierSpline> finalWaypoint;
    Ref<GameObject> skidmarks;
    Ref<Transform> shadowContainer;
    Ref<Transform> riderContainer;
    // These strings are the names a scene file uses, so "finalWaypoint" in the wiring test's JSON
    // sets the member paired with it here.
    static constexpr auto fields() {
        return std::tuple{field("allPositions", &TrackUser::allPositions),
                          field("spawnPositions", &TrackUser::spawnPositions),
                          field("startWaypoint", &TrackUser::startWaypoint),
                          field("finalWaypoint", &TrackUser::finalWaypoint),
                          field("skidmarks", &TrackUser::skidmarks),
                          field("shadowContainer", &TrackUser::shadowContainer),
                          field("riderContainer", &TrackUser::riderContainer)};
    }
};
// The variable exists for its initialiser, which registers the type before any test runs; the JSON
// scenes below can then name "TrackUser" as a component type.
const bool registered = RegisterComponent<TrackUser>("TrackUser");

using TrackBuilderTest = WorldTest;

/// Everything a player could tell apart: every object's name and world pose and every mesh's
/// vertices, in hierarchy order.
void Fingerprint(const Transform* t, std::vector<float>& out, std::string& names) {
    // The slash ends each name, so neighbours "ab", "c" and "a", "bc" give different strings.
    names += t->gameObject()->name + "/";
    Vector3 p = t->position();
    Quaternion q = t->rotation();
    out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    // Only a mesh without a meshName adds its vertices. One that has a meshName is left out of the
    // numbers, though its object's name and pose still count.
    if (auto* f = t->gameObject()->GetComponent<MeshFilter>(); f && f->mesh && f->meshName.empty())
        for (const Vector3& v : f->mesh->vertices) out.insert(out.end(), {v.x, v.y, v.z});
    if (auto* c = t->gameObject()->GetComponent<TerrainCollider>())
        out.insert(out.end(), c->heights.begin(), c->heights.end());
    // Children follow their parent in stored order, so two builds that make the same objects in a
    // different order do not match.
    for (const Transform* child : t->children()) Fingerprint(child, out, names);
}

using TrackBuilderDeterminism = OwnWorldsTest;

TEST_F(TrackBuilderDeterminism, EveryTrackSceneBuildsTheSameForItsSeed) {
    for (const char* scene : {"TrackValley", "TrackDesert", "TrackForest", "TrackStadium"}) {
        SCOPED_TRACE(scene);
        std::vector<float> first, second;
        std::string firstNames, secondNames;
        for (int run = 0; run < 2; ++run) {
            // The engine lives for one pass of the loop, so the second build starts in a new world
            // and cannot lean on objects left by the first.
            Engine engine;
            ASSERT_TRUE(SceneManager::LoadSceneNow(scene));
            TrackBuilder* b = FindObjectOfType<TrackBuilder>();
            ASSERT_NE(b, nullptr);
            Fingerprint(b->transform(), run == 0 ? first : second, run == 0 ? firstNames : secondNames);
        }
        EXPECT_EQ(firstNames, secondNames);
        // The sizes must agree before memcmp, which reads first.size() floats from both arrays.
        // The comparison is bit for bit, with no tolerance for rounding.
        ASSERT_EQ(first.size(), second.size());
        EXPECT_EQ(0, std::memcmp(first.data(), second.data(), first.size() * sizeof(float)));
        // Two empty fingerprints would also be equal; this makes sure a real track was measured.
        EXPECT_GT(first.size(), 10000u);
    }
    SceneManager::ResetRegistry();
}

TEST_F(TrackBuilderTest, SceneComponentsGetTheRaceObjectsInFieldsLeftEmpty) {
    // One user before the track in the file, one after, and one whose spline is already set.
    const char* text = R"({"objects": [
        {"name": "Before", "components": [{"type": "TrackUser"}]},
        {"name": "Own", "components": [{"type": "BezierSpline"}]},
        {"name": "Track", "components": [{"type": "TrackBuilder", "fields": {"description": "tracks/Stadium.json"}}]},
        {"name": "After", "components": [{"type": "TrackUser"}]},
        {"name": "Set", "components": [{"type": "TrackUser", "fields": {"finalWaypoint": "Own"}}]}]})";
    auto roots = Resources::BuildObjects(&engine, text, "wiring.json");
    // Roots wake in file order, so "Before" is already active when the track builds and "After" is
    // not yet. Both must end up with the same references.
    for (GameObject* r : roots) engine.Activate(r);
    TrackBuilder* b = FindObjectOfType<TrackBuilder>();
    ASSERT_NE(b, nullptr);
    for (const char* name : {"Before", "After"}) {
        SCOPED_TRACE(name);
        TrackUser* u = GameObject::Find(name)->GetComponent<TrackUser>();
        // This has to stop the test on a mismatch, because the loop below indexes the builder's
        // list by the user's size.
        ASSERT_EQ(u->allPositions.size(), b->allPositions.size());
        for (size_t i = 0; i < u->allPositions.size(); ++i)
            EXPECT_EQ(u->allPositions[i].get(), b->allPositions[i].get());
        EXPECT_EQ(u->spawnPositions.size(), b->spawnPositions.size());
        EXPECT_EQ(u->startWaypoint.get(), b->startWaypoint.get());
        EXPECT_EQ(u->finalWaypoint.get(), b->finalWaypoint.get());
        EXPECT_EQ(u->skidmarks.get(), b->skidmarks.get());
        EXPECT_EQ(u->shadowContainer.get(), b->shadowContainer.get());
        EXPECT_EQ(u->riderContainer.get(), b->riderContainer.get());
    }
    TrackUser* set = GameObject::Find("Set")->GetComponent<TrackUser>();
    // Filling goes field by field: the spline named in the file stays, while the empty
    // startWaypoint of the same component is still filled.
    EXPECT_EQ(set->finalWaypoint.get(), GameObject::Find("Own")->GetComponent<BezierSpline>());
    EXPECT_EQ(set->startWaypoint.get(), b->startWaypoint.get());
}

TEST_F(TrackBuilderTest, AMissingDescriptionStillGivesARaceableTrack) {
    // The capture has to exist before activation, since the message is logged during the build.
    LogCapture log;
    const char* text = R"({"objects": [{"name": "Track", "components": [
        {"type": "TrackBuilder", "fields": {"description": "tracks/Missing.json"}}]}]})";
    auto roots = Resources::BuildObjects(&engine, text, "missing.json");
    for (GameObject* r : roots) engine.Activate(r);
    EXPECT_TRUE(log.Contains("tracks/Missing.json not found"));
    TrackBuilder* b = FindObjectOfType<TrackBuilder>();
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->finalWaypoint.get(), nullptr);
    EXPECT_GT(b->finalWaypoint->Length(), 900);
    EXPECT_GE(b->allPositions.size(), 8u);
    EXPECT_NE(GameObject::FindWithTag("Arrow"), nullptr);
    Frames(3);  // and it runs
}

TEST_F(TrackBuilderTest, HallStretchesAreGivenInTheRoutesOwnMeasure) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("TrackStadium"));
    TrackBuilder* b = FindObjectOfType<TrackBuilder>();
    ASSERT_NE(b, nullptr);
    const TrackLayout& l = *b->layout();
    ASSERT_EQ(b->hallDistances.size(), l.hallStretches.size());
    ASSERT_FALSE(b->hallDistances.empty());
    float route = b->finalWaypoint->Length();
    // GetPoint takes a fraction of the route, hence the division: on a route of 1000 m a stretch
    // starting at 250 m is looked up at 0.25. Heights are dropped, so only the distance on the
    // ground counts.
    for (size_t i = 0; i < b->hallDistances.size(); ++i) {
        // The stretch's start as a route distance lands at the hall's start on the road.
        Vector3 p = b->finalWaypoint->GetPoint(b->hallDistances[i].x / route);
        const RoadRow& row = l.CircuitRowAt(l.hallStretches[i].x);
        EXPECT_LT(Vec3::Distance(Vector3(p.x, 0, p.z), Vector3(row.centre.x, 0, row.centre.z)), 3.0f);
        EXPECT_GT(b->hallDistances[i].y, b->hallDistances[i].x);
    }
    EXPECT_NE(GameObject::Find("Hall0"), nullptr);
    SceneManager::ResetRegistry();
}

TEST_F(TrackBuilderTest, DescribedObjectsStandReadyInTheScene) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("TrackStadium"));
    TrackBuilder* b = FindObjectOfType<TrackBuilder>();
    ASSERT_NE(b, nullptr);
    Frames(240);  // they settle, then their returns are armed
    int loose = 0, flashes = 0, panes = 0;
    // Hay bales are boxes too and must pass the resting place check, but they are skipped before
    // the count, which covers cones, barrels and tyres only.
    for (Box* box : FindObjectsOfType<Box>()) {
        SCOPED_TRACE(box->gameObject()->name);
        EXPECT_TRUE(box->enabled());
        // Where it settled, not where it was dropped: a return puts it back on the ground.
        EXPECT_LT(Vec3::Distance(box->startPos, box->transform()->position()), 0.05f);
        if (box->gameObject()->name == "HayBale") continue;
        ++loose;
        EXPECT_NE(box->GetComponent<Rigidbody>(), nullptr);
        // A dot product of 0.9 allows a lean of about 25 degrees from upright.
        EXPECT_GT(Vec3::Dot(box->transform()->up(), Vec3::up), 0.9f) << "standing, not lying";
    }
    for (Flash* f : FindObjectsOfType<Flash>()) flashes += f->sprite ? 1 : 0;
    for (GlassScatter* g : FindObjectsOfType<GlassScatter>()) {
        ++panes;
        // The trigger is taken by position, as the pane's second child, so the order in which a
        // pane's children are made matters here.
        auto* trigger = g->transform()->GetChild(1)->GetComponent<BoxTrigger>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->once);
        EXPECT_TRUE(bool(trigger->onTrigger2)) << "the burst is bound";
        EXPECT_NE(g->shardTemplate.get(), nullptr);
    }
    // The expected numbers come from the description itself. Cones, barrels, tyres and flashes add
    // their count, while each glass entry stands for one pane.
    int described = 0, describedFlashes = 0, describedPanes = 0;
    for (const TrackObject& o : b->layout()->description().objects) {
        if (o.type == "cones" || o.type == "barrels" || o.type == "tyres") described += o.count;
        if (o.type == "flashes") describedFlashes += o.count;
        if (o.type == "glass") ++describedPanes;
    }
    EXPECT_EQ(loose, described);
    EXPECT_EQ(flashes, describedFlashes);
    EXPECT_EQ(panes, describedPanes);
    EXPECT_GT(described, 0);
    SceneManager::ResetRegistry();
}

TEST_F(TrackBuilderTest, UnknownObjectsAreDroppedAndOddValuesClamped) {
    TrackDescription d = TrackDescription::Fallback();
    TrackObject rocket, cones;
    rocket.type = "rocket";
    cones.type = "cones";
    cones.road = "moon";
    cones.side = 5;
    cones.count = 500;
    cones.spacing = 0.1f;
    cones.offset = -4;
    d.objects = {rocket, cones};
    LogCapture log;
    // Sanitize drops the rocket, so the cones move to index 0, and pulls each odd value to the
    // nearest limit: side 5 to 1, count 500 to 40, spacing 0.1 to 0.5 and offset -4 to 0.
    d.Sanitize();
    ASSERT_EQ(d.objects.size(), 1u);
    EXPECT_TRUE(log.Contains("unknown object type \"rocket\""));
    EXPECT_TRUE(log.Contains("neither circuit nor leadIn"));
    const TrackObject& o = d.objects[0];
    EXPECT_EQ(o.road, "circuit");
    EXPECT_EQ(o.side, 1);
    EXPECT_EQ(o.count, 40);
    EXPECT_FLOAT_EQ(o.spacing, 0.5f);
    EXPECT_FLOAT_EQ(o.offset, 0);
}

}  // namespace

TEST_F(TrackBuilderTest, BermFacesReadLighterThanThePackedRoad) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("TrackValley"));
    GameObject* road = GameObject::Find("Road");
    ASSERT_NE(road, nullptr);
    const Mesh* m = road->GetComponent<MeshFilter>()->mesh.get();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->colors.size(), m->vertices.size());
    // Rows are vertex pairs across the road: a banked row's edges stand at different heights.
    float banked = 0, flat = 0;
    int bankedRows = 0, flatRows = 0;
    for (size_t v = 0; v + 1 < m->vertices.size(); v += 2) {
        const Vector3 l = m->vertices[v], r = m->vertices[v + 1];
        // Height difference over the distance between the edges: a pair 8 m apart with 2 m between
        // their heights gives 0.25 and counts as banked. The floor of 0.01 avoids dividing by zero
        // when both vertices coincide. Slopes from 0.01 to 0.2 join neither group, which keeps the
        // two averages distinct.
        const float slope = std::abs(l.y - r.y) / std::max(Vec3::Distance(l, r), 0.01f);
        if (slope > 0.2f) {
            banked += m->colors[v].r;
            ++bankedRows;
        } else if (slope < 0.01f) {
            flat += m->colors[v].r;
            ++flatRows;
        }
    }
    // These two counts are also the divisors below, so the test must stop here if either is too
    // small.
    ASSERT_GT(bankedRows, 10) << "the valley has berms";
    ASSERT_GT(flatRows, 10);
    EXPECT_GT(banked / float(bankedRows), flat / float(flatRows) + 0.1f);
}
