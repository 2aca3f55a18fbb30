#pragma once

#include <QString>

#include "datetime.h"

// Reads a date as a user types it into a date cell, with a time when one follows it ("15.12.2026",
// "12/15/26 8:30", "2026-12-15"). The text is read in the cell's display format (a Qt format)
// when it matches it; otherwise its three numbers are day, month and year in the order that
// their separator and the helpers' locale make unambiguous: a four-digit first number is the
// year (year-month-day); dots put the day first; another separator takes the day and month
// order of the display format, or of the locale's short date format, that uses it. Two-digit
// years lie within fifty years of the current one. A day or month out of range, or a text of
// another shape, reads as nothing: a typed date never becomes another date.
bool ReadTypedDateTime(const QString& AText, const QString& ADisplayFormat, TDateTime& AValue);
