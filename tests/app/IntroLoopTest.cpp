// The lesson intros in the real frame loop with the shipped data at 800 x 600: the intro learner does with the
// mouse what each step asks for (a box's button, the library, the mat, the die, the drags of the library card, the
// life token, the opening hand and the mulligan's redraw, the tour's regions). Each step that shows something new is saved when TESSEL_SAVE_FRAMES names
// a folder.
#include "tests/app/AppFixture.h"
#include "tests/app/IntroLearner.h"
#include "tests/app/NamedButtons.h"
#include "tests/app/OnlineBot.h"
#include "tests/app/ScriptedLearner.h"

#include "app/MainLoop.h"
#include "app/StillScreen.h"

#include "cards/GameLog.h"

#include "cards/CardActor.h"
#include "cards/TableReset.h"
#include "engine/core/FrameWake.h"
#include "engine/core/StringTable.h"
#include "engine/raster/Raster.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "engine/raster/RasterTypes.h"
#include "engine/sound/VoiceQueue.h"
#include "gamestate/GameBlock.h"
#include "gamestate/Intro.h"
#include "gamestate/OnlineTurnState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/TurnAdviceState.h"
#include "gui/GUI_Manager.h"
#include "gui/GUI_System.h"
#include "gui/Messagebox.h"
#include "gui/Sprite.h"
#include "gui/TextButton.h"
#include "gui/WordBalloon.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/PlayerState.h"
#include "screens/IntroCards.h"
#include "screens/IntroChoice.h"
#include "screens/OnlineIntro.h"
#include "screens/PhysicalIntro.h"
#include "lessons/DrawingHand.h"
#include "lessons/OnlineAdvisor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using test::TickOnce;

class IntroLoopTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        UseShippedTable({"level01_u.cfg", "level02_u.cfg", "level03_u.cfg", "level04_u.cfg"});
        SetIntroChoice(IntroChoice::LessonIntros);
    }

    void TearDown() override
    {
        s_bSkipIntro = false;
        AppFixture::TearDown();
    }
};

void Frames(int count)
{
    for (int i = 0; i < count; ++i) {
        plat::headless::AdvanceTime(20);
        TickOnce();
    }
}

// The frame after the step's own, drawn whole.
void SaveFrame(const std::string& name)
{
    GetRaster()->Invalidate();
    plat::headless::AdvanceTime(20);
    TickOnce();
    if (const char* const saveTo = std::getenv("TESSEL_SAVE_FRAMES"))
        plat::headless::SaveFrameBmp(plat::headless::LastFrame(), std::string(saveTo) + "/" + name + ".bmp");
}

// The clock moved so that the next frame falls 100 ms into the tour frame's lit step.
void AdvanceIntoTheBlinksLitStep()
{
    const std::uint32_t next = plat::TimeGetTime() + 20;
    plat::headless::AdvanceTime((2 * PULSE_STEP_MS + 100 - next % (2 * PULSE_STEP_MS)) % (2 * PULSE_STEP_MS));
}

std::uint16_t PixelAt(const plat::headless::Frame& frame, int x, int y)
{
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height)
        return 0;
    return frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) + static_cast<std::size_t>(x)];
}

// The tour frame's green: a bright green channel, little red and blue.
bool IsFrameGreen(std::uint16_t pixel)
{
    const int r = (pixel >> 11 & 31) * 255 / 31;
    const int g = (pixel >> 5 & 63) * 255 / 63;
    const int b = (pixel & 31) * 255 / 31;
    return g >= 120 && r <= 40 && b <= 40;
}

// How many points along one side of the rectangle have a green pixel within two pixels of the edge, inside or out.
int GreenAlongSide(const plat::headless::Frame& frame, const RasterRect& rect, int side)
{
    const bool horizontal = side < 2;
    const int from = horizontal ? rect.left : rect.top;
    const int to = horizontal ? rect.right : rect.bottom;
    const int edge = side == 0 ? rect.top : side == 1 ? rect.bottom - 1 : side == 2 ? rect.left : rect.right - 1;
    int green = 0;
    for (int along = from; along < to; ++along) {
        bool found = false;
        for (int across = edge - 2; across <= edge + 2 && !found; ++across)
            found = IsFrameGreen(horizontal ? PixelAt(frame, along, across) : PixelAt(frame, across, along));
        green += found ? 1 : 0;
    }
    return green;
}

// White text pixels in a rectangle of the frame.
int WhitePixels(const plat::headless::Frame& frame, const RasterRect& rect)
{
    int white = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            white += PixelAt(frame, x, y) == 0xFFFF ? 1 : 0;
    return white;
}

void BeginGame(int mode, unsigned seed = 11)
{
    TickOnce();
    SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
    plat::SeedRand(seed);
    ResetTable(mode);
    TickOnce();
    ASSERT_EQ(s_GameMode, mode);
}

void ClickAt(int x, int y)
{
    for (const plat::EventType type :
         {plat::EventType::MouseMove, plat::EventType::ButtonDown, plat::EventType::ButtonUp}) {
        test::QueueLeftMouse(type, x, y);
        plat::headless::AdvanceTime(20);
        TickOnce();
    }
}

// The basic lesson's colour choice page: green, then red, clicked on their squares; the game starts after.
void BeginFromColourChoice(unsigned seed)
{
    constexpr int BASIC_COLOUR_PAGE = 13;
    TickOnce();
    plat::SeedRand(seed);
    // As the page before it leaves it: no colour chosen yet.
    GetGameBlock().menuWords.fill(-1);
    GetGameDisplay()->SetScreen(BASIC_COLOUR_PAGE, false);
    TickOnce();
    for (const int colour : {COLOUR_GREEN, COLOUR_RED}) {
        const RasterRect& square = GetGameDisplay()->m_ColorSelectSquares[static_cast<std::size_t>(colour)];
        ClickAt((square.left + square.right) / 2, (square.top + square.bottom) / 2);
    }
    for (int i = 0; i < 200 && s_pCurrentIntro == nullptr; ++i) {
        plat::headless::AdvanceTime(20);
        TickOnce();
    }
    ASSERT_EQ(s_GameMode, 1);
}

int HumanHand()
{
    int held = 0;
    for (const CardActor* const card : GetCardActors())
        if (card->GetOwner() == 0 && card->IsHeld() && !card->IsInLibrary())
            ++held;
    return held;
}

