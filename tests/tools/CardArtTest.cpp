// Card pictures: every card has one at the art size, no two cards share a picture, each kind of creature has a
// figure of its own, spell and enchantment kinds have motifs of their own, and the subject is large enough to read
// in the small card's window: upright kinds by their outlines, every figure whole, every spell against its sky.
#include "cards/CardIds.h"
#include "platform/Platform.h"
#include "tools/ArtCompiler.h"
#include "tools/ArtSketch.h"
#include "tools/CardArt.h"
#include "tools/ContactSheet.h"
#include "tools/CreatureFigure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <vector>

namespace {

// The cards of the data set by source file (one a colour, plus lands and artifacts).
std::map<std::string, std::vector<datac::CardArtFacts>> CardsByFile()
{
    std::map<std::string, std::vector<datac::CardArtFacts>> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TESSEL_SOURCE_DIR) + "/data/cards")) {
        if (entry.path().extension() != ".cards")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        files[entry.path().stem().string()] = datac::ReadCardArtFacts(text);
    }
    return files;
}

// The small card shows the picture in a window of 58 by 41 pixels (cards/CardOverLay.cpp).
constexpr int SMALL_ART_WIDTH = 58;
constexpr int SMALL_ART_HEIGHT = 41;

// Drawing lines rendered on a canvas of the given size, rows from the top.
datac::SheetPicture Render(const std::string& lines, int width, int height)
{
    datac::Diagnostics diagnostics;
    datac::ArtCompiler compiler;
    const std::string source =
        "image probe.bmp " + std::to_string(width) + " " + std::to_string(height) + "\n" + lines + "end\n";
    datac::SheetPicture picture;
    if (!compiler.AddSource("probe", source, diagnostics) || compiler.Images().size() != 1 ||
        !datac::DecodeSheetPicture("probe.bmp", compiler.Images()[0].bmp, picture))
        ADD_FAILURE() << "the probe does not draw";
    return picture;
}

// How much of each pixel the lines cover (0 to 255): drawn once over a dark and once over a light ground, a
// pixel they cover wholly is alike in both.
std::vector<int> Coverage(const std::string& lines, int width, int height)
{
    const datac::SheetPicture dark = Render("  fill #101010\n" + lines, width, height);
    const datac::SheetPicture light = Render("  fill #f0f0f0\n" + lines, width, height);
    std::vector<int> covered(static_cast<std::size_t>(width * height), 0);
    for (std::size_t i = 0; i < covered.size() && i < dark.pixels.size() && i < light.pixels.size(); ++i) {
        const int gap = static_cast<int>((light.pixels[i] >> 8) & 0xFF) - static_cast<int>((dark.pixels[i] >> 8) & 0xFF);
        covered[i] = std::clamp(255 - gap * 255 / 0xE0, 0, 255);
    }
    return covered;
}

// A picture's values averaged down to the small card's art window.
std::vector<int> Shrink(const std::vector<int>& values)
{
    const int W = datac::CARD_ART_WIDTH;
    const int H = datac::CARD_ART_HEIGHT;
    std::vector<int> small(SMALL_ART_WIDTH * SMALL_ART_HEIGHT, 0);
    for (int y = 0; y < SMALL_ART_HEIGHT; ++y) {
        for (int x = 0; x < SMALL_ART_WIDTH; ++x) {
            long sum = 0;
            int count = 0;
            for (int sy = y * H / SMALL_ART_HEIGHT; sy < (y + 1) * H / SMALL_ART_HEIGHT; ++sy) {
                for (int sx = x * W / SMALL_ART_WIDTH; sx < (x + 1) * W / SMALL_ART_WIDTH; ++sx, ++count)
                    sum += values[static_cast<std::size_t>(sy * W + sx)];
            }
            small[static_cast<std::size_t>(y * SMALL_ART_WIDTH + x)] = count > 0 ? static_cast<int>(sum / count) : 0;
        }
    }
    return small;
}

std::vector<int> Luminance(const datac::SheetPicture& picture)
{
    std::vector<int> values;
    for (const std::uint32_t rgb : picture.pixels)
        values.push_back(static_cast<int>((((rgb >> 16) & 0xFF) * 299 + ((rgb >> 8) & 0xFF) * 587 + (rgb & 0xFF) * 114) / 1000));
    return values;
}

