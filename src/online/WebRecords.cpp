/*
 * Converts request records to JSON text and reply text to records. Each FromJson goes through
 * ParseObject first, so a reply of another shape is refused before its fields are read. Errors
 * leave as exceptions, so a caller gets a complete record or none.
 */
#include "online/WebRecords.h"

#include <nlohmann/json.hpp>

#include "platform/codec/Json.h"

namespace qx::online {

namespace Json = platform::Json;

namespace {
// A list, a number or a bare null can be valid JSON, so the shape is checked separately from the
// parsing.
Json::Value ParseObject(std::string_view text) {
    Json::Value v = Json::Parse(text, 32);
    if (!v.is_object()) throw platform::DecodeError("the reply is not a JSON object");
    return v;
}

// Missing and null both give nullopt, while "" comes back as a present, empty text.
std::optional<std::string> OptionalString(const Json::Value& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) throw platform::DecodeError(std::string("'") + key + "' is not a text");
    return it->get<std::string>();
}

SaveInfo ReadSaveInfo(const Json::Value& o) {
    if (!o.is_object()) throw platform::DecodeError("an entry of the list is not an object");
    SaveInfo s;
    s.id = Json::GetInt(o, "id");
    s.title = Json::GetString(o, "title");
    s.downloads = Json::GetInt(o, "downloads");
    // Checked by hand because a missing id must stay empty; reading it directly would yield a
    // number that looks like a real author.
    if (auto it = o.find("authorId"); it != o.end() && !it->is_null()) s.authorId = Json::GetInt(o, "authorId");
    s.authorName = Json::GetString(o, "authorName");
    return s;
}
}  // namespace

// Built as a JSON value rather than by joining strings, so quotes in a password are escaped when
// it is written out.
std::string LoginRequest::ToJson() const {
    Json::Value o = Json::Value::object();
    o["username"] = username;
    o["password"] = password;
    return Json::Dump(o);
}

std::string RegisterRequest::ToJson() const {
    Json::Value o = Json::Value::object();
    o["username"] = username;
    o["email"] = email;
    o["password"] = password;
    return Json::Dump(o);
}

MeResponse MeResponse::FromJson(std::string_view text) {
    Json::Value o = ParseObject(text);
    MeResponse r;
    r.id = Json::GetInt(o, "id");
    r.username = Json::GetString(o, "username");
    r.email = Json::GetString(o, "email");
    r.registrationDate = Json::GetString(o, "registrationDate");
    return r;
}

// Empty fields are sent too: a default request carries an empty q, page 0 and an empty sort.
std::string ListRequest::ToJson() const {
    Json::Value o = Json::Value::object();
    o["q"] = q;
    o["page"] = page;
    o["sort"] = sort;
    return Json::Dump(o);
}

std::string PageRequest::ToJson() const {
    Json::Value o = Json::Value::object();
    o["page"] = page;
    return Json::Dump(o);
}

ListResponse ListResponse::FromJson(std::string_view text) {
    Json::Value o = ParseObject(text);
    ListResponse r;
    r.total = Json::GetInt(o, "total");
    // A reply with total 5 and no data gives total 5 and an empty list, so the two need not agree.
    if (auto it = o.find("data"); it != o.end() && !it->is_null()) {
        if (!it->is_array()) throw platform::DecodeError("'data' is not a list");
        // One bad entry throws out of the loop, so the whole list fails rather than coming back
        // short.
        for (const auto& entry : *it) r.data.push_back(ReadSaveInfo(entry));
    }
    return r;
}

SaveDetails SaveDetails::FromJson(std::string_view text) {
    Json::Value o = ParseObject(text);
    SaveDetails d;
    d.description = OptionalString(o, "description");
    d.version = Json::GetString(o, "version");
    d.createdAt = Json::GetString(o, "createdAt");
    d.fileSize = Json::GetInt(o, "fileSize");
    d.fav = Json::GetInt(o, "fav");
    d.isFav = Json::GetBool(o, "isFav");
    return d;
}

std::string FavRequest::ToJson() const {
    Json::Value o = Json::Value::object();
    o["id"] = id;
    return Json::Dump(o);
}

// Title and description are both written each time, even if just one was edited, and an empty
// description goes out as "".
std::string EditRequest::ToJson() const {
    Json::Value o = Json::Value::object();
    o["id"] = id;
    o["title"] = title;
    o["description"] = description;
    return Json::Dump(o);
}

std::string ReportRequest::ToJson() const {
    Json::Value o = Json::Value::object();
    o["id"] = id;
    o["reason"] = reason;
    return Json::Dump(o);
}

// A reply holding only a cash of 500 gives cash 500 and btc 0.
GiveawayResponse GiveawayResponse::FromJson(std::string_view text) {
    Json::Value o = ParseObject(text);
    GiveawayResponse r;
    r.cash = Json::GetInt(o, "cash");
    r.btc = Json::GetFloat(o, "btc");
    return r;
}

}  // namespace qx::online
