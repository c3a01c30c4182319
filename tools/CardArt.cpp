/*
 * Turns a plain card description file into text commands for procedural card art. ReadCardArtFacts
 * parses "[id]" sections with Key=Value lines into CardArtFacts. PlanCardArt then builds one
 * picture per card on an ArtSketch: sky, sun, hills and ground, then a subject chosen from the
 * card type, then grain and a frame. It splits the result into backdrop text, subject text and a
 * complete source block. Every random choice comes from a Dice seeded with the card's id, so a
 * card always gets the same picture, and the order of the draws is part of that result.
 * CardArtSource joins the blocks of all cards.
 */
#include "tools/CardArt.h"

#include "tools/ArtSketch.h"
#include "tools/CreatureFigure.h"
#include "tools/SourceText.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace datac {

namespace {

// Five 0xRRGGBB colours per card colour. The sky gradient, hills and ground are all mixed from
// these, and the figures' ink is taken from them too.
struct Palette {
    std::uint32_t skyTop, skyLow, ground, accent, shade;
};

// White, blue, black, red, green, and no colour (artifacts).
constexpr Palette PALETTES[] = {
    {0xF4E9C4, 0xFFF8E6, 0xB8A87A, 0xFFE070, 0x6A5A38}, {0x1E4E8C, 0x8CC4F0, 0x1A3A5E, 0xE8F6FF, 0x0A1A30},
    {0x24182C, 0x5A4A6A, 0x1A1420, 0xB0E070, 0x0C0810}, {0xC04A1C, 0xF8B060, 0x5A2010, 0xFFF0A0, 0x2A0A06},
    {0x5A9A4A, 0xD0EAA0, 0x2A5A24, 0xFFF0A0, 0x10280E}, {0x6A7078, 0xC8D0D8, 0x4A5058, 0xF0C060, 0x1C2024},
};

// Blends each of the three 8-bit channels separately, moving t/256 of the way from a to b. For
// example, a channel of 0 towards 255 with t = 128 gives 255*128/256 = 127. The top byte of the
// result is always zero.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int t)  // t of 256 towards b
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF);
        const int cb = static_cast<int>((b >> shift) & 0xFF);
        out |= static_cast<std::uint32_t>(ca + (cb - ca) * t / 256) << shift;
    }
    return out;
}

// Writes "#rrggbb", or "#rrggbbaa" when alpha is below 255. Callers use Hex(0, a).substr(7) to get
// only the two alpha digits, so 0xc0 becomes "c0" and can be appended to another "#rrggbb".
std::string Hex(std::uint32_t rgb, int alpha = 255)
{
    char text[16];
    if (alpha >= 255)
        std::snprintf(text, sizeof text, "#%06x", rgb & 0xFFFFFF);
    else
        std::snprintf(text, sizeof text, "#%06x%02x", rgb & 0xFFFFFF, alpha);
    return text;
}

// A small deterministic generator seeded by the card's identifier.
class Dice {
public:
    // Folds each byte of the seed into the state, so equal ids give equal pictures, and any change
    // to an id changes every later draw.
    explicit Dice(std::string_view seed)
    {
        for (const char ch : seed) {
            m_state ^= static_cast<unsigned char>(ch);
            m_state *= 1099511628211ull;
        }
    }
    // Scrambles the state once per call and returns it modulo below, so results fall in 0 to below
    // - 1. Every call advances the state, so adding, removing or reordering calls shifts all later
    // choices.
    int Next(int below)
    {
        m_state ^= m_state >> 33;
        m_state *= 0xFF51AFD7ED558CCDull;
        m_state ^= m_state >> 29;
        return static_cast<int>(m_state % static_cast<std::uint64_t>(below));
    }

private:
    // Starting value that the seed bytes are folded into.
    std::uint64_t m_state = 14695981039346656037ull;
};

// Weighted sum of the channels in thousandths, giving 0 to 255. White gives 255 and pure blue
// gives 255*114/1000 = 29.
int Brightness(std::uint32_t rgb)
{
    return static_cast<int>((((rgb >> 16) & 0xFF) * 299 + ((rgb >> 8) & 0xFF) * 587 + (rgb & 0xFF) * 114) / 1000);
}

