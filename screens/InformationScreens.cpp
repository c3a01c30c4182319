/*
 * Three menu screens whose buttons only lead elsewhere. Each loads its layout requiring every
 * button it handles, then maps a command's sender to a display screen, a web page or GoBack.
 * Commands that match no button, and all other events, go on to the base handler.
 */
#include "screens/InformationScreens.h"

#include "engine/scene/GameDisplay.h"
#include "screens/WebPages.h"

LearnMoreInterface::LearnMoreInterface()
{
    LoadLayout(u"GUI\\Interfaces\\LearnMore.GUI",
               {u"btnAbout", u"btnAdvanced", u"btnBuilding", u"btnLinks", u"btnCredits", u"btnBack"});
}

bool LearnMoreInterface::HandleInput(const GUI_InputEvent& event)
{
    if (IsCommand(event)) {
        PlayClickEffect(event);
        struct Entry {
            std::u16string_view name;
            int screen;
        };
        // Sender names are compared without regard to case. Each button opens its screen with true
        // as SetScreen's second argument, unlike GoBack.
        static constexpr Entry ENTRIES[] = {
            {u"btnAbout", 22}, {u"btnAdvanced", 19}, {u"btnBuilding", 23}, {u"btnLinks", 17}, {u"btnCredits", 24},
        };
        for (const Entry& entry : ENTRIES) {
            if (SenderIs(event, entry.name)) {
                GetGameDisplay()->SetScreen(entry.screen, true);
                return true;
            }
        }
        if (SenderIs(event, u"btnBack")) {
            GoBack();
            return true;
        }
    }
    return GameInterface::HandleInput(event);
}

VarrowLinksInterface::VarrowLinksInterface()
{
    LoadLayout(u"GUI\\Interfaces\\VarrowLinks.GUI", {u"btnVarrow", u"btnStores", u"btnTournament", u"btnBack"});
}

bool VarrowLinksInterface::HandleInput(const GUI_InputEvent& event)
{
    if (IsCommand(event)) {
        PlayClickEffect(event);
        if (SenderIs(event, u"btnVarrow")) {
            // Each link opens its page and stays on this screen.
            OpenWebPage(WebPage::Game);
            return true;
        }
        if (SenderIs(event, u"btnStores")) {
            OpenWebPage(WebPage::Stores);
            return true;
        }
        if (SenderIs(event, u"btnTournament")) {
            OpenWebPage(WebPage::Tournament);
            return true;
        }
        if (SenderIs(event, u"btnBack")) {
            GoBack();
            return true;
        }
    }
    return GameInterface::HandleInput(event);
}

MoreAboutOnlineInterface::MoreAboutOnlineInterface()
{
    LoadLayout(u"GUI\\Interfaces\\MoreAboutOnline.GUI", {u"btnDeckEditor", u"btnCollection", u"btnBack"});
}

bool MoreAboutOnlineInterface::HandleInput(const GUI_InputEvent& event)
{
    if (IsCommand(event)) {
        PlayClickEffect(event);
        // Both buttons lead to the same screen.
        if (SenderIs(event, u"btnDeckEditor") || SenderIs(event, u"btnCollection")) {
            GetGameDisplay()->SetScreen(3, true);
            return true;
        }
        if (SenderIs(event, u"btnBack")) {
            GoBack();
            return true;
        }
    }
    return GameInterface::HandleInput(event);
}
