/*
 * Walks the widget tree under a root and collects one line for each text that does not fit, each
 * widget outside its parent, and each overlapping pair of siblings. ClippedTextProblems checks the
 * root, then CheckChildren recurses into shown, non-window children, stopping at composite
 * controls. CheckText sends each widget to the check for its kind; each check measures text in the
 * widget's own font against the room its style gives, and Need turns each shortfall into a line.
 */
#include "tests/support/no_clipped_text.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QToolButton>
#include <algorithm>

#include "platform/qt/form_scale_qt.h"

namespace {

using Problems = std::vector<std::string>;

// The line reads as objectName (ClassName "text"); the name is dropped when it is empty, and the
// quoted part is dropped when the widget has no text.
std::string Describe(const QWidget* w) {
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
    if (const auto* list = qobject_cast<const QComboBox*>(w)) text = list->currentText();
    if (const auto* box = qobject_cast<const QLineEdit*>(w)) text = box->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(w)) text = group->title();
    std::string name = w->objectName().isEmpty() ? std::string() : w->objectName().toStdString() + " ";
    name += std::string("(") + w->metaObject()->className();
    if (!text.isEmpty()) name += " \"" + text.toStdString() + "\"";
    return name + ")";
}

int Width(const QFontMetrics& metrics, const QString& text) {
    // Takes the larger of the advance and the ink width, so glyphs that reach past their advance
    // count as needed room.
    return std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).width());
}

void Need(Problems& out, const QWidget* w, const char* what, int needed, int has) {
    if (needed <= has) return;
    out.push_back(Describe(w) + ": " + what + " needs " + std::to_string(needed) + " px, has " +
                  std::to_string(has));
}

void CheckLabel(Problems& out, const QLabel* label) {
    if (label->text().isEmpty()) return;
    const QRect room = label->contentsRect();
    // A wrapped label only needs the height its text takes at its present width; its width is not
    // checked, since the text wraps to fit.
    if (label->wordWrap()) {
        Need(out, label, "wrapped text height", label->heightForWidth(label->width()), label->height());
        return;
    }
    const QSize hint = label->sizeHint();
    // Width compares the size hint against the whole label, while height compares one line of the
    // font against the contents rectangle.
    Need(out, label, "text width", hint.width(), label->width());
    Need(out, label, "text height", label->fontMetrics().height(), room.height());
}

void CheckButton(Problems& out, QAbstractButton* button) {
    // The measured text comes from platform::ShownCaption, while the style option keeps the raw
    // caption; an empty shown caption is not checked.
    const QString text = platform::ShownCaption(button->text());
    if (text.isEmpty()) return;
    const QFontMetrics metrics = button->fontMetrics();
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    QStyle* style = button->style();
    QRect room;
    int iconRoom = 0;
    if (qobject_cast<QCheckBox*>(button) != nullptr) {
        room = style->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
    } else if (qobject_cast<QRadioButton*>(button) != nullptr) {
        room = style->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
    } else if (auto* tool = qobject_cast<QToolButton*>(button)) {
        // An icon-only tool button has no caption to check; other tool buttons are judged only by
        // their size hint's width against their width.
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly) return;
        Need(out, button, "caption width", tool->sizeHint().width(), tool->width());
        return;
    } else {
        room = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        // A push button's icon takes its width plus 4 px beside the caption, so a 16 px icon adds
        // 20 px to the needed width.
        if (!button->icon().isNull()) iconRoom = button->iconSize().width() + 4;
    }
    Need(out, button, "caption width", Width(metrics, text) + iconRoom, room.width());
    Need(out, button, "caption height", metrics.height(), std::min(room.height(), button->height()));
}

void CheckList(Problems& out, QComboBox* list) {
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = list->isEditable();
    option.frame = list->hasFrame();
    option.subControls = QStyle::SC_All;
    const QRect field =
        list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
    const QFontMetrics metrics = list->fontMetrics();
    int longest = 0;
    for (int i = 0; i < list->count(); ++i) longest = std::max(longest, Width(metrics, list->itemText(i)));
    const int current = Width(metrics, list->currentText());
    // A list whose entries are wider than the bar leaves its field opens a drop-down list wide enough to
    // show them whole; otherwise the shown entry keeps a pixel clear of the field's edges.
    const int popupRoom = list->view() != nullptr ? list->view()->minimumWidth() - 2 * list->view()->frameWidth() : 0;
    // For example, a field 100 px wide and a drop-down view with minimum width 150 and frame 1
    // give a room of max(100, 148) = 148, so an entry 147 px wide, needing 149, is reported.
    Need(out, list, "current entry width", current + 2, std::max(field.width(), popupRoom));
    Need(out, list, "longest entry width", longest + 2, std::max(field.width(), popupRoom));
    // The height check is skipped only for an empty list with no current text, which has no entry
    // to measure.
    if (list->count() > 0 || !list->currentText().isEmpty())
        Need(out, list, "entry height", metrics.height(), field.height());
}

