#pragma once
// A rider's marker on the track map: a coloured sprite held above the rider at a fixed height,
// where only the map camera sees it (green for the player, red for the others).
#include <tuple>

#include "platform/Component.h"
#include "platform/Mathf.h"
#include "platform/Object.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"

class MeshRenderer;

class MotocrossSign : public Component {
public:
    static constexpr float kPlayerHeight = 220;  // the player's marker lies above the others'
    static constexpr float kOtherHeight = 200;

    float offsetY = 200;  // world height of the marker
    int id = 0;           // rider id
    Ref<MeshRenderer> spriteRenderer;
    Ref<Transform> target;

    void Setup(int riderId, const Color& color, float scale);

    void Update() override;

    static constexpr auto fields() {
        return std::tuple{field("offsetY", &MotocrossSign::offsetY), field("id", &MotocrossSign::id),
                          field("spriteRenderer", &MotocrossSign::spriteRenderer),
                          field("target", &MotocrossSign::target)};
    }
};
