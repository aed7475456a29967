/*
 * Checks that settings, credentials and files written to disk survive restarts, damage and
 * interrupted writes. The settings and credential tests run inside a temporary data folder, and a
 * reload stands in for a restart because it makes the store read its file again. The atomic write
 * tests break off a write, once by killing the process and once by a producer that reports
 * failure, then verify that the old contents are untouched.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/storage/FileSystem.h"
#include "platform/storage/Paths.h"
#include "platform/storage/SettingsStore.h"
#include "support/World.h"

using namespace qx::platform;

namespace {
// Points the data folder somewhere fresh for one test and back afterwards.
struct DataFolder {
    // Members are initialised before the constructor body runs, so this holds the old folder by
    // the time the body switches to the new one.
    std::string previous = Paths::DataFolder();
    std::string folder = qx::test::TempFolder("data");
    DataFolder() {
        Paths::SetDataFolder(folder);
        // The reload and reset must follow the switch, so that both stores start from the new
        // folder and not from values held for the old one.
        SettingsStore::Reload();
        CredentialStore::Reset();
    }
    ~DataFolder() {
        // Being in a destructor, this also runs when a failed ASSERT leaves the test early, so
        // later tests get their folder back.
        Paths::SetDataFolder(previous);
        SettingsStore::Reload();
        CredentialStore::Reset();
    }
};
}  // namespace

TEST(Settings, ValuesSurviveARestartAndKeepTheirKind) {
    DataFolder data;
    SettingsStore::SetInt("Score", 1234);
    SettingsStore::SetFloat("Volume", 0.1f);
    SettingsStore::SetString("Language", "DE");
    SettingsStore::SetInt("Gone", 1);
    SettingsStore::DeleteKey("Gone");
    ASSERT_TRUE(SettingsStore::Save());

    SettingsStore::Reload();  // what a new run of the game sees
    EXPECT_EQ(SettingsStore::GetInt("Score"), 1234);
    // 0.1f has no exact binary form, so exact equality requires the saved form to keep enough
    // digits to give back the same float.
    EXPECT_EQ(SettingsStore::GetFloat("Volume"), 0.1f);
    EXPECT_EQ(SettingsStore::GetString("Language"), "DE");
    EXPECT_FALSE(SettingsStore::HasKey("Gone"));
    // Read as another kind: the default.
    EXPECT_EQ(SettingsStore::GetInt("Language", -1), -1);
    EXPECT_EQ(SettingsStore::GetString("Score", "x"), "x");
    EXPECT_EQ(SettingsStore::KindOf("Volume"), "float");
}

TEST(Settings, UnsavedChangesAreLostAndADamagedFileIsIgnored) {
    DataFolder data;
    SettingsStore::SetInt("A", 1);
    EXPECT_TRUE(SettingsStore::dirty());
    SettingsStore::Reload();
    EXPECT_FALSE(SettingsStore::HasKey("A"));

    // The entry for "A" is well formed and comes before the damage, yet it must not be picked up:
    // a file that fails to parse counts as a whole as empty. The store stays usable and can save
    // over it.
    ASSERT_TRUE(FileSystem::WritePlain(SettingsStore::FilePath(), "{\"A\": {\"int\": 1}, broken"));
    SettingsStore::Reload();
    EXPECT_FALSE(SettingsStore::HasKey("A"));
    SettingsStore::SetInt("B", 2);
    EXPECT_TRUE(SettingsStore::Save());
    SettingsStore::Reload();
    EXPECT_EQ(SettingsStore::GetInt("B"), 2);
}

TEST(Credentials, FallbackFileIsOwnerOnlyAndHoldsValues) {
    DataFolder data;
    EXPECT_EQ(CredentialStore::backend(), "file");
    EXPECT_FALSE(CredentialStore::Get("Token").has_value());
    ASSERT_TRUE(CredentialStore::Set("Token", "secret-value"));
    EXPECT_EQ(CredentialStore::Get("Token").value_or(""), "secret-value");
    struct stat st {};
    ASSERT_EQ(::stat((data.folder + "/credentials.json").c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permissions; 0600 is read and write for the
    // owner and nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    CredentialStore::Delete("Token");
    EXPECT_FALSE(CredentialStore::Get("Token").has_value());
}

TEST(AtomicWrite, AWriterKilledHalfWayLeavesTheOldFileWhole) {
    std::string folder = qx::test::TempFolder("atomic");
    std::string path = folder + "/room.qx";
    const std::string old(100000, 'o');
    ASSERT_TRUE(FileSystem::WriteAtomic(path, old));
    for (int attempt = 0; attempt < 5; ++attempt) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::string piece(50000, 'n');
            // SIGKILL cannot be caught, so no destructor or clean-up runs in the child, and 50000
            // of the 100000 new bytes have been handed over when it dies.
            FileSystem::WriteAtomicStream(path, [&](const FileSystem::Writer& write) {
                write(piece);
                ::raise(SIGKILL);  // dies half-way through the new contents
                return write(piece);
            });
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Proves that the child died from the signal inside the callback and did not get as far as
        // the normal exit, which would make the comparison below meaningless.
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(FileSystem::ReadText(path).value_or(""), old);
    }
    // A finished write replaces it whole.
    ASSERT_TRUE(FileSystem::WriteAtomic(path, "new"));
    EXPECT_EQ(FileSystem::ReadText(path).value_or(""), "new");
}

TEST(AtomicWrite, AFailingWriteReportsFailureAndKeepsTheOldFile) {
    std::string folder = qx::test::TempFolder("atomic");
    std::string path = folder + "/room.qx";
    ASSERT_TRUE(FileSystem::WriteAtomic(path, "old"));
    bool ok = FileSystem::WriteAtomicStream(path, [](const FileSystem::Writer& write) {
        write("partial");
        return false;  // the producer gave up (a full disk looks the same)
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(FileSystem::ReadText(path).value_or(""), "old");
    EXPECT_EQ(FileSystem::ListFiles(folder).size(), 1u);  // no temporary left behind
    // The parent folder is not created on demand, so the write fails.
    EXPECT_FALSE(FileSystem::WriteAtomic(folder + "/missing/x.qx", "x"));
}
