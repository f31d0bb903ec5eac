/*
 * Parses and rebuilds the arguments of a gloss request, and builds, places and steers the Qt
 * window that shows one help file. ParseGlossArguments and GlossArguments read and write the same
 * flags: topic, opener frame, note flag, button frames, then the file. MakeGlossWindow turns a
 * parsed request into a window whose browser reads every local page and picture through
 * ReadHelpFile. It stores the absolute file path as a window property, places the window with
 * PlaceGlossWindow and loads the start topic. GlossBrowser, GlossFile, GlossNarrowedBesideNote and
 * ShowGlossTopic find their state by object name and property, so they need a window made by
 * MakeGlossWindow.
 */
#include "help_viewer/gloss_window.h"

#include <QAction>
#include <QColor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>
#include <QVariant>

#include <algorithm>

#include "help_viewer/help_file_reader.h"

namespace {

// "left,top,width,height": four whole numbers, the width and height above 0.
std::optional<ViewerRect> ParseFrame(const std::string& text) {
    int64_t v[4] = {};
    size_t at = 0;
    for (int n = 0; n < 4; ++n) {
        if (n > 0) {
            if (at >= text.size() || text[at] != ',') return std::nullopt;
            ++at;
        }
        // Any of the four may carry a leading minus, so an opener partly off the screen still
        // parses; a width or height of zero or less is refused after the loop.
        const bool negative = at < text.size() && text[at] == '-';
        if (negative) ++at;
        const size_t digits = at;
        // At most six digits are taken per number; a seventh is then neither a comma nor the end,
        // so the frame is refused. Each value stays at or below 999999, and the right and bottom
        // sums below fit in int32_t.
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - digits < 6) {
            v[n] = v[n] * 10 + (text[at] - '0');
            ++at;
        }
        if (at == digits) return std::nullopt;
        if (negative) v[n] = -v[n];
    }
    if (at != text.size() || v[2] <= 0 || v[3] <= 0) return std::nullopt;
    const auto i = [&](int n) { return static_cast<int32_t>(v[n]); };
    // Example: "10,20,300,200" gives left 10, top 20, right 310, bottom 220, with right and bottom
    // one past the last pixel.
    return ViewerRect{i(0), i(1), i(0) + i(2), i(1) + i(3)};
}

// Frames separated by ";": none unless every one is a frame and there are not too many.
std::vector<ViewerRect> ParseFrames(const std::string& text) {
    std::vector<ViewerRect> frames;
    size_t at = 0;
    // Because of "<=", an empty text or a trailing ";" yields an empty piece, which ParseFrame
    // refuses, so both "" and "1,1,5,5;" give no frames.
    while (at <= text.size()) {
        const size_t end = std::min(text.find(';', at), text.size());
        const std::optional<ViewerRect> frame = ParseFrame(text.substr(at, end - at));
        // One frame beyond kMostOpenerButtons drops the whole list rather than shortening it.
        if (!frame || frames.size() == kMostOpenerButtons) return {};
        frames.push_back(*frame);
        at = end + 1;
    }
    return frames;
}

// The inverse of ParseFrame for frames with a positive width and height, so a frame written here
// reads back unchanged.
std::string FrameText(const ViewerRect& r) {
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right - r.Left) +
           "," + std::to_string(r.Bottom - r.Top);
}

}  // namespace

GlossRequest ParseGlossArguments(const std::vector<std::string>& args) {
    GlossRequest r;
    size_t i = 0;
    // Options come as flag and value pairs, and a flag needs a value after it, so a lone last
    // argument is always the file, even one that looks like a flag. A repeated flag overrides the
    // earlier one.
    while (i + 1 < args.size()) {
        if (args[i] == "-I" || args[i] == "-i") {
            r.topic = args[i + 1];
        } else if (args[i] == "-G" || args[i] == "-D") {
            // A frame that does not parse also clears an earlier opener, and the note flag then
            // stays false.
            r.opener = ParseFrame(args[i + 1]);
            r.openerIsNote = r.opener.has_value() && args[i] == "-D";
        } else if (args[i] == "-B") {
            r.openerButtons = ParseFrames(args[i + 1]);
        } else {
            // The first argument that is not a known flag ends the options. It and all that follow
            // are rejoined with single spaces, so a path split at its spaces comes back whole.
            break;
        }
        i += 2;
    }
    for (; i < args.size(); ++i) {
        if (!r.file.empty()) r.file += ' ';
        r.file += args[i];
    }
    // For example, {"-I", "x"} alone has no file and is invalid.
    r.valid = !r.file.empty();
    return r;
}

