// The advanced physical lesson's first words as a learner meets them: its splash page and colour page ask for
// the two colours the game is built from, and a life above 20 is explained as the track does it, counting on
// from 1. The frames are saved when TESSEL_SAVE_FRAMES names a folder.
#include "tests/endtoend/EndToEndFixture.h"
#include "tests/endtoend/PhysicalDrive.h"

#include "cards/LifeToken.h"
#include "engine/core/StringTable.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/GameBlock.h"
#include "gamestate/Intro.h"
#include "engine/scene/FrameState.h"
#include "rules/Decks.h"
#include "gui/Messagebox.h"
#include "platform/Platform.h"
#include "rules/PlayerState.h"
#include "screens/ColorSelect.h"

#include <gtest/gtest.h>

namespace {

using test::EndToEndTest;

constexpr std::uint32_t SEED = 7;

class AdvancedLessonWordsTest : public EndToEndTest {
protected:
    void SetUp() override
    {
        EndToEndTest::SetUp();
        test::StartMaximisedWithConsole();
    }
};

bool Has(const std::u16string& text, std::u16string_view words)
{
    return text.find(words) != std::u16string::npos;
}

void ChooseTwoColoursForTheAdvancedLesson()
{
    ASSERT_TRUE(EndToEndTest::RunUntil("the home screen", [] { return EndToEndTest::Screen() == 1; }, 120));
    ASSERT_TRUE(EndToEndTest::ClickWindow(u"btnAdvanced"));
    ASSERT_TRUE(EndToEndTest::RunUntil("the first splash page", [] { return EndToEndTest::Screen() == 14; }, 30));
    test::ClickRect(ComputeSplashRects().next);
    ASSERT_TRUE(EndToEndTest::RunUntil("the colours splash page", [] { return EndToEndTest::Screen() == 15; }, 30));
    test::SaveFrame("words-01-advanced-splash15");
    test::ClickRect(ComputeSplashRects().next);
    ASSERT_TRUE(EndToEndTest::RunUntil("the colour page", [] { return EndToEndTest::Screen() == 16; }, 30));
    test::SaveFrame("words-02-advanced-colours");
    // The page's heading and the splash page ask for as many colours as the game takes: two.
    const FormattedText* const heading = GetFormattedText(u"FMT_COLOR_SELECT_ADV");
    ASSERT_NE(heading, nullptr);
    std::u16string headingWords;
    for (const FormattedSegment* s = heading->m_pFirst.get(); s != nullptr; s = s->m_pNext.get())
        headingWords += s->m_Text;
    EXPECT_TRUE(Has(headingWords, u"two colors")) << plat::ToUtf8(headingWords);
    test::ClickRect(GetGameDisplay()->m_ColorSelectSquares[COLOUR_RED]);
    test::ClickRect(GetGameDisplay()->m_ColorSelectSquares[COLOUR_GREEN]);
    ASSERT_TRUE(EndToEndTest::RunUntil("the advanced game", [] { return s_GameMode == 2; }, 120))
        << "the second colour starts the game";
}

TEST_F(AdvancedLessonWordsTest, TheColourPagesAskForTwoAndLifeAbove20CountsOnFromOne)
{
    const int code = RunProgram(SEED, [] {
        ASSERT_NO_FATAL_FAILURE(ChooseTwoColoursForTheAdvancedLesson());
        test::TypeConsoleCommand(u"skipintro");
        ASSERT_TRUE(EndToEndTest::RunUntil("the intro's end", [] { return s_pCurrentIntro == nullptr; }, 400));
        test::TypeConsoleCommand(u"skipintro");
        ASSERT_TRUE(EndToEndTest::RunUntil("the life token settled", [] { return IsLifeTokenReady(); }, 400));
        // 25 life: the token goes to the cell of 5, and the box says why.
        test::TypeConsoleCommand(u"setlife 25");
        const LifeToken* const token = GetLifeToken(PLAYER_HUMAN);
        ASSERT_NE(token, nullptr);
        ASSERT_TRUE(EndToEndTest::RunUntil("the life box", [token] { return token->IsBoxShown(); }, 200));
        test::SaveFrame("words-03-life-25");
        EXPECT_EQ(token->boxKey, u"PHYS_GainingLife_Above20");
        const std::u16string& text = token->box->GetText();
        EXPECT_TRUE(Has(text, u"starts again at 1")) << plat::ToUtf8(text);
        EXPECT_TRUE(Has(text, u"from 20 to 5")) << plat::ToUtf8(text);
        EXPECT_FALSE(Has(text, u"only goes to 20")) << plat::ToUtf8(text);
    });
    EXPECT_EQ(code, 0);
}

} // namespace
