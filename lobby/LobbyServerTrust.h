#pragma once
// Whether the lobby client trusts the server it connects to, judged from the certificate the
// server shows before anything of the logon (the password included) is sent.
//
// With a certificate-authority file named in the lobby's registry key, a server is trusted when
// one of the authorities in that file vouches for its certificate and the certificate names the
// address connected to. Without one, the first certificate a server address shows is kept (its
// SHA-256 fingerprint, one per address: the main server, each backup and each server a redirect
// names have their own) and from then on only that certificate is taken from that address. A
// refusal leaves a text that says why and what to do.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/NetSprocket.h"
#include "platform/Registry.h"

namespace pallow {

// The registry value naming a PEM file of trusted certificate authorities.
inline constexpr std::string_view kServerCaFileValue = "gQSvServerCAFile";
// "SP-" + the address: the fingerprint kept for that server address (32 bytes).
std::string ServerPinValueName(std::string_view address);

using CertificateFingerprint = std::array<std::uint8_t, 32>;

class LobbyServerTrust {
  public:
    explicit LobbyServerTrust(RegistryStore& store) : store_(store) {}

    // Judges the certificate a server at this address shows, keeping its fingerprint when the
    // address has none yet (and no authority file is set). Main thread only.
    bool Check(std::string_view address, const PeerCertificate& certificate);
    // A check for NetSprocket's join to this address.
    CertificateCheck CheckFor(std::string address);

    // Why the last refused certificate was refused; empty after a check that passed.
    const std::string& RefusalText() const { return refusal_; }
    // A refusal since the last ClearRefusal.
    bool Refused() const { return refusedSinceClear_; }
    void ClearRefusal();

    std::optional<CertificateFingerprint> Pin(std::string_view address) const;
    void SetPin(std::string_view address, const CertificateFingerprint& fingerprint);
    void ForgetPin(std::string_view address);
    std::string CaFile() const;
    void SetCaFile(std::string_view path);  // empty: pins decide

  private:
    bool CheckWithAuthorities(const std::string& caFile, std::string_view address,
                              const PeerCertificate& certificate);

    RegistryStore& store_;
    std::string refusal_;
    bool refusedSinceClear_ = false;
};

// Whether the certificate (DER) is vouched for by an authority of the PEM file and names the
// address (an IP address or a host name); the reason in error otherwise.
bool CertificateVouchedFor(const std::string& caFile, std::span<const std::uint8_t> der,
                           std::string_view address, std::string& error);

}  // namespace pallow
