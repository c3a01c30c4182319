// Where the physical lesson's boxes open, in the real frame loop with the shipped data at 800x600: the scripted
// learner plays to its main phase, then the learner's own mouse moves cards and boxes. A box opens where the learner
// left the last one it moved, never where the program moved one aside. The frames are saved when
// TESSEL_SAVE_FRAMES names a folder.
#include "tests/app/AppFixture.h"
#include "tests/app/LearnerWatch.h"
#include "tests/app/MouseGesture.h"
#include "tests/app/ScriptedLearner.h"
#include "tests/cards/DealtCard.h"

#include "cards/Card.h"
#include "cards/CardActor.h"
#include "cards/CardBehaviour.h"
#include "cards/CardWindows.h"
#include "cards/LifeToken.h"
#include "cards/TableInput.h"
#include "cards/TableReset.h"
#include "engine/raster/Raster.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/CardMoveState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TableFlowState.h"
#include "gamestate/TurnFlags.h"
#include "gui/GUI_Manager.h"
#include "gui/Messagebox.h"
#include "lessons/CpuPhysicalTurn.h"
#include "lessons/HumanTurnSteps.h"
#include "lessons/LessonBox.h"
#include "lessons/UntapDrawPrompts.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/ManaPool.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using test::PlayUntil;
using test::Tick;
using test::TickUntil;
using test::VisiblePoint;

constexpr int KIND_PLAY_ERROR = 11;
constexpr int HUMAN_MAIN = 5;

using LessonBoxPlaceLoopTest = test::PhysicalTableFixture;

// The basic lesson begun as the colour page begins it, on a seed the tests replay.
void BeginBasicGame()
{
    Tick();
    SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
    plat::SeedRand(3);
    ResetTable(1);
}

void SaveFrame(const std::string& moment)
{
    GetRaster()->Invalidate();
    Tick();
    if (const char* const folder = std::getenv("TESSEL_SAVE_FRAMES"))
        plat::headless::SaveFrameBmp(plat::headless::LastFrame(), std::string(folder) + "/lessonbox-place-" + moment + ".bmp");
}

void Drag(int fromX, int fromY, int toX, int toY)
{
    test::MouseGesture mouse(6, 6);
    mouse.Drag(fromX, fromY, toX, toY);
    while (mouse.Step())
        Tick();
}

// The learner drags the box by its top strip, this far each way.
void DragBoxBy(const Messagebox& box, int dx, int dy)
{
    const RasterRect& strip = box.GetDragArea();
    const int grabX = box.GetLeft() + (strip.left + strip.right) / 2;
    const int grabY = box.GetTop() + (strip.top + strip.bottom) / 2;
    Drag(grabX, grabY, grabX + dx, grabY + dy);
}

const Messagebox* ShownBox()
{
    return IsLessonBoxShowing() ? GetLessonBox() : nullptr;
}

// The scripted learner plays until its main phase of a later turn shows the main-phase box, nothing under way.
void PlayToMainPhaseBox(test::ScriptedLearner& learner)
{
    const auto ready = [] {
        const Actor* const human = GetHumanPlayerActor();
        const Messagebox* const box = ShownBox();
        return s_HumanTurn && s_HumanTurnCount >= 2 && human != nullptr && human->GetState() == HUMAN_MAIN &&
               IsLandPlayedThisTurn() && GetTableFlow().castingCard == nullptr && GetCardBeingPaid() == nullptr &&
               GetUnaffordableCard() == nullptr && box != nullptr &&
               (box->GetKindNumber() == 4 || box->GetKindNumber() == 6);
    };
    for (int frame = 0; frame < 40000; ++frame) {
        if (ready() && learner.Idle())
            return;
        learner.Step();
        Tick();
    }
    FAIL() << "the learner's main phase never came";
}

