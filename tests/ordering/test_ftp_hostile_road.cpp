// The order's road against hostile TLS peers before the control connection's TLS and after an upload:
// replies ahead of the greeting, clear bytes after the 234, an upload whose answer (226) never comes or
// is held back, an upload still on its way to a server that reads it slowly (cancelled, cut, stalled or
// slower than the time-out), an upload the server keeps cut short yet answers 226, the check after a
// 226 refused, cut or left unanswered, and a data connection the server closes before its handshake
// and then explains. The server logs every byte it received in the clear, so the tests see that nothing
// but AUTH TLS (or nothing) went out before TLS, and above all never the password.
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "ordering/dialogs/transfer_window.h"
#include "ordering/ftp_client.h"
#include "ordering/order_file.h"
#include "ordering/server_exchanges.h"
#include "platform/timers.h"
#include "tests/ordering/ftp_test_peers.h"
#include "tests/ordering/hostile_peer_fixture.h"

namespace {

using namespace hostile;

const char* const kPassword = "customer@example.com";

// Every "CLEAR <bytes>" line of the server's log: what reached it before the control connection's TLS.
std::string ClearBytes(FtpServerProcess& server) {
    std::string clear;
    const std::string log = server.Log();
    for (size_t at = log.find("CLEAR "); at != std::string::npos; at = log.find("CLEAR ", at + 1))
        clear += log.substr(at + 6, log.find('\n', at) - at - 6);
    return clear;
}

// An order exchange of the upload tests: how Cancel is pressed, and what the server holds afterwards.
enum class Cancel { No, WhenSent, WhileGoingOut, OneSecondIn, OneSecondInAndAgain, AtTheStart };
// What the server holds afterwards: the whole order, nothing, part of it, an earlier order of the same
// name untouched, or nothing since it removed a refused upload itself.
enum class Held { Whole, Nothing, Part, Earlier, Dropped };
constexpr int kSlow = 25000;  // bytes a second read by the slow server
struct UploadCase {
    const char* name;
    std::vector<std::string> options;
    int16_t code;
    Held held;
    Cancel cancel = Cancel::No;
    bool deleted = false;       // the server was asked to delete what it kept
    qint64 within = kPromptMs;  // over within so many ms (0: no bound)
    bool refused = false;  // the server refused the upload after its last byte, keeping what came
    bool sized = false;    // ... and was asked the size it holds, the deletion not confirmed
};

class HostileRoadTest : public HostilePeerTest {
   protected:
    void TearDown() override {
        SetRepliesCheckedBeforeTls(true);
        HostilePeerTest::TearDown();
    }
    // Connects and, when that worked, downloads the 200,000 bytes; the code of the first failure.
    int16_t ConnectAndDownload(const FtpServerProcess& server) {
        int16_t code = Connect(server);
        if (code == 0)
            code = FTPDownloadFile("Downloading.", "/big.bin", CustomFile("big.bin"), kTimeout, 1 << 20);
        return code;
    }
    // What an order exchange fetches before the upload: the pricing file and an empty message script.
    void ServeOrderExchange() {
        PricingFileContents contents;
        contents.records = StandardPricingRecords();
        WritePricingFile(root_.File("INFO/Pricing.dat"), contents);
        WriteAll(root_.File("INFO/MessagesFromServer.txt"), "");
    }
    // One order exchange's start: the awkward server bent by the options, an empty INCOMING folder, no
    // box yet, the server's port in the settings, and the order file of ABCD9999E written.
    struct OrderCase {
        OrderCase(HostileRoadTest& test, const std::vector<std::string>& options)
            : server(test.root_.Path(), test.pem_, FtpServerProcess::Awkward{options}) {
            test.boxes_.Clear();
            fs::remove_all(test.root_.File("INCOMING"));
            fs::create_directory(test.root_.File("INCOMING"));
            Setting("OrderServerPort", std::to_string(server.port()));
            Order().OrderID = "ABCD9999E";
            EXPECT_EQ(WritePlotFileForUpload(Order(), &path), 0);
            order = ReadAll(path);
        }
        FtpServerProcess server;
        std::string path;   // the order file
        std::string order;  // its bytes
    };
    // Runs each order exchange against the awkward server bent by the case's options (an order of about
    // 108 KB, a time-out of 2 s) and checks the code, the box, what the server holds, whether it was asked
    // to delete it, how long it took and that the count of bytes taken the window shows never went back.
    void RunUploadCases(const std::vector<UploadCase>& cases) {
        const auto failure = [](const std::string& text) {
            return "Failed to communicate with the Tracemill server.\n\n" + text +
                   "\n\nTry again later, or see the online help for more information and suggestions.";
        };
        const std::string earlier = "an earlier order of the same name";
        // A board of some size, so that the order goes out in several chunks and takes the slow server
        // several times the time-out to read.
        for (int i = 0; i < 4000; ++i) PlacePad(100 + (i % 40) * 100, 100 + (i / 40) * 100, Layer::AllCopper, 60, 35);
        ServeOrderExchange();
        Setting("OrderServerTransferTimeout", "2");
        for (const UploadCase& c : cases) {
            SCOPED_TRACE(c.name);
            OrderCase run(*this, c.options);
            ASSERT_NE(run.server.port(), 0);
            FtpServerProcess& server = run.server;
            const std::string& order = run.order;
            const std::string& orderPath = run.path;
            const std::string stored = root_.File("INCOMING/ABCD9999E.PLT");
            if (c.held == Held::Earlier) WriteAll(stored, earlier);
            ASSERT_GT(static_cast<int>(order.size()), 3 * kSlow);
            QElapsedTimer transmitting;  // since the status first told of bytes taken
            CancelWhen cancel([&c, &transmitting] {
                const std::string status = TransferStatusText();
                if (c.cancel == Cancel::WhenSent) return status == "Order sent. Waiting for the server's answer...";
                if (status.rfind("Transmitting data to server: ", 0) != 0) return false;
                if (c.cancel == Cancel::AtTheStart) return true;
                if (status.find(" 0.0K") != std::string::npos) return false;
                if (!transmitting.isValid()) transmitting.start();
                return c.cancel == Cancel::WhileGoingOut || transmitting.elapsed() >= 1000;
            });
            CancelAgainAtStatus again("Waiting for the server's answer to the stopped upload...");
            if (c.cancel != Cancel::No) cancel.Start(c.cancel == Cancel::WhileGoingOut ? 0 : 10);
            if (c.cancel == Cancel::OneSecondInAndAgain) again.Start();
            // Every count of bytes taken the window shows, in order.
            std::vector<double> counts;
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&counts] {
                const std::string head = "Transmitting data to server: ";
                const std::string status = TransferStatusText();
                if (status.rfind(head, 0) != 0) return;
                const double count = std::stod(status.substr(head.size()));
                if (counts.empty() || counts.back() != count) counts.push_back(count);
            });
            watch.start(2);
            QElapsedTimer clock;
            clock.start();
            const int16_t code = SubmitOrderToServer(orderPath, "ABCD9999E");
            const qint64 took = clock.elapsed();
            watch.stop();
            cancel.Stop();
            again.Stop();
            EXPECT_EQ(code, c.code) << server.Log();
            if (c.within != 0) {
                EXPECT_LT(took, c.within);
            }
            EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end())) << ::testing::PrintToString(counts);
            EXPECT_FALSE(fs::exists(orderPath));
            EXPECT_FALSE(IsTransferWindowLoaded());
            switch (c.held) {
                case Held::Whole:
                    EXPECT_EQ(Logged(server, std::string(c.refused ? "KEPT" : "STORED") + " INCOMING/ABCD9999E.PLT " +
                                                 std::to_string(order.size())),
                              1);
                    EXPECT_TRUE(ReadAll(stored) == order);
                    break;
                case Held::Nothing:
                    EXPECT_EQ(Logged(server, c.deleted ? "DELETED INCOMING/ABCD9999E.PLT" : "<- STOR"), 1)
                        << server.Log();
                    EXPECT_FALSE(fs::exists(stored)) << ReadAll(stored).size() << " bytes held\n" << server.Log();
                    break;
                case Held::Part:
                    EXPECT_EQ(Logged(server, "KEPT INCOMING/ABCD9999E.PLT"), 1) << server.Log();
                    EXPECT_LT(ReadAll(stored).size(), order.size());
                    break;
                case Held::Earlier:
                    EXPECT_EQ(ReadAll(stored), earlier);
                    break;
                case Held::Dropped:
                    EXPECT_EQ(Logged(server, "DROPPED INCOMING/ABCD9999E.PLT " + std::to_string(order.size())), 1)
                        << server.Log();
                    EXPECT_FALSE(fs::exists(stored));
                    break;
            }
            const std::string log = server.Log();
            EXPECT_EQ(log.find("<- SIZE") != std::string::npos, c.code == 0 || c.sized) << log;
            EXPECT_EQ(log.find("<- DELE") != std::string::npos, c.deleted) << log;
            if (c.code == FtpCode::Cancelled || c.code == 0) {
                EXPECT_TRUE(boxes_.Calls().empty());
                continue;
            }
            ASSERT_EQ(boxes_.Calls().size(), 1u);
            // A refusal after the last byte says so when the order may stand whole all the same.
            const bool givenUp = FtpSession().UploadGivenUp != 0;
            EXPECT_EQ(boxes_.Calls()[0].text,
                      c.code != FtpCode::UploadUnconfirmed ? failure(GetFTPErrorText(c.code))
                      : givenUp ? OrderUnconfirmedBox("ABCD-9999-E", UnconfirmedOrder::DeletionUnconfirmed)
                      : c.refused ? OrderUnconfirmedBox("ABCD-9999-E", UnconfirmedOrder::RefusalUndeleted)
                                : OrderUnconfirmedBox("ABCD-9999-E", false));
            EXPECT_EQ(boxes_.Calls()[0].icon, platform::Icon::Warning);
            if (c.code == FtpCode::UploadUnconfirmed && !givenUp) {
                EXPECT_EQ(GetFTPErrorText(code),
                          c.refused ? "The whole order was sent to the remote server, which refused it but did not "
                                    "confirm that it deleted what it received, so the order may have been placed."
                                  : "The whole order was sent to the remote server, but its answer did not come, so "
                                    "the order may have been placed.");
            }
        }
    }
};

