// The basic online game's advisor in the real frame loop with the shipped data, the scripted learner answering
// its boxes as a person would: which advice follows which in the learner's first turns, and what the searches
// for the next creature offer once one was advised.
#include "tests/app/AppFixture.h"
#include "tests/app/LearnerWatch.h"
#include "tests/app/NamedButtons.h"
#include "tests/app/OnlineBot.h"

#include "cards/Card.h"
#include "cards/CardActor.h"
#include "cards/CardIds.h"
#include "cards/TableReset.h"
#include "engine/raster/Raster.h"
#include "engine/scene/GameDisplay.h"
#include "gui/Messagebox.h"
#include "engine/scene/Actor.h"
#include "gamestate/OnlineTurnState.h"
#include "gamestate/PhaseStops.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TableFlowState.h"
#include "lessons/OnlineAdviceState.h"
#include "lessons/OnlineAdvisor.h"
#include "lessons/OnlineTurnServices.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"
#include "engine/sound/VoiceQueue.h"
#include "engine/core/StringTable.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

class OnlineAdvisorLoopTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        UseShippedData({"level03_u.cfg"});
        ForgetLastGame();
    }
};

using test::HumanState;
using test::Tick;

constexpr int RIGHT_FRAME_ZONE = 40;

// The hint arrow's orange, in the 5-6-5 frame.
bool IsArrowOrange(std::uint16_t pixel)
{
    const int r = (pixel >> 11 & 31) * 255 / 31;
    const int g = (pixel >> 5 & 63) * 255 / 63;
    const int b = (pixel & 31) * 255 / 31;
    return r > 200 && g > 90 && g < 230 && b < 100;
}

// Only a run that keeps frames draws one more.
void SaveFrameNamed(const std::string& name)
{
    if (std::getenv("TESSEL_SAVE_FRAMES") != nullptr)
        test::DrawFrame(name);
}

// One piece of advice as it came up on the screen.
struct Shown {
    int turn;
    bool learnersTurn;
    int step;
    bool pastCombat;
    int landsPlayed;
    int number;
    std::u16string key;
    std::vector<std::u16string> args;
};

// A test's hook sets it to keep the learner's hands still.
bool s_LearnerRests = false;

struct Recording {
    bool learnerBegins = false;
    std::vector<Shown> shown;
};

// The lands-only learner plays the basic game until the turn, the advice recorded as each box comes up; the hook
// runs before every frame (a test stages its table there).
Recording Record(unsigned seed, int untilTurn, const std::function<void(test::OnlineBot&)>& hook = {},
                 bool landsOnly = true)
{
    Recording r;
    SetChosenColours(COLOUR_RED, COLOUR_RED, COLOUR_GREEN, COLOUR_GREEN, COLOUR_GREEN);
    ResetTable(3);
    plat::SeedRand(seed);
    test::OnlineBot bot;
    bot.SetLandsOnly(landsOnly);
    bool begun = false;
    Advice last;
    bool wasUp = false;
    for (int frame = 0; frame < 1500 * (untilTurn + 2) && s_TurnNumber <= untilTurn; ++frame) {
        if (hook)
            hook(bot);
        if (!s_LearnerRests)
            bot.Step();
        const char* const folder = std::getenv("TESSEL_SAVE_FRAMES");
        if (folder != nullptr)
            GetRaster()->Invalidate();
        Tick();
        if (!begun && s_GameBegun) {
            begun = true;
            r.learnerBegins = s_HumanTurn;
        }
        const bool up = GetOnlineAdviceBox() != nullptr;
        const Advice& now = GetOnlineAdvisorState().shown;
        if (up && (!wasUp || !IsSameAdvice(now, last))) {
            r.shown.push_back(
                {s_TurnNumber, s_HumanTurn, HumanState(), s_PastCombat, bot.LandsPlayed(), now.number, now.key, now.args});
            // Each piece of advice as it came up, to be looked at.
            if (folder != nullptr && s_TurnNumber <= 2)
                plat::headless::SaveFrameBmp(plat::headless::LastFrame(),
                                             std::string(folder) + "/advisor-seed" + std::to_string(seed) + "-" +
                                                 std::to_string(r.shown.size()) + "-advice" +
                                                 std::to_string(now.number) + ".bmp");
        }
        wasUp = up;
        last = now;
        if (GetPlayerState(PLAYER_HUMAN)->HasLost() || GetPlayerState(PLAYER_CPU)->HasLost())
            break;
    }
    return r;
}

std::string Numbers(const std::vector<Shown>& shown)
{
    std::string text;
    for (const Shown& s : shown)
        text += " " + std::to_string(s.turn) + (s.learnersTurn ? "L" : "O") + ":" + std::to_string(s.number);
    return text;
}

// The advice of the learner's first turn, up to its first land.
std::vector<Shown> FirstTurnBeforeLand(const Recording& r)
{
    std::vector<Shown> first;
    int turn = -1;
    for (const Shown& s : r.shown) {
        if (!s.learnersTurn)
            continue;
        if (turn < 0)
            turn = s.turn;
        if (s.turn != turn || s.landsPlayed > 0)
            break;
        first.push_back(s);
    }
    return first;
}

struct Beginner {
    const char* name;
    unsigned seed;
    bool learnerBegins;
    const char16_t* drawStepKey;
};

// Seeds whose toss lets the learner begin, and the CPU.
const Beginner BEGINNERS[] = {
    {"the learner begins", 7, true, u"ONL_SkippedDrawStep"},
    {"the CPU begins", 2, false, u"ONL_FirstDrawStep"},
};

