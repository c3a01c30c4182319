#include "tests/app/NamedButtons.h"

#include "tests/TestSupport.h"
#include "tests/app/BoxKinds.h"

#include "engine/core/RegistrySettings.h"
#include "engine/core/StringTable.h"
#include "engine/raster/Raster.h"
#include "engine/scene/GameDisplay.h"
#include "gui/GUI_Interface.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_Manager.h"
#include "gui/GUI_TextButton.h"
#include "gui/GUI_Window.h"
#include "gui/Messagebox.h"
#include "gui/TextButton.h"
#include "platform/Platform.h"
#include "rules/BoardQueries.h"
#include "rules/PlayerState.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace test {

std::u16string FormattedWords(const FormattedText* record)
{
    std::u16string words;
    for (const FormattedSegment* s = record != nullptr ? record->m_pFirst.get() : nullptr; s != nullptr;
         s = s->m_pNext.get()) {
        if (s->m_Style == SEGMENT_STYLE_SYMBOLS) {
            words += u' ';
            continue;
        }
        words += s->m_Text;
        if (s->m_LineAdvance > 0.0f)
            words += u' ';
    }
    return words;
}

std::u16string BoxWords(const Messagebox& box)
{
    const FormattedText* const block = box.GetTextBlock();
    return block != nullptr ? FormattedWords(block) : box.GetText();
}

namespace {

std::u16string ButtonLabel(const GUI_Window* window)
{
    if (const auto* button = dynamic_cast<const TextButton*>(window))
        return !button->GetText().empty() ? button->GetText() : FormattedWords(button->GetFormattedText());
    if (const auto* button = dynamic_cast<const GUI_TextButton*>(window)) {
        const char16_t* const text = GetString(button->GetTextID());
        return text != nullptr ? std::u16string(text) : std::u16string();
    }
    return {};
}

} // namespace

const std::set<std::u16string>& ButtonLabels()
{
    static std::set<std::u16string> labels;
    if (!labels.empty())
        return labels;
    std::ifstream list(std::string(TESSEL_SOURCE_DIR) + "/tools/StringKeys.txt");
    for (std::string line; std::getline(list, line);) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key.empty() || key[0] == '#')
            continue;
        const bool button = key.find("BUTTON_") != std::string::npos || key.starts_with("STR_MENU_") ||
                            key == "STR_OK" || key == "STR_Done" || key == "STR_Cancel" || key == "STR_Yes" ||
                            key == "STR_No";
        const char16_t* const text = button ? GetString(plat::FromUtf8(key)) : nullptr;
        if (text != nullptr && *text != 0 && std::u16string_view(text).size() < 24)
            labels.insert(text);
    }
    return labels;
}

namespace {

bool IsLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsCapital(char16_t c)
{
    return c >= u'A' && c <= u'Z';
}

char16_t Lower(char16_t c)
{
    return IsCapital(c) ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool SameWithoutCase(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return Lower(x) == Lower(y);
           });
}

struct LabelFound {
    std::u16string label; // as the data set spells it; empty: none
    std::u16string written; // as the text writes it
};

// The longest label standing at `from` as whole words, compared without case.
LabelFound LabelAt(const std::u16string& text, std::size_t from, const std::set<std::u16string>& labels)
{
    LabelFound best;
    for (const std::u16string& label : labels) {
        if (from + label.size() > text.size() ||
            !SameWithoutCase(std::u16string_view(text).substr(from, label.size()), label))
            continue;
        const std::size_t end = from + label.size();
        if (end < text.size() && IsLetter(text[end]))
            continue;
        if (label.size() > best.label.size())
            best = {label, text.substr(from, label.size())};
    }
    return best;
}

// The capitalised words from `from` on: "Go On" of "click Go On to go on".
std::u16string CapitalisedWords(const std::u16string& text, std::size_t from)
{
    std::size_t end = from;
    while (end < text.size() && IsCapital(text[end])) {
        while (end < text.size() && (IsLetter(text[end]) || text[end] == u'\''))
            ++end;
        if (end + 1 >= text.size() || text[end] != u' ' || !IsCapital(text[end + 1]))
            break;
        ++end;
    }
    return text.substr(from, end - from);
}

