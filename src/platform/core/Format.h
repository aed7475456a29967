#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "platform/core/DateTime.h"

namespace qx::platform {

// One argument of a composite format. Integers keep their width so that hexadecimal output of a
// negative 32-bit id has eight digits; floats keep theirs so that their shortest text is their own.
using FormatArg = std::variant<std::int32_t, std::int64_t, std::uint64_t, float, double, std::string, TimeSpan, DateTime>;

template <class T>
FormatArg ToFormatArg(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return std::string(value ? "True" : "False");
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        return value;
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) <= 4) {
        return static_cast<std::int32_t>(value);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        return static_cast<std::int64_t>(value);
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<std::uint64_t>(value);
    } else if constexpr (std::is_same_v<T, TimeSpan> || std::is_same_v<T, DateTime>) {
        return value;
    } else {
        return std::string(std::string_view(value));
    }
}

// Composite formatting with "{index[,alignment][:format]}" items and "{{" / "}}" escapes.
// Numeric formats: X/x with digits, D with digits, N/F with decimals, and custom patterns such as
// "0.#", "0.00", "#,0" (half away from zero). An index without an argument is kept as written.
std::string FormatArgs(std::string_view format, std::initializer_list<FormatArg> args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    return FormatArgs(format, {ToFormatArg(args)...});
}

// One value with one format pattern ("X8", "0.#", "N0", "d':'hh").
std::string FormatValue(const FormatArg& value, std::string_view pattern);

// Shortest text that reads back as the same float (what the game prints for a float by default).
std::string FloatToString(float value);
std::string DoubleToString(double value);

}  // namespace qx::platform
