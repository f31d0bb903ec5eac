// The transfer against hostile TLS peers on 127.0.0.1 (the awkward server's --hostile modes): bytes in
// the clear before or inside a data connection's handshake, a download cut without close_notify in the
// middle or inside its last record, a record with a flipped byte, the control connection closed while a
// download waits, a data connection whose certificate is another's, a certificate that names its host
// in the subject alone. Each must end with its code and message well before the time-out, with no file
// left and nothing the attacker sent in any file or box; a proper server still gives every file whole.
#include <sys/stat.h>

#include <QElapsedTimer>
#include <filesystem>
#include <fstream>

#include "ordering/dialogs/transfer_window.h"
#include "ordering/ftp_client.h"
#include "ordering/order_file.h"
#include "ordering/server_exchanges.h"
#include "platform/async_socket.h"
#include "tests/ordering/ftp_test_peers.h"
#include "tests/ordering/hostile_peer_fixture.h"
#include "tests/ordering/ordering_fixture.h"

namespace {

using namespace hostile;

TEST_F(HostilePeerTest, ProperServerGivesTheFileWholeByNameAndByAddress) {
    struct Case {
        const char* tls;
        const char* host;
    };
    for (const Case& c : {Case{"1.2", "localhost"}, Case{"1.2", "127.0.0.1"}, Case{"1.3", "localhost"},
                          Case{"1.3", "127.0.0.1"}}) {
        SCOPED_TRACE(std::string("TLS ") + c.tls + " to " + c.host);
        FtpServerProcess server(root_.Path(), pem_, FtpServerProcess::Awkward{{"--max-tls", c.tls}});
        ASSERT_NE(server.port(), 0);
        ASSERT_EQ(Connect(server, c.host), 0);
        ASSERT_EQ(FTPDownloadFile("Downloading.", "/big.bin", CustomFile("big.bin"), kTimeout, 1 << 20), 0);
        EXPECT_TRUE(ReadAll(CustomFile("big.bin")) == Pattern(200000));
        EXPECT_EQ(FTPLogOff("Closing.", kTimeout), 0);
        fs::remove(CustomFile("big.bin"));
    }
}

// The download of 200,000 bytes under each attack: 206 at once, and nothing left on disk.
TEST_F(HostilePeerTest, AttackedDownloadFailsAtOnceAndLeavesNoFile) {
    struct Case {
        const char* name;
        const char* mode;
    };
    const Case cases[] = {
        {"clear bytes on the data connection before its handshake", "clear-first"},
        {"clear bytes in place of the server's handshake", "clear-in-handshake"},
        {"a bare close half-way through the download", "cut-mid"},
        {"a bare close inside the last record", "cut-last-record"},
        {"a record with a flipped byte", "corrupt-record"},
        {"the control connection cut while RETR waits", "close-control"},
        {"the control connection closed in order while RETR waits", "close-control-tls"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FtpServerProcess server(root_.Path(), pem_, FtpServerProcess::Awkward{{"--hostile", c.mode}});
        ASSERT_NE(server.port(), 0);
        ASSERT_EQ(Connect(server), 0);
        QElapsedTimer clock;
        clock.start();
        const int16_t code =
            FTPDownloadFile("Downloading.", "/big.bin", CustomFile("big.bin"), kTimeout, 1 << 20);
        const qint64 elapsed = clock.elapsed();
        EXPECT_EQ(code, FtpCode::HostError);
        EXPECT_EQ(GetFTPErrorText(code), kHostError);
        EXPECT_LT(elapsed, kPromptMs) << "the time-out is " << kTimeout << " s";
        EXPECT_TRUE(FilesIn(custom_.Path()).empty());
        EXPECT_FALSE(IsTransferWindowLoaded());
        EXPECT_TRUE(Attacked(server)) << server.Log();
    }
}

// The exchanges under attack: the failure box alone, at once; the old pricing file kept; no script,
// temporary pricing file or order left; the order never sent.
TEST_F(HostilePeerTest, AttackedExchangesShowOnlyTheirFailure) {
    enum class Exchange { Order, Test, Pricing };
    struct Case {
        const char* name;
        std::vector<std::string> options;
        Exchange exchange;
    };
    const Case cases[] = {
        {"clear bytes into the message script",
         {"--hostile", "clear-first", "--target", "MessagesFromServer.txt"},
         Exchange::Test},
        {"clear bytes into the pricing file",
         {"--hostile", "clear-first", "--target", "Pricing.dat"},
         Exchange::Pricing},
        {"message script cut inside its last record",
         {"--hostile", "cut-last-record", "--target", "MessagesFromServer.txt"},
         Exchange::Order},
        {"pricing file cut half-way", {"--hostile", "cut-mid", "--target", "Pricing.dat"}, Exchange::Order},
        {"pricing file with a corrupt record",
         {"--hostile", "corrupt-record", "--target", "Pricing.dat"},
         Exchange::Pricing},
        {"control connection closed during the pricing download",
         {"--hostile", "close-control", "--target", "Pricing.dat"},
         Exchange::Test},
    };
    PricingFileContents contents;
    contents.records = StandardPricingRecords();
    WritePricingFile(root_.File("INFO/Pricing.dat"), contents);
    // A script long enough to span records; whole, it would greet, so a box of it would show.
    std::string script;
    for (int i = 0; i < 200; ++i) script += "Note line " + std::to_string(i) + " of the server's script\n";
    WriteAll(root_.File("INFO/MessagesFromServer.txt"), script + "ShowMsgOk Welcome\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.Clear();
        WriteAll(CustomFile("Pricing.dat"), "the old pricing file");
        FtpServerProcess server(root_.Path(), pem_, FtpServerProcess::Awkward{c.options});
        ASSERT_NE(server.port(), 0);
        Setting("OrderServerPort", std::to_string(server.port()));
        std::string orderPath;
        QElapsedTimer clock;
        clock.start();
        int16_t code = 0;
        if (c.exchange == Exchange::Order) {
            Order().OrderID = "ABCD9999E";
            ASSERT_EQ(WritePlotFileForUpload(Order(), &orderPath), 0);
            code = SubmitOrderToServer(orderPath, "ABCD9999E");
        } else {
            code = c.exchange == Exchange::Test ? TestServerConnection() : UpdatePricingFileFromServer();
        }
        EXPECT_LT(clock.elapsed(), kPromptMs);
        EXPECT_EQ(code, FtpCode::HostError);
        // The script's greeting when the script came whole, then the failure box.
        const bool scriptWhole =
            c.exchange != Exchange::Pricing && c.options.back() != "MessagesFromServer.txt";
        ASSERT_EQ(boxes_.Calls().size(), scriptWhole ? 2u : 1u);
        if (scriptWhole) {
            EXPECT_EQ(boxes_.Calls()[0].text, "Welcome");
        }
        EXPECT_EQ(boxes_.Calls().back().text.rfind(
                      "Failed to communicate with the Tracemill server.\n\n" + kHostError, 0),
                  0u)
            << boxes_.Calls().back().text;
        ExpectNothingInjectedInABox();
        EXPECT_EQ(FilesIn(custom_.Path()), std::vector<std::string>{CustomFile("Pricing.dat")});
        EXPECT_EQ(ReadAll(CustomFile("Pricing.dat")), "the old pricing file");
        EXPECT_TRUE(FilesIn(root_.File("INCOMING")).empty());
        if (!orderPath.empty()) {
            EXPECT_FALSE(fs::exists(orderPath));
        }
        EXPECT_FALSE(IsTransferWindowLoaded());
        EXPECT_TRUE(Attacked(server)) << server.Log();
    }
}

// The data connection shows a certificate nobody trusts and the server says 425 right after the
// client's refusal: the refusal is what counts, every time.
TEST_F(HostilePeerTest, DataConnectionFailingVerificationAlwaysGives211) {
    std::string stranger;
    ASSERT_TRUE(MakeTestCertificate(certs_.Path(), "stranger", "IP:127.0.0.1", &stranger));
    FtpServerProcess server(root_.Path(), pem_,
                            FtpServerProcess::Awkward{{"--hostile", "data-cert", "--data-cert", stranger}});
    ASSERT_NE(server.port(), 0);
    for (int run = 0; run < 8; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(Connect(server), 0);
        QElapsedTimer clock;
        clock.start();
        const int16_t code =
            FTPDownloadFile("Downloading.", "/big.bin", CustomFile("big.bin"), kTimeout, 1 << 20);
        EXPECT_LT(clock.elapsed(), kPromptMs);
        EXPECT_EQ(code, FtpCode::NotVerified);
        EXPECT_EQ(GetFTPErrorText(code), kNotVerified);
        EXPECT_TRUE(FilesIn(custom_.Path()).empty());
    }
    // Each refusal reached the server as the TLS alert that says why, not as a dropped connection.
    EXPECT_EQ(Logged(server, "handshake failed [SSL: TLSV1_ALERT_UNKNOWN_CA]", 8), 8) << server.Log();
}

// A certificate signed by a trusted authority passes only when its subjectAltName names the host: the
// subject's common name alone names nothing.
TEST_F(HostilePeerTest, HostNamedOnlyInTheSubjectIsRefused) {
    std::string ca;
    ASSERT_TRUE(MakeTestCa(certs_.Path(), &ca));
    Setting("OrderServerTrustedCertificateFile", ca);
    struct Case {
        const char* name;
        const char* altNames;
        int16_t code;
    };
    const Case cases[] = {
        {"named in the subject alone", "", FtpCode::NotVerified},
        {"named in the subjectAltName", "DNS:localhost", FtpCode::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string pem;
        ASSERT_TRUE(MakeCaSignedCertificate(certs_.Path(), c.code == 0 ? "named" : "cn_only", "localhost",
                                            c.altNames, ca, &pem));
        FtpServerProcess server(root_.Path(), pem, FtpServerProcess::Awkward{});
        ASSERT_NE(server.port(), 0);
        EXPECT_EQ(Connect(server, "localhost"), c.code);
        if (c.code == 0) {
            EXPECT_EQ(FTPLogOff("Closing.", kTimeout), 0);
        }
        EXPECT_EQ(server.Log().find("<- USER") != std::string::npos, c.code == 0) << server.Log();
        if (c.code != 0) {
            EXPECT_GE(Logged(server, "alert bad certificate"), 1) << server.Log();  // refused with the reason
        }
        EXPECT_FALSE(IsTransferWindowLoaded());
    }
}

// A trusted certificate file that cannot serve is named in the box at once, before any pause, and no
// server is contacted; a FIFO or a folder is refused without waiting on it.
TEST_F(HostilePeerTest, UnusableTrustedCertificateFileIsNamedAtOnce) {
    WriteAll(certs_.File("notes.pem"), "not a certificate\n");
    ASSERT_EQ(mkfifo(certs_.File("fifo.pem").c_str(), 0600), 0);
    fs::create_directory(certs_.File("folder.pem"));
    FtpServerProcess server(root_.Path(), pem_, FtpServerProcess::Awkward{});
    ASSERT_NE(server.port(), 0);
    Setting("OrderServerPort", std::to_string(server.port()));
    Setting("OrderServerPauseSeconds", "3");
    for (const std::string& file : {certs_.File("missing.pem"), certs_.File("notes.pem"),
                                    certs_.File("fifo.pem"), certs_.File("folder.pem")}) {
        SCOPED_TRACE(file);
        boxes_.Clear();
        Setting("OrderServerTrustedCertificateFile", file);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(TestServerConnection(), FtpCode::TrustFileUnusable);
        EXPECT_LT(clock.elapsed(), 1000);
        ASSERT_EQ(boxes_.Calls().size(), 1u);
        EXPECT_EQ(boxes_.Calls()[0].text.rfind(
                      "Failed to connect with the Tracemill server.\n\nThe trusted certificate file \"" +
                          file + "\" cannot be read or holds no certificate",
                      0),
                  0u)
            << boxes_.Calls()[0].text;
        EXPECT_FALSE(IsTransferWindowLoaded());
    }
    EXPECT_EQ(server.Log(), "");
}

// A server that keeps its sessions in a cache forgets one whose connection it did not close with its
// own close_notify, as this server does after each upload: the next data connection must not offer
// that connection's ticket, or a server requiring reuse refuses it.
TEST_F(HostilePeerTest, TicketOfADataConnectionEndedBadlyIsNotOffered) {
    FtpServerProcess server(
        root_.Path(), pem_,
        FtpServerProcess::Awkward{{"--stateful-tickets", "--reuse-required", "--max-tls", "1.3"}});
    ASSERT_NE(server.port(), 0);
    ASSERT_EQ(Connect(server), 0);
    WriteAll(CustomFile("o.PLT"), Pattern(40000));
    ASSERT_EQ(FTPUploadFile("Uploading.", CustomFile("o.PLT"), "INCOMING/O.PLT", kTimeout), 0)
        << server.Log();
    ASSERT_EQ(FTPDownloadFile("Downloading.", "/big.bin", CustomFile("big.bin"), kTimeout, 1 << 20), 0)
        << server.Log();
    EXPECT_TRUE(ReadAll(CustomFile("big.bin")) == Pattern(200000));
    EXPECT_EQ(FTPLogOff("Closing.", kTimeout), 0);
    EXPECT_TRUE(ReadAll(root_.File("INCOMING/O.PLT")) == Pattern(40000));
    EXPECT_EQ(server.Log().find("DATA NOT REUSED"), std::string::npos) << server.Log();
}

// An invalid pricing file fetched during an order or a test leaves nothing of itself behind.
TEST_F(HostilePeerTest, InvalidPricingDownloadLeavesNoTemporaryFile) {
    WriteAll(root_.File("INFO/Pricing.dat"), std::string("not a pricing file ") + kInjected);
    WriteAll(root_.File("INFO/MessagesFromServer.txt"), "");
    FtpServerProcess server(root_.Path(), pem_, FtpServerProcess::Awkward{});
    ASSERT_NE(server.port(), 0);
    Setting("OrderServerPort", std::to_string(server.port()));
    WriteAll(CustomFile("Pricing.dat"), "the old pricing file");
    EXPECT_EQ(TestServerConnection(), 0);
    Order().OrderID = "ABCD9999E";
    std::string orderPath;
    ASSERT_EQ(WritePlotFileForUpload(Order(), &orderPath), 0);
    EXPECT_EQ(SubmitOrderToServer(orderPath, "ABCD9999E"), 0);
    EXPECT_EQ(FilesIn(custom_.Path()), std::vector<std::string>{CustomFile("Pricing.dat")});
    EXPECT_EQ(ReadAll(CustomFile("Pricing.dat")), "the old pricing file");
    EXPECT_TRUE(boxes_.Calls().empty());
}

}  // namespace

// The same faults without TLS, from the scripted peer: a control connection the server ends while a step
// waits is that step's failure at once (202 before the login, 206 after), not the time-out's.
namespace {

class PlainControlCloseTest : public OrderingTest {
   protected:
    void SetUp() override {
        OrderingTest::SetUp();
        for (auto [key, value] : {std::pair<const char*, const char*>{"OrderServerPauseSeconds", "0"},
                                  {"OrderServerRequireTls", "False"}})
            platform::SaveSetting("Tracemill", "Startup", key, value);
    }
};

TEST_F(PlainControlCloseTest, ServerClosingTheControlConnectionEndsTheStepAtOnce) {
    struct Case {
        const char* name;
        const char* command;
        int16_t code;
    };
    for (const Case& c : {Case{"during the login", "PASS", FtpCode::NotResponding},
                          Case{"while RETR waits", "RETR", FtpCode::HostError},
                          Case{"while TYPE waits", "TYPE", FtpCode::HostError}}) {
        SCOPED_TRACE(c.name);
        ScriptedPeer peer;
        peer.files["/f"] = "file";
        peer.handlers[c.command] = [&peer](const std::string&) {
            peer.CloseControl();
            return std::string();
        };
        platform::SaveSetting("Tracemill", "Startup", "OrderServerPort", std::to_string(peer.port()));
        QElapsedTimer clock;
        clock.start();
        int16_t code = FTPConnect("127.0.0.1", "anonymous", "customer@example.com", kTimeout, "Connecting.");
        if (code == 0) code = FTPDownloadFile("Downloading.", "/f", CustomFile("f"), kTimeout, 1 << 20);
        EXPECT_EQ(code, c.code);
        EXPECT_LT(clock.elapsed(), kPromptMs);
        EXPECT_FALSE(fs::exists(CustomFile("f")));
        EXPECT_FALSE(IsTransferWindowLoaded());
    }
}

// A server that closes the control connection right after its 221 has logged the client off.
TEST_F(PlainControlCloseTest, CloseAfterGoodbyeIsTheLogOff) {
    ScriptedPeer peer;
    peer.handlers["QUIT"] = [&peer](const std::string&) {
        peer.Send("221 bye\r\n");
        peer.CloseControl();
        return std::string();
    };
    platform::SaveSetting("Tracemill", "Startup", "OrderServerPort", std::to_string(peer.port()));
    ASSERT_EQ(FTPConnect("127.0.0.1", "anonymous", "customer@example.com", kTimeout, "Connecting."), 0);
    EXPECT_EQ(FTPLogOff("Closing.", kTimeout), 0);
}

}  // namespace
