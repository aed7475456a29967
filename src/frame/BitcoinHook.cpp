/*
 * Keeps both functions in local statics returned by reference, so assigning through the reference
 * replaces the default for all later calls.
 */
#include "frame/BitcoinHook.h"

#include "platform/storage/SettingsStore.h"

namespace qx::frame {

std::function<double()>& BitcoinHook::Balance() {
    static std::function<double()> balance = [] { return static_cast<double>(platform::SettingsStore::GetFloat("Bitcoin", 0)); };
    return balance;
}

std::function<void()>& BitcoinHook::Save() {
    static std::function<void()> save = [] {};
    return save;
}

}  // namespace qx::frame
