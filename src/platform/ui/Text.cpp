/*
 * Setters store a property and bump a version counter, and readers rebuild their cached result
 * when its stamp no longer matches. Runs are parsed from the text, measured into lines by
 * TextLayout, and then placed in the rectangle. Preferred sizes take the same measuring path
 * through a separate scratch layout, so asking for them leaves the placed lines alone.
 */
#include "platform/ui/Text.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/TextMetrics.h"

namespace qx::platform {

// The counter starts at 1 and the stamps at 0, so each cache is built on its first read. Pass
// false when the preferred size cannot change, which spares a layout pass, though the cached lines
// are still rebuilt.
void Text::Changed(bool sizeChanged) {
    ++content_;
    SetVerticesDirty();
    if (sizeChanged) SetLayoutDirty();
}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Changed(true);
}

void Text::SetFontSize(int size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    Changed(true);
}

void Text::SetFontStyle(FontStyle style) {
    if (style == fontStyle_) return;
    fontStyle_ = style;
    Changed(true);
}

void Text::SetAlignment(TextAnchor alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    // Alignment moves lines without resizing them, so no new layout is requested.
    Changed(false);
}

void Text::SetSupportRichText(bool value) {
    if (value == richText_) return;
    richText_ = value;
    Changed(true);
}

void Text::SetLineSpacing(float spacing) {
    if (spacing == lineSpacing_) return;
    lineSpacing_ = spacing;
    Changed(true);
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    if (mode == horizontalOverflow_) return;
    horizontalOverflow_ = mode;
    Changed(true);
}

void Text::SetVerticalOverflow(VerticalWrapMode mode) {
    if (mode == verticalOverflow_) return;
    verticalOverflow_ = mode;
    Changed(false);
}

void Text::SetFont(std::string font) {
    if (font == font_) return;
    font_ = std::move(font);
    Changed(true);
}

// The plain text is rebuilt together with the runs, so the two stay in step. The returned
// reference shows new contents once the runs are read again after a change.
const std::vector<TextRun>& Text::runs() const {
    if (runsFor_ != content_) {
        runsFor_ = content_;
        if (richText_) {
            ParseRichText(text_, runs_);
        } else {
            runs_.clear();
            if (!text_.empty()) {
                runs_.emplace_back();
                runs_.back().text = text_;
            }
        }
        plain_.clear();
        for (const TextRun& run : runs_) plain_ += run.text;
    }
    return runs_;
}

const std::string& Text::plainText() const {
    // Called for its side effect of refreshing plain_.
    runs();
    return plain_;
}

TextLayoutSettings Text::Settings(float wrapWidth) const {
    TextLayoutSettings s;
    s.size = static_cast<float>(fontSize_);
    // These are defaults for the whole label. TextLayout combines them with each run's own flags,
    // so a run can add bold but not remove it.
    s.bold = fontStyle_ == FontStyle::Bold || fontStyle_ == FontStyle::BoldAndItalic;
    s.italic = fontStyle_ == FontStyle::Italic || fontStyle_ == FontStyle::BoldAndItalic;
    s.lineSpacing = lineSpacing_;
    s.wrapWidth = wrapWidth;
    return s;
}

void Text::Measure(TextLayout& layout, float wrapWidth) const { layout.Build(runs(), Settings(wrapWidth)); }

const TextLayout& Text::layout() const {
    Rect r = rectTransform().rect();
    // The whole rectangle is compared, not just its width, because the placed lines hold positions
    // inside it.
    if (layoutFor_ != content_ || layoutGeneration_ != TextMetrics::generation() || !(r == layoutRect_)) {
        layoutFor_ = content_;
        layoutGeneration_ = TextMetrics::generation();
        layoutRect_ = r;
        // A negative width turns wrapping off, while 0 still wraps. Build must come before Place,
        // which aligns by the measured widths and height.
        Measure(layout_, horizontalOverflow_ == HorizontalWrapMode::Wrap ? r.width : -1);
        layout_.Place(r, alignment_, verticalOverflow_ == VerticalWrapMode::Truncate);
    }
    return layout_;
}

float Text::preferredWidth() const {
    const std::uint32_t generation = TextMetrics::generation();
    if (widthFor_ != content_ || widthGeneration_ != generation) {
        // Measured without wrapping, so this is the width of the longest line between newlines.
        Measure(scratch_, -1);
        preferredWidth_ = scratch_.width();
        widthFor_ = content_;
        widthGeneration_ = generation;
    }
    return preferredWidth_;
}

float Text::preferredHeight() const {
    // The height depends on the current width when wrapping, so the width should be settled before
    // the vertical axis is calculated.
    const float wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap ? rectTransform().rect().width : -1;
    const std::uint32_t generation = TextMetrics::generation();
    if (heightFor_ != content_ || heightGeneration_ != generation || heightWidth_ != wrap) {
        Measure(scratch_, wrap);
        preferredHeight_ = scratch_.height();
        heightFor_ = content_;
        heightGeneration_ = generation;
        heightWidth_ = wrap;
    }
    return preferredHeight_;
}

// preferredSize() returns what was stored here, so it stays at the old number until this runs
// again for that axis.
void Text::CalculateLayoutInput(int axis) { preferred_[axis] = axis == 0 ? preferredWidth() : preferredHeight(); }

}  // namespace qx::platform
