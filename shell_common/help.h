// The help of the layout program: the help viewer "glossreader" beside the program shows the help
// files of the program folder. No state; the Help menu, the welcome and filled-plane notes and the
// component information dialog call ShowHelpFile.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The help files of the program folder.
inline constexpr const char* kHelpManual = "Tracemill.hlp";
inline constexpr const char* kHelpQuickStart = "TracemillPrimer.hlp";
inline constexpr const char* kHelpBoardsMade = "Fabguide.hlp";
inline constexpr const char* kHelpManufacturingSpec = "Fabrules.hlp";
inline constexpr const char* kHelpDesignTips = "Layoutadvice.hlp";

// The frame of the window that opens the viewer, in desktop pixels: the viewer opens beside it. A
// dialog or note (any window but a main window) is never covered by the viewer, which may cascade
// over a main window that leaves it no room; where the screen leaves no useful room beside a note the
// viewer may stand over part of it, but never over its buttons (the visible part of each: a check
// box's box and caption, not the blank rest of its row).
struct HelpOpener {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    bool IsNote = false;
    std::vector<std::array<int32_t, 4>> Buttons = {};  // each left, top, width, height
};

// The viewer's file in the program folder.
std::string GetHelpViewerPath();
// What the viewer is given, one argument each: "-I" and the topic when there is one, "-G" (a main
// window) or "-D" (a dialog or note) and the opener's frame as "left,top,width,height" when there is
// one, "-B" and a note's buttons' frames separated by ";" when it has buttons, then the help file's
// full path.
std::vector<std::string> GetHelpViewerArguments(const std::string& file, const std::string& topic,
                                                const std::optional<HelpOpener>& opener = std::nullopt);

// Starts the viewer on a help file of the program folder, at the topic when it is not "", beside the
// modal note or dialog that is up, else the active window (the main window when none of the
// program's windows is active), clear of it when it is a dialog or note. Without a viewer the
// desktop's default program opens the help file (at its start: the topic is not passed).
void ShowHelpFile(const std::string& file, const std::string& topic);

// Tests: receives each start instead of the system (program, arguments, working folder; returns
// whether the viewer started) and each fallback opening (the help file's path).
struct HelpLaunchHooks {
    bool (*StartViewer)(const std::string& program, const std::vector<std::string>& args,
                        const std::string& folder) = nullptr;
    void (*OpenWithDesktop)(const std::string& path) = nullptr;
};
void SetHelpLaunchHooksForTests(const HelpLaunchHooks& hooks);
