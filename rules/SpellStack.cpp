/*
 * Holds the one stack of spells, abilities and combat-damage entries and drives it frame by frame.
 * CastSpell, ActivateAbility and PushCombatDamage push an entry and set who may respond and a
 * countdown. Update ticks that countdown; when it runs out with the stack open, the state turns to
 * resolving and Resolve pops entries from the top. Resolve copies each entry into the m_Resolving
 * fields, and the handler chosen by effect type reads only those fields; a handler may Pause for a
 * prompt, which halts the loop. ForgetCard and ForgetPlayerActor clear stored pointers to a given
 * actor, and m_Physical switches countdown scaling, logging and pausing between the physical and
 * online lessons.
 */
#include "rules/SpellStack.h"

#include "cards/CardActor.h"
#include "cards/CardIds.h"
#include "cards/GameLog.h"
#include "cards/LifeToken.h"
#include "cards/TableScene.h"
#include "engine/core/FrameWake.h"
#include "engine/core/StringTable.h"
#include "engine/core/TextHelpers.h"
#include "engine/scene/FrameState.h"
#include "engine/sound/Wave.h"
#include "gamestate/LessonState.h"
#include "gamestate/PhaseStops.h"
#include "gui/GameWindowRegistry.h"
#include "gamestate/TurnFlags.h"
#include "gui/DialogManager.h"
#include "platform/Platform.h"
#include "rules/BoardQueries.h"
#include "rules/CombatDamage.h"
#include "rules/CombatResults.h"
#include "rules/CpuPayment.h"
#include "rules/CpuResponse.h"
#include "rules/Decks.h"
#include "rules/GameQueries.h"
#include "rules/ManaPool.h"
#include "rules/PendingCards.h"
#include "rules/PlayerState.h"
#include "rules/ResolutionPrompts.h"
#include "rules/StackPrompts.h"
#include "rules/Targets.h"

#include <string>

namespace {

// Volume handed to PlayEffect by Sound; the SOUND_ constants below are the effect slots it plays,
// all at this volume with no other options.
constexpr int FULL_VOLUME = 255;
constexpr int SOUND_DAMAGE = 9;
constexpr int SOUND_SEARCHED_LAND = 20;
constexpr int SOUND_TAP = 21;
constexpr int SOUND_FIZZLE = 71;
constexpr int SOUND_GAIN_LIFE = 73;
constexpr int SOUND_RETURN = 75;
constexpr int SOUND_COUNTER = 76;
constexpr int SOUND_PUMP = 79;
constexpr int SOUND_SORCERY = 81;
constexpr int LESSON_EVENT_CAST = 16;
// States of the CPU player actor in which Update raises the waiting prompt state. This only
// happens on the human's turn, with the stack open, no countdown left and no online prompt
// showing.
constexpr int CPU_STATE_WAITS[] = {5, 21, 0, 1};

// The only instance, returned by GetSpellStack, so every caller shares its entries, count, state
// and resolving fields.
SpellStack s_Stack;

void Sound(int slot)
{
    PlayEffect(slot, FULL_VOLUME, 0, 0, 0, nullptr);
}

// Null-safe test used by the handlers before they touch a target card: a null card, or one that
// cannot act, counts as gone.
bool InPlay(const CardActor* card)
{
    return card != nullptr && card->CanAct();
}

// A missing string becomes an empty one, so FormatString and the log never receive a null pointer.
std::u16string Text(const char16_t* key)
{
    const char16_t* const text = GetString(key);
    return text != nullptr ? std::u16string(text) : std::u16string();
}

// A null card or a card without a name yields an empty name, which keeps log lines buildable.
std::u16string NameOf(const CardActor* card)
{
    const char16_t* const name = card != nullptr ? card->GetNameField() : nullptr;
    return name != nullptr ? std::u16string(name) : std::u16string();
}

} // namespace

// A spell entry has a card and is neither an ability nor combat damage. Counter targeting and
// IsSpellOnStack use this test, so a counter never takes an ability or a damage entry.
bool IsSpellEntry(const StackEntry& entry)
{
    return entry.card != nullptr && !entry.isAbility && entry.combatDamageKind == 0;
}

SpellStack& GetSpellStack()
{
    return s_Stack;
}

// Either lookup may fail and leave null; Update calls this again every frame until both player
// actors are found.
void SpellStack::LookUpActors()
{
    m_PlayerActor = FindActorByName(u"player");
    m_CpuActor = FindActorByName(u"cpuplayer");
}

// Maps a player actor to its side. Null or any other actor gives -1, which the handlers treat as
// having no player target.
int SpellStack::SideOf(const Actor* playerActor) const
{
    if (playerActor == nullptr)
        return -1;
    if (playerActor == m_PlayerActor)
        return PLAYER_HUMAN;
    if (playerActor == m_CpuActor)
        return PLAYER_CPU;
    return -1;
}

// Inverse of SideOf; callers pass 1 - owner to reach the opponent, and any other value gives null.
Actor* SpellStack::ActorOf(int side) const
{
    return side == PLAYER_HUMAN ? m_PlayerActor : side == PLAYER_CPU ? m_CpuActor : nullptr;
}

// The physical lesson counts in tenths, using integer division: 100 frames gives 10 ticks and 500
// gives 50, while anything below 10 gives 0, which TickCountdown treats as no countdown at all.
void SpellStack::SetCountdown(int frames)
{
    m_Countdown = m_Physical != 0 ? frames / 10 : frames;
}

// Returns true while ticks remain. On the tick that reaches zero an open stack moves to resolving
// and false comes back. With the countdown already zero nothing happens and no extra frame is
// asked for. For example, from 2 the first call leaves 1 and returns true; the second leaves 0,
// switches an open stack to resolve and returns false.
bool SpellStack::TickCountdown()
{
    if (m_Countdown == 0)
        return false;
    RequestNextFrame();
    --m_Countdown;
    if (m_Countdown > 0)
        return true;
    if (m_State == STACK_OPEN)
        m_State = STACK_RESOLVE;
    return false;
}

