/*
 * Builds a card's face from its definition and draws it in several forms. GetCardOverlay keeps one
 * overlay per card identifier in s_Overlays and fills it through Init, which picks the frame
 * family, colour set and textures, and lays out cost symbols through InitCost. The effect,
 * close-up and popup texts come separately through their setters. Draw renders the large face or
 * art, the small border or the effect panel. DrawPopup places the popup text and fits its box to
 * the height measured on its previous call. RenderSmallCard composes the small card in the
 * "smallcardtemp" texture and saves it. InitCardOverlayTable destroys every overlay, and the next
 * request rebuilds them.
 */
#include "cards/CardOverLay.h"

#include "cards/CardActor.h"
#include "cards/CardBase.h"
#include "cards/CardEnums.h"
#include "cards/CardIds.h"
#include "cards/CardMarks.h"
#include "cards/TableScene.h"
#include "engine/core/LanguageManager.h"
#include "engine/core/StringTable.h"
#include "engine/core/TextHelpers.h"
#include "engine/raster/Raster.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "engine/scene/ScriptParser.h"
#include "gamestate/Intro.h"
#include "platform/Platform.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Right edge of the cost symbols on the large face; InitCost right-aligns them against it.
constexpr int COST_AREA_RIGHT = 184;
// The online table's portraits, each with its life number.
constexpr int ZONE_OPPONENT_PORTRAIT = 2;
constexpr int ZONE_PLAYER_PORTRAIT = 3;
// Cost symbol edge on the large face; the small card uses SMALL_SYMBOL_SIZE.
constexpr int COST_SYMBOL_SIZE = 12;
constexpr int SMALL_SYMBOL_SIZE = 7;
// Pile kinds accepted by DrawPileImage.
constexpr int PILE_SMALL = 5;
constexpr int PILE_LARGE = 6;
// Size of the composed small card in "smallcardtemp".
constexpr int SMALL_CARD_WIDTH = 66;
constexpr int SMALL_CARD_HEIGHT = 98;
// The small face's text box (rows 65 to 92, below the type strip) at the scale of the large template the text
// is laid out on, as the shrink onto the small face samples its rows at their centres; as deep as the large face's
// text: the same lines show, none cut and none over the type strip.
constexpr RasterRect SMALL_TEXT_ON_LARGE{13, 184, 183, 260};
constexpr int TEXT_DEPTH_RESTING = 19999;
constexpr std::uint32_t DRAW_KEYED = 0x80000000u;
constexpr std::uint32_t COLOUR_BLACK = 0x000000;
constexpr std::uint32_t COLOUR_RED = 0x0000FF;  // 0x00BBGGRR
constexpr std::uint32_t COLOUR_WHITE = 0xFFFFFF;
constexpr std::uint32_t COLOUR_YELLOW = 0x00FFFF;
// Languages from this identifier on have wider glyphs: a smaller footer font, power and toughness moved right.
constexpr int WIDE_GLYPH_LANGUAGE = 7;
// The intro's reveal gates around the popup: the popup stays hidden while gate 10 is open and 15 closed.
constexpr int GATE_POPUP_HIDDEN = 10;
constexpr int GATE_POPUP_SHOWN = 15;

// Texture names for one colour: large border, small border, and the suffix appended to the frame
// family name.
struct ColourSet {
    std::u16string_view border;
    std::u16string_view smallBorder;
    std::u16string_view suffix;
};

// Indexed by GetCardColorIndex: 0 black, 1 red, 2 green, 3 blue, 4 white, 5 artifact.
constexpr std::array<ColourSet, 6> COLOUR_SETS = {{
    {u"fxborder_bk", u"fxborder_sbk", u"_b"},
    {u"fxborder_rd", u"fxborder_srd", u"_r"},
    {u"fxborder_gr", u"fxborder_sgr", u"_g"},
    {u"fxborder_bu", u"fxborder_sbu", u"_u"},
    {u"fxborder_wt", u"fxborder_swt", u"_w"},
    {u"fxborder_art", u"fxborder_sart", u"_a"},
}};
// Indexed by FRAME_FAMILY_LAND, _CREATURE, _OTHER. A red creature's frames are "crd_cr_r_lg" and
// "crd_cr_r_sm".
constexpr std::array<std::u16string_view, 3> FRAME_FAMILIES = {u"crd_bl", u"crd_cr", u"crd_nc"};

