// Printing the layout: the fit rule, the footer text, and whole prints to a PDF file through the print
// dialog (its pages counted by pdfinfo), with the view given back afterwards, and a sample board whose
// printed picture is stored without loss, an existing PDF file replaced only after the overwrite
// question, a name that is not a file refused and an unwritable one named with the reason; on a
// recording printer,
// the PDF file asked for when no printer is installed and a printer that refuses.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "drawing_window/view.h"
#include "layout_document/editor_settings.h"
#include "layout_document/layout_file.h"
#include "layout_document/view_transform.h"
#include "layout_shell/export_commands.h"
#include "layout_shell/file_commands.h"
#include "shell_common/dialog_memory.h"
#include "shell_common/export_dialogs.h"
#include "shell_common/print_layout.h"
#include "shell_common/print_frm.h"
#include "platform/file_dialogs.h"
#include "platform/print_jobs.h"
#include "platform/printers.h"
#include "platform/settings_store.h"
#include "tests/layout_shell/shell_fixture.h"
#include "tests/support/board_builder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/output_files.h"
#include "tests/support/pdf_images.h"
#include "tests/support/pdf_replace_question.h"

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
        // Answers the print dialog once its printer list is filled: top copper, the copies, OK; the
        // export options as they are shown.
        timer_ = new QTimer;
        QObject::connect(timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dynamic_cast<ExportDxfFrm*>(dialog) != nullptr || dynamic_cast<ExportBmpFrm*>(dialog) != nullptr) {
                dialog->findChild<QPushButton*>("OKBtn")->click();
                return;
            }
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
        platform::SetPrintRecorderForTests(nullptr);
        platform::SetPrintersForTests({});
        platform::SetFileDialogSink({});
        ShellTest::TearDown();
    }
    // The small board opened from a file, printed onto the recorder (null: the real printers).
    std::string StartBoard(platform::PrintRecorder* recorder) {
        const std::string board = folder_.File("board.pcb");
        WriteBoardFile(board);
        Start(board);
        platform::SetPrintRecorderForTests(recorder);
        return board;
    }
    // One printer, "Test printer", with Letter paper.
    static void InstallTestPrinter() {
        platform::PrinterDescription printer;
        printer.DeviceName = "Test printer";
        printer.Papers = {{1, "Letter"}};
        printer.CurrentPaper = 1;
        platform::SetPrintersForTests({printer});
    }
    QTimer* timer_ = nullptr;
    std::string pdfPath_;
    int copies_ = 1;
    int fileDialogs_ = 0;
};

TEST_F(PrintLayoutTest, ThreeCopiesToAPdfFileGiveThreePagesAndTheViewIsBack) {
    StartBoard(nullptr);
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

// A sample board printed into a PDF file, in colour and in black: the page's picture is stored
// without loss (a JPEG blurred every track edge and letter), so the file stays small.
TEST_F(PrintLayoutTest, APrintedSampleBoardKeepsItsPictureLossless) {
    Start(std::string(SAMPLE_BOARDS_DIR) + "/Sample LED flasher.pcb");
    Settings().PrinterName = platform::kPdfPrinterName;
    Settings().PrintPageFooter = -1;
    for (const int16_t colour : {int16_t{-1}, int16_t{0}}) {
        SCOPED_TRACE(colour != 0 ? "in colour" : "black");
        Settings().PrintInColor = colour;
        pdfPath_ = folder_.File(colour != 0 ? "colour.pdf" : "black.pdf");
        PrintLayout();
        const std::string bytes = ReadFileBytes(pdfPath_);
        const std::vector<PdfImage> images = PdfImages(bytes);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].Filter, "FlateDecode");
        EXPECT_FALSE(images[0].Samples.empty());
        EXPECT_EQ(bytes.find("DCTDecode"), std::string::npos);
        EXPECT_LT(bytes.size(), 150000u) << bytes.size() << " bytes";
    }
    EXPECT_TRUE(boxes_.Calls().empty());
}

// The schematic's PDF of the same name, proposed for the board, is replaced only after the question.
TEST_F(PrintLayoutTest, AnExistingPdfFileIsReplacedOnlyWhenTheQuestionIsAnsweredYes) {
    StartBoard(nullptr);
    Settings().PrinterName = platform::kPdfPrinterName;
    ExpectPdfReplacedOnlyAfterYes(folder_.File("board.pdf"), "Tracemill", boxes_, [] { PrintLayout(); });
}

// A FIFO, a folder, a socket or a device at the chosen name is refused before anything is opened (a
// FIFO held the program until someone read it); a file that cannot be written is named with the reason.
TEST_F(PrintLayoutTest, ANameThatIsNotAFileIsRefusedAndAnUnwritableFileIsNamedWithTheReason) {
    StartBoard(nullptr);
    Settings().PrinterName = platform::kPdfPrinterName;
    ExpectNamesThatAreNotFilesRefused(folder_.Path(), "Tracemill", boxes_, [] { PrintLayout(); });
    ExpectUnwritablePdfNamedWithTheReason(folder_.Path(), "Tracemill", boxes_, [] { PrintLayout(); });
}

