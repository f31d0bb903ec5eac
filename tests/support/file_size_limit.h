// A lowered file-size limit (ulimit -f) for the length of a scope, put back at its end: a write past it
// fails with EFBIG, as on a disk that is all but full. The signal the system sends with that failure
// ends a process that does not ignore it: each program ignores it from its start, so a test of the
// programs leaves it to their start-up (and fails, rather than lowering the limit, when the start-up
// did not ignore it), while a test of a lower library stands in for the process and ignores it itself
// for the scope.
#pragma once

#include <signal.h>
#include <sys/resource.h>

class FileSizeLimit {
   public:
    enum class Signal { IgnoredByTheProgram, IgnoredHere };
    FileSizeLimit(rlim_t bytes, Signal signal);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

   private:
    bool lowered_ = false;
    bool signalSet_ = false;
    rlimit saved_{};
    struct sigaction savedSignal_ {};
};
