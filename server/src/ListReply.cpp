/*
 * Builds the JSON of a gallery page by appending to one string. ListReply writes the fixed keys as
 * literals, numbers through AppendInt and titles and names through AppendJsonString, which adds
 * the quotes and escapes.
 */
#include "ListReply.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "Store.h"
#include "Text.h"
#include "platform/codec/Json.h"

namespace qx::server {
namespace {

void AppendInt(std::string& out, std::int64_t value) {
    // The longest 64-bit value takes 20 characters with its sign, so the conversion cannot run out
    // of room.
    char buffer[24];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, r.ptr);
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    // Anything unusual (other control characters, broken UTF-8) takes the library's own path, so
    // the rare text is escaped or replaced exactly as everywhere else in the service.
    if (!IsCleanText(text, true)) {
        out += platform::Json::Dump(platform::Json::Value(std::string(text)));
        return;
    }
    out += '"';
    // Start of the run not yet copied. For a"b the quote at index 1 flushes a, appends the escape
    // and moves this to 2; the tail b follows after the loop.
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* escape = nullptr;
        switch (text[i]) {
            case '"': escape = "\\\""; break;
            case '\\': escape = "\\\\"; break;
            case '\n': escape = "\\n"; break;
            case '\r': escape = "\\r"; break;
            case '\t': escape = "\\t"; break;
            default: continue;
        }
        out.append(text.substr(plain, i - plain));
        out += escape;
        plain = i + 1;
    }
    out.append(text.substr(plain));
    out += '"';
}

std::string ListReply(const ListPage& page) {
    std::string out;
    // A size estimate to save reallocations; longer texts merely make the string grow.
    out.reserve(32 + page.entries.size() * 96);
    out += "{\"total\":";
    AppendInt(out, page.total);
    out += ",\"data\":[";
    bool first = true;
    for (const EntrySummary& e : page.entries) {
        out += first ? "{\"id\":" : ",{\"id\":";
        first = false;
        AppendInt(out, e.id);
        out += ",\"title\":";
        AppendJsonString(out, e.title);
        out += ",\"downloads\":";
        AppendInt(out, e.downloads);
        out += ",\"authorId\":";
        // An entry without an author keeps the key, with null as its value.
        if (e.authorId) AppendInt(out, *e.authorId);
        else out += "null";
        out += ",\"authorName\":";
        AppendJsonString(out, e.authorName);
        out += '}';
    }
    out += "]}";
    return out;
}

}  // namespace qx::server
