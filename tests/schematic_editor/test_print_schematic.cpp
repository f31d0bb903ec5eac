// Printing the schematic through the print dialog onto a recording printer: all sheets with copies
// collated, the scale and centring rule, the footer of an untitled schematic, an empty sheet, a
// failing printer, the view, colours, selection and live sheet given back, one real PDF file, an
// existing PDF file replaced only after the overwrite question, a name that is not a file refused and
// an unwritable one named with the reason, and the samples printed into PDF files
// whose pages keep their hard edges.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <regex>

#include "layout_document/editor_settings.h"
#include "layout_document/program_roles.h"
#include "layout_document/view_transform.h"
#include "shell_common/export_dialogs.h"
#include "shell_common/print_frm.h"
#include "platform/file_dialogs.h"
#include "platform/print_jobs.h"
#include "platform/printers.h"
#include "platform/settings_store.h"
#include "schematic_document/entry_operations.h"
#include "schematic_document/item_rect.h"
#include "schematic_document/schematic_file.h"
#include "schematic_document/schematic_table.h"
#include "schematic_document/schematic_types.h"
#include "schematic_document/selection_list.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_editor/file_commands.h"
#include "schematic_editor/image_export.h"
#include "schematic_editor/print_schematic.h"
#include "schematic_editor/settings.h"
#include "tests/schematic_editor/modal_answer.h"
#include "tests/schematic_editor/wiremill_window.h"
#include "tests/support/file_bytes.h"
#include "tests/support/output_files.h"
#include "tests/support/pdf_images.h"
#include "tests/support/pdf_replace_question.h"