// Returns the index of the first of W, U, B, R, G found anywhere in the cost, in that order. A
// cost "2RG" therefore gets the red palette, 3, and a cost with none of them gets 5.
int PaletteOf(const std::string& cost)
{
    constexpr std::string_view LETTERS = "WUBRG";
    for (std::size_t i = 0; i < LETTERS.size(); ++i) {
        if (cost.find(LETTERS[i]) != std::string::npos)
            return static_cast<int>(i);
    }
    return 5;
}

// Cosine and sine of the twelfths and sixteenths of a turn, in hundredths, for rings and stars.
constexpr int COS12[] = {100, 87, 50, 0, -50, -87, -100, -87, -50, 0, 50, 87};
constexpr int SIN12[] = {0, 50, 87, 100, 87, 50, 0, -50, -87, -100, -87, -50};
// The sixteenth-turn table gives the sixteen corners of the sigil's star.
constexpr int COS16[] = {100, 92, 71, 38, 0, -38, -71, -92, -100, -92, -71, -38, 0, 38, 71, 92};
constexpr int SIN16[] = {0, 38, 71, 92, 100, 92, 71, 38, 0, -38, -71, -92, -100, -92, -71, -38};

// A type starting with "Enchant " counts as an aura, so it is drawn around a single figure.
bool IsAura(const CardArtFacts& card)
{
    return card.type.starts_with("Enchant ");
}

// Creatures take the figure that CreatureFigureOf derives from their type line. Any card type not
// matched below, lands included, falls through to "land".
std::string MotifOf(const CardArtFacts& card)
{
    if (card.cardType == "CT_CREATURE")
        return CreatureFigureOf(card.type);
    if (card.cardType == "CT_SORCERY")
        return "ritual";
    if (card.cardType == "CT_INSTANT")
        return "bolt";
    if (card.cardType == "CT_ENCHANT")
        return IsAura(card) ? "aura" : "sigil";
    if (card.cardType == "CT_ARTIFACT")
        return "relic";
    return "land";
}

// The light a spell strikes with: white with a glow of the colour's accent against a dark sky; against a pale
// one, where white and a pale glow vanish, the figures' dark ink rimmed with the accent and only a faint glow.
struct SpellLight {
    std::string core;  // the pillar's or bolt's heart
    std::string rim;   // its edge
    int glow = 0xc0;   // the halo's alpha at its centre
};

// The sorcery's rite: a ring of standing stones on the ground and a pillar of light rising from it to the sky.
void DrawRitual(ArtSketch& sketch, int x, int ground, const FigureInk& ink, const SpellLight& light, const std::string& floor,
                Dice& dice)
{
    // The same Place call sets the origin for everything after it, and the first die roll decides
    // the mirroring.
    sketch.Place(x, ground, 100, dice.Next(2) == 0);
    // The halo's centre alpha comes from light.glow, and it fades to the detail colour at alpha
    // 00.
    sketch.Line("radial " + std::to_string(x - 46) + " " + std::to_string(ground - 58) + " 92 80 " + ink.detail +
                Hex(0, light.glow).substr(7) + " " + ink.detail + "00");
    sketch.Oval(0, 2, 40, 9, ink.detail);
    sketch.Oval(0, 2, 33, 6, floor);
    // The wider rim box is drawn first so the narrower core covers its middle. Both run from the
    // ground to ground + 8, which takes the pillar to the top of the picture.
    sketch.Box(-9, 0, 9, ground + 8, light.rim);
    sketch.Box(-4, 0, 4, ground + 8, light.core);
    // Each stone is {centre offset, base height, stone height}, so the inner four are short and
    // the outer two stand taller. Each stone's left edge is nudged by up to one more unit to the
    // left.
    const int stones[][3] = {{-30, 6, 16}, {-14, 9, 12}, {14, 9, 12}, {30, 6, 17}, {-40, -1, 22}, {40, -2, 24}};
    for (const auto& stone : stones) {
        const int left = stone[0] - 4 - dice.Next(2);
        sketch.Shape({left, stone[1], left + 9, stone[1], left + 8, stone[1] + stone[2], left + 4, stone[1] + stone[2] + 3,
                      left + 1, stone[1] + stone[2]},
                     ink.body);
    }
    // A glowing orb hangs in the pillar at a height between 64 and 75, with a small bright heart
    // near 70.
    sketch.Oval(0, 64 + dice.Next(12), 9, 9, ink.glow);
    sketch.Oval(0, 70, 5, 5, ink.detail);
}

