#include "platform/qt/form_scale_qt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace platform {

namespace {

// The letters whose mean advance is a font's average character width, as dialog units count it.
const QString kAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");

bool HasWidgets() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

double LogicalDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return kReferenceDpi;
    return (screen->logicalDotsPerInchX() + screen->logicalDotsPerInchY()) / 2.0;
}

int TextWidth(const QFontMetrics& metrics, const QString& text) {
    return std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).width());
}

// The width a drop-down list in this font needs for this entry, as the style draws it; kept, since
// the layouts ask on every resize and the answer needs a list to ask the style with.
int ListWidthFor(const QFont& font, bool editable, const QString& longest) {
    static std::map<std::tuple<QString, bool, QString>, int> known;
    const auto key = std::make_tuple(font.toString(), editable, longest);
    if (auto it = known.find(key); it != known.end()) return it->second;
    QComboBox probe;
    probe.setFont(font);
    probe.setEditable(editable);
    probe.addItem(longest);
    if (known.size() > 512) known.clear();
    return known[key] = probe.sizeHint().width();
}

int ComboTextWidth(const QComboBox* list) {
    const QFontMetrics metrics(list->font());
    QString longest;
    int widest = 0;
    for (int i = 0; i < list->count(); ++i) {
        const int w = TextWidth(metrics, list->itemText(i));
        if (w > widest) {
            widest = w;
            longest = list->itemText(i);
        }
    }
    if (list->isEditable() && TextWidth(metrics, list->currentText()) > widest) longest = list->currentText();
    return ListWidthFor(list->font(), list->isEditable(), longest);
}

}  // namespace

FormScale CurrentFormScale() {
    if (QGuiApplication::instance() == nullptr) return FormScale{};
    static QFont measuredFont;
    static double measuredDpi = 0;
    static FormScale scale;
    const QFont font = QGuiApplication::font();
    const double dpi = LogicalDpi();
    if (measuredDpi != dpi || !(measuredFont == font)) {
        const QFontMetricsF metrics(font);
        scale = FormScaleFor(metrics.horizontalAdvance(kAlphabet) / kAlphabet.size(),
                             QFontMetrics(font).height(), dpi);
        measuredFont = font;
        measuredDpi = dpi;
    }
    return scale;
}

int32_t DialogTextWidth(const std::string& text) {
    if (QGuiApplication::instance() == nullptr)
        return static_cast<int32_t>(std::lround(text.size() * kReferenceCharWidth));
    return TextWidth(QFontMetrics(QGuiApplication::font()), QString::fromUtf8(text));
}

int32_t DialogLineHeight() {
    if (QGuiApplication::instance() == nullptr) return static_cast<int32_t>(kReferenceCharHeight);
    return QFontMetrics(QGuiApplication::font()).height();
}

int32_t DropDownListWidth(const std::string& longestItem) {
    if (!HasWidgets()) return DialogTextWidth(longestItem) + 24;
    return ListWidthFor(QApplication::font("QComboBox"), false, QString::fromUtf8(longestItem));
}

QString ShownCaption(const QString& caption) {
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        shown += caption[i];
    }
    return shown;
}

void PlaceAtDesignRect(QWidget* control, int32_t left, int32_t top, int32_t width, int32_t height) {
    if (control == nullptr) return;
    control->setGeometry(ToQRect(ScaleRect(left, top, width, height)));
}

int ControlTextWidth(const QWidget* control) {
    if (control == nullptr) return 0;
    if (const auto* list = qobject_cast<const QComboBox*>(control)) return ComboTextWidth(list);
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text().isEmpty() ? 0 : label->sizeHint().width();
    if (const auto* push = qobject_cast<const QPushButton*>(control)) {
        if (push->text().isEmpty()) return 0;
        // The caption with the button's frame and margins; the style's wider minimum for plain
        // buttons is a look, not room for the text.
        QStyleOptionButton option;
        option.initFrom(push);
        const QStyle* style = push->style();
        const int margins = 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, &option, push) +
                                 style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, push));
        return TextWidth(QFontMetrics(push->font()), ShownCaption(push->text())) + margins;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text().isEmpty() ? 0 : button->sizeHint().width();
    if (const auto* box = qobject_cast<const QLineEdit*>(control)) {
        if (box->text().isEmpty()) return 0;
        const QMargins m = box->textMargins();
        const int frame = box->hasFrame() ? 2 * box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
        // The text box keeps two pixels free at either side of its text.
        return TextWidth(QFontMetrics(box->font()), box->text()) + m.left() + m.right() + frame + 4;
    }
    return 0;
}

int FittedWidth(const QWidget* control, int32_t designWidth) {
    return std::max(ScaleX(designWidth), ControlTextWidth(control));
}

int WindowTitleWidth(const QString& title) {
    if (title.isEmpty() || QGuiApplication::instance() == nullptr) return 0;
    QFont font = QGuiApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // Window managers draw titles in a bold font often a size larger than the dialog font, and put
    // buttons (each about a line square: close, and on some desktops minimise and maximise even where
    // a dialog asks for none) and a window menu or icon beside it, with a margin at the edges.
    return TextWidth(metrics, title) * 5 / 4 + 6 * metrics.height();
}

namespace {

// Widens dialog windows to their titles, for the whole application.
class TitleRoom : public QObject {
   public:
    explicit TitleRoom(QObject* application) : QObject(application) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::WindowTitleChange:
            case QEvent::LayoutRequest:  // seen after the window's layout has set its size
            case QEvent::Resize:
                if (watched->isWidgetType()) Widen(static_cast<QWidget*>(watched));
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

   private:
    static void Widen(QWidget* window) {
        if (!window->isWindow() || window->windowType() != Qt::Dialog || !window->isVisible()) return;
        const int need = WindowTitleWidth(window->windowTitle());
        if (window->width() >= need && window->minimumWidth() >= need) return;
        if (window->maximumWidth() < need) window->setMaximumWidth(need);
        if (window->minimumWidth() < need) window->setMinimumWidth(need);
        if (window->width() < need) window->resize(need, window->height());
    }
};

void InstallTitleRoom() {
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new TitleRoom(application));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallTitleRoom)

void MakeDialogWindow(QWidget* window, bool fixedSize) {
    if (window == nullptr) return;
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint |
                           (fixedSize ? Qt::MSWindowsFixedSizeDialogHint : Qt::Widget));
    if (!fixedSize) return;
    if (window->layout() != nullptr)
        window->layout()->setSizeConstraint(QLayout::SetFixedSize);
    else
        window->setFixedSize(window->size());
}

}  // namespace platform
