/*
 * Keeps its object above the player by easing toward a point at a fixed height every frame, and
 * wires its camera to the minimap when a race manager first turns up. That wiring sends the
 * camera's picture to a texture, has a second camera draw the unmoving layers into another, shows
 * that one on a quad in the map layer and narrows the first camera's mask to that layer. Start has
 * to run before this, because both the following and the backdrop use the height it records. Until
 * a manager is found the object stays where it is.
 */
#include "cameras/CameraMapFollower.h"

#include <algorithm>
#include <cmath>

#include "cameras/FogCamera.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/RawImage.h"
#include "race/MotocrossUIRaceManager.h"
#include "race/MotocrossUserInfo.h"
#include "state/GameLayers.h"

namespace {
const bool registered = RegisterComponent<CameraMapFollower>("CameraMapFollower");

constexpr float kFollowRate = 6;  // share of the gap closed per second

// A layer number is a bit position in the mask, so layer 3 tests bit 3. Masking with 31 keeps the
// shift inside the 32-bit word, where a larger one would be undefined.
bool OnLayers(const GameObject& go, uint32_t mask) { return (mask >> (go.layer & 31)) & 1u; }

// World bounds of the active renderers on the given layers; false when there are none.
bool BoundsOfLayers(uint32_t mask, Bounds& out) {
    bool any = false;
    for (const MeshRenderer* r : MeshRenderer::all()) {
        const GameObject* go = r->gameObject();
        const MeshFilter* f = go->GetComponent<MeshFilter>();
        if (!r->enabled() || !go->activeInHierarchy() || !OnLayers(*go, mask) || !f || !f->mesh) continue;
        const Bounds local = f->mesh->bounds();
        const Matrix4& model = r->transform()->localToWorldMatrix();
        // All eight corners are transformed, because a rotated box's world extent can't be had
        // from its min and max alone. Bits 0, 1 and 2 of i pick max over min for x, y and z: i = 5
        // gives max x, min y, max z.
        for (int i = 0; i < 8; ++i) {
            const Vector3 c(i & 1 ? local.max.x : local.min.x, i & 2 ? local.max.y : local.min.y,
                            i & 4 ? local.max.z : local.min.z);
            const Vector3 p = Vector3(model * Vector4(c, 1));
            // The first corner seeds both ends, so whatever the caller's bounds held before has no
            // effect on the result.
            if (!any) out.min = out.max = p;
            out.Encapsulate(p);
            any = true;
        }
    }
    return any;
}

// A flat square facing up over x/z from `lo` to `hi` at height `y`, its texture's u along +x and v
// along +z, as a camera looking straight down sees them.
MeshPtr GroundQuad(Vector2 lo, Vector2 hi, float y) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "MapBackdrop";
    mesh->vertices = {{lo.x, y, lo.y}, {hi.x, y, lo.y}, {hi.x, y, hi.y}, {lo.x, y, hi.y}};
    mesh->normals.assign(4, Vec3::up);
    mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Both triangles list their corners so that the cross product of their edges points along +y,
    // in agreement with the normals.
    mesh->triangles() = {0, 2, 1, 0, 3, 2};
    return mesh;
}
}  // namespace

void CameraMapFollower::Start() { startPos = transform()->position(); }

Camera* CameraMapFollower::backdrop() const { return backdrop_.get(); }

