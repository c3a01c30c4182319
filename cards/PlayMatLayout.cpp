// The play mat's zones, piles, phase bar and card slots, computed from the client area.
#include "cards/CardActor.h"
#include "cards/LifeToken.h"
#include "cards/PhysQuitButton.h"
#include "engine/core/FrameWake.h"
#include "engine/raster/Raster.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "engine/scene/ScriptParser.h"
#include "gamestate/Intro.h"
#include "gui/Dialog.h"
#include "gui/OldDialog.h"
#include "platform/Platform.h"
#include "rules/BoardSteps.h"
#include "rules/PlayerState.h"
#include "rules/Usability.h"

#include "engine/scene/Actor.h"

#include <algorithm>
#include <cmath>

namespace {

// The stack draws its arrows 16 pixels wide each side; a head's tip reaches that far past the arrow's end.
constexpr int ARROW_HEAD_REACH = 16;

// Each value is a position in m_Zones and m_ZoneImages, not a running count: the numbers skip, and
// LayoutPlayMat writes each named zone by this index. Z_OPPONENT_FIELD and Z_PLAYER_FIELD are only
// ever written through their rect, so their kind keeps whatever it held before.
enum Zone : int {
    Z_OPPONENT_MAT = 0,
    Z_PLAYER_MAT = 1,
    Z_OPPONENT_PANEL = 2,
    Z_PLAYER_PANEL = 3,
    Z_OPPONENT_PANEL_AREA = 4,
    Z_PLAYER_HALF_COPY = 5,
    Z_OPPONENT_STATUS = 6,
    Z_PLAYER_STATUS = 7,
    Z_STACK_ROW = 8,
    Z_HAND_ROW = 9,
    Z_CORNER_ONLINE = 10,
    Z_CORNER_DUEL = 11,
    Z_OPPONENT_HALF = 12,
    Z_PLAYER_HALF = 13,
    Z_SIDE_PANEL = 14,
    Z_PREVIEW_CAPTION = 15,
    Z_HAND_ROW_END = 17,
    Z_OPPONENT_FIELD = 18,
    Z_PLAYER_FIELD = 27,
    Z_TOP_STRIP = 36,
    Z_BOTTOM_STRIP = 37,
    Z_TOP_BORDER = 38,
    Z_LEFT_BORDER = 39,
    Z_RIGHT_BORDER = 40,
    Z_BOTTOM_BORDER = 41,
    Z_CORNER_ICON_1 = 42,
    Z_CORNER_ICON_2 = 43,
    Z_CONTROL_COLUMN = 44,
    Z_FRAME_INTERIOR = 45,
    Z_FRAME_TOP = 46,
    Z_FRAME_BOTTOM = 47,
    Z_FRAME_LEFT = 48,
    Z_FRAME_RIGHT = 49,
    Z_FRAME_TOP_LEFT = 50,
    Z_FRAME_TOP_RIGHT = 51,
    Z_FRAME_BOTTOM_LEFT = 52,
    Z_FRAME_BOTTOM_RIGHT = 53,
};

// Size of each life mat in pixels. Section 5 pins the player's mat to the bottom right of its half
// and the opponent's to the top right, so these also fix how far the mats reach into each half.
constexpr int MAT_WIDTH = 283;
constexpr int MAT_HEIGHT = 116;
// With PREVIEW_HEIGHT this fixes the preview's size whatever the client size; only its position
// follows the layout.
constexpr int PREVIEW_WIDTH = 192;
// Keeps the life number off the portrait's frame.
constexpr int LIFE_INSET = 4;
// Also used in a physical game to rebuild the preview's top after its bottom is moved above the
// phase background.
constexpr int PREVIEW_HEIGHT = 276;
// Each row of the physical phase bar is this tall whatever its icon texture measures.
constexpr int PHYSICAL_PHASE_ICON_HEIGHT = 17;
// The third coordinate given to land and permanent slots. Lands all get 500; permanents get 200,
// plus 10 per row on the human's side.
constexpr float SLOT_DEPTH_LANDS = 500.0f;
constexpr float SLOT_DEPTH_PERMANENTS = 200.0f;
// Hand slots stand this far apart while the hand fits in its row; the first lies this far in from the row's left.
constexpr int HAND_SLOT_PITCH = 71;
constexpr int HAND_SLOT_INSET = 5;

int Trunc(float value)
{
    return static_cast<int>(value);
}

// Takes the four edges, not a width and height: Rect(10, 20, 40, 60) is 30 wide and 40 tall.
RasterRect Rect(int left, int top, int right, int bottom)
{
    RasterRect rect;
    rect.left = left;
    rect.top = top;
    rect.right = right;
    rect.bottom = bottom;
    return rect;
}

// A texture id of zero or below gives 0 without a lookup. GetZoneImage returns -1 for a bad zone,
// so a zone with no image has no extent.
int TextureWidth(const GameDisplay& display, int texture)
{
    return texture > 0 ? display.GetTextureRecord(texture).width : 0;
}

int TextureHeight(const GameDisplay& display, int texture)
{
    return texture > 0 ? display.GetTextureRecord(texture).height : 0;
}

// Rounds up for non-negative a: CeilDiv(10, 8) is 2 and CeilDiv(0, 8) is 0. A divisor of zero or
// less gives 0 instead of dividing by zero.
int CeilDiv(int a, int b)
{
    return b > 0 ? (a + b - 1) / b : 0;
}

// Shrinks a card keeping the ratio of the base size until the test accepts it; at the smallest size the test's
// answer no longer matters (the cards overlap).
template <typename Fits>
bool ShrinkToFit(int& width, int& height, Fits fits)
{
    // Width per unit of height at the base size, so each smaller height gets the width the base
    // proportions give it.
    const float ratio = static_cast<float>(BASE_CARD_WIDTH) / static_cast<float>(BASE_CARD_HEIGHT);
    width = BASE_CARD_WIDTH;
    height = BASE_CARD_HEIGHT;
    // Tries the base size first, then one pixel less of height each pass; the first pair the test
    // accepts is left in width and height.
    for (;;) {
        if (fits(width, height))
            return true;
        // Stops on whichever minimum is reached first and snaps both sides to the minimum, so
        // neither side ends below it even where truncating the ratio would put the width there
        // early.
        if (height <= MIN_CARD_HEIGHT || width <= MIN_CARD_WIDTH) {
            width = MIN_CARD_WIDTH;
            height = MIN_CARD_HEIGHT;
            return false;
        }
        --height;
        // The width is always recomputed from the height, never stepped on its own, so truncation
        // errors do not pile up.
        width = Trunc(static_cast<float>(height) * ratio);
    }
}

// Whether n permanents fit in rows of the area, each row after the first overlapping the one before.
bool RowsFit(int n, int areaWidth, int areaHeight, int height, int overlap, int indent)
{
    // A slot is as wide as the card is tall plus 2. PlaceTableCards advances each row by the same
    // height + 2, so this test and that placement must change together.
    const int slotWidth = height + 2;
    // The same pitch PlaceTableCards uses for rows with no overlap (rowStep = height + 24).
    const int rowPitch = height + 24;
    int used = 0;
    int placed = 0;
    for (int row = 0; placed < n; ++row) {
        // The first row costs a full pitch and each later one costs the overlap less. With height
        // 100 and overlap 10, the rows cost 124, 114, 114 and so on.
        used += row == 0 ? rowPitch : rowPitch - overlap;
        if (used > areaHeight)
            return false;
        // Row r starts r × indent further right, so later rows hold fewer cards. With width 500,
        // slot 102 and indent 35, the rows hold 4, 4, 4, then 3. A row with room for none means n
        // cannot be placed.
        const int capacity = (areaWidth - row * indent) / slotWidth;
        if (capacity <= 0)
            return false;
        placed += capacity;
    }
    return true;
}


// A mat that was laid out before carries its player's token along by its own displacement.
void MoveLifeTokenWithMat(int player, const MatZone& before, const RasterRect& after)
{
    // An old mat of kind 0 gives no place to measure from, so the token is left where it is.
    LifeToken* const token = GetLifeToken(player);
    if (token == nullptr || before.kind == 0)
        return;
    // Only the top-left corner is compared, since the mat's size is the same constant before and
    // after.
    const int dx = after.left - before.rect.left;
    const int dy = after.top - before.rect.top;
    if (dx != 0 || dy != 0)
        token->MoveBy(dx, dy);
}

} // namespace