// A shown box's plain text, wrapped in its text rectangle, ends above its button row.
// A shown box with a button keeps its whole text above the button row, a plain text or a formatted one.
void ExpectTextAboveButtons(const Messagebox* box, int step)
{
    if (box == nullptr || !GetGameDisplay()->IsWindowRegistered(box) || box->GetButtonCount() == 0)
        return;
    int height = 0;
    if (FormattedText* const block = box->GetTextBlock()) {
        // A width of -1 lays the text out afresh, and again at its next drawing.
        const RasterRect rect = box->GetTextRect();
        block->m_Width = -1;
        height = GUI_System::DrawFormattedText(block, RasterRect{rect.left, rect.top, rect.right, rect.top + 1000},
                                               MESSAGEBOX_FONT, 0, 0xffffffu, -1, 0, true);
        block->m_Width = -1;
        EXPECT_GT(height, 0) << "step " << step << ": the box's text takes no room, text rect " << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
    } else if (!box->GetText().empty()) {
        RasterRect measured{};
        GetRaster()->DrawTextNow(box->GetText(), box->GetTextRect(), &measured, 0, MESSAGEBOX_FONT);
        height = measured.Height();
    }
    EXPECT_LE(box->GetTextRect().top + height, box->GetButton(0)->GetTop()) << "step " << step;
}

// Runs the physical intro to its end with the learner's mouse; the steps seen. A step that waits longer than a
// person would is reported, and so is a box that tells the learner to click a button it does not show.
std::set<int> PlayPhysicalIntro(int mode, test::IntroLearner& learner)
{
    test::NamedButtonWatch buttons;
    std::set<int> seen;
    std::set<int> pressed;
    std::set<int> pointed;
    float cpuDeckLeft = -1000.0f;
    int lastStep = -1;
    int sameStep = 0;
    for (int i = 0; i < 6000; ++i) {
        auto* const intro = dynamic_cast<Intro_Physical*>(s_pCurrentIntro);
        if (intro == nullptr)
            break;
        const int step = intro->m_Step;
        // The CPU's deck stays off the screen while the learner's deck is dealt and gathered.
        if (step >= 1 && step <= 3 && intro->m_pCpuLibraryCard != nullptr)
            cpuDeckLeft = std::max(cpuDeckLeft, intro->m_pCpuLibraryCard->m_Position.x);
        sameStep = step == lastStep ? sameStep + 1 : 0;
        lastStep = step;
        if (sameStep > 1500) {
            int inLibrary = 0;
            for (const CardActor* const card : GetCardActors())
                inLibrary += card->GetOwner() == 0 && card->m_DeckCardMarker != 0 ? 1 : 0;
            ADD_FAILURE() << "the intro waits at step " << step << " (redraw " << intro->m_RedrawState << ", "
                          << inLibrary << " opening cards in the library, " << HumanHand() << " in the hand)";
            break;
        }
        // Saving takes frames, after which the intro may have ended: it is looked up again.
        if (!learner.Busy() && seen.insert(step).second) {
            ExpectTextAboveButtons(intro->m_pBox, step);

            SaveFrame("intro" + std::to_string(mode) + "-step" + std::to_string(step));
            continue;
        }
        // The hand explanation while a link is pointed at: the cards of its type are highlighted.
        if (step == 40 && intro->m_HoveredLink >= 0 && pointed.insert(intro->m_HoveredLink).second) {
            // The hand's cards of the link's type rise above the others.
            const int type = GetHighlightedCardType();
            float raised = 10000.0f;
            float others = 10000.0f;
            for (const CardActor* const card : GetCardActors()) {
                if (card->GetOwner() != 0 || !card->IsHeld() || card->IsInLibrary())
                    continue;
                float& row = card->GetCardType() == type ? raised : others;
                row = std::min(row, card->m_TargetPoint.y);
            }
            EXPECT_LT(raised, others) << "link " << intro->m_HoveredLink;
            SaveFrame("intro" + std::to_string(mode) + "-link" + std::to_string(intro->m_HoveredLink));
            continue;
        }
        // The opponent's hand each time it presses on what the text names.
        if (intro->m_Pointer.phase % 4 == 2 && pressed.insert(intro->m_Pointer.phase).second) {
            SaveFrame("intro" + std::to_string(mode) + "-pointer" + std::to_string(intro->m_Pointer.phase));
            continue;
        }
        learner.Step();
        Frames(1);
        buttons.Look();
    }
    for (const std::string& fault : buttons.Faults())
        ADD_FAILURE() << "intro " << mode << ": " << fault;
    EXPECT_GT(buttons.TextsChecked(), 5u);
    // Wholly off: left of the screen by more than a card's width.
    EXPECT_LT(cpuDeckLeft, -70.0f);
    return seen;
}

TEST_F(IntroLoopTest, TheBasicIntroLeadsIntoTheFirstTurnWithSevenCardsEach)
{
    RunInside([] {
        ASSERT_NO_FATAL_FAILURE(BeginFromColourChoice(11));
        Frames(3);
        ASSERT_NE(dynamic_cast<Intro_Physical*>(s_pCurrentIntro), nullptr);
        test::IntroLearner learner;
        const std::set<int> seen = PlayPhysicalIntro(1, learner);
        EXPECT_EQ(s_pCurrentIntro, nullptr);
        // Clicks pass some steps within the frames they take; the basic path shows its own boxes.
        EXPECT_TRUE(seen.contains(15) && seen.contains(23) && seen.contains(34));
        // The library card and the life token each took one drag, the opening hand one click a card.
        EXPECT_EQ(learner.Gestures().count(18), 1u);
        EXPECT_EQ(learner.Gestures().count(21), 1u);
        EXPECT_EQ(learner.Gestures().count(35), 7u);
        EXPECT_EQ(learner.Gestures().count(40), 4u);
        EXPECT_FALSE(seen.contains(43));
        EXPECT_TRUE(IsIntroFinished());
        for (const int gate : {7, 8, 9, 11, 12, 13, 14, 15, 16, 17})
            EXPECT_TRUE(IntroGate(gate)) << gate;
        EXPECT_EQ(FindActorByName(u"intro"), nullptr);
        EXPECT_EQ(HumanHand(), 7);
        EXPECT_EQ(CountCpuHand(), 7);
        // The deck is of the colour clicked first.
        EXPECT_EQ(GetDeckColour(PLAYER_HUMAN), COLOUR_GREEN);
        Frames(100);
        SaveFrame("intro1-first-turn");
        EXPECT_EQ(HumanHand() + CountCpuHand() >= 14, true);
    });
}

