/*
 * Tests the program's exchanges with its order server: the message-script interpreter, order
 * upload, the connection test, the pricing-file refresh, and the boxes each one shows. The
 * fixtures build on each other. OrderingTest supplies the box recorder boxes_. ExchangeTest adds a
 * teardown check that no box appeared while the transfer window was on screen. ServerExchangeTest
 * runs a plain-FTP server process over a temporary folder, ScriptedExchangeTest uses an in-process
 * peer whose handlers can press Cancel, and AwkwardServerTest runs a TLS server whose options
 * split, withhold or refuse replies. Each test writes the "Startup" settings, calls one exchange,
 * then checks its code, its boxes, the files on both sides, and that no temporary file remains.
 */
#include <sys/stat.h>

#include <QApplication>
#include <QMessageBox>
#include <QTcpServer>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>

#include "layout_document/file_errors.h"
#include "ordering/dialogs/transfer_window.h"
#include "ordering/ftp_client.h"
#include "ordering/order_file.h"
#include "ordering/server_exchanges.h"
#include "tests/ordering/ftp_test_peers.h"
#include "tests/ordering/ordering_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_size_limit.h"

namespace {

namespace fs = std::filesystem;

using MessageScriptTest = OrderingTest;

// Each case feeds one script to RunServerMessageScript and compares two things: whether the script
// ended the exchange, and the texts of the boxes in the order shown. An out-of-window condition
// skips only the line after it, as the second case shows ("skipped" dropped, "next" shown).
// Version 7.0.1 falls in 070000–070099 but not in 070002–070099.
TEST_F(MessageScriptTest, ScriptsShowTheirMessagesWithinTheirWindows) {
    struct Case {
        const char* name;
        const char* script;
        bool ended;
        std::vector<std::string> shown;
        platform::Answer answer = platform::Answer::Ok;
    };
    // Today is 20300615; the program is 7.0.1.
    const Case cases[] = {
        {"date window holds today", "IfDateBetween 20300101 20301231\nShowMsgOk one\\ntwo\n", false, {"one\ntwo"}},
        {"date window of another year", "IfDateBetween 20310101 20311231\nShowMsgOk skipped\nShowMsgOk next\n", false,
         {"next"}},
        {"version window", "IfVersionBetween 070000 070099\r\nShowMsgOk 7.0\r\n", false, {"7.0"}},
        {"version window missed", "IfVersionBetween 070002 070099\nShowMsgOk no\n", false, {}},
        {"condition on the last line", "ShowMsgOk a\nIfDateBetween 20310101 20311231", false, {"a"}},
        {"cancel ends the exchange", "ShowMsgCancel stop\nShowMsgOk never\n", true, {"stop"}},
        {"question answered Cancel", "ShowMsgOkCancel go on?\nShowMsgOk never\n", true, {"go on?"},
         platform::Answer::Cancel},
        {"question answered OK", "ShowMsgOkCancel go on?\nShowMsgOk yes\n", false, {"go on?", "yes"}},
        {"blanks before a command", "   ShowMsgOk   trimmed  \n", false, {"trimmed"}},
        {"unknown words and other case", "showmsgok no\nShowMsg no\n\nHello there\n", false, {}},
        {"escapes", "ShowMsgOk a\\\\b\\x\n", false, {"a\\b"}},
        {"markup shown as typed", "ShowMsgOk <b>bold</b> &amp; <a href=\"x\">link</a>\n", false,
         {"<b>bold</b> &amp; <a href=\"x\">link</a>"}},
        {"control characters dropped", "ShowMsgOk a\tb\x07" "c\x1b[31m\n", false, {"abc[31m"}},
    };
    // SCOPED_TRACE labels any failure with the case name, since all cases share one test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the recorder keeps each case's expected list free of boxes from earlier cases.
        boxes_.Clear();
        if (c.answer != platform::Answer::Ok) boxes_.QueueAnswer(c.answer);
        EXPECT_EQ(RunServerMessageScript(c.script), c.ended);
        std::vector<std::string> shown;
        for (const platform::MessageBoxCall& call : boxes_.Calls()) {
            shown.push_back(call.text);
            // Every box a script raises carries the program's name as its title, whatever the
            // script's text.
            EXPECT_EQ(call.title, "Tracemill");
        }
        EXPECT_EQ(shown, c.shown);
    }
}

// A 10000-character message is cut to exactly kMaxServerMessageLength characters and shown with
// the information icon.
TEST_F(MessageScriptTest, OversizedMessagesAreCut) {
    RunServerMessageScript("ShowMsgOk " + std::string(10000, 'm') + "\n");
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, std::string(kMaxServerMessageLength, 'm'));
    EXPECT_EQ(boxes_.Calls()[0].icon, platform::Icon::Information);
}

