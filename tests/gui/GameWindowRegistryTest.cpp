/*
 * Exercises GameDisplay's list of game windows: registration and its mirror in GUI_Manager, the
 * remembered place of a closed lesson box, graveyard lists closed on unregistration, dialog layout
 * and bringing forward, and the quit flags. SetUp installs GameWindowActions whose callbacks read
 * and write the file's static flags, so each test steers the intro state and the graveyard dialogs
 * by setting those flags. TearDown clears the display's windows and actions and puts s_GameMode
 * back to 0 before the fixture shuts the toolkit down, so no test leaves a window pointer or a
 * mode behind.
 */
#include "tests/gui/GuiFixture.h"

#include "engine/scene/FrameState.h"
#include "gui/Dialog.h"
#include "gui/GameWindowRegistry.h"

#include <array>
#include <memory>

namespace {

// State behind the callbacks installed in SetUp: the lambdas capture nothing, so what they see
// lives here, with one graveyard flag for each of players 0 and 1 and a count of closes.
bool s_IntroFinished = false;
std::array<bool, 2> s_GraveyardOpen{};
int s_GraveyardCloses = 0;

class GameWindowRegistryTest : public guitest::GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // Reset on every test because these statics outlast a single test.
        s_IntroFinished = false;
        s_GraveyardOpen = {};
        s_GraveyardCloses = 0;
        GameWindowActions actions;
        actions.IsIntroFinished = [] { return s_IntroFinished; };
        // The player number indexes the two-entry array, so only players 0 and 1 are in range.
        actions.IsGraveyardDialogOpen = [](int player) { return s_GraveyardOpen[static_cast<std::size_t>(player)]; };
        // Closing clears that player's flag and counts the call, which the graveyard test reads
        // back.
        actions.CloseGraveyardDialog = [](int player) {
            s_GraveyardOpen[static_cast<std::size_t>(player)] = false;
            ++s_GraveyardCloses;
        };
        SetGameWindowActions(actions);
    }
    void TearDown() override
    {
        GetGameDisplay()->ClearWindows();
        SetGameWindowActions({});
        s_GameMode = 0;
        GuiFixture::TearDown();
    }

    // A 50 by 40 window of the given kind with its top-left corner at left, top; the test owns it
    // through the unique_ptr.
    static std::unique_ptr<GUI_Window> Box(std::uint32_t kind, int left, int top)
    {
        auto window = std::make_unique<GUI_Window>(kind);
        window->SetRect(left, top, left + 50, top + 40, false);
        return window;
    }

    // Drawing a dialog inside a frame is what clears its pending layout in the dialog test below.
    static void BeginAndEndFrameDrawing(GUI_Window& window)
    {
        GetRaster()->BeginFrame();
        window.Draw();
        GetRaster()->EndFrame();
    }

    GameDisplay& m_Display = *GetGameDisplay();
};

TEST_F(GameWindowRegistryTest, RegisteringListsOnceFrontMostLastAndMirrorsIntoTheToolkit)
{
    auto a = Box(0, 0, 0);
    auto b = Box(0, 10, 10);
    m_Display.RegisterWindow(a.get());
    m_Display.RegisterWindow(b.get());
    // Cleared so the duplicate registration just below can be seen to request no relayout.
    m_Display.m_RelayoutRequested = false;
    m_Display.RegisterWindow(a.get());
    EXPECT_FALSE(m_Display.m_RelayoutRequested) << "a second registration changes nothing";
    // The order is registration order, with the front-most window last.
    EXPECT_EQ(m_Display.GetGameWindows(), (std::vector<GUI_Window*>{a.get(), b.get()}));
    EXPECT_TRUE(GetGUIManager()->IsRegistered(a.get()));

    // Bringing a to the front moves it to the end of both the display's list and the manager's
    // window list.
    m_Display.BringWindowToFront(a.get());
    EXPECT_EQ(m_Display.GetGameWindows(), (std::vector<GUI_Window*>{b.get(), a.get()}));
    EXPECT_EQ(GetGUIManager()->GetWindows().back(), a.get());

    m_Display.UnregisterWindow(a.get());
    EXPECT_FALSE(m_Display.IsWindowRegistered(a.get()));
    EXPECT_FALSE(GetGUIManager()->IsRegistered(a.get()));
    EXPECT_TRUE(m_Display.m_RelayoutRequested);
    // Unregistering again only repeats the harmless steps.
    m_Display.UnregisterWindow(a.get());
    EXPECT_EQ(m_Display.GetGameWindows(), (std::vector<GUI_Window*>{b.get()}));

    m_Display.ClearWindows();
    EXPECT_TRUE(m_Display.GetGameWindows().empty());
    EXPECT_FALSE(m_Display.IsWindowRegistered(b.get()));
    // b leaves the manager too before its unique_ptr frees it at the end of the test.
    GetGUIManager()->UnregisterWindow(b.get());
}

