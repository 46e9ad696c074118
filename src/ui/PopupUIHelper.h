#pragma once
// The menu's quit confirmation: ShowQuit opens a popup with `title` and the confirm label `right`;
// confirming raises `onExit`, cancelling goes back to the first tab of `helper` (if set).
#include <string>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/UIEvent.h"
#include "ui/ButtonHelper.h"

class PopupUIHelper : public Component {
public:
    std::string title;
    std::string right;
    Ref<ButtonHelper> helper;
    UIEvent onExit;

    void ShowQuit();
    void Quit() { onExit.Invoke(); }
    void Cancel();

    static constexpr auto fields() {
        return std::tuple{field("title", &PopupUIHelper::title), field("right", &PopupUIHelper::right),
                          field("helper", &PopupUIHelper::helper), field("onExit", &PopupUIHelper::onExit)};
    }
    static constexpr auto methods() {
        return std::tuple{method("ShowQuit", &PopupUIHelper::ShowQuit), method("Quit", &PopupUIHelper::Quit),
                          method("Cancel", &PopupUIHelper::Cancel)};
    }
};
