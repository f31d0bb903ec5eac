/*
 * Tests for the pricing-file loader. They cover its result codes for damaged files, which of a
 * record's two values it picks by the header dates, its number parsing and lookups, the messages
 * shown through boxes_, and how it treats a custom-folder name that is not an ordinary file, is
 * swapped for a FIFO mid-read, or is far too large. Most cases write a PricingFileContents to the
 * custom folder's "Pricing.dat" and load that path directly with LoadPricingFileFrom. The tests
 * that check messages go through LoadPricingFile and read what boxes_ recorded.
 * ProgramFolderForTest points the loader's program folder at a temporary folder for one scope.
 */
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "ordering/ordering_settings.h"
#include "ordering/pricing_file.h"
#include "platform/files.h"
#include "tests/ordering/ordering_fixture.h"
#include "tests/support/bounded_wait.h"
#include "tests/support/file_bytes.h"

namespace {

// The program folder the loader looks in, for the length of a scope.
struct ProgramFolderForTest {
    // Setting the folder on construction and clearing it to "" on destruction keeps a test's
    // program folder from reaching the tests after it.
    explicit ProgramFolderForTest(const std::string& path) { platform::SetProgramFolderForTests(path); }
    ~ProgramFolderForTest() { platform::SetProgramFolderForTests(""); }
    // A copy would clear the folder in its own destructor while the original is still in scope, so
    // copying is forbidden.
    ProgramFolderForTest(const ProgramFolderForTest&) = delete;
    ProgramFolderForTest& operator=(const ProgramFolderForTest&) = delete;
};

class PricingFileTest : public OrderingTest {
   protected:
    // Returns the loader's own code for the path just written, so cases can compare it against
    // numeric codes such as 102 or 106.
    int16_t LoadSpec(const PricingFileContents& contents) {
        WritePricingFile(CustomFile("Pricing.dat"), contents);
        return LoadPricingFileFrom(CustomFile("Pricing.dat"));
    }
    // Only the records are set; the header fields keep PricingFileContents' defaults, which the
    // standard cases expect to load with code 0.
    static PricingFileContents Standard() {
        PricingFileContents contents;
        contents.records = StandardPricingRecords();
        return contents;
    }
};

// Lookups by country name are case sensitive: "canada" misses, returns -1, and still leaves
// handling 1000 and zone "Z" in the outputs.
TEST_F(PricingFileTest, StandardFileLoadsEveryRate) {
    LoadStandardPricing();
    EXPECT_TRUE(boxes_.Calls().empty());
    EXPECT_FLOAT_EQ(PricingRate("SalesTaxRate"), 0.0825f);
    EXPECT_EQ(PricingWholeRate("PRMaxNumberOfHoles"), 350);
    int32_t handling = 0;
    std::string zone;
    EXPECT_EQ(FindCountryShipping("Canada", &handling, &zone), 0);
    EXPECT_EQ(handling, 2500);
    EXPECT_EQ(zone, "B");
    EXPECT_EQ(FindCountryShipping("canada", &handling, &zone), -1);
    EXPECT_EQ(handling, 1000);
    EXPECT_EQ(zone, "Z");
}

TEST_F(PricingFileTest, DamagedFilesAreRefusedWithTheirCodes) {
    struct Case {
        const char* name;
        void (*damage)(PricingFileContents*);
        int16_t code;
    };
    // Each case changes one thing in an otherwise standard file and expects the loader's code for
    // that change.
    const Case cases[] = {
        {"wrong magic", [](PricingFileContents* s) { s->magic = 19955992; }, 102},
        {"length one too long", [](PricingFileContents* s) { s->lengthOffset = 1; }, 106},
        {"length one too short", [](PricingFileContents* s) { s->lengthOffset = -1; }, 106},
        {"past the second date", [](PricingFileContents* s) { s->date1 = "20300101"; s->date2 = "20300614"; }, 107},
        {"program too old", [](PricingFileContents* s) { s->minimumVersion = "070002"; }, 108},
        {"missing key", [](PricingFileContents* s) { RemovePricingKey(&s->records, "AmExRateFee"); }, 109},
        {"record cut after its key",
         [](PricingFileContents* s) {
             s->records.push_back({"Orphan", "12", "34"});
             s->cutBytes = (2 + 2 * 2) * 2;  // both values of the last record
         },
         102},
        {"record cut inside its first value",
         [](PricingFileContents* s) {
             s->records.push_back({"Orphan", "12", "34"});
             // By the comment above, one value takes 12 / 2 = 6 bytes. Cutting 8 bytes removes the
             // last value and 2 bytes of the first, so the file ends inside a value, which gives
             // 102. Ending between records gives 0 instead (see
             // EndingBetweenRecordsCompletesTheTable).
             s->cutBytes = 2 + 2 * 2 + 2;
         },
         102},
        {"whole key out of 16-bit range",
         [](PricingFileContents* s) { SetPricingValue(&s->records, "PRMaxNumberOfHoles", "40000"); }, 102},
        {"single rate not finite", [](PricingFileContents* s) { SetPricingValue(&s->records, "AmExFixedFee", "1e999"); },
         102},
        {"single rate beyond a single", [](PricingFileContents* s) { SetPricingValue(&s->records, "AmExFixedFee", "1e39"); },
         102},
        {"header cut in the dates", [](PricingFileContents* s) { s->records.clear(); s->cutBytes = 20; }, 100},
    };
    // Every case starts from a fresh Standard(), so the damages never add up across cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PricingFileContents contents = Standard();
        c.damage(&contents);
        EXPECT_EQ(LoadSpec(contents), c.code);
    }
}

