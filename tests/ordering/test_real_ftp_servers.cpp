// The three exchanges against the servers board makers run (vsftpd, proftpd, pure-ftpd), as Debian
// ships them and with their TLS defaults; each order's upload is checked by the size the server
// reports: the data connections must resume the control connection's TLS session, and vsftpd waits
// for the client's close_notify before it answers a transfer. A server this machine cannot run is
// skipped with its reason. The long runs (50 orders, a few hundred uploads) are disabled by default:
// run them with --gtest_also_run_disabled_tests --gtest_filter='*Repeated*'.
#include <QElapsedTimer>
#include <QProcess>
#include <filesystem>
#include <fstream>

#include "ordering/dialogs/transfer_window.h"
#include "ordering/ftp_client.h"
#include "ordering/order_file.h"
#include "ordering/server_exchanges.h"
#include "tests/ordering/ftp_test_peers.h"
#include "tests/ordering/ordering_fixture.h"
#include "tests/ordering/real_ftp_servers.h"

namespace {

namespace fs = std::filesystem;

// The pause the exchanges keep before connecting and twice when closing; an exchange that runs into
// no time-out takes about three of them.
constexpr int kPauseSeconds = 1;
constexpr int kTimeoutSeconds = 30;
constexpr double kExchangeSeconds = 3 * kPauseSeconds + 4;

class RealServerTest : public OrderingTest {
   protected:
    void SetUp() override {
        OrderingTest::SetUp();
        fs::create_directory(root_.File("INFO"));
        fs::create_directory(root_.File("INCOMING"));
        PricingFileContents contents;
        contents.records = StandardPricingRecords();
        WritePricingFile(root_.File("INFO/Pricing.dat"), contents);
        WriteAll(root_.File("INFO/MessagesFromServer.txt"), "ShowMsgOk Welcome\n");
        // The client reaches the servers directly, or a relay on 127.0.0.1.
        ASSERT_TRUE(MakeTestCertificate(work_.Path(), "server", "IP:127.0.0.1,IP:" + std::string(kRealFtpAddress),
                                        &pem_));
        Setting("OrderServerHost", kRealFtpAddress);
        Setting("OrderServerRequireTls", "True");
        Setting("OrderServerTrustedCertificateFile", pem_);
        Setting("OrderServerPauseSeconds", std::to_string(kPauseSeconds));
        Setting("OrderServerConnectTimeout", std::to_string(kTimeoutSeconds));
        Setting("OrderServerTransferTimeout", std::to_string(kTimeoutSeconds));
    }
    static void Setting(const std::string& key, const std::string& value) {
        platform::SaveSetting("Tracemill", "Startup", key, value);
    }
    // Starts the server; false (with the test skipped or failed) when it does not run.
    bool Start(RealFtpKind kind, RealFtpOptions options = {}) {
        server_.reset();
        kind_ = kind;
        server_ = std::make_unique<RealFtpServer>(kind, root_.Path(), work_.Path(), pem_, options);
        if (!server_->SkipReason().empty()) return false;
        EXPECT_EQ(server_->Failure(), "");
        if (!server_->Failure().empty()) return false;
        Setting("OrderServerPort", std::to_string(server_->Port()));
        if (kind == RealFtpKind::PureFtpd) {
            Setting("OrderServerUser", kPureFtpdUser);
            Setting("OrderServerPassword", kPureFtpdPassword);
        }
        return true;
    }
    // Starts a relay in the mode and the server behind it, the client's settings pointing at the relay;
    // false (with the test failed or the server skipped) when either does not run.
    bool StartBehindRelay(RealFtpKind kind, const char* mode, RealFtpOptions options = {}) {
        server_.reset();  // before the relay that holds its ports
        relay_ = std::make_unique<Relay>(mode);
        EXPECT_EQ(relay_->Failure(), "");
        if (!relay_->Failure().empty()) return false;
        options.port = relay_->ServerOptions().port;
        options.passiveFirst = relay_->ServerOptions().passiveFirst;
        if (!Start(kind, options)) return false;
        Setting("OrderServerHost", "127.0.0.1");
        Setting("OrderServerPort", std::to_string(relay_->Port()));
        return true;
    }
    std::string OrderFile(const std::string& orderId) {
        Order().OrderID = orderId;
        Order().CreditCardNumber = "4111111111111111";
        std::string path;
        EXPECT_EQ(WritePlotFileForUpload(Order(), &path), 0);
        return path;
    }
    void OldPricing() { WriteAll(CustomFile("Pricing.dat"), "the old pricing file"); }

