// The SDL2 backend: a real window, mouse and keyboard, frames converted from the back buffer's own 16-bit format
// into the window's framebuffer, only the parts that changed. Display modes are reported, never switched.
#include "platform/AudioDevice.h"
#include "platform/Backend.h"
#include "platform/LoadedLibraries.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <vector>

namespace plat {

namespace {

// How long the backend waits for a window manager to answer: to frame a window it maps, to iconify it, to give it
// the focus. Without a manager nothing answers and the wait runs out.
constexpr std::uint32_t FRAME_WAIT_MS = 250;
constexpr std::uint32_t STATE_WAIT_MS = 500;
// A busy manager may take seconds to map a window it gives back; a modal box that comes next stops all painting.
constexpr std::uint32_t EXPOSE_WAIT_MS = 5000;

int ToVirtualKey(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return KEY_F1 + (key - SDLK_F1);
    switch (key) {
    case SDLK_BACKSPACE: return KEY_BACK;
    case SDLK_TAB: return KEY_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KEY_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return KEY_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return KEY_CONTROL;
    case SDLK_ESCAPE: return KEY_ESCAPE;
    case SDLK_SPACE: return KEY_SPACE;
    case SDLK_PAGEUP: return KEY_PRIOR;
    case SDLK_PAGEDOWN: return KEY_NEXT;
    case SDLK_END: return KEY_END;
    case SDLK_HOME: return KEY_HOME;
    case SDLK_LEFT: return KEY_LEFT;
    case SDLK_UP: return KEY_UP;
    case SDLK_RIGHT: return KEY_RIGHT;
    case SDLK_DOWN: return KEY_DOWN;
    case SDLK_DELETE: return KEY_DELETE;
    case SDLK_BACKQUOTE: return KEY_OEM_3;
    default: return 0;
    }
}

// Keys that type a control character as well as pressing a key, as a character message would carry them.
char16_t ControlCharacter(SDL_Keycode key)
{
    switch (key) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    default: return 0;
    }
}

int ToButton(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return BUTTON_LEFT;
    case SDL_BUTTON_RIGHT: return BUTTON_RIGHT;
    case SDL_BUTTON_MIDDLE: return BUTTON_MIDDLE;
    default: return 0;
    }
}

std::uint32_t HeldState()
{
    int x = 0;
    int y = 0;
    const Uint32 buttons = SDL_GetMouseState(&x, &y);
    const SDL_Keymod mods = SDL_GetModState();
    std::uint32_t state = 0;
    if (buttons & SDL_BUTTON(SDL_BUTTON_LEFT))
        state |= MK_LBUTTON;
    if (buttons & SDL_BUTTON(SDL_BUTTON_RIGHT))
        state |= MK_RBUTTON;
    if (buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE))
        state |= MK_MBUTTON;
    if (mods & KMOD_SHIFT)
        state |= MK_SHIFT;
    if (mods & KMOD_CTRL)
        state |= MK_CONTROL;
    return state;
}

