// Paths named inside the data files stay inside the install's data folder: one that climbs out with ".." is not
// read, and the log names the file that asked for it. Each path here climbs out and back in to a file that
// exists, so that only the refusal keeps it from being read.
#include "tests/app/AppFixture.h"

#include "cards/UndefinedCards.h"
#include "engine/scene/Actor.h"
#include "engine/scene/GameDisplay.h"
#include "engine/scene/ScriptParser.h"
#include "gui/GUI_Manager.h"
#include "rules/Decks.h"
#include "rules/PlayerState.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class DataFolderTest : public test::AppFixture {};

std::string ReadUtf16(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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

TEST_F(DataFolderTest, APathThatLeadsOutOfTheDataFolderIsNotReadAndItsFileIsNamed)
{
    UseShippedData({"level01_u.cfg"});
    std::string level = ReadUtf16(m_Game.File("level01_u.cfg"));
    Replace(level, "[INIT]\r\n", "[INIT]\r\nloadbmp climbed data\\table\\..\\..\\data\\table\\fxborder_bk.bmp\r\n");
    m_Game.Write("level01_u.cfg", test::Utf16Le(level));
    std::string skin = ReadUtf16(m_Game.File("data/GUI/Skins/Physical.skn"));
    Replace(skin, "borders\\Phys_LT.bmp", "borders\\..\\borders\\Phys_LT.bmp");
    m_Game.Write("data/GUI/Skins/Physical.skn", test::Utf16Le(skin));

    const test::ScopedLog log;
    int climbed = -1;
    RunInside([&climbed] {
        s_RequestedGameMode = 1;
        s_GameMode = -1;
        for (int i = 0; i < 5; ++i)
            test::TickOnce();
        climbed = GetTextureByName(u"climbed");
        // A message box wears the skin.
        GetGameDisplay()->AddMessageWindow(0, 10, u"A box", 200, 200, nullptr, false, 0, 0, 1, u"psok", u"psokmo",
                                           nullptr, 30, 0, 0);
        for (int i = 0; i < 3; ++i)
            test::TickOnce();
    });
    EXPECT_EQ(climbed, 0) << "the level script's image was read";
    EXPECT_EQ(log.Count("level01_u.cfg: the path data\\table\\..\\..\\data\\table\\fxborder_bk.bmp leads out"), 1)
        << log.Text();
    // The skin is named from the install folder, as the level script is.
    EXPECT_EQ(log.Count("Tessel: data\\GUI\\Skins\\Physical.skn: the path borders\\..\\borders\\Phys_LT.bmp leads out"),
              1)
        << log.Text();
}

// A .bmp header of an image larger than a texture can be, without its pixels.
std::string OverLargeBitmap()
{
    std::string header(54, '\0');
    const auto put32 = [&header](std::size_t at, std::uint32_t value) {
        for (int byte = 0; byte < 4; ++byte)
            header[at + static_cast<std::size_t>(byte)] = static_cast<char>(value >> (8 * byte));
    };
    header[0] = 'B';
    header[1] = 'M';
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, 9000);
    put32(22, 9000);
    header[26] = 1;
    header[28] = 24;
    return header;
}

