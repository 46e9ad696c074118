/*
 * Runs four camera helper components in a small test world and checks where they end up after a
 * given number of frames. Each test builds its objects, links them through public fields, advances
 * the world with Frames, and then reads the transform back. The expected positions and headings
 * are worked out by hand, so a change in offset order, axis convention or easing rate shows up as
 * a wrong number.
 */
#include <gtest/gtest.h>

#include "bike/MotocrossController.h"
#include "cameras/CameraMapFollower.h"
#include "cameras/FollowObject.h"
#include "cameras/LookAt.h"
#include "helpers/TestWorld.h"
#include "platform/GameObject.h"
#include "race/MotocrossUIRaceManager.h"
#include "race/MotocrossUserInfo.h"

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

using FollowObjectTest = WorldTest;

TEST_F(FollowObjectTest, KeepsWorldAndLocalOffsetsFromTheFollowedObject) {
    GameObject* followed = GameObject::Create("Followed");
    followed->transform()->SetPosition(Vector3(10, 0, 0));
    followed->transform()->SetEulerAngles(Vector3(0, 90, 0));  // forward is world +x, right is world -z
    auto* follower = GameObject::Create("Follower")->AddComponent<FollowObject>();
    // The static instance is already set when AddComponent returns, before a frame has run.
    EXPECT_EQ(FollowObject::instance.get(), follower);
    follower->ObjectToFollow = followed->transform();
    follower->WorldOffset = Vector3(0, 1, 0);
    follower->LocalOffset = Vector3(2, 3, 4);
    Frames(1);
    // The local offset is turned by the followed object's yaw: 2 to the right gives z -2, 4
    // forward gives x +4 and 3 up stays y +3. Adding the world offset's unturned y +1 to (10, 0,
    // 0) gives (14, 4, -2).
    ExpectNear(follower->transform()->position(), Vector3(14, 4, -2), 1e-4f);
    // MatchRotation was left unset, so the 90 degree yaw must not reach the follower.
    EXPECT_EQ(follower->transform()->rotation(), Quat::Identity());

    followed->transform()->SetPosition(Vector3(0, 0, 0));
    Frames(1);
    ExpectNear(follower->transform()->position(), Vector3(4, 4, -2), 1e-4f);
}

TEST_F(FollowObjectTest, MatchRotationTakesTheFollowedObjectsLocalRotation) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetEulerAngles(Vector3(0, 90, 0));
    GameObject* followed = GameObject::Create("Followed");
    followed->transform()->SetParent(parent->transform(), false);
    followed->transform()->SetLocalEulerAngles(Vector3(0, 30, 0));
    auto* follower = GameObject::Create("Follower")->AddComponent<FollowObject>();
    follower->ObjectToFollow = followed->transform();
    follower->MatchRotation = true;
    Frames(1);
    // The followed object's world yaw is 90 + 30 = 120, so reading 30 here proves that the local
    // rotation is used.
    EXPECT_NEAR(follower->transform()->eulerAngles().y, 30, 1e-3f);
}

TEST_F(FollowObjectTest, WithoutAnObjectItStaysPut) {
    auto* follower = GameObject::Create("Follower")->AddComponent<FollowObject>();
    follower->transform()->SetPosition(Vector3(1, 2, 3));
    follower->WorldOffset = Vector3(5, 5, 5);
    Frames(3);
    EXPECT_EQ(follower->transform()->position(), Vector3(1, 2, 3));
}

using LookAtTest = WorldTest;

TEST_F(LookAtTest, LooksAtTheTargetWithoutRoll) {
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition(Vector3(10, 10, 10));
    auto* looker = GameObject::Create("Looker")->AddComponent<LookAt>();
    looker->transform()->SetEulerAngles(Vector3(0, 0, 40));  // rolled to start with
    looker->target = target->transform();
    Frames(1);
    const Vector3 toTarget = Vec3::Normalize(Vector3(10, 10, 10));
    ExpectNear(looker->transform()->forward(), toTarget, 1e-3f);
    // DeltaAngle is needed because a tiny negative roll may read as just under 360 degrees, which
    // a plain comparison with 0 would reject.
    EXPECT_NEAR(Mathf::DeltaAngle(0, looker->transform()->localEulerAngles().z), 0, 1e-3f);
    // Without roll the right axis stays level.
    EXPECT_NEAR(looker->transform()->right().y, 0, 1e-4f);
}

using CameraMapFollowerTest = WorldTest;

TEST_F(CameraMapFollowerTest, HangsAboveThePlayerAtItsStartHeightAndTurnsWithThePlayer) {
    GameObject* mapCamera = GameObject::Create("MapCamera");
    mapCamera->transform()->SetPosition(Vector3(0, 250, 0));
    auto* follower = mapCamera->AddComponent<CameraMapFollower>();

    // Before the HUD exists it only waits.
    Frames(5);
    EXPECT_EQ(mapCamera->transform()->position(), Vector3(0, 250, 0));
    EXPECT_FLOAT_EQ(follower->startPos.y, 250);

    GameObject* hud = GameObject::Create("HUD");
    auto* manager = hud->AddComponent<MotocrossUIRaceManager>();
    GameObject* player = GameObject::Create("Player");
    player->transform()->SetPosition(Vector3(40, 12, -30));
    player->transform()->SetEulerAngles(Vector3(0, 60, 0));
    auto* playerInfo = player->AddComponent<MotocrossUserInfo>();
    playerInfo->SetEnabled(false);
    Frames(1);  // picks up the HUD
    // The manager is looked up during a frame, so a HUD created after the camera is still found.
    EXPECT_EQ(follower->manager.get(), manager);
    Frames(5);  // no player record yet
    EXPECT_EQ(mapCamera->transform()->position(), Vector3(0, 250, 0));

    manager->playerInfo = playerInfo;
    Frames(1);
    // 6 per second over a 60th of a second closes a tenth of the gap.
    ExpectNear(mapCamera->transform()->position(), Vector3(4, 250, -3), 1e-3f);
    Frames(180);
    // The horizontal position converges on the player while y stays at 250, so the player's own
    // height of 12 is never taken over.
    ExpectNear(mapCamera->transform()->position(), Vector3(40, 250, -30), 1e-2f);
    ExpectNear(mapCamera->transform()->forward(), Vec3::down, 1e-3f);
    const Vector3 up = mapCamera->transform()->up();  // the top of the map points along the player's heading
    ExpectNear(up, Quat::Euler(0, 60, 0) * Vec3::forward, 1e-3f);
}

}  // namespace
