#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "component/Motherboard.h"

namespace qx::platform {
class GameObject;
}
namespace qx::component {
class AirConditioner;
class FanSpin;
class Hardware;
class HardwareSlot;
}  // namespace qx::component

namespace qx::content {

struct CatalogueEntry;

// The catalogue kinds of computer parts (assets/catalogue/hardware-*.json):
//   case               Case: "slots" (groups motherboard, drive, usb, supply, output, …),
//                      "button": {"part", "on": emission colour}
//   motherboard        Motherboard: "slots" (CPU, CPU_fan, GPU, RAM, usb, …), "wirelessRange" (m),
//                      "bios" (system template, default "Systems/Bios", else the test system),
//                      "beep" (sound), "explode" (effect template)
//   processor          CPU: "defaultFrequency" (GHz), "heat", "burnTemp", "burnedColor", "surface"
//   airCooler          Cooler: "cooling", "coolingWithoutPower", "burnTemp", "fan"
//   nitrogenContainer  ContainerCooler: "loss" (per second), "cooling", "vapour": {"pos"},
//                      "liquid": {"part", "fill", "maxWobble"} (a sloshing surface)
//   nitrogenTank       LiquidNitrogenTank: "lid" (a hinged model), "refill": {"pos", "size"}
//   part               plain Hardware: graphics cards, memory modules, anything without a class
//   output             Hardware whose "light" (a part) shows while powered
//   supply             Supply: "sound" (fan hum), "fan", "spark" (effect template)
//   generator          an item whose "field": {"center", "size"} powers the parts inside it
//   airConditioner     an AirConditioner unit dressed as DressAirConditioner says ("item": true
//                      makes it a world item)
//
// Every part kind takes the item fields ("info", "match", "slotOffset") and "capacity" (MB),
// "score", "wattage" (W), "knocks": {"breakForce"} (a Breakable). A "fan" is {"part", "speed",
// "maxSpeed", "damping"}: the named part spins about its own up axis.
//
// A slot is {"group", "target" (tag; by group when absent: CPU, Cooler, GPU, RAM, Drive, USB,
// Output, Supply, Motherboard), "matches" (codes), "pos", "rot", "size" (the volume), "center",
// "insert" and "insertRot" (where the held part's origin goes, in the slot's frame), "breakForce",
// "setParent", "name"}. Parts put their origin where they touch their slot (a cooler's at its
// underside), so any cooler sits on any processor of its board. A cooler's underside is a thin
// collider of its own: the processor's probe starts a few millimetres below it, nearer than a big
// box's collision margin lets a ray see that box.
//
// Slot volumes of the catalogue, for the models of other parts: a drive bay (tag "Drive") holds a
// drive's centre in a 106 × 30 × 150 mm box, its long side along z; a USB port (tag "USB") holds a
// stick's centre in a 25 × 20 × 60 mm box, lying along z; a light rail (tag "Output") a strip's
// centre in a 30 × 20 × 290 mm box.
//
// Compatibility codes: boards 1 ATX, 2 E-ATX, 3 Mini-ITX (a case's board slot lists the sizes it
// takes); processor sockets 10 and 11; memory 4 (DDR4) and 5 (DDR5). Graphics cards, coolers,
// supplies and drives fit any slot of their group.
void RegisterHardwareKinds();

// For the kinds of other parts (drives, screens, devices): the part fields of an entry, and its
// slots (each added to its group of `external`; the case's board slot is returned).
void ApplyHardwareFields(component::Hardware& part, const CatalogueEntry& entry);
component::HardwareSlot* AddSlots(platform::GameObject& root, const CatalogueEntry& entry,
                                  component::Motherboard::External& external);
component::FanSpin* AddFan(platform::GameObject& root, const CatalogueEntry& entry);

// Gives a room's air conditioner its blown air, snowfall, snow layer and sounds. `desc` may hold
// "button" and "knob" (parts), "smoke": {"pos", "rot"}, "snow": {"area", "fall", "layer",
// "thickness"}, the target range ("minTemperature", "maxTemperature"), the knob's travel
// ("minSlider", "maxSlider"), and the layer's world heights ("minHeight", "maxHeight").
void DressAirConditioner(component::AirConditioner& ac, const nlohmann::ordered_json& desc, const std::string& where);

}  // namespace qx::content
