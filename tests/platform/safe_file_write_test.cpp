// The one writer of saves and output files: a file is replaced whole or not at all. A size limit, a full
// disk (a small tmpfs of the test's own) or a body that gives up keeps the old file byte for byte, leaves
// the folder as it was and a link at the name a link; the reason is the system's. Only an ordinary file
// is ever replaced, and a name that is not one never holds the writer up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "platform/files.h"
#include "platform/safe_file_write.h"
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
constexpr char kNoSmallDisk[] = "no small disk here";

bool WriteAll(int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

// A mount namespace of the calling process's own (with a user namespace when it has no rights to one
// alone) and a small tmpfs over the folder in it, seen by nobody else.
bool MountSmallDisk(const std::string& folder) {
    if (::unshare(CLONE_NEWNS) != 0) {
        const std::string uid = "0 " + std::to_string(::getuid()) + " 1";
        const std::string gid = "0 " + std::to_string(::getgid()) + " 1";
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        const auto put = [](const char* file, const std::string& text) {
            const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
            const bool ok = fd >= 0 && WriteAll(fd, text);
            if (fd >= 0) ::close(fd);
            return ok;
        };
        if (!put("/proc/self/setgroups", "deny") || !put("/proc/self/uid_map", uid) ||
            !put("/proc/self/gid_map", gid))
            return false;
    }
    // Private first, so that the tmpfs never shows in the namespace the test program runs in.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    return ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, kSmallDiskSize) == 0;
}

// Runs `compare` in a child process that sees a small disk at the folder; its text, or none when no
// such disk can be made on this machine.
std::optional<std::string> OnSmallDisk(const std::string& folder, const std::function<std::string()>& compare) {
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) return std::string("no pipe: ") + std::strerror(errno);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const std::string text = MountSmallDisk(folder) ? compare() : kNoSmallDisk;
        ::_exit(WriteAll(channel[1], text) ? 0 : 1);
    }
    ::close(channel[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    if (child > 0) ::waitpid(child, &status, 0);
    if (child < 0) return std::string("no child: ") + std::strerror(errno);
    if (text == kNoSmallDisk) return std::nullopt;
    return text;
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

}  // namespace
