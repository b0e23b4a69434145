/*
 * Checks the three independent things an STimer holds, a calendar date with time of day, a time
 * span and a running counter, and the free clock functions. Most tests walk a table: Make or a
 * setter builds a value, the operation runs, and the result is compared as text through Show, or
 * Str for an SString. Dates follow the Gregorian leap rules in both directions, with a year 0, and
 * day number 0 is 1 January of that year. Names depend on the region, which is shared by all
 * objects, so the test that changes it sets it back to 0.
 */
#include "STimer.h"

#include "RegionalSettings.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

// Day comes first, as in the parameters of SetDateTime, although Show prints the year first.
struct Date {
    int day, month, year, hour, minute, second, ms;
};

// Both Show overloads must keep the same format, because tests compare the text of a timer with
// that of the expected date. Negative years simply print a minus: -1-12-31.
std::string Show(const STimer& t)
{
    char text[80];
    snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d.%03d", t.GetYear(),
             t.GetMonth(), t.GetDay(), t.GetHour(), t.GetMinute(), t.GetSecond(),
             t.GetMillisecond());
    return text;
}

std::string Show(const Date& d)
{
    char text[80];
    snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d.%03d", d.year, d.month,
             d.day, d.hour, d.minute, d.second, d.ms);
    return text;
}

// Uses EXPECT_TRUE because a fatal assertion cannot be used in a function that returns a value. If
// the date is refused, the failure is recorded and the timer comes back anyway.
STimer Make(const Date& d)
{
    STimer t;
    EXPECT_TRUE(t.SetDateTime(d.day, d.month, d.year, d.hour, d.minute, d.second, d.ms))
        << Show(d);
    return t;
}

std::string Str(const SString& s)
{
    // A null buffer becomes "", since building a std::string from a null pointer is undefined.
    return s.GetBuffer() ? s.GetBuffer() : "";
}

}  // namespace

TEST(STimer, NewObjectIsFirstJanuaryOfYearZero)
{
    STimer t;
    EXPECT_EQ(Str(t.Format("#D #M #Y #+h #+m")), "1 1 0 00 00");
    EXPECT_EQ(t.GetTimeValue(), 0);
    EXPECT_EQ(t.GetCounter(), 0u);
}

TEST(STimer, SetDateTimeValidatesEveryField)
{
    // Leap years are those divisible by 4, except centuries not divisible by 400. That makes 0, -4
    // and 2000 leap years and 1900 not.
    struct Case {
        Date d;
        bool ok;
    } cases[] = {
        {{29, 2, 2023, 0, 0, 0, 0}, false},
        {{29, 2, 2024, 0, 0, 0, 0}, true},
        {{29, 2, 0, 0, 0, 0, 0}, true},
        {{29, 2, 1900, 0, 0, 0, 0}, false},
        {{29, 2, 2000, 0, 0, 0, 0}, true},
        {{29, 2, -4, 0, 0, 0, 0}, true},
        {{31, 4, 2024, 0, 0, 0, 0}, false},
        {{0, 1, 2024, 0, 0, 0, 0}, false},
        {{1, 13, 2024, 0, 0, 0, 0}, false},
        {{1, 0, 2024, 0, 0, 0, 0}, false},
        {{1, 1, 2024, 24, 0, 0, 0}, false},
        {{1, 1, 2024, 23, 60, 0, 0}, false},
        {{1, 1, 2024, 23, 59, 60, 0}, false},
        {{1, 1, 2024, 23, 59, 59, 1000}, false},
        {{1, 1, 2024, 23, 59, 59, -1}, false},
        {{31, 12, -100000, 23, 59, 59, 999}, true},
    };
    for (const Case& c : cases) {
        STimer t;
        // Gives the timer a known date first, so that a refused call which had already written
        // some of the fields would show up.
        t.SetDateTime(5, 6, 1999, 1, 2, 3, 4);
        EXPECT_EQ(t.SetDateTime(c.d.day, c.d.month, c.d.year, c.d.hour, c.d.minute,
                                c.d.second, c.d.ms),
                  c.ok)
            << Show(c.d);
        EXPECT_EQ(Show(t), c.ok ? Show(c.d) : "1999-06-05 01:02:03.004") << Show(c.d);
    }
}

