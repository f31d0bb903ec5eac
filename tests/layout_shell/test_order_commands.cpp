// The Layout menu's ordering commands end to end: a saved board, the pricing file in the custom
// folder, and the maker's server (pyftpdlib with TLS on 127.0.0.1, trusted through the certificate
// setting, or the awkward server where a test bends the exchange) serving a message script and the
// pricing file.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "layout_document/geometry.h"
#include "layout_document/layout_table.h"
#include "layout_shell/order_commands.h"
#include "ordering/cost_rules.h"
#include "ordering/order_file.h"
#include "tests/layout_shell/order_wizard_fixture.h"
#include "tests/ordering/ftp_test_peers.h"
#include "tests/ordering/ordering_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/order_file_reader.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

const std::string kCardNumber = "4111 1111 1111 1111";

// Every file under the folder whose bytes hold the text.
std::vector<std::string> FilesHolding(const std::string& folder, const std::string& text) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && ReadFileBytes(entry.path().string()).find(text) != std::string::npos)
            found.push_back(entry.path().string());
    }
    return found;
}

int32_t EntriesInUse() {
    int32_t n = 0;
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) n += IsLayoutEntryInUse(i) ? 1 : 0;
    return n;
}

class OrderCommandsTest : public OrderWizardTest {
   protected:
    void SetUp() override {
        OrderWizardTest::SetUp();
        fs::create_directories(root_.File("INFO"));
        fs::create_directories(root_.File("INCOMING"));
        ASSERT_TRUE(MakeTestCertificate(certs_.Path(), "server", "IP:127.0.0.1", &pem_));
        PricingFileContents contents;
        contents.seed = 1234;  // other bytes than the custom folder's copy
        contents.records = StandardPricingRecords();
        WritePricingFile(root_.File("INFO/Pricing.dat"), contents);
        WriteFileBytes(root_.File("INFO/MessagesFromServer.txt"), "ShowMsgOk Welcome to the order desk\n");
        server_ = std::make_unique<FtpServerProcess>(root_.Path(), pem_);
        ASSERT_NE(server_->port(), 0);
        Store("OrderServerHost", "127.0.0.1");
        Store("OrderServerPort", std::to_string(server_->port()));
        Store("OrderServerPauseSeconds", "0");
        Store("OrderServerRequireTls", "True");
        Store("OrderServerTrustedCertificateFile", pem_);
        Store("OrderServerConnectTimeout", "10");
        Store("OrderServerTransferTimeout", "10");
    }

    void Run(const char* menuItem) {
        QAction* item = frame_->MenuItem(menuItem);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
    }

    std::vector<WalkStep> OrderSteps(const char* first, const char* last) {
        return {WalkStep{first},
                WalkStep{"WizTextFrm"},
                WalkStep{"WizNameAndEmailFrm", "NextBtn", kNameValues},
                WalkStep{"WizShippingAdrFrm", "NextBtn", kShippingNY},
                WalkStep{"WizService2TypeFrm", "NextBtn", {{"ManufacturingServiceRB0", ""}}},
                WalkStep{"WizQuantityAndShippingTypeFrm", "NextBtn", {},
                         [](QDialog* d) { d->findChild<QScrollBar*>("QuantitySB")->setValue(5000 - 6); }},
                WalkStep{"WizCreditCardFrm", "NextBtn", kCardValues},
                WalkStep{"WizBillingAdrFrm"},
                WalkStep{last, "ShowCostItemizedBtn"},
                WalkStep{"ItemizedCostsFrm", "OKBtn"},
                WalkStep{last}};
    }

    // The awkward server, bent by the options, in place of pyftpdlib.
    void ServeAwkwardly(const std::vector<std::string>& options) {
        server_ = std::make_unique<FtpServerProcess>(root_.Path(), pem_, FtpServerProcess::Awkward{options});
        ASSERT_NE(server_->port(), 0);
        Store("OrderServerPort", std::to_string(server_->port()));
    }

    // Places the Internet order on the open board, typing everything; its ID.
    std::string PlaceInternetOrder() {
        PageScript script;
        const std::vector<WalkStep> steps = OrderSteps("WizOrderFirstFrm", "WizOrderLastFrm");
        Load(&script, steps);
        Run("LayoutOrderBoardsMnu");
        EXPECT_EQ(script.Shown(), Pages(steps));
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        return Order().OrderID;
    }

