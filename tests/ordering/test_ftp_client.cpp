/*
 * Tests the FTP client's connect, upload, download and log-off calls. The peers are a real local
 * server process (plain or TLS, with certificates made per test) and a ScriptedPeer whose
 * per-command handlers return canned replies. The tests check the returned codes, that a failed
 * download leaves no file, that the transfer window is loaded only during a session, and the calls
 * made to enable the main menus. Every setting the client reads is saved under the Tracemill
 * Startup section before connecting. A last group checks the transfer window on its own.
 */
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "ordering/dialogs/transfer_window.h"
#include "ordering/ftp_client.h"
#include "tests/ordering/ftp_test_peers.h"
#include "tests/ordering/ordering_fixture.h"

namespace {

class FtpClientTest : public OrderingTest {
   protected:
    // The pause is set to zero and TLS is not required, so the plain tests run without delay. The
    // menu hook is captureless, so it records into a function-static vector, which is cleared here
    // for every test.
    void SetUp() override {
        OrderingTest::SetUp();
        Setting("OrderServerPauseSeconds", "0");
        Setting("OrderServerRequireTls", "False");
        ProgramRoles roles = Roles();
        roles.EnableMainMenus = [](int16_t enabled) { MenuCalls().push_back(enabled); };
        SetProgramRoles(roles);
        MenuCalls().clear();
    }
    static void Setting(const std::string& key, const std::string& value) {
        platform::SaveSetting("Tracemill", "Startup", key, value);
    }
    static std::vector<int16_t>& MenuCalls() {
        static std::vector<int16_t> calls;
        return calls;
    }
    // The port reaches the client only through the OrderServerPort setting, so the setting must be
    // saved before FTPConnect runs.
    int16_t Connect(int port, int32_t timeout = 10, const std::string& host = "127.0.0.1") {
        Setting("OrderServerPort", std::to_string(port));
        return FTPConnect(host, "anonymous", "customer@example.com", timeout, "Connecting to the Tracemill server.");
    }
};

TEST_F(FtpClientTest, UploadsAndDownloadsArriveIntactOverOneLogin) {
    TempFolder root;
    std::filesystem::create_directory(root.File("INCOMING"));
    FtpServerProcess server(root.Path());
    ASSERT_NE(server.port(), 0);
    ASSERT_EQ(Connect(server.port()), 0);
    EXPECT_TRUE(IsTransferWindowLoaded());
    EXPECT_EQ(MenuCalls(), std::vector<int16_t>{0});
    // Sizes run from empty through one byte to 32769 bytes, and each file must arrive byte for
    // byte over the same login.
    for (size_t size : {size_t{0}, size_t{1}, size_t{16384}, size_t{32769}}) {
        SCOPED_TRACE(size);
        const std::string name = "F" + std::to_string(size) + ".PLT";
        WriteAll(custom_.File(name), Pattern(size));
        ASSERT_EQ(FTPUploadFile("Uploading.", custom_.File(name), "INCOMING/" + name, 10), 0);
        EXPECT_EQ(ReadAll(root.File("INCOMING/" + name)), Pattern(size));
    }
    ASSERT_EQ(FTPDownloadFile("Downloading.", "/INCOMING/F32769.PLT", custom_.File("back"), 10, 1 << 20), 0);
    EXPECT_EQ(ReadAll(custom_.File("back")), Pattern(32769));
    EXPECT_EQ(TransferStatusText(), "Done.");
    EXPECT_EQ(FTPLogOff("Closing.", 10), 0);
    EXPECT_FALSE(IsTransferWindowLoaded());
    // Menus are disabled (0) once on connect and enabled (-1) once on log-off.
    EXPECT_EQ(MenuCalls(), (std::vector<int16_t>{0, -1}));
    const std::string log = server.Log();
    size_t types = 0;
    // The server's log marks received commands with "<- ". Exactly one TYPE over four uploads and
    // a download means the client sets the transfer type once per login.
    for (size_t at = log.find("<- TYPE"); at != std::string::npos; at = log.find("<- TYPE", at + 1)) ++types;
    EXPECT_EQ(types, 1u);
}

TEST_F(FtpClientTest, DownloadStopsAtItsSizeBound) {
    TempFolder root;
    WriteAll(root.File("big"), Pattern(5000));
    FtpServerProcess server(root.Path());
    ASSERT_NE(server.port(), 0);
    ASSERT_EQ(Connect(server.port()), 0);
    // The 5000-byte file exceeds the 4999-byte bound. The call returns 206 and must leave neither
    // a partial file nor the window behind.
    EXPECT_EQ(FTPDownloadFile("Downloading.", "/big", custom_.File("big"), 10, 4999), 206);
    EXPECT_FALSE(std::filesystem::exists(custom_.File("big")));
    EXPECT_FALSE(IsTransferWindowLoaded());
}

class FtpsClientTest : public FtpClientTest {
   protected:
    // This runs after the members are constructed, so root_ already exists when INCOMING is
    // created in it.
    void SetUp() override {
        FtpClientTest::SetUp();
        Setting("OrderServerRequireTls", "True");
        std::filesystem::create_directory(root_.File("INCOMING"));
    }
    TempFolder certs_;
    TempFolder root_;
};

TEST_F(FtpsClientTest, VerifiedServerGetsTheFilesEncrypted) {
    std::string pem;
    ASSERT_TRUE(MakeTestCertificate(certs_.Path(), "server", "IP:127.0.0.1", &pem));
    Setting("OrderServerTrustedCertificateFile", pem);
    FtpServerProcess server(root_.Path(), pem);
    ASSERT_NE(server.port(), 0);
    ASSERT_EQ(Connect(server.port(), 10, "127.0.0.1"), 0);
    WriteAll(custom_.File("o.PLT"), Pattern(32769));
    ASSERT_EQ(FTPUploadFile("Uploading.", custom_.File("o.PLT"), "INCOMING/O.PLT", 10), 0);
    EXPECT_EQ(ReadAll(root_.File("INCOMING/O.PLT")), Pattern(32769));
    ASSERT_EQ(FTPDownloadFile("Downloading.", "/INCOMING/O.PLT", custom_.File("back"), 10, 1 << 20), 0);
    EXPECT_EQ(ReadAll(custom_.File("back")), Pattern(32769));
    EXPECT_EQ(FTPLogOff("Closing.", 10), 0);
    const std::string log = server.Log();
    // These lines show that the login went through AUTH TLS and the data channel was protected.
    EXPECT_NE(log.find("<- AUTH TLS"), std::string::npos);
    EXPECT_NE(log.find("<- PROT P"), std::string::npos);
}

TEST_F(FtpsClientTest, UnverifiedServersAreRefusedBeforeTheLogin) {
    struct Case {
        const char* name;
        const char* altNames;
        bool trusted;
    };
    // One certificate is trusted but names another host. The other names the right address but is
    // not trusted, because the trusted-file setting is left empty.
    const Case cases[] = {
        {"certificate for another name", "DNS:other.example", true},
        {"certificate nobody trusts", "IP:127.0.0.1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string pem;
        ASSERT_TRUE(MakeTestCertificate(certs_.Path(), c.trusted ? "trusted" : "untrusted", c.altNames, &pem));
        Setting("OrderServerTrustedCertificateFile", c.trusted ? pem : "");
        FtpServerProcess server(root_.Path(), pem);
        ASSERT_NE(server.port(), 0);
        EXPECT_EQ(Connect(server.port(), 10, "127.0.0.1"), FtpCode::NotVerified);
        EXPECT_FALSE(IsTransferWindowLoaded());
        const std::string log = server.Log();
        // The absence of USER and PASS in the log shows the refusal came before any credentials
        // were sent.
        EXPECT_EQ(log.find("<- USER"), std::string::npos) << log;
        EXPECT_EQ(log.find("<- PASS"), std::string::npos);
    }
}

TEST_F(FtpsClientTest, ServerRefusingTlsGetsNothing) {
    ScriptedPeer peer;
    peer.handlers["AUTH"] = [](const std::string&) { return std::string("502 not here\r\n"); };
    EXPECT_EQ(Connect(peer.port()), FtpCode::NotVerified);
    // A refused AUTH stops the session. No further command follows, so the client never falls back
    // to plain text.
    EXPECT_EQ(peer.commands, std::vector<std::string>{"AUTH TLS"});
}

TEST_F(FtpClientTest, RepliesSplitAcrossArrivalsAndMultiLineReplies) {
    ScriptedPeer peer;
    peer.greeting = {"22", "0-Welcome\r\n", "221 is text inside the greeting\r\n220 ready\r", "\n"};
    peer.handlers["PASS"] = [](const std::string&) {
        // Lines with other codes inside a 230- reply are text. Only "230 " ends it.
        return std::string("230-Hello\r\n331 still text\r\n530 still text\r\n230 logged in\r\n");
    };
    ASSERT_EQ(Connect(peer.port()), 0);
    EXPECT_EQ(peer.Count("USER"), 1);
    EXPECT_EQ(peer.Count("PASS"), 1);
    peer.files["A"] = "alpha";
    peer.files["B"] = "beta";
    ASSERT_EQ(FTPDownloadFile("d", "A", custom_.File("a"), 5, 100), 0);
    ASSERT_EQ(FTPDownloadFile("d", "B", custom_.File("b"), 5, 100), 0);
    EXPECT_EQ(ReadAll(custom_.File("b")), "beta");
    // Two downloads, yet one TYPE: the type is kept across transfers.
    EXPECT_EQ(peer.Count("TYPE"), 1);
    EXPECT_EQ(FTPLogOff("c", 5), 0);
}

TEST_F(FtpClientTest, DataGoesToTheControlPeerWhateverThePassiveReplyNames) {
    ScriptedPeer peer;
    // The data connection must go to the control connection's peer. If the client used this
    // address, the download would fail.
    peer.passiveAddress = "127,0,0,2";  // nothing listens there
    peer.files["A"] = "alpha";
    ASSERT_EQ(Connect(peer.port()), 0);
    EXPECT_EQ(FTPDownloadFile("d", "A", custom_.File("a"), 5, 100), 0);
    EXPECT_EQ(ReadAll(custom_.File("a")), "alpha");
    FTPLogOff("c", 5);
}

TEST_F(FtpClientTest, ErrorRepliesGiveTheirCodes) {
    struct Case {
        const char* name;
        const char* command;
        std::string reply;
        int16_t code;
    };
    // Reply codes map to 204 for 530, 207 for 550, 208 for 450 and 209 for 501. Anything else,
    // including a malformed PASV reply or an unending reply line, maps to 206.
    const Case cases[] = {
        {"login refused", "PASS", "530 no\r\n", 204},
        {"file missing", "RETR", "550 no such file\r\n", 207},
        {"file busy", "RETR", "450 busy\r\n", 208},
        {"bad syntax", "PASV", "501 what\r\n", 209},
        {"other refusal", "TYPE", "421 closing\r\n", 206},
        {"passive reply without a bracket", "PASV", "227 Entering Passive Mode 127,0,0,1,4,1\r\n", 206},
        {"passive number above 255", "PASV", "227 Entering Passive Mode (127,0,0,1,256,1)\r\n", 206},
        {"reply line longer than any reply, while logging in", "USER", "331 " + std::string(8 << 20, 'x') + "\r\n",
         206},
        {"reply line longer than any reply, once logged in", "TYPE", std::string(1 << 20, '2'), 206},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPeer peer;
        const std::string reply = c.reply;
        peer.handlers[c.command] = [reply](const std::string&) { return reply; };
        peer.files["A"] = "alpha";
        int16_t code = Connect(peer.port(), 5);
        // A download is tried only when login succeeded, so one code per case comes either from
        // connect or from the transfer.
        if (code == 0) code = FTPDownloadFile("d", "A", custom_.File("a"), 5, 100);
        EXPECT_EQ(code, c.code);
        EXPECT_FALSE(IsTransferWindowLoaded());
        EXPECT_FALSE(std::filesystem::exists(custom_.File("a")));
    }
}

TEST_F(FtpClientTest, DataConnectionDroppedMidDownload) {
    ScriptedPeer peer;
    peer.files["A"] = Pattern(3000);
    // The peer closes the data connection after 1000 of the 3000 bytes, so the download fails and
    // the partial file must be gone.
    peer.dropDataAfter = 1000;
    ASSERT_EQ(Connect(peer.port()), 0);
    EXPECT_EQ(FTPDownloadFile("d", "A", custom_.File("a"), 5, 1 << 20), 206);
    EXPECT_FALSE(std::filesystem::exists(custom_.File("a")));
}

TEST_F(FtpClientTest, SilenceRunsIntoTheTimeOut) {
    ScriptedPeer silent;
    silent.greeting.clear();
    // With no greeting, the one-second wait ends in NotResponding rather than TimedOut.
    EXPECT_EQ(Connect(silent.port(), 1), FtpCode::NotResponding);

    ScriptedPeer mute;
    mute.handlers["TYPE"] = [](const std::string&) { return std::string(); };
    ASSERT_EQ(Connect(mute.port(), 1), 0);
    // TYPE is sent only with the first transfer, so the unanswered TYPE makes the download, not
    // the login, time out.
    EXPECT_EQ(FTPDownloadFile("d", "A", custom_.File("a"), 1, 100), FtpCode::TimedOut);
    EXPECT_FALSE(IsTransferWindowLoaded());
}

TEST_F(FtpClientTest, LineEndsInAnArgumentAreRefused) {
    ScriptedPeer peer;
    ASSERT_EQ(Connect(peer.port()), 0);
    WriteAll(custom_.File("x"), "x");
    // A CR LF in the remote name would smuggle a second command. The upload must be refused before
    // STOR is ever sent.
    EXPECT_EQ(FTPUploadFile("u", custom_.File("x"), "INCOMING/X.PLT\r\nDELE OTHER", 5), 206);
    EXPECT_EQ(peer.Count("DELE"), 0);
    EXPECT_EQ(peer.Count("STOR"), 0);
}

TEST_F(FtpClientTest, CancelDuringAnUploadAbortsTheConnection) {
    ScriptedPeer peer;
    peer.handlers["STOR"] = [](const std::string&) {
        // The server never gets ready; the user presses Cancel in the transfer window, and again once
        // the client waits for the server's answer to delete what it kept, which never comes.
        QTimer::singleShot(100, PressTransferCancel);
        return std::string();
    };
    // This presses Cancel a second time once the status shows the client waiting after the stopped
    // upload.
    CancelAgainAtStatus again("Waiting for the server's answer to the stopped upload...");
    ASSERT_EQ(Connect(peer.port()), 0);
    WriteAll(custom_.File("x"), Pattern(40000));
    again.Start();
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(FTPUploadFile("u", custom_.File("x"), "INCOMING/X.PLT", 30), FtpCode::Cancelled);
    // The 30-second timeout must not be waited out. Both presses together must end the upload
    // within 5 seconds.
    EXPECT_LT(clock.elapsed(), 5000);
    again.Stop();
    // No DELE reaches the peer, and the menus end enabled, as after a normal log-off.
    EXPECT_EQ(peer.Count("DELE"), 0);
    EXPECT_FALSE(IsTransferWindowLoaded());
    EXPECT_EQ(MenuCalls().back(), -1);
}

}  // namespace

namespace {

TEST(TransferWindowTest, StaysOnTopWithoutTakingTheFocus) {
    LoadTransferWindow();
    QWidget* window = nullptr;
    // The window is found among the top-level widgets by its object name.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "FTPFrm") window = w;
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    // The window stays on top and shows without activating, so it does not take the focus from the
    // user's window.
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(window->windowTitle(), "Tracemill");
    SetTransferOperationText("Uploading the plot file to Tracemill server.");
    EXPECT_EQ(window->findChild<QLabel*>("OperationTxt")->text(), "Uploading the plot file to Tracemill server.");
    EXPECT_TRUE(window->findChild<QTimer*>("NetworkTimer")->isActive());
    SetTransferWindowHidden(true);
    EXPECT_FALSE(window->isVisible());
    SetTransferWindowHidden(false);
    EXPECT_TRUE(window->isVisible());
    UnloadTransferWindow();
    EXPECT_FALSE(IsTransferWindowLoaded());
}

}  // namespace
