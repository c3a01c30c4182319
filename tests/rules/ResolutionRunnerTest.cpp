// Paused resolutions run frame by frame and are answered as the learner answers them: the stack's window and its
// buttons in the physical lesson, the message field's buttons and the library list online.
#include "cards/Card.h"
#include "cards/CardActor.h"
#include "cards/CardIds.h"
#include "cards/CardWindow.h"
#include "cards/LibraryDialog.h"
#include "cards/MessagePrompts.h"
#include "engine/core/StringTable.h"
#include "engine/scene/Actor.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/HandAnimationLists.h"
#include "gamestate/RulesLessonCalls.h"
#include "gui/GUI_Event.h"
#include "gui/GUI_Manager.h"
#include "gui/GUI_System.h"
#include "gui/Messagebox.h"
#include "gui/TextButton.h"
#include "lessons/LessonBox.h"
#include "lessons/TableFlow.h"
#include "rules/GameGlobals.h"
#include "rules/ManaPool.h"
#include "rules/PlayerState.h"
#include "rules/ResolutionPrompts.h"
#include "rules/SpellStack.h"
#include "rules/StackPrompts.h"
#include "rules/TargetPrompt.h"
#include "rules/Targets.h"
#include "tests/cards/TableDrawFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Library cards live in the card table under these identifiers; the test's own spells use others.
constexpr int LAND_ID = 1;
// TearDown restores g_CardDefs[i + 1] from m_saved[i], so these three identifiers must stay 1, 2
// and 3, in the order SetUp saves them.
constexpr int BEAST_ID = 2;
constexpr int CHARM_ID = 3;

// The fixture builds a 640×480 screen with the GUI system, the stack's window, two player actors,
// three library card definitions and the prompt texts. Each test then sets up a paused resolution
// by hand and steps it with Frame, answering as the learner would.
class ResolutionRunnerTest : public tabletest::TableDrawFixture {
protected:
    // The desktop size matches the screen rect that SetUp installs and that the zone rects below
    // are laid out in.
    ResolutionRunnerTest()
    {
        m_DesktopWidth = 640;
        m_DesktopHeight = 480;
    }

    // The base fixture comes up first, then the GUI system and its bitmap callbacks. The screen
    // rect is swapped only after its old value is saved, so TearDown can put it back.
    void SetUp() override
    {
        TableDrawFixture::SetUp();
        GUI_System::Init();
        GetGUIManager()->SetHWnd(true);
        GUI_System::SetLoadBitmapFunction(LoadGUIBitmap);
        GUI_System::SetReleaseTextureFunction(ReleaseGUITexture);
        m_savedScreen = s_ScreenRect;
        s_ScreenRect = RasterRect{0, 0, 640, 480};
        GameDisplay& display = *GetGameDisplay();
        // The message field's buttons: OK and Cancel at (267, 437)-(307, 457).
        // Zones, piles and the advice position start as no earlier test left them.
        for (MatZone& zone : display.m_Zones)
            zone.rect = RasterRect{};
        display.m_PilePoints = {};
        display.m_LastLessonBoxX = -1;
        display.m_LastLessonBoxY = -1;
        // Rects are written as left, top, right, bottom. Zone 15 at (10, 400)-(310, 460) encloses
        // the OK/Cancel box, so Click(290, 450) in the online tests lands on that box: 267 ≤ 290 ≤
        // 307 and 437 ≤ 450 ≤ 457.
        display.m_Zones[15].rect = RasterRect{10, 400, 310, 460};
        display.m_Zones[12].rect = RasterRect{20, 10, 620, 390};
        display.m_Zones[13].rect = RasterRect{20, 390, 620, 480};
        // Each fixed button gets a 40×20 image, the same size as the OK/Cancel box: 307 − 267 = 40
        // and 457 − 437 = 20.
        for (int& button : display.m_FixedButtons)
            button = Image(40, 20);
        // The payment flag, the online prompt's owner and the rules state are global. Clearing
        // them here keeps a case from starting inside an earlier case's payment or prompt.
        GetPaymentState().paying = false;
        OnlinePromptOwner().clear();
        ResetRulesState();
        // The original definitions are kept in identifier order before they are overwritten, and
        // TearDown writes them back.
        for (const int id : {LAND_ID, BEAST_ID, CHARM_ID})
            m_saved.push_back(g_CardDefs[id]);
        // The tests lean on these card types. A land search can find only LAND_ID, a creature
        // search only BEAST_ID, and CHARM_ID is the card every target refuses.
        DefineLibraryCard(LAND_ID, CT_LAND, u"CD_TESTLAND");
        DefineLibraryCard(BEAST_ID, CT_CREATURE, u"CD_TESTBEAST");
        DefineLibraryCard(CHARM_ID, CT_ENCHANT, u"CD_TESTCHARM");
        // Mode 1 is the default for cases that never call SetMode. The SetMode(1) below sets it
        // again while rebuilding the stack.
        s_GameMode = 1;
        // The stack's window is made anew, at the width this test's screen gives it.
        GetSpellStack().Shutdown();
        // The two player actors serve as target players in Pause. The look-at-the-top case
        // destroys and respawns them between its runs.
        m_human = SpawnActor(u"player", 0, nullptr, 0, 0, 0, 0, 0, 0);
        m_cpu = SpawnActor(u"cpuplayer", 0, nullptr, 0, 0, 0, 0, 0, 0);
        SetMode(1);
        // Both players start at 20 life. The basic-rows case sets lives per row, because a life of
        // 0 is what picks the "you die" or "opponent dies" text and voice.
        Human().m_Life = 20;
        Cpu().m_Life = 20;
        ClearLastPromptVoice();
        // Each of these texts is its key followed by " %0 %2". The expected window text is the
        // key, two spaces and the amount, so these prompts leave %0 empty and put the amount in
        // %2. For example, the gain-life row reads "PHYS_BASIC_OPPSPELL_GAINLIFE  4".
        for (const char16_t* key :
             {u"PHYS_BASIC_OPPSPELL_GAINLIFE", u"PHYS_BASIC_SPELL_OPPDISCARD", u"PHYS_BASIC_SPELL_DAMAGE_OPPLIVE",
              u"PHYS_BASIC_SPELL_DAMAGE_OPPDIE", u"PHYS_BASIC_OPPSPELL_DAMAGE_YOUDIE", u"PHYS_BASIC_SPELL_VEKINDAL_OPPDIE",
              u"PHYS_BASIC_OPPSPELL_VEKINDAL_YOUDIE", u"PHYS_PROMPT_ZOLAKSAR_SEARCH",
              u"PRE_PHYS_PROMPT_ZOLAKSAR_SHUFFLE"})
            AddString(key, std::u16string(key) + u" %0 %2");
        // These texts equal their keys, so OnlinePromptOwner can be compared directly with the key
        // that chose the prompt.
        for (const char16_t* key : {u"STACK_OK_TO_CONTINUE", u"ONL_TUTOR_TOPLAY", u"ONL_TUTOR_TOHAND"})
            AddString(key, key);
        // Here %0 comes out empty and %1 is the count. A draw of 2 shows ": draw 2", and an online
        // discard of one card shows " asks for 1".
        AddString(u"PHYS_PROMPT_SPELL_DRAW_N", u"%0: draw %1");
        AddString(u"PHYS_PROMPT_SPELL_DISCARD_1", u"%0: discard %1");
        AddString(u"ONL_PROMPT_DISCARD_1", u"%0 asks for %1");
        // %0 takes the spell's name. The CPU search case copies "Zolaksar" into the spell and
        // expects the full sentence back.
        AddString(u"PHYS_BASIC_OPPSPELL_ZOLAKSAR", u"Your opponent cast %0 to search.");
    }

