/*
 * Connects the script class Timer to the STimer that each object holds. A script call arrives as a
 * member number, which picks the signature row in kMembers and the handler at the same place in
 * kHandlers. The handler reads its arguments from the ArgCell array, calls STimer and stores an
 * answer through result. Date, duration and stopwatch live in that STimer and so last from one
 * call to the next, while the handlers for plain calendar questions and digit formatting use
 * static functions and leave the object alone. The table at the end ties name, type code,
 * constants, rows and handlers together.
 */
#include "PObjTimer.h"

#include <windows.h>
#include <mmsystem.h>

#include "SystemClassSupport.h"

namespace {

typedef PObjTimer P;

// Parameter lists are shared by rows with the same signature. This one serves the copy and compare
// methods, so a change here changes all four of them.
const PMemberParam kTimer[] = {Param(TYPE_TIMER, "timer")};
const PMemberParam kTimeValue[] = {Param(TYPE_INTEGER, "time")};
const PMemberParam kYear[] = {Param(TYPE_INTEGER, "year")};
const PMemberParam kParam[] = {Param(TYPE_STRING, "param")};
// IntParam states the default twice, as text and as a number, and the two have to agree. Units run
// from the smallest up: SetTime(500, 30) means 30 seconds and 500 milliseconds, with the rest 0.
const PMemberParam kSetTime[] = {
    IntParam("ms", "0", 0), IntParam("sec", "0", 0), IntParam("mn", "0", 0),
    IntParam("hour", "0", 0), IntParam("day", "0", 0),
};
const PMemberParam kValue[] = {IntParam("value", "0", 0)};
// Same order as kSetTime, but ms has no default, so AddTime and SubTime need at least that one.
// Adding one hour is AddTime(0, 0, 0, 1).
const PMemberParam kChangeTime[] = {
    Param(TYPE_INTEGER, "ms"), IntParam("sec", "0", 0), IntParam("mn", "0", 0),
    IntParam("hour", "0", 0), IntParam("day", "0", 0),
};
const PMemberParam kIsLocal[] = {IntParam("isLocal", "true", 1, "bool")};
// Month and day default to 1 because a calendar has no month 0 or day 0: SetDate(2024) means 1
// January 2024 at midnight. Units run from the largest down, the reverse of kSetTime.
const PMemberParam kSetDate[] = {
    Param(TYPE_INTEGER, "year"), IntParam("month", "1", 1), IntParam("day", "1", 1),
    IntParam("hour", "0", 0), IntParam("mn", "0", 0), IntParam("sec", "0", 0),
    IntParam("ms", "0", 0),
};
const PMemberParam kDays[] = {Param(TYPE_INTEGER, "days")};
const PMemberParam kSeconds[] = {Param(TYPE_INTEGER, "seconds")};
// These are amounts and not a date, so month and day default to 0. With the defaults of kSetDate,
// AddDate(1) would add a month and a day on top of the year.
const PMemberParam kChangeDate[] = {
    Param(TYPE_INTEGER, "year"), IntParam("month", "0", 0), IntParam("day", "0", 0),
    IntParam("hour", "0", 0), IntParam("mn", "0", 0), IntParam("sec", "0", 0),
    IntParam("ms", "0", 0),
};
const PMemberParam kSunday[] = {IntParam("sunday", "false", 0, "bool")};
const PMemberParam kMonthDay[] = {Param(TYPE_INTEGER, "month"), Param(TYPE_INTEGER, "day")};
// The year comes first for the script, while GetDaysInMonth takes the month first; the handler
// swaps them.
const PMemberParam kYearMonth[] = {Param(TYPE_INTEGER, "year"), Param(TYPE_INTEGER, "month")};
const PMemberParam kDate[] = {
    Param(TYPE_INTEGER, "year"), Param(TYPE_INTEGER, "month"), Param(TYPE_INTEGER, "day"),
};
// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("CopyDate", TYPE_INTEGER, nullptr, kTimer),                  // 0
    Method("CopyTime", TYPE_INTEGER, nullptr, kTimer),                  // 1
    Method("Format2Digits", TYPE_STRING, nullptr, kTimeValue),          // 2
    Method("Format3Digits", TYPE_STRING, nullptr, kTimeValue),          // 3
    Method("Format2YearDigits", TYPE_STRING, nullptr, kYear),           // 4
    Method("GetSystemTime", TYPE_INTEGER),                              // 5
    Method("GetSystemTimeEx", TYPE_FLOAT),                              // 6
    Method("CompareTime", TYPE_INTEGER, nullptr, kTimer),               // 7
    Method("FormatTime", TYPE_STRING, nullptr, kParam),                 // 8
    Method("SetTime", TYPE_VOID, nullptr, kSetTime),                    // 9
    Method("SetTimeValue", TYPE_VOID, nullptr, kValue),                 // 10
    Method("AddTime", TYPE_VOID, nullptr, kChangeTime),                 // 11
    Method("SubTime", TYPE_VOID, nullptr, kChangeTime),                 // 12
    Method("GetTimeMillisecond", TYPE_INTEGER),                         // 13
    Method("GetTimeSecond", TYPE_INTEGER),                              // 14
    Method("GetTimeMinute", TYPE_INTEGER),                              // 15
    Method("GetTimeHour", TYPE_INTEGER),                                // 16
    Method("GetTimeDay", TYPE_INTEGER),                                 // 17
    Method("GetTimeValue", TYPE_INTEGER),                               // 18
    Method("CompareDate", TYPE_INTEGER, nullptr, kTimer),               // 19
    Method("FormatDate", TYPE_STRING, nullptr, kParam),                 // 20
    Method("SetDateToday", TYPE_VOID, nullptr, kIsLocal),               // 21
    Method("SetDate", TYPE_VOID, nullptr, kSetDate),                    // 22
    Method("SetDateValueInDays", TYPE_INTEGER, "bool", kDays),          // 23
    Method("SetDateValueInSeconds", TYPE_INTEGER, "bool", kSeconds),    // 24
    Method("AddDate", TYPE_VOID, nullptr, kChangeDate),                 // 25
    Method("SubDate", TYPE_VOID, nullptr, kChangeDate),                 // 26
    Method("GetDateMillisecond", TYPE_INTEGER),                         // 27
    Method("GetDateSecond", TYPE_INTEGER),                              // 28
    Method("GetDateMinute", TYPE_INTEGER),                              // 29
    Method("GetDateHour", TYPE_INTEGER),                                // 30
    Method("GetDateApmHour", TYPE_INTEGER),                             // 31
    Method("GetDateDay", TYPE_INTEGER),                                 // 32
    Method("GetDateWeekDay", TYPE_INTEGER),                             // 33
    Method("GetDateWeekDayName", TYPE_STRING),                          // 34
    Method("GetDateMonthWeek", TYPE_INTEGER, nullptr, kSunday),         // 35
    Method("GetDateMonth", TYPE_INTEGER),                               // 36
    Method("GetDateMonthName", TYPE_STRING),                            // 37
    Method("GetDateSeason", TYPE_INTEGER, ":SPRING :SUMMER :AUTUMN :WINTER"),// 38
    Method("GetDateSeasonName", TYPE_STRING),                           // 39
    Method("GetDateYearDay", TYPE_INTEGER),                             // 40
    Method("GetDateYearWeek", TYPE_INTEGER, nullptr, kSunday),          // 41
    Method("GetDateYear", TYPE_INTEGER),                                // 42
    Method("GetDateCentury", TYPE_INTEGER),                             // 43
    Method("GetDateCenturyName", TYPE_STRING),                          // 44
    Method("GetDateValueInDays", TYPE_INTEGER),                         // 45
    Method("GetDateValueInSeconds", TYPE_INTEGER),                      // 46
    Method("GetSeason", TYPE_INTEGER, ":SPRING :SUMMER :AUTUMN :WINTER", kMonthDay),// 47
    Method("GetSeasonName", TYPE_STRING, nullptr, kMonthDay),           // 48
    Method("IsLeapYear", TYPE_INTEGER, "bool", kYear),                  // 49
    Method("GetMonthDayCount", TYPE_INTEGER, nullptr, kYearMonth),      // 50
    Method("GetYearDayCount", TYPE_INTEGER, nullptr, kYear),            // 51
    Method("IsValidDate", TYPE_INTEGER, "bool", kDate),                 // 52
    Method("StartCounter", TYPE_VOID),                                  // 53
    Method("StopCounter", TYPE_INTEGER),                                // 54
    Method("PauseCounter", TYPE_INTEGER),                               // 55
    Method("ResumeCounter", TYPE_INTEGER),                              // 56
    Method("GetCounter", TYPE_INTEGER),                                 // 57
};