// The draw step's advice says whether the learner's first turn had a draw: the beginner skips it, the other draws.
// Read with OK, it gives way to the advice to play a land, before the learner has played one.
TEST_F(OnlineAdvisorLoopTest, TheDrawStepAdviceSaysWhetherTheLearnerDrewAndGivesWayToTheLandAdvice)
{
    for (const Beginner& b : BEGINNERS) {
        SCOPED_TRACE(b.name);
        plat::headless::SetTime(0);
        Recording r;
        RunInside([&] { r = Record(b.seed, 2); });
        ASSERT_EQ(r.learnerBegins, b.learnerBegins) << "the seed's toss";
        const std::vector<Shown> first = FirstTurnBeforeLand(r);
        const auto draw = std::find_if(first.begin(), first.end(), [](const Shown& s) { return s.number == 5; });
        ASSERT_NE(draw, first.end()) << "no draw-step advice before the first land:" << Numbers(r.shown);
        EXPECT_TRUE(draw->key == b.drawStepKey);
        const auto land = std::find_if(draw, first.end(), [](const Shown& s) { return s.number == 7; });
        EXPECT_NE(land, first.end()) << "the land advice never followed the draw step's:" << Numbers(r.shown);
    }
}

// A learner with nothing tapped is told so in its untap step, once a game.
TEST_F(OnlineAdvisorLoopTest, NothingToUntapIsAdvisedOnceAGame)
{
    plat::headless::SetTime(0);
    Recording r;
    RunInside([&] { r = Record(2, 6); });
    ASSERT_FALSE(r.learnerBegins);
    const auto untap = std::count_if(r.shown.begin(), r.shown.end(), [](const Shown& s) { return s.number == 4; });
    EXPECT_EQ(untap, 1) << Numbers(r.shown);
    const auto first = std::find_if(r.shown.begin(), r.shown.end(), [](const Shown& s) { return s.learnersTurn; });
    ASSERT_NE(first, r.shown.end());
    EXPECT_EQ(first->number, 4) << "the learner's first turn begins with its untap step";
    EXPECT_EQ(first->step, 1);
}

// A card of the learner's hand given the looks and rules of another, free to cast.
void MakeFree(CardActor& card, CARD& copy, int id)
{
    copy = g_CardDefs[id];
    copy.m_Cost = ManaCost();
    card.SetCard(&copy);
}

std::vector<CardActor*> OwnHandSpells()
{
    std::vector<CardActor*> hand;
    for (CardActor* const card : GetCardActors())
        if (card->GetOwner() == PLAYER_HUMAN && card->IsHeld() && !card->IsInLibrary() && card->IsNotLeaving() &&
            !card->IsLand())
            hand.push_back(card);
    return hand;
}

CardActor* DamagedOpponentCreature(int id, int damage)
{
    CardActor* const creature = CreateCardActor(id, PLAYER_CPU);
    if (creature == nullptr)
        return nullptr;
    creature->SetInLibrary(false);
    creature->SetHeld(false);
    creature->SetTapState(TAP_READY);
    creature->SetPlayedMark(1);
    creature->SetDamage(damage);
    return creature;
}

struct CursorCase {
    const char* name;
    int number;
    // What the advice names first and next.
    const char16_t* first;
    const char16_t* next;
};

// Once the best creature to cast, or a damaged creature an instant finishes, was advised, the next advice of the
// kind names the next one: the learner's post-combat main phase with two such cards staged in its first turn.
TEST_F(OnlineAdvisorLoopTest, AnAdvisedCreatureGivesWayToTheNextOneOfItsKind)
{
    const CursorCase cases[] = {
        {"the best creature to cast", 19, u"Merenwyn", u"Selotric"},
        {"a creature an instant finishes", 17, u"Selotric", u"Merenwyn"},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.name);
        plat::headless::SetTime(0);
        Recording r;
        static CARD copies[3];
        bool staged = false;
        int stagedTurn = -1;
        RunInside([&] {
            r = Record(7, 2, [&](test::OnlineBot& bot) {
                if (staged || !s_HumanTurn || HumanState() != 5 || s_PastCombat || bot.LandsPlayed() == 0 ||
                    IsAnyCardMoving())
                    return;
                const std::vector<CardActor*> hand = OwnHandSpells();
                if (hand.size() < 2)
                    return;
                staged = true;
                stagedTurn = s_TurnNumber;
                if (c.number == 19) {
                    MakeFree(*hand[0], copies[0], CD_SELOTRIC);
                    MakeFree(*hand[1], copies[1], CD_MERENWYN);
                } else {
                    MakeFree(*hand[0], copies[2], CD_SAVOTNEL);
                    DamagedOpponentCreature(CD_SELOTRIC, 2);
                    DamagedOpponentCreature(CD_MERENWYN, 1);
                }
            });
        });
        ASSERT_TRUE(staged);
        std::vector<const Shown*> kind;
        for (const Shown& s : r.shown)
            if (s.turn == stagedTurn && s.learnersTurn && s.pastCombat && s.number == c.number)
                kind.push_back(&s);
        ASSERT_GE(kind.size(), 1u) << Numbers(r.shown);
        EXPECT_TRUE(kind[0]->args.at(c.number == 19 ? 0 : 1) == c.first);
        ASSERT_GE(kind.size(), 2u) << "advised once only:" << Numbers(r.shown);
        EXPECT_TRUE(kind[1]->args.at(c.number == 19 ? 0 : 1) == c.next);
    }
}

