#include "cards/WindowsApart.h"

#include "cards/BoxPlacement.h"
#include "cards/CardActor.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/Intro.h"
#include "gui/Messagebox.h"
#include "gui/OldDialog.h"
#include "gui/WordBalloon.h"
#include "rules/BoardQueries.h"
#include "rules/PlayerState.h"
#include "rules/TableSelection.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace {

// The physical table's mats (libraries, graveyards, life tracks) and its side panel, which shows the card pointed
// at and the turn's steps: a box keeps off the mats where it can and stays right of the panel.
constexpr int OPPONENT_MAT_ZONE = 0;
constexpr int PLAYER_MAT_ZONE = 1;
constexpr int SIDE_PANEL_ZONE = 14;

struct ShownWindow {
    GUI_Window* window;
    std::u16string words;
    // It stays where it is, and the others stand clear of it.
    bool fixed;
};

// The windows in the order they came, oldest first, with the words each showed then.
std::vector<std::pair<const GUI_Window*, std::u16string>> s_Order;

// The places each window sends the learner to, with the words it showed when it was sent there: new words send it
// elsewhere, or nowhere.
struct SentTo {
    const GUI_Window* window;
    std::u16string words;
    LearnerPlaces places;
};
std::vector<SentTo> s_SentTo;

RasterRect RectOf(const GUI_Window& window)
{
    return RasterRect{window.GetLeft(), window.GetTop(), window.GetRight(), window.GetBottom()};
}

bool IsFixed(const GUI_Window& window, const MessageRecord* record)
{
    if (record != nullptr)
        return record->hasPosition || static_cast<const OldDialog&>(window).IsDraggingTitle();
    if (const WordBalloon* const balloon = dynamic_cast<const WordBalloon*>(&window))
        return balloon->GetPointerSide() > 0;
    const Dialog* const dialog = dynamic_cast<const Dialog*>(&window);
    return dialog != nullptr && dialog->WasMovedByLearner();
}

// Every window on the table: the game windows in their order, then the display's message windows of this frame
// (and those of the last frame not asked for again yet).
std::vector<ShownWindow> ShownWindows()
{
    std::vector<ShownWindow> shown;
    GameDisplay* const display = GetGameDisplay();
    if (display == nullptr)
        return shown;
    for (GUI_Window* const window : display->GetGameWindows()) {
        if (!display->IsWindowRegistered(window) || window->IsHidden() || window->GetRight() <= window->GetLeft())
            continue;
        const Messagebox* const box = WindowCast<Messagebox>(window);
        shown.push_back({window, box != nullptr ? box->GetText() : std::u16string(), IsFixed(*window, nullptr)});
    }
    const auto addMessage = [&shown](OldDialog* dialog, const MessageRecord* record) {
        if (dialog == nullptr || dialog->IsHidden() ||
            std::any_of(shown.begin(), shown.end(), [dialog](const ShownWindow& s) { return s.window == dialog; }))
            return;
        shown.push_back({dialog, dialog->GetText(), IsFixed(*dialog, record)});
    };
    for (const auto& [key, record] : display->m_MessageRecords)
        addMessage(display->GetMessageDialog(key), &record);
    for (OldDialog* const dialog : display->m_RegisteredMessageDialogs)
        addMessage(dialog, nullptr);
    return shown;
}

// The window's place in the order: fixed windows first, then those shown with the same words as when they came, then
// the windows coming now in the order they are listed.
long Rank(const std::vector<ShownWindow>& shown, std::size_t index)
{
    const ShownWindow& s = shown[index];
    if (s.fixed)
        return -1;
    const auto found = std::find_if(s_Order.begin(), s_Order.end(),
                                    [&s](const auto& entry) { return entry.first == s.window && entry.second == s.words; });
    if (found != s_Order.end())
        return found - s_Order.begin();
    return static_cast<long>(s_Order.size() + index);
}

// The cards whose names the words hold and whose faces the learner sees (on the table or the stack, or in the
// learner's hand).
std::vector<const CardActor*> CardsNamedIn(std::u16string_view words)
{
    std::vector<const CardActor*> named;
    for (const CardActor* const card : GetCardActors()) {
        const char16_t* const name = card->GetNameField();
        if (name == nullptr || *name == 0 || card->IsInLibrary())
            continue;
        const bool seen = card->IsHeld() ? card->GetOwner() == PLAYER_HUMAN
                                         : card->IsOnStack() || card->GetTapState() != TAP_OFF_TABLE ||
                                               card->IsExitMoveBackward();
        if (seen && words.find(name) != std::u16string_view::npos)
            named.push_back(card);
    }
    return named;
}

std::u16string WordsOf(const GUI_Window& window)
{
    if (const Messagebox* const box = dynamic_cast<const Messagebox*>(&window))
        return box->GetText();
    if (const OldDialog* const dialog = dynamic_cast<const OldDialog*>(&window))
        return dialog->GetText();
    return {};
}