namespace {

constexpr const char* kPrinter = "Test printer";
const std::string kWiremillFolder = std::string(WIREMILL_PROGRAM_DIR) + "/";

class PrintSchematicTest : public WiremillWindowTest {
   protected:
    void SetUp() override {
        WiremillWindowTest::SetUp();
        platform::PrinterDescription printer;
        printer.DeviceName = kPrinter;
        printer.Papers = {{1, "Letter"}, {9, "A4"}};
        printer.CurrentPaper = 1;
        platform::SetPrintersForTests({printer});
        platform::SetPrintRecorderForTests(&recorder_);
    }
    void TearDown() override {
        platform::SetPrintRecorderForTests(nullptr);
        platform::SetPrintersForTests({});
        platform::SetFileDialogSink({});
        WiremillWindowTest::TearDown();
    }
    // Answers the print dialog once its printer list is filled.
    static void AnswerPrintFrm(bool allSheets, const QString& copies, bool ok = true) {
        AnswerModal<PrintFrm>([=](PrintFrm* dialog) {
            QElapsedTimer clock;
            clock.start();
            while (!dialog->Ready() && clock.elapsed() < 2000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (allSheets) dialog->findChild<QRadioButton*>("PrintSheetsRB1")->click();
            dialog->findChild<QLineEdit*>("CopiesTB")->setText(copies);
            dialog->findChild<QPushButton*>(ok ? "OKBtn" : "CancelBtnl")->click();
        });
    }
    // The text after the footer's separator: the printed sheet's name.
    static std::string FooterSheet(const platform::RecordedPrintJob& job) {
        if (job.Texts.size() != 1) return "";
        const std::string& text = job.Texts[0].Text;
        const size_t at = text.find("  -  ");
        return at == std::string::npos ? "" : text.substr(at + 5);
    }

    platform::PrintRecorder recorder_;
};

TEST_F(PrintSchematicTest, AllSheetsTwoCopiesAreSixJobsCollatedAndEverythingComesBack) {
    const std::string path = WriteSchematic("three.sch", {"Alpha", "Beta", "Gamma"});
    Open("\"" + path + "\"");
    Settings().PrinterName = kPrinter;
    Settings().PrintPageFooter = kTrue;
    wiremill::SwitchToSheet("Beta");
    CallRescaleLayout();
    wiremill::SelectEntryTree(1);
    wiremill::SchematicSettings().RgbWiresAndParts = gdi::Rgb(10, 20, 30);
    wiremill::ApplyDrawingColors();
    View().Zoom = 0.2f;
    CallRescaleLayout();
    View().ScrollX = 41;
    View().ScrollY = -7;

    AnswerPrintFrm(true, "2");
    wiremill::PrintSchematic();

    EXPECT_TRUE(boxes_.Calls().empty());
    ASSERT_EQ(recorder_.Jobs.size(), 6u);
    const char* order[] = {"Alpha", "Beta", "Gamma", "Alpha", "Beta", "Gamma"};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const platform::RecordedPrintJob& job = recorder_.Jobs[i];
        EXPECT_EQ(FooterSheet(job), order[i]);
        EXPECT_EQ(job.Texts[0].Text.rfind(path, 0), 0u);
        EXPECT_TRUE(job.Ended);
        EXPECT_EQ(job.PageOfJob, 1);  // each sheet a job of its own
        EXPECT_EQ(job.Settings.DeviceName, kPrinter);
        EXPECT_EQ(job.Settings.PaperSize, 1);
        EXPECT_GT(job.Inked.right, job.Inked.left);  // the page border and the wire
    }
    EXPECT_EQ(wiremill::LiveSheetName(), "Beta");
    EXPECT_FLOAT_EQ(View().Zoom, 0.2f);
    EXPECT_EQ(View().ScrollX, 41);
    EXPECT_EQ(View().ScrollY, -7);
    EXPECT_EQ(View().PaintingSuppressed, kFalse);
    EXPECT_EQ(wiremill::TheDrawingColors().WiresAndParts, gdi::Rgb(10, 20, 30));
    EXPECT_EQ(CallCountSelectedEntries(), 0);
    EXPECT_EQ(platform::GetSetting("Wiremill", "Startup", "PrinterName", ""), kPrinter);
}

TEST_F(PrintSchematicTest, ScaleFitsTheWidthOrHeightAndEnlargesOnRequestCentred) {
    // The recorder's page: 2400 by 3150 pixels at 300 ppi, 8000 by 10500 mils.
    const struct {
        const char* name;
        int32_t right, bottom;
        int16_t enlarge;
        float zoom;
    } rows[] = {
        {"8000 by 5000: the width limits", 8000, 5000, kFalse, 7500.0f / 8000.0f * 0.3f},
        {"4000 by 3000: actual size", 4000, 3000, kFalse, 0.3f},
        {"4000 by 3000 enlarged", 4000, 3000, kTrue, 1.875f * 0.3f},
        {"a line across, enlarged: no height to divide by", 4000, 0, kTrue, 1.875f * 0.3f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EmptySheet();
        Settings().PrintPageFooter = kFalse;
        AddRect(1000, 1000, 1000 + row.right, 1000 + row.bottom);
        recorder_.Jobs.clear();
        const std::unique_ptr<platform::PrintRun> run = platform::OpenPrintRun({kPrinter, "", 2, 9, 0});
        ASSERT_EQ(wiremill::PrintSchematicPage(*run, row.enlarge), 0);
        EXPECT_FLOAT_EQ(View().Zoom, row.zoom);
        ASSERT_EQ(recorder_.Jobs.size(), 1u);
        const gdi::Rect ink = recorder_.Jobs[0].Inked;
        EXPECT_EQ(recorder_.Jobs[0].Settings.Orientation, 2);
        EXPECT_TRUE(recorder_.Jobs[0].Texts.empty());
        // The items' middle in the page's middle, the drawing as wide as the zoom makes it.
        EXPECT_NEAR((ink.left + ink.right) / 2.0, 1200, 3);
        EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 1575, 3);
        EXPECT_NEAR(ink.right - ink.left, row.right * row.zoom, 6);
        boxes_.QueueAnswer(platform::Answer::No);
        frame_.reset();
    }
}

TEST_F(PrintSchematicTest, UntitledFooterStartsWithTheSeparatorAndAnEmptySheetPrintsBlank) {
    EmptySheet();
    Settings().PrinterName = kPrinter;
    Settings().PrintPageFooter = kTrue;
    AnswerPrintFrm(false, "1");
    wiremill::PrintSchematic();
    ASSERT_EQ(recorder_.Jobs.size(), 1u);
    const platform::RecordedPrintJob& job = recorder_.Jobs[0];
    EXPECT_EQ(job.Inked.right, job.Inked.left);  // nothing drawn
    ASSERT_EQ(job.Texts.size(), 1u);
    const std::string footer = "  -  " + wiremill::LiveSheetName();
    EXPECT_EQ(job.Texts[0].Text, footer);
    EXPECT_EQ(job.Texts[0].Points, 11);
    // Centred, its lower edge 10 pixels above the bottom (the recorder: 10 pixels a character, 3 a point).
    EXPECT_EQ(job.Texts[0].X, 1200 - static_cast<int32_t>(footer.size()) * 10 / 2);
    EXPECT_EQ(job.Texts[0].Y, 3150 - 33 - 10);
    EXPECT_TRUE(boxes_.Calls().empty());
}

TEST_F(PrintSchematicTest, CancelPrintsNothingAndAFailingJobStopsWithItsMessage) {
    const std::string path = WriteSchematic("two.sch", {"One", "Two"});
    Open("\"" + path + "\"");
    Settings().PrinterName = kPrinter;
    AnswerPrintFrm(true, "1", false);
    wiremill::PrintSchematic();
    EXPECT_TRUE(recorder_.Jobs.empty());

    recorder_.RefuseEnd = true;
    const float zoom = View().Zoom;
    AnswerPrintFrm(true, "3");
    wiremill::PrintSchematic();
    EXPECT_EQ(recorder_.Jobs.size(), 1u);  // no page after the failed one
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, "Printing to \"Test printer\" failed.");
    EXPECT_EQ(boxes_.Calls()[0].icon, platform::Icon::Warning);
    EXPECT_EQ(boxes_.Calls()[0].title, "Wiremill");
    EXPECT_EQ(wiremill::LiveSheetName(), "One");
    EXPECT_FLOAT_EQ(View().Zoom, zoom);
    EXPECT_EQ(View().PaintingSuppressed, kFalse);
}

