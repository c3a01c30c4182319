/*
 * Keeps a fixed-size ring of text entries and draws a window of them in a panel near the bottom of
 * the screen. The panel scrolls through two buttons on a strip to its right or through the mouse
 * wheel. Add formats an entry, can put the local time in front of it, and writes it into the slot
 * after the newest. Each add also jumps the view back to the newest lines. Draw first applies any
 * scroll input and then draws the rows it reads through GetVisibleLine, which maps age order to
 * ring slots. All methods share one file-level record, and Clear resets it and looks up the scroll
 * texture.
 */
#include "cards/GameLog.h"

#include "cards/TableDrawing.h"

#include "engine/core/TextHelpers.h"
#include "engine/raster/Raster.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/ScriptParser.h"
#include "platform/Platform.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int LOG_LEFT = 200;
constexpr int LOG_BOTTOM_MARGIN = 68;
constexpr int LOG_HEIGHT = 53;
constexpr int BUTTON_SIZE = 14;
constexpr int LINE_STEP = 12;
constexpr float SCROLL_DEPTH = 200.0f;

// The ring of entries. Slot writeIndex is the next one written, and count, capped at
// GAME_LOG_ENTRIES, is how many slots hold an entry.
struct LogRecord {
    std::array<std::u16string, GAME_LOG_ENTRIES> lines;
    // Once the ring is full, this slot also holds the oldest entry, which the next Add overwrites.
    int writeIndex = 0;
    int count = 0;
    // In age order: 0 is the oldest entry kept.
    int firstVisible = 0;
    int scrollTexture = 0;
};

LogRecord s_Log;

// The slot of the entry at an age-order index.
int SlotOf(int index)
{
    // Before the ring wraps, the oldest entry sits in slot 0; after it wraps, the oldest sits at
    // writeIndex. With 8 slots, a full ring and writeIndex 3, index 0 maps to slot 3 and index 6
    // maps to slot (3+6)%8 = 1.
    const int oldest = s_Log.count < GAME_LOG_ENTRIES ? 0 : s_Log.writeIndex;
    return (oldest + index) % GAME_LOG_ENTRIES;
}

int LastFirstVisible()
{
    // The greatest first row that still fills the panel. It is 0 while there are fewer entries
    // than visible lines.
    return std::max(s_Log.count - GAME_LOG_VISIBLE_LINES, 0);
}

bool Inside(const RasterRect& rect, int x, int y)
{
    // All four edges count as inside.
    return x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
}

RasterRect Rect(int left, int top, int right, int bottom)
{
    RasterRect rect;
    rect.left = left;
    rect.top = top;
    rect.right = right;
    rect.bottom = bottom;
    return rect;
}

// +1 up, -1 down, 0 none; a button press consumes the click.
int ScrollButton(const RasterRect& log)
{
    if (MouseState.leftClicked == 0)
        return 0;
    const int x = MouseState.x;
    const int y = MouseState.y;
    // The up button is a BUTTON_SIZE square at the top of the strip to the panel's right. Zeroing
    // leftClicked clears the shared click flag, so no later reader of MouseState sees this click.
    if (Inside(Rect(log.right, log.top, log.right + BUTTON_SIZE, log.top + BUTTON_SIZE), x, y)) {
        MouseState.leftClicked = 0;
        return 1;
    }
    // The down button is the same-size square at the bottom of that strip.
    if (Inside(Rect(log.right, log.bottom - BUTTON_SIZE, log.right + BUTTON_SIZE, log.bottom), x, y)) {
        MouseState.leftClicked = 0;
        return -1;
    }
    return 0;
}

int TextWidth(const Raster& raster, std::u16string_view text)
{
    int width = 0;
    int height = 0;
    int ascent = 0;
    // A failed measurement gives 0, so FitToWidth treats that text as fitting.
    return raster.MeasureText(text, 0, width, height, ascent) ? width : 0;
}

// The text, or its longest beginning that fits the width with "..." after it.
std::u16string FitToWidth(const Raster& raster, std::u16string_view text, int width)
{
    // Text that already fits is returned unchanged and gets no ellipsis.
    if (TextWidth(raster, text) <= width)
        return std::u16string(text);
    std::size_t fits = 0;
    std::size_t tooLong = text.size();
    // This is a binary search on the prefix length. The prefix of length fits is taken to fit with
    // "..." after it, and the prefix of length tooLong does not. For example, with 10 characters
    // the first probe is length 5; if that fits, the next probe is 7. The loop ends when the two
    // lengths are adjacent.
    while (tooLong - fits > 1) {
        const std::size_t middle = (fits + tooLong) / 2;
        if (TextWidth(raster, std::u16string(text.substr(0, middle)) + u"...") <= width)
            fits = middle;
        else
            tooLong = middle;
    }
    std::u16string_view kept = text.substr(0, fits);
    // Trailing spaces are dropped so the ellipsis does not follow a gap. This can leave only
    // "...".
    while (!kept.empty() && kept.back() == u' ')
        kept.remove_suffix(1);
    return std::u16string(kept) + u"...";
}

std::u16string TwoDigits(int value)
{
    // Only the last two decimal digits are kept: 7 gives "07" and 123 gives "23".
    return std::u16string{static_cast<char16_t>(u'0' + value / 10 % 10), static_cast<char16_t>(u'0' + value % 10)};
}

} // namespace

void GameLog::Clear()
{
    for (std::u16string& line : s_Log.lines)
        line.clear();
    s_Log.writeIndex = 0;
    s_Log.count = 0;
    s_Log.firstVisible = 0;
    // The texture is looked up here, so GetScrollTexture returns 0 until Clear has run once.
    s_Log.scrollTexture = GetTextureByName(u"GameLogScroll");
}

