#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QSvgGenerator>

#include "platform/clipboard_picture.h"

namespace platform {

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
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return false;
    auto* data = new QMimeData;
    data->setData("image/svg+xml", QByteArray::fromStdString(PictureToSvg(width, height, widthMm, heightMm, blackRects)));
    clipboard->setMimeData(data);
    return true;
}

}  // namespace platform
