// Runs a piece of work in a child process of its own and reports the child's peak resident memory
// while it ran, for the tests and benchmarks that bound what a reader holds. The child's peak is set
// back to what it holds at the start before the work begins, so the parent's own past peaks do not
// count; what the child inherits from the parent does.
#pragma once

#include <functional>
#include <string>

struct ChildPeak {
    bool ran = false;         // the child ran the work to its end and reported
    std::string result;       // what the work returned
    double startMiB = 0;      // resident memory when the work began
    double peakMiB = 0;       // the highest resident memory while it ran
};

ChildPeak RunInChildMeasuringPeak(const std::function<std::string()>& work);

// True in a build whose sanitizers keep freed memory or reserve their own (the peak says nothing there).
bool IsSanitizedBuild();
