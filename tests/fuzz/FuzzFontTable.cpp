// libFuzzer target over the reader of the font table (data\fonts\fonts.cfg): any bytes read as the table, as UTF-8
// or as UTF-16LE after a byte-order mark. Every face it resolves, by name, by family or by a character set's found
// face, names a file that stays inside the install or the system's font folder: no path climbs out with "..".
#include "engine/raster/FontCatalogue.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckResolved(const FontCatalogue& catalogue, std::u16string_view face)
{
    for (const int family : {0x00, 0x10, 0x20}) {
        for (int style = 0; style < 4; ++style) {
            const ResolvedFace resolved = catalogue.Resolve(face, family, (style & 1) != 0, (style & 2) != 0);
            // ".." between separators climbs a folder; a name such as "..." or "a..b.ttf" climbs nowhere.
            std::u16string path = u"/" + resolved.path + u"/";
            std::replace(path.begin(), path.end(), u'\\', u'/');
            Require(path.find(u"/../") == std::u16string::npos);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    plat::Init(plat::BackendKind::Headless);
    // Quiet: refused paths are named in the log.
    plat::SetLogSink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    FontCatalogue catalogue;
    const bool parsed = catalogue.Parse(bytes, u"data\\fonts\\fonts.cfg");
    for (const std::u16string_view face : {u"", u"Arial", u"Times New Roman", u"Small Fonts", u"DejaVu Sans"})
        CheckResolved(catalogue, face);
    for (const int charset : {0, 1, 128, 204, 238, 255, -1}) {
        const std::u16string found = catalogue.FoundFace(charset);
        if (!found.empty())
            CheckResolved(catalogue, found);
    }
    // A table that parsed has a face; one that did not is replaced by the built-in faces.
    if (!parsed) {
        catalogue.UseBuiltIn();
        Require(catalogue.HasFace(u"Arial"));
    }
    return 0;
}
