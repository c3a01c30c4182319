/*
 * Keeps the one lesson box, a Messagebox held through Get/Set/DeleteLessonBox. ShowLessonBox
 * builds it from a LessonBoxContent, and ReuseLessonBox hands it off the display to code that
 * builds it by hand and registers it itself. GetShownLessonBox and TakeLessonBoxAnswer read
 * answers by kind, and CloseLessonBox removes the box and stops voices. Alongside these it holds
 * the spell-payment flag and the advice delay, places the CPU's word balloon, and decides when
 * that balloon stays protected.
 */
#include "lessons/LessonBox.h"

#include "cards/CardActor.h"
#include "cards/WindowsApart.h"
#include "engine/core/StringTable.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "engine/sound/HintRegistry.h"
#include "gamestate/LessonState.h"
#include "gui/DialogManager.h"
#include "gui/Messagebox.h"
#include "gui/WordBalloon.h"
#include "lessons/CpuPhysicalTurn.h"
#include "lessons/LessonQueries.h"
#include "lessons/UntapDrawPrompts.h"
#include "rules/BoardQueries.h"
#include "rules/PlayerState.h"


namespace {

constexpr std::uint32_t BUTTON_TEXT = 0xFFFFFF;
constexpr std::uint32_t BUTTON_HIGHLIGHT = 0xF8F8E0;
constexpr std::uint32_t BUTTON_PRESSED = 0xF8F8E0;
constexpr int BUTTON_FONT = 8;
// The layout values the balloon is placed by: the side panel's zone and the opponent's panel, whose lower right
// corner is the anchor a pointing balloon starts from.
constexpr int SIDE_PANEL_ZONE = 14;
constexpr int OPPONENT_PANEL_ZONE = 2;
constexpr int ANCHOR_OFFSET_X = 5;
constexpr int ANCHOR_OFFSET_Y = 8;

// Read and written only through IsSpellPaymentUnderWay and SetSpellPaymentUnderWay.
bool s_bSpellPayment = false;
std::uint32_t s_AdviceDelay = INITIAL_ADVICE_DELAY;

void StopVoices()
{
    if (HintRegistry* const hints = GetHintRegistry())
        hints->StopVoices();
}

void SetContentText(Messagebox& box, const LessonBoxContent& content)
{
    // A string table key wins; builtText is used only when no key is given.
    if (content.textKey != nullptr)
        box.SetText(GetString(content.textKey), false, false);
    else
        box.CopyText(content.builtText);
}

void AddContentButtons(Messagebox& box, const LessonBoxContent& content)
{
    if (content.buttons.empty())
        return;
    // Buttons are added in list order, and the disabled indices refer to that order. A missing
    // label shows as an empty one.
    for (const char16_t* const key : content.buttons) {
        const char16_t* const label = GetString(key);
        box.AddButton(label != nullptr ? label : u"", BUTTON_TEXT, BUTTON_HIGHLIGHT, BUTTON_PRESSED, BUTTON_FONT, -1,
                      -1);
    }
    // The widths are evened out before any button is disabled.
    box.MakeButtonsSameWidth();
    for (const int index : content.disabled)
        box.SetButtonDisabled(index, true);
}

// Where the learner's tapped cards lie on the table.
std::vector<RasterRect> LearnersTappedCards()
{
    std::vector<RasterRect> places;
    const GameDisplay* const display = GetGameDisplay();
    // Without a display, no places are reported.
    if (display == nullptr)
        return places;
    for (const CardActor* const card : GetCardActors()) {
        if (card->GetOwner() != PLAYER_HUMAN || card->IsHeld() || card->IsInLibrary() ||
            card->GetTapState() != TAP_TAPPED)
            continue;
        RasterRect rect;
        display->GetCardRect(card, rect, false);
        places.push_back(rect);
    }
    return places;
}

} // namespace

void KeepLessonBoxClearOf(Messagebox& box, const std::vector<const CardActor*>& cards, const LearnerPlaces& places)
{
    StandClear(box, cards, places);
}

Messagebox* ShowLessonBox(const LessonBoxContent& content)
{
    Messagebox* box = GetLessonBox();
    // A new box is always placed. An existing one is placed again only under NewOrOtherKind when
    // its kind changes, and must be compared before SetKind overwrites the kind.
    bool place = box == nullptr;
    if (box == nullptr) {
        box = new Messagebox(DIALOG_KIND_MESSAGEBOX);
        SetLessonBox(box);
    } else if (content.placing == LessonBoxPlacing::NewOrOtherKind) {
        place = box->GetKindNumber() != content.kind;
    }
    box->Reset();
    box->SetScaledSize(content.width, content.height);
    box->SetKind(content.kind);
    SetContentText(*box, content);
    AddContentButtons(*box, content);
    AddExplanationLinkLabel(box, content.explanationLink);
    box->AutoSize();
    // AutoSize may shrink the box. With keepNominalHeight, a box that came out shorter is reset to
    // the content's size; for example, a content height of 200 autosized to 150 becomes 200 again.
    if (content.keepNominalHeight && box->GetHeight() < content.height)
        box->SetScaledSize(content.width, content.height);
    GameDisplay* const display = GetGameDisplay();
    // Without a display, the box is built but neither placed nor registered.
    if (display == nullptr)
        return box;
    if (place)
        display->PlaceAdviceWindow(box);
    if (content.avoidCard != nullptr)
        display->CardsOverlap(box, content.avoidCard);
    // An untap box sends the learner to its tapped cards: it keeps clear of them every frame it stands.
    KeepLessonBoxClearOf(*box, content.namedCards,
                         IsUntapKind(content.kind) ? LearnerPlaces(LearnersTappedCards) : LearnerPlaces());
    display->RegisterWindow(box);
    return box;
}

