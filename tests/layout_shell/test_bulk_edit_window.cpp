// Deleting everything on the generated 100k-entry board from the Edit menu of the real main window: the
// menu is closed and the window, its tool bars included, drawn again before the command touches the
// board, and the busy pointer shows while it works and is gone after. And a band dragged round the
// whole board at the zoom that fits it selects everything, items smaller than a pixel there included.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>

#include <set>

#include "bench/large_board.h"
#include "drawing_window/widgets/view_widget.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/item_plane.h"
#include "layout_document/layout_table.h"
#include "layout_document/program_roles.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
#include "shell_common/context_toolbars.h"
#include "tests/layout_shell/shell_fixture.h"

namespace {

int32_t CountEntriesInUse() {
    int32_t count = 0;
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) count += IsLayoutEntryInUse(i) ? 1 : 0;
    return count;
}

bool BusyPointerShown() {
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

// What the window looked like at two moments: its first paint once the menu had closed, and the
// command's repaint of the dirty rectangle at its end (through the program's role).
struct Seen {
    bool painted = false;
    int32_t entriesAtPaint = 0;
    bool menuOpenAtPaint = true;
    bool commandRan = false;
    bool busyInCommand = false;
    bool menuOpenInCommand = true;
    int32_t entriesInCommand = 0;
    std::set<QObject*> toolbarsPainted;  // before the command ran, with the menu gone
};
Seen g_seen;
QMenu* g_menu = nullptr;
void (*g_repaintDirtyRect)() = nullptr;

void WatchRepaintDirtyRect() {
    if (!g_seen.commandRan) {
        g_seen.commandRan = true;
        g_seen.busyInCommand = BusyPointerShown();
        g_seen.menuOpenInCommand = g_menu->isVisible() || QApplication::activePopupWidget() != nullptr;
        g_seen.entriesInCommand = CountEntriesInUse();
    }
    g_repaintDirtyRect();
}

// The canvas's first paint once the menu has closed, and the tool bars painted before the command ran.
class PaintWatch : public QObject {
   public:
    explicit PaintWatch(QObject* canvas) : canvas_(canvas) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched != canvas_) {
            if (!g_seen.commandRan && !g_menu->isVisible()) g_seen.toolbarsPainted.insert(watched);
        } else if (event->type() == QEvent::Paint && !g_seen.painted && !g_menu->isVisible()) {
            g_seen.painted = true;
            g_seen.entriesAtPaint = CountEntriesInUse();
            g_seen.menuOpenAtPaint = QApplication::activePopupWidget() != nullptr;
        }
        return QObject::eventFilter(watched, event);
    }

   private:
    QObject* canvas_;
};

// The context tool bars on show above the drawing window.
std::vector<QWidget*> ShownToolbars() {
    std::vector<QWidget*> bars;
    for (int16_t bar = 0; bar < kToolbarCount; ++bar) {
        if (Toolbar(bar) != nullptr && Toolbar(bar)->isVisible()) bars.push_back(Toolbar(bar));
    }
    return bars;
}

class BulkEditWindowTest : public ShellTest {
   protected:
    // The started program's window, shown and active, with the generated 100k board and no undo steps.
    bool OpenTheLargeBoard() {
        Start();
        frame_->resize(900, 700);
        frame_->show();
        frame_->activateWindow();
        if (!QTest::qWaitForWindowActive(frame_.get())) return false;
        BuildLargeBoard(kLargeBoardEntries);
        ClearUndoList();
        return true;
    }
};

