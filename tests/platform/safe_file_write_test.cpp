// The one writer of saves and output files: a file is replaced whole or not at all. A size limit, a full
// disk (a small tmpfs of the test's own) or a body that gives up keeps the old file byte for byte, leaves
// the folder as it was and a link at the name a link; the reason is the system's. Only an ordinary file
// is ever replaced, and a name that is not one never holds the writer up; another user's link or file in
// a shared folder is left alone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "platform/files.h"
#include "platform/safe_file_write.h"
#include "tests/platform/child_process.h"
#include "tests/support/bounded_wait.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder.h"

namespace {

enum class Failure { None, SizeLimit, SizeLimitUncheckedWrites, FullDisk, BodyGivesUp };
enum class Name { OldFile, LinkToOldFile, NoFile };

constexpr char kOldBytes[] = "the old file's bytes\n";
constexpr rlim_t kSizeLimit = 4096;
constexpr size_t kLargeBytes = size_t{256} << 10;  // past the size limit and the small disk alike
constexpr char kSmallDiskSize[] = "size=64k";

// A small tmpfs over the folder, in a mount namespace of the calling process's own.
bool MountSmallDisk(const std::string& folder) {
    return child_process::EnterOwnMountNamespace() &&
           ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, kSmallDiskSize) == 0;
}

// Runs `compare` in a child process that sees a small disk at the folder; its text, or none when no
// such disk can be made on this machine.
std::optional<std::string> OnSmallDisk(const std::string& folder, const std::function<std::string()>& compare) {
    return child_process::RunInChild([&] { return MountSmallDisk(folder); }, compare);
}

// Sets the name up in the folder, replaces the file there as the failure asks, and says every way the
// outcome differs from the right one; "" when it is right. Plain C++ alone: it also runs in a child.
std::string ReplaceAndCompare(const std::string& folder, Failure failure, Name name) {
    const std::string target = folder + "/board.out";
    std::string path = target;
    if (name != Name::NoFile) WriteFileBytes(target, kOldBytes);
    if (name == Name::LinkToOldFile) {
        path = folder + "/link.out";
        if (::symlink("board.out", path.c_str()) != 0) return "no link made\n";
    }
    const std::string before = FolderListing(folder);
    const bool large = failure != Failure::None && failure != Failure::BodyGivesUp;
    std::string content = large ? std::string(kLargeBytes, '\0') : std::string("the new file\n");
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>('a' + i % 26);

    platform::FileReplaceResult result;
    std::string reason;
    switch (failure) {
        case Failure::None:
        case Failure::FullDisk:
            result = platform::ReplaceFileWithBytes(path, content.data(), content.size());
            reason = failure == Failure::FullDisk ? std::strerror(ENOSPC) : "";
            break;
        case Failure::SizeLimit: {
            const FileSizeLimit limit(kSizeLimit, FileSizeLimit::Signal::IgnoredHere);
            result = platform::ReplaceFileWithBytes(path, content.data(), content.size());
            reason = std::strerror(EFBIG);
            break;
        }
        case Failure::SizeLimitUncheckedWrites: {
            // A body that never looks at what its writes return still has its file refused.
            const FileSizeLimit limit(kSizeLimit, FileSizeLimit::Signal::IgnoredHere);
            result = platform::ReplaceFileSafely(path, [&](std::FILE* stream) {
                for (size_t at = 0; at < content.size(); at += 1000)
                    std::fwrite(content.data() + at, 1, std::min<size_t>(1000, content.size() - at), stream);
                return true;
            });
            reason = std::strerror(EFBIG);
            break;
        }
        case Failure::BodyGivesUp:
            result = platform::ReplaceFileSafely(path, [&](std::FILE* stream) {
                std::fwrite(content.data(), 1, content.size(), stream);
                return false;
            });
            break;
    }

    std::string problems;
    const auto differ = [&](const char* what, const std::string& actual, const std::string& expected) {
        if (actual != expected) problems += std::string(what) + ": \"" + actual + "\", not \"" + expected + "\"\n";
    };
    differ("replaced", result.Done() ? "yes" : "no", failure == Failure::None ? "yes" : "no");
    differ("reason", result.Reason, reason);
    if (failure == Failure::None) {
        differ("folder", FolderListing(folder), name == Name::NoFile ? "board.out\n" : before);
        differ("file", ReadFileBytes(target), content);
    } else {
        differ("folder", FolderListing(folder), before);
        if (name != Name::NoFile) differ("old file", ReadFileBytes(target), kOldBytes);
    }
    return problems;
}