// A server or relay that answers before its greeting, or speaks in the clear after its 234, is never
// logged in to: 211 at once, and the server saw at most AUTH TLS in the clear. The second lock is tried
// alone too: with the replies before TLS acted on as after it, the client still sends nothing else.
TEST_F(HostileRoadTest, NothingButAuthGoesOutBeforeTls) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        bool firstLock;
        const char* clear;  // what the server may have seen in the clear
    };
    const Case cases[] = {
        {"331 before the greeting", {"--before-greeting", "331 password please"}, true, ""},
        {"230 before the greeting", {"--before-greeting", "230 Logged in"}, true, ""},
        {"331 before the greeting, second lock alone",
         {"--before-greeting", "331 password please"},
         false,
         ""},
        {"230 before the greeting, second lock alone", {"--before-greeting", "230 Logged in"}, false, ""},
        {"a few clear bytes after the 234", {"--clear-after-auth", "100"}, true, "b'AUTH TLS\\r\\n'"},
        {"112 KB of clear bytes after the 234", {"--clear-after-auth", "114688"}, true, "b'AUTH TLS\\r\\n'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetRepliesCheckedBeforeTls(c.firstLock);
        FtpServerProcess server(root_.Path(), pem_, FtpServerProcess::Awkward{c.options});
        ASSERT_NE(server.port(), 0);
        QElapsedTimer clock;
        clock.start();
        const int16_t code = ConnectAndDownload(server);
        EXPECT_LT(clock.elapsed(), kPromptMs);
        EXPECT_EQ(code, FtpCode::NotVerified);
        EXPECT_EQ(GetFTPErrorText(code), kNotVerified);
        EXPECT_FALSE(IsTransferWindowLoaded());
        EXPECT_EQ(ClearBytes(server), c.clear) << server.Log();
        EXPECT_EQ(server.Log().find(kPassword), std::string::npos) << server.Log();
        EXPECT_TRUE(FilesIn(custom_.Path()).empty());
    }
}

