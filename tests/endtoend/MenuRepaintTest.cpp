// What the menus show after a size change and after a page is left: the screen laid out again for the client,
// and the window showing only what the live screen draws, never a picture of a page or size before.
#include "tests/endtoend/EndToEndFixture.h"
#include "tests/endtoend/PhysicalDrive.h"

#include "app/MainLoop.h"
#include "engine/raster/Raster.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "gui/GUI_Window.h"
#include "platform/Headless.h"
#include "screens/ColorSelect.h"

#include <cstdlib>
#include <ostream>
#include <string>

namespace {

using test::EndToEndTest;

// The maximised size; the first test asserts that the starting client is narrower, so that
// resizing to this is a real change.
constexpr int BIG_WIDTH = 1024;
constexpr int BIG_HEIGHT = 768;

// Steps the program count frames, one after another; zero or a negative count steps nothing.
void Frames(int count)
{
    for (int i = 0; i < count; ++i)
        EndToEndTest::Frame();
}

// Queues a single size event and lets three frames pass, so the new size is laid out and drawn
// before any frame is read.
void Resize(int width, int height, int sizeType)
{
    plat::Event size;
    size.type = plat::EventType::Size;
    size.width = width;
    size.height = height;
    size.sizeType = sizeType;
    plat::headless::QueueEvent(size);
    Frames(3);
}

// Returns the last presented frame. When TESSEL_SAVE_FRAMES names a folder, it is also written
// there as name.bmp so that a failed comparison can be inspected.
plat::headless::Frame Shown(const std::string& name)
{
    const plat::headless::Frame frame = plat::headless::LastFrame();
    if (const char* const folder = std::getenv("TESSEL_SAVE_FRAMES"))
        plat::headless::SaveFrameBmp(frame, std::string(folder) + "/" + name + ".bmp");
    return frame;
}

// The picture the live screen draws from nothing: the back buffer cleared, two whole frames drawn (a formatted
// text is laid out on its first).
plat::headless::Frame Repainted(const std::string& name)
{
    GetRaster()->ClearBackBuffer(0);
    GetRaster()->Invalidate();
    EndToEndTest::Frame();
    GetRaster()->Invalidate();
    EndToEndTest::Frame();
    return Shown(name);
}

// Frames of different sizes count as wholly changed. For example, 800x600 against 1024x768 gives
// 480000 + 786432 = 1266432, so a comparison against zero fails rather than reading past a buffer.
int ChangedPixels(const plat::headless::Frame& a, const plat::headless::Frame& b)
{
    if (a.width != b.width || a.height != b.height)
        return a.width * a.height + b.width * b.height;
    int changed = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        changed += a.pixels[i] != b.pixels[i] ? 1 : 0;
    return changed;
}

// The pixels that differ outside the corner buttons' column, whose buttons show the pointer's hover.
int ChangedPixelsBesideCornerButtons(const plat::headless::Frame& a, const plat::headless::Frame& b)
{
    if (a.width != b.width || a.height != b.height)
        return a.width * a.height + b.width * b.height;
    const GameDisplay& display = *GetGameDisplay();
    // Rectangles are half-open: left and top are inside, right and bottom are outside.
    const auto inButton = [&display](int x, int y) {
        for (const RasterRect& r : display.m_CornerButtonRects) {
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
                return true;
        }
        return false;
    };
    int changed = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            // The pixels are stored row after row, so the index is y times the width plus x.
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) + x;
            changed += a.pixels[i] != b.pixels[i] && !inButton(x, y) ? 1 : 0;
        }
    }
    return changed;
}

// True when the window's rectangle lies wholly in the current client area; edges at 0 or at the
// client's width or height count as inside.
bool InsideClient(const GUI_Window& window)
{
    int width = 0;
    int height = 0;
    plat::GetClientSize(width, height);
    return window.GetLeft() >= 0 && window.GetTop() >= 0 && window.GetRight() <= width &&
           window.GetBottom() <= height;
}

// The pointer rests where no page draws a button.
void RestPointer()
{
    // Two frames pass, so any hover drawn for an earlier pointer position is gone before a frame
    // is compared.
    test::QueueLeftMouse(plat::EventType::MouseMove, 2, 2);
    Frames(2);
}

// The assertion returns only from this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
// The pointer is moved off afterwards so that later frames carry no hover.
void ClickNext(int expectedScreen)
{
    const RasterRect next = ComputeSplashRects().next;
    EndToEndTest::Click((next.left + next.right) / 2, (next.top + next.bottom) / 2);
    ASSERT_TRUE(EndToEndTest::RunUntil("screen " + std::to_string(expectedScreen),
                                       [expectedScreen] { return EndToEndTest::Screen() == expectedScreen; }, 30));
    RestPointer();
}

