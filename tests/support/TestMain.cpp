/*
 * Runs the tests inside a fresh temporary folder that holds their data and each TempFolder result,
 * and deletes it at the end.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/storage/Paths.h"
#include "platform/storage/SettingsStore.h"
#include "support/World.h"

namespace qx::test {
namespace {
std::string g_root;
int g_counter = 0;
}  // namespace

std::string TempFolder(const std::string& hint) {
    // The counter keeps folders with the same hint apart, such as "tmp-1" and "tmp-2".
    std::string folder = g_root + "/" + hint + "-" + std::to_string(++g_counter);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace qx::test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/vexlor-test-XXXXXX";
    const char* root = mkdtemp(pattern);
    if (!root) return 3;
    qx::test::g_root = root;
    // Tests never touch the player's own data or keyring.
    setenv("VEXLOR_KEYRING", "0", 1);
    qx::platform::Paths::SetDataFolder(qx::test::g_root + "/data");
    qx::platform::SettingsStore::Reload();
    qx::platform::Log::SetConsoleLevel(qx::platform::LogLevel::Error);
    int rc = RUN_ALL_TESTS();
    std::error_code ec;
    // The error_code form does not throw on a file system error, so the test result is still
    // returned.
    std::filesystem::remove_all(qx::test::g_root, ec);
    return rc;
}
