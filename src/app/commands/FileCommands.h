#pragma once

namespace qx::app {

class Console;

// files, write-file — a drive's files, read and written as the file system keeps them.
void RegisterFileCommands(Console& console);

}  // namespace qx::app