    // The stack is shut down and its target choice cleared before the actors are destroyed,
    // because the stack holds pointers to CardActors. Card definitions, payment and prompt state
    // go back before the string tables and GUI system close. The screen rect and the base fixture
    // are undone last, in the reverse of SetUp.
    void TearDown() override
    {
        GetSpellStack().Shutdown();
        ClearTargetChoiceState();
        DestroyAllActors();
        PurgeRemovedActors();
        ResetRulesState();
        // Index i + 1 matches m_saved only because the saved identifiers run 1, 2, 3.
        for (std::size_t i = 0; i < m_saved.size(); ++i)
            g_CardDefs[i + 1] = m_saved[i];
        GetPaymentState().paying = false;
        OnlinePromptOwner().clear();
        // A case may have installed a lesson box with SetLessonBox; it is deleted here.
        DeleteLessonBox();
        ClearStringTables();
        GUI_System::Shutdown();
        GUI_System::ClearCallbacks();
        s_ScreenRect = m_savedScreen;
        TableDrawFixture::TearDown();
    }

    // Builds a definition that costs one green. It copies at most CARD_ID_NAME_LENGTH characters
    // of the name and stops at the first zero character.
    static void DefineLibraryCard(int id, int type, const char16_t* name)
    {
        CARD card;
        card.m_Id = id;
        card.m_CardType = type;
        card.m_Cost.green = 1;
        for (std::size_t i = 0; name[i] != 0 && i < CARD_ID_NAME_LENGTH; ++i)
            card.m_IdName[i] = name[i];
        g_CardDefs[id] = card;
    }

    // Modes above 2 (the online cases use 3) reset the stack with 0; modes 1 and 2 reset it with
    // 1. The window is then opened anew for that mode.
    void SetMode(int mode)
    {
        s_GameMode = mode;
        SpellStack& stack = GetSpellStack();
        stack.Reset(mode > 2 ? 0 : 1);
        stack.OpenWindow();
    }

    // Each CARD sits behind its own unique_ptr, so its address stays fixed when m_cards grows.
    // This matters because actors keep pointers to it. The card is a sorcery, which is why the
    // resolved card leaves play.
    CARD& Spell(int id, int effectType)
    {
        m_cards.push_back(std::make_unique<CARD>());
        CARD& card = *m_cards.back();
        card.m_Id = id;
        card.m_CardType = CT_SORCERY;
        card.m_SpellEffect.effectType = effectType;
        return card;
    }

    // A held card is off the table and unplayed. Any other card lies on the table ready and marked
    // as played. Neither kind is in the library.
    CardActor& Actor(const CARD& card, int owner, bool held)
    {
        auto* actor = new CardActor();
        actor->SetCard(&card);
        actor->SetOwner(owner);
        actor->SetOwnerRecord(GetPlayerState(owner));
        actor->m_Held = held ? 1 : 0;
        actor->m_InLibrary = false;
        actor->SetTapState(held ? TAP_OFF_TABLE : TAP_READY);
        actor->SetPlayedMark(held ? 0 : 1);
        RegisterActor(actor);
        return *actor;
    }

    // The stack pauses on the card's spell as the effect handler leaves it.
    CardActor& Pause(const CARD& spell, int owner, ::Actor* targetPlayer, CardActor* targetCard = nullptr,
                     int code = STACK_PROMPT_OTHER)
    {
        // Fills the stack's resolving fields as the effect handler would on pausing. Paused word 1
        // is the starting step; the first Frame moves it on once the prompt is shown.
        CardActor& card = Actor(spell, owner, false);
        SpellStack& stack = GetSpellStack();
        stack.m_ResolvingCard = &card;
        stack.m_ResolvingEffect = card.GetSpellEffect();
        stack.m_ResolvingTarget = card.GetSpellTarget();
        stack.m_ResolvingIsAbility = false;
        stack.m_ResolvingTargetPlayer = targetPlayer;
        stack.m_ResolvingTargetCard = targetCard;
        stack.m_ResolutionPaused = true;
        stack.m_PausedWord = 1;
        stack.m_PromptCode = code;
        return card;
    }

    // Entries go from index 0 upward and the next draw index is reset to 0, so the first listed
    // card is drawn first. Entries past the new count are not touched.
    static void Library(PlayerState& record, std::vector<int> ids)
    {
        record.m_LibraryCount = static_cast<int>(ids.size());
        for (std::size_t i = 0; i < ids.size(); ++i)
            record.m_Library[i] = ids[i];
        record.m_NextDrawIndex = 0;
    }

    // One Frame is one call to RunResolutionPrompts. The cases count these calls to step the
    // prompt through its states.
    static void Frame() { GetSpellStack().RunResolutionPrompts(); }

    static Messagebox& Window() { return *GetSpellStack().GetWindow(); }

