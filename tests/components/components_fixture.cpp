/*
 * Gives each component test its own temporary folder with custom and library subfolders. SetUp
 * installs role functions that return those folders, adds the component manager's roles, installs
 * the result, and then builds the pad library, the component lists and the manager state. TearDown
 * clears the temporary component list and drops the message box recorder. The file helpers read
 * and write whole files in binary, and one helper runs a write under a file size limit.
 */
#include "components_fixture.h"

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/board_builder.h"
#include "tests/support/file_size_limit.h"
#include "components/component_files.h"
#include "components/component_manager.h"
#include "components/dialogs/component_manager_frm.h"
#include "components/pad_library.h"
#include "layout_document/program_roles.h"

namespace {
// The role lambdas capture nothing and read these strings when called, so SetCustomFolder
// redirects the roles without installing them again.
std::string g_custom;
std::string g_library;
}  // namespace

void ComponentsTest::SetUp() {
    ResetTestLayout();
    // The recorder is created before any of the setup below can show a message box.
    boxes_ = std::make_unique<MessageBoxRecorder>();
    g_custom = folder_.Path() + "/custom/";
    g_library = folder_.Path() + "/program/PCBComponents_Library/";
    std::filesystem::create_directories(g_custom + "PCBComponents_Custom");
    std::filesystem::create_directories(g_library);
    // Starts from a copy of the installed roles, overrides only the three folder roles, adds the
    // component manager's roles, and installs the set before the tables are built.
    ProgramRoles roles = Roles();
    roles.GetCustomFilesDirectory = [] { return g_custom; };
    roles.GetCustomComponentsDirectory = [] { return g_custom + "PCBComponents_Custom/"; };
    roles.GetLibraryComponentsDirectory = [] { return g_library; };
    AddComponentManagerRoles(roles);
    SetProgramRoles(roles);
    BuildPadLibrary();
    InitComponentLists();
    ResetComponentManagerState();
}

void ComponentsTest::TearDown() {
    ClearTempComponentList();
    boxes_.reset();
}

std::string ComponentsTest::CustomFolder() const {
    return g_custom;
}
std::string ComponentsTest::CustomComponentsFolder() const {
    return g_custom + "PCBComponents_Custom/";
}
std::string ComponentsTest::LibraryFolder() const {
    return g_library;
}
// The folder must end in "/", because the subfolder name is appended directly.
void ComponentsTest::SetCustomFolder(const std::string& folder) {
    g_custom = folder;
    std::filesystem::create_directories(g_custom + "PCBComponents_Custom");
}

// Reads the whole file byte for byte; a file that cannot be opened gives "".
std::string ComponentsTest::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Truncates any existing file before writing the bytes exactly.
void ComponentsTest::WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The limit object lives only for this call, so the limit covers just the single write.
int16_t ComponentsTest::WriteWithFileSizeLimit(long bytes, const std::function<int16_t()>& write) {
    const FileSizeLimit limit(static_cast<rlim_t>(bytes), FileSizeLimit::Signal::IgnoredHere);
    return write();
}
