// The six layer check boxes under the side tool buttons (SideToolbarCBWnd(0) to (5)): five switch the
// display of the silkscreen, top copper, inner ground, inner power and bottom copper layers in
// LayerDisplayFlags, the sixth snapping to the grid. They are drawn from one picture strip
// (SideToolbarImageWnd) of off images above and on images below.
#pragma once

#include <cstdint>

#include <QImage>

class QWidget;

constexpr int16_t kLayerCheckBoxCount = 6;
constexpr int32_t kLayerCheckBoxWidth = 32;
constexpr int32_t kLayerCheckBoxHeight = 22;

// Makes the six boxes as children of parent and loads the strip; placed by the main window's layout.
void CreateLayerCheckBoxes(QWidget* parent);
void ReleaseLayerCheckBoxes();
QWidget* SideToolbarCBWnd(int16_t box);
// Whether a box is shown (boxes 2 and 3 hide on two-layer boards); the main window stacks these.
bool IsLayerCheckBoxShown(int16_t box);

// The boxes' mouse-down (left button) and double click; nothing unless the UI-idle flag is set.
void ToggleLayerDisplay(int16_t box);
// Asks a box to draw itself again from the strip; the picture follows its flag.
void PaintSideToolbarCheckBox(int16_t box);
void PaintSideToolbarCheckBoxes();
// Start-up: the off images take the button-face colour in place of their light grey.
void RecolorSideToolbarImage();
// Boxes 2 and 3 show only on boards of more than two copper layers.
void ShowInnerLayerCheckBoxes();

// Whether a box's flag is set now (box 5: snapping); a box outside 0 to 5 reads false.
bool IsLayerCheckBoxOn(int16_t box);
// The strip and the 32 by 22 picture a box shows now.
const QImage& SideToolbarImage();
QImage SideToolbarCheckBoxPicture(int16_t box);
