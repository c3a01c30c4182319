// The physical lesson in the real frame loop with the shipped data at 800x600, at moments where a learner who does
// not play the sensible way must find a way on: the scripted learner plays the game up to the moment, then the
// learner's own mouse does what is tested. The frames are saved when TESSEL_SAVE_FRAMES names a folder.
#include "tests/app/AppFixture.h"
#include "tests/app/MouseGesture.h"
#include "tests/app/ScriptedLearner.h"
#include "tests/cards/DealtCard.h"

#include "cards/Card.h"
#include "cards/CardActor.h"
#include "cards/CardIds.h"
#include "cards/CardWindows.h"
#include "cards/LifeToken.h"
#include "cards/PhysQuitButton.h"
#include "cards/TableReset.h"
#include "engine/raster/Raster.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/AdviceState.h"
#include "gamestate/CardMoveState.h"
#include "gamestate/OnlineTurnState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TableFlowState.h"
#include "gamestate/TurnAdviceState.h"
#include "gui/CardSpecificDialog.h"
#include "gui/DialogManager.h"
#include "gui/GUI_Manager.h"
#include "gui/Messagebox.h"
#include "gui/QuitButton.h"
#include "gui/TextButton.h"
#include "gui/WordBalloon.h"
#include "lessons/CpuPhysicalTurn.h"
#include "lessons/LessonBox.h"
#include "lessons/UntapDrawPrompts.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/GameQueries.h"
#include "rules/ManaPool.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"
#include "engine/core/StringTable.h"
#include "engine/sound/VoiceQueue.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

constexpr int KIND_PLAY_ERROR = 11;
constexpr int HUMAN_MAIN = 5;

struct LoopCase {
    int mode;
};

class PhysicalLessonBasicLoopTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        UseShippedTable({"level01_u.cfg", "level02_u.cfg"});
    }
};

using PhysicalLessonAdvancedLoopTest = PhysicalLessonBasicLoopTest;

class PhysicalLessonLoopTest : public PhysicalLessonBasicLoopTest, public ::testing::WithParamInterface<LoopCase> {};

using test::Click;
using test::ClickCentre;
using test::DragPointer;
using test::PressBoxButton;
using test::Tick;
using test::TickUntil;

void SaveFrame(const std::string& moment)
{
    test::DrawFrame("physical-lesson-" + moment, 8);
}

RasterRect CardRect(const CardActor& card)
{
    int width = 0;
    int height = 0;
    GetGameDisplay()->GetCardDrawSize(&card, width, height, false);
    const int x = static_cast<int>(card.m_Position.x);
    const int y = static_cast<int>(card.m_Position.y);
    return RasterRect{x, y, x + width, y + height};
}

// The scripted learner plays the game until the learner's main phase of a later turn, with a land of its own on
// the table and nothing under way; its gesture is finished.
// With a wanted kind, until that lesson box is up.
void PlayToLearnersMainPhase(test::ScriptedLearner& learner, int wantedKind = -1)
{
    const auto ready = [wantedKind] {
        const Actor* const human = GetHumanPlayerActor();
        const int kind = IsLessonBoxShowing() ? GetLessonBox()->GetKindNumber() : -1;
        return s_HumanTurn && s_HumanTurnCount >= 2 && human != nullptr && human->GetState() == HUMAN_MAIN &&
               IsLandPlayedThisTurn() && GetTableFlow().castingCard == nullptr && GetCardBeingPaid() == nullptr &&
               GetUnaffordableCard() == nullptr && GetMistimedCard() == nullptr &&
               (wantedKind >= 0 ? kind == wantedKind : kind == -1 || kind == 4 || kind == 6);
    };
    for (int frame = 0; frame < 40000; ++frame) {
        if (ready() && learner.Idle())
            return;
        learner.Step();
        Tick();
    }
    FAIL() << "the learner's main phase never came";
}

// The learner's land highest on the table: a card parked over it stays clear of the hand row.
CardActor* LearnersLandOnTable()
{
    CardActor* best = nullptr;
    for (CardActor* const card : GetCardActors())
        if (card->GetOwner() == PLAYER_HUMAN && card->IsLand() && !card->IsHeld() && !card->IsInLibrary() &&
            card->IsNotLeaving() && (best == nullptr || card->m_Position.y < best->m_Position.y))
            best = card;
    return best;
}

// A creature of the learner's deck that its lands cannot pay for, dealt into the hand (the deck's cards are the
// ones whose faces the game has loaded).
CardActor* DealDearCreature()
{
    const int available = GetAvailableMana(PLAYER_HUMAN).Total();
    const PlayerState& human = *GetPlayerState(PLAYER_HUMAN);
    for (int i = 0; i < human.m_LibraryCount; ++i) {
        const int id = human.m_Library[static_cast<std::size_t>(i)];
        const CARD& def = g_CardDefs[static_cast<std::size_t>(id)];
        if (def.GetCardType() == CT_CREATURE && def.GetManaCounters()->Total() > available + 1)
            return test::DealCard(id, PLAYER_HUMAN, true);
    }
    return nullptr;
}

// A point of the card where its own window takes the press; false when none does.
bool VisiblePoint(const CardActor* card, int& x, int& y)
{
    const RasterRect r = CardRect(*card);
    for (int py = r.top + 4; py < r.bottom - 2; py += 4) {
        for (int px = r.left + 4; px < r.right - 2; px += 4) {
            if (px >= 0 && py >= 0 && px < 800 && py < 600 &&
                GetCardWindowActor(GetGUIManager()->GetWindowAt(px, py)) == card) {
                x = px;
                y = py;
                return true;
            }
        }
    }
    return false;
}

// Where the parked card lies over the land: the strip the two share.
void OverlapPoint(const CardActor& parked, const CardActor& land, int& x, int& y)
{
    const RasterRect a = CardRect(parked);
    const RasterRect b = CardRect(land);
    x = (std::max(a.left, b.left) + std::min(a.right, b.right)) / 2;
    y = (std::max(a.top, b.top) + std::min(a.bottom, b.bottom)) / 2;
}

// The learner drags a creature it cannot pay for from the hand onto its own land, its lower edge over the land's
// upper part: the play is refused and the card stays parked there with its error box.
CardActor* ParkRefusedCreatureOnLand(CardActor*& land)
{
    land = LearnersLandOnTable();
    CardActor* const creature = DealDearCreature();
    if (land == nullptr || creature == nullptr) {
        ADD_FAILURE() << "no land on the table or no dear creature";
        return nullptr;
    }
    for (int i = 0; i < 40; ++i)
        Tick();
    int x = 0;
    int y = 0;
    if (!VisiblePoint(creature, x, y)) {
        ADD_FAILURE() << "the dealt creature does not show in the hand";
        return nullptr;
    }
    const RasterRect from = CardRect(*creature);
    const RasterRect to = CardRect(*land);
    const int grabbedBelowTop = y - from.top;
    const int toX = (to.left + to.right) / 2 + (x - from.left) - from.Width() / 2;
    const int toY = to.top + 30 - from.Height() + grabbedBelowTop;
    DragPointer(x, y, toX, toY);
    EXPECT_EQ(GetUnaffordableCard(), creature) << "the dear creature is not refused";
    EXPECT_NE(GetShownLessonBox(KIND_PLAY_ERROR), nullptr) << "no error box";
    return creature;
}

bool IsBalloonShown(int kind)
{
    const WordBalloon* const balloon = GetCpuTurnBalloon();
    return balloon != nullptr && GetGameDisplay()->IsWindowRegistered(balloon) && balloon->GetKindNumber() == kind;
}

bool PressBalloonButton(int kind, int index)
{
    const WordBalloon* const balloon = GetCpuTurnBalloon();
    return IsBalloonShown(kind) && index < balloon->GetButtonCount() && ClickCentre(balloon->GetButton(index));
}

// The first card of the owner's deck that passes the test, dealt into the hand or onto the table (the deck's cards
// are the ones whose faces the game has loaded).
CardActor* DealFromDeck(int owner, bool held, const std::function<bool(const CARD&)>& wanted)
{
    const PlayerState& record = *GetPlayerState(owner);
    for (int i = 0; i < record.m_LibraryCount; ++i) {
        const int id = record.m_Library[static_cast<std::size_t>(i)];
        if (wanted(g_CardDefs[static_cast<std::size_t>(id)]))
            return test::DealCard(id, owner, held);
    }
    return nullptr;
}

// Basic lands by colour counter (generic, red, green, blue, black, white), untapped on the learner's side, enough to
// pay for the card; with firstInHand the first of them is dealt into the hand instead. Returns the first.
CardActor* DealLandsToPay(const CardActor& card, bool firstInHand = false)
{
    constexpr int LAND_OF_COUNTER[6] = {13, 1, 13, 5, 17, 9};
    const ManaCost& cost = card.GetCost();
    CardActor* first = nullptr;
    for (int counter = 0; counter < 6; ++counter) {
        for (int i = 0; i < cost.At(counter); ++i) {
            CardActor* const land = test::DealCard(LAND_OF_COUNTER[counter], PLAYER_HUMAN, firstInHand && first == nullptr);
            if (first == nullptr)
                first = land;
        }
    }
    UpdateHumanAvailableMana();
    return first;
}

