/*
 * Wraps one card definition in a table actor and keeps the card's play state: damage, shields, tap
 * state, attachments, blockers and drag grip. The getters forward to the definition in m_pCard and
 * fall back to empty values when there is none. The operations keep the links between cards
 * two-sided: an aura's m_pHost and its slot in the host's attachments, and a blocker's
 * m_pBlockedAttacker and its slot in the attacker's blockers. Leaving play runs through
 * CanLeavePlay, which sets m_ExitMove before ClearPlayState, and then LeavePlay, which routes the
 * card by that value. UpdatePowerToughness rebuilds m_Stats from the definition, the owner's bonus
 * and the attachments, and may itself send the card out.
 */
#include "cards/CardActor.h"

#include "cards/TableInput.h"
#include "engine/scene/ScriptParser.h"
#include "engine/sound/Wave.h"
#include "gamestate/LessonState.h"
#include "gamestate/TableLessonCalls.h"
#include "rules/BoardQueries.h"
#include "rules/PendingCards.h"
#include "rules/PlayerState.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>

namespace {

// Volume passed to PlayEffect for the regeneration sound in LeavePlay.
constexpr int FULL_VOLUME = 255;

// A function-local static, so the const references the text getters return stay valid after the
// call even when the card has no definition.
const std::u16string& EmptyText()
{
    static const std::u16string s_empty;
    return s_empty;
}

// One zero-initialised record per type, shared by every card without a definition, so the pointer
// getters never return null and callers such as IsAura dereference them unchecked.
template <typename Record>
const Record* EmptyRecord()
{
    static const Record s_record{};
    return &s_record;
}

// Null gives false; a card without a definition has type 0 and so is no aura either.
bool IsAura(const CardActor* card)
{
    return card != nullptr && card->GetCardType() == CT_ENCHANT &&
           card->GetSpellEffect()->effectType == EFFECT_ENCHANT;
}

// Each keyword byte set in source is set in target.
void AddKeywords(CreatureStats& target, const CreatureStats& source)
{
    // The two arrays pair the flags by index, so a keyword added to one must be added to the other
    // at the same position. Flags are only ever set, never cleared: a keyword goes away only when
    // m_Stats is reloaded first, as UpdatePowerToughness does for creatures.
    bool* const targetBytes[] = {&target.hasCannotBlock, &target.hasFearAttack, &target.mustAttack,
                                 &target.isUnblockable,  &target.flying,        &target.flyBlock,
                                 &target.trample,        &target.firstStrike,   &target.cannotAttack,
                                 &target.noTapAttack,    &target.haste,         &target.isWall};
    const bool sourceBytes[] = {source.hasCannotBlock, source.hasFearAttack, source.mustAttack, source.isUnblockable,
                                source.flying,         source.flyBlock,      source.trample,    source.firstStrike,
                                source.cannotAttack,   source.noTapAttack,   source.haste,      source.isWall};
    for (std::size_t i = 0; i < std::size(sourceBytes); ++i) {
        if (sourceBytes[i])
            *targetBytes[i] = true;
    }
}


} // namespace

CardActor::CardActor() : Actor(ACTOR_TYPE_CARD)
{
}

