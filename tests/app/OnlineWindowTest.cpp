// An online game in the SDL2 window under an Xvfb server of the test's own: a child run of this test program plays
// the online lesson in real time and says each frame where a person would click next; this side clicks there with
// xdotool, reads the table off the server's screen and closes the window as a person would.
#include "tests/app/AppFixture.h"
#include "tests/app/WindowChild.h"

#include "cards/CardActor.h"
#include "cards/CardWindows.h"
#include "engine/raster/Raster.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/OnlineTurnState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gui/GUI_Manager.h"
#include "gui/GUI_Window.h"
#include "gui/OldButton.h"
#include "gui/OldDialog.h"
#include "rules/Decks.h"
#include "screens/CoinToss.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

namespace {


constexpr const char* CHILD_DIR_VARIABLE = "TESSEL_ONLINE_WINDOW_DIR";
constexpr int SCREEN_W = 1024;
constexpr int SCREEN_H = 768;
constexpr int FIELD_ZONE = 15;
constexpr int BUTTON_YES = 0;
constexpr int BUTTON_NO = 1;

// ---- The child: the program in its window, telling where to click.

struct Target {
    std::string kind = "none";  // toss, card, button, pass, none
    int x = 0;
    int y = 0;
};

Target ToClient(std::string kind, int x, int y)
{
    test::BackBufferToClient(x, y);
    return {std::move(kind), x, y};
}

Target FieldButton(std::string kind, bool yes)
{
    const GameDisplay& display = *GetGameDisplay();
    const RasterRect& field = display.GetZoneRectByIndex(FIELD_ZONE);
    const Raster& raster = *GetRaster();
    const int noWidth = raster.GetTextureWidth(display.m_FixedButtons[BUTTON_NO]);
    const int yesWidth = raster.GetTextureWidth(display.m_FixedButtons[BUTTON_YES]);
    const int y = field.bottom - 3 - raster.GetTextureHeight(display.m_FixedButtons[BUTTON_NO]) / 2;
    const int x = yes ? field.right - 6 - noWidth - yesWidth / 2 : field.right - 3 - noWidth / 2;
    return ToClient(std::move(kind), x, y);
}

bool InOwnHand(const CardActor* card)
{
    return card != nullptr && card->GetOwner() == 0 && card->IsHeld() && !card->IsInLibrary() && card->IsNotLeaving();
}

int OwnLandsOnTable()
{
    std::set<const CardActor*> lands;
    for (const GUI_Window* window : GetGUIManager()->GetWindows()) {
        const CardActor* const card = GetCardWindowActor(window);
        if (card != nullptr && card->GetOwner() == 0 && card->IsLand() && !card->IsHeld() && !card->IsInLibrary())
            lands.insert(card);
    }
    return static_cast<int>(lands.size());
}

// A shown message window's button, the dice's answer, a land from the hand on the learner's turn, else the field's
// right-most button (pass, keep, OK).
Target NextClick(int landTurn)
{
    for (const OldDialog* dialog : GetGameDisplay()->m_RegisteredMessageDialogs) {
        const OldButton* const button = dialog->GetButtonA();
        if (button != nullptr && !dialog->IsHidden() && !button->IsHidden() && button->GetParent() == dialog)
            return ToClient("button", (button->GetLeft() + button->GetRight()) / 2,
                            (button->GetTop() + button->GetBottom()) / 2);
    }
    if (FindActorByName(u"cointoss") != nullptr)
        return FieldButton("toss", GetHumanDieValue() > GetCpuDieValue());
    if (s_HumanTurn && s_MulliganState == 1 && landTurn != s_TurnNumber) {
        for (const GUI_Window* window : GetGUIManager()->GetWindows()) {
            const CardActor* const card = GetCardWindowActor(window);
            if (window->IsHidden() || !InOwnHand(card) || !card->IsLand())
                continue;
            // Only the top of the hand shows at the bottom of the table.
            const int bottom = std::min(window->GetBottom(), s_ScreenRect.Height() - 1);
            return ToClient("card", (window->GetLeft() + window->GetRight()) / 2, (window->GetTop() + bottom) / 2);
        }
    }
    return FieldButton("pass", false);
}

// Real-time pacing, the online lesson asked for at the first pass, and each frame the next click published.
class WindowDriver final : public MainLoopDriver {
public:
    explicit WindowDriver(std::string folder) : m_Folder(std::move(folder)) {}

