// Text records: slot reuse, the string metrics, rectangles in mils and canvas pixels at two zooms,
// centre and anchor, and the pixels of drawn texts in four orientations, mirrored on the bottom layer,
// in their colours, as a box at small sizes, and of the clearance cut into a plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "layout_document/geometry.h"
#include "layout_document/item_text.h"
#include "layout_document/stroke_font.h"
#include "layout_document/view_transform.h"
#include "platform/gdi.h"
#include "tests/support/message_box_recorder.h"

namespace {

constexpr gdi::Colour kTop = gdi::Rgb(200, 0, 0);
constexpr gdi::Colour kBottom = gdi::Rgb(0, 200, 0);
constexpr gdi::Colour kSilk = gdi::Rgb(200, 200, 0);
constexpr gdi::Colour kSelected = gdi::Rgb(0, 0, 200);
constexpr gdi::Colour kBlack = 0;

TextRecord MakeText(const std::string& text, int32_t x, int32_t y, int32_t height, int16_t layer,
                    int16_t orientation = 1, int16_t style = 1) {
    TextRecord t;
    t.Text = text;
    t.X = x;
    t.Y = y;
    t.Height = height;
    t.Layer = layer;
    t.Orientation = orientation;
    t.Style = style;
    return t;
}

class Texts : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetViewTransform();
        InitTexts();
        SetTextColors(kTop, kBottom, kSilk, kSelected);
    }
    void TearDown() override {
        if (dc_) {
            gdi::DeleteDC(dc_);
            gdi::DeleteObject(bitmap_);
        }
    }
    void MakeCanvas(int width, int height) {
        width_ = width;
        height_ = height;
        dc_ = gdi::CreateCompatibleDC({});
        bitmap_ = gdi::CreateCompatibleBitmap({}, width, height);
        gdi::SelectObject(dc_, bitmap_);
    }
    void Clear() { gdi::PatBlt(dc_, 0, 0, width_, height_, gdi::Rop3::Blackness); }
    // Painted pixels (any colour but black) as a box, right and bottom inclusive.
    Rect Ink() const {
        Rect box{width_, height_, -1, -1};
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (gdi::GetPixel(dc_, x, y) == kBlack) continue;
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        }
        return box;
    }
    std::vector<gdi::Colour> DistinctColours() const {
        std::vector<gdi::Colour> colours;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const gdi::Colour c = gdi::GetPixel(dc_, x, y);
                if (c != kBlack && std::find(colours.begin(), colours.end(), c) == colours.end()) {
                    colours.push_back(c);
                }
            }
        }
        return colours;
    }
    static void Refresh(int32_t index, Rect* item, Rect* repaint) { GetTextScreenRect(index, item, repaint); }

    gdi::HDC dc_;
    gdi::HBITMAP bitmap_;
    int width_ = 0;
    int height_ = 0;
};

TEST_F(Texts, SlotsGrowByHundredAndFreedSlotsAreReused) {
    EXPECT_EQ(TextRecordCapacity(), 0);
    for (int i = 1; i <= 100; ++i) ASSERT_EQ(AddText(MakeText("T", i, 0, 60, Layer::Silkscreen)), i);
    EXPECT_EQ(TextRecordCapacity(), 100);
    EXPECT_EQ(AddText(MakeText("U", 0, 0, 60, Layer::Silkscreen)), 101);
    EXPECT_EQ(TextRecordCapacity(), 200);
    EXPECT_FALSE(IsTextRecordInUse(102));

    DeleteTextRecord(5);
    EXPECT_FALSE(IsTextRecordInUse(5));
    EXPECT_EQ(TextRecordAt(5).Layer, -1);
    EXPECT_EQ(AddText(MakeText("V", 7, 8, 60, Layer::TopCopper)), 5);
    EXPECT_EQ(AddText(MakeText("W", 0, 0, 60, Layer::Silkscreen)), 102);

    // The stored record is a copy of its own.
    TextRecord source = MakeText("REF", 1, 2, 80, Layer::BottomCopper, 3, 2);
    const int32_t slot = AddText(source);
    source.Text = "changed";
    const TextRecord& stored = TextRecordAt(slot);
    EXPECT_EQ(stored.Text, "REF");
    EXPECT_EQ(stored.Layer, Layer::BottomCopper);
    EXPECT_EQ(stored.Orientation, 3);
    EXPECT_EQ(stored.Height, 80);
    EXPECT_EQ(stored.Style, 2);

    // Starting again empties the array.
    InitTexts();
    EXPECT_EQ(TextRecordCapacity(), 0);
    EXPECT_EQ(AddText(MakeText("T", 0, 0, 60, Layer::Silkscreen)), 1);
}

