/*
 * A vertical scroll bar built from up to four buttons it is given: up arrow, down arrow, track and
 * thumb, any of which may be null. The position, from 0 to m_Maximum, maps to the thumb's offset
 * inside the track's usable range, which lies between the arrows and inside the track's skin
 * insets. Layout and every setter end in UpdateThumb, which recomputes that range and places the
 * thumb. HandleInput drags the thumb while the manager's capture is on it, and steps on presses of
 * the other parts. Update repeats the held part's step on a timer while any capture lasts.
 */
#include "gui/GUI_ScrollBar.h"

#include "engine/core/FrameWake.h"
#include "gui/GUI_Button.h"
#include "gui/GUI_Manager.h"
#include "gui/GUI_System.h"
#include "platform/Platform.h"

#include <algorithm>

namespace {

// A part's design rect: differences between two parts' design rects give offsets, which are
// applied to the track's current placement.
struct DesignRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

DesignRect DesignOf(const GUI_Window* window)
{
    DesignRect out;
    window->GetDesignRect(out.left, out.top, out.right, out.bottom);
    return out;
}

} // namespace

GUI_ScrollBar::GUI_ScrollBar(GUI_Button* up, GUI_Button* down, GUI_Button* track, GUI_Button* thumb)
    : m_pUp(up), m_pDown(down), m_pTrack(track), m_pThumb(thumb)
{
}

// The position is stored unclamped. UpdateThumb clamps the offset, so a position above the maximum
// draws the thumb at the bottom.
void GUI_ScrollBar::SetPosition(int position)
{
    m_Position = position;
    UpdateThumb();
}

// Lowering the maximum pulls the position down with it. Raising it leaves the position as it is.
void GUI_ScrollBar::SetMaximum(int maximum)
{
    m_Maximum = maximum;
    if (m_Position > maximum)
        m_Position = maximum;
    UpdateThumb();
}

// A percentage of the usable range. For example, 25 on a range of 200 pixels gives a 50-pixel
// thumb (see ThumbHeight).
void GUI_ScrollBar::SetPageSize(float percent)
{
    m_PageSize = percent;
    UpdateThumb();
}

void GUI_ScrollBar::SetDisabled(bool disabled)
{
    for (GUI_Button* const part : {m_pUp, m_pDown, m_pTrack, m_pThumb}) {
        if (part != nullptr)
            part->SetDisabled(disabled);
    }
}

// Call after the track has moved. The arrows are placed first because UpdateThumb reads their
// design rects to find the range.
void GUI_ScrollBar::Layout()
{
    if (m_pTrack != nullptr) {
        const DesignRect track = DesignOf(m_pTrack);
        if (m_pUp != nullptr) {
            const DesignRect up = DesignOf(m_pUp);
            m_pUp->MoveTo(m_pTrack->GetLeft() + (up.left - track.left), m_pTrack->GetTop() + (up.top - track.top), true);
        }
        if (m_pDown != nullptr) {
            const DesignRect down = DesignOf(m_pDown);
            // The down arrow keeps its design distance from the track's bottom (above it, not below).
            m_pDown->MoveTo(m_pTrack->GetLeft() + (down.left - track.left),
                            m_pTrack->GetBottom() - (track.bottom - down.top), true);
        }
    }
    UpdateThumb();
}

// Uses the range from the last UpdateThumb. It never goes below SCROLL_THUMB_MIN_HEIGHT, even if
// that is taller than the range.
int GUI_ScrollBar::ThumbHeight() const
{
    const int range = m_RangeBottom - m_RangeTop;
    return std::max(static_cast<int>(static_cast<float>(range) * m_PageSize / 100.0f), SCROLL_THUMB_MIN_HEIGHT);
}

