/*
 * Keeps one life token per player, each an actor on its player's mat with a grid of track cells.
 * The file maps life totals to cells and cells back to life. For the human it opens a message box
 * when life changes or when the token lies on the wrong cell. CreateLifeTokens must run before
 * GetLifeToken returns any token. ChangeLifeTotal records the reason, fills a single reused box
 * from the string table, and either adds buttons when the cell stays the same or marks the token
 * TOKEN_MISPLACED so the learner moves it. A box is registered for display only while MayShowBox
 * holds and it is not already shown.
 */
#include "cards/LifeToken.h"

#include "cards/HandLayout.h"
#include "cards/WindowsApart.h"
#include "engine/core/StringTable.h"
#include "engine/core/TextHelpers.h"
#include "engine/scene/Actor.h"
#include "engine/scene/GameDisplay.h"
#include "engine/scene/ScriptParser.h"
#include "engine/sound/HintRegistry.h"
#include "gamestate/PlayerActors.h"
#include "gui/Messagebox.h"
#include "gui/Sprite.h"
#include "platform/Platform.h"
#include "rules/PendingCards.h"
#include "rules/PlayerState.h"

#include <algorithm>

namespace {

constexpr int TRACK_COLUMNS = 5;
constexpr int TRACK_ROWS = 4;
constexpr int ACTOR_STATE_13 = 13;

std::array<std::unique_ptr<LifeToken>, 2> s_Tokens;

// The token's track lies on the player's mat: zone 1 for the human, zone 0 for the CPU.
const RasterRect& Panel(int player)
{
    return GetGameDisplay()->GetZoneRectByIndex(player == PLAYER_HUMAN ? 1 : 0);
}

int Row(int life)
{
    // Life 1 gives row 3, column 4; life 7 gives row 2, column 3; life 20 gives row 0, column 0.
    return 3 - (life - 1) / TRACK_COLUMNS;
}

int Column(int life)
{
    return 4 - (life - 1) % TRACK_COLUMNS;
}

// A box waits while the human has pending cards or a player actor is missing or in state 13.
bool MayShowBox()
{
    const Actor* const human = GetHumanPlayerActor();
    const Actor* const cpu = GetCpuPlayerActor();
    return human != nullptr && cpu != nullptr && human->GetState() != ACTOR_STATE_13 &&
           cpu->GetState() != ACTOR_STATE_13 && CountPendingCards(PLAYER_HUMAN) == 0;
}

// The human's track, on which its token lies and is dragged: the token's box sends the learner there.
std::vector<RasterRect> HumanTrack()
{
    // HumanTrack is a one-place list: the life track's rectangle from LearnersMatPlaces.
    return {LearnersMatPlaces()[0]};
}

// A box the learner left over the track opens clear of it, never over the token and the cells it asks for.
void KeepBoxOffTrack(LifeToken& token)
{
    if (token.box != nullptr)
        StandClear(*token.box, {}, HumanTrack);
}

} // namespace

std::u16string LifeChangeKey(int reason, bool gained, bool noChange, bool above20)
{
    // Damage (reason 0) always uses the damage key, whatever the direction. For example, reason 1,
    // gained and above20 gives "PHYS_GainingLife_Above20".
    std::u16string key = reason == 0 ? u"PHYS_TakingDamage" : gained ? u"PHYS_GainingLife" : u"PHYS_LossOfLife";
    if (noChange)
        key += u"_NoChange";
    if (above20)
        key += u"_Above20";
    return key;
}

std::u16string_view LifeChangeVoice(int reason, bool gained, bool above20)
{
    // Voices have no no-change variant, and the above-20 voice exists only for gaining.
    if (reason == 0)
        return u"vo_phys\\LifeToken_TakingDamage.wav";
    if (gained)
        return above20 ? u"vo_phys\\LifeToken_GainingLife_Above20.wav" : u"vo_phys\\LifeToken_GainingLife.wav";
    return u"vo_phys\\LifeToken_LossOfLife.wav";
}

LifeToken::LifeToken() = default;

LifeToken::~LifeToken()
{
    DeleteBox();
}

bool LifeToken::IsReady() const
{
    // A token is ready only when its actor has settled and no box is up.
    return actor != nullptr && actor->GetState() == TOKEN_SETTLED && !IsBoxShown();
}

bool LifeToken::IsBoxShown() const
{
    // A box counts as shown only while the display has it registered.
    return box != nullptr && GetGameDisplay()->IsWindowRegistered(box.get());
}

void LifeToken::DeleteBox()
{
    if (box == nullptr)
        return;
    // The box is unregistered before it is freed, so the display drops the box before it is
    // deleted.
    GetGameDisplay()->UnregisterWindow(box.get());
    box.reset();
}

int WrapLifeToTrack(int life)
{
    // Life below 1 maps to cell 1. Above the track, life wraps: with C cells, C+3 gives 3 and 2C
    // gives C.
    if (life < 1)
        return 1;
    if (life <= LIFE_TRACK_CELLS)
        return life;
    const int wrapped = life % LIFE_TRACK_CELLS;
    return wrapped == 0 ? LIFE_TRACK_CELLS : wrapped;
}