// Once the server has said 226, only a size it gives that differs from the order's means the order did
// not arrive whole (as proftpd and pure-ftpd keep half of it when a relay drops the last record and the
// TLS close): 214, and the server is asked to delete its copy (a refusal changes nothing). A refusal or
// a reply without a size leaves the 226 standing; a check without any reply (a cut, a silence, Cancel)
// is 215, the order may have been placed, and nothing is deleted. The local order file is gone in
// every case.
TEST_F(HostileRoadTest, TheCheckAfterThe226) {
    enum class Held { Whole, Half, Nothing };
    struct Case {
        const char* name;
        std::vector<std::string> options;
        int16_t code;
        Held held;  // what the server holds afterwards
        bool cancel = false;  // Cancel pressed while the status reads that the file is being checked
    };
    const Case cases[] = {
        {"stored short, deleted on request", {"--hostile", "stor-short"}, FtpCode::UploadIncomplete, Held::Nothing},
        {"stored short, delete refused",
         {"--hostile", "stor-short", "--reply", "DELE=550 Permission denied."},
         FtpCode::UploadIncomplete,
         Held::Half},
        {"stored short, words after the size",
         {"--hostile", "stor-short", "--size-words", " bytes"},
         FtpCode::UploadIncomplete,
         Held::Nothing},
        {"SIZE answered", {}, 0, Held::Whole},
        {"SIZE answered with words after the size", {"--size-words", " bytes"}, 0, Held::Whole},
        {"SIZE not implemented (502)", {"--reply", "SIZE=502 Command not implemented."}, 0, Held::Whole},
        {"SIZE unknown (500)", {"--reply", "SIZE=500 Unknown command."}, 0, Held::Whole},
        {"SIZE refused (550)", {"--reply", "SIZE=550 Could not get file size."}, 0, Held::Whole},
        {"SIZE answered without a size", {"--reply", "SIZE=213 about 35 KB"}, 0, Held::Whole},
        {"control connection cut at SIZE", {"--close-at", "SIZE"}, FtpCode::UploadUnconfirmed, Held::Whole},
        {"stored short, control connection cut at SIZE",
         {"--hostile", "stor-short", "--close-at", "SIZE"},
         FtpCode::UploadUnconfirmed,
         Held::Half},
        {"SIZE never answered", {"--silent", "SIZE"}, FtpCode::UploadUnconfirmed, Held::Whole},
        {"Cancel while checking", {"--silent", "SIZE"}, FtpCode::UploadUnconfirmed, Held::Whole, true},
    };
    const std::string incomplete =
        "Failed to communicate with the Tracemill server.\n\nThe order did not arrive whole at the remote server, "
        "so it was not placed.\n\nTry again later, or see the online help for more information and suggestions.";
    ServeOrderExchange();
    CancelAtStatus cancelWhileChecking("Checking the file on the server...");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderCase run(*this, c.options);
        ASSERT_NE(run.server.port(), 0);
        FtpServerProcess& server = run.server;
        const std::string& order = run.order;
        const std::string& orderPath = run.path;
        if (c.cancel) cancelWhileChecking.Start();
        QElapsedTimer clock;
        clock.start();
        const int16_t code = SubmitOrderToServer(orderPath, "ABCD9999E");
        const qint64 took = clock.elapsed();
        cancelWhileChecking.Stop();
        EXPECT_EQ(code, c.code) << server.Log();
        // Only a silence waits for the time-out.
        const bool silence = c.options == std::vector<std::string>{"--silent", "SIZE"} && !c.cancel;
        EXPECT_EQ(took < kPromptMs, !silence) << took;
        EXPECT_FALSE(fs::exists(orderPath));
        EXPECT_FALSE(IsTransferWindowLoaded());
        EXPECT_EQ(Logged(server, "<- SIZE INCOMING/ABCD9999E.PLT"), 1) << server.Log();
        const std::string stored = root_.File("INCOMING/ABCD9999E.PLT");
        switch (c.held) {
            case Held::Whole:
                EXPECT_TRUE(ReadAll(stored) == order);
                break;
            case Held::Half:
                EXPECT_EQ(ReadAll(stored).size(), order.size() / 2);
                break;
            case Held::Nothing:
                EXPECT_FALSE(fs::exists(stored));
                break;
        }
        EXPECT_EQ(Logged(server, "<- DELE INCOMING/ABCD9999E.PLT"), c.code == FtpCode::UploadIncomplete ? 1 : 0)
            << server.Log();
        if (c.code == 0) {
            EXPECT_TRUE(boxes_.Calls().empty());
            continue;
        }
        ASSERT_EQ(boxes_.Calls().size(), 1u);
        EXPECT_EQ(boxes_.Calls()[0].text, c.code == FtpCode::UploadIncomplete ? incomplete : OrderUnconfirmedBox("ABCD-9999-E"));
        EXPECT_EQ(boxes_.Calls()[0].icon, platform::Icon::Warning);
    }
}

