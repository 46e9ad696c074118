/*
 * Tracks enabled cameras, decides in which frames each one draws, and converts between world, clip
 * and pixel space. Enabling and disabling a camera puts it in or takes it out of the per-world
 * list that the main-camera lookup searches. Both point conversions build on the same view and
 * projection matrices and the same viewport rectangle, so they must change together to stay
 * inverses.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/TypeRegistry.h"

namespace {
const bool registered = RegisterComponent<Camera>("Camera");
}  // namespace

void Camera::OnEnable() { EnabledComponents::Enable(this); }

void Camera::OnDisable() { EnabledComponents::Disable(this); }

bool Camera::TakeTurn() {
    // With a target texture and renderInterval 3, the counter goes -1, 0, 1, 2 and then back to 0,
    // so the camera draws on calls 1, 4, 7. The -1 start makes the first call due even when the
    // interval is 0.
    const bool due = !targetTexture || renderRequested_ || framesSinceDraw_ < 0 ||
                     (renderInterval > 0 && framesSinceDraw_ + 1 >= renderInterval);
    renderRequested_ = false;
    framesSinceDraw_ = due ? 0 : framesSinceDraw_ + 1;
    return due;
}

const std::vector<Camera*>& Camera::allCameras() { return EnabledComponents::InCurrentWorld<Camera>(); }

Camera* Camera::main() {
    const auto& cameras = allCameras();
    for (Camera* c : cameras)
        if (c->CompareTag("MainCamera")) return c;
    return cameras.empty() ? nullptr : cameras.front();
}

float Camera::Aspect(int w, int h) const {
    float vw = float(w) * rect.z, vh = float(h) * rect.w;
    return vh > 0 ? vw / vh : 1.0f;
}

Matrix4 Camera::ViewMatrix() const {
    // The world is left-handed and GL's eye space right-handed: mirroring z turns the camera's
    // +z view into GL's -z without mirroring the image left to right.
    Matrix4 world =
        glm::translate(Matrix4(1), transform()->position()) * glm::mat4_cast(transform()->rotation());
    return glm::scale(Matrix4(1), Vector3(1, 1, -1)) * glm::inverse(world);
}

Matrix4 Camera::ProjectionMatrix(float aspect) const {
    // Keeps near above zero and far beyond near, so neither projection divides by zero.
    float n = std::max(nearClipPlane, 0.001f), f = std::max(farClipPlane, n + 0.01f);
    if (orthographic) {
        float h = orthographicSize, w = h * aspect;
        return glm::ortho(-w, w, -h, h, n, f);
    }
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), aspect, n, f);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p, int w, int h) const {
    Vector4 clip = ProjectionMatrix(Aspect(w, h)) * ViewMatrix() * Vector4(p, 1);
    float dist = Vec3::Dot(p - transform()->position(), transform()->forward());
    // In perspective, w is the depth in front of the eye; a point level with the eye has no pixel
    // position.
    if (std::abs(clip.w) < 1e-6f) return {0, 0, dist};
    Vector3 ndc = Vector3(clip) / clip.w;
    float vx = rect.x * float(w), vy = rect.y * float(h), vw = rect.z * float(w), vh = rect.w * float(h);
    return {vx + (ndc.x * 0.5f + 0.5f) * vw, vy + (ndc.y * 0.5f + 0.5f) * vh, dist};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s, int w, int h) const {
    float vx = rect.x * float(w), vy = rect.y * float(h), vw = rect.z * float(w), vh = rect.w * float(h);
    float nx = vw > 0 ? (s.x - vx) / vw * 2 - 1 : 0, ny = vh > 0 ? (s.y - vy) / vh * 2 - 1 : 0;
    Matrix4 inv = glm::inverse(ProjectionMatrix(Aspect(w, h)) * ViewMatrix());
    Vector4 nearP = inv * Vector4(nx, ny, -1, 1), farP = inv * Vector4(nx, ny, 1, 1);
    Vector3 a = Vector3(nearP) / nearP.w, b = Vector3(farP) / farP.w;
    Vector3 dir = Vec3::Normalize(b - a);
    Vector3 eye = transform()->position();
    if (orthographic) {
        // Orthographic rays start on the near plane, so the distance already covered there is
        // taken off.
        float along = Vec3::Dot(a - eye, transform()->forward());
        return a + dir * (s.z - along);
    }
    // s.z is depth along the view, not along the ray: at cosine 0.5, a depth of 10 lies 20 along
    // the ray.
    float cosA = Vec3::Dot(dir, transform()->forward());
    return eye + dir * (cosA > 1e-6f ? s.z / cosA : s.z);
}