TEST(SafeFileWrite, AFileIsReplacedWholeOrKeptByteForByte) {
    const struct {
        const char* name;
        Failure failure;
    } failures[] = {
        {"written whole", Failure::None},
        {"size limit", Failure::SizeLimit},
        {"size limit, writes unchecked by the body", Failure::SizeLimitUncheckedWrites},
        {"full disk", Failure::FullDisk},
        {"body gives up", Failure::BodyGivesUp},
    };
    const struct {
        const char* name;
        Name kind;
    } names[] = {{"old file", Name::OldFile}, {"link to the old file", Name::LinkToOldFile}, {"no file", Name::NoFile}};
    TempFolder folder;
    int row = 0;
    int smallDisksMade = 0;
    for (const auto& f : failures) {
        for (const auto& n : names) {
            SCOPED_TRACE(std::string(f.name) + ", " + n.name);
            const std::string rowFolder = folder.File(std::to_string(++row));
            ASSERT_TRUE(std::filesystem::create_directory(rowFolder));
            if (f.failure != Failure::FullDisk) {
                EXPECT_EQ(ReplaceAndCompare(rowFolder, f.failure, n.kind), "");
                continue;
            }
            std::optional<std::string> problems;
            WithinBound("a replacement on a small disk", [&] {
                problems = OnSmallDisk(rowFolder, [&] { return ReplaceAndCompare(rowFolder, f.failure, n.kind); });
            });
            if (!problems) continue;
            ++smallDisksMade;
            EXPECT_EQ(*problems, "");
            EXPECT_EQ(FolderListing(rowFolder), "") << "the small disk showed outside its namespace";
        }
    }
    if (smallDisksMade == 0) GTEST_SKIP() << "no mount namespace here: the full-disk rows were not run";
}

// Only an ordinary file is replaced, or made (through a dangling link, its target). A folder, a FIFO or
// a device is refused as not a file without waiting, a name under a plain file with the system's
// reason; the look before an output tells the same kinds apart.
TEST(SafeFileWrite, OnlyAnOrdinaryFileIsReplaced) {
    TempFolder folder;
    const std::string fifo = folder.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(folder.File("folder").c_str(), 0700), 0);
    WriteFileBytes(folder.File("old"), "someone's bytes");
    ASSERT_EQ(::symlink(folder.File("target").c_str(), folder.File("link").c_str()), 0);
    const struct {
        const char* name;
        std::string path;
        std::string reason;   // "" when replaced
        std::string written;  // the file the bytes land in
    } cases[] = {
        {"an existing file", folder.File("old"), "", folder.File("old")},
        {"a new file", folder.File("new"), "", folder.File("new")},
        {"a dangling link", folder.File("link"), "", folder.File("target")},
        {"a folder", folder.File("folder"), platform::kNotAFileReason, ""},
        {"a FIFO", fifo, platform::kNotAFileReason, ""},
        {"a device", "/dev/null", platform::kNotAFileReason, ""},
        {"under a plain file", folder.File("old/inner"), std::strerror(ENOTDIR), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::IsNameOfNonFile(c.path), c.reason == platform::kNotAFileReason);
        platform::FileReplaceResult result;
        WithinBound("replacing an output file", [&] { result = platform::ReplaceFileWithBytes(c.path, "pdf", 3); });
        EXPECT_EQ(result.Reason, c.reason);
        EXPECT_EQ(result.Done(), c.reason.empty());
        if (c.reason.empty()) {
            EXPECT_EQ(ReadFileBytes(c.written), "pdf");
        }
    }
    EXPECT_TRUE(std::filesystem::is_symlink(folder.File("link")));
    EXPECT_EQ(FolderListing(folder.File("folder")), "");
    EXPECT_EQ(FolderListing(folder.Path()),
              "fifo\nfolder\nlink -> " + folder.File("target") + "\nnew\nold\ntarget\n");
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    char byte = 0;
    EXPECT_EQ(::read(reader, &byte, 1), 0);  // nothing was put into the FIFO
    ::close(reader);
}