RasterRect GetLifeTrackCell(int player, int life)
{
    // This clamps rather than wraps, unlike GetLifeTokenTarget.
    const int v = std::clamp(life, 1, LIFE_TRACK_CELLS);
    const RasterRect& panel = Panel(player);
    RasterRect cell;
    if (player == PLAYER_HUMAN) {
        // The human grid starts at the panel's top-left, 25 pixels per column and 25.5 per row.
        // Life 1 (column 4, row 3) gives left +106 and top +87. The CPU grid is mirrored from the
        // bottom-right corner.
        cell.left = panel.left + 6 + Column(v) * 25;
        cell.top = panel.top + 11 + static_cast<int>(static_cast<float>(Row(v)) * 25.5f);
        cell.right = cell.left + LIFE_TOKEN_SIZE;
        cell.bottom = cell.top + LIFE_TOKEN_SIZE;
    } else {
        cell.right = panel.right - 6 - Column(v) * 25;
        cell.bottom = panel.bottom - 11 - static_cast<int>(static_cast<float>(Row(v)) * 25.5f);
        cell.left = cell.right - LIFE_TOKEN_SIZE;
        cell.top = cell.bottom - LIFE_TOKEN_SIZE;
    }
    return cell;
}

void GetLifeTokenTarget(int player, int life, int& x, int& y)
{
    const int v = WrapLifeToTrack(life);
    const RasterRect& panel = Panel(player);
    const float column = static_cast<float>(Column(v));
    const float row = static_cast<float>(Row(v));
    if (player == PLAYER_HUMAN) {
        // The token's target uses slightly different pitches from the cells, 25.25 and 25.2. The
        // CPU's point is offset 28 and 33 pixels from the panel's right and bottom edges.
        x = panel.left + 6 + static_cast<int>(column * 25.25f);
        y = panel.top + 11 + static_cast<int>(row * 25.25f);
    } else {
        x = panel.right - 28 - static_cast<int>(column * 25.2f);
        y = panel.bottom - 33 - static_cast<int>(row * 25.2f);
    }
}

int GetLifeAtTokenRect(int player, const RasterRect& rect)
{
    const RasterRect& panel = Panel(player);
    const int dx = player == PLAYER_HUMAN ? rect.left - panel.left - 6 : panel.right - rect.right - 6;
    const int dy = player == PLAYER_HUMAN ? rect.top - panel.top - 11 : panel.bottom - rect.bottom - 11;
    // This inverts the cell layout: adding 11 before dividing by 25 picks the nearest cell. dx=100
    // and dy=76 give column 4 and row 3, so life LIFE_TRACK_CELLS - 19. Rectangles off the grid
    // clamp to the edge cells.
    const int column = std::clamp((dx + 11) / 25, 0, TRACK_COLUMNS - 1);
    const int row = std::clamp((dy + 11) / 25, 0, TRACK_ROWS - 1);
    return LIFE_TRACK_CELLS - (row * TRACK_COLUMNS + column);
}

LifeToken* GetLifeToken(int player)
{
    if (player < 0 || player > 1)
        return nullptr;
    return s_Tokens[static_cast<std::size_t>(player)].get();
}

