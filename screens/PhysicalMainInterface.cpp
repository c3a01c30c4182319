/*
 * The physical-only main menu: it routes its buttons to other screen ids, keeps a stored checkbox
 * that decides whether a language-select overlay opens, and owns two optional overlays, the
 * language select and a confirmation for launching the online client. The constructor keeps each
 * overlay only when its layout is usable. Refresh opens the language select once per run. Update
 * reads an overlay's result and closes it, and HandleInput claims every event while the
 * confirmation shows. The offered flag lives at file level, so it outlives the menu object, which
 * a screen switch deletes when it leaves the menu and builds again on return.
 */
#include "screens/PhysicalMainInterface.h"

#include "engine/core/LanguageManager.h"
#include "engine/core/OnlineClient.h"
#include "engine/core/QuitRequest.h"
#include "engine/core/RegistrySettings.h"
#include "engine/scene/FrameState.h"
#include "engine/scene/GameDisplay.h"
#include "engine/sound/VoiceQueue.h"
#include "cards/TableScene.h"
#include "gui/GUI_Button.h"
#include "gui/GUI_Manager.h"
#include "gui/GUI_TextButton.h"
#include "screens/LanguageSelectInterface.h"
#include "screens/MessageBoxInterface.h"

namespace {

// Set once the overlay has been opened, so a rebuilt menu does not reopen it; only
// SetLanguageSelectOffered clears it.
bool s_bLanguageSelectOffered = false;

// Reads the product's InstallType value, or 0 when no settings are available; 0 picks the plain
// layout, and the value is also passed to the language select's Setup.
int InstallType()
{
    const RegistrySettings* const settings = GetRegistrySettings();
    return settings != nullptr ? settings->GetInt(u"InstallType", REGISTRY_PRODUCT_KEY) : 0;
}

// Null counts as not showing, so callers need no check of their own for an overlay that was never
// made.
bool IsShowing(const GameInterface* overlay)
{
    return overlay != nullptr && !overlay->IsHidden();
}

} // namespace

bool WasLanguageSelectOffered()
{
    return s_bLanguageSelectOffered;
}

void SetLanguageSelectOffered(bool offered)
{
    s_bLanguageSelectOffered = offered;
}

// Two buttons; Update takes answer 0 as the go-ahead to launch. Making the box active lets it take
// the learner's clicks while HandleInput ignores the menu's own.
void AskToLaunchOnlineClient(MessageBoxInterface& box)
{
    box.SetText(u"FMT_ConfirmLaunchVarrowOnline");
    box.SetButtons(2);
    box.SetHidden(false);
    GUI_Manager* const manager = GetGUIManager();
    manager->AddInterface(&box);
    manager->SetActiveInterface(&box);
}

// Hiding it makes IsShowing false, so Update does not read the same result again on the next
// frame.
void CloseOverlay(GameInterface& overlay)
{
    GetGUIManager()->RemoveInterface(&overlay, true);
    overlay.SetHidden(true);
}

PhysicalMainInterface::PhysicalMainInterface()
{
    const bool loaded =
        LoadLayout(InstallType() == 0 ? u"GUI\\Interfaces\\PhysicalOnlyMain.GUI" : u"GUI\\Interfaces\\PhysOnlyMain_LS.GUI",
                   {u"btnBasic", u"btnAdvanced", u"btnLearnMore", u"btnOnline", u"btnQuit"});
    auto* const checkbox = WindowCast<GUI_TextButton>(FindWindow(u"chkLanguageSelect", GUI_KIND_TEXTBUTTON));
    if (checkbox == nullptr) {
        // A layout without the checkbox turns the offer off; a layout that could not be read says nothing about
        // the learner's choice, which stays stored.
        if (loaded)
            SetLanguageSelectChecked(false);
        else
            m_bLanguageSelect = false;
    } else {
        // The up look serves as the checked picture and the disabled look as the unchecked one;
        // both are read here, before SetLanguageSelectChecked below replaces the up image.
        m_CheckedImage = checkbox->GetLook(LOOK_UP).file;
        m_UncheckedImage = checkbox->GetLook(LOOK_DISABLED).file;
        const RegistrySettings* const settings = GetRegistrySettings();
        // Any nonzero stored value counts as checked, and SetLanguageSelectChecked writes it back
        // as 1.
        SetLanguageSelectChecked(settings != nullptr && settings->GetInt(u"showlangselect") != 0);
        m_pLanguageSelect = std::make_unique<LanguageSelectInterface>();
        m_pLanguageSelect->SetHidden(true);
        // An overlay whose layout is damaged is not offered: the menu shows without it.
        if (!m_pLanguageSelect->IsUsable())
            m_pLanguageSelect.reset();
    }
    // The confirmation is made only when an online client folder is found; without it Update hides
    // the launch button every frame.
    if (GetOnlineClientFolder(nullptr)) {
        m_pConfirmBox = std::make_unique<MessageBoxInterface>();
        m_pConfirmBox->SetHidden(true);
        if (!m_pConfirmBox->IsUsable())
            m_pConfirmBox.reset();
    }
}

