#include "cameras/CameraMapFollower.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/ui/RawImage.h"
#include "race/MotocrossUIRaceManager.h"
#include "race/MotocrossUserInfo.h"

namespace {
const bool registered = RegisterComponent<CameraMapFollower>("CameraMapFollower");

constexpr float kFollowRate = 6;  // share of the gap closed per second
}  // namespace

void CameraMapFollower::Start() { startPos = transform()->position(); }

void CameraMapFollower::DrawIntoMinimap() {
    RawImage* view = manager->minimap.get();
    auto* camera = GetComponent<Camera>();
    if (!view || !camera) return;
    if (!camera->targetTexture) camera->targetTexture = Texture::CreateRenderTarget(pictureSize, pictureSize);
    camera->rect = Vector4(0, 0, 1, 1);
    view->texture.Set(camera->targetTexture);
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
    const float t = kFollowRate * Time::deltaTime();
    const Vector3 above(rider->position().x, startPos.y, rider->position().z);
    transform()->SetPosition(Vec3::Lerp(transform()->position(), above, t));
    const Quaternion down = Quat::Euler(90, rider->eulerAngles().y, 0);
    transform()->SetRotation(Quat::Lerp(transform()->rotation(), down, t));
}
