/*
 * Answers rules questions about the cards on the table and applies the turn-wide changes:
 * untapping, clearing attack and block marks, and sending cards to a graveyard. Most queries use
 * the same pattern: a predicate tested against each card in a fresh snapshot from GetCardActors.
 * The module keeps its own state: a list of block links, a fixed array of library actors with a
 * forward-only cursor, and a single card being drawn. PopNextLibraryCard advances only while no
 * draw is in progress, so the drawn card must be cleared before the next pop. Graveyard edits keep
 * the owner's array packed and refresh its dialog.
 */
#include "rules/BoardQueries.h"

#include "cards/CardActor.h"
#include "cards/CardIds.h"
#include "cards/CardWindows.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/PlayerActors.h"
#include "platform/Platform.h"
#include "rules/PendingCards.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"

#include <algorithm>
#include <array>

namespace {

constexpr int CARD_BRAILMEL = CD_BRAILMEL;
constexpr int CARD_SELEVMAR = CD_SELEVMAR;
constexpr int CARD_LUMARTON = CD_LUMARTON;
// Compared with the human player actor's state in IsAnyCardMoving; when they match, held human
// cards and enchantments also count as moving.
constexpr int HUMAN_STATE_GAME_OVER = 22;

// Gets one entry per AddBlockLink call, and RemoveBlockLink erases only the first match, so a
// blocker added twice needs two removals.
std::vector<BlockLink> s_BlockLinks;
// Indexes outside the capacity are ignored by the setter and getter; s_LibraryActorIndex only
// moves forward until ClearLibraryActors resets it.
std::array<CardActor*, LIBRARY_ACTOR_CAPACITY> s_LibraryActors{};
// While this is non-null, PopNextLibraryCard does nothing.
CardActor* s_CardBeingDrawn = nullptr;
int s_LibraryActorIndex = 0;

// Checks the card type alone; the subtype, such as ARTIFACT_CREATURE, is not consulted.
bool IsCreature(const CardActor& card)
{
    return card.GetCardType() == CT_CREATURE;
}

// The strongest by the first strictly greater power from 0: ties keep the first, a result has power 1 or more.
template <class Test>
CardActor* FindStrongest(Test test)
{
    CardActor* best = nullptr;
    int bestPower = 0;
    for (CardActor* const card : GetCardActors()) {
        // Power 0 or below never beats the starting value, so a nullptr result also covers the
        // case where every match had power 0 or less.
        if (test(*card) && card->GetStats().power > bestPower) {
            best = card;
            bestPower = card->GetStats().power;
        }
    }
    return best;
}

// Each call builds a new actor snapshot, so the counts reflect the board at the moment of the
// call.
template <class Test>
int CountCards(Test test)
{
    int count = 0;
    for (const CardActor* const card : GetCardActors()) {
        if (test(*card))
            ++count;
    }
    return count;
}

// A blocker's entry is removed from s_BlockLinks before its pointer is cleared; cards whose
// blocked attacker is already null are not visited.
void ClearBlockingLinks()
{
    for (CardActor* const card : GetCardActors()) {
        if (card->GetBlockedAttacker() != nullptr) {
            RemoveBlockLink(card);
            card->SetBlockedAttacker(nullptr);
        }
    }
}

void ClearAttacking()
{
    for (CardActor* const card : GetCardActors())
        card->SetAttacking(false);
}

} // namespace

// Keeps only the actors that AsCardActor converts, in actor-index order. The returned vector is a
// snapshot, so loops that change cards do not disturb their own iteration.
std::vector<CardActor*> GetCardActors()
{
    std::vector<CardActor*> cards;
    const int count = GetActorCount();
    cards.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (CardActor* const card = AsCardActor(GetActorAt(i)))
            cards.push_back(card);
    }
    return cards;
}

// True when the card's mana counters and the given colours are both non-zero in at least one of
// the five colours; generic is ignored. Example: a card with red 1 against colours red 2 gives
// true; a green-only card against red gives false.
bool SharesColour(const CardActor& card, const ManaCost& colours)
{
    const ManaCost& cost = *card.GetManaCounters();
    return (cost.red != 0 && colours.red != 0) || (cost.green != 0 && colours.green != 0) ||
           (cost.blue != 0 && colours.blue != 0) || (cost.black != 0 && colours.black != 0) ||
           (cost.white != 0 && colours.white != 0);
}

