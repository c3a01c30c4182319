// Messagebox: button arrangements, sizing, answers read back, the explanation window's placement and lifetime,
// the quit warning, and hostile texts.
#include "tests/gui/MessageboxFixture.h"

#include "engine/core/LanguageManager.h"
#include "engine/raster/Raster.h"
#include "cards/FormattedTextLayout.h"
#include "gui/GUI_System.h"
#include "gui/OldButton.h"
#include "gui/OldDialog.h"
#include "gui/WordBalloon.h"

namespace {

using guitest::BUTTON_HEIGHT;
using guitest::MessageboxFixture;

// Tests for the message box and its relatives, run against the shared message box fixture with a
// real raster and display. Each test builds boxes through the fixture's factory, sets their text
// and buttons, lays them out, and checks the geometry that comes back. Clicks go through the
// display so that answers, pressed links and explanation windows change the way they would in the
// game. The explanation tests share one visited-link record, so ordering inside each test matters:
// the record is reset before the navigation checks. The last test draws each box alone on a known
// backdrop and counts stray pixels, so it depends on the raster's back buffer being cleared per
// frame.
class MessageboxTest : public MessageboxFixture {};

// Used for every colour slot of the test buttons, where colour plays no part in the checks.
const std::uint32_t WHITE = PackColour(255, 255, 255);

// The display's wrapped-text drawing, counting the calls that drew (it answers 0 when it drew, the height when it
// only laid the text out for a new width).
int s_TextDraws = 0;

// Forwards every argument to the real formatted-text drawing and keeps its return value, so boxes
// behave as they normally would while the test counts only the calls that returned 0.
int CountingTextDraw(FormattedText* text, const RasterRect& rect, int font, int alignment, std::uint32_t colour,
                     int target, int verticalOffset, bool flag)
{
    const int height = DrawGUIFormattedText(text, rect, font, alignment, colour, target, verticalOffset, flag);
    if (height == 0)
        ++s_TextDraws;
    return height;
}

// A box sized to its formatted text shows the text on its first frame, not only from the second.
TEST_F(MessageboxTest, AFormattedTextIsDrawnOnTheBoxsFirstFrame)
{
    // Installed before any box exists, so every draw made by the boxes below goes through the
    // counter.
    GUI_System::SetDrawFormattedTextFunction(CountingTextDraw);
    FormattedText* const text = AddFormattedText(u"FMT_FIRST_FRAME", u"Each player starts with <b>seven cards.<b> Click your library.");
    // Both settings of the sizing flag must draw on the first frame, whether or not the box lays
    // the text out for its own width.
    for (const bool resize : {true, false}) {
        auto box = MakeBox(100, 100, 400, 300);
        box->SetTextBlock(text, resize, true, 1, 1);
        // Reset per case after SetTextBlock, so any layout-only pass made while setting the text
        // is excluded and only the Draw calls are counted.
        s_TextDraws = 0;
        box->Draw();
        EXPECT_EQ(s_TextDraws, 1) << resize;
        box->Draw();
        EXPECT_EQ(s_TextDraws, 2) << resize;
    }
}

TEST_F(MessageboxTest, LayoutPlacesButtonsAndExtraWindowsForEveryArrangement)
{
    // Expected positions for one button arrangement; each case lays out OK, Cancel and one extra
    // link window in a 300 by 200 box.
    struct Case {
        int arrangement;
        int okLeft, okTop, cancelLeft, cancelTop;
        int extraBottom;  // the extra window's bottom edge
    };
    // Text rectangle (5, 5, 295, 195); OK 80 wide, Cancel 100 wide, both 20 high, spacing 5.
    const Case cases[] = {
        {0, 5, 175, 90, 175, 167},
        {1, 110, 175, 195, 175, 167},
        {2, 5, 150, 5, 175, 187},
        {3, 215, 150, 195, 175, 187},
        {4, 110, 150, 100, 175, 187},
        {5, 215, 175, 195, 5, 187},
    };
    // Worked numbers: arrangement 0 puts OK at the text rectangle's left (5) and Cancel at 5 + 80
    // + 5 = 90, both at 195 - 20 = 175; arrangement 1 right-aligns so Cancel starts at 295 - 100 =
    // 195 and OK at 195 - 5 - 80 = 110; arrangement 2 stacks them, OK at 175 - 5 - 20 = 150;
    // arrangement 4 centres each, OK at (300 - 80) / 2 = 110.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrangement);
        auto box = MakeBox(0, 0, 300, 200);
        box->AddButton(u"OK", WHITE, WHITE, WHITE, 8, 80, -1);
        box->AddButton(u"Cancel", WHITE, WHITE, WHITE, 8, 100, -1);
        GUI_TextButton* const extra = box->CreateTextButton(u"link", WHITE, WHITE, WHITE, 7, -1);
        box->Layout(c.arrangement, 5);
        const TextButton* const ok = box->GetButton(0);
        const TextButton* const cancel = box->GetButton(1);
        EXPECT_EQ(ok->GetLeft(), c.okLeft);
        EXPECT_EQ(ok->GetTop(), c.okTop);
        EXPECT_EQ(cancel->GetLeft(), c.cancelLeft);
        EXPECT_EQ(cancel->GetTop(), c.cancelTop);
        EXPECT_EQ(ok->GetHeight(), BUTTON_HEIGHT);
        // The link window's left edge is 15 in every arrangement; only its bottom changes: 167
        // when the buttons share a row at 175, that is 8 above it, and 187 otherwise.
        EXPECT_EQ(extra->GetLeft(), 15);
        EXPECT_EQ(extra->GetBottom(), c.extraBottom);
    }
}