// The exchanges' tests: no box of an exchange is ever shown with the transfer window on the screen,
// which stays on top and would cover it.
class ExchangeTest : public OrderingTest {
   protected:
    // Each look holds the window's state at one recorded box, so this check covers every box of
    // every test built on this fixture, before the base teardown runs.
    void TearDown() override {
        for (const TransferWindowAtBoxes::Look& look : windowAtBoxes_.Looks())
            EXPECT_FALSE(look.windowOnScreen) << look.box;
        OrderingTest::TearDown();
    }
    // Built on boxes_, a base-class member that already exists when this member is constructed, so
    // every box the recorder takes also records the transfer window's state.
    TransferWindowAtBoxes windowAtBoxes_{boxes_};
};

// The maker's server as the exchanges expect it: INFO/ with the script and the pricing file, INCOMING/
// for orders; plain FTP so that the exchanges are tested apart from TLS.
class ServerExchangeTest : public ExchangeTest {
   protected:
    // The server port is not written here; StartServer sets it once the server process has picked
    // one. The local pricing file gets a sentinel text, so a test can tell whether an exchange
    // replaced it.
    void SetUp() override {
        ExchangeTest::SetUp();
        fs::create_directory(root_.File("INFO"));
        fs::create_directory(root_.File("INCOMING"));
        Setting("OrderServerHost", "127.0.0.1");
        Setting("OrderServerPauseSeconds", "0");
        Setting("OrderServerRequireTls", "False");
        Setting("OrderServerConnectTimeout", "10");
        Setting("OrderServerTransferTimeout", "10");
        PricingFileContents contents;
        contents.records = StandardPricingRecords();
        WritePricingFile(root_.File("INFO/Pricing.dat"), contents);
        WriteAll(CustomFile("Pricing.dat"), "the old pricing file");
    }
    // Writes one key into the program's "Startup" settings section, where the exchanges read their
    // server options.
    static void Setting(const std::string& key, const std::string& value) {
        platform::SaveSetting("Tracemill", "Startup", key, value);
    }
    // The server is started only on request, so a test can first write the script or, as the
    // connect-failure test does, never start one.
    void StartServer() {
        server_ = std::make_unique<FtpServerProcess>(root_.Path());
        ASSERT_NE(server_->port(), 0);
        Setting("OrderServerPort", std::to_string(server_->port()));
    }
    // Writes the message script the exchanges download from INFO/ on the server.
    void Script(const std::string& text) { WriteAll(root_.File("INFO/MessagesFromServer.txt"), text); }
    std::string OrderFile() {
        Order().OrderID = "ABCD9999E";
        Order().CreditCardNumber = "4111111111111111";
        std::string path;
        EXPECT_EQ(WritePlotFileForUpload(Order(), &path), 0);
        return path;
    }
    // An uploaded or failed order must leave neither its file nor the folder holding it, and the
    // transfer window must be unloaded.
    void ExpectNoOrderFileLeft(const std::string& path) {
        EXPECT_FALSE(fs::exists(path));
        EXPECT_FALSE(fs::exists(fs::path(path).parent_path()));
        EXPECT_FALSE(IsTransferWindowLoaded());
    }

    // root_ is the server's root folder; server_ owns the process, which lives until the fixture
    // is destroyed.
    TempFolder root_;
    std::unique_ptr<FtpServerProcess> server_;
};

// Happy path: the script shows one box, the local pricing file is refreshed, and the order arrives
// byte-for-byte.
TEST_F(ServerExchangeTest, OrderIsUploadedAfterTheScriptAndThePricingFile) {
    Script("ShowMsgOk Welcome\n");
    StartServer();
    const std::string path = OrderFile();
    const std::string bytes = ReadAll(path);
    EXPECT_EQ(SubmitOrderToServer(path, "abcd9999e"), 0);
    EXPECT_EQ(ReadAll(root_.File("INCOMING/ABCD9999E.PLT")), bytes);
    EXPECT_EQ(ReadAll(CustomFile("Pricing.dat")), ReadAll(root_.File("INFO/Pricing.dat")));
    // No downloaded script copy or temporary pricing file may remain in the custom folder.
    EXPECT_FALSE(fs::exists(CustomFile("MessagesFromServer.txt")));
    EXPECT_FALSE(fs::exists(CustomFile("Pricing.tmp")));
    ExpectNoOrderFileLeft(path);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, "Welcome");
    // The script's box comes during the exchange, with its window hidden.
    ASSERT_EQ(windowAtBoxes_.Looks().size(), 1u);
    // The box arrived while the window was loaded; the teardown separately requires it was off
    // screen.
    EXPECT_TRUE(windowAtBoxes_.Looks()[0].windowLoaded);
    // Nothing of the card reaches the settings.
    for (const auto& entry : fs::recursive_directory_iterator(settingsFolder_.Path())) {
        if (entry.is_regular_file()) {
            EXPECT_EQ(ReadAll(entry.path()).find("4111111111111111"), std::string::npos);
        }
    }
}

