#include "platform/LoadedLibraries.h"

#include <dlfcn.h>
#include <link.h>

namespace plat {

std::vector<std::string> LoadedLibraries()
{
    std::vector<std::string> names;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    return names;
}

void KeepLoadedLibraries()
{
    // Opening a loaded library again with RTLD_NODELETE marks it to stay; the handle is never closed. A name
    // the loader no longer finds (the library went meanwhile) just gives no handle.
    for (const std::string& name : LoadedLibraries())
        ::dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace plat
