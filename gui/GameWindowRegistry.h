// The game windows that are shown: what the display's registry asks of the game, and the quit prompt's flags.
#pragma once

class GUI_Window;

// What the window registry asks of the intro and the table; app/ fills it at start-up, and an entry left null
// answers false or does nothing.
struct GameWindowActions {
    bool (*IsIntroFinished)() = nullptr;
    bool (*IsGraveyardDialogOpen)(int player) = nullptr;
    void (*CloseGraveyardDialog)(int player) = nullptr;
    // Each window on the table stands clear of those shown before it.
    void (*KeepWindowsApart)() = nullptr;
};
void SetGameWindowActions(const GameWindowActions& actions);
// Once a frame, after the frame's windows are sized and before they are drawn.
void KeepShownWindowsApart();

// The quit warning is on screen; the player answered it with Yes.
bool IsQuitPromptOpen();
bool IsQuitConfirmed();
