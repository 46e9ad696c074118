/*
 * Turns a level number into a row of the quality table and pushes that row out to the gear
 * materials, the listed scene materials, the engine and, when there is one, the track. SetQuality
 * and ForceUpdateQuality both end in Apply; the readers below look rows up through the same
 * clamping. Two indices are kept apart: appliedIndex says what is in place, lastIndex what the
 * wheel effects read. Awake has to load the saved gear before a level is applied, because applying
 * also puts the gear textures on their materials.
 */
#include "state/QualityManager.h"

#include <optional>
#include <stdexcept>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Singleton.h"
#include "platform/render/RenderSettings.h"
#include "state/QualityData.h"
#include "state/QualityResources.h"
#include "state/StaticData.h"
#include "state/TrackProperties.h"

namespace {
const bool registered = RegisterComponent<QualityManager>("QualityManager");

// The level whose wheel effects apply when they ask before any level was
// chosen.
constexpr int kWheelEffectFallbackLevel = 4;

// The flags are tested in this order, so an entry marked both tree and road gets the tree shader.
const std::string& ShaderFor(const QualityGame& q, const StuffQuality& s) {
    if (s.isTree) return q.treeShader;
    if (s.isGrass) return q.grassShader;
    if (s.isRoad) return q.roadShader;
    return q.mainShader;
}
}  // namespace

// ---- lifecycle
// ------------------------------------------------------------------------------

QualityManager* QualityManager::Instance() {
    if (instance) return instance.get();
    Engine* world = Engine::Current();
    if (!world || world->shuttingDown()) return nullptr;
    // The result is read back from instance, which Awake claims, not from AddComponent.
    GameObject::Create("StaticData")->AddComponent<QualityManager>();
    return instance.get();
}

void QualityManager::Awake() {
    if (!ClaimSingleton(instance, this)) return;
    // Taken before Load, which may replace riderQuality with the saved gear; ResetGear would
    // otherwise bring back the saved gear instead of the starting one.
    startingGear_ = riderQuality;
    Load();
    DontDestroyOnLoad(gameObject());
}

QualityData* QualityManager::qualityData() {
    // While qd is empty the scene's instance is looked up on every call, so rows arriving with a
    // later scene are still found; the template is tried once per manager.
    if (!qd) qd = QualityData::instance.get();
    if (!qd && !templateTried) {
        templateTried = true;  // asked every frame by the wheel effects: try and log once
        if (GameObject* rows = Resources::LoadTemplate("QualityData")) {
            GameObject* copy = Instantiate(rows, transform());
            qd = copy ? copy->GetComponent<QualityData>() : nullptr;
        }
        if (!qd)
            Log("no quality levels: neither the scene nor the resources hold "
                "QualityData");
    }
    return qd.get();
}

// ---- levels
// ---------------------------------------------------------------------------------

void QualityManager::SetQuality(int index) {
    // Compares after clamping: with five rows and level 4 in place, a request for 9 clamps to 4
    // and returns. The first test lets the very first call through.
    if (appliedIndex >= 0 && ClampedIndex(index) == appliedIndex) return;
    Apply(index);
}

void QualityManager::ForceUpdateQuality(int index) { Apply(index); }

void QualityManager::Apply(int index) {
    // Without rows nothing changes, and both indices keep their values.
    const QualityGame* row = Row(index);
    if (!row) return;
    const QualityGame q = *row;  // re-shading must not depend on the table staying put
    lastIndex = appliedIndex = ClampedIndex(index);
    LoadingResources(q.mainShader);
    // qualityData() cannot be null here, since Row has just returned a row from it.
    for (const StuffQuality& stuff : qualityData()->stuffQualities) UpdateStuff(q, stuff);
    QualitySettings::SetQualityLevel(q.qualityLevel);
    if (TrackProperties* track = TrackProperties::instance.get()) track->SetQualityGame(q);
}

// With three rows, 7 becomes 2 and -4 becomes 0; -1 means there is no table or it is empty.
int QualityManager::ClampedIndex(int index) {
    QualityData* data = qualityData();
    if (!data || data->qualities.empty()) return -1;
    const int last = int(data->qualities.size()) - 1;
    return Mathf::Clamp(index, 0, last);
}