// The last byte of the order has gone only once the server's side has acknowledged it; the server may
// then hold the whole order before it answers. Its refusal is told below; when no answer comes (the control connection closed in order or cut, a 421, a
// silence) the order may have been placed: 215, with the box that says only what is known, no check and
// nothing deleted on the server. Cancel while the answer is awaited waits a few seconds more for it: a
// 226 in that time places the order, none gives 215. A slow upload that keeps moving does not time out,
// however long it lasts. The local order file is gone in every case.
TEST_F(HostileRoadTest, TheAnswerToTheUpload) {
    const std::string slow = std::to_string(kSlow);
    RunUploadCases({
        {"226 left out, control connection closed in order", {"--after-stor", "close"}, FtpCode::UploadUnconfirmed,
         Held::Whole},
        {"226 left out, control connection cut", {"--after-stor", "cut"}, FtpCode::UploadUnconfirmed, Held::Whole},
        {"no 226 ever", {"--after-stor", "silent"}, FtpCode::UploadUnconfirmed, Held::Whole, Cancel::No, false, 0},
        {"421 in place of the 226", {"--after-stor", "421 Service not available, closing control connection."},
         FtpCode::UploadUnconfirmed, Held::Whole},
        {"Cancel while the answer is awaited, the 226 coming 1 s later", {"--hold-226", "1"}, 0, Held::Whole,
         Cancel::WhenSent},
        {"Cancel while the answer is awaited, the 226 held past the wait", {"--hold-226", "8"},
         FtpCode::UploadUnconfirmed, Held::Whole, Cancel::WhenSent, false, 0},
        {"Cancel while the answer of a slow server is awaited, the 226 1.5 s later",
         {"--read-rate", slow, "--hold-226", "1.5"}, 0, Held::Whole, Cancel::WhenSent, false, 0},
        {"a slow upload longer than the time-out", {"--read-rate", slow}, 0, Held::Whole, Cancel::No, false, 0},
    });
}

