/*
 * Shows an always-on-top tool window with two plain-text labels (the operation and the status), a
 * six-frame dot animation and a Cancel button. One window at most exists at a time, held in a
 * module-level guarded pointer, and every free function below does nothing when there is none.
 * LoadTransferWindow replaces any earlier window and centres the new one over a visible main
 * window. A 100 ms timer then steps the picture. The text setters grow the window through FitTexts
 * and repaint at once. Cancel calls RequestTransferCancel, and only a press it accepts rewrites
 * the texts and disables the button until EnableTransferCancel.
 */
#include "ordering/dialogs/transfer_window.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "ordering/ftp_client.h"
#include "platform/app_identity.h"

namespace {

constexpr int kAnimationFrames = 6;
constexpr int kAnimationIntervalMs = 100;

// NetworkPicture: six frames of a ring of dots with one lit dot going round, on grey.
class NetworkPicture : public QWidget {
   public:
    explicit NetworkPicture(QWidget* parent) : QWidget(parent) {
        setObjectName("NetworkPicture");
        setMinimumSize(48, 48);
    }
    // The lit dot is the one whose index plus one equals frame, so frame 1 lights the dot at angle
    // 0, right of the centre.
    int frame = 1;  // AnimationFrame, 1 to 6

   protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(192, 192, 192));
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF centre(width() / 2.0, height() / 2.0);
        // At the minimum 48 by 48 the ring radius is 15.36 and each dot's radius about 4.3, so the
        // dots reach about 19.7 from the centre, inside the 24-pixel half-width.
        const double radius = std::min(width(), height()) * 0.32;
        for (int i = 0; i < kAnimationFrames; ++i) {
            const double angle = 2 * M_PI * i / kAnimationFrames;
            const QPointF at(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
            p.setBrush(i + 1 == frame ? QColor(0, 0, 160) : QColor(128, 128, 128));
            p.setPen(Qt::NoPen);
            p.drawEllipse(at, radius * 0.28, radius * 0.28);
        }
    }
};

class TransferWindow : public QWidget {
   public:
    TransferWindow()
        : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
        setObjectName("FTPFrm");
        setWindowTitle(QString::fromStdString(platform::ProgramName()));
        // Shown without taking the focus: the user's typing stays where it was.
        setAttribute(Qt::WA_ShowWithoutActivating);
        // Closing does not delete the window; only the delete in UnloadTransferWindow ends it, and
        // that also clears g_window.
        setAttribute(Qt::WA_DeleteOnClose, false);

        auto* operationBox = new QGroupBox("Operation:", this);
        operation = new QLabel(operationBox);
        operation->setObjectName("OperationTxt");
        operation->setTextFormat(Qt::PlainText);
        // The labels start with room for about 48 average characters (336 px at a 7 px average),
        // and FitTexts measures every later text against this count.
        room = operation->fontMetrics().averageCharWidth() * 48;
        operation->setMinimumWidth(room);
        (new QVBoxLayout(operationBox))->addWidget(operation);

        auto* statusBox = new QGroupBox("Status:", this);
        status = new QLabel(statusBox);
        status->setObjectName("StatusTxt");
        status->setTextFormat(Qt::PlainText);
        (new QVBoxLayout(statusBox))->addWidget(status);

        picture = new NetworkPicture(this);
        cancel = new QPushButton("Cancel", this);
        cancel->setObjectName("CancelBtn");
        cancel->setFocusPolicy(Qt::NoFocus);
        QObject::connect(cancel, &QPushButton::clicked, this, [this] {
            // The second click of a double-click is the same press: it changes nothing.
            if (!RequestTransferCancel()) return;
            operation->setText("Terminating communication with server...");
            status->setText("Waiting for command to finish...");
            FitTexts();
            cancel->setEnabled(false);
            // repaint paints now rather than at the next pass of the event loop.
            repaint();
        });

        auto* texts = new QVBoxLayout;
        texts->addWidget(operationBox);
        texts->addWidget(statusBox);
        auto* side = new QVBoxLayout;
        side->addWidget(picture, 0, Qt::AlignHCenter);
        side->addStretch();
        side->addWidget(cancel);
        auto* layout = new QHBoxLayout(this);
        layout->addLayout(texts, 1);
        layout->addLayout(side);
        setLayout(layout);