// Counts only the player's tapped cards that are still on the table; artifacts and other types
// fall into neither count. Example: two tapped lands and one tapped creature give *lands 2,
// *creatures 1 and a return of 3. Either output pointer may be null.
int CountTappedLandsAndCreatures(int player, int* lands, int* creatures)
{
    int landCount = 0;
    int creatureCount = 0;
    for (const CardActor* const card : GetCardActors()) {
        if (card->GetOwner() != player || card->GetTapState() != TAP_TAPPED || !card->IsNotLeaving())
            continue;
        if (card->GetCardType() == CT_LAND)
            ++landCount;
        else if (IsCreature(*card))
            ++creatureCount;
    }
    if (lands != nullptr)
        *lands = landCount;
    if (creatures != nullptr)
        *creatures = creatureCount;
    return landCount + creatureCount;
}

bool HumanHasLandInHand()
{
    return CountCards([](const CardActor& c) {
               return c.GetOwner() == PLAYER_HUMAN && c.IsHeld() && c.IsLand() && c.IsNotLeaving();
           }) != 0;
}

// Unlike HumanHasLandInHand, this does not test IsNotLeaving, so lands on their way out of the
// hand still count.
int CountLandsInHand(int player)
{
    return CountCards([player](const CardActor& c) { return c.IsHeld() && c.IsLand() && c.GetOwner() == player; });
}

int CountCpuHandCards()
{
    return CountCards([](const CardActor& c) { return c.GetOwner() == PLAYER_CPU && c.IsHeld() && c.IsNotLeaving(); });
}

// Any card type flagged as attacking counts, provided it is neither held nor leaving.
int CountAttackingCreatures(int player)
{
    return CountCards(
        [player](const CardActor& c) { return c.GetOwner() == player && c.IsAttacking() && !c.IsHeldOrLeaving(); });
}

int CountAttackingFlyers(int player)
{
    return CountCards([player](const CardActor& c) {
        return c.GetOwner() == player && c.IsAttacking() && !c.IsHeldOrLeaving() && c.GetStats().flying;
    });
}

// Counts the player's cards that currently have a blocked attacker assigned.
int CountBlockersOfPlayer(int player)
{
    return CountCards([player](const CardActor& c) {
        return c.GetOwner() == player && c.GetBlockedAttacker() != nullptr && !c.IsHeldOrLeaving();
    });
}

int CountUntappedCreatures(int player)
{
    return CountCards([player](const CardActor& c) {
        return c.GetOwner() == player && IsCreature(c) && !c.IsHeld() &&
               c.GetTapState() != TAP_TAPPED && c.IsNotLeaving();
    });
}

// Requires exactly TAP_READY, so TAP_NEW cards are excluded here, though CountUntappedCreatures
// accepts them.
int CountCreaturesReadyToAttack(int player)
{
    return CountCards([player](const CardActor& c) {
        return c.GetOwner() == player && IsCreature(c) && !c.IsHeld() &&
               c.GetTapState() == TAP_READY && !c.GetStats().cannotAttack && c.IsNotLeaving();
    });
}

int CountCreaturesSharingColour(int player, const ManaCost& colours)
{
    return CountCards([player, &colours](const CardActor& c) {
        if (c.GetOwner() != player || !IsCreature(c) || !c.IsNotLeaving() || c.IsHeld())
            return false;
        // An artifact creature also matches when the requested colours include any generic mana,
        // even if it shares no colour.
        return SharesColour(c, colours) || (c.GetSubType() == ARTIFACT_CREATURE && colours.generic != 0);
    });
}

int CountCardsPayableWith(int player, const ManaCost& colours)
{
    return CountCards([player, &colours](const CardActor& c) {
        return c.CanAct() && c.IsLand() && c.GetOwner() == player && SharesColour(c, colours);
    });
}

