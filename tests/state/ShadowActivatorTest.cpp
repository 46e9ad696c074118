/*
 * Moves a shadow and the main camera apart and together, and checks that the projector on the
 * shadow's object switches with the distance. Running a frame is what makes the activator measure
 * and switch. Its first frame goes to finding the camera, so both tests spend one before they
 * expect a change.
 */
#include <gtest/gtest.h>

#include "helpers/TestWorld.h"
#include "platform/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ShadowProjector.h"
#include "state/ShadowActivator.h"
#include "state/TrackProperties.h"

namespace {

class ShadowActivatorTest : public WorldTest {
protected:
    ShadowActivatorTest() {
        GameObject* cameraObject = GameObject::Create("Camera");
        // The activator is given no camera reference; it finds this one itself.
        cameraObject->tag = "MainCamera";
        camera = cameraObject->AddComponent<Camera>();
        GameObject::Create("TrackProperties")->AddComponent<TrackProperties>();
        GameObject* shadow = GameObject::Create("Shadow");
        projector = shadow->AddComponent<ShadowProjector>();
        activator = shadow->AddComponent<ShadowActivator>();
    }
    // The instance pointer is static and would otherwise outlast the world it points into.
    ~ShadowActivatorTest() override { TrackProperties::instance = nullptr; }

    Camera* camera = nullptr;
    ShadowProjector* projector = nullptr;
    ShadowActivator* activator = nullptr;
};

TEST_F(ShadowActivatorTest, ProjectorIsOnOnlyWithinTheMaximumDistanceOfTheCamera) {
    EXPECT_FLOAT_EQ(activator->maximumDistance, 50);
    activator->transform()->SetPosition(Vector3(0, 0, 80));
    Frames(1);  // only finds the camera
    EXPECT_EQ(activator->cameraTransform.get(), camera->transform());
    EXPECT_TRUE(projector->enabled());

    // The limit itself counts as outside: 50 is off and 49.9 is on.
    struct Case {
        float distance;
        bool on;
    } cases[] = {{80, false}, {50, false}, {49.9f, true}, {0, true}, {50.1f, false}, {10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        // Since 0.6² + 0.8² = 1, the offset's length equals the distance: 50 gives (0, 30, 40).
        activator->transform()->SetPosition(Vector3(0, c.distance * 0.6f, c.distance * 0.8f));
        Frames(1);
        EXPECT_EQ(projector->enabled(), c.on);
    }
}

TEST_F(ShadowActivatorTest, FollowsTheCameraAsItMoves) {
    Frames(1);
    camera->transform()->SetPosition(Vector3(200, 0, 0));
    Frames(1);
    EXPECT_FALSE(projector->enabled());
    // The gap shrinks from 200 to 10.
    activator->transform()->SetPosition(Vector3(190, 0, 0));
    Frames(1);
    EXPECT_TRUE(projector->enabled());
}

}  // namespace
