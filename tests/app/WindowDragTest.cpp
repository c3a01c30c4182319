// Drags in the SDL2 window under Xvfb: a child run plays the basic physical intro in real time with the intro
// learner's choices, handing each mouse event to this side, which makes it with xdotool. While a card or the life
// token is dragged, the child checks after each move that what is dragged went where the mouse went; halfway
// through the card's drag the window is moved under the still pointer, and the card goes where the pointer now lies
// in the window.
#include "tests/app/AppFixture.h"

#include "app/StillScreen.h"
#include "tests/app/IntroLearner.h"
#include "tests/app/WindowChild.h"

#include "cards/CardActor.h"
#include "cards/LifeToken.h"
#include "cards/TableReset.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/Intro.h"
#include "rules/Decks.h"
#include "rules/PlayerState.h"
#include "screens/IntroChoice.h"
#include "screens/PhysicalIntro.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace {


constexpr const char* CHILD_DIR_VARIABLE = "TESSEL_DRAG_WINDOW_DIR";
// The intro's steps where the learner drags: a library card onto the library, then the life token onto 20.
constexpr int CARD_DRAG_STEP = 18;
constexpr int TOKEN_DRAG_STEP = 21;
// Frames the window gets to take a made event before the learner looks again.
constexpr int SETTLE_FRAMES = 6;
// The card's drag moves the window by this much after its third move, as a window manager does that maximises it
// or sizes it from its top left corner.
constexpr int SHIFT_AFTER_MOVES = 3;
constexpr int SHIFT_X = -40;
constexpr int SHIFT_Y = -30;

// ---- The child.

struct SentEvent {
    int seq = 0;
    plat::EventType type = plat::EventType::MouseMove;
    int x = 0;  // back buffer
    int y = 0;
    int clientX = 0;
    int clientY = 0;
};

// A Move is the window's, by the event's x and y in client pixels.
const char* EventName(plat::EventType type)
{
    switch (type) {
    case plat::EventType::ButtonDown:
        return "down";
    case plat::EventType::ButtonUp:
        return "up";
    case plat::EventType::Move:
        return "shift";
    default:
        return "move";
    }
}

// Client pixels to the back buffer's, as the program scales the mouse.
void ClientToBackBuffer(int& x, int& y)
{
    int width = 0;
    int height = 0;
    plat::GetClientSize(width, height);
    x = x * s_ScreenRect.Width() / std::max(width, 1);
    y = y * s_ScreenRect.Height() / std::max(height, 1);
}

// The centre of what the learner drags at this step, if anything.
std::optional<std::pair<int, int>> DraggedCentre(const Intro_Physical& intro)
{
    if (intro.m_Step == CARD_DRAG_STEP && intro.m_pHumanLibraryCard != nullptr) {
        RasterRect pile;
        GetGameDisplay()->GetPlayerLibraryRect(pile, false);
        const CardActor* const card = intro.m_pHumanLibraryCard;
        return std::pair{static_cast<int>(card->m_Position.x) + pile.Width() / 2,
                         static_cast<int>(card->m_Position.y) + pile.Height() / 2};
    }
    if (intro.m_Step == TOKEN_DRAG_STEP) {
        if (const LifeToken* const token = GetLifeToken(PLAYER_HUMAN); token != nullptr && token->dragState == 1)
            return std::pair{(token->rect.left + token->rect.right) / 2, (token->rect.top + token->rect.bottom) / 2};
    }
    return std::nullopt;
}

class DragDriver final : public MainLoopDriver {
public:
    explicit DragDriver(std::string folder) : m_Folder(std::move(folder))
    {
        m_Learner.SetMouseSink([this](plat::EventType type, int x, int y) { Send(type, x, y); });
    }

    void BeforePass(int frame) override
    {
        if (frame >= 1 && !m_Started) {
            m_Started = true;
            SetChosenColours(0, 1, 2, 3, 4);
            plat::SeedRand(11);
            ResetTable(1);
        }
        m_Pacing.BeforePass(frame);
    }

