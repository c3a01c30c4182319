// A newcomer's basic online lesson from the home screen: the online menu, its splash pages, the random colours,
// the screen tour followed for a few regions and then skipped, the coin toss, the first advice with its spoken
// sentence, and the settings menu opened on the bare table; then, on its own, the whole game played out by the
// scripted learner and the way back to the menus. The frames are saved when TESSEL_SAVE_FRAMES names a folder.
#include "tests/endtoend/EndToEndDrive.h"
#include "tests/endtoend/PhysicalDrive.h"
#include "tests/endtoend/EndToEndFixture.h"
#include "tests/app/OnlineBot.h"

#include "engine/core/RegistrySettings.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/Intro.h"
#include "gamestate/OnlineTurnState.h"
#include "gamestate/SettingsMenu.h"
#include "gamestate/TurnFlags.h"
#include "gui/GUI_Manager.h"
#include "gui/Messagebox.h"
#include "lessons/OnlineAdvisor.h"
#include "lessons/OnlineTurnServices.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "rules/PlayerState.h"
#include "rules/TableSelection.h"
#include "screens/ColorSelect.h"
#include "screens/OnlineIntro.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using test::EndToEndTest;
namespace drive = test::drive;

constexpr std::uint32_t SEED = 7;
constexpr int RANDOM_SQUARE = 5;
// A whole game's bound: the recorded seed's game ends in some 6000 frames.
constexpr int MAX_FRAMES = 15000;

class BasicOnlineLessonTest : public EndToEndTest {
protected:
    void SetUp() override
    {
        EndToEndTest::SetUp();
        test::StartMaximisedWithConsole();
    }
};

bool Queued(std::string_view clip)
{
    const std::vector<std::string> voices = EndToEndTest::QueuedVoices();
    return std::any_of(voices.begin(), voices.end(), [clip](const std::string& v) { return v.ends_with(clip); });
}

Intro_Online* Tour()
{
    return dynamic_cast<Intro_Online*>(s_pCurrentIntro);
}

// A point of the area with no window over it, where the tour takes its click.
bool FreePointIn(const RasterRect& area, int& x, int& y)
{
    for (y = area.top + 2; y < area.bottom - 1; y += 4)
        for (x = area.left + 2; x < area.right - 1; x += 4)
            if (GetGUIManager()->GetWindowAt(x, y) == nullptr)
                return true;
    return false;
}

// From the home screen through the online menu and its pages to the table of the basic online game.
void ReachTheTable()
{
    ASSERT_TRUE(EndToEndTest::RunUntil("the home screen",
                                       [] {
                                           return EndToEndTest::Screen() == 1 &&
                                                  EndToEndTest::FindShownWindow(u"btnOnline") != nullptr;
                                       },
                                       120));
    test::SaveFrame("online-01-home");
    ASSERT_TRUE(EndToEndTest::ClickWindow(u"btnOnline"));
    ASSERT_TRUE(EndToEndTest::RunUntil("the online menu", [] { return EndToEndTest::Screen() == 2; }, 30));
    test::SaveFrame("online-02-menu");
    drive::StartListening();
    ASSERT_TRUE(EndToEndTest::ClickWindow(u"btnBasic"));
    ASSERT_TRUE(EndToEndTest::RunUntil("splash page 5", [] { return EndToEndTest::Screen() == 5; }, 30));
    EXPECT_EQ(drive::TimesClipSounded(u"data\\wavsonl\\b001d.wav"), 1);
    EXPECT_TRUE(Queued("b002.wav"));
    EXPECT_EQ(drive::TimesEffectSounded(u"data\\sfx\\cs00145.wav"), 1) << "the menu button's click";
    test::SaveFrame("online-03-splash5");
    drive::ClickCentre(ComputeSplashRects().next);
    ASSERT_TRUE(EndToEndTest::RunUntil("splash page 6", [] { return EndToEndTest::Screen() == 6; }, 30));
    EXPECT_EQ(drive::TimesClipSounded(u"data\\wavsonl\\b003.wav"), 1);
    test::SaveFrame("online-04-splash6");
    drive::ClickCentre(ComputeSplashRects().next);
    ASSERT_TRUE(EndToEndTest::RunUntil("the colour page", [] { return EndToEndTest::Screen() == 7; }, 30));
    EXPECT_EQ(drive::TimesClipSounded(u"data\\wavsonl\\b004.wav"), 1);
    EXPECT_TRUE(Queued("b010.wav"));
    test::SaveFrame("online-05-colours");
    drive::ClickCentre(GetGameDisplay()->m_ColorSelectSquares[RANDOM_SQUARE]);
    ASSERT_TRUE(EndToEndTest::RunUntil("the basic online game's table",
                                       [] { return s_GameMode == 3 && Tour() != nullptr && Tour()->GetStep() == 2; },
                                       300));
}