void GameLog::Add(bool timePrefix, std::u16string_view format, std::initializer_list<std::u16string_view> args)
{
    // Entries are discarded while s_GameMode is 2 or lower.
    if (s_GameMode <= 2)
        return;
    std::u16string entry = FormatStringV(format, std::span<const std::u16string_view>(args.begin(), args.size()));
    if (timePrefix) {
        int hours = 0;
        int minutes = 0;
        int seconds = 0;
        plat::GetLocalClock(hours, minutes, seconds);
        // For example, 9:05:03 gives "09:05:03  " followed by the entry.
        entry = TwoDigits(hours) + u":" + TwoDigits(minutes) + u":" + TwoDigits(seconds) + u"  " + entry;
    }
    // The cut comes after the prefix is added, so the time counts toward GAME_LOG_LINE_LENGTH.
    if (entry.size() > GAME_LOG_LINE_LENGTH)
        entry.resize(GAME_LOG_LINE_LENGTH);
    // Only an empty entry is refused: comparing with the slot it replaces would drop a line that reads like the
    // oldest one once the ring has wrapped, and store an empty line there.
    if (entry.empty())
        return;
    s_Log.lines[static_cast<std::size_t>(s_Log.writeIndex)] = std::move(entry);
    // Write first, then advance. Once count reaches the cap, writeIndex points at the next-oldest
    // entry, which is what SlotOf relies on.
    s_Log.writeIndex = (s_Log.writeIndex + 1) % GAME_LOG_ENTRIES;
    s_Log.count = std::min(s_Log.count + 1, GAME_LOG_ENTRIES);
    // Every new entry scrolls the view to the bottom, and the user's scroll position is lost.
    s_Log.firstVisible = LastFirstVisible();
}

RasterRect GameLog::GetLogRect()
{
    RasterRect screen;
    if (Raster* const raster = GetRaster())
        raster->GetScreenRect(screen);
    const int width = screen.Width();
    const int height = screen.Height();
    const int top = height - LOG_BOTTOM_MARGIN;
    // The right edge leaves 21.5% of the screen width free. A width of 1000 gives right = 1000 -
    // 215 = 785.
    return Rect(LOG_LEFT, top, width - static_cast<int>(static_cast<float>(width) * 0.215f), top + LOG_HEIGHT);
}

RasterRect GameLog::GetRects()
{
    const RasterRect log = GetLogRect();
    // The full-height scroll strip to the right of the panel. Both buttons in ScrollButton lie at
    // its two ends.
    return Rect(log.right, log.top, log.right + BUTTON_SIZE, log.bottom);
}

int GameLog::GetScrollTexture()
{
    return s_Log.scrollTexture;
}

void GameLog::Draw()
{
    const RasterRect log = GetLogRect();
    // A button press takes precedence: the wheel is read only when no button was hit and the mouse
    // is over the panel.
    int direction = ScrollButton(log);
    int step = 1;
    if (direction == 0 && Inside(log, MouseState.x, MouseState.y)) {
        if (MouseState.wheel >= 1)
            direction = 1;
        else if (MouseState.wheel < 0)
            direction = -1;
        // The wheel step is squared and any sign is lost, so a wheel of 2 or -2 moves 4 rows and a
        // wheel of 3 moves 9. A button press always moves 1 row.
        step = MouseState.wheel * MouseState.wheel;
    }
    // A negative direction moves toward newer entries. Both branches clamp, so the view stays
    // between 0 and LastFirstVisible.
    if (direction < 0 && s_Log.firstVisible < LastFirstVisible())
        s_Log.firstVisible = std::min(s_Log.firstVisible + step, LastFirstVisible());
    else if (direction > 0 && s_Log.firstVisible >= 1)
        s_Log.firstVisible = std::max(s_Log.firstVisible - step, 0);

    Raster* const raster = GetRaster();
    if (raster == nullptr)
        return;
    // The strip is drawn only while IsStackRowShown, but the scroll input above is handled either
    // way.
    if (IsStackRowShown()) {
        const RasterRect bar = GetRects();
        raster->DrawTextureEx(s_Log.scrollTexture, static_cast<float>(bar.left), static_cast<float>(bar.top),
                              static_cast<float>(bar.right), static_cast<float>(bar.bottom), SCROLL_DEPTH, 0);
    }
    // Each entry keeps to its own row: one too long for the panel is cut short rather than wrapped onto the next
    // row, or below the panel.
    RasterRect line{log.left, log.top, log.right, log.top + LINE_STEP};
    // Rows are LINE_STEP pixels apart. An empty row is skipped but still moves the next row down.
    for (int i = 0; i < GAME_LOG_VISIBLE_LINES; ++i) {
        const std::u16string_view text = GetVisibleLine(i);
        if (!text.empty())
            raster->DrawText(FitToWidth(*raster, text, line.Width()), line, 0, 0, 0, true);
        line.top += LINE_STEP;
        line.bottom += LINE_STEP;
    }
}

std::u16string_view GameLog::GetVisibleLine(int line)
{
    const int index = s_Log.firstVisible + line;
    // A row outside the panel, or one past the last entry, returns an empty view.
    if (line < 0 || line >= GAME_LOG_VISIBLE_LINES || index >= s_Log.count)
        return {};
    // The view points into the ring's string and is only good until that slot is overwritten or
    // cleared.
    return s_Log.lines[static_cast<std::size_t>(SlotOf(index))];
}

int GameLog::GetCount()
{
    return s_Log.count;
}

int GameLog::GetFirstVisible()
{
    return s_Log.firstVisible;
}
