// The advice of the learner's own turn: the untap step, the attack, combat damage, the creature that has just
// resolved and the main phase.
#include "cards/CardActor.h"
#include "cards/CardIds.h"
#include "engine/core/TextHelpers.h"
#include "engine/scene/GameDisplay.h"
#include "lessons/OnlineAdviceFamilies.h"
#include "rules/BoardQueries.h"
#include "rules/CombatDamage.h"
#include "rules/CpuAttack.h"
#include "rules/GameQueries.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"
#include "rules/Usability.h"

#include <algorithm>
#include <array>

namespace {

constexpr int CREATURE_BIT = 1;
constexpr int CPU_PORTRAIT_ZONE = 2;
constexpr int HUMAN_PORTRAIT_ZONE = 3;

// Card names that read as plurals take the plural text.
bool IsPluralCardName(int id)
{
    // Looked up by linear search through the listed ids; any id not listed takes the singular
    // text.
    static constexpr std::array<int, 5> PLURAL = {22, 154, 190, 218, 236};
    return std::find(PLURAL.begin(), PLURAL.end(), id) != PLURAL.end();
}

// Each piece of advice in this file starts here. Fields not set keep the defaults of Advice, so
// callers set busy, ok, arrow, width and voice themselves.
Advice Make(int number, std::u16string_view key, int height)
{
    Advice a;
    a.number = number;
    a.key = key;
    a.height = height;
    return a;
}

// The clips the advice picks by the opponent's life (1 up) and by what the untap step untaps.
constexpr std::array<const char16_t*, 2> SAVOTNEL_LIFE_CLIPS = {u"b034", u"b035"};
// Indexed by life - 1, so a life of 1 picks the first entry. InstantWins indexes this table only
// for a life of 1 to 4, and the Savotnel table only for 1 to 2; any other life gets no voice.
constexpr std::array<const char16_t*, 4> VORENTON_LIFE_CLIPS = {u"b039", u"b038", u"b037", u"b036"};
// Indexed by the untap kind (untapSummary & 3). Kind 0 has no clip, so AdviseUntap speaks nothing
// for it, and TableClipStems skips the null.
constexpr std::array<const char16_t*, 4> UNTAP_CLIPS = {nullptr, u"b028", u"b029", u"b030"};

// One row per card the learner may be reminded to cast before attacking. When kills is set, the
// card needs a killable target; otherwise a removable one is enough.
struct Reminder {
    int id;
    int number;
    const char16_t* key;
    const char16_t* clip;
    bool kills;
};
// Order matters: Reminders returns the first row whose card is affordable and has a target, so an
// earlier row hides every row after it.
constexpr Reminder REMINDERS[] = {
    {CD_SAVOTNEL, 12, u"ONL_SavotnelReminder", u"b055", true},
    {CD_FALARSAR, 11, u"ONL_FalarsarReminder", u"b053", false},
    {CD_VORENTON, 13, u"ONL_VorentonReminder", u"b054", true},
    {CD_ESKARMAR, 10, u"ONL_EskarmarReminder", u"b052", false},
};

bool IsLearnerAttacker(const CardActor& c)
{
    // IsNotLeaving keeps out creatures already on their way off the table, so advice never names
    // them.
    return c.GetOwner() == PLAYER_HUMAN && c.GetCardType() == CT_CREATURE && c.IsAttacking() && c.IsNotLeaving();
}

// ---- The attack ---------------------------------------------------------------------------------------------

bool OpponentCouldBlockAnAttacker()
{
    // Returns on the first learner creature that is able to attack and that the opponent can
    // block. That choice decides between advice 43 and 44 in BeforeAttack.
    for (const CardActor* c : GetCardActors())
        if (c->GetOwner() == PLAYER_HUMAN && IsAbleToAttack(c) && CanPlayerBlockAttacker(PLAYER_CPU, c))
            return true;
    return false;
}

// The page of advice 43 or 44 now due; the budget falls as the first page is shown.
Advice AttackPage(const AdviceSituation& s, OnlineAdvisorState& m, int number)
{
    // Besides a new advice number, a page change since the last spoken page also counts as new.
    // That way each page voices its clips once, and a redraw of the same page voices nothing.
    const bool isNew = IsNewAdvice(m, number) || m.page != m.pageSpoken;
    if (!isNew && m.shown.number == number)
        return *KeepShown(m);
    // This is a reference into the state, so the decrement below persists. Advice 43 and 44 each
    // spend their own budget.
    int& budget = number == 43 ? m.blockingExplanationBudget : m.defencelessOpponentBudget;
    // Page 1 is always the last page. Advice 43 opens at page 3 and advice 44 at page 2, so the
    // page-2 branch below is reached only by 43.
    const int firstPage = number == 43 ? 3 : 2;
    Advice a = Make(number, u"", ADVICE_BOX_HEIGHT);
    a.busy = true;
    if (m.page == firstPage) {
        a.key = number == 43 ? u"ONL_ExplainBlocking1" : u"ONL_DefenselessOpponent1";
        if (isNew) {
            a.voice.push_back(OnlineClip(number == 43 ? u"b110" : u"b120"));
            if (number == 43)
                a.voice.push_back(OnlineClip(u"b111"));
            // The budget falls only when the first page is new, so showing it again costs nothing.
            // BeforeAttack opens at the first page only while this budget is non-zero.
            --budget;
        }
    } else if (m.page == 2) {
        a.key = u"ONL_ExplainBlocking2";
        if (isNew)
            a.voice.push_back(OnlineClip(u"b112"));
    } else {
        a.key = number == 43 ? u"ONL_ExplainBlocking3" : u"ONL_DefenselessOpponent2";
        if (isNew)
            a.voice.push_back(OnlineClip(number == 43 ? u"b113" : u"B121"));
        // The last page keeps the box open without its own OK. explainsAttack turns on once the
        // budget is spent.
        a.ok = false;
        a.explainsAttack = budget == 0;
        const CardActor* const attacker = s.singledOutAttacker;
        // A flying or unblockable attacker replaces the last page's words, once per kind. Slot 1
        // is for fliers and slot 0 for unblockable attackers; an attacker with both counts as a
        // flier.
        if (attacker != nullptr && attacker->IsAttacking()) {
            const bool flier = attacker->GetStats().flying;
            bool& explained = m.attackerExplained[flier ? 1 : 0];
            if (!explained && (flier || attacker->GetStats().isUnblockable)) {
                explained = true;
                a.key = flier ? u"ONL_Attacker_Flying" : u"ONL_Attacker_Unblockable";
                a.args = {ActorName(attacker)};
                a.height = 200;
                a.ok = true;
                // The last page's clips are dropped so that only the attacker's own clips are
                // voiced.
                a.voice.clear();
                if (flier) {
                    a.voice.push_back(OnlineClip(u"b130"));
                    AddCardClip(a, attacker->GetId(), u"a");
                    a.voice.push_back(OnlineClip(u"b131"));
                } else if (attacker->GetId() == CD_CASUNSK) {
                    a.voice.push_back(OnlineClip(u"b140"));
                }
            }
        }
    }
    // Recording the page here makes the next call with the same page count as not new, unless
    // IsNewAdvice says otherwise.
    m.pageSpoken = m.page;
    return a;
}

AdviceChoice BeforeAttack(const AdviceSituation& s, OnlineAdvisorState& m)
{
    // The position is passed by reference and written back to the cursor whether or not a sick
    // creature is found. The next call therefore continues from where this search stopped.
    int position = m.sicknessCursor.Position();
    if (const CardActor* const sick = FindNextSickHumanCreature(position)) {
        m.sicknessCursor.SetPosition(position);
        Advice a = Make(42, u"ONL_ExplainSummoningSickness", 200);
        a.args = {ActorName(sick)};
        a.busy = true;
        if (IsNewAdvice(m, 42)) {
            a.voice.push_back(OnlineClip(u"b100"));
            AddCardClip(a, sick->GetId(), u"b");
            a.voice.push_back(OnlineClip(u"b101"));
            a.voice.push_back(OnlineClip(u"b102"));
        }
        return a;
    }
    m.sicknessCursor.SetPosition(position);
    // An attack advice already under way keeps paging while m.page is 1 or more, without choosing
    // again between 43 and 44.
    if ((m.lastAdvice == 43 || m.lastAdvice == 44) && m.page >= 1)
        return AttackPage(s, m, m.lastAdvice);
    if (CountAbleAttackers(PLAYER_HUMAN) == 0)
        return std::nullopt;
    // 43 is chosen when any attacker could be blocked, 44 when the opponent has no block for any
    // of them.
    const int number = OpponentCouldBlockAnAttacker() ? 43 : 44;
    const int budget = number == 43 ? m.blockingExplanationBudget : m.defencelessOpponentBudget;
    // Worked example: advice 43 with budget 2 opens on page 3, while a spent budget of 0 opens
    // directly on page 1, the last page.
    m.page = budget != 0 ? (number == 43 ? 3 : 2) : 1;
    // Zero differs from every page of 1 or more, so the opening page always counts as new in
    // AttackPage.
    m.pageSpoken = 0;
    return AttackPage(s, m, number);
}

// 47 or 51: the instants the learner may play now that the attack is declared or blocked. Each side's attack keeps
// its own budget and words: 47 and the learner's 51 after its attackers were blocked, the opponent's 51 after the
// learner's blocks.
AdviceChoice CombatInstants(const AdviceSituation& s, OnlineAdvisorState& m, int number, bool noBlocks,
                            bool opponentsAttack)
{
    // The window for instants is the field's: while it waits for the opponent there is none to advise.
    if (!s.fieldOk)
        return std::nullopt;
    // 47 draws on the attack budget. 51 draws on the opponent-attack budget when opponentsAttack
    // is set, and on the block budget otherwise.
    int& budget = number == 47 ? m.attackInstantsBudget
                  : opponentsAttack ? m.opponentAttackInstantsBudget
                                    : m.blockInstantsBudget;
    const bool isNew = IsNewAdvice(m, number);
    // Once the opponent has blocked, the words of the declared attack no longer fit: 47 says what follows.
    const bool blockedSince = number == 47 && s.blocksAgainstLearner != 0 &&
                              (m.shown.key == u"ONL_AttackDeclaredInst1" || m.shown.key == u"ONL_AttackDeclaredInst2");
    // The shown advice is kept unless the opponent has blocked since the declared-attack words of
    // 47 went up; in that case the words are chosen again.
    if (!isNew && m.shown.number == number && !blockedSince)
        return KeepShown(m);
    // Checked after the keep-shown step, so a box that spent the last of the budget stays on
    // screen.
    if (budget == 0)
        return std::nullopt;
    // Only a budget of exactly 3 gets the longer opening words and their voice; any later showing
    // gets the shorter combat-instants words.
    const bool first = budget == 3;
    Advice a = Make(number, u"", 200);
    a.ok = false;
    a.needsFieldOk = true;
    const bool instant = HoldsCastableInstant();
    // The arrow is shown only when no instant in hand can be cast.
    a.arrow = !instant;
    if (s.stackCount != 0) {
        // The field's OK resolves the spell first: only the words that say no more than "OK" fit.
        a.key = instant ? u"ONL_CombatInstants1" : u"ONL_CombatInstants2";
    } else if (number == 47) {
        a.key = instant ? (first ? u"ONL_AttackDeclaredInst1" : u"ONL_CombatInstants1")
                        : (first ? u"ONL_AttackDeclaredInst2" : u"ONL_CombatInstants2");
        if (first && isNew)
            a.voice.push_back(OnlineClip(instant ? u"b150" : u"b160"));
    } else if (opponentsAttack && CountBlockersOfPlayer(PLAYER_HUMAN) == 0) {
        a.key = instant ? (first ? u"ONL_NoBlockInst1" : u"ONL_CombatInstants1")
                        : (first ? u"ONL_NoBlockInst2" : u"ONL_CombatInstants2");
    } else if (opponentsAttack) {
        a.key = instant ? (first ? u"ONL_DeclBlockInst1" : u"ONL_CombatInstants1")
                        : (first ? u"ONL_DeclBlockInst2" : u"ONL_CombatInstants2");
        if (first && isNew)
            a.voice.push_back(OnlineClip(instant ? u"DeclBlockInst1" : u"b250"));
    } else if (noBlocks) {
        a.key = instant ? u"ONL_OPP_NOBLOCK1" : u"ONL_OPP_NOBLOCK2";
    } else {
        a.key = instant ? u"ONL_CombatInstants1" : u"ONL_CombatInstants2";
    }
    // Each new showing lowers the budget by one. Worked example: a budget of 3 drops to 2 after
    // its first showing, so first is false from then on.
    if (isNew)
        --budget;
    return a;
}

// 48: a pump of Praunrik would win a combat of the learner's attacker.
AdviceChoice PumpReminder(OnlineAdvisorState& m)
{
    // Without an affordable Praunrik there is nothing to remind, and the pump cursor is left
    // untouched.
    if (AffordableLearnerCard(CD_PRAUNRIK) == nullptr)
        return std::nullopt;
    const std::vector<CardActor*> cards = GetCardActors();
    // The search resumes at PumpSearchStart, so repeated calls can move on to later attackers.
    int position = PumpSearchStart(m);
    for (; position < static_cast<int>(cards.size()); ++position) {
        const CardActor* const c = cards[static_cast<std::size_t>(position)];
        if (!IsLearnerAttacker(*c))
            continue;
        // An attacker with no blocker is always worth the reminder. A blocked one is judged by the
        // gap below.
        bool worth = c->CountBlockers() == 0 && !c->IsBlocked();
        if (const CardActor* const blocker = c->GetBlocker(0); blocker != nullptr) {
            // Worked example: toughness 3 + shields 0 − (power 2 + damage 0) = 1, so the reminder
            // is given. A gap of 0 or less means the attacker already deals enough; a gap above 3
            // is not offered.
            const int margin = blocker->GetStats().toughness + blocker->GetShields() -
                               (c->GetStats().power + blocker->GetDamage());
            worth = margin >= 1 && margin <= 3;
        }
        if (!worth)
            continue;
        // The cursor is stored at the attacker that was named, and pumpOffered is set, before the
        // advice is returned.
        m.pumpCursor.SetPosition(position);
        m.pumpOffered = true;
        Advice a = Make(48, u"ONL_PraunrikReminder", 200);
        a.args = {ActorName(c)};
        if (IsNewAdvice(m, 48)) {
            a.voice.push_back(OnlineClip(u"b180"));
            AddCardClip(a, c->GetId(), u"a");
            a.voice.push_back(OnlineClip(u"b181"));
        }
        return a;
    }
    // No attacker qualified, so the cursor is stored at the end of the list.
    m.pumpCursor.SetPosition(position);
    return std::nullopt;
}

// 49: a damage instant of the learner (97, then 100) destroys a creature blocking the learner's attacker before
// damage is dealt.
AdviceChoice InstantKillsBlocker(OnlineAdvisorState& m)
{
    // The cards are tried in this order; the first that can finish a blocker wins.
    static constexpr std::array<int, 2> IDS = {CD_SAVOTNEL, CD_VORENTON};
    for (const int id : IDS) {
        const CardActor* const instant = AffordableLearnerCard(id);
        if (instant == nullptr || instant->GetSpellEffect() == nullptr)
            continue;
        const int damage = instant->GetSpellEffect()->damageAmt;
        for (const CardActor* c : GetCardActors()) {
            // Only opponent creatures that are blocking a living learner attacker count.
            const CardActor* const attacker = c->GetBlockedAttacker();
            if (c->GetOwner() != PLAYER_CPU || !c->IsNotLeaving() || attacker == nullptr ||
                !IsLearnerAttacker(*attacker))
                continue;
            // The blocker's remaining toughness after marked and pending damage. Worked example: 4
            // + 0 − 1 − 1 = 2, which a 3-damage instant covers. A value of 0 or less means the
            // blocker is already dying and is skipped.
            const int left = c->GetStats().toughness + c->GetShields() - c->GetDamage() - c->GetPendingDamage();
            if (left <= 0 || left > damage)
                continue;
            Advice a = Make(ADVICE_INSTANT_KILLS_BLOCKER, u"ONL_InstKillBlocker", 200);
            a.args = {ActorName(instant), ActorName(c)};
            if (IsNewAdvice(m, a.number)) {
                a.voice.push_back(OnlineClip(u"b220"));
                AddCardClip(a, id, u"a");
                a.voice.push_back(OnlineClip(u"b221"));
                AddCardClip(a, c->GetId(), u"a");
                a.voice.push_back(OnlineClip(u"b222"));
            }
            return a;
        }
    }
    return std::nullopt;
}

// An attacker of the learner that no blocker of the opponent could destroy.
bool HasAttackerThatWouldSurvive()
{
    const std::vector<CardActor*> cards = GetCardActors();
    for (const CardActor* a : cards) {
        if (a->GetOwner() != PLAYER_HUMAN || !IsAbleToAttack(a))
            continue;
        // The attacker's combat flags are checked against each possible blocker through
        // CanBlockWith.
        const int bits = GetCombatFlags(a);
        // The attacker survives when no able opponent creature could both block it and beat it.
        // With no able opponent creature at all, it survives trivially.
        const bool survives = std::none_of(cards.begin(), cards.end(), [&](const CardActor* b) {
            return b->GetOwner() == PLAYER_CPU && IsAbleToBlock(b) && CanBlockWith(b, bits) && !FirstSurvivesSecond(a, b);
        });
        if (survives)
            return true;
    }
    return false;
}

// ---- The main phase -----------------------------------------------------------------------------------------

int PlayerLifeAndShield(int player)
{
    // Prevention shield is counted with life, so the win check needs damage to cover both.
    const PlayerState& p = *GetPlayerState(player);
    return p.GetLife() + p.m_PreventDamage;
}

AdviceChoice InstantWins(OnlineAdvisorState& m, int allowed)
{
    static constexpr std::array<int, 2> IDS = {CD_SAVOTNEL, CD_VORENTON};
    for (std::size_t i = 0; i < IDS.size(); ++i) {
        const CardActor* const card = AffordableLearnerCard(IDS[i]);
        // Life alone, without the shield, is what the text and the voice report.
        const int life = GetPlayerState(PLAYER_CPU)->GetLife();
        // Worked example: life 3 with shield 1 gives 4, which is more than 3 damage, so that card
        // is skipped.
        if (card == nullptr || PlayerLifeAndShield(PLAYER_CPU) > card->GetSpellEffect()->damageAmt)
            continue;
        // The box is kept only while it still names this same card.
        if (StaysShown(m, 21) && m.shown.args.front() == ActorName(card))
            return KeepShown(m);
        // Each card's offer count is compared with allowed: 1 in the first main phase and 2 in the
        // second. A card offered once before combat can therefore be offered once more after it.
        if (m.instantWinsOffered[i] >= allowed)
            continue;
        ++m.instantWinsOffered[i];
        Advice a = Make(21, u"ONL_InstantWins", 160);
        a.args = {ActorName(card), IntToWString(life)};
        if (IsNewAdvice(m, 21)) {
            // Voice plays only for a life within the matching table; other lives get the text
            // alone.
            if (IDS[i] == CD_SAVOTNEL && life >= 1 && life <= 2)
                a.voice.push_back(OnlineClip(SAVOTNEL_LIFE_CLIPS[life - 1]));
            else if (IDS[i] == CD_VORENTON && life >= 1 && life <= 4)
                a.voice.push_back(OnlineClip(VORENTON_LIFE_CLIPS[life - 1]));
        }
        return a;
    }
    return std::nullopt;
}

AdviceChoice PlayLand(const AdviceSituation& s, OnlineAdvisorState& m, int& budget, int voiceAbove)
{
    // Nothing is advised once a land has been played this turn or when the hand holds no land.
    if (s.landPlayed || !HumanHasLandInHand())
        return std::nullopt;
    // Checked before the budget, so the box that used up the last of the budget stays shown.
    if (StaysShown(m, 7))
        return KeepShown(m);
    if (budget <= 0 || m.landAdvisedThisTurn)
        return std::nullopt;
    // A budget of 1, the last one, takes the second wording.
    Advice a = Make(7, budget > 1 ? u"ONL_PlayLand" : u"ONL_PlayLand2", 160);
    a.busy = true;
    a.ok = false;
    a.besideField = true;
    if (IsNewAdvice(m, 7)) {
        // Voice plays only while the budget is above voiceAbove. Worked example: the first budget
        // with voiceAbove 1 voices at 2 but not at 1; the second budget is voiced only above 3.
        if (budget > voiceAbove)
            a.voice.push_back(OnlineClip(u"b051"));
        // landAdvisedThisTurn stops a second land advice in the same turn even if budget remains.
        --budget;
        m.landAdvisedThisTurn = true;
    }
    return a;
}

AdviceChoice Reminders(OnlineAdvisorState& m)
{
    // No reminders are given while no creature can attack.
    if (m.remindersDone || CountAbleAttackers(PLAYER_HUMAN) == 0)
        return std::nullopt;
    for (const Reminder& r : REMINDERS) {
        const CardActor* const card = AffordableLearnerCard(r.id);
        if (card == nullptr)
            continue;
        // A kills row needs a creature it can kill; any other row needs a target it can remove.
        if (r.kills ? !HasKillableTarget(card, true, true) : !HasRemovableTarget(card, true, true))
            continue;
        Advice a = Make(r.number, r.key, 160);
        if (IsNewAdvice(m, r.number))
            a.voice.push_back(OnlineClip(r.clip));
        return a;
    }
    return std::nullopt;
}

AdviceChoice EndOfMain(const AdviceSituation& s, OnlineAdvisorState& m)
{
    if (m.endMainDone)
        return std::nullopt;
    // With no possible attacker, the end-of-main advice is marked done for good rather than
    // waiting.
    if (CountAbleAttackers(PLAYER_HUMAN) == 0) {
        m.endMainDone = true;
        return std::nullopt;
    }
    // It tells how the field's OK goes on to combat.
    if (!s.fieldOk)
        return std::nullopt;
    const int mask = CastableHandKinds(PLAYER_HUMAN);
    Advice a;
    // A castable creature gives 14. Any other castable kind, or a land still playable, gives 15
    // with the second text. Otherwise it is 15 with the third text.
    if ((mask & CREATURE_BIT) != 0)
        a = Make(14, u"ONL_EndPrecombatMain1", ADVICE_BOX_HEIGHT);
    else if (mask != 0 || (!s.landPlayed && HumanHasLandInHand()))
        a = Make(15, u"ONL_EndPrecombatMain2", ADVICE_BOX_HEIGHT);
    else
        a = Make(15, u"ONL_EndPrecombatMain3", ADVICE_BOX_HEIGHT);
    a.ok = false;
    a.needsFieldOk = true;
    return a;
}

AdviceChoice KillableCreature(OnlineAdvisorState& m, int owner, bool spoken)
{
    static constexpr std::array<int, 2> IDS = {CD_SAVOTNEL, CD_VORENTON};
    // When the last advice was 17, the search restarts after the creature it named, so each call
    // moves on to the next damaged creature.
    if (m.lastAdvice == 17 && m.killableOffered != nullptr)
        m.killableAfter = m.killableOffered;
    m.killableOffered = nullptr;
    for (const int id : IDS) {
        const CardActor* const card = AffordableLearnerCard(id);
        if (card == nullptr)
            continue;
        const CardActor* const creature =
            FindKillableCreature(true, card->GetSpellEffect()->damageAmt, owner, m.killableAfter, true);
        // Only a creature that already carries damage is offered, since the text reports that
        // damage.
        if (creature == nullptr || creature->GetDamage() <= 0)
            continue;
        m.killableOffered = creature;
        Advice a = Make(17, u"ONL_InstantFinishesCreature", 200);
        a.args = {ActorName(card), ActorName(creature), IntToWString(creature->GetDamage())};
        // Voice is added only when spoken is set; AdviseLearnerMain passes false.
        if (spoken && IsNewAdvice(m, 17)) {
            const bool vorenton = id == CD_VORENTON;
            a.voice.push_back(OnlineClip(vorenton ? u"b380" : u"b390"));
            AddNumberClip(a, creature->GetDamage(), u"a");
            a.voice.push_back(OnlineClip(vorenton ? u"b381" : u"b391"));
            AddCardClip(a, creature->GetId(), u"a");
            a.voice.push_back(OnlineClip(vorenton ? u"b382" : u"b392"));
        }
        return a;
    }
    return std::nullopt;
}

} // namespace

