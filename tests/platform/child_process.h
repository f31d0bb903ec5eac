// A part of a test run in a child process of its own, where it may become another user or see mounts
// of its own without changing the test program: the child's work returns a text, which the parent gets
// back. Plain C++, header only, for the writer's tests here and in the file routines' tests.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

namespace child_process {

// The unprivileged user and group of the system (nobody, nogroup).
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

inline bool WriteAll(int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

// What a child says when it could not be set up as asked.
constexpr char kNotSetUp[] = "\x01not set up here";

// Runs `setUp` and then `work` in a forked child; the text `work` returned, or none when `setUp` said
// the child could not be set up on this machine.
inline std::optional<std::string> RunInChild(const std::function<bool()>& setUp,
                                             const std::function<std::string()>& work) {
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) return std::string("no pipe: ") + std::strerror(errno);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const std::string text = setUp() ? work() : kNotSetUp;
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
    if (text == kNotSetUp) return std::nullopt;
    return text;
}

// Runs `work` as nobody:nogroup with no other groups; none when this process cannot become them.
inline std::optional<std::string> AsNobody(const std::function<std::string()>& work) {
    return RunInChild(
        [] { return ::setgroups(0, nullptr) == 0 && ::setgid(kNoGroup) == 0 && ::setuid(kNobody) == 0; },
        work);
}

// Gives the calling process a mount namespace of its own (with a user namespace when it has no rights
// to one alone), whose mounts nobody else sees.
inline bool EnterOwnMountNamespace() {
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
    // Private first, so that no mount made here ever shows in the namespace the test program runs in.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

}  // namespace child_process
