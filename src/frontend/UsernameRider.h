#pragma once
#include <tuple>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/BackStack.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"

/// The rider-name editor: filled with the profile's name, saved by its control, and lifted above
/// the on-screen keyboard while that shows. Back (Escape) closes it unsaved.
class UsernameRider : public Component {
public:
    Ref<InputField> inputField;
    Ref<RectTransform> panel;
    Ref<Button> saveButton;
    Vector2 upPosition{0, 400};
    Vector2 target{0, 0};

    static constexpr float kFollowRate = 5;  // per second
    static constexpr int kMaxLength = 16;    // characters

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Save();

    static constexpr auto fields() {
        return std::tuple{field("inputField", &UsernameRider::inputField), field("panel", &UsernameRider::panel),
                          field("saveButton", &UsernameRider::saveButton),
                          field("upPosition", &UsernameRider::upPosition)};
    }
    static constexpr auto methods() { return std::tuple{method("Save", &UsernameRider::Save)}; }

private:
    BackHandler back_;
};
