// The board properties dialog and the menu command around it: the clearance limits, the default via
// list with its temporary entry, the layer change and its consequences, and the pad-clearance note.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>

#include "components/pad_library.h"
#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/item_pad.h"
#include "layout_document/item_pad_planes.h"
#include "layout_document/layout_table.h"
#include "layout_document/layout_types.h"
#include "layout_document/undo.h"
#include "layout_document/units.h"
#include "layout_shell/board_properties.h"
#include "tests/layout_shell/shell_fixture.h"
#include "tests/support/board_builder.h"
#include "tests/support/no_clipped_text.h"

namespace {

// Starts the main window for each test. After Answer it polls every 10 ms for a modal form, so a
// command that opens several forms in a row can be driven without knowing their order.
class BoardPropertiesTest : public ShellTest {
   protected:
    void SetUp() override {
        ShellTest::SetUp();
        Start();
        // Every modal form that opens is handed to answer_, or accepted through its OK button.
        QObject::connect(&modal_, &QTimer::timeout, [this] {
            auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (form == nullptr) return;
            // A form is logged by its object name, or by its title when it has none; the note
            // boxes below are logged as "Tracemill" this way.
            forms_.push_back(form->objectName().isEmpty() ? form->windowTitle().toStdString()
                                                          : form->objectName().toStdString());
            if (answer_) answer_(form);
            // A form the answer left open, or any form when there is no answer, is accepted
            // through OKBtn; a form the answer already closed is skipped.
            if (form->isVisible()) form->findChild<QPushButton*>("OKBtn")->click();
        });
    }
    // From here on every modal form goes to the answer (none: accepted as it stands).
    void Answer(std::function<void(QDialog*)> answer) {
        answer_ = std::move(answer);
        // Polling only starts here, so a test must call Answer before the command whose forms it
        // drives.
        modal_.start(10);
    }
    static void Layers(QDialog* form, int button) {
        // As used below, button 0 chooses two copper layers and button 1 chooses four.
        form->findChild<QRadioButton*>(QString("BoardPropCopperLayersRB%1").arg(button))->click();
    }
    static void Type(QDialog* form, const char* box, const std::string& text) {
        form->findChild<QLineEdit*>(box)->setText(QString::fromStdString(text));
    }
    static bool Lists(QDialog* form, int32_t slot) {
        // The via list keeps library slot indexes as item data, so a slot is found by data, not by
        // text.
        return form->findChild<QComboBox*>("ViaTypesLB")->findData(slot) >= 0;
    }
    static int32_t Chosen(QDialog* form) {
        return form->findChild<QComboBox*>("ViaTypesLB")->currentData().toInt();
    }
    int32_t MissingVia() const {
        // This stays 0 while no library slot holds this via.
        return LookupPadLibraryIdx(PadShape::Via, 57, 57, 360, 100);
    }

    QTimer modal_;
    std::function<void(QDialog*)> answer_;
    std::vector<std::string> forms_;
};

TEST_F(BoardPropertiesTest, ClearancesBetween12And50MilsAreTakenOthersRefusedWithNothingStored) {
    const struct {
        const char* name;
        int16_t units;
        const char* trace;
        const char* pad;
        bool taken;
        int32_t trace_mils;
    } rows[] = {
        {"12 mils", 0, "0.012", "0.012", true, 12},
        {"50 mils", 0, "0.050", "0.050", true, 50},
        {"11 mils", 0, "0.011", "0.012", false, 0},
        {"51 mils", 0, "0.051", "0.012", false, 0},
        {"pad 51 mils", 0, "0.020", "0.051", false, 0},
        {"millimetres 1.27", 1, "1.27", "0.305", true, 50},
        {"millimetres 0.27", 1, "0.27", "0.305", false, 0},
        {"not a number", 0, "abc", "0.012", false, 0},
    };
    // Each row starts from default board settings, so a refused row can show that nothing of it
    // was stored.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Settings().DisplayUnits = row.units;
        Board() = BoardSettings{};
        boxes_.Clear();
        PropertiesBoardFrm form(nullptr);
        form.show();
        ExpectNoClippedText(&form);
        // Four layers are chosen in every row, so a refused OK can be seen to leave CopperLayers
        // at 2 as well.
        Layers(&form, 1);
        Type(&form, "DefaultFilledPlaneTraceClearanceTB", row.trace);
        Type(&form, "DefaultFilledPlanePadClearanceTB", row.pad);
        // On a refusal the form stays visible and still reports Cancelled, since no OK went
        // through.
        form.findChild<QPushButton*>("OKBtn")->click();
        EXPECT_EQ(form.isVisible(), !row.taken);
        EXPECT_EQ(form.Cancelled(), !row.taken);
        if (row.taken) {
            EXPECT_TRUE(boxes_.Calls().empty());
            EXPECT_EQ(Board().TraceClearance, row.trace_mils);
            EXPECT_EQ(Board().CopperLayers, 4);
        } else {
            ASSERT_EQ(boxes_.Calls().size(), 1u);
            // The range in the message is formatted in the row's display units, so the inch and
            // millimetre rows each match their own text.
            EXPECT_NE(boxes_.Calls()[0].text.find("\r\n\r\nSelect a value between " + FormatLength(12) + " and " +
                                                  FormatLength(50) + "."),
                      std::string::npos);
            EXPECT_EQ(boxes_.Calls()[0].icon, platform::Icon::Warning);
            EXPECT_EQ(Board().TraceClearance, 12);
            EXPECT_EQ(Board().PadClearance, 12);
            EXPECT_EQ(Board().CopperLayers, 2);
        }
    }
    Settings().DisplayUnits = 1;
    EXPECT_NE(FormatLength(12), "0.012");  // the range is told in millimetres there
}

