/*
 * Checks the file rules at three levels: a single File with its derived size, path splitting and
 * JSON form; the DriveFiles functions, which work on a plain list and a capacity passed in by the
 * caller; and the running system's file manager, which finds a drive by index and applies the same
 * rules to its list. Files are shared pointers, so many checks compare identity to tell a stored
 * record from a detached one.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../Computer.h"
#include "component/Storage.h"
#include "component/software/DriveFiles.h"
#include "component/software/File.h"
#include "component/software/os/FileManager.h"

using namespace qx;
using component::Storage;
using component::software::DriveFiles;
using component::software::File;
using component::software::FileList;

namespace {

// A size of 0 means that none is declared, so the file counts by its content; the tests set
// capacities with short strings that way.
std::shared_ptr<File> MakeFile(const std::string& path, const std::string& content = "", std::int32_t size = 0) {
    return std::make_shared<File>(path, content, false, size);
}

std::vector<std::string> Paths(const FileList& files) {
    std::vector<std::string> out;
    for (const auto& f : files) out.push_back(f->path);
    return out;
}

}  // namespace

// A declared size stands in for the content: "abc" declared as 500 counts 500, not 3. Otherwise
// UTF-16 units are counted, not the bytes of the UTF-8 string: the fourth case has 5 bytes but 3
// units, the last one 4 bytes but 2 units.
TEST(File, StorageSizeIsTheDeclaredSizeOrTheContentsLengthInUtf16Units) {
    struct Case {
        const char* content;
        std::int32_t size;
        std::int32_t expected;
    } cases[] = {
        {"abc", 0, 3},
        {"abc", 500, 500},
        {"", 0, 0},
        {"\xC3\xA9t\xC3\xA9", 0, 3},     // two letters of the basic plane, one unit each
        {"\xF0\x9F\x98\x80", 0, 2},      // one beyond it: a surrogate pair
    };
    for (const Case& c : cases) {
        EXPECT_EQ(File("f", c.content, false, c.size).StorageSize(), c.expected) << c.content << " / " << c.size;
    }
}

// The path is split at its last dot, wherever that is. A slash does not end the search, so
// notes.old/readme has the extension .old/readme. Without a dot the extension is empty, and name
// plus extension give the path again.
TEST(File, ExtensionAndNameLookAtTheWholePath) {
    struct Case {
        const char* path;
        const char* extension;
        const char* name;
    } cases[] = {
        {"System/boot.bin", ".bin", "System/boot"},
        {"System/user", "", "System/user"},
        {"archive.tar.gz", ".gz", "archive.tar"},
        {"notes.old/readme", ".old/readme", "notes"},
        {"Terminal.exe", ".exe", "Terminal"},
        {".pic", ".pic", ""},
        {"a.", ".", "a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(File::Extension(c.path), c.extension) << c.path;
        EXPECT_EQ(File::NameWithoutExtension(c.path), c.name) << c.path;
        File file(c.path, "", false, 0);
        EXPECT_EQ(file.Extension(), c.extension);
        EXPECT_EQ(file.NameWithoutExtension(), c.name);
    }
}

// Numbers are tried from 1 upwards and a gap is filled: with (2) taken but (1) free, the file
// becomes (1). The last dot may lie in a folder's name, and the number then goes there.
TEST(DriveFiles, ATakenPathGetsTheFirstFreeNumberBeforeItsLastDot) {
    struct Case {
        std::vector<std::string> existing;
        const char* added;
        const char* stored;
    } cases[] = {
        {{"Untitled.pic", "Untitled (1).pic"}, "Untitled.pic", "Untitled (2).pic"},
        {{"Untitled.pic", "Untitled (2).pic"}, "Untitled.pic", "Untitled (1).pic"},
        {{"a.txt"}, "a.txt", "a (1).txt"},
        {{"System/user"}, "System/user", "System/user (1)"},
        {{"Disk.old/notes"}, "Disk.old/notes", "Disk (1).old/notes"},
        {{"System/readme.txt", "System/readme (1).txt"}, "System/readme.txt", "System/readme (2).txt"},
        {{"Notes.txt"}, "notes.txt", "notes.txt"},  // ordinal: case counts
    };
    for (const Case& c : cases) {
        FileList files;
        for (const std::string& p : c.existing) files.push_back(MakeFile(p));
        auto file = MakeFile(c.added, "x");
        // The existing files are empty and the added one takes 1 unit, so the capacity of 1000
        // plays no part in these cases.
        ASSERT_TRUE(DriveFiles::Add(files, file, 1000)) << c.added;
        EXPECT_EQ(file->path, c.stored);
        EXPECT_EQ(files.back(), file) << "added at the end";
    }
}

TEST(DriveFiles, TheCapacityTestComesBeforeTheRenaming) {
    FileList files{MakeFile("a.txt", "12345")};
    auto big = MakeFile("a.txt", "123456");
    EXPECT_FALSE(DriveFiles::Add(files, big, 10)) << "5 + 6 > 10";
    EXPECT_EQ(big->path, "a.txt") << "refused under its own name";
    EXPECT_EQ(Paths(files), (std::vector<std::string>{"a.txt"}));

    // Though a file of that name could take the content by replacement, adding never replaces.
    EXPECT_EQ(DriveFiles::Write(files, "a.txt", "1234567890", 10)->content, "1234567890");
    EXPECT_EQ(files.size(), 1u);
}

TEST(DriveFiles, OnAFullDriveOnlyWhatKeepsTheSizeFits) {
    // 5 units of content and 5 declared ones fill the drive. Rewriting a.txt with 5 units stays at
    // 10, with 6 it would reach 11.
    FileList files{MakeFile("a.txt", "12345"), MakeFile("b.exe", "", 5)};
    const std::int64_t capacity = 10;
    ASSERT_EQ(DriveFiles::Usage(files), capacity);

    EXPECT_EQ(DriveFiles::Write(files, "a.txt", "54321", capacity)->content, "54321") << "same length fits";
    auto same = DriveFiles::Write(files, "a.txt", "123456", capacity);
    EXPECT_EQ(same, files[0]) << "the existing file comes back";
    EXPECT_EQ(same->content, "54321") << "one longer is refused and the old content stays";
    EXPECT_FALSE(DriveFiles::Add(files, MakeFile("c.txt", "x"), capacity));
    EXPECT_TRUE(DriveFiles::Add(files, MakeFile("empty.txt"), capacity)) << "an empty file always fits";

    auto detached = DriveFiles::Write(files, "new.txt", "data", capacity);
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(detached->path, "new.txt");
    EXPECT_FALSE(detached->hidden);
    EXPECT_FALSE(DriveFiles::Contains(files, "new.txt")) << "a new file that does not fit is handed back detached";
    // The detached record can be changed like a stored one, so callers of Write need no special
    // case for a full drive, but the change does not reach the list.
    detached->hidden = true;
    EXPECT_EQ(files.size(), 3u);
}

TEST(DriveFiles, LookupsAreOrdinalAndActOnTheFirstMatch) {
    // Two files of one path can only come from outside (a save); the first one wins.
    auto first = MakeFile("System/boot.bin", "qxos");
    auto second = MakeFile("System/boot.bin", "qxos_ins");
    FileList files{first, second};
    EXPECT_EQ(DriveFiles::Find(files, "System/boot.bin"), first);
    EXPECT_EQ(DriveFiles::Find(files, "System/Boot.bin"), nullptr);
    EXPECT_EQ(DriveFiles::Write(files, "System/boot.bin", "x", 100), first);

    EXPECT_FALSE(DriveFiles::Delete(files, "missing"));
    EXPECT_EQ(files.size(), 2u) << "deleting what is not there changes nothing";
    EXPECT_TRUE(DriveFiles::Delete(files, "System/boot.bin"));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], second);
}

TEST(DriveFiles, SizesFromOutsideCannotOverflowTheUsage) {
    FileList files;
    for (int i = 0; i < 3; ++i) files.push_back(MakeFile("f" + std::to_string(i), "", INT32_MAX));
    // The sum is 6442450941, which needs 64 bits. Wrapped to 32 bits it would be 2147483645, and
    // the next file of 1 unit would seem to fit.
    EXPECT_EQ(DriveFiles::Usage(files), 3ll * INT32_MAX);
    EXPECT_FALSE(DriveFiles::Add(files, MakeFile("g", "x"), INT32_MAX));
}

TEST(File, TheSaveFormCarriesTheDerivedSizeAndReadingIgnoresIt) {
    File file("Terminal.exe", "", false, 120);
    const nlohmann::ordered_json json = file.ToJson();
    // The exact text can be compared because ordered_json keeps its keys in the order of
    // insertion.
    EXPECT_EQ(json.dump(), R"({"path":"Terminal.exe","content":"","hidden":false,"size":120,"StorageSize":120})");
    nlohmann::ordered_json edited = json;
    edited["StorageSize"] = 7;
    EXPECT_EQ(File::FromJson(edited).StorageSize(), 120);
    edited.erase("StorageSize");
    EXPECT_EQ(File::FromJson(edited).path, "Terminal.exe") << "a missing derived key is never an error";
}

// The system's façade on a running computer: drives by index, boot drive first.
TEST(FileManager, NamesDrivesByTheirPlaceInTheSystemsList) {
    test::World world;
    test::MakeMain();
    test::BoardLayout layout;
    layout.drives = 2;
    test::Computer pc(world, layout);
    pc.AddKit();
    pc.supplies[0]->wattage += 10;
    Storage& a = pc.MakeDrive("A");
    Storage& b = pc.MakeDrive("B");
    a.capacity = b.capacity = 100;
    ASSERT_TRUE(test::Insert(world, a, *pc.board.external.drive[0]));
    ASSERT_TRUE(test::Insert(world, b, *pc.board.external.drive[1]));
    pc.board.Switch();
    // Starts the system from the drive at position 1, which is B. The system puts its boot drive
    // first, so its index 0 is B and 1 is A, the reverse of the slots.
    pc.board.SwitchSystem(1, &test::ProbeSystemTemplate());
    auto& files = pc.board.System()->FileManager();

    ASSERT_TRUE(files.Create(0, MakeFile("notes.txt", "on b")));
    EXPECT_TRUE(b.ContainsFile("notes.txt")) << "index 0 is the boot drive";
    EXPECT_TRUE(files.Create(0, MakeFile("notes.txt", "again")));
    EXPECT_EQ(Paths(b.files), (std::vector<std::string>{"notes.txt", "notes (1).txt"}));
    files.Write(1, "System/user", "{}")->hidden = true;
    std::shared_ptr<File> user;
    ASSERT_TRUE(files.TryGetFile(1, "System/user", user));
    EXPECT_EQ(user, a.files[0]);
    EXPECT_TRUE(user->hidden) << "the returned record is the stored one";
    EXPECT_TRUE(files.Exists(1, "System/user"));
    files.Delete(1, "System/user");
    EXPECT_FALSE(files.Exists(1, "System/user"));

    // An index outside the list is a drive with nothing on it and no room.
    EXPECT_FALSE(files.Create(2, MakeFile("x")));
    EXPECT_FALSE(files.Exists(-1, "notes.txt"));
    // user still holds the record found earlier, so the null check that follows proves that a
    // failed lookup clears the output.
    EXPECT_FALSE(files.TryGetFile(5, "notes.txt", user));
    EXPECT_EQ(user, nullptr);
    EXPECT_EQ(files.Write(2, "x", "y")->content, "y");
    files.Delete(7, "x");
}