// A name that becomes a FIFO while it is replaced (another program swapping it) never holds the writer
// up: the name is never opened, and every replacement ends, done or refused, without a temporary file
// left behind.
TEST(SafeFileWrite, ANameThatTurnsIntoAFifoNeverHoldsTheWriterUp) {
    TempFolder folder;
    const std::string name = folder.File("out.pdf");
    WriteFileBytes(name, "");
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        const std::string fifo = folder.File("fifo");
        const std::string file = folder.File("file");
        while (!stop) {
            ::mkfifo(fifo.c_str(), 0600);
            ::rename(fifo.c_str(), name.c_str());
            WriteFileBytes(file, "");
            ::rename(file.c_str(), name.c_str());
        }
    });
    int replaced = 0;
    int refused = 0;
    WithinBound("replacing a name that changes hands", [&] {
        for (int i = 0; i < 2000; ++i) {
            const platform::FileReplaceResult result = platform::ReplaceFileWithBytes(name, "pdf", 3);
            if (result.Done()) {
                ++replaced;
            } else {
                ++refused;
                EXPECT_EQ(result.Reason, platform::kNotAFileReason);
            }
        }
    });
    stop = true;
    swapper.join();
    EXPECT_GT(replaced, 0);
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    RecordProperty("replacements_refused_for_a_fifo", refused);
}

// How a replacement ended, as one line: "done", or the step with its reason (and the folder that
// refused a new file).
std::string Outcome(const platform::FileReplaceResult& result) {
    using platform::FileReplaceStep;
    if (result.Done()) return "done";
    const char* step = "";
    switch (result.Step) {
        case FileReplaceStep::Done:
            break;
        case FileReplaceStep::Open:
            step = "Open";
            break;
        case FileReplaceStep::Body:
            step = "Body";
            break;
        case FileReplaceStep::Write:
            step = "Write";
            break;
        case FileReplaceStep::Replace:
            step = "Replace";
            break;
        case FileReplaceStep::ForeignLink:
            step = "ForeignLink";
            break;
        case FileReplaceStep::ReadOnly:
            step = "ReadOnly";
            break;
        case FileReplaceStep::ForeignFile:
            step = "ForeignFile";
            break;
    }
    return std::string(step) + ": " + result.Reason + (result.Folder.empty() ? "" : " in " + result.Folder);
}

bool MakeLink(const std::string& target, const std::string& link, uid_t owner) {
    return ::symlink(target.c_str(), link.c_str()) == 0 &&
           ::fchownat(AT_FDCWD, link.c_str(), owner, static_cast<gid_t>(-1), AT_SYMLINK_NOFOLLOW) == 0;
}

struct stat StatOf(const std::string& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info;
}

// An extended attribute's bytes, or none when the file has none of that name.
std::optional<std::string> Attribute(const std::string& path, const char* name) {
    char buffer[256];
    const ssize_t n = ::getxattr(path.c_str(), name, buffer, sizeof buffer);
    if (n < 0) return std::nullopt;
    return std::string(buffer, static_cast<size_t>(n));
}

