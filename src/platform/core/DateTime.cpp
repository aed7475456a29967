/*
 * Converts between 100 ns tick counts, calendar fields and text. Dates pass through a day count
 * from 1970, shifted by kUnixEpochDays to match the ticks' origin in year 1. Both formatters walk
 * the pattern the same way: literals first, then runs of one repeated letter. A DateTime does not
 * record whether it is UTC or local, so callers must keep track of that.
 */
#include "platform/core/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace qx::platform {
namespace {

constexpr std::int64_t kTicksPerDay = 86400 * TimeSpan::kTicksPerSecond;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochDays = 719162;

// Days since 1970-01-01 of a civil date (Howard Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count towards the previous year, which puts the leap day last. For
    // 1970-01-01: y is 1969, era 4, yoe 369, doy 306 and doe 135080, so 4 * 146097 + 135080 -
    // 719468 = 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil. Day 0 gives era 4, doe 135080, yoe 369, doy 306 and mp 10, hence
// day 1, month 1 and, with the January carry, year 1970.
void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The width is a minimum: 7 at width 2 gives "07", but 2024 at width 2 stays "2024".
std::string Pad(long long value, int width) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, value);
    return buffer;
}

// At least 1 for a valid i, so the format loops move forward.
int RunLength(std::string_view f, std::size_t i) {
    std::size_t j = i;
    while (j < f.size() && f[j] == f[i]) ++j;
    return static_cast<int>(j - i);
}

// Copies a quoted literal or an escaped character; returns false when f[i] starts neither.
bool Literal(std::string_view f, std::size_t& i, std::string& out) {
    char c = f[i];
    if (c == '\\' && i + 1 < f.size()) {
        out += f[i + 1];
        i += 2;
        return true;
    }
    if (c == '\'' || c == '"') {
        std::size_t end = f.find(c, i + 1);
        // An unclosed quote runs to the end of the format. i then lands one past the size, which
        // still ends the callers' loops.
        if (end == std::string_view::npos) end = f.size();
        out.append(f.substr(i + 1, end - i - 1));
        i = end + 1;
        return true;
    }
    return false;
}

// The offset in force at that instant, daylight saving included; positive east of UTC.
std::int64_t LocalOffsetTicks(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::kTicksPerSecond;
}

}  // namespace

std::string TimeSpan::ToString(std::string_view f) const {
    // The sign is dropped here, so a caller that wants a minus has to add it. With "m':'ss", both
    // 90 s and -90 s give "1:30".
    TimeSpan t = Duration();
    std::string out;
    for (std::size_t i = 0; i < f.size();) {
        if (Literal(f, i, out)) continue;
        int n = RunLength(f, i);
        switch (f[i]) {
            case 'd': out += Pad(t.Days(), n); break;
            case 'h': out += Pad(t.Hours(), n >= 2 ? 2 : 1); break;
            case 'm': out += Pad(t.Minutes(), n >= 2 ? 2 : 1); break;
            case 's': out += Pad(t.Seconds(), n >= 2 ? 2 : 1); break;
            case 'f': {
                // A tick is a ten-millionth of a second, hence seven digits. They are cut, not
                // rounded: 9990000 ticks with "f" give "9".
                std::string fraction = Pad(t.ticks % kTicksPerSecond, 7);
                out += fraction.substr(0, std::min(n, 7));
                break;
            }
            default: out.append(static_cast<std::size_t>(n), f[i]); break;
        }
        i += static_cast<std::size_t>(n);
    }
    return out;
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    // The fields are added up without range checks, so a second of 60 simply carries into the next
    // minute.
    std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kUnixEpochDays;
    ticks_ = days * kTicksPerDay + ((hour * 60LL + minute) * 60LL + second) * TimeSpan::kTicksPerSecond +
             millisecond * 10'000LL;
}

DateTime DateTime::UtcNow() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    // Nanoseconds to 100 ns ticks, still counted from 1970.
    std::int64_t unixTicks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
    return DateTime(kUnixEpochDays * kTicksPerDay + unixTicks);
}

DateTime DateTime::Now() {
    DateTime utc = UtcNow();
    std::time_t t = std::time(nullptr);
    // Shifts the ticks themselves, so the result reads as wall-clock time.
    return DateTime(utc.ticks_ + LocalOffsetTicks(t));
}

