/*
 * Judges a lobby server's certificate when a connection is made and keeps the outcome for the
 * caller to read. CheckFor wraps Check in a callback bound to one address; Check then takes one of
 * two paths, an OpenSSL chain check when CaFile names a file, or a comparison with the fingerprint
 * stored for that address. Both settings are read from the registry at each check and not cached,
 * so a changed value counts from the next connection. A refusal leaves its text in refusal_ and
 * raises refusedSinceClear_, which stays up through later checks until ClearRefusal.
 */
#include "lobby/LobbyServerTrust.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <memory>

#include "lobby/LobbySettings.h"

namespace pallow {

namespace {

// The free function is a template argument, so the deleter holds no state and the early returns
// below release their OpenSSL objects without cleanup code.
template <typename T, void (*Free)(T*)>
struct OpenSslDeleter {
    void operator()(T* p) const { Free(p); }
};
using X509Ptr = std::unique_ptr<X509, OpenSslDeleter<X509, X509_free>>;
using StorePtr = std::unique_ptr<X509_STORE, OpenSslDeleter<X509_STORE, X509_STORE_free>>;
using StoreContextPtr =
    std::unique_ptr<X509_STORE_CTX, OpenSslDeleter<X509_STORE_CTX, X509_STORE_CTX_free>>;

// Chooses between the two name checks in CertificateVouchedFor. The view is copied because
// inet_pton needs a NUL-terminated string; the 16-byte buffer fits the longer IPv6 form, and the
// bytes written there are not used.
bool IsIpAddress(std::string_view address) {
    const std::string text(address);
    std::array<std::uint8_t, 16> buffer{};
    return ::inet_pton(AF_INET, text.c_str(), buffer.data()) == 1 ||
           ::inet_pton(AF_INET6, text.c_str(), buffer.data()) == 1;
}

std::string KeyPathText() { return std::string(kLobbyKeyPath); }

}  // namespace

std::string ServerPinValueName(std::string_view address) { return "SP-" + std::string(address); }

// Runs in a fixed order: parse the certificate, load the authorities, bind both to a context, set
// the flags and expected name, then verify. error is written only on a false return. The context
// is declared last and so is freed first, before the store and certificate it points to.
bool CertificateVouchedFor(const std::string& caFile, std::span<const std::uint8_t> der,
                           std::string_view address, std::string& error) {
    // d2i_X509 moves the pointer it is given past the bytes it parsed, so it gets a local copy.
    const unsigned char* cursor = der.data();
    X509Ptr certificate(d2i_X509(nullptr, &cursor, static_cast<long>(der.size())));
    if (!certificate) {
        error = "its certificate could not be read";
        return false;
    }
    StorePtr store(X509_STORE_new());
    if (!store || X509_STORE_load_file(store.get(), caFile.c_str()) != 1) {
        // OpenSSL queues errors per thread; entries left here could be taken for the failure of a
        // later, unrelated call on the same thread.
        ERR_clear_error();
        error = "the certificate authority file " + caFile + " could not be read";
        return false;
    }
    StoreContextPtr context(X509_STORE_CTX_new());
    if (!context ||
        X509_STORE_CTX_init(context.get(), store.get(), certificate.get(), nullptr) != 1) {
        error = "its certificate could not be checked";
        return false;
    }
    // A get0 pointer belongs to the context and must not be freed. What is set through it has to
    // be in place before X509_verify_cert runs.
    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(context.get());
    // A file may hold the server's own certificate or an intermediate one as the anchor.
    X509_VERIFY_PARAM_set_flags(param, X509_V_FLAG_PARTIAL_CHAIN);
    const std::string name(address);
    // Certificates list IP addresses and host names as different kinds of entry, so each needs its
    // own setter. With the name set here, X509_verify_cert fails on a mismatch even when the chain
    // itself is good.
    const int named = IsIpAddress(address) ? X509_VERIFY_PARAM_set1_ip_asc(param, name.c_str())
                                           : X509_VERIFY_PARAM_set1_host(param, name.c_str(), 0);
    if (named != 1) {
        error = "its address could not be checked";
        return false;
    }
    if (X509_verify_cert(context.get()) != 1) {
        error = X509_verify_cert_error_string(X509_STORE_CTX_get_error(context.get()));
        ERR_clear_error();
        return false;
    }
    return true;
}

// The old text is cleared first, so RefusalText describes this check alone. With an authority file
// set, the function returns before it reads or writes a pin.
bool LobbyServerTrust::Check(std::string_view address, const PeerCertificate& certificate) {
    refusal_.clear();
    const std::string caFile = CaFile();
    if (!caFile.empty()) return CheckWithAuthorities(caFile, address, certificate);
    const std::optional<CertificateFingerprint> pin = Pin(address);
    // First contact: the fingerprint is stored and the connection accepted, so the next check for
    // this address compares against it.
    if (!pin) {
        SetPin(address, certificate.sha256);
        return true;
    }
    if (*pin == certificate.sha256) return true;
    // The stored pin is left as it was, so the same certificate is refused again until the
    // registry value is deleted or ForgetPin or SetPin changes it.
    refusal_ = "The lobby server at " + std::string(address) +
               " did not show the certificate it showed before, so this program did not connect "
               "to it and sent it nothing.  If the server's operator has changed its "
               "certificate, delete the value \"" +
               ServerPinValueName(address) + "\" under HKEY_CURRENT_USER\\" + KeyPathText() +
               " to trust the new one.";
    refusedSinceClear_ = true;
    return false;
}

bool LobbyServerTrust::CheckWithAuthorities(const std::string& caFile, std::string_view address,
                                            const PeerCertificate& certificate) {
    std::string why;
    if (CertificateVouchedFor(caFile, certificate.der, address, why)) return true;
    refusal_ = "The lobby server at " + std::string(address) + " could not be trusted (" + why +
               "), so this program did not connect to it and "
               "sent it nothing.";
    refusedSinceClear_ = true;
    return false;
}

// The returned function owns its copy of the address but holds a plain pointer to this object,
// which must therefore outlive it.
CertificateCheck LobbyServerTrust::CheckFor(std::string address) {
    return [this, address = std::move(address)](const PeerCertificate& certificate) {
        return Check(address, certificate);
    };
}

void LobbyServerTrust::ClearRefusal() {
    refusal_.clear();
    refusedSinceClear_ = false;
}

// A missing value and one that is not exactly 32 bytes give the same result, no pin, and Check
// handles both as first contact.
std::optional<CertificateFingerprint> LobbyServerTrust::Pin(std::string_view address) const {
    const std::optional<RegistryKey> key = store_.OpenKey(kLobbyKeyPath, false);
    if (!key) return std::nullopt;
    const std::vector<std::uint8_t> value = key->ReadBinary(ServerPinValueName(address));
    CertificateFingerprint pin{};
    if (value.size() != pin.size()) return std::nullopt;
    std::copy(value.begin(), value.end(), pin.begin());
    return pin;
}

void LobbyServerTrust::SetPin(std::string_view address, const CertificateFingerprint& fingerprint) {
    std::optional<RegistryKey> key = store_.OpenKey(kLobbyKeyPath, true);
    if (!key || !key->WriteBinary(ServerPinValueName(address), fingerprint)) return;
    store_.Save();
}

// The store is saved only when a value was really deleted.
void LobbyServerTrust::ForgetPin(std::string_view address) {
    std::optional<RegistryKey> key = store_.OpenKey(kLobbyKeyPath, false);
    if (key && key->DeleteValue(ServerPinValueName(address))) store_.Save();
}

std::string LobbyServerTrust::CaFile() const {
    const std::optional<RegistryKey> key = store_.OpenKey(kLobbyKeyPath, false);
    return key ? key->ReadString(kServerCaFileValue, "") : std::string();
}

// An empty path deletes the value instead of storing an empty text; CaFile then returns its empty
// default and Check goes back to pins.
void LobbyServerTrust::SetCaFile(std::string_view path) {
    std::optional<RegistryKey> key = store_.OpenKey(kLobbyKeyPath, true);
    if (!key) return;
    if (path.empty() ? key->DeleteValue(kServerCaFileValue)
                     : key->WriteString(kServerCaFileValue, path)) {
        store_.Save();
    }
}

}  // namespace pallow