    // Both conditions are needed: the window must exist and be registered with the display. A
    // window hidden behind a lesson box still counts as shown.
    static bool WindowShown()
    {
        return GetSpellStack().GetWindow() != nullptr && GetGameDisplay()->IsWindowRegistered(&Window());
    }

    // Sends the window a command event from its own button, as a click on that button would.
    static void Press(int index)
    {
        ASSERT_LT(index, Window().GetButtonCount());
        GUI_InputEvent command;
        command.type = GUI_EVENT_COMMAND;
        command.sender = Window().GetButton(index);
        Window().HandleInput(command);
    }

    // The learner presses on the list's card at that place.
    static void PressListCard(int index)
    {
        // Presses two pixels inside the card window's top-left corner. The press goes through the
        // GUI manager, so hit testing picks which window gets it.
        LibraryDialog* const list = GetSpellStack().GetLibraryList();
        ASSERT_NE(list, nullptr);
        CardWindow* const window = list->GetCardWindow(index);
        ASSERT_NE(window, nullptr);
        GUI_InputEvent press;
        press.type = GUI_EVENT_MOUSE;
        press.code = GUI_MOUSE_LEFT_DOWN;
        press.x = window->GetLeft() + 2;
        press.y = window->GetTop() + 2;
        press.keys = GUI_KEY_LBUTTON;
        GetGUIManager()->DispatchEvent(press);
    }

    // The keys field carries the button state. The cases pass GUI_KEY_LBUTTON while the button is
    // down and 0 on release.
    static void Mouse(int code, int x, int y, int keys)
    {
        GUI_InputEvent event;
        event.type = GUI_EVENT_MOUSE;
        event.code = code;
        event.x = x;
        event.y = y;
        event.keys = keys;
        GetGUIManager()->DispatchEvent(event);
    }

    // Counts how many times the window appears among the display's game windows. A count of 1
    // shows it was registered once, not twice.
    static int CountRegistered(const GUI_Window* window)
    {
        int count = 0;
        for (const GUI_Window* shown : GetGameDisplay()->GetGameWindows())
            count += shown == window ? 1 : 0;
        return count;
    }

    static PlayerState& Human() { return *GetPlayerState(PLAYER_HUMAN); }
    static PlayerState& Cpu() { return *GetPlayerState(PLAYER_CPU); }

    // Original definitions of identifiers 1 to 3, in that order.
    std::vector<CARD> m_saved;
    RasterRect m_savedScreen;
    std::vector<std::unique_ptr<CARD>> m_cards;
    ::Actor* m_human = nullptr;
    ::Actor* m_cpu = nullptr;
};

// Each row picks its text and voice by caster, effect and who ends at 0 life. For example, the
// CPU's damage with the human at 0 gives the YOUDIE key and the lose voice. Each row must show one
// button and end only after it is pressed.
TEST_F(ResolutionRunnerTest, BasicRowsShowTheirTextAndVoiceAndEndOnTheLearnersOk)
{
    struct Case {
        const char* name;
        int id, owner, effect;
        bool aimAtHuman;
        int humanLife, cpuLife;
        const char16_t* key;
        const char16_t* voice;
    };
    const Case cases[] = {
        {"cpu gains life", 0, PLAYER_CPU, EFFECT_MODLIFE, false, 20, 20, u"PHYS_BASIC_OPPSPELL_GAINLIFE", u""},
        {"cpu burns the human out", 0, PLAYER_CPU, EFFECT_DAMAGE, true, 0, 20, u"PHYS_BASIC_OPPSPELL_DAMAGE_YOUDIE",
         u"vo_phys\\basic_oppspell_damage_youlose.wav"},
        {"cpu drains the human out", CD_VEKINDAL, PLAYER_CPU, EFFECT_DRAINLIFE, true, 0, 20,
         u"PHYS_BASIC_OPPSPELL_VEKINDAL_YOUDIE", u"vo_phys\\basic_oppspell_vekindal_die.wav"},
        {"human drains the cpu out", CD_VEKINDAL, PLAYER_HUMAN, EFFECT_DRAINLIFE, false, 20, 0,
         u"PHYS_BASIC_SPELL_VEKINDAL_OPPDIE", u"vo_phys\\basic_spell_vekindal_win.wav"},
        {"cpu discards", 0, PLAYER_HUMAN, EFFECT_DRAWDISCARD, false, 20, 20, u"PHYS_BASIC_SPELL_OPPDISCARD",
         u"vo_phys\\basic_spell_oppdiscard.wav"},
        {"human burns the cpu out", 0, PLAYER_HUMAN, EFFECT_DAMAGE, false, 20, 0, u"PHYS_BASIC_SPELL_DAMAGE_OPPDIE",
         u"vo_phys\\basic_spell_damage_opplose.wav"},
    };
    // The rows share the fixture. Pause replaces the resolving card, and the previous row must
    // have left the stack idle.
    for (const Case& c : cases) {
        Human().m_Life = c.humanLife;
        Cpu().m_Life = c.cpuLife;
        CARD& spell = Spell(c.id, c.effect);
        spell.m_SpellEffect.damageAmt = 3;
        spell.m_SpellEffect.modLifeAmt = 4;
        spell.m_SpellEffect.discardAmt = 2;
        CardActor& card = Pause(spell, c.owner, c.aimAtHuman ? m_human : m_cpu);
        ClearLastPromptVoice();
        Frame();
        ASSERT_TRUE(WindowShown()) << c.name;
        EXPECT_GE(Window().GetRight() - Window().GetLeft(), 200) << c.name << ": the window is a box, not a bar";
        EXPECT_EQ(CountRegistered(&Window()), 1) << c.name;
        // The shown amount is the one field the effect reads: modLifeAmt 4 for life, discardAmt 2
        // for draw-and-discard, and damageAmt 3 otherwise.
        const int amount = c.effect == EFFECT_MODLIFE ? 4 : c.effect == EFFECT_DRAWDISCARD ? 2 : 3;
        EXPECT_EQ(Window().GetText(), std::u16string(c.key) + u"  " + char16_t(u'0' + amount)) << c.name;
        EXPECT_EQ(GetLastPromptVoice(), c.voice) << c.name;
        EXPECT_EQ(GetSpellStack().m_PausedWord, 2) << c.name;
        ASSERT_EQ(Window().GetButtonCount(), 1) << c.name;

        Frame();  // no answer yet: the prompt waits
        EXPECT_TRUE(GetSpellStack().IsPaused()) << c.name;
        EXPECT_TRUE(WindowShown()) << c.name;

        // Pressing the only button and then one Frame ends the resolution. It clears the prompt
        // code, the resolving card and the window's registration.
        Press(0);
        Frame();
        EXPECT_FALSE(GetSpellStack().IsPaused()) << c.name;
        EXPECT_EQ(GetSpellStack().m_PromptCode, STACK_PROMPT_NONE) << c.name;
        EXPECT_EQ(GetSpellStack().m_ResolvingCard, nullptr) << c.name;
        EXPECT_FALSE(WindowShown()) << c.name;
        EXPECT_EQ(CountRegistered(&Window()), 0) << c.name;
        EXPECT_FALSE(card.IsNotLeaving()) << c.name << ": the spent sorcery goes";
        Frame();  // an idle stack neither shows nor ends anything
        EXPECT_FALSE(WindowShown()) << c.name;
    }

    // The CPU lives: the explanation ends with its voice, no click needed.
    Cpu().m_Life = 17;
    // The CPU is left at 17, so the burn does not kill. The first Frame shows the window with the
    // plain damage voice, and the second ends it without a press.
    CARD& burn = Spell(0, EFFECT_DAMAGE);
    burn.m_SpellEffect.damageAmt = 3;
    Pause(burn, PLAYER_HUMAN, m_cpu);
    Frame();
    EXPECT_EQ(GetLastPromptVoice(), u"vo_phys\\basic_spell_damage_opp.wav");
    EXPECT_TRUE(WindowShown());
    Frame();
    EXPECT_FALSE(GetSpellStack().IsPaused());
    EXPECT_FALSE(WindowShown());
}

