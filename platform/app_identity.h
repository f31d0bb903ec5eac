// The running program's name ("Tracemill" or "Wiremill"): box titles and the settings application.
#pragma once

#include <string>

namespace platform {

void SetProgramName(const std::string& name);
const std::string& ProgramName();  // "Tracemill" until set

}  // namespace platform