TEST_F(MessageboxTest, ButtonRowExtentAndAutoSizeAddUpTheParts)
{
    struct Case {
        int arrangement;
        int buttons;
        int extent;
    };
    // Extents follow from the 20-pixel buttons and spacing 5: one row is 20 + 8 = 28; a stack of n
    // is n * 20 + (n - 1) * 5, so 2 give 45 and 3 give 70. Arrangements 5 and 9 and an empty row
    // give 0.
    const Case cases[] = {{0, 2, 28}, {1, 1, 28}, {2, 2, 45}, {3, 1, 20}, {4, 3, 70}, {5, 2, 0}, {9, 2, 0}, {1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrangement);
        auto box = MakeBox(0, 0, 300, 10);
        // The extent is asked before any button exists, so it is computed from the count passed
        // in, not from the box's buttons.
        EXPECT_EQ(box->GetButtonRowExtent(c.buttons, c.arrangement), c.extent);
        for (int i = 0; i < c.buttons; ++i) {
            box->AddButton(u"B", WHITE, WHITE, WHITE, 8, -1, -1);
        }
        box->Layout(c.arrangement, 5);
        // No text: the current height is the text height.
        box->AutoSize();
        // Box height 10 is taken as the text height, so for arrangement 4 with three buttons the
        // expected height is 10 + 70 + 10 = 90; the width must not change.
        EXPECT_EQ(box->GetHeight(), 10 + c.extent + 10);
        EXPECT_EQ(box->GetWidth(), 300);
    }

    // A plain text: its measured height, margins and the button row.
    auto box = MakeBox(0, 0, 200, 10);
    box->SetText(u"One line", false, false);
    box->CreateButtons(0);
    box->AutoSize();
    RasterRect measured;
    // Measures the text with the same rectangle and font the box uses, so the expected height is
    // built from the real font metrics rather than a fixed number.
    GetRaster()->DrawTextNow(u"One line", box->GetTextRect(), &measured, 0, MESSAGEBOX_FONT);
    EXPECT_GT(measured.Height(), 0);
    // The height is the text, one button height plus 8, and 10 more; the button row is then placed
    // 5 above the box's bottom.
    EXPECT_EQ(box->GetHeight(), measured.Height() + BUTTON_HEIGHT + 8 + 10);
    // The button row stays at the bottom after sizing.
    EXPECT_EQ(box->GetButton(0)->GetBottom(), box->GetBottom() - 5);

    // Extra windows: their heights, the spacing between them and 4 more.
    auto links = MakeBox(0, 0, 200, 10);
    GUI_TextButton* const a = links->CreateTextButton(u"a", WHITE, WHITE, WHITE, 7, -1);
    GUI_TextButton* const b = links->CreateTextButton(u"b", WHITE, WHITE, WHITE, 7, -1);
    links->AutoSize();
    // Two links and no buttons: the height adds both link heights, the 5 between them, 4 more and
    // the 10 of margins.
    EXPECT_EQ(links->GetHeight(), 10 + a->GetHeight() + 5 + b->GetHeight() + 4 + 10);
}

