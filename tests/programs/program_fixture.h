// The fixture of a program's real start-up run in the test process: a fresh account, a blank roles
// table as a new process has it before its start-up, and every message box recorded. Start runs the
// program's start-up procedure (the one its main runs) and shows the window.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <cmath>
#include <memory>
#include <string>

#include "drawing_window/editor_state.h"
#include "drawing_window/widgets/view_widget.h"
#include "layout_document/editor_settings.h"
#include "layout_document/program_roles.h"
#include "layout_document/view_transform.h"
#include "tests/support/fresh_account.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/page_script.h"

template <typename Frame>
class ProgramStartTest : public ::testing::Test {
   protected:
    using StartProcedure = std::unique_ptr<Frame> (*)(const std::string& commandLinePath);

    ProgramStartTest(const std::string& program, StartProcedure start) : account_(program), start_(start) {}

    void SetUp() override {
        ResetEditorSettings();
        ResetEditorState();
        SetProgramRoles(ProgramRoles{});
    }
    void TearDown() override {
        if (frame_) {
            boxes_.QueueAnswer(platform::Answer::No);
            frame_.reset();
        }
        ResetEditorSettings();
        ResetEditorState();
    }

    Frame& Start(const std::string& commandLinePath) {
        frame_ = start_(commandLinePath);
        frame_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
        return *frame_;
    }
    // Closes the window as its close button does, then starts the program again on the path as a new
    // process would, from a blank roles table.
    void Restart(const std::string& commandLinePath) {
        EXPECT_TRUE(frame_->close());
        frame_.reset();
        SetProgramRoles(ProgramRoles{});
        Start(commandLinePath);
    }

    // Runs the menu item and answers the one dialog it shows (by its object name) with Cancel; the
    // dialog's caption. Another dialog or a message box instead fails the test.
    std::string CaptionOfDialogCancelled(const std::string& menuItem, const std::string& dialog) {
        PageScript script;
        script.Answer(dialog, "CancelBtnl");
        frame_->MenuItem(menuItem)->trigger();
        EXPECT_TRUE(script.Problems().empty()) << (script.Problems().empty() ? "" : script.Problems().front());
        EXPECT_TRUE(boxes_.Calls().empty());
        return script.Captions().size() == 1 ? script.Captions()[0] : "";
    }

    QWidget* View() const { return frame_->ViewArea()->viewWnd(); }
    // The drawing window's pixel of a point in mils.
    static QPoint WindowPointOf(int32_t x, int32_t y) {
        const ViewTransform& v = ::View();
        return {static_cast<int>(std::lround(x * v.Zoom)) - v.ScrollX,
                static_cast<int>(std::lround(y * v.Zoom)) - v.ScrollY};
    }

    FreshAccount account_;
    MessageBoxRecorder boxes_;
    std::unique_ptr<Frame> frame_;

   private:
    StartProcedure start_;
};