// The pixels of the small art window that a kind's figure covers at least half, standing in the middle of the
// picture at the height of a middling creature, facing right.
std::vector<bool> SmallFigureMask(const std::string& figure)
{
    datac::ArtSketch sketch(datac::CARD_ART_WIDTH, datac::CARD_ART_HEIGHT);
    sketch.Place(datac::CARD_ART_WIDTH / 2, datac::CARD_ART_HEIGHT - 20, 80, false);
    datac::DrawCreatureFigure(sketch, figure, {"#ffffff", "#ffffff", "#ffffff40"});
    const std::vector<int> small = Shrink(Coverage(sketch.Text(), datac::CARD_ART_WIDTH, datac::CARD_ART_HEIGHT));
    std::vector<bool> mask;
    for (const int value : small)
        mask.push_back(value >= 128);
    return mask;
}

TEST(CardArtTest, EveryCardHasAPictureOfItsOwn)
{
    std::map<std::string, std::string> owners;  // picture bytes -> card
    for (int id = 1; id < CD_NUMBER_OF_CARD_DEFS; ++id) {
        const std::string name = plat::ToUtf8(GetCardIdName(id));
        std::ifstream in(std::string(TESSEL_GAME_DIR) + "/data/cardart/" + name + ".bmp", std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_GE(bytes.size(), 54u) << name;
        EXPECT_EQ(bytes.substr(0, 2), "BM") << name;
        const auto side = [&](std::size_t at) {
            return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
        };
        EXPECT_EQ(side(18), datac::CARD_ART_WIDTH) << name;
        EXPECT_EQ(side(22), datac::CARD_ART_HEIGHT) << name;
        const auto [first, isNew] = owners.emplace(bytes, name);
        EXPECT_TRUE(isNew) << name << " looks exactly like " << first->second;
    }
}

TEST(CardArtTest, ReadsTheFactsThePictureIsComposedFrom)
{
    const std::vector<datac::CardArtFacts> cards = datac::ReadCardArtFacts(
        "# a comment\n[CD_ONE]\nName = One\nCost = 2G\nCardType = CT_CREATURE\nType = Creature - Wurm\n"
        "Power = 4\nToughness = 5\n\n[CD_TWO]\nCost=W\nCardType= CT_LAND\n");
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].id, "CD_ONE");
    EXPECT_EQ(cards[0].cost, "2G");
    EXPECT_EQ(cards[0].type, "Creature - Wurm");
    EXPECT_EQ(cards[0].power, 4);
    EXPECT_EQ(cards[0].toughness, 5);
    EXPECT_EQ(cards[1].cardType, "CT_LAND");
    // The same facts under two identifiers still make two pictures.
    datac::CardArtFacts twin = cards[0];
    twin.id = "CD_TWIN";
    const std::string one = datac::CardArtSource({cards[0]});
    const std::string other = datac::CardArtSource({twin});
    EXPECT_NE(one.substr(one.find('\n')), other.substr(other.find('\n')));
}

// Half of a colour's creatures standing as one figure reads as a set of copies: no figure may carry more than a
// quarter of them, and every kind the cards name has a figure that depicts it.
TEST(CardArtTest, EachColourSpreadsItsCreaturesOverFiguresOfTheirKinds)
{
    int colours = 0;
    for (const auto& [file, cards] : CardsByFile()) {
        std::map<std::string, int> uses;
        int creatures = 0;
        for (const datac::CardArtFacts& card : cards) {
            if (card.cardType != "CT_CREATURE")
                continue;
            ++creatures;
            const std::string figure = datac::CreatureFigureOf(card.type);
            EXPECT_NE(figure, "person") << card.id << " (" << card.type << ") has no figure of its kind";
            ++uses[figure];
        }
        if (creatures < 8)
            continue;
        ++colours;
        for (const auto& [figure, count] : uses)
            EXPECT_LE(count * 4, creatures) << file << ": " << count << " of " << creatures << " creatures are " << figure;
    }
    EXPECT_EQ(colours, 5);
}