// Taken from the array itself, so an appended row is counted without a second edit and the assert
// below notices a missing handler.
const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

// For the STimer calls that take int. Handlers whose value may need all 64 bits call
// PObject::GetArgInt instead.
int Arg(const ArgCell* args, int i)
{
    return ArgInt32(args, i);
}

// The text is often a temporary made in the calling handler's return statement. It lives until
// that statement ends, so the buffer stays valid for the whole of this call.
bool ReturnText(void** result, const SString& text)
{
    return PObject::ReturnString(result, text.GetBuffer());
}

// The date or time of the Timer argument; a missing one does nothing (or
// reports the missing-object check).
PObjTimer* OtherTimer(const ArgCell* args)
{
    // The result can be null, so callers test it before they use other->Timer().
    return ArgAs<PObjTimer>(args, 0, TYPE_TIMER);
}

bool CopyDate(P& self, ArgCell* args, void** result)
{
    PObjTimer* other = OtherTimer(args);
    // Leaving here keeps the timer as it was; MissingObject decides what the handler answers.
    if (!other)
        return MissingObject(&self, 0);
    self.Timer().CopyDate(other->Timer());
    return true;
}

// In the member names "Time" stands for the duration and "Date" for the calendar date with its
// time of day. This call therefore takes over the other Timer's duration, and CopyDate its date.
bool CopyTime(P& self, ArgCell* args, void** result)
{
    PObjTimer* other = OtherTimer(args);
    if (!other)
        return MissingObject(&self, 0);
    self.Timer().CopyTime(other->Timer());
    return true;
}