TEST_F(MessageboxTest, FitWidthToLinesTakesTheWidestLine)
{
    // The widths of both lines are measured with the box's font, so the expected widths follow the
    // font instead of hard-coded pixel counts.
    int wide = 0, narrow = 0, h = 0, a = 0;
    GetRaster()->MeasureText(u"a much longer line", MESSAGEBOX_FONT, wide, h, a);
    GetRaster()->MeasureText(u"short", MESSAGEBOX_FONT, narrow, h, a);
    struct Case {
        const char16_t* text;
        int width;
    };
    // The wider line sets the width whichever order the lines come in; the second text shows a
    // carriage return after the line feed still splits the lines. An empty text gives just the 10
    // of margins.
    const Case cases[] = {
        {u"short\na much longer line", wide + 10},
        {u"a much longer line\n\rshort", wide + 10},
        {u"short", narrow + 10},
        {u"", 10},
    };
    for (const Case& c : cases) {
        auto box = MakeBox(20, 20, 300, 120);
        box->FitWidthToLines(c.text);
        // Only the width changes: the left edge stays 20 and the height stays 120 - 20 = 100.
        EXPECT_EQ(box->GetWidth(), c.width);
        EXPECT_EQ(box->GetLeft(), 20);
        EXPECT_EQ(box->GetHeight(), 100);
    }
    // Null measures the box's own text.
    auto box = MakeBox(0, 0, 300, 100);
    box->SetText(u"short", false, false);
    // With no text passed, the box measures the text already set on it.
    box->FitWidthToLines(nullptr);
    EXPECT_EQ(box->GetWidth(), narrow + 10);
}