void StartGame(int mode)
{
    Tick();
    SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
    plat::SeedRand(3);
    ResetTable(mode);
}

// A refused card parked over one of the learner's lands is picked up where it is drawn and goes back to the hand;
// its error box goes with it.
TEST_P(PhysicalLessonLoopTest, AParkedCardIsPickedUpWhereItLiesOverALand)
{
    const int mode = GetParam().mode;
    RunInside([mode] {
        Tick();
        SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
        plat::SeedRand(3);
        ResetTable(mode);
        test::ScriptedLearner learner;
        PlayToLearnersMainPhase(learner);
        CardActor* land = nullptr;
        CardActor* const creature = ParkRefusedCreatureOnLand(land);
        ASSERT_NE(creature, nullptr);
        SaveFrame("parked-" + std::to_string(mode));
        int x = 0;
        int y = 0;
        OverlapPoint(*creature, *land, x, y);
        EXPECT_EQ(GetCardWindowActor(GetGUIManager()->GetWindowAt(x, y)), creature)
            << "the press there goes to another card";
        DragPointer(x, y, 400, 590);
        ASSERT_TRUE(TickUntil([] { return GetUnaffordableCard() == nullptr; }, 60)) << "the card stays parked";
        EXPECT_TRUE(creature->IsHeld()) << "the card is not back in the hand";
        EXPECT_EQ(GetShownLessonBox(KIND_PLAY_ERROR), nullptr) << "its error box stays";
        SaveFrame("taken-back-" + std::to_string(mode));
    });
}

// While a refused card is parked, a life token that moves does not take its error box away for good: the box is up
// while the token moves and after.
TEST_P(PhysicalLessonLoopTest, AParkedCardKeepsItsErrorBoxWhileALifeTokenMoves)
{
    const int mode = GetParam().mode;
    RunInside([mode] {
        Tick();
        SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
        plat::SeedRand(3);
        ResetTable(mode);
        test::ScriptedLearner learner;
        PlayToLearnersMainPhase(learner);
        CardActor* land = nullptr;
        CardActor* const creature = ParkRefusedCreatureOnLand(land);
        ASSERT_NE(creature, nullptr);
        // The CPU loses life: its hand moves its token down the track.
        PlayerState& cpu = *GetPlayerState(PLAYER_CPU);
        cpu.SetLife(cpu.GetLife() - 2, false);
        const LifeToken* const token = GetLifeToken(PLAYER_CPU);
        ASSERT_NE(token, nullptr);
        ASSERT_TRUE(TickUntil([token] { return !token->IsIdle(); }, 120)) << "the CPU's token does not move";
        SaveFrame("parked-token-moving-" + std::to_string(mode));
        ASSERT_TRUE(TickUntil([token] { return token->IsIdle(); }, 600));
        for (int i = 0; i < 30; ++i)
            Tick();
        EXPECT_EQ(GetUnaffordableCard(), creature);
        EXPECT_NE(GetShownLessonBox(KIND_PLAY_ERROR), nullptr) << "the parked card has no word";
        SaveFrame("parked-token-still-" + std::to_string(mode));
    });
}

// In the CPU's turn the learner drags a creature from its hand onto the table: the play is refused, the card lies
// parked with its error box and the CPU waits; the scripted learner takes it back into the hand as the box says,
// and the CPU's turn goes on to the learner's.
TEST_P(PhysicalLessonLoopTest, ACardDroppedInTheCpusTurnIsTakenBackAndTheTurnGoesOn)
{
    const int mode = GetParam().mode;
    RunInside([mode] {
        StartGame(mode);
        test::ScriptedLearner learner;
        const auto creature = [](const CARD& c) { return c.GetCardType() == CT_CREATURE; };
        CardActor* card = nullptr;
        RasterRect area{};
        GetGameDisplay()->GetPlayAreaRect(area);
        for (int frame = 0; frame < 40000 && GetMistimedCard() == nullptr; ++frame) {
            const Actor* const cpu = GetCpuPlayerActor();
            const bool cpuTurn = s_CpuTurn && !s_HumanTurn && cpu != nullptr && cpu->GetState() > CPU_STEP_UNTAP;
            if (card == nullptr && cpuTurn) {
                card = DealFromDeck(PLAYER_HUMAN, true, creature);
                ASSERT_NE(card, nullptr);
            }
            int x = 0;
            int y = 0;
            // Between two of the learner's gestures, with no box up, the creature is dropped on the play area.
            if (card != nullptr && cpuTurn && learner.Idle() && !IsLessonBoxShowing() && card->IsHeld() &&
                VisiblePoint(card, x, y)) {
                DragPointer(x, y, (area.left + area.right) / 2, (area.top + area.bottom) / 2);
                continue;
            }
            learner.Step();
            Tick();
        }
        ASSERT_NE(card, nullptr) << "the CPU's turn never came";
        ASSERT_EQ(GetMistimedCard(), card) << "the creature is not refused in the CPU's turn";
        ASSERT_NE(GetShownLessonBox(KIND_PLAY_ERROR), nullptr) << "no error box";
        for (int i = 0; i < 120; ++i)
            Tick();
        EXPECT_EQ(GetMistimedCard(), card) << "the card does not stay parked";
        EXPECT_NE(GetShownLessonBox(KIND_PLAY_ERROR), nullptr) << "the parked card has no word";
        EXPECT_FALSE(s_HumanTurn) << "the CPU's turn ended under a parked card";
        SaveFrame("parked-in-cpus-turn-" + std::to_string(mode));
        ASSERT_TRUE(TickUntil(
            [&learner] {
                learner.Step();
                return GetMistimedCard() == nullptr;
            },
            300))
            << "the learner does not take the card back";
        EXPECT_TRUE(card->IsHeld()) << "the card is not back in the hand";
        EXPECT_EQ(GetShownLessonBox(KIND_PLAY_ERROR), nullptr) << "its error box stays";
        EXPECT_TRUE(TickUntil(
            [&learner] {
                learner.Step();
                return s_HumanTurn != 0;
            },
            8000))
            << "the CPU's turn does not go on";
    });
}

// The learner drops its land of the turn in the land row, beside its other land: it is refused, and the box says
// where a land is taken and how it goes back. Done as the box says, either way, the land is laid in the row or back
// in the hand, the box goes, and the game goes on to the learner's next turn.
TEST_P(PhysicalLessonLoopTest, ALandDroppedInItsRowIsRefusedAndTakenAsItsBoxSays)
{
    const int mode = GetParam().mode;
    RunInside([mode] {
        for (const bool dropHigher : {true, false}) {
            SCOPED_TRACE(dropHigher ? "dropped again higher up" : "dragged back into the hand");
            StartGame(mode);
            test::ScriptedLearner learner;
            PlayToLearnersMainPhase(learner);
            // The land of this turn is still to be played.
            GetCardMoveState().landPlayedTurn = -1;
            CardActor* const rowLand = LearnersLandOnTable();
            CardActor* const land = test::DealCard(13, PLAYER_HUMAN, true);
            ASSERT_NE(rowLand, nullptr);
            ASSERT_NE(land, nullptr);
            for (int i = 0; i < 40; ++i)
                Tick();
            int x = 0;
            int y = 0;
            ASSERT_TRUE(VisiblePoint(land, x, y));
            const RasterRect from = CardRect(*land);
            const RasterRect beside = CardRect(*rowLand);
            DragPointer(x, y, beside.right + 4 + (x - from.left), beside.top + (y - from.top));
            const Messagebox* const box = GetShownLessonBox(KIND_PLAY_ERROR);
            ASSERT_NE(box, nullptr) << "a land dropped in its row is not refused";
            EXPECT_EQ(box->GetText(), GetString(u"PHYS_Error_LandInWrongPlace"));
            EXPECT_FALSE(IsLandPlayedThisTurn());
            SaveFrame(std::string("land-in-row-") + std::to_string(mode) + (dropHigher ? "-a" : "-b"));
            ASSERT_TRUE(VisiblePoint(land, x, y));
            const int rowTop = CardRect(*land).top;
            if (dropHigher) {
                RasterRect area{};
                GetGameDisplay()->GetPlayAreaRect(area);
                DragPointer(x, y, (area.left + area.right) / 2, (area.top + area.bottom) / 2);
                ASSERT_TRUE(TickUntil([] { return IsLandPlayedThisTurn(); }, 60)) << "the land is not played";
                ASSERT_TRUE(TickUntil([land, rowTop] { return land->m_Position.y >= rowTop - 2; }, 240))
                    << "the land is not laid in the row";
            } else {
                DragPointer(x, y, 400, 590);
                ASSERT_TRUE(TickUntil([land] { return land->IsHeld(); }, 60)) << "the land is not back in the hand";
                EXPECT_FALSE(IsLandPlayedThisTurn());
            }
            EXPECT_TRUE(TickUntil([] { return GetShownLessonBox(KIND_PLAY_ERROR) == nullptr; }, 60))
                << "the error box stays";
            const int turn = s_HumanTurnCount;
            EXPECT_TRUE(TickUntil(
                [&learner, turn] {
                    learner.Step();
                    return s_HumanTurnCount > turn;
                },
                20000))
                << "the learner's next turn never comes";
        }
    });
}

