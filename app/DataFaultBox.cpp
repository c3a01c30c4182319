/*
 * Takes one kept data fault and answers it with a system box that names the file, the reason
 * wrapped to a set width, and what OK will do; then it acts on that answer. AnswerFor picks one of
 * three outcomes from the game mode and from whether the screen that could not be shown is the
 * current one. WhatOkDoes puts that outcome into words, and GoToMainMenu carries out the menu
 * outcome. The quit outcome posts a quit request with exit code 1.
 */
#include "app/DataFaultBox.h"

#include "app/Application.h"
#include "cards/TableReset.h"
#include "engine/core/DataFault.h"
#include "engine/core/LanguageManager.h"
#include "engine/core/QuitRequest.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "engine/sound/VoiceQueue.h"
#include "platform/Platform.h"
#include "screens/ScreenSwitch.h"

#include <string>

namespace {

constexpr int MAIN_SCREEN = 1;
// The exit code of a run that ended because its main menu could not be shown.
constexpr int NOTHING_TO_SHOW_EXIT_CODE = 1;

enum class FaultAnswer { GoOn, MainMenu, Quit };

FaultAnswer AnswerFor(const GameDisplay& display)
{
    // Inside a game (s_GameMode above 0), every fault leads back to the main menu, whichever
    // screen is current.
    if (s_GameMode > 0)
        return FaultAnswer::MainMenu;
    const int unshown = GetUnshownScreen();
    // The learner stays where they are if no screen failed to show, or if the one that failed is
    // not the current screen.
    if (unshown < 0 || unshown != display.GetScreen())
        return FaultAnswer::GoOn;
    return unshown == MAIN_SCREEN ? FaultAnswer::Quit : FaultAnswer::MainMenu;
}

const char* WhatOkDoes(FaultAnswer answer)
{
    switch (answer) {
    case FaultAnswer::MainMenu:
        return "This screen cannot be shown: OK goes back to the main menu.";
    case FaultAnswer::Quit:
        return "The main menu cannot be shown: OK ends the program.";
    case FaultAnswer::GoOn:
        break;
    }
    return "OK goes on without it.";
}

// The system's box does not wrap its lines: a long one would run past the screen's edges.
constexpr std::size_t BOX_LINE_LENGTH = 96;

// Breaks lines only at spaces, turning the space before a word into a newline. Out keeps the same
// length as the text read so far, so lineStart indexes both. Two 50-letter words: the second ends
// at 101, past 96, so the space at 50 becomes '\n'.
std::string WrappedForBox(const std::string& text)
{
    std::string out;
    std::size_t lineStart = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos)
            end = text.size();
        // The first word of a line never gets a break before it, so a word longer than 96
        // characters stands alone on its own line.
        if (end - lineStart > BOX_LINE_LENGTH && at > lineStart) {
            out.back() = '\n';
            lineStart = out.size();
        }
        out.append(text, at, end - at);
        if (end < text.size())
            out += ' ';
        at = end + 1;
    }
    return out;
}

void GoToMainMenu(GameDisplay& display)
{
    // The screen that cannot be shown says nothing either: its voice went out with the switch to it.
    StopVoiceQueue();
    // A game's table is reset and its scene tag cleared before leaving it; a menu screen needs
    // neither.
    if (s_GameMode > 0) {
        ResetTable(0);
        display.m_SceneTag = 0;
    }
    display.SetScreen(MAIN_SCREEN, false);
    // The return screen is set to the main menu as well as the current screen.
    display.SetReturnScreen(MAIN_SCREEN);
}

} // namespace

bool AnswerDataFault()
{
    const std::optional<DataFault> fault = TakeDataFault();
    if (!fault)
        return false;
    GameDisplay* const display = GetGameDisplay();
    const FaultAnswer answer = AnswerFor(*display);
    const std::string text = plat::ToUtf8(fault->path) + ":\n" + WrappedForBox(fault->what + ".") + "\n\n" +
                             WhatOkDoes(answer) + "\nYou may need to re-install the program.";
    plat::MessageBox(plat::FromUtf8(text), GetLanguageManager()->GetStartupMessage(MSG_APP_TITLE),
                     plat::MB_OK | plat::MB_ICONERROR);
    // Quit only posts the request, so the main loop ends at its next test. MainMenu switches the
    // screen at once; GoOn does nothing.
    if (answer == FaultAnswer::Quit)
        PostQuitMessage(NOTHING_TO_SHOW_EXIT_CODE);
    else if (answer == FaultAnswer::MainMenu)
        GoToMainMenu(*display);
    return true;
}
