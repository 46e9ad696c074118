// A player's round of the game drawn at two window sizes, a wide 1280 x 720 and a small 4:3
// 800 x 600: home, every menu tab and garage shop, the quit question, a race's start, its pause
// panel, the race again after it and the results. Each picture is kept (see ScreenShots.h) to be looked at;
// the checks are what a player would notice at once: the screen came and its texts lie inside the window.
#include <gtest/gtest.h>

#include <string>

#include "frontend/GarageCategoryBar.h"
#include "frontend/MenuTabs.h"
#include "frontend/ScreenShots.h"
#include "platform/App.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"
#include "race/MotocrossUIRaceManager.h"
#include "race/SkipOpening.h"
#include "state/RiderPositions.h"
#include "state/StaticData.h"
#include "ui/MoveablePanel.h"
#include "ui/ScrollRectSnapping.h"

namespace {
template <int W, int H>
class Walkthrough : public ScreenShotTest {
protected:
    int WindowWidth() const override { return W; }
    int WindowHeight() const override { return H; }

    void RunFor(float seconds) {
        for (float t = 0; t < seconds; t += 1 / 60.0f) Frame();
    }
    std::string Name(const std::string& screen) const {
        return "walk-" + std::to_string(W) + "x" + std::to_string(H) + "-" + screen;
    }
    /// A strip's tiles run off the window's sides by design: it scrolls them in.
    static bool InStrip(const Component* c) {
        for (const Transform* t = c->transform(); t; t = t->parent())
            if (t->GetComponent<MoveablePanel>() || t->GetComponent<ScrollRectSnapping>() ||
                t->GetComponent<RectMask2D>())
                return true;
        return false;
    }
    /// Every shown text of the screen has its box inside the window.
    void ExpectTextsOnScreen(const std::string& screen) {
        for (Text* t : engine->FindObjectsOfType<Text>()) {
            if (!t->isActiveAndEnabled() || t->plainText().empty() || t->color.a < 0.05f || InStrip(t))
                continue;
            auto c = t->GetComponent<RectTransform>()->GetWorldCorners();
            const float slack = 2;
            EXPECT_TRUE(c[0].x >= -slack && c[0].y >= -slack && c[2].x <= W + slack && c[2].y <= H + slack)
                << screen << ": \"" << t->plainText() << "\" runs off the window";
        }
    }
    void ShotAndCheck(const std::string& screen) {
        Shot(Name(screen));
        ExpectTextsOnScreen(screen);
    }

    void MenuRound() {
        ASSERT_EQ(width, W);
        AppOptions plain;
        ASSERT_TRUE(App::LoadStartScene(plain));
        RunFor(0.5f);
        ShotAndCheck("home");
        ASSERT_TRUE(SceneManager::LoadSceneNow("MainMenu"));
        RunFor(0.6f);
        MenuTabs* tabs = engine->FindObjectOfType<MenuTabs>();
        ASSERT_NE(tabs, nullptr);
        for (size_t i = 0; i < tabs->tabButtons.size(); ++i) {
            tabs->Select(int(i));
            RunFor(2.5f);
            ShotAndCheck(tabs->tabButtons[i]->name);
            if (auto* bar = engine->FindObjectOfType<GarageCategoryBar>())
                for (size_t k = 1; k < bar->buttons.size(); ++k) {
                    bar->buttons[k]->Press();
                    RunFor(1.5f);
                    ShotAndCheck(tabs->tabButtons[i]->name + "-" + std::to_string(k));
                }
        }
        Input::SetKey(Key::Escape, true);
        Frame();
        Input::SetKey(Key::Escape, false);
        RunFor(0.6f);
        ShotAndCheck("quit");
    }

    void RaceRound() {
        Random::InitState(7);
        PlayerPrefs::SetInt("opponents", 3);
        PlayerPrefs::SetInt("lap", 0);
        StaticData::Instance()->isFreeRide = true;
        ASSERT_TRUE(SceneManager::LoadSceneNow("TrackValley"));
        Frame();
        if (auto* skip = engine->FindObjectOfType<SkipOpening>()) skip->Skip();
        RunFor(3);
        ShotAndCheck("race-countdown");
        RunFor(5);
        ShotAndCheck("race-riding");
        Input::SetKey(Key::Escape, true);
        Frame();
        Input::SetKey(Key::Escape, false);
        RunFor(0.6f);
        ASSERT_TRUE(MotocrossUIRaceManager::instance && MotocrossUIRaceManager::instance->IsPaused());
        ShotAndCheck("pause");
        Input::SetKey(Key::Escape, true);
        Frame();
        Input::SetKey(Key::Escape, false);
        RunFor(1);
        ASSERT_FALSE(MotocrossUIRaceManager::instance->IsPaused());
        ShotAndCheck("race-resumed");
    }

    void ResultsRound() {
        RiderPositions p;
        const struct {
            int id;
            const char* name;
        } rows[] = {{3, "Kenji"}, {0, "Player"}, {2, "Dani"}, {5, "Marta"}};
        for (const auto& r : rows) {
            p.riders.push_back(r.id);
            p.allUserInfo.push_back(RiderDetail{r.id, r.name, "03:12:481", "01:02:907", 5600, 190, true});
        }
        PlayerPrefs::SetString(RiderPositions::kPrefKey, ToJsonText(p));
        ASSERT_TRUE(SceneManager::LoadSceneNow("ResultMenu"));
        RunFor(4);
        ShotAndCheck("results");
    }
};

using Wide = Walkthrough<1280, 720>;
using Small = Walkthrough<800, 600>;
}  // namespace

TEST_F(Wide, MenusGarageAndQuit) { MenuRound(); }
TEST_F(Wide, RaceStartAndPause) { RaceRound(); }
TEST_F(Wide, Results) { ResultsRound(); }
TEST_F(Small, MenusGarageAndQuit) { MenuRound(); }
TEST_F(Small, RaceStartAndPause) { RaceRound(); }
TEST_F(Small, Results) { ResultsRound(); }
