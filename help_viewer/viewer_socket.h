// Where the viewers' process listens, and who may talk to it. The socket lives only in the user's own
// runtime folder (owned by the user, mode 0700), never in a folder other users share; and both ends
// of a connection check that the other is a process of the same user.
#pragma once

#include <string>

// The socket's path in the user's runtime folder, or "" when the user has no such folder: then every
// viewer shows its own window.
std::string GlossViewerSocketName();

// Whether the process at the other end of the connected local socket runs as this process's user.
bool PeerIsOwnUser(long long socketDescriptor);
