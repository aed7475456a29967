#pragma once

#include <memory>
#include <string>
#include <vector>

namespace qx::platform {
class GameObject;
}
namespace qx::world {
class Item;
}

namespace qx::content {

struct CatalogueEntry;

// The catalogue kinds of the room's world items and furniture:
//   furniture, prop      an item with a body (desk, shelf, sofa, bed, table, cupboard, carpet,
//                        plant; mugs, books, boxes)
//   seat                 a chair the player sits on ("seatPos", "standDistance", "replacement")
//   lamp                 a lamp item with a light source ("light": pos, color, intensity, range)
//   hook                 hangs itself on walls ("detectInterval", "detectDistance", "hookOffset")
//   glue                 a glue tube, tagged "Glue"
//   crate                a packing crate: "opened" (the model left after the hammer), "content"
//                        (the model it unpacks), "contentOffset", "contentRotation"
//   breakable            shatters ("debris" model, "force", "destroyTime", "glass", "sound")
//   debris               pieces with bodies of their own, not an item
//   paint                a surface with a custom picture ("canvas": the part that shows it)
//   paper                printed paper or a banner ("canvas", "matIndex")
//   frame                a picture frame taking printed paper ("canvas", "matIndex")
// Every item kind also takes "info", "match", "slotOffset" and "childItems" ([{"part", "id"}]:
// sub-parts whose own pose is saved).
void RegisterItemKinds();
std::vector<std::string> ItemKindNames();

// What an object of one of these kinds promises to carry: "" when it does, otherwise what is
// missing. Kinds that are not these answer "".
std::string CheckItemKind(const std::string& kind, const platform::GameObject& object);

// For the builders of other kinds of items: the model of the entry, and the item fields of the
// entry on an Item (or subclass) of the object.
std::unique_ptr<platform::GameObject> BuildModel(const CatalogueEntry& entry);
void ApplyItemFields(world::Item& item, const CatalogueEntry& entry);
// Adds a ChildItem for every "childItems" entry.
void AddChildItems(platform::GameObject& object, const CatalogueEntry& entry);

}  // namespace qx::content