// Only a place the learner chose by dragging the box is kept; a box the program placed or moved leaves it as it was.
TEST_F(GameWindowRegistryTest, ClosingALessonBoxTheLearnerMovedAfterTheIntroRemembersWhereItWas)
{
    struct Case {
        std::uint32_t kind;
        bool introFinished;
        bool movedByLearner;
        int expectedX;
    };
    // Of the four cases only a kind 9 box moved by the learner after the intro keeps a place, x
    // 30; an expectedX of -1 means no place is kept.
    for (const Case& c : {Case{9, true, true, 30}, Case{9, true, false, -1}, Case{9, false, true, -1},
                          Case{14, true, true, -1}}) {
        // Clearing also resets the remembered place to -1, so each case starts with none.
        m_Display.ClearWindows();
        s_IntroFinished = c.introFinished;
        // A screen of 800 by 600 holds the box at 30, 60; it is emptied again after the loop.
        s_ScreenRect = RasterRect{0, 0, 800, 600};
        Dialog box(c.kind);
        box.SetRect(30, 60, 80, 100, false);
        box.SetMovedByLearner(c.movedByLearner);
        m_Display.RegisterWindow(&box);
        m_Display.UnregisterWindow(&box);
        EXPECT_EQ(m_Display.m_LastLessonBoxX, c.expectedX)
            << "kind " << c.kind << " intro " << c.introFinished << " moved " << c.movedByLearner;
        // The remembered y is the box's top, 60, exactly when an x is kept.
        EXPECT_EQ(m_Display.m_LastLessonBoxY, c.expectedX < 0 ? -1 : 60);
    }
    s_ScreenRect = RasterRect{};
    m_Display.ClearWindows();
    EXPECT_EQ(m_Display.m_LastLessonBoxX, -1);
}

TEST_F(GameWindowRegistryTest, ClosingAnyWindowInAPhysicalLessonClosesOpenGraveyardLists)
{
    auto box = Box(0, 0, 0);
    // The box is never registered, yet unregistering it closes player 0's open list once in modes
    // 1 and 2 and not in modes 0 and 3; player 1's list was not open, so it adds no close.
    for (const int mode : {0, 1, 2, 3}) {
        s_GameMode = mode;
        s_GraveyardOpen = {true, false};
        s_GraveyardCloses = 0;
        m_Display.UnregisterWindow(box.get());
        EXPECT_EQ(s_GraveyardCloses, mode == 1 || mode == 2 ? 1 : 0) << "mode " << mode;
    }
}

TEST_F(GameWindowRegistryTest, DialogsAreLaidOutWhenShownAndComeForwardThroughTheirChildren)
{
    Dialog list(0);
    list.SetRect(0, 0, 100, 100, false);
    auto* const card = new GUI_Window(0);
    card->SetRect(10, 10, 30, 40, false);
    list.AddChild(card);
    Dialog other(0);
    other.SetRect(50, 50, 90, 90, false);

    m_Display.RegisterWindow(&list);
    m_Display.RegisterWindow(&other);
    // Registration marks a dialog for layout; a frame's drawing clears the mark, and registering
    // the box again while it is up leaves it clear.
    EXPECT_TRUE(list.NeedsLayout());
    BeginAndEndFrameDrawing(list);
    ASSERT_FALSE(list.NeedsLayout());
    m_Display.RegisterWindow(&list);
    EXPECT_FALSE(list.NeedsLayout()) << "a box that is up is not laid out again";

    // Bringing the child card forward brings its dialog list in front of other, which was
    // registered last.
    m_Display.BringWindowToFront(card);
    EXPECT_EQ(m_Display.GetGameWindows().back(), &list);
    GUI_Window loose(0);
    m_Display.BringWindowToFront(&loose);
    EXPECT_EQ(m_Display.GetGameWindows().back(), &list) << "a window outside any dialog changes nothing";
}

TEST_F(GameWindowRegistryTest, QuitFlagsAreTheDisplays)
{
    // IsQuitPromptOpen and IsQuitConfirmed read these display fields; each is set back to false so
    // the shared display leaves the test as it came.
    m_Display.m_bQuitPromptOpen = true;
    EXPECT_TRUE(IsQuitPromptOpen());
    EXPECT_FALSE(IsQuitConfirmed());
    m_Display.m_bQuitPromptOpen = false;
    m_Display.m_bQuitConfirmed = true;
    EXPECT_TRUE(IsQuitConfirmed());
    m_Display.m_bQuitConfirmed = false;
}

} // namespace
