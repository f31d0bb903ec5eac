// The library and the sample schematics the build writes beside wiremill: every file reads back as a
// component or symbol with its Part ID prefix and value (or NetName), the pin numbers of each component
// are the pads of its layout footprint, and each sample schematic's netlist, read as the layout program
// reads it, links to the sample layout of the same name with every part, pin and connection in place;
// the labels of every part, in the samples and alone in each turn, can be read clear of the drawing.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <numeric>
#include <set>

#include "components/component_files.h"
#include "layout_document/document_tables.h"
#include "layout_document/file_errors.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_pad_planes.h"
#include "layout_document/item_trace.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_roles.h"
#include "layout_document/layout_table.h"
#include "layout_document/legacy_footprint_catalogue.h"
#include "layout_document/legacy_footprints.h"
#include "layout_document/linked_netlist.h"
#include "layout_document/linked_netlist_match.h"
#include "layout_document/program_roles.h"
#include "netlist_export/netlist_reading.h"
#include "schematic_document/component_files.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/item_group.h"
#include "schematic_document/item_pin.h"
#include "schematic_document/item_text.h"
#include "schematic_document/schematic_file.h"
#include "schematic_document/schematic_roles.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_document/schematic_types.h"
#include "schematic_document/temp_component.h"
#include "label_clearance.h"
#include "sheet_builder.h"

namespace {

const std::string kWiremillFolder = std::string(WIREMILL_PROGRAM_DIR) + "/";
const std::string kTracemillFolder = std::string(TRACEMILL_PROGRAM_DIR) + "/";

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
}

// What one library file holds once read into the temp list.
struct LibraryItem {
    int16_t GroupKind = 0;
    std::string Label1;  // value or NetName
    std::string Label2;  // Part ID
    std::vector<int16_t> PinNumbers;
    std::vector<std::string> SymbolNetNames;
};

LibraryItem ReadLibraryItem(const std::string& path) {
    LibraryItem item;
    EXPECT_EQ(wiremill::ReadComponentFileIntoTempList(path), 0);
    for (int32_t row = 1; row <= TempComponentCount(); ++row) {
        const TempComponentEntry& e = TempComponentRow(row);
        if (e.Kind == wiremill::SchematicItemKind::Group && e.OldParent == 0) {
            const wiremill::SchematicGroupRecord& g = wiremill::GroupRecordAt(e.RecordIndex);
            item.GroupKind = g.Kind;
            item.Label1 = g.Label1.Text;
            item.Label2 = g.Label2.Text;
        } else if (e.Kind == wiremill::SchematicItemKind::Pin) {
            item.PinNumbers.push_back(wiremill::PadRecordAt(e.RecordIndex).PinNumber);
            item.SymbolNetNames.push_back(wiremill::PadRecordAt(e.RecordIndex).SymbolNetName);
        }
    }
    ClearTempComponentList();
    return item;
}

std::vector<std::string> FileNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".s") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class SchematicLibrary : public ::testing::Test {
   protected:
    void SetUp() override { sheet_builder::ResetTestSheet(); }
    void TearDown() override { ClearTempComponentList(); }
};