    // The server holds the order whole, with everything typed and the board's entries.
    void ExpectUploadedOrder(const std::string& id, int32_t entries) {
        OrderCostRecord costs;
        ComputeOrderCosts(2, &costs);
        const std::string upload = root_.File("INCOMING/" + id + ".PLT");
        ASSERT_TRUE(fs::exists(upload));
        ResetTestLayout();
        OrderFileContents file;
        ASSERT_EQ(ReadOrderFileForTests(upload, &file), 0);
        ASSERT_GE(file.customerTexts.size(), 9u);
        EXPECT_EQ(file.customerTexts[0], "Ann");
        EXPECT_EQ(file.customerTexts[1], "Smith");
        EXPECT_EQ(file.customerTexts[2], "Smith Circuits");
        EXPECT_EQ(file.customerTexts[3], "1 Main St");
        EXPECT_EQ(file.customerTexts[6], "NY");
        EXPECT_EQ(file.email, "ann@example.org");
        EXPECT_EQ(file.nameOnCard, "Ann Smith");
        EXPECT_EQ(file.cardNumber, kCardNumber);
        EXPECT_EQ(file.cardExpiration, "0729");
        EXPECT_EQ(file.cardType, 2);
        EXPECT_EQ(file.billingTexts.front(), "1 Main St");
        EXPECT_EQ(file.serviceType, 1);
        EXPECT_EQ(file.quantity, 6);
        EXPECT_EQ(file.taxStatus, 2);
        EXPECT_EQ(file.orderId, id);
        EXPECT_EQ(file.totalCost, costs.TotalCost);
        EXPECT_EQ(file.costs1.front(), costs.ManSetupCost);
        EXPECT_EQ(file.businessDays, costs.BusinessDays);
        EXPECT_EQ(file.layoutFileName, "order.test.pcb");
        EXPECT_EQ(file.entryCount, entries);
    }

    // No order file is left: not beside the layout, not in a private folder of the temporary folder,
    // and the card number is in no file of the documents and settings folder.
    void ExpectNoOrderFileLeft(const std::string& id) {
        EXPECT_FALSE(fs::exists(GetPlotFilePath(boardPath_)));
        EXPECT_FALSE(fs::exists(folder_.File("Boards/" + id + ".PLT")));
        for (const auto& entry : fs::directory_iterator(fs::temp_directory_path())) {
            std::error_code ec;
            EXPECT_FALSE(fs::exists(entry.path() / (id + ".PLT"), ec)) << entry.path();
        }
        EXPECT_TRUE(FilesHolding(folder_.Path(), kCardNumber).empty());
        EXPECT_TRUE(FilesHolding(folder_.Path(), "4111111111111111").empty());
    }

    TempFolder root_;
    TempFolder certs_;
    std::string pem_;
    std::unique_ptr<FtpServerProcess> server_;
};

TEST_F(OrderCommandsTest, InternetOrderIsUploadedWithEverythingTyped) {
    StartOn(2);
    const int32_t entries = EntriesInUse();
    const std::string id = PlaceInternetOrder();
    ASSERT_FALSE(id.empty());
    ASSERT_FALSE(boxes_.Calls().empty());
    EXPECT_EQ(boxes_.Calls().front().text, "Welcome to the order desk");
    EXPECT_EQ(boxes_.Calls().back().text, OrderSubmittedMessage(id));
    EXPECT_NE(boxes_.Calls().back().text.find("         " + FormatOrderID(id) + "\n"), std::string::npos);

    ExpectUploadedOrder(id, entries);
    ExpectNoOrderFileLeft(id);
    // The settings keep the customer's details and never the card number or its expiry.
    EXPECT_EQ(Stored("CIFirstName"), "Ann");
    EXPECT_EQ(Stored("CIEMailAddress"), "ann@example.org");
    EXPECT_EQ(Stored("CINameAsOnCreditCard"), "Ann Smith");
    EXPECT_EQ(Stored("CICreditCardType"), "2");
    const std::vector<std::string> withName = FilesHolding(folder_.Path(), "CIFirstName");
    ASSERT_FALSE(withName.empty());
    for (const std::string& settings : withName) EXPECT_EQ(ReadFileBytes(settings).find("0729"), std::string::npos);
}

// After the server has taken the upload (226) the order is checked there by its size. A check that
// gets no reply cannot take the order back: the person learns the order may have reached the maker,
// under its ID, and is not told to try again; a SIZE the server refuses leaves the order placed. When
// the 226 itself never comes, the box says only that the whole order was sent and no answer came,
// and nothing is checked. Either way the server holds the whole order, nothing asks it to delete it,
// and the order file with the card is gone.
TEST_F(OrderCommandsTest, InternetOrderWhoseCheckOnTheServerGetsNoSize) {
    enum class Box { Submitted, MayHaveReached, NoAnswer };
    struct Case {
        const char* name;
        std::vector<std::string> options;
        Box box;  // the usual "submitted" box, or the "may have reached" one after the 226 or without it
    };
    const Case cases[] = {
        {"control connection cut at SIZE", {"--close-at", "SIZE"}, Box::MayHaveReached},
        {"SIZE refused", {"--reply", "SIZE=550 Could not get file size."}, Box::Submitted},
        {"the 226 never arrives", {"--after-stor", "silent"}, Box::NoAnswer},
    };
    Store("OrderServerTransferTimeout", "3");  // the silence ends in the time-out
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root_.File("INCOMING"));
        fs::create_directories(root_.File("INCOMING"));
        ServeAwkwardly(c.options);
        StartOn(2);
        const int32_t entries = EntriesInUse();
        const std::string id = PlaceInternetOrder();
        ASSERT_FALSE(id.empty());

        ASSERT_EQ(boxes_.Calls().size(), 2u) << boxes_.Calls().back().text;
        EXPECT_EQ(boxes_.Calls()[0].text, "Welcome to the order desk");
        const platform::MessageBoxCall& last = boxes_.Calls()[1];
        if (c.box == Box::Submitted) {
            EXPECT_EQ(last.text, OrderSubmittedMessage(id));
        } else {
            EXPECT_EQ(last.text, OrderUnconfirmedBox(FormatOrderID(id), c.box == Box::MayHaveReached));
            EXPECT_EQ(last.icon, platform::Icon::Warning);
        }
        EXPECT_EQ(last.text.find("Try again later"), std::string::npos);

        const std::string log = server_->Log();
        const std::string name = "INCOMING/" + id + ".PLT";
        EXPECT_EQ(log.find("<- SIZE " + name) != std::string::npos, c.box != Box::NoAnswer) << log;
        EXPECT_EQ(log.find("<- DELE"), std::string::npos) << log;
        std::error_code ec;
        EXPECT_NE(log.find("STORED " + name + " " + std::to_string(fs::file_size(root_.File(name), ec))),
                  std::string::npos)
            << log;
        ExpectUploadedOrder(id, entries);
        ExpectNoOrderFileLeft(id);
    }
}

