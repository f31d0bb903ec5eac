/*
 * Test helpers for the file-transfer tests. The Cancel helpers find the top-level widget named
 * "FTPFrm" and click its "CancelBtn" through QTest, and the CancelWhen family polls a condition on
 * a QTimer to decide when to press. The certificate helpers run the openssl tool and join
 * certificate and key into one PEM file. FtpServerProcess runs a Python FTP server and reads its
 * port from the first line the script prints. ScriptedPeer accepts a control connection, splits
 * what it receives at CRLF and answers each command from its handler map; RETR and STOR wait in
 * onDataConnected_ until the passive data connection arrives.
 */
#include "tests/ordering/ftp_test_peers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <fstream>
#include <iterator>

#include "ordering/dialogs/transfer_window.h"
#include "platform/timers.h"

namespace {

// Set at every press, before the click; read by LastTransferCancelPress and by CancelAgainAtStatus
// to space presses. It stays 0 until the first press.
double g_lastPress = 0;

// Returns the Cancel button of the first top-level "FTPFrm" that has one, or null while no such
// window exists.
QPushButton* TransferCancelButton() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "FTPFrm")
            if (auto* button = w->findChild<QPushButton*>("CancelBtn")) return button;
    return nullptr;
}

}  // namespace

double LastTransferCancelPress() {
    return g_lastPress;
}

void PressTransferCancel() {
    // The time is recorded even when no button is found, so an attempt with no window open still
    // counts as the last press.
    g_lastPress = platform::MonotonicSeconds();
    if (QPushButton* button = TransferCancelButton()) QTest::mouseClick(button, Qt::LeftButton);
}

bool TransferCancelEnabled() {
    const QPushButton* button = TransferCancelButton();
    return button != nullptr && button->isEnabled();
}

TransferWindowAtBoxes::TransferWindowAtBoxes(MessageBoxRecorder& boxes) : boxes_(boxes) {
    // Runs while each recorded box is shown. windowOnScreen becomes true if any top-level "FTPFrm"
    // is visible at that moment.
    boxes_.WhileShown([this](const platform::MessageBoxCall& call) {
        Look look{call.text, IsTransferWindowLoaded(), false, TransferStatusText()};
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "FTPFrm" && w->isVisible()) look.windowOnScreen = true;
        looks_.push_back(look);
    });
}

TransferWindowAtBoxes::~TransferWindowAtBoxes() {
    // An empty callback replaces the lambda, so the recorder never calls into this object after it
    // is gone.
    boxes_.WhileShown({});
}

CancelWhen::CancelWhen(std::function<bool()> condition) : condition_(std::move(condition)) {
    // The window check comes first, so the condition is only evaluated while the transfer window
    // is loaded. The timer is stopped before the click, so each Start gives at most one press.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (!IsTransferWindowLoaded() || !condition_()) return;
        timer_.stop();
        PressTransferCancel();
    });
}

CancelAtStatus::CancelAtStatus(std::string status)
    : CancelWhen([status = std::move(status)] { return TransferStatusText() == status; }) {}

CancelAgainAtStatus::CancelAgainAtStatus(std::string status)
    : CancelWhen([status = std::move(status)] {
          // Requires at least 1.1 s since the previous press. For example, with a press at 100.0
          // s, a matching status at 100.5 s gives false and one at 101.2 s gives true.
          return TransferStatusText() == status && platform::MonotonicSeconds() - g_lastPress >= 1.1;
      }) {}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads every byte until end of file; a file that cannot be opened yields an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& bytes) {
    // The temporary stream truncates the file, writes the bytes and closes at the end of the
    // statement.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Pattern(size_t n) {
    std::string s(n, '\0');
    // Because 7 is odd, i*7 modulo 256 takes every byte value within 256 steps, and the i/251 term
    // shifts the sequence so it does not repeat every 256 bytes. For example, i=1 gives 7 and
    // i=251 gives (1757+1)&255 = 222.
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return s;
}