// A push onto a full stack is refused and leaves m_Count unchanged; ActivateAbility and
// PushCombatDamage detect the refusal by comparing the count. A null card, used for combat damage,
// pushes an entry but skips all card handling.
void SpellStack::CastSpell(CardActor* card, CardActor* targetCard, Actor* targetPlayer, bool writeLog, bool isAbility)
{
    if (m_Count >= STACK_CAPACITY) {
        plat::OutputDebugStringA("SpellStack: a push onto a full stack is refused\n");
        return;
    }
    ResetCpuTappedMana();
    m_PromptState = 6;
    StackEntry& entry = m_Entries[m_Count];
    // The whole slot is overwritten, so a combatDamageKind left by an earlier use is cleared. The
    // card records its slot index so it can be found by position.
    entry = StackEntry{card, targetCard, targetPlayer, isAbility, 0};
    if (card != nullptr) {
        card->SetStackIndex(m_Count);
        const bool human = card->GetOwner() == PLAYER_HUMAN;
        if (!isAbility) {
            if (m_Physical == 0 || human)
                Sound(SOUND_TAP);
            const EffectSpec& effect = *card->GetSpellEffect();
            const TargetSpec& target = *card->GetSpellTarget();
            // The opposing side's attacking creature count is stored in the paid mana's generic
            // field when the spell is cast. HandleModLifeXAttackers multiplies by it and zeroes
            // it; for example, 3 attackers and a modLifeAmt of 2 change life by 6.
            if (effect.effectType == EFFECT_MODLIFE_XATTACKERS)
                card->GetPaidMana().generic = CountAttackingCreatures(1 - card->GetOwner());
            // A default player target is given only when none was passed and the effect takes no
            // chosen, on-resolve or group target. A caster target wins over an opponent target.
            if (targetPlayer == nullptr && !effect.needsTarget && !effect.targetOnResolve && !effect.targetIsGroup) {
                if (target.caster)
                    entry.targetPlayer = ActorOf(card->GetOwner());
                else if (target.opponent)
                    entry.targetPlayer = ActorOf(1 - card->GetOwner());
            }
            // A counter without a target takes the spell just below; an ability or combat damage is no spell.
            if (effect.effectType == EFFECT_COUNTER && targetCard == nullptr && m_Count > 0 &&
                IsSpellEntry(m_Entries[m_Count - 1]))
                entry.targetCard = m_Entries[m_Count - 1].card;
            // The card leaves the hand and is marked as on the stack and played; IsSpellOnStack
            // relies on the on-stack flag.
            card->SetHeld(false);
            card->SetOnStack(true);
            card->SetPlayedMark(1);
            if (human) {
                // A human spell starts a countdown: 500 frames (50 ticks) for a physical sorcery,
                // otherwise 100. A human instant also hands the stack to the human; a CPU spell
                // hands it to the CPU with no countdown.
                SetCountdown(m_Physical != 0 && card->GetCardType() == CT_SORCERY ? 500 : 100);
                if (card->GetCardType() == CT_INSTANT) {
                    m_State = STACK_HUMAN_ACTS;
                    SetCanPlayNowFlag(1);
                }
            } else {
                m_State = STACK_CPU_ACTS;
                m_Countdown = 0;
            }
            // The cast is logged only online and only when the caller asks for it.
            if (writeLog && m_Physical == 0)
                WriteCastLog(entry, effect, false);
        } else if (m_Physical != 0 && human) {
            // On the physical table a human ability only raises the play-now flag here;
            // ActivateAbility sets the rest.
            SetCanPlayNowFlag(1);
        }
        // Posted for every pushed card, spell or ability alike, but not for the card-less
        // combat-damage entry.
        PostDialogEvent(LESSON_EVENT_CAST, card);
    }
    // The count rises for every accepted push, including the card-less combat-damage entry.
    ++m_Count;
}

void SpellStack::WriteCastLog(const StackEntry& entry, const EffectSpec& effect, bool isAbility)
{
    const CardActor* const card = entry.card;
    const int caster = card->GetOwner();
    const std::u16string casterWord = Text(caster == PLAYER_HUMAN ? u"ONL_GL_Player" : u"ONL_GL_Opponent");
    const std::u16string name = NameOf(card);
    std::u16string line;
    // A card target is named only for a targeted effect or a spell counter; otherwise the line
    // names a player target or no target.
    const bool aimsAtCard = entry.targetCard != nullptr && (effect.needsTarget || (!isAbility && effect.effectType == EFFECT_COUNTER));
    if (!aimsAtCard) {
        const int targetSide = SideOf(entry.targetPlayer);
        // A missing player target, an untargeted effect or a target on the caster's own side all
        // log as a plain play with no target named.
        if (entry.targetPlayer == nullptr || !effect.needsTarget || targetSide == caster) {
            line = FormatString(Text(isAbility ? u"ONL_GL_PlaysAbility" : u"ONL_GL_Plays"), {casterWord, name});
        } else {
            const std::u16string target = Text(targetSide == PLAYER_HUMAN ? u"ONL_GL_Player" : u"ONL_GL_Opponent");
            line = FormatString(Text(isAbility ? u"ONL_GL_PlaysAbilityAgainst" : u"ONL_GL_PlaysAgainst"),
                                {casterWord, name, target});
        }
    } else if (entry.targetCard->GetOwner() == caster) {
        // The wording depends on whose card is aimed at: the caster's own card gets the "on" form,
        // and the other side's card gets the form that also names its owner.
        line = FormatString(Text(isAbility ? u"ONL_GL_PlaysAbilityOn" : u"ONL_GL_PlaysOn"),
                            {casterWord, name, NameOf(entry.targetCard)});
    } else {
        const std::u16string owner =
            Text(entry.targetCard->GetOwner() == PLAYER_HUMAN ? u"ONL_GL_Players" : u"ONL_GL_Opponents");
        line = FormatString(Text(isAbility ? u"ONL_GL_PlaysAbilityAgainstOwned" : u"ONL_GL_PlaysOnOwned"),
                            {casterWord, name, owner, NameOf(entry.targetCard)});
    }
    GameLog::Add(true, u"%0", {line});
}

// Reuses CastSpell with isAbility set and no logging, then returns early if the push was refused
// or there is no card. The card is not marked on the stack, so IsSpellOnStack never sees an
// ability. The countdown is 100 frames and the stack goes to the owner's act state.
void SpellStack::ActivateAbility(CardActor* card, CardActor* targetCard, Actor* targetPlayer, bool writeLog)
{
    const int before = m_Count;
    CastSpell(card, targetCard, targetPlayer, false, true);
    if (m_Count == before || card == nullptr)
        return;
    card->SetOnStack(false);
    SetCountdown(100);
    m_State = card->GetOwner() == PLAYER_HUMAN ? STACK_HUMAN_ACTS : STACK_CPU_ACTS;
    m_PromptState = 6;
    StackEntry& entry = m_Entries[m_Count - 1];
    const CardAbility& ability = *card->GetAbility();
    // Default targets follow the spell rules for players. In addition, a TT_SELF ability aims at
    // its own source and a TT_ENCHANTEE ability aims at the source's host.
    if (targetPlayer == nullptr && !ability.effect.needsTarget && !ability.effect.targetOnResolve &&
        !ability.effect.targetIsGroup) {
        if (ability.target.caster)
            entry.targetPlayer = ActorOf(card->GetOwner());
        else if (ability.target.opponent)
            entry.targetPlayer = ActorOf(1 - card->GetOwner());
        if (ability.target.type == TT_SELF)
            entry.targetCard = card;
        else if (ability.target.type == TT_ENCHANTEE)
            entry.targetCard = card->GetHost();
    }
    if (writeLog && m_Physical == 0)
        WriteCastLog(entry, ability.effect, true);
}

// Pushes a card-less entry whose targetPlayer is the given side's actor and whose kind Resolve
// reads later; kind 1 also ends combat after the damage. By default the stack stays open with a
// countdown and prompt state 0.
void SpellStack::PushCombatDamage(int side, int kind)
{
    const int before = m_Count;
    CastSpell(nullptr, nullptr, ActorOf(side), false, false);
    if (m_Count == before)
        return;
    m_Entries[m_Count - 1].combatDamageKind = kind;
    m_State = STACK_OPEN;
    m_PromptState = 0;
    // The given side gets to act if it has a combat-damage stop, if the human can afford
    // CD_WENORTH, if the side is the CPU and the human can afford CD_NESURGAST, or if game mode 4
    // applies and the human has a usable ability.
    const bool defenderMayAnswer = PhaseStop::Get(side, STOP_COMBAT_DAMAGE) ||
                                   CanAffordCard(FindCardActor(CD_WENORTH, PLAYER_HUMAN, nullptr), false, false) ||
                                   (side == PLAYER_CPU &&
                                    CanAffordCard(FindCardActor(CD_NESURGAST, PLAYER_HUMAN, nullptr), false, false)) ||
                                   (s_GameMode == 4 && HasUsableAbility(PLAYER_HUMAN));
    if (defenderMayAnswer) {
        m_State = side == PLAYER_HUMAN ? STACK_HUMAN_ACTS : STACK_CPU_ACTS;
        m_PromptState = 6;
        // Online, a CPU-side entry gets no countdown; every other case counts 100 frames.
        if (m_Physical == 0 && side == PLAYER_CPU)
            m_Countdown = 0;
        else
            SetCountdown(100);
    } else {
        SetCountdown(100);
    }
}