TEST(STimer, AddAndSubtractFollowTheCalendar)
{
    // Months and years keep the day where possible and otherwise take the month's last day: 31
    // January plus a month is 28 February 2023. Smaller units carry without limit, so 86400
    // seconds make a day, and 2000 ms before midnight is 23:59:58. Going back from 1 January of
    // year 0 leads to year -1.
    struct Case {
        Date from;
        bool add;
        int years, months, days, hours, minutes, seconds, ms;
        Date want;
    } cases[] = {
        {{31, 1, 2023, 0, 0, 0, 0}, true, 0, 1, 0, 0, 0, 0, 0, {28, 2, 2023, 0, 0, 0, 0}},
        {{15, 12, 2023, 0, 0, 0, 0}, true, 0, 12, 0, 0, 0, 0, 0, {15, 12, 2024, 0, 0, 0, 0}},
        {{31, 12, 2023, 0, 0, 0, 0}, true, 0, 0, 1, 0, 0, 0, 0, {1, 1, 2024, 0, 0, 0, 0}},
        {{31, 12, 2023, 23, 59, 59, 999}, true, 0, 0, 0, 0, 0, 0, 1, {1, 1, 2024, 0, 0, 0, 0}},
        {{28, 2, 2024, 0, 0, 0, 0}, true, 0, 0, 1, 0, 0, 0, 0, {29, 2, 2024, 0, 0, 0, 0}},
        {{29, 2, 2024, 0, 0, 0, 0}, true, 1, 0, 0, 0, 0, 0, 0, {28, 2, 2025, 0, 0, 0, 0}},
        {{1, 1, 2024, 0, 0, 0, 0}, true, 0, 0, 366, 0, 0, 0, 0, {1, 1, 2025, 0, 0, 0, 0}},
        {{1, 1, 2024, 0, 0, 0, 0}, true, 0, 0, 0, 0, 0, 86400, 0, {2, 1, 2024, 0, 0, 0, 0}},
        {{10, 1, 2024, 10, 0, 0, 0}, false, 0, 0, 0, 0, 0, 60, 0, {10, 1, 2024, 9, 59, 0, 0}},
        {{15, 1, 2024, 0, 0, 0, 0}, false, 0, 12, 0, 0, 0, 0, 0, {15, 1, 2023, 0, 0, 0, 0}},
        {{1, 3, 2024, 0, 0, 0, 0}, false, 0, 0, 1, 0, 0, 0, 0, {29, 2, 2024, 0, 0, 0, 0}},
        {{31, 3, 2023, 0, 0, 0, 0}, false, 0, 1, 0, 0, 0, 0, 0, {28, 2, 2023, 0, 0, 0, 0}},
        {{1, 1, 2024, 0, 0, 0, 0}, false, 0, 0, 0, 0, 0, 0, 1, {31, 12, 2023, 23, 59, 59, 999}},
        {{15, 6, 2024, 0, 0, 0, 0}, false, 0, 6, 0, 0, 0, 0, 0, {15, 12, 2023, 0, 0, 0, 0}},
        {{15, 6, 2024, 0, 0, 0, 0}, false, 0, 18, 0, 0, 0, 0, 0, {15, 12, 2022, 0, 0, 0, 0}},
        {{1, 1, 0, 0, 0, 0, 0}, false, 0, 0, 1, 0, 0, 0, 0, {31, 12, -1, 0, 0, 0, 0}},
        {{1, 1, 2024, 0, 0, 0, 0}, false, 0, 0, 0, 0, 0, 0, 2000, {31, 12, 2023, 23, 59, 58, 0}},
    };
    for (const Case& c : cases) {
        STimer t = Make(c.from);
        bool ok = c.add ? t.Add(c.years, c.months, c.days, c.hours, c.minutes, c.seconds, c.ms)
                        : t.Subtract(c.years, c.months, c.days, c.hours, c.minutes,
                                     c.seconds, c.ms);
        EXPECT_TRUE(ok) << Show(c.from) << (c.add ? " add" : " subtract");
        EXPECT_EQ(Show(t), Show(c.want)) << Show(c.from) << (c.add ? " add" : " subtract");
    }
}

