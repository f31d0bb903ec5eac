// Tracemill's real start-up (the one main runs) on a fresh account, from a blank roles table as a new
// process has it: every role is the program's own, a person's edit of a sample board with the mouse
// survives a save and a reopen, "Default" in Options works, and a sample board is priced from the
// pricing file shipped beside the program. (Help is run in the shipped program: test_program_runs.cpp.)
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <utility>

#include "drawing_window/editor_state.h"
#include "drawing_window/widgets/view_widget.h"
#include "layout_document/editor_settings.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_trace.h"
#include "layout_document/layout_table.h"
#include "layout_document/layout_types.h"
#include "layout_document/view_transform.h"
#include "shell_common/folders.h"
#include "layout_shell/main_frm.h"
#include "layout_shell/options_dialog.h"
#include "shell_common/side_toolbar.h"
#include "layout_shell/startup.h"
#include "ordering/order_clock.h"
#include "ordering/order_record.h"
#include "ordering/pricing_file.h"
#include "platform/files.h"
#include "platform/locale_numbers.h"
#include "platform/settings_store.h"
#include "tests/programs/program_fixture.h"
#include "tests/support/page_script.h"
#include "tests/support/role_slots.h"

namespace {

namespace fs = std::filesystem;

std::set<std::pair<int32_t, int32_t>> PadPlaces() {
    std::set<std::pair<int32_t, int32_t>> places;
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) {
        if (!IsLayoutEntryInUse(i) || LayoutEntryAt(i).Kind != ItemKind::Pad) continue;
        const PadRecord& pad = PadRecordAt(LayoutEntryAt(i).RecordIndex);
        places.insert({pad.X, pad.Y});
    }
    return places;
}

int32_t PadEntryAt(std::pair<int32_t, int32_t> place) {
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) {
        if (!IsLayoutEntryInUse(i) || LayoutEntryAt(i).Kind != ItemKind::Pad) continue;
        const PadRecord& pad = PadRecordAt(LayoutEntryAt(i).RecordIndex);
        if (pad.X == place.first && pad.Y == place.second) return i;
    }
    return 0;
}

int32_t CountEntries(int16_t kind) {
    int32_t count = 0;
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i)
        if (IsLayoutEntryInUse(i) && LayoutEntryAt(i).Kind == kind) ++count;
    return count;
}

// The traces that end on the entry.
int32_t TracesEndingOn(int32_t entry) {
    int32_t count = 0;
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) {
        if (!IsLayoutEntryInUse(i) || LayoutEntryAt(i).Kind != ItemKind::Trace) continue;
        const TraceRecord& trace = TraceRecordAt(LayoutEntryAt(i).RecordIndex);
        if (trace.End1 == entry || trace.End2 == entry) ++count;
    }
    return count;
}

// While it lives, the program folder is the shipped tracemill's (a test program runs from its own).
class ShippedProgramFolder {
   public:
    ShippedProgramFolder() { platform::SetProgramFolderForTests(PROGRAM_DIR); }
    ~ShippedProgramFolder() {
        platform::SetProgramFolderForTests("");
        InitPricingTables();
    }
    ShippedProgramFolder(const ShippedProgramFolder&) = delete;
    ShippedProgramFolder& operator=(const ShippedProgramFolder&) = delete;
};

// An amount as the cost pages show it ("$12.34", "$-1.50"), in cents.
int64_t Cents(const std::string& text) {
    double dollars = 0;
    EXPECT_TRUE(text.rfind('$', 0) == 0 && platform::ParseDecimal(text.substr(1), &dollars)) << text;
    return std::llround(dollars * 100);
}

