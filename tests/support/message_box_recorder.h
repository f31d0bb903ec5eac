// Catches every message box a test provokes: records it and answers it from a queue of answers
// (Ok, or the first button of the box, when the queue is empty).
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/message_box.h"

class MessageBoxRecorder {
   public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    void QueueAnswer(platform::Answer answer) { answers_.push_back(answer); }
    const std::vector<platform::MessageBoxCall>& Calls() const { return calls_; }
    void Clear() { calls_.clear(); }
    // Called at each box while it is up, before it is answered (to look at the other windows then);
    // an empty function removes it.
    void WhileShown(std::function<void(const platform::MessageBoxCall&)> look) { look_ = std::move(look); }

   private:
    std::vector<platform::MessageBoxCall> calls_;
    std::deque<platform::Answer> answers_;
    std::function<void(const platform::MessageBoxCall&)> look_;
};
