/*
 * Reads a text event script into actions tagged by frame, then drives the headless main loop from
 * it. Before each pass, every action due by that frame is queued as a platform event. After each
 * tick, the saves due at exactly that frame are written from the last frame the headless backend
 * kept, and the clock is stepped a fixed time. Two cursors walk the one sorted action list:
 * m_NextEvent for events and m_NextSave for saves. With still-frame skipping, the frames up to the
 * next action or the frame limit are jumped over through the still-screen functions.
 * RealTimePacing instead paces a window at 16 ms a frame and sleeps through still frames until
 * input or the next due time.
 */
#include "app/ScriptedRun.h"

#include "app/StillScreen.h"

#include "engine/core/QuitRequest.h"
#include "engine/raster/Raster.h"
#include "engine/scene/FrameState.h"
#include "platform/Headless.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <sstream>

namespace {

// Frame length for real-time pacing: 1000 / 16 gives about 62 frames a second.
constexpr std::uint32_t PACING_FRAME_MS = 16;
// Sleep taken by each Wait call while the window is inactive.
constexpr std::uint32_t INACTIVE_SLEEP_MS = 10;
// A sleep on a still screen wakes this often to look for a second copy's request to come to the front: each wake
// costs the waiting screen its share of a core.
constexpr std::uint32_t STILL_WAIT_SLICE_MS = 1000;

// Entries are matched against the upper-cased token, so each name here must be written in upper
// case.
struct KeyName {
    std::string_view name;
    int key;
};

// RETURN and ENTER both map to plat::KEY_RETURN; lookup is a linear scan.
constexpr std::array<KeyName, 19> KEY_NAMES = {{
    {"BACK", plat::KEY_BACK},     {"TAB", plat::KEY_TAB},       {"RETURN", plat::KEY_RETURN},
    {"ENTER", plat::KEY_RETURN},  {"SHIFT", plat::KEY_SHIFT},   {"CONTROL", plat::KEY_CONTROL},
    {"ESCAPE", plat::KEY_ESCAPE}, {"SPACE", plat::KEY_SPACE},   {"PRIOR", plat::KEY_PRIOR},
    {"NEXT", plat::KEY_NEXT},     {"END", plat::KEY_END},       {"HOME", plat::KEY_HOME},
    {"LEFT", plat::KEY_LEFT},     {"UP", plat::KEY_UP},         {"RIGHT", plat::KEY_RIGHT},
    {"DOWN", plat::KEY_DOWN},     {"DELETE", plat::KEY_DELETE}, {"F1", plat::KEY_F1},
    {"OEM_3", plat::KEY_OEM_3},
}};

struct ButtonName {
    std::string_view name;
    int button;
};

// Button names are matched case-sensitively, unlike key names: "Left" is rejected.
constexpr std::array<ButtonName, 3> BUTTON_NAMES = {{
    {"left", plat::BUTTON_LEFT}, {"right", plat::BUTTON_RIGHT}, {"middle", plat::BUTTON_MIDDLE}}};

// The whole token must be a decimal int: "12x", an empty token, "+5" and values out of int range
// all fail.
bool ParseInt(const std::string& token, int& out)
{
    const char* const end = token.data() + token.size();
    const auto result = std::from_chars(token.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

// Only ASCII a to z are changed; every other byte, including UTF-8 sequences, passes through
// unchanged.
std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c); });
    return text;
}

// A name is tried first, then a numeric code from 1 to 255: "27" gives 27, while "0" and "256"
// fail.
bool ParseKey(const std::string& token, int& key)
{
    const std::string name = Upper(token);
    for (const KeyName& entry : KEY_NAMES) {
        if (entry.name == name) {
            key = entry.key;
            return true;
        }
    }
    return ParseInt(token, key) && key > 0 && key < 256;
}

bool ParseButton(const std::string& token, int& button)
{
    for (const ButtonName& entry : BUTTON_NAMES) {
        if (entry.name == token) {
            button = entry.button;
            return true;
        }
    }
    return false;
}

