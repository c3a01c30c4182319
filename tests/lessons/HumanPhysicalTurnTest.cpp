/*
 * Tests of the human player's turn in the physical-card lessons, driven one frame at a time by
 * calling HumanPhysicalTurn on a spawned player actor. The fixture resets the spell stack, gives
 * the human a 40-card library and flags the actor for its first frame; Start runs that first
 * frame, which deals the opening hand, then hands the turn to the human. Each test sets step
 * globals and actor state directly, runs a few frames and checks the resulting step, the lesson
 * box shown or the cards' tap and attack state. Because those globals and the actor registry
 * outlive a test case, each loop removes the cards it made with RemoveActor and
 * PurgeRemovedActors, deletes its lesson box and clears any strings it added.
 */
#include "cards/CardIds.h"
#include "engine/core/StringTable.h"
#include "engine/sound/HintRegistry.h"
#include "gamestate/OnlineTurnState.h"
#include "gamestate/PhysicalAdviceState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gui/CardSpecificDialog.h"
#include "gui/DialogManager.h"
#include "gui/ExplanatoryWindow.h"
#include "gui/GUI_TextButton.h"
#include "lessons/HumanPhysicalTurn.h"
#include "lessons/HumanTurnSteps.h"
#include "lessons/PhysicalLesson.h"
#include "lessons/TurnAdvice.h"
#include "lessons/UntapDrawPrompts.h"
#include "rules/BoardQueries.h"
#include "rules/PendingCards.h"
#include "rules/TableSelection.h"
#include "tests/lessons/LessonFixture.h"

#include <vector>

namespace {

using lessontest::LessonTest;

// A modal card dialog that answers only to its own event.
class WaitingModalDialog : public CardSpecificDialog {
public:
    // The only event id TestEvent accepts; the dialog test posts it with PostDialogEvent to put
    // this dialog in the queue.
    static constexpr int EVENT = 1000;
    WaitingModalDialog() : CardSpecificDialog(0, 0, nullptr, {}, -1) {}
    // Only the posted EVENT arms the dialog, and TestCardEvent never matches, so no card on the
    // table can trigger it by accident.
    bool TestEvent(int event, Actor*) override { return event == EVENT; }
    bool TestCardEvent(int, Actor*) override { return false; }
    // Modal and never exhausted, so once queued it stays until the test destroys it with
    // DestroyAllDialogs.
    bool IsModal() const override { return true; }
    bool IsExhausted() const override { return false; }
};

// Runs in mode 2 with its own player actor; each test reaches the step it checks either through
// Start and real frames or by setting the actor's state directly.
class HumanPhysicalTurnTest : public LessonTest {
protected:
    void SetUp() override
    {
        LessonTest::SetUp();
        SetMode(2);
        // Reset(1) followed by OpenWindow is the stack's starting condition; the dialog test
        // restores exactly this pair after each case.
        GetSpellStack().Reset(1);
        GetSpellStack().OpenWindow();
        // The draw tests depend on this count: DrawingPastTheLibraryLoses sets the next draw index
        // to 40, one past the last card.
        FillHumanLibrary(40);
        m_player = SpawnActor(u"player", 0, nullptr, 0, 0, 0, 0, 0, 0);
        // With this flag set, the first HumanPhysicalTurn call runs the game start, which clears
        // it and moves the next draw index from 0 to 7.
        m_player->m_Flags |= ACTOR_FLAG_FIRST_FRAME;
    }

    // Each call is one frame of the turn; the actor's state only advances inside these calls.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            HumanPhysicalTurn(m_player);
    }

    // The game starts and the human has the turn; the opening draw is left out.
    void Start()
    {
        Frames(1);
        HandTurnTo(PLAYER_HUMAN);
        // Set after HandTurnTo so no draw is owed when the following frames run.
        Human().m_CardsToDraw = 0;
    }