// Runs every frame. It does nothing while inactive, during the quit warning, until both player
// actors are found, or once either player has lost.
void SpellStack::Update()
{
    // Nothing counts down or resolves while the quit warning asks.
    if (!m_Active || IsQuitPromptOpen())
        return;
    if (m_PlayerActor == nullptr || m_CpuActor == nullptr)
        LookUpActors();
    if (m_PlayerActor == nullptr || m_CpuActor == nullptr)
        return;
    if (GetPlayerState(PLAYER_HUMAN)->HasLost() || GetPlayerState(PLAYER_CPU)->HasLost())
        return;
    const bool running = TickCountdown();
    if (running) {
        // On the physical table, once fewer than 10 ticks remain with a human spell (not an
        // ability) on top, the CPU is asked to respond on each such frame.
        if (m_Physical != 0 && m_Countdown < 10 && m_Count > 0) {
            const StackEntry& top = m_Entries[m_Count - 1];
            if (top.card != nullptr && top.card->GetOwner() == PLAYER_HUMAN && !top.isAbility)
                CpuRespond(true);
        }
    } else if (m_State == STACK_RESOLVE) {
        // Resolving runs only on the frame the countdown ended it or a later one; Resolve has
        // already reset an emptied stack, and the state here reopens it.
        Resolve();
        if (m_Count == 0)
            m_State = STACK_OPEN;
        return;
    }
    // While either side holds the stack to act, no further ticking or prompt change happens.
    if (m_State == STACK_HUMAN_ACTS || m_State == STACK_CPU_ACTS)
        return;
    // An open stack is ticked a second time here, so while open its countdown drops by two per
    // frame.
    const bool second = TickCountdown();
    bool waiting = false;
    if (!second && m_State == STACK_OPEN && !IsOnlinePromptShowing() && s_HumanTurn) {
        const int cpuState = m_CpuActor->GetState();
        for (const int state : CPU_STATE_WAITS)
            waiting = waiting || cpuState == state;
    }
    // With the CPU waiting, the prompt state depends on whether the advice number is above 999; in
    // every other case it returns to 0.
    m_PromptState = waiting ? (GetOnlineAdviceNumber() > 999 ? 4 : 5) : 0;
}

// Clears the slot and drops the count by one without shifting the other entries, so every caller
// here passes the top index. Out-of-range indexes are ignored. Emptying the stack reapplies the
// static abilities.
void SpellStack::RemoveEntry(int index)
{
    if (index < 0 || index >= m_Count)
        return;
    StackEntry& entry = m_Entries[index];
    if (entry.card != nullptr) {
        entry.card->SetOnStack(false);
        entry.card->SetStackIndex(-1);
        entry.card->m_StackWord = -1;
    }
    entry = StackEntry();
    --m_Count;
    if (m_Count == 0)
        ApplyStaticAbilities();
}

void SpellStack::ReplaceWithAbility(const StackEntry& entry, bool online)
{
    // The entry refers to the top slot, which RemoveEntry clears and ActivateAbility then reuses,
    // so it is copied first.
    const StackEntry saved = entry;
    RemoveEntry(m_Count - 1);
    ActivateAbility(saved.card, saved.targetCard, saved.targetPlayer, false);
    if (saved.card == nullptr)
        return;
    const bool human = saved.card->GetOwner() == PLAYER_HUMAN;
    // Online, the owner holds the stack with its own prompt state. On the physical table a CPU
    // card reopens the stack with a countdown, while a human card keeps what ActivateAbility set.
    if (online) {
        m_State = human ? STACK_HUMAN_ACTS : STACK_CPU_ACTS;
        m_PromptState = human ? 2 : 3;
    } else if (!human) {
        m_State = STACK_OPEN;
        SetCountdown(100);
    }
}

// The prompt code becomes OTHER only when nothing more specific was set first; RunHandler sets
// LIBRARY before pausing for a tutor or spy.
void SpellStack::Pause()
{
    m_ResolutionPaused = true;
    m_PausedWord = 1;
    if (m_PromptCode == STACK_PROMPT_NONE)
        m_PromptCode = STACK_PROMPT_OTHER;
}

// Pops from the top until the stack empties, the state stops being resolve, a prompt holds the
// resolving card, the physical life token is not ready, or a player has lost. Only a non-permanent
// spell card is sent from play by this loop.
void SpellStack::Resolve()
{
    for (;;) {
        if (m_Count == 0 || m_State != STACK_RESOLVE) {
            // An emptied stack is reset in the same mode, so it reopens with the actors looked up
            // again.
            if (m_Count == 0)
                Reset(m_Physical);
            return;
        }
        StackEntry& top = m_Entries[m_Count - 1];
        if (m_Physical != 0 && !IsLifeTokenReady())
            return;
        // A handler's prompt holds the resolving card; resolution resumes on a later frame once
        // the pause is lifted.
        if (IsPaused() && m_ResolvingCard != nullptr)
            return;
        if (GetPlayerState(PLAYER_HUMAN)->HasLost() || GetPlayerState(PLAYER_CPU)->HasLost()) {
            Reset(m_Physical);
            return;
        }
        if (top.combatDamageKind == 0) {
            CardActor* const card = top.card;
            // An entry without a card is never made; if one appears it goes rather than loop.
            if (card == nullptr) {
                RemoveEntry(m_Count - 1);
                continue;
            }
            if (!top.isAbility) {
                // A spell card that went back to the hand or is leaving is dropped without effect,
                // and this frame's resolving ends.
                if (card->IsHeldOrLeaving()) {
                    RemoveEntry(m_Count - 1);
                    return;
                }
                card->SetTapState(card->ArrivalTapState());
            }
            // Handlers read only these fields, because the entry's slot is cleared by RemoveEntry
            // while a prompt may still be pending.
            m_ResolvingCard = card;
            m_ResolvingIsAbility = top.isAbility;
            m_ResolvingEffect = top.isAbility ? &card->GetAbility()->effect : card->GetSpellEffect();
            m_ResolvingTarget = top.isAbility ? &card->GetAbility()->target : card->GetSpellTarget();
            m_ResolvingTargetCard = top.targetCard;
            m_ResolvingTargetPlayer = top.targetPlayer;
            const int effectType = m_ResolvingEffect->effectType;
            // When the target card has left the zone its target record names, the effect does not
            // run: an aura still goes to the graveyard and anything else fizzles.
            if (IsTargetInItsZone())
                RunHandler(effectType);
            else
                ResolveWithoutTarget(effectType);
            // The add-ability spell's entry is replaced in the same slot by the card's own ability
            // instead of being removed.
            const bool addsAbility = !top.isAbility && effectType == EFFECT_ADDABILITYTOSTACK;
            if (addsAbility)
                ReplaceWithAbility(top, m_Physical == 0);
            else
                RemoveEntry(m_Count - 1);
            // A resolution that needs no prompt is over: nothing is being resolved until the next entry. A card's
            // coming-in ability, put on the stack in its place, carries its resolution on until it has resolved.
            if (!IsPaused()) {
                ForgetResolvingEntry();
                if (addsAbility) {
                    m_ResolvingCard = card;
                    m_ResolvingIsAbility = true;
                }
            }
            // Abilities and permanent cards stay where they are. A physical-table spell that is
            // waiting on a prompt is kept for now; any other spell card leaves play once resolved.
            if (top.isAbility || card->IsPermanentType())
                continue;
            if (m_Physical != 0 && IsPaused())
                continue;
            card->LeavePlay(LEAVE_NO_REGENERATION);
            continue;
        }
        // A combat-damage entry on the physical table waits until the human has no pending cards
        // and the life token is ready.
        if (m_Physical != 0 && (CountPendingCards(PLAYER_HUMAN) != 0 || !IsLifeTokenReady()))
            return;
        // Any target other than the human's actor, null included, counts as the CPU side.
        const int side = top.targetPlayer == m_PlayerActor ? PLAYER_HUMAN : PLAYER_CPU;
        const int kind = top.combatDamageKind;
        if (m_Physical != 0 && kind == 1)
            if (Actor* const attacker = ActorOf(side))
                attacker->SetState(13);
        DealCombatDamage(side);
        if (m_Physical != 0)
            QueueCombatResults();
        // Only kind 1 ends combat, and it does so after the damage has been dealt.
        if (kind == 1)
            EndCombat();
        RemoveEntry(m_Count - 1);
    }
}