TEST_F(ResolutionRunnerTest, CpuKillWaitsForTheCardToReachTheGraveyard)
{
    CARD& beastDef = g_CardDefs[BEAST_ID];
    CardActor& victim = Actor(beastDef, PLAYER_HUMAN, false);
    // The victim is given an exit move. The standing second target has none, and its first Frame
    // ends the resolution.
    victim.SetExitMove(-1);
    CARD& spell = Spell(0, EFFECT_DAMAGE);
    spell.m_SpellEffect.damageAmt = 5;
    Pause(spell, PLAYER_CPU, nullptr, &victim);
    Frame();
    EXPECT_TRUE(WindowShown());
    EXPECT_EQ(GetLastPromptVoice(), u"vo_phys\\basic_oppspell_damage_kill.wav");
    // With no button the learner cannot end this prompt; only EndResolution does.
    EXPECT_EQ(Window().GetButtonCount(), 0);
    // A miss ends at once.
    GetSpellStack().EndResolution(false);
    // This Frame on the now idle stack comes before the next Pause.
    Frame();
    CardActor& standing = Actor(beastDef, PLAYER_HUMAN, false);
    Pause(spell, PLAYER_CPU, nullptr, &standing);
    Frame();
    EXPECT_FALSE(GetSpellStack().IsPaused());
    EXPECT_FALSE(WindowShown());
}

TEST_F(ResolutionRunnerTest, PhysicalDrawLeavesEachCardOnThePileUntilTheLearnerTakesIt)
{
    SetMode(2);
    // The draw takes LAND_ID and then BEAST_ID, leaving CHARM_ID in the library.
    Library(Human(), {LAND_ID, BEAST_ID, CHARM_ID});
    CARD& spell = Spell(0, EFFECT_DRAWDISCARD);
    spell.m_SpellEffect.drawAmt = 2;
    spell.m_SpellEffect.discardAmt = 1;
    Pause(spell, PLAYER_HUMAN, m_human);
    EXPECT_EQ(GetSpellStack().m_PromptCode, STACK_PROMPT_OTHER);
    Frame();
    ASSERT_TRUE(WindowShown());
    EXPECT_EQ(Window().GetText(), u": draw 2");
    EXPECT_EQ(GetLastPromptVoice(), u"vo_phys\\prompt_spell_draw_N.wav");

    // Each Frame draws one card onto the pile. While that card lies there, the next Frame draws
    // nothing and the draw index stays put.
    for (int drawn = 0; drawn < 2; ++drawn) {
        Frame();
        CardActor* const card = GetTableFlow().cardDrawnByHand;
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->GetId(), drawn == 0 ? LAND_ID : BEAST_ID);
        EXPECT_TRUE(card->IsInLibrary()) << "it lies on the pile";
        EXPECT_EQ(Human().m_NextDrawIndex, drawn + 1);
        Frame();
        EXPECT_EQ(Human().m_NextDrawIndex, drawn + 1) << "no second card while one lies on the pile";
        // The learner drags it to the hand.
        card->SetInLibrary(false);
        // Clearing the library flag, the deck marker and cardDrawnByHand together stands for the
        // learner's drag to the hand. Only after this does the next Frame draw again.
        card->m_DeckCardMarker = 0;
        GetTableFlow().cardDrawnByHand = nullptr;
    }
    Frame();
    // Both draws are taken, so the prompt moves to its discard step, word 3.
    EXPECT_EQ(GetSpellStack().m_PausedWord, 3);
    Frame();  // the discard asks for one card of the two in hand
    EXPECT_EQ(Window().GetText(), u": discard 1");
    EXPECT_EQ(GetLastPromptVoice(), u"vo_phys\\prompt_oppspell_discard_1.wav");
    CardActor* held = nullptr;
    for (int i = 0; i < GetActorCount(); ++i)
        if (CardActor* const card = AsCardActor(GetActorAt(i)); card != nullptr && card->GetId() == LAND_ID)
            held = card;
    ASSERT_NE(held, nullptr);
    // Setting m_PromptCard is how the learner's choice of the land reaches the prompt. The next
    // Frame discards it, and the one after ends the resolution.
    GetSpellStack().m_PromptCard = held;
    Frame();
    EXPECT_FALSE(held->IsNotLeaving());
    Frame();
    EXPECT_FALSE(GetSpellStack().IsPaused());
    EXPECT_FALSE(WindowShown());
}

