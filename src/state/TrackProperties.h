#pragma once
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"

class Camera;
struct QualityGame;

/// A track scene's side of the quality levels: fog, the cameras' draw distance
/// and post-processing, and the riders' drop shadows.
class TrackProperties : public Component {
public:
    Ref<Camera> cam;                 // the main camera; the scene's main camera when left empty
    std::vector<Ref<Camera>> cams;   // every camera of the scene, found when it first runs
    Ref<Transform> shadowContainer;  // parent of the riders' shadow objects

    static inline Ref<TrackProperties> instance;  // the latest one created

    void SetQualityGame(const QualityGame& qualityGame);
    /// `cam`, or the scene's main camera when that is empty.
    Camera* MainCamera();

    void Awake() override;
    void Start() override;

    static constexpr auto fields() {
        return std::tuple{field("cam", &TrackProperties::cam), field("cams", &TrackProperties::cams),
                          field("shadowContainer", &TrackProperties::shadowContainer)};
    }

private:
    void FindCameras();
    void SetShadowSizes(int size);
    static void ConfigureMainCamera(Camera& camera, const QualityGame& q);
    static void ConfigureCamera(Camera& camera, const QualityGame& q);
};
