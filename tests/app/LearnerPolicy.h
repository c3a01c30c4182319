// How a scripted learner plays: the tests' learners of the physical and the online lesson take the same policies,
// so that whole games show the lesson teaching learners who do not play the sensible way. Every policy still does
// what the table itself requires (untap, draw, bury, discard, place the life token) and answers every box.
#pragma once

#include "app/StillScreen.h"
#include "platform/Headless.h"
#include "platform/Platform.h"

#include <algorithm>

#include <cstdint>
#include <initializer_list>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace test {

enum class LearnerPolicy {
    // Plays a land and the dearest creature it can pay for.
    Sensible,
    // Plays its lands but never casts a spell, and presses each box's first button.
    NeverCasts,
    // Keeps every card in its hand.
    PlaysNothing,
    // Presses the last button of every box.
    LastButton,
    // Waits 10 to 20 seconds of game time before each action, looking at the screen.
    Hesitates,
    // Three actions in ten are a click or a drag somewhere on the table.
    Misclicks,
    // Never attacks or blocks.
    NeverFights,
    // Plays nothing and presses End Turn (or whatever passes) as soon as a button offers it.
    EndsTurnEarly,
    // Starts its plays as the sensible learner does, then cancels every prompt that offers Cancel.
    CancelsPrompts,
    // Presses Respond whenever a box or balloon offers it.
    Responds,
    // Clicks each of its own permanents once a turn.
    ClicksOwnPermanents,
    // Casts every instant it can afford: in its own main phase, and after Respond in the opponent's turn.
    CastsInstants,
    // Drops a card where it does not go (physical: once a turn, a land beside the play area or a creature in the
    // CPU's turn, then takes it back into the hand as the error box says; online: three actions in ten drag a card
    // and drop it where it does not go).
    DropsCardsAstray,
    // Every click is a double click.
    DoubleClicks,
    // Casts every spell it can pay for, its X spells first, clicking each land twice while it pays; an aura is laid
    // on a creature of either side or aimed through the target prompt (online: casts every spell it can, an X spell
    // with all its lands, and plays every kind of land).
    CastsXSpells,
    // Uses every activated ability it can: in its own main phase, and in the opponent's turn (online: casts its
    // permanents and uses each of their abilities its lands pay for, once per card and turn).
    UsesAbilities,
    // Clicks the opponent's cards on the table (physical: each once a turn; online: at any moment).
    ClicksOpponentCards,
    // The physical learner now and then opens the quit warning, stays a while, then answers that it stays.
    OpensQuitWarning,
    // The online learner now and then opens the quit warning or the settings menu, stays a while and goes back.
    VisitsMenus,
    // Plays as the sensible learner does, but takes each hand card by its lower edge and presses without waiting
    // for the hand to rise, when the card has already risen from under the mouse (physical lesson).
    PressesAtOnce,
};

inline const char* PolicyName(LearnerPolicy policy)
{
    static constexpr const char* NAMES[] = {"Sensible",         "NeverCasts",       "PlaysNothing",
                                            "LastButton",       "Hesitates",        "Misclicks",
                                            "NeverFights",      "EndsTurnEarly",    "CancelsPrompts",
                                            "Responds",         "ClicksOwnPermanents", "CastsInstants",
                                            "DropsCardsAstray", "DoubleClicks",     "CastsXSpells",
                                            "UsesAbilities",    "ClicksOpponentCards", "OpensQuitWarning",
                                            "VisitsMenus",      "PressesAtOnce"};
    return NAMES[static_cast<int>(policy)];
}

// The policies the learners of both lessons play.
inline std::vector<LearnerPolicy> SharedPolicies()
{
    return {LearnerPolicy::Sensible,      LearnerPolicy::NeverCasts,    LearnerPolicy::LastButton,
            LearnerPolicy::Hesitates,     LearnerPolicy::Misclicks,     LearnerPolicy::NeverFights,
            LearnerPolicy::EndsTurnEarly, LearnerPolicy::CancelsPrompts, LearnerPolicy::Responds,
            LearnerPolicy::ClicksOwnPermanents};
}

