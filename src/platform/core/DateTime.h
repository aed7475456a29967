#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qx::platform {

// A duration in ticks of 100 ns.
struct TimeSpan {
    std::int64_t ticks = 0;

    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static TimeSpan FromSeconds(double seconds) { return {static_cast<std::int64_t>(seconds * kTicksPerSecond)}; }
    double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
    int Days() const { return static_cast<int>(ticks / (86400 * kTicksPerSecond)); }
    int Hours() const { return static_cast<int>(ticks / (3600 * kTicksPerSecond) % 24); }
    int Minutes() const { return static_cast<int>(ticks / (60 * kTicksPerSecond) % 60); }
    int Seconds() const { return static_cast<int>(ticks / kTicksPerSecond % 60); }
    int Milliseconds() const { return static_cast<int>(ticks / 10'000 % 1000); }
    TimeSpan Duration() const { return {ticks < 0 ? -ticks : ticks}; }

    // Custom format: d, dd, h, hh, m, mm, s, ss, f…, quoted literals and \-escapes ("d':'hh':'mm':'ss").
    std::string ToString(std::string_view format) const;

    friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;
    TimeSpan operator-() const { return {-ticks}; }
    TimeSpan operator+(TimeSpan o) const { return {ticks + o.ticks}; }
    TimeSpan operator-(TimeSpan o) const { return {ticks - o.ticks}; }
};

// A calendar date and time (proleptic Gregorian, local wall-clock time unless it says otherwise),
// counted in 100 ns ticks from 0001-01-01 00:00, so its 64-bit form reads back exactly.
class DateTime {
public:
    constexpr DateTime() = default;
    explicit constexpr DateTime(std::int64_t ticks) : ticks_(ticks) {}
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);

    static DateTime Now();
    static DateTime UtcNow();
    // Reads ISO 8601 ("2024-05-01", "2024-05-01T10:20:30", with fractions and "Z" or an offset,
    // which is turned into local time); nothing for anything else.
    static std::optional<DateTime> Parse(std::string_view text);

    std::int64_t Ticks() const { return ticks_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / (3600 * TimeSpan::kTicksPerSecond) % 24); }
    int Minute() const { return static_cast<int>(ticks_ / (60 * TimeSpan::kTicksPerSecond) % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / 10'000 % 1000); }
    int DayOfWeek() const;  // 0 Sunday … 6 Saturday
    DateTime Date() const { return DateTime(ticks_ - ticks_ % (86400 * TimeSpan::kTicksPerSecond)); }

    // Custom format: yyyy yy MMMM MMM MM M dddd ddd dd d HH H hh h mm m ss s fff ff f tt, quoted literals.
    std::string ToString(std::string_view format) const;
    std::string ToShortDateString() const;  // the player's short date
    std::string ToGeneralString() const;    // the player's general date and time

    DateTime operator+(TimeSpan t) const { return DateTime(ticks_ + t.ticks); }
    DateTime operator-(TimeSpan t) const { return DateTime(ticks_ - t.ticks); }
    TimeSpan operator-(DateTime o) const { return {ticks_ - o.ticks_}; }
    friend constexpr auto operator<=>(DateTime, DateTime) = default;

private:
    std::int64_t ticks_ = 0;
};

}  // namespace qx::platform
