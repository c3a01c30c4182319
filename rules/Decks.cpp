/*
 * Builds both players' decks from the colours kept in the game block, shuffles them into the
 * player libraries and creates card actors for the opening cards. SetupDecks and SetupCpuDeck are
 * the entry points. The online lesson joins preset rows and reshuffles until NeedsRedeal passes,
 * while the physical lesson builds from colour pools plus random basic lands. The human deck must
 * be set up first: mode 3 arranges the forced human hand during its shuffle, and the advanced CPU
 * build reads the bonus card the human build chose. The deck lists, forced hand and flags persist
 * between calls until ResetDeckState.
 */
#include "rules/Decks.h"

#include "cards/Card.h"
#include "cards/CardActor.h"
#include "cards/CardIds.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "gamestate/GameBlock.h"
#include "gamestate/Intro.h"
#include "platform/Platform.h"
#include "rules/BoardQueries.h"
#include "rules/PlayerState.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// One run of a preset row: a card id and how many copies of it Expand writes in a row.
struct Run {
    int id;
    int count;
};
using Row = std::vector<int>;

// Flattens the runs into one list of ids in the order given, with each run's copies next to each
// other.
Row Expand(std::initializer_list<Run> runs)
{
    Row row;
    for (const Run& run : runs)
        row.insert(row.end(), static_cast<std::size_t>(run.count), run.id);
    return row;
}

// Card id that replaces the first opening card of that player when not 0. It is set through
// SetForcedFirstCard and read by CreateLibraryActors and DealCpuOpeningHand.
int s_ForcedFirst[2] = {0, 0};

// The colours live once, in the words the colour page fills (two for the learner, then the three others); a slot
// not chosen, as in a game started without the colour page, takes white, blue, black, red and green in order.
int ChosenColour(std::size_t slot)
{
    const int colour = GetGameBlock().menuWords[slot];
    return colour >= 0 && colour <= COLOUR_GREEN ? colour : static_cast<int>(slot);
}

// Human colours sit in slots 0 and 1, the CPU's three colours in slots 2 to 4.
int HumanColour(int index)
{
    return ChosenColour(static_cast<std::size_t>(index));
}

int CpuColour(int index)
{
    return ChosenColour(static_cast<std::size_t>(index) + 2);
}
// Each player's deck list, filled by the build functions and copied into the library by
// ShuffleLibrary.
DeckList s_Decks[2] = {};
// The seven cards SetupOpeningHandMode3 chooses. In mode 3, ShuffleLibrary moves them to the top
// of the human library unless s_Redeal is set.
std::array<int, 7> s_ForcedHand{};
// Set through SetRedealFlag. While true, the forced mode 3 hand is not arranged.
bool s_Redeal = false;
// While 0 in mode 1, ShuffleLibrary copies each deck in its built order instead of shuffling it.
int s_HumanTurns = 0;
// The card BuildHumanDeckAdvanced added to the human pool. BuildCpuDeckAdvanced reads it to pick
// its key card and gives the CPU the other card of the pair.
int s_HumanBonusCard = 0;

int Rand()
{
    return plat::Rand();
}

// The first basic land identifier of a colour.
int FirstLand(int colour)
{
    // Each colour's basic lands are four consecutive ids starting here. colour must be 0 to 4, the
    // colour order used throughout this file.
    constexpr int LANDS[5] = {CD_PLAINS1, CD_ISLAND1, CD_SWAMP1, CD_MOUNTAIN1, CD_FOREST1};
    return LANDS[colour];
}

int RandomLand(int colour)
{
    // Rand() & 3 picks one of the colour's four land ids.
    return FirstLand(colour) + (Rand() & 3);
}

bool HasColour(const int* colours, int n, int colour)
{
    return std::find(colours, colours + n, colour) != colours + n;
}

const CARD* Definition(int id)
{
    // Id 0 and ids outside the definition table give null, so 0 can mark an empty deck slot.
    return id > 0 && id < CD_NUMBER_OF_CARD_DEFS ? &g_CardDefs[id] : nullptr;
}

// Fills the deck in random order from the cards (all of them, up to 40).
void FillRandom(DeckList& deck, std::vector<int> cards, int from = 0)
{
    // cards is taken by value, so each call draws from its own copy without replacement; this lets
    // BuildCpuDeckBasic redeal from the full pool on every try. Positions after the copy runs out
    // keep their old contents.
    for (int i = from; i < DECK_SIZE && !cards.empty(); ++i) {
        const int k = Rand() % static_cast<int>(cards.size());
        deck[static_cast<std::size_t>(i)] = cards[static_cast<std::size_t>(k)];
        cards.erase(cards.begin() + k);
    }
}

bool TakeFirst(std::vector<int>& cards, int id)
{
    const auto found = std::find(cards.begin(), cards.end(), id);
    if (found == cards.end())
        return false;
    cards.erase(found);
    return true;
}

// Removes the first card for which test(card, arg) holds and hands it back through out. out is
// untouched when no card matches.
bool TakeFirstWhere(std::vector<int>& cards, int& out, bool (*test)(int, int), int arg)
{
    for (auto it = cards.begin(); it != cards.end(); ++it) {
        if (test(*it, arg)) {
            out = *it;
            cards.erase(it);
            return true;
        }
    }
    return false;
}

bool IsBasicLandOf(int id, int colour)
{
    // Matches the four consecutive basic land ids of the colour.
    return id >= FirstLand(colour) && id < FirstLand(colour) + 4;
}

// ---- Preset rows of the online lesson ------------------------------------------------------------------------