// A kind drawn as another kind (a crab as a boar, a sphinx as a drake) misleads: each figure depicts one kind,
// under each of its names.
TEST(CardArtTest, NoKindIsDrawnAsAnother)
{
    const std::map<std::string, std::string> expected = {
        {"Creature - Crab", "crab"},           {"Creature - Turtle", "turtle"},
        {"Creature - Tortoise", "turtle"},     {"Creature - Sphinx", "sphinx"},
        {"Creature - Elemental", "elemental"}, {"Creature - Guardian", "guardian"},
        {"Creature - Sea Serpent", "sea serpent"}, {"Creature - Serpent", "serpent"},
        {"Creature - Rat Swarm", "rat swarm"}, {"Creature - Rat", "rat"},
        {"Creature - Wolves", "wolves"},       {"Artifact Creature - Golem", "golem"},
    };
    for (const auto& [type, figure] : expected)
        EXPECT_EQ(datac::CreatureFigureOf(type), figure) << type;

    std::map<std::string, std::set<std::string>> kinds;  // figure -> the type lines drawn as it
    for (const auto& [file, cards] : CardsByFile()) {
        for (const datac::CardArtFacts& card : cards) {
            if (card.cardType == "CT_CREATURE")
                kinds[datac::CreatureFigureOf(card.type)].insert(card.type);
        }
    }
    for (const auto& [figure, types] : kinds) {
        if (figure == "turtle")
            continue;  // turtles and tortoises, one kind under two names
        EXPECT_EQ(types.size(), 1u) << figure << " stands for " << types.size() << " kinds, " << *types.begin()
                                    << " and " << *types.rbegin();
    }
}

TEST(CardArtTest, SpellsAndEnchantmentsOfEachKindHaveAMotifOfTheirOwn)
{
    const auto motif = [](const char* cardType, const char* type) {
        datac::CardArtFacts card;
        card.id = "CD_SAMPLE";
        card.cost = "1U";
        card.cardType = cardType;
        card.type = type;
        return datac::PlanCardArt(card).motif;
    };
    const std::string sorcery = motif("CT_SORCERY", "Sorcery");
    const std::string instant = motif("CT_INSTANT", "Instant");
    const std::string aura = motif("CT_ENCHANT", "Enchant Creature");
    const std::string global = motif("CT_ENCHANT", "Enchantment");
    EXPECT_NE(sorcery, instant);
    EXPECT_NE(aura, global);
    EXPECT_EQ(motif("CT_ENCHANT", "Enchant Land"), aura);
    const std::set<std::string> all = {sorcery, instant, aura, global, motif("CT_ARTIFACT", "Artifact"),
                                       motif("CT_CREATURE", "Creature - Wall")};
    EXPECT_EQ(all.size(), 6u);
}

// The small card shows the picture at about a third of its size: a subject under a third of the picture's height
// is a speck there.
TEST(CardArtTest, EverySubjectFillsAThirdOfThePictureHeight)
{
    int subjects = 0;
    for (const auto& [file, cards] : CardsByFile()) {
        for (const datac::CardArtFacts& card : cards) {
            const datac::CardArtPlan plan = datac::PlanCardArt(card);
            if (plan.motif == "land")
                continue;
            ++subjects;
            EXPECT_GE(plan.subject.height * 3, datac::CARD_ART_HEIGHT)
                << card.id << " (" << plan.motif << ") is " << plan.subject.height << " pixels tall";
            EXPECT_GE(plan.subject.width, 12) << card.id;
        }
    }
    EXPECT_GT(subjects, 240);
}

