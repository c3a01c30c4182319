// A newcomer's basic physical lesson from the main menu: the lesson's button, its splash pages, two colours
// chosen (one changed on the way), the intro followed for a few steps and then skipped, the CPU's first turn, and
// the learner's first two turns at the table: the draws, a second card and a second land refused and taken back,
// the CPU's spell let happen, a creature left beside the play area, then paid for by tapping lands, and its
// dialog. The frames are saved when TESSEL_SAVE_FRAMES names a folder.
#include "tests/endtoend/EndToEndFixture.h"
#include "tests/endtoend/PhysicalDrive.h"
#include "tests/app/ScriptedLearner.h"

#include "app/Application.h"

#include "engine/core/RegistrySettings.h"

#include "cards/CardActor.h"
#include "cards/CardWindows.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/AdviceState.h"
#include "gamestate/GameBlock.h"
#include "gamestate/Intro.h"
#include "gamestate/TurnFlags.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TableFlowState.h"
#include "gui/CardSpecificDialog.h"
#include "gui/DialogManager.h"
#include "gui/Messagebox.h"
#include "gui/GUI_Manager.h"
#include "cards/TableInput.h"
#include "gui/TextButton.h"
#include "gui/WordBalloon.h"
#include "lessons/CardDropPhysical.h"
#include "lessons/CpuPhysicalTurn.h"
#include "lessons/PhysicalTurnAdvice.h"
#include "lessons/PlayChecks.h"
#include "lessons/UntapDrawPrompts.h"
#include "rules/BoardQueries.h"
#include "rules/PlayerState.h"
#include "platform/Headless.h"
#include "screens/ColorSelect.h"
#include "screens/IntroCards.h"
#include "rules/Decks.h"
#include "screens/PhysicalIntro.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <string>

