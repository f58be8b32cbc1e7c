// TLS 1.3 over memory buffers with OpenSSL: the host's credentials and each connection's state.
#include "platform/netsprocket/Tls.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <array>
#include <climits>

namespace pallow::netsprocket {

// Runs TLS 1.3 without touching a socket: each connection reads cipher text from one memory buffer
// and writes it to another, and the caller carries the bytes. Credentials build a server context
// from a fresh or a supplied certificate, and channels are made from that context or from one
// client context shared by the process. Receive drives the handshake and then decrypts, so Send
// works only after enough Receive calls have established the channel. Anything that produces
// records leaves them in the output buffer until TakeOutput is called. A failure is permanent for
// its channel.
void InitTls() { OPENSSL_init_ssl(0, nullptr); }

void ReleaseTlsThreadState() { OPENSSL_thread_stop(); }

namespace {

// The certificate of a fresh game stays valid long enough for a server that runs for months; a
// joiner judges it by its hook, not by its dates.
constexpr long kSelfSignedDays = 400;
constexpr const char* kSelfSignedName = "Zorrin's Pallow game";

// These deleters let the early returns below release whatever OpenSSL objects exist so far.
struct SslCtxFree {
    void operator()(SSL_CTX* ctx) const { SSL_CTX_free(ctx); }
};
struct X509Free {
    void operator()(X509* x) const { X509_free(x); }
};
struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using CtxPtr = std::unique_ptr<SSL_CTX, SslCtxFree>;
using X509Ptr = std::unique_ptr<X509, X509Free>;
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;
using BioPtr = std::unique_ptr<BIO, BioFree>;

// Both sides speak TLS 1.3 only and keep no sessions to resume.
CtxPtr NewContext(const SSL_METHOD* method) {
    CtxPtr ctx(SSL_CTX_new(method));
    if (!ctx) return nullptr;
    if (SSL_CTX_set_min_proto_version(ctx.get(), TLS1_3_VERSION) != 1) return nullptr;
    SSL_CTX_set_options(ctx.get(), SSL_OP_NO_TICKET);
    SSL_CTX_set_session_cache_mode(ctx.get(), SSL_SESS_CACHE_OFF);
    // In TLS 1.3, SSL_OP_NO_TICKET alone still lets a server send session tickets after the
    // handshake; a count of zero stops them.
    SSL_CTX_set_num_tickets(ctx.get(), 0);
    return ctx;
}

// Fills in the DER bytes and their SHA-256 digest. On false, out may be partly filled, so callers
// must discard it.
bool Describe(X509* x, PeerCertificate& out) {
    const int length = i2d_X509(x, nullptr);
    if (length <= 0) return false;
    out.der.resize(static_cast<std::size_t>(length));
    // i2d_X509 moves the pointer it is given past the bytes it writes, so it gets a copy and
    // out.der keeps its start.
    unsigned char* at = out.der.data();
    if (i2d_X509(x, &at) != length) return false;
    unsigned int digestLength = 0;
    return EVP_Digest(out.der.data(), out.der.size(), out.sha256.data(), &digestLength,
                      EVP_sha256(), nullptr) == 1 &&
           digestLength == out.sha256.size();
}

X509Ptr SelfSign(EVP_PKEY* key) {
    X509Ptr x(X509_new());
    // Version numbers are stored from zero, so 2 means X.509 v3.
    if (!x || X509_set_version(x.get(), 2) != 1) return nullptr;
    std::array<unsigned char, 16> serial{};
    if (RAND_bytes(serial.data(), static_cast<int>(serial.size())) != 1) return nullptr;
    // Clearing the top bit turns a first byte of 0xFF into 0x7F, leaving 127 random bits.
    serial[0] &= 0x7F;  // a positive serial number
    BIGNUM* number = BN_bin2bn(serial.data(), static_cast<int>(serial.size()), nullptr);
    const bool numbered =
        number != nullptr && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(x.get())) != nullptr;
    // The value was copied into the certificate's own serial field, so the number is freed on
    // success and failure alike; BN_free accepts null.
    BN_free(number);
    if (!numbered) return nullptr;
    // Validity starts an hour back, so a peer whose clock is slightly behind doesn't see a
    // certificate from the future. The end is 400 * 24 * 3600 = 34,560,000 seconds ahead, which
    // fits a 32-bit long.
    if (X509_gmtime_adj(X509_getm_notBefore(x.get()), -3600) == nullptr ||
        X509_gmtime_adj(X509_getm_notAfter(x.get()), kSelfSignedDays * 24L * 3600L) == nullptr) {
        return nullptr;
    }
    // This name belongs to the certificate and is edited in place. Issuer equals subject because
    // the certificate signs itself, and signing comes last because the signature covers every
    // field set before it.
    X509_NAME* name = X509_get_subject_name(x.get());
    if (X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>(kSelfSignedName), -1, -1,
                                   0) != 1 ||
        X509_set_issuer_name(x.get(), name) != 1 || X509_set_pubkey(x.get(), key) != 1 ||
        X509_sign(x.get(), key, EVP_sha256()) <= 0) {
        return nullptr;
    }
    return x;
}

