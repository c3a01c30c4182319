/*
 * Drives the basic and advanced advice boxes of the learner's own turn, step by step.
 * RunStepAdvice dispatches on the human actor's step to one advisor per step. Each advisor shows a
 * lesson box on one frame and reads, rewrites or removes it on later frames. The advisors share
 * TurnAdviceState: per-kind counts that cap how often a box comes, per-turn words that
 * BeginAdviceTurn resets when a new learner turn begins, and the suggested creatures.
 */
#include "lessons/StepAdvice.h"

#include "cards/CardActor.h"
#include "cards/LifeToken.h"
#include "cards/TableInput.h"
#include "engine/core/FrameWake.h"
#include "engine/core/LanguageManager.h"
#include "engine/core/StringTable.h"
#include "engine/core/TextHelpers.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "engine/sound/HintRegistry.h"
#include "engine/sound/VoiceQueue.h"
#include "gamestate/CardMoveState.h"
#include "gamestate/LessonState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TableFlowState.h"
#include "gamestate/TurnAdviceState.h"
#include "gui/DialogManager.h"
#include "gui/Messagebox.h"
#include "lessons/CardDropPhysical.h"
#include "lessons/LessonBox.h"
#include "lessons/LessonQueries.h"
#include "lessons/PhysicalCombatAdvice.h"
#include "lessons/PhysicalTurnAdvice.h"
#include "lessons/TableFlow.h"
#include "lessons/UntapDrawPrompts.h"
#include "platform/Platform.h"
#include "rules/BoardQueries.h"
#include "rules/CombatDamage.h"
#include "rules/GameQueries.h"
#include "rules/ManaPool.h"
#include "rules/PendingCards.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"
#include "rules/TableSelection.h"
#include "rules/Usability.h"

#include <algorithm>
#include <string>