Row HumanRow(int mode, int colour)
{
    // Mode 3 has its own rows; every other mode shares the rows below. Each human row holds 20
    // cards, the length BuildDeckFromRows reads for two rows.
    if (mode == 3) {
        switch (colour) {
        case COLOUR_WHITE:
            return Expand({{CD_TORUMMAR, 3}, {CD_WENUNMEL, 2}, {CD_SELOLBER, 4}, {CD_NESURGAST, 1}, {CD_WENORTH, 2},
                           {CD_PLAINS1, 2}, {CD_PLAINS2, 2}, {CD_PLAINS3, 2}, {CD_PLAINS4, 2}});
        case COLOUR_BLUE:
            return Expand({{CD_JORISMAR, 2}, {CD_CASUNSK, 1}, {CD_ESKILGAST, 2}, {CD_TAVEVVIN, 3}, {CD_FENORTON, 2},
                           {CD_ESKARMAR, 2}, {CD_ISLAND1, 2}, {CD_ISLAND2, 2}, {CD_ISLAND3, 2}, {CD_ISLAND4, 2}});
        case COLOUR_BLACK:
            return Expand({{CD_NODOTRIC, 2}, {CD_BRAISWYN, 2}, {CD_CASINDRE, 1}, {CD_MAVOLNEL, 3}, {CD_NODOTRIC, 1},
                           {CD_FALARSAR, 3}, {CD_SWAMP1, 2}, {CD_SWAMP2, 2}, {CD_SWAMP3, 2}, {CD_SWAMP4, 2}});
        case COLOUR_RED:
            return Expand({{CD_ISTUMRIC, 1}, {CD_SAVOTNEL, 1}, {CD_KAVANRIK, 2}, {CD_ISTUMRIC, 2}, {CD_CELARNEL, 2},
                           {CD_VORENTON, 1}, {CD_SAVOTNEL, 3}, {CD_MOUNTAIN4, 1}, {CD_MOUNTAIN2, 3},
                           {CD_MOUNTAIN3, 2}, {CD_MOUNTAIN4, 2}});
        default:
            return Expand({{CD_KAVORVIN, 3}, {CD_NODUNNEL, 1}, {CD_LORORMEL, 1}, {CD_SAVENTH, 1}, {CD_ROSOTSK, 3},
                           {CD_PRAUNRIK, 3}, {CD_FOREST1, 2}, {CD_FOREST2, 2}, {CD_FOREST3, 2}, {CD_FOREST4, 2}});
        }
    }
    switch (colour) {
    case COLOUR_WHITE:
        return Expand({{CD_PELINTON, 1}, {CD_ULMILVIN, 1}, {CD_TAVENGAST, 1}, {CD_ZOLEDMAR, 1}, {CD_CELAKBER, 1},
                       {CD_CASUMWYN, 1}, {CD_JAVINRIK, 1}, {CD_DRAARTH, 1}, {CD_FALEVVIN, 1}, {CD_GALURWYN, 1},
                       {CD_CASEVMEL, 1}, {CD_FENANSAR, 1}, {CD_PLAINS1, 2}, {CD_PLAINS2, 2}, {CD_PLAINS3, 2},
                       {CD_PLAINS4, 2}});
    case COLOUR_BLUE:
        return Expand({{CD_GREUMDRE, 1}, {CD_LUMOLDAL, 1}, {CD_JORAKMAR, 1}, {CD_JAVILSAR, 1}, {CD_PRAISRIK, 1},
                       {CD_WENISMEL, 1}, {CD_NESEDRIC, 1}, {CD_NESUNMAR, 1}, {CD_SAVEVNEL, 1}, {CD_HOSURBER, 1},
                       {CD_RALARMEL, 1}, {CD_DRAISNEL, 1}, {CD_ISLAND1, 2}, {CD_ISLAND2, 2}, {CD_ISLAND3, 2},
                       {CD_ISLAND4, 2}});
    case COLOUR_BLACK:
        return Expand({{CD_WENANSK, 1}, {CD_VORUMTON, 1}, {CD_VEKAKDRE, 1}, {CD_BELUNVIN, 1}, {CD_DOVORGAST, 1},
                       {CD_KAVARGAST, 1}, {CD_ESKOTMAR, 1}, {CD_ESKINRIC, 1}, {CD_JORINBER, 1}, {CD_ULMENSAR, 1},
                       {CD_QUELARVIN, 1}, {CD_HOSEDMEL, 1}, {CD_SWAMP1, 2}, {CD_SWAMP2, 2}, {CD_SWAMP3, 2},
                       {CD_SWAMP4, 2}});
    case COLOUR_RED:
        return Expand({{CD_TAVEDRIK, 1}, {CD_VORUNDAL, 1}, {CD_HALILTH, 1}, {CD_BRAUNWYN, 1}, {CD_MERENWYN, 1},
                       {CD_BELURDRE, 1}, {CD_LOREDDRE, 1}, {CD_ZOLOTGAST, 1}, {CD_DRAUMBER, 1}, {CD_QUELAKDAL, 1},
                       {CD_GALUMSK, 1}, {CD_HALENMEL, 1}, {CD_MOUNTAIN2, 1}, {CD_MOUNTAIN4, 1}, {CD_MOUNTAIN2, 2},
                       {CD_MOUNTAIN3, 2}, {CD_MOUNTAIN4, 2}});
    default:
        return Expand({{CD_ORBUNSAR, 1}, {CD_NODURMAR, 1}, {CD_TORURRIK, 1}, {CD_JAVANMAR, 1}, {CD_BRAANDRE, 1},
                       {CD_SELOTRIC, 1}, {CD_YAROLNEL, 1}, {CD_SELOTRIC, 1}, {CD_CELILRIC, 1}, {CD_CASISSK, 1},
                       {CD_ZOLOLRIK, 1}, {CD_GALEDTON, 1}, {CD_FOREST1, 2}, {CD_FOREST2, 2}, {CD_FOREST3, 2},
                       {CD_FOREST4, 2}});
    }
}

