// Deleting everything on the generated 100k-entry board from the Edit menu of the real main window: the
// menu is closed and the window drawn again before the command touches the board, and the busy pointer
// shows while it works and is gone after.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "bench/large_board.h"
#include "layout_document/dirty_rect.h"
#include "layout_document/layout_table.h"
#include "layout_document/program_roles.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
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

class PaintWatch : public QObject {
   public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !g_seen.painted && !g_menu->isVisible()) {
            g_seen.painted = true;
            g_seen.entriesAtPaint = CountEntriesInUse();
            g_seen.menuOpenAtPaint = QApplication::activePopupWidget() != nullptr;
        }
        return QObject::eventFilter(watched, event);
    }
};

class BulkEditWindowTest : public ShellTest {};

TEST_F(BulkEditWindowTest, DeletingEverythingFromTheMenuClosesItFirstAndShowsTheBusyPointer) {
    Start();
    frame_->resize(900, 700);
    frame_->show();
    frame_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
    BuildLargeBoard(kLargeBoardEntries);
    ClearUndoList();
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
    PaintWatch watch;
    frame_->centralWidget()->installEventFilter(&watch);
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->actionGeometry(remove).center());
    frame_->centralWidget()->removeEventFilter(&watch);
    roles.RepaintDirtyRect = g_repaintDirtyRect;
    SetProgramRoles(roles);

    // Drawn again with the menu gone and the board still whole: before the command ran.
    EXPECT_TRUE(g_seen.painted);
    EXPECT_EQ(g_seen.entriesAtPaint, entries);
    EXPECT_FALSE(g_seen.menuOpenAtPaint);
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

}  // namespace
