// Random editing of a whole board through the document procedures the editor's commands and tools
// call (placing pads, corners, trace runs with layer changes, texts, shapes, planes and components;
// clicks, shift-clicks and bands; grouping, ungrouping, deleting, cut, copy and paste; turning,
// mirroring, moving with the merges and splits a drop makes, sending to a layer; undo), with the
// table's links checked after every command and a save and a reopen after every few commands that
// must give back the same board. Plain C++ without the test framework, so that both the tests and a
// libFuzzer target drive it. The caller installs the layout program's roles and a message box sink
// that answers every question with its first button (Yes), and starts the tables once.
#pragma once

#include <cstdint>
#include <string>

#include "tests/support/editing_choices.h"

namespace layout_editing {

using editing_choices::ByteChoices;
using editing_choices::Choices;
using editing_choices::SeededChoices;

// The faults of the table's links, one per line: a parent that is not a group, a member chain that
// names a free row, leaves its group, loops or misses a member, an empty group, a group that is its
// own ancestor, a trace whose ends are not two different nodes, an outline marker whose neighbours
// do not name it back, a selection slot or flag out of step with the other. "" when there is none.
std::string CheckLayoutLinks();

// Every row in use in table order, numbered from 1 in that order, with its kind, links and the fields
// of its record that the file holds; every link is given by that number, so that a table saved with
// other entry numbers reads back to the same text.
std::string DescribeLayout();

// What a session found: the first fault ("" when none) and what happened on the way.
struct SessionOutcome {
    std::string Fault;     // the commands run and the first fault, "" when every check passed
    int32_t Commands = 0;  // commands run
    int32_t Reopens = 0;   // saves that read back the same board
};

// A new layout as File > New makes it, then up to `commands` random commands, with the links checked
// after each, a save to the path and a reopen after every `saveEvery` commands and after the last.
SessionOutcome RunEditingSession(Choices& choices, int32_t commands, int32_t saveEvery,
                                 const std::string& path);

}  // namespace layout_editing