// Copies field by field and adds ACTOR_FLAG_PREVIEW_COPY. Link fields are copied as pointers, so
// the copy refers to the same host, attachments and blockers as the source. A field added to
// CardActor keeps its default in the preview until it is listed here. Copying onto itself is
// skipped.
void CardActor::CopyForPreview(const CardActor& source)
{
    if (&source == this)
        return;
    SetName(source.GetName());
    m_Position = source.m_Position;
    m_TargetPoint = source.m_TargetPoint;
    m_Rotation = source.m_Rotation;
    m_Scale = source.m_Scale;
    m_Flags = source.m_Flags | ACTOR_FLAG_PREVIEW_COPY;
    m_State = source.m_State;
    m_Stats = source.m_Stats;
    m_pCard = source.m_pCard;
    m_pOwnerRecord = source.m_pOwnerRecord;
    m_Owner = source.m_Owner;
    m_TapState = source.m_TapState;
    m_ExitMove = source.m_ExitMove;
    m_Held = source.m_Held;
    m_Blocked = source.m_Blocked;
    m_Attacking = source.m_Attacking;
    m_PumpCount = source.m_PumpCount;
    m_Damage = source.m_Damage;
    m_PendingDamage = source.m_PendingDamage;
    m_Shields = source.m_Shields;
    m_RegenerationShield = source.m_RegenerationShield;
    m_NoRegeneration = source.m_NoRegeneration;
    m_PaidMana = source.m_PaidMana;
    m_StackIndex = source.m_StackIndex;
    m_Attachments = source.m_Attachments;
    m_pHost = source.m_pHost;
    m_Blockers = source.m_Blockers;
    m_pBlockedAttacker = source.m_pBlockedAttacker;
    m_SortKey = source.m_SortKey;
    m_Cost = source.m_Cost;
    m_pChosenTarget = source.m_pChosenTarget;
    m_InLibrary = source.m_InLibrary;
    m_Dragging = source.m_Dragging;
    m_DragOffsetX = source.m_DragOffsetX;
    m_DragOffsetY = source.m_DragOffsetY;
    m_GripWidth = source.m_GripWidth;
    m_GripHeight = source.m_GripHeight;
    m_ManaReady = source.m_ManaReady;
    m_PlayedMark = source.m_PlayedMark;
    m_OnStack = source.m_OnStack;
    m_DeckCardMarker = source.m_DeckCardMarker;
    m_DealMark = source.m_DealMark;
    m_GenericOwed = source.m_GenericOwed;
    m_PaidState = source.m_PaidState;
    m_InputState = source.m_InputState;
    m_PromptByte = source.m_PromptByte;
    m_LessonTag = source.m_LessonTag;
    m_FlyingUntilEndOfTurn = source.m_FlyingUntilEndOfTurn;
    m_SkipNextUntap = source.m_SkipNextUntap;
    m_Texture = source.m_Texture;
    m_TextureRotated = source.m_TextureRotated;
    m_DrawnBefore = source.m_DrawnBefore;
    m_DrawAnimation = source.m_DrawAnimation;
    m_AnimationWord = source.m_AnimationWord;
    m_BeingDragged = source.m_BeingDragged;
    m_Arrived = source.m_Arrived;
    m_EasingStopped = source.m_EasingStopped;
    m_DragStartX = source.m_DragStartX;
    m_DragStartY = source.m_DragStartY;
    m_HomeX = source.m_HomeX;
    m_HomeY = source.m_HomeY;
    m_KeptWidth = source.m_KeptWidth;
    m_KeptHeight = source.m_KeptHeight;
}

// Clears every link this card holds to the given actor: attachment and blocker slots, host,
// blocked attacker and chosen target. Only this card's side is cleared; the other card's links are
// left as they are.
void CardActor::ForgetLink(const Actor* card)
{
    if (card == nullptr)
        return;
    const auto forget = [card](CardActor*& link) {
        if (link != nullptr && static_cast<const Actor*>(link) == card)
            link = nullptr;
    };
    for (CardActor*& attachment : m_Attachments)
        forget(attachment);
    for (CardActor*& blocker : m_Blockers)
        forget(blocker);
    forget(m_pHost);
    forget(m_pBlockedAttacker);
    if (m_pChosenTarget == card)
        m_pChosenTarget = nullptr;
}

// ---- CardBase ----------------------------------------------------------------------------------------------

const char16_t* CardActor::GetNameField() const
{
    // Each getter below forwards to the definition. Without one, text pointers are null, numbers
    // are 0, bools are false, records are the shared empty record, and strings are the shared
    // empty text.
    return m_pCard != nullptr ? m_pCard->GetNameField() : nullptr;
}

const char16_t* CardActor::GetIdName() const
{
    return m_pCard != nullptr ? m_pCard->GetIdName() : nullptr;
}

const char16_t* CardActor::GetTypeLine() const
{
    return m_pCard != nullptr ? m_pCard->GetTypeLine() : nullptr;
}

int CardActor::GetId() const
{
    return m_pCard != nullptr ? m_pCard->GetId() : 0;
}

const ManaCost* CardActor::GetManaCounters() const
{
    return m_pCard != nullptr ? m_pCard->GetManaCounters() : EmptyRecord<ManaCost>();
}

bool CardActor::IsXSpell() const
{
    return m_pCard != nullptr && m_pCard->IsXSpell();
}

int CardActor::GetCardType() const
{
    return m_pCard != nullptr ? m_pCard->GetCardType() : 0;
}

int CardActor::GetSubType() const
{
    return m_pCard != nullptr ? m_pCard->GetSubType() : 0;
}

bool CardActor::IsEnchantOffensive() const
{
    return m_pCard != nullptr && m_pCard->IsEnchantOffensive();
}

