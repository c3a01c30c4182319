/*
 * Drives each life token once per frame. LifeTokenBehaviour finds the token through the actor's
 * behaviour data, places it on its first usable frame, then runs the human's drag-and-snap
 * handling or the CPU's hand animation, updates the box and draws the token with its number. The
 * actor's state, the token's dragState and its handStep together make up the state machine.
 * m_TargetPoint holds where the token should end up, and rect is rebuilt from m_Position after
 * every move. The human's token settles only on the cell matching its wrapped life. The CPU's
 * token is carried there by a hand sprite, and MoveBy shifts all of this together after a
 * re-layout.
 */
#include "cards/LifeToken.h"

#include "engine/core/FrameWake.h"
#include "engine/core/TextHelpers.h"
#include "engine/raster/Raster.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "engine/scene/ScriptParser.h"
#include "engine/sound/HintRegistry.h"
#include "engine/sound/VoiceQueue.h"
#include "gamestate/Intro.h"
#include "gamestate/PlayerActors.h"
#include "gui/GUI_Manager.h"
#include "gui/Messagebox.h"
#include "gui/Sprite.h"
#include "gui/SpriteList.h"
#include "platform/Platform.h"
#include "rules/CpuRevealList.h"
#include "rules/PendingCards.h"
#include "rules/PlayerState.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A player actor in this state makes PlayersPresent false, which halts both tokens' handling.
constexpr int ACTOR_STATE_13 = 13;
constexpr float TOKEN_DEPTH = 200.0f;
constexpr float GLOW_DEPTH = 900.0f;
// Milliseconds of inactivity before a misplaced token with a pending box starts to glow.
constexpr std::uint32_t GLOW_DELAY_MS = 3999;
// The hand's grip lies this far from its image's top-left corner.
constexpr int HAND_GRIP_X = 45;
constexpr int HAND_GRIP_Y = 225;
// A y above the screen's top edge, where the hand enters from and where it is sent back to.
constexpr int HAND_PARKED_Y = -350;
constexpr float HAND_SPEED = 300.0f;
// 11 pixels; converts between a token's top-left corner and its centre.
constexpr int HALF_TOKEN = LIFE_TOKEN_SIZE / 2;

// The player's mat: display zone 1 for the human, zone 0 for the CPU. It gives the start
// positions, the drop test and the drag limits.
const RasterRect& Panel(int player)
{
    return GetGameDisplay()->GetZoneRectByIndex(player == PLAYER_HUMAN ? 1 : 0);
}

// Half-open: right and bottom are excluded, so a 22-pixel token rect covers exactly 22 pixels each
// way.
bool Inside(const RasterRect& rect, int x, int y)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// Both player actors must exist and neither may be in state 13; otherwise CpuStep returns early
// and HumanStep hides its box.
bool PlayersPresent()
{
    const Actor* const human = GetHumanPlayerActor();
    const Actor* const cpu = GetCpuPlayerActor();
    return human != nullptr && cpu != nullptr && human->GetState() != ACTOR_STATE_13 &&
           cpu->GetState() != ACTOR_STATE_13;
}

// The human may also not act while any of the human's cards are pending.
bool HumanMayAct()
{
    return PlayersPresent() && CountPendingCards(PLAYER_HUMAN) == 0;
}

// Frames per second, truncated; used to turn seconds into frame counts for m_Countdown.
int FrameRate()
{
    return static_cast<int>(s_FramesPerSecond);
}

// rect is derived from the actor's position, truncated to whole pixels. Every move must be
// followed by this so hit tests, cell lookups and drawing agree.
void SyncRect(LifeToken& token)
{
    const int left = static_cast<int>(token.actor->m_Position.x);
    const int top = static_cast<int>(token.actor->m_Position.y);
    token.rect = RasterRect{left, top, left + LIFE_TOKEN_SIZE, top + LIFE_TOKEN_SIZE};
}

// alsoTarget is used for the first placement, so that the token does not glide back to a stale
// target.
void PlaceActor(LifeToken& token, int x, int y, bool alsoTarget)
{
    token.actor->m_Position.x = static_cast<float>(x);
    token.actor->m_Position.y = static_cast<float>(y);
    if (alsoTarget) {
        token.actor->m_TargetPoint.x = static_cast<float>(x);
        token.actor->m_TargetPoint.y = static_cast<float>(y);
    }
    SyncRect(token);
}

void SetTarget(LifeToken& token, int x, int y)
{
    token.actor->m_TargetPoint.x = static_cast<float>(x);
    token.actor->m_TargetPoint.y = static_cast<float>(y);
}

