// A window resized under a running game: the table of either lesson is laid out again for the new client, as a
// game started at that size lays it out, and shows whole; a client squeezed to no height and given back leaves the
// table drawn; a box near the edge of a shrinking window comes in whole.
#include "tests/app/AppFixture.h"
#include "tests/app/MouseGesture.h"
#include "tests/app/OnlineBot.h"
#include "tests/app/ScriptedLearner.h"
#include "tests/cards/DealtCard.h"

#include "cards/Card.h"
#include "cards/CardActor.h"
#include "cards/CardIds.h"
#include "cards/CardWindows.h"
#include "cards/LifeToken.h"
#include "cards/TableReset.h"
#include "engine/raster/Raster.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/Actor.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/OnlineTurnState.h"
#include "gamestate/PhysicalTurnState.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "gui/GUI_Manager.h"
#include "gui/GUI_Window.h"
#include "gui/Messagebox.h"
#include "gui/OldButton.h"
#include "gui/TextButton.h"
#include "lessons/LessonBox.h"
#include "lessons/OnlineAdvisor.h"
#include "gui/OldDialog.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"
#include "screens/CoinToss.h"

#include <array>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int BIG_WIDTH = 1024;
constexpr int BIG_HEIGHT = 768;
constexpr int SMALL_WIDTH = 800;
constexpr int SMALL_HEIGHT = 600;
constexpr int SETTLE_FRAMES = 90;

using test::QueueSize;
using test::TickOnce;

void RunFramesOf20(int frames)
{
    for (int i = 0; i < frames; ++i) {
        plat::headless::AdvanceTime(20);
        TickOnce();
    }
}

plat::headless::Frame SavedFrame(const std::string& name)
{
    const plat::headless::Frame frame = plat::headless::LastFrame();
    if (const char* const folder = std::getenv("TESSEL_SAVE_FRAMES"))
        plat::headless::SaveFrameBmp(frame, std::string(folder) + "/" + name + ".bmp");
    return frame;
}

std::string Text(const RasterRect& r)
{
    std::ostringstream out;
    out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
    return out.str();
}

// What the table's layout decides, in words a failure message can show.
struct Layout {
    std::vector<std::string> rects;  // named rectangles and points
    std::vector<RasterRect> cards;   // the drawn rectangle of every card out of the library, in actor order
    std::vector<int> owners;         // of those cards
    std::vector<RasterRect> unlaid;  // where the frame shows what the layout does not place
    plat::headless::Frame frame;
};

Layout TakeLayout(const std::string& name)
{
    Layout layout;
    const GameDisplay& display = *GetGameDisplay();
    const auto add = [&layout](const std::string& what, const RasterRect& r) {
        layout.rects.push_back(what + " " + Text(r));
    };
    // The physical table never shows its status zones; they take the size of the mana bars that its drawing sets
    // after the first layout. No table uses the piles' middle points.
    const bool physical = s_GameMode <= 2;
    for (int zone = 0; zone < ZONE_COUNT; ++zone) {
        if (!(physical && (zone == 6 || zone == 7)))
            add("zone " + std::to_string(zone), display.GetZoneRectByIndex(zone));
    }
    for (std::size_t i = 0; i < display.m_HandSlots.size(); ++i)
        add("hand slot " + std::to_string(i), RasterRect{display.m_HandSlots[i].x, display.m_HandSlots[i].y, 0, 0});
    for (const std::size_t i : {0u, 2u, 3u, 5u})
        add("pile " + std::to_string(i), RasterRect{display.m_PilePoints[i].x, display.m_PilePoints[i].y, 0, 0});
    for (std::size_t i = 0; i < display.m_CornerButtonRects.size(); ++i)
        add("corner button " + std::to_string(i), display.m_CornerButtonRects[i]);
    add("preview", display.m_PreviewRect);
    add("cpu hand", display.m_CpuHandRect);
    for (int player = 0; player < 2; ++player) {
        if (const LifeToken* const token = GetLifeToken(player)) {
            add("life token " + std::to_string(player), token->rect);
            add("life track cell 1 of " + std::to_string(player), GetLifeTrackCell(player, 1));
        }
    }
    for (const CardActor* const card : GetCardActors()) {
        if (card->IsInLibrary())
            continue;
        int width = 0;
        int height = 0;
        display.GetCardDrawSize(card, width, height, false);
        const int x = static_cast<int>(card->m_Position.x);
        const int y = static_cast<int>(card->m_Position.y);
        layout.cards.push_back(RasterRect{x, y, x + width, y + height});
        layout.owners.push_back(card->GetOwner());
    }
    // A box stays where it was opened, and the online log stamps its lines with the time: neither is the table's
    // layout.
    for (const GUI_Window* const window : GetGUIManager()->GetWindows()) {
        if (!window->IsHidden() && GetCardWindowActor(window) == nullptr && window->GetParent() == nullptr)
            layout.unlaid.push_back(RasterRect{window->GetLeft(), window->GetTop(), window->GetRight(), window->GetBottom()});
    }
    if (!physical)
        layout.unlaid.push_back(display.GetZoneRectByIndex(8));
    GetRaster()->Invalidate();
    RunFramesOf20(1);
    layout.frame = SavedFrame(name);
    return layout;
}


