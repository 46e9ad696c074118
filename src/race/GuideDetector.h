#pragma once
#include <string>
#include <tuple>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"

/// A one-time hint: shown `delay` seconds into the first visit, and never again once its
/// preference key is stored.
class GuideDetector : public Component {
public:
    std::string saveKey;  // preference that marks the hint as seen
    float delay = 1;      // seconds
    bool checkOnStart = true;
    Ref<GameObject> target;  // the hint, inactive until shown

    /// Marks the hint as seen and shows it.
    void Check();
    /// Removes the hint (scene events call this).
    void DestroyGuide();
    void Start() override;

    static constexpr auto methods() {
        return std::tuple{method("Check", &GuideDetector::Check),
                          method("DestroyGuide", &GuideDetector::DestroyGuide)};
    }
    static constexpr auto fields() {
        return std::tuple{field("saveKey", &GuideDetector::saveKey), field("delay", &GuideDetector::delay),
                          field("checkOnStart", &GuideDetector::checkOnStart),
                          field("target", &GuideDetector::target)};
    }
};