// A POSIX ACL as the system keeps it in an extended attribute: version 2, then tag, permissions and id
// of each entry, little-endian, in the order of their tags.
struct AclEntry {
    uint16_t tag;  // 0x01 owner, 0x02 a user, 0x04 group, 0x08 a group, 0x10 mask, 0x20 others
    uint16_t permissions;
    uint32_t id;
};
std::string AclBytes(std::initializer_list<AclEntry> entries) {
    std::string bytes;
    const auto put = [&](uint32_t value, int width) {
        for (int i = 0; i < width; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    put(2, 4);
    for (const AclEntry& e : entries) {
        put(e.tag, 2);
        put(e.permissions, 2);
        put(e.id, 4);
    }
    return bytes;
}
constexpr uint32_t kNoId = 0xffffffff;

// The umask as the system reports it, read without setting it.
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    return 022;
}

// A row's folders: "<row>/real", plain, and "<row>/shared" of that owner and mode. False when the
// folder cannot be given to that owner (only root may).
bool MakeRowFolders(const std::string& row, uid_t sharedOwner, mode_t sharedMode) {
    const std::string shared = row + "/shared";
    return ::mkdir(row.c_str(), 0755) == 0 && ::mkdir((row + "/real").c_str(), 0755) == 0 &&
           ::mkdir(shared.c_str(), 0755) == 0 && ::chown(shared.c_str(), sharedOwner, static_cast<gid_t>(-1)) == 0 &&
           ::chmod(shared.c_str(), sharedMode) == 0;
}

enum class LinkShape {
    ToFile,           // shared/link -> real/file, written as shared/link
    Dangling,         // shared/link -> real/new, written as shared/link
    FolderOnTheWay,   // shared/link -> real, written as shared/link/file
    FurtherDownChain  // shared/first (this user's) -> shared/link -> real/file, written as shared/first
};

// A symbolic link is followed only where the system's protected-links rule would follow it for this
// process, whatever the machine's setting: another user's link in a sticky folder that others may write
// is refused before anything is made, at the name, on the way or further down a chain. The same link is
// followed where the folder is not shared so, or where the folder's owner made it; this user's own links
// work as ever and stay links.
TEST(SafeFileWrite, LinksAreFollowedOnlyWhereTheSystemWouldFollowThem) {
    const uid_t me = ::geteuid();
    const uid_t other = child_process::kNobody;
    const struct {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        LinkShape shape;
        bool followed;
    } cases[] = {
        {"another user's link in a shared folder", 01777, me, other, LinkShape::ToFile, false},
        {"another user's dangling link", 01777, me, other, LinkShape::Dangling, false},
        {"another user's link to a folder on the way", 01777, me, other, LinkShape::FolderOnTheWay, false},
        {"another user's link further down a chain", 01777, me, other, LinkShape::FurtherDownChain, false},
        {"the same link in a folder that is not sticky", 0777, me, other, LinkShape::ToFile, true},
        {"the same link in a sticky folder others may not write", 01775, me, other, LinkShape::ToFile, true},
        {"the folder owner's link in a shared folder", 01777, other, other, LinkShape::ToFile, true},
        {"the folder owner's link to a folder on the way", 01777, other, other, LinkShape::FolderOnTheWay,
         true},
        {"this user's link", 01777, other, me, LinkShape::ToFile, true},
        {"this user's dangling link", 01777, other, me, LinkShape::Dangling, true},
        {"this user's link to a folder on the way", 01777, other, me, LinkShape::FolderOnTheWay, true},
        {"this user's chain of links", 01777, other, me, LinkShape::FurtherDownChain, true},
    };
    TempFolder folder;
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string rowFolder = folder.File(std::to_string(++row));
        const std::string shared = rowFolder + "/shared";
        const std::string real = rowFolder + "/real";
        if (!MakeRowFolders(rowFolder, c.folderOwner, c.folderMode))
            GTEST_SKIP() << "another user's folders and links need root";
        const bool dangling = c.shape == LinkShape::Dangling;
        const std::string target = real + (dangling ? "/new" : "/file");
        if (!dangling) WriteFileBytes(target, kOldBytes);
        std::string path = shared + "/link";
        bool made = false;
        switch (c.shape) {
            case LinkShape::ToFile:
            case LinkShape::Dangling:
                made = MakeLink(target, path, c.linkOwner);
                break;
            case LinkShape::FolderOnTheWay:
                made = MakeLink(real, path, c.linkOwner);
                path += "/file";
                break;
            case LinkShape::FurtherDownChain:
                made = MakeLink(target, path, c.linkOwner) && MakeLink("link", shared + "/first", me);
                path = shared + "/first";
                break;
        }
        if (!made) GTEST_SKIP() << "another user's links need root";
        const std::string sharedBefore = FolderListing(shared);
        const std::string realBefore = FolderListing(real);

        const platform::FileReplaceResult result = platform::ReplaceFileWithBytes(path, "new", 3);

        EXPECT_EQ(FolderListing(shared), sharedBefore);  // the links stay links
        if (c.followed) {
            EXPECT_EQ(Outcome(result), "done");
            EXPECT_EQ(ReadFileBytes(target), "new");
        } else {
            EXPECT_EQ(Outcome(result), std::string("ForeignLink: ") + platform::kForeignLinkReason);
            EXPECT_EQ(FolderListing(real), realBefore);  // nothing made, not even a temporary file
            if (!dangling) {
                EXPECT_EQ(ReadFileBytes(target), kOldBytes);
            }
        }
    }
}

