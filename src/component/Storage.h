#pragma once

#include "component/Hardware.h"

namespace qx::component {

// A drive: the part that sits in a board's or case's drive or USB slot and holds a computer's
// files. This is the part boards and systems know it by (they list drives as Storage); the files,
// name, password, wear and uptime belong to the drive's own code and extend this class.
class Storage : public Hardware {};

}  // namespace qx::component
