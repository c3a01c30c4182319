// The online lesson's settings menu on the 800 x 600 table: the stops each mode starts with, the stops the learner
// may not change, the grid's rows and columns, the panel's buttons, the explanation of the first openings and what a
// right press opens it on.
#include "engine/core/StringTable.h"
#include "gamestate/PhaseStops.h"
#include "gamestate/SettingsMenu.h"
#include "gui/OldDialog.h"
#include "rules/TableSelection.h"
#include "screens/SettingsMenu.h"
#include "screens/SettingsMenuStops.h"
#include "tests/lessons/LessonFixture.h"

#include <optional>
#include <set>
#include <utility>

namespace {

using StopSet = std::set<std::pair<int, int>>;

// Collects the cells of a grid that hold any nonzero mark into a set of (player, step) pairs, so
// the tests compare stops without caring about order or the exact value stored, and a failure
// prints the pairs that differ.
StopSet StopsOf(const PhaseStopGrid& grid)
{
    StopSet stops;
    for (int player = 0; player < PHASE_STOP_PLAYERS; ++player) {
        for (int step = 0; step < PHASE_STOP_STEPS; ++step) {
            if (grid[static_cast<std::size_t>(player)][static_cast<std::size_t>(step)] != 0)
                stops.insert({player, step});
        }
    }
    return stops;
}

// Screen points of the panel's buttons, relative to the panel.
constexpr std::pair<int, int> OK_POINT = {300, 450};
// The panel is 580 wide, so the close point at x 564 sits near its right edge; the press test
// below shows the close box ends before x 556 and before y 17.
constexpr std::pair<int, int> CANCEL_POINT = {400, 450};
constexpr std::pair<int, int> CLOSE_POINT = {564, 10};
constexpr std::pair<int, int> DEFAULTS_POINT = {200, 450};

// Every test starts with a mode 4 game in progress and its menu set up; the menu, the phase stop
// table and the posted message records are shared globals, so TearDown puts them back before the
// lesson fixture's own teardown.
class SettingsMenuTest : public lessontest::LessonTest {
protected:
    void SetUp() override
    {
        LessonTest::SetUp();
        StartGame(4);
    }

    void TearDown() override
    {
        GetTableSelection().settingsMenuOpen = false;
        ResetSettingsMenu();
        GetPhaseStops() = PhaseStopTable();
        GetGameDisplay()->m_MessageRecords.clear();
        GetGameDisplay()->m_LastReplyId = -1;
        LessonTest::TearDown();
    }

    // A game of that mode in progress, its menu set up by the first frame.
    void StartGame(int mode)
    {
        // The menu is closed and reset before the mode changes, so the first frame after it sets
        // the menu up afresh for the new mode; the mode test relies on this to drop stops left by
        // an earlier game.
        GetTableSelection().settingsMenuOpen = false;
        ResetSettingsMenu();
        GetPhaseStops() = PhaseStopTable();
        SetMode(mode);
        GetGameDisplay()->LayoutPlayMat();
        GetTableFlow().gameStarted = true;
        // The first call of ShowSettingsExplanation is what sets the menu up; with gameStarted
        // still false it sets nothing up, as the test at 627 shows.
        Frame();
    }

    // One frame of the menu. The clicks and the reply id are cleared afterwards so that a press or
    // an answer is seen by one frame only.
    static void Frame()
    {
        ShowSettingsExplanation();
        MouseState.leftClicked = 0;
        MouseState.rightClicked = 0;
        GetGameDisplay()->m_LastReplyId = -1;
    }

