/*
 * Sends text to SDL's clipboard while its video subsystem is running, and otherwise keeps it in a
 * string of this process.
 */
#include "platform/window/Clipboard.h"

#include <SDL.h>

namespace qx::platform::Clipboard {
namespace {

std::string& Local() {
    static std::string text;
    return text;
}

bool DesktopClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

void SetText(std::string_view text) {
    if (DesktopClipboard()) {
        const std::string copy(text);  // SDL wants it terminated
        // Zero means success; a refused copy falls through to the local text.
        if (SDL_SetClipboardText(copy.c_str()) == 0) return;
    }
    Local() = text;
}

std::string GetText() {
    if (DesktopClipboard() && SDL_HasClipboardText()) {
        char* text = SDL_GetClipboardText();
        std::string out = text ? text : "";
        SDL_free(text);
        return out;
    }
    return Local();
}

}  // namespace qx::platform::Clipboard