TEST_F(MessageboxTest, CreateButtonsMakesTheSetsOfOneWidth)
{
    struct Case {
        int set;
        std::vector<std::u16string> texts;
    };
    // Each set's labels in order; sets 5 and -1 produce no buttons.
    const Case cases[] = {
        {0, {u"OK"}},
        {1, {u"Cancel"}},
        {2, {u"OK", u"Cancel"}},
        {3, {u"Yes", u"No"}},
        {4, {u"Yes", u"No", u"Cancel"}},
        {5, {}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        auto box = MakeBox(0, 0, 300, 200);
        // Set 2 is created first so each case checks that a second call replaces the earlier
        // buttons instead of adding to them: the child count must equal the new set's size.
        box->CreateButtons(2);
        box->CreateButtons(c.set);
        ASSERT_EQ(box->GetButtonCount(), static_cast<int>(c.texts.size()));
        ASSERT_EQ(box->GetChildren().size(), c.texts.size());
        for (int i = 0; i < box->GetButtonCount(); ++i) {
            EXPECT_EQ(box->GetButton(i)->GetText(), c.texts[static_cast<std::size_t>(i)]);
            // Tags run 0, 1, 2 in button order, and every button takes the first button's width,
            // which is never below the minimum.
            EXPECT_EQ(box->GetButton(i)->GetTag(), i);
            EXPECT_EQ(box->GetButton(i)->GetWidth(), box->GetButton(0)->GetWidth());
            EXPECT_GE(box->GetButton(i)->GetWidth(), MESSAGEBOX_MIN_BUTTON_WIDTH);
        }
    }
    // A long label fits its text; the others take its width.
    auto box = MakeBox(0, 0, 300, 200);
    box->AddButton(u"Yes", WHITE, WHITE, WHITE, 8, -1, -1);
    // The test expects this button to end up at index 0 with tag 1 and a width of its measured
    // label plus 32.
    box->AddButton(u"A rather long label for a button", WHITE, WHITE, WHITE, 8, -1, 0);
    int w = 0, h = 0, a = 0;
    GetRaster()->MeasureText(u"A rather long label for a button", 8, w, h, a);
    EXPECT_EQ(box->GetButton(0)->GetWidth(), w + 32);
    EXPECT_EQ(box->GetButton(0)->GetTag(), 1);  // the number of buttons before it
    // The earlier button keeps the minimum width until MakeButtonsSameWidth widens it to the long
    // label's width.
    EXPECT_EQ(box->GetButton(1)->GetWidth(), MESSAGEBOX_MIN_BUTTON_WIDTH);
    box->MakeButtonsSameWidth();
    EXPECT_EQ(box->GetButton(1)->GetWidth(), w + 32);
}

TEST_F(MessageboxTest, ClicksAreReadBackAndShowingAgainClearsThem)
{
    auto box = MakeBox(10, 10, 300, 200);
    // Set 4 gives Yes, No and Cancel, so indices 0 to 2 are valid answers; the link is tagged 17
    // to tell a link press from a button answer.
    box->CreateButtons(4);
    GUI_TextButton* const link = box->CreateTextButton(u"a link", WHITE, WHITE, WHITE, 7, -1);
    link->SetTag(17);
    GameDisplay* const display = GetGameDisplay();
    display->RegisterWindow(box.get());

    struct Case {
        int button;  // -1: the link
        int answer;
        int pressed;
    };
    const Case cases[] = {{1, 1, -1}, {2, 2, -1}, {0, 0, -1}, {-1, -1, 17}};
    for (const Case& c : cases) {
        // Unregistering and registering again must clear both the answer and the pressed link, so
        // each case starts from -1 even after the previous case's click.
        display->UnregisterWindow(box.get());
        display->RegisterWindow(box.get());
        EXPECT_EQ(box->GetAnswer(), -1);
        EXPECT_EQ(box->GetPressedButton(), -1);
        // A button click sets the answer to the button's index and leaves the pressed link at -1;
        // a link click leaves the answer at -1 and records the link's tag.
        ClickWindow(c.button >= 0 ? static_cast<GUI_Window*>(box->GetButton(c.button)) : link);
        EXPECT_EQ(box->GetAnswer(), c.answer) << c.button;
        EXPECT_EQ(box->GetPressedButton(), c.pressed) << c.button;
    }
    // The last case pressed the link, so this clears the recorded tag 17.
    box->ClearPressedButton();
    EXPECT_EQ(box->GetPressedButton(), -1);

    // A disabled button gives no answer.
    box->SetButtonDisabled(1, true);
    EXPECT_TRUE(box->IsButtonDisabled(1));
    // The answer was already -1 after the link case, so this checks that clicking a disabled
    // button does not set it.
    ClickWindow(box->GetButton(1));
    EXPECT_EQ(box->GetAnswer(), -1);

    // Reset keeps the text and the size and drops buttons, links and the answer.
    box->SetText(u"kept", false, false);
    box->SetKind(42);
    box->Reset();
    EXPECT_EQ(box->GetButtonCount(), 0);
    EXPECT_EQ(box->GetExtraWindowCount(), 0);
    EXPECT_TRUE(box->GetChildren().empty());
    EXPECT_EQ(box->GetText(), u"kept");
    EXPECT_EQ(box->GetKindNumber(), 42);
    // MakeBox takes edges, not sizes: 300 - 10 gives the width of 290 that Reset must keep.
    EXPECT_EQ(box->GetWidth(), 290);
    display->UnregisterWindow(box.get());
}

TEST_F(MessageboxTest, ScaledSizeFollowsTheLanguage)
{
    auto box = MakeBox(0, 0, 10, 10);
    // Worked numbers: in French a scaled width of 300 becomes 375, that is 1.25 times, while the
    // height of 200 stays as given; English gives back 300.
    GetLanguageManager()->SetLanguage(LANG_FRENCH, false);
    s_ScreenRect = {0, 0, 800, 600};
    box->SetScaledSize(300, 200);
    EXPECT_EQ(box->GetWidth(), 375);
    EXPECT_EQ(box->GetHeight(), 200);
    GetLanguageManager()->SetLanguage(LANG_ENGLISH, false);
    box->SetScaledSize(300, 200);
    EXPECT_EQ(box->GetWidth(), 300);
}

TEST_F(MessageboxTest, TheBoxKeepsItsOwnCopyOfTheText)
{
    auto box = MakeBox(0, 0, 100, 100);
    std::u16string text = u"copied";
    box->SetText(text.c_str(), false, false);
    // Changing the caller's string after SetText must not change the box's text.
    text.assign(u"changed");
    EXPECT_EQ(box->GetText(), u"copied");
    box->SetText(nullptr, false, false);
    EXPECT_FALSE(box->HasText());
    // Both a null text and an empty copy leave the box with no text.
    box->CopyText(u"");
    EXPECT_FALSE(box->HasText());
}

TEST_F(MessageboxTest, ExplanationIsPlacedOnTheFirstSideThatFits)
{
    // One placement case: the box's edges, the side the explanation must open on, and whether it
    // must span the screen.
    struct Case {
        const char* what;
        RasterRect box;
        int side;
        bool fullWidth;
    };
    // Screen 320 x 240; the explanation starts as wide as the larger free side.
    const Case cases[] = {
        {"room on the right", {0, 0, 100, 100}, EXPLAIN_RIGHT, false},
        {"no room on the right: below before left", {200, 0, 320, 100}, EXPLAIN_BELOW, false},
        {"room on the left only", {200, 0, 320, 240}, EXPLAIN_LEFT, false},
        {"no side room: full width below", {10, 0, 310, 60}, EXPLAIN_BELOW, true},
        {"no side room, none below: above", {10, 180, 310, 240}, EXPLAIN_ABOVE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto box = MakeBox(c.box.left, c.box.top, c.box.right, c.box.bottom);
        // Explanation 3 is used for every case; only the box's position changes the side chosen.
        box->OpenExplanation(3);
        const ExplanatoryWindow* const w = box->GetExplanation();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(box->GetExplanationSide(), c.side);
        // Each side has one touching edge: right starts at the box's right, left ends at its left,
        // below starts at its bottom, above ends at its top.
        switch (c.side) {
        case EXPLAIN_RIGHT: EXPECT_EQ(w->GetLeft(), box->GetRight()); break;
        case EXPLAIN_LEFT: EXPECT_EQ(w->GetRight(), box->GetLeft()); break;
        case EXPLAIN_BELOW: EXPECT_EQ(w->GetTop(), box->GetBottom()); break;
        default: EXPECT_EQ(w->GetBottom(), box->GetTop()); break;
        }
        if (c.fullWidth) {
            EXPECT_EQ(w->GetWidth(), guitest::SCREEN_WIDTH);
        }
        // On every side the explanation must stay inside the 320-pixel screen width and be a child
        // of the box.
        EXPECT_GE(w->GetLeft(), 0);
        EXPECT_LE(w->GetRight(), guitest::SCREEN_WIDTH);
        EXPECT_EQ(w->GetParent(), box.get());
        // Moving the box takes the explanation along.
        box->MoveBy(0, 0, true);
        EXPECT_EQ(box->GetExplanationSide(), c.side);
    }
}

TEST_F(MessageboxTest, ExplanationWindowsShowTheirLinksAndCloseFromTheirOwnOk)
{
    auto box = MakeBox(0, 0, 120, 120);
    GameDisplay* const display = GetGameDisplay();
    display->RegisterWindow(box.get());

    struct Case {
        int link;
        std::vector<std::u16string> links;
        std::u16string text;
    };
    // The expected links of each explanation and its text; the comments mark the entries whose
    // text comes from a caption.
    const Case cases[] = {
        {5, {u"Instants", u"Activated abilities"}, u"You may answer a spell with a spell of your own."},
        {3, {}, u"A flyer can only be blocked by flyers."},
        {7, {u"Activated abilities"}, u"Artifacts are colourless."},  // link 0's caption has no text
        {10, {}, u"Show me the lands"},                                 // caption as its text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // The same box opens each explanation in turn, replacing the last one; each opened link is
        // then marked visited.
        box->OpenExplanation(c.link);
        const ExplanatoryWindow* const w = box->GetExplanation();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->GetExtraWindowCount(), static_cast<int>(c.links.size()));
        for (int i = 0; i < w->GetExtraWindowCount(); ++i) {
            EXPECT_EQ(w->GetExtraWindow(i)->GetResolvedText(), c.links[static_cast<std::size_t>(i)]);
        }
        EXPECT_EQ(w->GetText(), c.text);
        EXPECT_EQ(w->GetButtonCount(), 1);
        // The window must be at least as wide as its row of links.
        EXPECT_GE(w->GetWidth(), w->GetExtraWindowsWidth());
        EXPECT_TRUE(IsExplanationLinkVisited(c.link));
    }

    // Navigating from 4 to 5 through the link, inside the link's own click: both are visited and 4 shows
    // in the visited colour in 5's window.
    ResetExplanationLinksVisited();
    box->OpenExplanation(4);
    ExplanatoryWindow* w = box->GetExplanation();
    ASSERT_EQ(w->GetExtraWindowCount(), 1);
    // Clicking the link inside the open explanation must refill that same window instead of
    // opening a new one.
    ClickWindow(w->GetExtraWindow(0));
    ASSERT_EQ(box->GetExplanation(), w);  // the same window, refilled
    EXPECT_TRUE(IsExplanationLinkVisited(4));
    EXPECT_TRUE(IsExplanationLinkVisited(5));
    ASSERT_EQ(w->GetExtraWindowCount(), 2);
    // In the refilled window the first link leads back to 4, and it and the second link have
    // different text colours.
    EXPECT_EQ(w->GetExtraWindow(0)->GetTag(), 4);
    EXPECT_EQ(w->GetExtraWindow(0)->GetTextColour(), (GUI_Colour{224, 160, 0, 255}));
    EXPECT_EQ(w->GetExtraWindow(1)->GetTextColour(), (GUI_Colour{160, 0, 0, 255}));
    // The link click inside the explanation leaves no pressed link recorded on it.
    EXPECT_EQ(w->GetPressedButton(), -1);

    // OK deletes the window from inside its own click.
    ClickWindow(w->GetButton(0));
    EXPECT_EQ(box->GetExplanation(), nullptr);
    EXPECT_TRUE(box->GetChildren().empty());
    EXPECT_EQ(box->GetAnswer(), -1);  // the explanation's OK is not the box's answer
    display->UnregisterWindow(box.get());

    // A box deleted with its explanation open deletes it once.
    box->OpenExplanation(5);
    // Destroying the box while an explanation is open must delete that explanation exactly once;
    // the test relies on that teardown finishing.
    box.reset();
}

TEST_F(MessageboxTest, LinkLabelsAreColouredByTheirVisitedState)
{
    auto box = MakeBox(0, 0, 200, 200);
    GUI_TextButton* const seen = box->CreateTextButton(u"seen", WHITE, WHITE, WHITE, 7, -1);
    GUI_TextButton* const fresh = box->CreateTextButton(u"fresh", WHITE, WHITE, WHITE, 7, -1);
    seen->SetTag(3);
    fresh->SetTag(6);
    // Opening explanation 3 marks tag 3 visited, so only the link tagged 3 takes the other colour.
    box->OpenExplanation(3);
    box->ColorLinkLabels();
    EXPECT_EQ(seen->GetTextColour(), (GUI_Colour{0, 160, 224, 255}));
    EXPECT_EQ(fresh->GetTextColour(), (GUI_Colour{255, 192, 0, 255}));
    EXPECT_EQ(box->FindExtraWindowByTag(6), fresh);
    // A tag with no link window gives null.
    EXPECT_EQ(box->FindExtraWindowByTag(99), nullptr);
}

TEST_F(MessageboxTest, TheQuitWarningIsShownOnceAnsweredAndDeleted)
{
    ShowQuitWarning();
    Messagebox* const box = GetQuitWarningBox();
    ASSERT_NE(box, nullptr);
    // A second call must reuse the box that is already shown, not create another.
    ShowQuitWarning();
    EXPECT_EQ(GetQuitWarningBox(), box);
    EXPECT_TRUE(GetGameDisplay()->IsWindowRegistered(box));
    EXPECT_EQ(box->GetKindNumber(), QUIT_WARNING_KIND);
    EXPECT_EQ(box->GetText(), u"Do you really want to quit the game?");
    ASSERT_EQ(box->GetButtonCount(), 2);
    EXPECT_EQ(box->GetButton(0)->GetText(), u"Yes");
    // Centred.
    EXPECT_EQ(box->GetLeft(), (guitest::SCREEN_WIDTH - box->GetWidth()) / 2);
    // Button 1 is No, so the answer read back is its index, 1.
    ClickWindow(box->GetButton(1));
    EXPECT_EQ(box->GetAnswer(), 1);
    DeleteQuitWarningBox();
    EXPECT_EQ(GetQuitWarningBox(), nullptr);
    // Deleting the warning also removes it from the GUI manager, leaving no windows registered.
    EXPECT_TRUE(GetGUIManager()->GetWindows().empty());
}

// Every box kind with each hostile text: on screen, nothing drawn outside it (the text is cut at its edges), its
// answer button on screen and clickable; a missing key shows no text.
TEST_F(MessageboxTest, HostileTextsLeaveEveryBoxOnScreenAndAnswerable)
{
    // One unbroken word of 2000 characters and 200 lines, both far beyond the 640-wide screen and
    // its height.
    const std::u16string wide(2000, u'x');
    std::u16string lines;
    for (int i = 0; i < 200; ++i) {
        lines += u"line of text\n";
    }
    struct Text {
        const char* what;
        const char16_t* text;  // null: a missing key
    };
    // The missing key's text comes from GetString, which the file's comments call null for a
    // missing key.
    const Text texts[] = {
        {"empty", u""},
        {"taller than the screen", lines.c_str()},
        {"one word wider than the box", wide.c_str()},
        {"missing key", GetString(u"NO_SUCH_KEY")},
    };
    // A 30 by 16 image registered as a texture name for the old dialog's buttons; it is removed at
    // the end of the test.
    WriteImage("ok.bmp", 30, 16, 0x00FF00);
    AddTextureName(u"psok", GetGameDisplay()->LoadBitmapTexture(u"ok.bmp"));
    Raster* const raster = GetRaster();
    const std::uint16_t backdrop = raster->MakeColor(30, 110, 40, 255);
    // Draws one window on a cleared backdrop and counts the back-buffer pixels outside the
    // window's rectangle that are not the backdrop colour; 0 means nothing was drawn outside the
    // window.
    const auto drawAlone = [&](GUI_Window& box) {
        raster->BeginFrame();
        raster->ClearBackBuffer(backdrop);
        box.Draw();
        raster->Invalidate();
        raster->EndFrame();
        const PixelTarget target = raster->BackBuffer();
        int outside = 0;
        for (int y = 0; y < target.height; ++y) {
            for (int x = 0; x < target.width; ++x) {
                // Right and bottom are exclusive, matching the way widths come from right minus
                // left.
                const bool inBox = x >= box.GetLeft() && x < box.GetRight() && y >= box.GetTop() && y < box.GetBottom();
                outside += !inBox && target.pixels[static_cast<std::size_t>(y * target.width + x)] != backdrop ? 1 : 0;
            }
        }
        return outside;
    };
    const auto expectOnScreen = [](const GUI_Window& window) {
        EXPECT_GE(window.GetLeft(), 0);
        EXPECT_GE(window.GetTop(), 0);
        EXPECT_LE(window.GetRight(), guitest::SCREEN_WIDTH);
        EXPECT_LE(window.GetBottom(), guitest::SCREEN_HEIGHT);
    };

    // Each text is tried on a plain message box and on a word balloon, both starting at 50, 50,
    // 250, 100.
    for (const Text& t : texts) {
        SCOPED_TRACE(t.what);
        std::vector<std::unique_ptr<Messagebox>> boxes;
        boxes.push_back(MakeBox(50, 50, 250, 100));
        boxes.push_back(std::make_unique<WordBalloon>());
        boxes.back()->SetRect(50, 50, 250, 100, true);
        for (const std::unique_ptr<Messagebox>& box : boxes) {
            SCOPED_TRACE(box->GetKind());
            box->SetText(t.text, false, false);
            if (t.text == nullptr) {
                EXPECT_TRUE(box->GetText().empty());
            }
            box->CreateButtons(2);
            // Sizing, then centring, must leave the box and its Cancel button inside the screen
            // even when the text cannot fit.
            box->AutoSize();
            box->CenterOnScreen();
            expectOnScreen(*box);
            const TextButton* const cancel = box->GetButton(1);
            expectOnScreen(*cancel);
            EXPECT_GE(cancel->GetTop(), box->GetTop());
            GetGameDisplay()->RegisterWindow(box.get());
            EXPECT_EQ(drawAlone(*box), 0);
            // Cancel is index 1 of set 2, so a click that reaches it gives answer 1.
            ClickWindow(cancel);
            EXPECT_EQ(box->GetAnswer(), 1);
            GetGameDisplay()->UnregisterWindow(box.get());
        }

        // The old dialog keeps the size it is given and cuts its text to it.
        OldDialog dialog;
        // The old dialog is given a fixed 240 by 120 size, which it must keep however long its
        // text is.
        dialog.SetSize(240, 120, true, 600, 400);
        dialog.SetText(t.text != nullptr ? t.text : u"");
        dialog.SetButtons(OLD_DIALOG_ONE_BUTTON, u"psok", u"psok", nullptr, 0, 0, 0);
        expectOnScreen(dialog);
        const OldButton* const ok = dialog.GetButtonA();
        ASSERT_NE(ok, nullptr);
        expectOnScreen(*ok);
        GetGUIManager()->RegisterWindow(&dialog);
        // The mouse is held over the OK button while the dialog draws, so the press is handled
        // during that frame; the answer must then be set.
        MouseState.x = ok->GetLeft() + 2;
        MouseState.y = ok->GetTop() + 2;
        MouseState.leftHeld = 1;
        EXPECT_EQ(drawAlone(dialog), 0);
        EXPECT_NE(dialog.GetAnswer(), 0);
        // Reset so the held button does not carry into the next text or the next test.
        MouseState = MouseRecord{};
        GetGUIManager()->UnregisterWindow(&dialog);
    }
    RemoveTextureName(u"psok");
}

} // namespace