// Collects the clip stems of this file's tables only: Savotnel life, Vorenton life, the non-null
// untap clips, then the reminders. Clips named inline in the code are not included.
std::vector<std::u16string_view> TableClipStems()
{
    std::vector<std::u16string_view> stems(SAVOTNEL_LIFE_CLIPS.begin(), SAVOTNEL_LIFE_CLIPS.end());
    stems.insert(stems.end(), VORENTON_LIFE_CLIPS.begin(), VORENTON_LIFE_CLIPS.end());
    for (const char16_t* stem : UNTAP_CLIPS)
        if (stem != nullptr)
            stems.push_back(stem);
    for (const Reminder& r : REMINDERS)
        stems.push_back(r.clip);
    return stems;
}

AdviceChoice AdviseKillableCreature(OnlineAdvisorState& m, int owner, bool spoken)
{
    return KillableCreature(m, owner, spoken);
}

AdviceChoice AdviseOpponentAttackInstants(const AdviceSituation& s, OnlineAdvisorState& m)
{
    // The opponent's attack always uses advice 51 with noBlocks false; the no-blockers case is
    // picked inside CombatInstants by counting the learner's blockers.
    return CombatInstants(s, m, 51, false, true);
}

AdviceChoice AdviseUntap(const AdviceSituation& s, OnlineAdvisorState& m)
{
    if (!s.humanTurn || s.activeStep != STEP_UNTAP)
        return std::nullopt;
    static constexpr std::array<int, 4> NUMBERS = {4, 1, 2, 3};
    static constexpr std::array<const char16_t*, 4> KEYS = {u"ONL_NothingToUntap", u"ONL_UntapLands",
                                                           u"ONL_UntapCreatures", u"ONL_UntapLandsandCreatures"};
    // The low two bits of untapSummary select the kind. NUMBERS maps kind 0 to advice 4, so the
    // shown slot number − 1 is 3 for it and 0 for kind 1.
    const std::size_t kind = static_cast<std::size_t>(s.untapSummary & 3);
    const int number = NUMBERS[kind];
    bool& shown = m.untapShown[static_cast<std::size_t>(number - 1)];
    const bool isNew = IsNewAdvice(m, number);
    // Each kind is shown once. A box already showing it stays, because isNew is false then.
    if (shown && isNew)
        return std::nullopt;
    Advice a = Make(number, KEYS[kind], 160);
    a.busy = true;
    if (isNew) {
        shown = true;
        if (UNTAP_CLIPS[kind] != nullptr)
            a.voice.push_back(OnlineClip(UNTAP_CLIPS[kind]));
    }
    return a;
}

