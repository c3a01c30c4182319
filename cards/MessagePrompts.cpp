// The online lesson's message field: a prompt with its buttons, and the payment prompt with its mana symbols.
#include "cards/MessagePrompts.h"

#include "engine/core/FrameWake.h"
#include "engine/raster/Raster.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "gui/GUI_Manager.h"
#include "gui/GameWindowRegistry.h"
#include "platform/Platform.h"
#include "rules/ManaPool.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

constexpr int FIELD_ZONE = 15;
constexpr int BUTTON_YES = 0;
constexpr int BUTTON_NO = 1;
constexpr int BUTTON_OK = 2;
constexpr int BUTTON_CANCEL = 3;
constexpr int SYMBOL_SLOTS = 5;
constexpr std::uint32_t FIELD_NOTE_MS = 3000;
constexpr int FIELD_FONT = 1;
constexpr int SMALL_FIELD_FONT = 4;
// The words keep this far from the field's edges and its buttons.
constexpr int TEXT_MARGIN = 5;
constexpr int TEXT_TOP = 3;
constexpr int TEXT_BOTTOM = 2;
constexpr int SYMBOL_SIZE = 12;

std::u16string s_PromptOwner;
std::u16string s_FieldNote;
std::uint32_t s_FieldNoteShown = 0;

// The note while it lasts, else the prompt's own text.
std::u16string_view FieldText(std::u16string_view text)
{
    if (s_FieldNote.empty())
        return text;
    if (plat::TimeGetTime() - s_FieldNoteShown >= FIELD_NOTE_MS) {
        s_FieldNote.clear();
        return text;
    }
    // The prompt comes back when the note's time is up, even on a screen where nothing else moves.
    RequestFrameAfter(s_FieldNoteShown, FIELD_NOTE_MS);
    return s_FieldNote;
}

bool Contains(const RasterRect& rect, int x, int y)
{
    return x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
}

bool SameRect(const RasterRect& a, const RasterRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The corner square of a button in the field: 3 pixels in from its right and bottom.
RasterRect ButtonRect(int image, int right, int bottom)
{
    const Raster* const raster = GetRaster();
    const int width = raster->GetTextureWidth(image);
    const int height = raster->GetTextureHeight(image);
    return RasterRect{right - width - 3, bottom - height - 3, right - 3, bottom - 3};
}

void QueueButton(int image, const RasterRect& r, float depth, bool blocked, int hatch)
{
    Raster* const raster = GetRaster();
    const auto F = [](int v) { return static_cast<float>(v); };
    raster->DrawTexture(image, F(r.left), F(r.top), F(r.right), F(r.bottom), depth, 0);
    if (blocked)
        raster->DrawTextureTiled(hatch, F(r.left), F(r.top), F(r.right), F(r.bottom), depth, PRIM_COLOR_KEY);
}

// Where a prompt's words may go: inside the field's margin, and on the rows of its buttons only left of them.
struct TextFlow {
    RasterRect inner;
    int buttonsLeft;
    int buttonsTop;
};

TextFlow FlowFor(const RasterRect& field, int buttonsLeft, int buttonsTop)
{
    return TextFlow{RasterRect{field.left + TEXT_MARGIN, field.top + TEXT_TOP, field.right - TEXT_MARGIN,
                               field.bottom - TEXT_BOTTOM},
                    buttonsLeft - TEXT_MARGIN, buttonsTop};
}

int LineHeight(int font)
{
    int width = 0;
    int height = 0;
    int ascent = 0;
    GetRaster()->MeasureText(u"Ay", font, width, height, ascent);
    return height > 0 ? height : 1;
}

int TextWidth(std::u16string_view text, int font)
{
    int width = 0;
    int height = 0;
    int ascent = 0;
    GetRaster()->MeasureText(text, font, width, height, ascent);
    return width;
}

// How much of the text goes on a line of the given room: up to a forced break, or whole words while they fit. A
// word wider than a whole line stands alone on it; one that does not fit an indented line waits for the next.
std::size_t FitLine(std::u16string_view text, int room, bool indented, int font)
{
    const std::u16string_view candidate = text.substr(0, text.find(u'\n'));
    std::size_t fits = 0;
    for (std::size_t end = 0; end <= candidate.size();) {
        const std::size_t space = candidate.find(u' ', end);
        const std::size_t wordEnd = space == std::u16string_view::npos ? candidate.size() : space;
        if (TextWidth(candidate.substr(0, wordEnd), font) > room)
            return fits == 0 && !indented ? wordEnd : fits;
        fits = wordEnd;
        if (space == std::u16string_view::npos)
            break;
        end = space + 1;
    }
    return fits;
}

struct FlowLine {
    std::u16string_view text;
    RasterRect rect;
};

// The words line by line as the flow allows, the first line starting indent pixels in; false when some of them
// find no row left inside the field.
bool LayOutFlowingText(std::u16string_view text, const TextFlow& flow, int indent, int font,
                       std::vector<FlowLine>& lines)
{
    const int lineHeight = LineHeight(font);
    int x = flow.inner.left + indent;
    for (int y = flow.inner.top; !text.empty() && y + lineHeight <= flow.inner.bottom; y += lineHeight) {
        const int right = y + lineHeight > flow.buttonsTop ? std::min(flow.buttonsLeft, flow.inner.right)
                                                           : flow.inner.right;
        const std::size_t taken = FitLine(text, right - x, x > flow.inner.left, font);
        std::u16string_view line = text.substr(0, taken);
        while (!line.empty() && (line.back() == u' ' || line.back() == u'\r'))
            line.remove_suffix(1);
        if (!line.empty())
            lines.push_back({line, RasterRect{x, y, right, y + lineHeight}});
        text.remove_prefix(taken);
        if (!text.empty() && (text.front() == u'\n' || text.front() == u' '))
            text.remove_prefix(1);
        x = flow.inner.left;
    }
    return text.empty();
}

// Queues the words in the field's font, or in the smaller one when they would not all fit: a long prompt is read
// whole rather than cut.
void QueueFlowingText(std::u16string_view text, const TextFlow& flow, int indent, int depth)
{
    std::vector<FlowLine> lines;
    int font = FIELD_FONT;
    if (!LayOutFlowingText(text, flow, indent, font, lines)) {
        lines.clear();
        font = SMALL_FIELD_FONT;
        LayOutFlowingText(text, flow, indent, font, lines);
    }
    Raster* const raster = GetRaster();
    raster->SetDepth(depth);
    for (const FlowLine& line : lines)
        raster->DrawText(line.text, line.rect, 0, font, 0, true);
    raster->SetDepth(19999);
}

bool TakeClick(const RasterRect& button)
{
    if (MouseState.leftClicked == 0 || !Contains(button, MouseState.x, MouseState.y))
        return false;
    MouseState.leftClicked = 0;
    MouseState.clickConsumed = 1;
    return true;
}

} // namespace

