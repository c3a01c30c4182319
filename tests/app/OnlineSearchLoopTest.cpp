// The stack's arrows in the online game, in the real frame loop with the shipped data at two table sizes: a
// creature whose coming into play searches the library waits for OK with no arrow aimed nowhere, and the search's
// list shows its cards clear of the opponent's portrait; an instant aimed at the opponent points at its portrait.
// The frames are saved when TESSEL_SAVE_FRAMES names a folder.
#include "tests/app/AppFixture.h"
#include "tests/app/OnlineBot.h"
#include "tests/cards/DealtCard.h"

#include "cards/Card.h"
#include "cards/CardActor.h"
#include "cards/CardIds.h"
#include "cards/CardWindow.h"
#include "cards/LibraryDialog.h"
#include "cards/TableReset.h"
#include "engine/raster/Raster.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/OnlineTurnState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TableFlowState.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/HumanPayment.h"
#include "rules/ManaPool.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int CPU_PORTRAIT_ZONE = 2;

struct TableSize {
    int width;
    int height;
};

class OnlineSearchLoopTest : public test::AppFixture, public ::testing::WithParamInterface<TableSize> {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        const TableSize& size = GetParam();
        UseShippedTable({"level03_u.cfg"}, size.width, size.height);
        ForgetLastGame();
    }
};

using test::CpuState;
using test::Tick;

INSTANTIATE_TEST_SUITE_P(Sizes, OnlineSearchLoopTest, ::testing::Values(TableSize{800, 600}, TableSize{1024, 768}),
                         [](const auto& info) { return std::to_string(info.param.width); });

void SaveFrame(const std::string& moment)
{
    test::SaveFrame(plat::headless::LastFrame(), "search-" + moment + "-" + std::to_string(s_ClientWidth));
}

CardActor* OwnHandCard()
{
    for (CardActor* const card : GetCardActors())
        if (card->GetOwner() == PLAYER_HUMAN && card->IsHeld() && !card->IsInLibrary() && card->IsNotLeaving())
            return card;
    return nullptr;
}

bool InOwnMainPhase()
{
    const Actor* const human = GetHumanPlayerActor();
    return s_GameBegun && s_HumanTurn && s_MulliganState == 1 && human != nullptr && human->GetState() == 5 &&
           GetSpellStack().GetCount() == 0 && !GetPaymentState().paying && !IsAnyCardMoving();
}

// The creature's ability alone on the stack, waiting for the learner's OK.
bool AbilityWaits(const CardActor* creature)
{
    SpellStack& stack = GetSpellStack();
    const StackEntry* const top = stack.GetTopEntry();
    return stack.GetCount() == 1 && top != nullptr && top->isAbility && top->card == creature &&
           stack.m_PromptState == 2;
}

// The flat triangles of the last frame (arrows and links are drawn from them) with a corner within reach of the
// client's top-left corner.
int TrianglesAtTheCorner()
{
    constexpr float REACH = 40.0f;
    int count = 0;
    for (const DrawPrimitive& p : GetRaster()->GetFramePrimitives()) {
        if ((p.flags & PRIM_TRIANGLE) == 0 || p.texture != -1)
            continue;
        for (const auto& [x, y] : {std::pair{p.x0, p.y0}, std::pair{p.x1, p.y1}, std::pair{p.x2, p.y2}})
            count += x < REACH && y < REACH ? 1 : 0;
    }
    return count;
}

int FlatTriangles()
{
    int count = 0;
    for (const DrawPrimitive& p : GetRaster()->GetFramePrimitives())
        count += (p.flags & PRIM_TRIANGLE) != 0 && p.texture == -1 ? 1 : 0;
    return count;
}

