// Paying for a creature by tapping lands in the basic physical lesson, in the real frame loop with the shipped
// data: the creature lies in the driver's card-being-cast slot as a drop leaves it, the learner presses Done
// without tapping, then with two wrong lands, then taps the right ones; the creature is cast and resolves. The
// frames of the box are saved when TESSEL_SAVE_FRAMES names a folder.
#include "tests/app/AppFixture.h"
#include "tests/app/MouseGesture.h"
#include "tests/app/ScriptedLearner.h"
#include "tests/cards/DealtCard.h"

#include "cards/Card.h"
#include "cards/CardActor.h"
#include "cards/CardBehaviour.h"
#include "cards/CardWindows.h"
#include "gui/GUI_Manager.h"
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
#include "gamestate/PlayerActors.h"
#include "gamestate/TableFlowState.h"
#include "gamestate/TurnFlags.h"
#include "gui/CardSpecificDialog.h"
#include "gui/DialogManager.h"
#include "gui/Messagebox.h"
#include "gui/TextButton.h"
#include "lessons/HandDemos.h"
#include "lessons/HumanTurnSteps.h"
#include "lessons/LessonBox.h"
#include "lessons/PaymentAdvice.h"
#include "lessons/PaymentTexts.h"
#include "lessons/PlayChecks.h"
#include "lessons/TurnAdvice.h"
#include "rules/Decks.h"
#include "rules/PendingCards.h"
#include "rules/ManaPool.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"
#include "rules/TargetPrompt.h"

#include <cstdlib>
#include <functional>
#include <string>

namespace {

class PaymentLoopTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        UseShippedTable({"level01_u.cfg"});
    }
};

using test::AnswerCardDialogs;
using test::ChangedPixels;
using test::Frame;
using test::MoveLifeToken;
using test::Tick;
using test::TickUntil;
using test::WhitePixels;

Frame DrawFrame(const std::string& moment)
{
    return test::DrawFrame("payment-800-" + moment);
}

RasterRect CardRect(const CardActor& card)
{
    int width = 0;
    int height = 0;
    GetGameDisplay()->GetCardDrawSize(&card, width, height, false);
    const int x = static_cast<int>(card.m_Position.x);
    const int y = static_cast<int>(card.m_Position.y);
    return RasterRect{x, y, x + width, y + height};
}

// The learner drags a card with the mouse, a few moves a frame apart, and lets it go.
void DragCard(const CardActor& card, int toX, int toY);

// The learner taps a land, as the tap handler of the physical lesson will take a click on it: the land turns and
// its mana goes into the pool.
void TapLand(CardActor& land)
{
    land.SetTapState(TAP_TAPPED);
    AddToPlayerPool(GetManaProduction(land), PLAYER_HUMAN);
    AppendTappedLand(&land);
    Tick();
}

// The text of the shown payment box, as its record's segments.
std::u16string PaymentBoxText(int kind = PAYMENT_BOX_SPELL)
{
    const Messagebox* const box = GetShownLessonBox(kind);
    if (box == nullptr)
        return u"<none>";
    const FormattedText* const record = box->GetTextBlock();
    std::u16string text;
    for (const FormattedSegment* s = record != nullptr ? record->m_pFirst.get() : nullptr; s != nullptr;
         s = s->m_pNext.get())
        text += s->m_Text;
    return text;
}

// The shipped text of the key, filled as the box fills it, flattened the same way.
std::u16string ExpectedText(const char16_t* key, int generic, int colorIndex, int colored)
{
    FormattedText* record = nullptr;
    const char16_t* const text = GetString(key);
    if (text == nullptr || !BuildPaymentText(generic, colorIndex, colored, text, &record))
        return u"<missing>";
    std::u16string flat;
    for (const FormattedSegment* s = record->m_pFirst.get(); s != nullptr; s = s->m_pNext.get())
        flat += s->m_Text;
    return flat;
}

