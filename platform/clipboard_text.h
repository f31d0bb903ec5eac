// Plain text on the system clipboard. Texts of the document are Windows-1252 bytes; the clipboard
// takes them as the characters they stand for. Tests can install a sink that takes the text in place
// of the clipboard and answers whether it was placed.
#pragma once

#include <functional>
#include <string>

namespace platform {

// False when the clipboard could not take the text (no clipboard, or it does not hold the text after).
bool PutTextOnClipboard(const std::string& windows1252Text);

using ClipboardTextSink = std::function<bool(const std::string& windows1252Text)>;
// An empty function removes the sink.
void SetClipboardTextSink(ClipboardTextSink sink);

}  // namespace platform
