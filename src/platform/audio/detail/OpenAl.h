#pragma once
// The OpenAL Soft side of the audio layer: one device and context for the run, a fixed pool of
// voices (AL sources) and clip buffers uploaded on first use. Only the audio layer includes this.
#include <cstdint>
#include <vector>

class AudioClip;

namespace audio_detail {

struct ClipAccess {
    static unsigned& Buffer(AudioClip& c);
    static uint64_t& BufferDevice(AudioClip& c);
};

struct VoiceParams {
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    float direction[3] = {0, 0, -1};  // listener space, OpenAL axes (-z ahead)
};

bool OpenDefault();
bool OpenLoopback(int sampleRate, int voices);
void Close();
bool Active();
/// Distinguishes devices opened one after the other, so stale clip buffers are made again.
uint64_t DeviceSerial();
int Voices();
int SampleRate();
void Render(std::vector<float>& stereo, int frames);
void SetListenerGain(float gain);
/// Collects the property changes of one mix pass so the mixer applies them together.
void BeginUpdate();
void EndUpdate();

void DeleteBuffer(unsigned buffer);
/// A free voice, or 0 when all are in use.
unsigned AcquireVoice();
/// Stops the voice, detaches its clip and returns it to the pool.
void ReleaseVoice(unsigned voice);
void StartVoice(unsigned voice, AudioClip& clip, double offsetSeconds, const VoiceParams& p);
void UpdateVoice(unsigned voice, const VoiceParams& p);
void SetVoiceGain(unsigned voice, float gain);
bool VoicePlaying(unsigned voice);
/// Seconds into the clip.
double VoiceOffset(unsigned voice);
}  // namespace audio_detail