TEST_F(ResolutionRunnerTest, DrawingFromAnEmptyLibraryLosesAndEnds)
{
    SetMode(2);
    Library(Human(), {});
    CARD& spell = Spell(0, EFFECT_DRAWDISCARD);
    spell.m_SpellEffect.drawAmt = 1;
    Pause(spell, PLAYER_HUMAN, m_human);
    // The first Frame shows the draw prompt. The second finds the library empty, marks the human
    // as lost and ends the resolution.
    Frame();
    Frame();
    EXPECT_TRUE(Human().HasLost());
    EXPECT_FALSE(GetSpellStack().IsPaused());
}

TEST_F(ResolutionRunnerTest, PhysicalSearchWithoutLandsOffersCancelAndLeavesTheLibrary)
{
    SetMode(2);
    // Neither card is a land, so the list shows both and the window offers a single way out.
    Library(Human(), {BEAST_ID, CHARM_ID});
    CARD& spell = Spell(CD_ZOLAKSAR, EFFECT_TUTOR);
    spell.m_SpellEffect.raiseTutorType = RAISETUTOR_TOPLAY;
    spell.m_SpellTarget.type = TT_LAND;
    Pause(spell, PLAYER_HUMAN, nullptr, nullptr, STACK_PROMPT_LIBRARY);
    Frame();
    EXPECT_EQ(GetSpellStack().m_PromptCode, STACK_PROMPT_LIBRARY);
    ASSERT_TRUE(WindowShown());
    EXPECT_EQ(GetLastPromptVoice(), u"vo_phys\\basic_spell_zolaksar01.wav");
    ASSERT_TRUE(GetSpellStack().IsLibraryListOpen());
    EXPECT_EQ(GetSpellStack().GetLibraryList()->GetCardCount(), 2);
    EXPECT_GE(Window().GetTop(), GetSpellStack().GetLibraryList()->GetBottom()) << "the window sits under the list";
    // After the table's layout changed the list stays on the opponent's half and the window under it.
    const LibraryDialog& list = *GetSpellStack().GetLibraryList();
    // The list's rect is kept as left, top, right, bottom, to compare after the window is placed
    // again.
    const RasterRect opened{list.GetLeft(), list.GetTop(), list.GetRight(), list.GetBottom()};
    // Moving the window to the corner stands for a layout change. PlaceStackWindow must put it
    // back under the list without moving the list up or down.
    Window().MoveTo(0, 0, true);
    PlaceStackWindow();
    EXPECT_EQ(list.GetTop(), opened.top);
    EXPECT_EQ(list.GetBottom(), opened.bottom);
    EXPECT_GT(list.GetRight(), list.GetLeft());
    EXPECT_GE(Window().GetTop(), list.GetBottom());
    ASSERT_EQ(Window().GetButtonCount(), 1);
    Press(0);
    Frame();
    EXPECT_FALSE(GetSpellStack().IsPaused());
    EXPECT_FALSE(GetSpellStack().IsLibraryListOpen());
    EXPECT_EQ(GetSpellStack().GetLibraryList(), nullptr);
    EXPECT_FALSE(WindowShown());
    // A cancelled search leaves the draw index and the library order as they were.
    EXPECT_EQ(Human().m_NextDrawIndex, 0);
    EXPECT_EQ(Human().m_Library[0], BEAST_ID);
    EXPECT_EQ(GetSpellStack().m_PromptCode, STACK_PROMPT_NONE);
}

TEST_F(ResolutionRunnerTest, OnlineSearchTakesThePressedCardAndCancelTakesNone)
{
    SetMode(3);
    // Only index 1 holds a creature. The two CHARM_ID entries test a refused press before the
    // taking and an ignored press after it.
    Library(Human(), {CHARM_ID, BEAST_ID, LAND_ID, CHARM_ID});
    CARD& spell = Spell(0, EFFECT_TUTOR);
    spell.m_SpellEffect.raiseTutorType = RAISETUTOR_TOHAND;
    spell.m_SpellTarget.type = TT_CREATURE;
    spell.m_SpellTarget.state = LIBRARY;
    spell.m_SpellTarget.caster = true;
    spell.m_SpellTarget.owner = OWNER_EITHER;
    spell.m_SpellTarget.color = ManaCost(1, 1, 1, 1, 1, 1);
    Pause(spell, PLAYER_HUMAN, nullptr, nullptr, STACK_PROMPT_LIBRARY);
    Frame();
    ASSERT_TRUE(GetSpellStack().IsLibraryListOpen());
    // The first Frame opens the list and the second shows the online prompt, whose owner is the
    // ONL_TUTOR_TOHAND text.
    Frame();
    EXPECT_EQ(OnlinePromptOwner(), u"ONL_TUTOR_TOHAND");
    EXPECT_TRUE(IsOnlinePromptShowing());

    PressListCard(0);  // not a creature: refused
    EXPECT_EQ(GetSpellStack().m_ResolvingTargetCard, nullptr);
    PressListCard(1);
    CardActor* const taken = GetSpellStack().m_ResolvingTargetCard;
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->GetId(), BEAST_ID);
    // The taken card counts as drawn: its entry moves to index 0 and the draw index becomes 1.
    EXPECT_EQ(Human().m_NextDrawIndex, 1);
    EXPECT_EQ(Human().m_Library[0], BEAST_ID) << "the chosen entry moved to the drawn place";
    PressListCard(3);
    EXPECT_EQ(GetSpellStack().m_ResolvingTargetCard, taken) << "one card per search";
    // This Frame ends the resolution. The card goes to the hand, and the list and online prompt
    // close.
    Frame();
    EXPECT_FALSE(GetSpellStack().IsPaused());
    EXPECT_TRUE(taken->IsHeld());
    EXPECT_FALSE(taken->IsInLibrary());
    EXPECT_FALSE(GetSpellStack().IsLibraryListOpen());
    EXPECT_FALSE(IsOnlinePromptShowing());

    // Cancel before any card is taken: nothing leaves the library.
    Library(Human(), {CHARM_ID, BEAST_ID});
    Pause(spell, PLAYER_HUMAN, nullptr, nullptr, STACK_PROMPT_LIBRARY);
    Frame();
    Frame();
    // With no card taken, this click in the message field's box answers Cancel.
    Click(290, 450);
    Frame();
    EXPECT_FALSE(GetSpellStack().IsPaused());
    EXPECT_FALSE(GetSpellStack().IsLibraryListOpen());
    EXPECT_EQ(Human().m_NextDrawIndex, 0);
    EXPECT_EQ(Human().m_Library[0], CHARM_ID);
    EXPECT_EQ(Human().m_Library[1], BEAST_ID);
}

