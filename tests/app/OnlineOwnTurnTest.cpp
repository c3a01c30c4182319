// The learner's own turn in the online game, in the real frame loop with the shipped data: what the learner does
// with its instants and its creatures' abilities there, by clicking as a person would.
#include "tests/app/AppFixture.h"
#include "tests/app/LearnerWatch.h"
#include "tests/app/MouseGesture.h"
#include "tests/app/OnlineBot.h"
#include "tests/app/WakeWatch.h"

#include "cards/CardActor.h"
#include "cards/CardIds.h"
#include "cards/CardWindow.h"
#include "cards/CardWindows.h"
#include "cards/MessagePrompts.h"
#include "cards/TableReset.h"
#include "cards/TableScene.h"
#include "engine/core/StringTable.h"
#include "engine/core/TextHelpers.h"
#include "engine/raster/Raster.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "gui/GUI_Manager.h"
#include "gui/Messagebox.h"
#include "gui/OldButton.h"
#include "gui/OldDialog.h"
#include "gamestate/OnlineTurnState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TableFlowState.h"
#include "lessons/HumanOnlineTurn.h"
#include "lessons/OnlineAdvice.h"
#include "lessons/OnlineAdviceState.h"
#include "lessons/OnlineAdvisor.h"
#include "rules/BoardQueries.h"
#include "rules/CombatDamage.h"
#include "rules/Decks.h"
#include "rules/GameQueries.h"
#include "rules/HumanPayment.h"
#include "rules/ManaPool.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"
#include "rules/TableSelection.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int CPU_PANEL_ZONE = 2;

class OnlineOwnTurnTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        UseShippedData({"level03_u.cfg", "level04_u.cfg"});
        ForgetLastGame();
    }
};

using test::CpuState;
using test::HumanState;
using test::PlayQueuedClick;
using test::Tick;

void SaveFrame(const std::string& name)
{
    if (const char* const folder = std::getenv("TESSEL_SAVE_FRAMES")) {
        GetRaster()->Invalidate();
        Tick();
        plat::headless::SaveFrameBmp(plat::headless::LastFrame(), std::string(folder) + "/" + name + ".bmp");
    }
}

bool InOwnMainPhase()
{
    return s_GameBegun && s_HumanTurn && s_MulliganState == 1 && HumanState() == 5 &&
           GetSpellStack().GetCount() == 0 && !GetSpellStack().IsPaused() && !GetPaymentState().paying &&
           !IsAnyCardMoving();
}

// The lands-only learner plays on until its own main phase stands, with its land played when it had one.
void ReachOwnMain(test::OnlineBot& bot)
{
    int frame = 0;
    for (; frame < 4000 && !(InOwnMainPhase() && s_TurnNumber >= 1 && bot.LandsPlayed() > 0); ++frame) {
        bot.Step();
        Tick();
    }
    ASSERT_TRUE(InOwnMainPhase()) << "the learner's main phase never stood: turn " << s_TurnNumber << " state "
                                  << HumanState();
    // The land's click plays out and the land lies on the table.
    for (int i = 0; i < 10 && bot.ClickPending(); ++i) {
        bot.Step();
        Tick();
    }
    for (int frame = 0; frame < 300 && (frame < 10 || IsAnyCardMoving()); ++frame)
        Tick();
}

// A new game of the mode with the red and green decks, played by the lands-only learner up to its own main phase.
void StartAtOwnMain(test::OnlineBot& bot, int mode)
{
    SetChosenColours(COLOUR_RED, COLOUR_RED, COLOUR_GREEN, COLOUR_GREEN, COLOUR_GREEN);
    ResetTable(mode);
    plat::SeedRand(3);
    bot.SetLandsOnly(true);
    ReachOwnMain(bot);
}

// The learner plays on until the next turn has begun: the game does not stand still.
void PlayOnToTheNextTurn(test::OnlineBot& bot)
{
    const int turn = s_TurnNumber;
    for (int frame = 0; frame < 6000 && s_TurnNumber == turn; ++frame) {
        bot.Step();
        Tick();
    }
    EXPECT_GT(s_TurnNumber, turn) << "the game stood still";
}

CardActor* OwnHandCard()
{
    for (CardActor* const card : GetCardActors())
        if (card->GetOwner() == PLAYER_HUMAN && card->IsHeld() && !card->IsInLibrary() && card->IsNotLeaving() &&
            !card->IsLand())
            return card;
    for (CardActor* const card : GetCardActors())
        if (card->GetOwner() == PLAYER_HUMAN && card->IsHeld() && !card->IsInLibrary() && card->IsNotLeaving())
            return card;
    return nullptr;
}

// A creature of the learner that has been on the table since its last turn.
CardActor* SettledOwnCreature(int id)
{
    CardActor* const creature = CreateCardActor(id, PLAYER_HUMAN);
    if (creature == nullptr)
        return nullptr;
    creature->SetInLibrary(false);
    creature->SetHeld(false);
    creature->SetTapState(TAP_READY);
    creature->SetPlayedMark(1);
    return creature;
}

// A creature of the opponent that has been on the table since its last turn.
CardActor* SettledCpuCreature(int id)
{
    CardActor* const creature = CreateCardActor(id, PLAYER_CPU);
    if (creature == nullptr)
        return nullptr;
    creature->SetHeld(false);
    creature->SetTapState(TAP_READY);
    creature->SetPlayedMark(1);
    return creature;
}

struct OwnTurnCase {
    const char* name;
    int mode;
    // The instant clicked in the hand, or the creature put on the table whose ability is clicked.
    int id;
    bool instant;
    int cpuLifeChange;
    int learnerLifeChange;
    // Red mana in the learner's pool for the ability's cost.
    int redInPool = 0;
};

const OwnTurnCase OWN_TURN_CASES[] = {
    {"basic game, Savotnel at the opponent", 3, CD_SAVOTNEL, true, -2, 0},
    {"full game, Selotric's tap ability", 4, CD_SELOTRIC, false, 0, 1},
    // Its ability is for its controller's own turn.
    {"full game, Fenansar's ability", 4, CD_FENANSAR, false, 0, 2, 2},
};

// In its own main phase the learner casts an instant (aimed at the opponent with a click on its panel) or uses a
// creature's ability, and it resolves: the opponent idles meanwhile, which does not hold the learner.
TEST_F(OnlineOwnTurnTest, TheLearnerCastsInstantsAndUsesAbilitiesInItsOwnMainPhase)
{
    for (const OwnTurnCase& c : OWN_TURN_CASES) {
        SCOPED_TRACE(c.name);
        plat::headless::SetTime(0);
        RunInside([&c] {
            test::OnlineBot bot;
            ASSERT_NO_FATAL_FAILURE(StartAtOwnMain(bot, c.mode));
            PlayerState& human = *GetPlayerState(PLAYER_HUMAN);
            const int cpuLife = GetPlayerState(PLAYER_CPU)->GetLife();
            const int learnerLife = human.GetLife();
            CardActor* clicked = nullptr;
            if (c.instant) {
                clicked = OwnHandCard();
                ASSERT_NE(clicked, nullptr);
                clicked->SetCard(&g_CardDefs[c.id]);
                human.m_ManaPool = g_CardDefs[c.id].m_Cost;
            } else {
                clicked = SettledOwnCreature(c.id);
                ASSERT_NE(clicked, nullptr);
                human.m_ManaPool.red += c.redInPool;
            }
            // A card still sliding to its place cannot be clicked yet: a person waits for it.
            for (int frame = 0; frame < 300 && !bot.ClickCardNow(clicked); ++frame)
                Tick();
            ASSERT_TRUE(bot.ClickPending()) << "the card never lay still";
            PlayQueuedClick(bot);
            const TableSelection& selection = GetTableSelection();
            if (c.instant) {
                ASSERT_EQ(selection.pendingSpell, clicked) << "the click did not start the instant";
                SaveFrame(std::string("own-turn-instant-mode") + std::to_string(c.mode));
                bot.ClickZoneNow(CPU_PANEL_ZONE);
                PlayQueuedClick(bot);
            } else {
                EXPECT_TRUE(selection.pendingAbility == clicked || GetSpellStack().GetCount() != 0 ||
                            human.GetLife() != learnerLife)
                    << "the click did not start the ability";
            }
            const auto resolved = [&] {
                return GetPlayerState(PLAYER_CPU)->GetLife() == cpuLife + c.cpuLifeChange &&
                       human.GetLife() == learnerLife + c.learnerLifeChange;
            };
            for (int frame = 0; frame < 900 && !resolved(); ++frame) {
                bot.Step();
                Tick();
            }
            EXPECT_EQ(GetPlayerState(PLAYER_CPU)->GetLife(), cpuLife + c.cpuLifeChange);
            EXPECT_EQ(human.GetLife(), learnerLife + c.learnerLifeChange);
            EXPECT_TRUE(s_HumanTurn) << "it resolved in the learner's own turn";
        });
    }
}

// The learner's creature that can attack, settled on the table in its main phase; the learner's click on the field's
// OK ends the main phase and the attack step opens.
CardActor* OpenAttackStep(test::OnlineBot& bot)
{
    CardActor* const creature = SettledOwnCreature(CD_MERENWYN);
    if (creature == nullptr)
        return nullptr;
    for (int frame = 0; frame < 300 && IsAnyCardMoving(); ++frame)
        Tick();
    bot.PressFieldButtonNow(0);
    PlayQueuedClick(bot);
    return creature;
}

// The attack step offers its OK from its start, so a learner who does not want to attack goes on at once; and one
// press on a creature declares it, even a quick one that moves onto it and presses in the same frame.
TEST_F(OnlineOwnTurnTest, TheAttackStepOffersItsOkAtOnceAndOnePressDeclares)
{
    for (const bool attack : {false, true}) {
        SCOPED_TRACE(attack ? "one quick press on the creature" : "the field's OK");
        plat::headless::SetTime(0);
        RunInside([attack] {
            test::OnlineBot bot;
            ASSERT_NO_FATAL_FAILURE(StartAtOwnMain(bot, 3));
            CardActor* const creature = OpenAttackStep(bot);
            ASSERT_NE(creature, nullptr);
            ASSERT_EQ(HumanState(), 7) << "the main phase's OK did not end it";
            for (int i = 0; i < 10; ++i)
                Tick();
            if (attack) {
                bot.SetMoveAndPressTogether(true);
                for (int frame = 0; frame < 300 && !bot.ClickCardNow(creature); ++frame)
                    Tick();
                SaveFrame("attack-step-creature");
                ASSERT_TRUE(bot.ClickPending()) << "the creature never showed to be clicked";
                PlayQueuedClick(bot);
                EXPECT_TRUE(creature->IsAttacking()) << "one press did not declare it";
                SaveFrame("attack-declared");
            } else {
                SaveFrame("attack-step-opened");
                bot.PressFieldButtonNow(0);
                PlayQueuedClick(bot);
                EXPECT_EQ(HumanState(), 5) << "the field's OK did not end the attack step";
                EXPECT_TRUE(s_PastCombat);
                EXPECT_FALSE(creature->IsAttacking());
            }
        });
    }
}

// The full game's learner clicks its own creature whose ability costs a colour that was part of its casting cost:
// the payment asks for the ability's cost, its Cancel gives the ability up, and paid with a land the ability
// resolves.
TEST_F(OnlineOwnTurnTest, AnAbilityOfACreatureAsksForTheAbilitysOwnCost)
{
    RunInside([] {
        SetChosenColours(COLOUR_RED, COLOUR_RED, COLOUR_GREEN, COLOUR_GREEN, COLOUR_GREEN);
        ResetTable(4);
        plat::SeedRand(3);
        test::OnlineBot bot;
        bot.SetLandsOnly(true);
        const auto readyMountain = []() -> CardActor* {
            for (CardActor* const card : GetCardActors())
                if (card->GetOwner() == PLAYER_HUMAN && card->IsLand() && !card->IsHeld() && card->IsNotLeaving() &&
                    card->GetTapState() == TAP_READY && card->GetColorIndex() == 1)
                    return card;
            return nullptr;
        };
        const auto cpuMain = [&] {
            return s_GameBegun && !s_HumanTurn && CpuState() == 5 && GetSpellStack().GetCount() == 0 &&
                   !GetPaymentState().paying && readyMountain() != nullptr && !IsAnyCardMoving();
        };
        for (int frame = 0; frame < 4000 && !cpuMain(); ++frame) {
            bot.Step();
            Tick();
        }
        ASSERT_TRUE(cpuMain()) << "the opponent's main phase with a ready Mountain never came";
        // Merenwyn, cast earlier: its record still holds what was paid for it.
        CardActor* const merenwyn = SettledOwnCreature(CD_MERENWYN);
        ASSERT_NE(merenwyn, nullptr);
        merenwyn->GetPaidMana() = g_CardDefs[CD_MERENWYN].m_Cost;
        const ManaCost& abilityCost = merenwyn->GetAbility()->cost;
        for (int frame = 0; frame < 300 && !bot.ClickCardNow(merenwyn); ++frame)
            Tick();
        ASSERT_TRUE(bot.ClickPending());
        PlayQueuedClick(bot);
        const TableSelection& selection = GetTableSelection();
        ASSERT_EQ(selection.pendingAbility, merenwyn);
        EXPECT_TRUE(GetPaymentState().paying) << "no payment was asked for";
        EXPECT_EQ(GetPaymentState().outstanding, abilityCost);
        SaveFrame("ability-payment");
        bot.PressFieldButtonNow(0);
        PlayQueuedClick(bot);
        EXPECT_EQ(selection.pendingAbility, nullptr) << "the Cancel did not give the ability up";
        EXPECT_FALSE(GetPaymentState().paying);

        ASSERT_TRUE(bot.ClickCardNow(merenwyn));
        PlayQueuedClick(bot);
        ASSERT_EQ(selection.pendingAbility, merenwyn);
        CardActor* const mountain = readyMountain();
        ASSERT_NE(mountain, nullptr);
        ASSERT_TRUE(bot.ClickCardNow(mountain));
        PlayQueuedClick(bot);
        const int power = merenwyn->GetStats().power;
        for (int frame = 0; frame < 600 && merenwyn->GetStats().power == power; ++frame) {
            bot.Step();
            Tick();
        }
        EXPECT_EQ(merenwyn->GetStats().power, power + 1) << "the pump never resolved";
    });
}