    // Test, Order and Pricing, each with code 0 within about the pauses' time.
    void RunTheThreeExchanges() {
        const std::string served = ReadAll(root_.File("INFO/Pricing.dat"));
        QElapsedTimer clock;

        OldPricing();
        clock.start();
        EXPECT_EQ(TestServerConnection(), 0) << server_->Logs();
        EXPECT_LT(clock.elapsed() / 1000.0, kExchangeSeconds);
        EXPECT_TRUE(ReadAll(CustomFile("Pricing.dat")) == served);

        OldPricing();
        const std::string path = OrderFile("ABCD9999E");
        const std::string order = ReadAll(path);
        clock.restart();
        EXPECT_EQ(SubmitOrderToServer(path, "abcd9999e"), 0) << server_->Logs();
        EXPECT_LT(clock.elapsed() / 1000.0, kExchangeSeconds);
        EXPECT_TRUE(ReadAll(root_.File("INCOMING/ABCD9999E.PLT")) == order);
        EXPECT_EQ(server_->CountedUploads(), 1);
        // The upload was checked: the server told the size it stored, the order's own (pure-ftpd keeps
        // no log of replies here).
        if (kind_ != RealFtpKind::PureFtpd) {
            EXPECT_EQ(server_->SizeReply("INCOMING/ABCD9999E.PLT"), "213 " + std::to_string(order.size()))
                << server_->Logs();
        }
        EXPECT_TRUE(ReadAll(CustomFile("Pricing.dat")) == served);
        EXPECT_FALSE(fs::exists(path));

        OldPricing();
        clock.restart();
        EXPECT_EQ(UpdatePricingFileFromServer(), 0) << server_->Logs();
        EXPECT_LT(clock.elapsed() / 1000.0, kExchangeSeconds);
        EXPECT_TRUE(ReadAll(CustomFile("Pricing.dat")) == served);
        EXPECT_FALSE(fs::exists(CustomFile("Pricing.tmp")));

        EXPECT_FALSE(IsTransferWindowLoaded());
        for (const auto& box : boxes_.Calls()) EXPECT_EQ(box.text, "Welcome");
        // Every connection ended in order: no reset, no TLS close cut short. vsftpd logs how each data
        // connection's TLS ended: with both close_notify sent and received (state 3), six of them.
        const std::string logs = server_->Logs();
        for (const char* fault :
             {"reset", "ECONNRESET", "EPIPE", "unexpected eof", "SSL_shutdown error", "SSL ret:"})
            EXPECT_EQ(logs.find(fault), std::string::npos) << fault << " in\n" << logs;
        if (kind_ == RealFtpKind::Vsftpd) {
            int closedInOrder = 0;
            const std::string both = "SSL shutdown state is: 3";
            for (size_t at = logs.find(both); at != std::string::npos; at = logs.find(both, at + 1))
                ++closedInOrder;
            EXPECT_EQ(closedInOrder, 6) << logs;
        }
    }

