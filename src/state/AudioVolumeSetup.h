#pragma once
// Gives one audio source the stored volume of its key ("VolumeUI" by default; "VolumeAudience"
// for the crowd, "VolumeEngine", "VolumeEffect"), when it is enabled or disabled and whenever
// the settings screen hands a new volume for that key.
#include <string>
#include <tuple>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"

class AudioSource;

class AudioVolumeSetup : public Component {
public:
    std::string key = "VolumeUI";
    Ref<AudioSource> source;
    float baseVolume = 1;  // the source's own level, scaled by the stored volume

    /// Ignored unless `k` is this setup's key.
    void SetVolume(float volume, const std::string& k);
    /// The stored volume of a key (1 when none is stored).
    static float StoredVolume(const std::string& key);
    /// The master volume every source is heard at (the listener's gain).
    static void SetListenerVolume(float volume);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static constexpr auto fields() { return std::tuple{field("key", &AudioVolumeSetup::key)}; }

private:
    void ApplyStored();
    void FindSource();
};
