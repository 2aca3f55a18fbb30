#pragma once

#include <QDate>
#include <QDateTime>

// Dates and times as the model keeps them: days since 1899-12-30, time of day as the
// fraction. A negative value counts its days back from 1899-12-30 and still carries a
// positive time of day in its fraction (-1.25 is 1899-12-29 06:00).
using TDateTime = double;

constexpr double OneHour = 1.0 / 24.0;
constexpr double OneMinute = 1.0 / 1440.0;
constexpr double OneSecond = 1.0 / 86400.0;
constexpr double OneMillisecond = 1.0 / 86400000.0;

// 1899-12-30 as a Julian day number.
constexpr qint64 DateDelta = 2415019;

TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int msec);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec);
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec);

// Whole-day part (toward zero) and time-of-day part (always positive).
TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);

int YearOf(TDateTime value);
int MonthOf(TDateTime value);
int DayOf(TDateTime value);
int HourOf(TDateTime value);
int MinuteOf(TDateTime value);
// 1 = Monday .. 7 = Sunday (ISO 8601).
int DayOfTheWeek(TDateTime value);
// 1 = Sunday .. 7 = Saturday (Delphi's DayOfWeek).
int DayOfWeek(TDateTime value);
// ISO 8601 week number and, optionally, the year the week belongs to.
int WeekOfTheYear(TDateTime value, int* weekYear = nullptr);
int DayOfTheYear(TDateTime value);
bool IsLeapYear(int year);
int DaysInAMonth(int year, int month);
TDateTime IncMonth(TDateTime value, int months);

QDate ToQDate(TDateTime value);
QDateTime ToQDateTime(TDateTime value);
TDateTime FromQDate(const QDate& date);
TDateTime FromQDateTime(const QDateTime& dateTime);

TDateTime Now();
TDateTime Today();
