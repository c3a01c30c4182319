/*
 * Runs the advanced-concepts slide screen, where each topic button opens a numbered series of
 * slide pictures that previous and next buttons step through. The TOPICS table maps each topic
 * index to its button name, file-name pattern and slide count, and every lookup into it is
 * range-checked first. The state is m_Topic (-1 for none) and the zero-based m_Slide. ShowTopic
 * and SetSlide change that state, ShowSlide redraws the picture, the position label and the link
 * buttons from it, and UpdateSlideButtons enables the arrows to match. HandleInput sends clicks to
 * these methods, and Refresh returns the screen to its opening slide.
 */
#include "screens/AdvancedConceptsInterface.h"

#include "gui/GUI_Label.h"
#include "gui/GUI_Manager.h"
#include "gui/GUI_Picture.h"
#include "gui/GUI_Window.h"
#include "screens/WebPages.h"

#include <cstdio>

namespace {

// One row per topic index: the layout name of its button, a printf pattern that takes the
// one-based slide number, and how many slides it has.
struct Topic {
    std::u16string_view button;
    const char* pattern;
    int slides;
};
constexpr Topic TOPICS[ADVANCED_TOPIC_COUNT] = {
    {u"btnPartsOfATurn", "slides\\ac_partsofturn_%02d.bmp", 6},
    {u"btnMana", "slides\\ac_mana_%02d.bmp", 3},
    {u"btnActivatedAbilities", "slides\\ac_activeabilities_%02d.bmp", 5},
    {u"btnLandwalk", "slides\\ac_landwalk_%02d.bmp", 3},
    {u"btnSacrifice", "slides\\ac_sacrifice_%02d.bmp", 1},
    {u"btnTheStack", "slides\\ac_stack_%02d.bmp", 6},
    {u"btnCounteringSpells", "slides\\ac_counterspells_%02d.bmp", 4},
    {u"btnPreventingDamage", "slides\\ac_preventdamage_%02d.bmp", 5},
    {u"btnRegeneration", "slides\\ac_regen_%02d.bmp", 3},
};

// Widens each byte to the char16_t of the same value. The result matches the text only for plain
// ASCII, which covers the digits, slashes and file names built here.
std::u16string Ascii(const char* text)
{
    std::u16string out;
    for (const char* c = text; *c != '\0'; ++c)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    return out;
}

} // namespace

// For example, (3, 6) gives u"3/6".
std::u16string FormatPosition(int position, int count)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d/%d", position, count);
    return Ascii(buffer);
}

AdvancedConceptsInterface::AdvancedConceptsInterface()
{
    LoadLayout(u"GUI\\Interfaces\\AdvConcepts.GUI", {u"picSlide", u"btnPrevLabel", u"btnNextLabel", u"btnBack"});
}

// Returns null for -1 or any index out of range, so callers can pass "no topic" without checking.
GUI_Window* AdvancedConceptsInterface::GetTopicButton(int topic) const
{
    if (topic < 0 || topic >= ADVANCED_TOPIC_COUNT)
        return nullptr;
    return FindWindow(TOPICS[topic].button, GUI_KIND_ANY);
}

// 0 for no topic, which makes SetSlide clamp to slide 0 and UpdateSlideButtons disable both
// arrows.
int AdvancedConceptsInterface::GetSlideCount(int topic)
{
    return topic >= 0 && topic < ADVANCED_TOPIC_COUNT ? TOPICS[topic].slides : 0;
}

// The slide is zero-based and the pattern gets slide + 1: topic 1, slide 0 gives
// "slides\ac_mana_01.bmp". An out-of-range topic gives an empty path.
std::u16string AdvancedConceptsInterface::GetSlidePath(int topic, int slide)
{
    if (topic < 0 || topic >= ADVANCED_TOPIC_COUNT)
        return {};
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, TOPICS[topic].pattern, slide + 1);
    return Ascii(buffer);
}

void AdvancedConceptsInterface::ShowTopic(int topic)
{
    // The link buttons are hidden first, even when the chosen topic is the current one, and
    // ShowSlide shows them again only on the slides that carry a link.
    for (const char16_t* name : {u"btnLink1", u"btnLink2"}) {
        if (GUI_Window* const link = FindWindow(name, GUI_KIND_ANY))
            link->SetHidden(true);
    }
    // Choosing the open topic again keeps the current slide instead of restarting it.
    if (topic == m_Topic)
        return;
    // The previous topic's button is enabled again and the new one disabled, so only the open
    // topic's button cannot be clicked.
    if (GUI_Window* const old = GetTopicButton(m_Topic))
        old->SetDisabled(false);
    // Any negative topic becomes -1, which GetTopicButton and GetSlideCount treat as no topic.
    m_Topic = topic < 0 ? -1 : topic;
    if (GUI_Window* const chosen = GetTopicButton(m_Topic))
        chosen->SetDisabled(true);
    m_Slide = 0;
    ShowSlide();
    UpdateSlideButtons();
    // Buttons were enabled or disabled under a possibly still mouse, so hover state is recomputed.
    GetGUIManager()->RefreshMouse();
}

