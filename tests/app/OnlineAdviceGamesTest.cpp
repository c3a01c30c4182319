// Whole online games with the advisor on: the scripted learner answers the advice boxes as a person would (OK on
// an explanation, the two modes' question, the field's own prompts for targets and payment), every game still
// ends, and the advice shown is counted by number so that advice which never shows stands out. In one game the
// learner also casts its instants in the opponent's turn, which the opponent answers with its own.
#include "tests/app/AppFixture.h"
#include "tests/app/ColourSets.h"
#include "tests/app/LearnerWatch.h"
#include "tests/app/MouseGesture.h"
#include "tests/app/NamedButtons.h"
#include "tests/app/OnlineBot.h"
#include "tests/app/WakeWatch.h"

#include "cards/Card.h"
#include "cards/CardActor.h"
#include "cards/CardIds.h"
#include "cards/GraveyardLists.h"
#include "cards/MessagePrompts.h"
#include "cards/TableReset.h"
#include "engine/raster/Raster.h"
#include "engine/scene/Actor.h"
#include "engine/scene/GameDisplay.h"
#include "engine/scene/ScriptParser.h"
#include "gui/Messagebox.h"
#include "engine/scene/FrameState.h"
#include "gamestate/GameBlock.h"
#include "gamestate/OnlineTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TableFlowState.h"
#include "lessons/HumanOnlineTurn.h"
#include "lessons/OnlineAdvisor.h"
#include "lessons/TableFlow.h"
#include "platform/Platform.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/ManaPool.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"
#include "rules/TableSelection.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Both libraries are milled down to this many cards once the hands are kept: the game ends by decking at the
// latest in turn 2 x (LIBRARY_LEFT + 1) + 1.
constexpr int LIBRARY_LEFT = 6;
constexpr int FRAMES_PER_TURN = 1500;

class OnlineAdviceGamesTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        UseShippedData({"level03_u.cfg", "level04_u.cfg"});
        ForgetLastGame();
    }
};

// A turn that lasts longer than this stands still, and advice shown more often than this in one turn, with no new
// play of the learner's between its showings, comes back in a loop.
constexpr int TURN_FRAME_BOUND = 3000;
constexpr int LOOP_SHOWINGS = 4;

struct AdviceGame {
    bool ended = false;
    // "human", "cpu", "both lost", "still" or "loop"; with where it stood.
    std::string end;
    std::string stillAt;
    int frames = 0;
    int turns = 0;
    int longestTurn = 0;
    int longestTurnNumber = 0;
    // The longest turn with the frames the learner held a menu open in it.
    int longestTurnWithMenus = 0;
    int mostShowings = 0;
    int answered = 0;
    // What the learner did, to tell advice that a game never asked for from advice that failed to show.
    int lands = 0;
    int casts = 0;
    int instants = 0;
    int attackers = 0;
    int blocks = 0;
    int others = 0;
    int abilities = 0;
    int opponentClicks = 0;
    int drags = 0;
    int menus = 0;
    std::map<int, int> shown;
    // Texts that told the learner to click a button that was not on screen.
    std::vector<std::string> buttonFaults;
};

void MillLibraries()
{
    for (const int side : {PLAYER_HUMAN, PLAYER_CPU}) {
        PlayerState& record = *GetPlayerState(side);
        while (record.m_LibraryCount - record.m_NextDrawIndex > LIBRARY_LEFT) {
            CardActor* const card =
                CreateCardActor(record.m_Library[static_cast<std::size_t>(record.m_NextDrawIndex)], side);
            ++record.m_NextDrawIndex;
            // Out of the hand as well: a held card in the graveyard would lie in the hand row over the real hand.
            if (card != nullptr) {
                card->SetInLibrary(false);
                card->SetHeld(false);
                PutCardIntoGraveyard(card);
            }
        }
    }
}

// What the learners of the policy games cast, used and played, by mode, against every card of the decks of both
// sides in the games played so far.
struct CardCoverage {
    std::set<int> decks;
    std::set<int> cast;
    std::set<int> abilities;
    std::set<int> lands;
};

// The cards the test put on the learner's table in this game.
std::set<const CardActor*>& Stocked()
{
    static std::set<const CardActor*> stocked;
    return stocked;
}

std::map<int, CardCoverage>& Coverage()
{
    static std::map<int, CardCoverage> coverage;
    return coverage;
}

