// The advanced lesson's first-sight dialogs in the real frame loop with the shipped data: two cards come into
// the learner's hand, their dialogs show one at a time at the advice position with their link labels, each is
// heard once, OK closes it, and the CPU's turn goes on afterwards. The frame of each dialog is saved when
// TESSEL_SAVE_FRAMES names a folder.
#include "tests/app/AppFixture.h"
#include "tests/app/MouseGesture.h"
#include "tests/cards/DealtCard.h"

#include "cards/CardActor.h"
#include "cards/CardIds.h"
#include "cards/LifeToken.h"
#include "cards/TableReset.h"
#include "engine/raster/Raster.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "engine/sound/HintRegistry.h"
#include "gamestate/Intro.h"
#include "lessons/CardDialogRoster.h"
#include "lessons/CardDialogs.h"
#include "gamestate/PlayerActors.h"
#include "gui/CardSpecificDialog.h"
#include "gui/DialogManager.h"
#include "gamestate/TableFlowState.h"
#include "gamestate/AdviceState.h"
#include "gui/Messagebox.h"
#include "gui/GUI_TextButton.h"
#include "gui/TextButton.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/PendingCards.h"
#include "rules/PlayerState.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

class CardDialogLoopTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        UseShippedTable({"level01_u.cfg", "level02_u.cfg"});
    }
};

using test::Frame;
using test::MoveLifeToken;
using test::Tick;
using test::TickUntil;

Frame DrawFrame(const std::string& moment)
{
    return test::DrawFrame("carddialog-800-" + moment);
}

bool IsDialogShown()
{
    const CardSpecificDialog* const dialog = GetCurrentDialog();
    return dialog != nullptr && GetGameDisplay()->IsWindowRegistered(dialog) && !dialog->IsHidden();
}

int CountShownCardDialogs()
{
    int count = 0;
    for (const GUI_Window* const window : GetGameDisplay()->GetGameWindows()) {
        const auto* const box = dynamic_cast<const Messagebox*>(window);
        count += box != nullptr && box->GetKindNumber() == CARD_DIALOG_KIND && !box->IsHidden() ? 1 : 0;
    }
    return count;
}

