#pragma once
// A holder object on the first canvas, made the first time something asks for it.
#include "platform/Component.h"

class HoverInstance : public Component {
public:
    /// The holder, created as "Hover" (500 x 100 at the canvas centre) when there is none.
    static HoverInstance* Instance();

    void Awake() override;

    static constexpr auto fields() { return std::tuple{}; }

private:
    static inline Ref<HoverInstance> instance_;
};
