// A program started where the installer never ran: it opens on the basic lesson's first splash page and speaks
// that page's words. No menu lies behind its pages, so they draw no Back button.
#include "tests/endtoend/EndToEndDrive.h"
#include "tests/endtoend/PhysicalDrive.h"
#include "tests/endtoend/EndToEndFixture.h"

#include "engine/core/RegistrySettings.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "platform/Headless.h"
#include "rules/Decks.h"
#include "screens/ColorSelect.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

using test::EndToEndTest;

class NoInstallValuesTest : public EndToEndTest {};

TEST_F(NoInstallValuesTest, TheProgramOpensOnTheBasicSplashPageWithItsVoice)
{
    LeaveOutInstallValues();
    const int code = RunProgram(3, [] {
        EXPECT_EQ(GetRegistrySettings()->GetInt(u"InstallType", REGISTRY_PRODUCT_KEY), 0);
        test::drive::StartListening();
        ASSERT_TRUE(RunUntil("the first splash page", [] { return Screen() == 11; }, 60));
        EXPECT_TRUE(RunUntil("its voice", [] {
            return test::drive::TimesClipSounded(u"vo_phys\\basic_splash_1a.wav") == 1;
        }, 30));
        test::SaveFrame("first-start-splash11");
        // The page stays: nothing moves on without the learner.
        for (int frame = 0; frame < 60; ++frame)
            Frame();
        EXPECT_EQ(Screen(), 11);
    });
    EXPECT_EQ(code, 0);
}

// Pixels of the Back button's blue face in its place: the page's backdrop there is grey.
int BackFacePixels()
{
    const plat::headless::Frame frame = plat::headless::LastFrame();
    const RasterRect back = GetGameDisplay()->m_CornerButtonRects[0];
    int blue = 0;
    for (int y = std::max(back.top, 0); y < std::min(back.bottom, frame.height); ++y) {
        for (int x = std::max(back.left, 0); x < std::min(back.right, frame.width); ++x) {
            const std::uint16_t p = frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                                                 static_cast<std::size_t>(x)];
            const int red = (p >> 11 & 31) * 255 / 31;
            const int bluePart = (p & 31) * 255 / 31;
            blue += bluePart > red + 30 ? 1 : 0;
        }
    }
    return blue;
}

void ClickCentre(const RasterRect& rect)
{
    EndToEndTest::Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

void ClickBack()
{
    ClickCentre(GetGameDisplay()->m_CornerButtonRects[0]);
    for (int frame = 0; frame < 5; ++frame)
        EndToEndTest::Frame();
}

void ClickNext(int page)
{
    ClickCentre(ComputeSplashRects().next);
    ASSERT_TRUE(EndToEndTest::RunUntil("page " + std::to_string(page), [page] { return EndToEndTest::Screen() == page; },
                                       30));
}

// Without the launcher the welcome page, the colours' page and the colour choice have no menu behind them: none
// draws Back, a click where it would be does nothing, and the learner goes on into the game.
TEST_F(NoInstallValuesTest, ThePagesBeforeTheFirstGameDrawNoBack)
{
    LeaveOutInstallValues();
    const int code = RunProgram(3, [] {
        ASSERT_TRUE(RunUntil("the first splash page", [] { return Screen() == 11; }, 60));
        for (const int page : {11, 12, 13}) {
            if (page != 11) {
                ASSERT_NO_FATAL_FAILURE(ClickNext(page));
            }
            Frame();
            test::SaveFrame("first-start-page" + std::to_string(page));
            EXPECT_EQ(BackFacePixels(), 0) << "page " << page << " draws Back with no menu behind it";
            ClickBack();
            EXPECT_EQ(Screen(), page);
        }
        for (const int colour : {COLOUR_GREEN, COLOUR_RED})
            ClickCentre(GetGameDisplay()->m_ColorSelectSquares[static_cast<std::size_t>(colour)]);
        EXPECT_TRUE(RunUntil("the basic game", [] { return s_GameMode == 1; }, 200));
    });
    EXPECT_EQ(code, 0);
}

// Installed, the welcome page comes from the menu: its Back is drawn and leads back there.
TEST_F(NoInstallValuesTest, InstalledTheWelcomePageDrawsBackToTheMenu)
{
    const int code = RunProgram(3, [] {
        ASSERT_TRUE(RunUntil("the menu", [] { return Screen() == 1; }, 120));
        ASSERT_TRUE(ClickWindow(u"btnBasic"));
        ASSERT_TRUE(RunUntil("the first splash page", [] { return Screen() == 11; }, 30));
        Frame();
        EXPECT_GT(BackFacePixels(), 0) << "the welcome page draws no Back";
        ClickBack();
        EXPECT_EQ(Screen(), 1);
    });
    EXPECT_EQ(code, 0);
}

} // namespace
