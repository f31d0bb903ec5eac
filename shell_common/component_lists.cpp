/*
 * Fills the pad and component drop-down lists of the tool bars and reads the text bar's choices.
 * Each refill blocks the list's signals while it clears and rebuilds the rows, so the rebuild
 * triggers no selection handlers. The component list is built as three headed groups: favourites,
 * the running program's custom names and library names. The row whose name and source match the
 * given component is selected, and the first match wins. The roles entries bind the drawing
 * window's placing tools to the tool bar getters here and in the shared tool bar modules.
 */
#include "shell_common/component_lists.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>

#include "components/component_files.h"
#include "components/pad_library.h"
#include "drawing_window/editor_state.h"
#include "drawing_window/view.h"
#include "layout_document/board_settings.h"
#include "layout_document/editor_settings.h"
#include "layout_document/program_roles.h"
#include "shell_common/context_toolbars.h"
#include "shell_common/folders.h"
#include "shell_common/help.h"
#include "shell_common/toolbar_choices.h"

namespace {

// Item data of the heading rows, kept apart from the source values 0 and 1 stored on component
// rows.
constexpr int32_t kNoComponent = -1;

// Drops blanks at both ends of the text.
std::string Trimmed(const QString& text) {
    return text.trimmed().toStdString();
}

void GetArcChoices(int16_t* arcType, int32_t* radius, int32_t* width) {
    *arcType = GetToolbarArcType();
    *radius = GetArcRadiusFromToolbar();
    *width = GetSelectedLineWidth();
}

}  // namespace

namespace {

// The drop-down list opens wide enough for its longest entry, however narrow the bar leaves the field.
void FitDropDownToEntries(QComboBox* list) {
    QAbstractItemView* view = list->view();
    int longest = 0;
    for (int i = 0; i < list->count(); ++i)
        longest = std::max(longest, list->fontMetrics().horizontalAdvance(list->itemText(i)));
    const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    // Example: longest entry 200, frame 1 and scroll bar 16 give a minimum width of 200 + 2 + 16 +
    // 12 = 230 pixels.
    view->setMinimumWidth(longest + 2 * view->frameWidth() + scrollBar + 12);
}

}  // namespace

void FillPadList(int32_t padIndex) {
    QComboBox* list = ToolbarControls().PadTypesLB;
    if (list == nullptr) return;
    int32_t current = -1;
    // More than two copper layers turns on the small-drill option passed to BuildPadNameRows.
    const int16_t smallDrills = Board().CopperLayers > 2 ? kTrue : kFalse;
    const std::vector<PadListRow> rows = BuildPadNameRows(Settings().DisplayUnits, kTrue, kTrue, kTrue, kTrue, kFalse,
                                                          smallDrills, padIndex, kTrue, &current);
    // The blocker lasts to the end of the function, so clear, addItem and setCurrentIndex send no
    // change signals.
    const QSignalBlocker block(list);
    list->clear();
    for (const PadListRow& row : rows) list->addItem(QString::fromStdString(row.Text), row.ItemData);
    list->setCurrentIndex(current);
    FitDropDownToEntries(list);
    RefitToolbars();
}

void FillComponentList(const std::string& name, int16_t source) {
    QComboBox* list = ToolbarControls().CompTypesLB;
    if (list == nullptr) return;
    const QSignalBlocker block(list);
    list->clear();
    int current = -1;
    list->addItem("Favorite Components:", kNoComponent);
    for (int32_t slot = 1; slot <= FavoriteCapacity(); ++slot) {
        const FavoriteComponent& f = FavoriteAt(slot);
        // Only favourites whose source is 0 or 1 are listed.
        if (f.Source != 0 && f.Source != 1) continue;
        // count() before addItem is the index the new row will get; the current < 0 test keeps the
        // first match.
        if (current < 0 && f.Name == name && f.Source == source) current = list->count();
        list->addItem(QString::fromStdString("   " + f.Name), f.Source);
    }
    list->addItem("Custom Components:", kNoComponent);
    // The running program's name lists (Wiremill's ".s" files, Tracemill's ".p").
    for (const std::string& n : CallComponentNames(1)) {
        if (current < 0 && source == 1 && n == name) current = list->count();
        list->addItem(QString::fromStdString(n), 1);
    }
    list->addItem("Library Components:", kNoComponent);
    for (const std::string& n : CallComponentNames(0)) {
        if (current < 0 && source == 0 && n == name) current = list->count();
        list->addItem(QString::fromStdString(n), 0);
    }
    // With no match, row 0 is selected, which is the favourites heading.
    list->setCurrentIndex(current < 0 ? 0 : current);
    FitDropDownToEntries(list);
}

void GetToolbarTextChoices(std::string* text, int32_t* height, int16_t* style) {
    const ToolbarControlSet& c = ToolbarControls();
    *text = c.TextTB != nullptr ? Trimmed(c.TextTB->text()) : std::string();
    *height = c.TextHeightLB != nullptr && c.TextHeightLB->currentIndex() >= 0 ? c.TextHeightLB->currentData().toInt()
                                                                                : 0;
    *style = GetToolbarTextStyle();
}

void AddComponentRoles(ProgramRoles& roles) {
    roles.GetSelectedPadChoice = GetSelectedPadChoice;
    roles.GetToolbarRotation = GetToolbarRotation;
    // The lambda applies the rotation to whichever tool bar is current at the time of the call.
    roles.SetToolbarRotation = [](int16_t rotation) { SetToolbarRotation(Editor().CurrentToolbar, rotation); };
    roles.GetToolbarTextChoices = GetToolbarTextChoices;
    roles.GetToolbarArcChoices = GetArcChoices;
    roles.GetChosenComponentFile = GetChosenComponentFile;
    roles.RecomputePixelSizeTables = RecomputePixelSizeTables;
}
