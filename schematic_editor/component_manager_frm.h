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
#include "schematic_document/component_files.h"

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

class ComponentManagerFrm : public ComponentManagerBase {
   public:
    explicit ComponentManagerFrm(QWidget* parent = nullptr);
    ~ComponentManagerFrm() override;

    QRadioButton* SourceOfComponentsRB(int index) { return sourceRB_[index]; }
    QRadioButton* OrientRB(int index) { return orientRB_[index]; }

    // The list for the current source, with the remembered row chosen.
    void FillInListBoxWithComponentNames();
    // The buttons' captions and visibility for the current source, then their enabled states.
    void DefineButtons();
    void EnableButtons() override;
    // Index + 1 of the orientation button set (1 to 7); 8 when none is.
    int16_t GetChosenOrientation() const;

   private:
    void SourceClick(int16_t source);
    void ShowSelectedComponentPreview() override;
    void DrawComponentPreview();
    void RememberSelectedComponentName() override;
    std::string ChosenFilePath() const override;
    void Button1Click() override;
    void Button2Click() override;
    void Button3Click() override;
    // Reads the custom name list of the row's source again and refills the list.
    void RereadCustomNames(int16_t source);
    int16_t ChosenSource() const { return ComponentManagerBase::ChosenSource(ComponentSource::None); }

    std::array<QRadioButton*, 5> sourceRB_{};
    std::array<QRadioButton*, 7> orientRB_{};
};

// The roles: the open manager's orientation (1 when none is open) and the manager shown modally.
int16_t GetChosenOrientation();
void ShowComponentManagerFrm();

}  // namespace wiremill
