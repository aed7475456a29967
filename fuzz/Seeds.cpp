// Writes a small seed corpus for every fuzz target, made by the game's own writers:
//   fuzz_seeds FOLDER   →   FOLDER/<target>/seed-N
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/codec/Base64.h"
#include "platform/codec/Gzip.h"
#include "platform/codec/Image.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/FileSystem.h"
#include "save/ContentData.h"
#include "save/DataLoader.h"
#include "save/FormatConverter.h"
#include "save/SaveUtility.h"

using namespace qx;

namespace {

// Generates starting inputs for the fuzz targets, one folder per target and one numbered file per
// input. Main takes the root folder from its argument, builds one small save in memory and derives
// several seeds from it, then adds pictures, scripts, JSON records and HTTP requests. Everything
// goes through Put, which needs the root set first. The save loader is shared down the whole
// function: it starts with a header alone and gains content partway, so the order of the calls
// decides what a seed contains.
std::string g_root;

// The number becomes part of the file name, so it has to be unique within a target; a repeated one
// would name the same file. Missing folders, the root included, are created on the way.
void Put(const std::string& target, int n, const std::string& bytes) {
    std::string folder = g_root + "/" + target;
    std::filesystem::create_directories(folder);
    platform::FileSystem::WritePlain(folder + "/seed-" + std::to_string(n), bytes);
}
void Put(const std::string& target, int n, const std::vector<std::uint8_t>& bytes) {
    // The copy goes by iterators, so zero bytes inside binary data are kept and do not end the
    // string.
    Put(target, n, std::string(bytes.begin(), bytes.end()));
}

// Red follows x and green follows y, so neighbouring pixels differ. The casts wrap at 256: in the
// picture 8 wide, x = 7 gives 280, stored as 24.
std::shared_ptr<platform::Texture2D> Picture(int w, int h) {
    auto t = platform::Texture2D::Create(w, h, platform::TextureFormat::RGB24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel32(x, y, {static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 40), 90});
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 3;
    }
    g_root = argv[1];

    save_management::GameData header;
    header.version = "1.8.0";
    header.roomName = "Seed Room";
    header.coin = 2000;
    header.gravity = true;
    save_management::ContentData content;
    save_management::ItemData item;
    item.spawnId = "BasicCPU";
    item.id = 42;
    item.data["damaged"] = false;
    item.data["files"] = nlohmann::ordered_json::array({{{"path", "System/boot.bin"}, {"data", "qxos"}}});
    content.itemData.push_back(item);
    content.scene["elv"] = {{"pos", {{"x", 1}, {"y", 2}, {"z", 3}}}, {"goA", true}};
    // The path is empty because the loader is used only to produce text here; Put does the
    // writing.
    save_management::DataLoader loader("", header);
    Put("fuzz_save_file", 1, save_management::SaveUtility::EncryptDecrypt(loader.ToText()));
    // From here on the loader's text holds the item and scene data too. The first save seed was
    // written before this line and so has a header only; the gzip and upload seeds below use the
    // full text.
    loader.Content = content.ToJson();
    Put("fuzz_save_file", 2, save_management::SaveUtility::EncryptDecrypt(loader.ToText()));

    Put("fuzz_json", 1, header.ToJson());
    Put("fuzz_json", 2, content.ToJson());
    Put("fuzz_json", 3, std::string(R"({"token":"abc","user":{"id":3,"username":"ana"},"list":[1,2.5,"x",null,true]})"));

    Put("fuzz_base64", 1, platform::Base64::Encode("vexlor"));
    Put("fuzz_base64", 2, platform::Base64::Encode(Picture(4, 4)->EncodeToPNG()));

    Put("fuzz_gzip", 1, platform::Gzip::Compress(loader.ToText()));
    // Empty input still produces a gzip stream with its header and trailer, which covers unpacking
    // to zero bytes.
    Put("fuzz_gzip", 2, platform::Gzip::Compress(std::string()));

    auto pic = Picture(8, 6);
    Put("fuzz_picture", 1, pic->EncodeToPNG());
    // Four bytes for each of the 48 pixels, 192 in all, every one set to 200: a flat grey, unlike
    // the gradient in the PNG seed.
    std::vector<std::uint8_t> rgba(8 * 6 * 4, 200);
    Put("fuzz_picture", 2, platform::Image::EncodeJpeg(rgba.data(), 8, 6));

