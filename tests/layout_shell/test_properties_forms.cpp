// The item property forms: what they show, each field's check at its limits, and that nothing they
// show is cut.
#include <QApplication>
#include <QTest>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <memory>

#include "components/pad_library.h"
#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/layout_table.h"
#include "layout_document/selection_list.h"
#include "shell_common/dialog_memory.h"
#include "shell_common/properties.h"
#include "shell_common/properties_forms.h"
#include "tests/layout_shell/properties_fixture.h"
#include "tests/support/board_builder.h"
#include "tests/support/no_clipped_text.h"
#include "tests/support/option_button_checks.h"

namespace {

using FormMaker = std::function<std::unique_ptr<QDialog>()>;

// Returns a factory, not a form, so each case builds a fresh dialog only after SetCopies has
// filled the transfer that the form shows when it opens.
template <typename Form>
FormMaker Make() {
    return [] { return std::make_unique<Form>(nullptr); };
}

// The same position form serves corners (true) and board-edge markers (false), as the "corner x"
// and "edge y" cases use it.
FormMaker MakePosition(bool corner) {
    return [corner] { return std::make_unique<PropertiesPositionFrm>(nullptr, corner); };
}

// Fills the shared PropertiesTransfer with one known record of each item kind and sets Cancelled
// to 1, so a case can tell that OK accepted the form because Cancelled drops to 0. The count goes
// into SelectedCount; with 3 the trace form's title reads "3 selected traces". Coordinates are in
// mils: 1000 shows as 1.000 inch.
void SetCopies(int32_t count) {
    PropertiesDialogTransfer& t = PropertiesTransfer();
    t.SelectedCount = count;
    t.Cancelled = 1;
    t.TextCopy = TextRecord{.Text = "TEXT", .Layer = Layer::Silkscreen, .Orientation = 1, .Height = 100, .Style = 1, .X = 1000, .Y = 1000};
    t.RectCopy = RectRecord{.Kind = 1, .Layer = Layer::Silkscreen, .X1 = 1000, .Y1 = 1000, .X2 = 1200, .Y2 = 1100};
    t.LineCopy = LineRecord{.X1 = 1000, .Y1 = 1000, .X2 = 2000, .Y2 = 1000, .Width = 10, .Layer = Layer::Silkscreen};
    t.ArcCopy = ArcRecord{.Type = 1, .X = 1000, .Y = 1000, .Radius = 100, .Width = 10, .Layer = Layer::Silkscreen, .Orientation = 1};
    t.CornerCopy = CornerRecord{.X = 1000, .Y = 1000, .Layer = Layer::TopCopper};
    t.BoardEdgeCopy = BoardEdgeRecord{.Kind = 1, .Value = 0, .X = 1000, .Y = 1000};
    t.TraceCopy = TraceRecord{.WidthRow = 1, .Layer = Layer::TopCopper, .PlaneClearance = -1};
    // The pad's shape, sizes, hole and layer match a pad library entry, so the pad form opens with
    // that entry chosen, as PadFormChoicesPinsAndOrientation checks with Size1 60.
    PadRecord pad;
    pad.X = 1000;
    pad.Y = 1000;
    pad.Shape = PadShape::Round;
    pad.Size1 = 60;
    pad.Size2 = 60;
    pad.Hole = 350;
    pad.Layer = Layer::AllCopper;
    pad.Pin = 3;
    t.PadCopy = pad;
}

// Clicks the named button so the form's own slot runs, as it would for a user, rather than calling
// OkClicked directly.
void PressButton(QDialog* form, const char* name) {
    form->findChild<QAbstractButton*>(name)->click();
}

// Builds the exact text of the box for a rejected field: Message("Width") gives The value set in
// the "Width" field is not valid.
std::string Message(const char* field) {
    return std::string("The value set in the \"") + field + "\" field is not valid.";
}

}  // namespace

