/*
 * Keeps a list of options and a chosen index, and builds its popup from scratch on each opening.
 * Changes to the options, value or caption targets go through RefreshShownValue, which updates the
 * caption. Show creates two objects, a full-canvas blocker and a scrolling list of toggles;
 * tapping a row sets the value and then calls Hide, which discards both. The refs to these objects
 * double as the open or closed state.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace qx::platform {
namespace {
// Above every other canvas, so the open list is never covered.
constexpr int kListSortingOrder = 30000;
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options_.push_back(OptionData{t, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    // Back to the first index without raising onValueChanged.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
    // With three options 7 becomes 2 and -1 becomes 0. The empty case is split off because
    // std::clamp needs its upper bound not to be below its lower one.
    v = options_.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
    // Choosing the current option again raises nothing.
    if (v == value_) return;
    value_ = v;
    RefreshShownValue();
    if (notify) onValueChanged.Raise(value_);
}

void Dropdown::SetCaptionText(Text* text) {
    caption_ = text;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* image) {
    captionImage_ = image;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    const OptionData* option = value_ >= 0 && value_ < static_cast<int>(options_.size()) ? &options_[static_cast<std::size_t>(value_)] : nullptr;
    if (Text* t = caption_.get()) t->SetText(option ? option->text : std::string());
    if (Image* i = captionImage_.get()) {
        i->SetSprite(option ? option->image : nullptr);
        // An option without a picture switches the image off instead of leaving it on with no
        // sprite.
        i->SetEnabled(option && option->image);
    }
}

void Dropdown::OnPointerClick(PointerEventData& data) {
    (void)data;
    Show();
}

void Dropdown::Show() {
    // The list_ test keeps a second tap from building another list over the open one.
    if (!isActiveAndEnabled() || !IsInteractable() || list_) return;
    Canvas* parentCanvas = gameObject().GetComponentInParent<Canvas>();
    if (!parentCanvas) return;
    Canvas& root = parentCanvas->rootCanvas();

    // A see-through blocker over the whole canvas closes the list when tapped.
    GameObject* blocker = root.gameObject().CreateChild<RectTransform>("Blocker");
    static_cast<RectTransform&>(blocker->transform()).Stretch();
    Canvas& blockerCanvas = blocker->AddComponent<Canvas>();
    blockerCanvas.SetOverrideSorting(true);
    // One below the list, so rows get taps first and the blocker catches those that miss the list.
    blockerCanvas.SetSortingOrder(kListSortingOrder - 1);
    blocker->AddComponent<Image>().SetColor(Color::clear());
    blocker->AddComponent<Button>().onClick.AddListener([this] { Hide(); });
    blocker_ = blocker;

    GameObject* list = gameObject().CreateChild<RectTransform>("Dropdown List");
    auto& listRect = static_cast<RectTransform&>(list->transform());
    // At the default sizes three options give 90, while ten would need 300 and are held to 200;
    // the content keeps its full 300 and scrolls.
    const float height = std::min(maxListHeight, itemHeight * static_cast<float>(options_.size()));
    // Anchored along the dropdown's bottom edge with the pivot at its own top, the list hangs
    // below and matches its width.
    listRect.SetAnchors(Vector2(0, 0), Vector2(1, 0));
    listRect.SetPivot(Vector2(0.5f, 1));
    listRect.SetSizeDelta(Vector2(0, height));
    listRect.SetAnchoredPosition(Vector2(0, 0));
    Canvas& listCanvas = list->AddComponent<Canvas>();
    listCanvas.SetOverrideSorting(true);
    listCanvas.SetSortingOrder(kListSortingOrder);
    list->AddComponent<Image>().SetColor(listColor);
    list->AddComponent<RectMask2D>();
    auto& scroll = list->AddComponent<ScrollRect>();
    scroll.movementType = ScrollRect::MovementType::Clamped;

    GameObject* content = list->CreateChild<RectTransform>("Content");
    auto& contentRect = static_cast<RectTransform&>(content->transform());
    contentRect.SetAnchors(Vector2(0, 1), Vector2(1, 1));
    contentRect.SetPivot(Vector2(0.5f, 1));
    contentRect.SetSizeDelta(Vector2(0, itemHeight * static_cast<float>(options_.size())));
    auto& layout = content->AddComponent<VerticalLayoutGroup>();
    layout.SetChildForceExpand(true, false);
    scroll.SetContent(&contentRect);

    for (std::size_t i = 0; i < options_.size(); ++i) {
        GameObject* item = content->CreateChild<RectTransform>("Item " + std::to_string(i) + ": " + options_[i].text);
        auto& element = item->AddComponent<LayoutElement>();
        element.SetPreferredHeight(itemHeight);
        auto& background = item->AddComponent<Image>();
        background.SetColor(listColor);
        auto& toggle = item->AddComponent<Toggle>();
        toggle.SetTargetGraphic(&background);
        // Set before the listener is added and without notifying, so marking the current row
        // cannot choose it and close the list.
        toggle.SetIsOnWithoutNotify(static_cast<int>(i) == value_);
        GameObject* label = item->CreateChild<RectTransform>("Item Label");
        static_cast<RectTransform&>(label->transform()).Stretch(4);
        auto& text = label->AddComponent<Text>();
        text.SetText(options_[i].text);
        text.SetFontSize(itemFontSize);
        text.SetColor(itemTextColor);
        text.SetAlignment(TextAnchor::MiddleLeft);
        // Lets the tap land on the row's background rather than its text.
        text.SetRaycastTarget(false);
        const int index = static_cast<int>(i);
        // The toggle's new state is ignored: tapping the row that is already on must still close
        // the list.
        toggle.onValueChanged.AddListener([this, index](bool) {
            SetValue(index);
            Hide();
        });
    }
    list_ = list;
}

void Dropdown::Hide() {
    // Removed at the end of the frame; forgetting them now lets the list open again at once.
    if (GameObject* list = list_.get()) {
        // Takes the list off the screen now, ahead of its removal.
        list->SetActive(false);
        Destroy(list);
    }
    if (GameObject* blocker = blocker_.get()) {
        blocker->SetActive(false);
        Destroy(blocker);
    }
    list_ = nullptr;
    blocker_ = nullptr;
}

void Dropdown::OnDisable() {
    // The blocker hangs under the root canvas, not under this object, so it would stay behind and
    // keep catching taps if it were not removed here.
    Hide();
    Selectable::OnDisable();
}

}  // namespace qx::platform
