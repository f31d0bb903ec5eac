// Replacing a file whole or not at all: the new content is written into a temporary file beside the
// target, flushed to disk and renamed over the target, so that the name holds at every moment either
// the old file or the new one. A failure (a full disk, a size limit, a body that gives up) leaves the
// old file byte for byte and no temporary file behind. Every save and every output file of the programs
// is written through it. No state.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

namespace platform {

// Where a replacement stopped.
enum class FileReplaceStep {
    Done,         // the name holds the new file
    Open,         // not a file at the name, a link that cannot be followed, or no temporary file made
    Body,         // the body gave up
    Write,        // flushing, syncing or closing the written file failed
    Replace,      // the rename over the target failed
    ForeignLink,  // a symbolic link on the way that the system would not follow for this process
    ReadOnly,     // the existing file may not be written by this process
    ForeignFile,  // the existing file is another user's in a shared folder, which the system keeps for them
};

struct FileReplaceResult {
    FileReplaceStep Step = FileReplaceStep::Done;
    // The system's reason when not done ("No space left on device", "File too large"...), or
    // kNotAFileReason for a folder, FIFO, device or socket at the name, kForeignLinkReason,
    // kForeignFileReason or kReadOnlyReason for the three refusals.
    std::string Reason;
    // The system's error number behind Reason, 0 without one; EISDIR with kNotAFileReason for a folder.
    int Error = 0;
    // The folder the replacement was to happen in, as the links on the way resolved it; given when no
    // temporary file could be made there (step Open with an error number).
    std::string Folder;
    bool Done() const { return Step == FileReplaceStep::Done; }
};

// Writes through body into a temporary file beside the file the path names and moves it over that file once
// body returned true and everything is on disk. A symbolic link at the path keeps pointing at the file it
// names, which is the one replaced (or made, for a dangling link). Symbolic links on the way are followed
// only where the system's protected-links rule would follow them for this process (a link in a sticky
// folder writable by others is followed when this process's user or the folder's owner owns it); another is
// refused (ForeignLink) before anything is made. An existing file in such a folder is replaced only when
// this process's user or the folder's owner owns it, as the system's protected-regular-files rule has it,
// root included: another user's is refused (ForeignFile) before anything is made. An existing file this
// process may not write is not replaced (ReadOnly). A folder, FIFO, device or socket at the name is refused
// without being opened. The new file keeps the old file's owner and group where this process may set them,
// its extended attributes (ACL entries too) and its permissions (set-ID bits only for the same owner), or
// takes `permissions` (such as 0600; never wider in between) when they are given, or those of a new file
// (0666 less the umask, or the folder's default ACL).
FileReplaceResult ReplaceFileSafely(const std::string& path, const std::function<bool(std::FILE*)>& body,
                                    int permissions = -1);
// The same for bytes held in memory, written as they are.
FileReplaceResult ReplaceFileWithBytes(const std::string& path, const void* data, size_t size);

}  // namespace platform
