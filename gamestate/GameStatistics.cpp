#include "gamestate/GameStatistics.h"

int s_GamesCompleted = 0;
int s_GamesWon = 0;
