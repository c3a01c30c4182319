// The physical lesson in the real frame loop with the shipped data at 800x600, at moments where a learner who does
// not play the sensible way must find a way on: the scripted learner plays the game up to the moment, then the
// learner's own mouse does what is tested. The frames are saved when TESSEL_SAVE_FRAMES names a folder.
#include "tests/app/AppFixture.h"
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
#include "gui/GUI_Manager.h"
#include "gui/Messagebox.h"
#include "gui/QuitButton.h"
#include "gui/TextButton.h"
#include "gui/WordBalloon.h"
#include "lessons/CpuPhysicalTurn.h"
#include "lessons/LessonBox.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/GameQueries.h"
#include "rules/ManaPool.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"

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

class PhysicalLessonLoopTest : public test::AppFixture, public ::testing::WithParamInterface<LoopCase> {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        UseShippedData({"level01_u.cfg", "level02_u.cfg"});
        plat::headless::SetScreenMetrics({800, 600, 800, 600});
        SetSetting(u"winmax", 1);
    }
};

class PhysicalLessonBasicLoopTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        UseShippedData({"level01_u.cfg", "level02_u.cfg"});
        plat::headless::SetScreenMetrics({800, 600, 800, 600});
        SetSetting(u"winmax", 1);
    }
};

using PhysicalLessonAdvancedLoopTest = PhysicalLessonBasicLoopTest;

void Tick(bool draw = false)
{
    if (draw)
        GetRaster()->Invalidate();
    plat::headless::AdvanceTime(17);
    test::TickOnce();
}

bool TickUntil(const std::function<bool()>& done, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i) {
        if (done())
            return true;
        Tick();
    }
    return done();
}

void SaveFrame(const std::string& moment)
{
    for (int i = 0; i < 8; ++i)
        Tick();
    Tick(true);
    if (const char* const folder = std::getenv("TESSEL_SAVE_FRAMES"))
        plat::headless::SaveFrameBmp(plat::headless::LastFrame(),
                                     std::string(folder) + "/physical-lesson-" + moment + ".bmp");
}

// The learner's mouse: a drag in steps, one event a frame, then frames to settle.
void Drag(int fromX, int fromY, int toX, int toY)
{
    test::MouseGesture mouse(6, 6);
    mouse.Drag(fromX, fromY, toX, toY);
    while (mouse.Step())
        Tick();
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
    Drag(x, y, toX, toY);
    EXPECT_EQ(GetUnaffordableCard(), creature) << "the dear creature is not refused";
    EXPECT_NE(GetShownLessonBox(KIND_PLAY_ERROR), nullptr) << "no error box";
    return creature;
}

void Click(int x, int y)
{
    test::MouseGesture mouse(6, 6);
    mouse.Click(x, y);
    while (mouse.Step())
        Tick();
}

bool ClickCentre(const GUI_Window* window)
{
    if (window == nullptr)
        return false;
    Click((window->GetLeft() + window->GetRight()) / 2, (window->GetTop() + window->GetBottom()) / 2);
    return true;
}

// The learner presses a button of the shown lesson box of that kind; false when it is not up.
bool PressBoxButton(int kind, int index)
{
    const Messagebox* const box = GetShownLessonBox(kind);
    return box != nullptr && index < box->GetButtonCount() && ClickCentre(box->GetButton(index));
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
// pay for the card.
void DealLandsToPay(const CardActor& card)
{
    constexpr int LAND_OF_COUNTER[6] = {13, 1, 13, 5, 17, 9};
    const ManaCost& cost = card.GetCost();
    for (int counter = 0; counter < 6; ++counter)
        for (int i = 0; i < cost.At(counter); ++i)
            test::DealCard(LAND_OF_COUNTER[counter], PLAYER_HUMAN, false);
    UpdateHumanAvailableMana();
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
        Drag(x, y, 400, 590);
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
        Drag(x, y, (area.left + area.right) / 2, (area.top + area.bottom) / 2);
        ASSERT_TRUE(TickUntil([spell] { return GetTableFlow().castingCard == spell; }, 60)) << "the spell is not cast";
        SaveFrame("target-prompt-" + std::to_string(mode));
        ASSERT_TRUE(VisiblePoint(first, x, y));
        Click(x, y);
        EXPECT_EQ(spell->GetChosenTarget(), first) << "the click chose no target";
        SaveFrame("target-chosen-" + std::to_string(mode));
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

INSTANTIATE_TEST_SUITE_P(BothGames, PhysicalLessonLoopTest, ::testing::Values(LoopCase{1}, LoopCase{2}),
                         [](const ::testing::TestParamInfo<LoopCase>& info) {
                             return "Mode" + std::to_string(info.param.mode);
                         });

} // namespace
