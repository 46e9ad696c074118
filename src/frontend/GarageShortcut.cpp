/*
 * Turns the --garage option into a helper object that walks the game to the chosen shop. The start
 * listener creates it, and its Update then retries each frame until the menu's tabs are ready,
 * selects the garage tab, opens the shop and destroys the object.
 */
#include "frontend/GarageShortcut.h"

#include "frontend/GarageCategoryBar.h"
#include "frontend/MenuTabs.h"
#include "ui/ButtonHelper.h"
#include "platform/App.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"

namespace {
const bool registered = RegisterComponent<GarageShortcut>("GarageShortcut");

const bool startHook = [] {
    App::RegisterOption("--garage", true,
                        "start on the garage with one shop open: bike, suit, helmet, goggles, gloves or boots");
    App::AddStartListener([](const AppOptions& o) {
        if (!o.Has("--garage")) return;
        GameObject* go = GameObject::Create("GarageShortcut");
        // Kept inactive until shop is set and the object is marked to outlive the scene load that
        // Update asks for.
        go->SetActive(false);
        go->AddComponent<GarageShortcut>()->shop = o.Get("--garage");
        DontDestroyOnLoad(go);
        go->SetActive(true);
    });
    return true;
}();
}  // namespace

// The order must match the category bar's menus, as the position is passed to its Open: "helmet"
// gives 2.
int GarageShortcut::ShopIndex(const std::string& name) {
    const char* shops[] = {"bike", "suit", "helmet", "goggles", "gloves", "boots"};
    for (int i = 0; i < 6; ++i)
        if (name == shops[i]) return i;
    return -1;
}

void GarageShortcut::Start() {
    if (ShopIndex(shop) < 0) Log("--garage " + shop + ": no such shop; opening the bikes");
}

void GarageShortcut::Update() {
    MenuTabs* tabs = FindObjectOfType<MenuTabs>();
    if (!tabs) {
        // Asked for once; later frames just wait for the tabs to appear.
        if (!sceneAsked_) SceneManager::LoadScene(kMenuScene);
        sceneAsked_ = true;
        return;
    }
    // The tab bar shows its first panel a moment after the load; choosing earlier would be undone.
    if (tabs->selected < 0 || (tabs->helper && tabs->helper->IsInvoking())) return;
    const int panel = tabs->IndexOf(kGaragePanel);
    if (panel < 0) {
        Log("--garage: the menu has no garage tab");
        Destroy(gameObject());
        return;
    }
    tabs->Select(panel);
    // Comes after Select because the bar's OnEnable opens category 0 and would override an earlier
    // choice. An unknown shop gives -1, which is raised to 0.
    if (auto* bar = FindObjectOfType<GarageCategoryBar>()) bar->Open(std::max(ShopIndex(shop), 0));
    Destroy(gameObject());
}
