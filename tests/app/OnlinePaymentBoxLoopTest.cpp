// The learner pays for a creature in the online game with lands that lie at the right end of its first row of
// cards, where the advice box opens, in the real frame loop with the shipped data at two table sizes: a click on
// each land of the pile, through input events, taps it for the payment. The frames are saved when
// TESSEL_SAVE_FRAMES names a folder.
#include "tests/app/AppFixture.h"
#include "tests/app/MouseGesture.h"
#include "tests/app/NamedButtons.h"
#include "tests/app/OnlineBot.h"
#include "tests/app/WaitingBoxes.h"
#include "tests/cards/DealtCard.h"

#include "cards/Card.h"
#include "cards/CardActor.h"
#include "cards/CardIds.h"
#include "cards/CardWindows.h"
#include "cards/GameLog.h"
#include "cards/LibraryDialog.h"
#include "cards/TableReset.h"
#include "engine/core/StringTable.h"
#include "engine/core/LanguageManager.h"
#include "engine/raster/Raster.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/OnlineTurnState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TableFlowState.h"
#include "gui/GUI_Manager.h"
#include "gui/Messagebox.h"
#include "lessons/OnlineAdviceState.h"
#include "lessons/OnlineAdvisor.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/ManaPool.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

struct TableSize {
    int width;
    int height;
};

class OnlinePaymentBoxLoopTest : public test::AppFixture, public ::testing::WithParamInterface<TableSize> {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        const TableSize& size = GetParam();
        UseShippedTable({"level03_u.cfg"}, size.width, size.height);
        ForgetLastGame();
    }
};

using test::Tick;

INSTANTIATE_TEST_SUITE_P(Sizes, OnlinePaymentBoxLoopTest,
                         ::testing::Values(TableSize{800, 600}, TableSize{1024, 768}),
                         [](const auto& info) { return std::to_string(info.param.width); });

bool InOwnMainPhase()
{
    const Actor* const human = GetHumanPlayerActor();
    return s_GameBegun && s_HumanTurn && s_MulliganState == 1 && human != nullptr && human->GetState() == 5 &&
           GetSpellStack().GetCount() == 0 && !GetPaymentState().paying && !IsAnyCardMoving();
}

CardActor* OwnHandCard()
{
    for (CardActor* const card : GetCardActors())
        if (card->GetOwner() == PLAYER_HUMAN && card->IsHeld() && !card->IsInLibrary() && card->IsNotLeaving())
            return card;
    return nullptr;
}

void ClickAt(int x, int y)
{
    for (const plat::EventType type :
         {plat::EventType::MouseMove, plat::EventType::ButtonDown, plat::EventType::ButtonUp}) {
        test::QueueLeftMouse(type, x, y);
        Tick();
    }
    for (int i = 0; i < 5; ++i)
        Tick();
}

// The basic online game of green and red, played up to the learner's main phase by the bot, which only plays lands.
void ReachOwnMainPhaseOfGreenAndRed(test::OnlineBot& bot)
{
    SetChosenColours(COLOUR_GREEN, COLOUR_GREEN, COLOUR_RED, COLOUR_RED, COLOUR_RED);
    ResetTable(3);
    plat::SeedRand(3);
    bot.SetLandsOnly(true);
    for (int frame = 0; frame < 3000 && !InOwnMainPhase(); ++frame) {
        bot.Step();
        Tick();
    }
    ASSERT_TRUE(InOwnMainPhase()) << "the learner's main phase is never reached";
}

int TappedCount(const std::vector<CardActor*>& lands)
{
    int tapped = 0;
    for (const CardActor* const land : lands)
        tapped += land->GetTapState() == TAP_TAPPED ? 1 : 0;
    return tapped;
}

