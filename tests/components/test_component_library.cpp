// The program folder's component library written from the legacy footprints: every footprint gets a
// file under a valid name of its own, and each file reads back as one component.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "components/component_files.h"
#include "components/component_library.h"
#include "components_fixture.h"
#include "layout_document/legacy_footprint_catalogue.h"
#include "layout_document/legacy_pad_types.h"

namespace {

using ComponentLibraryTest = ComponentsTest;

TEST_F(ComponentLibraryTest, EveryFootprintHasAValidNameOfItsOwn) {
    std::set<std::string> names;
    // Footprint types run from 1 to kLegacyFootprintCount.
    for (int32_t type = 1; type <= kLegacyFootprintCount; ++type) {
        const std::string name = LegacyFootprintComponentName(type);
        SCOPED_TRACE(name);
        EXPECT_EQ(IsComponentNameValid(name), kTrue);
        // insert() returns false in second on a duplicate, which catches two types sharing one
        // name.
        EXPECT_TRUE(names.insert(name).second);
    }
    // Type 0 has no name.
    EXPECT_EQ(LegacyFootprintComponentName(0), "");
    EXPECT_EQ(LegacyFootprintComponentName(1), "Cap - 0.1uf axial ceramic, decoupling");
}

TEST_F(ComponentLibraryTest, WrittenFilesReadBackAsOneComponentEach) {
    BuildLegacyPadTypes();
    // The call returns the number of files written, one for each footprint.
    ASSERT_EQ(WriteLegacyFootprintLibrary(LibraryFolder()), kLegacyFootprintCount);
    ReadLibraryComponentNames();
    ASSERT_EQ(LibraryComponentNames().size(), static_cast<size_t>(kLegacyFootprintCount));
    for (const std::string& name : LibraryComponentNames()) {
        SCOPED_TRACE(name);
        ASSERT_EQ(ReadComponentFileIntoTempList(LibraryFolder() + name + ".p"), 0);
        int32_t groups = 0, pads = 0;
        // Temp rows run from 1 to the count; each file must give exactly one group and at least
        // one pad.
        for (int32_t r = 1; r <= TempComponentCount(); ++r) {
            groups += TempComponentRow(r).Kind == ItemKind::Group;
            pads += TempComponentRow(r).Kind == ItemKind::Pad;
        }
        EXPECT_EQ(groups, 1);
        EXPECT_GT(pads, 0);
    }
}

}  // namespace