TEST_F(CardDialogLoopTest, FirstSightDialogsShowOneAtATimeAtTheAdvicePositionAndTheGameGoesOn)
{
    RunInside([] {
        Tick();
        SetChosenColours(COLOUR_GREEN, COLOUR_BLACK, COLOUR_RED, COLOUR_BLUE, COLOUR_WHITE);
        plat::SeedRand(5);
        ResetTable(2);
        Tick();
        ASSERT_EQ(s_GameMode, 2);
        ASSERT_TRUE(TickUntil([] { return GetCpuPlayerActor() != nullptr && GetHumanPlayerActor() != nullptr; }, 60));
        // The table is laid out when it is first drawn.
        for (int i = 0; i < 30; ++i)
            Tick();
        DrawFrame("table");
        ASSERT_TRUE(TickUntil([] { return IsIntroFinished(); }, 600));
        ASSERT_TRUE(TickUntil([] { return GetLifeToken(PLAYER_HUMAN)->actor->GetState() == TOKEN_PLACING; }, 240));
        MoveLifeToken(20);
        for (int i = 0; i < 30; ++i)
            Tick();
        // The opening hand's first-sight tips are read first.
        const int armed = CountArmedDialogs();
        for (int i = 0; i < 20 && IsDialogShown(); ++i) {
            test::ClickCentre(GetCurrentDialog()->GetButton(0), 0);
            for (int frame = 0; frame < 10; ++frame)
                Tick();
        }
        ASSERT_FALSE(IsDialogShown());
        ASSERT_FALSE(HasPriorityDialogQueued());
        ASSERT_LE(CountArmedDialogs(), armed);

        // Tavengast (a spoken row with two links) and Hosunmel (a silent row with one) come into the hand.
        test::DealCard(CD_TAVENGAST, PLAYER_HUMAN, true);
        test::DealCard(CD_HOSUNMEL, PLAYER_HUMAN, true);
        EXPECT_TRUE(HasPriorityDialogQueued());
        // The learner's draw of the turn is put into the hand, as the drop handling will once the card is dragged.
        ASSERT_TRUE(TickUntil(
            [] {
                TableFlowState& flow = GetTableFlow();
                if (CardActor* const drawn = flow.cardDrawnByHand) {
                    drawn->m_InLibrary = false;
                    flow.cardDrawnByHand = nullptr;
                }
                return IsDialogShown();
            },
            120));
        for (int i = 0; i < 20; ++i)
            Tick();

        const Actor* const cpu = GetCpuPlayerActor();
        const int cpuState = cpu->GetState();
        const char* const moments[] = {"tavengast", "hosunmel"};
        const int links[] = {2, 1};
        for (int n = 0; n < 2; ++n) {
            SCOPED_TRACE(moments[n]);
            CardSpecificDialog* const dialog = GetCurrentDialog();
            ASSERT_TRUE(IsDialogShown());
            EXPECT_TRUE(IsPriorityDialogShown());
            EXPECT_EQ(CountShownCardDialogs(), 1) << "one dialog at a time";
            EXPECT_EQ(dialog->GetExtraWindowCount(), links[n]);
            // At the advice position where the opening hand's tips opened: at the top of the opponent's area,
            // whole on the screen.
            RasterRect area;
            GetGameDisplay()->GetOpponentPlayArea(area);
            EXPECT_LE(dialog->GetRight(), 800);
            EXPECT_EQ(dialog->GetTop(), area.top);
            EXPECT_GE(dialog->GetLeft(), 0);
            EXPECT_LE(dialog->GetBottom(), 600);
            const Frame frame = DrawFrame(moments[n]);
            const RasterRect& text = dialog->GetTextRect();
            EXPECT_GT(test::WhitePixels(frame, text), 100) << "no text";
            // The learner's turn and the CPU's wait while it is up.
            EXPECT_EQ(cpu->GetState(), cpuState);
            test::ClickCentre(dialog->GetButton(0), 0);
            Tick();
        }
        EXPECT_FALSE(IsDialogShown());
        EXPECT_FALSE(HasPriorityDialogQueued());
        // Tavengast's clip was asked for exactly once (a second request within a limit of 2 still passes);
        // Hosunmel's row has none.
        HintRegistry* const hints = GetHintRegistry();
        EXPECT_FALSE(hints->PlayVoiceLimited(u"vo_phys\\adv_cardspecific_tavengast.wav", 1, false));
        EXPECT_TRUE(hints->PlayVoiceLimited(u"vo_phys\\adv_cardspecific_tavengast.wav", 2, false));

        // The game goes on: the learner's turn moves on once he answers the main-phase box.
        const Actor* const human = GetHumanPlayerActor();
        const int humanState = human->GetState();
        EXPECT_TRUE(TickUntil(
            [human, humanState] {
                if (IsDialogShown())
                    test::ClickCentre(GetCurrentDialog()->GetButton(0), 0);
                else if (IsLessonBoxShowing() && GetLessonBox()->GetButtonCount() > 0)
                    test::ClickCentre(GetLessonBox()->GetButton(GetLessonBox()->GetButtonCount() - 1), 0);
                return human->GetState() != humanState;
            },
            600));
    });
}


// Plays the advanced game to the learner's first turn, the life token placed and the opening hand's tips read.
void ReachTheFirstTurnWithTheTipsRead()
{
    Tick();
    SetChosenColours(COLOUR_GREEN, COLOUR_BLACK, COLOUR_RED, COLOUR_BLUE, COLOUR_WHITE);
    plat::SeedRand(5);
    ResetTable(2);
    Tick();
    ASSERT_EQ(s_GameMode, 2);
    ASSERT_TRUE(TickUntil([] { return GetCpuPlayerActor() != nullptr && GetHumanPlayerActor() != nullptr; }, 60));
    for (int i = 0; i < 30; ++i)
        Tick();
    ASSERT_TRUE(TickUntil([] { return IsIntroFinished(); }, 600));
    ASSERT_TRUE(TickUntil([] { return GetLifeToken(PLAYER_HUMAN)->actor->GetState() == TOKEN_PLACING; }, 240));
    MoveLifeToken(20);
    for (int i = 0; i < 30; ++i)
        Tick();
    for (int i = 0; i < 20 && IsDialogShown(); ++i) {
        test::ClickCentre(GetCurrentDialog()->GetButton(0), 0);
        for (int frame = 0; frame < 10; ++frame)
            Tick();
    }
    ASSERT_FALSE(IsDialogShown());
}

