// Layout > Update Pricing File... in Tracemill's real start-up, against the maker's server as a person
// meets it: pyftpdlib on 127.0.0.1 with TLS required, trusted through the certificate setting. A
// download that cannot take the pricing file's place (a folder has its name) or that is not a pricing
// file is told in a box that the transfer window, which stays on top, never covers, and the folder's box
// says why; a valid download replaces the old file with only the success box, after the exchange. A
// custom files folder the person may not write to is told with the system's reason, the old pricing
// file kept byte for byte. What the server sent is never left beside the pricing file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <unistd.h>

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

    // The user whose file accesses are bound by permissions (root passes every one): nobody's.
    static constexpr uid_t kOrdinaryId = 65534;

    // From now until the end of the test, this thread's file accesses, the program's exchange among them
    // (it runs on this thread), are bound by file permissions as a person's are: as user and group
    // kOrdinaryId when the test runs as root, the account's and the certificate's folders given to that
    // user; else as the test's own user. "" when they are so bound, else why not, for GTEST_SKIP.
    std::string BindByPermissions() {
        if (::geteuid() == 0) {
            const std::string account = fs::path(account_.Home()).parent_path().string();
            for (const std::string& folder : {account, certs_.Path()}) {
                ::lchown(folder.c_str(), kOrdinaryId, kOrdinaryId);
                for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder))
                    ::lchown(e.path().c_str(), kOrdinaryId, kOrdinaryId);
            }
            ::setfsgid(kOrdinaryId);
            ::setfsuid(kOrdinaryId);
            switchedUser_ = true;
            // The call that cannot change anything tells what is in force.
            if (static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1))) != kOrdinaryId)
                return "the file accesses can not be made as user " + std::to_string(kOrdinaryId);
        }
        const std::string probe = account_.File("read-only probe");
        WriteFileBytes(probe, "");
        fs::permissions(probe, fs::perms::owner_read, fs::perm_options::replace);
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
        const bool bound = fd < 0;
        fs::remove(probe);
        return bound ? "" : "file permissions do not bind the test's user";
    }

    void TearDown() override {
        if (switchedUser_) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
        ProgramStartTest::TearDown();
    }

    TempFolder server_;
    TempFolder certs_;
    bool switchedUser_ = false;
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
        EXPECT_FALSE(fs::exists(fs::symlink_status(fs::path(custom).parent_path() / "Pricing.tmp")));
        if (c.box == success) {
            EXPECT_TRUE(ReadFileBytes(custom) == ReadFileBytes(served));
        } else if (!before.empty()) {
            EXPECT_EQ(ReadFileBytes(custom), before);
        } else {
            EXPECT_TRUE(fs::is_directory(custom + "/kept"));
        }
    }
}

TEST_F(PricingUpdateProgramTest, AFolderThePersonMayNotWriteToIsToldWithTheReasonAndTheOldFileKept) {
    // The person's own custom files folder, with the pricing file of an earlier download.
    const std::string folder = account_.File("custom");
    const std::string custom = folder + "/Pricing.dat";
    fs::create_directories(folder);
    WriteFileBytes(custom, "the old pricing file");
    platform::SaveSetting("Tracemill", "Startup", "CustomComponentsPath", folder);
    // Read while the test may: the server's folder is not the person's.
    const std::string served = ReadFileBytes(server_.File("INFO/Pricing.dat"));
    const std::string skip = BindByPermissions();
    if (!skip.empty()) GTEST_SKIP() << skip;
    constexpr auto kReadOnly = static_cast<fs::perms>(0555);
    fs::permissions(folder, kReadOnly, fs::perm_options::replace);
    Start("");
    const struct {
        const char* name;
        fs::perms mode;
        bool written;
    } cases[] = {
        {"read-only", kReadOnly, false},
        // The same person and folder, once the folder is theirs to write to again.
        {"writable", static_cast<fs::perms>(0755), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::permissions(folder, c.mode, fs::perm_options::replace);
        const std::string before = ReadFileBytes(custom);
        boxes_.Clear();
        TransferWindowAtBoxes windowAtBoxes(boxes_);
        UpdatePricingFile();
        ASSERT_EQ(boxes_.Calls().size(), 1u);
        const std::string box = boxes_.Calls()[0].text;
        if (c.written) {
            EXPECT_EQ(box, "The pricing file has been successfully downloaded from the server.");
            EXPECT_TRUE(ReadFileBytes(custom) == served);
        } else {
            // The system's reason, and the pricing file or its folder: not a name of the program's own.
            EXPECT_NE(box.find("Permission denied"), std::string::npos) << box;
            EXPECT_NE(box.find(folder), std::string::npos) << box;
            EXPECT_EQ(box.find("Pricing.tmp"), std::string::npos) << box;
            EXPECT_EQ(ReadFileBytes(custom), before);
        }
        ASSERT_EQ(windowAtBoxes.Looks().size(), 1u);
        EXPECT_FALSE(windowAtBoxes.Looks()[0].windowOnScreen);
        EXPECT_NE(windowAtBoxes.Looks()[0].status, "Done.");
        EXPECT_FALSE(IsTransferWindowLoaded());
        EXPECT_TRUE(frame_->MenuItem("LayoutUpdatePricingFileMnu")->isEnabled());
        EXPECT_EQ(FolderListing(folder), "Pricing.dat\n");
    }
}

}  // namespace