void AdvancedConceptsInterface::ShowSlide()
{
    auto* const picture = WindowCast<GUI_Picture>(FindWindow(u"picSlide", GUI_KIND_ANY));
    if (picture == nullptr)
        return;
    const int count = GetSlideCount(m_Topic);
    // Without a topic the picture shows the screen's own opening slide.
    picture->SetImage(m_Topic < 0 ? u"slides\\ac_intro.bmp" : GetSlidePath(m_Topic, m_Slide), true);
    if (auto* const number = WindowCast<GUI_Label>(FindWindow(u"lblSlideNum", GUI_KIND_ANY)))
        number->SetText(m_Topic < 0 ? std::u16string() : FormatPosition(m_Slide + 1, count));
    if (GUI_Window* const link = FindWindow(u"btnLink1", GUI_KIND_ANY))
        link->SetHidden(!(m_Topic == 0 && m_Slide == 5));
    if (GUI_Window* const link = FindWindow(u"btnLink2", GUI_KIND_ANY))
        link->SetHidden(!((m_Topic == 5 && m_Slide == 5) || (m_Topic == 8 && m_Slide == 2)));
}

void AdvancedConceptsInterface::SetSlide(int slide)
{
    // The ends are clamped: a stray click past them shows nothing new.
    const int count = GetSlideCount(m_Topic);
    // Example: with 6 slides, a request for 6 becomes 5. With no topic the count is 0, so the
    // slide goes to -1 and then up to 0.
    if (slide >= count)
        slide = count - 1;
    if (slide < 0)
        slide = 0;
    // An unchanged slide is not redrawn. Callers update the arrow buttons themselves.
    if (slide == m_Slide)
        return;
    m_Slide = slide;
    ShowSlide();
}

void AdvancedConceptsInterface::UpdateSlideButtons()
{
    const int count = GetSlideCount(m_Topic);
    for (const char16_t* name : {u"btnPrevSlide", u"btnPrevLabel"}) {
        if (GUI_Window* const button = FindWindow(name, GUI_KIND_ANY))
            button->SetDisabled(m_Slide < 1);
    }
    for (const char16_t* name : {u"btnNextSlide", u"btnNextLabel"}) {
        if (GUI_Window* const button = FindWindow(name, GUI_KIND_ANY))
            button->SetDisabled(!(m_Slide < count - 1));
    }
}

void AdvancedConceptsInterface::Refresh()
{
    // When no topic is open, ShowTopic returns early and skips its own button update, so the
    // arrows are updated on the next line.
    ShowTopic(-1);
    UpdateSlideButtons();
    GameInterface::Refresh();
}

bool AdvancedConceptsInterface::HandleInput(const GUI_InputEvent& event)
{
    if (IsCommand(event)) {
        // Every command makes the click sound, including one that no branch below handles.
        PlayClickEffect(event);
        // Topic buttons are checked before the named buttons. The sender is compared with each
        // button found by name, and a missing button is skipped.
        for (int topic = 0; topic < ADVANCED_TOPIC_COUNT; ++topic) {
            GUI_Window* const button = GetTopicButton(topic);
            if (button != nullptr && event.sender == button) {
                ShowTopic(topic);
                return true;
            }
        }
        if (SenderIs(event, u"btnPrevSlide") || SenderIs(event, u"btnPrevLabel")) {
            SetSlide(m_Slide - 1);
            UpdateSlideButtons();
            return true;
        }
        if (SenderIs(event, u"btnNextSlide") || SenderIs(event, u"btnNextLabel")) {
            SetSlide(m_Slide + 1);
            UpdateSlideButtons();
            return true;
        }
        if (SenderIs(event, u"btnBack")) {
            GoBack();
            return true;
        }
        if (SenderIs(event, u"btnLink1") || SenderIs(event, u"btnLink2")) {
            OpenWebPage(WebPage::Game);
            return true;
        }
    }
    // Non-command events and unmatched commands go to the base screen.
    return GameInterface::HandleInput(event);
}