TEST_F(SchematicLibrary, EveryComponentHasItsPrefixValueAndDistinctNumberedPins) {
    const std::vector<std::string> names = FileNames(kWiremillFolder + "SchComponents_Library");
    for (const char* expected : {"Resistor", "Capacitor", "Capacitor polarised", "Inductor", "Diode", "LED",
                                 "Diode Zener", "Transistor NPN", "Transistor PNP", "MOSFET N-channel",
                                 "MOSFET P-channel", "Regulator 7805", "Crystal", "Switch pushbutton", "Fuse",
                                 "Relay SPDT", "555 timer", "74HC04 hex inverter", "74HC00 quad NAND",
                                 "LM358 dual op amp", "ATtiny85 (DIP-8)", "ATtiny84 (DIP-14)",
                                 "ATtiny2313 (DIP-20)", "ATmega328P (DIP-28)", "Header 1x01", "Header 1x10"}) {
        EXPECT_TRUE(std::binary_search(names.begin(), names.end(), expected)) << expected;
    }
    const std::map<std::string, std::string> prefixes = {
        {"Resistor", "R"}, {"Capacitor", "C"}, {"Inductor", "L"}, {"Diode", "D"}, {"LED", "D"},
        {"Transistor NPN", "Q"}, {"MOSFET P-channel", "Q"}, {"Regulator 7805", "U"}, {"Crystal", "Y"},
        {"Switch pushbutton", "SW"}, {"Fuse", "F"}, {"Relay SPDT", "K"}, {"555 timer", "U"}, {"Header 1x04", "J"}};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(wiremill::IsComponentNameValid(name));
        const LibraryItem item = ReadLibraryItem(kWiremillFolder + "SchComponents_Library/" + name + ".s");
        EXPECT_EQ(item.GroupKind, wiremill::SchematicGroupKind::Component);
        EXPECT_FALSE(item.Label1.empty());
        // A bare prefix: the component dialog's automatic Part ID numbers it.
        ASSERT_FALSE(item.Label2.empty());
        EXPECT_EQ(item.Label2.find_first_of("0123456789"), std::string::npos);
        if (prefixes.count(name) != 0) {
            EXPECT_EQ(item.Label2, prefixes.at(name));
        }
        ASSERT_FALSE(item.PinNumbers.empty());
        const std::set<int16_t> distinct(item.PinNumbers.begin(), item.PinNumbers.end());
        EXPECT_EQ(distinct.size(), item.PinNumbers.size());
        EXPECT_EQ(distinct.count(0), 0u);
    }
}

TEST_F(SchematicLibrary, PinNumbersAreThePadsOfTheMatchingFootprints) {
    InitLegacyComponents();
    BuildLegacyComponentPrototypes();
    // Component, catalogue footprint, and how many of its pads the symbol leaves out (a mounting hole).
    const struct {
        const char* component;
        int32_t footprint;
        int16_t unused;
    } rows[] = {
        {"Resistor", 123, 0},          {"Capacitor", 4, 0},          {"Capacitor polarised", 21, 0},
        {"Diode", 88, 0},              {"Diode Zener", 93, 0},       {"LED", 115, 0},
        {"Crystal", 83, 0},            {"Transistor NPN", 133, 0},   {"Transistor PNP", 133, 0},
        {"MOSFET N-channel", 133, 0},  {"MOSFET P-channel", 133, 0}, {"Regulator 7805", 134, 1},
        {"Regulator LM317", 135, 0},   {"Bridge rectifier", 95, 0},  {"Potentiometer", 117, 0},
        {"555 timer", 99, 0},          {"LM358 dual op amp", 99, 0}, {"ATtiny85 (DIP-8)", 99, 0},
        {"74HC00 quad NAND", 100, 0},  {"74HC04 hex inverter", 100, 0}, {"ATtiny84 (DIP-14)", 100, 0},
        {"ATtiny2313 (DIP-20)", 103, 0}, {"ATmega328P (DIP-28)", 108, 0}, {"Header 1x02", 50, 0},
        {"Header 1x05", 53, 0},        {"Header 1x10", 58, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.component);
        const LegacyPrototype* footprint = FindLegacyPrototype(row.footprint);
        ASSERT_NE(footprint, nullptr);
        LibraryItem item = ReadLibraryItem(kWiremillFolder + "SchComponents_Library/" + row.component + ".s");
        std::sort(item.PinNumbers.begin(), item.PinNumbers.end());
        std::vector<int16_t> pads(footprint->PinCount - row.unused);
        std::iota(pads.begin(), pads.end(), int16_t{1});
        EXPECT_EQ(item.PinNumbers, pads);
    }
}