// The learner plays on, pressing the field's OK, until its next turn begins: the opponent's turn has come and gone.
void PlayOnToTheLearnersNextTurn(test::OnlineBot& bot)
{
    const int turn = s_TurnNumber;
    bool opponentsTurn = false;
    int frame = 0;
    for (; frame < 6000 && !(opponentsTurn && s_HumanTurn && HumanState() == 5); ++frame) {
        opponentsTurn = opponentsTurn || !s_HumanTurn;
        bot.Step();
        Tick();
    }
    SaveFrame("x-spell-next-turn");
    ASSERT_TRUE(opponentsTurn && s_HumanTurn && HumanState() == 5)
        << "the game stood after turn " << turn << ": now turn " << s_TurnNumber << ", learner state "
        << HumanState() << ", opponent state " << CpuState() << ", X card "
        << (GetTableSelection().xCostCard != nullptr ? "still selected" : "none");
}

// The learner's main phase with Zololrik (X and one green) in the hand and three settled Forests beside its own
// Mountains, so that only the Forests pay for the green.
struct XSpellTable {
    CardActor* spell = nullptr;
    CardActor* forests[3] = {};
};

void SetUpXSpell(int mode, test::OnlineBot& bot, XSpellTable& table)
{
    ASSERT_NO_FATAL_FAILURE(StartAtOwnMain(bot, mode));
    for (CardActor*& forest : table.forests) {
        forest = SettledOwnCreature(CD_FOREST1);
        ASSERT_NE(forest, nullptr);
    }
    table.spell = OwnHandCard();
    ASSERT_NE(table.spell, nullptr);
    table.spell->SetCard(&g_CardDefs[CD_ZOLOLRIK]);
    for (int frame = 0; frame < 300 && IsAnyCardMoving(); ++frame)
        Tick();
}

void ClickWhenStill(test::OnlineBot& bot, const CardActor* card)
{
    for (int frame = 0; frame < 300 && !bot.ClickCardNow(card); ++frame)
        Tick();
    ASSERT_TRUE(bot.ClickPending()) << "a card never showed to be clicked";
    PlayQueuedClick(bot);
}

// The field's OK ends the collection and casts the spell; it resolves (or the frames run out).
void ConfirmX(test::OnlineBot& bot, const PlayerState& human, int expectedLife)
{
    bot.PressFieldButtonNow(0);
    PlayQueuedClick(bot);
    for (int frame = 0; frame < 900 && (human.GetLife() != expectedLife || GetSpellStack().GetCount() != 0);
         ++frame)
        Tick();
}

struct XSpellOrder {
    const char* name;
    int mode;
    // Lands tapped before the card is clicked, and after it.
    int landsFirst;
    int landsAfter;
    // Green mana already in the pool when the main phase stands: the basic game taps no land outside a payment.
    int greenInPool;
    // Clicks on the pool's symbols after the card.
    int poolClicks;
    // After the cast the learner attacks with a creature, so the opponent's blocks come before the turn's end.
    bool attacks;
};

const XSpellOrder X_SPELL_ORDERS[] = {
    {"the card, then three lands", 4, 0, 3, 0, 0, false},
    {"a land, the card, then two lands", 4, 1, 2, 0, 0, false},
    {"three lands, the card, then the pool's symbols", 4, 3, 0, 0, 2, false},
    {"the card, then three lands, then an attack", 4, 0, 3, 0, 0, true},
    {"basic game: mana in the pool, the card, then the pool's symbols", 3, 0, 0, 3, 2, false},
};

// Zololrik cast with three Forests for X = 2: whatever the order of the learner's clicks, the green is paid once,
// the rest counts as X, the field's OK casts it, the learner gains 2 life, and the game goes on to its next turn.
TEST_F(OnlineOwnTurnTest, AnXSpellIsPaidAndCastInEveryClickOrder)
{
    for (const XSpellOrder& c : X_SPELL_ORDERS) {
        SCOPED_TRACE(c.name);
        plat::headless::SetTime(0);
        RunInside([&c] {
            test::OnlineBot bot;
            XSpellTable table;
            ASSERT_NO_FATAL_FAILURE(SetUpXSpell(c.mode, bot, table));
            CardActor* const attacker = c.attacks ? SettledOwnCreature(CD_MERENWYN) : nullptr;
            PlayerState& human = *GetPlayerState(PLAYER_HUMAN);
            const int life = human.GetLife();
            human.m_ManaPool.green = c.greenInPool;
            for (int i = 0; i < c.landsFirst; ++i)
                ASSERT_NO_FATAL_FAILURE(ClickWhenStill(bot, table.forests[i]));
            ASSERT_NO_FATAL_FAILURE(ClickWhenStill(bot, table.spell));
            for (int i = c.landsFirst; i < c.landsFirst + c.landsAfter; ++i)
                ASSERT_NO_FATAL_FAILURE(ClickWhenStill(bot, table.forests[i]));
            for (int i = 0; i < c.poolClicks; ++i) {
                ASSERT_TRUE(bot.ClickPoolRowNow()) << "the pool holds no mana for X";
                PlayQueuedClick(bot);
            }
            SaveFrame(std::string("x-spell-collected-") + std::to_string(c.mode) + "-" +
                      std::to_string(c.landsFirst));
            EXPECT_TRUE(GetTableSelection().xCostCollecting) << "no X is being collected";
            EXPECT_FALSE(GetPaymentState().paying) << "the payment asks for the colour again";
            ConfirmX(bot, human, life + 2);
            EXPECT_EQ(human.GetLife(), life + 2);
            EXPECT_FALSE(table.spell->IsHeld()) << "the card stayed in the hand";
            EXPECT_FALSE(GetTableSelection().xCostCollecting);
            EXPECT_EQ(human.m_ManaPool.Total(), 0);
            if (attacker != nullptr) {
                bot.PressFieldButtonNow(0);
                PlayQueuedClick(bot);
                ASSERT_EQ(HumanState(), 7) << "the main phase's OK did not open the attack step";
                ASSERT_NO_FATAL_FAILURE(ClickWhenStill(bot, attacker));
                EXPECT_TRUE(attacker->IsAttacking()) << "the click did not declare the attacker";
            }
            ASSERT_NO_FATAL_FAILURE(PlayOnToTheLearnersNextTurn(bot));
        });
    }
}

constexpr int MESSAGE_FIELD_ZONE = 15;

// The words of the field's prompt as the learner reads them, spaces and line breaks alike.
std::u16string Words(std::u16string_view text)
{
    std::u16string words;
    for (const char16_t c : text) {
        const bool gap = c == u' ' || c == u'\n' || c == u'\r';
        if (!gap)
            words += c;
        else if (!words.empty() && words.back() != u' ')
            words += u' ';
    }
    while (!words.empty() && words.back() == u' ')
        words.pop_back();
    return words;
}

struct FieldPicture {
    std::string faults;
    int rows = 0;
};

// Draws a frame and reads the field's lines off it: each lies inside the field's margin, none reaches under its
// button, and together they say the whole prompt.
FieldPicture ReadField()
{
    GetRaster()->Invalidate();
    Tick();
    const GameDisplay& display = *GetGameDisplay();
    const RasterRect field = display.GetZoneRectByIndex(MESSAGE_FIELD_ZONE);
    const RasterRect button = GetGameDisplay()->GetMessageFieldButtonRect();
    const bool buttoned = !display.GetFieldPromptsDrawn().empty() && display.GetFieldPromptsDrawn()[0].buttons != 0;
    const std::u16string_view store = GetRaster()->GetQueuedText();
    FieldPicture picture;
    std::u16string said;
    std::vector<int> rowTops;
    for (const DrawPrimitive& p : GetRaster()->GetFramePrimitives()) {
        if ((p.flags & PRIM_TEXT) == 0 || p.x0 < field.left || p.x0 >= field.right || p.y0 < field.top ||
            p.y0 >= field.bottom)
            continue;
        const std::u16string_view line = store.substr(static_cast<std::size_t>(p.item),
                                                      static_cast<std::size_t>(p.textLength));
        int width = 0;
        int height = 0;
        int ascent = 0;
        GetRaster()->MeasureText(line, static_cast<int>(p.w0), width, height, ascent);
        const int left = static_cast<int>(p.x0);
        const int top = static_cast<int>(p.y0);
        const std::string name(line.begin(), line.end());
        if (left < field.left + 3 || top < field.top + 2 || left + width > field.right - 3 ||
            top + height > field.bottom)
            picture.faults += "\"" + name + "\" touches the field's edge; ";
        if (buttoned && left + width > button.left && top + height > button.top)
            picture.faults += "\"" + name + "\" runs under the button; ";
        if (!said.empty())
            said += u' ';
        said += line;
        if (std::find(rowTops.begin(), rowTops.end(), top) == rowTops.end())
            rowTops.push_back(top);
    }
    picture.rows = static_cast<int>(rowTops.size());
    for (const GameDisplay::DrawnFieldPrompt& prompt : display.GetFieldPromptsDrawn())
        if (Words(said) != Words(prompt.text))
            picture.faults += "the field says \"" + std::string(said.begin(), said.end()) + "\" of \"" +
                              std::string(prompt.text.begin(), prompt.text.end()) + "\"; ";
    return picture;
}

// The field in the learner's turn: the payment's symbols with the sentence they stand in on one row, the long X
// prompt whole, and every prompt of the turn after it, each clear of the field's edges and its button.
TEST_F(OnlineOwnTurnTest, TheFieldsWordsStayInsideItAndClearOfItsButton)
{
    RunInside([] {
        test::OnlineBot bot;
        XSpellTable table;
        ASSERT_NO_FATAL_FAILURE(SetUpXSpell(4, bot, table));
        ASSERT_NO_FATAL_FAILURE(ClickWhenStill(bot, table.spell));
        ASSERT_TRUE(GetPaymentState().paying) << "the card asked for no payment";
        const FieldPicture payment = ReadField();
        SaveFrame("field-payment");
        EXPECT_EQ(payment.faults, "") << "the payment prompt";
        EXPECT_EQ(payment.rows, 1) << "the payment's sentence breaks after its symbols";
        for (CardActor* const forest : table.forests)
            ASSERT_NO_FATAL_FAILURE(ClickWhenStill(bot, forest));
        ASSERT_TRUE(GetTableSelection().xCostCollecting);
        SaveFrame("field-x-cost");
        EXPECT_EQ(ReadField().faults, "") << "the X prompt";
        bot.SetLandsOnly(false);
        std::set<std::u16string> seen;
        const int turn = s_TurnNumber;
        for (int frame = 0; frame < 6000 && s_TurnNumber <= turn + 2; ++frame) {
            bot.Step();
            Tick();
            const auto& prompts = GetGameDisplay()->GetFieldPromptsDrawn();
            if (prompts.empty() || !seen.insert(prompts[0].text).second)
                continue;
            const FieldPicture picture = ReadField();
            if (prompts[0].text.find(u"by clicking") != std::u16string::npos)
                SaveFrame("field-generic");
            const std::string words(prompts[0].text.begin(), prompts[0].text.end());
            EXPECT_EQ(picture.faults, "") << words;
            // The mana symbols are drawn where the sentence breaks; no letter stands in for them.
            EXPECT_EQ(words.find(" O "), std::string::npos) << words;
        }
        EXPECT_GE(seen.size(), 4U) << "few prompts were shown";
        EXPECT_TRUE(std::any_of(seen.begin(), seen.end(),
                                [](const std::u16string& text) { return text.find(u"by clicking") != std::u16string::npos; }))
            << "no prompt for the generic part of a cost was shown";
    });
}

