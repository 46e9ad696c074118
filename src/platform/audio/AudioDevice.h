#pragma once
// The sound device for the whole run. A windowed run opens the system's default device; headless
// runs and machines without one stay silent, and every audio source still keeps its state (clip,
// pitch, volume, playing) so that game logic behaves the same. Tests open the loopback device and
// render the real mixer's output into memory.
#include <string>
#include <vector>

struct AudioDevice {
    /// Opens the default output device. False, with one log line, when none opens.
    static bool Open();
    /// Opens a device that renders only on request (RenderLoopback), with `voices` mono voices.
    static bool OpenLoopback(int sampleRate, int voices);
    static void Close();
    /// Marks the run as silent on purpose (headless); logs the reason once.
    static void RunSilent(const std::string& reason);
    static bool IsOpen();
    /// Voices the device can play at once (0 without a device).
    static int Voices();
    /// Mixes the next `frames` sample frames of the loopback device as interleaved stereo floats.
    static void RenderLoopback(std::vector<float>& stereo, int frames);
    static int SampleRate();
};
