// A message window asked for every frame inside the real loop, answered by a scripted click.
#include "tests/app/AppFixture.h"

#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "engine/scene/ScriptParser.h"
#include "gui/OldButton.h"
#include "gui/OldDialog.h"

#include <vector>

namespace {

class MessageWindowLoopTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        UseCameraOnlyLevels();
    }
};

using test::TickOnce;

// Returns the id of the window it asks for, which the reply checks below compare against; the test
// calls it again before each frame, as the loop needs the window asked for anew each time.
int AskForOk()
{
    return GetGameDisplay()->AddMessageWindow(4, 0, u"Ready?", 200, 120, nullptr, true, 40, 40, 1, u"psok", u"psokmo",
                                              nullptr, 0, 0, 0);
}

TEST_F(MessageWindowLoopTest, TheOkButtonOfAMessageWindowAnswersThroughTheLoop)
{
    RunInside([] {
        // Game mode 1 is requested and the current mode set to -1, so the assertion after one
        // frame shows the loop made the switch.
        s_RequestedGameMode = 1;
        s_GameMode = -1;
        TickOnce();
        ASSERT_EQ(s_GameMode, 1);
        // One 40x20 block of a single pixel value serves as both button textures that AskForOk
        // names.
        static const std::vector<std::uint16_t> pixels(40 * 20, 0x07E0);
        AddTextureName(u"psok", GetGameDisplay()->CreateTextureFromPixels(pixels.data(), 40, 20, 1));
        AddTextureName(u"psokmo", GetGameDisplay()->CreateTextureFromPixels(pixels.data(), 40, 20, 1));

        AskForOk();
        TickOnce();
        const OldDialog* const dialog = GetGameDisplay()->GetMessageDialog(4);
        ASSERT_NE(dialog->GetButtonA(), nullptr);
        // Five pixels in from the button's top-left corner, so the pointer lands inside button A.
        const int x = dialog->GetButtonA()->GetLeft() + 5;
        const int y = dialog->GetButtonA()->GetTop() + 5;
        // Before any mouse event no reply has been recorded.
        EXPECT_EQ(GetGameDisplay()->m_LastReplyId, -1);

        // The pointer moves over the button a frame before the press, with the window asked for
        // again that frame.
        plat::Event move;
        move.type = plat::EventType::MouseMove;
        move.x = x;
        move.y = y;
        plat::headless::QueueEvent(move);
        AskForOk();
        TickOnce();

        plat::Event press = move;
        press.type = plat::EventType::ButtonDown;
        press.button = plat::BUTTON_LEFT;
        plat::headless::QueueEvent(press);
        // The press is read in the frame of this request, so this id is the one the reply must
        // carry.
        const int id = AskForOk();
        TickOnce();
        EXPECT_EQ(GetGameDisplay()->m_LastReplyId, id);
        EXPECT_EQ(GetGameDisplay()->m_LastReplyAnswer, OLD_BUTTON_PART_LEFT);

        plat::Event release = press;
        release.type = plat::EventType::ButtonUp;
        plat::headless::QueueEvent(release);
        AskForOk();
        TickOnce();
        EXPECT_EQ(GetGameDisplay()->m_LastReplyId, -1) << "a reply lasts the frame of its click";

        // A quick click, pressed and released between two frames: the window is put back in the frame before its
        // button reads the click, so the click is still its own.
        plat::headless::QueueEvent(press);
        // Both the press and the release go into the queue before a single frame runs.
        plat::headless::QueueEvent(release);
        const int quickId = AskForOk();
        TickOnce();
        EXPECT_EQ(GetGameDisplay()->m_LastReplyId, quickId) << "a quick click on the button was lost";
        EXPECT_EQ(GetGameDisplay()->m_LastReplyAnswer, OLD_BUTTON_PART_LEFT);
    });
}

} // namespace
