/*
 * Decides, for each card-specific lesson prompt, whether the board at a given game event calls for
 * it, and fills the dialog when it does. Every TestEvent first filters on the event code, then
 * searches the human's cards in hand or on the table for one that meets the prompt's rule. Only
 * then does it rewrite text, buttons, links and voice and call AutoSize; returning true means the
 * dialog should show. The anonymous-namespace helpers hold the shared arithmetic: damage that
 * dooms a card, toughness plus shields, and whether the learner's mana closes the gap to a blocker
 * or to the CPU's life. Several dialogs keep per-variant flags so a variant already shown is
 * skipped while its flag stays set.
 */
#include "lessons/AdvancedCardPrompts.h"

#include "cards/CardActor.h"
#include "cards/CardIds.h"
#include "engine/core/StringTable.h"
#include "engine/core/TextHelpers.h"
#include "gamestate/TurnFlags.h"
#include "lessons/CardDialogQueries.h"
#include "lessons/LessonQueries.h"
#include "rules/BoardQueries.h"
#include "rules/CombatDamage.h"
#include "rules/GameQueries.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"

#include <functional>

using namespace carddialog;

namespace {

// The mana the learner can still produce, refreshed.
ManaCost HumanAvailableMana()
{
    ManaCost mana;
    return GetAvailableMana(mana, PLAYER_HUMAN);
}

// Looks up a string-table key and falls back to an empty string when the key is missing, so the
// ReplaceText and FormatString calls below never receive null from it.
const char16_t* StringOrEmpty(const char16_t* key)
{
    const char16_t* const text = ::GetString(key);
    return text != nullptr ? text : u"";
}

// The human's first card of that id on the table that can act and passes the test.
const CardActor* FindActiveWhere(int id, const std::function<bool(const CardActor&)>& test)
{
    // FindActive takes the previous match as a cursor: nullptr starts the search, and the loop
    // ends when it returns nullptr.
    for (const CardActor* card = FindActive(id, PLAYER_HUMAN, nullptr); card != nullptr;
         card = FindActive(id, PLAYER_HUMAN, card)) {
        if (test(*card))
            return card;
    }
    return nullptr;
}

// Equal counts as doomed, e.g. 3 damage against toughness 3. Shields are not added here, unlike
// ResistanceOf.
bool IsDoomedByDamage(const CardActor& card)
{
    return GetDoomingDamage(&card) >= card.GetStats().toughness;
}

// The total that damage is measured against in the combat checks below, e.g. toughness 2 with 1
// shield gives 3.
int ResistanceOf(const CardActor& card)
{
    return card.GetStats().toughness + card.GetShields();
}

// Some blocker of the attacker that `power` plus its damage does not destroy yet, short by at most `mana`.
bool PumpWinsAgainstABlocker(const CardActor& attacker, int power, int mana)
{
    // Every slot up to CARD_SLOT_COUNT is checked, and empty slots are skipped.
    for (int slot = 0; slot < CARD_SLOT_COUNT; ++slot) {
        const CardActor* const blocker = attacker.GetBlocker(slot);
        if (blocker == nullptr)
            continue;
        // shortBy is how much more damage the blocker needs to reach its resistance. Example:
        // resistance 4, damage 1 and power 2 give 1, which passes when mana is at least 1. Zero or
        // below means power alone already reaches it, and that does not count as a pump win.
        const int shortBy = ResistanceOf(*blocker) - (blocker->GetDamage() + power);
        if (shortBy > 0 && shortBy <= mana)
            return true;
    }
    return false;
}

bool IsBlocked(const CardActor& attacker)
{
    return attacker.CountBlockers() > 0;
}

// The CPU's life is above what the human's attack deals, short by at most `mana`.
bool PumpWinsTheGame(int mana)
{
    const int life = GetPlayerState(PLAYER_CPU)->GetLife();
    const int power = SumAttackingPower(PLAYER_HUMAN);
    // Example: life 5 against attacking power 3 leaves a gap of 2, which passes with 2 or more
    // mana. Life of 3 or less fails, because the attack already reaches it without a pump.
    return life > power && life - power <= mana;
}

} // namespace

// ---- Celisber, Toredber --------------------------------------------------------------------------------------

CanTapCelisberToPlayCardDialog::CanTapCelisberToPlayCardDialog(int limit)
    : CanPlayCardDialog(CD_CELISBER, 0, nullptr, {}, limit)
{
}

