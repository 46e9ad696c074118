/*
 * Bursts a glass pane and checks the shards' launch speed, the removal of the pane and the later
 * removal of the shards. The fixture hangs the pane under the glass object and hands it a
 * two-shard template, so the order of the children tells pane and shards apart.
 */
#include <gtest/gtest.h>

#include "bike/GlassScatter.h"
#include "helpers/TestWorld.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/physics/Rigidbody.h"

namespace {
// Gravity is off, so the velocities after one step come from the impulse alone.
const char* kShards = R"({"objects": [{"name": "Shards", "children": [
    {"name": "A", "position": [1, 0, 0], "components": [
        {"type": "Rigidbody", "fields": {"mass": 2, "useGravity": false}},
        {"type": "SphereCollider", "fields": {"radius": 0.05}}]},
    {"name": "B", "position": [0, 1, 0], "components": [
        {"type": "Rigidbody", "fields": {"mass": 2, "useGravity": false}},
        {"type": "SphereCollider", "fields": {"radius": 0.05}}]}]}]})";

class GlassScatterTest : public WorldTest {
protected:
    GlassScatterTest() {
        shardTemplate = Resources::BuildObjects(nullptr, kShards, "shards").front();
        GameObject* go = GameObject::Create("Glass");
        go->transform()->SetPosition({10, 2, 0});
        pane = GameObject::Create("Pane");
        pane->transform()->SetParent(go->transform());
        glass = go->AddComponent<GlassScatter>();
        glass->glass = pane;
        glass->shardTemplate = shardTemplate;
    }
    // The template stands outside the glass object and belongs to the fixture, so it is deleted
    // here.
    ~GlassScatterTest() override { delete shardTemplate; }
    GameObject* shardTemplate;
    GameObject* pane;
    GlassScatter* glass;
};

TEST_F(GlassScatterTest, ScatterThrowsEachShardAwayAlongTheRidersVelocityAndClearsUp) {
    Frames(1);
    LogCapture log;
    glass->Scatter({0, 0, 10});
    EXPECT_TRUE(glass->IsScattered);
    EXPECT_TRUE(log.Contains("velocity (0.00, 0.00, 10.00)"));
    // Child 0 is still the pane, which goes a little later, so the shards are child 1.
    Transform* shards = glass->transform()->GetChild(1);
    ASSERT_NE(shards, nullptr);
    Rigidbody* a = shards->Find("A")->GetComponent<Rigidbody>();
    Rigidbody* b = shards->Find("B")->GetComponent<Rigidbody>();
    engine.Frame(0.02f);
    // Impulse ((offset) + velocity) x 1.3 on 2 kg.
    EXPECT_LT(Vec3::Distance(a->velocity(), Vector3(1, 0, 10) * 1.3f / 2.0f), 1e-3f);
    // (0, 1, 10) x 1.3 / 2 gives (0, 0.65, 6.5) for B.
    EXPECT_LT(Vec3::Distance(b->velocity(), Vector3(0, 1, 10) * 1.3f / 2.0f), 1e-3f);
    Frames(6);
    EXPECT_FALSE(glass->glass);  // the pane goes a tenth of a second later

    glass->Scatter({0, 0, 10});  // a second rider through the gap bursts nothing more
    // The pane is gone and the first shards remain, so a second burst would make this 2.
    EXPECT_EQ(glass->transform()->childCount(), 1);
    Frames(5 * 60);
    EXPECT_EQ(glass->transform()->childCount(), 0);
}
}  // namespace
