/*
 * Keeps one screen's top-level windows in a list whose order is both drawing order and input
 * priority: the last window is drawn last and is offered input and hit tests first. Update, Draw
 * and HandleInput are driven from outside once per frame or per event, and most loops walk a copy
 * of the list and recheck membership, because a window may add or remove windows while it runs.
 * Mouse capture and hover are tracked here and mirrored to the global GUI_Manager, which is told
 * when this screen or its windows go away. Layouts are read from record streams, with screen
 * records up to version 10 followed by sibling window records and later ones holding their windows
 * inside.
 */
#include "gui/GUI_Interface.h"

#include "engine/core/TextHelpers.h"
#include "gui/GUI_Manager.h"
#include "gui/GUI_System.h"
#include "gui/GUI_Window.h"
#include "gui/LayoutRecords.h"
#include "platform/Platform.h"

#include <algorithm>
#include <climits>
#include <memory>

// Windows go first, then the manager drops every pointer it holds to this screen.
GUI_Interface::~GUI_Interface()
{
    DeleteAllWindows();
    if (GUI_Manager* const manager = GUI_System::GetManager())
        manager->OnInterfaceDestroyed(this);
}

void GUI_Interface::DeleteAllWindows()
{
    // The member list is emptied before any window is deleted, so the loop runs over a private
    // copy that nothing reached from the deletes can change. Each window is detached from this
    // screen before it is freed.
    const std::vector<GUI_Window*> windows = std::move(m_Windows);
    m_Windows.clear();
    m_pCaptureWindow = nullptr;
    m_pHoverWindow = nullptr;
    for (GUI_Window* const window : windows) {
        window->SetInterface(nullptr);
        delete window;
    }
}

void GUI_Interface::Update()
{
    // A window removed by an earlier window's Update is skipped rather than updated.
    for (GUI_Window* const window : std::vector<GUI_Window*>(m_Windows)) {
        if (std::find(m_Windows.begin(), m_Windows.end(), window) != m_Windows.end())
            window->Update();
    }
}

void GUI_Interface::Draw()
{
    if (m_bHidden)
        return;
    // A refresh asked for between frames is done once, just before the next draw.
    if (m_bRefreshPending) {
        m_bRefreshPending = false;
        Refresh();
    }
    for (GUI_Window* const window : m_Windows) {
        if (!window->IsHidden())
            window->Draw();
    }
}

bool GUI_Interface::HandleInput(const GUI_InputEvent& event)
{
    // Hover changes on moves only. The old window is told it was left before the new one is told
    // it was entered; either may be null.
    if (event.IsMove()) {
        GUI_Window* const found = FindWindowAt(event.x, event.y, true, nullptr);
        if (found != m_pHoverWindow) {
            GUI_Window* const old = m_pHoverWindow;
            m_pHoverWindow = found;
            OnMouseLeaveWindow(old);
            OnMouseEnterWindow(found);
        }
    }
    // A capturing window takes every event, even those outside it or over a window above it.
    if (m_pCaptureWindow != nullptr)
        return m_pCaptureWindow->HandleInput(event);
    const std::vector<GUI_Window*> windows(m_Windows);
    // Topmost first, on a copy, skipping windows removed or hidden by an earlier handler; the
    // first window that handles the event stops the search.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (std::find(m_Windows.begin(), m_Windows.end(), *it) == m_Windows.end() || (*it)->IsHidden())
            continue;
        if ((*it)->HandleInput(event))
            return true;
    }
    return false;
}

void GUI_Interface::OnWindowRemoved(GUI_Window* window)
{
    // Removing a window also drops capture or hover held by any of its descendants.
    if (m_pCaptureWindow != nullptr && (m_pCaptureWindow == window || window->IsAncestorOf(m_pCaptureWindow, true)))
        ReleaseCapture();
    if (m_pHoverWindow != nullptr && (m_pHoverWindow == window || window->IsAncestorOf(m_pHoverWindow, true)))
        m_pHoverWindow = nullptr;
}

void GUI_Interface::OnWindowDestroyed(GUI_Window* window)
{
    // Unlike removal, only the exact window is matched here, and its entry is purged from the
    // list.
    if (m_pCaptureWindow == window) {
        m_pCaptureWindow = nullptr;
        if (GUI_Manager* const manager = GUI_System::GetManager()) {
            if (manager->GetCaptureInterface() == this)
                manager->ReleaseCapture();
        }
    }
    if (m_pHoverWindow == window)
        m_pHoverWindow = nullptr;
    m_Windows.erase(std::remove(m_Windows.begin(), m_Windows.end(), window), m_Windows.end());
}