int CardActor::GetRarity() const
{
    return m_pCard != nullptr ? m_pCard->GetRarity() : 0;
}

const CreatureStats* CardActor::GetCreatureStats() const
{
    return m_pCard != nullptr ? m_pCard->GetCreatureStats() : EmptyRecord<CreatureStats>();
}

const TargetSpec* CardActor::GetSpellTarget() const
{
    return m_pCard != nullptr ? m_pCard->GetSpellTarget() : EmptyRecord<TargetSpec>();
}

const EffectSpec* CardActor::GetSpellEffect() const
{
    return m_pCard != nullptr ? m_pCard->GetSpellEffect() : EmptyRecord<EffectSpec>();
}

const CardAbility* CardActor::GetAbility() const
{
    return m_pCard != nullptr ? m_pCard->GetAbility() : EmptyRecord<CardAbility>();
}

const std::u16string& CardActor::GetArtist() const
{
    return m_pCard != nullptr ? m_pCard->GetArtist() : EmptyText();
}

const std::u16string& CardActor::GetLargeArt() const
{
    return m_pCard != nullptr ? m_pCard->GetLargeArt() : EmptyText();
}

const std::u16string& CardActor::GetCostText() const
{
    return m_pCard != nullptr ? m_pCard->GetCostText() : EmptyText();
}

const std::u16string& CardActor::GetTypeText() const
{
    return m_pCard != nullptr ? m_pCard->GetTypeText() : EmptyText();
}

const std::u16string& CardActor::GetText() const
{
    return m_pCard != nullptr ? m_pCard->GetText() : EmptyText();
}

const std::u16string& CardActor::GetEffectText() const
{
    return m_pCard != nullptr ? m_pCard->GetEffectText() : EmptyText();
}

const std::u16string& CardActor::GetFlavorText() const
{
    return m_pCard != nullptr ? m_pCard->GetFlavorText() : EmptyText();
}

const std::u16string& CardActor::GetSmallCardPath() const
{
    return m_pCard != nullptr ? m_pCard->GetSmallCardPath() : EmptyText();
}

bool CardActor::HasActivatedAbility() const
{
    return m_pCard != nullptr && m_pCard->HasActivatedAbility();
}

bool CardActor::HasStaticAbility() const
{
    return m_pCard != nullptr && m_pCard->HasStaticAbility();
}

bool CardActor::IsBasicLand0() const
{
    return m_pCard != nullptr && m_pCard->IsBasicLand0();
}

bool CardActor::IsBasicLand1() const
{
    return m_pCard != nullptr && m_pCard->IsBasicLand1();
}

bool CardActor::IsBasicLand2() const
{
    return m_pCard != nullptr && m_pCard->IsBasicLand2();
}

bool CardActor::IsBasicLand3() const
{
    return m_pCard != nullptr && m_pCard->IsBasicLand3();
}

bool CardActor::IsBasicLand4() const
{
    return m_pCard != nullptr && m_pCard->IsBasicLand4();
}

int CardActor::GetBasicLandKind() const
{
    return m_pCard != nullptr ? m_pCard->GetBasicLandKind() : 0;
}

bool CardActor::IsLand() const
{
    return m_pCard != nullptr && m_pCard->IsLand();
}

bool CardActor::IsPermanentType() const
{
    return m_pCard != nullptr && m_pCard->IsPermanentType();
}

int CardActor::GetColorIndex() const
{
    return m_pCard != nullptr ? m_pCard->GetColorIndex() : 0;
}

int CardActor::GetColoredAmount(bool abilityCost) const
{
    return m_pCard != nullptr ? m_pCard->GetColoredAmount(abilityCost) : 0;
}

// ---- Operations ----------------------------------------------------------------------------------------------

void CardActor::SetCard(const CARD* card)
{
    // Stats and cost are assigned from the definition, so play can change them while the
    // definition stays as it is. A null card leaves the previous stats, cost and face textures in
    // place.
    m_pCard = card;
    if (card != nullptr) {
        m_Stats = *card->GetCreatureStats();
        m_Cost = *card->GetManaCounters();
        BindFaceTextures(card->GetIdName());
    }
}