    void RepeatOrders(RealFtpKind kind) {
        Setting("OrderServerPauseSeconds", "0");
        if (!Start(kind)) GTEST_SKIP() << server_->SkipReason();
        constexpr int kOrders = 50;
        int sent = 0;
        for (int i = 0; i < kOrders; ++i) {
            const std::string id = "ABCD" + std::to_string(1000 + i) + "E";
            const std::string path = OrderFile(id);
            const std::string order = ReadAll(path);
            const int16_t code = SubmitOrderToServer(path, id);
            EXPECT_EQ(code, 0) << id;
            EXPECT_TRUE(ReadAll(root_.File("INCOMING/" + id + ".PLT")) == order) << id;
            if (code == 0) ++sent;
        }
        EXPECT_EQ(sent, kOrders);
        EXPECT_EQ(server_->CountedUploads(), kOrders);
    }

    TempFolder root_;
    TempFolder work_;
    std::string pem_;
    std::unique_ptr<Relay> relay_;  // outlives the server behind it
    std::unique_ptr<RealFtpServer> server_;
    RealFtpKind kind_ = RealFtpKind::Vsftpd;
};

TEST_F(RealServerTest, VsftpdRequiringSessionReuse) {
    if (!Start(RealFtpKind::Vsftpd)) GTEST_SKIP() << server_->SkipReason();
    RunTheThreeExchanges();
}

TEST_F(RealServerTest, VsftpdNotRequiringSessionReuse) {
    RealFtpOptions options;
    options.reuseRequired = false;
    if (!Start(RealFtpKind::Vsftpd, options)) GTEST_SKIP() << server_->SkipReason();
    RunTheThreeExchanges();
}

TEST_F(RealServerTest, ProftpdWithTlsDefaults) {
    if (!Start(RealFtpKind::Proftpd)) GTEST_SKIP() << server_->SkipReason();
    RunTheThreeExchanges();
}

// With TLS 1.2 the data connections resume by the control connection's session ID.
TEST_F(RealServerTest, ProftpdWithTls12Only) {
    RealFtpOptions options;
    options.tls12Only = true;
    if (!Start(RealFtpKind::Proftpd, options)) GTEST_SKIP() << server_->SkipReason();
    RunTheThreeExchanges();
    EXPECT_NE(server_->Logs().find("TLSv1.2 data connection accepted"), std::string::npos);
}

TEST_F(RealServerTest, PureFtpdWithTlsRequired) {
    if (!Start(RealFtpKind::PureFtpd)) GTEST_SKIP() << server_->SkipReason();
    RunTheThreeExchanges();
}

// A relay without any key drops an upload's last record and the client's close_notify and ends the
// server's side with a bare FIN. proftpd and pure-ftpd answer 226 all the same, keeping 32,768 of the
// 35,642 bytes: the size they report fails the upload (214), and they are asked to delete what they
// kept. vsftpd answers 426 (206). Never a placed order.
TEST_F(RealServerTest, UploadCutOnTheWayIsNeverReportedSent) {
    struct Case {
        RealFtpKind kind;
        int16_t code;
    };
    const Case cases[] = {{RealFtpKind::Vsftpd, FtpCode::HostError},
                          {RealFtpKind::Proftpd, FtpCode::UploadIncomplete},
                          {RealFtpKind::PureFtpd, FtpCode::UploadIncomplete}};
    Setting("OrderServerPauseSeconds", "0");
    const std::string upload = Pattern(35642);
    WriteAll(CustomFile("cut.PLT"), upload);
    int ran = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        if (!StartBehindRelay(c.kind, "cut-upload")) continue;
        ++ran;
        ASSERT_EQ(FTPConnect("127.0.0.1", c.kind == RealFtpKind::PureFtpd ? kPureFtpdUser : "anonymous",
                             c.kind == RealFtpKind::PureFtpd ? kPureFtpdPassword : "customer@example.com", 10,
                             "Connecting."),
                  0)
            << server_->Logs();
        EXPECT_EQ(FTPUploadFile("Uploading.", CustomFile("cut.PLT"), "INCOMING/CUT.PLT", 10), c.code)
            << server_->Logs();
        EXPECT_FALSE(IsTransferWindowLoaded());
        EXPECT_TRUE(relay_->Logged("CUT "));
        // What the server kept: vsftpd keeps the start (no SIZE is asked after its 426); the others
        // reported 32,768 bytes and deleted them when asked.
        EXPECT_LT(ReadAll(root_.File("INCOMING/CUT.PLT")).size(), upload.size());
        if (c.code == FtpCode::UploadIncomplete) {
            EXPECT_FALSE(fs::exists(root_.File("INCOMING/CUT.PLT")));
        }
        if (c.kind == RealFtpKind::Proftpd) {
            EXPECT_EQ(server_->SizeReply("INCOMING/CUT.PLT"), "213 32768") << server_->Logs();
        }
        fs::remove(root_.File("INCOMING/CUT.PLT"));
    }
    if (ran == 0) GTEST_SKIP() << "none of the servers runs here";
}

