// The print dialog on real widgets: the printer list filled after the dialog opens, the paper lists,
// the layer boxes' exclusions, the inner layer box on two-layer boards, and the checks of OK.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QCoreApplication>
#include <QElapsedTimer>

#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "shell_common/print_frm.h"
#include "tests/support/no_clipped_text.h"
#include "platform/printers.h"
#include "tests/support/message_box_recorder.h"

namespace {

// Looks up the named child widget of type W. When it is missing, this adds a non-fatal failure
// naming the widget and still returns null, so the test goes on and reports every missing widget.
template <class W>
W* Child(QWidget& parent, const char* name) {
    W* w = parent.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Each test starts from reset editor settings and default board settings, with three fake
// printers. Laser has paper and bin lists, including one paper with no name. Bare has no lists.
// Broken is a copy of Bare with one paper whose listing is set to fail.
class PrintFrmTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetEditorSettings();
        Board() = BoardSettings{};
        platform::PrinterDescription laser;
        laser.DeviceName = "Laser";
        laser.Papers = {{1, "Letter"}, {9, "A4"}, {5, "Legal"}, {70, ""}};
        laser.Bins = {{7, "Automatic"}, {1, "Upper tray"}};
        laser.CurrentPaper = 9;
        laser.CurrentBin = 7;
        platform::PrinterDescription bare;
        bare.DeviceName = "Bare";
        bare.CurrentPaper = 1;
        bare.CurrentBin = 15;
        platform::PrinterDescription broken = bare;
        broken.DeviceName = "Broken";
        broken.Papers = {{1, "Letter"}};
        broken.ListingFails = true;
        platform::SetPrintersForTests({laser, bare, broken});
    }
    void TearDown() override {
        platform::SetPrintersForTests({});
        ResetEditorSettings();
    }
    // A shown dialog whose printer list has been filled.
    std::unique_ptr<PrintFrm> Open() {
        // The printer list is filled only after the dialog is shown, so events are pumped in 20 ms
        // slices until Ready() or until 2000 ms have passed.
        auto dialog = std::make_unique<PrintFrm>(nullptr, &options_);
        dialog->show();
        QElapsedTimer clock;
        clock.start();
        while (!dialog->Ready() && clock.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(dialog->Ready());
        return dialog;
    }
    void ClickOk(PrintFrm& dialog) { Child<QPushButton>(dialog, "OKBtn")->click(); }
    // Tests set fields of these options before calling Open, and the dialog writes the outcome
    // back into them.
    PrintJobOptions options_;
    // Records each message box instead of showing it, so a test can count the boxes and read their
    // text.
    MessageBoxRecorder boxes_;
};

// The saved printer "Gone" is not in the list, so Laser becomes current. The list is sorted, so
// Bare is still item 0. Laser's own current paper, 9 (A4), wins over the saved 5. The saved paper
// size then ends as -100.
TEST_F(PrintFrmTest, ListsFilledAfterOpeningWithTheDefaultPrinterAndItsCurrentPaper) {
    Settings().PrinterName = "Gone";
    Settings().PrinterPaperSize = 5;
    auto dialog = Open();
    QComboBox* printers = Child<QComboBox>(*dialog, "PrinterNamesLB");
    EXPECT_EQ(printers->count(), 3);
    EXPECT_EQ(printers->itemText(0).toStdString(), "Bare");  // sorted
    EXPECT_EQ(printers->currentText().toStdString(), "Laser");
    QComboBox* sizes = Child<QComboBox>(*dialog, "PaperSizeLB");
    EXPECT_EQ(sizes->count(), 3);  // the nameless paper is left out
    EXPECT_EQ(sizes->currentText().toStdString(), "A4");
    EXPECT_EQ(Child<QComboBox>(*dialog, "PaperSourceLB")->currentText().toStdString(), "Automatic");
    EXPECT_EQ(Settings().PrinterPaperSize, -100);
}

// With Laser saved, the saved paper 5 and bin 1 are matched by number to the Legal and Upper tray
// items.
TEST_F(PrintFrmTest, SavedPrinterAndPaperAreChosen) {
    Settings().PrinterName = "Laser";
    Settings().PrinterPaperSize = 5;
    Settings().PrinterPaperSource = 1;
    auto dialog = Open();
    EXPECT_EQ(Child<QComboBox>(*dialog, "PaperSizeLB")->currentText().toStdString(), "Legal");
    EXPECT_EQ(Child<QComboBox>(*dialog, "PaperSourceLB")->currentText().toStdString(), "Upper tray");
}

// Both copper flags start at -1, so the top and bottom boxes are ticked. Ticking the "only" box
// unticks them both. Ticking the silkscreen box unticks "only".
TEST_F(PrintFrmTest, LayerBoxesExcludeEachOther) {
    options_.TopCopper = -1;
    options_.BottomCopper = -1;
    auto dialog = Open();
    QCheckBox* only = Child<QCheckBox>(*dialog, "PrintSilkScrnAndPadsOnlyCB");
    only->click();
    EXPECT_TRUE(only->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(*dialog, "PrintTopLayerCB")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(*dialog, "PrintBottomLayerCB")->isChecked());
    Child<QCheckBox>(*dialog, "PrintSilkScrnLayerCB")->click();
    EXPECT_FALSE(only->isChecked());
    Child<QCheckBox>(*dialog, "PrintSilkScrnLayerCB")->click();  // unticking changes nothing else
    EXPECT_FALSE(only->isChecked());
}

// These dialogs are built but not shown, so the inner box's state comes from construction alone.
// On default board settings the box is disabled and unticked even though the options ask for inner
// connections. With four copper layers it is ticked.
TEST_F(PrintFrmTest, InnerLayerBoxOnTwoAndFourLayers) {
    options_.InnerConnections = -1;
    {
        PrintFrm dialog(nullptr, &options_);
        QCheckBox* inner = Child<QCheckBox>(dialog, "PrintInnerLayerConnectionsLayerCB");
        EXPECT_FALSE(inner->isEnabled());
        EXPECT_FALSE(inner->isChecked());
    }
    Board().CopperLayers = 4;
    PrintFrm dialog(nullptr, &options_);
    EXPECT_TRUE(Child<QCheckBox>(dialog, "PrintInnerLayerConnectionsLayerCB")->isChecked());
}

// Every case must give exactly one message box and leave the dialog open with Cancelled still
// true. "70000" is refused like the out-of-range counts.
TEST_F(PrintFrmTest, OkChecks) {
    const struct {
        const char* name;
        const char* copies;
        bool layer;
        const char* message;
    } cases[] = {
        {"copies 0", "0", true, "The value set in the \"Print copies\" field is not valid."},
        {"copies 101", "101", true, "The value set in the \"Print copies\" field is not valid."},
        {"letters", "7a", true, "The value set in the \"Print copies\" field is not valid."},
        {"too large for 16 bits", "70000", true, "The value set in the \"Print copies\" field is not valid."},
        {"nothing ticked", "1", false, "Nothing has been selected to print.  Check one or more layers."},
    };
    // Four layers make the inner box enabled. In the last case it is still ticked while the top
    // box is unticked, yet the "nothing selected" message appears.
    Board().CopperLayers = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.Clear();
        auto dialog = Open();
        Child<QLineEdit>(*dialog, "CopiesTB")->setText(c.copies);
        Child<QCheckBox>(*dialog, "PrintInnerLayerConnectionsLayerCB")->setChecked(true);
        Child<QCheckBox>(*dialog, "PrintTopLayerCB")->setChecked(c.layer);
        ClickOk(*dialog);
        ASSERT_EQ(boxes_.Calls().size(), 1u);
        EXPECT_EQ(boxes_.Calls()[0].text, c.message);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(options_.Cancelled);
    }
}

