#pragma once
#include <tuple>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"

/// A breakable glass pane: a rider riding through its trigger box bursts it into shards.
class GlassScatter : public Component {
public:
    Ref<GameObject> shardTemplate;  // a parent whose children each carry a rigid body
    Ref<GameObject> glass;          // the intact pane
    float force = 1.3f;             // impulse scale of the shards
    bool IsScattered = false;

    static constexpr float kGlassDelay = 0.1f;  // seconds before the pane goes
    static constexpr float kShardLifetime = 5;  // seconds

    /// Bursts the pane; `velocity` is that of the body that entered the trigger.
    void Scatter(const Vector3& velocity);
    void Start() override;

    static constexpr auto fields() {
        return std::tuple{field("shardTemplate", &GlassScatter::shardTemplate),
                          field("glass", &GlassScatter::glass), field("force", &GlassScatter::force)};
    }
};
