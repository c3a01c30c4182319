#include "lessons/PlayerBehaviours.h"

#include "engine/scene/Actor.h"
#include "gui/GameWindowRegistry.h"
#include "lessons/CpuOnlineTurn.h"
#include "lessons/CpuPhysicalTurn.h"
#include "lessons/HumanOnlineTurn.h"
#include "lessons/HumanPhysicalTurn.h"

namespace {

// While the quit warning asks, the game stands where it is: No goes on from there. A confirmed quit is the
// drivers' own to handle.
bool QuitWarningHolds()
{
    return IsQuitPromptOpen() && !IsQuitConfirmed();
}

} // namespace

void PlayerBehaviour(Actor* actor)
{
    if (QuitWarningHolds())
        return;
    if (IsOnlineLesson())
        HumanOnlineTurn(actor);
    else
        HumanPhysicalTurn(actor);
}

void CpuPlayerBehaviour(Actor* actor)
{
    if (QuitWarningHolds())
        return;
    if (IsOnlineLesson())
        CpuOnlineTurn(actor);
    else
        CpuPhysicalTurn(actor);
}
