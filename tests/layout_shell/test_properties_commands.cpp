// The item property commands: what Cancel and OK leave, the several-items rules of each kind, and the
// pad's plane connections made to fit its shape and layer.
#include <QComboBox>
#include <QRadioButton>

#include "components/pad_library.h"
#include "drawing_window/tool_services.h"
#include "drawing_window/view_events.h"
#include "layout_document/item_pad_planes.h"
#include "layout_document/layout_table.h"
#include "layout_document/selection_list.h"
#include "layout_document/undo.h"
#include "shell_common/properties.h"
#include "layout_shell/startup.h"
#include "tests/layout_shell/properties_fixture.h"
#include "tests/support/board_builder.h"

namespace {

// Counts the recorded steps as NextSlot minus one; the tests treat 0 as an empty list and 1 as a
// single recorded step.
int32_t UndoSteps() {
    return TheUndoList().NextSlot - 1;
}

// Returns a reference into the text table, so a read after an edit sees the new values; a copy is
// needed to keep the old ones.
const TextRecord& TextOf(int32_t entry) {
    return TextRecordAt(LayoutEntryAt(entry).RecordIndex);
}

// Selects the combo entry whose item data equals data, rather than going by the entry's position.
void Choose(QDialog* form, const char* list, int32_t data) {
    auto* box = form->findChild<QComboBox*>(list);
    box->setCurrentIndex(box->findData(data));
}

// Checks the radio button with the given object name, for example "WeightRB(1)".
void Press(QDialog* form, const char* button) {
    form->findChild<QRadioButton*>(button)->setChecked(true);
}

}  // namespace

// Each case names what FixPadPlaneConnections keeps; for example, a top SmtRect with 1 + 16 + 32
// keeps only 16, and a top SmtRound with 3 + 16 ends with 8.
TEST(FixPadPlaneConnections, KeepsWhatTheShapeAndLayerAllow) {
    struct Case {
        const char* name;
        int16_t shape;
        int16_t layer;
        uint8_t connections;
        uint8_t expected;
    };
    const Case cases[] = {
        {"through-hole keeps everything", PadShape::Round, Layer::AllCopper, 1 + 16 + 32, 1 + 16 + 32},
        {"via keeps everything", PadShape::Via, Layer::AllCopper, 4 + 8 + 64, 4 + 8 + 64},
        {"top rectangle drops inner and bottom", PadShape::SmtRect, Layer::TopCopper, 1 + 16 + 32, 16},
        {"bottom rectangle drops inner and top", PadShape::SmtRect, Layer::BottomCopper, 2 + 8 + 64, 64},
        {"rectangle keeps its own side's thermal", PadShape::SmtRect, Layer::TopCopper, 16, 16},
        {"bottom round pad: thermal turns solid", PadShape::SmtRound, Layer::BottomCopper, 16 + 64, 32},
        {"top round pad: thermal turns solid", PadShape::SmtRound, Layer::TopCopper, 3 + 16, 8},
        {"round pad without connections", PadShape::SmtRound, Layer::TopCopper, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FixPadPlaneConnections(c.shape, c.layer, c.connections), c.expected);
    }
}

// A double click in the shell edits properties through this role, so it must point at
// EditItemProperties.
TEST_F(PropertiesTest, TheShellOpensTheFormsOnADoubleClick) {
    EXPECT_EQ(ShellProgramRoles().EditProperties, &EditItemProperties);
}

TEST_F(PropertiesTest, CancelChangesNothingAndKeepsTheUndoList) {
    const int32_t text = AddTestText(100, 100, "KEEP");
    AddEntryToSelection(text);
    // Modified is cleared first, so any change made by the Cancel path would show up as non-zero.
    Document().Modified = 0;
    const int32_t stepsBefore = UndoSteps();
    // The list must hold steps already, so the test can tell whether Cancel kept them or cleared
    // them.
    ASSERT_GT(stepsBefore, 0);
    const std::string before = DumpLayout();
    // The callback answers the next form the command opens: it types a new text and then presses
    // Cancel.
    OnNextForm([](QDialog* form) {
        Type(form, "TextTB", "CHANGED");
        PressCancel(form);
    });
    EditTextProperties(text);
    // Cancelled reads -1 after Cancel and 0 after OK, as the next test checks.
    EXPECT_EQ(PropertiesTransfer().Cancelled, -1);
    EXPECT_EQ(DumpLayout(), before);
    EXPECT_EQ(Document().Modified, 0);
    EXPECT_EQ(UndoSteps(), stepsBefore);
}

// OK with nothing changed still records one undo step and marks the document modified, while the
// layout stays as it was; Undo also leaves it unchanged.
TEST_F(PropertiesTest, OkWithoutChangeIsOneUndoStepAndMarksModified) {
    const int32_t text = AddTestText(100, 100, "SAME");
    AddEntryToSelection(text);
    Settle();
    const std::string before = DumpLayout();
    OnNextForm(PressOk);
    EditTextProperties(text);
    EXPECT_EQ(PropertiesTransfer().Cancelled, 0);
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_NE(Document().Modified, 0);
    EXPECT_EQ(DumpLayout(), before);
    Undo();
    EXPECT_EQ(DumpLayout(), before);
}

