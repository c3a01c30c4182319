// The headless backend: no window and no devices. Whatever the system would report comes from controls that
// tests and scripted runs set (platform/Headless.h); frames are kept for reading.
#include "platform/Backend.h"
#include "platform/FrameCopy.h"
#include "platform/Headless.h"

#include <deque>

namespace plat {

namespace {

// The desktop that Reset restores: 1024x768 at 16 bits, with channel masks laid out as 5 red, 6
// green and 5 blue bits.
constexpr DisplayMode DEFAULT_DESKTOP = {1024, 768, 16, 60, 0xF800, 0x07E0, 0x001F};

// Every control and every recorded result lives in this one struct, so Reset can put all of them
// back by assigning a default-built one.
struct HeadlessState {
    DisplayMode desktop = DEFAULT_DESKTOP;
    bool desktopKnown = true;
    // By default the only mode offered is the desktop, so EnumMode succeeds for index 0 and fails
    // from index 1 on.
    std::vector<DisplayMode> modes = {DEFAULT_DESKTOP};
    std::vector<DisplayMode> modeChanges;
    bool deviceAvailable = true;
    ScreenMetrics metrics = {1024, 768, 1024, 740};
    std::uint32_t multimediaVersion = 0x700;
    std::u16string localeName = u"English";
    std::u16string systemLocaleName = u"English";
    int systemCodePage = 1252;
    // The stepped clock in milliseconds. Only SetTime, AdvanceTime, Sleep and an empty WaitTimeout
    // move it, and it wraps at 2^32 like the real clock.
    std::uint32_t time = 0;

    // Answers are taken from the front, in the order they were queued.
    std::deque<int> messageBoxAnswers;
    std::vector<headless::MessageBoxRecord> messageBoxes;
    // Queued results win over the hook, and the hook wins over the file rule (see
    // NextSpawnResult).
    std::deque<int> spawnResults;
    headless::SpawnHook spawnHook = nullptr;
    std::vector<headless::SpawnRecord> spawns;

    // QueueEvent and Post both append here, and Poll takes events from the front.
    std::deque<Event> events;
    int cursorX = 0;
    int cursorY = 0;
    bool captured = false;
    bool cursorShown = true;
    CursorShape cursorShape = CursorShape::Arrow;
    // Buttons and modifier keys as the taken events left them.
    std::uint32_t heldKeys = 0;

    bool hasWindow = false;
    bool visible = false;
    bool maximized = false;
    bool minimized = false;
    WindowDesc window;
    std::u16string title;
    int raiseCount = 0;

    // The copy of the last frame that was copied. serial counts every Present, copied or not.
    headless::Frame frame;
    bool copyFrames = true;
    // A present was left out since the frame was last copied.
    bool frameBehind = false;
};

// Maps a mouse button to its held-key bit. Any other button gives 0, so its events change no held
// bit.
std::uint32_t ButtonBit(int button)
{
    switch (button) {
    case BUTTON_LEFT:
        return MK_LBUTTON;
    case BUTTON_RIGHT:
        return MK_RBUTTON;
    case BUTTON_MIDDLE:
        return MK_MBUTTON;
    default:
        return 0;
    }
}

std::uint32_t KeyBit(int key)
{
    // Only Shift and Control are tracked. Every other key maps to 0 and leaves heldKeys as it was.
    return key == KEY_SHIFT ? MK_SHIFT : key == KEY_CONTROL ? MK_CONTROL : 0;
}

// A press or double click sets the bit and a release clears it. Example: a left ButtonDown sets
// MK_LBUTTON, and the matching ButtonUp clears it again.
void TrackHeldKeys(std::uint32_t& held, const Event& event)
{
    switch (event.type) {
    case EventType::ButtonDown:
    case EventType::DoubleClick:
        held |= ButtonBit(event.button);
        break;
    case EventType::ButtonUp:
        held &= ~ButtonBit(event.button);
        break;
    case EventType::KeyDown:
        held |= KeyBit(event.key);
        break;
    case EventType::KeyUp:
        held &= ~KeyBit(event.key);
        break;
    default:
        break;
    }
}

// A function-local static, built on first use, is shared by the backend methods and the headless::
// controls. It outlives any one backend object, so controls set before Init still apply.
HeadlessState& State()
{
    static HeadlessState s_state;
    return s_state;
}

// The result of the start that Record has just logged: first the next queued result, then the
// hook, then the file rule.
int NextSpawnResult(std::u16string_view program)
{
    HeadlessState& state = State();
    if (!state.spawnResults.empty()) {
        const int result = state.spawnResults.front();
        state.spawnResults.pop_front();
        return result;
    }
    // spawns.back() is the record the caller appended just before this call, so every caller must
    // Record first.
    if (state.spawnHook != nullptr)
        return state.spawnHook(state.spawns.back());
    // A readable regular file "runs" with exit code 0; anything else fails to start with -1.
    return IsReadable(program) ? 0 : -1;
}

// Has no members of its own: every method reads or writes State(), so switching backends and back
// finds the controls as they were left.
class HeadlessBackend final : public Backend {
public:
    bool Start() override { return true; }
    // Stopping drops only the window. Clock, queues and records stay until Reset.
    void Stop() override
    {
        State().hasWindow = false;
        State().visible = false;
    }

