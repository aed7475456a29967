/*
 * Picks the drive to start from and lets the player change that choice. BootSystem waits, then
 * BootOperatingSystem lists the drives holding a boot file in the saved order and switches to the
 * system named by the first one. If there is none, its type is not usable, or the player asked for
 * it, the settings screen opens instead. That screen edits bootTypes in place, Refresh redraws it,
 * and SaveAndExit writes the order back to the board for the next start.
 */
#include "component/software/os/Bios.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

#include "component/Motherboard.h"
#include "component/Storage.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

namespace qx::component::software::os {

using namespace qx::platform;

namespace {

constexpr std::size_t kShownTypeLength = 24;  // characters of a boot file shown in its row

}  // namespace

void Bios::BootSystem() {
    // The delay is also the time in which PowerClicked can still set enterBios and divert the
    // start.
    Invoke([this] { BootOperatingSystem(); }, kBootDelay);
}

std::vector<BootPosition> Bios::FindBootFile() const {
    std::vector<BootPosition> found;
    Motherboard* board = Board();
    if (!board) return found;
    const std::vector<Hardware*> drives = board->GetHardwares(HardwareType::Drive);
    for (std::size_t i = 0; i < drives.size(); ++i) {
        auto* drive = dynamic_cast<Storage*>(drives[i]);
        std::shared_ptr<File> boot;
        if (drive && drive->TryGetFile(bootFile, boot)) {
            // The index counts all the board's drives, including those without a boot file,
            // because SwitchSystem receives it as the drive's place.
            found.push_back({drive->Id(), static_cast<int>(i), boot->content});
        }
    }
    // Later places of an id that occurs twice win, as they overwrite the earlier ones.
    std::unordered_map<std::int32_t, int> rank;
    const std::vector<std::int32_t>& order = board->BiosSettings.order;
    // With an order of 7, 9, 7 the id 7 ends at rank 2, behind 9 at rank 1.
    for (std::size_t i = 0; i < order.size(); ++i) rank[order[i]] = static_cast<int>(i);
    auto rankOf = [&rank](const BootPosition& p) {
        auto it = rank.find(p.id);
        // Drives missing from the saved order go last, and the stable sort keeps them in board
        // order. Drives 7, 9, 5 with a saved order of just 9 come out as 9, 7, 5.
        return it == rank.end() ? INT_MAX : it->second;
    };
    std::stable_sort(found.begin(), found.end(),
                     [&](const BootPosition& a, const BootPosition& b) { return rankOf(a) < rankOf(b); });
    return found;
}

void Bios::BootOperatingSystem() {
    bootTypes = FindBootFile();
    if (enterBios || bootTypes.empty()) {
        EnterBiosSettings();
        return;
    }
    const BootPosition& first = bootTypes.front();
    // The content must match exactly, so even a trailing line break makes it unknown. Only the
    // first entry is tried; a bad one leads to the settings, not to the next drive.
    const Template* next = first.type == "qxos" ? osTemplate : first.type == "qxos_ins" ? installerTemplate : nullptr;
    if (!next) {
        if (first.type == "qxos" || first.type == "qxos_ins") Log::Error("the firmware has no template to start " + first.type);
        EnterBiosSettings();
        return;
    }
    // Starting the next system destroys this one: nothing may follow.
    Board()->SwitchSystem(first.storage, next);
}

void Bios::EnterBiosSettings() {
    TakeResource();
    // Built just to read the label's normal colour, which Refresh needs for the rows that are not
    // selected, so this comes before it.
    if (std::unique_ptr<GameObject> sample = selectionTemplate.Build()) {
        if (Text* label = sample->GetComponentInChildren<Text>(true)) selectionColor = label->color();
    }
    Refresh();
    if (startup) startup->SetActive(false);
    if (utility) utility->SetActive(true);
}

std::string Bios::RowText(int index, const BootPosition& position) {
    std::string type = position.type.substr(0, position.type.find_first_of("\r\n"));
    std::size_t cut = 0, characters = 0;
    // Counts characters while cut moves in bytes, so a multi-byte character is never split. A line
    // of 24 characters is shown whole; one of 25 shows 24 and the ellipsis.
    while (cut < type.size() && characters < kShownTypeLength) {
        utf8::Next(type, cut);
        ++characters;
    }
    if (cut < type.size()) type = type.substr(0, cut) + "\xE2\x80\xA6";  // …
    // Index 0 with id 255 and type "qxos" reads "1. 000000FF qxos".
    return Format("{0}. {1:X8} {2}", index + 1, position.id, type);
}

void Bios::Refresh() {
    Transform* parent = selectionParent.get();
    if (!parent) return;
    ClearChildren(*parent);
    for (std::size_t i = 0; i < bootTypes.size(); ++i) {
        GameObject* row = engine().Instantiate(selectionTemplate, parent);
        if (!row) continue;
        const int index = static_cast<int>(i);
        if (Text* label = row->GetComponentInChildren<Text>(true)) {
            // The row shows text taken from a file, so markup in it must appear as plain
            // characters.
            label->SetSupportRichText(false);
            label->SetText(RowText(index, bootTypes[i]));
            label->SetColor(index == selectedStorage ? Color::white() : selectionColor);
        }
        if (Button* button = row->GetComponentInChildren<Button>(true)) {
            Ref<Bios> self(this);
            // The captured index stays right because every swap is followed by a Refresh that
            // rebuilds all rows.
            button->onClick.AddListener([self, index] {
                if (!self) return;
                self->selectedStorage = index;
                self->Refresh();
            });
        }
    }
}

void Bios::MoveUp() {
    // The top row has nowhere to go, and an index outside the list would swap beyond its ends.
    // From row 2, entries 2 and 1 trade places and the selection follows to 1.
    if (selectedStorage <= 0 || selectedStorage >= static_cast<int>(bootTypes.size())) return;
    std::swap(bootTypes[static_cast<std::size_t>(selectedStorage)], bootTypes[static_cast<std::size_t>(selectedStorage - 1)]);
    --selectedStorage;
    Refresh();
}

void Bios::MoveDown() {
    // The size is cast before subtracting, so an empty list gives -1 and returns here; unsigned
    // arithmetic would wrap to a huge number.
    if (selectedStorage < 0 || selectedStorage >= static_cast<int>(bootTypes.size()) - 1) return;
    std::swap(bootTypes[static_cast<std::size_t>(selectedStorage)], bootTypes[static_cast<std::size_t>(selectedStorage + 1)]);
    ++selectedStorage;
    Refresh();
}

void Bios::SaveAndExit() {
    if (Motherboard* board = Board()) {
        std::vector<std::int32_t> order;
        order.reserve(bootTypes.size());
        // Ids are saved, not places, so the order still holds when drives change places. Drives
        // not listed here drop out of it and rank last next time.
        for (const BootPosition& p : bootTypes) order.push_back(p.id);
        board->BiosSettings.order = std::move(order);
    }
    Exit();
}

void Bios::Exit() {
    if (Motherboard* board = Board()) board->PowerOff(true);
}

void Bios::Fault() {
    if (Motherboard* board = Board()) board->PowerOff(false);
}

void Bios::PowerClicked() {
    // An active utility panel means the settings are already open, so the button cuts the power.
    // Before that, it only asks for the settings, and BootOperatingSystem reads the flag when the
    // delay ends.
    if (utility && utility->activeSelf()) {
        if (Motherboard* board = Board()) board->PowerOff(false);
        return;
    }
    enterBios = true;
}

}  // namespace qx::component::software::os