TEST_F(ResolutionRunnerTest, OnlineLookAtTheTopPlaysACreatureAndSendsOtherCardsAway)
{
    struct Case {
        int top;
        bool inPlay;
    };
    // Each run puts a different card on top. The creature must enter play new, and the enchantment
    // must leave.
    for (const Case c : {Case{BEAST_ID, true}, Case{CHARM_ID, false}}) {
        SetMode(3);
        Library(Human(), {c.top, LAND_ID});
        CARD& spell = Spell(0, EFFECT_TUTOR);
        spell.m_SpellEffect.raiseTutorType = RAISETUTOR_LIBTOP_TARGETTOPLAY;
        Pause(spell, PLAYER_HUMAN, nullptr, nullptr, STACK_PROMPT_LIBRARY);
        Frame();
        ASSERT_TRUE(GetSpellStack().IsLibraryListOpen());
        // Only the top card is offered, and the prompt asks just for OK.
        EXPECT_EQ(GetSpellStack().GetLibraryList()->GetCardCount(), 1);
        EXPECT_EQ(OnlinePromptOwner(), u"STACK_OK_TO_CONTINUE");
        Click(290, 450);
        Frame();
        Frame();
        EXPECT_FALSE(GetSpellStack().IsPaused());
        EXPECT_FALSE(GetSpellStack().IsLibraryListOpen());
        // In both runs the top card counts as drawn.
        EXPECT_EQ(Human().m_NextDrawIndex, 1);
        CardActor* top = nullptr;
        for (int i = 0; i < GetActorCount(); ++i)
            if (CardActor* const card = AsCardActor(GetActorAt(i)); card != nullptr && card->GetId() == c.top)
                top = card;
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->IsNotLeaving(), c.inPlay);
        if (c.inPlay) {
            EXPECT_EQ(top->GetTapState(), TAP_NEW);
        }
        // The actors are wiped and the players respawned. This way the next run's search finds
        // only its own cards and Pause gets live player actors.
        DestroyAllActors();
        PurgeRemovedActors();
        m_human = SpawnActor(u"player", 0, nullptr, 0, 0, 0, 0, 0, 0);
        m_cpu = SpawnActor(u"cpuplayer", 0, nullptr, 0, 0, 0, 0, 0, 0);
    }
}

TEST_F(ResolutionRunnerTest, OnlineDiscardNeverAsksForMoreThanTheHandHolds)
{
    SetMode(3);
    CARD& spell = Spell(0, EFFECT_DRAWDISCARD);
    spell.m_SpellEffect.discardAmt = 3;
    // The hand holds one card, so a discard of 3 asks for 1.
    CardActor& only = Actor(g_CardDefs[CHARM_ID], PLAYER_HUMAN, true);
    Pause(spell, PLAYER_HUMAN, m_human);
    // Three Frames bring the prompt to the point where the online text names the count.
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(OnlinePromptOwner(), u" asks for 1");
    GetSpellStack().m_PromptCard = &only;
    Frame();
    EXPECT_FALSE(only.IsNotLeaving());
    Frame();
    EXPECT_FALSE(GetSpellStack().IsPaused());
    EXPECT_FALSE(IsOnlinePromptShowing());

    // An empty hand: the prompt ends without showing anything.
    Pause(spell, PLAYER_HUMAN, m_human);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_FALSE(GetSpellStack().IsPaused());
}

TEST_F(ResolutionRunnerTest, PhysicalSearchTakesTheLandDraggedToTheTableAndShufflesOnAPileClick)
{
    SetMode(2);
    GameDisplay& display = *GetGameDisplay();
    // The reshaped zones put (100, 350), where the land is later dropped, in zone 13 and below the
    // list.
    display.m_Zones[12].rect = RasterRect{20, 10, 620, 230};
    display.m_Zones[13].rect = RasterRect{0, 240, 640, 480};
    display.m_Zones[1].rect = RasterRect{400, 300, 640, 480};
    display.m_SmallCardBack = Image(40, 60);
    display.m_PilePoints[0] = MatPoint{560, 400};
    Library(Human(), {BEAST_ID, LAND_ID, CHARM_ID});
    CARD& spell = Spell(CD_ZOLAKSAR, EFFECT_TUTOR);
    spell.m_SpellEffect.raiseTutorType = RAISETUTOR_TOPLAYTAPPED;
    spell.m_SpellTarget = TargetSpec{false, false, ManaCost(1, 1, 1, 1, 1, 1), LIBRARY, OWNER_SELF, TT_LAND};
    Pause(spell, PLAYER_HUMAN, nullptr, nullptr, STACK_PROMPT_LIBRARY);
    Frame();
    ASSERT_TRUE(GetSpellStack().IsLibraryListOpen());
    // While a land remains to be found, the window offers no button.
    EXPECT_EQ(Window().GetButtonCount(), 0) << "a land is left: no way out";
    LibraryDialog& list = *GetSpellStack().GetLibraryList();
    ASSERT_EQ(list.GetCardCount(), 3);

    // A creature does not move; the land dropped back on the list stays in the library.
    const CardWindow& beast = *list.GetCardWindow(0);
    Mouse(GUI_MOUSE_LEFT_DOWN, beast.GetLeft() + 2, beast.GetTop() + 2, GUI_KEY_LBUTTON);
    // Pressing the creature starts no drag.
    EXPECT_EQ(list.GetDraggedWindow(), nullptr);
    Mouse(GUI_MOUSE_LEFT_UP, beast.GetLeft() + 2, beast.GetTop() + 2, 0);
    const CardWindow& land = *list.GetCardWindow(1);
    const int x = land.GetLeft() + 2;
    const int y = land.GetTop() + 2;
    Mouse(GUI_MOUSE_LEFT_DOWN, x, y, GUI_KEY_LBUTTON);
    ASSERT_EQ(list.GetDraggedWindow(), &land);
    // A land released where it was pressed lands back on the list, and nothing is taken.
    Mouse(GUI_MOUSE_LEFT_UP, x, y, 0);
    EXPECT_EQ(GetSpellStack().m_ResolvingTargetCard, nullptr);

    // Dragged onto the land area below the list it is taken.
    Mouse(GUI_MOUSE_LEFT_DOWN, land.GetLeft() + 2, land.GetTop() + 2, GUI_KEY_LBUTTON);
    Mouse(GUI_MOUSE_MOVE, 100, 350, GUI_KEY_LBUTTON);
    Mouse(GUI_MOUSE_LEFT_UP, 100, 350, 0);
    CardActor* const taken = GetSpellStack().m_ResolvingTargetCard;
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->GetId(), LAND_ID);
    // Dropped below the list, the land is taken. Its entry moves to index 0 and counts as the one
    // drawn.
    EXPECT_EQ(Human().m_NextDrawIndex, 1);
    EXPECT_EQ(Human().m_Library[0], LAND_ID);

    // This Frame puts the land on the table tapped and closes the list. The prompt moves to word
    // 3, waiting for the shuffle.
    Frame();
    EXPECT_FALSE(GetSpellStack().IsLibraryListOpen());
    EXPECT_EQ(taken->GetTapState(), TAP_TAPPED);
    EXPECT_FALSE(taken->IsHeld());
    EXPECT_FALSE(taken->IsInLibrary());
    EXPECT_EQ(GetSpellStack().m_PausedWord, 3);
    EXPECT_EQ(GetLastPromptVoice(), u"vo_phys\\basic_spell_zolaksar02.wav");
    EXPECT_TRUE(WindowShown());

    RasterRect pile{};
    display.GetPlayerLibraryRect(pile, false);
    const int px = pile.left + 2;
    const int py = pile.top + 2;
    // No GUI window covers the pile, so the clicks below reach the table.
    ASSERT_EQ(GetGUIManager()->GetWindowAt(px, py), nullptr);
    Click(pile.left - 30, py);  // beside the pile: nothing happens
    Frame();
    EXPECT_TRUE(GetSpellStack().IsPaused());
    Click(px, py);
    Frame();
    // The resolution ends only on a click on the pile, and the prompt then clears the click so
    // nothing else acts on it.
    EXPECT_EQ(MouseState.leftClicked, 0) << "the click is used";
    EXPECT_FALSE(GetSpellStack().IsPaused());
    EXPECT_FALSE(WindowShown());
}

