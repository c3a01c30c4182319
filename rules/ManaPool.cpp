/*
 * Keeps each player's mana pool, the mana each player could still make from ready sources, and the
 * state of the human's payment in progress. Sources tapped by clicks add to a pool.
 * BeginManaPayment (online) and CheckManaPaymentPhysical (physical) weigh that pool against a
 * card's cost, and PayAbilityCost picks between them for abilities. The shared PaymentState
 * records whether a payment is running, what the cost still owes, the symbols the online prompt
 * shows, the mana taken so far and the online queue of tapped lands used for undo. Most changes to
 * a pool end by recounting available mana, so the cached totals follow the pool and the table.
 */
#include "rules/ManaPool.h"

#include "cards/LifeToken.h"
#include "cards/CardActor.h"
#include "engine/core/StringTable.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "engine/sound/Wave.h"
#include "gamestate/OnlineAdviceWords.h"
#include "rules/BoardQueries.h"
#include "rules/HumanPayment.h"
#include "rules/PlayerState.h"

#include <algorithm>

namespace {

// The single payment in progress; ResetManaPoolState replaces it with a default-built value.
PaymentState s_Payment;
// Available mana per player, recounted by UpdateAvailableMana and read through GetAvailableMana.
ManaCost s_Available[2];

// The human's total counts ready sources plus what already sits in the pool; the CPU's counts only
// the ready sources. Land colours are gathered from every qualifying land, tapped or not.
void UpdateAvailableMana(int player, bool forCpu)
{
    PlayerState* const record = GetPlayerState(player);
    ManaCost& available = s_Available[player];
    available.Clear();
    record->m_LandColours.Clear();
    for (const CardActor* const card : GetCardActors()) {
        // Only sources the CPU's payers tap count for it, so it never plans with mana it cannot pay.
        if (card->GetOwner() != player || !card->CanAct() || !IsManaSource(*card, false))
            continue;
        if (card->IsLand())
            record->m_LandColours.Add(*card->GetManaCounters());
        // A source attached to a host counts as ready only when its host is, so the host's tap
        // state is read.
        const CardActor* const tapper = card->GetHost() != nullptr ? card->GetHost() : card;
        if (tapper->GetTapState() == TAP_READY)
            available.Add(GetManaProduction(*card));
    }
    if (!forCpu)
        available.Add(record->m_ManaPool);
}

// x against g: 3 above, 0 equal, 2 below.
int Compare(int x, int g)
{
    return x > g ? PAY_TOO_MUCH : x == g ? PAY_EXACT : PAY_TOO_LITTLE;
}

} // namespace

// A mana source taps with no mana cost. Mana-choosing effects count only when forCpu is set.
bool IsManaSource(const CardActor& card, bool forCpu)
{
    const CardAbility& ability = *card.GetAbility();
    if (ability.costType != COSTTYPE_TAP || ability.cost.Total() != 0)
        return false;
    return ability.effect.effectType == EFFECT_PRODUCEMANA || (forCpu && ability.effect.effectType == EFFECT_CHOOSEMANA);
}

const ManaCost& GetManaProduction(const CardActor& card)
{
    return card.GetAbility()->effect.manaProduced;
}

void UpdateHumanAvailableMana()
{
    UpdateAvailableMana(PLAYER_HUMAN, false);
}

void UpdateCpuAvailableMana()
{
    UpdateAvailableMana(PLAYER_CPU, true);
}

const ManaCost& GetAvailableMana(int player)
{
    return s_Available[player == PLAYER_CPU ? 1 : 0];
}

void AddToPlayerPool(const ManaCost& amount, int player)
{
    // The human's available mana is recounted even when the CPU's pool changed.
    if (PlayerState* const record = GetPlayerState(player))
        record->m_ManaPool.Add(amount);
    UpdateHumanAvailableMana();
}

bool PayFromPool(const ManaCost& cost, ManaCost& pool)
{
    // All or nothing: when the pool cannot cover the cost, it stays unchanged. A cost of 1 red
    // against a pool of 2 red leaves 1 red and returns true.
    if (!IsCostCoveredBy(cost, pool))
        return false;
    pool.Add(cost.Negated());
    return true;
}