Messagebox* ReuseLessonBox()
{
    Messagebox* const box = GetLessonBox();
    if (box == nullptr) {
        // A new box is returned unregistered, like a reused one.
        SetLessonBox(new Messagebox(DIALOG_KIND_MESSAGEBOX));
        return GetLessonBox();
    }
    GameDisplay* const display = GetGameDisplay();
    // Unregistered so the caller's RegisterWindow adds it once.
    if (display != nullptr && display->IsWindowRegistered(box))
        display->UnregisterWindow(box);
    return box;
}

void CloseLessonBox()
{
    // When no box is showing, nothing happens and voices keep playing.
    if (!IsLessonBoxShowing())
        return;
    GetGameDisplay()->UnregisterWindow(GetLessonBox());
    DeleteLessonBox();
    StopVoices();
}

Messagebox* GetShownLessonBox(int kind)
{
    if (!IsLessonBoxShowing())
        return nullptr;
    Messagebox* const box = GetLessonBox();
    return box->GetKindNumber() == kind ? box : nullptr;
}

int TakeLessonBoxAnswer(int kind)
{
    const Messagebox* const box = GetShownLessonBox(kind);
    // An unanswered box stays up; an answered one is closed, which also stops voices.
    if (box == nullptr || box->GetAnswer() < 0)
        return -1;
    const int answer = box->GetAnswer();
    CloseLessonBox();
    return answer;
}

bool IsSpellPaymentUnderWay()
{
    return s_bSpellPayment;
}

void SetSpellPaymentUnderWay(bool underWay)
{
    s_bSpellPayment = underWay;
}

void PositionLessonBox(WordBalloon* balloon)
{
    const GameDisplay* const display = GetGameDisplay();
    if (balloon == nullptr || display == nullptr)
        return;
    // A balloon with a positive pointer side hangs from the opponent panel's lower right corner,
    // shifted by the anchor offsets.
    if (balloon->GetPointerSide() > 0) {
        const RasterRect& anchor = display->GetZoneRectByIndex(OPPONENT_PANEL_ZONE);
        balloon->MoveTo(anchor.right + ANCHOR_OFFSET_X, anchor.bottom + ANCHOR_OFFSET_Y, true);
        return;
    }
    const RasterRect& panel = display->GetZoneRectByIndex(SIDE_PANEL_ZONE);
    const int baseLine = panel.top;
    // The balloon's bottom edge sits at the panel's middle: for a panel from 100 to 500, halfPanel
    // is 200 and the bottom lands at 300.
    const int halfPanel = (panel.bottom - panel.top) / 2;
    // The side panel stands at the screen's left edge in this layout: where the balloon would leave the screen
    // it stands beside the panel's other edge.
    int left = panel.left - balloon->GetWidth();
    if (left < 0)
        left = panel.right;
    balloon->MoveTo(left, baseLine + halfPanel - balloon->GetHeight(), true);
}

std::uint32_t GetAdviceDelay()
{
    return s_AdviceDelay;
}

void SetAdviceDelay(std::uint32_t delay)
{
    s_AdviceDelay = delay;
}

std::uint32_t GetAdviceDelayForLanguage(int languageId)
{
    // Unlisted language ids fall back to 6000.
    switch (languageId) {
    case 2:
    case 3:
    case 10:
    case 11:
        return 6500;
    case 9:
        return 7000;
    default:
        return 6000;
    }
}

bool IsProtectedAdviceWindow(const Messagebox* window)
{
    // Only the CPU turn balloon can be protected.
    if (window == nullptr || window != GetCpuTurnBalloon())
        return false;
    const int kind = window->GetKindNumber();
    // The basic game protects kinds 56 to 57 and mode 2 protects kinds 56 to 59. In any other mode
    // lastKind is -1, so no kind qualifies.
    const int lastKind = s_GameMode == 1 ? 57 : s_GameMode == 2 ? 59 : -1;
    if (kind < 56 || kind > lastKind)
        return false;
    // The balloon is protected while any dialog is shown or queued, or while the lesson box shows.
    return IsPriorityDialogShown() || IsNormalDialogShown() || HasPriorityDialogQueued() || HasNormalDialogQueued() ||
           IsLessonBoxShowing();
}