plat::Event CharEvent(char16_t ch)
{
    plat::Event event;
    event.type = plat::EventType::Char;
    event.ch = ch;
    return event;
}

// One line's actions; false with a reason on a bad line.
bool ParseLine(const std::vector<std::string>& words, int frame, const std::string& baseFolder,
               std::vector<ScriptedAction>& out, std::string& reason)
{
    // ParseEventScript guarantees at least two words; words[0] is the frame, already parsed.
    const std::string& verb = words[1];
    const std::size_t argc = words.size() - 2;
    // Indexes past the frame and the verb; each branch checks argc before calling it.
    auto arg = [&](std::size_t i) -> const std::string& { return words[i + 2]; };
    auto add = [&](const plat::Event& event) {
        ScriptedAction action;
        action.frame = frame;
        action.event = event;
        out.push_back(action);
    };
    // One event is filled per branch; any field a branch does not set keeps plat::Event's default.
    plat::Event event;
    if (verb == "move") {
        event.type = plat::EventType::MouseMove;
        if (argc != 2 || !ParseInt(arg(0), event.x) || !ParseInt(arg(1), event.y)) {
            reason = "move needs X Y";
            return false;
        }
        add(event);
    } else if (verb == "down" || verb == "up" || verb == "dblclick") {
        event.type = verb == "down" ? plat::EventType::ButtonDown
                     : verb == "up" ? plat::EventType::ButtonUp
                                    : plat::EventType::DoubleClick;
        if ((argc != 1 && argc != 3) || !ParseButton(arg(0), event.button)) {
            reason = verb + " needs left, right or middle, optionally followed by X Y";
            return false;
        }
        // An explicit "-1 -1" cannot be told apart from no position: QueueEventsUpTo replaces both
        // with the pointer position.
        if (argc == 3) {
            if (!ParseInt(arg(1), event.x) || !ParseInt(arg(2), event.y)) {
                reason = verb + ": X and Y must be numbers";
                return false;
            }
        } else {
            event.x = event.y = -1;  // where the pointer is when the event is queued
        }
        add(event);
    } else if (verb == "wheel") {
        event.type = plat::EventType::Wheel;
        if (argc != 1 || !ParseInt(arg(0), event.wheel)) {
            reason = "wheel needs a number of notches";
            return false;
        }
        add(event);
    } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
        // "key" adds two actions at the same frame, KeyDown then KeyUp, and the stable sort keeps
        // that order.
        int key = 0;
        if (argc != 1 || !ParseKey(arg(0), key)) {
            reason = verb + " needs a key name (ESCAPE, RETURN, LEFT, ...) or code";
            return false;
        }
        event.key = key;
        if (verb != "keyup") {
            event.type = plat::EventType::KeyDown;
            add(event);
        }
        if (verb != "keydown") {
            event.type = plat::EventType::KeyUp;
            add(event);
        }
    } else if (verb == "char") {
        if (argc != 1) {
            reason = "char needs one character or a character code";
            return false;
        }
        // A single UTF-16 unit stands for itself, so "char 7" types '7' and not code 7; "96" is
        // two units, so it is read as a code.
        const std::u16string text = plat::FromUtf8(arg(0));
        int code = 0;
        if (text.size() == 1) {
            add(CharEvent(text[0]));
        } else if (ParseInt(arg(0), code) && code > 0 && code < 0x10000) {
            add(CharEvent(static_cast<char16_t>(code)));
        } else {
            reason = "char needs one character or a character code";
            return false;
        }
    } else if (verb == "text") {
        if (argc != 1) {
            reason = "text needs one word";
            return false;
        }
        // Each UTF-16 unit becomes its own Char action at this frame, in the word's order.
        for (const char16_t ch : plat::FromUtf8(arg(0))) {
            add(CharEvent(ch));
        }
    } else if (verb == "activate") {
        event.type = plat::EventType::Activate;
        if (argc != 1 || !ParseInt(arg(0), event.active) || (event.active != 0 && event.active != 1)) {
            reason = "activate needs 0 or 1";
            return false;
        }
        add(event);
    } else if (verb == "size") {
        event.type = plat::EventType::Size;
        if ((argc != 2 && argc != 3) || !ParseInt(arg(0), event.width) || !ParseInt(arg(1), event.height) ||
            event.width < 0 || event.height < 0) {
            reason = "size needs W H and optionally restored, minimized or maximized";
            return false;
        }
        if (argc == 3) {
            const std::string& type = arg(2);
            // Without a third word, sizeType keeps the event's default.
            event.sizeType = type == "restored" ? SIZE_RESTORED
                             : type == "minimized" ? SIZE_MINIMIZED
                             : type == "maximized" ? SIZE_MAXIMIZED
                                                   : -1;
            if (event.sizeType < 0) {
                reason = "size type must be restored, minimized or maximized";
                return false;
            }
        }
        add(event);
    } else if (verb == "save") {
        if (argc != 1) {
            reason = "save needs a file name";
            return false;
        }
        // The window is repainted at that frame, so the frame saved is the one drawn then.
        event.type = plat::EventType::Paint;
        add(event);
        // This record carries no event: QueueEventsUpTo skips it, and AfterTick finds it by the
        // save flag.
        ScriptedAction action;
        action.frame = frame;
        action.save = true;
        // arg(0) is never empty, since words come from >>. For example, "shot.bmp" with the base
        // "/tmp/run" gives "/tmp/run/shot.bmp".
        action.path = arg(0).front() == '/' || baseFolder.empty() ? arg(0) : baseFolder + "/" + arg(0);
        out.push_back(action);
    } else if (verb == "quit") {
        if (argc != 0) {
            reason = "quit takes nothing";
            return false;
        }
        event.type = plat::EventType::Quit;
        add(event);
    } else {
        reason = "unknown action '" + verb + "'";
        return false;
    }
    return true;
}

} // namespace