// Fires only on the main-phase check events, only while an untapped Celisber is on the table, and
// only for a card that needs the third CanAffordCard argument set to true to be affordable.
bool CanTapCelisberToPlayCardDialog::TestEvent(int event, Actor* /*card*/)
{
    if (event != EV_MAIN1_CHECK && event != EV_MAIN2_CHECK)
        return false;
    if (FindActiveWhere(CD_CELISBER, [](const CardActor& c) { return IsUntapped(&c); }) == nullptr)
        return false;
    for (CardActor* card = FindCardActor(0, PLAYER_HUMAN, nullptr); card != nullptr;
         card = FindCardActor(0, PLAYER_HUMAN, card)) {
        // Skipped: lands, cards affordable with the third argument false, cards still unaffordable
        // with it true, and cards that cannot be played at this moment. The first card left
        // chooses the text.
        if (card->IsLand() || CanAffordCard(card, false, false) || !CanAffordCard(card, false, true) ||
            !CanPlayCardNow(card, false))
            continue;
        // A second Celisber would read "you can afford Celisber": it is named as another.
        const char16_t* const key = card->GetId() == CD_CELISBER ? u"PHYSDLG_CARDSPECIFIC_CELISBERPROMPT_ANOTHER"
                                                                 : u"PHYSDLG_CARDSPECIFIC_CELISBERPROMPT";
        // The card's name is substituted into the chosen text, and AutoSize then refits the box to
        // it.
        ReplaceText(FormatString(StringOrEmpty(key), {card->GetNameField()}));
        AutoSize();
        return true;
    }
    return false;
}

CanPlayToredberDialog::CanPlayToredberDialog(int limit)
    : CanPlayCardDialog(CD_TOREDBER, 0, u"PHYSDLG_CARDSPECIFIC_TOREDBERPROMPT", {}, limit)
{
}

// m_bFired is cleared at each EV_MAIN1_BEGIN and set when the prompt fires. The check itself runs
// only on EV_MAIN1_CHECK, and only while IsPlayableAgain holds.
bool CanPlayToredberDialog::TestEvent(int event, Actor* /*card*/)
{
    if (event == EV_MAIN1_BEGIN)
        m_bFired = false;
    if (event != EV_MAIN1_CHECK || !IsPlayableAgain())
        return false;
    // The pump is the number of green lands the human has. The code adds it as that many points to
    // the attacker's power and to its resistance.
    const int pump = GetPlayerState(PLAYER_HUMAN)->m_LandColours.green;
    const std::vector<CardActor*> cards = GetCardActors();
    for (const CardActor* const attacker : cards) {
        if (attacker->GetOwner() != PLAYER_HUMAN || !IsAbleToAttack(attacker))
            continue;
        // The attacker's combat flags decide, through CanBlockWith, which CPU creatures could
        // block it.
        const int bits = GetCombatFlags(attacker);
        bool anyBlocker = false;
        bool killsOne = false;
        int blockersPower = 0;
        // All possible blockers are summed as if they blocked together, while killsOne asks
        // whether the pumped attacker destroys at least one of them alone. Example: power 2 and
        // pump 1 against an undamaged blocker of toughness 3 gives 3 >= 3.
        for (const CardActor* const blocker : cards) {
            if (blocker->GetOwner() != PLAYER_CPU || !CanBlockWith(blocker, bits))
                continue;
            anyBlocker = true;
            blockersPower += blocker->GetStats().power;
            killsOne = killsOne ||
                       attacker->GetStats().power + pump + blocker->GetDamage() >= blocker->GetStats().toughness;
        }
        // Example: no damage, blockers' power 3, toughness 2, no shields and pump 2 gives 3 < 4,
        // so the attacker survives.
        const bool survives = attacker->GetDamage() + blockersPower < ResistanceOf(*attacker) + pump;
        // An attacker that no CPU creature can block qualifies at once. Otherwise it must both
        // kill one blocker and survive them all. The first qualifying attacker fires the prompt.
        if (!anyBlocker || (killsOne && survives)) {
            m_bFired = true;
            return true;
        }
    }
    return false;
}

// ---- Pump to save ---------------------------------------------------------------------------------------------

CanSavePumpingCardDialog::CanSavePumpingCardDialog(int cardId, const char16_t* key1, const char16_t* key2,
                                                   const char16_t* key3, const char16_t* key4, int limit)
    : CardSpecificDialog(cardId, 0, nullptr, {}, limit), m_Keys{key1, key2, key3, key4}
{
}

