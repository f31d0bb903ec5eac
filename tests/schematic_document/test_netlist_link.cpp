// Schematics built here, saved, and read by the layout program's reader of the netlist block: the
// parts, nets and connections it finds, the problem counts the save wrote, and names that are one
// name by their capitals on the code page.
#include <gtest/gtest.h>

#include "layout_document/file_errors.h"
#include "layout_document/linked_netlist.h"
#include "netlist_export/netlist_reading.h"
#include "schematic_document/item_pin.h"
#include "schematic_document/net_extraction.h"
#include "schematic_document/netlist_tables.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_file_fixture.h"
#include "sheet_builder.h"

namespace wiremill {
using namespace sheet_builder;
using namespace schematic_fixture;

namespace {

class NetlistLink : public SchematicFileTest {
   protected:
    void ReadBack() {
        ASSERT_EQ(ReadNetListFromSchematicFile(Save(), &errors_, &warnings_), FileError::Ok);
    }
    // The connections of a net as "PartID-pin" in chain order.
    static std::string NetPins(int32_t net) {
        std::string out;
        for (int32_t c = LinkedNetAt(net).FirstConnection; c != 0; c = LinkedConnectionAt(c).NextConnection) {
            const LinkedNetListConnection& k = LinkedConnectionAt(c);
            if (!out.empty()) out += " ";
            out += LinkedPartAt(k.Part).PartID + "-" + std::to_string(k.PinNumber);
        }
        return out;
    }
    int32_t errors_ = 0;
    int32_t warnings_ = 0;
};

TEST_F(NetlistLink, PortsGatesSinglePinsLooseWiresAndOverlaysReachTheLayoutProgram) {
    std::vector<int32_t> u1a;
    std::vector<int32_t> r1;
    AddComponent("U1", "74LS00", {{1, "A"}, {2, "B"}, {3, "Y"}}, 1000, &u1a);
    AddComponent("R1", "10k", {{1, ""}, {2, ""}}, 3000, &r1);
    AddTestWire(u1a[2], r1[0]);
    AddTestWire(r1[1], AddPort("VCC", 4000, 1000));
    AddTestWire(AddTestCorner(0, 0), AddTestCorner(0, 500));  // a loose wire: one warning
    ASSERT_TRUE(AddNewSheet("Second"));
    std::vector<int32_t> u1b;
    AddComponent("U1", "74LS00", {{4, "A"}, {5, "B"}}, 1000, &u1b);  // another gate of U1
    AddTestWire(u1b[0], AddPort("Vcc", 2000, 1000));
    const int32_t overlayPin = AddTestPin(5000, 5000);
    AddTestGroup({overlayPin}, SchematicGroupKind::Overlay);
    AddTestWire(u1b[1], overlayPin);  // the overlay's pin is an error, and the walk goes on
    ASSERT_TRUE(SwitchToSheet("Sheet1"));

    ReadBack();
    // The overlay's pin counts once from U1's walk and once more when the pin pass meets it.
    EXPECT_EQ(errors_, 2);
    EXPECT_EQ(warnings_, 1);
    ASSERT_EQ(LinkedPartCount(), 2);
    EXPECT_EQ(LinkedPartAt(1).PartID, "U1");
    EXPECT_EQ(LinkedPartAt(1).Value, "74LS00");
    EXPECT_EQ(LinkedPartAt(2).PartID, "R1");
    ASSERT_EQ(LinkedNetCount(), 2);
    EXPECT_EQ(LinkedNetAt(1).Name, "_U1_3");
    EXPECT_EQ(NetPins(1), "U1-3 R1-1");
    EXPECT_EQ(LinkedNetAt(2).Name, "VCC");
    EXPECT_EQ(NetPins(2), "R1-2 U1-4");
    EXPECT_EQ(LinkedConnectionCount(), 4);
    EXPECT_EQ(LiveSheetName(), "Sheet1");
}

TEST_F(NetlistLink, SharedPartIDWithASharedPinNumberIsAnErrorAndUnconnectedPinsListOnlyParts) {
    AddComponent("R1", "10k", {{1, ""}}, 1000, nullptr);
    AddComponent("r1", "10k", {{1, ""}}, 2000, nullptr);
    ReadBack();
    EXPECT_EQ(errors_, 1);
    EXPECT_EQ(LinkedPartCount(), 1);
    EXPECT_EQ(LinkedNetCount(), 0);
    EXPECT_EQ(LinkedConnectionCount(), 0);
}

// Ports join the nets of their sheets, and components share a part, when their names have the same
// capitals on the Windows-1252 page (texts here are that page's codes, one a byte).
TEST_F(NetlistLink, NetNamesAndPartIDsCompareByTheirCapitalsOnTheCodePage) {
    const struct {
        const char* name;
        std::string first;
        std::string second;
        bool same;
    } cases[] = {
        {"ASCII", "Net", "NET", true},
        {"e acute", "N\xE9t", "N\xC9T", true},
        {"s caron, oe, z caron, y diaeresis", "\x9A\x9C\x9E\xFF", "\x8A\x8C\x8E\x9F", true},
        {"two different accents", "N\xE9t", "N\xEAt", false},
        {"sharp s has no capital on the page", "Stra\xDF", "STRASS", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartSchematic();
        std::vector<int32_t> pins;
        AddComponent("R1", "10k", {{1, ""}}, 1000, &pins);
        AddTestWire(pins[0], AddPort(c.first, 3000, 1000));
        AddComponent(c.first + "9", "74LS00", {{1, ""}}, 5000, nullptr);
        ASSERT_TRUE(AddNewSheet("Second"));
        AddComponent("R2", "10k", {{1, ""}}, 1000, &pins);
        AddTestWire(pins[0], AddPort(c.second, 3000, 1000));
        AddComponent(c.second + "9", "74LS00", {{1, ""}}, 5000, nullptr);
        ReadBack();
        // One net of two pins; apart, each port's net holds one pin and is left out.
        EXPECT_EQ(LinkedNetCount(), c.same ? 1 : 0);
        // The shared part's pin 1 is the duplicate use; apart they are two parts.
        EXPECT_EQ(errors_, c.same ? 1 : 0);
        EXPECT_EQ(LinkedPartCount(), c.same ? 3 : 4);
    }
}

// Hundreds of parts and pins, more than the look-up tables hold at first: every pin still finds its
// own part by Part ID (letter case aside) and a shared pin number is still the one duplicate.
TEST_F(NetlistLink, ManyPartsEachFindTheirOwnRowAsTheLookUpsGrow) {
    constexpr int32_t kParts = 300;
    std::vector<std::vector<int32_t>> pins(kParts + 1);
    for (int32_t k = 1; k <= kParts; ++k) {
        AddComponent("R" + std::to_string(k), "10k", {{1, ""}, {2, ""}}, 400 * k, &pins[static_cast<size_t>(k)]);
    }
    for (int32_t k = 1; k < kParts; ++k) AddTestWire(pins[static_cast<size_t>(k)][1], pins[static_cast<size_t>(k + 1)][0]);
    ASSERT_TRUE(AddNewSheet("Second"));
    std::vector<int32_t> gate;
    std::vector<int32_t> c1;
    AddComponent("r150", "10k", {{3, ""}}, 1000, &gate);  // another gate of R150
    AddComponent("C1", "1u", {{1, ""}}, 2000, &c1);
    AddTestWire(gate[0], AddPort("P", 3000, 1000));
    AddTestWire(c1[0], AddPort("P", 4000, 1000));
    std::vector<int32_t> again;
    AddComponent("R200", "10k", {{1, ""}}, 5000, &again);  // pin 1 of R200 once more: the duplicate
    AddTestWire(again[0], AddPort("Q", 6000, 1000));
    ASSERT_TRUE(SwitchToSheet("Sheet1"));

    ReadBack();
    EXPECT_EQ(errors_, 1);
    ASSERT_EQ(LinkedPartCount(), kParts + 1);
    EXPECT_EQ(LinkedPartAt(150).PartID, "R150");
    EXPECT_EQ(LinkedPartAt(kParts + 1).PartID, "C1");
    ASSERT_EQ(LinkedNetCount(), kParts);
    EXPECT_EQ(NetPins(1), "R1-2 R2-1");
    EXPECT_EQ(NetPins(149), "R149-2 R150-1");
    EXPECT_EQ(NetPins(kParts - 1), "R299-2 R300-1");
    EXPECT_EQ(LinkedNetAt(kParts).Name, "P");
    EXPECT_EQ(NetPins(kParts), "R150-3 C1-1");
}

TEST_F(NetlistLink, ALongWireChainIsWalkedWithoutRecursion) {
    std::vector<int32_t> a;
    std::vector<int32_t> b;
    AddComponent("U1", "X", {{1, ""}}, 0, &a);
    AddComponent("U2", "X", {{1, ""}}, 0, &b);
    int32_t previous = a[0];
    for (int32_t i = 0; i < 200000; ++i) {
        const int32_t corner = AddTestCorner(i, 0);
        AddTestWire(previous, corner);
        previous = corner;
    }
    AddTestWire(previous, b[0]);
    ExtractNetlistSilently();
    EXPECT_EQ(TheNetlist().ErrorCount, 0);
    EXPECT_EQ(TheNetlist().WarningCount, 0);
    ASSERT_EQ(TheNetlist().Nets.size(), 2u);
    EXPECT_EQ(TheNetlist().Nets[1].Number, 1);
}

}  // namespace
}  // namespace wiremill
