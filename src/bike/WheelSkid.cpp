#include "bike/WheelSkid.h"

#include <cmath>

#include "bike/MotocrossController.h"
#include "platform/Engine.h"
#include "platform/Mathf.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Skidmarks.h"
#include "state/QualityManager.h"

namespace {
const bool registered = RegisterComponent<WheelSkid>("WheelSkid");

constexpr float kMinSkid = 0.01f;
// Dust grows with the slide and with speed between these (mph).
constexpr float kDustSlowSpeed = 20;
constexpr float kDustFastSpeed = 60;
}  // namespace

void WheelSkid::Awake() {
    if (!wheelCollider) wheelCollider = GetComponent<WheelCollider>();
}

void WheelSkid::FixedUpdate() { lastFixedUpdateTime_ = Time::time(); }

void WheelSkid::LateUpdate() {
    // Marks and dust are only ever seen: an undrawn world (a headless race) leaves them be.
    if (const Engine* world = Engine::Current(); world && !world->drawn()) return;
    QualityManager* quality = QualityManager::Instance();
    int maxFx = quality ? quality->GetMaxWheelEffect() : 0;
    bool useSkid = quality && quality->IsUseSkidMark();
    // Every way out stops the dust and sets the marks: dust must not pour out of a wheel in the
    // air, nor go on after the quality level turned it off.
    if (maxFx <= 0 && !useSkid) {
        StopDust();
        SwitchMarks(false);
        lastSkid_ = -1;
        return;
    }
    WheelHit hit;
    WheelCollider* wheel = wheelCollider.get();
    if (!wheel || !rb || !wheel->GetGroundHit(hit)) {
        lastSkid_ = -1;
        intensity_ = 0;
        StopDust();
        SwitchMarks(useSkid);
        return;
    }
    float skidTotal = Sliding();
    intensity_ = Mathf::Clamp01(skidTotal);
    if (maxFx >= 1)
        KickUpDust(maxFx);
    else
        StopDust();
    SwitchMarks(useSkid);
    if (!useSkid || !skidmarksController) return;
    if (skidTotal < kMinSkid) {
        lastSkid_ = -1;
        return;
    }
    // The contact was found at the last physics step; the body has moved on since.
    Vector3 at = hit.point + rb->velocity() * float(Time::time() - lastFixedUpdateTime_);
    lastSkid_ = skidmarksController->AddSkidMark(at, hit.normal, intensity_, lastSkid_);
}

float WheelSkid::Sliding() const {
    Vector3 velocity = rb->velocity();
    float skid = Mathf::Abs(transform()->InverseTransformDirection(velocity).x);
    float along = Vec3::Dot(velocity, transform()->forward());
    float rim = wheelCollider->radius * wheelCollider->rpm() * 2 * Mathf::PI / 60;
    return skid + Mathf::Max(0.0f, (0 - along) * Mathf::Abs(along - rim));
}

void WheelSkid::KickUpDust(int maxFx) {
    ParticleSystem* d = dust.get();
    if (!d) return;
    if (!d->isPlaying()) d->Play();
    float speed = motocrossController ? motocrossController->currentSpeed : 0.0f;
    float share = intensity_ * 0.5f + Mathf::InverseLerp(kDustSlowSpeed, kDustFastSpeed, speed) * 0.5f;
    d->maxParticles = int(std::ceil(share * float(maxFx)));
}

void WheelSkid::StopDust() {
    if (ParticleSystem* d = dust.get(); d && d->isPlaying()) d->Stop();
}

void WheelSkid::SwitchMarks(bool on) {
    if (Skidmarks* marks = skidmarksController.get(); marks && marks->enabled() != on) marks->SetEnabled(on);
}
