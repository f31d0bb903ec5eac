// The viewers' process against hostile local clients and odd files: it talks only to its own user,
// never blocks on or runs out of memory for what a request names, drops peers that send nothing or
// too much, and keeps answering proper requests. The real glossreader program is started on a runtime
// folder of the test's own; the attacks come through plain local sockets, and those "of another user"
// from child processes that change to the unprivileged user (root only).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QMainWindow>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStatusBar>
#include <QTextBrowser>
#include <QThread>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "help_viewer/gloss_window.h"
#include "help_viewer/help_file_reader.h"
#include "help_viewer/viewer_host.h"
#include "help_viewer/viewer_message.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
// A viewer that answers at all answers in a few milliseconds; one that is blocked or gone never does.
// The bound is wide for a loaded machine.
constexpr int kAnswerWithinMs = 5000;

// A connected local socket, closed with the object.
struct Client {
    int fd = -1;
    Client() = default;
    Client(Client&& other) noexcept : fd(other.fd) { other.fd = -1; }
    Client& operator=(Client&&) = delete;
    ~Client() {
        if (fd >= 0) ::close(fd);
    }
};

sockaddr_un Address(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

// Connects, waiting a second at most for room in the listener's queue; an unconnected client where
// it cannot. The client does not block afterwards.
Client Connect(const std::string& path) {
    Client c;
    c.fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const timeval second{1, 0};
    ::setsockopt(c.fd, SOL_SOCKET, SO_SNDTIMEO, &second, sizeof second);
    const sockaddr_un address = Address(path);
    if (::connect(c.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(c.fd);
        c.fd = -1;
        return c;
    }
    ::fcntl(c.fd, F_SETFL, O_NONBLOCK);
    return c;
}

// Sends every byte; true when they went, or (`dropAllowed`) when the viewer closed the connection on a
// request it had already refused while the rest was still going out.
bool Send(const Client& c, const std::string& bytes, bool dropAllowed = false) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(c.fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n < 0 && dropAllowed && (errno == EPIPE || errno == ECONNRESET)) {
            return true;
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p{c.fd, POLLOUT, 0};
            if (::poll(&p, 1, 1000) != 1) return false;
        } else {
            return false;
        }
    }
    return true;
}

// The first byte of the answer, or -1 when the connection closes or nothing comes in time.
int Answer(const Client& c, int withinMs) {
    pollfd p{c.fd, POLLIN, 0};
    if (::poll(&p, 1, withinMs) != 1) return -1;
    char byte = 0;
    return ::recv(c.fd, &byte, 1, 0) == 1 ? byte : -1;
}

// Whether the connection was closed by the other end within the time.
bool ClosedByPeer(const Client& c, int withinMs) {
    pollfd p{c.fd, POLLIN, 0};
    if (::poll(&p, 1, withinMs) != 1) return false;
    char byte = 0;
    return ::recv(c.fd, &byte, 1, MSG_DONTWAIT) <= 0;
}

// A child process of the unprivileged user that listens on the path and counts the connections and
// bytes it is sent, as one line on its pipe when it is ended. When `bindFirst`, it binds the socket
// while still root (so that it may in a folder of root's) and becomes the other user before it
// listens: a peer's credentials are those it listened with.
struct OtherUsersListener {
    pid_t pid = -1;
    int report = -1;

    void Start(const std::string& path, bool bindFirst) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const sockaddr_un address = Address(path);
        pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(pipeFds[0]);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (bindFirst && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
                _exit(3);
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) _exit(4);
            if (!bindFirst && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
                _exit(5);
            if (::listen(fd, 16) != 0) _exit(6);
            // Ready; then every connection is kept and read, and never answered.
            if (::write(pipeFds[1], "R", 1) != 1) _exit(7);
            long connections = 0, bytes = 0;
            int peers[64];
            int count = 0;
            for (;;) {
                pollfd polls[65];
                polls[0] = {fd, POLLIN, 0};
                for (int i = 0; i < count; ++i) polls[i + 1] = {peers[i], POLLIN, 0};
                if (::poll(polls, static_cast<nfds_t>(count + 1), 100) < 0) continue;
                if ((polls[0].revents & POLLIN) != 0 && count < 64) {
                    peers[count++] = ::accept(fd, nullptr, nullptr);
                    ++connections;
                }
                char buffer[256];
                for (int i = 0; i < count; ++i) {
                    if ((polls[i + 1].revents & POLLIN) == 0) continue;
                    const ssize_t n = ::read(peers[i], buffer, sizeof buffer);
                    if (n > 0) bytes += n;
                }
                char line[64];
                const int length = std::snprintf(line, sizeof line, "%ld %ld\n", connections, bytes);
                if (::write(pipeFds[1], line, static_cast<size_t>(length)) < 0) _exit(0);
            }
        }
        ::close(pipeFds[1]);
        report = pipeFds[0];
        char ready = 0;
        ASSERT_EQ(::read(report, &ready, 1), 1) << "the other user's listener did not start";
    }

    // The last counts the listener reported: connections and bytes.
    std::pair<long, long> Counts() {
        long connections = 0, bytes = 0;
        ::fcntl(report, F_SETFL, O_NONBLOCK);
        std::string text;
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(report, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
        const size_t last = text.rfind('\n', text.size() >= 2 ? text.size() - 2 : 0);
        std::sscanf(text.c_str() + (last == std::string::npos ? 0 : last + 1), "%ld %ld", &connections,
                    &bytes);
        return {connections, bytes};
    }

    ~OtherUsersListener() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (report >= 0) ::close(report);
    }
};

