/*
 * Installs a message-box sink that passes each call to the optional look function, records it, and
 * answers from the queue or with the box's first button.
 */
#include "tests/support/message_box_recorder.h"

namespace {
platform::Answer FirstButton(platform::Buttons b) {
    switch (b) {
        case platform::Buttons::YesNo:
        case platform::Buttons::YesNoCancel:
            return platform::Answer::Yes;
        case platform::Buttons::RetryCancel:
            return platform::Answer::Retry;
        default:
            return platform::Answer::Ok;
    }
}
}  // namespace

MessageBoxRecorder::MessageBoxRecorder() {
    platform::SetMessageBoxSink([this](const platform::MessageBoxCall& call) {
        if (look_) look_(call);
        calls_.push_back(call);
        // With no queued answer, Yes/No boxes get Yes, Retry/Cancel gets Retry, and any other box
        // gets Ok.
        if (answers_.empty()) return FirstButton(call.buttons);
        platform::Answer a = answers_.front();
        answers_.pop_front();
        return a;
    });
}

MessageBoxRecorder::~MessageBoxRecorder() { platform::SetMessageBoxSink({}); }
