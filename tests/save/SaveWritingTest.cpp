/*
 * Compares two routes to the same saved bytes. One test sets the text that ContentData writes
 * directly against a dump of its document, another sets scrambling in pieces against scrambling in
 * one go. The last one sends a large room through DataLoader to disk and back with a second
 * loader. MixedText feeds the scrambling and file tests with text that is partly invalid UTF-8.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/codec/Base64.h"
#include "platform/codec/Json.h"
#include "platform/core/Random.h"
#include "platform/storage/FileSystem.h"
#include "save/ContentData.h"
#include "save/DataLoader.h"
#include "save/SaveUtility.h"
#include "support/World.h"

using namespace qx;
using namespace qx::save_management;
using platform::Json::Value;

namespace {

// Text of every width of UTF-8, a run of ASCII long enough for the word-wise path, and bytes
// that are not UTF-8 at all.
std::string MixedText(std::size_t size, std::uint64_t seed) {
    platform::Random random(seed);
    // 0xff never occurs in UTF-8, and 0xe2 0x82 is the euro sign without its third byte. No piece
    // starts with a continuation byte, so that cut character is never completed by its neighbour.
    const char* pieces[] = {"plain ascii text ", "é", "€", "𝄞", "\"quoted\\\\\"", "\n", "\xff", "\xe2\x82", "0123456789abcdef"};
    // Pieces go in whole, so the result may run up to 16 bytes past the requested size.
    std::string s;
    while (s.size() < size) s += pieces[random.RangeInt(0, 9)];
    return s;
}

}  // namespace

TEST(SaveWriting, ContentTextIsTheDumpOfItsDocument) {
    ContentData content;
    content.playerData = {1.5f, 0.92f, -3.25f, 270, -10};
    for (int i = 0; i < 3; ++i) {
        ItemData item;
        item.spawnId = i == 1 ? "Ünïcode \"Mug\"" : "Desk";
        // The last item gets the least 32-bit integer, spelled as a subtraction because 2147483648
        // does not fit an int before the minus is applied.
        item.id = i == 2 ? -2147483647 - 1 : 12345 * i;
        item.pos = {0.1f * static_cast<float>(i), -20.0f, 1e-7f};
        item.rot = platform::Euler(10, 20.0f * static_cast<float>(i), 30);
        // 1000 bytes become 1336 Base64 characters, a long string with nothing to escape.
        if (i == 0) item.data["dat"] = platform::Base64::Encode(std::vector<std::uint8_t>(1000, 7));
        if (i == 1) item.data["bad"] = std::string("\xff\xfe broken");
        if (i == 2) item.data = Value::array();  // not an object: written as an empty one
        content.itemData.push_back(item);
    }
    content.scene["elv"]["pos"] = platform::Json::FromVector3({4, 2.785f, 0.33f});
    EXPECT_EQ(content.ToJson(), platform::Json::Dump(content.ToValue()));
    // Empty content has to agree too, with no items and no scene.
    EXPECT_EQ(ContentData().ToJson(), platform::Json::Dump(ContentData().ToValue()));
}

TEST(SaveWriting, ScramblingMatchesTheCharacterByCharacterRule) {
    for (std::uint8_t key : {std::uint8_t{0x5F}, std::uint8_t{0x00}, std::uint8_t{0xA7}}) {
        SCOPED_TRACE(static_cast<int>(key));
        const std::string text = MixedText(5000, key);
        const std::string scrambled = SaveUtility::EncryptDecrypt(text, key);
        // Piece by piece gives the same, wherever a piece starts with a character.
        std::string pieces;
        for (std::size_t at = 0; at < text.size();) {
            // A piece is 37 bytes, then grows while the next byte has the form 10xxxxxx. If the
            // cut falls after the first byte of a euro sign, the piece becomes 39 bytes.
            std::size_t n = std::min<std::size_t>(37, text.size() - at);
            while (at + n < text.size() && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80) ++n;
            pieces += SaveUtility::EncryptDecrypt(std::string_view(text).substr(at, n), key);
            at += n;
        }
        EXPECT_EQ(pieces, scrambled);
        // 1003 is no multiple of eight, so a path that takes eight bytes at a time has three left
        // over.
        const std::string ascii(1003, 'q');
        std::string turned;
        for (char c : ascii) turned += static_cast<char>(c ^ static_cast<char>(key));
        // With key 0x5F a 'q' (0x71) becomes 0x2E, still ASCII. With 0xA7 it would become 0xD6,
        // which is no character by itself in UTF-8, so the bytewise result is only expected for
        // keys below 0x80.
        if (key < 0x80) {
            EXPECT_EQ(SaveUtility::EncryptDecrypt(ascii, key), turned);
        }
    }
}

TEST(SaveWriting, ABigRoomsFileReadsBackAsWritten) {
    const std::string folder = test::TempFolder("big-save");
    GameData header;
    header.roomName = "Big €";
    DataLoader loader(folder + "/Big.qx", header);
    loader.Content = MixedText(3u << 20, 99);  // several pieces of the writer
    loader.WriteToFile();
    EXPECT_EQ(*platform::FileSystem::ReadText(loader.Path), SaveUtility::EncryptDecrypt(loader.ToText()));
    // This loader gets only a path, so its header and content must come from the file.
    DataLoader reread(loader.Path);
    reread.LoadFromPath();
    ASSERT_TRUE(reread.GameData);
    EXPECT_EQ(reread.GameData->roomName, "Big €");
    // Bytes that are not UTF-8 came back as replacement characters; everything else as it was.
    EXPECT_EQ(*reread.Content, SaveUtility::EncryptDecrypt(SaveUtility::EncryptDecrypt(*loader.Content)));
    DataLoader none(folder + "/None.qx");
    EXPECT_THROW(none.WriteToFile(), std::runtime_error) << "no header";
}
