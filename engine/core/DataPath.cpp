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

bool IsLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool LeadsOut(std::u16string_view path)
{
    // A leading separator is the root or a share, a letter and ':' a drive: either is a path of its own.
    if (!path.empty() && IsSeparator(path[0]))
        return true;
    if (path.size() >= 2 && IsLetter(path[0]) && path[1] == u':')
        return true;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !IsSeparator(path[i]))
            continue;
        if (path.substr(start, i - start) == u"..")
            return true;
        start = i + 1;
    }
    return false;
}

} // namespace

bool IsInsideDataFolder(std::u16string_view path, std::u16string_view namedBy)
{
    if (!LeadsOut(path))
        return true;
    // Once for each file of each install: the folder the program runs in is the install.
    const std::u16string where = plat::FromUtf8(plat::GetCurrentFolder()) + u"/" + std::u16string(namedBy);
    if (s_Refused.emplace(where, std::u16string(path)).second) {
        const std::string who = namedBy.empty() ? std::string("a data file") : plat::ToUtf8(namedBy);
        plat::OutputDebugStringA("Tessel: " + who + ": the path " + plat::ToUtf8(path) +
                                 " leads out of the install; it is not used\n");
    }
    return false;
}

std::u16string JoinDataPath(std::u16string_view folder, std::u16string_view path, std::u16string_view namedBy)
{
    if (path.empty() || !IsInsideDataFolder(path, namedBy))
        return {};
    std::u16string joined(folder);
    if (!joined.empty() && !IsSeparator(joined.back()))
        joined += u'\\';
    return joined + std::u16string(path);
}
