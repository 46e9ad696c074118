#pragma once
// Keyboard shortcuts. With `--dev`, Space reloads the first scene at once (without the loader),
// for trying content quickly; a player's Space does nothing here.
#include "platform/Component.h"

class GameManager : public Component {
public:
    void Update() override;
};