// Owns one overlay per card identifier; a slot stays empty until first requested.
std::array<std::unique_ptr<CardOverLay>, CD_NUMBER_OF_CARD_DEFS> s_Overlays;

// Clears the whole field first, then copies at most N - 1 characters, so the field always ends in
// a terminator. A 20-character text in a 16-wide field keeps 15 characters. Null text leaves the
// field empty.
template <std::size_t N>
void CopyText(std::array<char16_t, N>& field, const char16_t* text)
{
    field.fill(u'\0');
    for (std::size_t i = 0; text != nullptr && text[i] != u'\0' && i + 1 < N; ++i)
        field[i] = text[i];
}

// Offsets are from origin's top-left. With origin at (100, 50), Box(origin, 9, 6, 184, 21) gives
// (109, 56, 284, 71).
RasterRect Box(const RasterRect& origin, int left, int top, int right, int bottom)
{
    return RasterRect{origin.left + left, origin.top + top, origin.left + right, origin.top + bottom};
}

bool HasWideGlyphs()
{
    // False when there is no language manager.
    const LanguageManager* const languages = GetLanguageManager();
    return languages != nullptr && languages->GetLanguageId() >= WIDE_GLYPH_LANGUAGE;
}

// A second-table texture entered under name; -1 when the name is not entered.
int SecondTexture(std::u16string_view name)
{
    const TextureNameValue value = GetTextureEntry(name);
    return value.kind == TextureNameValue::Kind::Texture ? value.texture : -1;
}

} // namespace

// A cost with both blue and red returns 3, as blue is tested first.
int GetCardColorIndex(const CardBase& card)
{
    const ManaCost& cost = *card.GetManaCounters();
    if (cost.black != 0)
        return 0;
    if (cost.blue != 0)
        return 3;
    if (cost.green != 0)
        return 2;
    if (cost.red != 0)
        return 1;
    if (cost.white != 0)
        return 4;
    return COLOR_INDEX_ARTIFACT;
}

// Only the footer text is cleared here; the effect, close-up and popup texts are set through their
// setters. Lands get the land frame and a dark frame, and skip InitCost, so their symbol list
// stays empty. A black colour index also makes the frame dark, and a dark frame turns the footer
// white.
void CardOverLay::Init(const CardBase& card)
{
    // Each symbol's column is preset to its index and its kind to 0, the list end, so InitCost
    // only fills kinds.
    for (std::size_t i = 0; i < m_ManaSymbols.size(); ++i)
        m_ManaSymbols[i] = CostSymbol{0, static_cast<int>(i), 1};
    m_FooterText = nullptr;
    m_CardId = card.GetId();
    m_Name = card.GetNameField();
    m_TypeLine = card.GetTypeLine();
    // The upper-cased copy is the name shown on the small card.
    CopyText(m_UpperName, m_Name);
    for (char16_t& ch : m_UpperName)
        ch = UpperCaseChar(ch);
    CopyText(m_TypeLineCopy, m_TypeLine);
    m_PopupHeight = 0;
    m_PopupWidth = 174;
    m_SmallNameWidth = 63;
    m_PowerToughness.fill(u'\0');
    if (card.GetCardType() == CT_CREATURE) {
        const CreatureStats& stats = *card.GetCreatureStats();
        const std::u16string text = IntToWString(stats.power) + u"/" + IntToWString(stats.toughness);
        CopyText(m_PowerToughness, text.c_str());
    }
    int family = FRAME_FAMILY_OTHER;
    if (card.GetCardType() == CT_LAND) {
        family = FRAME_FAMILY_LAND;
        m_DarkFrame = true;
    } else {
        family = card.GetCardType() == CT_CREATURE ? FRAME_FAMILY_CREATURE : FRAME_FAMILY_OTHER;
        InitCost(card);
    }
    m_FrameFamily = family;
    const int colour = GetCardColorIndex(card);
    if (colour == 0)
        m_DarkFrame = true;
    const ColourSet& set = COLOUR_SETS[static_cast<std::size_t>(colour)];
    m_BorderTexture = GetTextureByName(set.border);
    m_SmallBorderTexture = GetTextureByName(set.smallBorder);
    const std::u16string frame = std::u16string(FRAME_FAMILIES[static_cast<std::size_t>(family)]) +
                                 std::u16string(set.suffix);
    m_LargeFrameTexture = GetTextureByName(frame + u"_lg");
    m_SmallFrameTexture = GetTextureByName(frame + u"_sm");
    // The art is named after the card's identifier name plus "_art"; a null identifier name gives
    // plain "_art".
    m_ArtTexture = GetTextureByName(std::u16string(card.GetIdName() != nullptr ? card.GetIdName() : u"") + u"_art");
    const GameDisplay& display = *GetGameDisplay();
    // Out-of-range rarities take the nearest end of the three rarity symbols.
    const int rarity = std::clamp(card.GetRarity(), 0, 2);
    m_RaritySymbol = display.m_LargeRarity[static_cast<std::size_t>(rarity)];
    m_SmallRaritySymbol = display.m_SmallRarity[static_cast<std::size_t>(rarity)];
}