// The faces are the small images that loadcard entered under the card's identifier and its "_r" name; a card
// not loaded has none and draws no face.
void CardActor::BindFaceTextures(const char16_t* idName)
{
    // A name that is not registered as a texture gives -1, the value that draws no face.
    const auto texture = [](const std::u16string& name) {
        const TextureNameValue entry = GetTextureEntry(name);
        return entry.kind == TextureNameValue::Kind::Texture ? entry.texture : -1;
    };
    // A null identifier is treated as empty, which leaves both faces at -1.
    const std::u16string name = idName != nullptr ? idName : u"";
    m_Texture = name.empty() ? -1 : texture(name);
    // The rotated face is looked up under the identifier plus "_r"; for the identifier forest,
    // that is forest_r.
    m_TextureRotated = name.empty() ? -1 : texture(name + u"_r");
}

// Null and duplicates are ignored. The card takes the first free slot; when every slot is full it
// is dropped without notice. Only an aura gets its back link to this card set.
void CardActor::AttachCard(CardActor* card)
{
    if (card == nullptr || std::find(m_Attachments.begin(), m_Attachments.end(), card) != m_Attachments.end())
        return;
    const auto free = std::find(m_Attachments.begin(), m_Attachments.end(), nullptr);
    if (free == m_Attachments.end())
        return;
    *free = card;
    if (IsAura(card))
        card->m_pHost = this;
}

// A null argument clears slot 0 only. The detached card's m_pHost is left alone; CanLeavePlay
// clears it itself.
void CardActor::DetachCard(CardActor* card)
{
    if (card == nullptr) {
        m_Attachments[0] = nullptr;
        return;
    }
    const auto slot = std::find(m_Attachments.begin(), m_Attachments.end(), card);
    if (slot != m_Attachments.end())
        *slot = nullptr;
}

// Same slot rules as AttachCard. The blocker's back link is set here, so callers set only one
// side.
void CardActor::AddBlocker(CardActor* blocker)
{
    if (blocker == nullptr || std::find(m_Blockers.begin(), m_Blockers.end(), blocker) != m_Blockers.end())
        return;
    const auto free = std::find(m_Blockers.begin(), m_Blockers.end(), nullptr);
    if (free == m_Blockers.end())
        return;
    *free = blocker;
    blocker->m_pBlockedAttacker = this;
}

// A null argument clears slot 0 only. The blocker's back link is cleared even when it was not
// found in this card's list.
void CardActor::RemoveBlocker(CardActor* blocker)
{
    if (blocker == nullptr) {
        m_Blockers[0] = nullptr;
        return;
    }
    const auto slot = std::find(m_Blockers.begin(), m_Blockers.end(), blocker);
    if (slot != m_Blockers.end())
        *slot = nullptr;
    blocker->m_pBlockedAttacker = nullptr;
}

// Counts the occupied slots: every slot minus the null ones.
int CardActor::CountBlockers() const
{
    return static_cast<int>(CARD_SLOT_COUNT - std::count(m_Blockers.begin(), m_Blockers.end(), nullptr));
}

// A bubble sort over the fixed slots that pushes empty slots to the end. The key is the
// definition's toughness, plus shields minus damage when includeDamage is set; ties go by power in
// the same direction. Ascending, a 3-toughness blocker with 1 damage (key 2) and power 4, against
// a 2-toughness blocker with power 1: the keys tie, so they swap and the power-1 blocker comes
// first.
void CardActor::SortBlockers(bool includeDamage, bool ascending)
{
    const auto key = [includeDamage](const CardActor* blocker) {
        int value = blocker->GetCreatureStats()->toughness;
        if (includeDamage)
            value += blocker->m_Shields - blocker->m_Damage;
        return value;
    };
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 0; i + 1 < CARD_SLOT_COUNT; ++i) {
            CardActor*& first = m_Blockers[i];
            CardActor*& second = m_Blockers[i + 1];
            bool swap = false;
            if (first == nullptr) {
                swap = second != nullptr;
            } else if (second != nullptr) {
                const int a = key(first);
                const int b = key(second);
                const int powerA = first->GetCreatureStats()->power;
                const int powerB = second->GetCreatureStats()->power;
                swap = ascending ? (a > b || (a == b && powerA > powerB)) : (a < b || (a == b && powerA < powerB));
            }
            if (swap) {
                std::swap(first, second);
                swapped = true;
            }
        }
    }
}