bool PayFromPlayerPool(const ManaCost& cost, int player)
{
    PlayerState* const record = GetPlayerState(player);
    if (record == nullptr)
        return false;
    const bool paid = PayFromPool(cost, record->m_ManaPool);
    if (player == PLAYER_CPU)
        UpdateCpuAvailableMana();
    else
        UpdateHumanAvailableMana();
    return paid;
}

void ReturnPaidToPool(int player)
{
    // The paid mana is cleared even when the player has no record, so it cannot be returned twice.
    if (PlayerState* const record = GetPlayerState(player))
        record->m_ManaPool.Add(s_Payment.paidSoFar);
    s_Payment.paidSoFar.Clear();
}

void ClearPlayerManaPool(int player)
{
    // Besides emptying the pool, this ends the payment and forgets the paid mana and the
    // tapped-land queue. It also unmarks every non-land mana producer on the table as mana-ready,
    // whoever owns it.
    s_Payment.paying = false;
    if (PlayerState* const record = GetPlayerState(player))
        record->m_ManaPool.Clear();
    s_Payment.paidSoFar.Clear();
    std::fill(std::begin(s_Payment.tappedLands), std::end(s_Payment.tappedLands), nullptr);
    for (CardActor* const card : GetCardActors()) {
        if (!card->IsLand() && card->GetAbility()->effect.effectType == EFFECT_PRODUCEMANA)
            card->SetManaReady(false);
    }
    UpdateHumanAvailableMana();
}

bool IsPoolUnambiguous(int player)
{
    // An empty pool is ambiguous. The generic counter is not a colour, so 2 red and 1 generic is
    // unambiguous, while 1 red and 1 green is not; this lets generic cost be spent without asking
    // which mana to use.
    const PlayerState* const record = GetPlayerState(player);
    if (record == nullptr || record->m_ManaPool.Total() == 0)
        return false;
    const ManaCost& pool = record->m_ManaPool;
    const int colours = (pool.red != 0) + (pool.green != 0) + (pool.blue != 0) + (pool.black != 0) + (pool.white != 0);
    return colours <= 1;
}

bool HumanPoolCovers(const ManaCost& cost)
{
    return IsCostCoveredBy(cost, GetPlayerState(PLAYER_HUMAN)->m_ManaPool);
}

void ComputeOutstandingCost(CardActor& card, bool isAbility)
{
    // Owed colours are cost minus paid, floored at 0. Generic is not derived from paid mana. It
    // lives in m_GenericOwed, loaded from the cost only while that holds -1 and lowered one at a
    // time as mana is spent on it. A cost of 2 generic and 1 red with 1 red paid owes 0 red and 2
    // generic.
    const ManaCost& cost = isAbility ? card.GetAbility()->cost : card.GetCost();
    const ManaCost& paid = card.GetPaidMana();
    ManaCost& out = s_Payment.outstanding;
    for (int i = 1; i < 6; ++i)
        out.At(i) = std::max(0, cost.At(i) - paid.At(i));
    if (card.m_GenericOwed == -1)
        card.m_GenericOwed = cost.generic;
    out.generic = card.m_GenericOwed;
}

void CollectSourcesForMana(std::vector<CardActor*>& sources, ManaCost& amount)
{
    // Walks the table from the last actor backwards and picks tapped producers whose production
    // still fits in amount, taking it out of amount. A land must carry no Brailmel aura, and any
    // other producer must be mana-ready; owners are not checked. With amount 2 red and three
    // tapped one-red lands, the first two found are picked and amount ends empty.
    const std::vector<CardActor*> cards = GetCardActors();
    for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
        CardActor* const card = *it;
        if (!card->CanAct() || card->GetTapState() != TAP_TAPPED ||
            card->GetAbility()->effect.effectType != EFFECT_PRODUCEMANA)
            continue;
        const ManaCost& production = GetManaProduction(*card);
        if (!IsCostCoveredBy(production, amount))
            continue;
        const bool taken = card->IsLand() ? CountBrailmelAuras(card) == 0 : card->IsManaReady();
        if (taken && PayFromPool(production, amount))
            sources.push_back(card);
    }
}

void SettleTappedSources()
{
    // Untaps each tapped source whose mana still sits unspent in the human's pool and removes that
    // mana. The search runs on a copy, so it does not consume the real pool.
    std::vector<CardActor*> sources;
    ManaCost pool = GetPlayerState(PLAYER_HUMAN)->m_ManaPool;
    CollectSourcesForMana(sources, pool);
    for (CardActor* const source : sources) {
        PayFromPlayerPool(GetManaProduction(*source), PLAYER_HUMAN);
        source->SetTapState(TAP_READY);
    }
}