// An index out of range gets a reference to one function-local default rect shared by every such
// call, so callers always receive a valid reference.
const RasterRect& GameDisplay::GetZoneRectByIndex(int zone) const
{
    static const RasterRect s_none;
    return zone >= 0 && zone < ZONE_COUNT ? m_Zones[static_cast<std::size_t>(zone)].rect : s_none;
}

// An index out of range reads as kind 0, the same as a zone the layout switched off.
int GameDisplay::GetZoneKind(int zone) const
{
    return zone >= 0 && zone < ZONE_COUNT ? m_Zones[static_cast<std::size_t>(zone)].kind : 0;
}

// An index out of range gives -1, which TextureWidth and TextureHeight treat as no image.
int GameDisplay::GetZoneImage(int zone) const
{
    return zone >= 0 && zone < ZONE_COUNT ? m_ZoneImages[static_cast<std::size_t>(zone)] : -1;
}

// An index out of range is ignored without a report.
void GameDisplay::SetZoneImage(int zone, int texture)
{
    if (zone >= 0 && zone < ZONE_COUNT)
        m_ZoneImages[static_cast<std::size_t>(zone)] = texture;
}

// Gives 0 for a zone with no image or a bad index. LayoutPlayMat's W and H rely on this to
// collapse pieces that have no art.
int GameDisplay::GetZoneImageWidth(int zone) const
{
    return TextureWidth(*this, GetZoneImage(zone));
}

int GameDisplay::GetZoneImageHeight(int zone) const
{
    return TextureHeight(*this, GetZoneImage(zone));
}

// Remembers the count so LayoutPlayMat can respace the same hand after a resize. Only x is set
// here; y comes from section 8 of LayoutPlayMat.
void GameDisplay::SpaceHandSlots(int count)
{
    m_HandSlotsSpacedFor = count;
    const RasterRect& row = m_Zones[Z_HAND_ROW].rect;
    const int first = row.left + HAND_SLOT_INSET;
    // The last card keeps as far from the row's right end as the first from its left.
    const int room = row.right - HAND_SLOT_INSET - m_CardWidth - first;
    // Counts the gaps between the cards actually spaced, at most HAND_SLOT_COUNT of them. A count
    // of 0 or 1 leaves gaps at or below 0 and keeps the standard pitch.
    const int gaps = std::min(count, HAND_SLOT_COUNT) - 1;
    // For a row from 0 to 500 with cards 80 wide: first is 5 and room is 410. For 8 cards the 7
    // gaps at 71 would need 497, so the pitch becomes 410 / 7 = 58, and the last card ends at 491.
    // The pitch never drops below 1, even when room is negative.
    const int pitch = gaps > 0 && room < HAND_SLOT_PITCH * gaps ? std::max(room / gaps, 1) : HAND_SLOT_PITCH;
    // Every slot gets an x, including those past count, continuing at the same pitch.
    for (int i = 0; i < HAND_SLOT_COUNT; ++i)
        m_HandSlots[static_cast<std::size_t>(i)].x = first + pitch * i;
}

