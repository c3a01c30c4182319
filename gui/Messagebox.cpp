/*
 * Builds and runs the game's message box, a skinned Dialog whose text (plain, or a formatted block
 * fetched again by key), standard buttons and extra text-button windows all sit inside a text
 * rectangle made from the box's frame insets and margins. SetRect recomputes that rectangle on
 * every move or resize and places the explanation window again; Layout sets the buttons at the
 * rectangle's bottom and stacks the extra windows above them. AutoSize first widens the box for
 * set lines and button rows, then sets its height. HandleInput stores the tag of the clicked
 * button as the answer, and a file-level pointer holds the single quit warning.
 */
#include "gui/Messagebox.h"

#include "engine/core/LanguageManager.h"
#include "engine/core/StringTable.h"
#include "engine/raster/Raster.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "engine/scene/ScriptParser.h"
#include "engine/sound/Wave.h"
#include "gui/ExplanatoryWindow.h"
#include "gui/GUI_Manager.h"
#include "gui/GUI_System.h"
#include "gui/GUI_TextButton.h"
#include "gui/TextButton.h"

#include <algorithm>

namespace {

// DrawText draws the text at the box's own depth and then leaves the raster at this depth.
constexpr int TEXT_DEPTH_AFTER = 19999;
// Extra windows sit this far from the text's left and above the button row.
constexpr int EXTRA_WINDOW_INDENT = 10;
constexpr int EXTRA_WINDOW_GAP = 8;
// Added to the measured width of a button label when the caller asks for a fitted width.
constexpr int BUTTON_TEXT_PADDING = 32;

// The single quit warning; it is set by ShowQuitWarning and made null again by
// DeleteQuitWarningBox.
Messagebox* s_pQuitWarning = nullptr;

int TextureHeight(int id)
{
    // A negative texture id counts as height 0.
    return id < 0 ? 0 : GetGameDisplay()->GetTextureRecord(id).height;
}

int MeasureWidth(std::u16string_view text, int font)
{
    int width = 0;
    int height = 0;
    int ascent = 0;
    // Empty text, or a measure that fails, gives width 0, so no width is added for it.
    if (text.empty() || !GetRaster()->MeasureText(text, font, width, height, ascent))
        return 0;
    return width;
}

GUI_Colour Unpack(std::uint32_t colour)
{
    // Red sits in the low byte and alpha is always 255: 0x00204080 gives r 0x80, g 0x40, b 0x20.
    return GUI_Colour{colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, 255};
}

// The width of the widest line of a text set in lines of its own, whose line ends the data kept ("\r\n"); 0 for
// any other text, whose line breaks only part paragraphs that wrap.
int WidestLine(const std::u16string& text, int font)
{
    // A text with no "\r\n" at all counts as wrapping prose.
    if (text.find(u"\r\n") == std::u16string::npos || GetRaster() == nullptr)
        return 0;
    // A single bare "\n" anywhere also makes the whole text count as prose, so it returns 0.
    for (std::size_t at = text.find(u'\n'); at != std::u16string::npos; at = text.find(u'\n', at + 1))
        if (at == 0 || text[at - 1] != u'\r')
            return 0;
    int widest = 0;
    // Going up to and including size() means a text that ends in "\n" also looks at an empty last
    // line, which is then skipped. For example, "Ab\r\nC" measures "Ab" and then "C".
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos)
            end = text.size();
        std::u16string_view line(text.data() + start, end - start);
        // A trailing "\r" and trailing spaces add nothing to a line's width.
        while (!line.empty() && (line.back() == u'\r' || line.back() == u' '))
            line.remove_suffix(1);
        int width = 0;
        int height = 0;
        int ascent = 0;
        if (!line.empty() && GetRaster()->MeasureText(line, font, width, height, ascent))
            widest = std::max(widest, width);
        start = end + 1;
    }
    return widest;
}

} // namespace

void SetWindowColor(GUI_TextButton* window, int red, int green, int blue, int alpha)
{
    if (window == nullptr)
        return;
    // The components are cast as given, with no clamping to 0..255.
    window->SetTextColour(GUI_Colour{static_cast<std::uint32_t>(red), static_cast<std::uint32_t>(green),
                                     static_cast<std::uint32_t>(blue), static_cast<std::uint32_t>(alpha)});
    window->Invalidate(false);
}

Messagebox::Messagebox(std::uint32_t kind) : Dialog(kind)
{
    // The skin is chosen once, at construction, from the lesson that is current then.
    SetSkin(GetLessonSkin(), true, false);
    SetBorderMode(BORDER_SKIN);
    // Each name in DIALOG_BUTTON_FACES is looked up by texture name; the height of piece 1 sets
    // the button row's extent.
    for (std::size_t i = 0; i < m_ButtonPieces.size(); ++i) {
        m_ButtonPieces[i] = GetTextureByName(DIALOG_BUTTON_FACES[i]);
    }
}