// A refusal after the last byte (as servers answer when only the TLS close of the upload was lost on
// the way, keeping the whole file) is a failure once the server holds less than the whole order: what it
// kept is asked to go, and when it does not confirm that (an incoming folder that forbids deletion) it is
// asked the size it holds within the same bound. Only a size smaller than the order's leaves the refusal.
// The whole size, a larger one, no answer, or a reply without a size (550, which a folder that denies SIZE
// as it denies DELE answers too, 502, 500) is 215 with the box that names the order and the refusal: a
// server that will not say what it holds may hold the whole order, even one that in fact removed it.
// Each case runs without a Cancel and with one at "Order sent" (the refusal held back a second, so that
// the press comes first), which bounds the deletion and the size check to about 3 s together; without it
// they take at most about 15 s.
TEST_F(HostileRoadTest, ARefusalAfterTheLastByte) {
    struct Refusal {
        const char* name;
        std::vector<std::string> options;  // besides the refusal after the last byte
        int16_t code;
        Held held;
        bool sized;
        qint64 within;  // ms, without the Cancel
    };
    const std::vector<std::string> deleteRefused = {"--reply", "DELE=550 Permission denied."};
    const auto with = [](std::vector<std::string> options, const std::vector<std::string>& more) {
        options.insert(options.end(), more.begin(), more.end());
        return options;
    };
    const Refusal refusals[] = {
        {"the whole order kept, its deletion refused", deleteRefused, FtpCode::UploadUnconfirmed, Held::Whole, true,
         kPromptMs},
        {"half the order kept, its deletion refused", with(deleteRefused, {"--hostile", "stor-short"}),
         FtpCode::HostError, Held::Part, true, kPromptMs},
        {"its deletion confirmed", {}, FtpCode::HostError, Held::Nothing, false, kPromptMs},
        {"its deletion refused, its size never told", with(deleteRefused, {"--silent", "SIZE"}),
         FtpCode::UploadUnconfirmed, Held::Whole, true, 17000},
        {"its deletion and its size denied (550), as an upload-only folder denies them",
         with(deleteRefused, {"--reply", "SIZE=550 Permission denied."}), FtpCode::UploadUnconfirmed, Held::Whole,
         true, kPromptMs},
        {"its deletion refused, SIZE not implemented (502)",
         with(deleteRefused, {"--reply", "SIZE=502 Command not implemented."}), FtpCode::UploadUnconfirmed,
         Held::Whole, true, kPromptMs},
        {"its deletion refused, SIZE unknown (500)", with(deleteRefused, {"--reply", "SIZE=500 Unknown command."}),
         FtpCode::UploadUnconfirmed, Held::Whole, true, kPromptMs},
        {"its deletion refused, a size larger than the order's",
         with(deleteRefused, {"--reply", "SIZE=213 999999999"}), FtpCode::UploadUnconfirmed, Held::Whole, true,
         kPromptMs},
        {"removed by the server, so its deletion failed and no size given (550)", {"--drop-refused"},
         FtpCode::UploadUnconfirmed, Held::Dropped, true, kPromptMs},
    };
    std::vector<UploadCase> cases;
    std::vector<std::string> names;
    names.reserve(2 * std::size(refusals));
    for (const Refusal& r : refusals) {
        for (const Cancel cancel : {Cancel::No, Cancel::WhenSent}) {
            const bool pressed = cancel == Cancel::WhenSent;
            names.push_back(std::string(r.name) + (pressed ? ", Cancel at \"Order sent\"" : ""));
            std::vector<std::string> options = with({"--after-stor", "426 Failure reading network stream."}, r.options);
            if (pressed) options = with(options, {"--hold", "426=1", "--hold-from-stor"});
            const qint64 within = pressed ? (r.within > kPromptMs ? 6000 : kPromptMs + 1000) : r.within;
            cases.push_back({.name = names.back().c_str(),
                             .options = options,
                             .code = r.code,
                             .held = r.held,
                             .cancel = cancel,
                             .deleted = true,
                             .within = within,
                             .refused = true,
                             .sized = r.sized});
        }
    }
    RunUploadCases(cases);
}

