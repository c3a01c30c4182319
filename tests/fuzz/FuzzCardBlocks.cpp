// libFuzzer target over the start-up check of the card file's blocks: any bytes must never make it read outside a
// buffer, and it must find a card exactly when running the file's definecard blocks stores one, so that a file
// it passes deals cards and one it refuses would have dealt none.
#include "cards/Card.h"
#include "cards/CardCommands.h"
#include "cards/CardDatabase.h"
#include "engine/core/LanguageManager.h"
#include "engine/scene/ScriptParser.h"
#include "platform/Platform.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The file's blocks as the card file's runner takes them, the definecard command alone.
void RunDefineCards(const std::uint8_t* data, std::size_t size)
{
    std::u16string text;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    const std::size_t start = (!text.empty() && text.front() == 0xFEFF) ? 1 : 0;
    ScriptSetCursor(text.c_str() + start);
    for (std::u16string token = ScriptNextToken(); !token.empty(); token = ScriptNextToken()) {
        if (token == u"definecard")
            Parse_DefineCard();
    }
    ScriptSetCursor(nullptr);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    plat::Init(plat::BackendKind::Headless);
    // Quiet: blocks without an end and unknown identifiers are reported to the log.
    plat::SetLogSink([](std::string_view) {});
    GetLanguageManager()->SetLanguage(LANG_ENGLISH, false);
    BuildCardVocabulary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const bool found = CardTextHasEntries(data, size);
    RunDefineCards(data, size);
    bool stored = false;
    for (int id = 0; id < CD_NUMBER_OF_CARD_DEFS; ++id) {
        stored = stored || g_CardDefs[id].GetId() != 0;
        g_CardDefs[id] = CARD();
    }
    if (found != stored)
        std::abort();
    return 0;
}
