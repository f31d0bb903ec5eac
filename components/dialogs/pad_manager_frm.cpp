/*
 * Browses the pad library in one of three views, which are picked by radio buttons and kept in
 * PadManager().View. Each view change rebuilds the list from PadManagerRows, re-labels the three
 * action buttons and redraws the preview from the selected row's library entry. ready_ holds back
 * the row-change handler and DrawPreview while the dialog is being built or the list refilled, so
 * clearing and refilling never store a selection of 0 or draw a half-made list. The chosen pad is
 * kept per view through PadManagerSelection.
 */
#include "components/dialogs/pad_manager_frm.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "components/component_dialog_actions.h"
#include "components/component_manager.h"
#include "components/dialogs/create_new_pad_frm.h"
#include "components/dialogs/dialog_helpers.h"
#include "components/dialogs/preview_box.h"
#include "components/new_pad.h"
#include "components/pad_manager.h"
#include "layout_document/program_roles.h"

namespace {

// Indexed like the radio buttons and their captions: 0 library, 1 custom, 2 favourites.
constexpr int16_t kViews[3] = {PadManagerView::Library, PadManagerView::Custom, PadManagerView::Favourites};

}  // namespace

PadManagerFrm::PadManagerFrm(QWidget* parent) : QDialog(parent) {
    auto* frame = new QGroupBox("Show pads:  ", this);
    auto* types = new QVBoxLayout(frame);
    const char* captions[] = {"Library pads", "Custom pads", "Favorite pads"};
    for (int i = 0; i < 3; ++i) {
        typeRB_[i] = new QRadioButton(captions[i], frame);
        typeRB_[i]->setObjectName(QString("PadLibraryTypeRB%1").arg(i));
        types->addWidget(typeRB_[i]);
    }
    padTypesLB_ = new QListWidget(this);
    padTypesLB_->setObjectName("PadTypesLB");
    padTypesLB_->setMinimumSize(padTypesLB_->fontMetrics().averageCharWidth() * 62,
                                padTypesLB_->fontMetrics().height() * 16);
    auto* buttonRow = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        buttons_[i] = new QPushButton(this);
        // The names run Button1Btn to Button3Btn, matching the one-based numbers ButtonClicked and
        // Button(number) use.
        buttons_[i]->setObjectName(QString("Button%1Btn").arg(i + 1));
        buttonRow->addWidget(buttons_[i]);
    }
    createBtn_ = new QPushButton("Create new pad...", this);
    createBtn_->setObjectName("CreateNewPadBtn");
    preview_ = new PreviewBox(this);
    preview_->setObjectName("PreviewWnd");
    preview_->setMinimumSize(220, 220);
    auto* done = new QPushButton("Done", this);
    done->setObjectName("OKBtn");

    auto* left = new QVBoxLayout;
    left->addWidget(padTypesLB_, 1);
    left->addLayout(buttonRow);
    auto* right = new QVBoxLayout;
    right->addWidget(createBtn_);
    right->addWidget(preview_, 1);
    right->addWidget(done);
    auto* top = new QHBoxLayout;
    top->addWidget(frame);
    top->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(body, 1);

    for (int i = 0; i < 3; ++i)
        connect(typeRB_[i], &QRadioButton::clicked, this, [this, i] { ChooseView(kViews[i]); });
    connect(padTypesLB_, &QListWidget::currentRowChanged, this, [this] {
        // Setting the current row inside FillInPadsListBox emits this signal, and ready_ is false
        // then, so the refill does not store the row as the user's choice.
        if (!ready_) return;
        EnableButtons();
        DrawPreview();
        StoreSelection();
    });
    for (int i = 0; i < 3; ++i)
        connect(buttons_[i], &QPushButton::clicked, this, [this, i] { ButtonClicked(i + 1); });
    connect(createBtn_, &QPushButton::clicked, this, [this] { CreateNewPad(); });
    // The preview asks for this after it remakes its picture for a new size.
    connect(preview_, &PreviewBox::NeedsDrawing, this, [this] { DrawPreview(); });
    connect(done, &QPushButton::clicked, this, &QDialog::accept);

    const int16_t view = PadManager().View;
    for (int i = 0; i < 3; ++i)
        if (kViews[i] == view) typeRB_[i]->setChecked(true);
    DefineButtons();
    FillInPadsListBox();
    EnableButtons();
    PrepareComponentDialog(this, "PadManagerFrm", "Pad manager");
    // Set only after the first fill, so the row chosen during construction fired no handler; the
    // explicit DrawPreview below draws it.
    ready_ = true;
    DrawPreview();
}

