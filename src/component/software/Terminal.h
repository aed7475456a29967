#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "component/software/App.h"
#include "platform/scene/Sequence.h"

namespace qx::platform {
class AudioClip;
class AudioSource;
class GameObject;
class InputField;
class Text;
}  // namespace qx::platform

namespace qx::component::software {

// The system's command line. Opened as a program it shows a banner and a prompt and runs one typed
// line at a time; opened with a script (a ".tmn" file) it runs the script's lines and closes.
// Commands print, clear, wait, beep on the board's speaker, show the machine's id, shut it down,
// blow its board up, and reach other computers of the room by their id ("remote").
//
// Every command runs guarded: whatever goes wrong in it (a missing argument, a number that does
// not read) ends that command with one red error line and silences the beep; the terminal, and a
// script, go on.
class Terminal : public App {
public:
    // The tokenizer's separator: a space with an even number of double quotes after it, up to the
    // end of the line (so, outside quotes). SplitCommand scans for it in one pass.
    static constexpr const char* kSeparatorPattern = R"( (?=(?:[^"]*"[^"]*")*[^"]*$))";
    // Typed as the command name, it blows up this computer's board.
    static constexpr const char* kForkLine = "%0|%0";
    // Characters (UTF-16 units) the screen holds before a finished command clears it.
    static constexpr std::int32_t kMaxOutput = 5000;
    static constexpr const char* kErrorText = "<color=red>An error has occurred!</color>";
    static constexpr const char* kBanner = "QXOS 1.1";
    static constexpr float kScriptStartDelay = 0.5f;  // s between "Running..." and the first line

    // A line's tokens in order: the command name first, then its arguments. Taking one that is not
    // there is the command's failure.
    class Tokens {
    public:
        explicit Tokens(std::vector<std::string> tokens) : tokens_(tokens.begin(), tokens.end()) {}
        std::string Next();
        bool Empty() const { return tokens_.empty(); }

    private:
        std::deque<std::string> tokens_;
    };

    platform::Ref<platform::Text> output;         // the screen; colour tags show as colours
    platform::Ref<platform::GameObject> inputObj;  // the input line; hidden while a command runs
    platform::Ref<platform::InputField> input;
    std::string help;                             // what "help" prints
    float frequency = 0;                          // Hz of the beep playing
    std::int32_t sampleRate = 44100;              // samples per second of the beep
    float waveLengthInSeconds = 2;                // the sample counter wraps after this long
    float volume = 1;                             // amplitude of the square wave, 0 to 1
    platform::Ref<platform::AudioSource> audioSource;  // the board's, taken in Open
    std::int32_t timeIndex = 0;                   // sample counter of the beep
    bool playing = false;                         // a command or script runs; typed lines wait
    bool newline = false;                         // the next write starts on a new line
    bool hideInput = false;                       // typed lines are no longer echoed

    // A script (a file's content) runs at once; empty content shows the banner and the prompt.
    void Open(const std::string& content) override;
    // The input line's submit: runs the typed line, unless something is running.
    void Enter();
    // Stops whatever runs (and the beep), then closes the window.
    void Close() override;

    platform::Sequence Run(std::string command);
    platform::Sequence RunFile(std::string commands);
    // One line, unguarded: a failure leaves it as an exception for the guard (RunGuarded).
    platform::Sequence RunCommand(std::string line);
    void RemoteComputer(Tokens& tokens);
    void RunOnSystem(const std::string& operation, Tokens& tokens, os::OperatingSystem& system);

    // Splits at every space outside double quotes, then drops the quotes: `a "b c"` gives a, b c.
    // Two spaces give an empty token between them; an empty line gives one empty token.
    static std::vector<std::string> SplitCommand(std::string_view input);

    void Write(std::string_view value);
    void WriteLine(std::string_view value);
    void ClearOutput();
    // What the screen holds now (markup included).
    const std::string& Output() const { return text_; }

    // One sample of the square wave: +volume where the sine at that sample is not negative, else
    // -volume, computed in single precision.
    float CreateWave(std::int32_t index, float hertz, std::int32_t rate) const;
    // The sound system wants the next block of the beep.
    void OnAudioRead(std::span<float> data);

    void LateUpdate() override;
    void OnDestroy() override;

private:
    // The guarded run: a failure of the command becomes the error line.
    platform::Sequence RunGuarded(std::string line);
    platform::Sequence Beep(float hertz, std::int32_t milliseconds);
    platform::Sequence FocusInput();
    void OnError();
    void ShowInput(bool show);
    void StopBeep();
    std::int32_t SystemId() const;
    void ScrollToEnd();

    std::string text_;
    std::shared_ptr<platform::AudioClip> beep_;
    bool closing_ = false;
};

}  // namespace qx::component::software