// A relay without any key passes an upload on whole but cuts the client's close_notify short (its last
// byte never goes) and ends the server's side with a bare FIN: every byte of the order reached the
// server. vsftpd refuses the upload (426) and keeps it whole all the same; proftpd and pure-ftpd take it
// (226), and the check finds it whole. Where the incoming folder forbids deletion, the refused order
// stands whole there: 215 and the box that names it and tells of the refusal. So too where the server
// denies DELE and SIZE alike (vsftpd's cmds_denied, as an upload-only server runs), answering both
// "550 Permission denied.": that 550 to SIZE is no sign that no file is there, and the order, card number
// and all, is there whole. Where deletion is allowed, the copy goes and the refusal is shown. A taken
// order is placed either way. The local order file is gone in every case.
TEST_F(RealServerTest, RefusedUploadKeptWholeMayHaveBeenPlaced) {
    struct Case {
        RealFtpKind kind;
        bool refuses;
    };
    const Case cases[] = {{RealFtpKind::Vsftpd, true}, {RealFtpKind::Proftpd, false}, {RealFtpKind::PureFtpd, false}};
    enum class Folder { DeletionForbidden, DeleteAndSizeDenied, DeletionAllowed };
    Setting("OrderServerPauseSeconds", "0");
    WriteAll(root_.File("INFO/MessagesFromServer.txt"), "");
    // A board of some size, so that the order is an upload the relay knows (tens of kilobytes).
    for (int i = 0; i < 800; ++i) PlacePad(100 + (i % 40) * 100, 100 + (i / 40) * 100, Layer::AllCopper, 60, 35);
    const std::string stored = root_.File("INCOMING/ABCD9999E.PLT");
    int ran = 0;
    for (const Case& c : cases) {
        for (const Folder folder : {Folder::DeletionForbidden, Folder::DeleteAndSizeDenied, Folder::DeletionAllowed}) {
            if (folder == Folder::DeleteAndSizeDenied && c.kind != RealFtpKind::Vsftpd) continue;
            SCOPED_TRACE(std::string(folder == Folder::DeletionForbidden     ? "deletion forbidden"
                                     : folder == Folder::DeleteAndSizeDenied ? "DELE and SIZE denied"
                                                                             : "deletion allowed") +
                         ", server " + std::to_string(static_cast<int>(c.kind)));
            RealFtpOptions options;
            options.deletionForbidden = folder != Folder::DeletionAllowed;
            options.deleteAndSizeDenied = folder == Folder::DeleteAndSizeDenied;
            if (!StartBehindRelay(c.kind, "cut-close", options)) break;
            ++ran;
            boxes_.Clear();
            fs::remove(stored);
            const std::string path = OrderFile("ABCD9999E");
            const std::string order = ReadAll(path);
            const int16_t code = SubmitOrderToServer(path, "ABCD9999E");
            EXPECT_TRUE(relay_->Logged("CUT "));
            EXPECT_FALSE(fs::exists(path));
            EXPECT_FALSE(IsTransferWindowLoaded());
            if (!c.refuses) {
                EXPECT_EQ(code, 0) << server_->Logs();
                EXPECT_TRUE(boxes_.Calls().empty());
                EXPECT_TRUE(ReadAll(stored) == order);
                continue;
            }
            ASSERT_EQ(boxes_.Calls().size(), 1u) << "code " << code << "\n" << server_->Logs();
            if (folder != Folder::DeletionAllowed) {
                EXPECT_EQ(code, FtpCode::UploadUnconfirmed) << server_->Logs();
                EXPECT_EQ(boxes_.Calls()[0].text, OrderUnconfirmedBox("ABCD-9999-E", UnconfirmedOrder::RefusalUndeleted));
                EXPECT_TRUE(ReadAll(stored) == order) << ReadAll(stored).size() << " of " << order.size() << " bytes";
                EXPECT_EQ(server_->SizeReply("INCOMING/ABCD9999E.PLT"),
                          folder == Folder::DeleteAndSizeDenied ? "550 Permission denied."
                                                                : "213 " + std::to_string(order.size()))
                    << server_->Logs();
            } else {
                EXPECT_EQ(code, FtpCode::HostError) << server_->Logs();
                EXPECT_EQ(boxes_.Calls()[0].text.rfind("Failed to communicate with the Tracemill server.", 0), 0u)
                    << boxes_.Calls()[0].text;
                EXPECT_FALSE(fs::exists(stored));
            }
        }
    }
    if (ran == 0) GTEST_SKIP() << "none of the servers runs here";
}

