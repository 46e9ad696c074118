/*
 * Checks a drop shadow that hovers at a fixed offset from a rider, looks straight down and turns
 * with the rider's heading only. The follower passes its target on to the projector and remembers
 * the bike's backup, so that it can move over when the bike is destroyed. These steps are spread
 * over several frames, which is why the tests count frames so closely. The last test lets a race
 * manager spawn riders from templates and checks that each gets its own shadow.
 */
#include <gtest/gtest.h>

#include "bike/MotocrossController.h"
#include "cameras/FollowOffset.h"
#include "helpers/TestWorld.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/render/ShadowProjector.h"
#include "race/MotocrossRaceManager.h"
#include "race/MotocrossUserInfo.h"
#include "state/StaticData.h"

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
        // The backup waits inactive beside the live bike, as a prepared copy for a restart.
        backupRider->SetActive(false);
        bike->backupRider = backupRider;

        GameObject* shadowObject = GameObject::Create("Shadow");
        shadowObject->transform()->SetPosition(Vector3(5, 7, 5));
        projector = shadowObject->AddComponent<ShadowProjector>();
        shadow = shadowObject->AddComponent<FollowOffset>();
        shadow->target = rider->transform();
        // Measures the offset from the current positions, so both objects must be placed and the
        // target set first: 7 - 1 gives a height of 6.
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
    // One frame is enough to move the shadow, find the bike on the target and pass the target to
    // the projector.
    Frames(1);
    ExpectNear(shadow->transform()->position(), Vector3(20, 9, -4), 1e-4f);
    ExpectNear(shadow->transform()->forward(), Vec3::down, 1e-4f);
    // Looking straight down, the top of the shadow's image points along the heading.
    ExpectNear(shadow->transform()->up(), Quat::Euler(0, 70, 0) * Vec3::forward, 1e-4f);
    EXPECT_EQ(projector->target.get(), rider->transform());
    EXPECT_EQ(shadow->motocrossController.get(), bike);
}

TEST_F(FollowOffsetTest, MovesOverToTheBackupWhenTheBikeIsGone) {
    // The backup is reached through the bike, so it has to be picked up while the bike still
    // exists.
    Frames(2);  // finds the bike, then its backup
    EXPECT_EQ(shadow->backup.get(), backupRider->transform());

    // The crash restart: the backup takes over and the old bike is destroyed.
    backupRider->transform()->SetPosition(Vector3(50, 0, 50));
    backupRider->SetActive(true);
    Destroy(rider);
    Frames(1);  // the bike is gone at the end of that frame
    Frames(1);  // switches to the backup
    EXPECT_EQ(shadow->target.get(), backupRider->transform());
    // The switch only changes the target; the shadow moves a frame later. It keeps the old offset,
    // so a backup at height 0 puts it at height 6.
    Frames(1);
    ExpectNear(shadow->transform()->position(), Vector3(50, 6, 50), 1e-4f);
    EXPECT_EQ(projector->target.get(), backupRider->transform());
}

TEST_F(FollowOffsetTest, WithoutATargetItStaysWhereItIs) {
    shadow->target = nullptr;
    shadow->offset = Vector3(0);
    // With no target the call must leave the offset alone, and the frames after it must not move
    // the shadow from where the fixture put it.
    shadow->SetOffset();  // nothing to measure from
    EXPECT_EQ(shadow->offset, Vector3(0));
    Frames(3);
    EXPECT_EQ(shadow->transform()->position(), Vector3(5, 7, 5));
}

}  // namespace

namespace {

class RaceShadowTest : public WorldTest {
protected:
    ~RaceShadowTest() override {
        // The fixture owns the rider templates made with NewObject and deletes them itself. This
        // destructor runs before the base class takes the test world down.
        for (GameObject* t : riderTemplates) delete t;
        Resources::Clear();
    }
    std::vector<GameObject*> riderTemplates;
};

TEST_F(RaceShadowTest, EverySpawnedRiderGetsAShadowThatFollowsIt) {
    StaticData::Instance()->isFreeRide = true;
    auto* race = GameObject::Create("RaceManager")->AddComponent<MotocrossRaceManager>();
    for (int id : {0, 1, 2}) {
        GameObject* t = Engine::NewObject(nullptr, "Rider" + std::to_string(id));
        auto info = std::make_unique<MotocrossUserInfo>();
        info->riderId = id;
        // The raw pointer is taken before the move, since info is empty once AttachDormant has
        // received ownership.
        race->riders.push_back(info.get());
        t->AttachDormant(std::move(info));
        riderTemplates.push_back(t);
        GameObject* slot = GameObject::Create("Slot" + std::to_string(id));
        // The slots lie 5 units apart, so a shadow tied to the wrong rider would show up in its
        // offset.
        slot->transform()->SetPosition(Vector3(5.0f * float(id), 0, 0));
        race->allPositions.push_back(slot->transform());
    }
    race->riderIds = {0, 1, 2};
    race->shadow = Resources::LoadTemplate("cameras/Shadow");
    ASSERT_TRUE(race->shadow);
    Transform* shadows = GameObject::Create("Shadows")->transform();
    race->shadowContainer = shadows;
    // Offset and rotation are set before the first frame, because that is when the shadows are
    // created.
    race->offset = Vector3(0, 6, 0);
    race->rot = Vector3(90, 0, 0);
    Frames(1);  // the race manager spawns the riders and their shadows

    ASSERT_EQ(race->allUserInfo.size(), 3u);
    ASSERT_EQ(shadows->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Pairs child i with rider i, so the shadows must be created in the order of the riders.
        auto* follower = shadows->GetChild(i)->gameObject()->GetComponent<FollowOffset>();
        ASSERT_NE(follower, nullptr);
        Transform* rider = race->allUserInfo[size_t(i)]->transform();
        EXPECT_EQ(follower->target.get(), rider);
        ExpectNear(follower->offset, Vector3(0, 6, 0), 1e-4f);
        // Moves the rider after its checks, so the next frame has to bring the shadow along
        // instead of finding it already in place.
        rider->SetPosition(rider->position() + Vector3(1, 2, 30));
    }
    Frames(1);
    for (int i = 0; i < 3; ++i) {
        Transform* rider = race->allUserInfo[size_t(i)]->transform();
        ExpectNear(shadows->GetChild(i)->position(), rider->position() + Vector3(0, 6, 0), 1e-4f);
    }
}

}  // namespace
