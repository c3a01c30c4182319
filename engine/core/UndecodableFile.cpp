#include "engine/core/UndecodableFile.h"

#include "engine/core/BitmapFile.h"
#include "platform/Platform.h"

#include <map>
#include <string>
#include <utility>

namespace {

// By the file's whole path: a relative path names another file in another folder.
std::map<std::u16string, UnusableFile, std::less<>> s_Reported;

std::u16string FolderPrefix()
{
    return plat::FromUtf8(plat::GetCurrentFolder()) + u"/";
}

std::u16string WholePath(std::u16string_view path)
{
    return path.starts_with(u'/') ? std::u16string(path) : FolderPrefix() + std::u16string(path);
}

// The file is named from the folder the program runs in, the install, as every data file is, however it was
// reached. False when it was named before.
bool Remember(std::u16string_view path, std::string what, std::u16string& named)
{
    const std::u16string folder = FolderPrefix();
    named = std::u16string(path.starts_with(folder) ? path.substr(folder.size()) : path);
    return s_Reported.emplace(WholePath(path), UnusableFile{named, std::move(what)}).second;
}

} // namespace

void ReportUndecodableFile(std::u16string_view path, std::string_view kind)
{
    // Why an image was refused before its decoding, when it was.
    const std::string refusal = TakeImageRefusal();
    std::u16string named;
    if (!Remember(path, "this file cannot be decoded as " + std::string(kind) + refusal, named))
        return;
    plat::OutputDebugStringA("Tessel: " + plat::ToUtf8(named) + " cannot be decoded as " + std::string(kind) +
                             refusal + "; not loaded\n");
}

void ReportMissingPicture(std::u16string_view path)
{
    const std::string what = "this picture is missing or cannot be read";
    std::u16string named;
    if (Remember(path, what, named))
        plat::OutputDebugStringA("Tessel: " + plat::ToUtf8(named) + ": " + what + "\n");
}

std::optional<UnusableFile> FindUnusableFile(std::u16string_view path)
{
    const auto found = s_Reported.find(WholePath(path));
    if (found == s_Reported.end())
        return std::nullopt;
    return found->second;
}

void ForgetUnusableFiles()
{
    s_Reported.clear();
}
