// ComponentManagerFrm: browses the library components, the custom components or the favourites,
// previews the chosen one in four orientations, inserts it at the centre of the view, keeps the
// favourites, finds names in the library list, and renames or deletes custom components. The view,
// the remembered rows and the find text outlive the dialog (ComponentManagerState).
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class PreviewBox;
class QButtonGroup;
struct ProgramRoles;

// What a manager keeps of its search while it is open: the last row found (-1 when a new search
// starts) and whether the last search found one (it enables "Find next").
struct ManagerFindState {
    int32_t LastRowFound = -1;
    bool Found = false;
};
// Both programs' managers: looks for the find text without blanks, ignoring case, in each row after the
// last row found (the row's blanks removed too); the first such row becomes the current row and the
// last row found, and the found flag is set. When no later row has it, the box saying so (that no more
// rows have it when the found flag was set) and the flag is cleared. The caller updates its buttons.
void FindComponentInListbox(QListWidget* list, const std::string& findText, ManagerFindState* state);
// Both programs' managers, before a favourite is added (adding) or removed: true when the change may
// be made; else false after a box that says why: the favourites file held more names than the list
// can take, so writing the list would lose the others, or (adding) the list is full.
bool FavouritesMayChange(bool adding);
// Both programs' "Add to favorites": the box that the pair is already there, or (when the favourites
// may change) the pair added, the favourites sorted and written with the program's procedures and the
// box that it was added.
void AddComponentToFavorites(const std::string& name, int16_t source, void (*sortFavorites)(),
                             void (*writeFavorites)());

// What both programs' component managers share: the name list (each row keeps the source its file is
// read from), the three buttons under it, the preview box, Insert and Done, the search, and the wiring
// of their events to the form's own steps.
class ComponentManagerBase : public QDialog {
   public:
    explicit ComponentManagerBase(QWidget* parent) : QDialog(parent) {}

    QListWidget* ComponentsLB() { return componentsLB_; }
    QPushButton* Button1Btn() { return button1_; }
    QPushButton* Button2Btn() { return button2_; }
    QPushButton* Button3Btn() { return button3_; }
    QPushButton* InsertInSchematicBtn() { return insertBtn_; }
    QPushButton* OKBtn() { return okBtn_; }
    PreviewBox* PreviewWnd() { return preview_; }

   protected:
    // One row of the list: the name, its source, and whether it is the row the source remembers.
    struct ManagerRow {
        std::string Name;
        int16_t Source = 0;
        bool Remembered = false;
    };

    // The list (at least this many average characters wide and rows tall), the three buttons and the
    // preview box (at least a square of this side); then, after the form's orientation buttons, the
    // insert button with its caption and Done (the order of tabbing through them).
    void MakeListControls(int listChars, int listRows, int previewSide);
    void MakeInsertAndDone(const char* insertCaption);
    // The list's row changes (not while it is filled), double click, Insert, the orientation buttons, the
    // preview's repaint, the three buttons and Done.
    void ConnectManagerEvents(QButtonGroup* orientGroup);
    // Fills the list; the first remembered row is then chosen like a click (preview and name follow).
    void FillList(const std::vector<ManagerRow>& rows);
    // "Find...": the find dialog with the text; when not cancelled the text is kept, the search starts
    // over from the top and the buttons follow. "Find next" goes on from the last row found.
    void FindFirst(std::string* findText);
    void FindNext(const std::string& findText);
    // After a rename the list is filled again by the caller; the renamed row is chosen.
    void ChooseRenamedRow();
    void ClearPreview();
    // Insert (also a double click): the chosen file placed at the view's centre, then the form closes;
    // a file that cannot be read keeps it open.
    void InsertSelected();

    bool Chosen() const { return componentsLB_->currentRow() >= 0; }
    std::string ChosenName() const;
    // The chosen row's source; none when no row is chosen.
    int16_t ChosenSource(int16_t none) const;

    virtual void EnableButtons() = 0;
    virtual void ShowSelectedComponentPreview() = 0;
    virtual void RememberSelectedComponentName() = 0;
    // The chosen row's file (the program's folder of the row's source).
    virtual std::string ChosenFilePath() const = 0;
    virtual void Button1Click() = 0;
    virtual void Button2Click() = 0;
    virtual void Button3Click() = 0;

    QListWidget* componentsLB_ = nullptr;
    QPushButton* button1_ = nullptr;
    QPushButton* button2_ = nullptr;
    QPushButton* button3_ = nullptr;
    QPushButton* insertBtn_ = nullptr;
    QPushButton* okBtn_ = nullptr;
    PreviewBox* preview_ = nullptr;
    ManagerFindState find_;
    bool filling_ = false;
};

class ComponentManagerFrm : public ComponentManagerBase {
    Q_OBJECT

   public:
    explicit ComponentManagerFrm(QWidget* parent = nullptr);
    ~ComponentManagerFrm() override;

    QRadioButton* SourceOfComponentsRB(int index) { return sourceRB_[index]; }
    QRadioButton* OrientRB(int index) { return orientRB_[index]; }

    int16_t GetChosenOrientation() const;

   private:
    void FillInListBoxWithComponentNames();
    void DefineButtons();
    void EnableButtons() override;
    void ShowSelectedComponentPreview() override;
    void RememberSelectedComponentName() override;
    std::string ChosenFilePath() const override;
    void Button1Click() override;
    void Button2Click() override;
    void Button3Click() override;
    int16_t ChosenSource() const { return ComponentManagerBase::ChosenSource(-1); }

    std::array<QRadioButton*, 3> sourceRB_{};
    std::array<QRadioButton*, 4> orientRB_{};
};

// Shows the manager modally (the tool bar button, the Component menu, the popup menu).
void ShowComponentManager();
// The orientation chosen in the open manager; 1 when none is open.
int16_t GetChosenOrientation();
// The layout program's temp component list and manager, for the shared manager procedures.
void AddComponentManagerRoles(ProgramRoles& roles);