// The print into a PDF file, the three exports and Save As write a file beside the chosen one and put it
// in its place only when whole: past a size limit the old file (or a link's target) keeps its bytes and nothing
// is left beside it; through a link the link's target gets the new file.
TEST_F(PrintLayoutTest, ThePdfTheExportsAndTheSaveReplaceTheirFileWholeOrNotAtAll) {
    StartBoard(nullptr);
    Settings().PrinterName = platform::kPdfPrinterName;
    // A size limit is no full disk: the file and the system's reason are told.
    const auto tooLarge = [](const std::string& path) {
        return "The file \"" + path + "\" can not be written: " + std::strerror(EFBIG) + ".";
    };
    const auto image = [](int32_t resolution) {
        return [resolution] {
            DialogMemory().ImageResolution = resolution;
            ExportDrawingImage();
        };
    };
    // The print saves the printer's settings, whose file is past the limit too: that failure is told
    // once, kept here apart from the outputs' boxes.
    platform::SetSettingsProblemHandler(nullptr);
    ExpectOutputsReplacedWhole(
        folder_.Path(), boxes_,
        {{"PDF", "pdf", [] { PrintLayout(); },
          [tooLarge](const std::string& path) {
              return std::string("Printing to \"") + platform::kPdfPrinterName + "\" failed.\n\n" + tooLarge(path);
          },
          "%PDF", false},
         {"bitmap", "bmp", image(100), tooLarge, "BM", true},
         {"metafile", "emf", image(0), [tooLarge](const std::string& path) { return "Failed to save metafile.  " + tooLarge(path); },
          std::string("\x01\0\0\0", 4), true},
         {"DXF", "dxf", [] { ExportDxfDrawing(); }, tooLarge, " 0 \r\nSECTION",
          true},
         {"layout file", "pcb", [] { SaveLayoutAs(); }, tooLarge,
          std::string(reinterpret_cast<const char*>(&kLayoutFileMagic), 4), true}});
    EXPECT_EQ(platform::TakeSettingsProblems(),
              std::vector<std::string>{"The settings file \"" + platform::SettingsFilePath("Tracemill") +
                                       "\" can not be written: " + std::strerror(EFBIG) +
                                       ".  The settings changed in this session are not saved."});
    InitExportDialogMemory();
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

// With no printer installed the print goes into a PDF file whose name is asked for once (before, the
// output was switched to PDF without a file and every print failed); the copies are pages of that
// run, each the centred board with the footer centred above the bottom.
TEST_F(PrintLayoutTest, WithNoPrinterInstalledThePdfFileIsAskedForOnce) {
    platform::PrintRecorder recorder;
    recorder.NoPrinterInstalled = true;
    const std::string board = StartBoard(&recorder);
    Settings().PrinterName = "";
    Settings().PrintPageFooter = -1;
    SetZoom(0.2f, kFalse);
    View().ScrollX = 40;
    pdfPath_ = folder_.File("board.pdf");
    copies_ = 2;
    PrintLayout();
    EXPECT_EQ(fileDialogs_, 1);
    EXPECT_TRUE(boxes_.Calls().empty());
    ASSERT_EQ(recorder.Jobs.size(), 2u);
    for (const platform::RecordedPrintJob& job : recorder.Jobs) {
        EXPECT_EQ(job.Settings.PdfPath, pdfPath_);
        EXPECT_TRUE(job.Ended);
        ASSERT_LT(job.Inked.left, job.Inked.right);
        EXPECT_NEAR((job.Inked.left + job.Inked.right) / 2.0, job.Area.Width / 2.0, 2.0);
        EXPECT_NEAR((job.Inked.top + job.Inked.bottom) / 2.0, job.Area.Height / 2.0, 2.0);
        ASSERT_EQ(job.Texts.size(), 1u);
        const platform::RecordedText& footer = job.Texts[0];
        EXPECT_EQ(footer.Text.rfind(board + "  (", 0), 0u) << footer.Text;
        EXPECT_EQ(footer.X, job.Area.Width / 2 - static_cast<int32_t>(footer.Text.size()) * 10 / 2);
        EXPECT_EQ(footer.Y, job.Area.Height - 33 - 10);
    }
    EXPECT_FLOAT_EQ(View().Zoom, 0.2f);
    EXPECT_EQ(View().ScrollX, 40);
}

TEST_F(PrintLayoutTest, CopiesOnAPrinterArePagesOfOneJob) {
    InstallTestPrinter();
    platform::PrintRecorder recorder;
    StartBoard(&recorder);
    Settings().PrinterName = "Test printer";
    copies_ = 3;
    PrintLayout();
    EXPECT_EQ(fileDialogs_, 0);
    EXPECT_TRUE(boxes_.Calls().empty());
    ASSERT_EQ(recorder.Jobs.size(), 3u);
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(recorder.Jobs[page - 1].PageOfJob, page);
        EXPECT_EQ(recorder.Jobs[page - 1].Settings.DeviceName, "Test printer");
        EXPECT_LT(recorder.Jobs[page - 1].Inked.left, recorder.Jobs[page - 1].Inked.right);
    }
}

TEST_F(PrintLayoutTest, CancellingThePdfFileDialogPrintsNothing) {
    platform::PrintRecorder recorder;
    recorder.NoPrinterInstalled = true;
    StartBoard(&recorder);
    pdfPath_ = "";
    PrintLayout();
    EXPECT_EQ(fileDialogs_, 1);
    EXPECT_TRUE(recorder.Jobs.empty());
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_F(PrintLayoutTest, APrinterThatRefusesIsNamedInTheWarningAndTheViewIsBack) {
    InstallTestPrinter();
    platform::PrintRecorder recorder;
    recorder.RefuseBegin = true;
    StartBoard(&recorder);
    Settings().PrinterName = "Test printer";
    SetZoom(0.2f, kFalse);
    const gdi::Colour background = Settings().RgbBackground;
    PrintLayout();
    EXPECT_EQ(fileDialogs_, 0);
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, "Printing to \"Test printer\" failed.");
    EXPECT_FLOAT_EQ(View().Zoom, 0.2f);
    EXPECT_EQ(Settings().RgbBackground, background);
    EXPECT_EQ(View().PaintingSuppressed, kFalse);
}

}  // namespace