// Both cases share one server. The script is removed each time and rewritten only for the case
// that has one.
TEST_F(ServerExchangeTest, ScriptStopOrMissingScriptUploadsNothing) {
    struct Case {
        const char* name;
        bool script;
        int16_t code;
        const char* box;
    };
    const Case cases[] = {
        {"script stops the order", true, -1, "Closed for the holidays."},
        {"no script on the server", false, 207, "Failed to communicate with the Tracemill server.\n\nNo such file"},
    };
    StartServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.Clear();
        fs::remove(root_.File("INFO/MessagesFromServer.txt"));
        if (c.script) Script("ShowMsgCancel Closed for the holidays.\n");
        const std::string path = OrderFile();
        // -1 is what a script's Cancel box returns; the missing-script case expects the code
        // listed with it.
        EXPECT_EQ(SubmitOrderToServer(path, "ABCD9999E"), c.code);
        // Neither case uploads anything or replaces the local pricing file.
        EXPECT_TRUE(fs::is_empty(root_.File("INCOMING")));
        EXPECT_EQ(ReadAll(CustomFile("Pricing.dat")), "the old pricing file");
        ExpectNoOrderFileLeft(path);
        ASSERT_FALSE(boxes_.Calls().empty());
        // rfind(text, 0) == 0 is a prefix test: the box must start with the case's words, while
        // the rest, such as the server's own detail, may vary.
        EXPECT_EQ(boxes_.Calls()[0].text.rfind(c.box, 0), 0u) << boxes_.Calls()[0].text;
    }
}

// Listening on port 0 gets a free port from the system, and closing it leaves nothing there, so
// the connection is refused.
TEST_F(ServerExchangeTest, ConnectFailureShowsTheHintAndRemovesTheOrder) {
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    Setting("OrderServerPort", std::to_string(closed.serverPort()));
    closed.close();
    const std::string path = OrderFile();
    // A refused connection is reported as HostNotFound, and that text opens the box.
    EXPECT_EQ(SubmitOrderToServer(path, "ABCD9999E"), FtpCode::HostNotFound);
    ExpectNoOrderFileLeft(path);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    const std::string& text = boxes_.Calls()[0].text;
    EXPECT_EQ(text.rfind("Failed to connect with the Tracemill server.\n\nHost server not found.", 0), 0u);
    // The box also carries the web address of the submission page, so the order can be sent
    // another way.
    EXPECT_NE(text.find("https://www.example.com/submit"), std::string::npos);
}

// The script's window covers all of 2030, which holds today's date, so its box shows. The
// connection test also refreshes pricing and unloads its window.
TEST_F(ServerExchangeTest, TestExchangeRunsTheScriptAndRefreshesPricing) {
    Script("IfDateBetween 20300101 20301231\nShowMsgOk This year only\n");
    StartServer();
    EXPECT_EQ(TestServerConnection(), 0);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(ReadAll(CustomFile("Pricing.dat")), ReadAll(root_.File("INFO/Pricing.dat")));
    EXPECT_FALSE(IsTransferWindowLoaded());
}

// The custom files folder is asked for (which may bring a box of its own, when it cannot be made) before
// an exchange's transfer window is up, never while it is.
std::vector<bool>& WindowUpWhenFolderAsked() {
    static std::vector<bool> asked;
    return asked;
}

// Swaps the GetCustomFilesDirectory role for one that records whether the transfer window is
// loaded each time the folder is asked for, then returns the usual folder.
TEST_F(ServerExchangeTest, TheCustomFolderIsAskedForBeforeTheTransferWindowIsUp) {
    Script("ShowMsgOk Welcome\n");
    StartServer();
    ProgramRoles roles = Roles();
    // The original role is kept so the test can restore it at the end; later tests must not run
    // with this one installed.
    const auto kept = roles.GetCustomFilesDirectory;
    roles.GetCustomFilesDirectory = [] {
        WindowUpWhenFolderAsked().push_back(IsTransferWindowLoaded());
        return *CurrentCustomFolder();
    };
    SetProgramRoles(roles);
    // Both exchanges are run through plain function pointers, each with its own fresh record.
    for (int16_t (*exchange)() : {TestServerConnection, UpdatePricingFileFromServer}) {
        WindowUpWhenFolderAsked().clear();
        EXPECT_EQ(exchange(), 0);
        // Each exchange must ask for the folder at least once, and no asking may happen while the
        // window is loaded.
        EXPECT_FALSE(WindowUpWhenFolderAsked().empty());
        for (const bool up : WindowUpWhenFolderAsked()) EXPECT_FALSE(up);
    }
    EXPECT_EQ(ReadAll(CustomFile("Pricing.dat")), ReadAll(root_.File("INFO/Pricing.dat")));
    roles.GetCustomFilesDirectory = kept;
    SetProgramRoles(roles);
}

