/*
 * Drives the text editor on a simulated desktop whose drive holds prepared files. A test boots the
 * computer, opens the editor through a text file, taps buttons by their labels and then reads the
 * drive back. The editor and its save dialog are reached as live objects, so the path each
 * proposes can be checked before anything is written.
 */
#include <gtest/gtest.h>

#include "ToolRig.h"
#include "component/software/TextEditor.h"
#include "component/software/os/SaveDialog.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

using namespace qx;
using component::software::TextEditor;
using test::Plain;
using test::ToolComputer;

TEST(TextEditor, OpensUntitledAndSavesUnderItsOwnKindAsANewFile) {
    test::SystemWorld world;
    ToolComputer pc(world, {Plain("notes.txt", "dear diary")});
    pc.BootToDesktop();
    TextEditor& editor = pc.Open<TextEditor>("notes.txt");
    EXPECT_EQ(editor.input->text(), "dear diary");
    EXPECT_EQ(editor.filePath, "Untitled.txt") << "the file's own name is not passed on";
    ASSERT_TRUE(pc.pc.Tap("Save File"));
    auto& dialog = *pc.os()->SaveDialog();
    EXPECT_EQ(dialog.fileNameInput->text(), "Untitled");
    EXPECT_EQ(dialog.extensions, (std::vector<std::string>{".txt", ".tmn"}));
    ASSERT_TRUE(pc.pc.Tap("Save"));
    ASSERT_TRUE(pc.drive.ContainsFile("Untitled.txt"));
    // Saving appends to the drive's list, which is why the last entry is the new file; notes.txt
    // stays where it was.
    EXPECT_EQ(pc.drive.files.back()->content, "dear diary");
    EXPECT_EQ(pc.drive.files.back()->path, "Untitled.txt");
}

TEST(TextEditor, AScriptOpenedThroughTheDialogIsSavedAsANewScriptNextToIt) {
    test::SystemWorld world;
    ToolComputer pc(world, {Plain("notes.txt"), Plain("run.tmn", "beep 440 100"), Plain("secret.tmn", "", true)});
    pc.BootToDesktop();
    TextEditor& editor = pc.Open<TextEditor>("notes.txt");
    ASSERT_TRUE(pc.pc.Tap("Open File"));
    EXPECT_FALSE(pc.pc.Shows("secret.tmn")) << "hidden files are not offered";
    ASSERT_TRUE(pc.pc.Tap("run.tmn"));
    ASSERT_TRUE(pc.pc.Tap("Open"));
    EXPECT_EQ(editor.input->text(), "beep 440 100");
    EXPECT_EQ(editor.filePath, "run.tmn");

    editor.input->SetText("beep 880 100\nsystem-id");
    ASSERT_TRUE(pc.pc.Tap("Save File"));
    auto& dialog = *pc.os()->SaveDialog();
    EXPECT_EQ(dialog.fileNameInput->text(), "run");
    // This tap lands on the label .txt and leaves .tmn selected, so the save below makes a script
    // again.
    ASSERT_TRUE(pc.pc.Tap(".txt"));
    EXPECT_EQ(dialog.Extension(), ".tmn");
    ASSERT_TRUE(pc.pc.Tap("Save"));
    std::shared_ptr<component::software::File> old, saved;
    ASSERT_TRUE(pc.drive.TryGetFile("run.tmn", old));
    // The name run.tmn is taken, so the number goes before the extension and the old script keeps
    // its content.
    ASSERT_TRUE(pc.drive.TryGetFile("run (1).tmn", saved));
    EXPECT_EQ(old->content, "beep 440 100");
    EXPECT_EQ(saved->content, "beep 880 100\nsystem-id");
}
