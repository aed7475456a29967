/*
 * Compares ListReply, byte for byte, with the text the JSON library writes for the same page.
 * LibraryText rebuilds the page as a JSON value and dumps it, and the tests give one ListPage to
 * both, so a difference in escaping, number format or key order fails.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "ListReply.h"
#include "Store.h"
#include "platform/codec/Json.h"

using namespace qx::server;
namespace Json = qx::platform::Json;

namespace {

// The reply as the JSON library writes it: the text the game client has always parsed.
std::string LibraryText(const ListPage& page) {
    // Keys go in as total, then data, and the empty-page test expects them in that order, so the
    // order of these assignments matters.
    Json::Value o = Json::Value::object();
    o["total"] = page.total;
    Json::Value data = Json::Value::array();
    for (const EntrySummary& e : page.entries) {
        Json::Value row = Json::Value::object();
        row["id"] = e.id;
        row["title"] = e.title;
        row["downloads"] = e.downloads;
        row["authorId"] = e.authorId ? Json::Value(*e.authorId) : Json::Value(nullptr);
        row["authorName"] = e.authorName;
        data.push_back(std::move(row));
    }
    o["data"] = std::move(data);
    return Json::Dump(o);
}

}  // namespace

TEST(ListReply, WritesTheLibrarysTextForAnyTitle) {
    const std::vector<std::string> titles = {
        "",
        "Plain room",
        "O'Brien's \"den\" \\ back/slash",
        "tab\there\nline\r\n",
        std::string("nul\0inside", 10),
        "bell\x07 escape\x1b del\x7f unit\x1f",
        "B\xC3\xBCro \xE2\x82\xAC \xF0\x9F\x96\xA5",
        "broken \xC3 tail",
        "overlong \xC0\xAF and surrogate \xED\xA0\x80",
        "cut short \xF0\x9F\x96",
        "\xFF\xFE",
    };
    for (const std::string& title : titles) {
        ListPage page;
        page.total = 123456789012345;
        page.entries.push_back({42, title, 7, 3, "Ada"});
        // The second row covers a negative id, a missing author (null) and the title's bytes as
        // authorName.
        page.entries.push_back({-1, "Next", 0, std::nullopt, title});
        EXPECT_EQ(ListReply(page), LibraryText(page)) << title;
    }
}

TEST(ListReply, WritesAnEmptyPage) {
    ListPage page;
    EXPECT_EQ(ListReply(page), LibraryText(page));
    EXPECT_EQ(ListReply(page), R"({"total":0,"data":[]})");
}
