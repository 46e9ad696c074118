/*
 * Turns the state of the registered sources into device voices once per mix. Mix first moves the
 * play positions on, by the voice's own offset where one is sounding and by dt where none is, then
 * steps the running fades, then has Assign collect what is audible, cut it to the budget and start
 * or update voices. sources_ holds plain pointers, so a source must be removed before it dies. A
 * voice id has one holder at a time (a source, a one-shot or fading_), and 0 means none.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/Mathf.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/detail/OpenAl.h"

namespace {
// Voices kept back for the sounds fading out, so a crossfade never waits for a voice.
constexpr int kFadeReserve = 4;
// A voice that loses its sound goes to gain 0 and is stopped one frame later, when the mixer
// has ramped it down: stopping a voice at full gain clicks.
constexpr int kFadeFrames = 2;
}  // namespace

struct ListenerPose {
    Vector3 position{0};
    Quaternion inverseRotation{1, 0, 0, 0};
};

AudioSystem* AudioSystem::Of(Engine* e) {
    if (!e) return nullptr;
    if (AudioSystem* s = e->FindSubsystem<AudioSystem>()) return s;
    if (!AudioDevice::IsOpen()) AudioDevice::RunSilent("no sound device is open");
    return e->GetSubsystem<AudioSystem>();
}

void AudioSystem::Add(AudioSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioSystem::Remove(AudioSource* s) {
    auto it = std::find(sources_.begin(), sources_.end(), s);
    if (it == sources_.end()) return;
    // Has to come before the source is forgotten: its voices move to fading_, and without that no
    // one would return them to the pool.
    ReleaseAll(*s);
    sources_.erase(it);
}

void AudioSystem::ReleaseAll(AudioSource& s) {
    FadeOut(s.voice_, s.voiceClip_, false);
    s.voiceClip_.reset();
    for (auto& shot : s.oneShots_) FadeOut(shot.voice, shot.clip, false);
    s.oneShots_.clear();
}

void AudioSystem::Shutdown() {
    // ReleaseAll only queues voices in fading_, so the loop below stops them together with the
    // fades already running.
    for (AudioSource* s : sources_) ReleaseAll(*s);
    sources_.clear();
    for (auto& f : fading_) audio_detail::ReleaseVoice(f.voice);
    fading_.clear();
}

void AudioSystem::LateUpdate() { Mix(Time::unscaledDeltaTime()); }

void AudioSystem::Mix(float dt) {
    for (AudioSource* s : sources_) {
        Advance(*s, dt);
        AdvanceShots(*s, dt);
    }
    if (audio_detail::Active()) {
        audio_detail::BeginUpdate();
        // Runs before Assign so that voices finishing their fade can be reused in this mix, and
        // fades queued by Assign keep their full count.
        StepFades();
        Assign();
        audio_detail::EndUpdate();
    }
    // Cleared last, because Advance and Voice both read it during the mix.
    for (AudioSource* s : sources_) s->restart_ = false;
}

// ---- play positions ----

void AudioSystem::Advance(AudioSource& s, float dt) {
    // A restarted source is not moved on, so its voice begins at the position Play or SetTime gave
    // it and not dt later.
    if (!s.playing_ || s.paused_ || s.restart_) return;
    AudioClip* clip = s.clip.get();
    if (!clip) {
        s.Stop();
        return;
    }
    double length = clip->length();
    if (s.voice_ && s.voiceClip_.get() == clip) {
        // A looping voice plays until it is stopped here, so only one-shot clips ask the mixer.
        if (s.loop || audio_detail::VoicePlaying(s.voice_)) {
            s.position_ = audio_detail::VoiceOffset(s.voice_);
            return;
        }
        if (!s.loop) {
            s.Stop();
            return;
        }
    }
    // No voice is playing this clip, so time is counted here: a looping 1 s clip at 0.95 with dt
    // 0.1 and pitch 1 reaches 1.05 and wraps to 0.05.
    s.position_ += double(dt) * std::max(s.pitch, 0.0f);
    if (s.position_ < length) return;
    if (s.loop && length > 0)
        s.position_ = std::fmod(s.position_, length);
    else
        s.Stop();
}

// One-shots run on through Stop and Pause of their source, since neither flag is looked at here.
void AudioSystem::AdvanceShots(AudioSource& s, float dt) {
    auto& shots = s.oneShots_;
    for (size_t i = 0; i < shots.size();) {
        auto& shot = shots[i];
        bool done;
        if (shot.voice && shot.position > 0) {
            done = !audio_detail::VoicePlaying(shot.voice);
            // Taking the larger value keeps the position from falling back, for example when the
            // voice ends between the two calls and its offset reads 0.
            if (!done) shot.position = std::max(shot.position, audio_detail::VoiceOffset(shot.voice));
        } else {
            shot.position += double(dt) * std::max(s.pitch, 0.0f);
            done = shot.position >= shot.clip->length();
        }
        if (done) {
            audio_detail::ReleaseVoice(shot.voice);
            shots.erase(shots.begin() + long(i));
        } else {
            ++i;
        }
    }
}

// ---- voices ----

void AudioSystem::FadeOut(unsigned& voice, std::shared_ptr<AudioClip> clip, bool crossfade) {
    if (!voice) return;
    // A crossfade keeps the old sound for this mix while the new one starts silent; next mix
    // the two swap gains, and the mixer ramps both.
    if (!crossfade) audio_detail::SetVoiceGain(voice, 0);
    // With a count of 2, a voice queued in one mix is held at gain 0 in the next and released in
    // the one after. A crossfaded voice therefore sounds on for the first of these mixes only.
    fading_.push_back({voice, kFadeFrames, std::move(clip)});
    voice = 0;
}

void AudioSystem::StepFades() {
    for (size_t i = 0; i < fading_.size();) {
        auto& f = fading_[i];
        if (--f.framesLeft > 0) {
            audio_detail::SetVoiceGain(f.voice, 0);
            ++i;
            continue;
        }
        audio_detail::ReleaseVoice(f.voice);
        // The last entry fills the gap and i stays put, so the moved entry is stepped in this pass
        // too.
        fading_[i] = fading_.back();
        fading_.pop_back();
    }
}

void AudioSystem::Collect(AudioSource& s, const ListenerPose& listener) {
    bool sounding = s.playing_ && !s.paused_ && s.clip;
    if (!sounding && s.oneShots_.empty()) {
        FadeOut(s.voice_, s.voiceClip_, false);
        return;
    }
    Vector3 rel = listener.inverseRotation * (s.transform()->position() - listener.position);
    float distance = Vec3::Magnitude(rel);
    float blend = Mathf::Clamp01(s.spatialBlend);
    // The blend mixes full gain with the roll-off: volume 0.8, blend 0.5 and a distance gain of
    // 0.4 give 0.8 * (0.5 + 0.2) = 0.56.
    float gain = Mathf::Clamp01(s.volume) * ((1 - blend) + blend * s.DistanceGain(distance));
    // Flat sounds come from straight ahead; positioned ones from their side, as far as blended.
    Vector3 ahead = Vec3::forward;
    Vector3 towards = distance > 1e-4f ? rel / distance : ahead;
    Vector3 pan = ahead + (towards - ahead) * blend;
    float panLength = Vec3::Magnitude(pan);
    // A source straight behind at blend 0.5 cancels out to a zero vector, which has no direction,
    // so it falls back to ahead.
    pan = panLength > 1e-4f ? pan / panLength : ahead;
    s.audibility_ = gain;
    Candidate c{&s, -1, gain, {pan.x, pan.y, -pan.z}};
    if (sounding && gain > 0)
        candidates_.push_back(c);
    else
        FadeOut(s.voice_, s.voiceClip_, false);
    for (size_t i = 0; i < s.oneShots_.size(); ++i) {
        c.shot = int(i);
        c.gain = gain * s.oneShots_[i].volumeScale;
        if (c.gain > 0)
            candidates_.push_back(c);
        else
            FadeOut(s.oneShots_[i].voice, s.oneShots_[i].clip, false);
    }
}

void AudioSystem::Assign() {
    ListenerPose listener;
    if (AudioListener* l = AudioListener::current()) {
        listener.position = l->transform()->position();
        listener.inverseRotation = glm::inverse(l->transform()->rotation());
    }
    candidates_.clear();
    for (AudioSource* s : sources_) Collect(*s, listener);
    // A pool of 64 leaves 60 for live sounds. With 4 voices or fewer the budget is 0 and no sound
    // is given one.
    size_t budget = size_t(std::max(0, audio_detail::Voices() - kFadeReserve));
    if (candidates_.size() > budget) {
        std::sort(candidates_.begin(), candidates_.end(),
                  [](const Candidate& a, const Candidate& b) { return a.gain > b.gain; });
        // Drop the least audible first, so their voices are free for the ones that matter.
        for (size_t i = budget; i < candidates_.size(); ++i) Unvoice(candidates_[i]);
        candidates_.resize(budget);
    }
    for (const Candidate& c : candidates_) Voice(c);
    voicesInUse_ = 0;
    for (AudioSource* s : sources_) {
        voicesInUse_ += s->voice_ ? 1 : 0;
        for (auto& shot : s->oneShots_) voicesInUse_ += shot.voice ? 1 : 0;
    }
}

void AudioSystem::Unvoice(const Candidate& c) {
    AudioSource& s = *c.source;
    if (c.shot < 0)
        FadeOut(s.voice_, s.voiceClip_, false);
    else
        FadeOut(s.oneShots_[size_t(c.shot)].voice, s.oneShots_[size_t(c.shot)].clip, false);
}

void AudioSystem::Voice(const Candidate& c) {
    AudioSource& s = *c.source;
    audio_detail::VoiceParams p;
    p.gain = c.gain;
    p.pitch = s.pitch;
    std::copy(std::begin(c.direction), std::end(c.direction), p.direction);
    if (c.shot >= 0) {
        auto& shot = s.oneShots_[size_t(c.shot)];
        if (shot.voice) {
            audio_detail::UpdateVoice(shot.voice, p);
            return;
        }
        shot.voice = audio_detail::AcquireVoice();
        // A shot that comes back mid-way fades in; a fresh one starts at its own attack.
        if (shot.position > 0) p.gain = 0;
        audio_detail::StartVoice(shot.voice, *shot.clip, shot.position, p);
        if (shot.position <= 0) shot.position = 1e-9;
        return;
    }
    AudioClip* clip = s.clip.get();
    // voiceClip_ keeps the started clip alive, so its address cannot be reused by another clip and
    // wrongly compare equal.
    bool same = s.voice_ && s.voiceClip_.get() == clip && !s.restart_;
    if (same) {
        p.loop = s.loop;
        audio_detail::UpdateVoice(s.voice_, p);
        return;
    }
    bool crossfade = s.voice_ != 0;
    FadeOut(s.voice_, s.voiceClip_, crossfade);
    // A switched clip takes over the old position, wrapped to its own length: 2.5 s carried into a
    // 2 s clip starts at 0.5.
    if (clip->length() > 0) s.position_ = std::fmod(s.position_, double(clip->length()));
    p.loop = s.loop;
    // A start over an old voice or in the middle of a clip begins silent; the next mix finds the
    // same clip on the voice and UpdateVoice raises the gain.
    if (crossfade || s.position_ > 0) p.gain = 0;
    // Gives 0 when the pool is used up; the source then counts time by dt and tries again in the
    // next mix.
    s.voice_ = audio_detail::AcquireVoice();
    s.voiceClip_ = s.clip.ptr;
    audio_detail::StartVoice(s.voice_, *clip, s.position_, p);
}
