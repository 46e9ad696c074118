/*
 * Checks the path from a pressed button to the bike: on-screen buttons ramp an Input axis, Boost
 * turns its button's press into fuel use, and the stored "controller" preference picks the layout
 * and who rides. Most tests step the engine at 60 frames a second and compare axis values frame by
 * frame, so the expected numbers are frame counts against ramp times. The preference has to be
 * stored before a button or rider is created, or a layout switched on, because the tests expect it
 * to have taken effect by then.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "bike/Boost.h"
#include "bike/ControllerManager.h"
#include "bike/DpadAxis.h"
#include "bike/DpadAxisLerp.h"
#include "bike/MotocrossController.h"
#include "helpers/TestTrack.h"
#include "helpers/TestWorld.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "race/MotocrossUIRaceManager.h"
#include "race/MotocrossUserInfo.h"
#include "routing/MotocrossAIController.h"
#include "state/StaticData.h"

namespace {
constexpr float kFrame = 1 / 60.0f;

// Ground for the button and scheme tests; it resets the static dValue, which would otherwise carry
// a boost request into the next test.
struct Schemes : WorldTest {
    ~Schemes() override {
        StaticData::dValue = 0;
        Resources::Clear();
    }
    // Keeps the object inactive until the axis and multiplier are set, so that whatever runs on
    // activation already sees them.
    template <class T>
    T* Make(const std::string& axis, float multiplier) {
        GameObject* go = GameObject::Create(axis + "Button");
        go->SetActive(false);
        T* b = go->AddComponent<T>();
        b->AxisName = axis;
        b->AxisMultiplier = multiplier;
        go->SetActive(true);
        return b;
    }
    /// Axis values after each of `frames` frames.
    std::vector<float> Record(const std::string& axis, int frames) {
        // Entry i is the value after i + 1 frames: entry 20 comes 21 frames, or 0.35 s, after the
        // start, just past a ramp of 1/3 s.
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            engine.Frame(kFrame);
            out.push_back(Input::GetAxis(axis));
        }
        return out;
    }
};
}  // namespace

TEST_F(Schemes, APositiveAxisButtonRampsUpOverAThirdOfASecondAndDropsAtOnce) {
    auto* button = Make<DpadAxis>("Torque", 1);
    Frames(5);
    EXPECT_FLOAT_EQ(Input::GetAxis("Torque"), 0);
    button->Hold(true);
    std::vector<float> held = Record("Torque", 24);
    // Five frames are 0.083 s, a quarter of the ramp, so an even climb stands near 0.25 here.
    EXPECT_LT(held[4], 0.35f);  // still on its way after 5 frames
    for (size_t i = 1; i < held.size(); ++i) EXPECT_GE(held[i], held[i - 1]);
    EXPECT_FLOAT_EQ(held[20], 1);  // 1/3 s and a frame
    button->Hold(false);
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Torque"), 0);  // at once
    button->Hold(true);  // pressed again at once: it climbs from where the ramp stands
    Frames(1);
    EXPECT_LT(Input::GetAxis("Torque"), 1);
}

TEST_F(Schemes, ANegativeAxisButtonMovesTowardItsValueAndBackEachOverAThirdOfASecond) {
    auto* left = Make<DpadAxis>("Horizontal", -1);
    Frames(3);
    left->Hold(true);  // the very first press ramps too
    std::vector<float> held = Record("Horizontal", 24);
    // One frame is a twentieth of the ramp, about -0.05; a button that jumped straight to its
    // value would read -1.
    EXPECT_GT(held[0], -0.2f);
    EXPECT_GT(held[9], -0.8f);
    for (size_t i = 1; i < held.size(); ++i) EXPECT_LE(held[i], held[i - 1]);
    EXPECT_FLOAT_EQ(held[21], -1);
    left->Hold(false);
    std::vector<float> released = Record("Horizontal", 24);
    EXPECT_LT(released[0], -0.8f);  // no jump back
    for (size_t i = 1; i < released.size(); ++i) EXPECT_GE(released[i], released[i - 1]);
    EXPECT_NEAR(released[21], 0, 1e-5f);
    left->Hold(true);
    std::vector<float> again = Record("Horizontal", 24);
    EXPECT_GT(again[0], -0.2f);
    EXPECT_FLOAT_EQ(again[21], -1);
}

TEST_F(Schemes, ASmoothedButtonFollowsThePressAndAnAutoThrottleHoldsItself) {
    auto* gas = Make<DpadAxisLerp>("Torque", 1);
    EXPECT_FALSE(gas->isAuto);
    gas->Hold(true);
    std::vector<float> held = Record("Torque", 21);
    // Ten frames are half of the 20-frame ramp, hence 0.5; the release below mirrors it on the way
    // down.
    EXPECT_NEAR(held[9], 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(held[20], 1);
    gas->Hold(false);
    std::vector<float> released = Record("Torque", 21);
    EXPECT_NEAR(released[9], 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(released[20], 0);
    // Removes the first button, so that it cannot write to the same Torque axis as the automatic
    // one made next.
    Destroy(gas->gameObject());

    PlayerPrefs::SetInt("controller", 4);
    auto* automatic = Make<DpadAxisLerp>("Torque", 1);
    auto* brake = Make<DpadAxisLerp>("Brake", 1);
    EXPECT_TRUE(automatic->isAuto);
    // Same class and same preference, but only the throttle holds itself; an automatic brake would
    // fight it.
    EXPECT_FALSE(brake->isAuto);
    // Nobody calls Hold here, so the full throttle can only come from isAuto.
    Frames(21);
    EXPECT_FLOAT_EQ(Input::GetAxis("Torque"), 1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Brake"), 0);
}

namespace {
// A boost button wired to its gauge, with a player whose IsStarted flag each test sets as it
// needs.
struct BoostButton : Schemes {
    DpadAxisLerp* dpad = nullptr;
    Boost* boost = nullptr;
    Image* gauge = nullptr;
    MotocrossUserInfo* player = nullptr;
    void SetUp() override {
        GameObject* hud = GameObject::Create("HUD");
        auto* manager = hud->AddComponent<MotocrossUIRaceManager>();
        player = GameObject::Create("Player")->AddComponent<MotocrossUserInfo>();
        manager->playerInfo = player;
        dpad = Make<DpadAxisLerp>("", 1);
        // The button takes its press from this input axis, so the tests work it through Input and
        // not through Hold on the button.
        dpad->holdAxis = "BoostButton";
        GameObject* go = GameObject::Create("Boost");
        // Inactive until the button and gauge are assigned, as in Make.
        go->SetActive(false);
        boost = go->AddComponent<Boost>();
        gauge = go->AddComponent<Image>();
        boost->dpad = dpad;
        boost->fuelImage = gauge;
        go->SetActive(true);
    }
    void Hold(bool on) { Input::SetAxisSource("BoostButton", "keyboard", on ? 1.0f : 0.0f); }
    // Rounds to the nearest frame, since a float quotient just below a whole number would lose a
    // frame if cut off: 1.3 s is 78 frames.
    void Seconds(float s) { Frames(int(std::lround(s / kFrame))); }
};
}  // namespace

TEST_F(BoostButton, BeforeTheStartAPressUsesNoFuelButIsReported) {
    Hold(true);
    Seconds(1);
    EXPECT_FLOAT_EQ(boost->fuel, 1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Boost"), 0);
    // A second is well past the ramp, so the press stands at its full value even though the Boost
    // axis stays at 0.
    EXPECT_FLOAT_EQ(StaticData::dValue, 1);
    EXPECT_FALSE(boost->started);
}

TEST_F(BoostButton, BoostingUsesFuelRunsOutAndRefillsOnlyASecondAfterRelease) {
    player->IsStarted = true;
    Hold(true);
    Seconds(1);
    EXPECT_TRUE(boost->started);
    EXPECT_FLOAT_EQ(Input::GetAxis("Boost"), 1);
    const float afterOne = boost->fuel;
    // Fuel burns at 0.3 a second, which leaves about 0.7; the tolerance of 0.02 is worth four
    // frames of burning.
    EXPECT_NEAR(afterOne, 1 - 0.3f, 0.02f);
    EXPECT_FLOAT_EQ(gauge->fillAmount, boost->fuel);
    // The remaining 0.7 lasts about 2.3 s, so 3 s are enough to empty it.
    Seconds(3);
    EXPECT_FLOAT_EQ(boost->fuel, 0);  // run out while still held
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Boost"), 0);  // the axis fell back with the button held
    EXPECT_FLOAT_EQ(StaticData::dValue, 0);

    // The press value takes 1/3 s to fall to 0; the fuel comes back a second after that.
    Hold(false);
    // Just short of the 1.33 s that the fall and the wait take together, so no fuel may have
    // returned yet.
    Seconds(1.3f);
    EXPECT_FLOAT_EQ(boost->fuel, 0);
    Seconds(0.7f);
    // Two seconds after release, 0.67 s of refilling at 0.4 a second give about 0.27.
    EXPECT_NEAR(boost->fuel, 0.4f * (2 - 1 - 1 / 3.0f), 0.02f);
    // Three more seconds would add 1.2, so this also checks that the fuel stops at 1.
    Seconds(3);
    EXPECT_FLOAT_EQ(boost->fuel, 1);
    EXPECT_FLOAT_EQ(gauge->fillAmount, 1);
}

TEST_F(BoostButton, AHiddenButtonStopsAskingForBoost) {
    player->IsStarted = true;
    Hold(true);
    Seconds(0.5f);
    ASSERT_GT(StaticData::dValue, 0.5f);
    boost->gameObject()->SetActive(false);
    // No frame runs between hiding the button and these checks, so the reset has to happen on
    // deactivation itself and not in a later update.
    EXPECT_FLOAT_EQ(StaticData::dValue, 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Boost"), 0);
}

TEST_F(Schemes, TheSchemeControlsShowAndFreeRideAlwaysShowsSchemeTwo) {
    GameObject* state = GameObject::Create("State");
    auto* data = state->AddComponent<StaticData>();
    GameObject* hud = GameObject::Create("Controls");
    hud->SetActive(false);
    auto* manager = hud->AddComponent<ControllerManager>();
    for (int i = 0; i < 4; ++i) {
        GameObject* layout = GameObject::Create("Scheme" + std::to_string(i));
        layout->transform()->SetParent(hud->transform());
        manager->controllers.emplace_back(layout);
    }
    LogCapture log;
    // Switches the controls off and on so that the scheme is chosen afresh, then returns the index
    // of the one active layout; several active ones give a negative count, such as -2 for two.
    auto shown = [&] {
        hud->SetActive(false);
        hud->SetActive(true);
        int only = -1, count = 0;
        for (int i = 0; i < 4; ++i)
            if (manager->controllers[size_t(i)]->activeSelf()) only = i, ++count;
        return count == 1 ? only : -count;
    };
    // With nothing stored, or a number beyond the four layouts, scheme 3 is shown; free ride gives
    // 2 whatever is stored.
    struct Case {
        bool freeRide;
        int stored;  // -1: nothing stored
        int shown;
    } cases[] = {{false, -1, 3}, {false, 0, 0}, {false, 1, 1}, {false, 3, 3},
                 {true, 0, 2},   {true, 3, 2},  {true, -1, 2}, {false, 7, 3}};
    for (const Case& k : cases) {
        data->isFreeRide = k.freeRide;
        if (k.stored < 0)
            PlayerPrefs::DeleteKey("controller");
        else
            PlayerPrefs::SetInt("controller", k.stored);
        EXPECT_EQ(shown(), k.shown) << k.freeRide << " " << k.stored;
    }
    EXPECT_TRUE(log.Contains("control scheme 7 does not exist; using 3"));
}

TEST_F(Schemes, WithNoStoredSchemeThePlayerRidesFullyByHand) {
    TestTrack track = TestTrack::Build();
    PlayerPrefs::DeleteKey("controller");
    GameObject* go = SpawnRider(track, "bikes/Rider0", 0);
    auto* bike = go->GetComponent<MotocrossController>();
    Frames(1);
    // The fallback index matches the layout shown when nothing is stored, so the controls on
    // screen and the bike agree.
    EXPECT_EQ(bike->ControllerIndex(), 3);
    EXPECT_FALSE(bike->IsManual);
    EXPECT_FALSE(go->GetComponent<MotocrossAIController>()->enabled());
}

TEST_F(Schemes, UnderSchemeOneThePlayersThrottleAndBrakeReplaceTheComputersEveryFrame) {
    TestTrack track = TestTrack::Build();
    PlayerPrefs::SetInt("controller", 1);
    GameObject* go = SpawnRider(track, "bikes/Rider0", 0);
    auto* bike = go->GetComponent<MotocrossController>();
    auto* ai = go->GetComponent<MotocrossAIController>();
    Frames(30);
    bike->StartRace();
    Frames(30);
    ASSERT_TRUE(bike->isStarted);
    ASSERT_TRUE(ai->enabled());
    Input::SetAxis("Torque", 0.6f);
    // The computer's controller stays enabled, so the values are compared after every frame: a
    // single one in which its own throttle or brake got through would fail. The axes are set
    // directly, with no button ramp, so they must match from the first frame.
    for (int f = 0; f < 90; ++f) {
        engine.Frame(kFrame);
        EXPECT_FLOAT_EQ(bike->Torque(), 0.6f);
        EXPECT_FLOAT_EQ(bike->Brake(), 0);
    }
    EXPECT_GT(bike->currentSpeed, 5);
    Input::SetAxis("Torque", 0);
    Input::SetAxis("Brake", 1);
    Input::SetAxis("Horizontal", -1);  // read but not applied: the computer steers
    for (int f = 0; f < 30; ++f) {
        engine.Frame(kFrame);
        EXPECT_FLOAT_EQ(bike->Torque(), 0);
        EXPECT_FLOAT_EQ(bike->Brake(), 1);
    }
    // The steer axis is held at exactly -1, so a different request shows that it was not passed
    // on.
    EXPECT_NE(bike->SteerRequest(), -1);
}
