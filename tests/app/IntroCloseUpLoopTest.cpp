// The basic intro's close-up steps in the real frame loop with the shipped data at 800x600: the intro learner plays
// the intro up to the box that explains the close-up window and to the one that asks the learner to point at a card;
// there the learner's own mouse rests on a card of its hand. The frames are saved when TESSEL_SAVE_FRAMES names a
// folder.
#include "tests/app/AppFixture.h"
#include "tests/app/MouseGesture.h"
#include "tests/app/IntroLearner.h"

#include "cards/CardActor.h"
#include "cards/CardPicking.h"
#include "cards/CardWindows.h"
#include "cards/TableReset.h"
#include "engine/raster/Raster.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/Intro.h"
#include "gui/GUI_Manager.h"
#include "gui/Messagebox.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/PlayerState.h"
#include "screens/IntroChoice.h"
#include "screens/PhysicalIntro.h"

#include <cstdlib>
#include <string>

namespace {

using test::Tick;
using test::VisiblePoint;

class IntroCloseUpLoopTest : public test::PhysicalTableFixture {
protected:
    void SetUp() override
    {
        PhysicalTableFixture::SetUp();
        SetIntroChoice(IntroChoice::LessonIntros);
    }
};

void SaveFrame(const std::string& moment)
{
    GetRaster()->Invalidate();
    Tick();
    if (const char* const folder = std::getenv("TESSEL_SAVE_FRAMES"))
        plat::headless::SaveFrameBmp(plat::headless::LastFrame(), std::string(folder) + "/intro-closeup-" + moment + ".bmp");
}

int IntroStep()
{
    const auto* const intro = dynamic_cast<Intro_Physical*>(s_pCurrentIntro);
    return intro != nullptr ? intro->m_Step : -1;
}

// The intro learner plays on until the intro waits at the step, its gesture finished.
bool PlayIntroTo(test::IntroLearner& learner, int step)
{
    for (int frame = 0; frame < 20000; ++frame) {
        if (IntroStep() == step && !learner.Busy())
            return true;
        if (IntroStep() < 0 || IntroStep() > step)
            return false;
        learner.Step();
        Tick();
    }
    return false;
}

bool Overlap(const RasterRect& a, const RasterRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The intro's box, shown, stands clear of the close-up window it is about.
void ExpectBoxBesideCloseUp(const char* moment)
{
    SCOPED_TRACE(moment);
    const GUI_Window* box = nullptr;
    for (GUI_Window* const window : GetGameDisplay()->GetGameWindows())
        if (dynamic_cast<const Messagebox*>(window) != nullptr)
            box = window;
    ASSERT_NE(box, nullptr) << "no box";
    const RasterRect r{box->GetLeft(), box->GetTop(), box->GetRight(), box->GetBottom()};
    EXPECT_FALSE(Overlap(r, GetGameDisplay()->m_PreviewRect)) << "the box covers the close-up window";
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.right, 800);
    EXPECT_LE(r.bottom, 600);
}

// The box that explains the close-up window and the one that asks the learner to point at a card leave the window
// in view; a card of the hand the learner points at shows there.
TEST_F(IntroCloseUpLoopTest, TheCloseUpStepsLeaveTheWindowInViewAndShowThePointedCard)
{
    RunInside([] {
        Tick();
        SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
        plat::SeedRand(11);
        ResetTable(1);
        Tick();
        test::IntroLearner learner;
        // Step 26 waits on the box that explains the close-up window, 38 on the one that asks to point at a card.
        ASSERT_TRUE(PlayIntroTo(learner, 26)) << "the close-up window is never explained";
        SaveFrame("explained");
        ExpectBoxBesideCloseUp("explained");
        ASSERT_TRUE(PlayIntroTo(learner, 38)) << "the learner is never asked to point at a card";
        ExpectBoxBesideCloseUp("point at a card");

        const CardActor* pointed = nullptr;
        for (const CardActor* const card : GetCardActors())
            if (card->GetOwner() == PLAYER_HUMAN && card->IsHeld() && !card->IsInLibrary())
                pointed = card;
        ASSERT_NE(pointed, nullptr) << "no card in the hand";
        int x = 0;
        int y = 0;
        ASSERT_TRUE(VisiblePoint(pointed, x, y));
        test::MouseGesture mouse(6, 6);
        mouse.Point(x, y, 60);
        while (mouse.Step())
            Tick();
        SaveFrame("pointed");
        EXPECT_EQ(GetPreviewCopy().GetId(), pointed->GetId()) << "the close-up window shows another card";
        EXPECT_EQ(IntroStep(), 38);
    });
}

} // namespace
