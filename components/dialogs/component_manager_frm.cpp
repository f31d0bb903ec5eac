/*
 * Builds the component manager: a source choice (library, custom, favourites), the name list,
 * three buttons whose captions and tasks change with the source, a preview drawn in the chosen
 * orientation, Insert and Done. ComponentManagerBase makes and wires the shared controls and calls
 * the form's virtual steps; a row change draws the preview and stores the row's name in
 * ManagerState(), so the view and remembered rows carry over to the next opening. The find, rename
 * and favourite steps hand their values through SmallDialogs() and the favourites procedures.
 * While a manager is open, g_openManager lets GetChosenOrientation answer for it.
 */
#include "components/dialogs/component_manager_frm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "components/component_dialog_actions.h"
#include "components/component_files.h"
#include "components/component_manager.h"
#include "components/dialogs/dialog_helpers.h"
#include "components/dialogs/find_component_frm.h"
#include "components/dialogs/preview_box.h"
#include "components/dialogs/rename_component_frm.h"
#include "components/temp_component.h"
#include "layout_document/disk_helpers.h"
#include "layout_document/program_roles.h"
#include "platform/app_identity.h"
#include "platform/message_box.h"

namespace {

// Set by the constructor and cleared by the destructor only when it still points at that form.
ComponentManagerFrm* g_openManager = nullptr;

void Plain(const std::string& text) {
    platform::MessageBox(text, platform::ProgramName(), platform::Buttons::Ok, platform::Icon::None);
}

}  // namespace

// Sizes follow the list's font: listChars average character widths by listRows line heights, so
// the list keeps its minimum on any font.
void ComponentManagerBase::MakeListControls(int listChars, int listRows, int previewSide) {
    componentsLB_ = new QListWidget(this);
    componentsLB_->setObjectName("ComponentsLB");
    componentsLB_->setMinimumSize(componentsLB_->fontMetrics().averageCharWidth() * listChars,
                                  componentsLB_->fontMetrics().height() * listRows);
    button1_ = new QPushButton(this);
    button1_->setObjectName("Button1Btn");
    button2_ = new QPushButton(this);
    button2_->setObjectName("Button2Btn");
    button3_ = new QPushButton(this);
    button3_->setObjectName("Button3Btn");
    preview_ = new PreviewBox(this);
    preview_->setObjectName("PreviewWnd");
    preview_->setMinimumSize(previewSide, previewSide);
}

void ComponentManagerBase::MakeInsertAndDone(const char* insertCaption) {
    insertBtn_ = new QPushButton(insertCaption, this);
    insertBtn_->setObjectName("InsertInSchematicBtn");
    okBtn_ = new QPushButton("Done", this);
    okBtn_->setObjectName("OKBtn");
}

