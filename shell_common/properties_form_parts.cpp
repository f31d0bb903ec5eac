/*
 * Shared pieces of the properties forms: a fixed-size modal dialog with its layout, and the OK and
 * Cancel row. They also cover the run that centres the form over the main window and keeps the
 * transfer's Cancelled flag, message boxes, and makers and readers for text boxes, labels and rows
 * of option buttons. A form calls SetUpPropertiesForm first, adds its widgets, then calls
 * AddPropertiesButtons. Its OK handler validates, clears Cancelled and accepts, and its Show
 * function hands the form to RunPropertiesForm.
 */
#include "shell_common/properties_form_parts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "layout_document/layout_types.h"
#include "layout_document/units.h"
#include "shell_common/main_form.h"
#include "shell_common/properties.h"
#include "platform/app_identity.h"
#include "platform/form_scale.h"
#include "platform/message_box.h"

QVBoxLayout* SetUpPropertiesForm(QDialog* form, const char* caption) {
    form->setWindowTitle(QString::fromUtf8(caption));
    // Only the title hint is set, so the title bar offers no close, minimise or maximise button.
    form->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    form->setModal(true);
    auto* layout = new QVBoxLayout(form);
    // The dialog takes the size its contents need and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return layout;
}

void AddPropertiesButtons(QDialog* form, QVBoxLayout* layout, void (*ok)(QDialog*)) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* okButton = new QPushButton("OK");
    okButton->setObjectName("OKBtn");
    // OK is the default button, so Enter runs the form's check; Cancel is kept from becoming the
    // default when it has the focus.
    okButton->setDefault(true);
    okButton->setMinimumWidth(platform::ScaleX(75));
    row->addWidget(okButton);
    // The handler decides whether the form closes: it calls accept only after its fields pass.
    QObject::connect(okButton, &QPushButton::clicked, form, [form, ok] { ok(form); });
    auto* cancel = new QPushButton("Cancel");
    cancel->setObjectName("CancelBtnl");
    cancel->setMinimumWidth(platform::ScaleX(75));
    cancel->setAutoDefault(false);
    row->addWidget(cancel);
    QObject::connect(cancel, &QPushButton::clicked, form, &QDialog::reject);
    layout->addLayout(row);
}

void RunPropertiesForm(QDialog* form) {
    // This is set before the form opens, so every way out except a passing OK leaves it at -1.
    PropertiesTransfer().Cancelled = -1;
    form->adjustSize();
    if (MainFormBase* main = MainForm()) {
        const QRect outer = main->frameGeometry();
        // The form is centred on the main window's outer frame. For example, frame left 100, frame
        // width 800 and form width 300 give x = 100 + (800 - 300) / 2 = 350.
        form->move(outer.left() + (outer.width() - form->width()) / 2,
                   outer.top() + (outer.height() - form->height()) / 2);
    }
    if (form->exec() != QDialog::Accepted) PropertiesTransfer().Cancelled = -1;
}

void ShowPropertiesMessage(const std::string& text) {
    platform::MessageBox(text, platform::ProgramName(), platform::Buttons::Ok, platform::Icon::None);
}

void ShowFieldNotValid(const std::string& field) {
    ShowPropertiesMessage("The value set in the \"" + field + "\" field is not valid.");
}

QLineEdit* MakeTextBox(const char* name, const std::string& text, int32_t designWidth) {
    auto* box = new QLineEdit(QString::fromStdString(text));
    box->setObjectName(name);
    box->setMinimumWidth(platform::ScaleX(designWidth));
    return box;
}

QLabel* MakeLabel(const char* name, const std::string& caption) {
    auto* label = new QLabel(QString::fromStdString(caption));
    label->setObjectName(name);
    return label;
}

