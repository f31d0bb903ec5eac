/*
 * The printers Qt knows are listed, each with its name, its papers by Windows paper number, and
 * its default paper, and a PDF-file printer is always added at the end. Each lookup builds a fresh
 * list and searches it by name. A non-empty list set by SetPrintersForTests replaces the whole
 * list, PDF entry included, and its first entry becomes the default printer.
 */
#include <QLocale>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <climits>

#include "platform/printers.h"

namespace platform {

const char* const kPdfPrinterName = "PDF file";

namespace {

std::vector<PrinterDescription> g_testPrinters;

// The papers every PDF file may use: the standard sizes that have a Windows number.
std::vector<PaperChoice> PdfPapers() {
    std::vector<PaperChoice> papers;
    // Only the sizes that Qt maps to a Windows number are kept.
    for (QPageSize::PageSizeId id : {QPageSize::Letter, QPageSize::Legal, QPageSize::Tabloid, QPageSize::A3,
                                     QPageSize::A4, QPageSize::A5, QPageSize::B5, QPageSize::Executive}) {
        const int number = QPageSize::windowsId(id);
        if (number > 0) papers.push_back({static_cast<int16_t>(number), QPageSize::name(id).toStdString()});
    }
    return papers;
}

PrinterDescription PdfPrinter() {
    PrinterDescription pdf;
    pdf.DeviceName = kPdfPrinterName;
    pdf.Papers = PdfPapers();
    const QPageSize::PageSizeId local =
        QLocale().measurementSystem() == QLocale::MetricSystem ? QPageSize::A4 : QPageSize::Letter;
    pdf.CurrentPaper = static_cast<int16_t>(QPageSize::windowsId(local));
    return pdf;
}

PrinterDescription Describe(const QPrinterInfo& info) {
    PrinterDescription d;
    d.DeviceName = info.printerName().toStdString();
    for (const QPageSize& size : info.supportedPageSizes()) {
        const int number = size.windowsId();
        // Papers with no Windows number, or one too large for int16_t, are left out.
        if (number > 0 && number <= INT16_MAX) d.Papers.push_back({static_cast<int16_t>(number), size.name().toStdString()});
    }
    d.CurrentPaper = static_cast<int16_t>(info.defaultPageSize().windowsId());
    // Qt names no paper sources of a CUPS printer, so its bin list stays empty.
    return d;
}

std::vector<PrinterDescription> AllPrinters() {
    if (!g_testPrinters.empty()) return g_testPrinters;
    std::vector<PrinterDescription> printers;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) printers.push_back(Describe(info));
    printers.push_back(PdfPrinter());
    return printers;
}

const PrinterDescription* Find(const std::vector<PrinterDescription>& printers, const std::string& name) {
    for (const PrinterDescription& p : printers)
        if (p.DeviceName == name) return &p;
    return nullptr;
}

}  // namespace

std::vector<std::string> PrinterDeviceNames() {
    std::vector<std::string> names;
    for (const PrinterDescription& p : AllPrinters()) names.push_back(p.DeviceName);
    return names;
}

std::string DefaultPrinterName() {
    if (!g_testPrinters.empty()) return g_testPrinters.front().DeviceName;
    const QString name = QPrinterInfo::defaultPrinterName();
    // With no default printer Qt gives an empty name, and the PDF file becomes the default.
    return name.isEmpty() ? kPdfPrinterName : name.toStdString();
}

bool GetPrinterPapers(const std::string& deviceName, std::vector<PaperChoice>* papers, std::vector<PaperChoice>* bins) {
    papers->clear();
    bins->clear();
    const std::vector<PrinterDescription> printers = AllPrinters();
    const PrinterDescription* p = Find(printers, deviceName);
    // An unknown printer, or one marked ListingFails, fails with both lists left empty.
    if (p == nullptr || p->ListingFails) return false;
    *papers = p->Papers;
    *bins = p->Bins;
    return true;
}

bool GetPrinterCurrentPaper(const std::string& deviceName, int16_t* paper, int16_t* bin) {
    *paper = 0;
    *bin = 0;
    const std::vector<PrinterDescription> printers = AllPrinters();
    const PrinterDescription* p = Find(printers, deviceName);
    if (p == nullptr) return false;
    *paper = p->CurrentPaper;
    *bin = p->CurrentBin;
    return true;
}

void SetPrintersForTests(const std::vector<PrinterDescription>& printers) {
    g_testPrinters = printers;
}

}  // namespace platform
