// What the component tests share: a fresh custom files folder and program folder per test, installed
// as the folder roles, with the layout program's tables emptied and the message boxes recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_folder.h"

class ComponentsTest : public ::testing::Test {
   protected:
    void SetUp() override;
    void TearDown() override;

    // Folders end in "/".
    std::string CustomFolder() const;
    std::string CustomComponentsFolder() const;
    std::string LibraryFolder() const;
    // Points the custom files folder somewhere else (a folder switch).
    void SetCustomFolder(const std::string& folder);
    static std::string ReadFile(const std::string& path);
    static void WriteFile(const std::string& path, const std::string& bytes);

    // Runs the write with files limited to the given size, so that writing fails even for root.
    static int16_t WriteWithFileSizeLimit(long bytes, const std::function<int16_t()>& write);

    TempFolder folder_;
    std::unique_ptr<MessageBoxRecorder> boxes_;
};