std::u16string& OnlinePromptOwner()
{
    return s_PromptOwner;
}

void ShowFieldNote(std::u16string_view text)
{
    s_FieldNote = text;
    s_FieldNoteShown = plat::TimeGetTime();
    // The field may have been drawn already this frame: the next one shows the note.
    RequestNextFrame();
}

std::u16string_view FieldNoteUp()
{
    if (plat::TimeGetTime() - s_FieldNoteShown >= FIELD_NOTE_MS)
        return {};
    return s_FieldNote;
}

void ClearFieldNote()
{
    s_FieldNote.clear();
    RequestNextFrame();
}

int GameDisplay::ShowMessagePrompt(std::u16string_view text, int kind)
{
    return ShowMessagePromptInRect(text, kind, GetZoneRectByIndex(FIELD_ZONE), false, 500.0f);
}

RasterRect GameDisplay::GetMessageFieldButtonRect()
{
    const RasterRect& field = GetZoneRectByIndex(FIELD_ZONE);
    if (GetRaster() == nullptr)
        return field;
    return ButtonRect(m_FixedButtons[BUTTON_OK], field.right, field.bottom);
}

int GameDisplay::ShowMessagePromptInRect(std::u16string_view text, int kind, const RasterRect& rect,
                                         bool inputBlocked, float depth)
{
    if (GetRaster() == nullptr || GetPaymentState().paying)
        return 0;
    if (!s_PromptOwner.empty() && s_PromptOwner != text)
        return 0;
    const bool field = SameRect(rect, GetZoneRectByIndex(FIELD_ZONE));
    const std::u16string_view shown = field ? FieldText(text) : text;
    if (field)
        m_MessageFieldTaken = true;
    m_FieldPromptsDrawing.push_back({std::u16string(shown), kind == 1   ? FIELD_BUTTON_OK
                                                          : kind == 2 ? FIELD_BUTTON_YES | FIELD_BUTTON_NO
                                                          : kind == 3 ? FIELD_BUTTON_CANCEL
                                                                      : 0});
    struct Button {
        int image;
        RasterRect rect;
        int result;
    };
    Button buttons[2];
    int count = 0;
    if (kind == 2) {
        const RasterRect no = ButtonRect(m_FixedButtons[BUTTON_NO], rect.right, rect.bottom);
        const int yesWidth = GetRaster()->GetTextureWidth(m_FixedButtons[BUTTON_YES]);
        buttons[count++] = {m_FixedButtons[BUTTON_YES], RasterRect{no.left - yesWidth - 3, no.top, no.left - 3, no.bottom},
                            1};
        buttons[count++] = {m_FixedButtons[BUTTON_NO], no, 2};
    } else if (kind == 1 || kind == 3) {
        const int image = m_FixedButtons[kind == 1 ? BUTTON_OK : BUTTON_CANCEL];
        buttons[count++] = {image, ButtonRect(image, rect.right, rect.bottom), 1};
    }
    const TextFlow flow = count == 0 ? FlowFor(rect, rect.right, rect.bottom)
                                     : FlowFor(rect, buttons[0].rect.left, buttons[0].rect.top);
    QueueFlowingText(shown, flow, 0, static_cast<int>(depth));
    if (count == 0)
        return 0;
    for (int i = 0; i < count; ++i)
        QueueButton(buttons[i].image, buttons[i].rect, depth, inputBlocked, m_SickImage);
    if (inputBlocked)
        return 0;
    // The quit warning takes the clicks while it asks: a button behind it does not answer.
    GUI_Manager* const manager = GetGUIManager();
    if (IsQuitPromptOpen() || (manager != nullptr && manager->GetWindowAt(MouseState.x, MouseState.y) != nullptr))
        return 0;
    for (int i = 0; i < count; ++i) {
        if (TakeClick(buttons[i].rect)) {
            s_PromptOwner.clear();
            if (kind == 1)
                ++m_FieldOkPresses;
            return buttons[i].result;
        }
    }
    return 0;
}

