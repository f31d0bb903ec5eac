// The pictures a PDF file holds, read back for the print tests: each image object's size, colour
// space, compression filter and, for the lossless (deflated) ones, its samples.
#pragma once

#include <string>
#include <vector>

struct PdfImage {
    int Width = 0;
    int Height = 0;
    int BitsPerComponent = 0;
    std::string ColorSpace;  // "DeviceRGB", "DeviceGray", ...
    std::string Filter;      // "FlateDecode", "DCTDecode" (JPEG), "" when stored raw
    // The samples row by row (components interleaved) when the filter is FlateDecode or none; empty
    // when they cannot be read back.
    std::string Samples;
};

std::vector<PdfImage> PdfImages(const std::string& pdf);
