/*
 * Gathers helpers both online turn drivers call: whether an instant window opens, string-key text
 * with the key itself as fallback, the message field's prompt words, message windows tracked by
 * handle, the frame rate, land name keys and the way back to the menus. In mode 3 the field shows
 * only what to click; otherwise an instant window's words offer what the learner has in reach,
 * falling back to the plain words when nothing is.
 */
#include "lessons/OnlineTurnServices.h"

#include "cards/TableReset.h"
#include "engine/core/StringTable.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/PhaseStops.h"
#include "rules/Usability.h"

#include <algorithm>
#include <string>

// With the phase stop off no window opens; with it on, mode 3 always opens one and any other mode
// only when something is in reach.
bool OffersInstantWindow(int side, int step)
{
    if (!PhaseStop::Get(side, step))
        return false;
    return s_GameMode == 3 || GetInstantReach() != InstantReach::None;
}

const char16_t* KeyText(std::u16string_view key)
{
    // A missing key's text lives in this one string, so its pointer holds only until the next
    // missing key overwrites it.
    static std::u16string fallback;
    const char16_t* const text = GetString(key);
    if (text != nullptr)
        return text;
    fallback = std::u16string(key);
    return fallback.c_str();
}

namespace {

// The field's words that say what the hand can do, and their words that say only what to click. An instant
// window's words ("... %0, or click OK.") offer what the learner has in reach.
struct FieldWords {
    std::u16string_view offer;
    std::u16string_view plain;
    bool instantWindow = true;
};

// The first six entries are not instant windows: FieldWordsOf hands them to FieldPromptKey, which
// swaps in the plain key only in mode 3.
constexpr FieldWords PLAIN_FIELD_WORDS[] = {
    {u"ONL_PRE_L", u"ONL_PRE_OK", false},
    {u"ONL_PRE_LAND", u"ONL_PRE_OK", false},
    {u"ONL_PRE_NL", u"ONL_PRE_OK", false},
    {u"ONL_POST_L", u"ONL_POST_OK", false},
    {u"ONL_POST_LAND", u"ONL_POST_OK", false},
    {u"ONL_POST_NL", u"ONL_POST_OK", false},
    {u"ONL_DECL_ATT_IA", u"ONL_DECL_ATT_OK"},
    {u"ONL_DECL_BLOCK_IA", u"ONL_DECL_BLOCK_OK"},
    {u"ONL_DECL_NOBLOCK_IA", u"ONL_DECL_NOBLOCK_OK"},
    {u"ONL_EOT_IA_PROMPT", u"ONL_EOT_OK_PROMPT"},
    {u"ONL_BEGIN_COMBAT_IA", u"ONL_BEGIN_COMBAT_OK"},
    {u"ONL_OPP_DECL_ATT_IA", u"ONL_OPP_DECL_ATT_OK"},
    {u"ONL_OPP_DECL_BLOCK_IA", u"ONL_OPP_DECL_BLOCK_OK"},
    {u"ONL_OPP_DECL_NOBLOCK_IA", u"ONL_OPP_DECL_NOBLOCK_OK"},
};

const FieldWords* FindFieldWords(std::u16string_view key)
{
    const auto found = std::find_if(std::begin(PLAIN_FIELD_WORDS), std::end(PLAIN_FIELD_WORDS),
                                    [key](const FieldWords& words) { return words.offer == key; });
    return found != std::end(PLAIN_FIELD_WORDS) ? found : nullptr;
}

// The words the field shows for a prompt's key: an instant window says only what to click when nothing is in
// reach.
std::u16string FieldWordsOf(std::u16string_view key)
{
    // For ONL_DECL_ATT_IA in mode 4: with nothing in reach the field shows ONL_DECL_ATT_OK's text,
    // otherwise the offer text goes through OfferWords with the reach.
    const FieldWords* const words = FindFieldWords(key);
    if (words == nullptr || s_GameMode == 3 || !words->instantWindow)
        return KeyText(FieldPromptKey(key));
    const InstantReach reach = GetInstantReach();
    return reach == InstantReach::None ? KeyText(words->plain) : OfferWords(KeyText(key), reach);
}

} // namespace

std::u16string_view FieldPromptKey(std::u16string_view key)
{
    const FieldWords* const words = FindFieldWords(key);
    return s_GameMode == 3 && words != nullptr ? words->plain : key;
}

int ShowKeyPrompt(std::u16string_view key, int kind)
{
    GameDisplay* const display = GetGameDisplay();
    return display != nullptr ? display->ShowMessagePrompt(FieldWordsOf(key), kind) : 0;
}

bool ShowOnlineWindow(int& handle, const char16_t* text, int width, int height, int buttons)
{
    GameDisplay* const display = GetGameDisplay();
    if (display == nullptr)
        return false;
    const auto [id, answer] = display->GetLastButtonEvent();
    // A click on this handle's window is checked before any window is added: then the handle is
    // forgotten and no window is added that frame; otherwise a window is added on each call and
    // the handle replaced.
    if (buttons != 0 && handle >= 0 && id == handle && answer != 0) {
        handle = -1;
        return true;
    }
    handle = display->AddMessageWindow(0, 100, text, width, height, nullptr, false, 0, 0, buttons, u"psok",
                                       u"psokmo", nullptr, 30, 0, 0);
    return false;
}

int FramesPerSecond()
{
    const int fps = static_cast<int>(s_FramesPerSecond);
    // A rate of 0 or less gives 1.
    return fps > 0 ? fps : 1;
}

const char16_t* LandNameKey(int colourIndex)
{
    static constexpr const char16_t* KEYS[] = {u"STR_aSwamp", u"STR_aMountain", u"STR_aForest", u"STR_anIsland",
                                               u"STR_aPlains", u"STR_aland"};
    // Index 5, the generic land, covers -1 and any index past 4.
    return KEYS[colourIndex >= 0 && colourIndex < 5 ? colourIndex : 5];
}

void ReturnToMenusAfterGame()
{
    // The table is reset even when there is no display; only the screen change needs one.
    ResetTable(0);
    GameDisplay* const display = GetGameDisplay();
    if (display == nullptr)
        return;
    display->m_SceneTag = 0;
    display->SetScreen(2, false);
    display->SetReturnScreen(1);
}
