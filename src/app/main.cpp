/*
 * Parses the arguments, answers help or version at once, and otherwise builds the application and
 * returns the status of its run.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = qx::app::CommandLine::Parse(args, error);
    if (!cl) {
        // Help goes to standard output with status 0, a bad argument to stderr with 3.
        std::fprintf(stderr, "vexlor: %s\n%s", error.c_str(), qx::app::CommandLine::Usage().c_str());
        return 3;
    }
    if (cl->help) {
        std::fputs(qx::app::CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (cl->version) {
        std::printf("vexlor %s\n", VEXLOR_VERSION);
        return 0;
    }
    qx::app::Application app(*cl);
    return app.Run();
}
