// The advice at the spell stack's waiting entries: the CPU's spell or ability by table with its clip, spoken once
// per card; the learner's answers; the gang-block lines; the notice before combat damage.
#include "engine/core/StringTable.h"
#include "engine/scene/Actor.h"
#include "gamestate/LessonState.h"
#include "gamestate/PhysicalTurnState.h"
#include "lessons/Advice.h"
#include "lessons/CpuPhysicalTurn.h"
#include "rules/CombatDamage.h"
#include "tests/lessons/LessonBoxCases.h"
#include "tests/lessons/LessonFixture.h"

#include <string>

namespace {

using namespace lessontest;

constexpr int SPELL_ID = 50;
constexpr int CREATURE_ID = 30;
constexpr int LAND_ID = 1;
constexpr int ENCHANTMENT_ID = 51;
constexpr int INSTANT_ID = 52;

// The nine stack keys. SetUp registers each one as its own name followed by "|%0|%1", so a shown
// text reveals both the key chosen and its two arguments. In
// "PHYS_STACK_OPPSPELL_TARGET_OWN|Hill|Bolt", %0 is the target's name and %1 the spell's. The
// untargeted "…|Bolt|" puts the spell's name in %0 and leaves %1 empty.
const char16_t* const SPELL_KEYS[] = {
    u"PHYS_STACK_OPPSPELL_COUNTER_CR", u"PHYS_STACK_OPPSPELL_UNTARGETED", u"PHYS_STACK_OPPSPELL_TARGET_SELF",
    u"PHYS_STACK_OPPSPELL_TARGET_YOU",  u"PHYS_STACK_OPPSPELL_TARGET_OWN", u"PHYS_STACK_OPPSPELL_TARGET_YOUR",
    u"PHYS_STACK_OPPABILITY",           u"PHYS_STACK_OPPABILITY_TARGET_YOU", u"PHYS_STACK_OPPABILITY_TARGET_YOUR",
};

// Zero-fills the whole name field before copying. A shorter name set over a longer one then keeps
// no tail of the old characters and stays terminated.
void SetName(int id, std::u16string_view name)
{
    auto& field = g_CardDefs[id].m_Name;
    field.fill(0);
    std::copy(name.begin(), name.end(), field.begin());
}

// Sends the box a command event whose sender is the button at that index, as a click on it would.
// The ASSERT_NE returns only from this helper when no box is up; the calling test goes on.
void ClickLessonBox(int button)
{
    Messagebox* const box = GetLessonBox();
    ASSERT_NE(box, nullptr);
    GUI_InputEvent event;
    event.type = GUI_EVENT_COMMAND;
    event.sender = box->GetButton(button);
    box->HandleInput(event);
}

class AdviceStackTest : public LessonTest {
protected:
    DialogScreen m_screen;

    // Hint play counts are cleared before anything can speak, so WasSpoken reports only clips from
    // this test. The card names are set before the stack advice is reset and the players are
    // spawned.
    void SetUp() override
    {
        LessonTest::SetUp();
        ClearHintPlayCounts();
        for (const char16_t* key : SPELL_KEYS)
            AddString(key, std::u16string(key) + u"|%0|%1");
        // The gang-block header takes the attacker's name. Each blocker line takes the blocker's
        // name, its damage and the unit word, as in "B2 Wall2 2 points".
        AddString(u"PHYSDLG_MoreThanOneBlocker1", u"B1 %0");
        AddString(u"PHYSDLG_MoreThanOneBlocker2", u"B2 %0 %1 %2");
        // The unit follows the number: 1 picks the singular "point", while 2 and 0 both pick
        // "points".
        AddString(u"STR_damage", u"point");
        AddString(u"STR_damage_plural", u"points");
        // These keys show as their own names, which is why the combat notice's expected text is
        // the bare key.
        KeysAsTexts({u"STR_OK", u"PHYSDLG_BUTTON_Respond", u"PHYSDLG_CreaturesDealCombatDamage",
                     u"PHYSDLG_CreaturesDealCombatDamage_CPU", u"PHYSDLG_CreaturesDealCombatDamage_OK",
                     u"PHYSDLG_CreaturesDealCombatDamage_CPU_OK"});
        Define();
        ResetStackAdvice();
        SpawnPlayers();
    }

