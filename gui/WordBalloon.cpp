/*
 * A message box with a word-balloon skin whose bottom-right or top-left corner piece can be
 * swapped for a pointer bitmap. SetPointerSide reloads the skin, loads the pointer, puts it on the
 * corner element and lays the window out again. Each SetRect then reruns PlacePointer, which moves
 * the pointer and stretches or trims the edges next to it. After each layout the drag area is set
 * to an empty rectangle. Update disables buttons from the callbacks in s_Queries when they report
 * a changed situation.
 */
#include "gui/WordBalloon.h"

#include <algorithm>

#include "engine/core/StringTable.h"
#include "engine/raster/Raster.h"
#include "gui/GUI_System.h"
#include "gui/TextButton.h"

namespace {

constexpr const char16_t* BALLOON_SKIN = u"GUI\\Skins\\WordBalloon.skn";
constexpr const char16_t* POINTER_RB = u"borders\\WordBalloon_RBPtr.bmp";
constexpr const char16_t* POINTER_LT = u"borders\\WordBalloon_LTPtr.bmp";

// Callbacks set from outside; a null one counts as no change, not busy, or able to respond.
WordBalloonQueries s_Queries;

} // namespace

const char16_t* const BALLOON_BUTTON_FACES[12] = {
    u"physoppbtn-l",      u"physoppbtn-c",      u"physoppbtn-r",      u"physoppbtn-l_mo",
    u"physoppbtn-c_mo",   u"physoppbtn-r_mo",   u"physoppbtn-l_down", u"physoppbtn-c_down",
    u"physoppbtn-r_down", u"physoppbtn-l_dis",  u"physoppbtn-c_dis",  u"physoppbtn-r_dis",
};

void SetWordBalloonQueries(const WordBalloonQueries& queries)
{
    s_Queries = queries;
}

const WordBalloonQueries& GetWordBalloonQueries()
{
    return s_Queries;
}

std::u16string_view WordBalloon::GetBalloonSkin()
{
    return BALLOON_SKIN;
}

WordBalloon::WordBalloon() : Messagebox(WORD_BALLOON_KIND)
{
    SetSkin(BALLOON_SKIN, true, false);
    SetTextColor(255, 255, 255);
    SetTextMargins(-4, -2, -4, -2);
}

WordBalloon::~WordBalloon()
{
    // -1 means no pointer is loaded.
    if (m_PointerTexture >= 0)
        GUI_System::ReleaseTexture(m_PointerTexture);
}

// The base button with the balloon faces, no shadow and a grey disabled label.
std::unique_ptr<TextButton> WordBalloon::NewButton()
{
    std::unique_ptr<TextButton> button = Messagebox::NewButton();
    button->SetShadow(false);
    button->SetDisabledColour(PackColour(128, 128, 128));
    button->SetFaceNames(BALLOON_BUTTON_FACES);
    return button;
}

void WordBalloon::CreateButtons(int set)
{
    Messagebox::CreateButtons(set);
    for (int i = 0; i < GetButtonCount(); ++i) {
        TextButton* const button = GetButton(i);
        // Only text buttons are recoloured.
        if (button->GetKind() != TEXT_BUTTON_KIND)
            continue;
        button->SetNormalColour(PackColour(255, 255, 255));
        button->SetHighlightedColour(PackColour(255, 255, 224));
        button->SetPressedColour(PackColour(64, 64, 0));
    }
}

void WordBalloon::SetPointerSide(int side)
{
    if (side == m_PointerSide)
        return;
    m_PointerSide = side;
    // Forced: the same skin name would otherwise keep the corner the pointer replaced.
    SetSkin(BALLOON_SKIN, true, true);
    if (m_PointerTexture >= 0)
        GUI_System::ReleaseTexture(m_PointerTexture);
    m_PointerTexture = -1;
    // Any other side leaves the plain skin with no pointer.
    if (side != POINTER_BOTTOM_RIGHT && side != POINTER_TOP_LEFT)
        return;
    SkinPieceSlot& corner = m_Pieces[side == POINTER_BOTTOM_RIGHT ? PIECE_RB : PIECE_LT];
    // The corner's width is taken before the pointer replaces it; PlacePointer works from it.
    m_ReplacedCornerWidth = corner.element != nullptr ? corner.element->GetTextureWidth() : 0;
    m_PointerTexture = GUI_System::LoadBitmap(side == POINTER_BOTTOM_RIGHT ? POINTER_RB : POINTER_LT, false);
    AttachPointer();
    // Laying out again places the pointer through PlacePointer.
    SetRect(m_Left, m_Top, m_Right, m_Bottom, true);
}

void WordBalloon::AttachPointer()
{
    GUI_ImageElement* const corner = m_Pieces[m_PointerSide == POINTER_BOTTOM_RIGHT ? PIECE_RB : PIECE_LT].element.get();
    // Does nothing without a loaded pointer or a corner element.
    if (m_PointerTexture < 0 || corner == nullptr)
        return;
    Raster* const raster = GetRaster();
    corner->Set(m_PointerTexture, 0, 0, raster->GetTextureWidth(m_PointerTexture),
                raster->GetTextureHeight(m_PointerTexture), SIZE_MODE_NATURAL, SIZE_MODE_NATURAL);
}