// The learner's hand card becomes the spell, and once the dealt cards have landed the learner clicks it: its
// payment begins, with the advice on it.
void ClickToPay(test::OnlineBot& bot, int spellId)
{
    CardActor* const spell = OwnHandCard();
    ASSERT_NE(spell, nullptr);
    spell->SetCard(&g_CardDefs[spellId]);
    for (int i = 0; i < 90 || IsAnyCardMoving(); ++i)
        Tick();
    ASSERT_TRUE(bot.ClickCardNow(spell));
    for (int frame = 0; frame < 60 && !(GetPaymentState().paying && GetOnlineAdviceBox() != nullptr); ++frame) {
        bot.Step();
        Tick();
    }
    ASSERT_TRUE(GetPaymentState().paying) << "the payment never began";
    ASSERT_NE(GetOnlineAdviceBox(), nullptr) << "no advice on the payment";
}

TEST_P(OnlinePaymentBoxLoopTest, TheAdviceBoxLeavesTheLandsItAsksForClickable)
{
    RunInside([] {
        test::OnlineBot bot;
        ASSERT_NO_FATAL_FAILURE(ReachOwnMainPhaseOfGreenAndRed(bot));

        // Three creatures take the first places of the learner's row, so its Forests pile up at the right.
        for (const int creature : {CD_KAVORVIN, CD_ORBUNSAR, CD_SAVENTH})
            ASSERT_NE(test::DealCard(creature, PLAYER_HUMAN, false), nullptr);
        std::vector<CardActor*> forests;
        for (const int forest : {CD_FOREST1, CD_FOREST2, CD_FOREST3})
            forests.push_back(test::DealCard(forest, PLAYER_HUMAN, false));
        ASSERT_NO_FATAL_FAILURE(ClickToPay(bot, CD_ORBUNSAR));
        for (int i = 0; i < 10; ++i)
            Tick();
        Tick(true);
        if (const char* const folder = std::getenv("TESSEL_SAVE_FRAMES"))
            plat::headless::SaveFrameBmp(plat::headless::LastFrame(), std::string(folder) + "/payment-box-" +
                                                                          std::to_string(s_ClientWidth) + ".bmp");

        const GameDisplay& display = *GetGameDisplay();
        const int keptX = display.m_LastLessonBoxX;
        const int keptY = display.m_LastLessonBoxY;

        // The learner clicks the middle of the Forests' pile, once for each mana owed: each click taps one.
        int width = 0;
        int height = 0;
        for (int paid = 0; paid < 3; ++paid) {
            SCOPED_TRACE(paid);
            const CardActor* top = nullptr;
            for (const CardActor* const land : forests)
                if (land->GetTapState() == TAP_READY)
                    top = land;
            ASSERT_NE(top, nullptr);
            GetGameDisplay()->GetCardDrawSize(top, width, height, false);
            const int x = static_cast<int>(top->m_Position.x) + width / 2;
            const int y = static_cast<int>(top->m_Position.y) + height / 2;
            const Messagebox* const box = GetOnlineAdviceBox();
            const bool underBox = box != nullptr && x >= box->GetLeft() && x < box->GetRight() &&
                                  y >= box->GetTop() && y < box->GetBottom();
            EXPECT_FALSE(underBox) << "the advice box covers the middle of the Forest at " << x << "," << y;
            // Where the Forest shows: a tapped one turned over the pile may hide its middle.
            int px = -1;
            int py = -1;
            for (int dy = 0; dy < height / 2 && px < 0; dy += 4)
                for (const int cy : {y + dy, y - dy})
                    if (px < 0 && GetCardWindowActor(GetGUIManager()->GetWindowAt(x, cy)) == top) {
                        px = x;
                        py = cy;
                    }
            ASSERT_GE(px, 0) << "the Forest shows nowhere along its middle";
            ClickAt(px, py);
            EXPECT_EQ(TappedCount(forests), paid + 1) << "the click on the Forest at " << px << "," << py
                                                      << " tapped nothing";
            if (TappedCount(forests) != paid + 1)
                break;
        }
        // Paid: the creature is cast, and the advice that follows stands where the advice stood before.
        for (int i = 0; i < 60 && GetPaymentState().paying; ++i)
            Tick();
        EXPECT_FALSE(GetPaymentState().paying);
        EXPECT_EQ(display.m_LastLessonBoxX, keptX);
        EXPECT_EQ(display.m_LastLessonBoxY, keptY);
    });
}

