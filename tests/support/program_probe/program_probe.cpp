// The program probe: a small library the executable tests load into a shipped program (LD_PRELOAD), so
// that a test sees what a person would see on a screen it has not got. It does nothing unless
// PROGRAM_PROBE_REPORT names a report file; the programs themselves know nothing of it.
//
// Every 100 ms, inside whichever event loop runs (the program's or a modal box's), the probe
//   - when the modal box on top holds buttons named by PROGRAM_PROBE_CLICK (names separated by ","),
//     clicks each once first, in that order, one a tick, each reported as
//     "click<TAB>box objectName<TAB>button<TAB>box frame" (a button is named by its object name, or,
//     in a message box whose buttons have none, by its text without the "&": "Yes");
//   - gives the first file dialog on top the name in PROGRAM_PROBE_FILE_NAME and accepts it, reported
//     as "file<TAB>title bar<TAB>name" (a file dialog that comes again is answered as any box);
//   - answers the modal box on top, if any, by rejecting it (Escape), and reports it as
//     "box<TAB>objectName<TAB>title bar<TAB>text";
//   - once the main window has been shown and nothing happened for a second, triggers the menu item
//     named by PROGRAM_PROBE_TRIGGER, or clicks the button of that name (a tool bar's) when no menu
//     item has it (once, reported as "trigger<TAB>name<TAB>found|missing"); several names separated
//     by "," are triggered in turn, a quiet second apart;
//   - after a further quiet second reports "window<TAB>title<TAB>frame<TAB>area<TAB>top line" (the
//     window's frame and its screen's available area, each "left,top,width,height", and for a window
//     showing a text browser, the help viewer's, the text of the line at the top of its page) and
//     closes the main window as the window's close button does, reporting "close<TAB>accepted" or
//     "close<TAB>refused" (a refused close ends the program with exit code 3, so that a test never
//     waits for nothing); a program that shows more main windows (the help viewer) has each reported
//     and closed in turn, a quiet second apart.
// PROGRAM_PROBE_QUIET_MS sets the quiet time (1000 ms without it), for a test that starts other
// programs which must find this one still up; PROGRAM_PROBE_STARTED_QUIET_MS the quiet time of the
// programs this one starts (the help viewer, kept up for requests still to come).
// PROGRAM_PROBE_WAIT_FOR names a file: every trigger and click after the first waits until it exists
// (the help viewers' socket, for a request that must go to a viewer already up); after the first
// PROGRAM_PROBE_FIRST_ACTS ones instead, when that is set (a trigger that opens the note whose button
// then starts the viewer).
// At start it reports "start<TAB>argument...". Every line begins with the program's name without its
// folder and a tab. Lines are appended whole, so that a program the probed one starts (the help viewer)
// reports into the same file.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kTickMs = 100;
constexpr int kQuietTicks = 10;

