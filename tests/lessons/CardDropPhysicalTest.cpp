// What a card dropped on the physical table does: a table of drops (zone, card state and turn step) with the box
// shown, the pointers changed, the sort key and the sound; the bad draws, the parked cards taken back, the graveyard
// drops with the lost-damage explanation, the online lesson, answers in the CPU's turn and the drop on a creature.
#include "cards/CardActor.h"
#include "cards/TableInput.h"
#include "cards/HandLayout.h"
#include "cards/TableScene.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/core/TextHelpers.h"
#include "engine/sound/Wave.h"
#include "gamestate/CardMoveState.h"
#include "gamestate/LessonState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TableFlowState.h"
#include "lessons/CardDropPhysical.h"
#include "lessons/PaymentAdvice.h"
#include "lessons/PlayChecks.h"
#include "lessons/TableSceneReset.h"
#include "lessons/UntapDrawPrompts.h"
#include "platform/Platform.h"
#include "rules/ManaPool.h"
#include "rules/PendingCards.h"
#include "rules/TableSelection.h"
#include "tests/lessons/LessonBoxCases.h"
#include "tests/lessons/LessonFixture.h"

#include <functional>
#include <string>

namespace {

using namespace lessontest;

// Synthetic cards: 1 a Mountain, 2 another; 25 a creature costing one red and one generic; 30 a CPU creature; 21
// costs one green and is made an instant where a case needs one.
constexpr int MOUNTAIN = 1;
constexpr int MOUNTAIN_2 = 2;
constexpr int RED_TWO = 25;
constexpr int CPU_CREATURE = 30;
// Card 13 is laid once in the CPU-turn test, beside two of card 1, before the instant costing one
// green is dropped.
constexpr int FOREST = 13;
constexpr int GREEN_ONE = 21;

// Where DropAt lets the card go. Elsewhere keeps the play area's left side but moves the top to
// 10, which the cases treat as beside the play area.
enum class Zone { Hand, PlayArea, Library, Graveyard, Elsewhere };

class CardDropPhysicalTest : public LessonTest {
protected:
    DialogScreen m_screen;

    // Human state 5, the human's turn and a turn count of 2 form the board every table case
    // expects. The loop in ATableOfDrops rebuilds the same board after each case.
    void SetUp() override
    {
        LessonTest::SetUp();
        ClearHintPlayCounts();
        m_human = SpawnActor(u"player", 0, nullptr, 0, 0, 0, 0, 0, 0);
        m_cpu = SpawnActor(u"cpuplayer", 0, nullptr, 0, 0, 0, 0, 0, 0);
        SetPlayerActors(m_human, m_cpu);
        m_human->SetState(5);
        HandTurnTo(PLAYER_HUMAN);
        s_HumanTurnCount = 2;
        ResetCardMoveState();
        ResetNonTrampleExplained();
        // The piles take the size of the small card back.
        static const std::vector<std::uint16_t> s_back(40 * 56, 0x1234);
        // The static buffer outlives SetUp, so the pixel data stays valid however the texture
        // keeps it.
        GetGameDisplay()->m_SmallCardBack = GetGameDisplay()->CreateTextureFromPixels(s_back.data(), 40, 56, 0);
        KeysAsTexts({u"PHYSDLG_Error_BadDrawTooMany1", u"PHYSDLG_Error_BadDrawTooMany2",
                     u"PHYSDLG_Error_BadDrawWrongPlace", u"PRE_PHYS_Error_PlaySecondLand",
                     u"PHYS_Error_LandInWrongPlace", u"PHYSDLG_Error_CreatureInWrongPlace",
                     u"PHYSDLG_BASIC_SkippedDrawStep", u"PHYSDLG_DrawPhase", u"PHYSDLG_ERROR_MistimeCard_OppTurn", u"PHYSDLG_ERROR_MistimeSpell"});
        // The lost-damage and survival tests check only the fixed start of these texts and the
        // damage number placed in them.
        AddString(u"PHYSDLG_BASIC_NONTRAMPLE1", u"first %0 %1 %2");
        AddString(u"PHYSDLG_BASIC_NONTRAMPLE2", u"second %0 %1 %2");
        AddString(u"PHYSDLG_BASIC_1ON1_ERROR_CreatureSurvives", u"survives %0 %1 %2 %3");
        // With an amount of 1 the unit is "damage", as the survival test's " 1 damage" shows.
        AddString(u"STR_damage", u"damage");
        AddString(u"STR_damage_plural", u"damages");
        AddString(u"PHYSDLG_ERROR_CantDropToAttack", u"attack with %0");
    }

