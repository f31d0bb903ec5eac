// ComponentInfoFrm: where custom components are kept, and the help topic on making them.
#pragma once

#include <QDialog>

class ComponentInfoFrm : public QDialog {
    Q_OBJECT

   public:
    explicit ComponentInfoFrm(QWidget* parent = nullptr);
};

void ShowComponentInfoDialog();