AdviceChoice AdviseLearnerAttack(const AdviceSituation& s, OnlineAdvisorState& m)
{
    if (!s.humanTurn || s.activeStep != STEP_COMBAT)
        return std::nullopt;
    // Before any block and with attackStep below 2, the attack is still being prepared.
    if (s.blocksAgainstLearner == 0 && s.attackStep < 2)
        return BeforeAttack(s, m);
    if (s.blocksAgainstLearner == 0)
        return CombatInstants(s, m, 47, false, false);
    // After blocks, advice follows only where the learner's side stops at declare blockers.
    if (!s.Stop(0, STOP_DECLARE_BLOCKERS))
        return std::nullopt;
    if (AdviceChoice pump = PumpReminder(m))
        return pump;
    if (AdviceChoice kill = InstantKillsBlocker(m))
        return kill;
    // Advice 47 continues while its budget lasts or while it is still the shown advice; otherwise
    // 51 takes over.
    if (m.attackInstantsBudget != 0 || (m.lastAdvice == 47 && m.shown.number == 47))
        return CombatInstants(s, m, 47, false, false);
    // noBlocks means the opponent had able blockers but declared none.
    const bool noBlocks = CountBlockersOfPlayer(PLAYER_CPU) == 0 && CountAbleBlockers(PLAYER_CPU) > 0;
    return CombatInstants(s, m, 51, noBlocks, false);
}

