/*
 * Each frame turns the pad's press into a boost axis, a fuel level and a shared boost request,
 * with the axis registered only while the button is enabled.
 */
#include "bike/Boost.h"

#include "bike/DpadAxisLerp.h"
#include "platform/Mathf.h"
#include "platform/Time.h"
#include "platform/ui/Image.h"
#include "race/MotocrossUIRaceManager.h"
#include "race/MotocrossUserInfo.h"
#include "state/StaticData.h"

namespace {
const bool registered = RegisterComponent<Boost>("Boost");
}

void Boost::Start() { fuel = 1; }

void Boost::OnEnable() {
    if (!axis_) axis_ = std::make_unique<VirtualAxis>("Boost");
    VirtualAxes::Register(*axis_);
}

void Boost::OnDisable() {
    if (axis_) {
        // The axis object outlives the hiding, so without this it would come back still raised.
        axis_->Update(0);
        VirtualAxes::Unregister(*axis_);
    }
    // A hidden button no longer asks for boost; the camera would stay in boost mode otherwise.
    StaticData::dValue = 0;
}

bool Boost::PlayerStarted() const {
    MotocrossUIRaceManager* hud = MotocrossUIRaceManager::instance.get();
    const MotocrossUserInfo* player = hud ? hud->playerInfo.get() : nullptr;
    return player && player->IsStarted;
}

void Boost::MoveAxis(float toward) {
    if (axis_) axis_->Update(Mathf::MoveTowards(axis_->value(), toward, kAxisRate * Time::deltaTime()));
}

void Boost::Update() {
    const float dt = Time::deltaTime();
    const float a = dpad ? dpad->CurrentValue() : 0.0f;
    if (a > 0) {
        // Before the start a press burns nothing; the HUD is asked only until it says yes.
        if (!started) {
            started = PlayerStarted();
        } else if (fuel > 0) {
            MoveAxis(1);
            fuel -= decrease * dt;
        } else {
            MoveAxis(0);
        }
        // Holding the button on an empty tank also restarts the delay, so refilling needs a
        // release.
        timer = 0;
    } else {
        MoveAxis(0);
        timer += dt;
        // With the default rate, an empty tank is full after 1 s of delay plus 1 / 0.4 = 2.5 s.
        if (timer > kRefillDelay) fuel += increase * dt;
    }
    StaticData::dValue = a * fuel;
    fuel = Mathf::Clamp01(fuel);
    if (fuelImage) fuelImage->fillAmount = fuel;
}