// A learner with mana floating answers "Play more cards?" with End Turn; the mana-burn warning that follows does not
// bring the question back.
TEST_F(PhysicalLessonBasicLoopTest, EndTurnAnswersThePlayMoreQuestionOnceBeforeTheManaBurnWarning)
{
    RunInside([] {
        StartGame(1);
        test::ScriptedLearner learner;
        PlayToLearnersMainPhase(learner);
        // A creature the lands can pay for keeps the question meaningful, and a land tapped for nothing left its
        // mana floating.
        CardActor* const creature = DealFromDeck(PLAYER_HUMAN, true, [](const CARD& c) {
            return c.GetCardType() == CT_CREATURE && c.GetManaCounters()->Total() <= 3;
        });
        ASSERT_NE(creature, nullptr);
        DealLandsToPay(*creature);
        CardActor* const land = test::DealCard(13, PLAYER_HUMAN, false);
        ASSERT_NE(land, nullptr);
        land->SetTapState(TAP_TAPPED);
        GetPlayerState(PLAYER_HUMAN)->m_ManaPool.Add(GetManaProduction(*land));
        for (int i = 0; i < 20; ++i)
            Tick();
        bool asked = false;
        for (int frame = 0; frame < 600 && !asked; ++frame) {
            const bool pressed = PressBoxButton(21, 0) || PressBoxButton(4, 1) || PressBoxButton(6, 0) ||
                                 PressBoxButton(15, 1);
            if (GetShownLessonBox(16) != nullptr) {
                SaveFrame("play-more");
                ASSERT_TRUE(PressBoxButton(16, 1));
                asked = true;
            } else if (!pressed) {
                Tick();
            }
        }
        ASSERT_TRUE(asked) << "the play-more question never came";
        ASSERT_TRUE(TickUntil([] { return GetShownLessonBox(10) != nullptr; }, 120)) << "no mana-burn warning";
        SaveFrame("mana-burn");
        for (int i = 0; i < 120; ++i) {
            EXPECT_EQ(GetShownLessonBox(16), nullptr) << "the question comes back after End Turn";
            if (GetShownLessonBox(16) != nullptr)
                break;
            Tick();
        }
    });
}

// Aiming a spell: the creature the learner clicks is its target on that click.
TEST_P(PhysicalLessonLoopTest, TheClickedCreatureIsTheSpellsTargetOnThatClick)
{
    const int mode = GetParam().mode;
    RunInside([mode] {
        StartGame(mode);
        test::ScriptedLearner learner;
        PlayToLearnersMainPhase(learner);
        CardActor* const spell = test::DealCard(CD_DOVANRIC, PLAYER_HUMAN, true);
        ASSERT_NE(spell, nullptr);
        DealLandsToPay(*spell);
        const auto creature = [](const CARD& c) { return c.GetCardType() == CT_CREATURE; };
        CardActor* const first = DealFromDeck(PLAYER_CPU, false, creature);
        ASSERT_NE(first, nullptr);
        for (int i = 0; i < 40; ++i)
            Tick();
        int x = 0;
        int y = 0;
        ASSERT_TRUE(VisiblePoint(spell, x, y));
        RasterRect area;
        GetGameDisplay()->GetPlayAreaRect(area);
        DragPointer(x, y, (area.left + area.right) / 2, (area.top + area.bottom) / 2);
        ASSERT_TRUE(TickUntil([spell] { return GetTableFlow().castingCard == spell; }, 60)) << "the spell is not cast";
        SaveFrame("target-prompt-" + std::to_string(mode));
        ASSERT_TRUE(VisiblePoint(first, x, y));
        Click(x, y);
        EXPECT_EQ(spell->GetChosenTarget(), first) << "the click chose no target";
        SaveFrame("target-chosen-" + std::to_string(mode));
    });
}

// The learner drops an aura on the opponent's creature, as Selevmar's advice asks: no error, the aura takes that
// creature as its target, is paid for and put on it, and the game goes on to the learner's next turn.
TEST_F(PhysicalLessonAdvancedLoopTest, AnAuraDroppedOnTheOpponentsCreatureIsPutOnIt)
{
    RunInside([] {
        StartGame(2);
        test::ScriptedLearner learner;
        PlayToLearnersMainPhase(learner);
        CardActor* const aura = test::DealCard(CD_SELEVMAR, PLAYER_HUMAN, true);
        ASSERT_NE(aura, nullptr);
        DealLandsToPay(*aura);
        CardActor* const victim =
            DealFromDeck(PLAYER_CPU, false, [](const CARD& c) { return c.GetCardType() == CT_CREATURE; });
        ASSERT_NE(victim, nullptr);
        for (int i = 0; i < 40; ++i)
            Tick();
        // Selevmar's first appearance is explained first.
        test::AnswerCardDialogs();
        int x = 0;
        int y = 0;
        ASSERT_TRUE(VisiblePoint(aura, x, y));
        const RasterRect from = CardRect(*aura);
        const RasterRect to = CardRect(*victim);
        DragPointer(x, y, to.left + from.Width() / 3 + (x - from.left), to.top + 10 + (y - from.top));
        EXPECT_EQ(GetShownLessonBox(KIND_PLAY_ERROR), nullptr) << "the aura is refused";
        ASSERT_TRUE(TickUntil([aura] { return GetTableFlow().castingCard == aura; }, 60)) << "the aura is not cast";
        EXPECT_EQ(aura->GetChosenTarget(), victim);
        SaveFrame("aura-on-opponents-creature");
        const int turn = s_HumanTurnCount;
        EXPECT_TRUE(TickUntil(
            [&learner, turn] {
                learner.Step();
                return s_HumanTurnCount > turn;
            },
            20000))
            << "the learner's next turn never comes";
        EXPECT_TRUE(!victim->IsNotLeaving() || victim->IsEnchantedBy(aura, false)) << "the aura is not on the creature";
    });
}

// The learner holds an instant. Respond on the CPU's "Your turn" balloon brings the instant-answer prompt; its Done
// brings the balloon back, whose OK hands the turn over.
TEST_F(PhysicalLessonAdvancedLoopTest, RespondOnTheCpusTurnBalloonLetsTheLearnerAnswerThenGoesOn)
{
    RunInside([] {
        StartGame(2);
        test::ScriptedLearner learner;
        const auto instant = [](const CARD& c) { return c.GetCardType() == CT_INSTANT; };
        bool dealt = false;
        for (int frame = 0; frame < 40000 && !(IsBalloonShown(57) && learner.Idle()); ++frame) {
            if (!dealt && s_CpuTurn && GetCpuPlayerActor() != nullptr && GetCpuPlayerActor()->GetState() > 1) {
                dealt = DealFromDeck(PLAYER_HUMAN, true, instant) != nullptr;
                ASSERT_TRUE(dealt);
            }
            learner.Step();
            Tick();
        }
        ASSERT_TRUE(IsBalloonShown(57)) << "the CPU's turn never ended";
        ASSERT_FALSE(GetCpuTurnBalloon()->IsButtonDisabled(1)) << "Respond is disabled";
        ASSERT_TRUE(PressBalloonButton(57, 1));
        ASSERT_TRUE(TickUntil([] { return GetShownLessonBox(19) != nullptr; }, 120)) << "no instant-answer prompt";
        SaveFrame("respond-turn-over");
        ASSERT_TRUE(PressBoxButton(19, 0));
        ASSERT_TRUE(TickUntil([] { return IsBalloonShown(57); }, 300)) << "the balloon does not come back";
        ASSERT_TRUE(PressBalloonButton(57, 0));
        EXPECT_TRUE(TickUntil([] { return s_HumanTurn != 0; }, 600)) << "the turn is not handed over";
    });
}

// The learner's main phase with the main-phase box of that kind up: the advice that comes first (the land and
// creature suggestions, the card dialogs) is answered with OK. False when the box never came.
bool AnswerAdviceUntilBox(int kind, int maxFrames = 600)
{
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (GetShownLessonBox(kind) != nullptr)
            return true;
        const CardSpecificDialog* const dialog = GetCurrentDialog();
        const bool dialogUp = dialog != nullptr && GetGameDisplay()->IsWindowRegistered(dialog) && !dialog->IsHidden();
        if (!(dialogUp && ClickCentre(dialog->GetButton(0))) && !PressBoxButton(21, 0) && !PressBoxButton(45, 0))
            Tick();
    }
    return GetShownLessonBox(kind) != nullptr;
}

const CardSpecificDialog* ShownDialog()
{
    const CardSpecificDialog* const dialog = GetCurrentDialog();
    return dialog != nullptr && GetGameDisplay()->IsWindowRegistered(dialog) && !dialog->IsHidden() ? dialog
                                                                                                        : nullptr;
}

// Ticks until the condition holds; a card dialog that comes up meanwhile is answered with its first button.
bool TickAnsweringDialogsUntil(const std::function<bool()>& done, int maxFrames)
{
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done())
            return true;
        const CardSpecificDialog* const dialog = ShownDialog();
        if (dialog == nullptr || !ClickCentre(dialog->GetButton(0)))
            Tick();
    }
    return done();
}