TEST(ShippedPricingFileTest, PassesTheHeaderCheckTwoYearsFromNowAndHoldsEveryRateAndCourierZone) {
    const std::string path = PROGRAM_DIR "/Pricing.dat";
    OrderMoment later = OrderNow();
    later.Year += 2;
    later.Day = std::min(later.Day, 28);  // 29 February has no day two years on
    SetOrderMomentForTests(&later);
    const int16_t valid = IsPricingFileValid(path);
    const int16_t loaded = LoadPricingFileFrom(path);  // 0: every named rate found, each fitting its kind
    SetOrderMomentForTests(nullptr);
    EXPECT_EQ(valid, -1);
    EXPECT_EQ(loaded, 0);
    // Each country the address pages offer fits the order's 30 characters and has courier rates for
    // its zone, from the lightest package to a heavy one.
    ASSERT_GT(CountryTable().size(), 20u);
    for (const CountryShippingEntry& country : CountryTable()) {
        SCOPED_TRACE(country.CountryName);
        EXPECT_LE(country.CountryName.size(), 30u);
        std::string rate;
        for (const char* pounds : {"1", "10", "15", "100"})
            EXPECT_EQ(FindPricingValue("FXIP" + std::string(pounds) + country.Zone, &rate), 0) << pounds;
    }
    InitPricingTables();
}

class TracemillProgramTest : public ProgramStartTest<MainFrm> {
   protected:
    TracemillProgramTest() : ProgramStartTest("Tracemill", StartLayoutProgram) {}
};

TEST_F(TracemillProgramTest, TheStartUpInstallsEveryRoleBeforeTheWindowAndLeavesNoneWithoutWork) {
    Start("");
    EXPECT_EQ(RolesWithoutProgramWork(Roles(), TEST_SOURCE_DIR "/layout_document/program_roles.h"),
              std::vector<std::string>{});
    // The custom folder was made with the documents folder above it, without a word.
    EXPECT_TRUE(fs::is_directory(account_.File("home/Documents/Tracemill/PCBComponents_Custom")));
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_F(TracemillProgramTest, APadAndATracePlacedWithTheMouseOnASampleSurviveASaveAndAReopen) {
    const std::string path = account_.File("flasher.pcb");
    fs::copy_file(PROGRAM_DIR "/Sample LED flasher.pcb", path);
    Start(path);
    ASSERT_NE(CountEntries(ItemKind::Pad), 0);
    const auto padsBefore = PadPlaces();
    const int32_t tracesBefore = CountEntries(ItemKind::Trace);

    // The pad tool, and a click a little inside the view's top-left corner.
    QTest::mouseClick(SideToolbarRB(ToolType::Pad), Qt::LeftButton);
    ASSERT_EQ(Editor().CurrentTool, ToolType::Pad);
    const QPoint padClick(View()->width() / 8, View()->height() / 8);
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, padClick);
    auto pads = PadPlaces();
    ASSERT_EQ(pads.size(), padsBefore.size() + 1);
    std::pair<int32_t, int32_t> placed;
    for (const auto& p : pads)
        if (padsBefore.count(p) == 0) placed = p;

    // The trace tool: from the new pad to a point to its right, ended with Enter.
    QTest::mouseClick(SideToolbarRB(ToolType::Trace), Qt::LeftButton);
    ASSERT_EQ(Editor().CurrentTool, ToolType::Trace);
    const QPoint from = WindowPointOf(placed.first, placed.second);
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(View(), from + QPoint(60, 0));
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, from + QPoint(60, 0));
    QTest::keyClick(View(), Qt::Key_Return);
    EXPECT_GT(CountEntries(ItemKind::Trace), tracesBefore);
    EXPECT_EQ(TracesEndingOn(PadEntryAt(placed)), 1);

    frame_->MenuItem("FileSaveMnu")->trigger();
    EXPECT_EQ(Document().Modified, kFalse);
    const int32_t tracesSaved = CountEntries(ItemKind::Trace);
    Restart(path);
    EXPECT_EQ(frame_->windowTitle().toStdString(), "Tracemill - " + path);
    EXPECT_EQ(PadPlaces(), pads);
    EXPECT_EQ(CountEntries(ItemKind::Trace), tracesSaved);
    EXPECT_EQ(TracesEndingOn(PadEntryAt(placed)), 1);
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_F(TracemillProgramTest, DefaultInOptionsWorksOnAFreshAccount) {
    // The custom folder was chosen elsewhere, so the start-up made no folder in the documents folder.
    fs::create_directories(account_.File("elsewhere"));
    platform::SaveSetting("Tracemill", "Startup", "CustomComponentsPath", account_.File("elsewhere"));
    Start("");
    ASSERT_FALSE(fs::exists(account_.File("home/Documents")));
    OptionsFrm form(frame_.get());
    form.findChild<QPushButton*>("CustomComponentsPathDefaultBtn")->click();
    EXPECT_EQ(form.findChild<QLineEdit*>("CustomComponentsPathTB")->text().toStdString(),
              account_.File("home/Documents") + "/Tracemill/");
    form.findChild<QPushButton*>("OKBtn")->click();
    EXPECT_TRUE(boxes_.Calls().empty());
    EXPECT_EQ(Settings().CustomComponentsPath, account_.File("home/Documents") + "/Tracemill/");
    EXPECT_TRUE(fs::is_directory(account_.File("home/Documents/Tracemill")));
}