// A green creature of the shipped cards costing one generic and one green.
int FindOneAndGreenCreature()
{
    for (int id = CD_FOREST4 + 1; id < CD_NUMBER_OF_CARD_DEFS; ++id) {
        const CARD& card = g_CardDefs[id];
        const ManaCost& cost = *card.GetManaCounters();
        if (card.GetCardType() == CT_CREATURE && cost.generic == 1 && cost.green == 1 && cost.Total() == 2 &&
            card.GetSpellEffect() != nullptr && !card.GetSpellEffect()->needsTarget)
            return id;
    }
    return 0;
}

TEST_F(PaymentLoopTest, TheLearnerPaysForACreatureByTappingLands)
{
    RunInside([] {
        Tick();
        SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
        plat::SeedRand(5);
        ResetTable(1);
        Tick();
        ASSERT_EQ(s_GameMode, 1);
        ASSERT_TRUE(TickUntil([] { return GetCpuPlayerActor() != nullptr && GetHumanPlayerActor() != nullptr; }, 60));
        for (int i = 0; i < 30; ++i)
            Tick();
        ASSERT_TRUE(TickUntil([] { return IsIntroFinished(); }, 600));
        ASSERT_TRUE(TickUntil([] { return GetLifeToken(PLAYER_HUMAN)->actor->GetState() == TOKEN_PLACING; }, 240));
        MoveLifeToken(20);

        // The board: two Forests and two Mountains on the learner's side, the creature in the hand.
        const int creatureId = FindOneAndGreenCreature();
        ASSERT_NE(creatureId, 0);
        CardActor* const forests[] = {test::DealCard(CD_FOREST1, PLAYER_HUMAN, false),
                                      test::DealCard(CD_FOREST2, PLAYER_HUMAN, false)};
        CardActor* const mountains[] = {test::DealCard(CD_MOUNTAIN1, PLAYER_HUMAN, false),
                                        test::DealCard(CD_MOUNTAIN2, PLAYER_HUMAN, false)};
        CardActor* const creature = test::DealCard(creatureId, PLAYER_HUMAN, true);
        // The learner's turn, at its first main phase, as the CPU's hand-over would start it.
        Actor* const human = FindActorByName(u"player");
        ASSERT_NE(human, nullptr);
        // Nothing left to draw: the opening hand is the intro's, not this test's.
        GetPlayerState(PLAYER_HUMAN)->m_CardsToDraw = 0;
        if (CardActor* const drawn = GetTableFlow().cardDrawnByHand) {
            drawn->SetHeld(true);
            GetTableFlow().cardDrawnByHand = nullptr;
        }
        s_HumanTurn = true;
        s_CpuTurn = false;
        human->SetState(HUMAN_STEP_MAIN1);
        ASSERT_TRUE(TickUntil(
            [human] {
                AnswerCardDialogs();
                ClearPendingCards();
                return human->GetState() == HUMAN_STEP_MAIN && !IsPriorityDialogShown() && !IsNormalDialogShown();
            },
            3000))
            << "the learner's main phase";
        // Both life tokens at rest: the CPU's driver clears the table's boxes while one still moves.
        ASSERT_TRUE(TickUntil(
            [] { return GetLifeToken(PLAYER_CPU)->IsIdle() && GetLifeToken(PLAYER_HUMAN)->IsReady(); }, 600));
        for (int i = 0; i < 10; ++i)
            Tick();
        const Frame board = DrawFrame("board");

        // The drop: the creature leaves the hand for the table and waits in the slot for its payment.
        RasterRect area;
        GetGameDisplay()->GetPlayAreaRect(area);
        creature->SetHeld(false);
        creature->m_Position.x = static_cast<float>((area.left + area.right) / 2);
        creature->m_Position.y = static_cast<float>(area.top + 20);
        GetTableFlow().castingCard = creature;
        ASSERT_TRUE(TickUntil([] { return GetShownLessonBox(PAYMENT_BOX_SPELL) != nullptr; }, 60));
        EXPECT_EQ(PaymentBoxText(), ExpectedText(u"PHYS_PayforSpell_1C", 1, 2, 1));
        const Messagebox* const box = GetShownLessonBox(PAYMENT_BOX_SPELL);
        ASSERT_EQ(box->GetButtonCount(), 2);

        // Done with nothing tapped.
        test::ClickCentre(box->GetButton(PAYMENT_BUTTON_DONE), 1);
        ASSERT_TRUE(TickUntil([] { return GetShownLessonBox(PAYMENT_BOX_SPELL) != nullptr; }, 30));
        EXPECT_EQ(PaymentBoxText(), ExpectedText(u"PHYS_TappedNoLands_1C", 1, 2, 1));
        const Frame noLands = DrawFrame("nolands");
        const Messagebox* const shown = GetShownLessonBox(PAYMENT_BOX_SPELL);
        const RasterRect boxRect{shown->GetLeft(), shown->GetTop(), shown->GetRight(), shown->GetBottom()};
        EXPECT_GT(WhitePixels(noLands, boxRect), 100) << "no text in the box";
        EXPECT_GT(ChangedPixels(board, noLands, boxRect),
                  (boxRect.right - boxRect.left) * (boxRect.bottom - boxRect.top) / 3);

        // Two Mountains: no green. Done gives the wrong-land text and the lands stand untapped again.
        TapLand(*mountains[0]);
        TapLand(*mountains[1]);
        EXPECT_EQ(mountains[0]->GetTapState(), TAP_TAPPED);
        EXPECT_EQ(GetPlayerState(PLAYER_HUMAN)->m_ManaPool.Total(), 2);
        const Frame tapped = DrawFrame("wrongland-tapped");
        test::ClickCentre(GetShownLessonBox(PAYMENT_BOX_SPELL)->GetButton(PAYMENT_BUTTON_DONE), 1);
        ASSERT_TRUE(TickUntil([] { return GetShownLessonBox(PAYMENT_BOX_SPELL) != nullptr; }, 30));
        EXPECT_EQ(PaymentBoxText(), ExpectedText(u"PHYS_TappedWrongLand_1C", 1, 2, 1));
        EXPECT_EQ(mountains[0]->GetTapState(), TAP_READY);
        EXPECT_EQ(mountains[1]->GetTapState(), TAP_READY);
        EXPECT_EQ(GetPlayerState(PLAYER_HUMAN)->m_ManaPool.Total(), 0);
        EXPECT_EQ(GetShownLessonBox(PAYMENT_BOX_SPELL)->GetLeft(), boxRect.left) << "the box keeps its place";
        EXPECT_EQ(GetShownLessonBox(PAYMENT_BOX_SPELL)->GetTop(), boxRect.top);
        const Frame wrong = DrawFrame("wrongland");
        EXPECT_GT(ChangedPixels(tapped, wrong, boxRect), 0) << "the box shows the new text";

        // A Forest and a Mountain, the tops of their piles, clicked as the box asks, pay it: the creature is cast
        // and resolves. Each tapped land lies behind the untapped one of its pile, which shows whole to click.
        for (CardActor* const land : {forests[1], mountains[1]}) {
            // Where the land shows, not under the box.
            const RasterRect rect = CardRect(*land);
            int x = -1;
            int y = -1;
            for (int py = rect.top + 4; py < rect.bottom && x < 0; py += 6)
                for (int px = rect.left + 4; px < rect.right && x < 0; px += 6)
                    if (GetCardWindowActor(GetGUIManager()->GetWindowAt(px, py)) == land) {
                        x = px;
                        y = py;
                    }
            ASSERT_GE(x, 0) << "the land shows";
            test::Click(x, y, 1);
            EXPECT_EQ(land->GetTapState(), TAP_TAPPED) << "a clicked land pays";
            const CardActor* const under = land == forests[1] ? forests[0] : mountains[0];
            const RasterRect whole = CardRect(*under);
            int clickable = 0;
            for (int py = whole.top; py < whole.bottom; ++py)
                for (int px = whole.left; px < whole.right; ++px)
                    clickable += GetCardWindowActor(GetGUIManager()->GetWindowAt(px, py)) == under ? 1 : 0;
            EXPECT_GE(clickable, whole.Width() * whole.Height() * 2 / 3)
                << "the untapped land of the pile shows only a strip to click";
        }
        EXPECT_EQ(GetPlayerState(PLAYER_HUMAN)->m_ManaPool.Total(), 2);
        test::ClickCentre(GetShownLessonBox(PAYMENT_BOX_SPELL)->GetButton(PAYMENT_BUTTON_DONE), 1);
        EXPECT_EQ(GetShownLessonBox(PAYMENT_BOX_SPELL), nullptr);
        EXPECT_EQ(GetTableFlow().castingCard, nullptr);
        EXPECT_TRUE(creature->IsOnStack());
        ASSERT_TRUE(TickUntil(
            [creature] {
                AnswerCardDialogs();
                return GetSpellStack().GetCount() == 0 && !creature->IsOnStack();
            },
            1200))
            << "the creature resolves";
        EXPECT_EQ(forests[1]->GetTapState(), TAP_TAPPED);
        EXPECT_EQ(GetPlayerState(PLAYER_HUMAN)->m_ManaPool.Total(), 0);
        EXPECT_FALSE(creature->IsHeld());
        EXPECT_TRUE(creature->IsNotLeaving());
        DrawFrame("cast");
    });
}