// Runs after a spell is cast or combat damage. It looks for a human card of m_CardId whose dooming
// damage reaches its toughness and whose owner can pay for enough activations to save it.
bool CanSavePumpingCardDialog::TestEvent(int event, Actor* /*card*/)
{
    if (event != EV_SPELL_CAST && event != EV_COMBAT_DAMAGE)
        return false;
    for (const CardActor* card = FindActive(m_CardId, PLAYER_HUMAN, nullptr); card != nullptr;
         card = FindActive(m_CardId, PLAYER_HUMAN, card)) {
        const int total = GetDoomingDamage(card);
        const int toughness = card->GetStats().toughness;
        if (total < toughness)
            continue;
        // The count of activations is the excess plus one: damage equal to toughness needs 1, and
        // 5 damage on toughness 3 needs 3.
        const int pumps = total - toughness + 1;
        ManaCost cost;
        // The ability cost is added once per activation, so CanPay is asked about the whole bill
        // at once.
        for (int i = 0; i < pumps; ++i)
            cost.Add(card->GetAbility()->cost);
        if (!CanPay(PLAYER_HUMAN, cost, true))
            continue;
        const bool responding = IsResponding();
        // m_Keys holds, in order, the plain, more-than-once, responding and
        // responding-more-than-once keys. Example: responding with 3 pumps gives index 2 + 1 = 3.
        const std::u16string& key = m_Keys[(responding ? 2 : 0) + (pumps > 1 ? 1 : 0)];
        ClearButtons();
        // The text receives the total damage and the pump count as its two arguments.
        ReplaceText(FormatString(StringOrEmpty(key.c_str()), {IntToWString(total), IntToWString(pumps)}));
        CreateButtons(0);
        // Extra windows from an earlier showing are cleared before the subclass adds its own links
        // and voice.
        ClearExtraWindows();
        AddLinksAndVoice(responding);
        AutoSize();
        return true;
    }
    return false;
}

CanSaveTavengastDialog::CanSaveTavengastDialog(int limit)
    : CanSavePumpingCardDialog(CD_TAVENGAST, u"PHYSDLG_CARDSPECIFIC_TAVENGASTPROMPT",
                               u"PHYSDLG_CARDSPECIFIC_TAVENGASTPROMPT_MoreThanOnce",
                               u"PHYSDLG_CARDSPECIFIC_TAVENGASTPROMPT_Responding",
                               u"PHYSDLG_CARDSPECIFIC_TAVENGASTPROMPT_MoreThanOnce_Responding", limit)
{
}

void CanSaveTavengastDialog::AddLinksAndVoice(bool responding)
{
    // The responding variant gets only link 2 and its own clip; the other variant gets links 5 and
    // 2.
    if (responding) {
        AddLinks({2});
        ReplaceVoice(u"vo_phys\\adv_tavengast_pumptosave_resp.wav");
    } else {
        AddLinks({5, 2});
        ReplaceVoice(u"vo_phys\\adv_tavengast_pumptosave.wav");
    }
}

CanSaveBelunvinDialog::CanSaveBelunvinDialog(int limit)
    : CanSavePumpingCardDialog(CD_BELUNVIN, u"PHYSDLG_CARDSPECIFIC_BELUNVINPROMPT2",
                               u"PHYSDLG_CARDSPECIFIC_BELUNVINPROMPT2_MoreThanOnce",
                               u"PHYSDLG_CARDSPECIFIC_BELUNVINPROMPT2_Responding",
                               u"PHYSDLG_CARDSPECIFIC_BELUNVINPROMPT2_MoreThanOnce_Responding", limit)
{
}

void CanSaveBelunvinDialog::AddLinksAndVoice(bool responding)
{
    // The responding variant gets only link 2 and its own clip; the other variant gets links 5 and
    // 2.
    if (responding) {
        AddLinks({2});
        ReplaceVoice(u"vo_phys\\adv_belunvin_pumptosave_resp.wav");
    } else {
        AddLinks({5, 2});
        ReplaceVoice(u"vo_phys\\adv_belunvin_pumptosave.wav");
    }
}

// ---- A card in hand at its moment ----------------------------------------------------------------------------

