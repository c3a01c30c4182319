// The menus read as the learner reads them, in the real frame loop with the shipped data: every page and box of
// the menus that tells the learner to click or press a named button shows that button.
#include "tests/app/AppFixture.h"
#include "tests/app/NamedButtons.h"

#include "engine/scene/GameDisplay.h"
#include "gamestate/GameBlock.h"

#include <string>

namespace {

using test::Tick;
using test::TickOnce;

class MenuWordsLoopTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        UseShippedTable({"level01_u.cfg", "level02_u.cfg", "level03_u.cfg", "level04_u.cfg"});
        // The menus are reached from a start by the launcher, where Back leads to the page before.
        SetSetting(u"launchmode", 1);
    }
};

// Every screen of the menus a while, each frame drawn anew: the main and lesson menus, the splash, colour and
// information pages, the explanations and the slide shows.
TEST_F(MenuWordsLoopTest, EveryMenuPageShowsTheButtonsItsWordsName)
{
    RunInside([] {
        test::NamedButtonWatch buttons;
        TickOnce();
        for (int screen = 0; screen <= 24; ++screen) {
            GetGameBlock().menuWords.fill(-1);
            GetGameDisplay()->SetScreen(screen, false);
            for (int frame = 0; frame < 20; ++frame) {
                Tick(true);
                buttons.Look();
            }
            test::DrawFrame("menu-screen-" + std::to_string(screen));
        }
        EXPECT_GT(buttons.TextsChecked(), 10u);
        for (const std::string& fault : buttons.Faults())
            ADD_FAILURE() << fault;
    });
}

} // namespace
