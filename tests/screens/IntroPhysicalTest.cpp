// The physical intro: the steps of the basic and advanced games, the pointer's phases, the library drag, the dice
// and the gates the steps open.
#include "cards/CardActor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "engine/sound/VoiceQueue.h"
#include "gui/GUI_System.h"
#include "gui/Messagebox.h"
#include "gui/Sprite.h"
#include "gui/SpriteList.h"
#include "gui/WordBalloon.h"
#include "lessons/HandSprite.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "screens/IntroCards.h"
#include "screens/IntroDice.h"
#include "screens/PhysicalIntro.h"
#include "tests/lessons/LessonBoxCases.h"
#include "tests/lessons/LessonFixture.h"
#include "tests/screens/IntroPiles.h"

#include <gtest/gtest.h>

#include <set>
#include <memory>
#include <vector>

namespace {

using lessontest::LessonTest;

// Each simulated frame moves the headless clock and g_FrameMilliseconds by the same 10 ms, so
// frame caps read as time: 400 frames are 4 seconds, 1000 frames are 10 seconds.
constexpr std::uint32_t FRAME_MS = 10;

// Over 300 seeds, the basic roll always lets the CPU win. The stored die values are the faces plus
// one, so face 0 shows as 1 and face 5 as 6. The advanced roll never ties, and across the seeds it
// lets each side begin at least once.
TEST(IntroDice, TheBasicGameIsTheCpusAndTheAdvancedHasNoTie)
{
    bool cpuBegan[2] = {false, false};
    for (unsigned seed = 1; seed <= 300; ++seed) {
        // Seeding before each pair of rolls makes every case reproducible from its seed alone.
        plat::SeedRand(seed);
        const IntroDiceFaces basic = RollIntroDice(false);
        EXPECT_GT(basic.cpu, basic.human);
        EXPECT_EQ(s_HumanDieValue, basic.human + 1);
        EXPECT_EQ(s_CpuDieValue, basic.cpu + 1);
        EXPECT_TRUE(CpuBeginsAfterWinning(false));
        const IntroDiceFaces advanced = RollIntroDice(true);
        EXPECT_NE(advanced.cpu, advanced.human);
        for (const int face : {advanced.human, advanced.cpu, advanced.humanStart, advanced.cpuStart})
            EXPECT_TRUE(face >= 0 && face <= 5);
        // Slot 1 records a CPU start and slot 0 a human start; both must be set by the end of the
        // loop.
        cpuBegan[CpuBeginsAfterWinning(true) ? 1 : 0] = true;
    }
    // The advanced game's coin: both sides begin sometimes.
    EXPECT_TRUE(cpuBegan[0] && cpuBegan[1]);
}

// Drives Intro_Physical frame by frame on a headless clock, with voices muted and skip, mouse and
// GUI bitmap callbacks set per test. TearDown undoes each of these, so no global state carries
// over into the next test.
class IntroPhysicalTest : public LessonTest {
protected:
    lessontest::DialogScreen m_screen;

    void SetUp() override
    {
        LessonTest::SetUp();
        m_back = std::make_unique<introtest::SmallCardBack>();
        SetVoiceMuted(true);
        s_bSkipIntro = false;
        MouseState = MouseRecord{};
        g_FrameMilliseconds = static_cast<float>(FRAME_MS);
        // The balloons' pointer images.
        GUI_System::SetLoadBitmapFunction(LoadGUIBitmap);
        GUI_System::SetReleaseTextureFunction(ReleaseGUITexture);
    }

    void TearDown() override
    {
        GUI_System::ClearCallbacks();
        s_bSkipIntro = false;
        MouseState = MouseRecord{};
        SetVoiceMuted(false);
        m_back.reset();
        LessonTest::TearDown();
    }

    std::unique_ptr<introtest::SmallCardBack> m_back;

    // Both decks dealt as the intro actor deals them.
    void Decks(int mode)
    {
        SetMode(mode);
        SetChosenColours(0, 1, 2, 3, 4);
        s_OpeningHandSize = 7;
        SetupDecks();
        SetupCpuDeck();
    }

    void Frame(Intro_Physical& intro)
    {
        m_now += FRAME_MS;
        plat::headless::SetTime(m_now);
        intro.Advance();
        GetSpriteList()->UpdateAll();
    }