TEST_F(PrintSchematicTest, ARealPdfFileHoldsOnePagePerSheet) {
    platform::SetPrintRecorderForTests(nullptr);
    platform::SetPrintersForTests({});
    const std::string path = WriteSchematic("demo.sch", {"Main", "Power"}, true);
    Open("\"" + path + "\"");
    Settings().PrinterName = platform::kPdfPrinterName;
    const std::string pdf = folder_.File("demo.pdf");
    std::vector<platform::FileDialogCall> dialogs;
    platform::SetFileDialogSink([&](const platform::FileDialogCall& call) {
        dialogs.push_back(call);
        return pdf;
    });
    AnswerPrintFrm(true, "1");
    wiremill::PrintSchematic();
    ASSERT_EQ(dialogs.size(), 1u);  // one file for the whole run
    EXPECT_EQ(dialogs[0].fileName, folder_.File("demo.pdf"));
    const std::string bytes = ReadFileBytes(pdf);
    ASSERT_EQ(bytes.rfind("%PDF", 0), 0u);
    const std::regex page("/Type\\s*/Page[^s]");
    const auto pages = std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), std::sregex_iterator());
    EXPECT_EQ(pages, 2);
    EXPECT_TRUE(boxes_.Calls().empty());
}

// The layout's PDF of the same name, proposed for the schematic, is replaced only after the question.
TEST_F(PrintSchematicTest, AnExistingPdfFileIsReplacedOnlyWhenTheQuestionIsAnsweredYes) {
    platform::SetPrintRecorderForTests(nullptr);
    platform::SetPrintersForTests({});
    const std::string path = WriteSchematic("demo.sch", {"Main"}, true);
    Open("\"" + path + "\"");
    Settings().PrinterName = platform::kPdfPrinterName;
    ExpectPdfReplacedOnlyAfterYes(folder_.File("demo.pdf"), "Wiremill", boxes_, [] {
        AnswerPrintFrm(false, "1");
        wiremill::PrintSchematic();
    });
}

// A FIFO, a folder, a socket or a device at the chosen name is refused before anything is opened (a
// FIFO held the program until someone read it); a file that cannot be written is named with the reason.
TEST_F(PrintSchematicTest, ANameThatIsNotAFileIsRefusedAndAnUnwritableFileIsNamedWithTheReason) {
    platform::SetPrintRecorderForTests(nullptr);
    platform::SetPrintersForTests({});
    Open("\"" + WriteSchematic("demo.sch", {"Main"}, true) + "\"");
    Settings().PrinterName = platform::kPdfPrinterName;
    const auto print = [] {
        AnswerPrintFrm(false, "1");
        wiremill::PrintSchematic();
    };
    ExpectNamesThatAreNotFilesRefused(folder_.Path(), "Wiremill", boxes_, print);
    ExpectUnwritablePdfNamedWithTheReason(folder_.Path(), "Wiremill", boxes_, print);
}