bool HasOwnAbility(int id)
{
    const CARD& card = g_CardDefs[id];
    const int effect = card.GetAbility()->effect.effectType;
    return card.HasActivatedAbility() && effect != EFFECT_PRODUCEMANA && effect != EFFECT_CHOOSEMANA;
}

void NoteCoverage(CardCoverage& coverage)
{
    SpellStack& stack = GetSpellStack();
    for (int i = 0; i < stack.GetCount(); ++i) {
        const StackEntry* const entry = stack.GetEntry(i);
        if (entry != nullptr && entry->card != nullptr && entry->card->GetOwner() == PLAYER_HUMAN &&
            entry->combatDamageKind == 0)
            (entry->isAbility ? coverage.abilities : coverage.cast).insert(entry->card->GetId());
    }
    for (const CardActor* const card : GetCardActors())
        if (card->GetOwner() == PLAYER_HUMAN && card->IsLand() && !card->IsHeld() && !card->IsInLibrary() &&
            card->GetTapState() != TAP_OFF_TABLE && !Stocked().contains(card))
            coverage.lands.insert(card->GetId());
}

// A card of the learner's put on the table by the test, settled there since its last turn.
CardActor* PutOnTable(int id)
{
    CardActor* const card = CreateCardActor(id, PLAYER_HUMAN);
    if (card == nullptr)
        return nullptr;
    card->SetInLibrary(false);
    card->SetHeld(false);
    card->SetTapState(TAP_READY);
    card->SetPlayedMark(1);
    Stocked().insert(card);
    return card;
}

// The deals seldom bring a card, or bring it when the learner cannot pay for it: at the start of its main phase the
// learner who casts everything (or every instant) finds the cards of the lesson's decks it has not cast (or lands
// not played) yet in its hand, the learner who uses every ability finds permanents with abilities not yet used on
// its table, and lands that pay for them lie on its table beside its own.
void StockHand(test::LearnerPolicy policy, CardCoverage& coverage)
{
    constexpr int STOCK_PER_TURN = 6;
    std::vector<int> wanted;
    for (const bool first : {true, false}) {
        for (const int id : coverage.decks) {
            const CARD& card = g_CardDefs[id];
            if (card.IsLand() || std::find(wanted.begin(), wanted.end(), id) != wanted.end())
                continue;
            bool fits = false;
            if (policy == test::LearnerPolicy::CastsXSpells)
                fits = !coverage.cast.contains(id) && card.GetCardType() != CT_INSTANT && (!first || card.IsXSpell());
            else if (policy == test::LearnerPolicy::CastsInstants)
                fits = first && !coverage.cast.contains(id) && card.GetCardType() == CT_INSTANT;
            else if (policy == test::LearnerPolicy::UsesAbilities)
                fits = first && HasOwnAbility(id) && !coverage.abilities.contains(id);
            if (fits && static_cast<int>(wanted.size()) < STOCK_PER_TURN)
                wanted.push_back(id);
        }
    }
    // The hand keeps one land for the turn's land.
    std::vector<CardActor*> hand;
    bool keptLand = false;
    for (CardActor* const card : GetCardActors()) {
        if (card->GetOwner() != PLAYER_HUMAN || !card->IsHeld() || card->IsInLibrary() || !card->IsNotLeaving())
            continue;
        if (card->IsLand() && !keptLand)
            keptLand = true;
        else
            hand.push_back(card);
    }
    ManaCost owed;
    std::size_t next = 0;
    for (const int id : wanted) {
        const CARD& def = g_CardDefs[id];
        const bool onTable = policy == test::LearnerPolicy::UsesAbilities && def.GetCardType() != CT_INSTANT &&
                             def.GetCardType() != CT_SORCERY && def.GetSpellEffect()->effectType != EFFECT_ENCHANT;
        if (onTable) {
            if (PutOnTable(id) != nullptr)
                owed.Add(def.GetAbility()->cost);
        } else {
            // A short hand takes the card as a new one, as a tutor puts a card into the hand.
            CardActor* card = next < hand.size() ? hand[next++] : CreateCardActor(id, PLAYER_HUMAN);
            if (card == nullptr)
                continue;
            card->SetCard(&def);
            card->SetInLibrary(false);
            card->SetHeld(true);
            card->SetTapState(TAP_OFF_TABLE);
            owed.Add(def.m_Cost);
            // An X spell with X of at least two.
            if (def.IsXSpell())
                owed.generic += 2;
        }
    }
    // The learner who casts everything plays every land of the decks as well: the lands left in its hand are of
    // kinds not played yet (one a new card when the hand holds none), so that whichever it plays is new.
    if (policy == test::LearnerPolicy::CastsXSpells) {
        std::vector<int> unplayed;
        for (const int id : coverage.decks)
            if (g_CardDefs[id].IsLand() && !coverage.lands.contains(id))
                unplayed.push_back(id);
        std::vector<CardActor*> lands;
        for (CardActor* const card : GetCardActors())
            if (card->GetOwner() == PLAYER_HUMAN && card->IsHeld() && !card->IsInLibrary() && card->IsNotLeaving() &&
                card->IsLand())
                lands.push_back(card);
        if (lands.empty() && !unplayed.empty()) {
            if (CardActor* const card = CreateCardActor(unplayed.front(), PLAYER_HUMAN)) {
                card->SetInLibrary(false);
                card->SetHeld(true);
                card->SetTapState(TAP_OFF_TABLE);
            }
        }
        for (std::size_t i = 0; i < lands.size() && !unplayed.empty(); ++i)
            lands[i]->SetCard(&g_CardDefs[unplayed[i % unplayed.size()]]);
    }
    // Lands of each colour owed beyond the learner's own, then any for the rest.
    constexpr int LANDS[5] = {CD_PLAINS1, CD_ISLAND1, CD_SWAMP1, CD_MOUNTAIN1, CD_FOREST1};
    const int colours[5] = {owed.white, owed.blue, owed.black, owed.red, owed.green};
    int have[5] = {};
    int total = 0;
    for (const CardActor* const card : GetCardActors()) {
        if (card->GetOwner() != PLAYER_HUMAN || !card->IsLand() || card->IsHeld() || card->IsInLibrary() ||
            card->GetTapState() == TAP_OFF_TABLE || !card->IsNotLeaving())
            continue;
        ++total;
        for (int colour = 0; colour < 5; ++colour)
            have[colour] += card->GetId() >= LANDS[colour] && card->GetId() < LANDS[colour] + 4;
    }
    for (int colour = 0; colour < 5; ++colour) {
        for (; have[colour] < colours[colour]; ++have[colour], ++total)
            PutOnTable(LANDS[colour]);
    }
    for (; total < owed.Total(); ++total)
        PutOnTable(LANDS[GetDeckColour(PLAYER_HUMAN)]);
}