bool MakeTestCertificate(const std::string& folder, const std::string& name, const std::string& altNames,
                         std::string* pemPath) {
    const QString key = QString::fromStdString(folder + "/" + name + ".key");
    const QString cert = QString::fromStdString(folder + "/" + name + ".crt");
    QProcess openssl;
    // A self-signed certificate valid for 2 days, with an unencrypted key (-nodes), written as
    // separate .key and .crt files.
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                              "-days", "2", "-subj", "/CN=" + QString::fromStdString(name), "-addext",
                              "subjectAltName=" + QString::fromStdString(altNames)});
    // Fails if openssl does not finish within 60 s or exits non-zero.
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) return false;
    QFile k(key), c(cert);
    if (!k.open(QIODevice::ReadOnly) || !c.open(QIODevice::ReadOnly)) return false;
    *pemPath = folder + "/" + name + ".pem";
    // *pemPath is already set at this point, even if this open or the writes below fail.
    QFile pem(QString::fromStdString(*pemPath));
    if (!pem.open(QIODevice::WriteOnly)) return false;
    // The certificate comes first and the key after it in the single PEM file.
    pem.write(c.readAll());
    pem.write(k.readAll());
    return true;
}

namespace {

bool RunOpenSsl(const QStringList& arguments) {
    QProcess openssl;
    openssl.start("openssl", arguments);
    // A crash counts as failure even if the exit code happens to be 0.
    return openssl.waitForFinished(60000) && openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
}

// Appends each part in order. It returns false at the first part that cannot be read, leaving a
// partly written output file.
bool Concatenate(const QStringList& parts, const std::string& path) {
    QFile out(QString::fromStdString(path));
    if (!out.open(QIODevice::WriteOnly)) return false;
    for (const QString& part : parts) {
        QFile in(part);
        if (!in.open(QIODevice::ReadOnly)) return false;
        out.write(in.readAll());
    }
    return true;
}

}  // namespace

bool MakeTestCa(const std::string& folder, std::string* caCertificate) {
    const QString base = QString::fromStdString(folder + "/ca");
    *caCertificate = folder + "/ca.crt";
    // The key is written as ca.key beside ca.crt; MakeCaSignedCertificate finds it by that naming
    // rule.
    return RunOpenSsl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", base + ".key", "-out", base + ".crt",
                       "-days", "2", "-subj", "/CN=Tracemill Test CA", "-addext", "basicConstraints=critical,CA:TRUE",
                       "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
}

bool MakeCaSignedCertificate(const std::string& folder, const std::string& name, const std::string& commonName,
                             const std::string& altNames, const std::string& caCertificate, std::string* pemPath) {
    const QString base = QString::fromStdString(folder + "/" + name);
    const QString ca = QString::fromStdString(caCertificate);
    // Drops the last four characters of the certificate path: "/tmp/x/ca.crt" becomes
    // "/tmp/x/ca.key".
    const QString caKey = ca.left(ca.size() - 4) + ".key";
    QFile extensions(base + ".ext");
    if (!extensions.open(QIODevice::WriteOnly)) return false;
    extensions.write("basicConstraints=CA:FALSE\n");
    // With empty altNames the extension file holds only basicConstraints, so the certificate names
    // its host in the subject alone.
    if (!altNames.empty()) extensions.write(QByteArray("subjectAltName=") + altNames.c_str() + "\n");
    extensions.close();
    // Makes a new key and signing request, then has the CA sign it. -CAcreateserial creates a
    // serial file beside the CA certificate if none exists.
    if (!RunOpenSsl({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", base + ".key", "-out", base + ".csr", "-subj",
                     "/CN=" + QString::fromStdString(commonName)}) ||
        !RunOpenSsl({"x509", "-req", "-in", base + ".csr", "-CA", ca, "-CAkey", caKey, "-CAcreateserial", "-out",
                     base + ".crt", "-days", "2", "-extfile", base + ".ext"}))
        return false;
    *pemPath = folder + "/" + name + ".pem";
    return Concatenate({base + ".crt", base + ".key"}, *pemPath);
}

