#include "tests/app/ScriptedLearner.h"

#include "tests/app/AppFixture.h"

#include "cards/CardActor.h"
#include "cards/CardEnums.h"
#include "cards/CardListDialog.h"
#include "cards/CardWindow.h"
#include "cards/LibraryDialog.h"
#include "cards/TableInput.h"
#include "cards/CardWindows.h"
#include "cards/LifeToken.h"
#include "engine/core/StringTable.h"
#include "engine/scene/Actor.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/AdviceState.h"
#include "gamestate/CardMoveState.h"
#include "gamestate/LessonState.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TableFlowState.h"
#include "gamestate/TurnFlags.h"
#include "gui/CardSpecificDialog.h"
#include "gui/DialogManager.h"
#include "gui/GUI_Manager.h"
#include "gui/Messagebox.h"
#include "gui/TextButton.h"
#include "gui/WordBalloon.h"
#include "lessons/CpuPhysicalTurn.h"
#include "rules/BoardQueries.h"
#include "rules/CombatDamage.h"
#include "rules/ManaPool.h"
#include "rules/PendingCards.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"
#include "rules/TableSelection.h"
#include "rules/TargetPrompt.h"

#include <algorithm>

namespace test {

namespace {

// The share of turns in which the hesitating learner drops a card astray.
constexpr int HESITANT_STRAY_PERCENT = 30;

// The hasty learner's press follows the pointer onto a hand card by about 140 ms: the card has risen from under it.
constexpr int HASTY_PRESS_FRAMES = 8;
// The lesson box kinds the learner answers in its own way.
constexpr int KIND_MAIN1 = 4;
constexpr int KIND_MAIN2 = 6;
constexpr int KIND_PAYMENT = 8;
constexpr int KIND_ABILITY_PAYMENT = 9;
constexpr int KIND_TOO_MANY_CARDS = 17;
constexpr int KIND_BLOCKS_ASSIGN = 24;
constexpr int KIND_DAMAGE_PENDING = 30;
constexpr int KIND_DAMAGE_RESULT = 31;
constexpr int KIND_CREATURE_ADVICE = 21;
constexpr int KIND_FIRST_TURN = 44;
constexpr int KIND_LAND_ADVICE = 45;
constexpr int KIND_ATTACK_DECLARE = 49;
constexpr int KIND_MUST_ATTACK = 54;
// The quit warning's button that stays at the table.
constexpr int QUIT_WARNING_STAY = 1;
constexpr int HUMAN_UNTAP = 1;
constexpr int HUMAN_MAIN = 5;
constexpr int HUMAN_ATTACK = 7;
// The opponent's panel: a click there aims a spell at the opponent.
constexpr int ZONE_CPU_PANEL = 2;

bool IsShown(const GUI_Window* window)
{
    const GameDisplay* const display = GetGameDisplay();
    return window != nullptr && display != nullptr && display->IsWindowRegistered(window) && !window->IsHidden();
}

bool Centre(const GUI_Window* window, int& x, int& y)
{
    if (window == nullptr)
        return false;
    x = (window->GetLeft() + window->GetRight()) / 2;
    y = (window->GetTop() + window->GetBottom()) / 2;
    return true;
}

void RectCentre(const RasterRect& rect, int& x, int& y)
{
    x = (rect.left + rect.right) / 2;
    y = (rect.top + rect.bottom) / 2;
}

const Messagebox* ShownBox()
{
    return IsLessonBoxShowing() ? GetLessonBox() : nullptr;
}

int ShownKind()
{
    const Messagebox* const box = ShownBox();
    return box != nullptr ? box->GetKindNumber() : -1;
}

int HumanStep()
{
    const Actor* const human = GetHumanPlayerActor();
    return human != nullptr ? human->GetState() : -1;
}

bool IsOnTable(const CardActor* card)
{
    return card->IsNotLeaving() && !card->IsHeld() && !card->IsInLibrary() && !card->IsOnStack();
}

std::vector<CardActor*> Cards(int owner)
{
    std::vector<CardActor*> cards;
    for (CardActor* const card : GetCardActors())
        if (card->GetOwner() == owner)
            cards.push_back(card);
    return cards;
}

// The lowest point of the card's middle that its own window takes: the part of a hand card that the hand leaves
// empty when it rises.
bool LowEdgePoint(const CardActor* card, int& x, int& y)
{
    const GameDisplay* const display = GetGameDisplay();
    GUI_Manager* const gui = GetGUIManager();
    if (display == nullptr || gui == nullptr)
        return false;
    int width = 0;
    int height = 0;
    display->GetCardDrawSize(card, width, height, false);
    const int px = static_cast<int>(card->m_Position.x) + width / 2;
    const int top = static_cast<int>(card->m_Position.y);
    for (int py = std::min(top + height, display->m_Height) - 2; py > top; --py) {
        if (px >= 0 && px < display->m_Width && GetCardWindowActor(gui->GetWindowAt(px, py)) == card) {
            x = px;
            y = py;
            return true;
        }
    }
    return false;
}

// A point of the card that no other window covers, the centre first; false when none shows.
bool CentreFirstPoint(const CardActor* card, int& x, int& y)
{
    const GameDisplay* const display = GetGameDisplay();
    GUI_Manager* const gui = GetGUIManager();
    if (display == nullptr || gui == nullptr)
        return false;
    int width = 0;
    int height = 0;
    display->GetCardDrawSize(card, width, height, false);
    const int left = static_cast<int>(card->m_Position.x);
    const int top = static_cast<int>(card->m_Position.y);
    const auto shows = [&](int px, int py) {
        return px >= 0 && py >= 0 && px < display->m_Width && py < display->m_Height &&
               GetCardWindowActor(gui->GetWindowAt(px, py)) == card;
    };
    if (shows(left + width / 2, top + height / 2)) {
        x = left + width / 2;
        y = top + height / 2;
        return true;
    }
    for (int py = top + 4; py < top + height - 2; py += 6) {
        for (int px = left + 4; px < left + width - 2; px += 6) {
            if (shows(px, py)) {
                x = px;
                y = py;
                return true;
            }
        }
    }
    return false;
}

bool HasAssignedBlocker()
{
    for (const CardActor* const card : Cards(PLAYER_HUMAN))
        if (card->GetBlockedAttacker() != nullptr)
            return true;
    return false;
}

bool IsAura(const CardActor* card)
{
    const EffectSpec* const effect = card->GetSpellEffect();
    return card->GetCardType() == CT_ENCHANT && effect != nullptr && effect->needsTarget &&
           (card->GetSpellTarget()->type & TT_CREATURE) != 0;
}

// The card whose target the open prompt asks for: a spell being cast or paid, or an ability.
const CardActor* TargetSource()
{
    const TableSelection& selection = GetTableSelection();
    if (selection.pendingAbility != nullptr)
        return selection.pendingAbility;
    if (selection.pendingSpell != nullptr)
        return selection.pendingSpell;
    return GetTableFlow().castingCard;
}

bool IsUntappedCreature(const CardActor* card)
{
    return IsOnTable(card) && card->GetCardType() == CT_CREATURE && card->CanAct() &&
           card->GetTapState() != TAP_TAPPED;
}

// An attacker no untapped creature of the CPU could kill by blocking it.
bool IsSafeAttacker(const CardActor* attacker)
{
    for (const CardActor* const blocker : Cards(PLAYER_CPU))
        if (IsUntappedCreature(blocker) && CanBlockWith(blocker, GetCombatFlags(attacker)) &&
            blocker->GetStats().power >= attacker->GetStats().toughness)
            return false;
    return true;
}

bool WantsToAttackWith(const CardActor* card)
{
    if (card->GetOwner() != PLAYER_HUMAN || !IsOnTable(card) || card->GetCardType() != CT_CREATURE ||
        card->IsAttacking() || !IsAbleToAttack(card))
        return false;
    CardActor* mustAttack = nullptr;
    return IsSafeAttacker(card) || (CountMustAttackCreatures(PLAYER_HUMAN, &mustAttack) != 0 && mustAttack == card);
}

bool WantsToAttack()
{
    for (const CardActor* const card : Cards(PLAYER_HUMAN))
        if (WantsToAttackWith(card))
            return true;
    return false;
}

// Which button a person would press: attack when a creature would, block when blocking is done, otherwise the
// first enabled button. A learner who does not fight never attacks.
int SensibleButton(const Messagebox& box, bool fights)
{
    const int count = box.GetButtonCount();
    const int kind = box.GetKindNumber();
    int choice = 0;
    if (kind == KIND_MAIN1 && count > 1)
        choice = fights && WantsToAttack() ? 0 : 1;
    else if (kind == KIND_BLOCKS_ASSIGN && count > 1)
        choice = HasAssignedBlocker() ? 0 : 1;
    else if (kind == KIND_ATTACK_DECLARE && count > 1)
        choice = CountAttackingCreatures(PLAYER_HUMAN) > 0 ? 0 : 1;
    if (choice < count && box.IsButtonDisabled(choice))
        choice = choice == 0 ? 1 : 0;
    if (choice < count && box.IsButtonDisabled(choice))
        return -1;
    return choice < count ? choice : -1;
}

// The enabled button whose label is the text of the first key that has one; -1 when none.
int LabelledButton(const Messagebox& box, std::initializer_list<const char16_t*> keys)
{
    for (const char16_t* const key : keys) {
        const char16_t* const label = GetString(key);
        if (label == nullptr)
            continue;
        for (int i = 0; i < box.GetButtonCount(); ++i)
            if (!box.IsButtonDisabled(i) && box.GetButton(i)->GetText() == label)
                return i;
    }
    return -1;
}

bool IsRespondButton(const Messagebox& box, int index)
{
    const char16_t* const label = GetString(u"PHYSDLG_BUTTON_Respond");
    return label != nullptr && index >= 0 && index < box.GetButtonCount() && box.GetButton(index)->GetText() == label;
}

int FirstEnabledButton(const Messagebox& box, bool fromLast)
{
    const int count = box.GetButtonCount();
    for (int n = 0; n < count; ++n) {
        const int i = fromLast ? count - 1 - n : n;
        if (!box.IsButtonDisabled(i))
            return i;
    }
    return -1;
}

// The mana still owed: the cost less the pool, counter by counter, colours first; a spare colour in the pool pays
// for generic.
ManaCost Owed(const ManaCost& cost, const ManaCost& pool)
{
    ManaCost owed = cost;
    int spare = 0;
    for (int i = 1; i < 6; ++i) {
        const int paid = std::min(owed.At(i), pool.At(i));
        owed.At(i) -= paid;
        spare += pool.At(i) - paid;
    }
    owed.generic = std::max(0, owed.generic - pool.generic - spare);
    return owed;
}

// The mana the untapped lands would give, to tell whether a card could be paid for.
ManaCost UntappedLandMana()
{
    ManaCost mana;
    for (const CardActor* const card : Cards(PLAYER_HUMAN))
        if (IsOnTable(card) && card->IsLand() && card->GetTapState() != TAP_TAPPED)
            mana.Add(GetManaProduction(*card));
    return mana;
}

bool CanPay(const ManaCost& cost, const ManaCost& supply)
{
    int spare = 0;
    for (int i = 1; i < 6; ++i) {
        if (supply.At(i) < cost.At(i))
            return false;
        spare += supply.At(i) - cost.At(i);
    }
    return supply.generic + spare >= cost.generic;
}

// A counterspell: its target is a spell on the stack.
bool AnswersSpell(const CardActor& card)
{
    return card.GetSpellTarget()->state == ON_STACK;
}

} // namespace

bool ScriptedLearner::Fights() const
{
    return m_Policy != LearnerPolicy::NeverFights && m_Policy != LearnerPolicy::EndsTurnEarly;
}

// The button the policy presses in the lesson box, or in a balloon, a card dialog or the stack's window, where the
// sensible learner presses the first button.
int ScriptedLearner::ChooseButton(const Messagebox& box, bool lessonBox, bool choice) const
{
    // A card dialog that offers a choice (Dovanric's reminder before an attack: cast it first, or attack) is
    // answered with its last button: the learner goes on with what it chose, as it casts no spell but a creature.
    const auto sensible = [&box, lessonBox, choice](bool fights) {
        return lessonBox ? SensibleButton(box, fights) : FirstEnabledButton(box, choice);
    };
    switch (m_Policy) {
    case LearnerPolicy::NeverCasts:
        return FirstEnabledButton(box, false);
    case LearnerPolicy::LastButton: {
        const int last = FirstEnabledButton(box, true);
        return last >= 0 && IsRespondButton(box, last) && m_Responded.count(box.GetKindNumber()) != 0
                   ? sensible(true)
                   : last;
    }
    case LearnerPolicy::EndsTurnEarly: {
        const int pass = LabelledButton(box, {u"PHYSDLG_BUTTON_EndTurn", u"PHYSDLG_BUTTON_NoAttackers",
                                              u"PHYSDLG_BUTTON_DoneAttacking", u"PHYSDLG_BUTTON_DoneBlocking"});
        return pass >= 0 ? pass : sensible(false);
    }
    case LearnerPolicy::CancelsPrompts: {
        const int cancel = LabelledButton(box, {u"STR_Cancel"});
        return cancel >= 0 ? cancel : sensible(true);
    }
    // The learners who play in the opponent's turn press Respond to get the chance.
    case LearnerPolicy::Responds:
    case LearnerPolicy::CastsInstants:
    case LearnerPolicy::UsesAbilities: {
        const int respond = LabelledButton(box, {u"PHYSDLG_BUTTON_Respond"});
        return respond >= 0 && m_Responded.count(box.GetKindNumber()) == 0 ? respond : sensible(true);
    }
    default:
        return sensible(Fights());
    }
}

bool ScriptedLearner::ClickCard(const CardActor* card)
{
    int x = 0;
    int y = 0;
    if (!CentreFirstPoint(card, x, y))
        return false;
    Click(x, y);
    return true;
}

bool ScriptedLearner::DragCard(const CardActor* card, int toX, int toY)
{
    int x = 0;
    int y = 0;
    if (m_Policy == LearnerPolicy::PressesAtOnce && card->IsHeld() && !card->IsInLibrary() &&
        LowEdgePoint(card, x, y)) {
        m_Mouse.Drag(x, y, toX, toY, HASTY_PRESS_FRAMES);
        m_HastyCard = card;
        m_HastyTaken = false;
        ++m_HastyPresses;
        return true;
    }
    if (!CentreFirstPoint(card, x, y))
        return false;
    Drag(x, y, toX, toY);
    return true;
}

bool ScriptedLearner::PressButton(int index)
{
    const Messagebox* const box = ShownBox();
    int x = 0;
    int y = 0;
    if (box == nullptr || index < 0 || index >= box->GetButtonCount() || box->IsButtonDisabled(index) ||
        !Centre(box->GetButton(index), x, y))
        return false;
    m_PressedKind = box->GetKindNumber();
    m_Pressed = true;
    m_PressedRespond = IsRespondButton(*box, index);
    m_RespondKind = box->GetKindNumber();
    Click(x, y);
    return true;
}

// A button of a window other than the lesson box, counted under the kind given.
bool ScriptedLearner::PressWindowButton(const Messagebox* window, int kind)
{
    const int index = window != nullptr ? ChooseButton(*window, false, kind == -2) : -1;
    int x = 0;
    int y = 0;
    if (index < 0 || !Centre(window->GetButton(index), x, y))
        return false;
    m_PressedKind = kind;
    m_Pressed = true;
    m_PressedRespond = IsRespondButton(*window, index);
    m_RespondKind = window->GetKindNumber();
    Click(x, y);
    return true;
}

// A card list the learner opened (a click on a graveyard or a library) is closed again, as a person closes it to
// see the table under it.
bool ScriptedLearner::CloseCardList()
{
    for (const GUI_Window* const window : GetGUIManager()->GetWindows()) {
        const CardListDialog* const list = dynamic_cast<const CardListDialog*>(window);
        if (list == nullptr || !IsShown(list) || list->GetButtonCount() == 0)
            continue;
        int x = 0;
        int y = 0;
        if (!Centre(list->GetButton(list->GetButtonCount() - 1), x, y))
            continue;
        // A box waiting for its answer may lie over the Close button: answering the box closes the list.
        if (GetGUIManager()->GetWindowAt(x, y) != list->GetButton(list->GetButtonCount() - 1))
            continue;
        m_PressedKind = -4;
        m_Pressed = true;
        m_PressedRespond = false;
        Click(x, y);
        return true;
    }
    return false;
}

void ScriptedLearner::NoteTurn()
{
    if (s_HumanTurn && (!m_WasHumanTurn || s_HumanTurnCount != m_Turn)) {
        m_Tried.clear();
        m_Clicked.clear();
    }
    if (s_HumanTurn != m_WasHumanTurn || s_HumanTurnCount != m_Turn) {
        // An instant refused in the main phase (no attacker to aim at yet) is tried again in the opponent's turn.
        if (!s_HumanTurn)
            m_Tried.clear();
        m_Responded.clear();
        m_Used.clear();
        m_OpponentClicked.clear();
        m_Doubled.clear();
        // The hesitating learner strays now and then too, and then waits before taking the card back.
        m_AstrayDone = m_Policy == LearnerPolicy::Hesitates && !m_Dice.Chance(HESITANT_STRAY_PERCENT);
        m_QuitVisited = false;
    }
    if (GetCanPlayNowFlag() == 0)
        m_RespondUsed = false;
    if (!IsTargetPromptOpen()) {
        m_TargetsTried.clear();
        m_PlayerTargetTried = false;
    }
    m_WasHumanTurn = s_HumanTurn;
    m_Turn = s_HumanTurnCount;
}

bool ScriptedLearner::AnswerDialog()
{
    const CardSpecificDialog* const dialog = GetCurrentDialog();
    if (!IsShown(dialog) || dialog->GetButtonCount() == 0)
        return false;
    return PressWindowButton(dialog, -2);
}

bool ScriptedLearner::AnswerBalloon()
{
    const WordBalloon* const balloon = GetCpuTurnBalloon();
    if (!IsShown(balloon) || balloon->GetButtonCount() == 0 || balloon->GetAnswer() >= 0)
        return false;
    return PressWindowButton(balloon, -1);
}

bool ScriptedLearner::AnswerLessonBox()
{
    const Messagebox* const box = ShownBox();
    if (box == nullptr || box->GetAnswer() >= 0)
        return false;
    return PressButton(ChooseButton(*box, true));
}

bool ScriptedLearner::PlaceLifeToken(bool misplaced)
{
    const LifeToken* const token = GetLifeToken(PLAYER_HUMAN);
    if (token == nullptr || token->actor == nullptr || !token->IsIdle())
        return false;
    const int state = token->actor->GetState();
    const int life = WrapLifeToTrack(GetPlayerState(PLAYER_HUMAN)->GetLife());
    const RasterRect cell = GetLifeTrackCell(PLAYER_HUMAN, life);
    // The token waits to be placed, or its box (shown only while the token may move) asks for the new life; with
    // nothing else to do, a token showing another life than its cell's is moved too.
    const bool onWrongCell = GetLifeAtTokenRect(PLAYER_HUMAN, token->rect) != life;
    if (state != TOKEN_PLACING && !(onWrongCell && (token->IsBoxShown() || misplaced)))
        return false;
    GUI_Manager* const gui = GetGUIManager();
    if (misplaced && (gui == nullptr || gui->GetWindowAt((token->rect.left + token->rect.right) / 2,
                                                         (token->rect.top + token->rect.bottom) / 2) != nullptr))
        return false;
    Drag((token->rect.left + token->rect.right) / 2, (token->rect.top + token->rect.bottom) / 2,
         (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    return true;
}

// A card waiting on the library pile (the draw step's, or one a spell draws) is dragged down into the hand.
bool ScriptedLearner::DrawCard()
{
    const Actor* const human = GetHumanPlayerActor();
    const GameDisplay* const display = GetGameDisplay();
    const CardActor* const drawn = GetTableFlow().cardDrawnByHand;
    if (human == nullptr || display == nullptr || drawn == nullptr)
        return false;
    const int x = static_cast<int>(drawn->m_Position.x) + 20;
    const int y = static_cast<int>(drawn->m_Position.y) + 20;
    ++m_Draws;
    Drag(x, y, display->m_Width / 2, display->m_Height - 40);
    return true;
}

// A card the lesson refused lies parked where it was dropped, its error box asking for it back: it is dragged down
// into the hand.
bool ScriptedLearner::TakeBackParkedCard()
{
    const GameDisplay* const display = GetGameDisplay();
    if (display == nullptr)
        return false;
    for (const CardActor* const card : {GetUnaffordableCard(), GetMistimedCard(), GetCardBeingPaid()}) {
        if (card != nullptr && !card->IsHeld() && !card->IsDragging() &&
            DragCard(card, display->m_Width / 2, display->m_Height - 40))
            return true;
    }
    return false;
}

// The stack's prompt window: its button when it has one; when it asks the learner to discard, a card of the hand
// goes to the graveyard.
bool ScriptedLearner::AnswerStack()
{
    const SpellStack& stack = GetSpellStack();
    const Messagebox* const window = stack.GetWindow();
    if (!stack.IsWindowUp() || window == nullptr || window->IsHidden())
        return false;
    if (window->GetButtonCount() > 0)
        return window->GetAnswer() < 0 && PressWindowButton(window, -3);
    const EffectSpec* const effect = stack.GetResolvingEffect();
    if (effect == nullptr || effect->effectType != EFFECT_DRAWDISCARD || effect->discardAmt == 0 ||
        stack.m_ResolvingTargetPlayer != GetHumanPlayerActor())
        return false;
    return DiscardOne();
}

// A search that puts a land onto the table shows the library as a list: a land of the list is dragged onto the
// learner's lands.
bool ScriptedLearner::SearchLibrary()
{
    const SpellStack& stack = GetSpellStack();
    const EffectSpec* const effect = stack.GetResolvingEffect();
    const LibraryDialog* const list = stack.GetLibraryList();
    if (effect == nullptr || effect->effectType != EFFECT_TUTOR || stack.m_ResolvingCard == nullptr ||
        stack.m_ResolvingCard->GetOwner() != PLAYER_HUMAN)
        return false;
    // The land taken, the prompt asks for a click on the library pile, which shuffles it.
    if (!stack.IsLibraryListOpen() && stack.m_PausedWord == 3 && stack.IsWindowUp())
        return ClickLibraryPile();
    if (!stack.IsLibraryListOpen() || list == nullptr ||
        (effect->raiseTutorType != RAISETUTOR_TOPLAY && effect->raiseTutorType != RAISETUTOR_TOPLAYTAPPED) ||
        stack.m_ResolvingTargetCard != nullptr)
        return false;
    RasterRect lands;
    GetGameDisplay()->GetPlayerLandArea(lands);
    int toX = 0;
    int toY = 0;
    RectCentre(lands, toX, toY);
    for (int i = 0; i < list->GetCardCount(); ++i) {
        const CardWindow* const window = list->GetCardWindow(i);
        const CardActor* const card = window != nullptr ? window->GetCardActor() : nullptr;
        int x = 0;
        int y = 0;
        if (card == nullptr || !card->IsLand() || !Centre(window, x, y) ||
            GetCardWindowActor(GetGUIManager()->GetWindowAt(x, y)) != card)
            continue;
        Drag(x, y, toX, toY);
        return true;
    }
    return false;
}

// A point of the library pile that no window covers is clicked.
bool ScriptedLearner::ClickLibraryPile()
{
    RasterRect pile;
    GetGameDisplay()->GetPlayerLibraryRect(pile, false);
    for (int y = (pile.top + pile.bottom) / 2; y < pile.bottom - 1; y += 4) {
        for (int x = (pile.left + pile.right) / 2; x < pile.right - 1; x += 4) {
            if (GetGUIManager()->GetWindowAt(x, y) == nullptr) {
                Click(x, y);
                return true;
            }
        }
    }
    return false;
}

// In the untap step every tapped card is clicked upright again.
bool ScriptedLearner::Untap()
{
    if (!s_HumanTurn || HumanStep() != HUMAN_UNTAP)
        return false;
    for (const CardActor* const card : Cards(PLAYER_HUMAN))
        if (IsOnTable(card) && card->GetTapState() == TAP_TAPPED && ClickCard(card))
            return true;
    return false;
}

// The payment box of a spell or of an ability asks for mana: a land giving a colour still owed, else any untapped
// land for generic; Done once the pool covers the cost, Cancel when the lands cannot.
bool ScriptedLearner::Pay()
{
    const Messagebox* const box = ShownBox();
    const int kind = box != nullptr ? box->GetKindNumber() : -1;
    if ((kind != KIND_PAYMENT && kind != KIND_ABILITY_PAYMENT) || box->GetAnswer() >= 0)
        return false;
    const TableSelection& selection = GetTableSelection();
    const CardActor* const card = kind == KIND_ABILITY_PAYMENT       ? selection.pendingAbility
                                  : selection.pendingSpell != nullptr ? selection.pendingSpell
                                                                      : GetTableFlow().castingCard;
    if (card == nullptr)
        return PressButton(1);
    if (m_Policy == LearnerPolicy::CancelsPrompts) {
        m_Tried.insert(card);
        return PressButton(1);
    }
    const ManaCost& cost = kind == KIND_ABILITY_PAYMENT ? card->GetAbility()->cost : *card->GetManaCounters();
    const ManaCost owed = Owed(cost, GetPlayerState(PLAYER_HUMAN)->m_ManaPool);
    if (owed.Total() == 0)
        return PressButton(0);
    // A source giving a colour still owed, else any for generic; the learner who uses every ability taps its
    // ready mana creatures before its lands.
    const CardActor* pick = nullptr;
    for (const bool creatures : {true, false}) {
        if (creatures && m_Policy != LearnerPolicy::UsesAbilities)
            continue;
        for (const CardActor* const source : Cards(PLAYER_HUMAN)) {
            const bool usable = creatures ? !source->IsLand() && source->CanAct() &&
                                                source->GetTapState() == TAP_READY && IsManaSource(*source, false)
                                          : source->IsLand() && source->GetTapState() != TAP_TAPPED;
            if (!IsOnTable(source) || !usable)
                continue;
            const ManaCost& gives = GetManaProduction(*source);
            bool colourOwed = false;
            for (int i = 1; i < 6; ++i)
                colourOwed = colourOwed || (gives.At(i) > 0 && owed.At(i) > 0);
            if (colourOwed) {
                pick = source;
                break;
            }
            if (owed.generic > 0 && pick == nullptr)
                pick = source;
        }
        if (pick != nullptr)
            break;
    }
    if (pick != nullptr && ClickCard(pick)) {
        if (m_Policy == LearnerPolicy::CastsXSpells && m_Doubled.insert(pick).second)
            m_ClickAgain = pick;
        return true;
    }
    m_Tried.insert(card);
    return PressButton(1);
}

// The land just tapped for a payment is clicked once more.
bool ScriptedLearner::ClickLandAgain()
{
    const CardActor* const land = m_ClickAgain;
    m_ClickAgain = nullptr;
    const int kind = ShownKind();
    return land != nullptr && (kind == KIND_PAYMENT || kind == KIND_ABILITY_PAYMENT) && ClickCard(land);
}

// The target prompt asks for a card: the opponent's creatures are tried first, then its own, then the lands,
// each once while the prompt is up.
bool ScriptedLearner::ChooseTarget()
{
    if (!IsTargetPromptOpen())
        return false;
    const CardActor* const source = TargetSource();
    const TargetSpec* const aim = source == nullptr                                   ? nullptr
                                   : source == GetTableSelection().pendingAbility ? &source->GetAbility()->target
                                                                                      : source->GetSpellTarget();
    // A spell that answers a spell aims at the opponent's card on the stack.
    if (aim != nullptr && aim->state == ON_STACK) {
        for (const CardActor* const card : Cards(PLAYER_CPU))
            if (card->IsOnStack() && m_TargetsTried.insert(card).second && ClickCard(card))
                return true;
    }
    for (const int owner : {PLAYER_CPU, PLAYER_HUMAN}) {
        // A spell that may aim at a player aims at the opponent's, by a click on its panel, after its cards.
        if (owner == PLAYER_HUMAN && aim != nullptr && aim->opponent && !m_PlayerTargetTried) {
            m_PlayerTargetTried = true;
            int x = 0;
            int y = 0;
            RectCentre(GetGameDisplay()->GetZoneRectByIndex(ZONE_CPU_PANEL), x, y);
            Click(x, y);
            return true;
        }
        for (const bool creatures : {true, false}) {
            for (const CardActor* const card : Cards(owner)) {
                if (!IsOnTable(card) || (card->GetCardType() == CT_CREATURE) != creatures ||
                    !m_TargetsTried.insert(card).second)
                    continue;
                if (ClickCard(card))
                    return true;
            }
        }
    }
    // Nothing took: the prompt's own button, when it has one.
    const Messagebox* const prompt = GetTargetPrompt();
    return prompt != nullptr && prompt->GetButtonCount() > 0 && PressWindowButton(prompt, -3);
}

// An instant it can pay for goes onto the play area: in its own main phase, or once after each Respond.
bool ScriptedLearner::CastInstant()
{
    const bool responding = RespondFree();
    if (m_Policy != LearnerPolicy::CastsInstants || !(responding || MainPhaseFree()))
        return false;
    const ManaCost supply = UntappedLandMana();
    // An instant that answers a spell waits for the opponent's spell, and then goes first.
    bool opponentSpell = false;
    for (const CardActor* const card : Cards(PLAYER_CPU))
        opponentSpell = opponentSpell || card->IsOnStack();
    const CardActor* pick = nullptr;
    for (const CardActor* const card : Cards(PLAYER_HUMAN)) {
        if (!card->IsHeld() || card->IsInLibrary() || card->GetCardType() != CT_INSTANT || m_Tried.count(card) != 0 ||
            !CanPay(*card->GetManaCounters(), supply))
            continue;
        const bool answersSpell = AnswersSpell(*card);
        if (answersSpell && !opponentSpell)
            continue;
        if (pick == nullptr || (answersSpell && !AnswersSpell(*pick)))
            pick = card;
    }
    if (pick == nullptr)
        return false;
    RasterRect area;
    GetGameDisplay()->GetPlayAreaRect(area);
    int x = 0;
    int y = 0;
    RectCentre(area, x, y);
    m_Tried.insert(pick);
    m_RespondUsed = m_RespondUsed || responding;
    if (!DragCard(pick, x, y))
        return false;
    ++m_InstantsCast;
    return true;
}

// Each of its permanents with an ability it could start is clicked once a turn: in its own main phase, or once
// after each Respond.
bool ScriptedLearner::UseAbility()
{
    const bool responding = RespondFree();
    if (m_Policy != LearnerPolicy::UsesAbilities || !(responding || MainPhaseFree()))
        return false;
    for (const CardActor* const card : Cards(PLAYER_HUMAN)) {
        if (!IsOnTable(card) || card->IsLand() || !card->HasActivatedAbility() || card->GetTapState() == TAP_TAPPED ||
            !m_Used.insert(card).second)
            continue;
        m_RespondUsed = m_RespondUsed || responding;
        if (ClickCard(card)) {
            ++m_AbilitiesUsed;
            return true;
        }
    }
    return false;
}

// Each of the opponent's cards on the table is clicked once a turn, in the learner's main phase or while the
// CPU's turn asks nothing of it.
bool ScriptedLearner::ClickOpponentCard()
{
    if (m_Policy != LearnerPolicy::ClicksOpponentCards)
        return false;
    const bool cpuTurnQuiet = !s_HumanTurn && ShownKind() == -1 && !IsShown(GetCpuTurnBalloon());
    if (!MainPhaseFree() && !cpuTurnQuiet)
        return false;
    for (const CardActor* const card : Cards(PLAYER_CPU)) {
        if (!IsOnTable(card) || !m_OpponentClicked.insert(card).second)
            continue;
        if (ClickCard(card)) {
            ++m_OpponentCardsClicked;
            return true;
        }
    }
    return false;
}

// Once a turn a card goes where it does not: in its main phase a land onto the opponent's half of the table, in
// the CPU's turn a card of the hand onto the play area. The error box's card is taken back by TakeBackParkedCard.
bool ScriptedLearner::DropAstray()
{
    const bool strays = m_Policy == LearnerPolicy::DropsCardsAstray || m_Policy == LearnerPolicy::Hesitates;
    if (!strays || m_AstrayDone)
        return false;
    const bool cpuTurnQuiet = !s_HumanTurn && ShownKind() == -1 && !IsShown(GetCpuTurnBalloon()) &&
                              GetCanPlayNowFlag() == 0 && !IsTargetPromptOpen();
    const bool main = MainPhaseFree();
    if (!main && !cpuTurnQuiet)
        return false;
    RasterRect area;
    GetGameDisplay()->GetPlayAreaRect(area);
    int x = 0;
    int y = 0;
    RectCentre(area, x, y);
    if (main)
        y = area.top / 3;
    for (const CardActor* const card : Cards(PLAYER_HUMAN)) {
        if (!card->IsHeld() || card->IsInLibrary() || card->IsLand() != main || m_Tried.count(card) != 0)
            continue;
        m_AstrayDone = true;
        if (!DragCard(card, x, y))
            return false;
        ++m_Astray;
        return true;
    }
    return false;
}

// While the quit warning the learner opened is up, it stays a while, the game's clock running on; then it
// answers that it stays at the table. A warning its misclick opened it answers at once.
bool ScriptedLearner::StaysAtQuitWarning()
{
    const Messagebox* const warning = GetQuitWarningBox();
    if (!IsShown(warning)) {
        m_StrayWarning = false;
        return false;
    }
    m_StrayWarning = m_StrayWarning || m_Misclicked;
    if (m_Policy != LearnerPolicy::OpensQuitWarning && !m_StrayWarning)
        return false;
    if (m_QuitStay > 0) {
        --m_QuitStay;
        plat::headless::AdvanceTime(200);
        return true;
    }
    int x = 0;
    int y = 0;
    if (warning->GetAnswer() >= 0 || warning->GetButtonCount() <= QUIT_WARNING_STAY ||
        !Centre(warning->GetButton(QUIT_WARNING_STAY), x, y))
        return false;
    m_PressedKind = -5;
    m_Pressed = true;
    m_PressedRespond = false;
    Click(x, y);
    return true;
}

// Now and then, whatever is on the table, the learner presses the quit button: at most once a turn.
bool ScriptedLearner::OpenQuitWarning()
{
    const GameDisplay* const display = GetGameDisplay();
    const GUI_Window* const button = display != nullptr ? display->m_QuitButton : nullptr;
    // The quit button belongs to the toolkit, not to the display's windows.
    if (m_Policy != LearnerPolicy::OpensQuitWarning || m_QuitVisited || button == nullptr || button->IsHidden() ||
        GetQuitWarningBox() != nullptr || !m_Dice.Chance(5))
        return false;
    int x = 0;
    int y = 0;
    if (!Centre(button, x, y) || GetGUIManager()->GetWindowAt(x, y) != button)
        return false;
    m_QuitStay = 20 + m_Dice.Roll(41);
    m_QuitVisited = true;
    ++m_QuitWarnings;
    Click(x, y);
    return true;
}

// Too many cards at the end of the turn: the dearest card of the hand goes to the graveyard.
bool ScriptedLearner::Discard()
{
    return ShownKind() == KIND_TOO_MANY_CARDS && DiscardOne();
}

bool ScriptedLearner::DiscardOne()
{
    const CardActor* pick = nullptr;
    for (const CardActor* const card : Cards(PLAYER_HUMAN))
        if (card->IsHeld() && !card->IsInLibrary() &&
            (pick == nullptr || card->GetManaCounters()->Total() > pick->GetManaCounters()->Total()))
            pick = card;
    RasterRect grave;
    GetGameDisplay()->GetPlayerGraveyardRect(grave, false);
    int x = 0;
    int y = 0;
    RectCentre(grave, x, y);
    if (pick == nullptr || !DragCard(pick, x, y))
        return false;
    ++m_Discards;
    return true;
}

// A creature that died in combat is carried to the graveyard; a survivor's box is answered.
bool ScriptedLearner::Bury()
{
    const int kind = ShownKind();
    if (CountPendingCards(PLAYER_HUMAN) == 0 && kind != KIND_DAMAGE_RESULT && kind != KIND_DAMAGE_PENDING)
        return false;
    RasterRect grave;
    GetGameDisplay()->GetPlayerGraveyardRect(grave, false);
    int x = 0;
    int y = 0;
    RectCentre(grave, x, y);
    for (const CardActor* const card : Cards(PLAYER_HUMAN)) {
        if (IsCardPendingForOwner(card) && !card->IsInLibrary() && DragCard(card, x, y)) {
            ++m_Burials;
            return true;
        }
    }
    return false;
}

// While attackers are declared: each creature the learner wants to attack with is clicked, then Done.
bool ScriptedLearner::Attack()
{
    // The note that a creature must attack asks for a click on it, whatever the learner would rather do.
    if (s_HumanTurn && ShownKind() == KIND_MUST_ATTACK) {
        CardActor* mustAttack = nullptr;
        if (CountMustAttackCreatures(PLAYER_HUMAN, &mustAttack) == 0 || !ClickCard(mustAttack))
            return false;
        ++m_Attackers;
        return true;
    }
    if (!Fights() || !s_HumanTurn || HumanStep() != HUMAN_ATTACK || ShownKind() != KIND_ATTACK_DECLARE ||
        ShownBox()->GetAnswer() >= 0)
        return false;
    for (const CardActor* const card : Cards(PLAYER_HUMAN)) {
        if (WantsToAttackWith(card) && m_Tried.count(card) == 0 && ClickCard(card)) {
            // One click each: a creature the step refuses is not clicked again.
            m_Tried.insert(card);
            ++m_Attackers;
            return true;
        }
    }
    return false;
}

// Against the CPU's attack: a creature that survives the block, or any blocker while the attack would kill.
bool ScriptedLearner::Block()
{
    if (!Fights() || s_HumanTurn || ShownKind() != KIND_BLOCKS_ASSIGN || ShownBox()->GetAnswer() >= 0)
        return false;
    int incoming = 0;
    std::vector<CardActor*> attackers;
    for (CardActor* const card : Cards(PLAYER_CPU)) {
        if (card->IsAttacking() && card->CanAct()) {
            attackers.push_back(card);
            if (card->CountBlockers() == 0)
                incoming += card->GetStats().power;
        }
    }
    const bool lethal = incoming >= GetPlayerState(PLAYER_HUMAN)->GetLife();
    for (const CardActor* const attacker : attackers) {
        if (attacker->CountBlockers() != 0 || m_Tried.count(attacker) != 0)
            continue;
        for (const CardActor* const blocker : Cards(PLAYER_HUMAN)) {
            if (!IsUntappedCreature(blocker) || blocker->GetBlockedAttacker() != nullptr ||
                !CanBlockWith(blocker, GetCombatFlags(attacker)))
                continue;
            if (!lethal && blocker->GetStats().toughness <= attacker->GetStats().power)
                continue;
            int x = 0;
            int y = 0;
            if (!CentreFirstPoint(attacker, x, y) || !DragCard(blocker, x, y))
                continue;
            m_Tried.insert(attacker);
            ++m_Blockers;
            return true;
        }
    }
    return false;
}

// In the main phase with nothing else asked: the turn's land, then the creature the lesson would suggest.
bool ScriptedLearner::MainPhaseFree() const
{
    if (!s_HumanTurn || HumanStep() != HUMAN_MAIN || GetTableSelection().pendingSpell != nullptr ||
        GetTableSelection().pendingAbility != nullptr || GetTableFlow().castingCard != nullptr ||
        GetCardBeingPaid() != nullptr || GetUnaffordableCard() != nullptr || GetMistimedCard() != nullptr ||
        IsTargetPromptOpen())
        return false;
    const int kind = ShownKind();
    return kind == -1 || kind == KIND_MAIN1 || kind == KIND_MAIN2 || kind == KIND_LAND_ADVICE ||
           kind == KIND_CREATURE_ADVICE || kind == KIND_FIRST_TURN;
}

bool ScriptedLearner::RespondFree() const
{
    return GetCanPlayNowFlag() != 0 && !m_RespondUsed && GetTableSelection().pendingSpell == nullptr &&
           GetTableSelection().pendingAbility == nullptr && GetTableFlow().castingCard == nullptr &&
           GetCardBeingPaid() == nullptr && GetUnaffordableCard() == nullptr && GetMistimedCard() == nullptr &&
           !IsTargetPromptOpen();
}

bool ScriptedLearner::PlayCards()
{
    if (!MainPhaseFree())
        return false;
    RasterRect area;
    GetGameDisplay()->GetPlayAreaRect(area);
    int x = 0;
    int y = 0;
    RectCentre(area, x, y);
    if (m_Policy == LearnerPolicy::PlaysNothing || m_Policy == LearnerPolicy::EndsTurnEarly)
        return false;
    for (const CardActor* const card : Cards(PLAYER_HUMAN)) {
        if (card->IsHeld() && !card->IsInLibrary() && card->IsLand() && m_Tried.count(card) == 0) {
            m_Tried.insert(card);
            // Only one land a turn: the others are marked tried with it.
            for (const CardActor* const other : Cards(PLAYER_HUMAN))
                if (other->IsHeld() && other->IsLand())
                    m_Tried.insert(other);
            if (DragCard(card, x, y)) {
                ++m_Lands;
                return true;
            }
        }
    }
    if (m_Policy == LearnerPolicy::NeverCasts)
        return false;
    const ManaCost supply = UntappedLandMana();
    // The learner who casts every instant keeps the lands for its counterspells, which wait for the opponent's.
    ManaCost kept;
    if (m_Policy == LearnerPolicy::CastsInstants)
        for (const CardActor* const card : Cards(PLAYER_HUMAN))
            if (card->IsHeld() && !card->IsInLibrary() && card->GetCardType() == CT_INSTANT && AnswersSpell(*card))
                kept.Add(*card->GetManaCounters());
    const bool castsAll = m_Policy == LearnerPolicy::CastsXSpells;
    const CardActor* pick = nullptr;
    // The casting learner plays its X spells first, then its other spells and permanents, then its creatures.
    const auto rank = [castsAll](const CardActor* card) {
        return !castsAll ? 0 : card->IsXSpell() ? 2 : card->GetCardType() != CT_CREATURE ? 1 : 0;
    };
    for (const CardActor* const card : Cards(PLAYER_HUMAN)) {
        // The X-spell learner pays for an X of one.
        const bool xSpell = castsAll && card->IsXSpell();
        // The learner who uses every ability puts down every permanent that has one.
        const bool withAbility = m_Policy == LearnerPolicy::UsesAbilities && card->HasActivatedAbility() &&
                                 (card->GetCardType() == CT_ENCHANT || card->GetCardType() == CT_ARTIFACT);
        const bool anySpell = castsAll && card->GetCardType() != CT_INSTANT && !card->IsLand();
        ManaCost cost = *card->GetManaCounters();
        cost.generic += xSpell ? 1 : 0;
        cost.Add(kept);
        if (!card->IsHeld() || card->IsInLibrary() ||
            (card->GetCardType() != CT_CREATURE && !anySpell && !withAbility) ||
            m_Tried.count(card) != 0 || !CanPay(cost, supply))
            continue;
        if (pick == nullptr || withAbility || rank(card) > rank(pick) ||
            (rank(card) == rank(pick) && card->GetManaCounters()->Total() > pick->GetManaCounters()->Total()))
            pick = card;
    }
    if (pick == nullptr)
        return false;
    m_Tried.insert(pick);
    if (!(IsAura(pick) && DropOnCreature(pick)) && !DragCard(pick, x, y))
        return false;
    ++m_Spells;
    return true;
}

// An aura is laid with its upper edge on a creature of either side, as the dice choose (a creature that the lesson
// refuses as its target leaves it parked, and the learner takes it back); with none, or one time in three, it goes
// onto the play area and the target prompt asks.
bool ScriptedLearner::DropOnCreature(const CardActor* aura)
{
    if (m_Dice.Chance(33))
        return false;
    std::vector<const CardActor*> creatures[2];
    for (const int owner : {PLAYER_HUMAN, PLAYER_CPU})
        for (const CardActor* const card : Cards(owner))
            if (IsOnTable(card) && card->GetCardType() == CT_CREATURE && card->CanAct())
                creatures[owner].push_back(card);
    int side = m_Dice.Roll(2);
    if (creatures[side].empty())
        side = 1 - side;
    if (creatures[side].empty())
        return false;
    const CardActor* const creature =
        creatures[side][static_cast<std::size_t>(m_Dice.Roll(static_cast<int>(creatures[side].size())))];
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    if (!CentreFirstPoint(aura, x, y))
        return false;
    GetGameDisplay()->GetCardDrawSize(aura, width, height, false);
    const int grabX = x - static_cast<int>(aura->m_Position.x);
    const int grabY = y - static_cast<int>(aura->m_Position.y);
    Drag(x, y, static_cast<int>(creature->m_Position.x) + width / 3 + grabX,
         static_cast<int>(creature->m_Position.y) + 10 + grabY);
    return true;
}

// In its main phase with nothing else asked, each of its permanents on the table is clicked once this turn.
bool ScriptedLearner::ClickOwnPermanent()
{
    if (m_Policy != LearnerPolicy::ClicksOwnPermanents || !MainPhaseFree())
        return false;
    for (const CardActor* const card : Cards(PLAYER_HUMAN)) {
        if (!IsOnTable(card) || m_Clicked.count(card) != 0)
            continue;
        m_Clicked.insert(card);
        if (ClickCard(card)) {
            ++m_PermanentsClicked;
            return true;
        }
    }
    return false;
}

bool ScriptedLearner::Hesitate()
{
    return m_Policy == LearnerPolicy::Hesitates && m_Hesitation.Wait(m_Dice);
}

// The action chosen gives way to a click or a drag between random points of the window.
void ScriptedLearner::Misclick()
{
    const GameDisplay* const display = GetGameDisplay();
    const int width = display != nullptr ? display->m_Width : 800;
    const int height = display != nullptr ? display->m_Height : 600;
    const int x = m_Dice.Roll(width);
    const int y = m_Dice.Roll(height);
    if (m_Dice.Chance(50))
        Click(x, y);
    else
        Drag(x, y, m_Dice.Roll(width), m_Dice.Roll(height));
    ++m_Misclicks;
}

void ScriptedLearner::Step()
{
    if (m_HastyCard != nullptr && GetDraggedCard() == m_HastyCard)
        m_HastyTaken = true;
    if (m_Mouse.Step())
        return;
    if (m_HastyCard != nullptr && !m_HastyTaken)
        ++m_HastyMisses;
    m_HastyCard = nullptr;
    NoteTurn();
    if (Hesitate())
        return;
    m_Pressed = false;
    m_PressedRespond = false;
    if (StaysAtQuitWarning() || OpenQuitWarning() || AnswerDialog() || CloseCardList() || ChooseTarget() ||
        TakeBackParkedCard() || PlaceLifeToken(false) || AnswerBalloon() || SearchLibrary() || AnswerStack() || ClickLandAgain() ||
        Pay() || Discard() || Bury() || Untap() || DrawCard() || Attack() || Block() || DropAstray() ||
        CastInstant() || UseAbility() || PlayCards() || ClickOwnPermanent() || ClickOpponentCard() ||
        AnswerLessonBox() || PlaceLifeToken(true)) {
        m_Hesitation.Acted();
        m_Misclicked = m_Policy == LearnerPolicy::Misclicks && m_Dice.Chance(30);
        if (m_Misclicked)
            Misclick();
        else if (m_Pressed) {
            ++m_Answered[m_PressedKind];
            // A Respond pressed once is enough for that window this turn: the prompt's Done brings it back.
            if (m_PressedRespond)
                m_Responded.insert(m_RespondKind);
        }
        m_Mouse.Step();
    }
}

bool PlayUntil(ScriptedLearner& learner, const std::function<bool()>& done, int maxFrames)
{
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done())
            return true;
        learner.Step();
        Tick();
    }
    return done();
}

bool PlayUntilBetweenGestures(ScriptedLearner& learner, const std::function<bool()>& done, int maxFrames)
{
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done() && learner.Idle())
            return true;
        learner.Step();
        Tick();
    }
    return false;
}

bool IsQuietMainPhase()
{
    constexpr int HUMAN_MAIN = 5;
    const Actor* const human = GetHumanPlayerActor();
    const int kind = IsLessonBoxShowing() ? GetLessonBox()->GetKindNumber() : -1;
    return s_HumanTurn && s_HumanTurnCount >= 2 && human != nullptr && human->GetState() == HUMAN_MAIN &&
           IsLandPlayedThisTurn() && GetTableFlow().castingCard == nullptr && GetCardBeingPaid() == nullptr &&
           GetUnaffordableCard() == nullptr && GetMistimedCard() == nullptr && GetSpellStack().GetCount() == 0 &&
           (kind == -1 || kind == 4 || kind == 6);
}

} // namespace test