    // Puts back the globals the tests change: the can-play-now flag, the lesson box and the stack
    // advice. s_GameMode goes back to 0, but s_HumanTurnCount is left to the test that sets it.
    void TearDown() override
    {
        SetCanPlayNowFlag(0);
        CloseLessonBox();
        DeleteLessonBox();
        ResetStackAdvice();
        s_GameMode = 0;
        // The texts added here die with the test's heap.
        ClearStringTables();
        LessonTest::TearDown();
    }

    // Writes the shared global card table. NextCase calls it again so each case starts with these
    // names and types.
    static void Define()
    {
        SetName(SPELL_ID, u"Bolt");
        SetName(CREATURE_ID, u"Ogre");
        SetName(LAND_ID, u"Hill");
        SetName(ENCHANTMENT_ID, u"Aura");
        g_CardDefs[ENCHANTMENT_ID].m_CardType = CT_ENCHANT;
        g_CardDefs[INSTANT_ID].m_CardType = CT_INSTANT;
        // An instant the learner can pay for: it costs nothing.
        g_CardDefs[INSTANT_ID].m_Cost = ManaCost();
    }

    // NextCase spawns the players anew after clearing the table. m_human and m_cpu are therefore
    // reassigned for every case, and no older pointer should be kept.
    void SpawnPlayers()
    {
        m_human = SpawnActor(u"player", 0, nullptr, 0, 0, 0, 0, 0, 0);
        m_cpu = SpawnActor(u"cpuplayer", 0, nullptr, 0, 0, 0, 0, 0, 0);
    }

    // Brings the shared state back to what SetUp left between table rows. The box is closed and
    // the flag cleared first. Then the counts and advice are reset, the table is cleared, removed
    // actors are purged, and the cards are redefined before the players are respawned.
    void NextCase()
    {
        SetCanPlayNowFlag(0);
        CloseLessonBox();
        ClearHintPlayCounts();
        ResetStackAdvice();
        ResetTableScene();
        PurgeRemovedActors();
        Define();
        SpawnPlayers();
    }

    // The CPU's spell of that type and effect, needing a target or not.
    static CardActor* CpuSpell(int type, int effect, bool needsTarget)
    {
        // The spell effect and the ability effect get the same effect and target need, with a tap
        // cost, so one card serves both as a spell and as an ability. The StackEntry's flag picks
        // which one is explained. Every call overwrites the same global entry, so a card returned
        // earlier shares the new definition.
        CARD& card = g_CardDefs[SPELL_ID];
        card.m_CardType = type;
        card.m_SpellEffect = EffectSpec();
        card.m_SpellEffect.effectType = effect;
        card.m_SpellEffect.needsTarget = needsTarget;
        card.m_Ability = CardAbility();
        card.m_Ability.costType = COSTTYPE_TAP;
        card.m_Ability.effect.effectType = effect;
        card.m_Ability.effect.needsTarget = needsTarget;
        // Owner 1 is the side the CPU's cases use, as in the CPU's land below.
        return Card(SPELL_ID, 1);
    }

