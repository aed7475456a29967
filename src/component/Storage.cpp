/*
 * Wears a drive down, counts its powered time and turns it into save data and back. Collisions go
 * through Knock, which lowers health and calls Damage once it runs out, while Update adds frame
 * time to uptime as long as the drive has power. ToData writes the flat layout; FromData accepts
 * that or an older nested one, and reads the drive's own keys into locals before it assigns its
 * fields.
 */
#include "component/Storage.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "frame/Localization.h"
#include "platform/codec/Json.h"
#include "platform/core/Format.h"
#include "platform/physics/Collision.h"
#include "platform/scene/Time.h"
#include "save/SaveKeys.h"

namespace qx::component {

using namespace qx::platform;
using save_management::AddKey;
using save_management::RequireKey;

namespace {

// A saved text that may be null (older writers left unset texts as null).
std::string TextOrEmpty(const nlohmann::ordered_json& value, const char* key) {
    if (value.is_null()) return {};
    if (!value.is_string()) throw DecodeError(std::string("the drive's \"") + key + "\" must be a text");
    return value.get<std::string>();
}

software::FileList ReadFiles(const nlohmann::ordered_json& value) {
    software::FileList files;
    if (value.is_null()) return files;
    if (!value.is_array()) throw DecodeError("the drive's \"files\" must be a list");
    files.reserve(value.size());
    // An entry that throws abandons the whole list, as nothing here catches it.
    for (const auto& f : value) files.push_back(std::make_shared<software::File>(software::File::FromJson(f)));
    return files;
}

}  // namespace

void Storage::Knock(float impulse) {
    // The negated >= also turns away a NaN impulse, which would otherwise spoil health for good.
    // From 100 health, a knock of 19 does nothing and one of 30 leaves 70: the whole impulse
    // counts, not just the part above the threshold.
    if (!breakable || Damaged() || !(impulse >= kKnockImpulse)) return;
    health -= impulse;
    if (health <= 0) Damage();
}

void Storage::OnCollisionEnter(const Collision& collision) { Knock(collision.impulseMagnitude()); }

void Storage::Update() {
    if (Power()) uptime += Time::deltaTime();
}

std::string Storage::GetInfo() {
    return Hardware::GetInfo() + "\n" + frame::Localization::GetText("Health") + ": " + FormatValue(health, "0") + "\n" +
           storageName;
}

void Storage::ToData(nlohmann::ordered_json& data) {
    AddKey(data, "storageName", storageName);
    AddKey(data, "password", password);
    auto list = nlohmann::ordered_json::array();
    for (const auto& file : files) {
        // Empty pointers are skipped, so the saved list can be shorter than files.
        if (file) list.push_back(file->ToJson());
    }
    AddKey(data, "files", std::move(list));
    AddKey(data, "uptime", Json::Float(uptime));
    AddKey(data, "health", Json::Float(health));
    Hardware::ToData(data);
}

void Storage::FromData(const nlohmann::ordered_json& data) {
    std::string name, lock;
    software::FileList list;
    if (auto old = data.find("storageData"); old != data.end() && old->is_object()) {
        name = TextOrEmpty(RequireKey(*old, "storageName"), "storageName");
        lock = TextOrEmpty(RequireKey(*old, "userPassword"), "userPassword");
        list = ReadFiles(RequireKey(*old, "files"));
    } else {
        name = TextOrEmpty(RequireKey(data, "storageName"), "storageName");
        lock = TextOrEmpty(RequireKey(data, "password"), "password");
        list = ReadFiles(RequireKey(data, "files"));
    }
    // Everything is read before anything changes: a drive that fails to load keeps what it had.
    const float loadedUptime = Json::GetFloat(data, "uptime", 0);
    // Uptime and health come from the top level in both layouts.
    const float loadedHealth = Json::GetFloat(data, "health", 0);
    storageName = std::move(name);
    password = std::move(lock);
    files = std::move(list);
    // A NaN or infinite uptime would stay so through each addition in Update, so it restarts at 0.
    uptime = std::isfinite(loadedUptime) ? loadedUptime : 0;
    health = std::isfinite(loadedHealth) ? loadedHealth : 0;
    Hardware::FromData(data);
}

}  // namespace qx::component
