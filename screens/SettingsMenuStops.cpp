/*
 * Fills the default phase-stop grids for a game mode and says which stops the learner may not
 * change. SetStops only sets cells to 1, so SetDefaultPhaseStops zeroes each grid first; the
 * in-use grid is reset only when the caller asks.
 */
#include "screens/SettingsMenuStops.h"

#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "gamestate/PhaseStops.h"

#include <initializer_list>

namespace {

constexpr int LEARNER = 0;
constexpr int OPPONENT = 1;

// Mode 3 gives the learner five stops (the three base ones, declare attackers and combat damage)
// and the opponent four. Modes 1 and 2 add combat damage for both players, mode 2 also the
// opponent's beginning of combat. Any other mode keeps only three learner and two opponent stops.
void SetStops(PhaseStopGrid& grid, int mode)
{
    const bool basicOnline = mode == 3;
    const bool physical = mode == 1 || mode == 2;
    auto set = [&grid](int player, int step) {
        grid[static_cast<std::size_t>(player)][static_cast<std::size_t>(step)] = 1;
    };
    for (const int step : {STOP_MAIN_BEFORE_COMBAT, STOP_DECLARE_BLOCKERS, STOP_MAIN_AFTER_COMBAT})
        set(LEARNER, step);
    if (basicOnline)
        set(LEARNER, STOP_DECLARE_ATTACKERS);
    if (basicOnline || physical)
        set(LEARNER, STOP_COMBAT_DAMAGE);
    for (const int step : {STOP_DECLARE_BLOCKERS, STOP_END_OF_TURN})
        set(OPPONENT, step);
    if (mode == 2)
        set(OPPONENT, STOP_BEGIN_COMBAT);
    if (basicOnline)
        set(OPPONENT, STOP_DECLARE_ATTACKERS);
    if (basicOnline || physical)
        set(OPPONENT, STOP_COMBAT_DAMAGE);
}

} // namespace

void SetDefaultPhaseStops(int mode, bool alsoInUse)
{
    PhaseStopTable& stops = GetPhaseStops();
    stops.edited = PhaseStopGrid{};
    SetStops(stops.edited, mode);
    if (alsoInUse) {
        stops.inUse = PhaseStopGrid{};
        SetStops(stops.inUse, mode);
    }
}

// Locked: untap, upkeep and draw, both main phases and the end of combat of either turn, the learner's own
// beginning of combat, and in the basic game the blocks.
bool IsPhaseStopLocked(int player, int step)
{
    // In a physical lesson every stop is locked, whatever the player or step.
    if (IsPhysicalLesson())
        return true;
    switch (step) {
    case STOP_UNTAP:
    case STOP_UPKEEP:
    case STOP_DRAW:
    case STOP_MAIN_BEFORE_COMBAT:
    case STOP_END_OF_COMBAT:
    case STOP_MAIN_AFTER_COMBAT:
        return true;
    case STOP_BEGIN_COMBAT:
        return player == LEARNER;
    case STOP_DECLARE_BLOCKERS:
        return s_GameMode == 3;
    default:
        return false;
    }
}