// A file that ends exactly after a complete record still loads. The appended record is found, and
// its first value is the one in effect.
TEST_F(PricingFileTest, EndingBetweenRecordsCompletesTheTable) {
    PricingFileContents contents = Standard();
    contents.records.push_back({"Extra", "5", "6"});
    contents.cutBytes = 0;
    EXPECT_EQ(LoadSpec(contents), 0);
    std::string value;
    EXPECT_EQ(FindPricingValue("Extra", &value), 0);
    EXPECT_EQ(value, "5");
}

// With today at 20300615, a record's first value is used while today is not past date1, and its
// second value while today is not past date2. Past date2 the file is refused with 107, as in the
// damaged-file cases.
TEST_F(PricingFileTest, PriceSetFollowsTheDates) {
    struct Case {
        const char* name;
        const char* date1;
        const char* date2;
        const char* expected;
    };
    // Today is 20300615.
    const Case cases[] = {
        {"today is date 1", "20300615", "20300630", "1.5"},
        {"day after date 1", "20300614", "20300630", "2.5"},
        {"today is date 2", "20300601", "20300615", "2.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PricingFileContents contents = Standard();
        contents.date1 = c.date1;
        contents.date2 = c.date2;
        // Inserted first because a lookup returns the first record with the key.
        contents.records.insert(contents.records.begin(), {"Probe", "1.5", "2.5"});
        ASSERT_EQ(LoadSpec(contents), 0);
        std::string value;
        ASSERT_EQ(FindPricingValue("Probe", &value), 0);
        EXPECT_EQ(value, c.expected);
    }
}

// "070002" is refused with 108. These shorter, lower or empty minimums all load, so the comparison
// is by text and not by number.
TEST_F(PricingFileTest, MinimumVersionComparesAsText) {
    for (const char* minimum : {"070001", "0700", "060099", ""}) {
        SCOPED_TRACE(minimum);
        PricingFileContents contents = Standard();
        contents.minimumVersion = minimum;
        EXPECT_EQ(LoadSpec(contents), 0);
    }
}

// Each value is the longest number at the start of the text. A leading space or sign is accepted.
// "1e" stops before an exponent that has no digits, and text with no number gives 0.
TEST_F(PricingFileTest, ValuesReadTheirLeadingNumber) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {{"12abc", 12}, {"", 0}, {"abc", 0}, {" -3.5", -3.5}, {"0.25e2x", 25}, {"7.", 7},
                          {"1e", 1}, {"+.5", 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(LeadingDecimalNumber(c.text), c.value);
    }
}

// The earlier "SalesTaxRate" record hides the standard one. The "*" record answers a lookup of the
// empty name with its third field as handling (700). The tab in "1\t2" is dropped from the value.
TEST_F(PricingFileTest, LookupsTakeTheFirstRecordAndKeepOddCountries) {
    PricingFileContents contents = Standard();
    contents.records.insert(contents.records.begin(), {"SalesTaxRate", "0.5", "0.5"});
    contents.records.push_back({"*", "C", "700"});
    contents.records.push_back({"Tabbed", "1\t2", "x"});
    ASSERT_EQ(LoadSpec(contents), 0);
    EXPECT_FLOAT_EQ(PricingRate("SalesTaxRate"), 0.5f);
    int32_t handling = 0;
    std::string zone;
    EXPECT_EQ(FindCountryShipping("", &handling, &zone), 0);
    EXPECT_EQ(handling, 700);
    std::string value;
    ASSERT_EQ(FindPricingValue("Tabbed", &value), 0);
    EXPECT_EQ(value, "12");  // characters outside 32 to 127 are dropped

    // "USA" is the first item and selected indexes the requested country. A country not in the
    // list sets selected to 0.
    int32_t selected = -1;
    std::vector<std::string> items = GetCountryListItems("Japan", &selected);
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[0], "USA");
    EXPECT_EQ(items[static_cast<size_t>(selected)], "Japan");
    GetCountryListItems("Atlantis", &selected);
    EXPECT_EQ(selected, 0);
}

