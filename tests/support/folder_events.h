// What happens to the files of one folder, as the system tells it (inotify): the files opened in it and
// the files put in place by a rename, by name. Counted from the watch's start; the events are the
// kernel's own, so they count what another process does there as well as this one.
#pragma once

#include <map>
#include <string>

#include "platform/file_descriptor.h"

class FolderEvents {
   public:
    explicit FolderEvents(const std::string& folder);
    // How many times a file of that name was opened, or had another file renamed onto it, since the watch
    // started.
    int Opened(const std::string& name);
    int RenamedOnto(const std::string& name);

   private:
    void Take();
    platform::FileDescriptor watch_;
    std::map<std::string, int> opened_;
    std::map<std::string, int> renamedOnto_;
};