// Fills symbols in order: X first for X spells, then one generic symbol, then one symbol per mana
// of a single colour. Generic 2 and red 1 give kinds 7 and 4, n = 2. The cost area then runs from
// 184 - 24 = 160 to 184, and the small name width becomes the card width minus 17.
void CardOverLay::InitCost(const CardBase& card)
{
    int n = 0;
    bool reported = false;
    const auto add = [&](int kind) {
        // Once five symbols are filled, further ones are dropped, and the overflow is written to
        // debug output only once.
        if (n >= MAX_COST_SYMBOLS) {
            if (!reported)
                plat::OutputDebugString(
                    u"Error in CardOverLay::InitCost()\nm_ManaSymbols[i+p] exceeded MAX_COST_SYMBOLS\n");
            reported = true;
            return;
        }
        m_ManaSymbols[static_cast<std::size_t>(n++)].kind = kind;
    };
    const ManaCost& cost = *card.GetManaCounters();
    if (card.IsXSpell())
        add(COST_SYMBOL_X);
    if (cost.generic != 0)
        add(std::clamp(cost.generic + 5, 6, COST_SYMBOL_LAST_GENERIC));
    // Symbol kinds here (white 1, blue 2, black 3, red 4, green 5) are not the colour-set indices
    // of GetCardColorIndex.
    const int colours[5][2] = {{cost.white, 1}, {cost.blue, 2}, {cost.black, 3}, {cost.red, 4}, {cost.green, 5}};
    for (const auto& [amount, kind] : colours) {
        if (amount == 0)
            continue;
        for (int i = 0; i < amount && !reported; ++i)
            add(kind);
        // Only the first colour with a nonzero amount, in this order, gets symbols; a white and
        // blue cost shows only white.
        break;
    }
    m_CostArea.left = COST_AREA_RIGHT - COST_SYMBOL_SIZE * n;
    m_CostArea.top = 6;
    m_CostArea.right = COST_AREA_RIGHT;
    m_CostArea.bottom = 21;
    // The small name is cut 7 pixels per symbol plus 3; RenderSmallCard starts the small symbols
    // at this width.
    m_SmallNameWidth = GetGameDisplay()->GetCardWidth() - SMALL_SYMBOL_SIZE * n - 3;
}

void CardOverLay::SetEffectText(const char16_t* key)
{
    // A null key clears the text; the setters below do the same with formatted text.
    m_EffectText = key != nullptr ? GetString(key) : nullptr;
}

void CardOverLay::SetCloseUpText(const char16_t* key)
{
    m_CloseUpText = key != nullptr ? GetFormattedText(key) : nullptr;
}

void CardOverLay::SetPopupText(const char16_t* key)
{
    m_PopupText = key != nullptr ? GetFormattedText(key) : nullptr;
}

// The slot depends on the identifier alone, so later cards with the same identifier share the
// overlay built from the first one passed.
CardOverLay* GetCardOverlay(const CardBase& card)
{
    const int id = card.GetId();
    if (id < 0 || id >= CD_NUMBER_OF_CARD_DEFS)
        return nullptr;
    std::unique_ptr<CardOverLay>& entry = s_Overlays[static_cast<std::size_t>(id)];
    if (!entry) {
        entry = std::make_unique<CardOverLay>();
        entry->Init(card);
    }
    return entry.get();
}

