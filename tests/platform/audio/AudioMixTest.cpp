// What the mixer plays, measured on OpenAL's loopback output.
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTestFixture.h"

using namespace audiotest;

namespace {
// A 0.5-amplitude 440 Hz sine moves at most 0.5 * 2 pi * 440 / 44100 = 0.031 a sample per
// channel; a click is a step many times that.
constexpr float kToneStep = 2 * 0.5f * 2 * float(M_PI) * 660 / kRate;

// Turns seconds into sample indices, so 0.2 to 0.5 s is samples 8820 to 22050. Both ends are
// clamped to the signal, which makes a range past the end shorter or empty. from must not be
// greater than to.
std::vector<float> Slice(const std::vector<float>& s, float from, float to) {
    size_t a = std::min(s.size(), size_t(from * kRate)), b = std::min(s.size(), size_t(to * kRate));
    return {s.begin() + long(a), s.begin() + long(b)};
}
}  // namespace

class AudioMixTest : public LoopbackTest {
protected:
    /// Loudness once a change has settled.
    float Settled() {
        // Three frames are rendered and thrown away, then twelve are measured.
        Listen(0.05f);
        return Rms(Listen(0.2f));
    }
};

// The clip loops whole cycles, so the loop point adds no false zero crossing to the count. The
// tolerance is 1 %, which at pitch 0.5 means 220 Hz give or take 2.2.
TEST_F(AudioMixTest, PitchMovesTheMeasuredFrequency) {
    AudioSource* s = MakeSource(Tone(440));
    s->Play();
    for (float pitch : {0.5f, 1.0f, 1.5f, 2.0f}) {
        s->pitch = pitch;
        Listen(0.1f);  // the change settles
        float hz = Frequency(Listen(0.5f));
        EXPECT_NEAR(hz, 440 * pitch, 440 * pitch * 0.01f) << "pitch " << pitch;
    }
}

// At distance 38 the gain is (50 - 38) / (50 - 2) = 0.25 for a fully positioned source and 1 for a
// flat one. A blend of 0.5 lands halfway, at 0.625. Moving one source and taking the ratio cancels
// the tone's own level.
TEST_F(AudioMixTest, PositionedSourcesFadeWithDistanceAndFlatOnesDoNot) {
    struct Case {
        float blend;
        float near, far;
        float expectedRatio;  // far loudness over near loudness
    };
    // Linear roll-off from full at minDistance 2 to silence at maxDistance 50.
    for (Case c :
         {Case{1, 2, 38, 12.0f / 48.0f}, Case{0, 2, 38, 1.0f}, Case{0.5f, 2, 38, (1 + 12.0f / 48.0f) / 2}}) {
        AudioSource* s = MakeSource(Tone(440), Vector3(0, 0, c.near), c.blend);
        s->minDistance = 2;
        s->maxDistance = 50;
        s->Play();
        Listen(0.1f);
        float near = Rms(Listen(0.3f));
        s->transform()->SetPosition(Vector3(0, 0, c.far));
        Listen(0.1f);
        float far = Rms(Listen(0.3f));
        // Guards the ratio: without a clearly audible near reading the division would mean
        // nothing.
        EXPECT_GT(near, 0.05f);
        EXPECT_NEAR(far / near, c.expectedRatio, 0.03f) << "blend " << c.blend;
        // The source loops, so it has to go before the next case or it would be heard in that
        // measurement.
        engine.DestroyImmediate(s->gameObject());
    }
}

TEST_F(AudioMixTest, BeyondMaxDistanceAPositionedSourceIsSilentButKeepsPlaying) {
    AudioSource* s = MakeSource(Tone(440), Vector3(0, 0, 80), 1);
    s->maxDistance = 50;
    s->Play();
    // Distance 80 is past the limit of 50. The playback position must still advance through these
    // 18 frames, about 0.3 s.
    EXPECT_LT(Rms(Listen(0.3f)), 1e-4f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_GT(s->time(), 0.25f);
}

TEST_F(AudioMixTest, VolumeZeroAndListenerVolumeZeroAreSilent) {
    AudioSource* s = MakeSource(Tone(440));
    s->Play();
    // Shows the tone is audible first, so that the silence below can be put down to the volume.
    EXPECT_GT(Rms(Listen(0.2f)), 0.1f);
    s->volume = 0;
    EXPECT_LT(Settled(), 1e-5f);
    // Source volume goes back up before the listener is muted, so the second silence can only come
    // from the listener.
    s->volume = 1;
    AudioListener::SetVolume(0);
    EXPECT_LT(Settled(), 1e-5f);
    AudioListener::SetVolume(0.5f);
    // Stored before the volume changes, because Settled() runs the engine on and measures whatever
    // is set at that moment.
    float half = Settled();
    AudioListener::SetVolume(1);
    EXPECT_NEAR(half / Settled(), 0.5f, 0.02f);
}

TEST_F(AudioMixTest, ListenerVolumeOutlivesTheListenerAndItsWorld) {
    AudioListener::SetVolume(0.25f);
    engine.DestroyImmediate(listener);
    // The fixture's destructor destroys whatever listener points to, so the field must take the
    // new object in place of the one just destroyed.
    listener = engine.CreateObject("NextCamera");
    listener->AddComponent<AudioListener>();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f);
    AudioSource* s = MakeSource(Tone(440));
    s->Play();
    float quiet = Settled();
    AudioListener::SetVolume(1);
    EXPECT_NEAR(quiet / Settled(), 0.25f, 0.02f);
}

