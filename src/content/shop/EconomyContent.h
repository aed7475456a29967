#pragma once

namespace qx::content {

// The economy's content: reads the shop's catalogue (after the models exist), hands the pause and
// about menus the real bitcoin balance, and registers the miner's and the market's windows.
void RegisterEconomy();
// Only the miner's and the market's windows (the market reads the catalogue when it opens).
void RegisterEconomyWindows();

}  // namespace qx::content