TEST_F(BoardPropertiesTest, AViaMissingFromTheLibraryIsListedWhileOpenAndKeptOnOk) {
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        // The board asks for a via that no library slot holds before the dialog opens.
        Board().ViaDiameter = 57;
        Board().ViaHole = 360;
        ASSERT_EQ(MissingVia(), 0);
        {
            PropertiesBoardFrm form(nullptr);
            // Constructing the dialog alone adds a temporary library slot for the board's via and
            // chooses it in the list.
            const int32_t slot = MissingVia();
            ASSERT_NE(slot, 0);
            EXPECT_EQ(PadLibraryEntryAt(slot).SlotType, PadSlot::Temporary);
            EXPECT_EQ(Chosen(&form), slot);
            form.findChild<QPushButton*>(ok ? "OKBtn" : "CancelBtn")->click();
            EXPECT_EQ(form.Cancelled(), !ok);
            EXPECT_EQ(MissingVia(), 0);  // gone as soon as the dialog closes
        }
        // After OK or Cancel alike, the board keeps its via, since the chosen temporary entry was
        // the board's own.
        EXPECT_EQ(Board().ViaDiameter, 57);
        EXPECT_EQ(Board().ViaHole, 360);
    }
}

TEST_F(BoardPropertiesTest, SmallHoleViasAreListedOnFourLayersOnly) {
    // A custom via with a small hole, which the list is to show only while four layers are chosen.
    const int32_t slot = AddCustomLibraryPad(PadShape::Via, 40, 180);
    Board().CopperLayers = 4;
    PropertiesBoardFrm form(nullptr);
    EXPECT_TRUE(Lists(&form, slot));
    const int32_t standard = Chosen(&form);
    EXPECT_GT(standard, 0);
    Layers(&form, 0);
    EXPECT_FALSE(Lists(&form, slot));
    // When the small via leaves the list, the choice stays on the standard entry picked when the
    // dialog opened.
    EXPECT_EQ(Chosen(&form), standard);
    Layers(&form, 1);
    EXPECT_TRUE(Lists(&form, slot));
    // The slot is freed so it does not reach later tests.
    FreePadLibrarySlot(slot);
}

TEST_F(BoardPropertiesTest, FourLayersSwitchInnerConnectionsOnForGood) {
    // The flag starts off, so only the four-layer choice can switch it on and store it as a
    // start-up setting.
    Settings().ShowPowerPlaneConnections = kFalse;
    Answer([](QDialog* form) {
        if (form->objectName() == "PropertiesBoardFrm") Layers(form, 1);
    });
    // EditBoardProperties, the menu command, marks the document modified;
    // ShowBoardPropertiesDialog in a later test does not.
    EditBoardProperties();
    EXPECT_EQ(Board().CopperLayers, 4);
    EXPECT_EQ(Settings().ShowPowerPlaneConnections, kTrue);
    EXPECT_EQ(Stored("ShowPowerPlaneConnections"), "True");
    EXPECT_EQ(Document().Modified, kTrue);
}

