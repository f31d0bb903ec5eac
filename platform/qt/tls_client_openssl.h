// The TLS side of one client connection, over OpenSSL on memory buffers: the socket backend
// (async_socket_qt.cpp) feeds it the bytes that came from the peer and sends the bytes it hands out.
// It verifies the peer (chain, and the name against the certificate's subjectAltName alone), refuses
// renegotiation, keeps the sessions the peer offered (a TLS 1.2 session ID or a TLS 1.3 ticket) so that
// another connection to the same server can resume them, tells a stream cut without close_notify from
// one closed in order, and closes with close_notify. Owned by the connection it serves.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

struct ssl_st;
struct ssl_ctx_st;
struct ssl_session_st;

namespace platform {

using TlsSession = std::shared_ptr<ssl_session_st>;

// The sessions a server offered on one connection and on the connections that resumed from it, newest
// last. A TLS 1.3 ticket may serve one resumption only (servers with a session store refuse a second),
// so each is handed out once while a newer one remains; TLS 1.2 sessions serve any number.
struct TlsSessionStore {
    std::deque<TlsSession> fresh;
    void Add(TlsSession session);
    TlsSession Take();
};
using TlsSessionStorePtr = std::shared_ptr<TlsSessionStore>;

struct TlsAdvance {
    bool established = false;   // the handshake finished during this call, with the peer verified
    bool peerClosed = false;    // the peer's close_notify arrived
    bool failed = false;        // the handshake or the connection failed; `error` says why
    bool notVerified = false;   // ... on the peer's certificate (its chain or its name)
    std::string error;
};

class TlsClient {
   public:
    TlsClient() = default;
    ~TlsClient();
    TlsClient(const TlsClient&) = delete;
    TlsClient& operator=(const TlsClient&) = delete;

    // Prepares the handshake with the peer that must carry `peerName` (a host name or an address) in
    // its certificate, trusting the system's certificates plus those of `extraCaFile` ("" for none);
    // offers a session of `sessions` and adds those the peer offers to it: at once on a connection of its
    // own (`resuming` false), and on one that resumes another only once the peer has closed it with
    // close_notify (a server forgets the sessions of a connection that ended badly). False with the
    // reason in *error when it cannot start (an extra file that holds no readable certificate too).
    bool Start(const std::string& peerName, const std::string& extraCaFile, TlsSessionStorePtr sessions,
               bool resuming, std::string* error);
    void Feed(const char* bytes, size_t size);  // what arrived from the peer
    // The peer's side of the stream ended: the next Advance reports close_notify, or a cut (a record
    // left unfinished included).
    void EndOfStream();
    // Runs the handshake as far as the bytes fed allow, then appends what plain text they carry.
    TlsAdvance Advance(std::string* plain);
    bool Write(const std::string& plain);  // false when the connection cannot take it
    void Shutdown();                      // queues close_notify (once)
    std::string TakeOutgoing();           // the bytes to send to the peer
    size_t OutgoingPending() const;       // ... how many wait to be taken
    bool Established() const { return established_; }
    bool Resumed() const;                 // the handshake resumed the offered session

   private:
    static int OnNewSession(ssl_st* ssl, ssl_session_st* session);

    ssl_ctx_st* ctx_ = nullptr;
    ssl_st* ssl_ = nullptr;
    bool established_ = false;
    bool closed_ = false;
    bool holdSessions_ = false;
    bool streamEnded_ = false;
    TlsSessionStorePtr sessions_;
    std::vector<TlsSession> held_;  // offered on this connection, kept once it closed in order
};

}  // namespace platform
