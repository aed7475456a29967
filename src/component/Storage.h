#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "component/Hardware.h"
#include "component/software/DriveFiles.h"

namespace qx::component {

// A drive: the part that sits in a board's or case's drive or USB slot and holds a computer's
// files. It keeps them wherever it goes (another computer, a USB port of a running one, a saved
// room), knows its label and the lock password the player gave it, counts the seconds it has been
// powered, and a breakable model is worn down by hard knocks until it breaks for good. A broken
// drive keeps its files, but no computer lists it.
//
// The file operations keep the file system's rules (software::DriveFiles) against the drive's
// capacity; the system's file façade passes straight through to them.
class Storage : public Hardware {
public:
    float health = 100;
    bool breakable = false;  // whether knocks wear it (per model)
    float uptime = 0;        // s powered, in total
    std::string storageName;
    std::string password;    // empty: unlocked
    software::FileList files;

    float Uptime() const { return uptime; }
    void SetUptime(float seconds) { uptime = seconds; }

    std::int64_t Usage() const { return software::DriveFiles::Usage(files); }
    bool TryGetFile(std::string_view path, std::shared_ptr<software::File>& file) const {
        file = software::DriveFiles::Find(files, path);
        return file != nullptr;
    }
    bool ContainsFile(std::string_view path) const { return software::DriveFiles::Contains(files, path); }
    bool AddFile(std::shared_ptr<software::File> file) { return software::DriveFiles::Add(files, std::move(file), capacity); }
    std::shared_ptr<software::File> Write(std::string_view path, std::string content) {
        return software::DriveFiles::Write(files, path, std::move(content), capacity);
    }

    // A knock of this impulse (N·s): from kKnockImpulse up it wears a breakable drive down by its
    // size, and breaks it at 0 health.
    void Knock(float impulse);

    std::string GetInfo() override;
    void Update() override;
    void OnCollisionEnter(const platform::Collision& collision) override;
    // "storageName", "password", "files", "uptime", "health", then the part's keys.
    void ToData(nlohmann::ordered_json& data) override;
    // Also reads the older layout, whose name, "userPassword" and files sit in "storageData".
    void FromData(const nlohmann::ordered_json& data) override;

    static constexpr float kKnockImpulse = 20;
};

}  // namespace qx::component
