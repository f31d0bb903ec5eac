// Answering the next modal dialog of a command under test: the step runs once a dialog of the type is
// the active modal widget (commands may let pending events run before they show it), and a test
// fails instead of hanging when none comes.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>

template <typename Dialog>
void AnswerModal(std::function<void(Dialog*)> step, int triesLeft = 500) {
    QTimer::singleShot(10, [step, triesLeft] {
        if (auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget())) {
            step(dialog);
            return;
        }
        if (triesLeft > 0) {
            AnswerModal<Dialog>(step, triesLeft - 1);
            return;
        }
        ADD_FAILURE() << "no dialog to answer";
        if (QWidget* other = QApplication::activeModalWidget()) other->close();
    });
}
