/*
 * Lists the roles that a program's installed table leaves without work of its own. The table is
 * read as a flat array of procedure pointers. The names for those slots are parsed from the
 * table's header in declaration order, so slot i and name i describe the same role.
 */
#include "tests/support/role_slots.h"

#include <cstring>
#include <regex>

#include "layout_document/layout_roles.h"
#include "tests/support/file_bytes.h"

namespace {

using Slot = void (*)();
constexpr size_t kSlotCount = sizeof(ProgramRoles) / sizeof(Slot);
// The table's size must be a whole number of pointer slots, so the copy in Slots leaves no bytes
// out.
static_assert(sizeof(ProgramRoles) % sizeof(Slot) == 0);

std::vector<Slot> Slots(const ProgramRoles& roles) {
    std::vector<Slot> slots(kSlotCount);
    std::memcpy(slots.data(), &roles, sizeof(ProgramRoles));
    return slots;
}

}  // namespace

std::vector<std::string> RoleNames(const std::string& programRolesHeader) {
    const std::string text = ReadFileBytes(programRolesHeader);
    const size_t begin = text.find("struct ProgramRoles {");
    const size_t end = text.find("\n};", begin);
    if (begin == std::string::npos || end == std::string::npos) return {};
    const std::string body = text.substr(begin, end - begin);
    // Captures Name from member declarations of the form (*Name)(. The search covers only the text
    // from the struct's opening to the first line that starts with };.
    static const std::regex kMember(R"(\(\*(\w+)\)\s*\()");
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(body.begin(), body.end(), kMember); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    return names;
}

std::vector<std::string> RolesWithoutProgramWork(const ProgramRoles& installed, const std::string& programRolesHeader) {
    const std::vector<std::string> names = RoleNames(programRolesHeader);
    // On a count mismatch the result is one bracketed message instead of names, so a test that
    // compares the list fails and shows why.
    if (names.size() != kSlotCount) return {"<the role names of " + programRolesHeader + " do not match the table>"};
    ProgramRoles document;
    AddLayoutDocumentRoles(document);
    const std::vector<Slot> mine = Slots(installed);
    const std::vector<Slot> windowless = Slots(WindowlessProgramRoles());
    const std::vector<Slot> shared = Slots(document);
    std::vector<std::string> found;
    for (size_t i = 0; i < kSlotCount; ++i) {
        // A slot holding the windowless answer is flagged only where that answer differs from the
        // document's shared procedure, since a shared procedure is real work for the program.
        if (mine[i] == nullptr || (mine[i] == windowless[i] && mine[i] != shared[i])) found.push_back(names[i]);
    }
    return found;
}
