// The program probe: a small library the executable tests load into a shipped program (LD_PRELOAD), so
// that a test sees what a person would see on a screen it has not got. It does nothing unless
// PROGRAM_PROBE_REPORT names a report file; the programs themselves know nothing of it.
//
// Every 100 ms, inside whichever event loop runs (the program's or a modal box's), the probe
//   - when the modal box on top holds a button named by PROGRAM_PROBE_CLICK, clicks it once first,
//     reported as "click<TAB>box objectName<TAB>button<TAB>box frame";
//   - answers the modal box on top, if any, by rejecting it (Escape), and reports it as
//     "box<TAB>objectName<TAB>title bar<TAB>text";
//   - once the main window has been shown and nothing happened for a second, triggers the menu item
//     named by PROGRAM_PROBE_TRIGGER, or clicks the button of that name (a tool bar's) when no menu
//     item has it (once, reported as "trigger<TAB>name<TAB>found|missing");
//   - after a further quiet second reports "window<TAB>title<TAB>frame<TAB>area" (the window's frame
//     and its screen's available area, each "left,top,width,height") and closes the main window as the
//     window's close button does, reporting "close<TAB>accepted" or "close<TAB>refused" (a refused
//     close ends the program with exit code 3, so that a test never waits for nothing); a program that
//     shows more main windows (the help viewer) has each reported and closed in turn, a quiet
//     second apart.
// PROGRAM_PROBE_QUIET_MS sets the quiet time (1000 ms without it), for a test that starts other
// programs which must find this one still up.
// At start it reports "start<TAB>argument...". Every line begins with the program's name without its
// folder and a tab. Lines are appended whole, so that a program the probed one starts (the help viewer)
// reports into the same file.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kTickMs = 100;
constexpr int kQuietTicks = 10;

struct ProbeState {
    std::string report;
    QString program;
    std::string trigger;
    QString click;
    QPointer<QWidget> clicked;
    int quietTicks = kQuietTicks;
    int quiet = 0;
    bool triggered = false;
    bool closing = false;
};

ProbeState& State() {
    static ProbeState state;
    return state;
}

QString OneLine(QString text) {
    text.replace('\r', ' ');
    text.replace('\n', ' ');
    text.replace('\t', ' ');
    return text;
}

void Report(const QStringList& fields) {
    const QByteArray line = (QStringList{State().program} + fields).join('\t').toUtf8() + '\n';
    if (FILE* f = std::fopen(State().report.c_str(), "a")) {
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), f);
        std::fclose(f);
    }
}

QMainWindow* ShownMainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* main = qobject_cast<QMainWindow*>(w); main != nullptr && main->isVisible()) return main;
    }
    return nullptr;
}

// The text of a window's title bar: its caption, or where it has none the application's name, which
// is what Qt's window-system plugins put there instead (no display name is set).
QString TitleBarText(const QWidget* window) {
    const QString caption = window->windowTitle();
    return caption.isEmpty() ? QCoreApplication::applicationName() : caption;
}

void AnswerBox(QWidget* box) {
    QString text;
    if (auto* message = qobject_cast<QMessageBox*>(box)) text = message->text();
    Report({"box", box->objectName(), OneLine(TitleBarText(box)), OneLine(text)});
    if (auto* dialog = qobject_cast<QDialog*>(box)) {
        dialog->reject();
    } else {
        box->close();
    }
}

QString FrameText(const QRect& r) {
    return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Clicks the named button of the box once; true when it did.
bool ClickInBox(QWidget* box) {
    ProbeState& s = State();
    if (s.click.isEmpty() || s.clicked == box) return false;
    auto* button = box->findChild<QAbstractButton*>(s.click);
    if (button == nullptr || !button->isVisible()) return false;
    s.clicked = box;
    Report({"click", box->objectName(), s.click, FrameText(box->frameGeometry())});
    button->click();
    return true;
}

void Tick() {
    ProbeState& s = State();
    if (QWidget* box = QApplication::activeModalWidget()) {
        s.quiet = 0;
        if (!ClickInBox(box)) AnswerBox(box);
        return;
    }
    QMainWindow* main = ShownMainWindow();
    if (main == nullptr || s.closing) return;
    if (++s.quiet < s.quietTicks) return;
    s.quiet = 0;
    if (!s.trigger.empty() && !s.triggered) {
        s.triggered = true;
        const QString name = QString::fromStdString(s.trigger);
        QAction* item = main->findChild<QAction*>(name);
        auto* button = item == nullptr ? main->findChild<QAbstractButton*>(name) : nullptr;
        Report({"trigger", name, item != nullptr || button != nullptr ? "found" : "missing"});
        if (item != nullptr) item->trigger();
        // Clicked from the event loop, not from this tick: a button that opens a modal box would
        // otherwise hold this timer, which would then never answer the box.
        if (button != nullptr) QTimer::singleShot(0, button, &QAbstractButton::click);
        return;
    }
    const QScreen* screen = main->screen();
    Report({"window", OneLine(main->windowTitle()), FrameText(main->frameGeometry()),
            screen != nullptr ? FrameText(screen->availableGeometry()) : QString()});
    const bool closed = main->close();
    Report({"close", closed ? "accepted" : "refused"});
    // The next main window, if the program shows another, a quiet time later.
    s.closing = !closed || ShownMainWindow() == nullptr;
    if (!closed) QCoreApplication::exit(3);
}

void StartProbe() {
    const char* report = std::getenv("PROGRAM_PROBE_REPORT");
    if (report == nullptr || *report == '\0') return;
    ProbeState& s = State();
    s.report = report;
    const char* trigger = std::getenv("PROGRAM_PROBE_TRIGGER");
    s.trigger = trigger != nullptr ? trigger : "";
    s.click = QString::fromLocal8Bit(qgetenv("PROGRAM_PROBE_CLICK"));
    if (const int ms = qEnvironmentVariableIntValue("PROGRAM_PROBE_QUIET_MS"); ms > 0)
        s.quietTicks = ms / kTickMs;
    // A program the probed one starts reports its start, but is not asked to trigger anything.
    unsetenv("PROGRAM_PROBE_TRIGGER");
    QStringList start{"start"};
    const QStringList arguments = QCoreApplication::arguments();
    s.program = arguments.isEmpty() ? QString() : QFileInfo(arguments[0]).fileName();
    for (qsizetype i = 1; i < arguments.size(); ++i) start << OneLine(arguments[i]);
    Report(start);
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, Tick);
    timer->start(kTickMs);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartProbe)