// A creature of the learner that has been on the table since its last turn, able to attack.
CardActor* SettledCreature(int id, int owner)
{
    CardActor* const creature = CreateCardActor(id, owner);
    if (creature == nullptr)
        return nullptr;
    creature->SetInLibrary(false);
    creature->SetHeld(false);
    creature->SetTapState(TAP_READY);
    creature->SetPlayedMark(1);
    return creature;
}

// The blocking explanation is given whole in each of the learner's first two attacks (its budget is two): every
// page of it, not only the last.
TEST_F(OnlineAdvisorLoopTest, TheBlockingExplanationShowsAllItsPagesInTwoTurns)
{
    plat::headless::SetTime(0);
    Recording r;
    CardActor* blocker = nullptr;
    RunInside([&] {
        r = Record(7, 3, [&](test::OnlineBot&) {
            if (!s_HumanTurn || HumanState() != 5 || s_PastCombat || s_TurnNumber < 1 || IsAnyCardMoving())
                return;
            if (blocker == nullptr) {
                SettledCreature(CD_MERENWYN, PLAYER_HUMAN);
                blocker = SettledCreature(CD_SELOTRIC, PLAYER_CPU);
            }
            // The opponent's creature stands ready to block in every attack of the learner.
            if (blocker != nullptr && blocker->IsNotLeaving())
                blocker->SetTapState(TAP_READY);
        });
    });
    ASSERT_NE(blocker, nullptr);
    std::vector<int> turnsWithPage2;
    std::vector<int> turnsWithPage1;
    for (const Shown& s : r.shown) {
        if (!s.learnersTurn || s.number != 43)
            continue;
        std::vector<int>& turns = s.key == u"ONL_ExplainBlocking1" ? turnsWithPage1 : turnsWithPage2;
        if (s.key != u"ONL_ExplainBlocking3" && (turns.empty() || turns.back() != s.turn))
            turns.push_back(s.turn);
    }
    EXPECT_GE(turnsWithPage1.size(), 2u) << "the first page:" << Numbers(r.shown);
    EXPECT_GE(turnsWithPage2.size(), 2u) << "the middle page:" << Numbers(r.shown);
}

// The learner casts Torummar: while its coming-in ability waits on the stack the advice says so, and once the
// ability has resolved the creature's own advice follows; the ability's advice does not come back.
TEST_F(OnlineAdvisorLoopTest, AResolvedAbilityGivesWayToTheCreaturesAdvice)
{
    plat::headless::SetTime(0);
    Recording r;
    static CARD copy;
    CardActor* torummar = nullptr;
    int stagedTurn = -1;
    int lifeBefore = 0;
    RunInside([&] {
        r = Record(7, 2, [&](test::OnlineBot& bot) {
            if (stagedTurn >= 0 && s_TurnNumber == stagedTurn && torummar != nullptr && !bot.ClickPending() &&
                torummar->IsHeld())
                bot.ClickCardNow(torummar);
            if (torummar != nullptr || !s_HumanTurn || HumanState() != 5 || s_PastCombat || s_TurnNumber < 1 ||
                bot.LandsPlayed() == 0 || IsAnyCardMoving() || GetSpellStack().GetCount() != 0)
                return;
            const std::vector<CardActor*> hand = OwnHandSpells();
            if (hand.empty())
                return;
            torummar = hand[0];
            MakeFree(*torummar, copy, CD_TORUMMAR);
            stagedTurn = s_TurnNumber;
            lifeBefore = GetPlayerState(PLAYER_HUMAN)->GetLife();
        });
    });
    ASSERT_NE(torummar, nullptr);
    std::vector<const Shown*> turn;
    for (const Shown& s : r.shown)
        if (s.turn == stagedTurn && s.learnersTurn)
            turn.push_back(&s);
    const auto resolved = std::find_if(turn.begin(), turn.end(), [](const Shown* s) { return s->number == 83; });
    ASSERT_NE(resolved, turn.end()) << "the creature's advice never came:" << Numbers(r.shown);
    EXPECT_TRUE((*resolved)->key == u"ONL_Torummar_Resolved2");
    EXPECT_TRUE(std::none_of(resolved, turn.end(), [](const Shown* s) { return s->number == 80; }))
        << "the ability's advice came back after it resolved:" << Numbers(r.shown);
    EXPECT_EQ(GetPlayerState(PLAYER_HUMAN)->GetLife(), lifeBefore + 3) << "the ability gains 3 life";
}

// The opponent's attack ends the game while its advice is on the screen: the advice goes with the game, its voice
// stops, and the end window's OK takes the learner back to the menus.
TEST_F(OnlineAdvisorLoopTest, AdviceOnScreenGoesWhenTheGameEnds)
{
    plat::headless::SetTime(0);
    RunInside([&] {
        bool staged = false;
        bool fieldPressed = false;
        s_LearnerRests = false;
        const Recording r = Record(7, 6, [&](test::OnlineBot& bot) {
            // Told of the damage, the learner takes it with the field's OK and leaves the advice up.
            if (staged && GetOnlineAdvice() == 102 && !fieldPressed) {
                fieldPressed = true;
                bot.PressFieldButtonNow(0);
            }
            s_LearnerRests = fieldPressed && !bot.ClickPending();
            const Actor* const cpu = FindActorByName(u"cpuplayer");
            if (staged || s_HumanTurn || s_TurnNumber < 2 || cpu == nullptr || cpu->GetState() != 5)
                return;
            staged = true;
            GetPlayerState(PLAYER_HUMAN)->SetLife(1, false);
            SettledCreature(CD_MERENWYN, PLAYER_CPU);
        });
        s_LearnerRests = false;
        ASSERT_TRUE(staged);
        ASSERT_TRUE(GetPlayerState(PLAYER_HUMAN)->HasLost()) << "the attack did not end the game:" << Numbers(r.shown);
        ASSERT_FALSE(r.shown.empty());
        EXPECT_FALSE(r.shown.back().learnersTurn) << "the last advice before the end:" << Numbers(r.shown);
        for (int i = 0; i < 60; ++i)
            Tick();
        SaveFrameNamed("game-end-advice");
        EXPECT_EQ(GetOnlineAdviceBox(), nullptr) << "advice " << GetOnlineAdvice() << " stays over the end window";
        EXPECT_EQ(VoiceQueueLength(), 0u);
        test::OnlineBot bot;
        for (int frame = 0; frame < 600 && s_GameMode == 3; ++frame) {
            bot.Step();
            Tick();
        }
        EXPECT_NE(s_GameMode, 3) << "the end window's OK did not end the game";
    });
}

