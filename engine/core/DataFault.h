// Data files found unusable while the program runs (a menu layout, a skin, a level script): each is named on stderr
// at once and kept until the frame loop says so in a box the learner answers, so that a screen which cannot be
// shown never stays a black window without a word.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct DataFault {
    std::u16string path;  // as the install folder names it
    std::string what;     // what is wrong with it, in words that follow the file's name
};

// Logs "Tessel: <path>: <what>" and keeps the fault for the frame loop; nothing when the same fault waits already.
void ReportDataFault(std::u16string_view path, std::string_view what);
// A picture the screen cannot work without did not load: the box names it with what its loader found (the loader
// named it on stderr already).
void ReportNeededPicture(std::u16string_view path);
// The first fault kept since the last take; the ones after it are dropped (stderr has named them all).
std::optional<DataFault> TakeDataFault();
void ClearDataFaults();
