// Groups: slots with their own strings, the component label's rectangle, hit area and drawing.
#include <gtest/gtest.h>

#include <string>

#include "layout_document/item_group.h"
#include "layout_document/item_text.h"
#include "layout_document/view_transform.h"
#include "platform/gdi.h"

namespace {

// kSilk is passed as the silkscreen text colour and kSelected as the selected text colour. The
// drawing test expects a label to paint in exactly one of them.
constexpr gdi::Colour kSilk = gdi::Rgb(250, 250, 0);
constexpr gdi::Colour kSelected = gdi::Rgb(0, 0, 240);

// Texts are initialised and coloured before groups, because the label drawing test expects the
// text colours. TearDown puts the original bitmap back into the DC before deleting the one it
// made.
class GroupTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetViewTransform();
        InitTexts();
        SetTextColors(gdi::Rgb(200, 0, 0), gdi::Rgb(0, 200, 0), kSilk, kSelected);
        InitGroups();
    }
    void TearDown() override {
        if (dc_) {
            gdi::SelectObject(dc_, oldBitmap_);
            gdi::DeleteObject(bitmap_);
            gdi::DeleteDC(dc_);
        }
    }

    // A component whose label "AB" at height 60 has the widened box (996, 1996)-(1104, 2064) in mils.
    static GroupRecord Component(int16_t kind = GroupKind::Component, int16_t shown = kTrue) {
        // The anchor (1000, 2000) is what the zoom test scales. At 0.15 it becomes (150, 300).
        GroupRecord g;
        g.Kind = kind;
        g.FirstMember = 7;
        g.ComponentName = "DIP14";
        g.Label = "AB";
        g.LabelOrientation = 1;
        g.LabelHeight = 60;
        g.LabelX = 1000;
        g.LabelY = 2000;
        g.LabelShown = shown;
        return g;
    }

    // Returns the item rectangle and copies the repaint rectangle out only when the caller asks
    // for it.
    Rect Rects(int32_t index, Rect* repaint = nullptr) {
        Rect item, rep;
        GetGroupLabelScreenRect(index, &item, &rep);
        if (repaint) *repaint = rep;
        return item;
    }

    // A 200 by 200 canvas. The bitmap it replaces is kept so TearDown can restore it.
    gdi::HDC Canvas() {
        dc_ = gdi::CreateCompatibleDC({});
        bitmap_ = gdi::CreateCompatibleBitmap({}, 200, 200);
        oldBitmap_ = gdi::SelectObject(dc_, bitmap_);
        return dc_;
    }

    // Counts the pixels of a colour in the bitmap.
    int Count(gdi::Colour colour) {
        // Reads all 40,000 pixels one GetPixel at a time.
        int n = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 200; ++x) n += gdi::GetPixel(dc_, x, y) == colour ? 1 : 0;
        }
        return n;
    }

    gdi::HDC dc_;
    gdi::HBITMAP bitmap_;
    gdi::HBITMAP oldBitmap_;
};

// Each slot keeps its own copies of the strings: editing the local record after adding it leaves
// slot 1 unchanged. A refilled slot carries none of its old strings.
TEST_F(GroupTest, SlotsOwnTheirStringsAndAreReused) {
    GroupRecord g = Component();
    g.ExtraText = "kept";
    // ExtraText is set so the test can show that the third string is copied and later cleared as
    // well.
    for (int32_t i = 1; i <= 100; ++i) ASSERT_EQ(AddGroup(g), i);
    EXPECT_EQ(AddGroup(g), 101);
    EXPECT_EQ(GroupRecordCapacity(), 200);
    // This changes only the local record, not the copy stored in slot 1.
    g.Label = "changed";
    EXPECT_EQ(GroupRecordAt(1).Label, "AB");
    EXPECT_EQ(GroupRecordAt(1).ExtraText, "kept");

    DeleteGroupRecord(4);
    EXPECT_FALSE(IsGroupRecordInUse(4));
    // plain sets only Kind. Empty strings in slot 4 show that the deleted record's "AB" and "kept"
    // were not left behind.
    GroupRecord plain;
    plain.Kind = GroupKind::Plain;
    EXPECT_EQ(AddGroup(plain), 4);
    EXPECT_EQ(GroupRecordAt(4).Label, "");
    EXPECT_EQ(GroupRecordAt(4).ComponentName, "");
    EXPECT_EQ(GroupRecordAt(4).ExtraText, "");
    EXPECT_EQ(AddGroup(plain), 102);

    // InitGroups drops the table to capacity 0.
    InitGroups();
    EXPECT_EQ(GroupRecordCapacity(), 0);
}

