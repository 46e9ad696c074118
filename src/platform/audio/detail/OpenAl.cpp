// OpenAL Soft: the run's device and context, the voice pool and clip buffers.
#include "platform/audio/detail/OpenAl.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <string>

#include "platform/Log.h"
#include "platform/audio/AudioClip.h"

namespace audio_detail {
namespace {
// Enough for every bike, the crowd and the interface with room for crossfades; the device may
// offer fewer.
constexpr int kMaxPoolVoices = 64;

// The device pointer doubles as the open flag. pool owns the OpenAL sources while the device is
// open, and freeVoices lists those not handed out. serial survives Close and goes up with each new
// context, so a clip can tell that its buffer belongs to an earlier device.
struct DeviceState {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    int sampleRate = 0;
    uint64_t serial = 0;
    std::vector<ALuint> pool;
    std::vector<ALuint> freeVoices;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    LPALDEFERUPDATESSOFT deferUpdates = nullptr;
    LPALPROCESSUPDATESSOFT processUpdates = nullptr;
};
DeviceState& D() {
    static DeviceState d;
    return d;
}

// n stays 0 if the query fails, which leads to an empty pool.
int QueryMonoSources(ALCdevice* device) {
    ALCint n = 0;
    alcGetIntegerv(device, ALC_MONO_SOURCES, 1, &n);
    return n;
}

// Takes over the opened device: on failure it is closed here, so the callers must not close it
// again. No other device may be stored at this point, since its handles would be overwritten.
bool MakeContext(ALCdevice* device, const ALCint* attributes, int maxVoices) {
    DeviceState& d = D();
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    d.device = device;
    d.context = context;
    d.serial++;
    ALCint rate = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    d.sampleRate = rate;
    // The audio layer does its own roll-off, so the mixer gets flat gains and a direction.
    alDistanceModel(AL_NONE);
    // Factor 0 turns off Doppler shift, so pitch comes from the voice parameters alone.
    alDopplerFactor(0);
    if (alIsExtensionPresent("AL_SOFT_deferred_updates")) {
        d.deferUpdates = reinterpret_cast<LPALDEFERUPDATESSOFT>(alGetProcAddress("alDeferUpdatesSOFT"));
        d.processUpdates = reinterpret_cast<LPALPROCESSUPDATESSOFT>(alGetProcAddress("alProcessUpdatesSOFT"));
    }
    // The smallest of the three limits wins: 32 asked for, with 255 offered and a cap of 64, gives
    // 32.
    int voices = std::min({kMaxPoolVoices, maxVoices, QueryMonoSources(device)});
    d.pool.assign(size_t(std::max(voices, 0)), 0);
    if (!d.pool.empty()) alGenSources(ALsizei(d.pool.size()), d.pool.data());
    // Failing to create the sources leaves an open device with 0 voices; sources then keep their
    // positions without being heard.
    if (alGetError() != AL_NO_ERROR) d.pool.clear();
    for (ALuint v : d.pool) {
        // Positions are read relative to the listener, so a direction in listener space can be set
        // as it is and the OpenAL listener never has to move.
        alSourcei(v, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(v, AL_ROLLOFF_FACTOR, 0);
    }
    // Filled in reverse because AcquireVoice takes from the back: the pool's first voice goes out
    // first.
    d.freeVoices.assign(d.pool.rbegin(), d.pool.rend());
    return true;
}
}  // namespace

unsigned& ClipAccess::Buffer(AudioClip& c) { return c.buffer_; }
uint64_t& ClipAccess::BufferDevice(AudioClip& c) { return c.bufferDevice_; }

bool OpenDefault() {
    // A device that is already open is kept as it is, a loopback one included.
    if (D().device) return true;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        Log("audio: no sound device could be opened; the game runs silent");
        return false;
    }
    // Only the pool's sources, and no effect sends (the game uses no effects): each send costs mixing
    // state in every voice the mixer keeps.
    const ALCint attributes[] = {
        ALC_MONO_SOURCES, kMaxPoolVoices, ALC_STEREO_SOURCES, 0, ALC_MAX_AUXILIARY_SENDS, 0, 0};
    if (!MakeContext(device, attributes, kMaxPoolVoices)) {
        Log("audio: the sound device gave no context; the game runs silent");
        return false;
    }
    const ALCchar* name = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
    if (!name) name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    Logf("audio: {} at {} Hz, {} voices", name ? name : "?", D().sampleRate, D().pool.size());
    return true;
}

bool OpenLoopback(int sampleRate, int voices) {
    // Unlike OpenDefault, this drops a device that is already open, so the rate and voice count
    // asked for here can apply. The old device is gone even if a step below fails.
    Close();
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        Log("audio: the OpenAL library has no loopback device");
        return false;
    }
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* device = openLoopback ? openLoopback(nullptr) : nullptr;
    if (!device || !render) {
        Log("audio: the loopback device could not be opened");
        return false;
    }
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_MONO_SOURCES,
                                 voices,
                                 ALC_STEREO_SOURCES,
                                 0,
                                 0};
    if (!MakeContext(device, attributes, voices)) {
        Log("audio: the loopback device gave no context");
        return false;
    }
    D().loopback = true;
    D().renderSamples = render;
    return true;
}