// A game of the learner who casts, attacks and blocks: the opponent's attacks, which come first, advise the
// instants after the learner's blocks from a budget of their own, so the learner's later attacks still hear of
// instants after the opponent's blocks; each in words that fit whose attack it is.
TEST_F(OnlineAdvisorLoopTest, EachSidesAttackKeepsItsOwnInstantsAdvice)
{
    plat::headless::SetTime(0);
    Recording r;
    RunInside([&] { r = Record(2, 20, {}, false); });
    int learners = 0;
    int opponents = 0;
    for (const Shown& s : r.shown) {
        if (s.number != 51)
            continue;
        if (s.learnersTurn) {
            ++learners;
            EXPECT_TRUE(s.key == u"ONL_CombatInstants1" || s.key == u"ONL_CombatInstants2" ||
                        s.key == u"ONL_OPP_NOBLOCK1" || s.key == u"ONL_OPP_NOBLOCK2")
                << "turn " << s.turn << ": words of the learner's blocks in its own attack";
        } else {
            ++opponents;
            EXPECT_TRUE(s.key != u"ONL_OPP_NOBLOCK1" && s.key != u"ONL_OPP_NOBLOCK2") << "turn " << s.turn;
        }
    }
    EXPECT_GE(opponents, 1) << Numbers(r.shown);
    EXPECT_GE(learners, 1) << "the opponent's attacks spent the learner's advice:" << Numbers(r.shown);
}

// Advice whose words say "click OK" names the message field's OK: the box has no OK of its own, and the hint arrow
// points at the field's OK, from just beside it.
TEST_F(OnlineAdvisorLoopTest, AdviceThatNamesTheFieldsOkHasNoneOfItsOwnAndItsArrowPointsThere)
{
    plat::headless::SetTime(0);
    int endOfTurnShown = 0;
    int endOfTurnWithOk = 0;
    int arrows = 0;
    std::string misplaced;
    bool saved78 = false;
    bool savedArrow = false;
    int orangeOnCounts = -1;
    int tipX = 0;
    int fieldOkFrames = 0;
    RunInside([&] {
        Record(2, 2, [&](test::OnlineBot&) {
            // In the opponent's end step the learner reads a while before it presses the field's OK.
            bool offered = false;
            for (const GameDisplay::DrawnFieldPrompt& p : GetGameDisplay()->GetFieldPromptsDrawn())
                offered = offered || (p.buttons & GameDisplay::FIELD_BUTTON_OK) != 0;
            const bool endStep = !s_HumanTurn && test::CpuState() == 18;
            fieldOkFrames = endStep && offered ? fieldOkFrames + 1 : endStep ? fieldOkFrames : 0;
            s_LearnerRests = endStep && fieldOkFrames < 120;
            const Messagebox* const box = GetOnlineAdviceBox();
            if (box == nullptr)
                return;
            if (GetOnlineAdvice() == 78) {
                ++endOfTurnShown;
                endOfTurnWithOk += box->GetButtonCount() != 0 ? 1 : 0;
                if (!saved78 && endOfTurnShown == 90) {
                    saved78 = true;
                    SaveFrameNamed("advice78-field-ok");
                }
            }
            int x = 0;
            int y = 0;
            bool left = false;
            // The first damage's arrow points at a life number.
            if (!GetOnlineAdviceArrow(x, y, left) || !left || GetOnlineAdvice() == 102)
                return;
            ++arrows;
            const RasterRect ok = GetGameDisplay()->GetMessageFieldButtonRect();
            if (x < ok.right || x > ok.right + 6 || y < ok.top || y > ok.bottom)
                misplaced = "advice " + std::to_string(GetOnlineAdvice()) + " points at " + std::to_string(x) + "," +
                            std::to_string(y);
            if (!savedArrow && GetOnlineAdvice() != 78) {
                savedArrow = true;
                SaveFrameNamed("advice" + std::to_string(GetOnlineAdvice()) + "-arrow");
            }
            // The drawn arrow touches the OK, and lies on neither of the learner's library and hand counts beside it.
            if (orangeOnCounts < 0) {
                const test::Frame frame = test::DrawFrame("advice-arrow-counts");
                orangeOnCounts = 0;
                for (const RasterRect& count : {GetGameDisplay()->m_PileBoxes[0][0], GetGameDisplay()->m_PileBoxes[0][1]})
                    for (int py = count.top; py < count.bottom; ++py)
                        for (int px = count.left; px < count.right; ++px)
                            orangeOnCounts += IsArrowOrange(test::PixelAt(frame, px, py)) ? 1 : 0;
                tipX = ok.right + 100;
                for (int py = ok.top - 10; py < ok.bottom + 10; ++py)
                    for (int px = ok.right - 5; px < tipX; ++px)
                        if (IsArrowOrange(test::PixelAt(frame, px, py)))
                            tipX = px;
            }
        });
    });
    s_LearnerRests = false;
    ASSERT_GT(endOfTurnShown, 0) << "the end of the opponent's turn was never advised";
    EXPECT_EQ(endOfTurnWithOk, 0) << "the box carries an OK of its own";
    EXPECT_GT(arrows, 0) << "no arrow at the field's OK";
    EXPECT_EQ(misplaced, "");
    EXPECT_EQ(orangeOnCounts, 0) << "the arrow lies on the library or hand count";
    const RasterRect ok = GetGameDisplay()->GetMessageFieldButtonRect();
    EXPECT_LE(tipX, ok.right + 6) << "the drawn arrow stops short of the OK";
}

