// The game windows that are shown, front-most last, mirrored into the toolkit's registry.
#include "gui/GameWindowRegistry.h"

#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "gui/Dialog.h"
#include "gui/GUI_Manager.h"
#include "gui/GUI_Window.h"

#include <algorithm>

namespace {

// Filled by SetGameWindowActions; every entry starts null, and each caller checks its entry first,
// so an unset entry does nothing.
GameWindowActions s_Game;

void CloseGraveyardLists()
{
    if (s_Game.IsGraveyardDialogOpen == nullptr || s_Game.CloseGraveyardDialog == nullptr)
        return;
    // Players are indexed 0 and 1, and each of them whose graveyard dialog is open has it closed.
    for (int player = 0; player < 2; ++player) {
        if (s_Game.IsGraveyardDialogOpen(player))
            s_Game.CloseGraveyardDialog(player);
    }
}

} // namespace

void SetGameWindowActions(const GameWindowActions& actions)
{
    s_Game = actions;
}

void KeepShownWindowsApart()
{
    if (s_Game.KeepWindowsApart != nullptr)
        s_Game.KeepWindowsApart();
}

bool IsQuitPromptOpen()
{
    return GetGameDisplay()->m_bQuitPromptOpen;
}

bool IsQuitConfirmed()
{
    return GetGameDisplay()->m_bQuitConfirmed;
}

void GameDisplay::RegisterWindow(GUI_Window* window)
{
    // A null or already registered window is ignored, so the ordered list and the set each hold a
    // window once.
    if (window == nullptr || IsWindowRegistered(window))
        return;
    // Appended at the back: the list keeps the front-most window last, so a newly shown window is
    // in front.
    m_GameWindows.push_back(window);
    m_GameWindowSet.insert(window);
    if (Dialog* const dialog = WindowCast<Dialog>(window))
        dialog->RecalcLayout();
    GetGUIManager()->RegisterWindow(window, false);
    m_RelayoutRequested = true;
}

void GameDisplay::UnregisterWindow(GUI_Window* window)
{
    if (window == nullptr)
        return;
    // Only a place the learner chose is kept for the next boxes: a box the program moved aside (off a card, off the
    // lands) leaves the advice's place as it was.
    Dialog* const moved = WindowCast<Dialog>(window);
    // The place is kept only for a message box the learner moved, and only once the intro is
    // finished; clearing the flag keeps a later unregister from storing it again.
    if (window->GetKind() == DIALOG_KIND_MESSAGEBOX && moved != nullptr && moved->WasMovedByLearner() &&
        s_Game.IsIntroFinished != nullptr && s_Game.IsIntroFinished()) {
        m_LastLessonBoxX = window->GetLeft();
        m_LastLessonBoxY = window->GetTop();
        m_LastLessonBoxChosen = true;
        moved->SetMovedByLearner(false);
    }
    m_GameWindowSet.erase(window);
    const auto found = std::find(m_GameWindows.begin(), m_GameWindows.end(), window);
    // OnUnregistered runs only for a window that was in the list, but the toolkit is told to
    // unregister the window in either case.
    if (found != m_GameWindows.end()) {
        if (Dialog* const dialog = WindowCast<Dialog>(window))
            dialog->OnUnregistered();
        m_GameWindows.erase(found);
    }
    GetGUIManager()->UnregisterWindow(window);
    m_RelayoutRequested = true;
    // In the physical lesson, every unregister also closes any graveyard list that is open.
    if (IsPhysicalLesson())
        CloseGraveyardLists();
}

bool GameDisplay::IsWindowRegistered(const GUI_Window* window) const
{
    return m_GameWindowSet.count(window) != 0;
}

void GameDisplay::BringWindowToFront(GUI_Window* window)
{
    // A window inside a dialog (a card in a card list) brings its dialog forward.
    while (window != nullptr && !IsWindowRegistered(window))
        window = WindowCast<Dialog>(window->GetParent());
    if (window == nullptr)
        return;
    // The loop above stops only at a registered window, so the find lands on it; moving it to the
    // back makes it front-most.
    m_GameWindows.erase(std::find(m_GameWindows.begin(), m_GameWindows.end(), window));
    m_GameWindows.push_back(window);
    GUI_Manager* const manager = GetGUIManager();
    // Unregistered and registered again, so the toolkit's registry receives the window anew, just
    // as RegisterWindow hands it a new one.
    manager->UnregisterWindow(window);
    manager->RegisterWindow(window, false);
}

void GameDisplay::ClearWindows()
{
    // Only bookkeeping is dropped: no window is unregistered from the toolkit or deleted here, and
    // the learner's chosen place goes back to -1, -1 with nothing chosen.
    m_GameWindows.clear();
    m_GameWindowSet.clear();
    m_RegisteredMessageDialogs.clear();
    m_MessageRecords.clear();
    m_MessageDialogs.clear();
    m_LastLessonBoxX = -1;
    m_LastLessonBoxY = -1;
    m_LastLessonBoxChosen = false;
}