// Until the last byte, while it is still on its way to a server that reads slowly, Cancel stays a
// cancellation (no box) and a fault or a time-out keeps its own code: the data connection is dropped and
// what the server kept of it is deleted, however late the server answers the upload within the bound,
// unless Cancel is pressed again meanwhile. A server that refused the upload before its 150 opened
// nothing, and an earlier file of that name stays. A data connection's handshake under way is let end
// first, since some servers leave the session when it fails, keeping the file they opened.
TEST_F(HostileRoadTest, AnUploadGivenUpBeforeItsLastByte) {
    const std::string slow = std::to_string(kSlow);
    RunUploadCases({
        {"Cancel while the order goes out", {}, FtpCode::Cancelled, Held::Nothing, Cancel::WhileGoingOut, true},
        {"Cancel while the order is on its way to a slow server", {"--read-rate", slow}, FtpCode::Cancelled,
         Held::Nothing, Cancel::OneSecondIn, true, 0},
        {"Cancel on the way to a slow server that answers the upload 5 s late",
         {"--read-rate", slow, "--hold", "426=5"}, FtpCode::Cancelled, Held::Nothing, Cancel::OneSecondIn, true, 0},
        {"Cancel pressed again while the late answer is awaited", {"--read-rate", slow, "--hold", "426=12"},
         FtpCode::Cancelled, Held::Part, Cancel::OneSecondInAndAgain, false, 8000},
        {"data connection cut by a slow server half-way", {"--read-rate", slow, "--cut-stor", "40000"},
         FtpCode::HostError, Held::Nothing, Cancel::No, true, 0},
        {"data connection cut half-way, the answer 5 s late",
         {"--read-rate", slow, "--cut-stor", "40000", "--hold", "426=5"}, FtpCode::HostError, Held::Nothing,
         Cancel::No, true, 0},
        {"a slow server that stops reading half-way", {"--read-rate", slow, "--stall-stor", "40000"},
         FtpCode::TimedOut, Held::Nothing, Cancel::No, true, 0},
        {"STOR refused before its 150, Cancel first: the earlier order of that name stays",
         {"--reply", "STOR=553 Could not create file.", "--hold", "553=2"}, FtpCode::Cancelled, Held::Earlier,
         Cancel::AtTheStart, false, 6000},
        {"Cancel while the data connection's handshake is under way, at a server that leaves when it fails",
         {"--create-at-stor", "--slow-data-handshake", "1", "--leave-on-failed-handshake"}, FtpCode::Cancelled,
         Held::Nothing, Cancel::AtTheStart, true, 6000},
    });
}

// The server closes the data connection before its handshake, then says why: the reply is the verdict,
// every time (the close tends to come first). Without a reply in the grace, or with one that says the
// transfer went on, the close itself is the fault.
TEST_F(HostileRoadTest, DataConnectionClosedBeforeItsHandshakeYieldsToTheReply) {
    struct Case {
        const char* reply;
        int16_t code;
        int runs;
    };
    const Case cases[] = {
        {"550 No such file.", FtpCode::NoSuchFile, 20},
        {"450 File busy.", FtpCode::FileBusy, 20},
        {"", FtpCode::HostError, 2},
        {"226 Done.", FtpCode::HostError, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("reply \"") + c.reply + "\"");
        FtpServerProcess server(
            root_.Path(), pem_,
            FtpServerProcess::Awkward{{"--hostile", "close-data", "--after-close", c.reply}});
        ASSERT_NE(server.port(), 0);
        int right = 0;
        for (int run = 0; run < c.runs; ++run) {
            QElapsedTimer clock;
            clock.start();
            const int16_t code = ConnectAndDownload(server);
            EXPECT_LT(clock.elapsed(), kPromptMs);
            if (code == c.code) ++right;
            EXPECT_TRUE(FilesIn(custom_.Path()).empty());
            EXPECT_FALSE(IsTransferWindowLoaded());
        }
        EXPECT_EQ(right, c.runs);
        EXPECT_EQ(Logged(server, "HOSTILE close-data", c.runs), c.runs);
    }
}

}  // namespace

