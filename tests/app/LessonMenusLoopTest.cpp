// The way into a lesson game and out of it, by the mouse in the real frame loop with the shipped data: each colour
// page says what to choose, and Quit answered Yes leaves the game for the menu of its own lesson.
#include "tests/app/AppFixture.h"
#include "tests/app/MouseGesture.h"

#include "cards/PhysQuitButton.h"
#include "cards/TableReset.h"
#include "engine/raster/Raster.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/GameBlock.h"
#include "gui/Messagebox.h"
#include "gui/OldButton.h"
#include "gui/OldDialog.h"
#include "gui/QuitButton.h"
#include "platform/Headless.h"
#include "rules/Decks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace {

using test::Tick;
using test::TickOnce;

class LessonMenusLoopTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        UseShippedTable({"level01_u.cfg", "level02_u.cfg", "level03_u.cfg", "level04_u.cfg"});
    }
};

struct ColourPage {
    int page;
    int mode;
    int menu;
};
constexpr ColourPage COLOUR_PAGES[] = {{13, 1, 1}, {16, 2, 1}, {7, 3, 2}, {10, 4, 2}};

// The words the last drawn frame wrote, one after the other.
std::u16string FrameWords()
{
    return std::u16string(GetRaster()->GetQueuedText());
}

// The mean of each channel of a 5-6-5 rectangle.
std::array<double, 3> MeanColour(const test::Frame& frame, const RasterRect& r)
{
    std::array<double, 3> sum{};
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            const std::uint16_t p = test::PixelAt(frame, x, y);
            sum[0] += (p >> 11) & 31;
            sum[1] += (p >> 5) & 63;
            sum[2] += p & 31;
            ++count;
        }
    }
    for (double& channel : sum)
        channel /= std::max(count, 1);
    return sum;
}

// A strip above or below the frame's border reads as the border's outer edge, not as a dark band across the page.
void ExpectStripsMatchTheirBorders(const test::Frame& frame)
{
    const GameDisplay& display = *GetGameDisplay();
    const struct {
        int strip;
        int border;
        bool outerRowOnTop;
    } pairs[] = {{36, 38, true}, {37, 41, false}};
    for (const auto& p : pairs) {
        const RasterRect strip = display.GetZoneRectByIndex(p.strip);
        const RasterRect border = display.GetZoneRectByIndex(p.border);
        if (strip.bottom <= strip.top || border.bottom <= border.top)
            continue;
        const int row = p.outerRowOnTop ? border.top : border.bottom - 1;
        const auto a = MeanColour(frame, strip);
        const auto b = MeanColour(frame, RasterRect{border.left, row, border.right, row + 1});
        EXPECT_NEAR(a[0], b[0], 2.0) << "strip " << p.strip << " stands apart from its border";
        EXPECT_NEAR(a[1], b[1], 4.0) << "strip " << p.strip << " stands apart from its border";
        EXPECT_NEAR(a[2], b[2], 2.0) << "strip " << p.strip << " stands apart from its border";
    }
}

// The learner picks two colours on the page shown; the game starts.
void PickTwoColours(int mode)
{
    for (const int colour : {COLOUR_GREEN, COLOUR_RED}) {
        const RasterRect& square = GetGameDisplay()->m_ColorSelectSquares[static_cast<std::size_t>(colour)];
        test::Click((square.left + square.right) / 2, (square.top + square.bottom) / 2, 2);
    }
    ASSERT_TRUE(test::TickUntil([mode] { return s_GameMode == mode; }, 200)) << "mode " << mode << " never began";
    Tick();
    Tick();
}

// Quit from the game's own button, answered Yes: the physical table's button and box, the online client's corner
// button and its two-part message window.
void QuitWithYes(int mode)
{
    GameDisplay& display = *GetGameDisplay();
    if (mode <= 2) {
        ASSERT_TRUE(test::ClickCentre(GetPhysQuitButton()));
        const Messagebox* const box = GetQuitWarningBox();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(test::ClickCentre(box->GetButton(0)));
        return;
    }
    const RasterRect quit = display.m_CornerButtonRects[4];
    test::Click((quit.left + quit.right) / 2, (quit.top + quit.bottom) / 2, 3);
    ASSERT_TRUE(display.m_bQuitPromptOpen);
    const OldDialog* const warning = display.GetMessageDialog(2);
    ASSERT_NE(warning, nullptr);
    const OldButton* const yesNo = warning->GetButtonA();
    ASSERT_NE(yesNo, nullptr);
    test::Click(yesNo->GetLeft() + (yesNo->GetRight() - yesNo->GetLeft()) / 4, (yesNo->GetTop() + yesNo->GetBottom()) / 2);
}

TEST_F(LessonMenusLoopTest, EachColourPageAsksForTwoColoursAndQuitLeadsToItsLessonsMenu)
{
    for (const ColourPage& c : COLOUR_PAGES) {
        SCOPED_TRACE("colour page " + std::to_string(c.page));
        RunInside([&c] {
            TickOnce();
            GetGameBlock().menuWords.fill(-1);
            GetGameDisplay()->SetScreen(c.page, false);
            GetRaster()->Invalidate();
            TickOnce();
            const std::u16string words = FrameWords();
            EXPECT_NE(words.find(u"Choose"), std::u16string::npos) << "no heading above the colours";
            EXPECT_NE(words.find(u"deck"), std::u16string::npos) << "no heading above the colours";
            ExpectStripsMatchTheirBorders(test::DrawFrame("colour-page-" + std::to_string(c.page)));
            ASSERT_NO_FATAL_FAILURE(PickTwoColours(c.mode));
            ASSERT_NO_FATAL_FAILURE(QuitWithYes(c.mode));
            EXPECT_TRUE(test::TickUntil([] { return s_GameMode == 0; }, 100)) << "the game goes on";
            for (int i = 0; i < 5; ++i)
                Tick();
            EXPECT_EQ(GetGameDisplay()->GetScreen(), c.menu);
        });
        ForgetLastGame();
    }
}

} // namespace
