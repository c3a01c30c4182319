/*
 * Collects the card faults a scene load reports: the ids loadcard found undefined, waiting to be
 * taken, and the ids the current level script loaded, under that script's name. Both report
 * functions skip id 0, keep each missing id once in first-seen order and raise a single data fault
 * naming up to three cards. ForgetLoadedCards must run before the script's NoteLoadedCard calls
 * for ReportUnloadedCards to see them.
 */
#include "cards/UndefinedCards.h"

#include "cards/Card.h"
#include "cards/CardDatabase.h"
#include "cards/CardIds.h"
#include "engine/core/DataFault.h"
#include "engine/core/LanguageManager.h"
#include "platform/Platform.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

namespace {

// Named in full; the rest are counted.
constexpr std::size_t NAMED_CARDS = 3;

// Filled in the order found, repeats kept; TakeUndefinedLoadedCards empties it.
std::vector<int> s_UndefinedLoaded;
// Empty turns ReportUnloadedCards off.
std::u16string s_LevelScript;
std::set<int> s_Loaded;

// The first cards by name, the rest counted: "CD_A, CD_B, CD_C and 4 more".
std::string NameCards(const std::vector<int>& ids)
{
    std::string names;
    for (std::size_t i = 0; i < ids.size() && i < NAMED_CARDS; ++i) {
        const char16_t* const name = GetCardIdName(ids[i]);
        // A card with no name field is shown by its number; five ids give the first three, then "
        // and 2 more".
        names += (i == 0 ? "" : ", ") + (name != nullptr ? plat::ToUtf8(name) : std::to_string(ids[i]));
    }
    if (ids.size() > NAMED_CARDS)
        names += " and " + std::to_string(ids.size() - NAMED_CARDS) + " more";
    return names;
}

} // namespace

bool IsCardDefined(int id)
{
    // The range test comes first, so g_CardDefs is indexed only from FIRST_CARD_ID to
    // LAST_CARD_ID; a record whose m_Id is not its own index counts as undefined.
    return id >= FIRST_CARD_ID && id <= LAST_CARD_ID && g_CardDefs[id].m_Id == id;
}

void NoteUndefinedLoadedCard(int id)
{
    s_UndefinedLoaded.push_back(id);
}

std::vector<int> TakeUndefinedLoadedCards()
{
    // Swaps in an empty vector, so each noted card is handed over once.
    return std::exchange(s_UndefinedLoaded, {});
}

bool ReportUndefinedCards(const std::vector<int>& ids, std::string_view who)
{
    std::vector<int> missing;
    for (const int id : ids) {
        // With 7 and 9 undefined, {7, 0, 7, 9} gives {7, 9}.
        if (id != 0 && !IsCardDefined(id) && std::find(missing.begin(), missing.end(), id) == missing.end())
            missing.push_back(id);
    }
    if (missing.empty())
        return false;
    ReportDataFault(GetLanguageManager()->GetLocalizedPath(CARD_FILE_NAME),
                    "this card file defines no card " + NameCards(missing) + ", which " + std::string(who) +
                        " (the file may be cut short)");
    return true;
}

void ForgetLoadedCards(std::u16string_view levelScript)
{
    s_LevelScript = levelScript;
    s_Loaded.clear();
}

void NoteLoadedCard(int id)
{
    s_Loaded.insert(id);
}

bool ReportUnloadedCards(const std::vector<int>& ids, std::string_view who)
{
    if (s_LevelScript.empty())
        return false;
    std::vector<int> missing;
    for (const int id : ids) {
        if (id != 0 && !s_Loaded.contains(id) && std::find(missing.begin(), missing.end(), id) == missing.end())
            missing.push_back(id);
    }
    if (missing.empty())
        return false;
    ReportDataFault(s_LevelScript, "this level script loads no card " + NameCards(missing) + ", which " +
                                       std::string(who));
    return true;
}