// Each named rectangle of the layout, side by side.
void ExpectSameRects(const Layout& actual, const Layout& expected)
{
    ASSERT_EQ(actual.rects.size(), expected.rects.size());
    for (std::size_t i = 0; i < actual.rects.size(); ++i)
        EXPECT_EQ(actual.rects[i], expected.rects[i]);
}

bool InAny(const std::vector<RasterRect>& rects, int x, int y)
{
    for (const RasterRect& r : rects) {
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    }
    return false;
}

// The pixels of the two frames that differ, outside what either layout leaves unplaced.
int ChangedPixels(const Layout& a, const Layout& b)
{
    int changed = 0;
    for (int y = 0; y < std::min(a.frame.height, b.frame.height); ++y) {
        for (int x = 0; x < std::min(a.frame.width, b.frame.width); ++x) {
            if (InAny(a.unlaid, x, y) || InAny(b.unlaid, x, y))
                continue;
            const std::size_t ia = static_cast<std::size_t>(y) * static_cast<std::size_t>(a.frame.width) + x;
            const std::size_t ib = static_cast<std::size_t>(y) * static_cast<std::size_t>(b.frame.width) + x;
            changed += a.frame.pixels[ia] != b.frame.pixels[ib] ? 1 : 0;
        }
    }
    return changed;
}

void Click(int x, int y)
{
    for (const plat::EventType type :
         {plat::EventType::MouseMove, plat::EventType::ButtonDown, plat::EventType::ButtonUp}) {
        test::QueueLeftMouse(type, x, y);
        RunFramesOf20(1);
    }
}

// The online opening answered as a learner answers it: the lesson's boxes with OK, the dice (the winner goes
// first) and the mulligan question (keep).
void PlayOnlineOpening()
{
    const GameDisplay& display = *GetGameDisplay();
    const auto clickBox = [&display] {
        for (const OldDialog* const dialog : display.m_RegisteredMessageDialogs) {
            const OldButton* const button = dialog->GetButtonA();
            if (button == nullptr || dialog->IsHidden() || button->IsHidden() || button->GetParent() != dialog)
                continue;
            Click((button->GetLeft() + button->GetRight()) / 2, (button->GetTop() + button->GetBottom()) / 2);
            RunFramesOf20(6);
            return true;
        }
        return false;
    };
    // The message field's buttons, counted from the right.
    const auto clickField = [&display](int fromRight) {
        const RasterRect field = display.GetZoneRectByIndex(15);
        const Raster& raster = *GetRaster();
        const int noWidth = raster.GetTextureWidth(display.m_FixedButtons[1]);
        const int yesWidth = raster.GetTextureWidth(display.m_FixedButtons[0]);
        const int y = field.bottom - 3 - raster.GetTextureHeight(display.m_FixedButtons[1]) / 2;
        Click(fromRight == 0 ? field.right - 3 - noWidth / 2 : field.right - 3 - noWidth - 3 - yesWidth / 2, y);
        RunFramesOf20(6);
    };
    bool tossSeen = false;
    for (int i = 0; i < 400 && s_MulliganState != 1; ++i) {
        if (clickBox())
            continue;
        const bool toss = FindActorByName(u"cointoss") != nullptr;
        tossSeen = tossSeen || toss;
        if (toss)
            clickField(GetHumanDieValue() > GetCpuDieValue() ? 1 : 0);
        else if (tossSeen)
            clickField(0);
        else
            RunFramesOf20(1);
    }
    ASSERT_EQ(s_MulliganState, 1);
}