class SdlBackend final : public Backend {
public:
    bool Start() override
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            OutputDebugStringA(std::string("SDL could not start: ") + SDL_GetError() + "\n");
            return false;
        }
        return true;
    }

    void Stop() override
    {
        for (SDL_Cursor** cursor : {&m_arrowCursor, &m_handCursor}) {
            if (*cursor != nullptr)
                SDL_FreeCursor(*cursor);
            *cursor = nullptr;
        }
        DestroyWindow();
        audio_device::Close();
        KeepLoadedLibraries();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        SDL_Quit();
    }

    std::uint32_t Time() override { return MonotonicMilliseconds(); }

    void Sleep(std::uint32_t ms) override { SDL_Delay(ms); }

    void LocalClock(int& hours, int& minutes, int& seconds) override { WallClock(hours, minutes, seconds); }

    int ShowMessageBox(std::u16string_view text, std::u16string_view caption, std::uint32_t flags) override
    {
        const std::string message = ToUtf8(text);
        const std::string title = ToUtf8(caption);
        OutputDebugStringA(title + ": " + message + "\n");

        std::vector<SDL_MessageBoxButtonData> buttons;
        switch (flags & 0xF) {
        case MB_OKCANCEL:
            buttons = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"},
                       {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"}};
            break;
        case MB_YESNO:
            buttons = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
                       {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"}};
            break;
        default:
            buttons = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"}};
            break;
        }
        Uint32 kind = SDL_MESSAGEBOX_INFORMATION;
        if ((flags & 0xF0) == MB_ICONERROR)
            kind = SDL_MESSAGEBOX_ERROR;
        else if ((flags & 0xF0) == MB_ICONEXCLAMATION)
            kind = SDL_MESSAGEBOX_WARNING;

        SDL_MessageBoxData data{};
        data.flags = kind;
        data.window = m_window;
        data.title = title.c_str();
        data.message = message.c_str();
        data.numbuttons = static_cast<int>(buttons.size());
        data.buttons = buttons.data();
        int chosen = buttons.front().buttonid;
        if (SDL_ShowMessageBox(&data, &chosen) != 0) {
            OutputDebugStringA(std::string("SDL could not show the message box: ") + SDL_GetError() + "\n");
            chosen = -1;
        }
        if (chosen < 0) {
            // No box could be shown, or it was closed: the escape button's answer.
            chosen = buttons.back().buttonid;
        }
        return chosen;
    }

    int SpawnAndWait(std::u16string_view program, const std::vector<std::u16string>& args) override
    {
        std::vector<std::string> native;
        for (const std::u16string& arg : args)
            native.push_back(ToUtf8(arg));
        return SpawnProcessAndWait(NativePath(program), native);
    }

    bool ShellOpen(std::u16string_view target) override
    {
        const std::string native = ToUtf8(target);
        const bool isAddress = native.find("://") != std::string::npos;
        if (isAddress)
            return SpawnProcessDetached("xdg-open", {native});
        return SpawnProcessDetached(NativePath(target), {});
    }

    bool StartProcess(std::u16string_view program, const std::vector<std::u16string>& args,
                      std::u16string_view workingFolder) override
    {
        std::vector<std::string> native;
        for (const std::u16string& arg : args)
            native.push_back(ToUtf8(arg));
        return SpawnProcessDetached(NativePath(program), native,
                                    workingFolder.empty() ? std::string() : NativePath(workingFolder));
    }

    bool OpenFolder(std::u16string_view folder) override
    {
        return IsDirectory(folder) && SpawnProcessDetached("xdg-open", {NativePath(folder)});
    }

    void SystemLocale(std::u16string& languageName, int& codePage) override
    {
        const std::string locale = SystemLocaleString();
        languageName = LanguageNameFromLocale(locale);
        codePage = AnsiCodePageFromLocale(locale);
    }

    std::u16string LocaleLanguageName() override
    {
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(variable);
            if (value != nullptr && *value != '\0')
                return LanguageNameFromLocale(value);
        }
        return u"English";
    }

    bool DesktopMode(DisplayMode& out) override
    {
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
            return false;
        out = Sixteen(mode.w, mode.h, mode.refresh_rate);
        return true;
    }

    bool EnumMode(int index, DisplayMode& out) override
    {
        SDL_DisplayMode mode{};
        if (index >= SDL_GetNumDisplayModes(0) || SDL_GetDisplayMode(0, index, &mode) != 0)
            return false;
        out = Sixteen(mode.w, mode.h, mode.refresh_rate);
        return true;
    }

    bool ChangeMode(const DisplayMode&) override { return true; }
    bool DeviceAvailable() override { return true; }

    ScreenMetrics Metrics() override
    {
        ScreenMetrics metrics{};
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            metrics.width = mode.w;
            metrics.height = mode.h;
        }
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            metrics.fullScreenWidth = usable.w;
            metrics.fullScreenHeight = usable.h;
        } else {
            metrics.fullScreenWidth = metrics.width;
            metrics.fullScreenHeight = metrics.height;
        }
        return metrics;
    }

    std::uint32_t MultimediaVersion() override { return 0x700; }

    bool CreateWindow(const WindowDesc& desc) override
    {
        DestroyWindow();
        // The frame is already drawn in software: it is converted straight into the window's own framebuffer, and
        // only the parts that changed are sent to the screen. (Left to itself SDL would put a texture of a graphics
        // renderer behind that framebuffer, make the window again for it, and after a size change made at
        // start-up show the frame shifted and cut to the size the window was made with.)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // The click that brings the window to the front is a click as well: a learner's first click counts.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        Uint32 flags = desc.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
        if (desc.resizable)
            flags |= SDL_WINDOW_RESIZABLE;
        if (desc.maximized && desc.maximizeBox)
            flags |= SDL_WINDOW_MAXIMIZED;
        const int x = desc.centred ? SDL_WINDOWPOS_CENTERED : desc.x;
        const int y = desc.centred ? SDL_WINDOWPOS_CENTERED : desc.y;
        m_window = SDL_CreateWindow(ToUtf8(desc.title).c_str(), x, y, desc.width, desc.height, flags);
        m_active = true;
        if (m_window == nullptr) {
            OutputDebugStringA(std::string("SDL could not create the window: ") + SDL_GetError() + "\n");
            return false;
        }
        SDL_GetWindowPosition(m_window, &m_windowX, &m_windowY);
        m_pointerWindowX = m_windowX;
        m_pointerWindowY = m_windowY;
        SetIcon(desc);
        SDL_AddEventWatch(&CountExposures, this);
        // The framebuffer made now: where SDL is told to put a graphics driver behind it, it makes the window again.
        const bool framebuffer = SDL_GetWindowSurface(m_window) != nullptr;
        if (!framebuffer)
            OutputDebugStringA(std::string("SDL gave the window no framebuffer: ") + SDL_GetError() + "\n");
        // Asked once the framebuffer stands: a window SDL makes again loses the size hints asked of it.
        m_minWidth = desc.resizable ? desc.minWidth : 0;
        m_minHeight = desc.resizable ? desc.minHeight : 0;
        ApplyMinimumSize();
        SDL_StartTextInput();
        return framebuffer;
    }

    void DestroyWindow() override
    {
        // A graphics driver SDL put behind the window's framebuffer goes with the window.
        if (m_window != nullptr)
            KeepLoadedLibraries();
        SDL_FreeSurface(m_frame);
        m_frame = nullptr;
        if (m_window != nullptr) {
            SDL_DelEventWatch(&CountExposures, this);
            SDL_DestroyWindow(m_window);
        }
        m_window = nullptr;
        m_shownSurface = nullptr;
    }

    bool HasWindow() override { return m_window != nullptr; }

    void Minimize(bool minimize) override
    {
        if (m_window == nullptr)
            return;
        if (!minimize) {
            Raise();
            return;
        }
        SDL_MinimizeWindow(m_window);
        // SDL learns that the manager iconified the window only from its events. A program that now waits for a
        // child takes none, and SDL would still count the window as shown when it is to come back, and leave it
        // iconic: wait until SDL knows.
        WaitFor([this] { return HasFlag(SDL_WINDOW_MINIMIZED); }, STATE_WAIT_MS);
    }

    void SetTitle(std::u16string_view title) override
    {
        if (m_window != nullptr)
            SDL_SetWindowTitle(m_window, ToUtf8(title).c_str());
    }

    void Show(bool show) override
    {
        if (m_window == nullptr)
            return;
        if (!show) {
            SDL_HideWindow(m_window);
            return;
        }
        SDL_ShowWindow(m_window);
        // A manager sets the frame's extents before it maps the window, so the events SDL_ShowWindow waited past
        // already tell them; one that tells later is given a moment.
        WaitFor([this] { return HasFrame(); }, FRAME_WAIT_MS);
        ApplyMinimumSize();
    }

    void Raise() override
    {
        if (m_window == nullptr)
            return;
        // The manager may have changed the window's state while nobody took its events (a child ran).
        SDL_PumpEvents();
        // SDL counts an iconified window as hidden too; one hidden on purpose stays so.
        const bool iconic = HasFlag(SDL_WINDOW_MINIMIZED);
        const unsigned exposures = m_exposures;
        if (iconic)
            SDL_RestoreWindow(m_window);
        else if (HasFlag(SDL_WINDOW_HIDDEN))
            return;
        SDL_RaiseWindow(m_window);
        // The manager puts a message box on top of the other windows only when its owner has the focus.
        WaitFor([this] { return HasFlag(SDL_WINDOW_INPUT_FOCUS); }, STATE_WAIT_MS);
        // What is presented before the manager has mapped the window again is lost, and a box shown next would
        // stand over an empty client until it is answered.
        if (iconic)
            WaitFor([this, exposures] { return m_exposures != exposures; }, EXPOSE_WAIT_MS);
    }

    // The frame's corner goes where the rectangle's corner is, as CreateWindow places it.
    void Place(const Rect& rect) override
    {
        if (m_window == nullptr)
            return;
        const WindowFrame frame = Frame();
        const int x = rect.left + frame.left;
        const int y = rect.top + frame.top;
        const int width = rect.right - rect.left;
        const int height = rect.bottom - rect.top;
        SDL_SetWindowPosition(m_window, x, y);
        SDL_SetWindowSize(m_window, width, height);
        // A manager slower than SDL waits for answers later, and SDL counts the old size meanwhile: what is laid out
        // next must see the new one.
        WaitFor(
            [&] {
                int nowX = 0;
                int nowY = 0;
                int nowWidth = 0;
                int nowHeight = 0;
                SDL_GetWindowPosition(m_window, &nowX, &nowY);
                SDL_GetWindowSize(m_window, &nowWidth, &nowHeight);
                return nowX == x && nowY == y && nowWidth == width && nowHeight == height;
            },
            STATE_WAIT_MS);
    }

    WindowFrame Frame() override
    {
        WindowFrame frame;
        if (m_window == nullptr ||
            SDL_GetWindowBordersSize(m_window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0)
            return {};
        return frame;
    }

    // What CreateWindow would be asked for to put the window back: SDL sizes a window by its client area, but a
    // window manager places the frame's corner at the position asked for, so the corner is the client's less the
    // frame's left and top borders (none when the manager does not tell them).
    Rect WindowRect() override
    {
        if (m_window == nullptr)
            return {};
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        SDL_GetWindowPosition(m_window, &x, &y);
        SDL_GetWindowSize(m_window, &w, &h);
        int top = 0;
        int left = 0;
        if (SDL_GetWindowBordersSize(m_window, &top, &left, nullptr, nullptr) == 0) {
            x -= left;
            y -= top;
        }
        return {x, y, x + w, y + h};
    }

    void ClientSize(int& width, int& height) override
    {
        width = height = 0;
        if (m_window != nullptr)
            SDL_GetWindowSize(m_window, &width, &height);
    }

    bool IsMaximized() override
    {
        return m_window != nullptr && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MAXIMIZED) != 0;
    }

    void SetCapture(bool capture) override { SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE); }
    void SetCursorVisible(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

    void SetCursorShape(CursorShape shape) override
    {
        SDL_Cursor*& cursor = shape == CursorShape::Hand ? m_handCursor : m_arrowCursor;
        if (cursor == nullptr)
            cursor = SDL_CreateSystemCursor(shape == CursorShape::Hand ? SDL_SYSTEM_CURSOR_HAND : SDL_SYSTEM_CURSOR_ARROW);
        if (cursor != nullptr)
            SDL_SetCursor(cursor);
    }

    std::uint32_t HeldKeys() override { return HeldState(); }

    // The position the window's own motion events last gave, beyond its edges while the mouse is captured. The
    // global state is no substitute: some X servers refresh it only on button events, so a drag would stand still.
    // A window moved under a still pointer (maximised, or sized from its left or top edge) brings no motion: the
    // pointer lies where it lay on the screen, so it moved the other way in the client.
    void CursorPos(int& x, int& y) override
    {
        x = y = 0;
        SDL_GetMouseState(&x, &y);
        x += m_pointerWindowX - m_windowX;
        y += m_pointerWindowY - m_windowY;
    }

    bool Poll(Event& out) override
    {
        ReapDetachedProcesses();
        if (!m_pending.empty())
            return TakePending(out);
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            Translate(event);
            if (!m_pending.empty())
                return TakePending(out);
        }
        return false;
    }

    bool Wait(Event& out) override
    {
        while (m_pending.empty()) {
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, 100) != 0)
                Translate(event);
            ReapDetachedProcesses();
        }
        return TakePending(out);
    }

    bool WaitTimeout(Event& out, std::uint32_t ms) override
    {
        if (Poll(out))
            return true;
        // The wait ends at the first event; an event the window does not pass on waits out the rest.
        const Uint32 start = SDL_GetTicks();
        for (;;) {
            const Uint32 spent = SDL_GetTicks() - start;
            if (spent >= ms)
                return false;
            SDL_Event event;
            const int left = static_cast<int>(std::min<Uint32>(ms - spent, 0x7FFFFFFF));
            if (SDL_WaitEventTimeout(&event, left) != 0) {
                Translate(event);
                if (!m_pending.empty())
                    return TakePending(out);
            }
        }
    }

    void Post(const Event& event) override { m_pending.push_back(event); }

    void Present(const std::uint16_t* pixels, int width, int height, int pitchBytes, PixelFormat format,
                 const FrameRect* changed, int changedCount) override
    {
        if (m_window == nullptr)
            return;
        // Made again after a size change.
        SDL_Surface* const window = SDL_GetWindowSurface(m_window);
        if (window == nullptr || !SeeFrame(pixels, width, height, pitchBytes, format))
            return;
        // What the window shows is lost when it is uncovered or resized: then it is drawn anew, whole.
        const bool whole = changed == nullptr || m_exposures != m_shownExposures || window != m_shownSurface ||
                           window->w != m_shownWidth || window->h != m_shownHeight;
        // A frame that changed nothing is not shown again.
        if (!whole && changedCount == 0)
            return;
        m_shownExposures = m_exposures;
        m_shownSurface = window;
        m_shownWidth = window->w;
        m_shownHeight = window->h;
        if (whole) {
            // The frame at its own size in the top left corner, as the client area shows the back buffer; black
            // beyond it.
            SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
            SDL_Rect target{0, 0, width, height};
            SDL_BlitSurface(m_frame, nullptr, window, &target);
            SDL_UpdateWindowSurface(m_window);
            return;
        }
        m_changed.clear();
        for (int i = 0; i < changedCount; ++i) {
            const FrameRect& r = changed[i];
            const SDL_Rect rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
            SDL_Rect target = rect;
            SDL_BlitSurface(m_frame, &rect, window, &target);
            m_changed.push_back(target);
        }
        SDL_UpdateWindowSurfaceRects(m_window, m_changed.data(), static_cast<int>(m_changed.size()));
    }