// Rebuilds every zone and point from the client size in numbered sections. Later sections read
// zones set earlier through z(), so the order matters: the frame, then the rows and halves,
// panels, mats, pile points, card slots, arrow ends and the phase bar. It ends by moving library
// cards, dialogs, buttons and special cards to the new places.
void GameDisplay::LayoutPlayMat()
{
    // The layout's origin is the client's top-left corner; R and B are the client size.
    const int L = 0;
    const int T = 0;
    const int R = s_ClientWidth;
    const int B = s_ClientHeight;
    const bool online = IsOnlineLesson();
    const bool physical = IsPhysicalLesson();
    // W and H read a zone's current image size, which is 0 when it has none, so a missing image
    // collapses that piece and the next piece starts where it would have.
    const auto W = [this](int zone) { return GetZoneImageWidth(zone); };
    const auto H = [this](int zone) { return GetZoneImageHeight(zone); };
    // set replaces the whole MatZone, kind included. z returns a reference, so a rect can be
    // adjusted after set, as is done to the stack row's top.
    const auto set = [this](int zone, int left, int top, int right, int bottom, int kind) {
        m_Zones[static_cast<std::size_t>(zone)] = MatZone{kind, Rect(left, top, right, bottom)};
    };
    const auto z = [this](int zone) -> RasterRect& { return m_Zones[static_cast<std::size_t>(zone)].rect; };
    // The same kind goes to all four corner zones: 4 when m_SceneTag is nonzero or m_ScreenId is
    // below 11, else 0.
    const int cornerKind = (m_SceneTag != 0 || m_ScreenId < 11) ? 4 : 0;

    // 1. The frame.
    set(Z_TOP_STRIP, L, T, R, ((m_ScreenId >= 5 && m_ScreenId <= 10) || online) ? T + H(Z_TOP_STRIP) - 2 : T, 2);
    // The bottom strip is 10 pixels tall, except when m_SceneTag is 1 outside an online lesson.
    // Then it is 60 tall and its kind is 0.
    const int stripTop = (online || m_SceneTag != 1) ? B - 10 : B - 60;
    set(Z_BOTTOM_STRIP, L, stripTop, R, B, stripTop == B - 60 ? 0 : 2);
    set(Z_TOP_BORDER, L, z(Z_TOP_STRIP).bottom, R, z(Z_TOP_STRIP).bottom + H(Z_TOP_BORDER), 2);
    set(Z_BOTTOM_BORDER, L, z(Z_BOTTOM_STRIP).top - H(Z_BOTTOM_BORDER), R, z(Z_BOTTOM_STRIP).top, 2);
    set(Z_LEFT_BORDER, L, z(Z_TOP_BORDER).bottom, L + W(Z_LEFT_BORDER), z(Z_BOTTOM_BORDER).top, 2);
    set(Z_RIGHT_BORDER, R - W(Z_RIGHT_BORDER), z(Z_TOP_BORDER).bottom, R, z(Z_BOTTOM_BORDER).top, 2);
    set(Z_CONTROL_COLUMN, z(Z_LEFT_BORDER).right, z(Z_TOP_BORDER).bottom, z(Z_LEFT_BORDER).right + 96,
        z(Z_BOTTOM_BORDER).top, 2);
    set(Z_CORNER_ICON_1, L + 6, z(Z_TOP_BORDER).bottom - H(Z_CORNER_ICON_1), L + 6 + W(Z_CORNER_ICON_1),
        z(Z_TOP_BORDER).bottom, cornerKind);
    set(Z_CORNER_ICON_2, z(Z_CORNER_ICON_1).right, z(Z_TOP_BORDER).top - H(Z_CORNER_ICON_2),
        z(Z_CORNER_ICON_1).right + W(Z_CORNER_ICON_2), z(Z_TOP_BORDER).top, cornerKind);
    // The frame pieces lie between the control column, which is 96 wide right of the left border,
    // and the right border.
    const int frameLeft = z(Z_CONTROL_COLUMN).right;
    const int frameRight = z(Z_RIGHT_BORDER).left;
    set(Z_FRAME_TOP, frameLeft, z(Z_TOP_BORDER).bottom, frameRight, z(Z_TOP_BORDER).bottom + H(Z_FRAME_TOP), 2);
    set(Z_FRAME_BOTTOM, frameLeft, z(Z_BOTTOM_BORDER).top - H(Z_FRAME_BOTTOM), frameRight, z(Z_BOTTOM_BORDER).top,
        2);
    set(Z_FRAME_LEFT, frameLeft, z(Z_FRAME_TOP).bottom, frameLeft + W(Z_FRAME_LEFT), z(Z_FRAME_BOTTOM).top, 2);
    set(Z_FRAME_RIGHT, frameRight - W(Z_FRAME_RIGHT), z(Z_FRAME_TOP).bottom, frameRight, z(Z_FRAME_BOTTOM).top, 2);
    // fl and fr refer into m_Zones. The set calls that follow write other elements only, so these
    // two stay as set above.
    const RasterRect& fl = z(Z_FRAME_LEFT);
    const RasterRect& fr = z(Z_FRAME_RIGHT);
    set(Z_FRAME_TOP_LEFT, fl.left, z(Z_FRAME_TOP).top, fl.left + W(Z_FRAME_TOP_LEFT),
        z(Z_FRAME_TOP).top + H(Z_FRAME_TOP_LEFT), 8);
    set(Z_FRAME_TOP_RIGHT, fr.right - W(Z_FRAME_TOP_RIGHT), z(Z_FRAME_TOP).top, fr.right,
        z(Z_FRAME_TOP).top + H(Z_FRAME_TOP_RIGHT), 8);
    set(Z_FRAME_BOTTOM_LEFT, fl.left, z(Z_FRAME_BOTTOM).bottom - H(Z_FRAME_BOTTOM_LEFT),
        fl.left + W(Z_FRAME_BOTTOM_LEFT), z(Z_FRAME_BOTTOM).bottom, 4);
    set(Z_FRAME_BOTTOM_RIGHT, fr.right - W(Z_FRAME_BOTTOM_RIGHT), z(Z_FRAME_BOTTOM).bottom - H(Z_FRAME_BOTTOM_RIGHT),
        fr.right, z(Z_FRAME_BOTTOM).bottom, 4);
    set(Z_FRAME_INTERIOR, fl.right, z(Z_FRAME_TOP).bottom, fr.left, z(Z_FRAME_BOTTOM).top, 2);

    // 2. Rows of the table.
    const int clientHeight = B - T;
    // The stack height grows by 18% of the client height past 480. At 780 it is 115 + Trunc(0.18 ×
    // 300) = 169; at 480 or less it stays 115.
    m_StackHeight = clientHeight > 480 ? 115 + Trunc(0.18f * static_cast<float>(clientHeight - 480)) : 115;
    // The stack row first takes 0.4 of this unit and the hand row 0.6: 64 and 96 at 160, or 48 and
    // 72 at 120.
    m_RowUnit = clientHeight > 480 ? 160 : 120;
    set(Z_SIDE_PANEL, z(Z_LEFT_BORDER).right, z(Z_TOP_BORDER).bottom, z(Z_LEFT_BORDER).right + (online ? 192 : 202),
        z(Z_LEFT_BORDER).bottom, online ? 2 : 0);
    set(Z_CORNER_ONLINE, L + 6, z(Z_TOP_BORDER).top - H(Z_CORNER_ONLINE), L + 6 + W(Z_CORNER_ONLINE),
        z(Z_TOP_BORDER).top, cornerKind);
    set(Z_CORNER_DUEL, z(Z_CORNER_ONLINE).right, z(Z_TOP_BORDER).bottom - H(Z_CORNER_DUEL),
        z(Z_CORNER_ONLINE).right + W(Z_CORNER_DUEL), z(Z_TOP_BORDER).bottom, cornerKind);
    {
        // The stack row runs from the side panel's right edge across 74% of the width up to the
        // right border.
        const int left = z(Z_SIDE_PANEL).right;
        set(Z_STACK_ROW, left, z(Z_BOTTOM_BORDER).top - Trunc(0.4f * static_cast<float>(m_RowUnit)),
            left + Trunc(0.74f * static_cast<float>(z(Z_RIGHT_BORDER).left - left)), z(Z_BOTTOM_BORDER).top, 2);
        // The hand row starts 0.6 of the unit above the stack row's first top and is always 108
        // tall.
        const int handTop = z(Z_STACK_ROW).top - Trunc(0.6f * static_cast<float>(m_RowUnit));
        set(Z_HAND_ROW, left, handTop, z(Z_RIGHT_BORDER).left, handTop + 108, 2);
        // Joins the stack row to the hand row's bottom. At unit 160 the hand spans BB−160 to
        // BB−52, so the stack row keeps 52 pixels; at 120 it keeps only 12 (BB being the bottom
        // border's top).
        z(Z_STACK_ROW).top = z(Z_HAND_ROW).bottom;
    }
    set(Z_HAND_ROW_END, z(Z_STACK_ROW).right + (online ? 0 : 5), z(Z_HAND_ROW).bottom, z(Z_HAND_ROW).right,
        z(Z_STACK_ROW).bottom, 2);
    {
        // A copy, because the set calls below rewrite m_Zones, which z() references point into.
        const RasterRect hand = z(Z_HAND_ROW);
        const int top = z(Z_TOP_BORDER).bottom;
        if (online) {
            set(Z_OPPONENT_HALF, hand.left, top, hand.right, top + (hand.top - top) / 2, 1);
            set(Z_PLAYER_HALF, hand.left, z(Z_OPPONENT_HALF).bottom, hand.right, hand.top, 1);
            // Online, the player half gets a copy of kind 8. The opponent panel area takes kind 8
            // here, but its rect only in section 4.
            m_Zones[Z_PLAYER_HALF_COPY] = MatZone{8, z(Z_PLAYER_HALF)};
            m_Zones[Z_OPPONENT_PANEL_AREA].kind = 8;
        } else {
            // Otherwise the hand, stack and hand-end rows keep their rects but get kind 0. The
            // rects are still read for hand slot x and for the stack area. The halves then split
            // the whole height down to the bottom border.
            m_Zones[Z_HAND_ROW_END].kind = 0;
            m_Zones[Z_HAND_ROW].kind = 0;
            m_Zones[Z_STACK_ROW].kind = 0;
            set(Z_OPPONENT_HALF, hand.left, top, hand.right, top + (z(Z_BOTTOM_BORDER).top - top) / 2, 1);
            set(Z_PLAYER_HALF, hand.left, z(Z_OPPONENT_HALF).bottom, hand.right, z(Z_BOTTOM_BORDER).top, 1);
        }
    }

    // 3. Scale.
    if (clientHeight > 675) {
        // Above 675 pixels of height everything is full size. At or below it only an online lesson
        // shrinks, to 0.7, with m_LargeLayout 0.
        m_LargeLayout = 2;
        m_MatScale = 1.0f;
    } else {
        m_LargeLayout = online ? 0 : 2;
        m_MatScale = online ? 0.7f : 1.0f;
    }
    const float s = m_MatScale;
    // Truncates, so a 283-pixel image at 0.7 becomes 198.
    const auto scaled = [s](int size) { return Trunc(static_cast<float>(size) * s); };

    // 4. Panels.
    {
        // Copies, since the set calls in this block overwrite other zones in m_Zones.
        const RasterRect opp = z(Z_OPPONENT_HALF);
        const RasterRect own = z(Z_PLAYER_HALF);
        // Online, the opponent's portrait starts at its half; otherwise it starts at the side
        // panel's left.
        const int panelLeft = online ? opp.left : z(Z_SIDE_PANEL).left;
        set(Z_OPPONENT_PANEL, panelLeft, opp.top, panelLeft + scaled(W(Z_OPPONENT_PANEL)),
            opp.top + scaled(H(Z_OPPONENT_PANEL)), online ? 1 : 4);
        set(Z_PLAYER_PANEL, own.left, own.bottom - scaled(H(Z_PLAYER_PANEL)), own.left + scaled(W(Z_PLAYER_PANEL)),
            own.bottom, online ? 1 : 0);
        set(Z_OPPONENT_STATUS, opp.left, z(Z_OPPONENT_PANEL).bottom,
            z(Z_OPPONENT_PANEL).left + scaled(W(Z_OPPONENT_STATUS)),
            z(Z_OPPONENT_PANEL).bottom + scaled(H(Z_OPPONENT_STATUS)), online ? 1 : 0);
        set(Z_PLAYER_STATUS, own.left, z(Z_PLAYER_PANEL).top - scaled(H(Z_PLAYER_STATUS)),
            z(Z_PLAYER_PANEL).left + scaled(W(Z_PLAYER_STATUS)), z(Z_PLAYER_PANEL).top, online ? 1 : 0);
        // Online, the opponent panel area covers the portrait and the status panel below it
        // together.
        if (online) {
            const RasterRect& panel = z(Z_OPPONENT_PANEL);
            m_Zones[Z_OPPONENT_PANEL_AREA].rect =
                Rect(panel.left, panel.top, z(Z_OPPONENT_STATUS).right, z(Z_OPPONENT_STATUS).bottom);
        } else {
            RasterRect& status = z(Z_OPPONENT_STATUS);
            // Otherwise a status panel that would run past the bottom of the opponent's half is
            // lifted by the excess, keeping its height. The player's status is always raised 12.
            if (status.bottom > opp.bottom) {
                const int lift = status.bottom - opp.bottom;
                status.top -= lift;
                status.bottom -= lift;
            }
            z(Z_PLAYER_STATUS).top -= 12;
            z(Z_PLAYER_STATUS).bottom -= 12;
        }
        // Each field starts right of its side's status panel but keeps the half's other edges.
        m_Zones[Z_OPPONENT_FIELD].rect = opp;
        m_Zones[Z_OPPONENT_FIELD].rect.left = z(Z_OPPONENT_STATUS).right;
        m_Zones[Z_PLAYER_FIELD].rect = own;
        m_Zones[Z_PLAYER_FIELD].rect.left = z(Z_PLAYER_STATUS).right;
        // At reduced scale, if at least 70% of the unscaled status image height is free below the
        // status panel, the opponent's field takes back the whole half.
        if (m_MatScale < 1.0f && opp.bottom - z(Z_OPPONENT_STATUS).bottom >= Trunc(H(Z_OPPONENT_STATUS) * 0.7f))
            m_Zones[Z_OPPONENT_FIELD].rect = opp;
    }

    // 5. Mats.
    if (s_GameMode > 0 && !online) {
        // Copies of the halves, taken before the mats are rewritten.
        const RasterRect opp = z(Z_OPPONENT_HALF);
        const RasterRect own = z(Z_PLAYER_HALF);
        // The old mats must be copied before set overwrites them; the token displacement below is
        // measured from them.
        const MatZone oldPlayerMat = m_Zones[Z_PLAYER_MAT];
        const MatZone oldOpponentMat = m_Zones[Z_OPPONENT_MAT];
        set(Z_PLAYER_MAT, own.right - MAT_WIDTH, own.bottom - MAT_HEIGHT, own.right, own.bottom, 4);
        // The image is looked up by name on every layout, so a mat always carries its texture even
        // if the zone had none before.
        m_ZoneImages[Z_PLAYER_MAT] = GetTextureByName(u"playmat_gold");
        set(Z_OPPONENT_MAT, opp.right - MAT_WIDTH, opp.top, opp.right, opp.top + MAT_HEIGHT, 4);
        m_ZoneImages[Z_OPPONENT_MAT] = GetTextureByName(u"playmat_silver");
        // A token left behind by its mat would no longer stand on the cell of its life.
        MoveLifeTokenWithMat(PLAYER_HUMAN, oldPlayerMat, z(Z_PLAYER_MAT));
        MoveLifeTokenWithMat(PLAYER_CPU, oldOpponentMat, z(Z_OPPONENT_MAT));
    }

    // 7. The colour-selection frame.
    {
        // A 622 × 450 frame. Its left sits 311 left of the interior's centre and its top 221 above
        // it; an interior from 100 to 900 across puts the left at 189.
        const RasterRect& interior = z(Z_FRAME_INTERIOR);
        const int left = (interior.left + interior.right) / 2 - 311;
        const int top = (interior.top + interior.bottom) / 2 - 221;
        m_ColorSelectFrame = Rect(left, top, left + 622, top + 450);
        // Top-left offsets of six 128 × 128 squares, measured from the frame's corner.
        constexpr MatPoint SQUARES[6] = {{240, 3}, {433, 63}, {403, 263}, {80, 263}, {49, 63}, {240, 200}};
        for (std::size_t i = 0; i < 6; ++i)
            m_ColorSelectSquares[i] =
                Rect(left + SQUARES[i].x, top + SQUARES[i].y, left + SQUARES[i].x + 128, top + SQUARES[i].y + 128);
    }

    // 8. Preview, its caption, the card size and the hand slots.
    {
        // Online, the preview sits at the side panel's top corner. Otherwise it sits 5 in and 6
        // below the opponent's portrait, and section 11 may move it again.
        const int left = z(Z_SIDE_PANEL).left + (online ? 0 : 5);
        const int top = online ? z(Z_SIDE_PANEL).top : z(Z_OPPONENT_PANEL).bottom + 6;
        m_PreviewRect = Rect(left, top, left + PREVIEW_WIDTH, top + PREVIEW_HEIGHT);
        set(Z_PREVIEW_CAPTION, left, m_PreviewRect.bottom + 5, m_PreviewRect.right, m_PreviewRect.bottom + 85,
            online ? 2 : 0);
        // The hand card size is reset to the base size on each layout before the slots are spaced.
        m_CardWidth = BASE_CARD_WIDTH;
        m_CardHeight = BASE_CARD_HEIGHT;
        // The online hand lies in its row; below the bottom border it would be all but hidden, as the online
        // hand never rises.
        const int handY = online ? z(Z_HAND_ROW).top + (z(Z_HAND_ROW).Height() - BASE_CARD_HEIGHT) / 2
                                 : z(Z_BOTTOM_BORDER).bottom;
        // Every hand slot gets the same y.
        for (MatPoint& slot : m_HandSlots)
            slot.y = handY;
        // Respaces for the count last given, so a resize keeps the current hand's spacing against
        // the new row.
        SpaceHandSlots(m_HandSlotsSpacedFor);
    }

    // 9. Pile points and boxes.
    {
        // Boxes are 30 × 20 in a large layout and 12 × 15 otherwise; PileBox uses the same sizes
        // online.
        const bool large = m_LargeLayout != 0;
        const int boxWidth = large ? 30 : 12;
        const int boxHeight = large ? 20 : 15;
        const float f = large ? 0.12f : 0.17f;
        // The three boxes share one x at fraction f of the panel width and stand at fractions g of
        // its height. For a large 210 × 210 panel at the origin they sit at x 25, with y at 18, 88
        // and 161.
        const float g[3] = {large ? 0.09f : 0.07f, large ? 0.42f : 0.39f, large ? 0.77f : 0.73f};
        const float counterF = large ? 0.58f : 0.63f;
        // Column 0 holds the large-layout fractions and column 1 the others; the six counter boxes
        // stack at counterF across.
        const float counterG[6][2] = {{0.04f, 0.02f}, {0.2f, 0.19f},   {0.37f, 0.34f},
                                      {0.53f, 0.5f},  {0.69f, 0.67f}, {0.85f, 0.82f}};
        // On the physical table the library box takes the small card back's size.
        const int pileWidth = TextureWidth(*this, m_SmallCardBack);
        const int pileHeight = TextureHeight(*this, m_SmallCardBack);
        // Index 0 reads the player's zones and index 1 the opponent's, for pile boxes, counters,
        // life and pile points alike.
        for (int player = 0; player < 2; ++player) {
            const RasterRect panel = z(player == 0 ? Z_PLAYER_STATUS : Z_OPPONENT_STATUS);
            const float pw = static_cast<float>(panel.Width());
            const float ph = static_cast<float>(panel.Height());
            auto& boxes = m_PileBoxes[static_cast<std::size_t>(player)];
            for (int i = 0; i < 3; ++i) {
                const int x = panel.left + Trunc(f * pw);
                const int y = panel.top + Trunc(g[i] * ph);
                boxes[static_cast<std::size_t>(i)] = Rect(x, y, x + boxWidth, y + boxHeight);
            }
            // On the physical table box 0 moves onto the mat at a fixed offset, at pile-image
            // size. Box 2 spans the status panel less 40 pixels at the top and 68 at the bottom.
            if (physical) {
                const RasterRect& mat = z(player == 0 ? Z_PLAYER_MAT : Z_OPPONENT_MAT);
                // The opponent's offset (80, 9) is the one OpponentMatPoint is given for the
                // opponent's library rect; the two must agree.
                const MatPoint at = player == 0 ? MatPoint{mat.left + 137, mat.top + 11} : MatPoint{mat.left + 80, mat.top + 9};
                boxes[0] = Rect(at.x, at.y, at.x + pileWidth, at.y + pileHeight);
                boxes[2] = Rect(panel.left, panel.top + 40, panel.right, panel.bottom - 68);
            }
            for (int i = 0; i < 6; ++i) {
                const int x = panel.left + Trunc(counterF * pw);
                const int y = panel.top + Trunc(counterG[i][large ? 0 : 1] * ph);
                m_CounterBoxes[static_cast<std::size_t>(player)][static_cast<std::size_t>(i)] =
                    Rect(x, y, x + boxWidth, y + boxHeight);
            }
            // Each player's life is written in the lower right corner of its portrait.
            const RasterRect portrait = z(player == 0 ? Z_PLAYER_PANEL : Z_OPPONENT_PANEL);
            // The life rect is the portrait inset by LIFE_INSET on every side.
            m_LifeRects[static_cast<std::size_t>(player)] =
                Rect(portrait.left + LIFE_INSET, portrait.top + LIFE_INSET, portrait.right - LIFE_INSET,
                     portrait.bottom - LIFE_INSET);
            // m_PilePoints holds three points per player, starting at player × 3. The library
            // readers use point 0 and the graveyard readers point 2.
            MatPoint* const points = &m_PilePoints[static_cast<std::size_t>(player * 3)];
            // The library point is box 0's corner, so on the physical table it already sits on the
            // mat.
            points[0] = {boxes[0].left, boxes[0].top};
            points[1] = {panel.left, panel.top + Trunc(0.33f * ph)};
            if (physical) {
                const RasterRect& mat = z(player == 0 ? Z_PLAYER_MAT : Z_OPPONENT_MAT);
                // The opponent's offset (6, 8) matches the one GetOpponentGraveyardRect passes to
                // OpponentMatPoint.
                points[2] = player == 0 ? MatPoint{mat.left + 209, mat.top + 10} : MatPoint{mat.left + 6, mat.top + 8};
            } else {
                points[2] = {panel.left, panel.top + Trunc(0.66f * ph)};
            }
        }
        // On the physical table the fields take back the whole halves, overriding the narrowing
        // done in section 4.
        if (physical) {
            m_Zones[Z_OPPONENT_FIELD].rect = z(Z_OPPONENT_HALF);
            m_Zones[Z_PLAYER_FIELD].rect = z(Z_PLAYER_HALF);
        }
        // Each die box sits at the bottom-left of its side's field, at the first die frame's size.
        // Index 1 is the opponent's and 0 the player's.
        const int dieWidth = TextureWidth(*this, m_FirstDieFrame);
        const int dieHeight = TextureHeight(*this, m_FirstDieFrame);
        const int oppLeft = physical ? z(Z_OPPONENT_HALF).left : z(Z_OPPONENT_STATUS).right;
        const int ownLeft = physical ? z(Z_PLAYER_HALF).left : z(Z_PLAYER_STATUS).right;
        m_DieBoxes[1] = Rect(oppLeft, z(Z_OPPONENT_HALF).bottom - dieHeight, oppLeft + dieWidth,
                             z(Z_OPPONENT_HALF).bottom);
        m_DieBoxes[0] = Rect(ownLeft, z(Z_PLAYER_HALF).bottom - dieHeight, ownLeft + dieWidth, z(Z_PLAYER_HALF).bottom);
    }

    // 10. Card slots.
    if (online)
        PlaceTableCardsOnline();
    else if (s_GameMode > 0)
        PlaceTableCards();

    // The stack's abilities stand at the free end of the stack row, beside its spells, and the stack's arrows start
    // there; the area reaches no higher than the hand row's bottom, so a press on a hand card is never one on the
    // stack. The arrows at a player end on that player's portrait (online) or life mat (physical).
    {
        // The stack area takes the hand-end zone's left, right and top.
        const RasterRect& end = z(Z_HAND_ROW_END);
        m_StackAreaLeft = end.left;
        m_StackAreaRight = end.right;
        m_StackAreaTop = end.top;
        if (online) {
            const RasterRect& own = z(Z_PLAYER_PANEL);
            const RasterRect& other = z(Z_OPPONENT_PANEL);
            // The portraits are drawn in front of everything: the heads stop at their right edges, where they show
            // (a head's tip reaches its half-width past the end; the human's end lies 32 left of its point).
            m_TargetPlayerPoints[0] = {own.right + ARROW_HEAD_REACH + 32, own.top + own.Height() / 2};
            m_TargetPlayerPoints[1] = {other.right + ARROW_HEAD_REACH, other.top + other.Height() / 2};
        } else {
            m_TargetPlayerPoints[0] = {z(Z_PLAYER_MAT).left, z(Z_PLAYER_MAT).top};
            // The arrow at the opponent ends 24 left of its point, and its head's corners spread three half-widths
            // either side of the end: the point stands in from the mat's right edge, so the head stays on the mat
            // and inside the window.
            const int headSpread = 3 * ARROW_HEAD_REACH;
            // With the opponent's mat ending at x 900, the point is at 900 + 24 − 48 = 876, at the
            // mat's bottom.
            m_TargetPlayerPoints[1] = {z(Z_OPPONENT_MAT).right + 24 - headSpread, z(Z_OPPONENT_MAT).bottom};
        }
    }

    // 11. Phase bar.
    {
        // Both lambdas share previousBottom. hide leaves a zero-width rect at x −1 at the current
        // bottom without advancing. below stacks an icon under the last one at
        // m_PhaseRects[0].left, so rect 0 must be set before any call to below.
        int previousBottom = 0;
        const auto hide = [this, &previousBottom](int icon) {
            m_PhaseRects[static_cast<std::size_t>(icon)] = Rect(-1, previousBottom, -1, previousBottom);
        };
        const auto below = [this, &previousBottom](int icon, int width, int height) {
            const int left = m_PhaseRects[0].left;
            m_PhaseRects[static_cast<std::size_t>(icon)] = Rect(left, previousBottom, left + width, previousBottom + height);
            previousBottom += height;
        };
        if (online) {
            const int left = z(Z_PREVIEW_CAPTION).left + 5;
            const int top = z(Z_PREVIEW_CAPTION).bottom + 5;
            const int width = TextureWidth(*this, m_PhaseIcons[0]);
            const int height = TextureHeight(*this, m_PhaseIcons[0]);
            m_PhaseRects[0] = Rect(left, top, left + width, top + height);
            previousBottom = m_PhaseRects[0].bottom;
            for (int icon = 1; icon <= 3; ++icon)
                below(icon, width, TextureHeight(*this, m_PhaseIcons[static_cast<std::size_t>(icon)]));
            // The bar is condensed when the space from its top to the side panel's bottom holds
            // fewer than 11 icons of icon 0's height. With icons 30 tall and 300 pixels free, it
            // is condensed.
            m_PhaseBarCondensed = z(Z_SIDE_PANEL).bottom - top < 11 * height;
            if (!m_PhaseBarCondensed) {
                // Full bar: icon 4 is hidden and icons 5 to 11 are stacked. Condensed: icon 4 is
                // stacked, 5 to 9 are hidden, and 10 and 11 follow.
                hide(4);
                for (int icon = 5; icon <= 11; ++icon)
                    below(icon, width, TextureHeight(*this, m_PhaseIcons[static_cast<std::size_t>(icon)]));
            } else {
                below(4, width, TextureHeight(*this, m_PhaseIcons[4]));
                for (int icon = 5; icon <= 9; ++icon)
                    hide(icon);
                for (int icon = 10; icon <= 11; ++icon)
                    below(icon, width, TextureHeight(*this, m_PhaseIcons[static_cast<std::size_t>(icon)]));
            }
            // Online, the bar has no background rect.
            m_PhaseBackground = RasterRect();
        } else {
            // The physical bar is always condensed. It sits on the gold background at the side
            // panel's bottom, starting 32 pixels into it, inset 18 on the left and 12 on the
            // right.
            m_PhaseBarCondensed = true;
            const RasterRect& side = z(Z_SIDE_PANEL);
            m_PhaseBackground =
                Rect(side.left, side.bottom - TextureHeight(*this, m_PhaseBackgroundGold), side.right, side.bottom);
            const int top = m_PhaseBackground.top + 32;
            m_PhaseRects[0] =
                Rect(m_PhaseBackground.left + 18, top, m_PhaseBackground.right - 12, top + PHYSICAL_PHASE_ICON_HEIGHT);
            previousBottom = m_PhaseRects[0].bottom;
            // Every physical icon row is as wide as the first and PHYSICAL_PHASE_ICON_HEIGHT tall.
            const int width = m_PhaseRects[0].Width();
            // The physical bar names no upkeep: its line would stand empty between Untap and Draw.
            hide(1);
            for (const int icon : {2, 3, 4}) {
                below(icon, width, PHYSICAL_PHASE_ICON_HEIGHT);
            }
            for (int icon = 5; icon <= 9; ++icon)
                hide(icon);
            for (const int icon : {10, 11})
                below(icon, width, PHYSICAL_PHASE_ICON_HEIGHT);
            if (s_GameMode > 0) {
                // In a game the preview is moved to end 6 pixels above the phase background,
                // keeping its height.
                m_PreviewRect.bottom = m_PhaseBackground.top - 6;
                m_PreviewRect.top = m_PreviewRect.bottom - PREVIEW_HEIGHT;
            }
        }
    }

    // 12. The human's library cards rest on the library pile.
    RasterRect library;
    // Raised, so the rect's top already reflects the human's library count.
    GetPlayerLibraryRect(library, true);
    for (int i = 0; i < GetActorCount(); ++i) {
        CardActor* const card = AsCardActor(GetActorAt(i));
        // Cards being dragged keep their place. The others are moved, and their home is reset, so
        // drag size interpolation measures from the new pile.
        if (card != nullptr && card->GetOwner() == PLAYER_HUMAN && card->IsInLibrary() && !card->IsDragging()) {
            card->m_Position.x = static_cast<float>(library.left);
            card->m_Position.y = static_cast<float>(library.top);
            card->m_HomeX = library.left;
            card->m_HomeY = library.top;
        }
    }
    // Called after every zone is final, since the dialogs, corner buttons, quit button and special
    // cards are placed against them.
    KeepBoxesInsideScreen();
    PlaceCornerButtons();
    PlacePhysQuitButton();
    // Cards and boxes placed against the old zones follow the new ones.
    ReplaceSpecialCardsAfterLayout();
}