inline std::vector<LearnerPolicy> PhysicalPolicies()
{
    std::vector<LearnerPolicy> policies = SharedPolicies();
    policies.insert(policies.end(), {LearnerPolicy::CastsInstants, LearnerPolicy::DropsCardsAstray,
                                     LearnerPolicy::DoubleClicks, LearnerPolicy::CastsXSpells,
                                     LearnerPolicy::UsesAbilities, LearnerPolicy::ClicksOpponentCards,
                                     LearnerPolicy::OpensQuitWarning, LearnerPolicy::PressesAtOnce});
    return policies;
}

inline std::vector<LearnerPolicy> OnlinePolicies()
{
    std::vector<LearnerPolicy> policies = SharedPolicies();
    policies.insert(policies.end(), {LearnerPolicy::CastsInstants, LearnerPolicy::CastsXSpells,
                                     LearnerPolicy::UsesAbilities, LearnerPolicy::ClicksOpponentCards,
                                     LearnerPolicy::DoubleClicks, LearnerPolicy::DropsCardsAstray,
                                     LearnerPolicy::VisitsMenus});
    return policies;
}

// The learner's own dice, apart from the game's generator so that a policy's choices do not change the game's
// draws: a small linear congruential generator seeded by the game's seed.
class LearnerDice {
public:
    explicit LearnerDice(std::uint32_t seed = 1) : m_State(seed * 2654435761u + 1u) {}
    // 0 to n - 1.
    int Roll(int n)
    {
        m_State = m_State * 1664525u + 1013904223u;
        return n <= 0 ? 0 : static_cast<int>((m_State >> 8) % static_cast<std::uint32_t>(n));
    }
    bool Chance(int percent) { return Roll(100) < percent; }

private:
    std::uint32_t m_State;
};

// The hesitating learner's wait before each action: 10 to 20 seconds of game time, every frame that changes
// ticked as it comes; while nothing on screen changes, the frames up to the next timer are skipped, as the window's
// loop sleeps through them, so that a person's pause costs no more frames than the screen shows.
class Hesitation {
public:
    // Once a frame before the learner chooses: true while it still waits.
    bool Wait(LearnerDice& dice)
    {
        const std::uint32_t now = plat::TimeGetTime();
        if (!m_Waiting) {
            if (m_Waited)
                return false;
            m_Waited = true;
            m_Waiting = true;
            m_Until = now + 10000u + static_cast<std::uint32_t>(dice.Roll(10001));
            return true;
        }
        const auto left = static_cast<std::int32_t>(m_Until - now);
        if (left <= 0) {
            m_Waiting = false;
            return false;
        }
        SleepWhileStill(left);
        return true;
    }
    // An action was taken: the next one is waited for again.
    void Acted() { m_Waited = false; }
    bool Waiting() const { return m_Waiting; }

private:
    // The frames the test ticks are this long.
    static constexpr std::uint32_t FRAME_MS = 17;

    static void SleepWhileStill(std::int32_t leftMs)
    {
        const int ahead = StillFramesAhead(FRAME_MS);
        if (ahead == 0)
            return;
        const int toEnd = leftMs / static_cast<std::int32_t>(FRAME_MS) - 1;
        const int frames = ahead < 0 ? toEnd : std::min(ahead, toEnd);
        if (frames <= 0)
            return;
        plat::headless::AdvanceTime(static_cast<std::uint32_t>(frames) * FRAME_MS);
        SkipStillFrames(frames, FRAME_MS);
    }

    std::uint32_t m_Until = 0;
    bool m_Waiting = false;
    bool m_Waited = false;
};

// A policy game's case: the policy and the game mode.
struct PolicyCase {
    LearnerPolicy policy;
    int mode;
};

