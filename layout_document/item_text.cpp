/*
 * Keeps the text records in a slot array and works out stroke-font text geometry in mils for four
 * orientations. The width is a cell count times one sixth of the height, and strings with
 * descender characters get extra height. The rectangle, centre and anchor functions place that box
 * around the anchor for each orientation, shifted for bottom-copper text. GetTextRecordScreenRect
 * caches the anchor in canvas pixels, and DrawTextItem draws from that cache, so the cache has to
 * be refreshed after a move or a zoom change. InitTexts builds the stroke font before the array is
 * set up.
 */
#include "layout_document/item_text.h"

#include "layout_document/geometry.h"
#include "layout_document/layer_colour_set.h"
#include "layout_document/record_array.h"
#include "layout_document/stroke_font.h"
#include "layout_document/view_transform.h"
#include "platform/message_box.h"

namespace {

// A free slot is marked by Layer -1, not by a kind field; freeing also empties the string.
struct TextSlotTraits {
    static bool IsFree(const TextRecord& r) { return r.Layer == -1; }
    static void MarkFree(TextRecord& r) {
        r.Layer = -1;
        r.Text.clear();
    }
};

using TextColors = LayerColourSet;

RecordArray<TextRecord, TextSlotTraits> g_texts;
TextColors g_colors;

// Below this many pixels of height the glyphs would be a smudge; a box stands for the string.
constexpr double kSmallestDrawnHeightPixels = 6.0;
// The narrowest stroke, in mils, that any style is drawn with.
constexpr int32_t kMinimumStrokeWidth = 6;

double Zoom() {
    return static_cast<double>(View().Zoom);
}

bool IsCopperLayer(int16_t layer) {
    return layer == Layer::TopCopper || layer == Layer::BottomCopper;
}

// One grid unit of the stroke font in mils, as single precision like every caller's arithmetic.
float FontUnit(int32_t height) {
    // A height of 60 gives 10 mils per unit.
    return static_cast<float>(static_cast<double>(height) / 6.0);
}

// Width of n cells less the last cell's spacing; negative for an empty string.
int32_t UnclampedTextWidth(const std::string& text, int32_t height) {
    // The 2 units subtracted drop the spacing after the last cell. With no characters the result
    // is just -2 units.
    const double cells = static_cast<double>(kStrokeCellUnits) * static_cast<double>(text.size()) - 2.0;
    return RoundHalfEven(static_cast<double>(FontUnit(height)) * cells);
}

// The nominal height, or room for descenders when the string has a character that descends.
int32_t TextHeightWithDescenders(const std::string& text, int32_t height) {
    if (text.find_first_of("gjpqy,;") != std::string::npos) {
        // A height of 80 with a 'g' in the string gives 110 mils. Only the listed characters
        // count.
        return RoundHalfEven(static_cast<double>(height) * 11.0 / 8.0);
    }
    return height;
}

// Bottom-layer text is mirrored into the cells from 2 units to 6n units along its reading direction.
int32_t MirrorShift(int32_t height, int16_t layer) {
    if (layer != Layer::BottomCopper) return 0;
    // A height of 60 on bottom copper shifts the text by 20 mils; every other layer gets 0.
    return RoundHalfEven(2.0 * static_cast<double>(FontUnit(height)));
}

gdi::Colour StrokeColor(int16_t layer, int16_t selected, int16_t dimmed) {
    // Selection overrides layer, and every non-copper layer falls through to the silkscreen
    // colour.
    if (selected) return g_colors.selected;
    if (layer == Layer::TopCopper) return dimmed ? g_colors.darkerTop : g_colors.top;
    if (layer == Layer::BottomCopper) return dimmed ? g_colors.darkerBottom : g_colors.bottom;
    return g_colors.silkscreen;
}

void GetRecordRect(const TextRecord& t, int16_t widen, Rect* rect) {
    GetTextRect(t.Text, Point{t.X, t.Y}, t.Height, t.Style, t.Orientation, t.Layer, widen, rect);
}

}  // namespace

void InitTexts() {
    // The font is built before the array, so text drawn any time after init finds its glyphs.
    BuildStrokeFont();
    g_texts.Init();
    g_colors = TextColors{};
}

void SetTextColors(gdi::Colour topColor, gdi::Colour bottomColor, gdi::Colour silkscreenColor,
                   gdi::Colour selectedColor) {
    g_colors = MakeLayerColourSet(topColor, bottomColor, silkscreenColor, selectedColor);
}

