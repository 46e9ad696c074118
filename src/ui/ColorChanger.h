#pragma once
// Fades an image to one of its colours over 1 s; disabled, it snaps back to colour 0 (rest).
#include <vector>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Image.h"

class ColorChanger : public Component {
public:
    Ref<Image> targetImaget;
    std::vector<Color> colors;  // entry 0 is the rest colour

    void ChangeColor(int index);
    void OnDisable() override;

    static constexpr auto fields() {
        return std::tuple{field("targetImaget", &ColorChanger::targetImaget),
                          field("colors", &ColorChanger::colors)};
    }
    static constexpr auto methods() { return std::tuple{method("ChangeColor", &ColorChanger::ChangeColor)}; }
};
