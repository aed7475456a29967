/*
 * Converts keys to and from their names, and to the character they type. Letters, digits and
 * F-keys are computed as an offset from the first key of their run, so the enum must keep A to Z,
 * Alpha0 to Alpha9 and F1 to F12 contiguous and in order. The other keys come from one table,
 * which KeyFromName and KeyName both search, so a name given by one reads back through the other.
 */
#include "platform/input/KeyCode.h"

#include <array>
#include <cctype>

namespace qx::platform {
namespace {

struct NamedKey {
    const char* name;
    KeyCode key;
};

constexpr std::array kNamedKeys{
    NamedKey{"Backspace", KeyCode::Backspace}, NamedKey{"Tab", KeyCode::Tab},
    NamedKey{"Enter", KeyCode::Enter},         NamedKey{"Escape", KeyCode::Escape},
    NamedKey{"Space", KeyCode::Space},         NamedKey{"Delete", KeyCode::Delete},
    NamedKey{"Up", KeyCode::Up},               NamedKey{"Down", KeyCode::Down},
    NamedKey{"Left", KeyCode::Left},           NamedKey{"Right", KeyCode::Right},
    NamedKey{"Home", KeyCode::Home},           NamedKey{"End", KeyCode::End},
    NamedKey{"PageUp", KeyCode::PageUp},       NamedKey{"PageDown", KeyCode::PageDown},
    NamedKey{"LeftShift", KeyCode::LeftShift}, NamedKey{"RightShift", KeyCode::RightShift},
    NamedKey{"LeftControl", KeyCode::LeftControl}, NamedKey{"RightControl", KeyCode::RightControl},
    NamedKey{"LeftAlt", KeyCode::LeftAlt},     NamedKey{"RightAlt", KeyCode::RightAlt},
    NamedKey{"BackQuote", KeyCode::BackQuote},
};

int Offset(KeyCode key, KeyCode first) { return static_cast<int>(key) - static_cast<int>(first); }
KeyCode Shift(KeyCode first, int by) { return static_cast<KeyCode>(static_cast<int>(first) + by); }

}  // namespace

// Single characters are settled first, so "F" is the letter key and never reaches the F-key
// branch. Table names match only in their exact case: "enter" gives None.
KeyCode KeyFromName(std::string_view name) {
    if (name.size() == 1) {
        char c = name[0];
        if (std::isalpha(static_cast<unsigned char>(c))) return Shift(KeyCode::A, std::toupper(static_cast<unsigned char>(c)) - 'A');
        if (c >= '0' && c <= '9') return Shift(KeyCode::Alpha0, c - '0');
        return KeyCode::None;
    }
    for (const NamedKey& k : kNamedKeys) {
        if (name == k.name) return k.key;
    }
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        // "F12" builds 1, then 12, and lands 11 past F1; "F0" and "F13" parse but fail the range
        // check and end as None.
        int n = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return KeyCode::None;
            n = n * 10 + (c - '0');
        }
        if (n >= 1 && n <= 12) return Shift(KeyCode::F1, n - 1);
    }
    return KeyCode::None;
}

std::string KeyName(KeyCode key) {
    if (key >= KeyCode::A && key <= KeyCode::Z) return std::string(1, static_cast<char>('A' + Offset(key, KeyCode::A)));
    if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9) return std::string(1, static_cast<char>('0' + Offset(key, KeyCode::Alpha0)));
    if (key >= KeyCode::F1 && key <= KeyCode::F12) return "F" + std::to_string(Offset(key, KeyCode::F1) + 1);
    for (const NamedKey& k : kNamedKeys) {
        if (k.key == key) return k.name;
    }
    return "None";
}

// Letters come out in lower case, unlike in KeyName; Shift is not taken into account.
char KeyCharacter(KeyCode key) {
    if (key >= KeyCode::A && key <= KeyCode::Z) return static_cast<char>('a' + Offset(key, KeyCode::A));
    if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9) return static_cast<char>('0' + Offset(key, KeyCode::Alpha0));
    if (key == KeyCode::Space) return ' ';
    return 0;
}

}  // namespace qx::platform