// The pointer leads into the table's vector, so use it at once or copy the row, as Apply does.
const QualityGame* QualityManager::Row(int index) {
    const int clamped = ClampedIndex(index);
    if (clamped < 0) return nullptr;
    if (clamped != index) Logf("quality level {} does not exist; using level {}", index, clamped);
    return &qualityData()->qualities[size_t(clamped)];
}

// Reads the stored level, which may differ from the applied one; without rows the default "Lit" is
// returned.
std::string QualityManager::GetCurrentShader() {
    const QualityGame* row = Row(StaticData::Quality());
    return row ? row->mainShader : QualityGame().mainShader;
}

int QualityManager::GetMaxWheelEffect() {
    // Sets lastIndex but not appliedIndex, so a later SetQuality(4) still does its work.
    if (lastIndex < 0) lastIndex = kWheelEffectFallbackLevel;
    const QualityGame* row = Row(lastIndex);
    return row ? row->wheelEffect : 0;
}

bool QualityManager::IsUseSkidMark() {
    if (lastIndex < 0) lastIndex = kWheelEffectFallbackLevel;
    const QualityGame* row = Row(lastIndex);
    return row && row->useSkidmark;
}

// ---- materials
// ------------------------------------------------------------------------------

void QualityManager::LoadingResources(const std::string& shader) {
    riderQuality.LoadingClothe(shader);
    riderQuality.LoadingHelmet(shader);
    riderQuality.LoadingGlove(shader);
    riderQuality.LoadingBike(shader);
    riderQuality.LoadingBoots(shader);
    riderQuality.LoadingGlasses(shader);
}

void QualityManager::UpdateStuff(const QualityGame& qualityGame, const StuffQuality& stuffQuality) {
    auto material = QualityResources::LoadMaterial(stuffQuality.matName);
    if (!material) {
        Log("missing material " + stuffQuality.matName);
        return;
    }
    // Set before the textures are looked up, so an entry with a missing texture still changes
    // shader and keeps the texture it had.
    material->shader = ShaderFor(qualityGame, stuffQuality);
    if (!stuffQuality.texureBumpName.empty() && material->HasProperty("_BumpMap")) {
        if (auto normalMap = QualityResources::LoadTexture(stuffQuality.texureBumpName))
            material->SetTexture("_BumpMap", normalMap, normalMap->path);
        else
            Log("missing texture " + stuffQuality.texureBumpName);
    }
    if (auto texture = QualityResources::LoadTexture(stuffQuality.texureName))
        material->SetTexture("_MainTex", texture, texture->path);
    else
        Log("missing texture " + stuffQuality.texureName);
}

// ---- "Suit.json"
// ----------------------------------------------------------------------------

std::string QualityManager::SuitPath() { return Files::DataPath("Suit.json"); }
std::string QualityManager::CorruptSuitPath() { return Files::DataPath("Suit.corrupt.json"); }

void QualityManager::Load() {
    const std::string path = SuitPath();
    if (!Files::Exists(path)) {
        Save();
        return;
    }
    // Declared outside the try so the handler can tell a failed read (empty, nothing to copy) from
    // text that did not parse.
    std::optional<std::string> text;
    try {
        text = Files::ReadAllText(path);
        // Parsing goes into a copy, so a file that fails halfway leaves riderQuality untouched.
        RiderQualty loaded = riderQuality;  // keys the file lacks keep the scene's gear
        std::string error;
        if (!FromJsonText(*text, loaded, &error)) throw std::runtime_error(path + ": " + error);
        riderQuality = loaded;
    } catch (const std::exception& e) {
        Log(e.what());
        // Keep the unreadable file for a later look, then go on with the scene's
        // gear.
        if (text) Files::TryWriteAllText(CorruptSuitPath(), *text);
        // Replaces the unreadable file with the current gear, so the next start does not fail on
        // it again.
        Save();
    }
}

// Changes the names and the file; the materials keep their textures until LoadingResources runs
// again.
void QualityManager::ResetGear() {
    riderQuality = startingGear_;
    Save();
}

void QualityManager::Save() { SaveLook(riderQuality); }
void QualityManager::SaveLook(const RiderQualty& look) { Files::TryWriteAllText(SuitPath(), ToJsonText(look)); }