void ApplyManaBurn(int player)
{
    // Only the human takes burn. A non-empty pool that no tapped source accounts for is emptied
    // without damage. Otherwise the damage equals the pool's total (3 mana left gives 3 damage),
    // and the pool is then emptied.
    if (player != PLAYER_HUMAN)
        return;
    PlayerState& human = *GetPlayerState(PLAYER_HUMAN);
    std::vector<CardActor*> sources;
    ManaCost copy = human.m_ManaPool;
    CollectSourcesForMana(sources, copy);
    if (human.m_ManaPool.Total() != 0 && sources.empty()) {
        ClearPlayerManaPool(PLAYER_HUMAN);
    } else if (human.m_ManaPool.Total() != 0) {
        const int previous = human.GetLife();
        human.TakeDamage(human.m_ManaPool.Total(), true);
        PlayStream(u"data\\sfx\\manaburn.wav");
        if (!IsOnlineLesson())
            ShowHumanLifeChange(1, previous);
        ClearPlayerManaPool(PLAYER_HUMAN);
    }
}

void AppendTappedLand(CardActor* card)
{
    if (card == nullptr || card->GetTapState() != TAP_TAPPED)
        return;
    // A land goes into the first free slot; when every slot is taken, the land is not recorded.
    for (CardActor*& slot : s_Payment.tappedLands) {
        if (slot == nullptr) {
            slot = card;
            return;
        }
    }
}

void UndoLastTappedLand()
{
    // The undo request is cleared first, whatever follows. The last queued land is given back only
    // when it is still tapped, carries no Brailmel aura and its mana counters are still in the
    // pool; otherwise the queue stays as it was.
    s_Payment.undoRequest = false;
    if (!IsOnlineLesson())
        return;
    int last = -1;
    while (last + 1 < TAPPED_LAND_CAPACITY && s_Payment.tappedLands[last + 1] != nullptr)
        ++last;
    if (last < 0)
        return;
    CardActor* const land = s_Payment.tappedLands[last];
    ManaCost& pool = GetPlayerState(PLAYER_HUMAN)->m_ManaPool;
    const ManaCost& colours = *land->GetManaCounters();
    if (land->GetTapState() != TAP_TAPPED || !IsCostCoveredBy(colours, pool) || CountBrailmelAuras(land) != 0)
        return;
    PayFromPool(colours, pool);
    land->SetTapState(TAP_READY);
    s_Payment.tappedLands[last] = nullptr;
    // Once the pool is empty, no queued land's mana remains, so the whole queue is forgotten.
    if (pool.Total() == 0)
        std::fill(std::begin(s_Payment.tappedLands), std::end(s_Payment.tappedLands), nullptr);
    UpdateHumanAvailableMana();
}