std::u16string_view Messagebox::GetLessonSkin()
{
    return IsOnlineLesson() ? u"GUI\\Skins\\Online.skn" : u"GUI\\Skins\\Physical.skn";
}

Messagebox::~Messagebox()
{
    // Buttons, extra windows and the explanation die with the box, deferred when the toolkit is
    // dispatching.
    ClearButtons();
    ClearExtraWindows();
    CloseExplanation();
}

void Messagebox::DeleteDetached(GUI_Window* window)
{
    GUI_Manager* const manager = GetGUIManager();
    // During a dispatch, a handler of this window may still be running, so the delete waits until
    // the dispatch ends.
    if (manager->IsDispatching())
        manager->DeleteWindowLater(window);
    else
        delete window;
}

// ---- Text -----------------------------------------------------------------------------------------------------------

void Messagebox::SetText(const char16_t* text, bool /*copy*/, bool /*owned*/)
{
    // The copy and owned flags are ignored: the text is always copied, and a null text clears it.
    CopyText(text != nullptr ? std::u16string_view(text) : std::u16string_view());
}

// A text replaces whatever the box showed before, also when it is empty (a text the string table lacks): the box
// never shows an earlier box's words as its own.
void Messagebox::CopyText(std::u16string_view text)
{
    m_Text.assign(text);
    m_bHasText = !text.empty();
    // Plain text and a formatted block exclude each other: setting one empties the other.
    m_TextBlockKey.clear();
}

FormattedText* Messagebox::GetTextBlock() const
{
    // Looked up by key on each call; an empty key means no block.
    return m_TextBlockKey.empty() ? nullptr : ::GetFormattedText(m_TextBlockKey);
}

void Messagebox::SetTextBlock(FormattedText* record, bool resize, bool withButtonRow, int count, int arrangement)
{
    m_TextBlockKey = record != nullptr ? record->m_Key : std::u16string();
    // The block replaces the plain text, also when there is none (a text the string table lacks): one kept from an
    // earlier showing would be shown and read back as the box's words.
    m_Text.clear();
    m_bHasText = false;
    if (record == nullptr)
        return;
    // A width of -1 matches no real width, so the draw call below lays the text out afresh for
    // m_TextRect, and its result is used as the text's height.
    record->m_Width = -1;
    const int textHeight = GUI_System::DrawFormattedText(record, m_TextRect, MESSAGEBOX_FONT, 0,
                                                             PackColour(255, 255, 255), -1, 0, true);
    if (!resize)
        return;
    // Text height plus everything in the box that is not text rect: text 60 in a 200-high box with
    // a 150-high text rect gives 110.
    int height = textHeight + (GetHeight() - m_TextRect.Height());
    if (withButtonRow)
        height += GetButtonRowExtent(count, arrangement);
    // The record keeps the box's size.
    record->m_Width = GetWidth();
    record->m_Height = height;
    const int oldHeight = GetHeight();
    // Only the bottom moves, so the box grows or shrinks downward.
    SetRect(m_Left, m_Top, m_Right, m_Top + height, true);
    const int dy = GetHeight() - oldHeight;
    // Every child moves by the change in height, so bottom-anchored buttons stay at the bottom:
    // 200 to 250 moves each one 50 down. The loop walks a copy of the child list.
    for (GUI_Window* const child : std::vector<GUI_Window*>(m_Children)) {
        child->MoveBy(0, dy, true);
    }
}

void Messagebox::SetTextColor(int red, int green, int blue)
{
    // Packed the same way as the button colours; DrawText uses it.
    m_TextColour = PackColour(static_cast<std::uint32_t>(red), static_cast<std::uint32_t>(green),
                              static_cast<std::uint32_t>(blue));
}

void Messagebox::SetTextMargins(int left, int top, int right, int bottom)
{
    m_Margins[0] = left;
    m_Margins[1] = top;
    m_Margins[2] = right;
    m_Margins[3] = bottom;
    // A SetRect to the same rect rebuilds m_TextRect with the new margins.
    SetRect(m_Left, m_Top, m_Right, m_Bottom, true);
}

void Messagebox::SetTextRect(const RasterRect& rect)
{
    // Only the margins are applied here, with no frame insets; the next SetRect replaces this
    // rect.
    m_TextRect = RasterRect{rect.left + m_Margins[0], rect.top + m_Margins[1], rect.right - m_Margins[2],
                            rect.bottom - m_Margins[3]};
}

// ---- Geometry -------------------------------------------------------------------------------------------------------

int Messagebox::GetInsetLeft() const
{
    int l = 0, t = 0, r = 0, b = 0;
    GetSkinInsets(l, t, r, b);
    // A frame piece id below 0 means there is no piece, so the skin's inset is used.
    return m_Frame[FRAME_LEFT] >= 0 ? FramePieceWidth(FRAME_LEFT) : l;
}