void InitCardOverlayTable()
{
    // Destroys every overlay; pointers from GetCardOverlay are no longer valid, and the next
    // request rebuilds the overlay.
    for (auto& entry : s_Overlays)
        entry.reset();
}

void ReleaseCardOverlays()
{
    InitCardOverlayTable();
}

void DrawPileImage(const RasterRect& rect, int kind, float depth)
{
    const GameDisplay& display = *GetGameDisplay();
    const int texture = kind == PILE_SMALL ? display.m_SmallCardBack : kind == PILE_LARGE ? display.m_LargeCardBack : -1;
    Raster* const raster = GetRaster();
    if (texture < 0 || raster == nullptr)
        return;
    raster->DrawTextureEx(texture, static_cast<float>(rect.left), static_cast<float>(rect.top),
                          static_cast<float>(rect.right), static_cast<float>(rect.bottom), depth, 0);
}

void OffsetRect4(RasterRect& rect, int dx, int dy)
{
    rect.left += dx;
    rect.right += dx;
    rect.top += dy;
    rect.bottom += dy;
}

// Both large modes stretch the frame over rect and the art into (9, 25)-(184, 154) from its
// corner; only the face mode adds the texts. The small border is drawn at a fixed depth of 500,
// and the effect panel at 19999 with its text at 550, whatever depth is passed. Other modes draw
// nothing.
void CardOverLay::Draw(const RasterRect& rect, const CardActor* card, int mode, float depth) const
{
    Raster* const raster = GetRaster();
    if (raster == nullptr)
        return;
    const auto left = static_cast<float>(rect.left);
    const auto top = static_cast<float>(rect.top);
    switch (mode) {
    case OVERLAY_LARGE_FACE:
    case OVERLAY_LARGE_ART: {
        raster->DrawTextureEx(m_LargeFrameTexture, left, top, static_cast<float>(rect.right),
                              static_cast<float>(rect.bottom), depth, 0);
        const RasterRect art = Box(rect, 9, 25, 184, 154);
        raster->DrawTextureEx(m_ArtTexture, static_cast<float>(art.left), static_cast<float>(art.top),
                              static_cast<float>(art.right), static_cast<float>(art.bottom), depth, 0);
        if (mode == OVERLAY_LARGE_FACE)
            DrawLargeFaceTexts(rect, card, depth);
        return;
    }
    case OVERLAY_SMALL_BORDER:
        raster->DrawTextureEx(m_SmallBorderTexture, left, top, static_cast<float>(rect.right),
                              static_cast<float>(rect.bottom), 500.0f, DRAW_KEYED);
        return;
    case OVERLAY_EFFECT_PANEL: {
        raster->DrawTextureEx(m_BorderTexture, left, top, static_cast<float>(rect.right),
                              static_cast<float>(rect.bottom), 19999.0f, DRAW_KEYED);
        // The "Effect" heading is skipped when its string is missing.
        const char16_t* const label = GetString(u"STR_Effect");
        if (label != nullptr)
            GetGameDisplay()->DrawShadowedText(label, rect, 0, 11, COLOUR_YELLOW, 1, 1, COLOUR_BLACK);
        if (m_EffectText != nullptr) {
            raster->SetDepth(550);
            raster->DrawText(m_EffectText, Box(rect, 23, 179, 172, 256), 0, 0, COLOUR_BLACK, false);
            raster->SetDepth(TEXT_DEPTH_RESTING);
        }
        return;
    }
    default:
        return;
    }
}