TEST_F(Texts, StringSizeStrokeWidthAndClearance) {
    struct SizeCase {
        const char* name;
        std::string text;
        int32_t height;
        int32_t width;
        int32_t textHeight;
    };
    const SizeCase sizes[] = {
        {"two capitals", "AB", 60, 100, 60},       {"lower case with g", "gap", 80, 213, 110},
        {"same in capitals", "GAP", 80, 213, 80},  {"comma descends", "A,B", 80, 213, 110},
        {"semicolon descends", "A;", 60, 100, 82}, {"upper-case G does not", "GJPQY", 60, 280, 60},
        {"empty string", "", 60, 0, 60},           {"height times 11/8 rounds half to even", "g", 4, 3, 6},
        {"and down to even", "g", 12, 8, 16},
    };
    for (const SizeCase& c : sizes) {
        SCOPED_TRACE(c.name);
        int32_t w = -1;
        int32_t h = -1;
        GetTextSize(c.text, c.height, 1, &w, &h);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.textHeight);
    }

    EXPECT_EQ(GetAbsTextLineWidth(60, 1), 9);
    EXPECT_EQ(GetAbsTextLineWidth(30, 1), 6);  // raised from 5
    EXPECT_EQ(GetAbsTextLineWidth(100, 2), 22);
    EXPECT_EQ(GetAbsTextLineWidth(2047, 1), 315);
    EXPECT_EQ(GetTextPourClearance(60), 15);
    EXPECT_EQ(GetTextPourClearance(10), 2);  // 2.5 to the even neighbour
    EXPECT_EQ(GetTextPourClearance(14), 4);  // 3.5 likewise

    MessageBoxRecorder boxes;
    EXPECT_EQ(GetAbsTextLineWidth(60, 3), 6);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Invalid case in GetAbsTextLineWidth()");
}

