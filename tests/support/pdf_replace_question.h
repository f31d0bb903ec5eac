// A print into a PDF file that already exists, driven once for each answer to the overwrite question:
// No keeps the file's bytes and brings the file dialog back with the chosen name (cancelled there), Yes
// prints over it. Names that are not files (a FIFO, a folder, a socket, a device) refused before
// anything is opened, and a PDF file that cannot be written named with the system's reason (one that
// cannot be written to its end is checked with the other outputs, tests/support/output_files.h).
#pragma once

#include <functional>
#include <string>

class MessageBoxRecorder;

// The print answers its own print dialog; the file dialog and the question are answered here.
void ExpectPdfReplacedOnlyAfterYes(const std::string& pdf, const std::string& programName,
                                   MessageBoxRecorder& boxes, const std::function<void()>& print);

// Makes a FIFO, a folder and a socket in the folder and chooses each of them, and /dev/null, in the
// file dialog: every one is refused at once with the message naming it, and the dialog comes back with
// the name (cancelled there). Nothing is written into the FIFO. A print that does not return fails the
// test program rather than holding it up.
void ExpectNamesThatAreNotFilesRefused(const std::string& folder, const std::string& programName,
                                       MessageBoxRecorder& boxes, const std::function<void()>& print);

// Chooses a PDF file inside a plain file: the print fails with the message naming the file and the
// system's reason.
void ExpectUnwritablePdfNamedWithTheReason(const std::string& folder, const std::string& programName,
                                           MessageBoxRecorder& boxes, const std::function<void()>& print);