std::string StoodAt(const std::string& what, test::LearnerPolicy policy, unsigned seed, int number)
{
    return what + (number != 0 ? " " + std::to_string(number) : "") + ": policy " +
           test::PolicyName(policy) + " seed " + std::to_string(seed) + " colours " +
           std::to_string(GetGameBlock().menuWords[0]) + std::to_string(GetGameBlock().menuWords[1]) + " turn " +
           std::to_string(s_TurnNumber) +
           (s_HumanTurn ? " (learner's)" : " (CPU's)") + " learner state " + std::to_string(test::HumanState()) +
           " CPU state " + std::to_string(test::CpuState()) + " stack " + std::to_string(GetSpellStack().GetCount()) +
           " advice " + std::to_string(GetOnlineAdviceBox() != nullptr ? GetOnlineAdvice() : 0) + " cards moving " +
           std::to_string(IsAnyCardMoving()) + " graveyard lists open " + std::to_string(IsGraveyardListOpen(PLAYER_HUMAN)) +
           "/" + std::to_string(IsGraveyardListOpen(PLAYER_CPU)) + " paying " + std::to_string(GetPaymentState().paying) +
           " pending spell " + std::to_string(GetTableSelection().pendingSpell != nullptr) + " ability " +
           std::to_string(GetTableSelection().pendingAbility != nullptr) + " X " +
           std::to_string(GetTableSelection().xCostCollecting) + " casting " +
           std::to_string(GetHumanCastingCard() != nullptr) + " pool " +
           std::to_string(GetPlayerState(PLAYER_HUMAN)->m_ManaPool.Total()) + " field prompt " +
           std::to_string(!OnlinePromptOwner().empty());
}

