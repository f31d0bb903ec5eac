// Matching the linked netlist's parts to the board's components, and the highlight of the pads of the
// highlighted net.
#include <gtest/gtest.h>

#include "drawing_window/layer_colors.h"
#include "drawing_window/render.h"
#include "drawing_window/view.h"
#include "layout_document/editor_settings.h"
#include "layout_document/geometry.h"
#include "layout_document/item_pad.h"
#include "layout_document/layout_table.h"
#include "layout_document/linked_netlist.h"
#include "layout_document/linked_netlist_match.h"
#include "layout_document/net_highlight.h"
#include "layout_document/view_transform.h"
#include "view_fixture.h"

namespace {

using namespace test_colours;

// The part's Hash is derived from its Part ID. The function returns the new part's number.
int32_t AddPart(const std::string& partId) {
    LinkedNetListPart part;
    part.PartID = partId;
    part.Hash = PartIDHash(partId);
    return AddLinkedPart(part);
}

// A net through the given (part, pin) pairs, chained in order.
int32_t AddNet(const std::vector<std::pair<int32_t, int16_t>>& pins) {
    // The net's first connection is the next connection number to be added. Each connection points
    // to the one added after it, and the last points to 0. On an empty table, three pins give the
    // chain 1→2→3→0.
    LinkedNetListNet net;
    net.FirstConnection = LinkedConnectionCount() + 1;
    const int32_t number = AddLinkedNet(net);
    for (size_t i = 0; i < pins.size(); ++i) {
        LinkedNetListConnection c;
        c.Net = number;
        c.Part = pins[i].first;
        c.PinNumber = pins[i].second;
        c.NextConnection = i + 1 < pins.size() ? LinkedConnectionCount() + 2 : 0;
        AddLinkedConnection(c);
    }
    return number;
}

// Sets Pin, which the highlight compares with the net's pin numbers. Only all-copper pads get 100
// as PlacePad's last argument; other pads get 0.
int32_t PlacePinPad(int32_t x, int32_t y, int16_t layer, int16_t pin) {
    const int32_t entry = PlacePad(x, y, layer, 30, layer == Layer::AllCopper ? 100 : 0);
    PadRecordAt(LayoutEntryAt(entry).RecordIndex).Pin = pin;
    return entry;
}

class NetHighlightTest : public ::testing::Test {
   protected:
    // At zoom 1 with no scroll, document coordinates equal pixels, so a pad placed at (60,50) is
    // read at pixel (60,50). Holes are hidden so that pad centres show the pad colour.
    void SetUp() override {
        ResetTestView();
        SetZoom(1.0f, kFalse);
        View().ScrollX = 0;
        View().ScrollY = 0;
        Settings().ShowHoles = kFalse;
        CreateMemoryDC({}, 300, 200, &dc_, &bitmap_);
    }
    void TearDown() override {
        DeleteMemoryDC(dc_, bitmap_);
        ReleaseTestView();
    }
    void RenderScreen() { DrawLayout(dc_, kFalse, {0, 0, 301, 201}, ScreenDrawLayoutFlags()); }
    gdi::Colour Pixel(int x, int y) { return gdi::GetPixel(dc_, x, y); }

