/*
 * Plays the lesson intros as a person would, by mouse alone. Step lets a gesture already queued in
 * m_Mouse go on; only when it has nothing left does ChooseGesture look at the current intro, try
 * PhysicalGesture and then OnlineGesture, and start the gesture it picks in that same frame.
 * PhysicalGesture answers by the physical intro's step number: its shown box or balloon first,
 * then the library, mat, die, drags and redraw each step asks for. OnlineGesture clicks the tour's
 * highlighted region. Each gesture is recorded under the step it answered, and drags are also
 * counted.
 */
#include "tests/app/IntroLearner.h"

#include "tests/app/AppFixture.h"

#include "cards/CardActor.h"
#include "cards/LifeToken.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/Intro.h"
#include "gui/GUI_Manager.h"
#include "gui/GUI_TextButton.h"
#include "gui/Messagebox.h"
#include "gui/TextButton.h"
#include "gui/WordBalloon.h"
#include "rules/BoardQueries.h"
#include "rules/PlayerState.h"
#include "screens/OnlineIntro.h"
#include "screens/PhysicalIntro.h"

#include <algorithm>

namespace test {

namespace {

// Frames a new step's text is read before the learner acts on it.
constexpr int READING_FRAMES = 15;
// Frames the mouse rests on a link it points at.
constexpr int POINT_FRAMES = 10;
// The life track cell, as passed to GetLifeTrackCell, that step 21 drags the learner's token onto.
constexpr int LIFE_START = 20;

GameDisplay& Display()
{
    return *GetGameDisplay();
}

bool IsShown(const GUI_Window* window)
{
    // A null window, one not registered with the display, or a hidden one counts as not shown.
    return window != nullptr && Display().IsWindowRegistered(window) && !window->IsHidden();
}

int CentreX(const RasterRect& rect)
{
    return (rect.left + rect.right) / 2;
}

int CentreY(const RasterRect& rect)
{
    return (rect.top + rect.bottom) / 2;
}

// A point of the rectangle that no window covers, nearest its middle; false when every point is covered.
bool FreePoint(const RasterRect& rect, int& x, int& y)
{
    const int midX = CentreX(rect);
    const int midY = CentreY(rect);
    // Rings grow by 3 pixels up to the larger side. Each ring tries the middle and the points at 0
    // and ±ring on each axis, so only squares around the middle are sampled, not every pixel. For
    // {0,0,40,20} the search tries (20,10) first, then (17,10), (23,10), (20,7) and so on.
    for (int ring = 0; ring < std::max(rect.Width(), rect.Height()); ring += 3) {
        for (const int dy : {0, -ring, ring}) {
            for (const int dx : {0, -ring, ring}) {
                x = midX + dx;
                y = midY + dy;
                // A point must lie strictly inside, off the outer row and column on every side.
                if (x > rect.left && x < rect.right - 1 && y > rect.top && y < rect.bottom - 1 &&
                    GetGUIManager()->GetWindowAt(x, y) == nullptr)
                    return true;
            }
        }
    }
    return false;
}

// The library card's rectangle: the size of the pile at the card's place.
RasterRect LibraryCardRect(const CardActor* card)
{
    RasterRect pile;
    Display().GetPlayerLibraryRect(pile, false);
    // The card's position is taken as the top-left corner; the width and height come from the
    // learner's library pile.
    const int x = static_cast<int>(card->m_Position.x);
    const int y = static_cast<int>(card->m_Position.y);
    return RasterRect{x, y, x + pile.Width(), y + pile.Height()};
}

CardActor* FirstHandCard()
{
    // Returns the first such card in GetCardActors order, skipping any that is leaving.
    for (CardActor* const card : GetCardActors())
        if (card->GetOwner() == PLAYER_HUMAN && card->IsHeld() && !card->IsInLibrary() && card->IsNotLeaving())
            return card;
    return nullptr;
}

bool HasDeckMarkedCard()
{
    // Steps 35 and 58 keep clicking the pile only while a learner's card in the library still
    // carries a deck marker.
    for (const CardActor* const card : GetCardActors())
        if (card->GetOwner() == PLAYER_HUMAN && card->m_DeckCardMarker != 0 && card->IsInLibrary())
            return true;
    return false;
}

} // namespace

void IntroLearner::Drag(int fromX, int fromY, int toX, int toY)
{
    m_Mouse.Drag(fromX, fromY, toX, toY);
    ++m_Drags;
}

bool IntroLearner::PhysicalGesture()
{
    // A null here, as in the online tour, lets ChooseGesture fall through to OnlineGesture.
    auto* const intro = dynamic_cast<Intro_Physical*>(s_pCurrentIntro);
    if (intro == nullptr)
        return false;
    const int step = intro->m_Step;
    // The text is read first, and where the opponent's hand shows the way it is watched until it has pressed.
    if (step != m_LastStep) {
        m_LastStep = step;
        m_Reading = READING_FRAMES;
    }
    if (m_Reading > 0) {
        --m_Reading;
        return false;
    }
    // At the steps the opponent's pointer demonstrates, the learner waits while the pointer's
    // phase modulo 4 is 1.
    if ((step == 9 || step == 12 || step == 15 || step == 18 || step == 28) && intro->m_Pointer.phase % 4 == 1)
        return false;
    // The hand explanation: each link is pointed at for a moment, as the text invites, before OK.
    if (step == 40 && m_LinksPointed < 3 && IsShown(intro->m_pBox)) {
        // Links are tagged 8, 9 and 10, and one is pointed at per gesture. After the third, the
        // box's button is clicked, so step 40 records four gestures.
        if (const GUI_TextButton* const link = intro->m_pBox->FindExtraWindowByTag(8 + m_LinksPointed)) {
            const int x = (link->GetLeft() + link->GetRight()) / 2;
            const int y = (link->GetTop() + link->GetBottom()) / 2;
            m_Mouse.Point(x, y, POINT_FRAMES);
            ++m_LinksPointed;
            return true;
        }
    }
    // A box or balloon with buttons: the choice at the mulligan, else its first button.
    for (const Messagebox* const box : {static_cast<const Messagebox*>(intro->m_pBox),
                                        static_cast<const Messagebox*>(intro->m_pBalloon)}) {
        if (!IsShown(box) || box->GetButtonCount() == 0)
            continue;
        int index = 0;
        // At the mulligan steps, button 0 is chosen while mulligans remain and button 1
        // afterwards. With IntroLearner(1), the first choice is 0 and every later one is 1.
        if ((step == 56 || step == 60 || step == 62) && box->GetButtonCount() > 1) {
            index = m_MulligansLeft > 0 ? 0 : 1;
            if (index == 0)
                --m_MulligansLeft;
        }
        const TextButton* const button = box->GetButton(index);
        Click((button->GetLeft() + button->GetRight()) / 2, (button->GetTop() + button->GetBottom()) / 2);
        return true;
    }
    RasterRect pile;
    int x = 0;
    int y = 0;
    // A case that returns false leaves its target unready; it is tried again on the next call.
    switch (step) {
    case 9:
    case 12: {
        // Step 9 clicks the learner's library card and step 12 clicks the CPU's.
        const CardActor* const card = step == 9 ? intro->m_pHumanLibraryCard : intro->m_pCpuLibraryCard;
        if (card == nullptr || !FreePoint(LibraryCardRect(card), x, y))
            return false;
        Click(x, y);
        return true;
    }
    case 15:
        Display().GetPlayAreaRect(pile);
        if (!FreePoint(pile, x, y))
            return false;
        Click(x, y);
        return true;
    case 28: {
        const IntroDie& die = intro->m_Dice[PLAYER_HUMAN];
        if (!FreePoint(RasterRect{die.x, die.y, die.x + DIE_SIZE, die.y + DIE_SIZE}, x, y))
            return false;
        Click(x, y);
        return true;
    }
    case 18: {
        const CardActor* const card = intro->m_pHumanLibraryCard;
        if (card == nullptr)
            return false;
        const RasterRect rect = LibraryCardRect(card);
        Display().GetPlayerLibraryRect(pile, false);
        Drag(CentreX(rect), CentreY(rect), CentreX(pile), CentreY(pile));
        return true;
    }
    case 21: {
        const LifeToken* const token = GetLifeToken(PLAYER_HUMAN);
        // It waits while the token has no actor or is already being dragged.
        if (token == nullptr || token->actor == nullptr || token->dragState != 0)
            return false;
        const RasterRect cell = GetLifeTrackCell(PLAYER_HUMAN, LIFE_START);
        Drag(CentreX(token->rect), CentreY(token->rect), CentreX(cell), CentreY(cell));
        return true;
    }
    case 35:
    case 58: {
        Display().GetPlayerLibraryRect(pile, true);
        // Step 58 follows the redraw state: at 1 a hand card is dragged onto the pile, at 4 the
        // pile is clicked, and at 5 one click is made per card drawn. Any other state waits. One
        // mulligan thus gives 1 + 1 + 6 = 8 gestures.
        if (step == 58 && intro->m_RedrawState == 1) {
            // The hand is given back by dragging one of its cards onto the library.
            const CardActor* const card = FirstHandCard();
            if (card == nullptr)
                return false;
            RasterRect rect;
            Display().GetCardRect(card, rect, true);
            Drag(CentreX(rect), CentreY(rect), CentreX(pile), CentreY(pile));
            return true;
        }
        if (step == 58 && intro->m_RedrawState == 4) {
            if (!FreePoint(pile, x, y))
                return false;
            Click(x, y);
            return true;
        }
        if (step == 58 && intro->m_RedrawState != 5)
            return false;
        // The box says to click the library until seven cards are held: one click a card.
        if (!HasDeckMarkedCard() || !FreePoint(pile, x, y))
            return false;
        Click(x, y);
        return true;
    }
    default:
        return false;
    }
}

bool IntroLearner::OnlineGesture()
{
    const auto* const intro = dynamic_cast<const Intro_Online*>(s_pCurrentIntro);
    // Only the tour's even steps from 2 to 20 wait for a click, which makes ten regions.
    if (intro == nullptr || intro->GetStep() % 2 != 0 || intro->GetStep() < 2 || intro->GetStep() > 20)
        return false;
    int x = 0;
    int y = 0;
    if (!FreePoint(intro->GetHighlight(), x, y))
        return false;
    Click(x, y);
    return true;
}

bool IntroLearner::ChooseGesture()
{
    // The step is read before the gesture, so the gesture is recorded under the step it answers.
    // Without an intro the step stays -1 and nothing is tried.
    int step = -1;
    if (const auto* const physical = dynamic_cast<const Intro_Physical*>(s_pCurrentIntro))
        step = physical->m_Step;
    else if (const auto* const online = dynamic_cast<const Intro_Online*>(s_pCurrentIntro))
        step = online->GetStep();
    if (step < 0 || (!PhysicalGesture() && !OnlineGesture()))
        return false;
    m_Gestures.insert(step);
    return true;
}

void IntroLearner::Step()
{
    if (m_Mouse.Step())
        return;
    // The first event of the new gesture is queued at once, so no frame goes idle between choosing
    // it and acting.
    if (ChooseGesture())
        m_Mouse.Step();
}

} // namespace test
