#include "tests/ordering/real_ftp_servers.h"

#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace {

namespace fs = std::filesystem;

// The user anonymous sessions run as, made by Debian's vsftpd package (and used by proftpd here too).
constexpr const char* kFtpUser = "ftp";

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The system's range for outgoing connections and for ports picked for a listener at port 0.
std::pair<int, int> OutgoingPortRange() {
    std::ifstream in("/proc/sys/net/ipv4/ip_local_port_range");
    int low = 0, high = 0;
    if (!(in >> low >> high)) return {32768, 60999};
    return {low, high};
}

// Binds a socket on 127.0.0.1 at a port outside that range (as the relay chooses its ports), and keeps
// it: the socket, and the port in `port`; -1 when none is free.
int HoldPort(int* port) {
    const auto [low, high] = OutgoingPortRange();
    const int span = 65535 - 10000;
    for (int i = 0; i < span; ++i) {
        const int p = 10000 + (static_cast<int>(getpid()) * 7 + i) % span;
        if (p >= low && p <= high) continue;
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return -1;
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_port = htons(static_cast<uint16_t>(p));
        where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0) {
            *port = p;
            return fd;
        }
        ::close(fd);
    }
    return -1;
}

// After chroot the server's user must read the tree and write INCOMING; the root itself must not be
// writable by it (vsftpd refuses such a root).
void OpenTreeToServer(const std::string& root) {
    const auto dirs = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                      fs::perms::others_read | fs::perms::others_exec;
    const auto files =
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(root, dirs);
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_directory())
            fs::permissions(entry.path(), entry.path().filename() == "INCOMING" ? fs::perms::all : dirs);
        else
            fs::permissions(entry.path(), files);
    }
}

std::string FirstExisting(std::initializer_list<std::string> paths) {
    for (const std::string& p : paths)
        if (!p.empty() && fs::exists(p)) return p;
    return "";
}

}  // namespace

RealFtpServer::RealFtpServer(RealFtpKind kind, const std::string& root, const std::string& work,
                             const std::string& pem, RealFtpOptions options)
    : kind_(kind), work_(work) {
    const char* name = kind == RealFtpKind::Vsftpd    ? "vsftpd"
                       : kind == RealFtpKind::Proftpd ? "proftpd"
                                                      : "pure-ftpd";
    std::string binary;
    if (kind == RealFtpKind::Vsftpd) {
        binary = FirstExisting({"/usr/sbin/vsftpd"});
    } else if (kind == RealFtpKind::PureFtpd) {
        // Conflicts with vsftpd as proftpd does, so it is unpacked beside it the same way.
        const char* unpacked = std::getenv("TRACEMILL_PUREFTPD");
        binary = FirstExisting({unpacked ? unpacked : "", "/opt/tracemill-ftp/pure-ftpd/usr/sbin/pure-ftpd",
                                "/usr/sbin/pure-ftpd"});
    } else {
        // Debian's proftpd and vsftpd packages conflict; scripts/install-deps.sh unpacks proftpd beside
        // the installed vsftpd and names it in TRACEMILL_PROFTPD.
        const char* unpacked = std::getenv("TRACEMILL_PROFTPD");
        binary = FirstExisting(
            {unpacked ? unpacked : "", "/opt/tracemill-ftp/proftpd/usr/sbin/proftpd", "/usr/sbin/proftpd"});
    }
    if (binary.empty()) {
        skip_ =
            std::string(name) + " is not installed on this machine (scripts/install-deps.sh installs it).";
        return;
    }
    if (geteuid() != 0) {
        skip_ = std::string(name) +
                " serves anonymous logins (chroot, change of user) only when started as root.";
        return;
    }
    if (getpwnam(kFtpUser) == nullptr) {
        skip_ = std::string("The user \"") + kFtpUser + "\" that Debian's vsftpd package makes is missing.";
        return;
    }
    port_ = options.port;
    if (port_ == 0) {
        heldPort_ = HoldPort(&port_);
        if (heldPort_ < 0) {
            failure_ = "No port is free outside the range for outgoing connections.";
            return;
        }
    }
    const std::string address = kRealFtpAddress;
    OpenTreeToServer(root);
    if (kind == RealFtpKind::Vsftpd) {
        if (!WriteVsftpdConfig(root, pem, options)) return;
        Launch(binary, {QString::fromStdString(work_ + "/vsftpd.conf")});
    } else if (kind == RealFtpKind::PureFtpd) {
        if (!WritePureFtpdUsers(binary, root)) return;
        const QString work = QString::fromStdString(work_);
        // -Y 3: TLS required on the control and the data connections; -A: every user shut into home.
        QStringList args{"-S",
                         QString::fromStdString(address) + "," + QString::number(port_),
                         "-l",
                         "puredb:" + work + "/users.pdb",
                         "-E",
                         "-A",
                         "-H",
                         "-Y",
                         "3",
                         "-2",
                         QString::fromStdString(pem),
                         "-O",
                         "clf:" + work + "/xferlog",
                         "-g",
                         work + "/pure-ftpd.pid"};
        if (options.deletionForbidden) args << "-K";  // uploads are kept: no one may delete them
        if (options.passiveFirst != 0)
            args << "-p"
                 << QString::number(options.passiveFirst) + ":" + QString::number(options.passiveFirst + 9);
        Launch(binary, args);
    } else {
        if (!WriteProftpdConfig(binary, root, pem, options)) return;
        Launch(binary, {"-n", "-c", QString::fromStdString(work_ + "/proftpd.conf")});
    }
}