// Points of the last frame's flat triangles (the arrows' ribbons), their corners and middles, that lie on the face
// the stack shows for a card: its texture drawn in the stack's corner of the table. -1 when no such face is drawn.
int ArrowPointsOnEntryFace(const CardActor* card)
{
    const std::vector<DrawPrimitive> frame = GetRaster()->GetFramePrimitives();
    const int stackLeft = GetGameDisplay()->m_StackAreaLeft;
    int points = -1;
    for (const DrawPrimitive& face : frame) {
        if ((face.flags & PRIM_TEXTURE) == 0 || face.item != card->m_Texture || face.x0 < stackLeft)
            continue;
        points = std::max(points, 0);
        const auto inside = [&face](float x, float y) {
            return x > face.x0 + 2 && x < face.x1 - 2 && y > face.y0 + 2 && y < face.y1 - 2;
        };
        for (const DrawPrimitive& t : frame) {
            if ((t.flags & PRIM_TRIANGLE) == 0 || t.texture != -1)
                continue;
            const float mx = (t.x0 + t.x1 + t.x2) / 3.0f;
            const float my = (t.y0 + t.y1 + t.y2) / 3.0f;
            for (const auto& [x, y] : {std::pair{t.x0, t.y0}, std::pair{t.x1, t.y1}, std::pair{t.x2, t.y2},
                                       std::pair{mx, my}})
                points += inside(x, y) ? 1 : 0;
        }
    }
    return points;
}

bool Overlap(const RasterRect& a, const GUI_Window& b)
{
    return a.left < b.GetRight() && b.GetLeft() < a.right && a.top < b.GetBottom() && b.GetTop() < a.bottom;
}

TEST_P(OnlineSearchLoopTest, TheAbilityWaitsWithoutAStrayArrowAndTheListKeepsClearOfThePortrait)
{
    RunInside([] {
        SetChosenColours(COLOUR_GREEN, COLOUR_GREEN, COLOUR_RED, COLOUR_RED, COLOUR_RED);
        ResetTable(3);
        plat::SeedRand(3);
        test::OnlineBot bot;
        bot.SetLandsOnly(true);
        int frame = 0;
        for (; frame < 3000 && !InOwnMainPhase(); ++frame) {
            bot.Step();
            Tick();
        }
        ASSERT_TRUE(InOwnMainPhase()) << "the learner's main phase is never reached";

        // Three Forests on the table and a hand card become the searching creature: a click casts it, and the
        // learner pays with the Forests.
        for (const int forest : {CD_FOREST1, CD_FOREST2, CD_FOREST3})
            ASSERT_NE(test::DealCard(forest, PLAYER_HUMAN, false), nullptr);
        CardActor* const creature = OwnHandCard();
        ASSERT_NE(creature, nullptr);
        creature->SetCard(&g_CardDefs[CD_ROSOTSK]);
        for (int i = 0; i < 60 || IsAnyCardMoving(); ++i)
            Tick();
        ASSERT_TRUE(bot.ClickCardNow(creature));
        for (frame = 0; frame < 1200 && !AbilityWaits(creature); ++frame) {
            bot.Step();
            Tick();
        }
        ASSERT_TRUE(AbilityWaits(creature)) << "the creature's ability never waited for OK";

        // The prompt waits for the learner: the stack links the entry to its creature, and aims no arrow at the
        // corner, where the ability has no target.
        for (int i = 0; i < 10; ++i)
            Tick();
        Tick(true);
        SaveFrame("ability");
        EXPECT_GT(FlatTriangles(), 0) << "the stack shows its entry's link to the creature";
        EXPECT_EQ(TrianglesAtTheCorner(), 0) << "an arrow runs to the client's corner";
        EXPECT_EQ(ArrowPointsOnEntryFace(creature), 0) << "the link crosses the face of the ability's entry";

        // OK: the search opens the list of the learner's library.
        bot.PressFieldButtonNow(0);
        SpellStack& stack = GetSpellStack();
        for (frame = 0; frame < 120 && !stack.IsLibraryListOpen(); ++frame) {
            bot.Step();
            Tick();
        }
        ASSERT_TRUE(stack.IsLibraryListOpen()) << "the search shows no list";
        for (int i = 0; i < 20; ++i)
            Tick();
        Tick(true);
        SaveFrame("list");
        const LibraryDialog& list = *stack.GetLibraryList();
        ASSERT_GT(list.GetCardCount(), 0);
        const RasterRect& portrait = GetGameDisplay()->GetZoneRectByIndex(CPU_PORTRAIT_ZONE);
        for (int i = 0; i < list.GetCardCount(); ++i) {
            const CardWindow* const card = list.GetCardWindow(i);
            if (card == nullptr || card->IsHidden())
                continue;
            EXPECT_FALSE(Overlap(portrait, *card))
                << "card " << i << " of the list at (" << card->GetLeft() << ", " << card->GetTop()
                << ") lies under the portrait (" << portrait.left << ", " << portrait.top << ")-(" << portrait.right
                << ", " << portrait.bottom << ")";
            EXPECT_GE(card->GetLeft(), 0);
            EXPECT_LE(card->GetRight(), s_ClientWidth);
            EXPECT_LE(card->GetBottom(), s_ClientHeight);
        }
        EXPECT_FALSE(Overlap(portrait, list)) << "the list lies under the portrait";
    });
}