    // Resets s_GameMode to 1, not 0, so tests that leave the mode alone run in mode 1.
    void TearDown() override
    {
        CloseLessonBox();
        DeleteLessonBox();
        ClearAdviceCards();
        ClearPendingCards();
        ClearTableSelection();
        GetPaymentState().paying = false;
        SetCanPlayNowFlag(0);
        ResetCardMoveState();
        s_HumanTurnCount = 0;
        s_GameMode = 1;
        LessonTest::TearDown();
    }

    // Puts count copies of the card on the human's side, then refreshes the available mana so
    // later payments see them.
    static void Lands(int id, int count)
    {
        for (int i = 0; i < count; ++i)
            Card(id, PLAYER_HUMAN);
        UpdateHumanAvailableMana();
    }

    // Puts the card where the drag left it and lets go.
    static void DropAt(CardActor* card, Zone zone)
    {
        // Each zone maps to one spot. Hand is 30 pixels right and 4 down from the first hand slot,
        // and the play area spot is 40 and 20 inside its corner. Library and Graveyard use the
        // human's pile rectangles.
        const GameDisplay& display = *GetGameDisplay();
        RasterRect r;
        switch (zone) {
        case Zone::Hand:
            r = RasterRect{display.m_HandSlots[0].x + 30, display.m_HandSlots[0].y + 4, 0, 0};
            break;
        case Zone::PlayArea:
            display.GetPlayAreaRect(r);
            r.left += 40;
            r.top += 20;
            break;
        case Zone::Library:
            display.GetPlayerLibraryRect(r, true);
            break;
        case Zone::Graveyard:
            display.GetPlayerGraveyardRect(r, true);
            break;
        case Zone::Elsewhere:
            display.GetPlayAreaRect(r);
            r.left += 40;
            r.top = 10;
            break;
        }
        // Only the position is set; the handler works out the zone from it.
        card->m_Position.Set(static_cast<float>(r.left), static_cast<float>(r.top), 0.0f);
        // The card is marked as dragged before the handler runs, and every table case then expects
        // the drag to be cleared.
        SetDraggedCard(card);
        HandleCardDropPhysical(card);
    }

    // Makes a card on the human's side and records it as the card pulled off the library. Id 0 is
    // the card back the bad-draw cases use.
    static CardActor* DrawnCard(int id)
    {
        CardActor* const card = Card(id, PLAYER_HUMAN, true);
        GetTableFlow().cardDrawnByHand = card;
        return card;
    }

    // True when the card is waiting in the table's removal list.
    static bool Queued(const CardActor* card)
    {
        const std::vector<Actor*>& removals = GetTableFlow().pendingRemovals;
        return std::find(removals.begin(), removals.end(), card) != removals.end();
    }

