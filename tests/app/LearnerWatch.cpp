#include "tests/app/LearnerWatch.h"

#include "tests/app/AppFixture.h"
#include "tests/app/NamedButtons.h"

#include "cards/CardActor.h"
#include "cards/CardEnums.h"
#include "cards/CardWindow.h"
#include "cards/CardWindows.h"
#include "cards/MessagePrompts.h"
#include "cards/TableDrawing.h"
#include "cards/TableInput.h"
#include "engine/core/StringTable.h"
#include "engine/raster/Raster.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/AdviceState.h"
#include "gamestate/CardMoveState.h"
#include "gamestate/OnlineTurnState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TableFlowState.h"
#include "gamestate/TurnFlags.h"
#include "gui/GUI_Manager.h"
#include "gui/Messagebox.h"
#include "gui/OldDialog.h"
#include "gui/TextButton.h"
#include "lessons/HumanTurnSteps.h"
#include "lessons/LessonBox.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "rules/BoardQueries.h"
#include "rules/CombatDamage.h"
#include "rules/GameQueries.h"
#include "rules/ManaPool.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"
#include "rules/TableSelection.h"
#include "rules/Usability.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <utility>

namespace test {

namespace {

constexpr const char16_t* MAIN_PHASE_BUTTONS[] = {u"PHYSDLG_BUTTON_Attack", u"PHYSDLG_BUTTON_EndTurn"};
// Lesson boxes that speak of a parked card: the play errors, the ability-cost error and the two payment boxes.
constexpr int PARKED_CARD_KINDS[] = {11, 12, 8, 9};
constexpr int KIND_DRAW_STEP = 1;
constexpr int KIND_SKIPPED_DRAW = 43;
// The frames a played land flies before it lies on the table.
constexpr int LAND_FLIGHT_FRAMES = 40;
// The frames of each fault kept per game under TESSEL_SAVE_FRAMES.
constexpr int KEPT_PER_KIND = 3;
// Around the pointer, the carried card's face is sampled this far each way, this many pixels apart.
constexpr int SAMPLE_REACH = 24;
constexpr int SAMPLE_STEP = 6;

std::string Lower(const std::u16string& text)
{
    std::string out = plat::ToUtf8(text);
    std::replace(out.begin(), out.end(), '\n', ' ');
    std::erase(out, '\r');
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return out;
}

std::string NameOf(const CardActor& card)
{
    const char16_t* const name = card.GetNameField();
    return name != nullptr ? Lower(name) : std::string();
}

// The start of a box's words, to tell it in a finding.
std::string Quote(const std::string& words)
{
    return "'" + (words.size() > 60 ? words.substr(0, 57) + "..." : words) + "'";
}

bool InHand(const CardActor& card)
{
    return card.GetOwner() == PLAYER_HUMAN && card.IsHeld() && !card.IsInLibrary() && card.IsNotLeaving();
}

bool OnTable(const CardActor& card)
{
    return !card.IsHeld() && !card.IsInLibrary() && !card.IsOnStack() && card.GetTapState() != TAP_OFF_TABLE;
}

int LearnersHandSize()
{
    int count = 0;
    for (const CardActor* const card : GetCardActors())
        count += InHand(*card) ? 1 : 0;
    return count;
}

bool LearnerHasCreatureOnTable()
{
    const std::vector<CardActor*> cards = GetCardActors();
    return std::any_of(cards.begin(), cards.end(), [](const CardActor* card) {
        return card->GetOwner() == PLAYER_HUMAN && card->GetCardType() == CT_CREATURE && OnTable(*card) &&
               card->IsNotLeaving();
    });
}

// What the learner could do now, read from the table: the mana it could spend (its pool, and the production of its
// untapped lands and mana creatures), the cards of its hand that mana pays for (X at 0) with something to aim at,
// and its abilities that mana pays for (read leniently: their targets are not asked after).
struct Reach {
    bool spells = false;
    bool instants = false;
    bool abilities = false;
};

ManaCost SpendableMana()
{
    ManaCost mana = GetPlayerState(PLAYER_HUMAN)->m_ManaPool;
    for (const CardActor* const card : GetCardActors()) {
        if (card->GetOwner() != PLAYER_HUMAN || !card->CanAct() || !IsManaSource(*card, false))
            continue;
        const CardActor* const tapper = card->GetHost() != nullptr ? card->GetHost() : card;
        if (tapper->GetTapState() == TAP_READY)
            mana.Add(GetManaProduction(*card));
    }
    return mana;
}

bool Covers(const ManaCost& supply, const ManaCost& cost)
{
    ManaCost left = supply;
    for (int i = 1; i < 6; ++i) {
        if (left.At(i) < cost.At(i))
            return false;
        left.At(i) -= cost.At(i);
    }
    return cost.generic <= left.Total();
}

Reach LearnersReach()
{
    Reach reach;
    const ManaCost supply = SpendableMana();
    for (CardActor* const card : GetCardActors()) {
        const int type = card->GetCardType();
        if (InHand(*card) && type >= CT_CREATURE && type <= CT_INSTANT && Covers(supply, card->GetCost()) &&
            CanUseCardNow(card, false)) {
            reach.spells = true;
            reach.instants = reach.instants || type == CT_INSTANT;
        }
        CardActor* payer = nullptr;
        const CardActor* const source =
            card->GetOwner() == PLAYER_HUMAN && card->CanAct() ? card->CanActivate(&payer, 0) : nullptr;
        if (source == nullptr)
            continue;
        const CardAbility& ability = *source->GetAbility();
        const int effect = ability.effect.effectType;
        const bool tapCost = ability.costType == COSTTYPE_TAP || ability.costType == COSTTYPE_TAPSAC;
        const CardActor& tapped = payer != nullptr ? *payer : *source;
        if (effect != EFFECT_NONE && effect != EFFECT_PRODUCEMANA && effect != EFFECT_CHOOSEMANA &&
            Covers(supply, ability.cost) && (!tapCost || tapped.GetTapState() == TAP_READY))
            reach.abilities = true;
    }
    return reach;
}

// What words offer that the learner's reach does not hold; empty when they offer nothing it lacks. The spells of
// a main phase are offered by "cast spells" (in the learner's own main phase with the stack empty, any spell;
// else an instant); an instant and an ability by their own words, either one by both joined with "or".
std::string OfferFalseWords(const std::string& words, bool mainPhaseWords, const Reach& reach)
{
    const auto says = [&words](const char* phrase) { return words.find(phrase) != std::string::npos; };
    const bool sorcerySpeed = s_HumanTurn && GetSpellStack().GetCount() == 0;
    if (mainPhaseWords && says("cast spells") && !(sorcerySpeed ? reach.spells : reach.instants))
        return "offers spells no card of the hand can be paid for";
    if (says("instant or use an ability") || says("instants or use abilities")) {
        if (!reach.instants && !reach.abilities)
            return "offers instants and abilities with neither in reach";
        return {};
    }
    if ((says("cast an instant") || says("cast instants")) && !reach.instants)
        return "offers an instant with none the learner can pay for";
    if (says("use an ability now") && !reach.abilities)
        return "offers an ability with none the learner can use";
    return {};
}

const Messagebox* AsBox(const GUI_Window* window)
{
    return dynamic_cast<const Messagebox*>(window);
}

// What a window says: a box's words, a message window's text; a card list's title.
std::u16string WindowWords(const GUI_Window* window)
{
    if (const Messagebox* const box = AsBox(window))
        return box->GetText();
    if (const OldDialog* const dialog = dynamic_cast<const OldDialog*>(window))
        return dialog->GetText();
    return {};
}

} // namespace

// The windows on screen in the order they are drawn, back to front: the message windows (the online lesson's notes
// and windows), then the game's windows (lesson boxes, card dialogs, the stack's prompts, the life token's box, card
// lists, the opponent's balloon).
std::vector<const GUI_Window*> ShownBoxes()
{
    std::vector<const GUI_Window*> boxes;
    const GameDisplay* const display = GetGameDisplay();
    if (display == nullptr)
        return boxes;
    for (const OldDialog* const dialog : display->m_RegisteredMessageDialogs)
        if (dialog != nullptr && !dialog->IsHidden())
            boxes.push_back(dialog);
    for (const GUI_Window* const window : display->GetGameWindows())
        if (display->IsWindowRegistered(window) && !window->IsHidden() && window->GetRight() > window->GetLeft())
            boxes.push_back(window);
    return boxes;
}

std::string WindowUnderWindow()
{
    const std::vector<const GUI_Window*> windows = ShownBoxes();
    for (std::size_t under = 0; under < windows.size(); ++under)
        for (std::size_t over = under + 1; over < windows.size(); ++over)
            if (Overlap(WindowRect(*windows[under]), WindowRect(*windows[over])))
                return Quote(Lower(WindowWords(windows[under]))) + " lies under " +
                       Quote(Lower(WindowWords(windows[over])));
    return {};
}

namespace {

// Whether the box hides a quarter of the place or more: a box that only touches a card's edge leaves it in sight.
bool Hides(const RasterRect& box, const RasterRect& place)
{
    const int width = std::min(box.right, place.right) - std::max(box.left, place.left);
    const int height = std::min(box.bottom, place.bottom) - std::max(box.top, place.top);
    if (width <= 0 || height <= 0)
        return false;
    const long area = static_cast<long>(place.right - place.left) * (place.bottom - place.top);
    return 4L * width * height >= area;
}

// The card's face as the table drew it this frame; false when the table drew no such card.
bool DrawnRect(const CardActor* card, RasterRect& rect)
{
    for (const TableCardDraw& drawn : GetTableCardsDrawn()) {
        if (drawn.card != card)
            continue;
        int width = 0;
        int height = 0;
        GetGameDisplay()->GetCardDrawSize(card, width, height, false);
        rect = RasterRect{static_cast<int>(drawn.x), static_cast<int>(drawn.y), static_cast<int>(drawn.x) + width,
                          static_cast<int>(drawn.y) + height};
        return true;
    }
    return false;
}

// Whether the frame's pixel at (x, y) is the texture's, sampled at the point of the stretched rectangle or one
// texel beside it (the stretch rounds where it samples); 1 yes, 0 no, -1 a transparent texel, not judged.
int FaceShowsAt(const TextureEntry& entry, const std::uint16_t* texels, const DrawPrimitive& face, const Frame& frame,
                int x, int y)
{
    const float width = face.x1 - face.x0;
    const float height = face.y1 - face.y0;
    const int u = static_cast<int>((static_cast<float>(x) + 0.5f - face.x0) * static_cast<float>(entry.width) / width);
    const int v = static_cast<int>((static_cast<float>(y) + 0.5f - face.y0) * static_cast<float>(entry.height) / height);
    const auto texel = [&](int tu, int tv) {
        tu = std::clamp(tu, 0, entry.width - 1);
        tv = std::clamp(tv, 0, entry.height - 1);
        return texels[static_cast<std::size_t>(tv) * static_cast<std::size_t>(entry.width) + static_cast<std::size_t>(tu)];
    };
    if (texel(u, v) == 0 && (face.flags & PRIM_COLOR_KEY) != 0)
        return -1;
    const std::uint16_t shown = PixelAt(frame, x, y);
    for (int dv = -1; dv <= 1; ++dv)
        for (int du = -1; du <= 1; ++du)
            if (texel(u + du, v + dv) == shown)
                return 1;
    return 0;
}

// Whether something other than a card's face was drawn after the face at (x, y).
bool MarkedOver(const std::vector<DrawPrimitive>& drawn, const DrawPrimitive& face, const std::set<int>& faces, int x,
                int y)
{
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(y);
    for (auto p = drawn.begin() + (&face - drawn.data()) + 1; p != drawn.end(); ++p) {
        const bool triangle = (p->flags & PRIM_TRIANGLE) != 0;
        const float left = triangle ? std::min({p->x0, p->x1, p->x2}) : p->x0;
        const float right = triangle ? std::max({p->x0, p->x1, p->x2}) : p->x1;
        const float top = triangle ? std::min({p->y0, p->y1, p->y2}) : p->y0;
        const float bottom = triangle ? std::max({p->y0, p->y1, p->y2}) : p->y1;
        const bool cardFace = (p->flags & PRIM_TEXTURE) != 0 && !triangle && faces.contains(p->item);
        if (!cardFace && left <= fx && fx < right && top <= fy && fy < bottom)
            return true;
    }
    return false;
}

// Whether the carried card's face shows in the frame's pixels around the pointer, above whatever else lies there;
// empty when it does, else what the learner sees instead.
std::string CarriedCardAtPointer(const CardActor& card, int px, int py, std::string& detail)
{
    const Raster* const raster = GetRaster();
    const std::vector<DrawPrimitive> drawn = raster->GetFramePrimitives();
    // A card drawn from the library is carried face down until it has arrived in the hand.
    const int back = card.m_Arrived ? -1 : GetGameDisplay()->m_SmallCardBack;
    const DrawPrimitive* face = nullptr;
    for (const DrawPrimitive& p : drawn) {
        const bool itsFace = (p.flags & PRIM_TEXTURE) != 0 && (p.flags & PRIM_TRIANGLE) == 0 &&
                             (p.item == card.m_Texture || p.item == card.m_TextureRotated || p.item == back);
        if (itsFace && p.x0 <= static_cast<float>(px) && static_cast<float>(px) < p.x1 &&
            p.y0 <= static_cast<float>(py) && static_cast<float>(py) < p.y1)
            face = &p;
    }
    if (face == nullptr) {
        std::string where;
        for (const DrawPrimitive& p : drawn)
            if ((p.flags & PRIM_TEXTURE) != 0 && (p.item == card.m_Texture || p.item == back))
                where = " but at " + std::to_string(static_cast<int>(p.x0)) + "," + std::to_string(static_cast<int>(p.y0)) +
                        ", " + std::to_string(static_cast<int>(p.x1 - p.x0)) + "x" +
                        std::to_string(static_cast<int>(p.y1 - p.y0));
        detail = "pointer at " + std::to_string(px) + "," + std::to_string(py) + ", card at " +
                 std::to_string(static_cast<int>(card.m_Position.x)) + "," +
                 std::to_string(static_cast<int>(card.m_Position.y)) + (where.empty() ? ", its face drawn nowhere" : where);
        return "is not drawn at the pointer";
    }
    if (face->item < 0 || face->item >= raster->GetTextureCount())
        return {};
    const TextureEntry& entry = raster->GetTextureEntry(face->item);
    const std::uint16_t* const texels = entry.handle ? entry.handle->pixels.data() : entry.converted.get();
    if (texels == nullptr || entry.width <= 0 || entry.height <= 0)
        return {};
    const Frame& frame = plat::headless::LastFrame();
    std::set<int> faces{back};
    for (const CardActor* const other : GetCardActors())
        if (other != &card)
            faces.insert({other->m_Texture, other->m_TextureRotated});
    int judged = 0;
    int shows = 0;
    for (int dy = -SAMPLE_REACH; dy <= SAMPLE_REACH; dy += SAMPLE_STEP) {
        for (int dx = -SAMPLE_REACH; dx <= SAMPLE_REACH; dx += SAMPLE_STEP) {
            const int x = px + dx;
            const int y = py + dy;
            if (static_cast<float>(x) < face->x0 + 2 || static_cast<float>(x) >= face->x1 - 2 ||
                static_cast<float>(y) < face->y0 + 2 || static_cast<float>(y) >= face->y1 - 2 || x < 0 || y < 0 ||
                x >= frame.width || y >= frame.height)
                continue;
            // Boxes and the table's panels lie over everything on the table, carried cards too; so do the lesson's
            // marks drawn after the card (its own labels, a hint arrow): only another card's face may not.
            const GUI_Window* const top = GetGUIManager()->GetWindowAt(x, y);
            if ((top != nullptr && GetCardWindowActor(top) == nullptr) || MarkedOver(drawn, *face, faces, x, y))
                continue;
            const int at = FaceShowsAt(entry, texels, *face, frame, x, y);
            if (at < 0)
                continue;
            ++judged;
            shows += at;
        }
    }
    if (judged < 4 || shows * 2 >= judged)
        return {};
    detail = "pointer at " + std::to_string(px) + "," + std::to_string(py) + ", " + std::to_string(shows) + " of " +
             std::to_string(judged) + " points around it show the card";
    return "is drawn under something at the pointer";
}

} // namespace

const char* WatchFaultName(WatchFault kind)
{
    static constexpr const char* NAMES[] = {"unspoken",     "false-words", "box-under-box",
                                            "carried-card", "box-covers",  "silent-refusal"};
    return NAMES[static_cast<std::size_t>(kind)];
}

std::string MainPhaseBoxFalseWords(const Messagebox& box, int mode, bool landLanded)
{
    const std::string words = Lower(box.GetText());
    const auto says = [&words](const char* phrase) { return words.find(phrase) != std::string::npos; };
    // A greyed button's label may stand in the words ("can attack") as long as they do not ask for its click.
    const std::set<std::u16string> named = NamedButtonsIn(box.GetText(), ButtonLabels());
    for (int index = 0; index < box.GetButtonCount() && index < 2; ++index) {
        const char16_t* const label = GetString(MAIN_PHASE_BUTTONS[index]);
        if (box.IsButtonDisabled(index) && label != nullptr && named.count(label) != 0)
            return "names the greyed-out " + plat::ToUtf8(label);
    }
    if (landLanded && says("play a land"))
        return "offers a land after the turn's land was played";
    if (std::string offer = OfferFalseWords(words, true, LearnersReach()); !offer.empty())
        return offer;
    if (mode != 2)
        return {};
    if (LearnersHandSize() == 0 && says("cast spells"))
        return "offers spells with an empty hand";
    if (CountAbleAttackers(PLAYER_HUMAN) == 0 && says("click attack"))
        return "offers Attack with no creature able to attack";
    if (!LearnerHasCreatureOnTable() && says("none of your creatures"))
        return "speaks of the learner's creatures with none on the table";
    return {};
}

namespace {

// A button lit whose click cannot do what it says (Respond with nothing to answer with), or words that ask for the
// click of a greyed-out button; empty when the box's buttons and words agree with the table.
std::string ButtonFalseWords(const Messagebox& box, const Reach& reach)
{
    const char16_t* const respond = GetString(u"PHYSDLG_BUTTON_Respond");
    const std::set<std::u16string> named = NamedButtonsIn(box.GetText(), ButtonLabels());
    for (int index = 0; index < box.GetButtonCount(); ++index) {
        const std::u16string label = box.GetButton(index)->GetText();
        if (box.IsButtonDisabled(index) && named.contains(label))
            return "names the greyed-out " + plat::ToUtf8(label);
        if (!box.IsButtonDisabled(index) && respond != nullptr && label == respond && !reach.instants &&
            !reach.abilities)
            return "lights Respond with nothing to answer with";
    }
    return {};
}

// What either main phase's box says of the hand and the mana that they do not hold.
std::string HandAndManaFalseWords(const std::string& words)
{
    const auto says = [&words](const char* phrase) { return words.find(phrase) != std::string::npos; };
    const int hand = LearnersHandSize();
    const int mana = GetAvailableManaTotal(PLAYER_HUMAN);
    if (says("can play a land") && !HumanHasLandInHand())
        return "offers a land the learner does not hold";
    if (says("still cast spells") && mana == 0)
        return "offers spells with no mana left";
    if (says("hand is empty") && hand > 0)
        return "says the hand is empty while it holds cards";
    if (says("used your mana") && mana > 0)
        return "says the mana is used while some is left";
    return {};
}

// Everything the learner reads on screen: the windows' words and the online message field's.
std::set<std::string> WordsOnScreen()
{
    std::set<std::string> words;
    for (const GUI_Window* const window : ShownBoxes())
        words.insert(Lower(WindowWords(window)));
    for (const GameDisplay::DrawnFieldPrompt& prompt : GetGameDisplay()->GetFieldPromptsDrawn())
        words.insert(Lower(prompt.text));
    return words;
}

std::string Flag(const void* pointer)
{
    return pointer != nullptr ? std::to_string(reinterpret_cast<std::uintptr_t>(pointer)) : "-";
}

// What a refused drop or click leaves as it was: the learner's cards (in the hand, tapped, fighting, on the stack),
// the stack, what is chosen, cast, paid, parked or drawn, the lives, the learner's mana and step.
std::string TableState()
{
    std::string state;
    for (const CardActor* const card : GetCardActors())
        if (card->GetOwner() == PLAYER_HUMAN && !card->IsInLibrary())
            state += Flag(card) + ":" + std::to_string(card->IsHeld()) + std::to_string(card->GetTapState()) +
                     std::to_string(card->IsAttacking()) + Flag(card->GetBlockedAttacker()) +
                     std::to_string(card->IsOnStack()) + std::to_string(card->IsNotLeaving()) + " ";
    const TableSelection& selection = GetTableSelection();
    const Actor* const human = GetHumanPlayerActor();
    state += std::to_string(GetSpellStack().GetCount()) + Flag(selection.selectedCard) +
             Flag(selection.pendingAbility) + Flag(selection.pendingSpell) + std::to_string(selection.xCostCollecting) +
             Flag(GetTableFlow().castingCard) + Flag(GetTableFlow().cardDrawnByHand) + Flag(GetCardBeingPaid()) +
             Flag(GetUnaffordableCard()) + Flag(GetMistimedCard()) + std::to_string(GetPaymentState().paying) + " " +
             std::to_string(GetPlayerState(PLAYER_HUMAN)->GetLife()) + "/" +
             std::to_string(GetPlayerState(PLAYER_CPU)->GetLife()) + " " +
             std::to_string(GetAvailableManaTotal(PLAYER_HUMAN)) + " " +
             std::to_string(human != nullptr ? human->GetState() : -1);
    return state;
}

// In the physical lessons cards are dragged: a click on an untapped land of the learner's outside a payment and
// outside the untap step asks the table for nothing (the land's close-up already answers the pointer), so it is
// no refusal. Online, neither is a click on an untapped land where the table takes no mana from it, nor one in the
// opponent's turn on a creature with no ability while no blocker is being chosen.
bool AsksForNothing(int mode, const CardActor& card)
{
    constexpr int HUMAN_UNTAP = 1;
    constexpr int BLOCKERS_CHOSEN = 1;
    const Actor* const human = GetHumanPlayerActor();
    const bool untapStep = s_HumanTurn && human != nullptr && human->GetState() == HUMAN_UNTAP;
    const bool paying = GetPaymentState().paying || GetTableSelection().abilityStep == ABILITY_PAY;
    if (mode > 2 && !s_HumanTurn && card.GetCardType() == CT_CREATURE && !card.IsHeld() &&
        !card.HasActivatedAbility() && s_HumanBlockStep != BLOCKERS_CHOSEN && !paying)
        return true;
    if (!card.IsLand() || card.IsHeld() || card.GetTapState() != TAP_READY || paying)
        return false;
    // Online, a land taps only to pay, and in the full game also for mana in the learner's own turn.
    if (mode > 2)
        return mode == 3 || !s_HumanTurn;
    return !untapStep;
}

// The learner's card whose own window takes a press at the point; null where a window or nothing lies, on a card
// gone to the graveyard, which no click plays, and on the close-up, a picture of the card last pointed at that no
// press acts on.
const CardActor* LearnersCardAt(int x, int y)
{
    const GUI_Window* const window = GetGUIManager()->GetWindowAt(x, y);
    if (window == nullptr || window == GetCloseUpWindow())
        return nullptr;
    const CardActor* const card = GetCardWindowActor(window);
    if (card == nullptr || card->GetOwner() != PLAYER_HUMAN || card->IsInLibrary())
        return nullptr;
    const bool gone = !card->IsHeld() && card->GetTapState() == TAP_OFF_TABLE && !card->IsNotLeaving();
    return gone ? nullptr : card;
}

// The online field's note names the card: a refusal of it standing since an earlier click, which the note stays
// for only while it is still true, answers a click on it again.
bool NoteNames(const std::string& card)
{
    const std::string note = Lower(std::u16string(FieldNoteUp()));
    return !card.empty() && note.find(card) != std::string::npos;
}

} // namespace

LearnerWatch::LearnerWatch(int mode, std::string name) : m_Mode(mode), m_Name(std::move(name)) {}

void LearnerWatch::Stand(WatchFault kind, const std::string& what, std::uint32_t grace)
{
    m_Now.emplace(what, Standing{kind, grace});
}

void LearnerWatch::Look()
{
    m_Now.clear();
    const GameDisplay* const display = GetGameDisplay();
    // While the quit warning is up the table's boxes are not drawn: the learner looks at the warning alone.
    const bool away = display == nullptr || display->m_bQuitPromptOpen || GetQuitWarningBox() != nullptr ||
                      GetTableSelection().settingsMenuOpen || GetHumanPlayerActor() == nullptr;
    if (!away) {
        if (m_Mode <= 2)
            LookAtPending();
        LookAtWords();
        LookAtBoxes();
        LookAtRefusals();
        LookAtCarriedCard();
    } else {
        // A gesture made into the quit warning or the menu is the learner's business with them.
        m_Held = MouseState.leftHeld != 0;
        m_PressedCard = nullptr;
        m_Gestures.clear();
        m_LookedBefore = false;
    }
    const std::uint32_t now = plat::TimeGetTime();
    for (auto it = m_Since.begin(); it != m_Since.end();) {
        if (m_Now.contains(it->first)) {
            ++it;
            continue;
        }
        m_Counted.erase(it->first);
        it = m_Since.erase(it);
    }
    for (const auto& [what, standing] : m_Now) {
        const auto [since, fresh] = m_Since.emplace(what, now);
        if (now - since->second < standing.grace || m_Counted[what])
            continue;
        m_Counted[what] = true;
        Report(standing.kind, what);
    }
}

void LearnerWatch::Report(WatchFault kind, const std::string& what)
{
    const auto index = static_cast<std::size_t>(kind);
    ++m_Counts[index];
    if (m_Found[what])
        return;
    m_Found[what] = true;
    Finding finding{kind, what,
                    std::string(s_HumanTurn ? "learner's" : "CPU's") + " turn " +
                        std::to_string(m_Mode <= 2 ? s_HumanTurnCount : s_TurnNumber) +
                        ", " + std::to_string(plat::TimeGetTime() / 1000) + " s" +
                        (m_Detail.contains(what) ? "; " + m_Detail[what] : ""),
                    {}};
    if (std::getenv("TESSEL_SAVE_FRAMES") != nullptr && m_Kept[index] < KEPT_PER_KIND) {
        finding.frame = "watch-" + m_Name + "-" + WatchFaultName(kind) + "-" + std::to_string(++m_Kept[index]);
        SaveFrame(plat::headless::LastFrame(), finding.frame);
    }
    m_Findings.push_back(std::move(finding));
}

// A card parked on the table waits to be taken back, and a card drawn by hand waits on its library: something on
// screen must say so.
void LearnerWatch::LookAtPending()
{
    std::vector<std::string> shown;
    for (const GUI_Window* const window : ShownBoxes())
        shown.push_back(Lower(WindowWords(window)));
    const auto spoken = [&shown](const std::string& phrase) {
        return std::any_of(shown.begin(), shown.end(),
                           [&phrase](const std::string& words) { return words.find(phrase) != std::string::npos; });
    };
    for (const CardActor* const card : {GetUnaffordableCard(), GetMistimedCard(), GetCardBeingPaid()}) {
        if (card == nullptr || card->IsHeld() || card->IsDragging())
            continue;
        const bool told = std::any_of(std::begin(PARKED_CARD_KINDS), std::end(PARKED_CARD_KINDS),
                                      [](int kind) { return GetShownLessonBox(kind) != nullptr; }) ||
                          spoken(NameOf(*card));
        if (!told)
            Stand(WatchFault::Unspoken, "a parked card (" + NameOf(*card) + ") with no words about it",
                  UNSPOKEN_GRACE_MS);
    }
    const CardActor* const drawn = GetTableFlow().cardDrawnByHand;
    if (drawn == nullptr || drawn->IsDragging())
        return;
    if (GetShownLessonBox(KIND_DRAW_STEP) != nullptr || GetShownLessonBox(KIND_SKIPPED_DRAW) != nullptr ||
        spoken("draw") || spoken("library"))
        return;
    const Actor* const human = GetHumanPlayerActor();
    const bool drawStep = s_HumanTurn && human != nullptr && human->GetState() == HUMAN_STEP_DRAW;
    Stand(WatchFault::Unspoken, drawStep ? "the turn's draw with no words about it" : "a draw with no words about it",
          UNSPOKEN_GRACE_MS + (drawStep ? DRAW_PROMPT_DELAY_MS : 0));
}

void LearnerWatch::LookAtWords()
{
    m_LandFrames = IsLandPlayedThisTurn() ? m_LandFrames + 1 : 0;
    std::vector<CardActor*> cards = GetCardActors();
    // The windows' words, and the online message field's prompt and notes (no window of their own).
    std::vector<std::pair<const Messagebox*, std::string>> shown;
    for (const GUI_Window* const window : ShownBoxes())
        shown.emplace_back(AsBox(window), Lower(WindowWords(window)));
    if (m_Mode > 2 && !OnlinePromptOwner().empty())
        shown.emplace_back(nullptr, Lower(OnlinePromptOwner()));
    // The field's turn prompts, which offer what the learner may do at the step.
    if (m_Mode > 2)
        for (const GameDisplay::DrawnFieldPrompt& prompt : GetGameDisplay()->GetFieldPromptsDrawn())
            shown.emplace_back(nullptr, Lower(prompt.text));
    const Reach reach = LearnersReach();
    for (const auto& [box, words] : shown) {
        const auto says = [&words](const std::string& phrase) { return words.find(phrase) != std::string::npos; };
        const bool firstMain = box != nullptr && box == GetShownLessonBox(4);
        const bool mainPhaseBox =
            m_Mode <= 2 && s_HumanTurn && box != nullptr && (firstMain || box == GetShownLessonBox(6));
        if (mainPhaseBox) {
            std::string fault = firstMain ? MainPhaseBoxFalseWords(*box, m_Mode, m_LandFrames > LAND_FLIGHT_FRAMES) : "";
            if (fault.empty())
                fault = HandAndManaFalseWords(words);
            if (fault.empty())
                fault = OfferFalseWords(words, true, reach);
            if (!fault.empty())
                Stand(WatchFault::FalseWords, "the main phase's box " + fault + ": " + Quote(words));
        } else if (std::string offer = OfferFalseWords(words, box == nullptr, reach); !offer.empty()) {
            Stand(WatchFault::FalseWords, (box == nullptr ? "the field " : "a box ") + offer + ": " + Quote(words));
        }
        if (box != nullptr && !mainPhaseBox) {
            const std::string button = ButtonFalseWords(*box, reach);
            if (!button.empty())
                Stand(WatchFault::FalseWords, "a box " + button + ": " + Quote(words));
        }
        if (says("drag your destroyed creature") &&
            std::none_of(cards.begin(), cards.end(), [](const CardActor* card) {
                return card->GetOwner() == PLAYER_HUMAN && card->IsExitMoveBackward() && !card->IsHeld() &&
                       !card->IsInLibrary();
            }))
            Stand(WatchFault::FalseWords, "a box asks to bury a creature none of the learner's awaits burial: " +
                                              Quote(words));
        // "You can cast that card only in your main phase" refuses a card; it offers none.
        if (says("you can cast ") && !says("you can cast spells") && !says("you can cast that card") &&
            std::none_of(cards.begin(), cards.end(), [&says](const CardActor* card) {
                return InHand(*card) && says("you can cast " + NameOf(*card));
            }))
            Stand(WatchFault::FalseWords, "a box offers a card the learner does not hold: " + Quote(words));
        if (says("click the creature you want") &&
            std::none_of(cards.begin(), cards.end(), [](const CardActor* card) {
                return OnTable(*card) && card->IsNotLeaving() && card->GetCardType() == CT_CREATURE;
            }))
            Stand(WatchFault::FalseWords, "a box asks for a creature with none on the table: " + Quote(words));
        if (says("use its ability now")) {
            bool named = false;
            bool usable = false;
            for (CardActor* const card : cards) {
                if (card->GetOwner() != PLAYER_HUMAN || !OnTable(*card) || !says(NameOf(*card) + " "))
                    continue;
                named = true;
                usable = usable || WhyAbilityRefused(*card).key == nullptr;
            }
            if (named && !usable)
                Stand(WatchFault::FalseWords, "a box offers an ability that cannot be used now: " + Quote(words));
        }
    }
    LookAtBlockStep(!shown.empty());
}

// The learner's blocks begin with its OK on the window of the opponent's attack, or by themselves where no window
// waits, and then a frame passes before they are passed over for want of a blocker: they never pass at one go under
// words on screen, without the learner's OK. Once they did, those words answered for a step the table had taken
// without the learner, and the combat goes on without its say.
void LearnerWatch::LookAtBlockStep(bool wordsUp)
{
    const int presses = GetGameDisplay()->GetFieldOkPresses();
    if (m_Mode > 2 && wordsUp && m_BlockStep == 0 && s_HumanBlockStep >= 2 && presses == m_FieldOkPresses)
        m_BlocksPassedUnasked = true;
    if (s_HumanBlockStep == 0)
        m_BlocksPassedUnasked = false;
    m_BlockStep = s_HumanBlockStep;
    m_FieldOkPresses = presses;
    if (m_BlocksPassedUnasked)
        Stand(WatchFault::FalseWords, "the learner's blocks passed under the words on screen, without its OK");
}

void LearnerWatch::LookAtBoxes()
{
    const std::vector<const GUI_Window*> boxes = ShownBoxes();
    m_BoxFrames += boxes.empty() ? 0 : 1;
    const auto words = [](const GUI_Window* window) { return Quote(Lower(WindowWords(window))); };
    // A window under another is seen at once, however quickly the learner then answers either.
    for (std::size_t under = 0; under < boxes.size(); ++under)
        for (std::size_t over = under + 1; over < boxes.size(); ++over)
            if (Overlap(WindowRect(*boxes[under]), WindowRect(*boxes[over])))
                Stand(WatchFault::BoxUnderBox, words(boxes[under]) + " lies under " + words(boxes[over]), 0);
    RasterRect graveyard;
    GetGameDisplay()->GetPlayerGraveyardRect(graveyard, false);
    for (const GUI_Window* const window : boxes) {
        const Messagebox* const box = AsBox(window);
        if (box == nullptr)
            continue;
        const std::string text = Lower(box->GetText());
        const RasterRect rect = WindowRect(*box);
        if (text.find("to your graveyard") != std::string::npos && Hides(rect, graveyard))
            Stand(WatchFault::BoxCovers, Quote(text) + " covers the graveyard it sends the learner to");
        // A name several cards bear (lands lie in piles) is covered when the box hides every one of them.
        std::map<std::string, bool> named;
        for (const TableCardDraw& drawn : GetTableCardsDrawn()) {
            RasterRect card;
            const std::string name = NameOf(*drawn.card);
            if (name.empty() || text.find(name) == std::string::npos || !DrawnRect(drawn.card, card))
                continue;
            const auto [it, fresh] = named.emplace(name, true);
            it->second = it->second && Hides(rect, card);
        }
        for (const auto& [name, hidden] : named)
            if (hidden)
                Stand(WatchFault::BoxCovers, Quote(text) + " covers " + name + ", which it names");
    }
}

// A drop of a hand card off the hand, or a click on one of the learner's cards, that the game does not take must
// say why: one that changed nothing with no new words on screen in its time is refused with no word.
void LearnerWatch::LookAtRefusals()
{
    const std::uint32_t now = plat::TimeGetTime();
    const std::set<std::string> words = WordsOnScreen();
    std::string table = TableState();
    for (auto it = m_Gestures.begin(); it != m_Gestures.end();) {
        it->spoken = it->spoken || NoteNames(it->card) ||
                     std::any_of(words.begin(), words.end(),
                                 [&it](const std::string& w) { return !it->wordsBefore.contains(w); });
        if (now - it->at < REFUSAL_WORD_MS) {
            ++it;
            continue;
        }
        if (!it->spoken && table == it->tableBefore)
            Stand(WatchFault::SilentRefusal, it->what, 0);
        it = m_Gestures.erase(it);
    }
    int x = 0;
    int y = 0;
    plat::GetCursorPos(x, y);
    const bool held = MouseState.leftHeld != 0;
    const CardActor* const carried = GetDraggedCard();
    // The game takes a click as the button goes down, so the frame the press came in has already answered it: what
    // the learner saw before the press is the last frame's. A press in the frame the quit warning or the menu went
    // away was made into them and closed them; the table never had it.
    if (held && !m_Held) {
        m_PressX = x;
        m_PressY = y;
        m_WordsAtPress = m_WordsBefore;
        m_TableAtPress = m_TableBefore;
        m_PressedCard = m_LookedBefore ? LearnersCardAt(x, y) : nullptr;
        m_PressedName = m_PressedCard != nullptr ? NameOf(*m_PressedCard) : "";
        m_CarriedFromHand = false;
        m_PressAsksNothing = m_PressedCard != nullptr && AsksForNothing(m_Mode, *m_PressedCard);
    }
    if (held && carried != nullptr && carried == m_PressedCard && InHand(*carried))
        m_CarriedFromHand = true;
    if (!held && m_Held && m_PressedCard != nullptr) {
        RasterRect hand;
        GetGameDisplay()->GetHandAreaRect(hand);
        const bool intoHand = hand.left <= x && x < hand.right && hand.top <= y && y < hand.bottom;
        const bool still = std::abs(x - m_PressX) <= 4 && std::abs(y - m_PressY) <= 4;
        const std::string& name = m_PressedName;
        if (m_CarriedFromHand && !intoHand)
            m_Gestures.push_back({"a drop of " + name + " refused with no word", name, now, m_WordsAtPress,
                                  m_TableAtPress, false});
        else if (!m_CarriedFromHand && still && !m_PressAsksNothing)
            m_Gestures.push_back({"a click on " + name + " refused with no word", name, now, m_WordsAtPress,
                                  m_TableAtPress, false});
        m_PressedCard = nullptr;
    }
    m_Held = held;
    m_WordsBefore = words;
    m_TableBefore = std::move(table);
    m_LookedBefore = true;
}

void LearnerWatch::LookAtCarriedCard()
{
    const CardActor* const card = GetDraggedCard();
    m_CarryFrames = card != nullptr && card == m_Carried ? m_CarryFrames + 1 : 0;
    m_Carried = card;
    // The frame a card is picked up shows it where it lay.
    if (card == nullptr || m_CarryFrames < 1)
        return;
    ++m_CarriedFrames;
    int x = 0;
    int y = 0;
    plat::GetCursorPos(x, y);
    std::string detail;
    const std::string fault = CarriedCardAtPointer(*card, x, y, detail);
    if (fault.empty())
        return;
    const std::string what = "a carried card (" + NameOf(*card) + ") " + fault;
    Stand(WatchFault::CarriedCard, what, 0);
    m_Detail[what] = detail + ", frame " + std::to_string(m_CarryFrames) + " of the carry";
}

void ExpectWatchedClean(const LearnerWatch& watch)
{
    for (const LearnerWatch::Finding& finding : watch.Findings())
        ADD_FAILURE() << "the watch saw " << WatchFaultName(finding.kind) << ": " << finding.what << " ("
                      << finding.where << (finding.frame.empty() ? "" : ", frame " + finding.frame) << ")";
}

void WatchTable::Add(LearnerPolicy policy, int mode, const std::string& game, const LearnerWatch& watch)
{
    constexpr std::size_t EXAMPLES = 3;
    Row& row = m_Rows[{static_cast<int>(policy), mode}];
    ++row.games;
    row.carriedFrames += watch.CarriedFrames();
    row.boxFrames += watch.BoxFrames();
    for (std::size_t kind = 0; kind < row.counts.size(); ++kind)
        row.counts[kind] += watch.Count(static_cast<WatchFault>(kind));
    for (const LearnerWatch::Finding& finding : watch.Findings()) {
        std::vector<std::string>& examples = row.examples[static_cast<std::size_t>(finding.kind)];
        if (examples.size() < EXAMPLES)
            examples.push_back(game + ", " + finding.where + ": " + finding.what +
                               (finding.frame.empty() ? "" : " [" + finding.frame + "]"));
    }
}

void WatchTable::Print(const char* title) const
{
    if (m_Rows.empty())
        return;
    std::printf("\n%s: policy x mode | games watched | frames with a box read | frames carrying a card |", title);
    for (std::size_t kind = 0; kind < static_cast<std::size_t>(WatchFault::Count); ++kind)
        std::printf(" %s |", WatchFaultName(static_cast<WatchFault>(kind)));
    std::printf("\n");
    for (const auto& [key, row] : m_Rows) {
        std::printf("%s x %d | %d | %d | %d |", PolicyName(static_cast<LearnerPolicy>(key.first)), key.second,
                    row.games, row.boxFrames, row.carriedFrames);
        for (const int count : row.counts)
            std::printf(" %d |", count);
        std::printf("\n");
    }
    for (const auto& [key, row] : m_Rows)
        for (const std::vector<std::string>& examples : row.examples)
            for (const std::string& example : examples)
                std::printf("  %s x %d: %s\n", PolicyName(static_cast<LearnerPolicy>(key.first)), key.second,
                            example.c_str());
}

} // namespace test
