// The net highlight and the stepping buttons on a netlist built in code, with components placed on the
// real main window's layout.
#include "drawing_window/status_bar.h"
#include "layout_document/edit_operations.h"
#include "layout_document/grouping.h"
#include "layout_document/item_group.h"
#include "layout_document/item_pad.h"
#include "layout_document/layout_table.h"
#include "layout_document/linked_netlist.h"
#include "layout_document/linked_netlist_match.h"
#include "layout_document/net_highlight.h"
#include "layout_document/selection_list.h"
#include "layout_shell/net_highlight.h"
#include "tests/layout_shell/shell_fixture.h"

namespace {

// Starts the shell and empties the netlist and the net highlight both before and after each test,
// so parts, nets and a highlighted net from one test never reach the next.
class NetHighlightTest : public ShellTest {
   protected:
    void SetUp() override {
        ShellTest::SetUp();
        Start();
        ClearNetList();
        NetHighlight() = {};
    }
    void TearDown() override {
        ClearNetList();
        NetHighlight() = {};
        ShellTest::TearDown();
    }
    // A component of pads numbered 1..pins with the Part ID; the entry of its first pad.
    static int32_t Component(const std::string& partId, int16_t pins, int32_t x) {
        // Clearing first lets GroupSelectedItems below bind only this component's pads. The pads
        // share x and stack 200 apart, so pins 1, 2 and 3 sit at y 700, 900 and 1100; the tests
        // reach pin n as the returned entry plus n - 1, as u1 + 1 for pin 2.
        ClearSelection();
        int32_t first = 0;
        for (int16_t pin = 1; pin <= pins; ++pin) {
            PadRecord pad;
            pad.Shape = PadShape::Round;
            pad.Layer = Layer::AllCopper;
            pad.Size1 = pad.Size2 = 60;
            pad.Hole = 350;
            pad.X = x;
            pad.Y = 500 + 200 * pin;
            pad.Pin = pin;
            const int32_t entry = AddPadToLayout(pad);
            // Only the first pad's entry is kept; zero serves as "none kept yet".
            if (first == 0) first = entry;
            AddEntryToSelection(entry);
        }
        const int32_t group = GroupSelectedItems(GroupKind::Component, 0);
        // The group's label takes the Part ID, the text the netlist parts are matched against: R7
        // has no part and its click names no net.
        GroupRecordAt(LayoutEntryAt(group).RecordIndex).Label = partId;
        ClearSelection();
        return first;
    }
    static int32_t Part(const std::string& id, const std::string& value = "") {
        LinkedNetListPart part;
        part.PartID = id;
        part.Value = value;
        // The hash comes from the same id through PartIDHash, so PartID and Hash agree.
        part.Hash = PartIDHash(id);
        return AddLinkedPart(part);
    }
    // A net over (part, pin) pairs.
    static int32_t Net(const std::string& name, std::initializer_list<std::pair<int32_t, int16_t>> pins,
                       const std::string& pinName = "") {
        LinkedNetListNet net;
        net.Name = name;
        const int32_t n = AddLinkedNet(net);
        // Connections form a chain: the net's FirstConnection names the first, each connection's
        // NextConnection the one after it, and LastConnection moves to each new one. For {a, b}
        // that gives First = a, a.Next = b, Last = b; previous at zero means no connection has
        // been added yet.
        int32_t previous = 0;
        for (const auto& [part, pin] : pins) {
            LinkedNetListConnection c;
            c.Net = n;
            c.Part = part;
            c.PinNumber = pin;
            c.PinName = pinName;
            const int32_t index = AddLinkedConnection(c);
            if (previous == 0) {
                MutableLinkedNet(n).FirstConnection = index;
            } else {
                MutableLinkedConnection(previous).NextConnection = index;
            }
            MutableLinkedNet(n).LastConnection = index;
            previous = index;
        }
        return n;
    }
    static std::string Info() { return StatusBar().InfoLineText; }
};

// A name starting with an underscore, such as _R1_2, shows as a bare "Net 2 "; a pin name follows
// the pin in parentheses and a part value follows the Part ID.
TEST_F(NetHighlightTest, ClickedPadTexts) {
    const int32_t r1 = Component("R1", 2, 500);
    const int32_t r7 = Component("R7", 3, 1500);
    const int32_t u1 = Component("U1", 2, 2500);
    PadRecord loose;
    loose.Shape = PadShape::Round;
    loose.Layer = Layer::AllCopper;
    loose.Size1 = loose.Size2 = 60;
    loose.Pin = 5;
    loose.X = loose.Y = 3000;
    const int32_t lone = AddPadToLayout(loose);
    const int32_t pr1 = Part("R1", "10k");
    const int32_t pu1 = Part("U1");
    Net("VCC", {{pr1, 1}, {pu1, 1}}, "VDD");
    Net("_R1_2", {{pr1, 2}, {pu1, 2}});
    // Cleared here so the last check proves that clicking pads leaves the document unmodified.
    Document().Modified = kFalse;

    const struct {
        const char* name;
        int32_t entry;
        std::string info;
        int32_t net;
    } cases[] = {
        {"named net and pin", r1, "Clicked on pin 1 (VDD)  of  R1 (10k)   -   Net 1 (VCC)", 1},
        {"unnamed net, no part value", u1 + 1, "Clicked on pin 2  of  U1   -   Net 2 ", 2},
        {"part not in the netlist", r7 + 2, "Clicked on pin 3 of R7", 0},
        {"pad outside a component", lone, "", 0},
        {"nothing", 0, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Net 2 is highlighted before each click, so the cases expecting 0 show that the click
        // takes the highlight away.
        NetHighlight().HighlightedNet = 2;
        UpdateSelectedNet(c.entry);
        EXPECT_EQ(Info(), c.info);
        EXPECT_EQ(NetHighlight().HighlightedNet, c.net);
    }
    EXPECT_TRUE(boxes_.Calls().empty());
    EXPECT_EQ(Document().Modified, kFalse);
}

// Nets 1, 2 and 3 are _R1_1, VCC and an empty name; only VCC shows its name on the info line, and
// a box appears only when stepping past either end.
TEST_F(NetHighlightTest, SteppingWithItsNotes) {
    Component("R1", 2, 500);
    const int32_t pr1 = Part("R1");
    Net("_R1_1", {{pr1, 1}});
    Net("VCC", {{pr1, 2}});
    Net("", {{pr1, 1}});

    // From no net, Previous goes to the last net without a note.
    SelectPreviousNet();
    EXPECT_EQ(NetHighlight().HighlightedNet, 3);
    EXPECT_EQ(Info(), "Net 3");
    EXPECT_TRUE(boxes_.Calls().empty());
    // Next on the last net keeps it and says so.
    SelectNextNet();
    EXPECT_EQ(NetHighlight().SteppedNet, 3);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, "The last net in the netlist is displayed.");
    // Emptied so the next expectations count boxes from zero.
    boxes_.Clear();
    SelectPreviousNet();
    EXPECT_EQ(Info(), "Net 2   (VCC)");
    SelectPreviousNet();
    EXPECT_EQ(Info(), "Net 1");
    EXPECT_TRUE(boxes_.Calls().empty());
    SelectPreviousNet();
    EXPECT_EQ(NetHighlight().HighlightedNet, 1);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, "The first net in the netlist is displayed.");
    SelectLastNet();
    EXPECT_EQ(NetHighlight().HighlightedNet, 3);
    SelectFirstNet();
    EXPECT_EQ(NetHighlight().HighlightedNet, 1);