TEST_F(PropertiesTest, BlankTextDeletesOneTextButNotSeveral) {
    const int32_t one = AddTestText(100, 100, "ONE");
    AddEntryToSelection(one);
    Settle();
    OnNextForm([](QDialog* form) {
        // Text made only of spaces deletes a single selected text item; Undo brings the entry
        // back.
        Type(form, "TextTB", "   ");
        PressOk(form);
    });
    EditTextProperties(one);
    EXPECT_FALSE(IsLayoutEntryInUse(one));
    Undo();
    ASSERT_TRUE(IsLayoutEntryInUse(one));

    ClearSelection();
    const int32_t two = AddTestText(300, 100, "TWO");
    AddEntryToSelection(one);
    AddEntryToSelection(two);
    Settle();
    // A copy is taken because TextOf returns a reference that would show the edited values.
    const TextRecord oneBefore = TextOf(one);
    OnNextForm([](QDialog* form) {
        EXPECT_EQ(form->windowTitle().toStdString(), "Set properties of 2 selected text items");
        Type(form, "TextTB", "   ");
        // Height 100 and weight button 1 are expected to give both items height 100 and style 2.
        Choose(form, "TextHeightLB", 100);
        Press(form, "WeightRB(1)");
        PressOk(form);
    });
    EditTextProperties(one);
    for (int32_t entry : {one, two}) {
        EXPECT_TRUE(IsLayoutEntryInUse(entry));
        EXPECT_EQ(TextOf(entry).Height, 100);
        EXPECT_EQ(TextOf(entry).Style, 2);
    }
    // With several items selected, the blank text is not applied: each keeps its own text,
    // position and layer, and none is deleted.
    EXPECT_EQ(TextOf(one).Text, oneBefore.Text);
    EXPECT_EQ(TextOf(one).X, oneBefore.X);
    EXPECT_EQ(TextOf(one).Layer, oneBefore.Layer);
}

// Three through-hole pads with pins 1 to 3 and connections 1 + 16 + 32 are switched to a top
// SmtRect type; their places and pins are kept, and the connections drop to 16, as in the
// FixPadPlaneConnections case for a top rectangle.
TEST_F(PropertiesTest, SeveralPadsTakeTheNewTypeAndKeepTheirPlaces) {
    const int32_t pads[3] = {PlacePad(100, 100, Layer::AllCopper, 60, 350), PlacePad(200, 100, Layer::AllCopper, 60, 350),
                             PlacePad(300, 100, Layer::AllCopper, 60, 350)};
    int16_t pin = 1;
    for (int32_t pad : pads) {
        PadRecord& r = PadRecordAt(LayoutEntryAt(pad).RecordIndex);
        r.Pin = pin++;
        r.PlaneConnections = 1 + 16 + 32;
        AddEntryToSelection(pad);
    }
    const int32_t smt = LookupPadLibraryIdx(PadShape::SmtRect, 40, 50, 0, Layer::TopCopper);
    // A library index above zero means the 40 by 50 top rectangle type was found.
    ASSERT_GT(smt, 0);
    Settle();
    OnNextForm([smt](QDialog* form) {
        EXPECT_EQ(form->windowTitle().toStdString(), "Set properties of the 3 selected pads");
        // For several pads, position and pad number are disabled, so only shared properties such
        // as the type can change.
        EXPECT_FALSE(form->findChild<QWidget*>("XTB")->isEnabled());
        EXPECT_FALSE(form->findChild<QWidget*>("PadNumberTB")->isEnabled());
        Choose(form, "PadTypesLB", smt);
        PressOk(form);
    });
    // The form is opened from the middle pad, yet the new type reaches every selected pad.
    EditPadProperties(pads[1]);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const PadRecord& r = PadRecordAt(LayoutEntryAt(pads[i]).RecordIndex);
        EXPECT_EQ(r.Shape, PadShape::SmtRect);
        EXPECT_EQ(r.Size1, 40);
        EXPECT_EQ(r.Size2, 50);
        EXPECT_EQ(r.Hole, 0);
        EXPECT_EQ(r.Layer, Layer::TopCopper);
        EXPECT_EQ(r.X, 100 + 100 * i);
        EXPECT_EQ(r.Pin, i + 1);
        EXPECT_EQ(r.PlaneConnections, 16);
    }
}

TEST_F(PropertiesTest, ANewTraceLayerMovesTheOtherSelectedItemsToo) {
    const int32_t a = AddTestPad(100, 100);
    const int32_t b = AddTestPad(400, 100);
    const int32_t trace = AddTestTrace(a, b, Layer::TopCopper);
    const int32_t text = AddTestText(100, 300, "T", Layer::TopCopper);
    AddEntryToSelection(trace);
    AddEntryToSelection(text);
    Settle();
    OnNextForm([](QDialog* form) {
        // Layer button 1 sets BottomCopper on the trace, and the selected text moves to that layer
        // with it.
        Press(form, "LayerRB(1)");
        PressOk(form);
    });
    EditTraceProperties(trace);
    EXPECT_EQ(TraceRecordAt(LayoutEntryAt(trace).RecordIndex).Layer, Layer::BottomCopper);
    EXPECT_EQ(TextOf(text).Layer, Layer::BottomCopper);
}

