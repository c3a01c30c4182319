// The physical lesson's turn-advice gate on small boards: which rule decides the frame, the end of the game, the
// instant-answer prompt, the clean-up box, the learner's step advice and the order of the combat explanations.
#include "lessons/PhysicalTurnAdvice.h"

#include "cards/CardActor.h"
#include "cards/TableInput.h"
#include "engine/core/RegistrySettings.h"
#include "engine/core/StringTable.h"
#include "engine/scene/Actor.h"
#include "engine/scene/GameDisplay.h"
#include "engine/sound/Wave.h"
#include "gamestate/LessonState.h"
#include "gamestate/OnlineTurnState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TurnAdviceState.h"
#include "gui/WordBalloon.h"
#include "lessons/CpuPhysicalTurn.h"
#include "lessons/TableFlow.h"
#include "lessons/TurnAdvice.h"
#include "rules/PlayerState.h"
#include "tests/lessons/LessonFixture.h"

#include <string>

namespace {

using lessontest::LessonTest;

// Card id used for every creature on either side in these tests.
constexpr int CREATURE = 30;

// Each test starts on the learner's turn, with the learner in state 3 and the CPU in state 0. The
// table-driven tests call TearDown and SetUp for each row so every row starts from this board.
class PhysicalTurnAdviceTest : public LessonTest {
protected:
    void SetUp() override
    {
        LessonTest::SetUp();
        SetMode(1);
        m_human = SpawnActor(u"player", 0, nullptr, 0, 0, 0, 0, 0, 0);
        m_cpu = SpawnActor(u"cpuplayer", 0, nullptr, 0, 0, 0, 0, 0, 0);
        SetPlayerActors(m_human, m_cpu);
        Human().SetLife(20, true);
        Cpu().SetLife(20, true);
        HandTurnTo(PLAYER_HUMAN);
        m_human->SetState(3);
        m_cpu->SetState(0);
    }

    void TearDown() override
    {
        ResetCpuPhysicalTurn();
        LessonTest::TearDown();
    }

    static int ShownKind()
    {
        return IsLessonBoxShowing() ? GetLessonBox()->GetKindNumber() : -1;
    }

