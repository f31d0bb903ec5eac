// Message boxes, confirmations and internal-error boxes: every box of both programs goes through
// MessageBox, so a test can install a sink that records each box and answers it. Without a sink the
// Qt backend shows a real modal box.
#pragma once

#include <functional>
#include <string>

namespace platform {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Icon { None, Information, Warning, Question, Error };
enum class Answer { Ok = 1, Cancel = 2, Retry = 4, Yes = 6, No = 7 };

struct MessageBoxCall {
    std::string text;
    std::string title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    Answer defaultButton = Answer{};  // none given: the box's first button
};

// Shows a box and returns the button chosen (Cancel when a box with Cancel is closed otherwise).
Answer MessageBox(const std::string& text, const std::string& title, Buttons buttons, Icon icon);
// The same with the button that Enter presses, for questions whose safe answer is not the first.
Answer MessageBox(const std::string& text, const std::string& title, Buttons buttons, Icon icon,
                  Answer defaultButton);

// The internal-error box: the text in an OK box titled with the program name.
void ShowInternalError(const std::string& text);

// Tests: every box goes to the sink instead of the screen; an empty function removes it.
using MessageBoxSink = std::function<Answer(const MessageBoxCall&)>;
void SetMessageBoxSink(MessageBoxSink sink);

}  // namespace platform
