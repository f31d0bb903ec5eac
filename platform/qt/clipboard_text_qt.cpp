/*
 * Puts text given as Windows-1252 bytes on the system clipboard, after turning it into Unicode
 * characters; while a sink set by SetClipboardTextSink is present, the sink takes the bytes
 * instead and its answer is returned.
 */
#include <QClipboard>
#include <QGuiApplication>

#include "platform/clipboard_text.h"

namespace platform {

namespace {
ClipboardTextSink g_sink;

// Windows-1252 bytes as the characters they stand for: the codes 128 to 159 differ from Latin-1.
QString FromWindows1252(const std::string& text) {
    static const char16_t kHigh[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                       0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    QString out;
    out.reserve(static_cast<qsizetype>(text.size()));
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        // Codes 128 to 159 take the table entry at code minus 128 (byte 130 reads kHigh[2]); every
        // other byte becomes the Latin-1 character of the same number.
        out.append(code >= 128 && code < 160 ? QChar(kHigh[code - 128]) : QChar(code));
    }
    return out;
}
}  // namespace

bool PutTextOnClipboard(const std::string& windows1252Text) {
    if (g_sink) return g_sink(windows1252Text);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return false;
    const QString text = FromWindows1252(windows1252Text);
    clipboard->setText(text);
    // Success means reading the clipboard back gives the same text, so a clipboard that did not
    // take it reports false.
    return clipboard->text() == text;
}

void SetClipboardTextSink(ClipboardTextSink sink) {
    g_sink = std::move(sink);
}

}  // namespace platform
