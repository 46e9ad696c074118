#pragma once
#include <memory>
#include <tuple>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/RawImage.h"

class CameraRotatorGarage;
class GarageCameraMovement;
class Texture;

/// The garage's 3D corner: while the garage is open, the stage (floor, rider and bike on a stand,
/// light and camera) stands in the world and its camera draws into `view`, whose rectangle a drag
/// turns the rider in and a pinch or the wheel zooms.
class GarageStudio : public Component {
public:
    Ref<GameObject> stageTemplate;  // must hold a GarageCameraMovement and a camera
    Ref<RawImage> view;
    Ref<CameraRotatorGarage> rotator;  // on `view`
    Vector3 stagePosition{0, 0, 0};     // the stage's poses are authored for this place

    void OnEnable() override;
    void OnDisable() override;
    /// Glides the stand to one category's pose.
    void Set(int preset);

    GarageCameraMovement* movement() const;
    GameObject* stage() const;

    static constexpr auto fields() {
        return std::tuple{field("stageTemplate", &GarageStudio::stageTemplate), field("view", &GarageStudio::view),
                          field("rotator", &GarageStudio::rotator),
                          field("stagePosition", &GarageStudio::stagePosition)};
    }
    static constexpr auto methods() { return std::tuple{method("Set", &GarageStudio::Set)}; }

private:
    Ref<GameObject> stage_;
    std::shared_ptr<Texture> target_;
};
