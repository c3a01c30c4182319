/*
 * Animates the CPU's card draws: a hand sprite comes down over the CPU's library, flicks card
 * backs one at a time toward the CPU's hand of backs, then leaves. Each back becomes a real card
 * in that hand when it lands. UpdateDrawHand runs once per frame and drives the state machine held
 * in s_Hand. AtRest restarts that machine whenever the CPU has draws pending and nothing holds it
 * back. Backs are owned by s_Hand.inFlight while the sprite list keeps a raw pointer to each, so
 * every removal unlists a back before it is destroyed.
 */
#include "lessons/DrawingHand.h"

#include "cards/CardActor.h"
#include "cards/LifeToken.h"
#include "cards/TableInput.h"
#include "engine/core/FrameWake.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "engine/scene/ScriptParser.h"
#include "gamestate/Intro.h"
#include "gui/Sprite.h"
#include "gui/SpriteList.h"
#include "lessons/HandSprite.h"
#include "platform/Platform.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/PlayerState.h"
#include "rules/SpellStack.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The draw-hand states, which UpdateDrawHand steps through in this order. HAND_AT_REST falls to
// the switch's default, where AtRest waits for the next draw.
constexpr int HAND_START = 0;
constexpr int HAND_COMING_DOWN = 1;
constexpr int HAND_DEALING = 2;
constexpr int HAND_GOING_AWAY = 3;
constexpr int HAND_CARDS_LANDING = 4;
constexpr int HAND_AT_REST = 5;
constexpr float CARD_BACK_DEPTH = 500.0f;
// One back leaves per interval: Deal launches a back, then allows the next once this many
// milliseconds have passed since the stamp.
constexpr std::uint32_t DEAL_INTERVAL_MS = 200;
constexpr int OPENING_HAND = 7;
// A card back arrives at the size of the CPU's hand of backs.
constexpr int BACK_WIDTH = 36;
constexpr int BACK_HEIGHT = 54;

// The single draw-hand run. ResetDrawHand returns it to these defaults, which start at rest.
struct DrawingHand {
    int state = HAND_AT_REST;
    // The number of backs this run deals. LaunchCardBack lowers it to dealt when the library runs
    // out, which ends the dealing.
    int toDeal = 0;
    int dealt = 0;
    // The time the current deal interval, or the hand's arrival, began. Deal measures both the
    // interval and the final press from it.
    std::uint32_t stamp = 0;
    // Whether this interval's back has already left. It is cleared when the interval elapses, so
    // the next frame launches another.
    bool launched = false;
    // Set from outside. It keeps AtRest from starting a run and lets IsDrawHandAtRest report rest
    // even with draws pending.
    bool stopped = false;
    std::vector<std::unique_ptr<Sprite>> inFlight;
};

DrawingHand s_Hand;

// A missing token counts as idle, so its absence never holds a draw back.
bool IsLifeTokenIdle()
{
    const LifeToken* const token = GetLifeToken(PLAYER_HUMAN);
    return token == nullptr || token->IsIdle();
}

void List(Sprite* sprite)
{
    GetSpriteList()->Add(sprite);
}

void Unlist(Sprite* sprite)
{
    if (SpriteList* const list = FindSpriteList())
        list->Remove(sprite);
}

float Distance(float x0, float y0, float x1, float y1)
{
    return std::hypot(x1 - x0, y1 - y0);
}

// The drawn card joins the CPU's hand: the next card of its library, or the lesson's forced first card.
void TakeDrawnCard()
{
    PlayerState& cpu = *GetPlayerState(PLAYER_CPU);
    // The draw index is clamped into the library array, so an index past its end reads the last
    // slot.
    const int next = std::clamp(cpu.m_NextDrawIndex, 0, LIBRARY_CAPACITY - 1);
    const int forced = GetForcedFirstCard(PLAYER_CPU);
    // Only the draw at index 0 takes the forced card, and only when GetForcedFirstCard returns
    // nonzero.
    const int id = next == 0 && forced != 0 ? forced : cpu.m_Library[static_cast<std::size_t>(next)];
    CardActor* const card = CreateCardActor(id, PLAYER_CPU);
    // The draw index and the table's CPU hand count advance even when no actor is created, keeping
    // the library position in step with the backs dealt.
    ++cpu.m_NextDrawIndex;
    ++GetTableInput().cpuHandCount;
    // Pending draws are used up only after the intro has finished.
    if (IsIntroFinished() && cpu.m_CardsToDraw > 0)
        --cpu.m_CardsToDraw;
    if (card == nullptr)
        return;
    card->SetOwner(PLAYER_CPU);
    card->SetInLibrary(false);
    card->SetHeld(true);
    SpellStack& stack = GetSpellStack();
    // A land search waiting on a draw takes this card as the card the stack resolves. Clearing the
    // flag lets only one drawn card answer it.
    if (stack.m_LandSearch) {
        stack.m_LandSearch = false;
        stack.m_ResolvingTargetCard = card;
    }
}

