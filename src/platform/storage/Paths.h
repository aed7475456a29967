#pragma once

#include <string>

namespace qx::platform {

// Where the game keeps things. The data folder holds saves, settings, credentials and logs:
// --data-dir, else $VEXLOR_DATA_DIR, else $XDG_DATA_HOME/vexlor, else ~/.local/share/vexlor.
// The assets folder is read-only: $VEXLOR_ASSETS_DIR, else the installed share/vexlor/assets
// next to the program, else the source tree's assets/.
class Paths {
public:
    static std::string DataFolder();
    static void SetDataFolder(std::string folder);  // created if missing
    static std::string AssetsFolder();
    static void SetAssetsFolder(std::string folder);
    // The data folder's "saves" subfolder, created on first use.
    static std::string SaveFolder();
    static std::string LogFile();
    // The folder the running program lives in ("" when unknown).
    static std::string ProgramFolder();
};

}  // namespace qx::platform