class ViewerHostileClientsTest : public ::testing::Test {
   protected:
    void SetUp() override {
        // Traversable by the unprivileged user, for the attacks that need it.
        fs::permissions(folder_.Path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec,
                        fs::perm_options::replace);
        fs::create_directories(Runtime());
        fs::permissions(Runtime(), fs::perms::owner_all, fs::perm_options::replace);
        fs::create_directories(Tmp());
        fs::permissions(Tmp(), fs::perms::all | fs::perms::sticky_bit, fs::perm_options::replace);
        fs::create_directories(folder_.File("home"));
        manual_ = folder_.File("Tracemill.hlp");
        fs::copy_file(std::string(TEST_SOURCE_DIR) + "/help/Tracemill.hlp", manual_);
    }
    void TearDown() override {
        if (viewer_.state() != QProcess::NotRunning) {
            viewer_.kill();
            viewer_.waitForFinished();
        }
    }

    std::string Runtime() const { return folder_.File("runtime"); }
    std::string Tmp() const { return folder_.File("tmp"); }
    std::string Socket() const { return Runtime() + "/glossreader-viewers"; }

    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", QString::fromStdString(folder_.File("home")));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(Runtime()));
        env.insert("TMPDIR", QString::fromStdString(Tmp()));
        return env;
    }

    void StartViewer(const QProcessEnvironment& env) {
        viewer_.setProcessEnvironment(env);
        // A desktop session's usual bound on open files, which idle connections would otherwise use up.
        viewer_.setChildProcessModifier([] {
            rlimit files{};
            if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur > 1024) {
                files.rlim_cur = 1024;
                ::setrlimit(RLIMIT_NOFILE, &files);
            }
        });
        viewer_.start(GLOSSREADER_PATH, {QString::fromStdString(manual_)});
        ASSERT_TRUE(viewer_.waitForStarted());
    }

    // Starts the viewer and waits until it listens: the socket's name appears when it is bound, a
    // moment before it takes connections.
    void StartListeningViewer() {
        StartViewer(Environment());
        bool listening = false;
        for (int wait = 0; wait < 100 && !listening; ++wait) {
            listening = fs::exists(Socket()) && Connect(Socket()).fd >= 0;
            if (!listening) QThread::msleep(100);
        }
        ASSERT_TRUE(listening);
    }

    // Whether a proper request is answered as shown.
    bool AskProperly() {
        Client c = Connect(Socket());
        return c.fd >= 0 && Send(c, EncodeViewerMessage({"-I", "FilledPlanes", manual_})) &&
               Answer(c, kAnswerWithinMs) == '1';
    }

    void ExpectAliveAndAnswering(const char* after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(viewer_.state(), QProcess::Running) << viewer_.readAllStandardError().toStdString();
        EXPECT_TRUE(AskProperly()) << "no answer";
    }

    TempFolder folder_;
    std::string manual_;
    QProcess viewer_;
};

void SkipUnlessRoot() {
    if (::geteuid() != 0) GTEST_SKIP() << "another user's process needs root to start";
}

// A request naming something that is no help file, or a page whose picture is one, neither blocks the
// viewers' process nor ends it; the odd request's connection is kept open meanwhile.
TEST_F(ViewerHostileClientsTest, OddFilesNeitherHangNorEndTheViewersProcess) {
    const std::string fifo = folder_.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = folder_.File("huge.hlp");
    WriteFileBytes(huge, "");
    fs::resize_file(huge, 512ull << 20);
    const auto page = [this](const char* name, const std::string& picture) {
        const std::string path = folder_.File(name);
        WriteFileBytes(path, "<html><head><title>Odd</title></head><body><p>Text</p><img src=\"" + picture +
                                 "\"></body></html>");
        return path;
    };
    StartListeningViewer();
    ExpectAliveAndAnswering("start");
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"a FIFO", fifo},
        {"a picture on a FIFO", page("fifo-picture.hlp", fifo)},
        {"/dev/zero", "/dev/zero"},
        {"a picture on /dev/zero", page("zero-picture.hlp", "/dev/zero")},
        {"a 512 MiB file", huge},
        {"a picture of 512 MiB", page("huge-picture.hlp", huge)},
        {"a folder", folder_.Path()},
    };
    std::vector<Client> open;
    for (const auto& c : cases) {
        open.push_back(Connect(Socket()));
        ASSERT_TRUE(Send(open.back(), EncodeViewerMessage({c.path})));
        ExpectAliveAndAnswering(c.name);
    }
    EXPECT_EQ(viewer_.state(), QProcess::Running);
}