// Two lands and two creatures of each side from its library onto the table.
void DealTableCards()
{
    for (int owner = 0; owner < 2; ++owner) {
        std::vector<int> lands;
        std::vector<int> creatures;
        for (const int id : GetPlayerState(owner)->m_Library) {
            if (id <= 0 || id >= CD_NUMBER_OF_CARD_DEFS)
                continue;
            const CARD& card = g_CardDefs[static_cast<std::size_t>(id)];
            if (card.IsLand())
                lands.push_back(id);
            else if (card.GetCardType() == CT_CREATURE)
                creatures.push_back(id);
        }
        ASSERT_GE(lands.size(), 2u);
        ASSERT_GE(creatures.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            test::DealCard(lands[i], owner, false);
            test::DealCard(creatures[i], owner, false);
        }
    }
}

// A game of the mode begun as the menus begin one, its opening played as the online lesson asks for it.
void BeginGame(int mode)
{
    TickOnce();
    SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
    plat::SeedRand(7);
    ResetTable(mode);
    TickOnce();
    ASSERT_EQ(s_GameMode, mode);
    RunFramesOf20(60);
    if (mode >= 3) {
        ASSERT_NO_FATAL_FAILURE(PlayOnlineOpening());
    }
    ASSERT_NO_FATAL_FAILURE(DealTableCards());
}

class TableResizeLoopTestBase : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        UseShippedData({"level01_u.cfg", "level03_u.cfg", "level04_u.cfg"});
    }

    // A maximised window on a screen of that size: the client is the whole screen.
    void StartMaximisedOn(int width, int height)
    {
        plat::headless::SetScreenMetrics({width, height, width, height});
        SetSetting(u"winmax", 1);
    }
};

class TableResizeLoopTest : public TableResizeLoopTestBase, public ::testing::WithParamInterface<int> {
protected:
    std::string Name(const char* step) const
    {
        return std::string(GetParam() <= 2 ? "physical" : "online") + "-" + step;
    }
};

// The same table: the same rectangles, the cards out of the library where the other frame has them, and all but
// a sliver of the pixels the layout places alike.
void ExpectSameTable(const Layout& actual, const Layout& expected)
{
    ExpectSameRects(actual, expected);
    ASSERT_EQ(actual.cards.size(), expected.cards.size());
    for (std::size_t i = 0; i < actual.cards.size(); ++i) {
        const RasterRect& a = actual.cards[i];
        const RasterRect& b = expected.cards[i];
        EXPECT_LE(std::abs(a.left - b.left) + std::abs(a.top - b.top), 2)
            << "card " << i << " at " << Text(a) << ", expected at " << Text(b);
    }
    ASSERT_EQ(actual.frame.width, expected.frame.width);
    ASSERT_EQ(actual.frame.height, expected.frame.height);
    EXPECT_LT(ChangedPixels(actual, expected), actual.frame.width * actual.frame.height / 100);
}

// Green and red chosen by presses on the colour page of the lesson; with rolledUp the client has no height from
// the moment the choice is made until the game's table has settled, then gets its height back.
void BeginGameFromColourPage(int mode, bool rolledUp)
{
    TickOnce();
    GameDisplay& display = *GetGameDisplay();
    display.SetScreen(mode <= 2 ? 13 : 7, false);
    RunFramesOf20(5);
    const std::array<RasterRect, 6> squares = display.m_ColorSelectSquares;
    RunFramesOf20(3);
    plat::SeedRand(7);
    for (const int colour : {COLOUR_GREEN, COLOUR_RED}) {
        const RasterRect& square = squares[static_cast<std::size_t>(colour)];
        Click((square.left + square.right) / 2, (square.top + square.bottom) / 2);
    }
    // A client of no height takes no press: it rolls up once the second colour is taken, before the scene loads.
    if (rolledUp)
        QueueSize(BIG_WIDTH, 0, SIZE_RESTORED);
    RunFramesOf20(3);
    ASSERT_EQ(s_GameMode, mode);
    RunFramesOf20(SETTLE_FRAMES);
    if (rolledUp)
        QueueSize(BIG_WIDTH, BIG_HEIGHT, SIZE_RESTORED);
    RunFramesOf20(60);
    if (mode >= 3) {
        ASSERT_NO_FATAL_FAILURE(PlayOnlineOpening());
    }
    ASSERT_NO_FATAL_FAILURE(DealTableCards());
}

