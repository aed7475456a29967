/*
 * Drives a window over the system's live drive list, where row i stands for drive i and the
 * selected index decides which drive the actions work on. Row clicks go to SelectStorage, which
 * either moves the selection or, in clone mode, starts a copy onto the clicked drive. Formatting
 * and cloning run as sequences that advance a fraction each frame and write to the drive after
 * their loop ends. Start takes the system's resource and Close releases it, so the two must stay
 * paired.
 */
#include "component/software/DiskManager.h"

#include <algorithm>
#include <cmath>

#include "component/Storage.h"
#include "component/software/DiskBlock.h"
#include "component/software/os/OperatingSystem.h"
#include "component/software/os/ProgressBar.h"
#include "frame/Localization.h"
#include "platform/core/DateTime.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "save/Conversion.h"

namespace qx::component::software {

using namespace qx::platform;
using component::Storage;
using save_management::Conversion;

namespace {

// Falls back to the block's own object when no separate graphic is set.
GameObject& RowOf(DiskBlock& block) { return block.graphic ? *block.graphic : block.gameObject(); }

void Show(const Ref<GameObject>& go, bool show) {
    if (GameObject* g = go.get()) g->SetActive(show);
}

}  // namespace

const std::vector<Ref<Storage>>& DiskManager::Storages() const {
    // Static, so that a reference to an empty list can be returned when there is no system.
    static const std::vector<Ref<Storage>> kNone;
    const os::OperatingSystem* os = system.get();
    return os ? os->AllStorage() : kNone;
}

// Gives null for an index outside the current list, so callers test the result instead of the
// index. The list can be shorter than the rows once a drive is gone.
Storage* DiskManager::At(int index) const {
    const auto& drives = Storages();
    if (index < 0 || static_cast<std::size_t>(index) >= drives.size()) return nullptr;
    return drives[static_cast<std::size_t>(index)].get();
}

FileList DiskManager::DeepClone(const FileList& files) {
    FileList copy;
    copy.reserve(files.size());
    for (const auto& file : files) {
        // Empty entries are dropped, so the copy can be shorter than the source.
        if (file) copy.push_back(std::make_shared<File>(*file));
    }
    return copy;
}

std::string DiskManager::UptimeText(float seconds) {
    // A drive's uptime comes from a save: whatever it holds reads as a time that can be shown.
    constexpr double kLongest = 9.0e11;  // s, well inside the time span's range
    // The finite test comes first because clamping would let a NaN through. NaN and both
    // infinities read as 0, as does a negative uptime.
    double s = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, kLongest) : 0.0;
    return TimeSpan::FromSeconds(s).ToString(kUptimeFormat);
}

double DiskManager::Speed(std::int32_t score, std::int32_t capacity) {
    // Both values become doubles first, since integer division would cut most ratios to 0. A score
    // of 500 and a capacity of 100000 give 0.005 × 50 = 0.25 per second, so the work lasts four
    // seconds.
    return static_cast<double>(score) / static_cast<double>(capacity) * kSpeedFactor;
}

void DiskManager::Start() {
    App::Start();
    if (os::OperatingSystem* os = system.get()) os->TakeResource();
    Transform* parent = diskParent ? diskParent.get() : &transform();
    const std::size_t count = Storages().size();
    Ref<DiskManager> self(this);
    for (std::size_t i = 0; i < count; ++i) {
        GameObject* row = engine().Instantiate(diskTemplate, parent);
        DiskBlock* block = row ? row->GetComponent<DiskBlock>() : nullptr;
        // The entry is added even when the row has no DiskBlock, so that blocks[i] keeps matching
        // drive i.
        blocks.emplace_back(block);
        if (!block || !block->button) continue;
        // Each listener needs its own copy of the index, as the loop counter is gone by the time
        // of a click.
        const int index = static_cast<int>(i);
        block->button->onClick.AddListener([self, index] {
            if (self) self->SelectStorage(index);
        });
    }
    DrawColor();
    RefreshDisks();
    SelectStorage(0);
    StartSequence(ShowTime());
}