    void AfterTick(int frame) override
    {
        ++m_Frames;
        // The learner here lives in the loop and acts only on ticked frames: no frame is slept through for it.
        NoteLoopEvent();
        m_Pacing.AfterTick(frame);
        auto* const intro = dynamic_cast<Intro_Physical*>(s_pCurrentIntro);
        if (intro != nullptr)
            m_Step = intro->m_Step;
        if (!m_Sent.empty() && ReadAck() < m_Sent.back().seq) {
            Publish(frame);
            return;
        }
        if (!m_Sent.empty() && m_AckFrame < 0)
            m_AckFrame = frame;
        if (m_AckFrame >= 0 && frame < m_AckFrame + SETTLE_FRAMES) {
            Publish(frame);
            return;
        }
        const bool moved = !m_Sent.empty() && (m_Sent.back().type == plat::EventType::MouseMove ||
                                               m_Sent.back().type == plat::EventType::Move);
        if (intro != nullptr && m_Dragging && moved)
            CheckFollows(*intro);
        if (intro != nullptr && m_Dragging && intro->m_Step == CARD_DRAG_STEP && m_DragMoves == SHIFT_AFTER_MOVES &&
            !m_Shifted) {
            ShiftWindow();
            Publish(frame);
            return;
        }
        if (intro != nullptr && intro->m_Step <= TOKEN_DRAG_STEP)
            m_Learner.Step();
        Publish(frame);
    }

    bool Wait() override { return m_Pacing.Wait(); }

    int m_Frames = 0;
    int m_Step = -1;
    int m_Samples = 0;
    int m_WorstMiss = 0;
    int m_Drags = 0;
    // The miss of the card's first check after the window moved under the pointer.
    int m_MissAfterShift = -1;

private:
    void Send(plat::EventType type, int x, int y)
    {
        SentEvent event{static_cast<int>(m_Sent.size()) + 1, type, x, y, x, y};
        test::BackBufferToClient(event.clientX, event.clientY);
        m_Sent.push_back(event);
        m_AckFrame = -1;
        m_Pointer = {x, y};
        if (type == plat::EventType::ButtonDown) {
            m_Dragging = true;
            m_Offset.reset();
            m_DragMoves = 0;
            ++m_Drags;
        } else if (type == plat::EventType::ButtonUp) {
            m_Dragging = false;
        } else {
            ++m_DragMoves;
        }
    }

    // The window moves under the still pointer: in the window the pointer moves the other way.
    void ShiftWindow()
    {
        m_Shifted = true;
        m_Sent.push_back(SentEvent{static_cast<int>(m_Sent.size()) + 1, plat::EventType::Move, 0, 0, SHIFT_X, SHIFT_Y});
        m_AckFrame = -1;
        int clientX = m_Sent[m_Sent.size() - 2].clientX - SHIFT_X;
        int clientY = m_Sent[m_Sent.size() - 2].clientY - SHIFT_Y;
        ClientToBackBuffer(clientX, clientY);
        m_Pointer = {clientX, clientY};
        m_CheckShift = true;
    }

    // What is dragged keeps the offset from the mouse it had at the first move.
    void CheckFollows(const Intro_Physical& intro)
    {
        const auto centre = DraggedCentre(intro);
        if (!centre)
            return;
        const std::pair offset{centre->first - m_Pointer.first, centre->second - m_Pointer.second};
        if (!m_Offset) {
            m_Offset = offset;
            return;
        }
        ++m_Samples;
        const int miss = std::max(std::abs(offset.first - m_Offset->first), std::abs(offset.second - m_Offset->second));
        m_WorstMiss = std::max(m_WorstMiss, miss);
        if (m_CheckShift) {
            m_CheckShift = false;
            m_MissAfterShift = miss;
        }
    }

    int ReadAck() const
    {
        std::ifstream in(m_Folder + "/ack");
        int seq = 0;
        in >> seq;
        return in ? seq : 0;
    }

    void Publish(int frame) const
    {
        std::ostringstream state;
        state << frame << ' ' << m_Step;
        if (m_Sent.empty())
            state << " 0 none 0 0\n";
        else
            state << ' ' << m_Sent.back().seq << ' ' << EventName(m_Sent.back().type) << ' ' << m_Sent.back().clientX
                  << ' ' << m_Sent.back().clientY << '\n';
        test::WriteAtomically(m_Folder + "/state", state.str());
    }

    RealTimePacing m_Pacing;
    test::IntroLearner m_Learner;
    std::string m_Folder;
    std::vector<SentEvent> m_Sent;
    std::optional<std::pair<int, int>> m_Offset;
    // Where the pointer lies in the back buffer after the last event made.
    std::pair<int, int> m_Pointer{0, 0};
    int m_AckFrame = -1;
    int m_DragMoves = 0;
    bool m_Dragging = false;
    bool m_Started = false;
    bool m_Shifted = false;
    bool m_CheckShift = false;
};

class DragWindowChild : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        UseShippedData({"level01_u.cfg"});
        SetIntroChoice(IntroChoice::LessonIntros);
    }
};

