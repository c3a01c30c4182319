// Data files that a screen or a scene asked for and cannot use: missing, unreadable, or read but not decoded (an
// image or a sound of another format, cut short, too large, garbage).
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Names the file and what it should have been in the log, once per file for the program's run: a scene that
// asks for the same broken image every frame says so once, and a hole in the table has a word why.
void ReportUndecodableFile(std::u16string_view path, std::string_view kind);
// Names a picture that is missing or cannot be read, once per file as above: "Tessel: <file>: <what>".
void ReportMissingPicture(std::u16string_view path);

// What was found wrong with a file named above, in words for a box: the file as the install folder names it and
// what is wrong with it, in words that follow its name.
struct UnusableFile {
    std::u16string file;
    std::string what;
};
std::optional<UnusableFile> FindUnusableFile(std::u16string_view path);
// A new run of the program names them afresh.
void ForgetUnusableFiles();
