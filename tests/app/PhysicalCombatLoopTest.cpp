// The CPU's attacks in the physical lesson in the real frame loop with the shipped data at 800x600: the scripted
// learner plays the game and answers every box; the fighters are dealt where a game would have them, and the
// learner's own mouse makes the block a test needs. The frames are saved when TESSEL_SAVE_FRAMES names a folder.
#include "tests/app/AppFixture.h"
#include "tests/app/LearnerWatch.h"
#include "tests/app/MouseGesture.h"
#include "tests/app/ScriptedLearner.h"
#include "tests/cards/DealtCard.h"

#include "cards/Card.h"
#include "cards/CardActor.h"
#include "cards/CardBehaviour.h"
#include "cards/CardIds.h"
#include "cards/CardMarks.h"
#include "cards/CardPicking.h"
#include "cards/CardWindows.h"
#include "cards/TableInput.h"
#include "cards/TableReset.h"
#include "engine/core/FrameWake.h"
#include "engine/core/LanguageManager.h"
#include "engine/core/StringTable.h"
#include "engine/raster/Raster.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/AdviceState.h"
#include "gamestate/PhysicalAdviceState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TableFlowState.h"
#include "gamestate/TurnFlags.h"
#include "gui/CardSpecificDialog.h"
#include "gui/DialogManager.h"
#include "gui/GUI_Manager.h"
#include "gui/Messagebox.h"
#include "gui/WordBalloon.h"
#include "lessons/CpuPhysicalTurn.h"
#include "lessons/HumanTurnSteps.h"
#include "lessons/LessonBox.h"
#include "lessons/OpponentBalloon.h"
#include "lessons/PhysicalTurnAdvice.h"
#include "platform/Platform.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/PendingCards.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using test::PlayUntil;
using test::Tick;
using test::VisiblePoint;

constexpr int KIND_BLOCKS_FIRST_PAGE = 23;
constexpr int KIND_BLOCKS_ASSIGN = 24;
constexpr int KIND_RESULT = 30;
constexpr int KIND_OPPONENT_SPELL = 20;
constexpr int KIND_GANG_BLOCK = 29;
constexpr int KIND_RESULT_WITH_CARD = 31;
constexpr int BALLOON_ANNOUNCE = 56;
constexpr int KIND_COMBAT_DAMAGE = 22;

using PhysicalCombatLoopTest = test::PhysicalTableFixture;

using Frame = plat::headless::Frame;

void KeepFrame(const Frame& frame, const std::string& moment)
{
    if (const char* const folder = std::getenv("TESSEL_SAVE_FRAMES"))
        plat::headless::SaveFrameBmp(frame, std::string(folder) + "/physical-combat-" + moment + ".bmp");
}

// The next frame, drawn whole.
Frame DrawFrame()
{
    Tick(true);
    return plat::headless::LastFrame();
}

void SaveFrame(const std::string& moment)
{
    KeepFrame(DrawFrame(), moment);
}

std::uint16_t PixelAt(const Frame& frame, int x, int y)
{
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height)
        return 0;
    return frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) + static_cast<std::size_t>(x)];
}

// Pixels of the mark's colour just around the card, red for a creature that dies in the fight, yellow for one that
// survives it. The mark's glow pulses: frames are drawn one a tick over its period until one shows it bright, and
// that frame is saved as the moment when one is named.
int MarkPixels(const CardActor& card, bool dead, const std::string& moment = {})
{
    constexpr int BRIGHT_ENOUGH = 40;
    // A tick is 17 ms: the samples cover a whole pulse.
    constexpr int SAMPLES = static_cast<int>(2 * PULSE_STEP_MS / 17) + 2;
    int most = 0;
    for (int sample = 0; sample < SAMPLES && most < BRIGHT_ENOUGH; ++sample) {
        const Frame frame = DrawFrame();
        RasterRect r;
        GetGameDisplay()->GetCardRect(&card, r, false);
        int count = 0;
        for (int y = r.top - 5; y < r.bottom + 5; ++y) {
            for (int x = r.left - 5; x < r.right + 5; ++x) {
                if (x >= r.left + 2 && x < r.right - 2 && y >= r.top + 2 && y < r.bottom - 2)
                    continue;
                const std::uint16_t p = PixelAt(frame, x, y);
                const int red = p >> 11 & 31;
                const int green = (p >> 5 & 63) / 2;
                const int blue = p & 31;
                const bool bright = red >= 16 && blue <= 3;
                count += bright && (dead ? green <= 3 : green >= red - 3) ? 1 : 0;
            }
        }
        most = std::max(most, count);
        if (most >= BRIGHT_ENOUGH && !moment.empty())
            KeepFrame(frame, moment);
    }
    return most;
}

void StartGame(int mode)
{
    Tick();
    SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
    plat::SeedRand(3);
    ResetTable(mode);
}

int CpuStep()
{
    const Actor* const cpu = GetCpuPlayerActor();
    return cpu != nullptr ? cpu->GetState() : -1;
}

// A creature with nothing but its power and toughness: no keyword, ability or landwalk changes the fight.
bool IsPlainCreature(const CARD& card)
{
    if (card.GetCardType() != CT_CREATURE || card.HasActivatedAbility() || card.HasStaticAbility())
        return false;
    const CreatureStats& stats = *card.GetCreatureStats();
    CreatureStats plain;
    plain.power = stats.power;
    plain.toughness = stats.toughness;
    return stats == plain && stats.power > 0;
}

// The plain creatures of the decks (the decks' cards are the ones whose faces the game has loaded).
std::vector<int> DeckCreatures(std::initializer_list<int> owners = {PLAYER_CPU, PLAYER_HUMAN})
{
    std::vector<int> ids;
    for (const int owner : owners) {
        const PlayerState& record = *GetPlayerState(owner);
        for (int i = 0; i < record.m_LibraryCount; ++i) {
            const int id = record.m_Library[static_cast<std::size_t>(i)];
            if (IsPlainCreature(g_CardDefs[static_cast<std::size_t>(id)]))
                ids.push_back(id);
        }
    }
    return ids;
}

const CreatureStats& StatsOf(int id)
{
    return *g_CardDefs[static_cast<std::size_t>(id)].GetCreatureStats();
}

// An attacker and a blocker of the decks whose fight passes the test; false when no pair does.
bool FindFighters(const std::function<bool(const CreatureStats&, const CreatureStats&)>& wanted, int& attacker,
                  int& blocker)
{
    const std::vector<int> ids = DeckCreatures();
    for (const int a : ids) {
        for (const int b : ids) {
            if (wanted(StatsOf(a), StatsOf(b))) {
                attacker = a;
                blocker = b;
                return true;
            }
        }
    }
    return false;
}

// A creature dealt onto the table at the depth its first frame would give it.
CardActor* DealCreature(int id, int owner)
{
    CardActor* const card = test::DealCard(id, owner, false);
    if (card != nullptr)
        card->m_Position.z = CARD_START_DEPTH;
    return card;
}

// A card in the CPU's hand with the basic lands on its table that pay for it: the CPU casts it in this main phase.
CardActor* DealCpuSpellWithLands(int id)
{
    CardActor* const spell = test::DealCard(id, PLAYER_CPU, true);
    if (spell == nullptr)
        return nullptr;
    // Basic lands by colour counter (generic, red, green, blue, black, white).
    constexpr int LAND_OF_COUNTER[6] = {13, 1, 13, 5, 17, 9};
    for (int counter = 0; counter < 6; ++counter)
        for (int i = 0; i < spell->GetCost().At(counter); ++i)
            if (DealCreature(LAND_OF_COUNTER[counter], PLAYER_CPU) == nullptr)
                return nullptr;
    return spell;
}

// The learner drags from the point onto the attacker.
void DragOnto(int fromX, int fromY, const CardActor* attacker)
{
    int toX = 0;
    int toY = 0;
    ASSERT_TRUE(VisiblePoint(attacker, toX, toY));
    test::MouseGesture mouse(6, 6);
    mouse.Drag(fromX, fromY, toX, toY);
    test::Play(mouse);
}

// The learner drags its creature onto the attacker: it blocks it.
void DragToBlock(const CardActor* blocker, const CardActor* attacker)
{
    int fromX = 0;
    int fromY = 0;
    ASSERT_TRUE(VisiblePoint(blocker, fromX, fromY));
    DragOnto(fromX, fromY, attacker);
}

// The CPU's own turn has come to its main phase with the table at rest: a creature dealt now attacks this turn.
bool IsCpuMainPhase()
{
    return s_CpuTurn && CpuStep() == CPU_STEP_MAIN && !s_HumanTurn;
}

RasterRect BoxRect(const GUI_Window& box)
{
    return RasterRect{box.GetLeft(), box.GetTop(), box.GetRight(), box.GetBottom()};
}

RasterRect CardRect(const CardActor& card)
{
    RasterRect r;
    GetGameDisplay()->GetCardRect(&card, r, false);
    return r;
}

