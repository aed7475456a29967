#pragma once

// The computer's system screens for tests: their templates are registered once per test program
// (they stay in the registry), and the texts they show are the English ones.

#include "content/os/SystemScreens.h"
#include "frame/Localization.h"

namespace qx::test {

inline void RegisterSystemScreensOnce() {
    static bool registered = false;
    if (!registered) content::RegisterSystemScreens();
    registered = true;
}

inline void UseSystemScreensInEnglish() {
    frame::Localization::ReloadTable();
    frame::Localization::SetLanguage("EN");
    RegisterSystemScreensOnce();
}

}  // namespace qx::test