void CheckTextBox(Problems& out, QLineEdit* box) {
    if (box->text().isEmpty()) return;
    QStyleOptionFrame option;
    option.initFrom(box);
    // The frame width goes into the option so the style's contents rectangle allows for it; a
    // frameless box gets 0.
    option.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    const QRect room = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    const QMargins margins = box->textMargins();
    // A text box keeps two pixels free at either side of its text.
    const int width = room.width() - margins.left() - margins.right() - 4;
    // Modes other than Normal are measured by their displayed characters, not by the hidden value.
    const QString shown = box->echoMode() == QLineEdit::Normal ? box->text() : box->displayText();
    Need(out, box, "value width", Width(box->fontMetrics(), shown), width);
    Need(out, box, "value height", box->fontMetrics().height(), room.height());
}

void CheckGroupTitle(Problems& out, QGroupBox* group) {
    if (group->title().isEmpty()) return;
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    if (group->isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
    const QRect label =
        group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
    // right() + 1 turns QRect's inclusive right edge into a width, so a title label spanning x
    // 8..87 needs the group to be at least 88 px wide.
    Need(out, group, "title width", label.right() + 1, group->width());
}

// A plain frame or group box may lie behind controls it holds whole (the sunken frame round a field).
bool IsBackdrop(const QWidget* w) {
    if (qobject_cast<const QGroupBox*>(w) != nullptr) return true;
    // Only an exact QFrame counts, not a subclass such as QLabel, and only one with no widget
    // children.
    if (w->metaObject() != &QFrame::staticMetaObject) return false;
    for (const QObject* child : w->children())
        if (child->isWidgetType()) return false;
    return true;
}

// Composite controls whose inner widgets are their own affair.
bool IsComposite(const QWidget* w) {
    // Buttons and line edits are in this list too, so any widgets inside them are neither checked
    // nor compared.
    return qobject_cast<const QComboBox*>(w) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(w) != nullptr ||
           qobject_cast<const QAbstractScrollArea*>(w) != nullptr ||
           qobject_cast<const QMenuBar*>(w) != nullptr || qobject_cast<const QTabBar*>(w) != nullptr ||
           qobject_cast<const QAbstractButton*>(w) != nullptr || qobject_cast<const QLineEdit*>(w) != nullptr;
}

void CheckText(Problems& out, QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w)) CheckLabel(out, label);
    if (auto* button = qobject_cast<QAbstractButton*>(w)) CheckButton(out, button);
    if (auto* list = qobject_cast<QComboBox*>(w)) CheckList(out, list);
    if (auto* box = qobject_cast<QLineEdit*>(w)) CheckTextBox(out, box);
    if (auto* group = qobject_cast<QGroupBox*>(w)) CheckGroupTitle(out, group);
}

void CheckChildren(Problems& out, QWidget* parent, QWidget* root) {
    std::vector<QWidget*> shown;
    for (QObject* object : parent->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        // Windows are skipped here. isVisibleTo(root) keeps widgets that would show once the root
        // is shown, so a form can be checked before it appears.
        if (child == nullptr || child->isWindow() || !child->isVisibleTo(root)) continue;
        shown.push_back(child);
    }
    for (QWidget* child : shown) {
        CheckText(out, child);
        if (!parent->rect().contains(child->geometry()))
            out.push_back(Describe(child) + ": lies outside its parent " + Describe(parent));
        if (!IsComposite(child)) CheckChildren(out, child, root);
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const QRect a = shown[i]->geometry();
            const QRect b = shown[j]->geometry();
            if (!a.intersects(b)) continue;
            // Each pair is compared once. Edges that only touch pass, since intersects needs a
            // shared pixel. A backdrop is excused only when it holds the other widget whole, so a
            // group box that half covers a field is still reported.
            if ((IsBackdrop(shown[i]) && a.contains(b)) || (IsBackdrop(shown[j]) && b.contains(a))) continue;
            out.push_back(Describe(shown[i]) + ": overlaps " + Describe(shown[j]));
        }
    }
}

// A shown dialog window has room for its whole title in the title bar.
void CheckWindowTitle(Problems& out, QWidget* w) {
    // Only a visible dialog window is checked; any other root, including a form not yet shown,
    // skips the title check.
    if (!w->isWindow() || w->windowType() != Qt::Dialog || !w->isVisible()) return;
    const int need = platform::WindowTitleWidth(w->windowTitle());
    if (w->width() < need)
        out.push_back(Describe(w) + ": title \"" + w->windowTitle().toStdString() + "\" needs " +
                      std::to_string(need) + " px, window is " + std::to_string(w->width()));
}

}  // namespace

std::vector<std::string> ClippedTextProblems(QWidget* root) {
    Problems out;
    if (root == nullptr) return out;
    CheckWindowTitle(out, root);
    CheckText(out, root);
    // A composite root is checked only for its own text and title, not for its children.
    if (!IsComposite(root)) CheckChildren(out, root, root);
    return out;
}

void ExpectNoClippedText(QWidget* root) {
    // Each problem becomes its own non-fatal failure, so one test run reports them all.
    for (const std::string& problem : ClippedTextProblems(root)) ADD_FAILURE() << problem;
}
