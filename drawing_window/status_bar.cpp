/*
 * The status bar's whole state lives in one module variable: the arranged rectangles, the
 * coordinate texts, the snap list with its chosen index, and the info line. Every change ends with
 * a call to CallStatusBarChanged, whose argument asks for an immediate repaint. Snap entries are
 * identified by their item data, which is the spacing in thousandths of a mil, and data 0 stands
 * for snapping off. Choosing a snap entry writes SnapSpacing and SnapToGrid in Settings and then
 * saves them. ArrangeStatusBar records its arguments so that a snap entry too wide for the list
 * can lay the bar out again.
 */
#include "drawing_window/status_bar.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "drawing_window/editor_state.h"
#include "drawing_window/view.h"
#include "layout_document/editor_settings.h"
#include "layout_document/geometry.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/item_pad.h"
#include "layout_document/layout_table.h"
#include "layout_document/linked_netlist_match.h"
#include "layout_document/units.h"
#include "platform/form_scale.h"
#include "platform/locale_numbers.h"

namespace {

// The DisplayUnits value that selects millimetres; any other value formats inches.
constexpr int16_t kMillimetres = 1;
constexpr int16_t kSnapCheckBox = 5;

StatusBarState g_bar;

void TellWidget(int16_t repaintNow) {
    CallStatusBarChanged(repaintNow);
}

// Item data follows SnapItemData: 0.025" is 25 mils, stored as 25000.
const SnapListEntry kBuiltInSnaps[] = {
    {"Snap:  Disabled", 0},   {"Snap:  0.025\"", 25000}, {"Snap:  0.050\"", 50000}, {"Snap:  0.50mm", 19690},
    {"Snap:  0.65mm", 25590}, {"Snap:  0.80mm", 31500},  {"Snap:  1.00mm", 39370},  {"Snap:  2.00mm", 78740},
};

// A number with at least minDecimals and at most maxDecimals digits after the separator (the
// "0.00#" and "0.000##" formats): trailing zeros past the minimum are dropped.
std::string FormatOptionalDecimals(double value, int minDecimals, int maxDecimals) {
    // For example, 0.025 with 3 to 5 decimals is formatted as "0.02500" and trimmed to "0.025",
    // while 1.0 with 2 to 3 decimals becomes "1.000" and then "1.00". Text without a separator is
    // returned unchanged.
    std::string text = platform::FormatDecimal(value, maxDecimals);
    const std::string separator = platform::DecimalSeparator();
    const std::string::size_type at = text.rfind(separator);
    if (at == std::string::npos) return text;
    const std::string::size_type keep = at + separator.size() + minDecimals;
    while (text.size() > keep && text.back() == '0') text.pop_back();
    return text;
}

// Whether a comes before b in text order, letters compared without case.
bool SortsBeforeIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // The cast to unsigned char keeps tolower defined for characters above 127. A text that is
        // a prefix of the other sorts first.
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

// Spacing in mils as snap-list item data (thousandths of a mil), held to the 32-bit range.
int32_t SnapItemData(double spacing) {
    const double data = std::nearbyint(spacing * 1000);
    // A value out of range, or NaN (which fails both comparisons), yields 0, the same data as the
    // entry that switches snapping off.
    if (!(data >= -2147483647.0 && data <= 2147483647.0)) return 0;
    return static_cast<int32_t>(data);
}

// The widest text a coordinate label shows: a sign and four digits before the separator in
// millimetres, three in inches (a view zoomed far out on a wide screen reaches that), measured with
// each digit, since a font's digits need not be alike.
int32_t WidestCoordinateWidth() {
    const std::string separator = platform::DecimalSeparator();
    int32_t widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit) {
        // For example, digit 8 measures "-8888.88" and "-888.888" (with the locale's separator)
        // behind both "X: " and "Y: ".
        const std::string mm = "-" + std::string(4, digit) + separator + std::string(2, digit);
        const std::string inches = "-" + std::string(3, digit) + separator + std::string(3, digit);
        for (const char* lead : {"X: ", "Y: "})
            for (const std::string& number : {mm, inches})
                widest = std::max(widest, platform::DialogTextWidth(lead + number));
    }
    return widest;
}