private:
    // The back buffer's pixels as the surface each present copies from; false when SDL cannot describe them.
    bool SeeFrame(const std::uint16_t* pixels, int width, int height, int pitchBytes, PixelFormat format)
    {
        const Uint32 sdlFormat = format == PixelFormat::Rgb565 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB555;
        if (m_frame != nullptr && m_frame->pixels == pixels && m_frame->w == width && m_frame->h == height &&
            m_frame->pitch == pitchBytes && m_frame->format->format == sdlFormat)
            return true;
        SDL_FreeSurface(m_frame);
        // Only read from: SDL's surfaces hold pixels that may be written.
        m_frame = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint16_t*>(pixels), width, height, 16,
                                                     pitchBytes, sdlFormat);
        // A new source: the window has not shown it yet.
        m_shownSurface = nullptr;
        return m_frame != nullptr;
    }

    bool HasFlag(Uint32 flag) const { return (SDL_GetWindowFlags(m_window) & flag) != 0; }

    bool HasFrame()
    {
        const WindowFrame frame = Frame();
        return frame.left != 0 || frame.top != 0 || frame.right != 0 || frame.bottom != 0;
    }

    // Takes the window manager's events (they stay queued for Poll) until done() holds or the time runs out.
    template <typename Done>
    void WaitFor(Done done, std::uint32_t ms)
    {
        const std::uint32_t start = SDL_GetTicks();
        SDL_PumpEvents();
        while (!done() && SDL_GetTicks() - start < ms) {
            SDL_Delay(5);
            SDL_PumpEvents();
        }
    }

    // The smallest size counts the frame in, but SDL sizes the client area: the frame is taken off once the
    // manager has told it.
    void ApplyMinimumSize()
    {
        if (m_window == nullptr || m_minWidth <= 0 || m_minHeight <= 0)
            return;
        const WindowFrame frame = Frame();
        SDL_SetWindowMinimumSize(m_window, std::max(1, m_minWidth - frame.left - frame.right),
                                 std::max(1, m_minHeight - frame.top - frame.bottom));
    }

    void SetIcon(const WindowDesc& desc)
    {
        const auto pixelCount = static_cast<std::size_t>(desc.iconWidth) * static_cast<std::size_t>(desc.iconHeight);
        if (desc.iconWidth <= 0 || desc.iconHeight <= 0 || desc.iconPixels.size() != pixelCount)
            return;
        std::vector<std::uint32_t> pixels(desc.iconPixels);
        for (std::uint32_t& pixel : pixels)
            pixel |= 0xFF000000u;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), desc.iconWidth, desc.iconHeight, 32,
                                                                  desc.iconWidth * 4, SDL_PIXELFORMAT_ARGB8888);
        if (surface == nullptr)
            return;
        SDL_SetWindowIcon(m_window, surface);
        SDL_FreeSurface(surface);
    }

    static DisplayMode Sixteen(int width, int height, int refresh)
    {
        return {width, height, 16, refresh, 0xF800, 0x07E0, 0x001F};
    }

    // The window procedure hears of a change of activity only, as it would of a window brought back or put away.
    void SetActive(bool active)
    {
        if (active == m_active)
            return;
        m_active = active;
        Event out;
        out.type = EventType::Activate;
        out.active = active ? 1 : 0;
        m_pending.push_back(out);
    }

    bool TakePending(Event& out)
    {
        out = m_pending.front();
        m_pending.pop_front();
        return true;
    }

    void Translate(const SDL_Event& event)
    {
        Event out;
        switch (event.type) {
        case SDL_QUIT:
            out.type = EventType::Quit;
            break;
        case SDL_MOUSEMOTION:
            NotePointerWindow();
            out.type = EventType::MouseMove;
            out.x = event.motion.x;
            out.y = event.motion.y;
            out.keyState = HeldState();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            NotePointerWindow();
            out.button = ToButton(event.button.button);
            if (out.button == 0)
                return;
            out.type = event.type == SDL_MOUSEBUTTONUP ? EventType::ButtonUp
                       : event.button.clicks >= 2 ? EventType::DoubleClick
                                                  : EventType::ButtonDown;
            out.x = event.button.x;
            out.y = event.button.y;
            out.keyState = HeldState();
            break;
        case SDL_MOUSEWHEEL: {
            out.type = EventType::Wheel;
            out.wheel = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            CursorPos(out.x, out.y);
            out.keyState = HeldState();
            break;
        }
        case SDL_TEXTINPUT:
            for (const char16_t unit : FromUtf8(event.text.text)) {
                Event character;
                character.type = EventType::Char;
                character.ch = unit;
                m_pending.push_back(character);
            }
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.type = event.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
            out.key = ToVirtualKey(event.key.keysym.sym);
            if (out.key == 0)
                return;
            m_pending.push_back(out);
            if (event.type == SDL_KEYDOWN) {
                if (const char16_t control = ControlCharacter(event.key.keysym.sym); control != 0) {
                    Event character;
                    character.type = EventType::Char;
                    character.ch = control;
                    m_pending.push_back(character);
                } else if ((event.key.keysym.mod & KMOD_CTRL) && out.key >= 'A' && out.key <= 'Z') {
                    Event character;
                    character.type = EventType::Char;
                    character.ch = static_cast<char16_t>(out.key - 'A' + 1);
                    m_pending.push_back(character);
                }
            }
            return;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_SHOWN:
                SetActive(true);
                return;
            // Keyboard focus is no sign of a window the learner can see: window managers move it to boxes, other
            // programs and back, and not always back. Only a window out of sight stops the game.
            case SDL_WINDOWEVENT_FOCUS_LOST:
                return;
            case SDL_WINDOWEVENT_HIDDEN:
                SetActive(false);
                return;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                out.type = EventType::Size;
                out.width = event.window.data1;
                out.height = event.window.data2;
                out.sizeType = IsMaximized() ? 2 : 0;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                out.type = EventType::Size;
                out.sizeType = 1;
                m_pending.push_back(out);
                SetActive(false);
                return;
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_RESTORED:
                out.type = EventType::Size;
                ClientSize(out.width, out.height);
                out.sizeType = event.window.event == SDL_WINDOWEVENT_MAXIMIZED ? 2 : 0;
                m_pending.push_back(out);
                SetActive(true);
                return;
            case SDL_WINDOWEVENT_MOVED:
                out.type = EventType::Move;
                out.x = m_windowX = event.window.data1;
                out.y = m_windowY = event.window.data2;
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                out.type = EventType::Paint;
                break;
            case SDL_WINDOWEVENT_CLOSE:
                out.type = EventType::Quit;
                break;
            default:
                return;
            }
            break;
        default:
            return;
        }
        m_pending.push_back(out);
    }

    // Counts the window's exposures as SDL queues them.
    static int CountExposures(void* backend, SDL_Event* event)
    {
        if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_EXPOSED)
            ++static_cast<SdlBackend*>(backend)->m_exposures;
        return 0;
    }

    // A mouse event's position is the pointer's in the window where the window then lay.
    void NotePointerWindow()
    {
        m_pointerWindowX = m_windowX;
        m_pointerWindowY = m_windowY;
    }

    SDL_Window* m_window = nullptr;
    // Where the window lies on the screen, and where it lay at the last mouse event.
    int m_windowX = 0;
    int m_windowY = 0;
    int m_pointerWindowX = 0;
    int m_pointerWindowY = 0;
    unsigned m_exposures = 0;
    // The exposures and the framebuffer when a frame was last shown.
    unsigned m_shownExposures = 0;
    const SDL_Surface* m_shownSurface = nullptr;
    int m_shownWidth = 0;
    int m_shownHeight = 0;
    int m_minWidth = 0;
    int m_minHeight = 0;
    SDL_Cursor* m_arrowCursor = nullptr;
    SDL_Cursor* m_handCursor = nullptr;
    SDL_Surface* m_frame = nullptr;
    std::vector<SDL_Rect> m_changed;
    std::deque<Event> m_pending;
    bool m_active = true;
};

} // namespace

std::unique_ptr<Backend> MakeSdlBackend()
{
    return std::make_unique<SdlBackend>();
}

} // namespace plat