// Options are written in the order the parser reads them, with the file last. A request as
// ParseGlossArguments makes it therefore reads back with the same fields.
std::vector<std::string> GlossArguments(const GlossRequest& request) {
    std::vector<std::string> args;
    if (!request.topic.empty()) args.insert(args.end(), {"-I", request.topic});
    if (const auto& o = request.opener) {
        args.push_back(request.openerIsNote ? "-D" : "-G");
        args.push_back(FrameText(*o));
    }
    if (!request.openerButtons.empty()) {
        std::string frames;
        for (const ViewerRect& b : request.openerButtons)
            frames += (frames.empty() ? "" : ";") + FrameText(b);
        args.insert(args.end(), {"-B", frames});
    }
    args.push_back(request.file);
    return args;
}

namespace {

// The object name GlossBrowser looks the browser up by; GlossFile reads the file property and
// GlossNarrowedBesideNote reads the narrowed one.
constexpr const char* kBrowserName = "GlossBrowser";
constexpr const char* kFileProperty = "GlossFile";
constexpr const char* kNarrowedProperty = "GlossNarrowedBesideNote";

// The window's default size, the smallest it is made on a small screen, and room for the frame the
// window system draws round it (a usual title bar and borders, both sides together): the frame is
// placed before the window is shown.
constexpr QSize kDefaultSize(760, 600);
// Adding kUsualFrame gives a wanted outer size of 768 by 640 and a smallest of 408 by 340.
constexpr QSize kSmallestSize(400, 300);
constexpr QSize kUsualFrame(8, 40);

// The page shown in place of a help file that cannot be shown.
QString NotShownPage(HelpFileRead result, const QString& path) {
    // The path is escaped, so a file name holding "<" or "&" cannot add markup to the page.
    if (result == HelpFileRead::Missing)
        return QStringLiteral(
                   "<h2>Help file not found</h2><p>The help file <b>%1</b> could not be opened.</p>")
            .arg(path.toHtmlEscaped());
    return QStringLiteral("<h2>Help file not shown</h2><p>%1</p>")
        .arg(QString::fromStdString(HelpFileReadMessage(result, path.toStdString())).toHtmlEscaped());
}

// What stands in for a picture that cannot be shown.
QImage MissingPicture() {
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(QColor(0xc0, 0xc0, 0xc0));
    return picture;
}

// The browser reads pages and pictures of local files through ReadHelpFile only: nothing it is shown
// blocks the viewers' process or takes more than the bound. What it refuses is answered with an empty
// value, never a null one, on which the document would read the file itself.
class GlossTextBrowser : public QTextBrowser {
   public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl& name) override {
        QUrl url = name;
        // A relative link resolves against the page shown. Before any page is shown it stays
        // relative and is answered as Missing without touching the disk.
        if (url.isRelative() && source().isValid()) url = source().resolved(url);
        // Absolute URLs that are not local files, such as web links, are left to QTextBrowser's
        // own loading.
        if (!url.isRelative() && !url.isLocalFile()) return QTextBrowser::loadResource(type, name);
        const QString path = url.toLocalFile();
        std::string bytes;
        const HelpFileRead result =
            url.isRelative() ? HelpFileRead::Missing : ReadHelpFile(path.toStdString(), &bytes);
        const QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
        if (type == QTextDocument::HtmlResource)
            return result == HelpFileRead::Read ? QVariant(data) : QVariant(NotShownPage(result, path));
        // Any other resource kind gets the bytes read, or empty bytes when the read failed.
        if (type != QTextDocument::ImageResource) return data;
        // A picture that is not one is left out too: given no picture, the document would load the
        // path itself.
        QImage picture;
        if (result == HelpFileRead::Read && picture.loadFromData(data)) return picture;
        // Only a failed read is reported in the status bar. A file that was read but is not a
        // picture is replaced silently.
        if (result != HelpFileRead::Read) {
            if (auto* window = qobject_cast<QMainWindow*>(this->window()))
                window->statusBar()->showMessage(
                    QStringLiteral("A picture cannot be shown: ") +
                    QString::fromStdString(HelpFileReadMessage(result, path.toStdString())));
        }
        return MissingPicture();
    }

