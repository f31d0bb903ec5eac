// File error texts and their box, the path helpers and the disk helpers the file commands rely on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "layout_document/disk_helpers.h"
#include "layout_document/file_errors.h"
#include "layout_document/safe_file_write.h"
#include "platform/files.h"
#include "tests/platform/child_process.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_folder.h"

namespace {

// The stream is a temporary destroyed at the end of the statement, so the bytes are closed onto
// disk before the next line reads or uses the file; any file already at the path is replaced.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Reads the whole file byte for byte. A missing file gives an empty string.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using platform::FileReplaceResult;
using platform::FileReplaceStep;

// A result for a system error at a given step: strerror's text as the reason, the error number,
// and optionally the folder that refused a new file.
FileReplaceResult Failure(FileReplaceStep step, int error, const std::string& folder = "") {
    return {step, std::strerror(error), error, folder};
}
// A result the writer gave by refusing on its own: a fixed platform reason, error 0 and no folder.
FileReplaceResult Refusal(FileReplaceStep step, const char* reason) {
    return {step, reason, 0, {}};
}

// The text of a failed replacement names the file as the person gave it, with what stopped the writer.
TEST(FileErrorsTest, AFailedReplacementIsDescribedWithWhatStoppedIt) {
    // path is the name as given, and file is the opening most texts share.
    const std::string path = "/home/me/link.pcb";
    const std::string file = "The file \"/home/me/link.pcb\"";
    // A default result means the write went through and gives an empty text. ENOSPC at Write, Body
    // or Open gives the disk-full text with the file appended, ignoring any folder. Other Open
    // errors name the folder only when one is given. A Body result with no reason and error 0
    // gives the disk-full text without the file.
    const struct {
        const char* name;
        FileReplaceResult result;
        std::string expected;
    } cases[] = {
        {"done", {}, ""},
        {"another user's link", Refusal(FileReplaceStep::ForeignLink, platform::kForeignLinkReason),
         file + " is a link made by another user in a shared folder.  It was not followed, and nothing was "
                "written."},
        {"a read-only file", Refusal(FileReplaceStep::ReadOnly, platform::kReadOnlyReason),
         file + " is read-only.  It was not replaced."},
        {"another user's file in a shared folder",
         Refusal(FileReplaceStep::ForeignFile, platform::kForeignFileReason),
         file + " was made by another user in a shared folder.  It was not replaced."},
        {"not a file", Refusal(FileReplaceStep::Open, platform::kNotAFileReason),
         file + " can not be written: Not a file."},
        {"a full disk", Failure(FileReplaceStep::Write, ENOSPC),
         "Can not write the file to disk.  The disk is full.  File: \"/home/me/link.pcb\""},
        {"a full disk at the body", Failure(FileReplaceStep::Body, ENOSPC),
         "Can not write the file to disk.  The disk is full.  File: \"/home/me/link.pcb\""},
        {"no room for a new file", Failure(FileReplaceStep::Open, ENOSPC, "/home/shared"),
         "Can not write the file to disk.  The disk is full.  File: \"/home/me/link.pcb\""},
        {"a rename refused", Failure(FileReplaceStep::Replace, EBUSY),
         "File failed to rename.  " + file + " can not be replaced: Device or resource busy."},
        {"a folder without write rights", Failure(FileReplaceStep::Open, EACCES, "/home/shared"),
         file + " can not be written: no new file can be made in the folder \"/home/shared\": Permission "
                "denied."},
        {"a read-only file system", Failure(FileReplaceStep::Open, EROFS, "/mnt/disk"),
         file + " can not be written: no new file can be made in the folder \"/mnt/disk\": Read-only file "
                "system."},
        {"a missing folder", Failure(FileReplaceStep::Open, ENOENT),
         file + " can not be written: No such file or directory."},
        {"a size limit", Failure(FileReplaceStep::Write, EFBIG),
         file + " can not be written: File too large."},
        {"a device fault", Failure(FileReplaceStep::Body, EIO),
         file + " can not be written: Input/output error."},
        {"a body that gave up without a reason",
         {FileReplaceStep::Body, "", 0, {}},
         "Can not write the file to disk.  The disk is full."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DescribeFileReplaceFailure(path, c.result), c.expected);
    }
}

// The message of a failed write or replacement tells what the writer noted for that file; without a
// note for it, codes 104 and 105 keep their texts and 107, 108 and 109 say what they are.
TEST(FileErrorsTest, AFailedWriteIsToldWithTheOutcomeTheWriterNoted) {
    const std::string path = "/home/me/board.pcb";
    // The plain text of code 104, given whenever no usable note exists.
    const std::string full = "Can not write the file to disk.  The disk is full.";
    const std::string readOnly = "The file \"/home/me/board.pcb\" is read-only.  It was not replaced.";
    const std::string foreignLink =
        "The file \"/home/me/board.pcb\" is a link made by another user in a shared folder.  It was not "
        "followed, "
        "and nothing was written.";
    const std::string foreignFile =
        "The file \"/home/me/board.pcb\" was made by another user in a shared folder.  It was not replaced.";
    // A note for another path, or a note of success, leaves 104 with its plain text, and a missing
    // note leaves 105 with its plain text. For 107 to 109 the text is the same with or without a
    // note.
    const struct {
        const char* name;
        int16_t code;
        std::string notedPath;
        FileReplaceResult noted;
        std::string expected;
    } cases[] = {
        {"a size limit", 104, path, Failure(FileReplaceStep::Write, EFBIG),
         "The file \"/home/me/board.pcb\" can not be written: File too large."},
        {"a device fault", 104, path, Failure(FileReplaceStep::Write, EIO),
         "The file \"/home/me/board.pcb\" can not be written: Input/output error."},
        {"a full disk", 104, path, Failure(FileReplaceStep::Write, ENOSPC),
         full + "  File: \"/home/me/board.pcb\""},
        {"a folder that refuses a new file", 104, path, Failure(FileReplaceStep::Open, EACCES, "/home/me"),
         "The file \"/home/me/board.pcb\" can not be written: no new file can be made in the folder "
         "\"/home/me\": "
         "Permission denied."},
        {"another file's failure", 104, "/home/me/other.pcb", Failure(FileReplaceStep::Write, EFBIG), full},
        {"a write that went well", 104, path, {}, full},
        {"a rename refused", 105, path, Failure(FileReplaceStep::Replace, EBUSY),
         "File failed to rename.  The file \"/home/me/board.pcb\" can not be replaced: Device or resource "
         "busy."},
        {"a rename without a note", 105, "", {}, "File failed to rename."},
        {"a read-only file", 107, path, Refusal(FileReplaceStep::ReadOnly, platform::kReadOnlyReason),
         readOnly},
        {"a read-only file without a note", 107, "", {}, readOnly},
        {"another user's link", 108, path,
         Refusal(FileReplaceStep::ForeignLink, platform::kForeignLinkReason), foreignLink},
        {"another user's link without a note", 108, "", {}, foreignLink},
        {"another user's file", 109, path,
         Refusal(FileReplaceStep::ForeignFile, platform::kForeignFileReason), foreignFile},
        {"another user's file without a note", 109, "", {}, foreignFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A note stays until the next one replaces it, so every case sets its own before asking
        // for the message of path.
        NoteWriteOutcome(c.notedPath, c.noted);
        EXPECT_EQ(GetFileErrorMessage(c.code, path), c.expected);
    }
    // Clears the note so the tests that follow see no write noted.
    NoteWriteOutcome("", {});
}

// The codes of the file routines for each way the writer stops, and the message each gives, as a
// person sees them: another user's link, another user's file in a shared folder and a read-only file
// are refused, a folder that refuses a new
// file is a failed write (the file opens well enough; the folder says no), while a folder at the name
// or a missing folder is a file that cannot be opened, as ever.
TEST(FileErrorsTest, EachRefusalOfTheWriterHasItsCodeAndMessage) {
    TempFolder folder;
    // Lets the nobody user enter the temporary folder, which the child process writing as nobody
    // needs to reach the paths inside it.
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);  // the other user may look in
    const std::string shared = folder.File("shared");
    const std::string closed = folder.File("closed");
    ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
    // Mode 01777 makes the shared folder writable by every user, with the sticky bit set.
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    // With mode 0755 only the owner may make files here, so a write as nobody has no new file made
    // for it.
    ASSERT_EQ(::mkdir(closed.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(folder.File("folder").c_str(), 0755), 0);
    WriteText(shared + "/kept.pcb", "kept");
    // kept.pcb becomes read-only for everyone, including its owner.
    ASSERT_EQ(::chmod((shared + "/kept.pcb").c_str(), 0444), 0);
    // The link points at board.pcb, which is never made. The check after the loop that it still
    // does not exist shows the link was not followed.
    ASSERT_EQ(::symlink(folder.File("board.pcb").c_str(), (shared + "/link.pcb").c_str()), 0);
    WriteText(shared + "/theirs.pcb", "theirs");
    // lchown hands over the link itself rather than its target. Both changes of owner need root,
    // so without root the test is skipped.
    if (::lchown((shared + "/link.pcb").c_str(), child_process::kNobody, static_cast<gid_t>(-1)) != 0 ||
        ::chown((shared + "/theirs.pcb").c_str(), child_process::kNobody, child_process::kNoGroup) != 0)
        GTEST_SKIP() << "another user's links and files need root";
    // The message names the closed folder in its canonical form, so the expected text uses that
    // form too.
    const std::string canonicalClosed = std::filesystem::canonical(closed).string();
    const struct {
        const char* name;
        std::string path;
        // When set, the write runs in a child process as the nobody user; this holds for the
        // read-only file and the closed folder.
        bool asNobody;
        int16_t code;
        std::string message;
    } cases[] = {
        {"another user's link", shared + "/link.pcb", false, FileError::ForeignLink,
         "The file \"" + shared +
             "/link.pcb\" is a link made by another user in a shared folder.  It was not followed, "
             "and nothing was written."},
        {"another user's file in a shared folder", shared + "/theirs.pcb", false, FileError::ForeignFile,
         "The file \"" + shared + "/theirs.pcb\" was made by another user in a shared folder.  It was not "
                                  "replaced."},
        {"a read-only file", shared + "/kept.pcb", true, FileError::ReadOnlyFile,
         "The file \"" + shared + "/kept.pcb\" is read-only.  It was not replaced."},
        {"a folder without write rights", closed + "/new.pcb", true, FileError::WriteFailed,
         "The file \"" + closed + "/new.pcb\" can not be written: no new file can be made in the folder \"" +
             canonicalClosed + "\": Permission denied."},
        {"a folder at the name", folder.File("folder"), false, FileError::CannotOpen,
         "The file \"" + folder.File("folder") + "\" can not be opened."},
        {"a missing folder", folder.File("missing/new.pcb"), false, FileError::CannotOpen,
         "The file \"" + folder.File("missing/new.pcb") + "\" can not be opened."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The code and its message are joined into one string, which is the only thing the child
        // process hands back.
        const auto write = [&] {
            const int16_t code = WriteTextFileSafely(c.path, "new");
            return std::to_string(code) + " " + GetFileErrorMessage(code, c.path);
        };
        const std::optional<std::string> outcome = c.asNobody ? child_process::AsNobody(write) : write();
        // An empty result means no child could run as another user.
        if (!outcome) GTEST_SKIP() << "no other user here";
        EXPECT_EQ(*outcome, std::to_string(c.code) + " " + c.message);
    }
    // After every case, the link's target was never made, both existing files keep their bytes,
    // and the closed folder stayed empty.
    EXPECT_FALSE(std::filesystem::exists(folder.File("board.pcb")));
    EXPECT_EQ(ReadText(shared + "/kept.pcb"), "kept");
    EXPECT_EQ(ReadText(shared + "/theirs.pcb"), "theirs");
    EXPECT_TRUE(std::filesystem::is_empty(closed));
    NoteWriteOutcome("", {});
}

TEST(FileErrorsTest, EachCodeHasItsText) {
    const std::string path = "/home/me/board.pcb";
    NoteWriteOutcome("", {});  // no write noted
    struct Case {
        int16_t code;
        std::string expected;
    };
    // Codes 101 to 114 each have a text, and 113's text ends in a space. Codes 107 to 109 give the
    // same texts as when their outcome was noted. Codes 0, 100, 112 and -1 fall to the undefined
    // text.
    const std::vector<Case> cases = {
        {101, "The file \"/home/me/board.pcb\" can not be opened."},
        {102, "The file \"/home/me/board.pcb\" is not a valid Tracemill file."},
        {103, "The file \"/home/me/board.pcb\" can not be found."},
        {104, "Can not write the file to disk.  The disk is full."},
        {105, "File failed to rename."},
        {106, "The file length of \"/home/me/board.pcb\" is not correct.  File may have been truncated."},
        {110,
         "The file \"/home/me/board.pcb\" was created with a newer version of Tracemill and can not be read "
         "by this "
         "program."},
        {111, "The schematic file \"/home/me/board.pcb\" is not a valid Tracemill file."},
        {113, "Could not save the expanded component file. "},
        {114, "The file \"/home/me/board.pcb\" is not a valid netlist file."},
        {107, "The file \"/home/me/board.pcb\" is read-only.  It was not replaced."},
        {108,
         "The file \"/home/me/board.pcb\" is a link made by another user in a shared folder.  It was not "
         "followed, "
         "and nothing was written."},
        {109, "The file \"/home/me/board.pcb\" was made by another user in a shared folder.  It was not replaced."},
        {0, "Undefined file error."},
        {100, "Undefined file error."},
        {112, "Undefined file error."},
        {-1, "Undefined file error."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(GetFileErrorMessage(c.code, path), c.expected);
    }
}

TEST(FileErrorsTest, ShowFileErrorMessageUsesAWarningBoxTitledWithTheProgram) {
    MessageBoxRecorder boxes;
    ShowFileErrorMessage(103, "/tmp/x.pcb");
    // Exactly one box: the text for code 103, the program name as title, a warning icon and an OK
    // button.
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "The file \"/tmp/x.pcb\" can not be found.");
    EXPECT_EQ(boxes.Calls()[0].title, "Tracemill");
    EXPECT_EQ(boxes.Calls()[0].icon, platform::Icon::Warning);
    EXPECT_EQ(boxes.Calls()[0].buttons, platform::Buttons::Ok);
}

TEST(PathHelpersTest, SplitAtTheLastSlashOrDot) {
    struct Case {
        std::string text;
        std::string noExtension, extension, directory, fileName;
        int16_t hasDirectory;
    };
    // The extension is split at the last dot anywhere, even inside a folder name, as "/x.y/board"
    // shows. The directory keeps its trailing slash. HasDirectoryInPath gives -1 when a slash is
    // present and 0 otherwise.
    const std::vector<Case> cases = {
        {"board", "board", "", "", "board", 0},
        {"a.b.pcb", "a.b", "pcb", "", "a.b.pcb", 0},
        {"/x.y/board.pcb", "/x.y/board", "pcb", "/x.y/", "board.pcb", -1},
        {"/x.y/board", "/x", "y/board", "/x.y/", "board", -1},
        {"/home/me/", "/home/me/", "", "/home/me/", "", -1},
        {"C:\\x\\b.pcb", "C:\\x\\b", "pcb", "", "C:\\x\\b.pcb", 0},  // only "/" separates
        {"", "", "", "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RemoveFileExtension(c.text), c.noExtension);
        EXPECT_EQ(GetFileExtension(c.text), c.extension);
        EXPECT_EQ(GetDirectoryOfPath(c.text), c.directory);
        EXPECT_EQ(GetFileNameOfPath(c.text), c.fileName);
        EXPECT_EQ(HasDirectoryInPath(c.text), c.hasDirectory);
    }
}

// Each test gets its own temporary folder through folder_.
class DiskHelpersTest : public ::testing::Test {
   protected:
    TempFolder folder_;
};

TEST_F(DiskHelpersTest, RenameRefusesAnExistingTargetAndLeavesBothFiles) {
    const std::string a = folder_.File("a.pcb"), b = folder_.File("b.pcb"), c = folder_.File("c.pcb");
    WriteText(a, "first");
    WriteText(b, "second");
    // 105 when the target already exists; both files keep their contents.
    EXPECT_EQ(RenameFileOnDisk(a, b), 105);
    EXPECT_EQ(ReadText(a), "first");
    EXPECT_EQ(ReadText(b), "second");

    // 0 on success, after which a is gone and c holds its bytes. A rename from the missing source
    // then gives 105 as well.
    EXPECT_EQ(RenameFileOnDisk(a, c), 0);
    EXPECT_EQ(DoesFileExist(a), 0);
    EXPECT_EQ(ReadText(c), "first");
    EXPECT_EQ(RenameFileOnDisk(a, folder_.File("d.pcb")), 105);  // source gone
}

TEST_F(DiskHelpersTest, CopyDeleteAndExistenceTests) {
    const std::string a = folder_.File("a.txt"), b = folder_.File("b.txt");
    WriteText(a, "new");
    WriteText(b, "old and longer");
    // The shorter source fully replaces the longer target with no old tail left. A missing source
    // or a missing target folder gives -1.
    EXPECT_EQ(CopyFileQuietly(a, b), 0);
    EXPECT_EQ(ReadText(b), "new");
    EXPECT_EQ(CopyFileQuietly(folder_.File("missing"), b), -1);
    EXPECT_EQ(CopyFileQuietly(a, folder_.File("no/such/folder.txt")), -1);

    // DoesFileExist gives -1 only for an ordinary file; a folder, a missing name and the empty
    // path give 0. DoesDirectoryExist gives -1 for a folder, with or without a trailing slash.
    EXPECT_EQ(DoesFileExist(a), -1);
    EXPECT_EQ(DoesFileExist(folder_.Path()), 0);
    EXPECT_EQ(DoesFileExist(folder_.File("missing")), 0);
    EXPECT_EQ(DoesFileExist(""), 0);
    EXPECT_EQ(DoesDirectoryExist(folder_.Path()), -1);
    EXPECT_EQ(DoesDirectoryExist(folder_.Path() + "/"), -1);
    EXPECT_EQ(DoesDirectoryExist(a), 0);
    EXPECT_EQ(DoesDirectoryExist(folder_.File("missing")), 0);

    DeleteFileQuietly(a);
    EXPECT_EQ(DoesFileExist(a), 0);
    DeleteFileQuietly(a);  // already gone: nothing happens
    // Deleting a folder this way leaves it standing, as the next check shows.
    DeleteFileQuietly(folder_.Path());
    EXPECT_EQ(DoesDirectoryExist(folder_.Path()), -1);
}

TEST_F(DiskHelpersTest, CopyAllFilesCopiesOrdinaryVisibleFilesOnly) {
    const std::string source = folder_.File("source") + "/", target = folder_.File("target") + "/";
    std::filesystem::create_directories(source + "sub");
    std::filesystem::create_directories(target);
    WriteText(source + "a.cfg", "a");
    WriteText(source + "b.p", "b");
    WriteText(source + ".hidden", "h");
    WriteText(target + "a.cfg", "stale");
    // Only ordinary files whose names do not begin with a dot are copied, over any file of the
    // same name, and the count of files copied is returned. Here that is 2, with .hidden and the
    // sub folder left behind.
    EXPECT_EQ(CopyAllFilesInDirectory(source, target), 2);
    EXPECT_EQ(ReadText(target + "a.cfg"), "a");
    EXPECT_EQ(ReadText(target + "b.p"), "b");
    EXPECT_EQ(DoesFileExist(target + ".hidden"), 0);
    EXPECT_EQ(DoesDirectoryExist(target + "sub"), 0);

    // When either folder is missing, nothing is copied and the count is 0.
    EXPECT_EQ(CopyAllFilesInDirectory(folder_.File("none") + "/", target), 0);
    EXPECT_EQ(CopyAllFilesInDirectory(source, folder_.File("none") + "/"), 0);
}

TEST_F(DiskHelpersTest, CreateDirectoryIfMissing) {
    const std::string existing = folder_.File("existing");
    std::filesystem::create_directory(existing);
    WriteText(existing + "/keep.txt", "k");
    // An existing folder gives 0 and keeps its contents.
    EXPECT_EQ(CreateDirectoryIfMissing(existing), 0);
    EXPECT_EQ(ReadText(existing + "/keep.txt"), "k");

    EXPECT_EQ(CreateDirectoryIfMissing(folder_.File("made")), 0);
    EXPECT_EQ(DoesDirectoryExist(folder_.File("made")), -1);
    // -1 when the parent folder is missing, since only the last folder of the path is made.
    EXPECT_EQ(CreateDirectoryIfMissing(folder_.File("no/parent")), -1);

    WriteText(folder_.File("plain"), "f");
    EXPECT_EQ(CreateDirectoryIfMissing(folder_.File("plain")), 0);  // a file of that name is found
}

}  // namespace
