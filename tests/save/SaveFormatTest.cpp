/*
 * Pins down the save format and the helpers around it: the header line, the content after it, the
 * scrambling, file naming, the loader, size texts and packed picture sequences. A save is the
 * header as one line of JSON, a line feed, then the content, all scrambled together. Most checks
 * compare exact text or a full round trip, since older saves must stay readable. Malformed input
 * is expected to raise DecodeError rather than yield a half-filled record.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/codec/Base64.h"
#include "platform/codec/DecodeError.h"
#include "platform/storage/FileSystem.h"
#include "save/ContentData.h"
#include "save/Conversion.h"
#include "save/DataLoader.h"
#include "save/FormatConverter.h"
#include "save/GameData.h"
#include "save/SaveUtility.h"

using namespace qx::save_management;
using qx::platform::DecodeError;
using qx::platform::FileSystem;

namespace {
// UTF-16 code units of a UTF-8 text.
std::size_t Utf16Length(const std::string& s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // Continuation bytes belong to a character already counted at its first byte.
        if ((c & 0xC0) == 0x80) continue;
        // A first byte of 0xF0 or more starts a four-byte character, which takes two UTF-16 units;
        // the emoji in the test below counts 2 and each Cyrillic letter 1.
        n += c >= 0xF0 ? 2 : 1;
    }
    return n;
}
}  // namespace

TEST(SaveHeader, IsOneCompactObjectInFieldOrderAndMissingMembersTakeNewRecordValues) {
    GameData d;
    d.version = "1.8.0";
    d.roomName = "Alpha Room";
    d.coin = 2000;
    d.gravity = true;
    d.temperature = 20;
    // Floats keep a decimal part even when whole (20.0) while integers have none (2000), and unset
    // members are written too.
    EXPECT_EQ(d.ToJson(),
              R"({"version":"1.8.0","roomName":"Alpha Room","coin":2000,"room":0,"gravity":true,"hardcore":false,)"
              R"("playtime":0.0,"temperature":20.0,"ac":false,"light":true,"sign":"","icon":""})");
    GameData back = GameData::FromJson(d.ToJson());
    EXPECT_EQ(back.roomName, "Alpha Room");
    EXPECT_TRUE(back.gravity);

    // Unknown members are skipped. Light is the one to watch: left out, it comes back as true, not
    // as false.
    GameData sparse = GameData::FromJson(R"({"roomName":"Old","unknown":[1,2]})");
    EXPECT_TRUE(sparse.light);
    EXPECT_FALSE(sparse.gravity);
    EXPECT_EQ(sparse.coin, 0);
    EXPECT_EQ(sparse.version, "");

    // Types are strict: 1 does not pass for true, and 1e12 is too large for a 32-bit coin count.
    for (const char* bad : {"[]", "{\"coin\":\"many\"}", "{\"coin\":1e12}", "{\"light\":1}", "not json"})
        EXPECT_THROW(GameData::FromJson(bad), DecodeError) << bad;
}

TEST(SaveContent, EmptyRoomHasEmptyMembersAndItemsRoundTrip) {
    ContentData empty;
    EXPECT_EQ(empty.ToJson(), R"({"playerData":{"x":0.0,"y":0.0,"z":0.0,"ry":0.0,"rx":0.0},"itemData":[],"scene":{}})");
    ContentData c;
    c.playerData = {1.5f, 1.0f, -2.0f, 270.0f, -10.0f};
    ItemData item;
    item.spawnId = "BasicCPU";
    item.id = -123456;
    item.pos = {0.1f, 2.0f, 3.0f};
    item.data["damaged"] = false;
    c.itemData.push_back(item);
    c.scene["elv"] = {{"goA", true}};
    ContentData back = ContentData::FromJson(c.ToJson());
    ASSERT_EQ(back.itemData.size(), 1u);
    EXPECT_EQ(back.itemData[0].id, -123456);
    // Compared exactly, so the written digits must be enough to restore the same float.
    EXPECT_EQ(back.itemData[0].pos.x, 0.1f);
    EXPECT_EQ(back.itemData[0].data["damaged"], false);
    EXPECT_EQ(back.playerData.ry, 270.0f);
    EXPECT_EQ(back.ToJson(), c.ToJson());
    // Each text is valid JSON with one member of the wrong kind, from the item list itself down to
    // a single coordinate.
    for (const char* bad : {R"({"itemData":{}})", R"({"itemData":[5]})", R"({"itemData":[{"data":[]}]})",
                            R"({"itemData":[{"pos":{"x":"a","y":0,"z":0}}]})", R"({"scene":3})"})
        EXPECT_THROW(ContentData::FromJson(bad), DecodeError) << bad;
}

TEST(SaveContent, HeadingAndPitchAreNormalised) {
    // Pitch ends up above -180 and up to 180: 350 - 360 = -10, 180 stays, and -181 + 360 = 179.
    // Heading runs from 0 up to but not including 360, so 725 - 720 = 5.
    EXPECT_FLOAT_EQ(PlayerData::NormalizePitch(350), -10);
    EXPECT_FLOAT_EQ(PlayerData::NormalizePitch(180), 180);
    EXPECT_FLOAT_EQ(PlayerData::NormalizePitch(-181), 179);
    EXPECT_FLOAT_EQ(PlayerData::NormalizeHeading(-90), 270);
    EXPECT_FLOAT_EQ(PlayerData::NormalizeHeading(360), 0);
    EXPECT_FLOAT_EQ(PlayerData::NormalizeHeading(725), 5);
}

TEST(SaveFiles, ScramblingTwiceGivesTheTextBackWithTheSameLength) {
    const std::string texts[] = {"", "plain {\"json\":1}\n", "Übergröße — Привет 你好 🙂 end", std::string("\x01\x7f", 2)};
    for (const std::string& t : texts) {
        // The same call with the same key both scrambles and restores. Length is compared in
        // UTF-16 units because the byte count may change.
        std::string once = SaveUtility::EncryptDecrypt(t, 0x5F);
        EXPECT_EQ(Utf16Length(once), Utf16Length(t));
        EXPECT_EQ(SaveUtility::EncryptDecrypt(once, 0x5F), t);
        // An empty text has nothing to scramble and stays equal to itself.
        if (!t.empty()) {
            EXPECT_NE(once, t);
        }
    }
    // A key with the top bit set still round-trips, through two-byte characters.
    EXPECT_EQ(SaveUtility::EncryptDecrypt(SaveUtility::EncryptDecrypt("abc Ω", 0xA5), 0xA5), "abc Ω");
}

TEST(SaveFiles, NewPathsAreNumberedAndNamesAreMadeSafe) {
    std::string folder = SaveUtility::GetFolderPath();
    // With the plain name and (1) both taken, the next free number is 2.
    for (const char* f : {"Room.qx", "Room (1).qx"}) ASSERT_TRUE(FileSystem::WriteAtomic(folder + f, "x"));
    EXPECT_EQ(SaveUtility::GetNewPath("Room"), folder + "Room (2).qx");
    EXPECT_EQ(SaveUtility::GetNewPath("Fresh"), folder + "Fresh.qx");
    // Forbidden characters are removed, not replaced. Dots survive, but without slashes the second
    // name can no longer lead to another folder.
    EXPECT_EQ(SaveUtility::GetSafeFileName("a/b\\c:d*e?f\"g<h>i|j\tk"), "abcdefghijk");
    EXPECT_EQ(SaveUtility::GetSafeFileName("../../etc/passwd"), "....etcpasswd");
    // Left in place, these files would shift the numbering the next time this test runs.
    for (const char* f : {"Room.qx", "Room (1).qx"}) FileSystem::Delete(folder + f);
}

TEST(SaveFiles, LoaderWritesHeaderLineFeedContentAndRefusesTextWithoutALineFeed) {
    std::string path = SaveUtility::GetNewPath("Loader Test");
    GameData header;
    header.roomName = "Loader Test";
    DataLoader fresh(path, header);
    fresh.WriteToFile();
    std::string raw = *FileSystem::ReadText(path);
    std::string plain = SaveUtility::EncryptDecrypt(raw);
    // No content was given, so the line feed that ends the header is also the last character.
    EXPECT_EQ(plain.back(), '\n');

    DataLoader read(path);
    read.LoadFromPath();
    ASSERT_TRUE(read.GameData.has_value());
    EXPECT_EQ(read.GameData->roomName, "Loader Test");
    // The fallback "x" tells content that is present but empty from content that was never set.
    EXPECT_EQ(read.Content.value_or("x"), "");

    DataLoader broken;
    // The header here is valid JSON; only the line feed is missing. The loader must throw before
    // it stores anything.
    EXPECT_THROW(broken.LoadFromString(SaveUtility::EncryptDecrypt("{\"roomName\":\"x\"}")), DecodeError);
    EXPECT_FALSE(broken.GameData.has_value());

    DataLoader missing(path + ".gone");
    // A missing file is not an error to throw: the header simply stays unset, and callers have to
    // check for that.
    missing.LoadFromPath();
    EXPECT_FALSE(missing.GameData.has_value());
    FileSystem::Delete(path);
}

TEST(Conversion, SizesAndMapping) {
    struct Case {
        std::int64_t mb;
        const char* text;
    };
    // Units step by 1000 and the unit is chosen before rounding: 999999 is still below the TB
    // step, so 999.999 is shown as 1000GB.
    const Case cases[] = {{999, "999MB"}, {1000, "1GB"}, {1500, "1.5GB"}, {250000, "250GB"}, {999999, "1000GB"},
                          {1000000, "1TB"}, {2500000, "2.5TB"}, {0, "0MB"}};
    for (const Case& c : cases) EXPECT_EQ(Conversion::Size(c.mb), c.text) << c.mb;
    // 5 lies halfway through 0 to 10, so the result is halfway from 100 to 200.
    EXPECT_FLOAT_EQ(Conversion::Map(5, 0, 10, 100, 200), 150);
    EXPECT_FLOAT_EQ(Conversion::Map(20, 0, 10, 0, 1), 2);  // not clamped
}

TEST(PictureSequences, RoundTripAndRefuseLies) {
    FormatConverter::Mov mov;
    mov.interval = 0.25f;
    for (int i = 0; i < 3; ++i) {
        auto t = qx::platform::Texture2D::Create(4, 2, qx::platform::TextureFormat::RGB24);
        // Each frame gets a different green value, 0, 50 and 100, so swapped or repeated frames
        // would be noticed.
        t->SetPixel32(i, 1, {255, static_cast<std::uint8_t>(i * 50), 0});
        mov.texs.push_back(t);
    }
    FormatConverter::Mov back = FormatConverter::StringToMov(FormatConverter::MovToString(mov));
    EXPECT_EQ(back.interval, 0.25f);
    ASSERT_EQ(back.texs.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(back.texs[static_cast<std::size_t>(i)]->GetPixels32(), mov.texs[static_cast<std::size_t>(i)]->GetPixels32());

    auto encode = [](std::vector<std::uint8_t> bytes) { return qx::platform::Base64::Encode(bytes); };
    // The declared count has no picture data behind it, so it must be refused rather than used to
    // reserve memory.
    EXPECT_THROW(FormatConverter::StringToMov(encode({0, 0, 128, 62, 255, 255, 255, 127})), DecodeError);  // 2^31 pictures
    EXPECT_THROW(FormatConverter::StringToMov(encode({0, 0, 128, 62, 1, 0, 0, 0, 100, 0, 0, 0, 1})), DecodeError);
    EXPECT_THROW(FormatConverter::StringToMov("not base64!"), DecodeError);
    // A sequence with no pictures is valid.
    EXPECT_NO_THROW(FormatConverter::StringToMov(encode({0, 0, 128, 62, 0, 0, 0, 0})));

    // Starts as true so that the check proves the call itself reported the failure. The caller
    // still receives a usable blank texture, not null.
    bool ok = true;
    auto blank = FormatConverter::BytesToTexture({1, 2, 3}, true, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(blank->format(), qx::platform::TextureFormat::RGB24);
    auto clone = FormatConverter::CloneTexture(*mov.texs[1]);
    EXPECT_EQ(clone->GetPixels32(), mov.texs[1]->GetPixels32());
    // Equal pixels in a separate object, so changing the clone leaves the source alone.
    EXPECT_NE(clone.get(), mov.texs[1].get());
}
