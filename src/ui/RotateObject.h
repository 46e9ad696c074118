#pragma once
// Spins the object about its own forward axis by a fixed step each frame (loading spinners).
#include "platform/Component.h"

class RotateObject : public Component {
public:
    void Update() override;
};
