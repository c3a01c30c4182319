/*
 * Runs scene scripts: UTF-16 text is split into tokens through one shared cursor, and each word
 * that names a registered command calls its handler, which reads its own arguments from that same
 * cursor. InitScriptCommands must run before any script, building the command map from the
 * built-in table and the game's commands given to SetGameScriptCommands. Handlers load pictures,
 * sprite packs, fonts and backgrounds and record them in a name table, lower-cased on entry, which
 * later lookups by name read back. RunLevelScript adds [INIT] and [DATA] sections gated by
 * SetScriptSections, and SavedCursor and ScriptFileScope restore the outer cursor and file name
 * after a nested run.
 */
#include "engine/scene/ScriptParser.h"

#include "engine/core/DataPath.h"
#include "engine/core/PrivateHeap.h"
#include "engine/core/TextHelpers.h"
#include "engine/core/UndecodableFile.h"
#include "engine/scene/Actor.h"
#include "engine/scene/GameDisplay.h"
#include "engine/scene/SpritePack.h"
#include "platform/Platform.h"

#include <array>
#include <climits>
#include <cstdlib>
#include <map>
#include <span>
#include <unordered_map>
#include <vector>

namespace {

// About pi/180; spawn multiplies its three angles by it, so 90 becomes about 1.5708.
constexpr float DEGREES_TO_RADIANS = 0.01745328f;

const char16_t s_EmptyText[1] = {0};
// Starts at a terminated empty text, so reading tokens before any script yields an empty token
// instead of dereferencing null.
const char16_t* s_Cursor = s_EmptyText;
std::u16string s_ScriptFileName;
bool s_InitEnabled = false;
bool s_DataEnabled = false;
// Set by loadchop or loadbmp under the exact name "slide1"; 0 until then.
int s_SlideTexture = 0;
// Matched exactly, so case matters; std::less<> lets find take a view without building a string.
std::map<std::u16string, ScriptCommand, std::less<>> s_Commands;
// Hashed by the lower-cased name; looked up by a view, so that a lookup allocates nothing.
struct TextureNameHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view name) const { return std::hash<std::u16string_view>{}(name); }
};
// Keys are stored lower-cased; std::equal_to<> with the transparent hash lets FindTextureName
// search by view.
std::unordered_map<std::u16string, TextureNameValue, TextureNameHash, std::equal_to<>> s_TextureNames;
// The game's own commands (the card file's), bound at start-up.
std::span<const ScriptCommandEntry> s_GameCommands;

bool IsSeparator(char16_t ch)
{
    // Commas split arguments like spaces, and 0xFEFF is skipped, so a byte order mark at the start
    // of a file never becomes a token.
    return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n' || ch == u'\v' || ch == u'\f' || ch == u',' ||
           ch == 0xFEFF;
}

bool IsCommentChar(char16_t ch)
{
    // These split a word as well, so "abc;x" scans as "abc" then ";", and ScriptNextToken drops
    // the rest of that line.
    return ch == u';' || ch == u'#' || ch == u'*';
}

bool IsSingleCharToken(char16_t ch)
{
    // "=" is its own token, so "speed=5" scans as three tokens, as RunWithSections expects.
    return ch == u'=' || IsCommentChar(ch);
}

bool IsLineEnd(char16_t ch)
{
    // Counting 0 as a line end stops SkipToLineEnd at the end of the text.
    return ch == 0 || ch == u'\r' || ch == u'\n';
}

// Tokens longer than the capacity keep their first units; the rest of the token is skipped.
std::u16string ScanToken()
{
    while (*s_Cursor != 0 && IsSeparator(*s_Cursor)) {
        ++s_Cursor;
    }
    std::u16string token;
    // An empty token means the text is used up; every reading loop stops on it.
    if (*s_Cursor == 0) {
        return token;
    }
    if (IsSingleCharToken(*s_Cursor)) {
        token.push_back(*s_Cursor++);
        return token;
    }
    while (*s_Cursor != 0 && !IsSeparator(*s_Cursor) && !IsSingleCharToken(*s_Cursor)) {
        // At most SCRIPT_TOKEN_CAPACITY - 1 units are kept, while the cursor still moves past the
        // whole token.
        if (token.size() < SCRIPT_TOKEN_CAPACITY - 1) {
            token.push_back(*s_Cursor);
        }
        ++s_Cursor;
    }
    return token;
}

