#include "tests/support/pdf_replace_question.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/file_dialogs.h"
#include "tests/support/file_bytes.h"
#include "tests/support/message_box_recorder.h"

void ExpectPdfReplacedOnlyAfterYes(const std::string& pdf, const std::string& programName,
                                   MessageBoxRecorder& boxes, const std::function<void()>& print) {
    const std::string someoneElses = "another document's PDF";
    for (const platform::Answer answer : {platform::Answer::No, platform::Answer::Yes}) {
        const bool replace = answer == platform::Answer::Yes;
        SCOPED_TRACE(replace ? "Yes" : "No");
        WriteFileBytes(pdf, someoneElses);
        boxes.Clear();
        boxes.QueueAnswer(answer);
        std::vector<platform::FileDialogCall> dialogs;
        platform::SetFileDialogSink([&](const platform::FileDialogCall& call) {
            dialogs.push_back(call);
            return dialogs.size() == 1 ? pdf : "";  // the dialog that comes again is cancelled
        });
        print();
        platform::SetFileDialogSink({});
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, "The file \"" + pdf + "\" already exists.  Replace existing file?");
        EXPECT_EQ(boxes.Calls()[0].title, programName);
        EXPECT_EQ(boxes.Calls()[0].buttons, platform::Buttons::YesNo);
        ASSERT_EQ(dialogs.size(), replace ? 1u : 2u);
        EXPECT_EQ(dialogs.back().title, "Print to PDF file");
        EXPECT_EQ(dialogs.back().fileName, pdf);
        const std::string bytes = ReadFileBytes(pdf);
        if (replace)
            EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
        else
            EXPECT_EQ(bytes, someoneElses);
    }
}
