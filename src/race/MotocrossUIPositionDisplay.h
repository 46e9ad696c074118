#pragma once
// A short pop-up (a place change, a lap) that removes itself when its animation ends.
#include "platform/Component.h"
#include "platform/TypeRegistry.h"

class MotocrossUIPositionDisplay : public Component {
public:
    /// Bound to the end of the pop-up's animation.
    void DestroyThis();
    /// Bound to a middle step of the animation; nothing happens there.
    void Next() {}

    static constexpr auto methods() {
        return std::tuple{method("DestroyThis", &MotocrossUIPositionDisplay::DestroyThis),
                          method("Next", &MotocrossUIPositionDisplay::Next)};
    }
};
