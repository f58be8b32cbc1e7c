#pragma once
// "Direct Connection": hosts a network game on a port, or joins one at an address and port, with
// a game password. It stands in for the lobby's sign-on while the program has no lobby client.

#include <QDialog>
#include <cstdint>
#include <optional>
#include <string>

class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace pallow {

// The port a game is hosted on unless the player chooses another.
constexpr std::uint16_t kDefaultDirectPort = 31766;

struct HostAndPort {
    std::string host;
    std::uint16_t port = 0;
};
// "host:port", "[v6 address]:port" or a bare host (the default port); nothing for a port that is
// no number 1..65535 or an empty host.
std::optional<HostAndPort> ParseHostAndPort(const std::string& text);

class DirectConnectionDialog final : public QDialog {
  public:
    explicit DirectConnectionDialog(QWidget* parent);

    bool Hosting() const;
    std::uint16_t HostPort() const;
    std::string JoinAddress() const;  // as typed, UTF-8
    std::string Password() const;     // UTF-8

    // Set up before it is shown (the last choice of this run).
    void SetChoice(bool hosting, std::uint16_t port, const std::string& address);

    QRadioButton* HostButton() const { return host_; }
    QRadioButton* JoinButton() const { return join_; }
    QSpinBox* PortBox() const { return port_; }
    QLineEdit* AddressEdit() const { return address_; }
    QLineEdit* PasswordEdit() const { return password_; }

  private:
    void UpdateEnabled();
    void Accept();

    QRadioButton* host_ = nullptr;
    QRadioButton* join_ = nullptr;
    QSpinBox* port_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLineEdit* password_ = nullptr;
};

}  // namespace pallow
