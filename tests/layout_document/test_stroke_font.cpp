// The stroke font: the table layout every reader relies on, the glyphs with fixed shapes, the grid
// rules that keep string sizes right, and the pixels of drawn strings against the cell metrics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout_document/stroke_font.h"
#include "platform/gdi.h"

namespace {

class StrokeFont : public ::testing::Test {
   protected:
    void SetUp() override { BuildStrokeFont(); }
    void TearDown() override {
        if (dc_) {
            gdi::SelectObject(dc_, oldPen_);
            gdi::DeleteObject(pen_);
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
        pen_ = gdi::CreatePen(gdi::PenStyle::Solid, 1, gdi::Rgb(255, 255, 255));
        oldPen_ = gdi::SelectObject(dc_, pen_);
    }
    void Clear() { gdi::PatBlt(dc_, 0, 0, width_, height_, gdi::Rop3::Blackness); }
    // Bounding box of the painted pixels, right and bottom inclusive; left > right when none.
    gdi::Rect Ink() const {
        gdi::Rect box{width_, height_, -1, -1};
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (gdi::GetPixel(dc_, x, y) == 0) continue;
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        }
        return box;
    }
    std::vector<gdi::Colour> Pixels() const {
        std::vector<gdi::Colour> p;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) p.push_back(gdi::GetPixel(dc_, x, y));
        return p;
    }

    gdi::HDC dc_;
    gdi::HBITMAP bitmap_;
    gdi::HPEN pen_;
    gdi::HPEN oldPen_;
    int width_ = 0;
    int height_ = 0;
};

std::vector<StrokeRecord> GlyphRecords(int code) {
    std::vector<StrokeRecord> records;
    int32_t first = 0;
    int32_t last = 0;
    if (!GetGlyphRecordRange(code, &first, &last)) return records;
    for (int32_t r = first; r <= last; ++r) records.push_back(StrokeRecordAt(r));
    return records;
}

TEST_F(StrokeFont, TablesHaveTheFixedLayoutReadersRelyOn) {
    EXPECT_EQ(GlyphIndexEntry(' '), -1);
    EXPECT_EQ(GlyphIndexEntry(127), -1);
    EXPECT_EQ(GlyphIndexEntry('!'), 1);
    EXPECT_EQ(GlyphIndexEntry('"'), 5);
    EXPECT_EQ(GlyphIndexEntry('~'), 675);
    EXPECT_EQ(GlyphIndexEntry(128), 679);
    EXPECT_EQ(GlyphIndexEntry(31), -1);
    EXPECT_EQ(GlyphIndexEntry(200), -1);
    EXPECT_EQ(NextStrokeRecordNumber(), 681);
    EXPECT_GE(StrokeRecordCount(), 681);
    EXPECT_EQ(StrokeRecordAt(681).Operation, StrokeOp::First);

    // The end glyph: a move to (0, 0) and a line to (0, 0), never drawn itself.
    EXPECT_EQ(StrokeRecordAt(679).Operation, StrokeOp::First);
    EXPECT_EQ(StrokeRecordAt(680).Operation, StrokeOp::Line);
    int32_t first = 0;
    int32_t last = 0;
    EXPECT_FALSE(GetGlyphRecordRange(128, &first, &last));
    EXPECT_FALSE(GetGlyphRecordRange(' ', &first, &last));
    ASSERT_TRUE(GetGlyphRecordRange('~', &first, &last));
    EXPECT_EQ(first, 675);
    EXPECT_EQ(last, 678);

    // Building twice gives the same tables (InitTexts may run again).
    BuildStrokeFont();
    EXPECT_EQ(GlyphIndexEntry('~'), 675);
    EXPECT_EQ(NextStrokeRecordNumber(), 681);
}

TEST_F(StrokeFont, EveryPrintableCodeHasAGlyphOnTheGrid) {
    int32_t expectedStart = 1;
    for (int code = 33; code <= 126; ++code) {
        SCOPED_TRACE(std::string("code ") + static_cast<char>(code));
        int32_t first = 0;
        int32_t last = 0;
        ASSERT_TRUE(GetGlyphRecordRange(code, &first, &last));
        // Glyphs follow one another in code order with no records between them.
        EXPECT_EQ(first, expectedStart);
        expectedStart = last + 1;
        EXPECT_EQ(StrokeRecordAt(first).Operation, StrokeOp::First);
        EXPECT_GE(last - first, 1);
        int maxX = 0;
        int minX = 4;
        int maxY = 0;
        for (int32_t r = first; r <= last; ++r) {
            const StrokeRecord rec = StrokeRecordAt(r);
            if (r > first) {
                EXPECT_TRUE(rec.Operation == StrokeOp::Move || rec.Operation == StrokeOp::Line);
            }
            // A move is always followed by a line: no stroke is a lone point.
            if (rec.Operation != StrokeOp::Line) {
                EXPECT_EQ(StrokeRecordAt(r + 1).Operation, StrokeOp::Line);
            }
            EXPECT_LE(rec.X, 4);
            EXPECT_LE(rec.Y, 8);
            maxX = std::max<int>(maxX, rec.X);
            minX = std::min<int>(minX, rec.X);
            maxY = std::max<int>(maxY, rec.Y);
        }
        const std::string descend8 = "gjpqy,";
        if (descend8.find(static_cast<char>(code)) != std::string::npos) {
            EXPECT_EQ(maxY, 8);
        } else if (code == ';') {
            EXPECT_EQ(maxY, 7);
        } else {
            // Only the characters the string height test knows may reach below the baseline.
            EXPECT_LE(maxY, 6);
        }
        if (std::string("!|I1il").find(static_cast<char>(code)) != std::string::npos) {
            EXPECT_GE(minX, 1);
            EXPECT_LE(maxX, 3);
        }
    }
    EXPECT_EQ(expectedStart, 679);
}