// A box left near an edge of a larger client would be cut by a smaller one: it comes in only as far as the client
// needs, and one already inside keeps its place. A message window keeps itself inside as it is drawn.
void GameDisplay::KeepBoxesInsideScreen()
{
    const RasterRect& screen = s_ScreenRect;
    // Loops over a copy of the window list, so it visits the windows present at the start even if
    // the list changes while they move.
    for (GUI_Window* const window : std::vector<GUI_Window*>(m_GameWindows)) {
        // Only Dialog windows that are not OldDialog are moved.
        if (WindowCast<Dialog>(window) == nullptr || WindowCast<OldDialog>(window) != nullptr)
            continue;
        // Right and bottom overflow are corrected first; left and top then override. On a 0–800
        // screen, a window at 700–1000 moves to 500–800, but one at −50–900 ends at 0–950, still
        // past the right.
        int dx = window->GetRight() > screen.right ? screen.right - window->GetRight() : 0;
        int dy = window->GetBottom() > screen.bottom ? screen.bottom - window->GetBottom() : 0;
        if (window->GetLeft() + dx < screen.left)
            dx = screen.left - window->GetLeft();
        if (window->GetTop() + dy < screen.top)
            dy = screen.top - window->GetTop();
        if (dx != 0 || dy != 0)
            window->MoveBy(dx, dy, true);
    }
}

