// A card as a lesson deals it, made through the program's own functions: in the hand, or on the table and ready.
// Shared by the table tests and benchmarks that set up a table without playing to it.
#pragma once

#include "cards/CardActor.h"
#include "cards/CardBehaviour.h"
#include "cards/Card.h"
#include "cards/CardIds.h"
#include "engine/scene/Actor.h"
#include "gamestate/HandAnimationLists.h"
#include "rules/Decks.h"
#include "rules/ManaPool.h"
#include "rules/PlayerState.h"

#include <functional>
#include <vector>

namespace test {

inline CardActor* DealCard(int id, int owner, bool held)
{
    CardActor* const card = CreateCardActor(id, owner);
    if (card == nullptr)
        return nullptr;
    card->m_Flags &= ~ACTOR_FLAG_FIRST_FRAME;
    card->SetOwner(owner);
    card->SetOwnerRecord(GetPlayerState(owner));
    card->SetHeld(held);
    card->SetInLibrary(false);
    // Dealt, not played: the CPU's acting hand has nothing to carry.
    std::erase(GetCpuPlayedCards(), card);
    card->m_Flags &= ~(ACTOR_FLAG_AWAITING_HAND | ACTOR_FLAG_CPU_REVEALED | ACTOR_FLAG_HOLD_POSITION);
    card->m_DeckCardMarker = 0;
    card->m_DealMark = 0;
    card->SetTapState(held ? TAP_OFF_TABLE : TAP_READY);
    card->SetPlayedMark(held ? 0 : 1);
    return card;
}

// A card dealt onto the table at the depth its first frame would give it.
inline CardActor* DealCardOnTable(int id, int owner)
{
    CardActor* const card = DealCard(id, owner, false);
    if (card != nullptr)
        card->m_Position.z = CARD_START_DEPTH;
    return card;
}

// The first card of the owner's deck that passes the test (the deck's cards are the ones whose faces are loaded),
// dealt into the hand or onto the table at the depth the lesson's own cards are drawn at.
inline CardActor* DealFromDeck(int owner, bool held, const std::function<bool(const CARD&)>& wanted)
{
    const PlayerState& record = *GetPlayerState(owner);
    for (int i = 0; i < record.m_LibraryCount; ++i) {
        const int id = record.m_Library[static_cast<std::size_t>(i)];
        if (!wanted(g_CardDefs[static_cast<std::size_t>(id)]))
            continue;
        CardActor* const card = DealCard(id, owner, held);
        if (card != nullptr)
            card->m_Position.z = CARD_START_DEPTH;
        return card;
    }
    return nullptr;
}

// Untapped basic lands on the owner's side, one for each symbol of the card's cost.
inline std::vector<CardActor*> DealLandsToPay(const CardActor& card, int owner = PLAYER_HUMAN)
{
    constexpr int LAND_OF_COUNTER[6] = {CD_FOREST1, CD_MOUNTAIN1, CD_FOREST1, CD_ISLAND1, CD_SWAMP1, CD_PLAINS1};
    const ManaCost& cost = card.GetCost();
    std::vector<CardActor*> lands;
    for (int counter = 0; counter < 6; ++counter)
        for (int i = 0; i < cost.At(counter); ++i)
            lands.push_back(DealCardOnTable(LAND_OF_COUNTER[counter], owner));
    UpdateHumanAvailableMana();
    return lands;
}

} // namespace test
