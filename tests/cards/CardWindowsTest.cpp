// Card windows: what they draw, the frame's list of them, and the graveyard lists of both lesson flavours.
#include "cards/CardActor.h"
#include "cards/CardWindow.h"
#include "cards/CardWindows.h"
#include "engine/scene/FrameState.h"
#include "gamestate/Intro.h"
#include "gui/GUI_Manager.h"
#include "lessons/Advice.h"
#include "cards/GraveyardDialog.h"
#include "rules/BoardQueries.h"
#include "rules/PlayerState.h"
#include "tests/gui/GuiFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each test starts from the shared GUI set-up with MarkIntroEnded called. TearDown puts back the
// globals these tests change, so the next test starts from the same state.
class CardWindowsTest : public guitest::GuiFixture {
protected:
    void SetUp() override
    {
        guitest::GuiFixture::SetUp();
        MarkIntroEnded();
    }

    void TearDown() override
    {
        // The test's cards are gone by now: empty the graveyards before closing the lists.
        for (int player = 0; player < 2; ++player) {
            GetPlayerState(player)->m_Graveyard.fill(nullptr);
            GetPlayerState(player)->m_GraveyardCount = 0;
            CloseGraveyardDialog(player);
        }
        // Destroying the card windows and clearing the close-up window's actor drops the last
        // pointers to stack CardActors. s_GameMode goes back to 0 because the graveyard tests set
        // it to 1 or 3.
        DestroyAllCardWindows();
        GetCloseUpWindow()->SetCardActor(nullptr);
        SetMistimedCard(nullptr);
        s_GameMode = 0;
        guitest::GuiFixture::TearDown();
    }

    // Returns the window GetWindowAt reports at (x, y), but only when its kind is GUI_KIND_CARD.
    // The kind check is what makes the static_cast sound, and the result is nullptr both where
    // there is no window and where another kind lies.
    static CardWindow* WindowAt(int x, int y)
    {
        GUI_Window* const window = GetGUIManager()->GetWindowAt(x, y);
        return window != nullptr && window->GetKind() == GUI_KIND_CARD ? static_cast<CardWindow*>(window) : nullptr;
    }
};

// The window covers (10, 10) to (40, 50). The 8x8 face is drawn over the whole 30x40 rectangle:
// the far corner pixel (39, 49) matches, while (41, 49), just past the right edge, does not.
TEST_F(CardWindowsTest, CardWindowDrawsTheFaceOnlyWhenTheActorHasOne)
{
    WriteImage("face.bmp", 8, 8, 0xFF0000);
    CardActor card;
    card.m_Texture = GetGameDisplay()->LoadBitmapTexture(u"face.bmp");
    ASSERT_GE(card.m_Texture, 0);
    CardWindow window;
    window.SetRect(10, 10, 40, 50, true);
    window.SetCardActor(&card);
    // Each call clears the back buffer to 0, draws only this window's background in its own frame,
    // and reads back the single pixel, so nothing from an earlier call can leak into a later
    // check.
    const auto redAt = [&](int x, int y) {
        Raster& raster = *GetRaster();
        raster.BeginFrame();
        raster.ClearBackBuffer(0);
        window.DrawBackground();
        raster.EndFrame();
        const PixelTarget target = raster.BackBuffer();
        return target.pixels[static_cast<std::size_t>(y) * target.pitch + x] == 0xF800;
    };
    EXPECT_TRUE(redAt(39, 49));
    EXPECT_FALSE(redAt(41, 49));
    // A texture of -1 and then no actor at all both leave the rectangle undrawn. HitTest still
    // answers true inside it, so a faceless window still takes the mouse.
    card.m_Texture = -1;
    EXPECT_FALSE(redAt(20, 20));
    window.SetCardActor(nullptr);
    EXPECT_FALSE(redAt(20, 20));
    EXPECT_TRUE(window.HitTest(20, 20));
}