   protected:
    // The line at the top of the page stays there when the page flows anew at another width: the
    // window system may resize the window after a topic was shown in it.
    void resizeEvent(QResizeEvent* event) override {
        QScrollBar* bar = verticalScrollBar();
        // A page scrolled to its very start stays at the start. Otherwise the document position
        // under the viewport's top-left corner is noted before the reflow.
        const bool atStart = bar->value() == 0;
        const int atTop = cursorForPosition(QPoint(0, 0)).position();
        QTextBrowser::resizeEvent(event);
        if (atStart) return;
        QTextCursor line(document());
        line.setPosition(atTop);
        // After the reflow, cursorRect gives that position's y within the viewport, and adding it
        // brings the line back to the top. Example: a line now 120 pixels down moves the scroll
        // bar by 120.
        bar->setValue(bar->value() + cursorRect(line).top());
    }
};

}  // namespace

ViewerRect GlossFrame(const QMainWindow* window) {
    const QRect f = window->frameGeometry();
    // Converted so right and bottom are one past the last pixel, as in the frames ParseFrame
    // gives.
    return {f.left(), f.top(), f.left() + f.width(), f.top() + f.height()};
}

void PlaceGlossWindow(QMainWindow* window, const GlossRequest& request,
                      const std::vector<ViewerRect>& others) {
    const std::optional<ViewerRect>& opener = request.opener;
    QScreen* screen = nullptr;
    // The screen under the opener's centre keeps the viewer on the opener's screen. A centre on no
    // screen falls back to the primary one.
    if (opener)
        screen = QGuiApplication::screenAt(
            QPoint((opener->Left + opener->Right) / 2, (opener->Top + opener->Bottom) / 2));
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    // With no screen at all, the window is neither resized nor moved, and its narrowed property
    // stays unset.
    if (screen == nullptr) return;
    const QRect available = screen->availableGeometry();
    // QRect's right and bottom are inclusive, hence the +1 to match ViewerRect's exclusive edges.
    const ViewerRect area{available.left(), available.top(), available.right() + 1, available.bottom() + 1};
    const ViewerSize frame{kDefaultSize.width() + kUsualFrame.width(),
                           kDefaultSize.height() + kUsualFrame.height()};
    const ViewerSize minimum{kSmallestSize.width() + kUsualFrame.width(),
                             kSmallestSize.height() + kUsualFrame.height()};
    ViewerRect place{};
    // A note opener places the window beside the note and clear of its buttons. Any other opener,
    // or none, goes through PlaceHelpViewer. Both results are then cascaded away from the other
    // viewers.
    if (opener && request.openerIsNote) {
        place = PlaceHelpViewerBesideNote(area, *opener, frame, minimum, request.openerButtons);
        place = CascadeBesideNote(place, others, area, minimum, *opener, request.openerButtons);
    } else {
        place = CascadeFromOtherViewers(PlaceHelpViewer(area, opener, frame, minimum), others, area, minimum);
    }
    // The placement is the outer frame, so the usual frame is taken off to get the client size;
    // move sets the outer top-left.
    window->resize(place.Right - place.Left - kUsualFrame.width(),
                   place.Bottom - place.Top - kUsualFrame.height());
    window->move(place.Left, place.Top);
    // Narrower or shorter than the default, capped by the screen area. Example: an area 1920 wide
    // and a place 500 wide gives 500 < min(768, 1920), so smaller. An area narrower than 768
    // counts only if the place is narrower still.
    const bool smaller = place.Right - place.Left < std::min(frame.Width, area.Right - area.Left) ||
                         place.Bottom - place.Top < std::min(frame.Height, area.Bottom - area.Top);
    window->setProperty(kNarrowedProperty, opener && request.openerIsNote && smaller);
}

bool GlossNarrowedBesideNote(const QMainWindow* window) {
    return window->property(kNarrowedProperty).toBool();
}

