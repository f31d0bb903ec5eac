/*
 * Keeps an off-screen memory device context and bitmap the size of the widget. Dc() remakes them
 * when they are missing or the widget's size has changed, and paintEvent copies the exposed part
 * of the bitmap's image onto the screen. When a paint finds the picture stale, it remakes it and
 * emits NeedsDrawing so the owner draws into it again and asks for another paint.
 */
#include "components/dialogs/preview_box.h"

#include <QPainter>
#include <QPaintEvent>

#include "layout_document/geometry.h"
#include "platform/qt/gdi_qt.h"

PreviewBox::PreviewBox(QWidget* parent) : QWidget(parent) {
    // Every exposed pixel is copied from the picture, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PreviewBox::~PreviewBox() {
    Release();
}

void PreviewBox::Release() {
    if (dc_) DeleteMemoryDC(dc_, bitmap_);
    // Both handles are reset even when there was nothing to delete, so the next Dc() always makes
    // new ones.
    dc_ = gdi::HDC{};
    bitmap_ = gdi::HBITMAP{};
}

gdi::HDC PreviewBox::Dc() {
    if (!dc_ || size_ != size()) {
        Release();
        size_ = size();
        // At least 1 by 1, so a collapsed or hidden widget still gets a bitmap.
        CreateMemoryDC(gdi::HDC{}, std::max(1, width()), std::max(1, height()), &dc_, &bitmap_);
    }
    return dc_;
}

void PreviewBox::paintEvent(QPaintEvent* event) {
    if (!dc_ || size_ != size()) {
        Dc();
        // Emitted synchronously, so the listener's drawing reaches the bitmap before the copy
        // below.
        Q_EMIT NeedsDrawing();
    }
    const QImage* image = gdi::BitmapImage(bitmap_);
    if (image == nullptr) return;
    QPainter painter(this);
    painter.drawImage(event->rect(), *image, event->rect());
}

void PreviewBox::resizeEvent(QResizeEvent*) {
    // The picture is not remade here; the next paintEvent finds the size mismatch and does it.
    update();
}