FtpServerProcess::FtpServerProcess(const std::string& root, const std::string& certificate) {
    // The certificate, when given, is passed as the third positional argument.
    QStringList args{QString(TEST_SOURCE_DIR) + "/tests/ordering/ftp_test_server.py", QString::fromStdString(root)};
    if (!certificate.empty()) args << QString::fromStdString(certificate);
    Start(args);
}

FtpServerProcess::FtpServerProcess(const std::string& root, const std::string& certificate, const Awkward& awkward) {
    QStringList args{QString(TEST_SOURCE_DIR) + "/tests/ordering/ftp_awkward_server.py", QString::fromStdString(root)};
    // Options are appended verbatim after the root and the optional --cert flag.
    if (!certificate.empty()) args << "--cert" << QString::fromStdString(certificate);
    for (const std::string& option : awkward.options) args << QString::fromStdString(option);
    Start(args);
}

void FtpServerProcess::Start(const QStringList& args) {
    process_.start("/usr/bin/python3", args);
    QElapsedTimer clock;
    clock.start();
    // Waits up to 20 s for a complete line. If the process has already exited, it returns early
    // and port_ stays 0.
    while (clock.elapsed() < 20000 && !process_.canReadLine()) {
        if (process_.state() == QProcess::NotRunning) return;
        process_.waitForReadyRead(200);
    }
    // The first line printed is taken as the port; text that is not a number gives 0.
    if (process_.canReadLine()) port_ = QString::fromUtf8(process_.readLine()).trimmed().toInt();
}

FtpServerProcess::~FtpServerProcess() {
    process_.kill();
    process_.waitForFinished(5000);
}

std::string FtpServerProcess::Log() {
    // Events are processed first, and the output is then added to log_, because
    // readAllStandardError consumes what it returns.
    QCoreApplication::processEvents();
    log_ += process_.readAllStandardError().toStdString();
    return log_;
}

ScriptedPeer::ScriptedPeer() {
    // Port 0 lets the system pick a free port; port() and the PASV reply report the chosen ones.
    control_.listen(QHostAddress::LocalHost, 0);
    data_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&control_, &QTcpServer::newConnection, [this] {
        // Only the latest control connection is kept. Each greeting piece is flushed and given up
        // to 100 ms so the pieces tend to arrive separately.
        client_ = control_.nextPendingConnection();
        QObject::connect(client_, &QTcpSocket::readyRead, [this] { OnControlData(); });
        for (const std::string& piece : greeting) {
            Send(piece);
            client_->flush();
            client_->waitForBytesWritten(100);
        }
    });
    QObject::connect(&data_, &QTcpServer::newConnection, [this] {
        dataClient_ = data_.nextPendingConnection();
        // The callback is moved out and cleared before it runs, so it runs once and may install
        // another.
        if (onDataConnected_) {
            auto next = std::move(onDataConnected_);
            onDataConnected_ = nullptr;
            next();
        }
    });
    handlers["USER"] = [](const std::string&) { return std::string("331 password please\r\n"); };
    handlers["PASS"] = [](const std::string&) { return std::string("230 logged in\r\n"); };
    handlers["TYPE"] = [](const std::string&) { return std::string("200 type set\r\n"); };
    handlers["PASV"] = [this](const std::string&) {
        const int p = data_.serverPort();
        // The port is encoded as high and low bytes: 50000 becomes ",195,80" (195*256 + 80).
        return "227 Entering Passive Mode (" + passiveAddress + "," + std::to_string(p / 256) + "," +
               std::to_string(p % 256) + ").\r\n";
    };
    // RETR and STOR return "" so OnCommand sends nothing itself; their replies come from StartRetr
    // and StartStor.
    handlers["RETR"] = [this](const std::string& name) {
        StartRetr(name);
        return std::string();
    };
    handlers["STOR"] = [this](const std::string& name) {
        StartStor(name);
        return std::string();
    };
    handlers["QUIT"] = [](const std::string&) { return std::string("221 bye\r\n"); };
}

