/*
 * Drives the headless program as a user would, queuing each mouse event and then running one frame
 * so the game handles every move, press and release in order. It finds cards by owner and place,
 * finds message windows by the string their text key looks up, and presses their buttons.
 * StartListening asks the headless platform to record the clips it starts. TimesClipSounded and
 * TimesEffectSounded then count how often a file sounded by comparing a digest of the file's bytes
 * with the recorded digests.
 */
#include "tests/endtoend/EndToEndDrive.h"

#include "tests/endtoend/EndToEndFixture.h"

#include "cards/CardActor.h"
#include "cards/CardWindows.h"
#include "engine/core/LanguageManager.h"
#include "engine/core/RegistrySettings.h"
#include "engine/core/StringTable.h"
#include "engine/raster/Raster.h"
#include "engine/scene/GameDisplay.h"
#include "gamestate/Intro.h"
#include "gui/GUI_Manager.h"
#include "gui/OldButton.h"
#include "gui/OldDialog.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "tests/app/AppFixture.h"
#include "rules/BoardQueries.h"
#include "rules/PlayerState.h"

#include <algorithm>
#include <cstdlib>

namespace test::drive {

namespace {

// A drag is split into six moves, each one sixth further; the last step's step/DRAG_STEPS is 1, so
// it lands exactly on the target.
constexpr int DRAG_STEPS = 6;
// Bytes before the samples in the effect files the data set ships.
constexpr std::size_t EFFECT_HEADER_BYTES = 44;

// Running a frame after each event keeps the game from seeing two events in one frame.
void QueueMouseEvent(plat::EventType type, int x, int y, int button)
{
    QueueMouseButton(type, x, y, button);
    EndToEndTest::Frame();
}

// The file's bytes from offset on; empty when it cannot be read.
std::vector<std::uint8_t> ReadFileFrom(std::u16string_view path, std::size_t offset)
{
    // Returns empty when the file won't open, is shorter than the offset, or the seek fails.
    plat::File file;
    if (!file.Open(path, "rb") || file.Size() < static_cast<std::int64_t>(offset) ||
        !file.Seek(static_cast<std::int64_t>(offset), 0))
        return {};
    // With offset 44, a 1044-byte file gives 1000 bytes; the resize shrinks the vector to what
    // Read actually returned.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.Size()) - offset);
    bytes.resize(file.Read(bytes.data(), bytes.size()));
    return bytes;
}

int CountDigest(const std::vector<std::uint64_t>& record, const std::vector<std::uint8_t>& bytes)
{
    // Unreadable or header-only files count as never sounded rather than being digested.
    if (bytes.empty())
        return 0;
    const std::uint64_t digest = plat::headless::SoundDigest(bytes.data(), bytes.size());
    return static_cast<int>(std::count(record.begin(), record.end(), digest));
}

} // namespace

void PressAt(int x, int y, int button)
{
    // Moving first puts the pointer over the spot before the press, as a real click would.
    QueueMouseEvent(plat::EventType::MouseMove, x, y, button);
    QueueMouseEvent(plat::EventType::ButtonDown, x, y, button);
    QueueMouseEvent(plat::EventType::ButtonUp, x, y, button);
}

void ClickCentre(const RasterRect& rect)
{
    PressAt((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, plat::BUTTON_LEFT);
}

// Returns false when no shown window of the card has a point, scanned every 4 pixels, where the
// hit test finds this card.
bool DragCardToRect(const CardActor& card, const RasterRect& rect)
{
    GUI_Manager* const manager = GetGUIManager();
    for (const GUI_Window* const window : manager->GetWindows()) {
        if (window->IsHidden() || GetCardWindowActor(window) != &card)
            continue;
        // The face is taken where it shows on top, the card's windows overlapping their neighbours'.
        for (int y = window->GetTop() + 4; y < window->GetBottom(); y += 4) {
            for (int x = window->GetLeft() + 4; x < window->GetRight(); x += 4) {
                if (GetCardWindowActor(manager->GetWindowAt(x, y)) != &card)
                    continue;
                // The drop keeps the grab point's offset from the window's centre. For a window
                // spanning x 100..200 grabbed at 104 (offset -46) and a rect centred at 500, toX
                // is 454, so the window's centre lands on the rect's centre.
                const int toX = (rect.left + rect.right) / 2 + x - (window->GetLeft() + window->GetRight()) / 2;
                const int toY = (rect.top + rect.bottom) / 2 + y - (window->GetTop() + window->GetBottom()) / 2;
                QueueMouseEvent(plat::EventType::MouseMove, x, y, plat::BUTTON_LEFT);
                QueueMouseEvent(plat::EventType::ButtonDown, x, y, plat::BUTTON_LEFT);
                for (int step = 1; step <= DRAG_STEPS; ++step)
                    QueueMouseEvent(plat::EventType::MouseMove, x + (toX - x) * step / DRAG_STEPS,
                                    y + (toY - y) * step / DRAG_STEPS, plat::BUTTON_LEFT);
                QueueMouseEvent(plat::EventType::ButtonUp, toX, toY, plat::BUTTON_LEFT);
                return true;
            }
        }
    }
    return false;
}

namespace {

const OldDialog* ShownMessageWindow(std::u16string_view textKey)
{
    // A key with no string gives no window at all.
    const char16_t* const text = GetString(std::u16string(textKey).c_str());
    if (text == nullptr)
        return nullptr;
    for (const OldDialog* const dialog : GetGameDisplay()->m_RegisteredMessageDialogs)
        if (!dialog->IsHidden() && dialog->GetText() == text)
            return dialog;
    return nullptr;
}

} // namespace

bool MessageWindowShows(std::u16string_view textKey)
{
    return ShownMessageWindow(textKey) != nullptr;
}

bool PressMessageWindowButton(std::u16string_view textKey)
{
    const OldDialog* const dialog = ShownMessageWindow(textKey);
    const OldButton* const button = dialog != nullptr ? dialog->GetButtonA() : nullptr;
    // A window shown without buttons keeps its old button object, detached.
    if (button == nullptr || button->IsHidden() || button->GetParent() != dialog)
        return false;
    PressAt((button->GetLeft() + button->GetRight()) / 2, (button->GetTop() + button->GetBottom()) / 2,
            plat::BUTTON_LEFT);
    return true;
}

bool PressAnyMessageWindowButton()
{
    // Presses the first dialog, in registration order, that is shown and has a shown button still
    // attached to it.
    for (const OldDialog* const dialog : GetGameDisplay()->m_RegisteredMessageDialogs) {
        const OldButton* const button = dialog->GetButtonA();
        if (dialog->IsHidden() || button == nullptr || button->IsHidden() || button->GetParent() != dialog)
            continue;
        PressAt((button->GetLeft() + button->GetRight()) / 2, (button->GetTop() + button->GetBottom()) / 2,
                plat::BUTTON_LEFT);
        return true;
    }
    return false;
}

std::vector<CardActor*> CardsAt(int owner, Place place)
{
    std::vector<CardActor*> cards;
    for (CardActor* const card : GetCardActors()) {
        if (card->GetOwner() != owner || !card->IsNotLeaving())
            continue;
        const bool inLibrary = card->IsInLibrary();
        const bool onStack = card->IsOnStack();
        const bool held = card->IsHeld() && !inLibrary;
        // A card counts as on the table only when it is in none of the other places and its tap
        // state is not TAP_OFF_TABLE. A card held inside the library counts as library, and a held
        // card on the stack counts as stack only.
        const bool onTable = !inLibrary && !held && !onStack && card->GetTapState() != TAP_OFF_TABLE;
        if ((place == Place::Library && inLibrary) || (place == Place::Hand && held && !onStack) ||
            (place == Place::Table && onTable) || (place == Place::Stack && onStack))
            cards.push_back(card);
    }
    return cards;
}

bool GateOpen(int gate)
{
    return IntroGate(gate);
}

void StartListening()
{
    plat::headless::RecordStartedClips();
}

int TimesClipSounded(std::u16string_view path)
{
    const std::u16string resolved = path.starts_with(u"data\\")
                                        ? std::u16string(path)
                                        : GetLanguageManager()->GetDataFolder() + std::u16string(path);
    return CountDigest(plat::headless::StartedClipDigests(), ReadFileFrom(resolved, 0));
}

int TimesEffectSounded(std::u16string_view path)
{
    // The header bytes are skipped so that only the samples are digested, which is what the
    // platform records for started buffers.
    return CountDigest(plat::headless::StartedBufferDigests(), ReadFileFrom(path, EFFECT_HEADER_BYTES));
}

} // namespace test::drive
