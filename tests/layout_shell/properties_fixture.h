// A layout built in code, the pad library built, every message box recorded, and a way to answer
// the next modal form a command opens.
#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <functional>
#include <string>

#include "tests/support/message_box_recorder.h"

class PropertiesTest : public ::testing::Test {
   protected:
    void SetUp() override;
    void TearDown() override;

    // The next modal form that opens is handed to act (which presses OK or Cancel) once it shows.
    static void OnNextForm(std::function<void(QDialog*)> act);
    static void PressOk(QDialog* form);
    static void PressCancel(QDialog* form);
    // Types into a line edit of that name.
    static void Type(QDialog* form, const char* name, const std::string& text);
    // Starts the next command from a clean undo list and modified flag.
    static void Settle();

    MessageBoxRecorder boxes_;
};
