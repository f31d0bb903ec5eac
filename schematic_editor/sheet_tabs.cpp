/*
 * Keeps the sheet tab strip's state in file-level globals: a 1-based table of at most 31 names and
 * widths, the count, the selected and first visible positions, and the strip width. It renders the
 * strip into an off-screen picture that SheetTabsWidget copies when it paints. Every drawing call
 * goes through EnsurePicture, which builds the eleven-slice image strip once and remakes the
 * picture whenever the strip width changes. The arrows fill x 0 to 31 and the tabs start at x 32,
 * each followed by a 9-pixel slanted edge whose slice depends on the selection. Add, remove,
 * rename and select redraw only when asked and the move functions never redraw, so callers draw
 * afterwards.
 */
#include "schematic_editor/sheet_tabs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <algorithm>
#include <array>
#include <cmath>

#include "drawing_window/editor_state.h"
#include "layout_document/program_roles.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_editor/view.h"

namespace wiremill {

namespace {

// The strip is 18 pixels high; the two 16-pixel arrow slices sit at x 0 and 16, so the row of tabs
// starts at 32, and each edge slice is 9 wide.
constexpr int kStripHeight = 18;
constexpr int kSliceWidth = 16;
constexpr int kEdgeWidth = 9;
constexpr int kRowStart = 32;
const QColor kLightGrey(192, 192, 192);
const QColor kGrey(128, 128, 128);

// Index 0 is never used, so a tab's position is its index in the array.
std::array<SheetTab, kMaxSheetTabs + 1> g_tabs;  // positions 1 to 31
int16_t g_count = 0;
// 0 means no tab is selected; SyncSheetTabsWithBank and InitSheetTabs reset to it.
int16_t g_selected = 0;
int16_t g_firstVisible = 1;
int32_t g_stripWidth = 0;
QImage g_picture;
QImage g_images;
// A QPointer reads as null once the widget is destroyed, so ShowPicture skips a window that no
// longer exists.
QPointer<QWidget> g_window;
// Returned for any position outside 1 to g_count: empty name, width 0.
const SheetTab kNoTab;

QColor ButtonFace() {
    return QApplication::palette().color(QPalette::Button);
}

// The eleven slices, drawn once: the arrows (released and pressed) and the slanted edges between tabs,
// on light grey where the desktop's button face shows and white where a selected tab shows.
QImage MakeTabImages() {
    QImage image(223, kStripHeight, QImage::Format_RGB32);
    image.fill(kLightGrey);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Slices 0 and 1 are the left and right arrows released, 2 and 3 the same pressed; pressing
    // swaps the bevel colours and shifts the arrow one pixel right and down.
    for (int slice = 0; slice < 4; ++slice) {
        const int x = 20 * slice;
        const bool pressed = slice >= 2;
        const bool left = slice % 2 == 0;
        p.setPen(pressed ? kGrey : Qt::white);
        p.drawLine(x, 0, x + kSliceWidth - 1, 0);
        p.drawLine(x, 0, x, kStripHeight - 1);
        p.setPen(pressed ? Qt::white : Qt::black);
        p.drawLine(x, kStripHeight - 1, x + kSliceWidth - 1, kStripHeight - 1);
        p.drawLine(x + kSliceWidth - 1, 0, x + kSliceWidth - 1, kStripHeight - 1);
        const int shift = pressed ? 1 : 0;
        const int cx = x + 7 + shift;
        const int cy = 8 + shift;
        QPolygon arrow;
        if (left) {
            arrow << QPoint(cx - 2, cy) << QPoint(cx + 2, cy - 4) << QPoint(cx + 2, cy + 4);
        } else {
            arrow << QPoint(cx + 2, cy) << QPoint(cx - 2, cy - 4) << QPoint(cx - 2, cy + 4);
        }
        p.setPen(Qt::black);
        p.setBrush(Qt::black);
        p.drawPolygon(arrow);
        p.setBrush(Qt::NoBrush);
    }
    // Edges: the slant of the tab on the left ("\") and of the tab on the right ("/"), the selected
    // side filled white, the row's top line grey and its bottom lines black and light grey.
    struct Edge {
        bool leftSelected;
        bool rightSelected;
        bool hasLeft;
        bool hasRight;
    };
    const Edge edges[7] = {
        {false, false, false, true},  // 4 start, first not selected
        {false, true, false, true},   // 5 start, first selected
        {false, false, true, true},   // 6 between two
        {true, false, true, true},    // 7 after the selected
        {false, true, true, true},    // 8 before the selected
        {false, false, true, false},  // 9 after the last
        {true, false, true, false},   // 10 after the last, selected
    };
    for (int n = 0; n < 7; ++n) {
        const Edge& e = edges[n];
        // Edge n becomes slice n + 4 at x = 20 (n + 4); slice 7, for example, starts at x 140.
        const int x = 20 * (n + 4);
        if (e.leftSelected) {
            QPolygon white;
            white << QPoint(x, 0) << QPoint(x + 8, 16) << QPoint(x, 16);
            p.setPen(Qt::white);
            p.setBrush(Qt::white);
            p.drawPolygon(white);
        }
        if (e.rightSelected) {
            QPolygon white;
            white << QPoint(x + 8, 0) << QPoint(x, 16) << QPoint(x + 8, 16);
            p.setPen(Qt::white);
            p.setBrush(Qt::white);
            p.drawPolygon(white);
        }
        p.setBrush(Qt::NoBrush);
        // The grey top line only goes on an edge with no white side, since a white side marks the
        // selected tab.
        if (!e.leftSelected && !e.rightSelected) {
            p.setPen(kGrey);
            p.drawLine(x, 0, x + kEdgeWidth - 1, 0);
        }
        p.setPen(Qt::black);
        if (e.hasLeft) p.drawLine(x, 0, x + 8, 16);
        if (e.hasRight) p.drawLine(x + 8, 0, x, 16);
        p.drawLine(x, 16, x + kEdgeWidth - 1, 16);
        p.setPen(kLightGrey);
        p.drawLine(x, 17, x + kEdgeWidth - 1, 17);
    }
    return image;
}

void EnsurePicture() {
    if (g_images.isNull()) g_images = MakeTabImages();
    // At least one pixel wide, so a zero or negative strip width still gives a usable image.
    const int width = std::max(g_stripWidth, 1);
    if (g_picture.width() != width || g_picture.height() != kStripHeight) {
        g_picture = QImage(width, kStripHeight, QImage::Format_RGB32);
        // A new picture starts in the button face colour, so areas not yet drawn match the row's
        // background.
        g_picture.fill(ButtonFace());
    }
}

void ShowPicture() {
    if (!g_window.isNull()) g_window->update();
}

void DrawTabImageSlice(QPainter& painter, int slice, int width, int x) {
    // Copies the slice starting at x = 20 × slice, 16 pixels wide for an arrow or 9 for an edge.
    painter.drawImage(QPoint(x, 0), g_images, QRect(20 * slice, 0, width, kStripHeight));
}

bool IsPosition(int16_t p) {
    return p >= 1 && p <= g_count;
}

void DrawTabs(QPainter& p, int32_t* x) {
    const int16_t f = g_firstVisible;
    const int16_t s = g_selected;
    const int16_t n = g_count;
    if (n == 0) return;
    int slice = 6;
    // The first edge: unscrolled it is a start slice (5 when tab 1 is selected, 4 otherwise);
    // scrolled it joins the hidden tab f − 1 to tab f, giving 7 if the hidden tab is selected, 8
    // if tab f is, and 6 otherwise.
    if (f == 1) {
        slice = s == 1 ? 5 : 4;
    } else {
        slice = s == f - 1 ? 7 : (s == f ? 8 : 6);
    }
    DrawTabImageSlice(p, slice, kEdgeWidth, *x);
    *x += kEdgeWidth;
    p.setFont(SheetTabFont());
    const QColor face = ButtonFace();
    for (int16_t i = f; i <= n; ++i) {
        // Drawing stops once x reaches the strip width; a tab that starts before that point is
        // drawn in full and QPainter clips it at the picture's edge.
        if (*x >= g_stripWidth) return;
        const int w = g_tabs[i].Width;
        // The selected tab is white from row 0 with no top line, so it reads as raised; the others
        // start one row lower under a grey line.
        if (i == s) {
            p.fillRect(QRect(*x, 0, w, 16), Qt::white);
        } else {
            p.fillRect(QRect(*x, 1, w, 15), face);
            p.setPen(kGrey);
            p.drawLine(*x, 0, *x + w, 0);
        }
        p.setPen(Qt::black);
        p.drawLine(*x, 16, *x + w, 16);
        p.setPen(kLightGrey);
        p.drawLine(*x, 17, *x + w, 17);
        // The text centre is x + w/2 rounded: with x = 41 and w = 50 it is 66.
        const int centre = static_cast<int>(std::nearbyint((2.0 * *x + w) / 2.0));
        const QString name = QString::fromLatin1(g_tabs[i].Name.c_str());
        const int textWidth = QFontMetrics(p.font()).horizontalAdvance(name);
        const int top = i == s ? 0 : 1;
        p.setPen(Qt::black);
        p.drawText(QRect(centre - textWidth / 2 - 1, top, textWidth + 2, 16), Qt::AlignHCenter | Qt::AlignTop, name);
        *x += w;
        // The edge after tab i is 10 (selected) or 9 after the last tab; otherwise 7 when tab i is
        // selected, 8 when tab i + 1 is, and 6 otherwise.
        if (i == n) {
            slice = s == n ? 10 : 9;
        } else {
            slice = s == i ? 7 : (s == i + 1 ? 8 : 6);
        }
        DrawTabImageSlice(p, slice, kEdgeWidth, *x);
        *x += kEdgeWidth;
    }
}

}  // namespace

void InitSheetTabs() {
    // Clears names and widths only; the strip width and both images are kept.
    g_tabs.fill(SheetTab{});
    g_count = 0;
    g_selected = 0;
    g_firstVisible = 1;
}

void SetSheetTabsWindow(QWidget* window) {
    g_window = window;
}

QWidget* SheetTabsWindow() {
    return g_window.data();
}

void PlaceSheetTabsWindow(int32_t x, int32_t y, int32_t width, int32_t height) {
    // Only a change of width counts as a resize; a move alone neither scrolls nor repaints.
    const bool resized = width != g_stripWidth;
    g_stripWidth = width;
    // The widget gets a width of at least 0, while g_stripWidth keeps the value as passed.
    if (!g_window.isNull()) g_window->setGeometry(x, y, std::max(width, 0), height);
    EnsurePicture();
    if (!resized) return;
    // A sheet operation selects its tab before the window is arranged, so the row may have been
    // scrolled for the narrower strip: where every tab from an earlier one fits the new width, the
    // row scrolls back. The strip's picture was made anew for the new width: arrows and tabs are
    // drawn into it again, as the window's next paint shows it.
    while (g_firstVisible > 1) {
        // Steps back one tab at a time: GetLastFullyVisibleTab above g_count means every tab from
        // there fits, so the step is kept; otherwise it is undone and the loop stops.
        --g_firstVisible;
        if (GetLastFullyVisibleTab() > g_count) continue;
        ++g_firstVisible;
        break;
    }
    PaintSheetTabs();
}

int32_t GetSheetTabsWidth() {
    // 41 = the row start of 32 plus the 9-pixel start edge; tabs of widths 30 and 50 give 41 + 39
    // + 59 = 139.
    int32_t width = 41;
    for (int16_t i = 1; i <= g_count; ++i) width += g_tabs[i].Width + 9;
    return width;
}

void AddSheetTab(const std::string& name, int16_t redraw) {
    // Past 31 tabs a new name is ignored.
    if (g_count >= kMaxSheetTabs) return;
    ++g_count;
    // Width starts at 0 and is measured straight away.
    g_tabs[g_count] = SheetTab{name, 0};
    MeasureSheetTab(g_count);
    if (redraw != 0) DrawSheetTabs();
}

void RemoveSheetTab(const std::string& name, int16_t redraw) {
    const int16_t p = FindSheetTab(name);
    if (p < 0) return;
    // Later tabs move down one position and the freed last slot is cleared; g_selected and
    // g_firstVisible keep their numbers.
    for (int16_t i = p; i < g_count; ++i) g_tabs[i] = g_tabs[i + 1];
    g_tabs[g_count] = SheetTab{};
    --g_count;
    if (redraw != 0) DrawSheetTabs();
}

void RenameSheetTab(const std::string& oldName, const std::string& newName, int16_t redraw) {
    const int16_t p = FindSheetTab(oldName);
    if (p < 0) return;
    // The width is re-measured because it follows the text.
    g_tabs[p].Name = newName;
    MeasureSheetTab(p);
    if (redraw != 0) DrawSheetTabs();
}

void MoveSheetTabRight(const std::string& name) {
    const int16_t p = FindSheetTab(name);
    // An unknown name (-1) or the last tab cannot move right; the swap carries name and width,
    // while g_selected stays on its position.
    if (p < 1 || p >= g_count) return;
    std::swap(g_tabs[p], g_tabs[p + 1]);
}

void MoveSheetTabLeft(const std::string& name) {
    const int16_t p = FindSheetTab(name);
    // p <= 1 covers both the first tab and an unknown name (-1).
    if (p <= 1) return;
    std::swap(g_tabs[p], g_tabs[p - 1]);
}

void SelectSheetTabByName(const std::string& name, int16_t redraw) {
    const int16_t p = FindSheetTab(name);
    // A name not in the table selects tab 1.
    SelectSheetTab(p < 0 ? 1 : p, redraw);
}

void SelectSheetTab(int16_t position, int16_t redraw) {
    // Reselecting the current position returns before any redraw, even when one was asked for.
    if (position == g_selected) return;
    g_selected = position;
    // Selecting a tab left of the row makes it the first visible one.
    if (position < g_firstVisible) g_firstVisible = position;
    // Each step moves the first visible tab right; it stops at the selected tab at the latest.
    while (GetLastFullyVisibleTab() < position && g_firstVisible < position) ++g_firstVisible;
    if (redraw != 0) DrawSheetTabs();
}

void SetFirstVisibleTab(int16_t position, int16_t redraw) {
    g_firstVisible = position;
    if (redraw != 0) DrawSheetTabs();
}

int16_t FindSheetTab(const std::string& name) {
    for (int16_t i = 1; i <= g_count; ++i) {
        if (g_tabs[i].Name == name) return i;
    }
    return -1;
}

int16_t GetLastFullyVisibleTab() {
    // When the first visible position lies past the end, it is returned unchanged.
    if (g_firstVisible > g_count) return g_firstVisible;
    int32_t r = kRowStart;
    for (int16_t i = g_firstVisible; i <= g_count; ++i) {
        r += g_tabs[i].Width + kEdgeWidth;
        // Sums width + edge from x 32; the tab that passes the strip width is not counted. With a
        // 200-pixel strip and 60-pixel tabs: 101, 170, then 239 at tab 3, so tab 2 is returned. A
        // first tab that alone is too wide still counts.
        if (r > g_stripWidth) return i == g_firstVisible ? i : static_cast<int16_t>(i - 1);
    }
    // g_count + 1 means every tab from the first visible one fits; callers compare the result with
    // g_count.
    return static_cast<int16_t>(g_count + 1);
}

void MeasureSheetTab(int16_t position) {
    if (!IsPosition(position)) return;
    const QFontMetrics metrics(SheetTabFont());
    const int width = metrics.horizontalAdvance(QString::fromLatin1(g_tabs[position].Name.c_str())) + 8;
    // Clamped so the width fits the 16-bit field.
    g_tabs[position].Width = static_cast<int16_t>(std::clamp(width, 30, 32000));
}

void SyncSheetTabsWithBank() {
    const int16_t first = g_firstVisible;
    g_count = 0;
    // Clearing the selection ensures the SelectSheetTabByName below never sees its position as
    // already selected, so the scrolling check runs.
    g_selected = 0;
    for (int32_t n = 1; n <= SheetCount() && n <= kMaxSheetTabs; ++n) AddSheetTab(GetSheetNameAt(n), 0);
    // The old first visible position is kept but clamped to 1 to the new count, or 1 when there
    // are no tabs.
    g_firstVisible = std::clamp<int16_t>(first, 1, std::max<int16_t>(g_count, 1));
    SelectSheetTabByName(LiveSheetName(), 0);
}

int16_t SheetTabCount() {
    return g_count;
}

const SheetTab& SheetTabAt(int16_t position) {
    // The fallback is a file-level constant, so the returned reference stays valid.
    return IsPosition(position) ? g_tabs[position] : kNoTab;
}

int16_t SelectedSheetTab() {
    return g_selected;
}

int16_t FirstVisibleSheetTab() {
    return g_firstVisible;
}

int32_t SheetTabsStripWidth() {
    return g_stripWidth;
}

void PaintSheetTabs() {
    DrawLeftScrollArrow(0);
    DrawRightScrollArrow(0);
    DrawSheetTabs();
}

void DrawSheetTabs() {
    EnsurePicture();
    {
        QPainter p(&g_picture);
        int32_t x = kRowStart;
        DrawTabs(p, &x);
        // The space right of the last edge gets the button face and the grey top line, covering
        // whatever a longer row left there.
        if (x < g_stripWidth) {
            p.fillRect(QRect(x, 1, g_stripWidth - x, kStripHeight - 1), ButtonFace());
            p.setPen(kGrey);
            p.drawLine(x, 0, g_stripWidth, 0);
        }
    }
    // Only schedules a repaint; the widget's paint event copies the picture.
    ShowPicture();
}

void DrawLeftScrollArrow(int16_t pressed) {
    EnsurePicture();
    {
        QPainter p(&g_picture);
        DrawTabImageSlice(p, pressed != 0 ? 2 : 0, kSliceWidth, 0);
    }
    ShowPicture();
}

void DrawRightScrollArrow(int16_t pressed) {
    EnsurePicture();
    {
        QPainter p(&g_picture);
        DrawTabImageSlice(p, pressed != 0 ? 3 : 1, kSliceWidth, 16);
    }
    ShowPicture();
}

const QImage& SheetTabsPicture() {
    EnsurePicture();
    return g_picture;
}

const QImage& SheetTabsImages() {
    EnsurePicture();
    return g_images;
}

void RecolorSheetTabsImage() {
    // Remade first so each call starts from the original light grey.
    g_images = MakeTabImages();
    const QRgb grey = kLightGrey.rgb();
    const QRgb face = ButtonFace().rgb();
    for (int y = 0; y < g_images.height(); ++y) {
        for (int x = 0; x < g_images.width(); ++x) {
            // Every pixel exactly equal to light grey changes, the edges' bottom line included.
            if (g_images.pixel(x, y) == grey) g_images.setPixel(x, y, face);
        }
    }
}

QFont SheetTabFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    return font;
}

