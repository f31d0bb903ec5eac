// The output commands of both programs (the print into a PDF file, the picture and drawing exports) as a
// test drives them through the file dialog, and the check that each replaces its file whole or not at
// all.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/file_dialogs.h"

class MessageBoxRecorder;

// A file dialog that gives the name once and is cancelled when it comes again; the calls are kept.
class NameOnce {
   public:
    explicit NameOnce(const std::string& path);
    ~NameOnce();
    NameOnce(const NameOnce&) = delete;
    NameOnce& operator=(const NameOnce&) = delete;
    std::vector<platform::FileDialogCall> calls;
};

// One output command: run, it asks for its file in the file dialog and writes it (its option dialogs
// answered by the test).
struct OutputCommand {
    std::string name;       // "PDF", "bitmap"...
    std::string extension;  // without the dot
    std::function<void()> run;
    // The warning shown when the file cannot be written to its end, for the chosen name.
    std::function<std::string(const std::string& path)> failureText;
    std::string start;  // the first bytes of a whole file
    bool asksAgain;     // after a failure the file dialog comes back with the name (cancelled there)
};

// Each command, each case in a folder of its own: past a lowered size limit, with an old file, a link
// to an old file or nothing at the chosen name, the warning is shown, the old file stays byte for byte,
// a link stays a link and nothing else is left in the folder; with the size as it was, a file written
// through a link lands in the link's target and the link stays. The programs' start-up has run (it
// leaves the size limit's signal ignored).
void ExpectOutputsReplacedWhole(const std::string& folder, MessageBoxRecorder& boxes,
                                const std::vector<OutputCommand>& commands);
