/*
 * Maps face names to TrueType files, and character sets to face names, from a line-based text
 * table. GetFontCatalogue builds the single catalogue lazily through ReloadFontCatalogue. That
 * reads the file and runs Parse, and falls back to the built-in table when the read fails or no
 * face survives. Resolve looks a face up, falls back by family, then picks the closest style file
 * and says which styles must be synthesised. FontFilePath turns the chosen file name into the path
 * to open.
 */
#include "engine/raster/FontCatalogue.h"

#include "engine/core/DataPath.h"
#include "engine/core/TextHelpers.h"
#include "platform/Platform.h"

#include <memory>

namespace {

constexpr std::u16string_view CATALOGUE_PATH = u"data\\fonts\\fonts.cfg";
constexpr std::u16string_view FONT_FOLDER = u"data\\fonts";
// Pitch-and-family bits of the roman (serif) family.
constexpr int FAMILY_MASK = 0xF0;
// Only the family nibble is tested: 0x12 masks to 0x10 and counts as roman, while 0x22 masks to
// 0x20 and does not.
constexpr int FAMILY_ROMAN = 0x10;

// Kept in step with data/fonts/fonts.cfg.
constexpr std::string_view BUILT_IN_TABLE =
    "Arial = DejaVuSans.ttf, DejaVuSans-Bold.ttf, DejaVuSans-Oblique.ttf, DejaVuSans-BoldOblique.ttf\n"
    "Times New Roman = DejaVuSerif.ttf, DejaVuSerif-Bold.ttf, DejaVuSerif-Italic.ttf, DejaVuSerif-BoldItalic.ttf\n"
    "Small Fonts = DejaVuSansCondensed.ttf, DejaVuSansCondensed-Bold.ttf, DejaVuSansCondensed-Oblique.ttf, "
    "DejaVuSansCondensed-BoldOblique.ttf\n"
    "Lymphatic = DejaVuSerifCondensed.ttf, DejaVuSerifCondensed-Bold.ttf, DejaVuSerifCondensed-Italic.ttf, "
    "DejaVuSerifCondensed-BoldItalic.ttf\n"
    "Lymphatic-Italic = DejaVuSerifCondensed-Italic.ttf, DejaVuSerifCondensed-BoldItalic.ttf, "
    "DejaVuSerifCondensed-Italic.ttf, DejaVuSerifCondensed-BoldItalic.ttf\n"
    "MansonRegular = DejaVuSerif.ttf, DejaVuSerif-Bold.ttf, DejaVuSerif-Italic.ttf, DejaVuSerif-BoldItalic.ttf\n"
    "DejaVu Sans = DejaVuSans.ttf, DejaVuSans-Bold.ttf, DejaVuSans-Oblique.ttf, DejaVuSans-BoldOblique.ttf\n"
    "charset 204 = DejaVu Sans\n";

std::u16string Trim(std::u16string_view text)
{
    // Blanks include U+FEFF, so a UTF-8 byte-order mark at the start of the first line is trimmed
    // away with the spaces.
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0xFEFF; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && blank(text[begin])) {
        ++begin;
    }
    while (end > begin && blank(text[end - 1])) {
        --end;
    }
    return std::u16string(text.substr(begin, end - begin));
}

std::u16string DecodeText(const std::vector<std::uint8_t>& bytes)
{
    // A text starting with FF FE is read as UTF-16LE, each following byte pair low byte first, and
    // a lone last byte is dropped; any other text is read as UTF-8.
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        std::u16string text;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
        }
        return text;
    }
    return plat::FromUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::unique_ptr<FontCatalogue> s_catalogue;

} // namespace

bool FontCatalogue::Parse(const std::vector<std::uint8_t>& bytes, std::u16string_view namedBy)
{
    // Both tables start empty, so a failed parse leaves nothing from an earlier one. A later line
    // for the same charset replaces the earlier value, while duplicate face names are all kept and
    // Find returns the first.
    m_Faces.clear();
    m_FoundFaces.clear();
    const std::u16string text = DecodeText(bytes);
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find(u'\n', pos);
        if (end == std::u16string::npos) {
            end = text.size();
        }
        const std::u16string line = Trim(std::u16string_view(text).substr(pos, end - pos));
        pos = end + 1;
        const std::size_t equals = line.find(u'=');
        // Blank lines, lines starting with # and lines without = are skipped; only the first =
        // splits key from value.
        if (line.empty() || line[0] == u'#' || equals == std::u16string::npos) {
            continue;
        }
        const std::u16string key = Trim(std::u16string_view(line).substr(0, equals));
        const std::u16string value = Trim(std::u16string_view(line).substr(equals + 1));
        if (key.empty() || value.empty()) {
            continue;
        }
        // A key starting with "charset " maps the number in the rest of the key to the whole value
        // as a face name; a number that does not parse drops the line.
        if (key.rfind(u"charset ", 0) == 0) {
            int charset = 0;
            if (ParseWStringInt(Trim(std::u16string_view(key).substr(8)), charset)) {
                m_FoundFaces[charset] = value;
            }
            continue;
        }
        FontFaceFiles files;
        std::size_t start = 0;
        // Up to four comma-separated names fill regular, bold, italic and bold italic in order;
        // fewer leave the rest empty and extra names are ignored. After the last name, start
        // passes the value's end and ends the loop. A name outside the data folder is emptied, and
        // a face whose regular name ends up empty is not added.
        for (std::size_t i = 0; i < files.files.size() && start <= value.size(); ++i) {
            std::size_t comma = value.find(u',', start);
            if (comma == std::u16string::npos) {
                comma = value.size();
            }
            files.files[i] = Trim(std::u16string_view(value).substr(start, comma - start));
            if (!files.files[i].empty() && !IsInsideDataFolder(files.files[i], namedBy))
                files.files[i].clear();
            start = comma + 1;
        }
        if (!files.files[0].empty()) {
            m_Faces.emplace_back(key, files);
        }
    }
    return !m_Faces.empty();
}

