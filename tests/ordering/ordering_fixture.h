// The fixture of the ordering tests: an empty layout, a private custom files folder handed to the
// ordering code through the program roles, a fixed date, every message box recorded, the order record
// and the pricing tables at their start-up values, and a pricing file loaded from the standard records.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "layout_document/program_roles.h"
#include "ordering/order_clock.h"
#include "ordering/order_record.h"
#include "ordering/pricing_file.h"
#include "ordering/server_exchanges.h"
#include "platform/settings_store.h"
#include "tests/support/board_builder.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/pricing_writer.h"
#include "tests/support/temp_folder.h"

using RateChanges = std::vector<std::pair<std::string, std::string>>;

// The box of an order that may have been placed (215), for the order ID as shown (with its dashes) and
// the default support address, with what is known of the order.
inline std::string OrderUnconfirmedBox(const std::string& shownId, UnconfirmedOrder known) {
    const char* const paragraph =
        known == UnconfirmedOrder::CheckMissing
            ? "The whole order was sent and the Tracemill server took it, but the order could not be checked on "
              "the server afterwards."
        : known == UnconfirmedOrder::AnswerMissing
            ? "The whole order was sent to the Tracemill server, but the server's answer did not come."
        : known == UnconfirmedOrder::RefusalUndeleted
            ? "The whole order was sent to the Tracemill server, which then refused it, but the server did not "
              "confirm that it deleted what it received, and it may still hold the whole order."
            : "The sending ended early, after the whole order had already left this computer, and the Tracemill "
              "server did not confirm that it deleted what it received.";
    return std::string("Your order may have reached Tracemill.\n\n") + paragraph +
           "\n\nThis order has the identification number:\n         " + shownId +
           "\nPlease write this number down.\n\nDo not order these boards again yet: first wait for the email "
           "from Tracemill that confirms this order, or write to support@example.com with the order number.";
}

// After the server took the upload (226) and its check got no reply, or (serverTookIt false) when the
// answer to the upload itself did not come.
inline std::string OrderUnconfirmedBox(const std::string& shownId, bool serverTookIt = true) {
    return OrderUnconfirmedBox(shownId, serverTookIt ? UnconfirmedOrder::CheckMissing : UnconfirmedOrder::AnswerMissing);
}

class OrderingTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetTestLayout();
        platform::SetSettingsFolder(settingsFolder_.Path());
        customFolder_ = custom_.Path() + "/";
        ProgramRoles roles = Roles();
        roles.GetCustomFilesDirectory = [] { return *CurrentCustomFolder(); };
        SetProgramRoles(roles);
        *CurrentCustomFolder() = customFolder_;
        SetToday(2030, 6, 15, 166);
        InitOrderRecord();
        InitPricingTables();
    }

    void TearDown() override {
        SetOrderMomentForTests(nullptr);
        *CurrentCustomFolder() = "";
    }

    void SetToday(int year, int month, int day, int dayOfYear) {
        OrderMoment m;
        m.Year = year;
        m.Month = month;
        m.Day = day;
        m.DayOfYear = dayOfYear;
        m.Hour = 9;
        m.Minute = 5;
        SetOrderMomentForTests(&m);
    }

    std::string CustomFile(const std::string& name) const { return customFolder_ + name; }

    // Writes the standard pricing file (with the changes: key and value, "" to leave the key out) into
    // the custom folder and loads it.
    void LoadStandardPricing(const RateChanges& changes = {}) {
        PricingFileContents contents;
        contents.records = StandardPricingRecords();
        for (const auto& [key, value] : changes) {
            if (value.empty())
                RemovePricingKey(&contents.records, key);
            else
                SetPricingValue(&contents.records, key, value);
        }
        WritePricingFile(CustomFile("Pricing.dat"), contents);
        ASSERT_EQ(LoadPricingFile(), 0);
    }

    static std::string* CurrentCustomFolder() {
        static std::string folder;
        return &folder;
    }

    TempFolder settingsFolder_;
    TempFolder custom_;
    std::string customFolder_;
    MessageBoxRecorder boxes_;
};
