// Finding the folder a file is to be written in, one component of its path at a time, the way the
// system's own lookup goes but with its protected-links rule applied whatever the machine's setting:
// a symbolic link in a sticky folder that others may write is followed only when this process's user
// or the folder's owner owns it (the link another user left in /tmp is not followed). Every step is
// taken from an open descriptor of the folder before it, so no name changed meanwhile can send the
// walk elsewhere. No state.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/file_descriptor.h"

namespace platform {

// Where a walk ended.
enum class PathWalkEnd {
    File,         // an ordinary file has the name: Leaf names it in Folder, LeafFile holds it
    NewFile,      // nothing has the name (or a dangling link names it): a file to make as Leaf in Folder
    NotAFile,     // a folder (Error EISDIR), FIFO, device or socket has the name
    ForeignLink,  // a link on the way that the protected-links rule does not follow
    Failed,       // the system refused a step: Error (a missing or unreadable folder, a loop of links)
};

struct PathWalk {
    PathWalkEnd End = PathWalkEnd::Failed;
    int Error = 0;            // the errno of a failed walk
    FileDescriptor Folder;    // O_PATH descriptor of the folder the file is in (File and NewFile)
    std::string Leaf;         // the file's name in that folder
    FileDescriptor LeafFile;  // O_PATH descriptor of the existing file (File)
    std::string FolderPath;   // the folder as the walk resolved it, for messages
};

// The rule of the system's protected links and protected regular files: in a sticky folder that others
// may write, a link is followed, and an existing file written over, only when it belongs to this
// process's user or to the folder's owner, so that nobody can plant a link there to send another user's
// write elsewhere, nor a file to be handed what another user writes. Root is held to it as well. A folder
// that is not both sticky and writable by others trusts every entry.
bool IsTrustedInFolder(const struct stat& folder, const struct stat& entry);

// Walks the path from the current folder (or from "/") to the file it names, following the symbolic
// links the protected-links rule allows, at most 40 of them as the system allows (else ELOOP).
PathWalk WalkToFile(const std::string& path);

}  // namespace platform