// How many places of the field show the texture whole (its keyed texels aside) in a frame drawn now.
int ShownInField(int texture)
{
    GetRaster()->Invalidate();
    Tick();
    const plat::headless::Frame& frame = plat::headless::LastFrame();
    const TextureEntry& entry = GetRaster()->GetTextureEntry(texture);
    const std::uint16_t* const texels = entry.handle ? entry.handle->pixels.data() : entry.converted.get();
    EXPECT_NE(texels, nullptr) << "texture " << texture;
    if (texels == nullptr)
        return 0;
    const RasterRect field = GetGameDisplay()->GetZoneRectByIndex(MESSAGE_FIELD_ZONE);
    const auto at = [&frame](int x, int y) {
        return frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                            static_cast<std::size_t>(x)];
    };
    int shown = 0;
    for (int y = field.top; y + entry.height <= std::min(field.bottom, frame.height); ++y)
        for (int x = field.left; x + entry.width <= std::min(field.right, frame.width); ++x) {
            bool whole = true;
            for (int ty = 0; whole && ty < entry.height; ++ty)
                for (int tx = 0; whole && tx < entry.width; ++tx) {
                    const std::uint16_t texel = texels[ty * entry.width + tx];
                    whole = texel == 0 || at(x + tx, y + ty) == texel;
                }
            shown += whole ? 1 : 0;
        }
    return shown;
}

bool GenericPromptShown()
{
    const auto& prompts = GetGameDisplay()->GetFieldPromptsDrawn();
    return !prompts.empty() && prompts[0].text.find(u"by clicking") != std::u16string::npos;
}

struct GenericCostCase {
    const char* name;
    int id;
    int generic;
    // The cost names red too: its prompt comes first, answered with a Mountain.
    bool red;
};

const GenericCostCase GENERIC_COST_CASES[] = {
    {"Halenmel, three generic", CD_HALENMEL, 3, false},
    {"Kelindal, one generic after its red", CD_KELINDAL, 1, true},
};

// The prompt for the generic part of a cost shows its symbol in the field, as the coloured prompt shows its own;
// paid with Mountains, the creature comes to the table and the game goes on to the learner's next turn.
TEST_F(OnlineOwnTurnTest, TheGenericCostsPromptShowsItsSymbolAndThePaymentGoesOn)
{
    constexpr int RED_SYMBOL = 4;
    for (const GenericCostCase& c : GENERIC_COST_CASES) {
        SCOPED_TRACE(c.name);
        plat::headless::SetTime(0);
        RunInside([&c] {
            test::OnlineBot bot;
            ASSERT_NO_FATAL_FAILURE(StartAtOwnMain(bot, 4));
            std::vector<CardActor*> mountains;
            for (int i = 0; i < c.generic + (c.red ? 1 : 0); ++i) {
                mountains.push_back(SettledOwnCreature(CD_MOUNTAIN1));
                ASSERT_NE(mountains.back(), nullptr);
            }
            CardActor* const creature = OwnHandCard();
            ASSERT_NE(creature, nullptr);
            creature->SetCard(&g_CardDefs[c.id]);
            for (int frame = 0; frame < 300 && IsAnyCardMoving(); ++frame)
                Tick();
            ASSERT_NO_FATAL_FAILURE(ClickWhenStill(bot, creature));
            ASSERT_TRUE(GetPaymentState().paying) << "the card asked for no payment";
            const int genericSymbol = GetLargeSymbolTexture(5 + c.generic);
            std::size_t tapped = 0;
            if (c.red) {
                EXPECT_EQ(ShownInField(GetLargeSymbolTexture(RED_SYMBOL)), 1) << "the red prompt";
                EXPECT_EQ(ShownInField(genericSymbol), 1) << "the red prompt";
                ASSERT_NO_FATAL_FAILURE(ClickWhenStill(bot, mountains[tapped++]));
            }
            for (int frame = 0; frame < 30 && !GenericPromptShown(); ++frame)
                Tick();
            ASSERT_TRUE(GenericPromptShown()) << "no prompt for the generic part was shown";
            SaveFrame(std::string("generic-prompt-") + std::to_string(c.generic));
            EXPECT_EQ(ShownInField(genericSymbol), 1) << "the generic prompt";
            while (tapped < mountains.size())
                ASSERT_NO_FATAL_FAILURE(ClickWhenStill(bot, mountains[tapped++]));
            const auto onTable = [creature] {
                return !creature->IsHeld() && !creature->IsOnStack() && creature->GetTapState() != TAP_OFF_TABLE;
            };
            for (int frame = 0; frame < 900 && !onTable(); ++frame) {
                bot.Step();
                Tick();
            }
            EXPECT_TRUE(onTable()) << "the creature never came to the table";
            EXPECT_FALSE(GetPaymentState().paying);
            ASSERT_NO_FATAL_FAILURE(PlayOnToTheLearnersNextTurn(bot));
        });
    }
}

struct XUntapCase {
    const char* name;
    // Clicks in order: 'C' the card, '0'..'2' a Forest.
    const char* clicks;
    int lifeChange;
    // Forests standing untapped when X is confirmed.
    int forestsReady;
};

const XUntapCase X_UNTAP_CASES[] = {
    // The second Forest's mana is taken back out of X and the Forest stands ready: it is tapped again for X.
    {"a land tapped for X, clicked again, tapped again", "C01112", 2, 0},
    {"a land tapped for X and taken back", "C011", 0, 2},
    // The first Forest paid the green: its mana is not in X, so it stays tapped and X stays as it is.
    {"the land that paid the cost, clicked during X", "C010", 1, 1},
    {"a land tapped before the card, clicked during X", "0C10", 1, 1},
    {"X never below 0", "C00", 0, 2},
};

// A tapped land clicked while X is collected gives back only mana that went into X, and then stands untapped;
// any other tapped land does nothing. Each game goes on to the learner's next turn.
TEST_F(OnlineOwnTurnTest, ATappedLandClickedDuringXGivesBackOnlyWhatWentIntoX)
{
    for (const XUntapCase& c : X_UNTAP_CASES) {
        SCOPED_TRACE(c.name);
        plat::headless::SetTime(0);
        RunInside([&c] {
            test::OnlineBot bot;
            XSpellTable table;
            ASSERT_NO_FATAL_FAILURE(SetUpXSpell(4, bot, table));
            PlayerState& human = *GetPlayerState(PLAYER_HUMAN);
            const int life = human.GetLife();
            int lowestLife = life;
            for (const char* click = c.clicks; *click != 0; ++click) {
                const CardActor* const card = *click == 'C' ? table.spell : table.forests[*click - '0'];
                ASSERT_NO_FATAL_FAILURE(ClickWhenStill(bot, card));
            }
            ASSERT_TRUE(GetTableSelection().xCostCollecting) << "no X is being collected";
            int ready = 0;
            for (const CardActor* const forest : table.forests)
                ready += forest->GetTapState() == TAP_READY ? 1 : 0;
            EXPECT_EQ(ready, c.forestsReady) << "Forests standing untapped";
            SaveFrame(std::string("x-spell-untap-") + c.clicks);
            bot.PressFieldButtonNow(0);
            PlayQueuedClick(bot);
            for (int frame = 0; frame < 900 && (frame < 60 || GetSpellStack().GetCount() != 0); ++frame) {
                Tick();
                lowestLife = std::min(lowestLife, human.GetLife());
            }
            EXPECT_EQ(human.GetLife(), life + c.lifeChange);
            EXPECT_EQ(lowestLife, life) << "X below 0 cost the learner life";
            EXPECT_FALSE(table.spell->IsHeld()) << "the card stayed in the hand";
            EXPECT_EQ(human.m_ManaPool.Total(), 0);
            ASSERT_NO_FATAL_FAILURE(PlayOnToTheLearnersNextTurn(bot));
        });
    }
}

// What moves in a game: the drivers' steps, the stack, lives, lands and hands, the learner's pending spell.
std::string GameStandstill()
{
    int held = 0;
    int lands = 0;
    for (const CardActor* const card : GetCardActors()) {
        if (card->IsHeld() && !card->IsInLibrary() && card->IsNotLeaving())
            ++held;
        if (card->IsLand() && !card->IsHeld() && card->IsNotLeaving())
            ++lands;
    }
    return std::to_string(s_TurnNumber) + "/" + std::to_string(HumanState()) + "/" + std::to_string(CpuState()) +
           "/" + std::to_string(GetSpellStack().GetCount()) + "/" + std::to_string(GetSpellStack().m_State) + "/" +
           std::to_string(GetPlayerState(PLAYER_HUMAN)->GetLife()) + "/" +
           std::to_string(GetPlayerState(PLAYER_CPU)->GetLife()) + "/" + std::to_string(held) + "/" +
           std::to_string(lands) + "/" + std::to_string(GetTableSelection().pendingSpell != nullptr) + "/" +
           std::to_string(GetOnlineAdvice());
}

void ClickAt(int x, int y)
{
    test::QueueLeftMouse(plat::EventType::MouseMove, x, y);
    Tick();
    test::QueueLeftMouse(plat::EventType::ButtonDown, x, y);
    Tick();
    test::QueueLeftMouse(plat::EventType::ButtonUp, x, y);
    Tick();
}

// The learner's cards in the hand other than the given ones.
CardActor* OtherHandCard(const CardActor* besides)
{
    for (CardActor* const card : GetCardActors())
        if (card != besides && card->GetOwner() == PLAYER_HUMAN && card->IsHeld() && !card->IsInLibrary() &&
            card->IsNotLeaving())
            return card;
    return nullptr;
}

// The field says the key's text, with the card's name for %0.
bool FieldShows(const char16_t* key, std::u16string_view name = {})
{
    const char16_t* const text = GetString(key);
    for (const GameDisplay::DrawnFieldPrompt& prompt : GetGameDisplay()->GetFieldPromptsDrawn())
        if (text != nullptr && prompt.text == FormatString(text, {name}))
            return true;
    return false;
}

// The learner's main phase stands with no land played yet: the lands-only learner finds only creatures where its
// lands were in the hand, and stops before it would press the field's OK.
void ReachOwnMainWithNoLandPlayed(test::OnlineBot& bot)
{
    const auto ownMain = [] { return s_HumanTurn && s_MulliganState == 1 && HumanState() == 5 && s_TurnNumber >= 1; };
    for (int frame = 0; frame < 4000 && !ownMain(); ++frame) {
        for (CardActor* const card : GetCardActors())
            if (s_MulliganState == 1 && card->GetOwner() == PLAYER_HUMAN && card->IsHeld() && !card->IsInLibrary() &&
                card->IsLand())
                card->SetCard(&g_CardDefs[CD_SELOLBER]);
        bot.Step();
        Tick();
    }
    for (int frame = 0; frame < 300 && (frame < 10 || IsAnyCardMoving()); ++frame)
        Tick();
    ASSERT_TRUE(InOwnMainPhase()) << "the learner's main phase never stood: turn " << s_TurnNumber << " state "
                                  << HumanState();
}

struct LandDuringCastCase {
    const char* name;
    // The card being cast, and whether the learner drags the land onto the table rather than clicking it.
    int spell;
    bool drag;
};

const LandDuringCastCase LAND_DURING_CAST_CASES[] = {
    {"a land clicked in the hand while a creature is paid for", CD_HALILTH, false},
    {"a land dragged onto the table while a sorcery waits for its target", CD_GALUMSK, true},
};

// The learner who plays its land while a card of its hand is being cast, its target or payment prompt open: the
// land is played and the cast is given up as its Cancel would, the card back in the hand and the field free for
// the main phase's prompt; the game goes on to the learner's next turn.
TEST_F(OnlineOwnTurnTest, ALandPlayedWhileACardIsBeingCastGivesTheCastUp)
{
    for (const LandDuringCastCase& c : LAND_DURING_CAST_CASES) {
        SCOPED_TRACE(c.name);
        plat::headless::SetTime(0);
        RunInside([&c] {
            SetChosenColours(COLOUR_RED, COLOUR_RED, COLOUR_GREEN, COLOUR_GREEN, COLOUR_GREEN);
            ResetTable(3);
            plat::SeedRand(3);
            test::OnlineBot bot;
            bot.SetLandsOnly(true);
            ASSERT_NO_FATAL_FAILURE(ReachOwnMainWithNoLandPlayed(bot));
            CardActor* const spell = OwnHandCard();
            ASSERT_NE(spell, nullptr);
            spell->SetCard(&g_CardDefs[c.spell]);
            CardActor* const land = OtherHandCard(spell);
            ASSERT_NE(land, nullptr);
            land->SetCard(&g_CardDefs[CD_MOUNTAIN1]);
            for (int i = 0; i < 3; ++i)
                ASSERT_NE(SettledOwnCreature(CD_MOUNTAIN1), nullptr);
            ASSERT_NO_FATAL_FAILURE(ClickWhenStill(bot, spell));
            ASSERT_EQ(GetHumanCastingCard(), spell) << "the click did not start the cast";
            if (c.drag) {
                ASSERT_FALSE(GetPaymentState().paying);
                ASSERT_FALSE(OnlinePromptOwner().empty()) << "no target prompt";
            } else {
                ASSERT_TRUE(GetPaymentState().paying) << "no payment";
            }
            int x = 0;
            int y = 0;
            ASSERT_TRUE(test::VisiblePoint(land, x, y, s_ScreenRect.Width(), s_ScreenRect.Height()));
            if (c.drag)
                test::DragPointer(x, y, s_ScreenRect.Width() * 3 / 4, s_ScreenRect.Height() / 2);
            else
                test::Click(x, y);
            SaveFrame(std::string("land-during-cast-") + (c.drag ? "target" : "payment"));
            EXPECT_FALSE(land->IsHeld()) << "the land was not played";
            EXPECT_TRUE(spell->IsHeld()) << "the card being cast left the hand";
            EXPECT_FALSE(GetPaymentState().paying) << "the payment stayed open with no card behind it";
            EXPECT_EQ(GetHumanCastingCard(), nullptr);
            ASSERT_NO_FATAL_FAILURE(PlayOnToTheLearnersNextTurn(bot));
        });
    }
}

