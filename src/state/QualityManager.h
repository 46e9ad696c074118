#pragma once
#include <string>
#include <tuple>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"
#include "state/QualityGame.h"
#include "state/RiderQualty.h"
#include "state/StuffQuality.h"

class QualityData;

/// Turns a quality level into concrete changes: the engine quality level, the
/// level's shaders on the gear and scene materials, and (in a track scene) fog,
/// draw distance, post-processing and drop shadows. Keeps the equipped gear's
/// texture names in "Suit.json". One per process; it survives scene loads.
class QualityManager : public Component {
public:
    RiderQualty riderQuality;  // first-run values come from the scene
    int lastIndex = -1;        // the level whose values the wheel effects read; -1: none yet
    Ref<QualityData> qd;

    static inline Ref<QualityManager> instance;

    /// The manager, created on an object named "StaticData" when there is none;
    /// null without a world.
    static QualityManager* Instance();

    /// The quality rows; when no scene provides them the resource template
    /// "QualityData" is placed under the manager. Null only when that template is
    /// missing too.
    QualityData* qualityData();

    /// Applies level `index` unless it is the level applied last.
    void SetQuality(int index);
    /// Applies level `index` even when it is applied already (after scene loads).
    void ForceUpdateQuality(int index);
    /// The main shader of the stored "quality" level.
    std::string GetCurrentShader();
    /// Wheel-dust limit and skid marks of the level in use; level 4 before any
    /// was applied.
    int GetMaxWheelEffect();
    bool IsUseSkidMark();

    void Load();
    void Save();
    /// Back to the gear a new player wears (the values the manager started with), saved.
    void ResetGear();
    /// Writes `look` as "Suit.json" (the garage saves the equipped gear, never a preview).
    static void SaveLook(const RiderQualty& look);
    void LoadingResources(const std::string& shader);
    void UpdateStuff(const QualityGame& qualityGame, const StuffQuality& stuffQuality);

    static std::string SuitPath();
    /// Where an unreadable "Suit.json" is kept before the defaults replace it.
    static std::string CorruptSuitPath();

    void Awake() override;

    static constexpr auto fields() {
        return std::tuple{field("riderQuality", &QualityManager::riderQuality),
                          field("lastIndex", &QualityManager::lastIndex), field("qd", &QualityManager::qd)};
    }
    static constexpr auto methods() {
        return std::tuple{method("SetQuality", &QualityManager::SetQuality),
                          method("ForceUpdateQuality", &QualityManager::ForceUpdateQuality),
                          method("Load", &QualityManager::Load), method("Save", &QualityManager::Save)};
    }

private:
    void Apply(int index);
    /// The row for `index`, clamped into the table; null when there are no rows.
    const QualityGame* Row(int index);
    int ClampedIndex(int index);

    int appliedIndex = -1;  // the level whose shaders and scene settings are in place
    RiderQualty startingGear_;
    bool templateTried = false;
};