std::vector<QRadioButton*> MakeOptionButtons(QWidget* owner, const char* name, const std::vector<const char*>& captions,
                                             const std::vector<const char*>& tips) {
    std::vector<QRadioButton*> buttons;
    // Exclusivity comes from the group, which the owner widget owns, rather than from the buttons'
    // shared parent. Several rows laid out in one form therefore stay independent.
    auto* group = new QButtonGroup(owner);
    group->setExclusive(true);
    for (size_t i = 0; i < captions.size(); ++i) {
        auto* button = new QRadioButton(QString::fromUtf8(captions[i]));
        // Object names are the base name plus the index, e.g. ArcTypeRB(2) for the third button.
        button->setObjectName(QString("%1(%2)").arg(name).arg(i));
        if (i < tips.size()) button->setToolTip(QString::fromUtf8(tips[i]));
        button->setAutoExclusive(false);
        group->addButton(button);
        buttons.push_back(button);
    }
    return buttons;
}

namespace {

// Hands the focus from the watched button to the target once a click on it is over (the button has
// taken it), and when the window's opening gives the button the focus; Tab and the arrow keys leave it.
class FocusAfterClick : public QObject {
   public:
    FocusAfterClick(QObject* parent, QWidget* target) : QObject(parent), target_(target) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool opened = event->type() == QEvent::FocusIn &&
                            static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason;
        if ((event->type() == QEvent::MouseButtonRelease || opened) && target_ != nullptr) {
            QPointer<QWidget> target = target_;
            // The focus change is queued so it happens after the button has finished with the
            // release or the window's activation. The QPointer copy lets a deleted target be
            // skipped.
            QMetaObject::invokeMethod(
                this, [target] { if (target != nullptr) target->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

   private:
    QPointer<QWidget> target_;
};

}  // namespace

void PassFocusOn(const std::vector<QRadioButton*>& buttons, QWidget* target) {
    for (QRadioButton* button : buttons) {
        // A click takes no focus, so nothing releases the button while it is held; Tab still reaches
        // the row, and there the button keeps the focus for the arrow keys and Space.
        button->setFocusPolicy(Qt::TabFocus);
        // The filter is parented to its button and goes with it.
        button->installEventFilter(new FocusAfterClick(button, target));
    }
}

int FirstChecked(const std::vector<QRadioButton*>& buttons) {
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked()) return static_cast<int>(i);
    // Returns -1 when no button is checked.
    return -1;
}

void CheckButton(const std::vector<QRadioButton*>& buttons, int index) {
    // An index out of range, such as -1, checks nothing.
    if (index >= 0 && index < static_cast<int>(buttons.size())) buttons[static_cast<size_t>(index)]->setChecked(true);
}

void EnableAll(const std::vector<QRadioButton*>& buttons, bool enabled) {
    for (QRadioButton* b : buttons) b->setEnabled(enabled);
}

int LayerButtonIndex(int16_t layer) {
    if (layer == Layer::TopCopper) return 0;
    if (layer == Layer::BottomCopper) return 1;
    if (layer == Layer::Silkscreen) return 2;
    return -1;
}

int16_t LayerAtButton(int index) {
    static const int16_t kLayers[3] = {Layer::TopCopper, Layer::BottomCopper, Layer::Silkscreen};
    // Any other index, -1 included, gives NoneChosen.
    return index >= 0 && index < 3 ? kLayers[index] : Layer::NoneChosen;
}

int32_t SelectedSizeOr(const QComboBox* list, int32_t keep) {
    // When no entry is chosen, or the entry's data is not an integer, the kept value is returned.
    if (list->currentIndex() < 0) return keep;
    bool ok = false;
    const int32_t size = list->currentData().toInt(&ok);
    return ok ? size : keep;
}

bool ReadXCoord(const QLineEdit* box, const char* field, int32_t* x) {
    // Zero from the parser means the text was read. Otherwise a message names the field and false
    // is returned.
    if (ParseXCoord(box->text().toStdString(), x) == 0) return true;
    ShowFieldNotValid(field);
    return false;
}

bool ReadYCoord(const QLineEdit* box, const char* field, int32_t* y) {
    if (ParseYCoord(box->text().toStdString(), y) == 0) return true;
    ShowFieldNotValid(field);
    return false;
}