void SheetTabsMouseDownHandler(int16_t button, int16_t /*shift*/, int32_t x, int32_t y) {
    // Ignored while UIIdle is 0 or when the left button bit is clear.
    if (Editor().UIIdle == 0 || (button & 1) == 0) return;
    // The hit boxes sit inside the 16-pixel arrow slices with a 1-pixel margin: x 1 to 13 on the
    // left, 17 to 29 on the right.
    if (x >= 1 && x <= 13 && y >= 1 && y <= 15) {
        // The arrow is drawn pressed even when there is nothing to scroll; the release handler
        // draws it released again.
        DrawLeftScrollArrow(kTrue);
        if (g_firstVisible > 1) {
            --g_firstVisible;
            DrawSheetTabs();
        }
        return;
    }
    if (x >= 17 && x <= 29 && y >= 1 && y <= 15) {
        DrawRightScrollArrow(kTrue);
        // Scrolls right only while some tab past the last fully visible one is still off the
        // strip.
        if (GetLastFullyVisibleTab() < g_count) {
            ++g_firstVisible;
            DrawSheetTabs();
        }
        return;
    }
    int32_t left = kRowStart;
    for (int16_t i = g_firstVisible; i <= g_count && left < g_stripWidth; ++i) {
        const int32_t w = g_tabs[i].Width;
        // The hit area runs from left + 7 to left + w + 10, reaching into the edges; with left =
        // 32, a click at x 40 hits the first visible tab.
        if (x >= left + 7 && x <= left + w + 10 && y >= 2 && y <= 15) {
            // The name is copied into a local before ShowSheet runs, so it doesn't depend on the
            // table staying unchanged.
            const std::string name = g_tabs[i].Name;
            // Main menus are disabled while the sheet is shown and enabled again afterwards.
            CallEnableMainMenus(kFalse);
            ShowSheet(name);
            CallEnableMainMenus(kTrue);
            return;
        }
        left += w + kEdgeWidth;
    }
}