// At zoom 1 the rectangle equals the box in mils. At 0.15 each edge is scaled and rounded to
// nearest, so 165.6 becomes 166 and 309.6 becomes 310.
TEST_F(GroupTest, OnlyAShownComponentLabelHasARectangle) {
    const int32_t shown = AddGroup(Component());
    View().Zoom = 1.0f;
    Rect repaint;
    EXPECT_EQ(Rects(shown, &repaint), (Rect{996, 1996, 1104, 2064}));
    // A shown label's repaint rectangle matches its item rectangle.
    EXPECT_EQ(repaint, (Rect{996, 1996, 1104, 2064}));
    EXPECT_EQ(GroupRecordAt(shown).LabelCanvasX, 1000);
    EXPECT_EQ(GroupRecordAt(shown).LabelCanvasY, 2000);

    View().Zoom = 0.15f;
    EXPECT_EQ(Rects(shown), (Rect{149, 299, 166, 310}));  // 149.4, 299.4, 165.6, 309.6
    EXPECT_EQ(GroupRecordAt(shown).LabelCanvasX, 150);
    EXPECT_EQ(GroupRecordAt(shown).LabelCanvasY, 300);

    // Each empty case differs from a shown component label in exactly one respect.
    GroupRecord noLabel = Component();
    noLabel.Label.clear();
    const struct {
        const char* name;
        GroupRecord record;
    } empties[] = {{"hidden label", Component(GroupKind::Component, kFalse)},
                   {"empty label", noLabel},
                   {"named overlay", Component(GroupKind::Overlay)},
                   {"plain group", Component(GroupKind::Plain)}};
    // Every case must overwrite the preset repaint rectangle with an empty one. The zoom is still
    // 0.15, so the cached anchor is still 150.
    for (const auto& c : empties) {
        SCOPED_TRACE(c.name);
        const int32_t i = AddGroup(c.record);
        Rect rep{1, 2, 3, 4};
        EXPECT_EQ(Rects(i, &rep), Rect{});
        EXPECT_EQ(rep, Rect{});
        EXPECT_EQ(GroupRecordAt(i).LabelCanvasX, 150);  // the anchor is cached all the same
    }
}

// At zoom 1, hits fall in x 1000 to 1099 and y 2000 to 2059. That is the widened box with 4 mils
// taken off each side, with the right and bottom edges excluded. A hidden label or an overlay's
// name misses even at the anchor.
TEST_F(GroupTest, LabelHitAreaLeavesOutThePenMargin) {
    View().Zoom = 1.0f;
    const int32_t shown = AddGroup(Component());
    const int32_t hidden = AddGroup(Component(GroupKind::Component, kFalse));
    const int32_t overlay = AddGroup(Component(GroupKind::Overlay));
    const struct {
        const char* name;
        int32_t group;
        Point p;
        int16_t hit;
    } cases[] = {
        {"anchor", shown, {1000, 2000}, kTrue},          {"last pixel", shown, {1099, 2059}, kTrue},
        {"right side", shown, {1100, 2030}, kFalse},     {"bottom side", shown, {1050, 2060}, kFalse},
        {"pen margin", shown, {998, 2030}, kFalse},      {"hidden label", hidden, {1000, 2000}, kFalse},
        {"overlay name", overlay, {1000, 2000}, kFalse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsPointOnGroupLabel(c.group, c.p), c.hit);
    }
}

// An unselected draw paints only silkscreen pixels. A selected draw over the same spot repaints
// all of them, so no silkscreen pixel is left. The live pen count must not grow.
TEST_F(GroupTest, LabelIsDrawnAsSilkscreenTextInTheTextColours) {
    View().Zoom = 1.0f;
    GroupRecord g = Component(GroupKind::Overlay);  // drawing does not look at the kind
    g.Label = "HI";
    g.LabelHeight = 90;
    g.LabelX = 20;
    g.LabelY = 20;
    const int32_t i = AddGroup(g);
    // The screen rectangle is computed before drawing so the label's cached canvas anchor is set.
    Rects(i);
    gdi::HDC dc = Canvas();
    // Counted after the canvas exists, so only pens left behind by DrawGroupLabel would change the
    // total.
    const int pens = gdi::CountLiveObjects().pens;
    DrawGroupLabel(dc, i, kFalse);
    EXPECT_GT(Count(kSilk), 0);
    EXPECT_EQ(Count(kSelected), 0);
    DrawGroupLabel(dc, i, kTrue);
    EXPECT_EQ(Count(kSilk), 0);
    EXPECT_GT(Count(kSelected), 0);
    EXPECT_EQ(gdi::CountLiveObjects().pens, pens);

    // The label is hidden and moved down to y 120. Any pixel drawn now would be new, so an
    // unchanged count shows a hidden label draws nothing.
    GroupRecordAt(i).LabelShown = kFalse;
    GroupRecordAt(i).LabelY = 120;
    Rects(i);
    const int before = Count(kSelected);
    DrawGroupLabel(dc, i, kTrue);
    EXPECT_EQ(Count(kSelected), before);
}

}  // namespace
