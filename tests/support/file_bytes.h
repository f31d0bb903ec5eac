// A whole file's bytes as a string, for tests that damage files or compare them byte for byte.
#pragma once

#include <string>

std::string ReadFileBytes(const std::string& path);  // "" when the file cannot be read
void WriteFileBytes(const std::string& path, const std::string& bytes);