void FontCatalogue::UseBuiltIn()
{
    // Parsed with no namedBy, and its result is not checked.
    Parse(std::vector<std::uint8_t>(BUILT_IN_TABLE.begin(), BUILT_IN_TABLE.end()));
}

const FontFaceFiles* FontCatalogue::Find(std::u16string_view face) const
{
    for (const auto& [name, files] : m_Faces) {
        if (EqualsNoCase(name, face)) {
            return &files;
        }
    }
    return nullptr;
}

bool FontCatalogue::HasFace(std::u16string_view face) const
{
    return Find(face) != nullptr;
}

ResolvedFace FontCatalogue::Resolve(std::u16string_view face, int pitchAndFamily, bool bold, bool italic) const
{
    const FontFaceFiles* files = Find(face);
    if (files == nullptr) {
        files = Find((pitchAndFamily & FAMILY_MASK) == FAMILY_ROMAN ? u"Times New Roman" : u"Arial");
    }
    ResolvedFace resolved;
    if (files == nullptr) {
        // Neither the face nor its family default is in the table: a fixed file, with both
        // requested styles synthesised.
        resolved.path = FontFilePath(u"DejaVuSans.ttf");
        resolved.embolden = bold;
        resolved.slant = italic;
        return resolved;
    }
    // Take the wanted style when the face has it, else synthesise what is missing from a style it has.
    const int wanted = (bold ? 1 : 0) + (italic ? 2 : 0);
    // Bit 0 of wanted is bold and bit 1 italic. Bold italic with only regular and italic files
    // gives wanted 3, which is empty, so chosen becomes 2: the italic file with embolden true and
    // slant false. Parse keeps only faces with a regular file, so index 0 is the last resort.
    int chosen = wanted;
    if (files->files[chosen].empty()) {
        chosen = italic && !files->files[2].empty() ? 2 : (bold && !files->files[1].empty() ? 1 : 0);
    }
    resolved.path = FontFilePath(files->files[chosen]);
    resolved.embolden = bold && (chosen & 1) == 0;
    resolved.slant = italic && (chosen & 2) == 0;
    return resolved;
}

std::u16string FontCatalogue::FoundFace(int charset) const
{
    const auto it = m_FoundFaces.find(charset);
    return it == m_FoundFaces.end() ? std::u16string() : it->second;
}

const FontCatalogue& GetFontCatalogue()
{
    // Loaded once, on the first call; ReloadFontCatalogue replaces the object, so references
    // returned earlier then refer to a destroyed catalogue.
    if (!s_catalogue) {
        ReloadFontCatalogue(CATALOGUE_PATH);
    }
    return *s_catalogue;
}

void ReloadFontCatalogue(std::u16string_view path)
{
    // The new catalogue is filled before it is swapped in, so s_catalogue holds a parsed table
    // once this returns.
    auto catalogue = std::make_unique<FontCatalogue>();
    std::vector<std::uint8_t> bytes;
    if (!plat::ReadFileBytes(path, bytes) || !catalogue->Parse(bytes, path)) {
        plat::OutputDebugString(u"Font table " + std::u16string(path) +
                                u" not readable or names no face it may use; using the system's DejaVu faces\n");
        catalogue->UseBuiltIn();
    }
    s_catalogue = std::move(catalogue);
}

std::u16string FontFilePath(std::u16string_view fileName)
{
    // An empty join result is returned as is, without trying the system folder. A readable local
    // copy wins; otherwise the bare name is joined to the system font folder with '/', unchecked.
    const std::u16string local = JoinDataPath(FONT_FOLDER, fileName, CATALOGUE_PATH);
    if (local.empty()) {
        return {};
    }
    if (plat::IsReadable(local)) {
        return local;
    }
    return plat::FromUtf8(plat::SystemFontFolder()) + u"/" + std::u16string(fileName);
}
