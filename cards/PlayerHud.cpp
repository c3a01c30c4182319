/*
 * Draws both players' HUD each frame and animates each avatar while its shown life walks toward
 * the real life one point at a time. DrawPlayerHud first steps each player's HudLifeAnimation,
 * which lives in s_Animations, writes the stepped value back as the record's displayed life, and
 * asks for another frame while a step is still pending. It then draws the library counts and,
 * depending on the table mode, either the CPU hand and the graveyards (physical) or the hand
 * counts and mana pools (online). Most elements appear only once the intro tour has passed their
 * gate, and some also once the intro has finished.
 */
#include "cards/PlayerHud.h"

#include "cards/CardActor.h"
#include "cards/CardOverLay.h"
#include "cards/TableInput.h"
#include "engine/core/FrameWake.h"
#include "engine/core/StringTable.h"
#include "engine/raster/Raster.h"
#include "engine/scene/Actor.h"
#include "engine/scene/GameDisplay.h"
#include "engine/scene/ScriptParser.h"
#include "gamestate/Intro.h"
#include "gamestate/TableFlowState.h"
#include "platform/Platform.h"
#include "rules/BoardSteps.h"
#include "rules/PlayerState.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// Time between one-point life steps; the CPU's counts change more slowly, so the learner can
// follow them.
constexpr std::uint32_t HUMAN_STEP_MS = 150;
constexpr std::uint32_t CPU_STEP_MS = 400;
// While losing life, the mood face replaces the pain face this long before the next step is due.
constexpr std::uint32_t HUMAN_LEAD_MS = 75;
constexpr std::uint32_t CPU_LEAD_MS = 200;
// While gaining, the heartbeat overlay advances one frame every 50 ms and cycles through
// HEARTBEAT_FRAMES images.
constexpr std::uint32_t HEARTBEAT_MS = 50;
constexpr int HEARTBEAT_FRAMES = 6;
constexpr int LIFE_NUMBER_DEPTH = 0;
// The online tour's gates that open at its life-total step and at its opponent's-statistics step.
constexpr int ONLINE_LIFE_TOTAL_GATE = 23;
constexpr int ONLINE_CPU_STATS_GATE = 8;

// Slot 0 is the learner's animation and slot 1 the CPU's, as GetHudLifeAnimation maps them.
std::array<HudLifeAnimation, 2> s_Animations;

std::u16string Number(int value)
{
    const std::string text = std::to_string(value);
    // Widening char by char is enough because std::to_string of an int yields only ASCII digits
    // and a minus sign.
    return std::u16string(text.begin(), text.end());
}

void ShowMood(int player, int shownLife)
{
    // The texture name joins player and mood: for example, player 1 at shown life 4 gets mood 2,
    // so the name is "av1_2".
    const std::u16string name = u"av" + Number(player) + u"_" + Number(LifeMood(shownLife));
    GetGameDisplay()->SetAvatarImage(GetTextureByName(name), player);
}

bool GateOrFinished(int gate)
{
    return IsIntroFinished() || IntroGate(gate);
}

void DrawLibraryCount(const GameDisplay& display, Raster& raster, int player)
{
    const bool physical = !IsOnlineLesson();
    // The || binds before ?:, so the learner on either table, and the CPU on the physical table,
    // use the intro gate; only the CPU's online count follows the opponent status panel. Gate 15
    // shows both counts regardless.
    const int gate = player == PLAYER_HUMAN ? (physical ? 13 : 20) : 14;
    const bool shown = player == PLAYER_HUMAN || physical ? IntroGate(gate) : IsOpponentStatusShown();
    if (!IntroGate(15) && !shown)
        return;
    RasterRect rect;
    if (player == PLAYER_HUMAN)
        display.GetPlayerLibraryRect(rect, false);
    else
        display.GetOpponentLibraryRect(rect, false);
    // On the physical mat, the text is moved 2 px right and down.
    if (physical) {
        rect.left += 2;
        rect.top += 2;
        rect.right += 2;
        rect.bottom += 2;
    }
    raster.DrawText(Number(LibraryPileCount(player)), rect, physical ? 0 : 4, physical ? 4 : display.m_CountFont,
                    0xffffffu, false);
}

// The online tour explains the learner's life total before its end, and the opponent's with its statistics:
// each number shows from the step that points at it.
bool IsLifeNumberShown(int player)
{
    if (IntroGate(15) || IntroGate(17))
        return true;
    return IsOnlineLesson() && IntroGate(player == PLAYER_HUMAN ? ONLINE_LIFE_TOTAL_GATE : ONLINE_CPU_STATS_GATE);
}

void DrawLifeNumbers(const GameDisplay& display, Raster& raster)
{
    // The numbers lie on the portraits, which are drawn at the front depth before the HUD: the same depth keeps
    // the numbers over them.
    raster.SetDepth(LIFE_NUMBER_DEPTH);
    for (int player = 0; player < 2; ++player) {
        if (!IsLifeNumberShown(player))
            continue;
        raster.DrawText(Number(GetPlayerState(player)->GetDisplayedLife()),
                        display.m_LifeRects[static_cast<std::size_t>(player)], 8, 12, 0xffffffu, false);
    }
    // Restores depth 19999, which the other HUD drawing in this file also resets to after changing
    // depth.
    raster.SetDepth(19999);
}

