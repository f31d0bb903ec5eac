/*
 * Builds the modal "Create a new pad" dialog: a pad type, a hole size, the size boxes and layer
 * buttons that the type calls for, a live preview and OK or Cancel. Each change reads all fields
 * through Fields(), checks them with GetPadFromDialogFields and draws the pad or a red "not valid"
 * note into the preview box's picture. OK builds the pad through CreateNewPadFromFields and keeps
 * the dialog open when that fails. SmallDialogs().Cancelled tells the caller the outcome: 0 after
 * OK, -1 after Cancel or close.
 */
#include "components/dialogs/create_new_pad_frm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QVBoxLayout>

#include "components/component_dialog_actions.h"
#include "components/component_manager.h"
#include "components/dialogs/dialog_helpers.h"
#include "components/dialogs/preview_box.h"
#include "layout_document/editor_settings.h"
#include "layout_document/item_pad.h"
#include "layout_document/units.h"
#include "platform/qt/gdi_qt.h"

namespace {

QLineEdit* LengthBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    // Wide enough for a value such as "0000.000" plus a 16-pixel margin for the frame.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance("0000.000") + 16);
    return box;
}

QLabel* Label(QWidget* parent, const char* name, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

// A square of the layer's pad colour with a dark border, the picture of a layer button.
QIcon LayerIcon(gdi::Colour colour) {
    // A transparent 16 by 16 picture with an 11 by 11 outline rectangle at (2, 2), so a small
    // clear border surrounds the coloured square.
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.setBrush(QColor(gdi::RedOf(colour), gdi::GreenOf(colour), gdi::BlueOf(colour)));
    painter.drawRect(2, 2, 11, 11);
    return QIcon(picture);
}

}  // namespace

