#include "layout_shell/main_frm.h"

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
#include "layout_shell/context_toolbars.h"
#include "layout_shell/layer_toggles.h"
#include "layout_shell/side_toolbar.h"
#include "layout_shell/startup.h"
#include "platform/app_identity.h"
#include "platform/events.h"
#include "platform/gdi.h"
#include "platform/qt/gdi_qt.h"

namespace {

MainFrm* g_mainFrm = nullptr;
MainWindowAreas g_areas;

constexpr int32_t kSideColumnWidth = 36;
constexpr int32_t kStatusBarHeight = 23;
constexpr int32_t kSideButtonPitch = 32;
constexpr int32_t kCheckBoxPitch = 23;


}  // namespace

MainFrm::MainFrm(QWidget* parent) : QMainWindow(parent) {
    g_mainFrm = this;
    setWindowTitle(QString::fromStdString(platform::ProgramName()));
    client_ = new QWidget(this);
    client_->setObjectName("MainFrmClient");
    client_->installEventFilter(this);
    setCentralWidget(client_);
    BuildMainMenus(this);
    viewArea_ = new ViewAreaWidget(client_);
    statusBar_ = new StatusBarWidget(client_);
    CreateSideToolbar(client_);
    SetSideToolbarViewWindow(viewArea_->viewWnd());
    CreateLayerCheckBoxes(client_);
    resize(1000, 700);
}

MainFrm::~MainFrm() {
    if (!unloaded_) ShutdownApplication();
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

void MainFrm::CentreOnScreen() {
    const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->geometry();
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

QMenu* MainFrm::Menu(const std::string& name) const {
    auto it = menus_.find(name);
    return it == menus_.end() ? nullptr : it->second;
}

QAction* MainFrm::MenuItem(const std::string& name) const {
    auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second;
}

void MainFrm::closeEvent(QCloseEvent* event) {
    if (unloaded_) {
        event->accept();
        return;
    }
    if (!QueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
    unloaded_ = true;
    ShutdownApplication();
}

void MainFrm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (Editor().FormReady != kFalse) ArrangeMainWindow(kTrue);
}

void MainFrm::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    if (text.size() == 1 && text[0].unicode() < 128 && text[0].unicode() > 0) {
        ForwardViewKeyPress(static_cast<int16_t>(text[0].unicode()));
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool MainFrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Paint) {
        PaintClient();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// The raised frames round the side tool bar and the drawing area, drawn through a device context on a
// picture of the client area. The status bar's widget draws its own sunken frames.
void MainFrm::PaintClient() {
    const int w = std::max(1, client_->width());
    const int h = std::max(1, client_->height());
    gdi::HDC dc = gdi::CreateCompatibleDC(gdi::HDC{});
    gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(gdi::HDC{}, w, h);
    gdi::HBITMAP old = gdi::SelectObject(dc, bitmap);
    const QColor face = client_->palette().color(QPalette::Window);
    gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::Rgb(face.red(), face.green(), face.blue()));
    gdi::FillRect(dc, Rect{0, 0, w, h}, brush);
    gdi::DeleteObject(brush);
    Rect side = g_areas.SideToolbar;
    Rect drawing = g_areas.Drawing;
    DrawRaisedFrame(dc, &side);
    DrawRaisedFrame(dc, &drawing);
    QPainter painter(client_);
    if (const QImage* image = gdi::BitmapImage(bitmap)) painter.drawImage(0, 0, *image);
    gdi::SelectObject(dc, old);
    gdi::DeleteObject(bitmap);
    gdi::DeleteDC(dc);
}

MainFrm* MainWindow() {
    return g_mainFrm;
}

const MainWindowAreas& MainAreas() {
    return g_areas;
}

void ArrangeMainWindow(int16_t refresh) {
    MainFrm* frame = MainWindow();
    if (frame == nullptr) return;
    QWidget* client = frame->Client();
    const int32_t clientRight = client->width();
    const int32_t clientBottom = client->height();
    ArrangeToolbars(clientRight);

    const int32_t strip = Toolbar(0) != nullptr ? Toolbar(0)->height() : 0;
    g_areas.StripHeight = strip;
    Rect& side = g_areas.SideToolbar;
    side = Rect{0, strip, kSideColumnWidth, std::max(clientBottom, strip + 10)};
    Rect& drawing = g_areas.Drawing;
    drawing = Rect{kSideColumnWidth, strip, std::max(clientRight, kSideColumnWidth + 20),
                   std::max(clientBottom - kStatusBarHeight, strip + 20)};

    for (int16_t i = 0; i < kSideToolbarButtonCount; ++i) {
        if (QAbstractButton* button = SideToolbarRB(i))
            button->setGeometry(side.left + 2, strip + 2 + kSideButtonPitch * i, kSideToolbarButtonSize,
                                kSideToolbarButtonSize);
    }
    int32_t visible = 0;
    for (int16_t i = 0; i < kLayerCheckBoxCount; ++i) {
        if (QWidget* box = SideToolbarCBWnd(i); box != nullptr && !box->isHidden()) ++visible;
    }
    int32_t d = side.bottom - 24 - kCheckBoxPitch * visible;
    const int32_t belowButtons = strip + 2 + kSideToolbarButtonCount * kSideButtonPitch;
    if (d < belowButtons) d = belowButtons + 3;
    int32_t top = d + 2;
    for (int16_t i = 0; i < kLayerCheckBoxCount; ++i) {
        QWidget* box = SideToolbarCBWnd(i);
        if (box == nullptr || box->isHidden()) continue;
        box->setGeometry(side.left + 2, top, kLayerCheckBoxWidth, kLayerCheckBoxHeight);
        top += kCheckBoxPitch;
    }

    // The status bar's host takes its strip; the fields are laid out (and framed) within it.
    const QRect bar(kSideColumnWidth, clientBottom - kStatusBarHeight,
                    std::max(clientRight - kSideColumnWidth, 20), kStatusBarHeight);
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

void ExitProgram() {
    if (MainFrm* frame = MainWindow()) frame->close();
}

void ForwardViewKeyPress(int16_t keyCode) {
    ViewWndKeyPressHandler(keyCode);
}

int RunLayoutProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::SetProgramName("Tracemill");
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    int result = 0;
    {
        MainFrm frame;
        frame.Load(GetCommandLinePath(arguments));
        frame.show();
        result = app.exec();
    }
    return result;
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
    frame->Menu("PopupMnu")->exec(at);
}

void ShowBusyCursor(int16_t busy) {
    static bool shown = false;
    if ((busy != 0) == shown) return;
    shown = busy != 0;
    if (shown) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}