TEST_F(ResolutionRunnerTest, StackPromptCodeFollowsThePausedPrompt)
{
    // Each case casts through CastSpell and Resolve rather than Pause. It checks that the effect
    // itself sets the prompt code, and that the code holds while paused and falls to none at the
    // end.
    SetMode(3);
    struct Case {
        const char* name;
        int effect;
        int code;
    };
    const Case cases[] = {
        {"search", EFFECT_TUTOR, STACK_PROMPT_LIBRARY},
        {"look", EFFECT_SPY, STACK_PROMPT_LIBRARY},
        {"draw and discard", EFFECT_DRAWDISCARD, STACK_PROMPT_OTHER},
    };
    SpellStack& stack = GetSpellStack();
    for (const Case& c : cases) {
        Library(Human(), {BEAST_ID, LAND_ID});
        Library(Cpu(), {BEAST_ID, LAND_ID});
        CARD& spell = Spell(0, c.effect);
        spell.m_SpellEffect.raiseTutorType = RAISETUTOR_TOHAND;
        spell.m_SpellEffect.spyAmt = 2;
        EXPECT_EQ(stack.m_PromptCode, STACK_PROMPT_NONE) << c.name;
        CardActor& card = Actor(spell, PLAYER_HUMAN, false);
        stack.CastSpell(&card, nullptr, m_human, false, false);
        stack.m_State = STACK_RESOLVE;
        stack.Resolve();
        ASSERT_TRUE(stack.IsPaused()) << c.name;
        EXPECT_EQ(stack.m_PromptCode, c.code) << c.name;
        // At most four Frames are run, and each clicks the message field's box. A prompt that
        // never ends fails the check that follows instead of looping.
        for (int frame = 0; frame < 4 && stack.IsPaused(); ++frame) {
            Frame();
            EXPECT_EQ(stack.m_PromptCode, stack.IsPaused() ? c.code : STACK_PROMPT_NONE) << c.name;
            Click(290, 450);  // OK or Cancel in the message field
        }
        EXPECT_FALSE(stack.IsPaused()) << c.name;
        EXPECT_EQ(stack.m_PromptCode, STACK_PROMPT_NONE) << c.name;
        EXPECT_FALSE(stack.IsLibraryListOpen()) << c.name;
        // The click state is reset so a left-over click cannot answer the next case's prompt.
        MouseState = MouseRecord();
    }
}

TEST_F(ResolutionRunnerTest, TheStackWindowHidesBehindALessonBoxAndComesBack)
{
    CARD& spell = Spell(0, EFFECT_MODLIFE);
    spell.m_SpellEffect.modLifeAmt = 2;
    Pause(spell, PLAYER_CPU, m_cpu);
    Frame();
    ASSERT_TRUE(WindowShown());
    // While a registered lesson box is set, the next Frame hides the stack's window but keeps it
    // registered. The Frame after the box is unregistered shows it again.
    auto* box = new Messagebox(DIALOG_KIND_MESSAGEBOX);
    box->SetKind(11);
    SetLessonBox(box);
    GetGameDisplay()->RegisterWindow(box);
    Frame();
    EXPECT_TRUE(Window().IsHidden());
    EXPECT_TRUE(WindowShown()) << "hidden, still registered";
    GetGameDisplay()->UnregisterWindow(box);
    Frame();
    EXPECT_FALSE(Window().IsHidden());
    Press(0);
    Frame();
    EXPECT_FALSE(WindowShown());
}

