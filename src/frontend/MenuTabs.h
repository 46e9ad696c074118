#pragma once
// The menu scene's tab bar, built from a short list: each entry names its label, its icon and
// the resource template of its panel. An entry whose panel template does not exist (a menu not
// built yet) gets no tab, so a menu joins the bar by adding its template and its entry. The tabs
// are handed to the bar's ButtonHelper, which grows and recolours the selected one; selecting a
// tab shows its panel and hides the others, selecting the shown one does nothing. The tabs sit
// side by side, centred in the bar, at whatever width each has at the moment. Tab and Shift+Tab
// step to the next and the previous tab, moving the keyboard selection with them.
#include <string>
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/UIEvent.h"
#include "ui/ButtonHelper.h"

class RectTransform;
class Transform;

struct MenuTab {
    std::string label;
    std::string icon;   // sprite path, may be empty
    std::string panel;  // resource template, e.g. "menus/QuickRace"
    static constexpr auto fields() {
        return std::tuple{field("label", &MenuTab::label), field("icon", &MenuTab::icon),
                          field("panel", &MenuTab::panel)};
    }
};

class MenuTabs : public Component {
public:
    std::vector<MenuTab> tabs;
    Ref<GameObject> tabTemplate;  // one tab: a Button with a child "Label" (Text) and "Icon" (Image)
    Ref<Transform> tabBar;        // parent of the tabs
    Ref<Transform> panels;        // parent of the panels
    UIEvent onChangeMenu;         // raised on every change of tab
    Ref<ButtonHelper> helper;     // the tab bar's look and selection; none: tabs switch at once
    float spacing = 16;           // canvas units between tabs

    /// The tabs and panels built, in bar order.
    std::vector<Ref<GameObject>> tabButtons;
    std::vector<Ref<GameObject>> panelObjects;
    int selected = -1;

    /// Selects tab `index` (an index into the built tabs) through the bar.
    void Select(int index);
    /// Shows panel `index` and hides the others; the shown one or an unknown one: nothing.
    void ShowPanel(int index);
    /// The built tab whose entry has this panel template, or -1.
    int IndexOf(const std::string& panel) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    static constexpr auto fields() {
        return std::tuple{field("tabs", &MenuTabs::tabs),
                          field("tabTemplate", &MenuTabs::tabTemplate),
                          field("tabBar", &MenuTabs::tabBar),
                          field("panels", &MenuTabs::panels),
                          field("onChangeMenu", &MenuTabs::onChangeMenu),
                          field("helper", &MenuTabs::helper),
                          field("spacing", &MenuTabs::spacing)};
    }
    static constexpr auto methods() {
        return std::tuple{method("Select", &MenuTabs::Select), method("ShowPanel", &MenuTabs::ShowPanel)};
    }

private:
    void Build();
    void PlaceTabs();
    static void FitToBar(Transform& bar, float rowWidth);
    void AddToBar(GameObject* button, int index);
    void PressTab(int index);
    std::vector<std::string> builtPanels_;
};
