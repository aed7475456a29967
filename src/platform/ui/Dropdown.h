#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/Object.h"
#include "platform/ui/Selectable.h"

namespace qx::platform {

struct Sprite;
class Text;
class Image;

// A choice among options: shows the chosen one; a tap opens a list of all of them above
// everything else, and a tap on an option (or outside the list) closes it.
class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler, public ICancelHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    Event<int> onValueChanged;

    const std::vector<OptionData>& options() const { return options_; }
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);
    void ClearOptions();

    int value() const { return value_; }
    // Kept to the options; raises onValueChanged when it changed.
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    void RefreshShownValue();

    // Shows the chosen option's text (and picture).
    void SetCaptionText(Text* text);
    void SetCaptionImage(Image* image);
    Text* captionText() const { return caption_.get(); }

    // The list: rows of this height, this font size, at most this tall before it scrolls.
    float itemHeight = 30;
    int itemFontSize = 14;
    float maxListHeight = 200;
    Color listColor{1, 1, 1, 1};
    Color itemTextColor{0.2f, 0.2f, 0.2f, 1};

    bool isExpanded() const { return static_cast<bool>(list_); }
    void Show();
    void Hide();
    // The open list's rows, in option order (tests and the console tap them).
    GameObject* list() const { return list_.get(); }

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit() override { Show(); }
    void OnCancel() override { Hide(); }
    void OnDisable() override;

private:
    void Set(int v, bool notify);

    std::vector<OptionData> options_;
    int value_ = 0;
    Ref<Text> caption_;
    Ref<Image> captionImage_;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};

}  // namespace qx::platform