// A valid download replaces the pricing file without a word. An invalid one, or one that cannot take
// the file's place, is told while the exchange is still up, with its transfer window hidden and no
// longer saying "Done.", and a replacement that failed names the file and the system's reason; the old
// file stays.
TEST_F(ServerExchangeTest, PricingUpdateReplacesOnlyWithAValidFile) {
    // prepare changes the served file or the local file before the update; the box field holds the
    // whole expected text, or "" when no box should appear.
    struct Case {
        const char* name;
        void (*prepare)(const std::string& served, const std::string& local);
        int16_t code;
        bool replaced;
        std::string box;
    };
    // Replacement failures name the local Pricing.dat and then give the system's reason.
    const std::string target = "The file \"" + CustomFile("Pricing.dat") + "\" can not be written: ";
    const Case cases[] = {
        {"valid download", [](const std::string&, const std::string&) {}, 0, true, ""},
        {"invalid download",
         [](const std::string& served, const std::string&) { WriteAll(served, "not a pricing file"); }, -1, false,
         "The pricing file downloaded is not valid.  Try again later."},
        {"a folder at the pricing file's name",
         [](const std::string&, const std::string& local) {
             // A directory holding an entry cannot be removed as an empty directory, so it stays
             // where the file should go.
             fs::remove(local);
             fs::create_directories(local + "/keep");
         },
         FileError::CannotOpen, false, target + "Is a directory."},
        {"a FIFO at the pricing file's name",
         [](const std::string&, const std::string& local) {
             fs::remove(local);
             // A named pipe at the file's name is expected to give CannotOpen with "Not a file.".
             ASSERT_EQ(::mkfifo(local.c_str(), 0600), 0);
         },
         FileError::CannotOpen, false, target + "Not a file."},
    };
    StartServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.Clear();
        windowAtBoxes_.Clear();
        // remove_all is needed because an earlier case may have left a directory at this name.
        fs::remove_all(CustomFile("Pricing.dat"));
        WriteAll(CustomFile("Pricing.dat"), "the old pricing file");
        PricingFileContents contents;
        contents.records = StandardPricingRecords();
        // The served file is rewritten every case because the invalid case overwrote it.
        WritePricingFile(root_.File("INFO/Pricing.dat"), contents);
        c.prepare(root_.File("INFO/Pricing.dat"), CustomFile("Pricing.dat"));
        EXPECT_EQ(UpdatePricingFileFromServer(), c.code);
        EXPECT_FALSE(IsTransferWindowLoaded());
        // Only a regular file is read. Opening a FIFO for reading would block waiting for a
        // writer, and a directory cannot be read, so both count as the old file left in place.
        const std::string now =
            fs::is_regular_file(CustomFile("Pricing.dat")) ? ReadAll(CustomFile("Pricing.dat")) : "the old pricing file";
        EXPECT_EQ(now, c.replaced ? ReadAll(root_.File("INFO/Pricing.dat")) : "the old pricing file");
        if (c.box.empty()) {
            EXPECT_TRUE(boxes_.Calls().empty());
            continue;
        }
        ASSERT_EQ(boxes_.Calls().size(), 1u);
        EXPECT_EQ(boxes_.Calls()[0].text, c.box);
        ASSERT_EQ(windowAtBoxes_.Looks().size(), 1u);
        const TransferWindowAtBoxes::Look& look = windowAtBoxes_.Looks()[0];
        EXPECT_TRUE(look.windowLoaded);
        EXPECT_FALSE(look.windowOnScreen);
        // When the box appears, the window's status must no longer say the transfer is done.
        EXPECT_NE(look.status, "Done.");
        // The -1 case is the one expected to keep Pricing.tmp.
        if (c.code != -1) {
            EXPECT_FALSE(fs::exists(CustomFile("Pricing.tmp")));  // an invalid download waits for the next one
        }
    }
    // Removes whatever the last case left at the name, which may be a FIFO.
    fs::remove_all(CustomFile("Pricing.dat"));
}

// A download that cannot be written is told in the disk's words, naming the pricing file it was to become
// (not the temporary file) and the folder where none could be made; a write stopped by a file-size limit
// says so (the system's reason), never that the disk is full.
TEST_F(ServerExchangeTest, LocalFaultsDuringTheDownloadAreTheDisks) {
    // Two faults on the local disk during the download: the temporary file cannot be made, or a
    // file-size limit stops the write.
    struct Case {
        const char* name;
        bool full;  // else the temporary file cannot be made
        int16_t code;
        std::string box;
    };
    const Case cases[] = {
        {"temporary file cannot be made", false, 101,
         "The file \"" + CustomFile("Pricing.dat") + "\" can not be written: no new file can be made in the folder \"" +
             fs::path(CustomFile("Pricing.dat")).parent_path().string() + "\": File exists."},
        {"file-size limit", true, 104,
         "The file \"" + CustomFile("Pricing.dat") + "\" can not be written: File too large."},
    };
    StartServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.Clear();
        // A non-empty directory named Pricing.tmp keeps the temporary file from being created,
        // which the expected box reports as "File exists." for the folder.
        if (!c.full) fs::create_directories(CustomFile("Pricing.tmp/keep"));
        int16_t code = 0;
        {
            // The server runs in a process of its own, without the limit.
            std::optional<FileSizeLimit> limit;
            // The limit of 100 bytes holds only inside this block, so it is lifted before the
            // cleanup and checks below. The expected text is the system's reason for a write past
            // the limit.
            if (c.full) limit.emplace(100, FileSizeLimit::Signal::IgnoredHere);
            code = UpdatePricingFileFromServer();
        }
        // Pricing.tmp is removed after the limit is lifted, so the next case starts without it.
        fs::remove_all(CustomFile("Pricing.tmp"));
        EXPECT_EQ(code, c.code);
        ASSERT_EQ(boxes_.Calls().size(), 1u);
        EXPECT_EQ(boxes_.Calls()[0].text, c.box);
        EXPECT_EQ(ReadAll(CustomFile("Pricing.dat")), "the old pricing file");
        EXPECT_FALSE(IsTransferWindowLoaded());
    }
}

