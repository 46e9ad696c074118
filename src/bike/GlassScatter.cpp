/*
 * Bursts a pane of glass when its trigger box is entered. Start finds the box on the second child
 * and hooks Scatter to it; without a box the pane cannot be burst that way. Scatter runs once per
 * pane: it removes the intact glass, spawns the shards, pushes them outwards and along the
 * entering body's velocity, and has them destroyed after a fixed time.
 */
#include "bike/GlassScatter.h"

#include <fmt/format.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/physics/Rigidbody.h"
#include "race/BoxTrigger.h"

namespace {
const bool registered = RegisterComponent<GlassScatter>("GlassScatter");
}

void GlassScatter::Start() {
    Transform* box = transform()->GetChild(1);
    BoxTrigger* trigger = box ? box->GetComponent<BoxTrigger>() : nullptr;
    if (!trigger) {
        Log("GlassScatter on " + gameObject()->name + ": no trigger box on its second child");
        return;
    }
    Ref<GlassScatter> self = this;
    trigger->onTrigger2 = [self](const Vector3& velocity) {
        if (GlassScatter* glass = self.get()) glass->Scatter(velocity);
    };
}

void GlassScatter::Scatter(const Vector3& velocity) {
    if (IsScattered) return;  // a second rider in the same burst must not spawn a second set of shards
    IsScattered = true;
    if (glass) Destroy(glass.get(), kGlassDelay);
    if (!shardTemplate) return;
    const Vector3 origin = transform()->position();
    GameObject* shards = Instantiate(shardTemplate.get(), origin, transform()->rotation(), transform());
    Log(fmt::format("velocity ({:.2f}, {:.2f}, {:.2f})", velocity.x, velocity.y, velocity.z));
    for (Transform* shard : shards->transform()->children()) {
        // A shard 0.5 to the pane's right, hit at (0, 0, 10) with force 1.3, gets an impulse of
        // (0.65, 0, 13).
        if (auto* rb = shard->GetComponent<Rigidbody>())
            rb->AddForce(((shard->position() - origin) + velocity) * force, ForceMode::Impulse);
        Destroy(shard->gameObject(), kShardLifetime);
    }
    Destroy(shards, kShardLifetime);
}