    void BeforePass(int frame) override
    {
        if (!m_Started) {
            m_Started = true;
            SetChosenColours(0, 1, 2, 3, 4);
            plat::SeedRand(11);
            s_RequestedGameMode = 3;
        }
        m_Pacing.BeforePass(frame);
    }

    void AfterTick(int frame) override
    {
        ++m_Frames;
        if (s_GameMode == 3) {
            m_TossSeen = m_TossSeen || FindActorByName(u"cointoss") != nullptr;
            m_TossEnded = m_TossEnded || (m_TossSeen && FindActorByName(u"cointoss") == nullptr);
            m_Lands = std::max(m_Lands, OwnLandsOnTable());
            if (m_Lands > 0 && m_LandTurn < 0)
                m_LandTurn = s_TurnNumber;
            m_TableShown = m_TableShown || FindActorByName(u"camera") != nullptr;
            const Target next = NextClick(m_Lands > 0 ? s_TurnNumber : -1);
            std::ostringstream state;
            // The frames ticked, not the frame number, which runs on through the frames a still window sleeps
            // through: the test waits for as many drawn frames as it then asks of the result.
            state << m_Frames << ' ' << next.kind << ' ' << next.x << ' ' << next.y << ' ' << m_Lands << '\n';
            test::WriteAtomically(m_Folder + "/state", state.str());
        }
        m_Pacing.AfterTick(frame);
    }

    bool Wait() override { return m_Pacing.Wait(); }

    int m_Frames = 0;
    bool m_TossSeen = false;
    bool m_TossEnded = false;
    bool m_TableShown = false;
    int m_Lands = 0;

private:
    RealTimePacing m_Pacing;
    std::string m_Folder;
    bool m_Started = false;
    int m_LandTurn = -1;
};

class OnlineWindowChild : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        UseShippedData({"level03_u.cfg"});
    }
};

// Run only as the child of the test below: plays until the window is closed, then writes what it saw.
TEST_F(OnlineWindowChild, DISABLED_PlaysInTheWindowUntilClosed)
{
    const char* folder = std::getenv(CHILD_DIR_VARIABLE);
    ASSERT_NE(folder, nullptr);
    ASSERT_TRUE(plat::Init(plat::BackendKind::Sdl));
    WindowDriver driver(folder);
    ApplicationOptions options;
    options.driver = &driver;
    const int exitCode = RunApplication(options);
    plat::Shutdown();
    std::ostringstream result;
    result << exitCode << ' ' << driver.m_Frames << ' ' << driver.m_TossSeen << ' ' << driver.m_TossEnded << ' '
           << driver.m_TableShown << ' ' << driver.m_Lands << '\n';
    test::WriteAtomically(std::string(folder) + "/result", result.str());
    EXPECT_EQ(exitCode, 0);
}

// ---- The test: a person at the window.

// The server's frame-buffer file (xwd format, 32 bits a pixel).
std::optional<test::XScreen> ReadScreen(const std::string& path)
{
    test::XScreen screen;
    if (!test::ReadXScreen(path, SCREEN_W, SCREEN_H, screen))
        return std::nullopt;
    return screen;
}

struct ChildState {
    int frame = -1;
    std::string kind;
    int x = 0;
    int y = 0;
    int lands = 0;
};

ChildState ReadState(const std::string& path)
{
    ChildState state;
    std::ifstream in(path);
    in >> state.frame >> state.kind >> state.x >> state.y >> state.lands;
    return in ? state : ChildState{};
}

using OnlineWindowTest = test::WindowChildTest;

