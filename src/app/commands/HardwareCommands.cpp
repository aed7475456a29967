/*
 * Lets a script fit, remove, switch on and inspect computer parts in the room through console
 * commands. Each handler checks its word count, resolves the item and looks for the component it
 * needs; Fail ends the command, so the code after a failed check relies on it not returning.
 * BoardOf lets the board commands accept either a bare board or the case around it, and SlotOf
 * finds a slot for insert and for callers elsewhere. Insert is the one command here that runs game
 * frames itself, so it alone has to expect its objects to vanish midway.
 */
#include "app/commands/HardwareCommands.h"

#include <cstdio>

#include "app/commands/Refs.h"
#include "app/commands/UiCommands.h"
#include "app/console/Console.h"
#include "component/AirConditioner.h"
#include "component/CPU.h"
#include "component/Case.h"
#include "component/Connector.h"
#include "component/Device.h"
#include "component/Display.h"
#include "component/HardwareSlot.h"
#include "component/ICooler.h"
#include "component/LedDisplay.h"
#include "component/Motherboard.h"
#include "component/software/os/ComputerSystem.h"
#include "platform/core/Format.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "world/Item.h"

namespace qx::app {

using namespace qx::platform;
using namespace qx::component;

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Insert gives the slot this long to take the part: at 1/60 s a frame, about sixty frames.
constexpr double kInsertWait = 1.0;  // s

std::string OneDecimal(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    std::string s = buf;
    // A small negative value such as -0.04 rounds to "-0.0"; the sign is dropped so that scripts
    // see one spelling of zero. -0.06 still gives "-0.1".
    if (s == "-0.0") s = "0.0";
    return s;
}

// A board named directly, or the one a case holds.
Motherboard& BoardOf(CommandContext& c, const std::string& ref) {
    world::Item& item = ResolveItem(c, ref);
    if (auto* board = item.GetComponent<Motherboard>()) return *board;
    if (auto* computerCase = item.GetComponent<Case>()) {
        // A missing slot, one that is not ready and one holding something other than a Motherboard
        // all fall through to the same failure, so callers never get a null board.
        HardwareSlot* slot = computerCase->motherboard.get();
        if (slot && slot->Ready()) {
            if (auto* board = dynamic_cast<Motherboard*>(slot->Hardware())) return *board;
        }
        c.Fail(ref + " holds no working motherboard");
    }
    c.Fail(ref + " is not a motherboard or a case");
}

// Moves an item at once and stops it. Without clearing both velocities, a part that was falling or
// spinning would drift off the spot in the next physics step. An item with no Rigidbody is only
// moved.
void Place(world::Item& item, Vector3 position, Quaternion rotation) {
    item.transform().SetPositionAndRotation(position, rotation);
    if (auto* body = item.GetComponent<Rigidbody>()) {
        body->SetVelocity(Vector3(0));
        body->SetAngularVelocity(Vector3(0));
    }
}

// insert REF into HOST GROUP [INDEX]: the part arrives where and as the slot would hold it, after
// leaving every volume it rested in, so that the slot hears it enter. A part that carries a
// Connector (fitted, or freed within the last second) is refused as every slot would refuse it.
void Insert(CommandContext& c) {
    if ((c.count() != 4 && c.count() != 5) || c.Arg(1) != "into") c.Fail("usage: insert REF into HOST GROUP [INDEX]");
    world::Item& item = ResolveItem(c, c.Arg(0));
    Slot& slot = SlotOf(c, c.Arg(2), c.Arg(3), c.count() == 5 ? c.Integer(4) : 0);
    // Held, or freed less than a second ago: no slot takes it, and moving it would tear at its joint.
    if (item.GetComponent<Connector>()) c.Fail("not taken");
    // The frames run below can destroy the part or the slot, so from here on both are reached
    // through these handles and tested after each advance; the plain references are not used again
    // once the game has moved.
    Ref<world::Item> part(&item);
    Ref<Slot> target(&slot);
    ConsoleHost& host = c.console().host();
    // Parked 100 units above its final place, already turned as the slot would hold it, so that it
    // is clear of the volumes it was resting in.
    Place(item, slot.HeldPosition(item) + Vector3(0, 100, 0), slot.HeldRotation());
    // Just over two frames (about 0.043 s), so that the physics gets to notice the part has left
    // before it comes back.
    host.AdvanceGame(2 * kFrame + 0.01, kFrame);
    if (!part || !target) c.Fail("not taken");
    // The held position is worked out again, since the slot's host may have moved while those
    // frames ran.
    Place(*part, target->HeldPosition(*part), target->HeldRotation());
    // A frame runs before each test, because the slot can only react to the part while the game
    // advances.
    for (double waited = 0; waited < kInsertWait; waited += kFrame) {
        host.AdvanceGame(kFrame, kFrame);
        if (!part || !target) break;
        // Being in use is not enough: a slot already occupied by another part would pass that
        // test, so the attached item must be this one.
        if (target->isUsing && target->attachedItem == part.get()) {
            c.Print("inserted");
            return;
        }
    }
    c.Fail("not taken");
}

void Pull(CommandContext& c) {
    if (c.count() != 1) c.Fail("usage: pull REF");
    world::Item& item = ResolveItem(c, c.Arg(0));
    auto* connector = item.GetComponent<Connector>();
    // A Connector alone does not prove the part is fitted, as it can outlast the joint for a
    // while; its slot must still exist and be in use.
    if (!connector || !connector->slot || !connector->slot->isUsing) c.Fail(c.Arg(0) + " is not fitted in a slot");
    connector->Break();
}

void Power(CommandContext& c) {
    if (c.count() != 1) c.Fail("usage: power REF");
    world::Item& item = ResolveItem(c, c.Arg(0));
    std::string shown;
    if (auto* computerCase = item.GetComponent<Case>()) {
        computerCase->Switch();
        // Read after Switch, so that a notice raised by this press is the one printed.
        shown = computerCase->LastNotice();
    } else if (auto* board = item.GetComponent<Motherboard>()) {
        board->Switch();
        shown = board->LastNotice();
    } else {
        c.Fail(c.Arg(0) + " has no power button");
    }
    c.PrintLines(StripRichText(shown));
}

void Board(CommandContext& c) {
    if (c.count() != 1) c.Fail("usage: board REF");
    Motherboard& board = BoardOf(c, c.Arg(0));
    c.Print(std::string("running ") + (board.Running() ? "true" : "false"));
    auto* system = board.System();
    c.Print("system " + (system ? std::string(system->SystemName()) : std::string("none")));
    c.Print("monitor " + (board.monitor ? ItemIdText(board.monitor->Id()) : std::string("none")));
    for (HardwareType type : {HardwareType::CPU, HardwareType::Cooler, HardwareType::GPU, HardwareType::RAM,
                              HardwareType::Drive, HardwareType::Output, HardwareType::Supply}) {
        c.Print(std::string(HardwareTypeName(type)) + " " + std::to_string(board.GetHardwares(type).size()));
    }
    // Required comes first in the printed pair, summed over the board's parts; available is summed
    // over the supplies only.
    const float required = Motherboard::GetWattage(board.GetAllHardwares(false));
    const float available = Motherboard::GetWattage(board.GetHardwares(HardwareType::Supply));
    c.Print("wattage " + FloatToString(required) + "/" + FloatToString(available));
}

void Temperature(CommandContext& c) {
    if (c.count() > 1) c.Fail("usage: temperature [REF]");
    // With no REF the answer is the static air conditioner value, which belongs to no single item.
    if (c.count() == 0) {
        c.Print(OneDecimal(AirConditioner::temperature));
        return;
    }
    world::Item& item = ResolveItem(c, c.Arg(0));
    if (auto* cpu = item.GetComponent<CPU>()) {
        c.Print(OneDecimal(cpu->temperature));
    } else if (auto* cooler = item.GetComponent<ICooler>()) {
        c.Print(OneDecimal(cooler->Temperature()));
    } else {
        c.Fail(c.Arg(0) + " is not a processor or a cooler");
    }
}

void Damaged(CommandContext& c) {
    if (c.count() != 1) c.Fail("usage: damaged REF");
    auto* part = ResolveItem(c, c.Arg(0)).GetComponent<Hardware>();
    if (!part) c.Fail(c.Arg(0) + " is not a computer part");
    c.Print(part->Damaged() ? "true" : "false");
}

void Link(CommandContext& c) {
    if (c.count() != 2) c.Fail("usage: link MONITOR BOARD");
    auto* display = ResolveItem(c, c.Arg(0)).GetComponent<Display>();
    if (!display) c.Fail(c.Arg(0) + " is not a screen");
    Motherboard& board = BoardOf(c, c.Arg(1));
    // Checked before ConnectMonitor, so a refused screen leaves the board's present link
    // untouched.
    if (display->Damaged()) c.Fail(c.Arg(0) + " is broken");
    board.ConnectMonitor(*display);
}

// devices REF: what the board reaches wirelessly, as its system would list it.
void Devices(CommandContext& c) {
    if (c.count() != 1) c.Fail("usage: devices REF");
    Motherboard& board = BoardOf(c, c.Arg(0));
    for (Device* device : board.FindWirelessDevices()) {
        c.Print(ItemIdText(device->Id()) + " " + std::to_string(device->DeviceType()) + " " + device->DeviceName());
    }
}

// display REF: a screen's link and what it shows.
void DisplayState(CommandContext& c) {
    if (c.count() != 1) c.Fail("usage: display REF");
    auto* display = ResolveItem(c, c.Arg(0)).GetComponent<Display>();
    if (!display) c.Fail(c.Arg(0) + " is not a screen");
    c.Print("board " + (display->currentBoard ? ItemIdText(display->currentBoard->Id()) : std::string("none")));
    c.Print(std::string("powered ") + (display->Power() ? "true" : "false"));
    // A display without a noSignal object reports false, the same as one whose object is inactive.
    c.Print(std::string("no-signal ") + (display->noSignal && display->noSignal->activeSelf() ? "true" : "false"));
    c.Print(std::string("broken ") + (display->Damaged() ? "true" : "false"));
}

// led REF: what an LED display shows. Its dots are a texture on the room's model, not text, so
// this is how a script sees an upload arrive and play.
void LedState(CommandContext& c) {
    if (c.count() != 1) c.Fail("usage: led REF");
    auto* led = ResolveItem(c, c.Arg(0)).GetComponent<LedDisplay>();
    if (!led) c.Fail(c.Arg(0) + " is not an LED display");
    // Whatever is neither Custom nor Temperature is reported as "clock", so a new display type
    // would need its own case here.
    const char* type = led->type == LedDisplay::DisplayType::Custom        ? "custom"
                       : led->type == LedDisplay::DisplayType::Temperature ? "temperature"
                                                                           : "clock";
    c.Print(std::string("type ") + type);
    c.Print("frames " + std::to_string(led->customTextures.size()));
    std::string showing = "none";
    if (led->mat) {
        const std::shared_ptr<Texture> shown = led->mat->mainTexture();
        for (std::size_t i = 0; i < led->customTextures.size(); ++i) {
            // Textures are matched by identity, not by content, and numbered from 1: a match at
            // index 0 prints "1". It stays "none" when the material is missing or shows a texture
            // that is not in the custom list.
            if (shown && shown == led->customTextures[i]) showing = std::to_string(i + 1);
        }
    }
    c.Print("showing " + showing);
}

// The canvas a board's system shows on: the one its screen holds it in.
Canvas* BoardCanvas(CommandContext& c, const std::string& ref) {
    Motherboard& board = BoardOf(c, ref);
    auto* system = board.System();
    RectTransform* rect = system ? system->Screen() : nullptr;
    // Null when the board has no system, the system has no screen, or no canvas lies above it;
    // only a REF that leads to no board fails the command.
    return rect ? rect->gameObject().GetComponentInParent<Canvas>() : nullptr;
}

}  // namespace

