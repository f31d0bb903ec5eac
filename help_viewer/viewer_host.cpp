#include "help_viewer/viewer_host.h"

#include <QApplication>
#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMainWindow>
#include <QPointer>
#include <QStandardPaths>
#include <QStringList>

#include <vector>

namespace {

// How long a starting viewer waits for the viewers' process to answer: to connect, then for the
// request to be shown (a large help file takes a moment to lay out).
constexpr int kConnectMs = 1000;
constexpr int kAnswerMs = 5000;
// A request is a few paths long; a peer sending more is not a viewer.
constexpr qint64 kLongestRequestBytes = 1 << 16;
constexpr char kShown = '1';

std::vector<QPointer<QMainWindow>>& Windows() {
    static std::vector<QPointer<QMainWindow>> windows;
    return windows;
}

QStringList ToList(const std::vector<std::string>& args) {
    QStringList list;
    for (const std::string& a : args) list << QString::fromStdString(a);
    return list;
}

// Sends the request to the viewers' process; true once it has answered that the request is shown.
bool HandOver(const GlossRequest& request) {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(GlossViewerSocketName()));
    if (!socket.waitForConnected(kConnectMs)) return false;
    GlossRequest absolute = request;
    absolute.file = AbsoluteGlossFile(request.file);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << ToList(GlossArguments(absolute));
    socket.write(bytes);
    if (!socket.waitForBytesWritten(kConnectMs)) return false;
    while (socket.bytesAvailable() == 0) {
        if (!socket.waitForReadyRead(kAnswerMs)) return false;
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == kShown;
}

// Reads a whole request off a peer's socket, shows it and answers; a request still coming waits for
// more bytes, one that cannot be read closes the connection.
void ServePeer(QLocalSocket* peer) {
    if (peer->bytesAvailable() > kLongestRequestBytes) {
        peer->abort();
        return;
    }
    QDataStream in(peer);
    in.startTransaction();
    QStringList list;
    in >> list;
    if (!in.commitTransaction()) return;
    std::vector<std::string> args;
    for (const QString& a : list) args.push_back(a.toStdString());
    const GlossRequest request = ParseGlossArguments(args);
    if (request.valid) {
        ShowGlossRequest(request);
        peer->putChar(kShown);
        peer->flush();
    }
    peer->disconnectFromServer();
}

void Serve(QLocalServer* server) {
    while (QLocalSocket* peer = server->nextPendingConnection()) {
        QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        QObject::connect(peer, &QLocalSocket::readyRead, peer, [peer] { ServePeer(peer); });
        if (peer->bytesAvailable() > 0) ServePeer(peer);
    }
}

}  // namespace

std::string GlossViewerSocketName() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return (folder + QStringLiteral("/glossreader-viewers")).toStdString();
}

QMainWindow* ShowGlossRequest(const GlossRequest& request) {
    std::vector<QPointer<QMainWindow>>& windows = Windows();
    std::erase_if(windows, [](const QPointer<QMainWindow>& w) { return w.isNull() || !w->isVisible(); });
    const std::string file = AbsoluteGlossFile(request.file);
    for (const QPointer<QMainWindow>& w : windows) {
        if (GlossFile(w) != file) continue;
        ShowGlossTopic(w, request.topic);
        w->showNormal();
        w->raise();
        w->activateWindow();
        return w;
    }
    std::vector<ViewerRect> others;
    for (const QPointer<QMainWindow>& w : windows) {
        const QRect f = w->frameGeometry();
        others.push_back({f.left(), f.top(), f.left() + f.width(), f.top() + f.height()});
    }
    QMainWindow* window = MakeGlossWindow(request, others).release();
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    // Over the program that asked, which has the focus while the viewer starts.
    window->raise();
    window->activateWindow();
    windows.emplace_back(window);
    return window;
}

int RunGlossViewer(const GlossRequest& request) {
    if (HandOver(request)) return 0;
    const QString name = QString::fromStdString(GlossViewerSocketName());
    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server.listen(name)) {
        // A viewer started meanwhile takes the request; else the socket was left by a viewer that
        // ended without closing it. Without a socket this viewer still shows its own request.
        if (HandOver(request)) return 0;
        QLocalServer::removeServer(name);
        server.listen(name);
    }
    QObject::connect(&server, &QLocalServer::newConnection, &server, [&server] { Serve(&server); });
    ShowGlossRequest(request);
    return QApplication::exec();
}