// Run only as the child of the test below: plays until the window is closed, then writes what it saw.
TEST_F(DragWindowChild, DISABLED_DragsInTheWindowUntilClosed)
{
    const char* folder = std::getenv(CHILD_DIR_VARIABLE);
    ASSERT_NE(folder, nullptr);
    ASSERT_TRUE(plat::Init(plat::BackendKind::Sdl));
    DragDriver driver(folder);
    ApplicationOptions options;
    options.driver = &driver;
    const int exitCode = RunApplication(options);
    plat::Shutdown();
    std::ostringstream result;
    result << exitCode << ' ' << driver.m_Frames << ' ' << driver.m_Step << ' ' << driver.m_Drags << ' '
           << driver.m_Samples << ' ' << driver.m_WorstMiss << ' ' << driver.m_MissAfterShift << '\n';
    test::WriteAtomically(std::string(folder) + "/result", result.str());
    EXPECT_EQ(exitCode, 0);
}

// ---- The test: a person's hand on the mouse.

struct ChildState {
    int frame = -1;
    int step = -1;
    int seq = 0;
    std::string kind;
    int x = 0;
    int y = 0;
};

ChildState ReadState(const std::string& path)
{
    ChildState state;
    std::ifstream in(path);
    in >> state.frame >> state.step >> state.seq >> state.kind >> state.x >> state.y;
    return in ? state : ChildState{};
}

using WindowDragTest = test::WindowChildTest;

// The learner drags a library card onto its pile and the life token onto 20: frame by frame each goes where the
// mouse goes, the card also when the window moves under the still pointer, and the intro moves past both drags.
TEST_F(WindowDragTest, ACardAndTheLifeTokenFollowTheMouseInTheWindow)
{
    if (!test::ScopedXvfb::Installed())
        GTEST_SKIP() << "Xvfb is not installed";
    if (::access("/usr/bin/xdotool", X_OK) != 0)
        GTEST_SKIP() << "xdotool is not installed";
    const test::TempDir dir;
    const test::TempDir config;
    const test::ScopedXvfb server(1024, 768, 24);
    ASSERT_TRUE(server.Available()) << "Xvfb did not start";
    StartChild(server.Display(), "DragWindowChild.DISABLED_DragsInTheWindowUntilClosed", CHILD_DIR_VARIABLE, dir,
               config);
    ASSERT_GT(m_Child, 0);
    const std::string window = FindWindow(dir);
    ASSERT_FALSE(window.empty()) << "no window appeared";

    // Each event the child hands over is made once, then acknowledged; bounded for a loaded machine.
    ChildState state;
    int done = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2 * test::PROGRAM_WAIT_SECONDS);
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_EQ(waitpid(m_Child, nullptr, WNOHANG), 0) << "the program ended early";
        state = ReadState(dir.File("state"));
        if (state.step > TOKEN_DRAG_STEP)
            break;
        if (state.seq <= done)
            continue;
        if (state.kind == "move")
            EXPECT_EQ(Xdo({"mousemove", "--window", window, std::to_string(state.x), std::to_string(state.y)}), 0);
        else if (state.kind == "shift")
            EXPECT_EQ(Xdo({"windowmove", "--sync", "--relative", window, std::to_string(state.x),
                           std::to_string(state.y)}),
                      0);
        else
            EXPECT_EQ(Xdo({state.kind == "down" ? "mousedown" : "mouseup", "1"}), 0);
        done = state.seq;
        test::WriteAtomically(dir.File("ack"), std::to_string(done) + "\n");
    }
    EXPECT_GT(state.step, TOKEN_DRAG_STEP) << "the intro stopped at step " << state.step;

    std::string childLog;
    const int exitCode = CloseChild(dir, childLog);
    EXPECT_EQ(exitCode, 0) << childLog;
    EXPECT_EQ(childLog.find("runtime error"), std::string::npos) << childLog;
    std::ifstream resultFile(dir.File("result"));
    int appExit = -1;
    int frames = 0;
    int step = -1;
    int drags = 0;
    int samples = 0;
    int worstMiss = -1;
    int missAfterShift = -2;
    resultFile >> appExit >> frames >> step >> drags >> samples >> worstMiss >> missAfterShift;
    ASSERT_TRUE(resultFile) << childLog;
    EXPECT_EQ(appExit, 0);
    EXPECT_GE(drags, 2);
    // Each drag is six moves: the first sets the offset, the others are measured.
    EXPECT_GE(samples, 8);
    EXPECT_LE(worstMiss, 3) << "what is dragged lags the mouse by up to " << worstMiss << " pixels";
    EXPECT_GE(missAfterShift, 0) << "the window never moved under the card";
    EXPECT_LE(missAfterShift, 3) << "the card stayed " << missAfterShift << " pixels away from the pointer after the "
                                 << "window moved under it";
}

} // namespace
