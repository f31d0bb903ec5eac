// A picture box for component and pad previews: it keeps a picture of its own size that drawing goes
// into through a device context, and paints by copying from it.
#pragma once

#include <QWidget>

#include "platform/gdi.h"

class PreviewBox : public QWidget {
    Q_OBJECT

   public:
    explicit PreviewBox(QWidget* parent = nullptr);
    ~PreviewBox() override;
    // The picture's device context, made or remade for the box's current size.
    gdi::HDC Dc();
    gdi::HBITMAP Bitmap() const { return bitmap_; }

   Q_SIGNALS:
    // The picture was remade for a new size and needs drawing.
    void NeedsDrawing();

   protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

   private:
    void Release();
    gdi::HDC dc_;
    gdi::HBITMAP bitmap_;
    QSize size_;
};