CanPlaySelevmarDialog::CanPlaySelevmarDialog(int limit)
    : CardSpecificDialog(CD_SELEVMAR, 0, u"PHYSDLG_CARDSPECIFIC_SELEVMARPROMPT", {}, limit)
{
    // Links and buttons are set once here, because TestEvent only decides and never changes the
    // text.
    AddLinks({1});
    CreateButtons(0);
}

bool CanPlaySelevmarDialog::TestEvent(int event, Actor* /*card*/)
{
    // Fires as the human's main phase ends, when Selevmar in hand can be paid and the CPU has at
    // least one ready creature.
    return event == EV_HUMAN_MAIN_PHASE_ENDS && IsAffordable(FindInHand(m_CardId, 0), false) &&
           CountReadyCreatures(PLAYER_CPU) > 0;
}

CanPlayKelolvinDialog::CanPlayKelolvinDialog(int limit)
    : CardSpecificDialog(CD_KELOLVIN, 0, u"PHYSDLG_CARDSPECIFIC_KELOLVINPROMPT", {}, limit)
{
    AddLinks({5});
    CreateButtons(0);
}

bool CanPlayKelolvinDialog::TestEvent(int event, Actor* /*card*/)
{
    // Fires when the CPU attacks with more creatures than the human can block, e.g. three
    // attackers against two able blockers.
    return event == EV_CPU_ATTACKS && IsAffordable(FindInHand(m_CardId, 0), false) &&
           CountAttackingCreatures(PLAYER_CPU) > CountAbleBlockers(PLAYER_HUMAN);
}

CanPlayPrailgastDialog1::CanPlayPrailgastDialog1(int limit)
    : CardSpecificDialog(CD_PRAILGAST, 0, u"PHYSDLG_CARDSPECIFIC_PRAILGASTPROMPT1", {}, limit)
{
    AddLinks({5});
    CreateButtons(0);
}

bool CanPlayPrailgastDialog1::TestEvent(int event, Actor* /*card*/)
{
    // Looks on the table instead of in hand, for an untapped Prailgast for which IsAffordable with
    // true as its second argument holds.
    return event == EV_CPU_END_OF_TURN && FindActiveWhere(m_CardId, [](const CardActor& c) {
                                              return IsAffordable(&c, true) && IsUntapped(&c);
                                          }) != nullptr;
}

// No text key is given here, because TestEvent writes the text each time it fires.
CanPlayPrailgastDialog2::CanPlayPrailgastDialog2(int limit) : CardSpecificDialog(CD_PRAILGAST, 0, nullptr, {}, limit)
{
    CreateButtons(0);
}

bool CanPlayPrailgastDialog2::TestEvent(int event, Actor* /*card*/)
{
    if (event != EV_SPELL_CAST && event != EV_COMBAT_DAMAGE)
        return false;
    if (FindActiveWhere(m_CardId, [](const CardActor& c) {
            return IsDoomedByDamage(c) && IsAffordable(&c, true) && IsUntapped(&c);
        }) == nullptr)
        return false;
    // The previous variant's extra windows and voices are cleared before the responding or plain
    // text and clip are chosen.
    ClearExtraWindows();
    ClearVoices();
    if (IsResponding()) {
        ReplaceText(StringOrEmpty(u"PHYSDLG_CARDSPECIFIC_PRAILGASTPROMPT2_Responding"));
        SetVoice(u"vo_phys\\adv_prailgast_lastchance_resp.wav", u"");
    } else {
        AddLinks({5});
        ReplaceText(StringOrEmpty(u"PHYSDLG_CARDSPECIFIC_PRAILGASTPROMPT2"));
        SetVoice(u"vo_phys\\adv_prailgast_lastchance.wav", u"");
    }
    AutoSize();
    return true;
}

CanPlayHosurberDialog::CanPlayHosurberDialog(int limit)
    : CardSpecificDialog(CD_HOSURBER, 0, u"PHYSDLG_CARDSPECIFIC_HOSURBERPROMPT", {}, limit)
{
    AddLinks({5});
    CreateButtons(0);
}

bool CanPlayHosurberDialog::TestEvent(int event, Actor* card)
{
    // Fires when a creature is played by a player other than 0, while Hosurber in hand is
    // affordable. An event without a card actor never fires it.
    const CardActor* const played = AsEventCard(card);
    return event == EV_CARD_PLAYED && played != nullptr && played->GetOwner() != 0 &&
           played->GetCardType() == CT_CREATURE && IsAffordable(FindInHand(m_CardId, 0), false);
}