// A null card means forget everything resolution-related: the pause flags, the land search, the
// prompt code, every resolving field and the prompt card. A null card leaves the entries as they
// are. A real card is removed as source or target from every slot, above the count too, and from
// the resolving, hovered and prompt fields.
void SpellStack::ForgetCard(const CardActor* card)
{
    ForgetCombatResultCard(card);
    if (card == nullptr) {
        m_ResolutionPaused = false;
        m_PausedWord = 0;
        m_LandSearch = false;
        m_PromptCode = STACK_PROMPT_NONE;
    }
    for (StackEntry& entry : m_Entries) {
        if (card != nullptr && entry.card == card)
            entry.card = nullptr;
        if (card != nullptr && entry.targetCard == card)
            entry.targetCard = nullptr;
    }
    if (card == nullptr || m_ResolvingCard == card) {
        m_ResolvingCard = nullptr;
        m_ResolvingEffect = nullptr;
        m_ResolvingTarget = nullptr;
        m_ResolvingIsAbility = false;
    }
    if (card == nullptr || m_ResolvingTargetCard == card)
        m_ResolvingTargetCard = nullptr;
    if (card == nullptr)
        m_ResolvingTargetPlayer = nullptr;
    if (m_HoveredAbility == card)
        m_HoveredAbility = nullptr;
    if (card == nullptr || m_PromptCard == card)
        m_PromptCard = nullptr;
}

// Clears only the resolving fields; the pause flags and prompt code stay as they are.
void SpellStack::ForgetResolvingEntry()
{
    m_ResolvingCard = nullptr;
    m_ResolvingEffect = nullptr;
    m_ResolvingTarget = nullptr;
    m_ResolvingTargetCard = nullptr;
    m_ResolvingTargetPlayer = nullptr;
    m_ResolvingIsAbility = false;
}

// Null is ignored. A cleared player actor is looked up again by Update on the next frame, and
// entries aimed at it lose their player target.
void SpellStack::ForgetPlayerActor(const Actor* actor)
{
    if (actor == nullptr)
        return;
    if (m_PlayerActor == actor)
        m_PlayerActor = nullptr;
    if (m_CpuActor == actor)
        m_CpuActor = nullptr;
    for (StackEntry& entry : m_Entries) {
        if (entry.targetPlayer == actor)
            entry.targetPlayer = nullptr;
    }
    if (m_ResolvingTargetPlayer == actor)
        m_ResolvingTargetPlayer = nullptr;
}

// Clears every slot and resets the count, state and countdown. The pause flags and resolving
// fields are left as they are; ForgetCard(nullptr) clears those.
void SpellStack::Reset(int physical)
{
    for (StackEntry& entry : m_Entries)
        entry = StackEntry();
    m_Physical = physical;
    m_Count = 0;
    m_PromptState = 0;
    m_State = STACK_OPEN;
    m_Countdown = 0;
    m_HoveredAbility = nullptr;
    LookUpActors();
}

void SpellStack::OpenWindow()
{
    // Update does nothing until this sets the stack active.
    m_Active = true;
    OpenPromptWindow();
}

void SpellStack::Shutdown()
{
    // After this, Update stops and the player actors must be looked up again once the stack is
    // reopened.
    DeletePromptWindows();
    m_Active = false;
    m_PlayerActor = nullptr;
    m_CpuActor = nullptr;
}

CardActor* SpellStack::GetTopCard() const
{
    // Null when the stack is empty; the top card is null for a combat-damage entry.
    return m_Count > 0 ? m_Entries[m_Count - 1].card : nullptr;
}

StackEntry* SpellStack::GetTopEntry()
{
    return m_Count > 0 ? &m_Entries[m_Count - 1] : nullptr;
}

// Null for any index outside the live entries.
StackEntry* SpellStack::GetEntry(int index)
{
    return index >= 0 && index < m_Count ? &m_Entries[index] : nullptr;
}

bool SpellStack::IsSpellOnStack(const CardActor* card) const
{
    // Both conditions are needed: the card's on-stack flag and a spell entry holding it. Abilities
    // are pushed with the flag cleared, so they never count.
    if (card == nullptr || !card->IsOnStack())
        return false;
    for (int i = 0; i < m_Count; ++i) {
        if (m_Entries[i].card == card && IsSpellEntry(m_Entries[i]))
            return true;
    }
    return false;
}

// Returns the lowest slot in which the card is the source, or the target is the target card or
// target player. Null for both arguments finds nothing.
StackEntry* SpellStack::FindEntry(const CardActor* card, const Actor* target)
{
    if (card == nullptr && target == nullptr)
        return nullptr;
    for (int i = 0; i < m_Count; ++i) {
        StackEntry& entry = m_Entries[i];
        if ((card != nullptr && entry.card == card) ||
            (target != nullptr && (entry.targetCard == target || entry.targetPlayer == target)))
            return &entry;
    }
    return nullptr;
}

bool SpellStack::HasEntryOfPlayer(int owner, bool respondingOnly) const
{
    for (int i = 0; i < m_Count; ++i) {
        const StackEntry& entry = m_Entries[i];
        if (entry.card == nullptr || entry.card->GetOwner() != owner)
            continue;
        // With respondingOnly, only abilities and instants count, so a sorcery or a permanent
        // spell is skipped.
        if (!respondingOnly || entry.isAbility || entry.card->GetCardType() == CT_INSTANT)
            return true;
    }
    return false;
}