// The instant's strike: a forked bolt from the top of the sky to the ground, bursting where it lands.
void DrawBolt(ArtSketch& sketch, int x, int ground, const FigureInk& ink, const SpellLight& light, Dice& dice)
{
    sketch.Place(x, ground, 100, dice.Next(2) == 0);
    // The bolt begins at ground + 4, the full height given to the pillar above.
    const int top = ground + 4;
    // Holds x, y pairs: a start near the top, four zigzag points at 4/5 to 1/5 of the height, and
    // the landing point (0, 0). With top = 100 the inner heights are 80, 60, 40 and 20.
    std::vector<int> path = {dice.Next(30) - 24, top};
    const int steps = 5;
    for (int i = 1; i < steps; ++i)
        path.insert(path.end(), {(i % 2 == 0 ? -10 : 12) + dice.Next(8), top - top * i / steps});
    path.insert(path.end(), {0, 0});
    // Walks down the path shifted left by half and back up shifted right by half, which gives a
    // closed band 2*half wide around the zigzag.
    const auto outline = [&](int half) {
        std::vector<int> corners;
        for (std::size_t i = 0; i < path.size(); i += 2)
            corners.insert(corners.end(), {path[i] - half, path[i + 1]});
        for (std::size_t i = path.size(); i >= 2; i -= 2)
            corners.insert(corners.end(), {path[i - 2] + half, path[i - 1]});
        return corners;
    };
    sketch.Line("radial " + std::to_string(x - 34) + " " + std::to_string(ground - 30) + " 68 56 #fffff0" +
                Hex(0, light.glow + 0x30).substr(7) + " " + ink.detail + "00");
    // Three bands from widest to narrowest, a dark halo, then the rim, then the core, so each
    // narrower one sits inside the last.
    sketch.Shape(outline(9), ink.detail + "70");
    sketch.Shape(outline(5), light.rim);
    sketch.Shape(outline(3), light.core);
    // Sparks thrown up and sideways from where it lands.
    for (const int angle : {1, 2, 3, 4, 5}) {
        // Angles 1 to 5 are 30° to 150°, where the sine is positive, so all five sparks fan out on
        // one side of the landing point.
        const int tipX = COS12[angle] * 30 / 100;
        const int tipY = SIN12[angle] * 22 / 100 + 2;
        sketch.Shape({-3, 2, tipX, tipY, 3, 2}, ink.detail);
    }
}

// An aura: a creature (or a hill, for a land's) held inside a ring of glowing charms.
void DrawAura(ArtSketch& sketch, int x, int ground, const CardArtFacts& card, const FigureInk& ink, Dice& dice)
{
    const int height = 62;
    const int middle = height / 2 + 4;
    const bool mirrored = dice.Next(2) == 0;
    // The back pass (front false) draws the seven charms whose sine is zero or positive, and the
    // front pass draws the other five. Each of the twelve is drawn once, and the figure drawn
    // between the passes appears inside the ring.
    const auto ring = [&](bool front) {
        sketch.Place(x, ground, 100, false);
        for (int i = 0; i < 12; ++i) {
            if ((SIN12[i] < 0) != front)
                continue;
            const int cx = COS12[i] * 36 / 100;
            // The ring is an ellipse 36 wide and 12 tall, tilted by the cosine term, around the
            // figure's middle.
            const int cy = middle - SIN12[i] * 12 / 100 + COS12[i] * 8 / 100;
            sketch.Oval(cx, cy, 6, 6, ink.glow);
            sketch.Oval(cx, cy, 3, 3, ink.detail);
        }
    };
    sketch.Line("radial " + std::to_string(x - 44) + " " + std::to_string(ground - middle - 40) + " 88 80 " + ink.detail +
                "a0 " + ink.detail + "00");
    ring(false);
    // Any type that mentions "Land" gets a hill with a pale peak instead of a person.
    if (card.type.find("Land") != std::string::npos) {
        sketch.Place(x, ground, 100, mirrored);
        sketch.Shape({-34, 0, -12, 40, -4, 34, 8, 56, 34, 0}, ink.body);
        sketch.Shape({4, 50, 8, 56, 13, 48}, "#f8f8f8");
    } else {
        sketch.Place(x, ground, height, mirrored);
        DrawCreatureFigure(sketch, "person", ink);
    }
    // Reset to scale 100 unmirrored, so the halo under the figure and the front charms line up
    // with the back charms whatever the figure used.
    sketch.Place(x, ground, 100, false);
    sketch.Oval(0, height + 10, 10, 3, ink.detail);
    ring(true);
}