int HumanStep()
{
    const Actor* const human = GetHumanPlayerActor();
    return human != nullptr ? human->GetState() : -1;
}

// Dovanric in hand with the lands to pay for it, a creature of the learner's ready to attack and a creature of the
// CPU's that Dovanric would destroy before it blocks: Attack on the main-phase box brings Dovanric's reminder.
void SetUpDovanricReminder()
{
    CardActor* const spell = test::DealCard(CD_DOVANRIC, PLAYER_HUMAN, true);
    ASSERT_NE(spell, nullptr);
    DealLandsToPay(*spell);
    const auto small = [](const CARD& c) {
        return c.GetCardType() == CT_CREATURE && c.GetCreatureStats()->toughness <= 2 && c.GetCreatureStats()->power >= 1;
    };
    ASSERT_NE(DealFromDeck(PLAYER_HUMAN, false, small), nullptr);
    ASSERT_NE(DealFromDeck(PLAYER_CPU, false, small), nullptr);
    for (int i = 0; i < 40; ++i)
        Tick();
}

// Dovanric's reminder before an attack keeps the learner in the main phase while it is up: Cast It leaves the
// learner there to cast Dovanric, Attack goes on to the attack.
TEST_F(PhysicalLessonBasicLoopTest, DovanricsReminderKeepsTheMainPhaseUntilItIsAnswered)
{
    RunInside([] {
        StartGame(1);
        test::ScriptedLearner learner;
        PlayToLearnersMainPhase(learner);
        SetUpDovanricReminder();
        ASSERT_TRUE(AnswerAdviceUntilBox(4)) << "no main-phase box";
        ASSERT_TRUE(PressBoxButton(4, 0));
        ASSERT_TRUE(TickUntil([] { return ShownDialog() != nullptr; }, 60)) << "no reminder";
        ASSERT_EQ(ShownDialog()->GetButtonCount(), 2);
        SaveFrame("dovanric-reminder");
        EXPECT_EQ(HumanStep(), HUMAN_MAIN) << "the game went on to combat under the reminder";
        for (const int page : {46, 47, 48, 49})
            EXPECT_EQ(GetShownLessonBox(page), nullptr) << "attack page " << page << " under the reminder";

        // Cast It: the main phase goes on, and Dovanric can be cast.
        ASSERT_TRUE(ClickCentre(ShownDialog()->GetButton(0)));
        ASSERT_TRUE(TickUntil([] { return GetShownLessonBox(4) != nullptr; }, 120)) << "the main-phase box is gone";
        EXPECT_EQ(HumanStep(), HUMAN_MAIN);
        SaveFrame("dovanric-cast-it");
        CardActor* spell = nullptr;
        for (CardActor* const card : GetCardActors())
            if (card->GetId() == CD_DOVANRIC && card->IsHeld())
                spell = card;
        ASSERT_NE(spell, nullptr);
        int x = 0;
        int y = 0;
        ASSERT_TRUE(VisiblePoint(spell, x, y));
        RasterRect area;
        GetGameDisplay()->GetPlayAreaRect(area);
        DragPointer(x, y, (area.left + area.right) / 2, (area.top + area.bottom) / 2);
        EXPECT_TRUE(TickUntil([spell] { return GetTableFlow().castingCard == spell; }, 60))
            << "Dovanric is not cast after Cast It";
        EXPECT_EQ(GetMistimedCard(), nullptr) << "Dovanric is refused as out of its main phase";
    });
}

TEST_F(PhysicalLessonBasicLoopTest, DovanricsReminderAnsweredWithAttackGoesOnToTheAttack)
{
    RunInside([] {
        StartGame(1);
        test::ScriptedLearner learner;
        PlayToLearnersMainPhase(learner);
        SetUpDovanricReminder();
        ASSERT_TRUE(AnswerAdviceUntilBox(4)) << "no main-phase box";
        ASSERT_TRUE(PressBoxButton(4, 0));
        ASSERT_TRUE(TickUntil([] { return ShownDialog() != nullptr; }, 60)) << "no reminder";
        ASSERT_TRUE(ClickCentre(ShownDialog()->GetButton(1)));
        EXPECT_TRUE(TickUntil([] { return HumanStep() == 7; }, 120)) << "Attack does not go on to the attack";
        EXPECT_TRUE(TickUntil([] { return GetShownLessonBox(46) != nullptr || GetShownLessonBox(47) != nullptr ||
                                          GetShownLessonBox(48) != nullptr || GetShownLessonBox(49) != nullptr; },
                              120))
            << "no attack page";
        SaveFrame("dovanric-attack");
    });
}

// The learner holds an instant when the CPU casts a spell in the learner's own turn. Respond on the box that
// explains the spell brings the instant-answer prompt; its Done lets the spell resolve.
TEST_F(PhysicalLessonAdvancedLoopTest, RespondOnACpuSpellInTheLearnersTurnLetsTheLearnerAnswerThenTheSpellResolves)
{
    RunInside([] {
        StartGame(2);
        test::ScriptedLearner learner;
        PlayToLearnersMainPhase(learner);
        ASSERT_NE(DealFromDeck(PLAYER_HUMAN, true, [](const CARD& c) { return c.GetCardType() == CT_INSTANT; }),
                  nullptr);
        CardActor* const spell =
            DealFromDeck(PLAYER_CPU, true, [](const CARD& c) { return c.GetCardType() == CT_CREATURE; });
        ASSERT_NE(spell, nullptr);
        for (int i = 0; i < 20; ++i)
            Tick();
        GetSpellStack().CastSpell(spell, nullptr, nullptr, false, false);
        ASSERT_TRUE(TickAnsweringDialogsUntil([] { return GetShownLessonBox(20) != nullptr; }, 300))
            << "the spell is not explained";
        ASSERT_FALSE(GetShownLessonBox(20)->IsButtonDisabled(1)) << "Respond is disabled";
        ASSERT_TRUE(PressBoxButton(20, 1));
        ASSERT_TRUE(TickUntil([] { return GetShownLessonBox(19) != nullptr; }, 120)) << "no instant-answer prompt";
        SaveFrame("respond-own-turn");
        ASSERT_TRUE(PressBoxButton(19, 0));
        EXPECT_TRUE(TickUntil([] { return GetSpellStack().GetCount() == 0; }, 600)) << "the spell never resolves";
        EXPECT_FALSE(spell->IsHeld());
        SaveFrame("respond-own-turn-resolved");
    });
}

// The learner hesitates in the draw step: the turn's card waits on the library pile, untouched, and the draw
// reminder comes after its delay while it waits (in the basic game once its early turns, which remind at once, are
// over); it goes when the card is taken into the hand.
TEST_P(PhysicalLessonLoopTest, TheDrawReminderComesWhileTheTurnsCardWaitsOnThePile)
{
    const int mode = GetParam().mode;
    RunInside([mode] {
        StartGame(mode);
        test::ScriptedLearner learner;
        const int fromTurn = mode == 1 ? (s_bCpuStarted != 0 ? 5 : 6) : 2;
        bool waiting = false;
        for (int frame = 0; frame < 80000 && !waiting; ++frame) {
            const CardActor* const drawn = GetTableFlow().cardDrawnByHand;
            waiting = s_HumanTurn && s_HumanTurnCount >= fromTurn && HumanStep() == 2 && drawn != nullptr &&
                      !drawn->IsDragging() && learner.Idle();
            if (!waiting) {
                learner.Step();
                Tick();
            }
        }
        ASSERT_TRUE(waiting) << "the learner's draw step never came";
        const CardActor* const drawn = GetTableFlow().cardDrawnByHand;
        // The reminder's delay is at most six seconds of 17 ms frames.
        ASSERT_TRUE(TickUntil([] { return GetShownLessonBox(1) != nullptr; }, 6500 / 17))
            << "no draw reminder while the card waits on the pile in turn " << s_HumanTurnCount;
        EXPECT_EQ(GetTableFlow().cardDrawnByHand, drawn) << "the card left the pile";
        SaveFrame("draw-reminder-" + std::to_string(mode));
        const GameDisplay* const display = GetGameDisplay();
        DragPointer(static_cast<int>(drawn->m_Position.x) + 20, static_cast<int>(drawn->m_Position.y) + 20,
             display->m_Width / 2, display->m_Height - 40);
        EXPECT_TRUE(TickUntil([] { return GetTableFlow().cardDrawnByHand == nullptr; }, 120)) << "the card is not drawn";
        EXPECT_TRUE(TickUntil([] { return GetShownLessonBox(1) == nullptr; }, 120)) << "the reminder stays";
    });
}

void TapLearnersLands()
{
    for (CardActor* const card : GetCardActors())
        if (card->GetOwner() == PLAYER_HUMAN && card->IsLand() && !card->IsHeld() && !card->IsInLibrary())
            card->SetTapState(TAP_TAPPED);
    ClearPlayerManaPool(PLAYER_HUMAN);
    UpdateHumanAvailableMana();
}

std::u16string TextOfKey(const char16_t* key)
{
    const char16_t* const text = GetString(key);
    return text != nullptr ? text : u"";
}