// ---- Belunvin's pump ------------------------------------------------------------------------------------------

CanPumpBelunvinDialog::CanPumpBelunvinDialog() : CardSpecificDialog(CD_BELUNVIN, 0, nullptr, {}, -1)
{
    AddLinks({5, 2});
}

bool CanPumpBelunvinDialog::TestEvent(int event, Actor* /*card*/)
{
    // Runs only after the CPU declares blockers during the human's turn.
    if (event != EV_CPU_BLOCKS_DECLARED || !s_HumanTurn)
        return false;
    // The black mana the learner can still produce bounds the pumps; with none, there is nothing
    // to offer.
    const int black = HumanAvailableMana().black;
    if (black < 1)
        return false;
    for (const CardActor* card = FindActive(m_CardId, PLAYER_HUMAN, nullptr); card != nullptr;
         card = FindActive(m_CardId, PLAYER_HUMAN, card)) {
        if (!card->IsAttacking() || !IsAffordable(card, true))
            continue;
        const char16_t* key = nullptr;
        const char16_t* voice = nullptr;
        // An unblocked attacker may earn the win prompt and a blocked one the fight prompt, each
        // only while its flag is clear. A card that qualifies for neither leaves key null and the
        // loop tries the next Belunvin.
        if (!m_bWinPrompted && !IsBlocked(*card)) {
            if (PumpWinsTheGame(black)) {
                key = u"PHYSDLG_CARDSPECIFIC_BELUNVINPROMPTYESWIN";
                voice = u"vo_phys\\adv_belunvin_pumptowin.wav";
                m_bWinPrompted = true;
            }
        } else if (!m_bFightPrompted && IsBlocked(*card)) {
            // excess is how far the blockers' power plus existing damage exceeds resistance, so
            // pumping excess + 1 keeps the attacker alive. Example: blockers' power 4, no damage
            // and resistance 3 give excess 1, which needs 2 black. A negative excess does not
            // count as survives here.
            const int excess = SumBlockerPower(card) + card->GetDamage() - ResistanceOf(*card);
            const bool survives = excess >= 0 && excess + 1 <= black;
            // The fight prompt also applies when pumping lets the attacker destroy one of its
            // blockers.
            if (survives || PumpWinsAgainstABlocker(*card, card->GetStats().power, black)) {
                key = u"PHYSDLG_CARDSPECIFIC_BELUNVINPROMPT1";
                voice = u"vo_phys\\adv_belunvin_pumpfordamage.wav";
                m_bFightPrompted = true;
            }
        }
        if (key == nullptr)
            continue;
        ClearButtons();
        ReplaceText(StringOrEmpty(key));
        CreateButtons(0);
        ReplaceVoice(voice);
        AutoSize();
        return true;
    }
    return false;
}

// ---- End of the CPU's turn ------------------------------------------------------------------------------------

CanPlayCardAtEndOfCPUTurnDialog::CanPlayCardAtEndOfCPUTurnDialog(int cardId, const char16_t* key, int limit)
    : CardSpecificDialog(cardId, 0, key, {}, limit)
{
    AddLinks({5});
    CreateButtons(0);
}

bool CanPlayCardAtEndOfCPUTurnDialog::TestEvent(int event, Actor* /*card*/)
{
    const CardActor* const card = FindInHand(m_CardId, 0);
    // Fires at the end of the CPU's turn, when the card in hand is affordable and
    // IsInstantUsefulNow reports a use for it.
    return event == EV_CPU_END_OF_TURN && IsAffordable(card, false) && IsInstantUsefulNow(card, false, true);
}

CanPlaySavotnelDialog::CanPlaySavotnelDialog() : CanPlayCardAtEndOfCPUTurnDialog(CD_SAVOTNEL, nullptr, -1)
{
}

