/*
 * Puts two objects with the same ragdoll component side by side: a rider model that supplies the
 * pose and a doll that receives it. One test copies the pose, throws the doll over a flat ground
 * box and checks that it settles with its joints intact. The other hands over materials and copies
 * from a rider that has fewer bones than the doll.
 */
#include <gtest/gtest.h>

#include "bike/MotocrossRagdoll.h"
#include "helpers/TestWorld.h"
#include "platform/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "rider/RiderRig.h"

namespace {
class MotocrossRagdollTest : public WorldTest {
protected:
    MotocrossRagdollTest() {
        GameObject* ground = GameObject::Create("Ground");
        // The box is 1 unit high and centred at -0.5, so its top lies at y = 0 and the bone
        // heights checked later read as heights above ground.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {100, 1, 100};
    }
    ~MotocrossRagdollTest() override { Resources::Clear(); }
};

TEST_F(MotocrossRagdollTest, AThrownRagdollTumblesAndComesToRestOnTheGroundInOnePiece) {
    GameObject* rider =
        Instantiate(Resources::LoadTemplate("riders/RiderModel"), Vector3(0, 1, 0), Quat::Identity());
    Frames(1);
    auto* pose = rider->GetComponent<MotocrossRagdoll>();
    GameObject* doll = Instantiate(Resources::LoadTemplate("riders/Ragdoll"), rider->transform()->position(),
                                   rider->transform()->rotation());
    auto* rag = doll->GetComponent<MotocrossRagdoll>();
    rag->CopyPose(*pose);
    for (size_t i = 0; i < rag->bones.size(); ++i)
        EXPECT_LT(Vec3::Distance(rag->bones[i]->position(), pose->bones[i]->position()), 1e-4f);
    // Destroyed only after the comparison, because pose and its bones belong to the rider.
    Destroy(rider);
    // Every bone gets the same velocity, so the throw itself does not pull at the joints; the
    // tumbling comes from the spin given to bone 2 alone.
    for (auto& bone : rag->bones) bone->GetComponent<Rigidbody>()->SetVelocity({6, 3, 0});
    rag->bones[2]->GetComponent<Rigidbody>()->SetAngularVelocity({0, 0, 8});

    Frames(60 * 8);
    float fastest = 0;
    for (auto& bone : rag->bones) {
        auto* rb = bone->GetComponent<Rigidbody>();
        // Keeps the maximum over the bones, so a single one still moving fails the check for rest.
        fastest = std::max(fastest, Vec3::Magnitude(rb->velocity()));
        EXPECT_GT(bone->position().y, -0.05f) << bone->name;  // nothing sinks into the ground
        EXPECT_LT(bone->position().y, 0.6f) << bone->name;    // lying down, not standing
    }
    EXPECT_LT(fastest, 0.2f);
    EXPECT_GT(rag->bones[0]->position().x, 1.0f);  // it was thrown, it went somewhere
    for (auto& bone : rag->bones) {
        auto* j = bone->GetComponent<Joint>();
        if (!j) continue;
        EXPECT_TRUE(j->IsBuilt()) << bone->name;
        // The anchor is in the bone's local space and has to be brought into world space before it
        // can be compared with the connected body.
        const Vector3 anchor = bone->TransformPoint(j->anchor);
        // Joints hold: each bone's joint stays on its parent's body, near where it started.
        EXPECT_LT(Vec3::Distance(anchor, j->connectedBody->transform()->position()), 0.7f) << bone->name;
        if (j->type == JointType::Hinge) {
            // A hinge may overshoot either limit by up to 5 before this fails.
            EXPECT_GE(j->HingeAngle(), j->lowLimit - 5) << bone->name;
            EXPECT_LE(j->HingeAngle(), j->highLimit + 5) << bone->name;
        }
    }
}

TEST_F(MotocrossRagdollTest, SetMaterialWearsTheGivenRenderersAndExtraBonesKeepTheirPose) {
    GameObject* rider = Instantiate(Resources::LoadTemplate("riders/RiderModel"));
    GameObject* doll = Instantiate(Resources::LoadTemplate("riders/Ragdoll"));
    auto* pose = rider->GetComponent<MotocrossRagdoll>();
    auto* rag = doll->GetComponent<MotocrossRagdoll>();
    ASSERT_FALSE(rag->renderers.empty());
    pose->renderers[0]->SetMaterial("RiderHelmet");
    rag->SetMaterial(pose->renderers);
    EXPECT_EQ(rag->renderers[0]->materials[0].path, "RiderHelmet");

    pose->bones.resize(4);
    // Bone 15 has no partner once the source is cut to bones 0 to 3. Raising the rider by 3 makes
    // copying visible: bone 3 must follow while bone 15 keeps its exact world position.
    const Vector3 footBefore = rag->bones[15]->position();
    rider->transform()->SetPosition({0, 3, 0});
    rag->CopyPose(*pose);
    EXPECT_EQ(rag->bones[15]->position(), footBefore);
    EXPECT_LT(Vec3::Distance(rag->bones[3]->position(), pose->bones[3]->position()), 1e-4f);
}
}  // namespace