AdviceChoice ExplainCombatDamage(const AdviceSituation& s, OnlineAdvisorState& m)
{
    const int defender = s.humanTurn ? PLAYER_CPU : PLAYER_HUMAN;
    const PlayerState& d = *GetPlayerState(defender);
    // Damage taken this turn net of prevention. Worked example: 5 damage with 2 prevented gives 3.
    const int amount = d.m_DamageThisTurn - d.m_PreventDamage;
    if (amount <= 0)
        return std::nullopt;
    if (StaysShown(m, 102))
        return KeepShown(m);
    // Given once only. The flag is set before the box is built, and the StaysShown check above
    // keeps it on screen afterwards.
    if (m.combatDamageExplained)
        return std::nullopt;
    m.combatDamageExplained = true;
    Advice a = Make(102, defender == PLAYER_CPU ? u"ONL_DamageToOpponent" : u"ONL_DamageToPlayer", 160);
    a.busy = true;
    a.ok = false;
    a.besideField = true;
    // The second argument stays empty except on the first damage to this defender, which adds the
    // first-damage sentence.
    a.args = {IntToWString(amount), u""};
    // Indexed by the defender's player number, so each side has its own first-damage text.
    bool& first = m.firstDamage[static_cast<std::size_t>(defender)];
    if (!first) {
        first = true;
        a.args[1] = KeyString(defender == PLAYER_CPU ? u"ONL_FirstCombatDamage_O" : u"ONL_FirstCombatDamage_P");
        if (const GameDisplay* const display = GetGameDisplay()) {
            // From the portrait's right edge at the number's line: on the portrait the arrow would lie behind it,
            // as the portraits are drawn in front of the table.
            const RasterRect& life = display->m_LifeRects[static_cast<std::size_t>(defender)];
            const RasterRect& portrait =
                display->GetZoneRectByIndex(defender == PLAYER_HUMAN ? HUMAN_PORTRAIT_ZONE : CPU_PORTRAIT_ZONE);
            a.arrow = true;
            a.arrowPlaced = true;
            a.arrowX = portrait.right + 2;
            a.arrowY = life.bottom - 10;
        }
    }
    return a;
}