    // The clock starts at 50000 ms and only grows, by FRAME_MS for each Frame or StepPointer call.
    std::uint32_t m_now = 50000;
};

// The steps seen at the start of a frame, skipping: the basic and advanced paths.
TEST_F(IntroPhysicalTest, TheSkipWalksEachGamesPath)
{
    // Modes 1 and 2 are the basic and advanced games. Each builds its own intro on freshly dealt
    // decks. The 400-frame cap turns a wait that never ends into a failed ASSERT instead of an
    // endless loop.
    for (const int mode : {1, 2}) {
        Decks(mode);
        s_bSkipIntro = true;
        Intro_Physical intro;
        std::set<int> seen;
        for (int frame = 0; frame < 400 && intro.m_Step < PHYSICAL_INTRO_END; ++frame) {
            // Records the step at the start of each frame, before Advance can move it on.
            seen.insert(intro.m_Step);
            Frame(intro);
        }
        ASSERT_EQ(intro.m_Step, PHYSICAL_INTRO_END) << mode;
        std::set<int> path;
        const auto add = [&path](int from, int to) {
            for (int step = from; step <= to; ++step)
                path.insert(step);
        };
        // The allowed steps per game: the basic game may visit any of 0 to 42, while the advanced
        // one jumps, e.g. from 0 straight into 8 to 13, never touching 1 to 7. Both end on 69.
        if (mode == 1) {
            add(0, 42);
        } else {
            add(0, 0);
            add(8, 13);
            add(17, 22);
            add(27, 36);
            add(43, 68);
        }
        path.insert(69);
        for (const int step : seen)
            EXPECT_TRUE(path.contains(step)) << "mode " << mode << " step " << step;
        // Every wait of the path is met; who won the roll and who begins picks between 30-31 and 32-33 and
        // the mulligan's order.
        const std::vector<int> waits = mode == 1
                                           ? std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 15, 16, 17, 18,
                                                              19, 20, 21, 22, 23, 24, 25, 26, 27, 29, 32, 33, 34, 35,
                                                              36, 37, 38, 39, 40, 41, 42, 69}
                                           : std::vector<int>{0, 8, 9, 10, 13, 17, 18, 19, 20, 21, 22, 27, 29, 34,
                                                              35, 36, 43, 68, 69};
        // Steps a game's path must pass through whatever the roll gives. The allowed set above is
        // wider because the roll picks between branches.
        for (const int step : waits)
            EXPECT_TRUE(seen.contains(step)) << "mode " << mode << " step " << step;
        // After the skip, no card is still marked in the deck and the CPU holds its 7-card opening
        // hand.
        EXPECT_EQ(CountDeckMarkedCards(), 0);
        EXPECT_EQ(CountCpuHand(), 7);
        // Clears the skip flag and the table before the next mode, so the second game starts from
        // an empty scene.
        s_bSkipIntro = false;
        ResetTableScene();
        PurgeRemovedActors();
    }
}

// Calls StepPointer directly, without Advance. StartPointerGroup begins at phase 5 aiming at (300,
// 200). Phases are logged only when they change, so the sequence must be exactly 5, 6, 7, 8.
TEST_F(IntroPhysicalTest, ThePointerPressesThenLeavesAndRests)
{
    Decks(2);
    Intro_Physical intro;
    intro.m_Step = -1;
    intro.StartPointerGroup(5, 300, 200);
    std::vector<int> phases{intro.m_Pointer.phase};
    std::pair<int, int> pressedAt{-1, -1};
    for (int frame = 0; frame < 1000 && intro.m_Pointer.phase < 8; ++frame) {
        m_now += FRAME_MS;
        plat::headless::SetTime(m_now);
        intro.StepPointer();
        GetSpriteList()->UpdateAll();
        if (phases.back() != intro.m_Pointer.phase)
            phases.push_back(intro.m_Pointer.phase);
        // Takes the fingertip position once, on the first frame of phase 6, as the sprite's corner
        // plus the FINGER offsets.
        if (intro.m_Pointer.phase == 6 && pressedAt.first < 0)
            pressedAt = {intro.m_Pointer.sprite->GetX() + FINGER_X, intro.m_Pointer.sprite->GetY() + FINGER_Y};
    }
    EXPECT_EQ(phases, (std::vector<int>{5, 6, 7, 8}));
    // It pressed with its fingertip on the target.
    EXPECT_EQ(pressedAt.first, 300);
    EXPECT_EQ(pressedAt.second, 200);
    EXPECT_FALSE(intro.m_Pointer.sprite->IsListed());
    // Resting, it waits for the next group.
    intro.StepPointer();
    EXPECT_EQ(intro.m_Pointer.phase, 8);
}