int SpellStack::GetTopController() const
{
    // A non-open state is returned as it stands, and an empty open stack returns STACK_OPEN.
    if (m_State != STACK_OPEN || m_Count == 0)
        return m_State;
    const StackEntry& top = m_Entries[m_Count - 1];
    if (top.card != nullptr)
        return top.card->GetOwner() == PLAYER_HUMAN ? STACK_HUMAN_ACTS : STACK_CPU_ACTS;
    // A card-less (combat-damage) top goes to the player whose turn it is not: on the human's turn
    // the CPU acts.
    return s_HumanTurn ? STACK_CPU_ACTS : STACK_HUMAN_ACTS;
}

// With includeCurrent, the sum starts from the card's pending damage or the player's damage this
// turn. It then adds the damageAmt of every damage entry aimed at the target, without applying X.
// For example, 2 already taken plus two 3-damage spells on the stack gives 8.
int SpellStack::GetPendingDamage(const Actor* target, bool includeCurrent) const
{
    if (target == nullptr)
        return 0;
    const CardActor* const card = AsCardActor(target);
    int sum = 0;
    if (includeCurrent) {
        if (card != nullptr)
            sum = card->GetPendingDamage();
        else if (const PlayerState* const record = GetPlayerState(SideOf(target)))
            sum = record->m_DamageThisTurn;
    }
    // Every slot is scanned; slots without a card are skipped.
    for (const StackEntry& entry : m_Entries) {
        if (entry.card == nullptr)
            continue;
        const bool aims = card != nullptr ? entry.targetCard == card : entry.targetPlayer == target;
        const EffectSpec& effect = entry.isAbility ? entry.card->GetAbility()->effect : *entry.card->GetSpellEffect();
        if (aims && effect.effectType == EFFECT_DAMAGE)
            sum += effect.damageAmt;
    }
    return sum;
}

// Sums the power and toughness changes of every mana-pump entry aimed at the card, reading each
// entry's ability record.
PendingPump SpellStack::GetPendingPump(const CardActor* card) const
{
    PendingPump pump;
    for (const StackEntry& entry : m_Entries) {
        if (entry.card == nullptr || entry.targetCard == nullptr || entry.targetCard != card)
            continue;
        const EffectSpec& effect = entry.card->GetAbility()->effect;
        if (effect.effectType == EFFECT_PTMOD_MANAPUMP) {
            pump.power += effect.powerModAmt;
            pump.toughness += effect.toughModAmt;
        }
    }
    return pump;
}

// ---- Resolution ----------------------------------------------------------------------------------------------

int SpellStack::Amount(int base)
{
    CardActor* const card = m_ResolvingCard;
    if (m_ResolvingIsAbility || card == nullptr || !card->IsXSpell())
        return base;
    const int x = card->GetPaidMana().Total();
    card->GetPaidMana().Clear();
    return base * x;
}

void SpellStack::Fizzle()
{
    // Only a spell makes the fizzle sound; a fizzling ability stays silent.
    if (!m_ResolvingIsAbility)
        Sound(SOUND_FIZZLE);
}

// No target card or no target record counts as present. Otherwise the card must be found in the
// zone the target record names.
bool SpellStack::IsTargetInItsZone() const
{
    const CardActor* const target = m_ResolvingTargetCard;
    if (target == nullptr || m_ResolvingTarget == nullptr)
        return true;
    switch (m_ResolvingTarget->state) {
    case INPLAY:
    case TAPPED:
    case UNTAPPED:
    case ATTACKING:
    case BLOCKING:
    case ATTACKING_OR_BLOCKING:
    case ATTACKING_UNBLOCKED:
    case ENCHANTED:
    case SUMMONING_SICKNESS:
        return target->CanAct();
    case GRAVEYARD:
        return target->IsExitMoveForward();
    case ON_STACK:
        return IsSpellOnStack(target);
    case LIBRARY:
        return target->IsInLibrary();
    case HAND:
        return target->IsHeld() && !target->IsInLibrary();
    default:
        // A record that names no zone: the handler decides.
        return true;
    }
}

void SpellStack::ResolveWithoutTarget(int effectType)
{
    // Clearing the target card keeps the aura handler from attaching the card to a creature that
    // has left its zone.
    m_ResolvingTargetCard = nullptr;
    // An aura with nothing to enchant still goes to the graveyard.
    if (effectType == EFFECT_ENCHANT)
        HandleEnchant();
    else
        Fizzle();
}

void SpellStack::RunHandler(int effectType)
{
    switch (effectType) {
    case EFFECT_ENCHANT:
        HandleEnchant();
        break;
    case EFFECT_DAMAGE:
        HandleDamage();
        break;
    case EFFECT_PTMOD_STATIC:
        HandleAttachToTargets(true);
        break;
    case EFFECT_PTMOD_MANAPUMP:
        HandleManaPump();
        break;
    case EFFECT_MODLIFE:
        HandleModLife();
        break;
    case EFFECT_MODLIFE_XATTACKERS:
        HandleModLifeXAttackers();
        break;
    case EFFECT_DRAINLIFE:
        HandleDrainLife();
        break;
    case EFFECT_PREVENTDAMAGE:
        HandlePreventDamage();
        break;
    case EFFECT_GAINLIFEORPREVENTDAMAGE:
        HandleGainLifeOrPrevent();
        break;
    case EFFECT_DRAWDISCARD:
    case EFFECT_OPPONENTDISCARD:
        HandleDrawDiscard();
        break;
    case EFFECT_RAISE:
        HandleRaise();
        break;
    case EFFECT_TUTOR:
    case EFFECT_SPY:
        // Tutor and spy only set the library prompt and pause; the search itself happens in that
        // prompt.
        m_PromptCode = STACK_PROMPT_LIBRARY;
        Pause();
        break;
    case EFFECT_COUNTER:
        HandleCounter();
        break;
    case EFFECT_DESTROY:
        HandleDestroy();
        break;
    case EFFECT_DESTROY_GAINLIFE_P:
        HandleDestroyGainLife(true);
        break;
    case EFFECT_DESTROY_GAINLIFE_T:
        HandleDestroyGainLife(false);
        break;
    case EFFECT_UNSUMMON:
        HandleUnsummon();
        break;
    case EFFECT_TAP:
        HandleTap();
        break;
    case EFFECT_REGENERATE:
        HandleRegenerate();
        break;
    case EFFECT_MODCREATURE:
        HandleAttachToTargets(false);
        break;
    case EFFECT_ADDFLYING:
        HandleAddFlying();
        break;
    default:
        // None, land growth, remove from game, untap, the mana effects and the ability hand-over have no handler.
        break;
    }
}

void SpellStack::HandleEnchant()
{
    CardActor* const target = m_ResolvingTargetCard;
    if (InPlay(target)) {
        target->AttachCard(m_ResolvingCard);
        target->UpdatePowerToughness(false);
        return;
    }
    // An aura with no card in play to enchant leaves play and makes the fizzle sound, whether it
    // is a spell or an ability.
    m_ResolvingCard->LeavePlay(LEAVE_NO_REGENERATION);
    Sound(SOUND_FIZZLE);
}

