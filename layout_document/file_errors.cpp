/*
 * Turns the file routines' error codes, and the outcome a writer noted for its last write, into
 * message text, and shows that text in warning boxes. Each writer records the path and
 * FileReplaceResult of its last write into a single shared note; DescribeNotedWriteFailureAs
 * describes that note only when its path matches. GetFileErrorMessage sends the write and replace
 * codes through GetFileReplaceMessage, which prefers the noted outcome and falls back to the
 * code's fixed text. ForgetWriteOutcome clears the note after it has been told.
 */
#include "layout_document/file_errors.h"

#include <cerrno>
#include <cstring>

#include "layout_document/program_roles.h"
#include "platform/app_identity.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/message_box.h"

namespace {
// The messages name the layout program even when another program shows them.
const char kProgramInMessages[] = "Tracemill";
const char kQuote[] = "\"";
const char kDiskFull[] = "Can not write the file to disk.  The disk is full.";
const char kRenameFailed[] = "File failed to rename.";

struct WriteOutcome {
    std::string path;
    platform::FileReplaceResult result;
};
// The single note for every writer: each NoteWriteOutcome overwrites it, so only the most recent
// write can be described.
WriteOutcome g_lastWrite;
}  // namespace

void NoteWriteOutcome(const std::string& path, const platform::FileReplaceResult& result) {
    g_lastWrite = {path, result};
}

void ForgetWriteOutcome() {
    g_lastWrite = {};
}

void NoteWriteFailure(const std::string& path, int error) {
    // Error 0 leaves the reason empty; DescribeFileReplaceFailure then finds neither a reason nor
    // an error and falls back to the full-disk text.
    NoteWriteOutcome(path, {platform::FileReplaceStep::Write, error != 0 ? std::strerror(error) : "", error, {}});
}

std::string DescribeFileReplaceFailure(const std::string& path, const platform::FileReplaceResult& result) {
    using platform::FileReplaceStep;
    const std::string file = std::string("The file ") + kQuote + path + kQuote;
    // The steps handled here need no system reason, so they return before the error number is
    // looked at.
    switch (result.Step) {
        case FileReplaceStep::Done:
            return "";
        case FileReplaceStep::ForeignLink:
            return file +
                   " is a link made by another user in a shared folder.  It was not followed, and nothing "
                   "was written.";
        case FileReplaceStep::ReadOnly:
            return file + " is read-only.  It was not replaced.";
        case FileReplaceStep::ForeignFile:
            return file + " was made by another user in a shared folder.  It was not replaced.";
        default:
            break;
    }
    // A full disk is reported the same way at any remaining step (open, write or replace), ahead
    // of the step-specific wording.
    if (result.Error == ENOSPC) return std::string(kDiskFull) + "  File: " + kQuote + path + kQuote;
    // A noted reason wins; the system's text for the error number fills in only when no reason was
    // given and the number is not 0.
    std::string reason =
        result.Reason.empty() && result.Error != 0 ? std::string(std::strerror(result.Error)) : result.Reason;
    // Something other than a file at the name is refused unopened: a folder is told in the system's words.
    if (reason == platform::kNotAFileReason && result.Error == EISDIR) reason = std::strerror(EISDIR);
    if (reason.empty()) return kDiskFull;  // a body that gave up without a reason, as ever
    // A failed final rename: for example, a reason of "Permission denied" gives the rename text,
    // then the quoted file and "can not be replaced: Permission denied.".
    if (result.Step == FileReplaceStep::Replace)
        return std::string(kRenameFailed) + "  " + file + " can not be replaced: " + reason + ".";
    // An open that failed inside a known folder names that folder, since no new file could be made
    // there.
    if (result.Step == FileReplaceStep::Open && !result.Folder.empty())
        return file + " can not be written: no new file can be made in the folder " + kQuote + result.Folder +
               kQuote + ": " + reason + ".";
    return file + " can not be written: " + reason + ".";
}

std::string DescribeNotedWriteFailure(const std::string& path) {
    return DescribeNotedWriteFailureAs(path, path);
}

std::string DescribeNotedWriteFailureAs(const std::string& path, const std::string& shownAs) {
    // Any other path, including after ForgetWriteOutcome, gives "", so callers fall back to their
    // own text.
    return g_lastWrite.path == path ? DescribeFileReplaceFailure(shownAs, g_lastWrite.result) : "";
}

std::string GetFileReplaceMessage(int16_t code, const std::string& path) {
    // A noted failure for this path wins over the code. For example, code 104 with a noted ENOSPC
    // gives the full-disk text followed by the file's name, not the bare full-disk text.
    if (std::string noted = DescribeNotedWriteFailure(path); !noted.empty()) return noted;
    switch (code) {
        case FileError::WriteFailed:
            return kDiskFull;
        case FileError::RenameFailed:
            return kRenameFailed;
        case FileError::ReadOnlyFile:
            // These three build a result with error 0 and the platform's reason, so their wording
            // matches a noted outcome of the same step.
            return DescribeFileReplaceFailure(
                path, {platform::FileReplaceStep::ReadOnly, platform::kReadOnlyReason, 0, {}});
        case FileError::ForeignLink:
            return DescribeFileReplaceFailure(
                path, {platform::FileReplaceStep::ForeignLink, platform::kForeignLinkReason, 0, {}});
        case FileError::ForeignFile:
            return DescribeFileReplaceFailure(
                path, {platform::FileReplaceStep::ForeignFile, platform::kForeignFileReason, 0, {}});
        default:
            return "";
    }
}

std::string GetFileErrorMessage(int16_t code, const std::string& path) {
    const std::string quoted = kQuote + path + kQuote;
    switch (code) {
        case FileError::CannotOpen:
            return "The file " + quoted + " can not be opened.";
        case FileError::NotValid:
            return "The file " + quoted + " is not a valid " + kProgramInMessages + " file.";
        case FileError::NotFound:
            return "The file " + quoted + " can not be found.";
        case FileError::WriteFailed:
        case FileError::RenameFailed:
        case FileError::ReadOnlyFile:
        case FileError::ForeignLink:
        case FileError::ForeignFile:
            // The write and replace codes share one path with the other program's messages.
            return GetFileReplaceMessage(code, path);
        case FileError::WrongLength:
            return "The file length of " + quoted + " is not correct.  File may have been truncated.";
        case FileError::NewerVersion:
            return "The file " + quoted + " was created with a newer version of " + kProgramInMessages +
                   " and can not be read by this program.";
        case FileError::SchematicNotValid:
            return "The schematic file " + quoted + " is not a valid " + kProgramInMessages + " file.";
        case FileError::ExpandedNotSaved:
            return "Could not save the expanded component file. ";
        case FileError::NetlistNotValid:
            return "The file " + quoted + " is not a valid netlist file.";
        default:
            return "Undefined file error.";
    }
}

void ShowFileErrorMessage(int16_t code, const std::string& path) {
    platform::MessageBox(CallGetFileErrorMessage(code, path), platform::ProgramName(), platform::Buttons::Ok,
                         platform::Icon::Warning);
    // Pending events run once the box is closed.
    platform::DoEvents();
}

std::string GetGroupsUndoneMessage(const std::string& path) {
    return std::string("Some groups in the file ") + kQuote + path + kQuote +
           " were damaged and have been undone.  Their items are kept, no longer grouped.";
}

void ShowGroupsUndoneNote(const std::string& path) {
    platform::MessageBox(GetGroupsUndoneMessage(path), platform::ProgramName(), platform::Buttons::Ok,
                         platform::Icon::Warning);
    platform::DoEvents();
}