    // The drawn card waits on the pile until the learner drags it into the hand.
    static void TakeDrawnCard()
    {
        // Taken by reference so that nulling it clears the table flow's own field, which is what
        // lets the draw step go on.
        CardActor*& drawn = GetTableFlow().cardDrawnByHand;
        // ASSERT in a void helper only returns from the helper; the test itself continues and
        // fails later if nothing was drawn.
        ASSERT_NE(drawn, nullptr);
        drawn->SetInLibrary(false);
        drawn = nullptr;
    }

    Actor* m_player = nullptr;
};

TEST_F(HumanPhysicalTurnTest, ForcedStateWinsBeforeTheGameStarts)
{
    // A forced state is applied while the first-frame flag is still set, so the game start is
    // skipped and the draw index stays 0.
    s_ForcedHumanState = 4;
    Frames(1);
    EXPECT_EQ(m_player->GetState(), 4);
    EXPECT_EQ(Human().m_NextDrawIndex, 0) << "the game start has not run";
    s_ForcedHumanState = 0;
    // Once the forced state is cleared, this frame runs the game start: seven cards are dealt, the
    // actor becomes the human player actor and the first-frame flag is cleared.
    Frames(1);
    EXPECT_EQ(Human().m_NextDrawIndex, 7);
    EXPECT_EQ(GetHumanPlayerActor(), m_player);
    EXPECT_EQ(m_player->m_Flags & ACTOR_FLAG_FIRST_FRAME, 0u);
}

TEST_F(HumanPhysicalTurnTest, FirstTurnSkipsUntapAndDrawThenEndsAndHandsOver)
{
    Start();
    // On the first turn untap and draw are skipped, so three frames reach the main step and count
    // the turn as 1.
    Frames(3);
    EXPECT_EQ(m_player->GetState(), HUMAN_STEP_MAIN) << "0 -> 2 -> 3 -> 5 without a draw";
    EXPECT_EQ(s_HumanTurnCount, 1);

    Messagebox* const box = ShowBox(4);
    Frames(2);
    EXPECT_EQ(m_player->GetState(), HUMAN_STEP_MAIN) << "the main-phase box waits for its answer";
    // Button 1 of the main-phase box ends the main phase; the attack tests answer the same box
    // with button 0 to go to combat instead.
    Click(box, 1);
    Frames(1);
    EXPECT_EQ(m_player->GetState(), HUMAN_STEP_END_PROMPTS);
    EXPECT_EQ(GetLessonBox(), nullptr);

    // Five frames run the end prompts through to the hand-over, after which the CPU has the turn
    // and the step returns to its start.
    Frames(5);
    EXPECT_EQ(m_player->GetState(), HUMAN_STEP_START);
    EXPECT_TRUE(s_CpuTurn);
    EXPECT_FALSE(s_HumanTurn);
    Frames(3);
    EXPECT_EQ(m_player->GetState(), HUMAN_STEP_START) << "waits while the CPU has the turn";
}

// The first main phase counts as past combat only in the basic game's first turn of a learner who began; after
// the CPU began, the learner's first main phase is the first (the phase bar and the main-phase box read it).
TEST_F(HumanPhysicalTurnTest, TheFirstMainPhaseIsPastCombatOnlyForTheBasicLearnerWhoBegan)
{
    struct Case {
        int mode;
        int cpuStarted;
        int turn;
        bool pastCombat;
    };
    // Both globals survive the test, so the CPU-began flag is saved and restored and the
    // past-combat flag reset at the end.
    const int savedCpuStarted = s_bCpuStarted;
    // Only the first case (basic mode, the learner began, turn 1) should be past combat; each
    // other case changes exactly one of those three values.
    for (const Case c : {Case{1, 0, 1, true}, Case{1, 1, 1, false}, Case{1, 0, 2, false}, Case{2, 0, 1, false}}) {
        SetMode(c.mode);
        s_bCpuStarted = c.cpuStarted;
        s_HumanTurnCount = c.turn;
        // Preset to the opposite of the expected value so the check proves the step wrote the flag
        // rather than leaving it.
        s_PastCombat = !c.pastCombat;
        m_player->SetState(HUMAN_STEP_MAIN1);
        RunHumanTurnStep(m_player);
        EXPECT_EQ(m_player->GetState(), HUMAN_STEP_MAIN);
        EXPECT_EQ(s_PastCombat, c.pastCombat) << "mode " << c.mode << ", CPU began " << c.cpuStarted << ", turn "
                                              << c.turn;
    }
    s_bCpuStarted = savedCpuStarted;
    s_PastCombat = false;
}

