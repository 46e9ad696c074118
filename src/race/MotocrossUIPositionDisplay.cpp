/*
 * Removes a pop-up by destroying its whole game object, not just this component.
 */
#include "race/MotocrossUIPositionDisplay.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace {
const bool registered = RegisterComponent<MotocrossUIPositionDisplay>("MotocrossUIPositionDisplay");
}

void MotocrossUIPositionDisplay::DestroyThis() { ::Destroy(gameObject()); }