// Turn after turn the learner plays its land and has no mana left, then attacks from the main-phase box and ends
// the turn from the box after combat. The two boxes say that the land is played and the mana used while each has
// been answered so three times; from then on they say what they say in any turn.
TEST_F(PhysicalLessonBasicLoopTest, TheNoLandLeftTextsRetireAfterThreeAnswers)
{
    RunInside([] {
        StartGame(1);
        test::ScriptedLearner learner;
        const std::u16string noLandBefore = TextOfKey(u"PRE_PHYSDLG_BASIC_PreCombatMainPhase_NoLandLeft");
        const std::u16string noLandAfter = TextOfKey(u"PHYSDLG_BASIC_PostCombatMainPhase_NoLandLeft");
        ASSERT_FALSE(noLandBefore.empty());
        std::vector<bool> saidBefore;
        std::vector<bool> saidAfter;
        while (saidBefore.size() < 4 || saidAfter.size() < 4) {
            PlayToLearnersMainPhase(learner);
            if (HasFatalFailure() || GetPlayerState(PLAYER_HUMAN)->HasLost() || GetPlayerState(PLAYER_CPU)->HasLost())
                break;
            TapLearnersLands();
            for (int i = 0; i < 30; ++i)
                Tick();
            const int turn = s_HumanTurnCount;
            std::u16string before;
            std::u16string after;
            for (int frame = 0; frame < 20000 && s_HumanTurn && s_HumanTurnCount == turn; ++frame) {
                if (const Messagebox* const box = GetShownLessonBox(6))
                    after = box->GetText();
                const Messagebox* const main = GetShownLessonBox(4);
                if (main != nullptr && main->GetAnswer() < 0 && learner.Idle()) {
                    before = main->GetText();
                    if (saidBefore.size() == 3)
                        SaveFrame("no-land-left-retired");
                    PressBoxButton(4, 0);
                    continue;
                }
                learner.Step();
                Tick();
            }
            if (!before.empty())
                saidBefore.push_back(before == noLandBefore);
            if (!after.empty())
                saidAfter.push_back(after == noLandAfter);
        }
        ASSERT_GE(saidBefore.size(), 4u) << "too few main phases before combat";
        ASSERT_GE(saidAfter.size(), 4u) << "too few main phases after combat";
        EXPECT_EQ(saidBefore, (std::vector<bool>{true, true, true, false})) << "before combat";
        EXPECT_EQ(saidAfter, (std::vector<bool>{true, true, true, false})) << "after combat";
    });
}

int LearnersHandSize()
{
    int count = 0;
    for (const CardActor* const card : GetCardActors())
        if (card->GetOwner() == PLAYER_HUMAN && card->IsHeld() && !card->IsInLibrary() && card->IsNotLeaving())
            ++count;
    return count;
}

// The hand cut to the count, so that the cards dealt into it show.
void ShortenHand(int count)
{
    while (LearnersHandSize() > count) {
        for (CardActor* const card : GetCardActors()) {
            if (card->GetOwner() == PLAYER_HUMAN && card->IsHeld() && !card->IsInLibrary()) {
                card->SetHeld(false);
                card->SetInLibrary(true);
                break;
            }
        }
    }
}

// The learner's main phase with no land played yet: Dovanric waits in the hand, one land short of its cost, while
// the CPU is down to Dovanric's damage. The land played from the hand makes Dovanric castable, and the prompt that
// it could win the game comes at once.
TEST_F(PhysicalLessonBasicLoopTest, ALandPlayedMidPhaseBringsThePromptOfTheCardItMakesCastable)
{
    RunInside([] {
        StartGame(1);
        test::ScriptedLearner learner(test::LearnerPolicy::PlaysNothing);
        bool ready = false;
        for (int frame = 0; frame < 40000 && !ready; ++frame) {
            const int kind = IsLessonBoxShowing() ? GetLessonBox()->GetKindNumber() : -1;
            ready = s_HumanTurn && s_HumanTurnCount >= 2 && HumanStep() == HUMAN_MAIN && !IsLandPlayedThisTurn() &&
                    learner.Idle() && (kind == -1 || kind == 4 || kind == 45 || kind == 21);
            if (!ready) {
                learner.Step();
                Tick();
            }
        }
        ASSERT_TRUE(ready) << "the learner's main phase never came";
        ShortenHand(5);
        CardActor* const spell = test::DealCard(CD_DOVANRIC, PLAYER_HUMAN, true);
        ASSERT_NE(spell, nullptr);
        CardActor* const land = DealLandsToPay(*spell, true);
        ASSERT_NE(land, nullptr);
        PlayerState& cpu = *GetPlayerState(PLAYER_CPU);
        cpu.SetLife(spell->GetSpellEffect()->damageAmt, false);
        for (int i = 0; i < 600 && !(IsLifeTokenReady() && GetLifeToken(PLAYER_CPU)->IsIdle()); ++i)
            Tick();
        for (int i = 0; i < 60; ++i)
            if (!PressBoxButton(45, 0) && !PressBoxButton(21, 0))
                Tick();
        ASSERT_EQ(ShownDialog(), nullptr) << "a prompt came before the land";
        int x = 0;
        int y = 0;
        ASSERT_TRUE(VisiblePoint(land, x, y));
        RasterRect area;
        GetGameDisplay()->GetPlayAreaRect(area);
        DragPointer(x, y, (area.left + area.right) / 2, (area.top + area.bottom) / 2);
        ASSERT_TRUE(IsLandPlayedThisTurn()) << "the land is not played";
        ASSERT_TRUE(TickUntil([] { return ShownDialog() != nullptr; }, 120)) << "no prompt after the land";
        EXPECT_NE(ShownDialog()->GetText().find(u"Dovanric"), std::u16string::npos);
        SaveFrame("land-brings-prompt");
    });
}

// The main-phase box's opening words as they stand now; empty when the box is not up.
std::u16string MainBoxWords(int kind = 4)
{
    const Messagebox* const box = GetShownLessonBox(kind);
    return box != nullptr ? box->GetText() : std::u16string();
}

// The learner reads the box for the frames; true when its opening words were the key's text for the last half.
bool BoxSaysFor(const char16_t* key, int frames, int kind = 4)
{
    const char16_t* const text = GetString(key);
    int saying = 0;
    for (int i = 0; i < frames; ++i) {
        Tick();
        saying = text != nullptr && MainBoxWords(kind).starts_with(text) ? saying + 1 : 0;
    }
    return saying >= frames / 2;
}

// The advanced main phase's box, read by a learner who takes seconds over each move, says at each moment what it
// still allows: no land without one in the hand, then the land played under it, then the mana spent on a spell.
// The game then goes on to the learner's next turn.
TEST_F(PhysicalLessonAdvancedLoopTest, TheMainPhaseBoxFollowsTheTableWhileTheLearnerReads)
{
    RunInside([] {
        StartGame(2);
        test::ScriptedLearner waiting(test::LearnerPolicy::PlaysNothing);
        ASSERT_TRUE(test::PlayUntilBetweenGestures(
            waiting,
            [] {
                return s_HumanTurn && s_HumanTurnCount >= 2 && HumanStep() == HUMAN_MAIN && !IsLandPlayedThisTurn() &&
                       GetShownLessonBox(4) != nullptr;
            },
            40000))
            << "the learner's main phase never came";
        // Lands of earlier turns on the table, and none in the hand.
        for (int i = 0; i < 2; ++i)
            ASSERT_NE(test::DealCardOnTable(CD_FOREST1, PLAYER_HUMAN), nullptr);
        UpdateHumanAvailableMana();
        ShortenHand(4);
        for (CardActor* const card : GetCardActors()) {
            if (card->GetOwner() == PLAYER_HUMAN && card->IsHeld() && !card->IsInLibrary() && card->IsLand()) {
                card->SetHeld(false);
                card->SetInLibrary(true);
            }
        }
        // A creature the two Forests pay for: spells are offered while it can be paid for.
        ASSERT_NE(DealFromDeck(PLAYER_HUMAN, true,
                               [](const CARD& c) {
                                   const ManaCost& cost = *c.GetManaCounters();
                                   return c.GetCardType() == CT_CREATURE && cost.Total() <= 2 &&
                                          cost.Total() == cost.generic + cost.green;
                               }),
                  nullptr);
        EXPECT_TRUE(BoxSaysFor(u"PRE_PHYSDLG_ADV_PreCombatMainPhase_NoLandInHand", 240))
            << "with no land in the hand: '" << plat::ToUtf8(MainBoxWords()) << "'";
        SaveFrame("main-box-no-land-in-hand");

        CardActor* const land = test::DealCard(CD_FOREST1, PLAYER_HUMAN, true);
        ASSERT_NE(land, nullptr);
        EXPECT_TRUE(BoxSaysFor(u"PRE_PHYSDLG_ADV_PreCombatMainPhase", 240))
            << "with a land in the hand: '" << plat::ToUtf8(MainBoxWords()) << "'";
        ASSERT_NO_FATAL_FAILURE(test::DropOnPlayArea(land));
        ASSERT_TRUE(IsLandPlayedThisTurn()) << "the land is not played";
        EXPECT_TRUE(BoxSaysFor(u"PRE_PHYSDLG_ADV_PreCombatMainPhase_LandPlayed", 480))
            << "after the land: '" << plat::ToUtf8(MainBoxWords()) << "'";
        SaveFrame("main-box-land-played");

        // The lands on the table were spent earlier in the turn; a cheap creature and the lands to pay for it come.
        for (CardActor* const card : GetCardActors())
            if (card->GetOwner() == PLAYER_HUMAN && card->IsLand() && !card->IsHeld() && !card->IsInLibrary())
                card->SetTapState(TAP_TAPPED);
        CardActor* const creature = DealFromDeck(PLAYER_HUMAN, true, [](const CARD& c) {
            return c.GetCardType() == CT_CREATURE && c.GetManaCounters()->Total() <= 2;
        });
        ASSERT_NE(creature, nullptr);
        std::vector<CardActor*> lands;
        DealLandsToPay(*creature);
        for (CardActor* const card : GetCardActors())
            if (card->GetOwner() == PLAYER_HUMAN && card->IsLand() && !card->IsHeld() &&
                card->GetTapState() == TAP_READY)
                lands.push_back(card);
        for (int i = 0; i < 60; ++i)
            Tick();
        ASSERT_NO_FATAL_FAILURE(test::CastFromHandAndPay(creature, lands));
        ASSERT_TRUE(TickUntil([creature] { return !creature->IsOnStack() && GetSpellStack().GetCount() == 0; }, 600))
            << "the creature never arrived";
        EXPECT_TRUE(BoxSaysFor(u"PRE_PHYSDLG_ADV_PreCombatMainPhase_ManaUsed", 480))
            << "after the last mana was spent: '" << plat::ToUtf8(MainBoxWords()) << "'";
        SaveFrame("main-box-mana-used");

        const int turn = s_HumanTurnCount;
        test::ScriptedLearner learner;
        EXPECT_TRUE(test::PlayUntil(learner, [turn] { return s_HumanTurnCount > turn; }, 30000))
            << "the learner's next turn never comes";
    });
}

