/*
 * Moves one save between its file and memory. Reading unscrambles the text, splits it at the first
 * line feed and parses only the header, leaving the content as text; writing goes the other way.
 * EncryptDecrypt serves both directions, so applying it twice with the same key has to give back
 * the input.
 */
#include "save/DataLoader.h"

#include <algorithm>
#include <stdexcept>

#include "platform/codec/DecodeError.h"
#include "platform/storage/FileSystem.h"
#include "save/SaveUtility.h"

namespace qx::save_management {

void DataLoader::LoadFromPath() {
    if (Path.empty() || !platform::FileSystem::Exists(Path)) return;
    auto text = SaveUtility::Load(Path);
    if (!text) throw platform::DecodeError("cannot read " + platform::FileSystem::FileName(Path));
    LoadFromString(*text);
}

void DataLoader::LoadFromString(std::string_view data) {
    std::string text = SaveUtility::EncryptDecrypt(data);
    std::size_t lf = text.find('\n');
    if (lf == std::string::npos) throw platform::DecodeError("the save has no line feed between header and content");
    // Parsed into a local before either member is assigned, so a bad header throws and leaves the
    // loader as it was. Later line feeds belong to the content.
    save_management::GameData header = save_management::GameData::FromJson(std::string_view(text).substr(0, lf));
    Content = text.substr(lf + 1);
    GameData = std::move(header);
}

std::string DataLoader::ToText() const {
    if (!GameData) throw std::runtime_error("the save has no header");
    std::string text = GameData->ToJson();
    text += '\n';
    // Without content the text ends at the line feed, which LoadFromString reads back as empty
    // content.
    if (Content) text += *Content;
    return text;
}

void DataLoader::WriteToFile() const {
    if (Path.empty()) throw std::runtime_error("this room has no file");
    if (!GameData) throw std::runtime_error("the save has no header");
    const std::string header = GameData->ToJson() + '\n';
    const std::uint8_t key = SaveUtility::key();
    // Scrambled and written a piece at a time, the same as the whole text at once: a big room is
    // not held in memory twice more, and the pieces stay in the processor's cache.
    auto scrambled = [key](const platform::FileSystem::Writer& write, std::string_view text) {
        constexpr std::size_t kPiece = 1u << 20;
        while (!text.empty()) {
            // Continuation bytes at the cut stay with their character, so a piece can run slightly
            // over 1 MiB: if the cut falls before the last byte of a three-byte character, it
            // moves on by one.
            std::size_t n = std::min(kPiece, text.size());
            while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;  // a character's start
            if (!write(SaveUtility::EncryptDecrypt(text.substr(0, n), key))) return false;
            text.remove_prefix(n);
        }
        return true;
    };
    const bool written = platform::FileSystem::WriteAtomicStream(Path, [&](const platform::FileSystem::Writer& write) {
        // The header has to go first. A refused write stops the rest, and the false passes out
        // through WriteAtomicStream to become the exception below.
        return scrambled(write, header) && (!Content || scrambled(write, *Content));
    });
    if (!written) throw std::runtime_error("cannot write " + platform::FileSystem::FileName(Path));
}

}  // namespace qx::save_management