TEST_F(BoardPropertiesTest, FourToTwoWithAnInnerConnectionWarnsShowsThePadAndKeepsTheChange) {
    Board().CopperLayers = 4;
    const int32_t entry = PlacePad(300, 300, Layer::AllCopper, 60, 350);
    // An inner-plane connection on the pad is what makes the change to two layers warn.
    PadRecordAt(LayoutEntryAt(entry).RecordIndex).PlaneConnections = PlaneConnection::PowerSolid;
    // One undo step is recorded beforehand; NextSlot still being 1 afterwards shows the layer
    // change adds no undo step of its own.
    RecordUndoOperation(entry, 1);
    Document().Modified = kFalse;
    Answer([](QDialog* form) {
        if (form->objectName() == "PropertiesBoardFrm") Layers(form, 0);
    });
    EditBoardProperties();
    EXPECT_EQ(Board().CopperLayers, 2);
    bool warned = false;
    for (const auto& call : boxes_.Calls())
        warned = warned || call.text.find("connections to inner layers that will be ignored") != std::string::npos;
    EXPECT_TRUE(warned);
    // The pad whose connection is ignored is left selected, so the user can find it.
    EXPECT_NE(LayoutEntryAt(entry).Selected, 0);
    EXPECT_EQ(TheUndoList().NextSlot, 1);
    EXPECT_EQ(Document().Modified, kTrue);
}

TEST_F(BoardPropertiesTest, WithoutTheWrapperANewLayoutStaysUnmodified) {
    for (const char* button : {"OKBtn", "CancelBtn"}) {
        SCOPED_TRACE(button);
        Board() = BoardSettings{};
        Document().Modified = kFalse;
        Answer([button](QDialog* form) {
            if (form->objectName() != "PropertiesBoardFrm") return;
            Layers(form, 1);
            Type(form, "DefaultFilledPlaneTraceClearanceTB", "0.020");
            form->findChild<QPushButton*>(button)->click();
        });
        // The dialog returns true only on OK and leaves Modified alone either way, while OK still
        // stores four layers.
        EXPECT_EQ(ShowBoardPropertiesDialog(), std::string(button) == "OKBtn");
        EXPECT_EQ(Document().Modified, kFalse);
        EXPECT_EQ(Board().CopperLayers, std::string(button) == "OKBtn" ? 4 : 2);
    }
}

TEST_F(BoardPropertiesTest, ThePadClearanceNoteComesOnEachOkUntilItsBoxIsTicked) {
    bool tick = false;
    // The same callback serves the properties form and the note; DontShowAgainCB is set on
    // whichever form has it.
    Answer([&tick](QDialog* form) {
        if (form->objectName() == "PropertiesBoardFrm") Type(form, "DefaultFilledPlanePadClearanceTB", "0.013");
        if (auto* box = form->findChild<QCheckBox*>("DontShowAgainCB")) box->setChecked(tick);
    });
    ASSERT_TRUE(ShowBoardPropertiesDialog());
    ASSERT_TRUE(ShowBoardPropertiesDialog());
    // Each of the two OKs without the tick is followed by the note, logged under the program's
    // title.
    EXPECT_EQ(forms_, (std::vector<std::string>{"PropertiesBoardFrm", "Tracemill", "PropertiesBoardFrm", "Tracemill"}));
    EXPECT_NE(Stored("DontShowAgainFilledPlanePadClearanceWarnging"), "True");
    tick = true;
    // With the box ticked the note still shows this once and stores its flag; after that, an OK
    // shows only the form.
    ASSERT_TRUE(ShowBoardPropertiesDialog());
    EXPECT_EQ(Stored("DontShowAgainFilledPlanePadClearanceWarnging"), "True");
    forms_.clear();
    ASSERT_TRUE(ShowBoardPropertiesDialog());
    EXPECT_EQ(forms_, (std::vector<std::string>{"PropertiesBoardFrm"}));
    // The typed 0.013 is stored as 13.
    EXPECT_EQ(Board().PadClearance, 13);
}

TEST_F(BoardPropertiesTest, TheHelpFormShowsItsThreeParts) {
    HelpBoardPropertiesFrm help(nullptr);
    help.show();
    EXPECT_EQ(help.windowTitle(), "Help:  Setting the Board properties");
    ExpectNoClippedText(&help);
}

}  // namespace
