/*
 * Builds rows from a template, keeps them in items in the order they were added, and reports which
 * one is selected. A click finds its row's place in items and goes through UpdateSelection, which
 * sets the highlights, to SetSelectedIndex, which stores and announces the index. Removing a row
 * resets the selected index, since the places of the rows after it shift.
 */
#include "ui/ListView.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace qx::ui {

using namespace qx::platform;

void ListViewElement::Awake() {
    // The platform:: prefix is needed: the member Button hides the type's name inside this class.
    if (!Button) Button = GetComponent<platform::Button>();
}

void ListView::Awake() {
    if (!itemParent) itemParent = &transform();
}

void ListView::SetSelectedIndex(int index) {
    if (index == selectedIndex) return;
    // Stored before the event, so a listener that reads SelectedIndex gets the new value.
    selectedIndex = index;
    SelectedIndexChanged.Raise(index);
}

void ListView::Add(const ListViewItem& item) {
    Transform* parent = itemParent ? itemParent.get() : &transform();
    GameObject* row = Instantiate(itemTemplate, parent);
    if (!row) {
        Log::Error("ListView " + name() + " has no row template");
        return;
    }
    ListViewElement* element = row->GetComponentInChildren<ListViewElement>(true);
    if (!element) {
        Log::Error("the row template of ListView " + name() + " has no ListViewElement");
        Destroy(row);
        return;
    }
    // The search above includes inactive objects, whose Awake may not have run yet, so the button
    // is looked up here as well.
    if (!element->Button) element->Button = element->GetComponent<platform::Button>();
    if (Graphic* highlight = element->graphic.get()) highlight->CrossFadeAlpha(0, 0, true);
    if (Text* t = element->text.get()) t->SetText(item.text);
    if (item.icon) {
        if (Image* i = element->icon.get()) i->SetSprite(item.icon);
    }
    items.emplace_back(element);
    if (platform::Button* button = element->Button.get()) {
        // The row's place is looked up at the click, so removing rows above it needs no rebinding.
        Ref<ListViewElement> self(element);
        button->onClick.AddListener([this, self] {
            // With rows A, B and C, removing A makes a click on C select 1 instead of 2.
            auto it = std::find(items.begin(), items.end(), self);
            if (self && it != items.end()) UpdateSelection(static_cast<int>(it - items.begin()));
        });
    }
}

void ListView::AddRange(const std::vector<ListViewItem>& list) {
    for (const ListViewItem& item : list) Add(item);
}

void ListView::UpdateSelection(int index) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i]) continue;
        if (Graphic* highlight = items[i]->graphic.get()) {
            // An index of -1 matches no row and so turns the highlights off.
            highlight->CrossFadeAlpha(static_cast<int>(i) == index ? 1.0f : 0.0f, 0, true);
        }
    }
    SetSelectedIndex(index);
}

namespace {
// The row's own object: the element may sit below the row's root.
GameObject* RowOf(ListViewElement& element, const Transform* parent) {
    // Climbs until the next object up is the list's row parent: for an element in a panel inside a
    // row, it returns the row. It also stops at an object without a parent.
    GameObject* row = &element.gameObject();
    while (row->parent() && &row->parent()->transform() != parent) row = row->parent();
    return row;
}
}  // namespace

void ListView::ResetSelection() {
    if (selectedIndex == -1) return;
    selectedIndex = -1;
    SelectedIndexChanged.Raise(-1);
}

void ListView::RemoveAt(int index) {
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    if (ListViewElement* element = items[static_cast<std::size_t>(index)].get()) {
        // Gone from the screen now; the object itself goes at the end of the frame.
        GameObject* row = RowOf(*element, itemParent ? itemParent.get() : &transform());
        row->SetActive(false);
        Destroy(row);
    }
    // Erased before the announcement, so listeners see the list without the row.
    items.erase(items.begin() + index);
    ResetSelection();
}

void ListView::Clear() {
    for (auto& item : items) {
        if (ListViewElement* element = item.get()) {
            GameObject* row = RowOf(*element, itemParent ? itemParent.get() : &transform());
            row->SetActive(false);
            Destroy(row);
        }
    }
    items.clear();
    ResetSelection();
}

}  // namespace qx::ui
