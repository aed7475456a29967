#pragma once

#include <nlohmann/json_fwd.hpp>

namespace qx::save_management {

// The save contract. All ISave components of one item share one JSON object: each writes its own
// keys (two components writing the same key is an error) and reads them back, in component
// order. FromData runs only after every item of the room exists under its saved id, so a component
// may look other items up by id. Failures are exceptions; the loader counts them.
class ISave {
public:
    virtual ~ISave() = default;
    virtual void ToData(nlohmann::ordered_json& data) = 0;
    virtual void FromData(const nlohmann::ordered_json& data) = 0;
};

}  // namespace qx::save_management
