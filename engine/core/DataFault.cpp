#include "engine/core/DataFault.h"

#include "engine/core/UndecodableFile.h"
#include "platform/Platform.h"

#include <vector>

namespace {

std::vector<DataFault> s_Faults;

// False when the same fault waits already: a screen made twice in one switch, or two windows wearing one skin,
// find the same fault, and it is told once.
bool Keep(std::u16string_view path, std::string_view what)
{
    for (const DataFault& waiting : s_Faults) {
        if (waiting.path == path && waiting.what == what)
            return false;
    }
    s_Faults.push_back({std::u16string(path), std::string(what)});
    return true;
}

} // namespace

void ReportDataFault(std::u16string_view path, std::string_view what)
{
    if (Keep(path, what))
        plat::OutputDebugStringA("Tessel: " + plat::ToUtf8(path) + ": " + std::string(what) + "\n");
}

void ReportNeededPicture(std::u16string_view path)
{
    if (const std::optional<UnusableFile> unusable = FindUnusableFile(path)) {
        Keep(unusable->file, unusable->what);
        return;
    }
    ReportDataFault(path, "this picture cannot be loaded");
}

std::optional<DataFault> TakeDataFault()
{
    if (s_Faults.empty())
        return std::nullopt;
    DataFault first = std::move(s_Faults.front());
    s_Faults.clear();
    return first;
}

void ClearDataFaults()
{
    s_Faults.clear();
}
