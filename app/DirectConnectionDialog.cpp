/*
 * Asks whether to host or join a game and keeps the dialog open until a join address can be
 * parsed. The radio buttons decide which field is enabled, and OK goes through Accept, which tests
 * the address with ParseHostAndPort. The parsed result is not kept: the getters read the widgets,
 * so a caller gets the address as text and has to split it again.
 */
#include "app/DirectConnectionDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <charconv>

#include "prefs/PlayerIdentity.h"

namespace pallow {

// Splits off the port text first, then checks the host and the port in one place for the bracketed
// and the plain form.
std::optional<HostAndPort> ParseHostAndPort(const std::string& text) {
    HostAndPort result;
    std::string portText;
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string::npos) return std::nullopt;
        // For "[::1]:80" the bracket closes at index 4, so three characters from index 1 give
        // "::1" and the port text starts at index 6.
        result.host = text.substr(1, close - 1);
        if (close + 1 < text.size()) {
            if (text[close + 1] != ':') return std::nullopt;
            portText = text.substr(close + 2);
        }
    } else {
        // The first and last colon coincide only when there is just one: "host:80" is split at
        // index 4, while "::1" has colons at 0 and 1 and is taken whole as the host.
        const std::size_t colon = text.rfind(':');
        // More than one colon and no brackets: a bare IPv6 address.
        if (colon == std::string::npos || text.find(':') != colon) {
            result.host = text;
        } else {
            result.host = text.substr(0, colon);
            portText = text.substr(colon + 1);
        }
    }
    // This also turns away empty text, which the call to text.back() below relies on.
    if (result.host.empty()) return std::nullopt;
    result.port = kDefaultDirectPort;
    // The test for a final colon makes "host:" an error instead of a request for the default port.
    if (!portText.empty() || text.back() == ':') {
        unsigned value = 0;
        const auto [end, error] =
            std::from_chars(portText.data(), portText.data() + portText.size(), value);
        // The parse must use up the whole port text, so "80x" fails, as do "0" and "70000". The
        // upper limit is tested before the narrowing cast, which would turn 65536 into 0.
        if (error != std::errc{} || end != portText.data() + portText.size() || value == 0 ||
            value > 65535)
            return std::nullopt;
        result.port = static_cast<std::uint16_t>(value);
    }
    return result;
}

DirectConnectionDialog::DirectConnectionDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("frmDirectConnection");
    setWindowTitle("Direct Connection");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    host_ = new QRadioButton("&Host a game on port:", this);
    host_->setObjectName("HostButton");
    port_ = new QSpinBox(this);
    port_->setObjectName("PortBox");
    port_->setRange(0, 65535);
    // The spin box shows this text in place of its minimum, so HostPort returns 0 when it is
    // displayed.
    port_->setSpecialValueText("any free port");
    port_->setValue(kDefaultDirectPort);
    join_ = new QRadioButton("&Join the game at:", this);
    join_->setObjectName("JoinButton");
    address_ = new QLineEdit(this);
    address_->setObjectName("AddressEdit");
    address_->setPlaceholderText("address:port");
    grid->addWidget(host_, 0, 0);
    grid->addWidget(port_, 0, 1);
    grid->addWidget(join_, 1, 0);
    grid->addWidget(address_, 1, 1);
    layout->addLayout(grid);

    auto* form = new QFormLayout;
    password_ = new QLineEdit(this);
    password_->setObjectName("PasswordEdit");
    password_->setEchoMode(QLineEdit::Password);
    password_->setMaxLength(static_cast<int>(kLobbyPasswordMax));
    form->addRow("Game &password:", password_);
    layout->addLayout(form);
    auto* note =
        new QLabel("You play as " + QString::fromStdString(gPlayerIdentity.name) + ".", this);
    // Keeps a player name that contains markup from being rendered as rich text.
    note->setTextFormat(Qt::PlainText);
    layout->addWidget(note);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    // Goes to Accept rather than straight to QDialog::accept, so that a bad address can keep the
    // dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { Accept(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // One connection covers both buttons: they share a parent and exclude each other, so checking
    // Join unchecks Host and fires this too.
    connect(host_, &QRadioButton::toggled, this, [this] { UpdateEnabled(); });
    host_->setChecked(true);
    UpdateEnabled();
}

void DirectConnectionDialog::SetChoice(bool hosting, std::uint16_t port,
                                       const std::string& address) {
    (hosting ? host_ : join_)->setChecked(true);
    port_->setValue(port);
    address_->setText(QString::fromStdString(address));
    UpdateEnabled();
}

void DirectConnectionDialog::UpdateEnabled() {
    port_->setEnabled(host_->isChecked());
    address_->setEnabled(join_->isChecked());
}

// Only joining needs a check, since the spin box already limits the hosting port to 0..65535.
void DirectConnectionDialog::Accept() {
    if (join_->isChecked() && !ParseHostAndPort(JoinAddress())) {
        QMessageBox::warning(this, windowTitle(),
                             "Type the address of the host and its port, as in 192.168.1.20:" +
                                 QString::number(kDefaultDirectPort) + ".");
        address_->setFocus();
        return;
    }
    accept();
}

bool DirectConnectionDialog::Hosting() const { return host_->isChecked(); }

std::uint16_t DirectConnectionDialog::HostPort() const {
    return static_cast<std::uint16_t>(port_->value());
}

// Trimming matters to the parser: in "host:80 " the trailing space would make the port invalid.
std::string DirectConnectionDialog::JoinAddress() const {
    return address_->text().trimmed().toStdString();
}

// Unlike the address, the password is not trimmed, so spaces around it count.
std::string DirectConnectionDialog::Password() const { return password_->text().toStdString(); }

}  // namespace pallow