struct ButtonWords {
    std::set<std::u16string> named;
    // Words asked for as a button that no label is, as the text writes them: a capitalised name after "click" or
    // "press", the name of "the ... button", or a label written in another case ("click end turn").
    std::set<std::u16string> unknown;
};

void Take(const LabelFound& found, ButtonWords& words)
{
    if (found.label.empty())
        return;
    if (found.written == found.label)
        words.named.insert(found.label);
    else
        words.unknown.insert(found.written);
}

// The words of "the <name> button" at `from`, or empty: a name of at most a few words within the sentence.
std::u16string ButtonNameAt(const std::u16string& text, std::size_t from)
{
    if (text.compare(from, 4, u"the ") != 0)
        return {};
    const std::size_t name = from + 4;
    const std::size_t button = text.find(u" button", name);
    if (button == std::u16string::npos || button - name > 24 || button == name)
        return {};
    const std::u16string words = text.substr(name, button - name);
    if (words.find_first_of(u".,;:!?") != std::u16string::npos)
        return {};
    return words;
}

// Each label that "click", "click on" or "press" asks for as whole words, also as "the <label> button" (after "use"
// too), and each one the same sentence offers with "or" ("Click Attack to go to combat, or End Turn ..."). A label
// is read without case, so one written in another case is a button no box has.
ButtonWords ReadButtonWords(const std::u16string& text, const std::set<std::u16string>& labels)
{
    ButtonWords words;
    for (const std::u16string_view verb : {u"click ", u"Click ", u"press ", u"Press ", u"use ", u"Use "}) {
        const bool use = verb[0] == u'u' || verb[0] == u'U';
        for (std::size_t at = text.find(verb); at != std::u16string::npos; at = text.find(verb, at + 1)) {
            if (at > 0 && IsLetter(text[at - 1]))
                continue;
            std::size_t from = at + verb.size();
            if (!use && text.compare(from, 3, u"on ") == 0)
                from += 3;
            const std::u16string buttonName = ButtonNameAt(text, from);
            if (!buttonName.empty())
                from += 4;
            else if (use)
                continue;
            const LabelFound label = LabelAt(text, from, labels);
            if (!label.label.empty())
                Take(label, words);
            else if (!buttonName.empty())
                words.unknown.insert(buttonName);
            else if (from < text.size() && IsCapital(text[from]))
                words.unknown.insert(CapitalisedWords(text, from));
            const std::size_t end = std::min(text.find_first_of(u".!?", from), text.size());
            for (std::size_t alt = text.find(u" or ", from); alt < end; alt = text.find(u" or ", alt + 1))
                Take(LabelAt(text, alt + 4, labels), words);
        }
    }
    return words;
}

struct Screen {
    // Text id (key or words) -> its words.
    std::map<std::u16string, std::u16string> texts;
    std::set<std::u16string> buttons;
    // A box's text id -> the buttons of that box.
    std::map<std::u16string, std::set<std::u16string>> boxButtons;
    // The message field's buttons.
    std::set<std::u16string> fieldButtons;
};

void ReadButtons(const GUI_Window* window, std::set<std::u16string>& buttons)
{
    if (window == nullptr || window->IsHidden())
        return;
    if (dynamic_cast<const TextButton*>(window) != nullptr || dynamic_cast<const GUI_TextButton*>(window) != nullptr)
        buttons.insert(ButtonLabel(window));
    for (const GUI_Window* child : window->GetChildren())
        ReadButtons(child, buttons);
}

