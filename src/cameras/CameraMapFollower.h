#pragma once
#include <tuple>

#include "platform/Component.h"
#include "platform/Mathf.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"

class MotocrossUIRaceManager;

/// The track map's camera: hangs at its own starting height straight above the player and turns
/// with the player's heading. With a HUD minimap it draws into a picture the minimap shows.
class CameraMapFollower : public Component {
public:
    Ref<MotocrossUIRaceManager> manager;
    Vector3 startPos{0};  // own position when it first runs

    void Start() override;
    void Update() override;

    int pictureSize = 512;  // pixels of the minimap picture, each way

    static constexpr auto fields() {
        return std::tuple{field("manager", &CameraMapFollower::manager),
                          field("pictureSize", &CameraMapFollower::pictureSize)};
    }

private:
    void DrawIntoMinimap();
};