TEST_F(IntroPhysicalTest, TheLibraryDragWaitsForAReleaseOverThePile)
{
    // The first frame reaches step 8 and creates the human library card. Setting step 17 and
    // running one frame reaches the drag wait at 18.
    Decks(2);
    Intro_Physical intro;
    Frame(intro);
    ASSERT_EQ(intro.m_Step, 8);
    ASSERT_NE(intro.m_pHumanLibraryCard, nullptr);
    intro.m_Step = 17;
    Frame(intro);
    ASSERT_EQ(intro.m_Step, 18);
    CardActor* const card = intro.m_pHumanLibraryCard;
    RasterRect pile;
    GetGameDisplay()->GetPlayerLibraryRect(pile, false);
    RasterRect rect;
    GetGameDisplay()->GetCardRect(card, rect, true);
    // The card's rect is fetched again on each call because the card moves. It is pressed 4 px
    // inside its corner, moved with the button held, then released, over three frames.
    const auto drag = [&](int x, int y) {
        GetGameDisplay()->GetCardRect(card, rect, true);
        MouseState.x = rect.left + 4;
        MouseState.y = rect.top + 4;
        MouseState.leftClicked = 1;
        MouseState.clickConsumed = 0;
        MouseState.leftHeld = 1;
        Frame(intro);
        MouseState.leftClicked = 0;
        MouseState.x = x;
        MouseState.y = y;
        Frame(intro);
        MouseState.leftHeld = 0;
        Frame(intro);
    };
    // Let go in the middle of the table: it stays there and the step still waits.
    drag(400, 250);
    EXPECT_EQ(intro.m_Step, 18);
    GetGameDisplay()->GetCardRect(card, rect, true);
    EXPECT_FALSE(RectsOverlap(rect, pile));
    EXPECT_FALSE(intro.IntroGate13());
    // Let go over the pile: the card settles there and is removed, and the library gate opens.
    drag(pile.left + 10, pile.top + 10);
    // Up to 1000 frames allow the card to settle onto the pile before the step reaches 20.
    for (int frame = 0; frame < 1000 && intro.m_Step < 20; ++frame)
        Frame(intro);
    EXPECT_EQ(intro.m_Step, 20);
    EXPECT_EQ(intro.m_pHumanLibraryCard, nullptr);
    EXPECT_TRUE(intro.IntroGate13());
    EXPECT_TRUE(intro.IntroGate14());
}

// The draw box says to click the library until the hand is whole: each click on the pile draws one card, a click
// beside it none.
TEST_F(IntroPhysicalTest, EachClickOnTheLibraryDrawsOneOpeningCard)
{
    // Library actors are made after the first frame. Setting step 34 and running one frame reaches
    // the draw wait at 35.
    Decks(2);
    Intro_Physical intro;
    Frame(intro);
    CreateLibraryActors();
    intro.m_Step = 34;
    Frame(intro);
    ASSERT_EQ(intro.m_Step, 35);
    RasterRect pile;
    GetGameDisplay()->GetPlayerLibraryRect(pile, false);
    // leftClicked is cleared after the frame, so each call is a single click and is not seen again
    // by the next Frame.
    const auto click = [&](int x, int y) {
        MouseState.x = x;
        MouseState.y = y;
        MouseState.leftClicked = 1;
        MouseState.clickConsumed = 0;
        Frame(intro);
        MouseState.leftClicked = 0;
    };
    // 40 px left of the pile: nothing is drawn and all 7 cards stay marked in the deck.
    click(pile.left - 40, pile.top + 10);
    EXPECT_EQ(CountDeckMarkedCards(), 7);
    for (int drawn = 1; drawn <= 7; ++drawn) {
        click(pile.left + 10, pile.top + 10);
        EXPECT_EQ(CountDeckMarkedCards(), 7 - drawn);
    }
    // Once the seventh card is drawn, one more frame moves the step to 36. All 7 cards are then
    // held by player 0 and none is in the library.
    Frame(intro);
    EXPECT_EQ(intro.m_Step, 36);
    int held = 0;
    for (const CardActor* const card : GetCardActors())
        held += card->GetOwner() == 0 && card->IsHeld() && !card->IsInLibrary() ? 1 : 0;
    EXPECT_EQ(held, 7);
}