// The window's left comes from the truncated x, 10.7 giving 10. Its bottom is the truncated y plus
// the height: 20.2 gives 20, plus 40 gives 60.
TEST_F(CardWindowsTest, WindowsFollowTheirActorsAndGoWithThem)
{
    CardActor elf;
    CardActor bear;
    elf.m_Position = Vector3{10.7f, 20.2f, 0.0f};
    // A null actor gets no window, and the call returns nullptr.
    EXPECT_EQ(CreateCardWindowForActor(nullptr, 30, 40), nullptr);
    CardWindow* const window = CreateCardWindowForActor(&elf, 30, 40);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetLeft(), 10);
    EXPECT_EQ(window->GetBottom(), 60);
    CreateCardWindowAt(&elf, 100, 100, 30, 40);
    CreateCardWindowAt(&bear, 200, 100, 30, 40);
    EXPECT_EQ(WindowAt(15, 25)->GetCardActor(), &elf);

    // A removed actor leaves no window behind, in the list or in the toolkit, the close-up window included.
    GetCloseUpWindow()->SetCardActor(&elf);
    // A plain actor owns no card window, so releasing it leaves all three created windows in
    // place. GetCardWindowCount counts those three and not the close-up window.
    Actor plain(ACTOR_TYPE_PLAIN);
    ReleaseActorCardWindow(&plain);
    // Releasing the elf takes both of its windows at once, 3 down to 1, and also clears the elf
    // from the close-up window.
    EXPECT_EQ(GetCardWindowCount(), 3);
    ReleaseActorCardWindow(&elf);
    EXPECT_EQ(GetCardWindowCount(), 1);
    EXPECT_EQ(WindowAt(15, 25), nullptr);
    EXPECT_EQ(WindowAt(110, 110), nullptr);
    EXPECT_EQ(GetCloseUpWindow()->GetCardActor(), nullptr);
    EXPECT_EQ(WindowAt(210, 110)->GetCardActor(), &bear);

    // RebuildCardWindows empties the list and removes each window from the toolkit, so the bear's
    // window no longer answers hit tests.
    RebuildCardWindows();
    EXPECT_EQ(GetCardWindowCount(), 0);
    EXPECT_EQ(WindowAt(210, 110), nullptr);
}

// The frame's windows are made again each frame: the next frame's keep nothing of the last one's card, place or
// hover, and the toolkit looks at the cursor again as it does when windows go.
TEST_F(CardWindowsTest, NextFramesWindowsKeepNothingOfTheLastFrames)
{
    CardActor elf;
    CardActor bear;
    CardWindow* const first = CreateCardWindowAt(&elf, 10, 10, 30, 40);
    GUI_Manager& manager = *GetGUIManager();
    GUI_InputEvent move;
    move.code = GUI_MOUSE_MOVE;
    move.x = 15;
    move.y = 15;
    // The move makes the first window the hover window. Update then leaves HasChanged false, so
    // the true seen after RebuildCardWindows can only come from the rebuild itself.
    manager.DispatchEvent(move);
    EXPECT_EQ(manager.GetHoverWindow(), first);
    manager.Update();
    EXPECT_FALSE(manager.HasChanged());

    RebuildCardWindows();
    EXPECT_EQ(manager.GetHoverWindow(), nullptr);
    EXPECT_TRUE(manager.HasChanged());
    EXPECT_EQ(WindowAt(15, 15), nullptr);

    // The new frame's only window is at its own place with its own actor. Nothing at (15, 15)
    // survives from the first frame.
    CardWindow* const second = CreateCardWindowAt(&bear, 100, 100, 30, 40);
    EXPECT_EQ(GetCardWindowCount(), 1);
    EXPECT_EQ(WindowAt(15, 15), nullptr);
    EXPECT_EQ(WindowAt(110, 110), second);
    EXPECT_EQ(second->GetCardActor(), &bear);
    RebuildCardWindows();
    EXPECT_EQ(WindowAt(110, 110), nullptr);
}

// The close-up window is placed over m_PreviewRect, (50, 60) to (150, 200), so (100, 100) lies
// inside it.
TEST_F(CardWindowsTest, CloseUpWindowLiesOverTheCloseUpRectangleWhilePickingIsReady)
{
    CardActor preview;
    GetGameDisplay()->m_PreviewRect = RasterRect{50, 60, 150, 200};
    // With the second argument false, no card window is placed at all.
    UpdateCloseUpWindow(&preview, false);
    EXPECT_EQ(WindowAt(100, 100), nullptr);
    UpdateCloseUpWindow(&preview, true);
    ASSERT_NE(WindowAt(100, 100), nullptr);
    EXPECT_EQ(WindowAt(100, 100)->GetCardActor(), &preview);
    RebuildCardWindows();
    EXPECT_EQ(WindowAt(100, 100), nullptr);
}

