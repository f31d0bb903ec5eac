/*
 * Counts open and rename-onto events in one folder through a non-blocking inotify descriptor; each
 * query first drains the pending events into per-name counters.
 */
#include "tests/support/folder_events.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

FolderEvents::FolderEvents(const std::string& folder) : watch_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_TRUE(watch_.Valid());
    EXPECT_GE(::inotify_add_watch(watch_.Get(), folder.c_str(), IN_OPEN | IN_MOVED_TO), 0) << folder;
}

void FolderEvents::Take() {
    alignas(inotify_event) char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(watch_.Get(), buffer, sizeof buffer);
        // A non-blocking read returns -1 once the queue is empty, which ends the drain; the counts
        // then cover every event queued so far.
        if (got <= 0) return;
        for (ssize_t at = 0; at < got;) {
            inotify_event event{};
            std::memcpy(&event, buffer + at, sizeof event);
            // An event about the watched folder itself carries no name and is counted under the
            // empty string.
            const std::string name = event.len > 0 ? std::string(buffer + at + sizeof event) : std::string();
            if ((event.mask & IN_OPEN) != 0) ++opened_[name];
            if ((event.mask & IN_MOVED_TO) != 0) ++renamedOnto_[name];
            at += static_cast<ssize_t>(sizeof event + event.len);
        }
    }
}

int FolderEvents::Opened(const std::string& name) {
    Take();
    return opened_[name];
}

int FolderEvents::RenamedOnto(const std::string& name) {
    Take();
    return renamedOnto_[name];
}