int Messagebox::GetInsetTop() const
{
    int l = 0, t = 0, r = 0, b = 0;
    GetSkinInsets(l, t, r, b);
    return m_Frame[FRAME_TOP] >= 0 ? FramePieceHeight(FRAME_TOP) : t;
}

int Messagebox::GetInsetRight() const
{
    int l = 0, t = 0, r = 0, b = 0;
    GetSkinInsets(l, t, r, b);
    return m_Frame[FRAME_RIGHT] >= 0 ? FramePieceWidth(FRAME_RIGHT) : r;
}

int Messagebox::GetInsetBottom() const
{
    int l = 0, t = 0, r = 0, b = 0;
    GetSkinInsets(l, t, r, b);
    return m_Frame[FRAME_BOTTOM] >= 0 ? FramePieceHeight(FRAME_BOTTOM) : b;
}

void Messagebox::SetRect(int left, int top, int right, int bottom, bool layout)
{
    // The Dialog's SetRect runs first so that m_Left and the other edges hold the new rect. The
    // clamps then matter only for negative sums: a margin of -10 with an inset of 4 would give
    // m_Left - 6, which is raised to m_Left.
    Dialog::SetRect(left, top, right, bottom, layout);
    // Margins may reach past thin borders; the text and the button row laid out in it stay inside the box.
    m_TextRect = RasterRect{std::max(m_Left, m_Left + GetInsetLeft() + m_Margins[0]),
                            std::max(m_Top, m_Top + GetInsetTop() + m_Margins[1]),
                            std::min(m_Right, m_Right - GetInsetRight() - m_Margins[2]),
                            std::min(m_Bottom, m_Bottom - GetInsetBottom() - m_Margins[3])};
    // The drag area is in box coordinates: a strip across the whole width, as tall as the top
    // inset.
    const RasterRect strip{0, 0, GetWidth(), GetInsetTop()};
    SetDragArea(&strip);
    // The explanation is placed again after every move or resize.
    PlaceExplanation(nullptr, 0);
}

void Messagebox::SetScaledSize(int width, int height)
{
    // Only the width follows the language's text scale: 300 at 1.2 gives 360, and the height stays
    // as given.
    const float scale = GetLanguageManager()->GetTextScale();
    SetSize(static_cast<int>(static_cast<float>(width) * scale), height);
}

void Messagebox::FitWidthToLines(const char16_t* text)
{
    // A null text measures the box's own text.
    const std::u16string_view source = text != nullptr ? std::u16string_view(text) : std::u16string_view(m_Text);
    int widest = 0;
    std::size_t start = 0;
    while (start <= source.size()) {
        const std::size_t end = std::min(source.find(u'\n', start), source.size());
        widest = std::max(widest, MeasureWidth(source.substr(start, end - start), m_Font));
        if (end == source.size())
            break;
        start = end + 1;
        // A "\r" just after a "\n" is skipped before the next line starts.
        if (start < source.size() && source[start] == u'\r')
            ++start;
    }
    // The width becomes the widest line plus both insets and both side margins, and the buttons
    // are laid out again for it.
    SetRect(m_Left, m_Top,
            m_Left + widest + GetInsetLeft() + GetInsetRight() + m_Margins[0] + m_Margins[2], m_Bottom, true);
    RelayoutButtons();
}

void Messagebox::AutoSize()
{
    // A text set in lines of its own keeps them: the box widens until its longest line fits, rather than break a
    // line again and leave a word alone on the next.
    if (m_bHasText) {
        // WidestLine gives 0 for prose, so only set lines can widen the box: a widest line of 320
        // in a 280-wide text rect adds 40.
        const int missing = WidestLine(m_Text, m_Font) - m_TextRect.Width();
        if (missing > 0)
            SetRect(m_Left, m_Top, m_Right + missing, m_Bottom, true);
    }
    // A choice's row of buttons wider than the text: the box widens until the row stands inside it. A lone button
    // is left alone: a box sized to a narrow gap (an explanation tried beside its box) must stay that narrow to be
    // found too tall and be moved.
    if ((m_Arrangement == 0 || m_Arrangement == 1) && m_Buttons.size() > 1) {
        // The row is the button widths plus the spacing between them: three 80-wide buttons with
        // spacing 5 give 250.
        int row = 0;
        for (const TextButton* const button : m_Buttons)
            row += button->GetWidth() + (row > 0 ? m_Spacing : 0);
        const int missing = row - m_TextRect.Width();
        if (missing > 0)
            SetRect(m_Left, m_Top, m_Right + missing, m_Bottom, true);
    }
    // With neither a block nor text, the current height stands in for the text part.
    int height = GetHeight();
    if (FormattedText* const block = GetTextBlock()) {
        block->m_Width = -1;
        height = GUI_System::DrawFormattedText(block, m_TextRect, MESSAGEBOX_FONT, 0, PackColour(255, 255, 255),
                                                   -1, 0, true);
    } else if (m_bHasText) {
        RasterRect measured;
        GetRaster()->DrawTextNow(m_Text, m_TextRect, &measured, 0, m_Font);
        height = measured.Height();
    }
    // Below the text go the button row extent, then the extra windows with spacing between them
    // and 4 more when there are any, then insets and top and bottom margins.
    height += GetButtonRowExtent(GetButtonCount(), m_Arrangement);
    for (std::size_t i = 0; i < m_ExtraWindows.size(); ++i) {
        height += m_ExtraWindows[i]->GetHeight() + (i > 0 ? m_Spacing : 0);
    }
    if (!m_ExtraWindows.empty())
        height += 4;
    height += GetInsetTop() + GetInsetBottom() + m_Margins[1] + m_Margins[3];
    // The height is measured from the top, so the box grows downward, and the buttons are placed
    // again at its new bottom.
    SetRect(m_Left, m_Top, m_Right, m_Top + height, true);
    RelayoutButtons();
}