// Once the learner's row of cards reaches the advice's place, any advice (not only a payment's) stands clear of the
// learner's lands; the game goes on to the next turn.
TEST_P(OnlinePaymentBoxLoopTest, AnyAdviceStandsClearOfTheLearnersLands)
{
    RunInside([] {
        test::OnlineBot bot;
        ASSERT_NO_FATAL_FAILURE(ReachOwnMainPhaseOfGreenAndRed(bot));

        // Creatures take the first places of the row; lands of four kinds, each its own pile, fill it to the right.
        for (const int creature : {CD_KAVORVIN, CD_ORBUNSAR, CD_SAVENTH})
            ASSERT_NE(test::DealCard(creature, PLAYER_HUMAN, false), nullptr);
        std::vector<CardActor*> lands;
        for (const int land : {CD_FOREST1, CD_MOUNTAIN1, CD_ISLAND1, CD_PLAINS1})
            lands.push_back(test::DealCard(land, PLAYER_HUMAN, false));
        for (int i = 0; i < 90 || IsAnyCardMoving(); ++i)
            Tick();
        // The advice of the new situation, not a payment's.
        const auto adviceUp = [] {
            const int advice = GetOnlineAdvice();
            return GetOnlineAdviceBox() != nullptr && !GetPaymentState().paying && (advice < 31 || advice > 36);
        };
        for (int frame = 0; frame < 600 && !adviceUp(); ++frame)
            Tick();
        ASSERT_TRUE(adviceUp()) << "no advice in the main phase";
        const test::Frame frame = test::DrawFrame("advice-clear-of-lands-" + std::to_string(s_ClientWidth), 5);
        const Messagebox& box = *GetOnlineAdviceBox();
        const RasterRect boxRect = test::WindowRect(box);
        const GameDisplay& display = *GetGameDisplay();
        for (const CardActor* const land : lands) {
            RasterRect r;
            display.GetCardRect(land, r, false);
            EXPECT_FALSE(test::Overlap(boxRect, r))
                << "advice " << GetOnlineAdvice() << " at (" << boxRect.left << ", " << boxRect.top << ")-("
                << boxRect.right << ", " << boxRect.bottom << ") covers a land at (" << r.left << ", " << r.top
                << ")-(" << r.right << ", " << r.bottom << ")";
        }
        EXPECT_GE(boxRect.top, 0);
        EXPECT_LE(boxRect.bottom, frame.height);

        const int turn = s_TurnNumber;
        for (int i = 0; i < 3000 && s_TurnNumber == turn; ++i) {
            bot.Step();
            Tick();
        }
        EXPECT_NE(s_TurnNumber, turn) << "the game stands still after the advice";
    });
}

// Pixels of the card's place where a click lands on the card.
int ClickablePixels(const CardActor* card)
{
    RasterRect r;
    GetGameDisplay()->GetCardRect(card, r, false);
    int pixels = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            pixels += GetCardWindowActor(GetGUIManager()->GetWindowAt(x, y)) == card ? 1 : 0;
    return pixels;
}

