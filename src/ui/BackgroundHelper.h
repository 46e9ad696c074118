#pragma once
// Bound to the screens that have a background of their own: shows it through the changer.
#include "platform/Component.h"
#include "ui/BackgroundChanger.h"

class BackgroundHelper : public Component {
public:
    Asset<Sprite> backgroundSprite;
    Ref<BackgroundChanger> backgroundChanger;

    void Setbackground();

    static constexpr auto fields() {
        return std::tuple{field("backgroundSprite", &BackgroundHelper::backgroundSprite),
                          field("backgroundChanger", &BackgroundHelper::backgroundChanger)};
    }
    static constexpr auto methods() {
        return std::tuple{method("Setbackground", &BackgroundHelper::Setbackground)};
    }
};