namespace {

// A pool row's counter: 0 white, 1 blue, 2 black, 3 red, 4 green, 5 generic.
constexpr int ROW_COUNTER[6] = {5, 3, 4, 1, 2, 0};

// Resets five symbol slots to x 26, 41, 56, 71, 86, y 3 and kind 0. The generic owed goes into the
// first slot as kind 5 plus the amount (2 owed gives 7). The remaining slots get one symbol per
// owed mana of a single colour, the first outstanding in ORDER; other colours are not shown.
void FillSymbols(int genericOwed)
{
    PaymentState::Symbol* const slots = s_Payment.symbols;
    for (int i = 0; i < 5; ++i)
        slots[i] = {0, 26 + 15 * i, 3};
    int next = 0;
    if (genericOwed > 0)
        slots[next++].kind = 5 + genericOwed;
    // The first outstanding colour in the order black, blue, green, red, white.
    constexpr struct {
        int counter;
        int kind;
    } ORDER[5] = {{4, 3}, {3, 2}, {2, 5}, {1, 4}, {5, 1}};
    for (const auto& colour : ORDER) {
        const int owed = s_Payment.outstanding.At(colour.counter);
        if (owed == 0)
            continue;
        for (int n = 0; n < owed && next < 5; ++n)
            slots[next++].kind = colour.kind;
        break;
    }
}

// One mana for the generic owed, in the order generic, white, blue, black, red, green.
void TakeOneForGeneric(CardActor& card, ManaCost& pool)
{
    // With nothing in the pool, every counter stays unchanged.
    for (const int counter : {0, 5, 3, 4, 1, 2}) {
        if (pool.At(counter) > 0) {
            --pool.At(counter);
            ++s_Payment.paidSoFar.At(counter);
            ++card.GetPaidMana().At(counter);
            --card.m_GenericOwed;
            return;
        }
    }
}

bool FinishPaid()
{
    s_Payment.paying = false;
    s_Payment.paidSoFar.Clear();
    return true;
}

bool OnlyGenericOutstanding()
{
    return !s_Payment.outstanding.HasColour();
}

// The online payment prompt with the outstanding symbols; true when its cancel button was clicked, which gives
// the payment up.
bool CancelledAtPrompt(CardActor& card, bool isAbility, const char16_t* key)
{
    GameDisplay* const display = GetGameDisplay();
    if (!IsOnlineLesson() || display == nullptr)
        return false;
    const char16_t* const text = GetString(key);
    // The five symbols are flattened into kind, x, y triples for the display.
    int slots[15] = {};
    for (int i = 0; i < 5; ++i) {
        slots[i * 3] = s_Payment.symbols[i].kind;
        slots[i * 3 + 1] = s_Payment.symbols[i].x;
        slots[i * 3 + 2] = s_Payment.symbols[i].y;
    }
    if (display->ShowSymbolPrompt(text != nullptr ? text : u"", 6, slots) == 0)
        return false;
    // Any nonzero answer from the prompt counts as a cancel, and the matching cancel path resets
    // the card and the payment slots.
    if (isAbility)
        CancelPayment(card);
    else
        CancelPaymentOnCard(&card);
    return true;
}

} // namespace

const char16_t* PaymentPromptKey(const ManaCost& pool, int costGeneric)
{
    // When the pool cannot cover the generic cost, the prompt asks for lands, and also mentions
    // the pool when it holds something; otherwise it asks for pool mana. A pool of 1 against
    // generic 3 gives the land-and-pool key.
    if (pool.Total() < costGeneric)
        return pool.Total() != 0 ? u"ONL_PAY_LandAndPool" : u"ONL_PAY_Land";
    return u"ONL_PAY_Pool";
}