void CameraMapFollower::BuildBackdrop(Camera& camera) {
    // All the camera draws except the Map layer, which is kept for the markers and for the quad
    // that shows the backdrop.
    const uint32_t still = uint32_t(camera.cullingMask) & ~(1u << Layers::Map);
    Bounds ground;
    if (!BoundsOfLayers(still, ground)) return;  // nothing that stays: the camera draws it all
    // As sharp as the camera's own picture, up to the largest backdrop.
    const float metresPerPixel = 2 * camera.orthographicSize / float(std::max(pictureSize, 1));
    // The square covers the longer side of the ground, with two pixels to spare at each edge.
    const float half = std::max(ground.size().x, ground.size().z) * 0.5f + metresPerPixel * 2;
    // With an orthographicSize of 50 and a 512 pixel picture, a pixel is 100 / 512 = 0.195 m.
    // Ground 150 m wide then needs 768 + 4 = 772 pixels, while 300 m would need 1540 and is held
    // to 1024, so it comes out coarser.
    const int side = std::clamp(int(std::ceil(2 * half / metresPerPixel)), 64, kMaxBackdropSize);
    const Vector3 centre = ground.center();

    GameObject* above = GameObject::Create("MapBackdrop");
    above->transform()->SetPosition(Vector3(centre.x, startPos.y, centre.z));
    above->transform()->SetRotation(Quat::Euler(90, 0, 0));
    Camera* stillCamera = above->AddComponent<Camera>();
    stillCamera->orthographic = true;
    stillCamera->orthographicSize = half;
    stillCamera->nearClipPlane = camera.nearClipPlane;
    stillCamera->farClipPlane = camera.farClipPlane;
    stillCamera->clearFlags = camera.clearFlags;
    stillCamera->backgroundColor = camera.backgroundColor;
    stillCamera->renderFog = camera.renderFog;
    stillCamera->cullingMask = int(still);
    stillCamera->depth = camera.depth - 1;
    stillCamera->renderInterval = 0;
    // Seen from straight above, the ground never hides itself: no depth buffer.
    stillCamera->targetTexture = Texture::CreateRenderTarget(side, side, false);
    // The backdrop has to match the camera's own fog setting. This is added after the Camera
    // because FogCamera hooks the camera it finds when it is enabled.
    if (GetComponent<FogCamera>()) above->AddComponent<FogCamera>();
    backdrop_ = stillCamera;

    auto material = std::make_shared<Material>();
    material->name = "MapBackdrop";
    material->shader = "Unlit";
    material->SetTexture("_MainTex", stillCamera->targetTexture);
    GameObject* picture = GameObject::Create("MapBackdropPicture");
    // On this layer the quad is visible to the map camera but masked out of the backdrop camera,
    // which therefore can't draw its own picture.
    picture->layer = Layers::Map;
    // Under everything the map shows, within the camera's reach.
    const float y = std::max(ground.min.y - 0.5f, startPos.y - camera.farClipPlane + 1);
    picture->AddComponent<MeshFilter>()->mesh =
        GroundQuad(Vector2(centre.x - half, centre.z - half), Vector2(centre.x + half, centre.z + half), y);
    auto* renderer = picture->AddComponent<MeshRenderer>();
    renderer->materials = {Asset<Material>()};
    renderer->materials[0].Set(material);
    renderer->castShadows = false;
    renderer->receiveShadows = false;
    // Narrowed last, once the quad stands in for the other layers. The early return above leaves
    // the mask as it was, so the camera goes on drawing everything itself.
    camera.cullingMask = int(1u << Layers::Map);
}

void CameraMapFollower::DrawIntoMinimap() {
    RawImage* view = manager->minimap.get();
    auto* camera = GetComponent<Camera>();
    if (!view || !camera) return;
    // A target texture the camera already has is kept, and the minimap shows that one.
    if (!camera->targetTexture) camera->targetTexture = Texture::CreateRenderTarget(pictureSize, pictureSize);
    camera->rect = Vector4(0, 0, 1, 1);
    view->texture.Set(camera->targetTexture);
    // A backdrop that still exists is reused if a new manager is picked up later.
    if (!backdrop_) BuildBackdrop(*camera);
}

void CameraMapFollower::Update() {
    if (!manager) {
        manager = MotocrossUIRaceManager::instance.get();
        if (manager) DrawIntoMinimap();
        return;
    }
    MotocrossUserInfo* player = manager->playerInfo.get();
    if (!player) return;
    const Transform* rider = player->transform();
    // At 60 frames per second this is 6 / 60 = 0.1, so each frame closes a tenth of the remaining
    // gap.
    const float t = kFollowRate * Time::deltaTime();
    const Vector3 above(rider->position().x, startPos.y, rider->position().z);
    transform()->SetPosition(Vec3::Lerp(transform()->position(), above, t));
    // A pitch of 90 looks straight down; the rider's yaw alone is used, so leaning and wheelies
    // don't tilt the map.
    const Quaternion down = Quat::Euler(90, rider->eulerAngles().y, 0);
    transform()->SetRotation(Quat::Lerp(transform()->rotation(), down, t));
}