// A pile of three Forests pays for a creature: each land the learner taps by a click goes behind the others, so the
// next one to tap shows whole rather than a strip under the turned card, and a click on its middle taps it.
TEST_P(OnlinePaymentBoxLoopTest, ATappedLandLeavesTheNextOfItsPileWholeToClick)
{
    RunInside([] {
        test::OnlineBot bot;
        ASSERT_NO_FATAL_FAILURE(ReachOwnMainPhaseOfGreenAndRed(bot));
        std::vector<CardActor*> forests;
        for (const int forest : {CD_FOREST1, CD_FOREST2, CD_FOREST3})
            forests.push_back(test::DealCard(forest, PLAYER_HUMAN, false));
        ASSERT_NO_FATAL_FAILURE(ClickToPay(bot, CD_ORBUNSAR));
        int width = 0;
        int height = 0;
        for (int tapped = 0; tapped < 3; ++tapped) {
            SCOPED_TRACE(tapped);
            // The untapped Forest a click finds most of: the top of the pile.
            const CardActor* next = nullptr;
            int best = 0;
            for (const CardActor* const land : forests) {
                const int pixels = land->GetTapState() == TAP_READY ? ClickablePixels(land) : 0;
                if (pixels > best) {
                    best = pixels;
                    next = land;
                }
            }
            ASSERT_NE(next, nullptr);
            GetGameDisplay()->GetCardDrawSize(next, width, height, false);
            EXPECT_GE(best, width * height * 2 / 3) << "the Forest to tap next shows only a strip to click";
            test::DrawFrame("tapped-pile-" + std::to_string(tapped) + "-" + std::to_string(s_ClientWidth));
            const int x = static_cast<int>(next->m_Position.x) + width / 2;
            const int y = static_cast<int>(next->m_Position.y) + height / 2;
            ClickAt(x, y);
            for (int i = 0; i < 30 || IsAnyCardMoving(); ++i)
                Tick();
            EXPECT_EQ(TappedCount(forests), tapped + 1) << "the click on the Forest's middle tapped nothing";
        }
        for (int i = 0; i < 60 && GetPaymentState().paying; ++i)
            Tick();
        EXPECT_FALSE(GetPaymentState().paying);
        const int turn = s_TurnNumber;
        for (int i = 0; i < 3000 && s_TurnNumber == turn; ++i) {
            bot.Step();
            Tick();
        }
        EXPECT_NE(s_TurnNumber, turn) << "the game stands still";
    });
}

// ---- Where the boxes, cards and texts of the online table stand ---------------------------------------------------

// What a moment shows: a box (or a spread of cards, or a text) that must lie inside its bounds, clear of the
// rectangles it must leave in sight, with its parts (buttons) inside it.
struct Placement {
    RasterRect box{};
    RasterRect within{};
    std::vector<RasterRect> clearOf;
    std::vector<RasterRect> parts;
    // Where the parts stand: inside the box's frame.
    RasterRect inner{};
};