// Returns true once the cost is fully paid, and false while mana is still owed or after a cancel;
// a free cost returns true at once. Each call continues from the card's paid mana and
// m_GenericOwed.
bool BeginManaPayment(CardActor& card, bool isAbility, int clickedRow)
{
    s_Payment.paying = false;
    const ManaCost& cost = isAbility ? card.GetAbility()->cost : card.GetCost();
    if (cost.Total() == 0)
        return true;
    ManaCost& pool = GetPlayerState(PLAYER_HUMAN)->m_ManaPool;
    ComputeOutstandingCost(card, isAbility);
    FillSymbols(card.m_GenericOwed);
    if (s_Payment.outstanding.HasColour()) {
        s_Payment.paying = true;
        if (CancelledAtPrompt(card, isAbility, isAbility ? u"PRE_ONL_PAY_Ability" : u"PRE_ONL_PAY_Spell"))
            return false;
        // Only one colour is paid per call: the first in counter order that is both owed and
        // present in the pool, up to what the pool holds.
        for (const int counter : {1, 2, 3, 4, 5}) {
            const int owed = s_Payment.outstanding.At(counter);
            if (owed == 0 || pool.At(counter) == 0)
                continue;
            const int take = std::min(owed, pool.At(counter));
            pool.At(counter) -= take;
            s_Payment.paidSoFar.At(counter) += take;
            card.GetPaidMana().At(counter) += take;
            break;
        }
        ComputeOutstandingCost(card, isAbility);
        if (OnlyGenericOutstanding()) {
            // When only generic is owed and the pool holds exactly that much, the whole pool is
            // spent at once.
            if (pool.Total() == s_Payment.outstanding.generic && s_Payment.outstanding.generic != 0) {
                ClearPlayerManaPool(PLAYER_HUMAN);
                return FinishPaid();
            }
            if (s_Payment.outstanding.Total() == 0)
                return FinishPaid();
        }
        // Generic is then taken one mana at a time while the pool holds a single colour, so no
        // choice of mana is needed.
        while (card.m_GenericOwed > 0 && IsPoolUnambiguous(PLAYER_HUMAN)) {
            TakeOneForGeneric(card, pool);
            ComputeOutstandingCost(card, isAbility);
        }
        UpdateHumanAvailableMana();
        if (s_Payment.outstanding.Total() != 0)
            return false;
        return FinishPaid();
    }
    if (card.m_GenericOwed > 0) {
        s_Payment.paying = true;
        // The generic-only path spends one mana from the clicked pool row. With 2 generic owed and
        // a pool of 1 red and 1 green, a click on row 3 (counter 1) leaves 1 green and 1 owed. The
        // pool total then equals the owed generic, so the pool is cleared and the payment is done.
        if (clickedRow >= 0 && clickedRow < 6) {
            const int counter = ROW_COUNTER[clickedRow];
            if (pool.At(counter) > 0) {
                --pool.At(counter);
                ++s_Payment.paidSoFar.At(counter);
                ++card.GetPaidMana().At(counter);
                --card.m_GenericOwed;
            }
        }
        ComputeOutstandingCost(card, isAbility);
        if (card.m_GenericOwed <= 0)
            return FinishPaid();
        if (pool.Total() == card.m_GenericOwed) {
            ClearPlayerManaPool(PLAYER_HUMAN);
            return FinishPaid();
        }
        while (card.m_GenericOwed > 0 && IsPoolUnambiguous(PLAYER_HUMAN)) {
            TakeOneForGeneric(card, pool);
            ComputeOutstandingCost(card, isAbility);
        }
        UpdateHumanAvailableMana();
        if (card.m_GenericOwed <= 0)
            return FinishPaid();
        // Mana is still owed, so the prompt asks for more, choosing its key by comparing the pool
        // with the cost's generic.
        CancelledAtPrompt(card, isAbility, PaymentPromptKey(pool, cost.generic));
        return false;
    }
    return false;
}

int GetManaPoolSymbolAt(int mouseX, int mouseY, int left, int top, int right, int bottom, bool clickPending,
                        bool colourChoicePending)
{
    // Returns -1 unless, online, a click is pending strictly inside the rectangle and within the
    // band from 60% to 93% of its width. A pending colour choice adds 10 to the row.
    if (!IsOnlineLesson() || !clickPending)
        return -1;
    if (mouseX <= left || mouseX >= right || mouseY <= top || mouseY >= bottom)
        return -1;
    const int width = right - left;
    const int x0 = left + static_cast<int>(0.6f * static_cast<float>(width));
    const int x1 = x0 + static_cast<int>(0.33f * static_cast<float>(width));
    if (mouseX <= x0 || mouseX >= x1)
        return -1;
    // Rows are (height+1)/6 pixels tall. With top 100 and bottom 219, rows are 20 pixels and y 165
    // is row 3. A rectangle under 5 pixels tall gives zero-pixel rows and ignores the click.
    const int rowHeight = (bottom - top + 1) / 6;
    if (rowHeight < 1)
        return -1;
    const int row = (mouseY - top) / rowHeight;
    return colourChoicePending ? row + 10 : row;
}

int GetClickedPoolRow()
{
    constexpr int PLAYER_STATUS_ZONE = 7;
    const GameDisplay* const display = GetGameDisplay();
    if (display == nullptr)
        return -1;
    const RasterRect& panel = display->GetZoneRectByIndex(PLAYER_STATUS_ZONE);
    return GetManaPoolSymbolAt(MouseState.x, MouseState.y, panel.left, panel.top, panel.right, panel.bottom,
                               MouseState.leftClicked != 0, g_ManaColoursToChoose > 0);
}

bool TakePoolSymbol(int row, ManaCost& out)
{
    // Moves one mana of the row's counter out of the pool into out. An empty counter, or a row
    // outside 0 to 5, leaves out empty.
    out.Clear();
    if (!IsOnlineLesson() || row < 0 || row >= 6)
        return false;
    ManaCost& pool = GetPlayerState(PLAYER_HUMAN)->m_ManaPool;
    const int counter = ROW_COUNTER[row];
    if (pool.At(counter) <= 0)
        return false;
    --pool.At(counter);
    out.At(counter) = 1;
    UpdateHumanAvailableMana();
    return true;
}