TEST_F(TracemillProgramTest, ComputeBoardCostOnASamplePricesItFromTheShippedFileItemizedToTheTotal) {
    const ShippedProgramFolder programFolder;
    const std::string path = account_.File("flasher.pcb");
    fs::copy_file(PROGRAM_DIR "/Sample LED flasher.pcb", path);
    Start(path);
    struct Destination {
        const char* country;
        const char* state;
    };
    // By UPS within the USA, by courier to a country of the file's table.
    for (const Destination& d : {Destination{"USA", "NY"}, Destination{"Germany", ""}}) {
        SCOPED_TRACE(d.country);
        std::string costText;
        std::vector<std::pair<std::string, std::string>> rows;  // the itemized rows with an amount
        PageScript script;
        script
            .Answer("WizShowCostsFirstFrm", "NextBtn",
                    [&](QDialog* page) {
                        PageScript::FillControls(page, {{"ShippingCountryLB", d.country}, {"ShippingStateTB", d.state}});
                    })
            .Type("WizService2or4Frm", {{"ManufacturingServiceRB0", ""}}, "NextBtn")
            .Type("WizService2TypeFrm", {{"ManufacturingServiceRB0", ""}}, "NextBtn")
            .Answer("WizQuantityAndShippingTypeFrm", "NextBtn")
            .Answer("WizShowCostsLastFrm", "ShowCostItemizedBtn",
                    [&](QDialog* page) { costText = page->findChild<QLabel*>("CostMsg")->text().toStdString(); })
            .Answer("ItemizedCostsFrm", "OKBtn",
                    [&](QDialog* box) {
                        for (int i = 0; i < 13; ++i) {
                            const auto text = [&](const char* name) {
                                return box->findChild<QLabel*>(name + QString::number(i))->text().toStdString();
                            };
                            if (text("CostLineMsg").rfind('$', 0) == 0)
                                rows.emplace_back(text("CommentLineMsg"), text("CostLineMsg"));
                        }
                    })
            .Answer("WizShowCostsLastFrm", "NextBtn");
        frame_->MenuItem("LayoutEstimateCostMnu")->trigger();
        ASSERT_TRUE(script.Problems().empty()) << script.Problems().front();
        ASSERT_EQ(script.Remaining(), 0u);
        EXPECT_EQ(Order().ShippingCountry, d.country);

        // The itemized amounts add up to the total, which the page quotes; shipping is priced from the
        // file's rates, not the sum that stands for a rate the file lacks.
        ASSERT_GE(rows.size(), 3u);
        ASSERT_EQ(rows.back().first, "Total cost of order:");
        int64_t sum = 0;
        int64_t shipping = -1;
        for (size_t i = 0; i + 1 < rows.size(); ++i) {
            sum += Cents(rows[i].second);
            if (rows[i].first == "Shipping:") shipping = Cents(rows[i].second);
        }
        const int64_t total = Cents(rows.back().second);
        EXPECT_GT(total, 0);
        EXPECT_EQ(sum, total);
        EXPECT_GT(shipping, 0);
        EXPECT_LT(shipping, 900000);
        EXPECT_EQ(costText, "The cost to have these boards manufactured is " + rows.back().second +
                                " (US dollars) including shipping.");
    }
    EXPECT_TRUE(boxes_.Calls().empty());
}

}  // namespace