// Returns false instead of asserting, so the caller's ASSERT_TRUE stops the test. The wait is
// skipped when the window could not be clicked.
bool ClickTo(std::u16string_view button, int screen)
{
    return EndToEndTest::ClickWindow(button) &&
           EndToEndTest::RunUntil("screen " + std::to_string(screen), [screen] { return EndToEndTest::Screen() == screen; },
                                  30);
}

class MenuRepaintTest : public EndToEndTest {};

TEST_F(MenuRepaintTest, LearnMoreIsLaidOutAgainWhenMaximisedAndRestored)
{
    const int code = RunProgram(5, [] {
        ASSERT_TRUE(RunUntil("the home screen", [] { return Screen() == 1; }, 120));
        int width = 0;
        int height = 0;
        plat::GetClientSize(width, height);
        // The resize to the big size must enlarge the client, or the comparisons below prove
        // nothing.
        ASSERT_LT(width, BIG_WIDTH);
        ASSERT_TRUE(EndToEndTest::ClickWindow(u"btnLearnMore"));
        ASSERT_TRUE(RunUntil("learn more", [] { return Screen() == 4; }, 30));
        RestPointer();
        // This is the reference picture that the restored size must match.
        const plat::headless::Frame small = Repainted("learnmore-small");

        Resize(BIG_WIDTH, BIG_HEIGHT, SIZE_MAXIMIZED);
        const GUI_Window* back = FindShownWindow(u"btnBack");
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(InsideClient(*back));
        const plat::headless::Frame big = Shown("learnmore-maximised");
        // The shown frame must equal one drawn from a cleared back buffer, so no part of the small
        // layout may remain.
        EXPECT_EQ(ChangedPixels(big, Repainted("learnmore-maximised-repainted")), 0);
        // Learn More entered at the big size looks as the maximised one.
        ASSERT_TRUE(ClickTo(u"btnBack", 1));
        ASSERT_TRUE(EndToEndTest::ClickWindow(u"btnLearnMore"));
        ASSERT_TRUE(RunUntil("learn more", [] { return Screen() == 4; }, 30));
        RestPointer();
        // Entering at the big size must produce the same picture as maximising while already on
        // the page.
        EXPECT_EQ(ChangedPixels(big, Repainted("learnmore-entered-big")), 0);

        // Returns to the starting size, and the restored picture must match the small one pixel
        // for pixel.
        Resize(width, height, SIZE_RESTORED);
        back = FindShownWindow(u"btnBack");
        ASSERT_NE(back, nullptr);
        // On failure, prints Back's rectangle and the client size.
        EXPECT_TRUE(InsideClient(*back)) << back->GetLeft() << "," << back->GetTop() << "," << back->GetRight()
                                         << "," << back->GetBottom() << " in " << width << "x" << height;
        const plat::headless::Frame restored = Shown("learnmore-restored");
        EXPECT_EQ(ChangedPixels(restored, small), 0);
    });
    EXPECT_EQ(code, 0);
}

// The screen numbers of one route to a lesson's colour page.
struct Chain {
    const char* name;
    const char16_t* menuButton;  // on the home screen; null: the lesson's menu is the home screen
    // The screen that is waited for after menuButton is clicked; it is not read when menuButton is
    // null.
    int menu;
    int splash;     // the first splash page
    int lastSplash;  // the page before the colours
    int colours;
};

// Lets googletest name a Chain in its messages by its name alone.
void PrintTo(const Chain& chain, std::ostream* out)
{
    *out << chain.name;
}

// Ends on lastSplash after a single Next from splash, so lastSplash must be one Next after splash
// (11 to 12, 5 to 6 in the values below).
void WalkToColourPage(const Chain& chain)
{
    ASSERT_TRUE(EndToEndTest::RunUntil("the home screen", [] { return EndToEndTest::Screen() == 1; }, 120));
    if (chain.menuButton != nullptr) {
        ASSERT_TRUE(EndToEndTest::ClickWindow(chain.menuButton));
        ASSERT_TRUE(EndToEndTest::RunUntil("the lesson's menu", [&] { return EndToEndTest::Screen() == chain.menu; },
                                           30));
    }
    ASSERT_TRUE(EndToEndTest::ClickWindow(u"btnBasic"));
    ASSERT_TRUE(EndToEndTest::RunUntil("the splash page", [&] { return EndToEndTest::Screen() == chain.splash; },
                                       30));
    RestPointer();
    ASSERT_NO_FATAL_FAILURE(ClickNext(chain.lastSplash));
}