TEST_F(OnlineWindowTest, AGameTakesClicksOnTheTossAndAHandCardAndClosesCleanly)
{
    if (!test::ScopedXvfb::Installed())
        GTEST_SKIP() << "Xvfb is not installed";
    if (::access("/usr/bin/xdotool", X_OK) != 0)
        GTEST_SKIP() << "xdotool is not installed";
    const test::TempDir dir;
    const test::TempDir config;
    const test::ScopedXvfb server(SCREEN_W, SCREEN_H, 24, dir.Path());
    ASSERT_TRUE(server.Available()) << "Xvfb did not start";
    StartChild(server.Display(), "OnlineWindowChild.DISABLED_PlaysInTheWindowUntilClosed", CHILD_DIR_VARIABLE, dir,
               config);
    ASSERT_GT(m_Child, 0);
    const std::string window = FindWindow(dir);
    ASSERT_FALSE(window.empty()) << "no window appeared";

    // Click where the child says, a person's pause apart, until the toss and a land were clicked and a few
    // hundred frames were drawn; bounded for a loaded machine. Each click moves and presses at once, as a quick
    // hand does: the first press on a card must take it.
    std::multiset<std::string> clicked;
    ChildState state;
    int lastClickFrame = -1;
    auto lastClickTime = std::chrono::steady_clock::now();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2 * test::PROGRAM_WAIT_SECONDS);
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        ASSERT_EQ(waitpid(m_Child, nullptr, WNOHANG), 0) << "the program ended early";
        state = ReadState(dir.File("state"));
        if (state.frame >= 300 && clicked.count("toss") != 0 && state.lands > 0)
            break;
        // Let the table take the last click before the next: twenty frames, or a second in which the window
        // slept because the click changed nothing it shows (a click that came as the screen changed beneath it).
        const bool settled = state.frame >= lastClickFrame + 20 ||
                             std::chrono::steady_clock::now() - lastClickTime > std::chrono::seconds(1);
        if (state.frame < 0 || state.kind == "none" || !settled)
            continue;
        const std::string x = std::to_string(state.x);
        const std::string y = std::to_string(state.y);
        EXPECT_EQ(Xdo({"mousemove", "--window", window, x, y, "click", "1"}), 0);
        clicked.insert(state.kind);
        lastClickFrame = state.frame;
        lastClickTime = std::chrono::steady_clock::now();
    }
    EXPECT_GE(state.frame, 300);
    EXPECT_GE(clicked.count("toss"), 1u);
    EXPECT_EQ(clicked.count("card"), 1u) << "a land took more than one click";
    EXPECT_GT(state.lands, 0) << "the clicked land never reached the table";

    // The window on the server's screen shows the table: far more colours than a menu's flat fill.
    const auto screen = ReadScreen(dir.File("Xvfb_screen0"));
    ASSERT_TRUE(screen.has_value()) << "the screen file is not readable";
    std::set<std::uint32_t> colours(screen->pixels.begin(), screen->pixels.end());
    EXPECT_GT(colours.size(), 200u);
    if (const char* keep = std::getenv("TESSEL_SAVE_FRAMES")) {
        plat::headless::Frame frame;
        frame.width = SCREEN_W;
        frame.height = SCREEN_H;
        for (const std::uint32_t rgb : screen->pixels)
            frame.pixels.push_back(static_cast<std::uint16_t>(((rgb >> 19) & 31) << 11 | ((rgb >> 10) & 63) << 5 |
                                                              ((rgb >> 3) & 31)));
        plat::headless::SaveFrameBmp(frame, std::string(keep) + "/online-window.bmp");
    }

    // A close request ends the program cleanly.
    std::string childLog;
    const int exitCode = CloseChild(dir, childLog);
    EXPECT_EQ(exitCode, 0) << childLog;
    EXPECT_EQ(childLog.find("ERROR: AddressSanitizer"), std::string::npos) << childLog;
    EXPECT_EQ(childLog.find("runtime error"), std::string::npos) << childLog;
    std::ifstream resultFile(dir.File("result"));
    int appExit = -1;
    int frames = 0;
    int tossSeen = 0;
    int tossEnded = 0;
    int tableShown = 0;
    int lands = 0;
    resultFile >> appExit >> frames >> tossSeen >> tossEnded >> tableShown >> lands;
    ASSERT_TRUE(resultFile) << childLog;
    EXPECT_EQ(appExit, 0);
    EXPECT_GE(frames, 300);
    EXPECT_TRUE(tossSeen && tossEnded && tableShown);
    EXPECT_GT(lands, 0);
}

} // namespace