bool ParseEventScript(std::string_view text, const std::string& baseFolder, EventScript& out, std::string& error)
{
    out.actions.clear();
    // Words are split by >>, which treats '\r' as whitespace, so CRLF line ends parse the same as
    // LF.
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream wordStream(line);
        std::vector<std::string> words;
        for (std::string word; wordStream >> word;) {
            words.push_back(word);
        }
        // A first word starting with '#' marks a comment line; words[0] is never empty.
        if (words.empty() || words[0][0] == '#')
            continue;
        int frame = 0;
        std::string reason;
        // The frame must be a non-negative int: "-3 quit" and "x quit" both fail here.
        if (words.size() < 2 || !ParseInt(words[0], frame) || frame < 0) {
            reason = "a line is '<frame> <action> [arguments]' with a frame of 0 or more";
        } else if (ParseLine(words, frame, baseFolder, out.actions, reason)) {
            continue;
        }
        error = "line " + std::to_string(number) + ": " + reason;
        // Partial results are dropped, so a caller never sees half a script.
        out.actions.clear();
        return false;
    }
    // Lines may come in any frame order; equal frames keep the script's order, which keeps KeyDown
    // before KeyUp and Paint before its save record.
    std::stable_sort(out.actions.begin(), out.actions.end(),
                     [](const ScriptedAction& a, const ScriptedAction& b) { return a.frame < b.frame; });
    return true;
}

ScriptedRun::ScriptedRun(EventScript script, long maxFrames, std::uint32_t frameMs, bool drawEveryFrame,
                         bool skipStillFrames)
    : m_Script(std::move(script)), m_MaxFrames(maxFrames), m_FrameMs(frameMs), m_DrawEveryFrame(drawEveryFrame),
      m_SkipStillFrames(skipStillFrames)
{
}