TEST_F(HumanPhysicalTurnTest, LaterTurnsUntapAndDrawOneCardOffThePile)
{
    Start();
    // A turn count of 1 makes the next turn a later one, so the untap and draw steps run instead
    // of being skipped.
    s_HumanTurnCount = 1;
    CardActor* const land = Card(CD_MOUNTAIN1, PLAYER_HUMAN);
    land->SetTapState(TAP_TAPPED);
    Frames(1);
    EXPECT_EQ(m_player->GetState(), HUMAN_STEP_UNTAP);
    Frames(3);
    EXPECT_EQ(m_player->GetState(), HUMAN_STEP_UNTAP) << "waits for the learner to untap";
    // The step only passes once the learner has untapped every tapped card; setting the land ready
    // here stands in for that.
    land->SetTapState(TAP_READY);
    Frames(1);
    EXPECT_EQ(m_player->GetState(), HUMAN_STEP_DRAW);
    Frames(3);
    EXPECT_EQ(m_player->GetState(), HUMAN_STEP_DRAW) << "the drawn card waits on the pile";
    // Exactly one card was drawn: the index moved from the 7 of the opening deal to 8 and nothing
    // more is owed.
    EXPECT_EQ(Human().m_NextDrawIndex, 8);
    EXPECT_EQ(Human().m_CardsToDraw, 0);
    TakeDrawnCard();
    // A card parked by a play error holds the draw step as well.
    CardActor parked;
    // Only the address of this local card is used, and it is cleared again before the card goes
    // out of scope.
    SetMistimedCard(&parked);
    Frames(2);
    EXPECT_EQ(m_player->GetState(), HUMAN_STEP_DRAW);
    SetMistimedCard(nullptr);
    Frames(2);
    EXPECT_EQ(m_player->GetState(), HUMAN_STEP_MAIN);
}

TEST_F(HumanPhysicalTurnTest, DrawingPastTheLibraryLoses)
{
    Frames(1);
    HandTurnTo(PLAYER_HUMAN);
    // Index 40 equals the library size from SetUp, so the one card still owed lies past the end of
    // the pile.
    Human().m_NextDrawIndex = 40;
    Human().m_CardsToDraw = 1;
    m_player->SetState(HUMAN_STEP_DRAW);
    Frames(1);
    EXPECT_TRUE(Human().HasLost());
}

TEST_F(HumanPhysicalTurnTest, ClickingAnAttackerDeclaresItAndClickingAgainTakesItBack)
{
    Start();
    struct Case {
        bool noTapAttack;
        int tapWhileAttacking;
    };
    // Without the no-tap ability declaring an attacker taps it; with it the creature stays ready
    // while attacking.
    for (const Case c : {Case{false, TAP_TAPPED}, Case{true, TAP_READY}}) {
        CardActor* const creature = Card(30, PLAYER_HUMAN);
        creature->GetStats().noTapAttack = c.noTapAttack;
        m_player->SetState(HUMAN_STEP_ATTACK);
        s_AttackStep = 0;
        GetTableInput().pointedCard = creature;
        MouseState.leftClicked = 1;
        Frames(1);
        EXPECT_TRUE(creature->IsAttacking());
        EXPECT_EQ(creature->GetTapState(), c.tapWhileAttacking);
        EXPECT_EQ(s_AttackStep, 1);
        // The turn consumes the click, so the second press below must set it again.
        EXPECT_EQ(MouseState.leftClicked, 0) << "the click is used";

        // A second click on the same pointed creature takes the declaration back: it untaps and
        // the attack step count returns to 0.
        MouseState.leftClicked = 1;
        Frames(1);
        EXPECT_FALSE(creature->IsAttacking());
        EXPECT_EQ(creature->GetTapState(), TAP_READY);
        EXPECT_EQ(s_AttackStep, 0);
        GetTableInput().pointedCard = nullptr;
        // Removed each round so the next case's creature is the only one on the table.
        RemoveActor(creature);
        PurgeRemovedActors();
    }
}