void GUI_ScrollBar::UpdateThumb()
{
    m_RangeTop = 0;
    m_RangeBottom = 0;
    // Without a track the range stays 0 to 0 and the thumb is not moved.
    if (m_pTrack == nullptr)
        return;
    const DesignRect track = DesignOf(m_pTrack);
    int insetLeft = 0;
    int insetTop = 0;
    int insetRight = 0;
    int insetBottom = 0;
    m_pTrack->GetSkinInsets(insetLeft, insetTop, insetRight, insetBottom);
    m_RangeTop = m_pTrack->GetTop();
    m_RangeBottom = m_pTrack->GetBottom();
    if (m_pUp != nullptr) {
        const DesignRect up = DesignOf(m_pUp);
        // The range starts below the up arrow: the track's top, plus the arrow's design offset and
        // height, plus the top inset.
        m_RangeTop = m_pTrack->GetTop() + (up.top - track.top) + insetTop + (up.bottom - up.top);
    }
    if (m_pDown != nullptr) {
        const DesignRect down = DesignOf(m_pDown);
        m_RangeBottom = m_pTrack->GetBottom() - (track.bottom - down.top) - insetBottom;
    }
    if (m_pThumb == nullptr)
        return;
    const int range = m_RangeBottom - m_RangeTop;
    const int height = ThumbHeight();
    // Example: range 200, height 50, maximum 10, position 4 gives 150 * 4 / 10 = 60 pixels below
    // m_RangeTop. The product is taken in long long to avoid overflow. A maximum below 1 puts the
    // thumb at the top.
    int offset = m_Maximum >= 1 ? static_cast<int>(static_cast<long long>(range - height) * m_Position / m_Maximum) : 0;
    if (offset + height > range)
        offset = range - height;
    // A thumb taller than the range gives a negative offset, which lands here at 0.
    if (offset < 0)
        offset = 0;
    const DesignRect thumb = DesignOf(m_pThumb);
    const int left = m_pTrack->GetLeft() + (thumb.left - track.left);
    // The thumb keeps its design width and horizontal offset from the track.
    m_pThumb->SetRect(left, m_RangeTop + offset, left + (thumb.right - thumb.left), m_RangeTop + offset + height, true);
}

// Arrows move by m_LineStep and the track by m_PageStep toward the side of the thumb that y is on,
// clamped to 0..m_Maximum. A y within the thumb, or a track with no thumb, changes nothing but
// still returns true.
bool GUI_ScrollBar::OnButtonClick(GUI_Button* button, int /*x*/, int y)
{
    TESSEL_ASSERT(button != NULL);
    if (button == nullptr)
        return false;
    const int before = m_Position;
    if (button == m_pUp) {
        m_Position = std::max(m_Position - m_LineStep, 0);
    } else if (button == m_pDown) {
        m_Position = std::min(m_Position + m_LineStep, m_Maximum);
    } else if (button == m_pTrack) {
        if (m_pThumb != nullptr && y >= m_pThumb->GetBottom())
            m_Position = std::min(m_Position + m_PageStep, m_Maximum);
        else if (m_pThumb != nullptr && y < m_pThumb->GetTop())
            m_Position = std::max(m_Position - m_PageStep, 0);
    } else {
        return false;
    }
    if (m_Position != before)
        UpdateThumb();
    return true;
}

