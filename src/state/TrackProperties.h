#pragma once
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"

class Camera;
class ShadowProjector;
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
    /// Gives a drop shadow made after the level was applied that level's texture size.
    void ApplyShadowQuality(ShadowProjector& projector) const;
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
    int shadowSize_ = 0;  // texture size of the level applied last; 0 before any
    static void ConfigureMainCamera(Camera& camera, const QualityGame& q);
    static void ConfigureCamera(Camera& camera, const QualityGame& q);
};