// Shields soak up damage first: damage 3 against 1 shield leaves damage 2 and no shields; damage 1
// against 3 shields leaves damage 0 and 2 shields. Returns true when the card stays, which
// includes a regeneration or a refused exit, where LeavePlay returns false.
bool CardActor::ResolveDamage()
{
    const int damage = m_Damage;
    const int shields = m_Shields;
    m_Damage = std::max(damage - shields, 0);
    m_Shields = std::max(shields - damage, 0);
    if (m_Damage < m_Stats.toughness)
        return true;
    return !LeavePlay(m_NoRegeneration ? LEAVE_NO_REGENERATION : LEAVE_DESTROY);
}

// Returns LEAVE_NOTHING, LEAVE_REGENERATED, or the exit move it sets: 1 or -1. Regeneration
// applies only to a destroy, with the shield up, regeneration not barred, the card able to act and
// toughness above 0. It uses up the shield, takes the card out of combat, clears its damage and
// taps it.
int CardActor::CanLeavePlay(int reason)
{
    // A card on its way out is never sent out again, whatever the reason: a second exit would list it twice.
    if (!IsHeld() && m_ExitMove != 0)
        return LEAVE_NOTHING;
    if (reason == LEAVE_DESTROY && m_RegenerationShield && !m_NoRegeneration && CanAct() && m_Stats.toughness > 0) {
        m_RegenerationShield = false;
        m_Attacking = false;
        ReleaseBlockLinks();
        // It stays on the table: its block is no longer drawn.
        RemoveBlockLink(this);
        m_Damage = 0;
        SetTapState(TAP_TAPPED);
        return LEAVE_REGENERATED;
    }
    // A human card that is sacrificed or discarded takes move 1, which LeavePlay sends straight to
    // the graveyard. Every other exit takes -1, which goes through the pending cards.
    m_ExitMove = (m_Owner == PLAYER_HUMAN && (reason == LEAVE_SACRIFICE || reason == LEAVE_DISCARD)) ? 1 : -1;
    // The aura is taken out of its host's list before the host is recomputed, so its modifiers no
    // longer count. Under LEAVE_FOLLOW_HOST it keeps its m_pHost.
    if (GetCardType() == CT_ENCHANT && m_pHost != nullptr) {
        CardActor* const host = m_pHost;
        host->DetachCard(this);
        if (reason != LEAVE_FOLLOW_HOST)
            m_pHost = nullptr;
        host->UpdatePowerToughness(false);
    }
    // A discard changes only the hand and library flags, and each change may run OnZoneChanged.
    // Any other exit clears play state without the full reset.
    if (reason == LEAVE_DISCARD) {
        SetHeld(false);
        SetInLibrary(false);
    } else {
        ClearPlayState(false);
    }
    return m_ExitMove;
}

bool CardActor::LeavePlay(int reason)
{
    // Returns true when the card left play, either to the graveyard or to the pending cards.
    switch (CanLeavePlay(reason)) {
    case 1:
        PutCardIntoGraveyard(this);
        return true;
    case LEAVE_NOTHING:
        return false;
    case LEAVE_REGENERATED:
        PlayEffect(SOUND_REGENERATE, FULL_VOLUME, 0, 0, 0, nullptr);
        return false;
    default:
        AddPendingCard(this);
        // Remembers a countered human spell for whoever reads g_CounteredCard.
        if (m_Owner == PLAYER_HUMAN && reason == LEAVE_COUNTERED)
            g_CounteredCard = this;
        return true;
    }
}

// Must run after m_ExitMove is set: its auras follow with LEAVE_FOLLOW_HOST when this card's move
// is -1. Otherwise, including move 0 when called outside an exit, they are sacrificed. Each aura's
// exit detaches it and recomputes this card along the way.
void CardActor::ClearPlayState(bool full)
{
    m_Damage = 0;
    m_Shields = 0;
    m_RegenerationShield = false;
    m_NoRegeneration = false;
    m_StackIndex = -1;
    m_State = 0;
    m_StackWord = -1;
    if (GetCardType() == CT_CREATURE)
        ReleaseBlockLinks();
    // Off the table a card is in no combat.
    m_Attacking = false;
    m_Blocked = false;
    const int reason = m_ExitMove == -1 ? LEAVE_FOLLOW_HOST : LEAVE_SACRIFICE;
    // Leaving detaches the aura from this card's list, so walk a copy.
    const auto attachments = m_Attachments;
    for (CardActor* const attachment : attachments) {
        if (attachment != nullptr && attachment->GetCardType() == CT_ENCHANT && attachment->m_pHost == this)
            attachment->LeavePlay(reason);
    }
    // m_Held is set directly rather than through SetHeld, so this reset fires no OnZoneChanged.
    if (full) {
        m_Held = 1;
        m_TapState = TAP_OFF_TABLE;
        m_PlayedMark = 0;
    }
}

