/*
 * Wraps nlohmann JSON so that bad input surfaces as DecodeError. Text is scanned for nesting depth
 * before the parser builds a tree from it. The typed getters share one lookup, which separates a
 * missing member from a present one, and then check the type themselves. Floats pass through their
 * shortest decimal text on the way out, so written numbers stay short.
 */
#include "platform/codec/Json.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace qx::platform::Json {
namespace {

// Nesting depth of JSON text outside strings, to refuse hostile inputs before building them.
bool NestingWithin(std::string_view text, int maxDepth) {
    // Brackets inside strings don't count. With maxDepth 2, "[[1]]" passes and "[[[" fails at its
    // third bracket. Mismatched brackets are left for the parser to reject.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// Finds a member for the getters. A JSON null counts as missing, and found tells the two outcomes
// apart. The result refers either into object or to the static null, so it must not outlive
// object.
const Value& Member(const Value& object, std::string_view key, bool& found) {
    static const Value null;
    found = false;
    if (!object.is_object()) throw DecodeError("expected a JSON object when reading '" + std::string(key) + "'");
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return null;
    found = true;
    return *it;
}

[[noreturn]] void WrongType(std::string_view key, const char* wanted) {
    throw DecodeError("'" + std::string(key) + "' is not " + wanted);
}

// Unlike the getters there is no fallback: an absent or null member throws.
float NumberMember(const Value& v, const char* key) {
    auto it = v.find(key);
    if (it == v.end() || !it->is_number()) throw DecodeError(std::string("missing number '") + key + "'");
    return static_cast<float>(it->get<double>());
}

}  // namespace

Value Parse(std::string_view text, int maxDepth) {
    if (!NestingWithin(text, maxDepth)) throw DecodeError("JSON nested deeper than " + std::to_string(maxDepth));
    try {
        // Library exceptions are translated here, so callers need to catch only DecodeError.
        return Value::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        throw DecodeError(std::string("bad JSON: ") + e.what());
    }
}

std::string Dump(const Value& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

double Float(float value) {
    // Infinity and NaN have no JSON number form; Dump writes them as null.
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buffer[32];
    // Widening 0.1f directly gives 0.10000000149011612. Its shortest text is "0.1", and reading
    // that as a double gives a value that is written as 0.1 again.
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    double d = 0;
    std::from_chars(buffer, r.ptr, d);
    return d;
}

Value FromVector3(Vector3 v) {
    Value o = Value::object();
    o["x"] = Float(v.x);
    o["y"] = Float(v.y);
    o["z"] = Float(v.z);
    return o;
}

Value FromQuaternion(Quaternion q) {
    Value o = Value::object();
    o["x"] = Float(q.x);
    o["y"] = Float(q.y);
    o["z"] = Float(q.z);
    o["w"] = Float(q.w);
    return o;
}

Value FromColor(const Color& c) {
    Value o = Value::object();
    o["r"] = Float(c.r);
    o["g"] = Float(c.g);
    o["b"] = Float(c.b);
    o["a"] = Float(c.a);
    return o;
}

Vector3 ToVector3(const Value& v) {
    if (!v.is_object()) throw DecodeError("a vector is not an object");
    return {NumberMember(v, "x"), NumberMember(v, "y"), NumberMember(v, "z")};
}

Quaternion ToQuaternion(const Value& v) {
    if (!v.is_object()) throw DecodeError("a rotation is not an object");
    // The constructor takes w first, unlike the x, y, z, w order of the JSON.
    Quaternion q(NumberMember(v, "w"), NumberMember(v, "x"), NumberMember(v, "y"), NumberMember(v, "z"));
    float len = glm::length(q);
    // A length near zero has no direction to normalise, so {0,0,0,0} becomes the identity rotation
    // instead of dividing by zero.
    if (!std::isfinite(len) || len < 1e-6f) return IdentityRotation();
    return q / len;
}

Color ToColor(const Value& v) {
    if (!v.is_object()) throw DecodeError("a colour is not an object");
    auto it = v.find("a");
    // Alpha is the one optional component: if absent or not a number it becomes 1, which is
    // opaque.
    float a = it != v.end() && it->is_number() ? static_cast<float>(it->get<double>()) : 1.0f;
    return {NumberMember(v, "r"), NumberMember(v, "g"), NumberMember(v, "b"), a};
}

float GetFloat(const Value& object, std::string_view key, float fallback) {
    return static_cast<float>(GetDouble(object, key, fallback));
}

double GetDouble(const Value& object, std::string_view key, double fallback) {
    bool found;
    const Value& v = Member(object, key, found);
    if (!found) return fallback;
    if (!v.is_number()) WrongType(key, "a number");
    return v.get<double>();
}

std::int64_t GetInt64(const Value& object, std::string_view key, std::int64_t fallback) {
    bool found;
    const Value& v = Member(object, key, found);
    if (!found) return fallback;
    if (v.is_number_integer()) {
        // Values above INT64_MAX are held as unsigned and would turn negative in the conversion
        // below.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
            WrongType(key, "a 64-bit integer");
        return v.get<std::int64_t>();
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // Accepts whole numbers written as floats: 3.0 gives 3, while 3.5 throws. The bound lies
        // just under 2^63, about 9.22e18, which keeps the cast in range.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.2e18) return static_cast<std::int64_t>(d);
    }
    WrongType(key, "an integer");
}

std::int32_t GetInt(const Value& object, std::string_view key, std::int32_t fallback) {
    // Reads at 64 bits first, so that 3000000000 is refused rather than cut to 32 bits.
    std::int64_t v = GetInt64(object, key, fallback);
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        WrongType(key, "a 32-bit integer");
    return static_cast<std::int32_t>(v);
}

bool GetBool(const Value& object, std::string_view key, bool fallback) {
    bool found;
    const Value& v = Member(object, key, found);
    if (!found) return fallback;
    if (!v.is_boolean()) WrongType(key, "true or false");
    return v.get<bool>();
}

std::string GetString(const Value& object, std::string_view key, const std::string& fallback) {
    bool found;
    const Value& v = Member(object, key, found);
    if (!found) return fallback;
    if (!v.is_string()) WrongType(key, "a text");
    return v.get<std::string>();
}

// A member that is null counts as present here, though the getters treat it as missing. A value
// that is not an object gives false instead of throwing.
bool Has(const Value& object, std::string_view key) { return object.is_object() && object.contains(key); }

}  // namespace qx::platform::Json