RealFtpServer::~RealFtpServer() {
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    if (heldPort_ >= 0) ::close(heldPort_);
}

bool RealFtpServer::WriteVsftpdConfig(const std::string& root, const std::string& pem,
                                      const RealFtpOptions& options) {
    // The folder vsftpd's unprivileged helper is shut into: empty, owned by root, not writable.
    const std::string empty = work_ + "/empty";
    fs::create_directories(empty);
    fs::permissions(empty, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    std::ofstream conf(work_ + "/vsftpd.conf");
    conf << "listen=YES\nlisten_ipv6=NO\nlisten_address=" << kRealFtpAddress << "\nlisten_port=" << port_
         << "\n"
         << "background=NO\nanonymous_enable=YES\nlocal_enable=NO\nwrite_enable=YES\nanon_upload_enable=YES\n"
         // Anonymous users may also delete what they wrote (INCOMING is the only folder they can write), so
         // that a client can take back an upload it gave up, unless the test forbids it.
         << "anon_other_write_enable=" << (options.deletionForbidden ? "NO" : "YES") << "\n"
         << "anon_root=" << root << "\nftp_username=" << kFtpUser << "\nsecure_chroot_dir=" << empty
         << "\n"
         // The system-call filter of vsftpd's helper does not know every kernel's calls.
         << "seccomp_sandbox=NO\n"
         << "xferlog_enable=YES\nvsftpd_log_file=" << work_ << "/vsftpd.log\n"
         << "ssl_enable=YES\nallow_anon_ssl=YES\nforce_anon_logins_ssl=YES\nforce_anon_data_ssl=YES\n"
         << "rsa_cert_file=" << pem << "\n"
         << "require_ssl_reuse=" << (options.reuseRequired ? "YES" : "NO")
         << "\n"
         // Logs how each TLS connection ended, so that a test sees a reset or a cut-short close.
         << "debug_ssl=YES\n"
         // ... and every command with its reply, so that a test sees what SIZE said.
         << "log_ftp_protocol=YES\n";
    if (options.deleteAndSizeDenied) conf << "cmds_denied=DELE,SIZE\n";
    if (options.passiveFirst != 0)
        conf << "pasv_min_port=" << options.passiveFirst << "\npasv_max_port=" << options.passiveFirst + 9
             << "\n";
    if (!conf) failure_ = "Cannot write the vsftpd configuration in " + work_;
    return static_cast<bool>(conf);
}

bool RealFtpServer::WriteProftpdConfig(const std::string& binary, const std::string& root,
                                       const std::string& pem, const RealFtpOptions& options) {
    // The modules lie beside the program: <prefix>/usr/sbin/proftpd and <prefix>/usr/lib/proftpd.
    const fs::path modules = fs::path(binary).parent_path().parent_path() / "lib" / "proftpd";
    if (!fs::exists(modules / "mod_tls.so")) {
        skip_ = "proftpd's TLS module (Debian's proftpd-mod-crypto) is not at " + modules.string() + ".";
        return false;
    }
    const group* g = getgrgid(getpwnam(kFtpUser)->pw_gid);
    const std::string group = g != nullptr ? g->gr_name : "nogroup";
    std::ofstream conf(work_ + "/proftpd.conf");
    conf << "ServerName \"board maker\"\nServerType standalone\nDefaultServer on\nPort " << port_ << "\n"
         << "DefaultAddress " << kRealFtpAddress << "\nSocketBindTight on\nUseIPv6 off\n"
         << "User " << kFtpUser << "\nGroup " << group << "\n"
         << "ScoreboardFile " << work_ << "/proftpd.scoreboard\nPidFile " << work_ << "/proftpd.pid\n"
         << "DelayTable " << work_ << "/proftpd.delay\nWtmpLog off\nUseReverseDNS off\nAuthPAM off\n"
         << "SystemLog " << work_ << "/proftpd.log\nTransferLog " << work_ << "/xferlog\n"
         << "ModulePath " << modules.string() << "\nLoadModule mod_tls.c\n"
         << "TLSEngine on\nTLSRequired on\nTLSRSACertificateFile " << pem << "\nTLSRSACertificateKeyFile "
         << pem << "\nTLSLog " << work_ << "/tls.log\n"
         << (options.tls12Only ? "TLSProtocol TLSv1.2\n" : "")
         // Every command with its reply, so that a test sees what SIZE said.
         << "LogFormat protocol \"%r|%s %S\"\nExtendedLog " << work_ << "/commands.log ALL protocol\n"
         << "<Anonymous " << root << ">\n  User " << kFtpUser << "\n  Group " << group << "\n"
         << "  UserAlias anonymous " << kFtpUser << "\n  RequireValidShell off\n"
         << "  <Directory INCOMING>\n    <Limit STOR>\n      AllowAll\n    </Limit>\n"
         << (options.deletionForbidden ? "    <Limit DELE>\n      DenyAll\n    </Limit>\n" : "") << "  </Directory>\n"
         << "</Anonymous>\n";
    if (options.passiveFirst != 0)
        conf << "PassivePorts " << options.passiveFirst << " " << options.passiveFirst + 9 << "\n";
    if (!conf) failure_ = "Cannot write the proftpd configuration in " + work_;
    return static_cast<bool>(conf);
}

bool RealFtpServer::WritePureFtpdUsers(const std::string& binary, const std::string& root) {
    const fs::path tool = fs::path(binary).parent_path().parent_path() / "bin" / "pure-pw";
    if (!fs::exists(tool)) {
        skip_ = "pure-ftpd's user tool is not at " + tool.string() + ".";
        return false;
    }
    // The user lives in the server's home (shut in there: "/./") as the ftp user; made anew when a test
    // starts the server again in the same folder.
    fs::remove(work_ + "/users.txt");
    fs::remove(work_ + "/users.pdb");
    QProcess pw;
    pw.start(QString::fromStdString(tool.string()),
             {"useradd", kPureFtpdUser, "-u", kFtpUser, "-d", QString::fromStdString(root), "-f",
              QString::fromStdString(work_ + "/users.txt"), "-m", "-F",
              QString::fromStdString(work_ + "/users.pdb")});
    pw.write((std::string(kPureFtpdPassword) + "\n" + kPureFtpdPassword + "\n").c_str());
    pw.closeWriteChannel();
    if (!pw.waitForFinished(30000) || pw.exitCode() != 0 || !fs::exists(work_ + "/users.pdb")) {
        failure_ = "pure-pw could not make the test user: " + pw.readAll().toStdString();
        return false;
    }
    // pure-pw hashes with a deliberately slow method that costs the server seconds at every login on a
    // busy machine; the test user's hash is made again as SHA-512 crypt, which the server checks at once.
    QProcess hash;
    hash.start("openssl", {"passwd", "-6", "-salt", "tracemilltest", kPureFtpdPassword});
    std::string users;
    {
        std::ifstream in(work_ + "/users.txt");
        std::getline(in, users);
    }
    const size_t first = users.find(':');
    const size_t second = first == std::string::npos ? first : users.find(':', first + 1);
    if (!hash.waitForFinished(30000) || hash.exitCode() != 0 || second == std::string::npos) {
        failure_ = "Cannot make the pure-ftpd test user's password hash.";
        return false;
    }
    const std::string crypted = hash.readAllStandardOutput().trimmed().toStdString();
    users = users.substr(0, first + 1) + crypted + users.substr(second) + "\n";
    {
        std::ofstream out(work_ + "/users.txt", std::ios::trunc);
        out << users;
    }
    QProcess mkdb;
    mkdb.start(QString::fromStdString(tool.string()),
               {"mkdb", QString::fromStdString(work_ + "/users.pdb"), "-f",
                QString::fromStdString(work_ + "/users.txt")});
    if (!mkdb.waitForFinished(30000) || mkdb.exitCode() != 0) {
        failure_ = "pure-pw could not rebuild the test user's database: " + mkdb.readAll().toStdString();
        return false;
    }
    return true;
}

void RealFtpServer::Launch(const std::string& binary, const QStringList& args) {
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(QString::fromStdString(binary), args);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 15000) {
        if (process_.state() == QProcess::NotRunning) break;
        QTcpSocket probe;
        probe.connectToHost(QHostAddress(kRealFtpAddress), static_cast<quint16>(port_));
        if (probe.waitForConnected(500)) {
            probe.abort();
            return;
        }
        QThread::msleep(50);
    }
    process_.waitForFinished(100);
    failure_ = binary + " did not start: " + process_.readAll().toStdString() + Logs();
}

