#pragma once
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"

/// A drop shadow: the silhouette of `target` (its renderers that cast shadows), seen from this
/// object along its +z, is projected onto whatever lies below within the box of
/// `orthographicSize` by `farClipPlane`. Without a target a soft round blob is projected. Like any
/// object, it is drawn only by cameras whose culling mask holds its layer.
class ShadowProjector : public Component {
public:
    Ref<Transform> target;
    int textureWidth = 128;  // pixels of the silhouette texture
    int textureHeight = 128;
    float orthographicSize = 1.6f;  // half the width of the shadow box, metres
    float nearClipPlane = 0.1f;
    float farClipPlane = 12;
    float opacity = 0.6f;
    /// Casts along the brightest light instead of the object's +z, from as far back toward the
    /// light as this object stands from its target: a low sun throws a long shadow.
    bool followLight = false;

    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<ShadowProjector*>& all();
    /// Width and height of the silhouette texture at once (quality levels set it).
    void SetTextureSize(int size) { textureWidth = textureHeight = size; }

    static constexpr auto fields() {
        return std::tuple{field("target", &ShadowProjector::target),
                          field("textureWidth", &ShadowProjector::textureWidth),
                          field("textureHeight", &ShadowProjector::textureHeight),
                          field("orthographicSize", &ShadowProjector::orthographicSize),
                          field("nearClipPlane", &ShadowProjector::nearClipPlane),
                          field("farClipPlane", &ShadowProjector::farClipPlane),
                          field("opacity", &ShadowProjector::opacity),
                          field("followLight", &ShadowProjector::followLight)};
    }
};