AdviceChoice AdviseCombatDamage(const AdviceSituation& s, OnlineAdvisorState& m)
{
    if (s.activeStep != STEP_DAMAGE && s.activeStep != STEP_FIRST_STRIKE_DAMAGE)
        return std::nullopt;
    // Shared search cursor, passed by reference to the Find calls so each call continues past the
    // last card found.
    int position = 0;
    if (s.humanTurn) {
        for (const CardActor* c = FindAttackerWithDamage(PLAYER_HUMAN, position); c != nullptr;
             c = FindAttackerWithDamage(PLAYER_HUMAN, position)) {
            // Net damage on the attacker. Worked example: 2 marked + 1 pending − 1 shield = 2.
            // Attackers whose shields absorb everything are passed over.
            const int amount = c->GetDamage() + c->GetPendingDamage() - c->GetShields();
            if (amount <= 0)
                continue;
            Advice a = Make(57, u"ONL_DamageToAttackers", 160);
            a.args = {ActorName(c), IntToWString(amount)};
            a.busy = true;
            return a;
        }
    } else if (const CardActor* const blocker = FindBlockerWithDamage(PLAYER_HUMAN, position)) {
        Advice a = Make(76, u"ONL_DamageToBlockers", 160);
        a.args = {ActorName(blocker)};
        a.busy = true;
        return a;
    }
    // When no creature qualifies, the damage dealt to the defending player is explained instead.
    return ExplainCombatDamage(s, m);
}