        timer = new QTimer(this);
        timer->setObjectName("NetworkTimer");
        QObject::connect(timer, &QTimer::timeout, this, [this] {
            // Cycles 1 to 6 and back: 6 % 6 + 1 = 1, 3 % 6 + 1 = 4.
            picture->frame = picture->frame % kAnimationFrames + 1;
            picture->update();
        });
        timer->start(kAnimationIntervalMs);
        adjustSize();
        // The size is fixed from here on, so the layout never resizes the window by itself;
        // FitTexts is the only place that widens it.
        setFixedSize(sizeHint());
        CentreOverMainWindow();
    }

    // The window holds its texts whole: a text wider than the room the labels have widens the window
    // by the difference, about its middle. It never narrows while it is up (the texts change at every
    // step and it would jump), and it stays on its screen. The room is counted here rather than read
    // back from the layout, which takes the new texts' sizes only once the window has had its events.
    void FitTexts() {
        int grow = 0;
        for (const QLabel* label : {operation, status})
            grow = std::max(grow, label->sizeHint().width() - room);
        if (grow <= 0) return;
        room += grow;
        operation->setMinimumWidth(room);
        const QRect frame = frameGeometry();
        const QSize border = frame.size() - size();
        // Example: room 336 and a status hint of 400 give grow 64; a fixed width of 380 becomes
        // 444, and keeping the frame's centre moves its left edge 32 px to the left.
        const QSize wanted(minimumWidth() + grow, minimumHeight());
        setFixedSize(wanted);
        QRect placed(QPoint(0, 0), wanted + border);
        placed.moveCenter(frame.center());
        if (const QScreen* on = screen()) {
            const QRect free = on->availableGeometry();
            // QRect::right() is left + width - 1, hence the + 1. Example: free area 0..1919, frame
            // width 500 and left 1600 give left min(1600, 1420) = 1420.
            placed.moveLeft(
                std::max(free.left(), std::min(placed.left(), free.right() + 1 - placed.width())));
            placed.moveTop(std::max(free.top(), std::min(placed.top(), free.bottom() + 1 - placed.height())));
        }
        move(placed.topLeft());
    }

    void CentreOverMainWindow() {
        QWidget* main = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMainWindow*>(w) != nullptr && w->isVisible()) main = w;
        QRect over = main != nullptr ? main->frameGeometry()
                                     : (QGuiApplication::primaryScreen() != nullptr
                                            ? QGuiApplication::primaryScreen()->availableGeometry()
                                            : QRect(0, 0, 800, 600));
        move(over.left() + (over.width() - width()) / 2, over.top() + (over.height() - height()) / 2);
    }

    QLabel* operation = nullptr;
    QLabel* status = nullptr;
    int room = 0;  // the width both labels have
    NetworkPicture* picture = nullptr;
    QPushButton* cancel = nullptr;
    QTimer* timer = nullptr;
};

// As a QPointer it reads null once the window is destroyed, which every function below relies on.
QPointer<TransferWindow> g_window;

}  // namespace

void LoadTransferWindow() {
    // Without a QApplication no widget can be made, so the window never loads and every setter
    // stays a no-op.
    if (QApplication::instance() == nullptr) return;
    // Any window already up is destroyed first.
    UnloadTransferWindow();
    g_window = new TransferWindow();
    g_window->show();
}

void UnloadTransferWindow() {
    if (g_window) {
        g_window->timer->stop();
        g_window->hide();
        // Deleting through the pointer's data leaves g_window null, so IsTransferWindowLoaded then
        // returns false.
        delete g_window.data();
    }
}

bool IsTransferWindowLoaded() {
    return !g_window.isNull();
}

bool IsTransferWindowShown() {
    return g_window && g_window->isVisible();
}

void SetTransferWindowHidden(bool hidden) {
    if (!g_window) return;
    if (hidden) {
        g_window->hide();
    } else {
        g_window->show();
        // Painted at once, because the caller may not return to the event loop before its next
        // wait.
        g_window->repaint();
    }
}

void SetTransferOperationText(const std::string& text) {
    if (!g_window) return;
    g_window->operation->setText(QString::fromStdString(text));
    g_window->FitTexts();
    // Only the label is repainted at once; a move or resize from FitTexts takes effect through the
    // window's own events.
    g_window->operation->repaint();
}

void EnableTransferCancel() {
    if (g_window) g_window->cancel->setEnabled(true);
}

void SetTransferStatusText(const std::string& text) {
    if (!g_window) return;
    g_window->status->setText(QString::fromStdString(text));
    g_window->FitTexts();
    g_window->status->repaint();
}

std::string TransferOperationText() {
    // With no window loaded this returns an empty string.
    return g_window ? g_window->operation->text().toStdString() : "";
}

std::string TransferStatusText() {
    return g_window ? g_window->status->text().toStdString() : "";
}
