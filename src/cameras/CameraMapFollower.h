#pragma once
#include <tuple>

#include "platform/Component.h"
#include "platform/Mathf.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"

class Camera;
class MotocrossUIRaceManager;

/// The track map's camera: hangs at its own starting height straight above the player and turns
/// with the player's heading. With a HUD minimap it draws into a picture the minimap shows.
/// What it sees that does not move (all but the riders' markers) is drawn once from above the
/// whole track into a backdrop picture; a flat quad under the markers shows it, so each frame the
/// camera draws only that quad and the markers.
class CameraMapFollower : public Component {
public:
    Ref<MotocrossUIRaceManager> manager;
    Vector3 startPos{0};  // own position when it first runs

    void Start() override;
    void Update() override;

    int pictureSize = 512;                         // pixels of the minimap picture, each way
    static constexpr int kMaxBackdropSize = 1024;  // 4 MB: the map is a small picture

    static constexpr auto fields() {
        return std::tuple{field("manager", &CameraMapFollower::manager),
                          field("pictureSize", &CameraMapFollower::pictureSize)};
    }

    /// The camera that drew the backdrop (null before the minimap is set up or without one).
    Camera* backdrop() const;

private:
    void DrawIntoMinimap();
    void BuildBackdrop(Camera& camera);

    Ref<Camera> backdrop_;
};
