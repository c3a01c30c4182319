#include "engine/core/DataFault.h"

#include "platform/Platform.h"

#include <vector>

namespace {

std::vector<DataFault> s_Faults;

} // namespace

void ReportDataFault(std::u16string_view path, std::string_view what)
{
    // A screen made twice in one switch, or two windows wearing one skin, find the same fault: it is told once.
    for (const DataFault& waiting : s_Faults) {
        if (waiting.path == path && waiting.what == what)
            return;
    }
    plat::OutputDebugStringA("Tessel: " + plat::ToUtf8(path) + ": " + std::string(what) + "\n");
    s_Faults.push_back({std::u16string(path), std::string(what)});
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
