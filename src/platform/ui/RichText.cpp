/*
 * Turns label markup into runs of styled text in three steps. Tokenize cuts the string into text
 * and tag tokens, Match marks the tags that pair up, and ParseRichText walks the tokens with a
 * stack of styles. Tokens hold byte offsets into the markup, so a tag without a partner can be
 * copied out exactly as written. StripRichText uses the same parser, so its text agrees with the
 * runs.
 */
#include "platform/ui/RichText.h"

#include <array>
#include <cctype>
#include <charconv>

namespace qx::platform {
namespace {

enum class Tag { Bold, Italic, Size, Color };

// The range is half open, with end one past the last byte. Color and size are filled only for
// opening tags of that kind.
struct Token {
    enum class Kind { Text, Open, Close } kind = Kind::Text;
    std::size_t begin = 0, end = 0;  // the token's bytes in the markup
    Tag tag = Tag::Bold;
    Color color;
    float size = 0;
    bool markup = false;  // an opening or closing tag that found its partner
};

constexpr std::size_t kLongestTag = 40;  // "<color=#RRGGBBAA>" and then some; longer is text

// Red is in the high byte, then green, then blue; named colours carry no alpha.
struct NamedColor {
    const char* name;
    std::uint32_t rgb;
};
constexpr std::array kColors{
    NamedColor{"aqua", 0x00ffff},  NamedColor{"black", 0x000000},     NamedColor{"blue", 0x0000ff},
    NamedColor{"brown", 0xa52a2a}, NamedColor{"cyan", 0x00ffff},      NamedColor{"darkblue", 0x0000a0},
    NamedColor{"fuchsia", 0xff00ff}, NamedColor{"green", 0x008000},   NamedColor{"grey", 0x808080},
    NamedColor{"gray", 0x808080},  NamedColor{"lightblue", 0xadd8e6}, NamedColor{"lime", 0x00ff00},
    NamedColor{"magenta", 0xff00ff}, NamedColor{"maroon", 0x800000},  NamedColor{"navy", 0x000080},
    NamedColor{"olive", 0x808000}, NamedColor{"orange", 0xffa500},    NamedColor{"purple", 0x800080},
    NamedColor{"red", 0xff0000},   NamedColor{"silver", 0xc0c0c0},    NamedColor{"teal", 0x008080},
    NamedColor{"white", 0xffffff}, NamedColor{"yellow", 0xffff00},
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts matter: std::tolower is undefined for negative values, which a plain char can
        // hold for bytes outside ASCII.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Leaves tag untouched when the name is unknown.
bool TagName(std::string_view name, Tag& tag) {
    if (EqualsIgnoreCase(name, "b")) tag = Tag::Bold;
    else if (EqualsIgnoreCase(name, "i")) tag = Tag::Italic;
    else if (EqualsIgnoreCase(name, "size")) tag = Tag::Size;
    else if (EqualsIgnoreCase(name, "color")) tag = Tag::Color;
    else return false;
    return true;
}

std::string_view Unquote(std::string_view v) {
    // Two characters at least, so that a lone quote is not taken as both opening and closing.
    // Unequal quotes stay and make the value fail later.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

// Reads the tag starting at markup[at] ('<'); false when it is not one.
bool ReadTag(std::string_view markup, std::size_t at, Token& token) {
    std::size_t close = markup.find('>', at + 1);
    if (close == std::string_view::npos || close - at > kLongestTag) return false;
    std::string_view inside = markup.substr(at + 1, close - at - 1);
    // In "<b <i>" the first '<' reaches the '>' of the second tag. Refusing it here lets the scan
    // go on and still find <i>.
    if (inside.find('<') != std::string_view::npos) return false;
    token.begin = at;
    token.end = close + 1;
    if (!inside.empty() && inside.front() == '/') {
        token.kind = Token::Kind::Close;
        // The whole rest must be the name, so "</size=3>" is text.
        return TagName(inside.substr(1), token.tag);
    }
    token.kind = Token::Kind::Open;
    std::size_t eq = inside.find('=');
    std::string_view name = inside.substr(0, eq);
    if (!TagName(name, token.tag)) return false;
    const bool needsValue = token.tag == Tag::Size || token.tag == Tag::Color;
    // Bold and italic take no value: "<b=1>" is text.
    if (!needsValue) return eq == std::string_view::npos;
    if (eq == std::string_view::npos) return false;
    std::string_view value = Unquote(inside.substr(eq + 1));
    if (token.tag == Tag::Color) return ParseRichTextColor(value, token.color);
    float size = 0;
    auto r = std::from_chars(value.data(), value.data() + value.size(), size);
    // The number must use up the whole value, so "12px" fails. Writing the test as !(size > 0)
    // turns away NaN along with zero and negatives.
    if (r.ec != std::errc() || r.ptr != value.data() + value.size() || !(size > 0) || size > 1000) return false;
    token.size = size;
    return true;
}

// The tokens cover the markup in order and without gaps. A '<' that starts no tag does not move
// textStart, so it stays inside the surrounding text.
void Tokenize(std::string_view markup, std::vector<Token>& tokens) {
    tokens.clear();
    std::size_t textStart = 0;
    auto flushText = [&](std::size_t end) {
        if (end <= textStart) return;
        Token text;
        text.begin = textStart;
        text.end = end;
        tokens.push_back(text);
    };
    for (std::size_t i = 0; i < markup.size(); ++i) {
        if (markup[i] != '<') continue;
        Token tag;
        if (!ReadTag(markup, i, tag)) continue;
        flushText(i);
        tokens.push_back(tag);
        // One short of the tag's end, because the loop's own increment adds the last step.
        i = tag.end - 1;
        textStart = tag.end;
    }
    flushText(markup.size());
}

// Pairs opening and closing tags; what stays unpaired is text.
void Match(std::vector<Token>& tokens) {
    // Indexes of opening tags still waiting, innermost last. Only the innermost can be closed: in
    // "<b><i>x</b></i>" the </b> meets i and is passed over, then </i> pairs with <i>. The result
    // is a plain "<b>" followed by an italic "x</b>".
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        if (t.kind == Token::Kind::Open) {
            open.push_back(i);
        } else if (t.kind == Token::Kind::Close && !open.empty() && tokens[open.back()].tag == t.tag) {
            tokens[open.back()].markup = true;
            t.markup = true;
            open.pop_back();
        }
    }
}

}  // namespace

// Writes color only on success; a failed parse leaves the caller's value alone.
bool ParseRichTextColor(std::string_view value, Color& color) {
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return false;
        // Alpha starts at 1, which is what six digits leave it at.
        float channels[4] = {0, 0, 0, 1};
        for (std::size_t c = 0; c < hex.size() / 2; ++c) {
            int hi = HexDigit(hex[2 * c]), lo = HexDigit(hex[2 * c + 1]);
            if (hi < 0 || lo < 0) return false;
            // For "#ff8000" the pairs give 255, 128 and 0, so about 1, 0.5 and 0.
            channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        color = Color(channels[0], channels[1], channels[2], channels[3]);
        return true;
    }
    for (const NamedColor& n : kColors) {
        if (EqualsIgnoreCase(value, n.name)) {
            // Orange, 0xffa500, splits into 255, 165 and 0.
            color = Color(static_cast<float>((n.rgb >> 16) & 0xff) / 255.0f, static_cast<float>((n.rgb >> 8) & 0xff) / 255.0f,
                          static_cast<float>(n.rgb & 0xff) / 255.0f, 1.0f);
            return true;
        }
    }
    return false;
}

void ParseRichText(std::string_view markup, std::vector<TextRun>& runs) {
    runs.clear();
    std::vector<Token> tokens;
    Tokenize(markup, tokens);
    Match(tokens);
    // The bottom entry is the default style. It is never popped, because each closing tag marked
    // by Match has an opening one before it.
    std::vector<TextRun> styles(1);  // style stack; text stays empty
    auto append = [&](std::string_view text) {
        const TextRun& style = styles.back();
        // Neighbours in the same style share a run: "a<b></b>c" gives the single run "ac", and an
        // unpaired tag joins the text around it.
        if (runs.empty() || !runs.back().SameStyle(style)) {
            TextRun run = style;
            runs.push_back(std::move(run));
        }
        runs.back().text.append(text);
    };
    for (const Token& t : tokens) {
        if (!t.markup) {
            append(markup.substr(t.begin, t.end - t.begin));
        } else if (t.kind == Token::Kind::Open) {
            // Starts from the enclosing style, so nested tags add up, while an inner size or
            // colour replaces the outer one until it closes.
            TextRun style = styles.back();
            switch (t.tag) {
                case Tag::Bold: style.bold = true; break;
                case Tag::Italic: style.italic = true; break;
                case Tag::Size: style.size = t.size; break;
                case Tag::Color:
                    style.hasColor = true;
                    style.color = t.color;
                    break;
            }
            styles.push_back(std::move(style));
        } else {
            styles.pop_back();
        }
    }
}

std::vector<TextRun> ParseRichText(std::string_view markup) {
    std::vector<TextRun> runs;
    ParseRichText(markup, runs);
    return runs;
}

std::string StripRichText(std::string_view markup) {
    // Without a '<' there can be no tag, so the parse is skipped.
    if (markup.find('<') == std::string_view::npos) return std::string(markup);
    std::string out;
    for (const TextRun& run : ParseRichText(markup)) out += run.text;
    return out;
}

}  // namespace qx::platform
