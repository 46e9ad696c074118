#include "ui/RotateObject.h"

#include "platform/Transform.h"
#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<RotateObject>("RotateObject");
constexpr float kStepDegrees = 0.5f;  // per frame, so the speed follows the frame rate
}  // namespace

void RotateObject::Update() { transform()->Rotate(Vec3::forward, kStepDegrees, false); }
