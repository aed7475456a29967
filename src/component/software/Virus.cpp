/*
 * Runs the prank as a sequence started in Start, which either resumes from the marker file or
 * stages a first infection. Both ways end with a deadline in target and counting_ set, and until
 * then Update does nothing. Update then shows the remaining time each frame and explodes the board
 * once the deadline is past. Unlock takes the payment, undoes the renaming, removes the marker and
 * stops the count.
 */
#include "component/software/Virus.h"

#include <charconv>

#include "component/Motherboard.h"
#include "component/Storage.h"
#include "component/software/File.h"
#include "component/software/os/FileManager.h"
#include "component/software/os/OperatingSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Text.h"
#include "shop/BitcoinManager.h"

namespace qx::component::software {

using platform::DateTime;
using platform::TimeSpan;

namespace {

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

// Returned by reference to one shared function, so assigning to it changes the time for every
// instance.
std::function<DateTime()>& Virus::Clock() {
    static std::function<DateTime()> clock = [] { return DateTime::Now(); };
    return clock;
}

bool Virus::NeverLocked(std::string_view path) { return path == "Launcher.exe" || path == "System/boot.bin"; }

std::string Virus::CountDown(DateTime now, DateTime deadline) {
    // Duration drops the sign, so a time past the deadline would read as counting up again. With
    // 59.5 seconds left the text is "00:00:59.50".
    return (deadline - now).Duration().ToString("hh':'mm':'ss'.'ff");
}

void Virus::Start() {
    App::Start();
    StartSequence(Infection());
}

platform::Sequence Virus::Infection() {
    os::OperatingSystem* os = system.get();
    if (!os) co_return;
    std::shared_ptr<File> marker;
    bool known = false;
    if (os->FileManager().TryGetFile(0, filePath, marker) && marker) {
        std::int64_t ticks = 0;
        const std::string& text = marker->content;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ticks);
        // The whole content must be a number: "123x" parses as 123 but stops before the x, so it
        // counts as unreadable.
        known = ec == std::errc() && end == text.data() + text.size();
        if (known) {
            target = DateTime(ticks);
        } else {
            // A marker that no longer reads still marks the computer: a fresh minute, files as they are.
            target = Clock()() + TimeSpan::FromSeconds(kCountdownSeconds);
            marker->content = std::to_string(target.Ticks());
        }
    } else {
        // Zero scale hides the window for the second in which just the new background shows.
        transform().SetLocalScale({0, 0, 0});
        os->UpdateBackground(backgroundIndex);
        co_await platform::Wait(1);
        transform().SetLocalScale({1, 1, 1});
        // The system can go away during the wait, so the pointer taken before it is not reused.
        os = system.get();
        if (!os) co_return;
        // Files are locked before the marker is written. The marker's path is not exempt in
        // NeverLocked, so in the other order it would be renamed too and the next run would not
        // find it.
        Lock();
        target = Clock()() + TimeSpan::FromSeconds(kCountdownSeconds);
        WriteMarker();
        os->RefreshDesktopIcon();
        platform::GameServices::Unlock(kAchievement);
    }
    counting_ = true;
}

void Virus::Lock() {
    os::OperatingSystem* os = system.get();
    if (!os) return;
    for (const auto& drive : os->AllStorage()) {
        if (!drive) continue;
        for (const auto& file : drive->files) {
            if (file && !NeverLocked(file->path)) file->path += kLockedSuffix;
        }
    }
}

void Virus::WriteMarker() {
    os::OperatingSystem* os = system.get();
    if (!os) return;
    os->FileManager().Create(0, std::make_shared<File>(filePath, std::to_string(target.Ticks()), true, 0));
}

void Virus::Update() {
    if (!counting_ || exploded_) return;
    if (!dated_) {
        dated_ = true;
        if (platform::Text* t = dateText.get()) t->SetText(target.ToGeneralString());
    }
    const DateTime now = Clock()();
    if (platform::Text* t = countDownText.get()) t->SetText(CountDown(now, target));
    if (now > target) {
        // Set before the explosion so that later frames cannot trigger it again.
        exploded_ = true;
        os::OperatingSystem* os = system.get();
        if (component::Motherboard* board = os ? os->Board() : nullptr) board->Explode();
    }
}

void Virus::Unlock() {
    if (shop::BitcoinManager::Bitcoin() < kPrice) return;
    os::OperatingSystem* os = system.get();
    if (!os) return;
    // The price is taken after the system is known to exist, so a call without one costs nothing.
    shop::BitcoinManager::SetBitcoin(shop::BitcoinManager::Bitcoin() - kPrice);
    shop::BitcoinManager::Save();
    os->FileManager().Delete(0, filePath);
    const std::string_view suffix = kLockedSuffix;
    for (const auto& drive : os->AllStorage()) {
        if (!drive) continue;
        for (const auto& file : drive->files) {
            // Cuts one suffix off the end: "notes.txt.lck" becomes "notes.txt", and files without
            // it keep their names.
            if (file && EndsWith(file->path, suffix)) file->path.resize(file->path.size() - suffix.size());
        }
    }
    os->RefreshDesktopIcon();
    counting_ = false;
    Close();
}

}  // namespace qx::component::software