void Start(std::uint32_t now)
{
    // Start stays in HAND_START while the life token moves. A failed TakeHandSprite likewise
    // leaves the state unchanged, so the next frame tries again.
    if (!IsLifeTokenIdle())
        return;
    s_Hand.dealt = 0;
    // With nothing to deal, the run ends at once without taking the hand sprite.
    if (s_Hand.toDeal <= 0) {
        s_Hand.state = HAND_AT_REST;
        return;
    }
    if (!TakeHandSprite(HandUser::Drawing))
        return;
    RasterRect library;
    GetGameDisplay()->GetOpponentLibraryRect(library, false);
    const int x = HandXOver(library);
    StartHand(x, x, HandYOver(library), now);
    s_Hand.state = HAND_COMING_DOWN;
}

void LaunchCardBack(std::uint32_t now)
{
    PlayerState& cpu = *GetPlayerState(PLAYER_CPU);
    // CpuLibraryRemaining already subtracts the backs in flight. Running out marks the
    // empty-library draw and sets toDeal to dealt, which stops Deal from launching more.
    if (CpuLibraryRemaining() < 1) {
        cpu.m_CardsToDraw = 0;
        cpu.SetDrewFromEmptyLibrary(true);
        s_Hand.toDeal = s_Hand.dealt;
        return;
    }
    const GameDisplay& display = *GetGameDisplay();
    RasterRect library;
    display.GetOpponentLibraryRect(library, false);
    // Dealt into the CPU's hand of backs, not the human's hand row.
    const RasterRect& handArea = display.m_CpuHandRect;
    // Each back aims at the next free slot, counting backs still in flight. With 3 cards in hand
    // and 1 in flight, n is 4 and the target x is handArea.left + 41.
    const int n = CountCpuHandCards() + static_cast<int>(s_Hand.inFlight.size());
    auto card = std::make_unique<Sprite>();
    card->SetTexture(GetTextureByName(u"cardback"));
    card->SetPosition(library.left, library.top);
    card->SetTarget(handArea.left + 5 + n * 9, handArea.top + 5);
    card->SetSpeed(HAND_SPEED);
    card->SetStartTime(now);
    card->SetDepth(CARD_BACK_DEPTH);
    // The raw pointer stays valid after the move, because unique_ptr keeps the Sprite at the same
    // address.
    List(card.get());
    s_Hand.inFlight.push_back(std::move(card));
    ++s_Hand.dealt;
    s_Hand.launched = true;
}

void Deal(std::uint32_t now)
{
    // Backs are advanced and landed on every dealing frame, so early backs become cards while
    // later ones are still leaving.
    UpdateDrawnCardSprites();
    const std::uint32_t since = now - s_Hand.stamp;
    ShowHandPress(s_Hand.stamp, now);
    if (!s_Hand.launched && s_Hand.dealt < s_Hand.toDeal)
        LaunchCardBack(now);
    // While backs remain, the stamp moves forward each time an interval elapses. Three backs
    // therefore leave at roughly 0, 200 and 400 ms.
    if (s_Hand.dealt < s_Hand.toDeal) {
        if (since >= DEAL_INTERVAL_MS) {
            s_Hand.launched = false;
            s_Hand.stamp = now;
        }
        return;
    }
    // After the last launch, the hand holds its press for HAND_PRESS_MS from the last stamp before
    // it is sent away.
    if (since < HAND_PRESS_MS)
        return;
    SendHandAway(now);
    s_Hand.state = HAND_GOING_AWAY;
}

void AtRest()
{
    PlayerState& cpu = *GetPlayerState(PLAYER_CPU);
    // A run starts only after the intro, with the life token idle, the hand not stopped and draws
    // pending. If the draw index has reached the usable library count, the CPU is instead marked
    // as drawing from an empty library and no hand appears.
    if (!IsIntroFinished() || !IsLifeTokenIdle() || s_Hand.stopped || cpu.m_CardsToDraw <= 0)
        return;
    if (cpu.m_NextDrawIndex < std::min(cpu.m_LibraryCount, LIBRARY_CAPACITY)) {
        s_Hand.toDeal = cpu.m_CardsToDraw;
        s_Hand.state = HAND_START;
    } else {
        cpu.SetDrewFromEmptyLibrary(true);
    }
}

} // namespace

