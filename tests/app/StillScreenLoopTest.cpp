// The still screen in the real frame loop on the physical table with the shipped data: frames in which nothing
// would change are skipped as a window sleeps through them, and the lesson must not notice. Its boxes come at the
// same frame and the same time as when every frame is ticked, game time does not jump after a sleep, and input
// that comes while the loop sleeps is answered by the next frame.
#include "tests/app/AppFixture.h"
#include "tests/app/MouseGesture.h"
#include "tests/app/WakeWatch.h"

#include "app/StillScreen.h"
#include "cards/LifeToken.h"
#include "cards/PlayerHud.h"
#include "cards/TableReset.h"
#include "engine/core/Easing.h"
#include "engine/scene/FrameState.h"
#include "gui/Messagebox.h"
#include "lessons/LessonBox.h"
#include "rules/Decks.h"
#include "rules/PlayerState.h"

#include <string>
#include <vector>

namespace {

constexpr std::uint32_t FRAME_MS = 17;
// About 40 seconds of the lesson: the opponent's first turn and the learner's turn after it.
constexpr int GAME_FRAMES = 2400;
// The phase bar's Draw at 800x600.
constexpr int DRAW_LABEL_X = 40;
constexpr int DRAW_LABEL_Y = 441;

class StillScreenLoopTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        UseShippedTable({"level01_u.cfg", "level02_u.cfg"});
    }
};

// A change on the screen: the lesson box's kind (-1 none) and a digest of the presented frame from that frame on,
// and when.
struct BoxMoment {
    int kind = -1;
    std::uint64_t picture = 0;
    int frame = 0;
    std::uint32_t time = 0;
    bool operator==(const BoxMoment&) const = default;
};


std::string Describe(const std::vector<BoxMoment>& moments)
{
    std::string text;
    for (const BoxMoment& m : moments)
        text += "kind " + std::to_string(m.kind) + " picture " + std::to_string(m.picture % 10000) + " at frame " + std::to_string(m.frame) + " (" +
                std::to_string(m.time) + " ms); ";
    return text;
}

struct LessonRun {
    std::vector<BoxMoment> moments;
    int skipped = 0;
    test::Frame last;
};

// The basic lesson from a fresh table, the learner's life token placed and the pointer then resting on the phase
// bar (its explanation comes after a delay): every frame ticked, or the still ones skipped as the window's loop
// skips them (the clock stepped over them).
LessonRun PlayWithoutInput(bool skipStill)
{
    LessonRun run;
    // Both runs start at the same time of the clock: the glows pulse with it.
    plat::headless::SetTime(100000);
    test::TickOnce();
    SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
    plat::SeedRand(5);
    ResetTable(1);
    EXPECT_TRUE(test::TickUntil(
        [] { return GetLifeToken(PLAYER_HUMAN) != nullptr && GetLifeToken(PLAYER_HUMAN)->actor != nullptr &&
                    GetLifeToken(PLAYER_HUMAN)->actor->GetState() == TOKEN_PLACING; },
        240));
    test::MoveLifeToken(20);
    // The pointer comes to rest on the phase bar's Draw: its explanation comes after a second.
    test::QueueMouseButton(plat::EventType::MouseMove, DRAW_LABEL_X, DRAW_LABEL_Y, 0);
    const std::uint32_t start = plat::TimeGetTime();
    const int first = s_FrameCounter;
    BoxMoment shown;
    while (s_FrameCounter - first < GAME_FRAMES) {
        plat::headless::AdvanceTime(FRAME_MS);
        test::TickOnce();
        const int kind = IsLessonBoxShowing() ? GetLessonBox()->GetKindNumber() : -1;
        const std::uint64_t picture = test::ShownPictureDigest();
        if (kind != shown.kind || picture != shown.picture) {
            shown = {kind, picture, s_FrameCounter - first, plat::TimeGetTime() - start};
            run.moments.push_back(shown);
        }
        if (!skipStill)
            continue;
        int ahead = StillFramesAhead(FRAME_MS);
        const int left = GAME_FRAMES - (s_FrameCounter - first);
        if (ahead < 0 || ahead > left)
            ahead = left;
        if (ahead > 0) {
            plat::headless::AdvanceTime(static_cast<std::uint32_t>(ahead) * FRAME_MS);
            SkipStillFrames(ahead, FRAME_MS);
            run.skipped += ahead;
        }
    }
    run.last = test::DrawFrame("still-" + std::string(skipStill ? "skipped" : "ticked"));
    return run;
}

