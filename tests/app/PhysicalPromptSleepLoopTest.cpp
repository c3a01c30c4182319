// Both physical lessons wait for the learner at the opponent's casting box ("Your opponent is casting ... Click OK
// to let it happen."), its spell glowing on the table, and at the payment box. A scripted learner plays, and at
// each of these it stops and reads for seconds: the window's loop must come to sleep there and wake only for the
// glow's few steps a second, the picture standing still while it sleeps. Then the learner answers, and the game
// goes on to its next turn.
#include "tests/app/AppFixture.h"
#include "tests/app/MouseGesture.h"
#include "tests/app/ScriptedLearner.h"
#include "tests/app/WaitingBoxes.h"
#include "tests/app/WakeWatch.h"

#include "app/StillScreen.h"
#include "cards/CardActor.h"
#include "cards/TableInput.h"
#include "cards/TableReset.h"
#include "engine/core/FrameWake.h"
#include "engine/scene/FrameState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/TurnFlags.h"
#include "platform/PlatformAudio.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/PlayerState.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::uint32_t FRAME_MS = 17;
// The voice that reads a box out keeps the loop awake: the frames it and the box's arrival may take.
constexpr int SETTLE_FRAMES = 900;
// How long the learner reads once the loop first slept: six seconds.
constexpr int READ_FRAMES = 360;
// The loop may wake for at most this many of the frames the learner reads: one for each of the glow's steps (one
// a second) and a few more, where a loop that never sleeps ticks every frame.
constexpr int MOST_TICKS = READ_FRAMES * static_cast<int>(FRAME_MS) / static_cast<int>(PULSE_STEP_MS) + 4;
constexpr int MAX_FRAMES = 40000;
// The pointer resting on a card: the close-up comes after half a second, its text box after one; the loop may take
// some frames more to sleep. The rest lasts a quarter of a minute.
constexpr int SLEEP_BY = 90;
constexpr int REST_FRAMES = 900;

class PhysicalPromptSleepLoopTest : public test::PhysicalTableFixture {};

// One frame of the window's loop; the mixer plays the frame's sound as the device would pull it, so that voices end.
void Frame()
{
    plat::headless::MixAudio(plat::AUDIO_OUTPUT_RATE * FRAME_MS / 1000);
    test::Tick();
}

// The screens the learner reads, told by their words.
enum class Screen { None, Casting, Payment };

std::u16string ShownWords(Screen screen)
{
    return screen == Screen::Casting ? test::CastingBoxWords() : test::PaymentBoxWords();
}

Screen ShownScreen()
{
    if (!test::CastingBoxWords().empty())
        return Screen::Casting;
    return test::PaymentBoxWords().empty() ? Screen::None : Screen::Payment;
}