// Sets only the destination. The move itself comes from the glide (human) or from the hand
// carrying the token (CPU).
void TargetLife(LifeToken& token, int player, int life)
{
    int x = 0;
    int y = 0;
    GetLifeTokenTarget(player, life, x, y);
    SetTarget(token, x, y);
}

// One glide step; at least one pixel so that a short remaining distance still arrives.
float GlideAxis(float position, float target, int divisor)
{
    const int from = static_cast<int>(position);
    const int to = static_cast<int>(target);
    const int remaining = to - from;
    if (remaining == 0)
        return target;
    // Each step covers a fraction of the remaining distance. Example: from 100 to 160 with divisor
    // 12, the step is 5 (to 105), then 55/12 = 4 (to 109), and so on. From 100 to 105 the quotient
    // is 0, so the step becomes 1.
    int step = remaining / divisor;
    if (step == 0)
        step = remaining > 0 ? 1 : -1;
    return static_cast<float>(from + step);
}

// Returns false, so the token does nothing that frame, until the first-frame flag can be cleared.
// That needs intro gate 7 open and a camera actor that is past its own first frame. Only then is
// the token placed at its start and given its starting state.
bool FirstFrame(LifeToken& token, Actor& actor, int player)
{
    // The flag is already cleared: this is a normal frame.
    if ((actor.m_Flags & ACTOR_FLAG_FIRST_FRAME) == 0)
        return true;
    const Actor* const camera = FindActorByName(u"camera");
    if (!IntroGate(7) || camera == nullptr || (camera->m_Flags & ACTOR_FLAG_FIRST_FRAME) != 0)
        return false;
    actor.m_Flags &= ~ACTOR_FLAG_FIRST_FRAME;
    // Seeding shownLife with the current life keeps HandStep from treating the first frame as a
    // life change.
    token.shownLife = PlayerState::GetLife(player);
    const RasterRect& panel = Panel(player);
    if (player == PLAYER_HUMAN) {
        // 116 pixels above the human's mat, with the target set to the same point so that no glide
        // starts.
        PlaceActor(token, panel.left, panel.top - 116, true);
        // While the intro runs, the human's token may be placed at once; otherwise it waits until
        // CpuStep opens it at intro gate 15.
        actor.SetState(IsIntroRunning() ? TOKEN_PLACING : TOKEN_WAITING);
    } else {
        // 94 pixels below the bottom of the CPU's mat.
        PlaceActor(token, panel.left, panel.bottom + 94, true);
        actor.SetState(TOKEN_WAITING);
        // One second of frames before CpuStep starts placing the CPU's token.
        actor.m_Countdown = FrameRate();
    }
    return true;
}

// Runs on the frame the mouse button is released during a drag. On a first placement, the drop
// counts only inside the human's mat and on the cell of the wrapped life, and a wrong drop shows
// no box. On later drags the token always snaps to the cell under it, and a wrong cell shows the
// error box. Example: life 23 wraps to 3, so only the cell for 3 settles the token.
void DropHumanToken(LifeToken& token, Actor& actor)
{
    const int state = actor.GetState();
    const int wrapped = WrapLifeToTrack(PlayerState::GetLife(PLAYER_HUMAN));
    const int cellLife = GetLifeAtTokenRect(PLAYER_HUMAN, token.rect);
    if (state == TOKEN_PLACING || state == TOKEN_PLACED_WRONG) {
        const bool placed = Inside(Panel(PLAYER_HUMAN), MouseState.x, MouseState.y) && cellLife == wrapped;
        actor.SetState(placed ? TOKEN_SETTLED : TOKEN_PLACED_WRONG);
        // A placed token settles on its cell; a misplaced one stays where it was dropped.
        if (placed)
            TargetLife(token, PLAYER_HUMAN, cellLife);
        else
            SetTarget(token, token.rect.left, token.rect.top);
    } else {
        TargetLife(token, PLAYER_HUMAN, cellLife);
        if (cellLife == wrapped) {
            actor.SetState(TOKEN_SETTLED);
            // A correct re-placement silences the queued voice.
            StopVoiceQueue();
        } else {
            actor.SetState(TOKEN_MISPLACED);
            ShowBadLifeBox(&token);
        }
    }
    // The glide toward the chosen target runs on the following frames.
    token.dragState = 2;
}