// A checked download whose copy into the pricing file's place is stopped by a file-size limit is told
// with the pricing file's name and the system's reason, and the old pricing file stays as it was.
TEST_F(ServerExchangeTest, AReplacementStoppedByAFileSizeLimitNamesThePricingFileAndTheReason) {
    // A valid pricing file larger than 100 bytes (asserted) is placed as Pricing.tmp, so the
    // 100-byte limit must stop the copy over Pricing.dat.
    PricingFileContents contents;
    contents.records = StandardPricingRecords();
    WritePricingFile(CustomFile("Pricing.tmp"), contents);
    ASSERT_GT(fs::file_size(CustomFile("Pricing.tmp")), 100u);
    int16_t code = 0;
    {
        const FileSizeLimit limit(100, FileSizeLimit::Signal::IgnoredHere);
        // The destination comes first and the downloaded source second.
        code = ReplacePricingFile(CustomFile("Pricing.dat"), CustomFile("Pricing.tmp"));
    }
    EXPECT_EQ(code, FileError::WriteFailed);
    // GetFileErrorMessage builds the box text from the code and the file the code was reported
    // against.
    EXPECT_EQ(GetFileErrorMessage(code, CustomFile("Pricing.dat")),
              "The file \"" + CustomFile("Pricing.dat") + "\" can not be written: File too large.");
    EXPECT_EQ(ReadAll(CustomFile("Pricing.dat")), "the old pricing file");
}

// Pricing.dat is a symbolic link to a file in another folder. The update must keep the link and
// rewrite its target, leaving no temporary file in either folder.
TEST_F(ServerExchangeTest, PricingFileIsReplacedThroughItsLink) {
    TempFolder elsewhere;
    WriteAll(elsewhere.File("Pricing.dat"), "the old pricing file");
    fs::remove(CustomFile("Pricing.dat"));
    fs::create_symlink(elsewhere.File("Pricing.dat"), CustomFile("Pricing.dat"));
    StartServer();
    EXPECT_EQ(UpdatePricingFileFromServer(), 0);
    EXPECT_TRUE(fs::is_symlink(CustomFile("Pricing.dat")));
    EXPECT_EQ(ReadAll(elsewhere.File("Pricing.dat")), ReadAll(root_.File("INFO/Pricing.dat")));
    for (const auto& entry : fs::directory_iterator(elsewhere.Path()))
        EXPECT_EQ(entry.path().filename(), "Pricing.dat");  // no temporary file left beside it
    EXPECT_FALSE(fs::exists(CustomFile("Pricing.tmp")));
}

// Two informational boxes from the ordering pages, checked only by opening sentence, embedded
// address and title.
TEST_F(ServerExchangeTest, ServicePageBoxes) {
    ShowServiceNotSupportedMessage(5);
    ShowPlatingHelp();
    ASSERT_EQ(boxes_.Calls().size(), 2u);
    EXPECT_EQ(boxes_.Calls()[0].text.rfind("The \"Swiftlot Service\" option is not currently supported by Tracemill.", 0),
              0u);
    EXPECT_NE(boxes_.Calls()[0].text.find("(www.example.com)"), std::string::npos);
    EXPECT_EQ(boxes_.Calls()[1].title, "Help:  Choosing solder plating");
}

// The manual's Messages table gives the boxes of an order that did not arrive whole and of one that
// may have reached the maker in the words the boxes use, and neither those rows nor the tips they lead
// to name a setting: the box itself names the address to write to.
using OrderBoxManualTest = OrderingTest;

