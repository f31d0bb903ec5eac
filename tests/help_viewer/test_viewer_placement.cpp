// The help viewer opens inside the available area of its screen and not over the window that opened
// it: beside it where it fits, else cascaded from it with the opener's title and menu bars in view;
// centred without an opener. A note that asked is never covered, and a viewer never lands on another
// viewer's corner; help asked for a file a viewer shows goes into that viewer. The rules as plain
// functions, then on the real windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <optional>
#include <string>
#include <vector>

#include "help_viewer/gloss_window.h"
#include "help_viewer/viewer_host.h"
#include "help_viewer/viewer_placement.h"

namespace {

bool Overlaps(const ViewerRect& a, const ViewerRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

std::string Text(const ViewerRect& r) {
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom);
}

TEST(HelpViewerPlacement, BesideTheOpenerWhereItFitsElseCascadedAlwaysInsideTheArea) {
    // The viewer's frame at its default size (760 x 600 with a frame of 8 x 40) and its smallest.
    const ViewerSize frame{768, 640};
    const ViewerSize minimum{408, 340};
    const ViewerRect desktop{0, 0, 1920, 1040};  // 1920 x 1080 less a panel at the bottom
    const struct {
        const char* name;
        ViewerRect area;
        std::optional<ViewerRect> opener;
        ViewerRect expected;
        bool beside;  // clear of the opener
    } cases[] = {
        {"no opener: centred", desktop, std::nullopt, {576, 200, 1344, 840}, true},
        {"room on the right", desktop, ViewerRect{0, 0, 600, 500}, {600, 0, 1368, 640}, true},
        {"room on the left only", desktop, ViewerRect{1300, 100, 1900, 700}, {532, 100, 1300, 740}, true},
        {"beside, moved up into the area",
         desktop,
         ViewerRect{0, 800, 600, 1000},
         {600, 400, 1368, 1040},
         true},
        {"opener partly off the screen",
         desktop,
         ViewerRect{-300, 100, 500, 700},
         {500, 100, 1268, 740},
         true},
        {"no room beside: cascaded", desktop, ViewerRect{456, 170, 1464, 910}, {488, 234, 1256, 874}, false},
        {"900 px screen, opener low: cascaded and shorter",
         {0, 0, 1440, 900},
         ViewerRect{100, 300, 1100, 900},
         {132, 364, 900, 900},
         false},
        {"900 px screen, opener filling it",
         {0, 0, 1440, 900},
         ViewerRect{0, 0, 1440, 900},
         {32, 64, 800, 704},
         false},
        {"1024 x 600, opener filling it",
         {0, 0, 1024, 600},
         ViewerRect{0, 0, 1024, 600},
         {32, 64, 800, 600},
         false},
        {"cascade moved left into the area",
         {0, 0, 1024, 600},
         ViewerRect{600, 0, 1024, 600},
         {256, 64, 1024, 600},
         false},
        {"smaller than the viewer: the whole area",
         {0, 0, 640, 400},
         ViewerRect{0, 0, 640, 400},
         {0, 0, 640, 400},
         false},
        {"a second screen right of and above the first",
         {1920, -200, 3200, 824},
         ViewerRect{2000, -100, 2400, 500},
         {2400, -100, 3168, 540},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ViewerRect place = PlaceHelpViewer(c.area, c.opener, frame, minimum);
        EXPECT_EQ(Text(place), Text(c.expected));
        EXPECT_GE(place.Left, c.area.Left);
        EXPECT_GE(place.Top, c.area.Top);
        EXPECT_LE(place.Right, c.area.Right);
        EXPECT_LE(place.Bottom, c.area.Bottom);
        if (c.opener && c.beside) {
            EXPECT_FALSE(Overlaps(place, *c.opener));
        }
        if (c.opener && !c.beside && c.area.Bottom - c.area.Top >= minimum.Height + kCascadeStep.Height) {
            // The opener's title and menu bars stay in view.
            EXPECT_GE(place.Top, c.opener->Top + kCascadeStep.Height);
        }
    }
}

// A note that asked for help stays wholly in view: the viewer goes in the widest room beside, below or
// above it, made smaller to fit there; only a note that leaves no room is cascaded over like a window.
TEST(HelpViewerPlacement, ANoteThatAskedIsNeverCovered) {
    const ViewerSize frame{768, 640};
    const ViewerSize minimum{408, 340};
    const ViewerRect wide{0, 0, 1400, 870};  // 1400 x 900 less a panel
    const ViewerRect small{0, 0, 1024, 600};
    const struct {
        const char* name;
        ViewerRect area;
        ViewerRect note;
        ViewerRect expected;
        bool clear;  // of the note
    } cases[] = {
        {"room on the right at full size",
         {0, 0, 1920, 1040},
         {500, 300, 1000, 700},
         {1000, 300, 1768, 940},
         true},
        {"the welcome note centred: narrower, on its right",
         wide,
         {425, 235, 975, 665},
         {975, 230, 1400, 870},
         true},
        {"a note near the right edge: on its left", wide, {900, 100, 1380, 500}, {132, 100, 900, 740}, true},
        {"a wide flat note: below it", wide, {100, 50, 1300, 300}, {100, 300, 868, 870}, true},
        {"a wide note low on the screen: above it", wide, {100, 500, 1300, 860}, {100, 0, 868, 500}, true},
        {"1024 x 600, a centred note: beside it below the minimum",
         small,
         {262, 80, 762, 520},
         {762, 0, 1024, 600},
         true},
        {"a narrow room: a narrow viewer", small, {130, 0, 1000, 600}, {0, 0, 130, 600}, true},
        {"no room of 100 pixels: cascaded like a window",
         small,
         {50, 0, 1000, 600},
         {82, 64, 850, 600},
         false},
        {"a note filling the area: cascaded like a window", small, small, {32, 64, 800, 600}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ViewerRect place = PlaceHelpViewerBesideNote(c.area, c.note, frame, minimum);
        EXPECT_EQ(Text(place), Text(c.expected));
        EXPECT_GE(place.Left, c.area.Left);
        EXPECT_GE(place.Top, c.area.Top);
        EXPECT_LE(place.Right, c.area.Right);
        EXPECT_LE(place.Bottom, c.area.Bottom);
        EXPECT_EQ(!Overlaps(place, c.note), c.clear);
    }
}

// Where no room beside a note holds the viewer's minimum, the viewer keeps its minimum width over part
// of the note, at the area's edge, where none of the note's buttons is under it; where the buttons
// leave no such place it is squeezed beside the note as before.
TEST(HelpViewerPlacement, ASqueezedViewerKeepsItsWidthOverTheNoteButNeverOverItsButtons) {
    const ViewerSize frame{768, 640};
    const ViewerSize minimum{408, 340};
    const ViewerRect small{0, 0, 1024, 600};
    // A note centred on 1024 x 600 with its guide button and box at the left of its text, OK at its
    // bottom right.
    const ViewerRect note{262, 80, 762, 520};
    const std::vector<ViewerRect> buttons{{330, 300, 530, 330}, {330, 340, 480, 364}, {680, 480, 755, 510}};
    const struct {
        const char* name;
        ViewerRect note;
        std::vector<ViewerRect> buttons;
        ViewerRect expected;
    } cases[] = {
        {"over the note's right part, above OK", note, buttons, {616, 0, 1024, 480}},
        {"buttons unknown: squeezed beside the note", note, {}, {762, 0, 1024, 600}},
        {"a row of buttons across the note: squeezed beside it",
         note,
         {{270, 300, 750, 330}},
         {762, 0, 1024, 600}},
        {"the buttons low on the left: over the note's left part",
         {300, 80, 800, 520},
         {{310, 480, 500, 510}, {700, 200, 790, 230}},
         {0, 0, 408, 480}},
        {"no room of 100 pixels: beside the buttons rather than over them",
         {50, 0, 1000, 600},
         {{900, 550, 980, 580}, {100, 300, 300, 330}},
         {616, 0, 1024, 550}},
        {"room beside that holds the minimum: beside the note",
         {0, 0, 500, 600},
         {{50, 500, 150, 530}, {400, 550, 480, 580}},
         {500, 0, 1024, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ViewerRect place = PlaceHelpViewerBesideNote(small, c.note, frame, minimum, c.buttons);
        EXPECT_EQ(Text(place), Text(c.expected));
        EXPECT_GE(place.Left, small.Left);
        EXPECT_GE(place.Top, small.Top);
        EXPECT_LE(place.Right, small.Right);
        EXPECT_LE(place.Bottom, small.Bottom);
        for (const ViewerRect& b : c.buttons) EXPECT_FALSE(Overlaps(place, b)) << Text(b);
    }
}

// A second viewer never lands on another's corner: it is cascaded from the one it would cover, and on
// from the next, inside the area.
TEST(HelpViewerPlacement, ASecondViewerIsCascadedOffTheOthersCorners) {
    const ViewerSize minimum{408, 340};
    const ViewerRect area{0, 0, 1400, 870};
    const ViewerRect first{32, 64, 800, 704};
    const struct {
        const char* name;
        ViewerRect area;
        ViewerRect place;
        std::vector<ViewerRect> others;
        ViewerRect expected;
    } cases[] = {
        {"no other viewer", area, first, {}, first},
        {"clear of the other's corner", area, first, {{500, 64, 1268, 704}}, first},
        {"on the other's corner", area, first, {first}, {64, 128, 832, 768}},
        {"a few pixels off it still counts", area, {40, 70, 808, 710}, {first}, {64, 128, 832, 768}},
        {"on one, then on the next", area, first, {first, {64, 128, 832, 768}}, {96, 192, 864, 832}},
        {"at the area's bottom right: moved in and shorter",
         {0, 0, 1024, 600},
         {256, 64, 1024, 600},
         {{256, 64, 1024, 600}},
         {256, 128, 1024, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ViewerRect place = CascadeFromOtherViewers(c.place, c.others, c.area, minimum);
        EXPECT_EQ(Text(place), Text(c.expected));
        EXPECT_LE(place.Right, c.area.Right);
        EXPECT_LE(place.Bottom, c.area.Bottom);
        for (const ViewerRect& other : c.others)
            EXPECT_FALSE(place.Left == other.Left && place.Top == other.Top) << Text(other);
    }
}

// A viewer placed for a note and cascaded off another viewer keeps clear of the note's buttons, and of
// the note where it stood clear of it: it is made shorter to end above a button or the note below it,
// held back beside the note rather than moved across it, and goes over the note's text only where no
// cascaded place clear of the note is left; where no step keeps clear of the buttons it stays put.
TEST(HelpViewerPlacement, AViewerCascadedBesideANoteKeepsClearOfItsButtons) {
    const ViewerSize minimum{408, 340};
    const ViewerRect small{0, 0, 1024, 600};
    const ViewerRect wide{0, 0, 1400, 870};
    // The welcome note centred on 1024 x 600: its guide buttons and box at the left, OK at the bottom
    // right; the first viewer over the note's right part, above OK.
    const ViewerRect note{262, 80, 762, 520};
    const std::vector<ViewerRect> buttons{{330, 300, 530, 330}, {330, 340, 480, 364}, {680, 480, 755, 510}};
    const ViewerRect first{616, 0, 1024, 480};
    const struct {
        const char* name;
        ViewerRect area, note;
        std::vector<ViewerRect> buttons;
        ViewerRect place;
        std::vector<ViewerRect> others;
        ViewerRect expected;
    } cases[] = {
        {"over the note above OK: cascaded, shorter, still above OK",
         small, note, buttons, first, {first}, {616, 64, 1024, 480}},
        {"the third: shorter again", small, note, buttons, first, {first, {616, 64, 1024, 480}},
         {616, 128, 1024, 480}},
        {"no step leaves the minimum height above OK: it stays on the last one's corner",
         small, note, buttons, first, {first, {616, 64, 1024, 480}, {616, 128, 1024, 480}},
         {616, 128, 1024, 480}},
        {"on the note's left: cascaded down, not across the note",
         wide, {900, 100, 1380, 500}, {{1290, 460, 1370, 490}}, {132, 100, 900, 740}, {{132, 100, 900, 740}},
         {132, 164, 900, 804}},
        {"above a note low on the screen: no cascaded place clear of it, over its text beside the buttons",
         small, {100, 350, 900, 600}, {{800, 560, 890, 590}}, {100, 0, 868, 350}, {{100, 0, 868, 350}},
         {132, 64, 900, 414}},
        {"a button where the cascade would go: it stays put",
         small, {100, 350, 900, 600}, {{120, 360, 300, 390}}, {100, 0, 868, 350}, {{100, 0, 868, 350}},
         {100, 0, 868, 350}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ViewerRect place = CascadeBesideNote(c.place, c.others, c.area, minimum, c.note, c.buttons);
        EXPECT_EQ(Text(place), Text(c.expected));
        EXPECT_GE(place.Left, c.area.Left);
        EXPECT_GE(place.Top, c.area.Top);
        EXPECT_LE(place.Right, c.area.Right);
        EXPECT_LE(place.Bottom, c.area.Bottom);
        for (const ViewerRect& b : c.buttons) EXPECT_FALSE(Overlaps(place, b)) << Text(b);
    }
}

// The window the viewer program shows: inside the available area of the tests' screen and clear of
// the opener named on its command line.
TEST(HelpViewerPlacement, TheViewerWindowOpensBesideTheOpenerNamedOnItsCommandLine) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* name;
        std::vector<std::string> args;
        QRect opener;
    } cases[] = {
        {"on the left of the screen", {"-G", "0,0,400,300", "/no/such/help.hlp"}, QRect(0, 0, 400, 300)},
        {"with a topic, on the right",
         {"-I", "contents", "-G", QString("%1,0,400,300").arg(area.right() + 1 - 400).toStdString(),
          "/no/such/help.hlp"},
         QRect(area.right() + 1 - 400, 0, 400, 300)},
        {"a note in the middle of the screen",
         {"-D",
          QString("%1,%2,300,200").arg(area.center().x() - 150).arg(area.center().y() - 100).toStdString(),
          "/no/such/help.hlp"},
         QRect(area.center().x() - 150, area.center().y() - 100, 300, 200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto window = MakeGlossWindow(ParseGlossArguments(c.args));
        window->show();
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(area.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        EXPECT_FALSE(frame.intersects(c.opener));
        EXPECT_GE(window->width(), 200);
    }
}

// Placed over a note at its minimum width, beside the note's buttons, the viewer still shows its
// whole tool bar: the find box is not folded away behind the bar's extension button.
TEST(HelpViewerPlacement, AtItsMinimumWidthTheViewerShowsItsWholeToolBar) {
    // A note leaving 200 pixels on either side, and 50 above and below.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect note = area.adjusted(200, 50, -200, -50);
    const std::string frame =
        QString("%1,%2,%3,%4").arg(note.x()).arg(note.y()).arg(note.width()).arg(note.height()).toStdString();
    // The note's OK at its bottom right, its box at its left.
    const std::string buttons = QString("%1,%2,80,24;%3,%4,150,20")
                                    .arg(note.right() - 90)
                                    .arg(note.bottom() - 34)
                                    .arg(note.left() + 40)
                                    .arg(note.bottom() - 60)
                                    .toStdString();
    const auto window =
        MakeGlossWindow(ParseGlossArguments({"-D", frame, "-B", buttons, "/no/such/help.hlp"}));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_LE(window->frameGeometry().width(), 420);
    QWidget* find = window->findChild<QWidget*>("FindBox");
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    const QRect inWindow(find->mapTo(window.get(), QPoint(0, 0)), find->size());
    EXPECT_TRUE(window->rect().contains(inWindow));
    for (QWidget* extension : window->findChildren<QWidget*>("qt_toolbar_ext_button"))
        EXPECT_FALSE(extension->isVisible());
}

TEST(GlossArguments, TheOpenersFrameIsReadOrIgnoredWhenItIsNotOne) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::optional<ViewerRect> opener;
        std::string topic, file;
        bool note = false;
    } rows[] = {
        {"frame", {"-G", "10,20,300,400", "/p/a.hlp"}, ViewerRect{10, 20, 310, 420}, "", "/p/a.hlp"},
        {"topic then frame",
         {"-I", "T", "-G", "-1200,-5,800,600", "/p/a.hlp"},
         ViewerRect{-1200, -5, -400, 595},
         "T",
         "/p/a.hlp"},
        {"frame then topic",
         {"-G", "0,0,1,1", "-I", "T", "/p/a.hlp"},
         ViewerRect{0, 0, 1, 1},
         "T",
         "/p/a.hlp"},
        {"a note's frame",
         {"-I", "T", "-D", "10,20,300,400", "/p/a.hlp"},
         ViewerRect{10, 20, 310, 420},
         "T",
         "/p/a.hlp",
         true},
        {"three numbers", {"-G", "1,2,3", "/p/a.hlp"}, std::nullopt, "", "/p/a.hlp"},
        {"a note's frame that is none", {"-D", "1,2,3", "/p/a.hlp"}, std::nullopt, "", "/p/a.hlp"},
        {"no width", {"-G", "1,2,0,4", "/p/a.hlp"}, std::nullopt, "", "/p/a.hlp"},
        {"not numbers", {"-G", "a,b,c,d", "/p/a.hlp"}, std::nullopt, "", "/p/a.hlp"},
        {"too large", {"-G", "1,2,3,99999999999", "/p/a.hlp"}, std::nullopt, "", "/p/a.hlp"},
        {"trailing text", {"-G", "1,2,3,4x", "/my", "a.hlp"}, std::nullopt, "", "/my a.hlp"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const GlossRequest r = ParseGlossArguments(row.args);
        EXPECT_TRUE(r.valid);
        EXPECT_EQ(r.topic, row.topic);
        EXPECT_EQ(r.file, row.file);
        EXPECT_EQ(r.openerIsNote, row.note);
        ASSERT_EQ(r.opener.has_value(), row.opener.has_value());
        if (row.opener) {
            EXPECT_EQ(Text(*r.opener), Text(*row.opener));
        }
        // What the request turns back into asks for the same.
        const GlossRequest again = ParseGlossArguments(GlossArguments(r));
        EXPECT_EQ(again.topic, r.topic);
        EXPECT_EQ(again.file, r.file);
        EXPECT_EQ(again.openerIsNote, r.openerIsNote);
        EXPECT_EQ(again.opener.has_value(), r.opener.has_value());
        if (r.opener) {
            EXPECT_EQ(Text(*again.opener), Text(*r.opener));
        }
    }
}

// The viewers' process: a second topic of a file shown goes into its window, raised; another file
// opens a window that does not stand on the first one's corner.
TEST(HelpViewerHost, ASecondRequestGoesIntoTheViewerOfItsFileOrIsCascaded) {
    const std::string manual = std::string(TEST_SOURCE_DIR) + "/help/Tracemill.hlp";
    const std::string primer = std::string(TEST_SOURCE_DIR) + "/help/TracemillPrimer.hlp";
    QMainWindow* first = ShowGlossRequest(ParseGlossArguments({"-G", "0,0,800,600", manual}));
    ASSERT_NE(first, nullptr);
    QMainWindow* again =
        ShowGlossRequest(ParseGlossArguments({"-I", "FilledPlanes", "-G", "0,0,800,600", manual}));
    EXPECT_EQ(again, first);
    EXPECT_EQ(GlossBrowser(first)->source().fragment(), "FilledPlanes");
    QMainWindow* other = ShowGlossRequest(ParseGlossArguments({"-G", "0,0,800,600", primer}));
    ASSERT_NE(other, first);
    EXPECT_NE(other->frameGeometry().topLeft(), first->frameGeometry().topLeft());
    EXPECT_GE((other->frameGeometry().topLeft() - first->frameGeometry().topLeft()).manhattanLength(),
              kCascadeStep.Width / 2);
    // Asked again from a note it would cover, the window moves beside the note (made smaller to fit
    // there, it gets its size back from the next main window that asks); asked from a main window
    // whose title and menu bars it leaves in view, it stays where it stands.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    first->move(area.center() -
                QPoint(first->frameGeometry().width() / 2, first->frameGeometry().height() / 2));
    const QRect note(area.center() - QPoint(100, 60), QSize(200, 120));
    const std::string noteFrame =
        QString("%1,%2,%3,%4").arg(note.x()).arg(note.y()).arg(note.width()).arg(note.height()).toStdString();
    ASSERT_TRUE(first->frameGeometry().intersects(note));
    const QSize size = first->size();
    EXPECT_EQ(ShowGlossRequest(ParseGlossArguments({"-I", "FilledPlanes", "-D", noteFrame, manual})), first);
    EXPECT_FALSE(first->frameGeometry().intersects(note));
    EXPECT_TRUE(area.contains(first->frameGeometry()));
    ASSERT_LT(first->height(), size.height());
    EXPECT_EQ(ShowGlossRequest(ParseGlossArguments({"-G", "0,0,800,600", manual})), first);
    EXPECT_EQ(first->size(), size);
    const QRect stands = first->frameGeometry();
    const QRect mainWindow(stands.left() - 40, stands.top() - 200, 900, 400);
    const std::string mainFrame =
        QString("%1,%2,900,400").arg(mainWindow.x()).arg(mainWindow.y()).toStdString();
    EXPECT_EQ(ShowGlossRequest(ParseGlossArguments({"-G", mainFrame, manual})), first);
    EXPECT_EQ(first->frameGeometry(), stands);
    // A window closed is not gone into again.
    first->close();
    QApplication::processEvents();
    QMainWindow* reopened = ShowGlossRequest(ParseGlossArguments({manual}));
    EXPECT_TRUE(reopened->isVisible());
    reopened->close();
    other->close();
}

// The text of the line at the top of a viewer's page.
std::string TopLine(QMainWindow* window) {
    return GlossBrowser(window)->cursorForPosition(QPoint(0, 0)).block().text().toStdString();
}

// A request for a file a window shows brings that window to the asked topic as the window finally
// stands: moved beside a note it covered and made narrower, the page flows anew, and the topic's
// heading is still at the top; asked without a topic, the window shows the file's top.
TEST(HelpViewerHost, AReusedWindowShowsTheAskedTopicAtItsTopAsItFinallyStands) {
    const std::string manual = std::string(TEST_SOURCE_DIR) + "/help/Wiremill.hlp";
    QMainWindow* window = ShowGlossRequest(ParseGlossArguments({manual}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // A tall note: the room beside it is narrower than the window.
    const QRect note(area.center() - QPoint(150, area.height() / 2 - 40), QSize(300, area.height() - 80));
    const QRect ok(note.right() - 90, note.bottom() - 40, 80, 30);
    const auto frameText = [](const QRect& r) {
        return QString("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    };
    ASSERT_TRUE(window->frameGeometry().intersects(note));
    const int widthBefore = window->width();
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string top;
    } cases[] = {
        {"from a note it covers: moved beside it, narrower",
         {"-I", "MakingCustomSchematicComponents", "-D", frameText(note), "-B", frameText(ok), manual},
         "Making custom components and symbols"},
        {"from the same note again: where it stands",
         {"-I", "Wires", "-D", frameText(note), "-B", frameText(ok), manual},
         "Drawing wires"},
        {"without a topic: the file's top", {manual}, "Wiremill Users Manual"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShowGlossRequest(ParseGlossArguments(c.args)), window);
        // The window system's answer to the move and resize comes in as events.
        QApplication::processEvents();
        EXPECT_FALSE(window->frameGeometry().intersects(ok));
        EXPECT_EQ(TopLine(window), c.top);
    }
    EXPECT_LT(window->width(), widthBefore);
    // The window system may make the window narrower still after the topic is shown (a window
    // manager keeping it on the screen): the topic stays at the top.
    ShowGlossRequest(ParseGlossArguments({"-I", "MakingCustomSchematicComponents", manual}));
    window->resize(window->width() - 80, window->height());
    QApplication::processEvents();
    EXPECT_EQ(TopLine(window), "Making custom components and symbols");
    // The reader scrolled on; asked for the same topic again, the window goes back to it.
    GlossBrowser(window)->verticalScrollBar()->setValue(GlossBrowser(window)->verticalScrollBar()->maximum());
    ShowGlossRequest(ParseGlossArguments({"-I", "MakingCustomSchematicComponents", manual}));
    EXPECT_EQ(TopLine(window), "Making custom components and symbols");
    window->close();

    // A link led to another file: asked again, the window shows its own file's top.
    const std::string guide = std::string(TEST_SOURCE_DIR) + "/help/Fabguide.hlp";
    QMainWindow* guideWindow = ShowGlossRequest(ParseGlossArguments({guide}));
    GlossBrowser(guideWindow)->setSource(GlossBrowser(guideWindow)->source().resolved(QUrl("Fabrules.hlp")));
    ASSERT_NE(TopLine(guideWindow), "Having Boards Made");
    EXPECT_EQ(ShowGlossRequest(ParseGlossArguments({guide})), guideWindow);
    EXPECT_EQ(TopLine(guideWindow), "Having Boards Made");
    guideWindow->close();
}

// A window reused for a later request: made smaller to fit beside a note, it gets its usual size and
// place back once help is asked for from a main window, as a new window for that request would
// stand; asked for from the note again it stays beside it; a window no note made smaller (at its full
// size beside a note, or resized by the person) stays as it is. Whichever, the asked topic is at the
// top of the window as it then stands.
TEST(HelpViewerHost, AWindowANoteMadeSmallerGetsItsUsualSizeBackFromAMainWindow) {
    const std::string manual = std::string(TEST_SOURCE_DIR) + "/help/Wiremill.hlp";
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const auto frameText = [](const QRect& r) {
        return QString("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    };
    // A narrow main window at the left: a viewer asked from it stands at its full size on its right.
    const std::vector<std::string> fromMain = {"-G", frameText(QRect(area.topLeft(), QSize(300, 700))),
                                               manual};
    // A tall note in the middle: the room on either side is narrower than the viewer.
    const QRect tall(area.center() - QPoint(150, area.height() / 2 - 40), QSize(300, area.height() - 80));
    const QRect tallOk(tall.right() - 90, tall.bottom() - 40, 80, 30);
    const std::vector<std::string> fromTallNote = {"-D", frameText(tall), "-B", frameText(tallOk), manual};
    // A small note under the viewer's first place, with room for the whole viewer on its right.
    const QRect small(area.left() + 250, area.top() + 100, 200, 120);
    const std::vector<std::string> fromSmallNote = {"-D", frameText(small), manual};
    // What happens to the window: a request, with the topic for the last one, or the person's resize.
    enum Step { FromMain, FromTallNote, FromSmallNote, PersonShrinksIt };
    const auto request = [&](Step step, bool topic) {
        std::vector<std::string> args = step == FromMain       ? fromMain
                                        : step == FromTallNote ? fromTallNote
                                                               : fromSmallNote;
        if (topic) args.insert(args.begin(), {"-I", "Wires"});
        return ParseGlossArguments(args);
    };
    const struct {
        const char* name;
        std::vector<Step> before;
        Step last;
        bool smallerBefore;  // smaller than its default size before the last request
        bool usual;          // where a new window for the last request stands, else where it stood
    } rows[] = {
        {"made smaller beside a note, then from the main window",
         {FromMain, FromTallNote},
         FromMain,
         true,
         true},
        {"made smaller beside a note, then from the note again",
         {FromMain, FromTallNote},
         FromTallNote,
         true,
         false},
        {"made smaller again after its size was given back",
         {FromMain, FromTallNote, FromMain, FromTallNote},
         FromMain,
         true,
         true},
        {"at its full size beside a note, then from the main window",
         {FromMain, FromSmallNote},
         FromMain,
         false,
         false},
        {"made smaller by the person, then from the main window",
         {FromMain, PersonShrinksIt},
         FromMain,
         true,
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QMainWindow* window = nullptr;
        for (const Step step : row.before) {
            if (step == PersonShrinksIt) {
                window->resize(500, 350);
                window->move(area.left() + 600, area.top() + 400);
            } else {
                window = ShowGlossRequest(request(step, false));
                ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
            }
            QApplication::processEvents();
        }
        EXPECT_EQ(window->width() < 760 || window->height() < 600, row.smallerBefore);
        const QRect before = window->frameGeometry();
        EXPECT_EQ(ShowGlossRequest(request(row.last, true)), window);
        QApplication::processEvents();
        if (row.usual) {
            const auto fresh = MakeGlossWindow(request(row.last, true));
            fresh->show();
            EXPECT_EQ(window->frameGeometry(), fresh->frameGeometry())
                << frameText(window->frameGeometry()) << " for " << frameText(fresh->frameGeometry());
        } else {
            EXPECT_EQ(window->frameGeometry(), before)
                << frameText(window->frameGeometry()) << " for " << frameText(before);
        }
        EXPECT_EQ(TopLine(window), "Drawing wires");
        window->close();
        QApplication::processEvents();
    }
}

// Requests for ever more files never open more than the bound of windows: the oldest closes.
TEST(HelpViewerHost, TheNumberOfWindowsIsBounded) {
    const auto shown = [] {
        size_t n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMainWindow*>(w) != nullptr && w->isVisible()) ++n;
        return n;
    };
    std::vector<QMainWindow*> windows;
    for (size_t i = 0; i < kMostViewerWindows + 6; ++i)
        windows.push_back(
            ShowGlossRequest(ParseGlossArguments({"/no/such/help" + std::to_string(i) + ".hlp"})));
    QApplication::processEvents();
    EXPECT_EQ(shown(), kMostViewerWindows);
    EXPECT_TRUE(windows.back()->isVisible());
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) != nullptr) w->close();
}

}  // namespace