TEST_F(Texts, TextRectangleInEveryOrientation) {
    // "AB" at height 60: W 100, H 60, half stroke 4, mirror shift 20 on the bottom layer.
    struct RectCase {
        const char* name;
        int16_t orientation;
        int16_t layer;
        int16_t widen;
        Rect expected;
    };
    const RectCase cases[] = {
        {"1 widened", 1, Layer::Silkscreen, kTrue, {996, 1996, 1104, 2064}},
        {"1 plain", 1, Layer::TopCopper, kFalse, {1000, 2000, 1100, 2060}},
        {"1 bottom", 1, Layer::BottomCopper, kTrue, {1016, 1996, 1124, 2064}},
        {"2 plain", 2, Layer::Silkscreen, kFalse, {1000, 1900, 1060, 2000}},
        {"2 bottom", 2, Layer::BottomCopper, kTrue, {996, 1876, 1064, 1984}},
        {"3 plain", 3, Layer::Silkscreen, kFalse, {900, 1940, 1000, 2000}},
        {"3 bottom", 3, Layer::BottomCopper, kTrue, {876, 1936, 984, 2004}},
        {"4 plain", 4, Layer::Silkscreen, kFalse, {940, 2000, 1000, 2100}},
        {"4 bottom", 4, Layer::BottomCopper, kTrue, {936, 2016, 1004, 2124}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rect r{};
        GetTextRect("AB", Point{1000, 2000}, 60, 1, c.orientation, c.layer, c.widen, &r);
        EXPECT_EQ(r, c.expected);
    }

    // Bold widens by half the bold stroke: nearest(22 / 2) = 11 at height 100.
    Rect bold{};
    GetTextRect("A", Point{0, 0}, 100, 2, 1, Layer::Silkscreen, kTrue, &bold);
    EXPECT_EQ(bold, (Rect{-11, -11, 67 + 11, 111}));  // W = nearest(100 / 6 * 4) = 67

    // The empty string is not clamped: its box is turned inside out.
    Rect empty{};
    GetTextRect("", Point{1000, 2000}, 60, 1, 1, Layer::Silkscreen, kFalse, &empty);
    EXPECT_EQ(empty, (Rect{1000, 2000, 980, 2060}));

    // Any other orientation leaves the output alone.
    Rect untouched{1, 2, 3, 4};
    GetTextRect("AB", Point{1000, 2000}, 60, 1, 5, Layer::Silkscreen, kTrue, &untouched);
    EXPECT_EQ(untouched, (Rect{1, 2, 3, 4}));
    GetStringScreenRect("AB", Point{1000, 2000}, 60, 1, 0, Layer::Silkscreen, kTrue, &untouched);
    EXPECT_EQ(untouched, (Rect{1, 2, 3, 4}));
}

TEST_F(Texts, ScreenRectanglesAtTwoZooms) {
    const int32_t silk = AddText(MakeText("AB", 1000, 2000, 60, Layer::Silkscreen));
    const int32_t copper = AddText(MakeText("AB", 1000, 2000, 60, Layer::TopCopper));
    Rect item, repaint;

    View().Zoom = 0.5f;
    Refresh(silk, &item, &repaint);
    EXPECT_EQ(item, (Rect{498, 998, 552, 1032}));
    EXPECT_EQ(repaint, item);
    EXPECT_EQ(TextRecordAt(silk).CanvasX, 500);
    EXPECT_EQ(TextRecordAt(silk).CanvasY, 1000);
    // A copper text's repaint rectangle grows by nearest(0.5 * 15 + 1) = 8 on every side.
    Refresh(copper, &item, &repaint);
    EXPECT_EQ(item, (Rect{498, 998, 552, 1032}));
    EXPECT_EQ(repaint, (Rect{490, 990, 560, 1040}));

    View().Zoom = 0.15f;
    View().ScrollX = 77;  // canvas pixels: the scroll offset is not applied
    Refresh(silk, &item, &repaint);
    EXPECT_EQ(item, (Rect{149, 299, 166, 310}));
    EXPECT_EQ(repaint, item);
    EXPECT_EQ(TextRecordAt(silk).CanvasX, 150);
    EXPECT_EQ(TextRecordAt(silk).CanvasY, 300);
    Refresh(copper, &item, &repaint);
    EXPECT_EQ(repaint, (Rect{146, 296, 169, 313}));  // nearest(0.15 * 15 + 1) = 3
}

TEST_F(Texts, BoundsInMils) {
    const int32_t silk = AddText(MakeText("AB", 1000, 2000, 60, Layer::Silkscreen));
    const int32_t bottom = AddText(MakeText("AB", 1000, 2000, 60, Layer::BottomCopper));
    Rect r;
    GetTextAbsRect(silk, &r);
    EXPECT_EQ(r, (Rect{996, 1996, 1104, 2064}));
    GetTextCopperRect(silk, &r);
    EXPECT_EQ(r, (Rect{}));
    GetTextAbsRect(bottom, &r);
    EXPECT_EQ(r, (Rect{1016, 1996, 1124, 2064}));
    GetTextCopperRect(bottom, &r);
    EXPECT_EQ(r, (Rect{1016, 1996, 1124, 2064}));
}

TEST_F(Texts, CentreAndAnchorAreInverse) {
    // "AB" height 60: W 100, H 60; d 20 on the bottom layer.
    struct CentreCase {
        int16_t orientation;
        int16_t layer;
        Point centre;
    };
    const CentreCase cases[] = {
        {1, Layer::Silkscreen, {1050, 2030}}, {1, Layer::BottomCopper, {1070, 2030}},
        {2, Layer::Silkscreen, {1030, 1950}}, {2, Layer::BottomCopper, {1030, 1930}},
        {3, Layer::Silkscreen, {950, 1970}},  {3, Layer::BottomCopper, {930, 1970}},
        {4, Layer::Silkscreen, {970, 2050}},  {4, Layer::BottomCopper, {970, 2070}},
    };
    for (const CentreCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << " layer " << c.layer);
        const Point centre = GetTextCenter("AB", Point{1000, 2000}, c.orientation, c.layer, 60, 1);
        EXPECT_EQ(centre, c.centre);
        EXPECT_EQ(GetTextAnchorFromCenter("AB", centre, c.orientation, c.layer, 60, 1), (Point{1000, 2000}));
        // The centre is the middle of the unwidened rectangle.
        Rect r{};
        GetTextRect("AB", Point{1000, 2000}, 60, 1, c.orientation, c.layer, kFalse, &r);
        EXPECT_EQ(centre, (Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2}));
    }
    // Halves round to even: "A" at height 50 is nearest(33.33) = 33 wide, half 16.5.
    EXPECT_EQ(GetTextCenter("A", Point{0, 0}, 1, Layer::Silkscreen, 50, 1), (Point{16, 25}));
    EXPECT_EQ(GetTextCenter("A", Point{1, 0}, 1, Layer::Silkscreen, 50, 1), (Point{18, 25}));
    EXPECT_EQ(GetTextCenter("AB", Point{5, 6}, 0, Layer::Silkscreen, 60, 1), (Point{5, 6}));
    EXPECT_EQ(GetTextAnchorFromCenter("AB", Point{5, 6}, 7, Layer::Silkscreen, 60, 1), (Point{5, 6}));
}

