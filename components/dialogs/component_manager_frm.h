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

class PreviewBox;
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
// Both programs' "Add to favorites": the box that the pair is already there, or the pair added, the
// favourites sorted and written with the program's procedures and the box that it was added.
void AddComponentToFavorites(const std::string& name, int16_t source, void (*sortFavorites)(),
                             void (*writeFavorites)());

class ComponentManagerFrm : public QDialog {
    Q_OBJECT

   public:
    explicit ComponentManagerFrm(QWidget* parent = nullptr);
    ~ComponentManagerFrm() override;

    QRadioButton* SourceOfComponentsRB(int index) { return sourceRB_[index]; }
    QRadioButton* OrientRB(int index) { return orientRB_[index]; }
    QListWidget* ComponentsLB() { return componentsLB_; }
    QPushButton* Button1Btn() { return button1_; }
    QPushButton* Button2Btn() { return button2_; }
    QPushButton* Button3Btn() { return button3_; }
    QPushButton* InsertInSchematicBtn() { return insertBtn_; }
    QPushButton* OKBtn() { return okBtn_; }
    PreviewBox* PreviewWnd() { return preview_; }

    int16_t GetChosenOrientation() const;

   private:
    void FillInListBoxWithComponentNames();
    void DefineButtons();
    void EnableButtons();
    void ShowSelectedComponentPreview();
    void RememberSelectedComponentName();
    void FindComponentInListbox();
    void InsertSelected();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    bool Chosen() const { return componentsLB_->currentRow() >= 0; }
    std::string ChosenName() const;
    int16_t ChosenSource() const;

    std::array<QRadioButton*, 3> sourceRB_{};
    std::array<QRadioButton*, 4> orientRB_{};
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

// Shows the manager modally (the tool bar button, the Component menu, the popup menu).
void ShowComponentManager();
// The orientation chosen in the open manager; 1 when none is open.
int16_t GetChosenOrientation();
// The layout program's temp component list and manager, for the shared manager procedures.
void AddComponentManagerRoles(ProgramRoles& roles);