// With a turn bound the game is played until it ends or its turn number passes the bound ("turns"). With a
// coverage record the game notes what the learner cast, used and played, and stocks its hand for it.
AdviceGame PlayGame(int mode, int first, int second, unsigned seed, bool instants,
                    test::LearnerPolicy policy = test::LearnerPolicy::Sensible, int turnBound = 0,
                    CardCoverage* coverage = nullptr, test::LearnerWatch* watch = nullptr)
{
    AdviceGame game;
    test::ChooseColours(first, second);
    ResetTable(mode);
    plat::SeedRand(seed);
    test::OnlineBot bot;
    bot.SetCastsInstants(instants);
    bot.SetPolicy(policy, seed);
    test::NamedButtonWatch buttons;
    bool milled = false;
    int shownNumber = 0;
    int turn = -1;
    int turnStart = 0;
    int stockedTurn = -1;
    Stocked().clear();
    // By advice and the learner's plays so far: a play that is started and given up brings its advice back anew.
    std::map<std::pair<int, int>, int> shownThisTurn;
    const int bound = FRAMES_PER_TURN * (2 * (LIBRARY_LEFT + 1) + 3);
    const auto stand = [&](const char* end, const std::string& at) {
        game.end = end;
        game.stillAt = at + "; the learner's last actions: " + bot.History();
        test::DrawFrame("online-" + std::string(end) + "-" + test::PolicyName(policy) + "-" + std::to_string(mode) +
                        "-" + std::to_string(first) + std::to_string(second) + "-" + std::to_string(seed) + "-turn" +
                        std::to_string(s_TurnNumber));
    };
    test::WakeWatch wake([&] { return StoodAt("the game went on", policy, seed, 0); });
    // The bounds count the game's own frames: the game stands while the learner holds the quit warning or the
    // settings menu open, which is no fault of the game's.
    int frame = 0;
    int menuFrames = 0;
    int turnMenuFrames = 0;
    for (int wallFrame = 0; frame < bound; ++wallFrame) {
        bot.Step();
        wake.Tick();
        buttons.Look();
        if (watch != nullptr)
            watch->Look();
        game.frames = wallFrame + 1;
        if (GetGameDisplay()->m_bQuitPromptOpen || GetTableSelection().settingsMenuOpen) {
            ++turnMenuFrames;
            if (++menuFrames > TURN_FRAME_BOUND) {
                stand("still", StoodAt("a menu open for " + std::to_string(TURN_FRAME_BOUND) + " frames", policy,
                                       seed, 0));
                break;
            }
            continue;
        }
        menuFrames = 0;
        // A learner's pause is the learner's time, not the game's.
        if (!bot.Hesitating())
            ++frame;
        if (!milled && s_GameBegun) {
            MillLibraries();
            wake.Forget();
            milled = true;
            if (coverage != nullptr)
                for (const int side : {PLAYER_HUMAN, PLAYER_CPU})
                    for (const int id : GetDeckList(side))
                        if (id > 0)
                            coverage->decks.insert(id);
        }
        if (coverage != nullptr && milled) {
            NoteCoverage(*coverage);
            if (s_HumanTurn && s_MulliganState == 1 && test::HumanState() == 5 && stockedTurn != s_TurnNumber) {
                stockedTurn = s_TurnNumber;
                StockHand(policy, *coverage);
                wake.Forget();
            }
        }
        if (turnBound > 0 && s_TurnNumber > turnBound) {
            game.end = "turns";
            break;
        }
        if (s_TurnNumber != turn) {
            if (frame - turnStart > game.longestTurn) {
                game.longestTurn = frame - turnStart;
                game.longestTurnNumber = turn;
            }
            turn = s_TurnNumber;
            turnStart = frame;
            turnMenuFrames = 0;
            shownThisTurn.clear();
        }
        game.longestTurnWithMenus = std::max(game.longestTurnWithMenus, frame - turnStart + turnMenuFrames);
        // A box that comes up, or a new number in it, is one piece of advice shown.
        const int number = GetOnlineAdviceBox() != nullptr ? GetOnlineAdvice() : 0;
        if (number != 0 && number != shownNumber) {
            ++game.shown[number];
            int& showings = shownThisTurn[{number, bot.LandsPlayed() + bot.CastsStarted() + bot.InstantsStarted()}];
            game.mostShowings = std::max(game.mostShowings, ++showings);
            if (showings > LOOP_SHOWINGS) {
                stand("loop", StoodAt("advice", policy, seed, number));
                break;
            }
        }
        shownNumber = number;
        const bool humanLost = GetPlayerState(PLAYER_HUMAN)->HasLost();
        const bool cpuLost = GetPlayerState(PLAYER_CPU)->HasLost();
        if (humanLost || cpuLost) {
            game.ended = true;
            game.end = humanLost && cpuLost ? "both lost" : humanLost ? "cpu" : "human";
            break;
        }
        if (frame - turnStart > TURN_FRAME_BOUND) {
            stand("still", StoodAt("no turn change within " + std::to_string(TURN_FRAME_BOUND) + " frames", policy,
                                   seed, 0));
            break;
        }
    }
    if (game.end.empty())
        stand("still", StoodAt("no end within the frame bound", policy, seed, 0));
    game.turns = s_TurnNumber;
    game.answered = bot.Answered(test::Prompt::Advice);
    game.lands = bot.LandsPlayed();
    game.casts = bot.CastsStarted();
    game.instants = bot.InstantsStarted();
    game.attackers = bot.AttackersDeclared();
    game.blocks = bot.BlocksTried();
    game.others = bot.OtherSpellsStarted();
    game.abilities = bot.AbilitiesStarted();
    game.opponentClicks = bot.OpponentCardsClicked();
    game.drags = bot.Drags();
    game.menus = bot.MenuVisits();
    game.buttonFaults = buttons.Faults();
    for (const std::string& missed : wake.Missed())
        ADD_FAILURE() << "the window would have stood still until the mouse moved: " << missed;
    if (wake.Late() > 0)
        std::printf("%d frames came later than the timer that would have woken the window\n", wake.Late());
    return game;
}

