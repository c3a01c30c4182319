// Where the physical lesson's boxes open, in the real frame loop with the shipped data at 800x600: the scripted
// learner plays to its main phase, then the learner's own mouse moves cards and boxes. A box opens where the learner
// left the last one it moved, never where the program moved one aside. The frames are saved when
// TESSEL_SAVE_FRAMES names a folder.
#include "tests/app/AppFixture.h"
#include "tests/app/MouseGesture.h"
#include "tests/app/ScriptedLearner.h"
#include "tests/cards/DealtCard.h"

#include "cards/Card.h"
#include "cards/CardActor.h"
#include "cards/CardBehaviour.h"
#include "cards/CardWindows.h"
#include "cards/LifeToken.h"
#include "cards/TableReset.h"
#include "engine/raster/Raster.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/CardMoveState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TableFlowState.h"
#include "gamestate/TurnFlags.h"
#include "gui/GUI_Manager.h"
#include "gui/Messagebox.h"
#include "lessons/CpuPhysicalTurn.h"
#include "lessons/LessonBox.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/ManaPool.h"
#include "rules/PlayerState.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using test::Tick;
using test::TickUntil;
using test::VisiblePoint;

constexpr int KIND_PLAY_ERROR = 11;
constexpr int HUMAN_MAIN = 5;

using LessonBoxPlaceLoopTest = test::PhysicalTableFixture;

void SaveFrame(const std::string& moment)
{
    GetRaster()->Invalidate();
    Tick();
    if (const char* const folder = std::getenv("TESSEL_SAVE_FRAMES"))
        plat::headless::SaveFrameBmp(plat::headless::LastFrame(), std::string(folder) + "/lessonbox-place-" + moment + ".bmp");
}

void Drag(int fromX, int fromY, int toX, int toY)
{
    test::MouseGesture mouse(6, 6);
    mouse.Drag(fromX, fromY, toX, toY);
    while (mouse.Step())
        Tick();
}

const Messagebox* ShownBox()
{
    return IsLessonBoxShowing() ? GetLessonBox() : nullptr;
}

// The scripted learner plays until its main phase of a later turn shows the main-phase box, nothing under way.
void PlayToMainPhaseBox(test::ScriptedLearner& learner)
{
    const auto ready = [] {
        const Actor* const human = GetHumanPlayerActor();
        const Messagebox* const box = ShownBox();
        return s_HumanTurn && s_HumanTurnCount >= 2 && human != nullptr && human->GetState() == HUMAN_MAIN &&
               IsLandPlayedThisTurn() && GetTableFlow().castingCard == nullptr && GetCardBeingPaid() == nullptr &&
               GetUnaffordableCard() == nullptr && box != nullptr &&
               (box->GetKindNumber() == 4 || box->GetKindNumber() == 6);
    };
    for (int frame = 0; frame < 40000; ++frame) {
        if (ready() && learner.Idle())
            return;
        learner.Step();
        Tick();
    }
    FAIL() << "the learner's main phase never came";
}

bool PlayUntil(test::ScriptedLearner& learner, const std::function<bool()>& done)
{
    for (int frame = 0; frame < 20000; ++frame) {
        if (done())
            return true;
        learner.Step();
        Tick();
    }
    return done();
}

// A creature of the learner's deck that its lands cannot pay for, dealt into the hand.
CardActor* DealDearCreature()
{
    const int available = GetAvailableMana(PLAYER_HUMAN).Total();
    const PlayerState& human = *GetPlayerState(PLAYER_HUMAN);
    for (int i = 0; i < human.m_LibraryCount; ++i) {
        const int id = human.m_Library[static_cast<std::size_t>(i)];
        const CARD& def = g_CardDefs[static_cast<std::size_t>(id)];
        if (def.GetCardType() == CT_CREATURE && def.GetManaCounters()->Total() > available + 1)
            return test::DealCard(id, PLAYER_HUMAN, true);
    }
    return nullptr;
}

