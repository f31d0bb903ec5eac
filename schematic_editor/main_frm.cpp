#include "schematic_editor/main_frm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <algorithm>

#include "drawing_window/editor_state.h"
#include "drawing_window/status_bar.h"
#include "drawing_window/widgets/status_bar_widget.h"
#include "drawing_window/widgets/view_widget.h"
#include "layout_document/geometry.h"
#include "layout_document/view_transform.h"
#include "shell_common/context_toolbars.h"
#include "shell_common/main_form.h"
#include "shell_common/side_toolbar.h"
#include "shell_common/program_start.h"
#include "platform/app_identity.h"
#include "platform/events.h"
#include "platform/form_scale.h"
#include "platform/gdi.h"
#include "platform/qt/gdi_qt.h"
#include "schematic_editor/context_toolbars.h"
#include "schematic_editor/settings.h"
#include "schematic_editor/sheet_tabs.h"
#include "schematic_editor/side_toolbar.h"
#include "schematic_editor/startup.h"
#include "schematic_editor/view.h"

namespace wiremill {

namespace {

MainFrm* g_mainFrm = nullptr;
MainWindowAreas g_areas;
QSize g_arrangedClient;

// Design pixels: the side column holds pictures and grows with the DPI, the status bar holds text and
// grows with the dialog font (platform/form_scale.h).
constexpr int32_t kSideColumnWidth = 36;
constexpr int32_t kStatusBarHeight = 23;
constexpr int32_t kDefaultWidth = 1000;
constexpr int32_t kDefaultHeight = 700;

// The gap above side button i: the groups select and zoom; component to disconnect; the drawing tools.
int32_t GroupGap(int16_t i) {
    if (i < 2) return 0;
    return i < 7 ? 5 : 10;
}

int32_t ButtonTop(int16_t i) {
    return 2 + kSideButtonSize * i + GroupGap(i);
}

// The bottom of the last side button below the bars' strip, design pixels.
constexpr int32_t kButtonsBottom = 2 + kSideButtonSize * kSchematicToolCount + 10;

int32_t StatusHeight() {
    return SchematicSettings().ShowStatusBar != 0 ? platform::ScaleY(kStatusBarHeight) : 0;
}

}  // namespace

MainFrm::MainFrm(QWidget* parent) : MainFormBase(parent) {
    g_mainFrm = this;
    setWindowTitle(QString::fromStdString(platform::ProgramName()));
    MakeClient("MainFrmClient");
    BuildMainMenus(this);
    viewArea_ = new ViewAreaWidget(client_);
    viewArea_->viewWnd()->setObjectName("ViewWnd");
    viewArea_->setArrangeProcedure(ArrangeViewWindows);
    sheetTabs_ = new SheetTabsWidget(viewArea_);
    statusBar_ = new StatusBarWidget(client_);
    wiremill::CreateSideToolbar(client_);
    SetSideToolbarViewWindow(viewArea_->viewWnd());
    client_->setMinimumSize(MainWindowClientMinimumSize());
    resize(kDefaultWidth, kDefaultHeight);
}

MainFrm::~MainFrm() {
    if (!Unloaded()) ShutdownApplication();
    ReleaseContextToolbars();
    ReleaseSideToolbar();
    SetSideToolbarViewWindow(nullptr);
    if (g_mainFrm == this) g_mainFrm = nullptr;
}

void MainFrm::Load(const std::string& commandLinePath) {
    Editor().FormReady = kFalse;
    Editor().UIIdle = kFalse;
    View().PaintingSuppressed = kTrue;
    InitApplication(commandLinePath);
    Editor().FormReady = kTrue;
    View().PaintingSuppressed = kFalse;
    // The form is not shown yet: its layout gives the client area its size first.
    if (layout() != nullptr) layout()->activate();
    ArrangeMainWindow(kFalse);
    ZoomToFitLayout(kTrue);
    RedrawView();
    update();
    PaintSheetTabs();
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

// The raised frames round the side tool bar and the view area. The status bar's widget draws its own
// sunken frames.
void MainFrm::PaintClient() {
    PaintClientFrames(client_, {g_areas.SideToolbar, g_areas.ViewArea});
}

MainFrm* MainWindow() {
    return g_mainFrm;
}

const MainWindowAreas& MainAreas() {
    return g_areas;
}

QSize MainWindowClientMinimumSize() {
    const int32_t strip = platform::ScaleY(kToolbarHeight);
    const int32_t height = strip + platform::ScalePicture(kButtonsBottom + 5 + kSnapBoxHeight + 2) +
                           platform::ScaleY(kStatusBarHeight);
    const int32_t width = platform::ScalePicture(kSideColumnWidth) + StatusBarMinimumWidth();
    return QSize(width, height);
}

void ArrangeMainWindow(int16_t refresh) {
    MainFrm* frame = MainWindow();
    if (frame == nullptr) return;
    using platform::ScalePicture;
    QWidget* client = frame->Client();
    const int32_t clientWidth = client->width();
    const int32_t clientHeight = client->height();
    g_arrangedClient = client->size();
    ArrangeToolbars(clientWidth);

    const int32_t t = Toolbar(0) != nullptr ? Toolbar(0)->height() : 0;
    g_areas.StripHeight = t;
    const int32_t sideWidth = ScalePicture(kSideColumnWidth);
    const int32_t b = std::max(clientHeight, t + 10);
    g_areas.SideToolbar = Rect{0, t, sideWidth, b};
    for (int16_t i = 0; i < kSchematicToolCount; ++i) {
        if (QAbstractButton* button = SideToolbarRB(i)) {
            button->setGeometry(ScalePicture(2), t + ScalePicture(ButtonTop(i)), ScalePicture(kSideButtonSize),
                                ScalePicture(kSideButtonSize));
        }
    }
    // The snap box sits above the status bar, and never over the last side button.
    const int32_t statusHeight = StatusHeight();
    const int32_t buttonsBottom = t + ScalePicture(kButtonsBottom);
    int32_t boxTop = b - statusHeight - ScalePicture(kSnapBoxHeight) - ScalePicture(2);
    if (boxTop < buttonsBottom + ScalePicture(3)) boxTop = buttonsBottom + ScalePicture(5);
    if (QWidget* box = SideToolbarCBWnd(0))
        box->setGeometry(ScalePicture(2), boxTop, ScalePicture(kSnapBoxWidth), ScalePicture(kSnapBoxHeight));

    StatusBarWidget* bar = frame->StatusBarArea();
    if (statusHeight > 0) {
        const QRect row(sideWidth, b - statusHeight, std::max(clientWidth - sideWidth, 20), statusHeight);
        bar->setGeometry(row);
        bar->show();
        ArrangeStatusBar(0, 0, row.width(), row.height());
        ShowCoordinateFields(kTrue);
    } else {
        bar->hide();
        ShowCoordinateFields(kFalse);
    }
    Rect& view = g_areas.ViewArea;
    view = Rect{sideWidth, t, std::max(clientWidth, sideWidth + 20), std::max(b - statusHeight, t + 20)};
    const int32_t width = view.right - view.left;
    const int32_t height = view.bottom - view.top;
    // The drawing window's host takes the area; the view lays the window, its bars and the tab strip
    // out within it.
    const QRect area(view.left + 1, view.top + 1, std::max(width - 3, 1), std::max(height - 2, 1));
    frame->ViewArea()->setGeometry(area);
    ArrangeViewWindows(0, 0, area.width(), area.height());
    platform::DoEvents();
    if (refresh != 0) {
        frame->update();
        DrawSheetTabs();
    }
}

void ShowPopupMenu(Point windowPoint, int16_t /*innerPlaneItems*/) {
    MainFrm* frame = MainWindow();
    if (frame == nullptr) return;
    QWidget* view = frame->ViewArea()->viewWnd();
    frame->Menu("PopupMnu")->exec(view->mapToGlobal(QPoint(windowPoint.x, windowPoint.y)));
    frame->update();
}

int RunSchematicProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::SetProgramName("Wiremill");
    // A window without a caption (the welcome note) shows the program's name, written as the program
    // writes it, not the executable's.
    QCoreApplication::setApplicationName("Wiremill");
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    const std::unique_ptr<MainFrm> frame = StartSchematicProgram(GetCommandLinePath(arguments));
    frame->show();
    return app.exec();
}

}  // namespace wiremill
