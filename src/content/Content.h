#pragma once

namespace qx::content {

// Registers every template and scene of the game with the engine's resources. Safe to call more
// than once (later calls do nothing).
void RegisterContent();

}  // namespace qx::content
