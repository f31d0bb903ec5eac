// The print dialog (PrintFrm) of both programs: printer, orientation, paper size and source, footer,
// fit to page and copies; the layout program's adds the layers and colour, the schematic program's
// the choice of the current sheet or all sheets. Fills its printer list a moment after it opens, refuses incomplete choices
// with a message, and on OK writes the choices back for the print command and the printer settings
// into the editor settings (the caller saves them). GetPrinterPaperSizeAndBin serves both programs.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;

struct PrintJobOptions {
    int16_t TopCopper = 0;
    int16_t BottomCopper = 0;
    int16_t Silkscreen = 0;
    int16_t InnerConnections = 0;
    int16_t SilkscreenPadsOnly = 0;
    int16_t EnlargeToFit = 0;
    int16_t Copies = 1;
    bool Cancelled = true;
    // The schematic program's dialog ("Print schematic"): sheets in place of layers and colour.
    bool Schematic = false;
    int16_t AllSheets = 0;
};

// The PDF file a print into a file writes, asked once per print with the save dialog ("Print to PDF
// file", the document's name with ".pdf" proposed); an existing file is replaced only after the
// overwrite question, and No brings the dialog back with the chosen name; a name that is not a file
// is refused and the dialog comes back too. "" when cancelled.
std::string AskPrintPdfPath(const std::string& documentPath);

// The printer's current paper size and bin numbers; 0 and 0 for a printer not in the system's list.
void GetPrinterPaperSizeAndBin(const std::string& printerName, int16_t* paperSize, int16_t* paperBin);

class PrintFrm : public QDialog {
   public:
    PrintFrm(QWidget* parent, PrintJobOptions* options);

    // Timer1's tick: the printer list and the paper lists of the chosen printer.
    void FillPrinterList();
    bool Ready() const { return ready_; }
    void FillPaperLists(const std::string& printerName, int16_t paperSize, int16_t paperBin);

   private:
    void ShowOrientationPicture();
    void PrinterChosen();
    void LayerTicked(QCheckBox* box, bool checked);
    void Ok();
    // The selected item's number of a paper list, or the printer's current one when the list is
    // empty; false (after the message) when the list has items but none is chosen.
    bool ChosenPaperNumber(QComboBox* list, bool bin, const std::string& printer, int16_t* number);

    PrintJobOptions* options_;
    bool ready_ = false;
    QComboBox* printers_;
    QCheckBox* top_ = nullptr;
    QCheckBox* bottom_ = nullptr;
    QCheckBox* silkscreen_ = nullptr;
    QCheckBox* inner_ = nullptr;
    QCheckBox* silkPadsOnly_ = nullptr;
    QRadioButton* allSheets_ = nullptr;
    QRadioButton* portrait_;
    QRadioButton* landscape_;
    QLabel* picture_;
    QComboBox* paperSizes_;
    QComboBox* paperSources_;
    QCheckBox* footer_;
    QCheckBox* colour_ = nullptr;
    QCheckBox* enlarge_;
    QLineEdit* copies_;
    QTimer* timer_;
};

// Shows the dialog modally over the parent; the options come back with Cancelled set or cleared.
void ShowPrintFrm(QWidget* parent, PrintJobOptions* options);