void DragCard(const CardActor& card, int toX, int toY)
{
    const RasterRect from = CardRect(card);
    const int fx = (from.left + from.right) / 2;
    const int fy = (from.top + from.bottom) / 2;
    test::DragPointer(fx, fy, toX, toY, 0, 6);
}

// A green creature enchantment of the shipped cards the learner may put on a creature of its own, with at most
// four mana to pay.
int FindGreenCreatureAura()
{
    for (int id = CD_FOREST4 + 1; id < CD_NUMBER_OF_CARD_DEFS; ++id) {
        const CARD& card = g_CardDefs[id];
        const ManaCost& cost = *card.GetManaCounters();
        const EffectSpec* const effect = card.GetSpellEffect();
        const TargetSpec* const target = card.GetSpellTarget();
        if (card.GetCardType() == CT_ENCHANT && effect != nullptr && effect->needsTarget && target != nullptr &&
            (target->type & TT_CREATURE) != 0 && (target->owner == OWNER_SELF || target->owner == OWNER_EITHER) &&
            cost.Total() == cost.generic + cost.green && cost.Total() <= 4)
            return id;
    }
    return 0;
}

// An aura laid on the learner's creature is put on it: the payment box comes, no prompt asks for the target.
TEST_F(PaymentLoopTest, AnAuraDroppedOnACreatureTakesThatCreature)
{
    RunInside([] {
        Tick();
        SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
        plat::SeedRand(5);
        ResetTable(1);
        Tick();
        ASSERT_TRUE(TickUntil([] { return GetCpuPlayerActor() != nullptr && GetHumanPlayerActor() != nullptr; }, 60));
        ASSERT_TRUE(TickUntil([] { return IsIntroFinished(); }, 600));
        ASSERT_TRUE(TickUntil([] { return GetLifeToken(PLAYER_HUMAN)->actor->GetState() == TOKEN_PLACING; }, 240));
        MoveLifeToken(20);

        const int auraId = FindGreenCreatureAura();
        const int creatureId = FindOneAndGreenCreature();
        ASSERT_NE(auraId, 0);
        ASSERT_NE(creatureId, 0);
        for (const int forest : {CD_FOREST1, CD_FOREST2, CD_FOREST3, CD_FOREST4})
            test::DealCard(forest, PLAYER_HUMAN, false);
        CardActor* const creature = test::DealCard(creatureId, PLAYER_HUMAN, false);
        CardActor* const aura = test::DealCard(auraId, PLAYER_HUMAN, true);
        Actor* const human = FindActorByName(u"player");
        ASSERT_NE(human, nullptr);
        GetPlayerState(PLAYER_HUMAN)->m_CardsToDraw = 0;
        if (CardActor* const drawn = GetTableFlow().cardDrawnByHand) {
            drawn->SetHeld(true);
            GetTableFlow().cardDrawnByHand = nullptr;
        }
        s_HumanTurn = true;
        s_CpuTurn = false;
        human->SetState(HUMAN_STEP_MAIN1);
        ASSERT_TRUE(TickUntil(
            [human] {
                AnswerCardDialogs();
                ClearPendingCards();
                return human->GetState() == HUMAN_STEP_MAIN && !IsPriorityDialogShown() && !IsNormalDialogShown();
            },
            3000));
        ASSERT_TRUE(TickUntil(
            [] { return GetLifeToken(PLAYER_CPU)->IsIdle() && GetLifeToken(PLAYER_HUMAN)->IsReady(); }, 600));
        for (int i = 0; i < 10; ++i)
            Tick();

        const RasterRect onto = CardRect(*creature);
        DragCard(*aura, (onto.left + onto.right) / 2, (onto.top + onto.bottom) / 2);
        ASSERT_TRUE(TickUntil(
            [] { return GetShownLessonBox(PAYMENT_BOX_SPELL) != nullptr || IsTargetPromptOpen(); }, 120))
            << "neither the payment box nor a target prompt";
        DrawFrame("aura-on-creature");
        EXPECT_FALSE(IsTargetPromptOpen()) << "the drop chose the creature; no prompt asks for it";
        EXPECT_NE(GetShownLessonBox(PAYMENT_BOX_SPELL), nullptr);
        EXPECT_EQ(aura->GetChosenTarget(), creature);
    });
}

