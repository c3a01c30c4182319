// The two statistics of finished games, mirrored from the settings: the end of a game writes the stored value
// plus one and keeps it here, and the settings saved at exit write these back.
#pragma once

extern int s_GamesCompleted;
extern int s_GamesWon;