TEST(STimer, NegativeCountsAreRefusedAndChangeNothing)
{
    STimer t = Make({15, 6, 2024, 12, 0, 0, 0});
    // A negative count does not turn an addition into a subtraction; the call fails and the date
    // stays as it was.
    EXPECT_FALSE(t.Add(0, 0, -1, 0, 0, 0, 0));
    EXPECT_FALSE(t.Subtract(0, 0, 0, 0, 0, 0, -5));
    EXPECT_EQ(Show(t), "2024-06-15 12:00:00.000");
}

TEST(STimer, DayNumbersRoundTrip)
{
    // Year 0 is a leap year, so year 1 starts at day 366. Backwards, year -1 has 365 days, and the
    // years -4 to -1 have 366 + 3 * 365 = 1461. For 2000 the sum is 2000 * 365 plus 485 leap days,
    // 730485.
    struct Case {
        Date d;
        int days;
    } cases[] = {
        {{1, 1, 0, 0, 0, 0, 0}, 0},
        {{1, 1, 1, 0, 0, 0, 0}, 366},
        {{31, 12, -1, 0, 0, 0, 0}, -1},
        {{1, 1, -1, 0, 0, 0, 0}, -365},
        {{1, 1, -4, 0, 0, 0, 0}, -1461},
        {{1, 1, 2000, 0, 0, 0, 0}, 730485},
        {{29, 2, 2024, 0, 0, 0, 0}, 739310},
        {{1, 1, -401, 0, 0, 0, 0}, -146462},
    };
    for (const Case& c : cases) {
        STimer t = Make(c.d);
        EXPECT_EQ(t.GetDateValueInDays(), c.days) << Show(c.d);
        STimer back;
        // Starts with a time of 05:05:05.005, because setting a day number must also reset the
        // time of day to midnight.
        back.SetDateTime(1, 1, 1, 5, 5, 5, 5);
        EXPECT_TRUE(back.SetDateValueInDays(c.days)) << c.days;
        EXPECT_EQ(Show(back), Show(c.d)) << c.days;
    }
    // Every day of a span of years either side of 0 maps back to itself.
    for (int n = -1000; n <= 1000; ++n) {
        STimer t;
        ASSERT_TRUE(t.SetDateValueInDays(n)) << n;
        ASSERT_EQ(t.GetDateValueInDays(), n) << Show(t);
    }
}

TEST(STimer, SecondNumbers)
{
    STimer t;
    // One second before year 0 must round down to the previous day, not towards zero.
    EXPECT_TRUE(t.SetDateValueInSeconds(-1));
    EXPECT_EQ(Show(t), "-1-12-31 23:59:59.000");
    EXPECT_EQ(t.GetDateValueInSeconds(), -1);
    // The cast comes first because the product, about 63 billion, does not fit in 32 bits. The
    // added 3661 seconds are 01:01:01.
    EXPECT_TRUE(t.SetDateValueInSeconds(int64_t(730485) * 86400 + 3661));
    EXPECT_EQ(Show(t), "2000-01-01 01:01:01.000");
    // An exact multiple of a day: no further day may be borrowed, so this is midnight of 31
    // December, not of the 30th.
    EXPECT_TRUE(t.SetDateValueInSeconds(-86400));
    EXPECT_EQ(Show(t), "-1-12-31 00:00:00.000");
}

