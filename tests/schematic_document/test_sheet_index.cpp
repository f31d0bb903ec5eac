// The sheet index against the plain walk it replaces: random sheets (pins, corners, wires, texts,
// rectangles, lines, arcs, groups) crowded onto a coarse grid so that items overlap, edited at random
// (moves, deletions, undo, additions, a rescale, sheet switches), and after every edit each search
// asked with the index and with it bypassed at many points and rectangles must hand back the same
// items and draw the same pixels; the merges, which change the sheet as they search, must leave the
// same sheet.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "layout_document/undo.h"
#include "layout_document/view_transform.h"
#include "schematic_document/hit_testing.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/item_wire.h"
#include "schematic_document/move_selection.h"
#include "schematic_document/node_merging.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/schematic_undo.h"
#include "schematic_document/selection_commands.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_document/sheet_drawing.h"
#include "schematic_document/sheet_index.h"
#include "sheet_builder.h"
#include "tests/support/message_box_recorder.h"

namespace wiremill {
using namespace sheet_builder;

namespace {

class SheetIndex : public ::testing::Test {
   protected:
    // The bypass flag is cleared in both SetUp and TearDown, so no test starts or ends with the
    // index bypassed.
    void SetUp() override {
        ResetTestSheet(0.5f);
        InitSheetBank();
        SetSheetIndexBypassed(false);
    }
    void TearDown() override {
        SetSheetIndexBypassed(false);
        InitSheetBank();
        ResetTestSheet(0.5f);
    }

    // Coordinates are multiples of 50 from 0 to 1950, only 40 values per axis. This packs items
    // onto a few grid points so that they overlap.
    int32_t Coordinate() { return static_cast<int32_t>(random_() % 40) * 50; }
    // This returns a value in [0, n). n must be positive, because the modulo divides by it.
    int32_t Pick(int32_t n) { return static_cast<int32_t>(random_() % static_cast<uint32_t>(n)); }

    // The result lists slots from 1 up to the highest used slot, in slot order, whose kind is one
    // of the given kinds.
    std::vector<int32_t> SlotsOfKinds(std::initializer_list<int16_t> kinds) {
        std::vector<int32_t> slots;
        for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) {
            for (int16_t kind : kinds) {
                if (EntryAt(slot).Kind == kind) slots.push_back(slot);
            }
        }
        return slots;
    }

    // Items of every kind at random on a 2,000-mil square, wires between random nodes, a few groups.
    void AddRandomItems(int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            const int32_t x = Coordinate();
            const int32_t y = Coordinate();
            // Pins and corners each take two of the eight picks, so they are twice as likely as
            // wires, texts, shapes or arcs.
            switch (Pick(8)) {
                case 0:
                case 1:
                    AddTestPin(x, y, static_cast<int16_t>(1 + Pick(4)), Pick(2) == 0 ? "" : "IN",
                               static_cast<int16_t>(Pick(3)));
                    break;
                case 2:
                case 3:
                    AddTestCorner(x, y);
                    break;
                case 4: {
                    const std::vector<int32_t> nodes =
                        SlotsOfKinds({SchematicItemKind::Pin, SchematicItemKind::WireCorner});
                    // Both ends are drawn from the same list independently, so a wire can join a
                    // node to itself.
                    if (nodes.size() >= 2) AddTestWire(nodes[Pick(static_cast<int32_t>(nodes.size()))],
                                                       nodes[Pick(static_cast<int32_t>(nodes.size()))]);
                    break;
                }
                case 5:
                    AddTestText(x, y, "T" + std::to_string(i), 40 + Pick(80), static_cast<int16_t>(1 + Pick(4)));
                    break;
                case 6:
                    if (Pick(2) == 0) {
                        AddTestRect(x, y, x + 50 + Coordinate() / 4, y + 50 + Coordinate() / 4);
                    } else {
                        AddTestLine(x, y, Coordinate(), Coordinate());
                    }
                    break;
                default:
                    AddTestArc(x, y, 20 + Pick(300), static_cast<int16_t>(1 + Pick(6)),
                               static_cast<int16_t>(1 + Pick(4)));
                    break;
            }
        }
        const std::vector<int32_t> pins = SlotsOfKinds({SchematicItemKind::Pin});
        // Ungrouped pins are paired as (0,1), (2,3) and (4,5), which makes at most three component
        // groups.
        for (size_t i = 0; i + 1 < pins.size() && i < 6; i += 2) {
            if (EntryAt(pins[i]).Parent == 0 && EntryAt(pins[i + 1]).Parent == 0) {
                AddTestGroup({pins[i], pins[i + 1]}, SchematicGroupKind::Component, "10k", "R" + std::to_string(i));
            }
        }
        ClearUndoList();
    }

    void SelectRandom(int32_t count) {
        ClearSelection();
        // A pick that lands on an unused slot or on the page edge is skipped, and repeats are
        // possible. Fewer than count slots may therefore end up selected.
        for (int32_t i = 0; i < count && LayoutHighestUsed() > 0; ++i) {
            const int32_t slot = 1 + Pick(LayoutHighestUsed());
            if (IsEntryInUse(slot) && EntryAt(slot).Kind != SchematicItemKind::PageEdge) SelectEntryWithGroup(slot);
        }
    }

