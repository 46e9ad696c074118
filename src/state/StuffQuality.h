#pragma once
#include <string>
#include <tuple>

#include "platform/Reflection.h"

/// A scene material whose shader follows the quality level. The first true flag picks the
/// level's shader for it; with none it takes the main shader.
struct StuffQuality {
    std::string matName;         // material resource name
    std::string texureName;      // its main texture
    std::string texureBumpName;  // its normal map; empty for none
    bool isTree = false;
    bool isGrass = false;
    bool isRoad = false;

    static constexpr auto fields() {
        using T = StuffQuality;
        return std::tuple{field("matName", &T::matName),
                          field("texureName", &T::texureName),
                          field("texureBumpName", &T::texureBumpName),
                          field("isTree", &T::isTree),
                          field("isGrass", &T::isGrass),
                          field("isRoad", &T::isRoad)};
    }
};