namespace {

void DamageCard(CardActor& card, int amount, bool noRegen)
{
    // The no-regeneration mark is set before the damage is added and resolved.
    if (noRegen)
        card.SetNoRegeneration(true);
    card.AddDamage(amount);
    card.ResolveDamage();
}

// The accepted cards of a group, in list order.
std::vector<CardActor*> GroupTargets(CardActor* source, bool isAbility)
{
    // Each card in play is tested through ChooseTarget in its group mode. The list is built before
    // any effect is applied, so cards leaving while the list is processed do not change it.
    std::vector<CardActor*> group;
    for (CardActor* const card : GetCardActors()) {
        if (card->CanAct() && ChooseTarget(source, card, isAbility, true, false, nullptr) != nullptr)
            group.push_back(card);
    }
    return group;
}

} // namespace

void SpellStack::HandleDamage()
{
    const EffectSpec& effect = *m_ResolvingEffect;
    const int amount = Amount(effect.damageAmt);
    const int caster = m_ResolvingCard->GetOwner();
    // A group effect is tried first, then a card target in play, then a player target; with none
    // of these the damage fizzles.
    if (effect.targetIsGroup) {
        for (CardActor* const card : GroupTargets(m_ResolvingCard, m_ResolvingIsAbility))
            DamageCard(*card, amount, effect.noRegen);
        Sound(SOUND_DAMAGE);
        return;
    }
    if (InPlay(m_ResolvingTargetCard)) {
        DamageCard(*m_ResolvingTargetCard, amount, effect.noRegen);
        if (m_ResolvingTargetCard->IsNotLeaving())
            Sound(SOUND_DAMAGE);
        if (s_GameMode == 1)
            Pause();
        return;
    }
    const int side = SideOf(m_ResolvingTargetPlayer);
    if (side == PLAYER_HUMAN) {
        PlayerState& human = *GetPlayerState(PLAYER_HUMAN);
        const int previous = human.GetLife();
        // The sound and the display only follow when TakeDamage reports that some damage was
        // dealt.
        if (human.TakeDamage(amount, true) > 0) {
            Sound(SOUND_DAMAGE);
            // Mode 2, or mode 1 with a human caster, shows the human's life change. A mode 1 spell
            // from the CPU instead marks the life token and pauses.
            if (s_GameMode == 2 || (s_GameMode == 1 && caster == PLAYER_HUMAN)) {
                ShowHumanLifeChange(0, previous);
            } else if (s_GameMode == 1) {
                MarkLifeTokenChanged();
                Pause();
            }
        }
        return;
    }
    if (side == PLAYER_CPU) {
        if (GetPlayerState(PLAYER_CPU)->TakeDamage(amount, true) > 0)
            Sound(SOUND_DAMAGE);
        if (s_GameMode == 1)
            Pause();
        return;
    }
    Fizzle();
}

// The same attach path serves both a static power/toughness change and a creature modification;
// only the static change plays sounds.
void SpellStack::HandleAttachToTargets(bool sounds)
{
    if (m_ResolvingEffect->targetIsGroup) {
        for (CardActor* const card : GroupTargets(m_ResolvingCard, m_ResolvingIsAbility)) {
            card->AttachCard(m_ResolvingCard);
            card->UpdatePowerToughness(false);
        }
        if (sounds)
            Sound(SOUND_SORCERY);
        return;
    }
    if (InPlay(m_ResolvingTargetCard)) {
        m_ResolvingTargetCard->AttachCard(m_ResolvingCard);
        m_ResolvingTargetCard->UpdatePowerToughness(false);
        if (sounds)
            Sound(SOUND_PUMP);
        return;
    }
    Fizzle();
}

void SpellStack::HandleManaPump()
{
    CardActor* const card = m_ResolvingCard;
    // For an enchantment the pumped creature is its host. The pump count is kept on the resolving
    // card, and the power and toughness are recomputed on the host or on the card itself.
    CardActor* const pumped = card->GetCardType() == CT_ENCHANT ? card->GetHost() : card;
    if (pumped == nullptr || !pumped->IsNotLeaving())
        return;
    card->SetPumpCount(card->GetPumpCount() + 1);
    Sound(SOUND_PUMP);
    (card->GetHost() != nullptr ? card->GetHost() : card)->UpdatePowerToughness(false);
}

void SpellStack::HandleModLife()
{
    // A negative amount is a loss, which plays the other sound; a zero amount plays a sound but
    // ends without a display or a pause.
    const int amount = Amount(m_ResolvingEffect->modLifeAmt);
    const int side = SideOf(m_ResolvingTargetPlayer);
    if (side < 0) {
        Fizzle();
        return;
    }
    PlayerState& record = *GetPlayerState(side);
    const int previous = record.GetLife();
    record.ChangeLife(amount);
    Sound(amount > 0 ? SOUND_GAIN_LIFE : SOUND_SORCERY);
    if (amount == 0)
        return;
    if (side == PLAYER_HUMAN && s_GameMode == 2) {
        ShowHumanLifeChange(1, previous);
    } else if (s_GameMode == 1) {
        if (side == PLAYER_HUMAN)
            MarkLifeTokenChanged();
        Pause();
    }
}

void SpellStack::HandleModLifeXAttackers()
{
    CardActor* const card = m_ResolvingCard;
    // Reads the attacker count that CastSpell stored at cast time, then zeroes it; this effect
    // plays no sound and never pauses.
    const int amount = m_ResolvingEffect->modLifeAmt * card->GetPaidMana().generic;
    card->GetPaidMana().generic = 0;
    const int side = SideOf(m_ResolvingTargetPlayer);
    if (side < 0) {
        Fizzle();
        return;
    }
    PlayerState& record = *GetPlayerState(side);
    const int previous = record.GetLife();
    record.ChangeLife(amount);
    if (side == PLAYER_HUMAN && amount != 0 && m_Physical != 0)
        ShowHumanLifeChange(1, previous);
}

void SpellStack::HandleDrainLife()
{
    const EffectSpec& effect = *m_ResolvingEffect;
    const int amount = Amount(effect.drainLifeAmt);
    const int caster = m_ResolvingCard->GetOwner();
    PlayerState& human = *GetPlayerState(PLAYER_HUMAN);
    PlayerState& cpu = *GetPlayerState(PLAYER_CPU);
    // A card target takes the drain as damage, and the caster gains the same amount however much
    // the card took.
    if (InPlay(m_ResolvingTargetCard)) {
        DamageCard(*m_ResolvingTargetCard, amount, effect.noRegen);
        PlayerState& record = *GetPlayerState(caster);
        const int previous = record.GetLife();
        record.ChangeLife(amount);
        if (m_Physical != 0 && amount != 0 && caster == PLAYER_HUMAN)
            ShowHumanLifeChange(1, previous);
        return;
    }
    const int side = SideOf(m_ResolvingTargetPlayer);
    if (side == PLAYER_HUMAN) {
        // A human target can only be drained by the CPU; a human spell aimed at the human just
        // makes the fizzle sound.
        if (caster == PLAYER_HUMAN) {
            Sound(SOUND_FIZZLE);
            return;
        }
        const int previous = human.GetLife();
        // drainIsDamage selects TakeDamage's damage form. The CPU gains the full amount whatever
        // was dealt, while the human display or pause follows only when some was dealt.
        const int dealt = effect.drainIsDamage ? human.TakeDamage(amount, true) : human.TakeDamage(amount, false);
        cpu.ChangeLife(amount);
        if (dealt > 0 && s_GameMode == 2) {
            ShowHumanLifeChange(effect.drainIsDamage ? 0 : 1, previous);
        } else if (dealt > 0 && s_GameMode == 1) {
            MarkLifeTokenChanged();
            Pause();
        }
        return;
    }
    if (side == PLAYER_CPU) {
        // A CPU target drains into the human, who gains the full amount.
        effect.drainIsDamage ? cpu.TakeDamage(amount, true) : cpu.TakeDamage(amount, false);
        const int previous = human.GetLife();
        human.ChangeLife(amount);
        if (amount != 0 && s_GameMode == 2) {
            ShowHumanLifeChange(1, previous);
        } else if (amount != 0 && s_GameMode == 1) {
            MarkLifeTokenChanged();
            Pause();
        }
        return;
    }
    Fizzle();
}