    // A point of the table's play area that is on no player's panel.
    static std::pair<int, int> EmptyTablePoint()
    {
        const GameDisplay& display = *GetGameDisplay();
        const auto inside = [&display](int zone, int x, int y) {
            const RasterRect& r = display.GetZoneRectByIndex(zone);
            return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        };
        // Scans in 4 pixel steps, row by row, so the result is the topmost, then leftmost,
        // qualifying point of the 800 x 600 layout and is the same on every call.
        for (int y = 0; y < 600; y += 4) {
            for (int x = 0; x < 800; x += 4) {
                if ((inside(12, x, y) || inside(13, x, y)) && !inside(2, x, y) && !inside(3, x, y) &&
                    !inside(6, x, y) && !inside(7, x, y))
                    return {x, y};
            }
        }
        // ADD_FAILURE does not stop the test, so a point is still returned and later checks fail
        // with their own messages.
        ADD_FAILURE() << "the play area has no bare point";
        return {0, 0};
    }

    // The press is left set: the menu clears rightClicked only when it takes the press, which the
    // right-press test checks, so callers must clear it themselves.
    static void RightPressAt(std::pair<int, int> point)
    {
        MouseState.x = point.first;
        MouseState.y = point.second;
        MouseState.rightClicked = 1;
        ShowSettingsExplanation();
    }

    // The menu opened by a right press on the bare table, with any explanation answered.
    static void Open()
    {
        // If the menu is explaining, one frame posts the explanation box before it is answered;
        // the final frame lets the menu run with no box in the way.
        RightPressAt(EmptyTablePoint());
        MouseState.rightClicked = 0;
        ASSERT_TRUE(GetTableSelection().settingsMenuOpen);
        if (GetSettingsMenu().explaining) {
            Frame();
            AnswerExplanation();
        }
        Frame();
    }

    static void AnswerExplanation()
    {
        // Fakes the learner's reply: the reply id must equal the box's id for the menu to see it,
        // and clearing it afterwards stops a later frame from reading the same answer again.
        GetGameDisplay()->m_LastReplyId = GetSettingsMenu().explanationBoxId;
        GetGameDisplay()->m_LastReplyAnswer = 1;
        ShowSettingsExplanation();
        GetGameDisplay()->m_LastReplyId = -1;
    }

    // A left press relative to the open panel; true when the menu took it.
    static bool LeftPressOnPanel(int x, int y)
    {
        const SettingsMenuState& menu = GetSettingsMenu();
        MouseState.x = menu.x + x;
        MouseState.y = menu.y + y;
        MouseState.leftClicked = 1;
        ShowSettingsExplanation();
        // The menu marks a press as taken by clearing leftClicked; a press still set afterwards
        // was left for the rest of the table.
        const bool taken = MouseState.leftClicked == 0;
        MouseState.leftClicked = 0;
        return taken;
    }

    static bool LeftPressOnPanel(std::pair<int, int> point) { return LeftPressOnPanel(point.first, point.second); }

    // A press on the middle of a stop's mark.
    static bool PressStop(int player, int step)
    {
        // Columns start at x 29 for player 0 and x 187 for player 1, and rows start at y 108, 28
        // apart, so the middle of a mark is 14 in. For example, player 1 step 6 is pressed at
        // (201, 290).
        return LeftPressOnPanel((player == 0 ? 29 : 187) + 14, 108 + 28 * step + 14);
    }

