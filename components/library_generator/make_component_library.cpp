// Writes the program folder's component library at build time: one component file per built-in
// legacy footprint. Usage: make_component_library FOLDER
#include <cstdio>
#include <filesystem>
#include <string>

#include "components/component_library.h"
#include "layout_document/document_tables.h"
#include "layout_document/layout_roles.h"
#include "layout_document/legacy_footprint_catalogue.h"
#include "layout_document/legacy_pad_types.h"

int main(int argc, char** argv) {
    // Exit codes: 2 for wrong arguments, 1 for an incomplete library, 0 when every footprint was
    // written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_component_library FOLDER\n");
        return 2;
    }
    std::string folder = argv[1];
    // The folder is handed on ending in '/', so "lib" becomes "lib/".
    if (folder.empty() || folder.back() != '/') folder += '/';
    std::error_code ec;
    // This uses the error-code form, so a failure does not throw; it is not reported here, and the
    // written count decides the result.
    std::filesystem::create_directories(folder, ec);
    // The pad types, document tables and layout roles are all set up before any footprint is
    // written.
    BuildLegacyPadTypes();
    InitLayoutDocumentTables();
    InstallLayoutProgramRoles();
    const int32_t written = WriteLegacyFootprintLibrary(folder);
    // Success needs exactly one file per catalogue footprint, and a single missing file fails the
    // run.
    if (written != kLegacyFootprintCount) {
        std::fprintf(stderr, "make_component_library: %d of %d footprints written to %s\n", written,
                     kLegacyFootprintCount, folder.c_str());
        return 1;
    }
    return 0;
}
