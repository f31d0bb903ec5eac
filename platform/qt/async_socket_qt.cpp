#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>
#include <map>
#include <memory>

#include "platform/async_socket.h"

namespace platform {

namespace {

struct SocketSlot {
    QPointer<QSslSocket> socket;
    AsyncSocketEvents events;
    bool tlsOnConnect = false;
    bool verifyFailed = false;  // one error event per failed handshake
    bool closedByUs = false;    // the close that follows CloseAsyncSocket raises no event
    int64_t queued = 0;         // bytes queued and not yet reported written
    int64_t sentSinceQueue = 0;
};

std::map<int32_t, std::shared_ptr<SocketSlot>>& Slots() {
    static std::map<int32_t, std::shared_ptr<SocketSlot>> table;
    return table;
}
int32_t g_nextId = 1;

std::shared_ptr<SocketSlot> Find(int32_t id) {
    auto it = Slots().find(id);
    return it == Slots().end() ? nullptr : it->second;
}

int32_t ErrorNumber(QAbstractSocket::SocketError error) {
    switch (error) {
        case QAbstractSocket::ConnectionRefusedError:
            return kSocketErrorRefused;
        case QAbstractSocket::HostNotFoundError:
            return kSocketErrorHostNotFound;
        case QAbstractSocket::SocketTimeoutError:
            return kSocketErrorTimedOut;
        case QAbstractSocket::SslHandshakeFailedError:
        case QAbstractSocket::SslInternalError:
        case QAbstractSocket::SslInvalidUserDataError:
            return kSocketErrorNotVerified;
        default:
            return kSocketErrorOther;
    }
}

// The configuration of a verified connection: the system's trusted certificates plus the extra
// file's, the peer always verified, TLS 1.2 or newer.
void Configure(QSslSocket* socket, const SocketTls& tls, const std::string& host) {
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    if (!tls.extraCaFile.empty()) {
        QFile file(QString::fromStdString(tls.extraCaFile));
        if (file.open(QIODevice::ReadOnly)) conf.addCaCertificates(QSslCertificate::fromData(file.readAll()));
    }
    conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
    conf.setProtocol(QSsl::TlsV1_2OrLater);
    socket->setSslConfiguration(conf);
    socket->setPeerVerifyName(QString::fromStdString(tls.peerName.empty() ? host : tls.peerName));
}

void ReportError(const std::shared_ptr<SocketSlot>& slot, int32_t number, const std::string& text) {
    if (number == kSocketErrorNotVerified) {
        if (slot->verifyFailed) return;
        slot->verifyFailed = true;
    }
    if (slot->events.Error) slot->events.Error(number, text);
}

void Wire(int32_t id, QSslSocket* socket) {
    QObject::connect(socket, &QSslSocket::connected, socket, [id] {
        auto slot = Find(id);
        if (slot && !slot->tlsOnConnect && slot->events.Connect) slot->events.Connect();
    });
    QObject::connect(socket, &QSslSocket::encrypted, socket, [id] {
        auto slot = Find(id);
        if (!slot) return;
        if (slot->tlsOnConnect) {
            if (slot->events.Connect) slot->events.Connect();
        } else if (slot->events.Encrypted) {
            slot->events.Encrypted();
        }
    });
    QObject::connect(socket, &QSslSocket::readyRead, socket, [id] {
        auto slot = Find(id);
        if (slot && slot->socket && slot->events.DataArrival && slot->socket->bytesAvailable() > 0)
            slot->events.DataArrival(static_cast<int32_t>(slot->socket->bytesAvailable()));
    });
    QObject::connect(socket, &QSslSocket::disconnected, socket, [id] {
        auto slot = Find(id);
        if (!slot || !slot->socket) return;
        if (slot->closedByUs) return;
        // Data that came with the close is handed over before the close itself.
        if (slot->socket->bytesAvailable() > 0 && slot->events.DataArrival)
            slot->events.DataArrival(static_cast<int32_t>(slot->socket->bytesAvailable()));
        if (slot->events.Close) slot->events.Close();
    });
    QObject::connect(socket, &QSslSocket::errorOccurred, socket, [id](QAbstractSocket::SocketError error) {
        auto slot = Find(id);
        if (!slot || !slot->socket) return;
        if (error == QAbstractSocket::RemoteHostClosedError) return;  // the Close event tells it
        ReportError(slot, ErrorNumber(error), slot->socket->errorString().toStdString());
    });
    QObject::connect(socket, &QSslSocket::sslErrors, socket, [id](const QList<QSslError>& errors) {
        auto slot = Find(id);
        if (!slot) return;
        std::string text = errors.isEmpty() ? "" : errors.first().errorString().toStdString();
        // Nothing is ignored: the handshake ends and the connection is refused.
        ReportError(slot, kSocketErrorNotVerified, text);
    });
    QObject::connect(socket, &QSslSocket::bytesWritten, socket, [id](qint64 bytes) {
        auto slot = Find(id);
        if (!slot || !slot->socket) return;
        slot->queued -= bytes;
        slot->sentSinceQueue += bytes;
        if (slot->queued < 0) slot->queued = 0;
        if (slot->events.SendProgress) slot->events.SendProgress(slot->sentSinceQueue, slot->queued);
        if (slot->queued == 0) {
            slot->sentSinceQueue = 0;
            if (slot->events.SendComplete) slot->events.SendComplete();
        }
    });
}

}  // namespace

int32_t CreateAsyncSocket(AsyncSocketEvents events) {
    const int32_t id = g_nextId++;
    auto slot = std::make_shared<SocketSlot>();
    slot->events = std::move(events);
    slot->socket = new QSslSocket();
    Wire(id, slot->socket);
    Slots()[id] = slot;
    return id;
}

void DestroyAsyncSocket(int32_t id) {
    auto it = Slots().find(id);
    if (it == Slots().end()) return;
    if (it->second->socket) {
        it->second->socket->disconnect();
        it->second->socket->abort();
        it->second->socket->deleteLater();
    }
    Slots().erase(it);
}

bool ConnectAsyncSocket(int32_t id, const std::string& host, int32_t port, const SocketTls& tls) {
    auto slot = Find(id);
    if (!slot || !slot->socket || port < 1 || port > 65535 || host.empty()) return false;
    slot->closedByUs = true;
    slot->socket->abort();
    slot->closedByUs = false;
    slot->queued = 0;
    slot->sentSinceQueue = 0;
    slot->verifyFailed = false;
    slot->tlsOnConnect = tls.enabled;
    if (tls.enabled) {
        Configure(slot->socket, tls, host);
        slot->socket->connectToHostEncrypted(QString::fromStdString(host), static_cast<quint16>(port),
                                             QString::fromStdString(tls.peerName.empty() ? host : tls.peerName));
    } else {
        slot->socket->connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
    }
    return true;
}

bool StartAsyncSocketTls(int32_t id, const SocketTls& tls) {
    auto slot = Find(id);
    if (!slot || !slot->socket || slot->socket->state() != QAbstractSocket::ConnectedState) return false;
    Configure(slot->socket, tls, slot->socket->peerName().toStdString());
    slot->verifyFailed = false;
    slot->socket->startClientEncryption();
    return true;
}

void CloseAsyncSocket(int32_t id) {
    auto slot = Find(id);
    if (!slot || !slot->socket) return;
    QSslSocket* s = slot->socket;
    slot->closedByUs = true;
    // An orderly close (TLS close_notify, then FIN) once what is queued went out, so that the peer
    // sees the end of a stored file.
    if (s->state() == QAbstractSocket::ConnectedState)
        s->disconnectFromHost();
    else
        s->abort();
    slot->queued = 0;
    slot->sentSinceQueue = 0;
}

int16_t AsyncSocketState(int32_t id) {
    auto slot = Find(id);
    if (!slot || !slot->socket) return kSocketClosed;
    switch (slot->socket->state()) {
        case QAbstractSocket::HostLookupState:
        case QAbstractSocket::ConnectingState:
            return kSocketConnecting;
        case QAbstractSocket::ConnectedState:
            // A TLS connection counts as connected once it is encrypted.
            if (slot->tlsOnConnect && !slot->socket->isEncrypted()) return kSocketConnecting;
            return kSocketConnected;
        case QAbstractSocket::ClosingState:
            return kSocketClosing;
        default:
            return kSocketClosed;
    }
}

bool SendAsyncSocketData(int32_t id, const std::string& bytes) {
    auto slot = Find(id);
    if (!slot || !slot->socket || AsyncSocketState(id) != kSocketConnected) return false;
    const qint64 written = slot->socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
    if (written != static_cast<qint64>(bytes.size())) return false;
    slot->queued += written;
    if (bytes.empty() && slot->events.SendComplete) {
        QTimer::singleShot(0, slot->socket, [id] {
            auto s = Find(id);
            if (s && s->events.SendComplete) s->events.SendComplete();
        });
    }
    return true;
}

std::string GetAsyncSocketData(int32_t id) {
    auto slot = Find(id);
    if (!slot || !slot->socket) return "";
    const QByteArray data = slot->socket->readAll();
    return std::string(data.constData(), static_cast<size_t>(data.size()));
}

std::string AsyncSocketPeerAddress(int32_t id) {
    auto slot = Find(id);
    if (!slot || !slot->socket) return "";
    const QHostAddress peer = slot->socket->peerAddress();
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