TEST_F(AudioMixTest, ALoopedClipPlaysOnWithoutAGapOrClick) {
    // A quarter second of 440 Hz holds 110 whole cycles: the loop point falls on a zero crossing.
    AudioSource* s = MakeSource(Tone(440, 0.25f));
    // Listening for 1.6 s crosses the 0.25 s loop point six times.
    s->Play();
    auto heard = Listen(1.6f);
    // Leaves out the first 50 ms, so the start of the sound does not count as a quiet window.
    auto steady = Slice(heard, 0.05f, 1.6f);
    float rms = Rms(steady);
    EXPECT_GT(rms, 0.3f);
    // Windows of 441 samples are 10 ms, or 4.4 cycles of the tone. A part cycle makes the loudness
    // vary a little from window to window, hence 0.9 and not 1.
    for (size_t w = 0; w + 441 <= steady.size(); w += 441)
        EXPECT_GT(Rms(steady, w, w + 441), rms * 0.9f) << "quiet window at " << float(w) / kRate << " s";
    EXPECT_LT(LargestStep(steady), kToneStep);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioMixTest, SettingTheSameClipChangesNothing) {
    auto tone = Tone(440);
    AudioSource* s = MakeSource(tone);
    s->Play();
    Listen(0.3f);
    float before = s->time();
    // Thirty frames add half a second, taking the position from about 0.3 to 0.8 s. The clip lasts
    // 1 s, so it does not wrap and a restart would show as a smaller time.
    for (int i = 0; i < 30; ++i) {
        s->clip.Set(tone);
        Listen(kFrame);
    }
    EXPECT_GT(s->time(), before + 0.4f) << "the clip did not restart";
}

TEST_F(AudioMixTest, ANewClipOnAPlayingLoopCrossfadesWithoutGapOrClick) {
    auto low = Tone(440), high = Tone(660);
    AudioSource* s = MakeSource(low);
    s->Play();
    Listen(0.3f);
    float rms = Rms(Listen(0.2f));
    std::vector<float> heard;
    for (int i = 0; i < 8; ++i) {
        // Switched every other frame, as an engine hovering at a clip threshold would.
        s->clip.Set(i % 2 ? low : high);
        auto part = Listen(2 * kFrame);
        heard.insert(heard.end(), part.begin(), part.end());
    }
    auto after = Listen(0.3f);
    heard.insert(heard.end(), after.begin(), after.end());
    for (size_t w = 0; w + 441 <= heard.size(); w += 441)
        EXPECT_GT(Rms(heard, w, w + 441), rms * 0.5f) << "gap at " << float(w) / kRate << " s";
    // The wider limit leaves room for both tones sounding together during a fade.
    EXPECT_LT(LargestStep(heard), 1.5f * kToneStep);
    EXPECT_GT(Strength(after, 440), 0.5f) << "the last clip set plays on";
}