// Requests that are not a viewer's: a huge count, a huge length, a half request left open, bytes past
// the bound, and thousands of idle connections. The process reserves nothing for them, drops them,
// and keeps its socket.
TEST_F(ViewerHostileClientsTest, BadAndIdleRequestsAreDroppedAndTheViewerKeepsAnswering) {
    StartListeningViewer();
    const auto number = [](uint32_t n) {
        return std::string{static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
                           static_cast<char>(n)};
    };
    const struct {
        const char* name;
        std::string bytes;
        int closedWithinMs;
    } cases[] = {
        {"a huge count", number(0xFFFFFFFE), kAnswerWithinMs},
        {"a huge length", number(1) + number(0xFFFFFFF0), kAnswerWithinMs},
        {"no arguments", number(0), kAnswerWithinMs},
        {"a path with a zero byte", EncodeViewerMessage({std::string("/etc\0/x.hlp", 11)}), kAnswerWithinMs},
        {"not a viewer's message", std::string(kLongestMessageBytes + 64, 'x'), kAnswerWithinMs},
        {"half a request, left open", EncodeViewerMessage({manual_}).substr(0, 9),
         kWholeRequestMs + kAnswerWithinMs},
        {"nothing at all", "", kWholeRequestMs + kAnswerWithinMs},
    };
    std::vector<Client> open;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open.push_back(Connect(Socket()));
        ASSERT_GE(open.back().fd, 0);
        ASSERT_TRUE(Send(open.back(), c.bytes, true));
        ExpectAliveAndAnswering(c.name);
        EXPECT_TRUE(ClosedByPeer(open.back(), c.closedWithinMs));
    }

    // 3,000 idle connections, more than the process may hold open: the oldest are dropped.
    rlimit files{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &files), 0);
    if (files.rlim_cur < 3200 && files.rlim_max >= 3200) {
        files.rlim_cur = 3200;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    ASSERT_GE(files.rlim_cur, 3200u) << "this test opens 3,000 connections";
    std::vector<Client> idle;
    for (int i = 0; i < 3000; ++i) {
        idle.push_back(Connect(Socket()));
        ASSERT_GE(idle.back().fd, 0) << "connection " << i;
    }
    ExpectAliveAndAnswering("3,000 idle connections");
    EXPECT_TRUE(fs::exists(Socket()));
    EXPECT_TRUE(ClosedByPeer(idle.front(), kAnswerWithinMs));
    EXPECT_TRUE(ClosedByPeer(idle.back(), kWholeRequestMs + kAnswerWithinMs));
    idle.clear();
    ExpectAliveAndAnswering("after the idle connections");
}

