/*
 * Guides the learner through setting up a physical game: the deck is dealt and gathered, libraries
 * are shuffled and cut, mats unfold, library cards are dragged and life tokens placed, the turn
 * and close-up window are explained, dice choose who begins and opening hands are drawn. Advance
 * calls RunStep once per frame. RunStep first steps the pointer, cut, mat and die timers, then
 * dispatches on m_Step: each case shows a box, balloon or voice and moves on, or waits for a
 * click, an answer or an animation. The advanced game skips the deal, the mats, the turn
 * explanations and the hand explanations, and steps 43 to 68 belong to RunMulliganStep.
 * DrawStepHighlight draws the pieces only the intro shows plus the current step's cue, and
 * LayoutStep re-places them when the table's size changes. s_bSkipIntro lets every wait pass at
 * once.
 */
#include "screens/PhysicalIntro.h"

#include "cards/BoxPlacement.h"
#include "cards/CardActor.h"
#include "cards/LifeToken.h"
#include "cards/WindowsApart.h"
#include "engine/core/FrameWake.h"
#include "engine/core/StringTable.h"
#include "engine/core/TextHelpers.h"
#include "engine/scene/Actor.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "engine/scene/ScriptParser.h"
#include "engine/sound/VoiceQueue.h"
#include "engine/sound/Wave.h"
#include "gamestate/AdviceState.h"
#include "gamestate/LessonState.h"
#include "gamestate/TurnAdviceState.h"
#include "gui/GUI_Manager.h"
#include "gui/GUI_TextButton.h"
#include "gui/Messagebox.h"
#include "gui/Sprite.h"
#include "gui/SpriteList.h"
#include "gui/TextButton.h"
#include "gui/WordBalloon.h"
#include "lessons/DrawingHand.h"
#include "lessons/HandSprite.h"
#include "lessons/LessonBox.h"
#include "lessons/LessonQueries.h"
#include "lessons/UntapDrawPrompts.h"
#include "platform/Platform.h"
#include "rules/BoardQueries.h"
#include "rules/Decks.h"
#include "rules/PendingCards.h"
#include "rules/PlayerState.h"
#include "screens/IntroCards.h"
#include "screens/IntroDice.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr std::uint32_t BUTTON_TEXT = 0xFFFFFF;
constexpr std::uint32_t BUTTON_HIGHLIGHT = 0xF8F8E0;
constexpr int BUTTON_FONT = 8;
constexpr int CLICK_EFFECT = 20;
constexpr int FULL_VOLUME = 255;
// Between the close-up window and the boxes that stand beside it.
constexpr int PREVIEW_BOX_GAP = 8;
constexpr float POINTER_SPEED = 300.0f;
constexpr float POINTER_DEPTH = 150.0f;
// The height the pointing hand comes down from and goes back to, above the top of the screen.
constexpr int POINTER_OFF_Y = -350;
// Where the hand grips the CPU's library card it carries, from the card's corner.
constexpr int CARRY_GRIP = 20;
// How long the hand stays pressed down when it carries no card.
constexpr std::uint32_t POINTER_PRESS_MS = 500;
// The basic deal lays one card per 70 ms.
constexpr std::uint32_t DEAL_INTERVAL_MS = 70;
// Each of the three unfold stages of a mat, and each cut state, lasts this long.
constexpr std::uint32_t UNFOLD_MS = 300;
constexpr std::uint32_t CUT_MS = 250;
constexpr int GRID_COLUMNS = 8;
constexpr int GRID_ROWS = 5;
constexpr int GRID_MARGIN = 10;
// The mats start this far beyond the screen's edge before sliding in.
constexpr int MAT_SLIDE = 200;
// Divided by 30 in StepMats, this gives 10 pixels per frame.
constexpr float MAT_SPEED = 300.0f;
constexpr int LIFE_START = 20;
// The mats (with their libraries, graveyards and life tracks) and the strip of the hand and the Quit button.
constexpr int OPPONENT_MAT_ZONE = 0;
constexpr int PLAYER_MAT_ZONE = 1;
constexpr int BOTTOM_STRIP_ZONE = 37;

GameDisplay& Display()
{
    // Dereferences the display without a check, so each caller needs the display to exist.
    return *GetGameDisplay();
}

// The table's client size, as the table clamps cards to it.
int ScreenWidth()
{
    // A client size of 0 or less falls back to the display's own width, and the same holds for the
    // height below.
    return s_ClientWidth > 0 ? s_ClientWidth : Display().m_Width;
}

int ScreenHeight()
{
    return s_ClientHeight > 0 ? s_ClientHeight : Display().m_Height;
}

void Voice(const char16_t* first, const char16_t* second = nullptr)
{
    // Only the first line passes true to QueueVoice; the optional second passes false.
    QueueVoice(first, true);
    if (second != nullptr)
        QueueVoice(second, false);
}

bool ClickPending()
{
    // A click counts once: after ConsumeClick, later checks in the same frame see no click.
    return MouseState.leftClicked != 0 && MouseState.clickConsumed == 0;
}

void ConsumeClick()
{
    MouseState.leftClicked = 0;
    MouseState.clickConsumed = 1;
}

// An intro card's rectangle: a library card is the size of its pile, a dealt card the size of a card.
RasterRect CardRect(const CardActor* card, bool library = true)
{
    RasterRect rect{};
    // A missing card gives the all-zero rectangle.
    if (card == nullptr)
        return rect;
    if (!library) {
        Display().GetCardRect(card, rect, true);
        return rect;
    }
    RasterRect pile;
    Display().GetPlayerLibraryRect(pile, false);
    const int x = static_cast<int>(card->m_Position.x);
    const int y = static_cast<int>(card->m_Position.y);
    // Each side is at least one pixel, so a pile reported with zero size still yields a rectangle
    // starting at the card. Example: a pile 0 wide at card x 50 gives left 50, right 51.
    return RasterRect{x, y, x + std::max(pile.Width(), 1), y + std::max(pile.Height(), 1)};
}

bool ClickedOn(const RasterRect& rect)
{
    // The click must also be over no GUI window, so clicking a box or button above the table does
    // not count as clicking the piece beneath it.
    return ClickPending() && IsInsideRect(rect, MouseState.x, MouseState.y) &&
           GetGUIManager()->GetWindowAt(MouseState.x, MouseState.y) == nullptr;
}

RasterRect LibraryPile(int player)
{
    RasterRect rect;
    if (player == PLAYER_HUMAN)
        Display().GetPlayerLibraryRect(rect, false);
    else
        Display().GetOpponentLibraryRect(rect, false);
    return rect;
}

RasterRect MatRect(int player)
{
    RasterRect rect;
    if (player == PLAYER_HUMAN)
        Display().GetPlayAreaRect(rect);
    else
        Display().GetOpponentPlayArea(rect);
    return rect;
}

void PlaceCardOnPile(CardActor* card, int player)
{
    if (card == nullptr)
        return;
    const RasterRect pile = LibraryPile(player);
    GlideCard(card, pile.left, pile.top, true);
}

CardActor* MakeIntroCard(int id, int owner)
{
    CardActor* const card = CreateCardActor(id, owner);
    if (card == nullptr)
        return nullptr;
    card->SetOwner(owner);
    card->SetHeld(false);
    card->SetInLibrary(true);
    // Made at -100,-100, off the screen. DrawTablePieces draws intro cards only once x passes -50,
    // so a card not yet brought in stays unseen.
    card->m_Position.x = -100.0f;
    card->m_Position.y = -100.0f;
    // The card's behaviour eases it toward its target: off the screen too, until the intro brings it in.
    card->m_TargetPoint.x = card->m_Position.x;
    card->m_TargetPoint.y = card->m_Position.y;
    return card;
}

// The intro's cards lie outside the table's layout, which would place them as permanents: the intro draws them.
void TakeOutOfLibrary(CardActor* card)
{
    card->SetInLibrary(false);
    card->SetHeld(false);
    card->SetTapState(TAP_OFF_TABLE);
}

// The card type the hand explanation's link highlights: creatures, sorceries, lands.
int CardTypeOfLink(int tag)
{
    // Tag 10, like any other tag, falls to 0.
    switch (tag) {
    case 8:
        return 1;
    case 9:
        return 4;
    default:
        return 0;
    }
}

struct ColourWords {
    const char16_t* land;
    const char16_t* colour;
};