TEST_F(BulkEditWindowTest, DeletingEverythingFromTheMenuClosesItFirstAndShowsTheBusyPointer) {
    ASSERT_TRUE(OpenTheLargeBoard());
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) {
        if (IsLayoutEntryInUse(i)) SelectEntryWithGroup(i);
    }
    ClearDirtyRect();
    const int32_t entries = CountEntriesInUse();
    ASSERT_GE(entries, kLargeBoardEntries - 100);

    ProgramRoles roles = Roles();
    g_repaintDirtyRect = roles.RepaintDirtyRect;
    roles.RepaintDirtyRect = WatchRepaintDirtyRect;
    SetProgramRoles(roles);
    g_seen = Seen{};

    // The menu opened from the menu bar and its Delete item clicked, as the user does it.
    QMenu* edit = frame_->Menu("EditMnu");
    g_menu = edit;
    QMenuBar* bar = frame_->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([edit] { return edit->isVisible(); }));
    QAction* remove = frame_->MenuItem("EditDeleteMnu");
    ASSERT_TRUE(remove->isEnabled());
    PaintWatch watch(frame_->centralWidget());
    frame_->centralWidget()->installEventFilter(&watch);
    const std::vector<QWidget*> toolbars = ShownToolbars();
    ASSERT_FALSE(toolbars.empty());
    for (QWidget* bar : toolbars) bar->installEventFilter(&watch);
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->actionGeometry(remove).center());
    frame_->centralWidget()->removeEventFilter(&watch);
    for (QWidget* bar : toolbars) bar->removeEventFilter(&watch);
    roles.RepaintDirtyRect = g_repaintDirtyRect;
    SetProgramRoles(roles);

    // Drawn again with the menu gone and the board still whole: before the command ran.
    EXPECT_TRUE(g_seen.painted);
    EXPECT_EQ(g_seen.entriesAtPaint, entries);
    EXPECT_FALSE(g_seen.menuOpenAtPaint);
    // Every tool bar under the closed menu was drawn again too before the command ran.
    EXPECT_EQ(g_seen.toolbarsPainted.size(), toolbars.size());
    // The command ran under the busy pointer with no menu open; only the outline's four markers stay.
    ASSERT_TRUE(g_seen.commandRan);
    EXPECT_TRUE(g_seen.busyInCommand);
    EXPECT_FALSE(g_seen.menuOpenInCommand);
    EXPECT_EQ(g_seen.entriesInCommand, 4);
    EXPECT_EQ(CountEntriesInUse(), 4);
    EXPECT_FALSE(BusyPointerShown());
    EXPECT_FALSE(edit->isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // Undo from the menu is run the same way and gives the board back.
    g_seen = Seen{};
    SetProgramRoles([&] {
        ProgramRoles watched = Roles();
        watched.RepaintDirtyRect = WatchRepaintDirtyRect;
        return watched;
    }());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([edit] { return edit->isVisible(); }));
    QAction* undo = frame_->MenuItem("EditUndoMnu");
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->actionGeometry(undo).center());
    SetProgramRoles(roles);
    EXPECT_EQ(CountEntriesInUse(), entries);
    ASSERT_TRUE(g_seen.commandRan);
    EXPECT_TRUE(g_seen.busyInCommand);
    EXPECT_FALSE(g_seen.menuOpenInCommand);
    EXPECT_FALSE(BusyPointerShown());
    frame_->hide();
}

// A plane on an inner layer, which the default view does not show.
bool IsOnHiddenInnerLayer(int32_t entry) {
    const LayoutEntry& row = LayoutEntryAt(entry);
    if (row.Kind != ItemKind::Plane) return false;
    const int16_t layer = PlaneRecordAt(row.RecordIndex).Layer;
    return layer == Layer::InnerPower || layer == Layer::InnerGround;
}

// The silkscreen rectangles whose rectangle in canvas pixels rounds to no width or height.
int32_t CountRectanglesSmallerThanAPixel() {
    int32_t count = 0;
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) {
        const LayoutEntry& row = LayoutEntryAt(i);
        if (row.Kind == ItemKind::Rectangle && IsRectEmpty(row.ItemRect)) ++count;
    }
    return count;
}

TEST_F(BulkEditWindowTest, ABandRoundTheWholeBoardAtTheFitZoomSelectsEverythingAndDeleteLeavesTheOutline) {
    ASSERT_TRUE(OpenTheLargeBoard());
    frame_->MenuItem("ViewZoomToFitMnu")->trigger();
    // At this zoom many of the board's 20-mil rectangles are less than a pixel wide on screen.
    ASSERT_GT(CountRectanglesSmallerThanAPixel(), 100);

    // A band from the empty right of the window to its top left corner, dragged with the select tool.
    QWidget* view = frame_->ViewArea()->viewWnd();
    const auto mouse = [view](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(p), view->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
        QApplication::sendEvent(view, &e);
    };
    const QPoint from(view->width() - 2, view->height() - 2);
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step) {
        mouse(QEvent::MouseMove, from - QPoint(from.x() * step / 4, from.y() * step / 4), Qt::NoButton,
              Qt::LeftButton);
    }
    mouse(QEvent::MouseButtonRelease, {0, 0}, Qt::LeftButton, Qt::NoButton);
    // Everything is selected but the inner-layer keep-out areas, whose layers are not shown, and
    // perhaps an outline marker whose handle lies on the window's edge.
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) {
        if (IsLayoutEntryInUse(i) && LayoutEntryAt(i).Selected == 0) {
            EXPECT_TRUE(IsOnHiddenInnerLayer(i) || LayoutEntryAt(i).Kind == ItemKind::BoardEdge)
                << "entry " << i << " of kind " << LayoutEntryAt(i).Kind;
        }
    }

    frame_->MenuItem("EditDeleteMnu")->trigger();
    // Only the outline's four markers, which the delete keeps, and those keep-out areas stay.
    int32_t markers = 0;
    for (int32_t i = 1; i <= LayoutHighestUsed(); ++i) {
        if (!IsLayoutEntryInUse(i)) continue;
        markers += LayoutEntryAt(i).Kind == ItemKind::BoardEdge ? 1 : 0;
        EXPECT_TRUE(LayoutEntryAt(i).Kind == ItemKind::BoardEdge || IsOnHiddenInnerLayer(i))
            << "entry " << i << " of kind " << LayoutEntryAt(i).Kind;
    }
    EXPECT_EQ(markers, 4);
    EXPECT_TRUE(boxes_.Calls().empty());
    frame_->hide();
}

}  // namespace
