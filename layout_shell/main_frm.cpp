#include "layout_shell/main_frm.h"
#include "shell_common/program_start.h"
#include "shell_common/popup_menu.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>

#include "drawing_window/editor_state.h"
#include "drawing_window/status_bar.h"
#include "drawing_window/view.h"
#include "drawing_window/view_drag.h"
#include "drawing_window/view_events.h"
#include "drawing_window/repaint.h"
#include "drawing_window/widgets/status_bar_widget.h"
#include "drawing_window/widgets/view_widget.h"
#include "layout_document/geometry.h"
#include "layout_document/view_transform.h"
#include "shell_common/context_toolbars.h"
#include "layout_shell/layer_toggles.h"
#include "shell_common/side_toolbar.h"
#include "layout_shell/startup.h"
#include "platform/app_identity.h"
#include "platform/events.h"
#include "platform/form_scale.h"
#include "platform/gdi.h"
#include "platform/qt/gdi_qt.h"

namespace {

MainFrm* g_mainFrm = nullptr;
MainWindowAreas g_areas;
QSize g_arrangedClient;  // the client size of the last arrangement

// Design pixels of the areas; the side column holds pictures only and grows with the DPI, the status
// bar holds text and grows with the dialog font (platform/form_scale.h).
constexpr int32_t kSideColumnWidth = 36;
constexpr int32_t kStatusBarHeight = 23;
constexpr int32_t kSideButtonPitch = 32;
constexpr int32_t kCheckBoxPitch = 23;
constexpr int32_t kDefaultWidth = 1000;
constexpr int32_t kDefaultHeight = 700;

// How the side column holds its controls: one column of buttons with the check boxes below as
// designed, or, where the client is too short for that, the same in rows of two, so that every button
// and check box stays within reach.
struct SideColumnLayout {
    int16_t Columns = 1;
    int32_t Width = 0;     // pixels
    int32_t BoxesTop = 0;  // the first check box row's top less the design's 2 pixels (d)
};

int32_t Rows(int32_t count, int16_t columns) {
    return (count + columns - 1) / columns;
}

int32_t ButtonsBottom(int32_t strip, int16_t columns) {
    return strip + platform::ScalePicture(2 + kSideButtonPitch * Rows(kSideToolbarButtonCount, columns));
}

// The check boxes end one pixel above the status bar's top.
int32_t BoxesTop(int32_t columnBottom, int32_t visibleBoxes, int16_t columns) {
    return columnBottom - platform::ScaleY(kStatusBarHeight) - platform::ScalePicture(1) -
           platform::ScalePicture(kCheckBoxPitch * Rows(visibleBoxes, columns));
}

SideColumnLayout ChooseSideColumn(int32_t strip, int32_t columnBottom, int32_t visibleBoxes) {
    SideColumnLayout layout;
    for (int16_t columns : {1, 2}) {
        layout.Columns = columns;
        layout.BoxesTop = BoxesTop(columnBottom, visibleBoxes, columns);
        if (layout.BoxesTop >= ButtonsBottom(strip, columns)) break;
    }
    const int32_t below = ButtonsBottom(strip, layout.Columns);
    if (layout.BoxesTop < below) layout.BoxesTop = below + platform::ScalePicture(3);
    layout.Width = platform::ScalePicture(kSideColumnWidth + kSideToolbarButtonSize * (layout.Columns - 1));
    return layout;
}


}  // namespace

MainFrm::MainFrm(QWidget* parent) : MainFormBase(parent) {
    g_mainFrm = this;
    setWindowTitle(QString::fromStdString(platform::ProgramName()));
    MakeClient("MainFrmClient");
    BuildMainMenus(this);
    viewArea_ = new ViewAreaWidget(client_);
    statusBar_ = new StatusBarWidget(client_);
    CreateSideToolbar(client_);
    SetSideToolbarViewWindow(viewArea_->viewWnd());
    CreateLayerCheckBoxes(client_);
    client_->setMinimumSize(MainWindowClientMinimumSize());
    resize(kDefaultWidth, kDefaultHeight);
}

MainFrm::~MainFrm() {
    if (!Unloaded()) ShutdownApplication();
    ReleaseContextToolbars();
    ReleaseSideToolbar();
    ReleaseLayerCheckBoxes();
    if (g_mainFrm == this) g_mainFrm = nullptr;
}

void MainFrm::Load(const std::string& commandLinePath) {
    Editor().FormReady = kFalse;
    Editor().UIIdle = kFalse;
    View().PaintingSuppressed = kTrue;
    InitApplication(commandLinePath);
    Editor().FormReady = kTrue;
    // The form is not shown yet: its layout gives the client area its size first.
    if (layout() != nullptr) layout()->activate();
    ArrangeMainWindow(kFalse);
    ZoomToFitLayout(kFalse);
    View().PaintingSuppressed = kFalse;
    RedrawView();
    update();
}

bool MainFrm::QueryUnloadForm() {
    return QueryUnload();
}

void MainFrm::ShutdownForm() {
    ShutdownApplication();
}

void MainFrm::ArrangeForm(int16_t refresh) {
    ArrangeMainWindow(refresh);
}

QSize MainFrm::ArrangedClientSize() const {
    return g_arrangedClient;
}

// A new application font changes the scaled sizes: the least size and the layout follow it.
void MainFrm::changeEvent(QEvent* event) {
    MainFormBase::changeEvent(event);
    if (event->type() != QEvent::FontChange && event->type() != QEvent::ApplicationFontChange) return;
    client_->setMinimumSize(MainWindowClientMinimumSize());
    if (Editor().FormReady != kFalse) ArrangeMainWindow(kTrue);
}

