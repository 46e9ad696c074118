/*
 * Drives the title screen: continue an existing profile, start a new one, or quit. NewGame asks
 * for confirmation when there is a profile to lose, then opens the name panel; ConfirmNewGame
 * wipes the old state, saves the new name and loads the menu. Update decides who owns the keyboard
 * each frame, with a popup first, the name panel next and the button row last. The back action
 * follows the panel's state too, closing it when open and otherwise asking to quit.
 */
#include "frontend/Home.h"

#include "frontend/LoadingManager.h"
#include "platform/App.h"
#include "platform/Browser.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Mathf.h"
#include "platform/PlayerPrefs.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/ui/EventSystem.h"
#include "state/QualityManager.h"
#include "state/StaticData.h"
#include "ui/PopupManager.h"

namespace {
const bool registered = RegisterComponent<Home>("Home");

bool ProfileFound() {
    StaticData* state = StaticData::Instance();
    return state && state->profileFound;
}

void LoadMenu() {
    if (LoadingManager* loader = LoadingManager::Instance()) loader->LoadScene("MainMenu", false, false, false);
}
}  // namespace

void Home::Start() {
    // Has to come before SelectFirstButton, which picks the continue button only if it is
    // interactable.
    if (loadButton) loadButton->interactable = ProfileFound();
    Time::SetTargetFrameRate(60);
    PlayerPrefs::DeleteKey("remindme");
    if (panelName) panelName->SetActive(false);
    SelectFirstButton();
}

// The keys start on the first usable button: continue, else new game.
void Home::SelectFirstButton() {
    Button* first = loadButton && loadButton->interactable ? loadButton.get() : newGameButton.get();
    if (first) first->Select();
}

void Home::Update() {
    if (panelTransform) {
        Vector2 p = panelTransform->anchoredPosition();
        float lift = TouchScreenKeyboard::visible() ? kKeyboardLift : 0;
        // Covers a share of the remaining distance each frame, about 0.083 at 60 frames per
        // second, so the panel eases towards the lifted or resting height.
        p.y = Mathf::Lerp(p.y, lift, 5 * Time::deltaTime());
        panelTransform->SetAnchoredPosition(p);
    }
    bool panelOpen = panelName && panelName->activeInHierarchy();
    if (confirmName) confirmName->interactable = !TypedName().empty();
    // Return must not confirm the name while a popup is on top, so this check stands before the
    // panel's. The name button above is still refreshed meanwhile.
    if (PopupManager::instance && PopupManager::instance->Topmost()) return;  // the popup has the keys
    if (panelOpen) {
        if (Input::GetKeyDown(Key::Return) && !TypedName().empty()) ConfirmNewGame();
        return;
    }
    ShowFocus();
}

// The frame follows the keyboard selection while it is on one of the frame's sibling buttons.
void Home::ShowFocus() {
    if (!focusFrame) return;
    EventSystem* events = EventSystem::current();
    GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    Transform* row = focusFrame->transform()->parent();
    bool onRow = selected && selected->activeInHierarchy() && selected->transform()->parent() == row &&
                 selected->GetComponent<Button>();
    auto* target = onRow ? selected->GetComponent<RectTransform>() : nullptr;
    focusFrame->gameObject()->SetActive(target != nullptr);
    if (!target) return;
    focusFrame->SetAnchors(target->anchorMin(), target->anchorMax());
    focusFrame->SetPivot(target->pivot());
    focusFrame->SetSizeDelta(target->sizeDelta() + Vector2(16, 16));
    // The frame is 16 units larger than the button, and growth spreads from the pivot, so an
    // off-centre pivot needs a shift to leave 8 units on each side. A pivot of (0, 0) gives (-8,
    // -8), and a centred one gives no shift.
    Vector2 shift = (target->pivot() - Vector2(0.5f)) * 16.0f;
    focusFrame->SetAnchoredPosition(target->anchoredPosition() + shift);
}

// Strips spaces and tabs at both ends but keeps inner ones: two spaces, "Rex 7" and one space give
// b = 2 and e = 6, hence five characters. Blank input counts as no name.
std::string Home::TypedName() const {
    if (!inputName) return "";
    const std::string& s = inputName->text();
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

void Home::OnEnable() {
    back_.Push(this, BackPriority::Scene, [this] {
        if (panelName && panelName->activeInHierarchy())
            ClosePanel();
        else
            Quit();
        return true;
    });
}

void Home::OnDisable() { back_.Remove(); }

void Home::NewGame() {
    PopupManager* popups = PopupManager::instance.get();
    if (!loadButton || !loadButton->interactable || !popups) {  // nothing to lose: straight to the name
        ActivatePanel();
        return;
    }
    // Nothing is deleted on agreeing here; the old profile survives until a name is confirmed, so
    // closing the panel still leaves it intact.
    popups->Set("Are your sure want to create new game? the previous data will be deleted.",
                {[this] { ActivatePanel(); }}, "Sure");
}

void Home::ActivatePanel() {
    if (!panelName) return;
    panelName->SetActive(true);
    if (inputName) inputName->ActivateInputField();
}

void Home::ClosePanel() {
    if (inputName) inputName->DeactivateInputField();
    if (panelName) panelName->SetActive(false);
    SelectFirstButton();
}

void Home::ConfirmNewGame() {
    std::string name = TypedName();
    StaticData* state = StaticData::Instance();
    if (name.empty() || !state) return;
    // The wiping comes before SetUsername, which saves: the new profile is then written from reset
    // data, and the name is not erased again.
    state->ResetData();
    PlayerPrefs::DeleteAll();
    if (QualityManager* quality = QualityManager::Instance()) quality->ResetGear();
    StaticData::SetUsername(name);  // saves the new profile
    state->profileFound = true;
    ClosePanel();
    LoadMenu();
}

void Home::Continue() { LoadMenu(); }

void Home::Quit() {
    // Without a popup manager there is no way to ask, so the game quits directly.
    if (PopupManager* popups = PopupManager::instance.get())
        popups->Set("Are your sure want to quit?", {[] { App::Quit(); }}, "Sure");
    else
        App::Quit();
}

void Home::OpenUrl(const std::string& url) { Browser::OpenUrl(url); }