AdviceChoice AdviseResolvedCreature(const AdviceSituation& s, OnlineAdvisorState& m)
{
    const CardActor* const card = s.watchedCard;
    // Only a watched card that has settled on the table is advised, and only while no other card
    // is being advised.
    if (card == nullptr || s.advisedCard != nullptr || card->IsHeld() || card->GetTapState() == TAP_OFF_TABLE ||
        !card->IsNotLeaving() || card->IsOnStack())
        return std::nullopt;
    const int id = card->GetId();
    // Name, power and toughness are built once and shared by every resolved advice below.
    const std::vector<std::u16string> args = {ActorName(card), IntToWString(card->GetStats().power),
                                              IntToWString(card->GetStats().toughness)};
    auto resolved = [&](int number, std::u16string_view key, int width, int height) {
        Advice a = Make(number, key, height);
        a.width = width;
        a.args = args;
        // Said beside the main phase's prompt, whose OK goes on.
        if (number == 85) {
            a.ok = false;
            a.besideField = true;
        }
        return a;
    };
    // The ability's own advice follows its resolution, from waiting on the stack to the search at work, and gives
    // way to the creature's resolved advice once it is over: only that one is kept below, and counted once.
    const SpellStack& stack = GetSpellStack();
    const CardActor* const resolving = stack.GetResolvingCard();
    // True only while the stack is resolving an ability whose card has this creature's id.
    const bool abilityResolving = stack.IsResolvingAbility() && resolving != nullptr && resolving->GetId() == id;
    if (id == CD_TORUMMAR && s.promptCode == 0 && abilityResolving) {
        Advice a = resolved(80, u"ONL_Torummar_Cast", ADVICE_BOX_WIDTH, ADVICE_BOX_HEIGHT);
        if (IsNewAdvice(m, 80))
            a.voice.push_back(OnlineClip(u"b710"));
        return a;
    }
    if (id == CD_ROSOTSK && s.promptCode == 0 && abilityResolving) {
        Advice a = resolved(81, u"ONL_Rosotsk_Cast", ADVICE_BOX_WIDTH, ADVICE_BOX_HEIGHT);
        if (IsNewAdvice(m, 81))
            a.voice.push_back(OnlineClip(u"b730"));
        return a;
    }
    if (id == CD_ROSOTSK && s.promptCode == 2) {
        Advice a = resolved(82, u"ONL_Rosotsk_Ability", ADVICE_BOX_WIDTH, ADVICE_BOX_HEIGHT);
        a.moveBox = true;
        if (IsNewAdvice(m, 82))
            a.voice.push_back(OnlineClip(u"b740"));
        return a;
    }
    // Advice 83 to 87 form one group: any of them already shown counts as not new, so the counters
    // rise once per resolution.
    const bool isNew = m.lastAdvice < 83 || m.lastAdvice > 87;
    if (!isNew && m.shown.number >= 83 && m.shown.number <= 87)
        return KeepShown(m);
    // The counter rises only for new advice, so a kept box is never counted twice.
    auto count = [&](std::size_t slot) {
        if (isNew)
            ++m.resolvedCounts[slot];
        return m.resolvedCounts[slot];
    };
    // Worked example: the first resolution counts 1 and gets the card's own text, the second and
    // third get the generic text, and from the fourth on there is none.
    if (id == CD_TORUMMAR) {
        const int n = count(0);
        if (n <= 1)
            return resolved(83, u"ONL_Torummar_Resolved2", 360, 300);
        if (n <= 3)
            return resolved(85, u"ONL_GENERIC_RESOLVED2", ADVICE_BOX_WIDTH, 200);
        return std::nullopt;
    }
    if (id == CD_ROSOTSK) {
        const int n = count(1);
        if (n <= 1)
            return resolved(84, u"ONL_Rosotsk_Resolved2", 360, 260);
        if (n <= 3)
            return resolved(85, u"ONL_GENERIC_RESOLVED1", ADVICE_BOX_WIDTH, 160);
        return std::nullopt;
    }
    static constexpr std::array<int, 6> SPECIAL = {CD_ESKILGAST, CD_TAVEVVIN, CD_NODOTRIC,
                                                   CD_CASINDRE,  CD_BRAISWYN, CD_CASUNSK};
    if (std::find(SPECIAL.begin(), SPECIAL.end(), id) != SPECIAL.end()) {
        const int n = count(2);
        if (n <= 1)
            return resolved(87, u"ONL_SpecialCreature_Resolved2", 360, 300);
        if (n <= 3)
            return resolved(85, u"ONL_GENERIC_RESOLVED2", ADVICE_BOX_WIDTH, 200);
        return std::nullopt;
    }
    if (card->GetStats().hasCannotBlock) {
        if (count(3) <= 1)
            return resolved(86, u"ONL_NonBlocker_Resolved2", 360, 280);
        return resolved(85, u"ONL_GENERIC_RESOLVED2", ADVICE_BOX_WIDTH, 200);
    }
    // Vanilla creatures stop being advised once their budget is spent.
    if (isNew && m.vanillaBudget <= 0)
        return std::nullopt;
    if (isNew)
        --m.vanillaBudget;
    // The budget is compared after the decrement. Worked example: 5 becomes 4 and shows the longer
    // text; once it falls below 3, the generic text follows.
    if (m.vanillaBudget >= 3)
        return resolved(85, IsPluralCardName(id) ? u"ONL_Vanilla_Resolved_Plural" : u"ONL_Vanilla_Resolved2", 360, 260);
    return resolved(85, u"ONL_GENERIC_RESOLVED1", ADVICE_BOX_WIDTH, 160);
}

