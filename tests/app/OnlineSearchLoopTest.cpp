// The stack's arrows in the online game, in the real frame loop with the shipped data at two table sizes: a
// creature whose coming into play searches the library waits for OK with no arrow aimed nowhere, and the search's
// list shows its cards clear of the opponent's portrait; an instant aimed at the opponent points at its portrait.
// The frames are saved when TESSEL_SAVE_FRAMES names a folder.
#include "tests/app/AppFixture.h"
#include "tests/app/MouseGesture.h"
#include "tests/app/OnlineBot.h"
#include "tests/cards/DealtCard.h"

#include "cards/Card.h"
#include "cards/CardActor.h"
#include "cards/CardIds.h"
#include "cards/CardWindow.h"
#include "cards/LibraryDialog.h"
#include "cards/TableReset.h"
#include "engine/core/StringTable.h"
#include "engine/core/TextHelpers.h"
#include "engine/raster/Raster.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/OnlineTurnState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TableFlowState.h"
#include "gui/GUI_Manager.h"
#include "gui/Messagebox.h"
#include "lessons/OnlineAdvice.h"
#include "lessons/OnlineAdviceState.h"
#include "lessons/OnlineAdvisor.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/GameQueries.h"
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
using test::FieldSays;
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

// The basic game's learner in its main phase: three Forests on the table and a hand card become the searching
// creature, a click casts it, and the learner pays with the Forests; its ability then waits on the stack for OK.
void CastTheSearchingCreature(test::OnlineBot& bot, CardActor*& creature)
{
    SetChosenColours(COLOUR_GREEN, COLOUR_GREEN, COLOUR_RED, COLOUR_RED, COLOUR_RED);
    ResetTable(3);
    plat::SeedRand(3);
    bot.SetLandsOnly(true);
    int frame = 0;
    for (; frame < 3000 && !InOwnMainPhase(); ++frame) {
        bot.Step();
        Tick();
    }
    ASSERT_TRUE(InOwnMainPhase()) << "the learner's main phase is never reached";
    for (const int forest : {CD_FOREST1, CD_FOREST2, CD_FOREST3})
        ASSERT_NE(test::DealCard(forest, PLAYER_HUMAN, false), nullptr);
    creature = OwnHandCard();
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
}