void Read(const GUI_Window* window, Screen& screen)
{
    if (window == nullptr || window->IsHidden())
        return;
    if (const auto* box = dynamic_cast<const Messagebox*>(window)) {
        const FormattedText* const block = box->GetTextBlock();
        const std::u16string words = BoxWords(*box);
        if (!words.empty()) {
            const std::u16string id = block != nullptr ? block->m_Key : words;
            screen.texts[id] = words;
            ReadButtons(box, screen.boxButtons[id]);
        }
    }
    // A greyed button is there all the same: the text names what the learner sees.
    if (dynamic_cast<const TextButton*>(window) != nullptr || dynamic_cast<const GUI_TextButton*>(window) != nullptr) {
        screen.buttons.insert(ButtonLabel(window));
    } else if (const auto* label = dynamic_cast<const GUI_Label*>(window)) {
        // The menus' texts are labels of their screens.
        const FormattedText* const record = label->GetFormattedRecord();
        const std::u16string words = record != nullptr ? FormattedWords(record) : label->GetResolvedText();
        if (!words.empty())
            screen.texts[!label->GetTextID().empty() ? label->GetTextID() : words] = words;
    }
    for (const GUI_Window* child : window->GetChildren())
        Read(child, screen);
}

// The texts that say whether a side blocked: the side, and whether they say it did.
struct BlockWords {
    const char16_t* key;
    int player;
    bool blocked;
};
constexpr BlockWords BLOCK_WORDS[] = {
    {u"ONL_OPP_DECL_BLOCK_IA", PLAYER_CPU, true},    {u"ONL_OPP_DECL_NOBLOCK_IA", PLAYER_CPU, false},
    {u"ONL_DECL_BLOCK_IA", PLAYER_HUMAN, true},      {u"ONL_DECL_NOBLOCK_IA", PLAYER_HUMAN, false},
    {u"ONL_OPP_DECL_BLOCK_OK", PLAYER_CPU, true},    {u"ONL_OPP_DECL_NOBLOCK_OK", PLAYER_CPU, false},
    {u"ONL_DECL_BLOCK_OK", PLAYER_HUMAN, true},      {u"ONL_DECL_NOBLOCK_OK", PLAYER_HUMAN, false},
    {u"ONL_DeclBlockInst1", PLAYER_HUMAN, true},     {u"ONL_DeclBlockInst2", PLAYER_HUMAN, true},
    {u"ONL_NoBlockInst1", PLAYER_HUMAN, false},      {u"ONL_NoBlockInst2", PLAYER_HUMAN, false},
    {u"PHYSDLG_PlayerBlock_IA_Prompt", PLAYER_HUMAN, true},
    {u"PHYSDLG_PlayerNoBlock_IA_Prompt", PLAYER_HUMAN, false},
};

// A text of the table of box kinds as its words appear on screen: the pieces between its placeholders, in order.
struct KindText {
    std::u16string key;
    std::vector<std::u16string> pieces;
    const char* kind;
    std::vector<std::u16string> labels;
};

// Runs of blanks and line breaks as one blank: a box breaks its lines where it likes.
std::u16string FoldBlanks(std::u16string_view text)
{
    std::u16string folded;
    for (const char16_t c : text) {
        const bool blank = c == u' ' || c == u'\r' || c == u'\n';
        if (!blank)
            folded += c;
        else if (!folded.empty() && folded.back() != u' ')
            folded += u' ';
    }
    return folded;
}

std::vector<std::u16string> PiecesBetweenPlaceholders(const std::u16string& text)
{
    std::vector<std::u16string> pieces;
    std::size_t from = 0;
    for (std::size_t at = text.find(u'%'); at != std::u16string::npos; at = text.find(u'%', at + 1)) {
        if (at + 1 < text.size() && ((text[at + 1] >= u'0' && text[at + 1] <= u'9') || text[at + 1] == u'd' ||
                                     text[at + 1] == u's')) {
            if (at > from)
                pieces.push_back(text.substr(from, at - from));
            from = at + 2;
        }
    }
    if (from < text.size())
        pieces.push_back(text.substr(from));
    return pieces;
}