ScriptedPeer::~ScriptedPeer() {
    // QPointer becomes null if a socket was already deleted, so only live sockets are aborted.
    if (client_) client_->abort();
    if (dataClient_) dataClient_->abort();
}

void ScriptedPeer::Send(const std::string& bytes) {
    if (client_ && !bytes.empty()) client_->write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void ScriptedPeer::CloseControl() {
    if (!client_) return;
    client_->flush();
    client_->disconnectFromHost();
}

int ScriptedPeer::Count(const std::string& word) const {
    int n = 0;
    for (const std::string& c : commands)
        if (c.substr(0, c.find(' ')) == word) ++n;
    return n;
}

void ScriptedPeer::OnControlData() {
    // Partial lines stay in pending_ across readyRead signals until their CRLF arrives.
    pending_ += client_->readAll();
    int end;
    while ((end = pending_.indexOf("\r\n")) >= 0) {
        const std::string line = pending_.left(end).toStdString();
        pending_.remove(0, end + 2);
        OnCommand(line);
    }
}

void ScriptedPeer::OnCommand(const std::string& line) {
    commands.push_back(line);
    const size_t blank = line.find(' ');
    const std::string word = line.substr(0, blank);
    // The argument is everything after the first space, or "" when there is no space.
    const std::string argument = blank == std::string::npos ? "" : line.substr(blank + 1);
    auto it = handlers.find(word);
    // A command word without a handler gets 502.
    Send(it != handlers.end() ? it->second(argument) : "502 not implemented\r\n");
}

void ScriptedPeer::StartRetr(const std::string& name) {
    auto file = files.find(name);
    if (file == files.end()) {
        Send("550 no such file\r\n");
        return;
    }
    // Copied so the lambda keeps the content even if files changes before the data connection
    // arrives.
    const std::string content = file->second;
    auto serve = [this, content] {
        Send("150 sending\r\n");
        std::string part = content;
        // The connection is cut only when dropDataAfter is in [0, size). For example, with 200000
        // bytes and dropDataAfter 1000, 1000 bytes are sent followed by afterDrop; with
        // dropDataAfter 200000, everything is sent followed by 226.
        const bool drop = dropDataAfter >= 0 && dropDataAfter < static_cast<int64_t>(content.size());
        if (drop) part = content.substr(0, static_cast<size_t>(dropDataAfter));
        dataClient_->write(part.data(), static_cast<qint64>(part.size()));
        dataClient_->flush();
        dataClient_->disconnectFromHost();
        Send(drop ? afterDrop : "226 done\r\n");
    };
    // If the client already connected after PASV, the file is served now; otherwise serving waits
    // for the data connection.
    if (dataClient_ && dataClient_->state() == QAbstractSocket::ConnectedState)
        serve();
    else
        onDataConnected_ = serve;
}

void ScriptedPeer::StartStor(const std::string& name) {
    // One shared name: a later STOR changes the name that earlier connected lambdas write under.
    storName_ = name;
    auto receive = [this] {
        Send("150 go ahead\r\n");
        // The entry starts empty and grows with each read. The final read on disconnect catches
        // bytes that arrived with the close, and only then is 226 sent.
        stored[storName_] = "";
        QObject::connect(dataClient_, &QTcpSocket::readyRead, [this] { stored[storName_] += dataClient_->readAll().toStdString(); });
        QObject::connect(dataClient_, &QTcpSocket::disconnected, [this] {
            stored[storName_] += dataClient_->readAll().toStdString();
            Send("226 stored\r\n");
        });
    };
    if (dataClient_ && dataClient_->state() == QAbstractSocket::ConnectedState)
        receive();
    else
        onDataConnected_ = receive;
}
