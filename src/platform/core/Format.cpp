/*
 * Turns numbers, time spans and dates into text and fills composite format strings with them.
 * FormatArgs cuts out each item and hands its argument and pattern to FormatValue, which picks the
 * integer, real, text or date path by the type held. Fixed and custom number patterns go through
 * ToDecimal and then RoundDecimal, so rounding works on decimal digits in text, not on binary
 * fractions. Reals without a pattern take their shortest exact text instead. Nothing is kept
 * between calls.
 */
#include "platform/core/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace qx::platform {
namespace {

// Expects bare digits without a sign. A comma follows a digit when the count still to come is a
// multiple of three: "1234567" gets one after '1' (6 left) and after '4' (3 left), giving
// "1,234,567".
std::string GroupThousands(const std::string& digits) {
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        out += digits[static_cast<std::size_t>(i)];
        int left = n - 1 - i;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out;
}

// Decimal digits and the position of the decimal point, for exact rounding on text.
struct Decimal {
    bool negative = false;
    std::string digits;  // no leading zeros except a single "0"
    // Zero or negative for small values: 0.05 is digits "5" with point -1, and 1234.5 is "12345"
    // with point 4.
    int point = 0;       // digits before the decimal point
};

Decimal ToDecimal(double value, bool isFloat) {
    Decimal d;
    // signbit is also set for -0.0, so the second test keeps a negative zero from carrying a
    // minus.
    d.negative = std::signbit(value) && value != 0;
    double a = std::fabs(value);
    char buffer[64];
    std::to_chars_result r;
    if (isFloat) {
        // Going back to float yields the float's own shortest digits: 0.1f gives "1", not the
        // longer tail it shows once widened to double.
        r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(a), std::chars_format::scientific);
    } else {
        // Fourteen decimals make 15 significant digits, which drops binary noise. 2.675 is stored
        // slightly below that value but reads as 2.67500000000000 here, so two decimals round it
        // to 2.68.
        r = std::to_chars(buffer, buffer + sizeof buffer, a, std::chars_format::scientific, 14);
    }
    std::string s(buffer, r.ptr);
    auto e = s.find('e');
    std::string mantissa = s.substr(0, e);
    int exponent = std::stoi(s.substr(e + 1));
    for (char c : mantissa)
        if (c != '.') d.digits += c;
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    // Scientific text has one digit before its point, so 1.2345e+03 gives point 4.
    d.point = exponent + 1;
    if (a == 0) {
        d.digits = "0";
        d.point = 1;
    }
    return d;
}

// Rounds half away from zero to this many decimals; returns integer and fraction digit strings.
void RoundDecimal(const Decimal& d, int decimals, std::string& integer, std::string& fraction) {
    // Lay the digits out with the point at index `point` in a padded buffer.
    std::string all = d.digits;
    int point = d.point;
    // Pads small values so that one zero stands before the point: "5" with point -1 gets two zeros
    // and becomes "005" with point 1, which is 0.05.
    if (point <= 0) {
        all.insert(0, static_cast<std::size_t>(1 - point), '0');
        point = 1;
    }
    int keep = point + decimals;
    if (static_cast<int>(all.size()) < keep) all.append(static_cast<std::size_t>(keep - static_cast<int>(all.size())), '0');
    // The first dropped digit alone decides, which is enough for rounding half away from zero. The
    // sign plays no part here, as the digits are those of the absolute value.
    bool roundUp = static_cast<int>(all.size()) > keep && all[static_cast<std::size_t>(keep)] >= '5';
    all.resize(static_cast<std::size_t>(keep));
    if (roundUp) {
        int i = keep - 1;
        // Carries through nines from the right. 9.996 at two decimals keeps "999", which turns
        // into "000" with i at -1; the leading 1 added below makes "1000" with point 2, so the
        // result is "10" and "00".
        while (i >= 0) {
            if (all[static_cast<std::size_t>(i)] == '9') {
                all[static_cast<std::size_t>(i)] = '0';
                --i;
            } else {
                ++all[static_cast<std::size_t>(i)];
                break;
            }
        }
        if (i < 0) {
            all.insert(0, "1");
            ++point;
        }
    }
    integer = all.substr(0, static_cast<std::size_t>(point));
    fraction = all.substr(static_cast<std::size_t>(point));
    // Removes the padding zeros but leaves a single "0" for values below one, the form that
    // IsZeroText and FormatCustom compare against.
    std::size_t nz = integer.find_first_not_of('0');
    integer = nz == std::string::npos ? "0" : integer.substr(nz);
}

bool IsZeroText(const std::string& integer, const std::string& fraction) {
    return integer == "0" && fraction.find_first_not_of('0') == std::string::npos;
}

