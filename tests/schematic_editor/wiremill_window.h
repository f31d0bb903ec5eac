// A Wiremill main window for one test: the program's name, a settings folder of the test's own, the
// window made, loaded with a command line and shown; afterwards the window is gone and the test roles
// and the program's name are back.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "schematic_editor/main_frm.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_folder.h"

class WiremillWindowTest : public ::testing::Test {
   protected:
    void SetUp() override;
    void TearDown() override;

    // Makes and loads the window with the command line ("" none), handed over split at its blanks as
    // the system does, and shows it at 1000 by 700.
    void Open(const std::string& commandLine);
    // Closes the window, answering a close prompt with the queued answers.
    bool Close();

    // Writes a schematic of the named sheets, each with its page border and a wire of its own (the
    // first a small circuit of three components instead when asked), and returns its path.
    std::string WriteSchematic(const std::string& fileName, const std::vector<std::string>& sheets,
                               bool demoCircuit = false);

    // Opens an untitled window and empties its live sheet, so that a test decides everything on it.
    void EmptySheet();
    // A rectangle item on the live sheet, in mils.
    static void AddRect(int32_t left, int32_t top, int32_t right, int32_t bottom);

    TempFolder folder_;
    TempFolder settings_;
    MessageBoxRecorder boxes_;
    std::unique_ptr<wiremill::MainFrm> frame_;
};
