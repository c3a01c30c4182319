/*
 * Builds a message box from a layout holding a window, a text label and up to three buttons.
 * SetButtons picks captions from a fixed set and hides the unused buttons. FitButtons then gives
 * the visible buttons one width, and Rearrange lines them up near the box's bottom edge using the
 * arrangement and gap last stored by ArrangeButtons. HandleInput records the index of the pressed
 * button in m_Result and passes every other event to the base interface.
 */
#include "screens/MessageBoxInterface.h"

#include "gui/GUI_Label.h"
#include "gui/GUI_TextButton.h"
#include "gui/GUI_Window.h"

#include <array>
#include <vector>

namespace {

// Button index i is always looked up by BUTTON_NAMES[i], so Button, SetButtons and HandleInput all
// depend on this order.
constexpr std::u16string_view BUTTON_NAMES[3] = {u"btnButton1", u"btnButton2", u"btnButton3"};
constexpr int BASE_LINE_INSET = 5;

} // namespace

MessageBoxInterface::MessageBoxInterface()
{
    LoadLayout(u"GUI\\Interfaces\\MessageBox.GUI", {u"winMessageBox", u"lblText", u"btnButton1"});
}

GUI_Window* MessageBoxInterface::Button(int index) const
{
    // The index must lie in 0..2 because BUTTON_NAMES has three entries; every caller here loops
    // over 0..2.
    return FindWindow(BUTTON_NAMES[index], GUI_KIND_ANY);
}

void MessageBoxInterface::SetText(std::u16string_view key)
{
    if (auto* label = WindowCast<GUI_Label>(FindWindow(u"lblText", GUI_KIND_ANY))) {
        label->SetFormatted(true);
        label->SetTextID(key);
    }
}

void MessageBoxInterface::SetButtons(int kind)
{
    struct Set {
        std::array<std::u16string_view, 3> keys;
        int shown;
    };
    // Kind 0 shows OK, 1 shows Cancel, 2 shows Yes and No, and 3 shows Yes, No and Cancel; shown
    // is how many leading buttons stay visible.
    static constexpr Set SETS[4] = {
        {{u"STR_OK", u"", u""}, 1},
        {{u"STR_Cancel", u"", u""}, 1},
        {{u"STR_Yes", u"STR_No", u""}, 2},
        {{u"STR_Yes", u"STR_No", u"STR_Cancel"}, 3},
    };
    // An out-of-range kind leaves captions, visibility and positions untouched.
    if (kind < 0 || kind > 3)
        return;
    const Set& set = SETS[kind];
    for (int i = 0; i < 3; ++i) {
        GUI_Window* const button = Button(i);
        if (button == nullptr)
            continue;
        if (i < set.shown) {
            // Only shown buttons get a caption, and only if the button is a label; hidden buttons
            // keep their old text.
            if (auto* label = WindowCast<GUI_Label>(button))
                label->SetTextID(set.keys[static_cast<std::size_t>(i)]);
        }
        // With kind 2, for example, buttons 0 and 1 are shown and button 2 is hidden.
        button->SetHidden(i >= set.shown);
    }
    FitButtons();
}

void MessageBoxInterface::FitButtons()
{
    std::vector<GUI_Window*> shown;
    for (int i = 0; i < 3; ++i) {
        GUI_Window* const button = Button(i);
        if (button != nullptr && !button->IsHidden())
            shown.push_back(button);
    }
    if (shown.empty())
        return;
    // Every button takes the last one's width.
    const int width = shown.back()->GetWidth();
    for (GUI_Window* const button : shown)
        button->SetRect(button->GetLeft(), button->GetTop(), button->GetLeft() + width, button->GetBottom(), true);
    // Positions depend on the new widths, so the row is re-laid out after resizing.
    Rearrange();
}

void MessageBoxInterface::Rearrange()
{
    ArrangeButtons(m_Arrangement, m_Gap);
}

void MessageBoxInterface::ArrangeButtons(int arrangement, int gap)
{
    m_Arrangement = arrangement;
    m_Gap = gap;
    GUI_Window* const box = FindWindow(u"winMessageBox", GUI_KIND_ANY);
    if (box == nullptr)
        return;
    int x0 = 0;
    int y0 = 0;
    int width = 0;
    int height = 0;
    box->GetClientRect(x0, y0, width, height);
    int x1 = x0 + width;
    int y1 = y0 + height;
    box->FromClient(x0, y0);
    box->FromClient(x1, y1);
    const int left = x0;
    const int right = x1;
    // Buttons' bottom edges sit BASE_LINE_INSET pixels above the client area's bottom, converted
    // by FromClient.
    const int base = y1 - BASE_LINE_INSET;
    std::vector<GUI_Window*> buttons;
    for (int i = 0; i < 3; ++i) {
        GUI_Window* const button = Button(i);
        if (button != nullptr && !button->IsHidden())
            buttons.push_back(button);
    }
    // 0 is a row from the left, 1 is a centred row, 2 is a row ending at the right, and 3 and 4
    // are columns stacked upward at the left and right; any other value leaves the buttons where
    // they are.
    switch (arrangement) {
    case 0:
    case 1: {
        int x = left;
        if (arrangement == 1) {
            int total = 0;
            for (const GUI_Window* const button : buttons)
                total += button->GetWidth();
            if (!buttons.empty())
                total += gap * static_cast<int>(buttons.size() - 1);
            // With left 0, right 300, two 80-wide buttons and gap 10, total is 170 and the row
            // starts at x = 65.
            x = left + (right - left - total) / 2;
        }
        for (GUI_Window* const button : buttons) {
            button->MoveTo(x, base - button->GetHeight(), true);
            x += button->GetWidth() + gap;
        }
        break;
    }
    case 2: {
        int x = right;
        // Walking backwards places the last button against the right edge while keeping the
        // left-to-right order.
        for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
            (*it)->MoveTo(x - (*it)->GetWidth(), base - (*it)->GetHeight(), true);
            x -= (*it)->GetWidth() + gap;
        }
        break;
    }
    case 3: {
        int y = base;
        // The first button sits lowest, and each following one goes above it.
        for (GUI_Window* const button : buttons) {
            button->MoveTo(left, y - button->GetHeight(), true);
            y -= button->GetHeight() + gap;
        }
        break;
    }
    case 4: {
        int y = base;
        // Walking backwards here puts the last button lowest in the right-hand column.
        for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
            (*it)->MoveTo(right - (*it)->GetWidth(), y - (*it)->GetHeight(), true);
            y -= (*it)->GetHeight() + gap;
        }
        break;
    }
    default:
        break;
    }
}

bool MessageBoxInterface::HandleInput(const GUI_InputEvent& event)
{
    if (IsCommand(event)) {
        // The click effect plays for any command event, even one sent by something other than
        // these buttons.
        PlayClickEffect(event);
        for (int i = 0; i < 3; ++i) {
            if (SenderIs(event, BUTTON_NAMES[i])) {
                // The event is consumed and m_Result holds 0, 1 or 2.
                m_Result = i;
                return true;
            }
        }
    }
    return GameInterface::HandleInput(event);
}
