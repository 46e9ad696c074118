#pragma once
// A tile of a MoveablePanel that a tap (or Enter on the focused strip) selects: the strip glides
// to it and keeps it. The menus add it to each tile they create. The tap clicks as every button
// does (SoundClick).
#include "platform/Component.h"
#include "ui/MoveablePanel.h"

class SelectableTab : public Component {
public:
    int id = 0;
    Ref<MoveablePanel> p;

    void Start() override;
    void Select();

    static constexpr auto fields() {
        return std::tuple{field("id", &SelectableTab::id), field("p", &SelectableTab::p)};
    }
    static constexpr auto methods() { return std::tuple{method("Select", &SelectableTab::Select)}; }
};