const std::vector<KindText>& KindTexts()
{
    static std::vector<KindText> texts;
    // Read once the string tables are there.
    if (!texts.empty() || GetString(u"STR_OK") == nullptr)
        return texts;
    for (const BoxKind& kind : BoxKinds()) {
        std::vector<std::u16string> labels;
        for (const char16_t* const key : kind.buttons)
            if (const char16_t* const label = GetString(key))
                labels.emplace_back(label);
        for (const char16_t* const key : kind.texts) {
            const std::u16string_view plain = GetString(key) != nullptr ? GetString(key) : u"";
            const std::u16string words = std::u16string(key).starts_with(u"FMT_")
                                             ? FormattedWords(GetFormattedText(key))
                                             : std::u16string(plain);
            texts.push_back({key, PiecesBetweenPlaceholders(FoldBlanks(words)), kind.kind, labels});
        }
    }
    return texts;
}

// The text shows these words: its formatted record's key, or its pieces in order, one of them long enough to tell.
bool IsShowing(const KindText& text, const std::u16string& id, const std::u16string& words)
{
    if (id == text.key)
        return true;
    std::size_t at = 0;
    bool telling = false;
    for (const std::u16string& piece : text.pieces) {
        at = words.find(piece, at);
        if (at == std::u16string::npos)
            return false;
        at += piece.size();
        telling = telling || piece.size() >= 12;
    }
    return telling;
}

// A fault when a text that has just come says a side blocked while it did not, or the other way round.
std::string BlockWordsFault(const std::u16string& id, const std::u16string& words)
{
    for (const BlockWords& w : BLOCK_WORDS) {
        const char16_t* const text = GetString(w.key);
        if (id != w.key && (text == nullptr || words != text))
            continue;
        const int blockers = CountBlockersOfPlayer(w.player);
        if ((blockers > 0) != w.blocked)
            return plat::ToUtf8(w.key) + " came while " + (w.player == PLAYER_CPU ? "the opponent" : "the learner") +
                   " had " + std::to_string(blockers) + " blockers";
    }
    return {};
}

} // namespace

std::set<std::u16string> NamedButtonsIn(const std::u16string& text, const std::set<std::u16string>& labels)
{
    return ReadButtonWords(text, labels).named;
}

std::set<std::u16string> UnknownButtonsIn(const std::u16string& text, const std::set<std::u16string>& labels)
{
    return ReadButtonWords(text, labels).unknown;
}