// The install's string table without one entry, as a table of another version may be.
void DropStringEntry(const std::string& folder, std::u16string_view key)
{
    const std::string path = folder + "/data_en/res_str_phys_u.txt";
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(plat::ReadFileBytes(plat::FromUtf8(path), bytes));
    std::u16string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    const std::size_t at = text.find(u"\r\n" + std::u16string(key) + u"\r\n");
    ASSERT_NE(at, std::u16string::npos);
    const std::size_t end = text.find(u"\r\nzzzz", at + 2);
    ASSERT_NE(end, std::u16string::npos);
    text.erase(at, end + 6 - at);
    std::string out;
    for (const char16_t unit : text) {
        out.push_back(static_cast<char>(unit & 0xFF));
        out.push_back(static_cast<char>(unit >> 8));
    }
    std::FILE* const file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(out.data(), 1, out.size(), file);
    std::fclose(file);
}

// A string table without the text of the intro's second box (the opponent's deck): the table is named once as it
// loads, and the box stands with its OK and no words, never the first box's words; the intro goes on to its end.
TEST_F(IntroLoopTest, ABoxWhoseTextTheTableLacksShowsNoWordsOfTheBoxBefore)
{
    ASSERT_NO_FATAL_FAILURE(DropStringEntry(m_Game.Path(), u"INTRO_ShowCPUDeck"));
    const test::ScopedLog log;
    RunInside([] {
        ASSERT_NO_FATAL_FAILURE(BeginFromColourChoice(11));
        test::IntroLearner learner;
        const auto intro = [] { return dynamic_cast<Intro_Physical*>(s_pCurrentIntro); };
        for (int i = 0; i < 3000 && intro() != nullptr && intro()->m_Step < 6; ++i) {
            learner.Step();
            Frames(1);
        }
        ASSERT_NE(intro(), nullptr);
        ASSERT_EQ(intro()->m_Step, 6);
        // The learner reads for a second before it answers.
        Frames(50);
        const Messagebox* const box = intro()->m_pBox;
        ASSERT_TRUE(box != nullptr && GetGameDisplay()->IsWindowRegistered(box));
        ASSERT_EQ(box->GetButtonCount(), 1);
        EXPECT_EQ(plat::ToUtf8(test::BoxWords(*box)), "");
        // The frame drawn whole: no white letters above the OK.
        SaveFrame("intro1-untold-cpu-deck");
        const RasterRect text = box->GetTextRect();
        const RasterRect words{text.left, text.top, text.right, box->GetButton(0)->GetTop()};
        EXPECT_EQ(WhitePixels(plat::headless::LastFrame(), words), 0) << "the box shows words";
        PlayPhysicalIntro(1, learner);
        EXPECT_EQ(s_pCurrentIntro, nullptr);
        EXPECT_TRUE(IsIntroFinished());
    });
    EXPECT_EQ(log.Count("data_en\\res_str_phys_u.txt: this string table holds no text INTRO_ShowCPUDeck, "), 1)
        << log.Text();
}

// The learner's deck lies dealt in a grid while its first box waits; the window is made smaller: the cards move to
// the grid of the new client, inside it and clear of the hand's band with the Quit button, and the intro goes on
// into the first turn.
TEST_F(IntroLoopTest, TheDealtDeckMovesInsideAClientMadeSmaller)
{
    plat::headless::SetScreenMetrics({1024, 768, 1024, 768});
    RunInside([] {
        ASSERT_NO_FATAL_FAILURE(BeginFromColourChoice(11));
        auto* intro = dynamic_cast<Intro_Physical*>(s_pCurrentIntro);
        ASSERT_NE(intro, nullptr);
        for (int i = 0; i < 600 && intro->m_Step != 3; ++i)
            Frames(1);
        ASSERT_EQ(intro->m_Step, 3) << "the deck was never dealt";
        const GameDisplay& display = *GetGameDisplay();
        // Outside the client it will shrink to, or over its hand band.
        const auto cardsAstray = [&] {
            RasterRect band;
            display.GetHandAreaRect(band);
            int astray = 0;
            for (const CardActor* const card : intro->m_IntroCards) {
                int width = 0;
                int height = 0;
                display.GetCardDrawSize(card, width, height, false);
                const int right = static_cast<int>(card->m_Position.x) + width;
                const int bottom = static_cast<int>(card->m_Position.y) + height;
                astray += right > s_ClientWidth || bottom > band.top ? 1 : 0;
            }
            return astray;
        };
        plat::Event size;
        size.type = plat::EventType::Size;
        size.width = 800;
        size.height = 600;
        size.sizeType = SIZE_RESTORED;
        plat::headless::QueueEvent(size);
        Frames(30);
        ASSERT_EQ(s_ClientWidth, 800);
        ASSERT_EQ(intro->m_Step, 3);
        EXPECT_EQ(cardsAstray(), 0) << "cards of the dealt deck lie outside the smaller client or over its hand";
        SaveFrame("intro1-deck-after-resize");
        test::IntroLearner learner;
        PlayPhysicalIntro(1, learner);
        EXPECT_TRUE(IsIntroFinished());
        EXPECT_EQ(HumanHand(), 7);
    });
}

// Skipped from its start (the console's skipintro), the intro deals the CPU's opening hand at once; the drawing hand
// deals no second one after it.
TEST_F(IntroLoopTest, ASkippedIntroDealsTheCpusOpeningHandOnce)
{
    RunInside([] {
        ASSERT_NO_FATAL_FAILURE(BeginGame(1));
        Frames(3);
        ASSERT_NE(dynamic_cast<Intro_Physical*>(s_pCurrentIntro), nullptr);
        s_bSkipIntro = true;
        for (int i = 0; i < 600 && s_pCurrentIntro != nullptr; ++i)
            Frames(1);
        s_bSkipIntro = false;
        ASSERT_EQ(s_pCurrentIntro, nullptr);
        EXPECT_EQ(CountCpuHand(), 7);
        // The CPU begins without a draw; its drawing hand stays idle.
        Frames(200);
        EXPECT_LE(CountCpuHand(), 7);
        EXPECT_LE(GetPlayerState(PLAYER_CPU)->m_NextDrawIndex, 8);
    });
}

TEST_F(IntroLoopTest, TheAdvancedIntroEndsWithTheMulliganKept)
{
    RunInside([] {
        SetVoiceMuted(true);
        ASSERT_NO_FATAL_FAILURE(BeginGame(2));
        Frames(3);
        ASSERT_NE(dynamic_cast<Intro_Physical*>(s_pCurrentIntro), nullptr);
        test::IntroLearner learner;
        const std::set<int> seen = PlayPhysicalIntro(2, learner);
        EXPECT_EQ(s_pCurrentIntro, nullptr);
        EXPECT_TRUE(seen.contains(56) || seen.contains(62));
        EXPECT_FALSE(seen.contains(1) || seen.contains(23) || seen.contains(39));
        EXPECT_EQ(HumanHand(), 7);
        EXPECT_GE(CountCpuHand(), 4);
        EXPECT_TRUE(IsIntroFinished());
        SetVoiceMuted(false);
    });
}

