// A learner who double-clicks means one click. In the real frame loop with the shipped data, a scripted learner
// plays each lesson up to a moment; there the test double-clicks (press, release, and a press the platform reports
// as the second of a double click, a few frames later) a land while paying (physical lesson) or tapping for the
// pool (online lesson), a creature while declaring attackers, and a card dialog's OK over the graveyard pile. What the first click did
// stays done, and the game plays on to its next turn. A deliberate click later undoes a tap as before.
#include "tests/app/AppFixture.h"
#include "tests/app/MouseGesture.h"
#include "tests/app/OnlineBot.h"
#include "tests/app/ScriptedLearner.h"
#include "tests/cards/DealtCard.h"

#include "cards/CardActor.h"
#include "cards/CardEnums.h"
#include "cards/CardIds.h"
#include "cards/CardWindows.h"
#include "cards/GraveyardLists.h"
#include "cards/TableReset.h"
#include "engine/scene/Actor.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/OnlineTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TableFlowState.h"
#include "gamestate/TurnFlags.h"
#include "gui/CardSpecificDialog.h"
#include "gui/DialogManager.h"
#include "gui/GUI_Manager.h"
#include "gui/Messagebox.h"
#include "gui/TextButton.h"
#include "lessons/LessonBox.h"
#include "rules/BoardQueries.h"
#include "rules/CombatDamage.h"
#include "rules/ManaPool.h"
#include "rules/PlayerState.h"
#include "rules/TableSelection.h"
#include "screens/ColorSelect.h"

#include <algorithm>
#include <functional>
#include <string>
#include <variant>

namespace {

using test::Tick;

class DoubleClickLoopTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        UseShippedTable({"level01_u.cfg", "level02_u.cfg", "level03_u.cfg", "level04_u.cfg"});
        ForgetLastGame();
    }
};

constexpr int KIND_PAYMENT = 8;
constexpr int KIND_ATTACK_DECLARE = 49;
constexpr int HUMAN_MAIN = 5;
constexpr int HUMAN_ATTACK = 7;
// Frames between the two presses of a double click: about 80 ms.
constexpr int DOUBLE_CLICK_GAP = 5;

int HumanStep()
{
    const Actor* const human = GetHumanPlayerActor();
    return human != nullptr ? human->GetState() : -1;
}

int ShownKind()
{
    return IsLessonBoxShowing() ? GetLessonBox()->GetKindNumber() : -1;
}

bool IsOnTable(const CardActor* card)
{
    return card->IsNotLeaving() && !card->IsHeld() && !card->IsInLibrary() && !card->IsOnStack();
}

// A point of the card where its own window takes the press, the centre first.
bool PointOn(const CardActor* card, int& x, int& y)
{
    int width = 0;
    int height = 0;
    GetGameDisplay()->GetCardDrawSize(card, width, height, false);
    const int left = static_cast<int>(card->m_Position.x);
    const int top = static_cast<int>(card->m_Position.y);
    for (int py = top + height / 2; py < top + height - 2; py += 4) {
        for (const int px : {left + width / 2, left + width / 4, left + 3 * width / 4}) {
            if (GetCardWindowActor(GetGUIManager()->GetWindowAt(px, py)) == card) {
                x = px;
                y = py;
                return true;
            }
        }
    }
    return false;
}

ManaCost Owed(const ManaCost& cost, const ManaCost& pool)
{
    ManaCost owed = cost;
    int spare = 0;
    for (int i = 1; i < 6; ++i) {
        const int paid = std::min(owed.At(i), pool.At(i));
        owed.At(i) -= paid;
        spare += pool.At(i) - paid;
    }
    owed.generic = std::max(0, owed.generic - pool.generic - spare);
    return owed;
}

// A ready land of the learner whose mana the owed cost takes.
CardActor* LandFor(const ManaCost& owed)
{
    CardActor* pick = nullptr;
    for (CardActor* const land : GetCardActors()) {
        if (land->GetOwner() != PLAYER_HUMAN || !IsOnTable(land) || !land->IsLand() ||
            land->GetTapState() != TAP_READY)
            continue;
        const ManaCost& gives = GetManaProduction(*land);
        for (int i = 1; i < 6; ++i)
            if (gives.At(i) > 0 && owed.At(i) > 0)
                return land;
        if (owed.generic > 0 && pick == nullptr)
            pick = land;
    }
    return pick;
}

