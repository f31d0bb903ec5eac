/*
 * Builds and runs the print dialog for both programs. The constructor lays out the widgets from
 * PrintJobOptions and the editor settings, then starts a short single-shot timer. The timer's tick
 * fills the printer list and then the paper lists; only after that, once ready_ is set, does
 * choosing a printer refill the paper lists. Ok validates copies, layers, printer and paper,
 * writes the choices into the options and the printer settings into Settings(), and accepts.
 * ShowPrintFrm marks the options cancelled before showing the dialog, so only Ok clears that mark.
 */
#include "shell_common/print_frm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QAbstractButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "layout_document/board_settings.h"
#include "layout_document/disk_helpers.h"
#include "layout_document/editor_settings.h"
#include "layout_document/units.h"
#include "shell_common/export_helpers.h"
#include "shell_common/form_helpers.h"
#include "platform/app_identity.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "platform/printers.h"

namespace {

// Marks a stored paper size or source as unknown, so that FillPrinterList reads the printer's
// current paper instead of using the stored number.
constexpr int16_t kNotChosen = -100;

// AddSorted keeps the items in order; the insert policy covers only text a user types into the
// box.
QComboBox* SortedList(const char* name) {
    auto* list = new QComboBox;
    list->setObjectName(name);
    list->setInsertPolicy(QComboBox::InsertAlphabetically);
    list->setMinimumContentsLength(24);
    return list;
}

// Adds an item in sorted place with its number as item data.
void AddSorted(QComboBox* list, const QString& text, int number) {
    int at = 0;
    while (at < list->count() && QString::localeAwareCompare(list->itemText(at), text) <= 0) ++at;
    list->insertItem(at, text, number);
}

// The two pictures of the dialog's image list: a page upright and a page on its side.
QPixmap OrientationPicture(bool portrait) {
    // The picture is 40 by 40 on a transparent ground. The page is a 22 by 34 rectangle upright or
    // a 34 by 22 one on its side, marked with a centred "A".
    QPixmap pixmap(40, 40);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(portrait ? QRect(10, 2, 22, 34) : QRect(2, 9, 34, 22));
    painter.drawText(portrait ? QRect(10, 2, 22, 34) : QRect(2, 9, 34, 22), Qt::AlignCenter, "A");
    return pixmap;
}

void Tell(const std::string& text) {
    platform::MessageBox(text, platform::ProgramName(), platform::Buttons::Ok, platform::Icon::None);
}

std::string Trimmed(const QString& text) {
    return text.trimmed().toStdString();
}

}  // namespace

std::string AskPrintPdfPath(const std::string& documentPath) {
    platform::FileDialogCall dialog;
    dialog.title = "Print to PDF file";
    dialog.save = true;
    dialog.defaultExt = "*.pdf";
    dialog.filter = "*.pdf|*.pdf";
    // The proposed name swaps the document's extension for .pdf; an empty document path proposes
    // no name.
    dialog.fileName = documentPath.empty() ? "" : RemoveFileExtension(documentPath) + ".pdf";
    return AskExportPath(dialog);
}

void GetPrinterPaperSizeAndBin(const std::string& printerName, int16_t* paperSize, int16_t* paperBin) {
    platform::GetPrinterCurrentPaper(printerName, paperSize, paperBin);
}