ColourWords WordsOfColour(int colour)
{
    // Green and any colour not listed get the forest words.
    switch (colour) {
    case COLOUR_WHITE:
        return {u"STR_Plains", u"STR_white"};
    case COLOUR_BLUE:
        return {u"STR_Islands", u"STR_blue"};
    case COLOUR_BLACK:
        return {u"STR_Swamps", u"STR_black"};
    case COLOUR_RED:
        return {u"STR_Mountains", u"STR_red"};
    default:
        return {u"STR_Forests", u"STR_green"};
    }
}

std::u16string_view Text(const char16_t* key)
{
    // A key missing from the string table shows as the key itself rather than as nothing.
    const char16_t* const text = GetString(key);
    return text != nullptr ? std::u16string_view(text) : std::u16string_view(key);
}

} // namespace

Intro_Physical::Intro_Physical() = default;

Intro_Physical::~Intro_Physical()
{
    Reset();
    m_Step = -1;
}

bool Intro_Physical::IsAdvanced()
{
    // Game modes above 1 run the advanced intro.
    return s_GameMode > 1;
}

void Intro_Physical::Reset()
{
    SpriteList* const list = FindSpriteList();
    // Sprites are taken off the sprite list before they are freed, so the list keeps no pointer to
    // a freed sprite.
    const auto unlist = [list](std::unique_ptr<Sprite>& sprite) {
        if (sprite != nullptr && list != nullptr)
            list->Remove(sprite.get());
        sprite.reset();
    };
    m_MatUnfold[0] = m_MatUnfold[1] = 0;
    for (int player = 0; player < 2; ++player) {
        unlist(m_CutSprites[player]);
        unlist(m_DieSprites[player]);
        m_Cuts[player] = IntroCut{};
    }
    for (std::unique_ptr<Sprite>& back : m_FlyingBacks)
        unlist(back);
    m_FlyingBacks.clear();
    unlist(m_Pointer.sprite);
    m_Pointer = IntroPointer{};
    m_Pointer.phase = 0;
    // The human library card is skipped here because the next loop removes it, so no actor is
    // removed twice.
    for (CardActor* const card : m_IntroCards)
        if (IsActorRegistered(card) && card != m_pHumanLibraryCard)
            RemoveActor(card);
    m_IntroCards.clear();
    for (CardActor* const card : {m_pHumanLibraryCard, m_pCpuLibraryCard})
        if (card != nullptr && IsActorRegistered(card))
            RemoveActor(card);
    m_pHumanLibraryCard = nullptr;
    m_pCpuLibraryCard = nullptr;
    m_pRedrawCard = nullptr;
    m_RedrawState = 0;
    // The CPU is dealt seven cards unless a later step changes this.
    m_CpuHandSize = 7;
    m_Step = -1;
    // The box is taken off the display before it is deleted. The balloon below is handled the same
    // way, and both check that a display still exists.
    CloseBox();
    delete m_pBox;
    m_pBox = nullptr;
    if (m_pBalloon != nullptr && GetGameDisplay() != nullptr && Display().IsWindowRegistered(m_pBalloon))
        Display().UnregisterWindow(m_pBalloon);
    delete m_pBalloon;
    m_pBalloon = nullptr;
}

// Needs m_pBox, which SetUpStart creates. Any earlier box is closed and reset first, so the new
// one starts with no text, buttons or answer.
void Intro_Physical::ShowBox(int width, int height, const char16_t* key, bool formatted, int buttons)
{
    CloseBox();
    m_pBox->Reset();
    m_pBox->SetKind(9);
    m_pBox->SetScaledSize(width, height);
    if (formatted) {
        // Formatted text takes the button count itself: two rows for a choice and one otherwise.
        m_pBox->SetTextBlock(GetFormattedText(key), true, buttons != BOX_NONE, buttons == BOX_CHOICE ? 2 : 1, 0);
    } else {
        m_pBox->SetText(GetString(key), false, false);
    }
    if (buttons == BOX_OK)
        m_pBox->CreateButtons(0);
    if (buttons == BOX_CHOICE) {
        // The choice box gets Mulligan then Keep cards, made the same width.
        for (const char16_t* const label : {u"PHYSDLG_BUTTON_Mulligan", u"PHYSDLG_BUTTON_KeepCards"})
            m_pBox->AddButton(Text(label).data(), BUTTON_TEXT, BUTTON_HIGHLIGHT, BUTTON_HIGHLIGHT, BUTTON_FONT, -1, -1);
        m_pBox->MakeButtonsSameWidth();
    }
    // A plain text is sized with its buttons, so the button row does not cover its last lines.
    if (!formatted)
        m_pBox->AutoSize();
    GameDisplay& display = Display();
    // Centred on the client. Example: a client 800 wide and a box 240 wide give x 280.
    m_pBox->MoveTo((ScreenWidth() - m_pBox->GetWidth()) / 2, (ScreenHeight() - m_pBox->GetHeight()) / 2, true);
    display.RegisterWindow(m_pBox);
    m_bBoxHidden = false;
}

void Intro_Physical::ShowChoiceBox(const char16_t* key)
{
    ShowBox(380, 200, key, true, BOX_CHOICE);
}

void Intro_Physical::AddOkButton()
{
    if (m_pBox == nullptr)
        return;
    // The box grows by the button row, so the button comes under its words rather than over them.
    if (FormattedText* const block = m_pBox->GetTextBlock())
        m_pBox->SetTextBlock(block, true, true, 1, 0);
    m_pBox->CreateButtons(0);
    m_pBox->RelayoutButtons();
    // The box goes back on the display only if it is not already there and is not hidden behind
    // the lesson box.
    if (!Display().IsWindowRegistered(m_pBox) && !m_bBoxHidden)
        Display().RegisterWindow(m_pBox);
}

void Intro_Physical::CloseBox()
{
    if (m_pBox != nullptr && GetGameDisplay() != nullptr && Display().IsWindowRegistered(m_pBox))
        Display().UnregisterWindow(m_pBox);
    // Clearing the hidden flag stops KeepBoxBesideLessonBox from bringing a closed box back.
    m_bBoxHidden = false;
}

void Intro_Physical::KeepBoxBesideLessonBox()
{
    if (m_pBox == nullptr)
        return;
    // While the lesson box shows, the intro's box is taken off the display and flagged hidden.
    // Once the lesson box goes, the intro's box is registered again.
    const bool lessonBox = IsLessonBoxShowing();
    if (lessonBox && Display().IsWindowRegistered(m_pBox)) {
        Display().UnregisterWindow(m_pBox);
        m_bBoxHidden = true;
    } else if (!lessonBox && m_bBoxHidden) {
        Display().RegisterWindow(m_pBox);
        m_bBoxHidden = false;
    }
}

int Intro_Physical::TakeAnswer()
{
    KeepBoxBesideLessonBox();
    GameDisplay& display = Display();
    // Only a box on the display answers: a balloon answered at an earlier step keeps its answer.
    const bool boxUp = m_pBox != nullptr && (display.IsWindowRegistered(m_pBox) || m_bBoxHidden);
    const bool balloonUp = m_pBalloon != nullptr && display.IsWindowRegistered(m_pBalloon);
    int answer = ANSWER_NONE;
    // Order of precedence: a skip first, then the box, then the balloon.
    if (s_bSkipIntro)
        answer = ANSWER_SKIPPED;
    else if (boxUp && m_pBox->GetAnswer() >= 0)
        answer = m_pBox->GetAnswer();
    else if (balloonUp && m_pBalloon->GetAnswer() >= 0)
        answer = m_pBalloon->GetAnswer();
    if (answer == ANSWER_NONE)
        return ANSWER_NONE;
    CloseBox();
    if (balloonUp)
        display.UnregisterWindow(m_pBalloon);
    // The clicked buttons are cleared so that the next step's box or balloon does not start out
    // already answered.
    if (m_pBox != nullptr)
        m_pBox->ClearClickedButton();
    if (m_pBalloon != nullptr)
        m_pBalloon->ClearClickedButton();
    return answer;
}

