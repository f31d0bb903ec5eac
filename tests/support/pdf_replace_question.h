// A print into a PDF file that already exists, driven once for each answer to the overwrite question:
// No keeps the file's bytes and brings the file dialog back with the chosen name (cancelled there), Yes
// prints over it.
#pragma once

#include <functional>
#include <string>

class MessageBoxRecorder;

// The print answers its own print dialog; the file dialog and the question are answered here.
void ExpectPdfReplacedOnlyAfterYes(const std::string& pdf, const std::string& programName,
                                   MessageBoxRecorder& boxes, const std::function<void()>& print);
