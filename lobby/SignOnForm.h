#pragma once
// What the sign-on dialog does, apart from its widgets: the guest or member choice and what it
// shows, the remember flag, Enter in either field, the attempt itself (which connects and closes
// the dialog only when the request went out) and the help text. The dialog reads its fields into
// these calls and shows what they leave in the setup.

#include <string_view>

#include "lobby/LobbyUi.h"

namespace pallow {

class TfrmQuenbrook;

class SignOnForm {
  public:
    SignOnForm(TfrmQuenbrook& client, SignOnDialogSetup& setup) : client_(client), setup_(setup) {}

    // The choice the use-guest-logon option holds.
    void FormShow();
    // Guest: the password, its label and "Remember Password" hidden; the choice kept as the
    // option. Member: shown again.
    void ChooseGuest();
    void ChooseMember();
    bool PasswordShown() const { return !setup_.guest; }

    // "Remember Password" clicked: the saved logon of that name (if any) follows at once;
    // unchecked, its password is forgotten too.
    void RememberClicked(std::string_view userName, bool remember);

    // True when the dialog closes (the connection request went out). An empty name says so and
    // the dialog stays; so does a failed connection, with the fields as they were.
    bool AttemptSignOn(std::string_view userName, std::string_view password);
    // Enter in the name field tries only with a name; in the password field always.
    bool NameEnter(std::string_view userName, std::string_view password);
    bool PasswordEnter(std::string_view userName, std::string_view password) {
        return AttemptSignOn(userName, password);
    }
    void Help();

  private:
    TfrmQuenbrook& client_;
    SignOnDialogSetup& setup_;
};

}  // namespace pallow
