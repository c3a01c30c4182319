// A whole game played through the rule functions only: the CPU's own choices for player 1 (land, plays and
// payment in both main phases, attackers, blocks that survive or kill by the fight tests) against a fixed policy
// for the learner (a land, casts paid from the pool with colours standing in for generic, attack with everything
// able, block with a creature that survives); combat damage through the stack, mana burn. The tests and the bench
// share it, on synthetic cards or on the compiled card file.
#pragma once

#include "cards/Card.h"
#include "cards/CardActor.h"
#include "cards/CardIds.h"
#include "cards/GameLog.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/TurnFlags.h"
#include "platform/Platform.h"
#include "rules/BoardQueries.h"
#include "rules/CombatDamage.h"
#include "rules/CpuAttack.h"
#include "rules/CpuPayment.h"
#include "rules/CpuPlayChoice.h"
#include "rules/Decks.h"
#include "rules/GameGlobals.h"
#include "rules/ManaPool.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace rulesgame {

// Play stops after this many turns in all, counting both players' turns, so each side gets at most
// 200; a game still running then is recorded as a fault.
constexpr int TURN_LIMIT = 400;

// Synthetic definitions for every identifier: ids 1-20 are the basic lands, every other id a creature whose
// colour, cost and strength follow from the id, some with flying, trample or first strike.
inline void DefineSyntheticCards()
{
    // Id 0 is left as it was. Each definition is reset to a default CARD first, so no field
    // survives from an earlier set of definitions.
    for (int id = 1; id < CD_NUMBER_OF_CARD_DEFS; ++id) {
        CARD& card = g_CardDefs[id];
        card = CARD();
        card.m_Id = id;
        // The short name is 'C' plus the id's last digit, e.g. id 23 gives "C3", so short names
        // repeat every ten ids.
        card.m_IdName[0] = u'C';
        card.m_IdName[1] = static_cast<char16_t>(u'0' + id % 10);
        card.m_Name[0] = u'N';
        if (id <= 20) {
            // Mountain 1-4, Island 5-8, Plains 9-12, Forest 13-16, Swamp 17-20.
            constexpr int COUNTER[5] = {1, 3, 5, 2, 4};
            // One counter serves as both the land's cost and the mana its tap ability makes. For
            // example, id 6 gives (6 - 1) / 4 = 1, which picks counter 3.
            ManaCost colour;
            colour.At(COUNTER[(id - 1) / 4]) = 1;
            card.m_CardType = CT_LAND;
            card.m_Cost = colour;
            card.m_Ability.costType = COSTTYPE_TAP;
            card.m_Ability.effect.effectType = EFFECT_PRODUCEMANA;
            card.m_Ability.effect.manaProduced = colour;
            continue;
        }
        card.m_CardType = CT_CREATURE;
        // Worked for id 23: generic 23 % 3 = 2, colour counter 1 + 3 = 4, power 1 + 3 = 4,
        // toughness 1 + (5 % 4) = 2, and no keyword. Id 21 has 21 % 7 == 0 and so flies. The
        // colour counter is always 1-5, never the generic one, and power and toughness are always
        // 1-4.
        card.m_Cost.generic = id % 3;
        card.m_Cost.At(1 + id % 5) = 1;
        card.m_Stats.power = 1 + id % 4;
        card.m_Stats.toughness = 1 + (id / 4) % 4;
        card.m_Stats.flying = id % 7 == 0;
        card.m_Stats.trample = id % 11 == 0;
        card.m_Stats.firstStrike = id % 13 == 0;
    }
}

