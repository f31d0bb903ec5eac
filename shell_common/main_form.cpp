#include "layout_shell/main_form.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QPainter>
#include <algorithm>

#include "drawing_window/editor_state.h"
#include "layout_document/geometry.h"
#include "layout_shell/main_frm.h"
#include "platform/gdi.h"
#include "platform/qt/gdi_qt.h"
#include "platform/qt/screen_qt.h"

namespace {

MainFormBase* g_mainForm = nullptr;

}  // namespace

MainFormBase::MainFormBase(QWidget* parent) : QMainWindow(parent) {
    g_mainForm = this;
}

MainFormBase::~MainFormBase() {
    if (g_mainForm == this) g_mainForm = nullptr;
}

QMenu* MainFormBase::Menu(const std::string& name) const {
    auto it = menus_.find(name);
    return it == menus_.end() ? nullptr : it->second;
}

QAction* MainFormBase::MenuItem(const std::string& name) const {
    auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second;
}

void MainFormBase::CentreOnScreen() {
    platform::PlaceMainWindowOnScreen(this);
}

void MainFormBase::MakeClient(const char* objectName) {
    client_ = new QWidget(this);
    client_->setObjectName(objectName);
    client_->installEventFilter(this);
    setCentralWidget(client_);
}

void MainFormBase::closeEvent(QCloseEvent* event) {
    if (unloaded_) {
        event->accept();
        return;
    }
    if (!QueryUnloadForm()) {
        event->ignore();
        return;
    }
    event->accept();
    unloaded_ = true;
    ShutdownForm();
}

void MainFormBase::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (Editor().FormReady != kFalse) ArrangeForm(kTrue);
}

void MainFormBase::keyPressEvent(QKeyEvent* event) {
    if (!ForwardTypedKey(event)) QMainWindow::keyPressEvent(event);
}

bool MainFormBase::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Paint) {
        PaintClient();
        return true;
    }
    if (watched == client_ && event->type() == QEvent::Resize && Editor().FormReady != kFalse &&
        client_->size() != ArrangedClientSize())
        ArrangeForm(kTrue);
    return QMainWindow::eventFilter(watched, event);
}

MainFormBase* MainForm() {
    return g_mainForm;
}

void PaintClientFrames(QWidget* client, std::initializer_list<Rect> areas) {
    const int w = std::max(1, client->width());
    const int h = std::max(1, client->height());
    gdi::HDC dc = gdi::CreateCompatibleDC(gdi::HDC{});
    gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(gdi::HDC{}, w, h);
    gdi::HBITMAP old = gdi::SelectObject(dc, bitmap);
    const QColor face = client->palette().color(QPalette::Window);
    gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::Rgb(face.red(), face.green(), face.blue()));
    gdi::FillRect(dc, Rect{0, 0, w, h}, brush);
    gdi::DeleteObject(brush);
    for (Rect area : areas) DrawRaisedFrame(dc, &area);
    QPainter painter(client);
    if (const QImage* image = gdi::BitmapImage(bitmap)) painter.drawImage(0, 0, *image);
    gdi::SelectObject(dc, old);
    gdi::DeleteObject(bitmap);
    gdi::DeleteDC(dc);
}

bool ForwardTypedKey(QKeyEvent* event) {
    const QString text = event->text();
    if (text.size() != 1 || text[0].unicode() >= 128 || text[0].unicode() == 0) return false;
    ForwardViewKeyPress(static_cast<int16_t>(text[0].unicode()));
    return true;
}