// The tour's first regions clicked as it asks, then the rest skipped at the console.
void FollowTheTourThenSkipIt()
{
    for (const int step : {2, 4, 6}) {
        ASSERT_TRUE(EndToEndTest::RunUntil(
            "the tour's step", [step] { return Tour() != nullptr && Tour()->GetStep() == step; }, 60));
        if (step == 2)
            test::SaveFrame("online-06-tour-library");
        int x = 0;
        int y = 0;
        ASSERT_TRUE(FreePointIn(Tour()->GetHighlight(), x, y)) << step;
        drive::PressAt(x, y, plat::BUTTON_LEFT);
    }
    ASSERT_TRUE(EndToEndTest::RunUntil(
        "the tour's fourth region", [] { return Tour() != nullptr && Tour()->GetStep() == 8; }, 60));
    test::SaveFrame("online-07-tour-manapool");
    test::TypeConsoleCommand(u"skipintro");
    ASSERT_TRUE(EndToEndTest::RunUntil("the tour's end", [] { return s_pCurrentIntro == nullptr; }, 60));
    EXPECT_TRUE(drive::GateOpen(20));
    test::TypeConsoleCommand(u"skipintro");
    EXPECT_FALSE(s_bSkipIntro);
}

// The dice: the note on the real game read and closed, then the winner goes first or the loser acknowledges.
void TossTheCoin()
{
    ASSERT_TRUE(EndToEndTest::RunUntil(
        "the real-game note", [] { return drive::MessageWindowShows(u"ONL_RealGameText"); }, 300));
    EXPECT_EQ(drive::TimesClipSounded(u"data\\wavsonl\\b011.wav"), 1);
    test::SaveFrame("online-08-coin-toss");
    ASSERT_TRUE(drive::PressMessageWindowButton(u"ONL_RealGameText"));
    test::OnlineBot bot;
    ASSERT_TRUE(EndToEndTest::RunUntil("the toss's result",
                                       [] {
                                           return drive::MessageWindowShows(u"ONL_OpponentGoesFirst") ||
                                                  drive::MessageWindowShows(u"ONL_YouWonDieRoll");
                                       },
                                       120));
    test::SaveFrame("online-09-toss-result");
    const bool won = drive::MessageWindowShows(u"ONL_YouWonDieRoll");
    if (won) {
        bot.PressFieldButtonNow(1);
        while (bot.ClickPending()) {
            bot.Step();
            EndToEndTest::Frame();
        }
    } else {
        ASSERT_TRUE(drive::PressMessageWindowButton(u"ONL_OpponentGoesFirst"));
    }
    ASSERT_TRUE(EndToEndTest::RunUntil("the toss's end", [] { return FindActorByName(u"cointoss") == nullptr; }, 60));
    EXPECT_EQ(s_HumanTurn, won);
}

