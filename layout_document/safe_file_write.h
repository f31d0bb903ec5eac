// Replacing a file atomically, with the file routines' codes: the platform's writer puts the new
// content into a temporary file beside the target, flushes it to disk and renames it over the target,
// so the target is at every moment either the old file or the new one and a failure leaves the old file
// whole. The layout file, component files, the text files of the component and pad lists and the
// exports are written through it. Each write's outcome is noted for the failed write's message
// (NoteWriteOutcome in file_errors).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "layout_document/file_primitives.h"

// Writes through body into a temporary file and moves it over the path (a symbolic link keeps pointing at
// the file it names, which is the one replaced). The new file keeps what the old file had where this
// process may set it, or takes `permissions` (such as 0600) when they are given. 0; 108 for a link on the
// way that another user made in a shared folder, 109 for another user's file there, 107 for an existing
// file this process may not write, 101 when something other than an ordinary file has the name or the
// folder cannot be reached; 104 when the folder refuses the temporary file or the write fails, body's code,
// or 105 when the rename fails. The whole outcome is noted for the message (DescribeFileReplaceFailure).
int16_t WriteFileSafely(const std::string& path, const std::function<int16_t(BinaryFile&)>& body,
                        int32_t permissions = -1);
// The same for a text held in memory, written byte for byte.
int16_t WriteTextFileSafely(const std::string& path, const std::string& text);
