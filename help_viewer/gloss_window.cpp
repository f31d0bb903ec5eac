#include "help_viewer/gloss_window.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>

GlossRequest ParseGlossArguments(const std::vector<std::string>& args) {
    GlossRequest r;
    size_t i = 0;
    if (i + 1 < args.size() && (args[i] == "-I" || args[i] == "-i")) {
        r.topic = args[i + 1];
        i += 2;
    }
    for (; i < args.size(); ++i) {
        if (!r.file.empty()) r.file += ' ';
        r.file += args[i];
    }
    r.valid = !r.file.empty();
    return r;
}

namespace {

constexpr const char* kBrowserName = "GlossBrowser";

void FindNext(QTextBrowser* browser, const QString& text, QLineEdit* box) {
    if (text.isEmpty()) return;
    if (!browser->find(text)) {
        // From the top again once the end is reached.
        QTextCursor start = browser->textCursor();
        start.movePosition(QTextCursor::Start);
        browser->setTextCursor(start);
        const bool found = browser->find(text);
        box->setStyleSheet(found ? QString() : QStringLiteral("background: #ffd0d0"));
        return;
    }
    box->setStyleSheet(QString());
}

}  // namespace

std::unique_ptr<QMainWindow> MakeGlossWindow(const GlossRequest& request) {
    auto window = std::make_unique<QMainWindow>();
    auto* browser = new QTextBrowser(window.get());
    browser->setObjectName(kBrowserName);
    browser->setOpenExternalLinks(true);
    window->setCentralWidget(browser);

    QToolBar* bar = window->addToolBar(QStringLiteral("Navigation"));
    bar->setObjectName("GlossToolBar");
    bar->setMovable(false);
    QAction* back = bar->addAction(QStringLiteral("Back"), browser, &QTextBrowser::backward);
    back->setObjectName("BackAct");
    back->setEnabled(false);
    QAction* forward = bar->addAction(QStringLiteral("Forward"), browser, &QTextBrowser::forward);
    forward->setObjectName("ForwardAct");
    forward->setEnabled(false);
    QObject::connect(browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    QObject::connect(browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    bar->addSeparator();

    const QString path = QString::fromLocal8Bit(request.file.c_str());
    const QUrl fileUrl = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    QAction* contents = bar->addAction(QStringLiteral("Contents"), browser, [browser, fileUrl] {
        QUrl top = browser->source().isEmpty() ? fileUrl : browser->source();
        top.setFragment(QStringLiteral("contents"));
        browser->setSource(top, QTextDocument::HtmlResource);
    });
    contents->setObjectName("ContentsAct");
    bar->addSeparator();
    bar->addWidget(new QLabel(QStringLiteral("Find: "), bar));
    auto* findBox = new QLineEdit(bar);
    findBox->setObjectName("FindBox");
    findBox->setClearButtonEnabled(true);
    bar->addWidget(findBox);
    QAction* next = bar->addAction(QStringLiteral("Find next"), browser,
                                   [browser, findBox] { FindNext(browser, findBox->text(), findBox); });
    next->setObjectName("FindNextAct");
    QObject::connect(findBox, &QLineEdit::returnPressed, next, &QAction::trigger);

    QMainWindow* raw = window.get();
    QObject::connect(browser, &QTextBrowser::sourceChanged, raw, [raw, browser] {
        const QString title = browser->documentTitle();
        raw->setWindowTitle(title.isEmpty() ? QStringLiteral("Glossreader")
                                            : title + QStringLiteral(" - Glossreader"));
    });

    window->resize(760, 600);
    if (QFileInfo(path).isReadable()) {
        QUrl start = fileUrl;
        if (!request.topic.empty()) start.setFragment(QString::fromStdString(request.topic));
        browser->setSource(start, QTextDocument::HtmlResource);
    } else {
        raw->setWindowTitle(QStringLiteral("Glossreader"));
        browser->setHtml(QStringLiteral("<h2>Help file not found</h2><p>The help file <b>%1</b> "
                                        "could not be opened.</p>")
                             .arg(path.toHtmlEscaped()));
    }
    return window;
}

QTextBrowser* GlossBrowser(QMainWindow* window) {
    return window->findChild<QTextBrowser*>(kBrowserName);
}