bool IsVoiceQueued(std::u16string_view name)
{
    for (std::size_t i = 0; i < VoiceQueueLength(); ++i)
        if (GetQueuedVoicePath(i).find(name) != std::u16string::npos)
            return true;
    return false;
}

// The learner ends its turn with two cards over seven. The box asks for the discards and its clip plays once; each
// discard rewrites the box's count, silently.
TEST_F(PhysicalLessonBasicLoopTest, EachDiscardRewritesTheTooManyCardsBoxWithoutItsClip)
{
    RunInside([] {
        StartGame(1);
        test::ScriptedLearner learner;
        PlayToLearnersMainPhase(learner);
        while (LearnersHandSize() < 9)
            ASSERT_NE(DealDearCreature(), nullptr);
        ASSERT_TRUE(AnswerAdviceUntilBox(4)) << "no main-phase box";
        ASSERT_TRUE(PressBoxButton(4, 1));
        for (int frame = 0; frame < 600 && GetShownLessonBox(17) == nullptr; ++frame)
            if (!PressBoxButton(15, 1) && !PressBoxButton(16, 1))
                Tick();
        ASSERT_NE(GetShownLessonBox(17), nullptr) << "no box asks for the discards";
        SaveFrame("too-many-cards");
        const std::u16string two = GetShownLessonBox(17)->GetText();
        StopVoiceQueue();
        // The leftmost card of the hand.
        const CardActor* discard = nullptr;
        for (const CardActor* const card : GetCardActors())
            if (card->GetOwner() == PLAYER_HUMAN && card->IsHeld() && !card->IsInLibrary() &&
                (discard == nullptr || card->m_Position.x < discard->m_Position.x))
                discard = card;
        int x = 0;
        int y = 0;
        ASSERT_TRUE(VisiblePoint(discard, x, y));
        // The pointer rests on the card while the hand rises, then takes it where it shows.
        test::MouseGesture point(0, 6);
        point.Point(x, y, 20);
        while (point.Step())
            Tick();
        ASSERT_TRUE(VisiblePoint(discard, x, y));
        RasterRect grave;
        GetGameDisplay()->GetPlayerGraveyardRect(grave, false);
        // The card's middle goes onto the graveyard's, so the card does not reach into the hand.
        const RasterRect card = CardRect(*discard);
        test::MouseGesture mouse(6, 6);
        mouse.Drag(x, y, (grave.left + grave.right) / 2 + x - (card.left + card.right) / 2,
                   (grave.top + grave.bottom) / 2 + y - (card.top + card.bottom) / 2);
        bool replayed = false;
        for (int i = 0; i < 60 && (mouse.Step() || i < 30); ++i) {
            Tick();
            replayed = replayed || IsVoiceQueued(u"EOT_TooManyCards");
        }
        ASSERT_EQ(LearnersHandSize(), 8) << "the card is not discarded";
        ASSERT_NE(GetShownLessonBox(17), nullptr);
        EXPECT_NE(GetShownLessonBox(17)->GetText(), two) << "the count is not rewritten";
        EXPECT_FALSE(replayed) << "the clip plays again after the discard";
        SaveFrame("too-many-cards-one-left");
    });
}

// A creature the learner put on the table this turn cannot use its ability yet, even one that costs no tap: the
// CPU's "Your turn" balloon offers no Respond for it, though the learner's lands pay for it. By the CPU's next turn
// the creature is ready and it does.
TEST_F(PhysicalLessonAdvancedLoopTest, ASummoningSickCreaturesAbilityOffersNoRespondUntilItIsReady)
{
    RunInside([] {
        StartGame(2);
        test::ScriptedLearner learner;
        CardActor* creature = nullptr;
        std::vector<bool> offered;
        bool wasShown = false;
        for (int frame = 0; frame < 60000 && offered.size() < 2; ++frame) {
            if (s_CpuTurn && GetCpuPlayerActor() != nullptr && GetCpuPlayerActor()->GetState() > 1) {
                // The learner holds no instant: only the creature's ability could answer.
                for (CardActor* const card : GetCardActors())
                    if (card->GetOwner() == PLAYER_HUMAN && card->IsHeld() && !card->IsInLibrary() &&
                        card->GetCardType() == CT_INSTANT) {
                        card->SetHeld(false);
                        card->SetInLibrary(true);
                    }
                if (creature == nullptr) {
                    creature = test::DealCard(CD_BELUNVIN, PLAYER_HUMAN, false);
                    ASSERT_NE(creature, nullptr);
                    creature->SetTapState(TAP_NEW);
                    // A Swamp pays the ability's black mana.
                    ASSERT_NE(test::DealCardOnTable(CD_SWAMP1, PLAYER_HUMAN), nullptr);
                }
            }
            const bool shown = IsBalloonShown(57);
            if (shown && !wasShown) {
                // The learner's lands are untapped: the ability's mana is there, only the creature's readiness counts.
                for (CardActor* const card : GetCardActors())
                    if (card->GetOwner() == PLAYER_HUMAN && card->IsLand() && !card->IsHeld() && !card->IsInLibrary())
                        card->SetTapState(TAP_READY);
                UpdateHumanAvailableMana();
                for (int i = 0; i < 10; ++i)
                    Tick();
                offered.push_back(!GetCpuTurnBalloon()->IsButtonDisabled(1));
                if (offered.size() == 1)
                    SaveFrame("respond-sick-creature");
            }
            wasShown = shown;
            learner.Step();
            Tick();
        }
        ASSERT_EQ(offered.size(), 2u) << "the CPU's turn did not end twice";
        EXPECT_EQ(offered, (std::vector<bool>{false, true})) << "Respond offered at the first and second balloon";
    });
}

// The learner starts the ability of a creature whose cost is its sacrifice, then gives it up with the prompt's
// Cancel: the prompt goes and stays gone, the creature stays on the table, and the game goes on to the next turn.
TEST_F(PhysicalLessonAdvancedLoopTest, ASacrificeAbilityGivenUpWithCancelLeavesTheCreatureAndTheTurnGoesOn)
{
    constexpr int KIND_SACRIFICE = 55;
    RunInside([] {
        StartGame(2);
        test::ScriptedLearner learner;
        PlayToLearnersMainPhase(learner);
        CardActor* const creature = test::DealCard(CD_RALEVTH, PLAYER_HUMAN, false);
        ASSERT_NE(creature, nullptr);
        for (int i = 0; i < 40; ++i)
            Tick();
        test::AnswerCardDialogs();
        int x = 0;
        int y = 0;
        ASSERT_TRUE(VisiblePoint(creature, x, y));
        Click(x, y);
        ASSERT_TRUE(TickUntil([] { return GetShownLessonBox(KIND_SACRIFICE) != nullptr; }, 120))
            << "no sacrifice prompt";
        SaveFrame("sacrifice-prompt");
        ASSERT_TRUE(PressBoxButton(KIND_SACRIFICE, 0));
        for (int i = 0; i < 120; ++i) {
            test::AnswerCardDialogs();
            Tick();
            ASSERT_EQ(GetShownLessonBox(KIND_SACRIFICE), nullptr) << "the prompt comes back after Cancel, frame " << i;
        }
        EXPECT_TRUE(creature->IsNotLeaving()) << "the creature left the table";
        const int turn = s_HumanTurnCount;
        EXPECT_TRUE(TickUntil(
            [&learner, turn] {
                learner.Step();
                return s_HumanTurnCount > turn;
            },
            20000))
            << "the learner's next turn never comes";
    });
}