void Intro_Physical::StartPointerGroup(int firstPhase, int x, int y)
{
    // The sprite is made once, over the target's x and above the screen. Later groups reuse it and
    // start from wherever it was left.
    if (m_Pointer.sprite == nullptr) {
        m_Pointer.sprite = std::make_unique<Sprite>();
        m_Pointer.sprite->SetPosition(x - FINGER_X, POINTER_OFF_Y);
    }
    Sprite& sprite = *m_Pointer.sprite;
    sprite.SetTexture(GetTextureByName(u"hand_up"));
    sprite.SetColorKeyed(true);
    sprite.SetSyncWindow(false);
    sprite.SetDepth(POINTER_DEPTH);
    sprite.SetSpeed(POINTER_SPEED);
    sprite.SetStartTime(plat::TimeGetTime());
    // The hand points down: the image is placed so that its fingertip lands on the target.
    sprite.SetTarget(x - FINGER_X, y - FINGER_Y);
    if (!sprite.IsListed())
        GetSpriteList()->Add(&sprite);
    // Pointer phases come in groups of four starting at firstPhase: descend, press, lift, done.
    // The steps use groups 1, 5, 9, 13 and 17, and they wait for firstPhase + 3 (4, 8, 12, 16, 20)
    // to know that a group has finished.
    m_Pointer.phase = firstPhase;
    m_Pointer.targetX = x;
    m_Pointer.targetY = y;
}

void Intro_Physical::StepPointer()
{
    if (m_Pointer.sprite == nullptr || m_Pointer.phase <= 0)
        return;
    Sprite& sprite = *m_Pointer.sprite;
    const std::uint32_t now = plat::TimeGetTime();
    // Example: phase 14 gives (14 - 1) % 4 = 1, the press. Phase 16 gives 3 and falls to the
    // default case, so nothing moves.
    switch ((m_Pointer.phase - 1) % 4) {
    case 0:
        if (!sprite.IsAtTarget(2) && !s_bSkipIntro)
            return;
        sprite.SetTexture(GetTextureByName(u"hand_down"));
        PlayEffect(CLICK_EFFECT, FULL_VOLUME, 0, 0, 0, nullptr);
        m_Pointer.pressTime = now;
        ++m_Pointer.phase;
        return;
    case 1:
        // While carrying the CPU's library card, the hand heads for the CPU pile and the card is
        // moved to keep the grip offset under the fingertip. On arrival the card actor is removed,
        // and the field is cleared if that card was the CPU library card.
        if (m_Pointer.carried != nullptr) {
            const RasterRect pile = LibraryPile(PLAYER_CPU);
            // The card keeps its place under the fingertip, which pressed it 20 pixels into its corner.
            sprite.SetTarget(pile.left + CARRY_GRIP - FINGER_X, pile.top + CARRY_GRIP - FINGER_Y);
            GlideCard(m_Pointer.carried, sprite.GetX() + FINGER_X - CARRY_GRIP, sprite.GetY() + FINGER_Y - CARRY_GRIP,
                      false);
            if (!sprite.IsAtTarget(2) && !s_bSkipIntro)
                return;
            RemoveActor(m_Pointer.carried);
            if (m_Pointer.carried == m_pCpuLibraryCard)
                m_pCpuLibraryCard = nullptr;
            m_Pointer.carried = nullptr;
        } else if (now - m_Pointer.pressTime < POINTER_PRESS_MS && !s_bSkipIntro) {
            return;
        }
        sprite.SetTexture(GetTextureByName(u"hand_up"));
        sprite.SetTarget(sprite.GetX(), POINTER_OFF_Y);
        sprite.SetStartTime(now);
        ++m_Pointer.phase;
        return;
    case 2:
        // The lift ends when the hand reaches its target or lies wholly above the screen's top
        // edge.
        if (!sprite.IsAtTarget(2) && !s_bSkipIntro && sprite.GetY() + sprite.GetHeight() > 0)
            return;
        // The sprite is only taken off the list, not freed, so the next group reuses it.
        if (SpriteList* const list = FindSpriteList())
            list->Remove(&sprite);
        ++m_Pointer.phase;
        return;
    default:
        return;
    }
}

bool Intro_Physical::Advance()
{
    if (s_bSkipIntro) {
        // A skip snaps every listed sprite to its target, so no animation is left to wait for.
        if (SpriteList* const list = FindSpriteList())
            for (Sprite* const sprite : list->GetSprites())
                sprite->SetPosition(sprite->GetTargetX(), sprite->GetTargetY());
    }
    // While the quit warning is up, the intro stands still and reports it is still running.
    if (GetQuitWarningBox() != nullptr)
        return true;
    // Read before RunStep, so false is returned only on the frame that ran step 69, which is the
    // frame EndIntro ran.
    const bool ending = m_Step == 69;
    const std::array<int, 4> before = {m_Step, m_Pointer.phase, m_CpuMulliganState, m_RedrawState};
    RunStep();
    // A step that moved on runs the next one in the next frame, even where nothing new shows yet.
    const std::array<int, 4> after = {m_Step, m_Pointer.phase, m_CpuMulliganState, m_RedrawState};
    if (after != before || IsInMotion())
        RequestNextFrame();
    return !ending;
}

bool Intro_Physical::IsInMotion() const
{
    const bool pointing = m_Pointer.sprite != nullptr && m_Pointer.phase % 4 != 0;
    // A cut counts as moving until its state reaches 3.
    const bool cutting = m_Cuts[0].state < 3 || m_Cuts[1].state < 3;
    bool matsMoving = false;
    bool rolling = false;
    for (int player = 0; player < 2; ++player) {
        matsMoving = matsMoving || m_MatOffset[player] != 0 || (m_MatUnfolding[player] && m_MatUnfold[player] < 3);
        rolling = rolling || m_Dice[player].state == 1 || m_Dice[player].state == 2;
    }
    const auto gliding = [](const CardActor* card) {
        return card != nullptr && (card->m_Position.x != card->m_TargetPoint.x || card->m_Position.y != card->m_TargetPoint.y);
    };
    const bool cardsGliding = gliding(m_pHumanLibraryCard) || gliding(m_pCpuLibraryCard) ||
                              std::any_of(m_IntroCards.begin(), m_IntroCards.end(), gliding);
    // Step 2 always counts as moving, so the deal keeps getting frames to pace its cards.
    const bool dealing = m_Step == 2;
    return pointing || cutting || matsMoving || rolling || cardsGliding || dealing || !m_FlyingBacks.empty();
}

void Intro_Physical::SetUpStart()
{
    // Reset leaves the box and balloon freed, so they are made anew here. Every later step relies
    // on m_pBox being set.
    Reset();
    m_Step = 0;
    m_Pointer.phase = 1;
    m_pBox = new Messagebox(DIALOG_KIND_MESSAGEBOX);
    m_pBalloon = new WordBalloon();
    const PlayerState& cpu = *GetPlayerState(PLAYER_CPU);
    m_pCpuLibraryCard = MakeIntroCard(cpu.m_Library[0], PLAYER_CPU);
    const PlayerState& human = *GetPlayerState(PLAYER_HUMAN);
    std::vector<int> positions;
    // Library positions are capped at LIBRARY_CAPACITY.
    for (int i = 0; i < std::min(human.m_LibraryCount, LIBRARY_CAPACITY); ++i)
        positions.push_back(i);
    const int count = IsAdvanced() ? 1 : static_cast<int>(positions.size());
    for (int i = 0; i < count && !positions.empty(); ++i) {
        // Positions are drawn without repeats: each pick is erased, so every library slot is used
        // at most once and the cards come in random order. The basic game takes them all; the
        // advanced game takes one.
        const auto pick = static_cast<std::size_t>(plat::Rand()) % positions.size();
        const int id = human.m_Library[static_cast<std::size_t>(positions[pick])];
        positions.erase(positions.begin() + static_cast<std::ptrdiff_t>(pick));
        if (CardActor* const card = MakeIntroCard(id, PLAYER_HUMAN))
            m_IntroCards.push_back(card);
    }
    m_StepTime = plat::TimeGetTime();
    m_DealtCards = 0;
    // The basic game goes on to deal. The advanced game makes its single card the human pile card,
    // puts both library cards on their piles and jumps to the shuffle at step 8.
    if (!IsAdvanced()) {
        m_Step = 1;
        return;
    }
    if (!m_IntroCards.empty()) {
        m_pHumanLibraryCard = m_IntroCards.back();
        m_IntroCards.pop_back();
    }
    for (const int player : {PLAYER_HUMAN, PLAYER_CPU}) {
        CardActor* const card = player == PLAYER_HUMAN ? m_pHumanLibraryCard : m_pCpuLibraryCard;
        if (card == nullptr)
            continue;
        TakeOutOfLibrary(card);
        PlaceCardOnPile(card, player);
    }
    s_bLayoutChanged = true;
    m_Step = 8;
}

