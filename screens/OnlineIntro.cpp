#include "screens/OnlineIntro.h"

#include "cards/GameLog.h"

#include "engine/core/FrameWake.h"
#include "engine/core/StringTable.h"
#include "engine/raster/Raster.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "gui/GUI_Manager.h"
#include "gui/Messagebox.h"
#include "gui/Sprite.h"
#include "gui/SpriteList.h"
#include "platform/Platform.h"

#include <algorithm>

namespace {

constexpr int BLINK_GREEN = 255;
constexpr float LIFT_DEPTH = 150.0f;
constexpr float FRAME_DEPTH = 100.0f;
constexpr int FRAME_THICKNESS = 2;
constexpr int BOX_GAP = 10;
constexpr int PREVIEW_PILE_KIND = 6;

// The zones of the online table the tour explains.
constexpr int ZONE_SIDE_STRIP = 7;
constexpr int ZONE_LIFE = 3;
constexpr int ZONE_MESSAGES = 8;
constexpr int ZONE_DIALOG = 15;
constexpr int ZONE_TURN_SEQUENCE = 14;
constexpr int ZONE_CPU_STATS[3] = {4, 2, 6};

struct Region {
    const char16_t* key;
    int sprites;
};

// The odd step 2k+1 shows region k; its even step waits.
constexpr Region REGIONS[10] = {
    {u"ONL_INTRO_Library", 1},     {u"ONL_INTRO_Hand", 1},           {u"ONL_INTRO_Graveyard", 1},
    {u"ONL_INTRO_ManaPool", 1},    {u"ONL_INTRO_LifeTotal", 1},      {u"ONL_INTRO_MessageField", 0},
    {u"ONL_INTRO_CloseUpWindow", 0}, {u"ONL_INTRO_DialogBox", 0},    {u"ONL_INTRO_TurnSequence", 0},
    {u"ONL_INTRO_CPUStats", 3},
};

// Image sub-rectangles of the side strip (zone 7) for library, hand, graveyard and mana pool, on the status panel
// the data set draws (100 x 158): the three piles in its left column, the mana pools in its right.
constexpr RasterRect STRIP_PARTS[4] = {{2, 2, 48, 48}, {2, 48, 48, 96}, {2, 96, 48, 156}, {50, 2, 98, 156}};

GameDisplay& Display()
{
    return *GetGameDisplay();
}

// The table's client size, as the table clamps cards to it.
int ScreenWidth()
{
    return s_ClientWidth > 0 ? s_ClientWidth : Display().m_Width;
}

int ScreenHeight()
{
    return s_ClientHeight > 0 ? s_ClientHeight : Display().m_Height;
}

// The blinking frame stands just outside the region: a region drawn at the front, as the portraits are, would
// cover a frame on its own edge. At the client's edge it stays on the client.
RasterRect FrameRect(const RasterRect& region)
{
    return RasterRect{std::max(region.left - FRAME_THICKNESS, 0), std::max(region.top - FRAME_THICKNESS, 0),
                      std::min(region.right + FRAME_THICKNESS, ScreenWidth()),
                      std::min(region.bottom + FRAME_THICKNESS, ScreenHeight())};
}

RasterRect Union(const RasterRect& a, const RasterRect& b)
{
    return RasterRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                      std::max(a.bottom, b.bottom)};
}

} // namespace

int TourBlinkGreen(std::uint32_t now)
{
    // Lit in the pulse's first step, dark in its second, as the table's glows pulse: the step that waits for the
    // learner's click sleeps between them.
    return InPulseSecondStep(now) ? -1 : BLINK_GREEN;
}

Intro_Online::Intro_Online() : m_Step(s_GameMode >= 4 ? ONLINE_INTRO_END : 0) {}

Intro_Online::~Intro_Online()
{
    UnlistSprites(3);
    if (m_pBox != nullptr && GetGameDisplay() != nullptr && Display().IsWindowRegistered(m_pBox.get()))
        Display().UnregisterWindow(m_pBox.get());
}

bool Intro_Online::IsTourClick() const
{
    if (s_bSkipIntro)
        return true;
    const int x = MouseState.x;
    const int y = MouseState.y;
    return MouseState.leftClicked != 0 && x >= m_Highlight.left && x < m_Highlight.right && y >= m_Highlight.top &&
           y < m_Highlight.bottom && GetGUIManager()->GetWindowAt(x, y) == nullptr;
}