// ---- Areas and piles ----------------------------------------------------------------------------------------

void GameDisplay::GetPlayAreaRect(RasterRect& rect) const
{
    // Online, the play area is the player's half less 5 at the left and bottom. Otherwise it stops
    // 5 above the player's mat.
    const RasterRect& half = GetZoneRectByIndex(Z_PLAYER_HALF);
    if (IsOnlineLesson())
        rect = Rect(half.left + 5, half.top, half.right, half.bottom - 5);
    else
        rect = Rect(half.left + 5, half.top + 5, half.right, GetZoneRectByIndex(Z_PLAYER_MAT).top - 5);
}

void GameDisplay::GetPlayerLandArea(RasterRect& rect) const
{
    // Otherwise the land area is the strip left of the player's mat, from the mat's top to 1 above
    // the half's bottom.
    if (IsOnlineLesson()) {
        GetPlayAreaRect(rect);
        return;
    }
    const RasterRect& half = GetZoneRectByIndex(Z_PLAYER_HALF);
    const RasterRect& mat = GetZoneRectByIndex(Z_PLAYER_MAT);
    rect = Rect(half.left + 5, mat.top, mat.left, half.bottom - 1);
}

// Otherwise the opponent's play area starts 5 below the opponent's mat and ends 5 above the half's
// bottom.
void GameDisplay::GetOpponentPlayArea(RasterRect& rect) const
{
    const RasterRect& half = GetZoneRectByIndex(Z_OPPONENT_HALF);
    if (IsOnlineLesson())
        rect = Rect(half.left + 5, half.top + 5, half.right, half.bottom);
    else
        rect = Rect(half.left + 5, GetZoneRectByIndex(Z_OPPONENT_MAT).bottom + 5, half.right, half.bottom - 5);
}