// The grid the basic game deals the deck into: 8 columns by 5 rows above the hand's band.
void Intro_Physical::GridPosition(int index, int& x, int& y) const
{
    const GameDisplay& display = Display();
    RasterRect band;
    display.GetHandAreaRect(band);
    // If the hand band starts within the margin, the whole client height is used instead.
    const int bottom = band.top > GRID_MARGIN ? band.top : ScreenHeight();
    const int cellWidth = (ScreenWidth() - GRID_MARGIN) / GRID_COLUMNS;
    const int cellHeight = (bottom - GRID_MARGIN) / GRID_ROWS;
    x = GRID_MARGIN + (index % GRID_COLUMNS) * cellWidth;
    // Example: a client 800 wide gives cells (800 - 10) / 8 = 98 wide, so index 11 is column 3,
    // row 1, at x 10 + 294 = 304. Rows wrap every 40 cards, so card 40 shares the first cell.
    y = GRID_MARGIN + (index / GRID_COLUMNS % GRID_ROWS) * cellHeight;
}

// A client resized while the deck lies dealt: the dealt cards move to the grid of the new size, clear of the hand's
// band and inside the client.
void Intro_Physical::KeepDealtCardsOnGrid()
{
    for (int k = 0; k < m_DealtCards && k < static_cast<int>(m_IntroCards.size()); ++k) {
        CardActor* const card = m_IntroCards[static_cast<std::size_t>(k)];
        int x = 0;
        int y = 0;
        GridPosition(k, x, y);
        // A card is retargeted only when its grid place has changed, so a glide already under way
        // is not restarted every frame.
        if (card->m_TargetPoint.x != static_cast<float>(x) || card->m_TargetPoint.y != static_cast<float>(y))
            GlideCard(card, x, y, true);
    }
}

void Intro_Physical::DealDeck()
{
    KeepDealtCardsOnGrid();
    // Once the box is answered, or the intro is skipped, the box closes and every remaining card
    // is dealt in this one call.
    const bool all = s_bSkipIntro || (m_pBox != nullptr && m_pBox->GetAnswer() >= 0);
    if (all)
        CloseBox();
    const std::uint32_t now = plat::TimeGetTime();
    const int total = static_cast<int>(m_IntroCards.size());
    while (m_DealtCards < total && (all || now - m_StepTime >= DEAL_INTERVAL_MS)) {
        CardActor* const card = m_IntroCards[static_cast<std::size_t>(m_DealtCards)];
        TakeOutOfLibrary(card);
        int x = 0;
        int y = 0;
        GridPosition(m_DealtCards, x, y);
        GlideCard(card, x, y, true);
        ++m_DealtCards;
        // m_StepTime moves on by exactly one interval rather than to now, which keeps the pace
        // steady when a frame comes late.
        m_StepTime += DEAL_INTERVAL_MS;
        if (!all)
            break;
    }
    // Step 3 waits for the box once every card is dealt.
    if (m_DealtCards >= total)
        m_Step = 3;
}

// Every dealt card glides onto the learner's pile, card k one pixel higher per five cards; true when all lie there.
bool Intro_Physical::GatherDeck()
{
    const RasterRect pile = LibraryPile(PLAYER_HUMAN);
    bool all = true;
    for (std::size_t k = 0; k < m_IntroCards.size(); ++k)
        all = GlideCard(m_IntroCards[k], pile.left, pile.top - static_cast<int>((k + 3) / 5), s_bSkipIntro) && all;
    return all;
}

bool Intro_Physical::BoxDone() const
{
    // A box that is off the display counts as done, so a box closed early never stalls the step.
    return s_bSkipIntro || m_pBox == nullptr || !Display().IsWindowRegistered(m_pBox) || m_pBox->GetAnswer() >= 0;
}

void Intro_Physical::StartCut(int player)
{
    IntroCut& cut = m_Cuts[player];
    // A cut runs once per player. Only a cut that has finished (state 3) can be started again.
    if (cut.state != 3 && m_CutStarted[player])
        return;
    m_CutStarted[player] = true;
    cut.state = 0;
    cut.startTime = plat::TimeGetTime();
}

void Intro_Physical::StepCuts()
{
    const std::uint32_t now = plat::TimeGetTime();
    for (IntroCut& cut : m_Cuts) {
        if (cut.state >= 3)
            continue;
        // Each started cut moves up one state per 250 ms and stops at 3, so a cut lasts 750 ms.
        if (s_bSkipIntro || now - cut.startTime >= CUT_MS) {
            ++cut.state;
            cut.startTime = now;
        }
    }
}

bool Intro_Physical::CutsDone() const
{
    return m_CutStarted[0] && m_CutStarted[1] && m_Cuts[0].state == 3 && m_Cuts[1].state == 3;
}

void Intro_Physical::StepMats()
{
    const std::uint32_t now = plat::TimeGetTime();
    for (int player = 0; player < 2; ++player) {
        const int step = static_cast<int>(MAT_SPEED / 30.0f);
        int& offset = m_MatOffset[player];
        // Each offset moves 10 pixels toward 0 without passing it, and a skip sets it to 0.
        // Example: -1000 takes 100 frames.
        offset = s_bSkipIntro ? 0 : (offset > 0 ? std::max(0, offset - step) : std::min(0, offset + step));
        // Unfolding goes one stage per 300 ms, up to stage 3.
        if (m_MatUnfolding[player] && m_MatUnfold[player] < 3 && (s_bSkipIntro || now - m_UnfoldTime[player] >= UNFOLD_MS)) {
            ++m_MatUnfold[player];
            m_UnfoldTime[player] = now;
        }
    }
}

void Intro_Physical::StartUnfold(int player)
{
    if (m_MatUnfolding[player])
        return;
    m_MatUnfolding[player] = true;
    m_UnfoldTime[player] = plat::TimeGetTime();
}

// The learner drags the library card: a press on it picks it up, it follows the mouse, and a release over the pile
// ends the wait (elsewhere it stays where it was let go, clamped to the screen).
bool Intro_Physical::DragHumanLibrary()
{
    CardActor* const card = m_pHumanLibraryCard;
    if (card == nullptr)
        return true;
    const RasterRect pile = LibraryPile(PLAYER_HUMAN);
    // A missing card or a skip ends the wait at once.
    if (s_bSkipIntro)
        return true;
    if (!m_bHumanLibraryDragged) {
        // Picking up needs a fresh press on the card: the button is held and the click is still
        // unconsumed. The offset from the card's corner is kept so the card does not jump to the
        // cursor.
        if (MouseState.leftHeld != 0 && ClickPending() && IsInsideRect(CardRect(card), MouseState.x, MouseState.y)) {
            ConsumeClick();
            m_bHumanLibraryDragged = true;
            m_DragOffsetX = MouseState.x - static_cast<int>(card->m_Position.x);
            m_DragOffsetY = MouseState.y - static_cast<int>(card->m_Position.y);
        }
        return false;
    }
    const RasterRect rect = CardRect(card);
    // Example: on a client 800 wide, a card 71 wide stays with x in 0..729.
    const int x = std::clamp(MouseState.x - m_DragOffsetX, 0, std::max(0, ScreenWidth() - rect.Width()));
    const int y = std::clamp(MouseState.y - m_DragOffsetY, 0, std::max(0, ScreenHeight() - rect.Height()));
    GlideCard(card, x, y, true);
    if (MouseState.leftHeld != 0)
        return false;
    m_bHumanLibraryDragged = false;
    // When the card is released away from the pile, the drag flag clears and the wait goes on, so
    // the learner can pick it up again.
    return RectsOverlap(CardRect(card), pile);
}

bool Intro_Physical::IsTokenPlaced(int player) const
{
    const LifeToken* const token = GetLifeToken(player);
    // A player without a token counts as placed, so the step does not wait on a token that does
    // not exist.
    if (token == nullptr || token->actor == nullptr)
        return true;
    // Placed means the token is past its first frame, settled and not being dragged.
    return (token->actor->m_Flags & ACTOR_FLAG_FIRST_FRAME) == 0 && token->actor->GetState() == TOKEN_SETTLED &&
           token->dragState == 0;
}

