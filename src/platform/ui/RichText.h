#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace qx::platform {

// A stretch of text in one style.
struct TextRun {
    std::string text;
    Color color;            // when hasColor; otherwise the text's own colour
    bool hasColor = false;
    bool bold = false;
    bool italic = false;
    float size = 0;         // 0: the text's own size

    bool SameStyle(const TextRun& o) const {
        return hasColor == o.hasColor && (!hasColor || color == o.color) && bold == o.bold && italic == o.italic &&
               size == o.size;
    }
};

// Markup of labels: <b>, <i>, <size=N>, <color=NAME>, <color=#RRGGBB> and <color=#RRGGBBAA>
// (values may be quoted), each closed by </b>, </i>, </size>, </color>, nested properly. The markup
// stays in the label's text and is read whenever it is drawn or measured. A tag that is unknown,
// malformed, never closed or closed out of order is not markup: it shows as the text it is.
void ParseRichText(std::string_view markup, std::vector<TextRun>& runs);
std::vector<TextRun> ParseRichText(std::string_view markup);
// The text a reader sees: markup removed.
std::string StripRichText(std::string_view markup);

// "red", "lime", "orange", … (the colour names the markup knows), "#RRGGBB" or "#RRGGBBAA".
bool ParseRichTextColor(std::string_view value, Color& color);

}  // namespace qx::platform