TEST_P(OnlineSearchLoopTest, TheAbilityWaitsWithoutAStrayArrowAndTheListKeepsClearOfThePortrait)
{
    RunInside([] {
        test::OnlineBot bot;
        CardActor* creature = nullptr;
        ASSERT_NO_FATAL_FAILURE(CastTheSearchingCreature(bot, creature));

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
        for (int frame = 0; frame < 120 && !stack.IsLibraryListOpen(); ++frame) {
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

std::string FieldWords()
{
    const auto& drawn = GetGameDisplay()->GetFieldPromptsDrawn();
    return drawn.empty() ? std::string("nothing") : plat::ToUtf8(drawn.front().text);
}

// The advice the learner reads: the box's words while it shows, else none.
std::u16string AdviceShown()
{
    const Messagebox* const box = GetOnlineAdviceBox();
    if (box == nullptr || box->IsHidden() || !GetGameDisplay()->IsWindowRegistered(box))
        return {};
    return AdviceText(GetOnlineAdvisorState().shown);
}

bool AdviceSays(const char16_t* key, std::u16string_view name)
{
    const char16_t* const text = GetString(key);
    return text != nullptr && AdviceShown() == FormatString(text, {name});
}

// Rosotsk's search as the learner meets it, each moment read for a few seconds: once the list of the library opens
// the advisor leaves the ability's waiting on the stack for the search at work, and the field asks for a land; a
// card of the list that is no land, pressed, is refused in the field with its name while the list stays; the land
// pressed then comes onto the table, and the game goes on to the next turn.
TEST_P(OnlineSearchLoopTest, TheSearchAsksForALandAndSaysWhyItRefusesAnotherCard)
{
    RunInside([] {
        test::OnlineBot bot;
        CardActor* creature = nullptr;
        ASSERT_NO_FATAL_FAILURE(CastTheSearchingCreature(bot, creature));
        const std::u16string name = creature->GetNameField();
        ASSERT_TRUE(test::TickUntil([&name] { return AdviceSays(u"ONL_Rosotsk_Cast", name); }, 120))
            << "the advisor does not say that the ability waits on the stack";

        bot.PressFieldButtonNow(0);
        SpellStack& stack = GetSpellStack();
        ASSERT_TRUE(test::TickUntil([&bot, &stack] { bot.Step(); return stack.IsLibraryListOpen(); }, 120))
            << "the search shows no list";
        // The learner reads for three seconds.
        int waitingFrames = 0;
        int searchFrames = 0;
        int landAskedFrames = 0;
        for (int frame = 0; frame < 180; ++frame) {
            Tick();
            waitingFrames += AdviceSays(u"ONL_Rosotsk_Cast", name) ? 1 : 0;
            searchFrames += AdviceSays(u"ONL_Rosotsk_Ability", name) ? 1 : 0;
            landAskedFrames += FieldSays(u"ONL_TUTOR_LAND_TOPLAY") ? 1 : 0;
        }
        test::DrawFrame("search-reading-" + std::to_string(s_ClientWidth));
        EXPECT_EQ(waitingFrames, 0) << "the advisor says the ability waits on the stack while the search is open";
        EXPECT_GT(searchFrames, 150) << "the search's own advice is shown " << searchFrames << " frames of 180";
        EXPECT_GT(landAskedFrames, 150) << "the field asks for a land " << landAskedFrames
                                        << " frames of 180; it says: " << FieldWords();

        ASSERT_TRUE(stack.IsLibraryListOpen());
        const LibraryDialog& list = *stack.GetLibraryList();
        int x = 0;
        int y = 0;
        const CardWindow* const other = test::ShowingListCard(list, false, x, y);
        ASSERT_NE(other, nullptr) << "the list shows no card but lands";
        const std::u16string otherName = other->GetCardActor()->GetNameField();
        // The learner rests on the card and reads its words before pressing it.
        test::QueueLeftMouse(plat::EventType::MouseMove, x, y);
        for (int frame = 0; frame < 90; ++frame)
            Tick();
        test::Click(x, y, 1);
        int refusedFrames = 0;
        for (int frame = 0; frame < 120; ++frame) {
            Tick();
            refusedFrames += FieldSays(u"ONL_Refuse_NotALand", otherName) ? 1 : 0;
        }
        test::DrawFrame("search-refused-" + std::to_string(s_ClientWidth));
        EXPECT_GT(refusedFrames, 100) << "the refused card's note shows " << refusedFrames
                                      << " frames of 120; the field says: " << FieldWords();
        ASSERT_TRUE(stack.IsLibraryListOpen()) << "the refused card closed the search";
        EXPECT_EQ(stack.m_ResolvingTargetCard, nullptr) << "the refused card was taken";

        const int landsBefore = CountLandsInPlay(PLAYER_HUMAN);
        ASSERT_NE(test::ShowingListCard(list, true, x, y), nullptr) << "the list shows no land";
        test::Click(x, y, 1);
        ASSERT_TRUE(test::TickUntil([&stack] { return !stack.IsLibraryListOpen(); }, 120))
            << "the land pressed was not taken";
        EXPECT_FALSE(FieldSays(u"ONL_Refuse_NotALand", otherName)) << "the refusal outlives the search";
        int staleFrames = 0;
        for (int frame = 0; frame < 120; ++frame) {
            Tick();
            staleFrames += frame >= 60 && AdviceSays(u"ONL_Rosotsk_Ability", name) ? 1 : 0;
        }
        test::DrawFrame("search-done-" + std::to_string(s_ClientWidth));
        EXPECT_EQ(staleFrames, 0) << "the advisor still says the search is at work once it is over";
        EXPECT_TRUE(test::TickUntil([landsBefore] { return CountLandsInPlay(PLAYER_HUMAN) > landsBefore; }, 300))
            << "the land never came onto the table";

        const int turn = s_TurnNumber;
        ASSERT_TRUE(test::TickUntil([&bot, turn] { bot.Step(); return s_TurnNumber > turn; }, 6000))
            << "the game stood still after the search";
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