bool Overlaps(const RasterRect& a, const RasterRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The end-of-game box stands over the table, clear of the learner's life track and piles.
TEST_P(PhysicalLessonLoopTest, TheEndOfGameBoxStandsOverTheTableClearOfTheLearnersTrackAndPiles)
{
    const int mode = GetParam().mode;
    RunInside([mode] {
        StartGame(mode);
        test::ScriptedLearner learner;
        PlayToLearnersMainPhase(learner);
        GetPlayerState(PLAYER_CPU)->SetLife(0, false);
        ASSERT_TRUE(TickUntil([] { return GetShownLessonBox(18) != nullptr; }, 600)) << "no end-of-game box";
        SaveFrame("game-over-" + std::to_string(mode));
        const Messagebox& box = *GetShownLessonBox(18);
        const RasterRect r{box.GetLeft(), box.GetTop(), box.GetRight(), box.GetBottom()};
        RasterRect pile;
        GetGameDisplay()->GetPlayerLibraryRect(pile, false);
        EXPECT_FALSE(Overlaps(r, pile)) << "over the learner's library";
        GetGameDisplay()->GetPlayerGraveyardRect(pile, false);
        EXPECT_FALSE(Overlaps(r, pile)) << "over the learner's graveyard";
        for (int life = 1; life <= 20; ++life)
            EXPECT_FALSE(Overlaps(r, GetLifeTrackCell(PLAYER_HUMAN, life))) << "over the learner's life " << life;
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.bottom, 600);
    });
}

// What moves in a game: the drivers' steps, the stack and its countdown, the lesson box, lives and hands.
std::string GameStandstill()
{
    const Actor* const human = GetHumanPlayerActor();
    const Actor* const cpu = GetCpuPlayerActor();
    const SpellStack& stack = GetSpellStack();
    const Messagebox* const box = GetLessonBox();
    const GameDisplay& display = *GetGameDisplay();
    const bool boxUp = box != nullptr && display.IsWindowRegistered(box);
    return std::to_string(s_TurnNumber) + "/" + std::to_string(human != nullptr ? human->GetState() : -1) + "/" +
           std::to_string(cpu != nullptr ? cpu->GetState() : -1) + "/" + std::to_string(stack.GetCount()) + "/" +
           std::to_string(stack.m_Countdown) + "/" + std::to_string(stack.m_State) + "/" +
           std::to_string(boxUp ? box->GetKind() : -1) + "/" + std::to_string(GetPlayerState(0)->GetLife()) + "/" +
           std::to_string(GetPlayerState(1)->GetLife()) + "/" + std::to_string(CountLandsInPlay(0)) + "/" +
           std::to_string(CountLandsInPlay(1));
}

// While the quit warning is up nothing of the game moves, though the learner goes on clicking: the spell on the
// stack waits, the drivers and the lesson box hold; No lets the game go on from where it stood.
TEST_F(PhysicalLessonBasicLoopTest, NothingMovesWhileTheQuitWarningIsUp)
{
    RunInside([] {
        StartGame(1);
        test::ScriptedLearner learner;
        ASSERT_TRUE(TickUntil([&learner] {
            learner.Step();
            return GetSpellStack().GetCount() != 0;
        }, 40000)) << "no spell was cast";
        QuitButton* const quit = GetPhysQuitButton();
        ASSERT_NE(quit, nullptr);
        const int x = (quit->GetLeft() + quit->GetRight()) / 2;
        const int y = (quit->GetTop() + quit->GetBottom()) / 2;
        test::QueueLeftMouse(plat::EventType::MouseMove, x, y);
        Tick();
        test::QueueLeftMouse(plat::EventType::ButtonDown, x, y);
        Tick();
        test::QueueLeftMouse(plat::EventType::ButtonUp, x, y);
        Tick();
        Messagebox* const warning = GetQuitWarningBox();
        ASSERT_NE(warning, nullptr);
        const std::string before = GameStandstill();
        for (int frame = 0; frame < 600; ++frame) {
            learner.Step();
            Tick();
            ASSERT_EQ(GameStandstill(), before) << "frame " << frame << " behind the warning";
        }
        SaveFrame("quit-warning");
        const TextButton* const no = warning->GetButton(1);
        const int nx = (no->GetLeft() + no->GetRight()) / 2;
        const int ny = (no->GetTop() + no->GetBottom()) / 2;
        test::QueueLeftMouse(plat::EventType::MouseMove, nx, ny);
        Tick();
        test::QueueLeftMouse(plat::EventType::ButtonDown, nx, ny);
        Tick();
        test::QueueLeftMouse(plat::EventType::ButtonUp, nx, ny);
        Tick();
        EXPECT_EQ(GetQuitWarningBox(), nullptr);
        EXPECT_EQ(s_GameMode, 1);
        EXPECT_TRUE(TickUntil([&learner, &before] {
            learner.Step();
            return GameStandstill() != before;
        }, 3000)) << "the game does not go on after No";
    });
}

// Eskinric becomes castable in the learner's main phase after combat: the prompt to cast it comes up.
void RaiseCardDialog()
{
    CardActor* const spell = test::DealCard(CD_ESKINRIC, PLAYER_HUMAN, true);
    ASSERT_NE(spell, nullptr);
    DealLandsToPay(*spell);
    // The learner reads and answers the words on cards played earlier, until the prompt to cast stands.
    ASSERT_TRUE(TickAnsweringDialogsUntil([] { return IsNormalDialogShown(); }, 600)) << "no prompt to cast came";
    for (int i = 0; i < 20; ++i)
        Tick();
}

// A creature of the opponent's colours dealt into the learner's hand: no land of the learner's pays for it.
CardActor* DealCreatureOfAnotherColour()
{
    constexpr int BLUE = 3;
    constexpr int WHITE = 5;
    const PlayerState& cpu = *GetPlayerState(PLAYER_CPU);
    for (int i = 0; i < cpu.m_LibraryCount; ++i) {
        const int id = cpu.m_Library[static_cast<std::size_t>(i)];
        const CARD& def = g_CardDefs[static_cast<std::size_t>(id)];
        const ManaCost& cost = *def.GetManaCounters();
        if (def.GetCardType() == CT_CREATURE && (cost.At(BLUE) > 0 || cost.At(WHITE) > 0))
            return test::DealCard(id, PLAYER_HUMAN, true);
    }
    return nullptr;
}

enum class Refusal { SecondLand, Unaffordable };

class ParkedUnderDialogLoopTest : public PhysicalLessonBasicLoopTest, public ::testing::WithParamInterface<Refusal> {};

// Frames in which the parked card has no word on screen: no error box, or one lying under another window.
int SilentFrames(int frames)
{
    int silent = 0;
    for (int i = 0; i < frames; ++i) {
        Tick();
        const Messagebox* const box = GetShownLessonBox(KIND_PLAY_ERROR);
        const CardSpecificDialog* const dialog = ShownDialog();
        const bool covered =
            box != nullptr && dialog != nullptr && test::Overlap(test::WindowRect(*box), test::WindowRect(*dialog));
        silent += box == nullptr || covered ? 1 : 0;
    }
    return silent;
}

// With the prompt to cast a card up and unanswered, the learner drops a card the table refuses: it is parked, and
// its error box stands, over the prompt's time and after, while the learner waits seconds; taken back, the game goes
// on to the CPU's turn.
TEST_P(ParkedUnderDialogLoopTest, TheParkedCardKeepsItsWordWhileTheLearnerWaits)
{
    const Refusal refusal = GetParam();
    RunInside([refusal] {
        StartGame(1);
        test::ScriptedLearner learner;
        // The prompts to cast a card come in the main phase after combat.
        ASSERT_TRUE(test::PlayUntilBetweenGestures(
            learner, [] { return s_HumanTurn && s_HumanTurnCount >= 2 && GetShownLessonBox(6) != nullptr; }, 40000))
            << "the learner's second main phase never came";
        ShortenHand(4);
        ASSERT_NO_FATAL_FAILURE(RaiseCardDialog());
        CardActor* const card = refusal == Refusal::SecondLand ? test::DealCard(CD_FOREST1, PLAYER_HUMAN, true)
                                                               : DealCreatureOfAnotherColour();
        ASSERT_NE(card, nullptr);
        for (int i = 0; i < 40; ++i)
            Tick();
        ASSERT_NE(ShownDialog(), nullptr) << "the prompt went before the drop";
        ASSERT_NO_FATAL_FAILURE(test::DropOnPlayArea(card));
        ASSERT_EQ(GetUnaffordableCard(), card) << "the card is not refused";
        const std::string name =
            std::string("parked-under-prompt-") + (refusal == Refusal::SecondLand ? "land" : "dear");
        EXPECT_LE(SilentFrames(300), 2) << "the parked card's word went while the prompt was up";
        SaveFrame(name + "-waiting");
        // A prompt still up is answered; the card's word stays until it is taken back.
        if (const CardSpecificDialog* const dialog = ShownDialog())
            ClickCentre(dialog->GetButton(0));
        EXPECT_LE(SilentFrames(300), 2) << "the parked card's word went after the prompt";
        SaveFrame(name + "-after");
        EXPECT_EQ(GetUnaffordableCard(), card);
        int x = 0;
        int y = 0;
        ASSERT_TRUE(VisiblePoint(card, x, y));
        DragPointer(x, y, 400, 590);
        ASSERT_TRUE(TickUntil([] { return GetUnaffordableCard() == nullptr; }, 60)) << "the card stays parked";
        EXPECT_TRUE(card->IsHeld());
        EXPECT_TRUE(test::PlayUntil(learner, [] { return s_CpuTurn && !s_HumanTurn; }, 20000))
            << "the learner's turn stands still";
    });
}