    // The select tool's clear takes the highlight and keeps the stepped net.
    ClearNetHighlight(kFalse, kTrue);
    EXPECT_EQ(NetHighlight().HighlightedNet, 0);
    EXPECT_EQ(NetHighlight().SteppedNet, 1);
    SelectNextNet();
    EXPECT_EQ(NetHighlight().HighlightedNet, 2);
}

// A part without any net: none of the four stepping commands highlights or steps, and none opens a
// box.
TEST_F(NetHighlightTest, NetlistWithoutNetsStepsNowhere) {
    Part("R1");
    boxes_.Clear();
    SelectFirstNet();
    SelectPreviousNet();
    SelectNextNet();
    SelectLastNet();
    EXPECT_EQ(NetHighlight().HighlightedNet, 0);
    EXPECT_EQ(NetHighlight().SteppedNet, 0);
    EXPECT_TRUE(boxes_.Calls().empty());
}

// C9 is in the netlist but no component carries it, and two components carry U2. Net 1 is still
// highlighted while its missing pin is reported once in a box.
TEST_F(NetHighlightTest, MissingPinAndDuplicatePartID) {
    const int32_t r1 = Component("R1", 2, 500);
    const int32_t u2 = Component("U2", 1, 1500);
    Component("U2", 1, 2500);
    const int32_t pr1 = Part("R1");
    const int32_t pc9 = Part("C9");
    const int32_t pu2 = Part("U2");
    Net("GND", {{pr1, 1}, {pc9, 2}, {pr1, 2}});
    Net("VCC", {{pu2, 1}});

    SelectNetlistN(1);
    EXPECT_EQ(NetHighlight().HighlightedNet, 1);
    EXPECT_EQ(Info(), "Net 1   (GND)");
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text,
              "Not all of the pads of Net 1 are highlighted.  Could not locate pin 2 of C9.");
    boxes_.Clear();

    SelectNextNet();
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text,
              "Can not correctly highlight Net 2.  There are multiple components assigned the PartID \"U2\".");
    boxes_.Clear();

    // The same problems on the info line after a click.
    UpdateSelectedNet(r1);
    EXPECT_EQ(Info(), "ATTENTION:  Not all of the pads of Net 1 are highlighted.  Could not locate pin 2 of C9.");
    UpdateSelectedNet(u2);
    EXPECT_EQ(Info(),
              "ATTENTION:  Can not correctly highlight Net 2.  There are multiple components assigned the PartID "
              "\"U2\".");
    EXPECT_TRUE(boxes_.Calls().empty());
}

}  // namespace
