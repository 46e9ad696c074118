// Arrow keys walking laid-out buttons as they look on screen: rows of different lengths, a wide bar,
// columns set off from each other. Each case starts the selection on one button, pushes one key
// through the event system and checks where the selection went.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiTestHelpers.h"

using namespace uitest;

namespace {
struct Placed {
    std::string name;
    Vector2 at, size;
};

struct Step {
    std::string from;
    Key key;
    std::string to;  // `from` itself when nothing lies that way
};

class SelectableNavigation : public UiWorldTest {
protected:
    void Lay(const std::vector<Placed>& layout) {
        for (const Placed& p : layout)
            buttons[p.name] = MakeImage(canvas, p.name, p.at, p.size)->gameObject()->AddComponent<Button>();
    }
    std::string After(const Step& step) {
        EventSystem& es = *EventSystem::current();
        es.SetSelectedGameObject(buttons.at(step.from)->gameObject());
        PressKey(step.key);
        GameObject* now = es.currentSelectedGameObject();
        return now ? now->name : "(none)";
    }
    void Walk(const std::vector<Step>& steps) {
        for (const Step& s : steps) EXPECT_EQ(After(s), s.to) << "from " << s.from << " key " << int(s.key);
    }
    std::map<std::string, Button*> buttons;
};

// Six options over two, a wide bar under the pair, a button under the bar's left end and one far
// below its middle: the shape of a settings screen.
std::vector<Placed> ShortRowUnderLongRow() {
    std::vector<Placed> layout;
    for (int i = 0; i < 6; ++i) layout.push_back({"L" + std::to_string(i), {-400.0f + i * 160, 250}, {150, 54}});
    layout.push_back({"S0", {-400, 182}, {150, 54}});
    layout.push_back({"S1", {-240, 182}, {150, 54}});
    layout.push_back({"Bar", {-165, 100}, {620, 30}});
    layout.push_back({"Near", {-420, 40}, {150, 54}});
    layout.push_back({"Low", {-165, -200}, {150, 54}});
    return layout;
}
}  // namespace

TEST_F(SelectableNavigation, DownFromAnyOptionOfALongRowLandsOnTheShortRowUnderIt) {
    Lay(ShortRowUnderLongRow());
    Walk({{"L0", Key::Down, "S0"},
          {"L1", Key::Down, "S1"},
          {"L2", Key::Down, "S1"},
          {"L3", Key::Down, "S1"},
          {"L4", Key::Down, "S1"},
          {"L5", Key::Down, "S1"},  // not the bar, whose middle is nearer
          {"S0", Key::Up, "L0"},
          {"S1", Key::Up, "L1"},
          {"S0", Key::Down, "Bar"},
          {"S1", Key::Down, "Bar"},
          {"Bar", Key::Up, "S1"}});  // both sit over the bar: the one nearer its middle
}

TEST_F(SelectableNavigation, RowsComeOneAfterTheOtherWhateverLiesStraightBelowTheMiddle) {
    Lay(ShortRowUnderLongRow());
    Walk({{"Bar", Key::Down, "Near"},  // under the bar's end, before the button under its middle
          {"Near", Key::Down, "Low"},
          {"Low", Key::Up, "Near"},  // a row of its own between it and the bar
          {"Near", Key::Up, "Bar"},
          {"L5", Key::Up, "L5"}});  // nothing above
}

TEST_F(SelectableNavigation, LeftAndRightStayInTheRowAndStopAtItsEnds) {
    Lay(ShortRowUnderLongRow());
    Walk({{"L0", Key::Right, "L1"},
          {"L4", Key::Right, "L5"},
          {"L5", Key::Left, "L4"},
          {"S0", Key::Right, "S1"},
          {"S1", Key::Left, "S0"},
          {"L0", Key::Left, "L0"}});
}

TEST_F(SelectableNavigation, OffsetColumnsAreWalkedDownTheirOwnColumn) {
    // The right-hand column starts half a row lower and is narrower.
    Lay({{"A0", {-300, 300}, {300, 80}},
         {"A1", {-300, 190}, {300, 80}},
         {"A2", {-300, 80}, {300, 80}},
         {"B0", {100, 250}, {200, 80}},
         {"B1", {100, 140}, {200, 80}}});
    Walk({{"A0", Key::Down, "A1"},
          {"A1", Key::Down, "A2"},
          {"A2", Key::Up, "A1"},
          {"B0", Key::Down, "B1"},
          {"B1", Key::Up, "B0"},
          {"A0", Key::Right, "B0"},
          {"A1", Key::Right, "B1"},  // level with both: the one nearer its middle
          {"B1", Key::Left, "A1"},
          {"B1", Key::Down, "A2"}});  // the column's end: on to the next row down
}

TEST_F(SelectableNavigation, DisabledAndCoveredControlsArePassedOver) {
    Lay(ShortRowUnderLongRow());
    buttons.at("S1")->interactable = false;
    Walk({{"L1", Key::Down, "S0"}, {"L3", Key::Down, "S0"}});
    MakeImage(canvas, "cover", {-400, 182}, {170, 70});  // a panel over S0
    Walk({{"L0", Key::Down, "Bar"}});
}
