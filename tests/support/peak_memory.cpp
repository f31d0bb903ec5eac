/*
 * Forks a child, and the child resets its resident-memory peak, notes VmRSS, runs the work and
 * reads VmHWM. The child sends "start peak result" to the parent through a pipe. The parent reads
 * until end of file, waits for the child and parses the two KiB figures into MiB. Any failure
 * leaves ran false: the pipe, the fork, a child that did not exit with 0, or a report missing its
 * two separators.
 */
#include "tests/support/peak_memory.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"); -1 when it cannot be read.
long StatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10);
    return -1;
}

void WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A failed or empty write ends the report early, and the parent then parses whatever
        // arrived.
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace

ChildPeak RunInChildMeasuringPeak(const std::function<std::string()>& work) {
    ChildPeak peak;
    int fds[2];
    if (::pipe(fds) != 0) return peak;
    // Flushes buffered stdio before the fork, so that output pending in the parent is not written
    // a second time by the child.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return peak;
    }
    if (child == 0) {
        ::close(fds[0]);
        // "5" sets the peak back to what the process holds now (the parent's peaks are not this work's).
        if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", f);
            std::fclose(f);
        }
        const long start = StatusKiB("VmRSS");
        // The result may contain spaces; because it comes last, the parent takes everything after
        // the second space as the result.
        const std::string result = work();
        long high = StatusKiB("VmHWM");
        if (high < 0) {
            struct rusage usage {};
            ::getrusage(RUSAGE_SELF, &usage);
            high = usage.ru_maxrss;
        }
        // _exit skips the atexit handlers and static destructors the child inherited from the test
        // program.
        WriteAll(fds[1], std::to_string(start) + " " + std::to_string(high) + " " + result);
        ::close(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    // The parent's copy of the write end is already closed, so read reports end of file once the
    // child closes its own.
    std::string report;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) report.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal, for example for running out of memory, counts as not run.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return peak;
    const size_t first = report.find(' ');
    const size_t second = first == std::string::npos ? first : report.find(' ', first + 1);
    if (second == std::string::npos) return peak;
    peak.ran = true;
    // A report of "51200 102400 ok" gives a start of 50 MiB, a peak of 100 MiB and a result of
    // "ok".
    peak.startMiB = std::strtod(report.substr(0, first).c_str(), nullptr) / 1024.0;
    peak.peakMiB = std::strtod(report.substr(first + 1, second - first - 1).c_str(), nullptr) / 1024.0;
    peak.result = report.substr(second + 1);
    return peak;
}

// Decided at compile time: GCC defines __SANITIZE_* macros, while Clang answers through
// __has_feature.
bool IsSanitizedBuild() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}
