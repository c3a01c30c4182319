/*
 * Carries out a learner's actions for the end-to-end tests and reads back what the running program
 * shows. Each action queues headless platform events, and the frames are stepped here or by the
 * caller: mouse events go through Queue one per frame, while typed characters are queued in a
 * batch before frames pass. The lesson-box and card queries read the live display, registry and
 * rules state directly, so their answers are only current as of the last stepped frame. Drag and
 * DragCard depend on that frame stepping so that the card can follow the pointer before it is
 * dropped.
 */
#include "tests/endtoend/PhysicalDrive.h"

#include "tests/endtoend/EndToEndFixture.h"

#include "cards/CardActor.h"
#include "engine/core/RegistrySettings.h"
#include "engine/core/StringTable.h"
#include "engine/raster/Raster.h"
#include "engine/scene/Actor.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/AdviceState.h"
#include "gui/Messagebox.h"
#include "gui/TextButton.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "tests/app/AppFixture.h"
#include "rules/BoardQueries.h"
#include "rules/GameQueries.h"
#include "rules/PlayerState.h"

#include <cstdlib>

namespace test {

namespace {

// The number of intermediate moves between the press and the release of a drag.
constexpr int DRAG_STEPS = 6;
// The number of frames a drag waits at its end point before releasing.
constexpr int SETTLE_FRAMES = 10;

// Queues a single left-mouse event and steps one frame, so that each event of a drag is handled in
// a frame of its own.
void Queue(plat::EventType type, int x, int y)
{
    QueueLeftMouse(type, x, y);
    EndToEndTest::Frame();
}

// Only queues the character and steps no frame; the caller decides when frames pass.
void TypeChar(char16_t ch)
{
    plat::Event typed;
    typed.type = plat::EventType::Char;
    typed.ch = ch;
    plat::headless::QueueEvent(typed);
}

} // namespace

void StartMaximisedWithConsole()
{
    plat::headless::SetScreenMetrics({800, 600, 800, 600});
    WriteSettingBeforeStart(u"winmax", 1);
    WriteSettingBeforeStart(u"consoleenabled", 1);
}

void SaveFrame(const std::string& name)
{
    GetRaster()->Invalidate();
    EndToEndTest::Frame();
    GetRaster()->Invalidate();
    EndToEndTest::Frame();
    if (const char* const folder = std::getenv("TESSEL_SAVE_FRAMES"))
        plat::headless::SaveFrameBmp(plat::headless::LastFrame(), std::string(folder) + "/" + name + ".bmp");
}

void ClickAt(int x, int y)
{
    EndToEndTest::Click(x, y);
}

void ClickRect(const RasterRect& rect)
{
    ClickAt((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// The intermediate points use integer division, and the last step equals the target exactly. For
// example, from x=100 to 160 the moves go to 110, 120, …, 160. A whole drag takes 1 + 1 + 6 + 10 +
// 1 = 19 frames.
void Drag(int fromX, int fromY, int toX, int toY)
{
    Queue(plat::EventType::MouseMove, fromX, fromY);
    Queue(plat::EventType::ButtonDown, fromX, fromY);
    for (int step = 1; step <= DRAG_STEPS; ++step)
        Queue(plat::EventType::MouseMove, fromX + (toX - fromX) * step / DRAG_STEPS,
              fromY + (toY - fromY) * step / DRAG_STEPS);
    // The card eases after the pointer: it is let go once it has caught up, as a person watches it arrive.
    for (int frame = 0; frame < SETTLE_FRAMES; ++frame)
        EndToEndTest::Frame();
    Queue(plat::EventType::ButtonUp, toX, toY);
}

void DragCard(const CardActor& card, int toX, int toY)
{
    const RasterRect rect = CardRectOf(card);
    // Held cards rest low with their tops showing: the face is taken just below the top edge.
    const int x = (rect.left + rect.right) / 2;
    const int y = rect.top + 20;
    // The release point is offset so that the card's centre lands on toY. The card is held 20
    // below its top, so for a card 100 tall and toY=300, the release is at 300-50+20=270. That
    // puts its top at 250 and its centre at 300.
    Drag(x, y, toX, toY - (rect.bottom - rect.top) / 2 + 20);
}

void TypeConsoleCommand(std::u16string_view command)
{
    // The console takes typed text from its second open frame and runs the line on the frame after the return.
    TypeChar(u'`');
    EndToEndTest::Frame();
    EndToEndTest::Frame();
    for (const char16_t ch : command)
        TypeChar(ch);
    TypeChar(u'\r');
    for (int i = 0; i < 3; ++i)
        EndToEndTest::Frame();
    TypeChar(u'`');
    EndToEndTest::Frame();
}

// A formatted text is matched first, by the identity of the box's text block. Only when that fails
// is the box's text compared with the plain string of the key.
bool BoxShowsKey(const Messagebox& box, std::u16string_view key)
{
    const std::u16string name(key);
    if (FormattedText* const formatted = GetFormattedText(name.c_str()); formatted != nullptr)
        if (box.GetTextBlock() == formatted)
            return true;
    const char16_t* const text = GetString(name.c_str());
    return text != nullptr && box.GetText() == text;
}

// Returns false for a null, unregistered or hidden box, for a key with no string, or when no label
// matches. Only the first button whose label matches is clicked.
bool PressBoxButton(const Messagebox* box, std::u16string_view key)
{
    if (box == nullptr || !GetGameDisplay()->IsWindowRegistered(box) || box->IsHidden())
        return false;
    const char16_t* const label = GetString(std::u16string(key).c_str());
    if (label == nullptr)
        return false;
    for (int i = 0; i < box->GetButtonCount(); ++i) {
        const TextButton* const button = box->GetButton(i);
        if (button->GetText() != label)
            continue;
        ClickAt((button->GetLeft() + button->GetRight()) / 2, (button->GetTop() + button->GetBottom()) / 2);
        return true;
    }
    return false;
}

int LessonBoxKind()
{
    return IsLessonBoxShowing() ? GetLessonBox()->GetKindNumber() : -1;
}

Messagebox* ShownLessonBox(int kind)
{
    return LessonBoxKind() == kind ? GetLessonBox() : nullptr;
}

// Only cards the human owns that are not leaving are counted. Library membership takes precedence
// over being held, and Table means neither of those and not TAP_OFF_TABLE, so each card falls in
// at most one zone.
std::vector<CardActor*> HumanCards(Zone zone)
{
    std::vector<CardActor*> cards;
    for (CardActor* const card : GetCardActors()) {
        if (card->GetOwner() != PLAYER_HUMAN || !card->IsNotLeaving())
            continue;
        const bool inLibrary = card->IsInLibrary();
        const bool held = card->IsHeld() && !inLibrary;
        const bool onTable = !inLibrary && !card->IsHeld() && card->GetTapState() != TAP_OFF_TABLE;
        if ((zone == Zone::Library && inLibrary) || (zone == Zone::Hand && held) || (zone == Zone::Table && onTable))
            cards.push_back(card);
    }
    return cards;
}

RasterRect CardRectOf(const CardActor& card)
{
    RasterRect rect{};
    GetGameDisplay()->GetCardRect(&card, rect, false);
    return rect;
}

int Life(int player)
{
    return GetPlayerState(player)->GetLife();
}

CardActor* FirstInHand(bool land)
{
    for (CardActor* const card : HumanCards(Zone::Hand))
        if (card->IsLand() == land)
            return card;
    return nullptr;
}

// Ties in mana total keep the earlier card in hand order, since the comparison is strict.
CardActor* PayableCreatureInHand()
{
    CardActor* best = nullptr;
    for (CardActor* const card : HumanCards(Zone::Hand)) {
        if (card->GetCardType() != CT_CREATURE || !CanAffordCard(card, false, false))
            continue;
        if (best == nullptr || card->GetManaCounters()->Total() < best->GetManaCounters()->Total())
            best = card;
    }
    return best;
}

} // namespace test