int GameDisplay::ShowSymbolPrompt(std::u16string_view text, int kind, const int* symbolSlots)
{
    Raster* const raster = GetRaster();
    if (raster == nullptr)
        return 0;
    const RasterRect& field = GetZoneRectByIndex(FIELD_ZONE);
    const std::u16string_view shown = FieldText(text);
    m_MessageFieldTaken = true;
    m_FieldPromptsDrawing.push_back(
        {std::u16string(shown), kind == 5 ? FIELD_BUTTON_OK : kind == 6 ? FIELD_BUTTON_CANCEL : 0});
    const bool buttoned = kind == 5 || kind == 6;
    const int image = m_FixedButtons[kind == 5 ? BUTTON_OK : BUTTON_CANCEL];
    const RasterRect button = ButtonRect(image, field.right, field.bottom);
    const TextFlow flow =
        buttoned ? FlowFor(field, button.left, button.top) : FlowFor(field, field.right, field.bottom);
    // The symbols stand where the text breaks ("Pay" and its symbols), and the sentence goes on after them. The
    // string table joins a plain key's lines with a space, so without a line break the first word is the lead. A
    // note stands in for that sentence: it shows whole, without the symbols.
    const bool noted = !s_FieldNote.empty();
    std::size_t split = noted ? std::u16string_view::npos : shown.find(u'\n');
    if (split == std::u16string_view::npos && !noted)
        split = shown.find(u' ');
    std::u16string_view lead = shown.substr(0, split);
    while (!lead.empty() && (lead.back() == u'\r' || lead.back() == u' '))
        lead.remove_suffix(1);
    std::u16string_view rest = split == std::u16string_view::npos ? std::u16string_view() : shown.substr(split + 1);
    while (!rest.empty() && (rest.front() == u' ' || rest.front() == u'\r' || rest.front() == u'\n'))
        rest.remove_prefix(1);
    QueueFlowingText(lead, flow, 0, 500);
    const int symbolsLeft = flow.inner.left + TextWidth(lead, FIELD_FONT) + TextWidth(u" ", FIELD_FONT);
    const int symbolTop = flow.inner.top + (LineHeight(FIELD_FONT) - SYMBOL_SIZE) / 2;
    int symbolsEnd = symbolsLeft;
    for (int i = 0; symbolSlots != nullptr && !noted && i < SYMBOL_SLOTS; ++i) {
        const int code = symbolSlots[i * 3];
        if (code <= 0 || code >= static_cast<int>(m_LargeSymbols.size()))
            continue;
        // Slots keep their spacing from the first one; the row starts where the lead ends.
        const float x = static_cast<float>(symbolsLeft + symbolSlots[i * 3 + 1] - symbolSlots[1]);
        const float y = static_cast<float>(symbolTop + symbolSlots[i * 3 + 2] - symbolSlots[2]);
        raster->DrawTextureEx(m_LargeSymbols[static_cast<std::size_t>(code)], x, y, x + SYMBOL_SIZE, y + SYMBOL_SIZE,
                              0.0f, PRIM_COLOR_KEY);
        symbolsEnd = std::max(symbolsEnd, static_cast<int>(x) + SYMBOL_SIZE);
    }
    QueueFlowingText(rest, flow, symbolsEnd - flow.inner.left + TextWidth(u" ", FIELD_FONT), 500);
    if (!buttoned)
        return 1;
    QueueButton(image, button, 500.0f, false, m_SickImage);
    if (!TakeClick(button))
        return 0;
    if (kind == 5)
        ++m_FieldOkPresses;
    return 1;
}