// A blocker's back link is cleared only while it still points here. Every blocker slot is emptied
// regardless.
void CardActor::ReleaseBlockLinks()
{
    // An attacker releases its blockers, so no blocker keeps a link to a card gone from combat.
    for (CardActor*& blocker : m_Blockers) {
        if (blocker != nullptr && blocker->m_pBlockedAttacker == this)
            blocker->m_pBlockedAttacker = nullptr;
        blocker = nullptr;
    }
    // A blocker is dropped from its attacker's list; the attacker stays blocked.
    if (m_pBlockedAttacker != nullptr)
        m_pBlockedAttacker->RemoveBlocker(this);
    m_pBlockedAttacker = nullptr;
}

// True when the card flies now but its definition does not, and its own ability grants flying for
// the turn. UpdatePowerToughness reads this before reloading m_Stats, because the reload wipes
// that flying.
bool CardActor::HasFlyingFromOwnAbility() const
{
    const EffectSpec& ability = GetAbility()->effect;
    return !GetCreatureStats()->flying && m_Stats.flying && ability.effectType == EFFECT_ADDFLYING &&
           ability.duration == DURATION_TURN;
}

// Adds only to the sums passed in. A static modifier adds once. A mana pump multiplies by the
// source's pump count: +1/+0 pumped 3 times gives +3/+0. Land growth multiplies by the owner's
// lands of the ability's colours; a source with no owner record adds nothing.
void CardActor::AddAbilityModifiers(const CardActor& source, int& power, int& toughness) const
{
    const EffectSpec& ability = source.GetAbility()->effect;
    switch (ability.effectType) {
    case EFFECT_PTMOD_STATIC:
        power += ability.powerModAmt;
        toughness += ability.toughModAmt;
        break;
    case EFFECT_PTMOD_MANAPUMP:
        power += ability.powerModAmt * source.m_PumpCount;
        toughness += ability.toughModAmt * source.m_PumpCount;
        break;
    case EFFECT_PTMOD_LANDGROWTH:
        if (const PlayerState* const record = source.m_pOwnerRecord) {
            const int lands = KeepCoveredColours(record->m_LandColours, ability.ptModLandColor).Total();
            power += ability.powerModAmt * lands;
            toughness += ability.toughModAmt * lands;
        }
        break;
    default:
        break;
    }
}

