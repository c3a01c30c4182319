/*
 * Shows the lesson's payment box while the learner pays for a spell or an ability, choosing its
 * text and voice clip from the payment state, the cost's shape and whether this is the opening
 * prompt, and posting a dialog event for the card. One shared lesson box is rebuilt for each
 * showing, and it is placed anew only when it is created or its kind changes. A wrong pool is
 * settled before its box shows, and s_AnswersDone marks a box that tells of the state after Done,
 * so that the Follow functions restore the opening prompt once the pool holds mana again.
 * Draisnel's ability has texts of its own for the states up to too much.
 */
#include "lessons/PaymentAdvice.h"

#include "cards/CardActor.h"
#include "cards/CardIds.h"
#include "engine/core/StringTable.h"
#include "engine/scene/GameDisplay.h"
#include "engine/sound/HintRegistry.h"
#include "gamestate/AdviceState.h"
#include "gamestate/TableFlowState.h"
#include "gui/DialogManager.h"
#include "gui/Messagebox.h"
#include "lessons/LessonBox.h"
#include "lessons/PaymentTexts.h"
#include "rules/ManaPool.h"
#include "rules/PlayerState.h"

#include <array>

namespace {

constexpr int BOX_WIDTH = 400;
constexpr int BOX_HEIGHT = 200;
constexpr std::uint32_t BUTTON_TEXT = 0xFFFFFF;
constexpr std::uint32_t BUTTON_HIGHLIGHT = 0xF8F8E0;
constexpr int BUTTON_FONT = 8;
// A column at the lower right corner, the done button on top.
constexpr int BUTTON_ARRANGEMENT = 3;
constexpr int BUTTON_SPACING = 5;
constexpr int BUTTON_COUNT = 2;
constexpr int EVENT_SPELL_PAYMENT = 6;
constexpr int EVENT_ABILITY_ACTIVATION = 8;

// The shown payment box answers the done button: it tells of the pool as the button found it (nothing tapped, or
// the wrong mana, since untapped), which the next land tapped makes untrue.
bool s_AnswersDone = false;

// The text of a payment box: a formatted record, or a plain text.
struct PaymentText {
    // When record is set the box shows it as a text block with buttons, and plain is not read.
    FormattedText* record = nullptr;
    const char16_t* plain = nullptr;
};

struct CostShape {
    int generic = 0;
    int colored = 0;
    int colorIndex = -1;
};

CostShape SpellCost(const CardActor& card)
{
    // A card without mana counters counts as having no generic cost.
    const ManaCost* const cost = card.GetManaCounters();
    return {cost != nullptr ? cost->generic : 0, card.GetColoredAmount(false), card.GetColorIndex()};
}

// The colour index is the casting cost's, also for an ability.
CostShape AbilityCost(const CardActor& card)
{
    // Without an ability the generic part is 0, while the coloured amount is still asked of the
    // card.
    const CardAbility* const ability = card.GetAbility();
    return {ability != nullptr ? ability->cost.generic : 0, card.GetColoredAmount(true), card.GetColorIndex()};
}

// Unlike KeyText, a missing key gives empty text, which then goes to BuildPaymentText as the
// template.
std::u16string_view TextOf(std::u16string_view key)
{
    const char16_t* const text = GetString(key);
    return text != nullptr ? std::u16string_view(text) : std::u16string_view();
}

PaymentText BuildText(const CostShape& cost, std::u16string_view templateText)
{
    PaymentText text;
    BuildPaymentText(cost.generic, cost.colorIndex, cost.colored, templateText, &text.record);
    return text;
}

// Generic 2 and coloured 1 make PHYS_PayforSpell_NC; generic 0 and coloured 2 make
// PHYS_PayforSpell_CC.
PaymentText KeyedText(const CostShape& cost, std::u16string_view family)
{
    std::u16string key(family);
    key += u'_';
    key += PaymentKeySuffix(cost.generic, cost.colored);
    return BuildText(cost, TextOf(key));
}

void ShowPaymentBox(int kind, const PaymentText& text)
{
    Messagebox* box = GetLessonBox();
    // isNew is true when the box is created or its kind changes, and only then is the box placed,
    // so a repeat of the same kind keeps its position.
    bool isNew = box == nullptr;
    if (box == nullptr) {
        box = new Messagebox(DIALOG_KIND_MESSAGEBOX);
        SetLessonBox(box);
    } else {
        isNew = box->GetKindNumber() != kind;
    }
    box->Reset();
    box->SetKind(kind);
    box->SetScaledSize(BOX_WIDTH, BOX_HEIGHT);
    // The box may still hold the other kind of text from its last showing.
    if (text.record != nullptr) {
        box->SetText(nullptr, false, false);
        box->SetTextBlock(text.record, true, true, BUTTON_COUNT, BUTTON_ARRANGEMENT);
    } else {
        box->SetTextBlock(nullptr, false, false, 0, 0);
        box->SetText(text.plain, false, false);
    }
    // Done first, then Cancel; a missing label becomes empty rather than leaving a button out.
    for (const char16_t* const key : {u"PHYSDLG_BUTTON_DoneTappingLands", u"STR_Cancel"}) {
        const char16_t* const label = GetString(key);
        box->AddButton(label != nullptr ? label : u"", BUTTON_TEXT, BUTTON_HIGHLIGHT, BUTTON_HIGHLIGHT, BUTTON_FONT,
                       -1, -1);
    }
    box->Layout(BUTTON_ARRANGEMENT, BUTTON_SPACING);
    box->MakeButtonsSameWidth();
    box->AutoSize();
    GameDisplay* const display = GetGameDisplay();
    // Without a display the box is still built and kept as the lesson box, but neither placed nor
    // registered.
    if (display == nullptr)
        return;
    if (isNew)
        display->PlaceAdviceWindow(box);
    if (!display->IsWindowRegistered(box))
        display->RegisterWindow(box);
}

void PlayPaymentVoice(const char16_t* clip)
{
    if (HintRegistry* const hints = GetHintRegistry())
        hints->PlayVoiceLimited(clip, -1, true);
}

bool ShowSpellBox(const PaymentText& text, const char16_t* clip)
{
    ShowPaymentBox(PAYMENT_BOX_SPELL, text);
    PlayPaymentVoice(clip);
    // The card the driver is casting, whichever card was handed in.
    PostDialogEvent(EVENT_SPELL_PAYMENT, GetTableFlow().castingCard);
    // Always true, so ShowSpellPaymentBox reports true once it reaches a box.
    return true;
}

bool ShowAbilityBox(CardActor* card, const PaymentText& text, const char16_t* clip)
{
    ShowPaymentBox(PAYMENT_BOX_ABILITY, text);
    PlayPaymentVoice(clip);
    PostDialogEvent(EVENT_ABILITY_ACTIVATION, card);
    return true;
}

// Too little and too much settle the tapped sources before their text; the opening prompt does
// not, and any other state shows nothing and returns false.
bool ShowDraisnelBox(CardActor* card, int paymentState)
{
    switch (paymentState) {
    case PAY_NOTHING_YET:
        return ShowAbilityBox(card, {GetFormattedText(u"FMT_PHYSDLG_PayforAbility_Draisnel"), nullptr},
                              u"vo_phys\\adv_PayforAbility_draisnel_tap3.wav");
    case PAY_TOO_LITTLE:
        SettleTappedSources();
        return ShowAbilityBox(card, {nullptr, GetString(u"PHYSDLG_PayforAbility_NotEnough_Draisnel")},
                              u"vo_phys\\adv_PayforAbility_draisnel_TooLittle.wav");
    case PAY_TOO_MUCH:
        SettleTappedSources();
        return ShowAbilityBox(card, {nullptr, GetString(u"PHYSDLG_PayforAbility_TooMany_Draisnel")},
                              u"vo_phys\\adv_PayforAbility_draisnel_TooMuch.wav");
    default:
        return false;
    }
}

bool IsDraisnelState(int paymentState)
{
    return paymentState >= PAY_NOTHING_YET && paymentState <= PAY_TOO_MUCH;
}

PaymentText SpellPrompt(const CardActor& card)
{
    return KeyedText(SpellCost(card), u"PHYS_PayforSpell");
}

PaymentText AbilityPrompt(const CardActor& card)
{
    if (card.GetId() == CD_DRAISNEL)
        return {GetFormattedText(u"FMT_PHYSDLG_PayforAbility_Draisnel"), nullptr};
    const CostShape cost = AbilityCost(card);
    const std::u16string prompt = AbilityPromptTemplate(TextOf(u"PHYS_PayforAbility"), cost.generic, cost.colored);
    return BuildText(cost, prompt);
}

// Once mana is in the pool again the box that answered the done button goes back to the opening prompt, in its
// place and without a new clip: what it said is no longer so.
void FollowPool(int kind, const PaymentText& prompt)
{
    // Acts once: the flag is cleared before the prompt is shown again, and the playing clip is
    // stopped instead of a new one being played.
    if (!s_AnswersDone || GetShownLessonBox(kind) == nullptr || GetPlayerState(PLAYER_HUMAN)->m_ManaPool.Total() == 0)
        return;
    s_AnswersDone = false;
    ShowPaymentBox(kind, prompt);
    if (HintRegistry* const hints = GetHintRegistry())
        hints->StopVoices();
}

} // namespace