void DrawGraveyards(GameDisplay& display, Raster& raster)
{
    for (int player = 0; player < 2; ++player) {
        if (!GateOrFinished(player == PLAYER_HUMAN ? 11 : 12))
            continue;
        RasterRect pile;
        if (player == PLAYER_HUMAN)
            display.GetPlayerGraveyardRect(pile, false);
        else
            display.GetOpponentGraveyardRect(pile, false);
        const PlayerState* const record = GetPlayerState(player);
        // A missing record counts as an empty graveyard, and the count is kept within
        // GRAVEYARD_CAPACITY so that count - 1 below always indexes inside m_Graveyard.
        const int count = record != nullptr ? std::clamp(record->m_GraveyardCount, 0, GRAVEYARD_CAPACITY) : 0;
        // An empty pile shows only its label, in black for the learner and light grey for the CPU;
        // an empty string stands in if the string table has no entry.
        if (count == 0) {
            raster.SetDepth(1000);
            RasterRect text = pile;
            text.top += 2;
            const char16_t* const word = GetString(u"STR_Graveyard");
            raster.DrawText(word != nullptr ? word : u"", text, 1, 4,
                            player == PLAYER_HUMAN ? 0u : 0x00d9d9d9u, false);
            raster.SetDepth(19999);
            continue;
        }
        const CardActor* const top = record->m_Graveyard[static_cast<std::size_t>(count - 1)];
        // The pile shows its top card's face, or the small card back when that card has no texture
        // (a negative index).
        display.DrawPile(count, pile.left, pile.top, 19999.0f,
                         top != nullptr && top->m_Texture >= 0 ? top->m_Texture : display.m_SmallCardBack);
        if (top != nullptr && GetTableFlow().markedActors.count(const_cast<CardActor*>(top)) != 0) {
            RasterRect raised;
            if (player == PLAYER_HUMAN)
                display.GetPlayerGraveyardRect(raised, true);
            else
                display.GetOpponentGraveyardRect(raised, true);
            display.DrawHoverGlow(raised, 19999.0f, 255, 255, 0, false);
        }
    }
}

// A card the demonstration hand is dragging out of the CPU's hand still counts as one of its cards.
bool DemoHandDragging()
{
    const CardActor* const card = GetTableFlow().demoHand;
    return card != nullptr && !card->IsHeld() && !card->IsInLibrary() && !card->m_Arrived;
}

void DrawPhysicalCpuHand(const GameDisplay& display, Raster& raster)
{
    if (!GateOrFinished(9))
        return;
    const bool dragging = DemoHandDragging();
    // A negative hand count reads as zero. The card being dragged out adds one, so its slot stays
    // in the fan and is then skipped in the loop below.
    const int count = std::max(GetTableInput().cpuHandCount, 0) + (dragging ? 1 : 0);
    raster.SetDepth(19990);
    raster.DrawText(Number(count), display.m_CpuHandRect, 4, 12, 0, false);
    raster.SetDepth(19999);
    const RasterRect& area = display.m_CpuHandRect;
    for (int i = 0; i < count; ++i) {
        if (dragging && i == GetTableFlow().demoHandIndex)
            continue;
        // The 36×54 backs fan out 9 px apart from an inset of 5 px: with three cards, they start
        // at left+5, left+14 and left+23.
        const int x = area.left + 5 + 9 * i;
        DrawPileImage(RasterRect{x, area.top + 5, x + 36, area.top + 59}, 5, 19999.0f);
    }
}

void DrawOnlineHandCounts(const GameDisplay& display, Raster& raster)
{
    const TableInputState& input = GetTableInput();
    // Entry 0 is the learner's hand count and entry 1 the CPU's, matching box row 0 and row 1 of
    // m_PileBoxes.
    const int counts[2] = {input.handCount, input.cpuHandCount};
    const bool shown[2] = {GateOrFinished(21), IsOpponentStatusShown()};
    for (int player = 0; player < 2; ++player) {
        if (counts[player] <= 0 || !shown[player])
            continue;
        raster.DrawText(Number(counts[player]), display.m_PileBoxes[static_cast<std::size_t>(player)][1], 4,
                        display.m_CountFont, 0xffffffu, false);
    }
}

void DrawManaPools(const GameDisplay& display, Raster& raster)
{
    if (!GateOrFinished(23))
        return;
    for (int player = 0; player < 2; ++player) {
        const ManaCost& pool = GetPlayerState(player)->m_ManaPool;
        // The order here must match the counter box order in m_CounterBoxes; colours with no mana
        // draw nothing.
        const int amounts[6] = {pool.white, pool.blue, pool.black, pool.red, pool.green, pool.generic};
        for (std::size_t i = 0; i < 6; ++i) {
            if (amounts[i] > 0)
                raster.DrawText(Number(amounts[i]), display.m_CounterBoxes[static_cast<std::size_t>(player)][i], 4,
                                display.m_CountFont, 0xffffffu, false);
        }
    }
}

} // namespace