// The raised frames round the side tool bar and the drawing area. The status bar's widget draws its
// own sunken frames.
void MainFrm::PaintClient() {
    PaintClientFrames(client_, {g_areas.SideToolbar, g_areas.Drawing});
}

MainFrm* MainWindow() {
    return g_mainFrm;
}

const MainWindowAreas& MainAreas() {
    return g_areas;
}

QSize MainWindowClientMinimumSize() {
    const int32_t strip = platform::ScaleY(kToolbarHeight);
    // Rows of two, every check box shown: the buttons, the boxes below them and the status bar's field.
    const int32_t height = ButtonsBottom(strip, 2) - BoxesTop(0, kLayerCheckBoxCount, 2);
    const int32_t width =
        platform::ScalePicture(kSideColumnWidth + kSideToolbarButtonSize) + StatusBarMinimumWidth();
    return QSize(width, height);
}

void ArrangeMainWindow(int16_t refresh) {
    MainFrm* frame = MainWindow();
    if (frame == nullptr) return;
    QWidget* client = frame->Client();
    const int32_t clientRight = client->width();
    const int32_t clientBottom = client->height();
    g_arrangedClient = client->size();
    ArrangeToolbars(clientRight);

    const int32_t strip = Toolbar(0) != nullptr ? Toolbar(0)->height() : 0;
    const int32_t statusHeight = platform::ScaleY(kStatusBarHeight);
    g_areas.StripHeight = strip;
    int32_t visible = 0;
    for (int16_t i = 0; i < kLayerCheckBoxCount; ++i) {
        if (QWidget* box = SideToolbarCBWnd(i); box != nullptr && !box->isHidden()) ++visible;
    }
    const int32_t columnBottom = std::max(clientBottom, strip + 10);
    const SideColumnLayout column = ChooseSideColumn(strip, columnBottom, visible);
    Rect& side = g_areas.SideToolbar;
    side = Rect{0, strip, column.Width, columnBottom};
    Rect& drawing = g_areas.Drawing;
    drawing = Rect{column.Width, strip, std::max(clientRight, column.Width + 20),
                   std::max(clientBottom - statusHeight, strip + 20)};

    using platform::ScalePicture;
    for (int16_t i = 0; i < kSideToolbarButtonCount; ++i) {
        QAbstractButton* button = SideToolbarRB(i);
        if (button == nullptr) continue;
        const int32_t left = 2 + kSideToolbarButtonSize * (i % column.Columns);
        const int32_t top = 2 + kSideButtonPitch * (i / column.Columns);
        button->setGeometry(side.left + ScalePicture(left), strip + ScalePicture(top),
                            ScalePicture(left + kSideToolbarButtonSize) - ScalePicture(left),
                            ScalePicture(top + kSideToolbarButtonSize) - ScalePicture(top));
    }
    int32_t shown = 0;
    for (int16_t i = 0; i < kLayerCheckBoxCount; ++i) {
        QWidget* box = SideToolbarCBWnd(i);
        if (box == nullptr || box->isHidden()) continue;
        const int32_t left = 2 + kSideToolbarButtonSize * (shown % column.Columns);
        const int32_t top = 2 + kCheckBoxPitch * (shown / column.Columns);
        box->setGeometry(side.left + ScalePicture(left), column.BoxesTop + ScalePicture(top),
                         ScalePicture(left + kLayerCheckBoxWidth) - ScalePicture(left),
                         ScalePicture(top + kLayerCheckBoxHeight) - ScalePicture(top));
        ++shown;
    }

    // The status bar's host takes its strip; the fields are laid out (and framed) within it.
    const QRect bar(column.Width, clientBottom - statusHeight, std::max(clientRight - column.Width, 20),
                    statusHeight);
    frame->StatusBarArea()->setGeometry(bar);
    ArrangeStatusBar(0, 0, bar.width(), bar.height());
    ShowCoordinateFields(kTrue);
    const int32_t width = drawing.right - drawing.left;
    const int32_t height = drawing.bottom - drawing.top;
    // The drawing window's host takes the area; the view lays the window and its bars out within it.
    const QRect area(drawing.left + 1, drawing.top + 1, std::max(width - 3, 1), std::max(height - 2, 1));
    frame->ViewArea()->setGeometry(area);
    ArrangeViewWindows(0, 0, area.width(), area.height());
    platform::DoEvents();
    if (refresh != 0) frame->update();
}

void ForwardViewKeyPress(int16_t keyCode) {
    ViewWndKeyPressHandler(keyCode);
}

int RunLayoutProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::SetProgramName("Tracemill");
    // A window without a caption (the welcome note) shows the program's name, written as the program
    // writes it, not the executable's.
    QCoreApplication::setApplicationName("Tracemill");
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    const std::unique_ptr<MainFrm> frame = StartLayoutProgram(GetCommandLinePath(arguments));
    frame->show();
    return app.exec();
}

void ShowPopupMenu(Point windowPoint, int16_t innerPlaneItems) {
    MainFrm* frame = MainWindow();
    if (frame == nullptr) return;
    for (const char* name : {"PopupPowerLayerPadMnu", "PopupGroundLayerPadMnu"}) {
        if (QAction* item = frame->MenuItem(name)) item->setVisible(innerPlaneItems != 0);
    }
    QWidget* view = SideToolbarViewWindow();
    const QPoint at =
        view != nullptr ? view->mapToGlobal(QPoint(windowPoint.x, windowPoint.y)) : QCursor::pos();
    PreparePopupMenu();
    frame->Menu("PopupMnu")->exec(at);
}
