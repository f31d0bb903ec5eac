// The item property dialogs and commands: a table of accepted and refused field values in inches and
// millimetres, the several-items rules, one undo step per OK, Cancel changing nothing, the pin
// label orientations, the symbol's NetName reaching its pin, and no clipped text in any dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "layout_document/editor_settings.h"
#include "layout_document/undo.h"
#include "schematic_document/item_group.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/schematic_undo.h"
#include "schematic_document/selection_list.h"
#include "schematic_editor/properties.h"
#include "schematic_editor/properties_forms.h"
#include "sheet_builder.h"
#include "tests/support/message_box_recorder.h"
#include "modal_answer.h"
#include "tests/support/no_clipped_text.h"
#include "tests/support/option_button_checks.h"

namespace wiremill {
namespace {

using namespace sheet_builder;

// Answers the next modal dialog: the step edits it and presses its buttons.
void AnswerNextDialog(std::function<void(QDialog*)> step) {
    // Typed as QDialog, so it answers whichever dialog comes next, whatever its class.
    AnswerModal<QDialog>(step);
}

// A failed ASSERT here returns only from this helper; the test goes on, but the failure is already
// recorded with the box's name.
void SetBox(QDialog* d, const char* name, const QString& text) {
    auto* box = d->findChild<QLineEdit*>(name);
    ASSERT_NE(box, nullptr) << name;
    box->setText(text);
}

// QTest::mouseClick sends a real press and release to the button, so the dialog's own OK or Cancel
// handling runs as it does for a user.
void Click(QDialog* d, const char* name) {
    auto* button = d->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Each test starts from a reset sheet with the property commands set up, and with display units
// forced to 0, the unit in which "10" reads as 10000 in the table below.
class Properties : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetTestSheet();
        InitPropertiesCommands();
        units_ = Settings().DisplayUnits;
        Settings().DisplayUnits = 0;
    }
    // Restores the display units saved in SetUp, so a test that changes them does not pass that
    // change on to the next.
    void TearDown() override { Settings().DisplayUnits = units_; }
    int16_t units_ = 0;
    // Records every message box raised while a dialog is answered, so a refusal can be checked by
    // its text and icon.
    MessageBoxRecorder boxes_;
};

TEST_F(Properties, FieldValuesAcceptedAndRefusedInInchesAndMillimetres) {
    struct Case {
        const char* name;
        int16_t units;
        std::function<std::unique_ptr<QDialog>()> make;
        const char* box;
        const char* typed;
        // An empty refusal marks a value that must be accepted; otherwise the exact message
        // expected from the dialog.
        const char* refusal;  // "" accepted
        std::function<int32_t()> stored;
        int32_t expected;
    };
    // Each maker fills DialogTransfer before building its dialog, because the dialog reads its
    // starting values from there; radius 200 is the value a refused arc case must leave behind.
    auto arc = [] {
        DialogTransfer().SelectedCount = 1;
        DialogTransfer().Arc = {SchematicArcType::Circle, 100, 100, 200, 1};
        return std::unique_ptr<QDialog>(new PropertiesArcFrm);
    };
    auto rect = [] {
        DialogTransfer().SelectedCount = 1;
        // Left 500 and right 900 make a width of 400; an accepted width of 1 inch moves right to
        // 500 + 1000 = 1500, and a refused one keeps 900.
        DialogTransfer().Rect = SchematicRectRecord{1, 500, 600, 900, 800, {}};
        return std::unique_ptr<QDialog>(new PropertiesRectFrm);
    };
    auto pin = [] {
        DialogTransfer().SelectedCount = 1;
        DialogTransfer().Pin = PinRecord{};
        // Pin number 7 is what every refused pin case must keep.
        DialogTransfer().Pin.PinNumber = 7;
        return std::unique_ptr<QDialog>(new PropertiesPadFrm);
    };
    auto radius = [] { return DialogTransfer().Arc.Radius; };
    auto right = [] { return DialogTransfer().Rect.Right; };
    auto number = [] { return static_cast<int32_t>(DialogTransfer().Pin.PinNumber); };
    const char* kRadius = "The value set in the \"Radius\" field is not valid.";
    const char* kWidth = "The value set in the \"Width\" field is not valid.";
    const char* kPin = "The value set in the \"Pin number\" field is not valid.";
    // The rows bound the radius to 5 mils through 10 inches (0.004 and 10.001 refused); 0.127 mm
    // equals 5 mils. Pin numbers run 0 to 1000, and a blank box is accepted as 0. Rows that type
    // into another box check that field's own message while the stored value stays put.
    const Case cases[] = {
        {"radius 4 mils", 0, arc, "RadiusTB", "0.004", kRadius, radius, 200},
        {"radius 10.001 in", 0, arc, "RadiusTB", "10.001", kRadius, radius, 200},
        {"radius 5 mils", 0, arc, "RadiusTB", "0.005", "", radius, 5},
        {"radius 10 in", 0, arc, "RadiusTB", "10", "", radius, 10000},
        {"radius 0.127 mm", 1, arc, "RadiusTB", "0.127", "", radius, 5},
        {"radius not a number", 0, arc, "RadiusTB", "x", kRadius, radius, 200},
        {"arc centre", 0, arc, "XTB", "abc", "The value set in the \"X\" field is not valid.", radius, 200},
        {"rect width 0", 0, rect, "WidthTB", "0", kWidth, right, 900},
        {"rect width 1 in", 0, rect, "WidthTB", "1", "", right, 1500},
        {"rect width 25.4 mm", 1, rect, "WidthTB", "25.4", "", right, 1500},
        {"rect height", 0, rect, "HeightTB", "20", "The value set in the \"Height\" field is not valid.", right, 900},
        {"pin 1000", 0, pin, "PadNumberTB", "1000", "", number, 1000},
        {"pin 1001", 0, pin, "PadNumberTB", "1001", kPin, number, 7},
        {"pin -5", 0, pin, "PadNumberTB", "-5", kPin, number, 7},
        {"pin 12345", 0, pin, "PadNumberTB", "12345", kPin, number, 7},
        {"pin 1.5", 0, pin, "PadNumberTB", "1.5", kPin, number, 7},
        {"pin A1", 0, pin, "PadNumberTB", "A1", kPin, number, 7},
        {"pin empty", 0, pin, "PadNumberTB", "  ", "", number, 0},
        {"pin 0", 0, pin, "PadNumberTB", "0", "", number, 0},
        {"pin Y", 0, pin, "YTB", "1e9", "The value set in the \"Y\" field is not valid.", number, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Units are set before the dialog is built, since the rows in millimetres expect the typed
        // text to be read in that unit.
        Settings().DisplayUnits = c.units;
        std::unique_ptr<QDialog> dialog = c.make();
        dialog->show();
        boxes_.Clear();
        // Set to -1 first, so a refusal can be told apart: it leaves -1 while an accepted OK
        // writes 0.
        DialogTransfer().Cancelled = -1;
        SetBox(dialog.get(), c.box, c.typed);
        Click(dialog.get(), "OKBtn");
        // A refusal raises one box with no icon and keeps the dialog open for another try.
        if (c.refusal[0] != '\0') {
            ASSERT_EQ(boxes_.Calls().size(), 1u);
            EXPECT_EQ(boxes_.Calls()[0].text, c.refusal);
            EXPECT_EQ(boxes_.Calls()[0].icon, platform::Icon::None);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(DialogTransfer().Cancelled, -1);
        } else {
            EXPECT_TRUE(boxes_.Calls().empty());
            EXPECT_FALSE(dialog->isVisible());
            EXPECT_EQ(DialogTransfer().Cancelled, 0);
        }
        // Checked in both branches: an accepted value must be stored scaled to mils, and a refused
        // one must leave the starting value in place.
        EXPECT_EQ(c.stored(), c.expected);
    }
}

// Every dialog is shown for one item and for three, since several selected items change titles and
// enabling, and each layout must still show its text without clipping.
TEST_F(Properties, EveryDialogShowsItsTextWhole) {
    DialogTransfer().Text = SchematicTextRecord{1, "Text", 1, 60, 1, 0, 0, 0, 0};
    DialogTransfer().Group.Label1.Text = "74LS74";
    DialogTransfer().Group.Label2.Text = "U1";
    // The records filled above give the text, component and symbol dialogs non-empty labels to lay
    // out.
    for (int32_t count : {1, 3}) {
        DialogTransfer().SelectedCount = count;
        std::unique_ptr<QDialog> dialogs[] = {
            std::make_unique<PropertiesTextFrm>(), std::make_unique<PropertiesRectFrm>(),
            std::make_unique<PropertiesLineFrm>(), std::make_unique<PropertiesArcFrm>(),
            std::make_unique<PropertiesPadFrm>(),  std::make_unique<PropertiesGroupAsComponentFrm>(),
            std::make_unique<PropertiesGroupAsSymbolFrm>()};
        for (auto& d : dialogs) {
            SCOPED_TRACE(d->objectName().toStdString());
            d->show();
            ExpectNoClippedText(d.get());
        }
    }
}

TEST_F(Properties, OptionButtonsAnswerAClickAndTheKeyboard) {
    DialogTransfer().Text = SchematicTextRecord{1, "Text", 1, 60, 1, 0, 0, 0, 0};
    DialogTransfer().Group.Label1.Text = "74LS74";
    DialogTransfer().Group.Label2.Text = "U1";
    DialogTransfer().SelectedCount = 1;
    using Maker = std::function<std::unique_ptr<QDialog>()>;
    struct Case {
        const char* name;
        Maker make;
        std::vector<std::string> buttons;
        // The name of the control expected to hold focus after a click; the arc dialog passes an
        // empty one.
        const char* focusAfterClick;
    };
    const Case cases[] = {
        {"text", [] { return std::make_unique<PropertiesTextFrm>(); },
         {"OrientRB(0)", "OrientRB(2)", "WeightRB(0)", "WeightRB(1)"}, "TextHeightLB"},
        {"arc", [] { return std::make_unique<PropertiesArcFrm>(); },
         {"ArcTypeRB(0)", "ArcTypeRB(4)", "OrientRB(1)", "OrientRB(3)"}, ""},
        {"pin number", [] { return std::make_unique<PropertiesPadFrm>(); },
         {"PadNumberOrientRB(0)", "PadNumberOrientRB(3)"}, "PadNumberHeightLB"},
        {"pin name", [] { return std::make_unique<PropertiesPadFrm>(); },
         {"PadNameOrientRB(1)", "PadNameOrientRB(2)"}, "PadNameHeightLB"},
        {"component", [] { return std::make_unique<PropertiesGroupAsComponentFrm>(); },
         {"GroupPartIDOrientRB(0)", "GroupPartIDOrientRB(1)"}, "GroupPartIDHeightLB"},
        {"symbol", [] { return std::make_unique<PropertiesGroupAsSymbolFrm>(); },
         {"GroupPartNameOrientRB(0)", "GroupPartNameOrientRB(3)"}, "GroupPartNameHeightLB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QDialog> form = c.make();
        ExpectOptionButtonsAnswerClicksAndKeys(form.get(), c.buttons, c.focusAfterClick);
    }
}

TEST_F(Properties, TextCommandOneUndoStepCancelChangesNothingAndEmptyDeletes) {
    const int32_t text = AddTestText(100, 200, "Hello", 60);
    // Undo is cleared after the text is added, so the undo list starts at slot 1 and each OK below
    // can be counted as one step.
    AddEntryToSelection(text);  // as the double click leaves it
    ClearUndoList();
    const std::string before = DumpSheet();
    AnswerNextDialog([](QDialog* d) {
        SetBox(d, "TextTB", "Changed");
        Click(d, "CancelBtn");
    });
    EditTextProperties(text);
    EXPECT_EQ(DumpSheet(), before);
    // Cancel after typing must leave both the sheet dump and the undo list as they were.
    EXPECT_EQ(TheUndoList().NextSlot, 1);

    AnswerNextDialog([](QDialog* d) {
        // Two leading spaces and 300 letters: the stored text is expected trimmed and cut to 250
        // characters, and one OK adds one undo step.
        SetBox(d, "TextTB", std::string(300, 'a').insert(0, "  ").c_str());
        Click(d, "OKBtn");
    });
    EditTextProperties(text);
    EXPECT_EQ(TextRecordAt(EntryAt(text).RecordIndex).Text, std::string(250, 'a'));
    EXPECT_EQ(TheUndoList().NextSlot, 2);
    Undo();
    EXPECT_EQ(TextRecordAt(EntryAt(text).RecordIndex).Text, "Hello");

    ClearUndoList();
    ClearSelection();
    AddEntryToSelection(text);
    // Blank text on OK removes the entry rather than storing an empty text, and a single Undo puts
    // it back in use.
    AnswerNextDialog([](QDialog* d) {
        SetBox(d, "TextTB", "   ");
        Click(d, "OKBtn");
    });
    EditTextProperties(text);
    EXPECT_FALSE(IsEntryInUse(text));
    Undo();
    EXPECT_TRUE(IsEntryInUse(text));
}

// With two texts selected, the text box shows the first one's text and is disabled along with the
// position; only height and weight are written to both.
TEST_F(Properties, SeveralTextsChangeHeightAndWeightOnly) {
    const int32_t a = AddTestText(100, 200, "A", 60);
    const int32_t b = AddTestText(300, 400, "B", 80, 2);
    AddEntryToSelection(a);
    AddEntryToSelection(b);
    AnswerNextDialog([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Set properties of 2 selected text items");
        EXPECT_FALSE(d->findChild<QLineEdit*>("TextTB")->isEnabled());
        EXPECT_EQ(d->findChild<QLineEdit*>("TextTB")->text(), "A");
        EXPECT_FALSE(d->findChild<QLineEdit*>("XTB")->isEnabled());
        auto* heights = d->findChild<QComboBox*>("TextHeightLB");
        heights->setCurrentIndex(heights->findData(150));
        // Weight button 1 is expected to give a stored weight of 2.
        d->findChild<QRadioButton*>("WeightRB(1)")->setChecked(true);
        Click(d, "OKBtn");
    });
    EditTextProperties(a);
    // Each text keeps its own text, X and orientation (1 and 2), while both take the height 150
    // and weight 2 chosen once.
    for (const auto& [slot, text, x, orientation] :
         {std::tuple{a, "A", 100, 1}, std::tuple{b, "B", 300, 2}}) {
        const SchematicTextRecord& r = TextRecordAt(EntryAt(slot).RecordIndex);
        EXPECT_EQ(r.Text, text);
        EXPECT_EQ(r.X, x);
        EXPECT_EQ(r.Orientation, orientation);
        EXPECT_EQ(r.Height, 150);
        EXPECT_EQ(r.Weight, 2);
    }
}

// Three arcs of different types and orientations: the type buttons are disabled and none checked,
// so only the radius is shared.
TEST_F(Properties, SeveralArcsAndLinesKeepTheirGeometry) {
    const int32_t arcs[] = {AddTestArc(0, 0, 100, SchematicArcType::Circle), AddTestArc(500, 0, 50, SchematicArcType::Arc90, 2),
                            AddTestArc(900, 0, 70, SchematicArcType::Arc180, 3)};
    for (int32_t s : arcs) AddEntryToSelection(s);
    AnswerNextDialog([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Set properties of 3 selected arc items");
        EXPECT_FALSE(d->findChild<QRadioButton*>("ArcTypeRB(0)")->isEnabled());
        EXPECT_FALSE(d->findChild<QRadioButton*>("ArcTypeRB(0)")->isChecked());
        SetBox(d, "RadiusTB", "0.3");
        Click(d, "OKBtn");
    });
    EditArcProperties(arcs[1]);
    const int32_t xs[] = {0, 500, 900};
    const int16_t types[] = {SchematicArcType::Circle, SchematicArcType::Arc90, SchematicArcType::Arc180};
    for (int i = 0; i < 3; ++i) {
        const SchematicArcRecord& r = ArcRecordAt(EntryAt(arcs[i]).RecordIndex);
        // 0.3 becomes 300 for all three, while each arc keeps its centre, type and orientation 1,
        // 2 or 3.
        EXPECT_EQ(r.Radius, 300);
        EXPECT_EQ(r.CenterX, xs[i]);
        EXPECT_EQ(r.Type, types[i]);
        EXPECT_EQ(r.Orientation, i + 1);
    }

    ClearSelection();
    const int32_t l1 = AddTestLine(0, 0, 100, 100);
    const int32_t l2 = AddTestLine(10, 10, 20, 20);
    AddEntryToSelection(l1);
    AddEntryToSelection(l2);
    // OK on two lines without edits must leave the sheet exactly as dumped, since their
    // coordinates are disabled and must not be written back.
    const std::string before = DumpSheet();
    AnswerNextDialog([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Set properties of 2 selected lines");
        EXPECT_FALSE(d->findChild<QLineEdit*>("X1TB")->isEnabled());
        Click(d, "OKBtn");
    });
    EditLineProperties(l1);
    EXPECT_EQ(DumpSheet(), before);
}

// With several pins, number, name and auto-assign are disabled; each pin keeps its own name.
TEST_F(Properties, SeveralPinsShareTheirLabelStylesAndTheNextNumberFollowsTheClickedPin) {
    const int32_t pins[] = {AddTestPin(0, 0, 1, "A", 4), AddTestPin(100, 0, 3, "B", 9), AddTestPin(200, 0, 2, "C", 1)};
    for (int32_t s : pins) AddEntryToSelection(s);
    AnswerNextDialog([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Set properties of the 3 selected pins");
        EXPECT_FALSE(d->findChild<QLineEdit*>("PadNumberTB")->isEnabled());
        EXPECT_FALSE(d->findChild<QLineEdit*>("PadNameTextTB")->isEnabled());
        EXPECT_FALSE(d->findChild<QPushButton*>("AutoAssignPinNumberBtn")->isEnabled());
        d->findChild<QCheckBox*>("PadNameDisplayFlgCB")->setChecked(true);
        Click(d, "OKBtn");
    });
    EditPinProperties(pins[1]);
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        const PinRecord& r = PadRecordAt(EntryAt(pins[i]).RecordIndex);
        EXPECT_EQ(r.PinName, names[i]);
        EXPECT_EQ(r.Name.Shown, 0);
    }
    // The next pin number follows the clicked pin, the middle one numbered 9, so it becomes 10.
    EXPECT_EQ(RememberedValues().NextPinNumber, 10);
    EXPECT_EQ(TheUndoList().NextSlot, 4);
}

// The pin has orientation 3 and its name's stored orientation is 1, yet the dialog checks button
// 2; the orientation is shown relative to the pin and written back as the stored 1.
TEST_F(Properties, APinsLabelOrientationIsShownAndKeptRelativeToThePin) {
    const int32_t pin = AddTestPin(0, 0, 3, "CLK", 2);
    AddEntryToSelection(pin);
    PinRecord r = PadRecordAt(EntryAt(pin).RecordIndex);
    ASSERT_EQ(r.Name.Orientation, 1);
    AnswerNextDialog([](QDialog* d) {
        EXPECT_TRUE(d->findChild<QRadioButton*>("PadNameOrientRB(2)")->isChecked());
        // The button shows the number it will assign; clicking it fills 1 in the box, and
        // accepting moves the remembered next number to 2.
        EXPECT_EQ(d->findChild<QPushButton*>("AutoAssignPinNumberBtn")->text(), "Auto assign pin number to 1");
        Click(d, "AutoAssignPinNumberBtn");
        EXPECT_EQ(d->findChild<QLineEdit*>("PadNumberTB")->text(), "1");
        Click(d, "OKBtn");
    });
    EditPinProperties(pin);
    const PinRecord& after = PadRecordAt(EntryAt(pin).RecordIndex);
    EXPECT_EQ(after.Name.Orientation, 1);
    EXPECT_EQ(after.PinNumber, 1);
    EXPECT_EQ(RememberedValues().NextPinNumber, 2);
}

// The symbol's one pin is found first, because the net name typed in the dialog must be copied
// onto that pin.
TEST_F(Properties, ASymbolsNetNameIsCheckedAndReachesItsPin) {
    const int32_t pin = AddTestPin(0, 0);
    const int32_t symbol = AddTestGroup({pin}, SchematicGroupKind::Symbol, "VCC", "");
    EXPECT_EQ(FindSymbolPin(symbol), pin);
    SelectEntryTree(symbol);
    // The message box is checked inside the answer, while the dialog is still open after the
    // refusal.
    AnswerNextDialog([this](QDialog* d) {
        // The leading space is trimmed first, so the name is refused for starting with "_", not
        // for the space.
        SetBox(d, "GroupPartNameTextTB", " _GND");
        Click(d, "OKBtn");
        ASSERT_EQ(boxes_.Calls().size(), 1u);
        EXPECT_EQ(boxes_.Calls()[0].text,
                  "The NetName is not valid.  NetNames can not begin with a \"_\" character.");
        EXPECT_EQ(boxes_.Calls()[0].icon, platform::Icon::Warning);
        // Surrounding spaces are trimmed here too, so the group label and the pin both get
        // "GND_1".
        SetBox(d, "GroupPartNameTextTB", " GND_1 ");
        Click(d, "OKBtn");
    });
    EditGroupProperties(symbol);
    EXPECT_EQ(GroupRecordAt(EntryAt(symbol).RecordIndex).Label1.Text, "GND_1");
    EXPECT_EQ(PadRecordAt(EntryAt(pin).RecordIndex).SymbolNetName, "GND_1");
    // One Undo reverses the label and the pin's net name together.
    Undo();
    EXPECT_EQ(PadRecordAt(EntryAt(pin).RecordIndex).SymbolNetName, "");
    EXPECT_EQ(GroupRecordAt(EntryAt(symbol).RecordIndex).Label1.Text, "VCC");
}

// The component starts with empty labels; the part ID goes to Label2 and the value to Label1.
TEST_F(Properties, AComponentsLabelsAndOrderNumber) {
    const int32_t pin = AddTestPin(0, 0, 1, "", 1);
    const int32_t part = AddTestGroup({pin}, SchematicGroupKind::Component, "", "");
    SelectEntryTree(part);
    AnswerNextDialog([](QDialog* d) {
        // The part ID is trimmed to R12 before storing.
        SetBox(d, "GroupPartIDTextTB", "  R12 ");
        SetBox(d, "GroupPartNameTextTB", "10k");
        SetBox(d, "GroupOrderNumberTextTB", "Digikey 1234-ND");
        auto* heights = d->findChild<QComboBox*>("GroupPartIDHeightLB");
        // The part ID height list starts on 60; the chosen 100 is also remembered as the height
        // for later components.
        EXPECT_EQ(heights->currentData().toInt(), 60);
        heights->setCurrentIndex(heights->findData(100));
        Click(d, "OKBtn");
    });
    EditGroupProperties(part);
    const SchematicGroupRecord& g = GroupRecordAt(EntryAt(part).RecordIndex);
    EXPECT_EQ(g.Label2.Text, "R12");
    EXPECT_EQ(g.Label1.Text, "10k");
    EXPECT_EQ(g.OrderNumber, "Digikey 1234-ND");
    EXPECT_EQ(g.Label2.Height, 100);
    EXPECT_EQ(RememberedValues().PartIDHeight, 100);
}

}  // namespace
}  // namespace wiremill
