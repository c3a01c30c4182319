// Boxes that wait for an answer stay where the learner sees them. In the real frame loop with the shipped data, a
// learner whose card dialog lies over the middle of its play area opens its graveyard's list there by a stray click:
// the dialog stays where the learner put it, the list stands clear of it, the OK takes the press, and the game plays
// on to its next turn.
#include "tests/app/AppFixture.h"
#include "tests/app/LearnerWatch.h"
#include "tests/app/MouseGesture.h"
#include "tests/app/ScriptedLearner.h"

#include "cards/GraveyardLists.h"
#include "cards/TableReset.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/TurnFlags.h"
#include "gui/CardSpecificDialog.h"
#include "gui/DialogManager.h"
#include "gui/GUI_Manager.h"
#include "gui/TextButton.h"
#include "rules/Decks.h"

#include <algorithm>

namespace {

using test::Tick;

using BoxesInFrontLoopTest = test::PhysicalTableFixture;

CardSpecificDialog* ShownCardDialog()
{
    CardSpecificDialog* const dialog = GetCurrentDialog();
    if (dialog == nullptr || (!IsPriorityDialogShown() && !IsNormalDialogShown()) || dialog->GetButtonCount() == 0)
        return nullptr;
    return dialog;
}

bool Within(const GUI_Window* window, const GUI_Window* outer)
{
    for (; window != nullptr; window = window->GetParent())
        if (window == outer)
            return true;
    return false;
}

// The turn the learner is in when called; the game is played on until the other player's turn begins.
void PlayOnToTheNextTurn(test::ScriptedLearner& learner)
{
    const bool humanTurn = s_HumanTurn;
    bool turned = false;
    for (int frame = 0; frame < 30000 && !turned; ++frame) {
        learner.Step();
        Tick();
        turned = s_HumanTurn != humanTurn;
    }
    EXPECT_TRUE(turned) << "the game never reached its next turn";
}

TEST_F(BoxesInFrontLoopTest, ACardDialogStaysClearOfAGraveyardListOpenedByAStrayClick)
{
    RunInside([] {
        Tick();
        SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
        plat::SeedRand(2);
        ResetTable(1);
        test::ScriptedLearner learner;
        CardSpecificDialog* dialog = nullptr;
        for (int frame = 0; frame < 30000 && (dialog = ShownCardDialog()) == nullptr; ++frame) {
            learner.Step();
            Tick();
        }
        ASSERT_NE(dialog, nullptr) << "no card dialog came";
        for (int i = 0; i < 10 && !learner.Idle(); ++i) {
            learner.Step();
            Tick();
        }
        // The learner drags the dialog by its title strip over the middle of its play area, where the list opens.
        RasterRect area;
        GetGameDisplay()->GetPlayAreaRect(area);
        const int fromX = (dialog->GetLeft() + dialog->GetRight()) / 2;
        const int fromY = dialog->GetTop() + std::max(2, dialog->GetInsetTop() / 2);
        test::DragPointer(fromX, fromY, (area.left + area.right) / 2,
                          (area.top + area.bottom) / 2 - dialog->GetHeight() / 2 + (fromY - dialog->GetTop()));
        const int placedX = dialog->GetLeft();
        const int placedY = dialog->GetTop();
        // Then a stray click on its graveyard pile.
        RasterRect pile;
        GetGameDisplay()->GetPlayerGraveyardRect(pile, true);
        const int pileX = (pile.left + pile.right) / 2;
        const int pileY = (pile.top + pile.bottom) / 2;
        ASSERT_EQ(GetGUIManager()->GetWindowAt(pileX, pileY), nullptr) << "a window covers the graveyard pile";
        test::Click(pileX, pileY);
        ASSERT_TRUE(IsGraveyardListOpen(PLAYER_HUMAN)) << "the stray click opened no list";
        ASSERT_EQ(ShownCardDialog(), dialog);

        const GUI_Window* const ok = dialog->GetButton(0);
        const int okX = (ok->GetLeft() + ok->GetRight()) / 2;
        const int okY = (ok->GetTop() + ok->GetBottom()) / 2;
        test::DrawFrame("card-dialog-beside-graveyard-list");
        EXPECT_EQ(test::WindowUnderWindow(), "");
        EXPECT_TRUE(dialog->GetLeft() == placedX && dialog->GetTop() == placedY) << "the dialog left its place";
        EXPECT_TRUE(Within(GetGUIManager()->GetWindowAt(okX, okY), dialog)) << "the list takes the press on the OK";

        // The learner answers the dialog where it shows, and the game goes on.
        test::Click(okX, okY);
        EXPECT_NE(ShownCardDialog(), dialog) << "the OK did not answer the dialog";
        PlayOnToTheNextTurn(learner);
    });
}

} // namespace