// The print into a PDF file, the picture exports and Save As write a file beside the chosen one and put
// it in its place only when whole: past a size limit the old file (or a link's target) keeps its bytes and
// nothing is left beside it; through a link the link's target gets the new file.
TEST_F(PrintSchematicTest, ThePdfTheImageExportsAndTheSaveReplaceTheirFileWholeOrNotAtAll) {
    platform::SetPrintRecorderForTests(nullptr);
    platform::SetPrintersForTests({});
    Open("\"" + WriteSchematic("demo.sch", {"Main"}, true) + "\"");
    Settings().PrinterName = platform::kPdfPrinterName;
    const auto image = [](int32_t resolution) {
        return [resolution] {
            wiremill::ExportResolution() = resolution;
            AnswerModal<ExportBmpFrm>([](ExportBmpFrm* dialog) { dialog->findChild<QPushButton*>("OKBtn")->click(); });
            wiremill::ExportDrawingImage();
        };
    };
    // A size limit is no full disk: the file and the system's reason are told.
    const auto tooLarge = [](const std::string& path) {
        return "The file \"" + path + "\" can not be written: " + std::strerror(EFBIG) + ".";
    };
    ExpectOutputsReplacedWhole(
        folder_.Path(), boxes_,
        {{"PDF", "pdf",
          [] {
              AnswerPrintFrm(false, "1");
              wiremill::PrintSchematic();
          },
          [tooLarge](const std::string& path) {
              return std::string("Printing to \"") + platform::kPdfPrinterName + "\" failed.\n\n" + tooLarge(path);
          },
          "%PDF", false},
         {"bitmap", "bmp", image(100),
          tooLarge, "BM",
          true},
         {"metafile", "emf", image(0), [tooLarge](const std::string& path) { return "Failed to save metafile.  " + tooLarge(path); },
          std::string("\x01\0\0\0", 4), true},
         {"schematic file", "sch", [] { wiremill::SaveSchematicAs(); },
          tooLarge,
          std::string(reinterpret_cast<const char*>(&wiremill::kSchematicFileMagic), 4), true}});
    wiremill::ExportResolution() = 200;  // as the program starts
}

// The samples printed into PDF files as a person prints them: each page's picture is stored without
// loss, so every line and letter keeps its hard black edge on white (a JPEG smeared them into greys
// and made four near-empty sheets weigh a megabyte), and a sheet takes a few tens of kilobytes.
TEST_F(PrintSchematicTest, PrintedSamplesKeepHardEdgesInASmallPdf) {
    platform::SetPrintRecorderForTests(nullptr);
    platform::SetPrintersForTests({});
    for (const std::string sample : {"Sample LED flasher", "Sample 5V power supply"}) {
        SCOPED_TRACE(sample);
        Open("\"" + kWiremillFolder + sample + ".sch\"");
        Settings().PrinterName = platform::kPdfPrinterName;
        Settings().PrintPageFooter = kTrue;
        const std::string pdf = folder_.File(sample + ".pdf");
        platform::SetFileDialogSink([&](const platform::FileDialogCall&) { return pdf; });
        AnswerPrintFrm(true, "1");
        wiremill::PrintSchematic();
        const std::string bytes = ReadFileBytes(pdf);
        const std::vector<PdfImage> images = PdfImages(bytes);
        ASSERT_EQ(images.size(), static_cast<size_t>(wiremill::SheetCount()));
        EXPECT_EQ(bytes.find("DCTDecode"), std::string::npos);
        for (const PdfImage& image : images) {
            EXPECT_EQ(image.Filter, "FlateDecode");
            ASSERT_FALSE(image.Samples.empty());
            const auto count = [&image](auto test) {
                return std::count_if(image.Samples.begin(), image.Samples.end(),
                                     [&](char c) { return test(static_cast<unsigned char>(c)); });
            };
            const auto black = count([](unsigned char v) { return v == 0; });
            const auto other = count([](unsigned char v) { return v != 0 && v != 255; });
            EXPECT_GT(black, 1000);  // the page border, wires and symbols are there
            EXPECT_EQ(other, 0) << "samples neither black nor white";
        }
        EXPECT_LT(bytes.size(), images.size() * 100000) << bytes.size() << " bytes";
        std::cout << sample << ": " << images.size() << " pages, " << bytes.size() << " bytes\n";
        EXPECT_TRUE(boxes_.Calls().empty());
        frame_.reset();
    }
}

}  // namespace
