/*
 * Tests the physical lesson's payment step. UpdatePhysicalPayment is called once per simulated
 * frame and reads the shared TableSelection (pendingSpell, pendingAbility, abilityStep), the
 * learner's mana pool and any shown lesson box, then puts the paid spell or ability on the spell
 * stack. StartSpell and StartAbility put the learner mid-payment, and the spell stack starts empty
 * in each test, so a count of 1 means exactly one cast. The cases cover exact and wrong pools, the
 * payment box's two answers, a blocked advice state, and the sacrifice prompt (box kind 55): its
 * wait, placement, shown card and Cancel.
 */
#include "engine/core/StringTable.h"
#include "engine/raster/Raster.h"
#include "gui/GUI_Event.h"
#include "gui/Messagebox.h"
#include "gui/TextButton.h"
#include "lessons/Advice.h"
#include "lessons/LessonBox.h"
#include "lessons/LessonBoxCard.h"
#include "lessons/PhysicalPayment.h"
#include "rules/ManaPool.h"
#include "rules/TableSelection.h"
#include "tests/lessons/LessonFixture.h"

namespace {

using lessontest::LessonTest;

// ABILITY_ID's entry in the global g_CardDefs is rewritten by StartAbility, so it keeps the last
// cost type written until the next call.
constexpr int CREATURE_ID = 30;
constexpr int ABILITY_ID = 40;

class PhysicalPaymentTest : public LessonTest {
protected:
    void SetUp() override
    {
        LessonTest::SetUp();
        SetMode(2);
        // The stack is reset and its window reopened so that GetCount starts at 0 in every test.
        GetSpellStack().Reset(1);
        GetSpellStack().OpenWindow();
    }

    void TearDown() override
    {
        // NothingMovesWhileAdviceIsBlocked sets a mistimed card that lives on the test's stack;
        // clearing it here keeps the pointer from outliving that card.
        SetMistimedCard(nullptr);
        LessonTest::TearDown();
    }

    // The learner dropped the creature and pays for it with the mana now in the pool.
    CardActor* StartSpell(const ManaCost& pool)
    {
        CardActor* const card = Card(CREATURE_ID, PLAYER_HUMAN, true);
        // The card starts out of the hand; the cancel case expects it held again.
        card->SetHeld(false);
        Human().m_ManaPool = pool;
        GetTableSelection().pendingSpell = card;
        // pendingSpell and the payment flag are set together; a cast clears both, and a wait
        // leaves both set.
        SetSpellPaymentUnderWay(true);
        return card;
    }

