/*
 * A message box tied to a card and an owner, which the dialog queue shows when a game event arms
 * it. The constructor takes its text from a string key, sending keys that start with FMT_ through
 * the formatted-text path, and adds one link button for each explanation link that has a caption.
 * PlaceOnScreen sizes the box before the display places it as advice. Refresh hands the voice list
 * to the hint registry on each refresh. The show limit decides when IsExhausted lets the manager
 * retire the dialog. As defined here, TestEvent and TestCardEvent answer false, so the manager
 * neither queues nor drops such a dialog on any event.
 */
#include "gui/CardSpecificDialog.h"

#include "engine/core/LanguageManager.h"
#include "engine/core/StringTable.h"
#include "engine/scene/GameDisplay.h"
#include "engine/sound/HintRegistry.h"
#include "gui/ExplanatoryWindow.h"
#include "gui/GUI_TextButton.h"
#include "platform/Platform.h"

#include <array>

namespace {

constexpr std::u16string_view FORMATTED_KEY_PREFIX = u"FMT_";
constexpr int LINK_FONT = 7;

} // namespace

CardSpecificDialog::CardSpecificDialog(int cardId, int owner, const char16_t* key, std::span<const int> links,
                                       int limit)
    : Messagebox(DIALOG_KIND_MESSAGEBOX), m_CardId(cardId), m_Owner(owner), m_Limit(limit)
{
    SetKind(CARD_DIALOG_KIND);
    SetScaledSize(CARD_DIALOG_WIDTH, CARD_DIALOG_HEIGHT);
    // A null key leaves the box without text, but the link buttons are still added.
    if (key != nullptr) {
        if (std::u16string_view(key).starts_with(FORMATTED_KEY_PREFIX))
            SetTextBlock(::GetFormattedText(key), true, true, 1, 1);
        else
            SetText(::GetString(key), false, false);
    }
    // An empty span may carry a null data pointer, which AddLinkButtons takes as no links.
    AddLinkButtons(links.data(), static_cast<int>(links.size()));
}

CardSpecificDialog::~CardSpecificDialog() = default;

void CardSpecificDialog::Refresh()
{
    Messagebox::Refresh();
    HintRegistry* const hints = GetHintRegistry();
    if (hints == nullptr)
        return;
    // Only the first voice goes out with the flag set: voices A and B give (A, true) and then (B,
    // false).
    bool first = true;
    for (const std::u16string& voice : m_Voices) {
        hints->PlayVoiceLimited(voice, 1, first);
        first = false;
    }
}

bool CardSpecificDialog::TestEvent(int /*event*/, Actor* /*card*/)
{
    return false;
}

bool CardSpecificDialog::TestCardEvent(int /*event*/, Actor* /*card*/)
{
    return false;
}

bool CardSpecificDialog::IsExhausted() const
{
    // A negative limit means no limit. With limit 2 the dialog is exhausted after its second
    // showing, and the manager then moves it to the retired list.
    return m_Limit >= 0 && m_ShownCount >= m_Limit;
}

bool CardSpecificDialog::IsReservedSlot() const
{
    return false;
}

bool CardSpecificDialog::IsAnswered() const
{
    return GetAnswer() >= 0;
}

void CardSpecificDialog::PlaceOnScreen()
{
    // The links stand above the button row: a box too short for its text, links and buttons would draw the links
    // across the text, so it grows to hold them all (never shrinks below its given size).
    const int height = GetHeight();
    AutoSize();
    if (GetHeight() < height)
        SetRect(GetLeft(), GetTop(), GetRight(), GetTop() + height, true);
    // The buttons are laid out again once the final height is set, so the row matches the
    // rectangle that is kept.
    RelayoutButtons();
    GetGameDisplay()->PlaceAdviceWindow(this);
}

void CardSpecificDialog::AddLinkButtons(const int* indices, int count)
{
    if (indices == nullptr)
        return;
    std::u16string caption;
    for (int i = 0; i < count; ++i) {
        const int link = indices[i];
        caption.clear();
        GetExplanationLinkText(caption, link);
        // A link whose caption has no text gets no button, so there can be fewer buttons than
        // indices.
        if (caption.empty())
            continue;
        const std::uint32_t colour = IsExplanationLinkVisited(link) ? LINK_COLOUR_VISITED : LINK_COLOUR_NEW;
        // The button's tag is the link index. The manager reads the pressed button back as that
        // index to open its explanation.
        CreateTextButton(caption.c_str(), colour, LINK_COLOUR_HIGHLIGHTED, 255, LINK_FONT, -1)->SetTag(link);
    }
}

void CardSpecificDialog::SetVoice(std::u16string_view voice, std::u16string_view fallback)
{
    // With no fallback, the voice is stored without checking for its file.
    if (fallback.empty()) {
        m_Voices.emplace_back(voice);
        return;
    }
    const std::u16string name(voice);
    std::array<char16_t, VOICE_PATH_BUFFER> buffer{};
    std::size_t capacity = buffer.size();
    const LanguageManager* const language = GetLanguageManager();
    // The localized path is built in the fixed buffer. With no language manager, no path, or a
    // file that cannot be read, the fallback voice is stored instead.
    const char16_t* const path =
        language != nullptr ? language->GetLocalizedPath(buffer.data(), capacity, name.c_str()) : nullptr;
    if (path != nullptr && plat::IsReadable(path))
        m_Voices.push_back(name);
    else
        m_Voices.emplace_back(fallback);
}

void CardSpecificDialog::ClearVoices()
{
    m_Voices.clear();
}

void CardSpecificDialog::ReplaceVoice(std::u16string_view voice)
{
    // The list is emptied first, so the dialog keeps just this one voice.
    ClearVoices();
    SetVoice(voice, u"");
}