// Without a runtime folder of the user's own the viewer shares nothing: a socket another user made at
// the name the temporary folder once held is never contacted, and the viewer shows its own window.
TEST_F(ViewerHostileClientsTest, AnotherUsersSocketInTheSharedFolderIsNeverHandedARequest) {
    SkipUnlessRoot();
    OtherUsersListener listener;
    listener.Start(Tmp() + "/glossreader-viewers", false);
    // The runtime folder is not the user's: named but another user's, or the one made in the temporary
    // folder when none is named, made first by the other user.
    const std::string othersRuntime = folder_.File("others-runtime");
    fs::create_directories(othersRuntime);
    ASSERT_EQ(::chown(othersRuntime.c_str(), kNobody, kNobody), 0);
    fs::permissions(othersRuntime, fs::perms::owner_all, fs::perm_options::replace);
    const std::string madeFirst = Tmp() + "/runtime-root";
    fs::create_directories(madeFirst);
    ASSERT_EQ(::chown(madeFirst.c_str(), kNobody, kNobody), 0);
    QProcessEnvironment named = Environment();
    named.insert("XDG_RUNTIME_DIR", QString::fromStdString(othersRuntime));
    QProcessEnvironment unnamed = Environment();
    unnamed.remove("XDG_RUNTIME_DIR");
    unnamed.insert("USER", "root");
    const struct {
        const char* name;
        QProcessEnvironment env;
    } cases[] = {{"another user's runtime folder", named}, {"no runtime folder named", unnamed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartViewer(c.env);
        // A viewer that handed its request on would end; this one stays with its own window.
        EXPECT_FALSE(viewer_.waitForFinished(1500)) << viewer_.readAllStandardError().toStdString();
        viewer_.kill();
        viewer_.waitForFinished();
    }
    EXPECT_EQ(listener.Counts(), (std::pair<long, long>{0, 0}));
}

// In the user's own runtime folder both ends check who the other is: a listener of another user (one
// that could bind there as root) is sent nothing and its socket is taken over, and a client of another
// user is dropped without being shown anything.
TEST_F(ViewerHostileClientsTest, APeerOfAnotherUserIsDroppedAtEitherEnd) {
    SkipUnlessRoot();
    {
        OtherUsersListener listener;
        listener.Start(Socket(), true);
        StartViewer(Environment());
        EXPECT_FALSE(viewer_.waitForFinished(1500)) << "the viewer handed its request to another user";
        const std::pair<long, long> counts = listener.Counts();
        EXPECT_EQ(counts.second, 0) << "bytes sent to another user";
        EXPECT_GE(counts.first, 1) << "the viewer did not try the socket";
    }
    // The viewer listens on the socket now; it is opened to every user for the attack.
    ExpectAliveAndAnswering("socket taken over");
    fs::permissions(Runtime(), fs::perms::owner_all | fs::perms::others_exec, fs::perm_options::replace);
    fs::permissions(Socket(), fs::perms::all, fs::perm_options::replace);
    int result[2];
    ASSERT_EQ(::pipe(result), 0);
    const sockaddr_un address = Address(Socket());
    const std::string request = EncodeViewerMessage({"-I", "FilledPlanes", manual_});
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // 'C' connected, then the answer's byte or 'X' for a closed connection.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) _exit(4);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) _exit(5);
        if (::write(result[1], "C", 1) != 1) _exit(6);
        // Dropped at once, the request may not even be sent.
        char answer = 'X';
        if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) < 0 || ::recv(fd, &answer, 1, 0) != 1)
            answer = 'X';
        if (::write(result[1], &answer, 1) != 1) _exit(8);
        _exit(0);
    }
    ::close(result[1]);
    char seen[2] = {};
    pollfd p{result[0], POLLIN, 0};
    size_t have = 0;
    while (have < 2 && ::poll(&p, 1, 3000) == 1 && ::read(result[0], seen + have, 1) == 1) ++have;
    ::close(result[0]);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    EXPECT_EQ(std::string(seen, have), "CX");
    ExpectAliveAndAnswering("after another user's client");
}

// What the window says about a file it cannot show.
TEST(HelpViewerOddFiles, TheWindowSaysWhyAFileOrPictureIsNotShown) {
    TempFolder folder;
    const std::string fifo = folder.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = folder.File("huge.hlp");
    WriteFileBytes(huge, "");
    fs::resize_file(huge, static_cast<uintmax_t>(kLargestHelpFileBytes) + 1);
    const std::string large = folder.File("large.hlp");
    WriteFileBytes(large, "<html><head><title>Large</title></head><body>" +
                              std::string(static_cast<size_t>(kLargestHelpFileBytes) - 100, ' ') +
                              "</body></html>");
    const auto page = [&folder](const char* name, const std::string& picture) {
        const std::string path = folder.File(name);
        WriteFileBytes(path, "<html><head><title>Odd</title></head><body><p>Text</p><img src=\"" + picture +
                                 "\"></body></html>");
        return path;
    };
    const std::string tooLarge = "too large to be a help file";
    const std::string device = "is not a help file: it is a folder, a device or a pipe";
    const struct {
        const char* name;
        std::string path;
        std::string page, statusBar;
    } cases[] = {
        {"a FIFO", fifo, device, ""},
        {"/dev/zero", "/dev/zero", device, ""},
        {"a folder", folder.Path(), device, ""},
        {"a file over the bound", huge, tooLarge, ""},
        {"a file at the bound", large, "", ""},
        {"a missing file", folder.File("none.hlp"), "could not be opened", ""},
        {"a picture on a FIFO", page("a.hlp", fifo), "Text", device},
        {"a picture on /dev/zero", page("b.hlp", "/dev/zero"), "Text", device},
        {"a picture over the bound", page("c.hlp", "huge.hlp"), "Text", tooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto window = MakeGlossWindow(ParseGlossArguments({c.path}));
        window->show();
        QApplication::processEvents();
        EXPECT_NE(GlossBrowser(window.get())->toPlainText().toStdString().find(c.page), std::string::npos)
            << GlossBrowser(window.get())->toPlainText().toStdString().substr(0, 200);
        const std::string status = window->statusBar()->currentMessage().toStdString();
        if (c.statusBar.empty()) {
            EXPECT_EQ(status, "");
        } else {
            EXPECT_NE(status.find(c.statusBar), std::string::npos) << status;
        }
    }
}

}  // namespace
