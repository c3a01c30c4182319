// The basic intro's boxes that send the learner to a place of the table, in the real frame loop with the shipped data
// at 800x600 and 1024x768: the intro learner plays the intro with the mouse, and each such box stands clear of the
// place it names while it is up. The frames are saved when TESSEL_SAVE_FRAMES names a folder.
#include "tests/app/AppFixture.h"
#include "tests/app/IntroLearner.h"

#include "cards/CardActor.h"
#include "cards/TableReset.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/Intro.h"
#include "gui/Messagebox.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/PlayerState.h"
#include "screens/PhysicalIntro.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

using test::Tick;

struct ScreenSize {
    int width;
    int height;
};

void PrintTo(const ScreenSize& size, std::ostream* out)
{
    *out << size.width << "x" << size.height;
}

class IntroBoxPlaceLoopTest : public test::AppFixture, public ::testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        UseShippedTable({"level01_u.cfg", "level02_u.cfg"}, GetParam().width, GetParam().height);
        SetIntroChoice(IntroChoice::LessonIntros);
    }
};

Intro_Physical* Intro()
{
    return dynamic_cast<Intro_Physical*>(s_pCurrentIntro);
}

int IntroStep()
{
    return Intro() != nullptr ? Intro()->m_Step : -1;
}

// The intro learner plays on until the intro waits at the step with its box up.
bool PlayIntroTo(test::IntroLearner& learner, int step)
{
    for (int frame = 0; frame < 20000; ++frame) {
        if (IntroStep() == step && GetGameDisplay()->IsWindowRegistered(Intro()->m_pBox))
            return true;
        if (IntroStep() < 0 || IntroStep() > step)
            return false;
        learner.Step();
        Tick();
    }
    return false;
}

std::string Name(const RasterRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

std::vector<RasterRect> QuitButton()
{
    const GUI_Window* const quit = GetGameDisplay()->m_QuitButton;
    return quit != nullptr ? std::vector<RasterRect>{test::WindowRect(*quit)} : std::vector<RasterRect>{};
}

// A box of the intro and the places it must leave in sight: what it sends the learner to, and the Quit button.
struct BoxMoment {
    int step;
    const char* words;
    std::vector<RasterRect> (*places)();
};

const BoxMoment MOMENTS[] = {
    {15, "click your play mat",
     [] {
         RasterRect mat;
         GetGameDisplay()->GetPlayAreaRect(mat);
         std::vector<RasterRect> places = QuitButton();
         places.push_back(mat);
         return places;
     }},
    {24, "steps and phases",
     [] {
         std::vector<RasterRect> places = QuitButton();
         places.push_back(GetGameDisplay()->m_PhaseBackground);
         return places;
     }},
};

// The box that asks the learner to click its mat, and the one that explains the steps and phases the Phases bar
// will show, leave the mat, the bar's place and the Quit button in sight; the intro goes on into the first turn.
TEST_P(IntroBoxPlaceLoopTest, TheBoxesThatSendTheLearnerToAPlaceLeaveItInSight)
{
    const ScreenSize size = GetParam();
    RunInside([size] {
        Tick();
        SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
        plat::SeedRand(11);
        ResetTable(1);
        Tick();
        ASSERT_EQ(s_ClientWidth, size.width);
        test::IntroLearner learner;
        for (const BoxMoment& moment : MOMENTS) {
            SCOPED_TRACE(moment.words);
            ASSERT_TRUE(PlayIntroTo(learner, moment.step)) << "the box never came";
            // The box stays where it was put while the learner reads it.
            for (int i = 0; i < 3; ++i)
                Tick();
            test::DrawFrame("intro-box-" + std::to_string(size.width) + "-step" + std::to_string(moment.step));
            const RasterRect box = test::WindowRect(*Intro()->m_pBox);
            EXPECT_GE(box.left, 0);
            EXPECT_GE(box.top, 0);
            EXPECT_LE(box.right, size.width);
            EXPECT_LE(box.bottom, size.height);
            for (const RasterRect& place : moment.places())
                EXPECT_FALSE(test::Overlap(box, place)) << "the box " << Name(box) << " covers " << Name(place);
        }
        for (int frame = 0; frame < 20000 && s_pCurrentIntro != nullptr; ++frame) {
            learner.Step();
            Tick();
        }
        EXPECT_EQ(s_pCurrentIntro, nullptr) << "the intro never ended";
        EXPECT_TRUE(IsIntroFinished());
        int hand = 0;
        for (const CardActor* const card : GetCardActors())
            hand += card->GetOwner() == PLAYER_HUMAN && card->IsHeld() && !card->IsInLibrary() ? 1 : 0;
        EXPECT_EQ(hand, 7);
    });
}

INSTANTIATE_TEST_SUITE_P(Screens, IntroBoxPlaceLoopTest, ::testing::Values(ScreenSize{800, 600}, ScreenSize{1024, 768}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace
