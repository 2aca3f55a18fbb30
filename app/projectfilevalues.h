#pragma once

// The value encodings of project files: how booleans, numbers, dates, colours, enumerations,
// sets, GUIDs, pictures and fonts stand in attribute texts, in both directions. Reading checks
// every text: what does not convert throws EProjectFileError naming the attribute.

#include <QByteArray>
#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "colors.h"
#include "datetime.h"
#include "enumnames.h"
#include "fonts.h"
#include "ganttcalendar.h"
#include "guid.h"
#include "picture.h"
#include "sets.h"

class EProjectFileError : public std::runtime_error {
public:
    explicit EProjectFileError(const QString& message) : std::runtime_error(message.toStdString()), FMessage(message) {}
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};

namespace projectfile {

// Day numbers a date may have: the calendar's, 1899-12-30 (0) to the end of its last day.
constexpr double MinDate = CalendarMinDate;
constexpr double MaxDate = CalendarMaxDate;
// "1899-12-30 and 2100-12-21": the first and the last day, for messages.
QString DateRangeText();

// The decimal separator floats are written with. It starts as the locale's; the New command
// sets "," for the rest of the run. Reading accepts "." and "," whatever it is.
QChar DecimalSeparator();
void SetDecimalSeparator(QChar separator);

// --- Writing ------------------------------------------------------------------------------------
inline QString BoolText(bool v) { return v ? QStringLiteral("-1") : QStringLiteral("0"); }
inline QString IntText(int v) { return QString::number(v); }
QString FloatText(double v);
// "yyyy-mm-dd hh:nn:ss", the time left out at midnight. Also for day counts taken as dates.
QString DateText(TDateTime v);
// The locale's short date (with four-digit years), a blank and the time, the time left out
// at midnight.
QString LocalDateText(TDateTime v);

// LocalDateText and ReadLocalDate for many values: the locale and its format are looked up
// once.
class TLocalDateFormat {
public:
    TLocalDateFormat();
    QString Text(TDateTime v) const;
    TDateTime Read(const QString& text, const char* name) const;

private:
    bool ReadWritten(const QString& text, TDateTime& value) const;