// The last digits of a number as Format2Digits and Format3Digits take them:
// any number of 100 (1000) or more shows its last digits only.
int LastDigits(int64_t value, int modulus)
{
    // The remainder is taken in 64 bits before the cast: 1234 with modulus 100 gives 34, and
    // 5000000007 gives 7, where casting first would give 11. Negative input becomes the single
    // value -1, since -5 % 100 would be -5 in C++.
    return value < 0 ? -1 : (int)(value % modulus);
}

// Also serves Format2YearDigits, as kHandlers lists it a second time at row 4: the year 2024 is
// cut to 24.
bool Format2Digits(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, STimer::Format2Digits(LastDigits(PObject::GetArgInt(args, 0), 100)));
}

// Works as Format2Digits does with one more digit: 12345 is cut to 345.
bool Format3Digits(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, STimer::Format3Digits(LastDigits(PObject::GetArgInt(args, 0), 1000)));
}

bool GetSystemTime(P& self, ArgCell* args, void** result)
{
    // timeGetTime counts milliseconds since Windows started in an unsigned 32-bit number, which
    // returns to 0 after about 49.7 days. Widening it from unsigned keeps large readings positive,
    // but the later of two readings is the smaller one if the wrap falls between them.
    return PObject::ReturnInt(result, (int64_t)timeGetTime());
}

// Gives seconds as a float, where GetSystemTime gives whole milliseconds, so readings of the two
// cannot be mixed.
bool GetSystemTimeEx(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, GetClockSeconds());
}

bool CompareTime(P& self, ArgCell* args, void** result)
{
    PObjTimer* other = OtherTimer(args);
    // Without a second Timer there is no comparison value to store, so the missing-object check
    // settles the call.
    if (!other)
        return MissingObject(&self, 0);
    return PObject::ReturnInt(result, self.Timer().CompareTime(other->Timer()));
}

// Formats the duration; FormatDate is the counterpart for the date.
bool FormatTime(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Timer().FormatTime(PObject::GetArgString(args, 0)));
}

bool SetTime(P& self, ArgCell* args, void** result)
{
    // All five cells are read, including those of parameters the script left out, so the indexes
    // here have to stay in step with kSetTime.
    self.Timer().SetTime(Arg(args, 0), Arg(args, 1), Arg(args, 2), Arg(args, 3), Arg(args, 4));
    return true;
}

bool SetTimeValue(P& self, ArgCell* args, void** result)
{
    // The value goes on in 64 bits, not through Arg, so a long duration is not cut to 32 bits.
    // GetTimeValue is the matching read.
    self.Timer().SetTimeValue(PObject::GetArgInt(args, 0));
    return true;
}

bool AddTime(P& self, ArgCell* args, void** result)
{
    // The order is that of kChangeTime, which is also the order STimer takes, so nothing is
    // swapped here or in SubTime.
    self.Timer().AddTime(Arg(args, 0), Arg(args, 1), Arg(args, 2), Arg(args, 3), Arg(args, 4));
    return true;
}

bool SubTime(P& self, ArgCell* args, void** result)
{
    self.Timer().SubTime(Arg(args, 0), Arg(args, 1), Arg(args, 2), Arg(args, 3), Arg(args, 4));
    return true;
}

// This and the next four handlers read the duration through the GetSpan functions. The GetDate
// handlers further down read the clock time of the date, so GetTimeHour and GetDateHour answer
// different questions.
bool GetTimeMillisecond(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Timer().GetSpanMilliseconds());
}