// An enchantment of the whole game: a great star over the land, its light falling on the hills below.
void DrawSigil(ArtSketch& sketch, int x, int ground, const FigureInk& ink, Dice& dice)
{
    // The star's centre height is between 58 and 67. It is drawn with the origin at the ground.
    const int cy = 58 + dice.Next(10);
    sketch.Place(x, ground, 100, false);
    sketch.Line("radial " + std::to_string(x - 52) + " " + std::to_string(ground - cy - 52) + " 104 104 #fffff0d0 " +
                ink.detail + "00");
    // Four translucent beams narrow from 12 units wide at the ground to 6 at the star's centre.
    for (const int foot : {-50, -20, 14, 44})
        sketch.Shape({-3, cy, foot - 6, 0, foot + 6, 0, 3, cy}, ink.detail + "60");
    std::vector<int> star;
    // Even corners lie at radius 32 and odd ones at 13, which makes an eight-pointed star.
    for (int i = 0; i < 16; ++i) {
        const int radius = i % 2 == 0 ? 32 : 13;
        star.insert(star.end(), {COS16[i] * radius / 100, cy + SIN16[i] * radius / 100});
    }
    sketch.Shape(star, ink.detail);
    sketch.Oval(0, cy, 9, 9, ink.body);
    sketch.Oval(0, cy, 4, 4, "#fffff0");
}

// An artifact: a gem floating over a stone pedestal.
void DrawRelic(ArtSketch& sketch, int x, int ground, const FigureInk& ink, Dice& dice)
{
    sketch.Place(x, ground, 100, dice.Next(2) == 0);
    // Raises the gem and its halo together by 0 to 7 units.
    const int lift = dice.Next(8);
    sketch.Line("radial " + std::to_string(x - 36) + " " + std::to_string(ground - 96 - lift) + " 72 72 " + ink.detail +
                "c0 " + ink.detail + "00");
    sketch.Shape({-24, 0, 24, 0, 18, 10, 10, 12, 8, 36, 14, 40, -14, 40, -8, 36, -10, 12, -18, 10}, ink.body);
    // A diamond from 44 to 82 in height and 30 wide. The two triangles after it lighten one
    // quarter and darken the opposite quarter.
    sketch.Shape({0, 82 + lift, 15, 62 + lift, 0, 44 + lift, -15, 62 + lift}, ink.detail);
    sketch.Shape({0, 82 + lift, 15, 62 + lift, 0, 62 + lift}, "#ffffffa0");
    sketch.Shape({0, 44 + lift, -15, 62 + lift, 0, 62 + lift}, "#00000040");
}

} // namespace

std::vector<CardArtFacts> ReadCardArtFacts(const std::string& sourceText)
{
    std::vector<CardArtFacts> cards;
    std::string_view text = sourceText;
    std::string_view raw;
    // Blank lines and lines starting with '#' are skipped. Key lines that come before the first
    // section, or that have no '=', are ignored.
    while (NextSourceLine(text, raw)) {
        const std::string line = TrimBlanks(raw);
        if (line.empty() || line[0] == '#')
            continue;
        // A "[id]" line opens a new card. Repeated ids give separate cards, and "[]" gives an
        // empty id.
        if (line.front() == '[' && line.back() == ']') {
            cards.push_back({});
            cards.back().id = line.substr(1, line.size() - 2);
            continue;
        }
        // Only the first '=' splits key from value, so a value may itself contain '='.
        const std::size_t equals = line.find('=');
        if (cards.empty() || equals == std::string::npos)
            continue;
        const std::string key = TrimBlanks(line.substr(0, equals));
        const std::string value = TrimBlanks(line.substr(equals + 1));
        CardArtFacts& card = cards.back();
        // Unknown keys are ignored and a repeated key overwrites the earlier value. atoi turns a
        // non-numeric Power or Toughness into 0.
        if (key == "Cost")
            card.cost = value;
        else if (key == "CardType")
            card.cardType = value;
        else if (key == "Type")
            card.type = value;
        else if (key == "Power")
            card.power = std::atoi(value.c_str());
        else if (key == "Toughness")
            card.toughness = std::atoi(value.c_str());
    }
    return cards;
}

