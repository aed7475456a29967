/*
 * Checks number, date and time formatting, date parsing and the random number ranges against exact
 * expected results. The expected texts follow .NET's format strings, including its rounding, its
 * "True" for a bool and its exponent form.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/DateTime.h"
#include "platform/core/Format.h"
#include "platform/core/Random.h"

using namespace qx::platform;

TEST(Format, CompositeItemsAndNumberFormats) {
    struct Case {
        std::string got, want;
    };
    // Halves round away from zero, going by the shortest decimal form of the number and not its
    // binary value: 1.005f is stored slightly below 1.005 and still gives 1.01. A result that
    // rounds to zero loses its minus sign. An item with no matching argument stays in the text as
    // written.
    const Case cases[] = {
        {Format("{0:X8} {1}", -42, "drive"), "FFFFFFD6 drive"},
        {Format("{0:X8}", 42), "0000002A"},
        {Format("{0:x}", 255), "ff"},
        {Format("{0} ({1}){2}", "Untitled", 1, ".pic"), "Untitled (1).pic"},
        {Format("{{literal}} {0}", 5), "{literal} 5"},
        {Format("{1}{0}", "a", "b"), "ba"},
        {Format("{3} stays", 1), "{3} stays"},
        {Format("{0,5}|{0,-5}|", 42), "   42|42   |"},
        {Format("{0:0.#}", 2.25), "2.3"},
        {Format("{0:0.#}", 2.0f), "2"},
        {Format("{0:0.#}", 0.04), "0"},
        {Format("{0:0.#}", -0.04), "0"},
        {Format("{0:0.##}", 1.005f), "1.01"},
        {Format("{0:0.####}", 0.00012345), "0.0001"},
        {Format("{0:0.####} BTC/s", 0.001f), "0.001 BTC/s"},
        {Format("{0:0}%", 99.5f), "100%"},
        {Format("{0:0.00}", 3.0), "3.00"},
        {Format("{0:N0}$", 1234567), "1,234,567$"},
        {Format("{0:N0}", 999.5), "1,000"},
        {Format("{0:F2}", -1.005), "-1.01"},
        {Format("{0:D3}", 7), "007"},
        {Format("{0}", 0.1f), "0.1"},
        {Format("{0}", true), "True"},
        {Format("{0:#,0}", 9999999), "9,999,999"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Format, TimeSpansAndDates) {
    TimeSpan uptime = TimeSpan::FromSeconds(2 * 86400 + 3 * 3600 + 4 * 60 + 5.5);
    EXPECT_EQ(uptime.ToString("d':'hh':'mm':'ss"), "2:03:04:05");
    // The format holds one backslash, which marks the colon as plain text. 3660 seconds are one
    // hour and one minute.
    EXPECT_EQ(Format("{0:hh\\:mm}", TimeSpan::FromSeconds(3660)), "01:01");
    DateTime d(2024, 2, 29, 13, 5, 9, 250);
    EXPECT_EQ(d.ToString("yyyy-MM-dd HH:mm:ss.fff"), "2024-02-29 13:05:09.250");
    EXPECT_EQ(d.ToString("ddd, d MMM yy h:mm tt"), "Thu, 29 Feb 24 1:05 PM");
    EXPECT_EQ(d.ToShortDateString(), "2/29/2024");
    EXPECT_EQ(DateTime(d.Ticks()), d);
    auto parsed = DateTime::Parse("2024-02-29T13:05:09.25");
    ASSERT_TRUE(parsed.has_value());
    // The fraction ".25" means 250 milliseconds, not 25.
    EXPECT_EQ(*parsed, d);
    EXPECT_TRUE(DateTime::Parse("2024-02-29").has_value());
    EXPECT_TRUE(DateTime::Parse("2024-02-29T13:05:09Z").has_value());
    for (const char* bad : {"", "2024", "2024-13-01", "2024-02-29T25:00", "yesterday", "2024-02-29T13:05:09junk"})
        EXPECT_FALSE(DateTime::Parse(bad).has_value()) << bad;
    // 2024 is a leap year, so 29 February lies between the two dates and makes the difference two
    // days.
    EXPECT_EQ((DateTime(2024, 3, 1) - DateTime(2024, 2, 28)).TotalSeconds(), 2 * 86400.0);
}

TEST(RandomNumbers, RangesCoverTheirEndsAndASeedRepeats) {
    Random a(1), b(1);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.RangeInt(0, 1000), b.RangeInt(0, 1000));
    std::set<int> seen;
    Random r(3);
    for (int i = 0; i < 2000; ++i) {
        // The upper end is exclusive: only -2 to 2 can come up, the five values expected in the
        // set. An empty range such as 5 to 5 gives its lower end.
        int v = r.RangeInt(-2, 3);
        EXPECT_GE(v, -2);
        EXPECT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(r.RangeInt(5, 5), 5);
    // The widest range the game draws ids from never yields its exclusive end.
    for (int i = 0; i < 10000; ++i) EXPECT_NE(r.RangeInt(INT32_MIN, INT32_MAX), INT32_MAX);
    for (int i = 0; i < 1000; ++i) {
        float f = r.Value();
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 1.0f);
    }
}

TEST(Format, NumbersAreShortestAndWrittenOutInFullOverTheUsualRange) {
    // Plain digits are used from 0.00001 up to below 1E+15. Outside that range the exponent form
    // takes over, with a sign and at least two digits in the exponent.
    const std::pair<double, const char*> doubles[] = {
        {0, "0"}, {0.5, "0.5"}, {0.0004, "0.0004"}, {1e-5, "0.00001"}, {1e-6, "1E-06"},
        {123456789012345.0, "123456789012345"}, {1e15, "1E+15"}, {-2.5e-7, "-2.5E-07"}, {0.1, "0.1"},
    };
    for (const auto& [value, text] : doubles) EXPECT_EQ(DoubleToString(value), text) << value;
    EXPECT_EQ(FloatToString(0.0004f), "0.0004");
    EXPECT_EQ(FloatToString(0.1f), "0.1");
    EXPECT_EQ(FloatToString(3e-9f), "3E-09");
    // This is the smallest normal float, where dropping a digit too many would give back a
    // different number.
    EXPECT_EQ(std::stof(FloatToString(1.17549435e-38f)), 1.17549435e-38f) << "reads back the same";
}
