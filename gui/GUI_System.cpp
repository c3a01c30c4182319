/*
 * Holds the toolkit's process-wide state in file-local statics: the manager pointer, the two
 * folders, the file being read, and nine host callbacks that stay null until their setters run.
 * Image requests join a name to the data or language folder and pass the path to the host's
 * loader, while text requests go to the host's string and formatted-text callbacks. When the draw
 * or measure callbacks are unbound, formatted texts fall back to the raster handling their
 * segments' plain text. GetManager is null until Init runs, and Shutdown deletes the manager and
 * clears the pointer again.
 */
#include "gui/GUI_System.h"

#include "engine/core/DataPath.h"
#include "engine/core/BitmapFile.h"
#include "engine/raster/Raster.h"
#include "engine/core/StringTable.h"
#include "engine/core/TextHelpers.h"
#include "gui/GUI_Manager.h"
#include "platform/Platform.h"

namespace {

// Set by Init from GetGUIManager and nulled by Shutdown; the window code tests it for null before
// each use.
GUI_Manager* s_pGUIManager = nullptr;
// Both folders hold ResolveFolder's result: an absolute path when the folder exists, otherwise the
// caller's text unchanged.
std::u16string s_DataDirectory;
std::u16string s_LanguageDirectory;
// Passed to IsInsideDataFolder by LoadBitmap and ReloadBitmap; GUI_Window::LoadSkinPiece sets it
// to the skin's path for a single load and then restores it.
std::u16string s_FileBeingRead;
// The data folder as given, for naming its files.
std::u16string s_DataDirectoryName;
// Every callback starts null and returns to null in ClearCallbacks; each wrapper below tests its
// callback before calling it.
GUI_System::LoadBitmapFunction s_pLoadBitmapFunction = nullptr;
GUI_System::ReleaseTextureFunction s_pReleaseTextureFunction = nullptr;
GUI_System::GetStringFunction s_pGetStringFunction = nullptr;
GUI_System::GetFormattedTextFunction s_pGetFormattedTextFunction = nullptr;
GUI_System::DrawFormattedTextFunction s_pDrawFormattedTextFunction = nullptr;
GUI_System::FormattedTextMeasureFunction s_pGetFormattedTextWidthFunction = nullptr;
GUI_System::FormattedTextMeasureFunction s_pGetFormattedTextHeightFunction = nullptr;
GUI_System::GetCursorPosFunction s_pGetCursorPosFunction = nullptr;
GUI_System::ResetFormattedTextFunction s_pResetFormattedTextFunction = nullptr;
bool s_bPixelHitTest = true;

// Null gives an empty string, and an empty or non-directory path is returned unchanged so later
// joins stay relative to the current folder. For example, a native "data/" under current folder
// "/home/app" becomes "/home/app/data".
std::u16string ResolveFolder(const char16_t* path)
{
    if (path == nullptr)
        return u"";
    const std::u16string given(path);
    if (given.empty() || !plat::IsDirectory(given))
        return given;
    std::string native = plat::NativePath(given);
    if (!native.starts_with('/'))
        native = plat::GetCurrentFolder() + "/" + native;
    // Trailing slashes are stripped, but size() > 1 keeps a lone "/" intact.
    while (native.size() > 1 && native.ends_with('/'))
        native.pop_back();
    return plat::FromUtf8(native);
}

// Without the host's layout a formatted text is drawn and measured as its segments' plain text.
std::u16string PlainTextOf(const FormattedText* text)
{
    std::u16string out;
    for (const FormattedSegment* segment = text->m_pFirst.get(); segment != nullptr; segment = segment->m_pNext.get()) {
        // Segments styled SEGMENT_STYLE_SYMBOLS contribute nothing, so the fallback never draws or
        // measures their text.
        if (segment->m_Style != SEGMENT_STYLE_SYMBOLS)
            out += segment->m_Text;
    }
    return out;
}

// Returns the bounds DrawTextNow reports for the plain text in a 100000-square box. An
// uninitialised raster or a failed call gives an empty rectangle, so the fallback widths and
// heights are 0.
RasterRect MeasurePlain(const FormattedText* text, int font)
{
    RasterRect out{};
    Raster* const raster = GetRaster();
    if (!raster->IsInitialised() || !raster->DrawTextNow(PlainTextOf(text), RasterRect{0, 0, 100000, 100000}, &out, 0, font))
        return RasterRect{};
    return out;
}

} // namespace