// A creature dropped with too few lands to pay for it is refused in a box whose text comes in lines of its own:
// each line stays whole, none wraps again inside the box.
TEST_F(PaymentLoopTest, ARefusedCreaturesBoxKeepsEachLineOfItsTextWhole)
{
    for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{1280, 1024}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    plat::headless::SetScreenMetrics({width, height, width, height});
    ForgetLastGame();
    RunInside([] {
        Tick();
        SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
        plat::SeedRand(5);
        ResetTable(1);
        Tick();
        ASSERT_TRUE(TickUntil([] { return GetCpuPlayerActor() != nullptr && GetHumanPlayerActor() != nullptr; }, 60));
        ASSERT_TRUE(TickUntil([] { return IsIntroFinished(); }, 600));
        ASSERT_TRUE(TickUntil([] { return GetLifeToken(PLAYER_HUMAN)->actor->GetState() == TOKEN_PLACING; }, 240));
        MoveLifeToken(20);

        const int creatureId = FindOneAndGreenCreature();
        ASSERT_NE(creatureId, 0);
        test::DealCard(CD_FOREST1, PLAYER_HUMAN, false);
        CardActor* const creature = test::DealCard(creatureId, PLAYER_HUMAN, true);
        Actor* const human = FindActorByName(u"player");
        ASSERT_NE(human, nullptr);
        GetPlayerState(PLAYER_HUMAN)->m_CardsToDraw = 0;
        if (CardActor* const drawn = GetTableFlow().cardDrawnByHand) {
            drawn->SetHeld(true);
            GetTableFlow().cardDrawnByHand = nullptr;
        }
        s_HumanTurn = true;
        s_CpuTurn = false;
        human->SetState(HUMAN_STEP_MAIN1);
        ASSERT_TRUE(TickUntil(
            [human] {
                AnswerCardDialogs();
                ClearPendingCards();
                return human->GetState() == HUMAN_STEP_MAIN && !IsPriorityDialogShown() && !IsNormalDialogShown();
            },
            3000));
        ASSERT_TRUE(TickUntil(
            [] { return GetLifeToken(PLAYER_CPU)->IsIdle() && GetLifeToken(PLAYER_HUMAN)->IsReady(); }, 600));
        for (int i = 0; i < 10; ++i)
            Tick();

        RasterRect area;
        GetGameDisplay()->GetPlayAreaRect(area);
        DragCard(*creature, (area.left + area.right) / 2, area.top + 40);
        ASSERT_TRUE(TickUntil([] { return GetShownLessonBox(KIND_PLAY_ERROR) != nullptr; }, 120));
        for (int i = 0; i < 5; ++i)
            Tick();
        DrawFrame("refused");
        const Messagebox* const box = GetShownLessonBox(KIND_PLAY_ERROR);
        ASSERT_NE(box, nullptr);
        const std::u16string text = box->GetText();
        EXPECT_NE(text.find(u'\n'), std::u16string::npos) << "a text in lines of its own";
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find(u'\n', start);
            if (end == std::u16string::npos)
                end = text.size();
            const std::u16string line = text.substr(start, end - start);
            int width = 0;
            int height = 0;
            int ascent = 0;
            ASSERT_TRUE(GetRaster()->MeasureText(line, box->GetFont(), width, height, ascent));
            EXPECT_LE(width, box->GetTextRect().Width()) << "'" << plat::ToUtf8(line) << "' wraps inside the box";
            start = end + 1;
        }
    });
    }
}

