// Paths that data files name (a layout's skin, a skin's images, a script's files, a card's pictures): they are read
// and written inside the install only.
#pragma once

#include <string>
#include <string_view>

// True when the path is relative and has no ".." component, so that joined to a folder of the install it stays
// inside it. Otherwise the log names the data file that named it (namedBy, empty when unknown) and the path, once
// per pair, and false: an absolute path (a leading '\' or '/', or a drive) leads out as a climb does.
bool IsInsideDataFolder(std::u16string_view path, std::u16string_view namedBy);
// The path joined to the folder of the install it is named from (empty: the install folder itself, where the
// program runs); empty when the path is empty or leads out (as IsInsideDataFolder says, naming namedBy).
std::u16string JoinDataPath(std::u16string_view folder, std::u16string_view path, std::u16string_view namedBy);