namespace {

void FindNext(QTextBrowser* browser, const QString& text, QLineEdit* box) {
    if (text.isEmpty()) return;
    // find searches forward from the current cursor and selects the match, so repeated calls step
    // through the matches.
    if (!browser->find(text)) {
        // From the top again once the end is reached.
        QTextCursor start = browser->textCursor();
        start.movePosition(QTextCursor::Start);
        browser->setTextCursor(start);
        const bool found = browser->find(text);
        // The red background appears only when the text occurs nowhere in the page.
        box->setStyleSheet(found ? QString() : QStringLiteral("background: #ffd0d0"));
        return;
    }
    box->setStyleSheet(QString());
}

}  // namespace

std::unique_ptr<QMainWindow> MakeGlossWindow(const GlossRequest& request,
                                             const std::vector<ViewerRect>& otherViewers) {
    auto window = std::make_unique<QMainWindow>();
    // The window is the browser's Qt parent and deletes it; the returned pointer owns the window
    // only.
    auto* browser = new GlossTextBrowser(window.get());
    browser->setObjectName(kBrowserName);
    browser->setOpenExternalLinks(true);
    window->setCentralWidget(browser);

    QToolBar* bar = window->addToolBar(QStringLiteral("Navigation"));
    bar->setObjectName("GlossToolBar");
    bar->setMovable(false);
    QAction* back = bar->addAction(QStringLiteral("Back"), browser, &QTextBrowser::backward);
    back->setObjectName("BackAct");
    // Enabled later through backwardAvailable and forwardAvailable, once there is history.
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
        // Jumps to the "contents" anchor of the page now shown, which may be another file reached
        // by a link. Before any page is shown, it uses the requested file.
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
    // Pressing Return in the box does the same as Find next.
    QObject::connect(findBox, &QLineEdit::returnPressed, next, &QAction::trigger);

    QMainWindow* raw = window.get();
    // The title follows each page's own title; an untitled page gets the program name alone.
    QObject::connect(browser, &QTextBrowser::sourceChanged, raw, [raw, browser] {
        const QString title = browser->documentTitle();
        raw->setWindowTitle(title.isEmpty() ? QStringLiteral("Glossreader")
                                            : title + QStringLiteral(" - Glossreader"));
    });

    // The absolute path is stored, so ShowGlossTopic can come back to this file after links and
    // after any change of working directory.
    raw->setProperty(kFileProperty, QString::fromStdString(AbsoluteGlossFile(request.file)));
    // Placed before any page is loaded and before the window is shown.
    PlaceGlossWindow(raw, request, otherViewers);
    std::string bytes;
    // The file is read once here to choose between the page and the not-shown page. On success,
    // setSource reads it again through loadResource.
    const HelpFileRead read = ReadHelpFile(path.toStdString(), &bytes);
    if (read == HelpFileRead::Read) {
        QUrl start = fileUrl;
        if (!request.topic.empty()) start.setFragment(QString::fromStdString(request.topic));
        browser->setSource(start, QTextDocument::HtmlResource);
    } else {
        raw->setWindowTitle(QStringLiteral("Glossreader"));
        // No source is ever set on this path, so ShowGlossTopic does nothing for this window.
        browser->setHtml(NotShownPage(read, path));
    }
    return window;
}

// Gives nullptr for a window not made by MakeGlossWindow.
QTextBrowser* GlossBrowser(QMainWindow* window) {
    return window->findChild<QTextBrowser*>(kBrowserName);
}

std::string GlossFile(QMainWindow* window) {
    // Gives an empty string when the window has no such property.
    return window->property(kFileProperty).toString().toStdString();
}

std::string AbsoluteGlossFile(const std::string& file) {
    return QFileInfo(QString::fromLocal8Bit(file.c_str())).absoluteFilePath().toStdString();
}

void ShowGlossTopic(QMainWindow* window, const std::string& topic) {
    QTextBrowser* browser = GlossBrowser(window);
    // Returns without action when no page was ever loaded, as after a not-shown page.
    if (browser == nullptr || browser->source().isEmpty()) return;
    // The window's own file, which a link may have left for another.
    QUrl at = QUrl::fromLocalFile(QString::fromStdString(GlossFile(window)));
    // An empty topic opens the file at its top.
    if (!topic.empty()) at.setFragment(QString::fromStdString(topic));
    browser->setSource(at, QTextDocument::HtmlResource);
}