// Scans from the highest actor index down, so the last matching land in actor order wins. A land
// qualifies only if KeepCoveredColours leaves a non-zero total against the cost.
CardActor* FindLandForCost(int player, const ManaCost& cost)
{
    const std::vector<CardActor*> cards = GetCardActors();
    for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
        CardActor* const card = *it;
        if (card->CanAct() && card->IsLand() && card->GetOwner() == player &&
            KeepCoveredColours(*card->GetManaCounters(), cost).Total() != 0)
            return card;
    }
    return nullptr;
}

int CountArtifactLikeCards(int player)
{
    return CountCards([player](const CardActor& c) {
        return !c.IsHeld() && c.IsNotLeaving() && c.GetOwner() == player &&
               (c.GetCardType() == CT_ARTIFACT || c.GetSubType() == ARTIFACT_CREATURE);
    });
}

int CountEnchantmentsInPlay(int player)
{
    return CountCards([player](const CardActor& c) {
        return !c.IsHeld() && c.IsNotLeaving() && c.GetOwner() == player &&
               c.GetCardType() == CT_ENCHANT;
    });
}

// Creatures in TAP_NEW are excluded even if they are flagged as attacking.
CardActor* FindStrongestHumanAttacker()
{
    return FindStrongest([](const CardActor& c) {
        return c.GetOwner() == PLAYER_HUMAN && !c.IsHeld() && IsCreature(c) && c.IsNotLeaving() && c.IsAttacking() &&
               c.GetTapState() != TAP_NEW;
    });
}

CardActor* FindStrongestUntappedHumanCreature()
{
    return FindStrongest([](const CardActor& c) {
        return c.GetOwner() == PLAYER_HUMAN && !c.IsHeld() && IsCreature(c) && c.IsNotLeaving() &&
               c.GetTapState() != TAP_TAPPED;
    });
}

CardActor* FindStrongestCreatureGoingToGraveyard(int player)
{
    return FindStrongest([player](const CardActor& c) {
        // The test uses the exit-move direction, not the tap state.
        return c.GetOwner() == player && !c.IsHeld() && IsCreature(c) && c.IsExitMoveForward();
    });
}

// Counts Brailmel attachments across every slot, skipping any that are leaving; a null card gives
// 0.
int CountBrailmelAuras(const CardActor* card)
{
    if (card == nullptr)
        return 0;
    int count = 0;
    for (int slot = 0; slot < CARD_SLOT_COUNT; ++slot) {
        const CardActor* const aura = card->GetAttachment(slot);
        if (aura != nullptr && aura->GetId() == CARD_BRAILMEL && aura->IsNotLeaving())
            ++count;
    }
    return count;
}

// Unlike CountBrailmelAuras, this does not check whether the attachment is leaving.
bool HasSelevmarAttached(const CardActor* card)
{
    if (card == nullptr)
        return false;
    for (int slot = 0; slot < CARD_SLOT_COUNT; ++slot) {
        const CardActor* const aura = card->GetAttachment(slot);
        if (aura != nullptr && aura->GetId() == CARD_SELEVMAR)
            return true;
    }
    return false;
}

// Returns false when either player actor is missing. Otherwise it reports any counted card whose
// position differs exactly from its target point. Suspended cards and cards with id 0 are always
// skipped. Held human cards and enchantments are skipped unless the game is over.
bool IsAnyCardMoving()
{
    const Actor* const human = GetHumanPlayerActor();
    if (human == nullptr || GetCpuPlayerActor() == nullptr)
        return false;
    const bool gameOver = human->GetState() == HUMAN_STATE_GAME_OVER;
    for (const CardActor* const card : GetCardActors()) {
        if ((card->m_Flags & ACTOR_FLAG_SUSPENDED) != 0)
            continue;
        if (!gameOver && ((card->GetOwner() == PLAYER_HUMAN && card->IsHeld()) || card->GetCardType() == CT_ENCHANT))
            continue;
        if (card->GetId() == 0)
            continue;
        if (card->m_Position.x != card->m_TargetPoint.x || card->m_Position.y != card->m_TargetPoint.y)
            return true;
    }
    return false;
}

// The attacking flag is cleared on every card, not only the human player's.
void UntapHumanCards()
{
    for (CardActor* const card : GetCardActors()) {
        if (card->GetOwner() == PLAYER_HUMAN && card->GetTapState() == TAP_TAPPED && card->IsNotLeaving() &&
            !card->IsHeld())
            card->SetTapState(TAP_READY);
        card->SetAttacking(false);
    }
}

