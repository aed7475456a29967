/*
 * Checks the codecs for JSON, Base64, gzip and pictures from two sides: what is written must read
 * back the same, and damaged input must be refused. The text and byte decoders refuse by throwing
 * DecodeError, while a texture's LoadImage returns false and leaves the texture as it was. Inputs
 * that could grow large are tested against a size limit given by the caller.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/codec/Base64.h"
#include "platform/codec/Gzip.h"
#include "platform/codec/Image.h"
#include "platform/codec/Json.h"
#include "platform/core/Random.h"
#include "platform/render/Texture2D.h"

using namespace qx::platform;

TEST(Json, FloatsAreWrittenInTheirShortestFormAndReadBackExactly) {
    Json::Value v = Json::FromVector3({0.1f, -2.5f, 1e-7f});
    EXPECT_EQ(Json::Dump(v), R"({"x":0.1,"y":-2.5,"z":1e-07})");
    Random rng(7);
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns reach very small, very large and negative floats that random values
        // from a range would hardly ever hit. Infinities and NaNs are skipped because JSON has no
        // way to write them.
        std::uint32_t bits = static_cast<std::uint32_t>(rng.NextU64());
        float f;
        std::memcpy(&f, &bits, 4);
        if (!std::isfinite(f)) continue;
        Json::Value back = Json::Parse(Json::Dump(Json::Value(Json::Float(f))));
        // The number is parsed as a double and narrowed, and must give exactly the same float; a
        // tolerance would hide a lost digit.
        EXPECT_EQ(static_cast<float>(back.get<double>()), f);
    }
}

TEST(Json, VectorsRotationsAndColoursRoundTripAndRefuseWrongShapes) {
    Quaternion q = glm::normalize(Quaternion(0.9f, 0.1f, 0.3f, -0.2f));
    Quaternion back = Json::ToQuaternion(Json::Parse(Json::Dump(Json::FromQuaternion(q))));
    EXPECT_FLOAT_EQ(back.x, q.x);
    EXPECT_FLOAT_EQ(back.w, q.w);
    EXPECT_EQ(Json::Dump(Json::FromColor({1, 0.5f, 0, 1})), R"({"r":1.0,"g":0.5,"b":0.0,"a":1.0})");
    // A number written as a string is not converted, and an array is not accepted in place of an
    // object with x, y and z.
    EXPECT_THROW(Json::ToVector3(Json::Parse(R"({"x":1,"y":"2","z":3})")), DecodeError);
    EXPECT_THROW(Json::ToVector3(Json::Parse("[1,2,3]")), DecodeError);
    // A zero quaternion is no rotation rather than a NaN that spreads through the world.
    Quaternion zero = Json::ToQuaternion(Json::Parse(R"({"x":0,"y":0,"z":0,"w":0})"));
    EXPECT_EQ(zero, IdentityRotation());
}

TEST(Json, CheckedGettersTellMissingFromWrong) {
    Json::Value o = Json::Parse(R"({"n": 5, "f": 2.5, "s": "text", "b": true, "big": 9999999999, "nul": null})");
    EXPECT_EQ(Json::GetInt(o, "n"), 5);
    EXPECT_EQ(Json::GetInt(o, "missing", 7), 7);
    // A null counts as missing and gives the default, whereas a value of the wrong type throws.
    EXPECT_EQ(Json::GetInt(o, "nul", 7), 7);
    EXPECT_FLOAT_EQ(Json::GetFloat(o, "f"), 2.5f);
    EXPECT_EQ(Json::GetString(o, "s"), "text");
    EXPECT_TRUE(Json::GetBool(o, "b"));
    EXPECT_THROW(Json::GetInt(o, "s"), DecodeError);
    // 9999999999 is above 2147483647, the largest 32-bit value, so GetInt throws where GetInt64
    // succeeds. Likewise 2.5 is refused as an integer below and not cut to 2.
    EXPECT_THROW(Json::GetInt(o, "big"), DecodeError);
    EXPECT_EQ(Json::GetInt64(o, "big"), 9999999999LL);
    EXPECT_THROW(Json::GetInt(o, "f"), DecodeError);
    EXPECT_THROW(Json::GetString(Json::Parse("[]"), "s"), DecodeError);
}

TEST(Json, BadTextIsADecodeErrorNeverACrash) {
    const char* bad[] = {"", "{", "{\"a\":}", "[1,2", "nul", "\"\xff\xfe\"", "{\"a\":1}}"};
    for (const char* text : bad) EXPECT_THROW(Json::Parse(text), DecodeError) << text;
    // Nesting this deep must end in a DecodeError and not exhaust the stack. The limit must still
    // leave room for ordinary depth, shown by the 100 closed levels that follow.
    std::string deep(100000, '[');
    EXPECT_THROW(Json::Parse(deep), DecodeError);
    std::string okDeep = std::string(100, '[') + std::string(100, ']');
    EXPECT_NO_THROW(Json::Parse(okDeep));
    // Invalid UTF-8 in a value is replaced when written, not thrown.
    Json::Value v = std::string("a\xff");
    EXPECT_NO_THROW(Json::Dump(v));
}

TEST(Base64, EncodesAndDecodesStrictly) {
    struct Case {
        std::string plain, encoded;
    };
    const Case cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Base64::Encode(c.plain), c.encoded);
        auto back = Base64::Decode(c.encoded);
        EXPECT_EQ(std::string(back.begin(), back.end()), c.plain);
    }
    // Besides wrong lengths, stray characters and misplaced padding, leftover bits must be zero.
    // In "Zh==" the h stands for 33, binary 100001, and its low four bits belong to no byte; only
    // "Zg==" is accepted for "f". "Zm9=" fails the same way, with two leftover bits.
    const char* bad[] = {"Zg=", "Zg", "Z===", "Zm9v\n", "Zm 9", "Zh==", "Zm9=", "=Zm9", "Zm=v", "Zm9v====", "Zm9*"};
    for (const char* text : bad) EXPECT_THROW(Base64::Decode(text), DecodeError) << text;
    // The text decodes to six bytes, one more than the limit of 5.
    EXPECT_THROW(Base64::Decode("Zm9vYmFy", 5), DecodeError);
    // Every byte value is covered, and 256 is one more than a multiple of 3, so the encoded text
    // also ends in padding.
    std::vector<std::uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(Base64::Decode(Base64::Encode(all)), all);
}

TEST(Gzip, RoundTripsAndRefusesDamageTruncationAndBombs) {
    for (std::size_t size : {0u, 1u, 1000u, 300000u}) {
        std::string data(size, '\0');
        for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>('a' + i % 7);
        auto packed = Gzip::Compress(data);
        // Even empty data takes 20 bytes: a 10-byte header, at least 2 bytes of deflate data and
        // an 8-byte trailer.
        ASSERT_GE(packed.size(), 20u);
        EXPECT_EQ(packed[0], 0x1f);
        EXPECT_EQ(packed[1], 0x8b);
        auto back = Gzip::Decompress(packed, 1 << 20);
        EXPECT_EQ(std::string(back.begin(), back.end()), data);
    }
    auto packed = Gzip::Compress(std::string(100000, 'x'));
    auto truncated = packed;
    truncated.resize(packed.size() / 2);
    EXPECT_THROW(Gzip::Decompress(truncated, 1 << 20), DecodeError);
    auto badCrc = packed;
    // A gzip file ends with four bytes of checksum and four of length, so the sixth byte from the
    // end lies in the checksum. The packed data itself is untouched, and only comparing the
    // checksum can find the damage.
    badCrc[badCrc.size() - 6] ^= 0xFF;
    EXPECT_THROW(Gzip::Decompress(badCrc, 1 << 20), DecodeError);
    EXPECT_THROW(Gzip::Decompress(packed, 99999), DecodeError);  // the cap, one byte short
    EXPECT_THROW(Gzip::Decompress(std::vector<std::uint8_t>{1, 2, 3, 4}, 100), DecodeError);
    auto trailing = packed;
    // Even a single zero byte after the end of the compressed data is refused.
    trailing.push_back(0);
    EXPECT_THROW(Gzip::Decompress(trailing, 1 << 20), DecodeError);
}

TEST(Pictures, PngRoundTripsExactlyWithTheBottomRowFirst) {
    Texture2D t(3, 2, TextureFormat::RGBA32);
    t.SetPixel32(0, 0, {255, 0, 0, 255});   // bottom left
    t.SetPixel32(2, 1, {0, 0, 255, 128});   // top right
    auto png = t.EncodeToPNG();
    DecodedImage raw = Image::Decode(png.data(), png.size());
    EXPECT_EQ(raw.width, 3);
    EXPECT_TRUE(raw.hasAlpha);
    // The index is row 1, column 0, red. Row 1 is the lower of the two rows in the file, and the
    // red pixel was set at the texture's row 0, so the rows are flipped on writing and flipped
    // back by LoadImage.
    EXPECT_EQ(raw.rgba[(1 * 3 + 0) * 4 + 0], 255);  // the file stores the top row first
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(png));
    EXPECT_EQ(back.format(), TextureFormat::RGBA32);
    EXPECT_EQ(back.GetPixels32(), t.GetPixels32());
}

TEST(Pictures, JpegDecodesToRgb24AndDamagedPicturesAreRefused) {
    std::vector<std::uint8_t> rgba(16 * 16 * 4, 0);
    // Each pixel becomes opaque with red 200 and no green or blue.
    for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = 200, rgba[i + 3] = 255;
    auto jpeg = Image::EncodeJpeg(rgba.data(), 16, 16);
    Texture2D t(1, 1);
    ASSERT_TRUE(t.LoadImage(jpeg));
    EXPECT_EQ(t.format(), TextureFormat::RGB24);
    EXPECT_EQ(t.width(), 16);
    // JPEG loses some precision, so the red is only close to 200.
    EXPECT_NEAR(t.GetPixel32(5, 5).r, 200, 4);

    Texture2D keep(2, 2);
    keep.Fill(Color::green());
    std::string error;
    // The signature of a PNG is correct but almost nothing follows it, so the failure comes after
    // the format has been recognised. The green 2 by 2 texture must come through unchanged.
    std::vector<std::uint8_t> junk = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0};
    EXPECT_FALSE(keep.LoadImage(junk, false, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(keep.width(), 2);
    EXPECT_EQ(keep.GetPixel32(0, 0), Color32(0, 255, 0));
    auto cut = jpeg;
    cut.resize(20);
    EXPECT_FALSE(keep.LoadImage(cut));
    EXPECT_FALSE(keep.LoadImage(std::vector<std::uint8_t>{'G', 'I', 'F'}));
}

TEST(Pictures, TextureFormatsKeepTheirPrecisionAndSamplingIsPointByDefault) {
    Texture2D rgb(2, 1, TextureFormat::RGB24);
    rgb.SetPixel32(0, 0, {10, 20, 30, 40});
    // RGB24 has no room for alpha, so the 40 is dropped and the pixel reads back as opaque.
    EXPECT_EQ(rgb.GetPixel32(0, 0), Color32(10, 20, 30, 255));
    Texture2D low(1, 1, TextureFormat::RGB565);
    low.SetPixel32(0, 0, {255, 128, 0});
    Color32 c = low.GetPixel32(0, 0);
    EXPECT_EQ(c.r, 255);
    // Green has six bits in RGB565, so its steps are about 255/63, or 4, apart. Red 255 and blue 0
    // are the ends of their ranges and come back exactly.
    EXPECT_NEAR(c.g, 128, 4);
    EXPECT_EQ(c.b, 0);
    Texture2D two(2, 1);
    two.SetPixel32(0, 0, {0, 0, 0});
    two.SetPixel32(1, 0, {255, 255, 255});
    // With two pixels across, 0.49 falls at 0.98 in the first and 0.51 at 1.02 in the second.
    // Blending would give a grey near the middle; point sampling gives pure black and white.
    EXPECT_EQ(Color32(two.GetPixelBilinear(0.49f, 0.5f)), Color32(0, 0, 0));
    EXPECT_EQ(Color32(two.GetPixelBilinear(0.51f, 0.5f)), Color32(255, 255, 255));
    two.SetPixel32(5, 5, {1, 1, 1});  // outside: ignored
}
