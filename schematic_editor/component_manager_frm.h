// Wiremill's component and symbol manager (ComponentManagerFrm): browses the library and custom
// components and symbols and the favourites, previews the chosen file in one of the seven placing
// orientations, inserts it at the centre of the view, keeps the favourites, finds names in the library
// lists, and renames or deletes custom files. The source shown, the remembered rows and the find text
// outlive the dialog (ManagerState); find, insert, the preview's fill and the favourites' add are the
// procedures both programs' managers share.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <cstdint>
#include <string>

#include "components/dialogs/component_manager_frm.h"

class PreviewBox;

namespace wiremill {

// The manager's own source number beside ComponentSource 0 to 3.
constexpr int16_t kFavoritesView = 4;
// GetChosenOrientation when no orientation button is set: turns nothing.
constexpr int16_t kNoOrientation = 8;

struct ComponentManagerState {
    int16_t Source = 0;                // 0 to 3 ComponentSource, 4 the favourites
    std::array<std::string, 4> Names;  // the remembered row of each source 0 to 3
    std::string FavoriteName;          // the remembered favourite
    int16_t FavoriteSource = 0;
    std::string FindText;
};
ComponentManagerState& ManagerState();
// Start-up: library components, nothing remembered.
void ResetComponentManagerState();

class ComponentManagerFrm : public QDialog {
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

    // The list for the current source, with the remembered row chosen.
    void FillInListBoxWithComponentNames();
    // The buttons' captions and visibility for the current source, then their enabled states.
    void DefineButtons();
    void EnableButtons();
    // Index + 1 of the orientation button set (1 to 7); 8 when none is.
    int16_t GetChosenOrientation() const;

   private:
    void SourceClick(int16_t source);
    void ShowSelectedComponentPreview();
    void DrawComponentPreview();
    void ClearPreview();
    void RememberSelectedComponentName();
    void InsertSelected();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    // Reads the custom name list of the row's source again and refills the list.
    void RereadCustomNames(int16_t source);
    bool Chosen() const { return componentsLB_->currentRow() >= 0; }
    std::string ChosenName() const;
    int16_t ChosenSource() const;

    std::array<QRadioButton*, 5> sourceRB_{};
    std::array<QRadioButton*, 7> orientRB_{};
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

// The roles: the open manager's orientation (1 when none is open) and the manager shown modally.
int16_t GetChosenOrientation();
void ShowComponentManagerFrm();

}  // namespace wiremill