    gdi::Point CanvasPoint() {
        // The point is a grid point in canvas units, shifted by -3 to +3 pixels. Searches
        // therefore land both on items and just beside them.
        return {ToCanvas(Coordinate()) + Pick(7) - 3, ToCanvas(Coordinate()) + Pick(7) - 3};
    }

    // A sum of the pixels of a 200 x 150 part of the view drawn from that scroll position.
    static std::string DrawnPixels(int32_t scrollX, int32_t scrollY) {
        constexpr int kWidth = 200;
        constexpr int kHeight = 150;
        gdi::HDC dc = gdi::CreateCompatibleDC({});
        gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap({}, kWidth, kHeight);
        gdi::HBITMAP old = gdi::SelectObject(dc, bitmap);
        View().ScrollX = scrollX;
        View().ScrollY = scrollY;
        DrawLayout(dc, {scrollX, scrollY, scrollX + kWidth - 1, scrollY + kHeight - 1}, kTrue, kTrue, kTrue, kTrue,
                   kTrue);
        // The scroll goes back to zero, so the point and band searches that follow run at the same
        // origin in both passes.
        View().ScrollX = 0;
        View().ScrollY = 0;
        int stride = 0;
        const uint8_t* bits = gdi::BitmapBits(bitmap, &stride);
        // The bitmap's raw rows, stride × height bytes, are hashed into a short string. The
        // indexed and bypassed drawings can then be compared as text.
        const std::string pixels(reinterpret_cast<const char*>(bits), static_cast<size_t>(stride) * kHeight);
        const std::string sum = std::to_string(std::hash<std::string>{}(pixels));
        gdi::SelectObject(dc, old);
        gdi::DeleteObject(bitmap);
        gdi::DeleteDC(dc);
        return sum;
    }

    // Every search at many places: what each found, as text, with the index or bypassing it.
    std::string Searches(bool bypassed, uint32_t seed, const std::vector<int32_t>& selected) {
        SetSheetIndexBypassed(bypassed);
        ClearSelection();
        for (int32_t slot : selected) AddEntryToSelection(slot);
        std::mt19937 places(seed);
        // Swapping in a generator seeded with the same seed gives both passes the same places. The
        // swap back at the end returns the fixture's own stream untouched.
        std::swap(random_, places);
        std::string found;
        for (int i = 0; i < 2; ++i) {
            const gdi::Point at = CanvasPoint();
            found += "drawn " + DrawnPixels(at.x - 100, at.y - 75) + "\n";
        }
        for (int i = 0; i < 60; ++i) {
            const gdi::Point p = CanvasPoint();
            int32_t item = 0;
            int32_t wire = 0;
            int32_t pin = 0;
            const int16_t hit = FindLayoutItemAtPoint(p, &item);
            const int16_t onWire = FindTraceAtPoint(p, &wire);
            // The nearest-pin search takes a grid point in mils jittered by up to 20 mils, not a
            // canvas point.
            const int16_t near = FindNearestPad({Coordinate() + Pick(41) - 20, Coordinate() + Pick(41) - 20}, &pin);
            found += std::to_string(hit) + ":" + std::to_string(item) + " " + std::to_string(onWire) + ":" +
                     std::to_string(wire) + " " + std::to_string(near) + ":" + std::to_string(pin) + "\n";
        }
        for (int i = 0; i < 12; ++i) {
            const gdi::Point a = CanvasPoint();
            gdi::Point b = CanvasPoint();
            // The first three bands test edge cases: zero area, zero width, and a corner far past
            // the sheet. Later bands may have their corners in either order.
            if (i == 0) b = a;                      // a single point
            if (i == 1) b = {a.x, a.y + 40};        // no width
            if (i == 2) b = {a.x + 100000, a.y + 100000};  // past the sheet
            ClearSelection();
            SelectLayoutItemsInRect({a.x, a.y, b.x, b.y});  // either order, as dragged
            found += "band";
            ForEachSelectedEntry([&](int32_t slot, const SchematicEntry&) { found += " " + std::to_string(slot); });
            found += "\n";
        }
        ClearSelection();
        std::swap(random_, places);
        SetSheetIndexBypassed(false);
        return found;
    }

    void ExpectSameSearches(const std::string& after) {
        SCOPED_TRACE(after);
        // One seed, taken before either pass, makes the indexed and bypassed searches ask at
        // identical places.
        const uint32_t seed = random_();
        // The edit's selection stays for the point searches, which score selected items higher.
        std::vector<int32_t> selected;
        ForEachSelectedEntry([&](int32_t slot, const SchematicEntry&) { selected.push_back(slot); });
        const std::string indexed = Searches(false, seed, selected);
        EXPECT_EQ(indexed, Searches(true, seed, selected));
    }

    std::mt19937 random_{1};
    MessageBoxRecorder boxes_;
};