class ColourPageRepaintTest : public EndToEndTest, public ::testing::WithParamInterface<Chain> {};

TEST_P(ColourPageRepaintTest, BackFromTheColoursShowsTheSplashPageAsItWas)
{
    const Chain chain = GetParam();
    const int code = RunProgram(5, [&chain] {
        ASSERT_NO_FATAL_FAILURE(WalkToColourPage(chain));
        // The page before the colours, taken before Next leaves it.
        const plat::headless::Frame splash = Shown(std::string(chain.name) + "-splash");
        ASSERT_NO_FATAL_FAILURE(ClickNext(chain.colours));
        const plat::headless::Frame colours = Shown(std::string(chain.name) + "-colours");
        // Each frame of the click on Back shows the colour page or the splash page, never the one on the other.
        const RasterRect back = GetGameDisplay()->m_CornerButtonRects[0];
        for (const plat::EventType type :
             {plat::EventType::MouseMove, plat::EventType::ButtonDown, plat::EventType::ButtonUp,
              plat::EventType::MouseMove}) {
            // The moves and presses aim 4 pixels inside Back's top-left corner. Once the screen
            // has left the colours, the last move goes to x=2 so that Back's hover is dropped.
            test::QueueLeftMouse(type, type == plat::EventType::MouseMove && Screen() != chain.colours ? 2 : back.left + 4,
                                 back.top + 4);
            Frame();
            const plat::headless::Frame shown = Shown(std::string(chain.name) + "-back");
            // Each frame must match one of the two whole pictures outside the corner buttons, so a
            // frame mixing both pages fails.
            EXPECT_TRUE(ChangedPixelsBesideCornerButtons(shown, colours) == 0 ||
                        ChangedPixelsBesideCornerButtons(shown, splash) == 0)
                << "screen " << Screen();
        }
        // After the release and the final move, the program is back on the page before the
        // colours.
        EXPECT_EQ(Screen(), chain.lastSplash);
        Frames(3);
        // Three more frames later, the settled picture must still be the splash page as it was
        // first seen.
        EXPECT_EQ(ChangedPixelsBesideCornerButtons(Shown(std::string(chain.name) + "-back"), splash), 0);
    });
    EXPECT_EQ(code, 0);
}

TEST_P(ColourPageRepaintTest, ASizeChangeOnASplashOrColourPageRedrawsThePageWhole)
{
    const Chain chain = GetParam();
    const int code = RunProgram(5, [&chain] {
        int width = 0;
        int height = 0;
        // The starting size is captured before the walk so that it can be restored to.
        plat::GetClientSize(width, height);
        ASSERT_NO_FATAL_FAILURE(WalkToColourPage(chain));
        // WalkToColourPage ends on lastSplash, so that page is checked first; Next then moves on
        // to the colours.
        for (const int page : {chain.lastSplash, chain.colours}) {
            if (page == chain.colours) {
                ASSERT_NO_FATAL_FAILURE(ClickNext(chain.colours));
            }
            const std::string name = std::string(chain.name) + "-" + std::to_string(page);
            Resize(BIG_WIDTH, BIG_HEIGHT, SIZE_MAXIMIZED);
            const plat::headless::Frame big = Shown(name + "-maximised");
            // At each size, the shown frame must equal a repaint from a cleared buffer, so a
            // picture left over from the other size fails.
            EXPECT_EQ(ChangedPixels(big, Repainted(name + "-maximised-repainted")), 0) << "page " << page;
            Resize(width, height, SIZE_RESTORED);
            const plat::headless::Frame restored = Shown(name + "-restored");
            EXPECT_EQ(ChangedPixels(restored, Repainted(name + "-restored-repainted")), 0) << "page " << page;
        }
    });
    EXPECT_EQ(code, 0);
}

// The physical route starts from the home screen with no menu button, while the online route goes
// through btnOnline to screen 2.
INSTANTIATE_TEST_SUITE_P(BothChains, ColourPageRepaintTest,
                         ::testing::Values(Chain{"physical", nullptr, 1, 11, 12, 13},
                                           Chain{"online", u"btnOnline", 2, 5, 6, 7}),
                         [](const ::testing::TestParamInfo<Chain>& info) {
                             // Test names come from the first letter of the chain name: 'p' gives
                             // Physical, and anything else gives Online.
                             return std::string(info.param.name[0] == 'p' ? "Physical" : "Online");
                         });

} // namespace
