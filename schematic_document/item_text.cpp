/*
 * Keeps free text records in a slot array and supplies the string geometry that all labels share.
 * This covers the stroke width from height and weight, text boxes in mils and in canvas pixels for
 * four orientations, and drawing in the stroke font. Widths count six font units per character, a
 * font unit being a sixth of the height, so a string's cell width is its height times its length.
 * GetTextScreenRect caches the anchor in canvas pixels, which DrawTextItem and DrawTextGhost read,
 * so it must run at the current zoom first. InitTexts builds the stroke font before the array is
 * used.
 */
#include "schematic_document/item_text.h"

#include <algorithm>

#include "layout_document/record_array.h"
#include "layout_document/stroke_font.h"
#include "layout_document/view_transform.h"
#include "platform/message_box.h"

namespace wiremill {

namespace {

// Floor for every stroke width, and the width returned after an unknown weight.
constexpr int32_t kMinimumStrokeMils = 8;

struct TextSlotTraits {
    static bool IsFree(const SchematicTextRecord& r) { return r.InUse == 0; }
    static void MarkFree(SchematicTextRecord& r) {
        r.InUse = 0;
        r.Text.clear();
    }
};

RecordArray<SchematicTextRecord, TextSlotTraits> g_texts;

// One byte per character, as the record's text holds single-byte codes.
int32_t CharacterCount(const std::string& text) {
    return static_cast<int32_t>(text.size());
}

// One font unit in mils, held in single precision as the metrics expect.
float FontUnit(int32_t height) {
    return static_cast<float>(height) / 6.0f;
}

}  // namespace

void InitTexts() {
    BuildStrokeFont();
    g_texts.Init();
}

int32_t AddText(SchematicTextRecord record) {
    record.InUse = 1;
    return g_texts.Store(record);
}
void DeleteTextRecord(int32_t index) {
    g_texts.Free(index);
}
SchematicTextRecord& TextRecordAt(int32_t index) {
    return g_texts[index];
}
int32_t TextRecordCapacity() {
    return g_texts.Capacity();
}
int32_t TextRecordFirstFree() {
    return g_texts.FirstFree();
}
bool IsTextRecordInUse(int32_t index) {
    return g_texts.IsInUse(index);
}

int32_t GetAbsTextLineWidth(int32_t height, int16_t weight) {
    int32_t width = kMinimumStrokeMils;
    switch (weight) {
        case 1:
            // Example: height 65 gives 10 mils, bold gives 14; height 26 gives 4, which is raised
            // to 8.
            width = RoundHalfEven(height / 6.5);
            break;
        case 2:
            width = RoundHalfEven(height / 6.5 * 1.4);
            break;
        default:
            // Reported, then the width stays at the 8-mil minimum.
            platform::ShowInternalError("Invalid case in GetAbsTextLineWidth()");
            break;
    }
    return std::max(width, kMinimumStrokeMils);
}

void GetTextRect(const std::string& text, gdi::Point anchor, int32_t height, int16_t weight,
                 int16_t orientation, gdi::Point* topLeft, gdi::Point* bottomRight) {
    // Example: "AB" at height 65, weight 1 gives w = 130 and b = 5; orientation 1 at (0, 0) yields
    // (-5, -5) to (135, 70).
    const int32_t w = RoundHalfEven(static_cast<double>(FontUnit(height)) * 6 * CharacterCount(text));
    const int32_t b = RoundHalfEven(GetAbsTextLineWidth(height, weight) / 2.0);
    const int32_t x = anchor.x;
    const int32_t y = anchor.y;
    const int32_t h = height;
    switch (orientation) {
        case 1:
            *topLeft = {x - b, y - b};
            *bottomRight = {x + w + b, y + h + b};
            break;
        case 2:
            *topLeft = {x - b, y - w - b};
            *bottomRight = {x + h + b, y + b};
            break;
        case 3:
            *topLeft = {x - w - b, y - h - b};
            *bottomRight = {x + b, y + b};
            break;
        case 4:
            *topLeft = {x - h - b, y - b};
            *bottomRight = {x + b, y + w + b};
            break;
        default:
            break;
    }
}

void GetTextSize(const std::string& text, int32_t height, int16_t, int32_t* width, int32_t* textHeight) {
    // Six units per character less the two units of spacing after the last; an empty string gives
    // -2, clamped to 0.
    const int32_t units = 6 * CharacterCount(text) - 2;
    *width = std::max(0, RoundHalfEven(static_cast<double>(FontUnit(height)) * units));
    *textHeight = height;
}

void GetTextCellSize(const std::string& text, int32_t height, int16_t, int32_t* width,
                     int32_t* textHeight) {
    *width = RoundHalfEven(static_cast<double>(FontUnit(height)) * 6 * CharacterCount(text));
    *textHeight = height;
}

void GetStringScreenRect(const std::string& text, int32_t height, int16_t weight, int16_t orientation,
                         gdi::Point anchor, int16_t descender, int16_t margin, gdi::Rect* rect) {
    GetStringScreenRect(CharacterCount(text), height, weight, orientation, anchor, descender, margin, CurrentZoom(), rect);
}

void GetStringScreenRect(int32_t characters, int32_t height, int16_t weight, int16_t orientation, gdi::Point anchor,
                         int16_t descender, int16_t margin, double zoom, gdi::Rect* rect) {
    // The sizes that depend on the height, the weight and the zoom alone, kept for the next strings: a
    // sheet's labels share a few heights, and these divisions and roundings are most of the work.
    struct Sizes {
        int32_t Height = -1;
        int16_t Weight = 0;
        double Zoom = 0;
        double Unit = 0;           // FontUnit(height)
        int32_t Tall[2] = {0, 0};  // the box's height without and with the descender
        int32_t Margin = 0;        // half the stroke and a pixel
    };
    constexpr uint32_t kKept = 8;
    thread_local Sizes kept[kKept];
    // The slot is chosen by height and weight; two pairs that share a slot replace each other,
    // which only costs a recomputation.
    Sizes& sizes = kept[(static_cast<uint32_t>(height) + 3u * static_cast<uint16_t>(weight)) % kKept];
    const bool known = weight == 1 || weight == 2;  // another weight is reported every time
    // The zoom is compared exactly, so any change of zoom refreshes the entry.
    if (sizes.Height != height || sizes.Weight != weight || sizes.Zoom != zoom || !known) {
        sizes.Height = height;
        sizes.Weight = weight;
        sizes.Zoom = zoom;
        sizes.Unit = FontUnit(height);
        sizes.Tall[0] = RoundHalfEven(sizes.Unit * 6 * zoom);
        sizes.Tall[1] = RoundHalfEven(sizes.Unit * 8 * zoom);
        // For a known weight the margin is always computed, even when this call does not want it,
        // so a later call with the margin on can reuse the entry; an unknown weight without a
        // margin skips the stroke width and its error.
        sizes.Margin = known || margin ? RoundHalfEven(GetAbsTextLineWidth(height, weight) / 2.0 * zoom + 1) : 0;
        // A height of -1 never matches, so an unknown weight is recomputed, and reported, on every
        // call.
        if (!known) sizes.Height = -1;
    }
    const double e = sizes.Unit;
    // Example: height 60 at zoom 1 gives a unit of 10, so the box is 60 pixels tall, or 80 with
    // the descender.
    const int32_t h = sizes.Tall[descender ? 1 : 0];
    const int32_t w = RoundHalfEven(e * 6 * characters * zoom);
    const int32_t r = margin ? sizes.Margin : 0;
    const int32_t px = anchor.x;
    const int32_t py = anchor.y;
    // Each orientation is a quarter turn of the first: 2 runs the text w upward and h to the
    // right, 3 leftward and up, 4 downward and to the left.
    switch (orientation) {
        case 1:
            *rect = {px - r, py - r, px + w + r, py + h + r};
            break;
        case 2:
            *rect = {px - r, py - w - r, px + h + r, py + r};
            break;
        case 3:
            *rect = {px - w - r, py - h - r, px + r, py + r};
            break;
        case 4:
            *rect = {px - h - r, py - r, px + r, py + w + r};
            break;
        default:
            break;
    }
}

void DrawStrokeString(gdi::HDC dc, const std::string& text, int32_t height, int16_t weight,
                      int16_t orientation, gdi::Point anchor, int16_t selected) {
    const ViewTransform& v = View();
    const DrawingColors& colors = TheDrawingColors();
    const int32_t penWidth = RoundHalfEven(CurrentZoom() * GetAbsTextLineWidth(height, weight));
    gdi::HPEN pen = gdi::CreatePen(gdi::PenStyle::Solid, penWidth, selected ? colors.Selected : colors.WiresAndParts);
    gdi::HPEN oldPen = gdi::SelectObject(dc, pen);

    const int32_t x0 = anchor.x - v.ScrollX;
    const int32_t y0 = anchor.y - v.ScrollY;
    // Font unit in window pixels, taken from the view's zoom, in single precision like FontUnit.
    const float u = static_cast<float>(height) / 6.0f * v.Zoom;
    const int16_t cells = static_cast<int16_t>(6 * CharacterCount(text));
    const int32_t w = RoundHalfEven(static_cast<double>(cells) * u);
    const double t = CurrentZoom() * height;
    // Glyphs are stroked only from 5 pixels of height; below that, a hollow box of the full cell
    // width stands in, with the null brush keeping it unfilled.
    if (t >= 5) {
        ::DrawStrokeString(dc, text, x0, y0, u, orientation, false);
    } else {
        gdi::HBRUSH oldBrush = gdi::SelectObject(dc, gdi::GetStockBrush(gdi::StockBrush::Null));
        DrawStrokeTextBox(dc, x0, y0, w, t, orientation);
        gdi::SelectObject(dc, oldBrush);
    }
    gdi::SelectObject(dc, oldPen);
    gdi::DeleteObject(pen);
}

void DrawTextRectGhost(gdi::HDC dc, const std::string& text, int32_t height, int16_t orientation,
                       gdi::Point anchor, int32_t dx, int32_t dy) {
    const ViewTransform& v = View();
    const int32_t x0 = anchor.x - v.ScrollX + dx;
    const int32_t y0 = anchor.y - v.ScrollY + dy;
    const float u = static_cast<float>(height) / 6.0f * v.Zoom;
    // The ghost uses the ink width (6n - 2 units), as GetTextSize does, and the caller's pen.
    const int32_t w = std::max(0, RoundHalfEven(static_cast<double>(u) * (6 * CharacterCount(text) - 2)));
    DrawStrokeTextBox(dc, x0, y0, w, CurrentZoom() * height, orientation);
}

void GetTextScreenRect(int32_t index, gdi::Rect* rect) {
    SchematicTextRecord& t = g_texts[index];
    const double zoom = CurrentZoom();
    t.ScreenX = ToCanvas(t.X, zoom);
    t.ScreenY = ToCanvas(t.Y, zoom);
    // Descender and margin are both on, so the box covers the drawn ink and its stroke.
    GetStringScreenRect(CharacterCount(t.Text), t.Height, t.Weight, t.Orientation, {t.ScreenX, t.ScreenY}, kTrue, kTrue,
                        zoom, rect);
}

void GetTextAbsRect(int32_t index, gdi::Point* topLeft, gdi::Point* bottomRight) {
    const SchematicTextRecord& t = g_texts[index];
    GetTextRect(t.Text, {t.X, t.Y}, t.Height, t.Weight, t.Orientation, topLeft, bottomRight);
}

void DrawTextItem(gdi::HDC dc, int32_t index, int16_t selected) {
    const SchematicTextRecord& t = g_texts[index];
    DrawStrokeString(dc, t.Text, t.Height, t.Weight, t.Orientation, {t.ScreenX, t.ScreenY}, selected);
}

void DrawTextGhost(gdi::HDC dc, int32_t index, int32_t dx, int32_t dy) {
    const SchematicTextRecord& t = g_texts[index];
    DrawTextRectGhost(dc, t.Text, t.Height, t.Orientation, {t.ScreenX, t.ScreenY}, dx, dy);
}

}  // namespace wiremill