// The ink of a text fills its item rectangle in every orientation, mirrored or not: the glyph mapping,
// the mirror shift and the rectangle agree. "Fg" reaches the cell's left, top, right and descender.
TEST_F(Texts, DrawnTextFillsItsRectangleInEveryOrientation) {
    MakeCanvas(400, 400);
    View().Zoom = 1.0f;
    View().ScrollX = 800;
    View().ScrollY = 1800;
    for (int16_t layer : {Layer::Silkscreen, Layer::BottomCopper}) {
        for (int16_t orientation = 1; orientation <= 4; ++orientation) {
            SCOPED_TRACE(testing::Message() << "orientation " << orientation << " layer " << layer);
            Clear();
            const int32_t slot = AddText(MakeText("Fg", 1000, 2000, 60, layer, orientation));
            Rect item, repaint;
            Refresh(slot, &item, &repaint);
            DrawTextItem(dc_, slot, kFalse, kFalse);
            const Rect ink = Ink();
            const Rect box{item.left - 800, item.top - 1800, item.right - 800, item.bottom - 1800};
            // Pen 9 pixels with round ends against a widening of 4: half a pixel of slack outside, and
            // the descender at 8 units stops 2 mils short of the 11/8 height.
            EXPECT_GE(ink.left, box.left - 1);
            EXPECT_GE(ink.top, box.top - 1);
            EXPECT_LE(ink.right, box.right + 1);
            EXPECT_LE(ink.bottom, box.bottom + 1);
            EXPECT_LE(ink.left - box.left, 3);
            EXPECT_LE(ink.top - box.top, 3);
            EXPECT_LE(box.right - ink.right, 3);
            EXPECT_LE(box.bottom - ink.bottom, 3);
            DeleteTextRecord(slot);
        }
    }
}

// On the bottom layer the glyphs are flipped along the reading direction: the stem of an "F" moves
// from the left of its box to the right.
TEST_F(Texts, BottomLayerTextIsMirrored) {
    MakeCanvas(200, 200);
    View().Zoom = 1.0f;
    auto stemColumn = [&](int16_t layer) {
        Clear();
        const int32_t slot = AddText(MakeText("F", 50, 50, 60, layer));
        Rect item, repaint;
        Refresh(slot, &item, &repaint);
        DrawTextItem(dc_, slot, kFalse, kFalse);
        DeleteTextRecord(slot);
        // The columns with the most ink are the stem; its middle is their mean.
        std::vector<int> counts(width_, 0);
        for (int x = 0; x < width_; ++x) {
            for (int y = 0; y < height_; ++y) counts[x] += gdi::GetPixel(dc_, x, y) != kBlack ? 1 : 0;
        }
        const int most = *std::max_element(counts.begin(), counts.end());
        int sum = 0;
        int columns = 0;
        for (int x = 0; x < width_; ++x) {
            if (counts[x] == most) {
                sum += x;
                ++columns;
            }
        }
        return static_cast<double>(sum) / columns;
    };
    // u = 10: the top stem is at x 50; mirrored it is at 50 + 6u = 110 and the bars reach left to 70.
    EXPECT_NEAR(stemColumn(Layer::TopCopper), 50, 1);
    EXPECT_NEAR(stemColumn(Layer::BottomCopper), 110, 1);
    const Rect mirrored = Ink();
    EXPECT_NEAR(mirrored.left, 70 - 4, 1);
}

TEST_F(Texts, ColoursFollowLayerSelectionAndDimming) {
    MakeCanvas(200, 120);
    View().Zoom = 1.0f;
    struct ColourCase {
        const char* name;
        int16_t layer;
        int16_t selected;
        int16_t dimmed;
        gdi::Colour expected;
    };
    const ColourCase cases[] = {
        {"silkscreen", Layer::Silkscreen, kFalse, kFalse, kSilk},
        {"silkscreen dimmed stays", Layer::Silkscreen, kFalse, kTrue, kSilk},
        {"top", Layer::TopCopper, kFalse, kFalse, kTop},
        {"top dimmed", Layer::TopCopper, kFalse, kTrue, GetDarkerColor(kTop)},
        {"bottom", Layer::BottomCopper, kFalse, kFalse, kBottom},
        {"bottom dimmed", Layer::BottomCopper, kFalse, kTrue, GetDarkerColor(kBottom)},
        {"selected", Layer::BottomCopper, kTrue, kTrue, kSelected},
    };
    const gdi::ObjectCounts before = gdi::CountLiveObjects();
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        DrawStrokeText(dc_, "AB", 60, 1, 1, c.layer, Point{20, 20}, c.selected, c.dimmed);
        EXPECT_EQ(DistinctColours(), std::vector<gdi::Colour>{c.expected});
    }
    // The pen is made and deleted within each call.
    const gdi::ObjectCounts after = gdi::CountLiveObjects();
    EXPECT_EQ(after.pens, before.pens);
    EXPECT_EQ(after.brushes, before.brushes);
}

