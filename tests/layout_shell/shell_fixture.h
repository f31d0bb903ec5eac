// A main window started as the program starts it, with the settings store, the documents folder and
// the custom files folder in a temporary folder and every message box recorded. The welcome note is
// switched off unless a test asks for it, so no timer fires into another test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "layout_shell/main_frm.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_folder.h"

class ShellTest : public ::testing::Test {
   protected:
    void SetUp() override;
    void TearDown() override;

    // Stores a setting of the layout program before the start.
    static void Store(const std::string& key, const std::string& value);
    static std::string Stored(const std::string& key);

    // Makes the main form and runs its load event with the command-line file ("" none).
    MainFrm& Start(const std::string& commandLinePath = "");
    // Destroys the main form without the close question.
    void Discard();
    // Writes a small board to the path: the default outline, two pads with a top trace between them, a
    // bottom trace to a corner, a silkscreen text and rectangle.
    void WriteBoardFile(const std::string& path);
    // Pads in the open layout.
    static int32_t CountPads();
    // A custom through-hole pad of the library (shape 1 via, 2 round), its slot index.
    static int32_t AddCustomLibraryPad(int16_t shape, int32_t size, int32_t drill);

    TempFolder folder_;
    MessageBoxRecorder boxes_;
    std::unique_ptr<MainFrm> frame_;
};
