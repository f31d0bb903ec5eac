// The asynchronous socket's TLS against a strict peer (tls_test_peer.py): a second connection resumes
// the first one's session (TLS 1.2 and 1.3), the peer's close_notify ends a download on our side and
// is answered, and our own close of an upload sends close_notify and ends without a reset. Against a
// plain peer that reads only when told: the count of bytes it has not acknowledged, and the drop.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <functional>
#include <string>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/async_socket.h"
#include "tests/support/temp_folder.h"

namespace {

class TlsPeer {
   public:
    TlsPeer(const std::string& folder, const char* version) {
        process_.start("/usr/bin/python3",
                       {QString(TEST_SOURCE_DIR) + "/tests/platform/tls_test_peer.py", QString::fromStdString(folder),
                        version});
        port_ = std::atoi(NextLine().c_str());
        ca_ = NextLine();
    }
    ~TlsPeer() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    int port() const { return port_; }
    const std::string& ca() const { return ca_; }
    std::string NextLine() {
        QElapsedTimer clock;
        clock.start();
        while (!process_.canReadLine() && process_.state() != QProcess::NotRunning && clock.elapsed() < 20000) {
            platform::WaitForEvents(20);
            process_.waitForReadyRead(20);
        }
        return QString::fromUtf8(process_.readLine()).trimmed().toStdString();
    }

   private:
    QProcess process_;
    int port_ = 0;
    std::string ca_;
};

// Lets events run until `done` or 10 seconds.
bool RunUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000) platform::WaitForEvents(20);
    return done();
}

// Lets events run for the time.
void RunFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) platform::WaitForEvents(5);
}

// A plain peer on a bare socket with a small receive buffer, which takes what came only when asked.
class SilentPeer {
   public:
    SilentPeer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int small = 4096;  // inherited by the accepted connection
        ::setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) == 0 && ::listen(listener_, 1) == 0 &&
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~SilentPeer() {
        if (connection_ >= 0) ::close(connection_);
        ::close(listener_);
    }
    int port() const { return port_; }
    bool Accept() {
        connection_ = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        return connection_ >= 0;
    }
    // Takes what has come, without waiting, counting it in `taken`; once the stream has ended, `ending`
    // is -1 for its end and the error number for an error.
    void Take() {
        char buffer[65536];
        while (ending == 0) {
            const ssize_t n = ::recv(connection_, buffer, sizeof buffer, 0);
            if (n > 0) {
                taken += static_cast<size_t>(n);
            } else if (n == 0) {
                ending = -1;
            } else {
                if (errno != EAGAIN && errno != EWOULDBLOCK) ending = errno;
                return;
            }
        }
    }
    size_t taken = 0;
    int ending = 0;

   private:
    int listener_ = -1;
    int connection_ = -1;
    int port_ = 0;
};

struct Client {
    int32_t id = 0;
    bool connected = false;
    bool closed = false;
    int sendsComplete = 0;
    std::string received;
    std::string error;

    Client() {
        platform::AsyncSocketEvents events;
        events.Connect = [this] { connected = true; };
        events.Close = [this] { closed = true; };
        events.DataArrival = [this](int32_t) { received += platform::GetAsyncSocketData(id); };
        events.SendComplete = [this] { ++sendsComplete; };
        events.Error = [this](int32_t number, const std::string& text) { error = std::to_string(number) + " " + text; };
        id = platform::CreateAsyncSocket(events);
    }
    ~Client() { platform::DestroyAsyncSocket(id); }
    bool Connect(const TlsPeer& peer, int32_t resumeFrom = 0) {
        platform::SocketTls tls;
        tls.enabled = true;
        tls.extraCaFile = peer.ca();
        tls.resumeSessionOf = resumeFrom;
        return platform::ConnectAsyncSocket(id, "127.0.0.1", peer.port(), tls) && RunUntil([this] { return connected; });
    }
};

