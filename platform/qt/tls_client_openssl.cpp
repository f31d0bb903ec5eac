#include "platform/qt/tls_client_openssl.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/async_socket.h"

namespace platform {

namespace {

bool IsAddress(const std::string& name) {
    unsigned char buffer[16];
    return inet_pton(AF_INET, name.c_str(), buffer) == 1 || inet_pton(AF_INET6, name.c_str(), buffer) == 1;
}

std::string LastOpenSslError(const char* fallback) {
    const unsigned long code = ERR_get_error();
    if (code == 0) return fallback;
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

constexpr size_t kSessionsKept = 8;

// Opens a regular file for reading, or gives nullptr: a FIFO or a device named in the settings would
// hold the program at its open or its first read. Checked by name before the open, and again on what
// was opened (without waiting) in case the name changed in between.
std::FILE* OpenRegularFile(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return nullptr;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) ::close(fd);
    return file;
}

// The certificates of a PEM file, or none when it cannot be read or holds none.
int LoadCertificates(X509_STORE* store, const std::string& path) {
    std::FILE* file = OpenRegularFile(path);
    if (file == nullptr) return 0;
    int count = 0;
    while (X509* cert = PEM_read_X509(file, nullptr, nullptr, nullptr)) {
        if (store == nullptr || X509_STORE_add_cert(store, cert) == 1) ++count;
        X509_free(cert);
    }
    std::fclose(file);
    ERR_clear_error();  // the end of the file reads as an error
    return count;
}

}  // namespace

bool TrustedCertificatesReadable(const std::string& path) {
    return LoadCertificates(nullptr, path) > 0;
}

void TlsSessionStore::Add(TlsSession session) {
    fresh.push_back(std::move(session));
    if (fresh.size() > kSessionsKept) fresh.pop_front();
}

TlsSession TlsSessionStore::Take() {
    if (fresh.empty()) return nullptr;
    TlsSession newest = fresh.back();
    if (SSL_SESSION_get_protocol_version(newest.get()) >= TLS1_3_VERSION && fresh.size() > 1)
        fresh.pop_back();
    return newest;
}

TlsClient::~TlsClient() {
    if (ssl_ != nullptr) SSL_free(ssl_);
    if (ctx_ != nullptr) SSL_CTX_free(ctx_);
}

int TlsClient::OnNewSession(ssl_st* ssl, ssl_session_st* session) {
    auto* self = static_cast<TlsClient*>(SSL_get_app_data(ssl));
    if (self == nullptr || !self->sessions_ || !SSL_SESSION_is_resumable(session)) return 0;
    // Returning 1 keeps the reference OpenSSL handed over; the shared pointer releases it.
    TlsSession kept(session, SSL_SESSION_free);
    if (self->holdSessions_)
        self->held_.push_back(std::move(kept));
    else
        self->sessions_->Add(std::move(kept));
    return 1;
}

bool TlsClient::Start(const std::string& peerName, const std::string& extraCaFile,
                      TlsSessionStorePtr sessions, bool resuming, std::string* error) {
    ERR_clear_error();
    sessions_ = sessions ? std::move(sessions) : std::make_shared<TlsSessionStore>();
    holdSessions_ = resuming;
    const TlsSession resume = sessions_->Take();
    ctx_ = SSL_CTX_new(TLS_client_method());
    if (ctx_ == nullptr) {
        *error = LastOpenSslError("TLS is not available");
        return false;
    }
    SSL_CTX_set_min_proto_version(ctx_, TLS1_2_VERSION);
    SSL_CTX_set_options(ctx_, SSL_OP_NO_RENEGOTIATION);
    SSL_CTX_set_verify(ctx_, SSL_VERIFY_PEER, nullptr);
    if (SSL_CTX_set_default_verify_paths(ctx_) != 1) ERR_clear_error();
    if (!extraCaFile.empty() && LoadCertificates(SSL_CTX_get_cert_store(ctx_), extraCaFile) == 0) {
        *error = "No certificate can be read from the trusted certificate file " + extraCaFile;
        return false;
    }
    // The client keeps the sessions itself (one per connection), so OpenSSL's own store stays empty.
    SSL_CTX_set_session_cache_mode(ctx_, SSL_SESS_CACHE_CLIENT | SSL_SESS_CACHE_NO_INTERNAL_STORE);
    SSL_CTX_sess_set_new_cb(ctx_, &TlsClient::OnNewSession);

    ssl_ = SSL_new(ctx_);
    if (ssl_ == nullptr) {
        *error = LastOpenSslError("TLS is not available");
        return false;
    }
    SSL_set_app_data(ssl_, this);
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl_);
    // The name must stand in the subjectAltName: a certificate without one names no host.
    X509_VERIFY_PARAM_set_hostflags(
        param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS | X509_CHECK_FLAG_NEVER_CHECK_SUBJECT);
    bool named;
    if (IsAddress(peerName)) {
        named = X509_VERIFY_PARAM_set1_ip_asc(param, peerName.c_str()) == 1;
    } else {
        named = !peerName.empty() && SSL_set1_host(ssl_, peerName.c_str()) == 1 &&
                SSL_set_tlsext_host_name(ssl_, peerName.c_str()) == 1;
    }
    if (!named) {
        *error = "The server's name cannot be checked: " + peerName;
        return false;
    }
    SSL_set_bio(ssl_, BIO_new(BIO_s_mem()), BIO_new(BIO_s_mem()));
    SSL_set_connect_state(ssl_);
    if (resume && SSL_set_session(ssl_, resume.get()) != 1) ERR_clear_error();  // a full handshake then
    // The client hello goes out at once.
    TlsAdvance first = Advance(nullptr);
    if (first.failed) {
        *error = first.error;
        return false;
    }
    return true;
}