int CheckManaPaymentPhysical(const CardActor& card, bool isAbility)
{
    // Returns a PAY_ value: exact, too much, too little, nothing yet or wrong colours. An exact
    // match, a free cost and an empty pool are settled first. A colourless cost compares the
    // pool's total with its generic, so pool 3 against generic 2 is too much.
    const ManaCost& pool = GetPlayerState(PLAYER_HUMAN)->m_ManaPool;
    const ManaCost& cost = isAbility ? card.GetAbility()->cost : card.GetCost();
    const int g = cost.generic;
    if (pool == cost)
        return PAY_EXACT;
    if (cost.Total() == 0)
        return pool.Total() == 0 ? PAY_EXACT : PAY_TOO_MUCH;
    if (pool.Total() == 0)
        return PAY_NOTHING_YET;
    if (!cost.HasColour())
        return Compare(pool.Total(), g);
    ManaCost coloured = cost;
    coloured.generic = 0;
    const ManaCost inColours = KeepCoveredColours(pool, coloured);
    // The pool's mana of colours the cost does not name. Every colour of the cost is left out, not only its
    // first: with the first alone, an exact payment of a two-colour cost counted its second colour twice.
    ManaCost others = pool;
    // Only counters 1 to 5 are cleared, so the pool's generic counter stays among the others.
    for (const int index : {1, 2, 3, 4, 5}) {
        if (cost.At(index) != 0)
            others.At(index) = 0;
    }
    // extra is what inColours holds beyond the cost's coloured part, and with generic owed, others
    // and extra go toward it. A shortfall in a named colour (negative extra) is too little when
    // others fit within the generic, and wrong colours when they exceed it.
    if (g > 0) {
        const int extra = inColours.Total() - coloured.Total();
        if (others.Total() == 0)
            return Compare(extra, g);
        if (extra == 0)
            return Compare(others.Total(), g);
        if (extra > 0)
            return Compare(others.Total() + extra, g);
        return others.Total() <= g ? PAY_TOO_LITTLE : PAY_WRONG_COLOURS;
    }
    // Without generic, other colours in the pool are surplus when the named colours are covered,
    // and wrong colours otherwise.
    if (others.Total() == 0)
        return Compare(inColours.Total(), cost.Total());
    return inColours.Total() >= cost.Total() ? PAY_TOO_MUCH : PAY_WRONG_COLOURS;
}

int PayAbilityCost(CardActor& card)
{
    // The first call of a payment marks it running. The returned PAY_ state ends the payment when
    // it is exact.
    if (!s_Payment.paying) {
        if (IsOnlineLesson()) {
            // The ability's cost is paid afresh: the card's record still holds what was paid to cast it, which
            // would count against the ability's colours and leave nothing to ask for.
            card.m_GenericOwed = -1;
            card.GetPaidMana().Clear();
        }
        s_Payment.paying = true;
    }
    int state = CheckManaPaymentPhysical(card, true);
    // Online, the physical check is overridden: a finished BeginManaPayment counts as exact,
    // anything else as too little.
    if (IsOnlineLesson())
        state = BeginManaPayment(card, true, GetClickedPoolRow()) ? PAY_EXACT : PAY_TOO_LITTLE;
    const CardAbility& ability = *card.GetAbility();
    // A mana-pump ability may take a whole multiple of its coloured cost. A pool copy is paid down
    // step by step, and an empty copy counts as exact, so cost 1 red with a pool of 3 red empties
    // after three steps.
    if (state == PAY_TOO_MUCH && ability.effect.effectType == EFFECT_PTMOD_MANAPUMP && ability.cost.HasColour()) {
        ManaCost copy = GetPlayerState(PLAYER_HUMAN)->m_ManaPool;
        ManaCost step = ability.cost;
        step.generic = 0;
        while (copy.Total() != 0 && PayFromPool(step, copy)) {
        }
        if (copy.Total() == 0)
            state = PAY_EXACT;
    }
    if (state == PAY_EXACT)
        s_Payment.paying = false;
    return state;
}

PaymentState& GetPaymentState()
{
    return s_Payment;
}

void ResetManaPoolState()
{
    s_Payment = PaymentState();
    // Both available totals stay empty until the next recount.
    s_Available[0].Clear();
    s_Available[1].Clear();
}