AdviceChoice AdviseLearnerMain(const AdviceSituation& s, OnlineAdvisorState& m)
{
    if (!s.humanTurn || s.activeStep != STEP_MAIN)
        return std::nullopt;
    // Checked before the advisedCard and stack guards, since it applies its own conditions to the
    // watched card.
    if (AdviceChoice resolved = AdviseResolvedCreature(s, m))
        return resolved;
    if (s.advisedCard != nullptr || s.paying || s.stackCount != 0)
        return std::nullopt;
    if (!s.postCombat) {
        // A played land means the draw step is past, so its advice is marked shown.
        if (s.landPlayed)
            m.drawStepShown = true;
        else if (StaysShown(m, 5))
            return KeepShown(m);
        if (!m.drawStepShown) {
            Advice a = Make(5, m.drawSkipped ? u"ONL_SkippedDrawStep" : u"ONL_FirstDrawStep", 160);
            if (IsNewAdvice(m, 5)) {
                m.drawStepShown = true;
                a.voice.push_back(OnlineClip(m.drawSkipped ? u"b031" : u"b032"));
            }
            return a;
        }
        // The first main phase goes through its checks in order: winning instant, land, reminders,
        // then the end of the phase.
        if (AdviceChoice wins = InstantWins(m, 1))
            return wins;
        if (AdviceChoice land = PlayLand(s, m, m.firstLandBudget, 1))
            return land;
        if (AdviceChoice reminder = Reminders(m))
            return reminder;
        return EndOfMain(s, m);
    }
    if (AdviceChoice wins = InstantWins(m, 2))
        return wins;
    // Attacking is advised afterwards only where an attacker would have lived through any block.
    const bool skipped = !GetPlayerState(PLAYER_HUMAN)->IsAttackDeclared() && HasAttackerThatWouldSurvive();
    if (skipped && StaysShown(m, 16))
        return KeepShown(m);
    // The skipped-combat advice spends its budget and marks itself done only when new.
    if (!m.skippedCombatDone && m.skippedCombatBudget > 0 && skipped) {
        Advice a = Make(16, u"ONL_SkippedCombat", 200);
        if (IsNewAdvice(m, 16)) {
            a.voice.push_back(OnlineClip(u"b400"));
            --m.skippedCombatBudget;
            m.skippedCombatDone = true;
        }
        return a;
    }
    if (AdviceChoice kill = KillableCreature(m, PLAYER_CPU, false))
        return kill;
    if (AdviceChoice land = PlayLand(s, m, m.secondLandBudget, 3))
        return land;
    // Same resume-after rule as the killable search: after advice 19, the next best creature is
    // sought past the one named.
    if (m.lastAdvice == 19 && m.bestCreatureOffered != nullptr)
        m.bestCreatureAfter = m.bestCreatureOffered;
    m.bestCreatureOffered = nullptr;
    if (const CardActor* const best = FindBestCreatureToPlay(PLAYER_HUMAN, m.bestCreatureAfter)) {
        m.bestCreatureOffered = best;
        Advice a = Make(19, u"ONL_PlayBestCreature", 200);
        a.args = {ActorName(best)};
        a.busy = true;
        return a;
    }
    return std::nullopt;
}
