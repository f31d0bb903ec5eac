// The fixture of the ordering command tests: the main window started on a saved 3.8 by 2.5 inch board
// (the Pocketrun size) with two drilled pads, the standard pricing file in the custom folder, a fixed
// date, and walks of the wizards written as steps for the page script.
#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "layout_document/board_settings.h"
#include "layout_document/layout_file.h"
#include "ordering/order_clock.h"
#include "ordering/order_record.h"
#include "ordering/pricing_file.h"
#include "ordering/wizard/wizard_page.h"
#include "tests/layout_shell/shell_fixture.h"
#include "tests/support/board_builder.h"
#include "tests/support/page_script.h"
#include "tests/support/pricing_writer.h"

using Values = std::map<std::string, std::string>;

struct WalkStep {
    std::string page;
    std::string button = "NextBtn";
    Values values = {};
    PageScript::Fill extra = {};
};

inline const Values kNameValues{{"FirstNameTB", "Ann"},
                                {"LastNameTB", "Smith"},
                                {"BusinessNameTB", "Smith Circuits"},
                                {"EmailAddressTB", "ann@example.org"},
                                {"PhoneNumberTB", "(555) 123-4567"}};
inline const Values kShippingNY{{"ShippingAddressLine1TB", "1 Main St"},
                                {"ShippingAddressLine2TB", "Suite 5"},
                                {"ShippingCityTB", "Albany"},
                                {"ShippingStateTB", "ny"},
                                {"ShippingZipTB", "12207"},
                                {"ShippingCountryLB", "USA"}};
inline const Values kCardValues{{"NameAsOnCreditCardTB", "Ann Smith"},
                                {"CreditCardNumberTB", "4111 1111 1111 1111"},
                                {"ExpirationDateMonthTB", "7"},
                                {"ExpirationDateYearTB", "29"},
                                {"CreditCardTypeRB1", ""}};

class OrderWizardTest : public ShellTest {
   protected:
    void SetUp() override {
        ShellTest::SetUp();
        OrderMoment m;
        m.Year = 2030;
        m.Month = 6;
        m.Day = 15;
        m.DayOfYear = 166;
        m.Hour = 14;
        m.Minute = 7;
        SetOrderMomentForTests(&m);
        InitOrderRecord();
        WizardPageResult() = 0;
        boardPath_ = folder_.File("Boards/order.test.pcb");
    }
    void TearDown() override {
        ShellTest::TearDown();
        SetOrderMomentForTests(nullptr);
        InitOrderRecord();
        InitPricingTables();
    }

    // The board saved with that layer count, the pricing file written, the main window started on it.
    void StartOn(int16_t layers, const std::vector<std::pair<std::string, std::string>>& rates = {}) {
        std::filesystem::create_directories(folder_.File("Boards"));
        std::filesystem::create_directories(folder_.File("Custom"));
        Start();
        PlaceOutline({{0, 0}, {3800, 0}, {3800, 2500}, {0, 2500}});
        PlacePad(1000, 1000, Layer::AllCopper, 60, 350);
        PlacePad(2000, 1000, Layer::AllCopper, 60, 350);
        Board().CopperLayers = layers;
        ASSERT_EQ(SaveLayoutFile(boardPath_), 0);
        PricingFileContents contents;
        contents.records = StandardPricingRecords();
        for (const auto& [key, value] : rates) SetPricingValue(&contents.records, key, value);
        WritePricingFile(folder_.File("Custom/Pricing.dat"), contents);
        Start(boardPath_);
        boxes_.Clear();
    }

    static void Load(PageScript* script, const std::vector<WalkStep>& steps) {
        for (const WalkStep& s : steps) {
            const Values values = s.values;
            const PageScript::Fill extra = s.extra;
            script->Answer(s.page, s.button, [values, extra](QDialog* d) {
                PageScript::FillControls(d, values);
                if (extra) extra(d);
            });
        }
    }

    static std::vector<std::string> Pages(const std::vector<WalkStep>& steps) {
        std::vector<std::string> pages;
        for (const WalkStep& s : steps) pages.push_back(s.page);
        return pages;
    }

    // Each page of the walk in turn answered with Cancel after the pages before it: the driver runs,
    // shows exactly those pages, and check() looks at what it left.
    void CancelAtEachPage(const std::vector<WalkStep>& full, const std::function<void()>& drive,
                          const std::function<void()>& check) {
        for (size_t k = 0; k < full.size(); ++k) {
            SCOPED_TRACE(full[k].page);
            StartOn(2);
            std::vector<WalkStep> steps(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(k) + 1);
            steps.back().button = "CancelBtn";
            PageScript script;
            Load(&script, steps);
            drive();
            EXPECT_EQ(script.Shown(), Pages(steps));
            EXPECT_TRUE(script.Problems().empty());
            check();
        }
    }

    std::string boardPath_;
};
