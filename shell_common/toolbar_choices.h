// The choices the context tool bars carry from bar to bar (ToolbarChoices) and the readers the tools
// use to learn what the visible bar holds. ShowToolbarForTool, the one procedure that switches bars,
// saves the choices of the bar it leaves and presses them on the bar it shows.
#pragma once

#include <cstdint>
#include <string>

struct ToolbarChoices {
    int32_t PadChoice = 0;  // pad library index of the pad type to place
    int16_t Layer = 10;     // 10 top copper, 20 bottom copper, 2 silkscreen, -2 none
    int16_t Rotation = 1;   // 1 up, 2 left, 3 down, 4 right
    int16_t TextStyle = 1;  // 1 normal, 2 bold
    int16_t ArcType = 1;    // 1 circle, 2 300 degrees, 3 210, 4 180, 5 90, 6 corner arc
    std::string ComponentName;
    int16_t ComponentSource = -1;  // 0 library, 1 custom, -1 none
    int16_t PlaneType = 1;         // 1 filled plane, 2 keep-out, 3 split plane, 4 inner keep-out
};

ToolbarChoices& Choices();
// The start values of a run; the pad choice is the library's round 56-mil through-hole pad, which
// start-up looks up and passes.
void InitToolbarChoices(int32_t padChoice);

// Saves the choices of the bar being left, shows bar (0 to 10), presses the saved choices on it and
// shows the notes of the net and filled-plane bars; tool becomes the current tool.
void ShowToolbarForTool(int16_t bar, int16_t tool);

// Read from the current bar / pressed on the given bar; codes as in ToolbarChoices.
int16_t GetToolbarLayer();
void SetToolbarLayer(int16_t bar, int16_t layer);
int16_t GetToolbarRotation();
void SetToolbarRotation(int16_t bar, int16_t rotation);
int16_t GetToolbarTextStyle();
void SetToolbarTextStyle(int16_t bar, int16_t style);
int16_t GetToolbarArcType();
void SetToolbarArcType(int16_t bar, int16_t arcType);
int16_t GetToolbarFilledPlaneType();
void SetToolbarFilledPlaneType(int16_t bar, int16_t planeType);

// The trace width table row of the trace list's selection (0 when nothing is selected).
int16_t GetSelectedTraceType();
void SelectTraceTypeInList(int16_t row);
// The line width list's selection in mils (0 when nothing is selected).
int32_t GetSelectedLineWidth();
// The radius box in mils, after putting a valid text into the box.
int32_t GetArcRadiusFromToolbar();
// The same with another default radius (inches; millimetres show it times 25.4).
int32_t GetArcRadiusFromToolbarWithDefault(double defaultInches);
// The component chosen on the component bar: "" and -1 on any other bar or for a header row.
void GetChosenComponent(std::string* name, int16_t* source);
// The component file's path: the library or custom components folder, the name and ".p".
std::string GetComponentFilePath(const std::string& name, int16_t source);
std::string GetChosenComponentFile();
// The pad library index of the pad list's selection (0 when nothing is selected).
int32_t GetSelectedPadChoice();
