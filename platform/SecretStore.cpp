#include "platform/SecretStore.h"

#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Registry.h"
#include "platform/SafeFile.h"

namespace pallow {

namespace {

constexpr std::string_view kFormatPrefix = "v1:";
// Binds the ciphertext to its use, so a text made by another program with the same library and,
// by chance, the same key file is still refused.
constexpr std::string_view kAdditionalData = "zorrins-pallow secret v1";
constexpr std::size_t kKeySize = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr std::size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// Registry texts are bounded; nothing longer is ever a protected secret of ours.
constexpr std::size_t kMaxProtectedText = 16384;

// Wiped when it goes out of scope.
struct SecretKey {
    std::array<unsigned char, kKeySize> bytes{};
    SecretKey() = default;
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;
    ~SecretKey() { sodium_memzero(bytes.data(), bytes.size()); }
};

bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Reads the key file. Missing or damaged files give false; `damaged` tells them apart.
bool ReadKey(const std::string& path, SecretKey& key, bool& damaged) {
    damaged = false;
    std::string contents;
    std::string error;
    const ReadFileResult result = ReadFileBounded(path, kKeySize, contents, error);
    if (result == ReadFileResult::Missing) return false;
    if (result != ReadFileResult::Read || contents.size() != kKeySize) {
        sodium_memzero(contents.data(), contents.size());
        damaged = true;
        return false;
    }
    // A key others can read protects nothing from them; keep it the user's own.
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && (status.st_mode & 077) != 0) {
        ::chmod(path.c_str(), 0600);
    }
    std::copy(contents.begin(), contents.end(), key.bytes.begin());
    sodium_memzero(contents.data(), contents.size());
    return true;
}

// Makes a new key file without ever replacing one that another run wrote meanwhile: the key is
// written whole to a private temporary name and then hard-linked into place.
bool CreateKey(const std::string& path, SecretKey& key) {
    crypto_aead_xchacha20poly1305_ietf_keygen(key.bytes.data());
    const std::string temporary = path + ".new-" + std::to_string(::getpid());
    std::string error;
    const std::string_view bytes(reinterpret_cast<const char*>(key.bytes.data()), key.bytes.size());
    if (!WriteFileAtomically(temporary, bytes, error)) return false;
    const bool linked = ::link(temporary.c_str(), path.c_str()) == 0;
    const int linkError = errno;
    ::unlink(temporary.c_str());
    if (linked) return true;
    if (linkError != EEXIST) return false;
    bool damaged = false;
    return ReadKey(path, key, damaged);
}

bool LoadOrCreateKey(SecretKey& key) {
    const std::string path = SecretKeyFilePath();
    if (path.empty()) return false;
    bool damaged = false;
    if (ReadKey(path, key, damaged)) return true;
    if (damaged) {
        // Whatever was protected with it is lost either way; keep the file for inspection.
        std::string error;
        if (KeepFileAside(path, error).empty()) return false;
    }
    return CreateKey(path, key);
}

std::string ToBase64(const std::vector<unsigned char>& bytes) {
    const std::size_t size =
        sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    std::string text(size, '\0');
    sodium_bin2base64(text.data(), size, bytes.data(), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.resize(size - 1);  // the terminator
    return text;
}

std::optional<std::vector<unsigned char>> FromBase64(std::string_view text) {
    std::vector<unsigned char> bytes(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length,
                          &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    bytes.resize(length);
    return bytes;
}

}  // namespace

std::string SecretKeyFilePath() {
    std::string path = UserRegistryFilePath();
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    path.resize(slash + 1);
    return path + "secret-key";
}

std::string ProtectSecret(std::string_view plain) {
    if (plain.empty() || plain.size() > kMaxProtectedText || !SodiumReady()) return {};
    SecretKey key;
    if (!LoadOrCreateKey(key)) return {};
    std::vector<unsigned char> sealed(kNonceSize + plain.size() + kTagSize);
    randombytes_buf(sealed.data(), kNonceSize);
    unsigned long long sealedLength = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        sealed.data() + kNonceSize, &sealedLength,
        reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
        reinterpret_cast<const unsigned char*>(kAdditionalData.data()), kAdditionalData.size(),
        nullptr, sealed.data(), key.bytes.data());
    sealed.resize(kNonceSize + sealedLength);
    return std::string(kFormatPrefix) + ToBase64(sealed);
}

std::string UnprotectSecret(std::string_view text) {
    if (!text.starts_with(kFormatPrefix) || text.size() > 2 * kMaxProtectedText || !SodiumReady()) {
        return {};
    }
    const auto sealed = FromBase64(text.substr(kFormatPrefix.size()));
    if (!sealed || sealed->size() < kNonceSize + kTagSize) return {};
    SecretKey key;
    bool damaged = false;
    if (!ReadKey(SecretKeyFilePath(), key, damaged)) return {};
    std::string plain(sealed->size() - kNonceSize - kTagSize, '\0');
    unsigned long long plainLength = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(plain.data()), &plainLength, nullptr,
            sealed->data() + kNonceSize, sealed->size() - kNonceSize,
            reinterpret_cast<const unsigned char*>(kAdditionalData.data()), kAdditionalData.size(),
            sealed->data(), key.bytes.data()) != 0) {
        sodium_memzero(plain.data(), plain.size());
        return {};
    }
    plain.resize(plainLength);
    return plain;
}

}  // namespace pallow
