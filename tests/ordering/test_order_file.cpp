/*
 * Tests the order (.PLT) file writer. WritePlotFile names the file after the layout path and
 * writes the order and the layout; ReadOrderFileForTests parses the file back field by field.
 * Further tests cover the owner-only file mode, how the random seed changes the bytes, naming,
 * removal of partial files, and writing through a symbolic link. They also cover the upload copy
 * that WritePlotFileForUpload puts in a private temporary folder, including its sweep of stale
 * folders.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include <filesystem>
#include <fstream>

#include "layout_document/board_settings.h"
#include "ordering/order_file.h"
#include "platform/random.h"
#include "tests/ordering/ordering_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/order_file_reader.h"

namespace {

class OrderFileTest : public OrderingTest {
   protected:
    // Runs before the base teardown, so a fixed random value set by one test does not carry into
    // the next.
    void TearDown() override {
        platform::SetFixedRandomForTests(-1);
        OrderingTest::TearDown();
    }
    // Every field gets a distinct value, such as the four costs 111, 222, 333 and 444, so each
    // value read back points to one field.
    static OrderRecord FilledOrder() {
        OrderRecord o;
        o.FirstName = "Ada";
        o.LastName = "Lovelace";
        o.BusinessName = "Engines Ltd";
        o.ShippingAddressLine1 = "1 Main St";
        o.ShippingCity = "Springfield";
        o.ShippingState = "IL";
        o.ShippingZip = "62701";
        o.OrderDate = "20300615";
        o.OrderTime = "0905";
        o.PhoneNumber = "555-0100";
        o.EMailAddress = "ada@example.com";
        o.NameAsOnCreditCard = "A LOVELACE";
        o.CreditCardNumber = "4111111111111111";
        o.CreditCardExpiration = "1231";
        o.CreditCardType = 2;
        o.BillingAddressLine1 = "2 Side St";
        o.ResaleNumber = "R-77";
        o.TaxStatus = 2;
        o.Quantity = 5;
        o.ServiceType = 3;
        o.SilkScreenOption = -1;
        o.SolderMaskOption = -1;
        o.ShippingService = 1;
        o.OrderID = "ABCD9999E";
        o.LayoutFileName = "board.pcb";
        o.ProgramMajor = 7;
        o.ProgramRevision = 1;
        o.LayoutFormatVersion = 14;
        o.WindowsPlatform = 2;
        o.WindowsMajor = 10;
        o.LinkState = -1;
        o.Costs.ManSetupCost = 111;
        o.Costs.ShippingCost = 222;
        o.Costs.TotalCost = 333;
        o.Costs.BusinessDays = 4;
        o.Costs.CustomerDiscount = 444;
        return o;
    }
};

TEST_F(OrderFileTest, ReadsBackFieldByField) {
    Board().UserOrigin = {-1200, 3400};
    Board().CopperLayers = 4;
    PlaceOutline({{0, 0}, {2000, 0}, {2000, 1000}, {0, 1000}});
    PlacePad(500, 500, Layer::AllCopper, 60, 350);
    const std::string path = custom_.File("board.pcb");
    // The written file is BOARD.PLT beside board.pcb. The layout is reset before reading, so every
    // value checked comes from the file.
    ASSERT_EQ(WritePlotFile(path, FilledOrder()), 0);
    const std::string written = custom_.File("BOARD.PLT");
    ResetTestLayout();
    OrderFileContents c;
    ASSERT_EQ(ReadOrderFileForTests(written, &c), 0);
    EXPECT_EQ(c.magic, 36488157);
    EXPECT_EQ(c.length, c.fileSize);
    EXPECT_EQ(c.major, 7);
    EXPECT_EQ(c.revision, 1);
    EXPECT_EQ(c.format, 14);
    EXPECT_GE(c.seed, 1);
    EXPECT_LE(c.seed, 32000);
    EXPECT_EQ(c.userOrigin, (Point{-1200, 3400}));
    EXPECT_EQ(c.copperLayers, 4);
    EXPECT_EQ(c.viaHole, 350);
    EXPECT_EQ(c.reservedWords, (std::vector<int16_t>{0, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(c.customerTexts[0], "Ada");
    // USA comes back here and in the billing texts even though FilledOrder sets no country field.
    EXPECT_EQ(c.customerTexts[8], "USA");
    EXPECT_EQ(c.customerTexts[11], "555-0100");
    EXPECT_EQ(c.resaleNumber, "");  // tax status 2
    EXPECT_EQ(c.cardNumber, "4111111111111111");
    EXPECT_EQ(c.cardExpiration, "1231");
    EXPECT_EQ(c.cardType, 2);
    EXPECT_EQ(c.billingTexts[0], "2 Side St");
    EXPECT_EQ(c.billingTexts[4], "USA");
    EXPECT_EQ(c.quantity, 5);
    EXPECT_EQ(c.taxStatus, 2);
    EXPECT_EQ(c.shippingService, 1);
    EXPECT_EQ(c.orderId, "ABCD9999E");
    EXPECT_EQ(c.costs1[0], 111);
    EXPECT_EQ(c.costs1[11], 222);
    EXPECT_EQ(c.businessDays, 4);
    EXPECT_EQ(c.totalCost, 333);
    EXPECT_EQ(c.layoutFileName, "board.pcb");
    EXPECT_EQ(c.customerDiscount, 444);
    // LinkState -1 reads back as link code 1. Windows platform 2 with major version 10 reads back
    // as 2010000, that is 2 × 1000000 + 10 × 1000.
    EXPECT_EQ(c.linkCode, 1);
    EXPECT_EQ(c.windowsVersion, 2010000);
    EXPECT_EQ(c.zero1, 0);
    EXPECT_EQ(c.zero2, 0);
    EXPECT_EQ(c.entryCount, 5);  // four edge markers and a pad
}

TEST_F(OrderFileTest, EmptyLayoutEndsAfterTheOrderAndResaleFollowsTaxStatus) {
    // With no layout entries the count is 0 and the declared length still equals the size, so the
    // file ends with the order. The resale number is written only for tax status 3 and 4.
    for (int16_t tax : {1, 2, 3, 4}) {
        SCOPED_TRACE(tax);
        OrderRecord o = FilledOrder();
        o.TaxStatus = tax;
        ASSERT_EQ(WritePlotFile(custom_.File("x"), o), 0);
        OrderFileContents c;
        ASSERT_EQ(ReadOrderFileForTests(custom_.File("X.PLT"), &c), 0);
        EXPECT_EQ(c.entryCount, 0);
        EXPECT_EQ(c.length, c.fileSize);
        EXPECT_EQ(c.resaleNumber, tax >= 3 ? "R-77" : "");
    }
}

TEST_F(OrderFileTest, CreatedOwnerOnly) {
    ::umask(0);
    ASSERT_EQ(WritePlotFile(custom_.File("open"), FilledOrder()), 0);
    ::umask(022);
    struct stat st {};
    ASSERT_EQ(::stat(custom_.File("OPEN.PLT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(OrderFileTest, TwoFilesDifferOnlyByTheirSeed) {
    // Seeds 100 and 101 give files of one size whose first 16 bytes match. Byte 16 differs, and
    // the bytes after 18 are not all equal, so the seed changes more than its own bytes.
    platform::SetFixedRandomForTests(100);
    ASSERT_EQ(WritePlotFile(custom_.File("a"), FilledOrder()), 0);
    platform::SetFixedRandomForTests(101);
    ASSERT_EQ(WritePlotFile(custom_.File("b"), FilledOrder()), 0);
    auto bytes = [](const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    };
    std::vector<char> a = bytes(custom_.File("A.PLT"));
    std::vector<char> b = bytes(custom_.File("B.PLT"));
    ASSERT_EQ(a.size(), b.size());
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + 16, b.begin()));
    EXPECT_NE(a[16], b[16]);
    EXPECT_FALSE(std::equal(a.begin() + 18, a.end(), b.begin() + 18));
}

TEST_F(OrderFileTest, Naming) {
    struct Case {
        const char* name;
        const char* path;
        const char* expected;
    };
    // The extension is cut at the last dot of the file name only, never of a folder. The name is
    // upper-cased and .PLT is added, while the folder keeps its case: my.board.pcb becomes
    // MY.BOARD.PLT.
    const Case cases[] = {
        {"no dot", "/home/u/board", "/home/u/BOARD.PLT"},
        {"dotted folder", "/home/u.v/board", "/home/u.v/BOARD.PLT"},
        {"two dots", "/home/u/my.board.pcb", "/home/u/MY.BOARD.PLT"},
        {"folder keeps its case", "/Home/Work/abcd1234e.PLT", "/Home/Work/ABCD1234E.PLT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetPlotFilePath(c.path), c.expected);
    }
}

TEST_F(OrderFileTest, FailedWritesLeaveNothing) {
    // A missing folder gives 101.
    EXPECT_EQ(WritePlotFile(custom_.File("missing-folder/board"), FilledOrder()), 101);
    // A write that fails part way, as on a full disk: the partial file holding the card is removed.
    PlaceOutline({{0, 0}, {2000, 0}, {2000, 1000}, {0, 1000}});
    for (int i = 0; i < 200; ++i) PlacePad(100 + 5 * i, 500, Layer::TopCopper, 20);
    int16_t code = 0;
    {
        // Sets a 600-byte file size limit for the process while this block runs. 200 pads make the
        // file larger than that, so the write fails part way with 104, and neither the file nor
        // any other entry named with FULL is left.
        const FileSizeLimit limit(600, FileSizeLimit::Signal::IgnoredHere);
        code = WritePlotFile(custom_.File("full"), FilledOrder());
    }
    EXPECT_EQ(code, 104);
    EXPECT_FALSE(std::filesystem::exists(custom_.File("FULL.PLT")));
    for (const auto& entry : std::filesystem::directory_iterator(custom_.Path()))
        EXPECT_EQ(entry.path().filename().string().find("FULL"), std::string::npos) << entry.path();
}

TEST_F(OrderFileTest, WrittenThroughALinkOwnerOnly) {
    // An older 0644 file is reached through LINKED.PLT. The write replaces the target's contents,
    // keeps the link a link, leaves the target at 0600 and puts no other file beside it.
    TempFolder elsewhere;
    { std::ofstream(elsewhere.File("REAL.PLT")) << "an older order"; }
    ::chmod(elsewhere.File("REAL.PLT").c_str(), 0644);
    std::filesystem::create_symlink(elsewhere.File("REAL.PLT"), custom_.File("LINKED.PLT"));
    ASSERT_EQ(WritePlotFile(custom_.File("linked.pcb"), FilledOrder()), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(custom_.File("LINKED.PLT")));
    OrderFileContents c;
    ASSERT_EQ(ReadOrderFileForTests(elsewhere.File("REAL.PLT"), &c), 0);
    EXPECT_EQ(c.length, c.fileSize);
    struct stat st {};
    ASSERT_EQ(::stat(elsewhere.File("REAL.PLT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    for (const auto& entry : std::filesystem::directory_iterator(elsewhere.Path()))
        EXPECT_EQ(entry.path().filename(), "REAL.PLT");  // no temporary file left beside it
}

TEST_F(OrderFileTest, UploadCopyLivesInAPrivateFolderUntilRemoved) {
    std::string path;
    OrderRecord o = FilledOrder();
    // The copy is named after the order ID and sits in a folder of mode 0700. RemovePlotFile
    // deletes both the file and that folder.
    ASSERT_EQ(WritePlotFileForUpload(o, &path), 0);
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    EXPECT_EQ(std::filesystem::path(path).filename(), "ABCD9999E.PLT");
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    RemovePlotFile(path);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(folder));
}

// The temporary folder of the process (TMPDIR) for the life of the object; the earlier value put back.
class TemporaryFolderChange {
   public:
    // Remembers any earlier TMPDIR, then points TMPDIR at the given folder.
    explicit TemporaryFolderChange(const std::string& folder) {
        if (const char* old = std::getenv("TMPDIR")) old_ = old, hadOne_ = true;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    // Puts the remembered value back, or removes TMPDIR when there was none before.
    ~TemporaryFolderChange() {
        if (hadOne_)
            ::setenv("TMPDIR", old_.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    // Not copyable, so the restore runs exactly once.
    TemporaryFolderChange(const TemporaryFolderChange&) = delete;
    TemporaryFolderChange& operator=(const TemporaryFolderChange&) = delete;

   private:
    std::string old_;
    bool hadOne_ = false;
};

void SetModified(const std::string& path, time_t when) {
    // Sets access and modification to the same time. AT_SYMLINK_NOFOLLOW stamps a symbolic link
    // itself rather than its target. A failing ASSERT_EQ ends only this helper, not the calling
    // test.
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// A program stopped during an order left its folder; the next order removes the folders of this user
// that nothing changed for more than a day (named as the program names them: the prefix and six letters
// or digits), and nothing else that lies in the shared temporary folder.
TEST_F(OrderFileTest, AnOrderRemovesTheOrderFoldersLeftByOrdersThatEndedADayAgo) {
    namespace fs = std::filesystem;
    TempFolder tmp;
    // 23 hours ago is under a day; two days ago is over it.
    const time_t now = std::time(nullptr);
    const time_t twoDaysAgo = now - 2 * 24 * 3600;
    const time_t hoursAgo = now - 23 * 3600;
    // A folder left by an order: the order file in it, each with its modification time.
    const auto orderFolder = [&](const std::string& name, time_t folderTime, time_t fileTime) {
        const std::string folder = tmp.File(name);
        fs::create_directory(folder);
        // Owner-only, the same mode the program's own order folders have.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
        std::ofstream(folder + "/ORDER.PLT") << "the card";
        SetModified(folder + "/ORDER.PLT", fileTime);
        // The folder is stamped last because creating and writing the file inside it changes the
        // folder's modification time.
        SetModified(folder, folderTime);
    };
    struct Row {
        const char* name;
        bool removed;
    };
    const std::vector<Row> rows = {
        {"tracemill-order-a1B2c3", true},   // old, folder and file
        {"tracemill-order-Recnt1", false},  // recent
        {"tracemill-order-Hours1", false},  // not yet a day old
        {"tracemill-order-NewFi1", false},  // an old folder with a new file
        {"tracemill-order-Inner1", false},  // holding a folder
        {"tracemill-order-Link01", false},  // a symbolic link
        {"tracemill-order-Plain1", false},  // a plain file
        {"tracemill-order-Other1", false},  // another user's
        {"another-program-old", false},
        // Names the program never makes: a person's own folders that happen to start so.
        {"tracemill-order-keepsakes", false},
        {"tracemill-order-my-box", false},
        {"tracemill-order-", false},
    };
    orderFolder("tracemill-order-a1B2c3", twoDaysAgo, twoDaysAgo);
    orderFolder("tracemill-order-Recnt1", now, now);
    orderFolder("tracemill-order-Hours1", hoursAgo, hoursAgo);
    orderFolder("tracemill-order-NewFi1", twoDaysAgo, now);
    orderFolder("tracemill-order-Inner1", twoDaysAgo, twoDaysAgo);
    fs::create_directory(tmp.File("tracemill-order-Inner1/inner"));
    SetModified(tmp.File("tracemill-order-Inner1/inner"), twoDaysAgo);
    // Making the inner folder changed the outer folder's time, so the old time is set again.
    SetModified(tmp.File("tracemill-order-Inner1"), twoDaysAgo);
    // The link leads to an old folder of ours that is no order folder: neither may go.
    orderFolder("linked", twoDaysAgo, twoDaysAgo);
    fs::create_directory_symlink(tmp.File("linked"), tmp.File("tracemill-order-Link01"));
    // Gives the link itself the old time, not its target.
    SetModified(tmp.File("tracemill-order-Link01"), twoDaysAgo);
    std::ofstream(tmp.File("tracemill-order-Plain1")) << "x";
    SetModified(tmp.File("tracemill-order-Plain1"), twoDaysAgo);
    orderFolder("tracemill-order-Other1", twoDaysAgo, twoDaysAgo);
    // Giving a folder to another owner needs root. Without it, otherUser is false and that row is
    // skipped below.
    const bool otherUser = ::geteuid() == 0 && ::lchown(tmp.File("tracemill-order-Other1").c_str(), 65534, 65534) == 0;
    SetModified(tmp.File("tracemill-order-Other1"), twoDaysAgo);
    orderFolder("another-program-old", twoDaysAgo, twoDaysAgo);
    for (const char* own : {"tracemill-order-keepsakes", "tracemill-order-my-box", "tracemill-order-"})
        orderFolder(own, twoDaysAgo, twoDaysAgo);

    std::string path;
    {
        // The upload write runs the sweep in TMPDIR, which here is the test's folder; the change
        // ends before the checks.
        const TemporaryFolderChange change(tmp.Path());
        ASSERT_EQ(WritePlotFileForUpload(FilledOrder(), &path), 0);
    }
    // The new order folder lies directly in the test's folder.
    EXPECT_EQ(fs::path(path).parent_path().parent_path(), fs::path(tmp.Path()));
    for (const Row& row : rows) {
        if (std::string(row.name) == "tracemill-order-Other1" && !otherUser) continue;
        // symlink_status looks at the entry itself, so a link counts as present whatever its
        // target.
        EXPECT_EQ(fs::exists(fs::symlink_status(tmp.File(row.name))), !row.removed) << row.name;
    }
    // Kept entries keep their contents, and the folder behind the link is left alone.
    EXPECT_TRUE(fs::exists(tmp.File("linked/ORDER.PLT")));
    EXPECT_TRUE(fs::exists(tmp.File("tracemill-order-Recnt1/ORDER.PLT")));
    EXPECT_TRUE(fs::exists(tmp.File("tracemill-order-Other1/ORDER.PLT")));
    // The new order's own folder is recent: the next order keeps it while this one runs.
    {
        const TemporaryFolderChange change(tmp.Path());
        std::string second;
        // The first order's folder is only moments old, so this second write must leave it in
        // place.
        ASSERT_EQ(WritePlotFileForUpload(FilledOrder(), &second), 0);
        EXPECT_TRUE(fs::exists(path));
        RemovePlotFile(second);
    }
    RemovePlotFile(path);
}

}  // namespace
