// The start-up pieces both programs share: the command-line path and the window caption.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell_common/program_start.h"

namespace {

// The arguments are joined with one blank, so "/my" and "boards/a.pcb" give "/my boards/a.pcb".
// Outer blanks are trimmed, and at most one quote is dropped at each end: two quotes on each side
// leave one. A lone quote or blanks alone give an empty path.
TEST(CommandLine, JoinsTheSplitArgumentsAndDropsOneQuoteAtEachEnd) {
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string path;
    } cases[] = {
        {"none", {}, ""},
        {"plain path", {"/boards/a.pcb"}, "/boards/a.pcb"},
        {"quoted path", {"\"/boards/a.pcb\""}, "/boards/a.pcb"},
        {"path with a blank, split", {"\"/my", "boards/a.pcb\""}, "/my boards/a.pcb"},
        {"path with a blank, unquoted", {"/my", "boards/a.pcb"}, "/my boards/a.pcb"},
        {"blanks only", {"  ", " "}, ""},
        {"blanks round a quoted path", {" \"/boards/a.pcb\" "}, "/boards/a.pcb"},
        {"only one quote is dropped", {"\"\"/boards/a.pcb\"\""}, "\"/boards/a.pcb\""},
        {"a lone quote", {"\""}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetCommandLinePath(c.arguments), c.path);
    }
}

// An empty path is shown as "(Untitled)" after the program name and " - ".
TEST(Caption, NamesTheProgramAndThePath) {
    EXPECT_EQ(GetMainWindowCaption(""), "Tracemill - (Untitled)");
    EXPECT_EQ(GetMainWindowCaption("/boards/a.pcb"), "Tracemill - /boards/a.pcb");
}

}  // namespace
