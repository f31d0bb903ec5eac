// The drawing window as a Qt widget: the window itself (ViewWndWidget), which shows the backing bitmap
// of view_window.h and turns Qt's mouse, key and wheel events into the dispatchers' calls, and its host
// (ViewAreaWidget), which lays the window and its two scroll bars out over the area it is given and
// keeps the bars in step with the view's scroll state. One host is active at a time: the procedures
// below, which the programs install as their window roles, reach it while it lives.
#pragma once

#include <QScrollBar>
#include <QWidget>

#include "drawing_window/view.h"
#include "platform/gdi.h"

// The view's placement or bars changed: the active host copies them. Nothing without a host.
void ViewWindowsChanged();
// Repaints a window area (right and bottom exclusive) of the active host's window.
void ViewAreaUpdated(gdi::Rect windowRect);
// The pointer in the drawing window's pixels; the window's centre without a host.
gdi::Point PointerInWindow();
// The hand pointer while panning, the window's own pointer after it.
void ShowPanCursor(int16_t panning);
// Keeps (true) or lets go of (false) the mouse between the clicks of a run.
void KeepViewMouse(int16_t capture);

class ViewWndWidget : public QWidget {
    Q_OBJECT

   public:
    explicit ViewWndWidget(QWidget* parent = nullptr);

   protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool focusNextPrevChild(bool next) override;
};

class ViewAreaWidget : public QWidget {
    Q_OBJECT

   public:
    explicit ViewAreaWidget(QWidget* parent = nullptr);
    ~ViewAreaWidget() override;

    ViewWndWidget* viewWnd() { return &viewWnd_; }
    QScrollBar* hScrollbar() { return &hScrollbar_; }
    QScrollBar* vScrollbar() { return &vScrollbar_; }

    // Copies the view's placement, bar ranges and values into the child widgets.
    void syncFromView();
    // How a resize lays the area out (the view's ArrangeViewWindows unless a program places more in it).
    using ArrangeProcedure = void (*)(int32_t left, int32_t top, int32_t width, int32_t height);
    void setArrangeProcedure(ArrangeProcedure arrange) { arrange_ = arrange; }

   protected:
    void resizeEvent(QResizeEvent* event) override;

   private:
    ViewWndWidget viewWnd_{this};
    QScrollBar hScrollbar_{Qt::Horizontal, this};
    QScrollBar vScrollbar_{Qt::Vertical, this};
    bool syncing_ = false;
    ArrangeProcedure arrange_ = ArrangeViewWindows;
};
