#pragma once

namespace qx::component {
class Hardware;
}

namespace qx::content {

// The context button a running screen offers to the player standing in front of it.
inline constexpr const char* kZoomInteraction = "Zoom";

struct CatalogueEntry;

// The catalogue kinds of drives, screens and wireless devices (assets/catalogue/devices.json):
//   drive            Storage: the part fields, "breakable", "health", "storageName", "files"
//                    ([{"path", "content", "hidden", "size"}]: what the drive comes with)
//   monitor          Monitor: "screen" (below); the canvas hangs 1 mm in front of the panel
//   texturedMonitor  TexturedMonitor: "screen" with "width", "height" (texture pixels); the panel
//                    is tagged "Monitor" and touched through a box collider of its own
//   projector        Projector: "screen" with "width", "height" and "lens": {"pos", "rot",
//                    "fov", "near", "far"} where the picture leaves it
//   printer          Printer: "deviceName", "deviceType", "printer": {"tray" and "light" (parts),
//                    "pivot" (pos), "endPoint", "steps" (seconds in the sound), "sheet" (the spawnId
//                    of a printed sheet), "paper" (sheets in the tray), "sound", "refill"}
//   ink              PrinterInk tagged by the model: "inks", the letters of what it refills ("ymck")
//   camera           CameraDevice: "camera": {"pos", "rot", "fov", "fps"}
//   ledDisplay       LedDisplay: "display": {"part" (the dot matrix), "type": clock | temperature |
//                    custom, "resolution" [x, y], "interval" (s)}
// "screen" is {"part" (the panel, default "Panel"), "canvas" [width, height] in interface units,
// "broken" (the panel's colour once broken)}. Every kind takes the item fields; the screens and
// drives also the part fields of the hardware kinds.
void RegisterDeviceKinds();

// Gives a part the coloured light of its model's part named "Led" (memory, coolers, light strips):
// a Led on the part, shining through that part's renderer. Parts without one are left alone.
void AddLights(component::Hardware& part, const CatalogueEntry& entry);

}  // namespace qx::content