struct StackedInstantCase {
    const char* name;
    // The instant is cast in the opponent's end step, else in the learner's own main phase.
    bool opponentsEndStep;
    // The advice whose words the learner cannot follow while its instant is on the stack.
    int misleadingAdvice;
};

const StackedInstantCase STACKED_INSTANT_CASES[] = {
    {"own main phase: cast what you can afford", false, 20},
    {"the opponent's end step: OK starts your turn", true, 78},
};

// While the learner's own instant is on the stack, the advisor does not send it to what the program refuses (a
// creature that cannot be cast, an OK that would resolve the spell rather than move on); the creature clicked
// anyway is answered in the message field. The game goes on to the next turn.
TEST_F(OnlineOwnTurnTest, WithItsInstantOnTheStackTheLearnerIsAdvisedOnlyWhatItCanDo)
{
    for (const StackedInstantCase& c : STACKED_INSTANT_CASES) {
        SCOPED_TRACE(c.name);
        plat::headless::SetTime(0);
        RunInside([&c] {
            SetChosenColours(COLOUR_RED, COLOUR_RED, COLOUR_GREEN, COLOUR_GREEN, COLOUR_GREEN);
            ResetTable(3);
            plat::SeedRand(3);
            test::OnlineBot bot;
            bot.SetLandsOnly(true);
            if (c.opponentsEndStep) {
                const auto endStep = [] {
                    return s_GameBegun && !s_HumanTurn && CpuState() == 18 && GetOnlineAdvice() == 78 &&
                           GetSpellStack().GetCount() == 0;
                };
                for (int frame = 0; frame < 6000 && !(endStep() && !bot.ClickPending()); ++frame) {
                    bot.Step();
                    Tick();
                }
                ASSERT_TRUE(endStep()) << "the opponent's end step with its advice never came";
            } else {
                ASSERT_NO_FATAL_FAILURE(ReachOwnMain(bot));
            }
            CardActor* const instant = OwnHandCard();
            ASSERT_NE(instant, nullptr);
            instant->SetCard(&g_CardDefs[CD_SAVOTNEL]);
            CardActor* const creature = OtherHandCard(instant);
            ASSERT_NE(creature, nullptr);
            creature->SetCard(&g_CardDefs[CD_MERENWYN]);
            ManaCost pool = g_CardDefs[CD_SAVOTNEL].m_Cost;
            pool.Add(g_CardDefs[CD_MERENWYN].m_Cost);
            GetPlayerState(PLAYER_HUMAN)->m_ManaPool = pool;
            for (int frame = 0; frame < 300 && !bot.ClickCardNow(instant); ++frame)
                Tick();
            ASSERT_TRUE(bot.ClickPending()) << "the instant never showed to be clicked";
            PlayQueuedClick(bot);
            ASSERT_EQ(GetTableSelection().pendingSpell, instant)
                << "the click did not start the instant: stack " << GetSpellStack().GetCount() << " busy "
                << GetSpellStack().IsPaused() << ", learner " << HumanState() << ", opponent " << CpuState()
                << ", advice " << GetOnlineAdvice();
            const int cpuLife = GetPlayerState(PLAYER_CPU)->GetLife();
            bot.ClickZoneNow(CPU_PANEL_ZONE);
            PlayQueuedClick(bot);
            ASSERT_NE(GetSpellStack().GetCount(), 0)
                << "the instant did not go on the stack: life " << cpuLife << " -> "
                << GetPlayerState(PLAYER_CPU)->GetLife() << ", learner " << HumanState() << ", opponent "
                << CpuState();
            for (int frame = 0; frame < 120 && GetSpellStack().GetCount() != 0; ++frame) {
                Tick();
                ASSERT_NE(GetOnlineAdvice(), c.misleadingAdvice) << "frame " << frame << " with the instant stacked";
            }
            SaveFrame(std::string("instant-stacked-") + (c.opponentsEndStep ? "end-step" : "main"));
            if (!c.opponentsEndStep) {
                ASSERT_NE(GetSpellStack().GetCount(), 0);
                ASSERT_TRUE(bot.ClickCardNow(creature));
                PlayQueuedClick(bot);
                EXPECT_TRUE(creature->IsHeld()) << "the creature was cast onto a stack that is not empty";
                EXPECT_TRUE(FieldShows(u"ONL_CastWaitsForStack")) << "the refused click is not explained";
                SaveFrame("creature-refused-on-stack");
            }
            PlayOnToTheNextTurn(bot);
        });
    }
}

// In the full game, where no advice waits on a timer, the learner clicks a creature in its hand while its
// creature's ability is on the stack, then reads the note with the mouse at rest: the window, asleep once nothing
// moves, still wakes to put the prompt back when the note's time is up. The game goes on to the next turn.
TEST_F(OnlineOwnTurnTest, TheNoteOnARefusedCastGivesWayWhileTheMouseRests)
{
    plat::headless::SetTime(0);
    RunInside([] {
        test::OnlineBot bot;
        ASSERT_NO_FATAL_FAILURE(StartAtOwnMain(bot, 4));
        CardActor* const user = SettledOwnCreature(CD_SELOTRIC);
        ASSERT_NE(user, nullptr);
        CardActor* const creature = OwnHandCard();
        ASSERT_NE(creature, nullptr);
        creature->SetCard(&g_CardDefs[CD_MERENWYN]);
        GetPlayerState(PLAYER_HUMAN)->m_ManaPool = g_CardDefs[CD_MERENWYN].m_Cost;
        for (int frame = 0; frame < 300 && !bot.ClickCardNow(user); ++frame)
            Tick();
        ASSERT_TRUE(bot.ClickPending()) << "the creature never lay still";
        PlayQueuedClick(bot);
        ASSERT_NE(GetSpellStack().GetCount(), 0) << "the ability is not on the stack";
        ASSERT_TRUE(bot.ClickCardNow(creature));
        PlayQueuedClick(bot);
        ASSERT_TRUE(FieldShows(u"ONL_CastWaitsForStack")) << "the refused click is not explained";
        EXPECT_TRUE(creature->IsHeld());

        // The learner moves the mouse off the cards, into the words of the message field, and leaves it there.
        const RasterRect& field = GetGameDisplay()->GetZoneRectByIndex(MESSAGE_FIELD_ZONE);
        test::QueueLeftMouse(plat::EventType::MouseMove, field.left + 10, field.top + 10);
        test::WakeWatch wake([] { return "turn " + std::to_string(s_TurnNumber) + " state " +
                                         std::to_string(HumanState()) + " stack " +
                                         std::to_string(GetSpellStack().GetCount()); });
        for (int frame = 0; frame < 300; ++frame)
            wake.Tick();
        EXPECT_FALSE(FieldShows(u"ONL_CastWaitsForStack")) << "the note outstayed its time";
        const int turn = s_TurnNumber;
        for (int frame = 0; frame < 6000 && s_TurnNumber == turn; ++frame) {
            bot.Step();
            wake.Tick();
        }
        EXPECT_GT(s_TurnNumber, turn) << "the game stood still";
        for (const std::string& missed : wake.Missed())
            ADD_FAILURE() << "the window would have stood still until the mouse moved: " << missed;
    });
}

// Every land of the learner's on the table tapped and its pool empty: no mana is left.
void SpendOwnMana()
{
    for (CardActor* const card : GetCardActors())
        if (card->GetOwner() == PLAYER_HUMAN && card->IsLand() && !card->IsHeld() && card->IsNotLeaving())
            card->SetTapState(TAP_TAPPED);
    GetPlayerState(PLAYER_HUMAN)->m_ManaPool.Clear();
}

// A card of the learner's hand made into the card.
CardActor* OwnHandCardAs(int id)
{
    CardActor* const card = OwnHandCard();
    if (card != nullptr)
        card->SetCard(&g_CardDefs[id]);
    return card;
}

// A creature or permanent of the learner's on the table in the tap state.
CardActor* OwnPermanent(int id, int tapState)
{
    CardActor* const card = SettledOwnCreature(id);
    if (card != nullptr)
        card->SetTapState(tapState);
    return card;
}

// Every creature on the table is destroyed: a spell for a creature has nothing to aim at.
void DestroyCreaturesOnTable()
{
    for (CardActor* const card : GetCardActors())
        if (card->GetCardType() == CT_CREATURE && !card->IsHeld() && !card->IsInLibrary() && card->IsNotLeaving() &&
            card->GetTapState() != TAP_OFF_TABLE)
            card->LeavePlay(LEAVE_DESTROY);
}

struct FieldOfferCase {
    const char* name;
    // The moment: the learner's own main phase, or the opponent's end of turn, its window for instants.
    bool opponentsEnd;
    // The learner's creature with a tap ability (0 none), settled on the table.
    int permanent;
    // The field's words: the key, filled with what is in reach when it has a placeholder; and words it must not
    // say, offering what is out of reach.
    const char16_t* key;
    const char16_t* offer;
    const char16_t* outOfReach;
};

const FieldOfferCase FIELD_OFFER_CASES[] = {
    {"the learner's main phase with every land tapped", false, 0, u"ONL_PRE_OK", nullptr, u"cast spells"},
    {"the opponent's end of turn with an ability but no mana", true, CD_SELOTRIC, u"ONL_EOT_IA_PROMPT",
     u"ONL_OFFER_Abilities", u"instants"},
};

// The full game's field offers what the learner can do at that moment, by the one question whether it can pay for a
// card of its hand (and whether a click would start an ability): no spells once its mana is spent, and the window a
// tap ability opened offers that ability, not instants. The learner reads it for a second and a half, and the
// game goes on to its next turn.
TEST_F(OnlineOwnTurnTest, TheFullGamesFieldOffersOnlyWhatTheLearnerCanDo)
{
    for (const FieldOfferCase& c : FIELD_OFFER_CASES) {
        SCOPED_TRACE(c.name);
        plat::headless::SetTime(0);
        RunInside([&c] {
            test::OnlineBot bot;
            ASSERT_NO_FATAL_FAILURE(StartAtOwnMain(bot, 4));
            SpendOwnMana();
            if (c.permanent != 0)
                ASSERT_NE(OwnPermanent(c.permanent, TAP_READY), nullptr);
            const char16_t* const text = GetString(c.key);
            const char16_t* const offer = c.offer != nullptr ? GetString(c.offer) : nullptr;
            ASSERT_NE(text, nullptr);
            ASSERT_EQ(offer == nullptr, c.offer == nullptr) << "no words for what is in reach";
            const std::u16string words = offer != nullptr ? FormatString(text, {offer}) : std::u16string(text);
            const auto shown = [&words] {
                for (const GameDisplay::DrawnFieldPrompt& prompt : GetGameDisplay()->GetFieldPromptsDrawn())
                    if (prompt.text == words)
                        return true;
                return false;
            };
            // The learner's hand rests until the moment; at the opponent's end its lands stay spent.
            const auto moment = [&c] {
                return c.opponentsEnd ? !s_HumanTurn && CpuState() == 18 : InOwnMainPhase();
            };
            const auto offersOutOfReach = [&c] {
                for (const GameDisplay::DrawnFieldPrompt& prompt : GetGameDisplay()->GetFieldPromptsDrawn())
                    if (prompt.text.find(c.outOfReach) != std::u16string::npos)
                        return true;
                return false;
            };
            for (int frame = 0; frame < 6000 && !(moment() && (shown() || offersOutOfReach())); ++frame) {
                if (c.opponentsEnd && !moment())
                    bot.Step();
                Tick();
            }
            ASSERT_TRUE(moment()) << "the moment never came";
            std::u16string fault;
            for (int frame = 0; frame < 96 && fault.empty(); ++frame) {
                Tick();
                if (!shown())
                    for (const GameDisplay::DrawnFieldPrompt& prompt : GetGameDisplay()->GetFieldPromptsDrawn())
                        fault = prompt.text;
            }
            EXPECT_TRUE(fault.empty() && shown()) << "the field says '" << plat::ToUtf8(fault) << "'";
            SaveFrame(std::string("field-offer-") + (c.opponentsEnd ? "opponents-end" : "own-main"));
            PlayOnToTheNextTurn(bot);
        });
    }
}

