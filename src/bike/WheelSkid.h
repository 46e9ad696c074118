#pragma once
// The skid-mark emitter on one wheel: after all frame updates it measures how much the wheel
// slides, lays marks through the track's skid-mark renderer and kicks up dust within the
// graphics quality's limit.
#include <tuple>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"

class MotocrossController;
class ParticleSystem;
class Rigidbody;
class Skidmarks;
class WheelCollider;

class WheelSkid : public Component {
public:
    Ref<Skidmarks> skidmarksController;  // the track's renderer, handed over by the race manager
    Ref<Rigidbody> rb;                   // the bike's body
    Ref<WheelCollider> wheelCollider;    // the wheel watched; the one on this object when empty
    Ref<ParticleSystem> dust;            // the wheel's dust
    Ref<MotocrossController> motocrossController;

    /// 0..1 from the last frame: how hard the wheel slides.
    float intensity() const { return intensity_; }
    /// The mark section the next one continues from (-1 starts a new strip).
    int lastSkid() const { return lastSkid_; }

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    static constexpr auto fields() {
        using T = WheelSkid;
        return std::tuple{field("skidmarksController", &T::skidmarksController), field("rb", &T::rb),
                          field("wheelCollider", &T::wheelCollider), field("dust", &T::dust),
                          field("motocrossController", &T::motocrossController)};
    }

private:
    void StopDust();
    void KickUpDust(int maxFx);
    void SwitchMarks(bool on);
    float Sliding() const;

    int lastSkid_ = -1;
    float intensity_ = 0;
    double lastFixedUpdateTime_ = 0;
};
