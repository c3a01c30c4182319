// A click on a box's button belongs to the box, even when the box goes away with it: in the advanced physical lesson
// at 800x600 with the shipped data, the OK of a card dialog or of its explanation lies over the learner's graveyard
// pile, and neither a quick click (pressed and released between two frames, as a tap gives) nor a slow one may
// open the graveyard's list beneath.
#include "tests/app/AppFixture.h"
#include "tests/app/MouseGesture.h"
#include "tests/app/ScriptedLearner.h"

#include "cards/GraveyardLists.h"
#include "cards/TableReset.h"
#include "engine/scene/GameDisplay.h"
#include "gui/CardSpecificDialog.h"
#include "gui/DialogManager.h"
#include "gui/ExplanatoryWindow.h"
#include "gui/GUI_Manager.h"
#include "gui/Messagebox.h"
#include "gui/GUI_TextButton.h"
#include "gui/TextButton.h"
#include "rules/Decks.h"

#include <string>

namespace {

using test::Tick;

using ClickThroughLoopTest = test::PhysicalTableFixture;

CardSpecificDialog* ShownDialogWithALink()
{
    CardSpecificDialog* const dialog = GetCurrentDialog();
    if (dialog == nullptr || (!IsPriorityDialogShown() && !IsNormalDialogShown()) || dialog->GetExtraWindowCount() == 0)
        return nullptr;
    return dialog;
}

// Moves the box so that the centre of its button lies on the centre of the learner's graveyard pile; the point.
void PutButtonOverTheGraveyard(Messagebox& box, const GUI_Window& button, int& x, int& y)
{
    RasterRect pile;
    GetGameDisplay()->GetPlayerGraveyardRect(pile, true);
    x = (pile.left + pile.right) / 2;
    y = (pile.top + pile.bottom) / 2;
    const int dx = x - (button.GetLeft() + button.GetRight()) / 2;
    const int dy = y - (button.GetTop() + button.GetBottom()) / 2;
    box.MoveTo(box.GetLeft() + dx, box.GetTop() + dy, true);
    Tick();
}

void ClickAt(int x, int y, bool quick)
{
    if (!quick) {
        test::Click(x, y);
        return;
    }
    test::QueueLeftMouse(plat::EventType::MouseMove, x, y);
    Tick();
    test::QueueLeftMouse(plat::EventType::ButtonDown, x, y);
    test::QueueLeftMouse(plat::EventType::ButtonUp, x, y);
    for (int i = 0; i < 6; ++i)
        Tick();
}

TEST_F(ClickThroughLoopTest, AClickOnABoxButtonOverTheGraveyardOpensNoList)
{
    RunInside([] {
        Tick();
        SetChosenColours(COLOUR_BLUE, COLOUR_BLACK, COLOUR_RED, COLOUR_GREEN, COLOUR_WHITE);
        plat::SeedRand(3);
        ResetTable(2);
        test::ScriptedLearner learner;
        for (const bool quick : {true, false}) {
            for (const bool explanation : {true, false}) {
                const std::string name = std::string(quick ? "a quick" : "a slow") + " click on the OK of " +
                                         (explanation ? "an explanation" : "a card dialog");
                CardSpecificDialog* dialog = nullptr;
                for (int frame = 0; frame < 20000 && (dialog = ShownDialogWithALink()) == nullptr; ++frame) {
                    learner.Step();
                    Tick();
                }
                ASSERT_NE(dialog, nullptr) << name << ": no card dialog with a link came";
                Messagebox* box = dialog;
                if (explanation) {
                    test::ClickCentre(dialog->GetExtraWindow(0));
                    box = dialog->GetExplanation();
                    ASSERT_NE(box, nullptr) << name << ": the link opened no explanation";
                }
                ASSERT_GT(box->GetButtonCount(), 0);
                int x = 0;
                int y = 0;
                PutButtonOverTheGraveyard(*box, *box->GetButton(0), x, y);
                ASSERT_NE(GetGUIManager()->GetWindowAt(x, y), nullptr) << name;
                ClickAt(x, y, quick);
                if (explanation)
                    EXPECT_EQ(dialog->GetExplanation(), nullptr) << name << ": the explanation stayed";
                else
                    EXPECT_NE(GetCurrentDialog() == dialog && IsNormalDialogShown(), true)
                        << name << ": the dialog stayed";
                EXPECT_FALSE(IsGraveyardListOpen(PLAYER_HUMAN)) << name << ": the graveyard's list opened beneath";
                if (IsGraveyardListOpen(PLAYER_HUMAN))
                    CloseGraveyardLists();
                if (explanation)
                    test::ClickCentre(dialog->GetButton(0));
            }
        }
    });
}

} // namespace