void ComponentManagerBase::ConnectManagerEvents(QButtonGroup* orientGroup) {
    // Fires for each current row change, including -1 when nothing is chosen; filling_ mutes it
    // while FillList rebuilds the list.
    connect(componentsLB_, &QListWidget::currentRowChanged, this, [this](int) {
        if (filling_) return;
        EnableButtons();
        ShowSelectedComponentPreview();
        RememberSelectedComponentName();
    });
    connect(componentsLB_, &QListWidget::itemDoubleClicked, this, [this] { InsertSelected(); });
    connect(insertBtn_, &QPushButton::clicked, this, [this] { InsertSelected(); });
    connect(orientGroup, &QButtonGroup::idClicked, this, [this](int) { ShowSelectedComponentPreview(); });
    connect(preview_, &PreviewBox::NeedsDrawing, this, [this] { ShowSelectedComponentPreview(); });
    connect(button1_, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(button2_, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(button3_, &QPushButton::clicked, this, [this] { Button3Click(); });
    // Done rejects, so only a successful insert closes the form with accept.
    connect(okBtn_, &QPushButton::clicked, this, &QDialog::reject);
}

// Hiding the list while rows are added avoids a repaint per row; filling_ keeps the clear and the
// added rows from running the row-change steps.
void ComponentManagerBase::FillList(const std::vector<ManagerRow>& rows) {
    filling_ = true;
    componentsLB_->hide();
    componentsLB_->clear();
    int chosen = -1;
    for (const ManagerRow& row : rows) {
        auto* item = new QListWidgetItem(QString::fromStdString(row.Name), componentsLB_);
        item->setData(Qt::UserRole, row.Source);
        // Only the first row marked Remembered is chosen; count() - 1 is the index of the item
        // just added.
        if (row.Remembered && chosen < 0) chosen = componentsLB_->count() - 1;
    }
    // Cleared while still muted, so the row change below always fires (from -1 to the chosen row)
    // and draws the preview.
    componentsLB_->setCurrentRow(-1);
    filling_ = false;
    // Choosing the remembered row from here is a click like the user's: preview and name follow.
    if (chosen >= 0) componentsLB_->setCurrentRow(chosen);
    componentsLB_->show();
}

// Cancelled is preset to -1; the find dialog counts as cancelled when it leaves it so, and then
// the kept text and the search position stay as they were.
void ComponentManagerBase::FindFirst(std::string* findText) {
    SmallDialogs().FindText = *findText;
    SmallDialogs().FindCaption = "Find component in list";
    SmallDialogs().Cancelled = -1;
    ShowFindComponentDialog();
    if (SmallDialogs().Cancelled == -1) return;
    *findText = SmallDialogs().FindText;
    // Resetting the last row to -1 makes the new search begin at the top row.
    find_.LastRowFound = -1;
    FindNext(*findText);
}

void ComponentManagerBase::FindNext(const std::string& findText) {
    FindComponentInListbox(componentsLB_, findText, &find_);
    // FindComponentInListbox sets find_.Found, which EnableButtons reads to enable "Find next".
    EnableButtons();
}

void ComponentManagerBase::ChooseRenamedRow() {
    // Exact, case-sensitive match on the name in SmallDialogs().RenameName; when no row matches,
    // nothing is chosen and only the buttons are updated.
    const QList<QListWidgetItem*> found = componentsLB_->findItems(QString::fromStdString(SmallDialogs().RenameName),
                                                                  Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!found.isEmpty()) componentsLB_->setCurrentItem(found.first());
    EnableButtons();
}

void ComponentManagerBase::ClearPreview() {
    // Draws into the preview box's own picture; update() then asks Qt to repaint the box from it.
    ClearComponentPreview(preview_->Dc(), preview_->width(), preview_->height());
    preview_->update();
}

void ComponentManagerBase::InsertSelected() {
    if (!Chosen()) return;
    // A nonzero result (the file error case) keeps the form open, so another row can be tried.
    if (InsertSelectedComponentIntoSchematic(ChosenFilePath()) != 0) return;
    // The layout is repainted before the form closes, so the inserted items show at once.
    CallRepaintDirtyRect();
    accept();
}

std::string ComponentManagerBase::ChosenName() const {
    const QListWidgetItem* item = componentsLB_->currentItem();
    return item != nullptr ? item->text().toStdString() : std::string();
}

// The source is the int stored in the row's UserRole data by FillList.
int16_t ComponentManagerBase::ChosenSource(int16_t none) const {
    const QListWidgetItem* item = componentsLB_->currentItem();
    return item != nullptr ? static_cast<int16_t>(item->data(Qt::UserRole).toInt()) : none;
}

ComponentManagerFrm::ComponentManagerFrm(QWidget* parent) : ComponentManagerBase(parent) {
    // Registered first, so GetChosenOrientation already sees this form while it is being built.
    g_openManager = this;
    auto* frame = new QGroupBox("Show PCB components:  ", this);
    auto* sources = new QVBoxLayout(frame);
    const char* sourceCaptions[] = {"Library components", "Custom components", "Favorite components"};
    for (int i = 0; i < 3; ++i) {
        sourceRB_[i] = new QRadioButton(sourceCaptions[i], frame);
        sourceRB_[i]->setObjectName(QString("SourceOfComponentsRB%1").arg(i));
        sources->addWidget(sourceRB_[i]);
    }
    MakeListControls(50, 16, 240);
    auto* orientGroup = new QButtonGroup(this);
    auto* orientRow = new QHBoxLayout;
    orientRow->addWidget(new QLabel("Orientation:", this));
    const char* orientCaptions[] = {"Up", "Left", "Down", "Right"};
    for (int i = 0; i < 4; ++i) {
        orientRB_[i] = new QRadioButton(orientCaptions[i], this);
        orientRB_[i]->setObjectName(QString("OrientRB%1").arg(i));
        // Button ids 0 to 3 (Up, Left, Down, Right) become orientations 1 to 4 in
        // GetChosenOrientation.
        orientGroup->addButton(orientRB_[i], i);
        orientRow->addWidget(orientRB_[i]);
    }
    MakeInsertAndDone("Insert component into PCB");

    auto* left = new QVBoxLayout;
    left->addWidget(frame);
    left->addWidget(componentsLB_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(button1_);
    buttons->addWidget(button2_);
    buttons->addWidget(button3_);
    left->addLayout(buttons);
    auto* right = new QVBoxLayout;
    right->addWidget(preview_, 1);
    right->addLayout(orientRow);
    right->addWidget(insertBtn_);
    right->addWidget(okBtn_);
    auto* columns = new QHBoxLayout(this);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    PrepareComponentDialog(this, "ComponentManagerFrm", "Component manager");
    orientRB_[0]->setChecked(true);
    find_ = ManagerFindState{};
    // Clamping keeps the index inside the three radio buttons whatever value the remembered view
    // holds.
    sourceRB_[std::clamp<int>(ManagerState().View, 0, 2)]->setChecked(true);
    DefineButtons();
    // The list's events are wired only at the end, so choosing the remembered row in this first
    // fill does not itself draw a preview or store the name; EnableButtons is therefore called by
    // hand.
    FillInListBoxWithComponentNames();
    EnableButtons();

    for (int i = 0; i < 3; ++i)
        connect(sourceRB_[i], &QRadioButton::clicked, this, [this, i] {
            ManagerState().View = static_cast<int16_t>(i);
            DefineButtons();
            FillInListBoxWithComponentNames();
            ShowSelectedComponentPreview();
            EnableButtons();
        });
    ConnectManagerEvents(orientGroup);
}

ComponentManagerFrm::~ComponentManagerFrm() {
    if (g_openManager == this) g_openManager = nullptr;
}

// Up gives 1, Left 2, Down 3, Right 4; 5 when no orientation button is checked.
int16_t ComponentManagerFrm::GetChosenOrientation() const {
    for (int i = 0; i < 4; ++i)
        if (orientRB_[i]->isChecked()) return static_cast<int16_t>(i + 1);
    return 5;
}

void ComponentManagerFrm::FillInListBoxWithComponentNames() {
    const ComponentManagerState& s = ManagerState();
    std::vector<ManagerRow> rows;
    if (s.View == 0) {
        for (const std::string& n : LibraryComponentNames()) rows.push_back({n, 0, n == s.LibraryName});
    } else if (s.View == 1) {
        for (const std::string& n : CustomComponentNames()) rows.push_back({n, 1, n == s.CustomName});
    } else {
        // Favourite slots run from 1 to FavoriteCapacity(); a slot whose Source is -1 is empty and
        // skipped.
        for (int32_t slot = 1; slot <= FavoriteCapacity(); ++slot) {
            const FavoriteComponent& f = FavoriteAt(slot);
            if (f.Source == -1) continue;
            // A favourite counts as remembered only when both name and source match, since the
            // same name may come from the library and from the custom folder.
            rows.push_back({f.Name, f.Source, f.Name == s.FavouriteName && f.Source == s.FavouriteSource});
        }
    }
    FillList(rows);
}

void ComponentManagerFrm::DefineButtons() {
    switch (ManagerState().View) {
        case 0:
            button1_->setText("Add to favorites");
            button2_->setText("Find...");
            button3_->setText("Find next");
            button2_->show();
            button3_->show();
            break;
        case 1:
            button1_->setText("Add to favorites");
            button2_->setText("Rename...");
            button3_->setText("Delete...");
            button2_->show();
            button3_->show();
            break;
        // Favourites (and any other view) use only the first button; the other two are hidden, and
        // EnableButtons leaves their states alone.
        default:
            button1_->setText("Remove from favorites");
            button2_->hide();
            button3_->hide();
            break;
    }
}

void ComponentManagerFrm::EnableButtons() {
    const bool chosen = Chosen();
    insertBtn_->setEnabled(chosen);
    button1_->setEnabled(chosen);
    switch (ManagerState().View) {
        case 0:
            button2_->setEnabled(true);
            // Find is always available in the library view; "Find next" only after the last search
            // found a row.
            button3_->setEnabled(find_.Found);
            break;
        case 1:
            button2_->setEnabled(chosen);
            button3_->setEnabled(chosen);
            break;
        default:
            break;
    }
}

void ComponentManagerFrm::ShowSelectedComponentPreview() {
    const int32_t w = preview_->width(), h = preview_->height();
    // Draws the chosen row's file in the checked orientation, or clears the picture when no row is
    // chosen.
    if (Chosen())
        ShowComponentPreview(preview_->Dc(), w, h, ChosenName(), ChosenSource(), GetChosenOrientation());
    else
        ClearComponentPreview(preview_->Dc(), w, h);
    preview_->update();
}

void ComponentManagerFrm::RememberSelectedComponentName() {
    if (!Chosen()) return;
    ComponentManagerState& s = ManagerState();
    if (s.View == 0) s.LibraryName = ChosenName();
    if (s.View == 1) s.CustomName = ChosenName();
    // The favourites view also stores the row's source, which FillInListBoxWithComponentNames
    // needs to pick the same favourite again.
    if (s.View == 2) {
        s.FavouriteName = ChosenName();
        s.FavouriteSource = ChosenSource();
    }
}

void FindComponentInListbox(QListWidget* list, const std::string& findText, ManagerFindState* state) {
    std::vector<std::string> rows;
    // The rows' texts are copied so the matching works on plain strings, starting after
    // LastRowFound.
    for (int r = 0; r < list->count(); ++r) rows.push_back(list->item(r)->text().toStdString());
    const int32_t hit = FindNextMatchingRow(rows, findText, state->LastRowFound);
    if (hit >= 0) {
        // Setting the current row runs the form's row-change steps, so the preview and remembered
        // name follow the found row.
        list->setCurrentRow(hit);
        state->LastRowFound = hit;
        state->Found = true;
        return;
    }
    // The message depends on whether the previous search found a row: "no more" after a hit, "can
    // not find" otherwise; LastRowFound is left unchanged.
    if (state->Found)
        Plain("No more names including \"" + findText + "\" can be found.");
    else
        Plain("Can not find a name including:  \"" + findText + "\"");
    state->Found = false;
}

std::string ComponentManagerFrm::ChosenFilePath() const {
    return ComponentFilePath(ChosenName(), ChosenSource());
}

void ComponentManagerFrm::Button1Click() {
    if (!Chosen()) return;
    const std::string name = ChosenName();
    const int16_t source = ChosenSource();
    if (ManagerState().View == 2) {
        // The change check runs before anything is removed, so a cut favourites file is never
        // rewritten.
        if (!FavouritesMayChange(false)) return;
        RemoveFavoriteComponent(name, source);
        // The removed row's picture is cleared before the list is filled again, so it does not
        // stay on view.
        ClearPreview();
        WriteFavoriteComponentsFile();
        FillInListBoxWithComponentNames();
        return;
    }
    // The library and custom views add the chosen pair, sorting and writing with this program's
    // favourites procedures.
    AddComponentToFavorites(name, source, SortFavoriteComponents, WriteFavoriteComponentsFile);
}

bool FavouritesMayChange(bool adding) {
    const std::string most = std::to_string(kMostFavoriteComponents);
    // The cut file blocks removals as well as additions, since writing the shortened list would
    // drop the names past the limit.
    if (IsFavouritesFileCut()) {
        platform::MessageBox(
            "Your favorites file holds more components than the favorites list can take, so "
            "only the first " +
                most +
                " are listed.  The list cannot be changed: the file is "
                "left as it is, so that none of the others is lost.  To change your favorites, "
                "make the file shorter:\r\n" +
                FavouritesFileReadLast(),
            platform::ProgramName(), platform::Buttons::Ok, platform::Icon::Warning);
        return false;
    }
    // Fullness only matters for adding; removing from a full list is allowed.
    if (adding && IsFavoriteListFull()) {
        platform::MessageBox("Your favorites list is full: it holds " + most +
                                 " components.  Remove one "
                                 "from the list before adding another.",
                             platform::ProgramName(), platform::Buttons::Ok, platform::Icon::Warning);
        return false;
    }
    return true;
}

void AddComponentToFavorites(const std::string& name, int16_t source, void (*sortFavorites)(),
                             void (*writeFavorites)()) {
    // The duplicate check comes first, so an already listed pair gets that box even when the list
    // is full or the file cut.
    if (FindFavoriteComponent(name, source) != -1) {
        Plain("Component \"" + name + "\" is already included in your favorites list.  ");
        return;
    }
    if (!FavouritesMayChange(true)) return;
    AddFavoriteComponent(name, source);
    // Sorted before writing, so the file keeps the sorted order.
    sortFavorites();
    writeFavorites();
    Plain(name + "\r\nhas been added to your favorites list.");
}

void ComponentManagerFrm::Button2Click() {
    if (ManagerState().View == 0) {
        // The find text lives in ManagerState(), so it survives the dialog and "Find next" works
        // on the next opening.
        FindFirst(&ManagerState().FindText);
    } else if (ManagerState().View == 1 && Chosen()) {
        SmallDialogs().RenameName = ChosenName();
        SmallDialogs().RenameSource = ChosenSource();
        ShowRenameComponentDialog();
        // A cancelled rename changes nothing; otherwise the custom names are read again so the
        // renamed file shows.
        if (SmallDialogs().Cancelled == -1) return;
        ReadCustomComponentNames();
        FillInListBoxWithComponentNames();
        ChooseRenamedRow();
    }
}

void ComponentManagerFrm::Button3Click() {
    if (ManagerState().View == 0) {
        FindNext(ManagerState().FindText);
        return;
    }
    // Delete applies only to a chosen custom row; the favourites view never reaches here through
    // the hidden button.
    if (ManagerState().View != 1 || !Chosen()) return;
    const std::string name = ChosenName();
    const platform::Answer answer =
        platform::MessageBox("Delete component \"" + name + "\"?", platform::ProgramName(), platform::Buttons::OkCancel,
                             platform::Icon::Question, platform::Answer::Cancel);
    if (answer != platform::Answer::Ok) return;
    // The file path is built from the name and row source taken before the list is refilled.
    DeleteFileQuietly(ComponentFilePath(name, ChosenSource()));
    ReadCustomComponentNames();
    FillInListBoxWithComponentNames();
    // Refilling the list may leave no row chosen, so the preview is cleared and the buttons
    // follow.
    ClearPreview();
    EnableButtons();
}

void ShowComponentManager() {
    // Modal over the active window; the form registers itself in g_openManager for as long as it
    // lives.
    ComponentManagerFrm dialog(QApplication::activeWindow());
    dialog.exec();
}

int16_t GetChosenOrientation() {
    // Shared code asks for the orientation through this; with no manager open it gets 1 (Up).
    return g_openManager != nullptr ? g_openManager->GetChosenOrientation() : 1;
}

void AddComponentManagerRoles(ProgramRoles& roles) {
    roles.GetChosenOrientation = ::GetChosenOrientation;
    roles.ShowComponentManagerFrm = ShowComponentManager;
}