bool Intro_Online::Advance()
{
    if (m_Step > ONLINE_INTRO_END)
        return true;
    if (m_Step == ONLINE_INTRO_END)
        return false;
    // A step that moved on runs the next one in the next frame; the wait for a click lets the loop sleep.
    const int step = m_Step;
    if (m_Step == 0) {
        if (m_pBox == nullptr)
            m_pBox = std::make_unique<Messagebox>(DIALOG_KIND_MESSAGEBOX);
        m_Step = 1;
    } else {
        const Region& region = REGIONS[(m_Step - 1) / 2];
        if (m_Step % 2 == 1)
            ShowRegion(region.key, region.sprites);
        else
            WaitForClick(region.sprites);
    }
    if (m_Step != step)
        RequestNextFrame();
    return true;
}

void Intro_Online::ShowRegion(const char16_t* key, int sprites)
{
    LayoutStep();
    for (int i = 0; i < sprites; ++i)
        if (Sprite* const sprite = m_Sprites[static_cast<std::size_t>(i)].get(); sprite != nullptr && !sprite->IsListed())
            GetSpriteList()->Add(sprite);
    m_pBox->SetKind(9);
    m_pBox->SetScaledSize(m_BoxWidth, m_BoxHeight);
    if (s_bLayoutChanged)
        m_pBox->MoveTo(m_BoxX, m_BoxY, true);
    m_pBox->SetText(GetString(key), false, false);
    if (!Display().IsWindowRegistered(m_pBox.get()))
        Display().RegisterWindow(m_pBox.get());
    s_bLayoutChanged = false;
    ++m_Step;
}

void Intro_Online::WaitForClick(int sprites)
{
    if (!IsTourClick())
        return;
    MouseState.leftClicked = 0;
    MouseState.clickConsumed = 1;
    UnlistSprites(sprites);
    if (m_Step == 20)
        Display().UnregisterWindow(m_pBox.get());
    ++m_Step;
}

void Intro_Online::UnlistSprites(int count)
{
    SpriteList* const list = FindSpriteList();
    for (int i = 0; i < count; ++i) {
        Sprite* const sprite = m_Sprites[static_cast<std::size_t>(i)].get();
        if (sprite != nullptr && sprite->IsListed() && list != nullptr)
            list->Remove(sprite);
    }
}

void Intro_Online::LiftSprite(int sprite, int texture, const RasterRect& source, int width, int height, int x, int y)
{
    std::unique_ptr<Sprite>& slot = m_Sprites[static_cast<std::size_t>(sprite)];
    if (slot == nullptr)
        slot = std::make_unique<Sprite>();
    slot->SetTexture(texture);
    slot->SetSourceRect(source);
    slot->SetStretched(true);
    slot->SetStretchWidth(width);
    slot->SetStretchHeight(height);
    slot->SetSpeed(0.0f);
    slot->SetDepth(LIFT_DEPTH);
    slot->SetSyncWindow(false);
    slot->SetPosition(x, y);
    slot->SetTarget(x, y);
}

void Intro_Online::LayoutImageRegion(int zone, const RasterRect* sub, int sprite)
{
    const GameDisplay& display = Display();
    const RasterRect& area = display.GetZoneRectByIndex(zone);
    const int imageWidth = display.GetZoneImageWidth(zone);
    const int imageHeight = display.GetZoneImageHeight(zone);
    const RasterRect whole{0, 0, imageWidth, imageHeight};
    const RasterRect part = sub != nullptr ? *sub : whole;
    RasterRect mapped = area;
    if (imageWidth > 0 && imageHeight > 0) {
        const float sx = static_cast<float>(area.Width()) / static_cast<float>(imageWidth);
        const float sy = static_cast<float>(area.Height()) / static_cast<float>(imageHeight);
        mapped = RasterRect{area.left + static_cast<int>(static_cast<float>(part.left) * sx),
                            area.top + static_cast<int>(static_cast<float>(part.top) * sy),
                            area.left + static_cast<int>(static_cast<float>(part.right) * sx),
                            area.top + static_cast<int>(static_cast<float>(part.bottom) * sy)};
    }
    m_Highlight = sprite == 0 ? mapped : Union(m_Highlight, mapped);
    // The lifted copy: the region at its scaled size, in the middle of the screen. A later region that lies inside
    // the first keeps its place in it, so a lifted column shows whole; another goes to the left, clear of the box.
    int x = (ScreenWidth() - part.Width()) / 2;
    int y = (ScreenHeight() - part.Height()) / 2;
    if (sprite > 0 && mapped.left >= m_LiftArea.left && mapped.right <= m_LiftArea.right &&
        mapped.top >= m_LiftArea.top && mapped.bottom <= m_LiftArea.bottom) {
        x = m_LiftX + mapped.left - m_LiftArea.left;
        y = m_LiftY + mapped.top - m_LiftArea.top;
    } else if (sprite > 0) {
        x = m_LiftX - BOX_GAP - mapped.Width();
        y = (ScreenHeight() - mapped.Height()) / 2;
    } else {
        m_LiftArea = mapped;
        m_LiftX = x;
        m_LiftY = y;
    }
    LiftSprite(sprite, display.GetZoneImage(zone), part, mapped.Width(), mapped.Height(), x, y);
    // Inner copies lie in front of the first.
    m_Sprites[static_cast<std::size_t>(sprite)]->SetDepth(LIFT_DEPTH - static_cast<float>(sprite));
    if (sprite == 0) {
        m_BoxX = x + mapped.Width() + BOX_GAP;
        m_BoxY = (ScreenHeight() - m_BoxHeight) / 2;
    }
}

