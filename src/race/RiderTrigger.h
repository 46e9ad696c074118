#pragma once
#include <tuple>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"

class Collider;
class MotocrossController;

/// A trigger round the rider on his bike: another bike that hits him there knocks him off, once.
class RiderTrigger : public Component {
public:
    Ref<MotocrossController> controller;  // the bike this rider sits on, found at the start

    void Start() override;
    void OnTriggerEnter(Collider* other) override;

    static constexpr auto fields() { return std::tuple{field("controller", &RiderTrigger::controller)}; }
};