// A user with no files of its own besides those a test gives it, other than nobody.
constexpr uid_t kThirdUser = child_process::kNobody - 1;

// An existing file in a sticky folder that others may write is replaced only when it belongs to the
// writing user or to the folder's owner, as the system's protected-regular-files rule has it, whatever
// the machine's setting and for root too: root writing over a file another user left in such a folder
// (the folder for temporary files) would hand that user the new content. Another user's file there is
// refused before anything is made, left as it was with its owner; the folder that counts is the one the
// file is in, however the path reached it. A folder shared less widely trusts every file in it.
TEST(SafeFileWrite, AnotherUsersFileInASharedFolderIsKeptForThem) {
    if (::geteuid() != 0) GTEST_SKIP() << "another user's files and folders need root";
    const uid_t root = 0;
    const uid_t nobody = child_process::kNobody;
    const struct {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t fileOwner;
        bool asNobody;  // written by nobody instead of root
        bool throughLink;  // named through root's link in a folder of root's own
        bool replaced;
    } cases[] = {
        {"another user's file in root's shared folder", 01777, root, nobody, false, false, false},
        {"the same file named through a link", 01777, root, nobody, false, true, false},
        {"root's own file there", 01777, root, root, false, false, true},
        {"a file of another user than the folder's owner", 01777, nobody, kThirdUser, false, false, false},
        {"the folder owner's own file", 01777, nobody, nobody, false, false, true},
        {"nobody's own file in root's shared folder", 01777, root, nobody, true, false, true},
        {"a third user's file, written by nobody", 01777, root, kThirdUser, true, false, false},
        {"another user's file in a folder that is not sticky", 0777, root, nobody, false, false, true},
        {"another user's file in a sticky folder others may not write", 01775, root, nobody, false, false,
         true},
    };
    TempFolder folder;
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);  // nobody may look in
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string rowFolder = folder.File(std::to_string(++row));
        const std::string shared = rowFolder + "/shared";
        ASSERT_TRUE(MakeRowFolders(rowFolder, c.folderOwner, c.folderMode));
        const std::string file = shared + "/board.out";
        WriteFileBytes(file, kOldBytes);
        ASSERT_EQ(::chown(file.c_str(), c.fileOwner, c.fileOwner), 0);
        ASSERT_EQ(::chmod(file.c_str(), 0666), 0);  // anyone may write it: only the rule keeps it
        std::string path = file;
        if (c.throughLink) {
            path = rowFolder + "/real/link.out";
            ASSERT_EQ(::symlink(file.c_str(), path.c_str()), 0);
        }
        const std::string sharedBefore = FolderListing(shared);
        const struct stat before = StatOf(file);

        const auto write = [&] { return Outcome(platform::ReplaceFileWithBytes(path, "new", 3)); };
        const std::optional<std::string> outcome = c.asNobody ? child_process::AsNobody(write) : write();
        if (!outcome) GTEST_SKIP() << "no other user here";

        const struct stat after = StatOf(file);
        EXPECT_EQ(FolderListing(shared), sharedBefore);  // nothing left beside it either way
        EXPECT_EQ(after.st_uid, c.fileOwner);
        EXPECT_EQ(after.st_mode & 07777, 0666u);
        if (c.replaced) {
            EXPECT_EQ(*outcome, "done");
            EXPECT_EQ(ReadFileBytes(file), "new");
        } else {
            EXPECT_EQ(*outcome, std::string("ForeignFile: ") + platform::kForeignFileReason);
            EXPECT_EQ(ReadFileBytes(file), kOldBytes);
            EXPECT_EQ(after.st_ino, before.st_ino);
        }
    }
}

