// A hand too big for its row, in every lesson, in the real frame loop with the shipped data: the row narrows, the
// cards overlapping, so that every card of the hand lies whole inside the window and takes the pointer where it
// shows, in a window maximised on a large screen and restored to each smaller size; then the game goes on to its
// next turn. The frames are saved when TESSEL_SAVE_FRAMES names a folder.
#include "tests/app/AppFixture.h"
#include "tests/app/MouseGesture.h"
#include "tests/app/OnlineBot.h"
#include "tests/app/ScriptedLearner.h"
#include "tests/cards/DealtCard.h"

#include "cards/CardActor.h"
#include "cards/CardWindows.h"
#include "cards/TableInput.h"
#include "cards/TableReset.h"
#include "engine/raster/Raster.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/OnlineTurnState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gui/GUI_Manager.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/HumanPayment.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using test::Tick;

constexpr int HAND_SIZE = 12;

struct WindowSize {
    int width;
    int height;
    int state;
};

// Maximised on the largest screen the program takes, then restored to each smaller size it takes.
constexpr WindowSize SIZES[] = {
    {1280, 1024, SIZE_MAXIMIZED},
    {1024, 768, SIZE_RESTORED},
    {800, 600, SIZE_RESTORED},
};

class HandRowLoopTest : public test::AppFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        UseShippedTable({"level01_u.cfg", "level02_u.cfg", "level03_u.cfg", "level04_u.cfg"}, 1280, 1024);
        // The back buffer takes the desktop's size: the whole client is drawn.
        plat::headless::SetDesktopMode(plat::DisplayMode{1280, 1024, 16, 60, 0xF800, 0x07E0, 0x001F});
        ForgetLastGame();
    }
};

bool Online()
{
    return s_GameMode >= 3;
}

bool InOwnOnlineMainPhase()
{
    return s_GameBegun && s_HumanTurn && s_MulliganState == 1 && test::HumanState() == 5 &&
           GetSpellStack().GetCount() == 0 && !GetPaymentState().paying && !IsAnyCardMoving() && s_TurnNumber >= 1;
}

// The learner's hand, left to right.
std::vector<CardActor*> Hand()
{
    std::vector<CardActor*> hand;
    for (CardActor* const card : GetCardActors())
        if (card->GetOwner() == PLAYER_HUMAN && card->IsHeld() && !card->IsInLibrary() && card->IsNotLeaving())
            hand.push_back(card);
    std::sort(hand.begin(), hand.end(),
              [](const CardActor* a, const CardActor* b) { return a->m_Position.x < b->m_Position.x; });
    return hand;
}

// The hand lies still: the cards that rise under the pointer one after another, each a moment after the last,
// have all come to their places.
bool HandAtRest()
{
    constexpr int STILL_FRAMES = 40;
    int still = 0;
    for (int frame = 0; frame < 600 && still < STILL_FRAMES; ++frame) {
        Tick();
        const std::vector<CardActor*> hand = Hand();
        const bool moving = std::any_of(hand.begin(), hand.end(), [](const CardActor* card) {
            return card->m_Position.x != card->m_TargetPoint.x || card->m_Position.y != card->m_TargetPoint.y;
        });
        still = moving ? 0 : still + 1;
    }
    return still >= STILL_FRAMES;
}

// Where the frame shows the card's face in front of every other face, the pointer takes that card: the first such
// point, and how many of them give the pointer to another card of the hand instead. False when the face shows
// nowhere.
bool ShowingPoint(const CardActor* card, int& x, int& y, int& taken)
{
    const std::vector<DrawPrimitive> drawn = GetRaster()->GetFramePrimitives();
    std::vector<int> faces;
    for (const CardActor* const other : GetCardActors())
        faces.insert(faces.end(), {other->m_Texture, other->m_TextureRotated});
    const float left = card->m_Position.x;
    const float top = card->m_Position.y;
    bool shows = false;
    taken = 0;
    for (int py = static_cast<int>(top) + 4; py < static_cast<int>(top) + GetGameDisplay()->GetCardHeight() - 2;
         py += 4) {
        for (int px = static_cast<int>(left) + 4; px < static_cast<int>(left) + GetGameDisplay()->GetCardWidth() - 2;
             px += 3) {
            if (px < 0 || py < 0 || px >= s_ClientWidth || py >= s_ClientHeight)
                continue;
            const DrawPrimitive* front = nullptr;
            for (const DrawPrimitive& p : drawn) {
                const bool face = (p.flags & PRIM_TEXTURE) != 0 && (p.flags & PRIM_TRIANGLE) == 0 &&
                                  std::find(faces.begin(), faces.end(), p.item) != faces.end();
                if (face && p.x0 <= static_cast<float>(px) && static_cast<float>(px) < p.x1 &&
                    p.y0 <= static_cast<float>(py) && static_cast<float>(py) < p.y1)
                    front = &p;
            }
            if (front == nullptr || front->item != card->m_Texture || front->x0 != left || front->y0 != top)
                continue;
            const CardActor* const pointed = GetCardWindowActor(GetGUIManager()->GetWindowAt(px, py));
            if (pointed != nullptr && pointed != card) {
                ++taken;
                continue;
            }
            if (pointed == card && !shows) {
                shows = true;
                x = px;
                y = py;
            }
        }
    }
    return shows;
}

std::string Name(const CardActor* card)
{
    return card->GetNameField() != nullptr ? plat::ToUtf8(card->GetNameField()) : std::string("a card");
}