// Every action with a frame up to the given one is consumed; Wait passes a later frame, which
// pulls those actions in early.
void ScriptedRun::QueueEventsUpTo(int frame)
{
    // Where the pointer will be once the events queued so far are taken: a move earlier in the frame counts.
    int pointerX = 0;
    int pointerY = 0;
    // The real cursor is read once and then tracked locally, because the events queued in this
    // loop have not been taken yet.
    plat::GetCursorPos(pointerX, pointerY);
    while (m_NextEvent < m_Script.actions.size() && m_Script.actions[m_NextEvent].frame <= frame) {
        ScriptedAction& action = m_Script.actions[m_NextEvent++];
        if (action.save)
            continue;
        plat::Event event = action.event;
        const bool button = event.type == plat::EventType::ButtonDown || event.type == plat::EventType::ButtonUp ||
                            event.type == plat::EventType::DoubleClick;
        // A button without a position happens where the pointer is.
        if (button && event.x == -1 && event.y == -1) {
            event.x = pointerX;
            event.y = pointerY;
        }
        // A button event with an explicit position also moves the tracked pointer for the events
        // after it.
        if (button || event.type == plat::EventType::MouseMove) {
            pointerX = event.x;
            pointerY = event.y;
        }
        plat::headless::QueueEvent(event);
    }
}

void ScriptedRun::BeforePass(int frame)
{
    // With a limit of 3, the events of frames 0 to 2 are queued and the quit is posted at frame 3.
    if (m_MaxFrames >= 0 && frame >= m_MaxFrames) {
        PostQuitMessage(0);
        return;
    }
    QueueEventsUpTo(frame);
    if (m_DrawEveryFrame)
        GetRaster()->Invalidate();
}

void ScriptedRun::AfterTick(int frame)
{
    // Saves use their own cursor and skip event records. A save whose frame has already passed,
    // because frames were skipped or Wait jumped ahead, is counted as skipped and is never written
    // late.
    while (m_NextSave < m_Script.actions.size() && m_Script.actions[m_NextSave].frame <= frame) {
        const ScriptedAction& action = m_Script.actions[m_NextSave++];
        if (!action.save)
            continue;
        if (action.frame != frame) {
            ++m_SkippedSaves;
            continue;
        }
        if (plat::headless::SaveFrameBmp(plat::headless::LastFrame(), action.path)) {
            ++m_Saved;
        } else {
            ++m_FailedSaves;
            plat::OutputDebugStringA("Tessel: could not save the frame as " + action.path + "\n");
        }
    }
    // Each ticked frame steps the clock by frameMs; a frameMs of 0 leaves the clock still.
    plat::headless::AdvanceTime(m_FrameMs);
    if (m_SkipStillFrames)
        SkipToNextChange(frame);
}

// As the window's loop sleeps on a still screen: the frames up to the next due time, the next scripted action or
// the frame limit are skipped, the clock stepped over them.
void ScriptedRun::SkipToNextChange(int frame)
{
    if (m_DrawEveryFrame)
        return;
    // 0 means the next frame is needed; -1 means only input can change the screen.
    const int ahead = StillFramesAhead(m_FrameMs);
    if (ahead == 0)
        return;
    long limit = -1;
    // The frames strictly between this one and the next action: at frame 10 with the next action
    // at 15, frames 11 to 14 may be skipped and frame 15 is ticked.
    if (m_NextEvent < m_Script.actions.size())
        limit = static_cast<long>(m_Script.actions[m_NextEvent].frame) - frame - 1;
    if (m_MaxFrames >= 0) {
        // With a limit of 100 at frame 10, this gives 89, so the next pass is frame 100, where
        // BeforePass posts the quit.
        const long toLimit = m_MaxFrames - frame - 1;
        limit = limit < 0 ? toLimit : std::min(limit, toLimit);
    }
    // A value of -1 means no bound: ahead 7 with limit 4 gives 4, and ahead -1 with no limit gives
    // -1, which the check below rejects.
    long frames = ahead < 0 ? limit : limit < 0 ? ahead : std::min<long>(ahead, limit);
    if (frames <= 0)
        return;
    // The clock jumps once for all skipped frames, and SkipStillFrames adds them to the frame
    // counter.
    plat::headless::AdvanceTime(static_cast<std::uint32_t>(frames) * m_FrameMs);
    SkipStillFrames(static_cast<int>(frames), m_FrameMs);
}

