/*
 * Inflates an uploaded gzip stream chunk by chunk, limits its size, and reads the game version out
 * of the scrambled first line. InspectSave keeps just the beginning of the text and hands it to
 * ReadHeaderVersion once the stream has proved complete. There the bytes become UTF-16 units, are
 * XORed with a key derived from the first unit, go back to UTF-8 and are parsed as JSON. Failures
 * travel up as false or an empty string, and the reason ends up in SaveSummary::error.
 */
#include "SaveInspector.h"

#include <zlib.h>

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/codec/Json.h"

namespace qx::server {
namespace {

// 4 MiB, or 64 full chunks in InspectSave. A header line longer than this is cut off and no longer
// parses.
constexpr std::size_t kMaxHeaderBytes = 4u << 20;

// UTF-8 to UTF-16 code units; false for text that is not UTF-8.
bool ToUtf16(std::string_view s, std::u16string& out) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::uint32_t cp;
        std::size_t n;
        if (b < 0x80) cp = b, n = 1;
        else if ((b & 0xE0) == 0xC0) cp = b & 0x1F, n = 2;
        else if ((b & 0xF0) == 0xE0) cp = b & 0x0F, n = 3;
        else if ((b & 0xF8) == 0xF0) cp = b & 0x07, n = 4;
        else return false;
        // A character cut off by the end of the text fails here; ReadHeaderVersion relies on that
        // to find where its prefix last ends on a whole character.
        if (i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        i += n;
        if (cp >= 0x10000) {
            // Code points past 0xFFFF take two units: 0x1F600 leaves 0xF600, whose upper bits give
            // 0xD83D and whose low ten bits give 0xDE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return true;
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string FromUtf16(const std::u16string& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        std::uint32_t u = units[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            u = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(out, u);
    }
    return out;
}

bool LooksLikeVersion(const std::string& v) {
    // "1.20" passes; ".5", "1." and "1.0b" do not.
    if (v.empty() || v.size() > 32 || v.front() == '.' || v.back() == '.') return false;
    for (char c : v) {
        if (!(c == '.' || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// The header text (unscrambled) of a save text that begins with `start`; empty when it is not one.
std::string ReadHeaderVersion(const std::string& start, std::string& error) {
    std::u16string units;
    // The prefix may end inside a character: trim up to three bytes until it decodes.
    std::string_view text(start);
    bool ok = false;
    // With "abc" followed by the bytes E2 82, cuts 0 and 1 fail and cut 2 yields "abc". The units
    // are cleared before each try because a failed ToUtf16 leaves behind what it had already
    // converted.
    for (int cut = 0; cut < 4 && !ok && static_cast<std::size_t>(cut) <= text.size(); ++cut) {
        units.clear();
        ok = ToUtf16(text.substr(0, text.size() - static_cast<std::size_t>(cut)), units);
    }
    if (!ok || units.empty()) {
        error = "The file is not a saved room.";
        return {};
    }
    // A first unit of 0x3A gives the key 0x3A ^ 0x7B = 0x41, and the line end to look for is then
    // 0x0A ^ 0x41 = 0x4B. The loop compares units while they are still scrambled.
    const char16_t key = static_cast<char16_t>((units[0] ^ u'{') & 0xFF);
    const char16_t lineFeed = static_cast<char16_t>(u'\n' ^ key);
    std::u16string header;
    for (char16_t u : units) {
        if (u == lineFeed) break;
        header.push_back(static_cast<char16_t>(u ^ key));
    }
    try {
        auto json = qx::platform::Json::Parse(FromUtf16(header), 32);
        std::string version = qx::platform::Json::GetString(json, "version");
        if (!LooksLikeVersion(version)) {
            error = "The saved room does not say which version of the game wrote it.";
            return {};
        }
        return version;
    } catch (const std::exception&) {
        error = "The file is not a saved room.";
        return {};
    }
}

}  // namespace

SaveSummary InspectSave(std::string_view gzip, std::size_t maxInflatedBytes) {
    SaveSummary summary;
    z_stream z{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer, so the checksum
    // and length in the trailer are verified as well.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) {
        summary.error = "The server could not read the file.";
        return summary;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzip.data()));
    z.avail_in = static_cast<uInt>(gzip.size());
    std::vector<unsigned char> chunk(65536);
    std::string start;  // the save text up to its first line feed (or kMaxHeaderBytes)
    bool headerComplete = false;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        z.next_out = chunk.data();
        z.avail_out = static_cast<uInt>(chunk.size());
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        const std::size_t got = chunk.size() - z.avail_out;
        summary.inflatedBytes += got;
        // Tested after each chunk, so an oversized stream is stopped at most 64 KiB past the
        // limit.
        if (summary.inflatedBytes > maxInflatedBytes) {
            inflateEnd(&z);
            summary.error = "The saved room is too large.";
            return summary;
        }
        // The header lies within the first kMaxHeaderBytes; the rest is only counted and checked.
        if (!headerComplete) {
            start.append(reinterpret_cast<const char*>(chunk.data()), got);
            headerComplete = start.size() >= kMaxHeaderBytes;
        }
        if (rc == Z_OK && got == 0 && z.avail_in == 0) break;  // truncated
    }
    // Input left over after the end of the first gzip member is refused too. Empty input also ends
    // up here, because inflate reports no progress and the loop breaks.
    const bool complete = rc == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    if (!complete) {
        summary.error = "The file is not a complete gzip stream.";
        return summary;
    }
    if (start.size() > kMaxHeaderBytes) start.resize(kMaxHeaderBytes);
    summary.version = ReadHeaderVersion(start, summary.error);
    // An empty version is how ReadHeaderVersion signals failure, with the error already filled in.
    summary.valid = !summary.version.empty();
    return summary;
}

}  // namespace qx::server