TEST_F(PropertiesTest, SeveralLinesAndArcsTakeOnlyWhatTheyShare) {
    const int32_t l1 = AddTestLine(0, 0, 100, 0);
    const int32_t l2 = AddTestLine(0, 200, 100, 200);
    AddEntryToSelection(l1);
    AddEntryToSelection(l2);
    Settle();
    OnNextForm([](QDialog* form) {
        Choose(form, "LineWidthLB", 20);
        PressOk(form);
    });
    EditLineProperties(l1);
    for (int32_t line : {l1, l2}) EXPECT_EQ(LineRecordAt(LayoutEntryAt(line).RecordIndex).Width, 20);
    // Only the shared width reaches both lines; l2 keeps its own coordinates.
    EXPECT_EQ(LineRecordAt(LayoutEntryAt(l2).RecordIndex).Y1, 200);

    ClearSelection();
    const int32_t a1 = AddTestArc(500, 500, 50);
    const int32_t a2 = AddTestArc(900, 500, 60);
    AddEntryToSelection(a1);
    AddEntryToSelection(a2);
    Settle();
    OnNextForm([](QDialog* form) {
        // For several arcs, arc type button 0 is disabled.
        EXPECT_FALSE(form->findChild<QRadioButton*>("ArcTypeRB(0)")->isEnabled());
        // The typed value is scaled by 1000 in the record: 0.1 gives a radius of 100, as 0.8 gives
        // an X of 800 for the corner below.
        Type(form, "RadiusTB", "0.1");
        Press(form, "LayerRB(0)");
        PressOk(form);
    });
    EditArcProperties(a2);
    for (int32_t arc : {a1, a2}) {
        const ArcRecord& r = ArcRecordAt(LayoutEntryAt(arc).RecordIndex);
        EXPECT_EQ(r.Radius, 100);
        EXPECT_EQ(r.Layer, Layer::TopCopper);
    }
    // a1 keeps its own centre; only radius and layer are shared.
    EXPECT_EQ(ArcRecordAt(LayoutEntryAt(a1).RecordIndex).X, 500);
}

TEST_F(PropertiesTest, NothingSelectedOrAPlainGroupOpensNoForm) {
    const int32_t text = AddTestText(100, 100, "X");
    const int32_t group = AddTestGroup({text});
    Settle();
    EditTextProperties(text);  // not selected: the command ends at once
    // A group without a kind opens no form either; after both calls the undo list stays empty and
    // the document unmodified.
    EditGroupProperties(group);
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_EQ(Document().Modified, 0);
}

TEST_F(PropertiesTest, AMovedCornerTakesItsTracesAlong) {
    const int32_t pad = AddTestPad(100, 100);
    const int32_t corner = AddTestCorner(400, 100);
    const int32_t trace = AddTestTrace(pad, corner);
    AddEntryToSelection(corner);
    Settle();
    const std::string before = DumpLayout();
    // The trace end at the corner is read before the move, so the test can see it follow the
    // corner.
    const int32_t endBefore = TraceRecordAt(LayoutEntryAt(trace).RecordIndex).End2CanvasX;
    OnNextForm([](QDialog* form) {
        EXPECT_EQ(form->windowTitle().toStdString(), "Corner properties");
        Type(form, "XTB", "0.8");
        PressOk(form);
    });
    EditCornerProperties(corner);
    EXPECT_EQ(CornerRecordAt(LayoutEntryAt(corner).RecordIndex).X, 800);
    EXPECT_NE(TraceRecordAt(LayoutEntryAt(trace).RecordIndex).End2CanvasX, endBefore);
    // One Undo takes back both the corner move and the trace change.
    Undo();
    EXPECT_EQ(DumpLayout(), before);
}

TEST_F(PropertiesTest, ThePopupOpensTheFormOfTheItemUnderIt) {
    const std::vector<int32_t> outline = AddTestOutline({{0, 0}, {1000, 0}, {1000, 1000}});
    const int32_t line = AddTestLine(0, 2000, 100, 2000);
    AddEntryToSelection(line);
    AddEntryToSelection(outline[0]);
    Settle();
    // The outline's origin marker has no form.
    Gesture().PopupEntry = outline[0];
    ShowPropertiesOfPopupItem();
    Gesture().PopupEntry = line;
    bool opened = false;
    OnNextForm([&opened](QDialog* form) {
        // Both the line and the marker are selected, but the title speaks of a single line, so the
        // form follows the item under the popup.
        opened = form->windowTitle().toStdString() == "Set properties of the selected line";
        PressCancel(form);
    });
    ShowPropertiesOfPopupItem();
    EXPECT_TRUE(opened);
    // PopupEntry is set back to -1, the value used for no item under the click.
    Gesture().PopupEntry = -1;
}