// Otherwise the opponent's land area is the strip left of the opponent's mat, from 2 below the
// half's top to the mat's bottom.
void GameDisplay::GetOpponentLandArea(RasterRect& rect) const
{
    if (IsOnlineLesson()) {
        GetOpponentPlayArea(rect);
        return;
    }
    const RasterRect& half = GetZoneRectByIndex(Z_OPPONENT_HALF);
    const RasterRect& mat = GetZoneRectByIndex(Z_OPPONENT_MAT);
    rect = Rect(half.left + 5, half.top + 2, mat.left, mat.bottom);
}

namespace {

// A player with no state counts as having an empty graveyard.
int GraveyardCount(int player)
{
    const PlayerState* const record = GetPlayerState(player);
    return record != nullptr ? record->m_GraveyardCount : 0;
}

// A pile box at a point: the pile image's size on the physical table, a small box online.
RasterRect PileBox(const GameDisplay& display, MatPoint at, int count, bool raised)
{
    // Online boxes use the same sizes as section 9's pile boxes; on the table the pile image sets
    // the size.
    int width = 0;
    int height = 0;
    if (IsOnlineLesson()) {
        width = display.m_LargeLayout != 0 ? 30 : 12;
        height = display.m_LargeLayout != 0 ? 20 : 15;
    } else {
        width = TextureWidth(display, display.m_SmallCardBack);
        height = TextureHeight(display, display.m_SmallCardBack);
    }
    RasterRect rect = Rect(at.x, at.y, at.x + width, at.y + height);
    // A raised box grows upward by (count + 3) / 5 pixels: 0 for an empty pile, 1 for two cards, 3
    // for twelve.
    if (raised)
        rect.top -= (count + 3) / 5;
    return rect;
}

// Online, the stored pile point is used. Otherwise the point sits at a fixed offset from the
// opponent's mat corner, read at call time.
MatPoint OpponentMatPoint(const GameDisplay& display, int dx, int dy, MatPoint online)
{
    if (IsOnlineLesson())
        return online;
    const RasterRect& mat = display.GetZoneRectByIndex(Z_OPPONENT_MAT);
    return {mat.left + dx, mat.top + dy};
}

} // namespace