TEST_F(HumanPhysicalTurnTest, CombatDamageRunsFirstStrikeOnlyWhenPresent)
{
    Start();
    for (const bool firstStrike : {false, true}) {
        CardActor* const attacker = Card(30, PLAYER_HUMAN);
        attacker->GetStats().firstStrike = firstStrike;
        attacker->SetAttacking(true);
        m_player->SetState(HUMAN_STEP_ATTACK);
        // Preset to a non-zero value so the check that entering the first-strike step resets it to
        // 0 means something.
        s_CpuBlockStep = 3;
        Frames(1);
        EXPECT_EQ(m_player->GetState(), HUMAN_STEP_FIRST_STRIKE);
        EXPECT_EQ(s_CpuBlockStep, 0);
        Frames(1);
        EXPECT_EQ(m_player->GetState(), firstStrike ? HUMAN_STEP_FIRST_STRIKE_STACK : HUMAN_STEP_DAMAGE);
        if (firstStrike) {
            // A combat damage entry keeps the stack non-empty, so the first-strike stack step
            // waits until Reset empties it.
            GetSpellStack().PushCombatDamage(0, 2);
            Frames(2);
            EXPECT_EQ(m_player->GetState(), HUMAN_STEP_FIRST_STRIKE_STACK);
            GetSpellStack().Reset(1);
            Frames(1);
            EXPECT_EQ(m_player->GetState(), HUMAN_STEP_DAMAGE);
        }
        attacker->SetAttacking(true);
        Frames(1);
        EXPECT_EQ(m_player->GetState(), HUMAN_STEP_DAMAGE_STACK);
        GetSpellStack().Reset(1);
        Frames(3);
        EXPECT_EQ(m_player->GetState(), HUMAN_STEP_MAIN2) << "10 -> 13 -> 14 -> 4";
        RemoveActor(attacker);
        PurgeRemovedActors();
    }
}

// A new clean-up box opens at the advice position; one that takes over an error box drops its buttons and link.
TEST_F(HumanPhysicalTurnTest, ACleanupRequestIsPlacedWhenNewAndResetWhenItTakesABoxOver)
{
    Start();
    for (const bool takesOver : {false, true}) {
        SCOPED_TRACE(takesOver ? "takes an error box over" : "new");
        // Both are cleared every round so the second case starts from the same state as the first,
        // apart from the error box it adds.
        ForgetLessonBoxPlace();
        s_CleanupKind = -1;
        if (takesOver)
            ShowErrorBoxWithLink();
        CardActor* const dead = Card(30, PLAYER_HUMAN);
        ASSERT_TRUE(dead->LeavePlay(LEAVE_DESTROY));
        Frames(1);
        // The clean-up box has no buttons and no extra windows in either case; only a newly opened
        // one is checked for the advice position.
        Messagebox* const box = GetShownLessonBox(14);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetButtonCount(), 0);
        EXPECT_EQ(box->GetExtraWindowCount(), 0);
        if (!takesOver) {
            EXPECT_TRUE(IsAtAdvicePosition(box));
        }
        // The box can only close once the card is no longer pending, so it is removed and one
        // frame runs before the box is deleted.
        RemovePendingCard(dead);
        Frames(1);
        DeleteLessonBox();
        RemoveActor(dead);
        PurgeRemovedActors();
    }
}

