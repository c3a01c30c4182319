// Paths that data files name (a layout's skin, a skin's images, a script's files): they are read from inside the
// install's data folder only.
#pragma once

#include <string_view>

// True when the path has no ".." component, so that joined to a data folder it stays inside it. Otherwise the log
// names the data file that asked for it (namedBy, empty when unknown) and the path, once per pair, and false.
bool IsInsideDataFolder(std::u16string_view path, std::u16string_view namedBy);