void SheetTabsMouseUpHandler(int16_t /*button*/, int16_t /*shift*/, int32_t /*x*/, int32_t /*y*/) {
    if (Editor().UIIdle == 0) return;
    // Both arrows are drawn released whatever was pressed.
    DrawLeftScrollArrow(kFalse);
    DrawRightScrollArrow(kFalse);
}

namespace {

// Maps to the bit layout the handlers expect: 1 left, 2 right, 4 middle.
int16_t ButtonBitsOf(Qt::MouseButtons buttons) {
    int16_t bits = 0;
    if (buttons & Qt::LeftButton) bits |= 1;
    if (buttons & Qt::RightButton) bits |= 2;
    if (buttons & Qt::MiddleButton) bits |= 4;
    return bits;
}

int16_t ShiftBitsOf(Qt::KeyboardModifiers modifiers) {
    int16_t bits = 0;
    if (modifiers & Qt::ShiftModifier) bits |= 1;
    if (modifiers & Qt::ControlModifier) bits |= 2;
    return bits;
}

}  // namespace

SheetTabsWidget::SheetTabsWidget(QWidget* parent) : QWidget(parent) {
    setObjectName("SheetTabsWnd");
    // Qt skips erasing the background, since paintEvent copies the picture over it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetSheetTabsWindow(this);
}

