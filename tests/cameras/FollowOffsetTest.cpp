#include <gtest/gtest.h>

#include "bike/MotocrossController.h"
#include "cameras/FollowOffset.h"
#include "helpers/TestWorld.h"
#include "platform/GameObject.h"
#include "platform/render/ShadowProjector.h"

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// A rider's drop shadow over a bike that has a prepared backup copy.
class FollowOffsetTest : public WorldTest {
protected:
    FollowOffsetTest() {
        rider = GameObject::Create("Rider");
        rider->transform()->SetPosition(Vector3(5, 1, 5));
        bike = rider->AddComponent<MotocrossController>();
        bike->SetEnabled(false);
        backupRider = GameObject::Create("Backup");
        backupRider->SetActive(false);
        bike->backupRider = backupRider;

        GameObject* shadowObject = GameObject::Create("Shadow");
        shadowObject->transform()->SetPosition(Vector3(5, 7, 5));
        projector = shadowObject->AddComponent<ShadowProjector>();
        shadow = shadowObject->AddComponent<FollowOffset>();
        shadow->target = rider->transform();
        shadow->SetOffset();
    }

    GameObject* rider = nullptr;
    GameObject* backupRider = nullptr;
    MotocrossController* bike = nullptr;
    ShadowProjector* projector = nullptr;
    FollowOffset* shadow = nullptr;
};

TEST_F(FollowOffsetTest, KeepsItsOffsetAndLooksDownAlongTheRidersHeading) {
    ExpectNear(shadow->offset, Vector3(0, 6, 0), 1e-5f);
    rider->transform()->SetPosition(Vector3(20, 3, -4));
    rider->transform()->SetEulerAngles(Vector3(10, 70, 25));  // lean and pitch do not turn the shadow
    Frames(1);
    ExpectNear(shadow->transform()->position(), Vector3(20, 9, -4), 1e-4f);
    ExpectNear(shadow->transform()->forward(), Vec3::down, 1e-4f);
    // Looking straight down, the top of the shadow's image points along the heading.
    ExpectNear(shadow->transform()->up(), Quat::Euler(0, 70, 0) * Vec3::forward, 1e-4f);
    EXPECT_EQ(projector->target.get(), rider->transform());
    EXPECT_EQ(shadow->motocrossController.get(), bike);
}

TEST_F(FollowOffsetTest, MovesOverToTheBackupWhenTheBikeIsGone) {
    Frames(2);  // finds the bike, then its backup
    EXPECT_EQ(shadow->backup.get(), backupRider->transform());

    // The crash restart: the backup takes over and the old bike is destroyed.
    backupRider->transform()->SetPosition(Vector3(50, 0, 50));
    backupRider->SetActive(true);
    Destroy(rider);
    Frames(1);  // the bike is gone at the end of that frame
    Frames(1);  // switches to the backup
    EXPECT_EQ(shadow->target.get(), backupRider->transform());
    Frames(1);
    ExpectNear(shadow->transform()->position(), Vector3(50, 6, 50), 1e-4f);
    EXPECT_EQ(projector->target.get(), backupRider->transform());
}

TEST_F(FollowOffsetTest, WithoutATargetItStaysWhereItIs) {
    shadow->target = nullptr;
    shadow->offset = Vector3(0);
    shadow->SetOffset();  // nothing to measure from
    EXPECT_EQ(shadow->offset, Vector3(0));
    Frames(3);
    EXPECT_EQ(shadow->transform()->position(), Vector3(5, 7, 5));
}

}  // namespace