// The advanced intro, silent, at the seed with which the CPU begins and takes two mulligans; null when it did not
// start.
Intro_Physical* BeginMulliganIntro()
{
    SetVoiceMuted(true);
    BeginGame(2, 23);
    Frames(3);
    return dynamic_cast<Intro_Physical*>(s_pCurrentIntro);
}

// The learner gives its hand back once by dragging it onto the library, clicks the pile and draws six; the CPU,
// which begins and takes two mulligans with this seed, is dealt its smaller hands by the drawing hand.
TEST_F(IntroLoopTest, BothSidesTakeAMulliganInTheAdvancedIntro)
{
    RunInside([] {
        auto* const intro = BeginMulliganIntro();
        ASSERT_NE(intro, nullptr);
        test::IntroLearner learner(1);
        std::set<int> seen;
        int cpuHand = 7;
        int backsSeen = 0;
        for (int i = 0; i < 8000 && s_pCurrentIntro == intro; ++i) {
            if (seen.insert(intro->m_Step).second && !learner.Busy() &&
                (intro->m_Step == 46 || intro->m_Step == 49 || intro->m_Step == 57 || intro->m_Step == 65 || intro->m_Step == 59))
                SaveFrame("intro2m-step" + std::to_string(intro->m_Step));
            // The opponent's mulligan box gets its OK once its hand is dealt again, under its words.
            if (intro->m_Step == 49 || intro->m_Step == 54)
                ExpectTextAboveButtons(intro->m_pBox, intro->m_Step);
            if (intro->m_CpuMulliganState == 6)
                backsSeen = std::max(backsSeen, GetCardBacksInFlight());
            cpuHand = intro->m_CpuHandSize;
            learner.Step();
            Frames(1);
        }
        ASSERT_EQ(s_pCurrentIntro, nullptr);
        // The CPU began and put two hands back (46-54) before the learner's choice.
        EXPECT_TRUE(seen.contains(46) && seen.contains(52) && seen.contains(50));
        // With the sound off step 47 waits for no clip: the CPU's mulligan follows in the same frame.
        EXPECT_TRUE(seen.contains(48));
        EXPECT_TRUE(seen.contains(57) && seen.contains(58) && seen.contains(59));
        // One drag gave the hand back, one click shuffled, six clicks drew the new hand.
        EXPECT_EQ(learner.Gestures().count(58), 8u);
        EXPECT_EQ(HumanHand(), 6);
        // Its rule stops it at four cards, three mulligans at most.
        EXPECT_LT(cpuHand, 7);
        EXPECT_GE(cpuHand, 4);
        EXPECT_EQ(CountCpuHand(), cpuHand);
        EXPECT_GT(backsSeen, 0);
        SetVoiceMuted(false);
    });
}

// A learner who takes every mulligan comes to a hand of one card; the last mulligan's box says that the new hand has
// no cards and what to do, the learner does it, and the game starts with an empty hand and goes on to its second
// turn of drawing.
TEST_F(IntroLoopTest, TheLastMulligansBoxSaysTheHandIsEmptyAndTheGameGoesOn)
{
    RunInside([] {
        auto* const intro = BeginMulliganIntro();
        ASSERT_NE(intro, nullptr);
        test::IntroLearner learner(7);
        bool finalShown = false;
        for (int i = 0; i < 20000 && s_pCurrentIntro == intro; ++i) {
            if (intro->m_Step == 58 && !finalShown && intro->m_pBox != nullptr &&
                intro->m_pBox->GetTextBlock() == GetFormattedText(u"FMT_INTRO_MULLIGAN_PLAYER_YES_FINAL")) {
                finalShown = true;
                SaveFrame("intro2m-last-mulligan");
            }
            learner.Step();
            Frames(1);
        }
        ASSERT_EQ(s_pCurrentIntro, nullptr);
        EXPECT_TRUE(finalShown) << "the last mulligan's box never came";
        EXPECT_EQ(HumanHand(), 0);
        test::ScriptedLearner player;
        int drawn = 0;
        for (int i = 0; i < 30000 && s_HumanTurnCount < 3; ++i) {
            player.Step();
            Frames(1);
            drawn = std::max(drawn, HumanHand());
        }
        EXPECT_GE(s_HumanTurnCount, 3) << "the game stands still after the last mulligan";
        EXPECT_GT(drawn, 0) << "the learner never drew";
        SetVoiceMuted(false);
    });
}

TEST_F(IntroLoopTest, TheTourIsClickedThroughIntoTheCoinTossAndTheFirstAdvice)
{
    RunInside([] {
        ASSERT_NO_FATAL_FAILURE(BeginGame(3));
        Frames(3);
        std::set<int> seen;
        bool tossSeen = false;
        int turnRows = 0;
        test::IntroLearner learner;
        test::NamedButtonWatch buttons;
        for (int i = 0; i < 600 && !tossSeen; ++i) {
            tossSeen = FindActorByName(u"cointoss") != nullptr;
            const auto* const intro = dynamic_cast<const Intro_Online*>(s_pCurrentIntro);
            if (intro != nullptr && !learner.Busy() && seen.insert(intro->GetStep()).second && intro->GetStep() % 2 == 0)
                SaveFrame("intro3-step" + std::to_string(intro->GetStep()));
            if (intro != nullptr && intro->GetStep() == 18 && turnRows == 0) {
                // The turn sequence is highlighted where the side panel lists the steps.
                const GameDisplay& display = *GetGameDisplay();
                const RasterRect& area = intro->GetHighlight();
                for (int k = 0; k < TURN_SEQUENCE_RECTS; ++k) {
                    const RasterRect& icon = display.m_PhaseRects[static_cast<std::size_t>(k)];
                    const RasterRect& row = intro->GetTurnRect(k);
                    if (icon.left == -1)
                        continue;
                    ++turnRows;
                    EXPECT_TRUE(row.left == icon.left && row.top == icon.top && row.bottom == icon.bottom) << k;
                    EXPECT_TRUE(icon.left >= area.left && icon.right <= area.right && icon.top >= area.top &&
                                icon.bottom <= area.bottom)
                        << k;
                }
            }
            learner.Step();
            Frames(1);
            buttons.Look();
        }
        for (const std::string& fault : buttons.Faults())
            ADD_FAILURE() << "tour: " << fault;
        EXPECT_GT(buttons.TextsChecked(), 8u);
        for (int step = 2; step <= 20; step += 2)
            EXPECT_TRUE(seen.contains(step)) << step;
        EXPECT_GE(turnRows, 7);
        EXPECT_TRUE(tossSeen);
        EXPECT_EQ(s_pCurrentIntro, nullptr);
        for (const int gate : {20, 21, 22, 23, 24, 25, 26})
            EXPECT_TRUE(IntroGate(gate)) << gate;
        Frames(10);
        SaveFrame("intro3-coin-toss");
        // The online learner answers the toss and the real-game note; the advisor's first advice follows.
        test::OnlineBot bot;
        for (int i = 0; i < 1500 && GetOnlineAdviceBox() == nullptr; ++i) {
            bot.Step();
            Frames(1);
        }
        ASSERT_NE(GetOnlineAdviceBox(), nullptr);
        EXPECT_GE(bot.Answered(test::Prompt::Toss), 1);
        EXPECT_EQ(FindActorByName(u"cointoss"), nullptr);
        SaveFrame("intro3-first-advice");
    });
}

