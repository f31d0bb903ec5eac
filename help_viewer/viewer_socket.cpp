/*
 * Gives the viewers' socket a path only inside a runtime folder that the effective user owns with
 * mode exactly 0700. It also checks through SO_PEERCRED that a connected peer runs as that same
 * user.
 */
#include "help_viewer/viewer_socket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QStandardPaths>
#include <QString>

std::string GlossViewerSocketName() {
    const std::string folder =
        QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).toStdString();
    if (folder.empty()) return "";
    struct stat info {};
    // lstat does not follow a link, so a symbolic link standing in for the folder fails the
    // directory test.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
        (info.st_mode & 07777) != 0700)
        return "";
    return folder + "/glossreader-viewers";
}

bool PeerIsOwnUser(long long socketDescriptor) {
    if (socketDescriptor < 0) return false;
    struct ucred peer {};
    socklen_t size = sizeof peer;
    if (::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
        size != sizeof peer)
        return false;
    return peer.uid == ::geteuid();
}
