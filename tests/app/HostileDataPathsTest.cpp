// Paths that the data files name keep the real program inside its install. Headless, it enters the basic lesson
// on a copy of the install whose level script, card file and font table name files beside the install, by a climb
// and by an absolute path written with '/' and with '\'. A watch on that folder sees nothing there opened, made or
// changed, and stderr names the file each path came from. A file of the install that stands where a composed card image
// would be written, and is no image, is left as it is and named.
#include "engine/core/RegistrySettings.h"
#include "platform/Platform.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string TESSEL = std::string(TESSEL_GAME_DIR) + "/Tessel";

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The text of a UTF-16LE file with a byte-order mark whose characters are all ASCII.
std::string ReadUtf16(const std::string& path)
{
    const std::string bytes = ReadBytes(path);
    std::string text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        text.push_back(bytes[i]);
    return text;
}

void Replace(std::string& text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// The names inotify reported for the watched folder's entries (the folder itself as "."), until it is quiet.
std::vector<std::string> WatchedEvents(int fd)
{
    std::vector<std::string> names;
    alignas(inotify_event) char buffer[8192];
    pollfd wait{fd, POLLIN, 0};
    while (::poll(&wait, 1, 0) > 0) {
        const ssize_t length = ::read(fd, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            names.push_back(event->len > 0 ? std::string(event->name) : std::string("."));
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return names;
}

// The clicks into the basic lesson, through its splash pages' Next, to "Surprise me", which deals the game.
std::string ClicksToTheDeal()
{
    std::string clicks = "31 move 400 184\n33 down left\n34 up left\n";
    for (int frame = 61; frame < 241; frame += 30) {
        clicks += std::to_string(frame) + " move 400 490\n" + std::to_string(frame + 2) + " down left\n" +
                  std::to_string(frame + 3) + " up left\n";
    }
    return clicks + "241 move 440 338\n243 down left\n244 up left\n";
}

// Settings in the folder that start past the splash pages, in a window of 800x600, as the clicks expect.
void WriteSettingsForTheClicks(const std::string& folder)
{
    const std::string previous = plat::ConfigFolder();
    plat::SetConfigFolder(folder);
    for (const auto& [name, value] : std::vector<std::pair<std::u16string, int>>{
             {u"launchmode", 1}, {u"winx1", 0}, {u"winy1", 0}, {u"winx2", 800}, {u"winy2", 600}})
        GetRegistrySettings()->SetInt(name, value);
    DeleteRegistrySettings();
    plat::SetConfigFolder(previous);
}

TEST(HostileDataPaths, NothingOutsideTheInstallIsOpenedOrWrittenAndStderrNamesTheFile)
{
    // Each reader names a bait file of its own beside the install; the SmallCard of one card names a file that
    // is not there (it would be composed and written), of another a picture whose turned copy's name a text holds.
    struct Reader {
        const char* name;
        const char* bait;
        const char* line;  // in the level script, with %s for the path; null: the card file's key
        const char* card;  // the card whose key names the path
    };
    const std::vector<Reader> readers = {
        {"load", "load.bmp", "load hostile_load %s", nullptr},
        {"loadsprite", "sprite.spk", "loadsprite hostile_sprite %s 1", nullptr},
        {"loadramtexture", "ram.spk", "loadramtexture hostile_ram %s", nullptr},
        {"loadfont", "font.bmp", "loadfont %s 96", nullptr},
        {"loadbackground's first", "back1.bmp", "loadbackground %s data\\table\\bg_gold.bmp", nullptr},
        {"loadbackground's second", "back2.bmp", "loadbackground data\\table\\bg_gold.bmp %s", nullptr},
        {"loadgamefont", "gamefont.bmp", "loadgamefont %s 96", nullptr},
        {"loadgamefont2", "gamefont2.bmp", "loadgamefont2 %s 96", nullptr},
        {"loadbiggamefont", "bigfont.bmp", "loadbiggamefont %s 96", nullptr},
        {"loadbiggamefont2", "bigfont2.bmp", "loadbiggamefont2 %s 96", nullptr},
        {"loadchop", "chop.chp", "loadchop hostile_chop %s", nullptr},
        {"loadbmp", "bmp.bmp", "loadbmp hostile_bmp %s", nullptr},
        {"LargeArt", "art.bmp", nullptr, "CD_WENUNMEL"},
        {"SmallCard of a missing picture", "composed.bmp", nullptr, "CD_MAVOLNEL"},
        {"SmallCard of a picture", "small.bmp", nullptr, "CD_DRAUMBER"},
    };
    struct Form {
        const char* name;
        // The path to a file beside the install, named from a folder depth levels below the install folder: the
        // language folder for SmallCard, the fonts folder for the font table.
        std::string (*path)(const std::string& outside, const std::string& file, int depth);
    };
    const std::vector<Form> forms = {
        {"a climb",
         [](const std::string&, const std::string& file, int depth) {
             std::string climb;
             for (int level = 0; level <= depth; ++level)
                 climb += "..\\";
             return climb + "outside\\" + file;
         }},
        {"an absolute path with '/'",
         [](const std::string& outside, const std::string& file, int) { return outside + "/" + file; }},
        {"an absolute path with '\\'",
         [](const std::string& outside, const std::string& file, int) {
             std::string path = outside + "/" + file;
             std::replace(path.begin(), path.end(), '/', '\\');
             return path;
         }},
    };
    const std::string toLesson = ClicksToTheDeal() + "300 quit\n";
    const test::TempDir config;
    const test::TempDir runtime;
    WriteSettingsForTheClicks(config.Path());
    const fs::path game = TESSEL_GAME_DIR;
    const std::string bait = ReadBytes(game / "data/table/fxborder_bk.bmp");
    // A face FreeType would read and draw with.
    const std::string face = ReadBytes(plat::SystemFontFolder() + "/DejaVuSerif.ttf");
    ASSERT_FALSE(face.empty());
    const std::string keptText = "a note of the learner's own, not a picture\n";

    // How deep below the install the reader names its paths from: data_en\ for a card's small picture.
    const auto depth = [](const Reader& reader) { return std::string(reader.name).starts_with("SmallCard") ? 1 : 0; };
    for (const Form& form : forms) {
        const test::TempDir root;
        const fs::path install = fs::path(root.Path()) / "install";
        const std::string outside = root.File("outside");
        fs::create_directories(install);
        for (const char* folder : {"data", "data_en"})
            fs::copy(game / folder, install / folder, fs::copy_options::recursive);
        for (const char* level : {"level02_u.cfg", "level03_u.cfg", "level04_u.cfg"})
            fs::copy_file(game / level, install / level);
        for (const Reader& reader : readers) {
            if (std::string(reader.name) != "SmallCard of a missing picture")
                root.Write(std::string("outside/") + reader.bait, bait);
        }
        root.Write("outside/small_r.bmp", keptText);
        root.Write("outside/face.ttf", face);
        // The font table's face of most texts, named from data\fonts\.
        const std::string facePath = form.path(outside, "face.ttf", 2);
        std::string fonts = ReadBytes(game / "data/fonts/fonts.cfg");
        Replace(fonts, "Arial = DejaVuSans.ttf,", "Arial = " + facePath + ",");
        root.Write("install/data/fonts/fonts.cfg", fonts);
        // Inside the install: a text where a card's turned picture would be written.
        root.Write("install/data_en/cards/CD_ESKINRIC_r.bmp", keptText);

        std::string level = ReadUtf16((game / "level01_u.cfg").string());
        std::string cards = ReadUtf16((game / "data_en/cards_phys_u.cfg").string());
        std::string hostile;
        for (const Reader& reader : readers) {
            const std::string path = form.path(outside, reader.bait, depth(reader));
            if (reader.line != nullptr) {
                std::string line = reader.line;
                Replace(line, "%s", path);
                hostile += line + "\r\n";
                continue;
            }
            const std::string key = depth(reader) == 1 ? "SmallCard = " : "LargeArt = ";
            const std::string block = std::string("definecard ") + reader.card + "\r\n";
            const std::size_t at = cards.find(block);
            ASSERT_NE(at, std::string::npos) << reader.card;
            const std::size_t keyAt = cards.find(key, at);
            ASSERT_NE(keyAt, std::string::npos) << reader.card;
            cards.replace(keyAt, cards.find("\r\n", keyAt) - keyAt, key + path);
        }
        Replace(level, "[INIT]\r\n", "[INIT]\r\n" + hostile);
        root.Write("install/level01_u.cfg", test::Utf16Le(level));
        root.Write("install/data_en/cards_phys_u.cfg", test::Utf16Le(cards));
        root.Write("run.txt", toLesson);

        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, outside.c_str(), IN_ALL_EVENTS), 0);
        const std::string errors = root.File("errors.txt");
        const std::vector<std::string> env = {"TESSEL_CONFIG_HOME=" + config.Path(),
                                              "XDG_RUNTIME_DIR=" + runtime.Path()};
        const int pid = test::SpawnProgram(
            "/bin/sh",
            {"-c", "exec \"$0\" \"$@\" 2>\"" + errors + "\"", TESSEL, "--headless", "--install-dir",
             install.string(), "--script", root.File("run.txt")},
            env);
        EXPECT_EQ(test::WaitProgramExit(pid, 180), 0) << form.name;
        const std::vector<std::string> touched = WatchedEvents(watch);
        ::close(watch);
        const std::string said = ReadBytes(errors);

        EXPECT_TRUE(touched.empty()) << form.name << ": files beside the install were opened or written: "
                                     << testing::PrintToString(touched);
        EXPECT_FALSE(fs::exists(root.File("outside/composed.bmp"))) << form.name;
        EXPECT_FALSE(fs::exists(root.File("outside/composed_r.bmp"))) << form.name;
        EXPECT_TRUE(ReadBytes(root.File("outside/small_r.bmp")) == keptText) << form.name << ": a text was replaced";
        std::string unsaid;
        for (const Reader& reader : readers) {
            const std::string named = reader.line != nullptr ? "level01_u.cfg" : "data_en\\cards_phys_u.cfg";
            const std::string line =
                named + ": the path " + form.path(outside, reader.bait, depth(reader)) + " leads out";
            if (said.find(line) == std::string::npos)
                unsaid += std::string("  ") + reader.name + ": " + line + "\n";
        }
        if (said.find("data\\fonts\\fonts.cfg: the path " + facePath + " leads out") == std::string::npos)
            unsaid += "  fonts.cfg: data\\fonts\\fonts.cfg: the path " + facePath + " leads out\n";
        EXPECT_TRUE(unsaid.empty()) << form.name << ": stderr does not say\n" << unsaid << "It says:\n" << said;
        EXPECT_TRUE(ReadBytes(install / "data_en/cards/CD_ESKINRIC_r.bmp") == keptText) << form.name << ": a text was replaced";
        EXPECT_NE(said.find("data_en\\cards\\CD_ESKINRIC_r.bmp: this file is no card picture"), std::string::npos)
            << form.name << ":\n" << said;
    }
}

} // namespace