namespace {

using namespace hostile;

// How Cancel is pressed first in the cases of the Cancel button: once the upload has been going a second
// (a large order to a slow server then has most of it still on this computer), once every chunk has
// been handed to the system and sent (a server that reads at once then has it all, before the client has
// seen that it took the last byte), or when the window says the order was sent.
enum class FirstPress { OneSecondIn, AllHandedOver, WhenSent };

struct PressCase {
    const char* name;
    size_t size;
    std::vector<std::string> options;
    FirstPress first;
    double again;  // seconds after the first press that Cancel is pressed again (0: not again)
    int16_t code;
    bool givenUp;   // 215 of an upload given up after it had all left, rather than of its answer
    bool deleted;   // the server was asked to delete what it received, and did
    double within;  // seconds from the last press that counted to the end, at most
    double after;   // ... and at least
};

const char* const kStoppedStatus = "Waiting for the server's answer to the stopped upload...";
const char* const kDeleteStatus = "Asking the server to delete what it received...";
const char* const kSent = "Order sent. Waiting for the server's answer...";

// Runs each upload against the awkward server bent by the case's options, presses Cancel as the case
// says, and checks the code, what the server holds, how long after the press the window went, and what
// the window said meanwhile.
class CancelPressTest : public HostilePeerTest {
   protected:
    void RunPressCases(const std::vector<PressCase>& cases) {
        for (const PressCase& c : cases) {
            SCOPED_TRACE(c.name);
            fs::remove_all(root_.File("INCOMING"));
            fs::create_directory(root_.File("INCOMING"));
            const std::string stored = root_.File("INCOMING/X.PLT");
            const std::string order = Pattern(c.size);
            WriteAll(CustomFile("x"), order);
            FtpServerProcess server(root_.Path(), pem_, FtpServerProcess::Awkward{c.options});
            ASSERT_NE(server.port(), 0);
            ASSERT_EQ(Connect(server), 0);
            const int32_t chunks = static_cast<int32_t>((c.size + kUploadChunkBytes - 1) / kUploadChunkBytes);

            QElapsedTimer clock;
            double firstAt = -1, againAt = -1;
            CancelWhen first([&] {
                const std::string status = TransferStatusText();
                bool now = false;
                switch (c.first) {
                    case FirstPress::OneSecondIn:
                        now = clock.elapsed() >= 1000 && status.rfind("Transmitting data to server: ", 0) == 0;
                        break;
                    case FirstPress::AllHandedOver:
                        // The press is handled a moment late, as on a busy machine: by then the server has
                        // every byte, but the client has not yet seen that it took the last.
                        now = FtpSession().ChunksSent >= chunks;
                        if (now) std::this_thread::sleep_for(std::chrono::milliseconds(300));
                        break;
                    case FirstPress::WhenSent: now = status == kSent; break;
                }
                if (now) firstAt = platform::MonotonicSeconds();
                return now;
            });
            CancelWhen again([&] {
                if (firstAt < 0 || platform::MonotonicSeconds() - firstAt < c.again) return false;
                againAt = platform::MonotonicSeconds();
                return true;
            });
            // What the window said from the first press on.
            std::vector<std::pair<std::string, std::string>> said;
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (firstAt < 0 || !IsTransferWindowLoaded()) return;
                const std::pair<std::string, std::string> now{TransferOperationText(), TransferStatusText()};
                if (said.empty() || said.back() != now) said.push_back(now);
            });
            first.Start(0);
            if (c.again > 0) again.Start(5);
            watch.start(2);
            clock.start();
            const int16_t code = FTPUploadFile("Uploading.", CustomFile("x"), "INCOMING/X.PLT", kTimeout);
            const double ended = platform::MonotonicSeconds();
            first.Stop();
            again.Stop();
            watch.stop();