    Actor* m_human = nullptr;
    Actor* m_cpu = nullptr;
};

TEST_F(AdviceStackTest, TheCpusSpellOrAbilityIsExplainedByItsTarget)
{
    // Which single target, if any, the switch below puts on the stack entry.
    enum Target { NONE, HUMAN, CPU, HUMAN_CREATURE, CPU_LAND, HUMAN_ENCHANTMENT };
    struct Case {
        const char* name;
        bool ability;
        int type, effect;
        bool needsTarget;
        Target target;
        std::u16string text;
        const char16_t* clip;
    };
    // A target player alone does not make a spell targeted: the untargeted sorcery aims at the
    // learner yet gets the untargeted text. A creature spell keeps the untargeted text but has its
    // own clip, and every ability row uses the same ability clip. An ability at the CPU's land
    // falls back to the plain ability text. An ability at the CPU shows an empty text and has no
    // clip checked.
    const Case cases[] = {
        {"counter on the learner's creature", false, CT_INSTANT, EFFECT_COUNTER, true, HUMAN_CREATURE,
         u"PHYS_STACK_OPPSPELL_COUNTER_CR|Bolt|", u"vo_phys\\adv_oppspell_remvsoul.wav"},
        {"creature spell", false, CT_CREATURE, EFFECT_NONE, false, NONE, u"PHYS_STACK_OPPSPELL_UNTARGETED|Bolt|",
         u"vo_phys\\adv_oppcreature.wav"},
        {"untargeted sorcery", false, CT_SORCERY, EFFECT_DAMAGE, false, HUMAN, u"PHYS_STACK_OPPSPELL_UNTARGETED|Bolt|",
         u"vo_phys\\adv_oppspell.wav"},
        {"at the CPU", false, CT_SORCERY, EFFECT_DAMAGE, true, CPU, u"PHYS_STACK_OPPSPELL_TARGET_SELF|Bolt|",
         u"vo_phys\\adv_oppspell.wav"},
        {"at the learner", false, CT_INSTANT, EFFECT_DAMAGE, true, HUMAN, u"PHYS_STACK_OPPSPELL_TARGET_YOU|Bolt|",
         u"vo_phys\\adv_oppspell_you.wav"},
        {"at the CPU's land", false, CT_SORCERY, EFFECT_DAMAGE, true, CPU_LAND,
         u"PHYS_STACK_OPPSPELL_TARGET_OWN|Hill|Bolt", u"vo_phys\\adv_oppspell_land.wav"},
        {"at the learner's creature", false, CT_SORCERY, EFFECT_DAMAGE, true, HUMAN_CREATURE,
         u"PHYS_STACK_OPPSPELL_TARGET_YOUR|Ogre|Bolt", u"vo_phys\\adv_oppspell_cr.wav"},
        {"at the learner's enchantment", false, CT_SORCERY, EFFECT_DAMAGE, true, HUMAN_ENCHANTMENT,
         u"PHYS_STACK_OPPSPELL_TARGET_YOUR|Aura|Bolt", u"vo_phys\\adv_oppspell_ench.wav"},
        {"ability, untargeted", true, CT_CREATURE, EFFECT_DAMAGE, false, NONE, u"PHYS_STACK_OPPABILITY|Bolt|",
         u"vo_phys\\adv_oppability.wav"},
        {"ability at the learner", true, CT_CREATURE, EFFECT_DAMAGE, true, HUMAN,
         u"PHYS_STACK_OPPABILITY_TARGET_YOU|Bolt|", u"vo_phys\\adv_oppability.wav"},
        {"ability at the learner's creature", true, CT_CREATURE, EFFECT_DAMAGE, true, HUMAN_CREATURE,
         u"PHYS_STACK_OPPABILITY_TARGET_YOUR|Ogre|Bolt", u"vo_phys\\adv_oppability.wav"},
        {"ability at the CPU's land", true, CT_CREATURE, EFFECT_DAMAGE, true, CPU_LAND,
         u"PHYS_STACK_OPPABILITY|Bolt|", u"vo_phys\\adv_oppability.wav"},
        {"ability at the CPU", true, CT_CREATURE, EFFECT_DAMAGE, true, CPU, u"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s_GameMode = 2;
        // Both targets start null; the switch fills at most one of them.
        StackEntry entry{CpuSpell(c.type, c.effect, c.needsTarget), nullptr, nullptr, c.ability, 0};
        switch (c.target) {
        case HUMAN:
            entry.targetPlayer = m_human;
            break;
        case CPU:
            entry.targetPlayer = m_cpu;
            break;
        case HUMAN_CREATURE:
            entry.targetCard = Card(CREATURE_ID, 0);
            break;
        case CPU_LAND:
            entry.targetCard = Card(LAND_ID, 1);
            break;
        case HUMAN_ENCHANTMENT:
            entry.targetCard = Card(ENCHANTMENT_ID, 0);
            break;
        case NONE:
            break;
        }
        // The answer is not checked in this test; -5 only gives it a starting value.
        int answer = -5;
        // A false return means the box is up and the stack has to wait.
        EXPECT_FALSE(ShowOpponentSpellAdvice(&entry, &answer));
        // ASSERT leaves the whole test on a wrong kind, so the remaining rows are then not run.
        ASSERT_EQ(ShownKind(), 20);
        EXPECT_EQ(ShownText(), c.text);
        // A null clip, as in the ability at the CPU, means no clip is checked.
        if (c.clip != nullptr) {
            EXPECT_TRUE(WasSpoken(c.clip));
        }
        // The next row starts with no box up and no clip counted.
        NextCase();
    }
}

TEST_F(AdviceStackTest, ASpellIsSpokenOnceAnAbilityEveryTime)
{
    // With mode 1 the box has a single button. The Respond test uses mode 2, where it has two.
    s_GameMode = 1;
    StackEntry spell{CpuSpell(CT_SORCERY, EFFECT_DAMAGE, false), nullptr, nullptr, false, 0};
    int answer = -5;
    EXPECT_FALSE(ShowOpponentSpellAdvice(&spell, &answer));
    // The basic lesson offers OK alone; OK lets the stack go on.
    ASSERT_EQ(GetLessonBox()->GetButtonCount(), 1);
    EXPECT_TRUE(WasSpoken(u"vo_phys\\adv_oppspell.wav"));
    ClickLessonBox(0);
    // After OK, the next call returns true and writes answer 0.
    EXPECT_TRUE(ShowOpponentSpellAdvice(&spell, &answer));
    EXPECT_EQ(answer, 0);
    EXPECT_FALSE(IsLessonBoxShowing());
    // The same spell explained again is not spoken again.
    ClearHintPlayCounts();
    EXPECT_FALSE(ShowOpponentSpellAdvice(&spell, &answer));
    EXPECT_EQ(ShownKind(), 20);
    EXPECT_FALSE(WasSpoken(u"vo_phys\\adv_oppspell.wav"));
    ClickLessonBox(0);
    EXPECT_TRUE(ShowOpponentSpellAdvice(&spell, &answer));

    // The same card as the spell, now flagged as an ability.
    StackEntry ability{spell.card, nullptr, nullptr, true, 0};
    for (int i = 0; i < 2; ++i) {
        // Counts are cleared before each pass, so a true WasSpoken on the second pass shows the
        // ability clip plays again, unlike the spell's.
        ClearHintPlayCounts();
        EXPECT_FALSE(ShowOpponentSpellAdvice(&ability, &answer));
        EXPECT_TRUE(WasSpoken(u"vo_phys\\adv_oppability.wav")) << i;
        ClickLessonBox(0);
        EXPECT_TRUE(ShowOpponentSpellAdvice(&ability, &answer));
    }
}

TEST_F(AdviceStackTest, RespondingHoldsTheAdviceUntilTheResponseIsOver)
{
    s_GameMode = 2;
    StackEntry spell{CpuSpell(CT_SORCERY, EFFECT_DAMAGE, false), nullptr, nullptr, false, 0};
    int answer = -5;
    // Without an instant or ability the respond button is greyed out.
    EXPECT_FALSE(ShowOpponentSpellAdvice(&spell, &answer));
    // Button 1 is Respond. It is shown but disabled while the learner holds nothing to respond
    // with.
    ASSERT_EQ(GetLessonBox()->GetButtonCount(), 2);
    EXPECT_TRUE(GetLessonBox()->IsButtonDisabled(1));
    CloseLessonBox();

    // Gives side 0 the instant that Define makes cost nothing, which enables Respond.
    Card(INSTANT_ID, 0, true);
    EXPECT_FALSE(ShowOpponentSpellAdvice(&spell, &answer));
    EXPECT_FALSE(GetLessonBox()->IsButtonDisabled(1));
    ClickLessonBox(1);
    // Respond closes the box and sets the can-play-now flag. The call still returns false, so the
    // stack keeps waiting.
    EXPECT_FALSE(ShowOpponentSpellAdvice(&spell, &answer));
    EXPECT_FALSE(IsLessonBoxShowing());
    EXPECT_NE(GetCanPlayNowFlag(), 0);
    // While the learner responds the advice stays silent; then the stack goes on with the answer "responded".
    EXPECT_FALSE(ShowOpponentSpellAdvice(&spell, &answer));
    EXPECT_FALSE(IsLessonBoxShowing());
    SetCanPlayNowFlag(0);
    // Once the flag is cleared the stack goes on, with answer 1 for the response.
    EXPECT_TRUE(ShowOpponentSpellAdvice(&spell, &answer));
    EXPECT_EQ(answer, 1);

    // The learner's own entry needs no advice; an error box up holds the advice back.
    StackEntry own{Card(INSTANT_ID, 0), nullptr, nullptr, false, 0};
    // A side-0 card gives true at once and writes -1, with no box shown.
    EXPECT_TRUE(ShowOpponentSpellAdvice(&own, &answer));
    EXPECT_EQ(answer, -1);
    // Kind 11 stands in as another box already up. The advice call returns false and leaves that
    // box in place.
    ShowBox(11);
    StackEntry another{Card(SPELL_ID, 1), nullptr, nullptr, false, 0};
    EXPECT_FALSE(ShowOpponentSpellAdvice(&another, &answer));
    EXPECT_EQ(ShownKind(), 11);
}

TEST_F(AdviceStackTest, EachGangBlockIsExplainedWithTheDamageEachBlockerGets)
{
    // Three blockers, ids 31 to 33, named so each line of the text can be matched.
    SetName(31, u"Wall1");
    SetName(32, u"Wall2");
    SetName(33, u"Wall3");
    s_GameMode = 1;
    CardActor* const ogre = Card(CREATURE_ID, 1);
    ogre->SetAttacking(true);
    // Pending damage per wall in assignment order; the text lists the walls in that same order.
    const int damage[] = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        CardActor* const wall = Card(31 + i, 0);
        AssignBlocker(ogre, wall);
        wall->SetPendingDamage(damage[i]);
    }
    // Side 0's attackers get no gang-block text, and the call returns true at once.
    EXPECT_TRUE(ShowMultipleBlockersAdvice(0)) << "the learner's attackers are not explained";
    EXPECT_FALSE(ShowMultipleBlockersAdvice(1));
    ASSERT_EQ(ShownKind(), 29);
    // A header line for the attacker, a blank line, then one line per blocker with its own damage
    // and unit.
    EXPECT_EQ(ShownText(), u"B1 Ogre\n\nB2 Wall1 1 point\nB2 Wall2 2 points\nB2 Wall3 0 points");
    EXPECT_TRUE(WasSpoken(u"vo_phys\\MoreThanOneBlocker.wav"));
    EXPECT_FALSE(ShowMultipleBlockersAdvice(1)) << "the box waits for OK";
    ClickLessonBox(0);
    // The first call after OK closes the box and still returns false; only the call after it
    // reports nothing left to say.
    EXPECT_FALSE(ShowMultipleBlockersAdvice(1));
    EXPECT_FALSE(IsLessonBoxShowing());
    // The one gang block was explained: nothing more to say until the count is reset.
    EXPECT_TRUE(ShowMultipleBlockersAdvice(1));
    // After the reset, the same gang block is explained again.
    ResetExplainedGangBlocks();
    EXPECT_FALSE(ShowMultipleBlockersAdvice(1));
}

TEST_F(AdviceStackTest, TheCombatDamageNoticeAsksOncePerCombatInTheAdvancedLesson)
{
    int answer = -5;
    s_GameMode = 1;
    // In mode 1 no notice is shown: the call returns true at once with answer 1.
    EXPECT_TRUE(ShowCombatDamageAdvice(0, &answer));
    EXPECT_EQ(answer, 1);
    EXPECT_FALSE(IsLessonBoxShowing());

    s_GameMode = 2;
    // s_HumanTurnCount is a shared static. This test sets it and puts it back to 0 at its end,
    // since TearDown does not.
    s_HumanTurnCount = 3;
    EXPECT_FALSE(ShowCombatDamageAdvice(0, &answer));
    ASSERT_EQ(ShownKind(), 22);
    // With nothing to respond with, Respond is greyed and the words and the clip do not name it.
    EXPECT_EQ(ShownText(), u"PHYSDLG_CreaturesDealCombatDamage_OK");
    EXPECT_TRUE(GetLessonBox()->IsButtonDisabled(1));
    EXPECT_TRUE(WasSpoken(u"vo_phys\\CreaturesDealCombatDamage_OK.wav"));
    ClickLessonBox(0);
    // OK gives answer 0 on the next call.
    EXPECT_TRUE(ShowCombatDamageAdvice(0, &answer));
    EXPECT_EQ(answer, 0);

    // The CPU's combat: the learner responds, then the stack goes on with "responded" until the next combat.
    Card(INSTANT_ID, 0, true);
    // Side 1 with an instant at hand picks the plain CPU text rather than its _OK variant.
    EXPECT_FALSE(ShowCombatDamageAdvice(1, &answer));
    EXPECT_EQ(ShownText(), u"PHYSDLG_CreaturesDealCombatDamage_CPU");
    ClickLessonBox(1);
    EXPECT_FALSE(ShowCombatDamageAdvice(1, &answer));
    EXPECT_NE(GetCanPlayNowFlag(), 0);
    EXPECT_FALSE(ShowCombatDamageAdvice(1, &answer));
    SetCanPlayNowFlag(0);
    // With the flag cleared the stack goes on with answer 1. Further calls in the same combat
    // return true with no box.
    EXPECT_TRUE(ShowCombatDamageAdvice(1, &answer));
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(ShowCombatDamageAdvice(1, &answer));
    // Bumping the CPU turn number counts as a new combat, so the notice asks again.
    ++GetCpuPhysicalTurnWords().turnNumber;
    EXPECT_FALSE(ShowCombatDamageAdvice(1, &answer)) << "a new combat asks again";
    s_HumanTurnCount = 0;
}

} // namespace