CardArtPlan PlanCardArt(const CardArtFacts& card)
{
    // The dice is seeded with the id alone, so the cost and type change only the palette and
    // subject, not the sequence of rolls.
    Dice dice(card.id);
    const Palette& palette = PALETTES[PaletteOf(card.cost)];
    const int W = CARD_ART_WIDTH;
    const int H = CARD_ART_HEIGHT;
    ArtSketch sketch(W, H);
    // Sky, a sun or moon, three ridges of hills, then the subject, then grain and a vignette.
    const std::uint32_t top = Mix(palette.skyTop, palette.shade, dice.Next(96));
    const std::uint32_t low = Mix(palette.skyLow, palette.accent, dice.Next(96));
    sketch.Line("gradient 0 0 " + std::to_string(W) + " " + std::to_string(H) + " " + Hex(top) + " " + Hex(low));
    // The sun's radius is 14 to 35. Its x is offset by -sun/2, so it may start just past the left
    // edge.
    const int sun = 14 + dice.Next(22);
    sketch.Line("radial " + std::to_string(dice.Next(W - sun) - sun / 2) + " " + std::to_string(4 + dice.Next(20) - sun / 2) +
                " " + std::to_string(sun * 2) + " " + std::to_string(sun * 2) + " " + Hex(palette.accent, 220) + " " +
                Hex(palette.accent, 0));
    // The ground line lies 18 to 31 pixels above the bottom edge.
    const int ground = H - 18 - dice.Next(14);
    for (int ridge = 0; ridge < 3; ++ridge) {
        // The far ridge (0) mixes 110/256 of the way to the ground colour with no shade. The near
        // ridge (2) mixes 210/256 and then 60/256 towards the shade. Each ridge also sits 6 lower
        // and 6 shorter than the one behind it.
        const std::uint32_t colour = Mix(Mix(low, palette.ground, 110 + ridge * 50), palette.shade, ridge * 30);
        const int width = 90 + dice.Next(110);
        const int height = 30 + dice.Next(30) - ridge * 6;
        sketch.Ellipse(dice.Next(W) - width / 2, ground - height / 2 + ridge * 6, width, height, Hex(colour));
    }
    const std::string floor = Hex(Mix(palette.ground, palette.shade, 90));
    sketch.Rect(0, ground, W, H - ground, floor);

    // ORing 0x080808 keeps every channel of the body colour at 8 or more. The detail ink is the
    // accent, and the glow is the accent at alpha 90.
    const FigureInk ink{Hex(Mix(palette.shade, 0x101010, dice.Next(80)) | 0x080808), Hex(palette.accent),
                        Hex(palette.accent, 90)};
    const std::string body = ink.body;
    // The brightness of the sky's top colour decides the spell light: the figure's ink with a
    // faint 0x40 glow on a pale sky, or white with a 0xc0 glow on a dark one.
    const bool paleSky = Brightness(top) > 160;
    const SpellLight light = paleSky ? SpellLight{ink.body, Hex(Mix(palette.accent, palette.shade, 192)), 0x40}
                                     : SpellLight{"#fffff8", "#fff8e0a0", 0xc0};
    // Non-creature subjects stand between 50 and W - 51.
    const int x = 50 + dice.Next(W - 100);
    CardArtPlan plan;
    plan.motif = MotifOf(card);
    // Records where the backdrop text ends, so the subject text can be sliced off after drawing.
    const std::size_t backdropEnd = sketch.Text().size();
    if (card.cardType == "CT_CREATURE") {
        // Stronger creatures stand taller, the weakest still over half the picture; the whole figure, raised arms
        // and props too, stays a pixel inside the picture's frame, and each stands where it fits.
        const FigureReach reach = CreatureFigureReach(plan.motif);
        const int feet = ground + 4;
        const int room = W - 6;
        // The starting height grows by 3 for each point of power plus toughness and is capped at
        // 96; a 2/2 starts at 66 + 4*3 = 78.
        int height = std::min(66 + (card.power + card.toughness) * 3, 96);
        // The reach values scale with the height in hundredths, so this caps the height where the
        // figure's top would pass 3 pixels from the top edge. The next line does the same for its
        // total width within W - 6. std::max guards against dividing by zero.
        height = std::min(height, (feet - 3) * 100 / std::max(1, reach.top));
        height = std::min(height, room * 100 / std::max(1, reach.right - reach.left));
        // Only a figure that reaches below its feet is limited by the room under the ground.
        if (reach.bottom < 0)
            height = std::min(height, (H - 3 - feet) * 100 / -reach.bottom);
        const bool mirrored = dice.Next(2) == 0;
        // The pixels the figure reaches to either side of where it stands, as the sketch rounds them.
        const int toLeft = (mirrored ? reach.right : -reach.left) * height / 100 + 1;
        const int toRight = (mirrored ? -reach.left : reach.right) * height / 100 + 1;
        const int first = 3 + toLeft;
        const int last = W - 3 - toRight;
        // Picks a standing point from first to last inclusive. When no point fits, the figure is
        // centred between the two limits.
        const int at = last <= first ? (first + last) / 2 : first + dice.Next(last - first + 1);
        sketch.Place(at, feet, height, mirrored);
        DrawCreatureFigure(sketch, plan.motif, ink);
    } else if (plan.motif == "ritual") {
        DrawRitual(sketch, x, ground + 4, ink, light, floor, dice);
    } else if (plan.motif == "bolt") {
        DrawBolt(sketch, x, ground + 4, ink, light, dice);
    } else if (plan.motif == "aura") {
        DrawAura(sketch, x, ground + 4, card, ink, dice);
    } else if (plan.motif == "sigil") {
        DrawSigil(sketch, x, ground + 4, ink, dice);
    } else if (plan.motif == "relic") {
        DrawRelic(sketch, x, ground + 4, ink, dice);
    } else {
        // Lands: the landscape itself, with a feature of the land's kind repeated along the ground.
        const int count = 3 + dice.Next(4);
        // Three to six features are drawn. The type is checked for Forest, Island, Mountain and
        // then Swamp, so a type naming two of them gets the first in that order, and any other
        // type gets flat accent stripes.
        for (int i = 0; i < count; ++i) {
            const int fx = dice.Next(W);
            const int size = 10 + dice.Next(16);
            if (card.type.find("Forest") != std::string::npos) {
                sketch.Rect(fx - 2, ground - size, 4, size, body);
                sketch.Ellipse(fx - size / 2, ground - size * 2, size, size * 3 / 2, Hex(Mix(palette.ground, palette.shade, 60)));
            } else if (card.type.find("Island") != std::string::npos) {
                sketch.Ellipse(fx - size, ground + 4 + dice.Next(10), size * 2, 3, Hex(palette.accent, 160));
            } else if (card.type.find("Mountain") != std::string::npos) {
                // Rows 6 tall step down in 3s and widen by 6 each time, making a stepped peak
                // 2*size high above the ground.
                for (int step = 0; step < size; step += 3)
                    sketch.Rect(fx - step, ground - size * 2 + step * 2, step * 2 + 1, 6, body);
                sketch.Rect(fx - 1, ground - size * 2, 3, 4, Hex(0xF8F8F8));  // snow cap
            } else if (card.type.find("Swamp") != std::string::npos) {
                sketch.Rect(fx, ground - size * 2, 3, size * 2, body);
                sketch.Ellipse(fx - size, ground + 2 + dice.Next(12), size * 2, 4, Hex(palette.accent, 90));
            } else {
                sketch.Rect(fx - size, ground + 3 + dice.Next(14), size * 2, 2, Hex(palette.accent, 170));
            }
        }
    }
    // Lands keep no subject text. Their features are not part of the backdrop text either, and
    // appear only in the full source.
    if (plan.motif != "land")
        plan.subjectLines = sketch.Text().substr(backdropEnd);
    // The backdrop text ends before the subject, so neither slice includes the grain or the frame
    // added next.
    plan.backdropLines = sketch.Text().substr(0, backdropEnd);
    // The grain gets its own roll, so it too depends only on the card's id.
    sketch.Line("noise 0 0 " + std::to_string(W) + " " + std::to_string(H) + " 5 " + std::to_string(dice.Next(100000)));
    sketch.Line("frame 0 0 " + std::to_string(W) + " " + std::to_string(H) + " #00000060 2");
    plan.subject = sketch.FigureBounds();
    // Each block opens with a line naming the card's image file and its size, then the full sketch
    // text, and closes with "end".
    plan.source = "image data\\cardart\\" + card.id + ".bmp " + std::to_string(W) + " " + std::to_string(H) + "\n" +
                  sketch.Text() + "end\n";
    return plan;
}

// Each card is planned on its own with its own dice, so the order of the cards does not change any
// single picture.
std::string CardArtSource(const std::vector<CardArtFacts>& cards)
{
    std::string source;
    for (const CardArtFacts& card : cards)
        source += PlanCardArt(card).source;
    return source;
}

} // namespace datac