TEST_F(SheetIndex, SearchesFindWhatTheWalkFindsThroughEditsRescalesAndSheetSwitches) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Each seed builds two sheets, then makes 30 random edits, comparing every search after
        // the build and after each edit.
        random_.seed(seed);
        ResetTestSheet(0.5f);
        InitSheetBank();
        AddNewSheet("Sheet1");
        AddRandomItems(150);
        ExpectSameSearches("built");
        AddNewSheet("Sheet2");
        AddRandomItems(100);
        ExpectSameSearches("second sheet");
        for (int step = 0; step < 30; ++step) {
            std::string edit;
            // Cases 0 to 5 are edits in place. The default, case 6, switches to the other sheet
            // and rescales it.
            switch (Pick(7)) {
                case 0:
                    edit = "moved";
                    SelectRandom(1 + Pick(6));
                    // Each axis moves by -2 to +2 steps of 50 mils, so a move of zero can occur.
                    MoveSelectedItems(ToCanvas(50) * (Pick(5) - 2), ToCanvas(50) * (Pick(5) - 2), kFalse);
                    break;
                case 1:
                    edit = "deleted";
                    SelectRandom(1 + Pick(4));
                    DeleteSelectedItems();
                    break;
                case 2:
                    edit = "undone";
                    SelectRandom(2);
                    MoveSelectedItems(ToCanvas(100), 0, kFalse);
                    Undo();
                    break;
                case 3:
                    edit = "added";
                    AddRandomItems(10);
                    break;
                case 4:
                    edit = "rescaled";
                    View().Zoom = Pick(2) == 0 ? 0.25f : 1.0f;
                    RescaleTestSheet();
                    break;
                case 5:
                    edit = "many moved";
                    SelectRandom(80);
                    MoveSelectedItems(ToCanvas(50), ToCanvas(100), kFalse);
                    break;
                default:
                    edit = "switched";
                    SwitchToSheet(LiveSheetName() == "Sheet1" ? "Sheet2" : "Sheet1");
                    RescaleTestSheet();
                    break;
            }
            // Clearing the undo list after every edit means the next undo step can only undo its
            // own move.
            ClearUndoList();
            ExpectSameSearches(edit + " at step " + std::to_string(step));
        }
    }
}

// The merges connect as they search: each must leave the sheet (and what it asked) as the walk does.
TEST_F(SheetIndex, MergesLeaveTheSheetTheWalkLeaves) {
    // Only the third merge uses the node it is given, which is the corner dropped before the merge
    // runs.
    struct Merge {
        std::string name;
        void (*run)(int32_t node);
    };
    const Merge merges[] = {
        {"overlaid items", [](int32_t) { MergeOverlaidItemsInLayout(); }},
        {"selection with touching items",
         [](int32_t) {
             int16_t noQuestion = kTrue;
             MergeSelectionWithTouchingItems(&noQuestion);
         }},
        {"item under a node", [](int32_t node) { ConnectItemToItemUnderIt(node); }},
    };
    for (const Merge& merge : merges) {
        int32_t changed = 0;
        // changed counts the seeds where the indexed run altered the sheet. The check after the
        // loop thereby proves each merge connected something at least once.
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(merge.name + ", seed " + std::to_string(seed));
            std::string sheets[2];
            // Both passes rebuild the same sheet from the same seed. Only the merge itself runs
            // with the index bypassed in the second pass.
            for (int bypassed = 0; bypassed < 2; ++bypassed) {
                random_.seed(seed);
                ResetTestSheet(0.5f);
                AddRandomItems(200);
                SelectRandom(20);
                // A corner dropped on a node or on the middle of a wire, for the search under a node.
                const std::vector<int32_t> nodes = SlotsOfKinds({SchematicItemKind::Pin, SchematicItemKind::WireCorner});
                const std::vector<int32_t> wires = SlotsOfKinds({SchematicItemKind::Wire});
                // The drop goes on a random node, or half the time on the midpoint of a random
                // wire. The corner then lands within 2 mils of it.
                gdi::Point drop = GetItemAPos(nodes[Pick(static_cast<int32_t>(nodes.size()))]);
                if (Pick(2) == 0 && !wires.empty()) {
                    const WireRecord& w = TraceRecordAt(EntryAt(wires[Pick(static_cast<int32_t>(wires.size()))]).RecordIndex);
                    const gdi::Point a = GetItemAPos(w.EndA);
                    const gdi::Point b = GetItemAPos(w.EndB);
                    drop = {(a.x + b.x) / 2, (a.y + b.y) / 2};
                }
                const int32_t node = AddTestCorner(drop.x + Pick(5) - 2, drop.y + Pick(5) - 2);
                ClearUndoList();
                const std::string before = DumpSheet();
                SetSheetIndexBypassed(bypassed != 0);
                merge.run(node);
                if (bypassed == 0 && DumpSheet() != before) ++changed;
                // The index is switched back on before the dump, so both sheets are dumped the
                // same way and differ only by what the merge did.
                SetSheetIndexBypassed(false);
                sheets[bypassed] = DumpSheet();
            }
            EXPECT_EQ(sheets[0], sheets[1]);
        }
        EXPECT_GT(changed, 0) << merge.name << " never connected anything";
    }
}

}  // namespace
}  // namespace wiremill
