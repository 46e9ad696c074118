// The trophy cabinet panel as the menu scene instances it: earned trophies in colour, missing
// ones as black silhouettes, and the detail panel's open, change and close.
#include <gtest/gtest.h>

#include "frontend/TrophyManager.h"
#include "frontend/TrophyTab.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestHelpers.h"
#include "state/DataResources.h"
#include "state/StateTestFixture.h"
#include "state/StaticData.h"
#include "state/TrophyModel.h"

namespace {
// Instantiates the menu template under a test canvas for each test, steps engine frames by hand
// and clicks the spawned tiles directly. Results are read from the manager's selection and detail
// fields, the tiles' hover objects and the scale of the "Detail" child. SetUp has to fill the won
// list before the panel exists and run frames before any tile is indexed.
constexpr float kFrame = 1 / 60.0f;

class TrophyCabinet : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        // Set before the panel is instantiated, so the list is in place when the tabs are built.
        // The id 1 matches tab index 1, the one tile the tests expect unlocked.
        StaticData::Instance()->itemContainer.trophies = {1};  // the Desert trophy was won
        GameObject* canvas = uitest::MakeCanvas();
        GameObject* panel = Instantiate(Resources::LoadTemplate("menus/Trophies"), canvas->transform());
        ASSERT_NE(panel, nullptr);
        cabinet = panel->GetComponent<TrophyManager>();
        ASSERT_NE(cabinet, nullptr);
        // About 36 frames, by the end of which one tab per trophy must exist. A failed ASSERT in
        // SetUp skips the test body, so Tile() is not reached with missing tabs.
        Run(0.6f);
        ASSERT_EQ(cabinet->spawnedTabs.size(), DataResources::Instance()->trophies.size());
        detail = panel->transform()->Find("Detail");
        ASSERT_NE(detail, nullptr);
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) engine->Frame(kFrame);
    }
    TrophyTab* Tile(int i) const { return cabinet->spawnedTabs[size_t(i)].get(); }
    // The tests tell open from closed by scale: near 1 is open, below 0.01 is closed.
    float DetailScale() const { return detail->localScale().x; }
    bool Hovered(int i) const { return Tile(i)->hover->activeSelf(); }

    TrophyManager* cabinet = nullptr;
    Transform* detail = nullptr;
};

TEST_F(TrophyCabinet, EarnedTrophiesShowInColourAndMissingOnesAsSilhouettes) {
    for (size_t i = 0; i < cabinet->spawnedTabs.size(); ++i) {
        SCOPED_TRACE(i);
        const TrophyTab* tab = Tile(int(i));
        EXPECT_EQ(tab->trophyImage->color, i == 1 ? Color::white() : Color::black());
        EXPECT_EQ(tab->model->isLocked, i != 1);
        ASSERT_TRUE(tab->trophyImage->sprite);
        EXPECT_EQ(tab->trophyImage->sprite->path, tab->model->iconPath);
        EXPECT_FALSE(Hovered(int(i)));
    }
}

TEST_F(TrophyCabinet, ClickingOpensChangesAndClosesTheDetailPanel) {
    EXPECT_LT(DetailScale(), 0.01f);
    Tile(0)->Click();  // missing: its clue shows
    Run(0.5f);
    EXPECT_TRUE(cabinet->animated);
    EXPECT_NEAR(DetailScale(), 1, 1e-3);
    EXPECT_TRUE(Hovered(0));
    EXPECT_EQ(cabinet->trophyName->text, "Valley");
    EXPECT_TRUE(cabinet->trophyClue->gameObject()->activeSelf());
    EXPECT_EQ(cabinet->trophyClue->text, Tile(0)->model->clue);
    EXPECT_EQ(cabinet->trophyImage->color, Color::black());

    Tile(1)->Click();  // another, earned: content changes, the panel does not replay its opening
    // Two frames are about 0.03 s, against the 0.5 s allowed for opening, so a panel that started
    // again from zero would still be far from full scale here.
    engine->Frame(kFrame);
    engine->Frame(kFrame);
    EXPECT_NEAR(DetailScale(), 1, 1e-3);
    EXPECT_EQ(cabinet->trophyName->text, "Desert");
    EXPECT_FALSE(cabinet->trophyClue->gameObject()->activeSelf());
    EXPECT_EQ(cabinet->trophyImage->color, Color::white());
    EXPECT_FALSE(Hovered(0));
    EXPECT_TRUE(Hovered(1));

    Tile(1)->Click();  // the same again: closes
    Run(0.5f);
    EXPECT_FALSE(cabinet->animated);
    EXPECT_EQ(cabinet->selectedModel.get(), nullptr);
    EXPECT_LT(DetailScale(), 0.01f);
    EXPECT_FALSE(Hovered(1));
}

TEST_F(TrophyCabinet, ShowingThePanelAgainStartsWithNothingSelected) {
    Tile(2)->Click();
    Run(0.3f);
    cabinet->gameObject()->SetActive(false);
    // No frame runs between this and the checks, so the selection has to be cleared within the two
    // SetActive calls themselves.
    cabinet->gameObject()->SetActive(true);
    EXPECT_FALSE(cabinet->animated);
    EXPECT_EQ(cabinet->selectedModel.get(), nullptr);
    EXPECT_FALSE(Hovered(2));
}
}  // namespace