// Below 6 pixels of height a hollow box stands for the string; at 6 pixels the strokes are drawn.
TEST_F(Texts, SmallTextIsDrawnAsABox) {
    MakeCanvas(100, 60);
    View().Zoom = 0.1f;
    // "--" at height 50: 5 pixels; the box runs nearest(12 * 50 / 6 * 0.1) = 10 pixels along.
    Clear();
    DrawStrokeText(dc_, "--", 50, 1, 1, Layer::Silkscreen, Point{20, 20}, kFalse, kFalse);
    EXPECT_EQ(Ink(), (Rect{20, 20, 29, 24}));
    EXPECT_EQ(gdi::GetPixel(dc_, 24, 22), kBlack);  // hollow
    // Turned a quarter to the left the box runs upwards from the anchor.
    Clear();
    DrawStrokeText(dc_, "--", 50, 1, 2, Layer::Silkscreen, Point{20, 40}, kFalse, kFalse);
    EXPECT_EQ(Ink(), (Rect{20, 30, 24, 39}));

    // At height 60 (6 pixels) the dashes are strokes at a third of the height: no box corner.
    Clear();
    DrawStrokeText(dc_, "--", 60, 1, 1, Layer::Silkscreen, Point{20, 20}, kFalse, kFalse);
    EXPECT_EQ(gdi::GetPixel(dc_, 20, 20), kBlack);
    EXPECT_NE(gdi::GetPixel(dc_, 21, 23), kBlack);
}

TEST_F(Texts, PourClearanceFillsTheGrownCopperRectangle) {
    MakeCanvas(260, 200);
    View().Zoom = 1.0f;
    View().ScrollX = 900;
    View().ScrollY = 1900;
    SetPlaneCutColor(gdi::Rgb(9, 8, 7));
    const int32_t slot = AddText(MakeText("AB", 1000, 2000, 60, Layer::TopCopper));
    Clear();
    const gdi::ObjectCounts before = gdi::CountLiveObjects();
    DrawTextPourClearance(dc_, slot);
    const gdi::ObjectCounts after = gdi::CountLiveObjects();
    EXPECT_EQ(after.brushes, before.brushes);
    // (996, 1996)-(1104, 2064) grown by the 15-mil clearance, both far edges included.
    EXPECT_EQ(Ink(), (Rect{996 - 15 - 900, 1996 - 15 - 1900, 1104 + 15 - 900, 2064 + 15 - 1900}));
    EXPECT_EQ(DistinctColours(), std::vector<gdi::Colour>{gdi::Rgb(9, 8, 7)});
}

TEST_F(Texts, GhostOutlinesTheUnwidenedBoxWithTheCallersPen) {
    MakeCanvas(200, 200);
    View().Zoom = 1.0f;
    const int32_t slot = AddText(MakeText("AB", 20, 30, 60, Layer::BottomCopper, 1, 2));
    gdi::HPEN pen = gdi::CreatePen(gdi::PenStyle::Solid, 1, gdi::Rgb(255, 255, 255));
    gdi::HPEN oldPen = gdi::SelectObject(dc_, pen);
    gdi::HBRUSH oldBrush = gdi::SelectObject(dc_, gdi::GetStockBrush(gdi::StockBrush::Null));
    Clear();
    DrawTextGhost(dc_, slot, 5, 7);
    // Box (40, 30)-(140, 90) in mils (style ignored, not widened), moved by (5, 7).
    EXPECT_EQ(Ink(), (Rect{45, 37, 144, 96}));
    EXPECT_EQ(gdi::GetPixel(dc_, 90, 60), kBlack);
    gdi::SelectObject(dc_, oldBrush);
    gdi::SelectObject(dc_, oldPen);
    gdi::DeleteObject(pen);
}

}  // namespace
