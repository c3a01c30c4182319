#include "tests/app/OnlineBot.h"

#include "cards/CardActor.h"
#include "cards/CardIds.h"
#include "cards/CardWindow.h"
#include "cards/CardWindows.h"
#include "cards/GraveyardLists.h"
#include "cards/LibraryDialog.h"
#include "cards/MessagePrompts.h"
#include "engine/raster/Raster.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/PhysicalTurnState.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/SettingsMenu.h"
#include "gui/GUI_Manager.h"
#include "gui/GUI_Window.h"
#include "gui/OldButton.h"
#include "gui/OldDialog.h"
#include "gui/Messagebox.h"
#include "gui/TextButton.h"
#include "engine/core/StringTable.h"
#include "engine/core/TextHelpers.h"
#include "lessons/HumanOnlineTurn.h"
#include "lessons/OnlineAdvisor.h"
#include "lessons/OnlineTurnServices.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "rules/BoardQueries.h"
#include "rules/ManaPool.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"
#include "rules/TableSelection.h"
#include "rules/Targets.h"
#include "screens/CoinToss.h"

#include <algorithm>

namespace test {

namespace {

// A message window with that text is on the screen.
bool IsMessageShown(std::u16string_view key)
{
    const std::u16string_view text = KeyText(key);
    for (const OldDialog* dialog : GetGameDisplay()->m_RegisteredMessageDialogs)
        if (!dialog->IsHidden() && dialog->GetText() == text)
            return true;
    return false;
}

constexpr int FIELD_ZONE = 15;
constexpr int CPU_PANEL_ZONE = 2;
constexpr int HUMAN_PANEL_ZONE = 3;
// The graveyard lists' zones and the graveyard piles' points.
constexpr int HUMAN_LIST_ZONE = 27;
constexpr int CPU_LIST_ZONE = 18;
constexpr int HUMAN_PILE_POINT = 2;
constexpr int CPU_PILE_POINT = 5;
constexpr int BUTTON_YES = 0;
constexpr int BUTTON_NO = 1;
// Frames between two clicks, as a person pauses; the table also needs a frame to take each click.
constexpr int PAUSE_FRAMES = 6;

void QueueMouse(plat::EventType type, int x, int y, int button)
{
    plat::Event event;
    event.type = type;
    event.button = button;
    // The program scales client pixels to the back buffer's.
    int width = 0;
    int height = 0;
    plat::GetClientSize(width, height);
    event.x = x * width / s_ScreenRect.Width();
    event.y = y * height / s_ScreenRect.Height();
    plat::headless::QueueEvent(event);
}

bool IsOwnHandCard(const CardActor* card)
{
    return card != nullptr && card->GetOwner() == 0 && card->IsHeld() && !card->IsInLibrary() && card->IsNotLeaving();
}

// The card windows of the learner's hand as they lie on the screen, left to right as the GUI lists them.
std::vector<const GUI_Window*> HandWindows()
{
    std::vector<const GUI_Window*> hand;
    std::vector<const CardActor*> seen;
    for (const GUI_Window* window : GetGUIManager()->GetWindows()) {
        const CardActor* const card = GetCardWindowActor(window);
        if (window->IsHidden() || GetCardWindowActor(window) == GetCloseUpWindow()->GetCardActor() || !IsOwnHandCard(card) ||
            std::find(seen.begin(), seen.end(), card) != seen.end())
            continue;
        seen.push_back(card);
        hand.push_back(window);
    }
    return hand;
}

bool IsOwnCreatureOnTable(const CardActor* card)
{
    return card->GetOwner() == 0 && card->GetCardType() == CT_CREATURE && !card->IsHeld() && card->IsNotLeaving() &&
           !card->IsOnStack() && card->GetTapState() != TAP_OFF_TABLE;
}

bool IsOwnReadyLand(const CardActor* card)
{
    return card->GetOwner() == 0 && card->IsLand() && !card->IsHeld() && card->IsNotLeaving() &&
           card->GetTapState() == TAP_READY;
}

// The colours a land gives, as printed on it.
const ManaCost& Produces(const CardActor* land)
{
    return land->GetAbility()->effect.manaProduced;
}

// Covers the coloured symbols first with lands of that colour, then the generic part with whatever is left.
bool LandsCover(const ManaCost& cost)
{
    std::vector<const CardActor*> lands;
    for (const CardActor* const card : GetCardActors())
        if (IsOwnReadyLand(card))
            lands.push_back(card);
    for (int colour = 1; colour < 6; ++colour) {
        for (int need = cost.At(colour); need > 0; --need) {
            const auto it = std::find_if(lands.begin(), lands.end(),
                                         [colour](const CardActor* land) { return Produces(land).At(colour) > 0; });
            if (it == lands.end())
                return false;
            lands.erase(it);
        }
    }
    return static_cast<int>(lands.size()) >= cost.generic;
}

bool IsCpuInMainOrEnd()
{
    const Actor* const cpu = FindActorByName(u"cpuplayer");
    return cpu != nullptr && (cpu->GetState() == 5 || cpu->GetState() == 18);
}

// The message field shows the text of that key, its %0 and %1 filled in: the part after its last placeholder
// is what the field's text ends with.
bool FieldShows(std::u16string_view key)
{
    std::u16string_view tail = KeyText(key);
    for (std::size_t at = tail.find(u'%'); at != std::u16string_view::npos; at = tail.find(u'%'))
        tail.remove_prefix(std::min(at + 2, tail.size()));
    const std::u16string& field = OnlinePromptOwner();
    return !field.empty() && field.size() >= tail.size() && field.ends_with(tail);
}

// What a person sees change on the table when a press of the field's button was taken.
std::string Situation()
{
    const Actor* const cpu = FindActorByName(u"cpuplayer");
    return std::to_string(s_TurnNumber) + "/" + std::to_string(HumanState()) + "/" +
           std::to_string(cpu != nullptr ? cpu->GetState() : -1) + "/" + std::to_string(s_MulliganState) + "/" +
           std::to_string(GetSpellStack().GetCount()) + "/" + std::to_string(GetSpellStack().IsPaused()) + "/" +
           std::to_string(s_HumanBlockStep) + "/" + std::to_string(s_CpuBlockStep) + "/" +
           std::to_string(FindActorByName(u"cointoss") != nullptr);
}

bool LibraryListShown()
{
    for (const GUI_Window* const window : GetGUIManager()->GetWindows())
        if (dynamic_cast<const LibraryDialog*>(window) != nullptr && !window->IsHidden())
            return true;
    return false;
}

} // namespace

bool FieldSays(const char16_t* key, std::u16string_view name)
{
    const char16_t* const text = GetString(key);
    for (const GameDisplay::DrawnFieldPrompt& prompt : GetGameDisplay()->GetFieldPromptsDrawn())
        if (text != nullptr && prompt.text == FormatString(text, {name}))
            return true;
    return false;
}

const char* PromptName(Prompt kind)
{
    static constexpr const char* NAMES[] = {"toss",         "window",        "field",        "payment",
                                            "hand discard", "spell discard", "library look", "spell mode",
                                            "target",       "advice",        "graveyard",    "X cost",
                                            "menu"};
    return NAMES[static_cast<std::size_t>(kind)];
}

void OnlineBot::SetPolicy(LearnerPolicy policy, unsigned seed)
{
    m_Policy = policy;
    m_Dice = LearnerDice(seed);
    m_CastsInstants = m_CastsInstants || policy == LearnerPolicy::CastsInstants ||
                      policy == LearnerPolicy::CastsXSpells;
}

bool OnlineBot::Casts() const
{
    return !m_LandsOnly && m_Policy != LearnerPolicy::NeverCasts && m_Policy != LearnerPolicy::PlaysNothing &&
           m_Policy != LearnerPolicy::EndsTurnEarly;
}

bool OnlineBot::Fights() const
{
    return !m_LandsOnly && m_Policy != LearnerPolicy::NeverFights && m_Policy != LearnerPolicy::EndsTurnEarly;
}

bool OnlineBot::Hesitate()
{
    return m_Policy == LearnerPolicy::Hesitates && m_Hesitation.Wait(m_Dice);
}

// The click chosen gives way to a click, or a press dragged to another point, somewhere in the window.
void OnlineBot::Misclick()
{
    const int width = s_ScreenRect.Width() > 0 ? s_ScreenRect.Width() : 800;
    const int height = s_ScreenRect.Height() > 0 ? s_ScreenRect.Height() : 600;
    const int fromX = m_Dice.Roll(width);
    const int fromY = m_Dice.Roll(height);
    const bool drag = !m_Dice.Chance(50);
    const int toX = drag ? m_Dice.Roll(width) : fromX;
    const int toY = drag ? m_Dice.Roll(height) : fromY;
    m_Pending = {{plat::EventType::MouseMove, fromX, fromY, plat::BUTTON_LEFT},
                 {plat::EventType::ButtonDown, fromX, fromY, plat::BUTTON_LEFT},
                 {plat::EventType::ButtonUp, toX, toY, plat::BUTTON_LEFT}};
    ++m_Misclicks;
}

// In its own main phase with nothing under way, each of its permanents on the table is clicked once a turn.
bool OnlineBot::ClickOwnPermanent()
{
    if (m_Policy != LearnerPolicy::ClicksOwnPermanents || !s_HumanTurn || s_MulliganState != 1 || HumanState() != 5 ||
        GetSpellStack().GetCount() != 0 || GetPaymentState().paying || GetTableSelection().pendingSpell != nullptr)
        return false;
    for (const CardActor* const card : GetCardActors()) {
        if (card->GetOwner() != 0 || card->IsHeld() || !card->IsNotLeaving() || card->IsOnStack() ||
            card->GetTapState() == TAP_OFF_TABLE || std::find(m_Clicked.begin(), m_Clicked.end(), card) != m_Clicked.end())
            continue;
        m_Clicked.push_back(card);
        if (ClickCard(card)) {
            ++m_PermanentsClicked;
            return true;
        }
    }
    return false;
}

void OnlineBot::Click(int x, int y, int button)
{
    m_Pending = {{plat::EventType::MouseMove, x, y, button},
                 {plat::EventType::ButtonDown, x, y, button},
                 {plat::EventType::ButtonUp, x, y, button}};
    // The second press of a double click comes as its own kind of event, as the window system sends it.
    if (m_Policy == LearnerPolicy::DoubleClicks && button == plat::BUTTON_LEFT) {
        m_Pending.push_back({plat::EventType::DoubleClick, x, y, button});
        m_Pending.push_back({plat::EventType::ButtonUp, x, y, button});
    }
    ++m_Clicks;
}

// Cards overlap (lands of a kind lie in a pile, the hand peeks in at the bottom): click a point where this card
// shows on top, the middle of its window when that shows, else the first such point on a coarse grid.
bool OnlineBot::ClickWindow(const GUI_Window* w)
{
    const CardActor* const card = GetCardWindowActor(w);
    const int bottom = s_ClientHeight > 0 ? std::min(w->GetBottom(), s_ClientHeight - 1) : w->GetBottom();
    const auto shows = [card, w](int x, int y) {
        const GUI_Window* const top = GetGUIManager()->GetWindowAt(x, y);
        return top == w || (card != nullptr && GetCardWindowActor(top) == card);
    };
    const int midX = (w->GetLeft() + w->GetRight()) / 2;
    const int midY = (w->GetTop() + bottom) / 2;
    if (shows(midX, midY)) {
        Click(midX, midY);
        return true;
    }
    constexpr int GRID = 4;
    for (int y = w->GetTop() + GRID / 2; y < bottom; y += GRID) {
        for (int x = w->GetLeft() + GRID / 2; x < w->GetRight(); x += GRID) {
            if (shows(x, y)) {
                Click(x, y);
                return true;
            }
        }
    }
    return false;
}

bool OnlineBot::ClickCard(const CardActor* card)
{
    for (const GUI_Window* const window : GetGUIManager()->GetWindows()) {
        if (!window->IsHidden() && GetCardWindowActor(window) == card && card != GetCloseUpWindow()->GetCardActor() &&
            ClickWindow(window))
            return true;
    }
    return false;
}

void OnlineBot::Step()
{
    if (!GetTableSelection().xCostCollecting)
        m_XTapped.clear();
    if (!m_Pending.empty()) {
        MouseStep step{};
        do {
            step = m_Pending.front();
            m_Pending.erase(m_Pending.begin());
            QueueMouse(step.type, step.x, step.y, step.button);
        } while (m_MoveAndPressTogether && step.type == plat::EventType::MouseMove && !m_Pending.empty() &&
                 m_Pending.front().type == plat::EventType::ButtonDown);
        if (m_Pending.empty())
            m_Wait = PAUSE_FRAMES;
        return;
    }
    if (m_Wait > 0) {
        --m_Wait;
        return;
    }
    if (m_TriedTurn != s_TurnNumber) {
        m_TriedTurn = s_TurnNumber;
        m_Tried.clear();
        m_Clicked.clear();
    }
    if (Hesitate())
        return;
    if (!m_FieldPressedAt.empty()) {
        if (Situation() != m_FieldPressedAt)
            Answer(Prompt::Field);
        m_FieldPressedAt.clear();
    }
    if (m_Menu != 0) {
        StayInMenu();
        return;
    }
    Choose();
    if (m_Pending.empty())
        return;
    m_Hesitation.Acted();
    if (m_Policy == LearnerPolicy::Misclicks && m_Dice.Chance(30)) {
        m_FieldPressedAt.clear();
        Misclick();
    }
    // The learners who stray: the action chosen gives way, and is chosen again afterwards.
    const std::vector<MouseStep> chosen = m_Pending;
    if ((m_Policy == LearnerPolicy::ClicksOpponentCards && m_Dice.Chance(30) && ClickOpponentCard()) ||
        (m_Policy == LearnerPolicy::DropsCardsAstray && m_Dice.Chance(30) && DragCardAstray()) ||
        (m_Policy == LearnerPolicy::VisitsMenus && m_Dice.Chance(4) && OpenMenu())) {
        m_FieldPressedAt.clear();
        m_LandAgain = nullptr;
        Note();
        return;
    }
    m_Pending = chosen;
    Note();
}

std::string OnlineBot::History() const
{
    std::string text;
    for (const std::string& action : m_History)
        text += (text.empty() ? "" : "; ") + action;
    return text;
}

void OnlineBot::Note()
{
    if (m_Pending.empty())
        return;
    const auto at = [](const MouseStep& step) {
        const CardActor* const card = GetCardWindowActor(GetGUIManager()->GetWindowAt(step.x, step.y));
        const char16_t* const name = card != nullptr ? GetCardIdName(card->GetId()) : nullptr;
        std::string text;
        for (const char16_t* c = name; c != nullptr && *c != 0; ++c)
            text += static_cast<char>(*c);
        return (text.empty() ? "" : text + (card->IsHeld() ? " in hand" : card->GetOwner() == 0 ? " own" : " cpu") +
                                        " ") +
               "(" + std::to_string(step.x) + "," + std::to_string(step.y) + ")";
    };
    std::string action = std::string(m_Pending.front().button == plat::BUTTON_RIGHT ? "right " : "") + "turn " +
                         std::to_string(s_TurnNumber) + " press " + at(m_Pending[1 % m_Pending.size()]);
    if (m_Pending.back().x != m_Pending.front().x || m_Pending.back().y != m_Pending.front().y)
        action += " let go " + at(m_Pending.back());
    constexpr std::size_t KEPT = 8;
    m_History.push_back(action);
    if (m_History.size() > KEPT)
        m_History.erase(m_History.begin());
}

void OnlineBot::Choose()
{
    if (ClickLandAgain())
        return;
    if (CloseGraveyardList() || ClickMessageWindowButton() || AnswerDice() || Discard() || DiscardToSpell() ||
        CloseLibraryLook() ||
        AnswerSpellMode() || AnswerAdvice() || ChooseSpellTarget() || PayWithLand() || CollectX() ||
        (Fights() && Block()))
        return;
    const bool ownMain = s_HumanTurn && s_MulliganState == 1 && HumanState() == 5;
    if (ownMain && m_Policy != LearnerPolicy::PlaysNothing && m_Policy != LearnerPolicy::EndsTurnEarly &&
        (PlayLand() || (Casts() && CastCreature()) || CastOtherSpell()))
        return;
    if (UseAbility())
        return;
    // The learner's instants: in the opponent's main phase and end step, and with the policy that casts every
    // instant it can, in its own main phases too.
    if (m_CastsInstants && s_MulliganState == 1 &&
        ((!s_HumanTurn && IsCpuInMainOrEnd()) || (m_Policy == LearnerPolicy::CastsInstants && ownMain)) &&
        CastInstant(false))
        return;
    // The learners who respond and who cast every instant answer the opponent's spell on the stack with one.
    if ((m_Policy == LearnerPolicy::Responds || m_Policy == LearnerPolicy::CastsInstants) && s_MulliganState == 1 &&
        CastInstant(true))
        return;
    if (ClickOwnPermanent())
        return;
    if (s_HumanTurn && HumanState() == 7 && Fights() && DeclareAttacker())
        return;
    // Nothing else to do: the right-most button of the message field passes, keeps, or says OK.
    m_FieldPressedAt = Situation();
    PressFieldButton(0);
}

bool OnlineBot::ClickMessageWindowButton()
{
    for (const OldDialog* dialog : GetGameDisplay()->m_RegisteredMessageDialogs) {
        const OldButton* const other = dialog->GetButtonB();
        const bool last = m_Policy == LearnerPolicy::LastButton && other != nullptr && !other->IsHidden() &&
                          other->GetParent() == dialog;
        const OldButton* const button = last ? other : dialog->GetButtonA();
        // A window shown without buttons keeps its old button object, detached.
        if (button == nullptr || dialog->IsHidden() || button->IsHidden() || button->GetParent() != dialog)
            continue;
        Click((button->GetLeft() + button->GetRight()) / 2, (button->GetTop() + button->GetBottom()) / 2);
        Answer(Prompt::Window);
        return true;
    }
    return false;
}

// While the dice are on the table: the winner goes first (Yes), the loser acknowledges (the only button).
bool OnlineBot::AnswerDice()
{
    if (FindActorByName(u"cointoss") == nullptr)
        return false;
    PressFieldButton(GetHumanDieValue() > GetCpuDieValue() ? 1 : 0);
    if (!m_TossAnswered)
        Answer(Prompt::Toss);
    m_TossAnswered = true;
    return true;
}

bool OnlineBot::Discard()
{
    const std::vector<const GUI_Window*> hand = HandWindows();
    if (hand.size() <= 7 || !IsMessageShown(u"ONL_YouDiscardText"))
        return false;
    if (!ClickWindow(hand.front()))
        return false;
    ++m_Discards;
    Answer(Prompt::HandDiscard);
    return true;
}

// A resolving spell asks for cards from the hand: the field says so, and a click on a hand card gives one.
bool OnlineBot::DiscardToSpell()
{
    if (!FieldShows(u"ONL_PROMPT_DISCARD_1") && !FieldShows(u"ONL_PROMPT_DISCARD_N"))
        return false;
    for (const GUI_Window* const w : HandWindows()) {
        if (ClickWindow(w)) {
            Answer(Prompt::SpellDiscard);
            return true;
        }
    }
    return false;
}

// A spell shows cards of a library in a list: the field's OK closes it.
bool OnlineBot::CloseLibraryLook()
{
    if (!LibraryListShown() || !FieldShows(u"STACK_OK_TO_CONTINUE"))
        return false;
    PressFieldButton(0);
    Answer(Prompt::LibraryLook);
    return true;
}

// A graveyard list opened by a stray click on a pile covers that side of the table, and the game waits while it is
// open: a person who sees it closes it with its close box, or with the pile when a box lies over the close box. A
// list the game opens to choose a target in a graveyard stays.
bool OnlineBot::CloseGraveyardList()
{
    const TableSelection& selection = GetTableSelection();
    if (selection.pendingSpell != nullptr || selection.pendingAbility != nullptr || GetHumanCastingCard() != nullptr)
        return false;
    const GameDisplay& display = *GetGameDisplay();
    for (const int player : {PLAYER_HUMAN, PLAYER_CPU}) {
        if (!IsGraveyardListOpen(player))
            continue;
        const RasterRect& list = display.GetZoneRectByIndex(player == PLAYER_HUMAN ? HUMAN_LIST_ZONE : CPU_LIST_ZONE);
        const int closeX = list.right - 33;
        const int closeY = list.top + 10;
        if (GetGUIManager()->GetWindowAt(closeX, closeY) == nullptr) {
            Click(closeX, closeY);
        } else {
            const MatPoint& pile = display.m_PilePoints[player == PLAYER_HUMAN ? HUMAN_PILE_POINT : CPU_PILE_POINT];
            Click(pile.x + 10, pile.y + 10);
        }
        Answer(Prompt::Graveyard);
        return true;
    }
    return false;
}

bool OnlineBot::PlayLand()
{
    if (m_LandTurn == s_TurnNumber)
        return false;
    for (const GUI_Window* w : HandWindows()) {
        if (GetCardWindowActor(w)->IsLand() && ClickWindow(w)) {
            m_LandTurn = s_TurnNumber;
            ++m_LandsPlayed;
            if (m_Policy == LearnerPolicy::CastsXSpells) {
                m_LandAgain = GetCardWindowActor(w);
                m_LandAgainFrames = 0;
            }
            return true;
        }
    }
    return false;
}

// The payment prompt shows what is still owed: tap a land of a colour still wanted, else any for the generic
// part; with nothing that fits, cancel.
bool OnlineBot::PayWithLand()
{
    const PaymentState& payment = GetPaymentState();
    if (!payment.paying)
        return false;
    if (m_Policy == LearnerPolicy::CancelsPrompts) {
        Answer(Prompt::Payment);
        PressFieldButton(0);
        return true;
    }
    // Every step below is one answer: a land, a pool symbol, or the cancel (a frame spent waiting is none).
    const ManaCost& owed = payment.outstanding;
    const auto wanted = [&owed](const CardActor* land) {
        for (int colour = 1; colour < 6; ++colour)
            if (owed.At(colour) > 0 && Produces(land).At(colour) > 0)
                return true;
        return false;
    };
    for (const CardActor* const card : GetCardActors()) {
        if (IsOwnReadyLand(card) && wanted(card) && ClickCard(card)) {
            Answer(Prompt::Payment);
            m_PaymentWait = 0;
            ++m_LandsTappedToPay;
            if (m_Policy == LearnerPolicy::CastsXSpells)
                m_LandAgain = card;
            return true;
        }
    }
    // Only generic owed and mana in the pool: a person clicks a number shown in the pool before tapping more.
    if (!owed.HasColour() && owed.generic > 0 && ClickPoolRow()) {
        Answer(Prompt::Payment);
        m_PaymentWait = 0;
        return true;
    }
    bool covered = false;
    for (const CardActor* const card : GetCardActors()) {
        if (!IsOwnReadyLand(card) || !(owed.generic > 0 || wanted(card)))
            continue;
        if (owed.generic > 0 && ClickCard(card)) {
            Answer(Prompt::Payment);
            m_PaymentWait = 0;
            ++m_LandsTappedToPay;
            if (m_Policy == LearnerPolicy::CastsXSpells)
                m_LandAgain = card;
            return true;
        }
        covered = true;
    }
    // A land that could pay lies under another card for now (a land just played slides to its place): a person
    // waits for it a moment before giving the spell up.
    constexpr int PAYMENT_PATIENCE = 120;
    if (covered && ++m_PaymentWait < PAYMENT_PATIENCE)
        return true;
    Answer(Prompt::Payment);
    m_PaymentWait = 0;
    PressFieldButton(0);
    return true;
}

// The pool on the learner's status panel shows a count beside each symbol it holds: click the first one shown.
bool OnlineBot::ClickPoolRow()
{
    const ManaCost& pool = GetPlayerState(0)->m_ManaPool;
    const int shown[6] = {pool.white, pool.blue, pool.black, pool.red, pool.green, pool.generic};
    const auto& boxes = GetGameDisplay()->m_CounterBoxes[0];
    for (std::size_t row = 0; row < 6; ++row) {
        if (shown[row] <= 0)
            continue;
        Click((boxes[row].left + boxes[row].right) / 2, (boxes[row].top + boxes[row].bottom) / 2);
        ++m_PoolRowsClicked;
        return true;
    }
    return false;
}

// The first creature in the hand its untapped lands can pay for, once per card and turn.
bool OnlineBot::CastCreature()
{
    for (const GUI_Window* w : HandWindows()) {
        const CardActor* const card = GetCardWindowActor(w);
        if (card->GetCardType() != CT_CREATURE || !LandsCover(card->GetCost()) ||
            std::find(m_Tried.begin(), m_Tried.end(), card) != m_Tried.end())
            continue;
        m_Tried.push_back(card);
        if (!ClickWindow(w))
            continue;
        ++m_CastsStarted;
        return true;
    }
    return false;
}

// The first instant in the hand its untapped lands can pay for, once per card and turn.
bool OnlineBot::CastInstant(bool inResponse)
{
    SpellStack& stack = GetSpellStack();
    const StackEntry* const top = stack.GetTopEntry();
    const bool answers = top != nullptr && top->card != nullptr && top->card->GetOwner() == PLAYER_CPU;
    if (GetTableSelection().pendingSpell != nullptr || GetPaymentState().paying ||
        (inResponse ? !answers : stack.GetCount() != 0))
        return false;
    for (const GUI_Window* w : HandWindows()) {
        const CardActor* const card = GetCardWindowActor(w);
        // A spell that counters a spell waits for one on the stack.
        const bool counters = card->GetSpellTarget()->state == ON_STACK;
        if (card->GetCardType() != CT_INSTANT || !LandsCover(card->GetCost()) || (counters && !answers) ||
            std::find(m_Tried.begin(), m_Tried.end(), card) != m_Tried.end())
            continue;
        m_Tried.push_back(card);
        if (!ClickWindow(w))
            continue;
        ++m_InstantsStarted;
        return true;
    }
    return false;
}

// The advice box asks which mode the spell takes: the first time the first answer, then the other, in turn.
bool OnlineBot::AnswerSpellMode()
{
    const Messagebox* const box = GetOnlineAdviceBox();
    if (box == nullptr || box->GetButtonCount() != 2)
        return false;
    const int index = m_Policy == LearnerPolicy::NeverCasts   ? 0
                      : m_Policy == LearnerPolicy::LastButton ? 1
                                                              : m_ModesAnswered % 2;
    ++m_ModesAnswered;
    ClickAdviceButtonNow(index);
    Answer(Prompt::SpellMode);
    return true;
}

// The advice box with its one OK button is read and closed; a Cancel is left alone, the field's prompts go on.
bool OnlineBot::AnswerAdvice()
{
    const Messagebox* const box = GetOnlineAdviceBox();
    if (box == nullptr || box->GetButtonCount() != 1 || m_LeavesAdvice)
        return false;
    const char16_t* const cancel = GetString(u"STR_Cancel");
    if (cancel != nullptr && box->GetButton(0)->GetText() == cancel && m_Policy != LearnerPolicy::CancelsPrompts)
        return false;
    ClickAdviceButtonNow(0);
    Answer(Prompt::Advice);
    return true;
}

bool OnlineBot::ClickAdviceButtonNow(int index)
{
    const Messagebox* const box = GetOnlineAdviceBox();
    if (box == nullptr || index >= box->GetButtonCount())
        return false;
    const TextButton* const button = box->GetButton(index);
    Click((button->GetLeft() + button->GetRight()) / 2, (button->GetTop() + button->GetBottom()) / 2);
    return true;
}

void OnlineBot::ClickZone(int zone)
{
    const RasterRect& r = GetGameDisplay()->GetZoneRectByIndex(zone);
    Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The field asks for the target of the learner's instant: a player it may aim at (the opponent first), else a card
// on the table the rules accept (the opponent's first), else Cancel.
bool OnlineBot::ChooseSpellTarget()
{
    const TableSelection& selection = GetTableSelection();
    const bool ability = selection.pendingSpell == nullptr && selection.pendingAbility != nullptr &&
                         selection.abilityStep == ABILITY_CHOOSE_TARGET;
    // A spell cast in the learner's main phase waits for its target as the card being cast, an instant as the
    // selection's pending spell.
    CardActor* const spell = ability                              ? selection.pendingAbility
                             : selection.pendingSpell != nullptr ? selection.pendingSpell
                                                                  : GetHumanCastingCard();
    if (spell == nullptr || spell->GetChosenTarget() != nullptr ||
        !(FieldShows(u"ONL_CHOOSE_TARGET") || (ability && FieldShows(u"ONL_CHOOSE_SAC_TARGET"))))
        return false;
    Answer(Prompt::Target);
    if (m_Policy == LearnerPolicy::CancelsPrompts) {
        ++m_TargetsCancelled;
        PressFieldButton(0);
        return true;
    }
    const TargetSpec& target = ability ? spell->GetAbility()->target : *spell->GetSpellTarget();
    const bool helps = !ability && (spell->GetState() == 1 || spell->GetState() == 2);
    if (target.opponent && !helps) {
        ClickZone(CPU_PANEL_ZONE);
        return true;
    }
    if (target.caster) {
        ClickZone(HUMAN_PANEL_ZONE);
        return true;
    }
    for (const int owner : {PLAYER_CPU, PLAYER_HUMAN}) {
        for (CardActor* const card : GetCardActors()) {
            if (card->GetOwner() == owner && !card->IsHeld() &&
                ChooseTarget(spell, card, ability, true, false, nullptr) == card && ClickCard(card))
                return true;
        }
    }
    ++m_TargetsCancelled;
    PressFieldButton(0);
    return true;
}

// Every creature that can attack, clicked until it attacks (a click that does not take, as on a card still
// sliding to its place, is tried once more), at most twice each; then the field button ends the declaration.
bool OnlineBot::DeclareAttacker()
{
    for (const CardActor* const card : GetCardActors()) {
        if (!IsOwnCreatureOnTable(card) || card->GetTapState() != TAP_READY || card->IsAttacking() ||
            card->IsSummoningSick() || card->GetStats().cannotAttack ||
            std::count(m_Tried.begin(), m_Tried.end(), card) >= 2)
            continue;
        m_Tried.push_back(card);
        if (ClickCard(card)) {
            ++m_AttackersDeclared;
            return true;
        }
    }
    return false;
}

// Once per CPU attack: the biggest attacker gets the first untapped creature able to stop it.
bool OnlineBot::Block()
{
    if (s_HumanBlockStep != 1 || !s_HumanBlockingEntered || m_BlockTurn == s_TurnNumber)
        return false;
    const CardActor* attacker = nullptr;
    for (const CardActor* const card : GetCardActors()) {
        if (card->GetOwner() == 1 && card->IsAttacking() && !card->IsHeld() &&
            (attacker == nullptr || card->GetStats().power > attacker->GetStats().power))
            attacker = card;
    }
    m_BlockTurn = s_TurnNumber;
    if (attacker == nullptr)
        return false;
    for (const CardActor* const card : GetCardActors()) {
        const CreatureStats& stats = card->GetStats();
        if (!IsOwnCreatureOnTable(card) || card->GetTapState() == TAP_TAPPED || stats.hasCannotBlock ||
            (attacker->GetStats().flying && !stats.flying && !stats.flyBlock) || attacker->GetStats().isUnblockable)
            continue;
        if (!ClickCard(card))
            continue;
        // The second click lands on the attacker once the first has picked the blocker.
        const std::vector<MouseStep> first = m_Pending;
        if (!ClickCard(attacker)) {
            m_Pending = first;
            return true;
        }
        std::vector<MouseStep> both = first;
        both.insert(both.end(), m_Pending.begin(), m_Pending.end());
        m_Pending = both;
        ++m_BlocksTried;
        return true;
    }
    return false;
}

void OnlineBot::PressFieldButton(int fromRight)
{
    const GameDisplay& display = *GetGameDisplay();
    // Before the scene has loaded its buttons there is nothing to press.
    if (display.m_FixedButtons[BUTTON_NO] < 0 || display.m_FixedButtons[BUTTON_YES] < 0)
        return;
    const RasterRect& field = display.GetZoneRectByIndex(FIELD_ZONE);
    const Raster& raster = *GetRaster();
    const int noWidth = raster.GetTextureWidth(display.m_FixedButtons[BUTTON_NO]);
    const int height = raster.GetTextureHeight(display.m_FixedButtons[BUTTON_NO]);
    const int yesWidth = raster.GetTextureWidth(display.m_FixedButtons[BUTTON_YES]);
    const int y = field.bottom - 3 - height / 2;
    const int right = field.right - 3 - noWidth / 2;
    Click(fromRight == 0 ? right : field.right - 3 - noWidth - 3 - yesWidth / 2, y);
}

// The learners who cast everything and who use every ability: in their own main phase, every sorcery, enchantment,
// artifact and X creature their lands pay for (an X spell's fixed part), once per card and turn.
bool OnlineBot::CastOtherSpell()
{
    if ((m_Policy != LearnerPolicy::CastsXSpells && m_Policy != LearnerPolicy::UsesAbilities) ||
        GetSpellStack().GetCount() != 0 ||
        GetTableSelection().pendingSpell != nullptr || GetPaymentState().paying)
        return false;
    for (const GUI_Window* w : HandWindows()) {
        const CardActor* const card = GetCardWindowActor(w);
        const int type = card->GetCardType();
        const bool other = type == CT_SORCERY || type == CT_ENCHANT || type == CT_ARTIFACT ||
                           (type == CT_CREATURE && card->IsXSpell());
        if (!other ||
            !LandsCover(card->GetCost()) || std::find(m_Tried.begin(), m_Tried.end(), card) != m_Tried.end())
            continue;
        m_Tried.push_back(card);
        if (!ClickWindow(w))
            continue;
        ++m_OtherSpellsStarted;
        return true;
    }
    return false;
}

// While an X spell collects its X, every ready land of the learner is tapped for it; then the field's OK casts it.
bool OnlineBot::CollectX()
{
    if (!GetTableSelection().xCostCollecting)
        return false;
    Answer(Prompt::XCost);
    for (const CardActor* const card : GetCardActors()) {
        if (IsOwnReadyLand(card) && std::find(m_XTapped.begin(), m_XTapped.end(), card) == m_XTapped.end() &&
            ClickCard(card)) {
            m_XTapped.push_back(card);
            if (m_Policy == LearnerPolicy::CastsXSpells)
                m_LandAgain = card;
            return true;
        }
    }
    PressFieldButton(0);
    return true;
}

// The learner who clicks its lands twice clicks the land it just clicked once more, once it lies still.
bool OnlineBot::ClickLandAgain()
{
    const CardActor* const land = m_LandAgain;
    if (land == nullptr)
        return false;
    constexpr int LAND_PATIENCE = 60;
    if (!land->IsHeld() && land->IsNotLeaving() && ClickCard(land)) {
        m_LandAgain = nullptr;
        return true;
    }
    if (++m_LandAgainFrames >= LAND_PATIENCE)
        m_LandAgain = nullptr;
    return false;
}

// The learner who uses every ability clicks each of its permanents whose ability its lands pay for, once per card
// and turn: in its own main phase, and in the opponent's main phase and end step.
bool OnlineBot::UseAbility()
{
    const TableSelection& selection = GetTableSelection();
    const bool ownMain = s_HumanTurn && s_MulliganState == 1 && HumanState() == 5;
    if (m_Policy != LearnerPolicy::UsesAbilities || !(ownMain || (!s_HumanTurn && IsCpuInMainOrEnd())) ||
        GetSpellStack().GetCount() != 0 || GetPaymentState().paying || selection.pendingSpell != nullptr ||
        selection.pendingAbility != nullptr || selection.xCostCollecting)
        return false;
    for (CardActor* const card : GetCardActors()) {
        if (card->GetOwner() != 0 || card->IsHeld() || card->IsInLibrary() || !card->IsNotLeaving() ||
            card->IsOnStack() || card->GetTapState() == TAP_OFF_TABLE ||
            std::find(m_Tried.begin(), m_Tried.end(), card) != m_Tried.end())
            continue;
        CardActor* payer = nullptr;
        const CardActor* const source = card->CanActivate(&payer, 0);
        if (source == nullptr)
            continue;
        const CardAbility& ability = *source->GetAbility();
        const int effect = ability.effect.effectType;
        const bool mana = effect == EFFECT_PRODUCEMANA || effect == EFFECT_CHOOSEMANA;
        const bool tap = ability.costType == COSTTYPE_TAP || ability.costType == COSTTYPE_TAPSAC;
        const CardActor* const tapped = payer != nullptr ? payer : card;
        if (mana || !LandsCover(ability.cost) ||
            (tap && (tapped->GetTapState() != TAP_READY ||
                     (tapped->GetCardType() == CT_CREATURE && tapped->IsSummoningSick()))))
            continue;
        m_Tried.push_back(card);
        if (ClickCard(card)) {
            ++m_AbilitiesStarted;
            return true;
        }
    }
    return false;
}

// One of the opponent's cards the learner can see, clicked.
bool OnlineBot::ClickOpponentCard()
{
    std::vector<const CardActor*> cards;
    for (const GUI_Window* const window : GetGUIManager()->GetWindows()) {
        const CardActor* const card = GetCardWindowActor(window);
        if (!window->IsHidden() && card != nullptr && card->GetOwner() == PLAYER_CPU && !card->IsInLibrary() &&
            std::find(cards.begin(), cards.end(), card) == cards.end())
            cards.push_back(card);
    }
    if (cards.empty())
        return false;
    if (!ClickCard(cards[static_cast<std::size_t>(m_Dice.Roll(static_cast<int>(cards.size())))]))
        return false;
    ++m_OpponentCardsClicked;
    return true;
}

// A card the learner can see, of either side, pressed, dragged across the table and let go at some point.
bool OnlineBot::DragCardAstray()
{
    std::vector<const GUI_Window*> windows;
    for (const GUI_Window* const window : GetGUIManager()->GetWindows()) {
        const CardActor* const card = GetCardWindowActor(window);
        if (!window->IsHidden() && card != nullptr && !card->IsInLibrary() &&
            card != GetCloseUpWindow()->GetCardActor())
            windows.push_back(window);
    }
    if (windows.empty())
        return false;
    if (!ClickWindow(windows[static_cast<std::size_t>(m_Dice.Roll(static_cast<int>(windows.size())))]))
        return false;
    const int fromX = m_Pending.front().x;
    const int fromY = m_Pending.front().y;
    const int width = s_ScreenRect.Width() > 0 ? s_ScreenRect.Width() : 800;
    const int height = s_ScreenRect.Height() > 0 ? s_ScreenRect.Height() : 600;
    const int toX = m_Dice.Roll(width);
    const int toY = m_Dice.Roll(height);
    m_Pending = {{plat::EventType::MouseMove, fromX, fromY, plat::BUTTON_LEFT},
                 {plat::EventType::ButtonDown, fromX, fromY, plat::BUTTON_LEFT}};
    constexpr int STEPS = 6;
    for (int i = 1; i <= STEPS; ++i)
        m_Pending.push_back({plat::EventType::MouseMove, fromX + (toX - fromX) * i / STEPS,
                             fromY + (toY - fromY) * i / STEPS, plat::BUTTON_LEFT});
    m_Pending.push_back({plat::EventType::ButtonUp, toX, toY, plat::BUTTON_LEFT});
    ++m_Drags;
    return true;
}

// The quit corner button, or a right press on the bare table for the settings menu; the learner stays there for
// two to ten seconds.
bool OnlineBot::OpenMenu()
{
    const GameDisplay& display = *GetGameDisplay();
    if (m_Dice.Chance(50)) {
        const RasterRect& quit = display.m_CornerButtonRects[4];
        if (quit.right <= quit.left)
            return false;
        Click((quit.left + quit.right) / 2, (quit.top + quit.bottom) / 2);
        m_Menu = 1;
    } else {
        const auto inside = [&display](int zone, int x, int y) {
            const RasterRect& r = display.GetZoneRectByIndex(zone);
            return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        };
        const int width = s_ScreenRect.Width() > 0 ? s_ScreenRect.Width() : 800;
        const int height = s_ScreenRect.Height() > 0 ? s_ScreenRect.Height() : 600;
        bool found = false;
        for (int tries = 0; tries < 50 && !found; ++tries) {
            const int x = m_Dice.Roll(width);
            const int y = m_Dice.Roll(height);
            if (!(inside(12, x, y) || inside(13, x, y)) || inside(2, x, y) || inside(3, x, y) || inside(6, x, y) ||
                inside(7, x, y) || GetGUIManager()->GetWindowAt(x, y) != nullptr)
                continue;
            Click(x, y, plat::BUTTON_RIGHT);
            found = true;
        }
        if (!found)
            return false;
        m_Menu = 2;
    }
    m_MenuFrames = 120 + m_Dice.Roll(480);
    m_MenuCloseTries = 0;
    ++m_MenuVisits;
    Answer(Prompt::Menu);
    return true;
}

// Once the stay is over: No on the quit warning; the settings menu's explanation read, then the menu's OK.
bool OnlineBot::StayInMenu()
{
    if (m_MenuFrames > 0) {
        --m_MenuFrames;
        return true;
    }
    GameDisplay& display = *GetGameDisplay();
    constexpr int CLOSE_TRIES = 5;
    if (++m_MenuCloseTries > CLOSE_TRIES) {
        m_Menu = 0;
        return false;
    }
    if (m_Menu == 1) {
        const OldDialog* const warning = display.GetMessageDialog(2);
        const OldButton* const yesNo = warning != nullptr ? warning->GetButtonA() : nullptr;
        if (!display.m_bQuitPromptOpen || yesNo == nullptr) {
            m_Menu = 0;
            return false;
        }
        // Yes and No are the two halves of the warning's one button.
        Click(yesNo->GetRight() - (yesNo->GetRight() - yesNo->GetLeft()) / 4,
              (yesNo->GetTop() + yesNo->GetBottom()) / 2);
        return true;
    }
    const SettingsMenuState& menu = GetSettingsMenu();
    if (!GetTableSelection().settingsMenuOpen) {
        m_Menu = 0;
        return false;
    }
    const OldDialog* const explanation = display.GetMessageDialog(5);
    if (menu.explaining && explanation != nullptr && explanation->GetButtonA() != nullptr) {
        const OldButton* const ok = explanation->GetButtonA();
        Click((ok->GetLeft() + ok->GetRight()) / 2, (ok->GetTop() + ok->GetBottom()) / 2);
        return true;
    }
    Click(menu.x + 300, menu.y + 450);
    return true;
}

int HumanState()
{
    const Actor* const human = FindActorByName(u"player");
    return human == nullptr ? -1 : human->GetState();
}

int CpuState()
{
    const Actor* const cpu = FindActorByName(u"cpuplayer");
    return cpu == nullptr ? -1 : cpu->GetState();
}

} // namespace test
