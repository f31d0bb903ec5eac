/*
 * Builds and runs the modal dialog that lists library components and symbols, custom ones and
 * favorites. It previews the chosen entry in the chosen placing orientation and manages favorites
 * and custom files. The shown source, the name remembered for each source and the search text live
 * in file-scope state that outlasts the dialog, so a new dialog opens on the source used last. A
 * source click sets the button captions, refills the list, redraws the preview and sets the button
 * states, in that order, and the preview reads the file into the shared temp component list, turns
 * it, draws it and empties the list again. While a dialog exists, a file-scope pointer lets the
 * free GetChosenOrientation read its buttons.
 */
#include "schematic_editor/component_manager_frm.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "components/component_dialog_actions.h"
#include "components/component_files.h"
#include "components/component_manager.h"
#include "components/dialogs/dialog_helpers.h"
#include "components/dialogs/find_component_frm.h"
#include "components/dialogs/preview_box.h"
#include "layout_document/disk_helpers.h"
#include "layout_document/program_roles.h"
#include "layout_document/units.h"
#include "layout_document/view_transform.h"
#include "shell_common/context_toolbars.h"
#include "platform/app_identity.h"
#include "platform/message_box.h"
#include "schematic_document/component_files.h"
#include "schematic_document/temp_component.h"
#include "schematic_editor/main_frm.h"
#include "schematic_editor/rename_component_frm.h"

