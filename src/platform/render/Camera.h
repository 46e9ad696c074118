#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Layers.h"
#include "platform/Mathf.h"
#include "platform/render/Texture.h"

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

/// Renders the world as seen along the object's +z. Cameras draw in `depth` order; a camera with a
/// `targetTexture` draws into it instead of the screen (and before the screen cameras).
class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;  // render order: lower first
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    int cullingMask = -1;      // layer bits drawn (all by default)
    Vector4 rect{0, 0, 1, 1};  // viewport: x, y, width, height as fractions of the target
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height, metres
    /// Scene fog applies to this camera's image (RenderSettings::fog must be on too).
    bool renderFog = true;
    std::shared_ptr<Texture> targetTexture;  // see Texture::CreateRenderTarget
    /// For a camera with a target texture: frames from one draw to the next (1 every frame, N
    /// every Nth). 0 draws once, on its first frame, and then only when asked with Render(): a
    /// picture of what does not move. A screen camera draws every frame.
    int renderInterval = 1;

    /// Called just before and after this camera renders (FogCamera switches fog here).
    std::vector<std::function<void(Camera&)>> onPreRender, onPostRender;

    void OnEnable() override;
    void OnDisable() override;
    /// Draws this camera in the next frame, whatever its interval.
    void Render() { renderRequested_ = true; }
    /// Asked by the renderer once a frame: whether this camera draws in it.
    bool TakeTurn();

    /// The enabled camera tagged "MainCamera", else the first enabled camera; null when none.
    static Camera* main();
    /// Every enabled camera on an active object.
    static const std::vector<Camera*>& allCameras();

    /// Width / height of the viewport for a target of the given size.
    float Aspect(int targetWidth, int targetHeight) const;
    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix(float aspect) const;
    /// Pixel position (from the bottom-left) and distance along the view of a world point.
    Vector3 WorldToScreenPoint(const Vector3& world, int screenWidth, int screenHeight) const;
    /// The point at `screen.z` metres in front of the camera under a pixel position.
    Vector3 ScreenToWorldPoint(const Vector3& screen, int screenWidth, int screenHeight) const;

    static constexpr auto fields() {
        return std::tuple{field("fieldOfView", &Camera::fieldOfView),
                          field("nearClipPlane", &Camera::nearClipPlane),
                          field("farClipPlane", &Camera::farClipPlane),
                          field("depth", &Camera::depth),
                          field("clearFlags", &Camera::clearFlags),
                          field("backgroundColor", &Camera::backgroundColor),
                          field("cullingMask", &Camera::cullingMask),
                          field("rect", &Camera::rect),
                          field("orthographic", &Camera::orthographic),
                          field("orthographicSize", &Camera::orthographicSize),
                          field("renderFog", &Camera::renderFog),
                          field("renderInterval", &Camera::renderInterval)};
    }

private:
    bool renderRequested_ = false;
    int framesSinceDraw_ = -1;  // -1: never drawn
};