// ---- Standard buttons -----------------------------------------------------------------------------------------------

std::unique_ptr<TextButton> Messagebox::NewButton()
{
    return std::make_unique<TextButton>();
}

TextButton* Messagebox::FinishButton(std::unique_ptr<TextButton> button, std::uint32_t normal,
                                     std::uint32_t highlighted, std::uint32_t pressed, int font, int width,
                                     int position)
{
    button->SetNormalColour(normal);
    button->SetHighlightedColour(highlighted);
    button->SetPressedColour(pressed);
    button->SetFont(font);
    // The tag is the button count before insertion and becomes the answer in HandleInput; a button
    // inserted at a position keeps its creation-order tag.
    button->SetTag(GetButtonCount());
    button->SetClickEffect(MESSAGEBOX_CLICK_EFFECT);
    // The requested width is applied and the button's own height kept; Layout moves it into place
    // afterwards.
    button->SetRect(m_Left, m_Top, m_Left + width, m_Top + button->GetHeight(), true);
    // Once released, the box owns the button through m_Buttons and its children, and ClearButtons
    // deletes it.
    TextButton* const raw = button.release();
    InsertButton(raw, position);
    AddChild(raw);
    RelayoutButtons();
    return raw;
}

TextButton* Messagebox::AddButton(const char16_t* text, std::uint32_t normal, std::uint32_t highlighted,
                                  std::uint32_t pressed, int font, int width, int position)
{
    std::unique_ptr<TextButton> button = NewButton();
    button->SetText(text);
    // A fitted width is the label's width plus 32, so a 40-wide label gives 72; the minimum of 72
    // applies only in AddButton, not in AddFormattedButton.
    if (width < 0)
        width = MeasureWidth(text != nullptr ? text : u"", font) + BUTTON_TEXT_PADDING;
    width = std::max(width, MESSAGEBOX_MIN_BUTTON_WIDTH);
    return FinishButton(std::move(button), normal, highlighted, pressed, font, width, position);
}

TextButton* Messagebox::AddFormattedButton(FormattedText* record, std::uint32_t normal, std::uint32_t highlighted,
                                           std::uint32_t pressed, int font, int width, int position)
{
    std::unique_ptr<TextButton> button = NewButton();
    button->SetFont(font);
    button->SetFormattedText(record);
    if (width < 0)
        width = (record != nullptr ? GUI_System::GetFormattedTextWidth(record, font) : 0) + BUTTON_TEXT_PADDING;
    return FinishButton(std::move(button), normal, highlighted, pressed, font, width, position);
}

void Messagebox::InsertButton(TextButton* button, int position)
{
    // Any position out of range, including -1, appends.
    if (position >= 0 && position < GetButtonCount())
        m_Buttons.insert(m_Buttons.begin() + position, button);
    else
        m_Buttons.push_back(button);
}

void Messagebox::CreateButtons(int set)
{
    static const char16_t* const SETS[5][3] = {
        {u"STR_OK", nullptr, nullptr},
        {u"STR_Cancel", nullptr, nullptr},
        {u"STR_OK", u"STR_Cancel", nullptr},
        {u"STR_Yes", u"STR_No", nullptr},
        {u"STR_Yes", u"STR_No", u"STR_Cancel"},
    };
    // Earlier buttons are always removed first, so a set out of range leaves the box with none.
    ClearButtons();
    if (set < 0 || set >= 5)
        return;
    for (const char16_t* const key : SETS[set]) {
        // A null entry ends a set that is shorter than three.
        if (key == nullptr)
            break;
        AddButton(::GetString(key), PackColour(255, 255, 255), PackColour(224, 248, 248), PackColour(36, 83, 83),
                  MESSAGEBOX_BUTTON_FONT, -1, -1);
    }
    // Every button takes the widest one's width: OK 72 and Cancel 90 both become 90.
    MakeButtonsSameWidth();
}