    // A creature whose ability pumps a target creature; the cost type is the case's.
    CardActor* StartAbility(int costType, int step)
    {
        // The cost is ManaCost(1, 0, 0, 0, 0, 0); the paying cases put exactly this value in the
        // pool.
        CARD& def = g_CardDefs[ABILITY_ID];
        def.m_Ability.costType = costType;
        def.m_Ability.cost = ManaCost(1, 0, 0, 0, 0, 0);
        def.m_Ability.effect.effectType = EFFECT_DAMAGE;
        def.m_Ability.effect.damageAmt = 1;
        CardActor* const card = Card(ABILITY_ID, PLAYER_HUMAN);
        TableSelection& selection = GetTableSelection();
        selection.pendingAbility = card;
        // step chooses where payment starts: ABILITY_PAY still needs mana, and ABILITY_ACTIVATE
        // already has it.
        selection.abilityStep = step;
        return card;
    }
};

TEST_F(PhysicalPaymentTest, ExactPoolCastsAndMistakesWait)
{
    struct Case {
        ManaCost pool;
        bool cast;
    };
    const ManaCost cost = g_CardDefs[CREATURE_ID].m_Cost;
    ManaCost extra = cost;
    extra.generic += 1;
    // Only the exact cost casts. An empty pool waits, and so does a pool one generic above the
    // cost, so payment expects equality and not "at least".
    const Case cases[] = {{cost, true}, {ManaCost(), false}, {extra, false}};
    for (const Case& c : cases) {
        CardActor* const card = StartSpell(c.pool);
        UpdatePhysicalPayment();
        // The pool total is printed on failure to show which case broke.
        EXPECT_EQ(GetSpellStack().GetCount() == 1, c.cast) << c.pool.Total();
        EXPECT_EQ(GetTableSelection().pendingSpell == nullptr, c.cast);
        EXPECT_EQ(IsSpellPaymentUnderWay(), !c.cast);
        // Between cases the stack is emptied and reopened, the selection cleared, and the card
        // removed and purged, so each case starts with no leftover card.
        GetSpellStack().Reset(1);
        GetSpellStack().OpenWindow();
        GetTableSelection().pendingSpell = nullptr;
        RemoveActor(card);
        PurgeRemovedActors();
    }
}

TEST_F(PhysicalPaymentTest, PaymentBoxDoneCastsAndCancelReturnsTheCardToTheHand)
{
    const ManaCost cost = g_CardDefs[CREATURE_ID].m_Cost;
    CardActor* card = StartSpell(cost);
    // With the payment box shown, the exact pool alone casts nothing; the cast waits for the box's
    // answer.
    Messagebox* box = ShowBox(8);
    UpdatePhysicalPayment();
    EXPECT_EQ(GetSpellStack().GetCount(), 0) << "an unanswered box waits";
    Click(box, 0);
    UpdatePhysicalPayment();
    EXPECT_EQ(GetSpellStack().GetCount(), 1);
    EXPECT_EQ(GetLessonBox(), nullptr);
    EXPECT_EQ(GetTableSelection().pendingSpell, nullptr);

    GetSpellStack().Reset(1);
    card = StartSpell(ManaCost());
    box = ShowBox(8);
    // Button 1 on the payment box cancels: nothing is cast, the card goes back to the hand, and
    // the selection and box are cleared.
    Click(box, 1);
    UpdatePhysicalPayment();
    EXPECT_EQ(GetSpellStack().GetCount(), 0);
    EXPECT_TRUE(card->IsHeld());
    EXPECT_EQ(GetTableSelection().pendingSpell, nullptr);
    EXPECT_EQ(GetLessonBox(), nullptr);
}

TEST_F(PhysicalPaymentTest, NothingMovesWhileAdviceIsBlocked)
{
    StartSpell(g_CardDefs[CREATURE_ID].m_Cost);
    CardActor parked;
    // While a mistimed card is set, even an exact pool leaves the spell pending.
    SetMistimedCard(&parked);
    UpdatePhysicalPayment();
    EXPECT_EQ(GetSpellStack().GetCount(), 0);
    EXPECT_NE(GetTableSelection().pendingSpell, nullptr);
    SetMistimedCard(nullptr);
}

TEST_F(PhysicalPaymentTest, SacrificeCostPromptsAfterTheManaAndWaitsForTheCardToLeave)
{
    CardActor* const card = StartAbility(COSTTYPE_TAPSAC, ABILITY_PAY);
    Human().m_ManaPool = ManaCost(1, 0, 0, 0, 0, 0);
    // With the pool equal to the cost, the first frame only moves the ability from paying to
    // activating.
    UpdatePhysicalPayment();
    EXPECT_EQ(GetTableSelection().abilityStep, ABILITY_ACTIVATE);

    UpdatePhysicalPayment();
    Messagebox* const prompt = GetShownLessonBox(55);
    ASSERT_NE(prompt, nullptr);
    // Extra frames change nothing while the card stays on the table: the ability stays pending and
    // the same prompt object stays shown.
    for (int frame = 0; frame < 3; ++frame)
        UpdatePhysicalPayment();
    EXPECT_EQ(GetTableSelection().pendingAbility, card) << "waits while the card stays on the table";
    EXPECT_EQ(GetShownLessonBox(55), prompt);

    // Once the card has an exit move, the next frame puts the ability on the stack and clears the
    // selection and the box.
    card->SetExitMove(1);
    UpdatePhysicalPayment();
    EXPECT_EQ(GetTableSelection().pendingAbility, nullptr);
    EXPECT_EQ(GetLessonBox(), nullptr);
    EXPECT_EQ(GetSpellStack().GetCount(), 1);
}

// A new prompt opens at the advice position; one that takes over an error box drops that box's buttons and link.
TEST_F(PhysicalPaymentTest, SacrificePromptIsPlacedWhenNewAndResetWhenItTakesABoxOver)
{
    for (const bool takesOver : {false, true}) {
        SCOPED_TRACE(takesOver ? "takes an error box over" : "new");
        // The remembered box place is forgotten so each case lays out its prompt from scratch.
        ForgetLessonBoxPlace();
        if (takesOver)
            ShowErrorBoxWithLink();
        StartAbility(COSTTYPE_SACRIFICE, ABILITY_ACTIVATE);
        UpdatePhysicalPayment();
        Messagebox* const prompt = GetShownLessonBox(55);
        ASSERT_NE(prompt, nullptr);
        // In both cases the prompt ends with only its Cancel button and no extra windows, even
        // when an error box with a link was showing before it.
        EXPECT_EQ(prompt->GetButtonCount(), 1) << "Cancel only";
        EXPECT_EQ(prompt->GetExtraWindowCount(), 0);
        if (!takesOver) {
            // Only a new prompt is checked for the advice position; one taking over a box keeps
            // that box's place, as the next test shows.
            EXPECT_TRUE(IsAtAdvicePosition(prompt));
        }
        // Selection and box are cleared so the second case starts with neither.
        GetTableSelection() = TableSelection();
        DeleteLessonBox();
    }
}

// Draws the box alone with the card's face one plain colour: the pixels inside the card's window that show that
// colour, none when it is the box's own colour beside the window.
int CardPixelsDrawn(Messagebox& box, const GUI_Window& window)
{
    // 64 copies of one 16-bit value, an 8 by 8 face of a single colour.
    static const std::vector<std::uint16_t> face(static_cast<std::size_t>(8 * 8), 0x03E0);
    CardActor* const card = GetLessonBoxCard(box);
    if (card == nullptr)
        return 0;
    // The lesson box card is given this texture, so any pixel of that value inside the window
    // comes from the card.
    card->m_Texture = GetGameDisplay()->CreateTextureFromPixels(face.data(), 8, 8, 0);
    Raster& raster = *GetRaster();
    raster.SetActive(true);
    raster.BeginFrame();
    // The back buffer is cleared before drawing so that only the box's own drawing is in it.
    raster.ClearBackBuffer(0);
    box.Draw();
    raster.Invalidate();
    raster.EndFrame();
    const PixelTarget target = raster.BackBuffer();
    // Indexes the back buffer by row times pitch plus column; the pitch is counted in pixels of
    // the buffer's element type.
    const auto pixel = [&target](int x, int y) {
        return target.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(target.pitch) +
                             static_cast<std::size_t>(x)];
    };
    const int middleX = (window.GetLeft() + window.GetRight()) / 2;
    const int middleY = (window.GetTop() + window.GetBottom()) / 2;
    // The colour at the window's centre is taken as the card's colour.
    const std::uint16_t drawn = pixel(middleX, middleY);
    // If the pixel two columns left of the window (on the box) has the same colour, the centre
    // shows the box's background and no card. This needs the window's left edge to be at least 2.
    if (drawn == pixel(window.GetLeft() - 2, window.GetTop()))
        return 0;
    int count = 0;
    // The count covers the half-open range from left to right and from top to bottom, so a fully
    // drawn card gives width times height.
    for (int y = window.GetTop(); y < window.GetBottom(); ++y) {
        for (int x = window.GetLeft(); x < window.GetRight(); ++x)
            count += pixel(x, y) == drawn;
    }
    return count;
}