bool IsOpponentStatusShown()
{
    return IsIntroFinished() || IntroGate(26) || (IsOnlineLesson() && IntroGate(ONLINE_CPU_STATS_GATE));
}

// Worked bands: 20 → 0, 8 → 1, 4 → 2, 2 → 3, and 0 or below → 4.
int LifeMood(int shownLife)
{
    if (shownLife >= 11)
        return 0;
    if (shownLife >= 6)
        return 1;
    if (shownLife >= 3)
        return 2;
    if (shownLife >= 1)
        return 3;
    return 4;
}

HudLifeAnimation& GetHudLifeAnimation(int player)
{
    // Any player other than PLAYER_HUMAN shares slot 1.
    return s_Animations[player == PLAYER_HUMAN ? 0 : 1];
}

void ResetHudLifeAnimations()
{
    s_Animations = {};
}

void StepHudLife(HudLifeAnimation& animation, int player, int realLife, int& shownLife, std::uint32_t now)
{
    const bool human = player == PLAYER_HUMAN;
    const std::uint32_t step = human ? HUMAN_STEP_MS : CPU_STEP_MS;
    const std::uint32_t lead = human ? HUMAN_LEAD_MS : CPU_LEAD_MS;
    GameDisplay* const display = GetGameDisplay();
    // An idle animation starts only when the values differ, and fixes its direction for the whole
    // run.
    if (!animation.active) {
        if (shownLife == realLife)
            return;
        animation.active = true;
        animation.timer = now;
        animation.direction = realLife < shownLife ? -1 : 1;
    }
    // Ending snaps the shown life to the real life, even if the real life moved during the run.
    const auto finish = [&] {
        animation.active = false;
        animation.timer = 0;
        shownLife = realLife;
    };
    // Trace for the learner, shown 20 and real 18, starting at t=1000: pain face, 19, next step at
    // 1150; from 1075, the mood face of 19; at 1150, pain face, 18; from 1225, the mood face of
    // 18, and the run ends.
    if (animation.direction < 0) {
        if (now < animation.timer) {
            // Inside the lead window, the mood face is redrawn on every frame until the next step.
            if (animation.timer <= now + lead) {
                ShowMood(player, shownLife);
                // The mood face of the new life is the last thing shown.
                if (shownLife <= realLife)
                    finish();
            }
            return;
        }
        // When a step is due, the pain face shows and one point is taken off; the first step
        // happens on the starting frame because the timer starts at now.
        display->SetAvatarImage(GetTextureByName(u"avX_pain"), player);
        animation.timer = now + step;
        --shownLife;
        return;
    }
    // Each due step adds a point, shows the new mood, and restarts the heartbeat clock, so the
    // first heartbeat frame waits until a later frame.
    if (now >= animation.timer) {
        animation.timer = now + step;
        ++shownLife;
        ShowMood(player, shownLife);
        animation.heartbeatTimer = now;
    }
    // Once the shown life reaches the real life, the run ends on the same frame as the last step.
    if (shownLife < realLife) {
        if (animation.heartbeatTimer < now) {
            animation.heartbeatTimer = now + HEARTBEAT_MS;
            display->SetAvatarOverlay(GetTextureByName(u"avX_h" + Number(animation.heartbeatFrame)), player);
            animation.heartbeatFrame = (animation.heartbeatFrame + 1) % HEARTBEAT_FRAMES;
        }
        return;
    }
    finish();
}

void DrawPlayerHud()
{
    GameDisplay* const display = GetGameDisplay();
    Raster* const raster = GetRaster();
    // Without a display or raster, even the life stepping is skipped for this frame.
    if (display == nullptr || raster == nullptr)
        return;
    const std::uint32_t now = plat::TimeGetTime();
    for (int player = 0; player < 2; ++player) {
        PlayerState* const record = GetPlayerState(player);
        int shown = record->GetDisplayedLife();
        StepHudLife(GetHudLifeAnimation(player), player, record->GetLife(), shown, now);
        record->SetDisplayedLife(shown);
        // The life counts step by the clock until they show the real life.
        if (GetHudLifeAnimation(player).active)
            RequestNextFrame();
    }
    // Only the online table draws life numbers here.
    if (IsOnlineLesson())
        DrawLifeNumbers(*display, *raster);
    DrawLibraryCount(*display, *raster, PLAYER_HUMAN);
    DrawLibraryCount(*display, *raster, PLAYER_CPU);
    if (!IsOnlineLesson()) {
        DrawPhysicalCpuHand(*display, *raster);
        DrawGraveyards(*display, *raster);
    } else {
        DrawOnlineHandCounts(*display, *raster);
        DrawManaPools(*display, *raster);
    }
}