std::string Where(const CardActor* card)
{
    return std::to_string(static_cast<int>(card->m_Position.x)) + "," +
           std::to_string(static_cast<int>(card->m_Position.y));
}

// Every card of the hand at this size: its face drawn inside the window (the physical hand lies low until the
// pointer raises it), and the pointer resting where it shows points at it.
void CheckHandAt(const WindowSize& size)
{
    const std::string at = std::to_string(size.width) + "x" + std::to_string(size.height);
    SCOPED_TRACE(at);
    if (s_ClientWidth != size.width || s_ClientHeight != size.height) {
        test::QueueSize(size.width, size.height, size.state);
        Tick();
    }
    ASSERT_EQ(s_ClientWidth, size.width);
    test::Mouse(plat::EventType::MouseMove, size.width / 2, 10);
    ASSERT_TRUE(HandAtRest()) << "the hand never came to rest";
    test::DrawFrame("hand-row-mode" + std::to_string(s_GameMode) + "-" + at, 30);
    const std::vector<CardActor*> hand = Hand();
    ASSERT_EQ(static_cast<int>(hand.size()), HAND_SIZE);
    const int width = GetGameDisplay()->GetCardWidth();
    const int height = GetGameDisplay()->GetCardHeight();
    for (const CardActor* const card : hand) {
        const int left = static_cast<int>(card->m_Position.x);
        const int top = static_cast<int>(card->m_Position.y);
        EXPECT_TRUE(left >= 0 && left + width <= size.width)
            << Name(card) << " at " << Where(card) << " runs past the window's side";
        if (Online()) {
            EXPECT_TRUE(top >= 0 && top + height <= size.height)
                << Name(card) << " at " << Where(card) << " runs past the window's bottom";
        }
    }
    for (const CardActor* const card : hand) {
        // The physical hand rises under the pointer.
        ASSERT_TRUE(HandAtRest()) << "the hand never came to rest";
        Tick(true);
        int x = 0;
        int y = 0;
        int taken = 0;
        const bool shows = ShowingPoint(card, x, y, taken);
        EXPECT_EQ(taken, 0) << "at " << taken << " points where " << Name(card) << " at " << Where(card)
                            << " shows, the pointer takes another card";
        if (!shows) {
            ADD_FAILURE() << Name(card) << " at " << Where(card) << " shows nowhere the pointer takes it";
            continue;
        }
        test::Mouse(plat::EventType::MouseMove, x, y);
        for (int i = 0; i < 12; ++i)
            Tick();
        EXPECT_EQ(GetTableInput().pointedCard, card)
            << "the pointer at " << x << "," << y << " on " << Name(card) << " points at "
            << (GetTableInput().pointedCard != nullptr ? Name(GetTableInput().pointedCard) : std::string("nothing"));
        if (card == hand.back() && !Online()) {
            // The risen hand stands whole inside the window, but for a card below the learner's mat: that one
            // rises to the mat's lower edge, never over the token, the pile or the graveyard the learner is sent to.
            ASSERT_TRUE(HandAtRest());
            test::DrawFrame("hand-row-mode" + std::to_string(s_GameMode) + "-" + at + "-risen");
            for (const CardActor* const risen : Hand()) {
                const RasterRect r{static_cast<int>(risen->m_Position.x), static_cast<int>(risen->m_Position.y),
                                   static_cast<int>(risen->m_Position.x) + width,
                                   static_cast<int>(risen->m_Position.y) + height};
                EXPECT_TRUE(test::RisenInSight(r, size.height)) << Name(risen) << " rose to " << Where(risen);
            }
        }
    }
    test::Mouse(plat::EventType::MouseMove, size.width / 2, 10);
}

TEST_P(HandRowLoopTest, EveryCardOfAFullHandLiesInsideTheWindowAndTakesThePointer)
{
    const int mode = GetParam();
    RunInside([mode] {
        Tick();
        SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
        plat::SeedRand(3);
        ResetTable(mode);
        test::OnlineBot bot;
        bot.SetLandsOnly(true);
        test::ScriptedLearner learner;
        if (mode >= 3) {
            for (int frame = 0; frame < 4000 && !InOwnOnlineMainPhase(); ++frame) {
                bot.Step();
                Tick();
            }
            ASSERT_TRUE(InOwnOnlineMainPhase()) << "the learner's main phase never came";
        } else {
            ASSERT_TRUE(test::PlayUntilBetweenGestures(learner, test::IsQuietMainPhase, 40000))
                << "the learner's main phase never came";
        }
        // Spells, not lands: the learner plays no second land in its turn.
        for (int i = static_cast<int>(Hand().size()); i < HAND_SIZE; ++i)
            ASSERT_NE(test::DealFromDeck(PLAYER_HUMAN, true, [](const CARD& card) { return !card.IsLand(); }), nullptr);
        for (const WindowSize& size : SIZES)
            ASSERT_NO_FATAL_FAILURE(CheckHandAt(size));

        if (mode >= 3) {
            const int turn = s_TurnNumber;
            for (int frame = 0; frame < 6000 && s_TurnNumber == turn; ++frame) {
                bot.Step();
                Tick();
            }
            EXPECT_GT(s_TurnNumber, turn) << "the game stood still";
        } else {
            EXPECT_TRUE(test::PlayUntilBetweenGestures(learner, [] { return s_CpuTurn && !s_HumanTurn; }, 40000))
                << "the opponent's turn never came";
        }
    });
}

INSTANTIATE_TEST_SUITE_P(EveryLesson, HandRowLoopTest, ::testing::Values(1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& info) { return "Mode" + std::to_string(info.param); });

} // namespace
