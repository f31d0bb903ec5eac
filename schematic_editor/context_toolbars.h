// Wiremill's ten context tool bars (Toolbar 0 to 9) on the shared bar store of the layout shell
// (layout_shell/context_toolbars.h): every bar starts with the common buttons; the component and
// symbol bars add the orientation buttons and their lists, the text bar the rotation, style, height
// and text, the arc bar the rotation, arc type and radius. The choices of those bars are kept in
// SchematicToolbarChoices while another bar shows; ShowToolbarForTool, the one procedure that switches
// bars, saves them from the bar it leaves and presses them on the bar it shows.
#pragma once

#include <cstdint>
#include <string>

class QComboBox;
class QWidget;

namespace wiremill {

constexpr int16_t kSchematicToolbarCount = 10;

struct SchematicToolbarChoices {
    int16_t Rotation = 1;              // 1 to 4, bars 6 and 8
    int16_t ComponentOrientation = 1;  // 1 to 7, bar 3
    int16_t SymbolOrientation = 1;     // 1 to 7, bar 9
    int16_t TextStyle = 1;             // 1 normal, 2 bold
    int16_t ArcType = 1;               // 1 to 6
    std::string ComponentName;
    int16_t ComponentSource = -1;  // 0 library, 1 custom, -1 none
    std::string SymbolName;
    int16_t SymbolSource = -1;  // 2 library, 3 custom, -1 none
};

SchematicToolbarChoices& ToolbarChoices();

// Makes the ten bars and their lists and boxes on the main window's client area and builds them in
// the order 1, 0, 2, 3, 9, 4, 5, 6, 8, 7; the plain buttons whose commands exist get them.
void BuildSchematicToolbars(QWidget* client);
void BuildSelectToolbar();
void BuildPinToolbar();
void BuildComponentToolbar();
void BuildSymbolToolbar();
void BuildWireToolbar();
void BuildRectangleToolbar();
void BuildTextToolbar();
void BuildArcToolbar();
void BuildWireCornerToolbar();
void AddComponentOrientationButtons(int16_t bar);

// Places the bars and the controls over them for the client's width.
void ArrangeToolbars(int32_t width);

void ShowToolbarForTool(int16_t bar, int16_t tool);

// The pressed orientation button of the current bar (1 when none) / presses code 1 to 7 on a bar.
int16_t GetToolbarComponentOrientation();
void SetToolbarComponentOrientation(int16_t bar, int16_t code);
// The radius box in mils (default 0.2 inch), after putting a valid text into the box.
int32_t GetArcRadiusFromToolbar();

// The 17 text heights (0.05 to 0.5 inch) in the units; the entry of the height (mils) is selected,
// none when no entry has it.
void FillTextHeightList(QComboBox* list, int16_t units, int32_t height);
// SymbolTypesLB: the favourite, custom and library symbols under their headings (the favourites table
// and the symbol name lists of the component files); the entry of the name and source selected, else
// the first row. CompTypesLB is filled by the shared FillComponentList from the component name lists.
void FillSymbolList(const std::string& name, int16_t source);

}  // namespace wiremill
