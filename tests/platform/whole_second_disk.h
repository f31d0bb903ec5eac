// A small disk whose file times have whole seconds only, as older or simpler file systems keep them: an
// ext4 image with 128-byte inodes in a test's temporary folder, loop-mounted there for the test and
// unmounted and removed when it goes, also when the test fails. A file changed twice within a second
// there keeps its size, inode and times, so that only reading it tells the change. Mounting needs root;
// a test that cannot have the disk skips with the reason. Plain C++, header only, for the settings
// tests here and in the program runs.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

class WholeSecondDisk {
   public:
    // The image and the mount point go in `folder` (disk.img, disk).
    explicit WholeSecondDisk(const std::string& folder)
        : image_(folder + "/disk.img"), mountPoint_(folder + "/disk") {
        if (::geteuid() != 0) {
            skipped_ = "mounting a disk image needs root";
            return;
        }
        std::error_code error;
        std::filesystem::create_directories(mountPoint_, error);
        if (Run({"truncate", "-s", "24M", image_}) != 0 ||
            Run({"mkfs.ext4", "-q", "-I", "128", "-F", image_}) != 0) {
            skipped_ = "no ext4 image could be made here (truncate, mkfs.ext4)";
            return;
        }
        if (Run({"mount", "-o", "loop", image_, mountPoint_}) != 0) {
            skipped_ = "a loop mount is not permitted here";
            return;
        }
        mounted_ = true;
    }
    ~WholeSecondDisk() {
        // A program that has only just ended may keep the disk busy a moment.
        for (int i = 0; mounted_ && i < 50; ++i) {
            if (Run({"umount", mountPoint_}) == 0)
                mounted_ = false;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (mounted_) Run({"umount", "-l", mountPoint_});
        std::error_code error;
        std::filesystem::remove(image_, error);
    }
    WholeSecondDisk(const WholeSecondDisk&) = delete;
    WholeSecondDisk& operator=(const WholeSecondDisk&) = delete;

    // "" when the disk is mounted, else why not.
    const std::string& Skipped() const { return skipped_; }
    // The disk's root folder.
    const std::string& Path() const { return mountPoint_; }

   private:
    // Runs a system program quietly; its exit status, or -1.
    static int Run(const std::vector<std::string>& command) {
        std::vector<char*> arguments;
        for (const std::string& a : command) arguments.push_back(const_cast<char*>(a.c_str()));
        arguments.push_back(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDOUT_FILENO);
            ::dup2(quiet, STDERR_FILENO);
            ::execvp(arguments[0], arguments.data());
            ::_exit(127);
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string image_;
    std::string mountPoint_;
    std::string skipped_;
    bool mounted_ = false;
};
