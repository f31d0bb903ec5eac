// Asynchronous TCP client sockets, optionally protected by TLS, whose events arrive on the
// user-interface thread while the program lets events run: connected, data arrived, closed by the
// peer, error, send progress and send complete. With TLS only what passed through TLS is handed over,
// and a connection counts as closed only by the peer's close_notify. Owns every socket of the run
// behind an id; the Qt backend (platform/qt/async_socket_qt.cpp) runs them on the event loop, with TLS
// by OpenSSL (platform/qt/tls_client_openssl.cpp) so that sessions resume and connections close as TLS
// expects.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// States as the client reads them.
constexpr int16_t kSocketClosed = 0;
constexpr int16_t kSocketConnecting = 6;
constexpr int16_t kSocketConnected = 7;
constexpr int16_t kSocketClosing = 8;

// Error numbers of the error event, as the original platform numbered them, and one of our own.
constexpr int32_t kSocketErrorTimedOut = 10060;
constexpr int32_t kSocketErrorRefused = 10061;
constexpr int32_t kSocketErrorHostNotFound = 11001;
constexpr int32_t kSocketErrorNoData = 11002;
constexpr int32_t kSocketErrorOther = 10050;
// The peer's certificate did not pass (chain or host name), or the trusted certificates cannot be
// read. A handshake that fails otherwise (the peer speaks no TLS, or none the socket accepts) raises
// kSocketErrorOther.
constexpr int32_t kSocketErrorNotVerified = 20001;
// An established TLS connection ended without the peer's close_notify (a bare end of the stream, or one
// inside a record): what came before it is whole, but the peer may have had more to say.
constexpr int32_t kSocketErrorCut = 20002;
// The peer sent bytes where only TLS may come: before the handshake of a connection that must be
// protected. They are dropped unread and the connection ends.
constexpr int32_t kSocketErrorUnprotected = 20003;
// The peer closed a connection that must be protected before its TLS handshake finished, without
// having sent anything that failed it (a server that gave up on the connection, or never took it).
constexpr int32_t kSocketErrorClosedEarly = 20004;

struct SocketTls {
    bool enabled = false;
    std::string peerName;     // the name the peer's certificate must carry ("" : the host connected to)
    std::string extraCaFile;  // certificates (PEM) trusted besides the system's, "" for none
    // The socket whose TLS session this connection resumes (the control connection of a file-transfer
    // server for its data connections, which servers refuse otherwise), 0 for a session of its own.
    // Sessions offered on the resuming connection serve that socket's later connections too.
    int32_t resumeSessionOf = 0;
    // For a plain connect (enabled false): StartAsyncSocketTls will protect the connection before
    // anything is taken from it, so the peer must say nothing first; a byte before the handshake is
    // dropped with kSocketErrorUnprotected, and the socket counts as connected only once protected.
    bool upgradeFollows = false;
};

struct AsyncSocketEvents {
    std::function<void()> Connect;    // connected; with TLS on connect, once the peer is verified
    std::function<void()> Encrypted;  // StartAsyncSocketTls finished with the peer verified
    // The peer closed the connection (with TLS, by its close_notify; the socket answers with its own).
    // A TLS connection that ends without close_notify raises Error kSocketErrorCut instead.
    std::function<void()> Close;
    std::function<void(int32_t bytesTotal)> DataArrival;  // at most 64 KiB more per event
    std::function<void(int32_t number, const std::string& description)> Error;
    std::function<void(int64_t bytesSent, int64_t bytesRemaining)> SendProgress;
    std::function<void()> SendComplete;  // everything queued has been sent
};

int32_t CreateAsyncSocket(AsyncSocketEvents events);  // never 0
void DestroyAsyncSocket(int32_t id);                  // safe inside the socket's own event
// Starts connecting and returns at once; false when it cannot start. With TLS enabled the handshake
// follows the connection and the Connect event comes only once the peer's certificate passed.
bool ConnectAsyncSocket(int32_t id, const std::string& host, int32_t port, const SocketTls& tls = {});
// Starts TLS on a connected socket (the explicit upgrade of a plain connection); false when it cannot.
// A TLS server speaks only after the client's hello: when bytes of the peer are already waiting, the
// connection ends with the Error kSocketErrorUnprotected (raised before this returns false).
bool StartAsyncSocketTls(int32_t id, const SocketTls& tls);
// Ends the connection in order: what is queued still goes out, then (with TLS) close_notify, then the
// end of the sending side; what the peer still sends is read and dropped until it closes too, so that
// the peer sees every byte and no reset. Returns at once; no Close event follows.
void CloseAsyncSocket(int32_t id);
// Drops the connection at once (a transfer given up): nothing more goes out, neither what the socket
// still holds nor what the system has queued (it is discarded and the peer gets a reset instead of an
// end of stream), and nothing more is read. With TLS no close_notify is sent either.
void AbortAsyncSocket(int32_t id);
// The bytes of the connection the peer has not yet acknowledged: what the socket layer still holds for
// it (queued and not yet handed to the system, TLS records not yet written) plus what the system holds
// unsent or sent without the peer's acknowledgement (on Linux the socket's SIOCOUTQ count; TLS records
// count as their bytes on the wire, so a little more than the plain bytes). 0 once the peer's system has
// every byte queued so far; -1 when there is no open connection. Nothing tells of a change: the caller
// asks again while events run.
int64_t AsyncSocketUnacknowledgedBytes(int32_t id);
// The bytes of the connection that have not yet left this computer: what the socket layer still holds
// (queued, TLS records not yet written) plus what the system has queued but not yet sent (on Linux the
// socket's SIOCOUTQNSD count). A drop discards them all: none of them can reach the peer. Bytes sent but
// not yet acknowledged are not counted. -1 when there is no open connection.
int64_t AsyncSocketUnsentBytes(int32_t id);
int16_t AsyncSocketState(int32_t id);
// Queues the bytes; false when the socket is not connected or the queue refuses them.
bool SendAsyncSocketData(int32_t id, const std::string& bytes);
std::string GetAsyncSocketData(int32_t id);      // everything received and not yet taken
std::string AsyncSocketPeerAddress(int32_t id);  // the connected peer's address in text form, or ""

// True when the path names a regular file that can be read and holds (PEM) at least one certificate: the
// check of a file of extra trusted certificates before it is relied on. Never waits on the path: a
// FIFO, a device or a folder is refused before it is opened.
bool TrustedCertificatesReadable(const std::string& path);

// Lets pending events run, waiting up to maxMs for one to come when none is pending.
void WaitForEvents(int32_t maxMs);

}  // namespace platform