bool GetTimeSecond(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Timer().GetSpanSeconds());
}

bool GetTimeMinute(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Timer().GetSpanMinutes());
}

bool GetTimeHour(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Timer().GetSpanHours());
}

bool GetTimeDay(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Timer().GetSpanDays());
}

bool GetTimeValue(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Timer().GetTimeValue());
}

bool CompareDate(P& self, ArgCell* args, void** result)
{
    PObjTimer* other = OtherTimer(args);
    if (!other)
        return MissingObject(&self, 0);
    // Compares the dates and passes STimer's answer on unchanged; CompareTime does the same for
    // the durations.
    return PObject::ReturnInt(result, self.Timer().CompareDate(other->Timer()));
}

bool FormatDate(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Timer().Format(PObject::GetArgString(args, 0)));
}

bool SetDateToday(P& self, ArgCell* args, void** result)
{
    // The flag defaults to true in kIsLocal, so a call without arguments asks for local time.
    self.Timer().SetNow(PObject::GetArgBool(args, 0));
    return true;
}

bool SetDate(P& self, ArgCell* args, void** result)
{
    // STimer takes the day first and the script gives the year first, so the first three are
    // turned round: SetDate(2024, 3, 15) becomes SetDateTime(15, 3, 2024, 0, 0, 0, 0).
    self.Timer().SetDateTime(Arg(args, 2), Arg(args, 1), Arg(args, 0), Arg(args, 3),
                             Arg(args, 4), Arg(args, 5), Arg(args, 6));
    return true;
}

bool SetDateValueInDays(P& self, ArgCell* args, void** result)
{
    int64_t days = PObject::GetArgInt(args, 0);
    // STimer takes an int here. Without this test 4294967297 would be cut to 1 and set a quite
    // different date; instead the date is left alone and no result is stored.
    if (days < INT_MIN || days > INT_MAX)
        return true;
    return PObject::ReturnBool(result, self.Timer().SetDateValueInDays((int)days));
}

bool SetDateValueInSeconds(P& self, ArgCell* args, void** result)
{
    // No range test is needed as for the days, because the seconds are passed on in 64 bits.
    return PObject::ReturnBool(result, self.Timer().SetDateValueInSeconds(PObject::GetArgInt(args, 0)));
}

bool AddDate(P& self, ArgCell* args, void** result)
{
    // Year, month and day go on in the script's order here, unlike in SetDate, where they are
    // turned round.
    self.Timer().Add(Arg(args, 0), Arg(args, 1), Arg(args, 2), Arg(args, 3), Arg(args, 4),
                     Arg(args, 5), Arg(args, 6));
    return true;
}

bool SubDate(P& self, ArgCell* args, void** result)
{
    self.Timer().Subtract(Arg(args, 0), Arg(args, 1), Arg(args, 2), Arg(args, 3), Arg(args, 4),
                          Arg(args, 5), Arg(args, 6));
    return true;
}

// From here to GetDateYear the handlers read single parts of the stored date. They only pass on
// what STimer works out and change nothing.
bool GetDateMillisecond(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Timer().GetMillisecond());
}

bool GetDateSecond(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Timer().GetSecond());
}

bool GetDateMinute(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Timer().GetMinute());
}

bool GetDateHour(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Timer().GetHour());
}

bool GetDateApmHour(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Timer().GetApmHour());
}

bool GetDateDay(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Timer().GetDay());
}

bool GetDateWeekDay(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Timer().GetWeekDay());
}

bool GetDateWeekDayName(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Timer().GetWeekDayName());
}

bool GetDateMonthWeek(P& self, ArgCell* args, void** result)
{
    // The sunday flag is false when left out. GetDateYearWeek takes the same flag, so a script
    // that wants matching week numbers has to pass the same value to both.
    return PObject::ReturnInt(result, self.Timer().GetMonthWeek(PObject::GetArgBool(args, 0)));
}

bool GetDateMonth(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Timer().GetMonth());
}

bool GetDateMonthName(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Timer().GetMonthName());
}

bool GetDateSeason(P& self, ArgCell* args, void** result)
{
    // Uses the same static function as GetSeason, fed with the stored month and day, so both give
    // the same answer for the same date.
    return PObject::ReturnInt(result, STimer::GetSeason(self.Timer().GetMonth(), self.Timer().GetDay()));
}

bool GetDateSeasonName(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, STimer::GetSeasonName(self.Timer().GetMonth(), self.Timer().GetDay()));
}

bool GetDateYearDay(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Timer().GetYearDay());
}

bool GetDateYearWeek(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Timer().GetYearWeek(PObject::GetArgBool(args, 0)));
}