void Messagebox::ClearButtons()
{
    // Moving out leaves the member in a valid but unspecified state, so clear() makes it empty
    // before any button is removed or deleted.
    const std::vector<TextButton*> buttons = std::move(m_Buttons);
    m_Buttons.clear();
    for (TextButton* const button : buttons) {
        RemoveChild(button);
        DeleteDetached(button);
    }
}

void Messagebox::MakeButtonsSameWidth()
{
    if (m_Buttons.empty())
        return;
    int widest = 0;
    for (const TextButton* const button : m_Buttons) {
        widest = std::max(widest, button->GetWidth());
    }
    for (TextButton* const button : m_Buttons) {
        button->SetRect(button->GetLeft(), button->GetTop(), button->GetLeft() + widest, button->GetBottom(), true);
    }
    RelayoutButtons();
}

void Messagebox::SetButtonDisabled(int index, bool disabled)
{
    if (TextButton* const button = GetButton(index))
        button->SetDisabled(disabled);
}

bool Messagebox::IsButtonDisabled(int index) const
{
    const TextButton* const button = GetButton(index);
    return button != nullptr && button->IsDisabled();
}

TextButton* Messagebox::GetButton(int index) const
{
    // An index out of range gives null, which SetButtonDisabled ignores and IsButtonDisabled
    // reports as false.
    return index >= 0 && index < GetButtonCount() ? m_Buttons[static_cast<std::size_t>(index)] : nullptr;
}

int Messagebox::GetButtonRowExtent(int count, int arrangement) const
{
    if (count < 1)
        return 0;
    const int h = TextureHeight(m_ButtonPieces[1]);
    switch (arrangement) {
    // For a horizontal row (arrangements 0 and 1) the extent is one face height plus 8, whatever
    // the count.
    case 0:
    case 1:
        return h + 8;
    // A column is count faces plus the gaps between them: three 24-high faces with spacing 5 give
    // 82. Arrangement 5 and unknown ones reserve nothing.
    case 2:
    case 3:
    case 4:
        return count * h + (count - 1) * m_Spacing;
    default:
        return 0;
    }
}

void Messagebox::Layout(int arrangement, int spacing)
{
    // Both values are stored before the early return, so a later RelayoutButtons uses them.
    m_Arrangement = arrangement;
    m_Spacing = spacing;
    if (m_Buttons.empty() && m_ExtraWindows.empty())
        return;
    const RasterRect& r = m_TextRect;
    switch (arrangement) {
    // Arrangement 0 runs left to right from the text rect's left edge, with each button's bottom
    // on the rect's bottom.
    case 0: {
        int x = r.left;
        for (TextButton* const b : m_Buttons) {
            b->MoveTo(x, r.bottom - b->GetHeight(), true);
            x += b->GetWidth() + spacing;
        }
        break;
    }
    // Arrangement 1 runs from the right edge leftward, so the last button sits at the right edge.
    case 1: {
        int right = r.right;
        for (auto it = m_Buttons.rbegin(); it != m_Buttons.rend(); ++it) {
            (*it)->MoveTo(right - (*it)->GetWidth(), r.bottom - (*it)->GetHeight(), true);
            right -= (*it)->GetWidth() + spacing;
        }
        break;
    }
    // Columns stack upward from the bottom, last button lowest: 2 aligns them left, 3 aligns them
    // right, 4 centres them.
    case 2:
    case 3:
    case 4: {
        int bottom = r.bottom;
        for (auto it = m_Buttons.rbegin(); it != m_Buttons.rend(); ++it) {
            TextButton* const b = *it;
            const int x = arrangement == 2   ? r.left
                          : arrangement == 3 ? r.right - b->GetWidth()
                                             : r.left + (r.Width() - b->GetWidth()) / 2;
            b->MoveTo(x, bottom - b->GetHeight(), true);
            bottom -= b->GetHeight() + spacing;
        }
        break;
    }
    // Arrangement 5 runs down the right edge from the top, last button topmost, with the leftover
    // height spread between them: a 200-high rect with three 40-high buttons gives a gap of 40.
    // With fewer than two buttons, or no height left, the gap is 0.
    case 5: {
        int sum = 0;
        for (const TextButton* const b : m_Buttons) {
            sum += b->GetHeight();
        }
        const int count = GetButtonCount();
        const int gap = count >= 2 && sum < r.Height() ? (r.Height() - sum) / (count - 1) : 0;
        int top = r.top;
        for (auto it = m_Buttons.rbegin(); it != m_Buttons.rend(); ++it) {
            (*it)->MoveTo(r.right - (*it)->GetWidth(), top, true);
            top += (*it)->GetHeight() + gap;
        }
        break;
    }
    default:
        break;
    }

    // Extra windows stack upward from the top of a horizontal row, or from the text rect's bottom
    // for any other arrangement.
    int y = r.bottom;
    if ((arrangement == 0 || arrangement == 1) && !m_Buttons.empty()) {
        y = m_Buttons.front()->GetTop();
        for (const TextButton* const b : m_Buttons) {
            y = std::min(y, b->GetTop());
        }
    }
    // The last extra window is the lowest, 8 above that line and 10 in from the text's left edge.
    y -= EXTRA_WINDOW_GAP;
    for (auto it = m_ExtraWindows.rbegin(); it != m_ExtraWindows.rend(); ++it) {
        (*it)->MoveTo(r.left + EXTRA_WINDOW_INDENT, y - (*it)->GetHeight(), true);
        y -= (*it)->GetHeight() + spacing;
    }
}