CreateNewPadFrm::CreateNewPadFrm(QWidget* parent) : QDialog(parent) {
    const QString units = QString::fromStdString(GetUnitsLabel());
    padShapesLB_ = new QComboBox(this);
    padShapesLB_->setObjectName("PadShapesLB");
    for (const NewPadListRow& row : NewPadShapeRows())
        padShapesLB_->addItem(QString::fromStdString(row.Text), row.ItemData);
    drillSizeTxt_ = Label(this, "DrillSizeTxt", "Hole size:");
    drillSizeLB_ = new QComboBox(this);
    drillSizeLB_->setObjectName("DrillSizeLB");
    // Hole sizes are listed in the current display units.
    for (const NewPadListRow& row : NewPadDrillRows(Settings().DisplayUnits))
        drillSizeLB_->addItem(QString::fromStdString(row.Text), row.ItemData);
    thDiameterTxt_ = Label(this, "THDiameterTxt", "Pad diameter " + units);
    thDiameterTB_ = LengthBox(this, "THDiameterTB");
    smtWidthTxt_ = Label(this, "SMTWidthTxt", "Pad width " + units);
    smtWidthTB_ = LengthBox(this, "SMTWidthTB");
    smtHeightTxt_ = Label(this, "SMTHeightTxt", "Height:");
    smtHeightTB_ = LengthBox(this, "SMTHeightTB");
    bgaDiameterTxt_ = Label(this, "BGADiameterTxt", "Pad diameter " + units);
    bgaDiameterTB_ = LengthBox(this, "BGADiameterTB");

    layerTxt_ = Label(this, "SMTBGALayerTxt", "Pad layer:");
    layerFrame_ = new QWidget(this);
    layerFrame_->setObjectName("SMTBGALayerFrame");
    auto* layerRow = new QHBoxLayout(layerFrame_);
    layerRow->setContentsMargins(0, 0, 0, 0);
    // Both layer buttons join one button group; its ids 0 and 1 stand for top and bottom copper.
    auto* layerGroup = new QButtonGroup(this);
    const char* tips[] = {" Top copper layer ", " Bottom copper layer "};
    const gdi::Colour colours[] = {PadTopSmtColor(), PadBottomSmtColor()};
    for (int i = 0; i < 2; ++i) {
        layerRB_[i] = new QToolButton(layerFrame_);
        layerRB_[i]->setObjectName(QString("LayerRB%1").arg(i));
        layerRB_[i]->setCheckable(true);
        layerRB_[i]->setAutoRaise(false);
        layerRB_[i]->setToolTip(tips[i]);
        layerRB_[i]->setIcon(LayerIcon(colours[i]));
        // No focus, so tabbing skips the layer buttons and goes through the text boxes only.
        layerRB_[i]->setFocusPolicy(Qt::NoFocus);
        layerGroup->addButton(layerRB_[i], i);
        layerRow->addWidget(layerRB_[i]);
    }
    layerRow->addStretch(1);

    preview_ = new PreviewBox(this);
    preview_->setObjectName("PreviewWnd");
    preview_->setMinimumSize(200, 200);
    auto* info = new QLabel(this);
    info->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    auto* holeHelp = Label(this, "HoleHelpMsg", QString::fromStdString(NewPadHoleHelpText()));
    holeHelp->setWordWrap(true);
    okBtn_ = new QPushButton("OK", this);
    okBtn_->setObjectName("OKBtn");
    okBtn_->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("CancelBtn");

    auto* fields = new QGridLayout;
    int row = 0;
    fields->addWidget(new QLabel("Pad type:", this), row++, 0, 1, 2);
    fields->addWidget(padShapesLB_, row++, 0, 1, 2);
    fields->addWidget(drillSizeTxt_, row++, 0, 1, 2);
    fields->addWidget(drillSizeLB_, row++, 0, 1, 2);
    fields->addWidget(thDiameterTxt_, row, 0);
    fields->addWidget(thDiameterTB_, row++, 1);
    fields->addWidget(smtWidthTxt_, row, 0);
    fields->addWidget(smtWidthTB_, row++, 1);
    fields->addWidget(smtHeightTxt_, row, 0);
    fields->addWidget(smtHeightTB_, row++, 1);
    fields->addWidget(bgaDiameterTxt_, row, 0);
    fields->addWidget(bgaDiameterTB_, row++, 1);
    fields->addWidget(layerTxt_, row, 0);
    fields->addWidget(layerFrame_, row++, 1);
    // The stretch row under the last field keeps the fields packed at the top as the dialog grows.
    fields->setRowStretch(row, 1);
    auto* help = new QHBoxLayout;
    help->addWidget(info, 0, Qt::AlignTop);
    help->addWidget(holeHelp, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okBtn_);
    buttons->addWidget(cancel);
    auto* right = new QVBoxLayout;
    right->addWidget(preview_, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addLayout(right, 1);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addLayout(help);
    all->addLayout(buttons);

    // Filled from the remembered values before the preview may draw.
    const NewPadDialogValues& v = NewPadValues();
    // A remembered value not in a list gives findData -1, which leaves that list with no row, so
    // Fields() reads 0 for it.
    padShapesLB_->setCurrentIndex(padShapesLB_->findData(v.Shape));
    drillSizeLB_->setCurrentIndex(drillSizeLB_->findData(v.Drill));
    // Layer 10 checks top and 20 bottom; any other value leaves both unchecked, which Fields()
    // reads as layer 0.
    if (v.Layer == 10) layerRB_[0]->setChecked(true);
    if (v.Layer == 20) layerRB_[1]->setChecked(true);
    smtHeightTB_->setText(QString::fromStdString(FormatLength(v.SmtHeight)));
    smtWidthTB_->setText(QString::fromStdString(FormatLength(v.SmtWidth)));
    thDiameterTB_->setText(QString::fromStdString(FormatLength(v.ThDiameter)));
    bgaDiameterTB_->setText(QString::fromStdString(FormatLength(v.BgaDiameter)));
    // Run before PrepareComponentDialog, so the controls the remembered type does not use are
    // already hidden.
    ShowOrHidePropertyControls();
    PrepareComponentDialog(this, "CreateNewPadFrm", "Create a new pad");

    // A new pad type first shows the controls it needs, then redraws the preview from the updated
    // fields.
    connect(padShapesLB_, &QComboBox::currentIndexChanged, this, [this] {
        ShowOrHidePropertyControls();
        DrawPreview();
    });
    connect(drillSizeLB_, &QComboBox::currentIndexChanged, this, [this] { DrawPreview(); });
    // Every keystroke in a size box redraws the preview, so the invalid note shows as soon as a
    // value stops parsing.
    for (QLineEdit* box : {thDiameterTB_, smtWidthTB_, smtHeightTB_, bgaDiameterTB_})
        connect(box, &QLineEdit::textChanged, this, [this] { DrawPreview(); });
    connect(layerGroup, &QButtonGroup::idClicked, this, [this] { DrawPreview(); });
    connect(preview_, &PreviewBox::NeedsDrawing, this, [this] { DrawPreview(); });
    connect(okBtn_, &QPushButton::clicked, this, [this] { Ok(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Any rejection, Cancel or closing the window, marks the dialog as cancelled.
    connect(this, &QDialog::rejected, this, [] { SmallDialogs().Cancelled = -1; });
    // ready_ is set only after the controls are filled and wired, so the first drawing sees
    // complete fields.
    ready_ = true;
    DrawPreview();
}

NewPadFields CreateNewPadFrm::Fields() const {
    NewPadFields f;
    // No current row reads as shape 0 and drill 0.
    f.Shape = static_cast<int16_t>(padShapesLB_->currentIndex() >= 0 ? padShapesLB_->currentData().toInt() : 0);
    f.Drill = drillSizeLB_->currentIndex() >= 0 ? drillSizeLB_->currentData().toInt() : 0;
    f.ThDiameter = thDiameterTB_->text().toStdString();
    f.SmtWidth = smtWidthTB_->text().toStdString();
    f.SmtHeight = smtHeightTB_->text().toStdString();
    f.BgaDiameter = bgaDiameterTB_->text().toStdString();
    // 10 for top, 20 for bottom, 0 when neither layer button is checked.
    f.Layer = layerRB_[0]->isChecked() ? 10 : layerRB_[1]->isChecked() ? 20 : 0;
    return f;
}

void CreateNewPadFrm::ShowOrHidePropertyControls() {
    const int16_t shape = Fields().Shape;
    // Through-hole covers every shape from PadShape::Via to PadShape::Square inclusive, so it
    // relies on those values lying in one block.
    const bool throughHole = shape >= PadShape::Via && shape <= PadShape::Square;
    const bool smt = shape == PadShape::SmtRect;
    const bool bga = shape == PadShape::SmtRound;
    drillSizeTxt_->setVisible(throughHole);
    drillSizeLB_->setVisible(throughHole);
    thDiameterTxt_->setVisible(throughHole);
    thDiameterTB_->setVisible(throughHole);
    // Square pads are sized by width, the round through-hole shapes by diameter; the units label
    // follows either way.
    if (throughHole)
        thDiameterTxt_->setText(QString(shape == PadShape::Square ? "Pad width " : "Pad diameter ") +
                                QString::fromStdString(GetUnitsLabel()));
    for (QWidget* w : std::initializer_list<QWidget*>{smtWidthTxt_, smtWidthTB_, smtHeightTxt_, smtHeightTB_})
        w->setVisible(smt);
    // Both surface mount shapes have a layer; rectangular pads take width and height, round ones a
    // single diameter.
    layerTxt_->setVisible(smt || bga);
    layerFrame_->setVisible(smt || bga);
    bgaDiameterTxt_->setVisible(bga);
    bgaDiameterTB_->setVisible(bga);
}

void CreateNewPadFrm::DrawPreview() {
    // Without ready_ a signal during construction could draw from half-filled fields.
    if (!ready_) return;
    gdi::HDC dc = preview_->Dc();
    const int32_t w = preview_->width(), h = preview_->height();
    PadPreviewPad pad;
    // invalidShown_ records whether the last drawing was the invalid note.
    invalidShown_ = !GetPadFromDialogFields(Fields(), &pad);
    if (!invalidShown_) {
        DrawPadPreview(dc, w, h, pad);
    } else {
        ClearComponentPreview(dc, w, h);
        // When the preview's bitmap gives no image, the picture is only cleared and the note is
        // not drawn.
        if (QImage* image = gdi::BitmapImage(preview_->Bitmap())) {
            QPainter painter(image);
            painter.setPen(QColor(255, 0, 0));
            const QString text = "Pad size not valid";
            const int textWidth = painter.fontMetrics().horizontalAdvance(text);
            // Bottom-centre alignment at (w / 2, h / 2 + 4): the text's base sits on that point.
            painter.drawText(w / 2 - textWidth / 2, h / 2 + 4 - painter.fontMetrics().descent(), text);
        }
    }
    preview_->update();
}

void CreateNewPadFrm::Ok() {
    // When the fields cannot make a pad the dialog stays open and Cancelled keeps -1.
    if (!CreateNewPadFromFields(Fields(), &created_)) return;
    SmallDialogs().Cancelled = 0;
    accept();
}

void ShowCreateNewPadDialog(int32_t* createdPad) {
    // Preset to -1 so the outcome reads as cancelled unless OK succeeds.
    SmallDialogs().Cancelled = -1;
    CreateNewPadFrm dialog(QApplication::activeWindow());
    dialog.exec();
    // CreatedPad is read whether OK or Cancel closed the dialog; callers tell the two apart by
    // SmallDialogs().Cancelled.
    if (createdPad != nullptr) *createdPad = dialog.CreatedPad();
}