namespace {

using test::EndToEndTest;

constexpr std::uint32_t SEED = 7;

class BasicPhysicalLessonTest : public EndToEndTest {
protected:
    void SetUp() override
    {
        EndToEndTest::SetUp();
        test::StartMaximisedWithConsole();
    }
};

bool Voiced(const std::string& clip)
{
    const std::vector<std::string> voices = EndToEndTest::QueuedVoices();
    return std::any_of(voices.begin(), voices.end(),
                       [&clip](const std::string& v) { return v.size() >= clip.size() && v.ends_with(clip); });
}

Intro_Physical* Intro()
{
    return dynamic_cast<Intro_Physical*>(s_pCurrentIntro);
}

// From the home screen to the table: the lesson's button, two splash pages, the colours.
void ChooseTheBasicLesson()
{
    ASSERT_TRUE(EndToEndTest::RunUntil("the home screen", [] { return EndToEndTest::Screen() == 1; }, 120));
    test::SaveFrame("01-home");
    ASSERT_TRUE(EndToEndTest::ClickWindow(u"btnBasic"));
    ASSERT_TRUE(EndToEndTest::RunUntil("the first splash page", [] { return EndToEndTest::Screen() == 11; }, 30));
    test::SaveFrame("02-splash11");
    test::ClickRect(ComputeSplashRects().next);
    ASSERT_TRUE(EndToEndTest::RunUntil("the second splash page", [] { return EndToEndTest::Screen() == 12; }, 30));
    EXPECT_TRUE(Voiced("basic_splash_2.wav"));
    test::SaveFrame("03-splash12");
    test::ClickRect(ComputeSplashRects().next);
    ASSERT_TRUE(EndToEndTest::RunUntil("the colour page", [] { return EndToEndTest::Screen() == 13; }, 30));
    EXPECT_TRUE(Voiced("basic_colors.wav"));
    test::SaveFrame("04-colours");
}

void ClickColour(int colour)
{
    test::ClickRect(GetGameDisplay()->m_ColorSelectSquares[static_cast<std::size_t>(colour)]);
}

// Green picked and picked again (un-chosen), then red and green: the game starts on the second pick.
void ChooseColours()
{
    const std::array<int, 5>& chosen = GetGameBlock().menuWords;
    ClickColour(COLOUR_GREEN);
    EXPECT_EQ(chosen[0], COLOUR_GREEN);
    ClickColour(COLOUR_GREEN);
    EXPECT_EQ(chosen[0], -1) << "a second click un-chooses the colour";
    EXPECT_EQ(EndToEndTest::Screen(), 13);
    ClickColour(COLOUR_RED);
    test::SaveFrame("05-one-colour");
    ClickColour(COLOUR_GREEN);
    EXPECT_EQ(chosen[0], COLOUR_RED);
    EXPECT_EQ(chosen[1], COLOUR_GREEN);
    ASSERT_TRUE(EndToEndTest::RunUntil("the basic game's intro", [] { return Intro() != nullptr && s_GameMode == 1; },
                                       120));
}

bool AtStep(int step)
{
    return Intro() != nullptr && Intro()->m_Step == step;
}

// The first steps as a learner follows them: the deck shown (OK), the CPU's deck (OK), the learner's library
// clicked to shuffle, the CPU's clicked to cut; then the console's skip.
void FollowTheIntroThenSkip()
{
    ASSERT_TRUE(EndToEndTest::RunUntil("the deck shown", [] { return AtStep(2); }, 120));
    Intro_Physical& intro = *Intro();
    ASSERT_NE(intro.m_pBox, nullptr);
    EXPECT_TRUE(test::BoxShowsKey(*intro.m_pBox, u"FMT_INTRO_ShowPlayerDeck"));
    EXPECT_TRUE(Voiced("basic_intro01.wav"));
    test::SaveFrame("06-intro-deck");
    ASSERT_TRUE(test::PressBoxButton(intro.m_pBox, u"STR_OK"));
    ASSERT_TRUE(EndToEndTest::RunUntil("the CPU's deck", [] { return AtStep(6); }, 300));
    EXPECT_TRUE(test::BoxShowsKey(*Intro()->m_pBox, u"INTRO_ShowCPUDeck"));
    EXPECT_TRUE(Voiced("basic_intro02.wav"));
    test::SaveFrame("07-intro-cpu-deck");
    ASSERT_TRUE(test::PressBoxButton(Intro()->m_pBox, u"STR_OK"));
    ASSERT_TRUE(EndToEndTest::RunUntil("the shuffle", [] { return AtStep(9); }, 300));
    EXPECT_TRUE(test::BoxShowsKey(*Intro()->m_pBox, u"INTRO_ShufflePlayerDeck_PhysicalBasic"));
    test::SaveFrame("08-intro-shuffle");
    test::ClickRect(test::CardRectOf(*Intro()->m_pHumanLibraryCard));
    ASSERT_TRUE(EndToEndTest::RunUntil("the cut", [] { return AtStep(12); }, 300));
    EXPECT_TRUE(test::BoxShowsKey(*Intro()->m_pBox, u"INTRO_CutDecks"));
    test::SaveFrame("09-intro-cut");
    test::ClickRect(test::CardRectOf(*Intro()->m_pCpuLibraryCard));
    ASSERT_TRUE(EndToEndTest::RunUntil("past the cut", [] { return Intro() == nullptr || Intro()->m_Step > 12; }, 300));
    test::TypeConsoleCommand(u"skipintro");
    ASSERT_TRUE(EndToEndTest::RunUntil("the intro's end", [] { return Intro() == nullptr; }, 120));
    test::TypeConsoleCommand(u"skipintro");
    EXPECT_FALSE(s_bSkipIntro);
    EXPECT_TRUE(IsIntroFinished());
}

bool Shown(const GUI_Window* window)
{
    return window != nullptr && GetGameDisplay()->IsWindowRegistered(window) && !window->IsHidden();
}

// The card dialogs a learner reads and closes with OK on the way, by card id.
std::vector<int> s_DialogsRead;

bool ReadCardDialog()
{
    CardSpecificDialog* const dialog = GetCurrentDialog();
    if (!Shown(dialog) || dialog->GetButtonCount() == 0)
        return false;
    s_DialogsRead.push_back(dialog->GetCardId());
    const TextButton* const ok = dialog->GetButton(0);
    test::ClickAt((ok->GetLeft() + ok->GetRight()) / 2, (ok->GetTop() + ok->GetBottom()) / 2);
    return true;
}

// Runs frames until done holds, the learner reading and closing the card dialogs that come up meanwhile.
bool RunReading(std::string_view what, const std::function<bool()>& done, int bound)
{
    return EndToEndTest::RunUntil(what, [&done] { return done() || (ReadCardDialog() && done()); }, bound);
}

const Actor& Human()
{
    return *GetHumanPlayerActor();
}

// The CPU begins (it wins the basic lesson's roll): the learner's side waits at the gate while the CPU plays, and
// the CPU's balloon hands the turn over.
void WatchTheCpusFirstTurn()
{
    ASSERT_NE(GetHumanPlayerActor(), nullptr);
    ASSERT_NE(GetCpuPlayerActor(), nullptr);
    EXPECT_EQ(test::HumanCards(test::Zone::Hand).size(), 7u);
    EXPECT_EQ(CountCpuHand(), 7);
    int learnerSteps = 0;
    ASSERT_TRUE(RunReading("the CPU's balloon",
                           [&learnerSteps] {
                               learnerSteps = std::max(learnerSteps, Human().GetState());
                               return Shown(GetCpuTurnBalloon());
                           },
                           1500));
    EXPECT_FALSE(s_HumanTurn);
    EXPECT_EQ(learnerSteps, 0) << "the learner's driver stays at the gate through the CPU's turn";
    EXPECT_EQ(test::HumanCards(test::Zone::Hand).size(), 7u);
    EXPECT_TRUE(Voiced("opp_yourturn.wav"));
    test::SaveFrame("10-cpu-turn-over");
    ASSERT_TRUE(test::PressBoxButton(GetCpuTurnBalloon(), u"STR_OK"));
    ASSERT_TRUE(RunReading("the learner's turn", [] { return s_HumanTurn; }, 300));
}

// The draw: the box asks for it with its voice; the top card of the library is dragged to the hand. A second card
// pulled at once is refused (too many) and goes back onto the library.
void DrawTheFirstCard()
{
    ASSERT_TRUE(RunReading("the draw-step box", [] { return test::LessonBoxKind() == KIND_DRAW_STEP; }, 600));
    EXPECT_EQ(Human().GetState(), 2);
    EXPECT_TRUE(test::BoxShowsKey(*GetLessonBox(), u"PHYSDLG_BASIC_DrawStep1"));
    EXPECT_TRUE(Voiced("basic_draw1-2.wav"));
    test::SaveFrame("11-draw-box");
    const PlayerState& human = *GetPlayerState(PLAYER_HUMAN);
    const int next = human.m_NextDrawIndex;
    RasterRect library;
    GetGameDisplay()->GetPlayerLibraryRect(library, true);
    RasterRect hand;
    GetGameDisplay()->GetHandAreaRect(hand);
    // The card waiting on the pile is taken where a person presses a pile: its middle.
    const int libraryX = (library.left + library.right) / 2;
    const int libraryY = (library.top + library.bottom) / 2;
    test::Drag(libraryX, libraryY, (hand.left + hand.right) / 2, hand.bottom - 30);
    ASSERT_TRUE(RunReading("the card in the hand", [] { return test::HumanCards(test::Zone::Hand).size() == 8; }, 60));
    EXPECT_EQ(human.m_NextDrawIndex, next) << "the drawn card was the one waiting on the pile";
    EXPECT_NE(test::LessonBoxKind(), KIND_DRAW_STEP) << "the draw closes its box";
    // At once a second card: the error stands while the card is still held; it is put back on the pile.
    test::Drag(libraryX, libraryY, (hand.left + hand.right) / 2, hand.bottom - 30);
    ASSERT_TRUE(RunReading("the too-many error", [] { return test::LessonBoxKind() == KIND_BAD_DRAW; }, 30));
    EXPECT_TRUE(test::BoxShowsKey(*GetLessonBox(), u"PHYSDLG_Error_BadDrawTooMany1"));
    EXPECT_TRUE(Voiced("error_BadDraw_extra.wav"));
    test::SaveFrame("12-too-many");
    ASSERT_TRUE(RunReading("the pulled card gone back", [] { return GetTableFlow().cardDrawnByHand == nullptr; }, 60));
    EXPECT_EQ(test::HumanCards(test::Zone::Hand).size(), 8u);
    EXPECT_EQ(human.m_NextDrawIndex, next) << "the refused card is not used up";
    // The error stays up long enough to be read (a few seconds), then the main phase's advice takes its place.
    for (int frame = 0; frame < 120; ++frame)
        EndToEndTest::Frame();
    EXPECT_EQ(test::LessonBoxKind(), KIND_BAD_DRAW) << "the error stands two seconds after the card went back";
}

RasterRect PlayArea()
{
    RasterRect area;
    GetGameDisplay()->GetPlayAreaRect(area);
    return area;
}

// The first land goes onto the table; a second one in the same turn is refused and taken back into the hand.
void PlayTheFirstLand()
{
    ASSERT_TRUE(RunReading("the main phase", [] { return Human().GetState() == 5; }, 120));
    ASSERT_TRUE(RunReading("the land advice", [] { return test::LessonBoxKind() == 45; }, 600));
    test::SaveFrame("13-main-phase");
    CardActor* const land = test::FirstInHand(true);
    ASSERT_NE(land, nullptr);
    const RasterRect area = PlayArea();
    test::DragCard(*land, (area.left + area.right) / 2 - 60, (area.top + area.bottom) / 2);
    ASSERT_TRUE(RunReading("the land on the table", [land] { return !land->IsHeld() && !land->IsDragging(); }, 60));
    EXPECT_EQ(land->GetTapState(), TAP_READY);
    EXPECT_TRUE(RunReading("the land advice gone", [] { return test::LessonBoxKind() != 45; }, 10))
        << "the land advice stands after the land is down";
    test::SaveFrame("14-first-land");
    CardActor* const second = test::FirstInHand(true);
    ASSERT_NE(second, nullptr);
    test::DragCard(*second, (area.left + area.right) / 2 + 60, (area.top + area.bottom) / 2);
    ASSERT_TRUE(RunReading("the second land refused", [] { return test::LessonBoxKind() == KIND_PLAY_ERROR; }, 30));
    EXPECT_TRUE(test::BoxShowsKey(*GetLessonBox(), u"PRE_PHYS_Error_PlaySecondLand"));
    EXPECT_TRUE(Voiced("Error_PlaySecondLand.wav"));
    EXPECT_EQ(GetUnaffordableCard(), second);
    EXPECT_EQ(test::HumanCards(test::Zone::Table).size(), 1u);
    test::SaveFrame("15-second-land");
    // The refused land lies where it came to rest, with the mouse finding it: the learner takes it back.
    ASSERT_TRUE(RunReading("the refused land at rest", [second] {
        return !second->IsHeld() && second->m_Position.x == second->m_TargetPoint.x &&
               second->m_Position.y == second->m_TargetPoint.y;
    }, 120));
    const RasterRect aside = test::CardRectOf(*second);
    const GUI_Window* const under =
        GetGUIManager()->GetWindowAt((aside.left + aside.right) / 2, aside.top + 20);
    EXPECT_EQ(GetCardWindowActor(under), second) << "the refused land shows where it lies";
    test::SaveFrame("16-refused-land-aside");
    RasterRect hand;
    GetGameDisplay()->GetHandAreaRect(hand);
    test::DragCard(*second, (hand.left + hand.right) / 2, hand.bottom - 30);
    ASSERT_TRUE(RunReading("the refused land back in the hand", [second] { return second->IsHeld(); }, 60));
    EXPECT_EQ(GetUnaffordableCard(), nullptr);
    EXPECT_NE(test::LessonBoxKind(), KIND_PLAY_ERROR) << "taking the land back ends its error";
    EXPECT_EQ(test::HumanCards(test::Zone::Table).size(), 1u);
    test::SaveFrame("17-refused-land-back");
}

// The first turn ends on its box's End Turn; the CPU plays its second turn and hands the turn back.
void EndTheFirstTurn()
{
    Messagebox* const box = test::ShownLessonBox(44);
    ASSERT_NE(box, nullptr) << "the first turn's box";
    EXPECT_TRUE(test::BoxShowsKey(*box, u"PHYSDLG_BASIC_PreCombatMainPhase_FirstTurn"));
    ASSERT_TRUE(test::PressBoxButton(box, u"PHYSDLG_BUTTON_EndTurn"));
    ASSERT_TRUE(RunReading("the CPU's second turn", [] { return s_CpuTurn; }, 600));
    int spellsAnnounced = 0;
    ASSERT_TRUE(RunReading("the CPU's balloon",
                           [&spellsAnnounced] {
                               // The CPU's spell is announced in a box: the learner reads it and lets it happen.
                               if (Messagebox* const spell = test::ShownLessonBox(20)) {
                                   if (spellsAnnounced++ == 0)
                                       test::SaveFrame("18-cpu-spell");
                                   EXPECT_TRUE(test::PressBoxButton(spell, u"STR_OK"));
                               }
                               return Shown(GetCpuTurnBalloon());
                           },
                           3000));
    EXPECT_GT(spellsAnnounced, 0) << "the CPU cast a spell in its second turn";
    test::SaveFrame("19-cpu-second-turn");
    ASSERT_TRUE(test::PressBoxButton(GetCpuTurnBalloon(), u"STR_OK"));
    ASSERT_TRUE(RunReading("the learner's second turn", [] { return s_HumanTurn; }, 300));
}

// The second turn's draw, from the middle of the pile, and its land.
void DrawAndPlayTheSecondLand()
{
    ASSERT_TRUE(RunReading("the draw-step box", [] { return test::LessonBoxKind() == KIND_DRAW_STEP; }, 600));
    RasterRect library;
    GetGameDisplay()->GetPlayerLibraryRect(library, false);
    RasterRect hand;
    GetGameDisplay()->GetHandAreaRect(hand);
    const std::size_t held = test::HumanCards(test::Zone::Hand).size();
    test::Drag((library.left + library.right) / 2, (library.top + library.bottom) / 2, (hand.left + hand.right) / 2,
               hand.bottom - 30);
    ASSERT_TRUE(RunReading("the card in the hand",
                           [held] { return test::HumanCards(test::Zone::Hand).size() == held + 1; }, 60));
    ASSERT_TRUE(RunReading("the land advice", [] { return test::LessonBoxKind() == 45; }, 600));
    test::SaveFrame("20-second-land-advice");
    CardActor* const land = test::FirstInHand(true);
    ASSERT_NE(land, nullptr);
    const RasterRect area = PlayArea();
    test::DragCard(*land, (area.left + area.right) / 2, (area.top + area.bottom) / 2);
    ASSERT_TRUE(RunReading("the land on the table", [land] { return !land->IsHeld() && !land->IsDragging(); }, 60));
    EXPECT_EQ(test::HumanCards(test::Zone::Table).size(), 2u);
    for (int frame = 0; frame < 60; ++frame)
        EndToEndTest::Frame();
    test::SaveFrame("21-second-land");
}

// Some point of the card where the mouse finds it (a card may lie partly under another).
bool FindWhereItShows(const CardActor& card, int& x, int& y)
{
    const RasterRect rect = test::CardRectOf(card);
    for (y = rect.top + 4; y < rect.bottom - 2; y += 4)
        for (x = rect.left + 4; x < rect.right - 2; x += 4)
            if (GetCardWindowActor(GetGUIManager()->GetWindowAt(x, y)) == &card)
                return true;
    return false;
}

bool ShowsWhereItLies(const CardActor& card)
{
    int x = 0;
    int y = 0;
    return FindWhereItShows(card, x, y);
}

bool ClickWhereItShows(const CardActor& card)
{
    int x = 0;
    int y = 0;
    if (!FindWhereItShows(card, x, y))
        return false;
    test::ClickAt(x, y);
    return true;
}

// A creature the lands can pay for: first dropped beside the play area (it waits there, being paid for), then
// dragged onto the table, paid by tapping the lands the payment box asks for, and its dialog read.
void PlayACreature()
{
    if (Messagebox* const advice = test::ShownLessonBox(21)) {
        test::SaveFrame("22-creature-advice");
        ASSERT_TRUE(test::PressBoxButton(advice, u"STR_OK"));
        ASSERT_TRUE(RunReading("the advice read", [] { return test::LessonBoxKind() != 21; }, 30));
    }
    CardActor* const creature = test::PayableCreatureInHand();
    ASSERT_NE(creature, nullptr);
    RasterRect opponent;
    GetGameDisplay()->GetOpponentPlayArea(opponent);
    test::DragCard(*creature, (opponent.left + opponent.right) / 2 + 60, (opponent.top + opponent.bottom) / 2);
    ASSERT_TRUE(RunReading("the creature in the wrong place",
                           [] { return test::LessonBoxKind() == KIND_PLAY_ERROR; }, 30));
    EXPECT_TRUE(test::BoxShowsKey(*GetLessonBox(), u"PHYSDLG_Error_CreatureInWrongPlace"));
    EXPECT_TRUE(Voiced("Error_CreatureInWrongPlace.wav"));
    EXPECT_EQ(GetCardBeingPaid(), creature);
    ASSERT_TRUE(RunReading("the creature at rest", [creature] {
        return creature->m_Position.x == creature->m_TargetPoint.x &&
               creature->m_Position.y == creature->m_TargetPoint.y;
    }, 120));
    test::SaveFrame("23-creature-wrong-place");
    const RasterRect area = PlayArea();
    test::DragCard(*creature, (area.left + area.right) / 2 + 80, (area.top + area.bottom) / 2);
    ASSERT_TRUE(RunReading("the payment box", [] { return test::LessonBoxKind() == 8; }, 60));
    test::SaveFrame("24-payment-box");
    EXPECT_TRUE(ShowsWhereItLies(*creature)) << "the creature being paid for lies on the table";
    // The box asks for a Forest and one other land: the learner's two Forests, each clicked where it shows.
    for (CardActor* const land : test::HumanCards(test::Zone::Table)) {
        if (!land->IsLand())
            continue;
        ASSERT_TRUE(ClickWhereItShows(*land));
        ASSERT_TRUE(RunReading("the land tapped", [land] { return land->GetTapState() == TAP_TAPPED; }, 30));
    }
    test::SaveFrame("25-lands-tapped");
    ASSERT_TRUE(test::PressBoxButton(test::ShownLessonBox(8), u"PHYSDLG_BUTTON_DoneTappingLands"));
    // Cast: the creature waits on the stack, then its dialog tells what a creature on the table does.
    ASSERT_TRUE(EndToEndTest::RunUntil("the creature's dialog", [] { return Shown(GetCurrentDialog()); }, 600));
    CardSpecificDialog* const dialog = GetCurrentDialog();
    EXPECT_TRUE(test::BoxShowsKey(*dialog, u"PRE_PHYSDLG_BASIC_CASTSPELL_CD_KAVORVIN"));
    EXPECT_TRUE(Voiced("basic_CastSpell_Vanilla.wav"));
    EXPECT_TRUE(ShowsWhereItLies(*creature)) << "the creature shows while its dialog is read";
    test::SaveFrame("26-creature-dialog");
    ASSERT_TRUE(test::PressBoxButton(dialog, u"STR_OK"));
    ASSERT_TRUE(RunReading("the creature on the table", [creature] {
        return creature->GetTapState() == TAP_NEW && !Shown(GetCurrentDialog());
    }, 600));
    EXPECT_EQ(GetPlayerState(PLAYER_HUMAN)->m_ManaPool.Total(), 0) << "the lands' mana paid the creature";
    ASSERT_TRUE(RunReading("the main phase's box", [] { return test::LessonBoxKind() == 4; }, 120));
    EXPECT_TRUE(test::BoxShowsKey(*GetLessonBox(), u"PRE_PHYSDLG_BASIC_PreCombatMainPhase_NoLandLeft"));
    test::SaveFrame("27-creature-cast");
}

TEST_F(BasicPhysicalLessonTest, FromTheMenuThroughTheIntroIntoTheFirstTurns)
{
    const int code = RunProgram(SEED, [] {
        ASSERT_NO_FATAL_FAILURE(ChooseTheBasicLesson());
        ASSERT_NO_FATAL_FAILURE(ChooseColours());
        ASSERT_NO_FATAL_FAILURE(FollowTheIntroThenSkip());
        ASSERT_NO_FATAL_FAILURE(WatchTheCpusFirstTurn());
        ASSERT_NO_FATAL_FAILURE(DrawTheFirstCard());
        ASSERT_NO_FATAL_FAILURE(PlayTheFirstLand());
        ASSERT_NO_FATAL_FAILURE(EndTheFirstTurn());
        ASSERT_NO_FATAL_FAILURE(DrawAndPlayTheSecondLand());
        ASSERT_NO_FATAL_FAILURE(PlayACreature());
    });
    EXPECT_EQ(code, 0);
}

// The same path to the table with the intro skipped at once, then the scripted learner plays the game out: the end
// box for the outcome shows once, the game is counted once (won only when won), and its button on paying for
// spells leads to the explanation screen and from there back home.
TEST_F(BasicPhysicalLessonTest, TheScriptedLearnerPlaysTheGameToItsEnd)
{
    constexpr int MAX_FRAMES = 20000;
    const int code = RunProgram(SEED, [] {
        ASSERT_NO_FATAL_FAILURE(ChooseTheBasicLesson());
        ASSERT_NO_FATAL_FAILURE(ChooseColours());
        test::TypeConsoleCommand(u"skipintro");
        ASSERT_TRUE(EndToEndTest::RunUntil("the intro's end", [] { return Intro() == nullptr; }, 200));
        test::TypeConsoleCommand(u"skipintro");
        const int played = s_GamesCompleted;
        const int won = s_GamesWon;
        test::ScriptedLearner learner;
        ASSERT_TRUE(EndToEndTest::RunUntil("the end of the game", [&learner] {
            if (test::LessonBoxKind() == KIND_GAME_OVER)
                return true;
            learner.Step();
            return false;
        }, MAX_FRAMES));
        const PlayerState& human = *GetPlayerState(PLAYER_HUMAN);
        const PlayerState& cpu = *GetPlayerState(PLAYER_CPU);
        const bool learnerWon = !human.HasLost();
        EXPECT_NE(human.HasLost(), cpu.HasLost());
        const PlayerState& loser = learnerWon ? cpu : human;
        const bool decked = loser.m_LossState == LOSS_EMPTY_LIBRARY;
        const char16_t* const key = learnerWon ? (decked ? u"PHYSDLG_WonByDecking" : u"PHYSDLG_WonByDamage")
                                               : (decked ? u"PHYSDLG_LostByDecking" : u"PHYSDLG_LostByDamage");
        Messagebox* const box = GetLessonBox();
        EXPECT_TRUE(test::BoxShowsKey(*box, key));
        test::SaveFrame("30-game-over");
        // Frames later the same box stands alone and the game was counted once.
        for (int frame = 0; frame < 60; ++frame)
            EndToEndTest::Frame();
        EXPECT_EQ(GetLessonBox(), box);
        EXPECT_EQ(s_GamesCompleted, played + 1);
        EXPECT_EQ(s_GamesWon, won + (learnerWon ? 1 : 0));
        ASSERT_TRUE(test::PressBoxButton(box, u"PHYSDLG_BASIC_ENDGAME_ExplainPayForSpells"));
        ASSERT_TRUE(EndToEndTest::RunUntil("the explanation of paying for spells",
                                           [] { return EndToEndTest::Screen() == 20; }, 120));
        test::SaveFrame("31-explain-paying");
        ASSERT_TRUE(EndToEndTest::ClickWindow(u"btnExit"));
        ASSERT_TRUE(EndToEndTest::RunUntil("the home screen", [] { return EndToEndTest::Screen() == 1; }, 120));
        EXPECT_EQ(s_GamesCompleted, played + 1);
    });
    EXPECT_EQ(code, 0);
}

// A settings file edited by hand may hold any count the store can: a count at or past the largest int reads as
// the largest int, and a won game leaves it there instead of wrapping. The learner wins at once (the intro skipped,
// the CPU's life set to nothing at the console); the low counts show that the game was counted.
TEST_F(BasicPhysicalLessonTest, AGameCountAtTheLargestIntStaysThereWhenTheLearnerWins)
{
    struct Case {
        const char* name;
        std::uint32_t completed;  // as the file holds them
        std::uint32_t won;
        int countedCompleted;  // after the won game
        int countedWon;
    };
    const Case cases[] = {
        {"low counts", 5, 2, 6, 3},
        {"counts past the largest int", 4294967295u, 2147483648u, INT_MAX, INT_MAX},
        {"counts at the largest int", 2147483647u, 2147483647u, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        plat::RegSetDword(plat::Hive::LocalMachine, REGISTRY_SETTINGS_KEY, u"gamescompleted", c.completed);
        plat::RegSetDword(plat::Hive::LocalMachine, REGISTRY_SETTINGS_KEY, u"gameswon", c.won);
        const int code = RunProgram(SEED, [] {
            ASSERT_NO_FATAL_FAILURE(ChooseTheBasicLesson());
            ASSERT_NO_FATAL_FAILURE(ChooseColours());
            test::TypeConsoleCommand(u"skipintro");
            ASSERT_TRUE(EndToEndTest::RunUntil("the intro's end", [] { return Intro() == nullptr; }, 200));
            test::TypeConsoleCommand(u"skipintro");
            test::TypeConsoleCommand(u"setcpulife 0");
            ASSERT_TRUE(EndToEndTest::RunUntil(
                "the end box", [] { return test::LessonBoxKind() == KIND_GAME_OVER; }, 600));
            EXPECT_TRUE(test::BoxShowsKey(*GetLessonBox(), u"PHYSDLG_WonByDamage"));
        });
        EXPECT_EQ(code, 0) << c.name;
        std::uint32_t completed = 0;
        std::uint32_t won = 0;
        plat::RegGetDword(plat::Hive::LocalMachine, REGISTRY_SETTINGS_KEY, u"gamescompleted", completed);
        plat::RegGetDword(plat::Hive::LocalMachine, REGISTRY_SETTINGS_KEY, u"gameswon", won);
        EXPECT_EQ(completed, static_cast<std::uint32_t>(c.countedCompleted)) << c.name;
        EXPECT_EQ(won, static_cast<std::uint32_t>(c.countedWon)) << c.name;
    }
}

} // namespace
