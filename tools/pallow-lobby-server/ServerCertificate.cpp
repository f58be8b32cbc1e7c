/*
 * Supplies the PEM certificate and key the server presents, either read from given files or made
 * here with OpenSSL. KeptCertificate is the route for a state folder: if either file is already
 * there it goes through ReadCertificateFiles, otherwise it makes a pair with
 * MakeSelfSignedCertificate and stores it. Results come back as PEM text in a ServerCertificate,
 * and a false return goes with a reason in error. No state is held between calls; what lasts is
 * the two files in the folder.
 */
#include "ServerCertificate.h"

#include <arpa/inet.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <array>
#include <filesystem>
#include <memory>

#include "platform/SafeFile.h"

namespace pallow::lobbyserver {

namespace {

constexpr std::size_t kMaxPemSize = 1024 * 1024;
constexpr long kValidDays = 3650;

// Free is a template argument and must return void, which is why BIO_free_all is used below and
// not BIO_free, which returns int.
template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using X509Ptr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using ExtensionPtr = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION, X509_EXTENSION_free>>;

// BIO_get_mem_data points into the BIO's own buffer, so the text is copied out before the BIO is
// freed.
std::string BioText(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return size > 0 ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

bool ReadPem(const std::string& path, std::string& out, std::string& error) {
    std::string why;
    switch (ReadFileBounded(path, kMaxPemSize, out, why)) {
        case ReadFileResult::Read:
            return true;
        case ReadFileResult::Missing:
            error = path + ": no such file";
            return false;
        default:
            error = path + ": " + why;
            return false;
    }
}

// True for a literal IPv4 or IPv6 address. The two wildcard addresses name no single host, and a
// host name fails both inet_pton calls, so neither gets an alternative name in the certificate.
// The 16 bytes are the size of an IPv6 address.
bool IsSpecificIp(const std::string& address) {
    std::array<unsigned char, 16> buffer{};
    if (address.empty() || address == "0.0.0.0" || address == "::") return false;
    return ::inet_pton(AF_INET, address.c_str(), buffer.data()) == 1 ||
           ::inet_pton(AF_INET6, address.c_str(), buffer.data()) == 1;
}

}  // namespace

bool ReadCertificateFiles(const std::string& certificatePath, const std::string& keyPath,
                          ServerCertificate& out, std::string& error) {
    return ReadPem(certificatePath, out.certificatePem, error) &&
           ReadPem(keyPath, out.privateKeyPem, error);
}

bool MakeSelfSignedCertificate(const std::string& ipAddress, ServerCertificate& out,
                               std::string& error) {
    error = "the certificate could not be made";
    PkeyPtr key(EVP_EC_gen("P-256"));
    X509Ptr x(X509_new());
    // X.509 versions count from zero, so 2 means version 3, the one that allows extensions.
    if (!key || !x || X509_set_version(x.get(), 2) != 1) return false;
    std::array<unsigned char, 16> serial{};
    if (RAND_bytes(serial.data(), static_cast<int>(serial.size())) != 1) return false;
    // A set top bit would need an extra leading zero byte in DER to stay positive; clearing it, as
    // in 0xFF to 0x7F, keeps the serial within 16 bytes.
    serial[0] &= 0x7F;
    BIGNUM* number = BN_bin2bn(serial.data(), static_cast<int>(serial.size()), nullptr);
    const bool numbered =
        number != nullptr && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(x.get())) != nullptr;
    // Freed before the result is tested, so the failing path does not leak it; BN_free accepts
    // null.
    BN_free(number);
    // Starting an hour back lets a client whose clock runs slightly slow accept a new certificate.
    // The end is 3650 * 86400 = 315360000 seconds ahead, which fits a 32-bit long.
    if (!numbered || X509_gmtime_adj(X509_getm_notBefore(x.get()), -3600) == nullptr ||
        X509_gmtime_adj(X509_getm_notAfter(x.get()), kValidDays * 24L * 3600L) == nullptr) {
        return false;
    }
    // This pointer belongs to the certificate and must not be freed. The entry is added before the
    // name is copied to the issuer, since subject and issuer must match in a self-signed
    // certificate.
    X509_NAME* name = X509_get_subject_name(x.get());
    const auto* commonName = reinterpret_cast<const unsigned char*>("pallow-lobby-server");
    if (X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, commonName, -1, -1, 0) != 1 ||
        X509_set_issuer_name(x.get(), name) != 1 || X509_set_pubkey(x.get(), key.get()) != 1) {
        return false;
    }
    if (IsSpecificIp(ipAddress)) {
        const std::string altName = "IP:" + ipAddress;
        ExtensionPtr extension(
            X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, altName.c_str()));
        if (!extension || X509_add_ext(x.get(), extension.get(), -1) != 1) return false;
    }
    // Signing comes last because the signature covers every field set above. It returns the
    // signature's size, so success is any positive number.
    if (X509_sign(x.get(), key.get(), EVP_sha256()) <= 0) return false;
    BioPtr certificateText(BIO_new(BIO_s_mem()));
    BioPtr keyText(BIO_new(BIO_s_mem()));
    if (!certificateText || !keyText || PEM_write_bio_X509(certificateText.get(), x.get()) != 1 ||
        PEM_write_bio_PrivateKey(keyText.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) !=
            1) {
        return false;
    }
    out.certificatePem = BioText(certificateText.get());
    out.privateKeyPem = BioText(keyText.get());
    error.clear();
    return true;
}

bool KeptCertificate(const std::string& folder, const std::string& bindAddress,
                     ServerCertificate& out, std::string& error) {
    const std::string certificatePath = folder + "/server-cert.pem";
    const std::string keyPath = folder + "/server-key.pem";
    std::error_code ignored;
    // One file is enough to take this path: a lone key or certificate is never replaced by a new
    // pair, and the read fails naming the missing file. A kept certificate is used as it is, even
    // if bindAddress has changed since it was made.
    if (std::filesystem::exists(certificatePath, ignored) ||
        std::filesystem::exists(keyPath, ignored)) {
        return ReadCertificateFiles(certificatePath, keyPath, out, error);
    }
    if (!MakeSelfSignedCertificate(bindAddress, out, error)) return false;
    return WriteFileAtomically(keyPath, out.privateKeyPem, error) &&
           WriteFileAtomically(certificatePath, out.certificatePem, error);
}

}  // namespace pallow::lobbyserver