std::string Table(const std::map<int, int>& shown)
{
    std::string text;
    for (const auto& [number, count] : shown)
        text += "  " + std::to_string(number) + ": " + std::to_string(count) + "\n";
    return text;
}

TEST_F(OnlineAdviceGamesTest, WholeGamesOfBothOnlineModesEndWithTheAdviceAnswered)
{
    struct Setup {
        int mode;
        // The learner's colours, first and second.
        int first;
        int second;
        unsigned seed;
        bool instants;
    };
    // The game with instants is one in which the opponent answers the learner's instant at once.
    const Setup setups[] = {
        {3, 1, 3, 7, false}, {3, 4, 0, 11, false}, {4, 1, 3, 7, false}, {4, 0, 2, 11, false}, {3, 2, 1, 7, true}};
    std::map<int, int> totals[5];
    for (const Setup& setup : setups) {
        AdviceGame game;
        plat::headless::SetTime(0);
        RunInside([&] { game = PlayGame(setup.mode, setup.first, setup.second, setup.seed, setup.instants); });
        const std::string name = "mode " + std::to_string(setup.mode) + " seed " + std::to_string(setup.seed) +
                                 (setup.instants ? " with instants" : "");
        EXPECT_TRUE(game.ended) << name << ": no end within " << game.frames << " frames, turn " << game.turns;
        for (const std::string& fault : game.buttonFaults)
            ADD_FAILURE() << name << ": a text names a button that is not there: " << fault;
        if (setup.instants) {
            EXPECT_GE(game.instants, 1) << name;
        }
        for (const auto& [number, count] : game.shown) {
            totals[setup.mode][number] += count;
            // The advanced game explains abilities; besides them only what asks for the learner's answer (the two
            // modes' question, the colours of a land's aura mana) and mana burn, which every online game applies.
            if (setup.mode == 4) {
                EXPECT_TRUE(number == 1001 || number == 1002 || number == 153 || number == 1010 || number == 1020)
                    << name << ": advice " << number;
            }
        }
        std::printf("%s: %d turns, %d frames, %d advice boxes answered with OK; the learner started %d casts and %d "
                    "instants, declared %d attackers and tried %d blocks\n%s",
                    name.c_str(), game.turns, game.frames, game.answered, game.casts, game.instants, game.attackers,
                    game.blocks, Table(game.shown).c_str());
    }
    EXPECT_GE(totals[3].size(), 5u) << "the basic game shows several kinds of advice";
    std::printf("advice shown by number, mode 3:\n%smode 4:\n%s", Table(totals[3]).c_str(), Table(totals[4]).c_str());
}