// The tour's life-total step points at the learner's portrait: its blinking frame stands around the portrait in
// front of it, the life number is on it, and the click the step waits for, inside the frame, moves the tour on.
TEST_F(IntroLoopTest, TheLifeTotalStepFramesThePortraitWithItsNumber)
{
    RunInside([] {
        ASSERT_NO_FATAL_FAILURE(BeginGame(3));
        Frames(3);
        const auto tour = [] { return dynamic_cast<const Intro_Online*>(s_pCurrentIntro); };
        test::IntroLearner learner;
        for (int i = 0; i < 600 && tour() != nullptr && tour()->GetStep() < 10; ++i) {
            learner.Step();
            Frames(1);
        }
        ASSERT_NE(tour(), nullptr);
        ASSERT_EQ(tour()->GetStep(), 10);
        Frames(5);
        const GameDisplay& display = *GetGameDisplay();
        const RasterRect portrait = display.GetZoneRectByIndex(3);
        const RasterRect highlight = tour()->GetHighlight();
        ASSERT_GT(portrait.Width(), 20);
        EXPECT_TRUE(highlight.left == portrait.left && highlight.top == portrait.top &&
                    highlight.right == portrait.right && highlight.bottom == portrait.bottom);
        AdvanceIntoTheBlinksLitStep();
        SaveFrame("intro3-life-total-lit");
        const plat::headless::Frame lit = plat::headless::LastFrame();
        for (int side = 0; side < 4; ++side) {
            const int length = side < 2 ? portrait.Width() : portrait.Height();
            EXPECT_GE(GreenAlongSide(lit, portrait, side), length * 9 / 10) << "side " << side;
        }
        // The number stands on the portrait while the tour explains it.
        EXPECT_GT(WhitePixels(lit, display.m_LifeRects[0]), 10);
        // A click on the portrait, inside the frame, is the one the step waits for.
        int x = (portrait.left + portrait.right) / 2;
        int y = (portrait.top + portrait.bottom) / 2;
        ASSERT_EQ(GetGUIManager()->GetWindowAt(x, y), nullptr);
        ClickAt(x, y);
        Frames(2);
        ASSERT_NE(tour(), nullptr);
        EXPECT_GT(tour()->GetStep(), 10);
        // The opponent's number shows with its statistics, the tour's last region.
        for (int i = 0; i < 600 && tour() != nullptr && tour()->GetStep() < 20; ++i) {
            learner.Step();
            Frames(1);
        }
        ASSERT_NE(tour(), nullptr);
        ASSERT_EQ(tour()->GetStep(), 20);
        SaveFrame("intro3-cpu-stats");
        EXPECT_GT(WhitePixels(plat::headless::LastFrame(), display.m_LifeRects[1]), 10);
    });
}

// The tour's first four regions are parts of the learner's status panel: each step frames the part its text names
// on the panel image the data set draws (library, hand and graveyard in its left column, the mana pool its right).
TEST_F(IntroLoopTest, ThePanelStepsFrameThePartsTheirTextsName)
{
    struct Part {
        int step;
        const char* name;
        // In the panel image's pixels.
        RasterRect part;
    };
    const Part parts[] = {
        {2, "library", {2, 2, 48, 48}},
        {4, "hand", {2, 48, 48, 96}},
        {6, "graveyard", {2, 96, 48, 156}},
        {8, "mana pool", {50, 2, 98, 156}},
    };
    RunInside([&parts] {
        ASSERT_NO_FATAL_FAILURE(BeginGame(3));
        Frames(3);
        const auto tour = [] { return dynamic_cast<const Intro_Online*>(s_pCurrentIntro); };
        test::IntroLearner learner;
        const GameDisplay& display = *GetGameDisplay();
        for (const Part& p : parts) {
            SCOPED_TRACE(p.name);
            for (int i = 0; i < 600 && tour() != nullptr && tour()->GetStep() < p.step; ++i) {
                learner.Step();
                Frames(1);
            }
            ASSERT_NE(tour(), nullptr);
            ASSERT_EQ(tour()->GetStep(), p.step);
            const RasterRect zone = display.GetZoneRectByIndex(7);
            const int w = display.GetZoneImageWidth(7);
            const int h = display.GetZoneImageHeight(7);
            ASSERT_GT(w, 0);
            ASSERT_GT(h, 0);
            const RasterRect want{zone.left + p.part.left * zone.Width() / w, zone.top + p.part.top * zone.Height() / h,
                                  zone.left + p.part.right * zone.Width() / w,
                                  zone.top + p.part.bottom * zone.Height() / h};
            const RasterRect got = tour()->GetHighlight();
            EXPECT_LE(std::abs(got.left - want.left), 2) << got.left << " for " << want.left;
            EXPECT_LE(std::abs(got.right - want.right), 2) << got.right << " for " << want.right;
            EXPECT_LE(std::abs(got.top - want.top), 2) << got.top << " for " << want.top;
            EXPECT_LE(std::abs(got.bottom - want.bottom), 2) << got.bottom << " for " << want.bottom;
            if (p.step == 8) {
                AdvanceIntoTheBlinksLitStep();
                SaveFrame("intro3-mana-pool-lit");
            }
        }
    });
}