// ---- Extra windows --------------------------------------------------------------------------------------------------

GUI_TextButton* Messagebox::CreateTextButton(const char16_t* text, std::uint32_t normal, std::uint32_t highlighted,
                                             std::uint32_t pressed, int font, int position)
{
    // Owned through m_ExtraWindows and the box's children; ClearExtraWindows deletes it.
    auto* window = new GUI_TextButton(GUI_KIND_TEXTBUTTON);
    window->SetBorderMode(BORDER_NONE);
    window->SetFont(font);
    window->SetText(text != nullptr ? text : u"");
    window->SetTextColour(Unpack(normal));
    const GUI_Colour high = Unpack(highlighted);
    const GUI_Colour down = Unpack(pressed);
    window->SetHighlightedTextColour(high.r, high.g, high.b, 255);
    window->SetPressedTextColour(down.r, down.g, down.b, 255);
    // The tag is the count before insertion; HandleInput reports it, and FindExtraWindowByTag and
    // ColorLinkLabels look windows up by it.
    window->SetTag(GetExtraWindowCount());
    window->SetClickEffect(MESSAGEBOX_CLICK_EFFECT);
    window->SetAlignment(0, 1);
    window->SetFitToText(true, true);
    if (position >= 0 && position < GetExtraWindowCount())
        m_ExtraWindows.insert(m_ExtraWindows.begin() + position, window);
    else
        m_ExtraWindows.push_back(window);
    AddChild(window);
    RelayoutButtons();
    return window;
}

void Messagebox::ClearExtraWindows()
{
    const std::vector<GUI_TextButton*> windows = std::move(m_ExtraWindows);
    m_ExtraWindows.clear();
    for (GUI_TextButton* const window : windows) {
        RemoveChild(window);
        DeleteDetached(window);
    }
}

GUI_TextButton* Messagebox::GetExtraWindow(int index) const
{
    return index >= 0 && index < GetExtraWindowCount() ? m_ExtraWindows[static_cast<std::size_t>(index)] : nullptr;
}

GUI_TextButton* Messagebox::FindExtraWindowByTag(int tag) const
{
    for (GUI_TextButton* const window : m_ExtraWindows) {
        if (window->GetTag() == tag)
            return window;
    }
    return nullptr;
}

int Messagebox::GetExtraWindowsWidth() const
{
    int widest = 0;
    for (const GUI_TextButton* const window : m_ExtraWindows) {
        widest = std::max(widest, window->GetWidth());
    }
    // This is the width the windows need, used by PlaceExplanation when it asks it of the
    // explanation window.
    return m_Margins[0] + widest + EXTRA_WINDOW_INDENT + m_Margins[2];
}

void Messagebox::ColorLinkLabels()
{
    for (GUI_TextButton* const window : m_ExtraWindows) {
        // Visited links take one colour and the rest another, set through the label's normal text
        // colour.
        if (IsExplanationLinkVisited(window->GetTag()))
            SetWindowColor(window, 0, 160, 224, 255);
        else
            SetWindowColor(window, 255, 192, 0, 255);
    }
}

// ---- Explanation ----------------------------------------------------------------------------------------------------

void Messagebox::OpenExplanation(int link)
{
    const RasterRect& screen = s_ScreenRect;
    // On first open, the window is made on the right side, as wide as the larger of the space
    // right of the box and the space left of it.
    if (m_pExplanation == nullptr) {
        m_pExplanation = new ExplanatoryWindow();
        m_ExplanationSide = EXPLAIN_RIGHT;
        m_pExplanation->SetSize(std::max(screen.right - m_Right, m_Left), 0);
    }
    m_pExplanation->SetExplanation(link);
    // The window is set at the box's right edge before PlaceExplanation picks the side it keeps.
    m_pExplanation->MoveTo(m_Right, m_Top, true);
    if (!HasChild(m_pExplanation))
        AddChild(m_pExplanation);
    PlaceExplanation(nullptr, 0);
}

void Messagebox::CloseExplanation()
{
    if (m_pExplanation == nullptr)
        return;
    ExplanatoryWindow* const window = m_pExplanation;
    // The pointer is cleared before removal, so the box never refers to a window whose delete is
    // pending; a second close does nothing.
    m_pExplanation = nullptr;
    RemoveChild(window);
    DeleteDetached(window);
}

