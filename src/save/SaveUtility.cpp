/*
 * Writes and reads save files, picks their paths and scrambles their text with a one-byte key.
 * Save and Load pass the data on as given, so a caller runs EncryptDecrypt itself before writing
 * and after reading. EncryptDecrypt walks the UTF-8 text: ASCII stretches go through XorAsciiRun,
 * other characters are decoded by DecodeUtf8, changed and written back by AppendUtf8. No state is
 * kept here; the key is read from the settings store on each call that is not given one.
 */
#include "save/SaveUtility.h"

#include <cstring>
#include <stdexcept>

#include "platform/core/Format.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Paths.h"
#include "platform/storage/SettingsStore.h"

namespace qx::save_management {

using platform::FileSystem;

namespace {

constexpr std::uint8_t kDefaultKey = 0x5F;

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

// Decodes one code point at s[i]; invalid or truncated sequences give U+FFFD for one byte.
std::uint32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    // The length is checked before a continuation byte is read, so a character cut off at the end
    // of the text is not read past it.
    if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    std::uint32_t cp = len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) {
        unsigned char cc = byte(i + static_cast<std::size_t>(k));
        if ((cc & 0xC0) != 0x80) {
            // Only the lead byte is given up, so good characters right after it survive: E2 41 42
            // gives U+FFFD, then 'A' and 'B'.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<std::size_t>(len);
    return cp;
}

// Appends text[i…] XOR-ed with key up to the first byte that is not ASCII (or the end); returns
// where it stopped. Eight bytes at a time: saves are megabytes of JSON and Base64.
std::size_t XorAsciiRun(std::string_view text, std::size_t i, std::uint8_t key, std::string& out) {
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    // Copies the key into each of the eight bytes: 0x5F becomes 0x5F5F5F5F5F5F5F5F.
    const std::uint64_t keys = 0x0101010101010101ull * key;
    std::size_t end = i;
    for (std::uint64_t word; end + 8 <= text.size(); end += 8) {
        std::memcpy(&word, text.data() + end, 8);
        // A set top bit anywhere in the word means a non-ASCII byte; the byte loop below then
        // finds its exact place.
        if (word & kHigh) break;
    }
    while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80) ++end;
    const std::size_t start = out.size(), length = end - i;
    out.append(text.data() + i, length);
    // Taken after append, which may move the buffer.
    char* run = out.data() + start;
    std::size_t j = 0;
    for (std::uint64_t word; j + 8 <= length; j += 8) {
        std::memcpy(&word, run + j, 8);
        word ^= keys;
        std::memcpy(run + j, &word, 8);
    }
    for (; j < length; ++j) run[j] = static_cast<char>(run[j] ^ static_cast<char>(key));
    return end;
}

}  // namespace

std::uint8_t SaveUtility::key() {
    // Only the low byte of the setting counts: 351 acts as 95 (0x5F).
    int k = platform::SettingsStore::GetInt("SaveScrambleKey", kDefaultKey);
    return static_cast<std::uint8_t>(k & 0xFF);
}

void SaveUtility::Save(const std::string& path, std::string_view data) {
    if (!FileSystem::WriteAtomic(path, data)) throw std::runtime_error("cannot write " + FileSystem::FileName(path));
}

std::optional<std::string> SaveUtility::Load(const std::string& path) { return FileSystem::ReadText(path); }

std::string SaveUtility::EncryptDecrypt(std::string_view text) { return EncryptDecrypt(text, key()); }

std::string SaveUtility::EncryptDecrypt(std::string_view text, std::uint8_t k) {
    std::string out;
    out.reserve(text.size());
    // A key of 0x80 or more lifts ASCII out of its range ('A', 0x41, with 0x80 becomes U+00C1, two
    // bytes), so then each character takes the decoding path.
    const bool asciiStays = k < 0x80;
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Saves are nearly all ASCII (JSON and Base64): with a key below 0x80 a byte stays a byte,
        // so a whole run of them is turned at once, eight bytes at a time.
        if (c < 0x80 && asciiStays) {
            i = XorAsciiRun(text, i, k, out);
            continue;
        }
        std::uint32_t cp = DecodeUtf8(text, i);
        if (cp < 0x10000) {
            // Only the low eight bits change, so the result stays out of the surrogate block and
            // the same call turns it back: U+20AC with 0x5F gives U+20F3.
            AppendUtf8(out, cp ^ k);
        } else {
            // A surrogate pair keeps its kind: only the low byte of each half changes.
            std::uint32_t v = cp - 0x10000;
            // With 0x5F, U+1F600 is the pair D83D DE00, which becomes D862 DE5F, that is U+28A5F.
            std::uint32_t hi = (0xD800 + (v >> 10)) ^ k;
            std::uint32_t lo = (0xDC00 + (v & 0x3FF)) ^ k;
            AppendUtf8(out, 0x10000 + ((hi - 0xD800) << 10) + (lo - 0xDC00));
        }
    }
    return out;
}

// Drops forbidden characters instead of replacing them: "a/b:c" becomes "abc", and a name made
// only of them becomes empty. Bytes of 0x80 and up are kept, so UTF-8 names survive.
std::string SaveUtility::GetSafeFileName(std::string_view input) {
    std::string out;
    out.reserve(input.size());
    for (char ch : input) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x20) continue;
        switch (ch) {
            case '<': case '>': case ':': case '"': case '/': case '\\': case '|': case '?': case '*': continue;
            default: out += ch;
        }
    }
    return out;
}

std::string SaveUtility::GetFolderPath() { return platform::Paths::SaveFolder() + "/"; }

std::string SaveUtility::GetNewPath(const std::string& name) {
    const std::string folder = GetFolderPath();
    std::string path = folder + name + extension;
    // Only looks for a free name and creates nothing, so two calls with no save in between return
    // the same path. With "Room.qx" and "Room (1).qx" present, "Room" gives "Room (2).qx".
    for (int n = 1; FileSystem::Exists(path); ++n) path = platform::Format("{0}{1} ({2}){3}", folder, name, n, extension);
    return path;
}

std::optional<std::string> SaveUtility::GetTextFromStreamingAssets(const std::string& path) {
    return FileSystem::ReadText(FileSystem::Join(platform::Paths::AssetsFolder(), path));
}

}  // namespace qx::save_management