// Coloured 0 or less gives N whatever the generic part; otherwise generic 0 gives C or CC, 1 gives
// 1C or 1CC, and 2 or more NC or NCC, the doubled C standing for two or more coloured.
const char16_t* PaymentKeySuffix(int generic, int colored)
{
    if (colored <= 0)
        return u"N";
    const bool many = colored >= 2;
    if (generic <= 0)
        return many ? u"CC" : u"C";
    if (generic == 1)
        return many ? u"1CC" : u"1C";
    return many ? u"NCC" : u"NC";
}

std::u16string AbilityPromptTemplate(std::u16string_view text, int generic, int colored)
{
    // Generic 2 and coloured 1 give %1%0, coloured 0 gives %1, and generic 0 with some coloured
    // gives %0.
    const std::u16string_view sequence = colored == 0 ? u"%1" : (generic == 0 ? u"%0" : u"%1%0");
    std::u16string result(text);
    // The placeholders are tried in this order and only the first one found, at its first place,
    // is replaced; a text with none comes back unchanged.
    for (const std::u16string_view placeholder : {u"%ls", u"%s", u"%S"}) {
        const std::size_t at = result.find(placeholder);
        if (at != std::u16string::npos) {
            result.replace(at, placeholder.size(), sequence);
            break;
        }
    }
    return result;
}