void NamedButtonWatch::Look()
{
    Screen screen;
    if (const GUI_Manager* const manager = GetGUIManager()) {
        for (const GUI_Window* window : manager->GetWindows())
            Read(window, screen);
        // The menus and overlays are screens of windows of their own.
        for (const GUI_Interface* shown : manager->GetInterfaces()) {
            if (shown->IsHidden())
                continue;
            for (const GUI_Window* window : shown->GetWindows())
                Read(window, screen);
        }
    }
    if (const GameDisplay* const display = GetGameDisplay()) {
        // The menu pages the display draws itself: the frame's words, with the Back corner button it draws there.
        const int page = display->GetScreen();
        const Raster* const raster = GetRaster();
        if (display->m_SceneTag == 0 && (page == 3 || (page >= 5 && page <= 16)) && raster != nullptr &&
            !raster->GetQueuedText().empty()) {
            const std::u16string id = u"menu page " + plat::FromUtf8(std::to_string(page));
            screen.texts[id] = std::u16string(raster->GetQueuedText());
            const char16_t* const back = GetString(u"STR_MENU_Back");
            // Started without the launcher the pages draw no Back.
            const bool backShown = display->m_CornerButtonImages[0][0] >= 0 && display->m_CornerButtonRects[0].right > 0 &&
                                   GetRegistrySettings()->GetInt(u"launchmode") == 1;
            if (backShown && back != nullptr)
                screen.buttons.insert(back);
        }
        for (const GameDisplay::DrawnFieldPrompt& prompt : display->GetFieldPromptsDrawn()) {
            screen.texts[prompt.text] = prompt.text;
            // The field's buttons are images of these words.
            const std::pair<int, const char16_t*> faces[] = {{GameDisplay::FIELD_BUTTON_OK, u"STR_OK"},
                                                             {GameDisplay::FIELD_BUTTON_CANCEL, u"STR_Cancel"},
                                                             {GameDisplay::FIELD_BUTTON_YES, u"STR_Yes"},
                                                             {GameDisplay::FIELD_BUTTON_NO, u"STR_No"}};
            for (const auto& [bit, key] : faces) {
                const char16_t* const label = GetString(key);
                if ((prompt.buttons & bit) != 0 && label != nullptr) {
                    screen.buttons.insert(label);
                    screen.fieldButtons.insert(label);
                }
            }
        }
    }
    for (auto& [id, shown] : m_Shown)
        shown.alive = false;
    for (const auto& [id, words] : screen.texts) {
        auto named = m_Checked.find(id);
        if (named == m_Checked.end()) {
            named = m_Checked.emplace(id, NamedButtonsIn(words, ButtonLabels())).first;
            for (const std::u16string& name : UnknownButtonsIn(words, ButtonLabels()))
                m_Faults.insert(plat::ToUtf8(id) + ": names a '" + plat::ToUtf8(name) + "' button, and no button is called so");
        }
        Shown& shown = m_Shown[id];
        shown.words = words;
        // A box's text goes with its own buttons and the field's, whose OK answers the advice beside it.
        const auto own = screen.boxButtons.find(id);
        const std::set<std::u16string>& with = own != screen.boxButtons.end() ? own->second : screen.buttons;
        shown.buttons.insert(with.begin(), with.end());
        shown.buttons.insert(screen.fieldButtons.begin(), screen.fieldButtons.end());
        shown.named = named->second;
        if (shown.frames == 0) {
            const std::string fault = BlockWordsFault(id, words);
            if (!fault.empty())
                m_Faults.insert(fault);
        }
        if (shown.frames++ == 0 && !shown.named.empty()) {
            for (const auto& [other, otherWords] : screen.texts)
                if (other != id)
                    shown.company += " text '" + plat::ToUtf8(otherWords) + "'";
            for (const std::u16string& button : screen.buttons)
                shown.company += " button '" + plat::ToUtf8(button) + "'";
        }
        shown.alive = true;
        for (const std::u16string& name : shown.named)
            if (screen.buttons.contains(name))
                shown.seen.insert(name);
    }
    for (auto it = m_Shown.begin(); it != m_Shown.end();) {
        if (it->second.alive) {
            ++it;
            continue;
        }
        Judge(it->first, it->second);
        it = m_Shown.erase(it);
    }
}

void NamedButtonWatch::Judge(const std::u16string& id, const Shown& shown)
{
    // A box's buttons come with it: a box answered within a few frames still shows them.
    const std::u16string words = FoldBlanks(shown.words);
    for (const KindText& text : KindTexts()) {
        if (shown.frames < 2 || !IsShowing(text, id, words))
            continue;
        for (const std::u16string& label : text.labels)
            if (!shown.buttons.contains(label))
                m_Faults.insert(plat::ToUtf8(text.key) + " came without the '" + plat::ToUtf8(label) +
                                 "' button that the table of box kinds gives " + text.kind + " (" +
                                 std::to_string(shown.frames) + " frames)");
    }
    // A text gone within a fifth of a second was never there to be read or acted on.
    if (shown.frames < 12)
        return;
    for (const std::u16string& name : shown.named)
        if (!shown.seen.contains(name))
            m_Faults.insert(plat::ToUtf8(id) + ": no '" + plat::ToUtf8(name) + "' button was on screen in the " +
                             std::to_string(shown.frames) + " frames it showed; it came with" +
                             (shown.company.empty() ? std::string(" nothing") : shown.company));
}

std::vector<std::string> NamedButtonWatch::Faults()
{
    for (const auto& [id, shown] : m_Shown)
        Judge(id, shown);
    m_Shown.clear();
    return {m_Faults.begin(), m_Faults.end()};
}

} // namespace test