void PadManagerFrm::ChooseView(int16_t view) {
    PadManager().View = view;
    Refresh();
}

void PadManagerFrm::Refresh() {
    DefineButtons();
    FillInPadsListBox();
    DrawPreview();
    EnableButtons();
}

void PadManagerFrm::DefineButtons() {
    const int16_t view = PadManager().View;
    // Button 1 shows in the library and favourites views, where it adds or removes a favourite;
    // buttons 2 and 3 show only in the custom view.
    buttons_[0]->setVisible(view != PadManagerView::Custom);
    buttons_[0]->setText(view == PadManagerView::Favourites ? "Remove from favorites" : "Add to favorites");
    buttons_[1]->setVisible(view == PadManagerView::Custom);
    buttons_[1]->setText("Add to favorites");
    buttons_[2]->setVisible(view == PadManagerView::Custom);
    buttons_[2]->setText("Delete custom pad");
}

void PadManagerFrm::EnableButtons() {
    const bool current = padTypesLB_->currentRow() >= 0;
    // All three are switched together, hidden ones included, and are disabled when no row is
    // current.
    for (QPushButton* button : buttons_) button->setEnabled(current);
}

void PadManagerFrm::FillInPadsListBox() {
    // Saves and restores ready_ so this works the same whether it is called during construction
    // (false) or from Refresh (true).
    const bool wasReady = ready_;
    ready_ = false;
    padTypesLB_->setVisible(false);
    padTypesLB_->clear();
    int32_t currentRow = -1;
    // PadManagerRows reports through currentRow which row to select, and -1 leaves none selected.
    for (const PadListRow& row : PadManagerRows(PadManager().View, &currentRow)) {
        auto* item = new QListWidgetItem(QString::fromStdString(row.Text), padTypesLB_);
        item->setData(Qt::UserRole, row.ItemData);
    }
    padTypesLB_->setCurrentRow(currentRow);
    padTypesLB_->setVisible(true);
    ready_ = wasReady;
}

int32_t PadManagerFrm::CurrentPad() const {
    const QListWidgetItem* item = padTypesLB_->currentItem();
    // 0 stands for "no pad", and every caller treats a 0 result as nothing to act on.
    return item != nullptr && padTypesLB_->currentRow() >= 0 ? item->data(Qt::UserRole).toInt() : 0;
}

void PadManagerFrm::StoreSelection() {
    PadManagerSelection(PadManager().View) = CurrentPad();
}

void PadManagerFrm::DrawPreview() {
    if (!ready_) return;
    // Dc() remakes the picture first if the box has been resized since the last drawing.
    gdi::HDC dc = preview_->Dc();
    const int32_t index = CurrentPad();
    if (index == 0) {
        ClearComponentPreview(dc, preview_->width(), preview_->height());
    } else {
        const PadLibraryEntry& e = PadLibraryEntryAt(index);
        DrawPadPreview(dc, preview_->width(), preview_->height(), {e.Shape, e.Size1, e.Size2, e.Drill, e.Layer});
    }
    // Only schedules a paint, which copies the finished picture onto the screen.
    preview_->update();
}

void PadManagerFrm::ButtonClicked(int number) {
    const int32_t index = CurrentPad();
    if (index == 0) return;
    const int16_t view = PadManager().View;
    if (number == 3) {
        // Delete is reached only through button 3, which is visible only in the custom view, and
        // the list is rebuilt only when the delete succeeded.
        if (DeleteCustomPad(index)) Refresh();
    } else if (number == 1 && view == PadManagerView::Favourites) {
        RemovePadFromFavourites(index);
        // The view is refreshed so that the removed pad leaves the favourites list.
        Refresh();
    } else {
        // This covers button 1 in the library view and button 2 in the custom view, and it does
        // not rebuild the list.
        AddPadToFavourites(index);
    }
}

void PadManagerFrm::CreateNewPad() {
    int32_t created = 0;
    ShowCreateNewPadDialog(&created);
    // A cancelled new-pad dialog leaves created at 0 and changes nothing here.
    if (SmallDialogs().Cancelled == -1) return;
    // setChecked does not emit clicked, so the view is set directly and then refreshed.
    typeRB_[1]->setChecked(true);
    PadManager().View = PadManagerView::Custom;
    // The new pad's index becomes the custom view's stored selection before the list is refilled.
    PadManager().CustomSelection = created;
    Refresh();
}

void ShowPadManagerDialog() {
    PadManagerFrm dialog(QApplication::activeWindow());
    dialog.exec();
}