PrintFrm::PrintFrm(QWidget* parent, PrintJobOptions* options) : QDialog(parent), options_(options) {
    SetDialogWindow(this, options->Schematic ? "Print schematic" : "Print layout");
    const EditorSettings& s = Settings();
    auto* layout = new QVBoxLayout(this);
    auto* printerRow = new QFormLayout;
    printers_ = SortedList("PrinterNamesLB");
    printerRow->addRow("Printer:", printers_);
    layout->addLayout(printerRow);

    auto* columns = new QHBoxLayout;
    // Only one of the two groups is built. The other mode's widgets stay null, which the flag
    // helper in Ok allows for.
    if (options->Schematic) {
        auto* sheets = new QGroupBox("Print: ");
        auto* sheetButtons = new QVBoxLayout(sheets);
        auto* current = new QRadioButton("Current sheet");
        current->setObjectName("PrintSheetsRB0");
        allSheets_ = new QRadioButton("All sheets");
        allSheets_->setObjectName("PrintSheetsRB1");
        sheetButtons->addWidget(current);
        sheetButtons->addWidget(allSheets_);
        current->setChecked(true);
        columns->addWidget(sheets);
    } else {
        auto* layers = new QGroupBox("Layers to print:");
        auto* layerBoxes = new QVBoxLayout(layers);
        top_ = AddCheckBox(layerBoxes, "PrintTopLayerCB", "Top copper layer", options->TopCopper != 0);
        bottom_ = AddCheckBox(layerBoxes, "PrintBottomLayerCB", "Bottom copper layer", options->BottomCopper != 0);
        silkscreen_ = AddCheckBox(layerBoxes, "PrintSilkScrnLayerCB", "Silkscreen layer (component outlines)",
                                  options->Silkscreen != 0);
        inner_ = AddCheckBox(layerBoxes, "PrintInnerLayerConnectionsLayerCB", "Inner layer connections",
                             options->InnerConnections != 0);
        silkPadsOnly_ = AddCheckBox(layerBoxes, "PrintSilkScrnAndPadsOnlyCB", "Silkscreen, pads and text on top layer",
                                    options->SilkscreenPadsOnly != 0);
        // With fewer than three copper layers, inner connections cannot be chosen: the box is
        // cleared and disabled whatever the options held.
        if (Board().CopperLayers < 3) {
            inner_->setChecked(false);
            inner_->setEnabled(false);
        }
        columns->addWidget(layers);
    }

    auto* orientation = new QGroupBox("Orientation: ");
    auto* orientationRow = new QHBoxLayout(orientation);
    auto* orientationButtons = new QVBoxLayout;
    portrait_ = new QRadioButton("Portrait");
    portrait_->setObjectName("PrinterOrientRB0");
    landscape_ = new QRadioButton("Landscape");
    landscape_->setObjectName("PrinterOrientRB1");
    orientationButtons->addWidget(portrait_);
    orientationButtons->addWidget(landscape_);
    orientationRow->addLayout(orientationButtons);
    picture_ = new QLabel;
    picture_->setObjectName("PrinterOrientPicture");
    orientationRow->addWidget(picture_);
    (s.PrinterOrientation == 1 ? portrait_ : landscape_)->setChecked(true);
    ShowOrientationPicture();
    columns->addWidget(orientation);
    layout->addLayout(columns);

    auto* paper = new QGroupBox("Paper: ");
    auto* paperRows = new QFormLayout(paper);
    paperSizes_ = SortedList("PaperSizeLB");
    paperSources_ = SortedList("PaperSourceLB");
    paperRows->addRow("Size:", paperSizes_);
    paperRows->addRow("Source:", paperSources_);
    layout->addWidget(paper);

    auto* more = new QVBoxLayout;
    footer_ = AddCheckBox(more, "PrintPageFooterCB", "Print page footer", s.PrintPageFooter != 0);
    // The colour box exists only in the layout program's dialog; colour_ stays null for the
    // schematic.
    if (!options->Schematic) colour_ = AddCheckBox(more, "PrintInColorCB", "Print in color", s.PrintInColor != 0);
    enlarge_ = AddCheckBox(more, "PrintEnlargeToFitPageCB", "Enlarge to fit page", options->EnlargeToFit != 0);
    layout->addLayout(more);
    auto* copiesRow = new QFormLayout;
    copies_ = new QLineEdit(QString::number(options->Copies));
    copies_->setObjectName("CopiesTB");
    copiesRow->addRow("Number of copies:", copies_);
    layout->addLayout(copiesRow);

    AddOkCancelButtons(this, layout, [this] { Ok(); });

    connect(portrait_, &QRadioButton::clicked, this, [this] { ShowOrientationPicture(); });
    connect(landscape_, &QRadioButton::clicked, this, [this] { ShowOrientationPicture(); });
    // activated fires only on a user's choice, not on setCurrentIndex, so filling the list does
    // not start a paper refill; PrinterChosen also ignores anything before ready_.
    connect(printers_, &QComboBox::activated, this, [this] { PrinterChosen(); });
    if (!options->Schematic)
        for (QCheckBox* box : {top_, bottom_, silkscreen_, inner_, silkPadsOnly_})
            connect(box, &QCheckBox::clicked, this, [this, box](bool checked) { LayerTicked(box, checked); });

    // The printer list is filled on a 10 ms single-shot tick rather than here, so the dialog is
    // shown before the printers are enumerated under the wait cursor.
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setInterval(10);
    connect(timer_, &QTimer::timeout, this, [this] { FillPrinterList(); });
    timer_->start();
}

