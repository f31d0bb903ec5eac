#include "layout_document/file_errors.h"

#include <cerrno>
#include <cstring>

#include "layout_document/program_roles.h"
#include "platform/app_identity.h"
#include "platform/events.h"
#include "platform/message_box.h"

namespace {
// The messages name the layout program even when another program shows them.
const char kProgramInMessages[] = "Tracemill";
const char kQuote[] = "\"";

struct WriteOutcome {
    std::string path;
    platform::FileReplaceResult result;
};
WriteOutcome g_lastWrite;
}  // namespace

void NoteWriteOutcome(const std::string& path, const platform::FileReplaceResult& result) {
    g_lastWrite = {path, result};
}

std::string DescribeFileReplaceFailure(const std::string& path, const platform::FileReplaceResult& result) {
    (void)path;
    (void)result;
    return "";
}

std::string GetFileReplaceMessage(int16_t code, const std::string& path) {
    (void)code;
    return GetWriteFailedMessage(path);
}

std::string GetWriteFailedMessage(const std::string& path) {
    // "The disk is full" would be wrong for a write stopped by a size limit or a fault.
    const int error = g_lastWrite.result.Error;
    if (error != 0 && error != ENOSPC && g_lastWrite.path == path)
        return std::string("The file ") + kQuote + path + kQuote + " can not be written: " + std::strerror(error) + ".";
    return "Can not write the file to disk.  The disk is full.";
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
            return GetWriteFailedMessage(path);
        case FileError::RenameFailed:
            return "File failed to rename.";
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