// The physical payment box asks for at least two more mana: a land tapped now leaves the payment under way.
CardActor* PhysicalLandToPay()
{
    if (ShownKind() != KIND_PAYMENT || GetLessonBox()->GetAnswer() >= 0)
        return nullptr;
    const TableSelection& selection = GetTableSelection();
    const CardActor* const card =
        selection.pendingSpell != nullptr ? selection.pendingSpell : GetTableFlow().castingCard;
    if (card == nullptr)
        return nullptr;
    const ManaCost owed = Owed(*card->GetManaCounters(), GetPlayerState(PLAYER_HUMAN)->m_ManaPool);
    return owed.Total() >= 2 ? LandFor(owed) : nullptr;
}

// The advanced online lesson lets the learner tap a land in its main phase before it casts: the mana waits in the
// pool, where a click on the land takes it back.
CardActor* OnlineLandForThePool()
{
    const Actor* const human = GetHumanPlayerActor();
    if (!s_GameBegun || !s_HumanTurn || s_MulliganState != 1 || human == nullptr || human->GetState() != HUMAN_MAIN ||
        GetPaymentState().paying || GetPlayerState(PLAYER_HUMAN)->m_ManaPool.Total() != 0 || IsAnyCardMoving())
        return nullptr;
    ManaCost any;
    any.generic = 1;
    return LandFor(any);
}

// The lesson asks for attackers and a creature of the learner may attack.
CardActor* CreatureToDeclare()
{
    if (!s_HumanTurn || HumanStep() != HUMAN_ATTACK || ShownKind() != KIND_ATTACK_DECLARE ||
        GetLessonBox()->GetAnswer() >= 0)
        return nullptr;
    for (CardActor* const card : GetCardActors())
        if (card->GetOwner() == PLAYER_HUMAN && IsOnTable(card) && card->GetCardType() == CT_CREATURE &&
            !card->IsAttacking() && IsAbleToAttack(card))
            return card;
    return nullptr;
}

CardSpecificDialog* ShownCardDialog()
{
    CardSpecificDialog* const dialog = GetCurrentDialog();
    if (dialog == nullptr || (!IsPriorityDialogShown() && !IsNormalDialogShown()) || dialog->GetButtonCount() == 0)
        return nullptr;
    return dialog;
}

// The dialog moves so that its OK lies on the learner's graveyard pile, where a click that reached the table would
// open the graveyard's list; the OK's centre.
void PutOkOverTheGraveyard(Messagebox& box, int& x, int& y)
{
    RasterRect pile;
    GetGameDisplay()->GetPlayerGraveyardRect(pile, true);
    x = (pile.left + pile.right) / 2;
    y = (pile.top + pile.bottom) / 2;
    const GUI_Window& button = *box.GetButton(0);
    box.MoveTo(box.GetLeft() + x - (button.GetLeft() + button.GetRight()) / 2,
               box.GetTop() + y - (button.GetTop() + button.GetBottom()) / 2, true);
    Tick();
}

// The moment's card, kept between its calls.
CardActor* s_Card = nullptr;

void DoubleClickAt(int x, int y)
{
    for (const plat::EventType type :
         {plat::EventType::MouseMove, plat::EventType::ButtonDown, plat::EventType::ButtonUp}) {
        test::QueueLeftMouse(type, x, y);
        Tick();
    }
    for (int i = 0; i < DOUBLE_CLICK_GAP; ++i)
        Tick();
    test::QueueLeftMouse(plat::EventType::DoubleClick, x, y);
    Tick();
    test::QueueLeftMouse(plat::EventType::ButtonUp, x, y);
    for (int i = 0; i < 10; ++i)
        Tick();
}

// The learner of either lesson, acting by the mouse.
class Learner {
public:
    explicit Learner(int mode)
    {
        if (mode >= 3)
            m_Player.emplace<test::OnlineBot>();
    }
    void Step()
    {
        if (auto* physical = std::get_if<test::ScriptedLearner>(&m_Player))
            physical->Step();
        else
            std::get<test::OnlineBot>(m_Player).Step();
    }
    bool Idle() const
    {
        if (const auto* physical = std::get_if<test::ScriptedLearner>(&m_Player))
            return physical->Idle();
        return !std::get<test::OnlineBot>(m_Player).ClickPending();
    }

private:
    std::variant<test::ScriptedLearner, test::OnlineBot> m_Player;
};

struct Case {
    const char* name;
    int mode;
    // Where the moment has come, the point to double-click; false until then. Called before every frame.
    std::function<bool(int& x, int& y)> moment;
    // What the first click did still holds.
    std::function<bool()> done;
    // A deliberate click later undoes it.
    std::function<bool()> undone;
};

// A creature dealt to the learner's table at its first main phase, to declare as an attacker.
bool s_CreatureDealt = false;

