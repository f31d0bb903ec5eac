#include "components/component_library.h"


#include "components/component_files.h"
#include "layout_document/file_errors.h"
#include "layout_document/item_dispatch.h"
#include "layout_document/layout_table.h"
#include "layout_document/legacy_component_expansion.h"
#include "layout_document/legacy_footprint_catalogue.h"
#include "layout_document/legacy_footprints.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"

namespace {

// Where pin 1 of each footprint is placed: well inside the coordinates a file stores.
constexpr int32_t kPlaceX = 5000;
constexpr int32_t kPlaceY = 5000;

std::string CleanName(const std::string& description) {
    std::string name;
    for (char c : description) name += std::string("\\/:*?\"<>|").find(c) == std::string::npos ? c : '-';
    return name;
}

std::string TrimEnd(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

std::string LegacyFootprintComponentName(int32_t type) {
    if (type < 1 || type > kLegacyFootprintCount) return "";
    // A name too long loses its trailing part in brackets (the supplier's numbers), then its end.
    const auto shortened = [](int32_t t) {
        std::string name = CleanName(LegacyFootprintDescription(t));
        const size_t limit = static_cast<size_t>(kLongestComponentName);
        const size_t bracket = name.rfind('(');
        if (name.size() > limit && bracket != std::string::npos && bracket > 0) name = TrimEnd(name.substr(0, bracket));
        if (name.size() > limit) name = TrimEnd(name.substr(0, limit));
        return name;
    };
    const std::string name = shortened(type);
    // Two footprints that would share a name are told apart by their numbers.
    for (int32_t other = 1; other <= kLegacyFootprintCount; ++other) {
        if (other == type || shortened(other) != name) continue;
        const std::string suffix = " #" + std::to_string(type);
        return TrimEnd(name.substr(0, kLongestComponentName - suffix.size())) + suffix;
    }
    return name;
}

int32_t WriteLegacyFootprintLibrary(const std::string& folder) {
    if (LegacyPrototypesBuilt() == kFalse) {
        BuildLegacyComponentPrototypes();
        SetLegacyPrototypesBuilt(kTrue);
    }
    int32_t written = 0;
    for (int32_t type = 1; type <= kLegacyFootprintCount; ++type) {
        ClearLayout();
        ClearUndoList();
        LegacyComponentRecord component;
        component.PrototypeType = static_cast<int16_t>(type);
        component.X = kPlaceX;
        component.Y = kPlaceY;
        // Entry 1 is reserved for the component's group, so its items follow it.
        LayoutEntry reserved;
        reserved.Kind = ItemKind::Group;
        const int32_t groupEntry = AddLayoutEntry(reserved);
        if (ExpandCompIntoIndividualItems(component, groupEntry, kFalse) != FileError::Ok) continue;
        SelectEntryTree(groupEntry);
        if (WriteSelectionToComponentFile(folder + LegacyFootprintComponentName(type) + ".p") == FileError::Ok)
            ++written;
    }
    ClearLayout();
    ClearUndoList();
    return written;
}
