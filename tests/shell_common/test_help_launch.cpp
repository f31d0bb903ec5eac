// The help viewer is started with the help file, the topic and the frame of the window that asked
// for the help, so that it opens beside that window (and clear of it when it is a dialog or note).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QCheckBox>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

#include "shell_common/folders.h"
#include "shell_common/help.h"

namespace {

TEST(HelpLaunch, ArgumentsNameTheTopicAndTheOpenersFrameBeforeTheFile) {
    const std::string folder = GetProgramDirectory();
    const struct {
        const char* name;
        std::string topic;
        std::optional<HelpOpener> opener;
        std::vector<std::string> expected;
    } cases[] = {
        {"file only", "", std::nullopt, {folder + "Tracemill.hlp"}},
        {"topic", "FilledPlanes", std::nullopt, {"-I", "FilledPlanes", folder + "Tracemill.hlp"}},
        {"opener", "", HelpOpener{456, 170, 1008, 740}, {"-G", "456,170,1008,740", folder + "Tracemill.hlp"}},
        {"a note as the opener",
         "FilledPlanes",
         HelpOpener{500, 300, 420, 260, true},
         {"-I", "FilledPlanes", "-D", "500,300,420,260", folder + "Tracemill.hlp"}},
        {"a note and its buttons",
         "",
         HelpOpener{500, 300, 420, 260, true, {{520, 400, 120, 30}, {820, 520, 80, 30}}},
         {"-D", "500,300,420,260", "-B", "520,400,120,30;820,520,80,30", folder + "Tracemill.hlp"}},
        {"topic and an opener on a screen left of the first",
         "FilledPlanes",
         HelpOpener{-1280, -8, 1024, 600},
         {"-I", "FilledPlanes", "-G", "-1280,-8,1024,600", folder + "Tracemill.hlp"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetHelpViewerArguments("Tracemill.hlp", c.topic, c.opener), c.expected);
    }
}

std::vector<std::string> g_args;

TEST(HelpLaunch, TheActiveWindowIsTheOpener) {
    SetHelpLaunchHooksForTests(
        {[](const std::string&, const std::vector<std::string>& args, const std::string&) {
             g_args = args;
             return true;
         },
         nullptr});
    QMainWindow window;
    window.setGeometry(100, 120, 640, 480);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QRect frame = window.frameGeometry();
    ShowHelpFile("Tracemill.hlp", "");
    ASSERT_EQ(g_args.size(), 3u);
    EXPECT_EQ(g_args[0], "-G");
    EXPECT_EQ(g_args[1], std::to_string(frame.x()) + "," + std::to_string(frame.y()) + "," +
                             std::to_string(frame.width()) + "," + std::to_string(frame.height()));

    // A dialog over the window asks as a note: the viewer is told to leave it in view, and where its
    // buttons are: a check box by its box and caption, not its whole row.
    QDialog note(&window);
    note.setGeometry(300, 260, 300, 200);
    QPushButton ok("OK", &note);
    ok.setGeometry(200, 160, 80, 30);
    QCheckBox box("Don't show", &note);
    box.setGeometry(10, 120, 280, 24);
    QPushButton hidden("Hidden", &note);
    hidden.setGeometry(10, 10, 80, 30);
    hidden.hide();
    note.show();
    note.activateWindow();
    // A dialog counts as active while its parent is; the help asks which window has the focus.
    for (int wait = 0; wait < 200 && QApplication::activeWindow() != &note; ++wait) QTest::qWait(10);
    ASSERT_EQ(QApplication::activeWindow(), &note);
    const QRect noteFrame = note.frameGeometry();
    ShowHelpFile("Tracemill.hlp", "");
    ASSERT_EQ(g_args.size(), 5u);
    EXPECT_EQ(g_args[0], "-D");
    EXPECT_EQ(g_args[1], std::to_string(noteFrame.x()) + "," + std::to_string(noteFrame.y()) + "," +
                             std::to_string(noteFrame.width()) + "," + std::to_string(noteFrame.height()));
    EXPECT_EQ(g_args[2], "-B");
    const QPoint client = note.mapToGlobal(QPoint(0, 0));
    const auto at = [&client](int x, int y, int w, int h) {
        return std::to_string(client.x() + x) + "," + std::to_string(client.y() + y) + "," + std::to_string(w) +
               "," + std::to_string(h);
    };
    EXPECT_EQ(g_args[3], at(200, 160, 80, 30) + ";" + at(10, 120, box.sizeHint().width(), 24));
    SetHelpLaunchHooksForTests({});
}

}  // namespace