std::string Text(const RasterRect& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

bool Inside(const RasterRect& inner, const RasterRect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

RasterRect Client()
{
    return RasterRect{0, 0, s_ClientWidth, s_ClientHeight};
}

RasterRect CardRect(const CardActor* card)
{
    RasterRect r;
    GetGameDisplay()->GetCardRect(card, r, false);
    return r;
}

// The bot plays (lands only) until the moment; false when it never came.
bool PlayTo(test::OnlineBot& bot, const std::function<bool()>& moment, int frames = 6000)
{
    for (int frame = 0; frame < frames; ++frame) {
        if (moment() && !bot.ClickPending())
            return true;
        bot.Step();
        Tick();
    }
    return false;
}

bool InCpuMainPhase()
{
    return s_GameBegun && !s_HumanTurn && s_MulliganState == 1 && test::CpuState() == 5 && s_TurnNumber >= 2 &&
           GetSpellStack().GetCount() == 0 && !GetPaymentState().paying;
}

void Settle()
{
    for (int i = 0; i < 30 || IsAnyCardMoving(); ++i)
        Tick();
}

Placement AdviceBoxPlacement(std::vector<RasterRect> clearOf)
{
    Placement p;
    const Messagebox* const box = GetOnlineAdviceBox();
    if (box == nullptr)
        return p;
    p.box = test::WindowRect(*box);
    p.within = Client();
    p.clearOf = std::move(clearOf);
    for (int i = 0; i < box->GetButtonCount(); ++i)
        p.parts.push_back(test::WindowRect(*box->GetButton(i)));
    // The buttons stand inside the frame, not on it.
    p.inner = RasterRect{p.box.left + box->GetInsetLeft(), p.box.top + box->GetInsetTop(),
                         p.box.right - box->GetInsetRight(), p.box.bottom - box->GetInsetBottom()};
    return p;
}

// In the opponent's turn the learner casts a spell of two modes from its pool: the question of which mode asks in
// the advice box, with its two buttons.
Placement SpellModes(test::OnlineBot& bot)
{
    if (!PlayTo(bot, InCpuMainPhase))
        return {};
    CardActor* const card = OwnHandCard();
    if (card == nullptr)
        return {};
    card->SetCard(&g_CardDefs[CD_WENORTH]);
    GetPlayerState(PLAYER_HUMAN)->m_ManaPool = g_CardDefs[CD_WENORTH].m_Cost;
    bot.ClickCardNow(card);
    test::PlayQueuedClick(bot);
    Settle();
    return GetOnlineAdvice() == 153 ? AdviceBoxPlacement({}) : Placement{};
}

// The opponent attacks with three creatures; the learner's five fill its first row. While it blocks, the advice
// leaves its creatures and the attackers in sight: those are what it clicks.
Placement BlockingWithAFullRow(test::OnlineBot& bot)
{
    if (!PlayTo(bot, InCpuMainPhase))
        return {};
    std::vector<const CardActor*> named;
    for (int i = 0; i < 5; ++i)
        named.push_back(test::DealCardOnTable(CD_KAVORVIN, PLAYER_HUMAN));
    for (int i = 0; i < 3; ++i)
        named.push_back(test::DealCardOnTable(CD_CELARNEL, PLAYER_CPU));
    if (!PlayTo(bot, [] { return s_HumanBlockStep == 1 && s_HumanBlockingEntered && GetOnlineAdviceBox() != nullptr; }))
        return {};
    Settle();
    std::vector<RasterRect> clearOf;
    for (const CardActor* const card : named)
        clearOf.push_back(CardRect(card));
    return AdviceBoxPlacement(clearOf);
}

// A creature whose coming into play searches the library: while the list of the library shows, the advice stands
// clear of it.
Placement LandSearch(test::OnlineBot& bot)
{
    if (!PlayTo(bot, InOwnMainPhase, 3000))
        return {};
    for (const int forest : {CD_FOREST1, CD_FOREST2, CD_FOREST3})
        test::DealCardOnTable(forest, PLAYER_HUMAN);
    CardActor* const creature = OwnHandCard();
    if (creature == nullptr)
        return {};
    creature->SetCard(&g_CardDefs[CD_ROSOTSK]);
    Settle();
    bot.ClickCardNow(creature);
    SpellStack& stack = GetSpellStack();
    if (!PlayTo(bot, [&] { return stack.GetCount() == 1 && stack.GetTopEntry()->isAbility && stack.m_PromptState == 2; },
                1200))
        return {};
    bot.PressFieldButtonNow(0);
    for (int frame = 0; frame < 120 && !stack.IsLibraryListOpen(); ++frame) {
        bot.Step();
        Tick();
    }
    if (!stack.IsLibraryListOpen())
        return {};
    Settle();
    return AdviceBoxPlacement({test::WindowRect(*stack.GetLibraryList())});
}

// Five creatures and a pile of five tapped lands, the pile last in the learner's first row: every card, turned
// or not, stays inside the learner's half of the table.
Placement PileAtTheEndOfTheRow(test::OnlineBot& bot)
{
    if (!PlayTo(bot, InOwnMainPhase, 3000))
        return {};
    std::vector<CardActor*> cards;
    for (int i = 0; i < 5; ++i)
        cards.push_back(test::DealCardOnTable(CD_KAVORVIN, PLAYER_HUMAN));
    for (const int land : {CD_MOUNTAIN1, CD_MOUNTAIN2, CD_MOUNTAIN3, CD_MOUNTAIN4, CD_MOUNTAIN1}) {
        CardActor* const mountain = test::DealCardOnTable(land, PLAYER_HUMAN);
        mountain->SetTapState(TAP_TAPPED);
        cards.push_back(mountain);
    }
    Settle();
    Placement p;
    p.within = GetGameDisplay()->GetZoneRectByIndex(13);
    p.box = CardRect(cards.front());
    for (const CardActor* const card : cards) {
        const RasterRect r = CardRect(card);
        p.box = RasterRect{std::min(p.box.left, r.left), std::min(p.box.top, r.top), std::max(p.box.right, r.right),
                           std::max(p.box.bottom, r.bottom)};
    }
    return p;
}

// A log entry longer than the panel is wide: each entry drawn keeps to the log panel.
Placement LongLogLine(test::OnlineBot& bot)
{
    if (!PlayTo(bot, InOwnMainPhase, 3000))
        return {};
    const char16_t* const format = GetString(u"ONL_GL_OppPaysManaSink");
    if (format == nullptr)
        return {};
    GameLog::Add(true, format, {u"3", u"Hosurber"});
    Tick(true);
    const RasterRect log = GameLog::GetLogRect();
    const std::u16string_view texts = GetRaster()->GetQueuedText();
    Placement p;
    p.within = log;
    bool any = false;
    for (const DrawPrimitive& text : GetRaster()->GetFramePrimitives()) {
        const RasterRect rect{static_cast<int>(text.x0), static_cast<int>(text.y0), static_cast<int>(text.x1),
                              static_cast<int>(text.y1)};
        if ((text.flags & PRIM_TEXT) == 0 || rect.left != log.left || rect.top < log.top || rect.top >= log.bottom)
            continue;
        RasterRect drawn;
        GetRaster()->DrawTextNow(texts.substr(static_cast<std::size_t>(text.item), static_cast<std::size_t>(text.textLength)),
                                 rect, &drawn, static_cast<int>(text.w2), static_cast<int>(text.w0));
        p.box = any ? RasterRect{std::min(p.box.left, drawn.left), std::min(p.box.top, drawn.top),
                                 std::max(p.box.right, drawn.right), std::max(p.box.bottom, drawn.bottom)}
                    : drawn;
        any = true;
    }
    return any ? p : Placement{};
}

// The learner rests the pointer on the close-up after pointing at a card of its hand, one with a long text: the
// text shows in a pale box, which leaves the message field under the close-up in sight.
Placement CloseUpText(test::OnlineBot& bot)
{
    if (!PlayTo(bot, InOwnMainPhase, 3000))
        return {};
    CardActor* const card = OwnHandCard();
    if (card == nullptr)
        return {};
    card->SetCard(&g_CardDefs[CD_ROSOTSK]);
    Settle();
    int x = 0;
    int y = 0;
    if (!test::VisiblePoint(card, x, y, s_ClientWidth, s_ClientHeight))
        return {};
    test::QueueLeftMouse(plat::EventType::MouseMove, x, y);
    for (int i = 0; i < 90; ++i)
        Tick();
    const RasterRect& closeUp = GetGameDisplay()->m_PreviewRect;
    test::QueueLeftMouse(plat::EventType::MouseMove, (closeUp.left + closeUp.right) / 2,
                         (closeUp.top + closeUp.bottom) / 2);
    for (int i = 0; i < 90; ++i)
        Tick();
    const test::Frame frame = test::DrawFrame("closeup-text-" + std::to_string(s_ClientWidth));
    // The box's pale fill: red and green full, blue at 224 of 255 (27 of 31).
    Placement p;
    bool any = false;
    for (int py = 0; py < frame.height; ++py) {
        for (int px = 0; px < frame.width; ++px) {
            const std::uint16_t pixel = test::PixelAt(frame, px, py);
            if (pixel != ((31u << 11) | (63u << 5) | 27u))
                continue;
            p.box = any ? RasterRect{std::min(p.box.left, px), std::min(p.box.top, py), std::max(p.box.right, px + 1),
                                     std::max(p.box.bottom, py + 1)}
                        : RasterRect{px, py, px + 1, py + 1};
            any = true;
        }
    }
    p.within = Client();
    p.clearOf = {GetGameDisplay()->GetZoneRectByIndex(15)};
    test::QueueLeftMouse(plat::EventType::MouseMove, s_ClientWidth / 2, 10);
    Tick();
    return any ? p : Placement{};
}

struct PlacementCase {
    const char* name;
    // Names the saved frame.
    const char* tag;
    Placement (*reach)(test::OnlineBot&);
};

const PlacementCase PLACEMENT_CASES[] = {
    {"the question of a spell's two modes", "spell-modes", SpellModes},
    {"the advice while the learner blocks with a full first row", "blocking", BlockingWithAFullRow},
    {"the advice while a search shows the library", "search", LandSearch},
    {"a pile of tapped lands last in the first row", "pile", PileAtTheEndOfTheRow},
    {"a log entry longer than the panel", "log", LongLogLine},
    {"the close-up's text", "close-up", CloseUpText},
};

// At each moment the box (or the spread of cards, or the text) lies inside its bounds, clear of what it must leave
// in sight, its buttons inside its frame; then the game goes on to its next turn.
TEST_P(OnlinePaymentBoxLoopTest, WhatTheTableShowsStandsInsideItsBoundsAndClearOfWhatItLeavesInSight)
{
    for (const PlacementCase& c : PLACEMENT_CASES) {
        SCOPED_TRACE(c.name);
        ForgetLastGame();
        RunInside([&c] {
            test::OnlineBot bot;
            SetChosenColours(COLOUR_GREEN, COLOUR_GREEN, COLOUR_RED, COLOUR_RED, COLOUR_RED);
            ResetTable(3);
            plat::SeedRand(3);
            bot.SetLandsOnly(true);
            const Placement p = c.reach(bot);
            test::DrawFrame(std::string("placement-") + c.tag + "-" + std::to_string(s_ClientWidth));
            ASSERT_GT(p.box.right, p.box.left) << "the moment never came";
            EXPECT_TRUE(Inside(p.box, p.within)) << Text(p.box) << " reaches out of " << Text(p.within);
            for (const RasterRect& r : p.clearOf)
                EXPECT_FALSE(test::Overlap(p.box, r)) << Text(p.box) << " covers " << Text(r);
            for (const RasterRect& part : p.parts)
                EXPECT_TRUE(Inside(part, p.inner)) << "a button at " << Text(part) << " lies out of " << Text(p.inner);
            const int turn = s_TurnNumber;
            EXPECT_TRUE(PlayTo(bot, [turn] { return s_TurnNumber != turn; })) << "the game stands still";
        });
    }
}

// The learner pays for a red creature costing one red and one more: once it has tapped its Mountain, the box no
// longer asks for a Mountain but, as the message field, for what is still owed; then it taps the Forest, the
// creature is cast and the game goes on to its next turn.
TEST_P(OnlinePaymentBoxLoopTest, ThePaymentAdviceAsksOnlyForWhatIsStillOwed)
{
    RunInside([] {
        test::OnlineBot bot;
        ASSERT_NO_FATAL_FAILURE(ReachOwnMainPhaseOfGreenAndRed(bot));
        CardActor* const mountain = test::DealCard(CD_MOUNTAIN1, PLAYER_HUMAN, false);
        CardActor* const forest = test::DealCard(CD_FOREST1, PLAYER_HUMAN, false);
        ASSERT_TRUE(mountain != nullptr && forest != nullptr);
        ASSERT_NO_FATAL_FAILURE(ClickToPay(bot, CD_ISTUMRIC));
        const auto words = [] {
            const Messagebox* const box = GetOnlineAdviceBox();
            return box != nullptr ? test::LowerWords(test::BoxWords(*box)) : std::string();
        };
        EXPECT_NE(words().find("mountain"), std::string::npos) << "the payment's advice: " << words();

        const auto clickLand = [](const CardActor& land) {
            int width = 0;
            int height = 0;
            GetGameDisplay()->GetCardDrawSize(&land, width, height, false);
            ClickAt(static_cast<int>(land.m_Position.x) + width / 2, static_cast<int>(land.m_Position.y) + height / 2);
        };
        clickLand(*mountain);
        ASSERT_EQ(mountain->GetTapState(), TAP_TAPPED) << "the click did not tap the Mountain";
        ASSERT_TRUE(GetPaymentState().paying);
        // The learner reads for a while before it taps the next land.
        for (int i = 0; i < 120; ++i)
            Tick();
        EXPECT_EQ(words().find("mountain"), std::string::npos) << "the box still asks for a Mountain: " << words();
        EXPECT_EQ(words(), test::LowerWords(GetString(u"ONL_Generic_PayForSpell")));

        clickLand(*forest);
        for (int i = 0; i < 60 && GetPaymentState().paying; ++i)
            Tick();
        EXPECT_FALSE(GetPaymentState().paying) << "the creature was not cast";
        const int turn = s_TurnNumber;
        for (int i = 0; i < 3000 && s_TurnNumber == turn; ++i) {
            bot.Step();
            Tick();
        }
        EXPECT_NE(s_TurnNumber, turn) << "the game stands still after the payment";
    });
}

// The payment's advice is a formatted text in the box that showed the main phase's plain advice: it reads back as
// what it draws, not as the advice before, and keeps the size of its own words.
TEST_P(OnlinePaymentBoxLoopTest, ThePaymentAdviceIsSizedAndReadAsItsOwnWords)
{
    RunInside([] {
        test::OnlineBot bot;
        ASSERT_NO_FATAL_FAILURE(ReachOwnMainPhaseOfGreenAndRed(bot));
        for (const int forest : {CD_FOREST1, CD_FOREST2, CD_FOREST3})
            ASSERT_NE(test::DealCard(forest, PLAYER_HUMAN, false), nullptr);
        CardActor* const spell = OwnHandCard();
        ASSERT_NE(spell, nullptr);
        spell->SetCard(&g_CardDefs[CD_ORBUNSAR]);
        const auto plainAdvice = [] {
            const Messagebox* const box = GetOnlineAdviceBox();
            return box != nullptr && box->GetTextBlock() == nullptr && !box->GetText().empty();
        };
        // The draw step's advice gives way to the main phase's once the dealt cards have landed.
        for (int i = 0; i < 90 || IsAnyCardMoving(); ++i)
            Tick();
        for (int i = 0; i < 600 && (!plainAdvice() || !InOwnMainPhase()); ++i)
            Tick();
        ASSERT_TRUE(plainAdvice()) << "no plain advice in the main phase";
        const std::u16string before = GetOnlineAdviceBox()->GetText();

        ASSERT_TRUE(bot.ClickCardNow(spell));
        const auto paymentAdvice = [] {
            const Messagebox* const box = GetOnlineAdviceBox();
            return GetPaymentState().paying && box != nullptr && box->GetTextBlock() != nullptr;
        };
        for (int frame = 0; frame < 60 && !paymentAdvice(); ++frame) {
            bot.Step();
            Tick();
        }
        ASSERT_TRUE(paymentAdvice()) << "no formatted advice on the payment";
        for (int i = 0; i < 10; ++i)
            Tick();
        const Messagebox& box = *GetOnlineAdviceBox();
        EXPECT_EQ(box.GetText(), u"") << "the payment's box still holds '" << plat::ToUtf8(before) << "'";
        EXPECT_EQ(test::BoxWords(box), test::FormattedWords(box.GetTextBlock()));
        const float scale = GetLanguageManager()->GetTextScale();
        EXPECT_EQ(box.GetWidth(), static_cast<int>(static_cast<float>(GetOnlineAdvisorState().recordBoxWidth) * scale))
            << "the payment's box is sized by other words";

        // The learner goes on playing: the game reaches its next turn.
        const int turn = s_TurnNumber;
        for (int i = 0; i < 3000 && s_TurnNumber == turn; ++i) {
            bot.Step();
            Tick();
        }
        EXPECT_NE(s_TurnNumber, turn) << "the game stands still after the payment";
    });
}

} // namespace