// The snap list's width for its longest entry, and never less than the one that switches snapping off.
int32_t SnapListWidth() {
    // The leading space matches the one SelectOrAddSnapListItem puts before each entry, and the
    // minimum holds even while the list is empty.
    std::string longest = " " + std::string(kBuiltInSnaps[0].Text);
    int32_t widest = platform::DialogTextWidth(longest);
    for (const SnapListEntry& e : g_bar.SnapList) {
        const int32_t w = platform::DialogTextWidth(e.Text);
        if (w > widest) {
            widest = w;
            longest = e.Text;
        }
    }
    return platform::DropDownListWidth(longest);
}

std::string AbsoluteCoordText(int32_t mils) {
    if (Settings().DisplayUnits == kMillimetres) {
        // The value is divided by 1000 before formatting, so 1000 becomes "25.40" in millimetres
        // or "1.000" in inches.
        const float mm = static_cast<float>(mils) / 1000.0f * 25.4f;
        return platform::FormatDecimal(mm, 2);
    }
    return platform::FormatDecimal(static_cast<float>(mils) / 1000.0f, 3);
}

void SetPinMessage(const std::string& lead, const std::string& description) {
    // An empty description clears the info line instead of showing the lead alone.
    SetInfoLine(description.empty() ? std::string() : lead + description);
}

}  // namespace

const StatusBarState& StatusBar() {
    return g_bar;
}

void ResetStatusBar() {
    // This also clears Arranged and empties the snap list, so no later insertion re-arranges the
    // bar until ArrangeStatusBar runs again.
    g_bar = StatusBarState{};
    TellWidget(kFalse);
}

void InitStatusBar() {
    // The labels start at 0,0 in the current formats, and the built-in snaps are added without
    // selecting any of them.
    ShowCoordinateFields(kTrue);
    SetCoordinateLabels(0, 0);
    SetInfoLine("");
    FillSnapList();
}

void ArrangeStatusBar(int32_t left, int32_t top, int32_t width, int32_t height) {
    // The rectangle is kept so that SelectOrAddSnapListItem can repeat this layout when an entry
    // widens the list.
    g_bar.Arranged = true;
    g_bar.ArrangedLeft = left;
    g_bar.ArrangedTop = top;
    g_bar.ArrangedWidth = width;
    g_bar.ArrangedHeight = height;
    using platform::ScaleX;
    using platform::ScaleY;
    // The design's offsets scaled at their edges; the labels and the list widen to their longest text
    // and what follows moves right with them.
    const int32_t labelWidth = std::max(ScaleX(77) - ScaleX(13), WidestCoordinateWidth());
    const int32_t xLeft = left + ScaleX(13);
    const int32_t yLeft = xLeft + labelWidth + ScaleX(85) - ScaleX(77);
    const int32_t coordinatesLeft = left + ScaleX(2);
    const int32_t coordinatesRight = yLeft + labelWidth + ScaleX(150) - ScaleX(149);
    const int32_t frameTop = top + ScaleY(3);
    const int32_t frameHeight = height - ScaleY(3);
    const int32_t labelTop = top + ScaleY(6);
    const int32_t labelHeight = height - ScaleY(7);
    g_bar.CoordinatesFrame = {coordinatesLeft, frameTop, coordinatesRight - coordinatesLeft, frameHeight};
    g_bar.XCoordTxt = {xLeft, labelTop, labelWidth, labelHeight};
    g_bar.YCoordTxt = {yLeft, labelTop, labelWidth, labelHeight};

    const int32_t snapLeft = coordinatesRight + ScaleX(6);
    // The snap frame and its list share one rectangle, at least ScaleX(120) wide.
    const int32_t snapWidth = std::max(ScaleX(120), SnapListWidth());
    g_bar.SnapFrame = {snapLeft, frameTop, snapWidth, frameHeight};
    g_bar.SnapDropDownRows = 15;
    g_bar.SnapLB = {snapLeft, frameTop, snapWidth, frameHeight};

    const int32_t infoLeft = snapLeft + snapWidth + ScaleX(6);
    // The info field takes the rest of the width, but never less than ScaleX(15), so on a narrow
    // bar it runs past the right edge.
    const int32_t infoWidth = std::max(left + width - infoLeft, ScaleX(15));
    g_bar.InfoFrame = {infoLeft, frameTop, infoWidth, frameHeight};
    g_bar.InfoLineTxt = {infoLeft + ScaleX(10), labelTop, infoWidth - ScaleX(12), labelHeight};
    TellWidget(kFalse);
}

