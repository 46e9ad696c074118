/*
 * Checks that a rider's four limbs glide from where they stand to a stored pose once an action
 * picks it. The fixture builds the limbs and two poses, and each test then calls Action and runs
 * frames to read the limb positions back.
 */
#include <gtest/gtest.h>

#include "helpers/TestWorld.h"
#include "platform/Log.h"
#include "rider/AnimatorRider.h"

namespace {
class AnimatorRiderTest : public WorldTest {
protected:
    AnimatorRiderTest() {
        GameObject* go = GameObject::Create("Rider");
        rider = go->AddComponent<AnimatorRider>();
        Transform** limbs[] = {&leftHand, &rightHand, &leftFoot, &rightFoot};
        const char* names[] = {"LeftHand", "RightHand", "LeftFoot", "RightFoot"};
        for (int i = 0; i < 4; ++i) {
            GameObject* limb = GameObject::Create(names[i]);
            limb->transform()->SetParent(go->transform());
            limb->transform()->SetLocalPosition({float(i), 1, 0});
            *limbs[i] = limb->transform();
        }
        rider->leftHand = leftHand;
        rider->rightHand = rightHand;
        rider->leftFoot = leftFoot;
        rider->rightFoot = rightFoot;
        // Each pose is a speed, then left hand, right hand, left foot and right foot. Pose 0 keeps
        // every limb's x and only lifts y from 1 to 2, so progress can be read from y alone.
        rider->riderPositions = {{2, {0, 2, 0}, {1, 2, 0}, {2, 2, 0}, {3, 2, 0}},
                                 {0, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}}};
    }
    AnimatorRider* rider;
    Transform *leftHand, *rightHand, *leftFoot, *rightFoot;
};

TEST_F(AnimatorRiderTest, LimbsStayPutUntilTheFirstAction) {
    Frames(30);
    EXPECT_EQ(leftHand->localPosition(), Vector3(0, 1, 0));
    EXPECT_EQ(rightFoot->localPosition(), Vector3(3, 1, 0));
}

TEST_F(AnimatorRiderTest, AnActionGlidesEveryLimbAtThePoseSpeed) {
    rider->Action(0);
    engine.Frame(0.1f);
    // One frame moves each limb 2 per second x 0.1 s = a fifth of the way.
    EXPECT_NEAR(leftHand->localPosition().y, 1.2f, 1e-4f);
    EXPECT_NEAR(rightFoot->localPosition().y, 1.2f, 1e-4f);
    Frames(300);
    EXPECT_NEAR(leftFoot->localPosition().y, 2, 1e-3f);
}

TEST_F(AnimatorRiderTest, AZeroSpeedPoseFreezesAndOutOfRangeOnlyLogs) {
    rider->Action(0);
    engine.Frame(0.1f);
    rider->Action(1);
    // Taken in mid-glide, at y of about 1.2, so a pose that still moved would show.
    const Vector3 frozen = leftHand->localPosition();
    Frames(30);
    EXPECT_EQ(leftHand->localPosition(), frozen);
    LogCapture log;
    rider->Action(2);
    rider->Action(-1);
    EXPECT_TRUE(log.Contains("2 is out of range"));
    EXPECT_TRUE(log.Contains("-1 is out of range"));
    // The refused indices leave the target of pose 1 in place.
    EXPECT_EQ(rider->targetPos.leftHand, Vector3(9, 9, 9));
}
}  // namespace
