/*
 * Fills the window once from the motherboard and the drives, then keeps only the temperature up to
 * date. Start stores the processor in cpu, and the ShowTemperature sequence reads it from there.
 * Descriptions, sizes and graphics rows are not read again while the window is open.
 */
#include "component/software/Info.h"

#include "component/CPU.h"
#include "component/HardwareSlot.h"
#include "component/Motherboard.h"
#include "component/Storage.h"
#include "component/software/os/OperatingSystem.h"
#include "frame/Localization.h"
#include "platform/core/Format.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "save/Conversion.h"

namespace qx::component::software {

using namespace qx::platform;
using save_management::Conversion;

namespace {

void SetText(const Ref<Text>& text, const std::string& value) {
    if (Text* t = text.get()) t->SetText(value);
}

}  // namespace

void Info::Start() {
    App::Start();
    gpuTexts.clear();
    // A row's value is its last label (a name may come before it).
    for (const Ref<GameObject>& row : gpuInfo) {
        std::vector<Text*> texts;
        if (row) texts = row->GetComponentsInChildren<Text>(true);
        // A row without a label still gets an empty entry, so gpuTexts[i] stays the label of
        // gpuInfo[i].
        gpuTexts.emplace_back(texts.empty() ? nullptr : texts.back());
    }

    const os::OperatingSystem* os = system.get();
    const Motherboard* board = os ? os->Board() : nullptr;
    std::int64_t memory = 0, drives = 0;
    std::vector<HardwareSlot*> graphics;
    if (board) {
        for (Hardware* part : board->GetHardwares(HardwareType::CPU)) {
            // The first part that really is a CPU wins; the cast skips null entries and other
            // types.
            if (auto* processor = dynamic_cast<CPU*>(part)) {
                cpu = processor;
                break;
            }
        }
        for (const Hardware* part : board->GetHardwares(HardwareType::RAM)) memory += part->capacity;
        graphics = board->GetSlots(HardwareType::GPU);
    }
    if (os) {
        for (const Ref<Storage>& drive : os->AllStorage()) {
            if (const Storage* d = drive.get()) drives += d->capacity;
        }
    }
    SetText(cpuText, cpu ? world::Item::TranslateBracket(cpu->info) : std::string());
    SetText(ramText, Conversion::Size(memory));
    SetText(storageText, Conversion::Size(drives));
    for (std::size_t i = 0; i < gpuInfo.size(); ++i) {
        GameObject* row = gpuInfo[i].get();
        if (!row) continue;
        // With four rows and two graphics slots, rows 0 and 1 show and rows 2 and 3 are hidden.
        row->SetActive(i < graphics.size());
        if (i >= graphics.size()) continue;
        const HardwareSlot* slot = graphics[i];
        // A slot that is not ready reads as empty, even if it holds a card.
        const Hardware* card = slot && slot->Ready() ? slot->Hardware() : nullptr;
        SetText(gpuTexts[i], card ? world::Item::TranslateBracket(card->info) : frame::Localization::GetText("(Empty)"));
    }
    // Started last, when cpu is already set.
    StartSequence(ShowTemperature());
}

Sequence Info::ShowTemperature() {
    for (;;) {
        // The Ref is looked up anew in each round. Without a processor the label keeps its last
        // text and the loop goes on waiting.
        if (const CPU* processor = cpu.get()) SetText(cpuTempText, Format("{0:0}", processor->temperature) + "°C");
        co_await Wait(kInterval);
    }
}

}  // namespace qx::component::software
