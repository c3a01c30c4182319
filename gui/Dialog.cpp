/*
 * The base of the floating dialogs: a nine-piece texture frame drawn around the window, clamping
 * to the screen on every resize, dragging by a drag area under mouse capture, and a layout pass
 * that runs before the next draw when one was asked for. SetRect is the path that keeps the window
 * on screen. It moves the children itself and calls GUI_Window::SetRect directly, so a subclass
 * override is not re-entered. HandleInput does its own raise and drag work and then passes every
 * event on to GUI_Window.
 */
#include "gui/Dialog.h"

#include "engine/raster/Raster.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "gui/GUI_Manager.h"

namespace {

// Passed with each corner piece; the edges and the centre are tiled instead.
constexpr std::uint32_t DRAW_WHOLE_TEXTURE = 0x80000000u;

// A half-open test: the right and bottom edges count as outside.
bool PointIn(const RasterRect& rect, int x, int y)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

} // namespace

Dialog::Dialog(std::uint32_t kind) : GUI_Window(kind)
{
    // -1 in every slot means no frame piece, so DrawFrame draws nothing until textures are set.
    m_Frame.fill(-1);
}

Dialog::~Dialog()
{
    GameDisplay* const display = GetGameDisplay();
    // A window still registered at deletion would stay in the display's list, so it is removed
    // here.
    if (display->IsWindowRegistered(this))
        display->UnregisterWindow(this);
}

void Dialog::SetFrameTextures(int lt, int rt, int lb, int rb, int top, int bottom, int left, int right, int centre)
{
    m_Frame = {lt, rt, lb, rb, top, bottom, left, right, centre};
    // Setting the same rectangle with layout on lets the window lay itself out again around the
    // new pieces.
    SetRect(m_Left, m_Top, m_Right, m_Bottom, true);
}

void Dialog::SetDragArea(const RasterRect* area)
{
    // The default {0,0,-1,-1} has no positive width, so HandleInput never starts a drag with it.
    m_DragArea = area != nullptr ? *area : RasterRect{0, 0, -1, -1};
}

void Dialog::CenterOnScreen()
{
    const RasterRect& screen = s_ScreenRect;
    // Centres the window on the screen: a 1024-wide screen and a 400-wide window give left 312.
    MoveTo((screen.right - screen.left - GetWidth()) / 2, (screen.bottom - screen.top - GetHeight()) / 2, true);
}

int Dialog::FramePieceWidth(int piece) const
{
    // A negative slot has no texture record to ask for, so it counts as size 0.
    return m_Frame[piece] < 0 ? 0 : GetGameDisplay()->GetTextureRecord(m_Frame[piece]).width;
}

int Dialog::FramePieceHeight(int piece) const
{
    return m_Frame[piece] < 0 ? 0 : GetGameDisplay()->GetTextureRecord(m_Frame[piece]).height;
}

// The window is cut to the screen's size, then moved back inside it.
void Dialog::SetRect(int left, int top, int right, int bottom, bool layout)
{
    const RasterRect& screen = s_ScreenRect;
    // The window is cut first: on a screen 800 wide, left 100 and right 1000 become left 100 and
    // right 900.
    if (right - left > screen.Width())
        right = left + screen.Width();
    if (bottom - top > screen.Height())
        bottom = top + screen.Height();
    GUI_Window::SetRect(left, top, right, bottom, layout);

    // It is then moved back. A right edge past the screen shifts the window left, and a negative
    // left or top shifts it right or down. Right 900 on an 800 screen gives dx -100, which moves
    // 100..900 to 0..800.
    int dx = m_Right > screen.right ? screen.right - m_Right : 0;
    int dy = m_Bottom > screen.bottom ? screen.bottom - m_Bottom : 0;
    if (m_Left < 0)
        dx -= m_Left;
    if (m_Top < 0)
        dy -= m_Top;
    // A rectangle that already fits needs no second set.
    if (dx == 0 && dy == 0)
        return;
    // Children move on their own; this window's rectangle is set here so a subclass's SetRect is not re-entered.
    if (layout) {
        for (GUI_Window* const child : std::vector<GUI_Window*>(m_Children)) {
            child->MoveBy(dx, dy, true);
        }
    }
    GUI_Window::SetRect(m_Left + dx, m_Top + dy, m_Right + dx, m_Bottom + dy, layout);
}

bool Dialog::PrepareDraw()
{
    if (m_bHidden)
        return false;
    // Refresh runs once per layout request, not every frame; RecalcLayout sets the flag again.
    if (m_bNeedsLayout) {
        Refresh();
        m_bNeedsLayout = false;
    }
    return true;
}

void Dialog::Draw()
{
    if (!PrepareDraw())
        return;
    // The order sets the stacking: background, then border, then frame pieces, with the children
    // drawn on top.
    DrawBackground();
    DrawBorder();
    DrawFrame();
    DrawChildren();
    m_bDirty = false;
}

