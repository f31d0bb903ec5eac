#include "help_viewer/viewer_host.h"

#include <QApplication>
#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <memory>
#include <vector>

#include "help_viewer/viewer_message.h"
#include "help_viewer/viewer_socket.h"

namespace {

// How long a starting viewer waits for the viewers' process to answer: to connect, then for the
// request to be shown (a large help file takes a moment to lay out).
constexpr int kConnectMs = 1000;
constexpr int kAnswerMs = 5000;
constexpr char kShown = '1';

std::vector<QPointer<QMainWindow>>& Windows() {
    static std::vector<QPointer<QMainWindow>> windows;
    return windows;
}

// Sends the request to the viewers' process; true once a process of this user has answered that the
// request is shown.
bool HandOver(const GlossRequest& request, const std::string& name) {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(name));
    if (!socket.waitForConnected(kConnectMs)) return false;
    if (!PeerIsOwnUser(socket.socketDescriptor())) {
        socket.abort();
        return false;
    }
    GlossRequest absolute = request;
    absolute.file = AbsoluteGlossFile(request.file);
    const std::string bytes = EncodeViewerMessage(GlossArguments(absolute));
    socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
    if (!socket.waitForBytesWritten(kConnectMs)) return false;
    while (socket.bytesAvailable() == 0) {
        if (!socket.waitForReadyRead(kAnswerMs)) return false;
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == kShown;
}

// A peer's bytes until its request is whole.
struct Peer {
    QPointer<QLocalSocket> socket;
    std::string bytes;
};

void Drop(QLocalSocket* socket) {
    if (socket == nullptr) return;
    socket->abort();
    socket->deleteLater();
}

// Reads what the peer sent; once the request is whole, shows it, answers and closes the connection.
// A request over the bounds, or one that is not a viewer's, closes it at once.
void ServePeer(Peer* peer) {
    QLocalSocket* socket = peer->socket;
    if (socket == nullptr) return;
    const qint64 room = static_cast<qint64>(kLongestMessageBytes - peer->bytes.size()) + 1;
    const QByteArray more = socket->read(room);
    peer->bytes.append(more.constData(), static_cast<size_t>(more.size()));
    std::vector<std::string> args;
    size_t used = 0;
    const ViewerMessage message = DecodeViewerMessage(peer->bytes, &args, &used);
    if (message == ViewerMessage::Incomplete && peer->bytes.size() <= kLongestMessageBytes) return;
    const GlossRequest request = ParseGlossArguments(args);
    if (message != ViewerMessage::Whole || used != peer->bytes.size() || !request.valid) {
        Drop(socket);
        return;
    }
    ShowGlossRequest(request);
    socket->putChar(kShown);
    socket->flush();
    socket->disconnectFromServer();
}

// Takes the waiting connections: a peer of another user is dropped at once, one that does not send a
// whole request in time a little later, and the oldest when too many are open.
void Serve(QLocalServer* server, std::deque<std::shared_ptr<Peer>>* peers) {
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        if (!PeerIsOwnUser(socket->socketDescriptor())) {
            Drop(socket);
            continue;
        }
        std::erase_if(*peers, [](const std::shared_ptr<Peer>& p) {
            return p->socket.isNull() || p->socket->state() != QLocalSocket::ConnectedState;
        });
        while (peers->size() >= kMostPeers) {
            Drop(peers->front()->socket);
            peers->pop_front();
        }
        auto peer = std::make_shared<Peer>();
        peer->socket = socket;
        peers->push_back(peer);
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [peer] { ServePeer(peer.get()); });
        QTimer::singleShot(kWholeRequestMs, socket, [socket] { Drop(socket); });
        if (socket->bytesAvailable() > 0) ServePeer(peer.get());
    }
}

}  // namespace

QMainWindow* ShowGlossRequest(const GlossRequest& request) {
    std::vector<QPointer<QMainWindow>>& windows = Windows();
    std::erase_if(windows, [](const QPointer<QMainWindow>& w) { return w.isNull() || !w->isVisible(); });
    const std::string file = AbsoluteGlossFile(request.file);
    const auto othersThan = [&windows](const QMainWindow* window) {
        std::vector<ViewerRect> others;
        for (const QPointer<QMainWindow>& w : windows)
            if (w != window) others.push_back(GlossFrame(w));
        return others;
    };
    for (const QPointer<QMainWindow>& w : windows) {
        if (GlossFile(w) != file) continue;
        w->showNormal();
        // Raised where it stands it would hide the window that asked, a note's buttons with it. Made
        // smaller to fit beside a note, it would stay a strip once the note is gone: asked for from a
        // main window, it is placed again at its usual size.
        const bool covers =
            request.opener && CoversOpener(GlossFrame(w), *request.opener, request.openerIsNote);
        const bool fromMainWindow = request.opener && !request.openerIsNote;
        if (covers || (fromMainWindow && GlossNarrowedBesideNote(w)))
            PlaceGlossWindow(w, request, othersThan(w));
        // Once placed: a narrower window flows the page anew, which moves a topic found before.
        ShowGlossTopic(w, request.topic);
        w->raise();
        w->activateWindow();
        return w;
    }
    while (windows.size() >= kMostViewerWindows) {
        windows.front()->close();
        windows.erase(windows.begin());
    }
    QMainWindow* window = MakeGlossWindow(request, othersThan(nullptr)).release();
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    // Over the program that asked, which has the focus while the viewer starts.
    window->raise();
    window->activateWindow();
    windows.emplace_back(window);
    return window;
}

int RunGlossViewer(const GlossRequest& request) {
    const std::string name = GlossViewerSocketName();
    if (name.empty()) {
        ShowGlossRequest(request);
        return QApplication::exec();
    }
    if (HandOver(request, name)) return 0;
    const QString socketName = QString::fromStdString(name);
    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server.listen(socketName)) {
        // A viewer started meanwhile takes the request; else the socket was left by a viewer that
        // ended without closing it. Without a socket this viewer still shows its own request.
        if (HandOver(request, name)) return 0;
        QLocalServer::removeServer(socketName);
        server.listen(socketName);
    }
    std::deque<std::shared_ptr<Peer>> peers;
    QObject::connect(&server, &QLocalServer::newConnection, &server,
                     [&server, &peers] { Serve(&server, &peers); });
    ShowGlossRequest(request);
    return QApplication::exec();
}
