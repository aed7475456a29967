#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Event.h"
#include "world/Item.h"

namespace qx::component {

// A computer part: a world item that can be powered, can break for good, and carries the model's
// capacity, performance score and wattage. Power comes from two inputs: the board, through the
// part's slot (mainPower), and any number of outside sources such as generator fields
// (powerCount). The part is on while either feeds it and it is not damaged.
class Hardware : public world::Item {
public:
    std::int32_t capacity = 0;  // MB (drives, memory); 0 for parts without a size
    std::int32_t score = 0;     // performance rating
    float wattage = 0;          // W: drawn, or for a supply delivered
    std::uint8_t powerCount = 0;  // outside sources feeding the part now
    bool mainPower = false;       // from the board, through the slot

    // Raised with the new state before it is stored: a listener reading Power() sees the old one.
    platform::Event<bool> PowerChanged;
    platform::Event<> OnDamaged;

    std::int32_t Capacity() const { return capacity; }
    std::int32_t Score() const { return score; }
    float Wattage() const { return wattage; }
    bool Power() const { return power_; }
    void SetPower(bool on);
    bool Damaged() const { return damaged_; }

    // Changes one power input: counting for outside sources, otherwise the board's.
    void Switch(bool on, bool counting);
    // Breaks the part for good. It does not switch it off: the holding slot does, and every later
    // Switch yields off.
    virtual void Damage();

    std::string GetInfo() override;
    void ToData(nlohmann::ordered_json& data) override;
    void FromData(const nlohmann::ordered_json& data) override;

private:
    bool power_ = false;
    bool damaged_ = false;
};

}  // namespace qx::component