Row CpuRow(int mode, int colour)
{
    // CPU rows hold 13 cards in mode 3 and 14 otherwise, the lengths BuildDeckFromRows reads for
    // three rows.
    if (mode == 3) {
        switch (colour) {
        case COLOUR_WHITE:
            return Expand({{CD_TORUMMAR, 1}, {CD_WENUNMEL, 1}, {CD_SELOLBER, 2}, {CD_NESURGAST, 1}, {CD_WENORTH, 2},
                           {CD_PLAINS1, 2}, {CD_PLAINS2, 2}, {CD_PLAINS3, 1}, {CD_PLAINS4, 1}});
        case COLOUR_BLUE:
            return Expand({{CD_JORISMAR, 1}, {CD_CASUNSK, 1}, {CD_ESKILGAST, 1}, {CD_TAVEVVIN, 1}, {CD_FENORTON, 1},
                           {CD_ESKARMAR, 2}, {CD_ISLAND1, 2}, {CD_ISLAND2, 2}, {CD_ISLAND3, 1}, {CD_ISLAND4, 1}});
        case COLOUR_BLACK:
            return Expand({{CD_NODOTRIC, 1}, {CD_BRAISWYN, 1}, {CD_CASINDRE, 1}, {CD_MAVOLNEL, 1}, {CD_FENEVDAL, 1},
                           {CD_FALARSAR, 2}, {CD_SWAMP1, 2}, {CD_SWAMP2, 2}, {CD_SWAMP3, 1}, {CD_SWAMP4, 1}});
        case COLOUR_RED:
            return Expand({{CD_KAVANRIK, 2}, {CD_ISTUMRIC, 1}, {CD_CELARNEL, 1}, {CD_VORENTON, 1}, {CD_SAVOTNEL, 2},
                           {CD_MOUNTAIN2, 1}, {CD_MOUNTAIN4, 1}, {CD_MOUNTAIN2, 2}, {CD_MOUNTAIN3, 1},
                           {CD_MOUNTAIN4, 1}});
        default:
            return Expand({{CD_KAVORVIN, 2}, {CD_LORORMEL, 1}, {CD_SAVENTH, 1}, {CD_ROSOTSK, 1}, {CD_PRAUNRIK, 2},
                           {CD_FOREST1, 2}, {CD_FOREST2, 2}, {CD_FOREST3, 1}, {CD_FOREST4, 1}});
        }
    }
    switch (colour) {
    case COLOUR_WHITE:
        return Expand({{CD_PELINTON, 1}, {CD_ULMILVIN, 1}, {CD_CELAKBER, 1}, {CD_ZOLEDMAR, 1}, {CD_CASUMWYN, 1},
                       {CD_FALEVVIN, 1}, {CD_GALURWYN, 1}, {CD_JAVINRIK, 1}, {CD_PLAINS1, 1}, {CD_PLAINS2, 2},
                       {CD_PLAINS3, 1}, {CD_PLAINS4, 2}});
    case COLOUR_BLUE:
        return Expand({{CD_GREUMDRE, 1}, {CD_LUMOLDAL, 1}, {CD_JORAKMAR, 1}, {CD_WENISMEL, 1}, {CD_NESEDRIC, 1},
                       {CD_NESUNMAR, 1}, {CD_HOSURBER, 1}, {CD_DRAISNEL, 1}, {CD_ISLAND1, 1}, {CD_ISLAND2, 2},
                       {CD_ISLAND3, 1}, {CD_ISLAND4, 2}});
    case COLOUR_BLACK:
        return Expand({{CD_WENANSK, 1}, {CD_VORUMTON, 1}, {CD_VEKAKDRE, 1}, {CD_BELUNVIN, 1}, {CD_KAVARGAST, 1},
                       {CD_ULMENSAR, 1}, {CD_ESKINRIC, 1}, {CD_HOSEDMEL, 1}, {CD_SWAMP1, 1}, {CD_SWAMP2, 2},
                       {CD_SWAMP3, 1}, {CD_SWAMP4, 2}});
    case COLOUR_RED:
        return Expand({{CD_TAVEDRIK, 1}, {CD_VORUNDAL, 1}, {CD_BRAUNWYN, 1}, {CD_MERENWYN, 1}, {CD_BELURDRE, 1},
                       {CD_VORENTON, 1}, {CD_GALUMSK, 1}, {CD_HALENMEL, 1}, {CD_MOUNTAIN3, 1}, {CD_MOUNTAIN2, 2},
                       {CD_MOUNTAIN3, 1}, {CD_MOUNTAIN4, 2}});
    default:
        return Expand({{CD_ORBUNSAR, 1}, {CD_NODURMAR, 1}, {CD_TORURRIK, 1}, {CD_JAVANMAR, 1}, {CD_SELOTRIC, 1},
                       {CD_YAROLNEL, 1}, {CD_ZOLOLRIK, 1}, {CD_GALEDTON, 1}, {CD_FOREST1, 1}, {CD_FOREST2, 2},
                       {CD_FOREST3, 1}, {CD_FOREST4, 2}});
    }
}

void ShuffleLibrary(int player)
{
    PlayerState& record = *GetPlayerState(player);
    const DeckList& deck = s_Decks[player];
    // The library is refilled with the whole deck, DECK_SIZE cards.
    record.m_LibraryCount = DECK_SIZE;
    // In mode 1, while the human turn counter is 0, both libraries keep the deck's built order.
    // This way the first seven cards arranged by the basic builders are what is dealt.
    if (s_GameMode == 1 && s_HumanTurns == 0) {
        std::copy(deck.begin(), deck.end(), record.m_Library.begin());
    } else {
        bool used[DECK_SIZE] = {};
        // Rejection sampling: each position redraws until it finds a deck index not yet used,
        // which gives a permutation of the deck.
        for (int i = 0; i < DECK_SIZE; ++i) {
            int k = Rand() % DECK_SIZE;
            while (used[k])
                k = Rand() % DECK_SIZE;
            used[k] = true;
            record.m_Library[static_cast<std::size_t>(i)] = deck[static_cast<std::size_t>(k)];
        }
    }
    if (player == PLAYER_HUMAN && s_GameMode == 3 && !s_Redeal) {
        // For each forced card, the first copy at or after position i is swapped into i. Starting
        // at i keeps cards placed earlier from being taken again. A forced card with no copy left
        // leaves position i as shuffled.
        for (int i = 0; i < 7; ++i) {
            for (int j = i; j < DECK_SIZE; ++j) {
                if (record.m_Library[static_cast<std::size_t>(j)] == s_ForcedHand[static_cast<std::size_t>(i)]) {
                    std::swap(record.m_Library[static_cast<std::size_t>(j)], record.m_Library[static_cast<std::size_t>(i)]);
                    break;
                }
            }
        }
    }
}