SheetTabsWidget::~SheetTabsWidget() {
    // Clears the registration only if it is still this widget, so a newer widget that registered
    // stays set.
    if (SheetTabsWindow() == this) SetSheetTabsWindow(nullptr);
}

void SheetTabsWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.drawImage(0, 0, SheetTabsPicture());
}

void SheetTabsWidget::mousePressEvent(QMouseEvent* event) {
    // event->button() is the single button behind this event; it is kept for a later double click.
    lastButton_ = ButtonBitsOf(event->button());
    const QPoint p = event->position().toPoint();
    SheetTabsMouseDownHandler(lastButton_, ShiftBitsOf(event->modifiers()), p.x(), p.y());
}

void SheetTabsWidget::mouseReleaseEvent(QMouseEvent* event) {
    lastButton_ = ButtonBitsOf(event->button());
    const QPoint p = event->position().toPoint();
    SheetTabsMouseUpHandler(lastButton_, ShiftBitsOf(event->modifiers()), p.x(), p.y());
}

void SheetTabsWidget::mouseDoubleClickEvent(QMouseEvent* /*event*/) {
    // A double click is replayed as a press at the current cursor position, with the last stored
    // button and no shift bits.
    const QPoint p = mapFromGlobal(QCursor::pos());
    SheetTabsMouseDownHandler(lastButton_, 0, p.x(), p.y());
}

}  // namespace wiremill