// Order per frame: hide or show the box, possibly start a drag, demote a settled token whose life
// changed, then follow the mouse, drop, or glide.
void HumanStep(LifeToken& token, Actor& actor)
{
    const int state = actor.GetState();
    if (state == TOKEN_WAITING || !HumanMayAct()) {
        // Hidden while the human may not act; shown again when the human can.
        if (token.IsBoxShown())
            GetGameDisplay()->UnregisterWindow(token.box.get());
        return;
    }
    // The box is unregistered whenever the human may not act. It is placed and registered again
    // here, which restamps the activity time and replays the voice each time.
    if (token.box != nullptr && !token.IsBoxShown()) {
        PlaceLifeTokenBox(&token);
        GetGameDisplay()->RegisterWindow(token.box.get());
        token.lastActivity = plat::TimeGetTime();
        if (HintRegistry* const hints = GetHintRegistry())
            hints->PlayVoiceLimited(token.voiceName, -1, true);
    }
    // A drag starts only on a fresh click over the token with no GUI window under the mouse, and
    // never from TOKEN_SETTLED. A misplaced token can be picked up only once the intro is
    // finished. The click is consumed.
    if (MouseState.leftClicked != 0 && token.dragState == 0 &&
        (state == TOKEN_PLACING || state == TOKEN_PLACED_WRONG || state == TOKEN_MISPLACED) &&
        GetGUIManager()->GetWindowAt(MouseState.x, MouseState.y) == nullptr &&
        Inside(token.rect, MouseState.x, MouseState.y) && (IsIntroFinished() || state != TOKEN_MISPLACED)) {
        token.dragState = 1;
        token.dragOffsetX = MouseState.x - token.rect.left;
        token.dragOffsetY = MouseState.y - token.rect.top;
        MouseState.leftClicked = 0;
        token.lastActivity = plat::TimeGetTime();
    }
    // A settled token whose cell no longer matches the wrapped life becomes misplaced here. This
    // is how a life change is noticed after MarkLifeTokenChanged.
    if (token.dragState == 0 && state == TOKEN_SETTLED &&
        GetLifeAtTokenRect(PLAYER_HUMAN, token.rect) != WrapLifeToTrack(PlayerState::GetLife(PLAYER_HUMAN)))
        actor.SetState(TOKEN_MISPLACED);
    if (token.dragState == 1) {
        if (MouseState.leftHeld != 0) {
            int x = MouseState.x - token.dragOffsetX;
            int y = MouseState.y - token.dragOffsetY;
            // After the first placement, the drag is clamped inside the human's mat. std::max
            // keeps the clamp range valid when the mat is narrower than a token.
            if (state == TOKEN_SETTLED || state == TOKEN_MISPLACED) {
                const RasterRect& panel = Panel(PLAYER_HUMAN);
                x = std::clamp(x, panel.left, std::max(panel.left, panel.right - LIFE_TOKEN_SIZE));
                y = std::clamp(y, panel.top, std::max(panel.top, panel.bottom - LIFE_TOKEN_SIZE));
            }
            PlaceActor(token, x, y, false);
        } else {
            DropHumanToken(token, actor);
        }
    } else if (token.dragState == 2) {
        // One fifth of the frame rate, at least 1. At 60 fps each frame covers 1/12 of the
        // remaining distance; below 5 fps the divisor is 1 and the token jumps straight there.
        const int divisor = std::max(1, FrameRate() / 5);
        Vector3& position = token.actor->m_Position;
        const Vector3& target = token.actor->m_TargetPoint;
        position.x = GlideAxis(position.x, target.x, divisor);
        position.y = GlideAxis(position.y, target.y, divisor);
        SyncRect(token);
        // Arrival is tested in whole pixels, matching GlideAxis; after that the token is idle
        // again.
        if (static_cast<int>(position.x) == static_cast<int>(target.x) &&
            static_cast<int>(position.y) == static_cast<int>(target.y))
            token.dragState = 0;
    }
}

int TokenCentreX(const LifeToken& token)
{
    return token.rect.left + HALF_TOKEN;
}

int TokenCentreY(const LifeToken& token)
{
    return token.rect.top + HALF_TOKEN;
}

void StartHandMove(Sprite& hand, const char16_t* texture)
{
    hand.SetTexture(GetTextureByName(texture));
    hand.SetStartTime(plat::TimeGetTime());
}

// Removes the hand from the sprite list if it is listed. Resetting handStep to 0 lets IsIdle
// report true again.
void TakeHandAway(LifeToken& token)
{
    Sprite* const hand = token.hand.get();
    if (hand != nullptr && hand->IsListed()) {
        if (SpriteList* const list = FindSpriteList())
            list->Remove(hand);
        hand->SetListed(false);
    }
    token.handStep = 0;
}