    Actor* m_human = nullptr;
    Actor* m_cpu = nullptr;
};

// One drop: the board it starts from, where the card is let go, the box expected afterwards, and
// extra checks on the card.
struct DropCase {
    const char* name;
    // Sets up the board and returns the card the learner lets go.
    std::function<CardActor*()> setUp;
    Zone zone;
    int kind;              // the lesson box's kind afterwards (-100: none shown)
    const char16_t* text;  // its text (the key), null to skip
    // Runs after the box checks, with the dropped card; null skips it.
    std::function<void(CardActor*)> check;
    // How many more effect-21 requests the drop adds; only the first land's case expects one.
    int cardDownSounds = 0;
};

TEST_F(CardDropPhysicalTest, ATableOfDrops)
{
    const DropCase cases[] = {
        {"a card back pulled off the pile right after a draw",
         [] {
             // The time since the last draw picks the text. At 500 ms the first text and the
             // "extra" clip show; the next case's 2000 ms gives the second text and the "mistime"
             // clip.
             GetCardMoveState().lastDrawTime = plat::TimeGetTime() - 500;
             return DrawnCard(0);
         },
         Zone::PlayArea, KIND_BAD_DRAW, u"PHYSDLG_Error_BadDrawTooMany1",
         [](CardActor* c) {
             EXPECT_TRUE(WasSpoken(u"vo_phys\\error_BadDraw_extra.wav"));
             EXPECT_EQ(GetTableFlow().cardDrawnByHand, nullptr);
             EXPECT_TRUE(Queued(c));
         }},
        {"a card back pulled off the pile two seconds after the last draw",
         [] {
             GetCardMoveState().lastDrawTime = plat::TimeGetTime() - 2000;
             return DrawnCard(0);
         },
         Zone::Hand, KIND_BAD_DRAW, u"PHYSDLG_Error_BadDrawTooMany2",
         [](CardActor* c) {
             EXPECT_TRUE(WasSpoken(u"vo_phys\\error_BadDraw_mistime.wav"));
             EXPECT_TRUE(Queued(c));
         }},
        {"a card back put back on the pile undoes the pull and its box",
         [] {
             CardActor* const card = DrawnCard(0);
             ShowBox(KIND_BAD_DRAW);
             // Any change to the next draw index would show that the card back took a card off the
             // library.
             Human().m_NextDrawIndex = 3;
             return card;
         },
         Zone::Library, -100, nullptr,
         [](CardActor* c) {
             EXPECT_EQ(GetTableFlow().cardDrawnByHand, nullptr);
             EXPECT_TRUE(Queued(c));
             // The card back took no card off the library.
             EXPECT_EQ(Human().m_NextDrawIndex, 3);
         }},
        {"the turn's card drawn into the hand ends the draw and its prompt",
         [] {
             // The draw-step prompt is up before the draw; putting the card in the hand closes it,
             // so no box is left.
             ShowBox(KIND_DRAW_STEP);
             return DrawnCard(RED_TWO);
         },
         Zone::Hand, -100, nullptr,
         [](CardActor* c) {
             EXPECT_EQ(GetTableFlow().cardDrawnByHand, nullptr);
             EXPECT_TRUE(c->IsHeld());
             EXPECT_FALSE(Queued(c));
             // Sort key -2 matches the last test's rule of slot index times 4 minus 2: 0 * 4 - 2,
             // at the first place in the hand.
             EXPECT_EQ(c->GetSortKey(), -2);
             // The draw time is stamped; the bad-draw cases measure against this stamp.
             EXPECT_NE(GetCardMoveState().lastDrawTime, 0u);
         }},
        {"the turn's card dropped back on the pile waits there",
         [] { return DrawnCard(RED_TWO); }, Zone::Library, -100, nullptr,
         [](CardActor* c) {
             EXPECT_EQ(GetTableFlow().cardDrawnByHand, c);
             RasterRect pile;
             GetGameDisplay()->GetPlayerLibraryRect(pile, true);
             // The card is sent to the pile's left edge rather than left where it was dropped.
             EXPECT_EQ(c->m_TargetPoint.x, static_cast<float>(pile.left));
         }},
        {"the turn's card left on the table lies there with an error",
         [] { return DrawnCard(RED_TWO); }, Zone::PlayArea, KIND_BAD_DRAW_PLACE, u"PHYSDLG_Error_BadDrawWrongPlace",
         [](CardActor* c) {
             EXPECT_EQ(GetTableFlow().cardDrawnByHand, nullptr);
             // The drawn card lying on the table becomes the card being paid, and the drawn-card
             // pointer is cleared.
             EXPECT_EQ(GetCardBeingPaid(), c);
             EXPECT_FALSE(c->IsHeld());
             EXPECT_TRUE(WasSpoken(u"vo_phys\\Error_BadDrawWrongPlace.wav"));
         }},
        {"the turn's card dropped on the table while another card lies there goes back to the pile",
         [] {
             // With another card already being paid, the drawn card returns to the pile and no box
             // shows.
             SetCardBeingPaid(Card(MOUNTAIN, PLAYER_HUMAN));
             return DrawnCard(RED_TWO);
         },
         Zone::PlayArea, -100, nullptr,
         [](CardActor* c) {
             EXPECT_EQ(GetTableFlow().cardDrawnByHand, c);
             EXPECT_NE(GetCardBeingPaid(), c);
             RasterRect pile;
             GetGameDisplay()->GetPlayerLibraryRect(pile, true);
             EXPECT_EQ(c->m_TargetPoint.y, static_cast<float>(pile.top));
         }},
        {"the first land of the turn on the play area is played",
         [] { return Card(MOUNTAIN, PLAYER_HUMAN, true); }, Zone::PlayArea, -100, nullptr,
         [](CardActor* c) {
             EXPECT_FALSE(c->IsHeld());
             EXPECT_EQ(c->GetTapState(), TAP_READY);
             EXPECT_TRUE(IsLandPlayedThisTurn());
             // With s_HumanTurnCount at 2, the land counts among the later turns' lands.
             EXPECT_EQ(GetCardMoveState().laterTurnLands, 1);
         },
         1},
        {"a second land of the turn is refused, even on the play area",
         [] {
             MarkLandPlayed();
             return Card(MOUNTAIN_2, PLAYER_HUMAN, true);
         },
         Zone::PlayArea, KIND_PLAY_ERROR, u"PRE_PHYS_Error_PlaySecondLand",
         [](CardActor* c) {
             EXPECT_EQ(GetUnaffordableCard(), c);
             EXPECT_FALSE(c->IsHeld());
             // The refused land is recorded as the unaffordable card and stays off the table.
             EXPECT_EQ(c->GetTapState(), TAP_OFF_TABLE);
             EXPECT_TRUE(WasSpoken(u"vo_phys\\Error_PlaySecondLand.wav"));
         }},
        {"a first land beside the play area waits where it lies",
         [] { return Card(MOUNTAIN, PLAYER_HUMAN, true); }, Zone::Elsewhere, KIND_PLAY_ERROR,
         u"PHYS_Error_LandInWrongPlace",
         [](CardActor* c) {
             EXPECT_EQ(GetCardBeingPaid(), c);
             EXPECT_FALSE(c->IsHeld());
             EXPECT_FALSE(IsLandPlayedThisTurn());
             // Target equals position: the land does not move from where it was let go.
             EXPECT_EQ(c->m_TargetPoint.x, c->m_Position.x);
         }},
        {"a creature beside the play area is parked for payment",
         [] {
             // Two copies of card 1 pay one red and one generic, so placement alone decides the
             // error.
             Lands(MOUNTAIN, 2);
             return Card(RED_TWO, PLAYER_HUMAN, true);
         },
         Zone::Elsewhere, KIND_PLAY_ERROR, u"PHYSDLG_Error_CreatureInWrongPlace",
         [](CardActor* c) {
             EXPECT_EQ(GetCardBeingPaid(), c);
             EXPECT_EQ(GetTableFlow().castingCard, nullptr);
         }},
        {"a parked creature put on the play area is cast",
         [] {
             Lands(MOUNTAIN, 2);
             CardActor* const card = Card(RED_TWO, PLAYER_HUMAN, true);
             // The first drop parks the card; the table loop then drops it again on the play area.
             DropAt(card, Zone::Elsewhere);
             return card;
         },
         Zone::PlayArea, PAYMENT_BOX_SPELL, nullptr,
         [](CardActor* c) {
             // The parked pointer is cleared and the card becomes the one being cast, with the
             // payment box up.
             EXPECT_EQ(GetCardBeingPaid(), nullptr);
             EXPECT_EQ(GetTableFlow().castingCard, c);
             EXPECT_FALSE(c->IsHeld());
         }},
        {"a parked land taken back into the hand ends its error",
         [] {
             CardActor* const card = Card(MOUNTAIN, PLAYER_HUMAN, true);
             DropAt(card, Zone::Elsewhere);
             return card;
         },
         Zone::Hand, -100, nullptr,
         [](CardActor* c) {
             EXPECT_EQ(GetCardBeingPaid(), nullptr);
             EXPECT_TRUE(c->IsHeld());
             // Back in the hand with the same sort key as a freshly drawn card.
             EXPECT_EQ(c->GetSortKey(), -2);
         }},
        {"moving a card in the draw step before the draw",
         [] {
             // One card still to draw, mode 1 and human state 2. Any card moved then gets the
             // skipped-draw box, and this case has no extra check.
             Human().m_CardsToDraw = 1;
             s_GameMode = 1;
             const_cast<Actor*>(GetHumanPlayerActor())->SetState(2);
             return Card(RED_TWO, PLAYER_HUMAN);
         },
         Zone::PlayArea, KIND_SKIPPED_DRAW, u"PHYSDLG_BASIC_SkippedDrawStep", nullptr},
        {"a discard in the clean-up step with eight cards in the hand",
         [] {
             const_cast<Actor*>(GetHumanPlayerActor())->SetState(16);
             // Seven copies plus the dropped card make eight in the hand, so the graveyard drop is
             // a discard and the card leaves.
             for (int i = 0; i < 7; ++i)
                 Card(RED_TWO, PLAYER_HUMAN, true);
             return Card(GREEN_ONE, PLAYER_HUMAN, true);
         },
         Zone::Graveyard, -100, nullptr,
         [](CardActor* c) {
             EXPECT_FALSE(c->IsNotLeaving());
             EXPECT_FALSE(c->IsHeld());
         }},
        {"no discard with seven cards in the hand: a card played at the wrong moment",
         [] {
             const_cast<Actor*>(GetHumanPlayerActor())->SetState(16);
             // Six copies plus the dropped card make seven. No discard is due, so the drop is a
             // mistimed play and the card stays.
             for (int i = 0; i < 6; ++i)
                 Card(RED_TWO, PLAYER_HUMAN, true);
             return Card(GREEN_ONE, PLAYER_HUMAN, true);
         },
         Zone::Graveyard, KIND_PLAY_ERROR, u"PHYSDLG_ERROR_MistimeSpell",
         [](CardActor* c) {
             EXPECT_TRUE(c->IsNotLeaving());
             EXPECT_EQ(GetMistimedCard(), c);
         }},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts are cleared per case, so each WasSpoken sees only that drop.
        ClearHintPlayCounts();
        CardActor* const card = c.setUp();
        // The sound baseline is taken after setUp, so requests made while setting up, such as the
        // parking drops, are not counted.
        const int sounds = CountEffectRequests(21);
        DropAt(card, c.zone);
        // Every drop ends the drag, whatever else it does.
        EXPECT_EQ(GetDraggedCard(), nullptr);
        EXPECT_EQ(ShownKind(), c.kind);
        if (c.text != nullptr) {
            EXPECT_EQ(ShownText(), c.text);
        }
        if (c.check)
            c.check(card);
        EXPECT_EQ(CountEffectRequests(21) - sounds, c.cardDownSounds);
        // The next case starts on an empty table.
        ResetTableScene();
        PurgeRemovedActors();
        ClearPendingCards();
        ClearTableSelection();
        GetPaymentState().paying = false;
        ResetCardMoveState();
        // Rebuilds the board SetUp made, and the next lines clear the cards to draw that the
        // draw-step case set.
        m_human = SpawnActor(u"player", 0, nullptr, 0, 0, 0, 0, 0, 0);
        m_cpu = SpawnActor(u"cpuplayer", 0, nullptr, 0, 0, 0, 0, 0, 0);
        SetPlayerActors(m_human, m_cpu);
        m_human->SetState(5);
        HandTurnTo(PLAYER_HUMAN);
        s_HumanTurnCount = 2;
        Human().m_CardsToDraw = 0;
    }
}

TEST_F(CardDropPhysicalTest, TheLostDamageIsExplainedAtMostTwice)
{
    // The counter starts at 0 after SetUp's reset.
    ASSERT_EQ(GetNonTrampleExplained(), 0);
    CardActor* const creature = Card(RED_TWO, PLAYER_HUMAN);
    const int toughness = creature->GetStats().toughness;
    // Two explanations and then none: the third pass keeps the combat damage box.
    const char16_t* const texts[] = {u"first N ", u"second N ", nullptr};
    for (const char16_t* expected : texts) {
        CardActor* const dead = Card(RED_TWO, PLAYER_HUMAN);
        AddPendingCard(dead);
        ShowBox(KIND_COMBAT_DAMAGE);
        GetCardMoveState().damageBoxCreature = creature;
        // Two more than the creature's toughness; for toughness t the shown text must contain t +
        // 2.
        GetCardMoveState().damageBoxAmount = toughness + 2;
        DropAt(dead, Zone::Graveyard);
        // Each dead creature leaves and is no longer pending, whether explained or not.
        EXPECT_FALSE(dead->IsNotLeaving());
        EXPECT_FALSE(IsCardPendingForOwner(dead));
        if (expected == nullptr) {
            EXPECT_EQ(ShownKind(), KIND_COMBAT_DAMAGE);
            continue;
        }
        EXPECT_EQ(ShownKind(), KIND_LOST_DAMAGE);
        EXPECT_EQ(ShownText().substr(0, std::u16string(expected).size()), expected);
        EXPECT_NE(ShownText().find(IntToWString(toughness + 2)), std::u16string::npos);
    }
    // Only the two explained drops raised the counter.
    EXPECT_EQ(GetNonTrampleExplained(), 2);
}

TEST_F(CardDropPhysicalTest, ACreatureThatSurvivedMayNotBeBuried)
{
    CardActor* const creature = Card(RED_TWO, PLAYER_HUMAN);
    ShowBox(KIND_COMBAT_DAMAGE);
    GetCardMoveState().damageBoxCreature = creature;
    // One damage, which this test expects the creature to survive, so its drop on the graveyard is
    // refused.
    GetCardMoveState().damageBoxAmount = 1;
    DropAt(creature, Zone::Graveyard);
    EXPECT_TRUE(creature->IsNotLeaving());
    EXPECT_EQ(ShownKind(), KIND_COMBAT_DAMAGE);
    // The survival text replaces the box's text while the box kind stays the same.
    EXPECT_EQ(ShownText().substr(0, 8), u"survives");
    EXPECT_NE(ShownText().find(u" 1 damage"), std::u16string::npos);
    EXPECT_EQ(GetCardMoveState().survivingCreature, creature);
    // The creature is held at its spot instead of moving to the graveyard.
    EXPECT_NE(creature->m_Flags & ACTOR_FLAG_HOLD_POSITION, 0u);
    EXPECT_TRUE(WasSpoken(u"vo_phys\\BASIC_1ON1_ERROR_CreatureSurvives.wav"));
}

TEST_F(CardDropPhysicalTest, OnlineADropOnlyEndsTheDrag)
{
    // In mode 3 the drop ends the drag and nothing else happens: the land stays held and no box
    // shows.
    s_GameMode = 3;
    CardActor* const land = Card(MOUNTAIN, PLAYER_HUMAN, true);
    DropAt(land, Zone::PlayArea);
    EXPECT_EQ(GetDraggedCard(), nullptr);
    EXPECT_TRUE(land->IsHeld());
    EXPECT_FALSE(IsLandPlayedThisTurn());
    EXPECT_EQ(ShownKind(), -100);
}

TEST_F(CardDropPhysicalTest, AnswersInTheCpusTurn)
{
    Lands(FOREST, 1);
    Lands(MOUNTAIN, 2);
    HandTurnTo(PLAYER_CPU);
    // The CPU's turn, human state 21 and the can-play-now flag set up a moment where an instant is
    // accepted and a creature is not.
    m_human->SetState(21);
    SetCanPlayNowFlag(1);
    g_CardDefs[GREEN_ONE].m_CardType = CT_INSTANT;
    CardActor* const instant = Card(GREEN_ONE, PLAYER_HUMAN, true);
    const int sounds = CountEffectRequests(21);
    DropAt(instant, Zone::PlayArea);
    // The instant becomes the pending spell and payment starts, with one sound request.
    EXPECT_EQ(GetTableSelection().pendingSpell, instant);
    EXPECT_TRUE(GetPaymentState().paying);
    EXPECT_EQ(CountEffectRequests(21) - sounds, 1);
    // Cleared here so the creature's drop starts with no payment in progress.
    ClearTableSelection();
    GetPaymentState().paying = false;

    CardActor* const creature = Card(RED_TWO, PLAYER_HUMAN, true);
    DropAt(creature, Zone::PlayArea);
    EXPECT_EQ(GetMistimedCard(), creature);
    EXPECT_EQ(ShownKind(), KIND_PLAY_ERROR);
    EXPECT_EQ(ShownText(), u"PHYSDLG_ERROR_MistimeCard_OppTurn");
    EXPECT_EQ(GetTableFlow().castingCard, nullptr);
}

TEST_F(CardDropPhysicalTest, ACreatureDroppedOnAnOpponentsCreatureIsNotAnAttack)
{
    CardActor* const attacker = Card(RED_TWO, PLAYER_HUMAN);
    CardActor* const defender = Card(CPU_CREATURE, PLAYER_CPU);
    // With nothing dropped and no box up, the call returns false.
    EXPECT_FALSE(CheckDropToAttack(nullptr));
    int width = 0;
    int height = 0;
    GetGameDisplay()->GetCardDrawSize(defender, width, height, false);
    defender->m_Position.Set(300.0f, 150.0f, 0.0f);
    // The defender's window spans its drawn size from (300, 150), so the attacker at (310, 160)
    // lies inside it.
    ShowCardWindow(defender, 300, 150, 300 + width, 150 + height);
    attacker->m_Position.Set(310.0f, 160.0f, 0.0f);
    EXPECT_TRUE(CheckDropToAttack(attacker));
    EXPECT_EQ(ShownKind(), KIND_DROP_TO_ATTACK);
    EXPECT_EQ(ShownText(), u"attack with N");
    EXPECT_TRUE(IsBlockPromptUp());
    // The box stays until it is answered, then the turn advice's call closes it.
    EXPECT_TRUE(CheckDropToAttack(nullptr));
    EXPECT_TRUE(IsBlockPromptUp());
    Click(GetLessonBox(), 0);
    // After the click the call still returns true, and it closes the box and clears the prompt.
    EXPECT_TRUE(CheckDropToAttack(nullptr));
    EXPECT_FALSE(IsBlockPromptUp());
    EXPECT_FALSE(IsLessonBoxShowing());
}

TEST_F(CardDropPhysicalTest, ACardTakenBackGoesBetweenTheHandCardsItWasDroppedAmong)
{
    for (int i = 0; i < 3; ++i)
        Card(RED_TWO, PLAYER_HUMAN, true);
    // Both updates run so the hand list and its slots hold the three cards before the land is
    // parked.
    UpdateHandCards();
    UpdateHandLayout();
    ASSERT_EQ(GetTableInput().handList.size(), 3u);
    CardActor* const land = Card(MOUNTAIN, PLAYER_HUMAN, true);
    DropAt(land, Zone::Elsewhere);
    ASSERT_EQ(GetCardBeingPaid(), land);
    // Right of the second card's slot, left of the third's: it goes in before the third.
    const GameDisplay& display = *GetGameDisplay();
    land->m_Position.Set(static_cast<float>(display.m_HandSlots[1].x + 10),
                         static_cast<float>(display.m_HandSlots[0].y + 4), 0.0f);
    SetDraggedCard(land);
    HandleCardDropPhysical(land);
    EXPECT_EQ(GetCardBeingPaid(), nullptr);
    // Going in before the third card is index 2, and 2 * 4 - 2 gives 6.
    EXPECT_EQ(land->GetSortKey(), 2 * 4 - 2);
    EXPECT_EQ(ShownKind(), -100);
}

} // namespace