int32_t AddText(const TextRecord& record) {
    return g_texts.Store(record);
}
RecordFill<TextRecord> TextRecordFill() {
    return MakeRecordFill<g_texts, TextRecord>();
}
void DeleteTextRecord(int32_t index) {
    g_texts.Free(index);
}
TextRecord& TextRecordAt(int32_t index) {
    return g_texts[index];
}
int32_t TextRecordCapacity() {
    return g_texts.Capacity();
}
bool IsTextRecordInUse(int32_t index) {
    return g_texts.IsInUse(index);
}

void GetTextSize(const std::string& text, int32_t height, int16_t /*style*/, int32_t* width,
                 int32_t* textHeight) {
    const int32_t w = UnclampedTextWidth(text, height);
    *width = w < 0 ? 0 : w;
    *textHeight = TextHeightWithDescenders(text, height);
}

void GetTextRect(const std::string& text, Point anchor, int32_t height, int16_t style, int16_t orientation,
                 int16_t layer, int16_t widen, Rect* rect) {
    // An orientation outside 1..4 leaves *rect as the caller set it.
    if (orientation < 1 || orientation > 4) return;
    // The empty string keeps its negative width here: callers see a box turned inside out.
    const int32_t w = UnclampedTextWidth(text, height);
    const int32_t h = TextHeightWithDescenders(text, height);
    // Widening adds half the stroke width on every side so the box covers the ink. Height 65 in
    // style 1 gives a 10-mil stroke and 5 mils each way.
    const int32_t s = widen ? RoundHalfEven(GetAbsTextLineWidth(height, style) / 2.0) : 0;
    const int32_t d = MirrorShift(height, layer);
    const int32_t x = anchor.x;
    const int32_t y = anchor.y;
    // Orientation 1 runs toward larger x with its height toward larger y. Orientation 2 runs
    // toward smaller y with its height toward larger x. Orientation 3 runs toward smaller x with
    // its height toward smaller y. Orientation 4 runs toward larger y with its height toward
    // smaller x.
    switch (orientation) {
        case 1:
            *rect = Rect{x + d - s, y - s, x + d + w + s, y + h + s};
            break;
        case 2:
            *rect = Rect{x - s, y - d - w - s, x + h + s, y - d + s};
            break;
        case 3:
            *rect = Rect{x - d - w - s, y - h - s, x - d + s, y + s};
            break;
        // After the range check above, only orientation 4 reaches here.
        default:
            *rect = Rect{x - h - s, y + d - s, x + s, y + d + w + s};
            break;
    }
}

void GetStringScreenRect(const std::string& text, Point anchor, int32_t height, int16_t style,
                         int16_t orientation, int16_t layer, int16_t widen, Rect* rect) {
    // The range check repeats so *rect stays untouched for bad orientations; each mil edge is then
    // scaled and rounded separately.
    if (orientation < 1 || orientation > 4) return;
    Rect mils;
    GetTextRect(text, anchor, height, style, orientation, layer, widen, &mils);
    const double zoom = Zoom();
    *rect = Rect{RoundHalfEven(zoom * mils.left), RoundHalfEven(zoom * mils.top),
                 RoundHalfEven(zoom * mils.right), RoundHalfEven(zoom * mils.bottom)};
}

Point GetTextCenter(const std::string& text, Point anchor, int16_t orientation, int16_t layer, int32_t height,
                    int16_t style) {
    int32_t w = 0;
    int32_t h = 0;
    // Uses the clamped size, so an empty string has width 0 here rather than the negative width
    // GetTextRect keeps.
    GetTextSize(text, height, style, &w, &h);
    const double halfW = w / 2.0;
    const double halfH = h / 2.0;
    const double d = MirrorShift(height, layer);
    const double ax = anchor.x;
    const double ay = anchor.y;
    switch (orientation) {
        case 1:
            // Example: anchor (0,0), width 100, height 60 on the top layer gives centre (50,30).
            return {RoundHalfEven(ax + halfW + d), RoundHalfEven(ay + halfH)};
        case 2:
            return {RoundHalfEven(ax + halfH), RoundHalfEven(ay - (halfW + d))};
        case 3:
            return {RoundHalfEven(ax - (halfW + d)), RoundHalfEven(ay - halfH)};
        case 4:
            return {RoundHalfEven(ax - halfH), RoundHalfEven(ay + halfW + d)};
        default:
            return anchor;
    }
}

