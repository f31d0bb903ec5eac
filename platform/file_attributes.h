// What a replaced file keeps of the file it replaces: its owner and group where this process may set
// them, its extended attributes (ACL entries among them) and its permissions, set-ID bits only where
// the owner stayed the same. No state; the process's umask is never touched.
#pragma once

#include <sys/stat.h>

namespace platform {

// Gives the new file (an open descriptor of it, made 0600, its bytes written: a later write would take
// a set-ID bit or a file capability off again) what the old file had, in this order:
// owner and group (root), or the group alone when it differs (a member may set it; a refusal is
// ignored); every extended attribute the new file may take, read from the old file's O_PATH
// descriptor; then the old mode, or `permissions` when given (not negative), less S_ISUID and S_ISGID
// unless the new file's owner is the old one's (S_ISGID also needs the same group).
void KeepFileAttributes(int newFile, int oldFile, const struct stat& old, int permissions);

}  // namespace platform