// The log and the message field are named where they are framed: the log at the table's foot, the message field
// in the side panel where the game's prompts come, shown there with a sample prompt rather than a lifted bare tile.
TEST_F(IntroLoopTest, TheLogAndMessageFieldStepsNameWhatTheyFrame)
{
    struct Step {
        int step;
        int zone;
        const char16_t* words;
    };
    const Step steps[] = {{12, 8, u"game log"}, {16, 15, u"message field"}, {18, 15, u"turn"}};
    RunInside([&steps] {
        ASSERT_NO_FATAL_FAILURE(BeginGame(3));
        Frames(3);
        const auto tour = [] { return dynamic_cast<const Intro_Online*>(s_pCurrentIntro); };
        test::IntroLearner learner;
        const GameDisplay& display = *GetGameDisplay();
        for (const Step& s : steps) {
            SCOPED_TRACE(s.step);
            for (int i = 0; i < 600 && tour() != nullptr && tour()->GetStep() < s.step; ++i) {
                learner.Step();
                Frames(1);
            }
            ASSERT_NE(tour(), nullptr);
            ASSERT_EQ(tour()->GetStep(), s.step);
            Frames(2);
            SaveFrame("intro3-named-step" + std::to_string(s.step));
            const RasterRect zone = display.GetZoneRectByIndex(s.zone);
            const RasterRect got = tour()->GetHighlight();
            EXPECT_TRUE(got.left <= zone.left && got.top <= zone.top && got.right >= zone.right &&
                        got.bottom >= zone.bottom)
                << "zone " << s.zone << " is not framed";
            EXPECT_NE(tour()->GetBox()->GetText().find(s.words), std::u16string::npos)
                << "the box does not name what is framed";
            if (s.zone == 15) {
                for (int k = 0; k < 3; ++k) {
                    EXPECT_TRUE(tour()->GetSprite(k) == nullptr || !tour()->GetSprite(k)->IsListed())
                        << "a bare tile is lifted beside the field";
                }
            }
        }
    });
}

// Pixels of a rectangle that are near black, and those whose blue stands well above their red (the hand row's
// tile, not the log row's grey).
int DarkPixels(const plat::headless::Frame& frame, const RasterRect& rect)
{
    int dark = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            dark += (PixelAt(frame, x, y) & 0xE79C) == 0 ? 1 : 0;
    return dark;
}

int BluishPixels(const plat::headless::Frame& frame, const RasterRect& rect)
{
    int bluish = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            const std::uint16_t p = PixelAt(frame, x, y);
            bluish += (p & 31) * 255 / 31 - (p >> 11 & 31) * 255 / 31 > 40 ? 1 : 0;
        }
    }
    return bluish;
}

// The game log's step and the opponent's statistics frame the table's own regions, drawn there while the tour
// points at them: the log's grey row with its scroll buttons (no lifted bare tile beside it), the opponent's status
// panel with its library number; clicked through, the game goes on to the coin toss and its first advice.
TEST_F(IntroLoopTest, TheLogAndOpponentStepsFrameTheirRegionsDrawn)
{
    RunInside([] {
        ASSERT_NO_FATAL_FAILURE(BeginGame(3));
        Frames(3);
        const auto tour = [] { return dynamic_cast<const Intro_Online*>(s_pCurrentIntro); };
        test::IntroLearner learner;
        const GameDisplay& display = *GetGameDisplay();
        const auto reach = [&](int step) {
            for (int i = 0; i < 600 && tour() != nullptr && tour()->GetStep() < step; ++i) {
                learner.Step();
                Frames(1);
            }
            ASSERT_NE(tour(), nullptr);
            ASSERT_EQ(tour()->GetStep(), step);
            Frames(2);
        };

        ASSERT_NO_FATAL_FAILURE(reach(12));
        SaveFrame("intro3-log-step");
        const plat::headless::Frame logFrame = plat::headless::LastFrame();
        const RasterRect log = GameLog::GetLogRect();
        const RasterRect bar = GameLog::GetRects();
        const RasterRect framed = tour()->GetHighlight();
        EXPECT_TRUE(framed.left <= log.left && framed.top <= log.top && framed.right >= bar.right &&
                    framed.bottom >= log.bottom)
            << "the log and its scroll buttons are not framed";
        const RasterRect inner{log.left + 4, log.top + 4, log.right - 4, log.bottom - 4};
        EXPECT_LT(BluishPixels(logFrame, inner), inner.Width() * inner.Height() / 10)
            << "the hand row's tile stands where the log's row belongs";
        // The buttons' white arrows.
        EXPECT_GT(test::WhitePixels(logFrame, bar), 4) << "the log's scroll buttons are not drawn";
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(tour()->GetSprite(k) == nullptr || !tour()->GetSprite(k)->IsListed())
                << "a bare tile is lifted beside the log";

        ASSERT_NO_FATAL_FAILURE(reach(20));
        SaveFrame("intro3-cpu-stats-step");
        const plat::headless::Frame statsFrame = plat::headless::LastFrame();
        const RasterRect status = display.GetZoneRectByIndex(6);
        const RasterRect statsFramed = tour()->GetHighlight();
        EXPECT_TRUE(statsFramed.left <= status.left && statsFramed.top <= status.top &&
                    statsFramed.right >= status.right && statsFramed.bottom >= status.bottom);
        EXPECT_LT(DarkPixels(statsFrame, status), status.Width() * status.Height() / 4)
            << "the opponent's status panel is an empty black area";
        RasterRect library;
        display.GetOpponentLibraryRect(library, false);
        EXPECT_GT(test::WhitePixels(statsFrame, library), 10) << "the opponent's library number is not shown";

        // Clicked on, the tour ends and the game goes on: the toss is answered and the first advice comes.
        for (int i = 0; i < 600 && s_pCurrentIntro != nullptr; ++i) {
            learner.Step();
            Frames(1);
        }
        ASSERT_EQ(s_pCurrentIntro, nullptr);
        test::OnlineBot bot;
        for (int i = 0; i < 1500 && GetOnlineAdviceBox() == nullptr; ++i) {
            bot.Step();
            Frames(1);
        }
        EXPECT_NE(GetOnlineAdviceBox(), nullptr);
        EXPECT_TRUE(s_GameBegun);
    });
}

// The number the last frame wrote on a player's library pile, -1 when it wrote none there.
int LibraryNumberShown(int player)
{
    RasterRect pile;
    if (player == PLAYER_HUMAN)
        GetGameDisplay()->GetPlayerLibraryRect(pile, false);
    else
        GetGameDisplay()->GetOpponentLibraryRect(pile, false);
    // The physical table writes it 2 pixels in from the pile's corner.
    const int inset = IsOnlineLesson() ? 0 : 2;
    const std::u16string_view texts = GetRaster()->GetQueuedText();
    for (const DrawPrimitive& p : GetRaster()->GetFramePrimitives()) {
        if ((p.flags & PRIM_TEXT) == 0 || static_cast<int>(p.x0) != pile.left + inset ||
            static_cast<int>(p.y0) != pile.top + inset)
            continue;
        const std::u16string_view text =
            texts.substr(static_cast<std::size_t>(p.item), static_cast<std::size_t>(p.textLength));
        int value = 0;
        for (const char16_t c : text) {
            if (c < u'0' || c > u'9')
                return -2;
            value = value * 10 + (c - u'0');
        }
        return value;
    }
    return -1;
}

