/*
 * Holds a calendar date with its time of day, a separate time span and a millisecond counter in
 * one class, and adds a process-wide seconds clock. Date changes end in SetDateTime, which refuses
 * an invalid result and leaves the old date, while day numbers counted from 1 January of year 0
 * link dates to weekdays and to second counts. The span has its own fields, normalised by SetTime
 * and SetTimeValue. Format and FormatTime share one placeholder replacer over two tables.
 * InitClock must run before GetClockSeconds, which measures from that call.
 */
#include "STimer.h"

#include <windows.h>
#include <mmsystem.h>

#include <climits>
#include <cstdlib>

#include "RegionalSettings.h"

namespace {

const int kDaysOfMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int ClampToInt(int64_t value)
{
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// A month outside 1 to 12 gives 0 days. February 2000 gives 29 and February 1900 gives 28, by the
// rule in IsLeapYear.
int DaysInMonthOrZero(int month, int year)
{
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && STimer::IsLeapYear(year))
        return 29;
    return kDaysOfMonth[month - 1];
}

// Floor division, so that the cycle arithmetic below also holds for years
// before 0.
int64_t FloorDiv(int64_t a, int64_t b)
{
    // C++ division rounds toward zero, so -1 / 400 is 0; the step down makes it -1, while an exact
    // -400 / 400 stays -1.
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Days of the whole years 0 .. year - 1 (negative for a negative year: minus
// the days of the years year .. -1).
int64_t DaysBeforeYear(int64_t year)
{
    int64_t last = year - 1;
    // Counts the leap years up to last, less those up to -1, so that year 0 starts at 0. For year
    // 1 this is 0 - (-1) = 1 leap year, hence 366 days; for year -1 it is 0, hence -365.
    int64_t leaps = (FloorDiv(last, 4) - FloorDiv(last, 100) + FloorDiv(last, 400)) -
                    (FloorDiv(-1, 4) - FloorDiv(-1, 100) + FloorDiv(-1, 400));
    return year * 365 + leaps;
}

// 400 years of 365 days are 146000, plus 97 leap days: 100 fourth years less 4 centuries plus 1.
const int64_t kDaysPer400Years = 146097;

// One placeholder of the format pattern language and the value it stands for.
enum class Field { Year2, Year, MonthName, Month2, Month, WeekDayName, WeekDay,
                   Day2, Day, ApmHour2, ApmHour, Hour2, Hour, Minute2, Minute,
                   Second2, Second, Tenths, Hundredths2, Hundredths, Milli3,
                   Milli, AmPmLower, AmPmUpper };

struct Placeholder {
    const char* text;
    Field field;
};

// Replaced in this order, each longer placeholder before its shorter relative.
const Placeholder kDatePlaceholders[] = {
    {"#+Y", Field::Year2},       {"#Y", Field::Year},
    {"#$M", Field::MonthName},   {"#+M", Field::Month2},
    {"#M", Field::Month},        {"#$W", Field::WeekDayName},
    {"#W", Field::WeekDay},      {"#+D", Field::Day2},
    {"#D", Field::Day},          {"#+H", Field::ApmHour2},
    {"#H", Field::ApmHour},      {"#+h", Field::Hour2},
    {"#h", Field::Hour},         {"#+m", Field::Minute2},
    {"#m", Field::Minute},       {"#+s", Field::Second2},
    {"#s", Field::Second},       {"#x", Field::Tenths},
    {"#+y", Field::Hundredths2}, {"#y", Field::Hundredths},
    {"#+z", Field::Milli3},      {"#z", Field::Milli},
    {"#a", Field::AmPmLower},    {"#A", Field::AmPmUpper},
};

// The time span has no names and no two-digit day.
const Placeholder kSpanPlaceholders[] = {
    {"#D", Field::Day},          {"#+h", Field::Hour2},
    {"#h", Field::Hour},         {"#+m", Field::Minute2},
    {"#m", Field::Minute},       {"#+s", Field::Second2},
    {"#s", Field::Second},       {"#x", Field::Tenths},
    {"#+y", Field::Hundredths2}, {"#y", Field::Hundredths},
    {"#+z", Field::Milli3},      {"#z", Field::Milli},
};

SString Decimal(int value)
{
    return IntToString(value);
}

struct FieldValues {
    int year, month, day, hour, minute, second, millisecond;
};

// Names, weekday and 12-hour values come from the timer's calendar date, the rest from v, which
// lets the span reuse this with its own numbers. With 987 milliseconds the tenths are 9 and the
// hundredths 98.
SString FieldText(const STimer& timer, const FieldValues& v, Field field)
{
    switch (field) {
    case Field::Year2: return STimer::Format2Digits(v.year);
    case Field::Year: return Decimal(v.year);
    case Field::MonthName: return timer.GetMonthName();
    case Field::Month2: return STimer::Format2Digits(v.month);
    case Field::Month: return Decimal(v.month);
    case Field::WeekDayName: return timer.GetWeekDayName();
    case Field::WeekDay: return Decimal(timer.GetWeekDay());
    case Field::Day2: return STimer::Format2Digits(v.day);
    case Field::Day: return Decimal(v.day);
    case Field::ApmHour2: return STimer::Format2Digits(timer.GetApmHour());
    case Field::ApmHour: return Decimal(timer.GetApmHour());
    case Field::Hour2: return STimer::Format2Digits(v.hour);
    case Field::Hour: return Decimal(v.hour);
    case Field::Minute2: return STimer::Format2Digits(v.minute);
    case Field::Minute: return Decimal(v.minute);
    case Field::Second2: return STimer::Format2Digits(v.second);
    case Field::Second: return Decimal(v.second);
    case Field::Tenths: return Decimal(v.millisecond / 100);
    case Field::Hundredths2: return STimer::Format2Digits(v.millisecond / 10);
    case Field::Hundredths: return Decimal(v.millisecond / 10);
    case Field::Milli3: return STimer::Format3Digits(v.millisecond);
    case Field::Milli: return Decimal(v.millisecond);
    case Field::AmPmLower: return SString(v.hour < 12 ? "am" : "pm");
    case Field::AmPmUpper: return SString(v.hour < 12 ? "AM" : "PM");
    }
    return SString("");
}

template <size_t N>
SString ReplacePlaceholders(const STimer& timer, const FieldValues& values,
                            const Placeholder (&table)[N], const char* pattern)
{
    SString text(pattern ? pattern : "");
    for (const Placeholder& p : table) {
        // The value is worked out only for a placeholder the pattern contains. Replacement runs
        // over the text already changed, one table entry after another.
        if (text.Find(p.text, 0, -1, false) < 0)
            continue;
        SString value = FieldText(timer, values, p.field);
        text.Replace(p.text, value.GetBuffer(), 0, -1, true);
    }
    return text;
}

// Day, month and season names of the three SDK languages: 0 the user's
// settings (English names), 1 English, 2 French (Windows-1252 bytes).
struct LanguageNames {
    const char* weekDays[7];
    const char* months[12];
    const char* seasons[4];
};

const LanguageNames kEnglishNames = {
    {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
    {"January", "February", "March", "April", "May", "June", "July", "August",
     "September", "October", "November", "December"},
    {"Spring", "Summer", "Autumn", "Winter"}};

// The name for December is split because a hex escape takes every hex digit after it: unsplit, the
// c and e that follow would join the escape.
const LanguageNames kFrenchNames = {
    {"Dimanche", "Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"},
    {"Janvier", "F\xE9vrier", "Mars", "Avril", "Mai", "Juin", "Juillet", "Ao\xFBt",
     "Septembre", "Octobre", "Novembre", "D\xE9" "cembre"},
    {"Printemps", "Et\xE9", "Automne", "Hiver"}};

const LanguageNames& CurrentNames()
{
    return GetRegion() == 2 ? kFrenchNames : kEnglishNames;
}

const char* GetWeekDayNameText(int index)
{
    // An index out of range, such as the -1 that GetWeekDay gives for an invalid date, becomes an
    // empty name.
    return index >= 0 && index < 7 ? CurrentNames().weekDays[index] : "";
}

const char* GetMonthNameText(int index)
{
    return index >= 0 && index < 12 ? CurrentNames().months[index] : "";
}

const char* GetSeasonNameText(int index)
{
    return index >= 0 && index < 4 ? CurrentNames().seasons[index] : "";
}

// The high-resolution clock of the process.
struct Clock {
    bool available = false;
    int64_t counterStart = 0;
    float frequency = 0.0f;
    float startSeconds = 0.0f;
};
Clock g_clock;

}  // namespace

int GetDaysInMonth(int month, int year)
{
    return DaysInMonthOrZero(month, year);
}

STimer::STimer() = default;

STimer::~STimer() = default;

bool STimer::SetDateTime(int newDay, int newMonth, int newYear, int newHour,
                         int newMinute, int newSecond, int newMillisecond)
{
    // The checks come before the first assignment, so a refused date leaves the object unchanged.
    if (!IsValidDate(newMonth, newYear, newDay))
        return false;
    if (newHour < 0 || newHour > 23 || newMinute < 0 || newMinute > 59 ||
        newSecond < 0 || newSecond > 59 || newMillisecond < 0 || newMillisecond > 999)
        return false;
    day = newDay;
    month = newMonth;
    year = newYear;
    hour = newHour;
    minute = newMinute;
    second = newSecond;
    millisecond = newMillisecond;
    return true;
}

void STimer::SetNow(bool local)
{
    SYSTEMTIME now;
    if (local)
        GetLocalTime(&now);
    else
        GetSystemTime(&now);
    SetDateTime(now.wDay, now.wMonth, now.wYear, now.wHour, now.wMinute,
                now.wSecond, now.wMilliseconds);
}

bool STimer::CopyDate(const STimer& other)
{
    return SetDateTime(other.day, other.month, other.year, other.hour,
                       other.minute, other.second, other.millisecond);
}

bool STimer::Add(int years, int months, int days, int hours, int minutes,
                 int seconds, int milliseconds)
{
    if (years < 0 || months < 0 || days < 0 || hours < 0 || minutes < 0 ||
        seconds < 0 || milliseconds < 0)
        return false;

    // Each unit passes its whole multiples up to the next; the remainders are taken only in the
    // final call. 900 ms plus 300 gives 1200: one second carried, 200 ms left.
    int64_t ms = int64_t(millisecond) + milliseconds;
    int64_t s = second + seconds + ms / 1000;
    int64_t mi = minute + minutes + s / 60;
    int64_t h = hour + hours + mi / 60;
    int64_t d = day + days + h / 24;

    int64_t monthsCounted = 0;
    int runMonth = month;
    int64_t runYear = year;
    // Days past the end of the month are walked off month by month with the lengths that follow
    // the current date, before the added months and years count. For 31 January plus one month and
    // one day, 32 becomes 1 with one month counted, and 1 + 1 + 1 gives 1 March.
    for (;;) {
        int length = DaysInMonthOrZero(runMonth, ClampToInt(runYear));
        if (d <= length)
            break;
        d -= length;
        ++monthsCounted;
        if (++runMonth > 12) {
            runMonth = 1;
            ++runYear;
        }
    }

    int64_t m = int64_t(month) + months + monthsCounted;
    int64_t y = int64_t(year) + years;
    if (m > 12) {
        // Month 24 has to become December of the next year, not month 0 of the year after: (24 -
        // 1) / 12 = 1 and 23 % 12 + 1 = 12.
        y += (m - 1) / 12;
        m = (m - 1) % 12 + 1;
    }
    if (y > INT_MAX)
        return false;
    // The target month may be shorter: 31 January 2023 plus one month gives day 31 of February,
    // cut to 28.
    int length = DaysInMonthOrZero(int(m), int(y));
    if (d > length)
        d = length;
    return SetDateTime(int(d), int(m), int(y), int(h % 24), int(mi % 60),
                       int(s % 60), int(ms % 1000));
}

namespace {

// One step of the borrowing subtraction: value - amount - borrowIn, brought
// into 0 .. unit - 1; the borrow goes to the next larger field.
int64_t SubtractField(int64_t value, int64_t amount, int64_t unit, int64_t& borrow)
{
    int64_t result = value - amount - borrow;
    borrow = 0;
    if (result < 0) {
        int64_t deficit = -result;
        // Rounds up to whole units. Second 10 less 75 is -65, so (65 + 59) / 60 = 2 minutes are
        // borrowed and 55 seconds remain.
        borrow = (deficit + unit - 1) / unit;
        result += borrow * unit;
    }
    return result;
}

}  // namespace

bool STimer::Subtract(int years, int months, int days, int hours, int minutes,
                      int seconds, int milliseconds)
{
    if (years < 0 || months < 0 || days < 0 || hours < 0 || minutes < 0 ||
        seconds < 0 || milliseconds < 0)
        return false;

    int64_t borrow = 0;
    int64_t ms = SubtractField(millisecond, milliseconds, 1000, borrow);
    int64_t s = SubtractField(second, seconds, 60, borrow);
    int64_t mi = SubtractField(minute, minutes, 60, borrow);
    int64_t h = SubtractField(hour, hours, 24, borrow);
    int64_t d = int64_t(day) - days - borrow;

    int64_t monthsBorrowed = 0;
    int runMonth = month;
    int64_t runYear = year;
    // Months differ in length, so days are borrowed one month at a time. 1 March 2023 less one day
    // is day 0; the step back to February adds its 28 days and gives the 28th.
    while (d < 1) {
        ++monthsBorrowed;
        if (--runMonth < 1) {
            runMonth = 12;
            --runYear;
        }
        d += DaysInMonthOrZero(runMonth, ClampToInt(runYear));
    }

    int64_t m = int64_t(month) - months - monthsBorrowed;
    int64_t y = int64_t(year) - years;
    if (m < 1) {
        // Month 0 is December of the year before and -12 December two years before: 1 + 12 / 12 =
        // 2 and 12 - 12 % 12 = 12.
        y -= 1 + (-m) / 12;
        m = 12 - (-m) % 12;
    }
    if (y < INT_MIN)
        return false;
    int length = DaysInMonthOrZero(int(m), int(y));
    if (d > length)
        d = length;
    return SetDateTime(int(d), int(m), int(y), int(h), int(mi), int(s), int(ms));
}

int STimer::CompareDate(const STimer& other) const
{
    const int mine[] = {year, month, day, hour, minute, second, millisecond};
    const int theirs[] = {other.year, other.month, other.day, other.hour,
                          other.minute, other.second, other.millisecond};
    for (int i = 0; i < 7; ++i) {
        if (mine[i] != theirs[i])
            return mine[i] < theirs[i] ? -1 : 1;
    }
    return 0;
}

int STimer::GetDateValueInDays() const
{
    // Whole years by their closed form, which gives the same number as
    // walking them one by one from year 0, then the months of the year.
    int64_t days = DaysBeforeYear(year);
    for (int m = 1; m < month; ++m)
        days += DaysInMonthOrZero(m, year);
    // The first of January is 0 days into the year, hence the - 1; 1 January of year 0 is day 0.
    // The time of day is ignored.
    return ClampToInt(days + day - 1);
}

bool STimer::SetDateValueInDays(int dayNumber)
{
    int64_t n = dayNumber;
    // Whole 400-year cycles go first, which leaves n in 0 to 146096 even for negative days and
    // keeps the year loop short. Day -1 gives cycle -1 and n = 146096, the last day of year -1.
    int64_t cycles = FloorDiv(n, kDaysPer400Years);
    n -= cycles * kDaysPer400Years;
    int64_t y = cycles * 400;
    for (;;) {
        int length = GetYearDayCount(ClampToInt(y));
        if (n < length)
            break;
        n -= length;
        ++y;
    }
    if (y > INT_MAX || y < INT_MIN)
        return false;
    int m = 1;
    for (;;) {
        int length = DaysInMonthOrZero(m, int(y));
        if (n < length)
            break;
        n -= length;
        ++m;
    }
    return SetDateTime(int(n) + 1, m, int(y), 0, 0, 0, 0);
}

bool STimer::SetDateValueInSeconds(int64_t seconds)
{
    // Division rounds toward zero, so a negative remainder is subtracted afterwards. For -1 the
    // day is 0, and one second off 1 January of year 0 gives 31 December of year -1 at 23:59:59.
    int64_t days = seconds / 86400;
    if (days > INT_MAX || days < INT_MIN)
        return false;
    // SetDateValueInDays overwrites the date, so the old one is kept to put back should the time
    // step fail.
    STimer saved;
    saved.CopyDate(*this);
    if (!SetDateValueInDays(int(days)))
        return false;
    bool ok = seconds >= 0 ? Add(0, 0, 0, 0, 0, int(seconds - days * 86400), 0)
                           : Subtract(0, 0, 0, 0, 0, int((-seconds) % 86400), 0);
    if (!ok)
        CopyDate(saved);
    return ok;
}

int64_t STimer::GetDateValueInSeconds() const
{
    return int64_t(GetDateValueInDays()) * 86400 + hour * 3600 + minute * 60 + second;
}

int STimer::GetApmHour() const
{
    // Hour 0 and hour 12 both read 12; hour 13 reads 1.
    if (hour == 0)
        return 12;
    return hour > 12 ? hour - 12 : hour;
}

int STimer::GetFirstWeekDay(int forMonth, int forYear) const
{
    // Day 0, 1 January of the year 0, was a Saturday; the day numbers follow
    // the Gregorian rules for every year, so the weekday of any date is its
    // day number modulo 7.
    int64_t days = DaysBeforeYear(forYear);
    for (int m = 1; m < forMonth; ++m)
        days += DaysInMonthOrZero(m, forYear);
    // 0 is Sunday and 6 Saturday. For January 2024 the day number is 739251, and 739257 leaves 1
    // modulo 7, a Monday. Floor division keeps the result in 0 to 6 for years before 0.
    return int((days + 6) - FloorDiv(days + 6, 7) * 7);
}

int STimer::GetWeekDay() const
{
    if (day < 1 || day > 31 || month < 1 || month > 12 ||
        day > DaysInMonthOrZero(month, year))
        return -1;
    return (GetFirstWeekDay(month, year) + day - 1) % 7;
}

int STimer::CountWeeks(int firstWeekDay, int dayCount, bool weekFromSunday) const
{
    // Turns the weekday into the number of days already gone in the first week: with Monday weeks
    // a Sunday start gives 6.
    int w = weekFromSunday ? firstWeekDay : (firstWeekDay + 6) % 7;
    int week = 1;
    for (int i = 0; i < dayCount; ++i) {
        // A new week opens only when a further day needs it. A month that starts on Saturday, w =
        // 6 in Sunday weeks, has day 1 in week 1 and day 2 in week 2.
        if (w == 7) {
            ++week;
            w = 0;
        }
        ++w;
    }
    return week;
}

int STimer::GetMonthWeek(bool weekFromSunday) const
{
    return CountWeeks(GetFirstWeekDay(month, year), day, weekFromSunday);
}

int STimer::GetYearWeek(bool weekFromSunday) const
{
    return CountWeeks(GetFirstWeekDay(1, year), GetYearDay(), weekFromSunday);
}

int STimer::GetYearDay() const
{
    int total = day;
    for (int m = 1; m < month; ++m)
        total += DaysInMonthOrZero(m, year);
    return total;
}

int STimer::GetCentury() const
{
    // There is no century 0, so year 0 counts with century -1. 1900 is in century 19 and 1901 in
    // 20; -100 gives -1 and -150 gives -2.
    if (year == 0)
        return -1;
    if (year % 100 == 0)
        return year / 100;
    return year > 0 ? year / 100 + 1 : year / 100 - 1;
}

SString STimer::GetCenturyName() const
{
    int century = GetCentury();
    SString name;
    name.SetRomanValue(century < 0 ? -century : century);
    if (century <= 0)
        name += " BC";
    return name;
}

SString STimer::GetWeekDayName() const
{
    return SString(GetWeekDayNameText(GetWeekDay()));
}

SString STimer::GetMonthName() const
{
    return SString(GetMonthNameText(month - 1));
}

SString STimer::Format(const char* pattern) const
{
    FieldValues values = {year, month, day, hour, minute, second, millisecond};
    return ReplacePlaceholders(*this, values, kDatePlaceholders, pattern);
}

bool STimer::IsLeapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int STimer::GetYearDayCount(int y)
{
    return IsLeapYear(y) ? 366 : 365;
}

bool STimer::IsValidDate(int m, int y, int d)
{
    return m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonthOrZero(m, y);
}

int STimer::GetSeason(int m, int d)
{
    if (m < 1 || m > 12 || d < 1 || d > 31)
        return 0;
    // Season of each month's first days, 1 spring to 4 winter; the months
    // 3, 6, 9 and 12 change to the next season on the 21st.
    static const int kSeasonOfMonth[12] = {4, 4, 4, 1, 1, 1, 2, 2, 2, 3, 3, 3};
    int season = kSeasonOfMonth[m - 1];
    // 21 December turns season 3 into 3 % 4 + 1 = 4, and 21 March turns 4 into 1.
    if (m % 3 == 0 && d >= 21)
        season = season % 4 + 1;
    return season;
}

SString STimer::GetSeasonName(int m, int d)
{
    int season = GetSeason(m, d);
    return SString(season == 0 ? "" : GetSeasonNameText(season - 1));
}

SString STimer::Format2Digits(int value)
{
    // A negative value gives zeros; larger ones keep their last two digits, 2024 giving 24.
    if (value < 0)
        return SString("00");
    SString text;
    text.Format("%02d", value % 100);
    return text;
}

SString STimer::Format3Digits(int value)
{
    if (value < 0)
        return SString("000");
    SString text;
    text.Format("%03d", value % 1000);
    return text;
}

void STimer::SetTime(int milliseconds, int seconds, int minutes, int hours, int days)
{
    int64_t ms = milliseconds;
    int64_t s = seconds;
    int64_t mi = minutes;
    int64_t h = hours;
    int64_t d = days;
    // Carries run upward from the smallest unit: 1500 ms with 59 seconds leaves 500 ms and makes
    // 60 seconds, so one minute and 0 seconds. Units below the day that are still negative after
    // the carry become 0 and borrow nothing from the next.
    if (ms >= 1000) {
        s += ms / 1000;
        ms %= 1000;
    }
    if (s >= 60) {
        mi += s / 60;
        s %= 60;
    }
    if (mi >= 60) {
        h += mi / 60;
        mi %= 60;
    }
    if (h >= 24) {
        d += h / 24;
        h %= 24;
    }
    spanMilliseconds = ms < 0 ? 0 : int(ms);
    spanSeconds = s < 0 ? 0 : int(s);
    spanMinutes = mi < 0 ? 0 : int(mi);
    spanHours = h < 0 ? 0 : int(h);
    spanDays = ClampToInt(d);
}

void STimer::SetTimeValue(int64_t milliseconds)
{
    // A negative total becomes an empty span. 90061001 ms splits into 1 day, 1 hour, 1 minute, 1
    // second and 1 ms.
    if (milliseconds < 0)
        milliseconds = 0;
    spanDays = ClampToInt(milliseconds / 86400000);
    milliseconds %= 86400000;
    spanHours = int(milliseconds / 3600000);
    milliseconds %= 3600000;
    spanMinutes = int(milliseconds / 60000);
    milliseconds %= 60000;
    spanSeconds = int(milliseconds / 1000);
    spanMilliseconds = int(milliseconds % 1000);
}

int64_t STimer::GetTimeValue() const
{
    return (((int64_t(spanDays) * 24 + spanHours) * 60 + spanMinutes) * 60 + spanSeconds) *
               1000 + spanMilliseconds;
}

void STimer::AddTime(int milliseconds, int seconds, int minutes, int hours, int days)
{
    auto positive = [](int v) { return v < 0 ? int64_t(0) : int64_t(v); };
    // Negative amounts count as 0. The sums are made in 64 bits and clamped to int, and SetTime
    // then carries them upward.
    SetTime(ClampToInt(spanMilliseconds + positive(milliseconds)),
            ClampToInt(spanSeconds + positive(seconds)),
            ClampToInt(spanMinutes + positive(minutes)),
            ClampToInt(spanHours + positive(hours)),
            ClampToInt(spanDays + positive(days)));
}

void STimer::SubTime(int milliseconds, int seconds, int minutes, int hours, int days)
{
    auto positive = [](int v) { return v < 0 ? int64_t(0) : int64_t(v); };
    int64_t total = positive(milliseconds) + positive(seconds) * 1000 +
                    positive(minutes) * 60000 + positive(hours) * 3600000 +
                    positive(days) * 86400000;
    // Taken off as one total, so that borrowing between units needs no code of its own; taking off
    // more than the span holds leaves zero, through SetTimeValue.
    SetTimeValue(GetTimeValue() - total);
}

int STimer::CompareTime(const STimer& other) const
{
    const int mine[] = {spanDays, spanHours, spanMinutes, spanSeconds, spanMilliseconds};
    const int theirs[] = {other.spanDays, other.spanHours, other.spanMinutes,
                          other.spanSeconds, other.spanMilliseconds};
    for (int i = 0; i < 5; ++i) {
        if (mine[i] != theirs[i])
            return mine[i] < theirs[i] ? -1 : 1;
    }
    return 0;
}

void STimer::CopyTime(const STimer& other)
{
    SetTime(other.spanMilliseconds, other.spanSeconds, other.spanMinutes,
            other.spanHours, other.spanDays);
}

SString STimer::FormatTime(const char* pattern) const
{
    FieldValues values = {0, 0, spanDays, spanHours, spanMinutes, spanSeconds,
                          spanMilliseconds};
    return ReplacePlaceholders(*this, values, kSpanPlaceholders, pattern);
}

void STimer::StartCounter()
{
    // A start of 0 stands for a stopped counter and a pause of 0 for one that is not paused; the
    // other counter methods test these.
    counterStart = timeGetTime();
    counterPause = 0;
}

uint32_t STimer::StopCounter()
{
    if (counterStart == 0)
        return 0;
    // A paused counter reports the time up to the pause. The unsigned difference stays right when
    // timeGetTime wraps, after about 49.7 days.
    uint32_t elapsed = (counterPause != 0 ? counterPause : timeGetTime()) - counterStart;
    counterStart = 0;
    counterPause = 0;
    return elapsed;
}

uint32_t STimer::PauseCounter()
{
    if (counterStart == 0 || counterPause != 0)
        return 0;
    uint32_t now = timeGetTime();
    counterPause = now;
    return now - counterStart;
}

uint32_t STimer::ResumeCounter()
{
    if (counterStart == 0 || counterPause == 0)
        return 0;
    uint32_t now = timeGetTime();
    // Moves the start forward by the length of the pause. Started at 1000, paused at 1500 and
    // resumed at 4000, it becomes 3500, so 500 ms are counted as before.
    counterStart = now + counterStart - counterPause;
    counterPause = 0;
    return now - counterStart;
}

uint32_t STimer::GetCounter() const
{
    if (counterStart == 0)
        return 0;
    if (counterPause != 0)
        return counterPause - counterStart;
    return timeGetTime() - counterStart;
}

void InitClock()
{
    // The multimedia timer only where there is no performance counter: its
    // library is bound at its first call, which a start need not pay for.
    LARGE_INTEGER frequency;
    if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart == 0) {
        // The available flag stays false on this path, which keeps GetClockSeconds on the same
        // timer as this start value.
        g_clock.startSeconds = float(timeGetTime()) / 1000.0f;
        return;
    }
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    g_clock.available = true;
    g_clock.frequency = float(frequency.QuadPart);
    g_clock.counterStart = counter.QuadPart;
}

float GetClockSeconds()
{
    if (!g_clock.available)
        return float(timeGetTime()) / 1000.0f - g_clock.startSeconds;
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    // The counts are subtracted as 64-bit integers before the conversion, since a float holds only
    // 24 bits of precision and large counts would lose the small difference.
    return float(counter.QuadPart - g_clock.counterStart) / g_clock.frequency;
}
