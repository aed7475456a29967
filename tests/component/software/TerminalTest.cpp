/*
 * Runs the terminal on a simulated computer and checks the text it writes, the tone it plays and
 * what it does to other computers in the same world. Session boots a computer to its desktop,
 * opens the terminal and returns what each typed line added to the screen, so a case can compare
 * the exact text. Tests that must look inside a running command go around Session::Type: they
 * submit the line themselves and advance the world by hand. Script tests first close the terminal
 * that Session opened, because the desktop runs one app at a time.
 */
#include <gtest/gtest.h>

#include <regex>

#include "ToolRig.h"
#include "component/software/Terminal.h"
#include "component/software/TextEditor.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Format.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

using namespace qx;
using component::software::File;
using component::software::os::OperatingSystem;
using component::software::Terminal;
using component::software::TextEditor;
using test::BareComputer;
using test::Plain;
using test::Program;
using test::ToolComputer;

namespace {

// Eight upper-case hex digits padded with zeros, so 42 becomes 0000002A. The terminal prints
// computer ids in this form, and the expected texts are built from it.
std::string Hex(std::int32_t id) { return platform::Format("{0:X8}", id); }

// What a failed command adds to the screen.
std::string ErrorLine() { return std::string("\n") + Terminal::kErrorText; }

// The tokenizer as the pattern itself splits: every match of the separator cuts the line (empty
// pieces kept, at both ends too), then the quotes go.
std::vector<std::string> RegexSplit(const std::string& line) {
    // Static, so the pattern is compiled once and not again for each row of the table.
    static const std::regex separator(Terminal::kSeparatorPattern);
    std::vector<std::string> parts;
    std::size_t last = 0;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), separator); it != std::sregex_iterator(); ++it) {
        // position() counts from the start of the line, not from the previous match, so the piece
        // runs from last up to it. In "a  b" the matches at 1 and 2 give "a" and then substr(2,
        // 0), which is the empty middle token.
        parts.push_back(line.substr(last, static_cast<std::size_t>(it->position()) - last));
        last = static_cast<std::size_t>(it->position() + it->length());
    }
    // The rest after the final separator is added even when it is empty: an empty line gives one
    // empty token and "a " gives two. When last equals the length, substr still returns an empty
    // string and does not throw.
    parts.push_back(line.substr(last));
    // The quotes may go only after the cutting, since they are what keeps the space in "two words"
    // from splitting.
    for (std::string& part : parts) std::erase(part, '"');
    return parts;
}

// A terminal open on a desktop, typed into as a player would.
struct Session {
    test::SystemWorld& world;
    ToolComputer pc;
    // Set once by the constructor. It does not follow a script opened later, so tests that close
    // this terminal keep their own reference to the new one and leave this pointer alone.
    Terminal* terminal = nullptr;

    explicit Session(test::SystemWorld& w, std::vector<std::shared_ptr<File>> files = {}) : world(w), pc(w, std::move(files)) {
        pc.BootToDesktop();
        terminal = &pc.Open<Terminal>("Terminal.exe");
    }
    // Types the line into the prompt, presses Enter and waits until the command is over. Returns
    // what it added to the screen.
    std::string Type(const std::string& line, double atMost = 5) {
        // A copy is needed: the command changes the terminal's text, and the old text must survive
        // for the comparison below.
        const std::string before = terminal->Output();
        platform::UiDriver::Type(*terminal->input, line);
        platform::UiDriver::PressKey(platform::KeyCode::Enter);
        // Counts simulated time in sixtieths of a second, at most about 300 frames by default, so
        // a command that never ends makes the test fail and not hang.
        for (double t = 0; t < atMost && terminal->playing; t += 1.0 / 60) world.Frame();
        // Runs even when the command was over at once and the loop above made no turn.
        world.Frame();
        const std::string& after = terminal->Output();
        // If the old text is no longer at the front, the screen was cleared, and all that is left
        // comes back behind a marker. A screen that was empty before matches any text, so the
        // first line after a clear comes back without the marker.
        return after.starts_with(before) ? after.substr(before.size()) : "<cleared> " + after;
    }
    std::int32_t Id() { return pc.pc.board().Id(); }
};

}  // namespace

