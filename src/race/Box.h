#pragma once
#include <tuple>

#include "platform/Component.h"
#include "platform/Mathf.h"
#include "platform/TypeRegistry.h"

/// A loose track object (hay bale, cone, barrel, tyre stack): once knocked from its place it goes
/// back there `waitTime` seconds after the first knock.
class Box : public Component {
public:
    float waitTime = 30;  // seconds
    Vector3 startPos{0};
    Vector3 startEuler{0};  // degrees
    bool isCalled = false;  // a return is pending

    void Start() override;
    void Update() override;

    static constexpr auto fields() { return std::tuple{field("waitTime", &Box::waitTime)}; }

private:
    bool Moved() const;
    void PutBack();
};