namespace wiremill {

namespace {

// The tool bar pictures of the seven placing orientations, in button order.
constexpr int16_t kFirstOrientationImage = 33;

// Outlives every dialog; only ResetComponentManagerState sets it back to its defaults.
ComponentManagerState g_state;
// The dialog now open, or null; read by the free GetChosenOrientation.
ComponentManagerFrm* g_openManager = nullptr;

// Index i is both the radio button's index and the source value its click passes on.
const char* const kSourceCaptions[] = {"Library components", "Custom components", "Library symbols",
                                       "Custom symbols", "Favorites"};
// In button order: button i stands for orientation code i + 1, so the tips follow
// ComponentOrientation from BodyAndTextUp to FlipRightToLeft.
const char* const kOrientationTips[] = {
    " Place component body & text up  ", " Rotate component body left ",  " Rotate component body & text left ",
    " Rotate component body down ",      " Rotate component body right ", " Rotate component body & text right ",
    " Flip component right to left "};

bool IsLibrary(int16_t source) {
    return source == ComponentSource::LibraryComponents || source == ComponentSource::LibrarySymbols;
}

bool IsCustom(int16_t source) {
    return source == ComponentSource::CustomComponents || source == ComponentSource::CustomSymbols;
}

}  // namespace

ComponentManagerState& ManagerState() {
    return g_state;
}

void ResetComponentManagerState() {
    g_state = ComponentManagerState{};
}

ComponentManagerFrm::ComponentManagerFrm(QWidget* parent) : ComponentManagerBase(parent) {
    g_openManager = this;
    auto* frame = new QGroupBox("Show schematic components and symbols:  ", this);
    auto* frameLayout = new QVBoxLayout(frame);
    for (int i = 0; i < 5; ++i) {
        sourceRB_[i] = new QRadioButton(kSourceCaptions[i], frame);
        sourceRB_[i]->setObjectName(QString("SourceOfComponentsRB%1").arg(i));
        frameLayout->addWidget(sourceRB_[i]);
    }
    MakeListControls(40, 14, 260);
    frameLayout->addWidget(componentsLB_, 1);
    auto* buttons = new QHBoxLayout;
    // Room for the longest caption each button takes.
    button1_->setMinimumWidth(button1_->fontMetrics().horizontalAdvance("Remove from favorites") +
                              button1_->fontMetrics().averageCharWidth() * 4);
    buttons->addWidget(button1_);
    buttons->addWidget(button2_);
    buttons->addWidget(button3_);
    frameLayout->addLayout(buttons);

    // The group makes the seven orientation buttons exclusive and gives them the ids 0 to 6.
    auto* orientGroup = new QButtonGroup(this);
    auto* orientRow = new QHBoxLayout;
    orientRow->addWidget(new QLabel("Orientation:", this));
    for (int i = 0; i < 7; ++i) {
        orientRB_[i] = new QRadioButton(this);
        orientRB_[i]->setObjectName(QString("OrientRB%1").arg(i));
        orientRB_[i]->setIcon(ToolbarImage(static_cast<int16_t>(kFirstOrientationImage + i)));
        orientRB_[i]->setToolTip(kOrientationTips[i]);
        orientGroup->addButton(orientRB_[i], i);
        orientRow->addWidget(orientRB_[i]);
    }
    orientRow->addStretch(1);
    MakeInsertAndDone("Insert into schematic");

    auto* right = new QVBoxLayout;
    right->addWidget(preview_, 1);
    right->addLayout(orientRow);
    right->addWidget(insertBtn_);
    right->addWidget(okBtn_);
    auto* columns = new QHBoxLayout(this);
    columns->addWidget(frame, 1);
    columns->addLayout(right, 1);

    for (int i = 0; i < 5; ++i)
        connect(sourceRB_[i], &QRadioButton::clicked, this, [this, i] { SourceClick(static_cast<int16_t>(i)); });
    ConnectManagerEvents(orientGroup);

    // Opening: the first orientation, no search yet, the source used last (its click runs).
    orientRB_[0]->setChecked(true);
    find_ = ManagerFindState{};
    // A stored source outside 0 to kFavoritesView is clamped into range before it indexes the
    // radio buttons.
    const int16_t source = std::clamp<int16_t>(g_state.Source, 0, kFavoritesView);
    sourceRB_[source]->setChecked(true);
    // setChecked does not emit clicked, so the click handler is called directly.
    SourceClick(source);
    // Sized for the captions the source gave its buttons, centred over the main window; no close box
    // and not in the task bar: "Done" (also Esc) closes.
    PrepareComponentDialog(this, "ComponentManagerFrm", "Component and symbol manager");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

ComponentManagerFrm::~ComponentManagerFrm() {
    // Cleared only when it still points here, so a dialog created later stays recorded.
    if (g_openManager == this) g_openManager = nullptr;
}

void ComponentManagerFrm::SourceClick(int16_t source) {
    g_state.Source = source;
    // The captions come before the list, and the list before the preview and the button states,
    // which both depend on the row now chosen.
    DefineButtons();
    FillInListBoxWithComponentNames();
    ShowSelectedComponentPreview();
    EnableButtons();
}

int16_t ComponentManagerFrm::GetChosenOrientation() const {
    for (int i = 0; i < 7; ++i)
        if (orientRB_[i]->isChecked()) return static_cast<int16_t>(i + 1);
    return kNoOrientation;
}

void ComponentManagerFrm::FillInListBoxWithComponentNames() {
    std::vector<ManagerRow> rows;
    const int16_t source = g_state.Source;
    // Sources 0 to 3 list their own names and mark the one remembered for that source; a source
    // that is neither these nor favorites leaves the list empty.
    if (source >= 0 && source <= 3) {
        for (const std::string& name : ComponentNames(source))
            rows.push_back({name, source, name == g_state.Names[source]});
    } else if (source == kFavoritesView) {
        for (int32_t slot = 1; slot <= FavoriteCapacity(); ++slot) {
            const FavoriteComponent& f = FavoriteAt(slot);
            // A favorite slot whose Source is -1 is empty and skipped; a row is marked only when
            // both name and source match, since the same name can appear under two sources.
            if (f.Source == -1) continue;
            rows.push_back({f.Name, f.Source, f.Name == g_state.FavoriteName && f.Source == g_state.FavoriteSource});
        }
    }
    FillList(rows);
}

void ComponentManagerFrm::DefineButtons() {
    const int16_t source = g_state.Source;
    button1_->setText(source == kFavoritesView ? "Remove from favorites" : "Add to favorites");
    button2_->setText(IsCustom(source) ? "Rename..." : "Find...");
    button3_->setText(IsCustom(source) ? "Delete..." : "Find next");
    // The favorites view shows only the first of the three buttons.
    button2_->setVisible(source != kFavoritesView);
    button3_->setVisible(source != kFavoritesView);
}

void ComponentManagerFrm::EnableButtons() {
    const bool chosen = Chosen();
    const int16_t source = g_state.Source;
    insertBtn_->setEnabled(chosen);
    button1_->setEnabled(chosen);
    // In the favorites view only Insert and the first button follow the choice, the other two
    // being hidden. Library sources keep Find enabled and enable Find next only after a search has
    // found something.
    if (IsCustom(source)) {
        button2_->setEnabled(chosen);
        button3_->setEnabled(chosen);
    } else if (IsLibrary(source)) {
        button2_->setEnabled(true);
        button3_->setEnabled(find_.Found);
    }
}

void ComponentManagerFrm::ShowSelectedComponentPreview() {
    if (!Chosen()) {
        ClearPreview();
        return;
    }
    // A file that cannot be read leaves the picture as it was, without a message.
    if (ReadComponentFileIntoTempList(GetComponentFilePath(ChosenName(), ChosenSource())) != 0) return;
    // Read, turn, draw, then empty the list, so after a successful read the temp component list
    // holds nothing once the preview is shown.
    RotateTempComponent(GetChosenOrientation());
    DrawComponentPreview();
    ClearTempComponentList();
}

void ComponentManagerFrm::DrawComponentPreview() {
    const gdi::HDC dc = preview_->Dc();
    const int32_t w = preview_->width();
    const int32_t h = preview_->height();
    {
        // The items are moved to (0, 0) before their bounds are measured and again after the fit,
        // then drawn with labels shown; the screen rectangles the moves report are not used.
        const PreviewViewScope scope;
        gdi::Rect ignored;
        MoveTempComponentTo({0, 0}, &ignored);
        ClearComponentPreview(dc, w, h);
        // A file with nothing of extent shows the empty box; one without width or height is fitted
        // by its other side.
        if (FitPreviewToBounds(GetTempComponentRect(), w, h)) {
            MoveTempComponentTo({0, 0}, &ignored);
            DrawItemsInTempComponentList(dc, 1);
        }
    }
    preview_->update();
}

void ComponentManagerFrm::RememberSelectedComponentName() {
    if (!Chosen()) return;
    const int16_t source = g_state.Source;
    // Library and custom sources remember a name per source; favorites remember name and source
    // together, so the same row can be marked on the next fill.
    if (source >= 0 && source <= 3) g_state.Names[source] = ChosenName();
    if (source == kFavoritesView) {
        g_state.FavoriteName = ChosenName();
        g_state.FavoriteSource = ChosenSource();
    }
}

std::string ComponentManagerFrm::ChosenFilePath() const {
    return GetComponentFilePath(ChosenName(), ChosenSource());
}

void ComponentManagerFrm::Button1Click() {
    if (!Chosen()) return;
    const std::string name = ChosenName();
    const int16_t source = ChosenSource();
    // Outside favorites, the choice is added with the sort and write steps passed in. In favorites
    // it is removed only when FavouritesMayChange allows it, then the preview is cleared because
    // its row is gone, the file is written and the list refilled.
    if (g_state.Source != kFavoritesView) {
        AddComponentToFavorites(name, source, SortFavoriteComponents, WriteFavoriteComponentsFile);
        return;
    }
    if (!FavouritesMayChange(false)) return;
    RemoveFavoriteComponent(name, source);
    ClearPreview();
    WriteFavoriteComponentsFile();
    FillInListBoxWithComponentNames();
}

void ComponentManagerFrm::RereadCustomNames(int16_t source) {
    // Only custom sources have their names read again; the list is refilled in every case.
    if (source == ComponentSource::CustomComponents) ReadCustomComponentNames();
    if (source == ComponentSource::CustomSymbols) ReadCustomSymbolNames();
    FillInListBoxWithComponentNames();
}

void ComponentManagerFrm::Button2Click() {
    const int16_t source = g_state.Source;
    if (IsLibrary(source)) {
        // Library sources search; FindFirst takes the stored search text by pointer, so it can
        // update what Find next uses later.
        FindFirst(&g_state.FindText);
    } else if (IsCustom(source) && Chosen()) {
        SmallDialogs().RenameName = ChosenName();
        SmallDialogs().RenameSource = ChosenSource();
        ShowRenameComponentDialog();
        // A Cancelled of -1 leaves everything as it was; otherwise the names are read again and
        // the renamed row is chosen.
        if (SmallDialogs().Cancelled == -1) return;
        RereadCustomNames(source);
        ChooseRenamedRow();
    }
}

void ComponentManagerFrm::Button3Click() {
    const int16_t source = g_state.Source;
    if (IsLibrary(source)) {
        FindNext(g_state.FindText);
        return;
    }
    if (!IsCustom(source) || !Chosen()) return;
    const std::string name = ChosenName();
    const std::string kind = source == ComponentSource::CustomSymbols ? "symbol" : "component";
    const platform::Answer answer =
        platform::MessageBox("Delete " + kind + " \"" + name + "\"?", platform::ProgramName(),
                             platform::Buttons::OkCancel, platform::Icon::Question, platform::Answer::Cancel);
    if (answer != platform::Answer::Ok) return;
    // After the deletion, the names are read again, the preview is cleared and the button states
    // are set again.
    DeleteFileQuietly(GetComponentFilePath(name, source));
    RereadCustomNames(source);
    ClearPreview();
    EnableButtons();
}

int16_t GetChosenOrientation() {
    // Without an open dialog the orientation is 1, BodyAndTextUp.
    return g_openManager != nullptr ? g_openManager->GetChosenOrientation() : 1;
}

void ShowComponentManagerFrm() {
    // Modal and on the stack: once exec returns, the destructor clears the open-dialog pointer.
    ComponentManagerFrm dialog(MainWindow());
    dialog.exec();
}

}  // namespace wiremill