bool CanPlaySavotnelDialog::TestEvent(int event, Actor* card)
{
    // The base check comes first. The base was constructed with no text key, so this override
    // supplies the text.
    if (!CanPlayCardAtEndOfCPUTurnDialog::TestEvent(event, card))
        return false;
    const CardActor* const savotnel = FindInHand(m_CardId, 0);
    const char16_t* key = nullptr;
    const char16_t* voice = nullptr;
    // The wounded-creature prompt is tried before the blocker prompt. Each is skipped once its
    // flag is set, and GetSpellAmount for Savotnel is the amount handed to the check.
    if (!m_bWoundedPrompted && HasWoundedKillableCpuCreature(GetSpellAmount(savotnel))) {
        key = u"PHYSDLG_CARDSPECIFIC_SAVOTNELPROMPT2";
        voice = u"vo_phys\\adv_couldplay_savotnel_wounded.wav";
        m_bWoundedPrompted = true;
    } else if (!m_bBlockerPrompted && HasKillableTarget(savotnel, true, true)) {
        key = u"PHYSDLG_CARDSPECIFIC_SAVOTNELPROMPT1";
        voice = u"vo_phys\\adv_couldplay_savotnel.wav";
        m_bBlockerPrompted = true;
    }
    // Neither prompt applies: an empty box would be shown.
    if (key == nullptr)
        return false;
    ClearButtons();
    ReplaceText(StringOrEmpty(key));
    CreateButtons(0);
    ReplaceVoice(voice);
    AutoSize();
    return true;
}

// ---- Nesismar -------------------------------------------------------------------------------------------------

CanActivateNesismarDialog::CanActivateNesismarDialog() : CardSpecificDialog(CD_NESISMAR, 0, nullptr, {}, -1)
{
}

// Shared by the unblocked and fight cases. Reset clears the dialog before the host's name is
// formatted into the text.
void CanActivateNesismarDialog::ShowDamagePrompt(const CardActor& host)
{
    Reset();
    ReplaceText(FormatString(StringOrEmpty(u"PHYSDLG_CARDSPECIFIC_ACTIVATINGNESISMAR"), {host.GetNameField()}));
    CreateButtons(0);
    AddLinks({5});
    ReplaceVoice(u"vo_phys\\adv_nesismar_pumpfordamage.wav");
    AutoSize();
}

bool CanActivateNesismarDialog::TestEvent(int event, Actor* /*card*/)
{
    if (event != EV_CPU_BLOCKS_DECLARED || !s_HumanTurn)
        return false;
    // The red mana the learner can still produce bounds the pumps; with none, nothing is offered.
    const int red = HumanAvailableMana().red;
    if (red < 1)
        return false;
    for (const CardActor* card = FindActive(m_CardId, PLAYER_HUMAN, nullptr); card != nullptr;
         card = FindActive(m_CardId, PLAYER_HUMAN, card)) {
        // Nesismar is judged through its host: the host must be attacking, while affordability is
        // checked on Nesismar itself.
        const CardActor* const host = card->GetHost();
        if (host == nullptr || !host->IsAttacking() || !IsAffordable(card, true))
            continue;
        const bool blocked = IsBlocked(*host);
        // Prompts are tried in order: the win, then plain damage for an unblocked host, then a
        // fight the pump can win. The first that applies and whose flag is clear is shown.
        if (!m_bWinPrompted && !blocked && PumpWinsTheGame(red)) {
            Reset();
            ReplaceText(StringOrEmpty(u"PHYSDLG_CARDSPECIFIC_NESISMARPROMPTYESWIN"));
            CreateButtons(0);
            AddLinks({5, 2, 1});
            ReplaceVoice(u"vo_phys\\adv_nesismar_pumptowin.wav");
            AutoSize();
            m_bWinPrompted = true;
            return true;
        }
        if (!m_bDamagePrompted && !blocked) {
            ShowDamagePrompt(*host);
            m_bDamagePrompted = true;
            return true;
        }
        // The fight test uses the host's power, since it is the host that is blocked.
        if (!m_bFightPrompted && blocked && PumpWinsAgainstABlocker(*host, host->GetStats().power, red)) {
            ShowDamagePrompt(*host);
            m_bFightPrompted = true;
            return true;
        }
    }
    return false;
}

// ---- Draisnel, Ralevth ----------------------------------------------------------------------------------------

CanActivateDraisnelDialog1::CanActivateDraisnelDialog1(int limit)
    : CardSpecificDialog(CD_DRAISNEL, 0, nullptr, {}, limit)
{
}

bool CanActivateDraisnelDialog1::TestEvent(int event, Actor* /*card*/)
{
    // Fires at the end of the CPU's turn while some Draisnel is untapped and affordable.
    if (event != EV_CPU_END_OF_TURN ||
        FindActiveWhere(m_CardId, [](const CardActor& c) { return IsUntapped(&c) && IsAffordable(&c, true); }) ==
            nullptr)
        return false;
    Reset();
    ReplaceText(StringOrEmpty(u"PHYSDLG_CARDSPECIFIC_DRAISNELPROMPT1"));
    AddLinks({5});
    CreateButtons(0);
    AutoSize();
    return true;
}