Point GetTextAnchorFromCenter(const std::string& text, Point center, int16_t orientation, int16_t layer,
                              int32_t height, int16_t style) {
    int32_t w = 0;
    int32_t h = 0;
    GetTextSize(text, height, style, &w, &h);
    const double halfW = w / 2.0;
    const double halfH = h / 2.0;
    const double d = MirrorShift(height, layer);
    const double cx = center.x;
    const double cy = center.y;
    // Each case undoes the matching case of GetTextCenter, so anchor to centre and back returns
    // the start up to the rounding of half mils.
    switch (orientation) {
        case 1:
            return {RoundHalfEven(cx - (halfW + d)), RoundHalfEven(cy - halfH)};
        case 2:
            return {RoundHalfEven(cx - halfH), RoundHalfEven(cy + halfW + d)};
        case 3:
            return {RoundHalfEven(cx + halfW + d), RoundHalfEven(cy + halfH)};
        case 4:
            return {RoundHalfEven(cx + halfH), RoundHalfEven(cy - (halfW + d))};
        default:
            return center;
    }
}

int32_t GetAbsTextLineWidth(int32_t height, int16_t style) {
    int32_t width = 0;
    switch (style) {
        case 1:
            // Height 65 gives 10 mils in style 1 and 14 in style 2. Height 26 gives 4 in style 1,
            // which the floor below raises to 6.
            width = RoundHalfEven(height / 6.5);
            break;
        case 2:
            width = RoundHalfEven(height / 6.5 * 1.4);
            break;
        default:
            // Any other style reports an internal error and leaves width at 0, which the floor
            // turns into 6.
            platform::ShowInternalError("Invalid case in GetAbsTextLineWidth()");
            break;
    }
    return width < kMinimumStrokeWidth ? kMinimumStrokeWidth : width;
}

int32_t GetTextPourClearance(int32_t height) {
    // A quarter of the height in mils: height 60 gives 15.
    return RoundHalfEven(height / 4.0);
}

void GetTextScreenRect(int32_t index, Rect* itemRect, Rect* repaintRect) {
    GetTextRecordScreenRect(g_texts[index], itemRect, repaintRect);
}

void GetTextRecordScreenRect(TextRecord& t, Rect* itemRect, Rect* repaintRect) {
    // The anchor's canvas pixels are cached here for DrawTextItem.
    t.CanvasX = MilsToPixels(t.X);
    t.CanvasY = MilsToPixels(t.Y);
    Rect r{};
    // The item rectangle is the widened string box, so it covers the stroke ink.
    GetStringScreenRect(t.Text, Point{t.X, t.Y}, t.Height, t.Style, t.Orientation, t.Layer, kTrue, &r);
    *itemRect = r;
    if (IsCopperLayer(t.Layer)) {
        // Height 60 at zoom 0.5: the clearance of 15 scales to 7.5, plus 1 gives 8.5, which rounds
        // to even, 8.
        const int32_t grow = RoundHalfEven(Zoom() * GetTextPourClearance(t.Height) + 1.0);
        r = Rect{r.left - grow, r.top - grow, r.right + grow, r.bottom + grow};
    }
    *repaintRect = r;
}

void GetTextAbsRect(int32_t index, Rect* rect) {
    GetRecordRect(g_texts[index], kTrue, rect);
}

void GetTextCopperRect(int32_t index, Rect* rect) {
    const TextRecord& t = g_texts[index];
    if (IsCopperLayer(t.Layer)) {
        // The copper rectangle is the widened mil box, ink included.
        GetRecordRect(t, kTrue, rect);
    } else {
        *rect = Rect{};
    }
}