int ScriptedRun::SavesNotWritten() const
{
    // Save records at or after m_NextSave were never reached before the run ended.
    const auto unreached = std::count_if(m_Script.actions.begin() + static_cast<std::ptrdiff_t>(m_NextSave),
                                         m_Script.actions.end(), [](const ScriptedAction& a) { return a.save; });
    return m_FailedSaves + m_SkippedSaves + static_cast<int>(unreached);
}

// The window is inactive: no frame ticks, so the next scripted events come at once.
bool ScriptedRun::Wait()
{
    // With no actions left, false is returned. Otherwise every action up to the next action's
    // frame is queued at once, and the clock is stepped by one frame.
    if (m_NextEvent >= m_Script.actions.size())
        return false;
    QueueEventsUpTo(m_Script.actions[m_NextEvent].frame);
    plat::headless::AdvanceTime(m_FrameMs);
    return true;
}

void RealTimePacing::BeforePass(int /*frame*/)
{
}

void RealTimePacing::AfterTick(int /*frame*/)
{
    const std::uint32_t now = plat::TimeGetTime();
    // The next frame is due one frame after this one began, or at once when this one took longer.
    const std::uint32_t spent = now - m_LastTick;
    // With the last tick at 1000 and now 1010, next is 1016 and the sleep is 6 ms; with now 1020,
    // next is 1020 and there is no sleep.
    const std::uint32_t next = spent < PACING_FRAME_MS ? m_LastTick + PACING_FRAME_MS : now;
    if (SleepWhileStill(next))
        return;
    if (next != now)
        plat::SleepMs(next - now);
    m_LastTick = plat::TimeGetTime();
}

// Nothing would change in the next frames: the loop waits for input or the earliest due time instead of drawing
// them, from the time the next frame is due on, in one wait. Input ends the wait at once and the next frame answers
// it. False when the next frame is needed.
bool RealTimePacing::SleepWhileStill(std::uint32_t next)
{
    // The window's last frame caps the sleep: with lastFrame 100 and the counter at 95, ahead
    // becomes at most 5, and -1 (input only) also becomes 5.
    int ahead = StillFramesAhead(PACING_FRAME_MS);
    if (m_LastFrame >= 0) {
        const long left = m_LastFrame - s_FrameCounter;
        if (ahead < 0 || ahead > left)
            ahead = static_cast<int>(std::max(left, 0L));
    }
    if (ahead == 0)
        return false;
    // An untimed wait loops in one-second slices until input arrives, a raise request is answered
    // or a quit is requested.
    const bool timed = ahead > 0;
    // With next at 2000 and ahead 3, the wait ends at 2048.
    const std::uint32_t end = next + static_cast<std::uint32_t>(std::max(ahead, 0)) * PACING_FRAME_MS;
    for (;;) {
        // The signed cast keeps the remaining time right across a clock wraparound.
        const auto left = static_cast<std::int32_t>(end - plat::TimeGetTime());
        if (timed && left <= 0)
            break;
        const std::uint32_t slice =
            timed ? std::min(static_cast<std::uint32_t>(left), STILL_WAIT_SLICE_MS) : STILL_WAIT_SLICE_MS;
        plat::Event event;
        if (plat::WaitEventTimeout(event, slice)) {
            // The event taken by the wait is posted back, so the loop still handles it.
            plat::PostEvent(event);
            break;
        }
        if (AnswerRaiseRequest() || IsQuitRequested())
            break;
    }
    // Input that came within the frame's own time waits for its end, as every frame takes its time.
    const auto early = static_cast<std::int32_t>(next - plat::TimeGetTime());
    if (early > 0)
        plat::SleepMs(static_cast<std::uint32_t>(early));
    // The frames whose time has passed were skipped; the next tick is the one after them.
    const int skipped = static_cast<int>((plat::TimeGetTime() - next) / PACING_FRAME_MS);
    SkipStillFrames(skipped, PACING_FRAME_MS);
    m_LastTick = next + static_cast<std::uint32_t>(skipped) * PACING_FRAME_MS;
    return true;
}

bool RealTimePacing::Wait()
{
    // Always true, so the loop goes on after each short sleep.
    plat::SleepMs(INACTIVE_SLEEP_MS);
    return true;
}
