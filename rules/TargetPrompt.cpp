/*
 * Holds the learner's single target prompt: a message box created on first use and reused, plus
 * the online message field and a cancel flag that the field fills. GetTargetPromptKey picks the
 * text key and voice clip, checking a per-card table first and then the shape of the spell's or
 * ability's target. OpenTargetPrompt builds or refreshes the box, registers it with the display
 * and queues the clip. CloseTargetPrompt only unregisters the box; DeleteTargetPrompt also drops
 * it from the GUI manager and frees it. The file also counts rejected clicks and finds the card
 * lying under a dragged card's edges.
 */
#include "rules/TargetPrompt.h"

#include "cards/CardActor.h"
#include "cards/CardIds.h"
#include "cards/CardWindow.h"
#include "cards/MessagePrompts.h"
#include "engine/core/StringTable.h"
#include "engine/core/TextHelpers.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "engine/sound/VoiceQueue.h"
#include "engine/sound/Wave.h"
#include "gamestate/RulesLessonCalls.h"
#include "gui/GUI_Manager.h"
#include "gui/Messagebox.h"

#include <memory>
#include <set>

namespace {

// Design size given to SetScaledSize; AutoSize then refits the box to its text and buttons.
constexpr int PROMPT_WIDTH = 340;
constexpr int PROMPT_HEIGHT = 200;
// Passed to ShowMessagePrompt, whose return value of 1 is read as a click on Cancel.
constexpr int MESSAGE_FIELD_CANCEL = 3;

// Created by OpenTargetPrompt and kept across closes; it is null only before the first open and
// after DeleteTargetPrompt.
std::unique_ptr<Messagebox> s_pTargetPrompt;
// Set by ShowOnlineTargetPrompt and cleared by TakeTargetPromptButton when read, so one Cancel
// ends one choice.
bool s_OnlineCancelClicked = false;
// Counts every rejected click; nothing in this file resets it, and ClearTargetChoiceState leaves
// it alone.
int s_Rejects = 0;

// Per-card override, matched on game mode, spell or ability, and card id before the generic rules
// run.
struct CardPromptRow {
    int mode;
    bool isAbility;
    int cardId;
    const char16_t* key;
    const char16_t* voice;
};

// Scanned in order and the first match wins. The six spell rows apply only in game mode 1, and the
// single ability row only in mode 2.
constexpr CardPromptRow CARD_PROMPTS[] = {
    {1, false, CD_NODUMBER, u"PHYSDLG_NODUMBER_CHOOSETARGET", u"vo_phys\\target_nodumber.wav"},
    {1, false, CD_ESKINRIC, u"PHYSDLG_ESKINRIC_CHOOSETARGET", u"vo_phys\\target_eskinric.wav"},
    {1, false, CD_VEKINDAL, u"PHYSDLG_VEKINDAL_CHOOSETARGET", u"vo_phys\\target_vekindal.wav"},
    {1, false, CD_DRAUMBER, u"PHYSDLG_DRAUMBER_CHOOSETARGET", u"vo_phys\\target_draumber.wav"},
    {1, false, CD_GALUMSK, u"PHYSDLG_GALUMSK_CHOOSETARGET", u"vo_phys\\target_galumsk.wav"},
    {1, false, CD_DOVANRIC, u"PHYSDLG_DOVANRIC_CHOOSETARGET", u"vo_phys\\target_dovanric.wav"},
    {2, true, CD_DRAISNEL, u"PHYSDLG_DRAISNEL_CHOOSETARGET", u"vo_phys\\adv_abilitytarget_draisnel.wav"},
};

// True only when the spec allows both the caster and the opponent; one side alone does not count.
bool AimsAtBothPlayers(const TargetSpec& target)
{
    return target.caster && target.opponent;
}

// Every colour but black: the record of a "non-black creature" spell.
bool IsNonBlackColourSet(const ManaCost& c)
{
    // Every field must be nonzero except black. For example, black 0 with generic, red, green,
    // blue and white all 1 passes, but white 0 fails.
    return c.black == 0 && c.generic != 0 && c.red != 0 && c.green != 0 && c.blue != 0 && c.white != 0;
}

// Creature targets are tested in priority order: colour first, then state, then a counter effect,
// then both players. So an attacking creature with the non-black colour set gets the non-black
// key. The counter case and the generic key leave *voice alone, so the caller's null stays.
const char16_t* SpellPromptKey(const TargetSpec& target, const EffectSpec& effect, const char16_t** voice)
{
    if ((target.type & TT_CREATURE) != 0) {
        if (IsNonBlackColourSet(target.color)) {
            *voice = u"vo_phys\\spelltarget_NonBlackCreature.wav";
            return u"PHYSDLG_TARGET_NONBLACKCREATURE";
        }
        if (target.state == ATTACKING) {
            *voice = u"vo_phys\\spelltarget_AttackingCreature.wav";
            return u"PHYSDLG_TARGET_ATTACKINGCREATURE";
        }
        if (target.state == TAPPED) {
            *voice = u"vo_phys\\spelltarget_TappedCreature.wav";
            return u"PHYSDLG_TARGET_TAPPEDCREATURE";
        }
        if (effect.effectType == EFFECT_COUNTER)
            return u"PHYSDLG_TARGET_CREATUREANDCOUNTER";
        if (AimsAtBothPlayers(target)) {
            *voice = u"vo_phys\\spelltarget_CreatureOrPlayer.wav";
            return u"PHYSDLG_TARGET_CREATUREORPLAYER";
        }
        *voice = u"vo_phys\\spelltarget_Creature.wav";
        return u"PHYSDLG_TARGET_CREATURE";
    }
    if (AimsAtBothPlayers(target)) {
        *voice = u"vo_phys\\spelltarget_Player.wav";
        return u"PHYSDLG_TARGET_PLAYER";
    }
    if ((target.type & TT_LAND) != 0) {
        *voice = u"vo_phys\\spelltarget_Land.wav";
        return u"PHYSDLG_TARGET_LAND";
    }
    // Both bits must be set; a target with only the artifact bit falls through to the generic key.
    if ((target.type & TT_ARTIFACT) != 0 && (target.type & TT_ENCHANTMENT) != 0) {
        *voice = u"vo_phys\\spelltarget_ArtOrEnch.wav";
        return u"PHYSDLG_TARGET_ARTIFACTORENCHANTMENT";
    }
    return u"PHYSDLG_TARGET_GENERIC_SPELL";
}

// Same order as SpellPromptKey with fewer cases; the spec's colour and state are not consulted.
const char16_t* AbilityPromptKey(const TargetSpec& target, const char16_t** voice)
{
    if ((target.type & TT_CREATURE) != 0) {
        if (AimsAtBothPlayers(target)) {
            *voice = u"vo_phys\\adv_abilitytarget_CreatureOrPlayer.wav";
            return u"PHYSDLG_ABILITYTARGET_CREATUREORPLAYER";
        }
        *voice = u"vo_phys\\adv_abilitytarget_Creature.wav";
        return u"PHYSDLG_ABILITYTARGET_CREATURE";
    }
    if (AimsAtBothPlayers(target)) {
        *voice = u"vo_phys\\adv_abilitytarget_Player.wav";
        return u"PHYSDLG_ABILITYTARGET_PLAYER";
    }
    return u"PHYSDLG_TARGET_GENERIC_ABILITY";
}

void UnregisterPrompt()
{
    GameDisplay* const display = GetGameDisplay();
    // The check skips unregistering a box that the display does not currently hold, such as one
    // already closed.
    if (display->IsWindowRegistered(s_pTargetPrompt.get()))
        display->UnregisterWindow(s_pTargetPrompt.get());
}

} // namespace

