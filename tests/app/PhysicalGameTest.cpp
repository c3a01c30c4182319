// Whole physical games in the real frame loop with the shipped data: the scripted learner against the CPU's
// drivers, for every colour pair with two seeds (many more seeds when TESSEL_PHYSICAL_GAME_SEEDS gives a count).
// Every game ends with the end-of-game box or with both players lost (a game that stands still is reported with
// its place); it keeps the rules' invariants at every frame and leaves no pending card pointer set across a turn;
// the same seed replays the same game. Each case prints its games' table. With TESSEL_SAVE_FRAMES the moments of
// one game are kept at 800x600 and 1024x768.
#include "tests/app/AppFixture.h"
#include "tests/app/ColourSets.h"
#include "tests/app/LearnerWatch.h"
#include "tests/app/ScriptedLearner.h"
#include "tests/app/NamedButtons.h"
#include "tests/app/WakeWatch.h"
#include "tests/rules/RulesGame.h"
#include "tests/cards/DealtCard.h"

#include "cards/Card.h"
#include "cards/CardBehaviour.h"
#include "cards/CardEnums.h"
#include "cards/CardIds.h"
#include "cards/LifeToken.h"
#include "cards/TableReset.h"
#include "engine/core/StringTable.h"
#include "engine/raster/Raster.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/AdviceState.h"
#include "gamestate/Intro.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TableFlowState.h"
#include "gui/Messagebox.h"
#include "gui/WordBalloon.h"
#include "cards/CardActor.h"
#include "gui/GUI_Manager.h"
#include "cards/CardListDialog.h"
#include "rules/BoardQueries.h"
#include "lessons/CpuPhysicalTurn.h"
#include "lessons/HandSprite.h"
#include "gui/Sprite.h"
#include "lessons/UntapDrawPrompts.h"
#include "rules/Decks.h"
#include "rules/ManaPool.h"
#include "rules/PendingCards.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"
#include "gui/DialogManager.h"
#include "rules/TableSelection.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int MAX_FRAMES = 60000;

// A learner who reads 10-20 s before each act takes some four times the frames to play a game to its end.
int MaxFrames(test::LearnerPolicy policy)
{
    return policy == test::LearnerPolicy::Hesitates ? 4 * MAX_FRAMES : MAX_FRAMES;
}
// A game in which nothing moves for this many frames stands still.
constexpr int STILL_FRAMES = 600;
// A box answered more often than this in one turn keeps coming back: the game goes round in a loop.
constexpr int LOOP_ANSWERS = 12;
// A turn that lasts longer than this goes nowhere, even while something on the table moves.
constexpr int TURN_FRAMES = 8000;

struct GameResult {
    test::LearnerPolicy policy = test::LearnerPolicy::Sensible;
    int mode = 0;
    int colours[2] = {0, 0};
    unsigned seed = 0;
    int frames = 0;
    int humanTurns = 0;
    int cpuTurns = 0;
    // "human", "cpu", "both lost", "still" or "loop".
    std::string end;
    // How the loser lost: "damage" or "decking".
    std::string how;
    std::string stillAt;
    std::map<int, int> boxes;
    std::vector<int> trace;
    std::vector<std::string> faults;
    int misclicks = 0;
    int permanentsClicked = 0;
    // The draw-step prompt's text by the learner's turn number, when the CPU began.
    std::map<int, std::u16string> drawPrompts;
};

struct GameCase {
    int mode;
    int first;
    int second;
};

class PhysicalGameTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        UseShippedData({"level01_u.cfg", "level02_u.cfg"});
        plat::headless::SetScreenMetrics({800, 600, 800, 600});
    }
};

class PhysicalGamePairTest : public PhysicalGameTest, public testing::WithParamInterface<GameCase> {};

using test::Tick;

std::string StillAt()
{
    const Actor* const human = GetHumanPlayerActor();
    const Actor* const cpu = GetCpuPlayerActor();
    char text[200];
    std::snprintf(text, sizeof text,
                  "%s turn %d, learner step %d, CPU step %d, box %d answered %d, balloon %d, drawn card in flight %d",
                  s_HumanTurn ? "learner's" : "CPU's", s_HumanTurnCount, human != nullptr ? human->GetState() : -1,
                  cpu != nullptr ? cpu->GetState() : -1, IsLessonBoxShowing() ? GetLessonBox()->GetKindNumber() : -1,
                  IsLessonBoxShowing() ? GetLessonBox()->GetAnswer() : -9, GetCpuTurnBalloon() != nullptr ? GetCpuTurnBalloon()->GetKindNumber() : -1,
                  GetTableFlow().cardDrawnByHand != nullptr ? 1 : 0);
    const SpellStack& stack = GetSpellStack();
    char more[200];
    std::snprintf(more, sizeof more,
                  "; stack %d window %d buttons %d mode %d state %d prompt %d/%d countdown %d active %d paused %d/%d; "
                  "dialogs shown %d/%d queued %d/%d",
                  stack.GetCount(), stack.IsWindowUp(),
                  stack.GetWindow() != nullptr ? stack.GetWindow()->GetButtonCount() : -1, stack.GetPromptMode(), stack.m_State, stack.m_PromptState, stack.m_PromptCode, stack.m_Countdown,
                  stack.IsActive(), stack.m_ResolutionPaused, stack.m_PausedWord, IsPriorityDialogShown(),
                  IsNormalDialogShown(), HasPriorityDialogQueued(), HasNormalDialogQueued());
    std::string token;
    if (const LifeToken* const t = GetLifeToken(PLAYER_HUMAN); t != nullptr && t->actor != nullptr)
        token = "; token state " + std::to_string(t->actor->GetState()) + " at " +
                std::to_string(GetLifeAtTokenRect(PLAYER_HUMAN, t->rect)) + " life " +
                std::to_string(GetPlayerState(PLAYER_HUMAN)->GetLife()) + " box " + std::to_string(t->IsBoxShown()) +
                (t->box != nullptr ? " kept" : "") + " drag " + std::to_string(t->dragState) + " hand " +
                std::to_string(t->handStep);
    const std::string start = std::string("; intro ") + (IsIntroFinished() ? "finished" : "running") + ", first frames " +
                              std::to_string(human != nullptr && (human->m_Flags & ACTOR_FLAG_FIRST_FRAME) != 0) +
                              std::to_string(cpu != nullptr && (cpu->m_Flags & ACTOR_FLAG_FIRST_FRAME) != 0) +
                              ", began " + std::to_string(s_bCpuStarted);
    std::string pending = "; pending " + std::to_string(CountPendingCards(PLAYER_HUMAN)) + ":";
    for (const CardActor* const card : GetCardActors())
        if (card->GetOwner() == PLAYER_HUMAN && IsCardPendingForOwner(card))
            pending += " card " + std::to_string(card->GetId()) + " held " + std::to_string(card->IsHeld()) +
                       " stack " + std::to_string(card->IsOnStack()) + " exit " + std::to_string(card->GetExitMove()) +
                       " tap " + std::to_string(card->GetTapState()) + " at " +
                       std::to_string(static_cast<int>(card->m_Position.x)) + "," +
                       std::to_string(static_cast<int>(card->m_Position.y));
    return std::string(text) + more + token + start + pending;
}

