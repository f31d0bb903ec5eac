#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QSvgGenerator>

#include "platform/clipboard_picture.h"
#include "platform/qt/gdi_qt.h"

namespace platform {

namespace {

// What was put since the clipboard was last emptied; each Put sets all of it again.
struct PendingClipboard {
    QByteArray svg;
    QImage image;
};

PendingClipboard& Pending() {
    static PendingClipboard pending;
    return pending;
}

bool SetPendingOnClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return false;
    auto* data = new QMimeData;  // the clipboard takes it
    if (!Pending().svg.isEmpty()) data->setData("image/svg+xml", Pending().svg);
    if (!Pending().image.isNull()) data->setImageData(Pending().image);
    clipboard->setMimeData(data);
    return true;
}

}  // namespace

void EmptyClipboard() {
    Pending() = PendingClipboard{};
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->clear();
}

std::string PictureToSvg(int32_t width, int32_t height, double widthMm, double heightMm,
                         const std::vector<gdi::Rect>& blackRects) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(width, height));
    generator.setViewBox(QRect(0, 0, width, height));
    // The resolution that makes the picture's size on paper come out right.
    generator.setResolution(widthMm > 0 ? static_cast<int>(width / (widthMm / 25.4) + 0.5) : 96);
    generator.setTitle("Tracemill");
    QPainter painter(&generator);
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRect(0, 0, width, height), Qt::white);
    for (const gdi::Rect& r : blackRects)
        painter.fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), Qt::black);
    painter.end();
    (void)heightMm;
    return buffer.data().toStdString();
}

bool PutPictureOnClipboard(int32_t width, int32_t height, double widthMm, double heightMm,
                           const std::vector<gdi::Rect>& blackRects) {
    // A picture with nothing drawn on it is not offered: a program that takes the scalable format
    // first would paste an empty area.
    if (blackRects.empty() || width < 1 || height < 1) return true;
    Pending().svg = QByteArray::fromStdString(PictureToSvg(width, height, widthMm, heightMm, blackRects));
    return SetPendingOnClipboard();
}

bool PutBitmapOnClipboard(gdi::HBITMAP bitmap) {
    const QImage* image = gdi::BitmapImage(bitmap);
    if (image == nullptr || image->isNull()) return false;
    Pending().image = image->convertToFormat(QImage::Format_RGB32);
    return SetPendingOnClipboard();
}

}  // namespace platform