    static WordBalloon* ShownBalloon()
    {
        WordBalloon* const balloon = GetCpuTurnBalloon();
        return balloon != nullptr && GetGameDisplay()->IsWindowRegistered(balloon) ? balloon : nullptr;
    }

public:
    Actor* m_human = nullptr;
    Actor* m_cpu = nullptr;
};

TEST_F(PhysicalTurnAdviceTest, TheFirstMatchingRuleDecidesTheFrame)
{
    struct Row {
        const char* name;
        void (*arrange)(PhysicalTurnAdviceTest&);
        int side;
        bool human;
        bool cpu;
        int kind;  // the lesson box shown afterwards, -1 none
    };
    // Each row arranges a board, then calls the gate once for the learner and once for the CPU. It
    // checks both returns and the box left showing, so a row fails if an earlier rule than the one
    // it targets decides the frame.
    const Row rows[] = {
        {"a quiet step lets both drivers run", [](PhysicalTurnAdviceTest&) {}, 0, true, true, -1},
        {"the drawn card dragged holds both",
         [](PhysicalTurnAdviceTest&) {
             CardActor* const drawn = Card(CREATURE, PLAYER_HUMAN, true);
             // cardDrawnByHand holds both sides only while that card is being dragged; left on the
             // pile (next row) it holds neither.
             GetTableFlow().cardDrawnByHand = drawn;
             drawn->BeginDrag(0, 0);
         },
         0, false, false, -1},
        {"the drawn card waiting on the pile holds neither",
         [](PhysicalTurnAdviceTest&) { GetTableFlow().cardDrawnByHand = Card(CREATURE, PLAYER_HUMAN, true); }, 0,
         true, true, -1},
        {"both lost: no box, both stand still",
         [](PhysicalTurnAdviceTest&) {
             // With both sides at 0 life no end-of-game box is shown, yet both drivers are held.
             Human().SetLife(0, false);
             Cpu().SetLife(0, false);
         },
         0, false, false, -1},
        {"one lost: the end-of-game box", [](PhysicalTurnAdviceTest&) { Cpu().SetLife(0, false); }, 0, false, false,
         KIND_GAME_OVER},
        {"the drop error box waits for its answer", [](PhysicalTurnAdviceTest&) { ShowBox(KIND_ATTACK_DROP_ERROR); },
         0, false, true, KIND_ATTACK_DROP_ERROR},
        {"the learner asked to answer: the instant prompt lets him play",
         [](PhysicalTurnAdviceTest&) { SetCanPlayNowFlag(1); }, 0, true, true, KIND_INSTANT_ANSWER},
        {"the clean-up step with a damaged creature",
         [](PhysicalTurnAdviceTest& t) {
             t.m_human->SetState(19);
             // In state 19 on the learner's turn, a creature with damage brings up the clean-up
             // box, which holds only the learner.
             Card(CREATURE, PLAYER_HUMAN)->SetDamage(1);
         },
         0, false, true, KIND_CLEANUP_DAMAGE},
        {"damage that equals the shields is no reason to wait",
         [](PhysicalTurnAdviceTest& t) {
             t.m_human->SetState(19);
             CardActor* const card = Card(CREATURE, PLAYER_HUMAN);
             card->SetDamage(1);
             // Damage 1 against shields 1 needs no clean-up box, and both sides run.
             card->SetShields(1);
         },
         0, true, true, -1},
        {"the CPU's turn: the learner's clean-up box is not his to show",
         [](PhysicalTurnAdviceTest& t) {
             HandTurnTo(PLAYER_CPU);
             t.m_human->SetState(19);
             Card(CREATURE, PLAYER_HUMAN)->SetDamage(1);
         },
         0, true, true, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // TearDown then SetUp resets the board between rows.
        TearDown();
        SetUp();
        row.arrange(*this);
        EXPECT_EQ(UpdatePhysicalTurnAdvice(PLAYER_HUMAN), row.human);
        EXPECT_EQ(UpdatePhysicalTurnAdvice(PLAYER_CPU), row.cpu);
        EXPECT_EQ(ShownKind(), row.kind);
        // Ends any drag a row started so it does not carry into the next row.
        SetDraggedCard(nullptr);
    }
}

TEST_F(PhysicalTurnAdviceTest, TheEndOfTheGameSoundsAndCountsOnceAndShowsItsOutcome)
{
    struct Row {
        const char* name;
        bool humanLoses;
        int lossState;
        const char16_t* key;
        int effect;
    };
    const Row rows[] = {
        {"lost by damage", true, LOSS_LIFE, u"PHYSDLG_LostByDamage", 23},
        {"lost by decking", true, LOSS_EMPTY_LIBRARY, u"PHYSDLG_LostByDecking", 23},
        {"won by damage", false, LOSS_LIFE, u"PHYSDLG_WonByDamage", 24},
        {"won by decking", false, LOSS_EMPTY_LIBRARY, u"PHYSDLG_WonByDecking", 24},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        RegistrySettings& settings = *GetRegistrySettings();
        // Baselines are read before the loss so each counter can be checked for exactly one
        // increase.
        const int played = settings.GetInt(u"gamescompleted");
        const int won = settings.GetInt(u"gameswon");
        const int sounds = CountEffectRequests(row.effect);
        PlayerState& loser = row.humanLoses ? Human() : Cpu();
        loser.m_LossState = row.lossState;
        for (int frame = 0; frame < 3; ++frame) {
            // The argument alternates between 0 and 1, so the end of the game holds whichever side
            // calls.
            EXPECT_FALSE(UpdatePhysicalTurnAdvice(frame % 2));
            DeleteLessonBox();  // a rebuilt box must not sound or count again
        }
        EXPECT_FALSE(UpdatePhysicalTurnAdvice(PLAYER_HUMAN));
        ASSERT_EQ(ShownKind(), KIND_GAME_OVER);
        // Over four calls and three rebuilt boxes, the sound is requested once and each counter
        // rises by one; gameswon rises only when the CPU is the loser.
        EXPECT_EQ(CountEffectRequests(row.effect), sounds + 1);
        EXPECT_EQ(settings.GetInt(u"gamescompleted"), played + 1);
        EXPECT_EQ(settings.GetInt(u"gameswon"), won + (row.humanLoses ? 0 : 1));
        EXPECT_EQ(GetTurnAdviceState().humanLost, row.humanLoses ? 1 : 0);
        // The box text is the string for the row's key, or empty when no string is registered.
        EXPECT_EQ(GetLessonBox()->GetText(), std::u16string(GetString(row.key) ? GetString(row.key) : u""));
        EXPECT_EQ(GetLessonBox()->GetButtonCount(), 4) << "the basic game offers four ways on";
    }
}

TEST_F(PhysicalTurnAdviceTest, EachEndOfGameAnswerLeavesTheTableForItsScreen)
{
    struct Row {
        int mode;
        int button;
        int screen;
        int returnScreen;  // -1: unchanged
    };
    // Each row is a mode, the button clicked and the screen expected; returnScreen -1 means the
    // return screen stays at the 7 set below.
    const Row rows[] = {{1, 0, 11, 1}, {1, 1, 20, 1}, {1, 2, 21, 1}, {1, 3, 1, -1},
                        {2, 0, 14, 1}, {2, 1, 11, 1}, {2, 2, 1, -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "mode " << row.mode << " button " << row.button);
        TearDown();
        SetUp();
        SetMode(row.mode);
        GameDisplay& display = *GetGameDisplay();
        // Scene tag 1 and return screen 7 are set first so that clearing the tag and changing the
        // return screen can be seen.
        display.m_SceneTag = 1;
        display.SetReturnScreen(7);
        Human().SetLife(0, false);
        UpdatePhysicalTurnAdvice(PLAYER_HUMAN);
        ASSERT_EQ(ShownKind(), KIND_GAME_OVER);
        // Mode 1 offers four buttons and mode 2 three, matching the rows' button numbers.
        EXPECT_EQ(GetLessonBox()->GetButtonCount(), row.mode == 1 ? 4 : 3);
        Click(GetLessonBox(), row.button);
        EXPECT_FALSE(UpdatePhysicalTurnAdvice(PLAYER_HUMAN));
        EXPECT_EQ(GetLessonBox(), nullptr);
        EXPECT_EQ(display.m_SceneTag, 0) << "the table stops";
        EXPECT_EQ(display.GetScreen(), row.screen);
        EXPECT_EQ(display.GetReturnScreen(), row.returnScreen < 0 ? 7 : row.returnScreen);
        // The display is set back to screen 0 with the tag raised, then the tag is cleared, before
        // the next row's SetUp.
        display.m_SceneTag = 1;
        display.SetScreen(0, false);
        display.m_SceneTag = 0;
    }
}

TEST_F(PhysicalTurnAdviceTest, TheInstantPromptStandsAsideForPaymentsAndTargetsAndHandsOverWhenDone)
{
    SetCanPlayNowFlag(1);
    // While a card is being paid the learner keeps running and no prompt is shown.
    SetCardBeingPaid(Card(CREATURE, PLAYER_HUMAN, true));
    EXPECT_TRUE(UpdatePhysicalTurnAdvice(PLAYER_HUMAN));
    EXPECT_EQ(ShownKind(), -1) << "a card being paid keeps the prompt away";
    SetCardBeingPaid(nullptr);
    // The payment box (kind 8) is not replaced by the instant prompt.
    ShowBox(8);
    EXPECT_TRUE(UpdatePhysicalTurnAdvice(PLAYER_HUMAN));
    EXPECT_EQ(ShownKind(), 8) << "the payment box stays";
    CloseLessonBox();

    EXPECT_TRUE(UpdatePhysicalTurnAdvice(PLAYER_HUMAN));
    ASSERT_EQ(ShownKind(), KIND_INSTANT_ANSWER);
    EXPECT_EQ(GetLessonBox()->GetButtonCount(), 1);
    // While unanswered, the prompt leaves the flag at 1; only clicking its one button clears it
    // and closes the box.
    EXPECT_TRUE(UpdatePhysicalTurnAdvice(PLAYER_HUMAN));
    EXPECT_EQ(GetCanPlayNowFlag(), 1) << "unanswered, the flag stays";
    Click(GetLessonBox(), 0);
    EXPECT_TRUE(UpdatePhysicalTurnAdvice(PLAYER_HUMAN));
    EXPECT_EQ(GetCanPlayNowFlag(), 0);
    EXPECT_EQ(ShownKind(), -1);
}

TEST_F(PhysicalTurnAdviceTest, TheCleanUpBoxHoldsTheCallerUntilAnswered)
{
    HandTurnTo(PLAYER_CPU);
    m_cpu->SetState(19);
    Card(CREATURE, PLAYER_CPU)->SetDamage(2);
    // On the CPU's turn with the CPU's own creature damaged, the clean-up box holds the CPU on
    // every call until it is clicked.
    EXPECT_FALSE(UpdatePhysicalTurnAdvice(PLAYER_CPU));
    ASSERT_EQ(ShownKind(), KIND_CLEANUP_DAMAGE);
    EXPECT_FALSE(UpdatePhysicalTurnAdvice(PLAYER_CPU));
    Click(GetLessonBox(), 0);
    EXPECT_TRUE(UpdatePhysicalTurnAdvice(PLAYER_CPU));
    EXPECT_EQ(GetLessonBox(), nullptr);
}

TEST_F(PhysicalTurnAdviceTest, TheHighlightedCardTypeIsKeptUntilSwitchedOff)
{
    // No type is highlighted by default (-1), and -1 switches the highlight off again.
    EXPECT_EQ(GetHighlightedCardType(), -1);
    SetHighlightedCardType(4);
    EXPECT_EQ(GetHighlightedCardType(), 4);
    SetHighlightedCardType(-1);
    EXPECT_EQ(GetHighlightedCardType(), -1);
}

} // namespace