void GameDisplay::GetPlayerLibraryRect(RasterRect& rect, bool raised) const
{
    // The human's library is read from pile point 0 and sized by LibraryPileCount.
    rect = PileBox(*this, m_PilePoints[0], LibraryPileCount(PLAYER_HUMAN), raised);
}

void GameDisplay::GetOpponentLibraryRect(RasterRect& rect, bool raised) const
{
    rect = PileBox(*this, OpponentMatPoint(*this, 80, 9, m_PilePoints[3]), LibraryPileCount(PLAYER_CPU), raised);
}

void GameDisplay::GetPlayerGraveyardRect(RasterRect& rect, bool raised) const
{
    rect = PileBox(*this, m_PilePoints[2], GraveyardCount(PLAYER_HUMAN), raised);
}

void GameDisplay::GetOpponentGraveyardRect(RasterRect& rect, bool raised) const
{
    rect = PileBox(*this, OpponentMatPoint(*this, 6, 8, m_PilePoints[5]), GraveyardCount(PLAYER_CPU), raised);
}

void GameDisplay::GetPermanentCardSize(int player, int& width, int& height) const
{
    // Index 1 holds the CPU's slots; every other player reads index 0.
    const PlayerTableSlots& slots = m_TableSlots[player == PLAYER_CPU ? 1 : 0];
    width = slots.permanentWidth;
    height = slots.permanentHeight;
}

void GameDisplay::GetPileCardSize(int player, int& width, int& height) const
{
    const PlayerTableSlots& slots = m_TableSlots[player == PLAYER_CPU ? 1 : 0];
    // Online, piles take the permanent card size, since PlaceTableCardsOnline sets no pile size.
    if (IsOnlineLesson()) {
        width = slots.permanentWidth;
        height = slots.permanentHeight;
    } else {
        width = slots.pileWidth;
        height = slots.pileHeight;
    }
}

// ---- Card slots ------------------------------------------------------------------------------------------------

void GameDisplay::PlaceTableCards()
{
    // Runs only for a game outside an online lesson. It fills both players' land columns and
    // permanent slots from their counts.
    for (int player = 0; player < 2; ++player) {
        PlayerTableSlots& slots = m_TableSlots[static_cast<std::size_t>(player)];
        // The human's land piles shift 5 right per card and the opponent's not at all; both shift
        // 8 down.
        slots.stepX = player == PLAYER_HUMAN ? 5 : 0;
        slots.stepY = 8;
        // A land column holds at most 8 cards for the human and 6 for the opponent; the
        // half-height option holds 4 or 3.
        const int limit = player == PLAYER_HUMAN ? 8 : 6;
        const int half = limit / 2;

        // Land piles.
        RasterRect area;
        if (player == PLAYER_HUMAN)
            GetPlayerLandArea(area);
        else
            GetOpponentLandArea(area);
        int fullColumns = 0;
        int halfColumns = 0;
        int fullDepth = 0;
        int halfDepth = 0;
        const int groups = std::clamp(slots.landGroupCount, 0, TABLE_SLOT_COUNT);
        // For groups of 5 and 10 with a limit of 8: full columns are 1 + 2 = 3 at depth 8, and
        // half columns are 2 + 3 = 5 at depth 4.
        for (int i = 0; i < groups; ++i) {
            const int size = std::max(slots.landGroupSizes[static_cast<std::size_t>(i)], 0);
            fullColumns += CeilDiv(size, limit);
            halfColumns += CeilDiv(size, half);
            fullDepth = std::max(fullDepth, std::min(size, limit));
            halfDepth = std::max(halfDepth, std::min(size, half));
        }
        // A column is as wide as the card is tall plus its sideways steps plus 2. The test needs
        // all columns across the area and the deepest pile's downward steps plus one card within
        // its height.
        const auto fitFor = [&](int columns, int depth, int& width, int& height) {
            return ShrinkToFit(width, height, [&](int, int h) {
                const int pitch = h + depth * slots.stepX + 2;
                return columns * pitch <= area.Width() && depth * slots.stepY + h <= area.Height();
            });
        };
        int fullWidth = 0;
        int fullHeight = 0;
        int halfWidth = 0;
        int halfHeight = 0;
        const bool fullFits = fitFor(fullColumns, fullDepth, fullWidth, fullHeight);
        const bool halfFits = fitFor(halfColumns, halfDepth, halfWidth, halfHeight);
        // Half-height columns are taken when they fit, unless full columns also fit with wider
        // cards. If neither fits, the full columns are used at the minimum size.
        const bool takeHalf = halfFits && !(fullFits && fullWidth > halfWidth);
        slots.pileWidth = takeHalf ? halfWidth : fullWidth;
        slots.pileHeight = takeHalf ? halfHeight : fullHeight;
        slots.stackLimit = takeHalf ? half : limit;
        slots.landColumns = std::min(takeHalf ? halfColumns : fullColumns, TABLE_SLOT_COUNT);
        const int depth = takeHalf ? halfDepth : fullDepth;
        // One column's width at the chosen size and depth.
        const int reach = slots.pileHeight + depth * slots.stepX + 2;
        // At the smallest size the columns overlap rather than march on past the area, over the mat beside it.
        const int pitch = slots.landColumns > 1 && slots.landColumns * reach > area.Width()
                              ? std::max((area.Width() - reach) / (slots.landColumns - 1), 1)
                              : reach;
        // Each land column's slot lies at the area's top, pitch apart.
        for (int i = 0; i < slots.landColumns; ++i)
            slots.landSlots[static_cast<std::size_t>(i)] =
                MatSlot{static_cast<float>(area.left + i * pitch), static_cast<float>(area.top), SLOT_DEPTH_LANDS};

        // Other permanents.
        if (player == PLAYER_HUMAN)
            GetPlayAreaRect(area);
        else
            GetOpponentPlayArea(area);
        // Counts beyond the slot arrays are clamped, so the extra cards get no slot.
        const int n = std::clamp(slots.permanentCount, 0, TABLE_SLOT_COUNT);
        const int aw = area.Width();
        const int ah = area.Height();
        int width = BASE_CARD_WIDTH;
        int height = BASE_CARD_HEIGHT;
        int overlap = 0;
        // First tries a plain grid at the base size: cards per row times rows must cover n. That
        // keeps rowStep at a full pitch with no indent.
        if ((aw / (height + 2)) * (ah / (height + 24)) >= n) {
            slots.rowStep = height + 24;
            slots.indented = false;
        } else {
            // Otherwise, for each size it tries overlaps from 0 up to three quarters of the card
            // height, with later rows indented 35% of the width.
            ShrinkToFit(width, height, [&](int w, int h) {
                for (overlap = 0; overlap < Trunc(static_cast<float>(h) * 0.75f); ++overlap) {
                    if (RowsFit(n, aw, ah, h, overlap, Trunc(static_cast<float>(w) * 0.35f)))
                        return true;
                }
                // On failure, overlap is left at the largest value tried, the one rowStep then
                // uses.
                overlap = std::max(overlap - 1, 0);
                return false;
            });
            // With height 100 and overlap 10, rows stand 113 apart.
            slots.rowStep = height + 24 - (overlap + 1);
            slots.indented = true;
        }
        slots.permanentWidth = width;
        slots.permanentHeight = height;
        const int indent = slots.indented ? Trunc(static_cast<float>(width) * 0.35f) : 0;
        int placed = 0;
        for (int row = 0; placed < n; ++row) {
            // The human's rows rise from 12 above the area's bottom; the opponent's descend from
            // 12 below its top.
            const float y = player == PLAYER_HUMAN ? static_cast<float>(area.bottom - height - 12 - row * slots.rowStep)
                                                   : static_cast<float>(area.top + 12 + row * slots.rowStep);
            // Each later row of the human's gets a depth 10 higher than the one before; the
            // opponent's rows all share one.
            const float depthOfRow = player == PLAYER_HUMAN ? SLOT_DEPTH_PERMANENTS + 10.0f * static_cast<float>(row)
                                                            : SLOT_DEPTH_PERMANENTS;
            int used = 0;
            // A row always takes one card, so every card gets a slot even where the cards overlap.
            do {
                slots.permanentSlots[static_cast<std::size_t>(placed++)] =
                    MatSlot{static_cast<float>(area.left + row * indent + used), y, depthOfRow};
                used += height + 2;
            } while (placed < n && aw - row * indent - used >= height + 2);
        }
    }
}

