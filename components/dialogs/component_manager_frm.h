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

class ComponentManagerFrm : public QDialog {
    Q_OBJECT

   public:
    explicit ComponentManagerFrm(QWidget* parent = nullptr);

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
    int32_t lastHitRow_ = -1;
    bool findActive_ = false;
    bool filling_ = false;
};

// Shows the manager modally (the tool bar button, the Component menu, the popup menu).
void ShowComponentManager();
