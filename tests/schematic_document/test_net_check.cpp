// The interactive netlist check: each problem reported through the netlist report role with its item
// selected, errors stopping the run, warnings going on, stopping or going quiet, the summary boxes,
// and the sheet left live. Also this program's file roles: its error texts and its entry format.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "layout_document/file_errors.h"
#include "layout_document/file_primitives.h"
#include "layout_document/program_roles.h"
#include "platform/settings_store.h"
#include "schematic_document/item_text.h"
#include "schematic_document/net_extraction.h"
#include "schematic_document/netlist_tables.h"
#include "schematic_document/page_sizes.h"
#include "schematic_document/schematic_file.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_file_fixture.h"
#include "sheet_builder.h"
#include "tests/support/message_box_recorder.h"

namespace wiremill {
using namespace sheet_builder;
using namespace schematic_fixture;

namespace {

// Records one call of the fake report role: the message and warning flag it received, the sheet
// live at that moment, and whether the slot in g_reportedSlot was selected then.
struct Report {
    std::string message;
    int16_t warning;
    std::string sheet;
    bool itemSelected;
};
// The scripted reply to one report. The role returns cancelled and writes doNotShow back through
// its pointer; the tests use 0 for off and -1 for on.
struct ReportAnswer {
    int16_t cancelled;
    int16_t doNotShow;
};

// The role callbacks are lambdas without captures, so they reach the fixture's containers and
// counter through these pointers. SetUp sets them and TearDown clears them to null.
std::vector<Report>* g_reports = nullptr;
std::deque<ReportAnswer>* g_answers = nullptr;
int32_t* g_saves = nullptr;
// This is not reset between tests. Each test that checks itemSelected first sets it to the slot it
// expects the report to select.
int32_t g_reportedSlot = 0;

class NetCheck : public SchematicFileTest {
   protected:
    void SetUp() override {
        SchematicFileTest::SetUp();
        // The roles are saved before any fake is installed, so TearDown can put the document's own
        // roles back.
        saved_ = Roles();
        g_reports = &reports_;
        g_answers = &answers_;
        g_saves = &saves_;
        InstallReportRoles();
    }
    // The sheet's reset installs the document's roles again: the report and save roles go over them.
    static void InstallReportRoles() {
        // Starts from the current roles, so only the report and save roles are replaced and every
        // other role stays the document's.
        ProgramRoles r = Roles();
        r.ShowNetlistReport = [](const std::string& message, int16_t warning, int16_t* doNotShow) -> int16_t {
            bool selected = false;
            // Scans the used slots from 1 upward. If the reported slot is outside that range or
            // not selected, selected stays false.
            for (int32_t slot = 1; slot <= LayoutHighestUsed(); ++slot) {
                if (EntryAt(slot).Selected != 0 && slot == g_reportedSlot) selected = true;
            }
            g_reports->push_back({message, warning, LiveSheetName(), selected});
            // With the queue empty, the reply is cancel (-1) with doNotShow off, so any report the
            // test did not script stops the run.
            ReportAnswer a{-1, 0};
            if (!g_answers->empty()) {
                a = g_answers->front();
                g_answers->pop_front();
            }
            *doNotShow = a.doNotShow;
            return a.cancelled;
        };
        // Counts each save and reports success without writing a file.
        r.SaveLayoutCommand = []() -> int16_t {
            ++*g_saves;
            return 0;
        };
        SetProgramRoles(r);
    }
    void TearDown() override {
        // The roles are restored and the pointers cleared before the base fixture tears down.
        SetProgramRoles(saved_);
        g_reports = nullptr;
        g_answers = nullptr;
        g_saves = nullptr;
        SchematicFileTest::TearDown();
    }
    // Two components wired pin to pin: no problem at all.
    void AddCleanPair() {
        std::vector<int32_t> a;
        std::vector<int32_t> b;
        // Both components get one pin each, and those pins are then joined by a single wire.
        AddComponent("U1", "X", {{1, ""}}, 1000, &a);
        AddComponent("U2", "X", {{1, ""}}, 3000, &b);
        AddTestWire(a[0], b[0]);
    }
    ProgramRoles saved_;
    std::vector<Report> reports_;
    std::deque<ReportAnswer> answers_;
    int32_t saves_ = 0;
    MessageBoxRecorder boxes_;
};

TEST_F(NetCheck, ACleanSchematicEndsWithTheInformationBoxOrOffersToSave) {
    const std::string done = "Checking the netlist for errors is complete.\r\n\r\nNo errors or warnings found.";
    AddCleanPair();
    // With Modified at 0, the run ends on the information box alone, with no offer to save.
    SchematicDocument().Modified = 0;
    ExtractNetlist(true, true, true);
    EXPECT_TRUE(reports_.empty());
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, done);
    EXPECT_EQ(boxes_.Calls()[0].icon, platform::Icon::Information);
    // The clean pair's net, at index 1, is given number 1.
    EXPECT_EQ(TheNetlist().Nets[1].Number, 1);