// LoadPricingFile returns -1 and shows one box whose text depends on the failure: a missing file,
// or one past its second date.
TEST_F(PricingFileTest, LoadShowsTheMessageOfItsCode) {
    EXPECT_EQ(LoadPricingFile(), -1);  // neither folder has a file
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_NE(boxes_.Calls()[0].text.find("can not be found"), std::string::npos);

    boxes_.Clear();
    PricingFileContents contents = Standard();
    contents.date1 = contents.date2 = "20200101";
    WritePricingFile(CustomFile("Pricing.dat"), contents);
    EXPECT_EQ(LoadPricingFile(), -1);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    // rfind with position 0 is a starts-with test: the message begins with the quoted path and may
    // continue with advice.
    EXPECT_EQ(boxes_.Calls()[0].text.rfind("The pricing file \"" + CustomFile("Pricing.dat") + "\" is out of date.", 0),
              0u);
    EXPECT_EQ(boxes_.Calls()[0].title, "Tracemill");
    EXPECT_EQ(boxes_.Calls()[0].icon, platform::Icon::None);
}

// Something in the custom folder named "Pricing.dat" that is not an ordinary file is told as a file
// that cannot be opened, by its name; the program folder's prices are not used in its place, and a
// FIFO is never opened (waiting for a writer would hold the program up).
TEST_F(PricingFileTest, ACustomPricingNameThatIsNoFileIsToldAndTheProgramFolderIsNotTried) {
    // The program folder holds a good file, so an empty table afterwards shows that it was not
    // used in place of the custom name.
    const TempFolder programFolder;
    const ProgramFolderForTest programFolderInUse(programFolder.Path());
    WritePricingFile(programFolder.File("Pricing.dat"), Standard());
    const std::string custom = CustomFile("Pricing.dat");
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"a folder", [&] { std::filesystem::create_directory(custom); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(custom.c_str(), 0600), 0); }},
        {"a link to nothing", [&] { std::filesystem::create_symlink(CustomFile("gone.dat"), custom); }},
        {"a link to a folder", [&] { std::filesystem::create_directory_symlink(programFolder.Path(), custom); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        boxes_.Clear();
        // Tables are reinitialised first, so the empty table and zero rate checked below come from
        // this load alone.
        InitPricingTables();
        int16_t loaded = 0;
        // The load runs inside WithinBound. A loader that blocked opening the FIFO would show up
        // here rather than hang the run.
        WithinBound(c.name, [&] { loaded = LoadPricingFile(); });
        EXPECT_EQ(loaded, -1);
        ASSERT_EQ(boxes_.Calls().size(), 1u);
        EXPECT_EQ(boxes_.Calls()[0].text, "The pricing file \"" + custom +
                                              "\" can not be opened.  Use Layout > Update Pricing File... to "
                                              "download it again from " +
                                              GetOrderingSettings().OrderServerHost + ".");
        EXPECT_EQ(boxes_.Calls()[0].title, "Tracemill");
        EXPECT_TRUE(PricingTable().empty());
        EXPECT_EQ(PricingRate("SalesTaxRate"), 0.0f);
        // IsPricingFileValid gives 0 (not valid) for each of these names, also within the bound.
        WithinBound(c.name, [&] { EXPECT_EQ(IsPricingFileValid(custom), 0); });
        std::filesystem::remove_all(custom);  // a link itself, never what it points to
    }
    // With nothing of that name in the custom folder the program folder's file is read.
    EXPECT_EQ(LoadPricingFile(), 0);
    EXPECT_FLOAT_EQ(PricingRate("SalesTaxRate"), 0.0825f);
}