void DrawStrokeText(gdi::HDC dc, const std::string& text, int32_t height, int16_t style, int16_t orientation,
                    int16_t layer, Point canvasAnchor, int16_t selected, int16_t dimmed) {
    const double zoom = Zoom();
    const ViewTransform& v = View();
    // The pen width scales with the zoom: a 10-mil stroke at zoom 0.5 is a 5-pixel pen.
    const int32_t penWidth = RoundHalfEven(zoom * GetAbsTextLineWidth(height, style));
    gdi::HPEN pen = gdi::CreatePen(gdi::PenStyle::Solid, penWidth, StrokeColor(layer, selected, dimmed));
    gdi::HPEN oldPen = gdi::SelectObject(dc, pen);

    const int32_t x0 = canvasAnchor.x - v.ScrollX;
    const int32_t y0 = canvasAnchor.y - v.ScrollY;
    // Pixels per font unit, kept in float for the stroke routines.
    const float unitPixels = static_cast<float>(height / 6.0 * zoom);
    const double heightPixels = zoom * height;

    // Text under 6 pixels tall is drawn as an outline box, whose span covers every cell including
    // the last cell's spacing.
    if (heightPixels < kSmallestDrawnHeightPixels) {
        const int32_t span = RoundHalfEven(static_cast<double>(kStrokeCellUnits) *
                                           static_cast<double>(text.size()) * unitPixels);
        // The null brush keeps the box hollow, and it stays selected after return.
        gdi::SelectObject(dc, gdi::GetStockBrush(gdi::StockBrush::Null));
        DrawStrokeTextBox(dc, x0, y0, span, heightPixels, orientation);
    } else {
        // Bottom-copper text is passed to the stroke routine as mirrored.
        DrawStrokeString(dc, text, x0, y0, unitPixels, orientation, layer == Layer::BottomCopper);
    }

    gdi::SelectObject(dc, oldPen);
    gdi::DeleteObject(pen);
}

void DrawTextItem(gdi::HDC dc, int32_t index, int16_t selected, int16_t dimmed) {
    const TextRecord& t = g_texts[index];
    DrawStrokeText(dc, t.Text, t.Height, t.Style, t.Orientation, t.Layer, Point{t.CanvasX, t.CanvasY},
                   selected, dimmed);
}

void DrawTextRectGhost(gdi::HDC dc, const std::string& text, Point anchor, int32_t height,
                       int16_t orientation, int16_t layer, int32_t dx, int32_t dy) {
    const double zoom = Zoom();
    const ViewTransform& v = View();
    Rect r{};
    // Style 1 with no widening, so the ghost is the bare glyph box whatever the record's style. It
    // is drawn with the caller's pen and brush, and the pixel offsets are added before rounding.
    GetTextRect(text, anchor, height, 1, orientation, layer, kFalse, &r);
    gdi::Rectangle(
        dc, RoundHalfEven(zoom * r.left - v.ScrollX + dx), RoundHalfEven(zoom * r.top - v.ScrollY + dy),
        RoundHalfEven(zoom * r.right - v.ScrollX + dx), RoundHalfEven(zoom * r.bottom - v.ScrollY + dy));
}

void DrawTextGhost(gdi::HDC dc, int32_t index, int32_t dx, int32_t dy) {
    const TextRecord& t = g_texts[index];
    DrawTextRectGhost(dc, t.Text, Point{t.X, t.Y}, t.Height, t.Orientation, t.Layer, dx, dy);
}

void DrawTextPourClearance(gdi::HDC dc, int32_t index) {
    const double zoom = Zoom();
    const ViewTransform& v = View();
    const TextRecord& t = g_texts[index];
    Rect r;
    // For non-copper text this rectangle is all zeros.
    GetTextCopperRect(index, &r);
    // c is the clearance in pixels, painted outside the widened copper box on every side.
    const int32_t c = RoundHalfEven(zoom * GetTextPourClearance(t.Height));
    gdi::HBRUSH brush = gdi::CreateSolidBrush(PlaneCutColor());
    gdi::HBRUSH oldBrush = gdi::SelectObject(dc, brush);
    gdi::HPEN oldPen = gdi::SelectObject(dc, gdi::GetStockPen(gdi::StockPen::Null));
    // Right and bottom one beyond the last cleared pixel, as the null-pen Rectangle fills.
    gdi::Rectangle(dc, RoundHalfEven(zoom * r.left - v.ScrollX - c),
                   RoundHalfEven(zoom * r.top - v.ScrollY - c),
                   RoundHalfEven(zoom * r.right + 1 - v.ScrollX + c),
                   RoundHalfEven(zoom * r.bottom + 1 - v.ScrollY + c));
    gdi::SelectObject(dc, oldPen);
    gdi::SelectObject(dc, oldBrush);
    gdi::DeleteObject(brush);
}