// The dealt hand explained and kept.
void KeepTheOpeningHand()
{
    ASSERT_TRUE(EndToEndTest::RunUntil(
        "the dealt hand", [] { return drive::MessageWindowShows(u"ONL_DrawCards"); }, 120));
    EXPECT_EQ(drive::TimesClipSounded(u"data\\wavsonl\\b014a.wav"), 1);
    ASSERT_TRUE(drive::PressMessageWindowButton(u"ONL_DrawCards"));
    // The hand's colours are a formatted text: the window is known by its spoken words.
    ASSERT_TRUE(EndToEndTest::RunUntil(
        "the hand's colours", [] { return drive::TimesClipSounded(u"data\\wavsonl\\b015.wav") == 1; }, 60));
    test::SaveFrame("online-10-hand-colours");
    ASSERT_TRUE(drive::PressAnyMessageWindowButton());
    // This lesson deals its fixed hand again after a mulligan: the words and the clips say so, not "a new hand".
    ASSERT_TRUE(EndToEndTest::RunUntil("the mulligan question",
                                       [] { return drive::MessageWindowShows(u"ONL_MulliganExpText_SameHand"); },
                                       120));
    EXPECT_EQ(drive::TimesClipSounded(u"data\\wavsonl\\b026.wav"), 1);
    EXPECT_TRUE(Queued("b027_samehand.wav"));
    EXPECT_FALSE(Queued("b027.wav"));
    test::SaveFrame("online-11-mulligan");
    test::OnlineBot bot;
    bot.PressFieldButtonNow(0);
    while (bot.ClickPending()) {
        bot.Step();
        EndToEndTest::Frame();
    }
    ASSERT_TRUE(EndToEndTest::RunUntil("the hand kept", [] { return s_MulliganState == 1; }, 30));
    EXPECT_EQ(drive::CardsAt(PLAYER_HUMAN, drive::Place::Hand).size(), 7u);
    EXPECT_TRUE(drive::CardsAt(PLAYER_HUMAN, drive::Place::Table).empty());
    EXPECT_EQ(test::Life(PLAYER_HUMAN), 20);
    EXPECT_EQ(test::Life(PLAYER_CPU), 20);
}

// The learner goes first and so skips the draw: the advice says so, spoken once, and stays quiet while it stays up;
// its OK brings the next advice of the step.
void HearTheFirstAdvice()
{
    ASSERT_TRUE(s_HumanTurn) << "with the recorded seed the learner wins the toss and goes first";
    ASSERT_TRUE(EndToEndTest::RunUntil("the first advice", [] { return GetOnlineAdviceBox() != nullptr; }, 120));
    EXPECT_EQ(GetOnlineAdvice(), 5);
    EXPECT_EQ(GetOnlineAdviceBox()->GetText(), KeyText(u"ONL_SkippedDrawStep"));
    EXPECT_TRUE(EndToEndTest::RunUntil("the advice spoken",
                                       [] { return drive::TimesClipSounded(u"data\\wavsonl\\b031.wav") == 1; }, 10));
    test::SaveFrame("online-12-first-advice");
    // Long after the clip has ended the same advice is still up, and not spoken again.
    for (int frame = 0; frame < 300; ++frame)
        EndToEndTest::Frame();
    EXPECT_EQ(GetOnlineAdvice(), 5);
    EXPECT_EQ(drive::TimesClipSounded(u"data\\wavsonl\\b031.wav"), 1);
    EXPECT_TRUE(EndToEndTest::QueuedVoices().empty());
    ASSERT_TRUE(test::PressBoxButton(GetOnlineAdviceBox(), u"STR_OK"));
    // The answer gives way to the step's next advice: the learner holds lands, so it is told to play one.
    EXPECT_TRUE(EndToEndTest::RunUntil("the land advice", [] { return GetOnlineAdvice() == 7; }, 10));
    EXPECT_EQ(drive::TimesClipSounded(u"data\\wavsonl\\b031.wav"), 1);
}