Messagebox* GetTargetPrompt()
{
    return s_pTargetPrompt.get();
}

bool IsTargetPromptOpen()
{
    // Existing is not enough, because CloseTargetPrompt keeps the box but unregisters it, and this
    // then reports closed.
    return s_pTargetPrompt != nullptr && GetGameDisplay()->IsWindowRegistered(s_pTargetPrompt.get());
}

const char16_t* GetTargetPromptKey(const CardActor* source, bool isAbility, const char16_t** voice)
{
    const char16_t* ignored = nullptr;
    // When the caller passes no voice pointer, clips go to a local variable, so every branch below
    // can write through clip.
    const char16_t** const clip = voice != nullptr ? voice : &ignored;
    *clip = nullptr;
    // A null source still gets a key, the generic one, with no clip.
    if (source == nullptr)
        return isAbility ? u"PHYSDLG_TARGET_GENERIC_ABILITY" : u"PHYSDLG_TARGET_GENERIC_SPELL";
    for (const CardPromptRow& row : CARD_PROMPTS) {
        if (row.mode == s_GameMode && row.isAbility == isAbility && row.cardId == source->GetId()) {
            *clip = row.voice;
            return row.key;
        }
    }
    if (isAbility)
        return AbilityPromptKey(source->GetAbility()->target, clip);
    return SpellPromptKey(*source->GetSpellTarget(), *source->GetSpellEffect(), clip);
}