// The card comes into the learner's hand and its first-sight dialog shows.
void ShowFirstSightDialog(int id)
{
    test::DealCard(id, PLAYER_HUMAN, true);
    ASSERT_TRUE(TickUntil(
        [] {
            TableFlowState& flow = GetTableFlow();
            if (CardActor* const drawn = flow.cardDrawnByHand) {
                drawn->m_InLibrary = false;
                flow.cardDrawnByHand = nullptr;
            }
            return IsDialogShown();
        },
        120));
    for (int i = 0; i < 5; ++i)
        Tick();
}

// The card has not been in the game yet, so its first sight is still to come.
bool IsFirstSightArmed(int id)
{
    for (const CardActor* const card : GetCardActors())
        if (card->GetId() == id)
            return false;
    for (int i = 0; i < CountArmedDialogs(); ++i) {
        const CardSpecificDialog* const dialog = GetArmedDialog(i);
        if (dialog->GetCardId() == id && dynamic_cast<const FirstAppearanceDialog*>(dialog) != nullptr)
            return true;
    }
    return false;
}

bool Inside(const GUI_Window& w, int x, int y)
{
    return x >= w.GetLeft() && x < w.GetRight() && y >= w.GetTop() && y < w.GetBottom();
}

// The lowest row of the box's text as drawn: the white pixels of its text rectangle that lie in none of its link
// labels and buttons; -1 when there are none.
int LowestTextRow(const Frame& frame, const Messagebox& box)
{
    std::vector<const GUI_Window*> children;
    for (int i = 0; i < box.GetExtraWindowCount(); ++i)
        children.push_back(box.GetExtraWindow(i));
    for (int i = 0; i < box.GetButtonCount(); ++i)
        children.push_back(box.GetButton(i));
    const RasterRect& text = box.GetTextRect();
    int lowest = -1;
    for (int y = std::max(text.top, 0); y < std::min(text.bottom, frame.height); ++y) {
        for (int x = std::max(text.left, 0); x < std::min(text.right, frame.width); ++x) {
            const bool covered = std::any_of(children.begin(), children.end(),
                                             [x, y](const GUI_Window* w) { return Inside(*w, x, y); });
            if (!covered && test::WhitePixels(frame, RasterRect{x, y, x + 1, y + 1}) != 0)
                lowest = y;
        }
    }
    return lowest;
}

// The link labels stand below the text they belong to, and inside the box.
void ExpectLinksBelowText(const Frame& frame, const CardSpecificDialog& dialog)
{
    ASSERT_GT(dialog.GetExtraWindowCount(), 0);
    const int lowest = LowestTextRow(frame, dialog);
    EXPECT_GT(lowest, dialog.GetTextRect().top) << "no text";
    for (int i = 0; i < dialog.GetExtraWindowCount(); ++i) {
        const GUI_Window& link = *dialog.GetExtraWindow(i);
        EXPECT_GT(link.GetTop(), lowest) << "link " << i << " at " << link.GetTop() << " is drawn across the text, "
                                         << "whose lowest row is " << lowest;
        EXPECT_LE(link.GetBottom(), dialog.GetBottom());
    }
}

// Celisber's first-sight dialog, and then every other first-sight dialog with links, shows its links below its text.
TEST_F(CardDialogLoopTest, LinkLabelsStandBelowTheText)
{
    RunInside([] {
        ASSERT_NO_FATAL_FAILURE(ReachTheFirstTurnWithTheTipsRead());
        ASSERT_NO_FATAL_FAILURE(ShowFirstSightDialog(CD_CELISBER));
        {
            const CardSpecificDialog& dialog = *GetCurrentDialog();
            EXPECT_EQ(dialog.GetExtraWindowCount(), 2);
            const Frame frame = DrawFrame("celisber-links");
            ExpectLinksBelowText(frame, dialog);
            test::ClickCentre(dialog.GetButton(0), 0);
            Tick();
        }
        // One row per card: a card's first sight shows once a game.
        std::set<int> seen = {CD_CELISBER};
        for (const CardSpecificDialogRow& row : FIRST_APPEARANCE_ROWS) {
            if (row.owner == PLAYER_CPU || row.links[0] == -1 || !seen.insert(row.cardId).second ||
                !IsFirstSightArmed(row.cardId))
                continue;
            SCOPED_TRACE(row.cardId);
            ASSERT_NO_FATAL_FAILURE(ShowFirstSightDialog(row.cardId));
            const CardSpecificDialog& dialog = *GetCurrentDialog();
            const Frame frame = DrawFrame("links-" + std::to_string(row.cardId));
            ExpectLinksBelowText(frame, dialog);
            test::ClickCentre(dialog.GetButton(0), 0);
            Tick();
        }
    });
}

} // namespace