TEST_F(SchematicLibrary, SymbolsCarryTheirNetNameOnTheirOnePin) {
    const std::vector<std::string> names = FileNames(kWiremillFolder + "SchSymbols_Library");
    const struct {
        const char* name;
        const char* netName;  // nullptr: a mark without a pin
    } rows[] = {{"GND", "GND"}, {"VCC", "VCC"}, {"+5V", "+5V"}, {"+3V3", "+3V3"},
                {"Signal label", "SIGNAL"}, {"Port", "PORT"}, {"No connect", nullptr}};
    EXPECT_EQ(names.size(), std::size(rows));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const LibraryItem item = ReadLibraryItem(kWiremillFolder + "SchSymbols_Library/" + row.name + ".s");
        EXPECT_EQ(item.GroupKind, wiremill::SchematicGroupKind::Symbol);
        if (row.netName == nullptr) {
            EXPECT_TRUE(item.PinNumbers.empty());
            continue;
        }
        EXPECT_EQ(item.Label1, row.netName);
        ASSERT_EQ(item.SymbolNetNames.size(), 1u);
        EXPECT_EQ(item.SymbolNetNames[0], row.netName);
    }
}

// Each component and symbol placed alone as the placing tool places it, turned whole with its texts to
// each of its four sides (as drawn, a quarter turn left, upside down with the texts upright, a quarter
// turn right) and mirrored, numbered with a two-digit Part ID before it turns: its Part ID, value (a
// symbol's NetName) and pin numbers stand clear of its lines, marks and pin names and of each other.
// (Turned by the body alone a part keeps its texts level, and their boxes no longer cover the boxes
// they had: the user drags them clear, as the samples do.)
TEST_F(SchematicLibrary, LabelsStandClearOfEachPartInEachTurn) {
    namespace Orientation = wiremill::ComponentOrientation;
    int32_t placed = 0;
    for (const char* folder : {"SchComponents_Library/", "SchSymbols_Library/"}) {
        for (const std::string& name : FileNames(kWiremillFolder + folder)) {
            for (const int16_t turn : {Orientation::BodyAndTextUp, Orientation::BodyAndTextLeft,
                                       Orientation::BodyDownTextUp, Orientation::BodyAndTextRight,
                                       Orientation::FlipRightToLeft}) {
                SCOPED_TRACE(name + " in turn " + std::to_string(turn));
                sheet_builder::ResetTestSheet();
                ASSERT_EQ(wiremill::ReadComponentFileIntoTempList(kWiremillFolder + folder + name + ".s"), 0);
                for (int32_t row = 1; row <= TempComponentCount(); ++row) {
                    const TempComponentEntry& item = TempComponentRow(row);
                    if (item.Kind != wiremill::SchematicItemKind::Group) continue;
                    wiremill::SchematicGroupRecord& g = wiremill::GroupRecordAt(item.RecordIndex);
                    if (g.Kind == wiremill::SchematicGroupKind::Component) g.Label2.Text += "12";
                }
                wiremill::RotateTempComponent(turn);
                gdi::Rect screen{};
                wiremill::MoveTempComponentTo({3000, 3000}, &screen);
                wiremill::CopyComponentListToLayout();
                ClearTempComponentList();
                const std::vector<std::string> clashes = label_clearance::FindLabelClashes();
                EXPECT_TRUE(clashes.empty()) << Lines(clashes);
                ++placed;
            }
        }
    }
    EXPECT_GT(placed, 5 * 40);
}

// The layout's copper connections: pads, corners and traces joined, and every pad tied to the ground
// plane of the bottom layer in one set.
class BoardNets {
   public:
    BoardNets() : parent_(LayoutHighestUsed() + 2) {
        std::iota(parent_.begin(), parent_.end(), 0);
        const int32_t plane = LayoutHighestUsed() + 1;
        for (int32_t e = 1; e <= LayoutHighestUsed(); ++e) {
            const LayoutEntry& row = LayoutEntryAt(e);
            if (row.Kind == ItemKind::Trace) Join(TraceRecordAt(row.RecordIndex).End1, TraceRecordAt(row.RecordIndex).End2);
            if (row.Kind == ItemKind::Pad && (PadRecordAt(row.RecordIndex).PlaneConnections & PlaneConnection::BottomMask) != 0)
                Join(e, plane);
        }
    }
    int32_t Find(int32_t e) {
        while (parent_[e] != e) e = parent_[e] = parent_[parent_[e]];
        return e;
    }

