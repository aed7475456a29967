#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qx::platform {

// The keys the game and the console know. The window back end maps its own key codes onto these;
// the device's back button arrives as Escape.
enum class KeyCode : std::uint8_t {
    None,
    Backspace,
    Tab,
    Enter,
    Escape,
    Space,
    Delete,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    BackQuote,  // the console key (~)
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

inline constexpr int kKeyCount = static_cast<int>(KeyCode::Count);

// "Enter", "Escape", "Backspace", "Tab", "Up", "Down", "Left", "Right", "Space", "Delete", "Home",
// "End", "F1".."F12", or one letter or digit (either case); None for anything else.
KeyCode KeyFromName(std::string_view name);
std::string KeyName(KeyCode key);
// The character a letter, digit or space key types (0 for other keys).
char KeyCharacter(KeyCode key);

}  // namespace qx::platform
