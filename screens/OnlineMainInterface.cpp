/*
 * The online lesson's main menu loads its layout with four named buttons and owns a confirmation
 * box that stays hidden until the learner asks to launch the online client. Button commands queue
 * voice lines and switch the display to another screen, raise the launch question or go back.
 * While the box is up, HandleInput swallows every event. Update reads the box's answer, closes it
 * and launches the client only on answer 0.
 */
#include "screens/OnlineMainInterface.h"

#include "cards/TableScene.h"
#include "engine/core/OnlineClient.h"
#include "engine/scene/GameDisplay.h"
#include "engine/sound/VoiceQueue.h"
#include "gui/GUI_Manager.h"
#include "gui/GUI_Window.h"
#include "screens/MessageBoxInterface.h"
#include "screens/PhysicalMainInterface.h"

OnlineMainInterface::OnlineMainInterface()
{
    LoadLayout(u"GUI\\Interfaces\\OnlineMain.GUI", {u"btnBasic", u"btnAdvanced", u"btnMoreAboutVarrowOnline", u"btnBack"});
    m_pConfirmBox = std::make_unique<MessageBoxInterface>();
    m_pConfirmBox->SetHidden(true);
}

OnlineMainInterface::~OnlineMainInterface()
{
    // The box is removed only when a manager exists and still holds it, so destroying the menu
    // while the box was never added does nothing here.
    if (GUI_Manager* const manager = GetGUIManager(); manager != nullptr && manager->HasInterface(m_pConfirmBox.get()))
        manager->RemoveInterface(m_pConfirmBox.get(), true);
}

void OnlineMainInterface::OnAdded()
{
    GameInterface::OnAdded();
    // The launch button is disabled when no online client folder is found or the confirmation box
    // cannot be used.
    if (GUI_Window* const launch = FindWindow(u"btnLaunchVarrowOnline", GUI_KIND_ANY))
        launch->SetDisabled(!GetOnlineClientFolder(nullptr) || !m_pConfirmBox->IsUsable());
}

void OnlineMainInterface::Update()
{
    // A negative result means the box is still waiting. Any answer closes it, and only 0 launches.
    // The return then skips the base update for that frame.
    if (!m_pConfirmBox->IsHidden() && m_pConfirmBox->m_Result >= 0) {
        const int answer = m_pConfirmBox->m_Result;
        CloseOverlay(*m_pConfirmBox);
        if (answer == 0) {
            LaunchOnlineClient();
            return;
        }
    }
    GameInterface::Update();
}

bool OnlineMainInterface::HandleInput(const GUI_InputEvent& event)
{
    // While the question is open, no click reaches the menu beneath it.
    if (!m_pConfirmBox->IsHidden())
        return true;
    if (IsCommand(event)) {
        PlayClickEffect(event);
        GameDisplay* const display = GetGameDisplay();
        if (SenderIs(event, u"btnBasic")) {
            QueueVoice(u"data\\wavsonl\\b001d.wav", true);
            QueueVoice(u"data\\wavsonl\\b002.wav", false);
            display->SetScreen(5, true);
            ResetHover();
            return true;
        }
        if (SenderIs(event, u"btnAdvanced")) {
            QueueVoice(u"data\\wavsonl\\a001.wav", true);
            display->SetScreen(8, true);
            ResetHover();
            return true;
        }
        if (SenderIs(event, u"btnMoreAboutVarrowOnline")) {
            display->SetScreen(18, true);
            return true;
        }
        if (SenderIs(event, u"btnLaunchVarrowOnline")) {
            AskToLaunchOnlineClient(*m_pConfirmBox);
            return true;
        }
        if (SenderIs(event, u"btnBack")) {
            GoBack();
            return true;
        }
    }
    return GameInterface::HandleInput(event);
}