    std::uint32_t Time() override { return State().time; }
    // Sleeping only steps the clock, so a scripted run with long sleeps takes no real time.
    void Sleep(std::uint32_t ms) override { State().time += ms; }
    // The stepped clock counted from midnight, so that a replayed run shows the same times.
    void LocalClock(int& hours, int& minutes, int& seconds) override
    {
        // Whole seconds since midnight, wrapped at one day. Example: time 3,723,000 ms gives 3723
        // s, shown as 01:02:03; 90,000,000 ms wraps to 3600 s, shown as 01:00:00.
        const std::uint32_t daySeconds = State().time / 1000u % 86400u;
        hours = static_cast<int>(daySeconds / 3600u);
        minutes = static_cast<int>(daySeconds / 60u % 60u);
        seconds = static_cast<int>(daySeconds % 60u);
    }

    int ShowMessageBox(std::u16string_view text, std::u16string_view caption, std::uint32_t flags) override
    {
        HeadlessState& state = State();
        // The box is recorded before it is answered, so MessageBoxes() lists it even when a queued
        // answer is used.
        state.messageBoxes.push_back({std::u16string(text), std::u16string(caption), flags});
        // Nobody sees a headless box: what it says goes to the log, as the real backend's does too.
        OutputDebugStringA(ToUtf8(caption) + ": " + ToUtf8(text) + "\n");
        if (!state.messageBoxAnswers.empty()) {
            const int answer = state.messageBoxAnswers.front();
            state.messageBoxAnswers.pop_front();
            return answer;
        }
        // The low four bits of flags choose the buttons. Only MB_YESNO defaults to IDYES; every
        // other set gets IDOK.
        return (flags & 0xF) == MB_YESNO ? IDYES : IDOK;
    }

    int SpawnAndWait(std::u16string_view program, const std::vector<std::u16string>& args) override
    {
        // Record runs before NextSpawnResult so that a hook sees this very start.
        Record(program, args, true, {}, false);
        return NextSpawnResult(program);
    }

    bool ShellOpen(std::u16string_view target) override
    {
        Record(target, {}, false, {}, false);
        // Any non-negative result, an exit code included, counts as started; a negative one means
        // the start failed.
        return NextSpawnResult(target) >= 0;
    }

    bool StartProcess(std::u16string_view program, const std::vector<std::u16string>& args,
                      std::u16string_view workingFolder) override
    {
        Record(program, args, false, workingFolder, false);
        return NextSpawnResult(program) >= 0;
    }

    bool OpenFolder(std::u16string_view folder) override
    {
        // A folder is recorded like a program but flagged, and queued results and the hook apply
        // to it as they do to programs.
        Record(folder, {}, false, {}, true);
        HeadlessState& state = State();
        if (!state.spawnResults.empty() || state.spawnHook != nullptr)
            return NextSpawnResult(folder) >= 0;
        // With no scripted answer a folder opens when it is a directory. The file rule would
        // reject every folder.
        return IsDirectory(folder);
    }

    std::u16string LocaleLanguageName() override { return State().localeName; }

    void SystemLocale(std::u16string& languageName, int& codePage) override
    {
        languageName = State().systemLocaleName;
        codePage = State().systemCodePage;
    }