void SkipToLineEnd()
{
    // Stops on the line end without consuming it; the next scan skips it as a separator.
    while (!IsLineEnd(*s_Cursor)) {
        ++s_Cursor;
    }
}

std::u16string LowerCased(std::u16string_view name)
{
    std::u16string lower(name);
    LowerCaseWString(lower);
    return lower;
}

// Every name the game looks up each frame is shorter than this; it is lower-cased on the stack.
constexpr std::size_t SHORT_NAME_CAPACITY = 64;

auto FindTextureName(std::u16string_view name)
{
    // Names of up to 64 units are lowered into the stack array; only longer ones allocate.
    if (name.size() > SHORT_NAME_CAPACITY) {
        return s_TextureNames.find(LowerCased(name));
    }
    std::array<char16_t, SHORT_NAME_CAPACITY> lower;
    for (std::size_t i = 0; i < name.size(); ++i) {
        lower[i] = LowerCaseChar(name[i]);
    }
    return s_TextureNames.find(std::u16string_view(lower.data(), name.size()));
}

// The cursor of an outer script survives a command that runs a script of its own.
// The name of the file whose script runs, for the time it runs.
class ScriptFileScope {
public:
    // The outer name is moved out before the new one is set, and the destructor moves it back, so
    // a nested run restores it.
    explicit ScriptFileScope(std::u16string_view name) : m_Saved(std::move(s_ScriptFileName))
    {
        s_ScriptFileName = name;
    }
    ~ScriptFileScope() { s_ScriptFileName = std::move(m_Saved); }
    ScriptFileScope(const ScriptFileScope&) = delete;
    ScriptFileScope& operator=(const ScriptFileScope&) = delete;

private:
    std::u16string m_Saved;
};

class SavedCursor {
public:
    // Taken before the caller moves the cursor, so the destructor puts the outer script's position
    // back even when a handler runs another script.
    SavedCursor() : m_Saved(s_Cursor) {}
    ~SavedCursor() { s_Cursor = m_Saved; }
    SavedCursor(const SavedCursor&) = delete;
    SavedCursor& operator=(const SavedCursor&) = delete;

private:
    const char16_t* m_Saved;
};

// ---- Commands ------------------------------------------------------------------------------------------------------

// A picture or a font the scene loads, read whole into the runtime heap or the scene's; one that is not there is
// named.
void* ReadPicture(std::u16string_view path, std::size_t& size, bool runtimeHeap = false)
{
    void* const data = ReadWholeFile(path, runtimeHeap, &size);
    // An empty path yields null without a report.
    if (data == nullptr && !path.empty()) {
        ReportMissingPicture(path);
    }
    return data;
}

// Pictures read whole into the runtime heap for one command.
struct FileData {
    void* data = nullptr;
    std::size_t size = 0;

    // Read into the runtime heap and released when the object leaves scope, at the end of the
    // command.
    explicit FileData(std::u16string_view path) { data = ReadPicture(path, size, true); }
    ~FileData() { std::free(data); }
    FileData(const FileData&) = delete;
    FileData& operator=(const FileData&) = delete;
};

// Reads name then path; the data stays allocated and is registered as a data entry even when the
// read failed and the pointer is null.
void Command_Load()
{
    const std::u16string name = ScriptNextToken();
    const std::u16string path = ScriptNextPath();
    std::size_t size = 0;
    const void* data = ReadPicture(path, size);
    AddTextureData(name, data, size);
}

