/*
 * Shows the skid object while the bike is grounded and moves it with the wheel, keeping the local
 * offset measured in Start.
 */
#include "bike/SkidMotocross.h"

#include "bike/MotocrossController.h"

namespace {
const bool registered = RegisterComponent<SkidMotocross>("SkidMotocross");
}

void SkidMotocross::Start() {
    if (skid && targetWheel) offset = skid->transform()->localPosition() - targetWheel->localPosition();
}

void SkidMotocross::Update() {
    if (!skid || !motocrossController) return;
    bool onGround = motocrossController->IsOnGround();
    if (skid->activeSelf() != onGround) skid->SetActive(onGround);
    // Moved while hidden too, so it reappears at the wheel.
    if (targetWheel) skid->transform()->SetLocalPosition(targetWheel->localPosition() + offset);
}
