// A data file found unusable while the program runs is told to the learner in a box with one OK, and the OK
// leaves what cannot be shown: a game whose scene, or a menu screen whose layout, is damaged goes back to the main
// menu; a damaged main menu ends the program (exit code 1), since nothing is left to show; a file the screen can
// do without (an overlay's layout, a skin outside the games) lets the learner go on where they are.
#pragma once

// Shows the box for the first data fault kept since the last call and acts on its OK; false when none was kept.
bool AnswerDataFault();
