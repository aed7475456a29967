#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextLayout.h"

namespace qx::platform {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// A label. Its text keeps its markup (RichText.h); the runs and lines are worked out when they are
// read and kept until the text, its settings, its width or the measurer change.
class Text : public Graphic, public ILayoutElement {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text);

    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle style);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment);
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool value);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode mode);
    // The font's name for the back end ("" is the game's default font).
    const std::string& font() const { return font_; }
    void SetFont(std::string font);

    // The styled runs of the text (one plain run when rich text is off).
    const std::vector<TextRun>& runs() const;
    // What a reader sees: the text without its markup.
    const std::string& plainText() const;
    // Lines placed in the current rectangle.
    const TextLayout& layout() const;

    float preferredWidth() const;
    float preferredHeight() const;

    void CalculateLayoutInput(int axis) override;
    float minSize(int axis) const override { (void)axis; return 0; }
    float preferredSize(int axis) const override { return preferred_[axis]; }

private:
    void Changed(bool sizeChanged);
    TextLayoutSettings Settings(float wrapWidth) const;
    void Measure(TextLayout& layout, float wrapWidth) const;

    std::string text_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    float lineSpacing_ = 1;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    std::string font_;
    float preferred_[2] = {0, 0};

    // Caches, each valid for one content version (and measurer generation).
    std::uint32_t content_ = 1;
    mutable std::vector<TextRun> runs_;
    mutable std::string plain_;
    mutable std::uint32_t runsFor_ = 0;
    mutable TextLayout layout_;
    mutable std::uint32_t layoutFor_ = 0, layoutGeneration_ = 0;
    mutable Rect layoutRect_;
    mutable TextLayout scratch_;
    // Preferred sizes, kept for one content version, measurer generation and (for the height) width.
    mutable std::uint32_t widthFor_ = 0, widthGeneration_ = 0;
    mutable float preferredWidth_ = 0;
    mutable std::uint32_t heightFor_ = 0, heightGeneration_ = 0;
    mutable float heightWidth_ = -2, preferredHeight_ = 0;
};

}  // namespace qx::platform