void Messagebox::PlaceExplanation(const int* sides, int pass)
{
    // After a failed side, the others in this order.
    static const int FALLBACK[4][4] = {{1, 3, 2, -1}, {3, 2, 0, -1}, {0, 1, 3, -1}, {2, 0, 1, -1}};
    // FALLBACK is indexed by side (left 0, right 1, above 2, below 3), and each row ends with -1:
    // after left fails, it tries right, then below, then above.
    ExplanatoryWindow* const w = m_pExplanation;
    if (w == nullptr)
        return;
    const RasterRect& screen = s_ScreenRect;
    for (;;) {
        int x = 0;
        int y = 0;
        switch (m_ExplanationSide) {
        case EXPLAIN_LEFT:
            x = m_Left - w->GetWidth();
            y = m_Top - (w->GetHeight() - GetHeight()) / 2;
            break;
        case EXPLAIN_ABOVE:
            x = m_Left - (w->GetWidth() - GetWidth()) / 2;
            y = m_Top - w->GetHeight();
            break;
        case EXPLAIN_BELOW:
            x = m_Left - (w->GetWidth() - GetWidth()) / 2;
            y = m_Bottom;
            break;
        default:
            // Any unknown side becomes right.
            m_ExplanationSide = EXPLAIN_RIGHT;
            x = m_Right;
            y = m_Top - (w->GetHeight() - GetHeight()) / 2;
            break;
        }
        w->MoveTo(x, y, true);
        const bool horizontal = m_ExplanationSide == EXPLAIN_LEFT || m_ExplanationSide == EXPLAIN_RIGHT;
        // A side fits when the window's left (for left or right) or top (for above or below) ends
        // where it was moved to; otherwise the next side in the list is tried.
        if (horizontal ? w->GetLeft() == x : w->GetTop() == y)
            return;
        // The first failure takes the fallback row for the side that failed, and later failures
        // keep walking that same row.
        if (sides == nullptr)
            sides = FALLBACK[m_ExplanationSide];
        // When every side has failed, the window is resized.
        if (*sides < 0)
            break;
        m_ExplanationSide = *sides++;
    }

    const int need = w->GetExtraWindowsWidth();
    // Pass 0 chooses the right side if the needed width fits there, else the left. Otherwise it
    // tries the full screen width, sized to its content, below or above by height, and gives up if
    // neither fits.
    if (pass == 0) {
        if (need <= screen.right - m_Right) {
            m_ExplanationSide = EXPLAIN_RIGHT;
            w->SetSize(screen.right - m_Right, w->GetHeight());
        } else if (need <= m_Left) {
            m_ExplanationSide = EXPLAIN_LEFT;
            w->SetSize(m_Left, w->GetHeight());
        } else {
            w->SetSize(screen.right - screen.left, w->GetHeight());
            w->AutoSize();
            if (w->GetHeight() <= screen.bottom - m_Bottom)
                m_ExplanationSide = EXPLAIN_BELOW;
            else if (w->GetHeight() <= m_Top)
                m_ExplanationSide = EXPLAIN_ABOVE;
            else
                return;
            // Each pass recurses with the next pass number; pass 2 only tries the sides, so the
            // recursion ends there.
            PlaceExplanation(nullptr, 1);
            return;
        }
        w->AutoSize();
        PlaceExplanation(nullptr, 1);
        return;
    }
    if (pass == 1) {
        m_ExplanationSide = EXPLAIN_RIGHT;
        // Pass 1 uses the larger side space: with m_Left 300 and 500 free on the right, it uses
        // 500.
        const int avail = std::max({0, m_Left, screen.right - m_Right});
        if (avail >= need) {
            w->SetSize(avail, w->GetHeight());
            w->AutoSize();
            PlaceExplanation(nullptr, 2);
        }
    }
}

// ---- Drawing and input ----------------------------------------------------------------------------------------------

void Messagebox::Draw()
{
    // When PrepareDraw refuses, nothing is drawn and the dirty flag stays set.
    if (!PrepareDraw())
        return;
    DrawBackground();
    DrawFrame();
    DrawText();
    DrawChildren();
    m_bDirty = false;
}

void Messagebox::DrawFrame()
{
    // The frame pieces are drawn only if at least one exists; otherwise the skin's border is
    // drawn.
    const bool anyPiece = std::any_of(m_Frame.begin(), m_Frame.end(), [](int id) { return id >= 0; });
    if (anyPiece)
        Dialog::DrawFrame();
    else
        DrawBorder();
}

