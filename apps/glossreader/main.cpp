#include <QApplication>

#include <cstdio>

#include <string>
#include <vector>

#include "help_viewer/gloss_window.h"
#include "help_viewer/viewer_host.h"
#include "platform/files.h"

int main(int argc, char** argv) {
    // Before anything is written: a size limit on the error output's file fails a write, never ends
    // the viewer.
    platform::IgnoreFileSizeLimitSignal();
    QApplication app(argc, argv);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    const GlossRequest request = ParseGlossArguments(args);
    if (!request.valid) {
        fprintf(stderr,
                "usage: glossreader [-I topic] [-G|-D left,top,width,height] [-B frame;frame...] helpfile\n");
        return 2;
    }
    return RunGlossViewer(request);
}
