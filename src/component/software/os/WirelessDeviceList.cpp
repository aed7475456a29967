/*
 * Converts the paired devices to and from JSON text kept in one file. ListAllDevices reads the
 * file afresh each time through FromJson, and Save writes ToJson of exactly the devices it is
 * given. To add one, a caller therefore passes the stored devices along with the new one.
 */
#include "component/software/os/WirelessDeviceList.h"

#include <nlohmann/json.hpp>

#include "component/software/File.h"
#include "component/software/os/FileManager.h"
#include "component/software/os/OperatingSystem.h"
#include "platform/codec/Json.h"
#include "platform/core/Log.h"

namespace qx::component::software::os {

using namespace qx::platform;

std::string WirelessDeviceList::ToJson(const Wrapper& wrapper) {
    Json::Value devices = Json::Value::array();
    for (const DeviceDetail& d : wrapper.devices) {
        Json::Value entry = Json::Value::object();
        entry["name"] = d.name;
        entry["type"] = d.type;
        entry["id"] = d.id;
        devices.push_back(std::move(entry));
    }
    Json::Value root = Json::Value::object();
    root["devices"] = std::move(devices);
    return Json::Dump(root);
}

WirelessDeviceList::Wrapper WirelessDeviceList::FromJson(std::string_view text) {
    Wrapper wrapper;
    Json::Value root;
    try {
        root = Json::Parse(text, 16);
    } catch (const DecodeError& e) {
        Log::Warning(std::string(filePath) + " is not a device list: " + e.what());
        return wrapper;
    }
    // Valid JSON of another shape gives an empty list without a warning; only text that fails to
    // parse is logged.
    if (!root.is_object()) return wrapper;
    auto list = root.find("devices");
    if (list == root.end() || !list->is_array()) return wrapper;
    for (const Json::Value& entry : *list) {
        if (!entry.is_object()) continue;
        // The try sits inside the loop so that one entry with a field of the wrong type costs only
        // itself, and the entries after it are still read.
        try {
            wrapper.devices.emplace_back(Json::GetString(entry, "name"), Json::GetInt(entry, "type"), Json::GetInt(entry, "id"));
        } catch (const DecodeError& e) {
            Log::Warning(std::string(filePath) + ": a device left out: " + e.what());
        }
    }
    return wrapper;
}

std::vector<DeviceDetail> WirelessDeviceList::ListAllDevices() const {
    std::shared_ptr<File> file;
    if (!os->FileManager().TryGetFile(0, filePath, file)) return {};
    return FromJson(file->content).devices;
}

void WirelessDeviceList::Save(const std::vector<DeviceDetail>& devices) const {
    std::shared_ptr<File> file = os->FileManager().Write(0, filePath, ToJson(Wrapper{devices}));
    // Marked after each write, on the file that Write returned; with a null result there is
    // nothing to mark.
    if (file) file->hidden = true;
}

}  // namespace qx::component::software::os
