// File error texts and their box, the path helpers and the disk helpers the file commands rely on.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "layout_document/disk_helpers.h"
#include "layout_document/file_errors.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_folder.h"

namespace {

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A failed write is told as a full disk only when it was one: the writer's note of another reason for
// the same file names the file and the reason.
TEST(FileErrorsTest, AFailedWriteIsToldWithTheReasonTheWriterNoted) {
    const std::string path = "/home/me/board.pcb";
    const std::string full = "Can not write the file to disk.  The disk is full.";
    const struct {
        const char* name;
        std::string notedPath;
        int error;
        std::string expected;
    } cases[] = {
        {"a size limit", path, EFBIG, "The file \"/home/me/board.pcb\" can not be written: File too large."},
        {"a device fault", path, EIO, "The file \"/home/me/board.pcb\" can not be written: Input/output error."},
        {"a full disk", path, ENOSPC, full},
        {"another file's failure", "/home/me/other.pcb", EFBIG, full},
        {"a write that went well", path, 0, full},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NoteWriteOutcome(c.notedPath, {platform::FileReplaceStep::Write, "", c.error, {}});
        EXPECT_EQ(GetFileErrorMessage(104, path), c.expected);
    }
    NoteWriteOutcome("", {});
}

TEST(FileErrorsTest, EachCodeHasItsText) {
    const std::string path = "/home/me/board.pcb";
    struct Case {
        int16_t code;
        std::string expected;
    };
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
        {0, "Undefined file error."},
        {100, "Undefined file error."},
        {107, "Undefined file error."},
        {108, "Undefined file error."},
        {109, "Undefined file error."},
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

class DiskHelpersTest : public ::testing::Test {
   protected:
    TempFolder folder_;
};

TEST_F(DiskHelpersTest, RenameRefusesAnExistingTargetAndLeavesBothFiles) {
    const std::string a = folder_.File("a.pcb"), b = folder_.File("b.pcb"), c = folder_.File("c.pcb");
    WriteText(a, "first");
    WriteText(b, "second");
    EXPECT_EQ(RenameFileOnDisk(a, b), 105);
    EXPECT_EQ(ReadText(a), "first");
    EXPECT_EQ(ReadText(b), "second");

    EXPECT_EQ(RenameFileOnDisk(a, c), 0);
    EXPECT_EQ(DoesFileExist(a), 0);
    EXPECT_EQ(ReadText(c), "first");
    EXPECT_EQ(RenameFileOnDisk(a, folder_.File("d.pcb")), 105);  // source gone
}

TEST_F(DiskHelpersTest, CopyDeleteAndExistenceTests) {
    const std::string a = folder_.File("a.txt"), b = folder_.File("b.txt");
    WriteText(a, "new");
    WriteText(b, "old and longer");
    EXPECT_EQ(CopyFileQuietly(a, b), 0);
    EXPECT_EQ(ReadText(b), "new");
    EXPECT_EQ(CopyFileQuietly(folder_.File("missing"), b), -1);
    EXPECT_EQ(CopyFileQuietly(a, folder_.File("no/such/folder.txt")), -1);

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
    EXPECT_EQ(CopyAllFilesInDirectory(source, target), 2);
    EXPECT_EQ(ReadText(target + "a.cfg"), "a");
    EXPECT_EQ(ReadText(target + "b.p"), "b");
    EXPECT_EQ(DoesFileExist(target + ".hidden"), 0);
    EXPECT_EQ(DoesDirectoryExist(target + "sub"), 0);

    EXPECT_EQ(CopyAllFilesInDirectory(folder_.File("none") + "/", target), 0);
    EXPECT_EQ(CopyAllFilesInDirectory(source, folder_.File("none") + "/"), 0);
}

TEST_F(DiskHelpersTest, CreateDirectoryIfMissing) {
    const std::string existing = folder_.File("existing");
    std::filesystem::create_directory(existing);
    WriteText(existing + "/keep.txt", "k");
    EXPECT_EQ(CreateDirectoryIfMissing(existing), 0);
    EXPECT_EQ(ReadText(existing + "/keep.txt"), "k");

    EXPECT_EQ(CreateDirectoryIfMissing(folder_.File("made")), 0);
    EXPECT_EQ(DoesDirectoryExist(folder_.File("made")), -1);
    EXPECT_EQ(CreateDirectoryIfMissing(folder_.File("no/parent")), -1);

    WriteText(folder_.File("plain"), "f");
    EXPECT_EQ(CreateDirectoryIfMissing(folder_.File("plain")), 0);  // a file of that name is found
}

}  // namespace