// Every card in exactly one place, 40 per owner, pools never negative, tap states 0-3, blocker links symmetric,
// the stack within its capacity.
inline void CheckTable(const char* where, std::vector<std::string>& faults)
{
    // Each owner's count starts with the library cards not yet drawn. Every valid card actor then
    // adds one, and the total must come to DECK_SIZE.
    int places[2] = {0, 0};
    for (int player = 0; player < 2; ++player) {
        const PlayerState& record = *GetPlayerState(player);
        places[player] += record.m_LibraryCount - record.m_NextDrawIndex;
        const ManaCost& pool = record.m_ManaPool;
        // All six pool counters are checked, the generic one at 0 included.
        for (int i = 0; i < 6; ++i)
            if (pool.At(i) < 0)
                faults.push_back(std::string(where) + ": negative pool counter");
    }
    // For each actor, found counts how many zone tests hold: hand-from-library, hand, table,
    // stack, the two exit moves. Exactly one must hold.
    for (const CardActor* const card : GetCardActors()) {
        const int owner = card->GetOwner();
        // The card back the physical lesson shows for a draw that was not due is a prop, no card of a deck.
        if ((owner != 0 && owner != 1) || card->GetId() == CD_INVALID)
            continue;
        int found = 0;
        if (card->IsHeld() && card->IsInLibrary())
            ++found;  // a dealt card not yet in hand counts with the library
        if (card->IsHeld() && !card->IsInLibrary() && card->IsNotLeaving())
            ++found;
        // A card counts as on the table when it is not held, not leaving, not on the stack, and
        // its tap state is not off-table.
        if (!card->IsHeld() && card->IsNotLeaving() && !card->IsOnStack() && card->GetTapState() != TAP_OFF_TABLE)
            ++found;
        if (card->IsOnStack() && card->IsNotLeaving() && !card->IsHeld() && card->GetTapState() == TAP_OFF_TABLE)
            ++found;
        if (card->IsExitMoveBackward())
            ++found;
        // A card moving forward out of play counts only when its owner's graveyard lists it
        // exactly once. A missing entry or a duplicate shows up as a wrong place count.
        if (card->IsExitMoveForward()) {
            const PlayerState& record = *GetPlayerState(owner);
            int listed = 0;
            for (int i = 0; i < record.m_GraveyardCount; ++i)
                listed += record.m_Graveyard[static_cast<std::size_t>(i)] == card;
            if (listed == 1)
                ++found;
        }
        if (found != 1)
            faults.push_back(std::string(where) + ": card " + std::to_string(card->GetId()) + " in " +
                             std::to_string(found) + " places");
        // The card counts toward its owner's total even when its place count was wrong. A fault in
        // one place therefore does not also raise a deck-size fault.
        ++places[owner];
        if (card->GetTapState() < 0 || card->GetTapState() > 3)
            faults.push_back(std::string(where) + ": tap state out of range");
        // Every filled blocker slot must name a card whose blocked attacker is this card. The next
        // check requires the reverse link.
        for (int slot = 0; slot < CARD_SLOT_COUNT; ++slot) {
            if (const CardActor* const blocker = card->GetBlocker(slot); blocker != nullptr &&
                                                                         blocker->GetBlockedAttacker() != card)
                faults.push_back(std::string(where) + ": one-sided block link");
        }
        if (const CardActor* const attacker = card->GetBlockedAttacker()) {
            bool listed = false;
            for (int slot = 0; slot < CARD_SLOT_COUNT; ++slot)
                listed = listed || attacker->GetBlocker(slot) == card;
            if (!listed)
                faults.push_back(std::string(where) + ": one-sided blocked-attacker link");
        }
    }
    // A dealt card still marked as in the library has its actor already: the library's range starts after it.
    for (int player = 0; player < 2; ++player) {
        if (places[player] != DECK_SIZE)
            faults.push_back(std::string(where) + ": player " + std::to_string(player) + " has " +
                             std::to_string(places[player]) + " cards");
    }
    const int count = GetSpellStack().GetCount();
    if (count < 0 || count > STACK_CAPACITY)
        faults.push_back(std::string(where) + ": stack count out of range");
}

// Seconds summed over all turns of every game that shares this record. The timed steps nest: cpu
// time also lies inside land, cast and combat. Check runs inside ResolveStack, so checks time
// overlaps cast and combat as well.
struct Timings {
    double untap = 0, draw = 0, land = 0, cast = 0, combat = 0, burn = 0, checks = 0;
    // The part of the above the CPU spends choosing (land, plays, attackers, blocks).
    double cpu = 0;
};

class Game {
public:
    // One line per action in the form "<turn> H|C <what> [card id]", plus the game-log lines
    // copied from human casts.
    std::vector<std::string> journal;
    // Messages from CheckTable at each checkpoint and from the game's own end-of-stack,
    // end-of-combat and end-of-game tests.
    std::vector<std::string> faults;
    // Counts both players' turns and prefixes every journal line.
    int turns = 0;
    bool humanLost = false;
    bool cpuLost = false;
    // When null, Timed still runs each step and Check still checks; they just record no time.
    Timings* timings = nullptr;