// The prompt shows the card whose ability is paid between its text and its Cancel button; advice that takes the box
// over shows no card, and a prompt that takes a box over keeps that box's place.
TEST_F(PhysicalPaymentTest, SacrificePromptShowsTheAbilitysCard)
{
    // The Cancel string is replaced so the button's text can be checked against a known value.
    AddString(u"STR_Cancel", u"Give up");
    // Dialogs keep inside the screen: this one needs its size.
    const RasterRect savedScreen = s_ScreenRect;
    s_ScreenRect = RasterRect{0, 0, 800, 600};
    ForgetLessonBoxPlace();
    CardActor* const card = StartAbility(COSTTYPE_SACRIFICE, ABILITY_ACTIVATE);
    UpdatePhysicalPayment();
    Messagebox* const prompt = GetShownLessonBox(55);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(GetLessonBoxCard(*prompt), card);
    ASSERT_EQ(prompt->GetButtonCount(), 1);
    EXPECT_EQ(prompt->GetButton(0)->GetText(), u"Give up");
    const GUI_Window* shown = nullptr;
    // The child of kind 7 is taken as the card's window; if more than one matches, the last one
    // wins.
    for (const GUI_Window* const child : prompt->GetChildren()) {
        if (child->GetKind() == 7)
            shown = child;
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_GE(shown->GetLeft(), prompt->GetLeft());
    EXPECT_LE(shown->GetRight(), prompt->GetRight());
    EXPECT_GE(shown->GetTop(), prompt->GetTop());
    // The card lies inside the prompt and ends at or above the top of the Cancel button.
    EXPECT_LE(shown->GetBottom(), prompt->GetButton(0)->GetTop()) << "the card stands above the button";
    EXPECT_EQ(shown->GetWidth(), GetGameDisplay()->GetCardWidth());
    // Every pixel of the card window is expected to show the card's colour, so nothing covers the
    // card.
    EXPECT_EQ(CardPixelsDrawn(*prompt, *shown), shown->GetWidth() * shown->GetHeight()) << "the card's face shows";

    // Other advice in the same box lets the card go.
    LessonBoxContent other;
    other.kind = 11;
    other.builtText = u"Not now.";
    // A box of kind 11 shown over the prompt is expected to drop the prompt's card.
    ShowLessonBox(other);
    EXPECT_EQ(GetLessonBoxCard(*prompt), nullptr);

    // The prompt again over that box: the box stays where it is.
    prompt->MoveTo(prompt->GetLeft() - 40, prompt->GetTop() + 30, true);
    const int left = prompt->GetLeft();
    const int top = prompt->GetTop();
    UpdatePhysicalPayment();
    // The same box object is reused as the prompt, at the moved position, with the card back.
    ASSERT_EQ(GetShownLessonBox(55), prompt);
    EXPECT_EQ(prompt->GetLeft(), left);
    EXPECT_EQ(prompt->GetTop(), top);
    EXPECT_EQ(GetLessonBoxCard(*prompt), card);
    GetTableSelection() = TableSelection();
    DeleteLessonBox();
    // Clears the string added at the start so it cannot reach later tests.
    ClearStringTables();
    s_ScreenRect = savedScreen;
}

TEST_F(PhysicalPaymentTest, SacrificePromptCancelUndoesTheAbility)
{
    CardActor* const card = StartAbility(COSTTYPE_SACRIFICE, ABILITY_ACTIVATE);
    UpdatePhysicalPayment();
    Messagebox* const prompt = GetShownLessonBox(55);
    ASSERT_NE(prompt, nullptr);
    // Button 0 is the prompt's only button, Cancel.
    Click(prompt, 0);
    UpdatePhysicalPayment();
    EXPECT_EQ(GetLessonBox(), nullptr);
    EXPECT_EQ(GetSpellStack().GetCount(), 0);
    // After Cancel nothing is on the stack and the card is not leaving play.
    EXPECT_TRUE(card->IsNotLeaving());
}

TEST_F(PhysicalPaymentTest, AbilityWithoutSacrificeGoesOnTheStackOncePaid)
{
    StartAbility(COSTTYPE_NOTAP, ABILITY_PAY);
    Human().m_ManaPool = ManaCost(1, 0, 0, 0, 0, 0);
    // As in the sacrifice case, the first frame moves the ability from paying to activating; with
    // no sacrifice, the second frame puts it on the stack with no prompt.
    UpdatePhysicalPayment();
    UpdatePhysicalPayment();
    EXPECT_EQ(GetTableSelection().pendingAbility, nullptr);
    EXPECT_EQ(GetSpellStack().GetCount(), 1);
}

} // namespace