bool Overlap(const RasterRect& a, const RasterRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The learner's blocker: the attacker's own card (the two trade), a bigger one that kills it and survives, or a
// smaller one that dies and leaves it alive.
enum class Blocker { Trade, Bigger, Smaller };

struct ResultCase {
    const char* name;
    int mode;
    Blocker blocker;
    int kind;
    // A phrase of the text that tells this outcome.
    const char16_t* phrase;
    bool blockerDies;
    // In a window of the default size rather than a maximised one: the table is laid out smaller.
    bool windowed = false;
    bool trade() const { return blocker == Blocker::Trade; }
};

bool SaysToBury(const Messagebox& box)
{
    return box.GetText().find(u"Drag your destroyed creature") != std::u16string::npos;
}

bool StandsAlive(const CardActor& card)
{
    return card.IsNotLeaving() && !card.IsHeld() && card.GetTapState() != TAP_OFF_TABLE;
}

// A clause of two words or more that the box's words say again inside another of their clauses ("X survives. Your X
// survives: ..."), or empty.
std::string ClauseSaidTwice(const std::u16string& words)
{
    std::vector<std::string> clauses;
    std::string current;
    for (const char16_t c : words + u".") {
        if (std::u16string_view(u".!?:;,\r\n").find(c) == std::u16string_view::npos) {
            current += static_cast<char>(std::tolower(c < 128 ? static_cast<int>(c) : '?'));
            continue;
        }
        const std::size_t first = current.find_first_not_of(' ');
        if (first != std::string::npos && current.find(' ', first) != std::string::npos)
            clauses.push_back(" " + current.substr(first, current.find_last_not_of(' ') - first + 1) + " ");
        current.clear();
    }
    for (std::size_t i = 0; i < clauses.size(); ++i)
        for (std::size_t j = 0; j < clauses.size(); ++j)
            if (i != j && clauses[j].find(clauses[i]) != std::string::npos)
                return clauses[i].substr(1, clauses[i].size() - 2);
    return {};
}

// What a result box shows that the table does not hold, frame by frame: the burial asked while none of the
// learner's creatures waits for it, or not asked while one does; It Survives offered for a dead blocker or withheld
// from a living one; the learner's graveyard hidden while the box sends it there; a clause said twice. A word may lag
// the table by a frame.
class ResultBoxWatch {
public:
    explicit ResultBoxWatch(const CardActor& blocker) : m_Blocker(blocker) {}

    void Look()
    {
        const Messagebox* box = GetShownLessonBox(KIND_RESULT);
        if (box == nullptr)
            box = GetShownLessonBox(KIND_RESULT_WITH_CARD);
        std::string fault;
        if (box != nullptr && box->GetAnswer() < 0) {
            const bool dead = CountPendingCreatures(PLAYER_HUMAN) > 0;
            RasterRect graveyard;
            GetGameDisplay()->GetPlayerGraveyardRect(graveyard, false);
            if (SaysToBury(*box) != dead)
                fault = dead ? "says nothing of the learner's dead" : "asks to bury a creature none of which waits";
            else if (box->GetKindNumber() == KIND_RESULT_WITH_CARD &&
                     (box->GetButtonCount() > 0) != StandsAlive(m_Blocker))
                fault = box->GetButtonCount() > 0 ? "offers It Survives for a dead blocker"
                                                  : "withholds It Survives from a living blocker";
            else if (SaysToBury(*box) && Overlap(BoxRect(*box), graveyard))
                fault = "lies over the graveyard it sends the learner to";
            else if (const std::string twice = ClauseSaidTwice(box->GetText()); !twice.empty())
                fault = "says '" + twice + "' twice";
        }
        m_Lag = fault.empty() ? 0 : m_Lag + 1;
        if (m_Lag > 2 && m_Fault.empty())
            m_Fault = "the result box " + fault + ": '" + plat::ToUtf8(box->GetText()) + "'";
    }
    const std::string& Fault() const { return m_Fault; }

private:
    const CardActor& m_Blocker;
    int m_Lag = 0;
    std::string m_Fault;
};

class CpuAttackResultTest : public PhysicalCombatLoopTest, public ::testing::WithParamInterface<ResultCase> {};

// The CPU attacks and the learner blocks: the result box explains the fight while the dead are still on the table,
// before the bury hand takes the attacker away, and what it asks of the learner (the burial, It Survives) follows
// the table until it closes.
TEST_P(CpuAttackResultTest, TheResultOfAFightIsExplainedAndAsksOnlyWhatTheTableNeeds)
{
    const ResultCase c = GetParam();
    if (c.windowed)
        SetSetting(u"winmax", 0);
    RunInside([c] {
        StartGame(c.mode);
        test::ScriptedLearner learner(test::LearnerPolicy::PlaysNothing);
        ASSERT_TRUE(PlayUntil(learner, [&] { return IsCpuMainPhase() && learner.Idle(); }))
            << "the CPU's turn never came";
        // A trade: the attacker's own card blocks it, and each kills the other.
        const auto fight = [c](const CreatureStats& a, const CreatureStats& b) {
            switch (c.blocker) {
            case Blocker::Trade:
                return a == b && a.power >= a.toughness;
            case Blocker::Bigger:
                return b.power >= a.toughness && b.toughness > a.power;
            case Blocker::Smaller:
                return b.power > 0 && b.power < a.toughness && b.toughness <= a.power;
            }
            return false;
        };
        int attackerId = 0;
        int blockerId = 0;
        ASSERT_TRUE(FindFighters(fight, attackerId, blockerId));
        if (c.trade())
            blockerId = attackerId;
        CardActor* const attacker = DealCreature(attackerId, PLAYER_CPU);
        ASSERT_NE(attacker, nullptr);
        ASSERT_TRUE(PlayUntil(learner, [&] { return attacker->IsAttacking() || s_HumanTurn; })) << "no attack came";
        ASSERT_TRUE(attacker->IsAttacking()) << "the CPU did not attack";
        CardActor* const blocker = DealCreature(blockerId, PLAYER_HUMAN);
        ASSERT_NE(blocker, nullptr);
        ASSERT_TRUE(PlayUntil(learner, [&] { return GetShownLessonBox(KIND_BLOCKS_ASSIGN) != nullptr && learner.Idle(); }))
            << "no blocking advice";
        if (blocker->GetBlockedAttacker() == nullptr)
            DragToBlock(blocker, attacker);
        ASSERT_EQ(blocker->GetBlockedAttacker(), attacker) << "the drag made no block";

        const Messagebox* result = nullptr;
        ResultBoxWatch watch(*blocker);
        ASSERT_TRUE(PlayUntil(learner, [&] {
            result = GetShownLessonBox(KIND_RESULT);
            if (result == nullptr)
                result = GetShownLessonBox(KIND_RESULT_WITH_CARD);
            return result != nullptr || CpuStep() > CPU_STEP_END_COMBAT;
        })) << "the combat never ended";
        SaveFrame(std::string("result-") + c.name);
        ASSERT_NE(result, nullptr) << "the fight is not explained";
        EXPECT_EQ(result->GetKindNumber(), c.kind);
        const std::u16string& text = result->GetText();
        EXPECT_NE(text.find(attacker->GetNameField()), std::u16string::npos) << "the attacker is not named";
        EXPECT_NE(text.find(c.phrase), std::u16string::npos) << "another outcome is told";
        // A box that waits without a button for the learner's dead says where they go.
        if (result->GetButtonCount() == 0 && IsCardPendingForOwner(blocker)) {
            EXPECT_NE(text.find(u"to your graveyard"), std::u16string::npos) << "the box waits without a word";
        }
        // The table marks the two fighters, the dead in red: two cards of the same name are told apart.
        const bool attackerDies = c.blocker != Blocker::Smaller;
        EXPECT_GT(MarkPixels(*attacker, attackerDies, std::string("marks-") + c.name), 0) << "the attacker is not marked";
        EXPECT_GT(MarkPixels(*blocker, c.blockerDies), 0) << "the blocker is not marked";
        EXPECT_EQ(MarkPixels(*blocker, !c.blockerDies), 0) << "the blocker is marked as the other outcome";
        // The box is answered once the dead are buried, its words and button following the burial, and the game goes
        // on to the learner's turn.
        EXPECT_TRUE(PlayUntil(learner, [&] {
            watch.Look();
            return s_HumanTurn;
        }, 6000)) << "the game stands still after the result";
        EXPECT_EQ(watch.Fault(), "");
    });
}

// The CPU attacks with two creatures and the learner blocks each with one that trades with it: both attackers die,
// and each fight's result is explained in a box of its own, one after the other, the dead attacker it names marked
// on the table while the box is up. The game then goes on to the learner's turn.
TEST_P(CpuAttackResultTest, EachDeadAttackerOfTwoHasItsResultExplained)
{
    const ResultCase c = GetParam();
    if (!c.trade() || c.windowed)
        GTEST_SKIP() << "two trades are enough";
    RunInside([c] {
        StartGame(c.mode);
        test::ScriptedLearner learner(test::LearnerPolicy::PlaysNothing);
        ASSERT_TRUE(PlayUntil(learner, [&] { return IsCpuMainPhase() && learner.Idle(); }))
            << "the CPU's turn never came";
        int id = 0;
        int unused = 0;
        ASSERT_TRUE(FindFighters([](const CreatureStats& a, const CreatureStats& b) { return a == b && a.power >= a.toughness; },
                                 id, unused));
        CardActor* const attackers[2] = {DealCreature(id, PLAYER_CPU), DealCreature(id, PLAYER_CPU)};
        ASSERT_TRUE(attackers[0] != nullptr && attackers[1] != nullptr);
        ASSERT_TRUE(PlayUntil(learner, [&] { return attackers[1]->IsAttacking() || s_HumanTurn; })) << "no attack came";
        ASSERT_TRUE(attackers[0]->IsAttacking() && attackers[1]->IsAttacking()) << "the CPU did not attack with both";
        CardActor* const blockers[2] = {DealCreature(id, PLAYER_HUMAN), DealCreature(id, PLAYER_HUMAN)};
        ASSERT_TRUE(blockers[0] != nullptr && blockers[1] != nullptr);
        ASSERT_TRUE(PlayUntil(learner, [&] { return GetShownLessonBox(KIND_BLOCKS_ASSIGN) != nullptr && learner.Idle(); }))
            << "no blocking advice";
        for (int i = 0; i < 2; ++i) {
            if (blockers[i]->GetBlockedAttacker() == nullptr)
                DragToBlock(blockers[i], attackers[i]);
        }
        ASSERT_EQ(blockers[0]->GetBlockedAttacker(), attackers[0]) << "the drag made no block";
        ASSERT_EQ(blockers[1]->GetBlockedAttacker(), attackers[1]) << "the drag made no block";

        // Every result box that comes up, with the attacker the table marks while it is up; the box is reused, so a
        // showing is a box that comes up or one that marks another attacker.
        std::vector<const CardActor*> explained;
        bool wasShown = false;
        const CardActor* lastMarked = nullptr;
        ASSERT_TRUE(PlayUntil(learner, [&] {
            const Messagebox* const result = GetShownLessonBox(c.kind);
            const bool isShown = result != nullptr && result->GetAnswer() < 0;
            const CardActor* marked = nullptr;
            for (const CardActor* const attacker : attackers)
                if (GetPhysicalAdviceState().combatSet.count(attacker) != 0)
                    marked = attacker;
            if (isShown && marked != nullptr && (!wasShown || marked != lastMarked)) {
                explained.push_back(marked);
                SaveFrame(std::string("two-results-") + c.name + "-" + std::to_string(explained.size()));
            }
            wasShown = isShown;
            lastMarked = isShown ? marked : nullptr;
            return s_HumanTurn;
        }, 12000)) << "the game stands still after the attack";
        ASSERT_EQ(explained.size(), 2u) << "each dead attacker's fight has its own result box";
        EXPECT_NE(explained[0], explained[1]) << "the same fight is explained twice";
    });
}

// The basic lesson explains blocking from its first page at every attack of the CPU that the learner could block,
// not only at the first attack of the game.
TEST_F(PhysicalCombatLoopTest, EveryCpuAttackTheLearnerCouldBlockOpensOnTheFirstBlockingPage)
{
    RunInside([] {
        StartGame(1);
        test::ScriptedLearner learner(test::LearnerPolicy::PlaysNothing);
        ASSERT_TRUE(PlayUntil(learner, [&] { return IsCpuMainPhase() && learner.Idle(); }))
            << "the CPU's turn never came";
        // A blocker that would die and leave the attacker alive: the learner does not block with it.
        int attackerId = 0;
        int blockerId = 0;
        ASSERT_TRUE(FindFighters(
            [](const CreatureStats& a, const CreatureStats& b) { return b.toughness <= a.power && b.power < a.toughness; },
            attackerId, blockerId));
        CardActor* const attacker = DealCreature(attackerId, PLAYER_CPU);
        ASSERT_NE(attacker, nullptr);
        for (int attack = 1; attack <= 2; ++attack) {
            SCOPED_TRACE(attack);
            ASSERT_TRUE(PlayUntil(learner, [&] { return attacker->IsAttacking(); })) << "no attack came";
            // A fresh creature of the learner's stands untapped beside the others: it could block.
            ASSERT_NE(DealCreature(blockerId, PLAYER_HUMAN), nullptr);
            int firstPage = -1;
            ASSERT_TRUE(PlayUntil(learner, [&] {
                for (const int kind : {KIND_BLOCKS_FIRST_PAGE, KIND_BLOCKS_ASSIGN})
                    if (GetShownLessonBox(kind) != nullptr)
                        firstPage = kind;
                return firstPage >= 0;
            })) << "no blocking advice";
            SaveFrame("blocking-page-" + std::to_string(attack));
            EXPECT_EQ(firstPage, KIND_BLOCKS_FIRST_PAGE) << "the explanation starts on its second page";
            ASSERT_TRUE(PlayUntil(learner, [&] { return !attacker->IsAttacking() && s_HumanTurn; }))
                << "the attack never ended";
        }
    });
}

// The lesson box's nominal width for the language.
int ScaledWidth(int width)
{
    return static_cast<int>(static_cast<float>(width) * GetLanguageManager()->GetTextScale());
}

// The CPU attacks with a creature that the learner blocks with two of its own, and casts another after combat. The
// box that explains the gang block and the box on the CPU's spell keep the lesson box's width, wrapping their lines, and open
// at the advice's place: clear of the attacker, its blockers and the links between them.
TEST_F(PhysicalCombatLoopTest, TheBoxesOfACpuTurnWrapAtTheirWidthAndStandClearOfTheFight)
{
    RunInside([] {
        StartGame(2);
        test::ScriptedLearner learner(test::LearnerPolicy::PlaysNothing);
        ASSERT_TRUE(PlayUntil(learner, [&] { return IsCpuMainPhase() && learner.Idle(); }))
            << "the CPU's turn never came";
        // Each blocker alone would die: the learner blocks only by the test's own drags.
        int attackerId = 0;
        int blockerId = 0;
        ASSERT_TRUE(FindFighters(
            [](const CreatureStats& a, const CreatureStats& b) { return b.toughness <= a.power && b.power < a.toughness; },
            attackerId, blockerId));
        ASSERT_NE(DealCpuSpellWithLands(attackerId), nullptr);
        CardActor* const attacker = DealCreature(attackerId, PLAYER_CPU);
        ASSERT_NE(attacker, nullptr);

        ASSERT_TRUE(PlayUntil(learner, [&] { return attacker->IsAttacking() || s_HumanTurn; })) << "no attack came";
        ASSERT_TRUE(attacker->IsAttacking()) << "the CPU did not attack";
        CardActor* const blockers[2] = {DealCreature(blockerId, PLAYER_HUMAN), DealCreature(blockerId, PLAYER_HUMAN)};
        ASSERT_TRUE(blockers[0] != nullptr && blockers[1] != nullptr);
        const Messagebox* assign = nullptr;
        ASSERT_TRUE(PlayUntil(learner, [&] {
            assign = GetShownLessonBox(KIND_BLOCKS_ASSIGN);
            return assign != nullptr && learner.Idle();
        })) << "no blocking advice";
        EXPECT_FALSE(Overlap(BoxRect(*assign), CardRect(*attacker))) << "the blocking advice covers the attacker";
        for (CardActor* const blocker : blockers)
            DragToBlock(blocker, attacker);
        ASSERT_EQ(attacker->CountBlockers(), 2) << "the drags made no gang block";

        const Messagebox* gang = nullptr;
        ASSERT_TRUE(PlayUntil(learner, [&] {
            gang = GetShownLessonBox(KIND_GANG_BLOCK);
            return gang != nullptr || CpuStep() > CPU_STEP_END_COMBAT;
        })) << "the combat never ended";
        ASSERT_NE(gang, nullptr) << "the gang block is not explained";
        SaveFrame("gang-block");
        const RasterRect box = BoxRect(*gang);
        EXPECT_LE(gang->GetWidth(), ScaledWidth(360)) << "the box is fitted to its longest line";
        RasterRect fight = CardRect(*attacker);
        for (const CardActor* const blocker : blockers) {
            const RasterRect r = CardRect(*blocker);
            fight = RasterRect{std::min(fight.left, r.left), std::min(fight.top, r.top), std::max(fight.right, r.right),
                               std::max(fight.bottom, r.bottom)};
        }
        EXPECT_FALSE(Overlap(box, fight)) << "the box covers the fight it explains";

        // After combat the CPU casts the creature it holds.
        const Messagebox* spellBox = nullptr;
        ASSERT_TRUE(PlayUntil(learner, [&] {
            spellBox = GetShownLessonBox(KIND_OPPONENT_SPELL);
            return spellBox != nullptr || s_HumanTurn;
        })) << "the CPU's turn stands still";
        ASSERT_NE(spellBox, nullptr) << "the CPU cast no spell";
        SaveFrame("opponent-spell");
        EXPECT_LE(spellBox->GetWidth(), ScaledWidth(320)) << "the box is fitted to its longest line";
        EXPECT_TRUE(PlayUntil(learner, [] { return s_HumanTurn; }, 6000)) << "the game stands still after the spell";
    });
}

struct SpellCase {
    const char* name;
    int mode;
    int card;
};

class CpuSpellReadTest : public PhysicalCombatLoopTest, public ::testing::WithParamInterface<SpellCase> {};

// The words of a shown box that names a card the learner sees; empty when none does.
std::u16string NamingBox(const Messagebox& box)
{
    for (const CardActor* const card : GetCardActors())
        if (!card->IsInLibrary() && !(card->IsHeld() && card->GetOwner() == PLAYER_CPU) && card->GetNameField() != nullptr &&
            box.GetText().find(card->GetNameField()) != std::u16string::npos)
            return box.GetText();
    return {};
}

// The CPU casts cards of its hand while a learner reads each box that names a card for two seconds before answering
// it: the boxes on the spells (the lesson's in the advanced lesson, the stack's prompts in the basic one) and the card
// dialogs on a card's first sight stand clear of the cards they name, as the policy games' watch judges it. The game
// goes on to the learner's turn.
TEST_P(CpuSpellReadTest, TheBoxesNamingTheCpusSpellsStandClearOfThemWhileTheLearnerReads)
{
    const int id = GetParam().card;
    const int mode = GetParam().mode;
    RunInside([id, mode] {
        StartGame(mode);
        test::ScriptedLearner learner(test::LearnerPolicy::PlaysNothing);
        ASSERT_TRUE(PlayUntil(learner, [&] { return IsCpuMainPhase() && learner.Idle(); }))
            << "the CPU's turn never came";
        // A crowded table, as later in a game: the spell's card lies at the end of the CPU's row, under the advice
        // position.
        for (int i = 0; i < 3; ++i)
            ASSERT_NE(DealCreature(CD_KAVORVIN, PLAYER_CPU), nullptr);
        // The CPU has lost life, as later in a game (it drains only then), and its lands pay for the rest of its
        // hand too: the creatures it casts first leave the spell its mana.
        PlayerState::SetLife(PLAYER_CPU, 12, 0);
        const CardActor* const spell = DealCpuSpellWithLands(id);
        ASSERT_NE(spell, nullptr);
        for (CardActor* const card : GetCardActors())
            if (card != spell && card->GetOwner() == PLAYER_CPU && card->IsHeld() && !card->IsInLibrary() &&
                !card->IsLand())
                test::DealLandsToPay(*card, PLAYER_CPU);
        test::LearnerWatch watch(mode, std::string("read-") + GetParam().name);
        std::set<std::u16string> read;
        ASSERT_TRUE(PlayUntil(learner, [&] {
            watch.Look();
            for (const GUI_Window* const window : GetGameDisplay()->GetGameWindows()) {
                const auto* const box = dynamic_cast<const Messagebox*>(window);
                if (box == nullptr || box->IsHidden() || !GetGameDisplay()->IsWindowRegistered(box))
                    continue;
                const std::u16string words = NamingBox(*box);
                if (words.empty() || read.contains(words))
                    continue;
                read.insert(words);
                for (int frame = 0; frame < 125 && GetGameDisplay()->IsWindowRegistered(box); ++frame) {
                    Tick();
                    watch.Look();
                }
                SaveFrame(std::string("read-") + GetParam().name + "-" + std::to_string(read.size()));
                break;
            }
            return s_HumanTurn;
        })) << "the game stands still";
        const std::u16string name = g_CardDefs[static_cast<std::size_t>(id)].GetNameField();
        EXPECT_TRUE(std::any_of(read.begin(), read.end(), [&name](const std::u16string& words) {
            return words.find(name) != std::u16string::npos;
        })) << "no box named the CPU's spell";
        EXPECT_EQ(watch.Count(test::WatchFault::BoxCovers), 0);
        for (const test::LearnerWatch::Finding& finding : watch.Findings())
            if (finding.kind == test::WatchFault::BoxCovers)
                ADD_FAILURE() << finding.what << " (" << finding.where << ")";
    });
}

INSTANTIATE_TEST_SUITE_P(Spells, CpuSpellReadTest,
                         ::testing::Values(SpellCase{"AdvancedFlyer", 2, CD_TAVEVVIN}, SpellCase{"BasicLifeDrain", 1, CD_VEKINDAL},
                                           SpellCase{"BasicDraw", 1, CD_PELOTDRE},
                                           SpellCase{"BasicDiscard", 1, CD_ESKINRIC}),
                         [](const ::testing::TestParamInfo<SpellCase>& info) { return std::string(info.param.name); });

// A moment of the CPU's attack: its step and the lesson box shown (-1 none).
struct CombatMoment {
    const char* name;
    int cpuStep;
    int kind;
    // Whether a card dropped then is parked.
    bool parks;
};

class ParkedInCpuCombatTest : public PhysicalCombatLoopTest, public ::testing::WithParamInterface<CombatMoment> {};

// In the advanced lesson the learner drops a creature of its hand onto the play area at a moment of the CPU's attack
// that it blocks. Parked with its error box, the card is taken back into the hand at once, before any damage box is
// answered; dropped while the damage is shown, it is not parked at all and stays in the hand. Either way the game
// goes on to the learner's turn.
TEST_P(ParkedInCpuCombatTest, TheCardIsTakenBackBeforeTheDamageIsAnswered)
{
    const CombatMoment moment = GetParam();
    RunInside([moment] {
        StartGame(2);
        test::ScriptedLearner learner(test::LearnerPolicy::PlaysNothing);
        ASSERT_TRUE(PlayUntil(learner, [&] { return IsCpuMainPhase() && learner.Idle(); }))
            << "the CPU's turn never came";
        int attackerId = 0;
        int blockerId = 0;
        ASSERT_TRUE(FindFighters(
            [](const CreatureStats& a, const CreatureStats& b) { return b.toughness <= a.power && b.power < a.toughness; },
            attackerId, blockerId));
        CardActor* const attacker = DealCreature(attackerId, PLAYER_CPU);
        ASSERT_NE(attacker, nullptr);
        ASSERT_TRUE(PlayUntil(learner, [&] { return attacker->IsAttacking() || s_HumanTurn; })) << "no attack came";
        CardActor* const blocker = DealCreature(blockerId, PLAYER_HUMAN);
        ASSERT_NE(blocker, nullptr);
        bool blocked = false;
        const auto shownKind = [] { return IsLessonBoxShowing() ? GetLessonBox()->GetKindNumber() : -1; };
        ASSERT_TRUE(PlayUntil(learner, [&] {
            if (!learner.Idle())
                return false;
            if (!blocked && shownKind() == KIND_BLOCKS_ASSIGN) {
                DragToBlock(blocker, attacker);
                blocked = true;
            }
            return CpuStep() == moment.cpuStep && shownKind() == moment.kind;
        }, 6000)) << "the moment never came";

        CardActor* card = nullptr;
        int x = 0;
        int y = 0;
        for (CardActor* const c : GetCardActors())
            if (c->GetOwner() == PLAYER_HUMAN && c->IsHeld() && !c->IsInLibrary() && c->GetCardType() == CT_CREATURE &&
                VisiblePoint(c, x, y))
                card = c;
        ASSERT_NE(card, nullptr) << "no creature in the hand";
        RasterRect area;
        GetGameDisplay()->GetPlayAreaRect(area);
        test::DragPointer(x, y, (area.left + area.right) / 2, (area.top + area.bottom) / 2);
        SaveFrame(std::string("parked-") + moment.name);
        ASSERT_EQ(card == GetMistimedCard(), moment.parks);
        if (moment.parks) {
            ASSERT_TRUE(VisiblePoint(card, x, y));
            test::DragPointer(x, y, 400, 575);
            EXPECT_NE(card, GetMistimedCard()) << "the parked card cannot be taken back";
        }
        EXPECT_TRUE(card->IsHeld()) << "the card is not back in the hand";
        EXPECT_TRUE(PlayUntil(learner, [] { return s_HumanTurn; }, 6000)) << "the game stands still after the fight";
    });
}

INSTANTIATE_TEST_SUITE_P(
    Moments, ParkedInCpuCombatTest,
    ::testing::Values(CombatMoment{"Attack", CPU_STEP_ATTACK, -1, true},
                      CombatMoment{"Blocks", CPU_STEP_ATTACK, KIND_BLOCKS_ASSIGN, true},
                      CombatMoment{"DamageStep", CPU_STEP_DAMAGE_STACK, KIND_COMBAT_DAMAGE, true},
                      CombatMoment{"DamageShown", CPU_STEP_END_COMBAT, KIND_RESULT, false}),
    [](const ::testing::TestParamInfo<CombatMoment>& info) { return std::string(info.param.name); });

enum class Combat { Cpus, Learners };

// When the learner lets a creature of its hand go on the play area, in a fight where a creature of its own dies.
enum class DropMoment {
    // The block is dragged (the CPU's combat) or the attacker clicked (the learner's own), the page still up.
    Declared,
    // The damage waits on the stack: in the basic lesson these are the last frames before it is dealt.
    DamageComing,
    // The learner's combat: the CPU's balloon names its blocks and waits for OK.
    BlocksNamed,
    // The damage is dealt, the dead creature waits on the table for the learner.
    DeadOnTable,
};

// Which the learner takes first when a parked card and its dead creature both wait for it.
enum class First { Bury, TakeBack };

struct ParkedFightCase {
    const char* name;
    int mode;
    Combat combat;
    DropMoment moment;
    First first;
    // Whether a card dropped then is parked.
    bool parks;
};

class ParkedInFightTest : public PhysicalCombatLoopTest, public ::testing::WithParamInterface<ParkedFightCase> {};

constexpr int KIND_MAIN1 = 4;
constexpr int KIND_ATTACK_DECLARE = 49;
constexpr int BALLOON_CPU_BLOCKS = 58;

int HumanStep()
{
    const Actor* const human = GetHumanPlayerActor();
    return human != nullptr ? human->GetState() : -1;
}

bool IsParked(const CardActor* card)
{
    return card == GetMistimedCard() || card == GetUnaffordableCard() || card == GetCardBeingPaid();
}

bool IsInGraveyard(const CardActor* card)
{
    const PlayerState& owner = *GetPlayerState(card->GetOwner());
    const auto end = owner.m_Graveyard.begin() + owner.m_GraveyardCount;
    return std::find(owner.m_Graveyard.begin(), end, card) != end;
}

bool IsResultShown()
{
    return GetShownLessonBox(KIND_RESULT) != nullptr || GetShownLessonBox(KIND_RESULT_WITH_CARD) != nullptr;
}

bool IsCardDialogUp()
{
    const CardSpecificDialog* const dialog = GetCurrentDialog();
    return dialog != nullptr && GetGameDisplay()->IsWindowRegistered(dialog) && !dialog->IsHidden();
}

// No box, balloon or card dialog waits for the learner's answer.
bool NothingAsks()
{
    const WordBalloon* const balloon = GetCpuTurnBalloon();
    return !IsLessonBoxShowing() && (balloon == nullptr || !GetGameDisplay()->IsWindowRegistered(balloon)) &&
           !IsCardDialogUp();
}

// The CPU attacks, and the learner drags a creature that dies in the fight onto the attacker; the blocking page is
// still up. The blocker is returned.
CardActor* BlockWithACreatureThatDies(test::ScriptedLearner& learner)
{
    if (!PlayUntil(learner, [&] { return IsCpuMainPhase() && learner.Idle(); })) {
        ADD_FAILURE() << "the CPU's turn never came";
        return nullptr;
    }
    int attackerId = 0;
    int blockerId = 0;
    if (!FindFighters([](const CreatureStats& a, const CreatureStats& b) { return b.toughness <= a.power && b.power < a.toughness; },
                      attackerId, blockerId)) {
        ADD_FAILURE() << "no fighters";
        return nullptr;
    }
    CardActor* const attacker = DealCreature(attackerId, PLAYER_CPU);
    if (!PlayUntil(learner, [&] { return attacker->IsAttacking() || s_HumanTurn; }) || !attacker->IsAttacking()) {
        ADD_FAILURE() << "the CPU did not attack";
        return nullptr;
    }
    CardActor* const blocker = DealCreature(blockerId, PLAYER_HUMAN);
    if (!PlayUntil(learner, [&] { return GetShownLessonBox(KIND_BLOCKS_ASSIGN) != nullptr && learner.Idle(); }, 6000)) {
        ADD_FAILURE() << "no blocking advice";
        return nullptr;
    }
    DragToBlock(blocker, attacker);
    EXPECT_EQ(blocker->GetBlockedAttacker(), attacker) << "the drag made no block";
    return blocker;
}

// In its second turn the learner attacks with a creature that one of the CPU's blocks and kills; the attack page is
// still up, its Done not pressed. The attacker is returned.
CardActor* AttackIntoADeadlyBlocker(test::ScriptedLearner& learner)
{
    if (!PlayUntil(learner, [&] {
            return s_HumanTurn && s_HumanTurnCount >= 2 && HumanStep() == HUMAN_STEP_MAIN &&
                   GetShownLessonBox(KIND_MAIN1) != nullptr && learner.Idle();
        })) {
        ADD_FAILURE() << "the learner's main phase never came";
        return nullptr;
    }
    int attackerId = 0;
    int blockerId = 0;
    if (!FindFighters([](const CreatureStats& a, const CreatureStats& b) { return b.power >= a.toughness && b.toughness > a.power; },
                      attackerId, blockerId)) {
        ADD_FAILURE() << "no fighters";
        return nullptr;
    }
    CardActor* const attacker = DealCreature(attackerId, PLAYER_HUMAN);
    DealCreature(blockerId, PLAYER_CPU);
    // On the learner's half of the play area, where a creature it played would lie.
    RasterRect area;
    GetGameDisplay()->GetPlayAreaRect(area);
    attacker->m_Position.x = static_cast<float>(area.left + 40);
    attacker->m_Position.y = static_cast<float>((area.top + area.bottom) / 2 + 20);
    attacker->m_TargetPoint = attacker->m_Position;
    // The learner reads the tips on the new cards, then goes to combat itself: it would not attack into that blocker.
    for (int i = 0; i < 10; ++i)
        Tick();
    if (!PlayUntil(learner, [&] { return GetShownLessonBox(KIND_MAIN1) != nullptr && !IsCardDialogUp() && learner.Idle(); },
                   600) ||
        !test::PressBoxButton(KIND_MAIN1, 0)) {
        ADD_FAILURE() << "the main phase's page went";
        return nullptr;
    }
    // It reads the explanations of the attack; the attack page waits for it.
    if (!PlayUntil(learner, [&] { return GetShownLessonBox(KIND_ATTACK_DECLARE) != nullptr && learner.Idle(); }, 6000)) {
        ADD_FAILURE() << "no attack page";
        return nullptr;
    }
    int x = 0;
    int y = 0;
    if (!VisiblePoint(attacker, x, y)) {
        ADD_FAILURE() << "the attacker does not show";
        return nullptr;
    }
    test::Click(x, y);
    EXPECT_TRUE(attacker->IsAttacking()) << "the click declared no attacker";
    return attacker;
}

// A creature of the learner's hand.
CardActor* HandCreature()
{
    int x = 0;
    int y = 0;
    for (CardActor* const card : GetCardActors())
        if (card->GetOwner() == PLAYER_HUMAN && card->IsHeld() && !card->IsInLibrary() &&
            card->GetCardType() == CT_CREATURE && VisiblePoint(card, x, y))
            return card;
    return nullptr;
}

// The learner plays on until it is free and `ready` holds. Then, first answering the CPU's balloon when asked to,
// it takes the hand card, carries it over the play area, holds it there until `moment` holds and lets it go.
void DropAtMoment(test::ScriptedLearner& learner, CardActor* card, const std::function<bool()>& ready,
                  const std::function<bool()>& moment, bool answerBalloon)
{
    ASSERT_TRUE(PlayUntil(learner, [&] { return learner.Idle() && ready(); }, 6000)) << "the learner never got ready";
    if (answerBalloon) {
        const WordBalloon* const balloon = GetCpuTurnBalloon();
        ASSERT_NE(balloon, nullptr);
        ASSERT_TRUE(test::ClickCentre(balloon->GetButton(0), 0));
    }
    int x = 0;
    int y = 0;
    ASSERT_TRUE(VisiblePoint(card, x, y)) << "the hand card does not show";
    RasterRect area;
    GetGameDisplay()->GetPlayAreaRect(area);
    const int toX = (area.left + area.right) / 2;
    const int toY = (area.top + area.bottom) / 2;
    test::Mouse(plat::EventType::MouseMove, x, y);
    test::Mouse(plat::EventType::ButtonDown, x, y);
    test::Mouse(plat::EventType::MouseMove, (x + toX) / 2, (y + toY) / 2);
    test::Mouse(plat::EventType::MouseMove, toX, toY);
    ASSERT_TRUE(card->IsDragging()) << "the hand card was not taken";
    ASSERT_TRUE(test::TickUntil(moment, 1200)) << "the moment never came";
    test::Mouse(plat::EventType::ButtonUp, toX, toY);
}

// The card comes back into the hand; a fight's result that stood in for its error box stays.
void TakeBack(CardActor* card)
{
    int x = 0;
    int y = 0;
    ASSERT_TRUE(VisiblePoint(card, x, y)) << "the parked card does not show";
    const bool result = IsResultShown();
    test::DragPointer(x, y, 400, 575);
    EXPECT_FALSE(IsParked(card)) << "the parked card cannot be taken back";
    EXPECT_TRUE(card->IsHeld()) << "the parked card is not back in the hand";
    EXPECT_TRUE(IsResultShown() || !result) << "taking the card back took the fight's result away";
}

void Bury(CardActor* dead)
{
    int x = 0;
    int y = 0;
    ASSERT_TRUE(VisiblePoint(dead, x, y)) << "the dead creature does not show";
    RasterRect grave;
    GetGameDisplay()->GetPlayerGraveyardRect(grave, false);
    test::DragPointer(x, y, (grave.left + grave.right) / 2, (grave.top + grave.bottom) / 2);
    EXPECT_TRUE(IsInGraveyard(dead)) << "the dead creature cannot be buried";
}

// The learner leaves the parked card where it lies and answers the CPU's balloons, until the dead creature waits for
// it or the fight goes no further.
void LeaveParkedCard(const CardActor* dead)
{
    for (int frame = 0; frame < 120 && !IsCardPendingForOwner(dead); ++frame) {
        const WordBalloon* const balloon = GetCpuTurnBalloon();
        if (balloon != nullptr && GetGameDisplay()->IsWindowRegistered(balloon) && balloon->GetAnswer() < 0)
            test::ClickCentre(balloon->GetButton(0));
        else
            Tick();
    }
}

// The learner drops a creature of its hand on the play area at a moment of a fight in which a creature of its own
// dies. A card parked then comes back into the hand whenever the learner takes it, and the dead creature goes to the
// graveyard whatever lies parked, in the order of the case; the game goes on to the next turn.
TEST_P(ParkedInFightTest, TheParkedCardComesBackAndTheDeadCreatureIsBuried)
{
    const ParkedFightCase c = GetParam();
    RunInside([c] {
        StartGame(c.mode);
        test::ScriptedLearner learner(test::LearnerPolicy::PlaysNothing);
        const bool cpus = c.combat == Combat::Cpus;
        CardActor* const dead = cpus ? BlockWithACreatureThatDies(learner) : AttackIntoADeadlyBlocker(learner);
        ASSERT_NE(dead, nullptr);
        if (!cpus && c.moment != DropMoment::Declared)
            ASSERT_TRUE(test::PressBoxButton(KIND_ATTACK_DECLARE, 0)) << "no Done to press";
        std::function<bool()> ready = [] { return true; };
        std::function<bool()> moment = ready;
        switch (c.moment) {
        case DropMoment::Declared:
            break;
        case DropMoment::DamageComing:
            // The CPU's combat leaves the learner time to take a card; in its own the learner answers the balloon
            // that names the CPU's blocks and snatches a card at once.
            moment = [cpus] {
                return (cpus ? CpuStep() == CPU_STEP_DAMAGE_STACK : HumanStep() == HUMAN_STEP_DAMAGE_STACK) &&
                       GetSpellStack().GetCount() > 0;
            };
            ready = [cpus, moment] {
                return cpus ? NothingAsks() || moment() : GetShownOpponentBalloon(BALLOON_CPU_BLOCKS) != nullptr;
            };
            break;
        case DropMoment::BlocksNamed:
            ready = [] { return GetShownOpponentBalloon(BALLOON_CPU_BLOCKS) != nullptr; };
            break;
        case DropMoment::DeadOnTable:
            ready = [dead] { return IsCardPendingForOwner(dead); };
            break;
        }
        CardActor* const card = HandCreature();
        ASSERT_NE(card, nullptr) << "no creature in the hand";
        ASSERT_NO_FATAL_FAILURE(
            DropAtMoment(learner, card, ready, moment, !cpus && c.moment == DropMoment::DamageComing));
        SaveFrame(std::string("parked-fight-") + c.name);
        ASSERT_EQ(IsParked(card), c.parks);
        LeaveParkedCard(dead);
        if (IsParked(card) && IsCardPendingForOwner(dead)) {
            SaveFrame(std::string("parked-fight-both-") + c.name);
            if (c.first == First::Bury) {
                ASSERT_NO_FATAL_FAILURE(Bury(dead));
                ASSERT_NO_FATAL_FAILURE(TakeBack(card));
            } else {
                ASSERT_NO_FATAL_FAILURE(TakeBack(card));
                ASSERT_NO_FATAL_FAILURE(Bury(dead));
            }
        } else if (IsParked(card)) {
            ASSERT_NO_FATAL_FAILURE(TakeBack(card));
        }
        EXPECT_TRUE(card->IsHeld()) << "the card is not in the hand";
        const auto nextTurn = [cpus] { return cpus ? s_HumanTurn : s_CpuTurn && !s_HumanTurn; };
        EXPECT_TRUE(PlayUntil(learner, nextTurn, 6000))
            << "the game stands still after the fight, box "
            << (IsLessonBoxShowing() ? GetLessonBox()->GetKindNumber() : -1);
        EXPECT_TRUE(IsInGraveyard(dead)) << "the dead creature was never buried";
    });
}

INSTANTIATE_TEST_SUITE_P(
    Moments, ParkedInFightTest,
    ::testing::Values(
        ParkedFightCase{"BasicCpusBlockDragged", 1, Combat::Cpus, DropMoment::Declared, First::TakeBack, true},
        ParkedFightCase{"BasicCpusDamageComingBuryFirst", 1, Combat::Cpus, DropMoment::DamageComing, First::Bury, true},
        ParkedFightCase{"BasicCpusDamageComingTakeBackFirst", 1, Combat::Cpus, DropMoment::DamageComing, First::TakeBack, true},
        ParkedFightCase{"BasicCpusDeadOnTable", 1, Combat::Cpus, DropMoment::DeadOnTable, First::Bury, false},
        ParkedFightCase{"AdvancedCpusDamageComingBuryFirst", 2, Combat::Cpus, DropMoment::DamageComing, First::Bury, true},
        ParkedFightCase{"BasicOwnAttackerClicked", 1, Combat::Learners, DropMoment::Declared, First::TakeBack, true},
        ParkedFightCase{"BasicOwnBlocksNamed", 1, Combat::Learners, DropMoment::BlocksNamed, First::TakeBack, true},
        ParkedFightCase{"BasicOwnDamageComingBuryFirst", 1, Combat::Learners, DropMoment::DamageComing, First::Bury, true},
        ParkedFightCase{"BasicOwnDamageComingTakeBackFirst", 1, Combat::Learners, DropMoment::DamageComing, First::TakeBack, true},
        ParkedFightCase{"BasicOwnDeadOnTable", 1, Combat::Learners, DropMoment::DeadOnTable, First::Bury, false},
        ParkedFightCase{"AdvancedOwnDamageComingBuryFirst", 2, Combat::Learners, DropMoment::DamageComing, First::Bury, true}),
    [](const ::testing::TestParamInfo<ParkedFightCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Fights, CpuAttackResultTest,
    ::testing::Values(ResultCase{"BasicTrade", 1, Blocker::Trade, KIND_RESULT_WITH_CARD, u"destroy the other", true},
                      ResultCase{"BasicBiggerBlocker", 1, Blocker::Bigger, KIND_RESULT_WITH_CARD, u"enough to destroy it", false},
                      ResultCase{"BasicSmallerBlocker", 1, Blocker::Smaller, KIND_RESULT_WITH_CARD, u"enough to destroy it", true},
                      ResultCase{"AdvancedTrade", 2, Blocker::Trade, KIND_RESULT, u"destroyed each other", true},
                      ResultCase{"AdvancedBiggerBlocker", 2, Blocker::Bigger, KIND_RESULT, u"destroyed the attacking", false},
                      ResultCase{"AdvancedSmallerBlocker", 2, Blocker::Smaller, KIND_RESULT, u"destroyed your blocker", true},
                      ResultCase{"BasicSmallerBlockerWindowed", 1, Blocker::Smaller, KIND_RESULT_WITH_CARD, u"enough to destroy it", true, true},
                      ResultCase{"BasicTradeWindowed", 1, Blocker::Trade, KIND_RESULT_WITH_CARD, u"destroy the other", true, true},
                      ResultCase{"AdvancedSmallerBlockerWindowed", 2, Blocker::Smaller, KIND_RESULT, u"destroyed your blocker", true, true}),
    [](const ::testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

// An enchantment of the decks that leaves the creature it is put on as it was: the fight goes as the creatures'
// own power and toughness say. 0 when the decks hold none.
int NeutralAura()
{
    for (const int owner : {PLAYER_HUMAN, PLAYER_CPU}) {
        const PlayerState& record = *GetPlayerState(owner);
        for (int i = 0; i < record.m_LibraryCount; ++i) {
            const int id = record.m_Library[static_cast<std::size_t>(i)];
            const CARD& card = g_CardDefs[static_cast<std::size_t>(id)];
            if (card.GetCardType() != CT_ENCHANT || card.GetSubType() != ENCH_CREATURE || card.IsEnchantOffensive())
                continue;
            const CreatureStats& stats = *card.GetCreatureStats();
            CreatureStats plain;
            plain.power = stats.power;
            plain.toughness = stats.toughness;
            if (stats == plain && stats.power == 0 && stats.toughness == 0 && !card.HasStaticAbility())
                return id;
        }
    }
    return 0;
}

// A card of the learner's waiting for its graveyard, and whether the words on screen tell the learner to drag it
// there: they name it (a creature also as the learner's destroyed creature) and its graveyard.
bool WaitsForTheLearner(const CardActor& card)
{
    return card.GetOwner() == PLAYER_HUMAN && card.IsExitMoveBackward() && IsCardPendingForOwner(&card) &&
           !card.IsHeld() && !card.IsDragging();
}

bool NamedForBurial(const CardActor& card)
{
    if (!IsLessonBoxShowing() || GetLessonBox()->IsHidden())
        return false;
    const std::u16string& text = GetLessonBox()->GetText();
    const bool named = text.find(card.GetNameField()) != std::u16string::npos ||
                       (card.GetCardType() == CT_CREATURE && text.find(u"destroyed creature") != std::u16string::npos);
    return named && text.find(u"to your graveyard") != std::u16string::npos;
}

// Whose enchantment lies on which fighter of the CPU's attack, and which fighter the fight destroys.
struct BurialCase {
    const char* name;
    int mode;
    int auraOwner;
    // On the CPU's attacker, else on the learner's blocker.
    bool onAttacker;
    Blocker blocker;
};

class FightBurialTest : public PhysicalCombatLoopTest, public ::testing::WithParamInterface<BurialCase> {};

// The CPU attacks, the learner blocks, and an enchantment lies on a fighter the fight destroys: it goes to its
// owner's graveyard with its creature. A learner who reads, and drags only what the words on screen name, buries
// each card of its own the table waits for within its reading time, and the game goes on to the learner's turn.
TEST_P(FightBurialTest, EveryCardTheTableWaitsForIsNamedOnScreen)
{
    const BurialCase c = GetParam();
    RunInside([c] {
        StartGame(c.mode);
        test::ScriptedLearner learner(test::LearnerPolicy::PlaysNothing);
        ASSERT_TRUE(PlayUntil(learner, [&] { return IsCpuMainPhase() && learner.Idle(); }))
            << "the CPU's turn never came";
        const auto fight = [c](const CreatureStats& a, const CreatureStats& b) {
            return c.blocker == Blocker::Bigger ? b.power >= a.toughness && b.toughness > a.power
                                                : b.power > 0 && b.power < a.toughness && b.toughness <= a.power;
        };
        int attackerId = 0;
        int blockerId = 0;
        ASSERT_TRUE(FindFighters(fight, attackerId, blockerId));
        const int auraId = NeutralAura();
        ASSERT_NE(auraId, 0) << "the decks hold no enchantment that leaves its creature as it is";
        CardActor* const attacker = DealCreature(attackerId, PLAYER_CPU);
        ASSERT_NE(attacker, nullptr);
        ASSERT_TRUE(PlayUntil(learner, [&] { return attacker->IsAttacking() || s_HumanTurn; })) << "no attack came";
        ASSERT_TRUE(attacker->IsAttacking()) << "the CPU did not attack";
        CardActor* const blocker = DealCreature(blockerId, PLAYER_HUMAN);
        CardActor* const aura = DealCreature(auraId, c.auraOwner);
        ASSERT_TRUE(blocker != nullptr && aura != nullptr);
        CardActor* const host = c.onAttacker ? attacker : blocker;
        const CreatureStats before = host->GetStats();
        host->AttachCard(aura);
        host->UpdatePowerToughness(false);
        ASSERT_EQ(aura->GetHost(), host);
        ASSERT_TRUE(host->GetStats() == before) << "the enchantment changes the fight";
        ASSERT_TRUE(PlayUntil(learner, [&] { return GetShownLessonBox(KIND_BLOCKS_ASSIGN) != nullptr && learner.Idle(); }))
            << "no blocking advice";
        if (blocker->GetBlockedAttacker() == nullptr)
            DragToBlock(blocker, attacker);
        ASSERT_EQ(blocker->GetBlockedAttacker(), attacker) << "the drag made no block";
        ASSERT_TRUE(PlayUntil(learner, [&] { return IsResultShown() || CpuStep() > CPU_STEP_END_COMBAT; }))
            << "the combat never ended";

        // The learner reads. A card the words name is dragged to the graveyard once it has been read; the learner
        // answers the boxes only while nothing of its own waits there.
        constexpr std::uint32_t READ_MS = 3000;
        std::map<const CardActor*, std::uint32_t> namedSince;
        std::uint32_t silentSince = 0;
        std::uint32_t longestSilence = 0;
        std::string silent;
        int buried = 0;
        int kept = 0;
        for (int frame = 0; frame < 6000 && !s_HumanTurn; ++frame) {
            const std::uint32_t now = plat::TimeGetTime();
            std::vector<CardActor*> waiting;
            for (CardActor* const card : GetCardActors())
                if (WaitsForTheLearner(*card))
                    waiting.push_back(card);
            CardActor* toBury = nullptr;
            std::string unnamed;
            for (CardActor* const card : waiting) {
                if (!NamedForBurial(*card)) {
                    namedSince.erase(card);
                    unnamed = plat::ToUtf8(card->GetNameField());
                    continue;
                }
                const std::uint32_t since = namedSince.emplace(card, now).first->second;
                if (toBury == nullptr && now - since >= READ_MS)
                    toBury = card;
            }
            silentSince = unnamed.empty() ? 0 : silentSince != 0 ? silentSince : now;
            if (silentSince != 0 && now - silentSince > longestSilence) {
                longestSilence = now - silentSince;
                silent = unnamed + " beside '" +
                         (IsLessonBoxShowing() ? plat::ToUtf8(GetLessonBox()->GetText()) : std::string("no box")) + "'";
                if (longestSilence > 2000 && kept++ == 0)
                    SaveFrame(std::string("burial-unnamed-") + c.name);
            }
            if (toBury != nullptr) {
                SaveFrame(std::string("burial-named-") + c.name + "-" + std::to_string(buried + 1));
                int fromX = 0;
                int fromY = 0;
                ASSERT_TRUE(VisiblePoint(toBury, fromX, fromY)) << "the card to bury cannot be reached";
                RasterRect grave;
                GetGameDisplay()->GetPlayerGraveyardRect(grave, false);
                test::DragPointer(fromX, fromY, (grave.left + grave.right) / 2, (grave.top + grave.bottom) / 2);
                ++buried;
                namedSince.erase(toBury);
            } else {
                if (waiting.empty() || !learner.Idle())
                    learner.Step();
                Tick();
            }
        }
        EXPECT_LT(longestSilence, 1000u) << "a card waited for the learner's graveyard unnamed for " << longestSilence
                                         << " ms: " << silent;
        EXPECT_EQ(CountPendingCards(PLAYER_HUMAN), 0) << "the learner buried " << buried << " cards";
        EXPECT_TRUE(s_HumanTurn) << "the game stands still in the CPU's step " << CpuStep();
    });
}

INSTANTIATE_TEST_SUITE_P(
    Auras, FightBurialTest,
    ::testing::Values(BurialCase{"AdvancedOwnAuraOnDeadAttacker", 2, PLAYER_HUMAN, true, Blocker::Bigger},
                      BurialCase{"AdvancedOwnAuraOnDeadBlocker", 2, PLAYER_HUMAN, false, Blocker::Smaller},
                      BurialCase{"AdvancedCpusAuraOnDeadBlocker", 2, PLAYER_CPU, false, Blocker::Smaller},
                      BurialCase{"AdvancedCpusAuraOnDeadAttacker", 2, PLAYER_CPU, true, Blocker::Bigger}),
    [](const ::testing::TestParamInfo<BurialCase>& info) { return std::string(info.param.name); });

// A block the learner drags: its blocker carries the CPU's Selevmar or not, it blocks one of the four attackers
// first or none, and it is let go over another; or the learner first drags the blocker's close-up, which is only
// its picture.
struct DragBlockCase {
    const char* name;
    bool selevmar;
    int first;  // -1: the blocker blocks nothing yet
    int target;
    bool closeUpFirst = false;
};

// The pointer rests on the card until the close-up shows it, then the close-up is dragged onto the attacker.
void DragCloseUpToBlock(const CardActor* blocker, const CardActor* attacker)
{
    int x = 0;
    int y = 0;
    ASSERT_TRUE(VisiblePoint(blocker, x, y));
    test::MouseGesture mouse(6, 6);
    mouse.Point(x, y, static_cast<int>(ZOOM_DELAY_MS / 17) + 10);
    test::Play(mouse);
    ASSERT_EQ(GetTableInput().focusedCard, blocker) << "the close-up does not show the blocker";
    const RasterRect& closeUp = GetGameDisplay()->m_PreviewRect;
    DragOnto((closeUp.left + closeUp.right) / 2, (closeUp.top + closeUp.bottom) / 2, attacker);
}

class DragBlockTest : public PhysicalCombatLoopTest, public ::testing::WithParamInterface<DragBlockCase> {};

// The CPU attacks with four creatures, two of one name, and the learner drags its creature onto one of them: a
// legal block is taken, on the attacker the card was let go over; a refused one says why. The game then goes on to
// the learner's turn.
TEST_P(DragBlockTest, ALegalBlockIsTakenAndARefusedOneSaysWhy)
{
    const DragBlockCase c = GetParam();
    RunInside([c] {
        StartGame(2);
        test::ScriptedLearner learner(test::LearnerPolicy::PlaysNothing);
        ASSERT_TRUE(PlayUntil(learner, [&] { return IsCpuMainPhase() && learner.Idle(); }))
            << "the CPU's turn never came";
        // The blocker and the CPU's enchantment on it lie on the table before the attackers come; another creature
        // of the learner's could block too.
        const std::vector<int> own = DeckCreatures({PLAYER_HUMAN});
        std::vector<int> ids = DeckCreatures();
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        ASSERT_TRUE(!own.empty() && ids.size() >= 3) << "the decks hold too few plain creatures";
        CardActor* const blocker = DealCreature(own.front(), PLAYER_HUMAN);
        ASSERT_NE(blocker, nullptr);
        ASSERT_NE(DealCreature(own.back(), PLAYER_HUMAN), nullptr);
        if (c.selevmar) {
            CardActor* const aura = DealCreature(CD_SELEVMAR, PLAYER_CPU);
            ASSERT_NE(aura, nullptr);
            blocker->AttachCard(aura);
            blocker->UpdatePowerToughness(false);
        }
        std::vector<CardActor*> attackers;
        for (const int id : {ids[0], ids[1], ids[2], ids[1]})
            attackers.push_back(DealCreature(id, PLAYER_CPU));
        ASSERT_TRUE(std::none_of(attackers.begin(), attackers.end(), [](const CardActor* a) { return a == nullptr; }));
        const auto allAttack = [&attackers] {
            return std::all_of(attackers.begin(), attackers.end(), [](const CardActor* a) { return a->IsAttacking(); });
        };
        ASSERT_TRUE(PlayUntil(learner, [&] { return allAttack() || s_HumanTurn; })) << "no attack came";
        ASSERT_TRUE(allAttack()) << "the CPU did not attack with all four";
        ASSERT_TRUE(PlayUntil(learner, [&] { return GetShownLessonBox(KIND_BLOCKS_ASSIGN) != nullptr && learner.Idle(); }))
            << "no blocking advice";
        if (c.first >= 0) {
            DragToBlock(blocker, attackers[static_cast<std::size_t>(c.first)]);
            ASSERT_EQ(blocker->GetBlockedAttacker(), attackers[static_cast<std::size_t>(c.first)]) << "the first block was not taken";
            // The learner looks at its block while the blocker glides back to its row.
            for (int i = 0; i < 90; ++i)
                Tick();
        }
        CardActor* const target = attackers[static_cast<std::size_t>(c.target)];
        if (c.closeUpFirst) {
            DragCloseUpToBlock(blocker, target);
            EXPECT_EQ(GetDraggedCard(), nullptr) << "a card is still carried after the close-up was let go";
            EXPECT_EQ(blocker->GetBlockedAttacker(), nullptr) << "the close-up's drag made a block";
        }
        DragToBlock(blocker, target);
        for (int i = 0; i < 6; ++i)
            Tick();
        SaveFrame(std::string("drag-block-") + c.name);
        const Messagebox* const refusal = GetShownLessonBox(33);
        const CardActor* const blocked = blocker->GetBlockedAttacker();
        if (c.selevmar) {
            EXPECT_EQ(blocked, nullptr) << "a creature carrying Selevmar blocked";
            ASSERT_NE(refusal, nullptr) << "the block was refused without a word";
            EXPECT_EQ(refusal->GetText(), GetString(u"PHYSDLG_ERROR_BlockerWithSelevmar"));
        } else {
            EXPECT_EQ(refusal, nullptr) << "a legal block was refused: " << plat::ToUtf8(refusal->GetText());
            const auto at = std::find(attackers.begin(), attackers.end(), blocked);
            EXPECT_EQ(blocked, target) << "the blocker let go over attacker " << c.target << " blocks "
                                       << (at == attackers.end() ? std::string("nothing")
                                                                 : "attacker " + std::to_string(at - attackers.begin()));
        }
        // The learner's next turn draws its card and comes to its main phase.
        test::ScriptedLearner player;
        EXPECT_TRUE(PlayUntil(player,
                              [] {
                                  return s_HumanTurn && GetHumanPlayerActor()->GetState() == HUMAN_STEP_MAIN &&
                                         GetTableFlow().cardDrawnByHand == nullptr;
                              },
                              12000))
            << "the game stands still after the block";
    });
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, DragBlockTest,
    ::testing::Values(DragBlockCase{"SelevmarOnTheBlocker", true, -1, 1},
                      DragBlockCase{"FirstBlock", false, -1, 3},
                      DragBlockCase{"ReblockOntoTheNext", false, 2, 3},
                      DragBlockCase{"ReblockOntoTheOneBefore", false, 2, 1},
                      DragBlockCase{"CloseUpDraggedFirst", false, -1, 3, true}),
    [](const ::testing::TestParamInfo<DragBlockCase>& info) { return std::string(info.param.name); });


// The labels' yellow text pixels in the rectangle, by row.
std::vector<std::vector<int>> YellowByRow(const Frame& frame, const RasterRect& r)
{
    std::vector<std::vector<int>> rows(static_cast<std::size_t>(std::max(r.Height(), 0)));
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            const std::uint16_t p = PixelAt(frame, x, y);
            if ((p >> 11 & 31) >= 28 && (p >> 5 & 63) >= 56 && (p & 31) <= 6)
                rows[static_cast<std::size_t>(y - r.top)].push_back(x);
        }
    }
    return rows;
}

// The learner attacks with a creature, which then gains flying until the end of the turn (as a spell gives it): on
// the tapped attacker the Flying label comes beside the Attacking label, neither printed over the other. The game
// goes on to the CPU's turn.
TEST_F(PhysicalCombatLoopTest, AnAttackerThatGainsFlyingShowsBothLabelsApart)
{
    RunInside([] {
        StartGame(1);
        test::ScriptedLearner learner(test::LearnerPolicy::PlaysNothing);
        CardActor* const attacker = AttackIntoADeadlyBlocker(learner);
        ASSERT_NE(attacker, nullptr);
        // The mouse leaves the card, so that nothing but the labels changes on it.
        test::QueueLeftMouse(plat::EventType::MouseMove, s_ClientWidth / 2, 5);
        for (int i = 0; i < 30; ++i)
            Tick();
        ASSERT_EQ(attacker->GetTapState(), TAP_TAPPED);
        RasterRect card;
        GetGameDisplay()->GetCardRect(attacker, card, false);
        const Frame attacking = DrawFrame();
        KeepFrame(attacking, "label-attacking");
        attacker->SetFlyingUntilEndOfTurn(true);
        attacker->UpdatePowerToughness(false);
        const Frame flying = DrawFrame();
        KeepFrame(flying, "label-attacking-flying");
        ASSERT_EQ(GetCardStateLabels(*attacker), LABEL_SHOWS_ATTACKING | LABEL_SHOWS_FLYING);

        const std::vector<std::vector<int>> before = YellowByRow(attacking, card);
        const std::vector<std::vector<int>> after = YellowByRow(flying, card);
        // The rows of the Attacking label, and those of the pixels the Flying label added.
        int attackingTop = 1 << 20;
        int attackingBottom = -1;
        int flyingTop = 1 << 20;
        int flyingBottom = -1;
        int lost = 0;
        for (std::size_t row = 0; row < before.size(); ++row) {
            const int y = card.top + static_cast<int>(row);
            for (const int x : before[row]) {
                attackingTop = std::min(attackingTop, y);
                attackingBottom = std::max(attackingBottom, y);
                lost += std::find(after[row].begin(), after[row].end(), x) == after[row].end() ? 1 : 0;
            }
            for (const int x : after[row]) {
                if (std::find(before[row].begin(), before[row].end(), x) != before[row].end())
                    continue;
                flyingTop = std::min(flyingTop, y);
                flyingBottom = std::max(flyingBottom, y);
            }
        }
        ASSERT_GE(attackingBottom, 0) << "no Attacking label";
        ASSERT_GE(flyingBottom, 0) << "no Flying label";
        EXPECT_EQ(lost, 0) << "the Flying label wipes " << lost << " pixels of the Attacking label";
        EXPECT_TRUE(flyingTop > attackingBottom || flyingBottom < attackingTop)
            << "the labels share rows: Attacking " << attackingTop << "-" << attackingBottom << ", Flying " << flyingTop
            << "-" << flyingBottom;

        ASSERT_TRUE(test::PressBoxButton(KIND_ATTACK_DECLARE, 0)) << "no Done to press";
        EXPECT_TRUE(PlayUntil(learner, [] { return s_CpuTurn && !s_HumanTurn; }, 6000))
            << "the game stands still after the attack";
    });
}

class FlyingAttackLoopTest : public test::AppFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        const int width = GetParam();
        UseShippedTable({"level01_u.cfg", "level02_u.cfg"}, width, width * 3 / 4);
    }
};

