#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Resources.h"

namespace qx::platform {
class Button;
class Graphic;
class Image;
class Text;
class Transform;
struct Sprite;
}  // namespace qx::platform

namespace qx::ui {

// One row's content.
struct ListViewItem {
    std::string text;
    std::shared_ptr<platform::Sprite> icon;  // none keeps the row template's icon
};

// One row of a list view, made from the list's row template.
class ListViewElement : public platform::Component {
public:
    platform::Ref<platform::Image> icon;
    platform::Ref<platform::Text> text;
    platform::Ref<platform::Graphic> graphic;  // the row's highlight
    platform::Ref<platform::Button> Button;    // taken from the row when it is made

    void Awake() override;
};

// The game's list widget: rows made from a template, one of them selected (or none: -1).
class ListView : public platform::Component {
public:
    platform::Template itemTemplate{"ListViewElement", nullptr};
    platform::Ref<platform::Transform> itemParent;  // this object's transform unless set
    int selectedIndex = -1;
    std::vector<platform::Ref<ListViewElement>> items;
    platform::Event<int> SelectedIndexChanged;

    int SelectedIndex() const { return selectedIndex; }
    // A different value is stored and announced; the same value does nothing.
    void SetSelectedIndex(int index);

    void Add(const ListViewItem& item);
    void AddRange(const std::vector<ListViewItem>& list);
    // Highlights the row at index alone (at once) and selects it.
    void UpdateSelection(int index);
    // Ignored outside the rows. Any selection is cleared (and announced).
    void RemoveAt(int index);
    void Clear();

    void Awake() override;

private:
    void ResetSelection();
};

}  // namespace qx::ui