// In these rows a space cuts the line when an even number of quotes follows it. In x"y z"w v the
// first space has one quote after it and stays, while the second has none and cuts.
TEST(Terminal, SplitsAtSpacesOutsideQuotesAsTheSeparatorPatternDoes) {
    struct Case {
        const char* line;
        std::vector<std::string> tokens;
    } cases[] = {
        {"hello", {"hello"}},
        {"", {""}},
        {"beep 440 250", {"beep", "440", "250"}},
        {"a  b", {"a", "", "b"}},
        {" a", {"", "a"}},
        {"a ", {"a", ""}},
        {"say \"two words\" end", {"say", "two words", "end"}},
        {"\"\"", {""}},
        {"a \"\" b", {"a", "", "b"}},
        {"a \" \" b", {"a", " ", "b"}},
        {"x\"y z\"w v", {"xy zw", "v"}},
        {"odd \"quote here", {"odd \"quote", "here"}},  // only the spaces after a lone quote split
        {"a \"b c\" \"d\" e", {"a", "b c", "d", "e"}},
        {"remote 0x2A open \"my file.txt\"", {"remote", "0x2A", "open", "my file.txt"}},
        {"\"\"\"\" q", {"", "q"}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> tokens = Terminal::SplitCommand(c.line);
        // The rows may spell a token with its quote, as in odd "quote, although the splitter drops
        // it. Erasing it here changes the row itself, which is why the loop takes it by non-const
        // reference.
        for (std::string& t : c.tokens) std::erase(t, '"');
        EXPECT_EQ(tokens, c.tokens);
        EXPECT_EQ(tokens, RegexSplit(c.line)) << "as the pattern splits";
    }
}

TEST(Terminal, ALongLineOfQuotedWordsSplitsWhole) {
    std::string line;
    // Each round adds one word whose inner space is quoted and whose closing space cuts. With the
    // final "end" that makes 20001 tokens, and word 19999 carries 19999 % 10 = 9.
    for (int i = 0; i < 20000; ++i) line += "w\"" + std::to_string(i % 10) + " x\" ";
    line += "end";
    const std::vector<std::string> tokens = Terminal::SplitCommand(line);
    // Must stop the test on failure, because the checks below index up to 19999.
    ASSERT_EQ(tokens.size(), 20001u);
    EXPECT_EQ(tokens[0], "w0 x");
    EXPECT_EQ(tokens[19999], "w9 x");
    EXPECT_EQ(tokens.back(), "end");
}

TEST(Terminal, ShowsItsBannerAndEchoesWhatIsTyped) {
    test::SystemWorld world;
    Session s(world);
    EXPECT_EQ(s.terminal->Output(), "QXOS 1.1\n(Type \"help\" to see all commands)\n");
    EXPECT_TRUE(s.pc.pc.Shows("QXOS 1.1"));
    EXPECT_TRUE(s.terminal->input->isFocused()) << "the prompt has the keyboard";
    EXPECT_EQ(s.Type("hello"), "\n> hello\nhello");
    EXPECT_EQ(s.terminal->input->text(), "") << "the prompt is emptied";
    EXPECT_TRUE(s.pc.pc.Shows("> hello"));
    EXPECT_EQ(s.Type(""), "\n> \n") << "an empty line is written again, as empty";

    // The Enter button does what the key does.
    platform::UiDriver::Type(*s.terminal->input, "again");
    ASSERT_TRUE(s.pc.pc.Tap("Enter"));
    // Type is not used here, so the frames that let the command finish have to be run by hand.
    world.Advance(0.1);
    EXPECT_TRUE(s.terminal->Output().ends_with("> again\nagain"));
    EXPECT_TRUE(s.terminal->input->isFocused()) << "and the prompt takes the keyboard again";
}

TEST(Terminal, EveryCommandWritesWhatItShould) {
    test::SystemWorld world;
    Session s(world);
    const std::string id = Hex(s.Id());
    const std::string error = ErrorLine();
    // The rows also pin the order of checks. beep writes its own line before it looks at its
    // arguments, so the error comes after it, while delay fails with the error alone. remote turns
    // down this computer's own id before it misses the operation, so that row gives the refusal
    // and not the error. An unknown word, which includes a known one in other case, is simply
    // written back.
    struct Case {
        std::string line;
        std::string written;  // after the echo
    } cases[] = {
        {"system-id", "\nSystem ID is " + id},
        {"help", "\n" + s.terminal->help},
        {"HELP", "\nHELP"},  // names are case-sensitive
        {"unknown words here", "\nunknown words here"},
        {"delay 10", ""},
        {"delay ten", error},
        {"delay", error},
        {"delay 99999999999", error},
        {"beep", "\nbeep" + error},
        {"beep 440", "\nbeep 440" + error},
        {"beep high 100", "\nbeep high 100" + error},
        {"beep 440 short", "\nbeep 440 short" + error},
        {"remote", error},
        {"remote zz startup", error},
        {"remote 123456789 startup", error},  // more than 32 bits
        {"remote 7FFFFFF0 startup", "\nThe computer cannot be used!"},
        {"remote " + id, "\nThe computer cannot be used!"},
        {"remote 0x" + id + " startup", "\nThe computer cannot be used!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(s.Type(c.line), "\n> " + c.line + c.written);
        // The rows share one session, and a terminal that is still playing refuses lines, so each
        // row depends on the one before having ended.
        EXPECT_FALSE(s.terminal->playing);
        EXPECT_TRUE(s.terminal->inputObj->activeSelf()) << "the prompt is back after a failure too";
    }
}

TEST(Terminal, HiddenInputIsNotEchoedAndClearEmptiesTheScreen) {
    test::SystemWorld world;
    Session s(world);
    // The command's own line is still echoed; hiding starts with the next one.
    EXPECT_EQ(s.Type("hide-input"), "\n> hide-input");
    EXPECT_EQ(s.Type("help"), "\n" + s.terminal->help);
    s.Type("clear");
    EXPECT_EQ(s.terminal->Output(), "");
    EXPECT_FALSE(s.terminal->output->gameObject().activeSelf()) << "an empty screen is hidden";
    // Input is still hidden after the clear, so no echo precedes the answer, and on an empty
    // screen the terminal leaves out the leading line break.
    EXPECT_EQ(s.Type("system-id"), "System ID is " + Hex(s.Id())) << "the first line after a clear starts at the top";
}

TEST(Terminal, DelayKeepsThePromptHiddenWhileItWaits) {
    test::SystemWorld world;
    Session s(world);
    platform::UiDriver::Type(*s.terminal->input, "delay 1500");
    platform::UiDriver::PressKey(platform::KeyCode::Enter);
    // The delay is in milliseconds: at 1.4 seconds it still waits, and the 0.2 added below takes
    // it past 1.5.
    world.Advance(1.4);
    EXPECT_TRUE(s.terminal->playing);
    EXPECT_FALSE(s.terminal->inputObj->activeSelf());
    // The prompt is hidden now, so the line goes straight to the terminal and not through the
    // keyboard.
    s.terminal->input->SetText("system-id");
    s.terminal->Enter();
    world.Advance(0.2);
    EXPECT_FALSE(s.terminal->playing);
    EXPECT_TRUE(s.terminal->inputObj->activeSelf());
    EXPECT_EQ(s.terminal->Output().find("System ID"), std::string::npos) << "a line submitted while running is refused";
}

TEST(Terminal, BeepSoundsASquareWaveOnTheBoardsSourceForItsDuration) {
    test::SystemWorld world;
    Session s(world);
    platform::AudioRecorder recorder(world.engine());
    platform::AudioSource* source = s.pc.pc.board().Source();
    ASSERT_NE(source, nullptr);
    s.terminal->input->SetText("beep 440 250");
    // Submitted directly because Type would run frames before returning, and the checks below want
    // the state right after the command starts.
    s.terminal->Enter();
    EXPECT_TRUE(s.terminal->Output().ends_with("> beep 440 250\nbeep 440 250"));
    ASSERT_NE(source->clip(), nullptr);
    const platform::AudioClip& clip = *source->clip();
    EXPECT_EQ(clip.name(), "Beep");
    EXPECT_TRUE(clip.stream());
    EXPECT_EQ(clip.channels(), 1);
    EXPECT_EQ(clip.frequency(), 44100);
    // One second of mono sound at 44100 samples a second. The source loops it, so the length of
    // the tone is set by the command and not by the clip.
    EXPECT_EQ(clip.samples(), 44100);
    EXPECT_TRUE(source->loop());
    EXPECT_TRUE(source->isPlaying());
    world.Advance(0.2);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(s.terminal->frequency, 440);
    world.Advance(0.1);
    EXPECT_FALSE(source->isPlaying()) << "silence after a quarter of a second";
    EXPECT_EQ(recorder.Count(platform::AudioEvent::Kind::Started, "Beep"), 1);
    EXPECT_EQ(recorder.Count(platform::AudioEvent::Kind::Stopped, "Beep"), 1);

    // The samples themselves: +1 while the sine is not negative, -1 after, 440 times a second.
    std::vector<float> block(44100);
    // Playback may already have moved the counter, so it is set back to make block[0] the start of
    // a wave.
    s.terminal->timeIndex = 0;
    s.terminal->OnAudioRead(block);
    int changes = 0;
    for (std::size_t i = 1; i < block.size(); ++i) {
        ASSERT_TRUE(block[i] == 1.0f || block[i] == -1.0f);
        if (block[i] != block[i - 1]) ++changes;
    }
    EXPECT_EQ(block[0], 1.0f);
    // A period at 440 Hz is 44100 / 440, about 100.2 samples, so the sign turns near 50.1. Samples
    // 49 and 51 lie clearly on either side of that edge.
    EXPECT_EQ(block[49], 1.0f);
    EXPECT_EQ(block[51], -1.0f);
    // 440 periods with two turns each make 880. The last turn falls at the very end of the block,
    // hence the tolerance of one.
    EXPECT_NEAR(changes, 880, 1);
}

TEST(Terminal, TheWaveCounterWrapsAfterItsWaveLength) {
    test::SystemWorld world;
    Session s(world);
    Terminal& t = *s.terminal;
    EXPECT_EQ(t.CreateWave(0, 440, 44100), 1.0f);
    t.volume = 0.25f;
    // Sample 75 is about three quarters through the 100.2-sample period, where the sine is near
    // its lowest, so the result is minus the volume.
    EXPECT_EQ(t.CreateWave(75, 440, 44100), -0.25f);
    t.frequency = 1000;
    t.timeIndex = 88190;
    std::vector<float> block(20);
    t.OnAudioRead(block);
    // Ten samples take the counter from 88190 to 88200, where it returns to 0, and the other ten
    // bring it to 10.
    EXPECT_EQ(t.timeIndex, 10) << "88200 samples with the default rate and wave length";
    t.sampleRate = 1000;
    t.waveLengthInSeconds = 0.5f;
    t.timeIndex = 0;
    std::vector<float> more(501);
    t.OnAudioRead(more);
    // 1000 × 0.5 gives a length of 500: the 500th sample returns the counter to 0 and the 501st
    // leaves it at 1.
    EXPECT_EQ(t.timeIndex, 1);
}

TEST(Terminal, AScriptRunsItsLinesSkipsCommentsReportsFailuresAndCloses) {
    test::SystemWorld world;
    // One script ends its lines with \r\n and the other with \n; neither may leave a stray
    // character in the output.
    Session s(world, {Plain("hello.tmn", "// says who we are\r\nsystem-id\r\nbeep 880 100"),
                      Plain("broken.tmn", "beep\n\nsystem-id\nclose\nsystem-id")});
    s.terminal->Close();
    world.Frame();

    platform::AudioRecorder recorder(world.engine());
    Terminal& script = s.pc.Open<Terminal>("hello.tmn");
    EXPECT_TRUE(script.playing);
    EXPECT_FALSE(script.inputObj->activeSelf());
    EXPECT_EQ(script.Output(), "Running...");
    world.Advance(0.45);
    EXPECT_EQ(script.Output(), "Running...") << "half a second before the first line";
    world.Advance(0.1);
    const std::string id = Hex(s.Id());
    // The comment line leaves no trace, not even an echo. The beep has only just begun, so the
    // script is still open for the check below.
    EXPECT_EQ(script.Output(), "Running...\n> system-id\nSystem ID is " + id + "\n> beep 880 100\nbeep 880 100");
    EXPECT_EQ(recorder.Count(platform::AudioEvent::Kind::Started, "Beep"), 1);
    ASSERT_EQ(s.pc.os()->runningApp.get(), &script);
    world.Advance(0.15);
    EXPECT_EQ(recorder.Count(platform::AudioEvent::Kind::Stopped, "Beep"), 1);
    EXPECT_FALSE(s.pc.os()->runningApp) << "the script's end closes the terminal";

    world.Frame();
    Terminal& broken = s.pc.Open<Terminal>("broken.tmn");
    std::string shown;  // the screen as the window closes
    // The text is copied at the moment of closing, since the terminal may be gone once the world
    // has advanced. The subscription is held in a variable so that it lasts until then.
    auto closed = broken.AppClosed.Subscribe([&] { shown = broken.Output(); });
    world.Advance(0.6);
    EXPECT_EQ(shown, std::string("Running...\n> beep\nbeep\n") + Terminal::kErrorText + "\n> \n\n> system-id\nSystem ID is " +
                                   id + "\n> close")
        << "a failing line reports and the script goes on; close ends it there";
    EXPECT_FALSE(s.pc.os()->runningApp);
}

TEST(Terminal, AFullScreenIsClearedOnceTheNextCommandEndsButNotAfterAFailure) {
    test::SystemWorld world;
    Session s(world);
    const std::size_t banner = s.terminal->Output().size();
    const std::string fits(2400, 'x');
    s.Type(fits);
    // The sum is the line break, the "> " prompt, the echo, another line break and the answer:
    // 4804 characters on top of the 43 of the banner, so 4847.
    EXPECT_EQ(s.terminal->Output().size(), banner + 1 + 2 + 2400 + 1 + 2400) << "under 5000 characters it stays";
    // beep with a single argument fails. Its 305 characters are written twice, which takes the
    // screen past 5000 before the error is added.
    s.Type("beep " + std::string(300, '1'));
    EXPECT_GT(s.terminal->Output().size(), 5000u) << "a failed command clears nothing";
    // The clearing comes after the command has written, so its own echo and answer vanish too.
    EXPECT_EQ(s.Type("hi"), "<cleared> ") << "the next command that ends clears it";
    EXPECT_FALSE(s.terminal->output->gameObject().activeSelf());
    EXPECT_EQ(s.Type("hi"), "> hi\nhi");
}

TEST(Terminal, TheForkLineBlowsUpTheBoardAndShutdownShutsTheComputerDown) {
    {
        test::SystemWorld world;
        Session s(world);
        EXPECT_EQ(s.Type(Terminal::kForkLine), "\n> %0|%0");
        EXPECT_TRUE(s.pc.pc.board().Damaged());
    }
    {
        test::SystemWorld world;
        Session s(world);
        s.terminal->input->SetText("shutdown");
        // Type would read the terminal's output after running frames, but this command closes the
        // terminal, so the line is submitted directly.
        s.terminal->Enter();
        EXPECT_TRUE(s.pc.os()->busy);
        EXPECT_FALSE(s.pc.os()->runningApp) << "the shut-down closes the terminal";
        world.Advance(OperatingSystem::kMaxShutdown + 0.1);
        EXPECT_FALSE(s.pc.pc.board().Running());
    }
}

TEST(Terminal, RemoteStartsOpensOnAndShutsDownOtherComputersOfTheRoom) {
    test::SystemWorld world;
    Session s(world);
    BareComputer other(world, {6, 0, 0}, {Program("TextEditor"), Plain("notes.txt", "Buy milk.")});
    BareComputer locked(world, {-6, 0, 0}, {Program("TextEditor"), Plain("notes.txt", "Secret.")});
    // The password makes this computer stop at its log-in, so it is running without being ready.
    locked.drive.password = "pw";
    BareComputer empty(world, {0, 0, -6}, {}, "");
    empty.pc.supplies[0]->wattage = 1;  // too weak: the start-up check refuses
    world.Frame();
    const std::string otherId = Hex(other.Id()), lockedId = Hex(locked.Id());

    EXPECT_EQ(s.Type("remote " + otherId + " open notes.txt"), "\n> remote " + otherId + " open notes.txt\nComputer " + otherId +
                                                                  " is not ready!")
        << "a computer that is off";
    EXPECT_EQ(s.Type("remote " + otherId + " startup"), "\n> remote " + otherId + " startup\nStarting computer " + otherId + "!");
    EXPECT_TRUE(other.board().Running());
    EXPECT_EQ(s.Type("remote " + otherId + " startup"), "\n> remote " + otherId + " startup\nComputer " + otherId + " is running!");
    EXPECT_EQ(s.Type("remote " + otherId + " open notes.txt"), "\n> remote " + otherId + " open notes.txt\nComputer " + otherId +
                                                                  " is not ready!")
        << "running, but not yet on its desktop";
    EXPECT_EQ(s.Type("remote " + otherId), "\n> remote " + otherId + ErrorLine()) << "no operation";

    s.Type("remote " + lockedId + " startup");
    // Long enough for a full start. The other computer was started earlier, so the same wait also
    // brings it to its desktop.
    world.Advance(2.1 + 1 + 1.5);
    ASSERT_NE(locked.os(), nullptr);
    EXPECT_EQ(s.Type("remote " + lockedId + " open notes.txt"), "\n> remote " + lockedId + " open notes.txt\nComputer " + lockedId +
                                                                   " is not ready!")
        << "waiting at its log-in";
    ASSERT_NE(other.os(), nullptr);
    ASSERT_TRUE(other.os()->Ready());

    // Ids are accepted in lower case. The echo keeps what was typed, while the answer prints the
    // id in upper case again.
    std::string lower = otherId;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(s.Type("remote " + lower + " open notes.txt"),
              "\n> remote " + lower + " open notes.txt\nnotes.txt opened successfully on computer " + otherId + "!");
    EXPECT_NE(dynamic_cast<TextEditor*>(other.os()->runningApp.get()), nullptr);
    EXPECT_EQ(s.Type("remote " + otherId + " open notes.txt"),
              "\n> remote " + otherId + " open notes.txt\nFailed to open notes.txt on computer " + otherId + "!")
        << "one app at a time";
    other.os()->runningApp->Close();
    world.Frame();
    // The echo keeps the quotes as typed, while the answer names the file from the split token,
    // which has lost them.
    EXPECT_EQ(s.Type("remote " + otherId + " open \"no such file.txt\""),
              "\n> remote " + otherId + " open \"no such file.txt\"\nFailed to open no such file.txt on computer " + otherId + "!");
    EXPECT_EQ(s.Type("remote " + otherId + " open"), "\n> remote " + otherId + " open" + ErrorLine());
    EXPECT_EQ(s.Type("remote " + otherId + " reboot"), "\n> remote " + otherId + " reboot") << "another operation writes nothing";
    EXPECT_EQ(s.Type("remote " + otherId + " shutdown"), "\n> remote " + otherId + " shutdown\nShutting down computer " + otherId + "!");
    world.Advance(OperatingSystem::kMaxShutdown + 0.1);
    EXPECT_FALSE(other.board().Running());

    const std::string emptyId = Hex(empty.Id());
    EXPECT_EQ(s.Type("remote " + emptyId + " startup"), "\n> remote " + emptyId + " startup\nComputer " + emptyId + " failed to start!");
    EXPECT_FALSE(empty.board().Running());
    EXPECT_TRUE(s.pc.os()->Ready()) << "none of it touched this computer";
}

TEST(Terminal, ClosingWhileAScriptBeepsStopsTheScriptAndTheSound) {
    test::SystemWorld world;
    Session s(world, {Plain("long.tmn", "beep 300 5000\nsystem-id")});
    s.terminal->Close();
    world.Frame();
    platform::AudioRecorder recorder(world.engine());
    Terminal& script = s.pc.Open<Terminal>("long.tmn");
    // Turns false once the terminal is destroyed, so it can be tested after the plain reference is
    // no longer usable.
    platform::Ref<Terminal> alive(&script);
    world.Advance(1);
    platform::AudioSource* source = s.pc.pc.board().Source();
    ASSERT_TRUE(source->isPlaying());
    script.Close();
    // These checks follow Close with no frame between, which shows that the sound stops at once
    // and not on a later update.
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(script.playing);
    EXPECT_EQ(source->clip(), nullptr) << "the board keeps no clip of a closed terminal";
    EXPECT_EQ(script.Output().find("System ID"), std::string::npos);
    // Runs past the time at which the five-second beep would have ended, when a script that was
    // still alive would have gone on to its next line.
    world.Advance(5);
    EXPECT_FALSE(alive);
    EXPECT_EQ(recorder.Count(platform::AudioEvent::Kind::Started, "Beep"), 1) << "nothing started again";
}
