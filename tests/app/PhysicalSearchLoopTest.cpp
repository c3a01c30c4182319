// The learner's own search of its library in the basic physical lesson, in the real frame loop with the shipped data
// at 800x600: Zolaksar cast from the hand opens the library list; the land dragged from it onto the learner's lands
// comes onto the table tapped, a click on the library pile shuffles it, and the game goes on to the learner's next
// turn. A card of the list that is no land, dragged, is refused with its word in sight; a land refused while the spell
// waits keeps its word in sight; in both lessons, and the search opens once it is taken back. The frames are saved
// when TESSEL_SAVE_FRAMES names a folder.
#include "tests/app/AppFixture.h"
#include "tests/app/MouseGesture.h"
#include "tests/app/ScriptedLearner.h"
#include "tests/cards/DealtCard.h"

#include "cards/Card.h"
#include "cards/CardActor.h"
#include "cards/CardBehaviour.h"
#include "cards/CardIds.h"
#include "cards/LibraryDialog.h"
#include "cards/TableReset.h"
#include "engine/core/StringTable.h"
#include "engine/core/TextHelpers.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/AdviceState.h"
#include "gamestate/CardMoveState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/TurnFlags.h"
#include "gui/OldDialog.h"
#include "lessons/LessonBox.h"
#include "lessons/PlayChecks.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/ManaPool.h"
#include "rules/SpellStack.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using test::DragPointer;
using test::IsQuietMainPhase;
using test::PlayUntilBetweenGestures;
using test::Tick;
using test::TickUntil;
using test::VisiblePoint;
using test::WindowRect;

using PhysicalSearchLoopTest = test::PhysicalTableFixture;

CardActor* Deal(int id, bool held)
{
    CardActor* const card = test::DealCard(id, PLAYER_HUMAN, held);
    if (card != nullptr)
        card->m_Position.z = CARD_START_DEPTH;
    return card;
}

// The learner's lands on the table, tapped or not.
int CountLands(bool tapped)
{
    int count = 0;
    for (const CardActor* const card : GetCardActors())
        count += card->GetOwner() == PLAYER_HUMAN && card->IsLand() && !card->IsHeld() && !card->IsInLibrary() &&
                         card->IsNotLeaving() && (card->GetTapState() == TAP_TAPPED) == tapped
                     ? 1
                     : 0;
    return count;
}

// The lesson plays to the learner's quiet main phase; Zolaksar is then dealt into the hand with the Forests that pay
// for it on the table.
void StartWithSearchInHand(int mode, test::ScriptedLearner& learner, CardActor*& sorcery,
                           std::vector<CardActor*>& lands)
{
    Tick();
    SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
    plat::SeedRand(3);
    ResetTable(mode);
    ASSERT_TRUE(PlayUntilBetweenGestures(learner, IsQuietMainPhase, 40000)) << "the learner's main phase never came";
    sorcery = Deal(CD_ZOLAKSAR, true);
    ASSERT_NE(sorcery, nullptr);
    for (int i = 0; i < sorcery->GetManaCounters()->Total(); ++i)
        lands.push_back(Deal(CD_FOREST1, false));
    UpdateHumanAvailableMana();
    for (int i = 0; i < 40; ++i)
        Tick();
    test::AnswerCardDialogs(6);
}

TEST_F(PhysicalSearchLoopTest, TheLandTheLearnerDragsFromItsLibraryListComesOntoTheTableTapped)
{
    RunInside([] {
        test::ScriptedLearner learner;
        CardActor* sorcery = nullptr;
        std::vector<CardActor*> lands;
        ASSERT_NO_FATAL_FAILURE(StartWithSearchInHand(1, learner, sorcery, lands));

        ASSERT_NO_FATAL_FAILURE(test::CastFromHandAndPay(sorcery, lands));
        ASSERT_TRUE(sorcery->IsOnStack()) << "Zolaksar is not cast";
        const int untapped = CountLands(false);
        const int tapped = CountLands(true);

        ASSERT_TRUE(PlayUntilBetweenGestures(learner, [] { return GetSpellStack().IsLibraryListOpen(); }, 1200))
            << "the library list never opened";
        test::DrawFrame("physical-search-list");
        ASSERT_TRUE(PlayUntilBetweenGestures(learner, [] { return !GetSpellStack().m_ResolutionPaused; }, 1200))
            << "the search never ended";
        EXPECT_FALSE(GetSpellStack().IsLibraryListOpen());
        EXPECT_EQ(CountLands(true), tapped + 1) << "the land found is not on the table, tapped";
        EXPECT_EQ(CountLands(false), untapped);
        const int turn = s_HumanTurnCount;
        EXPECT_TRUE(PlayUntilBetweenGestures(learner, [turn] { return s_HumanTurn && s_HumanTurnCount > turn; }, 20000))
            << "the game stands still after the search";
    });
}