void Dialog::DrawFrame()
{
    Raster* const raster = GetRaster();
    const float z = m_Depth;
    const auto L = static_cast<float>(m_Left);
    const auto T = static_cast<float>(m_Top);
    const auto R = static_cast<float>(m_Right);
    const auto B = static_cast<float>(m_Bottom);
    const auto w = [this](int piece) { return static_cast<float>(FramePieceWidth(piece)); };
    const auto h = [this](int piece) { return static_cast<float>(FramePieceHeight(piece)); };

    // The centre fills the area inside the edges, so edges of size 0 let it cover the whole
    // window.
    if (m_Frame[FRAME_CENTRE] >= 0)
        raster->DrawTextureTiled(m_Frame[FRAME_CENTRE], L + w(FRAME_LEFT), T + h(FRAME_TOP), R - w(FRAME_RIGHT),
                                 B - h(FRAME_BOTTOM), z, 0);
    // Edges are tiled along their whole sides. The corners are drawn last, over the ends where the
    // edges meet.
    if (m_Frame[FRAME_TOP] >= 0)
        raster->DrawTextureTiled(m_Frame[FRAME_TOP], L, T, R, T + h(FRAME_TOP), z, 0);
    if (m_Frame[FRAME_BOTTOM] >= 0)
        raster->DrawTextureTiled(m_Frame[FRAME_BOTTOM], L, B - h(FRAME_BOTTOM), R, B, z, 0);
    if (m_Frame[FRAME_LEFT] >= 0)
        raster->DrawTextureTiled(m_Frame[FRAME_LEFT], L, T, L + w(FRAME_LEFT), B, z, 0);
    if (m_Frame[FRAME_RIGHT] >= 0)
        raster->DrawTextureTiled(m_Frame[FRAME_RIGHT], R - w(FRAME_RIGHT), T, R, B, z, 0);

    if (m_Frame[FRAME_LT] >= 0)
        raster->DrawTexture(m_Frame[FRAME_LT], L, T, L + w(FRAME_LT), T + h(FRAME_LT), z, DRAW_WHOLE_TEXTURE);
    if (m_Frame[FRAME_RT] >= 0)
        raster->DrawTexture(m_Frame[FRAME_RT], R - w(FRAME_RT), T, R, T + h(FRAME_RT), z, DRAW_WHOLE_TEXTURE);
    if (m_Frame[FRAME_LB] >= 0)
        raster->DrawTexture(m_Frame[FRAME_LB], L, B - h(FRAME_LB), L + w(FRAME_LB), B, z, DRAW_WHOLE_TEXTURE);
    if (m_Frame[FRAME_RB] >= 0)
        raster->DrawTexture(m_Frame[FRAME_RB], R - w(FRAME_RB), B - h(FRAME_RB), R, B, z, DRAW_WHOLE_TEXTURE);
}

bool Dialog::HandleInput(const GUI_InputEvent& event)
{
    // Only mouse events get the dialog's own handling here; every event still goes on to
    // GUI_Window at the end.
    if (event.type == GUI_EVENT_MOUSE && event.code >= 0 && event.code < 13) {
        const RasterRect& screen = s_ScreenRect;
        switch (event.code) {
        case GUI_MOUSE_LEFT_DOWN:
        case GUI_MOUSE_LEFT_DBLCLK:
            // A press inside the window raises it even when the press is outside the drag area.
            if (HitTest(event.x, event.y))
                GetGameDisplay()->BringWindowToFront(this);
            // The drag area is relative to the window, so the press is taken relative to the
            // top-left. The stored offset keeps the grab point under the cursor while dragging.
            if (m_DragArea.Width() > 0 && m_DragArea.Height() > 0 &&
                PointIn(m_DragArea, event.x - m_Left, event.y - m_Top)) {
                m_bDragging = true;
                m_DragOffsetX = event.x - m_Left;
                m_DragOffsetY = event.y - m_Top;
                // Capture sends the later moves and the release to this dialog, even when the
                // cursor is off its rectangle.
                GetGUIManager()->SetCapture(this);
            }
            break;
        case GUI_MOUSE_LEFT_UP:
            if (m_bDragging) {
                m_bDragging = false;
                GetGUIManager()->ReleaseCapture();
            }
            break;
        case GUI_MOUSE_MOVE:
            if (!m_bDragging)
                break;
            // A move without the left button means the release was missed, so the drag ends
            // without moving the window.
            if ((event.keys & GUI_KEY_LBUTTON) == 0) {
                m_bDragging = false;
                break;
            }
            {
                int left = event.x - m_DragOffsetX;
                int top = event.y - m_DragOffsetY;
                // The new position is clamped so the whole window stays on screen: with screen
                // right 800 and width 300, a wanted left of 600 gives 500.
                if (left < screen.left)
                    left = screen.left;
                else if (left + GetWidth() >= screen.right)
                    left = screen.right - GetWidth();
                if (top < screen.top)
                    top = screen.top;
                else if (top + GetHeight() >= screen.bottom)
                    top = screen.bottom - GetHeight();
                MoveTo(left, top, true);
                // WasMovedByLearner reports this until SetMovedByLearner clears it.
                m_bMovedByLearner = true;
            }
            break;
        default:
            break;
        }
    }
    return GUI_Window::HandleInput(event);
}