TEST_P(TableResizeLoopTest, AResizedTableIsLaidOutAsOneStartedAtTheNewSize)
{
    const int mode = GetParam();
    Layout resized;
    StartMaximisedOn(BIG_WIDTH, BIG_HEIGHT);
    RunInside([&] {
        ASSERT_NO_FATAL_FAILURE(BeginGame(mode));
        ASSERT_EQ(s_ClientWidth, BIG_WIDTH);
        RunFramesOf20(SETTLE_FRAMES);
        GetRaster()->Invalidate();
        RunFramesOf20(1);
        SavedFrame(Name("before-resize"));
        QueueSize(SMALL_WIDTH, SMALL_HEIGHT, SIZE_RESTORED);
        RunFramesOf20(SETTLE_FRAMES);
        ASSERT_EQ(s_ClientWidth, SMALL_WIDTH);
        resized = TakeLayout(Name("after-resize"));
    });

    Layout started;
    StartMaximisedOn(SMALL_WIDTH, SMALL_HEIGHT);
    RunInside([&] {
        ASSERT_NO_FATAL_FAILURE(BeginGame(mode));
        ASSERT_EQ(s_ClientWidth, SMALL_WIDTH);
        RunFramesOf20(SETTLE_FRAMES * 2);
        started = TakeLayout(Name("started-small"));
    });

    ExpectSameTable(resized, started);
}

// The window rolled up to its title bar as the colours are chosen: the game's scene loads into a client of no
// height, and once the height is back the physical table shows as one begun in the open window. (The CPU's draws
// differ between the two runs: its side is left out.)
class RolledUpTableLoopTest : public TableResizeLoopTestBase {};

TEST_F(RolledUpTableLoopTest, AGameBegunAtNoHeightIsDrawnOnceTheHeightComesBack)
{
    Layout open;
    StartMaximisedOn(BIG_WIDTH, BIG_HEIGHT);
    RunInside([&] {
        ASSERT_NO_FATAL_FAILURE(BeginGameFromColourPage(1, false));
        RunFramesOf20(SETTLE_FRAMES);
        open = TakeLayout("physical-begun-open");
    });

    Layout rolledUp;
    StartMaximisedOn(BIG_WIDTH, BIG_HEIGHT);
    RunInside([&] {
        ASSERT_NO_FATAL_FAILURE(BeginGameFromColourPage(1, true));
        RunFramesOf20(SETTLE_FRAMES);
        rolledUp = TakeLayout("physical-begun-rolled-up");
    });

    ExpectSameRects(rolledUp, open);
    ASSERT_EQ(rolledUp.cards.size(), open.cards.size());
    for (std::size_t i = 0; i < rolledUp.cards.size(); ++i) {
        if (rolledUp.owners[i] == 0) {
            EXPECT_EQ(Text(rolledUp.cards[i]), Text(open.cards[i])) << "card " << i;
        }
    }
    // The learner's half of the mat and the hand below it show alike.
    ASSERT_EQ(rolledUp.frame.height, BIG_HEIGHT);
    const RasterRect& half = GetGameDisplay()->GetZoneRectByIndex(13);
    Layout halfOnly = rolledUp;
    halfOnly.unlaid = {RasterRect{0, 0, BIG_WIDTH, half.top}};
    EXPECT_LT(ChangedPixels(halfOnly, open), BIG_WIDTH * BIG_HEIGHT / 100);
}

