/*
 * Checks that each output command replaces its file whole or leaves it alone. Each command runs in
 * a fresh folder per case, with the file dialog scripted to give one name. NameOnce installs the
 * dialog sink for its lifetime. ExpectOneOutput sets up what stands at the name, optionally lowers
 * the file size limit around the run, then compares the folder listing, message boxes, dialog
 * calls and file bytes.
 */
#include "tests/support/output_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "tests/support/file_bytes.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/message_box_recorder.h"

NameOnce::NameOnce(const std::string& path) {
    // Each call is recorded before answering: the first gets the path, any later one "", so
    // calls.size() tells how often the dialog came.
    platform::SetFileDialogSink([this, path](const platform::FileDialogCall& call) {
        calls.push_back(call);
        return calls.size() == 1 ? path : "";
    });
}

NameOnce::~NameOnce() {
    // The empty sink keeps the lambda, which captures this, from being called after the object is
    // gone.
    platform::SetFileDialogSink({});
}

namespace {

// As on a disk that is all but full: every output here is larger, and the old files smaller.
constexpr rlim_t kSizeLimit = 256;
// At 19 bytes the old file fits under the 256-byte limit, so it must come through the limited runs
// unchanged.
constexpr char kOldBytes[] = "someone's old file\n";

enum class AtTheName { OldFile, LinkToOldFile, Nothing };

void ExpectOneOutput(const std::string& folder, MessageBoxRecorder& boxes, const OutputCommand& command,
                     AtTheName atTheName, bool limited) {
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const std::string target = folder + "/old." + command.extension;
    std::string name = target;
    if (atTheName != AtTheName::Nothing) WriteFileBytes(target, kOldBytes);
    if (atTheName == AtTheName::LinkToOldFile) {
        name = folder + "/link." + command.extension;
        // The link's target is relative, so it resolves to old.<extension> inside the same folder.
        ASSERT_EQ(::symlink(("old." + command.extension).c_str(), name.c_str()), 0);
    }
    // The listing is taken after setup, so the comparison below catches any temporary or partial
    // file left beside the target.
    const std::string before = FolderListing(folder);
    boxes.Clear();  // the replace question, when asked, is answered Yes
    NameOnce dialog(name);
    {
        // The limit object exists only around command.run() and ends with this block, before the
        // checks read any file.
        std::optional<FileSizeLimit> limit;
        if (limited) limit.emplace(kSizeLimit, FileSizeLimit::Signal::IgnoredByTheProgram);
        command.run();
    }
    EXPECT_EQ(FolderListing(folder), before) << "nothing is left beside the file, a link stays a link";
    if (!limited) {
        // In the unlimited case the link's target exists, so exactly one box, the Yes/No replace
        // question, is expected.
        EXPECT_TRUE(boxes.Calls().size() == 1 && boxes.Calls()[0].buttons == platform::Buttons::YesNo);
        const std::string bytes = ReadFileBytes(target);
        // rfind(start, 0) returning 0 means the file begins with start.
        EXPECT_EQ(bytes.rfind(command.start, 0), 0u);
        EXPECT_GT(bytes.size(), kSizeLimit) << "the file must be larger than the limit the other cases set";
        return;
    }
    ASSERT_FALSE(boxes.Calls().empty());
    EXPECT_EQ(boxes.Calls().back().text, command.failureText(name));
    EXPECT_EQ(boxes.Calls().back().icon, platform::Icon::Warning);
    // With something at the name, the replace question comes before the warning, giving two boxes;
    // with nothing there, only the warning.
    EXPECT_EQ(boxes.Calls().size(), atTheName == AtTheName::Nothing ? 1u : 2u);
    EXPECT_EQ(dialog.calls.size(), command.asksAgain ? 2u : 1u);
    if (atTheName != AtTheName::Nothing) {
        EXPECT_EQ(ReadFileBytes(target), kOldBytes);
    }
}

}  // namespace

void ExpectOutputsReplacedWhole(const std::string& folder, MessageBoxRecorder& boxes,
                                const std::vector<OutputCommand>& commands) {
    const struct {
        const char* name;
        AtTheName atTheName;
        bool limited;
    } cases[] = {
        {"size limit, old file", AtTheName::OldFile, true},
        {"size limit, link to an old file", AtTheName::LinkToOldFile, true},
        {"size limit, nothing at the name", AtTheName::Nothing, true},
        {"written through a link", AtTheName::LinkToOldFile, false},
    };
    int row = 0;
    for (const OutputCommand& command : commands) {
        for (const auto& c : cases) {
            SCOPED_TRACE(command.name + ", " + c.name);
            // row keeps the folders apart across commands: with four cases, the second command
            // uses folders 5 to 8.
            ExpectOneOutput(folder + "/" + std::to_string(++row), boxes, command, c.atTheName, c.limited);
        }
    }
}