// A pack whose count promises frames but none of which lies within the file holds no image to read; a count of
// 0 or less is a pack without frames, as the data may mean it.
void ReportUnreadablePack(std::u16string_view path, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // The first four bytes are read as a little-endian signed count: 02 00 00 00 gives 2 and is
    // reported, 00 00 00 80 is negative and is not, and a file under four bytes is always
    // reported.
    const bool promisesFrames =
        size < 4 || static_cast<std::int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
                                              static_cast<std::uint32_t>(bytes[3]) << 24) > 0;
    if (promisesFrames) {
        ReportUndecodableFile(path, "a sprite pack");
    }
}

void Command_LoadSprite()
{
    const std::u16string name = ScriptNextToken();
    const std::u16string path = ScriptNextPath();
    // Arguments are name, path, then flags passed to each created texture.
    const int flags = ScriptReadInt();
    std::size_t size = 0;
    const void* data = ReadPicture(path, size);
    if (data == nullptr) {
        return;
    }
    const std::vector<SpriteFrame> frames = ReadSpriteFrames(static_cast<const std::uint8_t*>(data), size);
    if (frames.empty()) {
        ReportUnreadablePack(path, data, size);
        // An unreadable pack still registers its name as -1, so GetTextureByName returns -1 for it
        // rather than 0.
        AddTextureName(name, -1);
        return;
    }
    // A first frame that cannot be made enters nothing; later frames must not stand in for it.
    const int first = GetGameDisplay()->CreateTextureFromPixels(frames[0].pixels, frames[0].width, frames[0].height,
                                                                flags);
    if (first < 0) {
        return;
    }
    // Later frames are created in order, but only the first frame's id is recorded under the name.
    for (std::size_t f = 1; f < frames.size(); ++f) {
        GetGameDisplay()->CreateTextureFromPixels(frames[f].pixels, frames[f].width, frames[f].height, flags);
    }
    AddTextureName(name, first);
}

void Command_LoadRamTexture()
{
    const std::u16string name = ScriptNextToken();
    const std::u16string path = ScriptNextPath();
    std::size_t size = 0;
    const void* data = ReadPicture(path, size);
    if (data == nullptr) {
        return;
    }
    const std::vector<SpriteFrame> frames = ReadSpriteFrames(static_cast<const std::uint8_t*>(data), size);
    if (frames.empty()) {
        ReportUnreadablePack(path, data, size);
        return;
    }
    const SpriteFrame& last = frames.back();
    // Only the last frame is registered, at two bytes per pixel: a 32 by 16 frame gives 1024
    // bytes; widening before the multiply keeps the product out of int range.
    AddTextureData(name, last.pixels, static_cast<std::size_t>(last.width) * last.height * 2);
}

void Command_Spawn()
{
    const std::u16string name = ScriptNextToken();
    // Arguments are name, spawn value, behaviour name, then three positions and three angles in
    // whole degrees.
    const int spawnValue = ScriptReadInt();
    const std::u16string typeName = ScriptNextToken();
    std::array<int, 6> values{};
    for (int& value : values) {
        value = ScriptReadInt();
    }
    SpawnActor(name, spawnValue, LookUpBehaviour(typeName), static_cast<float>(values[0]),
               static_cast<float>(values[1]), static_cast<float>(values[2]),
               static_cast<float>(values[3]) * DEGREES_TO_RADIANS, static_cast<float>(values[4]) * DEGREES_TO_RADIANS,
               static_cast<float>(values[5]) * DEGREES_TO_RADIANS);
}

// The glyph textures reload from the font data, so it stays in the private heap for the scene.
void Command_LoadFont()
{
    const std::u16string path = ScriptNextPath();
    const int count = ScriptReadInt();
    std::size_t size = 0;
    const void* data = ReadPicture(path, size);
    if (data != nullptr) {
        GetGameDisplay()->LoadFont8(data, size, count);
        // The loader marks a file with no usable glyph by leaving m_Font8 negative.
        if (GetGameDisplay()->m_Font8 < 0) {
            ReportUndecodableFile(path, "a glyph font");
        }
    }
}