void ShuffleRest(int player)
{
    PlayerState& record = *GetPlayerState(player);
    // Only the undrawn part is shuffled, from the next draw index up to the library count.
    // Example: next draw 7 and count 40 permute positions 7 to 39.
    const int from = std::clamp(record.m_NextDrawIndex, 0, DECK_SIZE);
    const int count = std::clamp(record.m_LibraryCount, 0, DECK_SIZE) - from;
    if (count <= 0)
        return;
    int scratch[DECK_SIZE];
    std::fill(std::begin(scratch), std::end(scratch), 255);
    for (int i = 0; i < count; ++i) {
        // Rand() & 63 draws a slot from 0 to 63. It is redrawn until the slot lies inside the
        // range and still holds the 255 fill value set above.
        int slot = Rand() & 63;
        while (slot >= count || scratch[slot] != 255)
            slot = Rand() & 63;
        scratch[slot] = record.m_Library[static_cast<std::size_t>(from + i)];
    }
    std::copy(scratch, scratch + count, record.m_Library.begin() + from);
}

bool IsLandId(int id)
{
    const CARD* const card = Definition(id);
    return card != nullptr && card->GetCardType() == CT_LAND;
}

ManaCost LandColour(int id)
{
    // The land's mana counters with the generic part cleared, so two lands compare equal only by
    // colour.
    ManaCost colour = *Definition(id)->GetManaCounters();
    colour.generic = 0;
    return colour;
}

// Lands among library positions [from, to): their count and whether they are of more than one colour.
void CountLands(const PlayerState& record, int from, int to, int& lands, bool& mixed)
{
    lands = 0;
    mixed = false;
    ManaCost reference;
    for (int i = from; i < to; ++i) {
        const int id = record.m_Library[static_cast<std::size_t>(i)];
        if (!IsLandId(id))
            continue;
        // The first land found sets the reference colour; any later land of another colour sets
        // mixed.
        if (lands++ == 0)
            reference = LandColour(id);
        else if (!(LandColour(id) == reference))
            mixed = true;
    }
}

} // namespace

CardActor* SpawnCardActor(int id, int owner)
{
    // The actor is built but not registered; CreateCardActor registers it. A created actor that is
    // not a CardActor is deleted and null is returned.
    Actor* const actor = CreateActor(ACTOR_TYPE_CARD);
    CardActor* const card = AsCardActor(actor);
    if (card == nullptr) {
        delete actor;
        return nullptr;
    }
    // An id without a definition, or whose definition has an empty id name, leaves the card
    // without a definition.
    if (const CARD* const definition = Definition(id); definition != nullptr && definition->GetIdName() != nullptr &&
                                                       definition->GetIdName()[0] != 0)
        card->SetCard(definition);
    card->m_Flags = 2;
    card->m_Flags |= 1u << 13;
    card->m_Flags &= ~(1u << 19);
    card->m_Scale.Set(1.0f, 1.0f, 1.0f);
    card->m_Pivot[0] = 0.5f;
    card->m_Pivot[1] = 0.5f;
    card->m_Behaviour = LookUpBehaviour(u"card");
    card->SetBlocked(false);
    card->m_DeckCardMarker = 0;
    card->SetPlayedMark(0);
    // New cards start held and off the table, with no played or deck marker. CPU cards are also
    // marked as outside the library.
    card->SetTapState(TAP_OFF_TABLE);
    card->m_Held = 1;
    card->SetOwner(owner);
    card->SetExitMove(0);
    card->SetOwnerRecord(GetPlayerState(owner));
    if (owner == PLAYER_CPU)
        card->m_InLibrary = false;
    return card;
}

CardActor* CreateCardActor(int id, int owner)
{
    CardActor* const card = SpawnCardActor(id, owner);
    if (card != nullptr)
        RegisterActor(card);
    return card;
}

void SetChosenColours(int human1, int human2, int cpu1, int cpu2, int cpu3)
{
    std::array<int, 5>& words = GetGameBlock().menuWords;
    // Every value is clamped into white to green, so ChosenColour never falls back to a slot's
    // default after this call.
    words = {human1, human2, cpu1, cpu2, cpu3};
    for (int& colour : words)
        colour = std::clamp(colour, COLOUR_WHITE, COLOUR_GREEN);
}

void SetForcedFirstCard(int player, int id)
{
    // Other player values are ignored, and GetForcedFirstCard returns 0 for them.
    if (player == PLAYER_HUMAN || player == PLAYER_CPU)
        s_ForcedFirst[player] = id;
}

int GetForcedFirstCard(int player)
{
    return player == PLAYER_HUMAN || player == PLAYER_CPU ? s_ForcedFirst[player] : 0;
}

void BuildDeckFromRows(DeckList& deck, const int* row1, const int* row2, const int* row3)
{
    // Two rows give 20 cards each. Three rows give 14 each (42, of which only as many as the deck
    // holds are kept), or in mode 3 13 each plus the third row's 13th card added again: 3 × 13 + 1
    // = 40. Each row must hold at least n ids.
    const int n = row3 == nullptr ? 20 : s_GameMode == 3 ? 13 : 14;
    std::vector<int> joined;
    for (const int* const row : {row1, row2, row3}) {
        if (row != nullptr)
            joined.insert(joined.end(), row, row + n);
    }
    if (row3 != nullptr && n == 13)
        joined.push_back(row3[12]);
    // Deck slots past the joined cards are set to 0.
    for (std::size_t i = 0; i < deck.size(); ++i)
        deck[i] = i < joined.size() ? joined[i] : 0;
}