void SpellStack::HandlePreventDamage()
{
    const int amount = Amount(m_ResolvingEffect->preventDmgAmt);
    bool aimed = false;
    // A card target and a player target can both be aimed at; the effect fizzles only when neither
    // one is.
    if (InPlay(m_ResolvingTargetCard)) {
        m_ResolvingTargetCard->SetShields(m_ResolvingTargetCard->GetShields() + amount);
        aimed = true;
    }
    if (PlayerState* const record = GetPlayerState(SideOf(m_ResolvingTargetPlayer))) {
        record->m_PreventDamage += amount;
        aimed = true;
    }
    if (!aimed)
        Fizzle();
}

void SpellStack::HandleGainLifeOrPrevent()
{
    // The card's state holds the choice: 1 gains life and 2 prevents damage. Any other value makes
    // both amounts zero, yet the effect still counts as aimed.
    const int choice = m_ResolvingCard->GetState();
    // Both amounts take X; the paid mana is read once.
    const int x = !m_ResolvingIsAbility && m_ResolvingCard->IsXSpell() ? m_ResolvingCard->GetPaidMana().Total() : 1;
    if (!m_ResolvingIsAbility && m_ResolvingCard->IsXSpell())
        m_ResolvingCard->GetPaidMana().Clear();
    const int life = choice == 1 ? m_ResolvingEffect->modLifeAmt * x : 0;
    const int prevent = choice == 2 ? m_ResolvingEffect->preventDmgAmt * x : 0;
    bool aimed = false;
    if (InPlay(m_ResolvingTargetCard)) {
        m_ResolvingTargetCard->SetShields(m_ResolvingTargetCard->GetShields() + prevent);
        aimed = true;
    }
    const int side = SideOf(m_ResolvingTargetPlayer);
    if (PlayerState* const record = GetPlayerState(side)) {
        record->m_PreventDamage += prevent;
        const int previous = record->GetLife();
        record->ChangeLife(life);
        if (side == PLAYER_HUMAN && s_GameMode == 2 && life != 0)
            ShowHumanLifeChange(1, previous);
        aimed = true;
    }
    if (!aimed)
        Fizzle();
}

void SpellStack::HandleDrawDiscard()
{
    const EffectSpec& effect = *m_ResolvingEffect;
    const int side = SideOf(m_ResolvingTargetPlayer);
    // A human target always pauses for the draw or discard prompt; online, the number of cards to
    // draw is also set for it.
    if (side == PLAYER_HUMAN) {
        Pause();
        if (m_Physical == 0)
            GetPlayerState(PLAYER_HUMAN)->m_CardsToDraw = effect.drawAmt;
        return;
    }
    if (side != PLAYER_CPU)
        return;
    // For a CPU target without draws, the physical table pauses for the discard, while online the
    // CPU discards at random right away.
    if (effect.drawAmt == 0) {
        if (effect.discardAmt != 0) {
            if (m_Physical != 0)
                Pause();
            else
                CpuDiscardAtRandom(effect.discardAmt);
        }
        return;
    }
    if (m_Physical != 0) {
        Pause();
        return;
    }
    PlayerState& cpu = *GetPlayerState(PLAYER_CPU);
    // Online, the CPU draws in library order. An empty library sets the drew-from-empty flag and
    // stops the draws, and a failed card creation still uses up that library card.
    for (int i = 0; i < effect.drawAmt; ++i) {
        if (cpu.m_NextDrawIndex >= cpu.m_LibraryCount) {
            cpu.SetDrewFromEmptyLibrary(true);
            break;
        }
        CardActor* const card = CreateCardActor(cpu.m_Library[static_cast<std::size_t>(cpu.m_NextDrawIndex)], PLAYER_CPU);
        ++cpu.m_NextDrawIndex;
        if (card == nullptr)
            continue;
        card->SetHeld(true);
        card->SetInLibrary(false);
        SetCpuLastDrawTime(plat::TimeGetTime());
    }
}

void SpellStack::HandleRaise()
{
    CardActor* const card = m_ResolvingTargetCard;
    if (card == nullptr)
        return;
    // To the hand the card goes off the table, held and unplayed; to play it is on the table and
    // marked played. For any other type only the graveyard removal below happens.
    switch (m_ResolvingEffect->raiseTutorType) {
    case RAISETUTOR_TOHAND:
        card->SetTapState(TAP_OFF_TABLE);
        card->SetExitMove(0);
        card->SetHeld(true);
        card->SetPlayedMark(0);
        Sound(SOUND_RETURN);
        break;
    case RAISETUTOR_TOPLAY:
    case RAISETUTOR_TOPLAYTAPPED:
        // Only a creature turns; another permanent comes back untapped.
        if (card->GetCardType() == CT_CREATURE && m_ResolvingEffect->raiseTutorType == RAISETUTOR_TOPLAYTAPPED)
            card->SetTapState(TAP_TAPPED);
        else
            card->SetTapState(card->ArrivalTapState());
        card->SetExitMove(0);
        card->SetHeld(false);
        card->SetPlayedMark(1);
        Sound(SOUND_RETURN);
        break;
    default:
        break;
    }
    // Runs for every non-null target, whatever the type.
    RemoveFromGraveyard(card);
}

void SpellStack::HandleCounter()
{
    CardActor* const target = m_ResolvingTargetCard;
    // Only a spell still on the stack can be countered; a permanent in play never is.
    if (!IsSpellOnStack(target) || m_ResolvingEffect == nullptr || m_ResolvingCard == nullptr ||
        !m_ResolvingCard->IsNotLeaving()) {
        Sound(SOUND_FIZZLE);
        return;
    }
    const ManaCost& sink = m_ResolvingEffect->counterManaSink;
    bool countered = true;
    // With a mana sink, a CPU spell escapes if the CPU can pay the sink, and its payment is logged
    // online. A human spell is never countered by this handler when there is a sink.
    if (sink.Total() > 0) {
        if (target->GetOwner() == PLAYER_CPU) {
            if (CanPay(PLAYER_CPU, sink, false)) {
                const int sources = PayCpuCost(sink);
                if (m_Physical == 0)
                    GameLog::Add(true, Text(u"ONL_GL_OppPaysManaSink"), {IntToWString(sources), NameOf(m_ResolvingCard)});
                countered = false;
            }
        } else {
            countered = false;
        }
    }
    if (countered) {
        target->LeavePlay(LEAVE_COUNTERED);
        Sound(SOUND_COUNTER);
    } else {
        Sound(SOUND_FIZZLE);
    }
}

