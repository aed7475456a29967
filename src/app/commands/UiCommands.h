#pragma once

#include <functional>
#include <string>

namespace qx::platform {
class Canvas;
}

namespace qx::app {

class CommandContext;
class Console;

// Finds the canvas a board shows its system on, for the "… on BOARD" commands. It fails the
// command itself for a reference it does not know, and returns null for a board that shows no
// screen. Until something installs one, those commands answer as unknown.
using BoardCanvasLookup = std::function<platform::Canvas*(CommandContext& context, const std::string& board)>;
void SetBoardCanvasLookup(BoardCanvasLookup lookup);

// screen, tap, type, key, focus — on the screen overlay and on a board's screen.
void RegisterUiCommands(Console& console);

}  // namespace qx::app