void Intro_Physical::PlaceTokenAtStart(int player)
{
    LifeToken* const token = GetLifeToken(player);
    // A token places itself at its start on its first frame: it is set on the track only after that.
    if (token == nullptr || token->actor == nullptr || (token->actor->m_Flags & ACTOR_FLAG_FIRST_FRAME) != 0)
        return;
    int x = 0;
    int y = 0;
    GetLifeTokenTarget(player, LIFE_START, x, y);
    token->actor->m_Position = Vector3{static_cast<float>(x), static_cast<float>(y), token->actor->m_Position.z};
    // The target is set equal to the position, so the token sits still at the start of the track
    // rather than gliding there.
    token->actor->m_TargetPoint = token->actor->m_Position;
    token->rect = RasterRect{x, y, x + LIFE_TOKEN_SIZE, y + LIFE_TOKEN_SIZE};
    token->shownLife = LIFE_START;
    token->dragState = 0;
    token->actor->SetState(TOKEN_SETTLED);
}

void Intro_Physical::SetUpDice()
{
    const IntroDiceFaces faces = RollIntroDice(IsAdvanced());
    const GameDisplay& display = Display();
    // The human die first stands 65 pixels right of and 5 below its box. RollDie and LayoutStep
    // move it into the box once it rolls.
    m_Dice[0] = IntroDie{faces.humanStart, faces.human, 0, 0, display.m_DieBoxes[0].left + 65,
                         display.m_DieBoxes[0].top + 5};
    m_Dice[1] = IntroDie{faces.cpuStart, faces.cpu, 0, 0, display.m_DieBoxes[1].left, display.m_DieBoxes[1].top};
    m_bDiceShown = true;
}

void Intro_Physical::RollDie(int player)
{
    IntroDie& die = m_Dice[player];
    // A die rolls only from rest, so the pointer's roll and the learner's click do not restart it.
    if (die.state != 0)
        return;
    die.state = 1;
    die.startTime = plat::TimeGetTime();
    if (player == PLAYER_HUMAN) {
        die.x = Display().m_DieBoxes[0].left;
        die.y = Display().m_DieBoxes[0].top;
    }
}

void Intro_Physical::StepDice()
{
    const std::uint32_t now = plat::TimeGetTime();
    for (IntroDie& die : m_Dice) {
        // A rolling die goes from 1 (rolling out) to 2 (rolling in) to 3 (at rest), each state
        // lasting DIE_ROLL_MS.
        if (die.state == 0 || die.state == 3)
            continue;
        if (s_bSkipIntro) {
            die.state = 3;
            continue;
        }
        if (now - die.startTime >= DIE_ROLL_MS) {
            ++die.state;
            die.startTime = now;
        }
    }
}

int Intro_Physical::DieFrame(const IntroDie& die, int& face) const
{
    // Example: halfway through state 1, t is 0.5 and the frame is 14 - 7 = 7, showing the start
    // face. State 2 counts up from 0 to 14 with the final face.
    const float t = std::min(1.0f, static_cast<float>(plat::TimeGetTime() - die.startTime) / DIE_ROLL_MS);
    switch (die.state) {
    case 1:
        face = die.startFace;
        return 14 - static_cast<int>(14.0f * t);
    case 2:
        face = die.finalFace;
        return static_cast<int>(14.0f * t);
    case 3:
        face = die.finalFace;
        return 14;
    default:
        face = die.startFace;
        return 14;
    }
}

// The box asks the learner to click the library until the hand is whole: each click on the bare pile draws its top
// card. The table's own draw stays closed while the intro lets the learner act.
void Intro_Physical::DrawOnClick()
{
    // No click is taken while advice blocks play.
    if (!ClickedOn(LibraryPile(PLAYER_HUMAN)) || IsAdviceBlocked())
        return;
    ConsumeClick();
    // The click is consumed even when no card comes, but the sound plays only for a drawn card.
    if (TakeTopDeckCardIntoHand())
        PlayEffect(CLICK_EFFECT, FULL_VOLUME, 0, 0, 0, nullptr);
}

void Intro_Physical::ShowHandExplanation()
{
    const ColourWords first = WordsOfColour(GetDeckColour(PLAYER_HUMAN));
    const ColourWords second = WordsOfColour(GetSecondDeckColour());
    std::u16string text =
        FormatString(Text(u"INTRO_YourHand_fmt"), {Text(first.land), Text(first.colour), Text(second.land), Text(second.colour)});
    // The text's line breaks are written as '|'.
    std::replace(text.begin(), text.end(), u'|', u'\n');
    CloseBox();
    m_pBox->Reset();
    m_pBox->SetKind(9);
    m_pBox->SetScaledSize(400, 280);
    m_pBox->CopyText(text);
    // The box is sized once for the text and again after the links and the button are added.
    m_pBox->AutoSize();
    for (const int link : {8, 9, 10})
        AddExplanationLinkLabel(m_pBox, link);
    m_pBox->CreateButtons(0);
    m_pBox->AutoSize();
    GameDisplay& display = Display();
    m_pBox->MoveTo((ScreenWidth() - m_pBox->GetWidth()) / 2, (ScreenHeight() - m_pBox->GetHeight()) / 2, true);
    display.RegisterWindow(m_pBox);
    if (IsAdvanced())
        StopVoiceQueue();
    else
        Voice(u"vo_phys\\basic_intro13.wav");
}

void Intro_Physical::TintHandLinks()
{
    int over = -1;
    // Bounds are half-open, and if links overlap, the last one under the mouse wins.
    for (const int tag : {8, 9, 10}) {
        const GUI_TextButton* const link = m_pBox->FindExtraWindowByTag(tag);
        if (link != nullptr && MouseState.x >= link->GetLeft() && MouseState.x < link->GetRight() &&
            MouseState.y >= link->GetTop() && MouseState.y < link->GetBottom())
            over = tag;
    }
    for (const int tag : {8, 9, 10})
        SetWindowColor(m_pBox->FindExtraWindowByTag(tag), 0, tag == over ? 255 : 192, 128, 255);
    m_HoveredLink = over;
    // The table highlights the cards of the type whose link is under the mouse.
    SetHighlightedCardType(over < 0 ? -1 : CardTypeOfLink(over));
}

// The box stands right of the close-up window at its top, leaving the window it explains in view.
void Intro_Physical::PlaceBoxBesidePreview()
{
    const RasterRect& preview = Display().m_PreviewRect;
    m_pBox->MoveTo(preview.right + PREVIEW_BOX_GAP, preview.top + 2, true);
}

void Intro_Physical::KeepBoxClearOf(std::vector<RasterRect> places)
{
    const GameDisplay& display = Display();
    if (display.m_QuitButton != nullptr) {
        const GUI_Window& quit = *display.m_QuitButton;
        // The Quit button is always added to the places to avoid.
        places.push_back(RasterRect{quit.GetLeft(), quit.GetTop(), quit.GetRight(), quit.GetBottom()});
    }
    std::vector<RasterRect> others{display.m_PreviewRect};
    for (const int zone : {OPPONENT_MAT_ZONE, PLAYER_MAT_ZONE})
        others.push_back(display.GetZoneRectByIndex(zone));
    // The box is kept between the client's top and the top of the bottom strip, and both mats and
    // the close-up window are passed along as the other windows.
    const RasterRect bounds{0, 0, ScreenWidth(), display.GetZoneRectByIndex(BOTTOM_STRIP_ZONE).top};
    MoveBoxClear(*m_pBox, places, others, bounds, WindowsShownBefore(*m_pBox));
}

void Intro_Physical::ShowBalloon(int width, int height, const char16_t* key, std::initializer_list<const char16_t*> buttons)
{
    // The box is closed first, so only the balloon can answer. The balloon is taken off the
    // display before its reset so it is never registered twice.
    CloseBox();
    WordBalloon& balloon = *m_pBalloon;
    if (Display().IsWindowRegistered(&balloon))
        Display().UnregisterWindow(&balloon);
    balloon.Reset();
    balloon.SetKind(9);
    balloon.SetPointerSide(1);
    balloon.SetScaledSize(width, height);
    balloon.SetText(GetString(key), false, false);
    for (const char16_t* const label : buttons)
        balloon.AddButton(Text(label).data(), BUTTON_TEXT, BUTTON_HIGHLIGHT, BUTTON_HIGHLIGHT, BUTTON_FONT, -1, -1);
    balloon.MakeButtonsSameWidth();
    balloon.AutoSize();
    PositionLessonBox(&balloon);
    Display().RegisterWindow(&balloon);
}

