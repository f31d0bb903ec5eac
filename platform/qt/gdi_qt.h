// The Qt side of the drawing backend for widgets: the QImage behind a bitmap handle, so a drawing
// window can paint its off-screen bitmap in paintEvent. The image belongs to the bitmap and lives
// until DeleteObject; widgets may paint into it with QPainter but must not resize or reformat it.
#pragma once

#include <QImage>

#include "platform/gdi.h"

namespace gdi {

QImage* BitmapImage(HBITMAP bitmap);  // null for an unknown handle

}  // namespace gdi