void UpdateDrawHand()
{
    // Game modes of 3 and above, and frames without a display, skip the draw hand entirely.
    if (s_GameMode >= 3 || GetGameDisplay() == nullptr)
        return;
    const std::uint32_t now = plat::TimeGetTime();
    // Away from its rest the hand moves or holds a press for a while: every frame counts.
    if (s_Hand.state != HAND_AT_REST)
        RequestNextFrame();
    switch (s_Hand.state) {
    case HAND_START:
        Start(now);
        return;
    case HAND_COMING_DOWN:
        // Arrival is checked within 2. The interval clock starts at that moment, and launched is
        // cleared so the first back leaves on the first dealing frame.
        if (GetHandSprite().IsAtTarget(2)) {
            s_Hand.launched = false;
            s_Hand.stamp = now;
            s_Hand.state = HAND_DEALING;
        }
        return;
    case HAND_DEALING:
        Deal(now);
        return;
    case HAND_GOING_AWAY:
        UpdateDrawnCardSprites();
        if (IsHandOffScreen()) {
            RemoveHand(HandUser::Drawing);
            s_Hand.state = HAND_CARDS_LANDING;
        }
        return;
    case HAND_CARDS_LANDING:
        UpdateDrawnCardSprites();
        // The run reaches rest only once every back has landed.
        if (s_Hand.inFlight.empty())
            s_Hand.state = HAND_AT_REST;
        return;
    default:
        AtRest();
        return;
    }
}

bool IsDrawHandAtRest()
{
    // Rest counts only when no further run is due: either the hand is stopped or no draws are
    // pending.
    return s_Hand.state == HAND_AT_REST && (s_Hand.stopped || GetPlayerState(PLAYER_CPU)->m_CardsToDraw < 1);
}

void SetDrawHandStopped(bool stopped)
{
    s_Hand.stopped = stopped;
}

bool IsDrawHandStopped()
{
    return s_Hand.stopped;
}

int GetDrawHandState()
{
    return s_Hand.state;
}

int GetCardBacksDealt()
{
    return s_Hand.dealt;
}

int GetCardBacksInFlight()
{
    return static_cast<int>(s_Hand.inFlight.size());
}

const Sprite* GetDrawHandSprite()
{
    return &GetHandSprite();
}

void StartHandAnimation(int count)
{
    s_Hand.state = HAND_START;
    s_Hand.toDeal = count;
}

bool IsHandAnimationState5()
{
    return s_Hand.state == HAND_AT_REST;
}

bool IsDrawingHandDone()
{
    return IsDrawHandAtRest();
}

bool UpdateDrawnCardSprites()
{
    if (s_Hand.inFlight.empty())
        return false;
    const GameDisplay& display = *GetGameDisplay();
    RasterRect library;
    display.GetOpponentLibraryRect(library, false);
    // Each back is either resized while it flies, or on arrival turned into a card, unlisted and
    // erased, which destroys its sprite.
    std::erase_if(s_Hand.inFlight, [&](const std::unique_ptr<Sprite>& card) {
        const float targetX = static_cast<float>(card->GetTargetX());
        const float targetY = static_cast<float>(card->GetTargetY());
        if (!card->IsAtTarget(2)) {
            // The back shrinks from its own size to the hand's as it flies; a library on the hand does not.
            const float whole = Distance(static_cast<float>(library.left), static_cast<float>(library.top), targetX,
                                         targetY);
            const float left = Distance(static_cast<float>(card->GetX()), static_cast<float>(card->GetY()), targetX,
                                        targetY);
            // The ratio runs from 1 at the library to 0 at the target, and a zero distance gives
            // 0. For example, a 72-pixel-wide texture at ratio 0.5 gives a width of 36 + 18 = 54.
            const float ratio = whole > 0.0f ? std::min(left / whole, 1.0f) : 0.0f;
            const TextureRecord& texture = display.GetTextureRecord(card->GetTexture());
            card->SetStretched(true);
            card->SetStretchWidth(BACK_WIDTH + static_cast<int>(static_cast<float>(texture.width - BACK_WIDTH) * ratio));
            card->SetStretchHeight(BACK_HEIGHT +
                                   static_cast<int>(static_cast<float>(texture.height - BACK_HEIGHT) * ratio));
            return false;
        }
        TakeDrawnCard();
        Unlist(card.get());
        return true;
    });
    // True means backs were in flight when the call began, not that any of them landed.
    return true;
}

int CountDrawnCardSprites()
{
    return static_cast<int>(s_Hand.inFlight.size());
}

int CpuLibraryRemaining()
{
    const PlayerState& cpu = *GetPlayerState(PLAYER_CPU);
    // Backs in flight are subtracted because their draw index advances only on landing. With 40
    // cards, index 10 and 2 in flight, 28 remain; the result never goes below 0.
    const int left = std::min(cpu.m_LibraryCount, LIBRARY_CAPACITY) - cpu.m_NextDrawIndex - CountDrawnCardSprites();
    return std::max(0, left);
}

void ResetHandAnimationState()
{
    s_Hand.state = HAND_START;
    s_Hand.toDeal = OPENING_HAND;
}

void ResetDrawHand()
{
    RemoveHand(HandUser::Drawing);
    // Every back is unlisted before the assignment below destroys it, so the sprite list keeps no
    // pointer to a freed sprite.
    for (const std::unique_ptr<Sprite>& card : s_Hand.inFlight)
        Unlist(card.get());
    s_Hand = DrawingHand();
}
