#pragma once
// The certificate the lobby server presents: one it is given (PEM files), or one it made itself
// the first time and keeps in its state folder, so that clients that pinned it on their first
// visit go on trusting it.

#include <string>

namespace pallow::lobbyserver {

struct ServerCertificate {
    std::string certificatePem;
    std::string privateKeyPem;
};

// Reads the given files; false with the reason in error.
bool ReadCertificateFiles(const std::string& certificatePath, const std::string& keyPath,
                          ServerCertificate& out, std::string& error);

// The certificate kept in the folder (server-cert.pem and server-key.pem), made and written there
// (the key readable by its owner only) when there is none yet. A certificate made for a server
// bound to one IP address names that address too.
bool KeptCertificate(const std::string& folder, const std::string& bindAddress,
                     ServerCertificate& out, std::string& error);

// A fresh P-256 key and a self-signed certificate for it, valid for ten years.
bool MakeSelfSignedCertificate(const std::string& ipAddress, ServerCertificate& out,
                               std::string& error);

}  // namespace pallow::lobbyserver
