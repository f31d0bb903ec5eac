// Layout > Update Pricing File... in Tracemill's real start-up, against the maker's server as a person
// meets it: pyftpdlib on 127.0.0.1 with TLS required, trusted through the certificate setting. A
// download that cannot take the pricing file's place (a folder has its name) or that is not a pricing
// file is told in a box that the transfer window, which stays on top, never covers, and the folder's box
// says why; a valid download replaces the old file with only the success box, after the exchange.
#include <gtest/gtest.h>

#include <QAction>
#include <filesystem>
#include <memory>
#include <string>

#include "layout_shell/main_frm.h"
#include "layout_shell/startup.h"
#include "ordering/dialogs/transfer_window.h"
#include "platform/settings_store.h"
#include "tests/ordering/ftp_test_peers.h"
#include "tests/programs/program_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/page_script.h"
#include "tests/support/pricing_writer.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class PricingUpdateProgramTest : public ProgramStartTest<MainFrm> {
   protected:
    PricingUpdateProgramTest() : ProgramStartTest("Tracemill", StartLayoutProgram) {}

    void SetUp() override {
        ProgramStartTest::SetUp();
        fs::create_directories(server_.File("INFO"));
        ASSERT_TRUE(MakeTestCertificate(certs_.Path(), "server", "IP:127.0.0.1", &pem_));
        ServeValidPricingFile();
        ftp_ = std::make_unique<FtpServerProcess>(server_.Path(), pem_);
        ASSERT_NE(ftp_->port(), 0);
        for (const auto& [key, value] : {std::pair<std::string, std::string>{"OrderServerHost", "127.0.0.1"},
                                         {"OrderServerPort", std::to_string(ftp_->port())},
                                         {"OrderServerRequireTls", "True"},
                                         {"OrderServerTrustedCertificateFile", pem_},
                                         {"OrderServerPauseSeconds", "0"},
                                         {"OrderServerConnectTimeout", "10"},
                                         {"OrderServerTransferTimeout", "10"}})
            platform::SaveSetting("Tracemill", "Startup", key, value);
    }

    void ServeValidPricingFile() {
        PricingFileContents contents;
        contents.records = StandardPricingRecords();
        WritePricingFile(server_.File("INFO/Pricing.dat"), contents);
    }

    std::string CustomPricingFile() const {
        return account_.File("home/Documents/Tracemill/Pricing.dat");  // the custom files folder's
    }

    // Runs the command as a person does: the menu item, then Next on its page.
    void UpdatePricingFile() {
        PageScript script;
        script.Answer("WizUpdatePricingFileFrm", "NextBtn");
        QAction* item = frame_->MenuItem("LayoutUpdatePricingFileMnu");
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_EQ(script.Remaining(), 0u);
    }

    TempFolder server_;
    TempFolder certs_;
    std::string pem_;
    std::unique_ptr<FtpServerProcess> ftp_;
};

TEST_F(PricingUpdateProgramTest, FailureBoxesAreNeverUnderTheTransferWindowAndAValidFileStillReplacesTheOld) {
    Start("");
    const std::string custom = CustomPricingFile();
    ASSERT_TRUE(fs::is_directory(fs::path(custom).parent_path()));
    const std::string served = server_.File("INFO/Pricing.dat");
    const std::string success = "The pricing file has been successfully downloaded from the server.";
    const struct {
        const char* name;
        void (*prepare)(const std::string& custom, const std::string& served);
        std::string box;
        bool duringExchange;  // the box comes while the exchange still has its window
    } cases[] = {
        {"a folder at the pricing file's name",
         [](const std::string& custom, const std::string&) { fs::create_directories(custom + "/kept"); },
         "The file \"" + custom + "\" can not be written: Is a directory.", true},
        {"a download that is no pricing file",
         [](const std::string& custom, const std::string& served) {
             WriteFileBytes(custom, "the old pricing file");
             WriteFileBytes(served, "not a pricing file");
         },
         "The pricing file downloaded is not valid.  Try again later.", true},
        {"a valid download",
         [](const std::string& custom, const std::string&) { WriteFileBytes(custom, "the old pricing file"); },
         success, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(custom);
        ServeValidPricingFile();
        c.prepare(custom, served);
        const std::string before = fs::is_regular_file(custom) ? ReadFileBytes(custom) : "";
        boxes_.Clear();
        TransferWindowAtBoxes windowAtBoxes(boxes_);
        UpdatePricingFile();
        ASSERT_EQ(boxes_.Calls().size(), 1u);
        EXPECT_EQ(boxes_.Calls()[0].text, c.box);
        ASSERT_EQ(windowAtBoxes.Looks().size(), 1u);
        const TransferWindowAtBoxes::Look& look = windowAtBoxes.Looks()[0];
        EXPECT_EQ(look.windowLoaded, c.duringExchange);
        EXPECT_FALSE(look.windowOnScreen);
        EXPECT_NE(look.status, "Done.");
        EXPECT_FALSE(IsTransferWindowLoaded());
        EXPECT_TRUE(frame_->MenuItem("LayoutUpdatePricingFileMnu")->isEnabled());  // the menus are back
        if (c.box == success) {
            EXPECT_TRUE(ReadFileBytes(custom) == ReadFileBytes(served));
        } else if (!before.empty()) {
            EXPECT_EQ(ReadFileBytes(custom), before);
        } else {
            EXPECT_TRUE(fs::is_directory(custom + "/kept"));
        }
    }
}

}  // namespace
