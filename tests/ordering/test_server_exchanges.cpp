#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTcpServer>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "ordering/dialogs/transfer_window.h"
#include "ordering/ftp_client.h"
#include "ordering/order_file.h"
#include "ordering/server_exchanges.h"
#include "tests/ordering/ftp_test_peers.h"
#include "tests/ordering/ordering_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

using MessageScriptTest = OrderingTest;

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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.Clear();
        if (c.answer != platform::Answer::Ok) boxes_.QueueAnswer(c.answer);
        EXPECT_EQ(RunServerMessageScript(c.script), c.ended);
        std::vector<std::string> shown;
        for (const platform::MessageBoxCall& call : boxes_.Calls()) {
            shown.push_back(call.text);
            EXPECT_EQ(call.title, "Tracemill");
        }
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(MessageScriptTest, OversizedMessagesAreCut) {
    RunServerMessageScript("ShowMsgOk " + std::string(10000, 'm') + "\n");
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, std::string(kMaxServerMessageLength, 'm'));
    EXPECT_EQ(boxes_.Calls()[0].icon, platform::Icon::Information);
}

// The maker's server as the exchanges expect it: INFO/ with the script and the pricing file, INCOMING/
// for orders; plain FTP so that the exchanges are tested apart from TLS.
class ServerExchangeTest : public OrderingTest {
   protected:
    void SetUp() override {
        OrderingTest::SetUp();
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
    static void Setting(const std::string& key, const std::string& value) {
        platform::SaveSetting("Tracemill", "Startup", key, value);
    }
    void StartServer() {
        server_ = std::make_unique<FtpServerProcess>(root_.Path());
        ASSERT_NE(server_->port(), 0);
        Setting("OrderServerPort", std::to_string(server_->port()));
    }
    void Script(const std::string& text) { WriteAll(root_.File("INFO/MessagesFromServer.txt"), text); }
    std::string OrderFile() {
        Order().OrderID = "ABCD9999E";
        Order().CreditCardNumber = "4111111111111111";
        std::string path;
        EXPECT_EQ(WritePlotFileForUpload(Order(), &path), 0);
        return path;
    }
    void ExpectNoOrderFileLeft(const std::string& path) {
        EXPECT_FALSE(fs::exists(path));
        EXPECT_FALSE(fs::exists(fs::path(path).parent_path()));
        EXPECT_FALSE(IsTransferWindowLoaded());
    }

    TempFolder root_;
    std::unique_ptr<FtpServerProcess> server_;
};

TEST_F(ServerExchangeTest, OrderIsUploadedAfterTheScriptAndThePricingFile) {
    Script("ShowMsgOk Welcome\n");
    StartServer();
    const std::string path = OrderFile();
    const std::string bytes = ReadAll(path);
    EXPECT_EQ(SubmitOrderToServer(path, "abcd9999e"), 0);
    EXPECT_EQ(ReadAll(root_.File("INCOMING/ABCD9999E.PLT")), bytes);
    EXPECT_EQ(ReadAll(CustomFile("Pricing.dat")), ReadAll(root_.File("INFO/Pricing.dat")));
    EXPECT_FALSE(fs::exists(CustomFile("MessagesFromServer.txt")));
    EXPECT_FALSE(fs::exists(CustomFile("Pricing.tmp")));
    ExpectNoOrderFileLeft(path);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, "Welcome");
    // Nothing of the card reaches the settings.
    for (const auto& entry : fs::recursive_directory_iterator(settingsFolder_.Path())) {
        if (entry.is_regular_file()) {
            EXPECT_EQ(ReadAll(entry.path()).find("4111111111111111"), std::string::npos);
        }
    }
}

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
        EXPECT_EQ(SubmitOrderToServer(path, "ABCD9999E"), c.code);
        EXPECT_TRUE(fs::is_empty(root_.File("INCOMING")));
        EXPECT_EQ(ReadAll(CustomFile("Pricing.dat")), "the old pricing file");
        ExpectNoOrderFileLeft(path);
        ASSERT_FALSE(boxes_.Calls().empty());
        EXPECT_EQ(boxes_.Calls()[0].text.rfind(c.box, 0), 0u) << boxes_.Calls()[0].text;
    }
}

TEST_F(ServerExchangeTest, ConnectFailureShowsTheHintAndRemovesTheOrder) {
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    Setting("OrderServerPort", std::to_string(closed.serverPort()));
    closed.close();
    const std::string path = OrderFile();
    EXPECT_EQ(SubmitOrderToServer(path, "ABCD9999E"), FtpCode::HostNotFound);
    ExpectNoOrderFileLeft(path);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    const std::string& text = boxes_.Calls()[0].text;
    EXPECT_EQ(text.rfind("Failed to connect with the Tracemill server.\n\nHost server not found.", 0), 0u);
    EXPECT_NE(text.find("https://www.example.com/submit"), std::string::npos);
}