int RealFtpServer::CountedUploads() const {
    int n = 0;
    std::istringstream lines(ReadText(work_ + (kind_ == RealFtpKind::Vsftpd ? "/vsftpd.log" : "/xferlog")));
    for (std::string line; std::getline(lines, line);) {
        if (kind_ == RealFtpKind::Vsftpd) {
            if (line.find("OK UPLOAD:") != std::string::npos) ++n;
        } else if (kind_ == RealFtpKind::PureFtpd) {
            if (line.find("\"PUT ") != std::string::npos && line.find("\" 200 ") != std::string::npos) ++n;
        } else if (line.find(" b _ i ") != std::string::npos && line.size() > 2 &&
                   line.compare(line.size() - 2, 2, " c") == 0) {
            ++n;  // xferlog: binary, incoming, complete
        }
    }
    return n;
}

std::string RealFtpServer::SizeReply(const std::string& name) const {
    const std::string command = "SIZE " + name;
    std::istringstream lines(
        ReadText(work_ + (kind_ == RealFtpKind::Vsftpd ? "/vsftpd.log" : "/commands.log")));
    bool asked = false;
    std::string reply;  // the last one: a server started again in the same folder logs on after its last run
    for (std::string line; std::getline(lines, line);) {
        if (kind_ == RealFtpKind::Proftpd) {
            if (line.rfind(command + "|", 0) == 0) reply = line.substr(command.size() + 1);
            continue;
        }
        // vsftpd: FTP command: Client "127.0.0.1", "SIZE name", then FTP response: Client ..., "213 n".
        if (line.find("FTP command:") != std::string::npos)
            asked = line.find("\"" + command + "\"") != std::string::npos;
        const size_t response = line.find("FTP response:");
        if (asked && response != std::string::npos) {
            const size_t open = line.find(", \"", response);
            reply = open == std::string::npos ? "" : line.substr(open + 3, line.size() - open - 4);
            asked = false;
        }
    }
    return reply;
}

