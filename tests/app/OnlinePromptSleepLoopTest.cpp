// Both online lessons wait for the learner at many prompts: the end of the opponent's turn, the learner's block
// decision, the opponent's blocks, responses, payments, targets, the mulligan. A scripted learner plays games of
// both modes, and before each of its actions it leaves the mouse at rest and waits: the window's loop, skipping
// the frames it sleeps through, must come to sleep until input, and stay truly still while it sleeps. Then the
// learner answers, and the game goes on to its later turns.
#include "tests/app/AppFixture.h"
#include "tests/app/OnlineBot.h"
#include "tests/app/WakeWatch.h"

#include "app/StillScreen.h"
#include "cards/TableReset.h"
#include "engine/core/FrameWake.h"
#include "engine/raster/Raster.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "engine/sound/VoiceQueue.h"
#include "engine/sound/Wave.h"
#include "gamestate/OnlineTurnState.h"
#include "gamestate/TurnFlags.h"
#include "lessons/OnlineTurnServices.h"
#include "platform/Platform.h"
#include "platform/PlatformAudio.h"
#include "rules/Decks.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t FRAME_MS = 17;
constexpr int FIELD_ZONE = 15;
// Ticks a learner's wait may take before the loop sleeps: the opponent may play a whole turn first.
constexpr int HOLD_TICKS = 900;
// Ticks the loop would have slept through, ticked to see that nothing in them changes.
constexpr int ASLEEP_TICKS = 12;
constexpr int TURN_BOUND = 14;

class OnlinePromptSleepLoopTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        UseShippedTable({"level03_u.cfg", "level04_u.cfg"});
        ForgetLastGame();
    }
};

// One frame of the window's loop; the mixer plays the frame's sound as the device would pull it, so that sound
// effects end.
void Frame()
{
    plat::headless::MixAudio(plat::AUDIO_OUTPUT_RATE * FRAME_MS / 1000);
    test::Tick();
}

// A kind of wait: the message field asks with one of the keys' texts (in the turn given: 0 either, 1 the learner's,
// 2 the opponent's), or the learner answered the wait with that kind of action.
struct PromptRow {
    const char* name;
    std::vector<std::u16string_view> keys;
    int turn = 0;
    test::Prompt answer = test::Prompt::Count;
};

const std::vector<PromptRow>& PromptRows()
{
    static const std::vector<PromptRow> rows = {
        {"the opponent's end of turn", {u"ONL_EOT_IA_PROMPT"}, 2},
        {"the learner's block decision", {u"ONL_DECL_BLOCK", u"ONL_DECL_BLOCK_IA", u"ONL_DECL_NOBLOCK_IA"}},
        {"the opponent's blocks", {u"ONL_OPP_DECL_BLOCK_IA", u"ONL_OPP_DECL_NOBLOCK_IA"}},
        {"the opponent's attackers", {u"ONL_OPP_DECL_ATT_IA"}},
        {"the learner's attackers", {u"ONL_DECL_ATT", u"ONL_DECL_ATT_IA"}},
        {"a response to a spell", {u"STACK_PLAYER_IA_PROMPT", u"STACK_PLAYER_OK_PROMPT"}},
        {"the mulligan", {u"ONL_MulliganPrompt"}},
        {"the dice", {}, 0, test::Prompt::Toss},
        {"a payment", {}, 0, test::Prompt::Payment},
        {"a target", {}, 0, test::Prompt::Target},
    };
    return rows;
}