// A press while the client has no height, then the height given back: the table shows as before.
TEST_P(TableResizeLoopTest, APressAtNoHeightThenARestoreLeavesTheTableDrawn)
{
    const int mode = GetParam();
    StartMaximisedOn(BIG_WIDTH, BIG_HEIGHT);
    RunInside([&] {
        ASSERT_NO_FATAL_FAILURE(BeginGame(mode));
        RunFramesOf20(SETTLE_FRAMES * 2);
        const Layout before = TakeLayout(Name("before-rollup"));
        QueueSize(BIG_WIDTH, 0, SIZE_RESTORED);
        RunFramesOf20(5);
        Click(400, 0);
        RunFramesOf20(5);
        QueueSize(BIG_WIDTH, BIG_HEIGHT, SIZE_RESTORED);
        RunFramesOf20(SETTLE_FRAMES);
        ExpectSameTable(TakeLayout(Name("after-rollup")), before);
    });
}

// A box the learner left against the corner of a large window, then the window shrinks to the smallest size and
// grows again: the box comes in only as far as the client needs, stays put when the client grows, its button takes
// a press in the small client, and the game goes on to the learner's next turn.
class BoxResizeLoopTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        UseShippedData({"level01_u.cfg", "level02_u.cfg"});
        plat::headless::SetScreenMetrics({BIG_WIDTH, BIG_HEIGHT, BIG_WIDTH, BIG_HEIGHT});
        SetSetting(u"winmax", 1);
    }
};

RasterRect WindowRect(const GUI_Window& window)
{
    return RasterRect{window.GetLeft(), window.GetTop(), window.GetRight(), window.GetBottom()};
}

void ExpectInsideClient(const GUI_Window& window, const char* what)
{
    const RasterRect r = WindowRect(window);
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= s_ClientWidth && r.bottom <= s_ClientHeight)
        << what << " at " << Text(r) << " in a client of " << s_ClientWidth << "x" << s_ClientHeight;
}

void MouseDo(const std::function<void(test::MouseGesture&)>& gesture)
{
    test::MouseGesture mouse(6, 6);
    gesture(mouse);
    while (mouse.Step())
        test::Tick();
}

TEST_F(BoxResizeLoopTest, ALessonBoxLeftAtTheCornerStaysWholeWhenTheWindowShrinksAndGrows)
{
    RunInside([] {
        TickOnce();
        SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
        plat::SeedRand(3);
        ResetTable(2);
        test::ScriptedLearner learner;
        ASSERT_TRUE(test::PlayUntilBetweenGestures(learner, [] { return test::IsQuietMainPhase() && IsLessonBoxShowing(); },
                                                   40000))
            << "the learner's main phase never came";
        const Messagebox& box = *GetLessonBox();
        const RasterRect& strip = box.GetDragArea();
        const int grabX = box.GetLeft() + (strip.left + strip.right) / 2;
        const int grabY = box.GetTop() + (strip.top + strip.bottom) / 2;
        MouseDo([&](test::MouseGesture& mouse) {
            mouse.Drag(grabX, grabY, grabX + BIG_WIDTH - box.GetRight(), grabY + BIG_HEIGHT - box.GetBottom());
        });
        ASSERT_GT(box.GetRight(), SMALL_WIDTH) << "the box was not dragged to the corner";
        ASSERT_GT(box.GetBottom(), SMALL_HEIGHT);
        SavedFrame("box-at-corner");

        QueueSize(SMALL_WIDTH, SMALL_HEIGHT, SIZE_RESTORED);
        RunFramesOf20(SETTLE_FRAMES);
        ASSERT_EQ(s_ClientWidth, SMALL_WIDTH);
        ASSERT_TRUE(IsLessonBoxShowing() && GetLessonBox() == &box);
        SavedFrame("box-after-shrink");
        ExpectInsideClient(box, "the box");
        ASSERT_GT(box.GetButtonCount(), 0);
        for (int i = 0; i < box.GetButtonCount(); ++i)
            ExpectInsideClient(*box.GetButton(i), "a button");
        EXPECT_EQ(box.GetRight(), SMALL_WIDTH) << "the box moved further than it had to";
        EXPECT_EQ(box.GetBottom(), SMALL_HEIGHT);

        const RasterRect shrunk = WindowRect(box);
        QueueSize(BIG_WIDTH, BIG_HEIGHT, SIZE_RESTORED);
        RunFramesOf20(SETTLE_FRAMES);
        EXPECT_EQ(Text(WindowRect(box)), Text(shrunk)) << "the box did not keep its place as the window grew";
        QueueSize(SMALL_WIDTH, SMALL_HEIGHT, SIZE_RESTORED);
        RunFramesOf20(SETTLE_FRAMES);
        EXPECT_EQ(Text(WindowRect(box)), Text(shrunk)) << "a box inside the client was moved";

        // The box's last button ends the turn.
        const TextButton& button = *box.GetButton(box.GetButtonCount() - 1);
        const int turns = s_HumanTurnCount;
        MouseDo([&](test::MouseGesture& mouse) {
            mouse.Click((button.GetLeft() + button.GetRight()) / 2, (button.GetTop() + button.GetBottom()) / 2);
        });
        EXPECT_TRUE(!IsLessonBoxShowing() || (GetLessonBox()->GetKindNumber() != 4 && GetLessonBox()->GetKindNumber() != 6))
            << "the press did not answer the box";
        EXPECT_TRUE(test::PlayUntilBetweenGestures(learner, [turns] { return s_HumanTurnCount > turns; }, 40000))
            << "the learner's next turn never came";
    });
}

