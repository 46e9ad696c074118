#include "frontend/MenuTabs.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/PopupManager.h"

namespace {
const bool registered = RegisterComponent<MenuTabs>("MenuTabs");

template <class T>
T* ChildComponent(GameObject* root, const std::string& name) {
    for (T* c : root->GetComponentsInChildren<T>(true))
        if (c->gameObject()->name == name) return c;
    return nullptr;
}
}  // namespace

void MenuTabs::Awake() { Build(); }

void MenuTabs::Start() {
    PlaceTabs();
    if (selected < 0 && !panelObjects.empty()) Select(0);
    // The arrow keys start from the tab bar.
    EventSystem* events = EventSystem::current();
    if (events && !events->currentSelectedGameObject() && !tabButtons.empty())
        if (Button* b = tabButtons[0] ? tabButtons[0]->GetComponent<Button>() : nullptr) b->Select();
}

void MenuTabs::Update() {
    int n = int(panelObjects.size());
    if (n < 2 || !Input::GetKeyDown(Key::Tab)) return;
    if (PopupManager::instance && PopupManager::instance->Topmost()) return;  // the popup has the keys
    bool back = Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift);
    PressTab(((selected + (back ? -1 : 1)) % n + n) % n);
}

// Tab lands on the tab's button as the arrow keys would and presses it as Enter would, so the
// arrows and Enter go on from the tab shown (not from the old tab or a control now hidden).
void MenuTabs::PressTab(int index) {
    GameObject* tab = index < int(tabButtons.size()) ? tabButtons[size_t(index)].get() : nullptr;
    Button* b = tab ? tab->GetComponent<Button>() : nullptr;
    if (!b) {
        Select(index);
        return;
    }
    b->Select();
    b->Press();
}

void MenuTabs::LateUpdate() { PlaceTabs(); }

// More tabs than the bar is wide (or a narrow window) shrink the row as a whole, so no tab runs
// under the buttons beside the bar.
void MenuTabs::FitToBar(Transform& bar, float rowWidth) {
    const RectTransform* barRect = bar.GetComponent<RectTransform>();
    if (!barRect || rowWidth <= 0) return;
    const float s = std::min(1.0f, barRect->size().x / rowWidth);
    if (bar.localScale() != Vector3(s, s, 1)) bar.SetLocalScale(Vector3(s, s, 1));
}

void MenuTabs::PlaceTabs() {
    std::vector<RectTransform*> rects;
    float total = 0;
    for (auto& b : tabButtons)
        if (RectTransform* rt = b ? b->GetComponent<RectTransform>() : nullptr) {
            rects.push_back(rt);
            total += rt->sizeDelta().x;
        }
    if (rects.empty()) return;
    total += spacing * float(rects.size() - 1);
    if (tabBar) FitToBar(*tabBar, total);
    float x = -total / 2;
    for (RectTransform* rt : rects) {
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetPivot({0.5f, 0.5f});
        float w = rt->sizeDelta().x;
        rt->SetAnchoredPosition({x + w / 2, 0});
        x += w + spacing;
    }
}

void MenuTabs::Build() {
    // A tab's event keeps its code listener only where it was made: copying an event (a growing
    // list) drops listeners, so the list gets room for every tab first.
    if (helper) helper->buttonActions.reserve(helper->buttonActions.size() + tabs.size());
    for (const MenuTab& tab : tabs) {
        if (tab.panel.empty() || !Resources::Exists("resources/" + tab.panel + ".json")) continue;
        GameObject* original = Resources::LoadTemplate(tab.panel);
        if (!original) continue;
        GameObject* panel =
            Engine::Current()->InstantiateInactive(original, panels ? panels.get() : transform());
        int index = int(panelObjects.size());
        panelObjects.push_back(panel);
        builtPanels_.push_back(tab.panel);
        if (!tabTemplate) continue;
        GameObject* button = Instantiate(tabTemplate.get(), tabBar ? tabBar.get() : transform());
        button->name = "Tab " + tab.label;
        tabButtons.push_back(button);
        if (Text* label = ChildComponent<Text>(button, "Label")) label->SetText(tab.label);
        if (Image* icon = ChildComponent<Image>(button, "Icon"); icon && !tab.icon.empty())
            icon->SetSprite(Resources::Load<Sprite>(tab.icon));
        if (Button* b = button->GetComponent<Button>())
            b->onClick.AddListener([this, index] { Select(index); });
        if (helper) AddToBar(button, index);
    }
}

void MenuTabs::AddToBar(GameObject* button, int index) {
    ButtonHelper& bar = *helper;
    auto* rt = button->GetComponent<RectTransform>();
    bar.buttons.push_back(rt);
    bar.texts.push_back(ChildComponent<Text>(button, "Label"));
    bar.buttonImages.push_back(button->GetComponent<Image>());
    bar.minLengths.push_back(rt ? rt->sizeDelta().x : bar.maxLength);
    bar.buttonActions.emplace_back();
    bar.buttonActions.back().AddListener([this, index] { ShowPanel(index); });
}

void MenuTabs::Select(int index) {
    if (helper)
        helper->OnClick(index);
    else
        ShowPanel(index);
}

void MenuTabs::ShowPanel(int index) {
    if (index == selected || index < 0 || index >= int(panelObjects.size())) return;
    onChangeMenu.Invoke();
    selected = index;
    for (size_t i = 0; i < panelObjects.size(); ++i)
        if (GameObject* p = panelObjects[i].get()) p->SetActive(int(i) == index);
}

int MenuTabs::IndexOf(const std::string& panel) const {
    for (size_t i = 0; i < builtPanels_.size(); ++i)
        if (builtPanels_[i] == panel) return int(i);
    return -1;
}