void TlsClient::Feed(const char* bytes, size_t size) {
    if (ssl_ != nullptr && size > 0) BIO_write(SSL_get_rbio(ssl_), bytes, static_cast<int>(size));
}

void TlsClient::EndOfStream() {
    // An empty memory buffer now reads as the end of the stream instead of "more to come".
    if (ssl_ == nullptr) return;
    streamEnded_ = true;
    BIO_set_mem_eof_return(SSL_get_rbio(ssl_), 0);
}

TlsAdvance TlsClient::Advance(std::string* plain) {
    TlsAdvance result;
    if (ssl_ == nullptr) return result;
    if (!established_) {
        ERR_clear_error();
        const int r = SSL_do_handshake(ssl_);
        if (r != 1) {
            const int e = SSL_get_error(ssl_, r);
            if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) return result;
            // The peer's certificate failed its check, or the handshake itself (what the peer sent was
            // no TLS, or no TLS both sides speak).
            const long verify = SSL_get_verify_result(ssl_);
            result.failed = true;
            result.notVerified = verify != X509_V_OK;
            result.error = result.notVerified ? X509_verify_cert_error_string(verify)
                                              : LastOpenSslError("The TLS handshake failed");
            return result;
        }
        established_ = result.established = true;
    }
    if (plain == nullptr) return result;
    char buffer[16384];
    for (;;) {
        ERR_clear_error();
        const int n = SSL_read(ssl_, buffer, sizeof buffer);
        if (n > 0) {
            plain->append(buffer, static_cast<size_t>(n));
            continue;
        }
        const int e = SSL_get_error(ssl_, n);
        if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) break;
        if (e == SSL_ERROR_ZERO_RETURN) {
            result.peerClosed = true;
            // The connection ended in order: what it was offered serves the next ones.
            for (TlsSession& session : held_) sessions_->Add(std::move(session));
            held_.clear();
            break;
        }
        result.failed = true;
        // After the end of the stream: it came without close_notify, bare or inside a record.
        result.error = streamEnded_ ? "The connection was cut without the TLS close."
                                    : LastOpenSslError("The TLS connection failed");
        break;
    }
    return result;
}

bool TlsClient::Write(const std::string& plain) {
    if (ssl_ == nullptr || !established_ || closed_) return false;
    if (plain.empty()) return true;
    ERR_clear_error();
    // On memory buffers a write is taken whole or not at all.
    return SSL_write(ssl_, plain.data(), static_cast<int>(plain.size())) == static_cast<int>(plain.size());
}

void TlsClient::Shutdown() {
    if (ssl_ == nullptr || closed_ || !established_) return;
    closed_ = true;
    ERR_clear_error();
    SSL_shutdown(ssl_);
}

std::string TlsClient::TakeOutgoing() {
    std::string out;
    if (ssl_ == nullptr) return out;
    BIO* wbio = SSL_get_wbio(ssl_);
    const size_t pending = BIO_ctrl_pending(wbio);
    if (pending == 0) return out;
    out.resize(pending);
    const int n = BIO_read(wbio, out.data(), static_cast<int>(pending));
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

size_t TlsClient::OutgoingPending() const {
    return ssl_ == nullptr ? 0 : BIO_ctrl_pending(SSL_get_wbio(ssl_));
}

bool TlsClient::Resumed() const {
    return ssl_ != nullptr && SSL_session_reused(ssl_) == 1;
}

}  // namespace platform
