/*
 * Interprets typed or scripted command lines and prints their results into one growing text. Enter
 * runs a single line through Run, RunFile goes through a script line by line, and both pass
 * through RunGuarded, which turns an exception into an error line. Commands are coroutines, so
 * delay and beep can wait; playing blocks further input meanwhile, and closing_ tells resumed
 * sequences to leave the window alone. Sound goes through the motherboard's audio source, which
 * has to let go of this terminal's clip when the terminal closes.
 */
#include "component/software/Terminal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "component/Motherboard.h"
#include "component/Storage.h"
#include "component/software/File.h"
#include "component/software/os/FileManager.h"
#include "component/software/os/OperatingSystem.h"
#include "frame/Localization.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Format.h"
#include "platform/scene/Find.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace qx::component::software {

using namespace qx::platform;

namespace {

constexpr float kTwoPi = 6.2831855f;  // 2π in single precision

// A command that cannot go on: caught by the guard, which shows the error line.
struct CommandFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string_view Trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// std::from_chars takes no leading plus, so one is removed here: "+5" gives 5, while "+-5" keeps
// its plus and fails. Overflow, empty text and trailing characters such as "5x" fail too.
std::int32_t ParseInteger(std::string_view text) {
    std::string_view s = Trim(text);
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) throw CommandFailure("not an integer");
    return value;
}

float ParseDecimal(std::string_view text) {
    std::string_view s = Trim(text);
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    float value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) throw CommandFailure("not a number");
    return value;
}

// Eight hexadecimal digits at most, with or without "0x"; read as the 32 bits of an item id.
std::int32_t ParseHex(std::string_view text) {
    // Parsing unsigned lets ids with the top bit through: "FFFFFFFF" becomes -1. A ninth
    // significant digit overflows and fails, and a bare "0x" keeps its prefix and fails at the x.
    std::string_view s = Trim(text);
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s.remove_prefix(2);
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 16);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) throw CommandFailure("not a hexadecimal id");
    return static_cast<std::int32_t>(value);
}

std::string Hex(std::int32_t id) { return Format("{0:X8}", id); }

Motherboard* FindBoard(std::int32_t id) {
    for (Motherboard* board : FindObjectsOfType<Motherboard>()) {
        if (board->Id() == id) return board;
    }
    return nullptr;
}

}  // namespace

// Consumes one token; running out throws, so commands need no check of their own for missing
// arguments.
std::string Terminal::Tokens::Next() {
    if (tokens_.empty()) throw CommandFailure("missing argument");
    std::string token = std::move(tokens_.front());
    tokens_.pop_front();
    return token;
}

std::vector<std::string> Terminal::SplitCommand(std::string_view input) {
    // A space separates when the quotes after it pair up to the end of the line. One pass from the
    // end counts them, so a long line costs no more than its length.
    std::vector<bool> splitAt(input.size(), false);
    // For the input open "a b" the inner space has one quote after it and stays, while the outer
    // one has two and splits, giving the tokens open and a b.
    std::size_t quotesAfter = 0;
    for (std::size_t i = input.size(); i-- > 0;) {
        if (input[i] == '"') {
            ++quotesAfter;
        } else if (input[i] == ' ') {
            splitAt[i] = quotesAfter % 2 == 0;
        }
    }
    std::vector<std::string> tokens;
    std::string token;
    // Quotes are dropped, and two adjacent spaces outside quotes yield an empty token. The last
    // token is added even when empty, so there is at least one and the first Next in RunCommand
    // succeeds.
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (splitAt[i]) {
            tokens.push_back(std::move(token));
            token.clear();
        } else if (input[i] != '"') {
            token += input[i];
        }
    }
    tokens.push_back(std::move(token));
    return tokens;
}

void Terminal::Open(const std::string& content) {
    App::Open(content);
    if (os::OperatingSystem* os = system.get()) {
        if (Motherboard* board = os->Board()) audioSource = board->Source();
    }
    if (!content.empty()) {
        StartSequence(RunFile(content));
        return;
    }
    ShowInput(true);
    Write(std::string(kBanner) + "\n(" + frame::Localization::GetText("Type \"help\" to see all commands") + ")\n");
    // The banner already ends in a line break, so this pending one leaves a blank line before the
    // first output.
    newline = true;
}

void Terminal::Enter() {
    // One command at a time: a submit during a running command is ignored and its text stays in
    // the field.
    if (playing || closing_) return;
    std::string command = input ? input->text() : std::string();
    if (input) input->SetText("");
    StartSequence(Run(std::move(command)));
}

Sequence Terminal::Run(std::string command) {
    playing = true;
    ShowInput(false);
    co_await RunGuarded(std::move(command));
    if (closing_) co_return;
    playing = false;
    ShowInput(true);
}

