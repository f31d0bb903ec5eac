// The option dialogs of the two exports: ExportDxfFrm (what the DXF drawing includes and its units)
// and ExportBmpFrm (the image's file type). Each shows the caller's choices when it opens and hands
// them back with a cancelled flag; the caller keeps them from one use to the next.
#pragma once

#include <QDialog>
#include <functional>
#include <cstdint>

class QCheckBox;
class QRadioButton;

struct DxfExportChoice {
    int16_t Silkscreen = 0;
    int16_t TopPads = 0;
    int16_t TopText = 0;
    int16_t BottomPads = 0;
    int16_t Holes = 0;
    int16_t Units = 0;  // 0 inches, 1 millimetres
    bool Cancelled = true;
};

struct ImageExportChoice {
    int32_t Resolution = 200;  // pixels per inch; 0 a metafile
    bool Cancelled = true;
};

class ExportDxfFrm : public QDialog {
   public:
    ExportDxfFrm(QWidget* parent, DxfExportChoice* choice);

   private:
    void Ok();
    DxfExportChoice* choice_;
    QCheckBox* silkscreen_;
    QCheckBox* topPads_;
    QCheckBox* topText_;
    QCheckBox* bottomPads_;
    QCheckBox* holes_;
    QRadioButton* inches_;
    QRadioButton* mm_;
};

class ExportBmpFrm : public QDialog {
   public:
    // The caption is the calling program's: each names what its picture shows.
    ExportBmpFrm(QWidget* parent, const char* caption, ImageExportChoice* choice);

   private:
    void Ok();
    ImageExportChoice* choice_;
    QRadioButton* buttons_[5];
};

// Show the dialog modally over the parent; the choice comes back with Cancelled set or cleared.
void ShowExportDxfFrm(QWidget* parent, DxfExportChoice* choice);
void ShowExportBmpFrm(QWidget* parent, const char* caption, ImageExportChoice* choice);