enum class RefusalMoment { OwnMain, OpponentsMain, DeclaringAttackers, Paying };

struct RefusedClickCase {
    const char* name;
    int mode;
    RefusalMoment moment;
    // Stages the table at the moment and gives the card the learner clicks.
    CardActor* (*stage)();
    const char16_t* key;
};

const RefusedClickCase REFUSED_CLICK_CASES[] = {
    {"a creature the lands cannot pay for", 3, RefusalMoment::OwnMain,
     [] { SpendOwnMana(); return OwnHandCardAs(CD_HALENMEL); }, u"ONL_Refuse_CantAfford"},
    {"an instant the lands cannot pay for", 4, RefusalMoment::OwnMain,
     [] { SpendOwnMana(); return OwnHandCardAs(CD_SAVOTNEL); }, u"ONL_Refuse_CantAfford"},
    {"a second land in one turn", 3, RefusalMoment::OwnMain, [] { return OwnHandCardAs(CD_MOUNTAIN2); },
     u"ONL_Refuse_LandPlayed"},
    {"a creature in the opponent's turn", 3, RefusalMoment::OpponentsMain, [] { return OwnHandCardAs(CD_MERENWYN); },
     u"ONL_Refuse_MainPhaseOnly"},
    {"a land in the opponent's turn", 4, RefusalMoment::OpponentsMain, [] { return OwnHandCardAs(CD_MOUNTAIN2); },
     u"ONL_Refuse_LandMainPhaseOnly"},
    {"a tap ability of a creature that came this turn", 4, RefusalMoment::OwnMain,
     [] { return OwnPermanent(CD_ZOLEDMAR, TAP_NEW); }, u"ONL_Refuse_SummoningSick"},
    {"a tap ability of a tapped creature", 4, RefusalMoment::OwnMain,
     [] { return OwnPermanent(CD_ZOLEDMAR, TAP_TAPPED); }, u"ONL_Refuse_Tapped"},
    {"a tapped land in the opponent's turn", 3, RefusalMoment::OpponentsMain,
     [] { return OwnPermanent(CD_MOUNTAIN1, TAP_TAPPED); }, u"ONL_Refuse_Tapped"},
    {"a tapped land in the full game's own main phase", 4, RefusalMoment::OwnMain,
     [] { return OwnPermanent(CD_MOUNTAIN1, TAP_TAPPED); }, u"ONL_Refuse_Tapped"},
    {"an ability the lands cannot pay for", 4, RefusalMoment::OwnMain,
     [] { SpendOwnMana(); return OwnPermanent(CD_ZOLEDMAR, TAP_READY); }, u"ONL_Refuse_CantPayAbility"},
    {"a counterspell with no spell on the stack", 4, RefusalMoment::OwnMain,
     [] {
         GetPlayerState(PLAYER_HUMAN)->m_ManaPool = g_CardDefs[CD_SAVEVNEL].m_Cost;
         return OwnHandCardAs(CD_SAVEVNEL);
     },
     u"ONL_Refuse_NoTarget"},
    {"a creature's aura with no creature on the table", 4, RefusalMoment::OwnMain,
     [] {
         DestroyCreaturesOnTable();
         GetPlayerState(PLAYER_HUMAN)->m_ManaPool = g_CardDefs[CD_QUELARVIN].m_Cost;
         return OwnHandCardAs(CD_QUELARVIN);
     },
     u"ONL_Refuse_NoTarget"},
    {"Fenansar's ability in the opponent's turn", 4, RefusalMoment::OpponentsMain,
     [] {
         GetPlayerState(PLAYER_HUMAN)->m_ManaPool.red = 2;
         return OwnPermanent(CD_FENANSAR, TAP_READY);
     },
     u"ONL_Refuse_OwnTurnOnly"},
    {"an attacker that came this turn", 4, RefusalMoment::DeclaringAttackers,
     [] { return OwnPermanent(CD_TAVEDRIK, TAP_NEW); }, u"ONL_Refuse_SummoningSick"},
    {"a wall as an attacker", 3, RefusalMoment::DeclaringAttackers, [] { return OwnPermanent(CD_CASEVMEL, TAP_READY); },
     u"ONL_Refuse_CantAttack"},
    {"an instant while attackers are chosen", 4, RefusalMoment::DeclaringAttackers,
     [] {
         GetPlayerState(PLAYER_HUMAN)->m_ManaPool = g_CardDefs[CD_SAVOTNEL].m_Cost;
         return OwnHandCardAs(CD_SAVOTNEL);
     },
     u"ONL_Refuse_DeclaringAttackers"},
    {"an instant while a creature is paid for", 4, RefusalMoment::Paying,
     [] {
         GetPlayerState(PLAYER_HUMAN)->m_ManaPool = g_CardDefs[CD_SAVOTNEL].m_Cost;
         CardActor* const instant = OtherHandCard(GetHumanCastingCard());
         if (instant != nullptr)
             instant->SetCard(&g_CardDefs[CD_SAVOTNEL]);
         return instant;
     },
     u"ONL_Refuse_Paying_Cast"},
    {"an ability while a creature is paid for", 4, RefusalMoment::Paying,
     [] {
         GetPlayerState(PLAYER_HUMAN)->m_ManaPool.red = 2;
         return OwnPermanent(CD_ZOLEDMAR, TAP_READY);
     },
     u"ONL_Refuse_Paying"},
};

// The game plays on until the moment stands with nothing under way.
void ReachRefusalMoment(RefusalMoment moment, test::OnlineBot& bot)
{
    if (moment == RefusalMoment::OpponentsMain) {
        const auto cpuMain = [] {
            return s_GameBegun && !s_HumanTurn && CpuState() == 5 && GetSpellStack().GetCount() == 0 &&
                   !IsAnyCardMoving();
        };
        for (int frame = 0; frame < 6000 && !(cpuMain() && !bot.ClickPending()); ++frame) {
            bot.Step();
            Tick();
        }
        ASSERT_TRUE(cpuMain()) << "the opponent's main phase never came";
        return;
    }
    ASSERT_NO_FATAL_FAILURE(ReachOwnMain(bot));
    if (moment == RefusalMoment::DeclaringAttackers) {
        ASSERT_NE(OpenAttackStep(bot), nullptr);
        ASSERT_EQ(HumanState(), 7) << "the main phase's OK did not open the attack step";
    }
    if (moment == RefusalMoment::Paying) {
        CardActor* const creature = OwnHandCardAs(CD_MERENWYN);
        ASSERT_NE(creature, nullptr);
        for (int i = 0; i < 4; ++i)
            ASSERT_NE(SettledOwnCreature(CD_MOUNTAIN1), nullptr);
        ASSERT_NO_FATAL_FAILURE(ClickWhenStill(bot, creature));
        ASSERT_TRUE(GetPaymentState().paying) << "the creature asked for no payment";
    }
}

// What a refused click must leave as it was: the stack, the cards being cast, paid or used, the attack.
std::string ClickEffects(const CardActor* clicked)
{
    const TableSelection& selection = GetTableSelection();
    return std::to_string(GetSpellStack().GetCount()) + "/" + std::to_string(selection.pendingAbility != nullptr) +
           "/" + std::to_string(selection.pendingSpell != nullptr) + "/" +
           std::to_string(GetHumanCastingCard() != nullptr) + "/" + std::to_string(clicked->IsHeld()) + "/" +
           std::to_string(clicked->GetTapState()) + "/" + std::to_string(clicked->IsAttacking()) + "/" +
           std::to_string(HasHumanPlayedLand());
}

// A click the game refuses, in every kind the online game has, says why in the message field with the card's
// name, and changes nothing; the game goes on to its next turn.
TEST_F(OnlineOwnTurnTest, ARefusedClickSaysWhyInTheField)
{
    for (const RefusedClickCase& c : REFUSED_CLICK_CASES) {
        SCOPED_TRACE(c.name);
        plat::headless::SetTime(0);
        RunInside([&c] {
            SetChosenColours(COLOUR_RED, COLOUR_RED, COLOUR_GREEN, COLOUR_GREEN, COLOUR_GREEN);
            ResetTable(c.mode);
            plat::SeedRand(3);
            test::OnlineBot bot;
            bot.SetLandsOnly(true);
            ASSERT_NO_FATAL_FAILURE(ReachRefusalMoment(c.moment, bot));
            CardActor* const clicked = c.stage();
            ASSERT_NE(clicked, nullptr);
            for (int frame = 0; frame < 300 && IsAnyCardMoving(); ++frame)
                Tick();
            const std::string before = ClickEffects(clicked);
            ASSERT_NO_FATAL_FAILURE(ClickWhenStill(bot, clicked));
            SaveFrame(std::string("refused-") + plat::ToUtf8(c.key));
            EXPECT_TRUE(FieldShows(c.key, clicked->GetNameField()))
                << "the field says: "
                << (GetGameDisplay()->GetFieldPromptsDrawn().empty()
                        ? std::string("nothing")
                        : plat::ToUtf8(GetGameDisplay()->GetFieldPromptsDrawn()[0].text));
            EXPECT_EQ(ClickEffects(clicked), before) << "the refused click did something";
            EXPECT_EQ(ReadField().faults, "") << "the note";
            // The payment's symbols belong to its sentence, which the note stands in for.
            for (const PaymentState::Symbol& symbol : GetPaymentState().symbols)
                if (symbol.kind > 0)
                    EXPECT_EQ(ShownInField(GetLargeSymbolTexture(symbol.kind)), 0) << "symbol " << symbol.kind;
            PlayOnToTheNextTurn(bot);
        });
    }
}

// The watch over the learner's clicks takes no answered click for a silent one: a creature clicked again in the
// opponent's turn while the field still says why the first click was refused, and a creature whose press declares
// it an attacker. The learner reads for a second and a half after the click; the game goes on to its next turn.
TEST_F(OnlineOwnTurnTest, TheWatchTakesNoAnsweredClickForASilentOne)
{
    for (const bool attack : {false, true}) {
        SCOPED_TRACE(attack ? "an attacker declared by its press" : "a creature clicked twice in the opponent's turn");
        plat::headless::SetTime(0);
        RunInside([attack] {
            SetChosenColours(COLOUR_RED, COLOUR_RED, COLOUR_GREEN, COLOUR_GREEN, COLOUR_GREEN);
            ResetTable(3);
            plat::SeedRand(3);
            test::OnlineBot bot;
            bot.SetLandsOnly(true);
            test::LearnerWatch watch(3, "answered-click");
            CardActor* card = nullptr;
            if (attack) {
                ASSERT_NO_FATAL_FAILURE(ReachOwnMain(bot));
                card = OpenAttackStep(bot);
            } else {
                ASSERT_NO_FATAL_FAILURE(ReachRefusalMoment(RefusalMoment::OpponentsMain, bot));
                card = OwnHandCardAs(CD_MERENWYN);
            }
            ASSERT_NE(card, nullptr);
            const auto clickThenRead = [&bot, &watch, card](int readFrames) {
                for (int frame = 0; frame < 300 && !bot.ClickCardNow(card); ++frame) {
                    Tick();
                    watch.Look();
                }
                ASSERT_TRUE(bot.ClickPending()) << "the card never showed to be clicked";
                for (int frame = 0; frame < 10 && bot.ClickPending(); ++frame) {
                    bot.Step();
                    Tick();
                    watch.Look();
                }
                for (int frame = 0; frame < readFrames; ++frame) {
                    Tick();
                    watch.Look();
                }
            };
            if (!attack) {
                ASSERT_NO_FATAL_FAILURE(clickThenRead(30));
            }
            ASSERT_NO_FATAL_FAILURE(clickThenRead(90));
            if (attack) {
                EXPECT_TRUE(card->IsAttacking()) << "the press declared no attacker";
            } else {
                EXPECT_TRUE(FieldShows(u"ONL_Refuse_MainPhaseOnly", card->GetNameField())) << "the field says no why";
            }
            EXPECT_EQ(watch.Count(test::WatchFault::SilentRefusal), 0)
                << (watch.Findings().empty() ? std::string() : watch.Findings().front().what);
            PlayOnToTheNextTurn(bot);
        });
    }
}

// The field shows a note that names the card, in this frame or the few after it.
bool FieldNamesSoon(const CardActor* card, int frames)
{
    const std::u16string name = card->GetNameField() != nullptr ? card->GetNameField() : u"";
    for (int i = 0; i <= frames; ++i) {
        for (const GameDisplay::DrawnFieldPrompt& prompt : GetGameDisplay()->GetFieldPromptsDrawn())
            if (prompt.text.find(name) != std::u16string::npos)
                return true;
        if (i < frames)
            Tick();
    }
    return false;
}

