#pragma once

#include <string>
#include <string_view>

namespace qx::platform::Clipboard {

// The desktop's clipboard while a window is open. Without one (headless, tests) it is a text kept
// in this process, so copying and pasting work the same way.
void SetText(std::string_view text);
std::string GetText();

}  // namespace qx::platform::Clipboard
