// Whether anything stands at a path, for a writer that must not replace what it did not make.
#pragma once

#include <string_view>

namespace plat {

// True when anything stands at the path (a file of any kind, a folder, a link even when it leads nowhere).
bool PathExists(std::u16string_view path);

} // namespace plat