std::string RealFtpServer::Logs() const {
    if (kind_ == RealFtpKind::Vsftpd) return ReadText(work_ + "/vsftpd.log");
    if (kind_ == RealFtpKind::PureFtpd) return ReadText(work_ + "/xferlog");
    return ReadText(work_ + "/proftpd.log") + ReadText(work_ + "/tls.log");
}

Relay::Relay(const char* mode) {
    process_.start("/usr/bin/python3",
                   {QString(TEST_SOURCE_DIR) + "/tests/ordering/ftp_cutting_relay.py", kRealFtpAddress, mode});
    // A relay that cannot have its ports says so at once (or ends).
    const QStringList first = NextLine().split(' ');
    if (first.size() == 2 && first[0].toInt() > 0 && first[1].toInt() > 0) {
        port_ = first[0].toInt();
        options_.passiveFirst = first[1].toInt();
        options_.port = options_.passiveFirst + 10;
    } else {
        failure_ = "The relay did not start: " + first.join(' ').toStdString() + " " +
                   process_.readAllStandardError().toStdString();
    }
}

Relay::~Relay() {
    process_.kill();
    process_.waitForFinished(5000);
}

bool Relay::SwitchTo(const char* mode) {
    process_.write((std::string(mode) + "\n").c_str());
    const QByteArray marker = QByteArray("MODE ") + mode + "\n";
    if (NextLine() != marker.trimmed() || !Logged(marker.constData())) return false;
    log_ = log_.mid(log_.lastIndexOf(marker) + marker.size());
    return true;
}

bool Relay::SetRate(int bytesPerSecond) {
    process_.write(("rate " + std::to_string(bytesPerSecond) + "\n").c_str());
    return NextLine() == QString("RATE %1").arg(bytesPerSecond);
}

bool Relay::SetAnswerDelay(int milliseconds) {
    process_.write(("answer-delay " + std::to_string(milliseconds) + "\n").c_str());
    return NextLine() == QString("ANSWER-DELAY %1").arg(milliseconds);
}

bool Relay::HasLogged(const char* text) {
    log_ += process_.readAllStandardError();
    return log_.contains(text);
}

bool Relay::Logged(const char* text) {
    QElapsedTimer clock;
    clock.start();
    while (!HasLogged(text) && clock.elapsed() < 2000) process_.waitForReadyRead(100);
    return HasLogged(text);
}

QString Relay::NextLine() {
    QElapsedTimer clock;
    clock.start();
    while (!process_.canReadLine() && clock.elapsed() < 20000 && process_.state() != QProcess::NotRunning)
        process_.waitForReadyRead(200);
    return QString::fromUtf8(process_.readLine()).trimmed();
}