void Command_LoadBackground()
{
    const std::u16string path1 = ScriptNextPath();
    const std::u16string path2 = ScriptNextPath();
    // Both files are read before either is checked, and the display receives them only when both
    // exist.
    const FileData first(path1);
    const FileData second(path2);
    if (first.data != nullptr && second.data != nullptr) {
        GetGameDisplay()->LoadBackground(first.data, first.size, path1, second.data, second.size, path2);
    }
}

using FontLoader = void (GameDisplay::*)(const void*, std::size_t, int);

// slot is the display's font the loader fills: -1 after it when the file held no glyph.
void LoadGameFontWith(FontLoader loader, int GameDisplay::*slot)
{
    const std::u16string path = ScriptNextPath();
    const int count = ScriptReadInt();
    std::size_t size = 0;
    const void* data = ReadPicture(path, size);
    if (data != nullptr) {
        GameDisplay* const display = GetGameDisplay();
        (display->*loader)(data, size, count);
        // The slot is read after the loader runs, so it reflects this file.
        if (display->*slot < 0) {
            ReportUndecodableFile(path, "a glyph font");
        }
    }
}

void Command_LoadGameFont()
{
    LoadGameFontWith(&GameDisplay::LoadGameFont, &GameDisplay::m_GameFont);
}

void Command_LoadGameFont2()
{
    LoadGameFontWith(&GameDisplay::LoadGameFont2, &GameDisplay::m_GameFont2);
}

void Command_LoadBigGameFont()
{
    LoadGameFontWith(&GameDisplay::LoadBigGameFont, &GameDisplay::m_BigGameFont);
}

void Command_LoadBigGameFont2()
{
    LoadGameFontWith(&GameDisplay::LoadBigGameFont2, &GameDisplay::m_BigGameFont2);
}

void Command_LoadChop()
{
    const std::u16string name = ScriptNextToken();
    const std::u16string path = ScriptNextPath();
    const FileData file(path);
    // Stays 0 when the file is missing; the name is then not registered, but a "slide1" load still
    // resets the slide texture to 0.
    int id = 0;
    if (file.data != nullptr) {
        id = GetGameDisplay()->LoadChpFrames(file.data, file.size, path);
        AddTextureName(name, id);
    }
    if (name == u"slide1") {
        s_SlideTexture = id;
    }
}

void Command_LoadBmp()
{
    const std::u16string name = ScriptNextToken();
    const std::u16string path = ScriptNextPath();
    const int id = GetGameDisplay()->LoadBitmapTexture(path);
    // A failed bitmap registers nothing and leaves the slide texture as it was.
    if (id < 0) {
        return;
    }
    AddTextureName(name, id);
    if (name == u"slide1") {
        s_SlideTexture = id;
    }
}

// Words are matched exactly as written here, so scripts must spell commands in lower case.
constexpr std::array<ScriptCommandEntry, 12> s_CommandTable = {{
    {u"load", Command_Load},
    {u"loadsprite", Command_LoadSprite},
    {u"loadramtexture", Command_LoadRamTexture},
    {u"spawn", Command_Spawn},
    {u"loadfont", Command_LoadFont},
    {u"loadbackground", Command_LoadBackground},
    {u"loadgamefont", Command_LoadGameFont},
    {u"loadgamefont2", Command_LoadGameFont2},
    {u"loadbiggamefont", Command_LoadBigGameFont},
    {u"loadbiggamefont2", Command_LoadBigGameFont2},
    {u"loadchop", Command_LoadChop},
    {u"loadbmp", Command_LoadBmp},
}};

ScriptCommand FindCommand(std::u16string_view word)
{
    const auto found = s_Commands.find(word);
    // Null for any word not registered, which callers report as skipped.
    return found == s_Commands.end() ? nullptr : found->second;
}

// Lines are counted only as far as the cursor has come, once over the whole text.
class LineCounter {
public:
    explicit LineCounter(const char16_t* text) : m_Counted(text) {}