// The moments of a game worth a look, each kept once when TESSEL_SAVE_FRAMES names a folder.
class MomentSaver {
public:
    explicit MomentSaver(const std::string& prefix) : m_Prefix(prefix) {}
    // Before the frame: whether the coming frame should be drawn and kept.
    void Look()
    {
        m_Pending.clear();
        const int kind = IsLessonBoxShowing() ? GetLessonBox()->GetKindNumber() : -1;
        const WordBalloon* const balloon = GetCpuTurnBalloon();
        const int balloonKind =
            balloon != nullptr && GetGameDisplay()->IsWindowRegistered(balloon) ? balloon->GetKindNumber() : -1;
        Want(kind == KIND_DRAW_STEP, "drawstep");
        Want(kind == 45, "firstland");
        Want(kind == 21, "creatureadvice");
        Want(kind == 4, "maincombat");
        Want(kind == 8, "payment");
        Want(balloonKind == 58 && CountBlockingCreatures(), "blocked");
        Want(kind == 24 && CountBlockingCreatures(), "blocking");
        Want(kind == 30 || kind == 31, "damage");
        Want(kind == 18, "endofgame");
        if (!m_Pending.empty())
            GetRaster()->Invalidate();
    }
    void Keep()
    {
        const char* const folder = std::getenv("TESSEL_SAVE_FRAMES");
        if (folder == nullptr || m_Pending.empty())
            return;
        plat::headless::SaveFrameBmp(plat::headless::LastFrame(), std::string(folder) + "/" + m_Prefix + m_Pending +
                                                                        ".bmp");
    }

private:
    static bool CountBlockingCreatures()
    {
        for (const CardActor* const card : GetCardActors())
            if (card->GetBlockedAttacker() != nullptr)
                return true;
        return false;
    }
    void Want(bool now, const char* name)
    {
        if (std::getenv("TESSEL_SAVE_FRAMES") == nullptr || !now || !m_Pending.empty())
            return;
        // A box is kept some frames after it came up, once its text is laid out and drawn.
        int& seen = m_Seen[name];
        if (++seen == 5)
            m_Pending = name;
    }
    std::string m_Prefix;
    std::string m_Pending;
    std::map<std::string, int> m_Seen;
};

// The frame a game stood still or looped at, named after its policy, mode, colours, seed and the learner's turn.
void SaveStillFrame(GameResult& r)
{
    Tick(true);
    test::SaveFrame(plat::headless::LastFrame(), std::string("physical-") + r.end + "-" + test::PolicyName(r.policy) +
                                                     "-" + std::to_string(r.mode) + "-" + std::to_string(r.colours[0]) +
                                                     std::to_string(r.colours[1]) + "-" + std::to_string(r.seed) +
                                                     "-turn" + std::to_string(s_HumanTurnCount));
}

// The box kind answered more than LOOP_ANSWERS times since the turn began, if any.
std::optional<int> LoopingKind(const std::map<int, int>& answered, const std::map<int, int>& atTurnStart)
{
    for (const auto& [kind, count] : answered) {
        const auto before = atTurnStart.find(kind);
        if (count - (before != atTurnStart.end() ? before->second : 0) > LOOP_ANSWERS)
            return kind;
    }
    return std::nullopt;
}

// What the learners of the policy games did with the cards of the lesson's decks, by mode: each card the deals
// put in a deck of either side, those the learner cast or put onto the table, and the cards whose ability it
// started.
struct CardCoverage {
    std::map<int, std::string> dealt;
    std::set<int> played;
    std::set<int> withAbility;
    std::set<int> used;
};

// Set while the policy games play.
bool s_NoteCoverage = false;

std::map<int, CardCoverage>& Coverage()
{
    static std::map<int, CardCoverage> coverage;
    return coverage;
}

std::string CardName(int id)
{
    std::string name;
    for (const char16_t* c = g_CardDefs[static_cast<std::size_t>(id)].GetNameField(); c != nullptr && *c != 0; ++c)
        name += static_cast<char>(*c < 128 ? *c : '?');
    return name;
}

// The cards the test put on the table in this game: they were not played.
std::set<const CardActor*>& Stocked()
{
    static std::set<const CardActor*> stocked;
    return stocked;
}

