// The plain header of the layout program's component files. Writing it draws the seed that scrambles
// the body; reading it sets the scramble state and the format the record readers follow. The body
// (entries of the layout file's frame) is written and read by the component-file module.
#pragma once

#include <cstdint>

#include "layout_document/file_primitives.h"

constexpr int32_t kComponentFileMagic = 20020728;

// 0 or 104.
int16_t WriteComponentFileHeader(BinaryFile& file);
// 0; 102 for a wrong magic; 100 for a file that ends inside the header after it; 110. The caller sets the read budget to the file's length first.
int16_t ReadComponentFileHeader(BinaryFile& file);