// Where the turn stands: a change of any part begins a new moment.
std::string TurnMoment()
{
    return std::to_string(s_TurnNumber) + (s_HumanTurn ? " learner's turn" : " opponent's turn") + ", learner state " +
           std::to_string(HumanState()) + ", opponent state " + std::to_string(CpuState()) + ", block step " +
           std::to_string(s_HumanBlockStep) + ", stack " + std::to_string(GetSpellStack().GetCount());
}

// The full game's learner, with no creature to block with, clicks its instant (the mana for it in its pool) in the
// first frame of every moment from the opponent's turn's start to its own main phase: each step's first frame, the
// opponent's attack and the learner's block step that skips itself, and the learner's untap and draw. Each click
// either starts the spell (given up again at once) or says in the field why it does not. The game goes on.
TEST_F(OnlineOwnTurnTest, AnInstantClickedAsAMomentBeginsIsTakenOrSaysWhy)
{
    RunInside([] {
        SetChosenColours(COLOUR_RED, COLOUR_RED, COLOUR_GREEN, COLOUR_GREEN, COLOUR_GREEN);
        ResetTable(4);
        plat::SeedRand(3);
        test::OnlineBot bot;
        bot.SetLandsOnly(true);
        bot.SetMoveAndPressTogether(true);
        ASSERT_NO_FATAL_FAILURE(ReachOwnMain(bot));
        // The opponent has a creature ready to attack with.
        CardActor* const attacker = SettledCpuCreature(CD_TAVEDRIK);
        ASSERT_NE(attacker, nullptr);
        CardActor* const instant = OwnHandCardAs(CD_SAVOTNEL);
        ASSERT_NE(instant, nullptr);
        PlayerState& human = *GetPlayerState(PLAYER_HUMAN);
        for (int frame = 0; frame < 3000 && s_HumanTurn; ++frame) {
            bot.Step();
            Tick();
        }
        ASSERT_FALSE(s_HumanTurn) << "the opponent's turn never came";
        int clicks = 0;
        int started = 0;
        bool blockStep = false;
        std::set<std::string> silent;
        std::string before = TurnMoment();
        for (int frame = 0; frame < 6000 && !(s_HumanTurn && HumanState() == 5); ++frame) {
            blockStep = blockStep || s_HumanBlockStep != 0;
            const std::string moment = TurnMoment();
            const bool begins = moment != before;
            before = moment;
            if (!begins || bot.ClickPending()) {
                bot.Step();
                Tick();
                continue;
            }
            human.m_ManaPool = g_CardDefs[CD_SAVOTNEL].m_Cost;
            human.SetLife(20, false);
            // The press comes in the next frame, the moment's second.
            if (!bot.ClickCardNow(instant))
                continue;
            ++clicks;
            for (int i = 0; i < 4 && bot.ClickPending(); ++i) {
                bot.Step();
                Tick();
            }
            if (GetTableSelection().pendingSpell == instant) {
                ++started;
                CancelPaymentOnCard(instant);
                ClearTableSelection();
            } else if (!FieldNamesSoon(instant, 2)) {
                silent.insert(moment);
            }
            before = TurnMoment();
        }
        ASSERT_TRUE(s_HumanTurn && HumanState() == 5) << "the learner's main phase never came";
        EXPECT_TRUE(blockStep) << "the opponent never attacked";
        EXPECT_GT(started, 0);
        EXPECT_GT(clicks, started);
        for (const std::string& moment : silent)
            ADD_FAILURE() << "a click on the instant was refused in silence: turn " << moment;
        PlayOnToTheNextTurn(bot);
    });
}

// The learner's main phase begins in the next frame: its draw is over, nothing left to draw and the drawn card at
// rest in the hand; or, after its main phase's OK, its attack step finds no creature able to attack.
bool MainPhaseBeginsNextFrame(bool afterCombat)
{
    if (!s_HumanTurn || s_TurnNumber < 1 || GetSpellStack().GetCount() != 0 || GetPaymentState().paying)
        return false;
    if (afterCombat)
        return HumanState() == 7 && !s_PastCombat && s_CpuBlockStep == 0 && CountAbleAttackers(PLAYER_HUMAN) == 0;
    if (HumanState() != 22 || GetPlayerState(PLAYER_HUMAN)->m_CardsToDraw != 0)
        return false;
    const CardActor* const drawn = GetTableFlow().pendingDrawCard;
    return drawn == nullptr || (!drawn->IsInLibrary() && drawn->m_Position.x == drawn->m_TargetPoint.x &&
                                drawn->m_Position.y == drawn->m_TargetPoint.y);
}

struct MainPhasePressCase {
    const char* name;
    int mode;
    // A land of the hand, else a creature the learner's lands pay for.
    bool land;
    // The main phase after the attack step, else the one after the draw.
    bool afterCombat;
};

const MainPhasePressCase MAIN_PHASE_PRESS_CASES[] = {
    {"a land as the draw ends, basic game", 3, true, false},
    {"a creature as the draw ends, full game", 4, false, false},
    {"a creature as the attack step passes, basic game", 3, false, true},
};

// The learner presses a land or a creature of its hand in the very frame a main phase of its turn begins: the press
// is taken (the land played, the creature's cast begun) or the field says why it is not. The game goes on to the
// next turn.
TEST_F(OnlineOwnTurnTest, ACardPressedAsAMainPhaseBeginsIsTakenOrSaysWhy)
{
    for (const MainPhasePressCase& c : MAIN_PHASE_PRESS_CASES) {
        SCOPED_TRACE(c.name);
        plat::headless::SetTime(0);
        RunInside([&c] {
            test::OnlineBot bot;
            ASSERT_NO_FATAL_FAILURE(StartAtOwnMain(bot, c.mode));
            // The learner's next turn (or this one's end of the main phase), up to the frame before the moment; the
            // learner's own events of the coming frame are queued.
            const int turn = s_TurnNumber;
            const auto moment = [&c, &bot, turn] {
                return (c.afterCombat || s_TurnNumber > turn) && MainPhaseBeginsNextFrame(c.afterCombat) &&
                       (c.afterCombat || !bot.ClickPending());
            };
            for (int frame = 0; frame < 6000; ++frame) {
                bot.Step();
                if (moment())
                    break;
                Tick();
            }
            ASSERT_TRUE(moment()) << "the frame before the main phase never came";
            CardActor* card = nullptr;
            if (c.land) {
                for (CardActor* const held : GetCardActors())
                    if (held->GetOwner() == PLAYER_HUMAN && held->IsHeld() && !held->IsInLibrary() && held->IsLand() &&
                        held != GetTableFlow().pendingDrawCard)
                        card = held;
            } else {
                card = OwnHandCardAs(CD_MERENWYN);
                for (int i = 0; i < 4; ++i)
                    ASSERT_NE(SettledOwnCreature(CD_MOUNTAIN1), nullptr);
                UpdateHumanAvailableMana();
            }
            ASSERT_NE(card, nullptr) << "the hand holds no such card";
            int x = 0;
            int y = 0;
            ASSERT_TRUE(test::VisiblePoint(card, x, y, s_ClientWidth, s_ClientHeight));
            const int landsBefore = CountLandsInPlay(PLAYER_HUMAN);
            test::QueueLeftMouse(plat::EventType::MouseMove, x, y);
            test::QueueLeftMouse(plat::EventType::ButtonDown, x, y);
            Tick();
            ASSERT_EQ(HumanState(), 5) << "the main phase did not begin in the frame of the press";
            test::QueueLeftMouse(plat::EventType::ButtonUp, x, y);
            Tick();
            const bool taken = c.land ? CountLandsInPlay(PLAYER_HUMAN) > landsBefore
                                      : GetHumanCastingCard() == card || GetPaymentState().paying;
            // A land's notes do not name it.
            EXPECT_TRUE(taken || FieldNamesSoon(card, 2) || (c.land && !FieldNoteUp().empty()))
                << "the press on " << plat::ToUtf8(card->GetNameField()) << " was neither taken nor explained";
            SaveFrame(std::string("main-phase-press-") + std::to_string(c.mode) + (c.land ? "-land" : "-creature") +
                      (c.afterCombat ? "-after-combat" : ""));
            PlayOnToTheNextTurn(bot);
        });
    }
}

struct NoteCase {
    const char* name;
    int mode;
    // Stages the moment and clicks; gives the card the note names.
    CardActor* (*click)(test::OnlineBot& bot);
    const char16_t* key;
    // What the note says still holds.
    bool (*holds)(const CardActor& card);
};

const NoteCase NOTE_CASES[] = {
    // A creature clicked while the learner's creature's ability is on the stack; the ability resolves soon after.
    {"a cast that waits for the stack", 4,
     [](test::OnlineBot& bot) -> CardActor* {
         CardActor* const user = SettledOwnCreature(CD_SELOTRIC);
         CardActor* const creature = OwnHandCardAs(CD_MERENWYN);
         if (user == nullptr || creature == nullptr)
             return nullptr;
         GetPlayerState(PLAYER_HUMAN)->m_ManaPool = g_CardDefs[CD_MERENWYN].m_Cost;
         ClickWhenStill(bot, user);
         if (GetSpellStack().GetCount() == 0)
             return nullptr;
         ClickWhenStill(bot, creature);
         return creature;
     },
     u"ONL_CastWaitsForStack", [](const CardActor&) { return GetSpellStack().GetCount() != 0; }},
    // The tap ability of a creature that came this turn, clicked as the opponent's turn ends: the learner's turn
    // that follows readies it.
    {"a creature that came this turn, as the opponent's turn ends", 4,
     [](test::OnlineBot& bot) -> CardActor* {
         CardActor* const casumwyn = OwnPermanent(CD_CASUMWYN, TAP_NEW);
         if (casumwyn == nullptr)
             return nullptr;
         for (int frame = 0; frame < 6000 && s_HumanTurn; ++frame) {
             bot.Step();
             Tick();
         }
         for (int frame = 0; frame < 6000 && !s_HumanTurn && CpuState() != 18; ++frame) {
             bot.Step();
             Tick();
         }
         if (s_HumanTurn)
             return nullptr;
         ClickWhenStill(bot, casumwyn);
         return casumwyn;
     },
     u"ONL_Refuse_SummoningSick", [](const CardActor& card) { return card.IsSummoningSick(); }},
};

// A refused click's note goes once what it says no longer holds, though its seconds are not up: the stack it
// waited for is empty, or the creature it called new is ready in the learner's next turn. The game goes on.
TEST_F(OnlineOwnTurnTest, ARefusalNoteStandsOnlyWhileItHolds)
{
    for (const NoteCase& c : NOTE_CASES) {
        SCOPED_TRACE(c.name);
        plat::headless::SetTime(0);
        RunInside([&c] {
            test::OnlineBot bot;
            ASSERT_NO_FATAL_FAILURE(StartAtOwnMain(bot, c.mode));
            CardActor* const card = c.click(bot);
            ASSERT_NE(card, nullptr) << "the moment was not staged";
            ASSERT_TRUE(FieldShows(c.key, card->GetNameField())) << "the refused click is not explained";
            // The table, its field among it, is drawn before the turn drivers look at the note: it may stand
            // the frame in which what it says ends and the one after, no longer.
            constexpr int LAG_FRAMES = 2;
            bool ended = false;
            int falseFrames = 0;
            for (int frame = 0; frame < 400 && falseFrames <= LAG_FRAMES; ++frame) {
                const bool holds = c.holds(*card);
                ended = ended || !holds;
                bot.Step();
                Tick();
                falseFrames = FieldShows(c.key, card->GetNameField()) && !holds ? falseFrames + 1 : 0;
            }
            EXPECT_LE(falseFrames, LAG_FRAMES) << "the note stands after it stopped holding: turn " << s_TurnNumber
                                               << " learner's " << s_HumanTurn << " state " << HumanState();
            EXPECT_TRUE(ended) << "the staged moment never moved on";
            PlayOnToTheNextTurn(bot);
        });
    }
}

// Everything the advice box shows while the learner reads each piece and presses its OK, until none comes for a
// second.
std::vector<std::u16string> ReadAdviceUntilQuiet(test::OnlineBot& bot)
{
    std::vector<std::u16string> texts;
    for (int frame = 0, quiet = 0; frame < 3000 && quiet < 60; ++frame) {
        if (GetOnlineAdviceBox() == nullptr || bot.ClickPending()) {
            ++quiet;
            if (bot.ClickPending())
                bot.Step();
            Tick();
            continue;
        }
        quiet = 0;
        texts.push_back(AdviceText(GetOnlineAdvisorState().shown));
        if (!bot.ClickAdviceButtonNow(0))
            Tick();
    }
    return texts;
}

