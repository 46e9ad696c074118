#pragma once
#include <tuple>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"

class MeshRenderer;

/// A light that flashes white at its own random period (camera flashes in the stands, start
/// lights): white for 0.2 s, fading out over 0.3 s, then dark for the rest of the period.
class Flash : public Component {
public:
    float timeCapture = 4;  // seconds of the period; drawn from 2..9 when it first runs
    Ref<MeshRenderer> sprite;
    float timer = 0;
    bool back = false;  // fading out

    static constexpr float kWhiteTime = 0.2f;  // seconds
    static constexpr float kFadeEnd = 0.5f;    // seconds after the period when the fade ends
    static constexpr float kFadeRate = 30;     // per second

    void Start() override;
    void Update() override;

    static constexpr auto fields() {
        return std::tuple{field("timeCapture", &Flash::timeCapture), field("sprite", &Flash::sprite)};
    }
};