void SpellStack::HandleDestroy()
{
    const EffectSpec& effect = *m_ResolvingEffect;
    const int reason = effect.noRegen ? LEAVE_NO_REGENERATION : LEAVE_DESTROY;
    if (effect.targetIsGroup) {
        for (CardActor* const card : GroupTargets(m_ResolvingCard, m_ResolvingIsAbility))
            card->LeavePlay(reason);
        return;
    }
    CardActor* const target = m_ResolvingTargetCard;
    if (!InPlay(target)) {
        Fizzle();
        return;
    }
    // Read before LeavePlay, so a creature that survives by regenerating does not make the fizzle
    // sound.
    const bool willRegenerate = target->HasRegenerationShield() && !target->IsNoRegeneration();
    const bool left = target->LeavePlay(reason);
    if (!left && !willRegenerate)
        Sound(SOUND_FIZZLE);
    // In mode 1 the resolution pauses after CD_GALUMSK or CD_NODUMBER of the CPU leaves play.
    if (left && s_GameMode == 1 && target->GetOwner() == PLAYER_CPU &&
        (target->GetId() == CD_GALUMSK || target->GetId() == CD_NODUMBER))
        Pause();
}

void SpellStack::HandleDestroyGainLife(bool byPower)
{
    const EffectSpec& effect = *m_ResolvingEffect;
    CardActor* const target = m_ResolvingTargetCard;
    if (!InPlay(target)) {
        Fizzle();
        return;
    }
    // Read before the creature leaves, while its stats still hold. For example, a modLifeAmt of 1
    // with power 3 gains 3; the gain is applied even if the creature regenerated.
    const int gain = effect.modLifeAmt * (byPower ? target->GetStats().power : target->GetStats().toughness);
    const bool willRegenerate = target->HasRegenerationShield() && !target->IsNoRegeneration();
    const bool left = target->LeavePlay(effect.noRegen ? LEAVE_NO_REGENERATION : LEAVE_DESTROY);
    if (gain > 0) {
        const int caster = m_ResolvingCard->GetOwner();
        PlayerState& record = *GetPlayerState(caster);
        const int previous = record.GetLife();
        record.ChangeLife(gain);
        if (m_Physical != 0 && caster == PLAYER_HUMAN)
            ShowHumanLifeChange(1, previous);
    }
    if (!left && !willRegenerate)
        Sound(SOUND_FIZZLE);
}

void SpellStack::HandleUnsummon()
{
    if (m_ResolvingCard != nullptr && InPlay(m_ResolvingTargetCard)) {
        m_ResolvingTargetCard->ClearPlayState(true);
        Sound(SOUND_RETURN);
        return;
    }
    Fizzle();
}

void SpellStack::HandleTap()
{
    // A missing target or one no longer in play makes no sound and does not fizzle.
    if (m_ResolvingCard != nullptr && InPlay(m_ResolvingTargetCard)) {
        m_ResolvingTargetCard->SetTapState(TAP_TAPPED);
        Sound(SOUND_TAP);
    }
}

void SpellStack::HandleRegenerate()
{
    CardActor* const target = m_ResolvingTargetCard;
    if (m_ResolvingCard == nullptr || !InPlay(target))
        return;
    // A card marked for no regeneration fizzles instead of getting a shield.
    if (target->IsNoRegeneration())
        Fizzle();
    else
        target->SetRegenerationShield(true);
}

void SpellStack::HandleAddFlying()
{
    // The chosen creature flies until end of turn; without one the card itself does.
    CardActor* const target = m_ResolvingTargetCard;
    if (InPlay(target) && target->GetCardType() == CT_CREATURE) {
        target->SetFlyingUntilEndOfTurn(true);
        target->UpdatePowerToughness(false);
    } else if (InPlay(m_ResolvingCard)) {
        m_ResolvingCard->SetFlyingUntilEndOfTurn(true);
        m_ResolvingCard->UpdatePowerToughness(false);
    }
}

bool SpellStack::CpuSearchLibraryForLand(const ManaCost& colours, bool tapped)
{
    PlayerState& cpu = *GetPlayerState(PLAYER_CPU);
    int found = -1;
    // Scans only the undrawn part of the library for the first land whose produced mana covers one
    // of the wanted colours. With none found, false is returned and the library is left unchanged.
    for (int i = cpu.m_NextDrawIndex; i < cpu.m_LibraryCount && i < LIBRARY_CAPACITY; ++i) {
        const int id = cpu.m_Library[static_cast<std::size_t>(i)];
        if (id <= 0 || id >= CD_NUMBER_OF_CARD_DEFS || g_CardDefs[id].GetCardType() != CT_LAND)
            continue;
        if (KeepCoveredColours(g_CardDefs[id].GetAbility()->effect.manaProduced, colours).HasColour()) {
            found = i;
            break;
        }
    }
    if (found < 0)
        return false;
    // The found land is swapped to the next draw position, so the draw that follows, or the
    // creation below, takes it.
    std::swap(cpu.m_Library[static_cast<std::size_t>(found)], cpu.m_Library[static_cast<std::size_t>(cpu.m_NextDrawIndex)]);
    // On the physical table the search only flags a single card to draw and sets the land-search
    // flag; no actor is created here.
    if (m_Physical != 0) {
        m_ResolvingTargetCard = nullptr;
        m_LandSearch = true;
        cpu.m_CardsToDraw = 1;
        return true;
    }
    CardActor* const land = CreateCardActor(cpu.m_Library[static_cast<std::size_t>(cpu.m_NextDrawIndex)], PLAYER_CPU);
    ++cpu.m_NextDrawIndex;
    if (land != nullptr) {
        m_ResolvingTargetCard = land;
        land->SetTapState(tapped ? TAP_TAPPED : TAP_READY);
        land->SetOwner(PLAYER_CPU);
        land->SetInLibrary(false);
        land->SetHeld(false);
    }
    // Online, the rest of the library is shuffled after the land is taken, and the CPU's available
    // mana is recounted.
    ShuffleRestOfCpuLibrary();
    UpdateCpuAvailableMana();
    Sound(SOUND_SEARCHED_LAND);
    return true;
}

void SpellStack::CpuDiscardAtRandom(int count)
{
    // The hand is rebuilt each round because the card discarded last round has left. k lies in [0,
    // n), and the first card at index k - 1 or later that lacks the deck marker is taken; for
    // example, with n = 4 and k = 2 the search starts at index 1.
    for (int discarded = 0; discarded < count;) {
        std::vector<CardActor*> hand;
        for (CardActor* const card : GetCardActors()) {
            if (card->GetOwner() == PLAYER_CPU && card->IsHeld() && card->IsNotLeaving())
                hand.push_back(card);
        }
        const int n = static_cast<int>(hand.size());
        if (n == 0)
            return;
        const int k = plat::Rand() % n;
        CardActor* chosen = nullptr;
        for (int i = 0; i < n; ++i) {
            if (i + 1 >= k && hand[static_cast<std::size_t>(i)]->m_DeckCardMarker == 0) {
                chosen = hand[static_cast<std::size_t>(i)];
                break;
            }
        }
        // Only library cards left: nothing can be discarded.
        if (chosen == nullptr)
            return;
        chosen->LeavePlay(LEAVE_DISCARD);
        ++discarded;
    }
}

bool SpellStack::IsMouseOverStack() const
{
    // On the physical table the pointer is never over the stack. Online, it counts as over the
    // stack when left of the area's right edge and below its top.
    if (m_Physical != 0)
        return false;
    const StackArea area = GetStackArea();
    return MouseState.x < area.right && MouseState.y > area.top;
}