// The balloon that announced the CPU's win keeps its pressed button: later waits must not take it for theirs.
TEST_F(IntroPhysicalTest, AnAnsweredBalloonPassesNoLaterWait)
{
    // The balloon is answered at step 33 and unregistered at 34. Setting step 37 and running five
    // frames must stop at 38, where the box's own click is needed. If the balloon's pressed button
    // still counted, the step would run past 38.
    Decks(1);
    Intro_Physical intro;
    Frame(intro);
    intro.m_Step = 32;
    Frame(intro);
    ASSERT_EQ(intro.m_Step, 33);
    ASSERT_TRUE(GetGameDisplay()->IsWindowRegistered(intro.m_pBalloon));
    Click(intro.m_pBalloon, 0);
    Frame(intro);
    EXPECT_EQ(intro.m_Step, 34);
    EXPECT_FALSE(GetGameDisplay()->IsWindowRegistered(intro.m_pBalloon));
    intro.m_Step = 37;
    for (int frame = 0; frame < 5; ++frame)
        Frame(intro);
    EXPECT_EQ(intro.m_Step, 38);
    ASSERT_TRUE(GetGameDisplay()->IsWindowRegistered(intro.m_pBox));
    Click(intro.m_pBox, 0);
    Frame(intro);
    EXPECT_EQ(intro.m_Step, 39);
}

// A plain-text box is measured with its OK row in place: measured again, it keeps its height (the row used to be
// added after the measuring and covered the text's last lines).
TEST_F(IntroPhysicalTest, APlainTextBoxHasRoomForItsTextAndItsOkRow)
{
    // The string is long enough to wrap over several lines, which makes a height error visible.
    AddString(u"INTRO_ShowCPUDeck", u"And this is your opponent's deck. You and your opponent each play with your own "
                                    u"deck, and neither of you may look into the other's.");
    Decks(1);
    Intro_Physical intro;
    Frame(intro);
    intro.m_Step = 5;
    Frame(intro);
    ASSERT_TRUE(GetGameDisplay()->IsWindowRegistered(intro.m_pBox));
    // The one button is the OK row. If AutoSize leaves the height unchanged, the first measuring
    // already included that row.
    ASSERT_EQ(intro.m_pBox->GetButtonCount(), 1);
    const int shown = intro.m_pBox->GetHeight();
    intro.m_pBox->AutoSize();
    EXPECT_EQ(intro.m_pBox->GetHeight(), shown);
}

// One intro is reused for every case. Mode and step are set directly and read back as the list of
// open gate numbers. For example, basic step 0 opens only 16, while advanced step 70 is no longer
// running and is finished. Gates 19, 20 and 26 stay shut in every case listed.
TEST_F(IntroPhysicalTest, TheStepOpensTheGates)
{
    Decks(1);
    Intro_Physical intro;
    struct Case {
        int mode;
        int step;
        bool running;
        bool finished;
        std::vector<int> open;
    };
    const std::vector<Case> cases = {
        {1, 0, true, false, {16}},
        {1, 4, true, false, {10, 16}},
        {1, 21, true, false, {7, 10, 13, 14, 16}},
        {1, 24, true, false, {7, 8, 10, 13, 14, 16}},
        {1, 26, true, false, {7, 8, 9, 10, 13, 14, 16, 17}},
        {1, 35, true, false, {7, 8, 9, 10, 13, 14, 15, 16, 17, 18}},
        {2, 8, true, false, {8, 9, 10, 11, 12, 16, 17}},
        {2, 69, true, false, {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
        {2, 70, false, true, {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
    };
    for (const Case& c : cases) {
        SetMode(c.mode);
        intro.m_Step = c.step;
        const bool gates[] = {intro.IntroGate7(),  intro.IntroGate8(),  intro.IntroGate9(),  intro.IntroGate10(),
                              intro.IntroGate11(), intro.IntroGate12(), intro.IntroGate13(), intro.IntroGate14(),
                              intro.IntroGate15(), intro.IntroGate16(), intro.IntroGate17(), intro.IntroGate18(),
                              intro.IntroGate19(), intro.IntroGate20(), intro.IntroGate26()};
        const int numbers[] = {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 26};
        std::vector<int> open;
        for (std::size_t i = 0; i < std::size(numbers); ++i)
            if (gates[i])
                open.push_back(numbers[i]);
        EXPECT_EQ(open, c.open) << "mode " << c.mode << " step " << c.step;
        EXPECT_EQ(intro.IsRunning(), c.running);
        EXPECT_EQ(intro.IsFinished(), c.finished);
    }
    intro.m_Step = 0;
}

} // namespace
