// The codes every file routine of the program returns (0 on success), their message texts and the
// warning box that shows them. Codes of other subsystems have their own ranges and no text here.
#pragma once

#include <cstdint>
#include <string>

#include "platform/safe_file_write.h"

namespace FileError {
constexpr int16_t Ok = 0;
constexpr int16_t EndOfData = 100;  // the data ended inside a field
constexpr int16_t CannotOpen = 101;
constexpr int16_t NotValid = 102;
constexpr int16_t NotFound = 103;
constexpr int16_t WriteFailed = 104;
constexpr int16_t RenameFailed = 105;
constexpr int16_t WrongLength = 106;
constexpr int16_t ReadOnlyFile = 107;  // an existing file this process may not write was kept
constexpr int16_t ForeignLink = 108;   // a link made by another user in a shared folder was not followed
constexpr int16_t ForeignFile = 109;   // another user's file in a shared folder was kept
constexpr int16_t NewerVersion = 110;
constexpr int16_t SchematicNotValid = 111;
constexpr int16_t ExpandedNotSaved = 113;
constexpr int16_t NetlistNotValid = 114;
}  // namespace FileError

// The message of a code; the path goes between the double quotes of the texts that name a file. A
// failed write or replacement (codes 104, 105, 107, 108, 109) is told with the file's name and the
// system's reason, when the writer noted them for that path (DescribeFileReplaceFailure).
std::string GetFileErrorMessage(int16_t code, const std::string& path);
// The text of a failed replacement of the file the person named by path: the refused link, another
// user's file in a shared folder, the read-only file, the full disk, the folder that refuses a new file
// or the rename that failed, each with the system's reason. "" for a replacement that was done.
std::string DescribeFileReplaceFailure(const std::string& path, const platform::FileReplaceResult& result);
// The text of code 104, 105, 107, 108 or 109 for that path, which both programs' messages use: the noted
// outcome's description when the writer noted a failure for that path, the code's own text otherwise.
std::string GetFileReplaceMessage(int16_t code, const std::string& path);
// The writer's note of its last write: the path it was given and the outcome (Done after a write that
// went well). Every writer of the programs' files notes into this one note.
void NoteWriteOutcome(const std::string& path, const platform::FileReplaceResult& result);
// The description of the noted failure when the last write noted was into path and failed, else "".
std::string DescribeNotedWriteFailure(const std::string& path);
// The same, naming shownAs: the file that a temporary one written at path was to become, which is the
// one the person knows.
std::string DescribeNotedWriteFailureAs(const std::string& path, const std::string& shownAs);
// Forgets the noted outcome, so that no later message tells a failure that was already told.
void ForgetWriteOutcome();
// The note of a write into the file itself (not through the writer) that failed with the system's
// error number.
void NoteWriteFailure(const std::string& path, int error);
// Shows the running program's message (the GetFileErrorMessage role) in a warning box titled with the program name, then lets pending events run.
void ShowFileErrorMessage(int16_t code, const std::string& path);

// The note after a file opened with its damaged groups undone (a reader's mending of group links):
// its text, and a warning box titled with the program name showing it, then pending events run.
std::string GetGroupsUndoneMessage(const std::string& path);
void ShowGroupsUndoneNote(const std::string& path);