std::string Narrow(std::u16string_view text)
{
    std::string out;
    for (const char16_t c : text)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

std::vector<std::u16string> PromptsAsked()
{
    std::vector<std::u16string> prompts;
    for (const auto& prompt : GetGameDisplay()->GetFieldPromptsDrawn())
        if (prompt.buttons != 0)
            prompts.push_back(prompt.text);
    return prompts;
}

// The rows whose prompt the field shows now.
std::vector<const PromptRow*> RowsAsked()
{
    std::vector<const PromptRow*> asked;
    const std::vector<std::u16string> prompts = PromptsAsked();
    for (const PromptRow& row : PromptRows()) {
        const bool turn = row.turn == 0 || (row.turn == 1) == s_HumanTurn;
        for (const std::u16string_view key : row.keys)
            if (turn && std::find(prompts.begin(), prompts.end(), KeyText(FieldPromptKey(key))) != prompts.end()) {
                asked.push_back(&row);
                break;
            }
    }
    return asked;
}

std::string Situation()
{
    std::string text = "mode " + std::to_string(s_GameMode) + " turn " + std::to_string(s_TurnNumber) +
                       (s_HumanTurn ? " (learner's)" : " (opponent's)") + " learner state " +
                       std::to_string(test::HumanState()) + " opponent state " + std::to_string(test::CpuState()) +
                       " stack " + std::to_string(GetSpellStack().GetCount()) + " blocks " +
                       std::to_string(s_HumanBlockStep) + "/" + std::to_string(s_CpuBlockStep);
    for (const std::u16string& prompt : PromptsAsked())
        text += " \"" + Narrow(prompt) + "\"";
    return text;
}

// The learner leaves the mouse at rest on the message field's words and waits, the loop skipping what it would
// sleep through; empty when the loop came to sleep until input and then nothing changed, else what went wrong.
std::string WaitForTheLoopToSleep()
{
    const RasterRect& field = GetGameDisplay()->GetZoneRectByIndex(FIELD_ZONE);
    test::QueueLeftMouse(plat::EventType::MouseMove, field.left + 10, field.top + 10);
    int ticks = 0;
    for (; ticks < HOLD_TICKS; ++ticks) {
        Frame();
        const int ahead = StillFramesAhead(FRAME_MS);
        if (ahead < 0)
            break;
        if (ahead > 0) {
            plat::headless::AdvanceTime(static_cast<std::uint32_t>(ahead) * FRAME_MS);
            SkipStillFrames(ahead, FRAME_MS);
        }
    }
    if (ticks == HOLD_TICKS) {
        const std::uint64_t queued = GetRaster()->GetQueuedFrameHash();
        Frame();
        return "the loop never slept at " + Situation() + " (a frame asked for: " +
               std::to_string(GetFrameWakeRequests().nextFrame) +
               ", the drawing changed: " + std::to_string(GetRaster()->GetQueuedFrameHash() != queued) +
               ", sound plays: " + std::to_string(VoiceQueueLength() != 0 || IsStreamPlaying()) + ")";
    }
    const std::string asleep = Situation();
    const std::uint64_t picture = test::ShownPictureDigest();
    for (int i = 0; i < ASLEEP_TICKS; ++i) {
        Frame();
        if (Situation() != asleep || test::ShownPictureDigest() != picture)
            return "the loop slept, but the game went on without it: " + asleep + " became " + Situation();
    }
    return {};
}

struct GameCase {
    int mode;
    test::LearnerPolicy policy;
    unsigned seed;
};

TEST_F(OnlinePromptSleepLoopTest, TheLoopSleepsAtEveryPromptThatWaitsForTheLearnerAndTheGameGoesOn)
{
    const GameCase cases[] = {
        {3, test::LearnerPolicy::Sensible, 3},
        {4, test::LearnerPolicy::Sensible, 3},
        {3, test::LearnerPolicy::CastsInstants, 5},
        {4, test::LearnerPolicy::Responds, 5},
    };
    // How often the loop slept at each row's wait.
    std::map<std::string, int> slept;
    std::map<std::string, int> faults;
    for (const GameCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " policy " + test::PolicyName(c.policy));
        RunInside([&] {
            // A voice keeps the loop drawing while it speaks: this learner has muted them, as the console's mute does.
            StopVoiceQueue();
            SetVoiceMuted(true);
            SetChosenColours(COLOUR_RED, COLOUR_RED, COLOUR_GREEN, COLOUR_GREEN, COLOUR_GREEN);
            ResetTable(c.mode);
            plat::SeedRand(c.seed);
            test::OnlineBot bot;
            bot.SetPolicy(c.policy, c.seed);
            bool ended = false;
            // Each new wait once; the learner's answers count for the last wait, when the loop slept there.
            std::string waitedAt;
            bool sleptThere = false;
            for (int frame = 0; frame < 40000 && s_TurnNumber < TURN_BOUND && !ended; ++frame) {
                if (!bot.ClickPending() && s_GameMode == c.mode && Situation() != waitedAt) {
                    waitedAt = Situation();
                    const std::string fault = WaitForTheLoopToSleep();
                    if (!fault.empty())
                        ++faults[fault];
                    sleptThere = fault.empty();
                    if (sleptThere)
                        for (const PromptRow* row : RowsAsked())
                            ++slept[row->name];
                }
                std::array<int, static_cast<std::size_t>(test::Prompt::Count)> before{};
                for (std::size_t k = 0; k < before.size(); ++k)
                    before[k] = bot.Answered(static_cast<test::Prompt>(k));
                bot.Step();
                for (const PromptRow& row : PromptRows())
                    if (sleptThere && row.answer != test::Prompt::Count &&
                        bot.Answered(row.answer) > before[static_cast<std::size_t>(row.answer)])
                        ++slept[row.name];
                Frame();
                ended = GetPlayerState(PLAYER_HUMAN)->HasLost() || GetPlayerState(PLAYER_CPU)->HasLost();
            }
            EXPECT_TRUE(ended || s_TurnNumber >= TURN_BOUND) << "the game stood still: " << Situation();
            SetVoiceMuted(false);
        });
        ForgetLastGame();
    }
    for (const auto& [fault, count] : faults)
        ADD_FAILURE() << fault << (count > 1 ? " (" + std::to_string(count) + " waits)" : std::string());
    for (const PromptRow& row : PromptRows())
        EXPECT_GT(slept[row.name], 0) << "no game slept waiting for the learner at " << row.name;
}

} // namespace
