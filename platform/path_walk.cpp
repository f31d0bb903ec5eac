#include "platform/path_walk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace platform {

namespace {

constexpr int kMostLinks = 40;         // as the system's own lookup allows
constexpr size_t kLongestLink = 4096;  // PATH_MAX: no link's text is longer

// The components of a path, without empty ones.
std::vector<std::string> ComponentsOf(const std::string& path) {
    std::vector<std::string> components;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) components.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

// Puts the components of a path in front of those still to walk. A "/" at the end leaves a "."
// behind, since the name is then a folder's.
void PutInFront(const std::string& path, std::deque<std::string>* rest) {
    std::vector<std::string> components = ComponentsOf(path);
    if (!path.empty() && path.back() == '/') components.emplace_back(".");
    rest->insert(rest->begin(), components.begin(), components.end());
}

// The folder the walk is in, for messages: the folders walked into, from "/" or from the start.
struct FolderText {
    bool absolute = false;
    std::vector<std::string> parts;

    void Enter(const std::string& name) {
        if (name != "..") {
            parts.push_back(name);
        } else if (!parts.empty() && parts.back() != "..") {
            parts.pop_back();
        } else if (!absolute) {
            parts.emplace_back("..");  // "/.." is "/"
        }
    }
    // A relative path's folders are told from the current folder, which a person can find; "." when
    // the system cannot say where that is.
    void StartAtCurrentFolder() {
        std::error_code error;
        const std::string current = std::filesystem::current_path(error).string();
        if (error || current.empty() || current.front() != '/') return;
        absolute = true;
        parts = ComponentsOf(current);
    }
    std::string Text() const {
        std::string text = absolute ? "/" : "";
        for (size_t i = 0; i < parts.size(); ++i) text += (i > 0 ? "/" : "") + parts[i];
        return text.empty() ? "." : text;
    }
};

// The text of the link held by an O_PATH descriptor; false with errno set.
bool ReadLink(int linkFd, std::string* text) {
    std::vector<char> buffer(kLongestLink);
    const ssize_t n = ::readlinkat(linkFd, "", buffer.data(), buffer.size());
    if (n < 0) return false;
    if (static_cast<size_t>(n) >= buffer.size()) {
        errno = ENAMETOOLONG;
        return false;
    }
    text->assign(buffer.data(), static_cast<size_t>(n));
    return true;
}

int OpenStart(bool absolute) {
    return ::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
}

PathWalk Ended(PathWalkEnd end, int error = 0) {
    PathWalk walk;
    walk.End = end;
    walk.Error = error;
    return walk;
}

}  // namespace

bool IsTrustedInFolder(const struct stat& folder, const struct stat& entry) {
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || entry.st_uid == ::geteuid() || entry.st_uid == folder.st_uid;
}

PathWalk WalkToFile(const std::string& path) {
    if (path.empty()) return Ended(PathWalkEnd::Failed, ENOENT);
    const bool absolute = path.front() == '/';
    FileDescriptor folder(OpenStart(absolute));
    if (!folder.Valid()) return Ended(PathWalkEnd::Failed, errno);
    FolderText text;
    text.absolute = absolute;
    if (!absolute) text.StartAtCurrentFolder();
    std::deque<std::string> rest;
    PutInFront(path, &rest);
    int links = 0;
    while (!rest.empty()) {
        const std::string name = std::move(rest.front());
        rest.pop_front();
        const bool last = rest.empty();
        if (name == "." || name == "..") {
            if (last) return Ended(PathWalkEnd::NotAFile, EISDIR);  // the name is a folder's
            if (name == ".") continue;
            FileDescriptor parent(::openat(folder.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (!parent.Valid()) return Ended(PathWalkEnd::Failed, errno);
            folder = std::move(parent);
            text.Enter(name);
            continue;
        }
        FileDescriptor entry(::openat(folder.Get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!entry.Valid()) {
            const int error = errno;
            if (error != ENOENT || !last) return Ended(PathWalkEnd::Failed, error);
            PathWalk walk = Ended(PathWalkEnd::NewFile);
            walk.Folder = std::move(folder);
            walk.Leaf = name;
            walk.FolderPath = text.Text();
            return walk;
        }
        struct stat info {};
        if (::fstat(entry.Get(), &info) != 0) return Ended(PathWalkEnd::Failed, errno);
        if (S_ISLNK(info.st_mode)) {
            struct stat folderInfo {};
            if (::fstat(folder.Get(), &folderInfo) != 0) return Ended(PathWalkEnd::Failed, errno);
            if (!IsTrustedInFolder(folderInfo, info)) return Ended(PathWalkEnd::ForeignLink);
            if (++links > kMostLinks) return Ended(PathWalkEnd::Failed, ELOOP);
            std::string target;
            if (!ReadLink(entry.Get(), &target)) return Ended(PathWalkEnd::Failed, errno);
            if (target.empty()) return Ended(PathWalkEnd::Failed, ENOENT);
            if (target.front() == '/') {
                folder.Reset(OpenStart(true));
                if (!folder.Valid()) return Ended(PathWalkEnd::Failed, errno);
                text = FolderText{true, {}};
            }
            PutInFront(target, &rest);
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            if (last) return Ended(PathWalkEnd::NotAFile, EISDIR);
            folder = std::move(entry);
            text.Enter(name);
            continue;
        }
        if (!last) return Ended(PathWalkEnd::Failed, ENOTDIR);
        if (!S_ISREG(info.st_mode)) return Ended(PathWalkEnd::NotAFile);
        PathWalk walk = Ended(PathWalkEnd::File);
        walk.Folder = std::move(folder);
        walk.Leaf = name;
        walk.LeafFile = std::move(entry);
        walk.FolderPath = text.Text();
        return walk;
    }
    return Ended(PathWalkEnd::NotAFile, EISDIR);  // nothing left to name a file: "/" alone
}

}  // namespace platform