void PrintFrm::ShowOrientationPicture() {
    picture_->setPixmap(OrientationPicture(portrait_->isChecked()));
}

void PrintFrm::FillPrinterList() {
    // Stops the timer so that a pending tick does not add the printers a second time when this
    // method is called before it fires.
    timer_->stop();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    EditorSettings& s = Settings();
    const std::string defaultName = platform::DefaultPrinterName();
    for (const std::string& name : platform::PrinterDeviceNames()) AddSorted(printers_, QString::fromStdString(name), 0);
    // The stored printer name is looked up first. When it is absent, the system default is chosen
    // and the stored paper numbers are marked not chosen, so that the default printer's current
    // paper is used.
    int found = printers_->findText(QString::fromStdString(s.PrinterName), Qt::MatchExactly);
    if (found < 0) {
        found = printers_->findText(QString::fromStdString(defaultName), Qt::MatchExactly);
        s.PrinterPaperSize = kNotChosen;
        s.PrinterPaperSource = kNotChosen;
    }
    // When neither name is in the list, found is -1: nothing is selected and the paper lists stay
    // empty.
    printers_->setCurrentIndex(found);
    if (found >= 0) {
        const std::string name = printers_->currentText().toStdString();
        int16_t size = s.PrinterPaperSize;
        int16_t bin = s.PrinterPaperSource;
        // Stored numbers are used only when both are known; if either is unset, both are read from
        // the printer.
        if (size == kNotChosen || bin == kNotChosen) GetPrinterPaperSizeAndBin(name, &size, &bin);
        FillPaperLists(name, size, bin);
    }
    QApplication::restoreOverrideCursor();
    // From here on, a printer choice refills the paper lists.
    ready_ = true;
}

void PrintFrm::PrinterChosen() {
    if (!ready_) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string name = printers_->currentText().toStdString();
    // A newly chosen printer always starts from its own current paper, never from the stored
    // numbers.
    int16_t size = 0;
    int16_t bin = 0;
    GetPrinterPaperSizeAndBin(name, &size, &bin);
    FillPaperLists(name, size, bin);
    QApplication::restoreOverrideCursor();
}

void PrintFrm::FillPaperLists(const std::string& printerName, int16_t paperSize, int16_t paperBin) {
    paperSizes_->clear();
    paperSources_->clear();
    std::vector<platform::PaperChoice> papers;
    std::vector<platform::PaperChoice> bins;
    // Both lists were cleared first, so a printer whose papers cannot be read leaves them empty,
    // and Ok then falls back to the printer's current numbers.
    if (!platform::GetPrinterPapers(printerName, &papers, &bins)) return;
    const auto fill = [](QComboBox* list, const std::vector<platform::PaperChoice>& choices, int16_t selected) {
        for (const platform::PaperChoice& c : choices) {
            // Nameless entries are skipped; each item carries its paper number as data.
            if (c.Name.empty()) continue;
            AddSorted(list, QString::fromStdString(c.Name), c.Number);
        }
        // findData gives -1 when the wanted number is not among the items. The list is then left
        // without a selection, which Ok refuses with a message.
        list->setCurrentIndex(list->findData(static_cast<int>(selected)));
    };
    fill(paperSizes_, papers, paperSize);
    fill(paperSources_, bins, paperBin);
}

