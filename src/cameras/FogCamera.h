#pragma once
#include <tuple>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"

class Camera;

/// Renders the camera on the same object without the scene's fog (the track map
/// sees the whole track); the other cameras keep whatever fog the scene has.
class FogCamera : public Component {
public:
    void OnEnable() override;

    /// Around this camera's render: fog off, then back to what it was.
    void OnPreRender();
    void OnPostRender();

private:
    Ref<Camera> hookedCamera;
    bool fogBefore = false;
};