// The blanks around " 7 " are dropped. Printer, paper 9 and bin 7 are Laser's current values,
// stored into the settings. The ticked colour box is stored as -1.
TEST_F(PrintFrmTest, OkStoresTheChoicesAndSettings) {
    options_.Silkscreen = -1;
    auto dialog = Open();
    Child<QLineEdit>(*dialog, "CopiesTB")->setText(" 7 ");
    Child<QCheckBox>(*dialog, "PrintInColorCB")->setChecked(true);
    ClickOk(*dialog);
    EXPECT_TRUE(boxes_.Calls().empty());
    EXPECT_FALSE(options_.Cancelled);
    EXPECT_EQ(options_.Copies, 7);
    EXPECT_EQ(options_.Silkscreen, -1);
    EXPECT_EQ(Settings().PrinterName, "Laser");
    EXPECT_EQ(Settings().PrinterPaperSize, 9);
    EXPECT_EQ(Settings().PrinterPaperSource, 7);
    EXPECT_EQ(Settings().PrintInColor, -1);
    EXPECT_EQ(Settings().PrinterOrientation, 1);
}

// Bare has no lists, and Broken's listing fails, so both leave the paper boxes empty. OK is still
// accepted, and the stored paper 1 and bin 15 are the printer's CurrentPaper and CurrentBin.
TEST_F(PrintFrmTest, PrinterWithoutPaperListsUsesItsCurrentPaper) {
    for (const char* printer : {"Bare", "Broken"}) {
        SCOPED_TRACE(printer);
        Settings().PrinterName = printer;
        options_.TopCopper = -1;
        auto dialog = Open();
        EXPECT_EQ(Child<QComboBox>(*dialog, "PaperSizeLB")->count(), 0);
        EXPECT_EQ(Child<QComboBox>(*dialog, "PaperSourceLB")->count(), 0);
        ClickOk(*dialog);
        EXPECT_TRUE(boxes_.Calls().empty());
        EXPECT_EQ(Settings().PrinterPaperSize, 1);
        EXPECT_EQ(Settings().PrinterPaperSource, 15);
    }
}

