/*
 * Gives both programs' main windows a shared base: a process-wide pointer to the newest form,
 * lookups of menus and items by name, and event handling that defers to the program's virtual
 * steps. Closing asks QueryUnloadForm once and then calls ShutdownForm; window and client resizes
 * call ArrangeForm only once Editor().FormReady is set. Free functions here paint the client
 * frames through the gdi layer, forward typed characters to the drawing window, toggle the wait
 * cursor and keep the five-entry recent-files setting and its menu items.
 */
#include "shell_common/main_form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QPainter>
#include <algorithm>
#include <array>

#include "drawing_window/editor_state.h"
#include "drawing_window/view_events.h"
#include "layout_document/editor_settings.h"
#include "layout_document/geometry.h"
#include "platform/gdi.h"
#include "platform/qt/gdi_qt.h"
#include "platform/qt/screen_qt.h"

namespace {

MainFormBase* g_mainForm = nullptr;

}  // namespace

MainFormBase::MainFormBase(QWidget* parent) : QMainWindow(parent) {
    // The last form constructed wins; an earlier one is no longer returned by MainForm().
    g_mainForm = this;
}

MainFormBase::~MainFormBase() {
    // Clears the pointer only when no newer form has replaced this one.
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
    // Routes the client's paint and resize events to eventFilter below.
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
    // Set before ShutdownForm, so a close reached during or after it is accepted without a second
    // question.
    unloaded_ = true;
    ShutdownForm();
}

void MainFormBase::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Resizes that come before the form is ready do no layout.
    if (Editor().FormReady != kFalse) ArrangeForm(kTrue);
}

void MainFormBase::keyPressEvent(QKeyEvent* event) {
    if (!ForwardTypedKey(event)) QMainWindow::keyPressEvent(event);
}

bool MainFormBase::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Paint) {
        PaintClient();
        // Returning true stops the client's own painting, so PaintClient draws all of it.
        return true;
    }
    // Comparing with the size of the last layout skips resizes the layout already matches.
    if (watched == client_ && event->type() == QEvent::Resize && Editor().FormReady != kFalse &&
        client_->size() != ArrangedClientSize())
        ArrangeForm(kTrue);
    return QMainWindow::eventFilter(watched, event);
}

MainFormBase* MainForm() {
    return g_mainForm;
}

void PaintClientFrames(QWidget* client, std::initializer_list<Rect> areas) {
    // At least 1 pixel each way, so a zero-sized client still gets a bitmap of nonzero size.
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
    // Drawn only when the gdi layer has an image for the bitmap; the objects are then released in
    // the reverse order of their creation.
    if (const QImage* image = gdi::BitmapImage(bitmap)) painter.drawImage(0, 0, *image);
    gdi::SelectObject(dc, old);
    gdi::DeleteObject(bitmap);
    gdi::DeleteDC(dc);
}

bool ForwardTypedKey(QKeyEvent* event) {
    const QString text = event->text();
    // Only one non-zero ASCII character is forwarded: 'a' goes as 97, while arrow keys (empty
    // text) or 'é' fall back to the window's own handling.
    if (text.size() != 1 || text[0].unicode() >= 128 || text[0].unicode() == 0) return false;
    ViewWndKeyPressHandler(static_cast<int16_t>(text[0].unicode()));
    return true;
}

void ExitProgram() {
    if (MainFormBase* frame = MainForm()) frame->close();
}

void ShowBusyCursor(int16_t busy) {
    static bool shown = false;
    // Calls are not counted: repeated busy calls set the override cursor once, and one non-busy
    // call restores it.
    if ((busy != 0) == shown) return;
    shown = busy != 0;
    if (shown) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void AddFileToRecentList(const std::string& path) {
    std::array<std::string, 5>& history = Settings().FileHistory;
    // Only spaces are trimmed, at both ends: "  a.pcb " becomes "a.pcb", and a path of only spaces
    // becomes "".
    const size_t first = path.find_first_not_of(' ');
    const std::string t =
        first == std::string::npos ? "" : path.substr(first, path.find_last_not_of(' ') - first + 1);
    // Paths that differ only in letter case are two files here.
    for (std::string& entry : history) {
        // Every copy of the path is removed, so it ends up only once, at the top.
        if (entry == t) entry.clear();
    }
    // Each gap takes the next filled entry below it, so the filled entries move up in order:
    // {a,"",b,"",""} becomes {a,b,"","",""}.
    for (size_t i = 0; i + 1 < history.size(); ++i) {
        if (!history[i].empty()) continue;
        for (size_t j = i + 1; j < history.size(); ++j) {
            if (!history[j].empty()) {
                history[i] = history[j];
                history[j].clear();
                break;
            }
        }
    }
    // Shifts every entry down by one and drops the last: {a,b,c,d,e} with the new f becomes
    // {f,a,b,c,d}.
    for (size_t i = history.size() - 1; i > 0; --i) history[i] = history[i - 1];
    history[0] = t;
}

void UpdateRecentFileMenu() {
    MainFormBase* frame = MainForm();
    if (frame == nullptr) return;
    const std::array<std::string, 5>& history = Settings().FileHistory;
    if (QAction* separator = frame->MenuItem("FileHistorySepMnu")) separator->setVisible(!history[0].empty());
    for (size_t i = 0; i < history.size(); ++i) {
        QAction* item = frame->MenuItem("FileHistoryMnu" + std::to_string(i));
        if (item == nullptr) continue;
        // A path is shown as it stands: an ampersand in it is no access key.
        if (!history[i].empty()) item->setText(QString::fromStdString(history[i]).replace("&", "&&"));
        // An empty entry keeps its old text and is only hidden.
        item->setVisible(!history[i].empty());
    }
}