// Boxes of every width take the place of the first one: each stays left of the table's right frame.
TEST_F(OnlineAdvisorLoopTest, EveryAdviceBoxStaysInsideTheTablesFrame)
{
    plat::headless::SetTime(0);
    std::string crossing;
    std::set<int> widths;
    RunInside([&] {
        Record(2, 6, [&](test::OnlineBot&) {
            const Messagebox* const box = GetOnlineAdviceBox();
            if (box == nullptr || box->WasMovedByLearner())
                return;
            widths.insert(box->GetWidth());
            const int frameLeft = GetGameDisplay()->GetZoneRectByIndex(RIGHT_FRAME_ZONE).left;
            if (box->GetRight() > frameLeft && crossing.empty()) {
                crossing = "advice " + std::to_string(GetOnlineAdvice()) + " reaches " +
                           std::to_string(box->GetRight()) + " over the frame at " + std::to_string(frameLeft);
                SaveFrameNamed("advice-over-frame");
            }
        }, false);
    });
    EXPECT_GE(widths.size(), 2U) << "all boxes were of one width";
    EXPECT_EQ(crossing, "");
}

// The first combat damage to a player is told with an arrow at the life number on its portrait: the arrow is seen,
// its tip at the number.
TEST_F(OnlineAdvisorLoopTest, TheFirstDamagesArrowIsSeenAtTheLifeNumber)
{
    plat::headless::SetTime(0);
    int orange = -1;
    RunInside([&] {
        bool staged = false;
        Record(7, 4,
               [&](test::OnlineBot&) {
                   // The opponent gets a creature to attack the learner, who has none to block with.
                   const Actor* const cpu = FindActorByName(u"cpuplayer");
                   if (!staged && !s_HumanTurn && s_TurnNumber >= 2 && cpu != nullptr && cpu->GetState() == 5) {
                       staged = true;
                       SettledCreature(CD_MERENWYN, PLAYER_CPU);
                   }
                   int x = 0;
                   int y = 0;
                   bool left = false;
                   if (orange >= 0 || GetOnlineAdvice() != 102 || !GetOnlineAdviceArrow(x, y, left))
                       return;
                   const test::Frame frame = test::DrawFrame("advice102-arrow");
                   orange = 0;
                   const int from = left ? x - 22 : x - 48;
                   for (int py = y - 20; py < y + 20; ++py)
                       for (int px = from; px < from + 70; ++px)
                           orange += IsArrowOrange(test::PixelAt(frame, px, py)) ? 1 : 0;
                   // The tip at the number: beside the portrait's right edge, at the number's height.
                   const int defender = s_HumanTurn ? PLAYER_CPU : PLAYER_HUMAN;
                   const RasterRect& life = GetGameDisplay()->m_LifeRects[static_cast<std::size_t>(defender)];
                   EXPECT_TRUE(std::abs(x - life.right) <= 12 && y >= life.top && y <= life.bottom)
                       << "the arrow points at " << x << "," << y;
               });
    });
    ASSERT_GE(orange, 0) << "no first damage was told with its arrow";
    EXPECT_GT(orange, 200) << "the arrow is hidden";
}