void Intro_Online::PlaceBoxBesideHighlight(int leftmost)
{
    m_BoxX = std::min(std::max(m_Highlight.right + BOX_GAP, leftmost), ScreenWidth() - m_BoxWidth);
    m_BoxY = (ScreenHeight() - m_BoxHeight) / 2;
}

void Intro_Online::LayoutStep()
{
    if (m_Step < 1 || m_Step > 20)
        return;
    const GameDisplay& display = Display();
    const int region = (m_Step - 1) / 2;
    switch (region) {
    case 0:
    case 1:
    case 2:
    case 3:
        LayoutImageRegion(ZONE_SIDE_STRIP, &STRIP_PARTS[region], 0);
        break;
    case 4:
        LayoutImageRegion(ZONE_LIFE, nullptr, 0);
        break;
    case 5: {
        // The game log is text on the row's bare tile: the table draws it in place from this step, where the frame
        // shows it with its scroll buttons; a lifted copy of the tile would show nothing of it.
        const RasterRect log = Union(GameLog::GetLogRect(), GameLog::GetRects());
        m_Highlight = Union(display.GetZoneRectByIndex(ZONE_MESSAGES), log);
        PlaceBoxBesideHighlight(0);
        break;
    }
    case 6:
        m_Highlight = display.m_PreviewRect;
        PlaceBoxBesideHighlight(0);
        break;
    case 7:
        // The sample prompt is drawn in the field itself: a lifted copy of the field's bare tile would show nothing.
        m_Highlight = display.GetZoneRectByIndex(ZONE_DIALOG);
        PlaceBoxBesideHighlight(ScreenWidth() / 2);
        break;
    case 8: {
        // The turn's steps as the side panel lists them under the dialog box, one row each (icon and name); the
        // list itself is drawn only once the tour has passed it, so the tour draws its picture in the same rows.
        const RasterRect& dialog = display.GetZoneRectByIndex(ZONE_DIALOG);
        const RasterRect& panel = display.GetZoneRectByIndex(ZONE_TURN_SEQUENCE);
        const RasterRect clip{dialog.left, dialog.bottom, panel.right, panel.bottom};
        m_TurnPicture = RasterRect{};
        for (int i = 0; i < TURN_SEQUENCE_RECTS; ++i) {
            const RasterRect& icon = display.m_PhaseRects[static_cast<std::size_t>(i)];
            RasterRect& row = m_TurnRects[static_cast<std::size_t>(i)];
            row = RasterRect{};
            if (icon.left == -1 || icon.top < clip.top || icon.bottom > clip.bottom)
                continue;
            row = RasterRect{icon.left, icon.top, clip.right, icon.bottom};
            m_TurnPicture = m_TurnPicture.right > m_TurnPicture.left ? Union(m_TurnPicture, row) : row;
        }
        m_Highlight = m_TurnPicture.right > m_TurnPicture.left ? Union(dialog, m_TurnPicture) : dialog;
        PlaceBoxBesideHighlight(ScreenWidth() / 2);
        break;
    }
    default:
        for (int sprite = 0; sprite < 3; ++sprite)
            LayoutImageRegion(ZONE_CPU_STATS[sprite], nullptr, sprite);
        break;
    }
    s_bLayoutChanged = true;
}

