/*
 * Holds gtest helpers that drive a print through the platform's file-dialog sink and a
 * MessageBoxRecorder, then check the question or warning shown, the file dialogs asked for and
 * what ended up on disk. The replace check runs the same print twice over an existing file,
 * answering No and then Yes. The refusal check builds a FIFO, a folder and a socket and chooses
 * each of them, plus /dev/null, as the PDF name. The unwritable check names a PDF inside a plain
 * file, so the system refuses it with ENOTDIR. Each caller passes a print function that answers
 * its own print dialog.
 */
#include "tests/support/pdf_replace_question.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/file_dialogs.h"
#include "platform/printers.h"
#include "tests/support/bounded_wait.h"
#include "tests/support/file_bytes.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/output_files.h"

void ExpectPdfReplacedOnlyAfterYes(const std::string& pdf, const std::string& programName,
                                   MessageBoxRecorder& boxes, const std::function<void()>& print) {
    // Bytes that no PDF starts with; finding them unchanged shows the No answer left the file
    // alone.
    const std::string someoneElses = "another document's PDF";
    for (const platform::Answer answer : {platform::Answer::No, platform::Answer::Yes}) {
        const bool replace = answer == platform::Answer::Yes;
        SCOPED_TRACE(replace ? "Yes" : "No");
        // Each answer starts from the same existing file, because the Yes pass overwrites it.
        WriteFileBytes(pdf, someoneElses);
        boxes.Clear();
        boxes.QueueAnswer(answer);
        std::vector<platform::FileDialogCall> dialogs;
        // The sink records every file dialog so that their count and the name each offered can be
        // checked.
        platform::SetFileDialogSink([&](const platform::FileDialogCall& call) {
            dialogs.push_back(call);
            return dialogs.size() == 1 ? pdf : "";  // the dialog that comes again is cancelled
        });
        print();
        // The sink captures this loop's locals by reference, so it is removed before they go out
        // of scope.
        platform::SetFileDialogSink({});
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, "The file \"" + pdf + "\" already exists.  Replace existing file?");
        EXPECT_EQ(boxes.Calls()[0].title, programName);
        EXPECT_EQ(boxes.Calls()[0].buttons, platform::Buttons::YesNo);
        // Yes prints after the first dialog; No brings the dialog back, which makes two, and the
        // last one must offer the chosen name.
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

namespace {

void MakeSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must hold the name and its terminating NUL, so the name must be strictly shorter
    // than the field.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // bind creates the socket's entry in the folder, which is what the print is then offered.
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);  // the name stays
}

}  // namespace

void ExpectNamesThatAreNotFilesRefused(const std::string& folder, const std::string& programName,
                                       MessageBoxRecorder& boxes, const std::function<void()>& print) {
    const std::string fifo = folder + "/fifo.pdf";
    const std::string subfolder = folder + "/folder.pdf";
    const std::string socket = folder + "/socket.pdf";
    // The folder must not already hold these names, or mkfifo and mkdir fail the assertions.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(subfolder.c_str(), 0700), 0);
    MakeSocket(socket);
    const struct {
        const char* kind;
        std::string path;
    } cases[] = {{"FIFO", fifo}, {"folder", subfolder}, {"socket", socket}, {"device", "/dev/null"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        boxes.Clear();
        NameOnce dialog(c.path);
        // Opening a FIFO for writing blocks until a reader appears, so a print that tried it would
        // never return.
        WithinBound("a print onto a name that is not a file", print);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, "The name \"" + c.path + "\" is not a file.  Choose another name.");
        EXPECT_EQ(boxes.Calls()[0].title, programName);
        EXPECT_EQ(boxes.Calls()[0].buttons, platform::Buttons::Ok);
        EXPECT_EQ(boxes.Calls()[0].icon, platform::Icon::Warning);
        // The second dialog call is the one that comes back after the refusal, and it must still
        // offer the refused name.
        ASSERT_EQ(dialog.calls.size(), 2u);
        EXPECT_EQ(dialog.calls[1].fileName, c.path);
    }
    // With no writer left the FIFO reads as ended at once: nothing was put into it.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    char byte = 0;
    // With O_NONBLOCK the open does not wait for a writer; a read of 0 is end of file, while a
    // writer still holding the FIFO open would give -1.
    EXPECT_EQ(::read(reader, &byte, 1), 0);
    ::close(reader);
    // The folder was offered as a PDF name, and nothing may have been created inside it.
    EXPECT_TRUE(std::filesystem::is_empty(subfolder));
}

void ExpectUnwritablePdfNamedWithTheReason(const std::string& folder, const std::string& programName,
                                           MessageBoxRecorder& boxes, const std::function<void()>& print) {
    // A regular file named "plain" means "plain/board.pdf" has no folder above it, so opening it
    // fails with ENOTDIR.
    WriteFileBytes(folder + "/plain", "a file, no folder");
    const std::string pdf = folder + "/plain/board.pdf";
    boxes.Clear();
    NameOnce dialog(pdf);
    print();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    // The expected text is the printer's failure line, a blank line, then the file line ending in
    // the system's wording for ENOTDIR.
    EXPECT_EQ(boxes.Calls()[0].text, std::string("Printing to \"") + platform::kPdfPrinterName +
                                         "\" failed.\n\n" + "The file \"" + pdf +
                                         "\" can not be written: " + std::strerror(ENOTDIR) + ".");
    EXPECT_EQ(boxes.Calls()[0].title, programName);
    EXPECT_EQ(boxes.Calls()[0].icon, platform::Icon::Warning);
    // A write failure does not bring the file dialog back, so it is asked for only once.
    EXPECT_EQ(dialog.calls.size(), 1u);
}