// The learner drops a creature it cannot pay for where the advice stands: the error box moves off the card. Once the
// card is taken back and its error closed, the next box opens at the advice's place again; a box the learner drags
// aside sets the place of the boxes after it.
TEST_F(LessonBoxPlaceLoopTest, ABoxTheProgramMovedOffACardLeavesTheAdvicesPlaceAsItWas)
{
    RunInside([] {
        Tick();
        SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
        plat::SeedRand(3);
        ResetTable(1);
        test::ScriptedLearner learner;
        PlayToMainPhaseBox(learner);
        const int adviceX = ShownBox()->GetLeft();
        const int adviceY = ShownBox()->GetTop();

        CardActor* const creature = DealDearCreature();
        ASSERT_NE(creature, nullptr);
        for (int i = 0; i < 40; ++i)
            Tick();
        int x = 0;
        int y = 0;
        ASSERT_TRUE(VisiblePoint(creature, x, y));
        RasterRect from;
        GetGameDisplay()->GetCardRect(creature, from, false);
        // The card's top-left corner lands a little inside the advice's place.
        Drag(x, y, adviceX + 20 + (x - from.left), adviceY + 20 + (y - from.top));
        ASSERT_EQ(GetUnaffordableCard(), creature) << "the dear creature is not refused";
        const Messagebox* const error = GetShownLessonBox(KIND_PLAY_ERROR);
        ASSERT_NE(error, nullptr) << "no error box";
        ASSERT_TRUE(error->GetLeft() != adviceX || error->GetTop() != adviceY) << "the error box was not moved aside";
        SaveFrame("error-moved");

        ASSERT_TRUE(VisiblePoint(creature, x, y));
        Drag(x, y, 400, 590);
        ASSERT_TRUE(TickUntil([] { return GetUnaffordableCard() == nullptr; }, 60)) << "the card stays parked";
        ASSERT_TRUE(TickUntil([] { return ShownBox() != nullptr && ShownBox()->GetKindNumber() != KIND_PLAY_ERROR; },
                              600))
            << "no box follows";
        SaveFrame("next-box");
        EXPECT_EQ(ShownBox()->GetLeft(), adviceX) << "the next box opens where the error box was moved";
        EXPECT_EQ(ShownBox()->GetTop(), adviceY);

        // The learner drags that box by its top strip: the boxes after it open where the learner left it.
        const Messagebox& box = *ShownBox();
        const int kind = box.GetKindNumber();
        const RasterRect& strip = box.GetDragArea();
        const int grabX = box.GetLeft() + (strip.left + strip.right) / 2;
        const int grabY = box.GetTop() + (strip.top + strip.bottom) / 2;
        Drag(grabX, grabY, grabX - 150, grabY + 60);
        const int chosenX = box.GetLeft();
        const int chosenY = box.GetTop();
        ASSERT_TRUE(chosenX != adviceX || chosenY != adviceY) << "the box did not move";
        ASSERT_TRUE(PlayUntil(learner, [kind] { return ShownBox() != nullptr && ShownBox()->GetKindNumber() != kind; }))
            << "no other box came";
        SaveFrame("after-learner-moved");
        EXPECT_EQ(ShownBox()->GetLeft(), chosenX) << "the box after it does not open where the learner left it";
        EXPECT_EQ(ShownBox()->GetTop(), chosenY);
    });
}

RasterRect HumanLifeTrack()
{
    const RasterRect first = GetLifeTrackCell(PLAYER_HUMAN, LIFE_TRACK_CELLS);
    const RasterRect last = GetLifeTrackCell(PLAYER_HUMAN, 1);
    return RasterRect{std::min(first.left, last.left), std::min(first.top, last.top), std::max(first.right, last.right),
                      std::max(first.bottom, last.bottom)};
}