// Both physical lessons in a window maximised on a large screen, the window then restored smaller.
class PhysicalResizeLoopTest : public test::AppFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        UseShippedTable({"level01_u.cfg", "level02_u.cfg"}, BIG_WIDTH, BIG_HEIGHT);
        ForgetLastGame();
    }
};

// How many colours the frame shows in the rectangle: an empty close-up shows a few, a card many.
int Colours(const plat::headless::Frame& frame, const RasterRect& rect)
{
    std::set<std::uint16_t> colours;
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, frame.height); ++y)
        for (int x = std::max(rect.left, 0); x < std::min(rect.right, frame.width); ++x)
            colours.insert(test::PixelAt(frame, x, y));
    return static_cast<int>(colours.size());
}

// The pointer rests on the card until the close-up shows it, then on the bare middle of the play area.
void ShowInCloseUp(const CardActor* card)
{
    int x = 0;
    int y = 0;
    ASSERT_TRUE(test::VisiblePoint(card, x, y, s_ClientWidth, s_ClientHeight));
    test::Mouse(plat::EventType::MouseMove, x, y);
    RunFramesOf20(60);
    RasterRect area;
    GetGameDisplay()->GetPlayAreaRect(area);
    const int bareX = (area.left + area.right) / 2;
    const int bareY = (area.top + area.bottom) / 2;
    ASSERT_EQ(GetGUIManager()->GetWindowAt(bareX, bareY), nullptr) << "the middle of the play area is not bare";
    test::Mouse(plat::EventType::MouseMove, bareX, bareY);
    RunFramesOf20(60);
}

// In the learner's main phase the close-up shows the card last rested on; the window is restored smaller under it:
// the close-up shows that card still, as it does when the learner rests on the card again at the new size, and the
// game goes on to the CPU's turn.
TEST_P(PhysicalResizeLoopTest, TheCloseUpKeepsItsCardWhenTheWindowIsResized)
{
    const int mode = GetParam();
    RunInside([mode] {
        TickOnce();
        SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
        plat::SeedRand(3);
        ResetTable(mode);
        test::ScriptedLearner learner;
        ASSERT_TRUE(test::PlayUntilBetweenGestures(learner, test::IsQuietMainPhase, 40000))
            << "the learner's main phase never came";
        // The land just played comes to rest.
        RunFramesOf20(SETTLE_FRAMES);
        const CardActor* land = nullptr;
        for (const CardActor* const card : GetCardActors())
            if (card->GetOwner() == PLAYER_HUMAN && card->IsLand() && !card->IsHeld() && !card->IsInLibrary())
                land = card;
        ASSERT_NE(land, nullptr) << "the learner has no land on the table";
        ASSERT_NO_FATAL_FAILURE(ShowInCloseUp(land));
        const std::string name = "closeup-mode" + std::to_string(mode);
        const plat::headless::Frame shown = test::DrawFrame(name + "-shown");

        QueueSize(SMALL_WIDTH, SMALL_HEIGHT, SIZE_RESTORED);
        RunFramesOf20(SETTLE_FRAMES);
        ASSERT_EQ(s_ClientWidth, SMALL_WIDTH);
        const plat::headless::Frame resized = test::DrawFrame(name + "-resized");
        ASSERT_NO_FATAL_FAILURE(ShowInCloseUp(land));
        const plat::headless::Frame again = test::DrawFrame(name + "-rested-again");
        const RasterRect& preview = GetGameDisplay()->m_PreviewRect;
        ASSERT_GT(Colours(shown, preview), 50) << "the close-up shows no card";
        EXPECT_EQ(test::ChangedPixels(resized, again, preview), 0) << "the close-up lost its card in the resize";
        EXPECT_TRUE(test::PlayUntilBetweenGestures(learner, [] { return s_CpuTurn && !s_HumanTurn; }, 40000))
            << "the CPU's turn never came";
    });
}