// Every land of the learner's on the table tapped, and its hand holds only a creature of its deck that one land
// more than it has could not pay for. With a land to spare, one untapped land of another colour lies on the table
// besides: mana is left, but it pays for no card of the hand.
void SpendTheLearnersMana(bool landToSpare)
{
    ShortenHand(0);
    TapLearnersLands();
    if (landToSpare)
        test::DealCardOnTable(CD_PLAINS1, PLAYER_HUMAN);
    UpdateHumanAvailableMana();
    const int lands = GetAvailableMana(PLAYER_HUMAN).Total() + 1;
    ASSERT_NE(DealFromDeck(PLAYER_HUMAN, true,
                           [lands](const CARD& c) {
                               return c.GetCardType() == CT_CREATURE && c.GetManaCounters()->Total() > lands;
                           }),
              nullptr)
        << "no dear creature in the deck";
}

// A creature of the learner's ready to attack, and none of the CPU's ready to block: the learner attacks.
void MakeWayForAnAttack()
{
    ASSERT_NE(DealFromDeck(PLAYER_HUMAN, false,
                           [](const CARD& c) {
                               return c.GetCardType() == CT_CREATURE && c.GetCreatureStats()->power > 0;
                           }),
              nullptr);
    for (CardActor* const card : GetCardActors())
        if (card->GetOwner() == PLAYER_CPU && card->GetCardType() == CT_CREATURE && !card->IsHeld())
            card->SetTapState(TAP_TAPPED);
}

// The main phase's box of the kind stands with nothing else asking for the learner's eyes.
bool QuietMainPhaseBox(int kind)
{
    return test::IsQuietMainPhase() && s_PastCombat == (kind == 6) && GetShownLessonBox(kind) != nullptr &&
           !IsPriorityDialogShown() && !IsNormalDialogShown() && !HasPriorityDialogQueued() &&
           !HasNormalDialogQueued();
}

struct SpentManaCase {
    const char* name;
    int mode;
    bool afterCombat;
    bool landToSpare;
    const char16_t* key;
};

// The learner's main phase, its land played, with nothing in its hand that its mana pays for: the box says so
// instead of offering spells, in the advanced lesson before combat with mana left and after combat with every land
// tapped, and in the basic lesson once its words that the land is played and the mana used have been answered three
// times; the learner reads it and the game goes on to its next turn.
TEST_F(PhysicalLessonAdvancedLoopTest, TheMainPhasesBoxesOfferSpellsOnlyWhenTheLearnerCanPayForOne)
{
    // The advice count of the basic box's words that the land is played and the mana used, before combat.
    constexpr int ADVICE_NO_LAND_LEFT_BEFORE_COMBAT = 5;
    const SpentManaCase cases[] = {
        {"advanced, before combat, mana that pays for nothing", 2, false, true,
         u"PRE_PHYSDLG_ADV_PreCombatMainPhase_ManaShort"},
        {"advanced, after combat, every land tapped", 2, true, false, u"PRE_PHYSDLG_PostCombatMainPhase_NothingToPlay"},
        {"basic, every land tapped, no land left answered three times", 1, false, false,
         u"PRE_PHYSDLG_BASIC_PreCombatMainPhase_NoSpell"},
    };
    for (const SpentManaCase& c : cases) {
        SCOPED_TRACE(c.name);
        RunInside([&c] {
            StartGame(c.mode);
            test::ScriptedLearner learner;
            ASSERT_TRUE(test::PlayUntilBetweenGestures(learner, [] { return QuietMainPhaseBox(4); }, 40000))
                << "the learner's main phase never came";
            const int kind = c.afterCombat ? 6 : 4;
            if (c.afterCombat) {
                ASSERT_NO_FATAL_FAILURE(MakeWayForAnAttack());
                ASSERT_TRUE(test::PlayUntilBetweenGestures(learner, [] { return QuietMainPhaseBox(6); }, 6000))
                    << "the main phase after combat never came";
            }
            if (c.mode == 1) {
                TapLearnersLands();
                GetTurnAdviceState().adviceCount[ADVICE_NO_LAND_LEFT_BEFORE_COMBAT] = 3;
            } else {
                ASSERT_NO_FATAL_FAILURE(SpendTheLearnersMana(c.landToSpare));
            }
            EXPECT_TRUE(BoxSaysFor(c.key, 192, kind)) << "the box says '" << plat::ToUtf8(MainBoxWords(kind)) << "'";
            EXPECT_EQ(MainBoxWords(kind).find(u"cast spells"), std::u16string::npos);
            SaveFrame("main-box-spent-" + std::to_string(c.mode) + (c.afterCombat ? "-after" : "-before") + "-combat");
            const int turn = s_HumanTurnCount;
            EXPECT_TRUE(test::PlayUntil(learner, [turn] { return s_HumanTurnCount > turn; }, 40000))
                << "the learner's next turn never came";
        });
    }
}

// Respond on the box: its index, or -1.
int RespondButton(const Messagebox& box)
{
    const char16_t* const label = GetString(u"PHYSDLG_BUTTON_Respond");
    for (int index = 0; index < box.GetButtonCount(); ++index)
        if (label != nullptr && box.GetButton(index)->GetText() == label)
            return index;
    return -1;
}

// The advanced learner holds an instant but has spent its mana and attacks: the prompt after the attack and the
// combat damage's box grey Respond out, and their words neither name it nor offer the instant; the learner reads
// each for a second and a half, goes on, and the game comes to its next turn.
TEST_F(PhysicalLessonAdvancedLoopTest, RespondIsLitAndNamedOnlyWhileTheLearnerCanAnswer)
{
    constexpr int KIND_COMBAT_DAMAGE = 22;
    constexpr int KIND_ATTACK_ANSWER = 51;
    RunInside([] {
        StartGame(2);
        test::ScriptedLearner learner;
        ASSERT_TRUE(test::PlayUntilBetweenGestures(learner, [] { return QuietMainPhaseBox(4); }, 40000))
            << "the learner's main phase never came";
        ASSERT_NO_FATAL_FAILURE(SpendTheLearnersMana(false));
        ASSERT_NE(DealFromDeck(PLAYER_HUMAN, true, [](const CARD& c) { return c.GetCardType() == CT_INSTANT; }),
                  nullptr)
            << "no instant in the deck";
        ASSERT_NO_FATAL_FAILURE(MakeWayForAnAttack());
        for (const int kind : {KIND_ATTACK_ANSWER, KIND_COMBAT_DAMAGE}) {
            ASSERT_TRUE(test::PlayUntil(learner, [kind] { return GetShownLessonBox(kind) != nullptr; }, 20000))
                << "box " << kind << " never came";
            const Messagebox& box = *GetShownLessonBox(kind);
            const int respond = RespondButton(box);
            ASSERT_GE(respond, 0);
            EXPECT_TRUE(box.IsButtonDisabled(respond))
                << "box " << kind << " lights Respond with no mana for the instant";
            for (int frame = 0; frame < 96 && GetShownLessonBox(kind) != nullptr; ++frame) {
                const std::string words = plat::ToUtf8(MainBoxWords(kind));
                EXPECT_TRUE(words.find("Respond") == std::string::npos && words.find("instant") == std::string::npos)
                    << "box " << kind << " offers what the greyed-out Respond would do: '" << words << "'";
                Tick();
            }
            SaveFrame("respond-greyed-" + std::to_string(kind));
        }
        const int turn = s_HumanTurnCount + (s_HumanTurn ? 1 : 0);
        EXPECT_TRUE(test::PlayUntil(learner, [turn] { return s_HumanTurn && s_HumanTurnCount >= turn; }, 40000))
            << "the learner's next turn never came";
    });
}

INSTANTIATE_TEST_SUITE_P(Refusals, ParkedUnderDialogLoopTest, ::testing::Values(Refusal::SecondLand, Refusal::Unaffordable),
                         [](const ::testing::TestParamInfo<Refusal>& info) {
                             return info.param == Refusal::SecondLand ? "SecondLand" : "Unaffordable";
                         });

INSTANTIATE_TEST_SUITE_P(BothGames, PhysicalLessonLoopTest, ::testing::Values(LoopCase{1}, LoopCase{2}),
                         [](const ::testing::TestParamInfo<LoopCase>& info) {
                             return "Mode" + std::to_string(info.param.mode);
                         });

} // namespace