void DiskManager::RefreshDisks() {
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        DiskBlock* block = blocks[i].get();
        if (!block) continue;
        Storage* drive = At(static_cast<int>(i));
        // Besides hiding rows whose drive is gone, this brings back the rows that CloneDisk hid.
        RowOf(*block).SetActive(drive != nullptr);
        if (!drive) continue;
        if (Text* name = block->nameText.get()) name->SetText(std::to_string(i) + ". " + drive->storageName);
        Show(block->lockImage, !drive->password.empty());
        const std::int64_t used = drive->Usage();
        if (Text* info = block->infoText.get()) info->SetText(Conversion::Size(used) + "/" + Conversion::Size(drive->capacity));
        if (Transform* bar = block->usage.get()) {
            // A drive of no capacity (or one a save overfilled) still draws a bar within its row.
            const double fraction = drive->capacity > 0 ? static_cast<double>(used) / drive->capacity : (used > 0 ? 1.0 : 0.0);
            bar->SetLocalScale(Vector3(static_cast<float>(std::clamp(fraction, 0.0, 1.0)), 1, 1));
        }
    }
}

// Stripes follow the count of visible rows, not the index: with just rows 1 and 3 showing, row 1
// is white and row 3 gets evenColor. Call it after row visibility has changed, or the stripes no
// longer alternate.
void DiskManager::DrawColor() {
    int visible = 0;
    for (const Ref<DiskBlock>& ref : blocks) {
        DiskBlock* block = ref.get();
        if (!block || !RowOf(*block).activeSelf()) continue;
        if (Image* background = block->background.get()) background->SetColor(visible % 2 == 0 ? Color::white() : evenColor);
        ++visible;
    }
}

void DiskManager::SelectStorage(int index) {
    for (const Ref<DiskBlock>& ref : blocks) {
        if (DiskBlock* block = ref.get(); block && block->background) block->background->SetSprite(nullptr);
    }
    if (cloneMode) {
        // In clone mode the earlier selection is the source and the clicked row the target. The
        // selection itself does not move.
        Storage* source = At(selected);
        Storage* target = At(index);
        // Only the rows that can take the copy are shown; nothing else starts one.
        if (!source || !target || index == 0 || index == selected || target->capacity < source->Usage()) return;
        cloneSequence = StartSequence(CloneProgress(source, target));
        return;
    }
    Storage* drive = At(index);
    if (!drive) return;
    selected = index;
    if (Button* format = formatButton.get()) format->SetInteractable(index != 0);
    if (static_cast<std::size_t>(index) < blocks.size()) {
        if (DiskBlock* block = blocks[static_cast<std::size_t>(index)].get(); block && block->background) {
            block->background->SetSprite(selectedSprite);
        }
    }
    if (InputField* name = nameInput.get()) name->SetTextWithoutNotify(drive->storageName);
    SetLockText(*drive);
    RefreshTime();
}

// An empty password means an unlocked drive, and the caption names the action on offer, not the
// present state.
void DiskManager::SetLockText(const Storage& drive) {
    if (Text* text = lockText.get()) text->SetText(frame::Localization::GetText(drive.password.empty() ? "Lock" : "Unlock"));
}

void DiskManager::FormatDisk() {
    // The system drive is never formatted under the running system (its button is off too).
    if (selected == 0 || !At(selected)) return;
    formatSequence = StartSequence(FormatProgress(At(selected)));
}

// The target is held as a reference and tested again after the loop, since the drive may disappear
// while frames pass. Cancelling on the bar stops this sequence, so the lines after the loop are
// not reached.
Sequence DiskManager::FormatProgress(Ref<Storage> target) {
    Ref<DiskManager> self(this);
    if (os::ProgressBar* bar = system ? system->ProgressBar() : nullptr) {
        bar->CallProgressBar(frame::Localization::GetText("Formatting") + "...", os::ProgressBar::kFormatColor, [self] {
            if (self) self->formatSequence.Stop();
        });
    }
    const double speed = target ? Speed(target->score, target->capacity) : 0.0;
    double progress = 0;
    while (progress < 1) {
        // Scaling by frame time makes the duration independent of the frame rate. At a speed of
        // 0.25 and frames of 0.02 s, each adds 0.005, which takes about 200 frames.
        progress += Time::deltaTime() * speed;
        if (os::ProgressBar* bar = system ? system->ProgressBar() : nullptr) bar->SetProgress(static_cast<float>(progress));
        co_await NextFrame();
    }
    if (os::ProgressBar* bar = system ? system->ProgressBar() : nullptr) bar->CloseProgressBar();
    if (Storage* drive = target.get()) {
        // Formatting also unlocks the drive; its name and uptime are left alone.
        drive->password.clear();
        drive->files = FileList();
    }
    RefreshDisks();
}