// A creature of the learner's deck that its lands cannot pay for, dealt into the hand.
CardActor* DealDearCreature()
{
    const int available = GetAvailableMana(PLAYER_HUMAN).Total();
    const PlayerState& human = *GetPlayerState(PLAYER_HUMAN);
    for (int i = 0; i < human.m_LibraryCount; ++i) {
        const int id = human.m_Library[static_cast<std::size_t>(i)];
        const CARD& def = g_CardDefs[static_cast<std::size_t>(id)];
        if (def.GetCardType() == CT_CREATURE && def.GetManaCounters()->Total() > available + 1)
            return test::DealCard(id, PLAYER_HUMAN, true);
    }
    return nullptr;
}

// The learner drops a creature it cannot pay for where the advice stands: the error box moves off the card. Once the
// card is taken back and its error closed, the next box opens at the advice's place again; a box the learner drags
// aside sets the place of the boxes after it.
TEST_F(LessonBoxPlaceLoopTest, ABoxTheProgramMovedOffACardLeavesTheAdvicesPlaceAsItWas)
{
    RunInside([] {
        BeginBasicGame();
        test::ScriptedLearner learner;
        PlayToMainPhaseBox(learner);
        const int adviceX = ShownBox()->GetLeft();
        const int adviceY = ShownBox()->GetTop();

        CardActor* const creature = DealDearCreature();
        ASSERT_NE(creature, nullptr);
        for (int i = 0; i < 40; ++i)
            Tick();
        int x = 0;
        int y = 0;
        ASSERT_TRUE(VisiblePoint(creature, x, y));
        RasterRect from;
        GetGameDisplay()->GetCardRect(creature, from, false);
        // The card's top-left corner lands a little inside the advice's place.
        Drag(x, y, adviceX + 20 + (x - from.left), adviceY + 20 + (y - from.top));
        ASSERT_EQ(GetUnaffordableCard(), creature) << "the dear creature is not refused";
        const Messagebox* const error = GetShownLessonBox(KIND_PLAY_ERROR);
        ASSERT_NE(error, nullptr) << "no error box";
        ASSERT_TRUE(error->GetLeft() != adviceX || error->GetTop() != adviceY) << "the error box was not moved aside";
        SaveFrame("error-moved");

        ASSERT_TRUE(VisiblePoint(creature, x, y));
        Drag(x, y, 400, 590);
        ASSERT_TRUE(TickUntil([] { return GetUnaffordableCard() == nullptr; }, 60)) << "the card stays parked";
        ASSERT_TRUE(TickUntil([] { return ShownBox() != nullptr && ShownBox()->GetKindNumber() != KIND_PLAY_ERROR; },
                              600))
            << "no box follows";
        SaveFrame("next-box");
        EXPECT_EQ(ShownBox()->GetLeft(), adviceX) << "the next box opens where the error box was moved";
        EXPECT_EQ(ShownBox()->GetTop(), adviceY);

        // The learner drags that box by its top strip, to a place clear of the CPU's creatures: the boxes after it
        // open where the learner left it (the next, on the CPU's attack, would stand clear of the attacker).
        const Messagebox& box = *ShownBox();
        const int kind = box.GetKindNumber();
        DragBoxBy(box, -140, 60);
        const int chosenX = box.GetLeft();
        const int chosenY = box.GetTop();
        ASSERT_TRUE(chosenX != adviceX || chosenY != adviceY) << "the box did not move";
        ASSERT_TRUE(PlayUntil(learner, [kind] { return ShownBox() != nullptr && ShownBox()->GetKindNumber() != kind; }))
            << "no other box came";
        SaveFrame("after-learner-moved");
        EXPECT_EQ(ShownBox()->GetLeft(), chosenX) << "the box after it does not open where the learner left it";
        EXPECT_EQ(ShownBox()->GetTop(), chosenY);
    });
}

RasterRect HumanLifeTrack()
{
    const RasterRect first = GetLifeTrackCell(PLAYER_HUMAN, LIFE_TRACK_CELLS);
    const RasterRect last = GetLifeTrackCell(PLAYER_HUMAN, 1);
    return RasterRect{std::min(first.left, last.left), std::min(first.top, last.top), std::max(first.right, last.right),
                      std::max(first.bottom, last.bottom)};
}

