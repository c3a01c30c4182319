#include "gamestate/GameStatistics.h"

#include "engine/core/RegistrySettings.h"

#include <climits>

int s_GamesCompleted = 0;
int s_GamesWon = 0;

int ReadGameCount(std::u16string_view name)
{
    // The store holds 32 unsigned bits; a value past the largest int reads back negative.
    const int stored = GetRegistrySettings()->GetInt(name);
    return stored < 0 ? INT_MAX : stored;
}

int CountOneMoreGame(int count)
{
    return count < INT_MAX ? count + 1 : INT_MAX;
}