namespace {

// Lesson box kinds serve both as a box's kind number and as the index of its count in adviceCount.
constexpr int KIND_MAIN1 = 4;
constexpr int KIND_MAIN2 = 6;
constexpr int KIND_PAYMENT = 8;
constexpr int KIND_TOO_MANY_CARDS = 17;
constexpr int KIND_CREATURE = 21;
constexpr int KIND_ATTACK_ERROR = 34;
constexpr int KIND_UNTAP_LANDS = 36;
constexpr int KIND_UNTAP_CREATURES = 37;
constexpr int KIND_UNTAP_BOTH = 38;
constexpr int KIND_UNTAP_HINT = 39;
constexpr int KIND_FIRST_DRAW = 41;
constexpr int KIND_FIRST_TURN = 44;
constexpr int KIND_LAND = 45;
constexpr int KIND_NO_LAND_LEFT_1 = 5;
constexpr int KIND_NO_LAND_LEFT_2 = 7;
// A hand larger than MAX_HAND brings the discard box in step 16.
constexpr int MAX_HAND = 7;
// Once more than this many turns are completed, the main-phase boxes come without their voices.
constexpr int SILENT_AFTER_TURNS = 6;
// The first draw prompt waits on the stored delay; every later one waits on this value, measured
// from the step's start.
constexpr std::uint32_t DRAW_PROMPT_DELAY_AFTER = 6000;

TurnAdviceState& Advice()
{
    return GetTurnAdviceState();
}

int& Count(int kind)
{
    // Counts persist across turns: BeginAdviceTurn never resets them, so a limit reached holds for
    // the rest of the game.
    return Advice().adviceCount[static_cast<std::size_t>(kind)];
}

void StopVoices()
{
    if (HintRegistry* const hints = GetHintRegistry())
        hints->StopVoices();
}

void PlayVoice(const char16_t* voice)
{
    if (HintRegistry* const hints = GetHintRegistry())
        hints->PlayVoiceLimited(voice, 1, true);
}

Messagebox* ShownBoxOfKind(int kind)
{
    return GetShownLessonBox(kind);
}

bool BoxShows(int kind)
{
    // BoxShows looks only at the kind of the current lesson box, which may be hidden; callers that
    // need it on screen also check IsLessonBoxShowing.
    const Messagebox* const box = GetLessonBox();
    return box != nullptr && box->GetKindNumber() == kind;
}

bool IsAnswered(int kind)
{
    const Messagebox* const box = ShownBoxOfKind(kind);
    return box != nullptr && box->GetAnswer() >= 0;
}

void DeleteBox()
{
    // DeleteBox destroys the lesson box, whereas UnregisterBox only takes it off the display and
    // keeps the object for a later show.
    Messagebox* const box = GetLessonBox();
    if (box == nullptr)
        return;
    if (GameDisplay* const display = GetGameDisplay(); display != nullptr && display->IsWindowRegistered(box))
        display->UnregisterWindow(box);
    DeleteLessonBox();
}

void UnregisterBox()
{
    Messagebox* const box = GetLessonBox();
    if (GameDisplay* const display = GetGameDisplay();
        box != nullptr && display != nullptr && display->IsWindowRegistered(box))
        display->UnregisterWindow(box);
}

Messagebox* Show(int kind, int width, const char16_t* key, std::vector<const char16_t*> buttons = {})
{
    LessonBoxContent content;
    content.kind = kind;
    content.width = width;
    // Every box from Show has a height of 200 and no buttons unless some are given.
    content.height = 200;
    content.textKey = key;
    content.buttons = std::move(buttons);
    return ShowLessonBox(content);
}

bool IsBasic()
{
    return s_GameMode == 1;
}

bool IsStackIdle()
{
    const SpellStack& stack = GetSpellStack();
    // The stack is idle only with no top controller, no prompt code and no pause.
    return stack.GetTopController() == 0 && stack.m_PromptCode == 0 && !stack.IsPaused();
}

int HumanHandSize()
{
    int count = 0;
    // Only cards in hand count: held, not in the library and not leaving.
    for (const CardActor* const card : GetCardActors())
        if (card->GetOwner() == PLAYER_HUMAN && card->IsHeld() && !card->IsInLibrary() && card->IsNotLeaving())
            ++count;
    return count;
}

bool HasCreatureOnTable(int player)
{
    // A creature on the table counts even when tapped, but not once it is off the table.
    for (const CardActor* const card : GetCardActors())
        if (card->GetOwner() == player && card->GetCardType() == CT_CREATURE && !card->IsHeld() &&
            !card->IsInLibrary() && card->IsNotLeaving() && card->GetTapState() != TAP_OFF_TABLE)
            return true;
    return false;
}

bool HasAvailableMana()
{
    ManaCost mana;
    return GetAvailableMana(mana, PLAYER_HUMAN).Total() > 0;
}

// The main phase's boxes offer spells only when the learner can pay for a card of its hand now.
bool CanCastSpells()
{
    return CanCastFromHand(PLAYER_HUMAN, true);
}

// The per-turn words start again with each of the learner's turns.
void BeginAdviceTurn()
{
    TurnAdviceState& advice = Advice();
    // This runs every frame but resets only once per turn. Example: when s_HumanTurnCount moves
    // from 3 to 4, the land answer and the last suggestion are cleared; the next frame sees 4
    // already stored and returns.
    if (advice.adviceTurn == s_HumanTurnCount)
        return;
    advice.adviceTurn = s_HumanTurnCount;
    advice.landAdviceAnswered = false;
    advice.lastSuggestedCreature = nullptr;
}

// A refused draw's box stands alone: the refused card went at its release. Outside the learner's untap and draw
// steps its words hold, and it stands their reading time (the refusal stamps the lesson time) before the step's advice
// takes the box. In those two steps the draw it put off is at hand: the step's own prompt, which asks for the untap or
// the draw, takes its place at once.
enum class DrawRefusal { None, BeingRead, GivesWay };

DrawRefusal ShownDrawRefusal(const Actor* human)
{
    if (!BoxShows(KIND_BAD_DRAW) || !IsLessonBoxShowing())
        return DrawRefusal::None;
    const int step = human->GetState();
    // Steps 1 and 2 are the untap and draw steps whose own prompts take over at once.
    if (step == 1 || step == 2)
        return DrawRefusal::GivesWay;
    const LanguageManager* const languages = GetLanguageManager();
    // Example: with a delay of 4000 and the refusal stamped at 10000, the box is still being read
    // at 12500 and gives way from 14000 on.
    const std::uint32_t delay = GetAdviceDelayForLanguage(languages != nullptr ? languages->GetLanguageId() : 0);
    // A frame is requested for the end of the reading time, so the change is seen without waiting
    // for input.
    RequestFrameAfter(GetLessonTime(), delay);
    return plat::TimeGetTime() - GetLessonTime() < delay ? DrawRefusal::BeingRead : DrawRefusal::GivesWay;
}

// ---- Step 0 -----------------------------------------------------------------------------------------------------

bool AdviseTurnStart()
{
    // Only basic mode, on a game the CPU did not start, and before the box was ever answered.
    if (!IsBasic() || s_bCpuStarted != 0 || Count(KIND_FIRST_DRAW) != 0)
        return true;
    if (BoxShows(KIND_FIRST_DRAW) && IsLessonBoxShowing()) {
        // Unanswered, the box holds the step with false; the count then keeps the box from coming
        // again.
        if (!IsAnswered(KIND_FIRST_DRAW))
            return false;
        StopVoices();
        DeleteBox();
        ++Count(KIND_FIRST_DRAW);
        return true;
    }
    // Showing the box also holds the step for this frame.
    Show(KIND_FIRST_DRAW, 240, u"PHYSDLG_BASIC_FirstTurnDrawStep", {u"STR_OK"});
    PlayVoice(u"vo_phys\\basic_draw1st.wav");
    return false;
}

// ---- Step 1 -----------------------------------------------------------------------------------------------------

struct UntapHint {
    int kind;
    const char16_t* key;
    int limit;
    const char16_t* voice;
};

// Each hint comes at most limit times per game. The lands hint may come twice; the general hint is
// the fallback once a specific one is spent.
constexpr UntapHint UNTAP_HINTS[] = {
    {KIND_UNTAP_BOTH, u"PHYSDLG_BASIC_UntapLandsAndCreatures", 1, u"vo_phys\\basic_untapLC.wav"},
    {KIND_UNTAP_LANDS, u"PHYSDLG_BASIC_UntapLands", 2, u"vo_phys\\basic_untapL.wav"},
    {KIND_UNTAP_CREATURES, u"PHYSDLG_BASIC_UntapCreatures", 1, u"vo_phys\\basic_untapC.wav"},
    {KIND_UNTAP_HINT, u"PHYSDLG_BASIC_UntapHint", 1, u"vo_phys\\basic_UntapHint.wav"},
};

const UntapHint& HintOfKind(int kind)
{
    for (const UntapHint& hint : UNTAP_HINTS)
        if (hint.kind == kind)
            return hint;
    // An unknown kind falls back to the general hint.
    return UNTAP_HINTS[3];
}

void ShowUntapHint(int lands, int creatures)
{
    // Example: lands 2 and creatures 0 picks the lands hint. Its third time falls to the general
    // hint, and once that has been shown, no hint comes.
    const int chosen = lands > 0 && creatures > 0 ? KIND_UNTAP_BOTH : lands > 0 ? KIND_UNTAP_LANDS : KIND_UNTAP_CREATURES;
    const UntapHint* hint = &HintOfKind(chosen);
    if (Count(hint->kind) >= hint->limit)
        hint = &HintOfKind(KIND_UNTAP_HINT);
    if (Count(hint->kind) >= hint->limit)
        return;
    ++Count(hint->kind);
    Show(hint->kind, 300, hint->key);
    PlayVoice(hint->voice);
}

bool AdviseUntap(const Actor* human)
{
    // The flag stays raised for the untap step; RunStepAdvice lowers it on every other step.
    GetCardMoveState().untapPromptUp = true;
    int lands = 0;
    int creatures = 0;
    CountTappedLandsAndCreatures(PLAYER_HUMAN, &lands, &creatures);
    const bool tapped = lands > 0 || creatures > 0;
    const Messagebox* const box = GetLessonBox();
    // -2 stands for no lesson box on screen.
    const int kind = IsLessonBoxShowing() ? box->GetKindNumber() : -2;
    if (IsBasic()) {
        // In basic mode, an untap hint is removed once nothing is left tapped, and the advice
        // delay is set again for the language.
        if (kind != -2 && IsUntapKind(kind) && !tapped) {
            StoreAdviceDelayForLanguage();
            StopVoices();
            DeleteBox();
        } else if (tapped && !(kind != -2 && IsUntapKind(kind))) {
            ShowUntapHint(lands, creatures);
        }
    }
    // The shown kind is read again because the hint may just have been deleted or shown.
    const int shown = IsLessonBoxShowing() ? GetLessonBox()->GetKindNumber() : -2;
    const bool refusalGivesWay = shown == KIND_BAD_DRAW && ShownDrawRefusal(human) == DrawRefusal::GivesWay;
    if (tapped && (shown == -2 || shown == KIND_UNTAP_HINT))
        RequestFrameAfter(GetLessonTime(), GetAdviceDelay());
    // The untap prompt comes once the delay since the lesson time has passed with no box or only
    // the general hint up, or at once when a draw refusal gives way.
    if (tapped && (refusalGivesWay || ((shown == -2 || shown == KIND_UNTAP_HINT) &&
                                       plat::TimeGetTime() - GetLessonTime() >= GetAdviceDelay())))
        ShowUntapPrompt();
    // With everything untapped, the prompt or its skipped-untap box goes. Removing the prompt
    // restarts the lesson clock for the next advice delay.
    if (!tapped && (shown == KIND_UNTAP_PROMPT || shown == KIND_SKIPPED_UNTAP)) {
        if (shown == KIND_UNTAP_PROMPT) {
            StoreAdviceDelayForLanguage();
            StampLessonTime();
        }
        StopVoices();
        DeleteBox();
    }
    return true;
}

// ---- Step 2 -----------------------------------------------------------------------------------------------------

bool IsDraggingLibraryCard()
{
    const CardActor* const dragged = GetDraggedCard();
    return dragged != nullptr && dragged->IsInLibrary();
}

bool AdviseDraw(Actor* human)
{
    // The human "may act" in this step while the gate is closed.
    const bool mayAct = !IsHumanAllowedToAct();
    // In basic mode the skipped-draw box stands while the learner may still act, and is removed
    // once the gate opens.
    if (IsBasic() && BoxShows(KIND_SKIPPED_DRAW) && IsLessonBoxShowing()) {
        if (mayAct)
            return false;
        StopVoices();
        DeleteBox();
        return true;
    }
    // Either kind of box counts as the draw prompt being up, so it is not shown twice.
    const bool promptUp = ShownBoxOfKind(KIND_DRAW_STEP) != nullptr || ShownBoxOfKind(2) != nullptr;
    if (mayAct && !promptUp) {
        // The prompt waits for the stored delay after the step began, and a frame is requested for
        // that moment.
        RequestFrameAfter(human->GetStateTime(), Advice().drawPromptDelay);
        // An early basic turn or a refusal that gives way brings the prompt at once; a card being
        // dragged from the library puts it off.
        const bool due = IsEarlyBasicTurn() || ShownDrawRefusal(human) == DrawRefusal::GivesWay ||
                         plat::TimeGetTime() - human->GetStateTime() >= Advice().drawPromptDelay;
        if (due && !IsDraggingLibraryCard()) {
            Advice().drawPromptDelay = DRAW_PROMPT_DELAY_AFTER;
            ShowDrawStepPrompt();
        }
    }
    // The prompt goes once the learner may no longer act or has answered it.
    if (ShownBoxOfKind(KIND_DRAW_STEP) != nullptr && (!mayAct || IsAnswered(KIND_DRAW_STEP))) {
        StopVoices();
        DeleteBox();
        human->SetState(human->GetState());
    }
    return true;
}

// ---- Step 5 -----------------------------------------------------------------------------------------------------

// An ability whose cost is still being met (a sacrifice asks for no mana, so nothing is paying) keeps the advice
// silent: the main-phase box would take the lesson box from its prompt every frame.
bool IsMainPhaseQuiet()
{
    const TableFlowState& flow = GetTableFlow();
    // Every condition must hold: no cards left to draw, the gate shut, no advice block, nothing in
    // payment, cast or dragged, no pending ability, an idle stack and a ready life token.
    return GetPlayerState(PLAYER_HUMAN)->m_CardsToDraw <= 0 && !IsHumanAllowedToAct() && !IsAdviceBlocked() &&
           GetCardBeingPaid() == nullptr && !GetPaymentState().paying && !IsSpellPaymentUnderWay() &&
           GetTableSelection().pendingAbility == nullptr && flow.castingCard == nullptr &&
           GetDraggedCard() == nullptr && IsStackIdle() && IsLifeTokenReady();
}

// True when the land advice decided the frame (result true).
bool AdviseLand()
{
    TurnAdviceState& advice = Advice();
    // The box asking for a land goes once one is down: left up it would hold back the main-phase box and its
    // End Turn button.
    if (IsLandPlayedThisTurn() && BoxShows(KIND_LAND)) {
        StopVoices();
        DeleteBox();
    }
    // Land advice is basic-only and once per turn. It stops for good after three answered boxes,
    // or when no land is in hand or one is already down.
    if (!IsBasic() || IsLandPlayedThisTurn() || advice.landAdviceAnswered || !HumanHasLandInHand() ||
        Count(KIND_LAND) > 2)
        return false;
    if (BoxShows(KIND_LAND)) {
        // An unanswered land box decides the frame; once answered, the count rises and the turn is
        // marked answered. The result false lets the creature and main-phase advice run in the
        // same frame.
        if (!IsAnswered(KIND_LAND))
            return true;
        StopVoices();
        DeleteBox();
        ++Count(KIND_LAND);
        advice.landAdviceAnswered = true;
        return false;
    }
    // Example: the first box uses the PlayLand1 words, and the second and third use PlayLand2.
    const bool first = Count(KIND_LAND) == 0;
    // Its OK lets a learner who keeps the land in hand decline: the main-phase box then comes.
    Show(KIND_LAND, 300, first ? u"PHYSDLG_BASIC_PlayLand1" : u"PHYSDLG_BASIC_PlayLand2", {u"STR_OK"});
    PlayVoice(first ? u"vo_phys\\basic_land1st.wav" : u"vo_phys\\basic_land2-3.wav");
    return true;
}

void ShowCreatureAdvice(CardActor* creature)
{
    const char16_t* const format = GetString(u"PHYSDLG_BASIC_PlayCreature");
    LessonBoxContent content;
    content.kind = KIND_CREATURE;
    content.width = 300;
    content.height = 200;
    // A missing format string gives empty words rather than a null text.
    content.builtText = FormatString(format != nullptr ? format : u"", {creature->GetNameField()});
    content.buttons = {u"STR_OK"};
    Messagebox* const box = ShowLessonBox(content);
    // The link to the creature's explanation is added before AutoSize so the box makes room for
    // it.
    AddCardExplanationLink(box, creature);
    box->AutoSize();
    // The shown creature is kept so the next suggestion can be chosen after it.
    Advice().suggestedCreature = creature;
    PlayVoice(u"vo_phys\\basic_playcreature.wav");
}

// True when the creature advice decided the frame (result true).
bool AdviseCreature()
{
    if (!IsBasic())
        return false;
    TurnAdviceState& advice = Advice();
    const int given = Count(KIND_CREATURE);
    // After combat, the suggestion may come while fewer than two were given. Before combat it
    // comes only when no creature can attack and none was given yet.
    const bool wanted = s_PastCombat ? given < 2 : (CountAbleAttackers(PLAYER_HUMAN) == 0 && given <= 0);
    if (!wanted)
        return false;
    // A land, payment or first-turn box already up gives way to later advice with false; the
    // creature box decides the frame with true, answered or not.
    if (IsLessonBoxShowing() && (BoxShows(KIND_LAND) || BoxShows(KIND_PAYMENT) || BoxShows(KIND_CREATURE) ||
                                 BoxShows(KIND_FIRST_TURN))) {
        if (!BoxShows(KIND_CREATURE))
            return false;
        if (IsAnswered(KIND_CREATURE)) {
            // The first answer since a card was played sets the count to 1: before combat the suggestion is not
            // repeated, so the main-phase box with Attack and End Turn comes; after combat one more may come.
            if (Count(KIND_CREATURE) > 0)
                ++Count(KIND_CREATURE);
            else
                Count(KIND_CREATURE) = 1;
            StopVoices();
            Messagebox* const box = GetLessonBox();
            box->CloseExplanation();
            UnregisterBox();
            // The box is unregistered, not deleted, and the next best creature after the one just
            // suggested becomes the next suggestion's starting point.
            const CardActor* const just = advice.suggestedCreature;
            if (CardActor* const next = FindBestCreatureToPlay(PLAYER_HUMAN, just))
                advice.lastSuggestedCreature = next;
        }
        return true;
    }
    // With no creature worth suggesting, the advice falls through to the main-phase box.
    CardActor* const suggestion =
        FindBestCreatureToPlay(PLAYER_HUMAN, advice.lastSuggestedCreature);
    if (suggestion == nullptr)
        return false;
    ShowCreatureAdvice(suggestion);
    return true;
}

// Sets result and returns true when the first-turn box decided the frame.
bool AdviseFirstTurn(Actor* human, bool& result)
{
    // Only on the learner's first turn in basic mode, before combat, once a land is down and when
    // no spell can be cast: the box then offers only End Turn.
    if (!IsBasic() || s_PastCombat || s_HumanTurnCount != 1 || Count(KIND_FIRST_TURN) != 0 ||
        CanCastSpells() || !IsLandPlayedThisTurn())
        return false;
    if (BoxShows(KIND_FIRST_TURN) && IsLessonBoxShowing()) {
        if (IsAnswered(KIND_FIRST_TURN)) {
            StopVoices();
            DeleteBox();
            ++Count(KIND_FIRST_TURN);
            // Answering marks combat as past and moves the learner's step to 15.
            s_PastCombat = true;
            human->SetState(15);
        }
        result = true;
        return true;
    }
    Show(KIND_FIRST_TURN, 400, u"PHYSDLG_BASIC_PreCombatMainPhase_FirstTurn", {u"PHYSDLG_BUTTON_EndTurn"});
    PlayVoice(u"vo_phys\\basic_PreCombatMain_FirstTurn.wav");
    // The frame the box appears answers false; while it stands, the result is true.
    result = false;
    return true;
}

struct MainBoxText {
    const char16_t* key;
    const char16_t* voice;
    // A second sentence that says which button fits, spoken after the first; its %0 names the creature.
    const char16_t* closingKey = nullptr;
    const char16_t* closingVoice = nullptr;
    const CardActor* named = nullptr;
    // False where the words say no creature can attack: Attack is then greyed.
    bool attackOffered = true;
};

// The advanced box, and the basic one while a creature must attack (End Turn is then greyed out): what the
// learner can still play, then the way on that the table offers.
MainBoxText ComposedPreCombatText(bool talk, CardActor* mustAttack)
{
    const bool landPlayed = IsLandPlayedThisTurn();
    // What the hand allows: a land, spells the learner can pay for, or mana left that pays for no card.
    static constexpr MainBoxText TEXTS[3][3] = {
        {{u"PRE_PHYSDLG_ADV_PreCombatMainPhase_NoMana", u"vo_phys\\adv_precombatmain_nomana.wav"},
         {u"PRE_PHYSDLG_ADV_PreCombatMainPhase_NoLand_ManaShort", u"vo_phys\\adv_precombatmain_noland_manashort.wav"},
         {u"PRE_PHYSDLG_ADV_PreCombatMainPhase_NoLandInHand", u"vo_phys\\adv_precombatmain_nolandinhand.wav"}},
        {{u"PRE_PHYSDLG_ADV_PreCombatMainPhase_ManaUsed", u"vo_phys\\adv_precombatmain_manaused.wav"},
         {u"PRE_PHYSDLG_ADV_PreCombatMainPhase_ManaShort", u"vo_phys\\adv_precombatmain_manashort.wav"},
         {u"PRE_PHYSDLG_ADV_PreCombatMainPhase_LandPlayed", u"vo_phys\\adv_precombatmain_landplayed.wav"}},
        {{u"PRE_PHYSDLG_ADV_PreCombatMainPhase_LandOnly", u"vo_phys\\adv_precombatmain_landonly.wav"},
         {u"PRE_PHYSDLG_ADV_PreCombatMainPhase_LandOnly", u"vo_phys\\adv_precombatmain_landonly.wav"},
         {u"PRE_PHYSDLG_ADV_PreCombatMainPhase", u"vo_phys\\adv_precombatmain.wav"}}};
    // Land: 0 means no land in hand, 1 played this turn, 2 in hand and unplayed. Spells: 2 means
    // castable, 1 mana with nothing castable, 0 no mana. Example: an unplayed land and unused mana
    // give the LandOnly words.
    const int land = landPlayed ? 1 : HumanHasLandInHand() ? 2 : 0;
    const int spells = CanCastSpells() ? 2 : HasAvailableMana() ? 1 : 0;
    MainBoxText text = TEXTS[land][spells];
    // An empty hand overrides every cell of the table.
    if (HumanHandSize() == 0)
        text = {u"PRE_PHYSDLG_ADV_PreCombatMainPhase_EmptyHand", u"vo_phys\\adv_precombatmain_emptyhand.wav"};
    // A creature that must attack is named in the closing words; otherwise the words follow
    // whether any creature can attack, or none is on the table.
    if (mustAttack != nullptr) {
        text.closingKey = u"PRE_PHYSDLG_PreCombat_MustAttack";
        text.closingVoice = u"vo_phys\\precombat_mustattack.wav";
        text.named = mustAttack;
    } else if (CountAbleAttackers(PLAYER_HUMAN) != 0) {
        text.closingKey = u"PRE_PHYSDLG_ADV_PreCombat_Attack";
        text.closingVoice = u"vo_phys\\adv_precombat_attack.wav";
    } else if (HasCreatureOnTable(PLAYER_HUMAN)) {
        text.closingKey = u"PRE_PHYSDLG_ADV_PreCombat_NoAttacker";
        text.closingVoice = u"vo_phys\\adv_precombat_noattacker.wav";
        text.attackOffered = false;
    } else {
        text.closingKey = u"PRE_PHYSDLG_ADV_PreCombat_NoCreature";
        text.closingVoice = u"vo_phys\\adv_precombat_nocreature.wav";
        text.attackOffered = false;
    }
    // Without talk only the first voice is dropped, and the closing voice then never plays either,
    // since it is queued only after the first.
    if (!talk)
        text.voice = nullptr;
    return text;
}

MainBoxText PreCombatText()
{
    // Voices play through the sixth completed turn and stop after.
    const bool talk = s_CompletedTurns <= SILENT_AFTER_TURNS;
    CardActor* mustAttack = nullptr;
    CountMustAttackCreatures(PLAYER_HUMAN, &mustAttack);
    // A creature that must attack brings the composed text even in basic mode, with its voice.
    if (!IsBasic() || mustAttack != nullptr)
        return ComposedPreCombatText(talk || mustAttack != nullptr, mustAttack);
    if (CanCastSpells())
        return {u"PRE_PHYSDLG_BASIC_PreCombatMainPhase", talk ? u"vo_phys\\basic_precombatmain.wav" : nullptr};
    // The no-land-left words always carry their voice, capped by their own count below 3.
    if (IsLandPlayedThisTurn() && !HasAvailableMana() && Count(KIND_NO_LAND_LEFT_1) < 3)
        return {u"PRE_PHYSDLG_BASIC_PreCombatMainPhase_NoLandLeft", u"vo_phys\\basic_PreCombatMain_NoLandLeft.wav"};
    return {u"PRE_PHYSDLG_BASIC_PreCombatMainPhase_NoSpell",
            talk ? u"vo_phys\\basic_precombatmain_nospell.wav" : nullptr};
}

MainBoxText PostCombatText()
{
    const bool talk = s_CompletedTurns <= SILENT_AFTER_TURNS;
    if (CanCastSpells())
        return {u"PRE_PHYSDLG_PostCombatMainPhase", talk ? u"vo_phys\\prompt_postcombatmain.wav" : nullptr};
    if (!IsLandPlayedThisTurn() && HumanHasLandInHand())
        return {u"PRE_PHYSDLG_PostCombatMainPhase_LandOnly",
                talk ? u"vo_phys\\prompt_postcombatmain_landonly.wav" : nullptr};
    // Advanced mode never reaches the basic no-land-left or can't-play-anything words.
    if (!IsBasic())
        return {u"PRE_PHYSDLG_PostCombatMainPhase_NothingToPlay",
                talk ? u"vo_phys\\prompt_postcombatmain_nothingtoplay.wav" : nullptr};
    if (IsLandPlayedThisTurn() && !HasAvailableMana() && Count(KIND_NO_LAND_LEFT_2) < 3)
        return {u"PHYSDLG_BASIC_PostCombatMainPhase_NoLandLeft", u"vo_phys\\basic_PostCombatMain_NoLandLeft.wav"};
    return {u"PHYSDLG_BASIC_PostCombatMainPhase_CantPlayAnything",
            talk ? u"vo_phys\\basic_PostCombatMain_CantPlayAnything.wav" : nullptr};
}

void AdviseMainPhaseBox()
{
    // The pre-combat box offers Attack and End Turn, and the post-combat box offers End Turn only.
    const int wanted = s_PastCombat ? KIND_MAIN2 : KIND_MAIN1;
    // A land or payment box keeps the main-phase box away.
    if (BoxShows(KIND_LAND) || BoxShows(KIND_PAYMENT))
        return;
    LessonBoxContent content;
    content.kind = wanted;
    content.width = 320;
    content.height = 200;
    MainBoxText text;
    if (wanted == KIND_MAIN1) {
        if (IsBasic())
            content.width = 340;
        text = PreCombatText();
        content.buttons = {u"PHYSDLG_BUTTON_Attack", u"PHYSDLG_BUTTON_EndTurn"};
        // Index 1, End Turn, is greyed while a creature must attack; index 0, Attack, is greyed
        // when the words say none can attack.
        if (CountMustAttackCreatures(PLAYER_HUMAN, nullptr) > 0)
            content.disabled = {1};
        else if (!text.attackOffered)
            content.disabled = {0};
    } else {
        text = PostCombatText();
        content.buttons = {u"PHYSDLG_BUTTON_EndTurn"};
    }
    if (text.closingKey == nullptr) {
        content.textKey = text.key;
    } else {
        const char16_t* const opening = GetString(text.key);
        const char16_t* const closing = GetString(text.closingKey);
        const char16_t* const name = text.named != nullptr ? text.named->GetNameField() : nullptr;
        // Opening and closing words are joined by a line break; the closing format's %0 gets the
        // named creature, or empty words.
        content.builtText = std::u16string(opening != nullptr ? opening : u"") + u"\r\n" +
                            FormatString(closing != nullptr ? closing : u"", {name != nullptr ? name : u""});
        if (text.named != nullptr)
            content.namedCards = {text.named};
    }
    // The box stands while the learner plays: a land played, mana spent or a card cast may change what it must say.
    if (BoxShows(wanted) && IsLessonBoxShowing()) {
        const Messagebox* const shown = GetLessonBox();
        const char16_t* const keyed = content.textKey != nullptr ? GetString(content.textKey) : nullptr;
        const std::u16string_view words = content.textKey == nullptr ? std::u16string_view(content.builtText)
                                          : keyed != nullptr         ? std::u16string_view(keyed)
                                                                     : std::u16string_view();
        // The shown box matches when it has as many buttons and each one's greyed state equals the
        // wanted list.
        bool sameButtons = shown->GetButtonCount() == static_cast<int>(content.buttons.size());
        for (int index = 0; sameButtons && index < shown->GetButtonCount(); ++index)
            sameButtons = shown->IsButtonDisabled(index) ==
                          (std::find(content.disabled.begin(), content.disabled.end(), index) != content.disabled.end());
        // An answered box waits for the turn step to take its answer.
        if (shown->GetAnswer() >= 0 || (shown->GetText() == words && sameButtons))
            return;
        // Changed words or buttons replace the shown box, and the re-announcement is marked in the
        // shared state.
        Advice().mainPhaseReannounce = true;
    }
    ShowLessonBox(content);
    if (text.voice == nullptr)
        return;
    HintRegistry* const hints = GetHintRegistry();
    // The closing voice is queued only when the first voice actually started.
    if (hints != nullptr && hints->PlayVoiceLimited(text.voice, 1, true) && text.closingVoice != nullptr)
        QueueVoice(text.closingVoice, false);
}

bool AdviseMainPhase(Actor* human)
{
    // While anything holds the table, or a refused draw's box is still being read, no main-phase
    // advice comes and play goes on.
    if (!IsMainPhaseQuiet() || ShownDrawRefusal(human) == DrawRefusal::BeingRead)
        return true;
    // A normal dialog shown or queued takes the lesson box off the display.
    if (IsNormalDialogShown() || HasNormalDialogQueued()) {
        UnregisterBox();
        return true;
    }
    // Land advice comes first, then the creature suggestion, then the first-turn box; the
    // main-phase box comes only when none of them decided.
    if (AdviseLand())
        return true;
    if (AdviseCreature())
        return true;
    bool result = true;
    if (AdviseFirstTurn(human, result))
        return result;
    AdviseMainPhaseBox();
    return true;
}

// ---- Step 6 and 16 ----------------------------------------------------------------------------------------------

bool AdviseBeginCombat(Actor* human)
{
    // Only the attack error box is handled: while it shows, false holds the step, and an answer
    // takes it off the display.
    if (!BoxShows(KIND_ATTACK_ERROR) || !IsLessonBoxShowing())
        return true;
    if (IsAnswered(KIND_ATTACK_ERROR)) {
        UnregisterBox();
        human->SetState(human->GetState());
    }
    return false;
}

std::u16string TooManyCardsText(int excess)
{
    // Example: a hand of 9 gives an excess of 2, the plural words, and the first %d, or failing
    // that %0, becomes "2".
    const char16_t* const key = excess > 1 ? u"PHYSDLG_TooManyCards_MoreThanOneCard" : u"PHYSDLG_TooManyCards_OneCard";
    const char16_t* const format = GetString(key);
    std::u16string text = format != nullptr ? format : u"";
    const std::u16string number = IntToWString(excess);
    // The one integer placeholder is replaced literally.
    for (const std::u16string_view mark : {std::u16string_view(u"%d"), std::u16string_view(u"%0")}) {
        if (const std::size_t at = text.find(mark); at != std::u16string::npos) {
            text.replace(at, mark.size(), number);
            break;
        }
    }
    return text;
}

bool AdviseDiscard()
{
    // While an instant may be answered or the stack is busy, the discard advice waits and answers
    // false.
    if (GetCanPlayNowFlag() != 0 || !IsStackIdle())
        return false;
    const int hand = HumanHandSize();
    TurnAdviceState& advice = Advice();
    // At or below MAX_HAND, any leftover discard box is deleted and play goes on.
    if (hand <= MAX_HAND) {
        if (BoxShows(KIND_TOO_MANY_CARDS))
            DeleteBox();
        return true;
    }
    if (Messagebox* const box = ShownBoxOfKind(KIND_TOO_MANY_CARDS)) {
        // Each discard rewrites the count; the clip was heard when the box came.
        if (advice.discardHandSize != hand) {
            box->CopyText(TooManyCardsText(hand - MAX_HAND));
            box->AutoSize();
            advice.discardHandSize = hand;
        }
        return false;
    }
    LessonBoxContent content;
    content.kind = KIND_TOO_MANY_CARDS;
    content.width = 200;
    content.height = 200;
    // The box holds the step with false until the hand is down to MAX_HAND.
    content.builtText = TooManyCardsText(hand - MAX_HAND);
    ShowLessonBox(content);
    advice.discardHandSize = hand;
    if (HintRegistry* const hints = GetHintRegistry())
        hints->PlayVoiceLimited(u"vo_phys\\EOT_TooManyCards.wav", -1, true);
    return false;
}

} // namespace

void RestartCreatureAdvice()
{
    // A zero count lets the pre-combat creature suggestion come again.
    Count(KIND_CREATURE) = 0;
}

bool RunStepAdvice(Actor* human)
{
    if (human == nullptr)
        return true;
    BeginAdviceTurn();
    const int step = human->GetState();
    // The untap prompt flag is lowered on every step but untap, each frame.
    if (step != 1)
        GetCardMoveState().untapPromptUp = false;
    // Steps without advice let play go on with true.
    switch (step) {
    case 0:
        return AdviseTurnStart();
    case 1:
        return AdviseUntap(human);
    case 2:
        return AdviseDraw(human);
    case 5:
        return AdviseMainPhase(human);
    case 6:
        return AdviseBeginCombat(human);
    case 7:
        return AdviseHumanAttack(human);
    case 13:
        return AdviseCombatDamage(PLAYER_HUMAN);
    case 16:
        return AdviseDiscard();
    default:
        return true;
    }
}
