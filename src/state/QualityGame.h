#pragma once
#include <string>
#include <tuple>

#include "platform/Reflection.h"

/// One graphics quality level: shaders by material role and what the track scene draws.
struct QualityGame {
    std::string mainShader = "Lit";  // rider, bike and unflagged scene materials
    std::string treeShader = "Tree";
    std::string grassShader = "Grass";
    std::string roadShader = "Road";
    int qualityLevel = 3;        // engine quality level; above 4 the cameras post-process
    float cameraDistance = 500;  // far clip of every track camera, metres
    bool useShadow = true;       // riders' drop shadows
    int shadowQuality = 256;     // width and height of each drop shadow's texture, pixels
    bool useSkidmark = true;
    int wheelEffect = 20;  // most wheel-dust particles per wheel; 0 turns the dust off
    bool useFog = true;

    static constexpr auto fields() {
        using T = QualityGame;
        return std::tuple{field("mainShader", &T::mainShader),
                          field("treeShader", &T::treeShader),
                          field("grassShader", &T::grassShader),
                          field("roadShader", &T::roadShader),
                          field("qualityLevel", &T::qualityLevel),
                          field("cameraDistance", &T::cameraDistance),
                          field("useShadow", &T::useShadow),
                          field("shadowQuality", &T::shadowQuality),
                          field("useSkidmark", &T::useSkidmark),
                          field("wheelEffect", &T::wheelEffect),
                          field("useFog", &T::useFog)};
    }
};