void SetupOpeningHandMode3(int colour1, int colour2)
{
    constexpr int PICKS[5][3] = {{CD_SELOLBER, CD_WENORTH, CD_PLAINS1},
                                 {CD_ESKILGAST, CD_ESKARMAR, CD_ISLAND1},
                                 {CD_NODOTRIC, CD_FALARSAR, CD_SWAMP1},
                                 {CD_ISTUMRIC, CD_SAVOTNEL, CD_MOUNTAIN2},
                                 {CD_KAVORVIN, CD_PRAUNRIK, CD_FOREST1}};
    // Colours are clamped to 0..4 so they stay inside PICKS.
    colour1 = std::clamp(colour1, 0, 4);
    colour2 = std::clamp(colour2, 0, 4);
    for (int i = 0; i < 3; ++i) {
        s_ForcedHand[static_cast<std::size_t>(i)] = PICKS[colour1][i];
        s_ForcedHand[static_cast<std::size_t>(i + 3)] = PICKS[colour2][i];
    }
    const auto either = [&](int c) { return colour1 == c || colour2 == c; };
    // The seventh card is a land. It is a Forest if either colour is green, else an Island if
    // either is blue, else a Swamp or Plains only when the first colour is black or white, else a
    // Mountain. For example, red then black gives a Mountain.
    int land = CD_MOUNTAIN3;
    if (either(COLOUR_GREEN))
        land = CD_FOREST3;
    else if (either(COLOUR_BLUE))
        land = CD_ISLAND3;
    else if (colour1 == COLOUR_BLACK)
        land = CD_SWAMP3;
    else if (colour1 == COLOUR_WHITE)
        land = CD_PLAINS3;
    s_ForcedHand[6] = land;
    // Each position swaps with a random one, mixing the seven before ShuffleLibrary places them at
    // library positions 0 to 6.
    for (int i = 0; i < 7; ++i)
        std::swap(s_ForcedHand[static_cast<std::size_t>(i)], s_ForcedHand[static_cast<std::size_t>(Rand() % 7)]);
}

const std::array<int, 7>& GetForcedOpeningHand()
{
    return s_ForcedHand;
}

void ShuffleHumanLibrary()
{
    ShuffleLibrary(PLAYER_HUMAN);
}

void ShuffleCpuLibrary()
{
    ShuffleLibrary(PLAYER_CPU);
}

void ShuffleRestOfHumanLibrary()
{
    ShuffleRest(PLAYER_HUMAN);
}

void ShuffleRestOfCpuLibrary()
{
    ShuffleRest(PLAYER_CPU);
}

bool NeedsRedeal(int side)
{
    // A missing player state never asks for a redeal.
    const PlayerState* const record = GetPlayerState(side);
    if (record == nullptr)
        return false;
    int lands = 0;
    bool mixed = false;
    CountLands(*record, 0, 7, lands, mixed);
    // The first seven must hold 2 or 3 lands of more than one colour, and the next four (positions
    // 7 to 10) at least 2 lands, again mixed. For example, Plains, Plains, Island in the hand pass
    // the first check, but three Plains do not.
    if (lands < 2 || !mixed || lands > 3)
        return true;
    CountLands(*record, 7, 11, lands, mixed);
    return lands < 2 || !mixed;
}

void CreateLibraryActors()
{
    // Registered library actors from an earlier deal are removed before the slots are cleared and
    // refilled.
    for (int i = 0; i < LIBRARY_ACTOR_CAPACITY; ++i) {
        if (CardActor* const old = GetLibraryActor(i); old != nullptr && IsActorRegistered(old))
            RemoveActor(old);
    }
    ClearLibraryActors();
    PlayerState& human = *GetPlayerState(PLAYER_HUMAN);
    const int size = std::clamp(s_OpeningHandSize, 0, DECK_SIZE);
    // Actors are made for the first opening-hand-size library positions, from the last one down to
    // position 0. Position 0 takes the forced first card when one is set.
    for (int i = size - 1; i >= 0; --i) {
        const int id = i == 0 && s_ForcedFirst[PLAYER_HUMAN] != 0 ? s_ForcedFirst[PLAYER_HUMAN]
                                                                  : human.m_Library[static_cast<std::size_t>(i)];
        CardActor* const card = CreateCardActor(id, PLAYER_HUMAN);
        if (card == nullptr)
            continue;
        card->m_Held = 1;
        card->m_InLibrary = true;
        card->m_DeckCardMarker = 1;
        card->m_DealMark = 1;
        SetLibraryActor(i, card);
    }
    // Drawing continues after the cards that got actors.
    human.m_NextDrawIndex = size;
}

void DealCpuOpeningHand()
{
    PlayerState& cpu = *GetPlayerState(PLAYER_CPU);
    // The CPU's seven opening cards get actors at once but no library slots, and its draw index
    // moves past them.
    for (int i = 0; i < 7; ++i) {
        const int id = i == 0 && s_ForcedFirst[PLAYER_CPU] != 0 ? s_ForcedFirst[PLAYER_CPU]
                                                                : cpu.m_Library[static_cast<std::size_t>(i)];
        if (CardActor* const card = CreateCardActor(id, PLAYER_CPU)) {
            card->m_Held = 1;
            card->m_InLibrary = false;
            card->SetOwner(PLAYER_CPU);
        }
    }
    cpu.m_NextDrawIndex = 7;
}

int CountDeckMarkedCards()
{
    int count = 0;
    // Counts actors whose deck marker is set; CreateLibraryActors sets it and SpawnCardActor
    // clears it.
    for (const CardActor* const card : GetCardActors()) {
        if (card->m_DeckCardMarker != 0)
            ++count;
    }
    return count;
}