Sequence Terminal::RunFile(std::string commands) {
    playing = true;
    ShowInput(false);
    WriteLine("Running...");
    co_await Wait(kScriptStartDelay);
    if (commands.empty()) {
        Close();
        co_return;
    }
    std::erase(commands, '\r');
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at = commands.find('\n'); at != std::string::npos; at = commands.find('\n', start)) {
        lines.push_back(commands.substr(start, at - start));
        start = at + 1;
    }
    lines.push_back(commands.substr(start));
    for (std::string& line : lines) {
        // Only a line whose first two characters are slashes is a comment; an indented one runs as
        // a command.
        if (line.starts_with("//")) continue;
        co_await RunGuarded(std::move(line));
        if (closing_) co_return;
    }
    // The window itself goes: a script never leaves a prompt behind.
    closing_ = true;
    // Each line has been awaited, so no beep is left to stop. The terminal's own Close would also
    // stop this very sequence, since playing is still set.
    App::Close();
}

// The handler catches everything, not just CommandFailure, and reports it as one error line. The
// failure ends here, so a script goes on with its next line.
Sequence Terminal::RunGuarded(std::string line) {
    bool failed = false;
    try {
        co_await RunCommand(std::move(line));
    } catch (...) {
        failed = true;
    }
    if (failed && !closing_) OnError();
}

Sequence Terminal::RunCommand(std::string line) {
    if (!hideInput) WriteLine("> " + line);
    Tokens tokens(SplitCommand(line));
    const std::string command = tokens.Next();
    if (command == "help") {
        WriteLine(help);
    } else if (command == "clear") {
        ClearOutput();
    } else if (command == "close") {
        Close();
        co_return;
    } else if (command == "hide-input") {
        // Takes effect with the next line, as this one was echoed above.
        hideInput = true;
    } else if (command == "system-id") {
        WriteLine("System ID is " + Hex(SystemId()));
    } else if (command == "delay") {
        const std::int32_t milliseconds = ParseInteger(tokens.Next());
        co_await Wait(milliseconds / 1000.0);
    } else if (command == "beep") {
        WriteLine(line);
        const float hertz = ParseDecimal(tokens.Next());
        const std::int32_t milliseconds = ParseInteger(tokens.Next());
        co_await Beep(hertz, milliseconds);
    } else if (command == "shutdown") {
        if (os::OperatingSystem* os = system.get()) os->PowerClicked();
    } else if (command == "remote") {
        RemoteComputer(tokens);
    } else if (command == kForkLine) {
        if (os::OperatingSystem* os = system.get()) {
            if (Motherboard* board = os->Board()) board->Explode();
        }
    } else {
        WriteLine(line);
    }
    if (closing_) co_return;
    // Output past the limit is cleared whole, including what this command just wrote, and the
    // length counts UTF-16 units, not bytes.
    if (File::Utf16Length(text_) > kMaxOutput) ClearOutput();
}

Sequence Terminal::Beep(float hertz, std::int32_t milliseconds) {
    // Both are set before the clip exists because OnAudioRead uses them as soon as samples are
    // requested.
    frequency = hertz;
    timeIndex = 0;
    // The clip outlives nothing it reads: once the terminal is gone it streams silence.
    Ref<Terminal> self(this);
    beep_ = AudioClip::Create("Beep", sampleRate, 1, sampleRate, true, [self](std::span<float> data) {
        if (Terminal* terminal = self.get()) {
            terminal->OnAudioRead(data);
        } else {
            std::fill(data.begin(), data.end(), 0.0f);
        }
    });
    if (AudioSource* source = audioSource.get()) {
        source->SetClip(beep_);
        source->SetLoop(true);
        source->Play();
    }
    co_await Wait(milliseconds / 1000.0);
    if (AudioSource* source = audioSource.get()) source->Stop();
}

void Terminal::RemoteComputer(Tokens& tokens) {
    const std::int32_t id = ParseHex(tokens.Next());
    // The terminal's own id counts as unknown, so a computer cannot control itself this way.
    Motherboard* board = id == SystemId() ? nullptr : FindBoard(id);
    if (!board) {
        Write("The computer cannot be used!");
    } else {
        const std::string operation = tokens.Next();
        if (operation == "startup") {
            if (board->Running()) {
                Write(Format("Computer {0:X8} is running!", id));
            } else {
                // The start report also carries warnings (a missing cooler) of a board that did
                // start; whether it runs now is what tells a start from a failure.
                board->Boot();
                Write(Format(board->Running() ? "Starting computer {0:X8}!" : "Computer {0:X8} failed to start!", id));
            }
        } else {
            auto* other = board->Running() ? dynamic_cast<os::OperatingSystem*>(board->System()) : nullptr;
            if (other && other->Ready()) {
                RunOnSystem(operation, tokens, *other);
                // RunOnSystem ends its own lines, so the pending break below is skipped; an
                // operation it does not know prints nothing.
                return;
            }
            Write(Format("Computer {0:X8} is not ready!", id));
        }
    }
    newline = true;
}

