/*
 * Finds each "/Subtype /Image" dictionary in the PDF text, reads its size, bits per component,
 * colour space and filter, and resolves indirect references to the objects holding those numbers.
 * It then takes the Length bytes of the stream that follows the dictionary. They are kept as
 * samples only when they are raw or deflated and come to exactly the expected row-by-row size.
 * Every image found is returned, including those whose samples stay empty.
 */
#include "tests/support/pdf_images.h"

#include <QByteArray>
#include <regex>

namespace {

// The value of a /Key in a dictionary's text: the name or number after it ("" when absent).
std::string DictValue(const std::string& dict, const std::string& key) {
    // Group 1 is a name or number, group 2 an optional " 0 R" reference: "/Width 8 0 R" gives "8
    // R", "/ColorSpace /DeviceRGB" gives "DeviceRGB".
    const std::regex value("/" + key + R"(\s*(/?[A-Za-z0-9]+)(\s+0\s+R)?)");
    std::smatch m;
    if (!std::regex_search(dict, m, value)) return "";
    std::string v = m[1].str();
    if (!v.empty() && v[0] == '/') v.erase(0, 1);
    return m[2].matched ? v + " R" : v;
}

// A number, or an indirect reference ("8 R") to an object holding one.
long ResolveNumber(const std::string& pdf, const std::string& value) {
    if (value.empty()) return -1;
    if (value.size() > 2 && value.compare(value.size() - 2, 2, " R") == 0) {
        // Matches "8 0 obj 640" only at the start or after whitespace, so "18 0 obj" is not taken
        // for object 8; group 2 holds the number.
        const std::regex object("(^|\\s)" + value.substr(0, value.size() - 2) + R"(\s+0\s+obj\s+(\d+))");
        std::smatch m;
        if (!std::regex_search(pdf, m, object)) return -1;
        return std::stol(m[2].str());
    }
    return std::stol(value);
}

int Components(const std::string& colorSpace) {
    if (colorSpace == "DeviceRGB") return 3;
    if (colorSpace == "DeviceCMYK") return 4;
    // Any other colour space counts as one component per sample.
    return 1;
}

std::string Inflate(const std::string& data, size_t expected) {
    // qUncompress wants the uncompressed size as four big-endian bytes before the zlib data: 300
    // gives 00 00 01 2C.
    QByteArray framed(4, '\0');
    for (int i = 0; i < 4; ++i) framed[i] = static_cast<char>((expected >> (8 * (3 - i))) & 0xFF);
    framed.append(data.data(), static_cast<qsizetype>(data.size()));
    const QByteArray out = qUncompress(framed);
    return std::string(out.constData(), static_cast<size_t>(out.size()));
}

}  // namespace

std::vector<PdfImage> PdfImages(const std::string& pdf) {
    std::vector<PdfImage> images;
    size_t at = 0;
    while ((at = pdf.find("/Subtype /Image", at)) != std::string::npos) {
        // The dictionary is taken as running from the nearest "<<" before the match to the first
        // ">>" after it.
        const size_t open = pdf.rfind("<<", at);
        const size_t close = pdf.find(">>", at);
        if (open == std::string::npos || close == std::string::npos) break;
        const std::string dict = pdf.substr(open, close - open);
        // The next search starts past this dictionary, so the same image is not found twice.
        at = close;
        PdfImage image;
        image.Width = static_cast<int>(ResolveNumber(pdf, DictValue(dict, "Width")));
        image.Height = static_cast<int>(ResolveNumber(pdf, DictValue(dict, "Height")));
        image.BitsPerComponent = static_cast<int>(ResolveNumber(pdf, DictValue(dict, "BitsPerComponent")));
        image.ColorSpace = DictValue(dict, "ColorSpace");
        image.Filter = DictValue(dict, "Filter");
        const long length = ResolveNumber(pdf, DictValue(dict, "Length"));
        size_t start = pdf.find("stream", close);
        // The data begins after the newline that ends the "stream" keyword's line.
        if (start != std::string::npos) start = pdf.find('\n', start);
        if (start != std::string::npos && length > 0 &&
            start + 1 + static_cast<size_t>(length) <= pdf.size() && image.Width > 0 && image.Height > 0 &&
            image.BitsPerComponent > 0) {
            const std::string data = pdf.substr(start + 1, static_cast<size_t>(length));
            // Rows are padded to whole bytes: 10 pixels of RGB at 8 bits is 240 bits, or 30 bytes;
            // 10 one-bit grey pixels is 10 bits, rounded up to 2 bytes.
            const size_t rowBits =
                static_cast<size_t>(image.Width) * Components(image.ColorSpace) * image.BitsPerComponent;
            const size_t rowBytes = (rowBits + 7) / 8;
            const size_t expected = rowBytes * static_cast<size_t>(image.Height);
            if (image.Filter == "FlateDecode") image.Samples = Inflate(data, expected);
            if (image.Filter.empty()) image.Samples = data;
            // Other filters, such as DCTDecode, never set samples, and a deflate that failed or
            // gave another size is emptied here.
            if (image.Samples.size() != expected) image.Samples.clear();
        }
        images.push_back(image);
    }
    return images;
}