TEST_F(ServerExchangeTest, TestExchangeRunsTheScriptAndRefreshesPricing) {
    Script("IfDateBetween 20300101 20301231\nShowMsgOk This year only\n");
    StartServer();
    EXPECT_EQ(TestServerConnection(), 0);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(ReadAll(CustomFile("Pricing.dat")), ReadAll(root_.File("INFO/Pricing.dat")));
    EXPECT_FALSE(IsTransferWindowLoaded());
}

TEST_F(ServerExchangeTest, PricingUpdateReplacesOnlyWithAValidFile) {
    struct Case {
        const char* name;
        void (*prepare)(const std::string& served, const std::string& local);
        int16_t code;
        bool replaced;
        const char* box;
    };
    const Case cases[] = {
        {"valid download", [](const std::string&, const std::string&) {}, 0, true, nullptr},
        {"invalid download",
         [](const std::string& served, const std::string&) { WriteAll(served, "not a pricing file"); }, -1, false,
         "The pricing file downloaded is not valid.  Try again later."},
        {"target cannot be replaced",
         [](const std::string&, const std::string& local) {
             fs::remove(local);
             fs::create_directories(local + "/keep");
         },
         105, false, nullptr},
    };
    StartServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.Clear();
        PricingFileContents contents;
        contents.records = StandardPricingRecords();
        WritePricingFile(root_.File("INFO/Pricing.dat"), contents);
        const std::string before = ReadAll(CustomFile("Pricing.dat"));
        c.prepare(root_.File("INFO/Pricing.dat"), CustomFile("Pricing.dat"));
        EXPECT_EQ(UpdatePricingFileFromServer(), c.code);
        EXPECT_FALSE(IsTransferWindowLoaded());
        const std::string now = fs::is_regular_file(CustomFile("Pricing.dat")) ? ReadAll(CustomFile("Pricing.dat")) : before;
        EXPECT_EQ(now, c.replaced ? ReadAll(root_.File("INFO/Pricing.dat")) : before);
        ASSERT_EQ(boxes_.Calls().size(), c.code == 0 ? 0u : 1u);
        if (c.box != nullptr) {
            EXPECT_EQ(boxes_.Calls()[0].text, c.box);
        }
        if (c.code != -1) {
            EXPECT_FALSE(fs::exists(CustomFile("Pricing.tmp")));  // an invalid download waits for the next one
        }
    }
}

TEST_F(ServerExchangeTest, ServicePageBoxes) {
    ShowServiceNotSupportedMessage(5);
    ShowPlatingHelp();
    ASSERT_EQ(boxes_.Calls().size(), 2u);
    EXPECT_EQ(boxes_.Calls()[0].text.rfind("The \"Swiftlot Service\" option is not currently supported by Tracemill.", 0),
              0u);
    EXPECT_NE(boxes_.Calls()[0].text.find("(www.example.com)"), std::string::npos);
    EXPECT_EQ(boxes_.Calls()[1].title, "Help:  Choosing solder plating");
}

}  // namespace

namespace {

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

class ScriptedExchangeTest : public OrderingTest {
   protected:
    void SetUp() override {
        OrderingTest::SetUp();
        for (auto [key, value] : {std::pair<const char*, const char*>{"OrderServerHost", "127.0.0.1"},
                                  {"OrderServerPauseSeconds", "0"},
                                  {"OrderServerRequireTls", "False"}})
            platform::SaveSetting("Tracemill", "Startup", key, value);
        platform::SaveSetting("Tracemill", "Startup", "OrderServerPort", std::to_string(peer_.port()));
        PricingFileContents contents;
        contents.records = StandardPricingRecords();
        const std::vector<uint8_t> pricing = BuildPricingFile(contents);
        peer_.files["/INFO/Pricing.dat"] = std::string(pricing.begin(), pricing.end());
        peer_.files["/INFO/MessagesFromServer.txt"] = "";
    }
    static void PressCancel() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "FTPFrm")
                if (auto* button = w->findChild<QPushButton*>("CancelBtn")) QTest::mouseClick(button, Qt::LeftButton);
    }
    ScriptedPeer peer_;
};

TEST_F(ScriptedExchangeTest, CancelWhileLoggingOffAfterTheUploadStillCountsTheOrder) {
    peer_.handlers["QUIT"] = [](const std::string&) {
        QTimer::singleShot(50, PressCancel);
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

TEST_F(ScriptedExchangeTest, CancelDuringTheUploadReturns200AndRemovesTheOrder) {
    peer_.handlers["STOR"] = [](const std::string&) {
        QTimer::singleShot(50, PressCancel);
        return std::string();
    };
    Order().OrderID = "ABCD9999E";
    std::string path;
    ASSERT_EQ(WritePlotFileForUpload(Order(), &path), 0);
    EXPECT_EQ(SubmitOrderToServer(path, "ABCD9999E"), FtpCode::Cancelled);
    EXPECT_TRUE(boxes_.Calls().empty());
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace
