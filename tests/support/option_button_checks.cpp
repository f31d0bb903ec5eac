/*
 * Drives each named option button of a shown form through a mouse click on its indicator and then
 * through the keyboard, failing the test with the button's name in the trace. Before each way of
 * pressing, another button of the same group is pressed so the button under test starts released.
 * The helpers find that sibling, tell whether the focus sits in the button's row, and name the
 * focused widget for failure messages. The Tab walk and the arrow walk are bounded, so a form that
 * never reaches the button fails instead of looping.
 */
#include "tests/support/option_button_checks.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWidget>

namespace {

// Presses another button of the group, so the one under test starts released.
void PressAnotherOfGroup(QAbstractButton* button) {
    // Only a checked button in a group is changed here; a checked button with no group stays
    // checked, and the caller's released check then fails.
    if (!button->isChecked() || button->group() == nullptr) return;
    for (QAbstractButton* other : button->group()->buttons()) {
        if (other != button) {
            // The loop stops at the first sibling found; when the group is exclusive, checking it
            // unchecks the button under test.
            other->setChecked(true);
            return;
        }
    }
}

// True when the focus is on the button itself or on any button sharing its non-null group, that
// is, on its row; a focus that is not a button never counts.
bool InGroupOf(const QWidget* focus, const QAbstractButton* button) {
    const auto* other = qobject_cast<const QAbstractButton*>(focus);
    return other != nullptr && (other == button || (other->group() != nullptr && other->group() == button->group()));
}

// An unnamed focused widget shows as an empty string, which is different from "(none)".
std::string FocusName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus == nullptr ? "(none)" : focus->objectName().toStdString();
}

}  // namespace

void ExpectOptionButtonsAnswerClicksAndKeys(QWidget* form, const std::vector<std::string>& buttons,
                                            const std::string& focusAfterClick) {
    form->show();
    form->activateWindow();
    // ASSERT returns from the whole function, so no button is tried when the window never becomes
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QApplication::processEvents();  // what the form does as it opens
    for (const std::string& name : buttons) {
        SCOPED_TRACE(name);
        auto* button = form->findChild<QRadioButton*>(QString::fromStdString(name));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());

        PressAnotherOfGroup(button);
        ASSERT_FALSE(button->isChecked());
        // On the round indicator, where a hand aims: a button may be wider than its caption.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        // The option is filled from the button itself, so the style computes the indicator rect
        // for this button's text and state.
        const QPoint centre = button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button).center();
        QTest::mousePress(button, Qt::LeftButton, {}, centre);
        QTest::qWait(20);  // held for a moment, as a hand holds it
        QTest::mouseRelease(button, Qt::LeftButton, {}, centre);
        QApplication::processEvents();
        EXPECT_TRUE(button->isChecked()) << "a click did not press it";
        if (!focusAfterClick.empty()) {
            EXPECT_EQ(FocusName(), focusAfterClick) << "after a click";
        }

        // Released again so that Space has to change something; left checked from the click, the
        // Space check would pass without the key doing anything.
        PressAnotherOfGroup(button);
        // Tab stops at the row (on its pressed button); the arrow keys move along the row.
        for (int tabs = 0; tabs < 100 && !InGroupOf(QApplication::focusWidget(), button); ++tabs) {
            QWidget* focus = QApplication::focusWidget();
            // Keys go to the focused widget, or to the form when nothing has focus; 100 Tabs bound
            // the walk before the assert below.
            QTest::keyClick(focus != nullptr ? focus : form, Qt::Key_Tab);
            QApplication::processEvents();
        }
        ASSERT_TRUE(InGroupOf(QApplication::focusWidget(), button)) << "Tab does not reach its row";
        // Each direction is tried in turn, up to ten presses each, stopping once the button has
        // focus or the focus leaves the row, so the button is found on either side of the pressed
        // one.
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up}) {
            for (int steps = 0; steps < 10 && InGroupOf(QApplication::focusWidget(), button) && !button->hasFocus();
                 ++steps) {
                QTest::keyClick(QApplication::focusWidget(), key);
                QApplication::processEvents();
            }
        }
        ASSERT_TRUE(button->hasFocus()) << "the arrow keys do not reach it";
        QTest::keyClick(button, Qt::Key_Space);
        QApplication::processEvents();
        EXPECT_TRUE(button->isChecked()) << "Space did not press it";
        // Space must press the button without moving the focus away from it.
        EXPECT_TRUE(button->hasFocus()) << "the keyboard lost it to " << FocusName();
    }
}
