/*
 * Opens a path without blocking, accepts it only as a regular file within kLargestHelpFileBytes,
 * and reads it whole into the caller's string. The string is left empty on every refusal or
 * failure. HelpFileReadMessage turns the result into the sentence a window shows, and an OpenFile
 * holds the descriptor so that each early return closes it.
 */
#include "help_viewer/help_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Closes the descriptor on every way out.
struct OpenFile {
    // -1 when open failed, so the destructor then closes nothing.
    int fd = -1;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

HelpFileRead ReadHelpFile(const std::string& path, std::string* bytes) {
    bytes->clear();
    // Without blocking: opening a FIFO for reading would otherwise wait for a writer.
    OpenFile file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    // Only EISDIR gives NotAFile here; any other open failure, such as a missing file or no
    // permission, reports Missing.
    if (file.fd < 0) return errno == EISDIR ? HelpFileRead::NotAFile : HelpFileRead::Missing;
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) return HelpFileRead::Missing;
    if (!S_ISREG(info.st_mode)) return HelpFileRead::NotAFile;
    if (info.st_size > kLargestHelpFileBytes) return HelpFileRead::TooLarge;
    // The file may grow while it is read: never past the bound.
    bytes->resize(static_cast<size_t>(info.st_size));
    size_t have = 0;
    while (true) {
        // The buffer grows by 4096 once full, so end of file is met by a read past the stat size:
        // a 1000-byte file reads 1000, grows to 5096, reads 0 and is trimmed to 1000. An empty
        // file goes the same way and is Read with no bytes.
        if (have == bytes->size()) {
            if (bytes->size() > static_cast<size_t>(kLargestHelpFileBytes)) {
                bytes->clear();
                return HelpFileRead::TooLarge;
            }
            bytes->resize(bytes->size() + 4096);
        }
        const ssize_t n = ::read(file.fd, bytes->data() + have, bytes->size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            bytes->clear();
            return HelpFileRead::Missing;
        }
        if (n == 0) break;
        have += static_cast<size_t>(n);
    }
    bytes->resize(have);
    return HelpFileRead::Read;
}

std::string HelpFileReadMessage(HelpFileRead result, const std::string& path) {
    switch (result) {
        case HelpFileRead::Read:
            return "";
        case HelpFileRead::Missing:
            return "The file \"" + path + "\" could not be opened.";
        case HelpFileRead::NotAFile:
            return "\"" + path + "\" is not a help file: it is a folder, a device or a pipe.";
        case HelpFileRead::TooLarge:
            // With the bound at 8 << 20 bytes the shift by 20 names 8 MB.
            return "The file \"" + path + "\" is too large to be a help file (over " +
                   std::to_string(kLargestHelpFileBytes >> 20) + " MB).";
    }
    return "";
}