TEST_P(OnlineSearchLoopTest, AnInstantAimedAtTheOpponentPointsAtItsPortrait)
{
    RunInside([] {
        SetChosenColours(COLOUR_WHITE, COLOUR_WHITE, COLOUR_RED, COLOUR_RED, COLOUR_RED);
        ResetTable(3);
        plat::SeedRand(3);
        test::OnlineBot bot;
        bot.SetLandsOnly(true);
        // The learner's instants are cast in the opponent's main phase.
        const auto cpuMain = [] {
            return s_GameBegun && !s_HumanTurn && s_MulliganState == 1 && CpuState() == 5 &&
                   GetSpellStack().GetCount() == 0 && !GetPaymentState().paying;
        };
        for (int frame = 0; frame < 3000 && !cpuMain(); ++frame) {
            bot.Step();
            Tick();
        }
        ASSERT_TRUE(cpuMain()) << "the opponent's main phase is never reached";
        CardActor* const spell = OwnHandCard();
        ASSERT_NE(spell, nullptr);
        spell->SetCard(&g_CardDefs[CD_SAVOTNEL]);
        GetPlayerState(PLAYER_HUMAN)->m_ManaPool = g_CardDefs[CD_SAVOTNEL].m_Cost;
        ASSERT_TRUE(bot.ClickCardNow(spell));
        for (int i = 0; i < 10 && bot.ClickPending(); ++i) {
            bot.Step();
            Tick();
        }
        for (int i = 0; i < 4; ++i)
            Tick();
        bot.ClickZoneNow(CPU_PORTRAIT_ZONE);
        const Actor* const cpu = FindActorByName(u"cpuplayer");
        const auto aimed = [spell, cpu] {
            const StackEntry* const top = GetSpellStack().GetTopEntry();
            return top != nullptr && top->card == spell && top->targetPlayer == cpu;
        };
        for (int frame = 0; frame < 60 && !aimed(); ++frame) {
            bot.Step();
            Tick();
        }
        ASSERT_TRUE(aimed()) << "the instant is not on the stack aimed at the opponent";
        Tick(true);
        SaveFrame("instant");
        EXPECT_EQ(TrianglesAtTheCorner(), 0) << "the arrow runs to the client's corner";
        EXPECT_EQ(ArrowPointsOnEntryFace(spell), 0) << "the arrow crosses the face of the instant's entry";
        // The head stops at the portrait's edge: the portrait is drawn in front of it.
        const RasterRect& zone = GetGameDisplay()->GetZoneRectByIndex(CPU_PORTRAIT_ZONE);
        const RasterRect portrait{zone.left - 20, zone.top - 20, zone.right + 20, zone.bottom + 20};
        int onPortrait = 0;
        for (const DrawPrimitive& p : GetRaster()->GetFramePrimitives()) {
            if ((p.flags & PRIM_TRIANGLE) == 0 || p.texture != -1)
                continue;
            for (const auto& [x, y] : {std::pair{p.x0, p.y0}, std::pair{p.x1, p.y1}, std::pair{p.x2, p.y2}})
                onPortrait += x >= static_cast<float>(portrait.left) && x < static_cast<float>(portrait.right) &&
                                      y >= static_cast<float>(portrait.top) && y < static_cast<float>(portrait.bottom)
                                  ? 1
                                  : 0;
        }
        EXPECT_GT(onPortrait, 0) << "no arrow reaches the opponent's portrait";

        // The instant resolves and the game goes on into the learner's next turn.
        const int turn = s_TurnNumber;
        for (int frame = 0; frame < 3000 && s_TurnNumber == turn; ++frame) {
            bot.Step();
            Tick();
        }
        EXPECT_NE(s_TurnNumber, turn) << "the game stands still after the instant";
        EXPECT_FALSE(spell->IsOnStack());
    });
}

} // namespace
