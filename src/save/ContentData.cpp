/*
 * Turns a room's content into JSON and back. Writing has two paths, one that builds a whole value
 * tree and one that appends text item by item; both must give the same keys in the same order, so
 * a new field goes into both and into the reader. Reading runs from text through Json::Parse to
 * FromValue, which fills a fresh ContentData and throws on a part of the wrong shape, so a caller
 * gets a complete result or none.
 */
#include "save/ContentData.h"

#include <cmath>

#include "platform/codec/Json.h"

namespace qx::save_management {

namespace Json = qx::platform::Json;
using platform::DecodeError;

// fmod keeps the sign of its input, so -90 stays -90 and then becomes 270. A tiny negative such as
// -1e-8 rounds to exactly 360 when 360 is added; the last line turns that into 0 and keeps the
// range half open.
float PlayerData::NormalizeHeading(float degrees) {
    float v = std::fmod(degrees, 360.0f);
    if (v < 0) v += 360.0f;
    return v >= 360.0f ? 0.0f : v;
}

// Folds the upper half of the circle below zero: 270 becomes -90, 181 becomes -179, and 180 itself
// stays 180.
float PlayerData::NormalizePitch(float degrees) {
    float v = NormalizeHeading(degrees);
    return v > 180.0f ? v - 360.0f : v;
}

// The value type keeps keys in the order they were added, so the order of these assignments is the
// order in the written text.
Json::Value ContentData::ToValue() const {
    Json::Value o = Json::Value::object();
    Json::Value player = Json::Value::object();
    player["x"] = Json::Float(playerData.x);
    player["y"] = Json::Float(playerData.y);
    player["z"] = Json::Float(playerData.z);
    player["ry"] = Json::Float(playerData.ry);
    player["rx"] = Json::Float(playerData.rx);
    o["playerData"] = std::move(player);
    Json::Value items = Json::Value::array();
    for (const ItemData& item : itemData) {
        Json::Value i = Json::Value::object();
        i["spawnId"] = item.spawnId;
        i["id"] = item.id;
        i["pos"] = Json::FromVector3(item.pos);
        i["rot"] = Json::FromQuaternion(item.rot);
        // Data that is not an object is written as {}, because FromValue refuses a value here that
        // is neither an object nor null.
        i["data"] = item.data.is_object() ? item.data : Json::Value::object();
        items.push_back(std::move(i));
    }
    o["itemData"] = std::move(items);
    o["scene"] = scene.is_object() ? scene : Json::Value::object();
    return o;
}

namespace {

// Appends the compact text of a value, as Json::Dump writes it.
void AppendJson(std::string& out, const Json::Value& value) {
    // Writes straight onto the end of out, with no temporary string for each value. The serializer
    // sits in the library's detail namespace, so a library update can change it. With the replace
    // handler, invalid UTF-8 becomes the replacement character instead of an exception.
    nlohmann::detail::serializer<Json::Value> writer(nlohmann::detail::output_adapter<char>(out), ' ',
                                                     nlohmann::json::error_handler_t::replace);
    writer.dump(value, false, false, 0);
}

}  // namespace

std::string ContentData::ToJson() const {
    // The same text as Json::Dump(ToValue()), written item by item: building the whole tree first
    // would copy every item's data, which in a big room is megabytes of pictures and files.
    std::string out = "{\"playerData\":";
    Json::Value player = Json::Value::object();
    player["x"] = Json::Float(playerData.x);
    player["y"] = Json::Float(playerData.y);
    player["z"] = Json::Float(playerData.z);
    player["ry"] = Json::Float(playerData.ry);
    player["rx"] = Json::Float(playerData.rx);
    AppendJson(out, player);
    out += ",\"itemData\":[";
    // One shared object stands in for missing data. As both arms of the choices below are const
    // objects that already exist, the result is a reference; a temporary in its place would force
    // a copy of the item's data.
    static const Json::Value empty = Json::Value::object();
    for (std::size_t i = 0; i < itemData.size(); ++i) {
        const ItemData& item = itemData[i];
        out += i ? ",{\"spawnId\":" : "{\"spawnId\":";
        // The spawn id goes through the serializer for its quotes and escapes; the integer id
        // needs neither.
        AppendJson(out, Json::Value(item.spawnId));
        out += ",\"id\":";
        out += std::to_string(item.id);
        out += ",\"pos\":";
        AppendJson(out, Json::FromVector3(item.pos));
        out += ",\"rot\":";
        AppendJson(out, Json::FromQuaternion(item.rot));
        out += ",\"data\":";
        AppendJson(out, item.data.is_object() ? item.data : empty);
        out += '}';
    }
    out += "],\"scene\":";
    AppendJson(out, scene.is_object() ? scene : empty);
    out += '}';
    return out;
}

ContentData ContentData::FromJson(std::string_view text) { return FromValue(Json::Parse(text)); }

// A section that is absent or null keeps its defaults, while one of another wrong type throws. An
// empty object therefore reads as an empty room.
ContentData ContentData::FromValue(const Json::Value& o) {
    if (!o.is_object()) throw DecodeError("the room content is not a JSON object");
    ContentData c;
    if (auto it = o.find("playerData"); it != o.end() && !it->is_null()) {
        if (!it->is_object()) throw DecodeError("'playerData' is not an object");
        c.playerData.x = Json::GetFloat(*it, "x");
        c.playerData.y = Json::GetFloat(*it, "y");
        c.playerData.z = Json::GetFloat(*it, "z");
        c.playerData.ry = Json::GetFloat(*it, "ry");
        c.playerData.rx = Json::GetFloat(*it, "rx");
    }
    if (auto it = o.find("itemData"); it != o.end() && !it->is_null()) {
        if (!it->is_array()) throw DecodeError("'itemData' is not an array");
        c.itemData.reserve(it->size());
        for (const Json::Value& i : *it) {
            if (!i.is_object()) throw DecodeError("an item of 'itemData' is not an object");
            // Starts at the origin with the identity rotation and empty data, which is what an
            // item without those keys keeps.
            ItemData item;
            item.spawnId = Json::GetString(i, "spawnId");
            item.id = Json::GetInt(i, "id");
            if (auto p = i.find("pos"); p != i.end() && !p->is_null()) item.pos = Json::ToVector3(*p);
            if (auto r = i.find("rot"); r != i.end() && !r->is_null()) item.rot = Json::ToQuaternion(*r);
            if (auto d = i.find("data"); d != i.end() && !d->is_null()) {
                if (!d->is_object()) throw DecodeError("an item's 'data' is not an object");
                item.data = *d;
            }
            c.itemData.push_back(std::move(item));
        }
    }
    if (auto it = o.find("scene"); it != o.end() && !it->is_null()) {
        if (!it->is_object()) throw DecodeError("'scene' is not an object");
        c.scene = *it;
    }
    return c;
}

}  // namespace qx::save_management