bool GetDateYear(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Timer().GetYear());
}

bool GetDateCentury(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Timer().GetCentury());
}

bool GetDateCenturyName(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Timer().GetCenturyName());
}

bool GetDateValueInDays(P& self, ArgCell* args, void** result)
{
    // The counterpart of SetDateValueInDays; the seconds form below pairs with
    // SetDateValueInSeconds.
    return PObject::ReturnInt(result, self.Timer().GetDateValueInDays());
}

bool GetDateValueInSeconds(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Timer().GetDateValueInSeconds());
}

// Works on the month and day passed in; the date stored in the object plays no part.
bool GetSeason(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, STimer::GetSeason(Arg(args, 0), Arg(args, 1)));
}

bool GetSeasonName(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, STimer::GetSeasonName(Arg(args, 0), Arg(args, 1)));
}

bool IsLeapYear(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, STimer::IsLeapYear(Arg(args, 0)));
}

bool GetMonthDayCount(P& self, ArgCell* args, void** result)
{
    // The indexes are swapped on purpose: GetMonthDayCount(2024, 2) becomes GetDaysInMonth(2,
    // 2024).
    return PObject::ReturnInt(result, GetDaysInMonth(Arg(args, 1), Arg(args, 0)));
}

bool GetYearDayCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, STimer::GetYearDayCount(Arg(args, 0)));
}

bool IsValidDate(P& self, ArgCell* args, void** result)
{
    // Month, year, day is the order STimer takes, so the script's IsValidDate(2023, 2, 29) goes on
    // as (2, 2023, 29).
    return PObject::ReturnBool(result, STimer::IsValidDate(Arg(args, 1), Arg(args, 0), Arg(args, 2)));
}

// The counter is kept in the object's STimer, so each Timer object has its own and the five
// counter members work together across separate calls.
bool StartCounter(P& self, ArgCell* args, void** result)
{
    self.Timer().StartCounter();
    return true;
}

bool StopCounter(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Timer().StopCounter());
}

bool PauseCounter(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Timer().PauseCounter());
}

bool ResumeCounter(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Timer().ResumeCounter());
}

bool GetCounter(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Timer().GetCounter());
}

// The position in this list is the member number, so the order must be that of kMembers.
// Format2Digits stands at 2 and again at 4, where it serves Format2YearDigits.
const PMemberFunction<P> kHandlers[] = {
    CopyDate, CopyTime, Format2Digits, Format3Digits, Format2Digits, GetSystemTime,
    GetSystemTimeEx, CompareTime, FormatTime, SetTime, SetTimeValue, AddTime, SubTime,
    GetTimeMillisecond, GetTimeSecond, GetTimeMinute, GetTimeHour, GetTimeDay, GetTimeValue,
    CompareDate, FormatDate, SetDateToday, SetDate, SetDateValueInDays, SetDateValueInSeconds,
    AddDate, SubDate, GetDateMillisecond, GetDateSecond, GetDateMinute, GetDateHour,
    GetDateApmHour, GetDateDay, GetDateWeekDay, GetDateWeekDayName, GetDateMonthWeek,
    GetDateMonth, GetDateMonthName, GetDateSeason, GetDateSeasonName, GetDateYearDay,
    GetDateYearWeek, GetDateYear, GetDateCentury, GetDateCenturyName, GetDateValueInDays,
    GetDateValueInSeconds, GetSeason, GetSeasonName, IsLeapYear, GetMonthDayCount,
    GetYearDayCount, IsValidDate, StartCounter, StopCounter, PauseCounter, ResumeCounter,
    GetCounter,
};

// Catches a missing or extra handler but not two that changed places; the order has to be checked
// by eye.
static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per row");

}  // namespace

// Handed to the class table as a function pointer. The four names are the ones the season hints in
// kMembers list, so names and hints have to change together.
void PObjTimer::DefineConstants(PObjectDefinition* definition)
{
    definition->AddConstant("SPRING", 1, false, nullptr, false);
    definition->AddConstant("SUMMER", 2, false, nullptr, false);
    definition->AddConstant("AUTUMN", 3, false, nullptr, false);
    definition->AddConstant("WINTER", 4, false, nullptr, false);
}

// The header declares this specialization, so other source files know that the table is defined
// elsewhere. The fields are positional, and rows, count and handlers have to belong together.
template <>
const PValueClass<P>::Table PValueClass<P>::kTable = {
    "Timer", TYPE_TIMER, PObjTimer::DefineConstants, kMembers, kMemberCount, kHandlers,
};

// Makes the compiler emit the base template's members for Timer in this source file; they use the
// table defined just above.
template class PValueClass<P>;