// handStep 1 brings the hand over the token. Step 2 waits for it to arrive, then heads for the
// centre of the target cell. In step 3 the token follows the hand's grip until the hand arrives.
// Step 4 waits until the hand is fully off-screen and then removes it.
void HandStep(LifeToken& token)
{
    Sprite* const hand = token.hand.get();
    if (hand == nullptr)
        return;
    const int cpuLife = PlayerState::GetLife(PLAYER_CPU);
    if (cpuLife != token.shownLife) {
        // Half a second per point of change. Example: 20 to 17 at 60 fps gives 3 * 60 / 2 = 90
        // frames.
        token.actor->m_Countdown = std::abs(token.shownLife - cpuLife) * FrameRate() / 2;
        token.shownLife = cpuLife;
        TargetLife(token, PLAYER_CPU, cpuLife);
        token.handStep = 1;
    }
    const bool onTarget = static_cast<int>(token.actor->m_Position.x) == static_cast<int>(token.actor->m_TargetPoint.x) &&
                          static_cast<int>(token.actor->m_Position.y) == static_cast<int>(token.actor->m_TargetPoint.y);
    // A token off its target while the hand is idle or leaving restarts the carry at step 1. This
    // covers a new life change during the climb.
    if (!onTarget && (token.handStep < 1 || token.handStep > 3))
        token.handStep = 1;
    const int targetX = static_cast<int>(token.actor->m_TargetPoint.x) + HALF_TOKEN;
    const int targetY = static_cast<int>(token.actor->m_TargetPoint.y) + HALF_TOKEN;
    switch (token.handStep) {
    case 1:
        hand->SetTarget(TokenCentreX(token) - HAND_GRIP_X, TokenCentreY(token) - HAND_GRIP_Y);
        hand->SetSpeed(HAND_SPEED);
        // A hand already on screen heads straight down from where it is; only a new one starts
        // parked above the token.
        if (!hand->IsListed()) {
            hand->SetPosition(TokenCentreX(token) - HAND_GRIP_X, HAND_PARKED_Y);
            StartHandMove(*hand, u"hand_up");
            GetSpriteList()->Add(hand);
        }
        token.handStep = 2;
        break;
    case 2:
        if (hand->IsAtTarget(1)) {
            StartHandMove(*hand, u"hand_down");
            hand->SetTarget(targetX - HAND_GRIP_X, targetY - HAND_GRIP_Y);
            token.handStep = 3;
        }
        break;
    case 3:
        // Puts the token's centre under the hand's grip point.
        PlaceActor(token, hand->GetX() + HAND_GRIP_X - HALF_TOKEN, hand->GetY() + HAND_GRIP_Y - HALF_TOKEN, false);
        if (hand->IsAtTarget(1)) {
            // The target becomes where the token now stands, so onTarget holds and the carry does
            // not restart.
            SetTarget(token, token.rect.left, token.rect.top);
            StartHandMove(*hand, u"hand_up");
            hand->SetTarget(TokenCentreX(token) - HAND_GRIP_X, HAND_PARKED_Y);
            hand->SetSpeed(HAND_SPEED);
            token.handStep = 4;
        }
        break;
    case 4: {
        RasterRect bounds;
        hand->GetBounds(bounds);
        // The hand is removed only once its bounds lie wholly outside the client area.
        if (bounds.bottom <= 0 || bounds.top >= s_ClientHeight || bounds.right <= 0 || bounds.left >= s_ClientWidth)
            TakeHandAway(token);
        break;
    }
    default:
        break;
    }
}

// Does nothing while either player is absent or the CPU reveal list has entries. WAITING counts
// down and then switches to PLACING with two seconds on the clock; at intro gate 15 the human's
// token may also be placed. PLACING becomes SETTLED once the clock has run out and the hand is
// idle.
void CpuStep(LifeToken& token, Actor& actor)
{
    if (!PlayersPresent() || IsCpuRevealListNotEmpty())
        return;
    // Frames are requested during the countdowns so that they run down without any input.
    if (actor.GetState() == TOKEN_WAITING || (actor.GetState() == TOKEN_PLACING && actor.m_Countdown > 0))
        RequestNextFrame();
    if (actor.GetState() == TOKEN_WAITING) {
        if (--actor.m_Countdown > 0)
            return;
        actor.SetState(TOKEN_PLACING);
        actor.m_Countdown = 2 * FrameRate();
        if (IntroGate(15)) {
            if (LifeToken* const human = GetLifeToken(PLAYER_HUMAN); human != nullptr && human->actor != nullptr)
                human->actor->SetState(TOKEN_PLACING);
        }
        // Aims the CPU's token at its cell, so the hand carries it there from its start below the
        // mat.
        TargetLife(token, PLAYER_CPU, token.shownLife);
    } else if (actor.GetState() == TOKEN_PLACING) {
        if (actor.m_Countdown > 0)
            --actor.m_Countdown;
        else if (token.IsIdle())
            actor.SetState(TOKEN_SETTLED);
    }
    if (actor.GetState() == TOKEN_PLACING || actor.GetState() == TOKEN_SETTLED)
        HandStep(token);
}