void GUI_Interface::OnMouseEnterWindow(GUI_Window* window)
{
    if (window != nullptr)
        window->OnMouseEnter();
}

void GUI_Interface::OnMouseLeaveWindow(GUI_Window* window)
{
    if (window != nullptr)
        window->OnMouseLeave();
}

void GUI_Interface::Refresh()
{
    for (GUI_Window* const window : std::vector<GUI_Window*>(m_Windows)) {
        window->Refresh();
    }
    if (GUI_Manager* const manager = GUI_System::GetManager()) {
        manager->RefreshMouse();
        manager->CallChangedCallback();
    }
}

void GUI_Interface::OnDeviceLost()
{
    for (GUI_Window* const window : std::vector<GUI_Window*>(m_Windows)) {
        window->OnDeviceLost();
    }
}

void GUI_Interface::ReloadTextures()
{
    for (GUI_Window* const window : std::vector<GUI_Window*>(m_Windows)) {
        window->ReloadTextures();
    }
}

// A window lives in one place only: it is taken from its old screen or parent before it is
// appended as the new topmost window.
void GUI_Interface::AddWindow(GUI_Window* window)
{
    if (window == nullptr)
        return;
    if (GUI_Interface* const old = window->GetInterface())
        old->RemoveWindow(window);
    if (window->GetParent() != nullptr)
        window->GetParent()->RemoveChild(window);
    m_Windows.push_back(window);
    window->SetInterface(this);
    OnWindowAdded(window);
    if (GUI_Manager* const manager = GUI_System::GetManager())
        manager->SetChanged();
}

// Returns false for a window that is not a direct member; the window is detached but not deleted.
bool GUI_Interface::RemoveWindow(GUI_Window* window)
{
    const auto it = std::find(m_Windows.begin(), m_Windows.end(), window);
    if (it == m_Windows.end())
        return false;
    window->SetInterface(nullptr);
    m_Windows.erase(it);
    OnWindowRemoved(window);
    if (GUI_Manager* const manager = GUI_System::GetManager())
        manager->OnWindowRemoved(window);
    return true;
}

GUI_Window* GUI_Interface::FindWindowAt(int x, int y, bool skipTransparent, const std::set<GUI_Window*>* excluded)
{
    // Topmost first; each window searches its own children, so the deepest hit wins.
    for (auto it = m_Windows.rbegin(); it != m_Windows.rend(); ++it) {
        if (GUI_Window* const hit = (*it)->FindWindowAt(x, y, skipTransparent, excluded))
            return hit;
    }
    return nullptr;
}

GUI_Window* GUI_Interface::FindWindow(std::u16string_view name, std::uint32_t kind) const
{
    // Depth first in list order, case-insensitive: a window's own children are searched before the
    // next top-level window. GUI_KIND_ANY matches every kind.
    for (GUI_Window* const window : m_Windows) {
        if (EqualsNoCase(window->GetName(), name) && (kind == GUI_KIND_ANY || window->GetKind() == kind))
            return window;
        if (GUI_Window* const found = window->FindChild(name, kind))
            return found;
    }
    return nullptr;
}

bool GUI_Interface::ContainsWindow(const GUI_Window* window, bool recursive) const
{
    for (const GUI_Window* const listed : m_Windows) {
        // Without recursion only direct members count; with it, any descendant counts too.
        if (listed == window || (recursive && window != nullptr && listed->IsAncestorOf(window, true)))
            return true;
    }
    return false;
}

void GUI_Interface::SetCapture(GUI_Window* window)
{
    // The previous holder gets OnCaptureLost before the new one is set.
    if (m_pCaptureWindow != nullptr)
        ReleaseCapture();
    m_pCaptureWindow = window;
    if (GUI_Manager* const manager = GUI_System::GetManager())
        manager->SetCaptureInterface(this);
}

void GUI_Interface::ReleaseCapture()
{
    GUI_Window* const window = m_pCaptureWindow;
    if (window == nullptr)
        return;
    // Cleared before the manager is called, so its own release, which calls back into this method,
    // returns at the null check instead of looping.
    m_pCaptureWindow = nullptr;
    if (GUI_Manager* const manager = GUI_System::GetManager()) {
        if (manager->GetCaptureInterface() == this)
            manager->ReleaseCapture();
    }
    window->OnCaptureLost();
}

void GUI_Interface::GetBounds(int& left, int& top, int& right, int& bottom) const
{
    // With no windows the bounds stay inverted: left and top INT_MAX, right and bottom -INT_MAX.
    left = top = INT_MAX;
    right = bottom = -INT_MAX;
    for (const GUI_Window* const window : m_Windows) {
        left = std::min(left, window->GetLeft());
        top = std::min(top, window->GetTop());
        right = std::max(right, window->GetRight());
        bottom = std::max(bottom, window->GetBottom());
    }
}

