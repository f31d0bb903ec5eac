/*
 * Connects Qt to the drawing window's event and paint paths. ViewWndWidget paints from the backing
 * bitmap and turns Qt mouse, key and wheel events into the dispatchers' button, shift and key
 * codes. ViewAreaWidget positions that window and its scroll bars from the view state and sends
 * user scrolling back. The most recently constructed host is kept in g_activeArea. The free
 * procedures reach it there to repaint, set the cursor, grab the mouse or locate the pointer;
 * without a host they do nothing or fall back.
 */
#include "drawing_window/widgets/view_widget.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

#include "drawing_window/repaint.h"
#include "drawing_window/scroll_wheel.h"
#include "drawing_window/tool_services.h"
#include "drawing_window/view.h"
#include "drawing_window/view_drag.h"
#include "drawing_window/view_events.h"
#include "drawing_window/view_window.h"
#include "layout_document/layout_types.h"
#include "layout_document/view_transform.h"
#include "platform/qt/gdi_qt.h"

namespace {

// Set by each host's constructor and cleared only by the destructor of the host it points to.
ViewAreaWidget* g_activeArea = nullptr;
// The pointer as the drawing window last saw it (mouse tracking is on, and a held button keeps
// reporting outside the window), for the zooms about the pointer.
QPoint g_lastPointer;
// False until a mouse or wheel event reaches the current host; until then PointerInWindow asks for
// the system cursor position.
bool g_pointerSeen = false;

// Press and release pass event->button(), the single button that changed. Moves pass every held
// button.
int16_t ButtonBits(Qt::MouseButtons buttons) {
    int16_t bits = 0;
    if (buttons & Qt::LeftButton) bits |= MouseButton::Left;
    if (buttons & Qt::RightButton) bits |= MouseButton::Right;
    if (buttons & Qt::MiddleButton) bits |= MouseButton::Middle;
    return bits;
}

int16_t ShiftBits(Qt::KeyboardModifiers modifiers) {
    int16_t bits = 0;
    if (modifiers & Qt::ShiftModifier) bits |= ShiftKey::Shift;
    if (modifiers & Qt::ControlModifier) bits |= ShiftKey::Ctrl;
    return bits;
}

Point WindowPoint(const QPointF& position) {
    const QPoint p = position.toPoint();
    g_lastPointer = p;
    g_pointerSeen = true;
    return {p.x(), p.y()};
}

// Keys that type nothing, as the drawing window's key-down event codes them; 0 for other keys.
int16_t KeyDownCode(int key, Qt::KeyboardModifiers modifiers) {
    // Shift and Ctrl alike select the shifted arrow code.
    const bool shifted = (modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) != 0;
    switch (key) {
        case Qt::Key_Left:
            return shifted ? KeyCode::ShiftLeft : KeyCode::Left;
        case Qt::Key_Right:
            return shifted ? KeyCode::ShiftRight : KeyCode::Right;
        case Qt::Key_Up:
            return shifted ? KeyCode::ShiftUp : KeyCode::Up;
        case Qt::Key_Down:
            return shifted ? KeyCode::ShiftDown : KeyCode::Down;
        case Qt::Key_Delete:
            return KeyCode::Delete;
        default:
            return 0;
    }
}

}  // namespace

ViewWndWidget::ViewWndWidget(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Each paint fills its whole area from the bitmap, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ViewWndWidget::paintEvent(QPaintEvent* event) {
    // Copies only the damaged rectangle, from the same place in the bitmap. Nothing is drawn while
    // the bitmap has no image.
    const QImage* image = gdi::BitmapImage(ViewWindowBitmap());
    if (image == nullptr) return;
    QPainter painter(this);
    const QRect r = event->rect();
    painter.drawImage(r, *image, r);
}

void ViewWndWidget::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    ViewWndMouseDownHandler(ButtonBits(event->button()), ShiftBits(event->modifiers()),
                            WindowPoint(event->position()));
}

void ViewWndWidget::mouseMoveEvent(QMouseEvent* event) {
    ViewWndMouseMovingHandler(ButtonBits(event->buttons()), ShiftBits(event->modifiers()),
                              WindowPoint(event->position()));
}

void ViewWndWidget::mouseReleaseEvent(QMouseEvent* event) {
    ViewWndMouseUpHandler(ButtonBits(event->button()), ShiftBits(event->modifiers()),
                          WindowPoint(event->position()));
}

// The second press of a double click is the double click, not another press.
void ViewWndWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt routes the second press of a right or middle double click here, so it is passed on as an
    // ordinary press.
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    ViewWndDblClickHandler(WindowPoint(event->position()));
}