// A player's cards out of the library: the card actors held, on the table, in the graveyard or on their way; for
// the CPU also the card backs the drawing hand or the mulligan carries.
int CardsOutOfLibrary(int player, const Intro_Physical* intro)
{
    int out = 0;
    for (const CardActor* const card : GetCardActors()) {
        // The card the learner draws by hand lies in the pile until it is picked up.
        const bool pickedUp = card == GetTableFlow().cardDrawnByHand && card->IsDragging();
        if (card->GetOwner() != player || (!pickedUp && (card->m_DeckCardMarker != 0 || card->IsInLibrary())))
            continue;
        // The intro's stand-ins for the decks are not cards of the game.
        if (intro != nullptr && (card == intro->m_pCpuLibraryCard || card == intro->m_pHumanLibraryCard))
            continue;
        ++out;
    }
    if (player == PLAYER_CPU) {
        out += GetCardBacksInFlight();
        if (intro != nullptr)
            out += static_cast<int>(intro->m_FlyingBacks.size());
    }
    return out;
}

// Both library numbers tell the cards in their piles at every frame: through the advanced intro with both
// sides' mulligans and the learner's draws one by one, and into the game's first turns.
TEST_F(IntroLoopTest, TheLibraryNumbersCountTheCardsInThePiles)
{
    RunInside([] {
        auto* const intro = BeginMulliganIntro();
        ASSERT_NE(intro, nullptr);
        test::IntroLearner learner(1);
        std::set<int> humanShown;
        // Only the first faults are told: one wrong number stays wrong for many frames.
        int faults = 0;
        const auto check = [&](const char* where, const Intro_Physical* running) {
            for (const int player : {PLAYER_HUMAN, PLAYER_CPU}) {
                const int shown = LibraryNumberShown(player);
                if (shown == -1)
                    continue;
                if (player == PLAYER_HUMAN)
                    humanShown.insert(shown);
                const int want = 40 - CardsOutOfLibrary(player, running);
                if (shown != want && ++faults <= 12)
                    ADD_FAILURE() << where
                                  << (running != nullptr ? " step " + std::to_string(running->m_Step) : std::string())
                                  << ": " << (player == PLAYER_HUMAN ? "learner" : "CPU") << " shows " << shown
                                  << " with " << want << " cards in the pile";
            }
        };
        for (int i = 0; i < 8000 && s_pCurrentIntro == intro; ++i) {
            learner.Step();
            Frames(1);
            check("intro", dynamic_cast<const Intro_Physical*>(s_pCurrentIntro));
        }
        ASSERT_EQ(s_pCurrentIntro, nullptr);
        // The pile showed whole, and each card of the redrawn hand left it on its own.
        for (const int n : {40, 39, 38, 37, 36, 35, 34})
            EXPECT_TRUE(humanShown.contains(n)) << n;
        test::ScriptedLearner player;
        for (int i = 0; i < 4000; ++i) {
            player.Step();
            Frames(1);
            check("game", nullptr);
        }
        EXPECT_GE(player.Draws(), 1);
        SetVoiceMuted(false);
    });
}

// The intro as the window's loop runs it: a frame in which nothing would change is slept through, the clock going
// on, and the learner acts when a person would, its events waking the loop. The steps at which the loop slept until
// input are returned; an intro that waits for something only a ticked frame would bring fails.
struct SleptIntro {
    std::set<int> slept;
    std::set<int> sleptUntilInput;
    int skipped = 0;
};

SleptIntro PlayIntroAsTheWindowSleeps(test::IntroLearner& learner, const std::function<int()>& step)
{
    constexpr std::uint32_t FRAME_MS = 20;
    SleptIntro run;
    int asleep = 0;
    for (int i = 0; i < 20000 && s_pCurrentIntro != nullptr; ++i) {
        learner.Step();
        const int ahead = plat::headless::PendingEvents() == 0 ? StillFramesAhead(FRAME_MS) : 0;
        if (ahead == 0) {
            asleep = 0;
            Frames(1);
            continue;
        }
        run.slept.insert(step());
        if (ahead < 0)
            run.sleptUntilInput.insert(step());
        ++run.skipped;
        plat::headless::AdvanceTime(FRAME_MS);
        SkipStillFrames(1, FRAME_MS);
        if (++asleep > 1000) {
            ADD_FAILURE() << "the loop sleeps at step " << step() << " and the learner has nothing to do";
            break;
        }
    }
    return run;
}

// The CPU's deck, the parts of the turn, the close-up window and the pointer boxes wait for the learner's OK
// with nothing moving: the window sleeps there, until input or a timer of the table. The intro goes on as when ticked.
TEST_F(IntroLoopTest, TheLoopSleepsWhileTheBasicIntrosBoxesWaitForTheLearner)
{
    RunInside([] {
        SetVoiceMuted(true);
        ASSERT_NO_FATAL_FAILURE(BeginFromColourChoice(11));
        Frames(3);
        ASSERT_NE(dynamic_cast<Intro_Physical*>(s_pCurrentIntro), nullptr);
        test::IntroLearner learner;
        const SleptIntro run = PlayIntroAsTheWindowSleeps(learner, [] {
            const auto* const intro = dynamic_cast<const Intro_Physical*>(s_pCurrentIntro);
            return intro != nullptr ? intro->m_Step : -1;
        });
        EXPECT_EQ(s_pCurrentIntro, nullptr);
        std::string slept;
        for (const int step : run.slept)
            slept += " " + std::to_string(step);
        for (const int step : {7, 24, 26, 38})
            EXPECT_TRUE(run.slept.contains(step)) << "the loop never slept at step " << step << "; it slept at" << slept;
        EXPECT_EQ(learner.Gestures().count(18), 1u);
        EXPECT_EQ(learner.Gestures().count(21), 1u);
        EXPECT_EQ(learner.Gestures().count(35), 7u);
        EXPECT_EQ(HumanHand(), 7);
        EXPECT_EQ(CountCpuHand(), 7);
        SetVoiceMuted(false);
    });
}

