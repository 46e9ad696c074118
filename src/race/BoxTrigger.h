#pragma once
#include <functional>
#include <string>
#include <tuple>

#include "platform/Component.h"
#include "platform/Mathf.h"
#include "platform/TypeRegistry.h"
#include "platform/UIEvent.h"

class Collider;

/// A trigger that raises its event when a collider with the target tag enters; with `once` it
/// fires for the first entry only and also hands the entering body's velocity to `onTrigger2`.
class BoxTrigger : public Component {
public:
    std::string targetName = "Player";  // tag of the colliders it reacts to
    bool once = false;
    UIEvent onTrigger;
    /// Bound by code (the glass pane binds its burst here): the entering body's velocity, m/s.
    std::function<void(const Vector3&)> onTrigger2;
    bool isTriggered = false;

    void OnTriggerEnter(Collider* other) override;

    static constexpr auto fields() {
        return std::tuple{field("targetName", &BoxTrigger::targetName), field("once", &BoxTrigger::once),
                          field("onTrigger", &BoxTrigger::onTrigger)};
    }
};