// Windows shown on the table other than the one given that lie over a part of it.
bool OverlaidByAnother(const GUI_Window& window)
{
    const GameDisplay& display = *GetGameDisplay();
    std::vector<const GUI_Window*> shown;
    for (const OldDialog* const dialog : display.m_RegisteredMessageDialogs)
        if (dialog != nullptr && !dialog->IsHidden())
            shown.push_back(dialog);
    for (const GUI_Window* const other : display.GetGameWindows())
        if (display.IsWindowRegistered(other) && !other->IsHidden() && other->GetRight() > other->GetLeft())
            shown.push_back(other);
    return std::any_of(shown.begin(), shown.end(), [&window](const GUI_Window* other) {
        return other != &window && test::Overlap(WindowRect(window), WindowRect(*other));
    });
}

// The frames of the wait in which the parked card had no word in sight: no error box, or one another window lies over
// or under.
int SilentFrames(int frames)
{
    int silent = 0;
    for (int i = 0; i < frames; ++i) {
        Tick();
        const Messagebox* const box = GetShownLessonBox(KIND_PLAY_ERROR);
        silent += box == nullptr || OverlaidByAnother(*box) ? 1 : 0;
    }
    return silent;
}

// In either lesson (the parameter), from the learner's quiet main phase with Zolaksar in hand and the Forests that
// pay for it on the table, the body plays on.
class SearchInHandLoopTest : public test::PhysicalTableFixture, public ::testing::WithParamInterface<int> {
protected:
    using Body = std::function<void(int, test::ScriptedLearner&, CardActor*, std::vector<CardActor*>&)>;
    void PlayFromSearchInHand(const Body& body)
    {
        const int mode = GetParam();
        RunInside([mode, &body] {
            test::ScriptedLearner learner;
            CardActor* sorcery = nullptr;
            std::vector<CardActor*> lands;
            ASSERT_NO_FATAL_FAILURE(StartWithSearchInHand(mode, learner, sorcery, lands));
            body(mode, learner, sorcery, lands);
        });
    }
};

// The learner casts Zolaksar, and while it waits on the stack drops a second land on the play area: the land is refused
// and parked. While the learner reads for seconds the error stands in sight, the search's list over nothing of it;
// taken back, the search opens with its prompt in sight, and the game goes on to the next turn.
class ParkedBeforeSearchLoopTest : public SearchInHandLoopTest {};

TEST_P(ParkedBeforeSearchLoopTest, ALandRefusedBeforeTheSearchKeepsItsWordAndTheSearchItsPrompt)
{
    PlayFromSearchInHand([](int mode, auto& learner, CardActor* sorcery, auto& lands) {
        if (!IsLandPlayedThisTurn()) {
            CardActor* const first = Deal(CD_FOREST1, true);
            ASSERT_NE(first, nullptr);
            for (int i = 0; i < 40; ++i)
                Tick();
            ASSERT_NO_FATAL_FAILURE(test::DropOnPlayArea(first));
            ASSERT_TRUE(IsLandPlayedThisTurn()) << "the turn's land was not played";
            test::AnswerCardDialogs(6);
        }
        CardActor* const second = Deal(CD_FOREST1, true);
        ASSERT_NE(second, nullptr);
        for (int i = 0; i < 40; ++i)
            Tick();

        ASSERT_NO_FATAL_FAILURE(test::CastFromHandAndPay(sorcery, lands));
        ASSERT_TRUE(sorcery->IsOnStack()) << "Zolaksar is not cast";
        ASSERT_FALSE(GetSpellStack().IsLibraryListOpen()) << "the search opened before the learner could drop";
        ASSERT_NO_FATAL_FAILURE(test::DropOnPlayArea(second));
        ASSERT_EQ(GetUnaffordableCard(), second) << "the second land is not refused";
        EXPECT_LE(SilentFrames(360), 2) << "the refused land's word went out of sight while the learner read";
        test::DrawFrame("physical-search-parked-" + std::to_string(mode));

        int x = 0;
        int y = 0;
        ASSERT_TRUE(VisiblePoint(second, x, y)) << "the refused land does not show";
        DragPointer(x, y, 400, 590);
        ASSERT_TRUE(TickUntil([] { return GetUnaffordableCard() == nullptr; }, 60)) << "the land stays parked";
        ASSERT_TRUE(TickUntil([] { return GetSpellStack().IsLibraryListOpen(); }, 600)) << "the search never opened";
        for (int i = 0; i < 30; ++i)
            Tick();
        const Messagebox* const prompt = GetSpellStack().GetWindow();
        ASSERT_NE(prompt, nullptr);
        EXPECT_TRUE(GetGameDisplay()->IsWindowRegistered(prompt) && !prompt->IsHidden()) << "the search says nothing";
        EXPECT_FALSE(test::Overlap(WindowRect(*prompt), WindowRect(*GetSpellStack().GetLibraryList())))
            << "the search's prompt lies under its list";
        test::DrawFrame("physical-search-after-parked-" + std::to_string(mode));
        ASSERT_TRUE(PlayUntilBetweenGestures(learner, [] { return !GetSpellStack().m_ResolutionPaused; }, 1200))
            << "the search never ended";
        const int turn = s_HumanTurnCount;
        EXPECT_TRUE(PlayUntilBetweenGestures(learner, [turn] { return s_HumanTurn && s_HumanTurnCount > turn; }, 20000))
            << "the game stands still after the search";
    });
}