// Order: close the lesson box, resolve key and clip, build or reuse the box, set text and buttons,
// size, place and register it, then replace any speech with this clip.
void OpenTargetPrompt(CardActor* source, bool isAbility)
{
    const RulesLessonCalls& lesson = g_RulesLessonCalls;
    // Both lesson callbacks are optional pointers; the box is closed only when it reports showing
    // and a close callback exists.
    if (lesson.IsLessonBoxShowing != nullptr && lesson.IsLessonBoxShowing() && lesson.CloseLessonBox != nullptr)
        lesson.CloseLessonBox();
    const char16_t* voice = nullptr;
    const char16_t* const key = GetTargetPromptKey(source, isAbility, &voice);
    if (s_pTargetPrompt == nullptr)
        s_pTargetPrompt = std::make_unique<Messagebox>(DIALOG_KIND_MESSAGEBOX);
    Messagebox& box = *s_pTargetPrompt;
    // On reuse this clears the Cancel button that ShowTargetRefusal may have left, which mode 1
    // must not show.
    box.ClearButtons();
    box.SetScaledSize(PROMPT_WIDTH, PROMPT_HEIGHT);
    const char16_t* const text = GetString(key);
    // Ability texts are formatted with the source's name field. Spell texts, a missing string or a
    // null source are set as they are.
    if (isAbility && text != nullptr && source != nullptr)
        box.CopyText(FormatString(text, {source->GetNameField()}));
    else
        box.SetText(text, false, false);
    // The basic game starts without a way out; a refusal adds one.
    if (s_GameMode != 1)
        box.CreateButtons(1);
    box.AutoSize();
    GameDisplay* const display = GetGameDisplay();
    display->PlaceAdviceWindow(&box);
    display->RegisterWindow(&box);
    // Stopping first drops any clip still queued from an earlier prompt before this one is queued.
    StopVoiceQueue();
    QueueVoice(voice, true);
}

void CloseTargetPrompt()
{
    // Does nothing when no box exists; otherwise the box stays allocated for the next open.
    if (s_pTargetPrompt != nullptr)
        UnregisterPrompt();
}

void DeleteTargetPrompt()
{
    if (s_pTargetPrompt == nullptr)
        return;
    // The display and the toolkit only refer to the box: both must forget it before it goes.
    UnregisterPrompt();
    GetGUIManager()->UnregisterWindow(s_pTargetPrompt.get());
    // GetTargetPrompt returns null from here on, and the next OpenTargetPrompt allocates a new
    // box.
    s_pTargetPrompt.reset();
}

bool TakeTargetPromptButton()
{
    // Online, the flag is consumed on read, so a second call returns false until the field is
    // shown again.
    if (IsOnlineLesson()) {
        const bool clicked = s_OnlineCancelClicked;
        s_OnlineCancelClicked = false;
        return clicked;
    }
    // Physically, a non-negative answer counts as a press only while the box is still registered.
    return IsTargetPromptOpen() && s_pTargetPrompt->GetAnswer() >= 0;
}