void WordBalloon::SetRect(int left, int top, int right, int bottom, bool layout)
{
    Messagebox::SetRect(left, top, right, bottom, layout);
    const RasterRect none{0, 0, 0, 0};
    // Set after the base layout, which would otherwise leave its own drag area.
    SetDragArea(&none);
    PlacePointer();
}

// The pointer starts where the corner it replaces started and reaches past the window's edge by the difference
// of their widths; the neighbouring edge runs up to it. Placed from the window's rectangle, so that repeated
// layouts give the same result.
void WordBalloon::PlacePointer()
{
    if (m_PointerTexture < 0)
        return;
    Raster* const raster = GetRaster();
    const int width = raster->GetTextureWidth(m_PointerTexture);
    const int height = raster->GetTextureHeight(m_PointerTexture);
    // The pointer's overhang: a 40-wide pointer on a 16-wide corner reaches 24 past the edge.
    const int d = width - m_ReplacedCornerWidth;
    GUI_ImageElement* const top = m_Pieces[PIECE_T].element.get();
    if (m_PointerSide == POINTER_BOTTOM_RIGHT) {
        GUI_ImageElement* const corner = m_Pieces[PIECE_RB].element.get();
        GUI_ImageElement* const bottom = m_Pieces[PIECE_B].element.get();
        if (corner != nullptr)
            corner->SetRect(m_Right - m_ReplacedCornerWidth, m_Bottom - height, width, height);
        if (bottom != nullptr && top != nullptr)
            bottom->SetSize(top->GetWidth() + d, top->GetHeight());
        // The right edge ends where a pointer taller than the corner begins: the wedge opens into the balloon.
        GUI_ImageElement* const right = m_Pieces[PIECE_R].element.get();
        if (right != nullptr && right->GetY() + right->GetHeight() > m_Bottom - height) {
            const int edgeBottom = std::max(right->GetY(), m_Bottom - height);
            // With the edge at 100 and a 60-tall pointer ending at 300, the edge is cut to 140
            // tall.
            right->SetRect(right->GetX(), right->GetY(), right->GetWidth(), edgeBottom - right->GetY());
        }
    } else if (m_PointerSide == POINTER_TOP_LEFT) {
        GUI_ImageElement* const corner = m_Pieces[PIECE_LT].element.get();
        if (corner != nullptr)
            corner->SetRect(m_Left - d, m_Top, width, height);
        const GUI_ImageElement* const rightCorner = m_Pieces[PIECE_RT].element.get();
        const int topRight = m_Right - (rightCorner != nullptr ? rightCorner->GetWidth() : 0);
        if (top != nullptr)
            top->SetRect(m_Left + m_ReplacedCornerWidth, top->GetY(), topRight - m_Left - m_ReplacedCornerWidth,
                         top->GetHeight());
        // The left edge is drawn after the corner: it starts below a pointer taller than the corner.
        GUI_ImageElement* const left = m_Pieces[PIECE_L].element.get();
        if (left != nullptr && m_Top + height > left->GetY()) {
            const int edgeBottom = left->GetY() + left->GetHeight();
            // The min keeps the height from going negative when the pointer is taller than the
            // whole edge.
            const int edgeTop = std::min(m_Top + height, edgeBottom);
            left->SetRect(left->GetX(), edgeTop, left->GetWidth(), edgeBottom - edgeTop);
        }
    }
}

void WordBalloon::RecalcLayout()
{
    Messagebox::RecalcLayout();
    const RasterRect none{0, 0, 0, 0};
    // The base layout's drag area is replaced here too.
    SetDragArea(&none);
}

void WordBalloon::ReloadTextures()
{
    // The rectangle is read before the reload and set again after it, which reruns PlacePointer.
    const int left = m_Left, top = m_Top, right = m_Right, bottom = m_Bottom;
    GUI_Window::ReloadTextures();
    if (m_PointerTexture >= 0)
        GUI_System::ReloadBitmap(m_PointerTexture, m_PointerSide == POINTER_BOTTOM_RIGHT ? POINTER_RB : POINTER_LT,
                                 true, false);
    // Reloading gave the corner its skin image back.
    AttachPointer();
    SetRect(left, top, right, bottom, true);
}

void WordBalloon::Update()
{
    Messagebox::Update();
    // The base update always runs; buttons change only when the situation has changed.
    if (s_Queries.IsSituationChanged == nullptr || !s_Queries.IsSituationChanged())
        return;
    const bool busy = s_Queries.IsTaggedActorBusy != nullptr && s_Queries.IsTaggedActorBusy(this);
    const char16_t* const respond = ::GetString(u"PHYSDLG_BUTTON_Respond");
    for (int i = 0; i < GetButtonCount(); ++i) {
        // The respond button is found by its text.
        const bool isRespond = respond != nullptr && GetButton(i)->GetText() == respond;
        const bool cannotRespond = s_Queries.CanPlayerRespond != nullptr && !s_Queries.CanPlayerRespond(0);
        // The respond button is disabled when busy or when player 0 cannot respond; the others
        // only when busy.
        SetButtonDisabled(i, isRespond ? busy || cannotRespond : busy);
        // The whole balloon follows the busy state.
        SetDisabled(busy);
    }
}
