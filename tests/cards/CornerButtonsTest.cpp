/*
 * Drives the table's corner buttons through GameDisplay::UpdateCornerButtons, with MouseState and
 * the display's last reply standing in for the player. Pressing the quit button raises a pending
 * prompt, and each unanswered frame asks for the warning again under message record key 2 with a
 * fresh id. A reply counts only when its id matches the latest request: answer 1 ends the game,
 * while answer 2 keeps the prompt until the next BeginFrame. A last test shows that the launchmode
 * registry value decides whether Exit quits the program or returns to screen 1.
 */
#include "cards/CornerButtons.h"
#include "engine/core/QuitRequest.h"
#include "engine/core/RegistrySettings.h"
#include "tests/cards/TableDrawFixture.h"

#include <gtest/gtest.h>

namespace {

// A game's table with the quit button (button 4) at (10, 10)-(40, 30).
class CornerButtonsTest : public tabletest::TableDrawFixture {
protected:
    // Screen 11, scene tag 1 and both game modes set to 1 make a game in progress. The reply
    // fields take the same no-answer values ShowWarning sets each frame, and both quit states are
    // cleared so nothing carries over from an earlier test.
    void SetUp() override
    {
        TableDrawFixture::SetUp();
        GameDisplay& display = *GetGameDisplay();
        display.m_ScreenId = 11;
        display.m_SceneTag = 1;
        s_GameMode = 1;
        s_RequestedGameMode = 1;
        display.m_CornerButtonRects[4] = RasterRect{10, 10, 40, 30};
        display.m_LastReplyId = -1;
        display.m_LastReplyAnswer = 0;
        ClearQuitPrompt();
        ClearQuitRequest();
    }

    void TearDown() override
    {
        ClearQuitPrompt();
        ClearQuitRequest();
        // launchmode goes back to 0, the value under which Exit ends the program in
        // LaunchModeDecidesWhatExitAndBackDo.
        GetGameDisplay()->m_CornerButtonRects = {};
        GetRegistrySettings()->SetInt(u"launchmode", 0);
        s_RequestedGameMode = 0;
        TableDrawFixture::TearDown();
    }

    // (20, 20) lies inside the quit button's (10, 10)-(40, 30). The mouse is reset afterwards so
    // later updates see no press.
    void PressQuit()
    {
        MouseState.x = 20;
        MouseState.y = 20;
        MouseState.leftHeld = 1;
        GetGameDisplay()->UpdateCornerButtons();
        MouseState = MouseRecord();
    }

    // One frame without an answer: the warning is asked for again under key 2, each time with a new message id,
    // and the frame's end forgets the request. Returns the id of this frame's request.
    int ShowWarning()
    {
        GameDisplay& display = *GetGameDisplay();
        display.m_LastReplyId = -1;
        display.m_LastReplyAnswer = 0;
        display.UpdateCornerButtons();
        // at() throws when the frame made no record under key 2, so a frame that fails to ask for
        // the warning fails the test instead of reading junk.
        const int id = display.m_MessageRecords.at(2).messageId;
        display.m_MessageRecords.clear();
        return id;
    }
};

TEST_F(CornerButtonsTest, YesLeavesTheGame)
{
    PressQuit();
    ASSERT_TRUE(IsQuitPromptPending());
    // Two frames go by unanswered, and only the id of the second is kept: each frame's request has
    // a new id.
    ShowWarning();
    const int id = ShowWarning();
    EXPECT_TRUE(IsQuitPromptPending()) << "unanswered: the game goes on";
    EXPECT_EQ(s_RequestedGameMode, 1);
    // Answering the latest id with 1 clears the prompt, drops the requested mode from 1 to 0 and
    // sets the scene tag to 0, all within this one update.
    GetGameDisplay()->m_LastReplyId = id;
    GetGameDisplay()->m_LastReplyAnswer = 1;
    GetGameDisplay()->UpdateCornerButtons();
    EXPECT_FALSE(IsQuitPromptPending());
    EXPECT_EQ(s_RequestedGameMode, 0);
    EXPECT_EQ(GetGameDisplay()->m_SceneTag, 0);
}

TEST_F(CornerButtonsTest, NoKeepsTheGameAndTheButtonAsksAgain)
{
    PressQuit();
    int id = ShowWarning();
    // An answer whose id is not the latest request's is ignored, but that frame still asks again,
    // and the new id is read from its record.
    GetGameDisplay()->m_LastReplyId = id + 100;
    GetGameDisplay()->m_LastReplyAnswer = 2;
    GetGameDisplay()->UpdateCornerButtons();
    EXPECT_TRUE(IsQuitPromptPending()) << "an answer to another window is not ours";
    id = GetGameDisplay()->m_MessageRecords.at(2).messageId;
    GetGameDisplay()->m_MessageRecords.clear();
    GetGameDisplay()->m_LastReplyId = id;
    GetGameDisplay()->m_LastReplyAnswer = 2;
    GetGameDisplay()->UpdateCornerButtons();
    EXPECT_TRUE(IsQuitPromptPending()) << "the game stands behind the warning to the end of the frame that answered it";
    // Only the next BeginFrame clears a refused prompt. The game mode and scene tag are untouched,
    // and a fresh press raises the prompt again.
    GetGameDisplay()->BeginFrame();
    EXPECT_FALSE(IsQuitPromptPending());
    EXPECT_EQ(s_RequestedGameMode, 1);
    EXPECT_EQ(GetGameDisplay()->m_SceneTag, 1);
    PressQuit();
    EXPECT_TRUE(IsQuitPromptPending());
}

// Scene tag 0 and screen 6 with button 2 at (100, 10)-(130, 30). The cursor at (110, 20) is held
// on it, and it stays held for both updates.
TEST_F(CornerButtonsTest, LaunchModeDecidesWhatExitAndBackDo)
{
    GameDisplay& display = *GetGameDisplay();
    display.m_SceneTag = 0;
    display.m_ScreenId = 6;
    display.m_CornerButtonRects[2] = RasterRect{100, 10, 130, 30};
    MouseState.x = 110;
    MouseState.y = 20;
    MouseState.leftHeld = 1;
    display.UpdateCornerButtons();
    EXPECT_TRUE(IsQuitRequested()) << "launch mode 0: Exit ends the program";

    ClearQuitRequest();
    // With launchmode 1 the same press sets no quit request and switches to screen 1.
    GetRegistrySettings()->SetInt(u"launchmode", 1);
    display.UpdateCornerButtons();
    EXPECT_FALSE(IsQuitRequested());
    EXPECT_EQ(display.m_ScreenId, 1) << "launch mode 1: Exit returns to the first screen";
}

} // namespace
