// The SDK's date and time value: a calendar date with its time of day, a
// time span and a millisecond stopwatch, plus the process-wide
// high-resolution clock.
#pragma once

#include <cstdint>

#include "SString.h"

class STimer {
public:
    STimer();
    virtual ~STimer();

    // Date part. Every setter that returns false leaves the date unchanged.
    bool SetDateTime(int day, int month, int year, int hour, int minute,
                     int second, int millisecond);
    void SetNow(bool local);
    bool CopyDate(const STimer& other);
    bool Add(int years, int months, int days, int hours, int minutes,
             int seconds, int milliseconds);
    bool Subtract(int years, int months, int days, int hours, int minutes,
                  int seconds, int milliseconds);
    int CompareDate(const STimer& other) const;
    bool SetDateValueInDays(int dayNumber);
    bool SetDateValueInSeconds(int64_t seconds);
    int GetDateValueInDays() const;
    int64_t GetDateValueInSeconds() const;

    int GetApmHour() const;
    int GetWeekDay() const;
    SString GetWeekDayName() const;
    SString GetMonthName() const;
    int GetMonthWeek(bool weekFromSunday) const;
    int GetYearWeek(bool weekFromSunday) const;
    int GetYearDay() const;
    int GetCentury() const;
    SString GetCenturyName() const;
    SString Format(const char* pattern) const;

    int GetYear() const { return year; }
    int GetMonth() const { return month; }
    int GetDay() const { return day; }
    int GetHour() const { return hour; }
    int GetMinute() const { return minute; }
    int GetSecond() const { return second; }
    int GetMillisecond() const { return millisecond; }

    // Calendar functions.
    static bool IsLeapYear(int year);
    static int GetYearDayCount(int year);
    static bool IsValidDate(int month, int year, int day);
    static int GetSeason(int month, int day);
    static SString GetSeasonName(int month, int day);
    static SString Format2Digits(int value);
    static SString Format3Digits(int value);

    // Time span part. The setters never fail: they clamp.
    void SetTime(int milliseconds, int seconds, int minutes, int hours, int days);
    void SetTimeValue(int64_t milliseconds);
    int64_t GetTimeValue() const;
    void AddTime(int milliseconds, int seconds, int minutes, int hours, int days);
    void SubTime(int milliseconds, int seconds, int minutes, int hours, int days);
    int CompareTime(const STimer& other) const;
    void CopyTime(const STimer& other);
    SString FormatTime(const char* pattern) const;

    int GetSpanDays() const { return spanDays; }
    int GetSpanHours() const { return spanHours; }
    int GetSpanMinutes() const { return spanMinutes; }
    int GetSpanSeconds() const { return spanSeconds; }
    int GetSpanMilliseconds() const { return spanMilliseconds; }

    // Millisecond stopwatch on timeGetTime; results are 32-bit differences.
    void StartCounter();
    uint32_t StopCounter();
    uint32_t PauseCounter();
    uint32_t ResumeCounter();
    uint32_t GetCounter() const;

private:
    int GetFirstWeekDay(int month, int year) const;
    int CountWeeks(int firstWeekDay, int dayCount, bool weekFromSunday) const;

    int spanMilliseconds = 0;
    int spanSeconds = 0;
    int spanMinutes = 0;
    int spanHours = 0;
    int spanDays = 0;
    int millisecond = 0;
    int second = 0;
    int minute = 0;
    int hour = 0;
    int day = 1;
    int month = 1;
    int year = 0;
    uint32_t counterStart = 0;
    uint32_t counterPause = 0;
};

// Days of a month of a year: 28/29, 30 or 31; 0 for a month outside 1-12.
int GetDaysInMonth(int month, int year);

// The process-wide high-resolution clock: InitClock once at SDK start-up,
// then GetClockSeconds gives the seconds since.
void InitClock();
float GetClockSeconds();