            EXPECT_EQ(code, c.code) << server.Log();
            EXPECT_EQ(FtpSession().UploadGivenUp != 0 && code == FtpCode::UploadUnconfirmed, c.givenUp);
            EXPECT_FALSE(IsTransferWindowLoaded());
            ASSERT_GE(firstAt, 0);
            // A press sooner than a second after the first is the same press.
            const double last = againAt >= 0 && c.again >= 1 ? againAt : firstAt;
            EXPECT_LE(ended - last, c.within);
            EXPECT_GE(ended - last, c.after);
            const std::string log = server.Log();
            EXPECT_EQ(Logged(server, "DELETED INCOMING/X.PLT"), c.deleted ? 1 : 0) << log;
            if (c.deleted || code == FtpCode::Cancelled) {
                EXPECT_NE(ReadAll(stored), order) << "a plain cancellation never leaves the whole order";
            }
            if (c.deleted) {
                EXPECT_FALSE(fs::exists(stored));
            }
            // Once Cancel was pressed the upload's progress no longer shows; the wait for the server's
            // answer to the upload and for the deletion are told as such.
            bool asked = false;
            for (const auto& [operation, status] : said) {
                SCOPED_TRACE(operation + " / " + status);
                EXPECT_NE(status.rfind("Transmitting data to server: ", 0), 0u);
                if (status == kStoppedStatus || status == kDeleteStatus) {
                    EXPECT_EQ(operation, "Withdrawing the unfinished upload from the server.");
                }
                if (status == kDeleteStatus) asked = true;
            }
            if (asked) {
                EXPECT_NE(log.find("<- DELE"), std::string::npos) << log;
            }
            if (c.first != FirstPress::WhenSent) {
                EXPECT_NE(std::find_if(said.begin(), said.end(), [](const auto& s) { return s.second == kStoppedStatus; }),
                          said.end());
            }
        }
    }
};

// A double-click is one press: the deletion it waits for goes ahead. A second press a second or more
// after the first ends the wait at once. Where the whole order had left this computer and the deletion
// was not confirmed, the upload may stand whole on the server: 215, not a cancellation. The window ends
// as the manual says: within about 15 s of the press when the answer never comes, about 5 s after a
// press at "Order sent", and at most about 3 s more for the check of an order whose answer came, or for
// the deletion of one refused or found cut.
TEST_F(CancelPressTest, TheCancelButton) {
    const std::string slow = std::to_string(kSlow);
    RunPressCases({
        {"double-click, the answer 0.5 s late", 1000000, {"--read-rate", slow, "--hold", "426=0.5"},
         FirstPress::OneSecondIn, 0.15, FtpCode::Cancelled, false, true, 3.0, 0},
        {"a second press 2 s later, the answer 12 s late", 1000000, {"--read-rate", slow, "--hold", "426=12"},
         FirstPress::OneSecondIn, 2.0, FtpCode::Cancelled, false, false, 0.6, 0},
        {"the whole order sent, its deletion confirmed", 60000, {"--hold", "426=0.5"}, FirstPress::AllHandedOver, 0,
         FtpCode::Cancelled, false, true, 3.0, 0},
        {"the whole order sent, a second press", 60000, {"--hold", "426=12"}, FirstPress::AllHandedOver, 2.0,
         FtpCode::UploadUnconfirmed, true, false, 0.6, 0},
    });
}

TEST_F(CancelPressTest, TheWindowEndsWhenTheManualSays) {
    RunPressCases({
        {"the whole order sent, the answer past the wait", 60000, {"--hold", "426=30"}, FirstPress::AllHandedOver,
         0, FtpCode::UploadUnconfirmed, true, false, 15.6, 14.5},
        {"at \"Order sent\", no answer", 60000, {"--after-stor", "silent"}, FirstPress::WhenSent, 0,
         FtpCode::UploadUnconfirmed, false, false, 5.6, 4.5},
        {"at \"Order sent\", the answer 1 s late and the size never told", 60000,
         {"--hold-226", "1", "--hold", "213=30"}, FirstPress::WhenSent, 0, FtpCode::UploadUnconfirmed, false, false,
         4.6, 3.5},
        // The deletions that follow such a press share that brief bound; the server deletes at once but
        // its confirmation never comes in time, so the refused order may stand whole there: 215.
        {"at \"Order sent\", refused 1 s later, the deletion unconfirmed", 60000,
         {"--after-stor", "452 Insufficient storage space.", "--hold", "452=1", "--hold", "250=30", "--hold-from-stor"},
         FirstPress::WhenSent, 0, FtpCode::UploadUnconfirmed, false, true, 4.6, 3.5},
        {"at \"Order sent\", refused 1 s later, a second press during the deletion", 60000,
         {"--after-stor", "452 Insufficient storage space.", "--hold", "452=1", "--hold", "250=30", "--hold-from-stor"},
         FirstPress::WhenSent, 2.0, FtpCode::UploadUnconfirmed, false, true, 0.6, 0},
        {"at \"Order sent\", the answer 1 s late, a cut copy, the deletion unconfirmed", 60000,
         {"--hold-226", "1", "--hostile", "stor-short", "--hold", "250=30", "--hold-from-stor"}, FirstPress::WhenSent,
         0, FtpCode::UploadIncomplete, false, true, 4.6, 3.5},
    });
}

}  // namespace
