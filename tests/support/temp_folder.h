// A fresh temporary folder for one test, removed with everything in it when the test ends.
#pragma once

#include <string>

class TempFolder {
   public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }  // without a trailing separator
    std::string File(const std::string& name) const { return path_ + "/" + name; }

   private:
    std::string path_;
};