// Whole games of learners of every kind in both online modes: each game ends, no turn stands still and no advice
// comes back in a loop. The test prints its games' table of policies and modes with the advice by number.
test::PolicyTable& OnlinePolicyTable()
{
    static test::PolicyTable table;
    return table;
}

std::string CardNames(const std::vector<int>& ids)
{
    std::string names;
    for (const int id : ids) {
        const char16_t* const name = GetCardIdName(id);
        names += " ";
        if (name == nullptr)
            names += std::to_string(id);
        for (const char16_t* c = name; c != nullptr && *c != 0; ++c)
            names += static_cast<char>(*c);
    }
    return names;
}

// Per lesson: the cards of its decks the learners cast, used or played, and those they never did.
void PrintCoverage()
{
    for (const auto& [mode, coverage] : Coverage()) {
        std::vector<int> cast, played, used, gaps, unusedAbilities;
        for (const int id : coverage.decks) {
            const bool isLand = g_CardDefs[id].IsLand();
            const bool done = isLand ? coverage.lands.contains(id) : coverage.cast.contains(id);
            (done ? (isLand ? played : cast) : gaps).push_back(id);
            if (HasOwnAbility(id))
                (coverage.abilities.contains(id) ? used : unusedAbilities).push_back(id);
        }
        std::printf("\nmode %d: %zu cards in the decks; cast (%zu):%s\nplayed (%zu):%s\nabilities used (%zu):%s\n"
                    "NEVER CAST OR PLAYED (%zu):%s\nABILITIES NEVER USED (%zu):%s\n",
                    mode, coverage.decks.size(), cast.size(), CardNames(cast).c_str(), played.size(),
                    CardNames(played).c_str(), used.size(), CardNames(used).c_str(), gaps.size(),
                    CardNames(gaps).c_str(), unusedAbilities.size(), CardNames(unusedAbilities).c_str());
    }
}

test::WatchTable& OnlineWatchTable()
{
    static test::WatchTable table;
    return table;
}

class PolicyTablePrinter : public testing::Environment {
public:
    void TearDown() override
    {
        OnlinePolicyTable().Print("online policy games", "advice shown by number");
        OnlineWatchTable().Print("online policy games under the watch");
        PrintCoverage();
    }
};

const testing::Environment* const s_PolicyTablePrinter = testing::AddGlobalTestEnvironment(new PolicyTablePrinter);

class OnlinePolicyGamesTest : public OnlineAdviceGamesTest, public testing::WithParamInterface<test::PolicyCase> {};

// The pairs a policy plays: every pair with TESSEL_POLICY_GAME_SEEDS; else the policies share the pairs of the
// mode out between them, so that every pair is played in each mode.
std::vector<std::pair<int, int>> PolicyPairs(const test::PolicyCase& c)
{
    const std::vector<std::pair<int, int>> pairs = test::ColourPagePairs();
    if (test::PolicyTurnBound() == 0)
        return pairs;
    const std::vector<test::LearnerPolicy> policies = test::OnlinePolicies();
    const int count = static_cast<int>(policies.size());
    const int index = static_cast<int>(std::find(policies.begin(), policies.end(), c.policy) - policies.begin());
    std::vector<std::pair<int, int>> mine;
    for (int i = 0; i < static_cast<int>(pairs.size()); ++i)
        if (i % count == (index + c.mode) % count)
            mine.push_back(pairs[static_cast<std::size_t>(i)]);
    return mine;
}