// Despite being a query, it always clears block links and attack marks for all cards after the
// scan. The result is true when no human card still on the table is tapped.
bool HumanHasNoTappedCards()
{
    bool none = true;
    for (CardActor* const card : GetCardActors()) {
        if (card->GetOwner() == PLAYER_HUMAN && card->GetTapState() == TAP_TAPPED && card->IsNotLeaving())
            none = false;
    }
    ClearBlockingLinks();
    ClearAttacking();
    return none;
}

bool UntapCpuCards()
{
    // Links are cleared before untapping, so no blocker keeps a link into the new turn. The
    // function always returns true.
    ClearBlockingLinks();
    for (CardActor* const card : GetCardActors()) {
        if (card->GetOwner() == PLAYER_CPU && card->GetTapState() == TAP_TAPPED) {
            // Lumarton untaps only every second time; its own marker, so no other card loses Trample.
            if (card->GetId() == CARD_LUMARTON) {
                // Example: the flag starts false, so the first untap readies the card and sets it;
                // on the next tapped turn the card stays tapped and the flag clears; on the turn
                // after that it untaps again.
                if (card->m_SkipNextUntap) {
                    card->m_SkipNextUntap = false;
                } else {
                    card->SetTapState(TAP_READY);
                    card->m_SkipNextUntap = true;
                }
            } else {
                card->SetTapState(TAP_READY);
            }
        }
        card->SetAttacking(false);
    }
    return true;
}

// Lands keep TAP_NEW, and held cards are untouched.
void ReadySickNonLands(int player)
{
    for (CardActor* const card : GetCardActors()) {
        if (card->GetOwner() == player && card->GetTapState() == TAP_NEW && !card->IsHeld() && !card->IsLand())
            card->SetTapState(TAP_READY);
    }
}

void PutLeavingCardsIntoGraveyard()
{
    for (CardActor* const card : GetCardActors()) {
        // Cards with id 0 are never moved to the graveyard.
        if (card->GetId() != 0 && card->IsExitMoveBackward())
            PutCardIntoGraveyard(card);
    }
}

// A null card is ignored. The card is detached from its host and aimed at the owner's pile corner
// when a display exists. It is added to the graveyard unless it is already there or the graveyard
// is full; both cases are logged. The pending-card entry is removed in every non-null case.
void PutCardIntoGraveyard(CardActor* card)
{
    if (card == nullptr)
        return;
    card->SetExitMove(1);
    // Off the table: neither tapped nor untapped.
    card->SetTapState(TAP_OFF_TABLE);
    card->SetHost(nullptr);
    const int owner = card->GetOwner();
    if (GameDisplay* const display = GetGameDisplay()) {
        RasterRect pile;
        if (owner == PLAYER_HUMAN)
            display->GetPlayerGraveyardRect(pile, false);
        else
            display->GetOpponentGraveyardRect(pile, false);
        card->m_TargetPoint.x = static_cast<float>(pile.left);
        card->m_TargetPoint.y = static_cast<float>(pile.top);
    }
    if (PlayerState* const record = GetPlayerState(owner)) {
        const auto end = record->m_Graveyard.begin() + record->m_GraveyardCount;
        if (std::find(record->m_Graveyard.begin(), end, card) != end) {
            plat::OutputDebugStringA("PutCardIntoGraveyard: card already in the graveyard\n");
        } else if (record->m_GraveyardCount >= GRAVEYARD_CAPACITY) {
            plat::OutputDebugStringA("PutCardIntoGraveyard: graveyard full\n");
        } else {
            record->m_Graveyard[static_cast<std::size_t>(record->m_GraveyardCount++)] = card;
            RefillGraveyardDialog(owner);
        }
    }
    RemovePendingCard(card);
}