// Advice whose words send the learner to the message field's OK stands only while the field offers it: not while
// the field waits for the opponent (its answer to the learner's spell, its blocks), not before the opponent's
// driver has put its prompt there; and the hint arrow points at that OK. The learner casts, attacks and blocks, in games of two seeds; a box may
// outlast the field's OK by the two frames the advisor takes to see the field change.
TEST_F(OnlineAdvisorLoopTest, AdviceThatNamesTheFieldsOkStandsOnlyWhileTheFieldOffersIt)
{
    for (const unsigned seed : {2u, 7u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        plat::headless::SetTime(0);
        int checked = 0;
        int without = 0;
        std::string worst;
        int worstFrames = 0;
        std::string unpointed;
        RunInside([&] {
            Record(seed, 6,
                   [&](test::OnlineBot&) {
                       const Messagebox* const box = GetOnlineAdviceBox();
                       const std::u16string words = box != nullptr ? AdviceText(GetOnlineAdvisorState().shown) : u"";
                       if (box == nullptr || test::NamedButtonsIn(words, {GetString(u"STR_OK")}).empty()) {
                           without = 0;
                           return;
                       }
                       ++checked;
                       int x = 0;
                       int y = 0;
                       bool left = false;
                       if (box->GetButtonCount() == 0 && !GetOnlineAdviceArrow(x, y, left) && unpointed.empty())
                           unpointed = "advice " + std::to_string(GetOnlineAdvice()) + " '" + plat::ToUtf8(words) + "'";
                       bool offered = false;
                       for (const GameDisplay::DrawnFieldPrompt& p : GetGameDisplay()->GetFieldPromptsDrawn())
                           offered = offered || (p.buttons & GameDisplay::FIELD_BUTTON_OK) != 0;
                       without = offered ? 0 : without + 1;
                       if (without > worstFrames) {
                           worstFrames = without;
                           worst = "advice " + std::to_string(GetOnlineAdvice()) + " '" + plat::ToUtf8(words) +
                                   "' in turn " + std::to_string(s_TurnNumber) + (s_HumanTurn ? " (learner's)" : " (CPU's)");
                       }
                   },
                   false);
        });
        EXPECT_GT(checked, 0) << "no advice named the field's OK";
        EXPECT_LE(worstFrames, 2) << worst << " stood " << worstFrames << " frames with no OK in the field";
        EXPECT_EQ(unpointed, "") << "names the field's OK with no arrow at it";
    }
}

// Beside the basic game's advisor, which tells what the hand can do, the message field says only what to click:
// none of its words that offer instants, spells or a land are shown, whatever the hand holds, while its plain
// words are. The learner who casts what it can meets the turn's steps and the stack.
TEST_F(OnlineAdvisorLoopTest, TheFieldBesideTheAdvisorSaysOnlyWhatToClick)
{
    const char16_t* const offers[] = {u"ONL_PRE_L", u"ONL_PRE_NL", u"ONL_POST_L", u"ONL_POST_NL",
                                      u"ONL_DECL_ATT_IA", u"ONL_DECL_BLOCK_IA", u"ONL_DECL_NOBLOCK_IA",
                                      u"ONL_EOT_IA_PROMPT", u"ONL_BEGIN_COMBAT_IA", u"ONL_OPP_DECL_ATT_IA",
                                      u"ONL_OPP_DECL_BLOCK_IA", u"ONL_OPP_DECL_NOBLOCK_IA",
                                      u"STACK_PLAYER_IA_PROMPT"};
    std::set<std::string> offered;
    std::set<std::string> plainUnseen;
    RunInside([&] {
        for (const char16_t* const key : {u"ONL_PRE_OK", u"ONL_POST_OK", u"STACK_PLAYER_OK_PROMPT"})
            plainUnseen.insert(plat::ToUtf8(key));
        Record(5, 5,
               [&](test::OnlineBot& bot) {
                   bot.SetCastsInstants(true);
                   for (const GameDisplay::DrawnFieldPrompt& p : GetGameDisplay()->GetFieldPromptsDrawn()) {
                       for (const char16_t* const key : offers)
                           if (p.text == KeyText(key))
                               offered.insert(plat::ToUtf8(key) + " beside advice " +
                                              std::to_string(GetOnlineAdviceBox() != nullptr ? GetOnlineAdvice() : 0));
                       for (const char16_t* const key : {u"ONL_PRE_OK", u"ONL_POST_OK", u"STACK_PLAYER_OK_PROMPT"})
                           if (p.text == KeyText(key))
                               plainUnseen.erase(plat::ToUtf8(key));
                   }
               },
               false);
    });
    for (const std::string& offer : offered)
        ADD_FAILURE() << "the field offers what the advisor tells: " << offer;
    for (const std::string& key : plainUnseen)
        ADD_FAILURE() << key << " was never shown";
}

// The learner attacks with the stops after attackers and after blockers on: the advice that its attackers are
// declared, which sends it to the field's OK to let the opponent block, is gone once the opponent has blocked.
TEST_F(OnlineAdvisorLoopTest, TheDeclaredAttacksAdviceGoesOnceTheOpponentHasBlocked)
{
    plat::headless::SetTime(0);
    CardActor* attacker = nullptr;
    bool declared = false;
    int blockedFrames = 0;
    std::vector<std::u16string> keysAfterBlocks;
    RunInside([&] {
        Record(7, 3, [&](test::OnlineBot& bot) {
            if (attacker == nullptr) {
                if (!s_HumanTurn || HumanState() != 5 || s_PastCombat || s_TurnNumber < 1 || IsAnyCardMoving())
                    return;
                attacker = SettledCreature(CD_MERENWYN, PLAYER_HUMAN);
                SettledCreature(CD_SELOTRIC, PLAYER_CPU);
                for (const int step : {STOP_DECLARE_ATTACKERS, STOP_DECLARE_BLOCKERS})
                    GetPhaseStops().inUse[0][static_cast<std::size_t>(step)] = 1;
                return;
            }
            if (s_HumanTurn && HumanState() == 7 && s_AttackStep == 0 && !attacker->IsAttacking() &&
                !bot.ClickPending())
                declared = bot.ClickCardNow(attacker) || declared;
            // The learner reads the advice of the blocked attack a while before it goes on.
            if (s_HumanTurn && s_CpuBlockStep >= 2 && blockedFrames < 90) {
                ++blockedFrames;
                if (const Messagebox* const box = GetOnlineAdviceBox(); box != nullptr)
                    keysAfterBlocks.push_back(GetOnlineAdvisorState().shown.key);
            }
            s_LearnerRests = s_HumanTurn && s_CpuBlockStep >= 2 && blockedFrames < 90;
        });
    });
    s_LearnerRests = false;
    ASSERT_TRUE(declared);
    ASSERT_GT(blockedFrames, 0) << "the opponent never blocked";
    EXPECT_FALSE(keysAfterBlocks.empty()) << "no advice after the blocks";
    for (const std::u16string& key : keysAfterBlocks)
        EXPECT_TRUE(key != u"ONL_AttackDeclaredInst1" && key != u"ONL_AttackDeclaredInst2")
            << "the declared attack's words stay after the blocks";
}

// Advice that stands beside a field prompt whose OK goes on (play a land, a creature seen again, combat damage)
// has no OK of its own: it goes when the field's OK is pressed or its step ends, and is not carried into the next
// step. A learner who casts, attacks and blocks plays until each has come; a box may outlast its step by the frame
// the advisor takes to see the step change.
TEST_F(OnlineAdvisorLoopTest, AdviceBesideTheFieldHasNoOkAndGoesWithItsStep)
{
    plat::headless::SetTime(0);
    std::map<int, int> shown;
    std::map<int, int> withOk;
    std::string carried;
    int number = 0;
    int step = -1;
    bool turn = false;
    int past = 0;
    RunInside([&] {
        Record(7, 10,
               [&](test::OnlineBot&) {
                   const Messagebox* const box = GetOnlineAdviceBox();
                   const int now = box != nullptr ? GetOnlineAdvice() : 0;
                   const int active = s_HumanTurn ? HumanState() : test::CpuState();
                   if (now != number) {
                       number = now;
                       step = active;
                       turn = s_HumanTurn;
                       past = 0;
                       if (now == 7 || now == 85 || now == 102) {
                           ++shown[now];
                           withOk[now] += box->GetButtonCount() != 0 ? 1 : 0;
                       }
                   }
                   if (now != 7 && now != 85 && now != 102)
                       return;
                   past = active != step || s_HumanTurn != turn ? past + 1 : 0;
                   if (past > 1)
                       carried = "advice " + std::to_string(now) + " came in step " + std::to_string(step) +
                                 " and stands in step " + std::to_string(active);
               },
               false);
    });
    for (const int n : {7, 85, 102}) {
        EXPECT_GT(shown[n], 0) << "advice " << n << " never came";
        EXPECT_EQ(withOk[n], 0) << "advice " << n << " carries an OK of its own";
    }
    EXPECT_EQ(carried, "");
}

// The learner's only creature would die in any fight with the opponent's: the advice neither tells it to block
// with a creature that survives (when the opponent attacks) nor that it could have attacked (when it did not).
TEST_F(OnlineAdvisorLoopTest, AdviceAboutAFightCountsOnlyCreaturesThatWouldSurviveIt)
{
    plat::headless::SetTime(0);
    Recording r;
    CardActor* small = nullptr;
    CardActor* big = nullptr;
    int stagedTurn = -1;
    RunInside([&] {
        r = Record(7, 4, [&](test::OnlineBot&) {
            if (!s_HumanTurn || HumanState() != 5 || s_PastCombat || s_TurnNumber < 1 || IsAnyCardMoving())
                return;
            if (small == nullptr) {
                small = SettledCreature(CD_ZOLARGAST, PLAYER_HUMAN);
                big = SettledCreature(CD_GREANTON, PLAYER_CPU);
                stagedTurn = s_TurnNumber;
            }
            // The opponent's creature stands ready to block in every turn of the learner, after its own attacks.
            if (big != nullptr && big->IsNotLeaving())
                big->SetTapState(TAP_READY);
        });
    });
    ASSERT_NE(small, nullptr);
    int loneAttacks = 0;
    for (const Shown& s : r.shown) {
        if (s.turn < stagedTurn)
            continue;
        EXPECT_NE(s.number, 16) << "turn " << s.turn << ": 'could have attacked' with a creature that would die";
        if (s.number == 58) {
            ++loneAttacks;
            EXPECT_TRUE(s.key != u"ONL_BlockLoneAttacker") << "turn " << s.turn << ": told to block with a survivor";
        }
    }
    EXPECT_GT(loneAttacks, 0) << "the opponent's creature never attacked alone:" << Numbers(r.shown);
}

// Which part of a turn a step lies in: before combat, combat, after combat, the end step.
int TurnPart(int state, bool pastCombat)
{
    if (state == 18)
        return 3;
    if (state == 7 || (state >= 9 && state <= 12))
        return 1;
    return pastCombat ? 2 : 0;
}

// A learner who reads the advice but never presses its box's own OK goes on with the message field: each box
// with an OK of its own goes when the learner has moved on past its moment, and other advice follows.
TEST_F(OnlineAdvisorLoopTest, AdviceWithItsOwnOkGoesWhenTheLearnerMovesOnWithoutIt)
{
    plat::headless::SetTime(0);
    Recording r;
    bool staged = false;
    std::string stood;
    int number = 0;
    int part = -1;
    bool turn = false;
    int past = 0;
    RunInside([&] {
        r = Record(7, 5, [&](test::OnlineBot& bot) {
            bot.SetLeavesAdvice(true);
            if (!staged && s_HumanTurn && HumanState() == 5 && !s_PastCombat && s_TurnNumber >= 1 &&
                !IsAnyCardMoving()) {
                staged = true;
                SettledCreature(CD_ZOLARGAST, PLAYER_HUMAN);
            }
            const Messagebox* const box = GetOnlineAdviceBox();
            const int now = box != nullptr && box->GetButtonCount() != 0 ? GetOnlineAdvice() : 0;
            const int active = s_HumanTurn ? HumanState() : test::CpuState();
            const int nowPart = TurnPart(active, s_PastCombat);
            if (now != number) {
                number = now;
                part = nowPart;
                turn = s_HumanTurn;
                past = 0;
            }
            if (now == 0)
                return;
            past = nowPart != part || s_HumanTurn != turn ? past + 1 : 0;
            if (past > 2 && stood.empty())
                stood = "advice " + std::to_string(now) + " '" + plat::ToUtf8(AdviceText(GetOnlineAdvisorState().shown)) +
                        "' came in part " + std::to_string(part) + " of turn " + std::to_string(s_TurnNumber) +
                        " and stands in part " + std::to_string(nowPart);
        });
    });
    ASSERT_TRUE(staged);
    EXPECT_EQ(stood, "") << Numbers(r.shown);
}

// The opponent attacks the learner, who has no creature and no mana left, and casts Praunrik on its attacker at the stop after the
// (empty) blocks: while the spell waits on the stack the field's OK resolves it, and the advice does not say that
// OK deals combat damage, nor that blockers are set.
TEST_F(OnlineAdvisorLoopTest, AdviceWhileTheOpponentsPumpWaitsOnTheStackSaysNoOkDealsDamage)
{
    plat::headless::SetTime(0);
    static CARD copy;
    CardActor* pump = nullptr;
    int onStackFrames = 0;
    std::string misread;
    RunInside([&] {
        Record(7, 3, [&](test::OnlineBot&) {
            const Actor* const cpu = FindActorByName(u"cpuplayer");
            if (pump == nullptr && !s_HumanTurn && s_TurnNumber >= 2 && cpu != nullptr && cpu->GetState() == 5 &&
                !s_PastCombat && !IsAnyCardMoving()) {
                for (CardActor* const card : GetCardActors())
                    if (pump == nullptr && card->GetOwner() == PLAYER_CPU && card->IsHeld() && !card->IsInLibrary() &&
                        card->IsNotLeaving() && !card->IsLand())
                        pump = card;
                if (pump == nullptr)
                    return;
                MakeFree(*pump, copy, CD_PRAUNRIK);
                SettledCreature(CD_GREANTON, PLAYER_CPU);
                // The learner's lands are spent: it has no instant to cast.
                for (CardActor* const card : GetCardActors())
                    if (card->GetOwner() == PLAYER_HUMAN && card->IsLand() && card->GetTapState() == TAP_READY)
                        card->SetTapState(TAP_TAPPED);
                for (const int step : {STOP_DECLARE_ATTACKERS, STOP_DECLARE_BLOCKERS})
                    GetPhaseStops().inUse[1][static_cast<std::size_t>(step)] = 1;
            }
            if (pump == nullptr || !pump->IsOnStack())
                return;
            ++onStackFrames;
            if (GetOnlineAdviceBox() == nullptr)
                return;
            const std::string words = plat::ToUtf8(AdviceText(GetOnlineAdvisorState().shown));
            if (misread.empty() && (words.find("deal combat damage") != std::string::npos ||
                                    words.find("blockers are set") != std::string::npos))
                misread = words;
        });
    });
    ASSERT_NE(pump, nullptr);
    ASSERT_GT(onStackFrames, 0) << "the opponent never cast its pump";
    EXPECT_EQ(misread, "");
}

} // namespace