void CreateLifeTokens()
{
    for (int player = 0; player < 2; ++player) {
        auto token = std::make_unique<LifeToken>();
        token->texture = GetTextureByName(player == PLAYER_HUMAN ? u"token_gold" : u"token_silver");
        token->actor = SpawnActor(player == PLAYER_HUMAN ? u"player_life" : u"cpu_life", player, LifeTokenBehaviour,
                                  0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        // The actor's behaviour data holds a raw pointer to the token, which s_Tokens owns.
        if (token->actor != nullptr)
            token->actor->m_BehaviourData = reinterpret_cast<std::intptr_t>(token.get());
        // Only the CPU token gets the hand sprite.
        if (player != PLAYER_HUMAN) {
            token->hand = std::make_unique<Sprite>();
            token->hand->SetTexture(GetTextureByName(u"hand_up"));
            token->hand->SetDepth(150.0f);
            token->hand->SetSyncWindow(false);
            token->hand->SetColorKeyed(true);
        }
        token->lastActivity = plat::TimeGetTime();
        s_Tokens[static_cast<std::size_t>(player)] = std::move(token);
    }
}

void DestroyLifeTokens()
{
    // Resetting runs each token's destructor, which unregisters and frees its box.
    for (auto& token : s_Tokens)
        token.reset();
}

void PlaceLifeTokenBox(LifeToken* token)
{
    if (token == nullptr || token->box == nullptr)
        return;
    GetGameDisplay()->PlaceAdviceWindow(token->box.get());
    KeepBoxOffTrack(*token);
}

void MarkLifeTokenChanged()
{
    if (LifeToken* const token = GetLifeToken(PLAYER_HUMAN))
        token->lastActivity = plat::TimeGetTime();
}

void ShowHumanLifeChange(int reason, int previousLife)
{
    ChangeLifeTotal(GetLifeToken(PLAYER_HUMAN), reason, previousLife);
}

bool IsLifeTokenReady()
{
    const LifeToken* const token = GetLifeToken(PLAYER_HUMAN);
    // A missing token counts as ready, so callers do not wait on it.
    return token == nullptr || token->IsReady();
}

bool IsLifeTokenIdle()
{
    const LifeToken* const token = GetLifeToken(PLAYER_HUMAN);
    return token == nullptr || token->IsIdle();
}

void ChangeLifeTotal(LifeToken* token, int reason, int previousLife)
{
    if (token == nullptr)
        return;
    // The reason and activity time are recorded even when no box follows.
    token->reason = reason;
    token->lastActivity = plat::TimeGetTime();
    const int newLife = PlayerState::GetLife(PLAYER_HUMAN);
    // No box opens when life did not change or fell below 1.
    if (newLife == previousLife || newLife < 1)
        return;
    const int cellOld = WrapLifeToTrack(previousLife);
    const int cellNew = WrapLifeToTrack(newLife);
    // The cell can stay the same while life changes, for example when life moves by exactly the
    // track's length.
    const bool noChange = cellOld == cellNew;
    const bool above20 = newLife >= 21;
    const bool gained = newLife > previousLife;
    const int amount = gained ? newLife - previousLife : previousLife - newLife;
    const std::u16string key = LifeChangeKey(reason, gained, noChange, above20);
    token->voiceName = std::u16string(LifeChangeVoice(reason, gained, above20));
    const std::u16string unitKey = reason == 0 ? u"STR_damage" : u"STR_lifepoints";
    const std::u16string amountText = IntToWString(amount);
    const std::u16string previousText = IntToWString(previousLife);
    const std::u16string newText = IntToWString(newLife);
    const std::u16string oldCellText = IntToWString(cellOld);
    const std::u16string newCellText = IntToWString(cellNew);
    // One box per token, reused by every change; a new one opens where the lesson boxes do.
    const bool newBox = token->box == nullptr;
    if (newBox)
        token->box = std::make_unique<Messagebox>(DIALOG_KIND_MESSAGEBOX);
    Messagebox& box = *token->box;
    box.Reset();
    box.SetScaledSize(300, 200);
    token->boxKey = key;
    // Looked up after the box is made: making one may load its skin, which can move the string table's texts.
    const char16_t* const format = GetString(key);
    const char16_t* const unit = GetPluralString(unitKey, amount);
    // The format arguments, in order: amount, previous life, new life, old cell, new cell, unit. A
    // missing string gives an empty format or unit.
    box.CopyText(FormatString(format != nullptr ? format : u"", {amountText, previousText, newText, oldCellText,
                                                                  newCellText, unit != nullptr ? unit : u""}));
    if (noChange) {
        // When the token need not move, the box gets its buttons. Otherwise the token is marked
        // misplaced and boxPending is set until the learner moves it.
        box.CreateButtons(0);
    } else {
        if (token->actor != nullptr)
            token->actor->SetState(TOKEN_MISPLACED);
        token->boxPending = true;
    }
    box.AutoSize();
    // Unplaced, it would open in the corner, and its closing would send every later lesson box there.
    if (newBox)
        GetGameDisplay()->PlaceAdviceWindow(&box);
    KeepBoxOffTrack(*token);
    // A box that may not show yet stays unregistered, and the voice plays only when the box is
    // registered.
    if (MayShowBox() && !token->IsBoxShown()) {
        GetGameDisplay()->RegisterWindow(&box);
        if (HintRegistry* const hints = GetHintRegistry())
            hints->PlayVoiceLimited(token->voiceName, -1, true);
    }
}

void ShowBadLifeBox(LifeToken* token)
{
    if (token == nullptr)
        return;
    const bool newBox = token->box == nullptr;
    if (newBox)
        token->box = std::make_unique<Messagebox>(DIALOG_KIND_MESSAGEBOX);
    Messagebox& box = *token->box;
    box.Reset();
    box.SetScaledSize(220, 200);
    token->boxKey = u"PHYS_Error_BadLife";
    const char16_t* const format = GetString(token->boxKey);
    // The box names the cell of the current life, wrapped to the track.
    const std::u16string life = IntToWString(WrapLifeToTrack(PlayerState::GetLife(PLAYER_HUMAN)));
    box.CopyText(FormatString(format != nullptr ? format : u"", {life}));
    box.AutoSize();
    if (newBox)
        GetGameDisplay()->PlaceAdviceWindow(&box);
    KeepBoxOffTrack(*token);
    token->voiceName = u"vo_phys\\Error_BadLife.wav";
    if (MayShowBox() && !token->IsBoxShown()) {
        GetGameDisplay()->RegisterWindow(&box);
        if (HintRegistry* const hints = GetHintRegistry())
            hints->PlayVoiceLimited(token->voiceName, -1, true);
    }
    // Unlike ChangeLifeTotal, this sets boxPending on every call, whether or not the box was
    // registered.
    token->boxPending = true;
}