TEST_F(ResolutionRunnerTest, CpuSearchPutsTheDrawnLandIntoPlayTappedAndShuffles)
{
    g_CardDefs[LAND_ID].m_Ability.effect.manaProduced.green = 1;
    // The only land is last in the library.
    Library(Cpu(), {BEAST_ID, CHARM_ID, LAND_ID});
    CARD& spell = Spell(CD_ZOLAKSAR, EFFECT_TUTOR);
    spell.m_SpellEffect.raiseTutorType = RAISETUTOR_TOPLAY;
    spell.m_SpellTarget = TargetSpec{false, false, ManaCost(0, 0, 1, 0, 0, 0), LIBRARY, OWNER_SELF, TT_LAND};
    const std::u16string_view name = u"Zolaksar";
    // The expected text below shows %0 becoming this name.
    std::copy(name.begin(), name.end(), spell.m_Name.begin());
    Pause(spell, PLAYER_CPU, nullptr, nullptr, STACK_PROMPT_LIBRARY);
    SpellStack& stack = GetSpellStack();
    Frame();
    ASSERT_TRUE(stack.IsPaused());
    EXPECT_TRUE(WindowShown()) << "the basic game explains the CPU's search";
    EXPECT_EQ(Window().GetText(), u"Your opponent cast Zolaksar to search.") << "the text names the spell";
    // The first Frame puts the land at index 0 as the CPU's next draw and asks for one card to be
    // drawn.
    EXPECT_EQ(stack.m_PausedWord, 2);
    EXPECT_EQ(Cpu().m_Library[0], LAND_ID) << "the land is the CPU's next draw";
    EXPECT_EQ(Cpu().m_CardsToDraw, 1);
    Frame();
    EXPECT_EQ(stack.m_PausedWord, 2) << "waits for the drawing hand's land";
    // The drawing hand has dealt the land and rests.
    CardActor& land = Actor(g_CardDefs[LAND_ID], PLAYER_CPU, true);
    stack.m_ResolvingTargetCard = &land;
    Cpu().m_CardsToDraw = 0;
    // The lesson calls are saved and restored after the loop, so the idle hand stub does not reach
    // later cases.
    const RulesLessonCalls saved = g_RulesLessonCalls;
    g_RulesLessonCalls.IsHandAnimationBusy = [] { return false; };
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        // The acting hand has set the land down.
        GetCpuPlayedCards().clear();
    }
    g_RulesLessonCalls = saved;
    EXPECT_FALSE(stack.IsPaused());
    EXPECT_FALSE(land.IsHeld());
    EXPECT_EQ(land.GetTapState(), TAP_TAPPED);
    EXPECT_FALSE(WindowShown());

    // No land of the colours: the search ends at once.
    Library(Cpu(), {BEAST_ID});
    Pause(spell, PLAYER_CPU, nullptr, nullptr, STACK_PROMPT_LIBRARY);
    Frame();
    EXPECT_FALSE(stack.IsPaused());
}

// The drawing hand deals the searched land only while someone steps it; the search steps it by asking whether it
// is busy, as the CPU's turn driver waits in its main phase meanwhile.
TEST_F(ResolutionRunnerTest, CpuSearchStepsTheDrawingHandUntilItDealsTheLand)
{
    g_CardDefs[LAND_ID].m_Ability.effect.manaProduced.green = 1;
    Library(Cpu(), {BEAST_ID, LAND_ID});
    CARD& spell = Spell(CD_ZOLAKSAR, EFFECT_TUTOR);
    spell.m_SpellEffect.raiseTutorType = RAISETUTOR_TOPLAY;
    spell.m_SpellTarget = TargetSpec{false, false, ManaCost(0, 0, 1, 0, 0, 0), LIBRARY, OWNER_SELF, TT_LAND};
    Pause(spell, PLAYER_CPU, nullptr, nullptr, STACK_PROMPT_LIBRARY);
    // The stubs are captureless lambdas, so the counter and the dealt land they touch are
    // function-local statics, reset at the start of each run.
    static int s_Steps = 0;
    static CardActor* s_Dealt = nullptr;
    s_Steps = 0;
    s_Dealt = &Actor(g_CardDefs[LAND_ID], PLAYER_CPU, true);
    const RulesLessonCalls saved = g_RulesLessonCalls;
    // A hand that needs three steps to deal the land, and reports itself at rest only when stepped.
    g_RulesLessonCalls.IsDrawHandAtRest = [] { return true; };
    // The first two calls report the hand busy. The third deals the land by setting the resolving
    // target and reports the hand idle, so the search ends only if it keeps asking.
    g_RulesLessonCalls.IsHandAnimationBusy = [] {
        if (++s_Steps < 3)
            return true;
        GetSpellStack().m_ResolvingTargetCard = s_Dealt;
        return false;
    };
    SpellStack& stack = GetSpellStack();
    // The bound of 10 Frames keeps a search that never ends from looping forever.
    for (int frame = 0; frame < 10 && stack.IsPaused(); ++frame) {
        Frame();
        GetCpuPlayedCards().clear();
    }
    // The real lesson calls are back in place before the expectations run.
    g_RulesLessonCalls = saved;
    EXPECT_GE(s_Steps, 3) << "the search stepped the drawing hand";
    EXPECT_FALSE(stack.IsPaused()) << "the search ended with the dealt land";
    EXPECT_FALSE(s_Dealt->IsHeld());
}

// The CPU's draw of a draw-and-discard waits for the drawing hand, which only the waiting steps.
TEST_F(ResolutionRunnerTest, CpuDrawStepsTheDrawingHandUntilItHasDealt)
{
    SetMode(2);
    Library(Cpu(), {BEAST_ID, CHARM_ID});
    CARD& spell = Spell(0, EFFECT_DRAWDISCARD);
    spell.m_SpellEffect.drawAmt = 1;
    static int s_Steps = 0;
    s_Steps = 0;
    const RulesLessonCalls saved = g_RulesLessonCalls;
    // The hand never reports rest, and it stays busy until the third call. The draw can end only
    // by asking about the busy hand at least three times.
    g_RulesLessonCalls.IsDrawHandAtRest = [] { return false; };
    g_RulesLessonCalls.IsHandAnimationBusy = [] { return ++s_Steps < 3; };
    Pause(spell, PLAYER_CPU, m_cpu);
    SpellStack& stack = GetSpellStack();
    for (int frame = 0; frame < 10 && stack.IsPaused(); ++frame)
        Frame();
    g_RulesLessonCalls = saved;
    EXPECT_GE(s_Steps, 3) << "the draw stepped the drawing hand";
    EXPECT_FALSE(stack.IsPaused()) << "the draw ended once the hand had dealt";
}

} // namespace
