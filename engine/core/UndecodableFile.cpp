#include "engine/core/UndecodableFile.h"

#include "platform/Platform.h"

#include <set>
#include <string>
#include <utility>

namespace {

std::set<std::u16string, std::less<>> s_Reported;

} // namespace

void ReportUndecodableFile(std::u16string_view path, std::string_view kind)
{
    // A relative path names another file in another folder. The file is named from the folder the program runs
    // in, the install, as every data file is, however it was reached.
    const std::u16string folder = plat::FromUtf8(plat::GetCurrentFolder()) + u"/";
    std::u16string file = std::u16string(path);
    if (!path.starts_with(u'/'))
        file = folder + file;
    if (!s_Reported.insert(std::move(file)).second)
        return;
    const std::u16string_view named = path.starts_with(folder) ? path.substr(folder.size()) : path;
    plat::OutputDebugStringA("Tessel: " + plat::ToUtf8(named) + " cannot be decoded as " + std::string(kind) +
                             "; not loaded\n");
}