void SetupDecks()
{
    DeckList& deck = s_Decks[PLAYER_HUMAN];
    if (IsOnlineLesson()) {
        // The forced hand must exist before the shuffle below, which moves it to the top of the
        // library.
        if (s_GameMode == 3)
            SetupOpeningHandMode3(HumanColour(0), HumanColour(1));
        const Row row1 = HumanRow(s_GameMode, HumanColour(0));
        const Row row2 = HumanRow(s_GameMode, HumanColour(1));
        BuildDeckFromRows(deck, row1.data(), row2.data(), nullptr);
        // A deal that never passes keeps the last one.
        for (int tries = 0; tries < DEAL_TRIES; ++tries) {
            ShuffleHumanLibrary();
            if (!NeedsRedeal(PLAYER_HUMAN))
                break;
        }
    } else {
        // Mode 1 uses the basic builder and every other mode the advanced one. The library is then
        // shuffled once, with no redeal check.
        if (s_GameMode == 1)
            BuildHumanDeckBasic(deck);
        else
            BuildHumanDeckAdvanced(deck);
        ShuffleHumanLibrary();
    }
    CreateLibraryActors();
}

void SetupCpuDeck()
{
    DeckList& deck = s_Decks[PLAYER_CPU];
    if (IsOnlineLesson()) {
        const Row row1 = CpuRow(s_GameMode, CpuColour(0));
        const Row row2 = CpuRow(s_GameMode, CpuColour(1));
        const Row row3 = CpuRow(s_GameMode, CpuColour(2));
        // Three CPU colours give three rows. Only the online lesson deals the CPU opening hand
        // here.
        BuildDeckFromRows(deck, row1.data(), row2.data(), row3.data());
        for (int tries = 0; tries < DEAL_TRIES; ++tries) {
            ShuffleCpuLibrary();
            if (!NeedsRedeal(PLAYER_CPU))
                break;
        }
        DealCpuOpeningHand();
    } else {
        if (s_GameMode == 1)
            BuildCpuDeckBasic(deck);
        else
            BuildCpuDeckAdvanced(deck);
        ShuffleCpuLibrary();
    }
}

// ---- Physical-lesson builders --------------------------------------------------------------------------------

namespace {

// Physical-lesson pools hold 12 cards per human colour and 7 per CPU colour. So 2 × (12 + 8 lands)
// and 3 × (7 + 6 lands) + 1 extra land both come to 40.
Row BasicCards(int colour, bool human)
{
    if (human) {
        switch (colour) {
        case COLOUR_WHITE:
            return Expand({{CD_WENUNMEL, 3}, {CD_SELOLBER, 3}, {CD_GALURWYN, 3}, {CD_NODUMBER, 3}});
        case COLOUR_BLUE:
            return Expand({{CD_MAVUNTH, 3}, {CD_ROSORWYN, 3}, {CD_JORISMAR, 3}, {CD_PELOTDRE, 3}});
        case COLOUR_BLACK:
            return Expand({{CD_VEKAKDRE, 4}, {CD_MAVOLNEL, 4}, {CD_ESKINRIC, 2}, {CD_VEKINDAL, 2}});
        case COLOUR_RED:
            return Expand({{CD_TAVEVSAR, 4}, {CD_ISTUMRIC, 3}, {CD_ZOLENRIK, 1}, {CD_DRAUMBER, 1}, {CD_GALUMSK, 1},
                           {CD_DOVANRIC, 2}});
        default:
            return Expand({{CD_KAVORVIN, 3}, {CD_DRAAKNEL, 3}, {CD_BRAANDRE, 3}, {CD_ZOLAKSAR, 3}});
        }
    }
    switch (colour) {
    case COLOUR_WHITE:
        return Expand({{CD_WENUNMEL, 1}, {CD_SELOLBER, 2}, {CD_GALURWYN, 2}, {CD_NODUMBER, 2}});
    case COLOUR_BLUE:
        return Expand({{CD_MAVUNTH, 2}, {CD_ROSORWYN, 2}, {CD_JORISMAR, 2}, {CD_PELOTDRE, 1}});
    case COLOUR_BLACK:
        return Expand({{CD_VEKAKDRE, 2}, {CD_MAVOLNEL, 2}, {CD_ESKINRIC, 1}, {CD_VEKINDAL, 2}});
    case COLOUR_RED:
        return Expand({{CD_TAVEVSAR, 2}, {CD_ISTUMRIC, 1}, {CD_ZOLENRIK, 1}, {CD_DRAUMBER, 1}, {CD_ISTUMRIC, 1},
                       {CD_DOVANRIC, 1}});
    default:
        return Expand({{CD_KAVORVIN, 2}, {CD_DRAAKNEL, 2}, {CD_BRAANDRE, 1}, {CD_ZOLAKSAR, 2}});
    }
}

// Advanced pools hold 12 cards per human colour and 8 per CPU colour, joined with 8 and 6 lands
// respectively.
Row AdvancedCards(int colour, bool human)
{
    if (human) {
        switch (colour) {
        case COLOUR_WHITE:
            return Expand({{CD_SELOLBER, 2}, {CD_TAVENGAST, 1}, {CD_HOSUNMEL, 2}, {CD_GREURSK, 3}, {CD_SELEVMAR, 1},
                           {CD_KELOLVIN, 3}});
        case COLOUR_BLUE:
            return Expand({{CD_PRAUMGAST, 2}, {CD_ISTUNBER, 2}, {CD_PRAILGAST, 2}, {CD_LUMOTTON, 1}, {CD_TAVEVVIN, 2},
                           {CD_HOSURBER, 3}});
        case COLOUR_BLACK:
            return Expand({{CD_NODOTRIC, 3}, {CD_VEKAKDRE, 2}, {CD_BELUNVIN, 2}, {CD_MAVOLNEL, 2}, {CD_FALARSAR, 3}});
        case COLOUR_RED:
            return Expand({{CD_TAVEVSAR, 3}, {CD_ISTUMRIC, 3}, {CD_ZOLENRIK, 1}, {CD_NESISMAR, 1}, {CD_SAVOTNEL, 3},
                           {CD_DRAUMBER, 1}});
        default:
            return Expand({{CD_KAVORVIN, 2}, {CD_CELISBER, 4}, {CD_BRAANDRE, 2}, {CD_SAVENTH, 2}, {CD_TOREDBER, 1},
                           {CD_WENARWYN, 1}});
        }
    }
    switch (colour) {
    case COLOUR_WHITE:
        return Expand({{CD_TAVENGAST, 1}, {CD_HOSUNMEL, 2}, {CD_GREURSK, 2}, {CD_SELEVMAR, 1}, {CD_KELOLVIN, 2}});
    case COLOUR_BLUE:
        return Expand({{CD_PRAUMGAST, 1}, {CD_ISTUNBER, 1}, {CD_PRAILGAST, 1}, {CD_LUMOTTON, 1}, {CD_TAVEVVIN, 2},
                       {CD_HOSURBER, 2}});
    case COLOUR_BLACK:
        return Expand({{CD_NODOTRIC, 1}, {CD_VEKAKDRE, 2}, {CD_BELUNVIN, 2}, {CD_MAVOLNEL, 1}, {CD_FALARSAR, 2}});
    case COLOUR_RED:
        return Expand({{CD_TAVEVSAR, 1}, {CD_ISTUMRIC, 2}, {CD_ZOLENRIK, 1}, {CD_NESISMAR, 1}, {CD_SAVOTNEL, 3}});
    default:
        return Expand({{CD_KAVORVIN, 1}, {CD_CELISBER, 3}, {CD_BRAANDRE, 1}, {CD_SAVENTH, 1}, {CD_TOREDBER, 1},
                       {CD_WENARWYN, 1}});
    }
}

void AddLands(Row& cards, int colour, int count)
{
    for (int i = 0; i < count; ++i)
        cards.push_back(RandomLand(colour));
}

} // namespace

