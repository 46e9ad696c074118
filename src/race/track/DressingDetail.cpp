/*
 * Compares the quality level with the last one applied, so tiers are switched only on a change;
 * shownLevel_ starts at -1, which makes level 0 count as one.
 */
#include "race/track/DressingDetail.h"

#include "platform/render/RenderSettings.h"

namespace {
const bool registered = RegisterComponent<DressingDetail>("DressingDetail");
}  // namespace

void DressingDetail::Update() {
    const int level = QualitySettings::GetQualityLevel();
    if (level != shownLevel_) ShowTiers(level);
}

void DressingDetail::ShowTiers(int level) {
    shownLevel_ = level;
    for (size_t i = 0; i < tiers.size(); ++i)
        if (GameObject* tier = tiers[i].get()) tier->SetActive(level >= int(i));
}