    const struct {
        platform::Answer answer;
        int32_t saves;
    } answers[] = {{platform::Answer::No, 0}, {platform::Answer::Yes, 1}};
    for (const auto& a : answers) {
        SCOPED_TRACE(static_cast<int>(a.answer));
        boxes_.Clear();
        saves_ = 0;
        // Any nonzero Modified adds the save question. Yes runs the save role once, and Modified
        // stays -1 because the fake save changes nothing.
        SchematicDocument().Modified = -1;
        boxes_.QueueAnswer(a.answer);
        ExtractNetlist(true, true, true);
        ASSERT_EQ(boxes_.Calls().size(), 1u);
        EXPECT_EQ(boxes_.Calls()[0].text, done + "\r\n\r\nThe schematic has changed.  Save the file?");
        EXPECT_EQ(boxes_.Calls()[0].buttons, platform::Buttons::YesNo);
        EXPECT_EQ(boxes_.Calls()[0].title, "Wiremill");
        EXPECT_EQ(saves_, a.saves);
        EXPECT_EQ(SchematicDocument().Modified, -1);
    }
}

TEST_F(NetCheck, AnErrorStopsTheRunOnItsSheetWithTheItemSelectedAndNoSummary) {
    AddCleanPair();
    // The faulty component goes on the second sheet while the run starts from Sheet1, so the
    // report must arrive with Second made live.
    ASSERT_TRUE(AddNewSheet("Second"));
    std::vector<int32_t> pins;
    AddComponent("", "X", {{1, ""}}, 1000, &pins);  // no Part ID
    // The report role checks that this pin's slot is selected at the moment the error is shown.
    g_reportedSlot = pins[0];
    ASSERT_TRUE(SwitchToSheet("Sheet1"));
    ExtractNetlist(true, true, true);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].message,
              "\r\nThe selected component has not been assigned a \"Part ID\" (i.e. U1 or R3).\r\n\r\n"
              "Double click on the component and set its \"Part ID\" field in the \"Components Properties\" "
              "dialog box.");
    EXPECT_EQ(reports_[0].warning, 0);
    EXPECT_EQ(reports_[0].sheet, "Second");
    EXPECT_TRUE(reports_[0].itemSelected);
    EXPECT_TRUE(boxes_.Calls().empty());
    EXPECT_EQ(LiveSheetName(), "Second");
    EXPECT_EQ(TheNetlist().ErrorCount, 1);
    // A silent run counts the same problem, shows nothing and leaves the starting sheet live.
    reports_.clear();
    ASSERT_TRUE(SwitchToSheet("Sheet1"));
    Save();
    EXPECT_TRUE(reports_.empty());
    EXPECT_EQ(LiveSheetName(), "Sheet1");
    EXPECT_EQ(TheNetlist().ErrorCount, 1);
}