// Takes things down in order of dependence: sources stop and let go of their buffers before they
// are deleted, and the context stops being current before it is destroyed and the device closed.
void Close() {
    DeviceState& d = D();
    if (!d.device) return;
    if (!d.pool.empty()) {
        alSourceStopv(ALsizei(d.pool.size()), d.pool.data());
        for (ALuint v : d.pool) alSourcei(v, AL_BUFFER, 0);
        alDeleteSources(ALsizei(d.pool.size()), d.pool.data());
    }
    d.pool.clear();
    d.freeVoices.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(d.context);
    // Clip buffers still held go with the device; clips upload again on the next one.
    alcCloseDevice(d.device);
    d.device = nullptr;
    d.context = nullptr;
    d.loopback = false;
    d.renderSamples = nullptr;
    d.deferUpdates = nullptr;
    d.processUpdates = nullptr;
}

bool Active() { return D().device != nullptr; }
uint64_t DeviceSerial() { return D().serial; }
int Voices() { return int(D().pool.size()); }
int SampleRate() { return D().sampleRate; }

void Render(std::vector<float>& stereo, int frames) {
    // Sized and zeroed before the checks, so a caller without a loopback device gets silence of
    // the right length: 480 frames give 960 floats.
    stereo.assign(size_t(std::max(frames, 0)) * 2, 0.0f);
    DeviceState& d = D();
    if (!d.loopback || !d.renderSamples || frames <= 0) return;
    d.renderSamples(d.device, stereo.data(), frames);
}

void SetListenerGain(float gain) {
    if (Active()) alListenerf(AL_GAIN, std::max(gain, 0.0f));
}

void BeginUpdate() {
    // Without the extension, this and EndUpdate do nothing and changes reach the mixer one by one.
    if (D().deferUpdates) D().deferUpdates();
}
void EndUpdate() {
    if (D().processUpdates) D().processUpdates();
}

void DeleteBuffer(unsigned buffer) {
    ALuint b = buffer;
    alDeleteBuffers(1, &b);
}

unsigned AcquireVoice() {
    auto& f = D().freeVoices;
    if (f.empty()) return 0;
    unsigned v = f.back();
    f.pop_back();
    return v;
}

// The caller must drop its id afterwards: a second release would list the voice twice and hand it
// to two sounds. Voice 0 is accepted and ignored.
void ReleaseVoice(unsigned voice) {
    if (!voice || !Active()) return;
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, 0);
    D().freeVoices.push_back(voice);
}

namespace {
// Uploads a clip on first use and remembers the buffer and the device serial in the clip. A failed
// upload stores 0, so the next start tries again.
ALuint BufferFor(AudioClip& clip) {
    unsigned& buffer = ClipAccess::Buffer(clip);
    uint64_t& device = ClipAccess::BufferDevice(clip);
    if (buffer && device == D().serial) return buffer;
    alGetError();  // a stale error must not be taken for this upload's
    ALuint b = 0;
    alGenBuffers(1, &b);
    const auto& data = clip.data();
    // The size is in bytes: one second of stereo at 44100 Hz is 88200 samples, so 176400 bytes.
    alBufferData(b, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data.data(),
                 ALsizei(data.size() * sizeof(int16_t)), clip.frequency());
    if (alGetError() != AL_NO_ERROR) {
        Log("audio: clip could not be handed to the device: " + clip.name);
        alDeleteBuffers(1, &b);
        b = 0;
    }
    buffer = b;
    device = D().serial;
    return b;
}

void SetParams(ALuint v, const VoiceParams& p) {
    alSourcef(v, AL_GAIN, std::max(p.gain, 0.0f));
    // The mixer refuses a pitch of 0; a stopped engine is simply very slow.
    alSourcef(v, AL_PITCH, std::clamp(p.pitch, 0.01f, 10.0f));
    alSourcei(v, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    alSource3f(v, AL_POSITION, p.direction[0], p.direction[1], p.direction[2]);
}
}  // namespace

void StartVoice(unsigned voice, AudioClip& clip, double offsetSeconds, const VoiceParams& p) {
    if (!voice || !Active()) return;
    ALuint buffer = BufferFor(clip);
    if (!buffer) return;
    alSourceStop(voice);
    // OpenAL refuses a new buffer on a playing source, hence the stop first. The offset is set
    // after the buffer it refers to and before play, so that the sound begins at the right place.
    alSourcei(voice, AL_BUFFER, ALint(buffer));
    SetParams(voice, p);
    alSourcef(voice, AL_SEC_OFFSET, float(std::max(offsetSeconds, 0.0)));
    alSourcePlay(voice);
}

void UpdateVoice(unsigned voice, const VoiceParams& p) {
    if (voice && Active()) SetParams(voice, p);
}

void SetVoiceGain(unsigned voice, float gain) {
    if (voice && Active()) alSourcef(voice, AL_GAIN, std::max(gain, 0.0f));
}

bool VoicePlaying(unsigned voice) {
    // Voice 0 or a closed device reads as stopped, which AudioSystem takes to mean that the sound
    // has ended.
    if (!voice || !Active()) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

double VoiceOffset(unsigned voice) {
    if (!voice || !Active()) return 0;
    ALfloat seconds = 0;
    alGetSourcef(voice, AL_SEC_OFFSET, &seconds);
    return seconds;
}
}  // namespace audio_detail
