// The shared libraries in the process. Used only inside platform/, and by tests that check what stays loaded.
#pragma once

#include <string>
#include <vector>

namespace plat {

// The file names of the shared libraries loaded now (the program itself, which has none, left out).
std::vector<std::string> LoadedLibraries();
// Marks every library loaded now to stay until the process exits. SDL unloads the libraries it opened itself
// (a graphics driver, an audio back end) when it closes the window or quits; what they kept to the end is then
// reported by the sanitizer build's leak check as leaked from no known library, which its suppressions, naming
// libraries, cannot match. The SDL2 backend calls it before each of those.
void KeepLoadedLibraries();

} // namespace plat