// Relies on Draw having already checked the raster, which is not rechecked here. The close-up text
// needs a non-land actor, and power and toughness need a creature. They show in red when they
// differ from the printed stats. Wide-glyph languages shift them 3 pixels right and use a smaller
// footer font.
void CardOverLay::DrawLargeFaceTexts(const RasterRect& rect, const CardActor* card, float depth) const
{
    Raster* const raster = GetRaster();
    GameDisplay& display = *GetGameDisplay();
    raster->SetDepth(static_cast<int>(depth));
    if (m_Name != nullptr)
        raster->DrawText(m_Name, Box(rect, 9, 6, 184, 21), 0, 0, COLOUR_BLACK, false);
    if (m_TypeLine != nullptr && m_TypeLine[0] != u'\0')
        raster->DrawText(m_TypeLine, Box(rect, 9, 158, 184, 172), 0, 4, COLOUR_BLACK, false);
    if (card != nullptr && card->GetCardType() != CT_LAND && m_CloseUpText != nullptr)
        display.DrawWrappedText(m_CloseUpText, Box(rect, 9, 178, 183, 254), 4, 0, COLOUR_BLACK, -1, 0, false);
    if (card != nullptr && card->GetCardType() == CT_CREATURE) {
        const CreatureStats& stats = card->GetStats();
        const std::u16string text = IntToWString(stats.power) + u"/" + IntToWString(stats.toughness);
        RasterRect box = Box(rect, 142, 253, 189, 273);
        if (HasWideGlyphs())
            OffsetRect4(box, 3, 0);
        raster->DrawText(text, box, 4, 12, ShouldShowPowerToughness(*card) ? COLOUR_RED : COLOUR_BLACK, false);
    }
    if (m_FooterText != nullptr)
        raster->DrawText(m_FooterText, Box(rect, 33, 261, 141, 274), 0, HasWideGlyphs() ? 3 : 4,
                         m_DarkFrame ? COLOUR_WHITE : COLOUR_BLACK, false);
    // Stops at the first kind of 0 or below, the end of the list set by Init; a full list of five
    // ends with the array.
    for (const CostSymbol& symbol : m_ManaSymbols) {
        if (symbol.kind <= 0)
            break;
        const int texture = display.m_LargeSymbols[static_cast<std::size_t>(
            std::clamp(symbol.kind, 0, static_cast<int>(display.m_LargeSymbols.size()) - 1))];
        // With a cost area starting at 160, columns 0 and 1 sit at 160 and 172 from rect's left,
        // ending at 184.
        const float x = static_cast<float>(rect.left + m_CostArea.left + symbol.column * COST_SYMBOL_SIZE);
        const float y = static_cast<float>(rect.top + m_CostArea.top + symbol.yOffset);
        raster->DrawTextureEx(texture, x, y, x + COST_SYMBOL_SIZE, y + COST_SYMBOL_SIZE, depth, DRAW_KEYED);
    }
    const RasterRect rarity = Box(rect, 167, 158, 184, 172);
    raster->DrawTextureEx(m_RaritySymbol, static_cast<float>(rarity.left), static_cast<float>(rarity.top),
                          static_cast<float>(rarity.right), static_cast<float>(rarity.bottom), depth, DRAW_KEYED);
    raster->SetDepth(TEXT_DEPTH_RESTING);
}

// Online, the portraits carry the life numbers: a box that would lie over one stands right of it instead.
static void KeepClearOfPortraits(RasterRect& rect)
{
    // The overlap test is strict, so touching edges do not count. The shift moves the left edge to
    // 2 right of the portrait and is skipped when it would leave less than 4 pixels at the right
    // edge. The opponent's portrait is tested against the rectangle as already moved for the
    // player's. Left 100 over a portrait ending at 150 shifts by 52.
    if (!IsOnlineLesson())
        return;
    const GameDisplay& display = *GetGameDisplay();
    for (const int zone : {ZONE_PLAYER_PORTRAIT, ZONE_OPPONENT_PORTRAIT}) {
        const RasterRect& portrait = display.GetZoneRectByIndex(zone);
        const bool over = rect.left < portrait.right && portrait.left < rect.right && rect.top < portrait.bottom &&
                          portrait.top < rect.bottom;
        const int shift = portrait.right + 2 - rect.left;
        if (over && rect.right + shift + 4 <= s_ClientWidth)
            OffsetRect4(rect, shift, 0);
    }
}

