// The two statistics of finished games, mirrored from the settings: the end of a game writes the stored value
// plus one and keeps it here, and the settings saved at exit write these back.
#pragma once

#include <string_view>

extern int s_GamesCompleted;
extern int s_GamesWon;

// A count as the settings store holds it, bounded to what an int counts: a hand-edited count past the largest
// int reads as the largest int.
int ReadGameCount(std::u16string_view name);
// The count after one more game; at the largest int it stays there.
int CountOneMoreGame(int count);