void Intro_Physical::FinishDice()
{
    m_bDiceShown = false;
    // 1 makes the CPU begin; 0 makes the learner begin.
    SetFirstPlayer(m_bCpuFirst ? 1 : 0);
}

void Intro_Physical::EndIntro()
{
    StopVoiceQueue();
    for (CardActor* const card : m_IntroCards)
        if (IsActorRegistered(card))
            RemoveActor(card);
    m_IntroCards.clear();
    // Any library card still alive is removed and its pointer cleared, so Reset later finds
    // nothing to remove twice.
    for (CardActor** const card : {&m_pHumanLibraryCard, &m_pCpuLibraryCard}) {
        if (*card != nullptr && IsActorRegistered(*card))
            RemoveActor(*card);
        *card = nullptr;
    }
    CloseBox();
    SetFirstPlayer(m_bCpuFirst ? 1 : 0);
    m_Step = PHYSICAL_INTRO_END;
    // Each card the learner holds outside the library gets its first-appearance tip.
    for (CardActor* const card : GetCardActors())
        if (card->GetOwner() == PLAYER_HUMAN && card->IsHeld() && !card->IsInLibrary())
            ShowFirstAppearanceTip(card);
}

void Intro_Physical::RunStep()
{
    if (m_Step < 0)
        return;
    // The timers run every frame before the step's own check, so animations go on while a step
    // waits for input.
    StepPointer();
    StepCuts();
    StepMats();
    StepDice();
    if (m_Step >= 43 && m_Step <= 68) {
        RunMulliganStep();
        return;
    }
    const bool advanced = IsAdvanced();
    switch (m_Step) {
    case 0:
        SetUpStart();
        return;
    case 1:
        // m_StepTime starts here, so the first card is dealt 70 ms after the box appears.
        ShowBox(230, 200, u"FMT_INTRO_ShowPlayerDeck", true, BOX_OK);
        Voice(u"vo_phys\\basic_intro01.wav");
        m_StepTime = plat::TimeGetTime();
        m_Step = 2;
        return;
    case 2:
        DealDeck();
        return;
    case 3:
        KeepDealtCardsOnGrid();
        if (!BoxDone())
            return;
        CloseBox();
        m_Step = 4;
        return;
    case 4: {
        // The last card becomes the pile card and the rest are removed, which leaves a single card
        // to stand for the learner's library from here on.
        if (!GatherDeck())
            return;
        if (!m_IntroCards.empty()) {
            m_pHumanLibraryCard = m_IntroCards.back();
            m_IntroCards.pop_back();
        }
        for (CardActor* const card : m_IntroCards)
            RemoveActor(card);
        m_IntroCards.clear();
        if (m_pCpuLibraryCard != nullptr)
            TakeOutOfLibrary(m_pCpuLibraryCard);
        m_Step = 5;
        return;
    }
    case 5:
        ShowBox(240, 200, u"INTRO_ShowCPUDeck", false, BOX_OK);
        Voice(u"vo_phys\\basic_intro02.wav");
        m_Step = 6;
        return;
    case 6: {
        // An answer closes the box at once, but the step still waits for the CPU card to reach its
        // pile. Step 7 then passes because the closed box counts as done.
        if (m_pBox->GetAnswer() >= 0)
            CloseBox();
        const RasterRect pile = LibraryPile(PLAYER_CPU);
        if (m_pCpuLibraryCard != nullptr && !GlideCard(m_pCpuLibraryCard, pile.left, pile.top, s_bSkipIntro))
            return;
        m_Step = 7;
        return;
    }
    case 7:
        if (!BoxDone())
            return;
        CloseBox();
        m_Step = 8;
        return;
    case 8: {
        const RasterRect pile = LibraryPile(PLAYER_CPU);
        // The hand shows the move on the CPU pile. The learner then clicks their own library at
        // step 9.
        StartPointerGroup(1, pile.left + pile.Width() / 2, pile.top + pile.Height() / 2);
        ShowBox(240, 200, advanced ? u"INTRO_ShufflePlayerDeck_PhysicalAdvanced" : u"INTRO_ShufflePlayerDeck_PhysicalBasic",
                false, BOX_NONE);
        Voice(u"vo_phys\\basic_intro03.wav");
        m_Step = 9;
        return;
    }
    case 9:
        if (!s_bSkipIntro && !ClickedOn(CardRect(m_pHumanLibraryCard)))
            return;
        ConsumeClick();
        PlayEffect(CLICK_EFFECT, FULL_VOLUME, 0, 0, 0, nullptr);
        CloseBox();
        m_Step = 10;
        return;
    case 10:
        // Once the first pointer group is done, the next group starts and the click check runs in
        // the same frame through the fall-throughs.
        if (m_Pointer.phase < 4)
            return;
        m_Step = 11;
        [[fallthrough]];
    case 11: {
        const RasterRect pile = LibraryPile(PLAYER_HUMAN);
        StartPointerGroup(5, pile.left + pile.Width() / 2, pile.top + pile.Height() / 2);
        ShowBox(240, 200, u"INTRO_CutDecks", false, BOX_NONE);
        Voice(u"vo_phys\\basic_intro04.wav");
        m_Step = 12;
        [[fallthrough]];
    }
    case 12:
        // The CPU's pile is cut on its own once the hand presses it. The learner's click on the
        // CPU card starts both cuts.
        if (m_Pointer.phase > 5)
            StartCut(PLAYER_HUMAN);
        if (!s_bSkipIntro && !ClickedOn(CardRect(m_pCpuLibraryCard)))
            return;
        ConsumeClick();
        StartCut(PLAYER_HUMAN);
        StartCut(PLAYER_CPU);
        CloseBox();
        m_Step = 13;
        return;
    case 13:
        // The step waits for the second pointer group and both cuts. The advanced game has no mats
        // to unfold and goes to the libraries.
        if (m_Pointer.phase < 8 || !CutsDone())
            return;
        if (advanced) {
            m_Step = 17;
            return;
        }
        // Each mat starts 200 pixels past its own side of the screen. Example: a human mat with
        // right edge 600 gets offset -800, putting that edge at -200.
        m_MatOffset[PLAYER_HUMAN] = -(MatRect(PLAYER_HUMAN).right + MAT_SLIDE);
        m_MatOffset[PLAYER_CPU] = ScreenWidth() + MAT_SLIDE - MatRect(PLAYER_CPU).left;
        m_bMatsShown = true;
        m_Step = 14;
        return;
    case 14: {
        if (m_MatOffset[0] != 0 || m_MatOffset[1] != 0)
            return;
        const RasterRect mat = MatRect(PLAYER_CPU);
        StartPointerGroup(9, mat.left + mat.Width() / 2, mat.top + mat.Height() / 2);
        ShowBox(240, 200, u"INTRO_ClickOnPlaymat", false, BOX_NONE);
        KeepBoxClearOf({MatRect(PLAYER_HUMAN), mat});
        Voice(u"vo_phys\\basic_intro05.wav");
        m_Step = 15;
        return;
    }
    case 15:
        // The hand's press unfolds the CPU mat. The learner's click on their own mat unfolds both.
        if (m_Pointer.phase > 9)
            StartUnfold(PLAYER_CPU);
        if (!s_bSkipIntro && !ClickedOn(MatRect(PLAYER_HUMAN)))
            return;
        ConsumeClick();
        StartUnfold(PLAYER_CPU);
        StartUnfold(PLAYER_HUMAN);
        CloseBox();
        m_Step = 16;
        return;
    case 16:
        if (m_Pointer.phase < 12 || m_MatUnfold[0] != 3 || m_MatUnfold[1] != 3)
            return;
        m_Step = 17;
        return;
    case 17: {
        const RasterRect pile = LibraryPile(PLAYER_CPU);
        const CardActor* const card = m_pCpuLibraryCard;
        // The hand aims CARRY_GRIP pixels into the CPU card's corner so it can carry the card to
        // the pile in its press phase, while the learner drags their own card.
        StartPointerGroup(13, (card != nullptr ? static_cast<int>(card->m_Position.x) : pile.left) + CARRY_GRIP,
                          (card != nullptr ? static_cast<int>(card->m_Position.y) : pile.top) + CARRY_GRIP);
        m_Pointer.carried = m_pCpuLibraryCard;
        ShowBox(240, 200, u"INTRO_DragLibrary", false, BOX_NONE);
        Voice(u"vo_phys\\basic_intro06.wav");
        m_bHumanLibraryDragged = false;
        m_Step = 18;
        return;
    }
    case 18:
        if (!DragHumanLibrary())
            return;
        CloseBox();
        m_Step = 19;
        return;
    case 19: {
        const RasterRect pile = LibraryPile(PLAYER_HUMAN);
        if (m_pHumanLibraryCard != nullptr) {
            // The learner's card glides onto the pile and is then removed. The step also waits for
            // the carrying group to end at phase 16.
            if (!GlideCard(m_pHumanLibraryCard, pile.left, pile.top, s_bSkipIntro))
                return;
            RemoveActor(m_pHumanLibraryCard);
            m_pHumanLibraryCard = nullptr;
        }
        if (m_Pointer.phase < 16)
            return;
        s_bLayoutChanged = true;
        m_Step = 20;
        return;
    }
    case 20: {
        // The advanced game shows plain text; the basic game shows formatted text and a second
        // voice line.
        ShowBox(280, 200, advanced ? u"INTRO_DragLifeToken" : u"FMT_INTRO_DragLifeToken", !advanced, BOX_NONE);
        // Up and left of the corner of the human's mat where its life track begins, clear of the token.
        const RasterRect track = GetLifeTrackCell(PLAYER_HUMAN, LIFE_START);
        // Example: a track cell at 500,450 puts the box at 170,250. Values below 0 are clamped to
        // 0.
        m_pBox->MoveTo(std::max(0, track.left - 330), std::max(0, track.top - 200), true);
        Voice(u"vo_phys\\basic_intro07a.wav", advanced ? nullptr : u"vo_phys\\basic_intro07b.wav");
        m_Step = 21;
        return;
    }
    case 21:
        // A skip sets the token on its start without a drag.
        if (s_bSkipIntro)
            PlaceTokenAtStart(PLAYER_HUMAN);
        if (!IsTokenPlaced(PLAYER_HUMAN))
            return;
        CloseBox();
        m_Step = 22;
        return;
    case 22:
        if (s_bSkipIntro)
            PlaceTokenAtStart(PLAYER_CPU);
        if (!IsTokenPlaced(PLAYER_CPU))
            return;
        s_bLayoutChanged = true;
        // The advanced game skips the turn and close-up explanations.
        m_Step = advanced ? 27 : 23;
        return;
    case 23: {
        ShowBox(240, 200, u"FMT_INTRO_PartsOfTurn", true, BOX_OK);
        const RasterRect& bar = Display().m_PhaseBackground;
        // The box is first centred over the bar as if it were 200 wide, then moved clear of it.
        m_pBox->MoveTo(bar.left + (bar.Width() - 200) / 2, bar.top + 2, true);
        // Beside the Phases bar rather than over it, so that the learner sees the bar the box explains.
        KeepBoxClearOf({bar});
        Voice(u"vo_phys\\basic_intro08.wav");
        m_Step = 24;
        return;
    }
    case 24:
        if (TakeAnswer() == ANSWER_NONE)
            return;
        s_bLayoutChanged = true;
        m_Step = 25;
        return;
    case 25:
        ShowBox(240, 200, u"FMT_INTRO_CloseUpWindow", true, BOX_OK);
        PlaceBoxBesidePreview();
        Voice(u"vo_phys\\basic_intro09.wav");
        m_Step = 26;
        return;
    case 26:
        if (TakeAnswer() == ANSWER_NONE)
            return;
        m_Step = 27;
        return;
    case 27: {
        SetUpDice();
        // The hand presses 20 pixels into the CPU die.
        StartPointerGroup(17, m_Dice[1].x + 20, m_Dice[1].y + 20);
        ShowBox(200, 150, advanced ? u"INTRO_DieRoll_PhysicalAdvanced" : u"INTRO_DieRoll_PhysicalBasic", false, BOX_NONE);
        Voice(u"vo_phys\\basic_intro10.wav");
        m_Step = 28;
        [[fallthrough]];
    }
    case 28: {
        if (m_Pointer.phase > 17)
            RollDie(PLAYER_CPU);
        const RasterRect die{m_Dice[0].x, m_Dice[0].y, m_Dice[0].x + DIE_SIZE, m_Dice[0].y + DIE_SIZE};
        // Only a click on the learner's die rolls both dice.
        if (!s_bSkipIntro && !ClickedOn(die))
            return;
        ConsumeClick();
        CloseBox();
        RollDie(PLAYER_HUMAN);
        RollDie(PLAYER_CPU);
        m_Step = 29;
        return;
    }
    case 29:
        if (m_Pointer.phase < 20 || m_Dice[0].state != 3 || m_Dice[1].state != 3)
            return;
        s_bLayoutChanged = true;
        // The learner wins only with a strictly higher face, so a tie counts as the CPU's win.
        // Then CpuBeginsAfterWinning decides who begins.
        if (m_Dice[1].finalFace < m_Dice[0].finalFace) {
            m_Step = 30;
        } else {
            m_bCpuFirst = CpuBeginsAfterWinning(advanced);
            m_Step = 32;
        }
        return;
    case 30:
        ShowBalloon(240, 160, u"PRE_INTRO_YouWonDieRoll", {u"STR_Yes", u"STR_No"});
        Voice(u"vo_phys\\adv_intro_YouWonRoll.wav");
        m_Step = 31;
        return;
    case 31: {
        const int answer = TakeAnswer();
        if (answer == ANSWER_NONE)
            return;
        // Of the Yes and No buttons, an answer of 1 makes the CPU begin, and any other answer
        // leaves the learner first.
        m_bCpuFirst = answer == 1;
        FinishDice();
        s_bLayoutChanged = true;
        m_Step = 34;
        return;
    }
    case 32:
        if (!advanced) {
            ShowBalloon(240, 160, u"PRE_INTRO_CPUWonDieRoll_PhysicalBasic", {u"STR_OK"});
            Voice(u"vo_phys\\basic_intro_OppPlayFirst.wav");
        } else {
            ShowBox(240, 160, m_bCpuFirst ? u"INTRO_CPUWonDieRoll_CPUFirst" : u"INTRO_CPUWonDieRoll_PlayerFirst", false,
                    BOX_OK);
            Voice(m_bCpuFirst ? u"vo_phys\\adv_intro_OppPlayFirst.wav" : u"vo_phys\\adv_intro_OppDrawFirst.wav");
        }
        m_Step = 33;
        return;
    case 33:
        if (TakeAnswer() == ANSWER_NONE)
            return;
        FinishDice();
        m_Step = 34;
        return;
    case 34:
        ShowBox(400, 100, u"FMT_INTRO_DrawCards", true, BOX_NONE);
        Voice(u"vo_phys\\basic_intro11a.wav", u"vo_phys\\basic_intro11b.wav");
        // The library stays highlighted while the learner draws.
        Display().m_LibraryHighlight = true;
        m_Step = 35;
        return;
    case 35:
        KeepBoxBesideLessonBox();
        if (s_bSkipIntro)
            TakeDeckCardsIntoHand();
        DrawOnClick();
        // The step waits until no deck-marked cards remain; a skip takes them all at once.
        if (CountDeckMarkedCards() > 0)
            return;
        Display().m_LibraryHighlight = false;
        CloseBox();
        m_Step = 36;
        return;
    case 36:
        // While the CPU holds six cards or fewer, the step waits for its opening deal, then
        // removes that hand and deals m_CpuHandSize cards. It moves on only once the CPU holds
        // more than six.
        if (CountCpuHand() <= 6) {
            if (!s_bSkipIntro && !IsCpuOpeningHandDealt())
                return;
            // A skip deals the hand at once: the drawing hand's deal under way stops (its backs still in flight
            // would become cards beyond the seven) and it deals no second hand after the intro.
            if (s_bSkipIntro) {
                ResetDrawHand();
                StartHandAnimation(0);
            }
            RemoveCpuHand();
            StartCpuHandDeal(m_CpuHandSize);
            return;
        }
        s_bLayoutChanged = true;
        // The advanced game goes straight to the mulligan steps.
        m_Step = advanced ? 43 : 37;
        return;
    case 37:
        ShowBox(240, 200, u"INTRO_Pointer", false, BOX_OK);
        PlaceBoxBesidePreview();
        Voice(u"vo_phys\\basic_intro12.wav");
        m_Step = 38;
        return;
    case 38:
        if (TakeAnswer() == ANSWER_NONE)
            return;
        m_Step = 39;
        return;
    case 39:
        ShowHandExplanation();
        m_Step = 40;
        return;
    case 40:
        TintHandLinks();
        if (TakeAnswer() == ANSWER_NONE)
            return;
        // The card-type highlight is cleared so it does not outlast the explanation.
        SetHighlightedCardType(-1);
        m_Step = 41;
        return;
    case 41:
        ShowBox(320, 280, u"INTRO_SortingYourHand", false, BOX_OK);
        Voice(u"vo_phys\\intro_SortingYourHand.wav");
        m_Step = 42;
        return;
    case 42:
        if (TakeAnswer() == ANSWER_NONE)
            return;
        // Step 69 ends the intro on the next frame, and Advance reports that ending.
        m_Step = 69;
        return;
    case 69:
        EndIntro();
        return;
    default:
        return;
    }
}