// A card's small picture that cannot be read from or written to the install is composed in memory: the basic
// lesson deals its 40 cards onto the grid as the intact install does, with no box for a picture the program did
// not write or could not write, and stderr names each file once. The intact install here has no pictures yet, so
// that it composes and writes them all.
TEST(HostileDataPaths, ACardWhosePictureCannotBeReadOrWrittenIsDealtAsItIsWithoutABox)
{
    struct Case {
        const char* name;
        // Damages the install; the card file's text (ASCII of UTF-16LE) may be changed.
        std::function<void(const fs::path& install, std::string& cards)> damage;
        const char* said;  // a line stderr holds once; null: nothing more
    };
    const std::vector<Case> cases = {
        {"the intact install", [](const fs::path&, std::string&) {}, nullptr},
        {"every picture's path climbs out",
         [](const fs::path&, std::string& cards) {
             for (std::size_t at = cards.find("SmallCard = cards\\"); at != std::string::npos;
                  at = cards.find("SmallCard = cards\\", at))
                 cards.replace(at, 18, "SmallCard = ..\\..\\outside\\");
         },
         nullptr},
        {"the pictures' folder is a file",
         [](const fs::path& install, std::string&) {
             fs::remove_all(install / "data_en/cards");
             std::ofstream(install / "data_en/cards") << "not a folder\n";
         },
         "data_en\\cards\\CD_MAVOLNEL.bmp: this picture cannot be written; it is kept in memory"},
        {"a folder stands at each picture's path",
         [](const fs::path& install, std::string& cards) {
             const std::string key = "SmallCard = ";
             for (std::size_t at = cards.find(key); at != std::string::npos; at = cards.find(key, at + 1)) {
                 const std::size_t from = at + key.size();
                 std::string file = cards.substr(from, cards.find("\r\n", from) - from);
                 std::replace(file.begin(), file.end(), '\\', '/');
                 fs::create_directories(install / "data_en" / file);
             }
         },
         "data_en\\cards\\CD_MAVOLNEL.bmp: this file is no card picture"},
    };
    const test::TempDir config;
    const test::TempDir runtime;
    WriteSettingsForTheClicks(config.Path());
    const fs::path game = TESSEL_GAME_DIR;
    std::string dealt;  // the intact install's frame of the dealt grid
    for (const Case& c : cases) {
        const test::TempDir root;
        const fs::path install = fs::path(root.Path()) / "install";
        fs::create_directories(install);
        for (const char* folder : {"data", "data_en"})
            fs::copy(game / folder, install / folder, fs::copy_options::recursive);
        for (const char* level : {"level01_u.cfg", "level02_u.cfg", "level03_u.cfg", "level04_u.cfg"})
            fs::copy_file(game / level, install / level);
        fs::remove_all(install / "data_en/cards");
        fs::create_directories(install / "data_en/cards");
        std::string cards = ReadUtf16((game / "data_en/cards_phys_u.cfg").string());
        c.damage(install, cards);
        root.Write("install/data_en/cards_phys_u.cfg", test::Utf16Le(cards));
        // The deck lies dealt on the grid by frame 700.
        root.Write("run.txt", ClicksToTheDeal() + "700 save " + root.File("dealt.bmp") + "\n701 quit\n");
        const std::string errors = root.File("errors.txt");
        const int pid = test::SpawnProgram(
            "/bin/sh",
            {"-c", "exec \"$0\" \"$@\" 2>\"" + errors + "\"", TESSEL, "--headless", "--install-dir",
             install.string(), "--script", root.File("run.txt")},
            {"TESSEL_CONFIG_HOME=" + config.Path(), "XDG_RUNTIME_DIR=" + runtime.Path()});
        EXPECT_EQ(test::WaitProgramExit(pid, 180), 0) << c.name;
        const std::string said = ReadBytes(errors);
        const std::string frame = ReadBytes(root.File("dealt.bmp"));
        if (const char* const folder = std::getenv("TESSEL_SAVE_FRAMES"); folder != nullptr && !frame.empty())
            fs::copy_file(root.File("dealt.bmp"), std::string(folder) + "/dealt-" + c.name + ".bmp",
                          fs::copy_options::overwrite_existing);
        ASSERT_FALSE(frame.empty()) << c.name << ": no frame saved\n" << said;
        EXPECT_EQ(said.find("Unable to Create Bitmap File"), std::string::npos) << c.name << ": a box came:\n" << said;
        if (c.said != nullptr) {
            std::size_t lines = 0;
            for (std::size_t at = said.find(c.said); at != std::string::npos; at = said.find(c.said, at + 1))
                ++lines;
            EXPECT_EQ(lines, 1u) << c.name << ":\n" << said;
        }
        if (dealt.empty())
            dealt = frame;
        else
            EXPECT_TRUE(frame == dealt) << c.name << ": the dealt grid differs from the intact install's";
    }
}
