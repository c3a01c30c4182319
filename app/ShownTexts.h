// Every text the program can show, as the data compiler's key list (tools/StringKeys.txt) names it: a string table
// is read against the list as it loads, and the texts it lacks are named once with its file, before any box would
// show them blank.
#pragma once

void CheckShownTexts();