    // The order matters. Global state and actors are cleared before the two player actors spawn.
    // The stack is reset before the decks are built. Mode and seed are set first so that setup
    // sees them. With colourA 1 and colourB 3, the three derived colours are 3, 0 and 0.
    void Play(int mode, std::uint32_t seed, int colourA, int colourB)
    {
        s_GameMode = mode;
        plat::SeedRand(seed);
        DestroyAllActors();
        PurgeRemovedActors();
        ResetRulesState();
        ResetPhysicalTurnState();
        SpawnActor(u"player", 0, nullptr, 0, 0, 0, 0, 0, 0);
        SpawnActor(u"cpuplayer", 0, nullptr, 0, 0, 0, 0, 0, 0);
        SpellStack& stack = GetSpellStack();
        stack.Reset(mode > 2 ? 0 : 1);
        SetChosenColours(colourA, colourB, (colourA + 2) % 5, (colourB + 2) % 5, (colourA + 4) % 5);
        SetupDecks();
        SetupCpuDeck();
        // The human's dealt cards go to the hand; the CPU draws its seven in the physical lesson.
        for (int i = 0; i < LIBRARY_ACTOR_CAPACITY; ++i) {
            if (CardActor* const card = GetLibraryActor(i)) {
                card->SetInLibrary(false);
                card->m_DealMark = 0;
            }
        }
        if (!IsOnlineLesson()) {
            for (int i = 0; i < 7; ++i)
                Draw(PLAYER_CPU);
        }
        Check("set-up");
        // Even turns pass 0 and odd turns pass 1, so player 0 moves first. The loop stops as soon
        // as either player has lost.
        for (turns = 0; turns < TURN_LIMIT && !Over(); ++turns)
            Turn(turns % 2);
        if (!Over())
            faults.push_back("the game did not end");
        // The results are read before the actors are destroyed. s_GameMode goes back to 0 so later
        // tests start in no mode.
        humanLost = GetPlayerState(PLAYER_HUMAN)->HasLost();
        cpuLost = GetPlayerState(PLAYER_CPU)->HasLost();
        DestroyAllActors();
        PurgeRemovedActors();
        s_GameMode = 0;
    }

private:
    using Clock = std::chrono::steady_clock;

    static bool Over()
    {
        return GetPlayerState(PLAYER_HUMAN)->HasLost() || GetPlayerState(PLAYER_CPU)->HasLost();
    }

    // Player 0 is written as H and any other player as C. For example, turn 12 of the CPU playing
    // land 7 gives "12 C land 7".
    void Log(int player, const char* what, const CardActor* card = nullptr)
    {
        std::string line = std::to_string(turns) + (player == 0 ? " H " : " C ") + what;
        if (card != nullptr)
            line += " " + std::to_string(card->GetId());
        journal.push_back(line);
    }

    // The step always runs. Its elapsed time goes to the Timings member chosen by the member
    // pointer, and nested calls add to each enclosing member too.
    template <class Step>
    void Timed(double Timings::*part, Step step)
    {
        const auto start = Clock::now();
        step();
        if (timings != nullptr)
            timings->*part += std::chrono::duration<double>(Clock::now() - start).count();
    }

    void Draw(int player)
    {
        PlayerState& record = *GetPlayerState(player);
        // An empty library draws nothing. It only sets the drew-from-empty flag and logs "decked",
        // and the caller then tests Over.
        if (record.m_NextDrawIndex >= record.m_LibraryCount) {
            record.SetDrewFromEmptyLibrary(true);
            Log(player, "decked");
            return;
        }
        // The draw index advances before the actor is made, so a library entry that yields no
        // actor is passed over and not retried.
        CardActor* const card = CreateCardActor(record.m_Library[static_cast<std::size_t>(record.m_NextDrawIndex++)], player);
        if (card == nullptr)
            return;
        card->SetInLibrary(false);
        card->SetHeld(true);
        Log(player, "draws", card);
    }