const CardSpecificDialog* ShownCardDialog()
{
    const CardSpecificDialog* const dialog = GetCurrentDialog();
    return dialog != nullptr && GetGameDisplay()->IsWindowRegistered(dialog) && !dialog->IsHidden() ? dialog
                                                                                                        : nullptr;
}

// A card dialog and the lesson box both up where one hides part of the other.
bool BoxesOverlap()
{
    const CardSpecificDialog* const dialog = ShownCardDialog();
    return dialog != nullptr && IsLessonBoxShowing() &&
           test::Overlap(test::WindowRect(*dialog), test::WindowRect(*GetLessonBox()));
}

// The CPU attacks with a flyer; the learner has a flyer and a creature without flying. Whatever words come (the
// flyers' dialog, the blocking pages) stand apart, none under another; the creature without flying dropped on the
// attacker is refused with the flyers' error, the flyer blocks it, and the game goes on to the learner's turn.
TEST_P(FlyingAttackLoopTest, AFlyerIsBlockedOnlyByAFlyerAndTheRefusalSaysWhy)
{
    const int width = GetParam();
    RunInside([width] {
        StartGame(2);
        test::ScriptedLearner waiting(test::LearnerPolicy::PlaysNothing);
        ASSERT_TRUE(PlayUntil(waiting, [&] { return IsCpuMainPhase() && waiting.Idle(); })) << "the CPU's turn never came";
        CardActor* const attacker = DealCreature(CD_HOSUNMEL, PLAYER_CPU);
        CardActor* const flyer = DealCreature(CD_NODOTRIC, PLAYER_HUMAN);
        const std::vector<int> plain = DeckCreatures();
        ASSERT_FALSE(plain.empty());
        CardActor* const walker = DealCreature(plain.front(), PLAYER_HUMAN);
        ASSERT_TRUE(attacker != nullptr && flyer != nullptr && walker != nullptr);
        ASSERT_TRUE(PlayUntil(waiting, [&] { return attacker->IsAttacking() || s_HumanTurn; })) << "no attack came";
        ASSERT_TRUE(attacker->IsAttacking()) << "the CPU did not attack";
        const std::string name = "flyer-attack-" + std::to_string(width);
        // The learner reads what comes up and answers it, until the page that takes blocks stands alone.
        int hidden = 0;
        std::string seen;
        int lastKind = -2;
        int sinceBalloon = 0;
        for (int frame = 0; frame < 2000 && GetShownLessonBox(KIND_BLOCKS_ASSIGN) == nullptr; ++frame) {
            hidden += BoxesOverlap() ? 1 : 0;
            const WordBalloon* const balloon = GetCpuTurnBalloon();
            const bool balloonShown = balloon != nullptr && GetGameDisplay()->IsWindowRegistered(balloon);
            const int kind = IsLessonBoxShowing()        ? GetLessonBox()->GetKindNumber()
                             : ShownCardDialog() != nullptr ? -3
                             : balloonShown                 ? -4
                                                            : -1;
            if (kind != lastKind)
                seen += " " + std::to_string(lastKind = kind);
            if (hidden == 1)
                SaveFrame(name + "-boxes-overlap");
            // The CPU's words are answered first; the card's words are read for seconds after them.
            sinceBalloon = balloonShown ? 0 : sinceBalloon + 1;
            if (balloonShown && balloon->GetButtonCount() > 0 && frame % 60 == 59)
                test::ClickCentre(balloon->GetButton(0));
            else if (const CardSpecificDialog* const dialog = ShownCardDialog(); dialog != nullptr && sinceBalloon > 180)
                test::ClickCentre(dialog->GetButton(0));
            else if (GetShownLessonBox(KIND_BLOCKS_FIRST_PAGE) != nullptr && frame % 60 == 59)
                test::ClickCentre(GetLessonBox()->GetButton(0));
            else
                Tick();
        }
        ASSERT_NE(GetShownLessonBox(KIND_BLOCKS_ASSIGN), nullptr) << "the blocking page never came; boxes seen:" << seen;
        for (int i = 0; i < 120; ++i) {
            hidden += BoxesOverlap() ? 1 : 0;
            Tick();
        }
        SaveFrame(name + "-blocking");
        EXPECT_EQ(hidden, 0) << "a box lay under another for " << hidden << " frames";
        EXPECT_EQ(ShownCardDialog(), nullptr) << "a card dialog stands beside the blocking page";

        DragToBlock(walker, attacker);
        EXPECT_EQ(walker->GetBlockedAttacker(), nullptr) << "a creature without flying blocked a flyer";
        const Messagebox* const refusal = GetShownLessonBox(33);
        EXPECT_NE(refusal, nullptr) << "the block was refused without a word";
        SaveFrame(name + "-refused");
        if (refusal != nullptr) {
            EXPECT_EQ(refusal->GetText(), GetString(u"PHYSDLG_ERROR_BlockingFliers"));
            test::ClickCentre(refusal->GetButton(0));
            ASSERT_TRUE(test::TickUntil([] { return GetShownLessonBox(33) == nullptr; }, 60));
        }
        DragToBlock(flyer, attacker);
        EXPECT_EQ(flyer->GetBlockedAttacker(), attacker) << "the flyer's block was refused";
        test::ScriptedLearner learner;
        EXPECT_TRUE(PlayUntil(learner, [] { return s_HumanTurn; }, 12000)) << "the game stands still after the block";
    });
}