bool GUI_Interface::LoadFromFile(std::u16string_view path)
{
    // Named from the install folder, as every data file is.
    const std::u16string file = GUI_System::DataFileName(path);
    std::vector<std::uint8_t> bytes;
    if (!plat::ReadFileBytes(GUI_System::JoinPath(GUI_System::GetDataDirectory(), path), bytes)) {
        plat::OutputDebugStringA("GUI: the layout " + plat::ToUtf8(file) + " cannot be read; the screen is empty\n");
        return false;
    }
    std::string fault;
    // The file being read is set for the parse and restored after, so nested reads such as skin
    // lookups resolve against this layout and an outer load's name is back afterwards.
    const std::u16string reading = GUI_System::GetFileBeingRead();
    GUI_System::SetFileBeingRead(file);
    const bool parsed = ParseLayoutStream(bytes.data(), bytes.size(), &fault);
    GUI_System::SetFileBeingRead(reading);
    if (parsed)
        return true;
    plat::OutputDebugStringA("GUI: the layout " + plat::ToUtf8(file) + " " + fault + "; the screen is incomplete\n");
    return false;
}

// A cut file is refused, not taken for a shorter screen: a screen missing its last windows would show without a
// word why.
bool GUI_Interface::ParseLayoutStream(const std::uint8_t* data, std::size_t size, std::string* fault)
{
    // Stores the reason for the log line and yields false, so every failure is a single return.
    const auto fail = [fault](const char* why) {
        if (fault != nullptr)
            *fault = why;
        return false;
    };
    RecordCursor cursor(data, size);
    RecordChunk chunk;
    bool sawScreen = false;
    while (cursor.Remaining() > 0) {
        if (!cursor.ReadChunk(chunk))
            return fail("ends inside a record");
        // With a screen record above version 10, say 11, the windows were inside it and the rest
        // of the stream is ignored. With version 10 or less, window records follow as siblings and
        // are read below.
        if (chunk.tag == TAG_GINT) {
            if (!Load(chunk.payload, chunk.size, chunk.VersionTenths()))
                return fail("has a screen record that cannot be read");
            sawScreen = true;
            m_LoadedVersion = chunk.VersionTenths();
            if (m_LoadedVersion > 10)
                break;
            continue;
        }
        // Records before the screen record and tags that make no window are skipped. Windows added
        // before a failure stay on the screen.
        if (!sawScreen)
            continue;
        std::unique_ptr<GUI_Window> window = CreateWindowForTag(chunk.tag);
        if (!window)
            continue;
        if (!window->Load(chunk.payload, chunk.size, chunk.VersionTenths()))
            return fail("has a window record that cannot be read");
        AddWindow(window.release());
    }
    if (!sawScreen)
        return fail("holds no screen record");
    OnLoaded();
    return true;
}

bool GUI_Interface::Load(const std::uint8_t* payload, std::size_t size, int versionTenths)
{
    // Versions below 11 keep no windows inside the screen record.
    if (versionTenths < 11)
        return true;
    RecordCursor cursor(payload, size);
    std::uint32_t count = 0;
    if (!cursor.ReadU32(count))
        return false;
    RecordChunk chunk;
    // Reading stops at the stored count or at the first chunk that cannot be read; a short list is
    // still accepted.
    for (std::uint32_t i = 0; i < count && cursor.ReadChunk(chunk); ++i) {
        std::unique_ptr<GUI_Window> window = CreateWindowForTag(chunk.tag);
        if (!window)
            continue;
        // The screen is set before Load so the window can reach it while loading; a window that
        // fails is detached and freed by the unique_ptr.
        window->SetInterface(this);
        if (window->Load(chunk.payload, chunk.size, chunk.VersionTenths()))
            AddWindow(window.release());
        else
            window->SetInterface(nullptr);
    }
    return true;
}

bool GUI_Interface::Save(RecordWriter& writer) const
{
    writer.BeginRecord(TAG_GINT, GINT_VERSION);
    // The full count is written even if a window fails partway; the record is still closed and the
    // result is false.
    writer.WriteU32(static_cast<std::uint32_t>(m_Windows.size()));
    bool ok = true;
    for (const GUI_Window* const window : m_Windows) {
        if (!window->Save(writer)) {
            ok = false;
            break;
        }
    }
    writer.EndRecord();
    return ok && !writer.Failed();
}
