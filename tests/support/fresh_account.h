// A fresh account for a program's real start-up run in the test process: a home folder with no
// documents folder in it, a settings folder of its own, the program's name, and the welcome note
// already seen (its timer would show a modal note in the middle of a test). Everything is given back
// when it goes.
#pragma once

#include <string>

#include "tests/support/temp_folder.h"

class FreshAccount {
   public:
    explicit FreshAccount(const std::string& program);
    ~FreshAccount();
    FreshAccount(const FreshAccount&) = delete;
    FreshAccount& operator=(const FreshAccount&) = delete;

    // The home folder, and a path in the account's temporary folder.
    std::string Home() const { return folder_.File("home"); }
    std::string File(const std::string& name) const { return folder_.File(name); }

   private:
    TempFolder folder_;
    std::string oldHome_;
    bool hadHome_ = false;
};
