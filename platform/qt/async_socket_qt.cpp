#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <set>

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include "platform/async_socket.h"
#include "platform/qt/tls_client_openssl.h"

namespace platform {

namespace {

// What one event hands over at most: a large arrival comes as several events, so that neither the
// socket's buffer nor the text handed to the client grows with what the peer sends.
constexpr qint64 kReadChunkBytes = 64 * 1024;
// A connection we closed is read until the peer closes too, within these bounds; past them it is reset.
constexpr qint64 kLingerBytes = 256 * 1024;
constexpr int kLingerMs = 10000;

struct PendingSend {
    int64_t wireStart = 0;  // where the send's bytes begin and end in what went to the TCP socket
    int64_t wireEnd = 0;
    int64_t plain = 0;  // the bytes the client queued
};

// One TCP connection and, with TLS, its TLS side. A slot has at most one; one we closed lives on in
// the lingering set until the peer has closed too.
struct Connection {
    QPointer<QTcpSocket> tcp;
    std::unique_ptr<TlsClient> tls;
    SocketTls tlsSettings;
    std::string host;
    bool tlsOnConnect = false;
    bool upgradeFollows = false;  // plain until StartAsyncSocketTls, and silent until then
    bool pumpQueued = false;
    int64_t wireQueued = 0;   // bytes handed to the TCP socket so far
    int64_t wireWritten = 0;  // ... and written by it
    std::deque<PendingSend> sends;
    int64_t plainDone = 0;  // bytes of finished sends since the queue was last empty
    int64_t lingerRead = 0;