PhysicalMainInterface::~PhysicalMainInterface()
{
    // The overlays may still be listed beside the menu.
    if (GUI_Manager* const manager = GetGUIManager()) {
        if (m_pConfirmBox && manager->HasInterface(m_pConfirmBox.get()))
            manager->RemoveInterface(m_pConfirmBox.get(), true);
        if (m_pLanguageSelect && manager->HasInterface(m_pLanguageSelect.get()))
            manager->RemoveInterface(m_pLanguageSelect.get(), true);
    }
}

void PhysicalMainInterface::SetLanguageSelectChecked(bool checked)
{
    m_bLanguageSelect = checked;
    if (RegistrySettings* const settings = GetRegistrySettings())
        settings->SetInt(u"showlangselect", checked ? 1 : 0);
    UpdateCheckboxImage();
}

bool PhysicalMainInterface::ToggleLanguageSelect()
{
    SetLanguageSelectChecked(!m_bLanguageSelect);
    return m_bLanguageSelect;
}

void PhysicalMainInterface::UpdateCheckboxImage()
{
    auto* const checkbox = WindowCast<GUI_TextButton>(FindWindow(u"chkLanguageSelect", GUI_KIND_TEXTBUTTON));
    if (checkbox == nullptr || checkbox->IsHidden())
        return;
    const std::u16string& image = m_bLanguageSelect ? m_CheckedImage : m_UncheckedImage;
    checkbox->SetUpImage(image, true);
    checkbox->SetMouseOverImage(image, true);
}

// Callers must check m_pLanguageSelect first. The manager check keeps a second offer from listing
// the overlay twice, while SetHidden and Setup still run each time.
void PhysicalMainInterface::OfferLanguageSelect()
{
    m_pLanguageSelect->SetHidden(false);
    GUI_Manager* const manager = GetGUIManager();
    if (!manager->HasInterface(m_pLanguageSelect.get())) {
        manager->AddInterface(m_pLanguageSelect.get());
        manager->SetActiveInterface(m_pLanguageSelect.get());
    }
    m_pLanguageSelect->Setup(InstallType());
    s_bLanguageSelectOffered = true;
}

void PhysicalMainInterface::Refresh()
{
    if (m_pLanguageSelect) {
        // Held back while the confirmation shows; once offered, it is not offered again this run
        // even if the menu is rebuilt.
        if (!IsShowing(m_pConfirmBox.get()) && m_bLanguageSelect && !s_bLanguageSelectOffered)
            OfferLanguageSelect();
    }
    GameInterface::Refresh();
}

void PhysicalMainInterface::Update()
{
    // A result of -1 means no language has been picked yet; any other value is passed to
    // SetLanguage as the language.
    if (IsShowing(m_pLanguageSelect.get()) && m_pLanguageSelect->m_Result != -1) {
        const int language = m_pLanguageSelect->m_Result;
        CloseOverlay(*m_pLanguageSelect);
        // The main loop reloads the scene, and with it the language's data.
        s_RequestedGameMode = 0;
        s_GameMode = -1;
        GetLanguageManager()->SetLanguage(language, true);
    }
    // Only answer 0 launches, and then the base Update is skipped for this frame; any other answer
    // just closes the box.
    if (IsShowing(m_pConfirmBox.get()) && m_pConfirmBox->m_Result >= 0) {
        const int answer = m_pConfirmBox->m_Result;
        CloseOverlay(*m_pConfirmBox);
        if (answer == 0) {
            LaunchOnlineClient();
            return;
        }
    }
    if (!m_pConfirmBox) {
        if (GUI_Window* const launch = FindWindow(u"btnLaunchVarrowOnline", GUI_KIND_ANY))
            launch->SetHidden(true);
    }
    GameInterface::Update();
}

bool PhysicalMainInterface::HandleInput(const GUI_InputEvent& event)
{
    // The confirmation is modal: every event is claimed here and none reaches the buttons.
    if (IsShowing(m_pConfirmBox.get()))
        return true;
    if (IsCommand(event)) {
        PlayClickEffect(event);
        GameDisplay* const display = GetGameDisplay();
        if (SenderIs(event, u"btnBasic")) {
            // Only this button passes true, so the return screen becomes the one this menu was
            // shown as.
            display->SetScreen(11, true);
            ResetHover();
            QueueVoice(u"vo_phys\\basic_splash_1a.wav", true);
            return true;
        }
        if (SenderIs(event, u"btnAdvanced")) {
            display->SetScreen(14, false);
            ResetHover();
            QueueVoice(u"vo_phys\\adv_splash1.wav", true);
            return true;
        }
        if (SenderIs(event, u"btnLearnMore")) {
            display->SetScreen(4, false);
            return true;
        }
        if (SenderIs(event, u"btnOnline")) {
            display->SetScreen(2, false);
            return true;
        }
        if (SenderIs(event, u"btnLaunchVarrowOnline")) {
            if (m_pConfirmBox)
                AskToLaunchOnlineClient(*m_pConfirmBox);
            return true;
        }
        if (SenderIs(event, u"btnQuit")) {
            PostQuitMessage(0);
            return true;
        }
        if (SenderIs(event, u"chkLanguageSelect")) {
            // Checking the box opens the overlay at once, even if it was offered before;
            // unchecking only stores the choice.
            if (ToggleLanguageSelect() && m_pLanguageSelect)
                OfferLanguageSelect();
            return true;
        }
    }
    return GameInterface::HandleInput(event);
}
