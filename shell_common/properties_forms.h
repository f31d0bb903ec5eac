// The item property forms. Each fills its controls from its copy in PropertiesTransfer() and the
// selected count when made; OK checks every field (a bad one shows its message and keeps the form
// open), writes the copy back and sets Cancelled to 0; Cancel sets it to -1.
#pragma once

#include <QDialog>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class PropertiesTextFrm : public QDialog {
   public:
    explicit PropertiesTextFrm(QWidget* parent);
    void OkClicked();

   private:
    QLineEdit* text_;
    QComboBox* height_;
    std::vector<QRadioButton*> orient_, layer_, weight_;
    QLineEdit* x_;
    QLineEdit* y_;
};

class PropertiesRectFrm : public QDialog {
   public:
    explicit PropertiesRectFrm(QWidget* parent);
    void OkClicked();

   private:
    QLineEdit* width_;
    QLineEdit* height_;
    QLineEdit* x_;
    QLineEdit* y_;
    std::vector<QRadioButton*> layer_;
};

class PropertiesLineFrm : public QDialog {
   public:
    explicit PropertiesLineFrm(QWidget* parent);
    void OkClicked();

   private:
    QComboBox* width_;
    QLineEdit* x1_;
    QLineEdit* y1_;
    QLineEdit* x2_;
    QLineEdit* y2_;
};

class PropertiesArcFrm : public QDialog {
   public:
    explicit PropertiesArcFrm(QWidget* parent);
    void OkClicked();

   private:
    std::vector<QRadioButton*> type_, orient_, layer_;
    QLineEdit* radius_;
    QComboBox* width_;
    QLineEdit* x_;
    QLineEdit* y_;
};

// The corner and edge-marker forms: a position and nothing else.
class PropertiesPositionFrm : public QDialog {
   public:
    // corner true: "Corner properties" on CornerCopy; false: "Edge properties" on BoardEdgeCopy.
    PropertiesPositionFrm(QWidget* parent, bool corner);
    void OkClicked();

   private:
    bool corner_;
    QLineEdit* x_;
    QLineEdit* y_;
};

class PropertiesTraceFrm : public QDialog {
   public:
    explicit PropertiesTraceFrm(QWidget* parent);
    void OkClicked();

   private:
    QComboBox* types_;
    std::vector<QRadioButton*> layer_, clearance_;
    QLineEdit* clearanceBox_;
};

class PropertiesPadFrm : public QDialog {
   public:
    explicit PropertiesPadFrm(QWidget* parent);
    void OkClicked();
    void FillPadList(int32_t selectIndex);

   private:
    QComboBox* types_;
    std::vector<QRadioButton*> orient_;
    QLineEdit* x_;
    QLineEdit* y_;
    QLineEdit* pin_;
};

class PropertiesGroupAsComponentFrm : public QDialog {
   public:
    explicit PropertiesGroupAsComponentFrm(QWidget* parent);
    void OkClicked();
    void AutoAssignPartID();

   private:
    QLineEdit* name_;
    QLineEdit* x_;
    QLineEdit* y_;
    QLineEdit* partId_;
    QComboBox* height_;
    std::vector<QRadioButton*> orient_;
    QCheckBox* hide_;
};

class PropertiesGroupAsOverlayFrm : public QDialog {
   public:
    explicit PropertiesGroupAsOverlayFrm(QWidget* parent);
    void OkClicked();

   private:
    QLineEdit* name_;
};

// Run the form modally over the main window against the transfer values.
void ShowPropertiesTextFrm();
void ShowPropertiesRectFrm();
void ShowPropertiesLineFrm();
void ShowPropertiesArcFrm();
void ShowPropertiesCornerFrm();
void ShowPropertiesEdgeFrm();
void ShowPropertiesTraceFrm();
void ShowPropertiesPadFrm();
void ShowPropertiesGroupAsComponentFrm();
void ShowPropertiesGroupAsOverlayFrm();
