// The process's working folder changed for the rest of a scope and given back when it ends, for the
// tests that show nothing is made relative to the folder a program was started from.
#pragma once

#include <filesystem>
#include <string>

class WorkingFolderChange {
   public:
    explicit WorkingFolderChange(const std::string& folder);
    ~WorkingFolderChange();
    WorkingFolderChange(const WorkingFolderChange&) = delete;
    WorkingFolderChange& operator=(const WorkingFolderChange&) = delete;

   private:
    std::filesystem::path old_;
};