    gdi::HDC dc_;
    gdi::HBITMAP bitmap_;
};

// The hash ignores letter order and case, so matching must also compare the IDs: part BA matches
// the "ba" group even though AB hashes the same. Of the two U1 components, the part takes the
// higher entry and is marked as a duplicate. R9 has no component, so it gets 0.
TEST_F(NetHighlightTest, PartsMatchComponentsByPartIdIgnoringCase) {
    EXPECT_EQ(PartIDHash("AB"), PartIDHash("BA"));
    EXPECT_EQ(PartIDHash("r12"), PartIDHash("R12"));
    const int32_t ab = AddPart("AB");
    const int32_t ba = AddPart("BA");
    const int32_t u1 = AddPart("U1");
    const int32_t r9 = AddPart("R9");
    const int32_t groupBa = PlaceComponent({PlacePinPad(10, 10, Layer::TopCopper, 1)}, "ba");
    const int32_t groupAb = PlaceComponent({PlacePinPad(50, 10, Layer::TopCopper, 1)}, "AB");
    const int32_t firstU1 = PlaceComponent({PlacePinPad(90, 10, Layer::TopCopper, 1)}, "U1");
    const int32_t secondU1 = PlaceComponent({PlacePinPad(130, 10, Layer::TopCopper, 1)}, "u1");
    (void)firstU1;
    MatchNetListPartsToComponents();
    EXPECT_EQ(LinkedPartAt(ab).MatchedEntry, groupAb);
    EXPECT_EQ(LinkedPartAt(ba).MatchedEntry, groupBa);
    EXPECT_EQ(LinkedPartAt(ab).IsDuplicate, kFalse);
    EXPECT_EQ(LinkedPartAt(u1).MatchedEntry, secondU1);  // the higher entry wins
    EXPECT_EQ(LinkedPartAt(u1).IsDuplicate, kTrue);
    EXPECT_EQ(LinkedPartAt(r9).MatchedEntry, 0);
}

// The earlier single-pin net makes the highlighted net number 2. Only the later "u1" group is
// matched, so only that group's pins 1 and 2 are highlighted. U2's through-hole pad is highlighted
// too.
TEST_F(NetHighlightTest, OnlyThePadsOfTheHighlightedNetOnShownSidesAreHighlighted) {
    const int32_t u1 = AddPart("U1");
    const int32_t u2 = AddPart("U2");
    const int32_t duplicate = PlacePinPad(20, 20, Layer::TopCopper, 1);
    PlaceComponent({duplicate}, "U1");
    const int32_t top = PlacePinPad(60, 50, Layer::TopCopper, 1);
    const int32_t bottom = PlacePinPad(120, 50, Layer::BottomCopper, 2);
    const int32_t other = PlacePinPad(180, 50, Layer::TopCopper, 3);
    PlaceComponent({top, bottom, other}, "u1");
    const int32_t through = PlacePinPad(240, 50, Layer::AllCopper, 1);
    PlaceComponent({through}, "U2");
    AddNet({{u2, 1}});
    NetHighlight().HighlightedNet = AddNet({{u1, 1}, {u1, 2}, {u2, 1}});

    RenderScreen();
    EXPECT_EQ(Pixel(60, 50), kHighlight);
    EXPECT_EQ(Pixel(120, 50), kHighlight);
    EXPECT_EQ(Pixel(240, 50), kHighlight);
    EXPECT_EQ(Pixel(180, 50), kTop);  // pin 3 is on no net
    EXPECT_EQ(Pixel(20, 20), kTop);   // the duplicate Part ID's other component

    // Bottom side off: the bottom pad is neither drawn nor highlighted.
    LayerDisplay().Bottom = kFalse;
    gdi::PatBlt(dc_, 0, 0, 300, 200, gdi::Rop3::Whiteness);
    RenderScreen();
    EXPECT_EQ(Pixel(120, 50), kBackground);
    EXPECT_EQ(Pixel(60, 50), kHighlight);

    // Inner ground view only: the through-hole pad still shows its highlight.
    LayerDisplay().Top = kFalse;
    LayerDisplay().InnerGround = kTrue;
    ApplyLayerColors();
    RenderScreen();
    EXPECT_EQ(Pixel(240, 50), kHighlight);
    EXPECT_NE(Pixel(60, 50), kHighlight);
}

// With no highlighted net, rendering leaves the set MatchedEntry of 77 alone and draws the pad in
// plain top colour. A chain that loops to itself still ends and highlights the pad. A chain that
// runs past the table, a part number beyond its table, and net 9, which does not exist, are only
// required to render.
TEST_F(NetHighlightTest, NoNetNoMatchingAndDamagedChainsEnd) {
    const int32_t u1 = AddPart("U1");
    PlaceComponent({PlacePinPad(60, 50, Layer::TopCopper, 1)}, "U1");
    const int32_t net = AddNet({{u1, 1}});
    MutableLinkedPart(u1).MatchedEntry = 77;  // would be recomputed by a matching
    RenderScreen();
    EXPECT_EQ(LinkedPartAt(u1).MatchedEntry, 77);
    EXPECT_EQ(Pixel(60, 50), kTop);

    // A chain that loops back on itself, one that leaves the table and a part outside its table.
    MutableLinkedConnection(1).NextConnection = 1;
    NetHighlight().HighlightedNet = net;
    RenderScreen();
    EXPECT_EQ(Pixel(60, 50), kHighlight);
    MutableLinkedConnection(1).NextConnection = 500;
    MutableLinkedConnection(1).Part = 400;
    RenderScreen();
    NetHighlight().HighlightedNet = 9;  // no such net
    RenderScreen();
}

}  // namespace
