/*
 * Runs a timer through dark, white and fading phases and writes the result to the renderer's tint.
 */
#include "race/Flash.h"

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/render/MeshRenderer.h"

namespace {
const bool registered = RegisterComponent<Flash>("Flash");
constexpr Color kOff{1, 1, 1, 0};
}  // namespace

void Flash::Start() {
    if (!sprite) sprite = GetComponent<MeshRenderer>();
    timeCapture = Random::Range(2.0f, 9.0f);
    if (MeshRenderer* r = sprite.get()) r->tint = kOff;
}

void Flash::Update() {
    const float dt = Time::deltaTime();
    timer += dt;
    if (timer <= timeCapture) return;
    MeshRenderer* r = sprite.get();
    if (!back) {
        if (r) r->tint = Color::white();
        if (timer > timeCapture + kWhiteTime) back = true;
    }
    if (back) {
        // At 60 frames per second the factor is 30 / 60 = 0.5, halving the remaining alpha each
        // frame.
        if (r) r->tint = Color::Lerp(r->tint, kOff, kFadeRate * dt);
        // With a timeCapture of 4, white starts past 4 s, the fade past 4.2 s, and the timer
        // restarts past 4.5 s.
        if (timer > timeCapture + kFadeEnd) {
            timer = 0;
            back = false;
        }
    }
}