// How many of them the test put on the CPU's table.
std::size_t& StockedForCpu()
{
    static std::size_t count = 0;
    return count;
}

// The decks of both sides: the learner may hold any card of the lesson.
void NoteDeck(int mode)
{
    if (!s_NoteCoverage)
        return;
    CardCoverage& coverage = Coverage()[mode];
    for (const int side : {PLAYER_HUMAN, PLAYER_CPU}) {
        for (const int id : GetDeckList(side)) {
            if (id <= 0)
                continue;
            coverage.dealt[id] = CardName(id);
            const CARD& card = g_CardDefs[static_cast<std::size_t>(id)];
            if (card.HasActivatedAbility() && card.GetCardType() != CT_LAND)
                coverage.withAbility.insert(id);
        }
    }
}

void NotePlays(int mode)
{
    if (!s_NoteCoverage)
        return;
    CardCoverage& coverage = Coverage()[mode];
    for (const CardActor* const card : GetCardActors()) {
        if (card->GetOwner() != PLAYER_HUMAN || card->IsInLibrary())
            continue;
        // A mana ability is never started: its card lies tapped with its mana given.
        if (!card->IsLand() && card->IsTappedManaSource())
            coverage.used.insert(card->GetId());
        if (!Stocked().contains(card) &&
            (card->IsOnStack() || (!card->IsHeld() && card->IsNotLeaving() && card->GetTapState() != TAP_OFF_TABLE)))
            coverage.played.insert(card->GetId());
    }
    if (const CardActor* const source = GetTableSelection().pendingAbility; source != nullptr &&
                                                                            source->GetOwner() == PLAYER_HUMAN)
        coverage.used.insert(source->GetId());
    // An ability without a payment goes onto the stack in the frame it is started.
    SpellStack& stack = GetSpellStack();
    for (int i = 0; i < stack.GetCount(); ++i)
        if (const StackEntry* const entry = stack.GetEntry(i);
            entry != nullptr && entry->isAbility && entry->card != nullptr && entry->card->GetOwner() == PLAYER_HUMAN)
            coverage.used.insert(entry->card->GetId());
}

bool HasOwnAbility(const CARD& card)
{
    return card.HasActivatedAbility() && card.GetCardType() != CT_LAND &&
           card.GetAbility()->effect.effectType != EFFECT_CHOOSEMANA;
}

// A card put on the table by the test (the learner's unless told), settled there since its owner's last turn.
CardActor* PutOnTable(int id, int owner = PLAYER_HUMAN)
{
    CardActor* const card = test::DealCard(id, owner, false);
    if (card == nullptr)
        return nullptr;
    card->m_Position.z = CARD_START_DEPTH;
    Stocked().insert(card);
    StockedForCpu() += owner == PLAYER_CPU;
    return card;
}

