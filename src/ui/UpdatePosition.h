#pragma once
// Pins the object to its parent: every frame its local pose is reset to the identity.
#include "platform/Component.h"

class UpdatePosition : public Component {
public:
    void Update() override;
};