std::vector<RasterRect> PlacesSentTo(const GUI_Window& window)
{
    const std::u16string words = WordsOf(window);
    const auto sent = std::find_if(s_SentTo.begin(), s_SentTo.end(), [&](const SentTo& s) {
        return s.window == &window && s.words == words;
    });
    return sent != s_SentTo.end() ? sent->places() : std::vector<RasterRect>();
}

bool StandClearOf(GUI_Window& window, const std::vector<const CardActor*>& cards, std::vector<RasterRect> named)
{
    const GameDisplay* const display = GetGameDisplay();
    const Dialog* const dialog = dynamic_cast<const Dialog*>(&window);
    if (display == nullptr || (dialog != nullptr && dialog->WasMovedByLearner()))
        return false;
    std::vector<RasterRect> others;
    CollectShownCardRects(
        [&cards](const CardActor& card) { return std::find(cards.begin(), cards.end(), &card) != cards.end(); },
        named, others);
    RasterRect bounds{0, 0, s_ClientWidth, s_ClientHeight};
    if (IsPhysicalLesson()) {
        for (const int zone : {OPPONENT_MAT_ZONE, PLAYER_MAT_ZONE})
            others.push_back(display->GetZoneRectByIndex(zone));
        bounds.left = display->GetZoneRectByIndex(SIDE_PANEL_ZONE).right;
    }
    return MoveBoxClear(window, named, others, bounds, WindowsShownBefore(window));
}

bool IsTableAway(const GameDisplay& display)
{
    return !display.m_TableLaidOut || display.m_bQuitPromptOpen || GetQuitWarningBox() != nullptr ||
           GetTableSelection().settingsMenuOpen;
}

} // namespace

std::vector<RasterRect> WindowsShownBefore(const GUI_Window& window)
{
    const std::vector<ShownWindow> shown = ShownWindows();
    const auto self = std::find_if(shown.begin(), shown.end(), [&window](const ShownWindow& s) { return s.window == &window; });
    const long rank = self != shown.end() ? Rank(shown, static_cast<std::size_t>(self - shown.begin()))
                                          : static_cast<long>(s_Order.size() + shown.size());
    std::vector<RasterRect> before;
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (shown[i].window != &window && (shown[i].fixed || Rank(shown, i) < rank))
            before.push_back(RectOf(*shown[i].window));
    return before;
}

bool StandClear(GUI_Window& window, const std::vector<const CardActor*>& cards, const LearnerPlaces& places)
{
    std::erase_if(s_SentTo, [&window](const SentTo& s) { return s.window == &window; });
    if (places)
        s_SentTo.push_back({&window, WordsOf(window), places});
    return StandClearOf(window, cards, places ? places() : std::vector<RasterRect>());
}

void KeepWindowsApart()
{
    GameDisplay* const display = GetGameDisplay();
    if (display == nullptr || IsTableAway(*display))
        return;
    const std::vector<ShownWindow> shown = ShownWindows();
    std::erase_if(s_Order, [&shown](const auto& entry) {
        return std::none_of(shown.begin(), shown.end(), [&entry](const ShownWindow& s) {
            return s.window == entry.first && s.words == entry.second;
        });
    });
    std::erase_if(s_SentTo, [&shown](const SentTo& sent) {
        return std::none_of(shown.begin(), shown.end(), [&sent](const ShownWindow& s) { return s.window == sent.window; }) ||
               WordsOf(*sent.window) != sent.words;
    });
    for (const ShownWindow& s : shown)
        if (!s.fixed && std::none_of(s_Order.begin(), s_Order.end(), [&s](const auto& entry) { return entry.first == s.window; }))
            s_Order.emplace_back(s.window, s.words);
    // A box names cards once the lesson's table is the learner's: the intro's boxes show cards on purpose.
    const bool namesCards = IsPhysicalLesson() && IsIntroFinished();
    for (const auto& entry : std::vector(s_Order)) {
        const auto s = std::find_if(shown.begin(), shown.end(), [&entry](const ShownWindow& w) { return w.window == entry.first; });
        if (s == shown.end() || s->fixed)
            continue;
        const bool box = dynamic_cast<const Messagebox*>(s->window) != nullptr &&
                         dynamic_cast<const WordBalloon*>(s->window) == nullptr;
        StandClearOf(*s->window, namesCards && box ? CardsNamedIn(s->words) : std::vector<const CardActor*>(),
                     PlacesSentTo(*s->window));
        // A message window's title strip, by which the learner drags it, follows it.
        if (OldDialog* const dialog = dynamic_cast<OldDialog*>(s->window))
            dialog->SetSize(dialog->GetWidth(), dialog->GetHeight(), true, dialog->GetLeft(), dialog->GetTop());
    }
}