   private:
    void Join(int32_t a, int32_t b) { parent_[Find(a)] = Find(b); }
    std::vector<int32_t> parent_;
};

// The pad entry of a pin of a matched component group; 0 when the group has no such pad.
int32_t FindPad(int32_t group, int16_t pin) {
    for (int32_t e = 1; e <= LayoutHighestUsed(); ++e) {
        const LayoutEntry& row = LayoutEntryAt(e);
        if (row.Parent == group && row.Kind == ItemKind::Pad && PadRecordAt(row.RecordIndex).Pin == pin) return e;
    }
    return 0;
}

class SampleSchematics : public ::testing::Test {
   protected:
    void TearDown() override {
        wiremill::UserOrigin() = {0, 0};
        InitNetList();
        SetProgramRoles(ProgramRoles{});
        wiremill::InstallSchematicProgramRoles();
    }
};

TEST_F(SampleSchematics, EachLinksToItsSampleLayoutWithEveryPartPinAndConnection) {
    const struct {
        const char* sample;
        int32_t nets;
        int32_t connections;
    } rows[] = {{"Sample LED flasher", 8, 28}, {"Sample 5V power supply", 6, 21}};
    for (const auto& row : rows) {
        const std::string sample = row.sample;
        SCOPED_TRACE(sample);
        // The schematic opens as the program opens it.
        sheet_builder::ResetTestSheet();
        wiremill::InitSheetBank();
        ASSERT_EQ(wiremill::ReadSchematicFile(kWiremillFolder + sample + ".sch"), FileError::Ok);
        EXPECT_EQ(wiremill::SheetCount(), 1);
        EXPECT_GT(sheet_builder::CountEntriesOfKind(wiremill::SchematicItemKind::Wire), 10);

        // The layout first: a new layout empties the linked netlist.
        InitLayoutDocumentTables();
        InstallLayoutProgramRoles();
        ASSERT_EQ(ReadLayoutFile(kTracemillFolder + sample + ".pcb"), FileError::Ok);
        int32_t errors = 0;
        int32_t warnings = 0;
        ASSERT_EQ(ReadNetListFromSchematicFile(kWiremillFolder + sample + ".sch", &errors, &warnings), FileError::Ok);
        EXPECT_EQ(errors, 0);
        EXPECT_EQ(warnings, 0);
        ASSERT_EQ(LinkedNetCount(), row.nets);
        ASSERT_EQ(LinkedConnectionCount(), row.connections);
        MatchNetListPartsToComponents();
        for (int32_t p = 1; p <= LinkedPartCount(); ++p) {
            SCOPED_TRACE(LinkedPartAt(p).PartID);
            EXPECT_NE(LinkedPartAt(p).MatchedEntry, 0);
            EXPECT_EQ(LinkedPartAt(p).IsDuplicate, 0);
        }
        // Every pin of a net is a pad of its part, the pads of one net are joined on the board, and
        // the pads of different nets are not.
        BoardNets board;
        std::map<int32_t, int32_t> boardSetOfNet;
        int32_t connections = 0;
        for (int32_t net = 1; net <= LinkedNetCount(); ++net) {
            for (int32_t c = LinkedNetAt(net).FirstConnection; c != 0; c = LinkedConnectionAt(c).NextConnection) {
                const LinkedNetListConnection& k = LinkedConnectionAt(c);
                SCOPED_TRACE(LinkedPartAt(k.Part).PartID + "-" + std::to_string(k.PinNumber));
                const int32_t pad = FindPad(LinkedPartAt(k.Part).MatchedEntry, k.PinNumber);
                ASSERT_NE(pad, 0);
                const int32_t set = board.Find(pad);
                if (boardSetOfNet.count(net) == 0) boardSetOfNet[net] = set;
                EXPECT_EQ(set, boardSetOfNet[net]) << "net " << LinkedNetAt(net).Name;
                ++connections;
            }
        }
        EXPECT_EQ(connections, row.connections);
        std::set<int32_t> sets;
        for (const auto& [net, set] : boardSetOfNet) sets.insert(set);
        EXPECT_EQ(sets.size(), boardSetOfNet.size());
    }
}