// What the learner pays for, and how.
enum class Paid {
    // A creature dragged onto the play area, paid in the turn driver's cast.
    Creature,
    // Savotnel aimed at the CPU, paid as an instant.
    Instant,
    // Pelinton's ability, started by a click on it.
    Ability,
};

struct FollowCase {
    const char* name;
    int mode;
    Paid paid;
    // Done is first pressed with lands tapped that do not pay the cost, rather than with none.
    bool wrongLands;
};

class PaymentBoxFollowsLoopTest : public test::PhysicalTableFixture, public ::testing::WithParamInterface<FollowCase> {};

// A green creature without a target or an ability costing two and a green: three lands to tap.
int FindTwoAndGreenCreature()
{
    for (int id = CD_FOREST4 + 1; id < CD_NUMBER_OF_CARD_DEFS; ++id) {
        const CARD& card = g_CardDefs[id];
        const ManaCost& cost = *card.GetManaCounters();
        if (card.GetCardType() == CT_CREATURE && cost.generic == 2 && cost.green == 1 && cost.Total() == 3 &&
            !card.HasActivatedAbility() && !card.HasStaticAbility() && card.GetSpellEffect() != nullptr &&
            !card.GetSpellEffect()->needsTarget)
            return id;
    }
    return 0;
}

void ClickCard(const CardActor* card)
{
    int x = 0;
    int y = 0;
    ASSERT_TRUE(test::VisiblePoint(card, x, y)) << "the card does not show";
    test::Click(x, y, 1);
}