std::string Narrow(std::u16string_view text)
{
    std::string out;
    for (const char16_t c : text)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

struct Reading {
    // The frames the loop ticked while the learner read, and what went wrong; empty when nothing did.
    int ticks = 0;
    std::string fault;
};

// The learner leaves the mouse where it is and reads. Every frame is ticked, and the loop's sleep is followed
// beside them: the frames it would have slept through must show nothing new.
Reading ReadTheScreen(Screen screen)
{
    Reading reading;
    const std::u16string words = ShownWords(screen);
    int settle = 0;
    for (; settle < SETTLE_FRAMES && StillFramesAhead(FRAME_MS) == 0; ++settle)
        Frame();
    if (settle == SETTLE_FRAMES) {
        Frame();
        reading.fault = "the loop never slept (a frame asked for: " +
                        std::to_string(GetFrameWakeRequests().nextFrame) + ")";
        return reading;
    }
    int asleepFor = 0;
    bool forever = false;
    std::uint64_t picture = test::ShownPictureDigest();
    for (int frame = 0; frame < READ_FRAMES; ++frame) {
        const int ahead = StillFramesAhead(FRAME_MS);
        if (asleepFor == 0 && !forever) {
            forever = ahead < 0;
            asleepFor = ahead;
        }
        const bool asleep = forever || asleepFor > 0;
        Frame();
        if (asleep) {
            asleepFor = std::max(asleepFor - 1, 0);
            if (test::ShownPictureDigest() != picture && reading.fault.empty())
                reading.fault = "the picture changed while the loop slept, " + std::to_string(frame) +
                                " frames into the reading";
        } else {
            ++reading.ticks;
        }
        picture = test::ShownPictureDigest();
    }
    test::SaveFrame(plat::headless::LastFrame(), std::string("asleep-lesson") + std::to_string(s_GameMode) +
                                                     (screen == Screen::Casting ? "-casting" : "-payment"));
    if (ShownWords(screen) != words && reading.fault.empty())
        reading.fault = "the screen did not wait for the learner: \"" + Narrow(words) + "\" became \"" +
                        Narrow(ShownWords(screen)) + "\"";
    return reading;
}

struct LessonCase {
    int mode;
    unsigned seed;
};

TEST_F(PhysicalPromptSleepLoopTest, TheLoopSleepsBetweenTheGlowsStepsAtTheCastingAndThePaymentAndTheGameGoesOn)
{
    for (const LessonCase c : {LessonCase{1, 2}, LessonCase{2, 2}}) {
        SCOPED_TRACE("lesson " + std::to_string(c.mode));
        RunInside([&c] {
            test::Tick();
            SetChosenColours(COLOUR_RED, COLOUR_GREEN, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
            plat::SeedRand(c.seed);
            ResetTable(c.mode);
            test::ScriptedLearner learner(test::LearnerPolicy::Sensible, c.seed);
            // The turn in which each screen was read, once each.
            int readIn[3] = {-1, -1, -1};
            int lastRead = -1;
            const auto turn = [] { return s_HumanTurnCount * 2 + (s_HumanTurn ? 1 : 0); };
            const bool wentOn = test::PlayUntil(
                learner,
                [&] {
                    const Screen screen = ShownScreen();
                    const int index = static_cast<int>(screen);
                    if (screen != Screen::None && readIn[index] < 0 && learner.Idle()) {
                        readIn[index] = turn();
                        lastRead = turn();
                        const Reading reading = ReadTheScreen(screen);
                        EXPECT_TRUE(reading.fault.empty())
                            << (screen == Screen::Casting ? "casting: " : "payment: ") << reading.fault;
                        EXPECT_LE(reading.ticks, MOST_TICKS)
                            << (screen == Screen::Casting ? "casting" : "payment") << ": the loop ticked "
                            << reading.ticks << " of " << READ_FRAMES << " frames while the learner read";
                    }
                    const bool bothRead = readIn[1] >= 0 && readIn[2] >= 0;
                    const bool lost = GetPlayerState(PLAYER_HUMAN)->HasLost() || GetPlayerState(PLAYER_CPU)->HasLost();
                    return (bothRead && turn() > lastRead) || lost;
                },
                MAX_FRAMES);
            EXPECT_TRUE(wentOn) << "the game stood still";
            EXPECT_GE(readIn[1], 0) << "the opponent never cast a spell";
            EXPECT_GE(readIn[2], 0) << "the learner never paid for a spell";
            EXPECT_GT(turn(), lastRead) << "the game did not go on to its next turn after the last reading";
        });
        ForgetLastGame();
    }
}

// The learner's land highest on its table.
const CardActor* LandOnTable()
{
    const CardActor* best = nullptr;
    for (const CardActor* const card : GetCardActors())
        if (card->GetOwner() == PLAYER_HUMAN && card->IsLand() && !card->IsHeld() && !card->IsInLibrary() &&
            card->IsNotLeaving() && (best == nullptr || card->m_Position.y < best->m_Position.y))
            best = card;
    return best;
}

// In its main phase the learner rests the pointer on its land for a quarter of a minute, reading the card's close-up
// and the text box that comes after it. Once they show the window's loop sleeps until the pointer moves: every frame
// after that, ticked all the same, shows the same picture and asks for no wake. Then the learner plays on to its
// next turn.
TEST_F(PhysicalPromptSleepLoopTest, ThePointerRestingOnACardLetsTheLoopSleepPastItsCloseUp)
{
    for (const int mode : {1, 2}) {
        SCOPED_TRACE("lesson " + std::to_string(mode));
        RunInside([mode] {
            test::Tick();
            SetChosenColours(COLOUR_RED, COLOUR_GREEN, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
            plat::SeedRand(2);
            ResetTable(mode);
            test::ScriptedLearner learner;
            ASSERT_TRUE(test::PlayUntilBetweenGestures(learner, test::IsQuietMainPhase, MAX_FRAMES))
                << "the learner's main phase never came";
            for (int settle = 0; settle < SETTLE_FRAMES && StillFramesAhead(FRAME_MS) == 0; ++settle)
                Frame();
            const CardActor* const land = LandOnTable();
            ASSERT_NE(land, nullptr);
            int x = 0;
            int y = 0;
            ASSERT_TRUE(test::VisiblePoint(land, x, y));
            test::QueueLeftMouse(plat::EventType::MouseMove, x, y);
            int sleptAt = -1;
            std::string fault;
            std::uint64_t picture = 0;
            for (int frame = 0; frame < REST_FRAMES && fault.empty(); ++frame) {
                Frame();
                const int ahead = StillFramesAhead(FRAME_MS);
                if (sleptAt < 0) {
                    if (ahead < 0) {
                        sleptAt = frame;
                        picture = test::ShownPictureDigest();
                    }
                    continue;
                }
                if (ahead >= 0)
                    fault = "the loop, asleep until input, asks to wake " + std::to_string(ahead) + " frames after " +
                            std::to_string(frame) + " frames of rest";
                else if (test::ShownPictureDigest() != picture)
                    fault = "the picture changed while the loop slept, " + std::to_string(frame) +
                            " frames into the rest";
            }
            EXPECT_GE(sleptAt, 0) << "the loop never slept until input while the pointer rested";
            EXPECT_LE(sleptAt, SLEEP_BY) << "the loop slept until input only after " << sleptAt << " frames";
            EXPECT_TRUE(fault.empty()) << fault;
            EXPECT_TRUE(GetTableInput().zoomShown) << "the close-up does not stay";
            test::SaveFrame(plat::headless::LastFrame(), "asleep-lesson" + std::to_string(mode) + "-resting-on-land");
            const int turn = s_HumanTurnCount;
            EXPECT_TRUE(test::PlayUntil(learner, [turn] { return s_HumanTurn && s_HumanTurnCount > turn; }, MAX_FRAMES))
                << "the game did not go on to the learner's next turn";
        });
        ForgetLastGame();
    }
}

} // namespace