inline std::vector<PolicyCase> PolicyCases(std::initializer_list<int> modes, const std::vector<LearnerPolicy>& policies)
{
    std::vector<PolicyCase> cases;
    for (const int mode : modes)
        for (const LearnerPolicy policy : policies)
            cases.push_back({policy, mode});
    return cases;
}

inline std::string PolicyCaseName(const PolicyCase& c)
{
    return std::string(PolicyName(c.policy)) + "Mode" + std::to_string(c.mode);
}

// Seeds of each policy game: one in the test command's run, more when TESSEL_POLICY_GAME_SEEDS gives a count.
inline unsigned PolicySeedCount()
{
    if (const char* const text = std::getenv("TESSEL_POLICY_GAME_SEEDS")) {
        const long count = std::strtol(text, nullptr, 10);
        if (count > 0)
            return static_cast<unsigned>(count);
    }
    return 1;
}

// The seeds of each policy game: from 1, or from TESSEL_POLICY_GAME_FIRST_SEED, so that one game of a sweep can be
// played again alone.
inline std::vector<unsigned> PolicySeeds()
{
    unsigned first = 1;
    if (const char* const text = std::getenv("TESSEL_POLICY_GAME_FIRST_SEED")) {
        const long seed = std::strtol(text, nullptr, 10);
        if (seed > 0)
            first = static_cast<unsigned>(seed);
    }
    std::vector<unsigned> seeds;
    for (unsigned seed = first; seed < first + PolicySeedCount(); ++seed)
        seeds.push_back(seed);
    return seeds;
}

// The test command's run plays the first turns of each policy game, which show most boxes; with
// TESSEL_POLICY_GAME_SEEDS set the games are played to their end. 0: no bound.
inline int PolicyTurnBound()
{
    return std::getenv("TESSEL_POLICY_GAME_SEEDS") != nullptr ? 0 : 6;
}

// The games of each policy in each mode, printed as one table: games, how they ended, turns, wins per side and
// what the learner was shown (boxes by kind, or advice by number).
class PolicyTable {
public:
    struct Game {
        // "human", "cpu", "both lost", "still", "loop" or "turns" (played to the turn bound, its turns changing).
        std::string end;
        int turns = 0;
        std::map<int, int> shown;
    };

    void Add(LearnerPolicy policy, int mode, const Game& game)
    {
        Row& row = m_Rows[{static_cast<int>(policy), mode}];
        ++row.games;
        row.ended += game.end == "human" || game.end == "cpu" || game.end == "both lost";
        row.bounded += game.end == "turns";
        row.still += game.end == "still";
        row.loops += game.end == "loop";
        row.turns += game.turns;
        row.humanWins += game.end == "human";
        row.cpuWins += game.end == "cpu";
        row.bothLost += game.end == "both lost";
        for (const auto& [key, count] : game.shown)
            row.shown[key] += count;
    }

    void Print(const char* title, const char* shownName) const
    {
        if (m_Rows.empty())
            return;
        std::printf("\n%s: policy x mode | games | ended | to the turn bound | stood still | loops | turns | "
                    "learner won | CPU won | both lost | %s\n",
                    title, shownName);
        for (const auto& [key, row] : m_Rows) {
            std::string shown;
            for (const auto& [number, count] : row.shown)
                shown += " " + std::to_string(number) + ":" + std::to_string(count);
            std::printf("%s x %d | %d | %d | %d | %d | %d | %d | %d | %d | %d |%s\n",
                        PolicyName(static_cast<LearnerPolicy>(key.first)), key.second, row.games, row.ended, row.bounded,
                        row.still, row.loops, row.turns, row.humanWins, row.cpuWins, row.bothLost, shown.c_str());
        }
    }

private:
    struct Row {
        int games = 0;
        int ended = 0;
        int bounded = 0;
        int still = 0;
        int loops = 0;
        int turns = 0;
        int humanWins = 0;
        int cpuWins = 0;
        int bothLost = 0;
        std::map<int, int> shown;
    };
    std::map<std::pair<int, int>, Row> m_Rows;
};

} // namespace test
