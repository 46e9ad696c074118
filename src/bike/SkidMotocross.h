#pragma once
// Keeps the skid effect (the tyre's scrub on the dirt) under the rear wheel while the bike is on
// the ground.
#include <tuple>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/Object.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"

class MotocrossController;

class SkidMotocross : public Component {
public:
    Ref<MotocrossController> motocrossController;
    Ref<GameObject> skid;        // the skid effect object
    Ref<Transform> targetWheel;  // the wheel it follows (a sibling of the skid object)
    Vector3 offset{0};           // skid's local offset from the wheel, taken at first run

    void Start() override;
    void Update() override;

    static constexpr auto fields() {
        using T = SkidMotocross;
        return std::tuple{field("motocrossController", &T::motocrossController), field("skid", &T::skid),
                          field("targetWheel", &T::targetWheel)};
    }
};