// Order matters here: reload, turn reset or flying restore, keywords, then power and toughness,
// then the lethal checks.
void CardActor::UpdatePowerToughness(bool full)
{
    const bool ownFlying = HasFlyingFromOwnAbility();
    const bool isCreature = GetCardType() == CT_CREATURE;
    // Only creatures restart from the definition; other cards keep their m_Stats.
    if (isCreature)
        m_Stats = *GetCreatureStats();
    // The full form clears the turn's marks on this card and on each attachment, and restores no
    // flying. The other form puts back flying from the card's own ability or from the end-of-turn
    // flag.
    if (full) {
        const auto clear = [](CardActor& card) {
            card.m_Damage = 0;
            card.m_Shields = 0;
            card.m_Blocked = false;
            card.m_RegenerationShield = false;
            card.m_NoRegeneration = false;
            card.m_PumpCount = 0;
            card.m_FlyingUntilEndOfTurn = false;
        };
        clear(*this);
        for (CardActor* const attachment : m_Attachments) {
            if (attachment != nullptr)
                clear(*attachment);
        }
    } else if (ownFlying || m_FlyingUntilEndOfTurn) {
        m_Stats.flying = true;
    }
    // A card that cannot act gets no bonuses; a creature keeps its reloaded definition stats.
    if (!CanAct())
        return;
    if (m_pOwnerRecord != nullptr)
        AddKeywords(m_Stats, m_pOwnerRecord->m_CreatureBonus);
    // Walked as a copy because DetachCard below changes the list.
    const auto attachments = m_Attachments;
    for (CardActor* const attachment : attachments) {
        if (attachment == nullptr)
            continue;
        const EffectSpec& spell = *attachment->GetSpellEffect();
        const EffectSpec& ability = attachment->GetAbility()->effect;
        // On a full update, turn-long spells and turn-long non-aura abilities are detached.
        // Attachments where both the spell and the ability last less than permanent add no
        // keywords.
        if (full) {
            if (spell.duration == DURATION_TURN ||
                (ability.duration == DURATION_TURN && spell.effectType != EFFECT_ENCHANT)) {
                DetachCard(attachment);
                continue;
            }
            if (spell.duration < DURATION_PERMANENT && ability.duration < DURATION_PERMANENT)
                continue;
        }
        if (spell.effectType == EFFECT_MODCREATURE || ability.effectType == EFFECT_MODCREATURE)
            AddKeywords(m_Stats, *attachment->GetCreatureStats());
    }
    if (!isCreature)
        return;
    // Sums start from the owner's bonus, then add this card's own ability. Non-enchantment
    // attachments add a static spell modifier; auras hosted here and not leaving add their ability
    // modifiers.
    int power = m_pOwnerRecord != nullptr ? m_pOwnerRecord->m_CreatureBonus.power : 0;
    int toughness = m_pOwnerRecord != nullptr ? m_pOwnerRecord->m_CreatureBonus.toughness : 0;
    AddAbilityModifiers(*this, power, toughness);
    for (CardActor* const attachment : m_Attachments) {
        if (attachment == nullptr)
            continue;
        if (attachment->GetCardType() != CT_ENCHANT) {
            const EffectSpec& spell = *attachment->GetSpellEffect();
            if (spell.effectType == EFFECT_PTMOD_STATIC) {
                power += spell.powerModAmt;
                toughness += spell.toughModAmt;
            }
        } else if (attachment->m_pHost == this && attachment->IsNotLeaving()) {
            AddAbilityModifiers(*attachment, power, toughness);
        }
    }
    // A 2/2 definition with a +1/+1 owner bonus and a +2/+0 aura gives 5/3.
    m_Stats.power = GetCreatureStats()->power + power;
    m_Stats.toughness = GetCreatureStats()->toughness + toughness;
    // Toughness of 0 or less takes the card out with regeneration barred.
    if (m_Stats.toughness <= 0) {
        LeavePlay(LEAVE_NO_REGENERATION);
        return;
    }
    // A toughness lowered to the damage already marked is lethal damage, as when the damage is dealt.
    if (m_Damage > 0 && m_Damage >= m_Stats.toughness)
        LeavePlay(m_NoRegeneration ? LEAVE_NO_REGENERATION : LEAVE_DESTROY);
}

// Returns the card whose ability activates, and through out the card it acts for. That is this
// card, or its host when this card is an attached enchantment. Failing that, it returns the first
// attachment whose ability matches the filter (0 takes any), with out set to this. This search
// runs only when at least one aura is attached.
CardActor* CardActor::FindActivatableSource(CardActor** out, int effectTypeFilter)
{
    if (HasActivatedAbility()) {
        if (out != nullptr)
            *out = (GetCardType() == CT_ENCHANT && m_pHost != nullptr) ? m_pHost : this;
        return this;
    }
    if (!HasAttachedAura(false))
        return nullptr;
    for (CardActor* const attachment : m_Attachments) {
        if (attachment != nullptr && attachment->HasActivatedAbility() &&
            (effectTypeFilter == 0 || attachment->GetAbility()->effect.effectType == effectTypeFilter)) {
            if (out != nullptr)
                *out = this;
            return attachment;
        }
    }
    return nullptr;
}

// With onlyStaying false, the aura's back link alone decides, provided this card holds some aura.
// With onlyStaying true, the aura must also sit in this card's list and not be leaving.
bool CardActor::IsEnchantedBy(const CardActor* card, bool onlyStaying) const
{
    if (!IsAura(card) || card->m_pHost != this || CountAttachedAuras(onlyStaying) == 0)
        return false;
    if (!onlyStaying)
        return true;
    return std::find(m_Attachments.begin(), m_Attachments.end(), card) != m_Attachments.end() &&
           card->IsNotLeaving();
}

bool CardActor::HasAttachedAura(bool onlyOwnStaying) const
{
    return CountAttachedAuras(onlyOwnStaying) > 0;
}

// With onlyOwnStaying set, counts only the auras hosted by this card that are not leaving.
int CardActor::CountAttachedAuras(bool onlyOwnStaying) const
{
    if (!HasAttachments())
        return 0;
    int count = 0;
    for (const CardActor* const attachment : m_Attachments) {
        if (IsAura(attachment) && (!onlyOwnStaying || (attachment->m_pHost == this && attachment->IsNotLeaving())))
            ++count;
    }
    return count;
}

