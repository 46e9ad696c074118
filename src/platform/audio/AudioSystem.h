#pragma once
// Applies every enabled audio source to the device once per frame, after all frame updates:
// position relative to the listener, roll-off, pitch and gains, and the voice budget. When more
// sources sound than the device has voices, the least audible are culled with a short fade and
// come back (at the place they would have reached) when they matter again.
#include <memory>
#include <vector>

#include "platform/Engine.h"

class AudioClip;
class AudioSource;

class AudioSystem : public EngineSubsystem {
public:
    static AudioSystem* Of(Engine* e);
    void Add(AudioSource* s);
    void Remove(AudioSource* s);
    void LateUpdate() override;
    void Shutdown() override;
    /// Advances play positions by `dt` seconds and applies everything to the device.
    void Mix(float dt);
    /// Sources that hold a device voice now.
    int voicesInUse() const { return voicesInUse_; }

private:
    struct Fading {
        unsigned voice;
        int framesLeft;
        std::shared_ptr<AudioClip> clip;  // the buffer stays while the voice still plays it
    };
    // One sound that wants a voice: a source's clip (shot -1) or one of its one-shots.
    struct Candidate {
        AudioSource* source;
        int shot;
        float gain;
        float direction[3];
    };
    void Advance(AudioSource& s, float dt);
    void AdvanceShots(AudioSource& s, float dt);
    void Assign();
    void Collect(AudioSource& s, const struct ListenerPose& listener);
    void Voice(const Candidate& c);
    void Unvoice(const Candidate& c);
    void FadeOut(unsigned& voice, std::shared_ptr<AudioClip> clip, bool crossfade);
    void StepFades();
    void ReleaseAll(AudioSource& s);
    std::vector<AudioSource*> sources_;
    std::vector<Candidate> candidates_;
    std::vector<Fading> fading_;
    int voicesInUse_ = 0;
};