// Once the whole order has passed, the relay drops what follows on the control connection: the server's
// answer to the upload (226), or the client's check after it. It cuts the control connection, or holds
// it open in silence until the time-out or Cancel. The server holds the whole order, so the exchange
// never calls it failed or cancelled: 215 and its box (which says the server took the order only when
// its 226 came), nothing deleted on the server, and the local order file gone.
TEST_F(RealServerTest, OrderWithoutAnAnswerAfterItsLastByteMayHaveBeenPlaced) {
    struct Case {
        const char* name;
        const char* mode;
        bool cancel;
        bool serverTookIt;  // the 226 reached the client
    };
    const Case cases[] = {{"226 dropped, control connection cut", "drop-answer", false, false},
                          {"226 never arrives", "hold-answer", false, false},
                          {"Cancel while the 226 is held", "hold-answer", true, false},
                          {"control connection cut after the 226", "drop-check", false, true},
                          {"check never answered", "hold-check", false, true},
                          {"Cancel while checking", "hold-check", true, true}};
    Setting("OrderServerPauseSeconds", "0");
    Setting("OrderServerTransferTimeout", "2");
    WriteAll(root_.File("INFO/MessagesFromServer.txt"), "");
    // A board of some size, so that the order is an upload the relay knows (tens of kilobytes).
    for (int i = 0; i < 800; ++i) PlacePad(100 + (i % 40) * 100, 100 + (i / 40) * 100, Layer::AllCopper, 60, 35);
    const Case* current = nullptr;
    // Cancel once the client's check is under way, or once the relay has dropped the 226.
    CancelWhen cancel([this, &current] {
        return current->serverTookIt ? TransferStatusText() == "Checking the file on the server..."
                                     : relay_->HasLogged("DROPPED ");
    });
    int ran = 0;
    for (RealFtpKind kind : {RealFtpKind::Vsftpd, RealFtpKind::Proftpd, RealFtpKind::PureFtpd}) {
        if (!StartBehindRelay(kind, cases[0].mode)) continue;
        ++ran;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", server " + std::to_string(static_cast<int>(kind)));
            current = &c;
            boxes_.Clear();
            fs::remove(root_.File("INCOMING/ABCD9999E.PLT"));
            ASSERT_TRUE(relay_->SwitchTo(c.mode));
            const std::string path = OrderFile("ABCD9999E");
            const std::string order = ReadAll(path);
            if (c.cancel) cancel.Start();
            const int16_t code = SubmitOrderToServer(path, "ABCD9999E");
            cancel.Stop();
            EXPECT_EQ(code, FtpCode::UploadUnconfirmed) << order.size() << " bytes\n" << server_->Logs();
            ASSERT_EQ(boxes_.Calls().size(), 1u);
            EXPECT_EQ(boxes_.Calls()[0].text, OrderUnconfirmedBox("ABCD-9999-E", c.serverTookIt));
            EXPECT_TRUE(ReadAll(root_.File("INCOMING/ABCD9999E.PLT")) == order);
            EXPECT_FALSE(fs::exists(path));
            EXPECT_FALSE(IsTransferWindowLoaded());
            EXPECT_TRUE(relay_->Logged("DROPPED ")) << server_->Logs();
            // Without the 226 the client asks nothing more (pure-ftpd keeps no log of commands here).
            if (!c.serverTookIt && kind != RealFtpKind::PureFtpd) {
                EXPECT_EQ(server_->SizeReply("INCOMING/ABCD9999E.PLT"), "") << server_->Logs();
            }
        }
    }
    if (ran == 0) GTEST_SKIP() << "none of the servers runs here";
}