bool Says(const std::vector<std::u16string>& texts, const char16_t* key)
{
    const char16_t* const text = GetString(key);
    return text != nullptr && std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The full game's learner casts Zoledmar (1, tap: 1 damage to a creature) with its last two lands. That turn the
// advisor does not say that its ability can be used now, and a click on it says why; in the learner's next turn,
// its lands untapped, the advisor says so and the click starts the ability. The game goes on.
TEST_F(OnlineOwnTurnTest, TheAdvisorOffersAnAbilityOnlyWhenAClickStartsIt)
{
    RunInside([] {
        SetChosenColours(COLOUR_WHITE, COLOUR_WHITE, COLOUR_GREEN, COLOUR_GREEN, COLOUR_GREEN);
        ResetTable(4);
        plat::SeedRand(3);
        test::OnlineBot bot;
        bot.SetLandsOnly(true);
        ASSERT_NO_FATAL_FAILURE(ReachOwnMain(bot));
        SpendOwnMana();
        CardActor* const plains[] = {SettledOwnCreature(CD_PLAINS1), SettledOwnCreature(CD_PLAINS2)};
        CardActor* const zoledmar = OwnHandCardAs(CD_ZOLEDMAR);
        ASSERT_TRUE(plains[0] != nullptr && plains[1] != nullptr && zoledmar != nullptr);
        ReadAdviceUntilQuiet(bot);
        ASSERT_NO_FATAL_FAILURE(ClickWhenStill(bot, zoledmar));
        ASSERT_TRUE(GetPaymentState().paying) << "Zoledmar asked for no payment";
        for (CardActor* const land : plains)
            ASSERT_NO_FATAL_FAILURE(ClickWhenStill(bot, land));
        ASSERT_TRUE(test::TickUntil([&] { return zoledmar->GetTapState() == TAP_NEW && GetSpellStack().GetCount() == 0; },
                              900))
            << "Zoledmar never came to the table";
        ASSERT_EQ(HumanState(), 5);

        const std::vector<std::u16string> castTurn = ReadAdviceUntilQuiet(bot);
        EXPECT_FALSE(Says(castTurn, u"Zoledmar_Stop1_P") || Says(castTurn, u"Zoledmar_Stop2_P"))
            << "the advisor offered the ability of a creature that came this turn, with no mana left";
        ASSERT_NO_FATAL_FAILURE(ClickWhenStill(bot, zoledmar));
        EXPECT_TRUE(FieldShows(u"ONL_Refuse_SummoningSick", u"Zoledmar")) << "the refused click is not explained";
        EXPECT_EQ(GetTableSelection().pendingAbility, nullptr);

        ASSERT_NO_FATAL_FAILURE(PlayOnToTheLearnersNextTurn(bot));
        ASSERT_EQ(zoledmar->GetTapState(), TAP_READY) << "Zoledmar did not stay on the table";
        EXPECT_TRUE(Says(ReadAdviceUntilQuiet(bot), u"Zoledmar_Stop1_P")) << "the usable ability was not offered";
        ASSERT_NO_FATAL_FAILURE(ClickWhenStill(bot, zoledmar));
        EXPECT_EQ(GetTableSelection().pendingAbility, zoledmar) << "the offered ability did not start";
        PlayOnToTheNextTurn(bot);
    });
}

CardActor* OwnLandOnTable()
{
    for (CardActor* const card : GetCardActors())
        if (card->GetOwner() == PLAYER_HUMAN && card->IsLand() && !card->IsHeld() && card->IsNotLeaving() &&
            card->GetTapState() != TAP_OFF_TABLE)
            return card;
    return nullptr;
}

// The full game's learner has Greumdre (sacrifice a land: flying this turn), and the advisor says to use its
// ability now. The learner leaves that advice up and sacrifices its lands one by one: once the last is gone no
// advice says the ability can be used, and a click on Greumdre says why it cannot. The game goes on.
TEST_F(OnlineOwnTurnTest, AnOfferOfAnAbilityGoesWithTheLastLandItCouldTake)
{
    RunInside([] {
        SetChosenColours(COLOUR_RED, COLOUR_RED, COLOUR_GREEN, COLOUR_GREEN, COLOUR_GREEN);
        ResetTable(4);
        plat::SeedRand(3);
        test::OnlineBot bot;
        bot.SetLandsOnly(true);
        bot.SetLeavesAdvice(true);
        ASSERT_NO_FATAL_FAILURE(ReachOwnMain(bot));
        CardActor* const greumdre = SettledOwnCreature(CD_GREUMDRE);
        ASSERT_NE(greumdre, nullptr);
        const std::u16string offers[] = {GetString(u"Greumdre_Stop1_P"), GetString(u"Greumdre_Stop2_P")};
        const auto offered = [&offers] {
            return GetOnlineAdviceBox() != nullptr &&
                   std::find(std::begin(offers), std::end(offers), AdviceText(GetOnlineAdvisorState().shown)) !=
                       std::end(offers);
        };
        // The learner reads the explanations until the advice says to use the ability now.
        for (int frame = 0; frame < 1200 && !offered(); ++frame) {
            if (GetOnlineAdviceBox() != nullptr && !bot.ClickPending() && frame % 30 == 29)
                bot.ClickAdviceButtonNow(0);
            if (bot.ClickPending())
                bot.Step();
            Tick();
        }
        ASSERT_TRUE(offered()) << "the ability was never offered";
        // Each sacrifice is paid at once; the ability then waits on the stack for the field's OK.
        int sacrificed = 0;
        for (CardActor* land = OwnLandOnTable(); land != nullptr && sacrificed < 6; land = OwnLandOnTable()) {
            ASSERT_NO_FATAL_FAILURE(ClickWhenStill(bot, greumdre));
            ASSERT_EQ(GetTableSelection().pendingAbility, greumdre) << "the offered ability did not start";
            ASSERT_NO_FATAL_FAILURE(ClickWhenStill(bot, land));
            ASSERT_TRUE(test::TickUntil([&] { return OwnLandOnTable() != land; }, 900)) << "the land was never sacrificed";
            ++sacrificed;
            if (OwnLandOnTable() == nullptr)
                break;
            for (int frame = 0; frame < 600 && GetSpellStack().GetCount() != 0; ++frame) {
                bot.Step();
                Tick();
            }
        }
        ASSERT_EQ(OwnLandOnTable(), nullptr) << "lands are left";
        ASSERT_NE(GetSpellStack().GetCount(), 0) << "the last sacrifice's ability is not on the stack";
        for (int frame = 0; frame < 60; ++frame) {
            EXPECT_FALSE(offered()) << "the advice still offers the ability with no land left to sacrifice";
            if (offered())
                break;
            Tick();
        }
        SaveFrame("greumdre-no-land-left");
        ASSERT_NO_FATAL_FAILURE(ClickWhenStill(bot, greumdre));
        // What is missing is a land to sacrifice, not a target.
        EXPECT_TRUE(FieldShows(u"ONL_Refuse_NoLandToSacrifice", u"Greumdre")) << "the refused click is not explained";
        bot.SetLeavesAdvice(false);
        PlayOnToTheNextTurn(bot);
    });
}

// The opponent attacks with Kavargast (fear: only black creatures and artifact creatures block it). The learner
// chooses its green creature to block, then clicks Kavargast: the block is refused with why in the field, and the
// creature stays chosen, so the learner's next click on the attacker it can block blocks. In the basic game the
// advice on blocking stands meanwhile: the window saying why comes clear of it and of every window shown, and stays
// clear while the learner reads it for seconds. The game goes on.
TEST_F(OnlineOwnTurnTest, ABlockRefusedForFearKeepsItsBlockerAndSaysWhy)
{
    for (const int mode : {4, 3}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        plat::headless::SetTime(0);
        RunInside([mode] {
            SetChosenColours(COLOUR_GREEN, COLOUR_GREEN, COLOUR_RED, COLOUR_RED, COLOUR_RED);
            ResetTable(mode);
            plat::SeedRand(3);
            test::OnlineBot bot;
            bot.SetLandsOnly(true);
            ASSERT_NO_FATAL_FAILURE(ReachOwnMain(bot));
            CardActor* const blocker = SettledOwnCreature(CD_KAVORVIN);
            ASSERT_NE(blocker, nullptr);
            CardActor* const attackers[] = {SettledCpuCreature(CD_KAVARGAST), SettledCpuCreature(CD_TAVEDRIK)};
            ASSERT_TRUE(attackers[0] != nullptr && attackers[1] != nullptr);
            for (int frame = 0; frame < 6000 && s_HumanBlockStep != 1; ++frame) {
                bot.Step();
                Tick();
            }
            ASSERT_EQ(s_HumanBlockStep, 1) << "the learner never came to choose blockers";
            ASSERT_TRUE(attackers[0]->IsAttacking() && attackers[1]->IsAttacking())
                << "the opponent did not attack with both";
            ASSERT_EQ(GetOnlineAdviceBox() != nullptr, mode == 3) << "the advice on blocking";
            ASSERT_NO_FATAL_FAILURE(ClickWhenStill(bot, blocker));
            ASSERT_TRUE(FieldShows(u"ONL_BLOCK_ATTACKER")) << "the blocker was not chosen";
            ASSERT_NO_FATAL_FAILURE(ClickWhenStill(bot, attackers[0]));
            SaveFrame("block-refused-fear-" + std::to_string(mode));
            EXPECT_TRUE(FieldShows(u"ONL_CantBlockFearText")) << "the refused block is not explained";
            EXPECT_EQ(attackers[0]->GetBlockedAttacker(), nullptr);
            EXPECT_EQ(blocker->GetBlockedAttacker(), nullptr);
            std::string under;
            for (int frame = 0; frame < 180 && under.empty(); ++frame) {
                Tick();
                under = test::WindowUnderWindow();
            }
            EXPECT_EQ(under, "");
            ASSERT_NO_FATAL_FAILURE(ClickWhenStill(bot, attackers[1]));
            EXPECT_EQ(blocker->GetBlockedAttacker(), attackers[1]) << "the blocker did not stay chosen";
            PlayOnToTheNextTurn(bot);
        });
    }
}

// The mouse rests on a point where the card shows on the table, so that the close-up window shows it.
bool PointAtCard(const CardActor* card)
{
    for (const GUI_Window* const window : GetGUIManager()->GetWindows()) {
        if (window->IsHidden() || window == GetCloseUpWindow() || GetCardWindowActor(window) != card)
            continue;
        for (int y = window->GetTop() + 2; y < window->GetBottom(); y += 4) {
            for (int x = window->GetLeft() + 2; x < window->GetRight(); x += 4) {
                if (GetCardWindowActor(GetGUIManager()->GetWindowAt(x, y)) != card)
                    continue;
                test::QueueLeftMouse(plat::EventType::MouseMove, x, y);
                for (int i = 0; i < 5; ++i)
                    Tick();
                return true;
            }
        }
    }
    return false;
}

bool LandOnTheStack()
{
    const SpellStack& stack = GetSpellStack();
    for (int i = 0; i < stack.GetCount(); ++i) {
        const StackEntry& entry = stack.m_Entries[i];
        if (entry.card != nullptr && (entry.card->IsLand() || entry.card == GetCloseUpWindow()->GetCardActor()))
            return true;
    }
    return false;
}

struct CloseUpCase {
    const char* name;
    int mode;
    int creature;
};

const CloseUpCase CLOSE_UP_CASES[] = {
    {"full game, Pelinton", 4, CD_PELINTON},
    {"basic game, Tavengast", 3, CD_TAVENGAST},
};

// The close-up window only shows the card last pointed at: a click on it starts none of the card's abilities,
// and the Plains clicked next is no ability either (the full game taps it for mana). The game goes on to the opponent's turn.
TEST_F(OnlineOwnTurnTest, AClickOnTheCloseUpWindowStartsNoAbilityAndTheNextLandOnlyTapsForMana)
{
    for (const CloseUpCase& c : CLOSE_UP_CASES) {
        SCOPED_TRACE(c.name);
        plat::headless::SetTime(0);
        RunInside([&c] {
            SetChosenColours(COLOUR_WHITE, COLOUR_WHITE, COLOUR_GREEN, COLOUR_GREEN, COLOUR_GREEN);
            ResetTable(c.mode);
            plat::SeedRand(3);
            test::OnlineBot bot;
            bot.SetLandsOnly(true);
            ASSERT_NO_FATAL_FAILURE(ReachOwnMain(bot));
            CardActor* const creature = SettledOwnCreature(c.creature);
            CardActor* const plains = SettledOwnCreature(CD_PLAINS1);
            ASSERT_NE(creature, nullptr);
            ASSERT_NE(plains, nullptr);
            for (int frame = 0; frame < 300 && IsAnyCardMoving(); ++frame)
                Tick();
            for (int frame = 0; frame < 300 && !PointAtCard(creature); ++frame)
                Tick();
            const CardActor* const shown = GetCloseUpWindow()->GetCardActor();
            ASSERT_TRUE(shown != nullptr && shown->GetId() == c.creature) << "the close-up does not show it";
            const GUI_Window& closeUp = *GetCloseUpWindow();
            ClickAt((closeUp.GetLeft() + closeUp.GetRight()) / 2, (closeUp.GetTop() + closeUp.GetBottom()) / 2);
            for (int i = 0; i < 4; ++i)
                Tick();
            const TableSelection& selection = GetTableSelection();
            EXPECT_EQ(selection.pendingAbility, nullptr) << "the close-up's click started an ability";
            const int pool = GetPlayerState(PLAYER_HUMAN)->m_ManaPool.Total();
            ASSERT_TRUE(bot.ClickCardNow(plains));
            PlayQueuedClick(bot);
            SaveFrame(std::string("close-up-then-plains-mode") + std::to_string(c.mode));
            EXPECT_FALSE(LandOnTheStack()) << "the Plains went on the stack";
            // The full game taps a land whenever it is clicked; the basic game only to pay.
            if (c.mode == 4) {
                EXPECT_EQ(plains->GetTapState(), TAP_TAPPED);
                EXPECT_EQ(GetPlayerState(PLAYER_HUMAN)->m_ManaPool.Total(), pool + 1) << "the Plains gave no mana";
            }
            const int turn = s_TurnNumber;
            for (int frame = 0; frame < 3000 && s_TurnNumber == turn; ++frame) {
                bot.Step();
                Tick();
                ASSERT_FALSE(LandOnTheStack()) << "frame " << frame;
            }
            EXPECT_GT(s_TurnNumber, turn) << "the game stood still: stack " << GetSpellStack().GetCount()
                                          << ", learner " << HumanState() << ", opponent " << CpuState();
        });
    }
}

// The quit warning comes up as the opponent's main phase begins: while it is up the opponent plays no land and no
// spell, the field's OK and an instant clicked in the hand behind it do nothing, and the advisor is still; No lets
// the opponent's turn go on from where it stood.
TEST_F(OnlineOwnTurnTest, NothingMovesWhileTheQuitWarningIsUp)
{
    RunInside([] {
        SetChosenColours(COLOUR_RED, COLOUR_RED, COLOUR_GREEN, COLOUR_GREEN, COLOUR_GREEN);
        ResetTable(3);
        plat::SeedRand(3);
        test::OnlineBot bot;
        bot.SetLandsOnly(true);
        const auto cpuMain = [] { return s_GameBegun && !s_HumanTurn && CpuState() == 5 && s_TurnNumber >= 2; };
        for (int frame = 0; frame < 6000 && !cpuMain(); ++frame) {
            bot.Step();
            Tick();
        }
        ASSERT_TRUE(cpuMain()) << "the opponent's main phase never came";
        // An instant the learner can pay for, in its hand.
        CardActor* const instant = OwnHandCard();
        ASSERT_NE(instant, nullptr);
        instant->SetCard(&g_CardDefs[CD_SAVOTNEL]);
        GetPlayerState(PLAYER_HUMAN)->m_ManaPool = g_CardDefs[CD_SAVOTNEL].m_Cost;
        const RasterRect quit = GetGameDisplay()->m_CornerButtonRects[4];
        ClickAt((quit.left + quit.right) / 2, (quit.top + quit.bottom) / 2);
        GameDisplay& display = *GetGameDisplay();
        ASSERT_TRUE(display.m_bQuitPromptOpen) << "no quit warning";
        const std::string before = GameStandstill();
        for (int frame = 0; frame < 600; ++frame) {
            if (frame == 100)
                bot.PressFieldButtonNow(0);
            if (frame == 200)
                bot.ClickCardNow(instant);
            if (bot.ClickPending())
                bot.Step();
            Tick();
            ASSERT_EQ(GameStandstill(), before) << "frame " << frame << " behind the warning";
        }
        SaveFrame("online-quit-warning");
        // Yes and No are the two halves of the warning's one button.
        const OldButton* const yesNo = display.GetMessageDialog(2)->GetButtonA();
        ASSERT_NE(yesNo, nullptr);
        ClickAt(yesNo->GetRight() - (yesNo->GetRight() - yesNo->GetLeft()) / 4, (yesNo->GetTop() + yesNo->GetBottom()) / 2);
        for (int i = 0; i < 3; ++i)
            Tick();
        EXPECT_FALSE(display.m_bQuitPromptOpen) << "No did not close the warning";
        EXPECT_EQ(s_GameMode, 3);
        bool moved = false;
        for (int frame = 0; frame < 3000 && !moved; ++frame) {
            bot.Step();
            Tick();
            moved = GameStandstill() != before;
        }
        EXPECT_TRUE(moved) << "the game does not go on after No";
    });
}

// Everything behind the quit warning that a learner sees or the game steps on: the drivers' words, the stack and
// its entries, the advice box and the message field's prompts.
std::string SceneBehindTheWarning()
{
    const SpellStack& stack = GetSpellStack();
    std::string scene = GameStandstill() + "/" + std::to_string(stack.m_PromptState) + "/" +
                        std::to_string(stack.m_Countdown) + "/" + std::to_string(stack.m_PromptCode) + "/" +
                        std::to_string(stack.IsPaused()) + "/" + std::to_string(s_CpuBlockStep) + "/" +
                        std::to_string(s_HumanBlockStep) + "/" + std::to_string(s_CombatDamageWord) + "/" +
                        std::to_string(s_AttackStep) + "/" + std::to_string(s_PastCombat) + " advice box " +
                        std::to_string(GetOnlineAdviceBox() != nullptr) + " entries";
    for (int i = 0; i < stack.GetCount(); ++i)
        scene += " " + std::to_string(stack.m_Entries[i].combatDamageKind);
    scene += " field";
    for (const GameDisplay::DrawnFieldPrompt& prompt : GetGameDisplay()->GetFieldPromptsDrawn())
        scene += " '" + plat::ToUtf8(prompt.text) + "'";
    return scene;
}

bool FieldWaitsForTheOpponent()
{
    const char16_t* const waiting = GetString(u"STACK_WAITING_FOR_OPPONENT");
    for (const GameDisplay::DrawnFieldPrompt& prompt : GetGameDisplay()->GetFieldPromptsDrawn())
        if (waiting != nullptr && prompt.text == waiting)
            return true;
    return false;
}

bool CombatDamageOnTheStack()
{
    const SpellStack& stack = GetSpellStack();
    for (int i = 0; i < stack.GetCount(); ++i)
        if (stack.m_Entries[i].combatDamageKind != 0)
            return true;
    return false;
}

struct WarningMoment {
    const char* name;
    bool (*holds)();
};

const WarningMoment WARNING_MOMENTS[] = {
    {"an advice up", [] { return GetOnlineAdviceBox() != nullptr && GetOnlineAdvice() != 0; }},
    {"the field waiting for the opponent", FieldWaitsForTheOpponent},
    {"the stack counting down", [] { return GetSpellStack().m_Countdown > 10; }},
    {"combat damage on the stack", CombatDamageOnTheStack},
    {"the opponent's combat", [] { return !s_HumanTurn && CpuState() >= 7 && CpuState() <= 12; }},
};

void AnswerQuitWarningNo()
{
    const OldButton* const yesNo = GetGameDisplay()->GetMessageDialog(2)->GetButtonA();
    ASSERT_NE(yesNo, nullptr);
    ClickAt(yesNo->GetRight() - (yesNo->GetRight() - yesNo->GetLeft()) / 4, (yesNo->GetTop() + yesNo->GetBottom()) / 2);
    for (int i = 0; i < 3; ++i)
        Tick();
}

// The quit warning opened at the game's moments: for five seconds behind it nothing moves (the drivers, the
// stack, the advisor and the field all hold), and after No the game goes on to its next turn.
TEST_F(OnlineOwnTurnTest, NothingMovesBehindTheQuitWarningAtAnyMoment)
{
    RunInside([] {
        SetChosenColours(COLOUR_RED, COLOUR_RED, COLOUR_GREEN, COLOUR_GREEN, COLOUR_GREEN);
        ResetTable(3);
        plat::SeedRand(5);
        // The learner only plays lands, so the opponent attacks.
        test::OnlineBot bot;
        bot.SetLandsOnly(true);
        GameDisplay& display = *GetGameDisplay();
        std::vector<bool> tried(std::size(WARNING_MOMENTS), false);
        for (int frame = 0; frame < 30000 && std::find(tried.begin(), tried.end(), false) != tried.end(); ++frame) {
            if (GetPlayerState(PLAYER_HUMAN)->HasLost() || GetPlayerState(PLAYER_CPU)->HasLost())
                break;
            std::size_t m = 0;
            while (m < tried.size() && (tried[m] || bot.ClickPending() || !WARNING_MOMENTS[m].holds()))
                ++m;
            if (m == tried.size()) {
                bot.Step();
                Tick();
                continue;
            }
            tried[m] = true;
            SCOPED_TRACE(WARNING_MOMENTS[m].name);
            const RasterRect quit = display.m_CornerButtonRects[4];
            test::QueueLeftMouse(plat::EventType::MouseMove, (quit.left + quit.right) / 2, (quit.top + quit.bottom) / 2);
            Tick();
            test::QueueLeftMouse(plat::EventType::ButtonDown, (quit.left + quit.right) / 2, (quit.top + quit.bottom) / 2);
            Tick();
            ASSERT_TRUE(display.m_bQuitPromptOpen) << "no quit warning";
            const std::string before = SceneBehindTheWarning();
            test::QueueLeftMouse(plat::EventType::ButtonUp, (quit.left + quit.right) / 2, (quit.top + quit.bottom) / 2);
            for (int held = 0; held < 300; ++held) {
                Tick();
                ASSERT_EQ(SceneBehindTheWarning(), before) << "frame " << held << " behind the warning";
            }
            SaveFrame(std::string("quit-warning-") + std::to_string(m));
            ASSERT_NO_FATAL_FAILURE(AnswerQuitWarningNo());
            ASSERT_FALSE(display.m_bQuitPromptOpen) << "No did not close the warning";
            const int turn = s_TurnNumber;
            for (int after = 0; after < 6000 && s_TurnNumber == turn; ++after) {
                bot.Step();
                Tick();
            }
            ASSERT_GT(s_TurnNumber, turn) << "the game did not reach its next turn after No";
        }
        for (std::size_t m = 0; m < tried.size(); ++m)
            EXPECT_TRUE(tried[m]) << WARNING_MOMENTS[m].name << " never came: turn " << s_TurnNumber << ", lives "
                                  << GetPlayerState(PLAYER_HUMAN)->GetLife() << " "
                                  << GetPlayerState(PLAYER_CPU)->GetLife();
    });
}

// The advice on the screen as the learner reads it: its number and its words.
std::string AdviceWords()
{
    const Messagebox* const box = GetOnlineAdviceBox();
    return box == nullptr ? "none" : std::to_string(GetOnlineAdvice()) + " '" + plat::ToUtf8(box->GetText()) + "'";
}

// A learner who plays its cards and attacks opens the quit warning over each advice without a button of its own
// (the words send it to the field's OK), once for each advice: after No the same advice stands in the same words,
// not the words it has for the next time, and the game plays on. The attack's advice is among them.
TEST_F(OnlineOwnTurnTest, NoResumesTheAdviceTheWarningCameOver)
{
    RunInside([] {
        SetChosenColours(COLOUR_GREEN, COLOUR_GREEN, COLOUR_RED, COLOUR_RED, COLOUR_RED);
        ResetTable(3);
        plat::SeedRand(3);
        test::OnlineBot bot;
        const GameDisplay& display = *GetGameDisplay();
        std::set<int> tried;
        for (int frame = 0; frame < 30000 && s_TurnNumber < 12; ++frame) {
            const Messagebox* const box = GetOnlineAdviceBox();
            if (box == nullptr || box->GetButtonCount() != 0 || bot.ClickPending() || tried.count(GetOnlineAdvice()) != 0) {
                bot.Step();
                Tick();
                continue;
            }
            tried.insert(GetOnlineAdvice());
            const std::string words = AdviceWords();
            SCOPED_TRACE(words);
            const RasterRect quit = display.m_CornerButtonRects[4];
            ClickAt((quit.left + quit.right) / 2, (quit.top + quit.bottom) / 2);
            ASSERT_TRUE(display.m_bQuitPromptOpen) << "no quit warning";
            for (int held = 0; held < 100; ++held)
                Tick();
            ASSERT_NO_FATAL_FAILURE(AnswerQuitWarningNo());
            ASSERT_FALSE(display.m_bQuitPromptOpen) << "No did not close the warning";
            EXPECT_EQ(AdviceWords(), words) << "No did not resume where the game stood";
        }
        EXPECT_EQ(tried.count(47), 1u) << "the learner's attack never came to its advice";
        EXPECT_GE(s_TurnNumber, 12) << "the game stands still";
    });
}

} // namespace