// Upright figures of one colour are told apart at the small card's size by their outline alone (pose, width,
// headgear, mount): any two differ in at least a fifth of the pixels either covers.
TEST(CardArtTest, UprightKindsOfOneColourHaveOutlinesOfTheirOwnAtTheSmallSize)
{
    const std::map<std::string, std::vector<std::string>> upright = {
        {"white", {"knight", "cleric", "soldier", "guardian", "paladin", "warden", "monk", "archer"}},
        {"red", {"goblin", "raider", "berserker", "duelist", "shaman", "minotaur", "barbarian", "ogre", "giant"}},
        {"blue", {"wizard", "merfolk"}},
        {"black", {"zombie", "skeleton", "vampire", "assassin", "nightstalker", "ghoul"}},
        {"green", {"elf", "troll", "treefolk"}},
    };
    for (const auto& [colour, figures] : upright) {
        std::vector<std::vector<bool>> masks;
        for (const std::string& figure : figures)
            masks.push_back(SmallFigureMask(figure));
        for (std::size_t a = 0; a < figures.size(); ++a) {
            const std::vector<bool>& one = masks[a];
            for (std::size_t b = a + 1; b < figures.size(); ++b) {
                const std::vector<bool>& other = masks[b];
                int differ = 0, covered = 0;
                for (std::size_t i = 0; i < one.size(); ++i) {
                    differ += one[i] != other[i];
                    covered += one[i] || other[i];
                }
                EXPECT_GE(differ * 5, covered) << colour << ": " << figures[a] << " and " << figures[b] << " differ in "
                                               << differ << " of " << covered << " pixels";
            }
        }
    }
}

// A head or raised arm above the picture's top is cut off: every creature's figure lies wholly inside it.
TEST(CardArtTest, EveryFigureLiesInsideThePicture)
{
    const int W = datac::CARD_ART_WIDTH;
    const int H = datac::CARD_ART_HEIGHT;
    const int margin = 60;
    int figures = 0;
    for (const auto& [file, cards] : CardsByFile()) {
        for (const datac::CardArtFacts& card : cards) {
            if (card.cardType != "CT_CREATURE")
                continue;
            ++figures;
            const datac::CardArtPlan plan = datac::PlanCardArt(card);
            // Drawn on a larger canvas with the picture in its middle, so what leaves the picture shows.
            const int wide = W + 2 * margin;
            const std::vector<int> covered = Coverage("  origin " + std::to_string(margin) + " " + std::to_string(margin) +
                                                          "\n" + plan.subjectLines,
                                                      wide, H + 2 * margin);
            int outside = 0;
            for (int y = 0; y < H + 2 * margin; ++y) {
                for (int x = 0; x < wide; ++x) {
                    const bool inside = x >= margin && x < margin + W && y >= margin && y < margin + H;
                    outside += !inside && covered[static_cast<std::size_t>(y * wide + x)] >= 128;
                }
            }
            EXPECT_EQ(outside, 0) << card.id << " (" << plan.motif << ") leaves the picture by " << outside << " pixels";
        }
    }
    EXPECT_GT(figures, 150);
}

// A spell's motif reads on its colour's sky: over the pixels it covers at the small card's size, it differs from
// the landscape behind it by a quarter of the brightness range on average.
TEST(CardArtTest, SpellMotifsKeepTheirContrastOnEveryColoursBackground)
{
    const int W = datac::CARD_ART_WIDTH;
    const int H = datac::CARD_ART_HEIGHT;
    int spells = 0;
    for (const auto& [file, cards] : CardsByFile()) {
        for (const datac::CardArtFacts& card : cards) {
            if (card.cardType != "CT_INSTANT" && card.cardType != "CT_SORCERY")
                continue;
            ++spells;
            const datac::CardArtPlan plan = datac::PlanCardArt(card);
            const std::vector<int> motif = Shrink(Coverage(plan.subjectLines, W, H));
            const std::vector<int> behind = Shrink(Luminance(Render(plan.backdropLines, W, H)));
            const std::vector<int> whole = Shrink(Luminance(Render(plan.backdropLines + plan.subjectLines, W, H)));
            long difference = 0;
            int pixels = 0;
            for (std::size_t i = 0; i < motif.size(); ++i) {
                if (motif[i] < 128)
                    continue;
                ++pixels;
                difference += std::abs(whole[i] - behind[i]);
            }
            ASSERT_GT(pixels, 0) << card.id;
            EXPECT_GE(difference * 4, pixels * 255L)
                << file << " " << card.id << " (" << plan.motif << "): the motif differs by " << difference / pixels
                << " of 255 from the sky behind it";
        }
    }
    EXPECT_GT(spells, 40);
}

} // namespace
