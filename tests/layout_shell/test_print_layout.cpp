// Printing the layout: the fit rule, the footer text, and whole prints to a PDF file through the print
// dialog (its pages counted by pdfinfo), with the view given back afterwards.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "drawing_window/view.h"
#include "layout_document/editor_settings.h"
#include "layout_document/layout_file.h"
#include "layout_document/view_transform.h"
#include "layout_shell/print_layout.h"
#include "netlist_export/dialogs/print_frm.h"
#include "platform/file_dialogs.h"
#include "platform/printers.h"
#include "tests/layout_shell/shell_fixture.h"
#include "tests/support/board_builder.h"
#include "tests/support/file_bytes.h"

namespace {

std::string CommandOutput(const std::string& command) {
    std::string out;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
        ::pclose(pipe);
    }
    return out;
}

TEST(PrintZoom, FitRule) {
    const struct {
        const char* name;
        Rect board;
        int16_t enlarge;
        float zoom;
    } cases[] = {
        {"500 mils narrower: 1:1", {0, 0, 8000, 2000}, 0, 0.3f},
        {"one mil more: scaled", {0, 0, 8001, 2000}, 0, static_cast<float>(8000.0 / 8001 * 0.3)},
        {"taller than the page: scaled", {100, 100, 1100, 12100}, 0, static_cast<float>(10500.0 / 12000 * 0.3)},
        {"enlarged to the longer relative side", {0, 0, 1000, 500}, -1, 2.4f},
        {"a line across, enlarged: its width alone", {0, 0, 4000, 0}, -1, static_cast<float>(8000.0 / 4000 * 0.3)},
        {"no size at all, enlarged: actual size", {50, 50, 50, 50}, -1, 0.3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(ComputePrintZoom(c.board, 8500, 11000, 300, 300, c.enlarge), c.zoom);
    }
}

TEST(PrintFooter, NamesThePrintedLayersInOrder) {
    EXPECT_EQ(PrintFooterText("", -1, 0, -1, 0), "  (Silkscreen, Top layer)");
    EXPECT_EQ(PrintFooterText("/b/amp.pcb", -1, -1, -1, -1),
              "/b/amp.pcb  (Silkscreen, Top layer, Bottom layer, Silkscreen & pads)");
}

class PrintLayoutTest : public ShellTest {
   protected:
    void SetUp() override {
        ShellTest::SetUp();
        platform::SetFileDialogSink([this](const platform::FileDialogCall& call) {
            ++fileDialogs_;
            return pdfPath_;
        });
        // Answers the print dialog once its printer list is filled: top copper, the copies, OK.
        timer_ = new QTimer;
        QObject::connect(timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            auto* print = dynamic_cast<PrintFrm*>(dialog);
            if (print == nullptr || !print->Ready()) return;
            print->findChild<QCheckBox*>("PrintTopLayerCB")->setChecked(true);
            print->findChild<QLineEdit*>("CopiesTB")->setText(QString::number(copies_));
            print->findChild<QPushButton*>("OKBtn")->click();
        });
        timer_->start(10);
    }
    void TearDown() override {
        delete timer_;
        platform::SetFileDialogSink({});
        ShellTest::TearDown();
    }
    QTimer* timer_ = nullptr;
    std::string pdfPath_;
    int copies_ = 1;
    int fileDialogs_ = 0;
};

TEST_F(PrintLayoutTest, ThreeCopiesToAPdfFileGiveThreePagesAndTheViewIsBack) {
    const std::string board = folder_.File("board.pcb");
    WriteBoardFile(board);
    Start(board);
    Settings().PrinterName = platform::kPdfPrinterName;
    Settings().PrintPageFooter = -1;
    SetZoom(0.2f, kFalse);
    View().ScrollX = 40;
    View().ScrollY = 25;
    const gdi::Colour background = Settings().RgbBackground;
    pdfPath_ = folder_.File("board.pdf");
    copies_ = 3;
    PrintLayout();
    EXPECT_EQ(fileDialogs_, 1);
    EXPECT_TRUE(boxes_.Calls().empty());
    ASSERT_FALSE(ReadFileBytes(pdfPath_).empty());
    EXPECT_NE(CommandOutput("pdfinfo '" + pdfPath_ + "'").find("Pages:           3"), std::string::npos)
        << CommandOutput("pdfinfo '" + pdfPath_ + "'");
    EXPECT_FLOAT_EQ(View().Zoom, 0.2f);
    EXPECT_EQ(View().ScrollX, 40);
    EXPECT_EQ(View().ScrollY, 25);
    EXPECT_EQ(Settings().RgbBackground, background);
    EXPECT_EQ(View().PaintingSuppressed, kFalse);
    EXPECT_EQ(Stored("PrinterName"), platform::kPdfPrinterName);
}

TEST_F(PrintLayoutTest, AnEmptyLayoutIsRefused) {
    Start();
    ResetTestLayout();
    Settings().PrinterName = platform::kPdfPrinterName;
    pdfPath_ = folder_.File("empty.pdf");
    PrintLayout();
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, "There is nothing to print: the layout is empty.");
    EXPECT_TRUE(ReadFileBytes(pdfPath_).empty());
}

}  // namespace
