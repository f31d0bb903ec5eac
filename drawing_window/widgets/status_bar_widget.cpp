/*
 * Mirrors the plain status-bar state into child widgets. StatusBarChanged forwards each state
 * change to the most recently constructed bar. That bar's syncFromState copies the frame geometry,
 * texts, visibility and snap list. User choices in the snap list go back out through
 * SnapListClick, and a resize hands the new size to ArrangeStatusBar.
 */
#include "drawing_window/widgets/status_bar_widget.h"

#include "drawing_window/status_bar.h"
#include "layout_document/layout_types.h"

namespace {

// Set by each constructor and cleared only by the destructor of the bar it points to, so
// destroying an older bar leaves a newer one reachable.
StatusBarWidget* g_activeBar = nullptr;

void Place(QWidget* widget, const StatusFrame& f) {
    widget->setGeometry(f.Left, f.Top, f.Width, f.Height);
}

}  // namespace

void StatusBarChanged(int16_t repaintNow) {
    if (g_activeBar != nullptr) g_activeBar->syncFromState(repaintNow != kFalse);
}

StatusBarWidget::StatusBarWidget(QWidget* parent) : QWidget(parent) {
    for (QFrame* frame : {&coordinatesFrame_, &infoFrame_}) {
        frame->setFrameShape(QFrame::Panel);
        frame->setFrameShadow(QFrame::Sunken);
        // Lowered beneath the sibling labels and list that are placed over them.
        frame->lower();
    }
    snapLB_.setObjectName("SnapLB");
    xCoordTxt_.setObjectName("XCoordTxt");
    yCoordTxt_.setObjectName("YCoordTxt");
    infoLineTxt_.setObjectName("InfoLineTxt");
    snapLB_.setFocusPolicy(Qt::NoFocus);
    g_activeBar = this;
    // Activations while syncing_ is set are ignored, so only user choices reach SnapListClick.
    connect(&snapLB_, &QComboBox::activated, this, [this](int index) {
        if (!syncing_) SnapListClick(index);
    });
    syncFromState(false);
}

StatusBarWidget::~StatusBarWidget() {
    if (g_activeBar != this) return;
    g_activeBar = nullptr;
}

void StatusBarWidget::syncFromState(bool repaintNow) {
    syncing_ = true;
    const StatusBarState& s = StatusBar();
    Place(&coordinatesFrame_, s.CoordinatesFrame);
    Place(&infoFrame_, s.InfoFrame);
    Place(&xCoordTxt_, s.XCoordTxt);
    Place(&yCoordTxt_, s.YCoordTxt);
    Place(&infoLineTxt_, s.InfoLineTxt);
    Place(&snapLB_, s.SnapLB);
    snapLB_.setMaxVisibleItems(s.SnapDropDownRows);

    xCoordTxt_.setText(QString::fromStdString(s.XCoordText));
    yCoordTxt_.setText(QString::fromStdString(s.YCoordText));
    infoLineTxt_.setText(QString::fromStdString(s.InfoLineText));
    xCoordTxt_.setVisible(s.CoordinatesVisible);
    yCoordTxt_.setVisible(s.CoordinatesVisible);
    snapLB_.setVisible(s.CoordinatesVisible);

    // The list only grows (a sorted one in the middle too), and an entry's text never changes: put in
    // what is new where it stands.
    for (int i = 0; i < static_cast<int>(s.SnapList.size()); ++i) {
        const SnapListEntry& e = s.SnapList[i];
        // An entry whose item data already matches is kept; otherwise the state's entry is
        // inserted at i. Example: state [A,B,C] with widget [A,C]. At i=1 the widget holds C, so B
        // is inserted; at i=2, C matches.
        if (i < snapLB_.count() && snapLB_.itemData(i).toInt() == e.ItemData) continue;
        snapLB_.insertItem(i, QString::fromStdString(e.Text), e.ItemData);
    }
    // If the counts still differ, the widget holds entries the state lacks, so the whole list is
    // rebuilt from the state.
    if (snapLB_.count() != static_cast<int>(s.SnapList.size())) {
        snapLB_.clear();
        for (const SnapListEntry& e : s.SnapList) snapLB_.addItem(QString::fromStdString(e.Text), e.ItemData);
    }
    snapLB_.setCurrentIndex(s.SnapListIndex);
    syncing_ = false;

    if (repaintNow) {
        xCoordTxt_.repaint();
        yCoordTxt_.repaint();
        infoLineTxt_.repaint();
    }
}

void StatusBarWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ArrangeStatusBar(0, 0, width(), height());
}
