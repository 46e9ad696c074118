#pragma once
// A sound emitter on a scene object. The clip, loop, pitch, volume and distances are plain fields
// the game sets at any time; the audio system applies them once per frame. Setting the clip a
// source already has changes nothing; giving a playing source a new clip (or restarting it)
// crossfades, so an engine loop switched every frame never clicks or gaps. Without a device the
// source keeps its state and its play position advances as if it were heard.
#include <memory>
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/Resources.h"
#include "platform/TypeRegistry.h"
#include "platform/audio/AudioClip.h"

class AudioSource : public Component {
public:
    Asset<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = true;  // starts playing whenever the source is enabled
    float pitch = 1;          // playback rate; 2 is an octave up
    float volume = 1;         // 0..1
    float spatialBlend = 0;   // 0 flat (same everywhere), 1 fully positioned
    float minDistance = 1;    // metres within which a positioned source is at full volume
    float maxDistance = 500;  // metres where the linear roll-off reaches silence

    /// Gives the source a clip; the clip it already has changes nothing (cheap every frame).
    void SetClip(const Asset<AudioClip>& c) {
        if (clip.get() != c.get()) clip = c;
    }
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    /// Fires `shot` once over whatever the source plays, at volume × volumeScale.
    void PlayOneShot(const Asset<AudioClip>& shot, float volumeScale = 1);
    void PlayOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale = 1);
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    /// Seconds into the clip at pitch 1.
    float time() const { return float(position_); }
    void SetTime(float seconds);
    /// One-shots still sounding.
    int oneShotCount() const { return int(oneShots_.size()); }

    /// Gain after the roll-off at `distance` metres from the listener, 0..1 (volume not included).
    float DistanceGain(float distance) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static constexpr auto fields() {
        using T = AudioSource;
        return std::tuple{field("clip", &T::clip),
                          field("loop", &T::loop),
                          field("playOnAwake", &T::playOnAwake),
                          field("pitch", &T::pitch),
                          field("volume", &T::volume),
                          field("spatialBlend", &T::spatialBlend),
                          field("minDistance", &T::minDistance),
                          field("maxDistance", &T::maxDistance)};
    }
    static constexpr auto methods() {
        using T = AudioSource;
        return std::tuple{method("Play", &T::Play), method("Stop", &T::Stop), method("Pause", &T::Pause),
                          method("UnPause", &T::UnPause)};
    }

private:
    friend class AudioSystem;
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1;
        double position = 0;
        unsigned voice = 0;
    };
    bool playing_ = false;
    bool paused_ = false;
    double position_ = 0;                   // seconds into the clip
    bool restart_ = false;                  // Play asked for a fresh start since the last mix
    unsigned voice_ = 0;                    // device voice, 0 when culled or silent
    std::shared_ptr<AudioClip> voiceClip_;  // the clip the voice was started with
    float audibility_ = 0;
    std::vector<OneShot> oneShots_;
};