    int LineAt(const char16_t* cursor)
    {
        // Counts only forward from the last call, so each character is visited once; for "a\nb\nc"
        // with the cursor on "c" it returns 3.
        for (; m_Counted < cursor; ++m_Counted)
            m_Line += *m_Counted == u'\n' ? 1 : 0;
        return m_Line;
    }

private:
    const char16_t* m_Counted;
    int m_Line = 1;
};

// A word that is no command is skipped; a mistyped command would otherwise leave its scene silently short.
void ReportSkippedToken(LineCounter& lines, std::u16string_view token)
{
    // The line is the one the cursor reached after the token was read.
    plat::OutputDebugString(u"Script: line " + IntToWString(lines.LineAt(s_Cursor)) + u": \"" +
                            std::u16string(token) + u"\" is no command; skipped\n");
}

void RunWithSections(const char16_t* text)
{
    const SavedCursor saved;
    s_Cursor = text;
    LineCounter lines(text);
    // True at the start, so commands before any section marker always run.
    bool run = true;
    for (std::u16string token = ScriptNextToken(); !token.empty(); token = ScriptNextToken()) {
        if (EqualsNoCase(token, u"[DATA]")) {
            run = s_DataEnabled;
            continue;
        }
        if (EqualsNoCase(token, u"[INIT]")) {
            run = s_InitEnabled;
            continue;
        }
        // In a disabled section every token is dropped one by one, including a command's
        // arguments.
        if (!run) {
            continue;
        }
        const ScriptCommand command = FindCommand(token);
        if (command != nullptr) {
            command();
        }
        // A setting "name = value" is consumed whole and has no effect.
        const char16_t* const beforeLookAhead = s_Cursor;
        // One token is peeked after every word, command or not; "speed = 5" consumes "=" and "5"
        // without a report, while any other token is put back by resetting the cursor.
        if (ScriptNextToken() == u"=") {
            ScriptNextToken();
            continue;
        }
        s_Cursor = beforeLookAhead;
        if (command == nullptr) {
            ReportSkippedToken(lines, token);
        }
    }
}

} // namespace

bool RunLevelScript(std::u16string_view path)
{
    std::size_t size = 0;
    // Read into the scene's heap rather than the runtime heap.
    const void* data = ReadWholeFile(path, false, &size);
    if (data == nullptr) {
        return false;
    }
    // Decoded as little-endian units into a terminated text of our own (the file may have an odd length).
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // An odd trailing byte is dropped: 7 bytes give 3 units, and the string's own terminator ends
    // the text.
    std::u16string text(size / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char16_t>(bytes[i * 2] | (bytes[i * 2 + 1] << 8));
    }
    const ScriptFileScope file(path);
    RunWithSections(text.c_str());
    return true;
}

// No sections and no settings here: every word that is not a command is reported and skipped. The
// text must be zero-terminated.
void RunScriptFile(const char16_t* text, std::u16string_view name)
{
    // A null text changes neither the cursor nor the file name.
    if (text == nullptr) {
        return;
    }
    const ScriptFileScope file(name);
    const SavedCursor saved;
    s_Cursor = text;
    LineCounter lines(text);
    for (std::u16string token = ScriptNextToken(); !token.empty(); token = ScriptNextToken()) {
        if (const ScriptCommand command = FindCommand(token)) {
            command();
            continue;
        }
        ReportSkippedToken(lines, token);
    }
}

void InitScriptCommands()
{
    // The texture names are cleared as well, so calling it between scenes drops every
    // registration.
    s_TextureNames.clear();
    s_Commands.clear();
    for (const ScriptCommandEntry& entry : s_CommandTable) {
        s_Commands.emplace(entry.word, entry.handler);
    }
    // emplace keeps the first entry for a word, so a game command sharing a built-in word is
    // ignored.
    for (const ScriptCommandEntry& entry : s_GameCommands) {
        s_Commands.emplace(entry.word, entry.handler);
    }
}

