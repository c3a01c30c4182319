// A window that comes stands clear of the windows already shown, in the physical lesson in the real frame loop with
// the shipped data at 800x600: a parked card's error box and the life token's box, the stack's prompt and the note
// on a draw that was not due, a card list the learner opened and the box that asks. The learner reads for seconds
// with no window under another and every button of a box taking its press, then plays on to the next turn. The frames
// are saved when TESSEL_SAVE_FRAMES names a folder.
#include "tests/app/AppFixture.h"
#include "tests/app/LearnerWatch.h"
#include "tests/app/MouseGesture.h"
#include "tests/app/ScriptedLearner.h"
#include "tests/cards/DealtCard.h"

#include "cards/CardIds.h"
#include "cards/CardWindows.h"
#include "cards/GraveyardLists.h"
#include "cards/LifeToken.h"
#include "cards/TableReset.h"
#include "engine/core/StringTable.h"
#include "engine/scene/Actor.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TurnFlags.h"
#include "gui/GUI_Manager.h"
#include "gui/Messagebox.h"
#include "gui/TextButton.h"
#include "lessons/CardDropPhysical.h"
#include "lessons/LessonBox.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/PendingCards.h"
#include "rules/SpellStack.h"

#include <cctype>
#include <string>

namespace {

using test::PlayUntil;
using test::PlayUntilBetweenGestures;
using test::Tick;
using test::TickUntil;

constexpr int KIND_PLAY_ERROR = 11;
constexpr int KIND_ABILITY_ERROR = 12;
constexpr int KIND_SECOND_MAIN = 6;
constexpr int KIND_PLAY_MORE = 16;
constexpr int CPU_STEP_MAIN = 5;
// Three seconds of reading.
constexpr int READING_FRAMES = 180;

// A card of the learner's hand other than the one given, and a point where it shows.
CardActor* OtherHandCard(const CardActor* other, int& x, int& y)
{
    for (CardActor* const card : GetCardActors())
        if (card->GetOwner() == PLAYER_HUMAN && card->IsHeld() && !card->IsInLibrary() && card != other &&
            test::VisiblePoint(card, x, y))
            return card;
    return nullptr;
}

// The first button of the shown windows that a press at its centre does not reach: another window lies over it.
std::string ButtonOutOfReach()
{
    for (const GUI_Window* const window : test::ShownBoxes()) {
        const Messagebox* const box = dynamic_cast<const Messagebox*>(window);
        for (int i = 0; box != nullptr && i < box->GetButtonCount(); ++i) {
            const GUI_Window* const button = box->GetButton(i);
            const int x = (button->GetLeft() + button->GetRight()) / 2;
            const int y = (button->GetTop() + button->GetBottom()) / 2;
            const GUI_Window* hit = GetGUIManager()->GetWindowAt(x, y);
            while (hit != nullptr && hit != button)
                hit = hit->GetParent();
            if (hit == nullptr)
                return "button " + std::to_string(i) + " of '" + plat::ToUtf8(box->GetText()).substr(0, 40) + "'";
        }
    }
    return {};
}

// The learner reads what is on screen for seconds: no window lies under another and every button takes its press.
void ReadWithWindowsApart(const std::string& moment)
{
    std::string under;
    std::string unreached;
    for (int frame = 0; frame < READING_FRAMES && under.empty() && unreached.empty(); ++frame) {
        Tick();
        under = test::WindowUnderWindow();
        unreached = ButtonOutOfReach();
    }
    test::DrawFrame("windows-apart-" + moment);
    EXPECT_EQ(under, "") << moment;
    EXPECT_EQ(unreached, "") << moment << ": a window lies over it";
}

// The learner plays on until the other player's turn begins.
void PlayOnToTheNextTurn(test::ScriptedLearner& learner)
{
    const bool humanTurn = s_HumanTurn;
    EXPECT_TRUE(PlayUntil(learner, [humanTurn] { return s_HumanTurn != humanTurn; }, 30000))
        << "the game never reached its next turn";
}

void StartGame()
{
    Tick();
    SetChosenColours(COLOUR_WHITE, COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK);
    plat::SeedRand(3);
    ResetTable(1);
}

// The learner casts Galurwyn (you gain 4 life) and, while it is on the stack, drops another hand card half over its
// library: refused, it is parked there with its error box. Galurwyn resolves and the life token's box comes.
void ParkACardWhileLifeIsGained(test::ScriptedLearner& learner)
{
    ASSERT_TRUE(PlayUntilBetweenGestures(learner, test::IsQuietMainPhase, 40000)) << "the main phase never came";
    CardActor* const sorcery = test::DealCard(CD_GALURWYN, PLAYER_HUMAN, true);
    ASSERT_NE(sorcery, nullptr);
    for (int i = 0; i < 40; ++i)
        Tick();
    test::AnswerCardDialogs(6);
    const std::vector<CardActor*> lands = test::DealLandsToPay(*sorcery);
    for (int i = 0; i < 40; ++i)
        Tick();
    ASSERT_NO_FATAL_FAILURE(test::CastFromHandAndPay(sorcery, lands));
    ASSERT_TRUE(sorcery->IsOnStack()) << "Galurwyn is not cast";
    int x = 0;
    int y = 0;
    const CardActor* const card = OtherHandCard(sorcery, x, y);
    ASSERT_NE(card, nullptr) << "no other card in the hand";
    RasterRect library;
    GetGameDisplay()->GetPlayerLibraryRect(library, true);
    test::DragPointer(x, y, library.left - library.Width() / 2 + x - static_cast<int>(card->m_Position.x),
                      library.top - 30 + y - static_cast<int>(card->m_Position.y));
    ASSERT_TRUE(GetShownLessonBox(KIND_PLAY_ERROR) != nullptr || GetShownLessonBox(KIND_ABILITY_ERROR) != nullptr)
        << "the parked card has no error box";
    ASSERT_TRUE(TickUntil([] { return GetLifeToken(PLAYER_HUMAN)->IsBoxShown(); }, 1200))
        << "the life token's box never came";
    ASSERT_TRUE(GetShownLessonBox(KIND_PLAY_ERROR) != nullptr || GetShownLessonBox(KIND_ABILITY_ERROR) != nullptr)
        << "the error box went";
}

// In its turn the CPU casts Eskinric at the learner, whose prompt asks for two cards to discard; the learner drags a
// card off its library instead, which no draw was due for: the note on it comes.
void DrawWhileTheStackAsksToDiscard(test::ScriptedLearner& learner)
{
    ASSERT_TRUE(PlayUntil(learner, [&learner] {
        const Actor* const cpu = GetCpuPlayerActor();
        return s_CpuTurn && !s_HumanTurn && cpu != nullptr && cpu->GetState() == CPU_STEP_MAIN && learner.Idle();
    })) << "the CPU's main phase never came";
    const CardActor* const spell = test::DealCard(CD_ESKINRIC, PLAYER_CPU, true);
    ASSERT_NE(spell, nullptr);
    test::DealLandsToPay(*spell, PLAYER_CPU);
    const auto asks = [] {
        const SpellStack& stack = GetSpellStack();
        return stack.IsWindowUp() && stack.GetWindow()->GetText().find(u"discard") != std::u16string::npos;
    };
    ASSERT_TRUE(PlayUntil(learner, asks, 6000)) << "no prompt asked to discard";
    for (int i = 0; i < 30 && !learner.Idle(); ++i)
        Tick();
    RasterRect pile;
    RasterRect area;
    GetGameDisplay()->GetPlayerLibraryRect(pile, true);
    GetGameDisplay()->GetPlayAreaRect(area);
    test::DragPointer((pile.left + pile.right) / 2, (pile.top + pile.bottom) / 2, (area.left + area.right) / 2,
                      (area.top + area.bottom) / 2);
    ASSERT_NE(GetShownLessonBox(KIND_BAD_DRAW), nullptr) << "no note on the draw";
    ASSERT_TRUE(asks()) << "the prompt went";
}

// The learner ends its second main phase with a card it could still cast: the box asks whether to play more. The
// learner opens its graveyard's list; then it presses Play More, and the next box comes while the list is open.
void OpenAListUnderTheQuestion(test::ScriptedLearner& learner)
{
    ASSERT_TRUE(PlayUntilBetweenGestures(learner, [] { return s_HumanTurnCount >= 2 && GetShownLessonBox(KIND_SECOND_MAIN) != nullptr; }, 40000))
        << "the second main phase never came";
    CardActor* const creature = test::DealCard(CD_SELOLBER, PLAYER_HUMAN, true);
    ASSERT_NE(creature, nullptr);
    test::DealLandsToPay(*creature);
    // The learner reads the words on the new cards and the box offering them and presses their OK, and End Turn.
    ASSERT_TRUE(TickUntil([] {
        test::AnswerCardDialogs(6);
        const int kind = IsLessonBoxShowing() ? GetLessonBox()->GetKindNumber() : -1;
        if (kind != KIND_PLAY_MORE && kind >= 0)
            test::PressBoxButton(kind, 0);
        return kind == KIND_PLAY_MORE;
    }, 900)) << "no box asks";
    RasterRect pile;
    GetGameDisplay()->GetOpponentGraveyardRect(pile, true);
    test::Click((pile.left + pile.right) / 2, (pile.top + pile.bottom) / 2);
    ASSERT_TRUE(IsGraveyardListOpen(PLAYER_CPU)) << "the click opened no list";
    ASSERT_NE(GetShownLessonBox(KIND_PLAY_MORE), nullptr) << "the box went";
    ReadWithWindowsApart("list-and-question");
    ASSERT_TRUE(test::PressBoxButton(KIND_PLAY_MORE, 0)) << "Play More is not there";
    ASSERT_TRUE(TickUntil([] { return IsLessonBoxShowing() && GetLessonBox()->GetKindNumber() != KIND_PLAY_MORE; }, 300))
        << "no box came after Play More";
    ASSERT_TRUE(IsGraveyardListOpen(PLAYER_CPU)) << "the list closed";
}

struct ApartCase {
    const char* name;
    int width;
    void (*stage)(test::ScriptedLearner& learner);
};

// The stack's prompt moves off the learner's mat, which at 1024x768 brings it under the advice position.
const ApartCase APART_CASES[] = {
    {"error-box-and-life-token-box", 800, ParkACardWhileLifeIsGained},
    {"stack-prompt-and-draw-note", 1024, DrawWhileTheStackAsksToDiscard},
    {"graveyard-list-and-boxes", 800, OpenAListUnderTheQuestion},
};

class WindowsApartLoopTest : public test::PhysicalTableFixture, public ::testing::WithParamInterface<ApartCase> {};

TEST_P(WindowsApartLoopTest, AWindowThatComesStandsClearOfTheWindowsShown)
{
    const ApartCase c = GetParam();
    plat::headless::SetScreenMetrics({c.width, c.width * 3 / 4, c.width, c.width * 3 / 4});
    RunInside([&c] {
        StartGame();
        test::ScriptedLearner learner;
        ASSERT_NO_FATAL_FAILURE(c.stage(learner));
        ReadWithWindowsApart(c.name);
        PlayOnToTheNextTurn(learner);
    });
}

INSTANTIATE_TEST_SUITE_P(Moments, WindowsApartLoopTest, ::testing::ValuesIn(APART_CASES),
                         [](const ::testing::TestParamInfo<ApartCase>& info) {
                             std::string name;
                             bool upper = true;
                             for (const char ch : std::string(info.param.name)) {
                                 if (ch == '-') {
                                     upper = true;
                                     continue;
                                 }
                                 name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
                                 upper = false;
                             }
                             return name;
                         });

} // namespace
