/*
 * Carries out the sign-on dialog's actions on two shared states: the setup the dialog displays and
 * the client's settings. FormShow brings them into line first, because an attempt takes guest or
 * member from the setup, not from the settings.
 */
#include "lobby/SignOnForm.h"

#include "lobby/LobbyTexts.h"
#include "lobby/Quenbrook.h"
#include "table/ShellFunctions.h"

namespace pallow {

void SignOnForm::FormShow() {
    if (client_.settings.useGuestLogon) {
        ChooseGuest();
    } else {
        ChooseMember();
    }
}

void SignOnForm::ChooseGuest() {
    client_.settings.useGuestLogon = true;
    setup_.guest = true;
}

void SignOnForm::ChooseMember() {
    client_.settings.useGuestLogon = false;
    setup_.guest = false;
}

void SignOnForm::RememberClicked(std::string_view userName, bool remember) {
    setup_.remember = remember;
    client_.settings.SetLogonUserName(userName);
    // Looks up the name as the settings now hold it, so it must be set first.
    client_.settings.SetSavedLogonRemember(client_.settings.logonUserName, remember);
}

bool SignOnForm::AttemptSignOn(std::string_view userName, std::string_view password) {
    LobbySettings& settings = client_.settings;
    settings.SetLogonUserName(userName);
    setup_.userName = settings.logonUserName;
    if (settings.logonUserName.empty()) {
        client_.ShowServerMessage(kSupplyUserNameText);
        return false;
    }
    if (setup_.guest) {
        // A guest's logon password stays as it was; none is sent.
        settings.playerType = kGuestPlayerType;
    } else {
        settings.playerType = kPremierMemberPlayerType;
        settings.SetLogonPassword(password);
    }
    // Takes no arguments, so the name, player type and password must already be in the settings.
    return client_.ConnectToServer();
}

bool SignOnForm::NameEnter(std::string_view userName, std::string_view password) {
    // Silent here, whereas an attempt with an empty name shows a box.
    if (userName.empty()) return false;
    return AttemptSignOn(userName, password);
}

void SignOnForm::Help() { client_.ShowServerMessage(SignOnHelpText(kSupportWebAddress)); }

}  // namespace pallow