// A slow line: the relay passes the upload on at 64 or 256 KB/s and takes in only a few kilobytes
// ahead of what it passed on, while this computer's system takes in a megabyte of it at once. Until the
// server's side has acknowledged every byte the order has not been sent: a Cancel then gives 200
// without a box, the data connection is reset (nothing more goes on) and the server keeps nothing of
// the order; a time-out far shorter than the upload never strikes while the bytes keep moving. Once
// the server took every byte and its answer is held back, a Cancel gives 215 and its box. The local
// order file is gone in every case.
class SlowUploadTest : public RealServerTest {
   protected:
    void RunSlowUploads(RealFtpKind kind) {
        struct Case {
            const char* name;
            const char* mode;
            int rate;                  // bytes a second the relay passes on
            size_t size;               // of the order file
            uintmax_t cancelAtServer;  // Cancel once the server holds this many bytes (0: not so)
            bool cancelOnHeldAnswer;   // Cancel once the relay has held back the server's answer
            int timeout;               // the transfer time-out in seconds
            int16_t code;
        };
        constexpr size_t kSmall = 1080542, kLarge = 5414000;
        const Case cases[] = {
            {"Cancel on the way at 64 KB/s, 1.1 MB", "pass", 65536, kSmall, 196608, false, 30, FtpCode::Cancelled},
            {"Cancel on the way at 256 KB/s, 5.4 MB", "pass", 262144, kLarge, 786432, false, 30, FtpCode::Cancelled},
            {"Cancel after the server took it all, its answer held back, 256 KB/s, 1.1 MB", "hold-answer", 262144,
             kSmall, 0, true, 30, FtpCode::UploadUnconfirmed},
            {"time-out of 2 s while the bytes keep moving at 256 KB/s, 1.1 MB", "pass", 262144, kSmall, 0, false, 2,
             FtpCode::Ok},
        };
        Setting("OrderServerPauseSeconds", "0");
        WriteAll(root_.File("INFO/MessagesFromServer.txt"), "");
        if (!StartBehindRelay(kind, cases[0].mode)) {
            if (server_ && !server_->SkipReason().empty()) GTEST_SKIP() << server_->SkipReason();
            return;
        }
        const std::string stored = root_.File("INCOMING/ABCD9999E.PLT");
        // What the server holds of the order: its size, or -1 when it holds no such file.
        const auto held = [&stored] {
            std::error_code ec;
            const uintmax_t size = fs::file_size(stored, ec);
            return ec ? intmax_t{-1} : static_cast<intmax_t>(size);
        };
        const Case* current = nullptr;
        CancelWhen cancel([this, &current, &held] {
            return current->cancelOnHeldAnswer ? relay_->HasLogged("DROPPED ")
                                               : held() >= static_cast<intmax_t>(current->cancelAtServer);
        });
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            current = &c;
            boxes_.Clear();
            fs::remove(stored);
            ASSERT_TRUE(relay_->SwitchTo(c.mode));
            ASSERT_TRUE(relay_->SetRate(c.rate));
            Setting("OrderServerTransferTimeout", std::to_string(c.timeout));
            const std::string path = OrderFile("ABCD9999E");
            WriteAll(path, Pattern(c.size));
            if (c.cancelAtServer != 0 || c.cancelOnHeldAnswer) cancel.Start();
            const int16_t code = SubmitOrderToServer(path, "ABCD9999E");
            cancel.Stop();
            EXPECT_EQ(code, c.code) << "the server holds " << held() << " bytes\n" << server_->Logs();
            if (c.code == FtpCode::UploadUnconfirmed) {
                ASSERT_EQ(boxes_.Calls().size(), 1u);
                EXPECT_EQ(boxes_.Calls()[0].text, OrderUnconfirmedBox("ABCD-9999-E", false));
            } else {
                EXPECT_EQ(boxes_.Calls().size(), 0u);
            }
            if (c.code == FtpCode::Cancelled) {
                EXPECT_EQ(held(), -1) << server_->Logs();
                EXPECT_TRUE(relay_->Logged("RESET "));
            } else {
                EXPECT_EQ(held(), static_cast<intmax_t>(c.size));
                EXPECT_TRUE(ReadAll(stored) == Pattern(c.size));
            }
            EXPECT_FALSE(fs::exists(path));
            EXPECT_FALSE(fs::exists(fs::path(path).parent_path()));
            EXPECT_FALSE(IsTransferWindowLoaded());
        }
    }
};

