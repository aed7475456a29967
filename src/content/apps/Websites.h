#pragma once

#include <vector>

#include "component/software/Browser.h"

namespace qx::content {

// The browser's sites, built in the game: their page templates ("Websites/…") and addresses,
// in the order of the home page's tiles.
class Websites {
public:
    static constexpr const char* kFolder = "Websites/";

    // Registers the page templates once.
    static void Register();
    static std::vector<component::software::Browser::WebsiteItem> Sites();
};

}  // namespace qx::content