// A point of the play area off the players' panels with no window (no card) over it.
bool BareTablePoint(int& x, int& y)
{
    const GameDisplay& display = *GetGameDisplay();
    const auto inside = [&display](int zone, int px, int py) {
        const RasterRect& r = display.GetZoneRectByIndex(zone);
        return px >= r.left && px < r.right && py >= r.top && py < r.bottom;
    };
    for (y = s_ClientHeight - 1; y >= 0; y -= 7) {
        for (x = s_ClientWidth - 1; x >= 0; x -= 7) {
            if ((inside(12, x, y) || inside(13, x, y)) && !inside(2, x, y) && !inside(3, x, y) && !inside(6, x, y) &&
                !inside(7, x, y) && GetGUIManager()->GetWindowAt(x, y) == nullptr)
                return true;
        }
    }
    return false;
}

// Three openings by a right press on the bare table: the first two explain the menu first; each closes with OK.
void OpenTheSettingsMenu()
{
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE(opening);
        int x = 0;
        int y = 0;
        ASSERT_TRUE(BareTablePoint(x, y));
        drive::PressAt(x, y, plat::BUTTON_RIGHT);
        ASSERT_TRUE(GetTableSelection().settingsMenuOpen);
        if (opening <= 2) {
            ASSERT_TRUE(EndToEndTest::RunUntil("the menu's explanation",
                                               [] { return drive::MessageWindowShows(u"GSM_EXPLAIN_SETTINGS"); }, 10));
            if (opening == 1)
                test::SaveFrame("online-13-settings-explained");
            ASSERT_TRUE(drive::PressMessageWindowButton(u"GSM_EXPLAIN_SETTINGS"));
        }
        EndToEndTest::Frame();
        EXPECT_FALSE(drive::MessageWindowShows(u"GSM_EXPLAIN_SETTINGS"));
        EXPECT_FALSE(GetSettingsMenu().explaining);
        if (opening == 1)
            test::SaveFrame("online-14-settings-menu");
        const SettingsMenuState& menu = GetSettingsMenu();
        drive::PressAt(menu.x + 300, menu.y + 450, plat::BUTTON_LEFT);
        EXPECT_FALSE(GetTableSelection().settingsMenuOpen);
    }
}

TEST_F(BasicOnlineLessonTest, FromTheMenuThroughTheTourAndTossToTheFirstAdviceAndTheSettingsMenu)
{
    const int code = RunProgram(SEED, [] {
        ASSERT_NO_FATAL_FAILURE(ReachTheTable());
        ASSERT_NO_FATAL_FAILURE(FollowTheTourThenSkipIt());
        ASSERT_NO_FATAL_FAILURE(TossTheCoin());
        ASSERT_NO_FATAL_FAILURE(KeepTheOpeningHand());
        ASSERT_NO_FATAL_FAILURE(HearTheFirstAdvice());
        ASSERT_NO_FATAL_FAILURE(OpenTheSettingsMenu());
    });
    EXPECT_EQ(code, 0);
}

// The key of the end-of-game box on the screen, empty while none shows.
std::u16string EndBoxKey()
{
    for (const std::u16string_view key : {u"ONL_DeckYouText", u"ONL_CPUWonGame", u"ONL_DeckOpponentText",
                                          u"ONL_PlayerWonGame", u"DrawGameText"})
        if (drive::MessageWindowShows(key))
            return std::u16string(key);
    return {};
}