// A custom-folder "Pricing.dat" swapped for a FIFO and back again and again while the loader reads it:
// each load reads the file or tells the name as a file that cannot be opened, and none waits on the FIFO
// (a look at the name before the open would let a FIFO swapped in meanwhile hold the loader for ever).
TEST_F(PricingFileTest, APricingFileSwappedForAFifoNeverHoldsTheLoader) {
    // The swap is a rename over the name, so at every moment "Pricing.dat" exists and is either
    // the file or the FIFO, never missing.
    const std::string custom = CustomFile("Pricing.dat");
    const std::string file = CustomFile("file.dat");
    const std::string fifo = CustomFile("fifo.dat");
    WritePricingFile(file, Standard());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A hard link makes the name start as the ordinary file, sharing its contents.
    ASSERT_EQ(::link(file.c_str(), custom.c_str()), 0);
    std::atomic<bool> done{false};
    std::atomic<int> swaps{0};
    // Each swap puts the other one in the name's place at once: a link beside it renamed over it.
    std::thread swapper([&] {
        const std::string beside = CustomFile("swap.dat");
        // A swap counts only when both the link and the rename succeed.
        for (bool toFifo = true; !done; toFifo = !toFifo) {
            if (::link((toFifo ? fifo : file).c_str(), beside.c_str()) == 0 &&
                ::rename(beside.c_str(), custom.c_str()) == 0)
                ++swaps;
        }
    });
    int read = 0;
    int refused = 0;
    // Each of the 2000 loads must end in 0 or CannotOpen. Any other code would mean a read of the
    // FIFO or a mixed read.
    WithinBound("loads of a name swapped for a FIFO", [&] {
        for (int i = 0; i < 2000; ++i) {
            const int16_t code = LoadPricingFileFrom(custom);
            EXPECT_TRUE(code == 0 || code == PricingError::CannotOpen) << code;
            ++(code == 0 ? read : refused);
            // Its result is ignored; only that it returns within the bound matters.
            IsPricingFileValid(custom);  // nor the check of a download
        }
    });
    done = true;
    swapper.join();
    // Both a successful read and a refusal must occur, otherwise the race was never actually
    // exercised.
    EXPECT_GT(swaps.load(), 0);
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
}