RasterRect WindowRect(const GUI_Window& window)
{
    return RasterRect{window.GetLeft(), window.GetTop(), window.GetRight(), window.GetBottom()};
}

bool Overlap(const RasterRect& a, const RasterRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A creature of the CPU's deck that deals damage, dealt onto its table.
CardActor* DealCpuAttacker()
{
    const PlayerState& cpu = *GetPlayerState(PLAYER_CPU);
    for (int i = 0; i < cpu.m_LibraryCount; ++i) {
        const int id = cpu.m_Library[static_cast<std::size_t>(i)];
        const CARD& def = g_CardDefs[static_cast<std::size_t>(id)];
        if (def.GetCardType() == CT_CREATURE && !def.HasActivatedAbility() && def.GetCreatureStats()->power > 0) {
            CardActor* const card = test::DealCard(id, PLAYER_CPU, false);
            if (card != nullptr)
                card->m_Position.z = CARD_START_DEPTH;
            return card;
        }
    }
    return nullptr;
}

// The learner plays on until the CPU's main phase, the table at rest.
bool PlayToCpuMainPhase(test::ScriptedLearner& learner)
{
    return PlayUntil(learner, [&learner] {
        const Actor* const cpu = GetCpuPlayerActor();
        return s_CpuTurn && !s_HumanTurn && cpu != nullptr && cpu->GetState() == CPU_STEP_MAIN && learner.Idle();
    });
}

// The learner leaves a box over its own life track; later the CPU's attack costs it life. The box that asks it to
// move its life token opens clear of the token and the track, so the token can be dragged, and the game goes on to
// the learner's next turn.
TEST_F(LessonBoxPlaceLoopTest, TheLifeTokensBoxOpensClearOfTheTrackTheLearnerLeftABoxOver)
{
    RunInside([] {
        BeginBasicGame();
        test::ScriptedLearner learner;
        PlayToMainPhaseBox(learner);
        const Messagebox& box = *ShownBox();
        const RasterRect track = HumanLifeTrack();
        DragBoxBy(box, track.left - 40 - box.GetLeft(), track.top + 5 - box.GetTop());
        ASSERT_TRUE(Overlap(WindowRect(box), track)) << "the box was not dragged over the life track";
        SaveFrame("box-over-track");

        test::ScriptedLearner bystander(test::LearnerPolicy::NeverFights);
        ASSERT_TRUE(PlayToCpuMainPhase(bystander)) << "the CPU's turn never came";
        ASSERT_NE(DealCpuAttacker(), nullptr);
        const LifeToken& token = *GetLifeToken(PLAYER_HUMAN);
        ASSERT_TRUE(PlayUntil(bystander, [&] { return token.IsBoxShown() || s_HumanTurn; })) << "no damage came";
        ASSERT_TRUE(token.IsBoxShown()) << "the learner lost no life";
        SaveFrame("token-box");
        const RasterRect cell = GetLifeTrackCell(PLAYER_HUMAN, WrapLifeToTrack(GetPlayerState(PLAYER_HUMAN)->GetLife()));
        EXPECT_FALSE(Overlap(WindowRect(*token.box), token.rect)) << "the box covers the token";
        EXPECT_FALSE(Overlap(WindowRect(*token.box), cell)) << "the box covers the cell the token goes to";

        EXPECT_TRUE(PlayUntil(bystander, [] { return s_HumanTurn; })) << "the life token could not be moved";
        EXPECT_EQ(token.actor->GetState(), TOKEN_SETTLED);
        EXPECT_EQ(GetLifeAtTokenRect(PLAYER_HUMAN, token.rect),
                  WrapLifeToTrack(GetPlayerState(PLAYER_HUMAN)->GetLife()));
    });
}

// The learner leaves a box over its own life track in its first main phase; in the CPU's turn the CPU casts a spell
// that drains the learner's life. The stack's prompt that tells of the loss, which sends the learner to its token,
// stands clear of the track in every frame, and the game goes on to the learner's next turn.
TEST_F(LessonBoxPlaceLoopTest, TheDrainsPromptStandsClearOfTheTrackTheLearnerLeftABoxOver)
{
    RunInside([] {
        BeginBasicGame();
        test::ScriptedLearner learner(test::LearnerPolicy::PlaysNothing);
        ASSERT_TRUE(PlayUntil(learner, [&learner] {
            const Actor* const human = GetHumanPlayerActor();
            return s_HumanTurn && human != nullptr && human->GetState() == HUMAN_MAIN && ShownBox() != nullptr &&
                   learner.Idle();
        })) << "the learner's main phase never came";
        const Messagebox& box = *ShownBox();
        const RasterRect track = HumanLifeTrack();
        DragBoxBy(box, track.left - 40 - box.GetLeft(), track.top + 5 - box.GetTop());
        ASSERT_TRUE(Overlap(WindowRect(box), track)) << "the box was not dragged over the life track";

        ASSERT_TRUE(PlayToCpuMainPhase(learner)) << "the CPU's turn never came";
        // As later in a game: the CPU has lost life and has a creature to attack with. It drains life after its
        // attack, once its lands have paid for the creatures of its hand.
        PlayerState::SetLife(PLAYER_CPU, 12, 0);
        ASSERT_NE(test::DealCardOnTable(CD_KAVORVIN, PLAYER_CPU), nullptr);
        CardActor* const drain = test::DealCard(CD_VEKINDAL, PLAYER_CPU, true);
        ASSERT_NE(drain, nullptr);
        for (CardActor* const card : GetCardActors())
            if (card->GetOwner() == PLAYER_CPU && card->IsHeld() && !card->IsInLibrary() && !card->IsLand())
                test::DealLandsToPay(*card, PLAYER_CPU);
        const std::u16string name = drain->GetNameField();
        bool told = false;
        std::string over;
        ASSERT_TRUE(PlayUntil(learner, [&] {
            for (const GUI_Window* const window : test::ShownBoxes()) {
                const auto* const prompt = dynamic_cast<const Messagebox*>(window);
                if (prompt == nullptr || prompt->GetText().find(name) == std::u16string::npos ||
                    prompt->GetText().find(u"life") == std::u16string::npos)
                    continue;
                told = true;
                if (Overlap(WindowRect(*prompt), track) && over.empty()) {
                    over = plat::ToUtf8(prompt->GetText());
                    SaveFrame("drain-prompt-over-track");
                }
            }
            return s_HumanTurn;
        })) << "the game stands still after the drain";
        EXPECT_TRUE(told) << "no prompt told of the drain";
        EXPECT_EQ(GetPlayerState(PLAYER_CPU)->GetLife(), 14) << "the drain gave the CPU no life";
        EXPECT_EQ(over, "") << "the prompt lies over the life track: " << over;
        EXPECT_EQ(GetLifeAtTokenRect(PLAYER_HUMAN, GetLifeToken(PLAYER_HUMAN)->rect),
                  WrapLifeToTrack(GetPlayerState(PLAYER_HUMAN)->GetLife()));
    });
}

// The learner's tapped card the window lies over, or null.
const CardActor* TappedCardUnder(const GUI_Window& window)
{
    for (const CardActor* const card : GetCardActors()) {
        if (card->GetOwner() != PLAYER_HUMAN || card->IsHeld() || card->IsInLibrary() ||
            card->GetTapState() != TAP_TAPPED)
            continue;
        RasterRect rect;
        GetGameDisplay()->GetCardRect(card, rect, false);
        if (Overlap(WindowRect(window), rect))
            return card;
    }
    return nullptr;
}

// The learner leaves a box over its own lands; they lie tapped when its next turn begins. The box that asks it to
// untap them opens clear of every tapped card, from its first frame until the last card is untapped, and the learner
// clicks them upright and plays on to the CPU's next turn.
TEST_F(LessonBoxPlaceLoopTest, TheUntapBoxOpensClearOfTheTappedLandsTheLearnerLeftABoxOver)
{
    RunInside([] {
        BeginBasicGame();
        test::ScriptedLearner learner;
        PlayToMainPhaseBox(learner);
        const CardActor* land = nullptr;
        for (const CardActor* const card : GetCardActors())
            if (card->GetOwner() == PLAYER_HUMAN && card->IsLand() && !card->IsHeld() && !card->IsInLibrary())
                land = card;
        ASSERT_NE(land, nullptr) << "the learner has no land on the table";
        RasterRect lands;
        GetGameDisplay()->GetCardRect(land, lands, false);
        const Messagebox& box = *ShownBox();
        DragBoxBy(box, lands.left - box.GetLeft(), lands.top - box.GetTop());
        ASSERT_TRUE(Overlap(WindowRect(box), lands)) << "the box was not dragged over the lands";
        SaveFrame("box-over-lands");

        test::ScriptedLearner bystander(test::LearnerPolicy::NeverFights);
        ASSERT_TRUE(PlayToCpuMainPhase(bystander)) << "the CPU's turn never came";
        // The learner's lands lie tapped, as if their mana had been spent in the CPU's turn.
        for (CardActor* const card : GetCardActors())
            if (card->GetOwner() == PLAYER_HUMAN && card->IsLand() && !card->IsHeld() && !card->IsInLibrary())
                card->SetTapState(TAP_TAPPED);

        const auto inUntapStep = [] {
            const Actor* const human = GetHumanPlayerActor();
            return s_HumanTurn && human != nullptr && human->GetState() == HUMAN_STEP_UNTAP;
        };
        bool asked = false;
        bool stepCame = false;
        std::string over;
        const bool untapped = PlayUntil(bystander, [&] {
            stepCame = stepCame || inUntapStep();
            const Messagebox* const shown = ShownBox();
            if (inUntapStep() && shown != nullptr && !shown->IsHidden() && IsUntapKind(shown->GetKindNumber())) {
                asked = true;
                const CardActor* const under = TappedCardUnder(*shown);
                if (under != nullptr && over.empty()) {
                    over = plat::ToUtf8(under->GetName());
                    SaveFrame("untap-box-over-lands");
                }
            }
            return stepCame && !inUntapStep();
        });
        EXPECT_TRUE(asked) << "no box asked for the untap";
        EXPECT_EQ(over, "") << "the untap box lies over the tapped " << over;
        ASSERT_TRUE(untapped) << "the untap step never ended";
        const int turn = s_HumanTurnCount;
        EXPECT_TRUE(PlayUntil(bystander, [turn] { return s_CpuTurn && !s_HumanTurn && s_HumanTurnCount == turn; }))
            << "the game stands still in the learner's turn " << turn;
    });
}

} // namespace

