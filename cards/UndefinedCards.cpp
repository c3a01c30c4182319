#include "cards/UndefinedCards.h"

#include "cards/Card.h"
#include "cards/CardDatabase.h"
#include "cards/CardIds.h"
#include "engine/core/DataFault.h"
#include "engine/core/LanguageManager.h"
#include "platform/Platform.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// Named in full; the rest are counted.
constexpr std::size_t NAMED_CARDS = 3;

std::vector<int> s_UndefinedLoaded;

} // namespace

bool IsCardDefined(int id)
{
    return id >= FIRST_CARD_ID && id <= LAST_CARD_ID && g_CardDefs[id].m_Id == id;
}

void NoteUndefinedLoadedCard(int id)
{
    s_UndefinedLoaded.push_back(id);
}

std::vector<int> TakeUndefinedLoadedCards()
{
    return std::exchange(s_UndefinedLoaded, {});
}

bool ReportUndefinedCards(const std::vector<int>& ids, std::string_view who)
{
    std::vector<int> missing;
    for (const int id : ids) {
        if (id != 0 && !IsCardDefined(id) && std::find(missing.begin(), missing.end(), id) == missing.end())
            missing.push_back(id);
    }
    if (missing.empty())
        return false;
    std::string names;
    for (std::size_t i = 0; i < missing.size() && i < NAMED_CARDS; ++i) {
        const char16_t* const name = GetCardIdName(missing[i]);
        names += (i == 0 ? "" : ", ") + (name != nullptr ? plat::ToUtf8(name) : std::to_string(missing[i]));
    }
    if (missing.size() > NAMED_CARDS)
        names += " and " + std::to_string(missing.size() - NAMED_CARDS) + " more";
    ReportDataFault(GetLanguageManager()->GetLocalizedPath(CARD_FILE_NAME),
                    "this card file defines no card " + names + ", which " + std::string(who) +
                        " (the file may be cut short)");
    return true;
}
