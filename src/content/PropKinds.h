#pragma once

#include <memory>

namespace qx::platform {
class GameObject;
}

namespace qx::content {

struct CatalogueEntry;

// The catalogue kinds of the room's props with behaviours of their own:
//   bomb        goes off when knocked hard enough ("threshold"); its explosion is the model named
//               by "explode" (default the blast below); with "boxes", it first clears the boxes
//               within "range" metres
//   forceField  a volume ("volume": size, center) that moves bodies inside at "velocity"; with
//               "ignore", what passes through it goes through other things meanwhile
// Every prop takes "clatter": a sound name played when it hits something fast.
std::unique_ptr<platform::GameObject> BombItem(const CatalogueEntry& entry);
std::unique_ptr<platform::GameObject> ForceFieldItem(const CatalogueEntry& entry);
void AddClatter(platform::GameObject& go, const CatalogueEntry& entry);

// "Effects/Blast": the sparks, smoke and sound of an explosion that damages and pushes.
void RegisterPropResources();
inline constexpr const char* kBlastEffect = "Effects/Blast";

}  // namespace qx::content