int32_t StatusBarMinimumWidth() {
    const StatusBarState saved = g_bar;
    // With a width of 0 the info field drops to its minimum, so its right edge is the narrowest
    // bar that still shows every field. The real state is restored afterwards and the widget is
    // told again.
    ArrangeStatusBar(0, 0, 0, platform::ScaleY(23));
    const int32_t width = g_bar.InfoFrame.Left + g_bar.InfoFrame.Width;
    g_bar = saved;
    TellWidget(kFalse);
    return width;
}

void ShowCoordinateFields(int16_t visible) {
    g_bar.CoordinatesVisible = visible != kFalse;
    TellWidget(kFalse);
}

void DrawStatusBarFrames(gdi::HDC dc) {
    // Only the coordinates and info frames get a sunken border; each is turned from left, top,
    // width and height into corner coordinates.
    for (const StatusFrame* f : {&g_bar.CoordinatesFrame, &g_bar.InfoFrame}) {
        Rect r{f->Left, f->Top, f->Left + f->Width, f->Top + f->Height};
        DrawSunkenFrame(dc, &r);
    }
}

void UpdateCursorCoordinates(int32_t x, int32_t y) {
    const Point mils = WindowToMils({x, y});
    SetCoordinateLabels(mils.x, mils.y);
}

void ShowAbsoluteCursorCoordinates(int32_t x, int32_t y) {
    // Unlike UpdateCursorCoordinates, the mils are formatted directly in the display units, as in
    // AbsoluteCoordText.
    const Point mils = WindowToMils({x, y});
    g_bar.XCoordText = "X: " + AbsoluteCoordText(mils.x);
    g_bar.YCoordText = "Y: " + AbsoluteCoordText(mils.y);
    TellWidget(kFalse);
}

void SetCoordinateLabels(int32_t x, int32_t y) {
    g_bar.XCoordText = "X: " + FormatXCoord(x);
    g_bar.YCoordText = "Y: " + FormatYCoord(y);
    TellWidget(kFalse);
}

void RefreshCoordinateLabels() {
    // No text changes; the widget is only asked to repaint at once.
    TellWidget(kTrue);
}

void FillSnapList() {
    // Each built-in entry is added unless an entry with the same item data already exists.
    for (const SnapListEntry& e : kBuiltInSnaps) SelectOrAddSnapListItem(e.Text, e.ItemData, kFalse);
}

void SetSnapSpacing(double spacing, int16_t enable) {
    Settings().SnapSpacing = spacing;
    std::string value;
    std::string unit;
    if (Settings().DisplayUnits == kMillimetres) {
        // For example, 50 mils in inches gives FormatOptionalDecimals(0.05, 3, 5) = "0.050", which
        // is item data 50000 and matches a built-in entry, so nothing is added. In millimetres the
        // same spacing gives "Snap:  1.27mm", a new entry.
        value = FormatOptionalDecimals(spacing * 25.4 / 1000, 2, 3);
        unit = "mm";
    } else {
        value = FormatOptionalDecimals(spacing / 1000, 3, 5);
        unit = "\"";
    }
    SelectOrAddSnapListItem("Snap:  " + value + unit, SnapItemData(spacing), kFalse);
    SetSnapEnabled(enable);
}

void SetSnapEnabled(int16_t enable) {
    Settings().SnapToGrid = enable;
    // The entry is found by data: the spacing when enabled, 0 when disabled. With no match the
    // chosen index stays as it was.
    const int32_t target = enable != kFalse ? SnapItemData(Settings().SnapSpacing) : 0;
    for (size_t i = 0; i < g_bar.SnapList.size(); ++i) {
        if (g_bar.SnapList[i].ItemData == target) {
            g_bar.SnapListIndex = static_cast<int32_t>(i);
            break;
        }
    }
    TellWidget(kFalse);
    // The side toolbar's snap check box is repainted to follow SnapToGrid.
    CallPaintSideToolbarCheckBox(kSnapCheckBox);
}