TEST_F(StillScreenLoopTest, TheLessonsBoxesComeAtTheSameMomentWhenStillFramesAreSkipped)
{
    LessonRun ticked;
    LessonRun skipped;
    RunInside([&ticked] { ticked = PlayWithoutInput(false); });
    ForgetLastGame();
    RunInside([&skipped] { skipped = PlayWithoutInput(true); });
    EXPECT_GT(skipped.skipped, GAME_FRAMES / 4) << "the table never stood still";
    ASSERT_GE(ticked.moments.size(), 2u) << "nothing changed on the table";
    EXPECT_EQ(skipped.moments, ticked.moments) << "ticked: " << Describe(ticked.moments)
                                               << "\nskipped: " << Describe(skipped.moments);
    EXPECT_EQ(skipped.last.pixels, ticked.last.pixels) << "the last frame differs";
}

// A game left while the learner's life count was still stepping down, late in its clock; a new game begins with the
// clock back at its start: its table stands still once settled.
TEST_F(StillScreenLoopTest, ANewTableStandsStillAfterOneLeftWithItsLifeCountStepping)
{
    RunInside([] {
        test::TickOnce();
        SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
        plat::SeedRand(5);
        ResetTable(1);
        ASSERT_TRUE(test::TickUntil([] { return StillFramesAhead(FRAME_MS) != 0; }, GAME_FRAMES));
        plat::headless::AdvanceTime(600000);
        GetPlayerState(PLAYER_HUMAN)->ChangeLife(-5);
        test::TickOnce();
        ASSERT_TRUE(GetHudLifeAnimation(PLAYER_HUMAN).active) << "the life count is not stepping";
        plat::headless::SetTime(0);
        plat::SeedRand(5);
        ResetTable(1);
        EXPECT_TRUE(test::TickUntil([] { return StillFramesAhead(FRAME_MS) != 0; }, GAME_FRAMES))
            << "the table never stood still";
    });
}

// Settles the table, then sleeps through a still stretch of five seconds.
void SleepOnTheTable()
{
    test::TickOnce();
    SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
    plat::SeedRand(5);
    ResetTable(1);
    ASSERT_TRUE(test::TickUntil([] { return StillFramesAhead(FRAME_MS) != 0; }, GAME_FRAMES))
        << "the table never stood still";
    constexpr int SLEPT = 300;
    plat::headless::AdvanceTime(SLEPT * FRAME_MS);
    SkipStillFrames(SLEPT, FRAME_MS);
}

TEST_F(StillScreenLoopTest, GameTimeDoesNotJumpAfterASleep)
{
    RunInside([] {
        SleepOnTheTable();
        const float rate = s_FramesPerSecond;
        const float step = s_FrameStep;
        const int frame = s_FrameCounter;
        test::Tick();
        EXPECT_EQ(s_FrameCounter, frame + 1);
        // The frame after the sleep is one frame long, and the rate the camera measures is still the real one.
        EXPECT_LE(g_FrameMilliseconds, static_cast<float>(FRAME_MS));
        for (int i = 0; i < 70; ++i)
            test::Tick();
        EXPECT_NEAR(s_FramesPerSecond, rate, 1.0f);
        EXPECT_FLOAT_EQ(s_FrameStep, step);
    });
}

// The window's pacing: a press that comes while the loop sleeps ends the sleep at once, and the next pass takes it
// and ticks the frame that answers it.
TEST_F(StillScreenLoopTest, InputWhileTheLoopSleepsIsAnsweredByTheNextFrame)
{
    RunInside([] {
        SleepOnTheTable();
        test::Tick();
        test::Tick();
        ASSERT_NE(StillFramesAhead(FRAME_MS), 0);
        test::QueueLeftMouse(plat::EventType::ButtonDown, 400, 300);
        RealTimePacing pacing;
        const std::uint32_t before = plat::TimeGetTime();
        pacing.AfterTick(s_FrameCounter - 1);
        EXPECT_LE(plat::TimeGetTime() - before, 16u) << "the loop slept past the press";
        EXPECT_EQ(MainLoopPass(), LoopPass::Dispatched);
        EXPECT_EQ(MouseState.leftClicked, 1);
        EXPECT_EQ(MainLoopPass(), LoopPass::Ticked);
        EXPECT_EQ(StillFramesAhead(FRAME_MS), 0) << "the frame after a press is not still";
    });
}

} // namespace