namespace {

struct TableSize {
    int width;
    int height;
};

class NamedCardsBoxLoopTest : public test::AppFixture, public ::testing::WithParamInterface<TableSize> {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        UseShippedTable({"level01_u.cfg", "level02_u.cfg"}, GetParam().width, GetParam().height);
        ForgetLastGame();
    }
};

INSTANTIATE_TEST_SUITE_P(Sizes, NamedCardsBoxLoopTest, ::testing::Values(TableSize{800, 600}, TableSize{1024, 768}),
                         [](const auto& info) { return std::to_string(info.param.width); });

std::string Text(const RasterRect& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

RasterRect CardRect(const CardActor* card)
{
    RasterRect r;
    GetGameDisplay()->GetCardRect(card, r, false);
    return r;
}

// The plain creatures of the owner's deck, toughest first: no ability or keyword changes who attacks or blocks.
std::vector<int> PlainCreatures(int owner)
{
    std::vector<int> ids;
    const PlayerState& record = *GetPlayerState(owner);
    for (int i = 0; i < record.m_LibraryCount; ++i) {
        const int id = record.m_Library[static_cast<std::size_t>(i)];
        const CARD& card = g_CardDefs[static_cast<std::size_t>(id)];
        if (card.GetCardType() == CT_CREATURE && !card.HasActivatedAbility() && !card.HasStaticAbility() &&
            card.GetCreatureStats()->power > 0)
            ids.push_back(id);
    }
    std::stable_sort(ids.begin(), ids.end(), [](int a, int b) {
        return g_CardDefs[static_cast<std::size_t>(a)].GetCreatureStats()->toughness >
               g_CardDefs[static_cast<std::size_t>(b)].GetCreatureStats()->toughness;
    });
    return ids;
}

// Three of the CPU's creatures that attack, and two of the learner's that could block: the box asking for blocks
// names them all.
std::vector<const CardActor*> DealAttackersAndBlockers()
{
    const std::vector<int> big = PlainCreatures(PLAYER_CPU);
    const std::vector<int> small = PlainCreatures(PLAYER_HUMAN);
    std::vector<const CardActor*> named;
    if (big.empty() || small.empty())
        return named;
    for (int i = 0; i < 3; ++i)
        named.push_back(test::DealCardOnTable(big.front(), PLAYER_CPU));
    for (int i = 0; i < 2; ++i)
        named.push_back(test::DealCardOnTable(small.back(), PLAYER_HUMAN));
    return named;
}

// Three of the CPU's creatures on its table, and in its hand a fourth with the lands to pay for it: cast, it lands
// in the fourth place of the row, the box on it names it.
std::vector<const CardActor*> DealSpellAfterThreeCreatures()
{
    const std::vector<int> ids = PlainCreatures(PLAYER_CPU);
    if (ids.empty())
        return {};
    for (int i = 0; i < 3; ++i)
        test::DealCardOnTable(ids.front(), PLAYER_CPU);
    CardActor* const spell = test::DealCard(ids.front(), PLAYER_CPU, true);
    // Basic lands by colour counter (generic, red, green, blue, black, white).
    constexpr int LAND_OF_COUNTER[6] = {13, 1, 13, 5, 17, 9};
    for (int counter = 0; counter < 6; ++counter)
        for (int i = 0; i < spell->GetCost().At(counter); ++i)
            test::DealCardOnTable(LAND_OF_COUNTER[counter], PLAYER_CPU);
    return {spell};
}

// The learner's creature that blocks the CPU's attacker and dies in the fight, the attacker surviving.
int s_VictimId = 0;

// A creature of the CPU's that attacks and kills a blocker of the learner's deck without dying: the box on the
// fight's result names both at length.
std::vector<const CardActor*> DealAttackerWithAVictim()
{
    for (const int attackerId : PlainCreatures(PLAYER_CPU)) {
        const CreatureStats& a = *g_CardDefs[static_cast<std::size_t>(attackerId)].GetCreatureStats();
        for (const int victimId : PlainCreatures(PLAYER_HUMAN)) {
            const CreatureStats& v = *g_CardDefs[static_cast<std::size_t>(victimId)].GetCreatureStats();
            if (v.toughness <= a.power && v.power < a.toughness) {
                s_VictimId = victimId;
                return {test::DealCardOnTable(attackerId, PLAYER_CPU)};
            }
        }
    }
    return {};
}

struct NamedCardsCase {
    const char* name;
    // At the CPU's main phase: deals the cards and gives those the box will name.
    std::vector<const CardActor*> (*deal)();
    int kind;
    // The learner blocks the attacker with its victim, dealt once the attack comes.
    bool blockWithVictim = false;
};

const NamedCardsCase NAMED_CARDS_CASES[] = {
    {"the blocking advice names the attackers and the blockers", DealAttackersAndBlockers, 24},
    {"the box on the CPU's spell names the spell", DealSpellAfterThreeCreatures, 20},
    {"the fight's result names the attacker and its blocker", DealAttackerWithAVictim, 31, true},
};

// The attacker attacks; its victim comes onto the learner's table and the learner drags it onto the attacker once
// the blocking advice asks for blocks. The victim joins the named cards.
void BlockWithVictim(test::ScriptedLearner& learner, std::vector<const CardActor*>& named)
{
    const CardActor* const attacker = named.front();
    ASSERT_TRUE(PlayUntil(learner, [&] { return attacker->IsAttacking() || s_HumanTurn; }) && attacker->IsAttacking())
        << "the CPU did not attack";
    const CardActor* const victim = test::DealCardOnTable(s_VictimId, PLAYER_HUMAN);
    ASSERT_NE(victim, nullptr);
    named.push_back(victim);
    ASSERT_TRUE(PlayUntil(learner, [&] { return GetShownLessonBox(24) != nullptr && learner.Idle(); }))
        << "no blocking advice";
    int fromX = 0;
    int fromY = 0;
    int toX = 0;
    int toY = 0;
    ASSERT_TRUE(VisiblePoint(victim, fromX, fromY, s_ClientWidth, s_ClientHeight) &&
                VisiblePoint(attacker, toX, toY, s_ClientWidth, s_ClientHeight));
    Drag(fromX, fromY, toX, toY);
    ASSERT_EQ(victim->GetBlockedAttacker(), attacker) << "the drag made no block";
}

// Each box that names cards of the table stands clear of them once they lie at rest, inside the client, its
// buttons inside it; the learner answers it and the game goes on to the learner's next turn.
TEST_P(NamedCardsBoxLoopTest, ABoxStandsClearOfTheCardsItNames)
{
    for (const NamedCardsCase& c : NAMED_CARDS_CASES) {
        SCOPED_TRACE(c.name);
        ForgetLastGame();
        RunInside([&c] {
            BeginBasicGame();
            test::ScriptedLearner learner(test::LearnerPolicy::PlaysNothing);
            ASSERT_TRUE(PlayUntil(learner, [&] {
                const Actor* const cpu = GetCpuPlayerActor();
                return s_CpuTurn && !s_HumanTurn && cpu != nullptr && cpu->GetState() == CPU_STEP_MAIN && learner.Idle();
            })) << "the CPU's turn never came";
            std::vector<const CardActor*> named = c.deal();
            ASSERT_FALSE(named.empty());
            if (c.blockWithVictim)
                ASSERT_NO_FATAL_FAILURE(BlockWithVictim(learner, named));
            // After a fight the learner reads the box before it buries its dead.
            ASSERT_TRUE(PlayUntil(learner, [&] {
                return GetShownLessonBox(c.kind) != nullptr && (c.blockWithVictim || learner.Idle());
            })) << "the box never came";
            // The cards settle while the learner reads.
            ASSERT_TRUE(TickUntil([] { return !IsAnyCardMoving(); }, 300));
            for (int i = 0; i < 30; ++i)
                Tick();
            ASSERT_NE(GetShownLessonBox(c.kind), nullptr) << "the box went while the learner read it";
            const Messagebox& box = *GetShownLessonBox(c.kind);
            const RasterRect boxRect = WindowRect(box);
            // With the cards at rest the box stays put.
            for (int i = 0; i < 60; ++i)
                Tick();
            EXPECT_EQ(Text(WindowRect(box)), Text(boxRect)) << "the box moved with the cards at rest";
            SaveFrame(std::string("named-") + std::to_string(c.kind) + "-" + std::to_string(s_ClientWidth));
            for (const CardActor* const card : named)
                EXPECT_FALSE(Overlap(boxRect, CardRect(card)))
                    << "the box at " << Text(boxRect) << " covers a card it names at " << Text(CardRect(card));
            EXPECT_TRUE(boxRect.left >= 0 && boxRect.top >= 0 && boxRect.right <= s_ClientWidth &&
                        boxRect.bottom <= s_ClientHeight)
                << "the box at " << Text(boxRect) << " leaves the client";
            for (int i = 0; i < box.GetButtonCount(); ++i) {
                const RasterRect button = WindowRect(*box.GetButton(i));
                EXPECT_TRUE(button.left >= boxRect.left && button.right <= boxRect.right && button.top >= boxRect.top &&
                            button.bottom <= boxRect.bottom)
                    << "button " << i << " at " << Text(button) << " outside the box at " << Text(boxRect);
            }
            const int turns = s_HumanTurnCount;
            const int buried = GetPlayerState(PLAYER_HUMAN)->m_GraveyardCount;
            EXPECT_TRUE(PlayUntil(learner, [turns] { return s_HumanTurn && s_HumanTurnCount > turns; }))
                << "the learner's next turn never came";
            if (c.blockWithVictim)
                EXPECT_GT(GetPlayerState(PLAYER_HUMAN)->m_GraveyardCount, buried) << "the dead blocker was not buried";
        });
    }
}

RasterRect LifeTrack(int player)
{
    const RasterRect first = GetLifeTrackCell(player, LIFE_TRACK_CELLS);
    const RasterRect last = GetLifeTrackCell(player, 1);
    return RasterRect{std::min(first.left, last.left), std::min(first.top, last.top), std::max(first.right, last.right),
                      std::max(first.bottom, last.bottom)};
}

// The learner drags the turn's card from its library down into the hand, slowly, over the hand: the hand stays
// down, clear of the library the card comes from and of the life track beside it; dropped, the card joins the hand
// and the game goes on to the CPU's turn.
TEST_P(NamedCardsBoxLoopTest, TheHandLeavesTheLibraryAndTheLifeTrackInSightWhileACardIsDrawn)
{
    RunInside([] {
        BeginBasicGame();
        test::ScriptedLearner learner(test::LearnerPolicy::PlaysNothing);
        ASSERT_TRUE(PlayUntil(learner, [&] {
            const CardActor* const card = GetTableFlow().cardDrawnByHand;
            return s_HumanTurnCount >= 2 && card != nullptr && !card->IsDragging() && learner.Idle();
        })) << "no card waits on the library";
        for (int i = 0; i < 30; ++i)
            Tick();
        const CardActor* const drawn = GetTableFlow().cardDrawnByHand;
        const int handBefore = GetTableInput().handCount;
        RasterRect library;
        GetGameDisplay()->GetPlayerLibraryRect(library, true);
        const RasterRect track = LifeTrack(PLAYER_HUMAN);
        const int fromX = static_cast<int>(drawn->m_Position.x) + 20;
        const int fromY = static_cast<int>(drawn->m_Position.y) + 20;
        const int toX = GetGameDisplay()->m_HandSlots[0].x + 20;
        const int toY = GetGameDisplay()->m_HandSlots[0].y + 20;
        test::Mouse(plat::EventType::MouseMove, fromX, fromY);
        test::Mouse(plat::EventType::ButtonDown, fromX, fromY);
        bool covered = false;
        for (int step = 1; step <= 20 && !covered; ++step) {
            test::Mouse(plat::EventType::MouseMove, fromX + (toX - fromX) * step / 20, fromY + (toY - fromY) * step / 20);
            for (int rest = 0; rest < 10; ++rest)
                Tick();
            for (const CardActor* const card : GetTableInput().handList) {
                if (card == drawn)
                    continue;
                const RasterRect r = CardRect(card);
                if (Overlap(r, library) || Overlap(r, track)) {
                    SaveFrame("drawn-card-" + std::to_string(s_ClientWidth));
                    ADD_FAILURE() << "a hand card at " << Text(r) << " covers the library " << Text(library)
                                  << " or the life track " << Text(track);
                    covered = true;
                    break;
                }
            }
        }
        test::Mouse(plat::EventType::ButtonUp, toX, toY);
        ASSERT_TRUE(TickUntil([] { return GetTableFlow().cardDrawnByHand == nullptr; }, 300)) << "the card was not taken";
        for (int i = 0; i < 30; ++i)
            Tick();
        EXPECT_EQ(GetTableInput().handCount, handBefore + 1) << "the card did not join the hand";
        EXPECT_TRUE(PlayUntil(learner, [] { return s_CpuTurn && !s_HumanTurn; })) << "the CPU's turn never came";
    });
}

} // namespace