    bool DesktopMode(DisplayMode& out) override
    {
        // With the desktop marked unknown, out is left untouched.
        if (!State().desktopKnown)
            return false;
        out = State().desktop;
        return true;
    }

    bool EnumMode(int index, DisplayMode& out) override
    {
        const std::vector<DisplayMode>& modes = State().modes;
        // A negative index or one past the list fails without touching out.
        if (index < 0 || static_cast<std::size_t>(index) >= modes.size())
            return false;
        out = modes[static_cast<std::size_t>(index)];
        return true;
    }

    bool ChangeMode(const DisplayMode& mode) override
    {
        // The change is only recorded and always succeeds. The reported desktop stays as it was.
        State().modeChanges.push_back(mode);
        return true;
    }

    bool DeviceAvailable() override { return State().deviceAvailable; }
    ScreenMetrics Metrics() override { return State().metrics; }
    std::uint32_t MultimediaVersion() override { return State().multimediaVersion; }

    // Creating always succeeds. It takes title, visibility and maximized state from desc and
    // clears minimized.
    bool CreateWindow(const WindowDesc& desc) override
    {
        HeadlessState& state = State();
        state.hasWindow = true;
        state.window = desc;
        state.title = desc.title;
        state.visible = desc.visible;
        state.maximized = desc.maximized;
        state.minimized = false;
        return true;
    }

    void DestroyWindow() override
    {
        State().hasWindow = false;
        State().visible = false;
        State().minimized = false;
    }

    bool HasWindow() override { return State().hasWindow; }
    void SetTitle(std::u16string_view title) override { State().title = std::u16string(title); }
    // Without a window, Show(true) still leaves it hidden.
    void Show(bool show) override { State().visible = State().hasWindow && show; }
    void Raise() override
    {
        // Raising counts even without a window, and always clears minimized.
        ++State().raiseCount;
        State().minimized = false;
    }
    // Only an existing window can become minimized. Minimize(false) always clears it.
    void Minimize(bool minimize) override { State().minimized = State().hasWindow && minimize; }

    // Right and bottom are one past the window. Example: x 10 and width 640 give left 10 and right
    // 650.
    Rect WindowRect() override
    {
        const WindowDesc& desc = State().window;
        return {desc.x, desc.y, desc.x + desc.width, desc.y + desc.height};
    }

    // The inverse of WindowRect: right 650 with left 10 stores width 640.
    void Place(const Rect& rect) override
    {
        WindowDesc& desc = State().window;
        desc.x = rect.left;
        desc.y = rect.top;
        desc.width = rect.right - rect.left;
        desc.height = rect.bottom - rect.top;
    }

    // No manager frames a headless window.
    WindowFrame Frame() override { return {}; }

    // With no frame around it, the client area is the whole window.
    void ClientSize(int& width, int& height) override
    {
        width = State().window.width;
        height = State().window.height;
    }

    bool IsMaximized() override { return State().maximized; }
    void SetCapture(bool capture) override { State().captured = capture; }
    void SetCursorVisible(bool show) override { State().cursorShown = show; }
    void SetCursorShape(CursorShape shape) override { State().cursorShape = shape; }

    void CursorPos(int& x, int& y) override
    {
        x = State().cursorX;
        y = State().cursorY;
    }

    std::uint32_t HeldKeys() override { return State().heldKeys; }

    // Taking an event also applies it to the state: mouse events move the cursor and update held
    // buttons, key events update held keys, and Size events resize the window.
    bool Poll(Event& out) override
    {
        HeadlessState& state = State();
        if (state.events.empty())
            return false;
        out = state.events.front();
        state.events.pop_front();
        switch (out.type) {
        case EventType::MouseMove:
        case EventType::ButtonDown:
        case EventType::ButtonUp:
        case EventType::DoubleClick:
            state.cursorX = out.x;
            state.cursorY = out.y;
            TrackHeldKeys(state.heldKeys, out);
            // A mouse event carries what is held once it has happened, as the real window's do.
            out.keyState |= state.heldKeys;
            break;
        case EventType::KeyDown:
        case EventType::KeyUp:
            TrackHeldKeys(state.heldKeys, out);
            break;
        case EventType::Size:
            state.window.width = out.width;
            state.window.height = out.height;
            // Only sizeType 2 leaves the window maximized; any other Size event clears the flag.
            state.maximized = out.sizeType == 2;
            break;
        default:
            break;
        }
        return true;
    }

