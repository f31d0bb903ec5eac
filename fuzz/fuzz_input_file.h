// The temporary file through which the fuzz targets of file readers hand each input to the reader:
// made once in TMPDIR (or /tmp), rewritten for every input, removed at exit.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz_input {

inline std::string& Path() {
    static std::string path;
    return path;
}

inline void RemoveInputFile() {
    if (!Path().empty()) std::remove(Path().c_str());
}

// Makes the file; the prefix names the target in the file's name.
inline void MakeInputFile(const char* prefix) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) std::abort();
    ::close(fd);
    Path() = pattern;
    std::atexit(RemoveInputFile);
}

// Writes one input into the file and returns its path.
inline const std::string& WriteInput(const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(Path().c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    return Path();
}

}  // namespace fuzz_input
