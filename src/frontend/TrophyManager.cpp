/*
 * Builds one tile per catalogue trophy and runs the detail panel they share. Tiles report their
 * clicks to Click, which moves the highlight, fills the panel and plays the opening or closing
 * tween. selectedModel and animated together hold the panel's state.
 */
#include "frontend/TrophyManager.h"

#include "frontend/TrophyTab.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/DataResources.h"
#include "ui/LeantweenEditor.h"

namespace {
const bool registered = RegisterComponent<TrophyManager>("TrophyManager");
}

void TrophyManager::Start() { Spawn(); }

void TrophyManager::OnEnable() {
    // Each time the cabinet is enabled it starts with no selection, so the next click on a tile
    // plays the opening animation.
    selectedModel = nullptr;
    animated = false;
    HideHovers();
}

void TrophyManager::Spawn() {
    DataResources* data = DataResources::Instance();
    // Tiles already spawned make a repeated call do nothing, so the cabinet is never filled twice.
    if (!data || !trophyTemplate || !spawnedTabs.empty()) return;
    for (size_t i = 0; i < data->trophies.size(); ++i) {
        GameObject* tile = Instantiate(trophyTemplate.get(), trophyContainer.get());
        tile->SetActive(true);
        auto* tab = tile->GetComponent<TrophyTab>();
        if (!tab) continue;
        tab->Set(data->trophies[i], this, int(i));
        spawnedTabs.emplace_back(tab);
    }
}

void TrophyManager::HideHovers() {
    for (const auto& tab : spawnedTabs)
        if (tab) tab->ActivateHover(false);
}

void TrophyManager::PlayAll(int animation) {
    for (const auto& tween : leantweens)
        if (tween) tween->Play(animation);
}

void TrophyManager::Click(TrophyTab* model, Image* im) {
    HideHovers();
    if (!model || !model->model) return;
    if (selectedModel.get() == model) {
        PlayAll(1);
        selectedModel = nullptr;
        animated = false;
        return;
    }
    model->ActivateHover(true);
    selectedModel = model;
    if (trophyName) trophyName->SetText(model->model->trophyName);
    if (trophyImage && im) {
        // Sprite and tint both come from the tile, so an unwon trophy stays a silhouette in the
        // panel.
        trophyImage->SetSprite(im->sprite.ptr);
        trophyImage->color = im->color;
    }
    if (trophyClue) {
        trophyClue->SetText(model->model->clue);
        trophyClue->gameObject()->SetActive(model->model->isLocked);
    }
    // With the panel already open, choosing another tile only swaps its contents.
    if (!animated) {
        PlayAll(0);
        animated = true;
    }
}