    // Taps the player's ready lands for the cost into the pool and pays it; false (nothing tapped) when short.
    bool PayWithLands(int player, const ManaCost& cost)
    {
        // Available mana is refreshed first. The CPU also counts what already sits in its pool,
        // while the human counts only untapped lands.
        if (player == PLAYER_HUMAN)
            UpdateHumanAvailableMana();
        else
            UpdateCpuAvailableMana();
        ManaCost available = GetAvailableMana(player);
        if (player == PLAYER_CPU)
            available.Add(GetPlayerState(player)->m_ManaPool);
        ManaCost owed = cost;
        // Each coloured counter 1-5 is checked first, and generic must then fit what is left. For
        // example, 2 generic plus one of counter 1, against two of counter 1 and one of counter 3,
        // leaves 2 after the coloured part, which is enough.
        for (int i = 1; i < 6; ++i) {
            if (available.At(i) < owed.At(i))
                return false;
            available.At(i) -= owed.At(i);
        }
        if (available.Total() < owed.generic)
            return false;
        // Coloured first, then whatever is left for generic; newest land first.
        std::vector<CardActor*> cards = GetCardActors();
        // In the first pass a land is tapped only if it makes a colour still owed that the pool
        // does not yet cover. The second pass taps any ready land while the pool total stays below
        // the cost total.
        for (const bool generic : {false, true}) {
            for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
                CardActor* const land = *it;
                if (land->GetOwner() != player || !land->IsLand() || !land->CanAct() || land->GetTapState() != TAP_READY)
                    continue;
                const ManaCost& production = GetManaProduction(*land);
                ManaCost& pool = GetPlayerState(player)->m_ManaPool;
                const bool wanted = generic ? pool.Total() < cost.Total()
                                            : KeepCoveredColours(production, owed).HasColour() &&
                                                  !IsCostCoveredBy(KeepCoveredColours(owed, production), pool);
                if (!wanted)
                    continue;
                land->SetTapState(TAP_TAPPED);
                AddToPlayerPool(production, player);
            }
        }
        // Generic is paid with whatever the pool holds, in the order generic, white, blue, black, red, green, as
        // the learner's payment takes it.
        ManaCost payment = cost;
        payment.generic = 0;
        ManaCost rest = GetPlayerState(player)->m_ManaPool;
        rest.Add(payment.Negated());
        // Each round takes one mana from the first non-empty counter in the listed order. The loop
        // stops early when rest is empty, so the payment can then fall short of the cost.
        for (int owed = cost.generic; owed > 0;) {
            int taken = 0;
            for (const int counter : {0, 5, 3, 4, 1, 2}) {
                if (rest.At(counter) > 0) {
                    --rest.At(counter);
                    ++payment.At(counter);
                    taken = 1;
                    break;
                }
            }
            if (taken == 0)
                break;
            owed -= taken;
        }
        // The pool is actually spent only here; the result of this call is the method's result.
        return PayFromPlayerPool(payment, player);
    }

    void ResolveStack()
    {
        SpellStack& stack = GetSpellStack();
        // Each round forces the resolve state and resolves. A paused prompt is ended at once, so
        // no choice is made. Cards marked as leaving go to the graveyard before the table is
        // checked. The 100-round guard stops a stack that never empties.
        for (int guard = 0; stack.GetCount() != 0 && guard < 100; ++guard) {
            stack.m_State = STACK_RESOLVE;
            stack.Resolve();
            if (stack.IsPaused())
                stack.EndResolution();
            PutLeavingCardsIntoGraveyard();
            Check("stack");
        }
        if (stack.GetCount() != 0)
            faults.push_back("the stack did not empty");
    }

    // A turn runs in this order: untap, draw, land, first main phase, mana burn, combat, the CPU's
    // second main phase, mana burn, then a final check.
    void Turn(int p)
    {
        HandTurnTo(p);
        Log(p, "turn");
        Timed(&Timings::untap, [&] {
            if (p == PLAYER_HUMAN)
                UntapHumanCards();
            else
                UntapCpuCards();
            // After sick non-lands are readied, any of the player's cards still new, lands
            // included, become ready.
            ReadySickNonLands(p);
            for (CardActor* const card : GetCardActors())
                if (card->GetOwner() == p && card->GetTapState() == TAP_NEW)
                    card->SetTapState(TAP_READY);
        });
        Timed(&Timings::draw, [&] { Draw(p); });
        // The draw is the point where a player decks out, so the turn ends there once the game is
        // over.
        if (Over())
            return;
        Timed(&Timings::land, [&] {
            if (p == PLAYER_CPU) {
                CardActor* land = nullptr;
                Timed(&Timings::cpu, [&] { land = CpuChooseLandToPlay(); });
                if (land != nullptr) {
                    land->SetHeld(false);
                    land->SetTapState(TAP_READY);
                    land->SetPlayedMark(1);
                    Log(p, "land", land);
                }
                return;
            }
            // The learner plays at most one land a turn: the first held land, not in the library,
            // in actor order.
            for (CardActor* const card : GetCardActors()) {
                if (card->GetOwner() == p && card->IsHeld() && !card->IsInLibrary() && card->IsLand()) {
                    card->SetHeld(false);
                    card->SetTapState(TAP_READY);
                    card->SetPlayedMark(1);
                    Log(p, "land", card);
                    break;
                }
            }
        });
        // The flag is false for the first main phase and set true once combat is done.
        s_PastCombat = false;
        Timed(&Timings::cast, [&] {
            if (p == PLAYER_CPU) {
                CpuMainPhase();
                return;
            }
            // Every affordable non-land card in hand is cast in actor order, and each one resolves
            // fully before the next is paid.
            for (CardActor* const card : GetCardActors()) {
                if (card->GetOwner() != p || !card->IsHeld() || card->IsInLibrary() || card->IsLand() ||
                    !card->IsNotLeaving())
                    continue;
                if (!PayWithLands(p, card->GetCost()))
                    continue;
                Log(p, "casts", card);
                // A journal line is copied only when the cast wrote a game-log line. It is the
                // last of at most four visible lines, with each UTF-16 unit narrowed to a char.
                const int logged = GameLog::GetCount();
                GetSpellStack().CastSpell(card, nullptr, nullptr, true, false);
                if (GameLog::GetCount() != logged) {
                    // The line without its clock prefix.
                    const std::u16string_view line = GameLog::GetVisibleLine(std::min(GameLog::GetCount(), 4) - 1);
                    const std::u16string_view text = line.size() >= 10 ? line.substr(10) : line;
                    journal.push_back(std::string(text.begin(), text.end()));
                }
                ResolveStack();
            }
            // Whatever is left in the pool burns at the end of the phase (only the human's).
        });
        Timed(&Timings::burn, [&] {
            // After the first main phase the human's leftover pool burns, while the CPU's pool is
            // emptied without burn.
            ApplyManaBurn(PLAYER_HUMAN);
            GetPlayerState(PLAYER_CPU)->m_ManaPool.Clear();
        });
        Timed(&Timings::combat, [&] { Combat(p); });
        s_PastCombat = true;
        // Only the CPU gets a second main phase, and only if combat left the game running.
        if (p == PLAYER_CPU && !Over())
            Timed(&Timings::cast, [&] { CpuMainPhase(); });
        Timed(&Timings::burn, [&] { ApplyManaBurn(PLAYER_HUMAN); });
        Check("turn end");
    }

    // The CPU plays what it chooses, paying by tapping its sources, until it chooses nothing.
    void CpuMainPhase()
    {
        // At most 40 plays per phase. The payment is made inside the cpu timing, right after the
        // choice. For an X spell the paid generic is added to the printed cost first.
        for (int guard = 0; guard < 40 && !Over(); ++guard) {
            CardActor* card = nullptr;
            CardActor* targetCard = nullptr;
            Actor* targetPlayer = nullptr;
            bool none = true;
            Timed(&Timings::cpu, [&] {
                none = CpuChoosePlay(CollectCpuPlayableCards(), card, targetCard, targetPlayer);
                if (!none && card != nullptr) {
                    ManaCost cost = card->GetCost();
                    if (card->IsXSpell())
                        cost.generic += card->GetPaidMana().generic;
                    PayCpuCost(cost);
                }
            });
            if (none || card == nullptr)
                return;
            Log(PLAYER_CPU, "casts", card);
            GetSpellStack().CastSpell(card, targetCard, targetPlayer, true, false);
            ResolveStack();
        }
    }

    // The CPU blocks where its creature survives or kills the attacker and survives.
    CardActor* CpuBlocker(const CardActor* attacker)
    {
        // The first CPU creature in actor order that fits is chosen. A creature already blocking
        // is skipped, so each one blocks at most one attacker.
        for (CardActor* const blocker : GetCardActors()) {
            if (blocker->GetOwner() == PLAYER_CPU && blocker->GetBlockedAttacker() == nullptr &&
                CanBlockWith(blocker, GetCombatFlags(attacker)) &&
                (SecondKillsFirstAndSurvives(attacker, blocker) || SecondSurvivesFirst(attacker, blocker)))
                return blocker;
        }
        return nullptr;
    }

    void Combat(int p)
    {
        if (p == PLAYER_CPU) {
            // The CPU's attackers are set by CpuDeclareAttackers, and the card marks are read
            // afterwards only to log them.
            Timed(&Timings::cpu, [] { CpuDeclareAttackers(); });
            for (CardActor* const card : GetCardActors())
                if (card->GetOwner() == p && card->IsAttacking())
                    Log(p, "attacks", card);
        }
        for (CardActor* const card : GetCardActors()) {
            // The learner attacks with every creature that is able to. Each is tapped unless its
            // stats say it attacks without tapping.
            if (p == PLAYER_HUMAN && card->GetOwner() == p && IsAbleToAttack(card)) {
                card->SetAttacking(true);
                if (!card->GetStats().noTapAttack)
                    card->SetTapState(TAP_TAPPED);
                Log(p, "attacks", card);
            }
        }
        if (CountAttackingCreatures(p) == 0)
            return;
        for (CardActor* const attacker : GetCardActors()) {
            if (attacker->GetOwner() != p || !attacker->IsAttacking())
                continue;
            if (p == PLAYER_HUMAN) {
                CardActor* blocker = nullptr;
                Timed(&Timings::cpu, [&] { blocker = CpuBlocker(attacker); });
                if (blocker != nullptr) {
                    AssignBlocker(attacker, blocker);
                    Log(1 - p, "blocks", blocker);
                }
                continue;
            }
            // The learner blocks each attacker with its first free creature that can block it and
            // whose toughness exceeds the attacker's power. A 3-power attacker needs a toughness
            // of 4 or more.
            for (CardActor* const blocker : GetCardActors()) {
                if (blocker->GetOwner() == 1 - p && blocker->GetBlockedAttacker() == nullptr &&
                    CanBlockWith(blocker, GetCombatFlags(attacker)) &&
                    blocker->GetStats().toughness > attacker->GetStats().power) {
                    AssignBlocker(attacker, blocker);
                    Log(1 - p, "blocks", blocker);
                    break;
                }
            }
        }
        Check("blocks");
        SpellStack& stack = GetSpellStack();
        // The first-strike damage is assigned and resolved before the regular damage, and only
        // when some creature in combat has first strike.
        if (AnyFirstStrikeInCombat()) {
            AssignCombatDamage(p, true);
            stack.PushCombatDamage(p, 2);
            ResolveStack();
        }
        AssignCombatDamage(p, false);
        stack.PushCombatDamage(p, 1);
        ResolveStack();
        // A game that ended in the first-strike step resets the stack before the regular damage.
        if (Over())
            return;
        // Once the damage has resolved, no card may keep blockers, a blocked attacker or an
        // attacking mark.
        for (const CardActor* const card : GetCardActors()) {
            if (card->CountBlockers() != 0 || card->GetBlockedAttacker() != nullptr || card->IsAttacking())
                faults.push_back("combat marks left after combat: card " + std::to_string(card->GetId()) + " blockers " +
                                 std::to_string(card->CountBlockers()) + " attacking " +
                                 std::to_string(card->IsAttacking()) + " stack " + std::to_string(stack.GetCount()));
        }
    }

    void Check(const char* where)
    {
        // The fault count before the call shows whether this check added any fault, and a new
        // fault is journalled as "fault" under player 0.
        const std::size_t faultsBefore = faults.size();
        const auto start = Clock::now();
        CheckTable(where, faults);
        if (faults.size() != faultsBefore)
            Log(0, "fault");
        if (timings != nullptr)
            timings->checks += std::chrono::duration<double>(Clock::now() - start).count();
    }
};

// The journal: actions and game-log lines, one per line.
inline std::string Journal(const Game& game)
{
    // Each line ends with a newline, so an empty journal gives an empty string.
    std::string text;
    for (const std::string& line : game.journal)
        text += line + "\n";
    return text;
}

} // namespace rulesgame
