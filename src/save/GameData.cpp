/*
 * Writes the save header as a JSON object and reads it back. The key names in ToJson and FromJson
 * must stay equal: a key renamed on one side only would quietly read as its default.
 */
#include "save/GameData.h"

#include <nlohmann/json.hpp>

#include "platform/codec/Json.h"

namespace qx::save_management {

namespace Json = qx::platform::Json;

std::string GameData::ToJson() const {
    Json::Value o = Json::Value::object();
    o["version"] = version;
    o["roomName"] = roomName;
    o["coin"] = coin;
    o["room"] = room;
    o["gravity"] = gravity;
    o["hardcore"] = hardcore;
    o["playtime"] = Json::Float(playtime);
    o["temperature"] = Json::Float(temperature);
    o["ac"] = ac;
    o["light"] = light;
    o["sign"] = sign;
    o["icon"] = icon;
    return Json::Dump(o);
}

GameData GameData::FromJson(std::string_view text) {
    Json::Value o = Json::Parse(text, 16);
    // Valid JSON such as an array or a bare number is refused here, before members are looked up.
    if (!o.is_object()) throw platform::DecodeError("the save header is not a JSON object");
    GameData d;
    d.version = Json::GetString(o, "version");
    d.roomName = Json::GetString(o, "roomName");
    d.coin = Json::GetInt(o, "coin");
    d.room = Json::GetInt(o, "room");
    d.gravity = Json::GetBool(o, "gravity");
    d.hardcore = Json::GetBool(o, "hardcore");
    d.playtime = Json::GetFloat(o, "playtime");
    d.temperature = Json::GetFloat(o, "temperature");
    d.ac = Json::GetBool(o, "ac");
    // The one default passed explicitly, matching the field's initial value: a header without this
    // key has the lamp on.
    d.light = Json::GetBool(o, "light", true);
    d.sign = Json::GetString(o, "sign");
    d.icon = Json::GetString(o, "icon");
    return d;
}

}  // namespace qx::save_management
