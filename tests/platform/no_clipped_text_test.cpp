// The clipped-text check itself: it finds a label narrower than its text, a cut button caption, a
// drop-down list too narrow for its longest entry, a control outside its parent and two controls on
// top of each other, and passes a form where everything has room.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "tests/support/no_clipped_text.h"

namespace {

// True when some problem line begins with the control's object name followed by a space and
// contains the phrase anywhere after it. The trailing space in the prefix test keeps one name from
// matching a longer name that starts with it. For example, "Label (QLabel \"X: -8888.88\"): text
// width..." matches name "Label" with phrase "text width".
bool Mentions(const std::vector<std::string>& problems, const std::string& name, const std::string& what) {
    for (const std::string& p : problems)
        if (p.rfind(name + " ", 0) == 0 && p.find(what) != std::string::npos) return true;
    return false;
}

// A small form where everything has room; each case spoils one thing.
struct Form {
    // Declared first so it is built before the controls that take its address, and destroyed after
    // them.
    QWidget window;
    QFrame frame{&window};
    QLabel label{"X: -8888.88", &window};
    QPushButton button{"Create new pad...", &window};
    QCheckBox check{"Snap to grid", &window};
    QRadioButton option{"Draw \"keep out\" area in filled plane", &window};
    QComboBox list{&window};
    QLineEdit text{&window};
    QGroupBox group{"Display units", &window};

    Form() {
        // Wide and tall enough for the left column of rows and the group box at x 300 to 500.
        window.resize(600, 300);
        frame.setFrameShape(QFrame::Panel);
        // Covers x 5 to 205 and y 5 to 35, so the label at (10, 10) lies inside it; moving the
        // label to x 150 makes it stick out.
        frame.setGeometry(5, 5, 200, 30);
        // Problem lines begin with these object names, which is what Mentions matches on.
        frame.setObjectName("Frame");
        label.setObjectName("Label");
        button.setObjectName("Button");
        check.setObjectName("Check");
        option.setObjectName("Option");
        list.setObjectName("List");
        text.setObjectName("Text");
        group.setObjectName("Group");
        // The second entry is the longer one; the list case selects it before narrowing the list.
        list.addItems({" Snap:  Disabled", " Snap:  0.025\""});
        text.setText("TRACEMILL");
        // Each control is sized to its own size hint so its text just fits. The group box is left
        // out because it gets a fixed geometry below.
        for (QWidget* w : std::initializer_list<QWidget*>{&label, &button, &check, &option, &list, &text})
            w->resize(w->sizeHint());
        label.move(10, 10);  // inside the frame: the frame is drawn behind it
        // Rows are 40 px apart. Moving the check box to (15, 55) puts it on the button, and the
        // problem is reported under "Button".
        button.move(10, 50);
        check.move(10, 90);
        option.move(10, 130);
        list.move(10, 170);
        text.move(10, 210);
        group.setGeometry(300, 10, 200, 100);
        // Shown because hidden controls are skipped, as the last test checks.
        window.show();
    }
};

TEST(NoClippedText, PassesAFormWhereEverythingHasRoom) {
    Form form;
    EXPECT_EQ(ClippedTextProblems(&form.window), std::vector<std::string>{});
    ExpectNoClippedText(&form.window);
}

// Each case builds a fresh form, spoils one thing and expects a problem line for the named control
// that mentions the phrase.
TEST(NoClippedText, FindsEachKindOfFault) {
    const struct {
        const char* name;
        void (*spoil)(Form&);
        const char* control;
        const char* what;
    } cases[] = {
        {"label narrower than its text",
         [](Form& f) { f.label.resize(f.label.width() - 12, f.label.height()); }, "Label", "text width"},
        {"label lower than a line", [](Form& f) { f.label.resize(f.label.width(), 8); }, "Label",
         "text height"},
        {"button caption cut", [](Form& f) { f.button.resize(60, f.button.height()); }, "Button",
         "caption width"},
        {"check box caption cut", [](Form& f) { f.check.resize(40, f.check.height()); }, "Check",
         "caption width"},
        {"option caption cut", [](Form& f) { f.option.resize(120, f.option.height()); }, "Option",
         "caption width"},
        {"list too narrow for its longest entry",
         [](Form& f) {
             f.list.setCurrentIndex(1);
             f.list.resize(90, f.list.height());
         },
         "List", "longest entry width"},
        {"text box too narrow for its value", [](Form& f) { f.text.resize(40, f.text.height()); }, "Text",
         "value width"},
        {"group box title cut", [](Form& f) { f.group.resize(30, 100); }, "Group", "title width"},
        {"control outside its parent", [](Form& f) { f.button.move(560, 50); }, "Button",
         "outside its parent"},
        {"controls on top of each other", [](Form& f) { f.check.move(15, 55); }, "Button", "overlaps Check"},
        {"control half over a frame", [](Form& f) { f.label.move(150, 10); }, "Frame", "overlaps Label"},
    };
    // The trace puts the case name on any failure inside the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Form form;
        c.spoil(form);
        const std::vector<std::string> problems = ClippedTextProblems(&form.window);
        // Prints the whole problem list so a missing or misnamed line can be seen.
        EXPECT_TRUE(Mentions(problems, c.control, c.what)) << ::testing::PrintToString(problems);
    }
}

// At 10 px the label is far too narrow. EXPECT_NONFATAL_FAILURE checks that ExpectNoClippedText
// raises a failure whose message contains the given text: name, class and text in parentheses,
// then the measure.
TEST(NoClippedText, ReportsEachFaultAsATestFailureAndSkipsHiddenControls) {
    Form form;
    form.label.resize(10, form.label.height());
    EXPECT_NONFATAL_FAILURE(ExpectNoClippedText(&form.window), "Label (QLabel \"X: -8888.88\"): text width");
    // The same too-narrow label, once hidden, yields no problem.
    form.label.hide();
    EXPECT_EQ(ClippedTextProblems(&form.window), std::vector<std::string>{});
}

}  // namespace
