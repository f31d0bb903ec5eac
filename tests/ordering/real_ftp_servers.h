// The file-transfer servers board makers run, as Debian ships them (vsftpd, proftpd with mod_tls,
// pure-ftpd), started by a test on kRealFtpAddress at a port no other test can take meanwhile, with a
// config file (or, for pure-ftpd, the options) the test writes: anonymous login (pure-ftpd, which
// serves anonymous users only from the home of the system's ftp user, has a virtual user of its own
// instead, kPureFtpdUser), explicit TLS required on login and data with the given certificate, uploads
// (and deleting them, unless forbidden) allowed in INCOMING/, and each server's own defaults left alone (session reuse
// on data connections required).
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <string>

enum class RealFtpKind { Vsftpd, Proftpd, PureFtpd };

// Where the servers listen. Their ports lie outside the system's range for outgoing connections (so no
// connection and no listener at port 0 takes one), and whoever chooses one holds it, bound on
// 127.0.0.1, for as long as the server runs: the server object for its own port, or a relay in front
// of it (tests/ordering/ftp_cutting_relay.py) for the ports it relays. So two tests, or two copies of
// one, never pick the same port.
constexpr const char* kRealFtpAddress = "127.0.0.2";

// The login pure-ftpd's tests use.
constexpr const char* kPureFtpdUser = "order";
constexpr const char* kPureFtpdPassword = "order-road-test";

struct RealFtpOptions {
    bool reuseRequired = true;  // vsftpd's require_ssl_reuse (proftpd requires reuse always here)
    bool tls12Only = false;     // proftpd: TLS 1.2 alone, so sessions resume by session ID
    bool deletionForbidden = false;  // INCOMING takes uploads but no one may delete them, as is usual
    // vsftpd alone: DELE and SIZE denied outright (cmds_denied), as an upload-only server denies them;
    // both are answered "550 Permission denied.".
    bool deleteAndSizeDenied = false;
    // Its control port and the first of ten passive ports, both held by the relay in front of it; 0
    // for a control port the server object holds itself and passive ports of the server's choice.
    int port = 0;
    int passiveFirst = 0;
};

class RealFtpServer {
   public:
    // Serves `root` (its INCOMING folder writable); keeps its config and logs in `work`. `pem` holds
    // the certificate and its key.
    RealFtpServer(RealFtpKind kind, const std::string& root, const std::string& work, const std::string& pem,
                  RealFtpOptions options = {});
    ~RealFtpServer();
    RealFtpServer(const RealFtpServer&) = delete;
    RealFtpServer& operator=(const RealFtpServer&) = delete;

    // Why the server cannot run on this machine (not installed, not root), "" when it can.
    const std::string& SkipReason() const { return skip_; }
    // Why it did not start although it could, "" once it accepts connections.
    const std::string& Failure() const { return failure_; }
    int Port() const { return port_; }
    int CountedUploads() const;  // uploads the server logged as complete
    // The server's last reply to "SIZE <name>" as its protocol log holds it ("213 35642"); "" when the
    // server keeps no such log (pure-ftpd logs commands only to the system's log) or had no such command.
    std::string SizeReply(const std::string& name) const;
    std::string Logs() const;

   private:
    bool WriteVsftpdConfig(const std::string& root, const std::string& pem, const RealFtpOptions& options);
    bool WriteProftpdConfig(const std::string& binary, const std::string& root, const std::string& pem,
                            const RealFtpOptions& options);
    bool WritePureFtpdUsers(const std::string& binary, const std::string& root);
    void Launch(const std::string& binary, const QStringList& args);

    RealFtpKind kind_;
    std::string work_;
    std::string skip_;
    std::string failure_;
    int port_ = 0;
    int heldPort_ = -1;  // the socket that holds port_ while the server runs, when no relay holds it
    QProcess process_;
};

// The relay (tests/ordering/ftp_cutting_relay.py) in front of a server on kRealFtpAddress: it holds the
// server's control and passive ports from its start to its end, and the client connects to it on
// 127.0.0.1.
class Relay {
   public:
    explicit Relay(const char* mode);
    ~Relay();
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;
    const std::string& Failure() const { return failure_; }
    int Port() const { return port_; }
    // The server's ports, which the relay holds.
    RealFtpOptions ServerOptions() const { return options_; }
    // Switches the mode for the connections that follow, and forgets what the relay logged before;
    // false when the relay did not confirm it.
    bool SwitchTo(const char* mode);
    // Passes what clients send on data connections on at the rate (bytes a second, 0: as fast as it
    // comes) from then on; false when the relay did not confirm it.
    bool SetRate(int bytesPerSecond);
    // How late late-answer passes on what the server says after an upload began, for the connections
    // that follow; false when the relay did not confirm it.
    bool SetAnswerDelay(int milliseconds);
    // Whether the relay has logged the text, without waiting.
    bool HasLogged(const char* text);
    // Whether it has logged the text once it has or 2 s have passed.
    bool Logged(const char* text);

   private:
    QString NextLine();

    QProcess process_;
    int port_ = 0;
    RealFtpOptions options_;
    std::string failure_;
    QByteArray log_;
};