TEST_F(AudioMixTest, PlayOneShotSoundsOverTheLoopAndEnds) {
    AudioSource* s = MakeSource(Tone(440));
    s->Play();
    Listen(0.1f);
    s->PlayOneShot(Tone(1000, 0.2f), 1);
    EXPECT_EQ(s->oneShotCount(), 1);
    // 0.15 s holds whole cycles of both tones, 66 at 440 Hz and 150 at 1000 Hz, so neither leaks
    // into the other's reading.
    auto during = Listen(0.15f);
    EXPECT_GT(Strength(during, 1000), 0.3f);
    EXPECT_GT(Strength(during, 440), 0.3f);
    // Brings the total to 0.35 s, well past the end of the 0.2 s one-shot.
    Listen(0.2f);
    EXPECT_EQ(s->oneShotCount(), 0);
    EXPECT_LT(Strength(Listen(0.2f), 1000), 0.01f);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioMixTest, ANonLoopedClipStopsAtItsEnd) {
    AudioSource* s = MakeSource(Tone(440, 0.3f));
    // MakeSource turns looping on, so it is cleared here. The 0.3 s clip is then still playing
    // after 0.2 s and over after 0.4 s.
    s->loop = false;
    s->Play();
    Listen(0.2f);
    EXPECT_TRUE(s->isPlaying());
    Listen(0.2f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_LT(Rms(Listen(0.1f)), 1e-5f);
}

TEST_F(AudioMixTest, DisablingASourceSilencesItWithoutAClick) {
    AudioSource* s = MakeSource(Tone(440));
    s->Play();
    auto heard = Listen(0.2f);
    s->SetEnabled(false);
    auto tail = Listen(0.2f);
    // The two recordings are joined so that a jump at the very moment of disabling is measured
    // too.
    heard.insert(heard.end(), tail.begin(), tail.end());
    EXPECT_LT(LargestStep(heard), kToneStep);
    // Only the second half of the tail must be silent, which leaves 0.1 s for the sound to fade.
    EXPECT_LT(Rms(Slice(tail, 0.1f, 0.2f)), 1e-5f);
    EXPECT_FALSE(s->isPlaying());
}

// ---- the voice budget ----

class AudioVoiceBudgetTest : public LoopbackTest {
protected:
    AudioVoiceBudgetTest() : LoopbackTest(8) {}
};

TEST_F(AudioVoiceBudgetTest, TheLeastAudibleAreCulledAndComeBackWithoutAClick) {
    ASSERT_EQ(AudioDevice::Voices(), 8);
    // Six positioned loops at rising distance; the device keeps four voices for sounds.
    const float freqs[] = {300, 420, 540, 660, 780, 900};
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 6; ++i) {
        // Each source has its own frequency, so its share of the mix can be measured separately.
        // They stand at distances 5, 15, 25, 35, 45 and 55.
        AudioSource* s = MakeSource(Tone(freqs[i], 1, 0.2f), Vector3(0, 0, 5.0f + 10.0f * float(i)), 1);
        // All the distances used, up to 90 after the swap, stay within 100. A silent source is
        // therefore one without a voice, not one out of range.
        s->maxDistance = 100;
        s->Play();
        sources.push_back(s);
    }
    auto heard = Listen(0.3f);
    auto* system = engine.FindSubsystem<AudioSystem>();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->voicesInUse(), 4);
    EXPECT_GT(Strength(heard, 300), 0.05f);
    EXPECT_LT(Strength(heard, 900), 0.002f) << "the farthest is culled";
    for (AudioSource* s : sources) EXPECT_TRUE(s->isPlaying()) << "a culled source still plays on";
    // The farthest rides up to the listener: it matters now, and the one now farthest goes.
    sources[5]->transform()->SetPosition(Vector3(0, 0, 1));
    sources[0]->transform()->SetPosition(Vector3(0, 0, 90));
    auto swap = Listen(0.5f);
    // The first 0.2 s is skipped to let the voices change over.
    EXPECT_GT(Strength(Slice(swap, 0.2f, 0.5f), 900), 0.1f);
    EXPECT_LT(Strength(Slice(swap, 0.2f, 0.5f), 300), 0.002f);
    // Four voices of amplitude 0.2 at no more than 900 Hz give a limit of about 0.103 a sample.
    EXPECT_LT(LargestStep(swap), 4 * 0.2f * 2 * float(M_PI) * 900 / kRate);
    EXPECT_EQ(system->voicesInUse(), 4);
}

// ---- without a device ----

TEST(AudioWithoutDevice, SourcesKeepTheirStateAndTimeRunsOn) {
    // The device is shared by the whole program, so it is closed here whatever ran before.
    AudioDevice::Close();
    Engine engine;
    GameObject* go = engine.CreateObject("Engine sound");
    auto* s = go->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip.Set(Tone(440, 0.5f));
    s->pitch = 2;
    s->volume = 0.7f;
    s->Play();
    // The first frame starts the sound; each one after it plays a frame's worth at pitch 2.
    for (int i = 0; i < 6; ++i) engine.Frame(kFrame);
    EXPECT_TRUE(s->isPlaying());
    // Six frames with the first only starting the sound leave five, each worth 2/60 s of clip:
    // 0.167 s.
    EXPECT_NEAR(s->time(), 5 * kFrame * 2, 1e-3f);
    EXPECT_FLOAT_EQ(s->volume, 0.7f);
    EXPECT_FLOAT_EQ(s->pitch, 2);
    // Now 17 frames have played, or 0.567 s of clip, which is past its 0.5 s end.
    for (int i = 0; i < 12; ++i) engine.Frame(kFrame);
    EXPECT_FALSE(s->isPlaying()) << "half a second at pitch 2 ends after a quarter second";
    s->loop = true;
    s->Play();
    // 29 played frames are worth 0.967 s of clip, so the position has wrapped and must read below
    // the clip's length.
    for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_LT(s->time(), 0.5f);
}

TEST(AudioWithoutDevice, PlayOnAwakeStartsWhenEnabledAndDisableStops) {
    Engine engine;
    GameObject* go = engine.CreateObject("Crowd");
    // Inactive while the component is added and set up, so playback cannot begin before the clip
    // is there. No frame is run in this test: starting and stopping must show as soon as the
    // object's state changes.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip.Set(Tone(440));
    s->loop = true;
    EXPECT_FALSE(s->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
}