void BuildHumanDeckBasic(DeckList& deck)
{
    const int c1 = HumanColour(0);
    const int c2 = HumanColour(1);
    Row cards;
    for (const int colour : {c1, c2}) {
        AddLands(cards, colour, 8);
        const Row own = BasicCards(colour, true);
        cards.insert(cards.end(), own.begin(), own.end());
    }
    // LEAD and FOLLOW are indexed by colour, and each names a card present in that colour's human
    // basic pool, so the takes below find it.
    constexpr int LEAD[5] = {CD_SELOLBER, CD_MAVUNTH, CD_MAVOLNEL, CD_TAVEVSAR, CD_KAVORVIN};
    constexpr int FOLLOW[5] = {CD_GALURWYN, CD_PELOTDRE, CD_ESKINRIC, CD_DOVANRIC, CD_ZOLAKSAR};
    const auto either = [&](int c) { return c1 == c || c2 == c; };
    // The fifth card's land is green if either colour is green, else black, else red, else blue.
    // For example, white and red give a red land.
    const int extraColour = either(COLOUR_GREEN) ? COLOUR_GREEN
                            : either(COLOUR_BLACK) ? COLOUR_BLACK
                            : either(COLOUR_RED)   ? COLOUR_RED
                                                   : COLOUR_BLUE;
    deck.fill(0);
    const auto takeCard = [&](int position, int id) {
        if (TakeFirst(cards, id))
            deck[static_cast<std::size_t>(position)] = id;
    };
    const auto takeLand = [&](int position, int colour) {
        int id = 0;
        if (TakeFirstWhere(cards, id, IsBasicLandOf, colour))
            deck[static_cast<std::size_t>(position)] = id;
    };
    // The fixed first seven are: the first colour's lead card, a land of the second colour, the
    // second colour's follow card, a land of the first colour, the extra land, the second colour's
    // lead and the first colour's follow. A take that finds no card leaves its slot 0.
    takeCard(0, LEAD[c1]);
    takeLand(1, c2);
    takeCard(2, FOLLOW[c2]);
    takeLand(3, c1);
    takeLand(4, extraColour);
    takeCard(5, LEAD[c2]);
    takeCard(6, FOLLOW[c1]);
    // A position the built cards could not fill takes from the rest in order, so no slot stays empty.
    for (int position = 0; position < 7; ++position) {
        if (deck[static_cast<std::size_t>(position)] == 0 && !cards.empty()) {
            deck[static_cast<std::size_t>(position)] = cards.front();
            cards.erase(cards.begin());
        }
    }
    // With all seven placed, the remaining 33 cards fill positions 7 onward in random order.
    FillRandom(deck, cards, 7);
}

void BuildCpuDeckBasic(DeckList& deck)
{
    const int colours[3] = {CpuColour(0), CpuColour(1), CpuColour(2)};
    Row cards;
    for (int i = 0; i < 3; ++i) {
        AddLands(cards, colours[i], 6);
        const Row own = BasicCards(colours[i], false);
        cards.insert(cards.end(), own.begin(), own.end());
    }
    const bool green = HasColour(colours, 3, COLOUR_GREEN);
    const bool white = HasColour(colours, 3, COLOUR_WHITE);
    const bool black = HasColour(colours, 3, COLOUR_BLACK);
    const bool red = HasColour(colours, 3, COLOUR_RED);
    // The fortieth card is a land: green when green is among the colours, else blue when black is
    // not, else black. For example, white, red and blue give a blue land.
    cards.push_back(RandomLand(green ? COLOUR_GREEN : !black ? COLOUR_BLUE : COLOUR_BLACK));
    // Deal until the seven hold 2-4 basic lands, no one-mana creature and the key card after its land.
    for (int tries = 0; tries < DEAL_TRIES; ++tries) {
        // Every try deals from all 40 cards. When no try passes, the last deal stays.
        FillRandom(deck, cards);
        int lands = 0;
        bool cheapCreature = false;
        bool key = false;
        bool plainsSeen = false;
        bool forestSeen = false;
        bool mountainSeen = false;
        for (int i = 0; i < 7; ++i) {
            const int id = deck[static_cast<std::size_t>(i)];
            bool isBasic = false;
            for (int c = 0; c < 5; ++c)
                isBasic = isBasic || IsBasicLandOf(id, c);
            if (isBasic)
                ++lands;
            plainsSeen = plainsSeen || IsBasicLandOf(id, COLOUR_WHITE);
            forestSeen = forestSeen || IsBasicLandOf(id, COLOUR_GREEN);
            mountainSeen = mountainSeen || IsBasicLandOf(id, COLOUR_RED);
            const CARD* const card = Definition(id);
            if (card != nullptr && card->GetCardType() == CT_CREATURE && card->GetManaCounters()->Total() == 1)
                cheapCreature = true;
            // Only one key card is tested, chosen by colour priority white, then green, then red.
            // The card counts only when a basic land of its colour came earlier in the seven. With
            // none of these colours, no deal passes.
            if (white && id == CD_SELOLBER && plainsSeen)
                key = true;
            else if (!white && green && id == CD_KAVORVIN && forestSeen)
                key = true;
            else if (!white && !green && red && id == CD_TAVEVSAR && mountainSeen)
                key = true;
        }
        if (lands >= 2 && lands <= 4 && !cheapCreature && key)
            return;
    }
}