void ViewWndWidget::keyPressEvent(QKeyEvent* event) {
    const int16_t code = KeyDownCode(event->key(), event->modifiers());
    if (code != 0) {
        ViewWndKeyPressHandler(code);
        return;
    }
    const QString text = event->text();
    // A key that yields exactly one character with a code from 1 to 255 is passed as that code.
    // Keys that yield none, several or a wider character go on to QWidget.
    if (text.size() == 1 && text.at(0).unicode() > 0 && text.at(0).unicode() < 256) {
        ViewWndKeyPressHandler(static_cast<int16_t>(text.at(0).unicode()));
        return;
    }
    QWidget::keyPressEvent(event);
}

void ViewWndWidget::wheelEvent(QWheelEvent* event) {
    // The vertical angle delta is passed unscaled, in Qt's eighths of a degree. The event is
    // accepted so that it does not also scroll a parent.
    ScrollWheelWindowProc(ButtonBits(event->buttons()), ShiftBits(event->modifiers()),
                          WindowPoint(event->position()), event->angleDelta().y());
    event->accept();
}

// Tab is a key of the tools here, not a move to the next control.
bool ViewWndWidget::focusNextPrevChild(bool) {
    return false;
}

void ViewWindowsChanged() {
    if (g_activeArea != nullptr) g_activeArea->syncFromView();
}

void ViewAreaUpdated(gdi::Rect r) {
    if (g_activeArea == nullptr) return;
    g_activeArea->viewWnd()->update(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
}

gdi::Point PointerInWindow() {
    // Without a host the view's centre stands in. Before any event reaches the host, the system
    // cursor is mapped into the window.
    if (g_activeArea == nullptr) return {View().ViewWidth / 2, View().ViewHeight / 2};
    if (!g_pointerSeen) {
        const QPoint p = g_activeArea->viewWnd()->mapFromGlobal(QCursor::pos());
        return {p.x(), p.y()};
    }
    return {g_lastPointer.x(), g_lastPointer.y()};
}

void ShowPanCursor(int16_t panning) {
    if (g_activeArea == nullptr) return;
    if (panning != kFalse) {
        g_activeArea->viewWnd()->setCursor(Qt::ClosedHandCursor);
    } else {
        g_activeArea->viewWnd()->unsetCursor();
    }
}

// Between the clicks of a run the window keeps the mouse where the platform lets it (not on Wayland
// or offscreen, where moves outside the window are not seen).
void KeepViewMouse(int16_t capture) {
    if (g_activeArea == nullptr) return;
    ViewWndWidget* window = g_activeArea->viewWnd();
    // Releasing only lets go of a grab that this window holds, so another widget's grab is left
    // alone.
    if (capture != kFalse)
        window->grabMouse();
    else if (QWidget::mouseGrabber() == window)
        window->releaseMouse();
}

ViewAreaWidget::ViewAreaWidget(QWidget* parent) : QWidget(parent) {
    g_activeArea = this;
    // A new host has not seen the pointer yet, so an earlier host's last position is not used.
    g_pointerSeen = false;
    connect(&hScrollbar_, &QScrollBar::valueChanged, this, [this](int value) {
        if (!syncing_) HorizontalScrollbarMoved(value);
    });
    connect(&vScrollbar_, &QScrollBar::valueChanged, this, [this](int value) {
        if (!syncing_) VerticalScrollbarMoved(value);
    });
    syncFromView();
}

ViewAreaWidget::~ViewAreaWidget() {
    if (g_activeArea != this) return;
    g_activeArea = nullptr;
}

void ViewAreaWidget::syncFromView() {
    // syncing_ silences the valueChanged handlers while range and value are set, so copying the
    // view's scroll state is not reported back as a user scroll.
    syncing_ = true;
    const ViewWindowState& w = ViewWnd();
    viewWnd_.setGeometry(w.Left, w.Top, w.Width, w.Height);
    QPalette palette = viewWnd_.palette();
    palette.setColor(QPalette::Window,
                     QColor(gdi::RedOf(w.BackColor), gdi::GreenOf(w.BackColor), gdi::BlueOf(w.BackColor)));
    viewWnd_.setPalette(palette);
    const struct {
        QScrollBar* widget;
        const ScrollBarState& state;
    } bars[] = {{&hScrollbar_, HScrollbar()}, {&vScrollbar_, VScrollbar()}};
    for (const auto& bar : bars) {
        bar.widget->setGeometry(bar.state.Left, bar.state.Top, bar.state.Width, bar.state.Height);
        bar.widget->setRange(bar.state.Min, bar.state.Max);
        bar.widget->setSingleStep(bar.state.SmallChange);
        bar.widget->setPageStep(bar.state.LargeChange);
        bar.widget->setValue(bar.state.Value);
        bar.widget->setVisible(bar.state.Visible);
    }
    syncing_ = false;
}

void ViewAreaWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Lays the area out for the new size, then redraws the view and schedules a repaint of the
    // whole window.
    arrange_(0, 0, width(), height());
    CallRedrawView();
    viewWnd_.update();
}