TEST(STimer, WeekDaysWeeksAndYearDays)
{
    // Weekday 0 is Sunday. Week 1 starts on 1 January whatever the weekday, and the number rises
    // at each Monday, or each Sunday when the argument is true. 7 January 2024, a Sunday, is
    // therefore in week 1 by the first count and in week 2 by the second.
    struct Case {
        Date d;
        int weekDay, yearWeekMonday, yearWeekSunday, monthWeekMonday, yearDay;
    } cases[] = {
        {{1, 1, 2024, 0, 0, 0, 0}, 1, 1, 1, 1, 1},
        {{7, 1, 2024, 0, 0, 0, 0}, 0, 1, 2, 1, 7},
        {{8, 1, 2024, 0, 0, 0, 0}, 1, 2, 2, 2, 8},
        {{1, 3, 2024, 0, 0, 0, 0}, 5, 9, 9, 1, 61},
        {{1, 3, 2023, 0, 0, 0, 0}, 3, 10, 9, 1, 60},
        {{31, 12, 2023, 0, 0, 0, 0}, 0, 53, 53, 5, 365},
        {{1, 1, 1901, 0, 0, 0, 0}, 2, 1, 1, 1, 1},
        {{31, 12, 2099, 0, 0, 0, 0}, 4, 53, 53, 5, 365},
        {{4, 7, 1976, 0, 0, 0, 0}, 0, 27, 28, 1, 186},
    };
    for (const Case& c : cases) {
        STimer t = Make(c.d);
        EXPECT_EQ(t.GetWeekDay(), c.weekDay) << Show(c.d);
        EXPECT_EQ(t.GetYearWeek(false), c.yearWeekMonday) << Show(c.d);
        EXPECT_EQ(t.GetYearWeek(true), c.yearWeekSunday) << Show(c.d);
        EXPECT_EQ(t.GetMonthWeek(false), c.monthWeekMonday) << Show(c.d);
        EXPECT_EQ(t.GetYearDay(), c.yearDay) << Show(c.d);
    }
}

TEST(STimer, WeekDaysAgreeWithTheSystemCalendar)
{
    // Windows knows the Gregorian weekday of every date from 1601: compare
    // the 13th of every month from then to 2400, across the century years
    // that are not leap years (1 March 2100 is a Monday).
    for (int year = 1601; year <= 2400; ++year) {
        for (int month = 1; month <= 12; ++month) {
            SYSTEMTIME st = {};
            st.wYear = WORD(year);
            st.wMonth = WORD(month);
            st.wDay = 13;
            FILETIME ft;
            ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
            // Converting to a file time ignores the weekday field, and converting back fills it
            // in, so wDayOfWeek comes from Windows.
            ASSERT_TRUE(FileTimeToSystemTime(&ft, &st));
            STimer t = Make({13, month, year, 0, 0, 0, 0});
            ASSERT_EQ(t.GetWeekDay(), st.wDayOfWeek) << year << "-" << month;
        }
    }
}