void BuildHumanDeckAdvanced(DeckList& deck)
{
    const int c1 = HumanColour(0);
    const int c2 = HumanColour(1);
    Row cards;
    for (const int colour : {c1, c2}) {
        const Row own = AdvancedCards(colour, true);
        cards.insert(cards.end(), own.begin(), own.end());
        AddLands(cards, colour, 8);
    }
    const auto either = [&](int c) { return c1 == c || c2 == c; };
    // The two pools make 40 cards. One card of the highest-priority colour is taken out, so the
    // bonus card below keeps the deck at 40.
    if (either(COLOUR_GREEN))
        TakeFirst(cards, CD_SAVENTH);
    else if (either(COLOUR_RED))
        TakeFirst(cards, CD_TAVEVSAR);
    else if (either(COLOUR_BLACK))
        TakeFirst(cards, CD_MAVOLNEL);
    else if (either(COLOUR_BLUE))
        TakeFirst(cards, CD_PRAUMGAST);
    // The low bit of Rand picks the human's bonus card; the CPU build gives the CPU the other one.
    s_HumanBonusCard = (Rand() & 1) == 1 ? CD_DRAISNEL : CD_RALEVTH;
    cards.push_back(s_HumanBonusCard);
    deck.fill(0);
    FillRandom(deck, cards);
}

void BuildCpuDeckAdvanced(DeckList& deck)
{
    Row cards;
    for (int i = 0; i < 3; ++i) {
        const Row own = AdvancedCards(CpuColour(i), false);
        cards.insert(cards.end(), own.begin(), own.end());
        AddLands(cards, CpuColour(i), 6);
    }
    // order is a random permutation of the three CPU colours. The first two each lose one basic
    // land, and the third decides the key card removed.
    std::vector<int> pool = {CpuColour(0), CpuColour(1), CpuColour(2)};
    int order[3];
    for (int& colour : order) {
        const int k = Rand() % static_cast<int>(pool.size());
        colour = pool[static_cast<std::size_t>(k)];
        pool.erase(pool.begin() + k);
    }
    const bool draisnel = s_HumanBonusCard == CD_DRAISNEL;
    constexpr int KEY_WITH[5] = {CD_KELOLVIN, CD_HOSURBER, CD_FALARSAR, CD_SAVOTNEL, CD_WENARWYN};
    constexpr int KEY_WITHOUT[5] = {CD_GREURSK, CD_PRAILGAST, CD_MAVOLNEL, CD_TAVEVSAR, CD_CELISBER};
    // The key card depends on which bonus card the human holds.
    const int key = draisnel ? KEY_WITH[order[2]] : KEY_WITHOUT[order[2]];
    bool landA = false;
    bool landB = false;
    bool keyTaken = false;
    // One pass takes out the first land of order[0], the first land of order[1] and the first copy
    // of the key card. That leaves 3 × 14 − 3 = 39 cards, and the bonus card makes 40.
    for (auto it = cards.begin(); it != cards.end();) {
        if (!landA && IsBasicLandOf(*it, order[0])) {
            landA = true;
            it = cards.erase(it);
        } else if (!landB && IsBasicLandOf(*it, order[1])) {
            landB = true;
            it = cards.erase(it);
        } else if (!keyTaken && *it == key) {
            keyTaken = true;
            it = cards.erase(it);
        } else {
            ++it;
        }
    }
    cards.push_back(draisnel ? CD_RALEVTH : CD_DRAISNEL);
    deck.fill(0);
    FillRandom(deck, cards);
}

const DeckList& GetDeckList(int player)
{
    // Any player other than PLAYER_CPU reads the human deck.
    return s_Decks[player == PLAYER_CPU ? 1 : 0];
}

int GetDeckColour(int player)
{
    // Player 0 gets the human's first colour; any other player gets the CPU's first colour.
    return player == 0 ? HumanColour(0) : CpuColour(0);
}

int GetOpeningHandSize()
{
    return s_OpeningHandSize;
}

void SetOpeningHandSize(int size)
{
    // Clamped to 0..7, a full opening hand at most.
    s_OpeningHandSize = std::clamp(size, 0, 7);
}

void SetRedealFlag(bool redeal)
{
    s_Redeal = redeal;
}

void SetHumanTurnCounter(int turns)
{
    s_HumanTurns = turns;
}

// Forced first cards are not reset here.
void ResetDeckState()
{
    s_Decks[0].fill(0);
    s_Decks[1].fill(0);
    s_ForcedHand.fill(0);
    s_OpeningHandSize = 7;
    s_Redeal = false;
    s_HumanTurns = 0;
    s_HumanBonusCard = 0;
}