TEST(AsyncSocketTlsTest, ResumesSessionsAndClosesAsStrictPeersExpect) {
    for (const char* version : {"1.2", "1.3"}) {
        SCOPED_TRACE(version);
        TempFolder folder;
        TlsPeer peer(folder.Path(), version);
        ASSERT_NE(peer.port(), 0);

        // A download: the peer's close_notify is the end of it, and is answered.
        Client first;
        ASSERT_TRUE(first.Connect(peer)) << first.error;
        ASSERT_TRUE(platform::SendAsyncSocketData(first.id, "SEND 300000\n"));
        EXPECT_TRUE(RunUntil([&] { return first.closed; })) << first.error;
        EXPECT_EQ(first.received.size(), 300000u);
        EXPECT_EQ(platform::AsyncSocketState(first.id), platform::kSocketClosed);
        EXPECT_EQ(peer.NextLine(), "send reused=0 answered=1");

        // Uploads on connections that resume the first one's session, each closed by us.
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            Client upload;
            ASSERT_TRUE(upload.Connect(peer, first.id)) << upload.error;
            ASSERT_TRUE(platform::SendAsyncSocketData(upload.id, "RECV\n"));
            ASSERT_TRUE(platform::SendAsyncSocketData(upload.id, std::string(100000, 'u')));
            ASSERT_TRUE(RunUntil([&] { return upload.sendsComplete > 0; }));
            platform::CloseAsyncSocket(upload.id);
            EXPECT_EQ(platform::AsyncSocketState(upload.id), platform::kSocketClosed);
            EXPECT_EQ(peer.NextLine(), "recv bytes=100000 reused=1 clean=1");
            EXPECT_FALSE(upload.closed);  // our own close raises no event
        }
    }
}

TEST(AsyncSocketTlsTest, UnverifiedPeerIsRefused) {
    TempFolder folder;
    TlsPeer peer(folder.Path(), "1.3");
    ASSERT_NE(peer.port(), 0);
    Client client;
    platform::SocketTls tls;
    tls.enabled = true;  // the peer's own certificate is not trusted
    ASSERT_TRUE(platform::ConnectAsyncSocket(client.id, "127.0.0.1", peer.port(), tls));
    EXPECT_TRUE(RunUntil([&] { return !client.error.empty(); }));
    EXPECT_EQ(client.error.rfind(std::to_string(platform::kSocketErrorNotVerified), 0), 0u) << client.error;
    EXPECT_FALSE(client.connected);
}

// The bytes the peer has not acknowledged are counted, those still in the socket's queue and those in
// the system's, until the peer has taken every one; a drop sends nothing of what is still queued (the
// peer sees a reset, not the rest followed by an end of stream), and the dropped socket counts none.
TEST(AsyncSocketTest, UnacknowledgedBytesAndTheDrop) {
    constexpr int64_t kSent = 1 << 20;
    SilentPeer peer;
    ASSERT_NE(peer.port(), 0);
    Client client;
    ASSERT_TRUE(platform::ConnectAsyncSocket(client.id, "127.0.0.1", peer.port()));
    ASSERT_TRUE(RunUntil([&] { return client.connected; })) << client.error;
    ASSERT_TRUE(peer.Accept());
    EXPECT_EQ(platform::AsyncSocketUnacknowledgedBytes(client.id), 0);

    ASSERT_TRUE(platform::SendAsyncSocketData(client.id, std::string(kSent, 'x')));
    RunFor(200);
    EXPECT_GT(platform::AsyncSocketUnacknowledgedBytes(client.id), kSent / 2);
    EXPECT_TRUE(RunUntil([&] {
        peer.Take();
        return peer.taken == kSent;
    })) << peer.taken;
    EXPECT_TRUE(RunUntil([&] { return platform::AsyncSocketUnacknowledgedBytes(client.id) == 0; }))
        << platform::AsyncSocketUnacknowledgedBytes(client.id);
    EXPECT_EQ(client.sendsComplete, 1);

    ASSERT_TRUE(platform::SendAsyncSocketData(client.id, std::string(kSent, 'y')));
    RunFor(200);
    ASSERT_GT(platform::AsyncSocketUnacknowledgedBytes(client.id), kSent / 2);
    platform::AbortAsyncSocket(client.id);
    EXPECT_EQ(platform::AsyncSocketUnacknowledgedBytes(client.id), -1);
    EXPECT_EQ(platform::AsyncSocketState(client.id), platform::kSocketClosed);
    EXPECT_TRUE(RunUntil([&] {
        peer.Take();
        return peer.ending != 0;
    }));
    EXPECT_EQ(peer.ending, ECONNRESET);
    EXPECT_LT(peer.taken - kSent, kSent / 2);
    EXPECT_FALSE(client.closed);
    EXPECT_TRUE(client.error.empty()) << client.error;
}

}  // namespace