bool GUI_ScrollBar::HandleInput(const GUI_InputEvent& event)
{
    GUI_Manager* const manager = GUI_System::GetManager();
    // A drag works only while the manager's capture is on the thumb. Capture is the only way the
    // thumb is handled, because presses below skip it.
    if (event.IsMove() && manager != nullptr && m_pThumb != nullptr && manager->GetCaptureWindow() == m_pThumb) {
        if (!m_pThumb->IsCaptured())
            return false;
        m_pThumb->OnMouseEnter();
        int pressX = 0;
        int pressY = 0;
        m_pThumb->GetPressOffset(pressX, pressY);
        const int height = m_pThumb->GetHeight();
        // The cursor minus the press offset, kept between m_RangeTop and the last top that still
        // fits. std::max guards the case where the thumb is taller than the range.
        const int top = std::clamp(event.y - pressY, m_RangeTop, std::max(m_RangeTop, m_RangeBottom - height));
        const int free = (m_RangeBottom - m_RangeTop) - height;
        // The thumb fills the range, so there is nothing to scroll. The move is still consumed.
        if (free < 1)
            return true;
        // The inverse of UpdateThumb's mapping: free 150 with top 60 below m_RangeTop and maximum
        // 10 gives position 4. The thumb follows the cursor pixel-exactly rather than snapping to
        // the position.
        m_Position = static_cast<int>(static_cast<long long>(top - m_RangeTop) * m_Maximum / free);
        m_pThumb->MoveTo(m_pThumb->GetLeft(), top, true);
        return true;
    }
    if (event.IsMouse() && event.code == GUI_MOUSE_LEFT_UP) {
        // m_pHeld is cleared before forwarding, so Update stops repeating. The release returns
        // false, so it goes on to other handlers.
        if (m_pHeld != nullptr) {
            GUI_Button* const held = m_pHeld;
            m_pHeld = nullptr;
            held->HandleInput(event);
        }
        return false;
    }
    if (event.IsMouse() && (event.code == GUI_MOUSE_LEFT_DOWN || event.code == GUI_MOUSE_LEFT_DBLCLK)) {
        // GetWindowAt finds the topmost window. Where the thumb covers the track, found is the
        // thumb, which matches no part here.
        GUI_Window* const found = manager != nullptr ? manager->GetWindowAt(event.x, event.y) : nullptr;
        GUI_Button* button = nullptr;
        for (GUI_Button* const part : {m_pUp, m_pDown, m_pTrack}) {
            if (part != nullptr && found == part)
                button = part;
        }
        if (button == nullptr)
            return false;
        // Starts the repeat timer with no repeat yet, then applies one step immediately.
        m_pHeld = button;
        m_PressTime = plat::TimeGetTime();
        m_LastRepeatTime = 0;
        m_bRepeatedSincePress = false;
        button->HandleInput(event);
        OnButtonClick(button, event.x, event.y);
        return true;
    }
    // Command events from its own parts count as handled here.
    if (event.type == GUI_EVENT_COMMAND) {
        for (GUI_Button* const part : {m_pUp, m_pDown, m_pTrack, m_pThumb}) {
            if (part != nullptr && event.sender == part)
                return true;
        }
    }
    return false;
}

void GUI_ScrollBar::Update()
{
    GUI_Manager* const manager = GUI_System::GetManager();
    if (manager == nullptr || manager->GetCaptureWindow() == nullptr) {
        // With no capture at all, the release may have gone elsewhere, so holding stops.
        m_pHeld = nullptr;
        return;
    }
    if (m_pHeld == nullptr || !m_pHeld->IsPressed())
        return;
    const std::uint32_t now = plat::TimeGetTime();
    // The first repeat waits m_FirstRepeatDelay after the press, then repeats come every
    // m_RepeatInterval. Each wait requests a frame for when it ends.
    if (now - m_PressTime < m_FirstRepeatDelay) {
        RequestFrameAfter(m_PressTime, m_FirstRepeatDelay);
        return;
    }
    if (m_bRepeatedSincePress && now - m_LastRepeatTime < m_RepeatInterval) {
        RequestFrameAfter(m_LastRepeatTime, m_RepeatInterval);
        return;
    }
    RequestFrameAfter(now, m_RepeatInterval);
    int x = 0;
    int y = 0;
    // Uses the current cursor, so a held track pages until the thumb reaches the cursor; after
    // that OnButtonClick changes nothing.
    GUI_System::GetCursorPos(x, y);
    OnButtonClick(m_pHeld, x, y);
    m_LastRepeatTime = now;
    m_bRepeatedSincePress = true;
}