void Messagebox::DrawText()
{
    Raster* const raster = GetRaster();
    raster->SetDepth(static_cast<int>(m_Depth));
    // The text stays above the button row, so a text taller than the box never covers the buttons.
    RasterRect rect = m_TextRect;
    rect.bottom -= GetButtonRowExtent(GetButtonCount(), m_Arrangement);
    if (FormattedText* const block = GetTextBlock()) {
        // The host only lays a text out when the width it was last laid out for differs (sizing the box to its
        // text stores the box's width): lay it out first, or the box's first frame would show no text.
        if (block->m_Width != rect.Width())
            GUI_System::DrawFormattedText(block, rect, m_Font, 0, m_TextColour, -1, 0, true);
        GUI_System::DrawFormattedText(block, rect, m_Font, 0, m_TextColour, -1, 0, true);
    }
    else if (m_bHasText)
        raster->DrawText(m_Text, rect, 0, m_Font, m_TextColour, false);
    // The children drawn next see the raster at this depth.
    raster->SetDepth(TEXT_DEPTH_AFTER);
}

bool Messagebox::HandleInput(const GUI_InputEvent& event)
{
    // A command from a standard button stores its tag as the answer, plays its click effect and is
    // consumed here, so Dialog never sees it.
    if (event.type == GUI_EVENT_COMMAND && event.sender != nullptr) {
        for (TextButton* const button : m_Buttons) {
            if (static_cast<GUI_Window*>(button) == event.sender) {
                m_Answer = button->GetTag();
                PlayEffect(static_cast<int>(button->GetClickEffect()), 255, 0, 0, 0, nullptr);
                return true;
            }
        }
        // A click on an extra window is stored apart from the answer, as its tag.
        for (GUI_TextButton* const window : m_ExtraWindows) {
            if (static_cast<GUI_Window*>(window) == event.sender) {
                m_ChosenExtraWindow = window->GetTag();
                PlayEffect(static_cast<int>(window->GetClickEffect()), 255, 0, 0, 0, nullptr);
                return true;
            }
        }
    }
    const bool handled = Dialog::HandleInput(event);
    // The explanation reacts only to commands, and only after Dialog has handled the event.
    if (m_pExplanation == nullptr || event.type != GUI_EVENT_COMMAND)
        return handled;
    // An answer of 0 from the explanation closes it.
    if (m_pExplanation->GetAnswer() == 0) {
        CloseExplanation();
    } else if (m_pExplanation->GetPressedButton() >= 0) {
        // A link pressed inside the explanation is marked visited, opened in the same window, and
        // cleared so the next command does not open it again; then every link label is recoloured.
        const int link = m_pExplanation->GetPressedButton();
        SetWindowColor(m_pExplanation->FindExtraWindowByTag(link), 0, 160, 224, 255);
        OpenExplanation(link);
        m_pExplanation->ClearPressedButton();
        ColorLinkLabels();
    }
    return handled;
}

void Messagebox::RecalcLayout()
{
    const RasterRect strip{0, 0, GetWidth(), GetInsetTop()};
    SetDragArea(&strip);
    Dialog::RecalcLayout();
    RelayoutButtons();
    // RegisterWindow calls RecalcLayout on a Dialog, so a box that is shown starts with no answer
    // and no chosen extra window.
    m_Answer = -1;
    m_ChosenExtraWindow = -1;
}

void Messagebox::Reset()
{
    ClearButtons();
    ClearExtraWindows();
    CloseExplanation();
    m_Answer = -1;
    m_ChosenExtraWindow = -1;
    // Reset puts back the right-aligned row but keeps the spacing, margins and text.
    m_Arrangement = 1;
}

// ---- The quit warning -----------------------------------------------------------------------------------------------

void ShowQuitWarning()
{
    // Only one warning exists at a time; a repeated request is ignored.
    if (s_pQuitWarning != nullptr)
        return;
    s_pQuitWarning = new Messagebox(DIALOG_KIND_MESSAGEBOX);
    // Only the width is scaled. Set 3 gives Yes and No, and AutoSize runs after the buttons exist
    // so their row counts in the height.
    s_pQuitWarning->SetScaledSize(300, 200);
    s_pQuitWarning->Reset();
    s_pQuitWarning->SetKind(QUIT_WARNING_KIND);
    s_pQuitWarning->SetText(::GetString(u"QuitGameWarning"), false, false);
    s_pQuitWarning->CreateButtons(3);
    s_pQuitWarning->AutoSize();
    s_pQuitWarning->CenterOnScreen();
    // The box is registered only once it is sized and centred; the quit button stays disabled
    // while it is shown.
    GetGameDisplay()->RegisterWindow(s_pQuitWarning);
    GetGameDisplay()->SetQuitButtonDisabled(true);
}

Messagebox* GetQuitWarningBox()
{
    return s_pQuitWarning;
}

void DeleteQuitWarningBox()
{
    // The pointer is cleared first so a later ShowQuitWarning makes a new box; the box is
    // unregistered before it is deleted, so the display and the toolkit keep no pointer to it.
    Messagebox* const box = s_pQuitWarning;
    s_pQuitWarning = nullptr;
    if (box == nullptr)
        return;
    GetGameDisplay()->UnregisterWindow(box);
    delete box;
}
