// Random editing of a whole schematic through the document procedures the editor's commands call
// (placing, wiring, selecting, grouping, ungrouping, deleting, cut, copy and paste, turning, flipping,
// moving, drags that merge nodes, the sheet commands and undo), with the links checked after every
// command and a save and a reopen after every few commands that must
// give back the same sheets. Plain C++ without the test framework, so that both the tests and a
// libFuzzer target drive it. The caller installs the schematic roles and a message box sink that
// answers every question with its first button (Yes), and starts the tables once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/support/editing_choices.h"

namespace random_editing {

// Where the choices of a session come from: a fixed seed's sequence or a fuzzer's bytes.
using Choices = editing_choices::Choices;
using SeededChoices = editing_choices::SeededChoices;
using ByteChoices = editing_choices::ByteChoices;

// Every sheet in tab order with its name and, for every used entry, its slot, kind, links and the
// fields of its record that the file holds. The live sheet stays live.
std::string DescribeSchematic();

// The first fault of the live sheet's group links or selection list, "" when there is none: a parent
// that is no group, a chain that leaves its group, runs in a ring or misses a member, a group without
// members, a selected group with a member left out, a listed row naming a free or unselected entry or
// one listed twice, a selected entry not listed.
std::string DescribeBrokenLinks();

// A new schematic as File > New makes it, then up to `commands` random commands, with a save to the
// path and a reopen after every `saveEvery` commands and after the last. "" when every reopen gave
// the same sheets back and no command left broken links (DescribeBrokenLinks after every command);
// otherwise the commands run so far and the first fault: "broken links: ...", "the save failed ...",
// "the saved file was refused ..." or the first line that differs.
std::string RunEditingSession(Choices& choices, int32_t commands, int32_t saveEvery, const std::string& path);

}  // namespace random_editing
