/*
 * Tears a running game down and readies the table for the requested mode: rendering, rules, sound,
 * actors, windows and table props stop or go, the mode words move, and player, HUD and rules state
 * start over.
 */
#include "cards/TableReset.h"

#include "cards/CardPicking.h"
#include "cards/LifeToken.h"
#include "cards/PhysQuitButton.h"
#include "cards/PlayerHud.h"
#include "engine/raster/Raster.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "engine/sound/VoiceQueue.h"
#include "engine/sound/Wave.h"
#include "gamestate/GameBlock.h"
#include "gamestate/SettingsMenu.h"
#include "gamestate/TableLessonCalls.h"
#include "rules/Decks.h"
#include "rules/GameGlobals.h"
#include "rules/PlayerState.h"
#include "rules/RulesStateWord.h"
#include "rules/SpellStack.h"

namespace {

// The game mode that was current when ResetTable last ran; 0 before any reset.
int s_PreviousGameMode = 0;

} // namespace

int GetPreviousGameMode()
{
    return s_PreviousGameMode;
}

void ResetTable(int mode)
{
    if (Raster* const raster = GetRaster())
        raster->SetActive(false);
    GameBlock& block = GetGameBlock();
    // Menu words go to -1 only for a mode of zero or less when the human has no forced first card.
    if (mode <= 0 && GetForcedFirstCard(PLAYER_HUMAN) == 0)
        block.menuWords.fill(-1);
    ResetSettingsMenu();
    GetSpellStack().EndResolution();
    StopAllEffects();
    StopVoiceQueue();
    DestroyAllActors();
    // The close-up's copy outlives the actors: it would show the last game's card in the next.
    ClearPreviewCopy();
    if (GameDisplay* const display = GetGameDisplay())
        display->ClearWindows();
    DestroyLifeTokens();
    DestroyPhysQuitButton();
    s_RequestedGameMode = mode;
    // This must read s_GameMode before the next line sets it to -1, or the previous mode would
    // always read -1.
    s_PreviousGameMode = s_GameMode;
    s_GameMode = -1;
    block.flowWords.fill(0);
    s_FramesPerSecond = s_MaxFramesPerSecond;
    block.resetWord = 0;
    InitSound();
    // The level script spawns the scene's actors; the reset spawns none.
    ResetPlayerStates();
    ResetHudLifeAnimations();
    SetRulesStateWord(0);
    // The lesson hook is optional; a null one is skipped.
    if (g_TableLessonCalls.ResetTableScene != nullptr)
        g_TableLessonCalls.ResetTableScene();
}
