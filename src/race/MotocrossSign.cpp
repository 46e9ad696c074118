/*
 * Holds a tinted map marker over one rider: Setup fixes its colour, scale and height, then each
 * Update copies the rider's world x and z and leaves the height alone.
 */
#include "race/MotocrossSign.h"

#include "platform/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "race/MotocrossRaceManager.h"

namespace {
const bool registered = RegisterComponent<MotocrossSign>("MotocrossSign");
}

void MotocrossSign::Setup(int riderId, const Color& color, float scale) {
    if (!spriteRenderer) spriteRenderer = GetComponentInChildren<MeshRenderer>();
    if (spriteRenderer) {
        spriteRenderer->transform()->SetLocalScale(Vector3(scale));
        spriteRenderer->tint = color;
    }
    id = riderId;
    offsetY = riderId == 0 ? kPlayerHeight : kOtherHeight;
}

void MotocrossSign::Update() {
    // The rider is looked up by id until found, and the marker first moves on the following frame.
    if (!target) {
        if (const MotocrossRaceManager* race = MotocrossRaceManager::instance.get())
            target = race->GetRiderById(id);
        return;
    }
    const Vector3 rider = target->position();
    transform()->SetPosition(Vector3(rider.x, offsetY, rider.z));
}