// Links are walked as the system walks them: relative to their folder, through "..", restarting at "/"
// for an absolute one, and at most 40 in a row.
TEST(SafeFileWrite, LinksAreWalkedAsTheSystemWalksThem) {
    TempFolder folder;
    ASSERT_EQ(::mkdir(folder.File("sub").c_str(), 0755), 0);
    WriteFileBytes(folder.File("file"), kOldBytes);
    ASSERT_EQ(::symlink("../file", folder.File("sub/up").c_str()), 0);
    ASSERT_EQ(::symlink((folder.Path() + "/sub/../sub").c_str(), folder.File("absolute").c_str()), 0);
    ASSERT_EQ(::symlink("loop", folder.File("loop").c_str()), 0);
    // 40 links in a row are followed, the 41st is one too many.
    for (int i = 1; i <= 41; ++i)
        ASSERT_EQ(::symlink(("hop" + std::to_string(i - 1)).c_str(),
                            folder.File("hop" + std::to_string(i)).c_str()),
                  0);
    const struct {
        const char* name;
        std::string path;
        std::string outcome;
        std::string written;
    } cases[] = {
        {"a relative link through ..", folder.File("sub/up"), "done", folder.File("file")},
        {"an absolute link to a folder on the way", folder.File("absolute/up"), "done", folder.File("file")},
        {"a folder named through ..", folder.File("sub/../sub/up"), "done", folder.File("file")},
        {"40 links", folder.File("hop40"), "done", folder.File("hop0")},
        {"41 links", folder.File("hop41"), std::string("Open: ") + std::strerror(ELOOP), ""},
        {"a loop", folder.File("loop"), std::string("Open: ") + std::strerror(ELOOP), ""},
        {"a missing folder", folder.File("missing/file"), std::string("Open: ") + std::strerror(ENOENT), ""},
        {"a name ending in /", folder.File("sub/"), std::string("Open: ") + platform::kNotAFileReason, ""},
        {"the root", "/", std::string("Open: ") + platform::kNotAFileReason, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Outcome(platform::ReplaceFileWithBytes(c.path, "new", 3)), c.outcome);
        if (!c.written.empty()) {
            EXPECT_EQ(ReadFileBytes(c.written), "new");
        }
    }
    EXPECT_EQ(FolderListing(folder.File("sub")), "up -> ../file\n");
}

