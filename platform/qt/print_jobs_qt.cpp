#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/files.h"
#include "platform/print_jobs.h"
#include "platform/printers.h"
#include "platform/qt/gdi_qt.h"
#include "platform/safe_file_write.h"

namespace platform {

namespace {

// Pages are drawn at this resolution: sharp on paper, and a page of pixels stays a few tens of
// megabytes.
constexpr int kPrintResolution = 300;

PrintRecorder* g_recorder = nullptr;

QPrinterInfo FindPrinter(const std::string& deviceName) {
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        if (info.printerName().toStdString() == deviceName) return info;
    return QPrinterInfo::defaultPrinter();
}

// Orientation and paper, each on its own; a value the printer refuses is ignored. Qt names no paper
// sources of a CUPS printer, so the bin is left to the printer.
void SetUpPrinter(QPrinter* printer, const PrintRunSettings& s) {
    printer->setResolution(kPrintResolution);
    printer->setPageOrientation(s.Orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (s.PaperSize > 0) {
        const QPageSize::PageSizeId id = QPageSize::id(static_cast<int>(s.PaperSize));
        if (id != QPageSize::Custom) printer->setPageSize(QPageSize(id));
    }
}

QFont PrinterFont(double points) {
    QFont font;
    font.setPointSizeF(points);
    return font;
}

class QtPrintRun : public PrintRun {
   public:
    explicit QtPrintRun(const PrintRunSettings& s)
        : settings_(s), pdf_(PrintsToPdfFile(s.DeviceName)), oneJob_(pdf_ || s.PagesInOneJob) {
        printer_ = MakePrinter();
        deviceName_ = pdf_ ? kPdfPrinterName : printer_->printerName().toStdString();
    }
    ~QtPrintRun() override { Finish(); }

    std::string DeviceName() const override { return deviceName_; }

    PrintPageArea Area() const override {
        const QRect area = printer_->pageLayout().paintRectPixels(printer_->resolution());
        return {area.width(), area.height(), printer_->logicalDpiX(), printer_->logicalDpiY()};
    }

    bool BeginPage() override {
        if (oneJob_ && painter_.isActive()) return pdf_ ? NewPdfPage() : printer_->newPage();
        if (pdf_) return BeginPdfFile();
        if (!oneJob_) printer_ = MakePrinter();  // a job of its own per page
        return painter_.begin(printer_.get());
    }

    // The page is a picture at the device's own resolution, drawn pixel for pixel. It goes to the
    // printer (and into the PDF file) without lossy compression: a JPEG blurs every line and letter
    // and weighs several times the deflated picture of a near-empty page.
    void DrawPicture(gdi::HBITMAP picture) override {
        if (const QImage* image = gdi::BitmapImage(picture)) {
            painter_.setRenderHint(QPainter::LosslessImageRendering);
            painter_.drawImage(0, 0, *image);
        }
    }

    void MeasureText(const std::string& text, double points, int32_t* width, int32_t* height) override {
        const QFontMetrics metrics(PrinterFont(points), printer_.get());
        *width = metrics.horizontalAdvance(QString::fromStdString(text));
        *height = metrics.height();
    }

    void DrawText(int32_t x, int32_t y, const std::string& text, double points) override {
        const QFont font = PrinterFont(points);
        painter_.setFont(font);
        painter_.setPen(Qt::black);
        const QFontMetrics metrics(font, printer_.get());
        painter_.drawText(x, y + metrics.ascent(), QString::fromStdString(text));
    }

    bool EndPage() override {
        if (oneJob_) return painter_.isActive();  // the job (or file) is finished when the run ends
        return painter_.end();
    }

    // The PDF is made in memory and written to its file only when whole, through a temporary file
    // beside it that replaces it at the end: a full disk or a size limit is told, and the file at the
    // name stays as it was, with no cut PDF beside it.
    bool Finish() override {
        const bool ok = !painter_.isActive() || painter_.end();
        if (!pdfStarted_) return ok;
        pdfStarted_ = false;
        if (!ok || pdfBroken_) return false;  // a PDF that is not whole is not written
        const QByteArray& bytes = pdfBuffer_.data();
        const FileReplaceResult written =
            ReplaceFileWithBytes(settings_.PdfPath, bytes.constData(), static_cast<size_t>(bytes.size()));
        failure_ = written;
        return written.Done();
    }

    std::string PdfPath() const override { return pdf_ ? settings_.PdfPath : std::string(); }
    FileReplaceResult PdfWriteResult() const override { return failure_; }

   private:
    // The PDF is drawn into memory rather than by the printer into its file, which would wait for ever
    // on a FIFO and leave a cut file on a full disk: only an ordinary file is ever written, at the end,
    // and the page layout is the printer's own.
    bool BeginPdfFile() {
        if (IsNameOfNonFile(settings_.PdfPath)) {
            std::error_code ignored;
            const bool folder = std::filesystem::is_directory(settings_.PdfPath, ignored);
            failure_ = {FileReplaceStep::Open, kNotAFileReason, folder ? EISDIR : 0, {}};
            return false;
        }
        pdfBuffer_.open(QIODevice::WriteOnly);
        pdfWriter_ = std::make_unique<QPdfWriter>(&pdfBuffer_);
        pdfWriter_->setResolution(kPrintResolution);
        pdfWriter_->setPageLayout(printer_->pageLayout());
        pdfStarted_ = painter_.begin(pdfWriter_.get());
        return pdfStarted_;
    }

    bool NewPdfPage() {
        if (pdfWriter_->newPage()) return true;
        pdfBroken_ = true;
        return false;
    }

    std::unique_ptr<QPrinter> MakePrinter() const {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (pdf_) {
            printer->setOutputFormat(QPrinter::PdfFormat);  // the page layout of a PDF; nothing is written
        } else {
            printer->setPrinterName(FindPrinter(settings_.DeviceName).printerName());
        }
        SetUpPrinter(printer.get(), settings_);
        return printer;
    }

    PrintRunSettings settings_;
    bool pdf_;
    bool oneJob_;
    std::string deviceName_;
    std::unique_ptr<QPrinter> printer_;
    QBuffer pdfBuffer_;
    bool pdfStarted_ = false;  // a PDF is drawn and still to be written
    bool pdfBroken_ = false;   // a page of it was refused
    std::unique_ptr<QPdfWriter> pdfWriter_;
    FileReplaceResult failure_;
    QPainter painter_;
};

gdi::Rect InkedRect(gdi::HBITMAP picture) {
    int stride = 0;
    const uint8_t* bits = gdi::BitmapBits(picture, &stride);
    const int width = gdi::BitmapWidth(picture);
    const int height = gdi::BitmapHeight(picture);
    gdi::Rect r{width, height, 0, 0};
    if (bits == nullptr) return {0, 0, 0, 0};
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(bits + static_cast<size_t>(stride) * y);
        for (int x = 0; x < width; ++x) {
            if ((row[x] & 0xFFFFFFu) == 0xFFFFFFu) continue;
            r.left = std::min(r.left, x);
            r.top = std::min(r.top, y);
            r.right = std::max(r.right, x + 1);
            r.bottom = std::max(r.bottom, y + 1);
        }
    }
    if (r.right <= r.left) return {0, 0, 0, 0};
    return r;
}

class RecordingPrintRun : public PrintRun {
   public:
    RecordingPrintRun(PrintRecorder* recorder, const PrintRunSettings& s) : recorder_(recorder), settings_(s) {}
    std::string DeviceName() const override {
        return PrintsToPdfFile(settings_.DeviceName) ? kPdfPrinterName : settings_.DeviceName;
    }
    PrintPageArea Area() const override { return recorder_->Area; }
    bool BeginPage() override {
        if (recorder_->RefuseBegin) return false;
        RecordedPrintJob job;
        job.Settings = settings_;
        job.Area = recorder_->Area;
        // As on the printers: later pages of a one-job run (and of a PDF file) are pages of its job.
        const bool oneJob = settings_.PagesInOneJob || PrintsToPdfFile(settings_.DeviceName);
        job.PageOfJob = oneJob ? ++pages_ : 1;
        recorder_->Jobs.push_back(job);
        return true;
    }
    void DrawPicture(gdi::HBITMAP picture) override { recorder_->Jobs.back().Inked = InkedRect(picture); }
    void MeasureText(const std::string& text, double points, int32_t* width, int32_t* height) override {
        *width = static_cast<int32_t>(text.size()) * 10;
        *height = static_cast<int32_t>(points * 3);
    }
    void DrawText(int32_t x, int32_t y, const std::string& text, double points) override {
        recorder_->Jobs.back().Texts.push_back({x, y, text, points});
    }
    bool EndPage() override {
        if (recorder_->RefuseEnd) return false;
        recorder_->Jobs.back().Ended = true;
        return true;
    }
    bool Finish() override { return true; }
    std::string PdfPath() const override {
        return PrintsToPdfFile(settings_.DeviceName) ? settings_.PdfPath : std::string();
    }
    FileReplaceResult PdfWriteResult() const override { return {}; }

   private:
    PrintRecorder* recorder_;
    PrintRunSettings settings_;
    int32_t pages_ = 0;
};

}  // namespace

bool PrintsToPdfFile(const std::string& deviceName) {
    if (g_recorder != nullptr) return deviceName == kPdfPrinterName || g_recorder->NoPrinterInstalled;
    return deviceName == kPdfPrinterName || QPrinterInfo::availablePrinters().isEmpty();
}

std::unique_ptr<PrintRun> OpenPrintRun(const PrintRunSettings& settings) {
    if (g_recorder != nullptr) return std::make_unique<RecordingPrintRun>(g_recorder, settings);
    return std::make_unique<QtPrintRun>(settings);
}

void SetPrintRecorderForTests(PrintRecorder* recorder) {
    g_recorder = recorder;
}

}  // namespace platform