std::string FormatFixed(double value, bool isFloat, int decimals, bool group) {
    std::string integer, fraction;
    Decimal d = ToDecimal(value, isFloat);
    RoundDecimal(d, decimals, integer, fraction);
    // The sign is decided after rounding, so -0.004 at two decimals prints "0.00" and not "-0.00".
    std::string out = d.negative && !IsZeroText(integer, fraction) ? "-" : "";
    out += group ? GroupThousands(integer) : integer;
    if (decimals > 0) out += "." + fraction;
    return out;
}

// Custom patterns: '0' a digit that is always shown, '#' a digit shown when significant,
// ',' in the integer part asks for thousands separators; other characters are copied.
std::string FormatCustom(double value, bool isFloat, std::string_view pattern) {
    std::string prefix, suffix;
    std::size_t first = pattern.find_first_of("0#");
    // Without a digit placeholder there is nowhere to put the number, so the pattern itself is the
    // result.
    if (first == std::string_view::npos) return std::string(pattern);
    std::size_t last = pattern.find_last_of("0#");
    prefix = std::string(pattern.substr(0, first));
    suffix = std::string(pattern.substr(last + 1));
    std::string_view core = pattern.substr(first, last - first + 1);
    std::size_t dot = core.find('.');
    // With no dot, substr takes npos as its length and the whole core is the integer part.
    std::string_view intPart = core.substr(0, dot);
    std::string_view fracPart = dot == std::string_view::npos ? std::string_view() : core.substr(dot + 1);
    int minInt = 0;
    bool group = false;
    for (char c : intPart) {
        if (c == '0') ++minInt;
        if (c == ',') group = true;
    }
    int minFrac = 0, maxFrac = 0;
    for (char c : fracPart) {
        if (c == '0') ++minFrac, ++maxFrac;
        if (c == '#') ++maxFrac;
    }
    std::string integer, fraction;
    Decimal d = ToDecimal(value, isFloat);
    // Rounds to the most decimals the pattern allows; the loop below then drops trailing zeros
    // down to the number of '0' places. Under "0.0##", 1.5 becomes "500" and is cut back to "5".
    RoundDecimal(d, maxFrac, integer, fraction);
    while (static_cast<int>(fraction.size()) > minFrac && !fraction.empty() && fraction.back() == '0') fraction.pop_back();
    // With no '0' before the dot a zero integer part disappears, so 0.5 under "#.##" prints ".5".
    if (integer == "0" && minInt == 0) integer.clear();
    while (static_cast<int>(integer.size()) < minInt) integer.insert(0, "0");
    // A cleared integer part still counts as zero, so -0.001 under "#.##" prints nothing instead
    // of a lone minus. The sign goes before the prefix: -5 under "$0.00" gives "-$5.00".
    std::string out = d.negative && !IsZeroText(integer.empty() ? "0" : integer, fraction) ? "-" : "";
    out += prefix;
    out += group ? GroupThousands(integer) : integer;
    if (!fraction.empty()) out += "." + fraction;
    out += suffix;
    return out;
}

// Reads the number after the format letter: "N0" gives 0 and a lone "N" gives the fallback. A
// result of -1 means the rest is not a number, as in "0.00", and sends the caller to the custom
// pattern path.
int PatternDigits(std::string_view pattern, int fallback) {
    if (pattern.size() <= 1) return fallback;
    int n = 0;
    for (char c : pattern.substr(1)) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Takes the number twice: value serves the decimal formats, while bits holds the pattern for
// hexadecimal, already cut to the argument's own width.
std::string FormatInteger(std::int64_t value, std::uint64_t bits, std::string_view pattern) {
    if (pattern.empty()) return std::to_string(value);
    char kind = pattern[0];
    int digits = PatternDigits(pattern, 0);
    if (digits >= 0) {
        char buffer[64];
        switch (kind) {
            case 'X':
            case 'x':
                std::snprintf(buffer, sizeof buffer, kind == 'X' ? "%0*llX" : "%0*llx", digits,
                              static_cast<unsigned long long>(bits));
                return buffer;
            case 'D':
            case 'd': {
                // Negating as unsigned also works for the smallest 64-bit integer, whose magnitude
                // does not fit the signed type. The minus is added after padding and does not
                // count towards the width: -5 with "D3" is "-005".
                std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
                std::string text = std::to_string(magnitude);
                if (static_cast<int>(text.size()) < digits) text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
                return (value < 0 ? "-" : "") + text;
            }
            case 'N':
            // Reads the digits again with fallback 2, because the fallback of 0 above suits X and
            // D; a lone "N" must show two decimals.
            case 'n': return FormatFixed(static_cast<double>(value), false, PatternDigits(pattern, 2), true);
            case 'F':
            case 'f': return FormatFixed(static_cast<double>(value), false, PatternDigits(pattern, 2), false);
            default: break;
        }
    }
    // Patterns such as "00" also arrive here: their tail reads as a number, but the first
    // character matches no case.
    return FormatCustom(static_cast<double>(value), false, pattern);
}

std::string FormatReal(double value, bool isFloat, std::string_view pattern) {
    // NaN and infinity must leave before ToDecimal, where stoi would throw on their text because
    // it holds no exponent.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (pattern.empty() || pattern == "R" || pattern == "G") return isFloat ? FloatToString(static_cast<float>(value)) : DoubleToString(value);
    char kind = pattern[0];
    int digits = PatternDigits(pattern, 2);
    if (digits >= 0) {
        switch (kind) {
            case 'N':
            case 'n': return FormatFixed(value, isFloat, digits, true);
            case 'F':
            case 'f': return FormatFixed(value, isFloat, digits, false);
            default: break;
        }
    }
    return FormatCustom(value, isFloat, pattern);
}

}  // namespace