// Enters clone mode and leaves only possible targets on show: not the boot drive, not the source,
// and none whose capacity is below the source's used space. If the source uses 300, a drive of 250
// is hidden and one of 300 stays.
void DiskManager::CloneDisk() {
    Storage* source = At(selected);
    if (!source) return;
    cloneMode = true;
    Show(general, false);
    Show(clone, true);
    const std::int64_t needed = source->Usage();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        DiskBlock* block = blocks[i].get();
        if (!block) continue;
        Storage* drive = At(static_cast<int>(i));
        if (i == 0 || static_cast<int>(i) == selected || !drive || drive->capacity < needed) RowOf(*block).SetActive(false);
    }
    DrawColor();
}

void DiskManager::CancelClone() {
    cloneMode = false;
    Show(general, true);
    Show(clone, false);
    // Rows must be visible again before DrawColor counts them.
    RefreshDisks();
    DrawColor();
}

Sequence DiskManager::CloneProgress(Ref<Storage> from, Ref<Storage> target) {
    // Leaving clone mode first makes further row clicks select a drive again instead of starting
    // another copy.
    CancelClone();
    Ref<DiskManager> self(this);
    if (os::ProgressBar* bar = system ? system->ProgressBar() : nullptr) {
        bar->CallProgressBar(frame::Localization::GetText("Copying") + "...", os::ProgressBar::kCopyColor, [self] {
            if (self) self->cloneSequence.Stop();
        });
    }
    // The lower score and the smaller capacity are picked separately, perhaps from different
    // drives. Scores 400 and 600 with capacities 100000 and 200000 give 400 / 100000 × 50 = 0.2
    // per second, or five seconds.
    const double speed = from && target ? Speed(std::min(from->score, target->score), std::min(from->capacity, target->capacity)) : 0.0;
    double progress = 0;
    while (progress < 1) {
        progress += Time::deltaTime() * speed;
        if (os::ProgressBar* bar = system ? system->ProgressBar() : nullptr) bar->SetProgress(static_cast<float>(progress));
        co_await NextFrame();
    }
    if (os::ProgressBar* bar = system ? system->ProgressBar() : nullptr) bar->CloseProgressBar();
    if (from && target) {
        // The target takes over the lock together with the files, and its former files are
        // replaced. Assigning the list directly would make both drives share the same file
        // records.
        target->password = from->password;
        target->files = DeepClone(from->files);
    }
    RefreshDisks();
}

// Opens the same entry panel for locking and unlocking; OnEndEditPassword tells the two apart by
// the drive's state.
void DiskManager::LockDisk() {
    Show(general, false);
    Show(encryption, true);
    if (InputField* field = passwordInput.get()) {
        field->SetTextWithoutNotify("");
        field->ActivateInputField();
    }
}

void DiskManager::OnEndEditPassword(const std::string& password) {
    // Closing the window ends the edit too: what was typed then is not a decision.
    if (closing_) return;
    Storage* drive = At(selected);
    if (drive) {
        // On an unlocked drive the entry becomes the password, and an empty entry leaves it
        // unlocked. On a locked one a match clears the password and a mismatch changes nothing.
        // The entry panel closes in each case.
        if (drive->password.empty()) {
            drive->password = password;
        } else if (password == drive->password) {
            drive->password.clear();
        }
    }
    Show(general, true);
    Show(encryption, false);
    RefreshDisks();
    if (drive) SetLockText(*drive);
}

void DiskManager::EditName() {
    Show(nameImage, true);
    if (InputField* field = nameInput.get()) field->ActivateInputField();
}

void DiskManager::OnEndEditName(const std::string& name) {
    if (closing_) return;
    if (Storage* drive = At(selected)) {
        if (name.empty()) {
            // An empty name is refused, and the field goes back to the stored one.
            if (InputField* field = nameInput.get()) field->SetTextWithoutNotify(drive->storageName);
        } else {
            drive->storageName = name;
            RefreshDisks();
        }
    }
    Show(nameImage, false);
}

// Has no end of its own: it refreshes the uptime once a second for whichever drive is selected at
// that moment. SelectStorage refreshes too, so a new selection need not wait for the next tick.
Sequence DiskManager::ShowTime() {
    for (;;) {
        RefreshTime();
        co_await Wait(1);
    }
}

void DiskManager::RefreshTime() {
    Storage* drive = At(selected);
    if (Text* text = uptimeText.get(); text && drive) text->SetText(UptimeText(drive->uptime));
}

void DiskManager::Close() {
    // Must be set before the window goes, so that edits ended by the closing are ignored.
    closing_ = true;
    if (os::OperatingSystem* os = system.get()) {
        if (os::ProgressBar* bar = os->ProgressBar()) bar->CloseProgressBar();
        os->ReleaseResource();
    }
    App::Close();
}

}  // namespace qx::component::software