void GameDisplay::ShowStandbyPrompt(std::u16string_view text)
{
    m_StandbyPrompt = text;
}

void GameDisplay::DrawStandbyPrompt()
{
    // Behind the quit warning the field's owners stand still, so it shows what it showed when the warning came up.
    if (IsQuitPromptOpen()) {
        for (const DrawnFieldPrompt& prompt : m_FieldPromptsShown)
            DrawHeldFieldPrompt(prompt);
        m_StandbyPrompt.clear();
        m_MessageFieldTaken = false;
        m_FieldPromptsDrawing.clear();
        return;
    }
    if (!m_MessageFieldTaken && (!m_StandbyPrompt.empty() || !FieldText(u"").empty()))
        ShowMessagePrompt(m_StandbyPrompt, 0);
    m_StandbyPrompt.clear();
    m_MessageFieldTaken = false;
    m_FieldPromptsShown.swap(m_FieldPromptsDrawing);
    m_FieldPromptsDrawing.clear();
}

void GameDisplay::DrawHeldFieldPrompt(const DrawnFieldPrompt& prompt)
{
    if (GetRaster() == nullptr)
        return;
    const RasterRect& field = GetZoneRectByIndex(FIELD_ZONE);
    const RasterRect button = ButtonRect(m_FixedButtons[BUTTON_OK], field.right, field.bottom);
    const RasterRect yes = ButtonRect(m_FixedButtons[BUTTON_YES],
                                      ButtonRect(m_FixedButtons[BUTTON_NO], field.right, field.bottom).left, field.bottom);
    const TextFlow flow = prompt.buttons == 0 ? FlowFor(field, field.right, field.bottom)
                          : (prompt.buttons & FIELD_BUTTON_YES) != 0 ? FlowFor(field, yes.left, yes.top)
                                                                     : FlowFor(field, button.left, button.top);
    QueueFlowingText(prompt.text, flow, 0, 500);
    const auto draw = [&](int index) {
        QueueButton(m_FixedButtons[index], ButtonRect(m_FixedButtons[index], field.right, field.bottom), 500.0f, false,
                    m_SickImage);
    };
    if ((prompt.buttons & FIELD_BUTTON_OK) != 0)
        draw(BUTTON_OK);
    if ((prompt.buttons & FIELD_BUTTON_CANCEL) != 0)
        draw(BUTTON_CANCEL);
    if ((prompt.buttons & FIELD_BUTTON_NO) != 0) {
        const RasterRect no = ButtonRect(m_FixedButtons[BUTTON_NO], field.right, field.bottom);
        const int yesWidth = GetRaster()->GetTextureWidth(m_FixedButtons[BUTTON_YES]);
        QueueButton(m_FixedButtons[BUTTON_YES], RasterRect{no.left - yesWidth - 3, no.top, no.left - 3, no.bottom},
                    500.0f, false, m_SickImage);
        QueueButton(m_FixedButtons[BUTTON_NO], no, 500.0f, false, m_SickImage);
    }
}

void GameDisplay::DrawShadowedText(std::u16string_view text, const RasterRect& rect, int alignment, int font,
                                   std::uint32_t colour, int dx, int dy, std::uint32_t shadowColour) const
{
    Raster* const raster = GetRaster();
    if (raster == nullptr)
        return;
    const RasterRect shadow{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
    raster->DrawText(text, shadow, alignment, font, shadowColour, true);
    raster->DrawText(text, rect, alignment, font, colour, true);
}