TEST_F(PropertiesTest, EachFieldIsCheckedAtItsLimits) {
    struct Case {
        const char* name;
        FormMaker make;
        const char* box;
        const char* text;
        std::string message;  // "" accepted
    };
    // The clearance box adds the accepted range after an empty line of two CRLF pairs, so its text
    // differs from Message().
    const std::string clearance = "The value set in the \"Custom filled plane clearance\" field is not valid.\r\n\r\n"
                                  "Select a value between 0.012 and 0.050.";
    // Values are typed in inches with three decimals, 0.001 being one mil. Rect width 0.005 is 5
    // mils and is refused, 0.006 is accepted, 10 is 10000 mils and is accepted, 10.001 is refused.
    // X 24.001 lies past 24000 mils and Y -10.001 lies below -10000. A pin number of 1000 is the
    // largest accepted, and a blank entry is accepted.
    const Case cases[] = {
        {"rect width 5 mils", Make<PropertiesRectFrm>(), "WidthTB", "0.005", Message("Width")},
        {"rect width 6 mils", Make<PropertiesRectFrm>(), "WidthTB", "0.006", ""},
        {"rect width 10000 mils", Make<PropertiesRectFrm>(), "WidthTB", "10", ""},
        {"rect width 10001 mils", Make<PropertiesRectFrm>(), "WidthTB", "10.001", Message("Width")},
        {"rect height 5 mils", Make<PropertiesRectFrm>(), "HeightTB", "0.005", Message("Height")},
        {"rect x beyond the board", Make<PropertiesRectFrm>(), "XTB", "24.001", Message("X")},
        {"rect y below the board", Make<PropertiesRectFrm>(), "YTB", "-10.001", Message("Y")},
        {"arc radius 4 mils", Make<PropertiesArcFrm>(), "RadiusTB", "0.004", Message("Radius")},
        {"arc radius 5 mils", Make<PropertiesArcFrm>(), "RadiusTB", "0.005", ""},
        {"arc centre letter", Make<PropertiesArcFrm>(), "XTB", "a", Message("X")},
        {"text x empty", Make<PropertiesTextFrm>(), "XTB", "", Message("X")},
        {"text y at the top edge", Make<PropertiesTextFrm>(), "YTB", "24", ""},
        {"line x2", Make<PropertiesLineFrm>(), "X2TB", "99", Message("X2")},
        {"line y1", Make<PropertiesLineFrm>(), "Y1TB", "-11", Message("Y1")},
        {"corner x", MakePosition(true), "XTB", "25", Message("X")},
        {"edge y", MakePosition(false), "YTB", "x", Message("Y")},
        {"trace clearance 11", Make<PropertiesTraceFrm>(), "FilledPlaneClearanceTB", "0.011", clearance},
        {"trace clearance 12", Make<PropertiesTraceFrm>(), "FilledPlaneClearanceTB", "0.012", ""},
        {"trace clearance 50", Make<PropertiesTraceFrm>(), "FilledPlaneClearanceTB", "0.050", ""},
        {"trace clearance 51", Make<PropertiesTraceFrm>(), "FilledPlaneClearanceTB", "0.051", clearance},
        {"pin 1000", Make<PropertiesPadFrm>(), "PadNumberTB", "1000", ""},
        {"pin 1001", Make<PropertiesPadFrm>(), "PadNumberTB", "1001", Message("Pin number")},
        {"pin -1", Make<PropertiesPadFrm>(), "PadNumberTB", "-1", Message("Pin number")},
        {"pin 12345", Make<PropertiesPadFrm>(), "PadNumberTB", "12345", Message("Pin number")},
        {"pin 1.5", Make<PropertiesPadFrm>(), "PadNumberTB", "1.5", Message("Pin number")},
        {"pin letter", Make<PropertiesPadFrm>(), "PadNumberTB", "a", Message("Pin number")},
        {"pin empty", Make<PropertiesPadFrm>(), "PadNumberTB", " ", ""},
    };
    // Each case starts from fresh copies and an empty message recorder, so the count of boxes
    // belongs to this case alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCopies(1);
        boxes_.Clear();
        std::unique_ptr<QDialog> form = c.make();
        Type(form.get(), c.box, c.text);
        // Typing a clearance chooses the custom clearance by itself.
        if (auto* box = form->findChild<QLineEdit*>("FilledPlaneClearanceTB"))
            if (std::string(c.box) == "FilledPlaneClearanceTB") box->textEdited(box->text());
        // OK runs the form's checks; an accepted value closes the form, and a refused one shows
        // exactly one box.
        PressButton(form.get(), "OKBtn");
        // An accepted value shows no box, writes Cancelled 0 and ends the dialog as Accepted.
        if (c.message.empty()) {
            EXPECT_TRUE(boxes_.Calls().empty());
            EXPECT_EQ(PropertiesTransfer().Cancelled, 0);
            EXPECT_EQ(form->result(), QDialog::Accepted);
        } else {
            // ASSERT stops the case before Calls()[0] is read when no box was shown.
            ASSERT_EQ(boxes_.Calls().size(), 1u);
            EXPECT_EQ(boxes_.Calls()[0].text, c.message);
            // A refused value leaves the Cancelled 1 that SetCopies set, so nothing is taken from
            // the form.
            EXPECT_EQ(PropertiesTransfer().Cancelled, 1);
        }
    }
    // Clears the temporary library pads that pad forms may have added, so later tests see the
    // library as it was.
    RemoveTemporaryPads();
}