// Each damaged file of the menu is named once, by its path from the install folder: a layout's path that climbs
// out, a background that is missing, no picture or larger than a texture can be.
TEST_F(DataFolderTest, DamagedFilesOfTheMenuAreNamedOnceFromTheInstallFolder)
{
    struct Case {
        const char* name;
        const char* file;  // replaced by damage (removed when it is empty), or (with from) its text from replaced by to
        std::string damage;
        const char* said;
        std::u16string from = {};
        std::u16string to = {};
        const char* once = nullptr;  // words the whole log holds once, when given
    };
    const std::vector<Case> cases = {
        {"a layout's path that climbs out", "data/GUI/Interfaces/PhysicalOnlyMain.GUI", "",
         "Tessel: data\\GUI\\Interfaces\\PhysicalOnlyMain.GUI: the path ..\\kgrounds\\menu_back.bmp leads out",
         u"backgrounds\\menu_back.bmp", u"..\\kgrounds\\menu_back.bmp"},
        {"a background that is no picture", "data/backgrounds/menu_back.bmp", "not a picture\n",
         "Tessel: data\\backgrounds\\menu_back.bmp cannot be decoded as"},
        {"a missing background", "data/backgrounds/menu_back.bmp", "",
         "Tessel: data\\backgrounds\\menu_back.bmp: this picture is missing or cannot be read"},
        {"a background larger than a texture can be", "data/backgrounds/menu_back.bmp", OverLargeBitmap(),
         "Tessel: data\\backgrounds\\menu_back.bmp cannot be decoded as a .bmp image (9000 x 9000 pixels, larger "
         "than a texture can be)",
         {}, {}, "larger than a texture"},
    };
    for (const Case& c : cases) {
        UseShippedData({});
        SetSetting(u"launchmode", 1);
        if (!c.from.empty()) {
            std::ifstream in(m_Game.File(c.file), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const std::string from(reinterpret_cast<const char*>(c.from.data()), c.from.size() * 2);
            const std::string to(reinterpret_cast<const char*>(c.to.data()), c.to.size() * 2);
            Replace(bytes, from, to);
            m_Game.Write(c.file, bytes);
        } else if (c.damage.empty()) {
            std::filesystem::remove(m_Game.File(c.file));
        } else {
            m_Game.Write(c.file, c.damage);
        }
        const test::ScopedLog log;
        RunInside([] {
            for (int i = 0; i < 5; ++i)
                test::TickOnce();
        });
        EXPECT_EQ(log.Count(c.said), 1) << c.name << "\n" << log.Text();
        if (c.once != nullptr) {
            EXPECT_EQ(log.Count(c.once), 1) << c.name << "\n" << log.Text();
        }
        EXPECT_EQ(log.Text().find(m_Game.Path()), std::string::npos) << c.name << ": a file named by its absolute path\n"
                                                                     << log.Text();
        // The next case starts from the shipped data.
        std::filesystem::remove(m_Game.File(c.file));
    }
}

// A missing menu layout or level script is named in the log and in a box, not left to a black window without a
// word: the learner is back at the main menu, whose screen shows.
TEST_F(DataFolderTest, AMissingLayoutOrLevelScriptIsNamed)
{
    UseShippedData({});
    std::filesystem::remove(m_Game.File("data/GUI/Interfaces/LearnMore.GUI"));
    SetSetting(u"launchmode", 1);
    const std::size_t boxesBefore = plat::headless::MessageBoxes().size();
    const test::ScopedLog log;
    struct Seen {
        int screen = -1;
        int mode = -1;
        int menus = 0;
    };
    Seen afterLayout;
    Seen afterScript;
    const auto look = [](Seen& seen) {
        seen.screen = GetGameDisplay()->GetScreen();
        seen.mode = s_GameMode;
        seen.menus = static_cast<int>(GetGUIManager()->GetInterfaces().size());
    };
    RunInside([&] {
        for (int i = 0; i < 3; ++i)
            test::TickOnce();
        GetGameDisplay()->SetScreen(4, true);
        for (int i = 0; i < 3; ++i)
            test::TickOnce();
        look(afterLayout);
        s_RequestedGameMode = 1;
        s_GameMode = -1;
        for (int i = 0; i < 3; ++i)
            test::TickOnce();
        look(afterScript);
    });
    EXPECT_EQ(log.Count("GUI: the layout data\\GUI\\Interfaces\\LearnMore.GUI cannot be read"), 1) << log.Text();
    EXPECT_EQ(log.Count("level01_u.cfg: this level script is missing or cannot be read"), 1) << log.Text();
    const std::vector<plat::headless::MessageBoxRecord>& boxes = plat::headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), boxesBefore + 2);
    EXPECT_NE(boxes[boxesBefore].text.find(u"LearnMore.GUI:\n"), std::u16string::npos);
    EXPECT_NE(boxes[boxesBefore + 1].text.find(u"level01_u.cfg:\n"), std::u16string::npos);
    for (const Seen& seen : {afterLayout, afterScript}) {
        EXPECT_EQ(seen.screen, 1);
        EXPECT_EQ(seen.mode, 0);
        EXPECT_EQ(seen.menus, 1);
    }
}

// A level script that spawns no players leaves for the main menu with its box; the same program then starts the
// lesson from the intact script, its players spawned and both decks dealt whole.
TEST_F(DataFolderTest, AfterALevelScriptWithoutPlayersTheIntactLessonStillStarts)
{
    UseShippedData({"level01_u.cfg"});
    const std::string intact = ReadUtf16(m_Game.File("level01_u.cfg"));
    std::string level = intact;
    Replace(level, "spawn player 0", "spwan player 0");
    m_Game.Write("level01_u.cfg", test::Utf16Le(level));
    const std::size_t boxesBefore = plat::headless::MessageBoxes().size();
    const test::ScopedLog log;
    int damagedMode = -1;
    int screen = -1;
    bool players = false;
    std::vector<int> dealt;
    RunInside([&] {
        s_RequestedGameMode = 1;
        s_GameMode = -1;
        for (int i = 0; i < 3; ++i)
            test::TickOnce();
        damagedMode = s_GameMode;
        screen = GetGameDisplay()->GetScreen();
        m_Game.Write("level01_u.cfg", test::Utf16Le(intact));
        s_RequestedGameMode = 1;
        for (int i = 0; i < 5; ++i)
            test::Tick();
        players = FindActorByName(u"player") != nullptr && FindActorByName(u"cpuplayer") != nullptr;
        for (const int player : {PLAYER_HUMAN, PLAYER_CPU}) {
            const DeckList& deck = GetDeckList(player);
            dealt.insert(dealt.end(), deck.begin(), deck.end());
        }
    });
    EXPECT_EQ(log.Count("level01_u.cfg: this level script sets up no table, players or hand (it spawns no player)"),
              1)
        << log.Text();
    ASSERT_EQ(plat::headless::MessageBoxes().size(), boxesBefore + 1);
    EXPECT_EQ(damagedMode, 0);
    EXPECT_EQ(screen, 1);
    EXPECT_TRUE(players);
    EXPECT_EQ(std::count_if(dealt.begin(), dealt.end(), IsCardDefined), 2 * DECK_SIZE);
}

} // namespace
