#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace qx::server {

// The vexlor-server program: serves, or runs one administration command (see Usage()). Returns
// the exit status. Passwords are read from `in`, one line, never from the command line.
int ServerMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);
std::string Usage();

}  // namespace qx::server
