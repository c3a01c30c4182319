// The online lessons' opening box that shows the learner its hand, in the real frame loop with the shipped data at
// 800x600 and 1024x768: the learner (the online bot) answers the opening with the mouse, and the box leaves the hand
// it points at in sight. The frames are saved when TESSEL_SAVE_FRAMES names a folder.
#include "tests/app/AppFixture.h"
#include "tests/app/OnlineBot.h"

#include "cards/CardActor.h"
#include "cards/TableReset.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/OnlineTurnState.h"
#include "gui/OldDialog.h"
#include "lessons/HumanOnlineTurn.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/PlayerState.h"

#include <ostream>
#include <string>

namespace {

using test::Tick;

struct HandBoxCase {
    int mode;
    // The window's client, on a screen of that size or of the size after it.
    int width;
    int height;
    int screenWidth;
    int screenHeight;
};

void PrintTo(const HandBoxCase& c, std::ostream* out)
{
    *out << "mode " << c.mode << " at " << c.width << "x" << c.height << " on " << c.screenWidth << "x"
         << c.screenHeight;
}

class OnlineHandBoxLoopTest : public test::AppFixture, public ::testing::WithParamInterface<HandBoxCase> {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        UseShippedTable({"level03_u.cfg", "level04_u.cfg"}, GetParam().screenWidth, GetParam().screenHeight);
        ForgetLastGame();
    }
};

// The message window that shows the learner its hand, when it is up.
const OldDialog* HandBox()
{
    const std::u16string words = OpeningHandText(GetDeckColour(PLAYER_HUMAN), GetDeckColour(PLAYER_CPU));
    for (const OldDialog* const dialog : GetGameDisplay()->m_RegisteredMessageDialogs)
        if (!dialog->IsHidden() && dialog->GetText() == words)
            return dialog;
    return nullptr;
}

std::string Name(const RasterRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// "This is your hand": the box stands clear of every card of the hand while the learner reads it; the learner
// answers it and plays on into the game's second turn.
TEST_P(OnlineHandBoxLoopTest, TheHandsBoxLeavesTheHandInSight)
{
    const HandBoxCase c = GetParam();
    RunInside([c] {
        Tick();
        if (c.width != c.screenWidth) {
            // The learner makes the window smaller than the screen before the game begins.
            test::QueueSize(c.width, c.height, SIZE_RESTORED);
            for (int i = 0; i < 5; ++i)
                Tick();
        }
        SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
        plat::SeedRand(7);
        ResetTable(c.mode);
        Tick();
        ASSERT_EQ(s_ClientWidth, c.width);
        test::OnlineBot bot;
        bot.SetLandsOnly(true);
        for (int frame = 0; frame < 3000 && HandBox() == nullptr; ++frame) {
            bot.Step();
            Tick();
        }
        ASSERT_NE(HandBox(), nullptr) << "the hand's box never came";
        // The learner reads it while the dealt cards come to rest.
        for (int i = 0; i < 60; ++i)
            Tick();
        test::DrawFrame("online-hand-box-" + std::to_string(c.mode) + "-" + std::to_string(c.width) + "-on-" +
                        std::to_string(c.screenWidth));
        ASSERT_NE(HandBox(), nullptr);
        const RasterRect box = test::WindowRect(*HandBox());
        int cards = 0;
        for (const CardActor* const card : GetCardActors()) {
            if (card->GetOwner() != PLAYER_HUMAN || !card->IsHeld() || card->IsInLibrary())
                continue;
            ++cards;
            RasterRect r;
            GetGameDisplay()->GetCardRect(card, r, false);
            EXPECT_FALSE(test::Overlap(box, r)) << "the box " << Name(box) << " covers the card at " << Name(r);
        }
        EXPECT_EQ(cards, 7);
        EXPECT_GE(box.left, 0);
        EXPECT_GE(box.top, 0);
        EXPECT_LE(box.right, c.width);
        EXPECT_LE(box.bottom, c.height);

        for (int frame = 0; frame < 12000 && s_TurnNumber < 2; ++frame) {
            bot.Step();
            Tick();
        }
        EXPECT_GE(s_TurnNumber, 2) << "the game never reached its second turn";
    });
}

INSTANTIATE_TEST_SUITE_P(Lessons, OnlineHandBoxLoopTest,
                         ::testing::Values(HandBoxCase{4, 800, 600, 800, 600}, HandBoxCase{4, 1024, 768, 1024, 768},
                                           HandBoxCase{4, 800, 600, 1024, 768}, HandBoxCase{3, 800, 600, 1024, 768}),
                         [](const ::testing::TestParamInfo<HandBoxCase>& info) {
                             return "Mode" + std::to_string(info.param.mode) + "_" + std::to_string(info.param.width) +
                                    "On" + std::to_string(info.param.screenWidth);
                         });

} // namespace