INSTANTIATE_TEST_SUITE_P(Screens, FlyingAttackLoopTest, ::testing::Values(800, 1024),
                         [](const ::testing::TestParamInfo<int>& info) { return "Width" + std::to_string(info.param); });

// The CPU's announcement ("I am going to attack you!", OK and in the advanced lesson Respond) comes before it picks
// its attackers: while it is up no creature of the CPU is tapped or marked Attacking.
TEST_F(PhysicalCombatLoopTest, NoCreatureAttacksWhileTheCpuAnnouncesItsAttack)
{
    for (const int mode : {1, 2}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        RunInside([mode] {
            StartGame(mode);
            test::ScriptedLearner learner(test::LearnerPolicy::PlaysNothing);
            ASSERT_TRUE(PlayUntil(learner, [&] { return IsCpuMainPhase() && learner.Idle(); }))
                << "the CPU's turn never came";
            int attackerId = 0;
            int blockerId = 0;
            ASSERT_TRUE(FindFighters([](const CreatureStats&, const CreatureStats&) { return true; }, attackerId,
                                     blockerId));
            ASSERT_NE(DealCreature(attackerId, PLAYER_CPU), nullptr);
            // In the advanced lesson an instant that can aim at the CPU's creature and the lands to pay for it: the
            // learner has something to respond with.
            if (mode == 2) {
                const CardActor* const instant = test::DealFromDeck(PLAYER_HUMAN, true, [](const CARD& c) {
                    return c.GetCardType() == CT_INSTANT && c.GetSpellEffect()->effectType != EFFECT_COUNTER &&
                           (!c.GetSpellEffect()->needsTarget || (c.GetSpellTarget()->type & TT_CREATURE) != 0);
                });
                ASSERT_NE(instant, nullptr);
                test::DealLandsToPay(*instant);
            }
            ASSERT_TRUE(PlayUntil(learner, [] { return GetShownOpponentBalloon(BALLOON_ANNOUNCE) != nullptr; }))
                << "no announcement came";
            for (int frame = 0; frame < 30; ++frame) {
                for (const CardActor* card : GetCardActors()) {
                    if (card->GetOwner() != PLAYER_CPU || card->GetCardType() != CT_CREATURE)
                        continue;
                    EXPECT_FALSE(card->IsAttacking()) << "frame " << frame;
                    EXPECT_NE(card->GetTapState(), TAP_TAPPED) << "frame " << frame;
                }
                Tick();
            }
            SaveFrame("announcement-" + std::to_string(mode));
            if (mode == 1)
                return;
            // The learner answers Respond: the CPU waits for the response before it picks its attackers.
            WordBalloon* const balloon = GetShownOpponentBalloon(BALLOON_ANNOUNCE);
            ASSERT_NE(balloon, nullptr);
            ASSERT_TRUE(test::ClickCentre(balloon->GetButton(1), 1));
            for (int frame = 0; frame < 120; ++frame) {
                for (const CardActor* card : GetCardActors()) {
                    if (card->GetOwner() != PLAYER_CPU || card->GetCardType() != CT_CREATURE)
                        continue;
                    EXPECT_FALSE(card->IsAttacking()) << "frame " << frame << " after Respond";
                    EXPECT_NE(card->GetTapState(), TAP_TAPPED) << "frame " << frame << " after Respond";
                }
                if (frame == 30)
                    SaveFrame("announcement-respond");
                Tick();
            }
            // Done: the CPU goes on with its attack.
            ASSERT_TRUE(test::PressBoxButton(KIND_INSTANT_ANSWER, 0));
            ASSERT_TRUE(PlayUntil(learner, [] {
                for (const CardActor* card : GetCardActors())
                    if (card->GetOwner() == PLAYER_CPU && card->IsAttacking())
                        return true;
                return false;
            }, 3000)) << "the CPU never attacked after the response";
        });
        ForgetLastGame();
    }
}

} // namespace