// Mode 1 is the physical lesson's graveyard list. Opening player 1's list closes player 0's, so at
// most one list is open at a time here, and toggling an open list closes it.
TEST_F(CardWindowsTest, PhysicalGraveyardDialogs)
{
    s_GameMode = 1;
    OpenGraveyardDialog(0);
    EXPECT_TRUE(IsGraveyardDialogOpen(0));
    OpenGraveyardDialog(1);
    EXPECT_FALSE(IsGraveyardDialogOpen(0));
    EXPECT_TRUE(IsGraveyardDialogOpen(1));
    ToggleGraveyardDialog(1);
    EXPECT_FALSE(IsGraveyardDialogOpen(1));

    // While advice blocks, a list does not open, but an open one still closes.
    CardActor parked;
    SetMistimedCard(&parked);
    ToggleGraveyardDialog(0);
    EXPECT_FALSE(IsGraveyardDialogOpen(0));
    // The list is opened with nothing parked. The next toggle, made with a card parked again,
    // checks that closing is not blocked.
    SetMistimedCard(nullptr);
    ToggleGraveyardDialog(0);
    SetMistimedCard(&parked);
    ToggleGraveyardDialog(0);
    EXPECT_FALSE(IsGraveyardDialogOpen(0));
    SetMistimedCard(nullptr);
}

// An open list shows the graveyard as it is now: a card put in appears, a card raised out goes.
TEST_F(CardWindowsTest, AnOpenPhysicalGraveyardListFollowsItsGraveyard)
{
    s_GameMode = 1;
    CardActor first;
    CardActor second;
    OpenGraveyardDialog(PLAYER_HUMAN);
    ASSERT_NE(GetOpenGraveyardDialog(PLAYER_HUMAN), nullptr);
    // Each step changes the graveyard and names the card count the open list must then show. The
    // loop runs them in order, so each count builds on the steps before it.
    struct Step {
        const char* name;
        std::function<void()> change;
        int shown;
    };
    const Step steps[] = {
        {"first put in", [&] { PutCardIntoGraveyard(&first); }, 1},
        {"second put in", [&] { PutCardIntoGraveyard(&second); }, 2},
        {"first raised out", [&] { EXPECT_TRUE(RemoveFromGraveyard(&first)); }, 1},
        {"a card not there", [&] { EXPECT_FALSE(RemoveFromGraveyard(&first)); }, 1},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(GetOpenGraveyardDialog(PLAYER_HUMAN)->GetCardCount(), step.shown) << step.name;
    }
    ASSERT_EQ(GetOpenGraveyardDialog(PLAYER_HUMAN)->GetCardCount(), 1);
    EXPECT_EQ(GetOpenGraveyardDialog(PLAYER_HUMAN)->GetCardWindow(0)->GetCardActor(), &second);
    // Only the human's list was opened, so the CPU has no open dialog.
    EXPECT_EQ(GetOpenGraveyardDialog(PLAYER_CPU), nullptr);
}

// Mode 3 is the online lesson. Its open graveyard fans the cards out over zone 27, (100, 20) to
// (200, 200), and closing it sends each card back to pile point (5, 6).
TEST_F(CardWindowsTest, OnlineGraveyardCascadesAndSnapsBack)
{
    s_GameMode = 3;
    GameDisplay& display = *GetGameDisplay();
    display.m_Zones[27].rect = RasterRect{100, 20, 200, 200};
    display.m_PilePoints[2] = MatPoint{5, 6};
    CardActor first;
    CardActor second;
    PlayerState& human = *GetPlayerState(0);
    human.m_Graveyard[0] = &first;
    human.m_Graveyard[1] = &second;
    human.m_GraveyardCount = 2;

    CardActor parked;
    SetMistimedCard(&parked);  // the online lesson does not wait on the physical lesson's advice
    ToggleGraveyardDialog(0);
    EXPECT_TRUE(display.m_GraveyardOpen[0]);
    // The cards cascade in graveyard order, each 12 lower than the one before: first at (120, 44),
    // second at y 56. One card window is made for each card.
    LayOutOnlineGraveyards();
    EXPECT_EQ(first.m_Position.x, 120.0f);
    EXPECT_EQ(first.m_Position.y, 44.0f);
    EXPECT_EQ(second.m_Position.y, 56.0f);
    EXPECT_EQ(GetCardWindowCount(), 2);
    // The later card lies in front where they overlap.
    EXPECT_EQ(WindowAt(125, 60)->GetCardActor(), &second);

    // Closing moves every graveyard card back to the pile point, x 5 and y 6, whatever its place
    // in the cascade.
    ToggleGraveyardDialog(0);
    EXPECT_FALSE(display.m_GraveyardOpen[0]);
    EXPECT_EQ(first.m_Position.x, 5.0f);
    EXPECT_EQ(second.m_Position.y, 6.0f);
    SetMistimedCard(nullptr);
}

} // namespace