// Bin 99 matches no item, so the source box stays unchosen. OK is refused with the paper source
// message, and no other message comes first.
TEST_F(PrintFrmTest, UnchosenPaperWithItemsIsRefused) {
    Settings().PrinterName = "Laser";
    Settings().PrinterPaperSize = 5;
    Settings().PrinterPaperSource = 99;  // not among the bins
    options_.TopCopper = -1;
    auto dialog = Open();
    ClickOk(*dialog);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text,
              "A paper source has not been selected for the printer.  Choose from the \"Paper Source\" list box.");
}

// In schematic mode the layer and colour boxes are absent, and the first sheet button starts
// checked. Only whole counts from 1 to 100 are accepted, blanks allowed. Choosing the second sheet
// button stores AllSheets as -1.
TEST_F(PrintFrmTest, SchematicFormChoosesSheetsInPlaceOfLayersAndChecksItsCopies) {
    options_.Schematic = true;
    Settings().PrinterName = "Laser";
    const struct {
        const char* name;
        const char* copies;
        bool accepted;
    } cases[] = {
        {"zero", "0", false},         {"101", "101", false}, {"negative", "-3", false},
        {"a fraction", "2.5", false}, {"empty", "", false},  {"many digits", "99999999999999999999999999", false},
        {"one", "1", true},           {"a hundred", " 100 ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.Clear();
        // Cancelled is set true before each case, so an accepted OK is seen by its clearing the
        // flag.
        options_.Cancelled = true;
        auto dialog = Open();
        ExpectNoClippedText(dialog.get());
        EXPECT_EQ(dialog->windowTitle(), "Print schematic");
        EXPECT_EQ(dialog->findChild<QCheckBox*>("PrintTopLayerCB"), nullptr);
        EXPECT_EQ(dialog->findChild<QCheckBox*>("PrintInColorCB"), nullptr);
        EXPECT_TRUE(Child<QRadioButton>(*dialog, "PrintSheetsRB0")->isChecked());
        Child<QRadioButton>(*dialog, "PrintSheetsRB1")->click();
        Child<QLineEdit>(*dialog, "CopiesTB")->setText(c.copies);
        ClickOk(*dialog);
        EXPECT_EQ(options_.Cancelled, !c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(boxes_.Calls().empty());
            EXPECT_EQ(options_.AllSheets, -1);
        } else {
            ASSERT_EQ(boxes_.Calls().size(), 1u);
            EXPECT_EQ(boxes_.Calls()[0].text, "The value set in the \"Print copies\" field is not valid.");
        }
    }
}

}  // namespace