// A new game shows every explanation link unread; the error box tints a pressed link as read and opens it.
TEST_F(HumanPhysicalTurnTest, LinksStartUnreadAndAPressedOneIsTintedAsRead)
{
    constexpr int FLYING_LINK = 3;
    AddString(u"PHYSEXPL_LINK_FLYING", u"Flying");
    {
        // Opening and closing an explanation in a throwaway box marks the link as read, as if by a
        // previous game.
        Messagebox earlier;
        earlier.OpenExplanation(FLYING_LINK);
        earlier.CloseExplanation();
    }
    ASSERT_TRUE(IsExplanationLinkVisited(FLYING_LINK)) << "read in the last game";
    Start();
    // The game start run by Start clears every link's read mark.
    EXPECT_FALSE(IsExplanationLinkVisited(FLYING_LINK));

    Messagebox* const box = ShowBox(11);
    GUI_TextButton* const link = box->CreateTextButton(u"Flying", PackColour(0, 192, 255), PackColour(255, 96, 0),
                                                       PackColour(0, 64, 192), 7, -1);
    link->SetTag(FLYING_LINK);
    // A command event whose sender is the link is how the box learns the link was pressed.
    GUI_InputEvent press;
    press.type = GUI_EVENT_COMMAND;
    press.sender = link;
    box->HandleInput(press);
    Frames(1);
    // The read tint is none of the three colours the button was created with, so the check shows
    // the box recoloured it.
    EXPECT_EQ(link->GetTextColour(), (GUI_Colour{0, 160, 224, 255}));
    EXPECT_NE(box->GetExplanation(), nullptr);
    EXPECT_EQ(GetShownLessonBox(11), box) << "the error box waits for its answer";
    DeleteLessonBox();
    // Removes the string added above so later tests do not see it.
    ClearStringTables();
}

// The advice's containers of one combat are emptied when it ends, not carried into the next.
TEST_F(HumanPhysicalTurnTest, TheEndOfCombatEmptiesTheCombatsAdviceContainers)
{
    Start();
    CardActor* const card = Card(30, PLAYER_HUMAN);
    PhysicalAdviceState& advice = GetPhysicalAdviceState();
    // The containers are filled directly, without a real combat, so only the end-of-combat step
    // can empty them.
    advice.combatMap[card] = 1;
    advice.combatSet.insert(card);
    m_player->SetState(HUMAN_STEP_END_COMBAT);
    Frames(1);
    EXPECT_NE(m_player->GetState(), HUMAN_STEP_END_COMBAT);
    EXPECT_TRUE(advice.combatMap.empty());
    EXPECT_TRUE(advice.combatSet.empty());
}

// Choosing to attack with no creature that can gives the attack error that says why; the step goes on to combat.
TEST_F(HumanPhysicalTurnTest, AttackingWithoutAnAbleCreatureSaysWhy)
{
    for (const char16_t* const key :
         {u"PHYSDLG_ERROR_ATTACK_NoCreatures", u"PHYSDLG_ERROR_ATTACK_NoUntappedUnsickCreatures",
          u"PHYSDLG_ERROR_ATTACK_NoUnsickCreatures", u"PHYSDLG_ERROR_ATTACK_NoUntappedCreatures"})
        AddString(key, key);
    Start();
    struct Case {
        const char* name;
        std::vector<int> tapStates;
        bool cannotAttack;
        const char16_t* key;
    };
    const Case cases[] = {
        {"no creature", {}, false, u"PHYSDLG_ERROR_ATTACK_NoCreatures"},
        {"a summoning-sick one and a tapped one", {TAP_NEW, TAP_TAPPED}, false,
         u"PHYSDLG_ERROR_ATTACK_NoUntappedUnsickCreatures"},
        {"summoning-sick only", {TAP_NEW}, false, u"PHYSDLG_ERROR_ATTACK_NoUnsickCreatures"},
        {"tapped only", {TAP_TAPPED, TAP_TAPPED}, false, u"PHYSDLG_ERROR_ATTACK_NoUntappedCreatures"},
        {"ready, but it may not attack", {TAP_READY}, true, u"PHYSDLG_ERROR_ATTACK_NoUntappedUnsickCreatures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CardActor*> creatures;
        for (const int tap : c.tapStates) {
            creatures.push_back(Card(30, PLAYER_HUMAN));
            creatures.back()->SetTapState(tap);
            creatures.back()->GetStats().cannotAttack = c.cannotAttack;
        }
        m_player->SetState(HUMAN_STEP_MAIN);
        // Cleared so the main phase counts as before combat, where choosing to attack applies.
        s_PastCombat = false;
        // Button 0 of the main-phase box chooses to attack; the error box then shows and the step
        // still moves on to combat.
        Click(ShowBox(4), 0);
        Frames(1);
        const Messagebox* const box = GetShownLessonBox(34);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetText(), c.key);
        EXPECT_EQ(box->GetButtonCount(), 1);
        EXPECT_EQ(m_player->GetState(), HUMAN_STEP_BEGIN_COMBAT);
        DeleteLessonBox();
        for (CardActor* const creature : creatures)
            RemoveActor(creature);
        PurgeRemovedActors();
    }
    ClearStringTables();
}