void ShowTargetRefusal(const char16_t* key)
{
    // With no box it does nothing. Otherwise only the text and buttons change; the box keeps its
    // place and registration, and no new clip is queued.
    if (s_pTargetPrompt == nullptr)
        return;
    s_pTargetPrompt->SetText(GetString(key), false, false);
    s_pTargetPrompt->ClearButtons();
    s_pTargetPrompt->CreateButtons(1);
    s_pTargetPrompt->AutoSize();
}

void ShowOnlineTargetPrompt(const char16_t* key)
{
    const char16_t* const text = GetString(key);
    // The text is stored in the shared owner string first, so ReleaseOnlineTargetPrompt can later
    // tell whether the field still shows this prompt. A missing string becomes empty.
    OnlinePromptOwner() = text != nullptr ? text : u"";
    s_OnlineCancelClicked = GetGameDisplay()->ShowMessagePrompt(OnlinePromptOwner(), MESSAGE_FIELD_CANCEL) == 1;
}

void ReleaseOnlineTargetPrompt()
{
    // The cancel flag is dropped in every case; the field text is cleared only if it is one of
    // this file's three prompts.
    s_OnlineCancelClicked = false;
    std::u16string& owner = OnlinePromptOwner();
    for (const char16_t* const key : {u"ONL_CHOOSE_TARGET", u"ONL_CHOOSE_SAC_TARGET", u"ONL_CHOOSE_GAIN_PREVENT"}) {
        const char16_t* const text = GetString(key);
        // A prompt from elsewhere that has taken the field since then does not match, so it keeps
        // the field.
        if (text != nullptr && owner == text)
            owner.clear();
    }
}

void RejectTargetClick()
{
    // Each call counts and sounds; ChooseTarget's flag limits this to once per click.
    ++s_Rejects;
    PlayStream(u"data\\sfx\\reject.wav");
}

int GetTargetRejectCount()
{
    return s_Rejects;
}

// Samples six points: the left and right edges at the top, middle and bottom of the card's drawn
// size. For a card at (100,50) drawn 80 by 110, py is 50, 105 and 160, and px is 100 and 180.
CardActor* FindCardUnderCardEdge(const CardActor* card)
{
    if (card == nullptr)
        return nullptr;
    int width = 0;
    int height = 0;
    GetGameDisplay()->GetCardDrawSize(card, width, height, false);
    const float x = card->m_Position.x;
    const float y = card->m_Position.y;
    GUI_Manager* const manager = GetGUIManager();
    std::set<GUI_Window*> lookedThrough;
    for (const float f : {0.0f, 0.5f, 1.0f}) {
        const int py = static_cast<int>(y + f * static_cast<float>(height));
        for (const float dx : {0.0f, static_cast<float>(width)}) {
            const int px = static_cast<int>(x + dx);
            // Points on or past the screen border are skipped, not clamped.
            if (px <= 0 || px >= s_ScreenRect.right || py <= 0 || py >= s_ScreenRect.bottom)
                continue;
            // Walks down the windows stacked at one point. The set makes GetWindowAt pass over
            // windows already seen, so the dragged card's own window is skipped and the next one
            // beneath is tried.
            for (;;) {
                GUI_Window* const window = manager->GetWindowAt(px, py, &lookedThrough);
                // A non-card window on top ends the search at this point.
                if (window == nullptr || window->GetKind() != GUI_KIND_CARD)
                    break;
                CardActor* const shown = static_cast<CardWindow*>(window)->GetCardActor();
                if (shown == nullptr)
                    break;
                if (shown == card) {
                    lookedThrough.insert(window);
                    continue;
                }
                // A card window whose actor is not registered ends this point without a result.
                if (IsActorRegistered(shown))
                    return shown;
                break;
            }
        }
    }
    return nullptr;
}
