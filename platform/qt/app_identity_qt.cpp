/*
 * Holds the program name in one function-local static that SetProgramName overwrites and
 * ProgramName returns by reference.
 */
#include "platform/app_identity.h"

namespace platform {

namespace {
std::string& Name() {
    static std::string name = "Tracemill";
    return name;
}
}  // namespace

void SetProgramName(const std::string& name) { Name() = name; }
const std::string& ProgramName() { return Name(); }

}  // namespace platform
