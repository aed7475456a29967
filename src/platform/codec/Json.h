#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/codec/DecodeError.h"
#include "platform/core/Math.h"

namespace qx::platform::Json {

// Member order is kept on reading and writing.
using Value = nlohmann::ordered_json;

// Parses JSON text; DecodeError on bad syntax, invalid UTF-8 or nesting deeper than maxDepth.
Value Parse(std::string_view text, int maxDepth = 256);
// Compact (indent -1) or indented text; invalid UTF-8 in strings is replaced, never thrown.
std::string Dump(const Value& value, int indent = -1);

// A float as the double with the same shortest text, so 0.1f is written as 0.1 and reads back exactly.
double Float(float value);

Value FromVector3(Vector3 v);                 // {"x","y","z"}
Value FromQuaternion(Quaternion q);           // {"x","y","z","w"}
Value FromColor(const Color& c);              // {"r","g","b","a"}
// These throw DecodeError when the value is not an object with numeric members of those names.
Vector3 ToVector3(const Value& v);
Quaternion ToQuaternion(const Value& v);
Color ToColor(const Value& v);

// Members of an object, checked: a missing member gives the fallback, a member of the wrong type
// throws DecodeError naming the key.
float GetFloat(const Value& object, std::string_view key, float fallback = 0);
double GetDouble(const Value& object, std::string_view key, double fallback = 0);
std::int32_t GetInt(const Value& object, std::string_view key, std::int32_t fallback = 0);
std::int64_t GetInt64(const Value& object, std::string_view key, std::int64_t fallback = 0);
bool GetBool(const Value& object, std::string_view key, bool fallback = false);
std::string GetString(const Value& object, std::string_view key, const std::string& fallback = "");
bool Has(const Value& object, std::string_view key);

}  // namespace qx::platform::Json
