/*
 * Sets up the shared layout state for property-form tests and answers their modal forms from
 * queued callbacks. SetUp installs the test program roles, resets the layout, builds the pad
 * library and dialog memory, and clears the selection, in that order. TearDown clears the
 * selection and removes temporary pads before reinstalling the roles. OnNextForm arms a zero-delay
 * timer, so its callback runs inside the modal loop of the command started after it.
 */
#include "tests/layout_shell/properties_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "components/pad_library.h"
#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/layout_table.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
#include "shell_common/dialog_memory.h"
#include "tests/support/board_builder.h"
#include "tests/support/test_roles.h"

void PropertiesTest::SetUp() {
    InstallTestProgramRoles();
    ResetTestLayout();
    BuildPadLibrary();
    InitDialogMemory();
    ClearSelection();
}

void PropertiesTest::TearDown() {
    ClearSelection();
    RemoveTemporaryPads();
    InstallTestProgramRoles();
}

// The single shot fires only once an event loop runs, here the modal loop of the command. It must
// therefore be armed before that command is called.
void PropertiesTest::OnNextForm(std::function<void(QDialog*)> act) {
    QTimer::singleShot(0, [act] {
        auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // ASSERT_NE inside the lambda returns only from the lambda; the failure is recorded and
        // the test goes on.
        ASSERT_NE(form, nullptr);
        act(form);
        // A form left open by a refused OK is closed, so the test cannot hang.
        if (form->isVisible()) form->reject();
    });
}

void PropertiesTest::PressOk(QDialog* form) {
    form->findChild<QPushButton*>("OKBtn")->click();
}

void PropertiesTest::PressCancel(QDialog* form) {
    form->findChild<QPushButton*>("CancelBtnl")->click();
}

void PropertiesTest::Type(QDialog* form, const char* name, const std::string& text) {
    auto* box = form->findChild<QLineEdit*>(name);
    ASSERT_NE(box, nullptr) << name;
    box->setText(QString::fromStdString(text));
}

void PropertiesTest::Settle() {
    ClearUndoList();
    // The flag is zeroed directly rather than through a command, so this leaves no undo step of
    // its own behind.
    Document().Modified = 0;
}
