/*
 * Works out where the caret and the selection's rectangles stand in a label's own space. A
 * character position is first turned into a key of run and byte, which can be compared with the
 * spans of the label's layout. PlaceOf uses that key to find the line and then measures the text
 * before the caret. CaretRect and SelectionRects build their rectangles from such places, so both
 * agree on where a character begins.
 */
#include "platform/ui/render/detail/Caret.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Utf8.h"

namespace qx::platform::detail {
namespace {

// A place in the label's runs, ordered: run first, then byte.
std::uint64_t Key(std::uint32_t run, std::uint32_t byte) { return (static_cast<std::uint64_t>(run) << 32) | byte; }

// The caret's character index as a place in the runs.
std::uint64_t CaretKey(const std::vector<TextRun>& runs, std::size_t caret) {
    std::uint32_t run = 0;
    for (; run < runs.size(); ++run) {
        const std::string& t = runs[run].text;
        const std::size_t length = utf8::Length(t);
        // A position between two runs belongs to the start of the later one, except after the last
        // run. With runs "ab" and "cd", position 2 gives run 1, byte 0, and position 4 gives run
        // 1, byte 2.
        if (caret <= length && (caret < length || run + 1 == runs.size())) {
            return Key(run, static_cast<std::uint32_t>(utf8::Offset(t, caret)));
        }
        caret -= length;
    }
    return 0;
}

float Measure(std::string_view text, float size, bool bold, bool italic) {
    const ITextMeasurer& m = TextMetrics::measurer();
    float width = 0;
    // utf8::Next moves i past the character it returns, so the loop needs no step of its own.
    for (std::size_t i = 0; i < text.size();) width += m.Advance(utf8::Next(text, i), size, bold, italic);
    return width;
}

// Where a caret at character `position` stands: its line (none in an empty label), its x and the
// line's top, in the label's own space.
struct Place {
    std::size_t line = SIZE_MAX;
    float x = 0, top = 0;
};

float LineHeightOf(const Text& label) { return TextMetrics::measurer().LineHeight(static_cast<float>(label.fontSize())); }

Place PlaceOf(const Text& label, std::size_t position) {
    const TextLayout& layout = label.layout();
    const std::vector<TextRun>& runs = label.runs();
    const Rect rect = label.rectTransform().rect();
    const float baseSize = static_cast<float>(label.fontSize());
    const bool bold = label.fontStyle() == FontStyle::Bold || label.fontStyle() == FontStyle::BoldAndItalic;
    const bool italic = label.fontStyle() == FontStyle::Italic || label.fontStyle() == FontStyle::BoldAndItalic;
    const float lineHeight = LineHeightOf(label);

    Place place;
    const auto& lines = layout.lines();
    if (lines.empty() || runs.empty()) {
        // Nothing typed: where the first character would go.
        const int a = static_cast<int>(label.alignment());
        // The alignment's number is read as three rows of three: 5 gives column 2 and row 1, the
        // right edge at middle height.
        const int column = a % 3, row = a / 3;
        place.x = column == 0 ? rect.xMin() : column == 1 ? rect.center().x : rect.xMax();
        place.top = row == 0 ? rect.yMax() : row == 1 ? rect.center().y + lineHeight * 0.5f : rect.yMin() + lineHeight;
        return place;
    }
    const std::uint64_t caret = CaretKey(runs, position);
    const auto& spans = layout.spans();
    // Each line's first place: its first span's, or (an empty line) just past the previous
    // line's line feed. The caret is on the last line starting at or before it.
    std::size_t at = 0;
    std::uint64_t previousEnd = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        std::uint64_t start, end;
        if (line.spanCount > 0) {
            start = Key(spans[line.firstSpan].run, spans[line.firstSpan].begin);
            const TextSpan& last = spans[line.firstSpan + line.spanCount - 1];
            end = Key(last.run, last.end);
        } else {
            // In "a\n\nb" the first line ends at byte 1, so the empty second line starts at byte 2
            // and the third at byte 3. Adding one to the key steps the byte, which is its low
            // half.
            start = end = i == 0 ? 0 : previousEnd + 1;
        }
        if (start <= caret) at = i;
        previousEnd = end;
    }
    const TextLine& line = lines[at];
    place.line = at;
    place.x = line.x;
    place.top = line.y;
    // x is overwritten by each span that starts at or before the caret, so the last of them
    // decides it.
    for (std::uint32_t s = line.firstSpan; s < line.firstSpan + line.spanCount; ++s) {
        const TextSpan& span = spans[s];
        if (Key(span.run, span.begin) > caret) break;
        const TextRun& run = runs[span.run];
        const std::uint32_t byte = static_cast<std::uint32_t>(caret & 0xFFFFFFFFu);
        // A span from an earlier run is measured whole; one in the caret's run only up to the
        // caret, and no further than its own end. For bytes 3 to 8 and a caret at byte 5, two
        // bytes are measured.
        const std::uint32_t upTo = (caret >> 32) == span.run ? std::min(byte, span.end) : span.end;
        const float size = run.size > 0 ? run.size : baseSize;
        place.x = line.x + span.x +
                  Measure(std::string_view(run.text).substr(span.begin, upTo - span.begin), size, run.bold || bold, run.italic || italic);
    }
    return place;
}

}  // namespace

Rect CaretRect(const InputField& field, const Text& label, float width) {
    const Place place = PlaceOf(label, field.caretPosition());
    const float lineHeight = LineHeightOf(label);
    // A little shorter than the line, as the letters are.
    const float inset = lineHeight * 0.08f;
    // Centred on the caret's x, with the inset taken off both ends: a line height of 20 gives a
    // caret 16.8 high, starting 1.6 above the line's bottom.
    return Rect(place.x - width * 0.5f, place.top - lineHeight + inset, width, lineHeight - 2 * inset);
}

void SelectionRects(const InputField& field, const Text& label, std::vector<Rect>& out) {
    out.clear();
    if (!field.HasSelectedText()) return;
    const Place a = PlaceOf(label, field.selectionStart()), b = PlaceOf(label, field.selectionEnd());
    // An empty label has no line to index, so it must leave before the line lookups below.
    if (a.line == SIZE_MAX || b.line == SIZE_MAX) return;
    const auto& lines = label.layout().lines();
    const float lineHeight = LineHeightOf(label);
    const float sliver = lineHeight * 0.25f;
    auto add = [&](float left, float right, float top) {
        if (right > left) out.emplace_back(left, top - lineHeight, right - left, lineHeight);
    };
    if (a.line == b.line) {
        add(a.x, b.x, a.top);
        return;
    }
    // The first line is marked from the selection's start to the line's end, and at least a
    // quarter line height wide so that a selected line break shows. Lines between are marked
    // whole, and the last up to b.x; if the selection ends at that line's start, add drops the
    // empty rectangle.
    add(a.x, std::max(lines[a.line].x + lines[a.line].width, a.x + sliver), a.top);
    for (std::size_t i = a.line + 1; i < b.line; ++i) add(lines[i].x, lines[i].x + std::max(lines[i].width, sliver), lines[i].y);
    add(lines[b.line].x, b.x, b.top);
}

}  // namespace qx::platform::detail