void Intro_Physical::DrawStepHighlight()
{
    GameDisplay& display = Display();
    const auto glow = [&display](const RasterRect& rect, float depth) {
        display.DrawHoverGlow(rect, depth, 0, 255, 0, false);
    };
    // The intro's own pieces are drawn first, then the current step's cue.
    DrawTablePieces();
    switch (m_Step) {
    case 9:
        glow(CardRect(m_pHumanLibraryCard), 300.0f);
        break;
    case 12:
        glow(CardRect(m_pCpuLibraryCard), 300.0f);
        break;
    case 15:
        glow(MatRect(PLAYER_HUMAN), 300.0f);
        break;
    case 18:
        // The link from card to pile is drawn only while the card is not being dragged.
        if (!m_bHumanLibraryDragged && m_pHumanLibraryCard != nullptr)
            display.DrawLinkBetweenRects(CardRect(m_pHumanLibraryCard), LibraryPile(PLAYER_HUMAN), 0.0f, 1.0f, 0.0f,
                                         false, true, 6, 300.0f);
        break;
    case 21:
        DrawLifeTokenGuide();
        break;
    case 28:
        glow(RasterRect{m_Dice[0].x, m_Dice[0].y, m_Dice[0].x + DIE_SIZE, m_Dice[0].y + DIE_SIZE}, 100.0f);
        break;
    case 34:
    case 35:
        // The frame disappears while advice blocks play or the button is held.
        if (!IsAdviceBlocked() && MouseState.leftHeld == 0)
            display.DrawFrameAroundRect(LibraryPile(PLAYER_HUMAN), 900.0f, display.MakeColor(0, 255, 0, 255), false, 2);
        break;
    default:
        break;
    }
}