TEST(STimer, WeekDaysOfEveryYearFollowTheDayNumber)
{
    // Outside the range the system knows: consecutive days step through the
    // week without a jump, also across year 0 and in years before it, and
    // the week numbers and the "#W" format read the same weekday.
    struct Case {
        Date d;
        int weekDay;
        const char* format;
    } cases[] = {
        {{1, 3, 2100, 0, 0, 0, 0}, 1, "1 Monday"},
        {{1, 1, 0, 0, 0, 0, 0}, 6, "6 Saturday"},
        {{31, 12, -1, 0, 0, 0, 0}, 5, "5 Friday"},
        {{1, 1, 20, 0, 0, 0, 0}, 3, "3 Wednesday"},
        {{29, 2, -4, 0, 0, 0, 0}, 4, "4 Thursday"},
    };
    for (const Case& c : cases) {
        STimer t = Make(c.d);
        EXPECT_EQ(t.GetWeekDay(), c.weekDay) << Show(c.d);
        // #W prints the weekday number and #$W its name, so one string checks both against
        // GetWeekDay.
        EXPECT_EQ(std::string(t.Format("#W #$W").GetBuffer()), c.format) << Show(c.d);
    }
    STimer t = Make({1, 1, -3000, 0, 0, 0, 0});
    int previous = t.GetWeekDay();
    // 400 Gregorian years have 146097 days, so this walks 1200 years, from -3000 to -1800. The
    // number is a multiple of 7, which is why weekdays repeat every 400 years: 1 January of year 0
    // is a Saturday, as in 2000.
    for (int i = 0; i < 3 * 146097; ++i) {
        ASSERT_TRUE(t.Add(0, 0, 1, 0, 0, 0, 0));
        int now = t.GetWeekDay();
        ASSERT_EQ(now, (previous + 1) % 7) << Show(t);
        previous = now;
    }
    STimer first = Make({1, 1, 2100, 0, 0, 0, 0});  // a Friday
    EXPECT_EQ(first.GetWeekDay(), 5);
    // The first Sunday after a Friday 1 January: still week 1 counted by Mondays, already week 2
    // counted by Sundays.
    STimer sunday = Make({3, 1, 2100, 0, 0, 0, 0});
    EXPECT_EQ(sunday.GetYearWeek(false), 1);
    EXPECT_EQ(sunday.GetYearWeek(true), 2);
}

TEST(STimer, SeasonsAndCenturies)
{
    // Month comes before day here, as in GetSeason. Seasons change on the 21st, so 20 March is
    // still winter and 21 March is spring. A month or day out of range gives season 0 and an empty
    // name.
    struct SeasonCase {
        int month, day, season;
        const char* name;
    } seasons[] = {
        {3, 20, 4, "Winter"}, {3, 21, 1, "Spring"}, {6, 20, 1, "Spring"},
        {6, 21, 2, "Summer"}, {9, 21, 3, "Autumn"}, {12, 20, 3, "Autumn"},
        {12, 31, 4, "Winter"}, {1, 1, 4, "Winter"}, {8, 15, 2, "Summer"},
        {13, 1, 0, ""},       {0, 1, 0, ""},        {5, 32, 0, ""},
        {5, 0, 0, ""},
    };
    for (const SeasonCase& c : seasons) {
        EXPECT_EQ(STimer::GetSeason(c.month, c.day), c.season) << c.month << "/" << c.day;
        EXPECT_EQ(Str(STimer::GetSeasonName(c.month, c.day)), c.name)
            << c.month << "/" << c.day;
    }

    // Centuries end with the round year: 2000 belongs to the 20th, 2001 to the 21st. There is no
    // century 0; years 0 to -100 are all -1, and -101 begins -2. Year 400000 shows that thousands
    // simply repeat the M.
    struct CenturyCase {
        int year, century;
        const char* name;
    } centuries[] = {
        {2001, 21, "XXI"}, {2000, 20, "XX"},     {1, 1, "I"},
        {0, -1, "I BC"},   {-50, -1, "I BC"},    {-100, -1, "I BC"},
        {-101, -2, "II BC"}, {-150, -2, "II BC"}, {400000, 4000, "MMMM"},
    };
    for (const CenturyCase& c : centuries) {
        STimer t = Make({1, 1, c.year, 0, 0, 0, 0});
        EXPECT_EQ(t.GetCentury(), c.century) << c.year;
        EXPECT_EQ(Str(t.GetCenturyName()), c.name) << c.year;
    }
}

