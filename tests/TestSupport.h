// Helpers shared by the test programs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace test {

// A fresh folder under the system's temporary folder, removed with everything in it when the object dies.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    // Path() + "/" + relative.
    std::string File(std::string_view relative) const;
    // Writes bytes to a file below the folder, creating its parent folders.
    void Write(std::string_view relative, const std::vector<std::uint8_t>& bytes) const;
    void Write(std::string_view relative, std::string_view bytes) const;

private:
    std::string m_path;
};

// UTF-16LE bytes of a UTF-8 text, with a byte-order mark when asked.
std::vector<std::uint8_t> Utf16Le(std::string_view utf8, bool withBom = true);

// Runs the program's code with the current folder set to a folder, restoring the old one afterwards.
class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const std::string& path);
    ~ScopedCurrentFolder();

private:
    std::string m_previous;
};

// Points the registry store at a fresh temporary folder for the object's lifetime.
class ScopedRegistry {
public:
    ScopedRegistry();
    ~ScopedRegistry();
    const std::string& Folder() const { return m_dir.Path(); }

private:
    TempDir m_dir;
    std::string m_previous;
};

// Collects the program's debugger output for the object's lifetime.
class ScopedLog {
public:
    ScopedLog();
    ~ScopedLog();
    ScopedLog(const ScopedLog&) = delete;
    ScopedLog& operator=(const ScopedLog&) = delete;
    const std::string& Text() const;
    // How often text occurs in the output.
    int Count(std::string_view text) const;
};

// How long a test waits for another program (Xvfb, a window manager, a window, a child's progress) before it
// fails: a sanitizer build on a machine with every core busy takes many times as long as on a quiet one. A wait
// ends as soon as its condition holds, so the bound costs a passing run nothing.
inline constexpr int PROGRAM_WAIT_SECONDS = 120;

// Asks the condition every `everyMs` until it holds or `seconds` have passed; whether it held.
bool WaitUntil(const std::function<bool()>& condition, int seconds = PROGRAM_WAIT_SECONDS, int everyMs = 100);

// Does the action and waits for the condition, doing the action again after each `retrySeconds` without it, until
// `seconds` have passed: a busy X server can drop a click or a key. Whether the condition held.
bool RetryUntil(const std::function<void()>& action, const std::function<bool()>& condition, int retrySeconds = 10,
                int seconds = PROGRAM_WAIT_SECONDS);

// A virtual X display for tests of the SDL2 window. Started on a free display number; Available() is false
// when Xvfb is not installed or did not come up. With a screen folder, Xvfb keeps its screen there as a file.
// Killed with the object.
class ScopedXvfb {
public:
    explicit ScopedXvfb(int width = 1024, int height = 768, int depth = 16, const std::string& screenFolder = {});
    ~ScopedXvfb();
    ScopedXvfb(const ScopedXvfb&) = delete;
    ScopedXvfb& operator=(const ScopedXvfb&) = delete;

    static bool Installed();
    bool Available() const { return m_pid > 0; }
    // The value for DISPLAY, such as ":57".
    const std::string& Display() const { return m_display; }

private:
    int m_pid = -1;
    std::string m_display;
};

// Starts a program with extra environment entries (they replace the inherited ones of the same name; DISPLAY
// is never inherited), in a working folder (empty: the current one), its standard output sent to a file when
// one is named. The process id, or -1.
int SpawnProgram(const std::string& program, const std::vector<std::string>& args,
                 const std::vector<std::string>& extraEnv, const std::string& workingFolder = {},
                 const std::string& outputFile = {});
// The exit code once the program ends (128 + the signal when killed), or -1 after seconds, when it is killed, and
// at once for no process (a pid of 0 or less).
int WaitProgramExit(int pid, int seconds);
// True while the process (not necessarily a child) runs; an unreaped one that has ended counts as gone.
bool ProcessAlive(int pid);
// An X server's screen as its frame-buffer file holds it (xwd, 32 bits a pixel); pixels are 0xRRGGBB.
struct XScreen {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};
// False when the file is short, not 32 bits a pixel, or not of the size given.
bool ReadXScreen(const std::string& path, int width, int height, XScreen& screen);
// The first line a program writes to its standard output (xdotool's answers); empty when it fails.
std::string CaptureLine(const std::vector<std::string>& command, const std::vector<std::string>& env,
                        const TempDir& scratch);

// Everything a program writes to its standard output; empty when it fails.
std::string CaptureText(const std::vector<std::string>& command, const std::vector<std::string>& env,
                        const TempDir& scratch);
// A 24-bit .bmp of a screen read with ReadXScreen, to be looked at.
void SaveXScreenBmp(const XScreen& screen, const std::string& path);

// A window manager (openbox) on an X display, killed with the object, once it handles events: a window mapped
// after the constructor is managed. Available() is false when openbox is not installed or did not come that far
// within the bound.
class ScopedWindowManager {
public:
    explicit ScopedWindowManager(const std::string& display);
    ~ScopedWindowManager();
    ScopedWindowManager(const ScopedWindowManager&) = delete;
    ScopedWindowManager& operator=(const ScopedWindowManager&) = delete;

    static bool Installed();
    bool Available() const { return m_pid > 0; }

private:
    int m_pid = -1;
};

// A client window as the X server and its window manager see it (xwininfo, xprop). Window ids are decimal, as
// xdotool prints them.
struct XWindowState {
    bool exists = false;
    bool viewable = false;  // mapped, with every ancestor mapped
    bool iconic = false;    // the manager's WM_STATE says Iconic
    int x = 0;              // the client area, in root coordinates
    int y = 0;
    int width = 0;
    int height = 0;
    int frameLeft = 0;  // the manager's frame around it (_NET_FRAME_EXTENTS); 0 when none is announced
    int frameRight = 0;
    int frameTop = 0;
    int frameBottom = 0;
};
XWindowState ReadXWindow(const std::string& display, const std::string& window, const TempDir& scratch);
// The managed windows from the bottom of the stack to the top (_NET_CLIENT_LIST_STACKING), and the one the
// manager made active (_NET_ACTIVE_WINDOW; empty when none), as decimal ids.
std::vector<std::string> StackingOrder(const std::string& display, const TempDir& scratch);
std::string ActiveWindow(const std::string& display, const TempDir& scratch);
// The client windows whose name is exactly this (xwininfo -tree, which also lists windows named only by their
// UTF-8 property), as decimal ids.
std::vector<std::string> WindowsNamed(const std::string& display, const std::string& name, const TempDir& scratch);
// The first visible window whose name matches the pattern (xdotool search), as a decimal id, once one shows; empty
// when none did within the bound.
std::string WaitForWindow(const std::string& display, const std::string& pattern, const TempDir& scratch,
                          int seconds = PROGRAM_WAIT_SECONDS);

} // namespace test
