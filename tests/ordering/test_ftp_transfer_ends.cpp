// How a transfer ends when it does not end well: a server's refusal is reported as soon as it comes,
// never as a time-out, and a download past its bound is dropped there instead of read to its end.
#include <QElapsedTimer>
#include <filesystem>
#include <fstream>
#include <regex>

#include "ordering/dialogs/transfer_window.h"
#include "ordering/ftp_client.h"
#include "platform/async_socket.h"
#include "tests/ordering/ftp_test_peers.h"
#include "tests/ordering/ordering_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kTimeout = 20;

class TransferEndTest : public OrderingTest {
   protected:
    void SetUp() override {
        OrderingTest::SetUp();
        Setting("OrderServerPauseSeconds", "0");
        Setting("OrderServerRequireTls", "False");
    }
    static void Setting(const std::string& key, const std::string& value) {
        platform::SaveSetting("Tracemill", "Startup", key, value);
    }
    static int16_t Connect(int port) {
        Setting("OrderServerPort", std::to_string(port));
        return FTPConnect("127.0.0.1", "anonymous", "customer@example.com", kTimeout, "Connecting.");
    }
};

TEST_F(TransferEndTest, RefusalsAreReportedAtOnce) {
    struct Case {
        const char* name;
        const char* command;
        const char* reply;
    };
    const Case cases[] = {
        {"reuse required on a download", "RETR", "522 SSL connection failed: session reuse required\r\n"},
        {"no data connection for a download", "RETR", "425 Can't open data connection.\r\n"},
        {"protection refused for an upload", "STOR", "534 Request denied for policy reasons.\r\n"},
        {"reuse required on an upload", "STOR", "522 SSL connection failed: session reuse required\r\n"},
    };
    std::ofstream(CustomFile("order.PLT")) << "order";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPeer peer;
        peer.files["/INFO/Pricing.dat"] = "pricing";
        const std::string reply = c.reply;
        peer.handlers[c.command] = [reply](const std::string&) { return reply; };
        ASSERT_EQ(Connect(peer.port()), 0);
        QElapsedTimer clock;
        clock.start();
        const int16_t code =
            std::string(c.command) == "RETR"
                ? FTPDownloadFile("Downloading.", "/INFO/Pricing.dat", CustomFile("Pricing.tmp"), kTimeout, 1 << 20)
                : FTPUploadFile("Uploading.", CustomFile("order.PLT"), "INCOMING/ORDER.PLT", kTimeout);
        EXPECT_EQ(code, FtpCode::HostError);
        EXPECT_LT(clock.elapsed(), 3000);  // the time-out is 20 s
        EXPECT_FALSE(IsTransferWindowLoaded());
        EXPECT_FALSE(fs::exists(CustomFile("Pricing.tmp")));
    }
}

// A server streaming far more than the bound: the client stops reading at the bound and drops the data
// connection, so the server gets to send little more than the bound plus what the sockets buffer, even
// while the client pauses before closing the control connection.
TEST_F(TransferEndTest, OversizeDownloadIsDroppedAtItsBound) {
    Setting("OrderServerPauseSeconds", "1");
    TempFolder root;
    constexpr int64_t kServed = int64_t{1} << 30;
    std::ofstream(root.File("huge")).close();
    fs::resize_file(root.File("huge"), kServed);  // sparse: no disk spent
    FtpServerProcess server(root.Path());
    ASSERT_NE(server.port(), 0);
    ASSERT_EQ(Connect(server.port()), 0);
    EXPECT_EQ(FTPDownloadFile("Downloading.", "/huge", CustomFile("huge"), kTimeout, 64 * 1024), FtpCode::HostError);
    EXPECT_FALSE(fs::exists(CustomFile("huge")));
    EXPECT_FALSE(IsTransferWindowLoaded());
    // The server logs the transfer once its data connection has ended.
    std::smatch sent;
    const std::regex logged("RETR \\S+ completed=0 bytes=(\\d+)");
    QElapsedTimer clock;
    clock.start();
    std::string log = server.Log();
    while (!std::regex_search(log, sent, logged) && clock.elapsed() < 10000) {
        platform::WaitForEvents(50);
        log = server.Log();
    }
    ASSERT_TRUE(std::regex_search(log, sent, logged)) << log;
    EXPECT_LT(std::stoll(sent[1].str()), 64 * 1024 * 1024);
}

}  // namespace