// An existing file this process may not write is not replaced, and nothing is made beside it; root may
// write a read-only file, as the system allows. A folder that refuses a new file is told with the folder,
// and so is a read-only file system, which is no read-only file.
TEST(SafeFileWrite, AFileThisProcessMayNotWriteIsKept) {
    TempFolder folder;
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);  // the other user may look in
    const std::string open = folder.File("open");
    const std::string closed = folder.File("closed");
    ASSERT_EQ(::mkdir(open.c_str(), 0777), 0);
    ASSERT_EQ(::mkdir(closed.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(open.c_str(), 0777), 0);  // whatever the umask
    WriteFileBytes(open + "/roots", kOldBytes);
    ASSERT_EQ(::chmod((open + "/roots").c_str(), 0644), 0);
    WriteFileBytes(open + "/read-only", kOldBytes);
    WriteFileBytes(open + "/writable", kOldBytes);
    WriteFileBytes(open + "/roots-set-id", kOldBytes);
    if (::chown((open + "/read-only").c_str(), child_process::kNobody, child_process::kNoGroup) != 0 ||
        ::chown((open + "/writable").c_str(), child_process::kNobody, child_process::kNoGroup) != 0)
        GTEST_SKIP() << "another user's files need root";
    ASSERT_EQ(::chmod((open + "/read-only").c_str(), 0444), 0);
    ASSERT_EQ(::chmod((open + "/writable").c_str(), 04755), 0);
    ASSERT_EQ(::chmod((open + "/roots-set-id").c_str(), 06777), 0);
    const std::string listing = FolderListing(open);
    const struct {
        const char* name;
        std::string path;
        std::string outcome;
        mode_t mode;  // of the file at the name afterwards
        uid_t owner;
    } cases[] = {
        {"root's file", open + "/roots", std::string("ReadOnly: ") + platform::kReadOnlyReason, 0644, 0},
        {"its own read-only file", open + "/read-only", std::string("ReadOnly: ") + platform::kReadOnlyReason,
         0444, child_process::kNobody},
        {"its own set-ID file", open + "/writable", "done", 04755, child_process::kNobody},
        {"root's set-ID file open to all", open + "/roots-set-id", "done", 0777, child_process::kNobody},
        {"a new file in a folder it may not write", closed + "/new",
         std::string("Open: ") + std::strerror(EACCES) + " in " + std::filesystem::canonical(closed).string(),
         0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> outcome = child_process::AsNobody(
            [&] { return Outcome(platform::ReplaceFileWithBytes(c.path, "new", 3)); });
        if (!outcome) GTEST_SKIP() << "no other user here";
        EXPECT_EQ(*outcome, c.outcome);
        if (c.mode == 0) continue;
        EXPECT_EQ(ReadFileBytes(c.path), c.outcome == "done" ? "new" : kOldBytes);
        EXPECT_EQ(StatOf(c.path).st_mode & 07777, c.mode);
        EXPECT_EQ(StatOf(c.path).st_uid, c.owner);
    }
    // A relative name's folder is told from the current folder.
    const std::optional<std::string> relative = child_process::AsNobody([&] {
        return ::chdir(closed.c_str()) == 0 ? Outcome(platform::ReplaceFileWithBytes("new", "new", 3)) : "no chdir";
    });
    EXPECT_EQ(relative, cases[4].outcome);
    EXPECT_EQ(FolderListing(open), listing);
    EXPECT_EQ(FolderListing(closed), "");
    // Root may write a read-only file, and it stays read-only.
    EXPECT_EQ(Outcome(platform::ReplaceFileWithBytes(open + "/read-only", "root's", 6)), "done");
    EXPECT_EQ(ReadFileBytes(open + "/read-only"), "root's");
    EXPECT_EQ(StatOf(open + "/read-only").st_mode & 07777, 0444u);

    // On a read-only file system the old file cannot be replaced, nor a new one made.
    const std::string readOnlyDisk = folder.File("read-only-disk");
    ASSERT_EQ(::mkdir(readOnlyDisk.c_str(), 0755), 0);
    const std::optional<std::string> outcomes = child_process::RunInChild(
        [&] {
            if (!MountSmallDisk(readOnlyDisk)) return false;
            WriteFileBytes(readOnlyDisk + "/old", kOldBytes);
            return ::mount(nullptr, readOnlyDisk.c_str(), nullptr,
                           MS_REMOUNT | MS_BIND | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
        },
        [&] {
            return Outcome(platform::ReplaceFileWithBytes(readOnlyDisk + "/old", "new", 3)) + "\n" +
                   Outcome(platform::ReplaceFileWithBytes(readOnlyDisk + "/new", "new", 3)) + "\n" +
                   ReadFileBytes(readOnlyDisk + "/old");
        });
    if (!outcomes) GTEST_SKIP() << "no read-only mount here";
    const std::string refused = std::string("Open: ") + std::strerror(EROFS) + " in " +
                                std::filesystem::canonical(readOnlyDisk).string() + "\n";
    EXPECT_EQ(*outcomes, refused + refused + kOldBytes);
}

// The new file keeps what the old one had: root keeps another user's owner and group, every extended
// attribute (ACL entries too) and the set-ID mode; given permissions take the mode's place alone.
TEST(SafeFileWrite, AReplacedFileKeepsItsOwnerGroupModeAndAttributes) {
    TempFolder folder;
    const std::string file = folder.File("tool");
    WriteFileBytes(file, kOldBytes);
    if (::chown(file.c_str(), child_process::kNobody, child_process::kNoGroup) != 0)
        GTEST_SKIP() << "another user's files need root";
    const bool attributes = ::setxattr(file.c_str(), "user.test", "kept", 4, 0) == 0;
    const std::string acl =
        AclBytes({{0x01, 7, kNoId}, {0x02, 6, 1234}, {0x04, 5, kNoId}, {0x10, 7, kNoId}, {0x20, 5, kNoId}});
    const bool acls = ::setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
    // A file capability (binding to low ports), which a write or a change of owner takes off.
    // Revision 2, effective; permitted CAP_NET_BIND_SERVICE (bit 10), nothing inheritable or above bit 31.
    const std::string capability =
        std::string("\x01\x00\x00\x02", 4) + std::string("\x00\x04\x00\x00", 4) + std::string(12, '\0');
    const bool capabilities =
        ::setxattr(file.c_str(), "security.capability", capability.data(), capability.size(), 0) == 0;
    ASSERT_EQ(::chmod(file.c_str(), 04755), 0);
    const std::optional<std::string> oldAcl = Attribute(file, "system.posix_acl_access");
    const std::optional<std::string> oldCapability = Attribute(file, "security.capability");

    ASSERT_EQ(Outcome(platform::ReplaceFileWithBytes(file, "new", 3)), "done");
    EXPECT_EQ(ReadFileBytes(file), "new");
    EXPECT_EQ(StatOf(file).st_uid, child_process::kNobody);
    EXPECT_EQ(StatOf(file).st_gid, child_process::kNoGroup);
    EXPECT_EQ(StatOf(file).st_mode & 07777, 04755u);
    if (attributes) {
        EXPECT_EQ(Attribute(file, "user.test"), "kept");
    }
    if (acls) {
        EXPECT_EQ(Attribute(file, "system.posix_acl_access"), oldAcl);
    }
    if (capabilities) {
        EXPECT_EQ(Attribute(file, "security.capability"), oldCapability);
    }

    ASSERT_EQ(Outcome(platform::ReplaceFileSafely(
                  file, [](std::FILE* f) { return std::fputs("private", f) >= 0; }, 0600)),
              "done");
    EXPECT_EQ(StatOf(file).st_mode & 07777, 0600u);
    EXPECT_EQ(StatOf(file).st_uid, child_process::kNobody);
    if (attributes) {
        EXPECT_EQ(Attribute(file, "user.test"), "kept");
    }
    if (!attributes || !acls) GTEST_SKIP() << "this file system keeps no user attributes or ACLs";
}

// A new file gets what the system gives a new file: 0666 less the umask, or what the folder's default
// ACL says in its place, unless permissions are given; the umask itself is never set.
TEST(SafeFileWrite, ANewFileGetsWhatTheSystemGivesANewFile) {
    TempFolder folder;
    const mode_t umask = CurrentUmask();
    ASSERT_EQ(Outcome(platform::ReplaceFileWithBytes(folder.File("plain"), "new", 3)), "done");
    EXPECT_EQ(StatOf(folder.File("plain")).st_mode & 07777, 0666 & ~umask);
    ASSERT_EQ(Outcome(platform::ReplaceFileSafely(
                  folder.File("private"), [](std::FILE*) { return true; }, 0600)),
              "done");
    EXPECT_EQ(StatOf(folder.File("private")).st_mode & 07777, 0600u);
    EXPECT_EQ(CurrentUmask(), umask);

    const std::string shared = folder.File("shared");
    ASSERT_EQ(::mkdir(shared.c_str(), 0775), 0);
    const std::string inherited = AclBytes({{0x01, 6, kNoId}, {0x04, 6, kNoId}, {0x20, 4, kNoId}});
    if (::setxattr(shared.c_str(), "system.posix_acl_default", inherited.data(), inherited.size(), 0) != 0)
        GTEST_SKIP() << "this file system keeps no ACLs";
    ASSERT_EQ(Outcome(platform::ReplaceFileWithBytes(shared + "/new", "new", 3)), "done");
    EXPECT_EQ(StatOf(shared + "/new").st_mode & 07777, 0664u);
}

// A rename refused because a file is mounted at the name is told at once (no wait for what waiting
// cannot change), with the old file kept and no temporary file left.
TEST(SafeFileWrite, ARenameOverAMountedFileIsToldAtOnce) {
    TempFolder folder;
    const std::string target = folder.File("mounted");
    const std::string source = folder.File("source");
    WriteFileBytes(target, kOldBytes);
    WriteFileBytes(source, "the mounted file's bytes");
    const std::string listing = FolderListing(folder.Path());
    const std::optional<std::string> outcome = child_process::RunInChild(
        [&] {
            return child_process::EnterOwnMountNamespace() &&
                   ::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) == 0;
        },
        [&] {
            return Outcome(platform::ReplaceFileWithBytes(target, "new", 3)) + "\n" +
                   FolderListing(folder.Path()) + ReadFileBytes(target);
        });
    if (!outcome) GTEST_SKIP() << "no bind mount here";
    EXPECT_EQ(*outcome,
              std::string("Replace: ") + std::strerror(EBUSY) + "\n" + listing + "the mounted file's bytes");
    EXPECT_EQ(ReadFileBytes(target), kOldBytes);
}

}  // namespace