// Done without an attacker, or with a creature that must attack left out: a box says so and the step waits.
TEST_F(HumanPhysicalTurnTest, TheAttackDeclarationAsksBeforeItEnds)
{
    AddString(u"PHYS_ATTACK_Declare_Misclick_Done", u"No attackers?");
    AddString(u"PHYS_ADV_MustAttack_1", u"It must attack.");
    Start();
    struct Case {
        const char* name;
        bool mustAttack;
        int kind;
        const char16_t* text;
        int buttons;
    };
    const Case cases[] = {
        {"done without attackers", false, 50, u"No attackers?", 1},
        {"a creature must attack", true, 54, u"It must attack.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardActor* const creature = Card(30, PLAYER_HUMAN);
        creature->GetStats().mustAttack = c.mustAttack;
        m_player->SetState(HUMAN_STEP_ATTACK);
        s_AttackStep = 0;
        s_CpuBlockStep = 0;
        // Button 0 of the declaration box means done declaring; with no attacker declared the step
        // stops and asks.
        Click(ShowBox(49), 0);
        Frames(1);
        const Messagebox* const box = GetShownLessonBox(c.kind);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetText(), c.text);
        // The no-attackers box offers one button to answer, while the must-attack reminder has
        // none and stays until the creatures attack.
        EXPECT_EQ(box->GetButtonCount(), c.buttons);
        EXPECT_EQ(m_player->GetState(), HUMAN_STEP_ATTACK) << "the step waits";
        DeleteLessonBox();
        RemoveActor(creature);
        PurgeRemovedActors();
    }
    ClearStringTables();
}