TEST_F(PropertiesTest, FormsReadAndWriteCoordinatesRelativeToTheUserOrigin) {
    // With the user origin at (1000, 500), the text at (1250, 750) shows as 0.250, 0.250:
    // positions are shown relative to the origin, in inches.
    Board().UserOrigin = {1000, 500};
    SetCopies(1);
    PropertiesTransfer().TextCopy.X = 1250;
    PropertiesTransfer().TextCopy.Y = 750;
    PropertiesTextFrm text(nullptr);
    EXPECT_EQ(text.findChild<QLineEdit*>("XTB")->text().toStdString(), "0.250");
    EXPECT_EQ(text.findChild<QLineEdit*>("YTB")->text().toStdString(), "0.250");
    EXPECT_EQ(text.findChild<QLabel*>("PositionTxt")->text().toStdString(), "Position (inches):");
    // 0.5 inch relative to an origin X of 1000 mils is stored as 1000 + 500 = 1500 absolute.
    Type(&text, "XTB", "0.5");
    // Blanks at both ends of the text are dropped, and the blank inside is kept, giving "A B".
    Type(&text, "TextTB", "  A B  ");
    text.OkClicked();
    EXPECT_EQ(PropertiesTransfer().TextCopy.X, 1500);
    EXPECT_EQ(PropertiesTransfer().TextCopy.Text, "A B");

    // In millimetres the position shows with two decimals and is held to -10000..24000 mils absolute.
    Settings().DisplayUnits = 1;
    Board().UserOrigin = {0, 0};
    struct Case {
        const char* x;
        bool accepted;
    };
    // 609.6 mm is 24 inches, or 24000 mils, the highest accepted X; -254 mm is -10000 mils, the
    // lowest. Each of 609.7 and -254.1 goes one step past its limit.
    const Case cases[] = {{"609.6", true}, {"609.7", false}, {"-254", true}, {"-254.1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        SetCopies(1);
        boxes_.Clear();
        PropertiesPositionFrm corner(nullptr, true);
        // The corner copy's X of 1000 mils shows as 25.40 mm.
        EXPECT_EQ(corner.findChild<QLineEdit*>("XTB")->text().toStdString(), "25.40");
        Type(&corner, "XTB", c.x);
        corner.OkClicked();
        // An accepted value writes Cancelled 0 and shows no box; a refused one does the reverse,
        // so both checks agree with c.accepted.
        EXPECT_EQ(PropertiesTransfer().Cancelled == 0, c.accepted);
        EXPECT_EQ(boxes_.Calls().empty(), c.accepted);
    }
}

TEST_F(PropertiesTest, AMissingSizeKeepsTheCopysValue) {
    SetCopies(1);
    PropertiesTransfer().TextCopy.Height = 77;  // no entry of the height list
    // A width of 7 is also left out of the width lists of the line and arc forms, so each form
    // meets a size it cannot show.
    PropertiesTransfer().LineCopy.Width = 7;
    PropertiesTransfer().ArcCopy.Width = 7;
    PropertiesTextFrm text(nullptr);
    // Index -1 means no list entry is chosen. OK must then keep the copy's 77 rather than write an
    // entry's height.
    EXPECT_EQ(text.findChild<QComboBox*>("TextHeightLB")->currentIndex(), -1);
    text.OkClicked();
    EXPECT_EQ(PropertiesTransfer().TextCopy.Height, 77);
    PropertiesLineFrm line(nullptr);
    line.OkClicked();
    EXPECT_EQ(PropertiesTransfer().LineCopy.Width, 7);
    PropertiesArcFrm arc(nullptr);
    arc.OkClicked();
    EXPECT_EQ(PropertiesTransfer().ArcCopy.Width, 7);
    // A missing size keeps its value without a message.
    EXPECT_TRUE(boxes_.Calls().empty());
}

// The trace form's help: its lines joined by one line break each, an empty line after the third and
// none after the last.
TEST_F(PropertiesTest, TraceClearanceHelpJoinsItsLines) {
    PropertiesTraceFrm trace(nullptr);
    // The help button shows its text through the message box recorder, so title and text can be
    // read from Calls().
    trace.findChild<QPushButton*>("WhatsThisBtn")->click();
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    const std::string& text = boxes_.Calls()[0].text;
    EXPECT_EQ(boxes_.Calls()[0].title, "Help:  Clearance around traces inside filled planes");
    // The join after the third line leaves one empty line between "have no effect." and "Filled
    // planes".
    EXPECT_NE(text.find("have no effect.\r\n\r\nFilled planes"), std::string::npos);
    // The help ends on this line with no break after it; inside the last lines a break follows the
    // blank after "select".
    const std::string last = "select \r\n\"0 Clearance\".";
    // Guards substr, which would throw out_of_range if the text were shorter than the expected
    // ending.
    ASSERT_GE(text.size(), last.size());
    EXPECT_EQ(text.substr(text.size() - last.size()), last);
}

TEST_F(PropertiesTest, MaskLayersAndUnpressedButtonsKeepTheirValues) {
    SetCopies(1);
    PropertiesTransfer().RectCopy.Layer = Layer::BottomMask;
    PropertiesRectFrm rect(nullptr);
    // A rectangle on a mask layer shows no layer button it could be moved to: the first layer
    // button is disabled.
    EXPECT_FALSE(rect.findChild<QRadioButton*>("LayerRB(0)")->isEnabled());
    Type(&rect, "WidthTB", "0.5");
    rect.OkClicked();
    // OK keeps the mask layer, because the form shows no layer button for it.
    EXPECT_EQ(PropertiesTransfer().RectCopy.Layer, Layer::BottomMask);
    // Typing a width of 0.5 inch moves X2 to X1 1000 + 500 = 1500 mils.
    EXPECT_EQ(PropertiesTransfer().RectCopy.X2, 1500);

    SetCopies(3);
    PropertiesTraceFrm trace(nullptr);
    EXPECT_EQ(trace.windowTitle().toStdString(), "Set properties of 3 selected traces");
    // With three traces selected, the first layer button is disabled and none is checked, so the
    // form does not pick a layer for them.
    EXPECT_FALSE(trace.findChild<QRadioButton*>("LayerRB(0)")->isEnabled());
    EXPECT_FALSE(trace.findChild<QRadioButton*>("LayerRB(0)")->isChecked());
    // The layer is changed in the transfer after the form opened. OK still leaves it as
    // BottomCopper, so the form writes a layer only when a layer button is pressed.
    PropertiesTransfer().TraceCopy.Layer = Layer::BottomCopper;
    trace.OkClicked();
    EXPECT_EQ(PropertiesTransfer().TraceCopy.Layer, Layer::BottomCopper);
    // No clearance was typed, so the -1 that SetCopies set stays.
    EXPECT_EQ(PropertiesTransfer().TraceCopy.PlaneClearance, -1);
}

TEST_F(PropertiesTest, PadFormChoicesPinsAndOrientation) {
    SetCopies(1);
    PropertiesPadFrm pad(nullptr);
    auto* list = pad.findChild<QComboBox*>("PadTypesLB");
    // The list opens on the library entry that matches the copy's round pad of 60 mils.
    ASSERT_GT(list->currentIndex(), -1);
    EXPECT_EQ(PadLibraryEntryAt(list->currentData().toInt()).Size1, 60);
    // A heading is no pad type.
    list->setCurrentIndex(list->findData(0));
    pad.OkClicked();
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, "A \"Pad type\" has not been selected.");
    // An unusable choice is refused with a warning box, and the form stays open for the next step.
    EXPECT_EQ(boxes_.Calls()[0].icon, platform::Icon::Warning);

    // A surface rectangle keeps the chosen orientation and the auto-assigned pin numbers follow on.
    list->setCurrentIndex(list->findData(LookupPadLibraryIdx(PadShape::SmtRect, 40, 50, 0, Layer::TopCopper)));
    pad.findChild<QRadioButton*>("OrientRB(2)")->setChecked(true);
    DialogMemory().NextPinNumber = 7;
    PressButton(&pad, "AutoAssignPinNumberBtn");
    pad.OkClicked();
    // Orientation button 2 is stored in the copy as 3.
    EXPECT_EQ(PropertiesTransfer().PadCopy.Orientation, 3);
    // The auto-assign button takes the remembered next pin number, 7. After OK the remembered
    // number has moved on to 8.
    EXPECT_EQ(PropertiesTransfer().PadCopy.Pin, 7);
    EXPECT_EQ(DialogMemory().NextPinNumber, 8);
}

