/*
 * Lists the files on a drive and stores text in one, as two console commands. Both turn their
 * first argument into a drive through DriveOf, which ends the command when the item has no
 * Storage, and neither keeps anything between calls.
 */
#include "app/commands/FileCommands.h"

#include <algorithm>

#include "app/commands/Refs.h"
#include "app/console/Console.h"
#include "component/Storage.h"
#include "component/software/File.h"
#include "world/Item.h"

namespace qx::app {

namespace {

component::Storage& DriveOf(CommandContext& c, const std::string& ref) {
    auto* drive = ResolveItem(c, ref).GetComponent<component::Storage>();
    if (!drive) c.Fail(ref + " is not a drive");
    return *drive;
}

void Files(CommandContext& c) {
    if (c.count() != 1) c.Fail("usage: files REF");
    for (const auto& file : DriveOf(c, c.Arg(0)).files) {
        // Entries of the list can be null, and the line below dereferences them.
        if (!file) continue;
        c.Print(file->path + " | " + std::to_string(file->StorageSize()) + " | " + (file->hidden ? "hidden" : "visible"));
    }
}

void WriteFile(CommandContext& c) {
    if (c.count() < 3) c.Fail("usage: write-file REF PATH TEXT");
    component::Storage& drive = DriveOf(c, c.Arg(0));
    const std::string& path = c.Arg(1);
    const std::string text = c.Rest(2);
    // The null test comes first because it guards the read of content; the text must match exactly
    // and the same file must be in the drive's list.
    auto written = drive.Write(path, text);
    // The drive hands back a file even when it had no room for it: say so rather than succeed.
    const bool stored = written && written->content == text &&
                        std::find(drive.files.begin(), drive.files.end(), written) != drive.files.end();
    if (!stored) c.Fail(path + " does not fit on " + c.Arg(0));
}

}  // namespace

void RegisterFileCommands(Console& console) {
    console.Register("files", Files, "files REF");
    console.Register("write-file", WriteFile, "write-file REF PATH TEXT");
}

}  // namespace qx::app