    static PhaseStopTable& Stops() { return GetPhaseStops(); }
};

// For each mode, the table in use and the edited table start out equal, and PhaseStop::Get reads
// the same marks for every cell.
TEST_F(SettingsMenuTest, EachModeStartsWithItsStopsInUseAndEdited)
{
    struct Case {
        int mode;
        StopSet stops;
    };
    const Case cases[] = {
        {1, {{0, 3}, {0, 6}, {0, 7}, {0, 9}, {1, 6}, {1, 7}, {1, 10}}},
        {2, {{0, 3}, {0, 6}, {0, 7}, {0, 9}, {1, 4}, {1, 6}, {1, 7}, {1, 10}}},
        {3, {{0, 3}, {0, 5}, {0, 6}, {0, 7}, {0, 9}, {1, 5}, {1, 6}, {1, 7}, {1, 10}}},
        {4, {{0, 3}, {0, 6}, {0, 9}, {1, 6}, {1, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        // Stops of an earlier game go: the reset sets the menu up again.
        Stops().inUse[1][0] = 1;
        StartGame(c.mode);
        EXPECT_TRUE(GetSettingsMenu().setUp);
        EXPECT_EQ(StopsOf(Stops().inUse), c.stops);
        EXPECT_EQ(StopsOf(Stops().edited), c.stops);
        for (int player = 0; player < PHASE_STOP_PLAYERS; ++player) {
            for (int step = 0; step < PHASE_STOP_STEPS; ++step)
                EXPECT_EQ(PhaseStop::Get(player, step), c.stops.count({player, step}) != 0);
        }
    }
    // Indices just outside the grid (player -1 or 2, step 11) read as no stop.
    EXPECT_FALSE(PhaseStop::Get(-1, 5));
    EXPECT_FALSE(PhaseStop::Get(2, 5));
    EXPECT_FALSE(PhaseStop::Get(0, 11));
}

TEST_F(SettingsMenuTest, NothingIsSetUpBeforeTheGameIsInProgress)
{
    ResetSettingsMenu();
    GetPhaseStops() = PhaseStopTable();
    GetTableFlow().gameStarted = false;
    RightPressAt(EmptyTablePoint());
    EXPECT_FALSE(GetSettingsMenu().setUp);
    EXPECT_FALSE(GetTableSelection().settingsMenuOpen);
    EXPECT_TRUE(StopsOf(Stops().inUse).empty());
}

// Mode 4 locks a fixed set of steps, and mode 3 also locks step 6 for both players. Mode 1 locks
// every step of player 1, so in that mode the learner can change only player 0's row.
TEST_F(SettingsMenuTest, LockedStopsFollowTheMode)
{
    // Each row is the step it names; the opponent's end of turn is free.
    const StopSet alwaysLocked = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 8}, {0, 9},
                                  {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 8}, {1, 9}};
    StopSet basicLocked = alwaysLocked;
    basicLocked.insert({{0, 6}, {1, 6}});
    for (const auto& [mode, locked] : {std::pair{4, alwaysLocked}, std::pair{3, basicLocked}}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        SetMode(mode);
        for (int player = 0; player < PHASE_STOP_PLAYERS; ++player) {
            for (int step = 0; step < PHASE_STOP_STEPS; ++step)
                EXPECT_EQ(IsPhaseStopLocked(player, step), locked.count({player, step}) != 0)
                    << "player " << player << " step " << step;
        }
    }
    SetMode(1);
    for (int step = 0; step < PHASE_STOP_STEPS; ++step)
        EXPECT_TRUE(IsPhaseStopLocked(1, step));
}

// Every cell is pressed once, in order. The expected grid is built from the state just before each
// press, so the toggles add up across the loop, and a locked cell's press is still taken while
// leaving its mark unchanged.
TEST_F(SettingsMenuTest, APressOnAStopTurnsItsMarkUnlessLockedAndIsTakenEitherWay)
{
    Open();
    for (int player = 0; player < PHASE_STOP_PLAYERS; ++player) {
        for (int step = 0; step < PHASE_STOP_STEPS; ++step) {
            SCOPED_TRACE(testing::Message() << "player " << player << " step " << step);
            const PhaseStopTable before = Stops();
            EXPECT_TRUE(PressStop(player, step));
            const auto p = static_cast<std::size_t>(player);
            const auto s = static_cast<std::size_t>(step);
            PhaseStopGrid expected = before.edited;
            if (!IsPhaseStopLocked(player, step))
                expected[p][s] = before.edited[p][s] != 0 ? 0 : 1;
            EXPECT_EQ(Stops().edited, expected);
            EXPECT_EQ(Stops().inUse, before.inUse) << "only OK puts the marks in use";
        }
    }
    EXPECT_TRUE(GetTableSelection().settingsMenuOpen);
}

// Worked edges: column 0 covers x 29 to 57 and column 1 covers 187 to 215, so 28, 58, 186 and 216
// miss. Row 4 starts at y 108 + 112 = 220, so y 219 falls in row 3. Row 10 ends at 108 + 280 + 27
// = 415, so 416 is below the grid. A point at x 100 lies between the columns.
TEST_F(SettingsMenuTest, TheGridsEdgesDecideTheColumnAndRow)
{
    Open();
    struct Case {
        int x;
        int y;
        std::optional<std::pair<int, int>> stop;  // the stop turned, none when the press is not the grid's
    };
    // Step 4 (beginning of combat) and 6 (declare blockers) are open in mode 4.
    const Case cases[] = {
        {29, 108 + 28 * 4, std::pair{0, 4}},       {57, 108 + 28 * 4 + 27, std::pair{0, 4}},
        {28, 108 + 28 * 4, std::nullopt},          {58, 108 + 28 * 4, std::nullopt},
        {187, 108 + 28 * 6, std::pair{1, 6}},      {215, 108 + 28 * 6, std::pair{1, 6}},
        {186, 108 + 28 * 6, std::nullopt},         {216, 108 + 28 * 6, std::nullopt},
        {29 + 14, 108 + 28 * 4 - 1, std::pair{0, 3}}, {29 + 14, 107, std::nullopt},
        {187 + 14, 415, std::pair{1, 10}},
        {187 + 14, 416, std::nullopt},             {100, 108 + 28 * 4, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.x << ", " << c.y);
        const PhaseStopGrid before = Stops().edited;
        EXPECT_EQ(LeftPressOnPanel(c.x, c.y), c.stop.has_value());
        PhaseStopGrid expected = before;
        // A press inside the grid is taken even on a locked stop; only unlocked stops change their
        // mark.
        if (c.stop && !IsPhaseStopLocked(c.stop->first, c.stop->second)) {
            std::uint8_t& mark =
                expected[static_cast<std::size_t>(c.stop->first)][static_cast<std::size_t>(c.stop->second)];
            mark = mark != 0 ? 0 : 1;
        }
        EXPECT_EQ(Stops().edited, expected);
    }
}

TEST_F(SettingsMenuTest, OkCancelAndDefaultsActOnTheirTables)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> presses;
        bool staysOpen;
        bool marksInUse;  // the stops in use become the edited marks; else they are the defaults still
    };
    const Case cases[] = {
        {"OK", {OK_POINT}, false, true},
        {"cancel", {CANCEL_POINT}, false, false},
        {"close box", {CLOSE_POINT}, false, false},
        {"defaults", {DEFAULTS_POINT}, true, false},
        {"defaults then cancel", {DEFAULTS_POINT, CANCEL_POINT}, false, false},
        {"defaults then OK", {DEFAULTS_POINT, OK_POINT}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartGame(4);
        // Right after StartGame the edited table and the table in use both hold the mode's
        // defaults; this copy is what Defaults and Cancel are checked against.
        const PhaseStopTable defaults = Stops();
        Open();
        // Neither (0, 5) nor (1, 10) is locked in mode 4, so these presses really change the
        // edited marks, and the ASSERT_NE guards that premise.
        ASSERT_TRUE(PressStop(0, 5));
        ASSERT_TRUE(PressStop(1, 10));
        const PhaseStopGrid edited = Stops().edited;
        ASSERT_NE(edited, defaults.edited);
        for (const auto& point : c.presses)
            EXPECT_TRUE(LeftPressOnPanel(point));
        EXPECT_EQ(GetTableSelection().settingsMenuOpen, c.staysOpen);
        // Every case that presses Defaults presses it first, so the first press alone decides
        // whether the edited marks went back to the defaults.
        const bool reset = c.presses.front() == DEFAULTS_POINT;
        EXPECT_EQ(Stops().edited, reset ? defaults.edited : edited);
        // Only OK copies the edited marks into the table in use. Cancel and the close box leave
        // the defaults in use, and so does Defaults on its own.
        EXPECT_EQ(Stops().inUse, c.marksInUse ? Stops().edited : defaults.inUse);
    }
}

TEST_F(SettingsMenuTest, APressOffTheButtonsAndTheGridIsLeftForOthers)
{
    Open();
    const PhaseStopTable before = Stops();
    // Each point lies just outside a button: left of OK or Cancel, above or below the button row,
    // left of or below the close box, or left of Defaults.
    for (const auto& [x, y] : {std::pair{286, 450}, std::pair{372, 450}, std::pair{300, 440}, std::pair{300, 465},
                               std::pair{556, 10}, std::pair{564, 17}, std::pair{192, 450}}) {
        SCOPED_TRACE(testing::Message() << "at " << x << ", " << y);
        EXPECT_FALSE(LeftPressOnPanel(x, y));
    }
    EXPECT_TRUE(GetTableSelection().settingsMenuOpen);
    EXPECT_EQ(Stops().edited, before.edited);
    EXPECT_EQ(Stops().inUse, before.inUse);
}

// Cancel leaves the edited marks as they were, and opening again does not reload them from the
// table in use, so the next opening shows the cancelled edit.
TEST_F(SettingsMenuTest, ACancelledEditIsWhatTheNextOpeningShows)
{
    Open();
    ASSERT_TRUE(PressStop(0, 7));
    const PhaseStopGrid edited = Stops().edited;
    ASSERT_TRUE(LeftPressOnPanel(CANCEL_POINT));
    Open();
    EXPECT_EQ(Stops().edited, edited);
    EXPECT_NE(Stops().inUse, edited);
}

TEST_F(SettingsMenuTest, TheBasicGameExplainsTheMenuOnItsFirstTwoOpenings)
{
    for (const int mode : {3, 4}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        StartGame(mode);
        GameDisplay& display = *GetGameDisplay();
        for (int opening = 1; opening <= 3; ++opening) {
            SCOPED_TRACE(testing::Message() << "opening " << opening);
            // Only mode 3 explains the menu, and only on its first two openings; the third opening
            // of mode 3 and every opening of mode 4 go straight to the grid.
            const bool explains = mode == 3 && opening <= 2;
            display.m_MessageRecords.clear();
            RightPressAt(EmptyTablePoint());
            ASSERT_TRUE(GetTableSelection().settingsMenuOpen);
            EXPECT_EQ(GetSettingsMenu().explaining, explains);
            // The box is posted from the frame after the opening; placed only when first shown.
            for (int frame = 0; frame < 3; ++frame) {
                display.m_MessageRecords.clear();
                const PhaseStopGrid before = Stops().edited;
                MouseState.leftClicked = 0;
                // While the box is up, a press on a stop is not taken and leaves the grid alone.
                // Without the box the press toggles the mark, and the second press in the else
                // branch puts it back.
                EXPECT_EQ(PressStop(1, 7), !explains) << "the menu waits for the box";
                EXPECT_EQ(display.m_MessageRecords.count(5), explains ? 1u : 0u);
                if (explains) {
                    const MessageRecord& box = display.m_MessageRecords.at(5);
                    // The expected text is the string table's entry, or empty when the table has
                    // none.
                    EXPECT_EQ(box.text, GetString(u"GSM_EXPLAIN_SETTINGS") != nullptr
                                            ? std::u16string(GetString(u"GSM_EXPLAIN_SETTINGS"))
                                            : std::u16string());
                    EXPECT_EQ(box.width, 360);
                    EXPECT_EQ(box.height, 240);
                    EXPECT_EQ(box.buttonMode, 1);
                    EXPECT_EQ(box.hasPosition, frame == 0);
                    if (frame == 0) {
                        // The box's offset of 110 equals (580 - 360) / 2, which centres the 360
                        // wide box on the panel; vertically it is centred on the screen at (600 -
                        // 240) / 2 = 180.
                        EXPECT_EQ(box.x, GetSettingsMenu().x + 110);
                        EXPECT_EQ(box.y, (600 - 240) / 2);
                    }
                    EXPECT_EQ(box.messageId, GetSettingsMenu().explanationBoxId);
                    EXPECT_LE(display.GetMessageDialog(5)->GetDepth(), 1.0f) << "drawn in front of the panel";
                    EXPECT_EQ(Stops().edited, before);
                } else {
                    ASSERT_TRUE(PressStop(1, 7));  // back as it was
                }
            }
            if (explains) {
                // Answering clears the explaining flag and resets the box id to -1, after which
                // presses reach the grid and no box is posted.
                AnswerExplanation();
                EXPECT_FALSE(GetSettingsMenu().explaining);
                EXPECT_EQ(GetSettingsMenu().explanationBoxId, -1);
                display.m_MessageRecords.clear();
                EXPECT_TRUE(PressStop(1, 7)) << "the answered box lets the menu work";
                EXPECT_TRUE(PressStop(1, 7));
                EXPECT_EQ(display.m_MessageRecords.count(5), 0u);
            }
            // Cancel closes the menu, so the next right press counts as a new opening.
            ASSERT_TRUE(LeftPressOnPanel(CANCEL_POINT));
        }
    }
}

TEST_F(SettingsMenuTest, ARightPressOpensTheMenuOnlyOnTheBareTable)
{
    const std::pair<int, int> bare = EmptyTablePoint();
    const RasterRect panel = GetGameDisplay()->GetZoneRectByIndex(3);
    struct Case {
        const char* name;
        int mode;
        std::pair<int, int> point;
        bool onCard;
        bool opens;
    };
    const Case cases[] = {
        {"bare table", 4, bare, false, true},
        {"a card", 4, bare, true, false},
        {"the learner's panel", 4, {panel.left + 1, panel.top + 1}, false, false},
        {"off the table", 4, {799, 599}, false, false},
        {"physical lesson", 1, bare, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartGame(c.mode);
        // Setting pointedCard makes the press land on a card even though it is at the bare point,
        // and the menu does not open then.
        CardActor* const card = c.onCard ? Card(30, PLAYER_HUMAN) : nullptr;
        GetTableInput().pointedCard = card;
        RightPressAt(c.point);
        EXPECT_EQ(GetTableSelection().settingsMenuOpen, c.opens);
        EXPECT_EQ(MouseState.rightClicked == 0, c.opens) << "only an opening takes the press";
        GetTableInput().pointedCard = nullptr;
        MouseState.rightClicked = 0;
        if (c.opens) {
            // The opened menu is closed before the next case starts a new game.
            ASSERT_TRUE(LeftPressOnPanel(CANCEL_POINT));
        }
    }
}

// The panel is 580 x 480. Its x is 110 + margin / 2, unless that would push the panel past x 800,
// in which case it stays at 110. For example, a margin of 40 gives 130, which fits since 130 + 580
// = 710. Only a margin of at least 222 falls back to 110. The y is (600 - 480) / 2 = 60.
TEST_F(SettingsMenuTest, ThePanelIsCentredRightOfThePlayAreasMargin)
{
    Open();
    const int margin = GetGameDisplay()->GetZoneRectByIndex(12).left;
    const int shifted = (800 - 580) / 2 + margin / 2;
    EXPECT_EQ(GetSettingsMenu().x, shifted + 580 > 800 ? shifted - margin / 2 : shifted);
    EXPECT_EQ(GetSettingsMenu().y, (600 - 480) / 2);
    EXPECT_LE(GetSettingsMenu().x + 580, 800);
}

} // namespace
