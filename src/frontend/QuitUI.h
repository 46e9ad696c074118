#pragma once
// The menu's quit dialog: "back" (Escape) or the quit button asks before the game ends; cancelling
// goes back to the tab that was shown.
#include <tuple>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/BackStack.h"
#include "ui/ButtonHelper.h"

class QuitUI : public Component {
public:
    Ref<ButtonHelper> helper;  // the menu's tab bar
    int lastIndex = 0;         // the tab shown before the dialog

    void SetLastIndex(int index) { lastIndex = index; }
    void ShowQuit();
    void Quit();
    void Cancel();

    void OnEnable() override;
    void OnDisable() override;

    static constexpr auto fields() {
        return std::tuple{field("helper", &QuitUI::helper), field("lastIndex", &QuitUI::lastIndex)};
    }
    static constexpr auto methods() {
        return std::tuple{method("ShowQuit", &QuitUI::ShowQuit), method("Quit", &QuitUI::Quit),
                          method("Cancel", &QuitUI::Cancel), method("SetLastIndex", &QuitUI::SetLastIndex)};
    }

private:
    BackHandler back_;
};