void SetGameScriptCommands(std::span<const ScriptCommandEntry> commands)
{
    // Only the span is kept, so the game's array must outlive it; the commands take effect at the
    // next InitScriptCommands.
    s_GameCommands = commands;
}

void SetScriptSections(bool init, bool data)
{
    s_InitEnabled = init;
    s_DataEnabled = data;
}

std::u16string ScriptNextToken()
{
    std::u16string token = ScanToken();
    // A token starting with a comment character drops the rest of its line; the loop handles
    // several comment lines in a row.
    while (!token.empty() && IsCommentChar(token[0])) {
        SkipToLineEnd();
        token = ScanToken();
    }
    return token;
}

std::u16string ScriptNextPath()
{
    // A level script names its files from the install folder, where the program runs.
    return JoinDataPath(u"", ScriptNextToken(), s_ScriptFileName);
}

const std::u16string& ScriptFileName()
{
    return s_ScriptFileName;
}

int ScriptReadInt()
{
    const std::u16string token = ScriptNextToken();
    std::size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == u'+' || token[i] == u'-')) {
        negative = token[i] == u'-';
        ++i;
    }
    long long value = 0;
    // Digits end at the first other unit, so "12ab" reads 12 and "abc" or an empty token reads 0.
    for (; i < token.size() && token[i] >= u'0' && token[i] <= u'9'; ++i) {
        // Growth stops once past INT_MAX + 1, which keeps the long long from overflowing before
        // the clamp: "-2147483648" gives INT_MIN, "99999999999" gives INT_MAX.
        if (value <= static_cast<long long>(INT_MAX) + 1) {
            value = value * 10 + (token[i] - u'0');
        }
    }
    value = negative ? -value : value;
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

std::u16string ScriptReadRestOfLine()
{
    // Leading separators include line ends, so from the end of a line this returns the next line;
    // the line end itself is not consumed.
    while (*s_Cursor != 0 && IsSeparator(*s_Cursor)) {
        ++s_Cursor;
    }
    const char16_t* const start = s_Cursor;
    SkipToLineEnd();
    return std::u16string(start, s_Cursor);
}

void ScriptSetCursor(const char16_t* text)
{
    // Null maps to the empty text, so a later scan never dereferences null; paired with
    // ScriptGetCursor it lets a handler save and restore its position.
    s_Cursor = text != nullptr ? text : s_EmptyText;
}

const char16_t* ScriptGetCursor()
{
    return s_Cursor;
}

void AddTextureName(std::u16string_view name, int texture)
{
    TextureNameValue value;
    value.kind = TextureNameValue::Kind::Texture;
    value.texture = texture;
    // An existing entry with the same lower-cased name is overwritten.
    s_TextureNames[LowerCased(name)] = value;
}

void AddTextureData(std::u16string_view name, const void* data, std::size_t size)
{
    TextureNameValue value;
    value.kind = TextureNameValue::Kind::Data;
    value.data = data;
    value.size = size;
    s_TextureNames[LowerCased(name)] = value;
}

bool RemoveTextureName(std::u16string_view name)
{
    // Returns whether a name was present to remove.
    const auto found = FindTextureName(name);
    if (found == s_TextureNames.end()) {
        return false;
    }
    s_TextureNames.erase(found);
    return true;
}

int GetTextureByName(std::u16string_view name)
{
    const TextureNameValue value = GetTextureEntry(name);
    // 0 both for a missing name and for a data entry; -1 can come back from an unreadable sprite
    // pack.
    return value.kind == TextureNameValue::Kind::Texture ? value.texture : 0;
}

TextureNameValue GetTextureEntry(std::u16string_view name)
{
    const auto found = FindTextureName(name);
    // A missing name yields a default-constructed value.
    return found == s_TextureNames.end() ? TextureNameValue{} : found->second;
}

int GetSlideTexture()
{
    return s_SlideTexture;
}