// The opponent attacks a learner with no creature to block with: the advice that says so and sends it to the
// field's OK stands beside that OK while the learner reads it for three seconds, and the game waits for the OK
// meanwhile (showing the words does not pass the block step); the OK goes on, and the game to its later turns. The
// learner watch reads the whole game.
TEST_F(OnlineAdvisorLoopTest, TheDefencelessAdviceStandsWithTheFieldsOkAndTheGameWaitsForIt)
{
    plat::headless::SetTime(0);
    constexpr std::uint32_t READING_MS = 3000;
    std::uint32_t since = 0;
    bool read = false;
    int frames = 0;
    int framesWithOk = 0;
    int blockStepBefore = -1;
    int blockStepAfter = -1;
    int lastTurn = 0;
    int adviceTurn = 0;
    test::LearnerWatch watch(3, "defenceless");
    RunInside([&] {
        Record(7, 8, [&](test::OnlineBot&) {
            watch.Look();
            lastTurn = s_TurnNumber;
            const bool defenceless = GetOnlineAdviceBox() != nullptr && GetOnlineAdvisorState().shown.number == 62;
            if (read || (!defenceless && since == 0))
                return;
            if (since == 0) {
                since = plat::TimeGetTime();
                blockStepBefore = s_HumanBlockStep;
                adviceTurn = s_TurnNumber;
            }
            s_LearnerRests = plat::TimeGetTime() - since < READING_MS;
            if (!s_LearnerRests) {
                read = true;
                blockStepAfter = s_HumanBlockStep;
                SaveFrameNamed("defenceless-advice-read");
                return;
            }
            if (!defenceless)
                return;
            ++frames;
            for (const GameDisplay::DrawnFieldPrompt& p : GetGameDisplay()->GetFieldPromptsDrawn())
                if ((p.buttons & GameDisplay::FIELD_BUTTON_OK) != 0) {
                    ++framesWithOk;
                    break;
                }
        });
    });
    s_LearnerRests = false;
    ASSERT_NE(since, 0u) << "the defenceless advice never came";
    EXPECT_GT(frames, 60) << "the advice went before the learner read it";
    // The advisor sees what the field offers a frame after it is drawn.
    EXPECT_GE(framesWithOk, frames - 2) << "the advice stood without the field's OK";
    EXPECT_EQ(blockStepBefore, 0) << "the block step had passed when the advice came";
    EXPECT_EQ(blockStepAfter, 0) << "the block step passed while the learner read, before any OK";
    EXPECT_GT(lastTurn, adviceTurn + 1) << "the game stood still";
    test::ExpectWatchedClean(watch);
}