TEST_F(DoubleClickLoopTest, TheSecondPressOfADoubleClickUndoesNothingAndTheGamePlaysOn)
{
    const auto landMoment = [](CardActor* (*find)()) {
        return [find](int& x, int& y) {
            s_Card = find();
            return s_Card != nullptr && PointOn(s_Card, x, y);
        };
    };
    const auto tapped = [] { return s_Card->GetTapState() == TAP_TAPPED; };
    const auto untapped = [] { return s_Card->GetTapState() == TAP_READY; };
    const Case cases[] = {
        {"a land tapped while paying, physical", 1, landMoment(PhysicalLandToPay), tapped, untapped},
        {"a land tapped for the pool, online", 4, landMoment(OnlineLandForThePool), tapped, untapped},
        {"a creature declared as an attacker", 1,
         [](int& x, int& y) {
             if (!s_CreatureDealt && s_HumanTurn && HumanStep() == HUMAN_MAIN && !IsLessonBoxShowing()) {
                 s_CreatureDealt = test::DealCard(CD_KAVORVIN, PLAYER_HUMAN, false) != nullptr;
                 return false;
             }
             s_Card = CreatureToDeclare();
             return s_Card != nullptr && PointOn(s_Card, x, y);
         },
         [] { return s_Card->IsAttacking(); }, [] { return !s_Card->IsAttacking(); }},
        {"a card dialog's OK over the graveyard pile", 2,
         [](int& x, int& y) {
             CardSpecificDialog* const dialog = ShownCardDialog();
             if (dialog == nullptr)
                 return false;
             PutOkOverTheGraveyard(*dialog, x, y);
             return GetGUIManager()->GetWindowAt(x, y) == dialog->GetButton(0);
         },
         [] { return ShownCardDialog() == nullptr && !IsGraveyardListOpen(PLAYER_HUMAN); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForgetLastGame();
        RunInside([&c] {
            Tick();
            SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
            plat::SeedRand(2);
            ResetTable(c.mode);
            s_Card = nullptr;
            s_CreatureDealt = false;
            Learner learner(c.mode);
            int x = 0;
            int y = 0;
            bool found = false;
            for (int frame = 0; frame < 30000 && !found; ++frame) {
                found = learner.Idle() && c.moment(x, y);
                if (!found) {
                    learner.Step();
                    Tick();
                }
            }
            ASSERT_TRUE(found) << "the moment never came";
            const bool humanTurn = s_HumanTurn;
            DoubleClickAt(x, y);
            EXPECT_TRUE(c.done()) << "the second press undid the first at " << x << "," << y;
            if (c.undone) {
                for (int i = 0; i < 40; ++i)
                    Tick();
                // A tapped card lies turned: the click finds it where it shows now.
                if (s_Card != nullptr) {
                    ASSERT_TRUE(PointOn(s_Card, x, y));
                }
                test::Click(x, y, 10);
                EXPECT_TRUE(c.undone()) << "a click later did not undo the first";
            }
            bool turned = false;
            for (int frame = 0; frame < 30000 && !turned; ++frame) {
                learner.Step();
                Tick();
                turned = s_HumanTurn != humanTurn;
            }
            EXPECT_TRUE(turned) << "the game never reached its next turn";
        });
    }
}

} // namespace

namespace {

int ScreenShown()
{
    return GetGameDisplay()->GetScreen();
}

// A quick press on what came after the first press is a click of its own, though the window calls it the second of
// a double click: Next on the first splash page and at once Next on the second turn both pages, and the game then
// starts from the colour page. A double click on what stays is one click (the table's cases above).
TEST_F(DoubleClickLoopTest, APressOnAPageThatCameAfterTheFirstPressIsAClickOfItsOwn)
{
    RunInside([] {
        // Started without the launcher's values, the program opens on the first splash page.
        ASSERT_TRUE(test::TickUntil([] { return ScreenShown() == 11; }, 120)) << "no splash page";
        const RasterRect next = ComputeSplashRects().next;
        DoubleClickAt((next.left + next.right) / 2, (next.top + next.bottom) / 2);
        EXPECT_EQ(ScreenShown(), 13) << "the second page's Next, pressed at once, was taken for the first's";
        // The colour page plays on: two colours start the game.
        for (const int colour : {COLOUR_RED, COLOUR_GREEN}) {
            const RasterRect& square = GetGameDisplay()->m_ColorSelectSquares[colour];
            test::Click((square.left + square.right) / 2, (square.top + square.bottom) / 2);
        }
        EXPECT_TRUE(test::TickUntil([] { return s_GameMode == 1; }, 300)) << "the colour page started no game";
    });
}

} // namespace