TEST_F(SlowUploadTest, Vsftpd) {
    RunSlowUploads(RealFtpKind::Vsftpd);
}

TEST_F(SlowUploadTest, Proftpd) {
    RunSlowUploads(RealFtpKind::Proftpd);
}

TEST_F(SlowUploadTest, PureFtpd) {
    RunSlowUploads(RealFtpKind::PureFtpd);
}

// 50 orders in a row, each a whole exchange: all arrive whole, all are reported sent and counted.
TEST_F(RealServerTest, DISABLED_RepeatedOrdersToVsftpd) {
    RepeatOrders(RealFtpKind::Vsftpd);
}

TEST_F(RealServerTest, DISABLED_RepeatedOrdersToProftpd) {
    RepeatOrders(RealFtpKind::Proftpd);
}

// A few hundred small uploads over TLS on one login: every one reported sent and counted by the server
// (a data connection that ended in a reset is not).
TEST_F(RealServerTest, DISABLED_RepeatedSmallTlsUploadsToPyftpdlib) {
    Setting("OrderServerPauseSeconds", "0");
    FtpServerProcess server(root_.Path(), pem_);
    ASSERT_NE(server.port(), 0);
    Setting("OrderServerPort", std::to_string(server.port()));
    ASSERT_EQ(FTPConnect("127.0.0.1", "anonymous", "customer@example.com", 10, "Connecting."), 0);
    constexpr int kUploads = 300;
    const std::string bytes(542, 'o');
    WriteAll(CustomFile("small.PLT"), bytes);
    int sent = 0;
    for (int i = 0; i < kUploads; ++i) {
        const std::string name = "INCOMING/S" + std::to_string(i) + ".PLT";
        const int16_t code = FTPUploadFile("Uploading.", CustomFile("small.PLT"), name, 10);
        if (code != 0) {
            const std::string log = server.Log();
            ADD_FAILURE() << "upload " << i << " returned " << code << "; the server's last lines:\n"
                          << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
            break;
        }
        ++sent;
        EXPECT_EQ(ReadAll(root_.File(name)), bytes) << i;
    }
    EXPECT_EQ(FTPLogOff("Closing.", 10), 0);
    EXPECT_EQ(sent, kUploads);
    const std::string log = server.Log();
    int counted = 0;
    for (size_t at = log.find("completed=1"); at != std::string::npos; at = log.find("completed=1", at + 1))
        ++counted;
    EXPECT_EQ(counted, kUploads);
}

}  // namespace