    save_management::FormatConverter::Mov mov;
    mov.interval = 0.5f;
    // The two frames differ in size, 2 by 2 and 3 by 1, so the sequence does not suggest one size
    // for all frames.
    mov.texs = {Picture(2, 2), Picture(3, 1)};
    Put("fuzz_picture_sequence", 1, save_management::FormatConverter::MovToString(mov));

    Put("fuzz_console", 1, std::string("# seed\necho \"a b\" ${hdd}\nexpect a b 0000002A\nnosuch\nexpect-error\n"));
    // Line ends are mixed on purpose in the data, with \r\n first and \n afterwards, next to an
    // empty line, a hexadecimal number and a quoted argument containing a space.
    Put("fuzz_terminal_script", 1,
        std::string("// seed\r\nsystem-id\nbeep 440 20\ndelay 15\n\nremote 0x2A open \"a b.txt\"\nhelp\nhide-input\nclear\n%0|%0\n"));
    Put("fuzz_system_records", 1, std::string(R"({"userPicturePath":"me.pic","userName":"Ada","background":-1,"bgPath":"sky.pic"})"));
    Put("fuzz_system_records", 2, std::string(R"({"devices":[{"name":"Printer","type":1,"id":42},{"name":"Camera","type":3,"id":-7}]})"));
    Put("fuzz_web_records", 1, std::string(R"({"total":11,"data":[{"id":1,"title":"Loft","downloads":3,"authorId":null,"authorName":"ada"}]})"));
    Put("fuzz_web_records", 2, std::string(R"({"description":null,"version":"1.8.0","createdAt":"2024-05-01T10:00:00Z","fileSize":512,"fav":2,"isFav":true})"));
    Put("fuzz_web_records", 3, std::string(R"({"id":7,"username":"ada","email":"ada@example.org","registrationDate":"2024-05-01T10:00:00Z","cash":500,"btc":0.5})"));
    Put("fuzz_web_records", 4, platform::Gzip::Compress(std::string("../../etc/passwd")));
    Put("fuzz_translation_table", 1, std::string("Key\tEN\tDE\nHello\tHello\tHallo\n*Language\tEnglish\tDeutsch\nSay \"{0}\"\tSay \"{0}\"\n"));
    // The path is relative, so this seed depends on the working directory; when the table cannot
    // be read, the seed is left out and the run goes on.
    if (auto table = platform::FileSystem::ReadText("assets/Translate.tsv")) Put("fuzz_translation_table", 2, *table);
    // Scrambled first and compressed second; a reader has to undo the steps in the opposite order.
    Put("fuzz_server_upload", 1, platform::Gzip::Compress(save_management::SaveUtility::EncryptDecrypt(loader.ToText())));
    Put("fuzz_server_upload", 2, std::string("Ada_Lovelace ada@example.org\nA room\twith tabs"));
    {
        // Requests as the game sends them, with the fuzz target's own token and giveaway code.
        const auto request = [](const std::string& head, const std::string& body = "") {
            // The length is taken from the body, so it always matches: {"id":1} gives 8, and a
            // request without a body gives 0. The empty line ends the headers even when nothing
            // follows.
            return head + "\r\nHost: 127.0.0.1\r\nAuthorization: fuzz-token\r\nContent-Type: application/json\r\nContent-Length: " +
                   std::to_string(body.size()) + "\r\n\r\n" + body;
        };
        int n = 0;
        // Seeds are numbered by position from 1 to 9, so inserting a request in the middle
        // renumbers those after it.
        for (const std::string& r : {request("POST /gallery/list HTTP/1.1", R"({"page":1,"search":"author:Fuzzer","order":0})"),
                                     request("GET /user/me HTTP/1.1"), request("GET /gallery/info/1 HTTP/1.1"),
                                     request("POST /gallery/edit HTTP/1.1", R"({"id":1,"title":"A room","description":"x"})"),
                                     request("POST /gallery/report HTTP/1.1", R"({"id":1,"reason":"not a room at all"})"),
                                     request("POST /user/login HTTP/1.1", R"({"username":"Fuzzer","password":"wrong"})"),
                                     request("GET /giveaway/FUZZ HTTP/1.1"), request("DELETE /gallery/1 HTTP/1.1"),
                                     request("POST /gallery/fav HTTP/1.1", R"({"id":1})")})
            Put("fuzz_server_requests", ++n, r);
    }
    std::printf("seeds written to %s\n", g_root.c_str());
    return 0;
}