INSTANTIATE_TEST_SUITE_P(BothLessons, PhysicalResizeLoopTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return "Mode" + std::to_string(info.param); });

// The online game played a few turns by a learner who only plays lands, to its main phase with a pile of its lands
// on the table, one of them tapped for mana by a click.
class OnlineResizeLoopTest : public TableResizeLoopTestBase {};

bool InOwnMainPhase()
{
    const Actor* const human = GetHumanPlayerActor();
    return s_GameBegun && s_HumanTurn && s_MulliganState == 1 && human != nullptr && human->GetState() == 5 &&
           s_TurnNumber >= 7 && GetSpellStack().GetCount() == 0 && !IsAnyCardMoving();
}

RasterRect CardRect(const CardActor* card)
{
    RasterRect r;
    GetGameDisplay()->GetCardRect(card, r, false);
    return r;
}

RasterRect Around(const RasterRect& a, const RasterRect& b)
{
    return RasterRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                      std::max(a.bottom, b.bottom)};
}

// The learner's lands on the table, and the rectangle of its largest pile.
std::vector<const CardActor*> OwnLands(RasterRect& pile)
{
    std::vector<const CardActor*> lands;
    std::map<int, std::pair<int, RasterRect>> kinds;
    for (const CardActor* const card : GetCardActors()) {
        if (card->GetOwner() != PLAYER_HUMAN || !card->IsLand() || card->IsHeld() || card->IsInLibrary() ||
            card->GetTapState() == TAP_OFF_TABLE)
            continue;
        lands.push_back(card);
        auto& [count, rect] = kinds[card->GetBasicLandKind()];
        rect = count++ == 0 ? CardRect(card) : Around(rect, CardRect(card));
    }
    int most = 0;
    for (const auto& [kind, entry] : kinds) {
        if (entry.first > most) {
            most = entry.first;
            pile = entry.second;
        }
    }
    return lands;
}