// The learner drags a card of the list that is no land towards its lands, after resting on it: the stack window says
// for as long as the learner reads that the card is no land and a land is what to drag, in sight over nothing and
// clear of the lands, the list still open; the learner then drags a land, the shuffle's words replace the refusal,
// and the game goes on to the next turn.
class NotALandLoopTest : public SearchInHandLoopTest {};

TEST_P(NotALandLoopTest, ACardOfTheListThatIsNoLandIsRefusedWithItsWord)
{
    PlayFromSearchInHand([](int mode, auto& learner, CardActor* sorcery, auto& lands) {
        ASSERT_NO_FATAL_FAILURE(test::CastFromHandAndPay(sorcery, lands));
        ASSERT_TRUE(sorcery->IsOnStack()) << "Zolaksar is not cast";
        SpellStack& stack = GetSpellStack();
        ASSERT_TRUE(PlayUntilBetweenGestures(learner, [&stack] { return stack.IsLibraryListOpen(); }, 1200))
            << "the library list never opened";
        for (int i = 0; i < 60; ++i)
            Tick();

        int x = 0;
        int y = 0;
        const CardWindow* const other = test::ShowingListCard(*stack.GetLibraryList(), false, x, y);
        ASSERT_NE(other, nullptr) << "the list shows no card but lands";
        const std::u16string name = other->GetCardActor()->GetNameField();
        const char16_t* const format = GetString(u"PHYS_Refuse_NotALand");
        ASSERT_NE(format, nullptr);
        const std::u16string refusal = FormatString(format, {name});
        test::QueueLeftMouse(plat::EventType::MouseMove, x, y);
        for (int i = 0; i < 90; ++i)
            Tick();
        RasterRect area{};
        GetGameDisplay()->GetPlayerLandArea(area);
        DragPointer(x, y, (area.left + area.right) / 2, (area.top + area.bottom) / 2, 1);
        int said = 0;
        for (int frame = 0; frame < 180; ++frame) {
            Tick();
            const Messagebox* const window = stack.GetWindow();
            said += window != nullptr && GetGameDisplay()->IsWindowRegistered(window) && !window->IsHidden() &&
                            window->GetText() == refusal && !OverlaidByAnother(*window) &&
                            !test::Overlap(WindowRect(*window), area)
                        ? 1
                        : 0;
        }
        test::DrawFrame("physical-search-not-a-land-" + std::to_string(mode));
        const Messagebox* const window = stack.GetWindow();
        EXPECT_GT(said, 170) << "the refusal is in sight " << said << " frames of 180; the stack window says: "
                             << (window != nullptr ? plat::ToUtf8(window->GetText()) : std::string("nothing"));
        ASSERT_TRUE(stack.IsLibraryListOpen()) << "the refused card closed the search";
        EXPECT_EQ(stack.m_ResolvingTargetCard, nullptr) << "the refused card was taken";

        // The learner drags a land: the refusal gives way to the next step's words, which stay while read.
        const int tapped = CountLands(true);
        ASSERT_TRUE(PlayUntilBetweenGestures(learner, [&stack] { return !stack.IsLibraryListOpen(); }, 1200))
            << "the land dragged was not taken";
        const char16_t* const shuffle = GetString(u"PRE_PHYS_PROMPT_ZOLAKSAR_SHUFFLE");
        ASSERT_NE(shuffle, nullptr);
        int next = 0;
        for (int frame = 0; frame < 120; ++frame) {
            Tick();
            const Messagebox* const shown = stack.GetWindow();
            next += shown != nullptr && GetGameDisplay()->IsWindowRegistered(shown) && !shown->IsHidden() &&
                            shown->GetText() == FormatString(shuffle, {}) && !OverlaidByAnother(*shown)
                        ? 1
                        : 0;
        }
        test::DrawFrame("physical-search-after-not-a-land-" + std::to_string(mode));
        EXPECT_GT(next, 110) << "the next step's words are in sight " << next
                             << " frames of 120; the stack window says: "
                             << (window != nullptr ? plat::ToUtf8(window->GetText()) : std::string("nothing"));
        ASSERT_TRUE(PlayUntilBetweenGestures(learner, [&stack] { return !stack.m_ResolutionPaused; }, 1200))
            << "the search never ended";
        EXPECT_EQ(CountLands(true), tapped + 1) << "the land found is not on the table, tapped";
        const int turn = s_HumanTurnCount;
        EXPECT_TRUE(PlayUntilBetweenGestures(learner, [turn] { return s_HumanTurn && s_HumanTurnCount > turn; }, 20000))
            << "the game stands still after the search";
    });
}

INSTANTIATE_TEST_SUITE_P(BothLessons, NotALandLoopTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 1 ? "Basic" : "Advanced";
                         });

INSTANTIATE_TEST_SUITE_P(BothLessons, ParkedBeforeSearchLoopTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 1 ? "Basic" : "Advanced";
                         });

} // namespace
