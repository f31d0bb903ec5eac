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
#include "layout_document/document_tables.h"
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
#include "ordering/cost_rules.h"
#include "ordering/order_clock.h"
#include "ordering/order_record.h"
#include "ordering/pricing_file.h"
#include "platform/files.h"
#include "platform/locale_numbers.h"
#include "platform/settings_store.h"
#include "tests/programs/program_fixture.h"
#include "tests/support/board_builder.h"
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

// Empties the open layout (the program's settings stay as they are) and draws a rectangular board of
// the size in mils with one through-hole pad in its middle.
void MakeBoard(int32_t width, int32_t height) {
    InitLayoutDocumentTables();
    PlaceOutline({{0, 0}, {width, 0}, {width, height}, {0, height}});
    PlacePad(width / 2, height / 2, Layer::AllCopper, 60, 350);
}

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

// A board of 21 square inches, the most the Swiftlot pages promise, is priced on both Swiftlot
// services from the shipped prices without a box: a board of 4.2 by 5 inches, and a long thin one of
// 24 by 0.875 inches (the longest board the shipped prices let through at all).
TEST_F(TracemillProgramTest, ABoardOf21SquareInchesIsPricedOnBothSwiftlotServicesFromTheShippedFile) {
    const ShippedProgramFolder programFolder;
    Start("");
    struct Service {
        const char* layers;  // the option of the 2 or 4 layer page
        const char* familyPage;
        const char* swiftlot;  // its option on the family page
        int16_t code;
    };
    const Service services[] = {{"ManufacturingServiceRB0", "WizService2TypeFrm", "ManufacturingServiceRB2", 5},
                                {"ManufacturingServiceRB1", "WizService4TypeFrm", "ManufacturingServiceRB1", 19}};
    const Point boards[] = {{4200, 5000}, {24000, 875}};
    for (const Point& board : boards) {
        for (const Service& service : services) {
            SCOPED_TRACE(std::to_string(board.x) + " by " + std::to_string(board.y) + " mils, " + service.familyPage);
            MakeBoard(board.x, board.y);
            std::string costText;
            PageScript script;
            script
                .Answer("WizShowCostsFirstFrm", "NextBtn",
                        [](QDialog* page) {
                            PageScript::FillControls(page, {{"ShippingCountryLB", "USA"}, {"ShippingStateTB", "NY"}});
                        })
                .Type("WizService2or4Frm", {{service.layers, ""}}, "NextBtn")
                .Type(service.familyPage, {{service.swiftlot, ""}}, "NextBtn")
                .Answer("WizQuantityAndShippingTypeFrm", "NextBtn")
                .Answer("WizShowCostsLastFrm", "NextBtn", [&](QDialog* page) {
                    costText = page->findChild<QLabel*>("CostMsg")->text().toStdString();
                });
            frame_->MenuItem("LayoutEstimateCostMnu")->trigger();
            EXPECT_TRUE(script.Problems().empty()) << (script.Problems().empty() ? "" : script.Problems().front());
            EXPECT_EQ(script.Remaining(), 0u);
            EXPECT_TRUE(boxes_.Calls().empty()) << (boxes_.Calls().empty() ? "" : boxes_.Calls()[0].text);
            boxes_.Clear();
            EXPECT_EQ(Order().ServiceType, service.code);
            EXPECT_EQ(costText.rfind("The cost to have these boards manufactured is $", 0), 0u) << costText;
        }
    }
}

// What the service pages say of the prices, in words, holds for the example prices shipped beside the
// program: the Swiftlot size, the Pocketrun services the least expensive, production the best value
// for many boards and its faster service little dearer for one, and no standard 4-layer service (the
// pages say it has been discontinued).
TEST_F(TracemillProgramTest, TheShippedPricesKeepWhatTheServicePagesSay) {
    const ShippedProgramFolder programFolder;
    Start("");
    ASSERT_EQ(LoadPricingFile(), 0);
    EXPECT_EQ(PricingRate("SLV5MaxArea"), 21.0f);  // "The board size must be 21 square inches or smaller."
    EXPECT_GE(PricingRate("SLV5MaxLength"), PricingRate("MaxLongDimOfBoard"));
    const float standard4 = PricingRate("L4SManSetupRate") + PricingRate("L4STRMSetupRate");
    EXPECT_TRUE(standard4 == 0.0f || standard4 >= 15000.0f) << standard4;

    const OrderRecord kept = Order();
    Order().ShippingCountry = "USA";
    Order().ShippingState = "NY";
    Order().ShippingService = 2;
    Order().TaxStatus = 2;
    // The price of the boards alone (shipping left out: the Pocketrun family ships as a letter).
    const auto price = [](int16_t service, int16_t quantity) {
        Order().ServiceType = service;
        Order().Quantity = quantity;
        OrderCostRecord costs;
        ComputeOrderCosts(1, &costs);
        return costs.TotalCost - costs.ShippingCost;
    };
    // "Our least expensive PCB option" and "Our least expensive 4-layer option": three boards of the
    // Pocketrun size cost less than on any other service of their layer count.
    MakeBoard(3800, 2500);
    const struct {
        int16_t pocketrun;
        std::vector<int16_t> others;
    } cheapest[] = {{4, {1, 2, 3, 5, 6, 14, 15, 16, 17}}, {18, {7, 8, 9, 10, 11, 12, 13, 19}}};
    for (const auto& row : cheapest) {
        for (const int16_t other : row.others) {
            SCOPED_TRACE(std::to_string(row.pocketrun) + " against " + std::to_string(other));
            EXPECT_LT(price(row.pocketrun, 3), price(other, 3));
        }
    }

    MakeBoard(4200, 5000);
    // "This is our best value when ordering larger quantities" (and "our best 4-layer value"): 100
    // boards on the production service cost less than on the standard service.
    EXPECT_LT(price(14, 100), price(1, 100));
    EXPECT_LT(price(11, 100), price(7, 100));
    // "For small orders, the 2 day service does not cost much more than the two week choice" (the 3 day
    // service on 4 layers): one board costs at most a fifth more, with either plating.
    const struct {
        int16_t twoWeeks;
        int16_t faster;
    } speeds[] = {{2, 3}, {14, 15}, {8, 9}, {11, 12}};
    for (const auto& row : speeds) {
        SCOPED_TRACE(std::to_string(row.twoWeeks) + " and " + std::to_string(row.faster));
        EXPECT_LE(price(row.faster, 1), price(row.twoWeeks, 1) * 1.2);
        EXPECT_GT(price(row.faster, 100), price(row.twoWeeks, 100));
    }
    Order() = kept;
    EXPECT_TRUE(boxes_.Calls().empty());
}

// File > "Export image of mechanical drawing..." keeps the layout program's own caption on the dialog
// it shares with the schematic program.
TEST_F(TracemillProgramTest, TheImageExportDialogCarriesTheLayoutCaption) {
    Start("");
    EXPECT_EQ(CaptionOfDialogCancelled("FileExportSilkscreenBitmapMnu", "ExportBmpFrm"), "Export component placement image");
}

}  // namespace