// Installing the program again mends only the program folder's file: a custom-folder "Pricing.dat"
// that cannot be opened, is not valid or ends before its header is told by its name with the way to
// download it again (Layout > Update Pricing File...), while the program folder's file keeps its advice.
TEST_F(PricingFileTest, ACustomPricingFileThatCannotBeUsedPointsToTheUpdateCommand) {
    // The same four cases run once at the custom path and once at the program folder's path.
    const TempFolder programFolder;
    const ProgramFolderForTest programFolderInUse(programFolder.Path());
    const std::string website = GetOrderingSettings().MakerWebSiteHost;
    const std::string update = ".  Use Layout > Update Pricing File... to download it again from " +
                               GetOrderingSettings().OrderServerHost + ".";
    const std::string reinstall = ".  Consider downloading a new version of Tracemill from " + website +
                                  " and re-installing.";
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* said;  // after the quoted path
    } cases[] = {
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }, " can not be opened"},
        {"not a pricing file", [](const std::string& path) { WriteFileBytes(path, "the old pricing file"); }, " is not valid"},
        {"its length one off",
         [](const std::string& path) {
             PricingFileContents contents = Standard();
             contents.lengthOffset = 1;
             WritePricingFile(path, contents);
         },
         " is not valid"},
        {"empty", [](const std::string& path) { WriteFileBytes(path, ""); }, nullptr},
    };
    // After each case, remove_all clears the path, so the next case (and the next folder) starts
    // with nothing at that name.
    for (const bool inCustomFolder : {true, false}) {
        const std::string path = inCustomFolder ? CustomFile("Pricing.dat") : programFolder.File("Pricing.dat");
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (inCustomFolder ? " in the custom folder" : " in the program folder"));
            c.make(path);
            boxes_.Clear();
            EXPECT_EQ(LoadPricingFile(), -1);
            ASSERT_EQ(boxes_.Calls().size(), 1u);
            // Custom-folder failures end with the update command. Program-folder failures end with
            // the reinstall advice, except the empty file, which gets no advice.
            const std::string tail = inCustomFolder ? update : c.said != nullptr ? reinstall : "";
            EXPECT_EQ(boxes_.Calls()[0].text,
                      c.said != nullptr ? "The pricing file \"" + path + "\"" + c.said + tail
                                        : "Undefined error while reading the pricing file:" + path + tail);
            std::filesystem::remove_all(path);
        }
    }
}

TEST_F(PricingFileTest, FileLargerThanAnyPricingFileIsRefusedUnread) {
    // A sparse file whose length field matches its claimed size: refused before a byte is read.
    PricingFileContents contents = Standard();
    WritePricingFile(CustomFile("Pricing.dat"), contents);
    // 300 << 20 is 314,572,800 bytes, which still fits the 32-bit length field written below.
    const off_t size = off_t{300} << 20;
    {
        std::fstream f(CustomFile("Pricing.dat"), std::ios::in | std::ios::out | std::ios::binary);
        // The length field is the 4 bytes at offset 4. Matching it to the size means the file
        // fails only on being too large, not on a wrong length.
        f.seekp(4);
        const int32_t length = static_cast<int32_t>(size);
        f.write(reinterpret_cast<const char*>(&length), 4);
    }
    // truncate extends the file sparsely, so the test uses no real disk space for the 300 MB.
    ASSERT_EQ(::truncate(CustomFile("Pricing.dat").c_str(), size), 0);
    struct rusage before {}, after {};
    ::getrusage(RUSAGE_SELF, &before);
    EXPECT_EQ(LoadPricingFileFrom(CustomFile("Pricing.dat")), 102);
    EXPECT_EQ(IsPricingFileValid(CustomFile("Pricing.dat")), 0);
    ::getrusage(RUSAGE_SELF, &after);
    // ru_maxrss is in kilobytes here, so 16 * 1024 bounds the growth of the peak at 16 MB, far
    // below the file's size.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 16 * 1024) << "kilobytes more at the peak";
    ASSERT_EQ(::truncate(CustomFile("Pricing.dat").c_str(), kMaxPricingFileBytes), 0);
    // At exactly kMaxPricingFileBytes the file is read, and the length field, which still says 300
    // MB, no longer matches the size, giving 106.
    EXPECT_EQ(LoadPricingFileFrom(CustomFile("Pricing.dat")), 106);  // at the bound it is read: its length is wrong
}

// IsPricingFileValid returns -1 for a usable file and 0 otherwise. A missing key still passes
// because only the header is read, while a bad magic number or a missing file fails. The table
// stays empty either way.
TEST_F(PricingFileTest, ValidityCheckReadsOnlyTheHeader) {
    PricingFileContents contents = Standard();
    RemovePricingKey(&contents.records, "AmExRateFee");
    WritePricingFile(CustomFile("a.dat"), contents);
    EXPECT_EQ(IsPricingFileValid(CustomFile("a.dat")), -1);
    contents.magic = 1;
    WritePricingFile(CustomFile("b.dat"), contents);
    EXPECT_EQ(IsPricingFileValid(CustomFile("b.dat")), 0);
    EXPECT_EQ(IsPricingFileValid(CustomFile("missing.dat")), 0);
    EXPECT_TRUE(PricingTable().empty());
}

}  // namespace
