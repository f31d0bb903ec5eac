// The Qt side of the form scaling rule (platform/form_scale.h): design rectangles as widget
// geometry, the room a control needs for its text, and the window kind of dialogs.
#pragma once

#include <QRect>
#include <QString>

#include "platform/form_scale.h"

class QWidget;

namespace platform {

inline QRect ToQRect(const ScaledRect& r) {
    return QRect(r.Left, r.Top, r.Width, r.Height);
}

// Places a control at a design rectangle (design pixels of the form, scaled at the edges).
void PlaceAtDesignRect(QWidget* control, int32_t left, int32_t top, int32_t width, int32_t height);

// The width at which a control shows all of its text in its own font: a label's or button's caption,
// a check box's or option button's caption with its indicator, the longest entry of a drop-down list
// with its frame and arrow, a text box's value with its frame. 0 for a control without text.
int ControlTextWidth(const QWidget* control);
// The width of the control's design size scaled, widened where its text needs more.
int FittedWidth(const QWidget* control, int32_t designWidth);

// A caption as shown: "&&" is one ampersand, a lone "&" marks the access key and takes no room.
QString ShownCaption(const QString& caption);

// The width a dialog window needs for the window manager to show its whole title: the title in the
// running font, bold and a size larger as title bars often draw it, with room for the title bar's
// buttons, its window menu or icon and its edges. Every
// dialog window of the application is kept at least this wide (it is widened when it is shown, when
// its title changes and when its layout sets its size again), so no title is cut short.
int WindowTitleWidth(const QString& title);

// Makes a window a dialog window: a title bar with a close button, no minimise or maximise button.
// fixedSize also keeps the user from resizing it (its layout, when it has one, sets its size).
void MakeDialogWindow(QWidget* window, bool fixedSize);

}  // namespace platform