TEST_F(PropertiesTest, TheTemporaryLibraryPadGoesAfterOkAndCancel) {
    // A round pad of 61 mils with a hole of 350 has no entry in the pad library, as the lookup
    // returning 0 shows.
    const int32_t entry = PlacePad(100, 100, Layer::AllCopper, 61, 350);
    ASSERT_EQ(LookupPadLibraryIdx(PadShape::Round, 61, 61, 350, Layer::AllCopper), 0);
    AddEntryToSelection(entry);
    // The same check runs once for OK and once for Cancel, on the same selected pad.
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        Settle();
        // The callback runs on the pad form once it opens. The list must already be on a temporary
        // library entry of 61 mils built for the pad.
        OnNextForm([ok](QDialog* form) {
            auto* list = form->findChild<QComboBox*>("PadTypesLB");
            EXPECT_EQ(PadLibraryEntryAt(list->currentData().toInt()).Size1, 61);
            EXPECT_EQ(PadLibraryEntryAt(list->currentData().toInt()).SlotType, PadSlot::Temporary);
            if (ok)
                PressOk(form);
            else
                PressCancel(form);
        });
        EditPadProperties(entry);
        // After the form closes, by OK or by Cancel, the library again has no 61-mil entry, and
        // the pad keeps its size of 61.
        EXPECT_EQ(LookupPadLibraryIdx(PadShape::Round, 61, 61, 350, Layer::AllCopper), 0);
        EXPECT_EQ(PadRecordAt(LayoutEntryAt(entry).RecordIndex).Size1, 61);
    }
}