struct ProbeState {
    std::string report;
    QString program;
    QStringList triggers;
    qsizetype triggered = 0;
    QStringList clicks;
    QPointer<QWidget> clickBox;
    qsizetype clicked = 0;  // of the clicks, the ones done in clickBox
    std::string waitFor;
    QString fileName;  // given to the first file dialog, then emptied
    int acts = 0;       // triggers and clicks done
    int firstActs = 1;  // of those, the ones that do not wait for waitFor
    int quietTicks = kQuietTicks;
    int quiet = 0;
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

// Whether a trigger or click may be done now: the first ones at once, the others once the file waited
// for is there.
bool MayAct() {
    ProbeState& s = State();
    return s.acts < s.firstActs || s.waitFor.empty() || std::filesystem::exists(s.waitFor);
}

// The box's button of that object name, or, where no button has it, the one whose text it is.
QAbstractButton* FindButton(QWidget* box, const QString& name) {
    if (auto* named = box->findChild<QAbstractButton*>(name)) return named;
    for (auto* button : box->findChildren<QAbstractButton*>())
        if (button->objectName().isEmpty() && QString(button->text()).remove('&') == name) return button;
    return nullptr;
}

// Gives the first file dialog the name asked for and accepts it; true when it did.
bool NameInFileDialog(QWidget* box) {
    ProbeState& s = State();
    auto* dialog = qobject_cast<QFileDialog*>(box);
    if (dialog == nullptr || s.fileName.isEmpty()) return false;
    Report({"file", OneLine(TitleBarText(box)), s.fileName});
    dialog->selectFile(s.fileName);
    // The name box too: the dialog's folder list, still loading, may select its first name again.
    if (auto* nameBox = dialog->findChild<QLineEdit*>("fileNameEdit")) nameBox->setText(s.fileName);
    s.fileName.clear();
    QTimer::singleShot(0, dialog, [dialog] { QMetaObject::invokeMethod(dialog, "accept"); });
    return true;
}

// Clicks the next named button the box holds; true when it did, or when it waits to.
bool ClickInBox(QWidget* box) {
    ProbeState& s = State();
    if (s.clickBox != box) {
        s.clickBox = box;
        s.clicked = 0;
    }
    for (; s.clicked < s.clicks.size(); ++s.clicked) {
        auto* button = FindButton(box, s.clicks[s.clicked]);
        if (button == nullptr || !button->isVisible()) continue;
        if (!MayAct()) return true;
        ++s.acts;
        Report({"click", box->objectName(), s.clicks[s.clicked], FrameText(box->frameGeometry())});
        ++s.clicked;
        // From the event loop: a button that opens a modal box would otherwise hold this timer.
        QTimer::singleShot(0, button, &QAbstractButton::click);
        return true;
    }
    return false;
}

// The text of the line at the top of the page of a browser in the window, "" without one.
QString TopLine(QWidget* window) {
    const auto* browser = window->findChild<QTextBrowser*>();
    if (browser == nullptr) return QString();
    return OneLine(browser->cursorForPosition(QPoint(0, 0)).block().text());
}

void Tick() {
    ProbeState& s = State();
    if (QWidget* box = QApplication::activeModalWidget()) {
        s.quiet = 0;
        if (!NameInFileDialog(box) && !ClickInBox(box)) AnswerBox(box);
        return;
    }
    QMainWindow* main = ShownMainWindow();
    if (main == nullptr || s.closing) return;
    if (++s.quiet < s.quietTicks) return;
    s.quiet = 0;
    if (s.triggered < s.triggers.size()) {
        if (!MayAct()) return;
        ++s.acts;
        const QString name = s.triggers[s.triggered++];
        QAction* item = main->findChild<QAction*>(name);
        auto* button = item == nullptr ? main->findChild<QAbstractButton*>(name) : nullptr;
        Report({"trigger", name, item != nullptr || button != nullptr ? "found" : "missing"});
        // From the event loop, not from this tick: a command that opens a modal box would otherwise
        // hold this timer, which would then never answer the box.
        if (item != nullptr) QTimer::singleShot(0, item, &QAction::trigger);
        if (button != nullptr) QTimer::singleShot(0, button, &QAbstractButton::click);
        return;
    }
    const QScreen* screen = main->screen();
    Report({"window", OneLine(main->windowTitle()), FrameText(main->frameGeometry()),
            screen != nullptr ? FrameText(screen->availableGeometry()) : QString(), TopLine(main)});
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
    s.triggers = QString::fromLocal8Bit(qgetenv("PROGRAM_PROBE_TRIGGER")).split(',', Qt::SkipEmptyParts);
    s.clicks = QString::fromLocal8Bit(qgetenv("PROGRAM_PROBE_CLICK")).split(',', Qt::SkipEmptyParts);
    s.waitFor = qEnvironmentVariable("PROGRAM_PROBE_WAIT_FOR").toStdString();
    s.fileName = qEnvironmentVariable("PROGRAM_PROBE_FILE_NAME");
    if (const int first = qEnvironmentVariableIntValue("PROGRAM_PROBE_FIRST_ACTS"); first > 0)
        s.firstActs = first;
    if (const int ms = qEnvironmentVariableIntValue("PROGRAM_PROBE_QUIET_MS"); ms > 0)
        s.quietTicks = ms / kTickMs;
    // A program the probed one starts reports its start, but is not asked to trigger anything.
    unsetenv("PROGRAM_PROBE_TRIGGER");
    unsetenv("PROGRAM_PROBE_FILE_NAME");
    if (const QByteArray started = qgetenv("PROGRAM_PROBE_STARTED_QUIET_MS"); !started.isEmpty()) {
        qputenv("PROGRAM_PROBE_QUIET_MS", started);
        unsetenv("PROGRAM_PROBE_STARTED_QUIET_MS");
    }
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
