// Empties every table of the layout document at once (and builds the built-in ones): the start-up
// procedure calls it once, and so do the tools that work on a document without the program around it
// (benchmarks, fuzz targets, tests).
#pragma once

// In the start-up order: layout table, groups, board edges, pads, legacy components, traces, corners,
// texts, rectangles, planes, lines, arcs, selection and clipboard, undo list, netlist tables.
void InitLayoutDocumentTables();