void GameDisplay::PlaceTableCardsOnline()
{
    for (int player = 0; player < 2; ++player) {
        PlayerTableSlots& slots = m_TableSlots[static_cast<std::size_t>(player)];
        // Online, piles step 5 across and down and hold at most 5 cards.
        slots.stepX = 5;
        slots.stepY = 5;
        slots.stackLimit = 5;
        const int n = std::clamp(slots.permanentCount, 0, TABLE_SLOT_COUNT);
        // A side with no permanents keeps its old card size and slots.
        if (n == 0)
            continue;
        // The cards start right of the side's status panel and of its portrait, whichever reaches further.
        const int panelRight = std::max(
            GetZoneRectByIndex(player == PLAYER_HUMAN ? Z_PLAYER_STATUS : Z_OPPONENT_STATUS).right,
            GetZoneRectByIndex(player == PLAYER_HUMAN ? Z_PLAYER_PANEL : Z_OPPONENT_PANEL).right);
        const RasterRect& half = GetZoneRectByIndex(player == PLAYER_HUMAN ? Z_PLAYER_HALF : Z_OPPONENT_HALF);
        // Starts at 8 columns with enough rows for n, then searches for a layout whose row fits
        // the width.
        int rows = CeilDiv(n, 8);
        int columns = 8;
        int height = 0;
        for (;;) {
            // Rows share the half's height less 10, and cards are 20 below the row height, within
            // the card size limits.
            const int rowHeight = (half.Height() - 10) / rows;
            const int available = half.right - panelRight - 5;
            const int used = n < columns ? n : columns;
            height = std::clamp(rowHeight - 20, MIN_CARD_HEIGHT, BASE_CARD_HEIGHT);
            // The row's last column may hold a pile of lands turned sideways (as wide as a card is high), each a
            // step right of the one under it: the row fits when that pile ends inside the half.
            const int pileReach = height + (slots.stackLimit - 1) * slots.stepX;
            // With height 80 and 8 cards across, the pile reaches 80 + 4 × 5 = 100 and the row
            // needs 105 × 7 + 100 = 835 pixels.
            if ((height + 25) * (used - 1) + pileReach <= available)
                break;
            // Columns drop one at a time down to 4. If fewer columns need more rows, rows grow and
            // columns reset to 8. Below 5 columns a row is added. The search gives up past 5 rows,
            // or at 5 rows once columns fall below 5, keeping the last height.
            if (columns < 5) {
                if (rows >= 5)
                    break;
                ++rows;
                columns = 8;
            } else {
                --columns;
                if (CeilDiv(n, columns) > rows) {
                    rows = CeilDiv(n, columns);
                    columns = 8;
                }
                if (rows > 5)
                    break;
            }
        }
        slots.permanentHeight = height;
        // The width follows from the height and is rounded to nearest by adding 0.5 before
        // truncating: height 98 gives 66.
        slots.permanentWidth = Trunc(static_cast<float>(height) * 0.67346936f + 0.5f);
        slots.onlineColumns = columns;
        const int left = panelRight;
        for (int i = 0; i < n; ++i)
            slots.onlineSlots[static_cast<std::size_t>(i)] =
                MatPoint{left + (height + 25) * (i % columns) + 5, half.top + (i / columns) * (height + 25) + 10};
    }
}

// ---- Card rectangles -------------------------------------------------------------------------------------------

void GameDisplay::GetCardDrawSize(const CardActor* card, int& width, int& height, bool ignoreTap) const
{
    // The base size is returned unchanged for a null card, before the intro has finished, and for
    // a held card or one in its exit move forward.
    width = BASE_CARD_WIDTH;
    height = BASE_CARD_HEIGHT;
    if (card == nullptr || !IsIntroFinished() || card->IsHeld() || card->IsExitMoveForward())
        return;
    // A tapped card is drawn turned unless ignoreTap is set or the card carries the keep-upright
    // flag.
    const bool turned = card->GetTapState() == TAP_TAPPED && !ignoreTap &&
                        (card->m_Flags & ACTOR_FLAG_KEEP_UPRIGHT) == 0;
    const bool physical = IsPhysicalLesson();
    // On the physical table lands take the pile size; every other card takes its owner's permanent
    // size.
    if (physical && card->IsLand())
        GetPileCardSize(card->GetOwner(), width, height);
    else
        GetPermanentCardSize(card->GetOwner(), width, height);
    if (turned)
        std::swap(width, height);
    // A drag that keeps no size leaves the card its size on the table: a kept size of nothing would draw the
    // carried card nowhere.
    if (physical && card->IsDragging() && card->m_KeptWidth > 0 && card->m_KeptHeight > 0) {
        // f is how far the card has come back from its drag start toward home, from 0 at the start
        // to 1 at home. With a kept width of 60, a table width of 100, a start 200 away and the
        // card now 50 away, f is 0.75 and the width is 90. Beyond the start, f stays 0.
        const float ax = static_cast<float>(card->m_DragStartX - card->m_HomeX);
        const float ay = static_cast<float>(card->m_DragStartY - card->m_HomeY);
        const float cx = card->m_Position.x - static_cast<float>(card->m_HomeX);
        const float cy = card->m_Position.y - static_cast<float>(card->m_HomeY);
        const float d0 = std::sqrt(ax * ax + ay * ay);
        // Without a distance to travel the card has the kept size.
        const float f = d0 < 1.0f ? 0.0f : std::clamp((d0 - std::sqrt(cx * cx + cy * cy)) / d0, 0.0f, 1.0f);
        width = card->m_KeptWidth + Trunc(static_cast<float>(width - card->m_KeptWidth) * f);
        height = card->m_KeptHeight + Trunc(static_cast<float>(height - card->m_KeptHeight) * f);
    }
}

void GameDisplay::GetCardRect(const CardActor* card, RasterRect& rect, bool ignoreTap) const
{
    rect = RasterRect();
    if (card == nullptr)
        return;
    int width = 0;
    int height = 0;
    GetCardDrawSize(card, width, height, ignoreTap);
    rect.left = Trunc(card->m_Position.x);
    // Each attached aura pushes the top down 6 pixels, computed as 12 × count / 2: three auras
    // give 18.
    rect.top = Trunc(card->m_Position.y) + 12 * card->CountAttachedAuras(false) / 2;
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
}

void GameDisplay::DrawHoverGlow(const RasterRect& rect, float depth, int red, int green, int blue,
                                bool noInflate) const
{
    // The glow pulses in steps, dim then bright, so that a screen that waits for the learner sleeps between them.
    constexpr int DIM_LEVEL = 100;
    // The bright level equals the divisor, so the bright step draws the given colour. The dim step
    // draws 100/299 of it, so a red of 255 gives 85.
    constexpr int BRIGHT_LEVEL = 299;
    const std::uint32_t now = plat::TimeGetTime();
    // The next pulse step is requested before the level is chosen, and even when no raster is
    // available.
    RequestNextPulseStep(now);
    const int level = InPulseSecondStep(now) ? BRIGHT_LEVEL : DIM_LEVEL;
    RasterRect frame = rect;
    // Unless told not to, the glow frame is 2 pixels larger on every side than the rect.
    if (!noInflate) {
        frame.left -= 2;
        frame.top -= 2;
        frame.right += 2;
        frame.bottom += 2;
    }
    Raster* const raster = GetRaster();
    if (raster == nullptr)
        return;
    // Alpha is always 255; only the colour channels pulse.
    const std::uint16_t colour = raster->MakeColor(red * level / 299, green * level / 299, blue * level / 299, 255);
    DrawFrameRect(static_cast<float>(frame.left), static_cast<float>(frame.top), static_cast<float>(frame.right),
                  static_cast<float>(frame.bottom), depth, colour, false, 2.0f);
}