    // Never blocks: an empty queue returns false at once, because nothing else could add an event
    // while it waited.
    bool Wait(Event& out) override { return Poll(out); }
    bool WaitTimeout(Event& out, std::uint32_t ms) override
    {
        if (Poll(out))
            return true;
        // An empty wait spends the whole timeout on the stepped clock, as a real wait would.
        State().time += ms;
        return false;
    }
    // Posted events join the same queue as scripted ones and come out in order after them.
    void Post(const Event& event) override { State().events.push_back(event); }

    void Present(const std::uint16_t* pixels, int width, int height, int pitchBytes, PixelFormat format,
                 const FrameRect* changed, int changedCount) override
    {
        headless::Frame& frame = State().frame;
        ++frame.serial;
        // Left out, the last copied frame stays whole: its size still matches its pixels, though no longer the
        // frame shown, so the next copy is whole.
        if (!State().copyFrames) {
            State().frameBehind = true;
            return;
        }
        // Only the changed rectangles are patched, and only when the kept copy is current and has
        // the same size and format. Otherwise the whole frame is copied.
        if (changed != nullptr && !State().frameBehind && frame.width == width && frame.height == height &&
            frame.format == format) {
            for (int i = 0; i < changedCount; ++i) {
                const FrameRect& r = changed[i];
                // The kept frame is packed, so its pitch is width*2 and its offsets are in pixels.
                // The source offset converts pitchBytes to pixels. Example: pitch 1280, width 600,
                // rect at top 2, left 3 gives source offset 1283 and kept offset 1203.
                CopyFrameRows(frame.pixels.data() + static_cast<std::size_t>(r.top) * width + r.left, width * 2,
                              pixels + static_cast<std::size_t>(r.top) * (pitchBytes / 2) + r.left, pitchBytes,
                              r.right - r.left, r.bottom - r.top);
            }
            return;
        }
        // A whole copy brings the kept frame up to date again.
        State().frameBehind = false;
        frame.width = width;
        frame.height = height;
        frame.format = format;
        frame.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        CopyFrameRows(frame.pixels.data(), width * 2, pixels, pitchBytes, width, height);
    }

private:
    // Also stores whether the window was minimized when the start happened.
    static void Record(std::u16string_view program, const std::vector<std::u16string>& args, bool wait,
                       std::u16string_view workingFolder, bool folder)
    {
        HeadlessState& state = State();
        state.spawns.push_back(
            {std::u16string(program), args, wait, std::u16string(workingFolder), folder, state.minimized});
    }
};

} // namespace

std::unique_ptr<Backend> MakeHeadlessBackend()
{
    return std::make_unique<HeadlessBackend>();
}

namespace headless {

void Reset()
{
    // Assigning a fresh state clears every control and record at once. Audio is reset too.
    State() = HeadlessState{};
    ResetAudio();
}

// With known false the mode is still stored, but DesktopMode reports failure until it is set known
// again.
void SetDesktopMode(const DisplayMode& mode, bool known)
{
    State().desktop = mode;
    State().desktopKnown = known;
}

void SetDisplayModes(const std::vector<DisplayMode>& modes)
{
    State().modes = modes;
}

const std::vector<DisplayMode>& ModeChanges()
{
    return State().modeChanges;
}

void SetDisplayDeviceAvailable(bool available)
{
    State().deviceAvailable = available;
}

void SetScreenMetrics(const ScreenMetrics& metrics)
{
    State().metrics = metrics;
}

void SetMultimediaVersion(std::uint32_t version)
{
    State().multimediaVersion = version;
}

void SetUserLocaleLanguageName(std::u16string name)
{
    State().localeName = std::move(name);
}

void SetSystemLocale(std::u16string languageName, int codePage)
{
    State().systemLocaleName = std::move(languageName);
    State().systemCodePage = codePage;
}

void SetTime(std::uint32_t ms)
{
    State().time = ms;
}

void AdvanceTime(std::uint32_t ms)
{
    State().time += ms;
}

void QueueMessageBoxAnswer(int answer)
{
    State().messageBoxAnswers.push_back(answer);
}

const std::vector<MessageBoxRecord>& MessageBoxes()
{
    return State().messageBoxes;
}

void QueueSpawnResult(int exitCodeOrMinusOne)
{
    State().spawnResults.push_back(exitCodeOrMinusOne);
}

void SetSpawnHook(SpawnHook hook)
{
    State().spawnHook = hook;
}

const std::vector<SpawnRecord>& Spawns()
{
    return State().spawns;
}

void QueueEvent(const Event& event)
{
    State().events.push_back(event);
}

std::size_t PendingEvents()
{
    return State().events.size();
}

void SetCursorPos(int x, int y)
{
    State().cursorX = x;
    State().cursorY = y;
}

bool MouseCaptured()
{
    return State().captured;
}

bool CursorShown()
{
    return State().cursorShown;
}

CursorShape CurrentCursorShape()
{
    return State().cursorShape;
}

bool WindowVisible()
{
    return State().visible;
}

std::u16string WindowTitle()
{
    return State().title;
}

WindowDesc LastWindowDesc()
{
    return State().window;
}

bool WindowMinimized()
{
    return State().minimized;
}

int RaiseCount()
{
    return State().raiseCount;
}

const Frame& LastFrame()
{
    return State().frame;
}

void SetFramesCopied(bool copied)
{
    State().copyFrames = copied;
}

// Writes a bottom-up, uncompressed 24-bit BMP: a 14-byte file header and a 40-byte info header (54
// bytes), then the rows. An empty frame fails.
bool SaveFrameBmp(const Frame& frame, const std::string& nativePath)
{
    if (frame.width <= 0 || frame.height <= 0)
        return false;
    // Rows are padded to a multiple of 4 bytes. Example: width 3 gives 9 bytes, padded to 12.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(frame.width) * 3 + 3) & ~3u;
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(frame.height);
    std::vector<std::uint8_t> bmp(54 + imageBytes, 0);
    auto put16 = [&bmp](std::size_t at, std::uint32_t v) {
        bmp[at] = static_cast<std::uint8_t>(v);
        bmp[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    auto put32 = [&put16](std::size_t at, std::uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    // Header fields: file size at offset 2, pixel offset at 10, info-header size at 14, width and
    // height at 18 and 22, one plane, 24 bits, image size at 34. The compression field stays 0,
    // meaning uncompressed.
    put32(2, static_cast<std::uint32_t>(bmp.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(frame.width));
    put32(22, static_cast<std::uint32_t>(frame.height));
    put16(26, 1);
    put16(28, 24);
    put32(34, imageBytes);
    const bool is565 = frame.format == PixelFormat::Rgb565;
    for (int y = 0; y < frame.height; ++y) {
        // A positive height means the file stores its bottom row first, so frame row 0 goes to the
        // last row.
        std::uint8_t* out = bmp.data() + 54 + static_cast<std::size_t>(frame.height - 1 - y) * rowBytes;
        for (int x = 0; x < frame.width; ++x) {
            const std::uint16_t p = frame.pixels[static_cast<std::size_t>(y) * frame.width + x];
            // RGB565 takes red from bits 11-15 and 6-bit green from bits 5-10. The other format
            // takes red from bits 10-14 and 5-bit green. Blue is always bits 0-4.
            const std::uint32_t r = is565 ? (p >> 11) & 31 : (p >> 10) & 31;
            const std::uint32_t g = is565 ? (p >> 5) & 63 : (p >> 5) & 31;
            const std::uint32_t b = p & 31;
            // Each channel is scaled to 0..255 (31 becomes 255, 63 becomes 255) and written in
            // blue, green, red order.
            out[x * 3 + 0] = static_cast<std::uint8_t>(b * 255 / 31);
            out[x * 3 + 1] = static_cast<std::uint8_t>(is565 ? g * 255 / 63 : g * 255 / 31);
            out[x * 3 + 2] = static_cast<std::uint8_t>(r * 255 / 31);
        }
    }
    // Written through the temporary-and-rename writer, so a failed save leaves any earlier file
    // whole.
    return WriteNativeFileAtomic(nativePath, bmp.data(), bmp.size());
}

} // namespace headless

} // namespace plat