namespace GUI_System {

void Init()
{
    TESSEL_ASSERT(s_pGUIManager == NULL);
    s_pGUIManager = GetGUIManager();
}

void Shutdown()
{
    DeleteGUIManager();
    s_pGUIManager = nullptr;
}

GUI_Manager* GetManager()
{
    return s_pGUIManager;
}

void SetDataDirectory(const char16_t* path)
{
    s_DataDirectory = ResolveFolder(path);
    // The caller's text is kept beside the resolved path so DataFileName names files the way the
    // folder was configured; null clears both.
    s_DataDirectoryName = path != nullptr ? path : u"";
}

void SetLanguageDirectory(const char16_t* path)
{
    s_LanguageDirectory = ResolveFolder(path);
}

const std::u16string& GetDataDirectory()
{
    return s_DataDirectory;
}

const std::u16string& GetLanguageDirectory()
{
    return s_LanguageDirectory;
}

// Strips every trailing slash or backslash and joins with one backslash. For example, ("data/",
// "a.bmp") gives "data\a.bmp", and ("/", "x") strips to empty and gives "x".
std::u16string JoinPath(std::u16string_view folder, std::u16string_view name)
{
    while (!folder.empty() && (folder.back() == u'\\' || folder.back() == u'/'))
        folder.remove_suffix(1);
    if (folder.empty())
        return std::u16string(name);
    std::u16string out(folder);
    out += u'\\';
    out += name;
    return out;
}

std::u16string DataFileName(std::u16string_view name)
{
    return JoinPath(s_DataDirectoryName, name);
}

void SetFileBeingRead(std::u16string_view path)
{
    s_FileBeingRead = path;
}

const std::u16string& GetFileBeingRead()
{
    return s_FileBeingRead;
}

void SetLoadBitmapFunction(LoadBitmapFunction function) { s_pLoadBitmapFunction = function; }
void SetReleaseTextureFunction(ReleaseTextureFunction function) { s_pReleaseTextureFunction = function; }
void SetGetStringFunction(GetStringFunction function) { s_pGetStringFunction = function; }
void SetGetFormattedTextFunction(GetFormattedTextFunction function) { s_pGetFormattedTextFunction = function; }
void SetDrawFormattedTextFunction(DrawFormattedTextFunction function) { s_pDrawFormattedTextFunction = function; }
void SetGetFormattedTextWidthFunction(FormattedTextMeasureFunction function) { s_pGetFormattedTextWidthFunction = function; }
void SetGetFormattedTextHeightFunction(FormattedTextMeasureFunction function) { s_pGetFormattedTextHeightFunction = function; }
void SetGetCursorPosFunction(GetCursorPosFunction function) { s_pGetCursorPosFunction = function; }
void SetResetFormattedTextFunction(ResetFormattedTextFunction function) { s_pResetFormattedTextFunction = function; }

void ClearCallbacks()
{
    s_pLoadBitmapFunction = nullptr;
    s_pReleaseTextureFunction = nullptr;
    s_pGetStringFunction = nullptr;
    s_pGetFormattedTextFunction = nullptr;
    s_pDrawFormattedTextFunction = nullptr;
    s_pGetFormattedTextWidthFunction = nullptr;
    s_pGetFormattedTextHeightFunction = nullptr;
    s_pGetCursorPosFunction = nullptr;
    s_pResetFormattedTextFunction = nullptr;
}

int LoadBitmap(std::u16string_view name, bool fromLanguageFolder)
{
    TESSEL_ASSERT(s_pLoadBitmapFunction != NULL);
    // Returns -1 when the loader is unbound or IsInsideDataFolder rejects the name for the file
    // being read; otherwise returns whatever the host gives for the joined path.
    if (s_pLoadBitmapFunction == nullptr || !IsInsideDataFolder(name, s_FileBeingRead))
        return -1;
    return s_pLoadBitmapFunction(JoinPath(fromLanguageFolder ? s_LanguageDirectory : s_DataDirectory, name));
}

void ReleaseTexture(int texture)
{
    TESSEL_ASSERT(s_pReleaseTextureFunction != NULL);
    if (s_pReleaseTextureFunction != nullptr)
        s_pReleaseTextureFunction(texture);
}

void ReloadBitmap(int texture, std::u16string_view name, bool changeFolder, bool fromLanguageFolder)
{
    if (name.empty() || !IsInsideDataFolder(name, s_FileBeingRead))
        return;
    // Names without ".bmp" or ".BMP" assert and return, so other formats are never reloaded here.
    if (name.find(u".bmp") == std::u16string_view::npos && name.find(u".BMP") == std::u16string_view::npos) {
        TESSEL_ASSERT(false);
        return;
    }
    // With changeFolder false the name is used as a path as it stands.
    const std::u16string path =
        changeFolder ? JoinPath(fromLanguageFolder ? s_LanguageDirectory : s_DataDirectory, name) : std::u16string(name);
    RasterBitmap bitmap;
    // The bitmap is decoded locally and written into the existing texture id, so ids held by
    // windows stay valid; a failed decode leaves the texture as it was.
    if (LoadBitmapFile(path, bitmap))
        GetRaster()->BitmapToTexture(texture, &bitmap, false, false);
}

std::u16string_view GetString(std::u16string_view key)
{
    TESSEL_ASSERT(!key.empty());
    // Without a callback the returned view aliases the caller's key and lives only as long as that
    // storage. A null answer from the host becomes an empty view.
    if (s_pGetStringFunction == nullptr)
        return key;
    const char16_t* const text = s_pGetStringFunction(key);
    return text != nullptr ? std::u16string_view(text) : std::u16string_view();
}

FormattedText* GetFormattedText(std::u16string_view key)
{
    TESSEL_ASSERT(!key.empty());
    return s_pGetFormattedTextFunction != nullptr ? s_pGetFormattedTextFunction(key) : nullptr;
}

int DrawFormattedText(FormattedText* text, const RasterRect& rect, int font, int alignment, std::uint32_t colour,
                      int target, int verticalOffset, bool flag)
{
    TESSEL_ASSERT(text != NULL);
    if (text == nullptr)
        return 0;
    if (s_pDrawFormattedTextFunction != nullptr)
        return s_pDrawFormattedTextFunction(text, rect, font, alignment, colour, target, verticalOffset, flag);
    // Fallback: with a negative target and a width that differs from m_Width, the call only
    // records the width and returns the measured height, drawing nothing. For example, rect width
    // 200 on m_Width 0 with target -1 stores 200 and returns the height, and the next identical
    // call draws.
    if (target < 0 && text->m_Width != rect.Width()) {
        // The first call at a width lays out, as the host's layout does.
        text->m_Width = rect.Width();
        return MeasurePlain(text, font).Height();
    }
    GetRaster()->DrawText(PlainTextOf(text), rect, alignment, font, colour, flag);
    return 0;
}

int GetFormattedTextWidth(FormattedText* text, int font)
{
    TESSEL_ASSERT(text != NULL);
    if (text == nullptr)
        return 0;
    if (s_pGetFormattedTextWidthFunction != nullptr)
        return s_pGetFormattedTextWidthFunction(text, font);
    // Falls back to measuring the plain text, which gives 0 when the raster cannot measure it.
    return MeasurePlain(text, font).Width();
}

int GetFormattedTextHeight(FormattedText* text, int font)
{
    TESSEL_ASSERT(text != NULL);
    if (text == nullptr)
        return 0;
    if (s_pGetFormattedTextHeightFunction != nullptr)
        return s_pGetFormattedTextHeightFunction(text, font);
    return MeasurePlain(text, font).Height();
}

void GetCursorPos(int& x, int& y)
{
    TESSEL_ASSERT(s_pGetCursorPosFunction != NULL);
    // Without a callback, x and y keep whatever the caller put in them.
    if (s_pGetCursorPosFunction != nullptr)
        s_pGetCursorPosFunction(x, y);
}

void ResetFormattedText(FormattedText* text)
{
    // No assertion here: an unbound reset callback is allowed and the call does nothing.
    if (s_pResetFormattedTextFunction != nullptr)
        s_pResetFormattedTextFunction(text);
}

bool IsPixelHitTestEnabled()
{
    return s_bPixelHitTest;
}

void SetPixelHitTestEnabled(bool enabled)
{
    s_bPixelHitTest = enabled;
}

} // namespace GUI_System
