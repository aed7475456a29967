#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "save/ISave.h"

namespace qx::world {

// Makes an object a world item: a registry id, the template it is re-created from when a room
// loads ("Components/" + spawnId), a description, a compatibility code for slots, and the glued
// state. Computer parts and the other item kinds derive from it.
class Item : public platform::Component, public save_management::ISave {
public:
    std::string spawnId;
    std::string info;          // may hold one localization key in braces
    std::uint8_t match = 0;    // compatibility code, compared by slots
    platform::Vector3 slotOffset{0, 0, 0};
    bool glue = false;

    platform::Event<> SlotConnected;
    platform::Event<> SlotDisconnected;

    const std::string& SpawnId() const { return spawnId; }
    void SetSpawnId(std::string id) { spawnId = std::move(id); }
    const std::string& Info() const { return info; }
    void SetInfo(std::string text) { info = std::move(text); }
    std::uint8_t Match() const { return match; }
    void SetMatch(std::uint8_t code) { match = code; }
    platform::Vector3 SlotOffset() const { return slotOffset; }
    std::int32_t Id() const { return id_; }
    void SetId(std::int32_t id) { id_ = id; }

    // When the item first starts: an item without an id draws one from the room's controller.
    void Start() override;
    virtual std::string GetInfo();
    void ToData(nlohmann::ordered_json& data) override;
    void FromData(const nlohmann::ordered_json& data) override;

    void OnSlotConnected() { SlotConnected.Raise(); }
    void OnSlotDisconnected() { SlotDisconnected.Raise(); }

    // str with every occurrence of its outermost "{key}" replaced by the key's translation.
    static std::string TranslateBracket(const std::string& str);

private:
    std::int32_t id_ = 0;
};

}  // namespace qx::world