void PrintFrm::LayerTicked(QCheckBox* box, bool checked) {
    // Unticking never changes another box. Ticking the silkscreen-and-pads box clears the four
    // layer boxes, and ticking any of those clears it, so clicks never leave both kinds ticked.
    if (!checked) return;
    if (box == silkPadsOnly_) {
        for (QCheckBox* other : {top_, bottom_, silkscreen_, inner_}) other->setChecked(false);
    } else {
        silkPadsOnly_->setChecked(false);
    }
}

bool PrintFrm::ChosenPaperNumber(QComboBox* list, bool bin, const std::string& printer, int16_t* number) {
    // A list showing text counts as chosen, and its number comes from the item data.
    if (!Trimmed(list->currentText()).empty()) {
        *number = static_cast<int16_t>(list->currentData().toInt());
        return true;
    }
    if (list->count() > 0) {
        Tell(bin ? "A paper source has not been selected for the printer.  Choose from the \"Paper Source\" list box."
                 : "A paper size has not been selected for the printer.  Choose from the \"Paper Size\" list box.");
        return false;
    }
    // An empty list means no papers were listed, so the printer's current number is used.
    int16_t size = 0;
    int16_t source = 0;
    GetPrinterPaperSizeAndBin(printer, &size, &source);
    *number = bin ? source : size;
    return true;
}

void PrintFrm::Ok() {
    const std::string copiesText = copies_->text().toStdString();
    // Copies must be an integer from 1 to 100. Text that IsIntegerText rejects or toLongLong
    // cannot read is refused in the same way as 0 or 101.
    bool valid = IsIntegerText(copiesText) != kFalse;
    const long long copies = valid ? QString::fromStdString(copiesText).trimmed().toLongLong(&valid) : 0;
    if (!valid || copies < 1 || copies > 100) {
        Tell("The value set in the \"Print copies\" field is not valid.");
        return;
    }
    // The inner connections box alone is not enough to print; at least one of the other four layer
    // boxes must be ticked.
    if (!options_->Schematic && !top_->isChecked() && !bottom_->isChecked() && !silkscreen_->isChecked() &&
        !silkPadsOnly_->isChecked()) {
        Tell("Nothing has been selected to print.  Check one or more layers.");
        return;
    }
    const std::string printer = Trimmed(printers_->currentText());
    if (printer.empty()) {
        Tell("A printer has not been selected.  Choose a name from the \"Printers\" list box.");
        return;
    }
    int16_t source = 0;
    int16_t size = 0;
    // The source is checked before the size, so only the first missing choice is reported.
    if (!ChosenPaperNumber(paperSources_, true, printer, &source)) return;
    if (!ChosenPaperNumber(paperSizes_, false, printer, &size)) return;

    // Ticked boxes become -1 and unticked or absent ones 0, so the null widgets of the other mode
    // write 0.
    const auto flag = [](const QAbstractButton* box) {
        return static_cast<int16_t>(box != nullptr && box->isChecked() ? -1 : 0);
    };
    options_->TopCopper = flag(top_);
    options_->BottomCopper = flag(bottom_);
    options_->Silkscreen = flag(silkscreen_);
    options_->InnerConnections = flag(inner_);
    options_->SilkscreenPadsOnly = flag(silkPadsOnly_);
    options_->AllSheets = flag(allSheets_);
    options_->EnlargeToFit = flag(enlarge_);
    options_->Copies = static_cast<int16_t>(copies);
    EditorSettings& s = Settings();
    s.PrinterOrientation = portrait_->isChecked() ? 1 : 2;
    s.PrintPageFooter = flag(footer_);
    if (!options_->Schematic) s.PrintInColor = flag(colour_);
    s.PrinterName = printer;
    s.PrinterPaperSource = source;
    s.PrinterPaperSize = size;
    // Cancelled is cleared only here, after every check has passed; any earlier return leaves the
    // dialog open and Cancelled set.
    options_->Cancelled = false;
    accept();
}

void ShowPrintFrm(QWidget* parent, PrintJobOptions* options) {
    // Set before the dialog runs, so that closing it in any way but Ok reports a cancel.
    options->Cancelled = true;
    PrintFrm dialog(parent, options);
    dialog.exec();
}
