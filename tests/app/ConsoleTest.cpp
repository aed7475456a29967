/*
 * Runs scripts through a console whose host is a small test world, then checks the exit status,
 * the printed lines and the game time that passed. Each harness owns its world, console and
 * output, so cases that build a new one share no printed lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/console/Console.h"
#include "app/console/CoreCommands.h"
#include "platform/storage/SettingsStore.h"
#include "support/World.h"

using namespace qx::app;

namespace {

// world and out are declared before console, so they outlive it: the output callback writes to
// out, and the console is given the harness as its host.
struct Harness : ConsoleHost {
    qx::test::World world;
    double advanced = 0;
    std::vector<std::string> out;
    Console console{*this};
    Harness() {
        RegisterCoreCommands(console);
        console.SetOutput([this](const std::string& line) { out.push_back(line); });
    }
    void AdvanceGame(double seconds, double frame) override {
        advanced += seconds;
        world.Advance(seconds, frame);
    }
    int Run(const std::string& script, bool keepGoing = false) {
        Console::Options options;
        options.keepGoing = keepGoing;
        return console.RunScript(script, options);
    }
};

}  // namespace

TEST(ConsoleLanguage, ScriptRunsCommandsAndChecksTheirOutput) {
    Harness h;
    // echo joins its words with single spaces, quit ends the script with status 0 before the last
    // echo, and one second of advance makes 60 frames.
    EXPECT_EQ(h.Run("# a comment\n\nadvance 1\necho  ok  then\nexpect ok then\nexpect-count 1\nquit\necho never\n"), 0);
    EXPECT_EQ(h.out, (std::vector<std::string>{"ok then"}));
    EXPECT_DOUBLE_EQ(h.advanced, 1.0);
    EXPECT_EQ(h.world.engine().time().frameCount, 60u);
}

TEST(ConsoleLanguage, ExitStatusesForExpectsErrorsAndQuit) {
    struct Case {
        const char* script;
        bool keepGoing;
        int status;
    };
    // Status 1 is a failed expect, 2 is a command error, and quit gives its own number. An
    // expect-error that matches the error before it clears it; with no error before it, it fails
    // itself. In the last script 1.5 < 1 cannot hold, hence 1.
    const Case cases[] = {
        {"echo a\nexpect b\necho after", false, 1},
        {"nosuch thing\necho after", false, 2},
        {"nosuch thing\necho after", true, 2},
        {"nosuch thing\nexpect-error unknown command\necho after", false, 0},
        {"echo fine\nexpect-error", false, 1},
        {"advance -1\nexpect-error negative", false, 0},
        {"quit 4", false, 4},
        {"echo \"unclosed", false, 2},
        {"echo 1.5\nexpect-number > 1\nexpect-number == 1.5004\nexpect-number == 1.6 ~0.2\nexpect-number < 1", false, 1},
    };
    for (const Case& c : cases) {
        Harness h;
        EXPECT_EQ(h.Run(c.script, c.keepGoing), c.status) << c.script;
    }
    Harness h;
    EXPECT_EQ(h.Run("nosuch\necho after", true), 2);
    EXPECT_EQ(h.out.back(), "after");  // keep-going ran on
}

TEST(ConsoleLanguage, QuotesEscapesAndNames) {
    Harness h;
    auto words = h.console.Tokenize(R"(tap "Save & Exit" plain "say \"hi\" \\ there")");
    EXPECT_EQ(words, (std::vector<std::string>{"tap", "Save & Exit", "plain", "say \"hi\" \\ there"}));
    // -2 read as an unsigned 32-bit number is FFFFFFFE, and a name expands to that form both
    // inside quotes and joined to other text.
    h.console.SetName("hdd", -2);
    EXPECT_EQ(h.console.Tokenize("tap \"${hdd} 500GB\" #${hdd}"),
              (std::vector<std::string>{"tap", "FFFFFFFE 500GB", "#FFFFFFFE"}));
    EXPECT_THROW(h.console.Tokenize("info ${nobody}"), CommandError);
}

TEST(ConsoleLanguage, FailedExpectSaysWhatItWantedAndWhatItSaw) {
    Harness h;
    EXPECT_EQ(h.Run("echo one\nexpect-contains two\n"), 1);
    ASSERT_EQ(h.out.size(), 3u);
    // After its message the failed expect prints the output it looked at, so the echoed line
    // appears a second time.
    EXPECT_EQ(h.out[1], "expect failed (line 2): wanted a line containing \"two\"; saw:");
    EXPECT_EQ(h.out[2], "one");
}

TEST(ConsoleLanguage, SettingsAreReadAndWrittenByTheirForm) {
    Harness h;
    EXPECT_EQ(h.Run("set-setting TestInt 42\nset-setting TestFloat 0.5\nset-setting TestText \"hello there\"\n"
                    "setting TestInt\nexpect 42\nsetting TestFloat\nexpect 0.5\nsetting TestText\nexpect hello there\n"
                    "setting TestMissing\nexpect none\n"),
              0);
    // The kind follows the form of the written text: 42 is kept as an int, 0.5 as a float.
    EXPECT_EQ(qx::platform::SettingsStore::KindOf("TestInt"), "int");
    EXPECT_EQ(qx::platform::SettingsStore::KindOf("TestFloat"), "float");
}
