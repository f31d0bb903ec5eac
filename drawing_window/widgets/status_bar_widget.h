// The status bar as Qt widgets: the coordinate labels and the info line in sunken frames and the snap
// list, placed and filled from the plain status-bar state (status_bar.h). Choosing a snap entry runs the
// snap list's click handler. One bar is active at a time; StatusBarChanged, which the programs install as a role, reaches it.
#pragma once

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QWidget>
#include <cstdint>

// The state changed: the active bar copies it (repaintNow: at once). Nothing without a bar.
void StatusBarChanged(int16_t repaintNow);

class StatusBarWidget : public QWidget {
    Q_OBJECT

   public:
    explicit StatusBarWidget(QWidget* parent = nullptr);
    ~StatusBarWidget() override;

    QLabel* xCoordTxt() { return &xCoordTxt_; }
    QLabel* yCoordTxt() { return &yCoordTxt_; }
    QLabel* infoLineTxt() { return &infoLineTxt_; }
    QComboBox* snapLB() { return &snapLB_; }

    // Copies the state; repaintNow repaints the labels at once.
    void syncFromState(bool repaintNow);

   protected:
    void resizeEvent(QResizeEvent* event) override;

   private:
    QFrame coordinatesFrame_{this};
    QFrame infoFrame_{this};
    QLabel xCoordTxt_{this};
    QLabel yCoordTxt_{this};
    QComboBox snapLB_{this};
    QLabel infoLineTxt_{this};
    bool syncing_ = false;
};
