/*
 * Answers modal dialogs in script order. An application-wide event filter sees every Show event
 * and hands each modal top-level dialog to the script, which acts one event-loop turn later. Act
 * records the dialog's name and caption, takes the next step, runs its fill and clicks its button.
 * A mismatched page, a missing or unusable button, or a dialog after the last step is recorded as
 * a problem and closed. Steps are queued with Answer or Type before the dialogs appear.
 */
#include "tests/support/page_script.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>

class PageScript::Watcher : public QObject {
   public:
    // Installed on qApp so that the Show events of every object pass through the filter; the
    // destructor removes it again.
    explicit Watcher(PageScript* script) : script_(script) { qApp->installEventFilter(this); }
    ~Watcher() override { qApp->removeEventFilter(this); }

   protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            if (dialog != nullptr && dialog->isWindow() && dialog->isModal()) script_->OnShown(dialog);
        }
        // Returning false lets every event, the Show included, go on to its object as usual.
        return false;
    }

   private:
    PageScript* script_;
};

PageScript::PageScript() : watcher_(std::make_unique<Watcher>(this)) {}

PageScript::~PageScript() = default;

PageScript& PageScript::Answer(const std::string& page, const std::string& button, Fill fill) {
    steps_.push_back(Step{page, button, std::move(fill)});
    return *this;
}

PageScript& PageScript::Type(const std::string& page, const std::map<std::string, std::string>& texts,
                             const std::string& button) {
    // The map is copied into the lambda because the step runs after Type has returned.
    return Answer(page, button, [texts](QDialog* d) { FillControls(d, texts); });
}

void PageScript::FillControls(QDialog* page, const std::map<std::string, std::string>& values) {
    for (const auto& [name, value] : values) {
        QObject* control = page->findChild<QObject*>(QString::fromStdString(name));
        // Any button is clicked whatever its value; a combo box selects by text; anything else
        // goes to SetText, which does nothing unless the name belongs to a QLineEdit.
        if (qobject_cast<QAbstractButton*>(control) != nullptr)
            Check(page, name);
        else if (qobject_cast<QComboBox*>(control) != nullptr)
            Select(page, name, value);
        else
            SetText(page, name, value);
    }
}

void PageScript::SetText(QDialog* page, const std::string& name, const std::string& text) {
    if (auto* box = page->findChild<QLineEdit*>(QString::fromStdString(name))) box->setText(QString::fromStdString(text));
}

void PageScript::Check(QDialog* page, const std::string& name) {
    if (auto* button = page->findChild<QAbstractButton*>(QString::fromStdString(name))) button->click();
}

void PageScript::Select(QDialog* page, const std::string& name, const std::string& item) {
    if (auto* list = page->findChild<QComboBox*>(QString::fromStdString(name))) {
        const int row = list->findText(QString::fromStdString(item));
        // findText gives -1 for an absent item, which clears the selection, and activated(-1) is
        // then emitted.
        list->setCurrentIndex(row);
        // setCurrentIndex does not emit activated, so the signal is emitted here to reach slots
        // that listen only for a user's choice.
        Q_EMIT list->activated(row);
    }
}

void PageScript::OnShown(QDialog* dialog) {
    // The QPointer turns null if the dialog is deleted before the zero-delay timer fires; with the
    // dialog as context, Qt also drops the timer then.
    QPointer<QDialog> guarded(dialog);
    // Acts once the dialog's own event loop runs.
    QTimer::singleShot(0, dialog, [this, guarded] {
        if (guarded) Act(guarded);
    });
}

void PageScript::Act(QDialog* dialog) {
    const std::string name = dialog->objectName().toStdString();
    shown_.push_back(name);
    captions_.push_back(dialog->windowTitle().toStdString());
    // Cancel is tried first so the dialog's own cancel handling runs; done(Rejected) ends it if it
    // is still visible, for example when it has no visible Cancel.
    auto closeUnexpected = [dialog] {
        if (auto* cancel = dialog->findChild<QAbstractButton*>("CancelBtn"); cancel != nullptr && cancel->isVisible())
            cancel->click();
        if (dialog->isVisible()) dialog->done(QDialog::Rejected);
    };
    if (next_ >= steps_.size()) {
        problems_.push_back("unexpected " + name + " after the last step");
        closeUnexpected();
        return;
    }
    // next_ advances before the page check, so a mismatched dialog uses up the step as well.
    const Step step = steps_[next_++];
    if (step.page != name) {
        problems_.push_back("expected " + step.page + ", shown " + name);
        closeUnexpected();
        return;
    }
    if (step.fill) step.fill(dialog);
    auto* button = dialog->findChild<QAbstractButton*>(QString::fromStdString(step.button));
    // A hidden or disabled button counts as missing, since a user could not press it.
    if (button == nullptr || !button->isVisible() || !button->isEnabled()) {
        problems_.push_back(name + " has no usable " + step.button);
        closeUnexpected();
        return;
    }
    // Guarded because the click may close and delete the dialog.
    QPointer<QDialog> guarded(dialog);
    button->click();
    // Still open (a failed check, or a box it opened has closed): the next step answers it again.
    if (guarded && guarded->isVisible()) OnShown(guarded);
}