RasterRect WindowRect(const GUI_Window& window)
{
    return RasterRect{window.GetLeft(), window.GetTop(), window.GetRight(), window.GetBottom()};
}

bool Overlap(const RasterRect& a, const RasterRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A creature of the CPU's deck that deals damage, dealt onto its table.
CardActor* DealCpuAttacker()
{
    const PlayerState& cpu = *GetPlayerState(PLAYER_CPU);
    for (int i = 0; i < cpu.m_LibraryCount; ++i) {
        const int id = cpu.m_Library[static_cast<std::size_t>(i)];
        const CARD& def = g_CardDefs[static_cast<std::size_t>(id)];
        if (def.GetCardType() == CT_CREATURE && !def.HasActivatedAbility() && def.GetCreatureStats()->power > 0) {
            CardActor* const card = test::DealCard(id, PLAYER_CPU, false);
            if (card != nullptr)
                card->m_Position.z = CARD_START_DEPTH;
            return card;
        }
    }
    return nullptr;
}

// The learner leaves a box over its own life track; later the CPU's attack costs it life. The box that asks it to
// move its life token opens clear of the token and the track, so the token can be dragged, and the game goes on to
// the learner's next turn.
TEST_F(LessonBoxPlaceLoopTest, TheLifeTokensBoxOpensClearOfTheTrackTheLearnerLeftABoxOver)
{
    RunInside([] {
        Tick();
        SetChosenColours(COLOUR_GREEN, COLOUR_RED, COLOUR_BLUE, COLOUR_BLACK, COLOUR_WHITE);
        plat::SeedRand(3);
        ResetTable(1);
        test::ScriptedLearner learner;
        PlayToMainPhaseBox(learner);
        const Messagebox& box = *ShownBox();
        const RasterRect track = HumanLifeTrack();
        const RasterRect& strip = box.GetDragArea();
        const int grabX = box.GetLeft() + (strip.left + strip.right) / 2;
        const int grabY = box.GetTop() + (strip.top + strip.bottom) / 2;
        Drag(grabX, grabY, grabX + track.left - 40 - box.GetLeft(), grabY + track.top + 5 - box.GetTop());
        ASSERT_TRUE(Overlap(WindowRect(box), track)) << "the box was not dragged over the life track";
        SaveFrame("box-over-track");

        test::ScriptedLearner bystander(test::LearnerPolicy::NeverFights);
        ASSERT_TRUE(PlayUntil(bystander, [&] {
            const Actor* const cpu = GetCpuPlayerActor();
            return s_CpuTurn && !s_HumanTurn && cpu != nullptr && cpu->GetState() == CPU_STEP_MAIN && bystander.Idle();
        })) << "the CPU's turn never came";
        ASSERT_NE(DealCpuAttacker(), nullptr);
        const LifeToken& token = *GetLifeToken(PLAYER_HUMAN);
        ASSERT_TRUE(PlayUntil(bystander, [&] { return token.IsBoxShown() || s_HumanTurn; })) << "no damage came";
        ASSERT_TRUE(token.IsBoxShown()) << "the learner lost no life";
        SaveFrame("token-box");
        const RasterRect cell = GetLifeTrackCell(PLAYER_HUMAN, WrapLifeToTrack(GetPlayerState(PLAYER_HUMAN)->GetLife()));
        EXPECT_FALSE(Overlap(WindowRect(*token.box), token.rect)) << "the box covers the token";
        EXPECT_FALSE(Overlap(WindowRect(*token.box), cell)) << "the box covers the cell the token goes to";

        EXPECT_TRUE(PlayUntil(bystander, [] { return s_HumanTurn; })) << "the life token could not be moved";
        EXPECT_EQ(token.actor->GetState(), TOKEN_SETTLED);
        EXPECT_EQ(GetLifeAtTokenRect(PLAYER_HUMAN, token.rect),
                  WrapLifeToTrack(GetPlayerState(PLAYER_HUMAN)->GetLife()));
    });
}

} // namespace
