/*
 * Converts the user record to JSON text and back. Reading starts from a default record and
 * replaces members one by one, so one bad member does not cost the others.
 */
#include <nlohmann/json.hpp>

#include "component/software/os/OperatingSystem.h"
#include "platform/codec/Json.h"
#include "platform/core/Log.h"

namespace qx::component::software::os {

using namespace qx::platform;

namespace {

// The field's present value is passed to read as the fallback. When read throws, the assignment
// does not happen, so the default stays and the caller goes on to the next member.
template <class T, class Read>
void Take(const Json::Value& json, const char* key, T& field, Read read) {
    try {
        field = read(json, key, field);
    } catch (const DecodeError& e) {
        Log::Warning(std::string(OperatingSystem::userFilePath) + ": " + e.what());
    }
}

}  // namespace

std::string OperatingSystem::User::ToJson() const {
    Json::Value json = Json::Value::object();
    // These keys must match the ones FromJson reads, or a saved value would come back as its
    // default.
    json["userPicturePath"] = userPicturePath;
    json["userName"] = userName;
    json["background"] = background;
    json["bgPath"] = bgPath;
    return Json::Dump(json);
}

OperatingSystem::User OperatingSystem::User::FromJson(std::string_view text) {
    User user;
    Json::Value json;
    try {
        json = Json::Parse(text, 16);
    } catch (const DecodeError& e) {
        Log::Warning(std::string(userFilePath) + " is not a user record: " + e.what());
        return user;
    }
    if (!json.is_object()) return user;
    auto str = [](const Json::Value& j, std::string_view k, const std::string& f) { return Json::GetString(j, k, f); };
    auto num = [](const Json::Value& j, std::string_view k, std::int32_t f) { return Json::GetInt(j, k, f); };
    Take(json, "userPicturePath", user.userPicturePath, str);
    Take(json, "userName", user.userName, str);
    Take(json, "background", user.background, num);
    Take(json, "bgPath", user.bgPath, str);
    return user;
}

}  // namespace qx::component::software::os