// The window shrinks under the learner's main phase: the advice the program placed stands clear of the learner's
// lands at the new size. Then, the quit warning open, the window grows and shrinks back: the close-up keeps the card
// it showed, the pile's tapped land stays behind the others, nothing of the table is drawn over the warning (the
// three show as before), and after No the game goes on to its next turn.
TEST_F(OnlineResizeLoopTest, AResizedOnlineTableKeepsItsBoxesCardsAndWarningWhereTheyBelong)
{
    StartMaximisedOn(BIG_WIDTH, BIG_HEIGHT);
    RunInside([] {
        TickOnce();
        SetChosenColours(COLOUR_GREEN, COLOUR_GREEN, COLOUR_RED, COLOUR_RED, COLOUR_RED);
        plat::SeedRand(7);
        ResetTable(3);
        test::OnlineBot bot;
        bot.SetLandsOnly(true);
        for (int frame = 0; frame < 20000 && !(InOwnMainPhase() && !bot.ClickPending()); ++frame) {
            bot.Step();
            test::Tick();
        }
        ASSERT_TRUE(InOwnMainPhase()) << "the learner's main phase never came";
        // Lands of four more kinds fill the learner's first row to the right, where the advice stands.
        for (const int land : {CD_MOUNTAIN1, CD_ISLAND1, CD_PLAINS1, CD_SWAMP1})
            test::DealCardOnTable(land, PLAYER_HUMAN);
        RunFramesOf20(SETTLE_FRAMES);

        QueueSize(SMALL_WIDTH, SMALL_HEIGHT, SIZE_RESTORED);
        RunFramesOf20(SETTLE_FRAMES);
        ASSERT_EQ(s_ClientWidth, SMALL_WIDTH);
        GetRaster()->Invalidate();
        RunFramesOf20(1);
        SavedFrame("online-shrunk");
        RasterRect pile;
        const Messagebox* const box = GetOnlineAdviceBox();
        ASSERT_NE(box, nullptr) << "no advice in the main phase";
        for (const CardActor* const land : OwnLands(pile))
            EXPECT_FALSE(test::Overlap(WindowRect(*box), CardRect(land)))
                << "the advice at " << Text(WindowRect(*box)) << " covers a land at " << Text(CardRect(land));

        // A Forest drawn in a draw step joins the pile (its first frame puts it at the table's depth; it aims from
        // where the draw left it), tapped as paying for a spell leaves it; the learner points at it, and the
        // close-up shows it.
        CardActor* const drawn = test::DealCardOnTable(CD_FOREST4, PLAYER_HUMAN);
        ASSERT_NE(drawn, nullptr);
        drawn->SetTapState(TAP_TAPPED);
        RunFramesOf20(SETTLE_FRAMES);
        int x = 0;
        int y = 0;
        ASSERT_TRUE(test::VisiblePoint(drawn, x, y, s_ClientWidth, s_ClientHeight));
        test::QueueLeftMouse(plat::EventType::MouseMove, x, y);
        RunFramesOf20(40);
        test::QueueLeftMouse(plat::EventType::MouseMove, SMALL_WIDTH / 2, 10);
        RunFramesOf20(SETTLE_FRAMES);
        OwnLands(pile);

        const RasterRect& quit = GetGameDisplay()->m_CornerButtonRects[4];
        Click((quit.left + quit.right) / 2, (quit.top + quit.bottom) / 2);
        RunFramesOf20(10);
        ASSERT_TRUE(GetGameDisplay()->m_bQuitPromptOpen) << "no quit warning";
        GetRaster()->Invalidate();
        RunFramesOf20(1);
        const plat::headless::Frame before = SavedFrame("online-warning-before-resize");
        QueueSize(BIG_WIDTH, BIG_HEIGHT, SIZE_RESTORED);
        RunFramesOf20(SETTLE_FRAMES);
        QueueSize(SMALL_WIDTH, SMALL_HEIGHT, SIZE_RESTORED);
        RunFramesOf20(SETTLE_FRAMES);
        GetRaster()->Invalidate();
        RunFramesOf20(1);
        const plat::headless::Frame after = SavedFrame("online-warning-after-resize");
        const OldDialog& warning = *GetGameDisplay()->GetMessageDialog(2);
        const struct {
            const char* what;
            RasterRect rect;
        } regions[] = {{"the close-up", GetGameDisplay()->m_PreviewRect},
                       {"the pile", pile},
                       {"the quit warning", WindowRect(warning)}};
        for (const auto& region : regions)
            EXPECT_EQ(test::ChangedPixels(before, after, region.rect), 0)
                << region.what << " at " << Text(region.rect) << " shows otherwise after the resize";

        const OldButton* const yesNo = warning.GetButtonA();
        ASSERT_NE(yesNo, nullptr);
        Click(yesNo->GetRight() - (yesNo->GetRight() - yesNo->GetLeft()) / 4, (yesNo->GetTop() + yesNo->GetBottom()) / 2);
        RunFramesOf20(3);
        ASSERT_FALSE(GetGameDisplay()->m_bQuitPromptOpen) << "No did not close the warning";
        const int turn = s_TurnNumber;
        for (int frame = 0; frame < 6000 && s_TurnNumber == turn; ++frame) {
            bot.Step();
            test::Tick();
        }
        EXPECT_NE(s_TurnNumber, turn) << "the game stands still after the resize";
    });
}

INSTANTIATE_TEST_SUITE_P(BothLessons, TableResizeLoopTest, ::testing::Values(1, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param <= 2 ? "Physical" : "Online") +
                                    std::to_string(info.param);
                         });

} // namespace