// Reads the help file from the source tree. oneLine collapses every run of whitespace to a single
// space, so box text with line breaks can match the manual's rows.
TEST_F(OrderBoxManualTest, TheManualQuotesTheOrderBoxesAndNamesNoSettingForThem) {
    const std::string manual = ReadFileBytes(std::string(TEST_SOURCE_DIR) + "/help/Tracemill.hlp");
    const auto oneLine = [](const std::string& text) {
        return std::regex_replace(text, std::regex(R"(\s+)"), " ");
    };
    // Five boxes are raised: one communication failure and four kinds of unconfirmed order.
    ShowServerCommunicationFailure(FtpCode::UploadIncomplete);
    ShowOrderUnconfirmed("ABCD9999E", UnconfirmedOrder::AnswerMissing);
    ShowOrderUnconfirmed("ABCD9999E", UnconfirmedOrder::CheckMissing);
    ShowOrderUnconfirmed("ABCD9999E", UnconfirmedOrder::DeletionUnconfirmed);
    ShowOrderUnconfirmed("ABCD9999E", UnconfirmedOrder::RefusalUndeleted);
    ASSERT_EQ(boxes_.Calls().size(), 5u);
    // Captures a row's first cell (the box's opening words) and second cell (its explanation); the
    // lazy .*? keeps each match within one row.
    const std::regex row(R"(<tr><td>([^<]+)</td><td>(.*?)</td></tr>)");
    const std::regex tipLink(R"re(href="#(\w+)")re");
    // Matches words like OrderServerHost: Maker or OrderServer followed by a capital letter.
    const std::regex setting(R"(\b(Maker|OrderServer)[A-Z]\w*)");
    for (const platform::MessageBoxCall& box : boxes_.Calls()) {
        const std::string shown = oneLine(box.text);
        SCOPED_TRACE(shown);
        std::vector<std::string> explanations;
        for (auto r = std::sregex_iterator(manual.begin(), manual.end(), row); r != std::sregex_iterator(); ++r)
            if (shown.rfind((*r)[1].str(), 0) == 0) explanations.push_back((*r)[2].str());
        ASSERT_EQ(explanations.size(), 1u) << "one row of the Messages table quotes the box";
        std::smatch link;
        // The explanation's first #anchor link must lead to a list item carrying that anchor's
        // name.
        ASSERT_TRUE(std::regex_search(explanations[0], link, tipLink));
        const std::regex tipItem("<li><a name=\"" + link[1].str() + "\"></a>(.*?)</li>");
        std::smatch tip;
        ASSERT_TRUE(std::regex_search(manual, tip, tipItem)) << link[1];
        const std::string tipText = tip[1].str();
        std::smatch quoted;
        // The tip's first bold quoted phrase must appear word for word in the box.
        ASSERT_TRUE(std::regex_search(tipText, quoted, std::regex(R"re(<b>"([^"]+)"</b>)re")));
        EXPECT_NE(shown.find(quoted[1].str()), std::string::npos) << "the tip quotes the box";
        // Neither the row nor its tip may name a setting.
        for (const std::string& text : {explanations[0], tipText})
            EXPECT_FALSE(std::regex_search(text, setting)) << text;
    }
}

}  // namespace

namespace {

// Clearing the sink makes platform::MessageBox show a real modal QMessageBox. The timer fires
// inside its event loop, reads the box's text and format, then accepts it so the call returns. If
// no box is found, format keeps RichText and the check fails.
TEST(ServerMessageBoxTest, RealBoxShowsMarkupAsTyped) {
    platform::SetMessageBoxSink({});
    Qt::TextFormat format = Qt::RichText;
    QString shown;
    QTimer::singleShot(50, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            format = box->textFormat();
            shown = box->text();
            box->accept();
        }
    });
    platform::MessageBox("<b>bold</b>", "Tracemill", platform::Buttons::Ok, platform::Icon::Information);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shown, "<b>bold</b>");
}

}  // namespace

namespace {

// The scripted peer runs in this process and has a port from construction, so all settings can be
// written in SetUp.
class ScriptedExchangeTest : public ExchangeTest {
   protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        for (auto [key, value] : {std::pair<const char*, const char*>{"OrderServerHost", "127.0.0.1"},
                                  {"OrderServerPauseSeconds", "0"},
                                  {"OrderServerRequireTls", "False"}})
            platform::SaveSetting("Tracemill", "Startup", key, value);
        platform::SaveSetting("Tracemill", "Startup", "OrderServerPort", std::to_string(peer_.port()));
        PricingFileContents contents;
        contents.records = StandardPricingRecords();
        const std::vector<uint8_t> pricing = BuildPricingFile(contents);
        // The peer's file keys are absolute paths; the empty script means no box comes from it.
        peer_.files["/INFO/Pricing.dat"] = std::string(pricing.begin(), pricing.end());
        peer_.files["/INFO/MessagesFromServer.txt"] = "";
    }
    ScriptedPeer peer_;
};

// The QUIT handler schedules a Cancel 50 ms later and returns no reply. The order is already
// stored by then, so the exchange still returns 0 and removes the local file.
TEST_F(ScriptedExchangeTest, CancelWhileLoggingOffAfterTheUploadStillCountsTheOrder) {
    peer_.handlers["QUIT"] = [](const std::string&) {
        QTimer::singleShot(50, PressTransferCancel);
        return std::string();  // no goodbye: only Cancel ends the wait
    };
    Order().OrderID = "ABCD9999E";
    std::string path;
    ASSERT_EQ(WritePlotFileForUpload(Order(), &path), 0);
    EXPECT_EQ(SubmitOrderToServer(path, "ABCD9999E"), 0);
    EXPECT_EQ(peer_.stored.count("INCOMING/ABCD9999E.PLT"), 1u);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(IsTransferWindowLoaded());
}

// The STOR handler presses Cancel and never replies. CancelAgainAtStatus presses it a second time
// once the window shows the waiting status, giving Cancelled with no box.
TEST_F(ScriptedExchangeTest, CancelDuringTheUploadReturns200AndRemovesTheOrder) {
    peer_.handlers["STOR"] = [](const std::string&) {
        QTimer::singleShot(50, PressTransferCancel);
        return std::string();
    };
    // The server never answers the upload: a second Cancel ends the wait for it.
    CancelAgainAtStatus again("Waiting for the server's answer to the stopped upload...");
    again.Start();
    Order().OrderID = "ABCD9999E";
    std::string path;
    ASSERT_EQ(WritePlotFileForUpload(Order(), &path), 0);
    EXPECT_EQ(SubmitOrderToServer(path, "ABCD9999E"), FtpCode::Cancelled);
    again.Stop();
    EXPECT_TRUE(boxes_.Calls().empty());
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace

namespace {

// The exchanges over TLS against the awkward server: replies in pieces and odd multi-line replies
// still carry an order through; a silence or a refusal at each step gives that step's code and box;
// and whatever happens, no order file, script or temporary pricing file is left behind.
class AwkwardServerTest : public ExchangeTest {
   protected:
    // Chooses which of the three exchanges Run calls.
    enum class Exchange { Order, Test, Pricing };
    struct Case {
        const char* name;
        std::vector<std::string> options;
        Exchange exchange;
        int16_t code;
        std::string box;         // the start of the one box shown, "" for none
        bool refreshed = false;  // Pricing.dat replaced by the server's
    };

    void SetUp() override {
        ExchangeTest::SetUp();
        fs::create_directory(root_.File("INFO"));
        fs::create_directory(root_.File("INCOMING"));
        ASSERT_TRUE(MakeTestCertificate(certs_.Path(), "server", "IP:127.0.0.1", &pem_));
        for (auto [key, value] : {std::pair<std::string, std::string>{"OrderServerHost", "127.0.0.1"},
                                  {"OrderServerPauseSeconds", "0"},
                                  {"OrderServerRequireTls", "True"},
                                  {"OrderServerTrustedCertificateFile", pem_},
                                  {"OrderServerConnectTimeout", "1"},
                                  {"OrderServerTransferTimeout", "1"}})
            platform::SaveSetting("Tracemill", "Startup", key, value);
        PricingFileContents contents;
        contents.records = StandardPricingRecords();
        WritePricingFile(root_.File("INFO/Pricing.dat"), contents);
        WriteAll(root_.File("INFO/MessagesFromServer.txt"), "");
    }

    // Each case gets its own server process with its options and its own port, after the previous
    // upload and the local pricing file are reset.
    void Run(const Case& c) {
        SCOPED_TRACE(c.name);
        boxes_.Clear();
        fs::remove(root_.File("INCOMING/ABCD9999E.PLT"));
        WriteAll(CustomFile("Pricing.dat"), "the old pricing file");
        FtpServerProcess server(root_.Path(), pem_, FtpServerProcess::Awkward{c.options});
        ASSERT_NE(server.port(), 0);
        platform::SaveSetting("Tracemill", "Startup", "OrderServerPort", std::to_string(server.port()));
        std::string path;
        std::string order;
        int16_t code = 0;
        if (c.exchange == Exchange::Order) {
            Order().OrderID = "ABCD9999E";
            ASSERT_EQ(WritePlotFileForUpload(Order(), &path), 0);
            order = ReadAll(path);
            code = SubmitOrderToServer(path, "ABCD9999E");
        } else {
            code = c.exchange == Exchange::Test ? TestServerConnection() : UpdatePricingFileFromServer();
        }
        EXPECT_EQ(code, c.code);
        if (c.box.empty()) {
            // The streamed text is evaluated only when the check fails, and then at least one call
            // exists.
            EXPECT_TRUE(boxes_.Calls().empty()) << boxes_.Calls()[0].text;
        } else {
            ASSERT_EQ(boxes_.Calls().size(), 1u);
            EXPECT_EQ(boxes_.Calls()[0].text.rfind(c.box, 0), 0u) << boxes_.Calls()[0].text;
        }
        // The order reached the server, whole and counted, exactly when the exchange says so.
        const bool sent = c.exchange == Exchange::Order && c.code == 0;
        EXPECT_EQ(fs::exists(root_.File("INCOMING/ABCD9999E.PLT")), sent);
        if (sent) {
            EXPECT_EQ(ReadAll(root_.File("INCOMING/ABCD9999E.PLT")), order);
            // The server's log must count exactly the order's size in bytes for the stored file.
            EXPECT_NE(server.Log().find("COUNTED INCOMING/ABCD9999E.PLT " + std::to_string(order.size())),
                      std::string::npos)
                << server.Log();
        }
        const std::string pricing = ReadAll(CustomFile("Pricing.dat"));
        // Pricing is refreshed only where the case says so; the STOR-silence case is one of them,
        // so the refresh comes before the upload.
        EXPECT_TRUE(pricing == (c.refreshed ? ReadAll(root_.File("INFO/Pricing.dat")) : "the old pricing file"));
        EXPECT_FALSE(fs::exists(CustomFile("Pricing.tmp")));
        EXPECT_FALSE(fs::exists(CustomFile("MessagesFromServer.txt")));
        if (!path.empty()) {
            EXPECT_FALSE(fs::exists(path));
            EXPECT_FALSE(fs::exists(fs::path(path).parent_path()));
        }
        EXPECT_FALSE(IsTransferWindowLoaded());
    }

    TempFolder root_;
    TempFolder certs_;
    std::string pem_;
};

// Box openings; each case joins an opening with a reason.
const std::string kConnectFailed = "Failed to connect with the Tracemill server.\n\n";
const std::string kTransferFailed = "Failed to communicate with the Tracemill server.\n\n";
const std::string kNotResponding =
    "Your connection to the Internet is not working, or the remote server is not responding.";
const std::string kTimedOut = "Communication with the remote server timed out.";

// Split, delayed or oddly formatted replies must not stop either the order or the pricing update.
TEST_F(AwkwardServerTest, RepliesInPiecesStillCarryTheOrder) {
    const Case cases[] = {
        {"every reply byte by byte", {"--split"}, Exchange::Order, 0, "", true},
        {"the LF of each reply 50 ms after its CR, the 234 too", {"--hold-lf", "0.05"}, Exchange::Order, 0, "", true},
        {"22000-style lines inside multi-line replies", {"--odd-multiline"}, Exchange::Order, 0, "", true},
        {"pricing update with replies byte by byte", {"--split"}, Exchange::Pricing, 0, "", true},
    };
    for (const Case& c : cases) Run(c);
}

// Silence up to PASS gives the connect opening with the not-responding reason. PBSZ and PROT after
// login give the connect opening with the time-out reason, and later commands give the communicate
// opening with the time-out reason.
TEST_F(AwkwardServerTest, SilenceAtEachStepGivesThatStepsCode) {
    const Case cases[] = {
        {"no greeting", {"--silent", "GREETING"}, Exchange::Test, 202, kConnectFailed + kNotResponding},
        {"no answer to AUTH", {"--silent", "AUTH"}, Exchange::Test, 202, kConnectFailed + kNotResponding},
        {"no answer to USER", {"--silent", "USER"}, Exchange::Test, 202, kConnectFailed + kNotResponding},
        {"no answer to PASS", {"--silent", "PASS"}, Exchange::Test, 202, kConnectFailed + kNotResponding},
        {"no answer to PBSZ after 230", {"--silent", "PBSZ"}, Exchange::Test, 203, kConnectFailed + kTimedOut},
        {"no answer to PROT after 230", {"--silent", "PROT"}, Exchange::Test, 203, kConnectFailed + kTimedOut},
        {"no answer to TYPE", {"--silent", "TYPE"}, Exchange::Test, 203, kTransferFailed + kTimedOut},
        {"no answer to PASV", {"--silent", "PASV"}, Exchange::Pricing, 203, kTransferFailed + kTimedOut},
        {"no answer to RETR", {"--silent", "RETR"}, Exchange::Pricing, 203, kTransferFailed + kTimedOut},
        {"no answer to STOR", {"--silent", "STOR"}, Exchange::Order, 203, kTransferFailed + kTimedOut, true},
    };
    for (const Case& c : cases) Run(c);
}

// A refused PBSZ or PROT gives the not-encrypted reason, and a refused AUTH the could-not-verify
// reason. With --oversize, an endless pricing file or script gives a host error.
TEST_F(AwkwardServerTest, RefusalsAndAnEndlessDownload) {
    const std::string notProtected = "The remote server would not encrypt file transfers, so no file was sent to it.";
    const Case cases[] = {
        {"PBSZ refused", {"--reply", "PBSZ=534 Policy requires plain transfers."}, Exchange::Order, 212,
         kConnectFailed + notProtected},
        {"PROT P refused", {"--reply", "PROT=536 Protection level not supported."}, Exchange::Pricing, 212,
         kConnectFailed + notProtected},
        {"AUTH refused", {"--reply", "AUTH=502 Not here."}, Exchange::Test, 211,
         kConnectFailed + "The server could not be verified as the Tracemill server, so nothing was sent to it."},
        {"pricing file without end", {"--oversize"}, Exchange::Pricing, 206,
         kTransferFailed + "Error communicating with the host."},
        {"message script without end", {"--oversize"}, Exchange::Order, 206,
         kTransferFailed + "Error communicating with the host."},
    };
    for (const Case& c : cases) Run(c);
}

}  // namespace
