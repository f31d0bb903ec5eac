// A command picked from a menu of Wiremill's real window runs only after the window, its tool bars
// included, has been drawn again where the menu hung.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <set>
#include <vector>

#include "drawing_window/view_events.h"
#include "layout_document/program_roles.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/selection_list.h"
#include "shell_common/context_toolbars.h"
#include "wiremill_window.h"

namespace wiremill {
namespace {

bool g_commandRan = false;
void (*g_repaintDirtyRect)() = nullptr;

// The command's repaint at its end, through the program's role: the command has run by then.
void WatchRepaintDirtyRect() {
    g_commandRan = true;
    g_repaintDirtyRect();
}

// The widgets watched that were painted before the command ran and after the menu had closed.
class PaintWatch : public QObject {
   public:
    explicit PaintWatch(QMenu* menu) : menu_(menu) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !g_commandRan && !menu_->isVisible()) painted.insert(watched);
        return QObject::eventFilter(watched, event);
    }
    std::set<QObject*> painted;

   private:
    QMenu* menu_;
};

class MenuClosing : public WiremillWindowTest {};

TEST_F(MenuClosing, TheToolBarsUnderTheMenuAreDrawnAgainBeforeTheCommandRuns) {
    Open(WriteSchematic("circuit.sch", {"Main"}, true));
    frame_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
    Gesture().GestureState = GestureValue::Idle;
    for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) {
        if (IsEntryInUse(slot) && EntryAt(slot).Kind == SchematicItemKind::Group) SelectEntryWithGroup(slot);
    }
    std::vector<QWidget*> toolbars;
    for (int16_t bar = 0; bar < kToolbarCount; ++bar) {
        if (Toolbar(bar) != nullptr && Toolbar(bar)->isVisible()) toolbars.push_back(Toolbar(bar));
    }
    ASSERT_FALSE(toolbars.empty());

    ProgramRoles roles = Roles();
    g_repaintDirtyRect = roles.RepaintDirtyRect;
    g_commandRan = false;
    ProgramRoles watched = roles;
    watched.RepaintDirtyRect = WatchRepaintDirtyRect;
    SetProgramRoles(watched);

    // Edit > Delete clicked as the user does it, with the menu hanging over the tool bars.
    QMenu* edit = frame_->Menu("EditMnu");
    QMenuBar* bar = frame_->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([edit] { return edit->isVisible(); }));
    QAction* remove = frame_->MenuItem("EditDeleteMnu");
    ASSERT_TRUE(remove->isEnabled());
    PaintWatch watch(edit);
    for (QWidget* toolbar : toolbars) toolbar->installEventFilter(&watch);
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->actionGeometry(remove).center());
    for (QWidget* toolbar : toolbars) toolbar->removeEventFilter(&watch);
    SetProgramRoles(roles);

    EXPECT_TRUE(g_commandRan);
    EXPECT_EQ(watch.painted.size(), toolbars.size());
    EXPECT_FALSE(edit->isVisible());
}

}  // namespace
}  // namespace wiremill