void UpdateBox(LifeToken& token, Actor& actor)
{
    const int state = actor.GetState();
    // The glow comes once the delay has passed, not at it.
    if (state == TOKEN_MISPLACED && token.boxPending && HumanMayAct() && token.dragState != 1)
        RequestFrameAfter(token.lastActivity, GLOW_DELAY_MS + 1);
    if (state == TOKEN_MISPLACED && token.boxPending && HumanMayAct() && token.dragState != 1 &&
        plat::TimeGetTime() - token.lastActivity > GLOW_DELAY_MS)
        GetGameDisplay()->DrawHoverGlow(token.rect, GLOW_DEPTH, 255, 255, 0, false);
    // A box without a button closes once the token is settled; one with a button once it is answered.
    const bool hasButton = token.box != nullptr && token.box->GetButtonCount() > 0;
    // Closing the box also clears boxPending, which ends the glow.
    if ((!hasButton && state == TOKEN_SETTLED) || (hasButton && token.box->GetAnswer() >= 0)) {
        token.DeleteBox();
        token.boxPending = false;
    }
}

// The number is rebuilt each frame from the displayed life, and 0 is shown when there is no player
// state. The text depth is raised to the token's depth and then restored.
void DrawToken(LifeToken& token, int player)
{
    Raster* const raster = GetRaster();
    if (raster == nullptr)
        return;
    const RasterRect& r = token.rect;
    raster->DrawTexture(token.texture, static_cast<float>(r.left), static_cast<float>(r.top),
                        static_cast<float>(r.right), static_cast<float>(r.bottom), TOKEN_DEPTH, PRIM_COLOR_KEY);
    const PlayerState* const state = GetPlayerState(player);
    token.numberText = IntToWString(state != nullptr ? state->GetDisplayedLife() : 0);
    raster->SetDepth(static_cast<int>(TOKEN_DEPTH));
    raster->DrawText(token.numberText, r, 1, 0, 0, false);
    raster->SetDepth(TEXT_DEPTH_DEFAULT);
}

} // namespace

void LifeTokenBehaviour(Actor* actor)
{
    if (actor == nullptr)
        return;
    LifeToken* const token = reinterpret_cast<LifeToken*>(actor->m_BehaviourData);
    // The behaviour data must point back at this actor; any other pairing is ignored.
    if (token == nullptr || token->actor != actor)
        return;
    // Any spawn value other than the human's is treated as the CPU.
    const int player = actor->m_SpawnValue == PLAYER_HUMAN ? PLAYER_HUMAN : PLAYER_CPU;
    if (!FirstFrame(*token, *actor, player))
        return;
    const PlayerState* const record = GetPlayerState(player);
    if (record != nullptr && record->HasLost()) {
        // The token is no longer drawn: a hand caught carrying it would hang over the track holding nothing.
        TakeHandAway(*token);
        return;
    }
    // The actor's position may have changed since the last frame, so rect is refreshed before any
    // hit test.
    SyncRect(*token);
    if (player == PLAYER_HUMAN)
        HumanStep(*token, *actor);
    else
        CpuStep(*token, *actor);
    UpdateBox(*token, *actor);
    DrawToken(*token, player);
}

void LifeToken::MoveBy(int dx, int dy)
{
    if (actor == nullptr)
        return;
    // The token moves with its mat whatever the hand is doing: left behind, it would no longer lie on its cell.
    PlaceActor(*this, rect.left + dx, rect.top + dy, false);
    // The target moves by the same amount, so a glide or carry in progress continues toward the
    // shifted cell.
    actor->m_TargetPoint.x += static_cast<float>(dx);
    actor->m_TargetPoint.y += static_cast<float>(dy);
    // A listed hand keeps its place relative to the token, and its target shifts with it.
    if (hand != nullptr && hand->IsListed()) {
        hand->SetPosition(hand->GetX() + dx, hand->GetY() + dy);
        hand->SetTarget(hand->GetTargetX() + dx, hand->GetTargetY() + dy);
    }
}
