/*
 * Checks the solver that bends the rider's skeleton to follow the spine, hand and foot targets.
 * One test calls the two-bone joint formula on its own. The others spawn the real rider model,
 * move its targets and call Solve by hand, so the bones can be read without waiting for another
 * frame. The last one compares the bone lists of the rider model and the ragdoll.
 */
#include <gtest/gtest.h>

#include "bike/MotocrossRagdoll.h"
#include "helpers/TestWorld.h"
#include "platform/Resources.h"
#include "platform/anim/Animator.h"
#include "rider/RiderRig.h"

namespace {
class RiderRigTest : public WorldTest {
protected:
    // Runs before the WorldTest destructor, so the loaded templates are dropped ahead of the rest
    // of the world's teardown.
    ~RiderRigTest() override { Resources::Clear(); }
    // Places the rider off the origin and turned by 30 degrees, so mixing up world and local space
    // would show. A missing template is recorded as a failure and gives null; a function that
    // returns a value cannot use ASSERT, so callers must do that check.
    RiderRig* SpawnRider() {
        GameObject* templ = Resources::LoadTemplate("riders/RiderModel");
        EXPECT_NE(templ, nullptr);
        if (!templ) return nullptr;
        GameObject* go = Instantiate(templ, Vector3(5, 0, 2), Quat::Euler(0, 30, 0));
        return go->GetComponent<RiderRig>();
    }
};

TEST(RiderRigMath, TheMiddleJointKeepsBoneLengthsAndBendsTowardTheHint) {
    struct Case {
        Vector3 target, hint;
    };
    // The first two targets are within reach. The third is 2 away, more than the 0.84 of both
    // bones together.
    const Case cases[] = {
        {{0, -0.6f, 0.2f}, {0, 0, 1}}, {{0.3f, -0.3f, 0.3f}, {0, 1, 0}}, {{0, -2, 0}, {0, 0, 1}}};
    for (const Case& c : cases) {
        const Vector3 mid = RiderRig::SolveMidJoint(Vec3::zero, c.target, 0.42f, 0.42f, c.hint);
        EXPECT_NEAR(Vec3::Magnitude(mid), 0.42f, 1e-4f);
        // A target out of reach is replaced by the point at full stretch on the same line. For the
        // first case the reach is 0.632, so the joint sits 0.316 along the line and about 0.276 to
        // the side.
        const float reach = std::min(Vec3::Magnitude(c.target), 0.84f);
        EXPECT_NEAR(Vec3::Distance(mid, Vec3::Normalize(c.target) * reach), 0.42f, 2e-3f);
        const Vector3 axis = Vec3::Normalize(c.target);
        // Takes away the part along the limb and leaves only the bend, since the hint need not be
        // at right angles to the limb.
        const Vector3 sideways = mid - axis * Vec3::Dot(mid, axis);
        // A stretched limb has almost no bend, so its direction would be rounding noise.
        if (Vec3::Magnitude(c.target) < 0.8f) {
            EXPECT_GT(Vec3::Dot(sideways, c.hint), 0.0f);
        }
    }
}

TEST_F(RiderRigTest, HandsAndFeetReachTheirTargetsWithKneesForwardAndElbowsBack) {
    RiderRig* rig = SpawnRider();
    ASSERT_NE(rig, nullptr);
    ASSERT_EQ(rig->Bones().size(), 16u);
    for (Transform* b : rig->Bones()) ASSERT_NE(b, nullptr);
    Frames(1);
    rig->spineTarget->SetLocalPosition({0, -0.05f, 0.1f});  // the riding crouch
    rig->spineTarget->SetLocalEulerAngles({30, 0, 0});
    rig->leftFootTarget->SetLocalPosition({-0.2f, 0.45f, 0.05f});
    rig->Solve();
    const struct {
        Transform* end;
        Transform* target;
    } limbs[] = {{rig->leftHand, rig->leftHandTarget},
                 {rig->rightHand, rig->rightHandTarget},
                 {rig->leftFoot, rig->leftFootTarget},
                 {rig->rightFoot, rig->rightFootTarget}};
    for (auto& l : limbs)
        EXPECT_LT(Vec3::Distance(l.end->position(), l.target->position()), 0.01f) << l.end->name;
    Transform* root = rig->transform();
    // Compared in the rider's own space, because world z is not forward for a rider turned by 30
    // degrees.
    const Vector3 knee = root->InverseTransformPoint(rig->leftLowerLeg->position());
    const Vector3 hip = root->InverseTransformPoint(rig->leftUpperLeg->position());
    const Vector3 foot = root->InverseTransformPoint(rig->leftFoot->position());
    EXPECT_GT(knee.z, std::max(hip.z, foot.z));  // the knee points forward over the tank
    // The elbow is checked by height: it must hang below the joint where the upper arm starts.
    const Vector3 elbow = root->InverseTransformPoint(rig->rightLowerArm->position());
    EXPECT_LT(elbow.y, root->InverseTransformPoint(rig->rightUpperArm->position()).y);
}

TEST_F(RiderRigTest, TheSpineFollowsTheSpineTargetAndTheLandingLayerCrouches) {
    RiderRig* rig = SpawnRider();
    ASSERT_NE(rig, nullptr);
    Frames(1);
    Transform* root = rig->transform();
    // The rest pose is read before any target moves, and later checks compare against it.
    const Vector3 hipsRest = root->InverseTransformPoint(rig->hips->position());
    const Vector3 headRest = root->InverseTransformPoint(rig->head->position());

    rig->spineTarget->SetLocalPosition({0, -0.05f, 0.1f});
    rig->spineTarget->SetLocalEulerAngles({30, 0, 0});
    rig->Solve();
    const Vector3 hips = root->InverseTransformPoint(rig->hips->position());
    // The hips take over the offset of the spine target one to one.
    EXPECT_NEAR(hips.z - hipsRest.z, 0.1f, 1e-4f);
    EXPECT_NEAR(hips.y - hipsRest.y, -0.05f, 1e-4f);
    const Vector3 head = root->InverseTransformPoint(rig->head->position());
    EXPECT_GT(head.z - hips.z, headRest.z - hipsRest.z + 0.15f);  // leaning forward over the bars
    const float spineTurn = Quat::Angle(Quat::Identity(), rig->spine->localRotation());
    EXPECT_NEAR(spineTurn, 15, 0.5f);  // half of the turn in the lower spine, half in the chest

    const Vector3 before = hips;
    // Half the layer weight lowers the hips by half of landingDrop, on top of the crouch already
    // set.
    rig->animator->SetLayerWeight(1, 0.5f);
    rig->Solve();
    const Vector3 landed = root->InverseTransformPoint(rig->hips->position());
    EXPECT_NEAR(landed.y, before.y - 0.5f * rig->landingDrop, 1e-4f);
    // The feet must stay on their targets while the hips sink, so the legs have to take up the
    // drop by bending.
    for (Transform* foot : {rig->leftFoot.get(), rig->rightFoot.get()})
        EXPECT_LT(Vec3::Distance(
                      foot->position(),
                      (foot == rig->leftFoot.get() ? rig->leftFootTarget : rig->rightFootTarget)->position()),
                  0.01f);
}

TEST_F(RiderRigTest, TheRiderModelAndTheRagdollListTheSameBonesInOrder) {
    GameObject* model = Resources::LoadTemplate("riders/RiderModel");
    GameObject* doll = Resources::LoadTemplate("riders/Ragdoll");
    ASSERT_TRUE(model && doll);
    auto* a = model->GetComponent<MotocrossRagdoll>();
    auto* b = doll->GetComponent<MotocrossRagdoll>();
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->bones.size(), 16u);
    ASSERT_EQ(a->bones.size(), b->bones.size());
    // Bones are paired by index, so both templates must be changed together when a bone is added
    // or moved.
    for (size_t i = 0; i < a->bones.size(); ++i) {
        ASSERT_TRUE(a->bones[i] && b->bones[i]) << i;
        EXPECT_EQ(a->bones[i]->name, b->bones[i]->name);
    }
    EXPECT_EQ(model->GetComponent<RiderRig>()->Bones().size(), a->bones.size());
    // Stricter than equal names: the rig must return the very transforms the ragdoll list holds.
    for (size_t i = 0; i < a->bones.size(); ++i)
        EXPECT_EQ(model->GetComponent<RiderRig>()->Bones()[i], a->bones[i].get());
}
}  // namespace
