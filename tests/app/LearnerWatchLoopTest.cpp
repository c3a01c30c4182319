// The learner watch in the physical lesson's frame loop: a click the table takes at its press (a land tapped for a
// payment, a card untapped in the untap step), followed by a learner's long pause, is no refusal.
#include "tests/app/AppFixture.h"
#include "tests/app/LearnerWatch.h"
#include "tests/app/ScriptedLearner.h"

#include "cards/CardActor.h"
#include "cards/CardWindows.h"
#include "cards/TableReset.h"
#include "engine/scene/Actor.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/CardMoveState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TurnFlags.h"
#include "gui/GUI_Manager.h"
#include "gui/Messagebox.h"
#include "lessons/LessonBox.h"
#include "platform/Platform.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/ManaPool.h"
#include "rules/PlayerState.h"

#include <functional>

namespace {

using test::Tick;

constexpr int KIND_PAYMENT = 8;
constexpr int HUMAN_UNTAP = 1;
// Two seconds of a learner looking at what its click did.
constexpr int PAUSE_FRAMES = 120;

// The kind number of the lesson box on screen, or -1 when none shows, so a kind check fails when
// no box is up.
int ShownKind()
{
    return IsLessonBoxShowing() ? GetLessonBox()->GetKindNumber() : -1;
}

// The learner's land on the table in the tap state, with a point where its own window takes the press.
CardActor* LandAt(int tapState, int& x, int& y)
{
    // The first learner's land that lies on the table in the wanted tap state and has a point its
    // own window answers wins; a land with no such point is passed over.
    for (CardActor* const land : GetCardActors()) {
        if (land->GetOwner() != PLAYER_HUMAN || !land->IsLand() || land->IsHeld() || land->IsInLibrary() ||
            land->GetTapState() != tapState)
            continue;
        RasterRect r;
        GetGameDisplay()->GetCardRect(land, r, false);
        // The probe walks the centre column from the middle row down to two pixels above the
        // bottom, in steps of four, so a card half covered below still yields a point: top 100 and
        // bottom 200 try y = 150, 154, up to 194.
        for (int py = (r.top + r.bottom) / 2; py < r.bottom - 2; py += 4) {
            const int px = (r.left + r.right) / 2;
            if (GetCardWindowActor(GetGUIManager()->GetWindowAt(px, py)) == land) {
                x = px;
                y = py;
                return land;
            }
        }
    }
    // With no land found, the moment's probe returns null and the loop plays on.
    return nullptr;
}

// One case of the test: its trace name, a probe that finds the land once the moment comes, and the
// tap state the land must show after the click.
struct Moment {
    const char* name;
    // The moment has come: the land to click and where; null until then.
    std::function<CardActor*(int& x, int& y)> land;
    int tapAfter;
};

class LearnerWatchLoopTest : public test::PhysicalTableFixture {};

TEST_F(LearnerWatchLoopTest, AClickTheTableTookAtItsPressIsNoRefusalHoweverLongTheLearnerThenWaits)
{
    const Moment moments[] = {
        {"a land tapped for a payment",
         [](int& x, int& y) -> CardActor* {
             // A payment box is up with no answer, a payment is under way and the learner's pool
             // holds no mana, so only the land's tap can pay.
             if (ShownKind() != KIND_PAYMENT || GetLessonBox()->GetAnswer() >= 0 ||
                 GetPaymentState().paying == 0 || GetPlayerState(PLAYER_HUMAN)->m_ManaPool.Total() != 0)
                 return nullptr;
             return LandAt(TAP_READY, x, y);
         },
         TAP_TAPPED},
        {"a land untapped in the untap step",
         [](int& x, int& y) -> CardActor* {
             const Actor* const human = GetHumanPlayerActor();
             // The learner's turn, its actor in state HUMAN_UNTAP, with the untap prompt up.
             if (!s_HumanTurn || human == nullptr || human->GetState() != HUMAN_UNTAP ||
                 !GetCardMoveState().untapPromptUp)
                 return nullptr;
             return LandAt(TAP_TAPPED, x, y);
         },
         TAP_READY},
    };
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        // Each moment runs on its own with the same colours, seed and reset, so the game replays
        // alike.
        RunInside([&moment] {
            Tick();
            SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
            plat::SeedRand(2);
            ResetTable(1);
            test::LearnerWatch watch(1, "slow-click");
            test::ScriptedLearner learner(test::LearnerPolicy::Sensible, 3);
            const auto frame = [&] {
                Tick();
                watch.Look();
            };
            int x = 0;
            int y = 0;
            CardActor* land = nullptr;
            // The probe is asked only while the scripted learner is idle, so the test's click
            // never lands in the middle of a learner gesture.
            for (int i = 0; i < 40000 && land == nullptr; ++i) {
                land = learner.Idle() ? moment.land(x, y) : nullptr;
                if (land == nullptr) {
                    learner.Step();
                    frame();
                }
            }
            ASSERT_NE(land, nullptr) << "the moment never came";
            // Move, press and release at one point, a frame each, as a real click arrives.
            for (const plat::EventType type :
                 {plat::EventType::MouseMove, plat::EventType::ButtonDown, plat::EventType::ButtonUp}) {
                test::QueueLeftMouse(type, x, y);
                frame();
            }
            // The learner's long pause: the watch looks on every frame, and a click the table took
            // at its press must not count as a silent refusal.
            for (int i = 0; i < PAUSE_FRAMES; ++i)
                frame();
            EXPECT_EQ(land->GetTapState(), moment.tapAfter) << "the table did not take the click";
            EXPECT_EQ(watch.Count(test::WatchFault::SilentRefusal), 0);
            // The game must still reach the learner's next turn, within 40000 frames, so the click
            // left nothing stuck.
            const int turn = s_HumanTurnCount;
            for (int i = 0; i < 40000 && s_HumanTurnCount == turn; ++i) {
                learner.Step();
                frame();
            }
            EXPECT_GT(s_HumanTurnCount, turn) << "the game never reached the learner's next turn";
            test::ExpectWatchedClean(watch);
            // The game is closed before the next moment's run begins.
            ResetTable(0);
            Tick();
        });
    }
}

} // namespace