// The basic game's must-attack reminder names the creature left home and speaks Tavevsar's own clip for it.
TEST_F(HumanPhysicalTurnTest, TheBasicGamesMustAttackReminderNamesTheCreature)
{
    SetMode(1);
    AddString(u"PHYS_BASIC_MustAttack_1", u"%0 must attack.");
    AddString(u"PHYS_BASIC_MustAttack_N", u"%0 and the others must attack.");
    Start();
    struct Case {
        const char* name;
        int id;
        int count;
        const char16_t* format;
        const char16_t* voice;
    };
    const Case cases[] = {
        {"one creature", 30, 1, u"%0 must attack.", u"vo_phys\\adv_MustAttack.wav"},
        {"two creatures", 30, 2, u"%0 and the others must attack.", u"vo_phys\\adv_MustAttack_N.wav"},
        {"Tavevsar", CD_TAVEVSAR, 1, u"%0 must attack.", u"vo_phys\\basic_tavevsar_MustAttack.wav"},
        {"two Tavevsars", CD_TAVEVSAR, 2, u"%0 and the others must attack.",
         u"vo_phys\\basic_tavevsar_MustAttack_N.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Voice play counts persist between cases, so they are cleared before each one.
        ClearHintPlayCounts();
        std::vector<CardActor*> creatures;
        for (int i = 0; i < c.count; ++i) {
            creatures.push_back(Card(c.id, PLAYER_HUMAN));
            creatures.back()->GetStats().mustAttack = true;
        }
        m_player->SetState(HUMAN_STEP_ATTACK);
        s_AttackStep = 0;
        s_CpuBlockStep = 0;
        Click(ShowBox(49), 0);
        Frames(1);
        const Messagebox* const box = GetShownLessonBox(54);
        ASSERT_NE(box, nullptr);
        std::u16string expected = c.format;
        // The reminder names the first creature made, whichever of the two texts is used.
        expected.replace(expected.find(u"%0"), 2, creatures.front()->GetNameField());
        EXPECT_EQ(box->GetText(), expected);
        EXPECT_EQ(box->GetButtonCount(), 0) << "the reminder waits for the creatures";
        EXPECT_EQ(m_player->GetState(), HUMAN_STEP_ATTACK);
        // Spoken once for each creature left home: the count given is the limit.
        EXPECT_EQ(GetHintRegistry()->PlayVoiceLimited(c.voice, c.count, false), c.count > 1);
        DeleteLessonBox();
        for (CardActor* const creature : creatures)
            RemoveActor(creature);
        PurgeRemovedActors();
    }
    ClearStringTables();
}

TEST_F(HumanPhysicalTurnTest, CleanupRequestsNameWhatWaitsAndCloseOnceItIsGone)
{
    Start();
    // Local card ids defined only through g_CardDefs, one as a sorcery and one as an aura.
    constexpr int SORCERY = 40;
    constexpr int AURA = 41;
    g_CardDefs[SORCERY].m_CardType = CT_SORCERY;
    g_CardDefs[AURA].m_CardType = CT_ENCHANT;
    g_CardDefs[AURA].m_SpellEffect.effectType = EFFECT_ENCHANT;
    struct Case {
        const char* name;
        int creatures, lands, spells, countered;
        bool aura;
        const char16_t* key;
    };
    const Case cases[] = {
        {"one dead creature", 1, 0, 0, 0, false, u"PHYSDLG_DEADCREATURECLEANUP"},
        {"one dead land", 0, 1, 0, 0, false, u"PHYSDLG_DEADCARDCLEANUP"},
        {"two dead creatures", 2, 0, 0, 0, false, u"PHYSDLG_DEADCREATURECLEANUP_MORETHANONE"},
        {"a creature and a land", 1, 1, 0, 0, false, u"PHYSDLG_DEADCARDCLEANUP_MORETHANONE"},
        {"one countered card", 0, 0, 0, 1, false, u"PHYSDLG_COUNTEREDCARDCLEANUP"},
        {"countered and dead", 1, 0, 0, 1, false, u"PHYSDLG_COUNTEREDANDDEADCARDCLEANUP"},
        {"one used spell", 0, 0, 1, 0, false, u"PHYSDLG_USEDSPELLCLEANUP"},
        {"two used spells", 0, 0, 2, 0, false, u"PHYSDLG_USEDSPELLCLEANUP_MORETHANONE"},
        {"an aura whose creature died", 1, 0, 0, 0, true, u"PHYSDLG_ERROR_AbandonedCreatureEnchantment"},
    };
    for (const Case& c : cases) {
        std::vector<CardActor*> gone;
        const auto leave = [&gone](CardActor* card, int reason) {
            // An ASSERT inside the lambda only leaves the lambda, so a failed LeavePlay still adds
            // nothing to the list.
            ASSERT_TRUE(card->LeavePlay(reason));
            gone.push_back(card);
        };
        std::vector<CardActor*> creatures;
        for (int i = 0; i < c.creatures; ++i)
            creatures.push_back(Card(30, PLAYER_HUMAN));
        CardActor* const aura = c.aura ? Card(AURA, PLAYER_HUMAN) : nullptr;
        // The aura is attached to the first creature, which every aura case creates.
        if (aura != nullptr)
            creatures.front()->AttachCard(aura);
        for (CardActor* creature : creatures)
            leave(creature, LEAVE_DESTROY);
        if (aura != nullptr) {
            // The learner has put the creature away; its aura still waits.
            ASSERT_EQ(aura->GetHost(), creatures.front());
            // The creature is put away and is no longer pending, so only its aura still waits, and
            // that is what the error names.
            PutCardIntoGraveyard(creatures.front());
            RemovePendingCard(creatures.front());
            gone.push_back(aura);
        }
        for (int i = 0; i < c.lands; ++i)
            leave(Card(CD_MOUNTAIN1, PLAYER_HUMAN), LEAVE_DESTROY);
        for (int i = 0; i < c.spells; ++i)
            leave(Card(SORCERY, PLAYER_HUMAN), LEAVE_DESTROY);
        for (int i = 0; i < c.countered; ++i)
            leave(Card(31, PLAYER_HUMAN), LEAVE_COUNTERED);
        Frames(1);
        const Messagebox* const box = GetShownLessonBox(14);
        ASSERT_NE(box, nullptr) << c.name;
        // Only the start of the text is compared with the key.
        EXPECT_TRUE(box->GetText().starts_with(c.key)) << c.name;
        // Two more frames with nothing changed must leave the same box in place rather than
        // opening a new one.
        Frames(2);
        EXPECT_EQ(GetShownLessonBox(14), box) << c.name << ": the request stays as it is";

        for (CardActor* card : gone)
            RemovePendingCard(card);
        Frames(1);
        EXPECT_EQ(GetShownLessonBox(14), nullptr) << c.name << ": the box closes once the cards are away";
        DeleteLessonBox();
        // Both globals are reset along with the box so each case starts without anything left over
        // from the one before.
        g_CounteredCard = nullptr;
        s_CleanupKind = -1;
        for (CardActor* card : gone)
            RemoveActor(card);
        PurgeRemovedActors();
    }
}

// The advice on a CPU spell waits while a modal card dialog is queued, so the queue is served while that spell
// stands on the stack; only a resolution handed over to its prompts holds it back.
TEST_F(HumanPhysicalTurnTest, AQueuedModalDialogIsShownWhileACpuSpellWaitsOnTheStack)
{
    struct Case {
        const char* name;
        bool paused;
        bool shown;
    };
    for (const Case c : {Case{"a spell waits", false, true}, Case{"a resolution is paused", true, false}}) {
        // Start runs inside the loop so each case begins from a freshly started turn.
        Start();
        SpellStack& stack = GetSpellStack();
        stack.CastSpell(Card(30, PLAYER_CPU), nullptr, nullptr, false, false);
        ASSERT_EQ(stack.GetCount(), 1) << c.name;
        // The paused flag and its word together mark the resolution as handed over to its prompts;
        // both are cleared for the first case.
        stack.m_ResolutionPaused = c.paused;
        stack.m_PausedWord = c.paused ? 1 : 0;
        DestroyAllDialogs();
        AddArmedDialog(std::make_unique<WaitingModalDialog>());
        PostDialogEvent(WaitingModalDialog::EVENT, nullptr);
        ASSERT_TRUE(HasPriorityDialogQueued()) << c.name;
        // One frame must show the queued dialog, and take it off the queue, only when the
        // resolution is not paused.
        Frames(1);
        EXPECT_EQ(IsPriorityDialogShown(), c.shown) << c.name;
        EXPECT_EQ(HasPriorityDialogQueued(), !c.shown) << c.name;
        DestroyAllDialogs();
        // Restores the stack to the state SetUp left it in before the next case's Start.
        stack.Reset(1);
        stack.OpenWindow();
    }
}

} // namespace
