#include "bike/GlassScatter.h"

#include <fmt/format.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/physics/Rigidbody.h"

namespace {
const bool registered = RegisterComponent<GlassScatter>("GlassScatter");
}

void GlassScatter::Start() {
    // The track-object trigger work hooks Scatter to the trigger box on the second child here.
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
        if (auto* rb = shard->GetComponent<Rigidbody>())
            rb->AddForce(((shard->position() - origin) + velocity) * force, ForceMode::Impulse);
        Destroy(shard->gameObject(), kShardLifetime);
    }
    Destroy(shards, kShardLifetime);
}
