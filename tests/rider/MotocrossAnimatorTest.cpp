/*
 * Drives the procedural rider pose with made-up ride states and checks where the spine, hands and
 * feet end up. The fixture gives every pose its own offsets, so a result shows which pose was
 * blended in. Tests call Animate directly with a fixed step, and its smoothing carries over from
 * call to call, so most of them run many frames before they compare. Setting started by hand skips
 * the start pose.
 */
#include <gtest/gtest.h>

#include "helpers/TestWorld.h"
#include "platform/anim/Animator.h"
#include "platform/physics/CapsuleCollider.h"
#include "rider/MotocrossAnimator.h"

namespace {
constexpr float kDt = 1.0f / 60.0f;

class MotocrossAnimatorTest : public WorldTest {
protected:
    MotocrossAnimatorTest() {
        GameObject* bike = GameObject::Create("Bike");
        anim = bike->AddComponent<MotocrossAnimator>();
        GameObject* rig = GameObject::Create("Rig");
        // All targets hang under one rig object, so their local positions can be compared directly
        // with the pose offsets below.
        rig->transform()->SetParent(bike->transform());
        auto makeTarget = [&](const char* name) {
            GameObject* t = GameObject::Create(name);
            t->transform()->SetParent(rig->transform());
            return t->transform();
        };
        anim->spineTarget = makeTarget("Spine");
        anim->rightFootTarget = makeTarget("RightFoot");
        anim->leftFootTarget = makeTarget("LeftFoot");
        anim->rightHandTarget = makeTarget("RightHand");
        anim->leftHandTarget = makeTarget("LeftHand");
        anim->rightFootStay = {0.3f, 0, 0};
        anim->leftFootStay = {-0.3f, 0, 0};
        anim->rightFootRide = {0.2f, 0.4f, 0};
        anim->leftFootRide = {-0.2f, 0.4f, 0};
        anim->rightFootTurn = {0.5f, 0.3f, 0.4f};
        anim->leftFootTurn = {-0.5f, 0.3f, 0.4f};
        anim->spineReady = {0, 0.1f, 0};
        anim->spineRotReady = {5, 0, 0};
        anim->spineStay = {0, 0, 0};
        anim->spineRotStay = {0, 0, 0};
        anim->spineRide = {0, -0.05f, 0.1f};
        anim->spineRotRide = {25, 0, 0};
        anim->spineTurn = {0.15f, -0.05f, 0.1f};
        anim->spineRotTurn = {99, 20, 10};
        anim->spineJump = {0, 0.2f, -0.1f};
        anim->spineRotJump = {-10, 0, 0};
    }
    static MotocrossAnimator::Ride Riding(float mph, float steer = 0, float height = 0, bool ground = true,
                                          float roll = 0) {
        return {mph, steer, height, ground, roll};
    }
    void Run(const MotocrossAnimator::Ride& r, int frames) {
        for (int i = 0; i < frames; ++i) anim->Animate(r, kDt);
    }
    MotocrossAnimator* anim;
};

TEST_F(MotocrossAnimatorTest, BeforeTheStartTheSpineEasesToTheReadyPoseAndLeavesItAfterTwoSecondsAndOneMph) {
    anim->Animate(Riding(0), 0.1f);
    // The blend factor is 5 x 0.1 = 0.5, so one call covers half the way from zero to the ready
    // pose: 0.05 up and 2.5 degrees of lean.
    EXPECT_NEAR(anim->spinePos.y, 0.1f * 0.5f, 1e-5f);  // rate 5 per second over 0.1 s
    EXPECT_NEAR(anim->spineRot.x, 5 * 0.5f, 1e-4f);
    Run(Riding(5), 115);  // 2.02 s in all, but the first test uses the time before this frame
    EXPECT_FALSE(anim->started);
    Run(Riding(0.5f), 30);
    EXPECT_FALSE(anim->started);  // slow riders stay in the start pose
    // The two seconds are long past by now, so a single frame above 1 mph is enough.
    Run(Riding(1.5f), 1);
    EXPECT_TRUE(anim->started);
}

TEST_F(MotocrossAnimatorTest, SteerFeetAndSpineFollowTheRulesOfTheRide) {
    anim->started = true;
    struct Case {
        const char* what;
        MotocrossAnimator::Ride ride;
        Vector3 right, left;
        float spineShiftX, spineTwistY;
    };
    // Only the foot on the inside of the turn leaves its riding place, and only on the ground. The
    // sideways shift of the spine needs the bike to lean, while the twist follows the steering
    // alone, as the upright case shows. A roll of 335 degrees is a lean of 25 to the other side.
    // When stopped, full steering changes nothing and both feet go to the stay pose.
    const Case cases[] = {
        {"straight at speed", Riding(40, 0), {0.2f, 0.4f, 0}, {-0.2f, 0.4f, 0}, 0, 0},
        {"full right turn, leaning",
         Riding(40, 1, 0, true, 25),
         {0.5f, 0.3f, 0.4f},
         {-0.2f, 0.4f, 0},
         -0.15f,
         -20},
        {"full left turn, leaning",
         Riding(40, -1, 0, true, 335),
         {0.2f, 0.4f, 0},
         {-0.5f, 0.3f, 0.4f},
         0.15f,
         20},
        {"right turn in the air",
         Riding(40, 1, 0.3f, false, 25),
         {0.2f, 0.4f, 0},
         {-0.2f, 0.4f, 0},
         -0.15f,
         -20},
        {"right turn, bike upright", Riding(40, 1, 0, true, 0), {0.5f, 0.3f, 0.4f}, {-0.2f, 0.4f, 0}, 0, -20},
        {"stopped", Riding(0.05f, 1), {0.3f, 0, 0}, {-0.3f, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        // Ten seconds per case let the pose settle, because each case starts from the pose the one
        // before it left behind.
        Run(c.ride, 600);
        EXPECT_LT(Vec3::Distance(anim->rightFootTarget->localPosition(), c.right), 1e-3f) << c.what;
        EXPECT_LT(Vec3::Distance(anim->leftFootTarget->localPosition(), c.left), 1e-3f) << c.what;
        EXPECT_NEAR(anim->spinePos.x, c.spineShiftX, 1e-4f) << c.what;
        EXPECT_NEAR(anim->spineRot.y, c.spineTwistY, 1e-4f) << c.what;
    }
    EXPECT_EQ(anim->speed, 0);  // below 0.1 mph counts as standing
}

TEST_F(MotocrossAnimatorTest, JumpWeightsStartAtSixtyCentimetresAndAreFullFromThreeMetres) {
    anim->started = true;
    // 0.55 m is just under the height where a jump begins, so the bike still counts as grounded
    // and the riding lean applies: 25 x 3/5 = 15 degrees.
    Run(Riding(40, 0, 0.55f), 300);
    EXPECT_EQ(anim->distanceGround, 0);
    EXPECT_NEAR(anim->spineRot.x, 15, 1e-4f);  // 40 mph: three fifths of the riding lean
    // Above three metres the jump pose replaces the riding pose completely, so the lean goes from
    // 15 to -10 degrees with nothing of the ride left in it.
    Run(Riding(40, 0, 3.5f), 600);
    EXPECT_NEAR(anim->spineRot.x, -10, 1e-4f);
    EXPECT_NEAR(anim->spinePos.y, 0.2f, 1e-3f);
    EXPECT_NEAR(anim->spinePosLerp.z, -0.1f, 1e-3f);
    EXPECT_LT(Quat::Angle(anim->spineTarget->localRotation(), Quat::Euler(-10, 0, 0)), 0.1f);
}

TEST_F(MotocrossAnimatorTest, AHighJumpWeightsTheLandingLayerWhichThenDecays) {
    auto* animator = anim->gameObject()->AddComponent<Animator>();
    anim->animator = animator;
    anim->started = true;
    Run(Riding(40, 0, 0.2f), 5);  // on the ground: the next jump may set the layer
    for (float h = 0.6f; h <= 5.0f; h += 0.1f) anim->Animate(Riding(40, 0, h), kDt);
    // Starts again at exactly 5.0, so the top of the jump is 5 m even if rounding ended the climb
    // one step early. It stops above 1 m, where the landing weight is not yet set.
    for (float h = 5.0f; h > 1.05f; h -= 0.1f) anim->Animate(Riding(40, 0, h), kDt);
    EXPECT_EQ(animator->GetLayerWeight(1), 0);
    anim->Animate(Riding(40, 0, 0.9f), kDt);
    // The weight grows with the highest point of the jump, from 1 m to 10 m: (5 - 1) / 9 = 0.44.
    const float peak = Mathf::InverseLerp(1, 10, 5.0f);
    EXPECT_NEAR(animator->GetLayerWeight(1), peak, 0.02f);
    Run(Riding(40, 0, 0), 30);  // half a second at 0.5 per second
    EXPECT_NEAR(animator->GetLayerWeight(1), peak - 0.25f, 0.03f);
    // Two more seconds could take off a whole 1.0, far more than the 0.19 left, so this also
    // checks that the weight stops at zero.
    Run(Riding(40, 0, 0), 120);
    EXPECT_EQ(animator->GetLayerWeight(1), 0);

    // Going up again from a landing without a moment below half a metre sets nothing new.
    for (float h = 0.6f; h <= 5.0f; h += 0.1f) anim->Animate(Riding(40, 0, h), kDt);
    // The last height is about 0.9, low enough to set the weight but not to allow the next jump to
    // set it.
    for (float h = 5.0f; h > 0.85f; h -= 0.1f) anim->Animate(Riding(40, 0, h), kDt);
    EXPECT_NEAR(animator->GetLayerWeight(1), peak, 0.02f);
    for (float h = 0.9f; h <= 4.0f; h += 0.1f) anim->Animate(Riding(40, 0, h), kDt);
    for (float h = 4.0f; h > 0.6f; h -= 0.1f) anim->Animate(Riding(40, 0, h), kDt);
    // The second hop lasts a little over a second, enough for the old weight to fade to zero. Had
    // the hop set the layer again, its 4 m top would give about (4 - 1) / 9 = 0.33, well above the
    // limit of 0.04.
    EXPECT_LT(animator->GetLayerWeight(1), peak - 0.4f);
}

TEST_F(MotocrossAnimatorTest, ACrashLetsTheLimbsGoAndSwitchesTheBodyCollidersOn) {
    GameObject* body = GameObject::Create("Body");
    auto* collider = body->AddComponent<CapsuleCollider>();
    anim->colliders = {collider};
    // The colliders are off once a frame has run, so the check after Crash sees a real change.
    Frames(1);
    EXPECT_FALSE(collider->enabled());
    anim->Crash();
    EXPECT_TRUE(collider->enabled());
    // The limbs start out beside the spine target under the rig. As its children they move along
    // with the spine instead of holding on to the bike.
    for (Transform* limb : {anim->rightHandTarget.get(), anim->leftHandTarget.get(),
                            anim->rightFootTarget.get(), anim->leftFootTarget.get()})
        EXPECT_EQ(limb->parent(), anim->spineTarget.get());
}
}  // namespace