TEST_P(OnlinePolicyGamesTest, TheGameEnds)
{
    const test::PolicyCase c = GetParam();
    std::vector<std::pair<std::pair<int, int>, unsigned>> games;
    for (const std::pair<int, int>& pair : PolicyPairs(c))
        for (const unsigned seed : test::PolicySeeds())
            games.push_back({pair, seed});
    for (const auto& [pair, seed] : games) {
        const auto [first, second] = pair;
        AdviceGame game;
        plat::headless::SetTime(0);
        const std::string name = "colours " + std::to_string(first) + std::to_string(second) + " seed " +
                                 std::to_string(seed);
        test::LearnerWatch watch(c.mode, "online-" + std::string(test::PolicyName(c.policy)) + "-" +
                                             std::to_string(c.mode) + "-" + std::to_string(first) +
                                             std::to_string(second) + "-" + std::to_string(seed));
        RunInside([&] {
            game = PlayGame(c.mode, first, second, seed, false, c.policy, test::PolicyTurnBound(), &Coverage()[c.mode],
                            &watch);
        });
        EXPECT_TRUE(game.ended || game.end == "turns") << game.stillAt;
        OnlineWatchTable().Add(c.policy, c.mode, name, watch);
        test::ExpectWatchedClean(watch);
        for (const std::string& fault : game.buttonFaults)
            ADD_FAILURE() << test::PolicyName(c.policy) << " seed " << seed << " colours " << first << second
                          << ": a text names a button that is not there: " << fault;
        test::PolicyTable::Game row;
        row.end = game.end;
        row.turns = game.turns;
        row.shown = game.shown;
        OnlinePolicyTable().Add(c.policy, c.mode, row);
        std::printf("%s mode %d colours %d%d seed %u: %s in %d turns, %d frames, longest turn %d (%d frames), one "
                    "advice at most %d times between two plays; %d lands, %d casts, %d instants, %d other spells, "
                    "%d abilities, %d attackers, %d blocks, %d clicks on the opponent's cards, %d drags, %d menus "
                    "(longest turn with them %d frames)\n%s",
                    test::PolicyName(c.policy), c.mode, first, second, seed, game.end.c_str(), game.turns, game.frames,
                    game.longestTurnNumber, game.longestTurn, game.mostShowings, game.lands, game.casts,
                    game.instants, game.others, game.abilities, game.attackers, game.blocks, game.opponentClicks,
                    game.drags, game.menus, game.longestTurnWithMenus, Table(game.shown).c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPolicy, OnlinePolicyGamesTest,
                         testing::ValuesIn(test::PolicyCases({3, 4}, test::OnlinePolicies())),
                         [](const testing::TestParamInfo<test::PolicyCase>& info) {
                             return test::PolicyCaseName(info.param);
                         });

// In one turn of this game the learner who visits the menus holds the quit warning and the settings menu open for
// longer than a turn may last: the game stands meanwhile, so only its own frames count, and the game ends.
TEST_F(OnlineAdviceGamesTest, MenusHeldOpenLongInOneTurnDoNotCountAsTheGamesTime)
{
    AdviceGame game;
    plat::headless::SetTime(0);
    RunInside([&] { game = PlayGame(4, COLOUR_WHITE, COLOUR_RED, 8, false, test::LearnerPolicy::VisitsMenus); });
    EXPECT_TRUE(game.ended) << game.stillAt;
    EXPECT_GT(game.longestTurnWithMenus, TURN_FRAME_BOUND) << "no turn held the menus open that long";
    EXPECT_GE(game.menus, 1);
}

// The advice box lies inside the window at both table sizes while the first land, a payment, a block and the pass
// with its hint arrow are advised; with TESSEL_SAVE_FRAMES set the frame of each is saved to be looked at.
struct TableSize {
    int width;
    int height;
};

class OnlineAdviceFrameTest : public OnlineAdviceGamesTest, public ::testing::WithParamInterface<TableSize> {
protected:
    void SetUp() override
    {
        OnlineAdviceGamesTest::SetUp();
        const TableSize& size = GetParam();
        plat::headless::SetScreenMetrics({size.width, size.height, size.width, size.height});
        SetSetting(u"winmax", 1);
    }
};

INSTANTIATE_TEST_SUITE_P(Sizes, OnlineAdviceFrameTest, ::testing::Values(TableSize{800, 600}, TableSize{1024, 768}),
                         [](const auto& info) { return std::to_string(info.param.width); });

TEST_P(OnlineAdviceFrameTest, TheAdviceBoxLiesInsideTheTable)
{
    const TableSize size = GetParam();
    RunInside([size] {
        SetChosenColours(1, 1, 3, 3, 3);
        ResetTable(3);
        plat::SeedRand(7);
        test::OnlineBot bot;
        struct Moment {
            const char* name;
            int first;
            int last;
            bool seen;
        };
        Moment moments[] = {{"first-land", 7, 7, false},
                            {"payment", 31, 36, false},
                            {"blocking", 58, 61, false},
                            {"pass-with-arrow", 30, 30, false}};
        const char* const folder = std::getenv("TESSEL_SAVE_FRAMES");
        for (int frame = 0; frame < 6000; ++frame) {
            bot.Step();
            plat::headless::AdvanceTime(17);
            test::TickOnce();
            const Messagebox* const box = GetOnlineAdviceBox();
            if (box == nullptr)
                continue;
            EXPECT_GE(box->GetLeft(), 0) << GetOnlineAdvice();
            EXPECT_GE(box->GetTop(), 0) << GetOnlineAdvice();
            EXPECT_LE(box->GetRight(), size.width) << GetOnlineAdvice();
            EXPECT_LE(box->GetBottom(), size.height) << GetOnlineAdvice();
            bool all = true;
            for (Moment& m : moments) {
                if (!m.seen && GetOnlineAdvice() >= m.first && GetOnlineAdvice() <= m.last) {
                    m.seen = true;
                    if (GetOnlineAdvice() == 30) {
                        // The pass advice points its hint arrow the way on, from its next frame.
                        test::TickOnce();
                        // It points left, at the message field's OK its words name.
                        const int arrow = GetTextureByName(u"hintarrow_left");
                        const std::vector<DrawPrimitive> drawn = GetRaster()->GetFramePrimitives();
                        EXPECT_TRUE(arrow > 0 && std::any_of(drawn.begin(), drawn.end(), [arrow](const DrawPrimitive& p) {
                                        return (p.flags & PRIM_TEXTURE) != 0 && p.item == arrow;
                                    }))
                            << "the hint arrow is not drawn";
                    }
                    if (folder != nullptr) {
                        GetRaster()->Invalidate();
                        test::TickOnce();
                        plat::headless::SaveFrameBmp(plat::headless::LastFrame(),
                                                     std::string(folder) + "/advice-" + m.name + "-" +
                                                         std::to_string(size.width) + ".bmp");
                    }
                }
                all = all && m.seen;
            }
            if (all || GetPlayerState(PLAYER_HUMAN)->HasLost() || GetPlayerState(PLAYER_CPU)->HasLost())
                break;
        }
        for (const Moment& m : moments)
            EXPECT_TRUE(m.seen) << m.name;
    });
}

// The first frame of a payment shows the payment prompt alone in the message field (the main phase's prompt gave
// way), the same as the frames after it; the prompt's Cancel gives the spell up for good.
TEST_P(OnlineAdviceFrameTest, ThePaymentPromptHasTheFieldAloneAndItsCancelGivesTheSpellUp)
{
    RunInside([] {
        SetChosenColours(1, 1, 3, 3, 3);
        ResetTable(3);
        plat::SeedRand(7);
        test::OnlineBot bot;
        const auto fieldPixels = [] {
            const RasterRect& field = GetGameDisplay()->GetZoneRectByIndex(15);
            const plat::headless::Frame& frame = plat::headless::LastFrame();
            std::vector<std::uint16_t> pixels;
            for (int y = std::max(field.top, 0); y < std::min(field.bottom, frame.height); ++y)
                for (int x = std::max(field.left, 0); x < std::min(field.right, frame.width); ++x)
                    pixels.push_back(frame.pixels[static_cast<std::size_t>(y * frame.width + x)]);
            return pixels;
        };
        int frame = 0;
        for (; frame < 6000 && !GetPaymentState().paying; ++frame) {
            bot.Step();
            plat::headless::AdvanceTime(17);
            GetRaster()->Invalidate();
            test::TickOnce();
        }
        ASSERT_TRUE(GetPaymentState().paying) << "no payment within " << frame << " frames";
        CardActor* const card = GetHumanCastingCard();
        ASSERT_NE(card, nullptr);
        const std::vector<std::uint16_t> first = fieldPixels();
        ASSERT_FALSE(first.empty());
        GetRaster()->Invalidate();
        test::TickOnce();
        EXPECT_TRUE(fieldPixels() == first) << "the field of the payment's first frame differs from the next";

        bot.PressFieldButtonNow(0);
        for (int i = 0; i < 10 && bot.ClickPending(); ++i) {
            bot.Step();
            test::TickOnce();
        }
        for (int i = 0; i < 60; ++i) {
            test::TickOnce();
            ASSERT_FALSE(GetPaymentState().paying) << "paid again " << i << " frames after the cancel";
        }
        EXPECT_EQ(GetHumanCastingCard(), nullptr);
        EXPECT_TRUE(card->IsHeld()) << "back in the hand";
    });
}

} // namespace
