/*
 * Runs the one global toolkit manager: it keeps top-level windows registered outside any screen,
 * the list of screens, the shared skin cache, and the hover, capture and last-click state.
 * Platform mouse events are turned into toolkit events and routed to the capturing window, then
 * the capturing screen, then the active screen, and otherwise to every screen and then the
 * registered windows. Windows queued for deletion are freed after the outermost dispatch and at
 * the end of Update, and screens queued for removal are removed at the start of Update. Windows
 * and screens report their removal or destruction here so no stale pointer to them is kept.
 */
#include "gui/GUI_Manager.h"

#include "engine/core/BitmapFile.h"
#include "engine/core/DataFault.h"
#include "engine/core/DataPath.h"
#include "engine/raster/Raster.h"
#include "engine/scene/FrameState.h"
#include "gui/GUI_Interface.h"
#include "gui/GUI_System.h"
#include "gui/GUI_Window.h"

#include <algorithm>

namespace {

// Created on first GetGUIManager call and destroyed by DeleteGUIManager; a later get makes a fresh
// manager.
std::unique_ptr<GUI_Manager> s_pManager;

std::uint32_t ToolkitKeys(std::uint32_t held)
{
    // Only these five platform bits carry over; any other held key is dropped.
    std::uint32_t keys = 0;
    if (held & plat::MK_CONTROL)
        keys |= GUI_KEY_CTRL;
    if (held & plat::MK_SHIFT)
        keys |= GUI_KEY_SHIFT;
    if (held & plat::MK_LBUTTON)
        keys |= GUI_KEY_LBUTTON;
    if (held & plat::MK_MBUTTON)
        keys |= GUI_KEY_MBUTTON;
    if (held & plat::MK_RBUTTON)
        keys |= GUI_KEY_RBUTTON;
    return keys;
}

// Down, up and double-click codes by button: the second press of a double click keeps its own code.
int ButtonCode(int button, plat::EventType type)
{
    // Up adds 1 and double-click adds 3, so a right release is GUI_MOUSE_RIGHT_DOWN + 1. An
    // unknown button gives -1, which TranslateMouseMessage refuses.
    const int offset = type == plat::EventType::ButtonUp ? 1 : type == plat::EventType::DoubleClick ? 3 : 0;
    switch (button) {
    case plat::BUTTON_LEFT:
        return GUI_MOUSE_LEFT_DOWN + offset;
    case plat::BUTTON_MIDDLE:
        return GUI_MOUSE_MIDDLE_DOWN + offset;
    case plat::BUTTON_RIGHT:
        return GUI_MOUSE_RIGHT_DOWN + offset;
    default:
        return -1;
    }
}

template <typename T>
bool Contains(const std::vector<T*>& list, const T* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

template <typename T>
void Erase(std::vector<T*>& list, const T* item)
{
    // Removes every copy of the item, not only the first.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// A skin is worn whole: a window piece whose picture is missing or cannot be decoded leaves every window that
// wears it without its panel, so it is a fault of the screen as the skin is read, not when a window first needs
// it. A path the skin may not use is named as such and is no fault of the picture.
void CheckSkinPictures(const GUI_Skin& skin)
{
    for (const std::u16string_view key : WINDOW_PIECE_KEYS) {
        const SkinPieceValue piece = ParseSkinPieceValue(skin.Lookup(key));
        // Pieces without a picture and paths outside the data folder are skipped. A picture is
        // loaded only to prove it decodes and is then discarded.
        if (!piece.HasImage() || !IsInsideDataFolder(piece.file, skin.GetPath()))
            continue;
        const std::u16string path = GUI_System::JoinPath(GUI_System::GetDataDirectory(), piece.file);
        RasterBitmap picture;
        if (!LoadPictureFile(path, picture))
            ReportNeededPicture(path);
    }
}

} // namespace

GUI_Manager::~GUI_Manager()
{
    // Windows still queued for deletion are freed with the manager.
    FlushDeletions();
}

// ---- Windows ------------------------------------------------------------------------------------------------------

void GUI_Manager::RegisterWindow(GUI_Window* window, bool marked)
{
    TESSEL_ASSERT(window != NULL);
    if (window == nullptr)
        return;
    // A second registration adds no second list entry, but may still mark the window.
    if (m_Registered.Insert(window))
        m_Windows.push_back(window);
    if (marked)
        m_Marked.Insert(window);
}

bool GUI_Manager::UnregisterWindow(GUI_Window* window)
{
    TESSEL_ASSERT(window != NULL);
    if (window == nullptr)
        return false;
    m_Marked.Erase(window);
    if (m_Registered.Erase(window)) {
        if (!Contains(m_Windows, window)) {
            TESSEL_ASSERT(false);
            return false;
        }
        Erase(m_Windows, window);
        OnWindowRemoved(window);
        return true;
    }
    // A window that is not top-level may be the child of a registered one; it is removed from
    // there instead.
    for (GUI_Window* const registered : std::vector<GUI_Window*>(m_Windows)) {
        if (registered->RemoveChild(window))
            return true;
    }
    return false;
}

void GUI_Manager::UnregisterMarkedWindows()
{
    bool releasedCapture = false;
    // One pass drops every marked window and any hover or capture inside it. The marks are cleared
    // even for windows that were never in the list.
    std::erase_if(m_Windows, [this, &releasedCapture](GUI_Window* window) {
        if (!m_Marked.Contains(window))
            return false;
        m_Registered.Erase(window);
        if (LiesIn(m_pHoverWindow, window))
            m_pHoverWindow = nullptr;
        if (LiesIn(m_pCaptureWindow, window)) {
            m_pCaptureWindow = nullptr;
            releasedCapture = true;
        }
        return true;
    });
    m_Marked.Clear();
    // The platform must not keep a capture that no window holds any more.
    if (releasedCapture && m_pCaptureInterface == nullptr)
        plat::SetMouseCapture(false);
}

bool GUI_Manager::IsRegistered(const GUI_Window* window, bool recursive) const
{
    if (m_Registered.Contains(window))
        return true;
    if (!recursive || window == nullptr)
        return false;
    // With recursion a descendant of a registered window counts as registered.
    for (const GUI_Window* const registered : m_Windows) {
        if (registered->IsAncestorOf(window, true))
            return true;
    }
    return false;
}

void GUI_Manager::BringToFront(GUI_Window* window)
{
    TESSEL_ASSERT(window != NULL);
    if (window == nullptr || !m_Registered.Contains(window))
        return;
    // The end of the list is the front: hit tests and dispatch walk it from the back.
    Erase(m_Windows, window);
    m_Windows.push_back(window);
}

void GUI_Manager::Clear()
{
    // Screens, skins and pending deletions are kept. Window tracking and pointer state are reset,
    // and the unreadable-skin set is emptied so a failing skin is reported again.
    m_UnreadableSkins.clear();
    m_Windows.clear();
    m_Registered.Clear();
    m_pHoverWindow = nullptr;
    m_pCaptureWindow = nullptr;
    m_pCaptureInterface = nullptr;
    m_pClickWindow = nullptr;
}

GUI_Window* GUI_Manager::GetWindowAt(int x, int y, const std::set<GUI_Window*>* excluded)
{
    if (!m_bHasMainWindow)
        return nullptr;
    int width = 0;
    int height = 0;
    plat::GetClientSize(width, height);
    // Points outside the client area hit nothing, even if a window extends past it.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return nullptr;
    // Registered windows come before screens, topmost first; among screens the first listed wins.
    for (auto it = m_Windows.rbegin(); it != m_Windows.rend(); ++it) {
        if (excluded != nullptr && excluded->count(*it) != 0)
            continue;
        if (GUI_Window* const hit = (*it)->FindWindowAt(x, y, true, excluded))
            return hit;
    }
    for (GUI_Interface* const screen : m_Interfaces) {
        if (GUI_Window* const hit = screen->FindWindowAt(x, y, true, excluded))
            return hit;
    }
    return nullptr;
}

void GUI_Manager::InvalidateWindow(GUI_Window* window)
{
    TESSEL_ASSERT(window != NULL);
    if (window == nullptr || !m_bHasMainWindow)
        return;
    // Only a window that is shown somewhere, under a parent or on a screen, causes a repaint, and
    // the whole raster is invalidated.
    if (window->GetParent() != nullptr || window->GetInterface() != nullptr)
        GetRaster()->Invalidate();
}

bool GUI_Manager::LiesIn(const GUI_Window* window, const GUI_Window* container) const
{
    // A window lies in itself as well as in its ancestors.
    return window != nullptr && container != nullptr && (window == container || container->IsAncestorOf(window, true));
}

bool GUI_Manager::LiesIn(const GUI_Window* window, const GUI_Interface* screen) const
{
    return window != nullptr && screen != nullptr && screen->ContainsWindow(window, true);
}

bool GUI_Manager::LiesInMarkedWindow(const GUI_Window* window) const
{
    // The window and each ancestor are checked, so a window inside a marked one counts as marked.
    for (const GUI_Window* w = window; w != nullptr; w = w->GetParent()) {
        if (m_Marked.Contains(w))
            return true;
    }
    return false;
}

void GUI_Manager::NoteLeftClick(const GUI_InputEvent& event)
{
    if (!event.IsMouse())
        return;
    // NoteLeftClick runs before routing, so at a release the window pressed earlier still holds
    // the capture and is recorded as the clicked window. A click inside a window about to be
    // dropped records nothing.
    if (event.code == GUI_MOUSE_LEFT_DOWN || event.code == GUI_MOUSE_LEFT_DBLCLK) {
        m_pClickWindow = nullptr;
    } else if (event.code == GUI_MOUSE_LEFT_UP) {
        GUI_Window* const holder = GetCaptureWindow();
        m_pClickWindow = LiesInMarkedWindow(holder) ? nullptr : holder;
        m_ClickFrame = s_FrameCounter;
    }
}

void GUI_Manager::SpendClickOf(const GUI_Window* gone)
{
    if (!LiesIn(m_pClickWindow, gone))
        return;
    m_pClickWindow = nullptr;
    // Only in the frame the release came before: in a later one the pending press, if any, is not this click's.
    if (m_ClickFrame == s_FrameCounter)
        MouseState.leftClicked = 0;
}

void GUI_Manager::OnWindowRemoved(GUI_Window* window)
{
    // Removal matches descendants; destruction below matches only the exact window, and also
    // purges it from every list so it is never freed twice.
    SpendClickOf(window);
    if (LiesIn(m_pHoverWindow, window))
        m_pHoverWindow = nullptr;
    if (LiesIn(m_pCaptureWindow, window))
        m_pCaptureWindow = nullptr;
    m_bWindowsChanged = true;
}

void GUI_Manager::OnWindowDestroyed(GUI_Window* window)
{
    SpendClickOf(window);
    if (m_pHoverWindow == window)
        m_pHoverWindow = nullptr;
    if (m_pCaptureWindow == window) {
        m_pCaptureWindow = nullptr;
        plat::SetMouseCapture(false);
    }
    if (m_Registered.Erase(window))
        Erase(m_Windows, window);
    m_Marked.Erase(window);
    Erase(m_DeleteLater, window);
    m_bWindowsChanged = true;
}

void GUI_Manager::DeleteWindowLater(GUI_Window* window)
{
    // Duplicates are ignored, so each window is deleted once.
    if (window != nullptr && !Contains(m_DeleteLater, window))
        m_DeleteLater.push_back(window);
}

void GUI_Manager::FlushDeletions()
{
    while (!m_DeleteLater.empty()) {
        // Popped before delete, so entries queued or purged by the delete are seen on the next
        // pass.
        GUI_Window* const window = m_DeleteLater.back();
        m_DeleteLater.pop_back();
        delete window;
    }
}

void GUI_Manager::CallChangedCallback()
{
    if (m_ChangedCallback != nullptr)
        m_ChangedCallback();
}

// ---- Screens ------------------------------------------------------------------------------------------------------

void GUI_Manager::AddInterface(GUI_Interface* screen)
{
    TESSEL_ASSERT(screen != NULL);
    // A screen already listed is not added twice.
    if (screen == nullptr || HasInterface(screen))
        return;
    m_Interfaces.push_back(screen);
    screen->OnAdded();
    GetRaster()->Invalidate();
}

bool GUI_Manager::RemoveInterface(GUI_Interface* screen, bool now)
{
    TESSEL_ASSERT(screen != NULL);
    if (screen == nullptr)
        return false;
    // Capture and active state are dropped at once, even when the removal itself is deferred or
    // the screen is not listed.
    if (screen == m_pCaptureInterface) {
        if (LiesIn(m_pHoverWindow, screen))
            m_pHoverWindow = nullptr;
        m_pCaptureInterface = nullptr;
    }
    if (screen == m_pActiveInterface) {
        if (LiesIn(m_pHoverWindow, screen))
            m_pHoverWindow = nullptr;
        SetActiveInterface(nullptr);
    }
    if (!HasInterface(screen))
        return false;
    // A deferred removal is done at the start of the next Update; true means it was queued.
    if (!now) {
        m_RemovalQueue.push_back(screen);
        return true;
    }
    if (LiesIn(m_pHoverWindow, screen))
        m_pHoverWindow = nullptr;
    Erase(m_Interfaces, screen);
    screen->OnRemoved();
    return true;
}

void GUI_Manager::RemoveAllInterfaces()
{
    // Screens are dropped without their OnRemoved being called.
    m_Interfaces.clear();
    m_RemovalQueue.clear();
    m_pHoverWindow = nullptr;
    m_pCaptureWindow = nullptr;
    m_pCaptureInterface = nullptr;
    // An active overlay of a dropped screen would keep taking the input.
    m_pActiveInterface = nullptr;
}

bool GUI_Manager::HasInterface(const GUI_Interface* screen) const
{
    return Contains(m_Interfaces, screen);
}

void GUI_Manager::SetActiveInterface(GUI_Interface* screen)
{
    if (screen == m_pActiveInterface)
        return;
    // The hover is cleared and the old screen deactivated before the switch; the synthetic move
    // from RefreshMouse then picks a new hover before the new screen's OnActivate.
    ClearHoverWindow();
    GUI_Interface* const old = m_pActiveInterface;
    if (old != nullptr)
        old->OnDeactivate();
    m_pActiveInterface = screen;
    RefreshMouse();
    if (screen != nullptr)
        screen->OnActivate();
}

void GUI_Manager::OnInterfaceDestroyed(GUI_Interface* screen)
{
    if (m_pCaptureInterface == screen)
        m_pCaptureInterface = nullptr;
    if (m_pActiveInterface == screen)
        m_pActiveInterface = nullptr;
    Erase(m_Interfaces, screen);
    // Queued removals are purged so Update never reaches a destroyed screen.
    m_RemovalQueue.erase(std::remove(m_RemovalQueue.begin(), m_RemovalQueue.end(), screen), m_RemovalQueue.end());
}

// ---- Input --------------------------------------------------------------------------------------------------------

bool GUI_Manager::TranslateMouseMessage(const plat::Event& event, GUI_InputEvent& out)
{
    // Every field not set from the platform event starts from its default.
    out = GUI_InputEvent{};
    out.type = GUI_EVENT_MOUSE;
    out.x = event.x;
    out.y = event.y;
    out.keys = ToolkitKeys(event.keyState);
    switch (event.type) {
    case plat::EventType::MouseMove:
        out.code = GUI_MOUSE_MOVE;
        return true;
    case plat::EventType::ButtonDown:
    case plat::EventType::DoubleClick:
    case plat::EventType::ButtonUp:
        out.code = ButtonCode(event.button, event.type);
        return out.code >= 0;
    default:
        return false;
    }
}

bool GUI_Manager::HandleWindowMessage(const plat::Event& event, bool interfacesOnly)
{
    if (event.type == plat::EventType::Activate) {
        // A change of activation drops any capture; the event itself is never reported as handled.
        if (m_pCaptureWindow != nullptr || m_pCaptureInterface != nullptr)
            ReleaseCapture();
        return false;
    }
    GUI_InputEvent input;
    if (!TranslateMouseMessage(event, input))
        return false;
    return DispatchEvent(input, interfacesOnly);
}

bool GUI_Manager::DispatchEvent(const GUI_InputEvent& event, bool interfacesOnly)
{
    // The depth counter keeps a nested dispatch from freeing windows that an outer handler is
    // still using; only the outermost flushes.
    ++m_DispatchDepth;
    bool handled = false;
    NoteLeftClick(event);
    if (event.IsMove()) {
        GUI_Window* const found = GetWindowAt(event.x, event.y);
        if (found != m_pHoverWindow) {
            // The old hover is always told it was left, but while a screen is active only windows
            // on it are told they were entered.
            if (m_pHoverWindow != nullptr)
                m_pHoverWindow->OnMouseLeave();
            m_pHoverWindow = found;
            if (found != nullptr && (m_pActiveInterface == nullptr || m_pActiveInterface->ContainsWindow(found, true)))
                found->OnMouseEnter();
        }
    }
    if (m_pCaptureWindow != nullptr) {
        handled = m_pCaptureWindow->HandleInput(event);
    } else if (m_pCaptureInterface != nullptr) {
        handled = m_pCaptureInterface->HandleInput(event);
    } else if (m_pActiveInterface != nullptr) {
        handled = m_pActiveInterface->HandleInput(event);
    } else {
        // Screens are walked on a copy, in list order, skipping those removed by an earlier
        // handler.
        for (GUI_Interface* const screen : std::vector<GUI_Interface*>(m_Interfaces)) {
            if (HasInterface(screen) && screen->HandleInput(event)) {
                handled = true;
                break;
            }
        }
        // interfacesOnly keeps the event from the registered windows.
        if (!handled && !interfacesOnly) {
            const std::vector<GUI_Window*> windows(m_Windows);
            for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
                if (m_Registered.Contains(*it) && (*it)->HandleInput(event)) {
                    handled = true;
                    break;
                }
            }
        }
    }
    if (--m_DispatchDepth == 0)
        FlushDeletions();
    return handled;
}

void GUI_Manager::SetCapture(GUI_Window* window)
{
    // A window capture and a screen capture exclude each other.
    ReleaseCapture();
    m_pCaptureWindow = window;
    m_pCaptureInterface = nullptr;
    plat::SetMouseCapture(true);
}

void GUI_Manager::SetCaptureInterface(GUI_Interface* screen)
{
    ReleaseCapture();
    m_pCaptureInterface = screen;
    m_pCaptureWindow = nullptr;
    plat::SetMouseCapture(true);
}

void GUI_Manager::ReleaseCapture()
{
    if (m_pCaptureWindow != nullptr || m_pCaptureInterface != nullptr) {
        // Both are cleared before either callback, so a callback that re-enters finds no capture.
        // The platform capture is released even when nothing was held.
        GUI_Window* const window = m_pCaptureWindow;
        GUI_Interface* const screen = m_pCaptureInterface;
        m_pCaptureWindow = nullptr;
        m_pCaptureInterface = nullptr;
        if (window != nullptr)
            window->OnCaptureLost();
        // A screen's captured window loses the capture with the screen.
        if (screen != nullptr)
            screen->ReleaseCapture();
    }
    plat::SetMouseCapture(false);
}

GUI_Window* GUI_Manager::GetCaptureWindow() const
{
    // While a screen holds the capture, its own captured window is reported.
    if (m_pCaptureInterface != nullptr)
        return m_pCaptureInterface->GetCaptureWindow();
    return m_pCaptureWindow;
}

void GUI_Manager::RefreshMouse()
{
    if (!m_bHasMainWindow)
        return;
    plat::Event move;
    move.type = plat::EventType::MouseMove;
    // Builds a move at the current cursor with the held keys and sends it through full dispatch,
    // so hover and enter or leave follow layout changes; handlers see the move too.
    GetCursorPos(move.x, move.y);
    move.keyState = plat::GetHeldKeys();
    HandleWindowMessage(move, false);
}

void GUI_Manager::GetCursorPos(int& x, int& y) const
{
    plat::GetCursorPos(x, y);
}

void GUI_Manager::ClearHoverWindow()
{
    GUI_Window* const window = m_pHoverWindow;
    // Cleared before OnMouseLeave so the callback sees no hover.
    m_pHoverWindow = nullptr;
    if (window != nullptr)
        window->OnMouseLeave();
}

// ---- Frame, skins, devices ----------------------------------------------------------------------------------------

void GUI_Manager::Update()
{
    // Queued removals come first, so removed screens are not updated this frame.
    while (!m_RemovalQueue.empty()) {
        GUI_Interface* const screen = m_RemovalQueue.front();
        m_RemovalQueue.pop_front();
        RemoveInterface(screen, true);
    }
    for (GUI_Interface* const screen : std::vector<GUI_Interface*>(m_Interfaces)) {
        if (HasInterface(screen))
            screen->Update();
    }
    // Any number of window changes in one frame give one callback.
    if (m_bWindowsChanged) {
        CallChangedCallback();
        m_bWindowsChanged = false;
    }
    FlushDeletions();
}

void GUI_Manager::Draw()
{
    // Only screens are drawn here, in list order.
    for (GUI_Interface* const screen : std::vector<GUI_Interface*>(m_Interfaces)) {
        if (HasInterface(screen))
            screen->Draw();
    }
}

GUI_Skin* GUI_Manager::FindSkin(std::u16string_view fileName) const
{
    const auto it = m_Skins.find(fileName);
    return it != m_Skins.end() ? it->second.get() : nullptr;
}

GUI_Skin* GUI_Manager::GetSkin(std::u16string_view fileName)
{
    // A cached skin costs only a reference; each GetSkin needs one ReleaseSkin.
    if (GUI_Skin* const cached = FindSkin(fileName)) {
        ++cached->m_RefCount;
        return cached;
    }
    // The name must lie inside the data folder as judged from the file being read.
    if (!IsInsideDataFolder(fileName, GUI_System::GetFileBeingRead()))
        return nullptr;
    auto skin = std::make_unique<GUI_Skin>();
    const std::u16string path = GUI_System::JoinPath(GUI_System::GetDataDirectory(), fileName);
    const std::u16string named = GUI_System::DataFileName(fileName);
    if (!skin->ReadSkin(path, named)) {
        // An unreadable name is reported once until Clear, as missing or as not a skin depending
        // on whether the file can be read.
        if (m_UnreadableSkins.emplace(fileName).second)
            ReportDataFault(named, plat::IsReadable(path) ? "this file is no skin" : "this skin is missing");
        return nullptr;
    }
    // Faulty pictures are reported, but the skin is still cached and returned.
    CheckSkinPictures(*skin);
    skin->m_RefCount = 1;
    GUI_Skin* const out = skin.get();
    m_Skins.emplace(std::u16string(fileName), std::move(skin));
    return out;
}

bool GUI_Manager::ReleaseSkin(GUI_Skin* skin)
{
    if (skin == nullptr)
        return false;
    // Searched by pointer; the last reference erases the entry and frees the skin. False if the
    // skin is not cached.
    for (auto it = m_Skins.begin(); it != m_Skins.end(); ++it) {
        if (it->second.get() != skin)
            continue;
        if (skin->m_RefCount > 1)
            --skin->m_RefCount;
        else
            m_Skins.erase(it);
        return true;
    }
    return false;
}

void GUI_Manager::OnDeviceLost()
{
    // Screens first, then registered windows, each on a copy and skipping those removed meanwhile.
    for (GUI_Interface* const screen : std::vector<GUI_Interface*>(m_Interfaces)) {
        if (HasInterface(screen))
            screen->OnDeviceLost();
    }
    for (GUI_Window* const window : std::vector<GUI_Window*>(m_Windows)) {
        if (m_Registered.Contains(window))
            window->OnDeviceLost();
    }
}

void GUI_Manager::ReloadTextures()
{
    for (GUI_Interface* const screen : std::vector<GUI_Interface*>(m_Interfaces)) {
        if (HasInterface(screen))
            screen->ReloadTextures();
    }
    for (GUI_Window* const window : std::vector<GUI_Window*>(m_Windows)) {
        if (m_Registered.Contains(window))
            window->ReloadTextures();
    }
}

void GUI_Manager::Resize(int width, int height)
{
    for (GUI_Interface* const screen : std::vector<GUI_Interface*>(m_Interfaces)) {
        // Every listed screen gets the new size.
        screen->OnResize(width, height);
    }
}

GUI_Manager* GetGUIManager()
{
    if (!s_pManager)
        s_pManager = std::make_unique<GUI_Manager>();
    return s_pManager.get();
}

void DeleteGUIManager()
{
    s_pManager.reset();
}
