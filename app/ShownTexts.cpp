#include "app/ShownTexts.h"

#include "engine/core/StringTable.h"
#include "platform/Platform.h"

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// tools/StringKeys.txt as the build was configured with it.
extern const std::string_view SHOWN_TEXT_KEY_LIST;

namespace {

// A key marked "altfmt" may be authored in the formatted-text language under "FMT_" and the key.
bool IsInTable(const std::u16string& key, bool alternativeFormatted)
{
    return GetString(key) != nullptr || GetFormattedText(key) != nullptr ||
           (alternativeFormatted && GetFormattedText(u"FMT_" + key) != nullptr);
}

} // namespace

void CheckShownTexts()
{
    std::vector<std::u16string> missing;
    std::istringstream list{std::string(SHOWN_TEXT_KEY_LIST)};
    for (std::string line; std::getline(list, line);) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key.empty() || key[0] == '#')
            continue;
        bool alternativeFormatted = false;
        for (std::string mark; words >> mark;)
            alternativeFormatted = alternativeFormatted || mark == "altfmt";
        const std::u16string wanted = plat::FromUtf8(key);
        if (!IsInTable(wanted, alternativeFormatted))
            missing.push_back(wanted);
    }
    ReportMissingStrings(missing, u"the program");
}