namespace {

// The shortest text that reads back as the same number, written out in full from 1e-5 up to 1e15
// ("0.0004", "123456") and with an exponent beyond ("1E-05", "1.5E+20"), as the game shows numbers.
template <class T>
std::string ShortestText(T value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[400];
    const T magnitude = std::fabs(value);
    // Zero needs its own test, since it lies below the lower limit and would otherwise come out as
    // "0E+00".
    const bool plain = magnitude == 0 || (magnitude >= static_cast<T>(1e-5) && magnitude < static_cast<T>(1e15));
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value, plain ? std::chars_format::fixed : std::chars_format::scientific);
    std::string text(buffer, r.ptr);
    if (!plain) {
        const std::size_t e = text.find('e');
        if (e != std::string::npos) text[e] = 'E';
    }
    return text;
}

}  // namespace

std::string FloatToString(float value) { return ShortestText(value); }

std::string DoubleToString(double value) { return ShortestText(value); }

std::string FormatValue(const FormatArg& value, std::string_view pattern) {
    struct Visitor {
        std::string_view pattern;
        std::string operator()(std::int32_t v) const {
            // Converting to 32 unsigned bits first prevents sign extension, so -1 with "X8" prints
            // eight F digits and not sixteen.
            return FormatInteger(v, static_cast<std::uint32_t>(v), pattern);
        }
        std::string operator()(std::int64_t v) const { return FormatInteger(v, static_cast<std::uint64_t>(v), pattern); }
        std::string operator()(std::uint64_t v) const {
            return FormatInteger(static_cast<std::int64_t>(v), v, pattern);
        }
        std::string operator()(float v) const { return FormatReal(v, true, pattern); }
        std::string operator()(double v) const { return FormatReal(v, false, pattern); }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(TimeSpan v) const {
            // The minus is taken from ticks, so a negative span of less than a day, where the day
            // count is left out, still shows it.
            if (pattern.empty()) return (v.ticks < 0 ? "-" : "") + v.ToString(v.Days() != 0 ? "d'.'hh':'mm':'ss" : "hh':'mm':'ss");
            return v.ToString(pattern);
        }
        std::string operator()(DateTime v) const { return pattern.empty() ? v.ToGeneralString() : v.ToString(pattern); }
    };
    return std::visit(Visitor{pattern}, value);
}

std::string FormatArgs(std::string_view format, std::initializer_list<FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    const FormatArg* argv = args.begin();
    const std::size_t argc = args.size();
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // Doubled braces are tested before items, so "{{0}}" prints "{0}" and uses no argument.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        // A brace that is never closed is not an error: the rest of the format is copied as
        // written.
        std::size_t close = format.find('}', i);
        if (close == std::string_view::npos) {
            out.append(format.substr(i));
            break;
        }
        std::string_view item = format.substr(i + 1, close - i - 1);
        // Only the first colon splits the item, so a time pattern may contain more. The comma is
        // then sought in the head alone, which leaves the one in "{0:#,0}" to the pattern.
        std::size_t colon = item.find(':');
        std::string_view head = item.substr(0, colon);
        std::string_view pattern = colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
        std::size_t comma = head.find(',');
        std::string_view indexText = head.substr(0, comma);
        int alignment = 0;
        if (comma != std::string_view::npos) {
            std::string_view a = head.substr(comma + 1);
            // Unreadable alignment text leaves alignment at 0, which means no padding.
            std::from_chars(a.data(), a.data() + a.size(), alignment);
        }
        std::size_t index = 0;
        auto parsed = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        // The index must use up its whole text and have an argument, so "{name}", or "{5}" with
        // two arguments, stays visible in the output with its braces.
        if (parsed.ec != std::errc() || parsed.ptr != indexText.data() + indexText.size() || index >= argc) {
            out.append(format.substr(i, close - i + 1));
            i = close;
            continue;
        }
        std::string text = FormatValue(argv[index], pattern);
        // "{0,5}" puts three spaces before "42" and "{0,-5}" puts them after it. Longer text makes
        // pad negative and is never cut.
        int pad = std::abs(alignment) - static_cast<int>(text.size());
        if (pad > 0 && alignment > 0) out.append(static_cast<std::size_t>(pad), ' ');
        out += text;
        if (pad > 0 && alignment < 0) out.append(static_cast<std::size_t>(pad), ' ');
        i = close;
    }
    return out;
}

}  // namespace qx::platform