TEST_F(PropertiesTest, NoFormCutsItsText) {
    const FormMaker forms[] = {Make<PropertiesTextFrm>(), Make<PropertiesRectFrm>(), Make<PropertiesLineFrm>(),
                               Make<PropertiesArcFrm>(),  MakePosition(true),         MakePosition(false),
                               Make<PropertiesTraceFrm>(), Make<PropertiesPadFrm>()};
    // Both display units and both single and multiple selections are checked, because the titles,
    // labels and values shown change with them.
    for (int16_t units : {int16_t{0}, int16_t{1}}) {
        Settings().DisplayUnits = units;
        for (int32_t count : {1, 3}) {
            SetCopies(count);
            for (const FormMaker& make : forms) {
                std::unique_ptr<QDialog> form = make();
                SCOPED_TRACE(form->windowTitle().toStdString());
                // Showing the form lets its layout take place before the labels are measured.
                form->show();
                ExpectNoClippedText(form.get());
            }
        }
    }
    // Removes the temporary library pads that opening the pad forms may have added.
    RemoveTemporaryPads();
}

TEST_F(PropertiesTest, OptionButtonsAnswerAClickAndTheKeyboard) {
    SetCopies(1);
    struct Case {
        const char* name;
        FormMaker make;
        std::vector<std::string> buttons;
        const char* focusAfterClick;  // where a click hands the focus on
    };
    const Case cases[] = {
        {"text", Make<PropertiesTextFrm>(),
         {"OrientRB(0)", "OrientRB(3)", "LayerRB(0)", "LayerRB(1)", "LayerRB(2)", "WeightRB(0)", "WeightRB(1)"},
         "TextHeightLB"},
        {"rectangle", Make<PropertiesRectFrm>(), {"LayerRB(0)", "LayerRB(1)", "LayerRB(2)"}, "OKBtn"},
        {"arc", Make<PropertiesArcFrm>(),
         {"ArcTypeRB(0)", "ArcTypeRB(2)", "ArcTypeRB(5)", "OrientRB(1)", "OrientRB(2)", "LayerRB(1)", "LayerRB(2)"},
         "LineWidthLB"},
        {"trace", Make<PropertiesTraceFrm>(), {"LayerRB(0)", "LayerRB(1)"}, "TraceTypesLB"},
        {"component", Make<PropertiesGroupAsComponentFrm>(), {"GroupPartIDOrientRB(0)", "GroupPartIDOrientRB(3)"},
         "GroupPartIDHeightLB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QDialog> form = c.make();
        // Each button must answer a click and the keyboard. After a click the focus moves to the
        // named control.
        ExpectOptionButtonsAnswerClicksAndKeys(form.get(), c.buttons, c.focusAfterClick);
    }
    // The arc form opens with its first control, an arc-type button, which hands the focus on.
    PropertiesArcFrm arc(nullptr);
    // Shows and activates the form and waits until it is the active window, then processes pending
    // events, so the focus move made on opening has taken place before it is read.
    arc.show();
    arc.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&arc));
    QApplication::processEvents();
    // The focus moves from the arc-type button to the width list.
    EXPECT_EQ(arc.focusWidget(), arc.findChild<QWidget*>("LineWidthLB"));
    RemoveTemporaryPads();
}