// The whole game played out by the scripted learner, who acts only through the mouse; the end's box answered,
// the online menu comes back with the home screen behind it, and from there a second game begins as the first.
TEST_F(BasicOnlineLessonTest, TheScriptedLearnerPlaysTheGameOutAndTheNextGameStartsAfresh)
{
    const int code = RunProgram(SEED, [] {
        ASSERT_NO_FATAL_FAILURE(ReachTheTable());
        test::TypeConsoleCommand(u"skipintro");
        ASSERT_TRUE(EndToEndTest::RunUntil("the tour's end", [] { return s_pCurrentIntro == nullptr; }, 60));
        test::TypeConsoleCommand(u"skipintro");
        RegistrySettings& settings = *GetRegistrySettings();
        const int completedBefore = settings.GetInt(u"gamescompleted");
        const int wonBefore = settings.GetInt(u"gameswon");
        test::OnlineBot bot;
        bool humanLost = false;
        bool cpuLost = false;
        int turns = 0;
        int frame = 0;
        std::u16string endKey;
        int endBoxFrames = 0;
        int cpuStepAtEnd = -1;
        for (; frame < MAX_FRAMES && EndToEndTest::Screen() != 2; ++frame) {
            // The end's box is looked at before the learner answers it.
            const std::u16string shown = EndBoxKey();
            if (!shown.empty()) {
                const Actor* const cpu = FindActorByName(u"cpuplayer");
                if (endKey.empty()) {
                    test::SaveFrame("online-19-game-end");
                    cpuStepAtEnd = cpu->GetState();
                }
                EXPECT_EQ(cpu->GetState(), cpuStepAtEnd) << "the opponent plays on behind the end's box";
                EXPECT_TRUE(endKey.empty() || endKey == shown) << "one end box";
                endKey = shown;
                ++endBoxFrames;
            }
            bot.Step();
            EndToEndTest::Frame();
            if (s_GameMode == 3) {
                humanLost = humanLost || GetPlayerState(PLAYER_HUMAN)->HasLost();
                cpuLost = cpuLost || GetPlayerState(PLAYER_CPU)->HasLost();
                turns = std::max(turns, s_TurnNumber);
            }
        }
        std::printf("the game ended after %d frames in turn %d: %s; %d clicks, %d lands, %d creatures cast, %d "
                    "advice boxes answered\n",
                    frame, turns, humanLost ? "the CPU won" : (cpuLost ? "the learner won" : "no end"), bot.Clicks(),
                    bot.LandsPlayed(), bot.CastsStarted(), bot.Answered(test::Prompt::Advice));
        ASSERT_EQ(EndToEndTest::Screen(), 2) << "no end within " << MAX_FRAMES << " frames";
        ASSERT_TRUE(humanLost != cpuLost);
        const bool deckedOut = GetPlayerState(humanLost ? PLAYER_HUMAN : PLAYER_CPU)->m_DrewFromEmptyLibrary;
        const std::u16string_view expected = humanLost ? (deckedOut ? u"ONL_DeckYouText" : u"ONL_CPUWonGame")
                                                       : (deckedOut ? u"ONL_DeckOpponentText" : u"ONL_PlayerWonGame");
        EXPECT_EQ(endKey, expected);
        EXPECT_GT(endBoxFrames, 0);
        EXPECT_EQ(settings.GetInt(u"gamescompleted"), completedBefore + 1);
        EXPECT_EQ(settings.GetInt(u"gameswon"), wonBefore + (cpuLost ? 1 : 0));
        EXPECT_EQ(bot.Answered(test::Prompt::Toss), 1);
        EXPECT_EQ(GetGameDisplay()->GetReturnScreen(), 1);
        test::SaveFrame("online-20-back-at-the-menu");
        ASSERT_TRUE(EndToEndTest::RunUntil("the online menu's buttons",
                                           [] { return EndToEndTest::FindShownWindow(u"btnBack") != nullptr; }, 30));
        ASSERT_TRUE(EndToEndTest::ClickWindow(u"btnBack"));
        ASSERT_TRUE(EndToEndTest::RunUntil("the home screen", [] { return EndToEndTest::Screen() == 1; }, 30));
        // The same way again: the next game starts afresh, with its tour, its toss and a new hand.
        ASSERT_NO_FATAL_FAILURE(ReachTheTable());
        test::TypeConsoleCommand(u"skipintro");
        ASSERT_TRUE(EndToEndTest::RunUntil("the tour's end", [] { return s_pCurrentIntro == nullptr; }, 60));
        test::TypeConsoleCommand(u"skipintro");
        ASSERT_NO_FATAL_FAILURE(TossTheCoin());
        ASSERT_NO_FATAL_FAILURE(KeepTheOpeningHand());
        EXPECT_EQ(s_TurnNumber, 1);
    });
    EXPECT_EQ(code, 0);
}

} // namespace