// The advanced intro's mulligans (the learner's redraw, the CPU's hands put back by the pointing hand) wait on card
// backs in flight and on the hand's press: as the window sleeps they still run to the end.
TEST_F(IntroLoopTest, TheAdvancedIntrosMulligansEndAsTheWindowSleeps)
{
    RunInside([] {
        SetVoiceMuted(true);
        ASSERT_NO_FATAL_FAILURE(BeginGame(2, 23));
        Frames(3);
        ASSERT_NE(dynamic_cast<Intro_Physical*>(s_pCurrentIntro), nullptr);
        test::IntroLearner learner(1);
        const SleptIntro run = PlayIntroAsTheWindowSleeps(learner, [] {
            const auto* const intro = dynamic_cast<const Intro_Physical*>(s_pCurrentIntro);
            return intro != nullptr ? intro->m_Step : -1;
        });
        EXPECT_EQ(s_pCurrentIntro, nullptr);
        EXPECT_GT(run.skipped, 0);
        EXPECT_EQ(HumanHand(), 6);
        EXPECT_LT(CountCpuHand(), 7);
        SetVoiceMuted(false);
    });
}

// The tour as the window's loop runs it, the learner clicking on as soon as each region is framed: the blink never
// lets the loop sleep until input, and the tour is clicked through to the coin toss.
TEST_F(IntroLoopTest, TheTourIsClickedThroughAsTheWindowSleepsThroughItsBlink)
{
    RunInside([] {
        SetVoiceMuted(true);
        ASSERT_NO_FATAL_FAILURE(BeginGame(3));
        Frames(3);
        ASSERT_NE(dynamic_cast<const Intro_Online*>(s_pCurrentIntro), nullptr);
        test::IntroLearner learner;
        const SleptIntro run = PlayIntroAsTheWindowSleeps(learner, [] {
            const auto* const intro = dynamic_cast<const Intro_Online*>(s_pCurrentIntro);
            return intro != nullptr ? intro->GetStep() : -1;
        });
        EXPECT_EQ(s_pCurrentIntro, nullptr);
        EXPECT_NE(FindActorByName(u"cointoss"), nullptr);
        EXPECT_GT(run.skipped, 0) << "the blink was never slept through";
        EXPECT_TRUE(run.sleptUntilInput.empty()) << "the blink stopped at step " << *run.sleptUntilInput.begin();
        SetVoiceMuted(false);
    });
}

// Whether the tour's frame is lit around the region it frames: green along most of its sides.
bool TourFrameLit(const plat::headless::Frame& frame, const RasterRect& region)
{
    int green = 0;
    for (int side = 0; side < 4; ++side)
        green += GreenAlongSide(frame, region, side);
    return green > region.Width() + region.Height();
}

struct TourReading {
    // The frames the loop ticked while the learner read, the frame's changes between lit and dark, and what went
    // wrong (empty when nothing did).
    int ticks = 0;
    int blinks = 0;
    std::string fault;
};

// Three seconds of a tour step, the mouse left where it is. Every frame is ticked and the loop's sleep followed
// beside them: the frames it would sleep through must show nothing new.
TourReading ReadTheTourStep(const Intro_Online& tour, int frames)
{
    constexpr std::uint32_t FRAME_MS = 20;
    TourReading reading;
    for (int settle = 0; settle < 100 && StillFramesAhead(FRAME_MS) == 0; ++settle)
        Frames(1);
    if (StillFramesAhead(FRAME_MS) == 0) {
        reading.fault = "the loop never slept";
        return reading;
    }
    int asleepFor = 0;
    std::vector<std::uint16_t> picture = plat::headless::LastFrame().pixels;
    bool lit = TourFrameLit(plat::headless::LastFrame(), tour.GetHighlight());
    for (int frame = 0; frame < frames && reading.fault.empty(); ++frame) {
        if (asleepFor == 0) {
            asleepFor = StillFramesAhead(FRAME_MS);
            if (asleepFor < 0)
                reading.fault = "the loop slept until input: the blink stopped";
        }
        const bool asleep = asleepFor > 0;
        Frames(1);
        const plat::headless::Frame& shown = plat::headless::LastFrame();
        if (asleep) {
            --asleepFor;
            if (shown.pixels != picture)
                reading.fault = "the picture changed while the loop slept, " + std::to_string(frame) +
                                " frames into the reading";
        } else {
            ++reading.ticks;
        }
        if (TourFrameLit(shown, tour.GetHighlight()) != lit) {
            lit = !lit;
            ++reading.blinks;
        }
        picture = shown.pixels;
    }
    return reading;
}

// Three seconds at 20 ms a frame; the loop may wake for the blink's steps and a few frames more.
constexpr int TOUR_READ_FRAMES = 150;
constexpr int TOUR_MOST_TICKS = TOUR_READ_FRAMES * 20 / static_cast<int>(PULSE_STEP_MS) + 4;

// Each of the tour's ten regions waits for the learner's click inside its blinking frame. The learner reads each
// for three seconds: the window's loop sleeps between the blink's steps, waking for them alone, and the frame goes
// on blinking. Then the learner clicks on, and the game after the tour reaches its second turn.
TEST_F(IntroLoopTest, TheTourSleepsBetweenItsBlinksStepsWhileTheLearnerReadsEachRegion)
{
    RunInside([] {
        SetVoiceMuted(true);
        ASSERT_NO_FATAL_FAILURE(BeginGame(3));
        Frames(3);
        test::IntroLearner learner;
        std::set<int> read;
        for (int i = 0; i < 4000 && s_pCurrentIntro != nullptr; ++i) {
            const auto* const tour = dynamic_cast<const Intro_Online*>(s_pCurrentIntro);
            const int step = tour != nullptr ? tour->GetStep() : -1;
            if (step >= 2 && step <= 20 && step % 2 == 0 && !learner.Busy() && read.insert(step).second) {
                const TourReading reading = ReadTheTourStep(*tour, TOUR_READ_FRAMES);
                EXPECT_TRUE(reading.fault.empty()) << "step " << step << ": " << reading.fault;
                EXPECT_LE(reading.ticks, TOUR_MOST_TICKS)
                    << "step " << step << ": the loop ticked " << reading.ticks << " of " << TOUR_READ_FRAMES
                    << " frames while the learner read";
                EXPECT_GE(reading.blinks, 2) << "step " << step << ": the frame blinked " << reading.blinks
                                             << " times in three seconds";
                if (step == 10)
                    SaveFrame("intro3-tour-read-step10");
            }
            learner.Step();
            Frames(1);
        }
        EXPECT_EQ(read.size(), 10u);
        ASSERT_EQ(s_pCurrentIntro, nullptr);
        test::OnlineBot bot;
        for (int i = 0; i < 6000 && s_TurnNumber < 2; ++i) {
            bot.Step();
            Frames(1);
        }
        EXPECT_GE(s_TurnNumber, 2) << "the game after the tour stood still";
        SetVoiceMuted(false);
    });
}

} // namespace