// The learner presses Done; the box that answers it stays up.
void PressDone(int kind)
{
    ASSERT_TRUE(test::PressBoxButton(kind, PAYMENT_BUTTON_DONE, 1)) << "no Done to press";
    ASSERT_TRUE(TickUntil([kind] { return GetShownLessonBox(kind) != nullptr; }, 30)) << "the payment box went";
}

// Done pressed with no land tapped, or with lands that do not pay, is answered in the payment box; each land the
// learner then taps brings the box back to what it asked at first, never the answer about the lands tapped before.
// The cost paid, the game goes on to the CPU's turn.
TEST_P(PaymentBoxFollowsLoopTest, TheBoxFollowsTheLandsTappedAfterDone)
{
    const FollowCase c = GetParam();
    RunInside([c] {
        Tick();
        SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
        plat::SeedRand(3);
        ResetTable(c.mode);
        test::ScriptedLearner learner;
        ASSERT_TRUE(test::PlayUntilBetweenGestures(learner, test::IsQuietMainPhase, 40000))
            << "the learner's main phase never came";
        const int id = c.paid == Paid::Creature ? FindTwoAndGreenCreature()
                       : c.paid == Paid::Instant ? CD_SAVOTNEL
                                                 : CD_PELINTON;
        ASSERT_NE(id, 0);
        CardActor* const card = test::DealCard(id, PLAYER_HUMAN, c.paid != Paid::Ability);
        ASSERT_NE(card, nullptr);
        card->m_Position.z = CARD_START_DEPTH;
        for (int i = 0; i < 40; ++i)
            Tick();
        AnswerCardDialogs(6);
        // The lands that pay, and two that do not: Mountains for a green cost, Forests for a red one, one land too
        // many for Pelinton's two.
        const bool red = c.paid == Paid::Instant;
        const int payCount = c.paid == Paid::Creature ? 3 : c.paid == Paid::Instant ? 1 : 2;
        std::vector<CardActor*> paying;
        for (int i = 0; i < payCount; ++i)
            paying.push_back(test::DealCard(red ? CD_MOUNTAIN1 : CD_FOREST1, PLAYER_HUMAN, false));
        std::vector<CardActor*> wrong;
        for (int i = 0; i < (c.paid == Paid::Ability ? 1 : 2); ++i)
            wrong.push_back(test::DealCard(red ? CD_FOREST1 : CD_MOUNTAIN1, PLAYER_HUMAN, false));
        if (c.paid == Paid::Ability)
            wrong.insert(wrong.begin(), paying.begin(), paying.end());
        for (CardActor* const land : paying)
            land->m_Position.z = CARD_START_DEPTH;
        UpdateHumanAvailableMana();
        for (int i = 0; i < 40; ++i)
            Tick();

        const int kind = c.paid == Paid::Ability ? PAYMENT_BOX_ABILITY : PAYMENT_BOX_SPELL;
        if (c.paid == Paid::Ability) {
            ASSERT_NO_FATAL_FAILURE(ClickCard(card));
        } else {
            int x = 0;
            int y = 0;
            ASSERT_TRUE(test::VisiblePoint(card, x, y)) << "the card does not show in the hand";
            RasterRect area;
            GetGameDisplay()->GetPlayAreaRect(area);
            test::DragPointer(x, y, (area.left + area.right) / 2, (area.top + area.bottom) / 2);
        }
        if (c.paid == Paid::Instant) {
            ASSERT_TRUE(TickUntil([] { return IsTargetPromptOpen(); }, 120)) << "no target prompt";
            const RasterRect mat = GetGameDisplay()->GetZoneRectByIndex(0);
            test::Click((mat.left + mat.right) / 2, (mat.top + mat.bottom) / 2);
        }
        ASSERT_TRUE(TickUntil([kind] { return GetShownLessonBox(kind) != nullptr; }, 120)) << "no payment box";
        const std::u16string prompt = PaymentBoxText(kind);

        if (c.wrongLands)
            for (const CardActor* const land : wrong)
                ASSERT_NO_FATAL_FAILURE(ClickCard(land));
        ASSERT_NO_FATAL_FAILURE(PressDone(kind));
        const std::u16string answer = PaymentBoxText(kind);
        EXPECT_NE(answer, prompt) << "Done is not answered";
        test::DrawFrame(std::string("payment-follows-") + c.name + "-done");
        for (std::size_t i = 0; i < paying.size(); ++i) {
            ASSERT_NO_FATAL_FAILURE(ClickCard(paying[i]));
            ASSERT_EQ(paying[i]->GetTapState(), TAP_TAPPED) << "land " << i + 1 << " is not tapped";
            EXPECT_EQ(PaymentBoxText(kind), prompt) << "with " << i + 1 << " lands tapped the box still answers Done";
        }
        test::DrawFrame(std::string("payment-follows-") + c.name + "-tapped");
        ASSERT_TRUE(test::PressBoxButton(kind, PAYMENT_BUTTON_DONE, 1));
        EXPECT_EQ(GetShownLessonBox(kind), nullptr) << "the tapped lands did not pay";
        EXPECT_TRUE(test::PlayUntilBetweenGestures(learner, [] { return s_CpuTurn && !s_HumanTurn; }, 20000))
            << "the turn stands still after the payment";
    });
}

INSTANTIATE_TEST_SUITE_P(
    Payments, PaymentBoxFollowsLoopTest,
    ::testing::Values(FollowCase{"BasicCreatureNothingTapped", 1, Paid::Creature, false},
                      FollowCase{"AdvancedCreatureNothingTapped", 2, Paid::Creature, false},
                      FollowCase{"BasicCreatureWrongLands", 1, Paid::Creature, true},
                      FollowCase{"BasicInstantNothingTapped", 1, Paid::Instant, false},
                      FollowCase{"BasicAbilityTooManyLands", 1, Paid::Ability, true}),
    [](const ::testing::TestParamInfo<FollowCase>& info) { return std::string(info.param.name); });

} // namespace