// The learners who cast everything, every instant or every ability: the deals seldom bring a card, or bring it
// when the learner cannot pay for it, so at the start of its main phase the learner finds cards of the lesson's
// decks not yet played (or whose ability was not yet used) in its hand, a permanent with an ability not yet used
// on its table, and lands beside its own that pay for them.
void StockHand(test::LearnerPolicy policy, int mode, int first, int second)
{
    // Only cards its own two colours pay for: the table lays out a column of lands for each kind, and a learner
    // never has more than its deck's two; the games of the other pairs stock the other cards.
    const auto payable = [first, second](const CARD& card) {
        const ManaCost& cost = card.m_Cost;
        const int colours[5] = {cost.white, cost.blue, cost.black, cost.red, cost.green};
        for (int colour = 0; colour < 5; ++colour)
            if (colours[colour] > 0 && colour != first && colour != second)
                return false;
        return true;
    };
    constexpr int STOCK_PER_TURN = 4;
    const CardCoverage& coverage = Coverage()[mode];
    std::set<std::string> playedNames;
    for (const int id : coverage.played)
        playedNames.insert(CardName(id));
    std::vector<int> wanted;
    // X spells first, then the rest.
    for (const bool xFirst : {true, false}) {
        for (const auto& [id, name] : coverage.dealt) {
            const CARD& card = g_CardDefs[static_cast<std::size_t>(id)];
            const bool played = playedNames.contains(name);
            bool fits = false;
            if (policy == test::LearnerPolicy::CastsXSpells)
                fits = !played && card.GetCardType() != CT_INSTANT && (!xFirst || card.IsXSpell());
            else if (policy == test::LearnerPolicy::CastsInstants)
                fits = xFirst && !played && card.GetCardType() == CT_INSTANT;
            else if (policy == test::LearnerPolicy::UsesAbilities)
                fits = xFirst && HasOwnAbility(card) && !coverage.used.contains(id);
            if (fits && !card.IsLand() && payable(card) && std::find(wanted.begin(), wanted.end(), id) == wanted.end() &&
                static_cast<int>(wanted.size()) < STOCK_PER_TURN)
                wanted.push_back(id);
        }
    }
    if (wanted.empty())
        return;
    // An instant aimed at an artifact or an enchantment finds an artifact of the lesson's decks on the opponent's
    // table when neither side has one there: the CPU seldom puts one down.
    constexpr int NONCREATURE_PERMANENTS = TT_ARTIFACT | TT_ENCHANTMENT;
    bool aimsAtPermanent = false;
    for (const int id : wanted) {
        const CARD& def = g_CardDefs[static_cast<std::size_t>(id)];
        aimsAtPermanent = aimsAtPermanent || (def.GetCardType() == CT_INSTANT && def.GetSpellEffect()->needsTarget &&
                                              (def.GetSpellTarget()->type & NONCREATURE_PERMANENTS) != 0 &&
                                              (def.GetSpellTarget()->type & TT_CREATURE) == 0);
    }
    const auto onTable = [](const CardActor* card) {
        return !card->IsHeld() && !card->IsInLibrary() && !card->IsOnStack() && card->IsNotLeaving() &&
               card->GetTapState() != TAP_OFF_TABLE;
    };
    bool targetOnTable = false;
    for (const CardActor* const card : GetCardActors())
        targetOnTable = targetOnTable || (onTable(card) && (card->GetCardType() == CT_ARTIFACT ||
                                                            card->GetCardType() == CT_ENCHANT));
    if (aimsAtPermanent && !targetOnTable) {
        for (const auto& [id, name] : coverage.dealt) {
            if (g_CardDefs[static_cast<std::size_t>(id)].GetCardType() == CT_ARTIFACT) {
                PutOnTable(id, PLAYER_CPU);
                break;
            }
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
        const CARD& def = g_CardDefs[static_cast<std::size_t>(id)];
        const bool onTable = policy == test::LearnerPolicy::UsesAbilities && def.GetCardType() != CT_INSTANT &&
                             def.GetCardType() != CT_SORCERY && def.GetSpellEffect()->effectType != EFFECT_ENCHANT;
        if (onTable) {
            if (PutOnTable(id) != nullptr)
                owed.Add(def.GetAbility()->cost);
        } else if (next < hand.size()) {
            hand[next++]->SetCard(&def);
            owed.Add(def.m_Cost);
            if (def.IsXSpell())
                owed.generic += 2;
        }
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
    for (int colour = 0; colour < 5; ++colour)
        for (; have[colour] < colours[colour]; ++have[colour], ++total)
            PutOnTable(LANDS[colour]);
    for (; total < owed.Total(); ++total)
        PutOnTable(LANDS[first]);
    UpdateHumanAvailableMana();
}

bool StocksHand(test::LearnerPolicy policy)
{
    return s_NoteCoverage && (policy == test::LearnerPolicy::CastsXSpells ||
                              policy == test::LearnerPolicy::CastsInstants ||
                              policy == test::LearnerPolicy::UsesAbilities);
}

void PrintCoverage()
{
    for (const auto& [mode, coverage] : Coverage()) {
        // By name: a land's pictures are cards of their own.
        std::map<std::string, bool> played;
        for (const auto& [id, name] : coverage.dealt)
            played[name] = played[name] || coverage.played.count(id) != 0;
        std::map<std::string, bool> used;
        for (const int id : coverage.withAbility)
            used[CardName(id)] = used[CardName(id)] || coverage.used.count(id) != 0;
        const auto list = [](const std::map<std::string, bool>& names, bool wanted) {
            std::string text;
            for (const auto& [name, yes] : names)
                if (yes == wanted)
                    text += " " + name;
            return text;
        };
        std::printf("\nmode %d: %zu cards of the lesson's decks, by name\n  played:%s\n  never played:%s\n"
                    "  abilities used:%s\n  abilities never used:%s\n",
                    mode, played.size(), list(played, true).c_str(), list(played, false).c_str(),
                    list(used, true).c_str(), list(used, false).c_str());
    }
}

// When set, each frame's sum of its pixels is added to it.
std::vector<std::uint64_t>* s_FrameSums = nullptr;

// With a turn bound the game is played until it ends or that many turns have begun ("turns"), as is a long game that
// reaches the frame limit with its turns going on. With a watch, the watch looks at every frame.
GameResult PlayGame(int mode, int first, int second, unsigned seed, MomentSaver* saver = nullptr,
                    test::LearnerPolicy policy = test::LearnerPolicy::Sensible, int turnBound = 0,
                    test::LearnerWatch* watch = nullptr)
{
    GameResult result;
    result.mode = mode;
    result.colours[0] = first;
    result.colours[1] = second;
    result.seed = seed;
    result.policy = policy;
    Tick();
    std::vector<int> others;
    for (int colour = 0; colour < 5; ++colour)
        if (colour != first && colour != second)
            others.push_back(colour);
    SetChosenColours(first, second, others[0], others[1], others[2]);
    plat::SeedRand(seed);
    ResetTable(mode);
    test::ScriptedLearner learner(policy, seed);
    test::NamedButtonWatch buttons;
    std::map<int, int> answeredAtTurnStart;
    std::tuple<int, int, int, int, bool, int, int, int, int> last{};
    int still = 0;
    int turnStart = 0;
    bool wasHumanTurn = false;
    bool begun = false;
    int stockedTurn = -1;
    Stocked().clear();
    StockedForCpu() = 0;
    test::WakeWatch wake([&] { return StillAt(); });
    for (int frame = 0; frame < MaxFrames(policy); ++frame) {
        learner.Step();
        if (saver != nullptr)
            saver->Look();
        wake.Tick();
        buttons.Look();
        if (watch != nullptr)
            watch->Look();
        if (saver != nullptr)
            saver->Keep();
        result.frames = frame + 1;
        if (s_FrameSums != nullptr) {
            std::uint64_t sum = 14695981039346656037ull;
            for (const std::uint16_t pixel : plat::headless::LastFrame().pixels)
                sum = (sum ^ pixel) * 1099511628211ull;
            s_FrameSums->push_back(sum);
        }
        const Actor* const human = GetHumanPlayerActor();
        const Actor* const cpu = GetCpuPlayerActor();
        if (human == nullptr || cpu == nullptr)
            continue;
        const std::string where = "frame " + std::to_string(frame);
        if ((s_HumanTurn || s_CpuTurn) && !begun)
            NoteDeck(mode);
        if (s_HumanTurn || s_CpuTurn)
            begun = true;
        NotePlays(mode);
        if (StocksHand(policy) && s_HumanTurn && s_HumanTurnCount != stockedTurn && human->GetState() == 5 &&
            learner.Idle() && GetTableFlow().castingCard == nullptr && GetTableFlow().cardDrawnByHand == nullptr &&
            GetTableSelection().pendingSpell == nullptr && GetCardBeingPaid() == nullptr &&
            GetUnaffordableCard() == nullptr && GetMistimedCard() == nullptr) {
            stockedTurn = s_HumanTurnCount;
            StockHand(policy, mode, first, second);
        }
        if (begun) {
            std::vector<std::string> faults;
            rulesgame::CheckTable(where.c_str(), faults);
            // The physical lesson has one place more: a card put down for its payment is off the table and the
            // stack until it is paid.
            const CardActor* const paid = GetTableSelection().pendingSpell != nullptr
                                              ? GetTableSelection().pendingSpell
                                              : GetTableFlow().castingCard;
            const std::string inPayment =
                paid != nullptr ? where + ": card " + std::to_string(paid->GetId()) + " in 0 places" : "";
            // So has the land the CPU's search found, between its hand and the table while the hand sets it down.
            const CardActor* const searched = GetSpellStack().m_ResolvingTargetCard;
            const std::string inSearch =
                searched != nullptr ? where + ": card " + std::to_string(searched->GetId()) + " in 0 places" : "";
            // And a refused card parked where it was dropped, until the learner takes it back into the hand.
            std::vector<std::string> parked;
            for (const CardActor* const card : {GetUnaffordableCard(), GetCardBeingPaid(), GetMistimedCard()})
                if (card != nullptr)
                    parked.push_back(where + ": card " + std::to_string(card->GetId()) + " in 0 places");
            // And the lands and permanents the test put on the table.
            const std::size_t stockedCpu = StockedForCpu();
            const std::string stocked = where + ": player 0 has " +
                                        std::to_string(DECK_SIZE + Stocked().size() - stockedCpu) + " cards";
            const std::string stockedForCpu = where + ": player 1 has " + std::to_string(DECK_SIZE + stockedCpu) +
                                              " cards";
            for (std::string& fault : faults)
                if (fault != inPayment && fault != inSearch &&
                    (Stocked().empty() || (fault != stocked && fault != stockedForCpu)) &&
                    std::find(parked.begin(), parked.end(), fault) == parked.end())
                    result.faults.push_back(std::move(fault));
        }
        // A learner's pause is the learner's time, not the game's.
        if (learner.Hesitating())
            ++turnStart;
        if (s_HumanTurn != wasHumanTurn) {
            turnStart = frame;
            (s_HumanTurn ? result.humanTurns : result.cpuTurns) += 1;
            answeredAtTurnStart = learner.Answered();
            // The pending cards belong to one turn.
            if (GetTableFlow().cardDrawnByHand != nullptr || GetCardBeingPaid() != nullptr ||
                GetUnaffordableCard() != nullptr || GetMistimedCard() != nullptr)
                result.faults.push_back(where + ": a pending card across the turn");
        }
        wasHumanTurn = s_HumanTurn;
        if (turnBound > 0 && result.humanTurns + result.cpuTurns > turnBound) {
            result.end = "turns";
            break;
        }
        // The player who begins skips the first turn's draw; a card a resolving spell or ability draws is no
        // turn's draw.
        if (s_bCpuStarted == 0 && s_HumanTurn && s_HumanTurnCount == 1 && GetTableFlow().cardDrawnByHand != nullptr &&
            GetSpellStack().GetCount() == 0)
            result.faults.push_back(where + ": the learner began and draws on the first turn");
        if (s_bCpuStarted == 1 && s_HumanTurn && IsLessonBoxShowing() &&
            GetLessonBox()->GetKindNumber() == KIND_DRAW_STEP && result.drawPrompts.count(s_HumanTurnCount) == 0)
            result.drawPrompts[s_HumanTurnCount] = test::BoxWords(*GetLessonBox());
        const PlayerState& h = *GetPlayerState(PLAYER_HUMAN);
        const PlayerState& c = *GetPlayerState(PLAYER_CPU);
        if (h.HasLost() && c.HasLost()) {
            result.end = "both lost";
            break;
        }
        if (IsLessonBoxShowing() && GetLessonBox()->GetKindNumber() == 18) {
            result.end = h.HasLost() ? "cpu" : "human";
            const PlayerState& loser = h.HasLost() ? h : c;
            result.how = loser.GetLife() <= 0 ? "damage" : "decking";
            for (int i = 0; i < 30; ++i) {
                if (saver != nullptr)
                    saver->Look();
                Tick();
                if (saver != nullptr)
                    saver->Keep();
            }
            break;
        }
        if (!result.faults.empty())
            break;
        if (const std::optional<int> kind = LoopingKind(learner.Answered(), answeredAtTurnStart)) {
            result.end = "loop";
            result.stillAt = "box " + std::to_string(*kind) + " answered over " + std::to_string(LOOP_ANSWERS) +
                             " times in one turn; " + StillAt();
            SaveStillFrame(result);
            break;
        }
        if (frame - turnStart > TURN_FRAMES) {
            result.end = "still";
            result.stillAt = "a turn of over " + std::to_string(TURN_FRAMES) + " frames; " + StillAt();
            SaveStillFrame(result);
            break;
        }
        // The CPU's hand moving over the table is the game moving: after a spell that draws, its hands deal,
        // bury, put down a land, show the lands tapped and carry the next spell, which takes over ten seconds.
        const Sprite& hand = GetHandSprite();
        const std::tuple<int, int, int, int, bool, int, int, int, int> now{
            human->GetState(), cpu->GetState(), h.GetLife(), c.GetLife(), s_HumanTurn,
            IsLessonBoxShowing() ? GetLessonBox()->GetKindNumber() : -1, learner.Draws() + learner.Burials(),
            hand.GetX(), hand.GetY()};
        if (now != last) {
            result.trace.push_back(human->GetState() * 100 + cpu->GetState());
            last = now;
            still = 0;
        } else if (!learner.Hesitating() && ++still >= STILL_FRAMES) {
            result.end = "still";
            result.stillAt = StillAt();
            SaveStillFrame(result);
            break;
        }
    }
    if (result.end.empty()) {
        // No turn lasted past TURN_FRAMES: a game at the frame limit with no fault is a long one whose turns go on.
        result.end = result.faults.empty() ? "turns" : "still";
        result.stillAt = StillAt() + (result.faults.empty() ? " (frame limit)" : " (" + result.faults.front() + ")");
    }
    for (const std::string& fault : buttons.Faults())
        result.faults.push_back("a text names a button that is not there: " + fault);
    for (const std::string& missed : wake.Missed())
        result.faults.push_back("the window would have stood still until the mouse moved: " + missed);
    if (wake.Late() > 0)
        std::printf("%d frames came later than the timer that would have woken the window\n", wake.Late());
    if (learner.HastyPressesMissed() > 0)
        result.faults.push_back("presses low on a hand card, made before the hand rose, took nothing: " +
                                std::to_string(learner.HastyPressesMissed()) + " of " +
                                std::to_string(learner.HastyPresses()));
    result.boxes = learner.Answered();
    result.misclicks = learner.Misclicks();
    result.permanentsClicked = learner.PermanentsClicked();
    std::printf("game %s mode %d colours %d/%d seed %u, %s began: %s%s%s, %d frames, %d turns, lands %d, creatures %d, "
                "attackers %d, blockers %d, discards %d, burials %d, instants %d, abilities %d, dropped astray %d, "
                "opponent's cards clicked %d, quit warnings %d%s%s\n",
                test::PolicyName(policy), mode, first, second, seed, s_bCpuStarted == 1 ? "CPU" : "learner", result.end.c_str(), result.how.empty() ? "" : " by ", result.how.c_str(),
                result.frames, result.humanTurns + result.cpuTurns, learner.LandsPlayed(), learner.SpellsPlayed(),
                learner.AttackersDeclared(), learner.BlockersDeclared(), learner.Discards(), learner.Burials(),
                learner.InstantsCast(), learner.AbilitiesUsed(), learner.CardsDroppedAstray(),
                learner.OpponentCardsClicked(), learner.QuitWarningsOpened(), result.stillAt.empty() ? "" : " at ", result.stillAt.c_str());
    ResetTable(0);
    Tick();
    return result;
}

void PrintTable(const std::vector<GameResult>& results)
{
    int humanWins = 0;
    int cpuWins = 0;
    int bothLost = 0;
    int still = 0;
    long frames = 0;
    int turns = 0;
    const GameResult* longest = nullptr;
    std::map<int, int> boxes;
    for (const GameResult& r : results) {
        humanWins += r.end == "human";
        cpuWins += r.end == "cpu";
        bothLost += r.end == "both lost";
        still += r.end == "still";
        frames += r.frames;
        turns += r.humanTurns + r.cpuTurns;
        if (longest == nullptr || r.frames > longest->frames)
            longest = &r;
        for (const auto& [kind, count] : r.boxes)
            boxes[kind] += count;
    }
    std::printf("games %zu, turns %d, frames %ld, learner won %d, CPU won %d, both lost %d, stood still %d\n",
                results.size(), turns, frames, humanWins, cpuWins, bothLost, still);
    if (longest != nullptr)
        std::printf("longest: mode %d colours %d/%d seed %u, %d frames, %d turns\n", longest->mode,
                    longest->colours[0], longest->colours[1], longest->seed, longest->frames,
                    longest->humanTurns + longest->cpuTurns);
    std::printf("answered by kind (-1 balloon, -2 card dialog):");
    for (const auto& [kind, count] : boxes)
        std::printf(" %d:%d", kind, count);
    std::printf("\n");
}

unsigned SeedCount()
{
    if (const char* const text = std::getenv("TESSEL_PHYSICAL_GAME_SEEDS")) {
        const long count = std::strtol(text, nullptr, 10);
        if (count > 0)
            return static_cast<unsigned>(count);
    }
    return 2;
}

std::u16string Text(const char16_t* key)
{
    const char16_t* const text = GetString(key);
    return text != nullptr ? text : u"";
}

void ExpectEnded(const GameResult& r)
{
    EXPECT_GE(r.humanTurns + r.cpuTurns, 1) << "the game gets past the deal into its turns";
    EXPECT_NE(r.end, "still") << r.stillAt;
    EXPECT_NE(r.end, "loop") << r.stillAt;
    // A game at the frame limit is a fault only where it stood still; one whose turns went on ends as "turns".
    EXPECT_TRUE(r.faults.empty()) << r.faults.front();
    // Mode 1 after a CPU start: turns 1-2 the first text, 3-4 the second, then the plain draw-phase text.
    if (r.mode == 1) {
        for (const auto& [turn, text] : r.drawPrompts) {
            const char16_t* const key = turn <= 2   ? u"PHYSDLG_BASIC_DrawStep1"
                                        : turn <= 4 ? u"PHYSDLG_BASIC_DrawStep2"
                                                    : u"PHYSDLG_DrawPhase";
            EXPECT_EQ(text, Text(key)) << "turn " << turn;
        }
    }
}

TEST_P(PhysicalGamePairTest, EveryGameEnds)
{
    const GameCase c = GetParam();
    std::vector<GameResult> results;
    const unsigned seeds = SeedCount();
    RunInside([&results, seeds, c] {
        for (unsigned seed = 1; seed <= seeds; ++seed) {
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << " colours " << c.first << "/" << c.second
                                            << " seed " << seed);
            GameResult r = PlayGame(c.mode, c.first, c.second, seed);
            ExpectEnded(r);
            results.push_back(std::move(r));
        }
    });
    PrintTable(results);
}

std::vector<GameCase> AllPairs()
{
    std::vector<GameCase> cases;
    for (const int mode : {1, 2})
        for (int first = 0; first < 5; ++first)
            for (int second = first + 1; second < 5; ++second)
                cases.push_back({mode, first, second});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryPair, PhysicalGamePairTest, testing::ValuesIn(AllPairs()),
                         [](const testing::TestParamInfo<GameCase>& info) {
                             return "Mode" + std::to_string(info.param.mode) + "Colours" +
                                    std::to_string(info.param.first) + std::to_string(info.param.second);
                         });

TEST_F(PhysicalGameTest, TheSameSeedReplaysTheSameGame)
{
    RunInside([] {
        const GameResult first = PlayGame(1, 0, 3, 2);
        const GameResult again = PlayGame(1, 0, 3, 2);
        ExpectEnded(first);
        EXPECT_EQ(again.trace, first.trace);
        EXPECT_EQ(again.frames, first.frames);
        EXPECT_EQ(again.end, first.end);
    });
}

// The raster's shortcuts (stretches kept as pixels, tiles laid row by row) draw every frame of a game's first
// turns as drawing each primitive afresh does.
TEST_F(PhysicalGameTest, AGameDrawsTheSameWithoutTheRastersShortcuts)
{
    struct Restore {
        ~Restore()
        {
            Raster::UseShortcuts(true);
            s_FrameSums = nullptr;
        }
    } restore;
    std::vector<std::uint64_t> sums[2];
    std::uint64_t drawnInPart = 0;
    for (const bool shortcuts : {true, false}) {
        plat::headless::SetTime(0);
        Raster::UseShortcuts(shortcuts);
        s_FrameSums = &sums[shortcuts ? 0 : 1];
        const std::uint64_t before = GetRaster()->GetFramesDrawnInPart();
        RunInside([] { PlayGame(1, 0, 3, 2, nullptr, test::LearnerPolicy::Sensible, 2); });
        drawnInPart += GetRaster()->GetFramesDrawnInPart() - before;
    }
    // The game's moving cards and changing counters are drawn where they change, and checked against it.
    EXPECT_GT(drawnInPart, sums[0].size() / 10);
    std::printf("frames drawn in part: %llu of %zu\n", static_cast<unsigned long long>(drawnInPart), sums[0].size());
    // A game's first fifty or so frames differ with what the process ran before it, shortcuts or not; from the
    // settled deal on, every frame must be the same.
    constexpr std::size_t OPENING = 60;
    ASSERT_GT(sums[0].size(), OPENING);
    ASSERT_EQ(sums[0].size(), sums[1].size());
    const auto differ = std::mismatch(sums[0].begin() + OPENING, sums[0].end(), sums[1].begin() + OPENING);
    EXPECT_EQ(differ.first, sums[0].end()) << "frames first differ at " << (differ.first - sums[0].begin()) << " of "
                                           << sums[0].size();
}

// Learners who decline the basic lesson's suggestions: one who plays its lands but answers "You can cast X now"
// with OK, one who keeps its lands in hand and answers "Play a land" with OK. Each still reaches the main-phase box
// with End Turn, so its turns end and its game ends.
TEST_F(PhysicalGameTest, ALearnerWhoDeclinesTheSuggestionsStillEndsItsTurns)
{
    RunInside([] {
        for (const test::LearnerPolicy policy : {test::LearnerPolicy::NeverCasts, test::LearnerPolicy::PlaysNothing}) {
            SCOPED_TRACE(testing::Message() << "policy " << static_cast<int>(policy));
            MomentSaver saver("physical-declines-" + std::to_string(static_cast<int>(policy)) + "-");
            const GameResult r = PlayGame(1, 1, 2, 1, &saver, policy);
            ExpectEnded(r);
            EXPECT_GE(r.humanTurns, 3);
        }
    });
}

// The learner who clicks its own creatures in the advanced lesson starts a creature's paid ability in its fifth
// turn: it taps the land the ability's payment box asks for, and its turns go on.
TEST_F(PhysicalGameTest, ALearnerWhoStartsAPaidAbilityPaysForItAndPlaysOn)
{
    RunInside([] {
        const GameResult r = PlayGame(2, 1, 2, 2, nullptr, test::LearnerPolicy::ClicksOwnPermanents, 10);
        EXPECT_TRUE(r.end == "turns" || r.end == "human" || r.end == "cpu") << r.end << " " << r.stillAt;
        EXPECT_GE(r.boxes.count(9) != 0 ? r.boxes.at(9) : 0, 1) << "the ability's payment box was answered";
    });
}

// Whole games of learners of every kind in both modes: each game ends, or its turns go on changing, with no box
// coming back in a loop. The test prints its games' table of policies and modes with the boxes by kind.
test::PolicyTable& PhysicalPolicyTable()
{
    static test::PolicyTable table;
    return table;
}

test::WatchTable& PhysicalWatchTable()
{
    static test::WatchTable table;
    return table;
}

class PolicyTablePrinter : public testing::Environment {
public:
    void TearDown() override
    {
        PhysicalPolicyTable().Print("physical policy games", "boxes answered by kind");
        PhysicalWatchTable().Print("physical policy games under the watch");
        PrintCoverage();
    }
};

const testing::Environment* const s_PolicyTablePrinter = testing::AddGlobalTestEnvironment(new PolicyTablePrinter);

class PhysicalGamePolicyTest : public PhysicalGameTest, public testing::WithParamInterface<test::PolicyCase> {};

// The colour pairs a policy case plays: in the test command's run one pair, chosen so that over the policies of a
// mode every pair is played; with TESSEL_POLICY_GAME_SEEDS every pair the colour page deals, in either order, since
// the first colour is the deck the lesson's texts name.
std::vector<std::pair<int, int>> PolicyPairs(const test::PolicyCase& c)
{
    if (std::getenv("TESSEL_POLICY_GAME_SEEDS") != nullptr)
        return test::ColourPagePairs();
    std::vector<std::pair<int, int>> pairs;
    for (int first = 0; first < 5; ++first)
        for (int second = first + 1; second < 5; ++second)
            pairs.emplace_back(first, second);
    const std::vector<test::LearnerPolicy> policies = test::PhysicalPolicies();
    const auto index = static_cast<std::size_t>(std::find(policies.begin(), policies.end(), c.policy) - policies.begin());
    return {pairs[(index + 5 * static_cast<std::size_t>(c.mode - 1)) % pairs.size()]};
}

TEST_P(PhysicalGamePolicyTest, TheGameEndsOrItsTurnsGoOn)
{
    const test::PolicyCase c = GetParam();
    std::vector<GameResult> results;
    s_NoteCoverage = true;
    // With TESSEL_POLICY_GAME_SEEDS the pairs in the colour page's second order (the higher colour first) play on a
    // 1024x768 screen: boxes stand elsewhere there, and the watch looks at both sizes.
    const bool sweep = std::getenv("TESSEL_POLICY_GAME_SEEDS") != nullptr;
    for (const int width : {800, 1024}) {
        std::vector<std::pair<int, int>> pairs;
        for (const auto& pair : PolicyPairs(c))
            if ((sweep && pair.first > pair.second) == (width == 1024))
                pairs.push_back(pair);
        if (pairs.empty())
            continue;
        plat::headless::SetScreenMetrics({width, width * 3 / 4, width, width * 3 / 4});
        RunInside([c, &results, &pairs, width] {
            for (const auto& [first, second] : pairs) {
                for (const unsigned seed : test::PolicySeeds()) {
                    SCOPED_TRACE(testing::Message() << "policy " << test::PolicyName(c.policy) << " mode " << c.mode
                                                    << " colours " << first << "/" << second << " seed " << seed
                                                    << " width " << width);
                    const std::string name = std::string(test::PolicyName(c.policy)) + "-" + std::to_string(c.mode) +
                                             "-" + std::to_string(first) + std::to_string(second) + "-" +
                                             std::to_string(seed) + (width == 800 ? "" : "-" + std::to_string(width));
                    test::LearnerWatch watch(c.mode, "physical-" + name);
                    GameResult r =
                        PlayGame(c.mode, first, second, seed, nullptr, c.policy, test::PolicyTurnBound(), &watch);
                    ExpectEnded(r);
                    PhysicalWatchTable().Add(c.policy, c.mode,
                                             "colours " + std::to_string(first) + std::to_string(second) + " seed " +
                                                 std::to_string(seed) + " width " + std::to_string(width),
                                             watch);
                    test::ExpectWatchedClean(watch);
                    test::PolicyTable::Game game;
                    game.end = r.end;
                    game.turns = r.humanTurns + r.cpuTurns;
                    game.shown = r.boxes;
                    PhysicalPolicyTable().Add(c.policy, c.mode, game);
                    results.push_back(std::move(r));
                }
            }
        });
    }
    plat::headless::SetScreenMetrics({800, 600, 800, 600});
    s_NoteCoverage = false;
    PrintTable(results);
}

INSTANTIATE_TEST_SUITE_P(EveryPolicy, PhysicalGamePolicyTest,
                         testing::ValuesIn(test::PolicyCases({1, 2}, test::PhysicalPolicies())),
                         [](const testing::TestParamInfo<test::PolicyCase>& info) {
                             return test::PolicyCaseName(info.param);
                         });

// Two setups whose CPU casts a spell that draws two cards and then another spell in the same main phase: the hands
// that show it all take longer than the stand-still bound, and the games end.
class PhysicalGameLongMainPhaseTest : public PhysicalGameTest, public testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(PhysicalGameLongMainPhaseTest, ACpuMainPhaseOfManyHandMovesEnds)
{
    const auto [first, second] = GetParam();
    RunInside([first, second] { ExpectEnded(PlayGame(1, first, second, 3)); });
}

INSTANTIATE_TEST_SUITE_P(DrawTwoThenCast, PhysicalGameLongMainPhaseTest,
                         testing::Values(std::pair{2, 3}, std::pair{3, 4}),
                         [](const testing::TestParamInfo<std::pair<int, int>>& info) {
                             return "Colours" + std::to_string(info.param.first) + std::to_string(info.param.second);
                         });

// One game at each size; its moments are kept when TESSEL_SAVE_FRAMES names a folder.
class PhysicalGameSizeTest : public PhysicalGameTest, public testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(PhysicalGameSizeTest, AGameEnds)
{
    const auto [width, height] = GetParam();
    plat::headless::SetScreenMetrics({width, height, width, height});
    RunInside([width] {
        MomentSaver saver("physical-game-" + std::to_string(width) + "-");
        ExpectEnded(PlayGame(1, 1, 2, 1, &saver));
    });
}

INSTANTIATE_TEST_SUITE_P(BothSizes, PhysicalGameSizeTest,
                         testing::Values(std::pair{800, 600}, std::pair{1024, 768}),
                         [](const testing::TestParamInfo<std::pair<int, int>>& info) {
                             return "Width" + std::to_string(info.param.first);
                         });

} // namespace