// The buffer refers to the text without copying it, so the text must outlive the result. The
// explicit length means no terminator is needed.
BioPtr MemoryOf(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
    return BioPtr(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
}

// Built once, on first use, and shared by all client channels. If building fails, the null is kept
// and every later Client call returns null.
SSL_CTX* ClientContext() {
    static CtxPtr ctx = [] {
        CtxPtr made = NewContext(TLS_client_method());
        if (made) SSL_CTX_set_verify(made.get(), SSL_VERIFY_NONE, nullptr);
        return made;
    }();
    return ctx.get();
}

}  // namespace

struct TlsCredentials::Context {
    CtxPtr ctx;
};

TlsCredentials::TlsCredentials(std::unique_ptr<Context> context) : context_(std::move(context)) {}

TlsCredentials::~TlsCredentials() = default;

std::shared_ptr<TlsCredentials> TlsCredentials::MakeSelfSigned() {
    PkeyPtr key(EVP_EC_gen("P-256"));
    if (!key) return nullptr;
    X509Ptr x = SelfSign(key.get());
    auto context = std::make_unique<Context>();
    context->ctx = NewContext(TLS_server_method());
    // The context takes its own references to the certificate and key, so the local owners can
    // still free theirs.
    if (!x || !context->ctx || SSL_CTX_use_certificate(context->ctx.get(), x.get()) != 1 ||
        SSL_CTX_use_PrivateKey(context->ctx.get(), key.get()) != 1) {
        return nullptr;
    }
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<TlsCredentials> made(new TlsCredentials(std::move(context)));
    if (!Describe(x.get(), made->certificate_)) return nullptr;
    return made;
}

std::shared_ptr<TlsCredentials> TlsCredentials::FromPem(std::string_view certificatePem,
                                                        std::string_view privateKeyPem) {
    BioPtr certificates = MemoryOf(certificatePem);
    BioPtr keyText = MemoryOf(privateKeyPem);
    if (!certificates || !keyText) return nullptr;
    // Reads just the first certificate and leaves the buffer positioned after it, where the chain
    // loop continues.
    X509Ptr x(PEM_read_bio_X509(certificates.get(), nullptr, nullptr, nullptr));
    PkeyPtr key(PEM_read_bio_PrivateKey(keyText.get(), nullptr, nullptr, nullptr));
    auto context = std::make_unique<Context>();
    context->ctx = NewContext(TLS_server_method());
    if (!x || !key || !context->ctx || SSL_CTX_use_certificate(context->ctx.get(), x.get()) != 1 ||
        SSL_CTX_use_PrivateKey(context->ctx.get(), key.get()) != 1 ||
        SSL_CTX_check_private_key(context->ctx.get()) != 1) {
        ERR_clear_error();
        return nullptr;
    }
    // Whatever follows the first certificate is its chain.
    while (X509* next = PEM_read_bio_X509(certificates.get(), nullptr, nullptr, nullptr)) {
        // On success the context owns the chain certificate, so it is freed here only when adding
        // it fails.
        if (SSL_CTX_add0_chain_cert(context->ctx.get(), next) != 1) {
            X509_free(next);
            return nullptr;
        }
    }
    ERR_clear_error();  // the end of the chain reads as an error
    std::shared_ptr<TlsCredentials> made(new TlsCredentials(std::move(context)));
    if (!Describe(x.get(), made->certificate_)) return nullptr;
    return made;
}

struct TlsChannel::State {
    SSL* ssl = nullptr;
    BIO* in = nullptr;   // cipher text from the peer, owned by ssl
    BIO* out = nullptr;  // cipher text to the peer, owned by ssl
    // Freeing the SSL object also frees both buffers once SSL_set_bio has attached them.
    ~State() { SSL_free(ssl); }
};

TlsChannel::TlsChannel(std::unique_ptr<State> state) : state_(std::move(state)) {}

TlsChannel::~TlsChannel() = default;

namespace {

// Builds a connection with its two buffers attached but no role; Server or Client sets that before
// any handshake step.
std::unique_ptr<TlsChannel::State> NewState(SSL_CTX* ctx) {
    if (ctx == nullptr) return nullptr;
    auto state = std::make_unique<TlsChannel::State>();
    state->ssl = SSL_new(ctx);
    state->in = BIO_new(BIO_s_mem());
    state->out = BIO_new(BIO_s_mem());
    if (state->ssl == nullptr || state->in == nullptr || state->out == nullptr) {
        // The buffers aren't attached yet, so they are freed by hand, while the state's destructor
        // frees ssl. Null is accepted by both calls.
        BIO_free(state->in);
        BIO_free(state->out);
        return nullptr;
    }
    BIO_set_mem_eof_return(state->in, -1);  // no more yet, rather than the end
    SSL_set_bio(state->ssl, state->in, state->out);
    return state;
}

}  // namespace