void Terminal::RunOnSystem(const std::string& operation, Tokens& tokens, os::OperatingSystem& other) {
    if (operation == "shutdown") {
        const std::int32_t id = other.SystemId();
        other.PowerClicked();
        WriteLine(Format("Shutting down computer {0:X8}!", id));
    } else if (operation == "open") {
        const std::string path = tokens.Next();
        std::shared_ptr<File> file;
        const bool opened = other.FileManager().TryGetFile(0, path, file) && other.OpenFile(file);
        WriteLine(Format(opened ? "{0} opened successfully on computer {1:X8}!" : "Failed to open {0} on computer {1:X8}!",
                         path, other.SystemId()));
    }
}

// A line break is held back until more text comes: WriteLine of a and then of b stores a, a break
// and b, with the next break pending, so the text does not end in an empty line.
void Terminal::Write(std::string_view value) {
    if (newline) {
        text_ += '\n';
        newline = false;
    }
    text_ += value;
    if (Text* screen = output.get()) {
        screen->gameObject().SetActive(true);
        screen->SetText(text_);
    }
}

void Terminal::WriteLine(std::string_view value) {
    Write(value);
    newline = true;
}

void Terminal::ClearOutput() {
    text_.clear();
    // Without this the first line after clearing would begin with an empty one.
    newline = false;
    if (Text* screen = output.get()) {
        screen->SetText("");
        screen->gameObject().SetActive(false);
    }
}

void Terminal::LateUpdate() { ScrollToEnd(); }

void Terminal::ScrollToEnd() {
    // The newest lines stay in view: a screen fuller than its window shows its end, and the mask
    // of the window cuts the oldest lines off at the top.
    Text* screen = output.get();
    if (!screen) return;
    auto* rect = RectTransform::Of(screen->gameObject());
    const bool full = rect && screen->preferredHeight() > rect->rect().height;
    const TextAnchor alignment = full ? TextAnchor::LowerLeft : TextAnchor::UpperLeft;
    if (screen->alignment() != alignment) screen->SetAlignment(alignment);
}

// StopAllSequences cuts off a waiting Beep before its own Stop, hence StopBeep here; closing_ is
// set first so that code still running sees the close.
void Terminal::Close() {
    closing_ = true;
    if (playing) {
        StopAllSequences();
        StopBeep();
        playing = false;
    }
    App::Close();
}

// A square wave from the sign of a sine. At 1000 Hz and 8000 samples per second a period is 8
// samples: index 2 has phase π/2 and gives volume, index 6 has 3π/2 and gives -volume.
float Terminal::CreateWave(std::int32_t index, float hertz, std::int32_t rate) const {
    const float phase = static_cast<float>(index) * kTwoPi * hertz / static_cast<float>(rate);
    return std::sin(static_cast<double>(phase)) >= 0 ? volume : -volume;
}

void Terminal::OnAudioRead(std::span<float> data) {
    // The index carries over between calls so that the tone continues across buffers, and starts
    // again after waveLengthInSeconds, which keeps it bounded, as a float phase loses accuracy
    // when the index grows.
    const float wrap = waveLengthInSeconds * static_cast<float>(sampleRate);
    for (float& sample : data) {
        sample = CreateWave(timeIndex, frequency, sampleRate);
        ++timeIndex;
        if (static_cast<float>(timeIndex) >= wrap) timeIndex = 0;
    }
}

void Terminal::OnDestroy() { StopBeep(); }

void Terminal::OnError() {
    WriteLine(kErrorText);
    if (AudioSource* source = audioSource.get()) source->Stop();
}

void Terminal::ShowInput(bool show) {
    if (GameObject* line = inputObj.get()) line->SetActive(show);
    // The prompt takes the keyboard again once the submit that started the command is over.
    if (show) StartSequence(FocusInput());
}

Sequence Terminal::FocusInput() {
    co_await NextFrame();
    // Checked again after the frame, since a new command or a close may have come in between.
    if (InputField* field = input.get(); field && !playing && !closing_) field->ActivateInputField();
}

// Stops the source in either case but removes the clip only if it is this terminal's own, so a
// clip set since by something else stays.
void Terminal::StopBeep() {
    AudioSource* source = audioSource.get();
    if (!source) return;
    source->Stop();
    // The board's source keeps no clip that reads from a closed terminal.
    if (beep_ && source->clip() == beep_) source->SetClip(nullptr);
}

std::int32_t Terminal::SystemId() const {
    const os::OperatingSystem* os = system.get();
    return os ? os->SystemId() : 0;
}

}  // namespace qx::component::software