// Once the server holds every byte of the order and its answer is held back, the transfer window no
// longer counts bytes (which invites Cancel) but says that the order was sent and the answer is awaited;
// the answer then places the order as ever.
TEST_F(OrderCommandsTest, TransferWindowSaysTheAnswerIsAwaitedOnceTheOrderIsSent) {
    ServeAwkwardly({"--hold-226", "1.5"});
    StartOn(2);
    std::string whileHeld;  // the status text when the server had stored the order and held its answer
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!whileHeld.empty() || server_->Log().find("STORED ") == std::string::npos) return;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "FTPFrm" && w->isVisible())
                whileHeld = w->findChild<QLabel*>("StatusTxt")->text().toStdString();
    });
    watch.start(10);
    const std::string id = PlaceInternetOrder();
    watch.stop();
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(whileHeld, "Order sent. Waiting for the server's answer...");
    ASSERT_FALSE(boxes_.Calls().empty());
    EXPECT_EQ(boxes_.Calls().back().text, OrderSubmittedMessage(id));
    ExpectNoOrderFileLeft(id);
}

TEST_F(OrderCommandsTest, ManualOrderWritesAnOwnerOnlyFileBesideTheLayout) {
    StartOn(2);
    PageScript script;
    const std::vector<WalkStep> steps = OrderSteps("WizManFTPFirstFrm", "WizManFTPLastFrm");
    Load(&script, steps);
    Run("LayoutGenerateFilesMnu");
    EXPECT_EQ(script.Shown(), Pages(steps));
    const std::string id = Order().OrderID;
    const std::string path = folder_.File("Boards/" + id + ".PLT");
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_FALSE(boxes_.Calls().empty());
    const std::string box = boxes_.Calls().back().text;
    EXPECT_EQ(box, ManualOrderMessage(id, path));
    EXPECT_NE(box.find("Go to:     https://www.example.com/submit\n"), std::string::npos);
    EXPECT_EQ(box.find("http://"), std::string::npos);
    EXPECT_NE(box.find("holds your credit card number: delete it once it has been uploaded"), std::string::npos);
    EXPECT_NE(box.find("         " + path + "\n"), std::string::npos);
    // Nothing went to the server.
    EXPECT_TRUE(fs::is_empty(root_.File("INCOMING")));
}

TEST_F(OrderCommandsTest, TestAndPricingUpdateTalkToTheServer) {
    StartOn(2);
    {
        PageScript script;
        script.Answer("WizTestFirstFrm", "NextBtn");
        Run("LayouTestOrderBoardsMnu");
        EXPECT_EQ(script.Captions(), std::vector<std::string>{"Test Ordering Boards Via the Internet..."});
        ASSERT_FALSE(boxes_.Calls().empty());
        EXPECT_EQ(boxes_.Calls().back().text,
                  "The test has completed successfully.\n\nYou are now ready to place an order for your\ncustom PC "
                  "boards.");
    }
    boxes_.Clear();
    {
        PageScript script;
        script.Answer("WizUpdatePricingFileFrm", "NextBtn");
        Run("LayoutUpdatePricingFileMnu");
        EXPECT_EQ(script.Captions(), std::vector<std::string>{"Compute Board Manufacturing Costs..."});
        ASSERT_FALSE(boxes_.Calls().empty());
        EXPECT_EQ(boxes_.Calls().back().text, "The pricing file has been successfully downloaded from the server.");
        EXPECT_EQ(ReadFileBytes(folder_.File("Custom/Pricing.dat")), ReadFileBytes(root_.File("INFO/Pricing.dat")));
    }
    boxes_.Clear();
    {
        // Cancel on the only page: no exchange, no box.
        PageScript script;
        script.Answer("WizTestFirstFrm", "CancelBtn");
        Run("LayouTestOrderBoardsMnu");
        EXPECT_TRUE(boxes_.Calls().empty());
    }
}

}  // namespace
