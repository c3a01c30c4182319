#include "engine/core/DataPath.h"

#include "platform/Platform.h"

#include <set>
#include <string>
#include <utility>

namespace {

std::set<std::pair<std::u16string, std::u16string>> s_Refused;

bool IsSeparator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

} // namespace

bool IsInsideDataFolder(std::u16string_view path, std::u16string_view namedBy)
{
    bool parent = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size() && !parent; ++i) {
        if (i < path.size() && !IsSeparator(path[i]))
            continue;
        parent = path.substr(start, i - start) == u"..";
        start = i + 1;
    }
    if (!parent)
        return true;
    if (s_Refused.emplace(std::u16string(namedBy), std::u16string(path)).second) {
        const std::string who = namedBy.empty() ? std::string("a data file") : plat::ToUtf8(namedBy);
        plat::OutputDebugStringA("Tessel: " + who + ": the path " + plat::ToUtf8(path) +
                                 " leads out of the data folder; it is not read\n");
    }
    return false;
}
