#pragma once
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"
#include "state/QualityGame.h"
#include "state/StuffQuality.h"

/// The quality levels, lowest first (index = the stored "quality" preference), and the scene
/// materials that follow them.
class QualityData : public Component {
public:
    std::vector<QualityGame> qualities;
    std::vector<StuffQuality> stuffQualities;

    static inline Ref<QualityData> instance;  // the latest one created

    void Awake() override;

    static constexpr auto fields() {
        return std::tuple{field("qualities", &QualityData::qualities),
                          field("stuffQualities", &QualityData::stuffQualities)};
    }
};