TEST(STimer, FormatPlaceholders)
{
    STimer t = Make({5, 3, 2024, 21, 5, 3, 42});
    // A plus pads or shortens to a fixed width, a dollar sign gives the name. #H and #+H use the
    // 12-hour clock. Of 42 ms, #x shows the tenths of a second, 0, #y the hundredths, 4, and #z
    // the full count. In "##Y" the first # is copied and the second starts the placeholder.
    struct Case {
        const char* pattern;
        const char* want;
    } cases[] = {
        {"#+h:#+m:#+s.#+z", "21:05:03.042"},
        {"#$M, #Y", "March, 2024"},
        {"#$W #W", "Tuesday 2"},
        {"#+D/#+M/#+Y", "05/03/24"},
        {"#D/#M/#Y", "5/3/2024"},
        {"#+H #H #a #A", "09 9 pm PM"},
        {"#h #m #s #x #+y #y #z", "21 5 3 0 04 4 42"},
        {"##Y", "#2024"},
        {"no placeholders", "no placeholders"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(t.Format(c.pattern)), c.want) << c.pattern;
    EXPECT_EQ(Str(t.Format(nullptr)), "");

    STimer morning = Make({1, 1, 2024, 0, 7, 0, 999});
    // Hour 0 reads 12 on the 12-hour clock, and 999 ms give 9 tenths and 99 hundredths, cut off
    // rather than rounded up.
    EXPECT_EQ(Str(morning.Format("#H #a #x #+y")), "12 am 9 99");
}

TEST(STimer, NamesFollowTheCurrentLanguage)
{
    STimer t = Make({1, 2, 2024, 0, 0, 0, 0});
    // Region 2 gives French names; 0, 1 and the unknown 7 give English ones. The accented letters
    // are single bytes, E9 for e acute.
    struct Case {
        int region;
        const char* format;
        const char* season;
    } cases[] = {
        {1, "Thursday 1 February 2024", "Winter"},
        {2, "Jeudi 1 F\xE9vrier 2024", "Hiver"},
        {0, "Thursday 1 February 2024", "Winter"},
        {7, "Thursday 1 February 2024", "Winter"},
    };
    for (const Case& c : cases) {
        SetRegion(c.region);
        EXPECT_EQ(Str(t.Format("#$W #D #$M #Y")), c.format) << "region " << c.region;
        EXPECT_EQ(Str(STimer::GetSeasonName(2, 1)), c.season) << "region " << c.region;
    }
    SetRegion(2);
    EXPECT_EQ(Str(Make({15, 8, 2024, 0, 0, 0, 0}).GetMonthName()), "Ao\xFBt");
    EXPECT_EQ(Str(STimer::GetSeasonName(6, 21)), "Et\xE9");
    // Back to English names, as the region outlives this test and other tests compare English
    // text.
    SetRegion(0);
}

TEST(STimer, TwoAndThreeDigits)
{
    // Only the lowest digits are kept, so 2024 becomes "24" or "024", and a negative value becomes
    // all zeros.
    struct Case {
        int value;
        const char* two;
        const char* three;
    } cases[] = {
        {-5, "00", "000"}, {0, "00", "000"},     {7, "07", "007"},
        {42, "42", "042"}, {123, "23", "123"},   {2024, "24", "024"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Str(STimer::Format2Digits(c.value)), c.two) << c.value;
        EXPECT_EQ(Str(STimer::Format3Digits(c.value)), c.three) << c.value;
    }
}

TEST(STimer, TimeSpanNormalisesAndClamps)
{
    STimer t;
    // The arguments run from milliseconds up to days. 1500 ms and 70 s make 71.5 s, shown as 1
    // minute, 11 seconds and 500 ms.
    t.SetTime(1500, 70, 0, 0, 0);
    EXPECT_EQ(Str(t.FormatTime("#D #h #m #s #z")), "0 0 1 11 500");

    // Each negative part counts as 0 by itself and the others still apply: 30 s, 25 hours and 2
    // days make 3 days, 1 hour and 30 seconds.
    t.SetTime(-5, 30, -1, 25, 2);
    EXPECT_EQ(Str(t.FormatTime("#D #+h:#+m:#+s.#+z")), "3 01:00:30.000");

    t.SetTimeValue(-100);
    EXPECT_EQ(t.GetTimeValue(), 0);
    // 3723004 ms are 1 hour, 2 minutes, 3 seconds and 4 ms. The cast keeps the arithmetic in 64
    // bits.
    t.SetTimeValue(int64_t(2) * 86400000 + 3723004);
    EXPECT_EQ(Str(t.FormatTime("#D #h #m #s #z #x #+y")), "2 1 2 3 4 0 00");
    EXPECT_EQ(t.GetTimeValue(), int64_t(2) * 86400000 + 3723004);

    // The -7 seconds are ignored. 4 + 999 ms carry one second, giving 4 s and 3 ms, and 2 + 59
    // minutes carry one hour, giving 2:01.
    t.AddTime(999, -7, 59, 0, 0);
    EXPECT_EQ(Str(t.FormatTime("#D #h #m #s #z")), "2 2 1 4 3");

    // Taking 5 days from a little over 2 stops at 0, as a span is never negative.
    t.SubTime(0, 0, 0, 0, 5);
    EXPECT_EQ(t.GetTimeValue(), 0);

    STimer a, b;
    a.SetTime(0, 0, 0, 1, 0);
    b.SetTime(0, 0, 59, 0, 0);
    EXPECT_EQ(a.CompareTime(b), 1);
    EXPECT_EQ(b.CompareTime(a), -1);
    b.CopyTime(a);
    EXPECT_EQ(a.CompareTime(b), 0);
}

TEST(STimer, CompareAndCopyDates)
{
    // a and b differ by a single millisecond, so the comparison has to include the time of day. c
    // is later in its year but lies in year -5, so the year must decide first.
    STimer a = Make({1, 1, 2024, 0, 0, 0, 1});
    STimer b = Make({1, 1, 2024, 0, 0, 0, 0});
    STimer c = Make({31, 12, -5, 23, 0, 0, 0});
    EXPECT_EQ(a.CompareDate(b), 1);
    EXPECT_EQ(b.CompareDate(a), -1);
    EXPECT_EQ(c.CompareDate(b), -1);
    EXPECT_TRUE(b.CopyDate(c));
    EXPECT_EQ(b.CompareDate(c), 0);
}

TEST(STimer, NowIsACurrentDate)
{
    STimer t;
    // Set beforehand to show that SetNow writes the date only and leaves the span alone.
    t.SetTime(5, 0, 0, 0, 0);
    t.SetNow(false);
    SYSTEMTIME st;
    GetSystemTime(&st);
    EXPECT_EQ(t.GetYear(), st.wYear);
    EXPECT_EQ(t.GetTimeValue(), 5) << "the span is not touched";
}

TEST(STimer, CounterStates)
{
    STimer t;
    // On a counter that was not started, pausing, resuming and stopping all return 0.
    EXPECT_EQ(t.PauseCounter(), 0u);
    EXPECT_EQ(t.ResumeCounter(), 0u);
    EXPECT_EQ(t.StopCounter(), 0u);

    t.StartCounter();
    EXPECT_EQ(t.ResumeCounter(), 0u) << "not paused";
    Sleep(50);
    uint32_t paused = t.PauseCounter();
    // Ten milliseconds less than the sleep, to allow for the coarse steps of the system's tick.
    EXPECT_GE(paused, 40u);
    EXPECT_EQ(t.PauseCounter(), 0u) << "second pause";
    Sleep(200);
    EXPECT_EQ(t.GetCounter(), paused);
    t.ResumeCounter();
    Sleep(50);
    uint32_t total = t.StopCounter();
    EXPECT_GE(total, paused + 40);
    // Had the 200 ms pause been counted, the total would be about 250 ms above the paused value;
    // without it, about 50.
    EXPECT_LT(total, paused + 200u) << "the paused time is skipped";
    EXPECT_EQ(t.GetCounter(), 0u);
}

TEST(STimer, ClockAdvances)
{
    // Called before the first reading, so that GetClockSeconds has its starting point.
    InitClock();
    float start = GetClockSeconds();
    Sleep(30);
    float later = GetClockSeconds();
    EXPECT_GE(start, 0.0f);
    EXPECT_GT(later - start, 0.02f);
    // A generous upper bound, since Sleep may last much longer than asked on a busy machine.
    EXPECT_LT(later - start, 2.0f);
}