// The pieces only the intro shows: the mats before they lie unfolded, the cut halves and the dice.
void Intro_Physical::DrawTablePieces()
{
    GameDisplay& display = Display();
    if (m_bMatsShown) {
        for (int player = 0; player < 2; ++player) {
            // A fully unfolded mat is no longer drawn here.
            if (m_MatUnfold[player] == 3)
                continue;
            RasterRect mat = MatRect(player);
            mat.left += m_MatOffset[player];
            mat.right += m_MatOffset[player];
            // Folded in three: a third of the mat shows, then two, then all.
            const int shown = mat.Height() * (m_MatUnfold[player] + 1) / 3;
            display.DrawFrameRect(mat.left, mat.bottom - std::min(shown, mat.Height()), mat.right, mat.bottom, 199.0f,
                                  display.MakeColor(24, 72, 40, 255), true, 0);
            display.DrawFrameRect(mat.left, mat.bottom - std::min(shown, mat.Height()), mat.right, mat.bottom, 198.0f,
                                  display.MakeColor(200, 180, 120, 255), false, 2);
        }
    }
    for (const CardActor* const card : m_IntroCards)
        if (IsActorRegistered(card) && card->m_Position.x > -50.0f)
            display.DrawTexture(card->m_Texture, card->m_Position.x, card->m_Position.y, 400.0f, 0, 0);
    for (const CardActor* const card : {m_pHumanLibraryCard, m_pCpuLibraryCard})
        if (card != nullptr && card->m_Position.x > -50.0f)
            display.DrawTexture(display.m_SmallCardBack, card->m_Position.x, card->m_Position.y,
                                card == m_Pointer.carried ? 140.0f : 300.0f, 0, 0);
    const int back = display.m_SmallCardBack;
    for (int player = 0; player < 2; ++player) {
        const IntroCut& cut = m_Cuts[player];
        const CardActor* const card = player == PLAYER_HUMAN ? m_pHumanLibraryCard : m_pCpuLibraryCard;
        if (cut.state >= 3 || card == nullptr || back <= 0)
            continue;
        const RasterRect rect = CardRect(card);
        // An extra back is drawn over the pile while its cut runs, raised 4 pixels in state 1.
        const int lift = cut.state == 1 ? 4 : 0;
        display.DrawTexture(back, static_cast<float>(rect.left), static_cast<float>(rect.top - lift), 500.0f, 0, 0);
    }
    if (!m_bDiceShown)
        return;
    for (const IntroDie& die : m_Dice) {
        int face = 0;
        const int frame = DieFrame(die, face);
        // The face is clamped to 0..5 and the frame to 0..14 before indexing the die images.
        display.DrawTexture(display.m_DieFrames[static_cast<std::size_t>(std::clamp(face, 0, 5))]
                                               [static_cast<std::size_t>(std::clamp(frame, 0, 14))],
                            static_cast<float>(die.x), static_cast<float>(die.y), 500.0f, 0, 0);
    }
}

void Intro_Physical::DrawLifeTokenGuide()
{
    const LifeToken* const token = GetLifeToken(PLAYER_HUMAN);
    // A token not yet laid out has no place to point from.
    if (token == nullptr || IsTokenPlaced(PLAYER_HUMAN) || token->rect.Width() <= 0)
        return;
    GameDisplay& display = Display();
    const RasterRect cell = GetLifeTrackCell(PLAYER_HUMAN, LIFE_START);
    display.DrawHoverGlow(token->rect, 300.0f, 0, 255, 0, false);
    const int sx = (token->rect.left + token->rect.right) / 2;
    const int sy = (token->rect.top + token->rect.bottom) / 2;
    const int ex = (cell.left + cell.right) / 2;
    const int ey = (cell.top + cell.bottom) / 2;
    // The arrow runs from the token's centre to the centre of the track cell, curving through
    // their midpoint.
    display.DrawCurvedArrow(sx, sy, (sx + ex) / 2, (sy + ey) / 2, ex, ey, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, false, true,
                            LIFE_TOKEN_SIZE / 2, 300.0f);
}

void Intro_Physical::LayoutStep()
{
    if (m_Step < 0 || m_Step >= PHYSICAL_INTRO_END)
        return;
    // During the deal and its wait, dealt cards follow the grid of the new size.
    if (m_Step >= 2 && m_Step <= 3) {
        for (int k = 0; k < m_DealtCards && k < static_cast<int>(m_IntroCards.size()); ++k) {
            int x = 0;
            int y = 0;
            GridPosition(k, x, y);
            GlideCard(m_IntroCards[static_cast<std::size_t>(k)], x, y, true);
        }
    }
    // Before step 18, the learner's card follows its pile unless it is being dragged. From step 7,
    // the CPU card follows its pile unless the hand carries it.
    if (m_pHumanLibraryCard != nullptr && !m_bHumanLibraryDragged && m_Step < 18)
        PlaceCardOnPile(m_pHumanLibraryCard, PLAYER_HUMAN);
    if (m_pCpuLibraryCard != nullptr && m_Pointer.carried == nullptr && m_Step >= 7)
        PlaceCardOnPile(m_pCpuLibraryCard, PLAYER_CPU);
    if (m_bDiceShown) {
        const GameDisplay& display = Display();
        m_Dice[1].x = display.m_DieBoxes[1].left;
        m_Dice[1].y = display.m_DieBoxes[1].top;
        // Until it rolls, the human die keeps its 65,5 offset from its box, the same as in
        // SetUpDice.
        const int offset = m_Dice[0].state == 0 ? 65 : 0;
        m_Dice[0].x = display.m_DieBoxes[0].left + offset;
        m_Dice[0].y = display.m_DieBoxes[0].top + (m_Dice[0].state == 0 ? 5 : 0);
    }
}
