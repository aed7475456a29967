/*
 * Passes the arguments and standard streams to ServerMain and returns its exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "ServerMain.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return qx::server::ServerMain(args, std::cin, std::cout, std::cerr);
}