TEST_F(StrokeFont, GlyphsWithFixedShapes) {
    struct Case {
        char code;
        std::vector<std::vector<int>> strokes;  // points as {x, y, x, y, ...}
    };
    const Case cases[] = {
        {'!', {{2, 0, 2, 3}, {2, 5, 2, 6}}},
        {'$', {{4, 1, 1, 1, 0, 2, 1, 3, 3, 3, 4, 4, 3, 5, 0, 5}, {2, 0, 2, 6}}},
        {'0', {{0, 5, 0, 1, 1, 0, 3, 0, 4, 1, 4, 5, 3, 6, 1, 6, 0, 5}, {0, 5, 4, 1}}},
        {'A', {{0, 6, 0, 2, 2, 0, 4, 2, 4, 6}, {0, 4, 4, 4}}},
        {'g', {{4, 3, 3, 2, 1, 2, 0, 3, 0, 5, 1, 6, 2, 6, 4, 4}, {4, 2, 4, 7, 3, 8, 0, 8}}},
        {'|', {{2, 0, 2, 2}, {2, 4, 2, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.code));
        std::vector<StrokeRecord> expected;
        for (size_t s = 0; s < c.strokes.size(); ++s) {
            for (size_t i = 0; i < c.strokes[s].size(); i += 2) {
                const uint8_t op = i > 0 ? StrokeOp::Line : (s == 0 ? StrokeOp::First : StrokeOp::Move);
                expected.push_back(StrokeRecord{op, static_cast<uint8_t>(c.strokes[s][i]),
                                                static_cast<uint8_t>(c.strokes[s][i + 1])});
            }
        }
        const std::vector<StrokeRecord> actual = GlyphRecords(c.code);
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i].Operation, expected[i].Operation) << "record " << i;
            EXPECT_EQ(actual[i].X, expected[i].X) << "record " << i;
            EXPECT_EQ(actual[i].Y, expected[i].Y) << "record " << i;
        }
    }
}

// Each glyph drawn alone stays in the 4 units of its cell and within the nominal height unless it is
// one of the descending characters; that is what the string size and rectangle of texts rely on.
TEST_F(StrokeFont, DrawnGlyphsStayInsideTheirCell) {
    constexpr int kUnit = 10;
    constexpr int kX0 = 20;
    constexpr int kY0 = 20;
    MakeCanvas(80, 120);
    for (int code = 33; code <= 126; ++code) {
        SCOPED_TRACE(std::string("code ") + static_cast<char>(code));
        Clear();
        DrawStrokeString(dc_, std::string(1, static_cast<char>(code)), kX0, kY0, kUnit, 1, false);
        const gdi::Rect ink = Ink();
        ASSERT_LE(ink.left, ink.right) << "nothing drawn";
        EXPECT_GE(ink.left, kX0);
        EXPECT_LE(ink.right, kX0 + 4 * kUnit);
        EXPECT_GE(ink.top, kY0);
        if (std::string("gjpqy,;").find(static_cast<char>(code)) != std::string::npos) {
            EXPECT_GT(ink.bottom, kY0 + 6 * kUnit);
            EXPECT_LE(ink.bottom, kY0 + 8 * kUnit);
        } else {
            EXPECT_LE(ink.bottom, kY0 + 6 * kUnit);
        }
    }
}

// A string of every glyph ends within the width that the text metrics give it: n cells less the last
// cell's 2 units of spacing.
TEST_F(StrokeFont, StringOfAllGlyphsEndsAtTheMeasuredWidth) {
    std::string all;
    for (int code = 33; code <= 126; ++code) all += static_cast<char>(code);
    constexpr int kUnit = 2;
    constexpr int kX0 = 4;
    const int n = static_cast<int>(all.size());
    MakeCanvas(kX0 + kStrokeCellUnits * kUnit * n + 8, 30);
    Clear();
    DrawStrokeString(dc_, all, kX0, 4, kUnit, 1, false);
    const gdi::Rect ink = Ink();
    const int width = kUnit * (kStrokeCellUnits * n - 2);
    EXPECT_GE(ink.left, kX0);
    EXPECT_LE(ink.right, kX0 + width);
    EXPECT_GE(ink.right, kX0 + width - 2);
}

// A space or a code without a glyph still takes its cell; nothing is skipped in the advance.
TEST_F(StrokeFont, CodesWithoutGlyphsAdvanceOneCell) {
    constexpr int kUnit = 4;
    MakeCanvas(80, 40);
    Clear();
    DrawStrokeString(dc_, " I", 2, 2, kUnit, 1, false);
    const std::vector<gdi::Colour> withSpace = Pixels();
    const gdi::Rect ink = Ink();
    EXPECT_GE(ink.left, 2 + kStrokeCellUnits * kUnit);
    for (const std::string& text : {std::string("\xE9I"), std::string("\x7FI"), std::string("\x01I")}) {
        Clear();
        DrawStrokeString(dc_, text, 2, 2, kUnit, 1, false);
        EXPECT_EQ(Pixels(), withSpace);
    }
}

}  // namespace
