#include "platform/file_attributes.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace platform {

namespace {

constexpr char kAccessAcl[] = "system.posix_acl_access";

void KeepOwnerAndGroup(int newFile, const struct stat& old) {
    if (::geteuid() == 0) {
        (void)::fchown(newFile, old.st_uid, old.st_gid);
        return;
    }
    struct stat now {};
    if (::fstat(newFile, &now) == 0 && now.st_gid != old.st_gid)
        (void)::fchown(newFile, static_cast<uid_t>(-1), old.st_gid);
}

// A list or value of extended attributes, read until the buffer is large enough for it (another
// process may change it between the size asked and the read). False when there is none to be had.
template <typename Read>
bool ReadGrowing(const Read& read, std::vector<char>* bytes) {
    for (int tries = 0; tries < 4; ++tries) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0) return false;
        bytes->resize(static_cast<size_t>(size));
        const ssize_t got = read(bytes->data(), bytes->size());
        if (got >= 0) {
            bytes->resize(static_cast<size_t>(got));
            return true;
        }
        if (errno != ERANGE) return false;
    }
    return false;
}

// The old file's extended attributes are read through its descriptor's name in /proc, since an
// O_PATH descriptor cannot be read from itself; one the new file may not take is left out.
void KeepExtendedAttributes(int newFile, int oldFile) {
    const std::string oldName = "/proc/self/fd/" + std::to_string(oldFile);
    std::vector<char> names;
    if (!ReadGrowing([&](char* buffer, size_t size) { return ::listxattr(oldName.c_str(), buffer, size); },
                     &names))
        return;
    bool hadAcl = false;
    std::vector<char> value;
    for (size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
        const char* name = names.data() + at;
        if (std::strcmp(name, kAccessAcl) == 0) hadAcl = true;
        if (!ReadGrowing(
                [&](char* buffer, size_t size) { return ::getxattr(oldName.c_str(), name, buffer, size); },
                &value))
            continue;
        (void)::fsetxattr(newFile, name, value.data(), value.size(), 0);
    }
    // The folder's default ACL gave the new file entries that the old file did not have.
    if (!hadAcl) (void)::fremovexattr(newFile, kAccessAcl);
}

void KeepMode(int newFile, const struct stat& old, int permissions) {
    mode_t mode = (permissions >= 0 ? static_cast<mode_t>(permissions) : old.st_mode) & 07777;
    struct stat now {};
    if (::fstat(newFile, &now) != 0 || now.st_uid != old.st_uid)
        mode &= ~(S_ISUID | S_ISGID);
    else if (now.st_gid != old.st_gid)
        mode &= ~S_ISGID;
    (void)::fchmod(newFile, mode);
}

}  // namespace

void KeepFileAttributes(int newFile, int oldFile, const struct stat& old, int permissions) {
    KeepOwnerAndGroup(newFile, old);
    KeepExtendedAttributes(newFile, oldFile);
    KeepMode(newFile, old, permissions);
}

}  // namespace platform