void Intro_Online::DrawShadow(const Sprite* sprite) const
{
    if (sprite == nullptr || !sprite->IsListed())
        return;
    RasterRect bounds;
    sprite->GetBounds(bounds);
    const GameDisplay& display = Display();
    display.DrawFrameRect(bounds.left + 2, bounds.top + 2, bounds.right + 2, bounds.bottom + 2, LIFT_DEPTH + 1.0f,
                          display.MakeColor(0, 0, 0, 255), true, 0);
}

// The message dialog as the online client shows it while it waits, with its one button greyed.
void Intro_Online::DrawSampleDialog(const RasterRect& rect, float depth) const
{
    const GameDisplay& display = Display();
    const int width = std::min(rect.Width(), 220);
    const int height = std::min(rect.Height(), 70);
    const int left = rect.left + (rect.Width() - width) / 2;
    const int top = rect.top + (rect.Height() - height) / 2;
    display.DrawFrameRect(left + 2, top + 2, left + width + 2, top + height + 2, depth + 1.0f,
                          display.MakeColor(0, 0, 0, 255), true, 0);
    display.DrawFrameRect(left, top, left + width, top + height, depth, display.MakeColor(40, 40, 56, 255), true, 0);
    const char16_t* const text = GetString(u"STACK_WAITING_FOR_PLAYER");
    // Texts go to the raster's text depth: in front of the dialog's face, not behind the table.
    Raster* const raster = GetRaster();
    if (raster != nullptr)
        raster->SetDepth(static_cast<int>(depth) - 1);
    display.DrawShadowedText(text != nullptr ? text : u"", RasterRect{left + 4, top + 4, left + width - 4, top + height - 26},
                             1, 0, 0xFFFFFF, 1, 1, 0);
    if (raster != nullptr)
        raster->SetDepth(19999);
    const int buttonLeft = left + width / 2 - 30;
    display.DrawFrameRect(buttonLeft, top + height - 22, buttonLeft + 60, top + height - 6, depth - 1.0f,
                          display.MakeColor(96, 96, 96, 255), true, 0);
}

// The turn's steps, each its icon and name in its row, as the side panel shows them during the game.
void Intro_Online::DrawTurnSequence() const
{
    const GameDisplay& display = Display();
    Raster* const raster = GetRaster();
    if (raster == nullptr)
        return;
    raster->SetDepth(static_cast<int>(FRAME_DEPTH));
    for (int i = 0; i < TURN_SEQUENCE_RECTS; ++i) {
        const RasterRect& row = m_TurnRects[static_cast<std::size_t>(i)];
        if (row.right <= row.left)
            continue;
        const RasterRect& icon = display.m_PhaseRects[static_cast<std::size_t>(i)];
        const int image = display.m_PhaseIcons[static_cast<std::size_t>(i)];
        if (image >= 0)
            raster->DrawTexture(image, static_cast<float>(row.left), static_cast<float>(row.top),
                                static_cast<float>(row.left + icon.Width()), static_cast<float>(row.bottom), FRAME_DEPTH, 0);
        const auto& name = display.m_PhaseNames[static_cast<std::size_t>(i)];
        const RasterRect text{row.left + icon.Width() + 2, row.top + 5, row.right, row.bottom + 5};
        raster->DrawText(std::u16string_view(name.data(), std::char_traits<char16_t>::length(name.data())), text, 0, 0,
                         0xffffffu, false);
    }
    raster->SetDepth(19999);
}

void Intro_Online::DrawStepHighlight()
{
    if (m_Step < 2 || m_Step > 20 || m_Step % 2 != 0)
        return;
    GameDisplay& display = Display();
    const std::uint32_t now = plat::TimeGetTime();
    const int green = TourBlinkGreen(now);
    RequestNextPulseStep(now);
    if (green >= 0)
        display.DrawFrameAroundRect(FrameRect(m_Highlight), FRAME_DEPTH, display.MakeColor(0, green, 0, 255), false,
                                    FRAME_THICKNESS);
    switch (m_Step) {
    case 2:
    case 4:
    case 6:
    case 10:
        DrawShadow(m_Sprites[0].get());
        break;
    case 14: {
        const RasterRect& preview = display.m_PreviewRect;
        display.DrawPile(PREVIEW_PILE_KIND, preview.left + preview.Width() / 2 - 30,
                         preview.top + preview.Height() / 2 - 40, 500.0f, -1);
        break;
    }
    case 16:
        DrawSampleDialog(m_Highlight, FRAME_DEPTH);
        break;
    case 18:
        DrawTurnSequence();
        break;
    default:
        break;
    }
    if (m_Step >= 18)
        DrawSampleDialog(display.GetZoneRectByIndex(ZONE_DIALOG), 500.0f);
}