// Only an actual change runs OnZoneChanged.
void CardActor::SetHeld(bool held)
{
    const int previous = m_Held;
    m_Held = held ? 1 : 0;
    if (m_Held != previous)
        OnZoneChanged();
}

void CardActor::SetInLibrary(bool inLibrary)
{
    const bool previous = m_InLibrary;
    m_InLibrary = inLibrary;
    if (m_InLibrary != previous)
        OnZoneChanged();
}

// Cards in a library notify nothing. A human card leaving the hand moves to the front of the actor
// queue and is reported. A human card held shows its first-appearance tip. A CPU card is reported
// only when it leaves the hand.
void CardActor::OnZoneChanged()
{
    if (m_InLibrary)
        return;
    if (m_Owner == PLAYER_HUMAN) {
        if (!IsHeld()) {
            QueueActorToFront(this);
            NotifyCardHeldChanged(PLAYER_HUMAN, this);
        } else {
            ShowFirstAppearanceTip(this);
        }
    } else if (m_Owner == PLAYER_CPU && !IsHeld()) {
        NotifyCardHeldChanged(PLAYER_CPU, this);
    }
}

// Only one card drags at a time. The offset keeps the grip point under the mouse. The grip size is
// reset so KeepGrip takes the next size as its reference.
void CardActor::BeginDrag(int mouseX, int mouseY)
{
    if (GetDraggedCard() != nullptr)
        return;
    if (!m_Dragging) {
        m_Dragging = true;
        SetDraggedCard(this);
    }
    m_DragOffsetX = mouseX - static_cast<int>(m_Position.x);
    m_DragOffsetY = mouseY - static_cast<int>(m_Position.y);
    m_GripWidth = 0;
    m_GripHeight = 0;
}

// Scales the grip offset when the card's drawn size changes: an offset of 40 at width 100 becomes
// 20 at width 50. Integer division truncates, and non-positive sizes are ignored.
void CardActor::KeepGrip(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    if (m_GripWidth > 0 && m_GripHeight > 0 && (width != m_GripWidth || height != m_GripHeight)) {
        m_DragOffsetX = m_DragOffsetX * width / m_GripWidth;
        m_DragOffsetY = m_DragOffsetY * height / m_GripHeight;
    }
    m_GripWidth = width;
    m_GripHeight = height;
}

// The lesson's drop handler runs even when no drag was in progress.
void CardActor::EndDrag()
{
    if (m_Dragging)
        m_Dragging = false;
    if (g_TableLessonCalls.HandleCardDropPhysical != nullptr)
        g_TableLessonCalls.HandleCardDropPhysical(this);
}

// A card made ready loses its mana-ready mark.
void CardActor::SetTapState(int tapState)
{
    m_TapState = tapState;
    if (tapState == TAP_READY)
        m_ManaReady = false;
}

// A creature without haste arrives as TAP_NEW; every other card arrives ready.
int CardActor::ArrivalTapState() const
{
    return GetCardType() == CT_CREATURE && !m_Stats.haste ? TAP_NEW : TAP_READY;
}

// A tapped mana producer: a land always counts, any other card only while m_ManaReady is set.
bool CardActor::IsTappedManaSource() const
{
    return m_TapState == TAP_TAPPED && GetAbility()->effect.effectType == EFFECT_PRODUCEMANA &&
           (IsLand() || m_ManaReady);
}

bool CardActor::CanAct() const
{
    return !IsHeld() && IsNotLeaving() && !m_InLibrary && !m_OnStack &&
           m_TapState != TAP_OFF_TABLE && (m_PlayedMark != 0 || GetCardType() == CT_LAND);
}

// Toughness 4 with damage 1, 2 shields and 3 pending gives 4-1+2-3 = 2. The result never goes
// below 0.
int CardActor::GetRemainingToughness(bool ignoreShields, bool withPending) const
{
    int remaining = m_Stats.toughness - m_Damage;
    if (!ignoreShields)
        remaining += m_Shields;
    if (withPending)
        remaining -= m_PendingDamage;
    return std::max(remaining, 0);
}

// A slot outside the range gives null.
CardActor* CardActor::GetBlocker(int slot) const
{
    return slot >= 0 && slot < CARD_SLOT_COUNT ? m_Blockers[slot] : nullptr;
}

// The nothrow new returns null when allocation fails, so callers must check the result.
Actor* NewCardActor()
{
    return new (std::nothrow) CardActor();
}

