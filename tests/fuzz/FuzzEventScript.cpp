// libFuzzer target over the reader of the --script file of scripted runs: any bytes read as the script. A script
// that is taken holds its actions in frame order, each at a frame of 0 or more, each save with its file; one that is
// refused names its line and holds no action.
#include "app/ScriptedRun.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    EventScript script;
    std::string error;
    if (!ParseEventScript(text, "/nonexistent/base", script, error)) {
        Require(error.starts_with("line "));
        Require(script.actions.empty());
        return 0;
    }
    int frame = 0;
    for (const ScriptedAction& action : script.actions) {
        Require(action.frame >= frame);
        frame = action.frame;
        if (action.save)
            Require(!action.path.empty());
    }
    return 0;
}