    ~Connection() {
        // At exit the event loop is gone: the system closes what is left.
        if (QCoreApplication::instance() == nullptr) return;
        if (tcp) {
            tcp->disconnect();
            tcp->abort();
            tcp->deleteLater();
        }
    }
};
using ConnectionPtr = std::shared_ptr<Connection>;

struct SocketSlot {
    AsyncSocketEvents events;
    ConnectionPtr conn;
    std::string received;  // plain bytes not yet taken by GetAsyncSocketData
    // The TLS sessions its connection was offered (and those resuming from it), kept past the close.
    TlsSessionStorePtr sessions;
    bool verifyFailed = false;  // one error event per failed handshake
};

std::map<int32_t, std::shared_ptr<SocketSlot>>& Slots() {
    static std::map<int32_t, std::shared_ptr<SocketSlot>> table;
    return table;
}
std::set<ConnectionPtr>& Lingering() {
    static std::set<ConnectionPtr> set;
    return set;
}
int32_t g_nextId = 1;

std::shared_ptr<SocketSlot> Find(int32_t id) {
    auto it = Slots().find(id);
    return it == Slots().end() ? nullptr : it->second;
}

// The slot, while `conn` is still its connection (an event handler may have closed or replaced it).
std::shared_ptr<SocketSlot> Owner(int32_t id, const ConnectionPtr& conn) {
    auto slot = Find(id);
    return slot && slot->conn == conn ? slot : nullptr;
}

int32_t ErrorNumber(QAbstractSocket::SocketError error) {
    switch (error) {
        case QAbstractSocket::ConnectionRefusedError:
            return kSocketErrorRefused;
        case QAbstractSocket::HostNotFoundError:
            return kSocketErrorHostNotFound;
        case QAbstractSocket::SocketTimeoutError:
            return kSocketErrorTimedOut;
        default:
            return kSocketErrorOther;
    }
}

void RaiseError(const std::shared_ptr<SocketSlot>& slot, int32_t number, const std::string& text) {
    if (number == kSocketErrorNotVerified) {
        if (slot->verifyFailed) return;
        slot->verifyFailed = true;
    }
    if (slot->events.Error) slot->events.Error(number, text);
}

void FlushTls(Connection& conn) {
    if (!conn.tls || !conn.tcp) return;
    const std::string out = conn.tls->TakeOutgoing();
    if (out.empty()) return;
    conn.tcp->write(out.data(), static_cast<qint64>(out.size()));
    conn.wireQueued += static_cast<int64_t>(out.size());
}

// ---- Closing in order ---------------------------------------------------------------------------

void ForgetLingering(const ConnectionPtr& conn) {
    // Later, so that the socket is not deleted inside its own signal.
    QTimer::singleShot(0, [conn] { Lingering().erase(conn); });
}

// Once everything queued is with the system, the sending side ends (FIN after the last byte).
void ShutSendingSideWhenFlushed(const ConnectionPtr& conn) {
    QTcpSocket* tcp = conn->tcp;
    if (!tcp || tcp->state() != QAbstractSocket::ConnectedState || tcp->bytesToWrite() > 0) return;
    ::shutdown(static_cast<int>(tcp->socketDescriptor()), SHUT_WR);
}

// What the peer still sends is dropped; with TLS it still goes through the TLS side, so that the
// session tickets among it are kept for the next connection that resumes.
void DrainLingering(const ConnectionPtr& conn) {
    if (!conn || !conn->tcp) return;
    const QByteArray bytes = conn->tcp->readAll();
    conn->lingerRead += bytes.size();
    if (conn->tls) {
        conn->tls->Feed(bytes.constData(), static_cast<size_t>(bytes.size()));
        std::string dropped;
        conn->tls->Advance(&dropped);
    }
    if (conn->lingerRead > kLingerBytes) {
        conn->tcp->abort();
        ForgetLingering(conn);
    }
}

void Linger(const ConnectionPtr& conn) {
    QTcpSocket* tcp = conn->tcp;
    if (!tcp) return;
    tcp->disconnect();
    if (tcp->state() != QAbstractSocket::ConnectedState && tcp->state() != QAbstractSocket::ClosingState) {
        // Not connected (yet or any more): nothing is owed to the peer.
        tcp->abort();
        return;
    }
    Lingering().insert(conn);
    std::weak_ptr<Connection> weak = conn;
    QObject::connect(tcp, &QTcpSocket::bytesWritten, tcp, [weak](qint64) {
        if (auto c = weak.lock()) ShutSendingSideWhenFlushed(c);
    });
    QObject::connect(tcp, &QTcpSocket::readyRead, tcp, [weak] { DrainLingering(weak.lock()); });
    QObject::connect(tcp, &QTcpSocket::disconnected, tcp, [weak] {
        if (auto c = weak.lock()) ForgetLingering(c);
    });
    QObject::connect(tcp, &QTcpSocket::errorOccurred, tcp, [weak](QAbstractSocket::SocketError) {
        auto c = weak.lock();
        if (c && c->tcp && c->tcp->state() == QAbstractSocket::UnconnectedState) ForgetLingering(c);
    });
    QTimer::singleShot(kLingerMs, tcp, [weak] {
        if (auto c = weak.lock()) ForgetLingering(c);
    });
    DrainLingering(conn);
    ShutSendingSideWhenFlushed(conn);
}

// Ends a connection at once: the system discards what it still has queued and resets the connection
// (SO_LINGER with a zero time before the close) instead of sending it and an end of stream.
void Drop(ConnectionPtr conn) {
    if (!conn || !conn->tcp) return;
    const int fd = static_cast<int>(conn->tcp->socketDescriptor());
    if (fd >= 0) {
        const struct linger reset{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    }
    conn->tcp->disconnect();
    conn->tcp->abort();
}

void ReportError(int32_t id, const ConnectionPtr& conn, int32_t number, const std::string& text) {
    if (auto slot = Owner(id, conn)) RaiseError(slot, number, text);
}

// Takes a connection that failed from its slot: what its TLS side still has to say (the alert that
// tells the peer why) goes out, the connection ends in order, and nothing more of it is read.
void Fail(int32_t id, const ConnectionPtr& conn, int32_t number, const std::string& text) {
    auto slot = Owner(id, conn);
    if (!slot) return;
    slot->conn = nullptr;
    FlushTls(*conn);
    conn->tls.reset();
    Linger(conn);
    RaiseError(slot, number, text);
}

// Takes the connection from its slot and ends it in order (close_notify first with TLS).
void CloseInOrder(const std::shared_ptr<SocketSlot>& slot) {
    ConnectionPtr conn = std::move(slot->conn);
    slot->conn = nullptr;
    if (!conn) return;
    if (conn->tls && conn->tls->Established()) {
        conn->tls->Shutdown();
        FlushTls(*conn);
    }
    Linger(conn);
}

// ---- Events -------------------------------------------------------------------------------------

// Bytes of the peer that wait to be read, in the socket's buffer or still in the system's.
bool PeerBytesWaiting(const Connection& conn) {
    if (!conn.tcp) return false;
    if (conn.tcp->bytesAvailable() > 0) return true;
    char byte;
    return ::recv(static_cast<int>(conn.tcp->socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

void RaiseConnected(int32_t id, const ConnectionPtr& conn, bool afterUpgrade) {
    auto slot = Owner(id, conn);
    if (!slot) return;
    if (afterUpgrade) {
        if (slot->events.Encrypted) slot->events.Encrypted();
    } else if (slot->events.Connect) {
        slot->events.Connect();
    }
}

bool StartTls(int32_t id, const ConnectionPtr& conn) {
    auto slot = Owner(id, conn);
    if (!slot) return false;
    // A connection of its own starts with no session; one that resumes shares the other's sessions.
    auto from = conn->tlsSettings.resumeSessionOf != 0 ? Find(conn->tlsSettings.resumeSessionOf) : nullptr;
    if (from && !from->sessions) from->sessions = std::make_shared<TlsSessionStore>();
    slot->sessions = from ? from->sessions : std::make_shared<TlsSessionStore>();
    TlsSessionStorePtr sessions = slot->sessions;
    const std::string name = conn->tlsSettings.peerName.empty() ? conn->host : conn->tlsSettings.peerName;
    conn->tls = std::make_unique<TlsClient>();
    std::string error;
    if (!conn->tls->Start(name, conn->tlsSettings.extraCaFile, sessions, from != nullptr, &error)) {
        Fail(id, conn, kSocketErrorNotVerified, error);
        return false;
    }
    FlushTls(*conn);
    return true;
}

void OnPeerClosedTls(int32_t id, const ConnectionPtr& conn) {
    auto slot = Owner(id, conn);
    if (!slot) return;
    CloseInOrder(slot);  // answers with our close_notify
    if (slot->events.Close) slot->events.Close();
}

// Hands over what the peer sent, at most one chunk per call; true when more is waiting.
bool Pump(int32_t id, const ConnectionPtr& conn) {
    auto slot = Owner(id, conn);
    if (!slot || !conn->tcp) return false;
    const QByteArray bytes = conn->tcp->read(kReadChunkBytes);
    if (!conn->tls) {
        if (bytes.isEmpty()) return false;
        if (conn->upgradeFollows) {
            Fail(id, conn, kSocketErrorUnprotected, "The peer sent data before the TLS handshake.");
            return false;
        }
        slot->received.append(bytes.constData(), static_cast<size_t>(bytes.size()));
        if (slot->events.DataArrival) slot->events.DataArrival(static_cast<int32_t>(slot->received.size()));
    } else {
        conn->tls->Feed(bytes.constData(), static_cast<size_t>(bytes.size()));
        std::string plain;
        TlsAdvance step = conn->tls->Advance(&plain);
        FlushTls(*conn);
        if (step.failed) {
            Fail(id, conn, step.notVerified ? kSocketErrorNotVerified : kSocketErrorOther, step.error);
            return false;
        }
        if (step.established) RaiseConnected(id, conn, !conn->tlsOnConnect);
        slot = Owner(id, conn);
        if (!slot) return false;
        if (!plain.empty()) {
            slot->received += plain;
            if (slot->events.DataArrival)
                slot->events.DataArrival(static_cast<int32_t>(slot->received.size()));
        }
        if (step.peerClosed) {
            OnPeerClosedTls(id, conn);
            return false;
        }
    }
    return Owner(id, conn) && conn->tcp && conn->tcp->bytesAvailable() > 0;
}

void SchedulePump(int32_t id, const ConnectionPtr& conn) {
    if (conn->pumpQueued || !conn->tcp) return;
    conn->pumpQueued = true;
    std::weak_ptr<Connection> weak = conn;
    QTimer::singleShot(0, conn->tcp, [id, weak] {
        auto c = weak.lock();
        if (!c) return;
        c->pumpQueued = false;
        if (Pump(id, c)) SchedulePump(id, c);
    });
}

void OnReadyRead(int32_t id, const ConnectionPtr& conn) {
    if (conn->pumpQueued) return;  // the queued pump reads it
    if (Pump(id, conn)) SchedulePump(id, conn);
}

void OnDisconnected(int32_t id, const ConnectionPtr& conn) {
    // What came before the close is handed over before the close itself.
    while (Pump(id, conn)) {
    }
    auto slot = Owner(id, conn);
    if (!slot) return;
    if (conn->tls && conn->tls->Established()) {
        // Pump acted on a close_notify already; so this end came without one, perhaps inside a record.
        conn->tls->EndOfStream();
        std::string dropped;
        const TlsAdvance step = conn->tls->Advance(&dropped);
        if (step.peerClosed) return OnPeerClosedTls(id, conn);
        slot->conn = nullptr;
        RaiseError(slot, kSocketErrorCut, "The connection was cut without the TLS close.");
        return;
    }
    slot->conn = nullptr;
    if (conn->tls || conn->tlsOnConnect || conn->upgradeFollows) {
        RaiseError(slot, kSocketErrorClosedEarly,
                   "The peer closed the connection before the TLS handshake finished.");
        return;
    }
    if (slot->events.Close) slot->events.Close();
}

void OnBytesWritten(int32_t id, const ConnectionPtr& conn, qint64 written) {
    conn->wireWritten += written;
    if (conn->sends.empty()) return;
    while (!conn->sends.empty() && conn->sends.front().wireEnd <= conn->wireWritten) {
        conn->plainDone += conn->sends.front().plain;
        conn->sends.pop_front();
    }
    int64_t partial = 0, remaining = 0;
    if (!conn->sends.empty()) {
        const PendingSend& front = conn->sends.front();
        const int64_t span = front.wireEnd - front.wireStart;
        const int64_t done = std::max<int64_t>(0, conn->wireWritten - front.wireStart);
        partial = span > 0 ? front.plain * done / span : 0;
        for (const PendingSend& s : conn->sends) remaining += s.plain;
        remaining -= partial;
    }
    const int64_t sent = conn->plainDone + partial;
    auto slot = Owner(id, conn);
    if (!slot) return;
    if (slot->events.SendProgress) slot->events.SendProgress(sent, remaining);
    if (!conn->sends.empty() || !Owner(id, conn)) return;
    conn->plainDone = 0;
    if (slot->events.SendComplete) slot->events.SendComplete();
}

void Wire(int32_t id, const ConnectionPtr& conn) {
    QTcpSocket* tcp = conn->tcp;
    std::weak_ptr<Connection> weak = conn;
    QObject::connect(tcp, &QTcpSocket::connected, tcp, [id, weak] {
        auto c = weak.lock();
        if (!c || !Owner(id, c)) return;
        if (c->tlsOnConnect)
            StartTls(id, c);
        else
            RaiseConnected(id, c, false);
    });
    QObject::connect(tcp, &QTcpSocket::readyRead, tcp, [id, weak] {
        if (auto c = weak.lock()) OnReadyRead(id, c);
    });
    QObject::connect(tcp, &QTcpSocket::disconnected, tcp, [id, weak] {
        if (auto c = weak.lock()) OnDisconnected(id, c);
    });
    QObject::connect(tcp, &QTcpSocket::bytesWritten, tcp, [id, weak](qint64 n) {
        if (auto c = weak.lock()) OnBytesWritten(id, c, n);
    });
    QObject::connect(tcp, &QTcpSocket::errorOccurred, tcp, [id, weak](QAbstractSocket::SocketError error) {
        auto c = weak.lock();
        if (!c || !c->tcp) return;
        if (error == QAbstractSocket::RemoteHostClosedError) return;  // the disconnect tells it
        ReportError(id, c, ErrorNumber(error), c->tcp->errorString().toStdString());
    });
}

}  // namespace

int32_t CreateAsyncSocket(AsyncSocketEvents events) {
    const int32_t id = g_nextId++;
    auto slot = std::make_shared<SocketSlot>();
    slot->events = std::move(events);
    Slots()[id] = slot;
    return id;
}

void DestroyAsyncSocket(int32_t id) {
    auto it = Slots().find(id);
    if (it == Slots().end()) return;
    std::shared_ptr<SocketSlot> slot = it->second;
    Slots().erase(it);
    Drop(std::move(slot->conn));  // resets what is still open
}

bool ConnectAsyncSocket(int32_t id, const std::string& host, int32_t port, const SocketTls& tls) {
    auto slot = Find(id);
    if (!slot || port < 1 || port > 65535 || host.empty()) return false;
    slot->conn = nullptr;
    slot->received.clear();
    slot->verifyFailed = false;
    auto conn = std::make_shared<Connection>();
    conn->tcp = new QTcpSocket();
    conn->tcp->setReadBufferSize(kReadChunkBytes);
    conn->host = host;
    conn->tlsOnConnect = tls.enabled;
    conn->upgradeFollows = !tls.enabled && tls.upgradeFollows;
    conn->tlsSettings = tls;
    slot->conn = conn;
    Wire(id, conn);
    conn->tcp->connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
    return true;
}

bool StartAsyncSocketTls(int32_t id, const SocketTls& tls) {
    auto slot = Find(id);
    if (!slot || !slot->conn || !slot->conn->tcp || slot->conn->tls ||
        slot->conn->tcp->state() != QAbstractSocket::ConnectedState)
        return false;
    ConnectionPtr conn = slot->conn;
    conn->tlsSettings = tls;
    conn->tlsOnConnect = false;
    slot->verifyFailed = false;
    // Nothing the peer sent before the handshake is read as coming from the verified peer.
    slot->received.clear();
    if (PeerBytesWaiting(*conn)) {
        Fail(id, conn, kSocketErrorUnprotected, "The peer sent data before the TLS handshake.");
        return false;
    }
    return StartTls(id, conn);
}

void CloseAsyncSocket(int32_t id) {
    auto slot = Find(id);
    if (slot) CloseInOrder(slot);
}

void AbortAsyncSocket(int32_t id) {
    auto slot = Find(id);
    if (slot) Drop(std::move(slot->conn));
}

namespace {

// What the socket layer still holds of an open connection (and the connection), -1 when none is open.
int64_t HeldBytes(int32_t id, const Connection** open) {
    auto slot = Find(id);
    if (!slot || !slot->conn || !slot->conn->tcp) return -1;
    const Connection& conn = *slot->conn;
    const QAbstractSocket::SocketState state = conn.tcp->state();
    if (state != QAbstractSocket::ConnectedState && state != QAbstractSocket::ClosingState) return -1;
    int64_t held = conn.tcp->bytesToWrite();
    if (conn.tls) held += static_cast<int64_t>(conn.tls->OutgoingPending());
    *open = &conn;
    return held;
}

// What the system holds of the connection's bytes, by the ioctl's count (0 when it cannot tell).
int64_t SystemQueued(const Connection& conn, unsigned long request) {
    int queued = 0;
    const int fd = static_cast<int>(conn.tcp->socketDescriptor());
    if (fd >= 0 && ::ioctl(fd, request, &queued) == 0 && queued > 0) return queued;
    return 0;
}

}  // namespace

int64_t AsyncSocketUnsentBytes(int32_t id) {
    const Connection* conn = nullptr;
    const int64_t held = HeldBytes(id, &conn);
    return held < 0 ? -1 : held + SystemQueued(*conn, SIOCOUTQNSD);
}

int64_t AsyncSocketUnacknowledgedBytes(int32_t id) {
    const Connection* conn = nullptr;
    const int64_t held = HeldBytes(id, &conn);
    return held < 0 ? -1 : held + SystemQueued(*conn, SIOCOUTQ);
}

int16_t AsyncSocketState(int32_t id) {
    auto slot = Find(id);
    if (!slot || !slot->conn || !slot->conn->tcp) return kSocketClosed;
    const Connection& conn = *slot->conn;
    switch (conn.tcp->state()) {
        case QAbstractSocket::HostLookupState:
        case QAbstractSocket::ConnectingState:
            return kSocketConnecting;
        case QAbstractSocket::ConnectedState:
            // A TLS connection counts as connected once its peer is verified.
            if ((conn.tlsOnConnect || conn.upgradeFollows || conn.tls) &&
                !(conn.tls && conn.tls->Established()))
                return kSocketConnecting;
            return kSocketConnected;
        case QAbstractSocket::ClosingState:
            return kSocketClosing;
        default:
            return kSocketClosed;
    }
}

bool SendAsyncSocketData(int32_t id, const std::string& bytes) {
    auto slot = Find(id);
    if (!slot || AsyncSocketState(id) != kSocketConnected) return false;
    ConnectionPtr conn = slot->conn;
    if (bytes.empty()) {
        std::weak_ptr<Connection> weak = conn;
        QTimer::singleShot(0, conn->tcp, [id, weak] {
            auto c = weak.lock();
            auto s = c ? Owner(id, c) : nullptr;
            if (s && s->events.SendComplete) s->events.SendComplete();
        });
        return true;
    }
    PendingSend send;
    send.wireStart = conn->wireQueued;
    send.plain = static_cast<int64_t>(bytes.size());
    if (conn->tls) {
        if (!conn->tls->Write(bytes)) return false;
        FlushTls(*conn);
    } else {
        if (conn->tcp->write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()))
            return false;
        conn->wireQueued += static_cast<int64_t>(bytes.size());
    }
    send.wireEnd = conn->wireQueued;
    conn->sends.push_back(send);
    return true;
}

std::string GetAsyncSocketData(int32_t id) {
    auto slot = Find(id);
    if (!slot) return "";
    std::string data;
    data.swap(slot->received);
    return data;
}

std::string AsyncSocketPeerAddress(int32_t id) {
    auto slot = Find(id);
    if (!slot || !slot->conn || !slot->conn->tcp) return "";
    const QHostAddress peer = slot->conn->tcp->peerAddress();
    return peer.isNull() ? "" : peer.toString().toStdString();
}

void WaitForEvents(int32_t maxMs) {
    if (QCoreApplication::instance() == nullptr) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        QTimer wake;
        wake.setSingleShot(true);
        wake.start(maxMs);
        dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

}  // namespace platform