// Indices count from 0. A case's "motherboard" is a single slot outside the External groups, so it
// is handled first and accepts index 0 only; for other names, cases and boards share the same
// group lookup.
Slot& SlotOf(CommandContext& c, const std::string& host, const std::string& group, int index) {
    world::Item& item = ResolveItem(c, host);
    Motherboard::External* external = nullptr;
    if (auto* computerCase = item.GetComponent<Case>()) {
        if (group == "motherboard") {
            if (index != 0 || !computerCase->motherboard) c.Fail(host + " has no motherboard slot " + std::to_string(index));
            return *computerCase->motherboard;
        }
        external = &computerCase->external;
    } else if (auto* board = item.GetComponent<Motherboard>()) {
        external = &board->external;
    } else {
        c.Fail(host + " has no slots");
    }
    auto* slots = external->Group(group);
    if (!slots) c.Fail("unknown slot group " + group + " (CPU, CPU_fan, GPU, RAM, drive, output, supply, usb, motherboard)");
    // The negative test must precede the cast to an unsigned type. With four slots, 0 to 3 pass
    // while -1 and 4 fail, and a null entry inside the range is reported as a missing slot too.
    if (index < 0 || index >= static_cast<int>(slots->size()) || !(*slots)[static_cast<std::size_t>(index)])
        c.Fail(host + " has no " + group + " slot " + std::to_string(index));
    return *(*slots)[static_cast<std::size_t>(index)];
}

void RegisterHardwareCommands(Console& console) {
    console.Register("insert", Insert, "insert REF into HOST GROUP [INDEX]");
    console.Register("pull", Pull, "pull REF");
    console.Register("power", Power, "power REF");
    console.Register("board", Board, "board REF");
    console.Register("temperature", Temperature, "temperature [REF]");
    console.Register("damaged", Damaged, "damaged REF");
    console.Register("link", Link, "link MONITOR BOARD");
    console.Register("devices", Devices, "devices REF");
    console.Register("display", DisplayState, "display REF");
    console.Register("led", LedState, "led REF");
    // BoardCanvas is private to this source, so the UI commands get it as a callback; until this
    // runs they have no such lookup from here.
    SetBoardCanvasLookup(BoardCanvas);
}

}  // namespace qx::app