    QLocale FLocale;
    QString FFormat;
    QStringList FMonthNames;  // short names, when the format shows them
    // The last date written to check a text against, and its text: files repeat dates.
    mutable QDate FCheckedDate;
    mutable QString FCheckedText;
};
inline QString ColourText(TColor c) { return ColorToString(c); }
inline QString GuidText(const TGUID& g) { return GUIDToString(g); }
// Upper-case hexadecimal digits of the bytes; "None" for no bytes.
QString PictureText(const QByteArray& bytes);
// What a picture attribute is written as: the text kept in a picture's place as it was read,
// or else the picture's bytes as PictureText has them.
QString PictureText(const TPicture& APicture);

// Identifier tables of enumerations that have no name table of their own.
const QStringList& EnumIdents(const TPenStyle*);
const QStringList& EnumIdents(const TBrushStyle*);
const QStringList& EnumIdents(const TGradientDirection*);
const QStringList& EnumIdents(const TFontPitch*);
const QStringList& EnumIdents(const TFontQuality*);
const QStringList& EnumIdents(const TFontStyle*);
template <typename E>
const QStringList& EnumIdents(const E*)
{
    return TEnumNames<E>::Names();
}

// The same identifiers as Latin-1 bytes.
template <typename E>
const std::vector<QByteArray>& EnumIdentBytes()
{
    static const std::vector<QByteArray> names = [] {
        std::vector<QByteArray> bytes;
        for (const QString& name : EnumIdents(static_cast<const E*>(nullptr)))
            bytes.push_back(name.toLatin1());
        return bytes;
    }();
    return names;
}

template <typename E>
QString EnumText(E v)
{
    const QStringList& names = EnumIdents(static_cast<const E*>(nullptr));
    const int i = static_cast<int>(v);
    return i >= 0 && i < names.size() ? names[i] : QString();
}

// "[a,b]" with the members present, in declaration order.
template <typename E>
QString SetText(TSet<E> set)
{
    const QStringList& names = EnumIdents(static_cast<const E*>(nullptr));
    QStringList present;
    for (int i = 0; i < names.size(); ++i)
        if (set.Contains(static_cast<E>(i)))
            present << names[i];
    return QLatin1Char('[') + present.join(QLatin1Char(',')) + QLatin1Char(']');
}

// --- Reading (each throws EProjectFileError with the attribute's name) -------------------------
bool ReadBool(const QString& text, const char* name);
int ReadInt(const QString& text, const char* name);
// "." or "," as the decimal separator; no grouping; finite values only.
double ReadFloat(const QString& text, const char* name);
// A date in MinDate .. the end of MaxDate; the message of one outside names that range.
TDateTime ReadDate(const QString& text, const char* name);
// A date of any day the parser reads, for values that the model clamps itself (the views').
TDateTime ReadUnboundedDate(const QString& text, const char* name);
// A signed day count written as a date (link lags, buffers): whole days before or after
// 1899-12-30, the time of day counting away from zero. No range check beyond ±73405 days.
double ReadDayCount(const QString& text, const char* name);
// The written form of a signed day count (the inverse of ReadDayCount for counts of one day
// or more in size; between -1 and 0 the sign is lost, which is why lags carry a float too).
QString DayCountText(double days);
// What LocalDateText writes, or any form ParseDateAnyFormat reads; 0 .. 73405.
TDateTime ReadLocalDate(const QString& text, const char* name);
TColor ReadColour(const QString& text, const char* name);
TGUID ReadGuid(const QString& text, const char* name);
// The bytes of a picture text (UTF-8 as the document has it): false for a text of odd length
// or with a character that is not a hexadecimal digit.
bool ReadPictureBytes(const char* AText, QByteArray& ABytes);
bool ReadPictureBytes(std::string_view AText, QByteArray& ABytes);
// Reads a picture attribute's text into APicture, held at most AMaxSide on its longest side:
// the bytes of a picture text whatever the decoder makes of them, or a text that is no
// picture text kept as it stands, so that a save writes back what the file held. An empty
// text or "None" leaves the picture as it was. Returns whether the picture shows.
bool ReadPictureText(const char* AText, TPicture& APicture, int AMaxSide);
// Why a picture that a file gave cannot be shown, for the open's warnings.
QString PictureNotShownReason(const TPicture& APicture);
int ReadEnumIndex(const QString& text, const QStringList& names, const char* name);

// The forms the writer makes, read straight from the UTF-8 bytes of an attribute; false for
// any other form, which the readers above take.
bool ReadWrittenInt(const char* text, int& v);
bool ReadWrittenBool(const char* text, bool& v);
// Digits with an optional minus sign and an optional "." and fraction.
bool ReadWrittenFloat(const char* text, double& v);
bool ReadWrittenColour(const char* text, TColor& v);
// A braced GUID other than the null GUID.
bool ReadWrittenGuid(const char* text, TGUID& v);
template <typename E>
bool ReadWrittenEnum(const char* text, E& v)
{
    const std::vector<QByteArray>& names = EnumIdentBytes<E>();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == text) {
            v = static_cast<E>(i);
            return true;
        }
    return false;
}

template <typename E>
E ReadEnum(const QString& text, const char* name)
{
    return static_cast<E>(ReadEnumIndex(text, EnumIdents(static_cast<const E*>(nullptr)), name));
}

// Every member whose identifier occurs in the text (case-sensitive).
template <typename E>
TSet<E> ReadSet(const QString& text)
{
    const QStringList& names = EnumIdents(static_cast<const E*>(nullptr));
    TSet<E> set;
    for (int i = 0; i < names.size(); ++i)
        if (text.contains(names[i]))
            set.Include(static_cast<E>(i));
    return set;
}

}  // namespace projectfile
