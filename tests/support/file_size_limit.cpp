/*
 * Lowers the soft file-size limit for the object's life. It first either ignores SIGXFSZ itself or
 * checks that the program already ignores it, and the destructor restores both the limit and the
 * signal.
 */
#include "tests/support/file_size_limit.h"

#include <gtest/gtest.h>

FileSizeLimit::FileSizeLimit(rlim_t bytes, Signal signal) {
    if (signal == Signal::IgnoredHere) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        signalSet_ = ::sigaction(SIGXFSZ, &ignore, &savedSignal_) == 0;
    } else {
        struct sigaction current {};
        ::sigaction(SIGXFSZ, nullptr, &current);
        // If SIGXFSZ is not ignored, the first write past the limit would end the test process, so
        // the limit is left as it was.
        if (current.sa_handler != SIG_IGN) {
            ADD_FAILURE() << "the program's start-up left SIGXFSZ to end the process: the limit is not lowered";
            return;
        }
    }
    if (::getrlimit(RLIMIT_FSIZE, &saved_) != 0) {
        ADD_FAILURE() << "the file-size limit cannot be read";
        return;
    }
    // Only the soft limit changes; the hard limit stays, so the destructor can raise the soft
    // limit back.
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    lowered_ = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    EXPECT_TRUE(lowered_);
}

FileSizeLimit::~FileSizeLimit() {
    if (lowered_) ::setrlimit(RLIMIT_FSIZE, &saved_);
    if (signalSet_) ::sigaction(SIGXFSZ, &savedSignal_, nullptr);
}