bool ShowSpellPaymentBox(CardActor* card, int paymentState, int firstPrompt)
{
    // A null card or an unknown state returns false with the box and s_AnswersDone left as they
    // were.
    if (card == nullptr || paymentState < PAY_NOTHING_YET || paymentState > PAY_WRONG_COLOURS)
        return false;
    const CostShape cost = SpellCost(*card);
    // Only the opening prompt with nothing yet paid leaves the flag down.
    s_AnswersDone = paymentState != PAY_NOTHING_YET || firstPrompt == 0;
    if (paymentState == PAY_NOTHING_YET) {
        if (firstPrompt != 0)
            return ShowSpellBox(SpellPrompt(*card), u"vo_phys\\PayForSpell.wav");
        // Nothing paid without the opening prompt is the Done button met with nothing tapped, so
        // there are no sources to settle.
        return ShowSpellBox(KeyedText(cost, u"PHYS_TappedNoLands"), u"vo_phys\\PayForSpell_misclickdone.wav");
    }
    // The learner starts again from untapped lands and an empty pool.
    SettleTappedSources();
    // Indexed from PAY_TOO_LITTLE, so the three clips go with too little, too much and wrong
    // colours in that order.
    static constexpr std::array<const char16_t*, 3> WRONG_POOL_VOICES = {
        u"vo_phys\\PayForSpell_TooFew.wav", u"vo_phys\\PayForSpell_TooMany.wav", u"vo_phys\\PayForSpell_WrongLand.wav"};
    return ShowSpellBox(KeyedText(cost, u"PHYS_TappedWrongLand"),
                        WRONG_POOL_VOICES[static_cast<std::size_t>(paymentState - PAY_TOO_LITTLE)]);
}

bool ShowAbilityPaymentBox(CardActor* card, int paymentState, int firstPrompt)
{
    if (card == nullptr || paymentState < PAY_NOTHING_YET || paymentState > PAY_WRONG_COLOURS)
        return false;
    // Draisnel's own texts cover states 1-3, the first of them its prompt also after Done; wrong colours are told
    // as for any other card.
    const bool draisnel = card->GetId() == CD_DRAISNEL && IsDraisnelState(paymentState);
    // Draisnel's box after Done with nothing paid is its opening prompt again, so that case leaves
    // the flag down.
    s_AnswersDone = paymentState != PAY_NOTHING_YET || (firstPrompt == 0 && !draisnel);
    if (draisnel)
        return ShowDraisnelBox(card, paymentState);
    const CostShape cost = AbilityCost(*card);
    if (paymentState == PAY_NOTHING_YET && firstPrompt != 0)
        return ShowAbilityBox(card, AbilityPrompt(*card), u"vo_phys\\adv_PayforAbility.wav");
    // Unlike the spell path, this settles the sources also when Done was clicked with nothing paid
    // yet.
    SettleTappedSources();
    if (firstPrompt == 0)
        return ShowAbilityBox(card, KeyedText(cost, u"PHYS_PayforAbility_WrongLand"),
                              u"vo_phys\\adv_PayforAbility_wronglands.wav");
    // The pool was already wrong when the payment started.
    return ShowAbilityBox(card, {nullptr, GetString(u"PHYS_PayforAbility_WrongLand")},
                          u"vo_phys\\adv_PayforAbility_wronglands_firsttime.wav");
}

void FollowSpellPaymentPool(const CardActor* card)
{
    if (card != nullptr)
        FollowPool(PAYMENT_BOX_SPELL, SpellPrompt(*card));
}

void FollowAbilityPaymentPool(const CardActor* card)
{
    if (card != nullptr)
        FollowPool(PAYMENT_BOX_ABILITY, AbilityPrompt(*card));
}