int DateTime::Year() const {
    int y, m, d;
    CivilFromDays(ticks_ / kTicksPerDay - kUnixEpochDays, y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    CivilFromDays(ticks_ / kTicksPerDay - kUnixEpochDays, y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    CivilFromDays(ticks_ / kTicksPerDay - kUnixEpochDays, y, m, d);
    return d;
}
// Day 0, 0001-01-01, is a Monday, hence the + 1. For 1970-01-01, (719162 + 1) % 7 is 4, Thursday.
int DateTime::DayOfWeek() const { return static_cast<int>((ticks_ / kTicksPerDay + 1) % 7); }

std::string DateTime::ToString(std::string_view f) const {
    std::string out;
    for (std::size_t i = 0; i < f.size();) {
        if (Literal(f, i, out)) continue;
        int n = RunLength(f, i);
        // Hours 0 and 12 both show as 12, and 13 as 1.
        int hour12 = Hour() % 12 == 0 ? 12 : Hour() % 12;
        switch (f[i]) {
            // For 2005, "y" gives "5", "yy" gives "05" and "yyyy" gives "2005".
            case 'y': out += n <= 2 ? Pad(Year() % 100, n) : Pad(Year(), n); break;
            case 'M':
                if (n >= 4) out += kMonths[Month() - 1];
                else if (n == 3) out += std::string(kMonths[Month() - 1]).substr(0, 3);
                else out += Pad(Month(), n);
                break;
            case 'd':
                if (n >= 4) out += kDays[DayOfWeek()];
                else if (n == 3) out += std::string(kDays[DayOfWeek()]).substr(0, 3);
                else out += Pad(Day(), n);
                break;
            case 'H': out += Pad(Hour(), std::min(n, 2)); break;
            case 'h': out += Pad(hour12, std::min(n, 2)); break;
            case 'm': out += Pad(Minute(), std::min(n, 2)); break;
            case 's': out += Pad(Second(), std::min(n, 2)); break;
            case 'f': out += Pad(ticks_ % TimeSpan::kTicksPerSecond, 7).substr(0, std::min(n, 7)); break;
            case 't': out += (Hour() < 12 ? std::string("AM") : std::string("PM")).substr(0, n == 1 ? 1 : 2); break;
            // Other characters, such as / and :, are copied as they stand.
            default: out.append(static_cast<std::size_t>(n), f[i]); break;
        }
        i += static_cast<std::size_t>(n);
    }
    return out;
}

// Month first and unpadded: 5 March 2024 gives "3/5/2024".
std::string DateTime::ToShortDateString() const { return ToString("M/d/yyyy"); }
std::string DateTime::ToGeneralString() const { return ToString("M/d/yyyy h:mm:ss tt"); }

std::optional<DateTime> DateTime::Parse(std::string_view s) {
    // Reads exactly count digits and refuses to run past the end, so "2024-5-1" is not accepted.
    auto digits = [&](std::size_t pos, std::size_t count, int& value) {
        if (pos + count > s.size()) return false;
        value = 0;
        for (std::size_t k = 0; k < count; ++k) {
            char c = s[pos + k];
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        return true;
    };
    int year, month, day, hour = 0, minute = 0, second = 0;
    // The size test stands before s[4] and s[7] are read.
    if (!digits(0, 4, year) || s.size() < 10 || s[4] != '-' || !digits(5, 2, month) || s[7] != '-' ||
        !digits(8, 2, day))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1) return std::nullopt;
    std::size_t i = 10;
    std::int64_t fraction = 0;
    bool hasZone = false;
    std::int64_t offsetTicks = 0;
    if (i < s.size() && (s[i] == 'T' || s[i] == ' ')) {
        if (!digits(i + 1, 2, hour) || s.size() < i + 6 || s[i + 3] != ':' || !digits(i + 4, 2, minute))
            return std::nullopt;
        i += 6;
        if (i < s.size() && s[i] == ':') {
            if (!digits(i + 1, 2, second)) return std::nullopt;
            i += 3;
        }
        if (i < s.size() && s[i] == '.') {
            ++i;
            // Each digit is worth a tenth of the one before: ".25" gives 2 * 1000000 + 5 * 100000
            // = 2500000 ticks. After seven digits scale is 0, so further ones are read but add
            // nothing.
            std::int64_t scale = TimeSpan::kTicksPerSecond / 10;
            while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
                fraction += (s[i] - '0') * scale;
                scale /= 10;
                ++i;
            }
        }
        // Second 60 is let through for leap seconds and becomes the start of the next minute.
        if (hour > 23 || minute > 59 || second > 60) return std::nullopt;
        if (i < s.size() && s[i] == 'Z') {
            hasZone = true;
            ++i;
        } else if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            int oh, om = 0;
            int sign = s[i] == '-' ? -1 : 1;
            if (!digits(i + 1, 2, oh)) return std::nullopt;
            i += 3;
            if (i < s.size() && s[i] == ':') ++i;
            // Both the colon and the minutes are optional: "+02", "+0230" and "+02:30" are all
            // read.
            if (digits(i, 2, om)) i += 2;
            hasZone = true;
            offsetTicks = sign * (oh * 3600LL + om * 60LL) * TimeSpan::kTicksPerSecond;
        }
    }
    // Text left over after the last part read makes the whole input invalid.
    if (i != s.size()) return std::nullopt;
    DateTime result(year, month, day, hour, minute, second);
    result.ticks_ += fraction;
    if (hasZone) {
        // A positive offset is ahead of UTC, so it is subtracted: 10:00+02:00 is 08:00 UTC. The
        // local offset is then looked up for that instant, so a summer date gets summer time even
        // when read in winter. Text without a zone skips this and keeps its fields as written.
        std::int64_t utcTicks = result.ticks_ - offsetTicks;
        std::time_t unixSeconds =
            static_cast<std::time_t>((utcTicks - kUnixEpochDays * kTicksPerDay) / TimeSpan::kTicksPerSecond);
        result.ticks_ = utcTicks + LocalOffsetTicks(unixSeconds);
    }
    return result;
}

}  // namespace qx::platform
