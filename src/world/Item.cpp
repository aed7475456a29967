/*
 * Gives items their registry id, saves and restores the glued state, and translates the key inside
 * a description.
 */
#include "world/Item.h"

#include <nlohmann/json.hpp>

#include "frame/Localization.h"
#include "frame/Main.h"
#include "platform/codec/Json.h"

namespace qx::world {

void Item::Start() {
    // Zero means no id yet, so an id set before Start is kept.
    if (id_ != 0) return;
    if (frame::Main* main = frame::Main::Instance()) id_ = main->GetNewId(*this);
}

std::string Item::GetInfo() { return TranslateBracket(info); }

void Item::ToData(nlohmann::ordered_json& data) { data["glue"] = glue; }

void Item::FromData(const nlohmann::ordered_json& data) {
    // Data without the key leaves the current value unchanged.
    if (platform::Json::Has(data, "glue")) glue = platform::Json::GetBool(data, "glue");
}

// The key runs from the first opening to the last closing brace: in "Fan {Cooler} x2" it is
// "Cooler". The search moves on through the original text, so braces inside a translation are not
// expanded again.
std::string Item::TranslateBracket(const std::string& str) {
    std::size_t open = str.find('{');
    std::size_t close = str.rfind('}');
    if (open == std::string::npos || close == std::string::npos || close < open) return str;
    const std::string bracketed = str.substr(open, close - open + 1);
    const std::string translated = frame::Localization::GetText(str.substr(open + 1, close - open - 1));
    std::string out;
    std::size_t from = 0;
    for (std::size_t at; (at = str.find(bracketed, from)) != std::string::npos; from = at + bracketed.size()) {
        out.append(str, from, at - from);
        out += translated;
    }
    out.append(str, from, std::string::npos);
    return out;
}

}  // namespace qx::world
