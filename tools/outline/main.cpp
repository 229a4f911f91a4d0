#include "CheckedFile.h"
#include "OutlineTool.h"

#include <csignal>
#include <iostream>

int main(int argc, char **argv) {
    // A file-size limit must make the write fail (EFBIG) so the tool can keep the
    // original and say so, not kill the tool halfway.
    std::signal(SIGXFSZ, SIG_IGN);
    qs::outline::removeTemporaryFilesOnEndingSignals();
    std::vector<std::string> args(argv + 1, argv + argc);
    return qs::outline::runTool(args, std::cout, std::cerr);
}