// Every Part ID and value (and a symbol's NetName) the samples show stands clear of everything drawn
// on the sheet, its own part's symbol included, and of other parts' labels: no label's box meets the
// box of a line, arc, rectangle, text, pin, wire or corner, nor another part's label's box. Measured on
// the ink as well, the pin numbers keep clear of the drawing and of the labels too.
TEST_F(SampleSchematics, LabelsStandClearOfTheSymbolsWiresAndOtherLabels) {
    namespace SchematicItemKind = wiremill::SchematicItemKind;
    for (const char* sample : {"Sample LED flasher", "Sample 5V power supply"}) {
        SCOPED_TRACE(sample);
        sheet_builder::ResetTestSheet(0.5f);
        wiremill::InitSheetBank();
        ASSERT_EQ(wiremill::ReadSchematicFile(kWiremillFolder + sample + ".sch"), FileError::Ok);
        struct Box {
            std::string name;
            gdi::Rect rect;
            int32_t group;  // the label's group entry; 0 for drawn items
        };
        std::vector<Box> drawn;
        std::vector<Box> labels;
        for (int32_t slot = 1; slot <= wiremill::LayoutHighestUsed(); ++slot) {
            const wiremill::SchematicEntry& e = wiremill::EntryAt(slot);
            switch (e.Kind) {
                case SchematicItemKind::Line:
                case SchematicItemKind::Arc:
                case SchematicItemKind::Rectangle:
                case SchematicItemKind::Text:
                case SchematicItemKind::Pin:
                case SchematicItemKind::Wire:
                case SchematicItemKind::WireCorner:
                    drawn.push_back({"entry " + std::to_string(slot) + " of kind " + std::to_string(e.Kind),
                                     wiremill::GetItemScreenRect(e.Kind, e.RecordIndex), 0});
                    break;
                case SchematicItemKind::Group: {
                    const wiremill::SchematicGroupRecord& g = wiremill::GroupRecordAt(e.RecordIndex);
                    if (g.Kind != wiremill::SchematicGroupKind::Component && g.Kind != wiremill::SchematicGroupKind::Symbol)
                        break;
                    for (const wiremill::GroupLabel* label : {&g.Label1, &g.Label2}) {
                        if (label->Text.empty() || label->Shown == 0) continue;
                        gdi::Rect box;
                        wiremill::GetStringScreenRect(label->Text, label->Height, 1, label->Orientation,
                                                      {wiremill::ToCanvas(label->X), wiremill::ToCanvas(label->Y)},
                                                      kTrue, kTrue, &box);
                        labels.push_back({"label \"" + label->Text + "\"", box, slot});
                    }
                    break;
                }
                default: break;
            }
        }
        ASSERT_GT(labels.size(), 10u);
        const auto meet = [](const gdi::Rect& a, const gdi::Rect& b) {
            return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
        };
        for (size_t i = 0; i < labels.size(); ++i) {
            for (const Box& item : drawn) {
                EXPECT_FALSE(meet(labels[i].rect, item.rect)) << labels[i].name << " meets " << item.name;
            }
            // A part's own two labels stand as two lines of one note, their boxes touching.
            for (size_t j = i + 1; j < labels.size(); ++j) {
                if (labels[j].group == labels[i].group) continue;
                EXPECT_FALSE(meet(labels[i].rect, labels[j].rect)) << labels[i].name << " meets " << labels[j].name;
            }
        }
        const std::vector<std::string> clashes = label_clearance::FindLabelClashes();
        EXPECT_TRUE(clashes.empty()) << Lines(clashes);
    }
}

}  // namespace