// Example: a graveyard holding A, B, C with count 3, after removing B, holds A, C, null with count
// 2. Returns false for a null card, a missing player record, or a card not in the graveyard.
bool RemoveFromGraveyard(CardActor* card)
{
    if (card == nullptr)
        return false;
    PlayerState* const record = GetPlayerState(card->GetOwner());
    if (record == nullptr)
        return false;
    const auto begin = record->m_Graveyard.begin();
    const auto end = begin + record->m_GraveyardCount;
    const auto found = std::find(begin, end, card);
    if (found == end)
        return false;
    // The shift runs to the end of the whole array, not just to the count, and the freed last slot
    // is then nulled.
    std::move(found + 1, record->m_Graveyard.end(), found);
    record->m_Graveyard.back() = nullptr;
    --record->m_GraveyardCount;
    RefillGraveyardDialog(card->GetOwner());
    return true;
}

namespace {

// A target equal to either player actor is passed as the player; anything else is converted with
// AsCardActor, which may yield null. The ability flag chooses between activating an ability and
// casting a spell.
void PushAtChosenTarget(CardActor* card, bool ability)
{
    if (card == nullptr)
        return;
    Actor* const target = card->GetChosenTarget();
    CardActor* targetCard = nullptr;
    Actor* targetPlayer = nullptr;
    if (target != nullptr && (target == GetHumanPlayerActor() || target == GetCpuPlayerActor()))
        targetPlayer = target;
    else
        targetCard = AsCardActor(target);
    if (ability)
        GetSpellStack().ActivateAbility(card, targetCard, targetPlayer, true);
    else
        GetSpellStack().CastSpell(card, targetCard, targetPlayer, true, false);
}

} // namespace

void CastCardAtChosenTarget(CardActor* card)
{
    PushAtChosenTarget(card, false);
}

void ActivateAtChosenTarget(CardActor* card)
{
    PushAtChosenTarget(card, true);
}

void AddBlockLink(CardActor* blocker)
{
    // Null blockers are ignored, and duplicates are stored again.
    if (blocker != nullptr)
        s_BlockLinks.push_back(BlockLink{blocker});
}

void RemoveBlockLink(const CardActor* blocker)
{
    const auto found =
        std::find_if(s_BlockLinks.begin(), s_BlockLinks.end(), [blocker](const BlockLink& l) { return l.blocker == blocker; });
    if (found != s_BlockLinks.end())
        s_BlockLinks.erase(found);
}

void ClearBlockLinkMap()
{
    s_BlockLinks.clear();
}

const std::vector<BlockLink>& GetBlockLinks()
{
    return s_BlockLinks;
}

void SetLibraryActor(int index, CardActor* card)
{
    if (index >= 0 && index < LIBRARY_ACTOR_CAPACITY)
        s_LibraryActors[static_cast<std::size_t>(index)] = card;
}

CardActor* GetLibraryActor(int index)
{
    return index >= 0 && index < LIBRARY_ACTOR_CAPACITY ? s_LibraryActors[static_cast<std::size_t>(index)] : nullptr;
}

// Also resets the drawn card and the cursor, so the next pop starts again from slot 0.
void ClearLibraryActors()
{
    s_LibraryActors.fill(nullptr);
    s_CardBeingDrawn = nullptr;
    s_LibraryActorIndex = 0;
}

// Nulls every slot holding the actor without moving the cursor; a nulled slot at the cursor stops
// PopNextLibraryCard.
void ForgetLibraryActor(const Actor* actor)
{
    for (CardActor*& slot : s_LibraryActors) {
        if (slot == actor)
            slot = nullptr;
    }
    if (s_CardBeingDrawn == actor)
        s_CardBeingDrawn = nullptr;
}

CardActor* GetCardBeingDrawn()
{
    return s_CardBeingDrawn;
}

void SetCardBeingDrawn(CardActor* card)
{
    s_CardBeingDrawn = card;
}

// Example: with no draw in progress, the cursor at 0 and slot 0 holding A, the drawn card becomes
// A and the cursor moves to 1. A null slot leaves the cursor in place, so later pops stay stuck
// until the slot is filled or the library is cleared.
void PopNextLibraryCard()
{
    if (s_CardBeingDrawn != nullptr || s_LibraryActorIndex >= LIBRARY_ACTOR_CAPACITY)
        return;
    CardActor* const next = s_LibraryActors[static_cast<std::size_t>(s_LibraryActorIndex)];
    if (next == nullptr)
        return;
    s_CardBeingDrawn = next;
    ++s_LibraryActorIndex;
}