// Produces no output at first: a server waits for the client's opening message to arrive through
// Receive. The connection holds its own reference to the context, so it may outlive the
// credentials.
std::unique_ptr<TlsChannel> TlsChannel::Server(const TlsCredentials& credentials) {
    auto state = NewState(credentials.context_->ctx.get());
    if (!state) return nullptr;
    SSL_set_accept_state(state->ssl);
    return std::unique_ptr<TlsChannel>(new TlsChannel(std::move(state)));
}

std::unique_ptr<TlsChannel> TlsChannel::Client() {
    auto state = NewState(ClientContext());
    if (!state) return nullptr;
    SSL_set_connect_state(state->ssl);
    std::unique_ptr<TlsChannel> channel(new TlsChannel(std::move(state)));
    if (!channel->Advance()) return nullptr;  // the client's first flight
    return channel;
}

// Takes the handshake as far as the received bytes allow. True means only that nothing has failed,
// so callers check established_ separately.
bool TlsChannel::Advance() {
    if (failed_) return false;
    if (established_) return true;
    // SSL_get_error also looks at the thread's error queue, so a stale entry from another call
    // could make a harmless wait look like a failure.
    ERR_clear_error();
    const int result = SSL_do_handshake(state_->ssl);
    if (result == 1) {
        established_ = true;
        return true;
    }
    const int error = SSL_get_error(state_->ssl, result);
    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) return true;
    failed_ = true;
    ERR_clear_error();
    return false;
}

bool TlsChannel::Receive(std::span<const std::uint8_t> cipher, std::vector<std::uint8_t>& plain) {
    if (failed_) return false;
    while (!cipher.empty()) {
        // OpenSSL takes int lengths, so larger input goes in pieces: 3,000,000,000 bytes become
        // 2,147,483,647 and then 852,516,353.
        const int count = static_cast<int>(std::min<std::size_t>(cipher.size(), INT_MAX));
        const int written = BIO_write(state_->in, cipher.data(), count);
        if (written <= 0) {
            failed_ = true;
            return false;
        }
        cipher = cipher.subspan(static_cast<std::size_t>(written));
    }
    if (!Advance()) return false;
    // When the handshake finishes in this call, control goes on to the read loop, because the same
    // input may already carry application data.
    if (!established_) return true;
    // Room for the largest plain text of one TLS record. A peer's 40,000-byte write arrives as
    // reads of 16,384, 16,384 and 7,232 bytes, and the next read then asks for more input.
    std::array<std::uint8_t, 16 * 1024> buffer;
    for (;;) {
        ERR_clear_error();
        const int got = SSL_read(state_->ssl, buffer.data(), static_cast<int>(buffer.size()));
        if (got > 0) {
            plain.insert(plain.end(), buffer.begin(), buffer.begin() + got);
            continue;
        }
        const int error = SSL_get_error(state_->ssl, got);
        if (error == SSL_ERROR_WANT_READ) return true;
        // Plain text decrypted earlier in this call stays appended to plain even though the result
        // is false.
        failed_ = true;  // the peer closed, or a record did not decrypt
        ERR_clear_error();
        return false;
    }
}

bool TlsChannel::Send(std::span<const std::uint8_t> plain) {
    if (failed_ || !established_) return false;
    while (!plain.empty()) {
        const int count = static_cast<int>(std::min<std::size_t>(plain.size(), INT_MAX));
        ERR_clear_error();
        // The output buffer grows in memory, so a write doesn't wait for the peer. The records
        // stay there until TakeOutput.
        const int written = SSL_write(state_->ssl, plain.data(), count);
        if (written <= 0) {
            failed_ = true;
            ERR_clear_error();
            return false;
        }
        plain = plain.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

bool TlsChannel::HasOutput() const { return BIO_ctrl_pending(state_->out) > 0; }

void TlsChannel::TakeOutput(std::vector<std::uint8_t>& cipher) {
    const std::size_t pending = BIO_ctrl_pending(state_->out);
    if (pending == 0) return;
    const std::size_t at = cipher.size();
    cipher.resize(at + pending);
    // Reads after the bytes already in cipher. With 10 present and 300 pending, the vector grows
    // to 310 and reading starts at index 10; a failed read shrinks it back to 10.
    const int got = BIO_read(state_->out, cipher.data() + at,
                             static_cast<int>(std::min<std::size_t>(pending, INT_MAX)));
    cipher.resize(at + static_cast<std::size_t>(std::max(got, 0)));
}

bool TlsChannel::GetPeerCertificate(PeerCertificate& certificate) const {
    if (!established_) return false;
    // The certificate is borrowed from the connection and must not be freed here. It is null on a
    // server channel, whose clients are not asked for one, and the result is then false.
    X509* x = SSL_get0_peer_certificate(state_->ssl);
    return x != nullptr && Describe(x, certificate);
}

}  // namespace pallow::netsprocket