void CardOverLay::DrawPopup(RasterRect& rect, const RasterRect* clearOf)
{
    // During the intro the popup is skipped while gate 10 is open and 15 closed.
    if (IsIntroRunning() && IntroGate(GATE_POPUP_HIDDEN) && !IntroGate(GATE_POPUP_SHOWN))
        return;
    if (clearOf != nullptr) {
        // The box starts 4 right of clearOf and 2 below it, with m_PopupHeight from the last draw,
        // which is 0 before any.
        rect.left = clearOf->left + 4;
        rect.top = clearOf->bottom + 2;
        rect.right = rect.left + m_PopupWidth;
        rect.bottom = rect.top + m_PopupHeight;
        // When the box would come within 2 pixels of the bottom, it goes above clearOf with a
        // 2-pixel gap.
        if (rect.bottom + 2 > s_ClientHeight) {
            rect.top = clearOf->top - m_PopupHeight - 2;
            rect.bottom = rect.top + m_PopupHeight;
        }
        // A right edge at 650 on a 640-wide client moves left by 14, leaving 4 pixels of margin.
        if (rect.right + 4 > s_ClientWidth)
            OffsetRect4(rect, -(rect.right + 4 - s_ClientWidth), 0);
        KeepClearOfPortraits(rect);
    } else {
        rect.right = rect.left + m_PopupWidth;
        rect.bottom = rect.top + m_PopupHeight;
    }
    GameDisplay& display = *GetGameDisplay();
    display.DrawLabelBox(rect);
    Raster* const raster = GetRaster();
    if (raster != nullptr)
        raster->SetDepth(0);
    // The text is drawn at depth 0. The height it reports, plus 2, becomes the next call's box
    // height: 40 gives 42. A reported 0 keeps the old height.
    const int height = display.DrawWrappedText(m_PopupText, rect, 4, 0, COLOUR_BLACK, -1, 0, false);
    if (raster != nullptr)
        raster->SetDepth(TEXT_DEPTH_RESTING);
    if (height > 0)
        m_PopupHeight = height + 2;
}

bool CardOverLay::RenderSmallCard(const std::u16string_view path)
{
    Raster* const raster = GetRaster();
    // Fails without a raster or without the "smallcardtemp" entry; a missing "largecardtemp" only
    // skips the rules text.
    const int small = SecondTexture(u"smallcardtemp");
    if (raster == nullptr || small < 0)
        return false;
    const GameDisplay& display = *GetGameDisplay();
    const RasterRect whole{0, 0, SMALL_CARD_WIDTH, SMALL_CARD_HEIGHT};
    raster->BlitTexture(small, whole, m_SmallFrameTexture, false, true);
    raster->BlitTexture(small, RasterRect{4, 14, 62, 55}, m_ArtTexture, false, false);
    raster->DrawTextOnTexture(m_UpperName.data(), small, RasterRect{3, 3, m_SmallNameWidth, 13}, 3, COLOUR_BLACK, 9);
    raster->DrawTextOnTexture(m_TypeLineCopy.data(), small, RasterRect{3, 54, 63, 64}, 3, COLOUR_BLACK, 9);
    // Lands get neither power and toughness, nor cost symbols, nor rules text.
    if (m_FrameFamily != FRAME_FAMILY_LAND) {
        if (m_PowerToughness[0] != u'\0')
            raster->DrawTextOnTexture(m_PowerToughness.data(), small, RasterRect{42, 85, 62, 95}, 3, COLOUR_BLACK, 1);
        for (const CostSymbol& symbol : m_ManaSymbols) {
            if (symbol.kind <= 0)
                break;
            // With a small name width of 49, column 1 starts at 56.
            const int x = symbol.column * SMALL_SYMBOL_SIZE + m_SmallNameWidth;
            const int texture = display.m_SmallSymbols[static_cast<std::size_t>(
                std::clamp(symbol.kind, 0, static_cast<int>(display.m_SmallSymbols.size()) - 1))];
            raster->BlitTexture(small, RasterRect{x, 4, x + SMALL_SYMBOL_SIZE, 4 + SMALL_SYMBOL_SIZE}, texture, true,
                                true);
        }
        const int large = SecondTexture(u"largecardtemp");
        // The rules text is laid out on the cleared large template inside SMALL_TEXT_ON_LARGE,
        // then the whole template is blitted over the small card.
        if (m_CloseUpText != nullptr && large >= 0) {
            raster->FillTexture(large, 0);
            const std::uint32_t colour = raster->HasFilteredStretch() ? 0xF0F0F0 : 0x404040;
            raster->SetDepth(0);
            GetGameDisplay()->DrawWrappedText(m_CloseUpText, SMALL_TEXT_ON_LARGE, 4, 0, colour, large, 0, false);
            raster->SetDepth(TEXT_DEPTH_RESTING);
            // Laid out for this width only: the large face lays it out again for its own.
            ResetFormattedText(m_CloseUpText);
            raster->BlitTexture(small, whole, large, true, true);
        }
    }
    return !path.empty() && raster->SaveSecondTextureBitmap(small, path);
}