void SelectOrAddSnapListItem(const std::string& text, int32_t itemData, int16_t select) {
    for (size_t i = 0; i < g_bar.SnapList.size(); ++i) {
        // Entries match by item data alone: an existing entry keeps its text and is chosen only
        // when select is set.
        if (g_bar.SnapList[i].ItemData != itemData) continue;
        if (select != kFalse) g_bar.SnapListIndex = static_cast<int32_t>(i);
        TellWidget(kFalse);
        return;
    }
    const std::string shown = " " + text;
    std::vector<SnapListEntry>& list = g_bar.SnapList;
    auto place = list.end();
    if (g_bar.SnapListSorted) {
        // After the entries whose text sorts before or with it, as a sorted list control adds.
        place = std::find_if(list.begin(), list.end(),
                             [&](const SnapListEntry& e) { return SortsBeforeIgnoringCase(shown, e.Text); });
    }
    const auto at = static_cast<int32_t>(place - list.begin());
    list.insert(place, {shown, itemData});
    // This keeps the same entry chosen; for example, with index 2 and an insertion at 1, the index
    // becomes 3.
    if (g_bar.SnapListIndex >= at) ++g_bar.SnapListIndex;
    if (select != kFalse) g_bar.SnapListIndex = at;
    // A longer entry widens the list (and moves the info field) at once.
    if (g_bar.Arranged && SnapListWidth() > g_bar.SnapLB.Width) {
        ArrangeStatusBar(g_bar.ArrangedLeft, g_bar.ArrangedTop, g_bar.ArrangedWidth, g_bar.ArrangedHeight);
        return;
    }
    TellWidget(kFalse);
}

void SetSnapListSorted(bool sorted) {
    g_bar.SnapListSorted = sorted;
}

void SnapListClick(int32_t index) {
    // An index outside the list is ignored.
    if (index < 0 || index >= static_cast<int32_t>(g_bar.SnapList.size())) return;
    g_bar.SnapListIndex = index;
    const int32_t data = g_bar.SnapList[index].ItemData;
    if (data != 0) {
        // Data turns back into mils by dividing by 1000, so 25000 gives 25.0. Data 0 only switches
        // snapping off and keeps the old spacing.
        SetSnapSpacing(data / 1000.0, kTrue);
    } else {
        SetSnapEnabled(kFalse);
    }
    CallSaveSnapSettings();
}

void ToggleSnapToGrid() {
    SetSnapEnabled(Settings().SnapToGrid != kFalse ? kFalse : kTrue);
    CallSaveSnapSettings();
}

void SetInfoLine(const std::string& text) {
    g_bar.InfoLineText = text;
    TellWidget(kFalse);
}

void SetInfoLineNow(const std::string& text) {
    // Same as SetInfoLine, but the widget is asked to repaint at once.
    g_bar.InfoLineText = text;
    TellWidget(kTrue);
}

std::string GetPinDescription(int32_t entry, int32_t* net) {
    *net = 0;
    const LayoutEntry& row = LayoutEntryAt(entry);
    // A row that is not a pad, or a pad with pin 0, gives an empty text, which SetPinMessage turns
    // into a cleared info line.
    if (row.Kind != ItemKind::Pad) return "";
    const int16_t pin = PadRecordAt(row.RecordIndex).Pin;
    if (pin == 0) return "";

    int16_t groupKind = 0;
    std::string partId;
    GetComponentPartIDOfItem(entry, &groupKind, &partId);
    std::string netName;
    std::string partValue;
    std::string pinName;
    // The net, part value and pin name are looked up only when the pad belongs to an item with a
    // part ID.
    if (!partId.empty()) *net = GetNetOfComponentPin(partId, pin, &netName, &partValue, &pinName);

    // For example, pin 3 named A of U1 with value 10k on net 5 named CLK reads "pin 3 (A)  of  U1
    // (10k)   -   Net 5 (CLK)". A net name that starts with '_' is left out.
    std::string text = "pin " + std::to_string(pin) + " ";
    if (!pinName.empty()) text += "(" + pinName + ") ";
    if (!partId.empty()) text += " of  " + partId + " ";
    if (!partValue.empty()) text += "(" + partValue + ") ";
    if (*net != 0) text += "  -   Net " + std::to_string(*net) + " ";
    if (!netName.empty() && netName[0] != '_') text += "(" + netName + ")";
    return text;
}

void ShowClickedOnPinMessage(int32_t entry) {
    // The net found is discarded here; the two messages below hand it back to their callers.
    int32_t net = 0;
    SetPinMessage("Clicked on ", GetPinDescription(entry, &net));
}

void ShowConnectingToPinMessage(int32_t entry, int32_t* net) {
    SetPinMessage("Connecting to ", GetPinDescription(entry, net));
}

void ShowDisconnectingFromPinMessage(int32_t entry, int32_t* net) {
    SetPinMessage("Disconnecting from ", GetPinDescription(entry, net));
}