CanActivateDraisnelDialog2::CanActivateDraisnelDialog2(int limit)
    : CardSpecificDialog(CD_DRAISNEL, 0, nullptr, {}, limit)
{
}

bool CanActivateDraisnelDialog2::TestEvent(int event, Actor* /*card*/)
{
    // Needs a spell-stack entry that FindEntry links to this Draisnel, so it fires only while that
    // entry is on the stack.
    if (event != EV_SPELL_CAST || FindActiveWhere(m_CardId, [](const CardActor& c) {
                                      return IsUntapped(&c) && GetSpellStack().FindEntry(nullptr, &c) != nullptr &&
                                             IsAffordable(&c, true);
                                  }) == nullptr)
        return false;
    Reset();
    ClearVoices();
    // The responding variant shows only link 4; the other adds link 5.
    if (IsResponding()) {
        AddLinks({4});
        ReplaceText(StringOrEmpty(u"PHYSDLG_CARDSPECIFIC_DRAISNELPROMPT2_Responding"));
        SetVoice(u"vo_phys\\adv_draisnel_lastchance_resp.wav", u"");
    } else {
        AddLinks({4, 5});
        ReplaceText(StringOrEmpty(u"PHYSDLG_CARDSPECIFIC_DRAISNELPROMPT2"));
        SetVoice(u"vo_phys\\adv_draisnel_lastchance.wav", u"");
    }
    CreateButtons(0);
    AutoSize();
    return true;
}

CanActivateDraisnelDialog3::CanActivateDraisnelDialog3(int limit)
    : CardSpecificDialog(CD_DRAISNEL, 0, nullptr, {}, limit)
{
}

bool CanActivateDraisnelDialog3::TestEvent(int event, Actor* /*card*/)
{
    // Needs, besides being untapped and affordable, a wounded CPU creature that Draisnel's ability
    // amount can finish.
    if (event != EV_CPU_END_OF_TURN || FindActiveWhere(m_CardId, [](const CardActor& c) {
                                           return IsUntapped(&c) && IsAffordable(&c, true) &&
                                                  HasWoundedKillableCpuCreature(GetAbilityAmount(&c));
                                       }) == nullptr)
        return false;
    Reset();
    ReplaceText(StringOrEmpty(u"PHYSDLG_CARDSPECIFIC_DRAISNELPROMPT3"));
    AddLinks({5});
    CreateButtons(0);
    AutoSize();
    return true;
}

CanActivateRalevthDialog::CanActivateRalevthDialog(int limit) : CardSpecificDialog(CD_RALEVTH, 0, nullptr, {}, limit)
{
}

bool CanActivateRalevthDialog::TestEvent(int event, Actor* /*card*/)
{
    if (event != EV_SPELL_CAST && event != EV_COMBAT_DAMAGE)
        return false;
    // Ralevth counts as doomed by damage, or by a stack entry of Falarsar, Kelolvin or Wenarwyn
    // that FindStackEntryForCard links to it.
    const auto doomed = [](const CardActor& c) {
        return IsDoomedByDamage(c) || FindStackEntryForCard(&c, CD_FALARSAR) != nullptr ||
               FindStackEntryForCard(&c, CD_KELOLVIN) != nullptr || FindStackEntryForCard(&c, CD_WENARWYN) != nullptr;
    };
    if (FindActiveWhere(m_CardId, [&](const CardActor& c) { return IsAffordable(&c, true) && doomed(c); }) == nullptr)
        return false;
    Reset();
    ClearVoices();
    // The responding variant keeps only link 5; the other adds link 4.
    if (IsResponding()) {
        ReplaceText(StringOrEmpty(u"PHYSDLG_CARDSPECIFIC_RALEVTHPROMPT_Responding"));
        AddLinks({5});
        SetVoice(u"vo_phys\\adv_ralevth_lastchance_resp.wav", u"");
    } else {
        ReplaceText(StringOrEmpty(u"PHYSDLG_CARDSPECIFIC_RALEVTHPROMPT"));
        AddLinks({4, 5});
        SetVoice(u"vo_phys\\adv_ralevth_lastchance.wav", u"");
    }
    CreateButtons(0);
    AutoSize();
    return true;
}