// Each case builds one problem on a fresh schematic and returns the slot the report should select.
// Errors carry warning 0 and warnings carry -1.
TEST_F(NetCheck, TheMessagesOfEachProblem) {
    struct Case {
        const char* name;
        std::function<int32_t()> build;  // the slot reported
        const char* message;
        int16_t warning;
    };
    const Case cases[] = {
        {"duplicate Part ID as the second writes it",
         [] {
             // R1 and r1 count as one Part ID sharing pin 1, and the message names the second
             // component in its own spelling.
             AddComponent("R1", "10k", {{1, ""}}, 1000, nullptr);
             std::vector<int32_t> p;
             AddComponent("r1", "10k", {{1, ""}}, 2000, &p);
             return p[0];
         },
         "Duplicate use of:  r1\r\n\r\nThe selected component has been assigned a \"PartID\" that is also assigned "
         "to another component.  Both components share the ID  \"r1\"  and both also share one or more pin "
         "numbers.\r\n\r\nDouble click on the selected component and change the \"Part ID\" field so that it is "
         "unique.",
         0},
        {"pin without a group", [] { return AddTestPin(100, 100); },
         "\r\nThe selected pin is not part of any component.  All pins in a schematic must be grouped together with "
         "their component.\r\n\r\nUse the \"Group to make component\" command to build pins into a component.",
         0},
        {"pin of an overlay counts as one of a plain group",
         [] {
             const int32_t pin = AddTestPin(100, 100);
             // A pin inside an overlay group is reported with the group message, not the
             // ungrouped-pin message.
             AddTestGroup({pin}, SchematicGroupKind::Overlay);
             return pin;
         },
         "\r\nThe selected group includes a pin, but the group has not been properly made into a component.\r\n\r\n"
         "The selection must be \"Ungrouped\", then built into a component using the \"Group to make component\" "
         "command.",
         0},
        {"pin number 0",
         [] {
             std::vector<int32_t> p;
             AddComponent("U9", "X", {{0, ""}}, 1000, &p);
             return p[0];
         },
         "The selected component includes one or more pins that do not have pin numbers.\r\n\r\nTo correct the "
         "problem, the component must be first ungrouped.  Then assign pin numbers by double clicking on each pin "
         "and filling in the \"Pin number\" field.  Finally rebuild the component using the \"Group to make "
         "component\" command.  Be sure to select the pin number for each lead of the schematic component so that "
         "it matches the pin number of the PCB component footprint.",
         0},
        {"symbol without a NetName",
         [] {
             std::vector<int32_t> p;
             AddComponent("U1", "X", {{1, ""}}, 1000, &p);
             // A port with an empty name, wired to a pin so that it sits on a net.
             const int32_t port = AddPort("", 3000, 1000);
             AddTestWire(p[0], port);
             return port;
         },
         "\r\nThe selected symbol does not have a NetName assigned to it.  Symbols are used to name a net of wires "
         "and connections.\r\n\r\nEither remove this symbol from the schematic or double click on it and fill in "
         "the \"NetName\" field.",
         0},
        {"two NetNames on one net",
         [] {
             std::vector<int32_t> p;
             AddComponent("U1", "X", {{1, ""}}, 1000, &p);
             // Both ports are wired to the same pin, so VCC and GND name one net. GND, added
             // second, is the one reported.
             AddTestWire(p[0], AddPort("VCC", 3000, 1000));
             const int32_t gnd = AddPort("GND", 3000, 2000);
             AddTestWire(p[0], gnd);
             return gnd;
         },
         "The selected symbol is connected to a net with two different NetNames.  Only one NetName is "
         "allowed.\r\n\r\nThis symbol has the NetName \"GND\".  However it is attached to a net with the name "
         "\"VCC\".\r\n\r\nEither remove this symbol from the net or make sure that all symbols attached to the net "
         "have the same name.\r\n\r\nTo change a symbol's NetName, double click on it.",
         0},
        {"corner with one wire",
         [] {
             std::vector<int32_t> p;
             AddComponent("U1", "X", {{1, ""}}, 1000, &p);
             // A corner joined to only one wire is reported as a warning (-1), not an error.
             const int32_t corner = AddTestCorner(3000, 3000);
             AddTestWire(p[0], corner);
             return corner;
         },
         "The selected corner is only connected to one wire.  This indicates a wire that is not properly connected "
         "at both ends.\r\n\r\nCheck the wire and either delete it or drag the wire's end to the desired connection "
         "point (either a corner or component pin).\r\n\r\nAnother option is to terminate the wire by connecting it "
         "to a \"Port\" symbol.",
         -1},
        {"wire on no net", [] { return AddTestWire(AddTestCorner(0, 0), AddTestCorner(0, 500)); },
         "The selected wire is not connected to a net.  This indicates that the wire is not properly connected to "
         "any component.\r\n\r\nCheck the wire and either delete it or drag the wire's ends to the desired "
         "connection points (either corners or component pins).\r\n\r\nUse the \"Line\" button on the side toolbar "
         "to draw lines in a schematic that are not wires.",
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // StartSchematic resets the sheet, so the fake roles must be installed again for every
        // case.
        StartSchematic();
        InstallReportRoles();
        reports_.clear();
        boxes_.Clear();
        g_reportedSlot = c.build();
        // No answer is queued, so the single report gets the default cancel.
        ExtractNetlist(true, false, false);
        ASSERT_EQ(reports_.size(), 1u);
        EXPECT_EQ(reports_[0].message, c.message);
        EXPECT_EQ(reports_[0].warning, c.warning);
        EXPECT_TRUE(reports_[0].itemSelected);
        // Cancel stops a warning's run as well: no summary.
        EXPECT_TRUE(boxes_.Calls().empty());
    }
}

// Both sheets get a loose wire. The run starts with Second live, yet the first report comes from
// Sheet1.
TEST_F(NetCheck, WarningsGoOnAndCanBeSilencedForTheRestOfTheRun) {
    AddCleanPair();
    AddTestWire(AddTestCorner(0, 0), AddTestCorner(0, 500));
    ASSERT_TRUE(AddNewSheet("Second"));
    AddTestWire(AddTestCorner(0, 0), AddTestCorner(0, 500));
    ASSERT_TRUE(SwitchToSheet("Second"));

    // Each reply continues and keeps later warnings shown, so both warnings are reported and the
    // run ends on the summary box.
    answers_ = {{0, 0}, {0, 0}};  // Continue twice
    ExtractNetlist(true, true, true);
    ASSERT_EQ(reports_.size(), 2u);
    EXPECT_EQ(reports_[0].sheet, "Sheet1");
    EXPECT_EQ(reports_[1].sheet, "Second");
    // The run leaves live the sheet of the last report shown.
    EXPECT_EQ(LiveSheetName(), "Second");
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text,
              "Checking the netlist is complete.\r\n\r\nSummary of results:\r\n      0 errors\r\n      2 warnings");
    EXPECT_EQ(boxes_.Calls()[0].icon, platform::Icon::Warning);

    // "Do not show other warnings" at the first: the second is counted only; the first's sheet stays.
    reports_.clear();
    boxes_.Clear();
    // Only one reply is queued. With doNotShow on, the second warning never reaches the role, so
    // the default cancel is never used.
    answers_ = {{0, -1}};
    ExtractNetlist(true, true, true);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(LiveSheetName(), "Sheet1");
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_NE(boxes_.Calls()[0].text.find("      2 warnings"), std::string::npos);

    // Cancel at a warning stops the run without a summary.
    reports_.clear();
    boxes_.Clear();
    // The first warning is cancelled: it is still recorded, and the second is never reported.
    answers_ = {{-1, 0}};
    ExtractNetlist(true, true, true);
    EXPECT_EQ(reports_.size(), 1u);
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_F(NetCheck, OneWarningIsSingular) {
    AddCleanPair();
    AddTestWire(AddTestCorner(0, 0), AddTestCorner(0, 500));
    answers_ = {{0, 0}};
    ExtractNetlist(true, true, true);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    // The last 10 characters show the count with no plural s.
    EXPECT_EQ(boxes_.Calls()[0].text.substr(boxes_.Calls()[0].text.size() - 10), " 1 warning");
}

TEST_F(NetCheck, FileErrorsAndEntriesGoThroughThisProgramsRoles) {
    // The message quotes the file name exactly as passed.
    ShowFileErrorMessage(FileError::NotValid, "a.sch");
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, "The file \"a.sch\" is not a valid Wiremill file.");

    // A text holding a byte outside ASCII, to check that it is read back byte for byte.
    const int32_t text = AddTestText(100, 200, "R\xb5");
    const std::string path = folder_.File("entry.bin");
    BinaryFile out;
    ASSERT_EQ(OpenBinaryFileForWriting(path, &out), FileError::Ok);
    // The write and the later read both start from the same scramble state.
    FileIO().ScrambleState = 4321;
    const SchematicEntry& e = EntryAt(text);
    ASSERT_EQ(CallWriteLayoutToFile(out, text, e.Kind, e.RecordIndex, e.Parent, e.NextMember), FileError::Ok);
    ASSERT_EQ(CloseBinaryFile(&out), FileError::Ok);

    BinaryFile in;
    ASSERT_EQ(OpenBinaryFileForReading(path, &in), FileError::Ok);
    FileIO().ScrambleState = 4321;
    // The reader is given a budget of 1000 bytes, enough for this one entry.
    FileIO().BytesLeft = 1000;
    // The outputs start at values the reader must overwrite; parent comes back as 0 and end as 0.
    int32_t slot = 0, record = 0, parent = -1, next = -1;
    int16_t kind = 0, end = 0;
    ASSERT_EQ(CallReadLayoutEntryFromFile(in, &slot, &kind, &record, &parent, &next, &end), FileError::Ok);
    CloseBinaryFile(&in);
    EXPECT_EQ(slot, text);
    EXPECT_EQ(kind, SchematicItemKind::Text);
    EXPECT_EQ(end, 0);
    EXPECT_EQ(parent, 0);
    EXPECT_EQ(TextRecordAt(record).Text, "R\xb5");
    EXPECT_EQ(TextRecordAt(record).X, 100);

    // The save role is this program's save.
    const std::string sch = folder_.File("role.sch");
    // Saving through the role must produce a file that the schematic reader accepts.
    ASSERT_EQ(CallSaveLayoutFile(sch), FileError::Ok);
    EXPECT_EQ(ReadSchematicFile(sch), FileError::Ok);
}

}  // namespace
}  // namespace wiremill
